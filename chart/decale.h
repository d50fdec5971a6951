// Glyph levels of bodies drawn close together on a ring, and longitudes measured from
// the Ascendant.
#pragma once

#include "calc/enums.h"
#include "chart/rapport.h"

namespace kelvarinth {

// Level of each requested body's glyph (0 on the ring, 1, 2, 3 ... stepping inwards).
// Bodies within 7 degrees of the previous body of a chain take the next level; once a
// chain has passed level 2 and spans more than 9 degrees its level drops back to 0.
// Bodies not requested get 0 and never join a chain.
void DecalePlanetes(const ParAstre<bool>& astres, const ParAstre<double>& longitudes,
                    ParAstre<int>& niveaux);

// plAsc[i] = Centrer(plBel[i] + 2 pi - asc) for every requested body. A value that is not
// a finite number is reported per body ("TFmCalculs.CalPlaAsc bug ...") and rethrown.
void CalPlaAsc(const ParAstre<bool>& astres, const ParAstre<double>& plBel, double asc,
               ParAstre<double>& plAsc, RapportTheme* rapport);

} // namespace kelvarinth
