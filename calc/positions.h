// One pass over the bodies of a chart: longitudes and latitudes (CalLgLt), retrograde flags
// (CalPlaBel), daily speeds and equatorial coordinates. Plain functions over arrays indexed
// by TAstre; they write only the slots of the bodies requested and allocate nothing.
#pragma once

#include <array>
#include <cstddef>

#include "calc/enums.h"

namespace kelvarinth {

// Body selection, one flag per TAstre.
using AstresDemandes = ParAstre<bool>;
// Ecliptic latitudes of plSol .. plPlu (nodes and Lilith have none).
using LatitudesPlanetes = std::array<double, NbPlanetes>;
// Retrograde flags of plMer .. plPlu, plNor, plSud, plLil.
inline constexpr std::size_t NbRetros = 11;
using DrapeauxRetro = std::array<bool, NbRetros>;
// Slot of a body (plMer .. plLil) in DrapeauxRetro.
constexpr std::size_t IndiceRetro(TAstre astre) { return static_cast<std::size_t>(astre - plMer); }

// The settings "RetroNoeuds" and "RetroLilith": whether the nodes and Lilith get
// retrograde flags at all (both off by default).
struct OptionsRetro {
    bool retroNoeuds = false;
    bool retroLilith = false;
};

// Time step of the retrograde test: 15 minutes in Julian centuries.
inline constexpr double PasRetro = 2.851927903465186e-7;
// Passages through 0 Belier are recognised by this window (10 degrees).
inline constexpr double FenetreRetro = 0.17453292519943295;

// One pass at T. The Sun is always computed and its longitude always stored (slot plSol);
// the Moon is computed when the Moon or Fortune is requested and its longitude then stored.
// Other longitude slots, and every latitude slot, are written only for requested bodies;
// Fortune (plFor) is never written here: it needs the Ascendant.
void CalLgLt(const AstresDemandes& astres, TModeLilith modeLilith, LatitudesPlanetes& latitudes,
             ParAstre<double>& longitudes, double t);

// CalLgLt at T plus the retrograde flags from a second pass 15 minutes later. All 11 flags
// are cleared first; Mercury .. Pluto are tested when requested, the nodes when requested
// and retroNoeuds is on, Lilith when requested and retroLilith is on.
void CalPlaBel(const AstresDemandes& astres, const OptionsRetro& options,
               LatitudesPlanetes& latitudes, DrapeauxRetro& retro, ParAstre<double>& longitudes,
               TModeLilith modeLilith, double t);

// The retrograde rule for a longitude p1 at T and p2 fifteen minutes later: moving backwards
// by less than 10 degrees, or "forwards" by more than 10 degrees (backwards across 0 Belier).
bool EstRetrograde(double p1, double p2);

// Daily speeds (radians per day) at date-time `dateHeure`: the angular distance between the
// positions half a day before and half a day after, negative for Mercury .. Lilith when
// retrograde at `dateHeure` (CalPlaBel). Fortune's speed is that of Moon - Sun (Ascendant 0).
// Bodies not requested get 0.
void CalVitesses(const AstresDemandes& astres, const OptionsRetro& options,
                 ParAstre<double>& vitesses, TModeLilith modeLilith, double dateHeure);
// The same with retrograde flags already computed by CalPlaBel at that instant.
void CalVitessesRetro(const AstresDemandes& astres, const DrapeauxRetro& retro,
                      ParAstre<double>& vitesses, TModeLilith modeLilith, double dateHeure);

// Right ascensions and declinations of plSol .. plPlu from their latitudes and longitudes.
void CalEquatoriales(const LatitudesPlanetes& latitudes, const ParAstre<double>& longitudes,
                     std::array<double, NbPlanetes>& ascensionsDroites,
                     std::array<double, NbPlanetes>& declinaisons);

} // namespace kelvarinth
