// Plain transcription of the position, house and aspect formulas, one call of the mathematical
// library per sine, cosine or arctangent written in the formulas. The optimised routines of
// calc/ are compared with these (tests/calc/optimised_test.cpp). Same types as calc/.
#pragma once

#include "calc/aspects.h"
#include "calc/enums.h"
#include "calc/houses.h"
#include "calc/moon.h"
#include "calc/planets.h"
#include "calc/positions.h"
#include "calc/sun.h"

namespace kelvarinth::literal {

// Sun
SolutionKepler ResoutKepler(double M, double a, double e);
PositionSoleil CalSoleil(double t, bool apparent = true);

// Moon
PositionLune CalLune(double t);
// CalLuneLongitude and CalLuneLatitude are separate series on different arguments, and CalLune
// only joins them. The longitude comes back through Centrer; the latitude is returned as summed,
// with no wrapping.
double CalLuneLongitude(double t);
double CalLuneLatitude(double t);
// Gives the D2 and F2 arguments used by both CalLuneLatitude and CalNoeudNord, so the two see the
// same values for one t.
ArgumentsLatitudeLune CalArgumentsLatitudeLune(double t);

// Planets, nodes, Lilith
PositionGeocentrique HelioVersGeo(double l, double b, double r, double xSol, double ySol);
// Adds the Sun's xSol and ySol to the rectangular heliocentric point, leaving Z as it is, then
// converts back to geocentric ecliptic longitude and latitude.
PositionGeocentrique OrbiteVersGeo(double r, double v, double noeud, double perihelie,
                                   double inclinaison, double xSol, double ySol);
// Each takes t in centuries. The series planets Mars, Uranus, Neptune and Pluto work internally on
// d = t + 1, their centuries from 1900 January 0.5. Mercury, Venus, Jupiter and Saturn build
// orbital elements, solve with ResoutKepler and pass its r and v to OrbiteVersGeo.
PositionGeocentrique CalMercure(double t, double xSol, double ySol);
PositionGeocentrique CalVenus(double t, double xSol, double ySol);
PositionGeocentrique CalJupiter(double t, double xSol, double ySol);
PositionGeocentrique CalSaturne(double t, double xSol, double ySol);
PositionGeocentrique CalMars(double t, double xSol, double ySol);
PositionGeocentrique CalUranus(double t, double xSol, double ySol);
PositionGeocentrique CalNeptune(double t, double xSol, double ySol);
PositionGeocentrique CalPluton(double t, double xSol, double ySol);
// Dispatches on planete from plMer to plPlu. Any other TAstre value ends in std::invalid_argument.
PositionGeocentrique CalPlanete(TAstre planete, double t, double xSol, double ySol);
// Regressing mean node plus one periodic correction in 2(F2 - D2), passed through Centrer.
double CalNoeudNord(double t);
// With llMoyenne, lambdaSoleilApparent is ignored and the result is the mean perigee turned by pi.
// Any other mode adds a term in twice the Sun-to-perigee angle.
double CalLilith(double t, TModeLilith mode, double lambdaSoleilApparent);

// Passes
void CalLgLt(const AstresDemandes& astres, TModeLilith modeLilith, LatitudesPlanetes& latitudes,
             ParAstre<double>& longitudes, double t);
bool EstRetrograde(double p1, double p2);
void CalPlaBel(const AstresDemandes& astres, const OptionsRetro& options,
               LatitudesPlanetes& latitudes, DrapeauxRetro& retro, ParAstre<double>& longitudes,
               TModeLilith modeLilith, double t);
void CalVitessesRetro(const AstresDemandes& astres, const DrapeauxRetro& retro,
                      ParAstre<double>& vitesses, TModeLilith modeLilith, double dateHeure);
void CalVitesses(const AstresDemandes& astres, const OptionsRetro& options,
                 ParAstre<double>& vitesses, TModeLilith modeLilith, double dateHeure);
void CalEquatoriales(const LatitudesPlanetes& latitudes, const ParAstre<double>& longitudes,
                     std::array<double, NbPlanetes>& ascensionsDroites,
                     std::array<double, NbPlanetes>& declinaisons);

// Houses
double CalAscendant(double psi, double r);
// atan(tan(ramc)/CosEps) loses a half-turn, so pi is added when cos(ramc) < 0; this keeps the
// Midheaven in the same half of the circle as ramc.
double CalMilieuCiel(double ramc);
// msBel receives the cusps; msAsc receives each cusp measured from the Ascendant, with slot 0 set
// to 0. dmEga gives steps of pi/6. dmPla, dmReg and dmCam compute cusps 11, 12, 2 and 3; any other
// code copies the Ascendant into them.
void CalMsBel(int code, ParMaison<double>& msBel, ParMaison<double>& msAsc, double phi, double ramc);
// Returns the slot whose arc, from its cusp to the next, contains lambda. Throws std::domain_error
// when lambda is outside [0, 2pi) or when no arc holds it. For example, twelve equal cusps give
// twelve empty arcs.
int NumMai(const ParMaison<double>& msBel, double lambda);

// Aspect grids (the test of one distance is the library's TestAspect, already in plain form)
void CalGrilleTheme(const ParAstre<double>& plBel, double ascendant, double milieuCiel,
                    const ParAstre<bool>& plCalcules, bool maisons, const ParAstreGrille<bool>& avec,
                    const ParAspect<bool>& aspects, const OrbesTheme& orbes, GrilleAspects& grille);
// Rows come from chart A and columns from chart B over the full square, diagonal included. A cell
// is GrilleHorsJeu when either side does not take part.
void CalGrilleDeuxThemes(const ParAstre<double>& plBelA, double ascA, double mcA,
                         const ParAstre<bool>& plCalculesA, bool maisonsA, const ParAstre<double>& plBelB, double ascB,
                         double mcB, const ParAstre<bool>& plCalculesB, bool maisonsB, const ParAstreGrille<bool>& avec,
                         const ParAspect<bool>& aspects, const OrbesTheme& orbes, GrilleAspects& grille);
// Rows are the NbAstres mobile points, kept only when both avec and mobilesCalcules hold for them.
// A single orbe serves every aspect.
void CalGrilleMobiles(const ParAstre<double>& plMobiles, const ParAstre<bool>& mobilesCalcules,
                      const ParAstre<double>& plBel, double ascendant, double milieuCiel,
                      const ParAstre<bool>& plCalcules, bool maisons, const ParAstreGrille<bool>& avec,
                      const ParAspect<bool>& aspects, double orbe, GrilleMobiles& grille);

} // namespace kelvarinth::literal
