// Bounds and failure of the stepping searches (returns, new moons, phases). Every loop
// over time is bounded: a stage that cannot meet its target within one full cycle of the
// body it follows never will, and fails instead of running on.
#pragma once

#include <functional>
#include <stdexcept>

namespace kelvarinth {

// A search that did not reach its target within its bound.
class EchecRecherche : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Cycles (days) that bound the stages: a little more than one return of the body.
inline constexpr double CycleSoleilJours = 366.0 * 1.1;
inline constexpr double CycleLuneJours = 27.4 * 1.1;        // sidereal month
inline constexpr double CycleSynodiqueJours = 29.6 * 1.1;   // new moon to new moon

// Number of steps of `pas` centuries (either sign) that cover `jours` days, plus a margin.
long PasMaximum(double jours, double pas);

// ---- The stepping loops of the search windows ----

// Asked before every step with the date-time about to be computed (a window shows it and
// lets pending events through); false stops the run before that step.
using ContinuerRecherche = std::function<bool(double dateHeure)>;

// How a run ended.
struct BilanRecherche {
    long lignes = 0;             // rows reported
    long pas = 0;                // steps computed
    bool interrompue = false;    // stopped by ContinuerRecherche
    bool limiteAtteinte = false; // stopped by the row limit
};

// a - b reduced to (-pi, pi].
double EcartSigne(double a, double b);

// Julian centuries of one day.
inline constexpr double SiecleParJour = 1.0 / 36525.0;

// Steps of `pas` from `debut` to `fin` (all in T), counted once so that step k ends at
// debut + k * pas: no drift from repeated addition. The last step ends at `fin` itself
// (it is shorter when the range is not a whole number of steps); an empty range has none.
long NombrePas(double debut, double fin, double pas);
// End of step k (k = -1 is the start of step 0: one step before `debut`).
double FinDuPas(double debut, double fin, double pas, long k);

} // namespace kelvarinth
