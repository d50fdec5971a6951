// Mercury to Pluto, the lunar nodes and Lilith. Each planet needs the Sun's geometric
// rectangular coordinates of the same instant (CalSoleil) to turn heliocentric into
// geocentric positions.
#pragma once

#include "calc/enums.h"
#include "calc/sincos.h"

namespace kelvarinth {

struct PositionGeocentrique {
    double lambda = 0.0;  // longitude, [0, 2pi)
    double beta = 0.0;    // latitude
};

// Heliocentric longitude l, latitude b and radius r (AU) plus the Sun's X, Y -> geocentric
// longitude and latitude (atan of quotients, a half turn added when X < 0).
PositionGeocentrique HelioVersGeo(double l, double b, double r, double xSol, double ySol);

// Orbit (radius r, true anomaly v, node, longitude of perihelion, inclination) -> geocentric.
PositionGeocentrique OrbiteVersGeo(double r, double v, double noeud, double perihelie,
                                   double inclinaison, double xSol, double ySol);

// Kepler ellipses with mean elements (T from J2000).
PositionGeocentrique CalMercure(double t, double xSol, double ySol);
PositionGeocentrique CalVenus(double t, double xSol, double ySol);
// Kepler ellipses carrying the great inequality.
PositionGeocentrique CalJupiter(double t, double xSol, double ySol);
PositionGeocentrique CalSaturne(double t, double xSol, double ySol);
// Heliocentric series (arguments in centuries from 1900 January 0.5).
PositionGeocentrique CalMars(double t, double xSol, double ySol);
PositionGeocentrique CalUranus(double t, double xSol, double ySol);
PositionGeocentrique CalNeptune(double t, double xSol, double ySol);
PositionGeocentrique CalPluton(double t, double xSol, double ySol);

// plMer .. plPlu by index; any other body is a programming error (std::invalid_argument).
PositionGeocentrique CalPlanete(TAstre planete, double t, double xSol, double ySol);

// Arguments shared by the planets of one pass, each evaluated once: the time in both scales,
// the sines and cosines of the mean anomalies common to the series of Mars, Uranus and
// Neptune, and of the Jupiter-Saturn great inequality. Only those the requested planets
// use are filled.
struct ArgumentsPlanetes {
    double t = 0.0;  // centuries from J2000
    double d = 0.0;  // centuries from 1900 January 0.5
    SinCos g2, g3, g5, g6, g7, g8;
    SinCos G;
};
// Arguments for the planets flagged among plMer .. plPlu (other flags are ignored).
ArgumentsPlanetes CalArgumentsPlanetes(double t, const ParAstre<bool>& planetes);
// One planet from arguments prepared for it (std::invalid_argument outside plMer .. plPlu).
PositionGeocentrique CalPlanete(TAstre planete, const ArgumentsPlanetes& arguments, double xSol,
                                double ySol);

// Longitude of the true North node, [0, 2pi). The South node is opposite.
double CalNoeudNord(double t);

// Longitude of Lilith (lunar apogee), [0, 2pi). The corrected mode needs the Sun's apparent
// longitude of the same instant; the mean mode ignores it.
double CalLilith(double t, TModeLilith mode, double lambdaSoleilApparent);

} // namespace kelvarinth
