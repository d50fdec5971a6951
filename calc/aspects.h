// Aspect angles, the aspect tests and the aspect grids of one chart, of two charts and of
// moving bodies against a chart. Grid codes are those of enums.h.
#pragma once

#include "calc/enums.h"

#include <cstdint>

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

// A point of an aspect grid takes part when it is switched on and, for a body, computed
// (the Ascendant and the Midheaven always are).
inline bool ParticipeGrille(int point, const ParAstre<bool>& plCalcules, const ParAstreGrille<bool>& avec)
{
    return avec[point] && (point >= static_cast<int>(NbAstres) || plCalcules[point]);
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
                    const ParAstre<bool>& plCalcules, const ParAstreGrille<bool>& avec,
                    const ParAspect<bool>& aspects, const OrbesTheme& orbes, GrilleAspects& grille);

// Grid between two charts: rows chart A, columns chart B, every cell evaluated.
void CalGrilleDeuxThemes(const ParAstre<double>& plBelA, double ascA, double mcA,
                         const ParAstre<bool>& plCalculesA, const ParAstre<double>& plBelB, double ascB,
                         double mcB, const ParAstre<bool>& plCalculesB, const ParAstreGrille<bool>& avec,
                         const ParAspect<bool>& aspects, const OrbesTheme& orbes, GrilleAspects& grille);

// Grid of moving bodies (rows) against a chart's points (columns), one orb for all aspects.
void CalGrilleMobiles(const ParAstre<double>& plMobiles, const ParAstre<bool>& mobilesCalcules,
                      const ParAstre<double>& plBel, double ascendant, double milieuCiel,
                      const ParAstre<bool>& plCalcules, const ParAstreGrille<bool>& avec,
                      const ParAspect<bool>& aspects, double orbe, GrilleMobiles& grille);

} // namespace kelvarinth
