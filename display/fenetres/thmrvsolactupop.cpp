/*
 * Builds the solar return window opened from another chart. DeComposite decides from the source's
 * chart type whether to search the composite's return (type 41) or the person's return (type 4).
 * That choice drives the settings, the cast and the captions. The public constructor searches from
 * the host's reference date with moving rings.
 */
#include "display/fenetres/thmrvsolactupop.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"

namespace kelvarinth {

namespace {

// Chart types 5 and 41 count as composite; every other type takes the person path.
bool DeComposite(const Theme& source)
{
    return source.TypeTheme == 5 || source.TypeTheme == 41;
}

} // namespace

TFmThmRvSolActuPop::TFmThmRvSolActuPop(const Theme& source, HoteTheme* hote, QWidget* parent)
    : TFmThmRvSolActuPop(source, (hote ? *hote : HoteAutonome()).DateReference(), true, hote, parent)
{
}

TFmThmRvSolActuPop::TFmThmRvSolActuPop(const Theme& source, double dateTravail, bool anneaux, HoteTheme* hote,
                                       QWidget* parent)
    : TFmThmAff(hote, parent)
{
    setObjectName(QStringLiteral("FmThmRvSolActuPop"));
    const bool composite = DeComposite(source);
    ReglerRevolution(composite ? 41 : 4, anneaux);
    if (!Preparer([&] {
            VerifierDateCalculable(dateTravail);
            if (composite)
                InitRevolutionSolaireComposite(th_, source, dateTravail);
            else
                InitRevolutionSolaire(th_, source.Etre, dateTravail);
            VerifierDateCalculable(TVersDateHeure(th_.SiecleTheme));
        }))
        return;
    const QString annees = QString::number(th_.Annee1) + QLatin1Char('/') + QString::number(th_.Annee2);
    const QString de = QLatin1Char(' ') + QStringLiteral("de") + QLatin1Char(' ');
    // The composite caption names both persons, shows no age and places the return at the first
    // person's residence.
    if (composite) {
        setWindowTitle(QStringLiteral("Rv. Solaire") + QLatin1Char(' ') + annees + de + NomAffiche(th_.EtreA) +
                       QLatin1Char(' ') + QStringLiteral("et") + QLatin1Char(' ') + NomAffiche(th_.EtreB));
        // Two persons: no age.
        DefinirTextesBarre(QStringLiteral("Solaire"), QString(), annees,
                           TexteInstant(th_.SiecleTheme, th_.EtreA.Residence));
    } else {
        setWindowTitle(QStringLiteral("Rv. Solaire") + QLatin1Char(' ') + annees + de + NomAffiche(th_.Etre));
        DefinirTextesBarre(QStringLiteral("Solaire"), TexteAge(AgeTravail()), annees,
                           TexteInstant(th_.SiecleTheme, th_.Etre.Residence));
    }
    Initialiser();
}

} // namespace kelvarinth
