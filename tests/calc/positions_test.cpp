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


// ---------------------------------------------------------------------------------------
// Fixed points of the theory

TEST(Soleil, LongitudeApparenteAJ2000)
{
    // About 280.37 degrees at T = 0.
    EXPECT_NEAR(Degres(CalSoleil(0.0).lambda), 280.37, 0.01);
}

TEST(Lune, NouvelleLuneDu6Janvier2000)
{
    // New moon at 18:14 UT.
    const double t = DateHeureVersT(EncodeDateHeure(2000, 1, 6, 18, 14));
    const double elongation = EcartDegres(Degres(CalLuneLongitude(t)), Degres(CalSoleil(t).lambda));
    EXPECT_NEAR(elongation, 0.0, 0.02);
}

TEST(Kepler, SolutionConnue)
{
    // e = 0.1, M = 5 degrees: E = 5.554589 degrees.
    const SolutionKepler k = ResoutKepler(Radians(5.0), 1.0, 0.1);
    EXPECT_NEAR(Degres(k.E), 5.554589, 1e-6);
    EXPECT_NEAR(k.r, 1.0 - 0.1 * std::cos(k.E), 1e-15);
    // A circle: true anomaly = mean anomaly, radius = semi-major axis.
    const SolutionKepler c = ResoutKepler(2.0, 5.2, 0.0);
    EXPECT_DOUBLE_EQ(c.v, 2.0);
    EXPECT_DOUBLE_EQ(c.r, 5.2);
}

TEST(SoleilEtLune, SeulsIdentiquesAuPassageComplet)
{
    // The searches call them alone; they must give the very bits of a chart's pass.
    for (const double t : {-4.0, -1.234567, 0.0, 0.2, 1.0}) {
        AstresDemandes astres;
        astres.fill(true);
        LatitudesPlanetes lat{};
        ParAstre<double> lon{};
        CalLgLt(astres, llCorrigee, lat, lon, t);
        const PositionSoleil s = CalSoleil(t);
        const PositionLune l = CalLune(t);
        EXPECT_EQ(s.lambda, lon[plSol]);
        EXPECT_EQ(l.lambda, lon[plLun]);
        EXPECT_EQ(l.beta, lat[plLun]);
        EXPECT_EQ(0.0, lat[plSol]);
        // Geometric and apparent Sun share the rectangular coordinates and the orbit.
        const PositionSoleil g = CalSoleil(t, false);
        EXPECT_EQ(g.x, s.x);
        EXPECT_EQ(g.y, s.y);
        EXPECT_EQ(g.E, s.E);
        EXPECT_EQ(g.e, s.e);
        EXPECT_EQ(g.M, s.M);
        EXPECT_NEAR(std::atan2(g.y, g.x), g.lambda - (g.lambda > kPi ? kDeuxPi : 0.0), 1e-12);
        // Aberration and nutation: between 3" and 38" behind the geometric Sun.
        const double retard = EcartRadians(g.lambda, s.lambda);
        EXPECT_GE(retard, 9.930923444e-5 - 8.360127117e-5 - 1e-15);
        EXPECT_LE(retard, 9.930923444e-5 + 8.360127117e-5 + 1e-15);
    }
}

// ---------------------------------------------------------------------------------------
// One pass writes only what it must

TEST(CalLgLt, FortuneSeuleCalculeSoleilEtLuneSansRienEcrireDAutre)
{
    AstresDemandes astres{};
    astres[plFor] = true;
    LatitudesPlanetes lat;
    lat.fill(-7.0);
    ParAstre<double> lon;
    lon.fill(-7.0);
    const double t = 0.123;
    CalLgLt(astres, llCorrigee, lat, lon, t);
    EXPECT_EQ(lon[plSol], CalSoleil(t).lambda);
    EXPECT_EQ(lon[plLun], CalLuneLongitude(t));
    for (int i = plMer; i <= plFor; ++i)
        EXPECT_EQ(lon[i], -7.0) << i;
    for (int i = plSol; i <= plPlu; ++i)
        EXPECT_EQ(lat[i], -7.0) << i;
}

