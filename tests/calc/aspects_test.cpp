#include "calc/aspects.h"
#include "calc/names.h"
#include "calc/timeangles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace kelvarinth;

namespace {

double Deg(double d)
{
    return Radians(d);
}

OrbesTheme OrbesDefaut()
{
    OrbesTheme o;
    o.parAspect = OrbesEnRadians(OrbesParDefaut);
    return o;
}

} // namespace

TEST(Aspects, Angles)
{
    EXPECT_EQ(AngleAspect(apConjonction), 0.0);
    EXPECT_NEAR(Degres(AngleAspect(apBiQuintil)), 144.0, 1e-12);
    EXPECT_NEAR(AngleAspect(apOpposition), kPi, 1e-15);
}

struct CasAspect {
    double a, b; // degrees
    int code;
};

class AspectDefaut : public ::testing::TestWithParam<CasAspect> {};

TEST_P(AspectDefaut, OrbesParDefaut)
{
    const CasAspect c = GetParam();
    const std::int32_t r = TestAspect(OrbesDefaut(), AspectsVisiblesParDefaut, Deg(c.b) - Deg(c.a), 0, 1);
    EXPECT_EQ(r, c.code) << c.a << " " << c.b;
}

INSTANTIATE_TEST_SUITE_P(
    Separations, AspectDefaut,
    ::testing::Values(CasAspect{359, 1, apConjonction}, CasAspect{1, 359, apConjonction},
                      CasAspect{0, 9.9, apConjonction}, CasAspect{0, 10.1, -1},
                      CasAspect{0, 30, -1},  // semi-sextile is off by default
                      CasAspect{10, 73, apSextil}, CasAspect{100, 5, apCarre},
                      CasAspect{0, 127.9, apTrigone}, CasAspect{0, 128.1, -1},
                      CasAspect{350, 175, apOpposition}, CasAspect{0, 189, apOpposition}, CasAspect{0, 190.5, -1},
                      CasAspect{0, 169.5, -1}));

TEST(Aspects, BornesDeLOrbeExclues)
{
    const OrbesTheme o = OrbesDefaut();
    const double angle = AngleAspect(apSextil), orbe = o.parAspect[apSextil];
    // Exactly angle + orb and exactly angle - orb are outside; a hair inside is an aspect.
    EXPECT_EQ(TestAspect(o, AspectsVisiblesParDefaut, angle + orbe, 0, 1), -1);
    EXPECT_EQ(TestAspect(o, AspectsVisiblesParDefaut, angle - orbe, 0, 1), -1);
    EXPECT_EQ(TestAspect(o, AspectsVisiblesParDefaut, std::nextafter(angle + orbe, 0.0), 0, 1), apSextil);
    EXPECT_EQ(TestAspect(o, AspectsVisiblesParDefaut, std::nextafter(angle - orbe, 9.0), 0, 1), apSextil);
    // The same boundaries for the single-orb test; the separation may come negative.
    const double un = Radians(1.0);
    const double carre = AngleAspect(apCarre);
    EXPECT_EQ(TestAspectOrbeUnique(AspectsVisiblesParDefaut, un, carre + un), -1);
    EXPECT_EQ(TestAspectOrbeUnique(AspectsVisiblesParDefaut, un, -(carre - un)), -1);
    EXPECT_EQ(TestAspectOrbeUnique(AspectsVisiblesParDefaut, un, -std::nextafter(carre - un, 9.0)), apCarre);
}

TEST(Aspects, OrbesQuiSeChevauchentLePlusPetitIndiceGagne)
{
    OrbesTheme o = OrbesDefaut();
    o.parAspect[apConjonction] = Deg(30.0);
    ParAspect<bool> tous{};
    tous.fill(true);
    EXPECT_EQ(TestAspect(o, tous, Deg(29.0), 0, 1), apConjonction);
    o.parAspect[apConjonction] = Deg(10.0);
    EXPECT_EQ(TestAspect(o, tous, Deg(29.0), 0, 1), apDemiSextil);
    EXPECT_EQ(TestAspectOrbeUnique(tous, Deg(20.0), Deg(15.0)), apConjonction);
}

TEST(Aspects, OrbesParPaireSansOrdre)
{
    OrbesTheme o = OrbesDefaut();
    OrbesPaires paires{};
    RemplitOrbesPaires(o.parAspect, paires);
    paires[apCarre][avMercure][avSaturne] = Deg(9.0);
    o.paires = &paires;
    const double d = Deg(98.0);
    EXPECT_EQ(TestAspect(o, AspectsVisiblesParDefaut, d, avMercure, avSaturne), -1); // switch off
    o.orbeSpe = true;
    EXPECT_EQ(TestAspect(o, AspectsVisiblesParDefaut, d, avMercure, avSaturne), apCarre);
    EXPECT_EQ(TestAspect(o, AspectsVisiblesParDefaut, -d, avSaturne, avMercure), apCarre);
    EXPECT_EQ(TestAspect(o, AspectsVisiblesParDefaut, d, avMercure, avJupiter), -1);
}

