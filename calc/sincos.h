// Sine and cosine of one angle held together, so that sums and multiples of angles come from
// products (angle addition) instead of new calls to the mathematical library. Used inside
// the position and house routines; a pass evaluates each fundamental argument once.
#pragma once

#include <cmath>

#include "calc/timeangles.h"

namespace kelvarinth {

// The point (cos a, sin a) of angle a.
struct SinCos {
    double s = 0.0;
    double c = 1.0;
};

// One library call: the compiler merges the two into sincos.
inline SinCos SinCosDe(double a)
{
    return {std::sin(a), std::cos(a)};
}

// a + b
inline SinCos Somme(SinCos a, SinCos b)
{
    return {a.s * b.c + a.c * b.s, a.c * b.c - a.s * b.s};
}

// a - b
inline SinCos Difference(SinCos a, SinCos b)
{
    return {a.s * b.c - a.c * b.s, a.c * b.c + a.s * b.s};
}

// -a
inline SinCos Oppose(SinCos a)
{
    return {-a.s, a.c};
}

// 2a
inline SinCos Double(SinCos a)
{
    return {2.0 * a.s * a.c, (a.c - a.s) * (a.c + a.s)};
}

// sin(a + b) and sin(a - b) alone, for the last factor of a series term.
inline double SinSomme(SinCos a, SinCos b)
{
    return a.s * b.c + a.c * b.s;
}
inline double SinDifference(SinCos a, SinCos b)
{
    return a.s * b.c - a.c * b.s;
}
inline double CosSomme(SinCos a, SinCos b)
{
    return a.c * b.c - a.s * b.s;
}
inline double CosDifference(SinCos a, SinCos b)
{
    return a.c * b.c + a.s * b.s;
}

// Sine and cosine of a small angle, |x| <= 0.5, by their Taylor series to x^15 and x^16: the
// first term left out is below 6e-21, far under the rounding of the result.
inline SinCos SinCosPetit(double x)
{
    const double z = x * x;
    const double s = x * (1.0 + z * (-1.0 / 6.0 + z * (1.0 / 120.0 + z * (-1.0 / 5040.0
                     + z * (1.0 / 362880.0 + z * (-1.0 / 39916800.0 + z * (1.0 / 6227020800.0
                     + z * (-1.0 / 1307674368000.0))))))));
    const double c = 1.0 + z * (-0.5 + z * (1.0 / 24.0 + z * (-1.0 / 720.0 + z * (1.0 / 40320.0
                     + z * (-1.0 / 3628800.0 + z * (1.0 / 479001600.0 + z * (-1.0 / 87178291200.0
                     + z * (1.0 / 20922789888000.0))))))));
    return {s, c};
}

// The same for |x| <= 0.25, to x^11 and x^12 (first term left out below 3e-18), grouped by
// powers of x^4 so that the steps do not wait on each other (Kepler's equation is a chain
// of these).
inline SinCos SinCosPetitCourt(double x)
{
    const double z = x * x;
    const double z2 = z * z;
    const double s = x * ((1.0 - z * (1.0 / 6.0))
                          + z2 * ((1.0 / 120.0 - z * (1.0 / 5040.0))
                                  + z2 * (1.0 / 362880.0 - z * (1.0 / 39916800.0))));
    const double c = (1.0 - z * 0.5)
                     + z2 * ((1.0 / 24.0 - z * (1.0 / 720.0))
                             + z2 * ((1.0 / 40320.0 - z * (1.0 / 3628800.0))
                                     + z2 * (1.0 / 479001600.0)));
    return {s, c};
}

// The same to x^7 and x^8, for |x| <= 0.21 where a coarser result is enough (sine within
// 2.2e-12 at |x| = 0.21).
inline SinCos SinCosPetitGrossier(double x)
{
    const double z = x * x;
    const double z2 = z * z;
    const double s = x * ((1.0 - z * (1.0 / 6.0)) + z2 * (1.0 / 120.0 - z * (1.0 / 5040.0)));
    const double c = (1.0 - z * 0.5)
                     + z2 * ((1.0 / 24.0 - z * (1.0 / 720.0)) + z2 * (1.0 / 40320.0));
    return {s, c};
}

// Arctangent of a small quotient, |z| <= 0.05, to z^11 (first term left out below 1e-18).
inline double AtanPetit(double z)
{
    const double u = z * z;
    const double u2 = u * u;
    return z * ((1.0 - u * (1.0 / 3.0)) + u2 * ((1.0 / 5.0 - u * (1.0 / 7.0))
                                               + u2 * (1.0 / 9.0 - u * (1.0 / 11.0))));
}

// Angle a0 + x with sin and cos of a0 known and x usually small (a slowly moving element
// near its value at J2000); far from J2000 the library is called for x.
inline SinCos SinCosVoisin(SinCos a0, double x)
{
    return Somme(a0, std::fabs(x) <= 0.5 ? SinCosPetit(x) : SinCosDe(x));
}

// The same for |x| <= 1 through the half angle; beyond, a library call.
inline SinCos SinCosMoyen(double x)
{
    return std::fabs(x) <= 1.0 ? Double(SinCosPetit(0.5 * x)) : SinCosDe(x);
}

// An angle that stays near a fixed value: the value with its sine and cosine.
struct Depart {
    double valeur = 0.0;
    SinCos sc;
};
inline Depart DepartDe(double valeur)
{
    return {valeur, SinCosDe(valeur)};
}

// Sine and cosine of `a`, which stays near `depart`.
inline SinCos Pres(const Depart& depart, double a)
{
    return SinCosVoisin(depart.sc, a - depart.valeur);
}

// Sine and cosine of `a` from those of another angle `autre` of the same pass that moves at
// nearly the same rate, `a - autre` staying near `ecart`.
inline SinCos Derive(double autre, SinCos sinCosAutre, const Depart& ecart, double a)
{
    return Somme(sinCosAutre, Pres(ecart, a - autre));
}

// Centrer, without its division for an angle already in [0, 2pi) (the same result).
inline double CentrerVite(double x)
{
    return x >= 0.0 && x < kDeuxPi ? x : Centrer(x);
}

} // namespace kelvarinth
