/*
 * Keeps the three reference dates in memory. At construction they are filled from
 * LireDatesReference, each non-finite value replaced by its setting's default. DefinirDate writes
 * one date back to the store, then emits DateChangee. Reglage maps each date to its setting, so
 * load, default and write use the same key.
 */
#include "shell/cadre/fmcal.h"

#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/reglagesgeneraux.h"

#include <cmath>

namespace kelvarinth {

namespace {
const ReglageReel& Reglage(TDateReference d)
{
    // Any value other than drAlpha or drGamma falls through to DateOmega.
    switch (d) {
    case drAlpha: return reg::DateAlpha;
    case drGamma: return reg::DateGamma;
    case drOmega: break;
    }
    return reg::DateOmega;
}
} // namespace

TFmCal::TFmCal(QObject* parent)
    : QObject(parent)
{
    TraceJournal(QStringLiteral("TFmCal.FormCreate begin"));
    const std::array<double, 3> dates = LireDatesReference();
    for (TDateReference d : {drAlpha, drGamma, drOmega})
        dates_[d] = std::isfinite(dates[d]) ? dates[d] : Reglage(d).defaut;
    TraceJournal(QStringLiteral("TFmCal.FormCreate end"));
}

void TFmCal::DefinirDate(TDateReference d, double dateHeure)
{
    // NaN or infinite values are dropped silently, with no change, no write and no signal.
    if (!std::isfinite(dateHeure))
        return;
    dates_[d] = dateHeure;
    TFmReg().Ecrire(Reglage(d), dateHeure);
    emit DateChangee(d);
}

QString TFmCal::NomDate(TDateReference d)
{
    switch (d) {
    case drAlpha: return QStringLiteral("Alpha");
    case drGamma: return QStringLiteral("Gamma");
    case drOmega: break;
    }
    return QStringLiteral("Oméga");
}

} // namespace kelvarinth
