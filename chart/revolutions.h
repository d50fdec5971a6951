// Return searches: the instant at which the Sun, or the Moon, comes back to a longitude.
#pragma once

#include "chart/rapport.h"

namespace kelvarinth {

// Solar return of a working date (chart type 4): the return of year N after the birth at
// T0, N being the whole years between the working date w (a date-time) and T0. A first
// estimate, then steps of 8.33e-9 centuries towards the natal Sun along the shorter arc
// until the angular distance to it is at most 5e-6 rad. Returns T.
double RevolutionSolaire(double siecleNatal, double dateTravail, RapportTheme* rapport = nullptr);

// Solar return to a given longitude searched backwards from the date-time w in stages
// (solar return of a composite chart, type 41). Returns T.
double RevolutionSolaireVers(double lambda0, double dateTravail, RapportTheme* rapport = nullptr);

// Lunar return to a given longitude searched backwards from the date-time w in stages
// (types 7, 8, 42): the most recent return before w, or the one just after w when the
// Moon at w is less than 1 degree short of its target. Returns T.
double RevolutionLunaire(double lambda0, double dateTravail, RapportTheme* rapport = nullptr);

} // namespace kelvarinth
