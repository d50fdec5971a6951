// TFmThmRvSolActu: the solar return (type 4) of the current person in force at the main
// window's reference date, cast at the place of residence, with the main window's two
// return switches.
#pragma once

#include "display/fenetres/thmaff.h"

namespace kelvarinth {

class TFmThmRvSolActu : public TFmThmAff {
    Q_OBJECT
public:
    // Valide() is false when no return could be found for that date (the failure was shown).
    explicit TFmThmRvSolActu(const PersonneTheme& etre, HoteTheme* hote = nullptr, QWidget* parent = nullptr);

protected:
    // The return in force at `dateTravail`, its working date; the moving rings follow the
    // return switches when `anneaux`, else they are all off.
    TFmThmRvSolActu(const PersonneTheme& etre, double dateTravail, bool anneaux, HoteTheme* hote, QWidget* parent);
};

} // namespace kelvarinth