namespace {

struct Theme {
    ParAstre<double> pl{};
    ParAstre<bool> calcules{};
    double asc = Deg(100.0), mc = Deg(10.0);
    Theme()
    {
        for (int i = 0; i < 14; ++i)
            pl[i] = Deg(7.0 * i * i);
        calcules.fill(true);
    }
};

} // namespace

TEST(Grilles, UnTheme)
{
    Theme t;
    t.calcules[plJup] = false;
    ParAstreGrille<bool> avec = AvecParDefaut;
    avec[avMaison01] = true;
    avec[avSaturne] = false;
    GrilleAspects g{};
    CalGrilleTheme(t.pl, t.asc, t.mc, t.calcules, true, avec, AspectsVisiblesParDefaut, OrbesDefaut(), g);
    auto participe = [&](int k) { return avec[k] && (k >= 14 || t.calcules[k]); };
    auto lon = [&](int k) { return k == 14 ? t.asc : (k == 15 ? t.mc : t.pl[k]); };
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            std::int32_t attendu;
            if (j <= i)
                attendu = GrilleDiagonale;
            else if (!participe(j))
                attendu = GrilleHorsJeu;
            else if (!participe(i))
                attendu = GrilleSansAspect; // a row that does not take part is not evaluated
            else
                attendu = TestAspect(OrbesDefaut(), AspectsVisiblesParDefaut, lon(j) - lon(i), i, j);
            EXPECT_EQ(g[i][j], attendu) << i << " " << j;
        }
    // A few cells worked out by hand: Sun 0, Moon 7, Mercury 28, Venus 63, Mars 112 degrees.
    EXPECT_EQ(g[avSoleil][avLune], apConjonction);
    EXPECT_EQ(g[avSoleil][avVenus], apSextil);
    EXPECT_EQ(g[avLune][avMars], -1); // 105 degrees
    EXPECT_EQ(g[avVenus][avMaison01], -1); // 37 degrees
    EXPECT_EQ(g[avMars][avMaison01], GrilleSansAspect); // 12 degrees, beyond the 10-degree orb
    EXPECT_EQ(g[avVenus][avMars], -1);                  // 49 degrees
    EXPECT_EQ(g[avMercure][avMaison01], GrilleSansAspect); // 72 degrees: the quintile is off
    EXPECT_EQ(g[avLune][avJupiter], GrilleHorsJeu);       // Jupiter not computed
    EXPECT_EQ(g[avSaturne][avUranus], GrilleSansAspect);  // Saturn's row is not evaluated
    EXPECT_EQ(g[avSoleil][avSaturne], GrilleHorsJeu);
    EXPECT_EQ(g[avMaison01][avMaison10], GrilleHorsJeu);  // MC off by default
}

TEST(Grilles, SansAspectsActifsToutEstSansAspect)
{
    const Theme t;
    ParAstreGrille<bool> avec{};
    avec.fill(true);
    ParAspect<bool> aucun{};
    GrilleAspects g{};
    CalGrilleTheme(t.pl, t.asc, t.mc, t.calcules, true, avec, aucun, OrbesDefaut(), g);
    for (int i = 0; i < 16; ++i)
        for (int j = i + 1; j < 16; ++j)
            EXPECT_EQ(g[i][j], GrilleSansAspect);
}

TEST(Grilles, DeuxThemesEtMobiles)
{
    const Theme a;
    Theme b;
    b.pl[plSol] = Deg(181.0);
    b.calcules[plLun] = false;
    ParAstreGrille<bool> avec{};
    avec.fill(true);
    avec[avLilith] = false;
    GrilleAspects g{};
    CalGrilleDeuxThemes(a.pl, a.asc, a.mc, a.calcules, true, b.pl, b.asc, b.mc, b.calcules, true, avec,
                        AspectsVisiblesParDefaut, OrbesDefaut(), g);
    EXPECT_EQ(g[avSoleil][avSoleil], apOpposition); // every cell, the diagonal too
    EXPECT_EQ(g[avLune][avLune], GrilleHorsJeu);    // B's Moon not computed
    EXPECT_EQ(g[avLune][avSoleil], apOpposition);   // A's Moon at 7, B's Sun at 181
    EXPECT_EQ(g[avLilith][avSoleil], GrilleHorsJeu);
    EXPECT_EQ(g[avMaison01][avMaison01], apConjonction);

    GrilleMobiles m{};
    ParAstre<bool> mobiles{};
    mobiles[plSol] = mobiles[plMar] = true;
    ParAstre<double> pm{};
    pm[plSol] = Deg(100.5); // 0.5 from the Ascendant, 1.5 from nothing else within 1 degree
    pm[plMar] = Deg(29.5);  // 1.5 from Mercury: outside the 1-degree orb
    CalGrilleMobiles(pm, mobiles, a.pl, a.asc, a.mc, a.calcules, true, avec, AspectsVisiblesParDefaut,
                     Radians(1.0), m);
    EXPECT_EQ(m[plSol][avMaison01], apConjonction);
    EXPECT_EQ(m[plSol][avMaison10], apCarre);   // 90.5 degrees from the MC at 10
    EXPECT_EQ(m[plMar][avMercure], GrilleSansAspect);
    EXPECT_EQ(m[plLun][avSoleil], GrilleHorsJeu); // moving Moon not computed
    EXPECT_EQ(m[plSol][avLilith], GrilleHorsJeu);
}

