#include "display/fenetres/thmrvsolannee.h"

#include "calc/timeangles.h"

namespace kelvarinth {

double TFmThmRvSolAnnee::DateTravailAnnee(int annee)
{
    // 31 December exists in every year: this never throws.
    return EncodeDateHeure(annee, 12, 31, 23, 59, 59, 99);
}

TFmThmRvSolAnnee::TFmThmRvSolAnnee(const PersonneTheme& etre, int annee, HoteTheme* hote, QWidget* parent)
    : TFmThmRvSolActu(etre, DateTravailAnnee(annee), false, hote, parent)
{
    setObjectName(QStringLiteral("FmThmRvSolAnnee"));
}

} // namespace kelvarinth
