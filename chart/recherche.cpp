#include "chart/recherche.h"

#include <cmath>

namespace kelvarinth {

long PasMaximum(double jours, double pas)
{
    return static_cast<long>(std::ceil(jours / (std::fabs(pas) * 36525.0))) + 16;
}

} // namespace kelvarinth
