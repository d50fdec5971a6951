#include "display/fenetres/thmprogres.h"

#include "chart/derives.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"
#include "settings/chartsettings.h"

namespace kelvarinth {

TFmThmProgres::TFmThmProgres(const PersonneTheme& etre, HoteTheme* hote, QWidget* parent) : TFmThmAff(hote, parent)
{
    setObjectName(QStringLiteral("FmThmProgres"));
    HoteTheme& h = hote ? *hote : HoteAutonome();
    th_.Reglages = LireParametresTheme(SourceReglagesReg(), 9);
    // Natal aspects only: every moving ring starts off.
    th_.Affichage = AffichageTheme{};
    offreProgressions_ = false;
    if (!Preparer([&] {
            VerifierDateCalculable(h.DateReference());
            InitThemeProgresse(th_, etre, h.DateReference());
        }))
        return;
    const QString annees = QString::number(th_.Annee1) + QLatin1Char('/') + QString::number(th_.Annee2);
    setWindowTitle(QStringLiteral("Th. Progressé") + QLatin1Char(' ') + annees + QLatin1Char(' ') +
                   QStringLiteral("de") + QLatin1Char(' ') + NomAffiche(etre));
    // The age is the one of the progressed instant: its whole years of life.
    DefinirTextesBarre(QStringLiteral("Progressé"), TexteAge(AgeTravail()), annees,
                       TexteInstant(th_.SiecleTheme, etre.Natal));
    Initialiser();
}

} // namespace kelvarinth
