#include "calc/moon.h"

#include <cmath>

#include "calc/sincos.h"
#include "calc/timeangles.h"

namespace kelvarinth {

namespace {

// Constant part of the argument added to Omega in the correction of F.
const SinCos kSinCosDecalageF = SinCosDe(4.800528107);
// Arguments that move at nearly the rate of another one of the same instant, by the gap
// between them at J2000 (the rest stays below 0.013 rad from 1000 to 3000): the Moon's M and
// the Sun's, Omega and the Sun's nutation argument, and the latitude's arguments in T and
// the longitude's in d.
const Depart kMSoleil = DepartDe(6.256583575 + 628.3019466 - 6.24006001);
const Depart kOmegaSoleil = DepartDe(4.523601515 - 4.523544355);
const Depart kD2D = DepartDe(5.19846674 - (6.121523941 + 7771.377194));
const Depart kF2F = DepartDe(1.62790523 - (0.196365056 + 8433.46629));
const Depart kMp2Mp = DepartDe(2.3555559 - (5.16800034 + 8328.691103));

// The longitude with the corrected mean elongation, argument of latitude and anomaly that
// the latitude takes its own arguments from.
struct LongitudeLune {
    double lambda;
    double D, F, Mp;
    SinCos eD, eF, eP;
};

LongitudeLune Longitude(double t, const AnglesSoleil& soleil)
{
    // The longitude series runs on centuries from 1900 January 0.5.
    const double d = t + 1.0;
    const double d2 = d * d;
    const double d3 = d * d2;
    double Lp = 4.719966572 + 8399.709144 * d - 1.977458043e-5 * d2
                + 3.316125579e-8 * d3;
    double M = 6.256583575 + 628.3019466 * d - 2.617993878e-6 * d2
               - 5.759586531e-8 * d3;
    double Mp = 5.16800034 + 8328.691103 * d + 0.0001604306648 * d2
                + 2.613274123e-7 * d3;
    double D = 6.121523941 + 7771.377194 * d - 2.506292806e-5 * d2
               + 3.316125579e-8 * d3;
    double F = 0.196365056 + 8433.46629 * d - 5.604252228e-5 * d2
               - 5.235987756e-9 * d3;
    const double Om = 4.523601515 - 33.7571461 * d + 3.626794186e-5 * d2
                      + 3.839724354e-8 * d3;

    // Long-period corrections of the mean arguments.
    const double s1 = std::sin(0.893608577 + 0.352556508 * d);
    const double s2 = 6.918485155e-5
                      * std::sin(6.048613056 + 2.319018977 * d - 0.0001601007976 * d2);
    const SinCos eOm = Derive(soleil.A, soleil.sinCosA, kOmegaSoleil, Om);
    const double sinOm = eOm.s;
    Lp = Lp + 4.066617157e-6 * s1 + s2 + 3.427826651e-5 * sinOm;
    M = M - 3.10319541e-5 * s1;
    Mp = Mp + 1.425933999e-5 * s1 + s2 + 4.434881629e-5 * sinOm;
    D = D + 3.509857126e-5 * s1 + s2 + 3.427826651e-5 * sinOm;
    F = F + s2 - 0.0004309392456 * sinOm
        - 7.553785003e-5 * SinSomme(eOm, SinCosVoisin(kSinCosDecalageF, -0.040142572 * d));
    // Decrease of the Earth's orbital eccentricity, on the terms that involve M.
    const double E = 1.0 - 0.002495 * d - 7.52e-6 * d2;

    // The 50 periodic terms from the sines and cosines of D, M, M' and F alone: every other
    // argument is a sum of their multiples, built by angle addition. Coefficients are the
    // program's radian values of the degree amplitudes of the tabulation (0.109759393 for
    // 6.288750 degrees), in the order of the tabulation; terms with the factor E, resp. E^2,
    // are summed apart and multiplied once.
    const SinCos eD = SinCosDe(D), eP = SinCosDe(Mp), eF = SinCosDe(F);
    const SinCos eM = Derive(soleil.M, soleil.sinCosM, kMSoleil, M);
    const SinCos e2D = Double(eD), e3D = Somme(e2D, eD), e4D = Double(e2D);
    const SinCos e2M = Double(eM);
    const SinCos e2P = Double(eP), e3P = Somme(e2P, eP), e4P = Double(e2P);
    const SinCos e2F = Double(eF);
    const SinCos e2DmM = Difference(e2D, eM);    // 2D - M
    const SinCos e2DpM = Somme(e2D, eM);         // 2D + M
    const SinCos e2Dm2M = Difference(e2D, e2M);  // 2D - 2M
    const SinCos e2Dp2M = Somme(e2D, e2M);       // 2D + 2M
    const SinCos e4DmM = Difference(e4D, eM);    // 4D - M
    const SinCos e2Dm2F = Difference(e2D, e2F);  // 2D - 2F
    const SinCos e2Dp2F = Somme(e2D, e2F);       // 2D + 2F

    const double sansE1 =
        0.109759393 * eP.s                          // M'
        + 0.022235808 * SinDifference(e2D, eP)      // 2D - M'
        + 0.011489659 * e2D.s                       // 2D
        + 3.728302535e-3 * e2P.s                    // 2M'
        - 1.995539654e-3 * e2F.s                    // 2F
        + 1.026131427e-3 * SinDifference(e2D, e2P)  // 2D - 2M'
        + 9.306095572e-4 * SinSomme(e2D, eP)        // 2D + M'
        - 6.059434097e-4 * eD.s                     // D
        + 2.674891612e-4 * e2Dm2F.s                 // 2D - 2F
        - 2.186548487e-4 * SinSomme(eP, e2F)        // M' + 2F
        - 1.916371519e-4 * SinDifference(e2F, eP)   // 2F - M'
        + 1.862964444e-4 * SinDifference(e4D, eP)   // 4D - M'
        + 1.751263371e-4 * e3P.s;                   // 3M'
    const double sansE2 =
        1.491907445e-4 * SinDifference(e4D, e2P)    // 4D - 2M'
        + 9.009389599e-5 * SinDifference(eP, eD)    // M' - D
        + 6.974335691e-5 * SinSomme(e2P, e2D)       // 2M' + 2D
        + 6.740461571e-5 * e4D.s                    // 4D
        + 6.396631709e-5 * SinDifference(e2D, e3P)  // 2D - 3M'
        + 4.541346714e-5 * SinDifference(eP, e2Dp2F) // M' - 2F - 2D
        - 4.099778413e-5 * SinSomme(eP, eD)         // M' + D
        - 3.094468764e-5 * SinSomme(eP, e2Dm2F)     // M' + 2D - 2F
        - 2.783800157e-5 * e2Dp2F.s                 // 2F + 2D
        - 1.937315470e-5 * SinSomme(e2P, e2F)       // 2M' + 2F
        + 1.556833693e-5 * SinDifference(eP, e3D)   // M' - 3D
        + 9.599310886e-6 * SinSomme(e4D, eP)        // M' + 4D
        + 9.389871376e-6 * e4P.s                    // 4M'
        + 8.482300165e-6 * SinDifference(e2P, eD);  // 2M' - D
    const double avecE =
        -3.239261279e-3 * eM.s                      // M
        + 9.985377717e-4 * SinDifference(e2DmM, eP) // 2D - M - M'
        + 8.006523411e-4 * e2DmM.s                  // 2D - M
        + 7.160038723e-4 * SinDifference(eP, eM)    // M' - M
        - 5.317145566e-4 * SinSomme(eP, eM)         // M' + M
        - 1.380555438e-4 * SinDifference(e2DpM, eP) // M - M' + 2D
        - 1.183856832e-4 * e2DpM.s                  // M + 2D
        + 8.726646260e-5 * SinSomme(eM, eD)         // M + D
        + 7.066838141e-5 * SinSomme(e2DmM, eP)      // M' - M + 2D
        + 4.703662334e-5 * SinDifference(e2P, eM)   // 2M' - M
        + 4.181808888e-5 * SinDifference(e2DmM, e2P) // 2D - M - 2M'
        - 3.708824660e-5 * SinSomme(e2P, eM)        // 2M' + M
        + 2.129301687e-5 * SinDifference(e4DmM, eP) // 4D - M - M'
        - 1.415462023e-5 * SinSomme(e2DpM, eP)      // M' + M + 2D
        + 1.328195561e-5 * SinDifference(e4DmM, e2P) // 4D - M - 2M'
        + 1.209513172e-5 * SinDifference(e2DpM, e2P) // M - 2M' + 2D
        + 1.043706893e-5 * SinDifference(e2DmM, e2F) // 2D - M - 2F
        + 9.093165403e-6 * e4DmM.s;                 // 4D - M
    const double avecE2 =
        3.925245488e-5 * e2Dm2M.s                   // 2D - 2M
        - 3.628539515e-5 * e2M.s                    // 2M
        + 3.593632930e-5 * SinDifference(e2Dm2M, eP) // 2D - M' - 2M
        + 1.251401074e-5 * SinDifference(eP, e2M)   // M' - 2M
        + 1.228711793e-5 * SinDifference(eP, e2Dp2M); // M' - 2M - 2D
    const double lambda = Lp + ((sansE1 + sansE2) + (E * avecE + (E * E) * avecE2));
    return {Centrer(lambda), D, F, Mp, eD, eF, eP};
}

// The latitude: its arguments in T from those of the longitude (nearly equal rates).
double Latitude(double t, const LongitudeLune& l)
{
    const ArgumentsLatitudeLune a = CalArgumentsLatitudeLune(t);
    const double Mp2 = 2.3555559 + 8328.69143 * t + 1.569e-4 * t * t;
    const SinCos eD = Derive(l.D, l.eD, kD2D, a.D2);
    const SinCos eF = Derive(l.F, l.eF, kF2F, a.F2);
    const SinCos eP = Derive(l.Mp, l.eP, kMp2Mp, Mp2);
    const SinCos e2D = Double(eD);
    const SinCos e2DpF = Somme(e2D, eF);       // 2D + F
    const SinCos e2DmF = Difference(e2D, eF);  // 2D - F
    return 0.089504 * eF.s
           + 0.004897 * SinSomme(eP, eF)
           + 0.004847 * SinDifference(eP, eF)
           + 0.003024 * e2DmF.s
           + 0.000967 * SinDifference(e2DpF, eP)
           + 0.000808 * SinDifference(e2DmF, eP)
           + 0.000569 * e2DpF.s
           + 0.0003 * SinSomme(Double(eP), eF);
}

} // namespace

double CalLuneLongitude(double t, const AnglesSoleil& soleil)
{
    return Longitude(t, soleil).lambda;
}

double CalLuneLongitude(double t)
{
    return CalLuneLongitude(t, CalAnglesSoleil(t));
}

PositionLune CalLune(double t, const AnglesSoleil& soleil)
{
    const LongitudeLune l = Longitude(t, soleil);
    PositionLune p;
    p.lambda = l.lambda;
    p.beta = Latitude(t, l);
    return p;
}

PositionLune CalLune(double t)
{
    return CalLune(t, CalAnglesSoleil(t));
}

ArgumentsLatitudeLune CalArgumentsLatitudeLune(double t)
{
    ArgumentsLatitudeLune a;
    a.D2 = 5.19846674 + 7771.37715 * t - 2.85e-5 * t * t;
    a.F2 = 1.62790523 + 8433.46616 * t - 5.94e-5 * t * t;
    return a;
}

double CalLuneLatitude(double t)
{
    return CalLune(t).beta;
}

} // namespace kelvarinth
