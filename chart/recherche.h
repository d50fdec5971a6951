// Bounds and failure of the stepping searches (returns, new moons, phases). Every loop
// over time is bounded: a stage that cannot meet its target within one full cycle of the
// body it follows never will, and fails instead of running on.
#pragma once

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

} // namespace kelvarinth
