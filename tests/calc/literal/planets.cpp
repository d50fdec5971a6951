// Plain transcription of the position and house formulas, kept as the reference of the
// optimised calculation core: every result of calc/ must stay within 1e-9 rad of these.
// Compiled only into a test executable.
#include "literal/literal.h"

#include <cmath>
#include <stdexcept>

#include "calc/timeangles.h"

namespace kelvarinth::literal {

// Moves the heliocentric point (l, b, r) to geocentric rectangular coordinates by adding the Sun's
// xSol and ySol, then recovers the angles with atan.
PositionGeocentrique HelioVersGeo(double l, double b, double r, double xSol, double ySol)
{
    const double X = r * std::cos(b) * std::cos(l) + xSol;
    const double Y = r * std::cos(b) * std::sin(l) + ySol;
    const double Z = r * std::sin(b);
    PositionGeocentrique p;
    // Dividing by the horizontal distance, which is never negative, keeps beta within (-pi/2,
    // pi/2) with no quadrant test.
    p.beta = std::atan(Z / std::sqrt(X * X + Y * Y));
    // atan(Y/X) covers only half a turn, so pi is added when X < 0. Example: X = -1 and Y = 1 give
    // atan(-1) = -pi/4, and adding pi yields 3pi/4.
    double lambda = std::atan(Y / X);
    if (X < 0.0)
        lambda = lambda + kPi;
    p.lambda = Centrer(lambda);
    return p;
}

// Projects the orbit point given by radius r and angle v onto the ecliptic using the node,
// perihelion and inclination, then hands it to HelioVersGeo.
PositionGeocentrique OrbiteVersGeo(double r, double v, double noeud, double perihelie,
                                   double inclinaison, double xSol, double ySol)
{
    // u is the angle along the orbit measured from the ascending node.
    const double u = v + perihelie - noeud;
    // Multiplying tan(u) by cos(i) projects u onto the ecliptic. The cos(u) test restores the
    // half-turn atan drops, then negatives are raised by one turn. Example: u = 2.5, i = 0 gives
    // atan(tan 2.5) = -0.6416, and adding pi returns 2.5.
    double l = noeud + std::atan(std::tan(u) * std::cos(inclinaison));
    if (std::cos(u) < 0.0)
        l = l + kPi;
    if (l < 0.0)
        l = l + kDeuxPi;
    // asin of sin(u) times sin(i) keeps the latitude within plus or minus the inclination.
    const double b = std::asin(std::sin(u) * std::sin(inclinaison));
    return literal::HelioVersGeo(l, b, r, xSol, ySol);
}

// a is fixed while e, the node, perihelion and inclination drift linearly in t. M goes to
// ResoutKepler with a and e, and its r and v go to OrbiteVersGeo.
PositionGeocentrique CalMercure(double t, double xSol, double ySol)
{
    const double M = 3.05074484 + 2608.78771 * t;
    const double a = 0.38709831;
    const double e = 0.20563175 + 2.04e-5 * t;
    const double noeud = 0.8435332 + 0.0164896 * t;
    const double perihelie = 1.351864 + 0.0269945 * t;
    const double i = 0.12226 + 3.2e-5 * t;
    const SolutionKepler k = literal::ResoutKepler(M, a, e);
    return literal::OrbiteVersGeo(k.r, k.v, noeud, perihelie, i, xSol, ySol);
}

// Same scheme as CalMercure, except that e decreases with t.
PositionGeocentrique CalVenus(double t, double xSol, double ySol)
{
    const double M = 0.879926837 + 1021.32814 * t;
    const double a = 0.72332982;
    const double e = 0.00677188 - 4.78e-5 * t;
    const double noeud = 1.33831709 + 0.0157053 * t;
    const double perihelie = 2.29622 + 0.0248 * t;
    const double i = 0.059248 + 1.1e-5 * t;
    const SolutionKepler k = literal::ResoutKepler(M, a, e);
    return literal::OrbiteVersGeo(k.r, k.v, noeud, perihelie, i, xSol, ySol);
}

// Argument of the Jupiter-Saturn great inequality.
static double GrandeInegalite(double t)
{
    // Jupiter and Saturn both evaluate this, so their perturbations follow the same angle G.
    return 3.09421307 + 0.737400361 * t;
}

PositionGeocentrique CalJupiter(double t, double xSol, double ySol)
{
    const double G = GrandeInegalite(t);
    const double sinG = std::sin(G);
    const double cosG = std::cos(G);
    // e, M, a and the perihelion all carry periodic terms in G.
    const double e = 0.048497994 + 1.63218e-4 * t - 4.7e-7 * t * t + 3.61e-4 * sinG
                     + 1.29e-4 * cosG;
    // q needs the perturbed e. It is subtracted from M and added to the perihelion, so their sum
    // keeps no trace of q.
    const double q = (1.22173e-4 * sinG - 3.49065e-4 * cosG) / e;
    const double M = 0.349424995 + 52.9653346 * t - 1.41e-5 * t * t + 0.005784021 * sinG - q;
    const double a = 5.2026032 + 2e-7 * t + 2.63e-4 * cosG;
    const double noeud = 1.75343474 + 0.0178194 * t + 7e-7 * t * t;
    const double perihelie = 0.2501271 + 0.02814575 * t + 1.8e-5 * t * t + q;
    const double i = 0.022745323 - 9.5932e-5 * t + 8e-8 * t * t;
    const SolutionKepler k = literal::ResoutKepler(M, a, e);
    return literal::OrbiteVersGeo(k.r, k.v, noeud, perihelie, i, xSol, ySol);
}

PositionGeocentrique CalSaturne(double t, double xSol, double ySol)
{
    const double G = GrandeInegalite(t);
    const double sinG = std::sin(G);
    const double cosG = std::cos(G);
    const double e = 0.055547995 - 3.466241e-4 * t - 6.44e-7 * t * t - 7.93e-4 * sinG
                     + 0.00134 * cosG;
    // As for Jupiter, q cancels in M + perihelie. Saturn's M also carries a cos G term and a sin
    // 2G term.
    const double q = (0.001361 * sinG + 8.03e-4 * cosG) / e;
    const double M = 5.53303169 + 21.3200238 * t + 1.551e-5 * t * t - 0.014211 * sinG
                     - 1.92e-4 * cosG + 1.4e-4 * std::sin(2 * G) - q;
    const double a = 9.55490916 - 2.146e-7 * t + 4.9e-5 * sinG + 0.002933 * cosG;
    const double noeud = 1.98383726 + 0.01530807 * t - 2.12e-6 * t * t;
    const double perihelie = 1.62415929 + 0.034273645 * t - 1.46e-5 * t * t + q;
    const double i = 0.04343912 - 6.52e-5 * t - 2.6e-7 * t * t;
    const SolutionKepler k = literal::ResoutKepler(M, a, e);
    return literal::OrbiteVersGeo(k.r, k.v, noeud, perihelie, i, xSol, ySol);
}

// Mean anomalies shared by the series of the outer planets (d from 1900 January 0.5).
// Periodic coefficients of l and b are whole arcseconds stored as radians
// (38451" is 0.18641570852); those of r are astronomical units.
namespace {
// The struct has no g4; CalMars computes it itself.
struct AnomaliesMoyennes {
    double g2, g3, g5, g6, g7, g8;
};
// d must already be centuries from 1900 January 0.5, as CalMars, CalUranus and CalNeptune pass it.
// CalPluton does not call this.
AnomaliesMoyennes CalAnomalies(double d)
{
    AnomaliesMoyennes g;
    g.g2 = 3.71060301137 + 1021.32839251 * d;
    g.g3 = 6.256584107 + 628.3019413 * d;
    g.g5 = 3.934749486 + 52.96911302 * d;
    g.g6 = 3.067564112 + 21.32996275 * d;
    g.g7 = 1.297017645 + 7.503142581 * d;
    g.g8 = 0.720281726 + 3.837339833 * d;
    return g;
}
} // namespace

// Series form: l comes from L plus periodic terms, and b and r from their own series, all in d. No
// Kepler solution is involved.
PositionGeocentrique CalMars(double t, double xSol, double ySol)
{
    const double d = t + 1.0;
    const AnomaliesMoyennes g = CalAnomalies(d);
    const double g2 = g.g2, g3 = g.g3, g5 = g.g5;
    const double L = 5.126855826 + 334.085687317 * d;
    const double g4 = 5.57683787 + 334.053555946 * d;
    const double f4 = 4.275374017 + 334.072232121 * d;
    // r in astronomical units, from harmonics of g4 only. At g4 = 0 it is 1.53031 - 0.1417 -
    // 0.0066 - 0.00047 = 1.38154.
    const double r = 1.53031
        - 0.1417 * std::cos(g4)
        - 0.0066 * std::cos(2 * g4)
        - 0.00047 * std::cos(3 * g4);
    const double b = 0.03201224736 * std::sin(f4)
        + 0.00301554110 * std::sin(g4 - f4)
        + 0.00298160414 * std::sin(g4 + f4)
        + 0.00031028076 * std::sin(2 * g4 + f4);
    // l is not wrapped here; HelioVersGeo uses it only through cos and sin.
    const double l = L
        + 0.18641570852 * std::sin(g4)
        + 0.01085013018 * std::sin(2 * g4)
        + 0.00087751276 * std::sin(3 * g4)
        - 0.00025210311 * std::sin(2 * f4)
        + 0.00017938106 * d * std::sin(g4)
        - 0.00010665901 * std::cos(g4 - 2 * g5)
        - 0.00009211460 * std::sin(g4 - g5)
        + 0.00008241833 * std::cos(g4 - g5)
        + 0.00008241833 * std::sin(4 * g4)
        - 0.00007757019 * std::cos(2 * g4 - 2 * g5)
        + 0.00006302578 * std::cos(g3 - 2 * g4)
        - 0.00004848137 * std::sin(g4 - 2 * f4)
        - 0.00004848137 * std::sin(g4 + 2 * f4)
        + 0.00003393696 * std::cos(g3 - g4)
        - 0.00003393696 * std::cos(2 * g3 - 3 * g4)
        - 0.00002424068 * std::sin(g2 - 3 * g4)
        - 0.00002424068 * std::sin(g3 - g4)
        - 0.00002424068 * std::sin(g3 - 2 * g4)
        + 0.00001939255 * d * std::sin(2 * g4)
        - 0.00001939255 * std::cos(2 * g3 - 4 * g4)
        + 0.00001939255 * std::cos(g5)
        + 0.00001454441 * std::sin(2 * g4 - 2 * g5)
        + 0.00001454441 * std::cos(g2 - 3 * g4);

    return literal::HelioVersGeo(l, b, r, xSol, ySol);
}

PositionGeocentrique CalUranus(double t, double xSol, double ySol)
{
    const double d = t + 1.0;
    const AnomaliesMoyennes g = CalAnomalies(d);
    const double g5 = g.g5, g6 = g.g6, g7 = g.g7, g8 = g.g8;
    // Unlike Neptune, L has a d² term. f7 appears only in b and in the sin(2 f7) term of l.
    const double L = 4.247475801 + 7.503142581 * d + 0.000155140378 * d * d;
    const double f7 = 2.964830821 + 7.494247406 * d;
    // Several terms are multiplied by d, so r departs further from its periodic form as d grows.
    const double r = 19.21216
        - 0.90154 * std::cos(g7)
        - 0.02488 * d * std::sin(g7)
        - 0.02121 * std::cos(2 * g7)
        - 0.00585 * std::cos(g6 - 2 * g7)
        - 0.00508 * d * std::cos(g7)
        - 0.00451 * std::cos(g5 - g7)
        + 0.00336 * std::sin(g6 - g7)
        + 0.00198 * std::sin(g5 - g7)
        + 0.00118 * std::cos(g6 - 3 * g7)
        + 0.00107 * std::sin(g6 - 2 * g7)
        - 0.00103 * d * std::sin(2 * g7)
        - 0.00081 * std::cos(3 * g7 - 3 * g8);
    const double b = 0.01345357965 * std::sin(f7)
        + 0.00063510592 * std::sin(g7 - f7)
        + 0.00063025779 * std::sin(g7 + f7);
    // Mixes g5 to g8 with terms in d and d², which grow as d moves away from 0.
    const double l = L
        + 0.09403930972 * std::sin(g7)
        + 0.00276343798 * std::sin(2 * g7)
        - 0.00259860133 * d * std::cos(g7)
        + 0.00069328356 * std::sin(g6 - 2 * g7)
        + 0.00053329505 * d * std::sin(g7)
        + 0.00049450995 * std::sin(g6 - 3 * g7)
        + 0.00036845840 * std::cos(g6 - 3 * g7)
        - 0.00023755870 * std::sin(g5 - g7)
        - 0.00014544410 * d * std::cos(2 * g7)
        + 0.00014059597 * std::cos(2 * g7 - 2 * g8)
        + 0.00014059597 * std::sin(3 * g7 + 2 * g5 - 6 * g6)
        - 0.00013574783 * std::cos(g7 - g8)
        + 0.00011150715 * std::sin(3 * g7)
        - 0.00010181087 * std::cos(g5 - g7)
        + 0.00009696274 * std::sin(g7 - g8)
        + 0.00009696274 * std::cos(g6 - 2 * g7)
        - 0.00009211460 * std::cos(g6 - g7)
        + 0.00008241833 * std::sin(2 * g7 - 3 * g8)
        + 0.00006787392 * std::sin(3 * g7 - 3 * g8)
        + 0.00006302578 * std::sin(g6 - g7)
        - 0.00005817764 * d * d * std::cos(g7)
        - 0.00005817764 * std::cos(g7)
        + 0.00004848137 * std::sin(2 * g7 - 2 * g8)
        + 0.00004363323 * std::cos(2 * g7 - 3 * g8)
        - 0.00004363323 * d * d * std::sin(g7)
        - 0.00004363323 * std::sin(2 * f7)
        + 0.00003878509 * d * std::cos(g6 - 2 * g7)
        + 0.00003393696 * d * std::sin(2 * g7)
        + 0.00003393696 * d * std::cos(g6 - 3 * g7)
        - 0.00003393696 * d * std::sin(g6 - 3 * g7)
        + 0.00002908882 * std::sin(2 * g7 + 2 * g5 - 6 * g6)
        + 0.00002908882 * std::cos(2 * g7 + 2 * g5 - 6 * g6)
        + 0.00002424068 * std::sin(g6 - 4 * g7)
        + 0.00001939255 * std::cos(3 * g7 - 3 * g8)
        - 0.00001939255 * std::sin(3 * g7 - 4 * g8)
        - 0.00001454441 * std::cos(g8)
        - 0.00000969627 * std::sin(g8);

    return literal::HelioVersGeo(l, b, r, xSol, ySol);
}

PositionGeocentrique CalNeptune(double t, double xSol, double ySol)
{
    const double d = t + 1.0;
    const AnomaliesMoyennes g = CalAnomalies(d);
    const double g5 = g.g5, g6 = g.g6, g7 = g.g7, g8 = g.g8;
    const double L = 1.483965202 + 3.837339833 * d;
    const double f8 = 5.48637749 + 3.818115171 * d;
    // L7 repeats the linear part of L in CalUranus; r uses it in the argument 2 L7 - g7 - 2 L.
    const double L7 = 4.247475801 + 7.503142581 * d;
    const double r = 30.07175
        - 0.25701 * std::cos(g8)
        - 0.00787 * std::cos(2 * L7 - g7 - 2 * L)
        + 0.00409 * std::cos(g5 - g8)
        - 0.00314 * d * std::sin(g8)
        + 0.0025 * std::sin(g5 - g8)
        - 0.00194 * std::sin(g6 - g8)
        + 0.00185 * std::cos(g6 - g8);
    // The last term is scaled by d, so the latitude amplitude of f8 shrinks as d grows.
    const double b = 0.03104746814 * std::sin(f8)
        + 0.00026664752 * std::sin(g8 + f8)
        + 0.00026664752 * std::sin(g8 - f8)
        - 0.00015998851 * d * std::sin(f8);
    const double l = L
        + 0.01707998599 * std::sin(g8)
        - 0.00024240684 * std::sin(2 * f8)
        - 0.00020846988 * d * std::cos(g8)
        + 0.00014059597 * std::sin(g5 - g8)
        + 0.00009211460 * std::sin(2 * g8)
        - 0.00008726646 * std::cos(g5 - g8)
        + 0.00006302578 * std::cos(g6 - g8)
        + 0.00006302578 * std::sin(g6 - g8)
        - 0.00004363323 * std::sin(2 * g7 - 3 * g8)
        + 0.00004363323 * std::cos(2 * g7 - 2 * g8)
        - 0.00002424068 * std::cos(2 * g7 - 3 * g8)
        + 0.00001939255 * std::cos(g7 - 2 * g8)
        - 0.00001939255 * d * std::sin(g8)
        + 0.00001939255 * d * d * std::sin(g8);

    return literal::HelioVersGeo(l, b, r, xSol, ySol);
}

// Uses its own g9 and f9 and none of the shared anomalies. Since g9 and f9 have the same rate, g9
// - f9 stays constant at 4.005332242 - 5.992923666 = -1.987591424.
PositionGeocentrique CalPluton(double t, double xSol, double ySol)
{
    const double d = t + 1.0;
    const double L = 1.611160766 + 2.559956933 * d;
    const double g9 = 4.005332242 + 2.535589327 * d;
    const double f9 = 5.992923666 + 2.535589327 * d;
    // r is 40.74638 minus four harmonics of g9; at g9 = 0 it is 40.74638 - 11.02583 = 29.72055.
    const double r = 40.74638
        - 9.58235 * std::cos(g9)
        - 1.16703 * std::cos(2 * g9)
        - 0.22649 * std::cos(3 * g9)
        - 0.04996 * std::cos(4 * g9);
    const double b = 0.27986354556 * std::sin(f9)
        + 0.07396802333 * std::sin(g9 - f9)
        + 0.06836842531 * std::sin(g9 + f9)
        + 0.01876228946 * std::sin(2 * g9 + f9)
        + 0.00551717969 * std::sin(3 * g9 + f9)
        + 0.00228832057 * std::sin(2 * g9 - f9)
        + 0.00171139229 * std::sin(4 * g9 + f9)
        - 0.00069813170 * std::sin(g9 - 3 * f9)
        - 0.00057692828 * std::sin(3 * f9)
        - 0.00053814319 * std::sin(g9 + 3 * f9);
    const double l = L
        + 0.49245919286 * std::sin(g9)
        + 0.07522853890 * std::sin(2 * g9)
        - 0.01741935556 * std::sin(2 * f9)
        + 0.01655153907 * std::sin(3 * g9)
        - 0.01067074912 * std::sin(g9 - 2 * f9)
        - 0.00907086397 * std::sin(g9 + 2 * f9)
        + 0.00406758678 * std::sin(4 * g9)
        - 0.00367003957 * std::sin(2 * g9 + 2 * f9)
        - 0.00138171899 * std::sin(3 * g9 + 2 * f9)
        + 0.00110052706 * d * d * std::sin(g9)
        + 0.00105689382 * std::sin(2 * g9 - 2 * f9)
        + 0.00096962736 * d * std::sin(g9);
    return literal::HelioVersGeo(l, b, r, xSol, ySol);
}

// Mercury, Venus, Jupiter and Saturn go through elements and Kepler; Mars, Uranus, Neptune and
// Pluto go through series.
PositionGeocentrique CalPlanete(TAstre planete, double t, double xSol, double ySol)
{
    switch (planete) {
    case plMer: return literal::CalMercure(t, xSol, ySol);
    case plVen: return literal::CalVenus(t, xSol, ySol);
    case plMar: return literal::CalMars(t, xSol, ySol);
    case plJup: return literal::CalJupiter(t, xSol, ySol);
    case plSat: return literal::CalSaturne(t, xSol, ySol);
    case plUra: return literal::CalUranus(t, xSol, ySol);
    case plNep: return literal::CalNeptune(t, xSol, ySol);
    case plPlu: return literal::CalPluton(t, xSol, ySol);
    default: break;
    }
    throw std::invalid_argument("CalPlanete : astre hors de Mercure .. Pluton");
}

// Negative rate, so the node moves backwards, with one correction of amplitude 0.026470826.
// Example: at t = 0, 2(F2 - D2) = -7.14112302, the sine is about -0.7565, and the result is about
// 2.1824 - 0.0200 = 2.1624.
double CalNoeudNord(double t)
{
    const ArgumentsLatitudeLune a = literal::CalArgumentsLatitudeLune(t);
    return Centrer(2.1824392 - 33.7570446 * t + 3.6e-5 * t * t
                   + 0.026470826 * std::sin(2 * (a.F2 - a.D2)));
}

double CalLilith(double t, TModeLilith mode, double lambdaSoleilApparent)
{
    // Cubic in t. Both modes return the direction opposite this perigee, given by adding pi.
    const double perigee = 1.454788619831 + 71.01768014293 * t - 0.0001808597437379 * t * t
                           - 2.181661564993e-7 * t * t * t;
    if (mode == llMoyenne)
        return Centrer(perigee + kPi);
    // The correction 0.202458193 sin 2(lambdaSoleilApparent - perigee) vanishes when that angle is
    // a multiple of pi/2, with the Sun aligned with or at right angles to the perigee.
    return Centrer(perigee + kPi
                   + 0.202458193 * std::sin(2 * (lambdaSoleilApparent - perigee)));
}

} // namespace kelvarinth::literal
