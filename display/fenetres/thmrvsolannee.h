// TFmThmRvSolAnnee: the solar return of a chosen year (type 4), opened by the dialog
// "Tracer la révolution d'une année": the return in force on 31 December of that year at
// 23:59:59, that is the return of the year's birthday; no moving ring.
#pragma once

#include "display/fenetres/thmrvsolactu.h"

namespace kelvarinth {

class TFmThmRvSolAnnee : public TFmThmRvSolActu {
    Q_OBJECT
public:
    // Valide() is false when the year is out of the computed dates (shown).
    TFmThmRvSolAnnee(const PersonneTheme& etre, int annee, HoteTheme* hote = nullptr, QWidget* parent = nullptr);

    // The working date of year `annee`: 31 December, 23:59:59.099.
    static double DateTravailAnnee(int annee);
};

} // namespace kelvarinth
