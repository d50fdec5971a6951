/*
 * Builds the mundane chart window. The constructor reads settings type 17 and casts the chart for
 * the host's reference date inside Preparer, then DefinirTextes labels the window with the chart's
 * instant. When the host synchronises, RefondreTheme recasts the chart for the new date unless
 * transits are on, and refreshes the texts only when the cast succeeds.
 */
#include "display/fenetres/thmmondial.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "data/dateformats.h"
#include "display/fenetres/hotetheme.h"
#include "settings/chartsettings.h"
#include "settings/messages.h"

#include <stdexcept>

namespace kelvarinth {

TFmThmMondial::TFmThmMondial(HoteTheme* hote, QWidget* parent) : TFmThmAff(hote, parent)
{
    setObjectName(QStringLiteral("FmThmMondial"));
    HoteTheme& h = hote ? *hote : HoteAutonome();
    th_.Reglages = LireParametresTheme(SourceReglagesReg(), 17);
    th_.Affichage = AffichageTheme{};
    offreProgressions_ = false;
    // InitThemeMondial reports failure through its return value, so that failure is turned into an
    // exception to make Preparer fail.
    if (!Preparer([&] {
            VerifierDateCalculable(h.DateReference());
            // The routine has shown and logged its own failure.
            if (!InitThemeMondial(th_, h.DateReference()))
                throw std::runtime_error("Thème mondial impossible à cette date.");
        }))
        return;
    DefinirTextes();
    Initialiser();
}

void TFmThmMondial::DefinirTextes()
{
    // Built from th_.SiecleTheme, so after a recast the texts show the new instant.
    const QString instant = TexteDateHeure(QDateTimeDepuis(TVersDateHeure(th_.SiecleTheme)));
    setWindowTitle(QStringLiteral("Th. Mondial") + QLatin1Char(' ') + QLatin1Char('(') + QStringLiteral("TU") +
                   QStringLiteral(": ") + instant + QLatin1Char(')'));
    DefinirTextesBarre(QStringLiteral("Mondial"), QString(), QString(), QLatin1Char('(') + instant + QLatin1Char(')'));
}

// Returns false only when transits are on. Every other path returns true, even when the date check
// or the cast fails.
bool TFmThmMondial::RefondreTheme(double dateHeure)
{
    // With its transits on, the chart stays and the transits move.
    if (th_.Affichage.Transits)
        return false;
    try {
        VerifierDateCalculable(dateHeure);
    } catch (const std::exception& e) {
        ErreurJournal(QStringLiteral("[TFmThmMondial.ReInitCoord] ") + QString::fromStdString(e.what()));
        return true;
    }
    // On failure the routine has reported it and the previous chart stays.
    if (InitThemeMondial(th_, dateHeure, true))
        DefinirTextes();
    return true;
}

} // namespace kelvarinth
