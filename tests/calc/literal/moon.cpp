// Plain transcription of the position and house formulas, kept as the reference of the
// optimised calculation core: every result of calc/ must stay within 1e-9 rad of these.
// Compiled only into a test executable.
#include "literal/literal.h"

#include <cmath>

#include "calc/timeangles.h"

namespace kelvarinth::literal {

// Builds six mean arguments in d, corrects them with long-period terms, then adds a series of sine
// terms to Lp; Centrer is applied only to the final sum.
double CalLuneLongitude(double t)
{
    // The longitude series runs on centuries from 1900 January 0.5.
    const double d = t + 1.0;
    // The arguments are left unreduced and sin absorbs the whole turns. At d = 1 (t = 0), Lp is
    // already about 4.72 + 8399.71 = 8404.43 rad.
    double Lp = 4.719966572 + 8399.709144 * d - 1.977458043e-5 * d * d
                + 3.316125579e-8 * d * d * d;
    double M = 6.256583575 + 628.3019466 * d - 2.617993878e-6 * d * d
               - 5.759586531e-8 * d * d * d;
    double Mp = 5.16800034 + 8328.691103 * d + 0.0001604306648 * d * d
                + 2.613274123e-7 * d * d * d;
    double D = 6.121523941 + 7771.377194 * d - 2.506292806e-5 * d * d
               + 3.316125579e-8 * d * d * d;
    double F = 0.196365056 + 8433.46629 * d - 5.604252228e-5 * d * d
               - 5.235987756e-9 * d * d * d;
    // Om enters only through sinOm and the last correction of F, never the series itself.
    const double Om = 4.523601515 - 33.7571461 * d + 3.626794186e-5 * d * d
                      + 3.839724354e-8 * d * d * d;

    // Long-period corrections of the mean arguments.
    const double s1 = std::sin(0.893608577 + 0.352556508 * d);
    // s1 and s2 are shared by several arguments, each with its own weight. s2 enters Lp, Mp, D and
    // F with weight 1, while M gets only s1.
    const double s2 = 6.918485155e-5
                      * std::sin(6.048613056 + 2.319018977 * d - 0.0001601007976 * d * d);
    const double sinOm = std::sin(Om);
    Lp = Lp + 4.066617157e-6 * s1 + s2 + 3.427826651e-5 * sinOm;
    M = M - 3.10319541e-5 * s1;
    Mp = Mp + 1.425933999e-5 * s1 + s2 + 4.434881629e-5 * sinOm;
    D = D + 3.509857126e-5 * s1 + s2 + 3.427826651e-5 * sinOm;
    // F is the only argument with a second Om term, phase-shifted and drifting with d.
    F = F + s2 - 0.0004309392456 * sinOm
        - 7.553785003e-5 * std::sin(Om + 4.800528107 - 0.040142572 * d);
    // Decrease of the Earth's orbital eccentricity, on the terms that involve M.
    const double E = 1.0 - 0.002495 * d - 7.52e-6 * d * d;

    // Coefficients are the program's radian values of the degree amplitudes of the
    // tabulation (0.109759393 for 6.288750 degrees), largest first.
    const double lambda = Lp
        + 0.109759393 * std::sin(Mp)
        + 0.022235808 * std::sin(2 * D - Mp)
        + 0.011489659 * std::sin(2 * D)
        + 3.728302535e-3 * std::sin(2 * Mp)
        - 3.239261279e-3 * E * std::sin(M)
        - 1.995539654e-3 * std::sin(2 * F)
        + 1.026131427e-3 * std::sin(2 * D - 2 * Mp)
        + 9.985377717e-4 * E * std::sin(2 * D - M - Mp)
        + 9.306095572e-4 * std::sin(2 * D + Mp)
        + 8.006523411e-4 * E * std::sin(2 * D - M)
        + 7.160038723e-4 * E * std::sin(Mp - M)
        - 6.059434097e-4 * std::sin(D)
        - 5.317145566e-4 * E * std::sin(Mp + M)
        + 2.674891612e-4 * std::sin(2 * D - 2 * F)
        - 2.186548487e-4 * std::sin(Mp + 2 * F)
        - 1.916371519e-4 * std::sin(2 * F - Mp)
        + 1.862964444e-4 * std::sin(4 * D - Mp)
        + 1.751263371e-4 * std::sin(3 * Mp)
        + 1.491907445e-4 * std::sin(4 * D - 2 * Mp)
        - 1.380555438e-4 * E * std::sin(M - Mp + 2 * D)
        - 1.183856832e-4 * E * std::sin(M + 2 * D)
        + 9.009389599e-5 * std::sin(Mp - D)
        + 8.726646260e-5 * E * std::sin(M + D)
        + 7.066838141e-5 * E * std::sin(Mp - M + 2 * D)
        + 6.974335691e-5 * std::sin(2 * Mp + 2 * D)
        + 6.740461571e-5 * std::sin(4 * D)
        + 6.396631709e-5 * std::sin(2 * D - 3 * Mp)
        + 4.703662334e-5 * E * std::sin(2 * Mp - M)
        + 4.541346714e-5 * std::sin(Mp - 2 * F - 2 * D)
        + 4.181808888e-5 * E * std::sin(2 * D - M - 2 * Mp)
        - 4.099778413e-5 * std::sin(Mp + D)
        + 3.925245488e-5 * E * E * std::sin(2 * D - 2 * M)
        - 3.708824660e-5 * E * std::sin(2 * Mp + M)
        - 3.628539515e-5 * E * E * std::sin(2 * M)
        + 3.593632930e-5 * E * E * std::sin(2 * D - Mp - 2 * M)
        - 3.094468764e-5 * std::sin(Mp + 2 * D - 2 * F)
        - 2.783800157e-5 * std::sin(2 * F + 2 * D)
        + 2.129301687e-5 * E * std::sin(4 * D - M - Mp)
        - 1.937315470e-5 * std::sin(2 * Mp + 2 * F)
        + 1.556833693e-5 * std::sin(Mp - 3 * D)
        - 1.415462023e-5 * E * std::sin(Mp + M + 2 * D)
        + 1.328195561e-5 * E * std::sin(4 * D - M - 2 * Mp)
        + 1.251401074e-5 * E * E * std::sin(Mp - 2 * M)
        + 1.228711793e-5 * E * E * std::sin(Mp - 2 * M - 2 * D)
        + 1.209513172e-5 * E * std::sin(M - 2 * Mp + 2 * D)
        + 1.043706893e-5 * E * std::sin(2 * D - M - 2 * F)
        + 9.599310886e-6 * std::sin(Mp + 4 * D)
        + 9.389871376e-6 * std::sin(4 * Mp)
        + 9.093165403e-6 * E * std::sin(4 * D - M)
        + 8.482300165e-6 * std::sin(2 * Mp - D)
        ;
    // Because wrapping happens only here, intermediate values such as Lp keep their full size
    // through the sum.
    return Centrer(lambda);
}

// Quadratic in t with coefficients that differ from D and F of the longitude series, so these
// values are not interchangeable with those.
ArgumentsLatitudeLune CalArgumentsLatitudeLune(double t)
{
    ArgumentsLatitudeLune a;
    a.D2 = 5.19846674 + 7771.37715 * t - 2.85e-5 * t * t;
    a.F2 = 1.62790523 + 8433.46616 * t - 5.94e-5 * t * t;
    return a;
}

double CalLuneLatitude(double t)
{
    // Arguments of their own, in centuries from J2000; no E factor, no corrections.
    const ArgumentsLatitudeLune a = literal::CalArgumentsLatitudeLune(t);
    const double D2 = a.D2;
    const double F2 = a.F2;
    // Mp2 is not part of ArgumentsLatitudeLune; only the latitude uses it.
    const double Mp2 = 2.3555559 + 8328.69143 * t + 1.569e-4 * t * t;
    // No Centrer here. The magnitude of the result is bounded by the sum of the eight amplitudes,
    // 0.104916.
    return 0.089504 * std::sin(F2)
           + 0.004897 * std::sin(Mp2 + F2)
           + 0.004847 * std::sin(Mp2 - F2)
           + 0.003024 * std::sin(2 * D2 - F2)
           + 0.000967 * std::sin(2 * D2 + F2 - Mp2)
           + 0.000808 * std::sin(2 * D2 - F2 - Mp2)
           + 0.000569 * std::sin(2 * D2 + F2)
           + 0.0003 * std::sin(2 * Mp2 + F2);
}

// The two fields come from independent series on different arguments, so editing one series never
// moves the other field.
PositionLune CalLune(double t)
{
    PositionLune p;
    p.lambda = literal::CalLuneLongitude(t);
    p.beta = literal::CalLuneLatitude(t);
    return p;
}

} // namespace kelvarinth::literal
