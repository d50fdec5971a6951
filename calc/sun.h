// The Sun: Kepler ellipse with mean elements, then the apparent-place correction.
// Callable alone: the solar-return and lunation searches call it at every step.
#pragma once

#include "calc/sincos.h"

namespace kelvarinth {

// Solution of Kepler's equation by a fixed number of substitutions.
struct SolutionKepler {
    double E = 0.0;  // eccentric anomaly
    double v = 0.0;  // true anomaly, (-pi, pi)
    double r = 0.0;  // radius vector, same unit as the semi-major axis
};

// E = M, then exactly ten rounds of E <- M + e sin E (no convergence test);
// v = 2 atan(tan(E/2) sqrt((1+e)/(1-e))); r = a (1 - e cos E).
SolutionKepler ResoutKepler(double M, double a, double e);

// Kepler's equation from the sine and cosine of the mean anomaly M: E = M + x, with the sine
// and cosine of E, without a library call (|e| <= 0.24).
struct AnomalieExcentrique {
    double x = 0.0;
    SinCos E;
};
// The ten substitutions E <- M + e sin E themselves: for Mercury's eccentricity they stop
// up to 5e-9 rad short of the root, and the theory is what they give.
AnomalieExcentrique KeplerSubstitutions(SinCos m, double e);
// The root, by Newton's method: for e <= 0.06 ten substitutions are within 1e-14 of it.
AnomalieExcentrique KeplerNewton(SinCos m, double e);
// True anomaly in (-pi, pi]: 2 atan(tan(E/2) sqrt((1+e)/(1-e))), tan(E/2) from sin and cos.
double AnomalieVraie(SinCos E, double e);

struct PositionSoleil {
    double lambda = 0.0;  // longitude, [0, 2pi): apparent or geometric as asked
    double beta = 0.0;    // latitude, always 0
    double x = 0.0;       // geocentric rectangular ecliptic coordinates (AU), geometric
    double y = 0.0;
    double E = 0.0;       // eccentric anomaly of the computation
    double e = 0.0;       // eccentricity
    double M = 0.0;       // mean anomaly
};

// The Sun at T (Julian centuries from J2000). With apparent = true (the Sun of every chart)
// the longitude carries the aberration and nutation term; x and y stay geometric either way.
PositionSoleil CalSoleil(double t, bool apparent = true);

// Angles of the Sun's theory that the Moon and the planets of a pass share: the mean anomaly
// M and the argument A of the apparent-place term, with their sines and cosines.
struct AnglesSoleil {
    double M = 0.0;
    SinCos sinCosM;
    double A = 0.0;
    SinCos sinCosA;
};
// These angles alone (two library calls), the same values CalSoleil computes.
AnglesSoleil CalAnglesSoleil(double t);
// CalSoleil giving its angles as well (apparent place).
PositionSoleil CalSoleil(double t, AnglesSoleil& angles);

} // namespace kelvarinth
