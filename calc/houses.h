// Ascendant, Midheaven, house cusps of each system, and the house of a longitude.
#pragma once

#include "calc/enums.h"

namespace kelvarinth {

// Ecliptic longitude rising at pole height psi when right ascension r is on the meridian.
// Where the quotient has no value (c == 0) the limit pi/2 or 3pi/2 is returned.
double CalAscendant(double psi, double r);

// Midheaven (tenth cusp of the quadrant systems) from the RAMC.
double CalMilieuCiel(double ramc);

// The twelve cusps (msBel[0] the Ascendant, msBel[9] the tenth cusp) and the cusps measured
// from the Ascendant, for house-system code 0..4 at latitude phi (radians, north positive).
// Codes outside 0..3 are computed as code 4 (intermediate cusps without poles).
void CalMsBel(int code, ParMaison<double>& msBel, ParMaison<double>& msAsc, double phi, double ramc);

// House 0..11 holding longitude lambda: the one whose arc from its cusp to the next cusp, in
// the zodiac's order, contains lambda (a longitude on a cusp belongs to the house beginning
// there). Throws std::domain_error "N° Maison > msMaison12 dans TFmCal.NumMai" when lambda is
// not a longitude in [0, 2pi) or no house holds it.
int NumMai(const ParMaison<double>& msBel, double lambda);

// Whether house `maison` (0..11) holds lambda by the rule above; a house whose two cusps
// coincide holds nothing.
bool DansMaison(const ParMaison<double>& msBel, int maison, double lambda);
// The one house holding lambda, or -1 when none or more than one does (cusps out of
// order, as the quadrant systems give near the polar circles) or lambda is not a longitude.
int MaisonDe(const ParMaison<double>& msBel, double lambda);

} // namespace kelvarinth