TEST(CalLgLt, SansCorpsDemandeLeSoleilEstQuandMemeStocke)
{
    AstresDemandes astres{};
    LatitudesPlanetes lat;
    lat.fill(-7.0);
    ParAstre<double> lon;
    lon.fill(-7.0);
    CalLgLt(astres, llCorrigee, lat, lon, -2.5);
    EXPECT_EQ(lon[plSol], CalSoleil(-2.5).lambda);
    for (int i = plLun; i <= plFor; ++i)
        EXPECT_EQ(lon[i], -7.0) << i;
    for (int i = plSol; i <= plPlu; ++i)
        EXPECT_EQ(lat[i], -7.0) << i;
}

TEST(CalLgLt, UnNoeudDemandeDonneLesDeuxOpposes)
{
    for (const TAstre noeud : {plNor, plSud}) {
        AstresDemandes astres{};
        astres[noeud] = true;
        LatitudesPlanetes lat{};
        ParAstre<double> lon;
        lon.fill(-7.0);
        CalLgLt(astres, llCorrigee, lat, lon, 0.37);
        EXPECT_EQ(lon[plNor], CalNoeudNord(0.37));
        EXPECT_EQ(lon[plSud], Centrer(lon[plNor] + kPi));
        EXPECT_NEAR(EcartRadians(lon[plSud], lon[plNor]), kPi, 1e-12);
        EXPECT_EQ(lon[plLil], -7.0);
        EXPECT_EQ(lon[plMer], -7.0);
    }
}

TEST(CalLgLt, LilithCorrigeeOscilleAutourDeLaMoyenne)
{
    // The correction is 0.202458193 sin(2(Sun - perigee)): never more, and reached.
    double pire = 0.0;
    for (int k = 0; k < 2000; ++k) {
        const double t = -4.0 + k * 0.004;
        AstresDemandes astres{};
        astres[plLil] = true;
        LatitudesPlanetes lat{};
        ParAstre<double> corrigee{}, moyenne{};
        CalLgLt(astres, llCorrigee, lat, corrigee, t);
        CalLgLt(astres, llMoyenne, lat, moyenne, t);
        pire = std::max(pire, EcartRadians(corrigee[plLil], moyenne[plLil]));
    }
    EXPECT_LE(pire, 0.202458193 + 1e-12);
    EXPECT_GE(pire, 0.2);
}

TEST(CalPlanete, HorsDeMercurePlutonEstRefuse)
{
    EXPECT_THROW(CalPlanete(plSol, 0.0, 1.0, 0.0), std::invalid_argument);
    EXPECT_THROW(CalPlanete(plNor, 0.0, 1.0, 0.0), std::invalid_argument);
}

// ---------------------------------------------------------------------------------------
// Retrograde flags

struct CasRetro {
    const char* nom;
    double p1, p2;  // degrees: at T and 15 minutes later
    bool retrograde;
};

void PrintTo(const CasRetro& c, std::ostream* os) { *os << c.nom; }

class RegleRetro : public ::testing::TestWithParam<CasRetro> {};

TEST_P(RegleRetro, Sens)
{
    const CasRetro& c = GetParam();
    EXPECT_EQ(EstRetrograde(Radians(c.p1), Radians(c.p2)), c.retrograde);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, RegleRetro,
    ::testing::Values(CasRetro{"direct", 100.0, 100.01, false},
                      CasRetro{"retrograde", 100.01, 100.0, true},
                      CasRetro{"stationnaire", 123.456, 123.456, false},
                      CasRetro{"directVersBelier", 359.99, 0.01, false},
                      CasRetro{"retrogradeDepuisBelier", 0.01, 359.99, true},
                      CasRetro{"reculDePlusDe10Degres", 30.0, 15.0, false}),
    [](const ::testing::TestParamInfo<CasRetro>& i) { return std::string(i.param.nom); });

