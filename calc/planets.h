// Mercury to Pluto, the lunar nodes and Lilith. Each planet needs the Sun's geometric
// rectangular coordinates of the same instant (CalSoleil) to turn heliocentric into
// geocentric positions.
#pragma once

#include <array>

#include "calc/enums.h"
#include "calc/sincos.h"
#include "calc/sun.h"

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

// An angle evaluated in a pass: its value and its sine and cosine.
struct AngleCalcule {
    double valeur = 0.0;
    SinCos sc;
};

// The angles whose sine and cosine a pass over the planets evaluates.
enum AnglePlanetes : int {
    agG2, agG3, agG5, agG6, agG7, agG8,  // mean anomalies shared by the series
    agG,                                 // Jupiter-Saturn great inequality
    agMMer, agMVen, agMJup, agMSat,      // mean anomalies of the Kepler orbits
    agG4, agLMar,                        // Mars: mean anomaly, heliocentric longitude
    agLUra,                              // Uranus: heliocentric longitude
    agLNep, agCNep,                      // Neptune: heliocentric longitude, 2 L7 - g7 - 2 L
    agG9, agLPlu,                        // Pluto: mean anomaly, heliocentric longitude
    NbAnglesPlanetes
};

// The planets' part of one pass: the time in both scales, every angle evaluated (each once,
// the shared mean anomalies for all the planets), and each planet's geocentric X, Y and
// longitude before normalisation. A pass at an instant close to one already computed (the
// retrograde test 15 minutes later, the speeds a day apart) turns that pass's angles by their
// small motion instead of calling the library, and takes the longitude as the earlier one plus
// the angle between the two geocentric directions.
struct ArgumentsPlanetes {
    double t = 0.0;  // centuries from J2000
    double d = 0.0;  // centuries from 1900 January 0.5
    bool latitudes = true;                    // false: longitudes only
    const ArgumentsPlanetes* proche = nullptr;  // the pass close by, or none
    std::array<AngleCalcule, NbAnglesPlanetes> angles{};
    ParAstre<double> X{}, Y{}, lambda{};
    ParAstre<bool> calcule{};
};
// Arguments for the planets flagged among plMer .. plPlu (other flags are ignored). With
// `proche`, a pass at most a day away from t over the same planets, its angles are turned;
// it must outlive the result. With the Sun's angles of the same instant, Mars's g3 comes from
// the Sun's mean anomaly.
ArgumentsPlanetes CalArgumentsPlanetes(double t, const ParAstre<bool>& planetes,
                                       const ArgumentsPlanetes* proche = nullptr,
                                       const AnglesSoleil* soleil = nullptr);
// One planet from the arguments prepared for it, which keep its angles and geocentric
// position (std::invalid_argument outside plMer .. plPlu).
PositionGeocentrique CalPlanete(TAstre planete, ArgumentsPlanetes& arguments, double xSol,
                                double ySol);

// Longitude of the true North node, [0, 2pi). The South node is opposite.
double CalNoeudNord(double t);

// Longitude of Lilith (lunar apogee), [0, 2pi). The corrected mode needs the Sun's apparent
// longitude of the same instant; the mean mode ignores it.
double CalLilith(double t, TModeLilith mode, double lambdaSoleilApparent);

} // namespace kelvarinth
