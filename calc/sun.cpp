#include "calc/sun.h"

#include <cmath>

#include "calc/timeangles.h"

namespace kelvarinth {

namespace {

// Longitude of the perigee at J2000; the perigee moves by under 0.3 rad in ten centuries.
constexpr double kPerigee0 = 4.93818827;
const SinCos kSinCosPerigee0 = SinCosDe(kPerigee0);

// E = M + x for x = e sin(M + x) when |x| reaches 0.24 or more: plain library calls.
AnomalieExcentrique KeplerLibrairie(SinCos m, double e, double x, int rounds)
{
    for (int i = 0; i < rounds; ++i)
        x = e * SinSomme(m, SinCosDe(x));
    return {x, Somme(m, SinCosDe(x))};
}

// sin and cos of M + x10 from those of M + x9: the last step is below 1e-7, its cube negligible.
AnomalieExcentrique Dernier(SinCos E, double x, double avant)
{
    const double h = x - avant;
    const double h2 = 0.5 * h * h;
    return {x, {E.s + h * E.c - h2 * E.s, E.c - h * E.s - h2 * E.c}};
}

// The nine rounds after the first on the full series alone (0.21 < |e| <= 0.24).
AnomalieExcentrique KeplerPolynomes(SinCos m, double e, double x)
{
    SinCos E;
    double avant = 0.0;
    for (int i = 0; i < 9; ++i) {
        E = Somme(m, SinCosPetitCourt(x));
        avant = x;
        x = e * E.s;
    }
    return Dernier(E, x, avant);
}

} // namespace

AnomalieExcentrique KeplerSubstitutions(SinCos m, double e)
{
    // E0 = M gives x1 = e sin M; nine more rounds, each on sin(M + x) by angle addition. An
    // error made in round n shrinks by e at each later round, so the first five rounds
    // (to x6) take the coarser series: at e = 0.21 what they leave is below 1e-15.
    double x = e * m.s;
    if (!(std::fabs(e) <= 0.21))
        return std::fabs(e) <= 0.24 ? KeplerPolynomes(m, e, x) : KeplerLibrairie(m, e, x, 9);
    for (int i = 0; i < 5; ++i)
        x = e * SinSomme(m, SinCosPetitGrossier(x));
    SinCos E;
    double avant = 0.0;
    for (int i = 0; i < 4; ++i) {
        E = Somme(m, SinCosPetitCourt(x));
        avant = x;
        x = e * E.s;
    }
    return Dernier(E, x, avant);
}

AnomalieExcentrique KeplerNewton(SinCos m, double e)
{
    // First Newton step from x = 0 in closed form; its error is about e^3/2.
    double x = e * m.s / (1.0 - e * m.c);
    if (!(std::fabs(e) <= 0.24))
        return KeplerLibrairie(m, e, x, 12);
    SinCos E = Somme(m, SinCosPetitCourt(x));
    for (int i = 0; i < 8; ++i) {
        const double dx = (x - e * E.s) / (1.0 - e * E.c);
        x -= dx;
        // Quadratic convergence: once the step is below 1e-10 the root is reached to 1e-20,
        // and sin, cos of the last step follow from the first order.
        if (std::fabs(dx) < 1e-10)
            return {x, {E.s - dx * E.c, E.c + dx * E.s}};
        // Later steps are small (1e-4 at e = 0.06): E is turned back by dx.
        const double a = std::fabs(dx);
        E = Difference(E, a <= 0.05 ? SinCosPetitGrossier(dx)
                                    : (a <= 0.25 ? SinCosPetitCourt(dx) : SinCosDe(dx)));
    }
    return {x, Somme(m, SinCosDe(x))};
}

double AnomalieVraie(SinCos E, double e)
{
    // tan(E/2) by whichever half-angle form does not cancel.
    const double demi = E.c >= 0.0 ? E.s / (1.0 + E.c) : (1.0 - E.c) / E.s;
    return 2.0 * std::atan(demi * std::sqrt((1.0 + e) / (1.0 - e)));
}

SolutionKepler ResoutKepler(double M, double a, double e)
{
    const AnomalieExcentrique k = KeplerSubstitutions(SinCosDe(M), e);
    SolutionKepler s;
    s.E = M + k.x;
    s.v = AnomalieVraie(k.E, e);
    s.r = a * (1.0 - e * k.E.c);
    return s;
}

AnglesSoleil CalAnglesSoleil(double t)
{
    AnglesSoleil a;
    a.M = 6.24006001 + 628.303111 * t;
    a.sinCosM = SinCosDe(a.M);
    const double d = t + 1.0;
    a.A = 4.523544355 - 33.7571461 * d;
    a.sinCosA = SinCosDe(a.A);
    return a;
}

namespace {

PositionSoleil Soleil(double t, double M, SinCos sinCosM, const double* sinA)
{
    PositionSoleil s;
    s.M = M;
    s.e = 0.016708617 - 4.2e-5 * t;
    const double a = 1.00000102;
    const double perigee = kPerigee0 + 0.028855642 * t;
    const AnomalieExcentrique k = KeplerNewton(sinCosM, s.e);
    s.E = s.M + k.x;
    const double geometrique = CentrerVite(AnomalieVraie(k.E, s.e) + perigee);
    s.beta = 0.0;
    // r cos v = a (cos E - e), r sin v = a sqrt(1 - e^2) sin E, turned by the perigee.
    const double rcv = a * (k.E.c - s.e);
    const double rsv = a * std::sqrt(1.0 - s.e * s.e) * k.E.s;
    const SinCos w = SinCosVoisin(kSinCosPerigee0, perigee - kPerigee0);
    s.x = rcv * w.c - rsv * w.s;
    s.y = rsv * w.c + rcv * w.s;
    // Apparent place: aberration and the main nutation term.
    s.lambda = sinA ? CentrerVite(geometrique - 9.930923444e-5 - 8.360127117e-5 * *sinA) : geometrique;
    return s;
}

} // namespace

PositionSoleil CalSoleil(double t, bool apparent)
{
    if (!apparent) {
        const double M = 6.24006001 + 628.303111 * t;
        return Soleil(t, M, SinCosDe(M), nullptr);
    }
    // The same calls as in a pass, so that both give the same bits.
    AnglesSoleil angles;
    return CalSoleil(t, angles);
}

PositionSoleil CalSoleil(double t, AnglesSoleil& angles)
{
    angles = CalAnglesSoleil(t);
    return Soleil(t, angles.M, angles.sinCosM, &angles.sinCosA.s);
}

} // namespace kelvarinth