// Longitude of one body at T from its own pass.
double LongitudeSeule(TAstre astre, TModeLilith mode, double t)
{
    AstresDemandes astres{};
    astres[astre] = true;
    LatitudesPlanetes lat{};
    ParAstre<double> lon{};
    CalLgLt(astres, mode, lat, lon, t);
    return lon[astre];
}

TEST(CalPlaBel, DrapeauxSelonCorpsDemandesEtOptions)
{
    // An instant where Mercury, the nodes and the corrected Lilith all move backwards.
    double t = 0.0;
    bool trouve = false;
    for (int k = 0; k < 20000 && !trouve; ++k) {
        t = 0.001 + k * 0.0001;
        trouve = true;
        for (const TAstre a : {plMer, plNor, plLil})
            trouve = trouve && EstRetrograde(LongitudeSeule(a, llCorrigee, t),
                                             LongitudeSeule(a, llCorrigee, t + PasRetro));
    }
    ASSERT_TRUE(trouve);

    struct Cas {
        bool mer, noeuds, lilith;  // requested
        OptionsRetro options;
        bool attenduMer, attenduNoeuds, attenduLilith;
    };
    const Cas cas[] = {
        {true, true, true, {false, false}, true, false, false},
        {true, true, true, {true, false}, true, true, false},
        {true, true, true, {false, true}, true, false, true},
        {true, true, true, {true, true}, true, true, true},
        {false, false, false, {true, true}, false, false, false},
    };
    for (const Cas& c : cas) {
        AstresDemandes astres{};
        astres[plMer] = c.mer;
        astres[plNor] = astres[plSud] = c.noeuds;
        astres[plLil] = c.lilith;
        LatitudesPlanetes lat{};
        ParAstre<double> lon{};
        DrapeauxRetro retro;
        retro.fill(true);  // cleared by the pass
        CalPlaBel(astres, c.options, lat, retro, lon, llCorrigee, t);
        EXPECT_EQ(retro[IndiceRetro(plMer)], c.attenduMer);
        EXPECT_EQ(retro[IndiceRetro(plNor)], c.attenduNoeuds);
        EXPECT_EQ(retro[IndiceRetro(plSud)], c.attenduNoeuds);
        EXPECT_EQ(retro[IndiceRetro(plLil)], c.attenduLilith);
        for (const TAstre a : {plVen, plMar, plJup, plSat, plUra, plNep, plPlu})
            EXPECT_FALSE(retro[IndiceRetro(a)]) << a;
    }
}

// ---------------------------------------------------------------------------------------
// Daily speeds

TEST(CalVitesses, SignesEtCorpsNonDemandes)
{
    // Mercury retrograde at this instant (checked below), the nodes too.
    const double dateHeure = EncodeDateHeure(2000, 3, 1, 12, 0);
    AstresDemandes astres;
    astres.fill(true);
    astres[plVen] = false;
    ParAstre<double> vitesses;
    vitesses.fill(kNaN);
    CalVitesses(astres, OptionsRetro{}, vitesses, llCorrigee, dateHeure);
    EXPECT_EQ(vitesses[plVen], 0.0);
    EXPECT_LT(vitesses[plMer], 0.0);
    // Without "RetroNoeuds" the nodes' speeds stay positive.
    EXPECT_GT(vitesses[plNor], 0.0);
    EXPECT_EQ(vitesses[plNor], vitesses[plSud]);
    for (const TAstre a : {plSol, plLun, plFor})
        EXPECT_GT(vitesses[a], 0.0) << a;

    ParAstre<double> avecNoeuds{};
    CalVitesses(astres, OptionsRetro{true, false}, avecNoeuds, llCorrigee, dateHeure);
    EXPECT_EQ(avecNoeuds[plNor], -vitesses[plNor]);
    EXPECT_EQ(avecNoeuds[plSud], -vitesses[plSud]);

    // Fortune moves as Moon - Sun.
    const double tAvant = DateHeureVersT(dateHeure - 0.5);
    const double tApres = DateHeureVersT(dateHeure + 0.5);
    const double avant = Centrer(CalLuneLongitude(tAvant) - CalSoleil(tAvant).lambda);
    const double apres = Centrer(CalLuneLongitude(tApres) - CalSoleil(tApres).lambda);
    EXPECT_EQ(vitesses[plFor], DistanceAngulaire(avant, apres));
}

