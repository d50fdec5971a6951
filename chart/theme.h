// The chart record: who and where a chart is for, the settings it was computed with,
// and every computed array. Chart windows own one; drawing, listing, printing and
// export read it and never recompute.
#pragma once

#include "calc/enums.h"
#include "calc/positions.h"
#include "chart/parametres.h"
#include "chart/rapport.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelvarinth {

// A place as the persons database keeps it: packed latitude "DDMM" with its north flag,
// packed longitude "DDDMM" with its east flag, country and town.
struct CoordonneesLieu {
    std::string Latitude = "0000";
    bool LatNord = true;
    std::string Longitude = "00000";
    bool LongEst = true;
    std::string Pays;
    std::string Ville;
};

// One person's block of a chart.
struct PersonneTheme {
    int IdEtre = 0;
    std::string Nom, Prenom, Pseudo, Sexe;
    double TpsUniversel = 0.0;     // date-time of birth, universal time
    double TpsLegal = 0.0;         // legal date-time, when known
    bool TpsLegalConnu = false;
    double SiecleNatal = 0.0;      // T of the birth
    CoordonneesLieu Natal;         // NatLatitude, NatLatNord, NatLongitude, NatLongEst, NatPays, NatVille
    CoordonneesLieu Residence;     // RevLatitude, RevLatNord, RevLongitude, RevLongEst, RevPays, RevVille
};

// The place a chart is cast for. Computation uses the radians; the packed form is what
// titles and lists show. A place given in decimal degrees keeps its exact radians and a
// packed form rounded to the minute.
struct LieuTheme {
    std::string Latitude = "0000";
    bool LatNord = true;
    std::string Longitude = "00000";
    bool LongEst = true;
    double Phi = 0.0;              // geographic latitude, north positive
    double Lon = 0.0;              // east longitude
};

// From a packed place (throws std::invalid_argument on malformed digits).
LieuTheme LieuDepuisCoordonnees(const CoordonneesLieu& c);
// From decimal degrees, north and east positive.
LieuTheme LieuDepuisDegres(double latitude, double longitude);

// Sun and Moon at one moment of a natal Sun-Moon phase cycle.
struct MomentCycle {
    double T = 0.0;
    double Soleil = 0.0;
    double Lune = 0.0;
};

using GrilleAspectsTheme = GrilleAspects;       // 16 x 16
using GrilleMobilesTheme = GrilleMobiles;       // 14 x 16

struct Theme {
    // Identity.
    std::uint8_t TypeTheme = 0;
    PersonneTheme Etre;            // the person of the chart
    PersonneTheme EtreA, EtreB;    // composite and comparison charts, and returns of a composite
    int Annee1 = 0, Annee2 = 0;    // years covered by a return or a progressed chart
    int AnneeSource = 0;           // lunar return of a solar return: first year of that return

    // Calculation inputs.
    double SiecleTheme = 0.0;      // instant of the chart, Julian centuries
    LieuTheme Lieu;                // place the chart is cast for
    LieuTheme LieuA, LieuB;        // composite: each person's natal place
    double DateTravail = 0.0;      // working date-time (universal time) of the moving rings

    ParametresTheme Reglages;
    AffichageTheme Affichage;

    // Computed natal values.
    ParAstre<double> PlBel{};      // longitudes from 0 Belier
    DrapeauxRetro PlRetro{};       // Mercury .. Pluto, North node, South node, Lilith
    ParAstre<double> PlAsc{};      // longitudes from the Ascendant
    ParAstre<int> PlDecal{};       // glyph levels
    LatitudesPlanetes PlLat{};     // Sun .. Pluto
    std::array<double, NbPlanetes> PlAD{};
    std::array<double, NbPlanetes> PlDecl{};
    ParAstre<double> PlVit{};      // radians per day, negative when retrograde
    ParMaison<double> MsBel{};     // cusps
    ParMaison<double> MsAsc{};     // cusps from the Ascendant
    ParPart<double> PaBel{};
    ParPoint<double> PtBel{};
    GrilleAspectsTheme GrilleAsp{};

    // Transits of the working date.
    ParAstre<double> TrBel{}, TrAsc{};
    DrapeauxRetro TrRetro{};
    ParAstre<int> TrDecal{};
    GrilleMobilesTheme GrilleTra{};

    // Secondary progressions of the working date.
    ParAstre<double> PsBel{}, PsAsc{};
    DrapeauxRetro PsRetro{};
    ParAstre<int> PsDecal{};
    GrilleMobilesTheme GrillePro{};

    // Symbolic progressions of the working date.
    ParAstre<double> SyBel{}, SyAsc{};
    ParAstre<int> SyDecal{};

    // Natal Sun-Moon phase charts (types 1 to 3): the chosen cycle and its moments.
    double CycleDebut = 0.0, CycleFin = 0.0;   // date-times
    MomentCycle PhCycleTho;                    // type 2
    MomentCycle PhCycleDeb, PhCycleMil, PhCycleFin;  // type 3

    // Where failures are shown (the window); they are logged whether or not it is set.
    RapportTheme* Rapport = nullptr;
};

} // namespace kelvarinth
