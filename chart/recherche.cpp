#include "chart/recherche.h"

#include "calc/timeangles.h"

#include <algorithm>
#include <cmath>

namespace kelvarinth {

long PasMaximum(double jours, double pas)
{
    return static_cast<long>(std::ceil(jours / (std::fabs(pas) * 36525.0))) + 16;
}

double EcartSigne(double a, double b)
{
    double x = Centrer(a - b);
    if (x > kPi)
        x -= kDeuxPi;
    return x;
}

long NombrePas(double debut, double fin, double pas)
{
    if (!(fin >= debut))
        return 0;
    // A hair of tolerance so that an end falling on a step by construction adds none.
    return static_cast<long>(std::ceil((fin - debut) / pas - 1e-9)) + 1;
}

double FinDuPas(double debut, double fin, double pas, long k)
{
    return std::min(debut + static_cast<double>(k) * pas, fin);
}

} // namespace kelvarinth