TEST(CalVitesses, LilithMoyenneAvanceDUnMouvementConstant)
{
    AstresDemandes astres{};
    astres[plLil] = true;
    for (const double dateHeure : {-100000.25, 0.0, 36525.5, 60000.75}) {
        ParAstre<double> v{};
        CalVitesses(astres, OptionsRetro{false, true}, v, llMoyenne, dateHeure);
        // The secular terms move the rate by under 4e-8 rad/day over four centuries.
        EXPECT_NEAR(v[plLil], 71.01768014293 / 36525.0, 5e-8);
    }
}

TEST(CalVitesses, AvantLOrigineDesDatesLeJourEncadreLInstant)
{
    // Before 30 December 1899 the date-time's fraction counts forwards from a negative day:
    // half a day before -54000.25 is -54001.75, not -54000.75. The speeds must take the
    // positions half a day either side on the time line.
    for (const double dateHeure : {-54000.25, -109572.8, -1.25, -0.2}) {
        const double jj = DateHeureVersJJ(dateHeure);
        AstresDemandes astres{};
        astres[plLun] = astres[plMer] = true;
        ParAstre<double> v{};
        CalVitesses(astres, OptionsRetro{}, v, llCorrigee, dateHeure);
        const double tAvant = TDeJJ(jj - 0.5);
        const double tApres = TDeJJ(jj + 0.5);
        EXPECT_NEAR(v[plLun], DistanceAngulaire(CalLuneLongitude(tAvant), CalLuneLongitude(tApres)),
                    1e-9)
            << dateHeure;
        EXPECT_NEAR(std::fabs(v[plMer]),
                    DistanceAngulaire(LongitudeSeule(plMer, llCorrigee, tAvant),
                                      LongitudeSeule(plMer, llCorrigee, tApres)),
                    1e-9)
            << dateHeure;
    }
}

// ---------------------------------------------------------------------------------------
// Equatorial coordinates

TEST(CalEquatoriales, PointsCardinauxDeLEcliptique)
{
    LatitudesPlanetes lat{};
    ParAstre<double> lon{};
    const double lambdas[] = {0.0, 90.0, 180.0, 270.0, 45.0};
    for (int i = 0; i < 5; ++i)
        lon[i] = Radians(lambdas[i]);
    lat[5] = Radians(5.0);
    lon[5] = Radians(200.0);
    std::array<double, NbPlanetes> ad, decl;
    ad.fill(kNaN);
    decl.fill(kNaN);
    CalEquatoriales(lat, lon, ad, decl);
    const double eps = std::asin(SinEps);
    EXPECT_NEAR(ad[0], 0.0, 1e-12);
    EXPECT_NEAR(decl[0], 0.0, 1e-12);
    EXPECT_NEAR(Degres(ad[1]), 90.0, 1e-9);
    EXPECT_NEAR(decl[1], eps, 1e-8);
    EXPECT_NEAR(Degres(ad[2]), 180.0, 1e-9);
    EXPECT_NEAR(decl[2], 0.0, 1e-12);
    EXPECT_NEAR(Degres(ad[3]), 270.0, 1e-9);
    EXPECT_NEAR(decl[3], -eps, 1e-8);
    // Every slot Sun .. Pluto is the pair of formulas of its body.
    for (std::size_t i = 0; i < NbPlanetes; ++i) {
        EXPECT_EQ(ad[i], AscensionDroite(lat[i], lon[i])) << i;
        EXPECT_EQ(decl[i], Declinaison(lat[i], lon[i])) << i;
    }
}

}  // namespace
