/*
 * Builds the place a chart is cast for, either from the database's packed coordinates or from
 * decimal degrees. Each result keeps the packed text and hemisphere flags that titles show, and
 * the radians that computation uses.
 */
#include "chart/theme.h"

#include "calc/timeangles.h"

#include <cmath>
#include <cstdio>

namespace kelvarinth {

LieuTheme LieuDepuisCoordonnees(const CoordonneesLieu& c)
{
    LieuTheme l;
    l.Latitude = c.Latitude;
    l.LatNord = c.LatNord;
    l.Longitude = c.Longitude;
    l.LongEst = c.LongEst;
    l.Phi = Radians(LatitudeCompacteeVersDegres(c.Latitude, c.LatNord));
    l.Lon = Radians(LongitudeCompacteeVersDegres(c.Longitude, c.LongEst));
    return l;
}

namespace {
// Whole degrees and minutes of |x|, the minutes rounded.
std::string Compacte(double x, int chiffresDegres)
{
    // Rounding the whole value to minutes before splitting lets 59.99' carry into the degree. For
    // example, 48.99999 gives 2940 minutes and "4900", not "4860". The sign is dropped here and is
    // kept in the caller's hemisphere flag.
    long minutes = std::lround(std::fabs(x) * 60.0);
    char tampon[48];
    std::snprintf(tampon, sizeof tampon, "%0*ld%02ld", chiffresDegres, minutes / 60, minutes % 60);
    return tampon;
}
} // namespace

LieuTheme LieuDepuisDegres(double latitude, double longitude)
{
    LieuTheme l;
    l.Latitude = Compacte(latitude, 2);
    l.LatNord = latitude >= 0.0;
    l.Longitude = Compacte(longitude, 3);
    l.LongEst = longitude >= 0.0;
    l.Phi = Radians(latitude);
    l.Lon = Radians(longitude);
    return l;
}

} // namespace kelvarinth
