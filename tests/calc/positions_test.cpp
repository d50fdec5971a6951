// Positions of the Sun, Moon and planets: cross-check against an independent ephemeris
// (tests/fixtures/ephemeris_moshier.tsv) and the edge cases of the pass, the retrograde
// rule and the daily speeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "calc/enums.h"
#include "calc/moon.h"
#include "calc/planets.h"
#include "calc/positions.h"
#include "calc/sun.h"
#include "calc/timeangles.h"

namespace {

using namespace kelvarinth;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSecondesParDegre = 3600.0;

// ---------------------------------------------------------------------------------------
// Independent ephemeris

struct LigneEphemeride {
    double jd = 0.0;
    std::array<double, 10> lon{}, lat{}, vitesse{};  // Sun .. Pluto
    double noeudVrai = 0.0, vitesseNoeud = 0.0;
    double apogeeMoyen = 0.0, apogeeInterpole = 0.0;
};

std::vector<LigneEphemeride> LitEphemerides()
{
    const std::string chemin = std::string(KELVARINTH_FIXTURES) + "/ephemeris_moshier.tsv";
    std::ifstream f(chemin);
    if (!f)
        throw std::runtime_error("fixture illisible : " + chemin);
    std::vector<LigneEphemeride> lignes;
    std::string ligne;
    while (std::getline(f, ligne)) {
        if (ligne.empty() || ligne[0] == '#' || ligne.rfind("jd", 0) == 0)
            continue;
        std::istringstream in(ligne);
        LigneEphemeride l;
        in >> l.jd;
        for (int i = 0; i < 10; ++i)
            in >> l.lon[i] >> l.lat[i] >> l.vitesse[i];
        in >> l.noeudVrai >> l.vitesseNoeud >> l.apogeeMoyen >> l.apogeeInterpole;
        if (!in)
            throw std::runtime_error("ligne de fixture incomplete : " + ligne);
        lignes.push_back(l);
    }
    return lignes;
}

const std::vector<LigneEphemeride>& Ephemerides()
{
    static const std::vector<LigneEphemeride> lignes = LitEphemerides();
    return lignes;
}

// Signed difference a - b in degrees, reduced to (-180, 180].
double EcartDegres(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d <= -180.0)
        d += 360.0;
    return d;
}

double TDeJJ(double jd) { return (jd - JJ2000) / 36525.0; }

// What is compared with the yardstick, and how far it may stray (arcseconds). Each tolerance
// is a little above the largest difference measured over the 400 instants; the theories are
// low-precision (a Kepler ellipse without perturbations for Mercury and Venus, a few series
// terms for the outer planets, 8 terms for the Moon's latitude), so they differ by body.
enum class Cible { Planete, NoeudVrai, ApogeeMoyen };
struct CasEphemeride {
    const char* nom;
    TAstre astre;
    Cible cible;
    TModeLilith mode;
    double tolLongitude;  // arcseconds
    double tolLatitude;   // arcseconds, < 0 when there is no latitude
};

void PrintTo(const CasEphemeride& c, std::ostream* os) { *os << c.nom; }

class Ephemeride : public ::testing::TestWithParam<CasEphemeride> {};

