/*
 * Builds the solar return window of one person. The constructor sets return type 4 and its
 * switches, searches the return from the working date inside Preparer and checks the found
 * instant. It then labels the window with the return's year span and the residence.
 */
#include "display/fenetres/thmrvsolactu.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"

namespace kelvarinth {

TFmThmRvSolActu::TFmThmRvSolActu(const PersonneTheme& etre, HoteTheme* hote, QWidget* parent)
    : TFmThmRvSolActu(etre, (hote ? *hote : HoteAutonome()).DateReference(), true, hote, parent)
{
}

TFmThmRvSolActu::TFmThmRvSolActu(const PersonneTheme& etre, double dateTravail, bool anneaux, HoteTheme* hote,
                                 QWidget* parent)
    : TFmThmAff(hote, parent)
{
    setObjectName(QStringLiteral("FmThmRvSolActu"));
    ReglerRevolution(4, anneaux);
    // The working date is set before the return is searched from it.
    if (!Preparer([&] {
            VerifierDateCalculable(dateTravail);
            InitRevolutionSolaire(th_, etre, dateTravail);
            // The found return's own instant must also lie within the computed dates.
            VerifierDateCalculable(TVersDateHeure(th_.SiecleTheme));
        }))
        return;
    const QString annees = QString::number(th_.Annee1) + QLatin1Char('/') + QString::number(th_.Annee2);
    setWindowTitle(QStringLiteral("Rv. Solaire") + QLatin1Char(' ') + annees + QLatin1Char(' ') +
                   QStringLiteral("de") + QLatin1Char(' ') + NomAffiche(etre));
    DefinirTextesBarre(QStringLiteral("Solaire"), TexteAge(AgeTravail()), annees,
                       TexteInstant(th_.SiecleTheme, etre.Residence));
    Initialiser();
}

} // namespace kelvarinth
