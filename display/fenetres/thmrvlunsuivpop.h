// TFmThmRvLunSuivPop: "Révolution lunaire suivante" of a lunar return window: the return
// searched backwards from 30 days after the shown return, that is the next one; no
// moving ring.
#pragma once

#include "display/fenetres/thmrvlunactupop.h"

namespace kelvarinth {

class TFmThmRvLunSuivPop : public TFmThmRvLunActuPop {
    Q_OBJECT
public:
    explicit TFmThmRvLunSuivPop(const Theme& source, HoteTheme* hote = nullptr, QWidget* parent = nullptr);

protected:
    TFmThmRvLunSuivPop(const Theme& source, double dateTravail, HoteTheme* hote, QWidget* parent);
};

} // namespace kelvarinth
