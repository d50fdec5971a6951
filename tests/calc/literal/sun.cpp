// Plain transcription of the position and house formulas, kept as the reference of the
// optimised calculation core: every result of calc/ must stay within 1e-9 rad of these.
// Compiled only into a test executable.
#include "literal/literal.h"

#include <cmath>

#include "calc/timeangles.h"

namespace kelvarinth::literal {

SolutionKepler ResoutKepler(double M, double a, double e)
{
    SolutionKepler k;
    double E = M;
    // A fixed count keeps the result identical on every platform; ten rounds are ample
    // for the eccentricities met here (at most Mercury's 0.206).
    for (int i = 0; i < 10; ++i)
        E = M + e * std::sin(E);
    k.E = E;
    // atan, not atan2: the tangent of the half angle keeps the quadrant.
    k.v = 2.0 * std::atan(std::tan(E / 2.0) * std::sqrt((1.0 + e) / (1.0 - e)));
    k.r = a * (1.0 - e * std::cos(E));
    return k;
}

PositionSoleil CalSoleil(double t, bool apparent)
{
    PositionSoleil s;
    s.M = 6.24006001 + 628.303111 * t;
    s.e = 0.016708617 - 4.2e-5 * t;
    const double a = 1.00000102;
    const double perigee = 4.93818827 + 0.028855642 * t;
    const SolutionKepler k = literal::ResoutKepler(s.M, a, s.e);
    s.E = k.E;
    const double geometrique = Centrer(k.v + perigee);
    s.beta = 0.0;
    s.x = k.r * std::cos(geometrique);
    s.y = k.r * std::sin(geometrique);
    if (apparent) {
        const double d = t + 1.0;
        s.lambda = Centrer(geometrique - 9.930923444e-5
                           - 8.360127117e-5 * std::sin(4.523544355 - 33.7571461 * d));
    } else {
        s.lambda = geometrique;
    }
    return s;
}

} // namespace kelvarinth::literal
