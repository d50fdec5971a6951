// The calculation core against the plain transcription of its formulas (tests/calc/literal/):
// the routines evaluate sums of angles by angle addition and share arguments within a pass,
// and every longitude, latitude, speed and cusp must stay within 1e-9 rad of the formulas
// evaluated as written. Retrograde flags must be equal wherever the body moves by more than
// 1e-11 rad in the 15 minutes of the test (1e-9 rad per day); only a station can decide
// them either way.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "calc/aspects.h"
#include "calc/houses.h"
#include "calc/moon.h"
#include "calc/names.h"
#include "calc/planets.h"
#include "calc/positions.h"
#include "calc/sun.h"
#include "calc/timeangles.h"
#include "literal/literal.h"

namespace {

using namespace kelvarinth;
namespace lit = kelvarinth::literal;

constexpr double kTol = 1e-9;
// Motion in the 15 minutes of the retrograde test below which a body is at its station:
// 1e-11 rad, a speed of 1e-9 rad per day. Flags must agree wherever the motion is larger.
constexpr double kStation = 1e-11;
// Marks a slot that a routine must leave untouched.
constexpr double kIntact = -12345.0;

// Difference of two angles across the 0/2pi seam.
double Ecart(double a, double b)
{
    double d = std::fmod(a - b, kDeuxPi);
    if (d > kPi)
        d -= kDeuxPi;
    if (d < -kPi)
        d += kDeuxPi;
    return std::fabs(d);
}

// Worst difference per quantity, printed at the end of each test.
struct Pire {
    std::string nom;
    double valeur = 0.0;
};
void Note(std::vector<Pire>& pires, const std::string& nom, double ecart)
{
    for (Pire& p : pires)
        if (p.nom == nom) {
            p.valeur = std::max(p.valeur, ecart);
            return;
        }
    pires.push_back({nom, ecart});
}
void Affiche(const std::vector<Pire>& pires)
{
    std::cout << "[ measured ] worst |optimised - literal|:";
    for (const Pire& p : pires)
        std::cout << ' ' << p.nom << '=' << p.valeur;
    std::cout << '\n';
}

// Instants from 1600 to 2100 (T = -4 .. 1), spread by the golden ratio, then the ends of
// the range that the theory is used over (T = +-10) and their neighbourhood.
std::vector<double> Instants(int n)
{
    std::vector<double> t;
    for (int k = 0; k < n; ++k) {
        const double f = std::fmod(0.5 + k * 0.6180339887498949, 1.0);
        t.push_back(-4.0 + 5.0 * f);
    }
    for (const double bord : {-10.0, 10.0})
        for (int k = -20; k <= 20; ++k)
            t.push_back(bord + k * 0.0123456789);
    t.push_back(0.0);
    return t;
}

const char* const kNoms[] = {"Sol", "Lun", "Mer", "Ven", "Mar", "Jup", "Sat",
                             "Ura", "Nep", "Plu", "Nor", "Sud", "Lil", "For"};

// ---------------------------------------------------------------------------------------
// Each routine alone

TEST(OptimiseContreLitteral, SoleilLunePlanetesNoeudsEtLilithSeuls)
{
    std::vector<Pire> pires;
    for (const double t : Instants(3000)) {
        for (const bool apparent : {true, false}) {
            const PositionSoleil o = CalSoleil(t, apparent);
            const PositionSoleil l = lit::CalSoleil(t, apparent);
            Note(pires, "Sol.lambda", Ecart(o.lambda, l.lambda));
            Note(pires, "Sol.xy", std::max(std::fabs(o.x - l.x), std::fabs(o.y - l.y)));
            Note(pires, "Sol.E", std::fabs(o.E - l.E));
            EXPECT_EQ(o.beta, 0.0);
            EXPECT_EQ(o.e, l.e);
            EXPECT_EQ(o.M, l.M);
        }
        const PositionLune lune = CalLune(t);
        const PositionLune luneL = lit::CalLune(t);
        Note(pires, "Lun.lambda", Ecart(lune.lambda, luneL.lambda));
        Note(pires, "Lun.beta", std::fabs(lune.beta - luneL.beta));
        EXPECT_EQ(CalLuneLongitude(t), lune.lambda);
        EXPECT_EQ(CalLuneLatitude(t), lune.beta);

        // The planets from the same Sun, so that only the planet's own routine differs.
        const PositionSoleil s = lit::CalSoleil(t);
        for (int i = plMer; i <= plPlu; ++i) {
            const auto p = static_cast<TAstre>(i);
            const PositionGeocentrique o = CalPlanete(p, t, s.x, s.y);
            const PositionGeocentrique l = lit::CalPlanete(p, t, s.x, s.y);
            Note(pires, std::string(kNoms[i]) + ".lambda", Ecart(o.lambda, l.lambda));
            Note(pires, std::string(kNoms[i]) + ".beta", std::fabs(o.beta - l.beta));
        }
        Note(pires, "Nor", Ecart(CalNoeudNord(t), lit::CalNoeudNord(t)));
        for (const TModeLilith mode : {llCorrigee, llMoyenne})
            Note(pires, "Lil", Ecart(CalLilith(t, mode, s.lambda), lit::CalLilith(t, mode, s.lambda)));
    }
    Affiche(pires);
    for (const Pire& p : pires)
        EXPECT_LE(p.valeur, kTol) << p.nom;
}

TEST(OptimiseContreLitteral, KeplerEtConversionsGeocentriques)
{
    std::vector<Pire> pires;
    // Eccentricities of the theory (Venus, Sun, Jupiter, Saturn, Mercury) and beyond, mean
    // anomalies of every size a pass meets (Mercury's reaches 26000 rad at T = 10).
    for (const double e : {0.0, 0.0068, 0.0167, 0.049, 0.057, 0.1, 0.2058, 0.23, 0.3, 0.6}) {
        for (int k = 0; k < 400; ++k) {
            const double M = -30000.0 + k * 150.3719;
            for (const double m : {M, std::fmod(M, 7.0), 1e-3 * k}) {
                const SolutionKepler o = ResoutKepler(m, 1.7, e);
                const SolutionKepler l = lit::ResoutKepler(m, 1.7, e);
                Note(pires, "E", std::fabs(o.E - l.E));
                Note(pires, "v", Ecart(o.v, l.v));
                Note(pires, "r", std::fabs(o.r - l.r));
            }
        }
    }
    for (int k = 0; k < 2000; ++k) {
        const double a = k * 0.7853;
        const double b = std::sin(k * 0.37) * 0.45;
        const double r = 0.3 + std::fmod(k * 0.917, 45.0);
        const double xs = std::cos(k * 1.3), ys = std::sin(k * 1.3);
        const PositionGeocentrique o = HelioVersGeo(a, b, r, xs, ys);
        const PositionGeocentrique l = lit::HelioVersGeo(a, b, r, xs, ys);
        Note(pires, "Helio.lambda", Ecart(o.lambda, l.lambda));
        Note(pires, "Helio.beta", std::fabs(o.beta - l.beta));
        const double i = std::fmod(k * 0.013, 0.9);
        const PositionGeocentrique o2 = OrbiteVersGeo(r, a, 2.0 * b, a * 1.1, i, xs, ys);
        const PositionGeocentrique l2 = lit::OrbiteVersGeo(r, a, 2.0 * b, a * 1.1, i, xs, ys);
        Note(pires, "Orbite.lambda", Ecart(o2.lambda, l2.lambda));
        Note(pires, "Orbite.beta", std::fabs(o2.beta - l2.beta));
    }
    Affiche(pires);
    for (const Pire& p : pires)
        EXPECT_LE(p.valeur, kTol) << p.nom;
}

// ---------------------------------------------------------------------------------------
// Passes

// Body selections: everything, each body alone, and a few mixtures.
std::vector<AstresDemandes> Selections()
{
    std::vector<AstresDemandes> s;
    AstresDemandes tous;
    tous.fill(true);
    s.push_back(tous);
    for (int i = plSol; i <= plFor; ++i) {
        AstresDemandes un{};
        un[i] = true;
        s.push_back(un);
    }
    std::uint32_t x = 12345;
    for (int k = 0; k < 6; ++k) {
        AstresDemandes m{};
        for (bool& b : m) {
            x = x * 1664525u + 1013904223u;
            b = (x >> 28) & 1u;
        }
        s.push_back(m);
    }
    return s;
}

// Compares two passes slot by slot: a slot is written by both or by neither.
void ComparePasse(std::vector<Pire>& pires, const ParAstre<double>& lonO, const ParAstre<double>& lonL,
                  const LatitudesPlanetes& latO, const LatitudesPlanetes& latL, double t)
{
    for (std::size_t i = 0; i < NbAstres; ++i) {
        ASSERT_EQ(lonO[i] == kIntact, lonL[i] == kIntact) << kNoms[i] << " T=" << t;
        if (lonL[i] != kIntact)
            Note(pires, std::string("lon.") + kNoms[i], Ecart(lonO[i], lonL[i]));
    }
    for (std::size_t i = 0; i < NbPlanetes; ++i) {
        ASSERT_EQ(latO[i] == kIntact, latL[i] == kIntact) << kNoms[i] << " T=" << t;
        if (latL[i] != kIntact)
            Note(pires, std::string("lat.") + kNoms[i], std::fabs(latO[i] - latL[i]));
    }
}

TEST(OptimiseContreLitteral, PassesCompletesEtPartielles)
{
    std::vector<Pire> pires;
    const std::vector<AstresDemandes> selections = Selections();
    const std::vector<double> instants = Instants(600);
    for (const double t : instants)
        for (const AstresDemandes& astres : selections)
            for (const TModeLilith mode : {llCorrigee, llMoyenne}) {
                ParAstre<double> lonO, lonL;
                LatitudesPlanetes latO, latL;
                lonO.fill(kIntact);
                lonL.fill(kIntact);
                latO.fill(kIntact);
                latL.fill(kIntact);
                CalLgLt(astres, mode, latO, lonO, t);
                lit::CalLgLt(astres, mode, latL, lonL, t);
                ComparePasse(pires, lonO, lonL, latO, latL, t);
            }
    Affiche(pires);
    for (const Pire& p : pires)
        EXPECT_LE(p.valeur, kTol) << p.nom;
}

// Literal motion of a body in the 15 minutes of the retrograde test (signed, radians).
double MouvementLitteral(TAstre astre, TModeLilith mode, double t)
{
    AstresDemandes un{};
    un[astre] = true;
    LatitudesPlanetes lat{};
    ParAstre<double> p1{}, p2{};
    lit::CalLgLt(un, mode, lat, p1, t);
    lit::CalLgLt(un, mode, lat, p2, t + PasRetro);
    return std::remainder(p2[astre] - p1[astre], kDeuxPi);
}

// CalPlaBel of both against each other at t; returns the number of flags compared.
int CompareCalPlaBel(std::vector<Pire>& pires, const AstresDemandes& astres, OptionsRetro options,
                     TModeLilith mode, double t, int& stations)
{
    ParAstre<double> lonO, lonL;
    LatitudesPlanetes latO, latL;
    lonO.fill(kIntact);
    lonL.fill(kIntact);
    latO.fill(kIntact);
    latL.fill(kIntact);
    DrapeauxRetro retroO, retroL;
    retroO.fill(true);
    retroL.fill(true);
    CalPlaBel(astres, options, latO, retroO, lonO, mode, t);
    lit::CalPlaBel(astres, options, latL, retroL, lonL, mode, t);
    ComparePasse(pires, lonO, lonL, latO, latL, t);
    int compares = 0;
    for (int i = plMer; i <= plLil; ++i) {
        const std::size_t k = IndiceRetro(static_cast<TAstre>(i));
        if (retroO[k] == retroL[k]) {
            ++compares;
            continue;
        }
        // Different flags only at a station.
        const double mouvement = MouvementLitteral(static_cast<TAstre>(i), mode, t);
        EXPECT_LE(std::fabs(mouvement), kStation) << kNoms[i] << " T=" << t;
        ++stations;
    }
    return compares;
}

TEST(OptimiseContreLitteral, DrapeauxRetrogradesEtPositions)
{
    std::vector<Pire> pires;
    int compares = 0, stations = 0;
    const std::vector<AstresDemandes> selections = Selections();
    const OptionsRetro options[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    const std::vector<double> instants = Instants(3000);
    for (std::size_t k = 0; k < instants.size(); ++k) {
        const double t = instants[k];
        compares += CompareCalPlaBel(pires, selections[0], options[3], llCorrigee, t, stations);
        compares += CompareCalPlaBel(pires, selections[k % selections.size()], options[k % 4],
                                     k % 2 ? llMoyenne : llCorrigee, t, stations);
    }
    Affiche(pires);
    std::cout << "[ measured ] flags compared: " << compares << ", at a station: " << stations << '\n';
    for (const Pire& p : pires)
        EXPECT_LE(p.valeur, kTol) << p.nom;
    EXPECT_EQ(stations, 0);
}

// Instant of a station of `astre` between t0 and t1 (literal motion changing sign), by
// bisection.
double Station(TAstre astre, TModeLilith mode, double t0, double t1)
{
    double m0 = MouvementLitteral(astre, mode, t0);
    for (int k = 0; k < 200; ++k) {
        const double t = 0.5 * (t0 + t1);
        const double m = MouvementLitteral(astre, mode, t);
        if ((m < 0.0) == (m0 < 0.0)) {
            t0 = t;
            m0 = m;
        } else {
            t1 = t;
        }
    }
    return 0.5 * (t0 + t1);
}

TEST(OptimiseContreLitteral, DrapeauxAuxStations)
{
    // Around every station of 2000-2010 the motion in 15 minutes passes through zero: at
    // instants ever closer to it the flags must stay equal as long as that motion exceeds
    // kStation.
    const OptionsRetro options{true, true};
    int stationsVues = 0, compares = 0, egalites = 0, egalesDirectes = 0;
    for (int i = plMer; i <= plLil; ++i) {
        const auto astre = static_cast<TAstre>(i);
        if (astre == plSud)
            continue;  // the North node's stations
        AstresDemandes un{};
        un[astre] = true;
        const double pas = astre == plLil || astre == plNor ? 0.0002 : 0.001;
        double avant = MouvementLitteral(astre, llCorrigee, 0.0);
        for (double t = pas; t <= 0.1; t += pas) {
            const double m = MouvementLitteral(astre, llCorrigee, t);
            if ((m < 0.0) != (avant < 0.0)) {
                ++stationsVues;
                const double ts = Station(astre, llCorrigee, t - pas, t);
                for (int e = 2; e <= 40; ++e)
                    for (const double signe : {-1.0, 1.0}) {
                        const double tk = ts + signe * std::ldexp(1.0, -e) * 1e-3;
                        const double mk = MouvementLitteral(astre, llCorrigee, tk);
                        LatitudesPlanetes lat{};
                        ParAstre<double> lon{};
                        DrapeauxRetro retroO{}, retroL{};
                        CalPlaBel(un, options, lat, retroO, lon, llCorrigee, tk);
                        lit::CalPlaBel(un, options, lat, retroL, lon, llCorrigee, tk);
                        const std::size_t k = IndiceRetro(astre);
                        if (mk == 0.0) {
                            // Equal longitudes to the last bit: direct by the rule. The motion
                            // is then below the rounding of the formulas as written, and the
                            // routines, which compute it more closely, may find it either way.
                            ++egalites;
                            EXPECT_FALSE(retroL[k]);
                            egalesDirectes += !retroO[k];
                        }
                        if (std::fabs(mk) > kStation) {
                            ++compares;
                            EXPECT_EQ(retroO[k], retroL[k]) << kNoms[i] << " T=" << tk << " motion " << mk;
                        }
                    }
            }
            avant = m;
        }
    }
    std::cout << "[ measured ] stations: " << stationsVues << ", flags compared near them: " << compares
              << ", exact ties of the literal formulas: " << egalites << " (direct here too: "
              << egalesDirectes << ")\n";
    EXPECT_GE(stationsVues, 20);
}

TEST(OptimiseContreLitteral, VitessesQuotidiennes)
{
    std::vector<Pire> pires;
    const std::vector<AstresDemandes> selections = Selections();
    const std::vector<double> instants = Instants(1500);
    int differentes = 0;
    for (std::size_t k = 0; k < instants.size(); ++k) {
        // Date-times on both sides of 30 December 1899, whose encoding differs.
        const double dateHeure = TVersDateHeure(instants[k]);
        const AstresDemandes& astres = selections[k % selections.size()];
        const TModeLilith mode = k % 2 ? llMoyenne : llCorrigee;
        // With given flags: the same signs, the same magnitudes.
        DrapeauxRetro retro{};
        for (std::size_t r = 0; r < NbRetros; ++r)
            retro[r] = ((k >> r) & 1u) != 0;
        ParAstre<double> vO, vL;
        vO.fill(kIntact);
        vL.fill(kIntact);
        CalVitessesRetro(astres, retro, vO, mode, dateHeure);
        lit::CalVitessesRetro(astres, retro, vL, mode, dateHeure);
        for (std::size_t i = 0; i < NbAstres; ++i)
            Note(pires, std::string("v.") + kNoms[i], std::fabs(vO[i] - vL[i]));
        // With their own flags: equal unless a flag was decided at a station.
        const OptionsRetro options{k % 3 == 0, k % 5 != 0};
        CalVitesses(astres, options, vO, mode, dateHeure);
        lit::CalVitesses(astres, options, vL, mode, dateHeure);
        for (std::size_t i = 0; i < NbAstres; ++i) {
            if ((vO[i] < 0.0) != (vL[i] < 0.0)) {
                ++differentes;
                continue;
            }
            Note(pires, std::string("v.") + kNoms[i], std::fabs(vO[i] - vL[i]));
        }
    }
    Affiche(pires);
    for (const Pire& p : pires)
        EXPECT_LE(p.valeur, kTol) << p.nom;
    EXPECT_EQ(differentes, 0);
}

// ---------------------------------------------------------------------------------------
// Houses

TEST(OptimiseContreLitteral, CuspidesDeChaqueSysteme)
{
    std::vector<Pire> pires;
    std::vector<double> latitudes = {-90.0, -89.99, -66.56, -45.0, -0.001, 0.0, 0.001,
                                     23.44, 48.8667, 66.56, 75.0, 89.99, 90.0};
    for (int k = 0; k < 60; ++k)
        latitudes.push_back(-89.5 + k * 2.9831);
    std::vector<double> ramcs = {0.0, kDemiPi, kPi, 3.0 * kDemiPi, kPi / 3.0, 2.0 * kPi / 3.0,
                                 kPi / 6.0, 5.0 * kPi / 6.0, std::nextafter(kDeuxPi, 0.0)};
    for (int k = 0; k < 120; ++k)
        ramcs.push_back(std::fmod(0.1 + k * 0.6180339887498949 * kDeuxPi, kDeuxPi));
    for (int code = dmPla; code <= dmAuc; ++code)
        for (const double lat : latitudes)
            for (const double ramc : ramcs) {
                const double phi = Radians(lat);
                ParMaison<double> msO{}, ascO{}, msL{}, ascL{};
                CalMsBel(code, msO, ascO, phi, ramc);
                lit::CalMsBel(code, msL, ascL, phi, ramc);
                for (int c = 0; c < 12; ++c) {
                    const std::string nom = "code" + std::to_string(code);
                    Note(pires, nom + ".cuspide", Ecart(msO[c], msL[c]));
                    Note(pires, nom + ".depuisAsc", Ecart(ascO[c], ascL[c]));
                    EXPECT_TRUE(msO[c] >= 0.0 && msO[c] < kDeuxPi);
                }
            }
    for (int k = 0; k < 5000; ++k) {
        const double psi = -1.5 + k * 0.0006;
        const double r = k * 0.0123;
        Note(pires, "Ascendant", Ecart(CalAscendant(psi, r), lit::CalAscendant(psi, r)));
        Note(pires, "MilieuCiel", Ecart(CalMilieuCiel(r), lit::CalMilieuCiel(r)));
    }
    Affiche(pires);
    for (const Pire& p : pires)
        EXPECT_LE(p.valeur, kTol) << p.nom;
}

// ---------------------------------------------------------------------------------------
// Aspect grids: the same code in every cell

TEST(OptimiseContreLitteral, GrillesDAspects)
{
    std::uint32_t x = 987654321;
    auto hasard = [&x] {
        x = x * 1664525u + 1013904223u;
        return static_cast<double>(x >> 8) / 16777216.0;  // [0, 1)
    };
    const ParAspect<double> angles = [] {
        ParAspect<double> a{};
        for (std::size_t k = 0; k < NbAspects; ++k)
            a[k] = AngleAspect(static_cast<int>(k));
        return a;
    }();
    static OrbesPaires paires;
    int cellules = 0, aspectsTrouves = 0;
    for (int essai = 0; essai < 3000; ++essai) {
        // Orbs of every kind: the defaults, random ones, none, wider than the gaps between
        // aspects, negative.
        ParAspect<double> orbes = OrbesEnRadians(OrbesParDefaut);
        if (essai % 4 == 1)
            for (double& o : orbes)
                o = Radians(std::floor(hasard() * 13.0));
        if (essai % 4 == 2)
            for (double& o : orbes)
                o = Radians(std::floor(hasard() * 220.0) - 10.0);
        ParAspect<bool> aspects;
        for (bool& b : aspects)
            b = essai % 3 == 0 || hasard() < 0.7;
        ParAstreGrille<bool> avec;
        for (bool& b : avec)
            b = essai % 5 == 0 || hasard() < 0.85;
        ParAstre<bool> calcules, calculesB;
        for (std::size_t k = 0; k < NbAstres; ++k) {
            calcules[k] = hasard() < 0.9;
            calculesB[k] = hasard() < 0.9;
        }
        ParAstre<double> a{}, b{};
        for (std::size_t k = 0; k < NbAstres; ++k) {
            a[k] = hasard() * kDeuxPi;
            b[k] = hasard() * kDeuxPi;
        }
        // Exactly on a window's edge, a hair inside or outside, on the far side of 0 Belier,
        // and longitudes that are not normalised.
        for (int k = 0; k < 6; ++k) {
            const std::size_t i = static_cast<std::size_t>(hasard() * 13.0), j = i + 1;
            const std::size_t asp = static_cast<std::size_t>(hasard() * 12.0);
            const double bord = angles[asp] + (hasard() < 0.5 ? orbes[asp] : -orbes[asp]);
            const double ecart = k % 3 == 0 ? bord : std::nextafter(bord, k % 3 == 1 ? 0.0 : 9.0);
            a[j] = a[i] + (hasard() < 0.5 ? ecart : -ecart);
            b[j] = Centrer(a[j]);
        }
        if (essai % 7 == 0) {
            a[plLil] = -0.3;
            a[plNor] = 7.5;
            b[plSud] = -7.0;
        }
        const double asc = hasard() * kDeuxPi, mc = hasard() * kDeuxPi;
        OrbesTheme o;
        o.parAspect = orbes;
        if (essai % 6 == 5) {
            for (auto& plan : paires)
                for (auto& ligne : plan)
                    for (double& v : ligne)
                        v = Radians(std::floor(hasard() * 12.0));
            o.orbeSpe = true;
            o.paires = &paires;
        }
        // Every fourth chart has no houses: its angles drop out of the grids.
        const bool maisons = essai % 4 != 3;
        GrilleAspects g{}, gL{};
        CalGrilleTheme(a, asc, mc, calcules, maisons, avec, aspects, o, g);
        literal::CalGrilleTheme(a, asc, mc, calcules, maisons, avec, aspects, o, gL);
        EXPECT_EQ(g, gL) << "essai " << essai;
        CalGrilleDeuxThemes(a, asc, mc, calcules, maisons, b, mc, asc, calculesB, maisons, avec, aspects, o, g);
        literal::CalGrilleDeuxThemes(a, asc, mc, calcules, maisons, b, mc, asc, calculesB, maisons, avec, aspects, o, gL);
        EXPECT_EQ(g, gL) << "essai " << essai;
        const double orbe = orbes[static_cast<std::size_t>(essai) % NbAspects];
        GrilleMobiles m{}, mL{};
        CalGrilleMobiles(b, calculesB, a, asc, mc, calcules, maisons, avec, aspects, orbe, m);
        literal::CalGrilleMobiles(b, calculesB, a, asc, mc, calcules, maisons, avec, aspects, orbe, mL);
        EXPECT_EQ(m, mL) << "essai " << essai;
        for (const auto& ligne : gL)
            for (const std::int32_t c : ligne) {
                ++cellules;
                aspectsTrouves += c >= 0;
            }
    }
    std::cout << "[ measured ] cells compared: " << cellules << ", holding an aspect: " << aspectsTrouves
              << '\n';
    EXPECT_GT(aspectsTrouves, cellules / 10);
}

} // namespace
