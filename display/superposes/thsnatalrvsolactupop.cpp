/*
 * Builds the window that shows one person's natal chart and the solar return of a source chart on
 * one wheel. The settings are read once and shared by both blocks. The source's instant, shifted
 * by one day, fixes both the natal casting date and the return search. The status texts and names
 * are built from the return's two years and its date, and Initialiser runs only once the set-up
 * has succeeded.
 */
#include "display/superposes/thsnatalrvsolactupop.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "data/dateformats.h"
#include "display/fenetres/thmaff.h"
#include "display/fenetres/thmnatal.h"
#include "display/superposes/thsnatalnatal.h"
#include "settings/chartsettings.h"

namespace kelvarinth {

TFmThsNatalRvSolActuPop::TFmThsNatalRvSolActuPop(const Theme& source, HoteTheme* hote, QWidget* parent)
    : TFmThsAff(hote, parent)
{
    setObjectName(QStringLiteral("FmThsNatalRvSolActuPop"));
    const PersonneTheme& etre = source.Etre;
    const ParametresTheme reglages = LireParametresTheme(SourceReglagesReg(), 0);
    if (!Preparer([&] {
            // Both chart blocks get the same settings, so the two wheels are drawn with the same
            // options.
            th1_.Reglages = th2_.Reglages = reglages;
            th2_.Rapport = this;
            // A day after the source's return instant: the search backwards finds that
            // same return, never the one before.
            const double w = TVersDateHeure(source.SiecleTheme) + 1.0;
            TFmThmAff::VerifierDateCalculable(etre.TpsUniversel);
            TFmThmAff::VerifierDateCalculable(w);
            // The natal chart is cast at w, and the return is searched from that same w.
            InitThemeNatal(th1_, etre, w);
            InitRevolutionSolaire(th2_, etre, w);
            // Whole years from birth to the moment one day after the source's return.
            age_ = int(AnneesEntieresEntre(DateHeureVersT(w), etre.SiecleNatal));
        }))
        return;
    // The two years the return spans, shown as "Annee1/Annee2" in the title and in the second
    // chart's name.
    const QString annees = QString::number(th2_.Annee1) + QLatin1Char('/') + QString::number(th2_.Annee2);
    const QString nom = NomAffiche(etre);
    // The natal part shows the natal place. The return part shows the return instant and the
    // residence place.
    const QString coordonnees =
        QStringLiteral("NAT: (") + TexteDateHeure(QDateTimeDepuis(etre.TpsUniversel)) + QStringLiteral(") ") +
        TexteLieuTheme(etre.Natal) + QStringLiteral(" - ") + QStringLiteral("RS: ") + QLatin1Char('(') +
        TexteDateHeure(QDateTimeDepuis(TVersDateHeure(th2_.SiecleTheme))) + QStringLiteral(")  ") +
        TexteLieuTheme(etre.Residence);
    DefinirTextes(44,
                  QStringLiteral("Superposition Th. Natal et Rv. Solaire") + QLatin1Char(' ') + annees +
                      QLatin1Char(' ') + QStringLiteral("de") + QLatin1Char(' ') + nom,
                  QStringLiteral("th.nat/rv.sol."), coordonnees, QStringLiteral("Th. Natal"),
                  QStringLiteral("Rv. Solaire") + QLatin1Char(' ') + annees);
    Initialiser();
}

} // namespace kelvarinth
