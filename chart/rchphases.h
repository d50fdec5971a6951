// The stepping loop of the natal Sun-Moon phase search: the moments at which the Moon and
// the Sun come back to their natal separation, on the natal side (waxing or waning).
#pragma once

#include "chart/recherche.h"

namespace kelvarinth {

// Sense of a (the Moon) against b (the Sun) by whole degrees: 2 the same whole degree,
// 3 opposite whole degrees, 1 when a lies at most 180 degrees ahead of b (waxing), else 0.
int SensPhase(double a, double b);

struct RecherchePhases {
    double SoleilNatal = 0.0;
    double LuneNatale = 0.0;
    double Debut = 0.0;   // date-times
    double Fin = 0.0;
    long Limite = 3;      // stop once this many cycles are found; 0: no limit
};

// Step of the search: 15 minutes, in centuries.
inline constexpr double PasPhasesNatales = 0.010416666666666666 * SiecleParJour;

// The start of a cycle: the exact instant with the Sun and the Moon computed there.
struct DebutCycle {
    double T = 0.0;
    double TFinPas = 0.0;   // end of the step holding it
    double Soleil = 0.0;
    double Lune = 0.0;
};

using SortieCycle = std::function<void(const DebutCycle&)>;

// Moon - Sun aimed at: minus the natal separation (sense 0), plus it (1), half a turn
// (3) or nothing (2).
double EcartVise(double soleilNatal, double luneNatale);

// Steps from Debut to Fin (T = start + k * step); a cycle starts where Moon - Sun passes
// the aimed separation going forwards. After each start the search moves on one day so
// that one passage is not counted twice. Each cycle ends where the next one starts.
BilanRecherche CherchePhasesNatales(const RecherchePhases& recherche, const SortieCycle& sortie,
                                    const ContinuerRecherche& continuer = {});

} // namespace kelvarinth