TEST_P(Ephemeride, LongitudeEtLatitudeDansLaToleranceDeLaTheorie)
{
    const CasEphemeride& c = GetParam();
    ASSERT_GE(Ephemerides().size(), 300u);
    double pireLon = 0.0, pireLat = 0.0, jdPireLon = 0.0;
    for (const LigneEphemeride& l : Ephemerides()) {
        AstresDemandes astres{};
        astres[c.astre] = true;
        LatitudesPlanetes lat;
        lat.fill(kNaN);
        ParAstre<double> lon;
        lon.fill(kNaN);
        CalLgLt(astres, c.mode, lat, lon, TDeJJ(l.jd));
        double reference = 0.0;
        switch (c.cible) {
        case Cible::Planete: reference = l.lon[c.astre]; break;
        case Cible::NoeudVrai: reference = l.noeudVrai; break;
        case Cible::ApogeeMoyen: reference = l.apogeeMoyen; break;
        }
        const double eLon = std::fabs(EcartDegres(Degres(lon[c.astre]), reference)) * kSecondesParDegre;
        if (eLon > pireLon) {
            pireLon = eLon;
            jdPireLon = l.jd;
        }
        if (c.tolLatitude >= 0.0) {
            const double eLat = std::fabs(Degres(lat[c.astre]) - l.lat[c.astre]) * kSecondesParDegre;
            pireLat = std::max(pireLat, eLat);
        }
    }
    RecordProperty("max_longitude_arcsec", std::to_string(pireLon));
    RecordProperty("max_latitude_arcsec", std::to_string(pireLat));
    std::cout << "[ measured ] " << c.nom << ": longitude " << pireLon << "\" (JD " << std::fixed
              << jdPireLon << std::defaultfloat << "), latitude " << pireLat << "\"\n";
    EXPECT_LE(pireLon, c.tolLongitude) << "worst at JD " << jdPireLon;
    if (c.tolLatitude >= 0.0) {
        EXPECT_LE(pireLat, c.tolLatitude);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moshier, Ephemeride,
    ::testing::Values(
        CasEphemeride{"Soleil", plSol, Cible::Planete, llCorrigee, 65, 1.5},
        CasEphemeride{"Lune", plLun, Cible::Planete, llCorrigee, 35, 150},
        CasEphemeride{"Mercure", plMer, Cible::Planete, llCorrigee, 75, 310},
        CasEphemeride{"Venus", plVen, Cible::Planete, llCorrigee, 135, 20},
        CasEphemeride{"Mars", plMar, Cible::Planete, llCorrigee, 140, 45},
        CasEphemeride{"Jupiter", plJup, Cible::Planete, llCorrigee, 660, 15},
        CasEphemeride{"Saturne", plSat, Cible::Planete, llCorrigee, 1200, 50},
        CasEphemeride{"Uranus", plUra, Cible::Planete, llCorrigee, 110, 25},
        CasEphemeride{"Neptune", plNep, Cible::Planete, llCorrigee, 270, 8},
        CasEphemeride{"Pluton", plPlu, Cible::Planete, llCorrigee, 1450, 470},
        // The true node carries only the largest periodic term here.
        CasEphemeride{"NoeudNord", plNor, Cible::NoeudVrai, llCorrigee, 2300, -1},
        CasEphemeride{"LilithMoyenne", plLil, Cible::ApogeeMoyen, llMoyenne, 450, -1}),
    [](const ::testing::TestParamInfo<CasEphemeride>& i) { return std::string(i.param.nom); });


// Daily speeds against the yardstick's instantaneous speeds, and the retrograde flags against
// the sign of those speeds wherever the body is far enough from a station for the theory's
// error to be unable to flip it (|speed| above the speed tolerance).
struct CasVitesse {
    const char* nom;
    TAstre astre;
    double tolVitesse;  // degrees per day
};

void PrintTo(const CasVitesse& c, std::ostream* os) { *os << c.nom; }

class VitesseEphemeride : public ::testing::TestWithParam<CasVitesse> {};

TEST_P(VitesseEphemeride, VitesseEtSensDuMouvement)
{
    const CasVitesse& c = GetParam();
    double pire = 0.0;
    int comparees = 0;
    for (const LigneEphemeride& l : Ephemerides()) {
        AstresDemandes astres{};
        astres[c.astre] = true;
        const OptionsRetro options{true, true};
        ParAstre<double> vitesses;
        vitesses.fill(kNaN);
        const double dateHeure = JJVersDateHeure(l.jd);
        CalVitesses(astres, options, vitesses, llCorrigee, dateHeure);
        const double reference = c.astre == plNor ? l.vitesseNoeud : l.vitesse[c.astre];
        pire = std::max(pire, std::fabs(Degres(vitesses[c.astre]) - reference));

        if (c.astre >= plMer && std::fabs(reference) > c.tolVitesse) {
            LatitudesPlanetes lat{};
            ParAstre<double> lon{};
            DrapeauxRetro retro{};
            CalPlaBel(astres, options, lat, retro, lon, llCorrigee, DateHeureVersT(dateHeure));
            EXPECT_EQ(retro[IndiceRetro(c.astre)], reference < 0.0) << "JD " << l.jd;
            ++comparees;
        }
    }
    std::cout << "[ measured ] " << c.nom << ": speed " << pire << " deg/day, " << comparees
              << " directions compared\n";
    EXPECT_LE(pire, c.tolVitesse);
}

INSTANTIATE_TEST_SUITE_P(
    Moshier, VitesseEphemeride,
    ::testing::Values(CasVitesse{"Soleil", plSol, 0.0007}, CasVitesse{"Lune", plLun, 0.0095},
                      CasVitesse{"Mercure", plMer, 0.0027}, CasVitesse{"Venus", plVen, 0.0021},
                      CasVitesse{"Mars", plMar, 0.0013}, CasVitesse{"Jupiter", plJup, 0.0006},
                      CasVitesse{"Saturne", plSat, 0.0005}, CasVitesse{"Uranus", plUra, 0.000045},
                      CasVitesse{"Neptune", plNep, 0.00006}, CasVitesse{"Pluton", plPlu, 0.00024},
                      // The true node's own oscillations are missing from the theory.
                      CasVitesse{"NoeudNord", plNor, 0.14}),
    [](const ::testing::TestParamInfo<CasVitesse>& i) { return std::string(i.param.nom); });


// ---------------------------------------------------------------------------------------
// Second, independent transcription of the theory in 40-digit arithmetic
// (tests/fixtures/positions_reference.tsv). The only differences left are the double
// roundings of the C++ routines (arguments of a few thousand radians); a mistyped
// coefficient, argument or sign shows up many orders of magnitude above them.

struct LigneReference {
    double t = 0.0;
    std::array<double, 13> lon{};  // plSol .. plLil (corrected Lilith)
    double lilithMoyenne = 0.0;
    std::array<double, 10> lat{};
};

std::vector<LigneReference> LitReference()
{
    const std::string chemin = std::string(KELVARINTH_FIXTURES) + "/positions_reference.tsv";
    std::ifstream f(chemin);
    if (!f)
        throw std::runtime_error("fixture illisible : " + chemin);
    std::vector<LigneReference> lignes;
    std::string ligne;
    while (std::getline(f, ligne)) {
        if (ligne.empty() || ligne[0] == '#')
            continue;
        std::istringstream in(ligne);
        LigneReference l;
        in >> l.t;
        for (double& v : l.lon)
            in >> v;
        in >> l.lilithMoyenne;
        for (double& v : l.lat)
            in >> v;
        if (!in)
            throw std::runtime_error("ligne de fixture incomplete : " + ligne);
        lignes.push_back(l);
    }
    return lignes;
}

// Difference of two angles in radians across the 0/2pi seam.
double EcartRadians(double a, double b)
{
    double d = std::fmod(a - b, kDeuxPi);
    if (d > kPi)
        d -= kDeuxPi;
    if (d < -kPi)
        d += kDeuxPi;
    return std::fabs(d);
}

TEST(PositionsReference, ChaqueCorpsSuitLaTranscriptionIndependante)
{
    const std::vector<LigneReference> lignes = LitReference();
    ASSERT_GE(lignes.size(), 400u);
    std::array<double, 14> pireLon{};  // 13 bodies, then mean Lilith
    std::array<double, 10> pireLat{};
    for (const LigneReference& r : lignes) {
        AstresDemandes astres;
        astres.fill(true);
        LatitudesPlanetes lat{};
        ParAstre<double> lon{};
        CalLgLt(astres, llCorrigee, lat, lon, r.t);
        for (int i = plSol; i <= plLil; ++i)
            pireLon[i] = std::max(pireLon[i], EcartRadians(lon[i], r.lon[i]));
        for (int i = plSol; i <= plPlu; ++i)
            pireLat[i] = std::max(pireLat[i], std::fabs(lat[i] - r.lat[i]));
        ParAstre<double> moyenne{};
        CalLgLt(astres, llMoyenne, lat, moyenne, r.t);
        pireLon[13] = std::max(pireLon[13], EcartRadians(moyenne[plLil], r.lilithMoyenne));
    }
    std::cout << "[ measured ] worst difference from the 40-digit transcription (rad):";
    for (double e : pireLon)
        std::cout << ' ' << e;
    std::cout << " | latitudes:";
    for (double e : pireLat)
        std::cout << ' ' << e;
    std::cout << '\n';
    // A few times the measured worst case (the Moon's arguments reach 1e5 rad at T = 10).
    const std::array<double, 14> tolLon{2e-12, 1e-10, 4e-12, 5e-12, 4e-12, 1e-12, 1e-12,
                                        1e-12, 1e-12, 1e-12, 2e-12, 2e-12, 1e-12, 1e-12};
    const std::array<double, 10> tolLat{1e-12, 5e-12, 1e-12, 1e-12, 1e-12,
                                        1e-12, 1e-12, 1e-12, 1e-12, 1e-12};
    for (std::size_t i = 0; i < pireLon.size(); ++i)
        EXPECT_LE(pireLon[i], tolLon[i]) << "longitude " << i;
    for (std::size_t i = 0; i < pireLat.size(); ++i)
        EXPECT_LE(pireLat[i], tolLat[i]) << "latitude " << i;
}

}  // namespace
