// TFmThmRvLunPrecPop: "Révolution lunaire précédente" of a lunar return window: the
// return searched backwards from 26 days before the shown one, that is the previous
// one; no moving ring.
#pragma once

#include "display/fenetres/thmrvlunsuivpop.h"

namespace kelvarinth {

class TFmThmRvLunPrecPop : public TFmThmRvLunSuivPop {
    Q_OBJECT
public:
    explicit TFmThmRvLunPrecPop(const Theme& source, HoteTheme* hote = nullptr, QWidget* parent = nullptr);
};

} // namespace kelvarinth
