#include "display/fenetres/thmhoraire.h"

#include "chart/derives.h"
#include "data/dateformats.h"
#include "display/fenetres/thmnatal.h"
#include "settings/chartsettings.h"

namespace kelvarinth {

TFmThmHoraire::TFmThmHoraire(const PersonneTheme& etre, HoteTheme* hote, QWidget* parent) : TFmThmAff(hote, parent)
{
    setObjectName(QStringLiteral("FmThmHoraire"));
    th_.Reglages = LireParametresTheme(SourceReglagesReg(), 16);
    // The chart of a moment: no moving ring, none offered.
    th_.Affichage = AffichageTheme{};
    offreTransits_ = offreProgressions_ = false;
    if (!Preparer([&] {
            VerifierDateCalculable(etre.TpsUniversel);
            // No working date of its own: the question's moment stands for it.
            InitThemeNatal(th_, etre, etre.TpsUniversel, 16);
        }))
        return;
    const QString du = QStringLiteral("Th. Horaire") + QLatin1Char(' ') + QStringLiteral("du") + QLatin1Char(' ');
    if (etre.TpsLegalConnu)
        setWindowTitle(du + TexteDateHeure(QDateTimeDepuis(etre.TpsLegal)));
    else
        setWindowTitle(du + QStringLiteral("(TU:") + TexteDateHeure(QDateTimeDepuis(etre.TpsUniversel)) +
                       QLatin1Char(')'));
    DefinirTextesBarre(QStringLiteral("Horaire"), QString(), QString(), TexteNaissance(etre));
    Initialiser();
}

} // namespace kelvarinth
