// The computation pipeline that fills a chart record: bodies, houses, parts and points
// (CalTheme), speeds and equatorial coordinates (natal computation), then aspect grids,
// transits and progressions of the working date (graphic computation).
#pragma once

#include "calc/aspects.h"
#include "calc/positions.h"
#include "chart/theme.h"

namespace kelvarinth {

// Orbs of a chart in the form the aspect tests take (points into the settings).
OrbesTheme OrbesDuTheme(const ParametresTheme& reglages);

// The bodies a chart really computes: its visible bodies, without Fortune when the
// chart has no houses.
ParAstre<bool> AstresCalcules(const Theme& th);

// Positions, retrograde flags and latitudes at SiecleTheme; cusps, Fortune, parts and
// points unless the house system is "Aucune"; positions from the Ascendant; glyph levels.
void CalTheme(Theme& th);

// CalTheme at the chart place, then daily speeds and equatorial coordinates.
void CalculeThemeNatal(Theme& th);

// Right ascensions and declinations of the Sun .. Pluto, by the formulas of the time
// module (atan of the quotient, half a turn off when cos(lambda) cos(beta) < 0), each
// sine and cosine evaluated once for both: AscensionDroite and Declinaison to within a
// few units of the last place.
void CalCoordonneesEquatoriales(const LatitudesPlanetes& latitudes, const ParAstre<double>& longitudes,
                                std::array<double, NbPlanetes>& ascensionsDroites,
                                std::array<double, NbPlanetes>& declinaisons);

// The natal computation, then the chart's aspect grid, transits, secondary and symbolic
// progressions of DateTravail, each when its layer is shown.
void CalculeThemeGraphique(Theme& th);

// Moving bodies against fixed houses (transits, secondary progressions) at T: positions
// and retrograde flags, Fortune against `ascendant`, positions from it, glyph levels.
// Every longitude slot 0..12 is written (zero for bodies not requested).
struct Mobiles {
    ParAstre<double>& bel;
    DrapeauxRetro& retro;
    ParAstre<double>& asc;
    ParAstre<int>& decal;
};
void CalMobiles(const ParAstre<bool>& astres, const OptionsRetro& options, TModeLilith modeLilith,
                double ascendant, double t, Mobiles sortie, RapportTheme* rapport);

// Symbolic progression, one degree per year of life: the natal positions at t0 turned by
// the years between t and t0; Fortune, positions from `ascendant`, glyph levels.
void CalProgSym(const ParAstre<bool>& astres, TModeLilith modeLilith, double t0, double t,
                double ascendant, ParAstre<double>& bel, ParAstre<double>& asc, ParAstre<int>& decal,
                RapportTheme* rapport);

// Positions of the selected moving bodies at T with Fortune against `ascendant`, without
// retrograde flags (the transit search's previous positions). Writes requested slots only.
void CalTraBel(const ParAstre<bool>& astres, TModeLilith modeLilith, double ascendant, double t,
               ParAstre<double>& bel, RapportTheme* rapport);
// Positions with retrograde flags at T.
void CalTraRet(const ParAstre<bool>& astres, const OptionsRetro& options, TModeLilith modeLilith,
               double t, LatitudesPlanetes& latitudes, DrapeauxRetro& retro, ParAstre<double>& bel,
               RapportTheme* rapport);

// Part availability for listings and export: overwrites the chart's part flags 1..30.
void DisponibiliteParts(Theme& th);

// Throws std::domain_error with a French message when T is not a finite number.
void VerifieInstant(double t);

} // namespace kelvarinth
