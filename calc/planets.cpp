/*
 * Computes geocentric ecliptic longitudes of Mercury through Pluto, and latitudes when the pass
 * asks for them. Mercury, Venus, Jupiter and Saturn come from Kepler orbits whose elements are
 * polynomials in t; Jupiter and Saturn are also perturbed through the GrandeInegalite angle. Mars,
 * Uranus, Neptune and Pluto come from periodic series in d = t + 1. CalArgumentsPlanetes must run
 * first to fill the shared argument slots of an ArgumentsPlanetes. CalPlanete then reads those
 * slots, fills its own, and records the planet's rectangular position and longitude so that a
 * later pass can start from this one. Given an earlier pass as `proche`, sines, cosines and
 * arctangents come from small rotations of that pass's values instead of library calls.
 */
#include "calc/planets.h"

#include <cmath>
#include <stdexcept>

#include "calc/moon.h"
#include "calc/sun.h"
#include "calc/timeangles.h"

namespace kelvarinth {

namespace {

// Slowly moving angles are turned from their value at J2000 (or from a faster argument they
// follow at a nearly equal rate) by a small angle (Depart, Pres, Derive).

// Ascending nodes and the arguments of perihelion (perihelion minus node) at J2000.
const Depart kNoeudMercure = DepartDe(0.8435332);
// Each argument Depart is perihelion minus node at t = 0, the difference Pres is later given.
const Depart kArgMercure = DepartDe(1.351864 - 0.8435332);
const Depart kNoeudVenus = DepartDe(1.33831709);
const Depart kArgVenus = DepartDe(2.29622 - 1.33831709);
const Depart kNoeudJupiter = DepartDe(1.75343474);
const Depart kArgJupiter = DepartDe(0.2501271 - 1.75343474);
const Depart kNoeudSaturne = DepartDe(1.98383726);
const Depart kArgSaturne = DepartDe(1.62415929 - 1.98383726);
// Mean anomalies of the Kepler orbits from the series' ones, mean longitudes of the series
// from their mean anomalies, g3 from the Sun's mean anomaly (nearly equal rates; the gap
// at J2000, the rest below 0.32 rad from 1000 to 3000).
const Depart kVenusG2 = DepartDe(0.879926837 - (3.71060301137 + 1021.32839251));
const Depart kJupiterG5 = DepartDe(0.349424995 - (3.934749486 + 52.96911302));
const Depart kSaturneG6 = DepartDe(5.53303169 - (3.067564112 + 21.32996275));
// g3 at d = 1 minus the Sun's mean anomaly at t = 0, so g3 can be turned from the Sun's angles
// handed to CalArgumentsPlanetes.
const Depart kG3Soleil = DepartDe(6.256584107 + 628.3019413 - 6.24006001);
// L minus g4 at d = 1: the gap of the constants plus one unit of the rate gap 0.032131371.
const Depart kMarsLG4 = DepartDe(5.126855826 - 5.57683787 + (334.085687317 - 334.053555946));
// Uranus's L and g7 share the rate 7.503142581, so only the constants differ; the d squared term
// of L is the remaining difference.
const Depart kUranusLG7 = DepartDe(4.247475801 - 1.297017645);
const Depart kNeptuneLG8 = DepartDe(1.483965202 - 0.720281726);
// Same gap as kUranusLG7, because Neptune's series uses L7 = Uranus's mean longitude without its d
// squared term.
const Depart kNeptuneL7G7 = DepartDe(4.247475801 - 1.297017645);
const Depart kPlutonLG9 = DepartDe(1.611160766 - 4.005332242 + (2.559956933 - 2.535589327));
// Arguments of latitude from the mean anomalies (nearly equal rates).
const Depart kMarsF4G4 = DepartDe(4.275374017 - 5.57683787);
const Depart kUranusF7G7 = DepartDe(2.964830821 - 1.297017645);
const Depart kNeptuneF8G8 = DepartDe(5.48637749 - 0.720281726);
const Depart kPlutonF9G9 = DepartDe(5.992923666 - 4.005332242);

// Sine and cosine of an angle of the pass, kept in its slot: turned from the pass close by
// when there is one (its motion is then under 0.25 rad), else from `premiere`: another angle
// of the pass or one library call.
template <typename Premiere>
SinCos Angle(ArgumentsPlanetes& g, int slot, double valeur, Premiere premiere)
{
    // Fast path: the same slot of the nearby pass is rotated by the difference when it is at most
    // 0.25 rad. For Mercury's M (rate 2608.78771), the nearby pass must lie within about 9.6e-5 of
    // t.
    SinCos sc;
    const AngleCalcule* avant = g.proche ? &g.proche->angles[slot] : nullptr;
    const double x = avant ? valeur - avant->valeur : 0.0;
    if (avant && std::fabs(x) <= 0.25)
        sc = Somme(avant->sc, SinCosPetitCourt(x));
    else
        sc = premiere();
    // The raw, unreduced value is stored, so the next pass's difference stays small across full
    // turns; each slot must always receive the same unreduced polynomial.
    g.angles[slot] = {valeur, sc};
    return sc;
}

SinCos Angle(ArgumentsPlanetes& g, int slot, double valeur)
{
    // Without a close pass the angle costs one library sine and cosine.
    return Angle(g, slot, valeur, [valeur] { return SinCosDe(valeur); });
}

// From the slot of an angle already evaluated in this pass.
SinCos DeriveDe(const ArgumentsPlanetes& g, int slot, const Depart& ecart, double valeur)
{
    // The slot must already be filled in g by this pass. CalArgumentsPlanetes fills agG2, agG5 and
    // agG6 when Venus, Jupiter or Saturn respectively is requested.
    return Derive(g.angles[slot].valeur, g.angles[slot].sc, ecart, valeur);
}

// Heliocentric longitude l = L + serie: sine and cosine from those of the mean longitude L.
template <typename SinCosL>
SinCos Longitude(ArgumentsPlanetes& g, int slot, double L, double serie, SinCosL sinCosL)
{
    // Without a close pass, L's sine and cosine from sinCosL are combined with the series value by
    // angle addition instead of a library call on L + serie.
    return Angle(g, slot, L + serie, [&] { return Somme(sinCosL(), SinCosMoyen(serie)); });
}

// Geocentric rectangular coordinates from heliocentric ones plus the Sun's, then longitude
// and latitude: atan of the quotients, a half turn added when X < 0. Close to a pass that
// computed the planet, the longitude is the earlier one plus the angle between the two
// directions, whose tangent is small.
PositionGeocentrique VersGeocentrique(ArgumentsPlanetes& g, TAstre planete, double xh, double yh,
                                      double zh, double xSol, double ySol)
{
    // Adding the Sun's geocentric coordinates to the heliocentric ones moves the origin to the
    // Earth.
    const double X = xh + xSol;
    const double Y = yh + ySol;
    PositionGeocentrique p;
    // The latitude is computed only when the pass asks for it; otherwise p.beta is not written
    // here.
    if (g.latitudes)
        p.beta = std::atan(zh / std::sqrt(X * X + Y * Y));
    double lambda;
    const ArgumentsPlanetes* avant = g.proche;
    // A positive dot product means the two directions are less than a quarter turn apart. Only
    // then is cross over dot the tangent of the angle from the old direction to the new one.
    const double produit = avant ? avant->X[planete] * X + avant->Y[planete] * Y : 0.0;
    if (avant && avant->calcule[planete] && produit > 0.0) {
        const double z = (avant->X[planete] * Y - avant->Y[planete] * X) / produit;
        // The new longitude continues the previous raw one, so it can drift past a turn. Up to |z|
        // = 0.05 the small-argument arctangent replaces the library call.
        lambda = avant->lambda[planete] + (std::fabs(z) <= 0.05 ? AtanPetit(z) : std::atan(z));
    } else {
        // Example: X = -1 and Y = 1 give atan(-1) = -π/4, plus π for X < 0, that is 3π/4.
        lambda = std::atan(Y / X);
        if (X < 0.0)
            lambda = lambda + kPi;
    }
    // Unreduced X, Y and longitude are kept for a later pass that uses this one as proche; only
    // the returned longitude is reduced, by CentrerVite.
    g.X[planete] = X;
    g.Y[planete] = Y;
    g.lambda[planete] = lambda;
    g.calcule[planete] = true;
    p.lambda = CentrerVite(lambda);
    return p;
}

// Heliocentric series result (l, b, r) to geocentric; the latitude stays below 0.46 rad in
// every series.
PositionGeocentrique SerieVersGeo(ArgumentsPlanetes& g, TAstre planete, SinCos el, double b,
                                  double r, double xSol, double ySol)
{
    // Latitudes up to 0.5 rad take the short expansion; larger ones take a library call.
    const SinCos eb = std::fabs(b) <= 0.5 ? SinCosPetit(b) : SinCosDe(b);
    // r cos b scales the longitude's cosine and sine into X and Y; r sin b is Z.
    const double rcb = r * eb.c;
    return VersGeocentrique(g, planete, rcb * el.c, rcb * el.s, r * eb.s, xSol, ySol);
}

// Kepler orbit to geocentric, from the eccentric anomaly's sine and cosine. With u = v + perihelion
// - node, the heliocentric longitude l = node + atan(tan u cos i) (quadrant of u) and the
// latitude b = asin(sin u sin i) give r cos b cos(l - node) = r cos u and
// r cos b sin(l - node) = r sin u cos i: the same point without an arctangent.
PositionGeocentrique OrbiteKepler(ArgumentsPlanetes& g, TAstre planete, SinCos E, double a, double e,
                                  SinCos argument, SinCos noeud, double inclinaison, double xSol,
                                  double ySol)
{
    // r cos v = a (cos E - e), r sin v = a sqrt(1 - e^2) sin E.
    const double rcv = a * (E.c - e);
    // With e = 0, as in OrbiteVersGeo, these reduce to a cos E and a sin E.
    const double rsv = a * std::sqrt(1.0 - e * e) * E.s;
    // Rotating by the argument of perihelion turns (r cos v, r sin v) into (r cos u, r sin u).
    const double rcu = rcv * argument.c - rsv * argument.s;
    const double rsu = rsv * argument.c + rcv * argument.s;
    const SinCos i = std::fabs(inclinaison) <= 0.5 ? SinCosPetit(inclinaison) : SinCosDe(inclinaison);
    const double rsuci = rsu * i.c;
    // Rotating by the node gives the ecliptic X and Y; Z is r sin u sin i.
    return VersGeocentrique(g, planete, rcu * noeud.c - rsuci * noeud.s,
                            rcu * noeud.s + rsuci * noeud.c, rsu * i.s, xSol, ySol);
}

double GrandeInegalite(double t)
{
    // Read by Jupiter and Saturn through the agG slot, which CalArgumentsPlanetes fills when
    // either is requested.
    return 3.09421307 + 0.737400361 * t;
}

PositionGeocentrique Mercure(ArgumentsPlanetes& g, double xSol, double ySol)
{
    const double t = g.t;
    // No shared argument follows Mercury's M, so without a close pass Angle evaluates it by a
    // library call.
    const double M = 3.05074484 + 2608.78771 * t;
    const double a = 0.38709831;
    const double e = 0.20563175 + 2.04e-5 * t;
    const double noeud = 0.8435332 + 0.0164896 * t;
    const double perihelie = 1.351864 + 0.0269945 * t;
    const double i = 0.12226 + 3.2e-5 * t;
    // At this eccentricity the ten substitutions are part of the theory.
    const AnomalieExcentrique k = KeplerSubstitutions(Angle(g, agMMer, M), e);
    return OrbiteKepler(g, plMer, k.E, a, e, Pres(kArgMercure, perihelie - noeud), Pres(kNoeudMercure, noeud),
                        i, xSol, ySol);
}

PositionGeocentrique Venus(ArgumentsPlanetes& g, double xSol, double ySol)
{
    const double t = g.t;
    const double M = 0.879926837 + 1021.32814 * t;
    const double a = 0.72332982;
    const double e = 0.00677188 - 4.78e-5 * t;
    const double noeud = 1.33831709 + 0.0157053 * t;
    const double perihelie = 2.29622 + 0.0248 * t;
    const double i = 0.059248 + 1.1e-5 * t;
    // Venus's M is turned from this pass's g2 through kVenusG2. The rates 1021.32814 and
    // 1021.32839251 differ by only about 2.5e-4.
    const AnomalieExcentrique k = KeplerNewton(Angle(g, agMVen, M, [&] { return DeriveDe(g, agG2, kVenusG2, M); }), e);
    return OrbiteKepler(g, plVen, k.E, a, e, Pres(kArgVenus, perihelie - noeud), Pres(kNoeudVenus, noeud), i,
                        xSol, ySol);
}

PositionGeocentrique Jupiter(ArgumentsPlanetes& g, double xSol, double ySol)
{
    const double t = g.t;
    // Both agG values must come from the same pass, filled by CalArgumentsPlanetes.
    const double sinG = g.angles[agG].sc.s;
    const double cosG = g.angles[agG].sc.c;
    const double e = 0.048497994 + 1.63218e-4 * t - 4.7e-7 * t * t + 3.61e-4 * sinG
                     + 1.29e-4 * cosG;
    // q is added to the perihelion and subtracted from M, so the mean longitude M + perihelion is
    // unchanged and only its split moves; e here is the corrected eccentricity.
    const double q = (1.22173e-4 * sinG - 3.49065e-4 * cosG) / e;
    const double M = 0.349424995 + 52.9653346 * t - 1.41e-5 * t * t + 0.005784021 * sinG - q;
    const double a = 5.2026032 + 2e-7 * t + 2.63e-4 * cosG;
    const double noeud = 1.75343474 + 0.0178194 * t + 7e-7 * t * t;
    const double perihelie = 0.2501271 + 0.02814575 * t + 1.8e-5 * t * t + q;
    const double i = 0.022745323 - 9.5932e-5 * t + 8e-8 * t * t;
    // M is turned from g5, whose rate 52.96911302 exceeds M's 52.9653346 by about 0.0038.
    const AnomalieExcentrique k = KeplerNewton(Angle(g, agMJup, M, [&] { return DeriveDe(g, agG5, kJupiterG5, M); }), e);
    return OrbiteKepler(g, plJup, k.E, a, e, Pres(kArgJupiter, perihelie - noeud),
                        Pres(kNoeudJupiter, noeud), i, xSol, ySol);
}

PositionGeocentrique Saturne(ArgumentsPlanetes& g, double xSol, double ySol)
{
    const double t = g.t;
    const double sinG = g.angles[agG].sc.s;
    const double cosG = g.angles[agG].sc.c;
    const double e = 0.055547995 - 3.466241e-4 * t - 6.44e-7 * t * t - 7.93e-4 * sinG
                     + 0.00134 * cosG;
    const double q = (0.001361 * sinG + 8.03e-4 * cosG) / e;
    const double M = 5.53303169 + 21.3200238 * t + 1.551e-5 * t * t - 0.014211 * sinG
                     - 1.92e-4 * cosG + 1.4e-4 * Double(g.angles[agG].sc).s - q;
    const double a = 9.55490916 - 2.146e-7 * t + 4.9e-5 * sinG + 0.002933 * cosG;
    const double noeud = 1.98383726 + 0.01530807 * t - 2.12e-6 * t * t;
    const double perihelie = 1.62415929 + 0.034273645 * t - 1.46e-5 * t * t + q;
    const double i = 0.04343912 - 6.52e-5 * t - 2.6e-7 * t * t;
    // M is turned from g6; the rates 21.3200238 and 21.32996275 differ by about 0.0099.
    const AnomalieExcentrique k = KeplerNewton(Angle(g, agMSat, M, [&] { return DeriveDe(g, agG6, kSaturneG6, M); }), e);
    return OrbiteKepler(g, plSat, k.E, a, e, Pres(kArgSaturne, perihelie - noeud),
                        Pres(kNoeudSaturne, noeud), i, xSol, ySol);
}

// The series below take every argument from the sines and cosines of the mean anomalies
// by angle addition (e4_3 is 3 g4, Difference(e3, e4_2) is g3 - 2 g4). Periodic
// coefficients of l and b are whole arcseconds stored as radians (38451" is 0.18641570852);
// those of r are astronomical units. Terms are written in the order of the theory.

PositionGeocentrique Mars(ArgumentsPlanetes& g, double xSol, double ySol)
{
    const double d = g.d;
    const double L = 5.126855826 + 334.085687317 * d;
    const double g4 = 5.57683787 + 334.053555946 * d;
    const double f4 = 4.275374017 + 334.072232121 * d;
    // g4 has its own slot because only Mars uses it; its multiples come from angle addition.
    const SinCos e4 = Angle(g, agG4, g4);
    const SinCos e4_2 = Double(e4), e4_3 = Somme(e4_2, e4), e4_4 = Double(e4_2);
    // The argument of latitude is g4 turned by the slowly growing f4 - g4.
    const SinCos eF = Somme(e4, Pres(kMarsF4G4, f4 - g4));
    const SinCos eF_2 = Double(eF);
    // g5, g3 and g2 must already be in this pass; CalArgumentsPlanetes fills all three when Mars
    // is requested.
    const SinCos e5 = g.angles[agG5].sc, e5_2 = Double(e5);
    const SinCos e3 = g.angles[agG3].sc, e3_2 = Double(e3);
    const SinCos e2 = g.angles[agG2].sc;
    const double r = 1.53031
        - 0.1417 * e4.c
        - 0.0066 * e4_2.c
        - 0.00047 * e4_3.c;
    const double b = 0.03201224736 * eF.s
        + 0.00301554110 * SinDifference(e4, eF)
        + 0.00298160414 * SinSomme(e4, eF)
        + 0.00031028076 * SinSomme(e4_2, eF);
    const double serie =
        (0.18641570852 * e4.s
        + 0.01085013018 * e4_2.s
        + 0.00087751276 * e4_3.s
        - 0.00025210311 * eF_2.s
        + 0.00017938106 * d * e4.s
        - 0.00010665901 * CosDifference(e4, e5_2)
        - 0.00009211460 * SinDifference(e4, e5)
        + 0.00008241833 * CosDifference(e4, e5)
        + 0.00008241833 * e4_4.s
        - 0.00007757019 * CosDifference(e4_2, e5_2)
        + 0.00006302578 * CosDifference(e3, e4_2)
        - 0.00004848137 * SinDifference(e4, eF_2)
        - 0.00004848137 * SinSomme(e4, eF_2)
        + 0.00003393696 * CosDifference(e3, e4)
        - 0.00003393696 * CosDifference(e3_2, e4_3)
        - 0.00002424068 * SinDifference(e2, e4_3)
        - 0.00002424068 * SinDifference(e3, e4)
        - 0.00002424068 * SinDifference(e3, e4_2)
        + 0.00001939255 * d * e4_2.s
        - 0.00001939255 * CosDifference(e3_2, e4_4)
        + 0.00001939255 * e5.c
        + 0.00001454441 * SinDifference(e4_2, e5_2)
        + 0.00001454441 * CosDifference(e2, e4_3));
    // The fallback takes L from g4, which moves at nearly the same rate.
    const SinCos el = Longitude(g, agLMar, L, serie, [&] { return Derive(g4, e4, kMarsLG4, L); });
    return SerieVersGeo(g, plMar, el, b, r, xSol, ySol);
}

PositionGeocentrique Uranus(ArgumentsPlanetes& g, double xSol, double ySol)
{
    const double d = g.d;
    const double L = 4.247475801 + 7.503142581 * d + 0.000155140378 * d * d;
    const double g7 = 1.297017645 + 7.503142581 * d;
    const double f7 = 2.964830821 + 7.494247406 * d;
    const SinCos e5 = g.angles[agG5].sc, e5_2 = Double(e5);
    // e6_6 is 6 g6, made by doubling 3 g6. The two combined arguments are 3 g7 + 2 g5 - 6 g6 and 2
    // g7 + 2 g5 - 6 g6.
    const SinCos e6 = g.angles[agG6].sc, e6_2 = Double(e6), e6_3 = Somme(e6_2, e6), e6_6 = Double(e6_3);
    const SinCos e7 = g.angles[agG7].sc, e7_2 = Double(e7), e7_3 = Somme(e7_2, e7), e7_4 = Double(e7_2);
    const SinCos e8 = g.angles[agG8].sc, e8_2 = Double(e8), e8_3 = Somme(e8_2, e8), e8_4 = Double(e8_2);
    // eF is g7 turned by f7 - g7, which drifts by -0.008895175 per unit of d.
    const SinCos eF = Somme(e7, Pres(kUranusF7G7, f7 - g7));
    const SinCos eF_2 = Double(eF);
    const SinCos e3g7p2g5m6g6 = Difference(Somme(e7_3, e5_2), e6_6);
    const SinCos e2g7p2g5m6g6 = Difference(Somme(e7_2, e5_2), e6_6);
    const double r = 19.21216
        - 0.90154 * e7.c
        - 0.02488 * d * e7.s
        - 0.02121 * e7_2.c
        - 0.00585 * CosDifference(e6, e7_2)
        - 0.00508 * d * e7.c
        - 0.00451 * CosDifference(e5, e7)
        + 0.00336 * SinDifference(e6, e7)
        + 0.00198 * SinDifference(e5, e7)
        + 0.00118 * CosDifference(e6, e7_3)
        + 0.00107 * SinDifference(e6, e7_2)
        - 0.00103 * d * e7_2.s
        - 0.00081 * CosDifference(e7_3, e8_3);
    const double b = 0.01345357965 * eF.s
        + 0.00063510592 * SinDifference(e7, eF)
        + 0.00063025779 * SinSomme(e7, eF);
    const double serie =
        (0.09403930972 * e7.s
        + 0.00276343798 * e7_2.s
        - 0.00259860133 * d * e7.c
        + 0.00069328356 * SinDifference(e6, e7_2)
        + 0.00053329505 * d * e7.s
        + 0.00049450995 * SinDifference(e6, e7_3)
        + 0.00036845840 * CosDifference(e6, e7_3)
        - 0.00023755870 * SinDifference(e5, e7)
        - 0.00014544410 * d * e7_2.c
        + 0.00014059597 * CosDifference(e7_2, e8_2)
        + 0.00014059597 * e3g7p2g5m6g6.s
        - 0.00013574783 * CosDifference(e7, e8)
        + 0.00011150715 * e7_3.s
        - 0.00010181087 * CosDifference(e5, e7)
        + 0.00009696274 * SinDifference(e7, e8)
        + 0.00009696274 * CosDifference(e6, e7_2)
        - 0.00009211460 * CosDifference(e6, e7)
        + 0.00008241833 * SinDifference(e7_2, e8_3)
        + 0.00006787392 * SinDifference(e7_3, e8_3)
        + 0.00006302578 * SinDifference(e6, e7)
        - 0.00005817764 * d * d * e7.c
        - 0.00005817764 * e7.c
        + 0.00004848137 * SinDifference(e7_2, e8_2)
        + 0.00004363323 * CosDifference(e7_2, e8_3)
        - 0.00004363323 * d * d * e7.s
        - 0.00004363323 * eF_2.s
        + 0.00003878509 * d * CosDifference(e6, e7_2)
        + 0.00003393696 * d * e7_2.s
        + 0.00003393696 * d * CosDifference(e6, e7_3)
        - 0.00003393696 * d * SinDifference(e6, e7_3)
        + 0.00002908882 * e2g7p2g5m6g6.s
        + 0.00002908882 * e2g7p2g5m6g6.c
        + 0.00002424068 * SinDifference(e6, e7_4)
        + 0.00001939255 * CosDifference(e7_3, e8_3)
        - 0.00001939255 * SinDifference(e7_3, e8_4)
        - 0.00001454441 * e8.c
        - 0.00000969627 * e8.s);
    // The fallback takes L from g7, which shares its linear rate.
    const SinCos el = Longitude(g, agLUra, L, serie, [&] { return Derive(g7, e7, kUranusLG7, L); });
    return SerieVersGeo(g, plUra, el, b, r, xSol, ySol);
}

PositionGeocentrique Neptune(ArgumentsPlanetes& g, double xSol, double ySol)
{
    const double d = g.d;
    const double L = 1.483965202 + 3.837339833 * d;
    const double g7 = 1.297017645 + 7.503142581 * d;
    const double g8 = 0.720281726 + 3.837339833 * d;
    const double f8 = 5.48637749 + 3.818115171 * d;
    const double L7 = 4.247475801 + 7.503142581 * d;
    const SinCos e5 = g.angles[agG5].sc, e6 = g.angles[agG6].sc;
    const SinCos e7 = g.angles[agG7].sc, e7_2 = Double(e7);
    const SinCos e8 = g.angles[agG8].sc, e8_2 = Double(e8), e8_3 = Somme(e8_2, e8);
    const SinCos eF = Somme(e8, Pres(kNeptuneF8G8, f8 - g8));
    const SinCos eF_2 = Double(eF);
    // agCNep holds 2 L7 - g7 - 2 L. The fallback builds it from e7 and e8 by angle addition, so no
    // library call is needed even without a close pass.
    const double r = 30.07175
        - 0.25701 * e8.c
        - 0.00787 * Angle(g, agCNep, 2 * L7 - g7 - 2 * L, [&] {
              // g7 + 2 (L7 - g7) - 2 L
              return Difference(Somme(e7, Double(Pres(kNeptuneL7G7, L7 - g7))),
                                Double(Derive(g8, e8, kNeptuneLG8, L)));
          }).c
        + 0.00409 * CosDifference(e5, e8)
        - 0.00314 * d * e8.s
        + 0.0025 * SinDifference(e5, e8)
        - 0.00194 * SinDifference(e6, e8)
        + 0.00185 * CosDifference(e6, e8);
    // The last term grows linearly with d.
    const double b = 0.03104746814 * eF.s
        + 0.00026664752 * SinSomme(e8, eF)
        + 0.00026664752 * SinDifference(e8, eF)
        - 0.00015998851 * d * eF.s;
    const double serie =
        (0.01707998599 * e8.s
        - 0.00024240684 * eF_2.s
        - 0.00020846988 * d * e8.c
        + 0.00014059597 * SinDifference(e5, e8)
        + 0.00009211460 * e8_2.s
        - 0.00008726646 * CosDifference(e5, e8)
        + 0.00006302578 * CosDifference(e6, e8)
        + 0.00006302578 * SinDifference(e6, e8)
        - 0.00004363323 * SinDifference(e7_2, e8_3)
        + 0.00004363323 * CosDifference(e7_2, e8_2)
        - 0.00002424068 * CosDifference(e7_2, e8_3)
        + 0.00001939255 * CosDifference(e7, e8_2)
        - 0.00001939255 * d * e8.s
        + 0.00001939255 * d * d * e8.s);
    // The fallback takes L from g8, which moves at the same rate 3.837339833.
    const SinCos el = Longitude(g, agLNep, L, serie, [&] { return Derive(g8, e8, kNeptuneLG8, L); });
    return SerieVersGeo(g, plNep, el, b, r, xSol, ySol);
}

PositionGeocentrique Pluton(ArgumentsPlanetes& g, double xSol, double ySol)
{
    const double d = g.d;
    const double L = 1.611160766 + 2.559956933 * d;
    const double g9 = 4.005332242 + 2.535589327 * d;
    const double f9 = 5.992923666 + 2.535589327 * d;
    // g9 is computed here, not by CalArgumentsPlanetes. f9 and g9 share the rate 2.535589327, so
    // eF is e9 turned by a fixed angle.
    const SinCos e9 = Angle(g, agG9, g9);
    const SinCos e9_2 = Double(e9), e9_3 = Somme(e9_2, e9), e9_4 = Double(e9_2);
    const SinCos eF = Somme(e9, Pres(kPlutonF9G9, f9 - g9));
    const SinCos eF_2 = Double(eF), eF_3 = Somme(eF_2, eF);
    const double r = 40.74638
        - 9.58235 * e9.c
        - 1.16703 * e9_2.c
        - 0.22649 * e9_3.c
        - 0.04996 * e9_4.c;
    const double b = 0.27986354556 * eF.s
        + 0.07396802333 * SinDifference(e9, eF)
        + 0.06836842531 * SinSomme(e9, eF)
        + 0.01876228946 * SinSomme(e9_2, eF)
        + 0.00551717969 * SinSomme(e9_3, eF)
        + 0.00228832057 * SinDifference(e9_2, eF)
        + 0.00171139229 * SinSomme(e9_4, eF)
        - 0.00069813170 * SinDifference(e9, eF_3)
        - 0.00057692828 * eF_3.s
        - 0.00053814319 * SinSomme(e9, eF_3);
    const double serie =
        (0.49245919286 * e9.s
        + 0.07522853890 * e9_2.s
        - 0.01741935556 * eF_2.s
        + 0.01655153907 * e9_3.s
        - 0.01067074912 * SinDifference(e9, eF_2)
        - 0.00907086397 * SinSomme(e9, eF_2)
        + 0.00406758678 * e9_4.s
        - 0.00367003957 * SinSomme(e9_2, eF_2)
        - 0.00138171899 * SinSomme(e9_3, eF_2)
        + 0.00110052706 * d * d * e9.s
        + 0.00105689382 * SinDifference(e9_2, eF_2)
        + 0.00096962736 * d * e9.s);
    // The fallback takes L from g9 through kPlutonLG9.
    const SinCos el = Longitude(g, agLPlu, L, serie, [&] { return Derive(g9, e9, kPlutonLG9, L); });
    return SerieVersGeo(g, plPlu, el, b, r, xSol, ySol);
}

ArgumentsPlanetes ArgumentsDe(TAstre planete, double t)
{
    // Only this planet's flag is set and neither a nearby pass nor the Sun's angles are given, so
    // each shared argument is evaluated by its fallback.
    ParAstre<bool> une{};
    une[planete] = true;
    return CalArgumentsPlanetes(t, une);
}

} // namespace

PositionGeocentrique HelioVersGeo(double l, double b, double r, double xSol, double ySol)
{
    // A throwaway pass: plMer only names the slot where this result is recorded.
    ArgumentsPlanetes g;
    return SerieVersGeo(g, plMer, SinCosDe(l), b, r, xSol, ySol);
}

PositionGeocentrique OrbiteVersGeo(double r, double v, double noeud, double perihelie,
                                   double inclinaison, double xSol, double ySol)
{
    // The orbit seen from its focus: E is replaced by v with e = 0 and a = r.
    ArgumentsPlanetes g;
    // With e = 0 the eccentric-anomaly formulas give r cos v and r sin v directly.
    return OrbiteKepler(g, plMer, SinCosDe(v), r, 0.0, SinCosDe(perihelie - noeud), SinCosDe(noeud),
                        inclinaison, xSol, ySol);
}

ArgumentsPlanetes CalArgumentsPlanetes(double t, const ParAstre<bool>& planetes,
                                       const ArgumentsPlanetes* proche, const AnglesSoleil* soleil)
{
    ArgumentsPlanetes a;
    a.t = t;
    // The series use d, which is 1 at t = 0.
    a.d = t + 1.0;
    // The pointer is kept, so the nearby pass must outlive every use of this one.
    a.proche = proche;
    const double d = a.d;
    const bool mars = planetes[plMar];
    const bool externes = planetes[plUra] || planetes[plNep];
    // Venus, Jupiter and Saturn take their mean anomalies from g2, g5 and g6.
    if (mars || planetes[plVen])
        Angle(a, agG2, 3.71060301137 + 1021.32839251 * d);
    // The pass builds only the shared arguments its planets read. Mercury and Pluto read none of
    // them; the agG2 line above serves Venus's M and Mars's series.
    if (mars) {
        const double g3 = 6.256584107 + 628.3019413 * d;
        // The g3 fallback turns the Sun's mean anomaly when its angles are given, else makes a
        // library call. It runs only when no close pass has g3.
        Angle(a, agG3, g3, [&] {
            return soleil ? Derive(soleil->M, soleil->sinCosM, kG3Soleil, g3) : SinCosDe(g3);
        });
    }
    // g5 is read by the series of Mars, Uranus and Neptune and by Jupiter's M.
    if (mars || externes || planetes[plJup])
        Angle(a, agG5, 3.934749486 + 52.96911302 * d);
    // g6 is read by the Uranus and Neptune series and by Saturn's M.
    if (externes || planetes[plSat])
        Angle(a, agG6, 3.067564112 + 21.32996275 * d);
    if (externes) {
        Angle(a, agG7, 1.297017645 + 7.503142581 * d);
        Angle(a, agG8, 0.720281726 + 3.837339833 * d);
    }
    // GrandeInegalite is read only by Jupiter and Saturn.
    if (planetes[plJup] || planetes[plSat])
        Angle(a, agG, GrandeInegalite(t));
    return a;
}

PositionGeocentrique CalPlanete(TAstre planete, ArgumentsPlanetes& arguments, double xSol,
                                double ySol)
{
    // arguments must come from CalArgumentsPlanetes with this planet's flag set; the call writes
    // this planet's slots and position into it.
    switch (planete) {
    case plMer: return Mercure(arguments, xSol, ySol);
    case plVen: return Venus(arguments, xSol, ySol);
    case plMar: return Mars(arguments, xSol, ySol);
    case plJup: return Jupiter(arguments, xSol, ySol);
    case plSat: return Saturne(arguments, xSol, ySol);
    case plUra: return Uranus(arguments, xSol, ySol);
    case plNep: return Neptune(arguments, xSol, ySol);
    case plPlu: return Pluton(arguments, xSol, ySol);
    default: break;
    }
    // The Sun, the Moon and every other body outside Mercury..Pluto end here.
    throw std::invalid_argument("CalPlanete : astre hors de Mercure .. Pluton");
}

PositionGeocentrique CalPlanete(TAstre planete, double t, double xSol, double ySol)
{
    // Checked before any pass is built; Mercury..Pluto are treated as a contiguous range.
    if (planete < plMer || planete > plPlu)
        throw std::invalid_argument("CalPlanete : astre hors de Mercure .. Pluton");
    ArgumentsPlanetes arguments = ArgumentsDe(planete, t);
    return CalPlanete(planete, arguments, xSol, ySol);
}

// Each wrapper builds a fresh single-planet pass, so nothing is reused between calls.
PositionGeocentrique CalMercure(double t, double xSol, double ySol) { return CalPlanete(plMer, t, xSol, ySol); }
PositionGeocentrique CalVenus(double t, double xSol, double ySol) { return CalPlanete(plVen, t, xSol, ySol); }
PositionGeocentrique CalMars(double t, double xSol, double ySol) { return CalPlanete(plMar, t, xSol, ySol); }
PositionGeocentrique CalJupiter(double t, double xSol, double ySol) { return CalPlanete(plJup, t, xSol, ySol); }
PositionGeocentrique CalSaturne(double t, double xSol, double ySol) { return CalPlanete(plSat, t, xSol, ySol); }
PositionGeocentrique CalUranus(double t, double xSol, double ySol) { return CalPlanete(plUra, t, xSol, ySol); }
PositionGeocentrique CalNeptune(double t, double xSol, double ySol) { return CalPlanete(plNep, t, xSol, ySol); }
PositionGeocentrique CalPluton(double t, double xSol, double ySol) { return CalPlanete(plPlu, t, xSol, ySol); }

double CalNoeudNord(double t)
{
    const ArgumentsLatitudeLune a = CalArgumentsLatitudeLune(t);
    // The node moves backward 33.7570446 rad per unit of t, one full turn per about 0.186 of t,
    // plus one periodic term.
    return Centrer(2.1824392 - 33.7570446 * t + 3.6e-5 * t * t
                   + 0.026470826 * std::sin(2 * (a.F2 - a.D2)));
}

double CalLilith(double t, TModeLilith mode, double lambdaSoleilApparent)
{
    // The perigee polynomial; Lilith is the point half a turn from it.
    const double perigee = 1.454788619831 + 71.01768014293 * t - 0.0001808597437379 * t * t
                           - 2.181661564993e-7 * t * t * t;
    // Only llMoyenne skips the correction; any other mode gets it.
    if (mode == llMoyenne)
        return Centrer(perigee + kPi);
    // Example: with the Sun 45° ahead of the perigee, the sine is 1 and about 0.2025 rad is added.
    return Centrer(perigee + kPi
                   + 0.202458193 * std::sin(2 * (lambdaSoleilApparent - perigee)));
}

} // namespace kelvarinth
