// Aspect angles, the aspect tests and the aspect grids of one chart, of two charts and of
// moving bodies against a chart. Grid codes are those of enums.h.
#pragma once

#include "calc/enums.h"
#include "calc/timeangles.h"

#include <cstdint>
#include <functional>

namespace kelvarinth {

// Exact angle of an aspect, radians.
double AngleAspect(int aspect);

// Orbs of a chart, radians.
struct OrbesTheme {
    ParAspect<double> parAspect{};   // the "Orbe" settings
    bool orbeSpe = false;            // per-pair orbs switched on
    const OrbesPaires* paires = nullptr; // read at [a][min(i,j)][max(i,j)] when orbeSpe
};

// Per-aspect orbs in radians from whole degrees.
ParAspect<double> OrbesEnRadians(const ParAspect<int>& degres);
// A per-pair table filled with each aspect's orb.
void RemplitOrbesPaires(const ParAspect<double>& orbes, OrbesPaires& paires);

// Aspect between grid points i and j separated by d = lambda_j - lambda_i (any sign): the first
// switched-on aspect a with angle - orb < |d| folded to [0, pi] < angle + orb, or -1.
std::int32_t TestAspect(const OrbesTheme& orbes, const ParAspect<bool>& aspects, double d, int i, int j);
// The same with one orb for every aspect (transits, progressions).
std::int32_t TestAspectOrbeUnique(const ParAspect<bool>& aspects, double orbe, double d);

// ---- Nearest aspect (the detail windows of a grid cell without aspect) ----

// One step of the search: a minute of arc.
inline constexpr double MinuteArc = kPi / 10800.0;
// 10 800 steps move each copy by 180 degrees: from any separation the two copies then
// cover every aspect angle, so a search that reaches the bound finds nothing at all.
inline constexpr int BorneAspectProche = 10800;

struct AspectProche {
    std::int32_t aspect = GrilleSansAspect;  // the aspect found, -1 when none
    int pas = 0;                              // steps taken
    double separation = 0.0;                  // the copy of the separation that found it, radians
    bool arrete = false;                      // the caller stopped the search
};

// From the separation d (any difference of longitudes, taken as the short arc in
// [0, pi]), two copies u = d + n minutes and v = d - n minutes move one
// minute per step n = 1, 2, ...; u is tested first, then v, by `test` (an aspect test
// of the caller's orbs and aspects, which folds its argument into [0, pi]). The first
// aspect found ends the search, so at equal distance the larger separation wins.
// `etape(n)` runs before step n (progress, pending events); returning false stops the
// search. After `borne` steps the search gives up with no aspect.
AspectProche ChercheAspectProche(double d, const std::function<std::int32_t(double)>& test,
                                 const std::function<bool(int)>& etape = {},
                                 int borne = BorneAspectProche);

// A point of an aspect grid takes part when it is switched on and computed: a body when the
// chart computes it, the Ascendant and the Midheaven only when the chart has houses (without
// them their longitudes are not computed and would stand at 0 Belier).
inline bool ParticipeGrille(int point, const ParAstre<bool>& plCalcules, bool maisons,
                            const ParAstreGrille<bool>& avec)
{
    return avec[point] && (point >= static_cast<int>(NbAstres) ? maisons : plCalcules[point]);
}

// Longitude of a point of an aspect grid: a body, the Ascendant or the Midheaven.
inline double PointGrille(int point, const ParAstre<double>& plBel, double asc, double mc)
{
    if (point == avMaison01)
        return asc;
    if (point == avMaison10)
        return mc;
    return plBel[point];
}

// Grid of one chart over the 14 bodies, the Ascendant and the tenth cusp.
void CalGrilleTheme(const ParAstre<double>& plBel, double ascendant, double milieuCiel,
                    const ParAstre<bool>& plCalcules, bool maisons, const ParAstreGrille<bool>& avec,
                    const ParAspect<bool>& aspects, const OrbesTheme& orbes, GrilleAspects& grille);

// Grid between two charts: rows chart A, columns chart B, every cell evaluated.
void CalGrilleDeuxThemes(const ParAstre<double>& plBelA, double ascA, double mcA,
                         const ParAstre<bool>& plCalculesA, bool maisonsA, const ParAstre<double>& plBelB, double ascB,
                         double mcB, const ParAstre<bool>& plCalculesB, bool maisonsB, const ParAstreGrille<bool>& avec,
                         const ParAspect<bool>& aspects, const OrbesTheme& orbes, GrilleAspects& grille);

// Grid of moving bodies (rows) against a chart's points (columns), one orb for all aspects.
void CalGrilleMobiles(const ParAstre<double>& plMobiles, const ParAstre<bool>& mobilesCalcules,
                      const ParAstre<double>& plBel, double ascendant, double milieuCiel,
                      const ParAstre<bool>& plCalcules, bool maisons, const ParAstreGrille<bool>& avec,
                      const ParAspect<bool>& aspects, double orbe, GrilleMobiles& grille);

} // namespace kelvarinth
