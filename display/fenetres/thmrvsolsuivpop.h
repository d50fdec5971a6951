// TFmThmRvSolSuivPop: "Révolution solaire suivante" of a solar return window: the return
// searched from the source return's instant + 365.25 + 1 days, so that repeated use walks
// from year to year; no moving ring.
#pragma once

#include "display/fenetres/thmrvsolactupop.h"

namespace kelvarinth {

class TFmThmRvSolSuivPop : public TFmThmRvSolActuPop {
    Q_OBJECT
public:
    explicit TFmThmRvSolSuivPop(const Theme& source, HoteTheme* hote = nullptr, QWidget* parent = nullptr);

protected:
    TFmThmRvSolSuivPop(const Theme& source, double dateTravail, HoteTheme* hote, QWidget* parent);
};

} // namespace kelvarinth
