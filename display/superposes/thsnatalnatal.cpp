/*
 * Builds the window that puts the natal charts of two persons on one wheel. The constructor reads
 * the chart settings once and gives the same copy to both chart blocks. It computes each chart
 * inside Preparer, so a failure stops the set-up before any text is set. Only when both charts are
 * ready does it fill the title, the status texts and the two names, and then call Initialiser.
 */
#include "display/superposes/thsnatalnatal.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "data/dateformats.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmaff.h"
#include "display/fenetres/thmnatal.h"
#include "settings/chartsettings.h"

namespace kelvarinth {

// Packed latitude and longitude, with one space between them. If either packing throws, both
// stored strings are shown unchanged instead.
QString TexteLieuTheme(const CoordonneesLieu& lieu)
{
    try {
        return QString::fromStdString(TexteLatitudeCompactee(lieu.Latitude, lieu.LatNord)) + QLatin1Char(' ') +
               QString::fromStdString(TexteLongitudeCompactee(lieu.Longitude, lieu.LongEst));
    } catch (const std::exception&) {
        return QString::fromStdString(lieu.Latitude) + QLatin1Char(' ') + QString::fromStdString(lieu.Longitude);
    }
}

namespace {

// The universal-time birth date in "(TU:...)" form, followed by the natal place. One of these goes
// in each half of the coordinates panel.
QString TexteTu(const PersonneTheme& p)
{
    return QStringLiteral("(TU:") + TexteDateHeure(QDateTimeDepuis(p.TpsUniversel)) + QStringLiteral(") ") +
           TexteLieuTheme(p.Natal);
}

} // namespace

TFmThsNatalNatal::TFmThsNatalNatal(const PersonneTheme& a, const PersonneTheme& b, HoteTheme* hote, QWidget* parent)
    : TFmThsAff(hote, parent)
{
    setObjectName(QStringLiteral("FmThsNatalNatal"));
    // Both charts are cast against the same reference date. It comes from the host, or from the
    // stand-alone host when there is none.
    const double reference = (hote ? *hote : HoteAutonome()).DateReference();
    const ParametresTheme reglages = LireParametresTheme(SourceReglagesReg(), 0);
    // Each person's date is checked before its chart is cast. A throw in either one makes Preparer
    // return false, and the constructor then returns without texts or Initialiser, leaving the
    // window invalid.
    if (!Preparer([&] {
            for (auto [th, etre] : {std::pair{&th1_, &a}, std::pair{&th2_, &b}}) {
                TFmThmAff::VerifierDateCalculable(etre->TpsUniversel);
                th->Reglages = reglages;
                InitThemeNatal(*th, *etre, reference);
            }
        }))
        return;
    const QString nomA = NomAffiche(a), nomB = NomAffiche(b);
    DefinirTextes(43,
                  QStringLiteral("Superposition Th. Natals") + QLatin1Char(' ') + QStringLiteral("de") +
                      QLatin1Char(' ') + nomA + QLatin1Char(' ') + QStringLiteral("et") + QLatin1Char(' ') + nomB,
                  QStringLiteral("Superposition"), TexteTu(a) + QStringLiteral(" / ") + TexteTu(b), nomA, nomB);
    // Must come last, because it computes and lays out from the chart blocks and texts set above.
    Initialiser();
}

} // namespace kelvarinth
