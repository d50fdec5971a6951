/*
 * Recomputes the transit, secondary-progression and symbolic-progression rings of a chart at its
 * working date, each only when its display switch is on. Results go straight into the chart's own
 * position, retrograde and grid arrays. Each ring runs through one wrapper that checks the instant
 * and reports any exception under the ring's name, so a failing ring does not stop the next one.
 */
#include "chart/mobiles.h"

#include "calc/aspects.h"
#include "calc/timeangles.h"
#include "chart/pipeline.h"

namespace kelvarinth {

void CalculerAnneauxMobiles(Theme& th, const EchecAnneau& echec)
{
    const ParametresTheme& r = th.Reglages;
    const AffichageTheme& aff = th.Affichage;
    const double asc = th.MsBel[msMaison1];
    const double mc = th.MsBel[msMaison10];
    const ParAstre<bool> calcules = AstresCalcules(th);
    const bool maisons = r.SystemeMaisons != dmAuc;
    const OptionsRetro retro{r.RetroNoeuds, r.RetroLilith};
    // Index NbAspects is the extra orb LireParametresTheme stores after the twelve aspect orbs,
    // the one for transits and progressions.
    const double orbe = r.Orbes[NbAspects];
    const double t = DateHeureVersT(th.DateTravail);
    // The instant check sits inside the try, so a bad working date is reported once per shown
    // ring; with an empty callback the exception is swallowed.
    auto anneau = [&](const char* nom, const std::function<void()>& f) {
        try {
            VerifieInstant(t);
            f();
        } catch (...) {
            if (echec)
                echec(nom, std::current_exception());
        }
    };
    if (aff.Transits)
        anneau("Transits", [&] {
            CalMobiles(r.TransitsVisibles, retro, r.LilithCal, asc, t,
                       Mobiles{th.TrBel, th.TrRetro, th.TrAsc, th.TrDecal}, nullptr);
            // The grid compares moving positions with the natal PlBel, so natal positions must
            // already be in the chart.
            if (aff.AspectsTransits)
                CalGrilleMobiles(th.TrBel, r.TransitsVisibles, th.PlBel, asc, mc, calcules, maisons, r.AspectsAvec,
                                 r.AspectsVisibles, orbe, th.GrilleTra);
        });
    if (aff.ProgSec)
        anneau("Progressions secondaires", [&] {
            // Secondary progressions are computed at the progressed instant TProgresse gives for t
            // and the chart's century, not at t.
            CalMobiles(r.ProgresVisibles, retro, r.LilithCal, asc, TProgresse(t, th.SiecleTheme),
                       Mobiles{th.PsBel, th.PsRetro, th.PsAsc, th.PsDecal}, nullptr);
            if (aff.AspectsProgSec)
                CalGrilleMobiles(th.PsBel, r.ProgresVisibles, th.PlBel, asc, mc, calcules, maisons, r.AspectsAvec,
                                 r.AspectsVisibles, orbe, th.GrillePro);
        });
    if (aff.ProgSym)
        anneau("Progressions symboliques", [&] {
            CalProgSym(r.ProgSymVisibles, r.LilithCal, th.Etre.SiecleNatal, t, asc, th.SyBel, th.SyAsc, th.SyDecal,
                       nullptr);
        });
}

} // namespace kelvarinth
