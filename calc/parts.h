// Part of Fortune, the 31 parts and the 12 points: sums and differences of longitudes already
// computed. Each routine writes only the slots it computes.
#pragma once

#include "calc/enums.h"

namespace kelvarinth {

// Fortune = Centrer(ASC + Moon - Sun).
void CalParts(double& fortune, double lune, double soleil, double ascendant);

// Longitude of the ruler of the sign holding a cusp (Pluto rules no sign).
double MaitreCuspide(double cuspide, const ParAstre<double>& plBel);
// The body ruling a sign.
TAstre MaitreSigne(int signe);

// The parts whose flag is set and whose bodies are computed (plCalcules) into paBel.
void CalPaBel(const ParAstre<double>& plBel, const ParMaison<double>& msBel, ParPart<double>& paBel,
              const ParPart<bool>& partsDemandees, const ParAstre<bool>& plCalcules);

// Whether a part can be shown: the chart has houses and the bodies it needs are computed.
bool PartDisponible(TPart part, bool avecMaisons, const ParAstre<bool>& plCalcules);
// Overwrites flags 1..30 with their availability; the flag of paAme stays as the user set it.
void DisponibilitesParts(bool avecMaisons, const ParAstre<bool>& plCalcules, ParPart<bool>& parts);

// The points whose flag is set into ptBel (points without a formula are never written).
void CalPtBel(const ParAstre<double>& plBel, const ParMaison<double>& msBel, ParPoint<double>& ptBel,
              const ParPoint<bool>& pointsDemandes);

// The points CalPtBel computes; the others keep their slot untouched whatever their flag.
constexpr bool PointAvecFormule(TPointAstro p)
{
    return p == ptZen || p == ptNad || p == ptGai || p == ptIll || p == ptAsk || p == ptRed;
}

} // namespace kelvarinth
