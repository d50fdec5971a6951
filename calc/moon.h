// The Moon: abridged lunar theory, 50 periodic terms in longitude and 8 in latitude.
// Callable alone: the lunation, phase and transit searches call it at every step.
#pragma once

#include "calc/sun.h"

namespace kelvarinth {

struct PositionLune {
    double lambda = 0.0;  // longitude, [0, 2pi)
    double beta = 0.0;    // latitude
};

// Longitude and latitude at T (Julian centuries from J2000).
PositionLune CalLune(double t);
// The two halves, for callers that need only one of them.
double CalLuneLongitude(double t);
double CalLuneLatitude(double t);
// The same from the Sun's angles of that instant (CalSoleil), as a pass computes them: the
// Sun's mean anomaly and the argument of its nutation term give the Moon's M and Omega. Same
// bits as the routines above.
PositionLune CalLune(double t, const AnglesSoleil& soleil);
double CalLuneLongitude(double t, const AnglesSoleil& soleil);

// Mean elongation D2 and argument of latitude F2 (arguments in T) shared by the
// lunar latitude and the lunar nodes.
struct ArgumentsLatitudeLune {
    double D2 = 0.0;
    double F2 = 0.0;
};
ArgumentsLatitudeLune CalArgumentsLatitudeLune(double t);

} // namespace kelvarinth
