/*
 * Casts the composite chart of two persons for the host's reference date and shows it, with type-5
 * settings, empty display settings and no progressions in the window menu. Both birth times and
 * the reference date are checked before the cast; if a check or the cast throws, the constructor
 * returns early and never reaches Initialiser.
 */
#include "display/fenetres/thmcomposite.h"

#include "chart/derives.h"
#include "data/dateformats.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"
#include "display/superposes/thsnatalnatal.h"
#include "settings/chartsettings.h"

namespace kelvarinth {

TFmThmComposite::TFmThmComposite(const PersonneTheme& a, const PersonneTheme& b, HoteTheme* hote, QWidget* parent)
    : TFmThmAff(hote, parent)
{
    setObjectName(QStringLiteral("FmThmComposite"));
    // With no host, a standalone host object supplies the reference date.
    const double reference = (hote ? *hote : HoteAutonome()).DateReference();
    th_.Reglages = LireParametresTheme(SourceReglagesReg(), 5);
    th_.Affichage = AffichageTheme{};
    offreProgressions_ = false;
    if (!Preparer([&] {
            VerifierDateCalculable(a.TpsUniversel);
            VerifierDateCalculable(b.TpsUniversel);
            VerifierDateCalculable(reference);
            InitThemeComposite(th_, a, b, reference);
        }))
        return;
    const QString nomA = NomAffiche(a), nomB = NomAffiche(b);
    setWindowTitle(QStringLiteral("Th. Composite") + QLatin1Char(' ') + QStringLiteral("de") + QLatin1Char(' ') + nomA +
                   QLatin1Char(' ') + QStringLiteral("et") + QLatin1Char(' ') + nomB);
    // One person's share of the coordinates panel: the universal date-time in brackets, then the
    // birth place.
    auto tu = [](const PersonneTheme& p) {
        return QLatin1Char('(') + TexteDateHeure(QDateTimeDepuis(p.TpsUniversel)) + QStringLiteral(") ") +
               TexteLieuTheme(p.Natal);
    };
    // Two persons: no age.
    DefinirTextesBarre(QStringLiteral("Composite"), QString(), QString(), tu(a) + QStringLiteral(" / ") + tu(b));
    Initialiser();
}

} // namespace kelvarinth