// The nearest-aspect search of the detail windows.
namespace {

struct CasProche {
    const char* nom;
    double lon1, lon2;            // degrees
    int orbeConjonction;          // degrees; the other orbs are the defaults
    bool aucunAspect;             // every aspect switched off
    double orbeUnique;            // degrees; > 0: one orb for every aspect (moving bodies)
    std::int32_t aspect;
    int pas;
    double separation;            // degrees, where the aspect was met
};

class AspectProcheTable : public testing::TestWithParam<CasProche> {};

} // namespace

TEST_P(AspectProcheTable, PremierAspectRencontre)
{
    const CasProche& c = GetParam();
    ParAspect<int> orbesDeg = OrbesParDefaut;
    orbesDeg[apConjonction] = c.orbeConjonction;
    OrbesTheme orbes;
    orbes.parAspect = OrbesEnRadians(orbesDeg);
    ParAspect<bool> aspects = AspectsVisiblesParDefaut;
    if (c.aucunAspect)
        aspects.fill(false);
    const double d = Deg(c.lon2) - Deg(c.lon1);
    std::vector<int> etapes;
    const AspectProche r = ChercheAspectProche(
        d,
        [&](double u) {
            return c.orbeUnique > 0.0 ? TestAspectOrbeUnique(aspects, Deg(c.orbeUnique), u)
                                      : TestAspect(orbes, aspects, u, avSoleil, avMars);
        },
        [&](int n) {
            etapes.push_back(n);
            return true;
        });
    EXPECT_EQ(r.aspect, c.aspect);
    EXPECT_EQ(r.pas, c.pas);
    EXPECT_FALSE(r.arrete);
    ASSERT_EQ(static_cast<int>(etapes.size()), c.pas);
    EXPECT_EQ(etapes.back(), c.pas);
    if (c.aspect >= 0) {
        EXPECT_NEAR(Degres(r.separation), c.separation, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Aspects, AspectProcheTable,
    testing::Values(
        // Already inside the conjunction's 10-degree window: the first step finds it.
        CasProche{"deuxDegres", 10.0, 12.0, 10, false, 0.0, apConjonction, 1, 2.0 + 1.0 / 60.0},
        // 100 degrees: down to the square's 96-degree edge takes 240 minutes, and the edge
        // itself is outside; the trine's 112 degrees would need 721 steps.
        CasProche{"carre", 20.0, 120.0, 10, false, 0.0, apCarre, 241, 96.0 - 1.0 / 60.0},
        // Across 0 Belier the separation is the short arc.
        CasProche{"carreParBelier", 300.0, 40.0, 10, false, 0.0, apCarre, 241, 96.0 - 1.0 / 60.0},
        // 105 degrees with one 6-degree orb: square and trine are both 9 degrees away, the
        // larger separation wins.
        CasProche{"egaliteTrigone", 0.0, 105.0, 10, false, 6.0, apTrigone, 541, 114.0 + 1.0 / 60.0},
        // A transit 93 degrees from its point with the 1-degree orb: 2 degrees to the square.
        CasProche{"transit", 0.0, 93.0, 10, false, 1.0, apCarre, 121, 91.0 - 1.0 / 60.0},
        // Nothing switched on: the whole half-circle is searched in vain.
        CasProche{"aucun", 0.0, 100.0, 10, true, 0.0, GrilleSansAspect, BorneAspectProche, 0.0},
        CasProche{"aucunOrbeUnique", 0.0, 3.0, 10, true, 1.0, GrilleSansAspect, BorneAspectProche, 0.0}),
    [](const testing::TestParamInfo<CasProche>& i) { return std::string(i.param.nom); });

TEST(Aspects, AspectProcheArreteParLAppelant)
{
    ParAspect<bool> aucun{};
    int tests = 0;
    const AspectProche r = ChercheAspectProche(
        Deg(50.0),
        [&](double u) {
            ++tests;
            return TestAspectOrbeUnique(aucun, Deg(1.0), u);
        },
        [](int n) { return n < 5; });
    EXPECT_TRUE(r.arrete);
    EXPECT_EQ(r.aspect, GrilleSansAspect);
    EXPECT_EQ(r.pas, 4);
    EXPECT_EQ(tests, 8);  // two copies per step taken, none after the stop
}
