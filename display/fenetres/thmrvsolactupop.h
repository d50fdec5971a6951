// TFmThmRvSolActuPop: the solar return opened from a chart window's menu ("Révolution
// solaire actuelle"): the return in force at the reference date of the source chart's
// person (type 4), or of a composite's Sun (type 41, from a composite or its returns).
// The window keeps its own copy of the source's data.
#pragma once

#include "display/fenetres/thmaff.h"

namespace kelvarinth {

class TFmThmRvSolActuPop : public TFmThmAff {
    Q_OBJECT
public:
    // Valide() is false when no return could be found (the failure was shown).
    explicit TFmThmRvSolActuPop(const Theme& source, HoteTheme* hote = nullptr, QWidget* parent = nullptr);

protected:
    // The return searched from `dateTravail`; the moving rings follow the return switches
    // when `anneaux`, else they are all off.
    TFmThmRvSolActuPop(const Theme& source, double dateTravail, bool anneaux, HoteTheme* hote, QWidget* parent);
};

} // namespace kelvarinth
