// New moons and moon phases: stepping the Sun and Moon theories with decreasing steps.
// Used by the lunation charts, the moon-phase table and the natal lunations table.
#pragma once

#include "calc/enums.h"
#include "chart/recherche.h"

#include <array>

namespace kelvarinth {

// A phase moment: T and the Sun's and Moon's longitudes found there.
struct MomentPhase {
    double T = 0.0;
    double Soleil = 0.0;
    double Lune = 0.0;
};

// Steps T by `pas` centuries until the Moon is within `tolerance` of Sun + phase (the
// plain difference, a value at or above 2 pi - tolerance counting as close across
// 0 Belier). Fails (EchecRecherche) after one synodic month of steps.
MomentPhase PasJusquAPhase(double t, double phase, double tolerance, double pas);

// The new moon before T (avant = true) or after it. A new moon that has just passed
// (the Moon up to 10 degrees ahead of the Sun) is the one found backwards; one about to
// happen is the one found forwards.
MomentPhase NouvelleLune(double t, bool avant);

// The first moment after 1.31 days past t0 at which Moon - Sun = phase (radians).
MomentPhase MomentDePhase(double phase, double t0);

// The moments Moon - Sun = k * 45 degrees, k = 0..7, of the lunation that begins with
// the new moon at T = nouvelleLune.
std::array<MomentPhase, 8> PhasesLunaison(double nouvelleLune);

// Moon-phase table of a working date-time: the eight phases of the lunation in progress,
// then the next new moon.
std::array<MomentPhase, NbPhasesLune> TablePhasesLune(double dateTravail);

// A moment of the natal lunations with its progressed date.
struct MomentLunaison {
    MomentPhase moment;
    double dateReelle = 0.0;       // date-time of the moment
    double dateProgressee = 0.0;   // date-time at which secondary progression reaches it
    int age = 0;                   // whole years between that date and the birth
};

// The new moon before the birth and the next four, each with its eight phases.
struct LunaisonsNatales {
    std::array<MomentLunaison, NbLunaisons> nouvellesLunes;
    std::array<std::array<MomentLunaison, 8>, NbLunaisons> phases;
};
LunaisonsNatales CalLunaisonsNatales(double siecleNatal);

// A phase moment of a period: its phase k (Moon - Sun = k * 45 degrees, 0 the new moon).
struct PhaseDePeriode {
    int Phase = 0;
    MomentPhase Moment;
};
using SortiePhase = std::function<void(const PhaseDePeriode&)>;

// Every phase moment between two date-times, in time order, lunation after lunation from
// the new moon before the start; `continuer` is asked before each lunation.
BilanRecherche ChercheLunaisons(double debut, double fin, const SortiePhase& sortie,
                                const ContinuerRecherche& continuer = {});

} // namespace kelvarinth
