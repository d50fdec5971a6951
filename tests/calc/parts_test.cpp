/*
 * Checks part and point formulas on a chart worked out by hand. CalPaBel fills the requested parts
 * from planet longitudes and house cusps, CalPtBel fills the points, DisponibilitesParts decides
 * which parts can be offered given the computed planets, and CalParts gives Fortune. Both CalPaBel
 * and CalPtBel write only the slots they are asked for, so the tests prefill the outputs with
 * values outside [0, 2π) and check which ones changed. All angles are in radians.
 */
#include "calc/parts.h"
#include "calc/timeangles.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvarinth;

namespace {

double Deg(double d)
{
    return Radians(d);
}

// A chart in whole degrees whose parts are easy to work out by hand: equal houses from
// 15 Belier, so C5 = 135 (Lion, ruled by the Sun), C7 = 195 (Balance, Venus),
// C9 = 255 (Sagittaire, Jupiter), C10 = 285 (Capricorne, Saturn).
struct Theme {
    // Only indices 0 to 9 are set by the constructor, so every later body stays at 0.
    ParAstre<double> pl{};
    ParMaison<double> ms{};
    ParAstre<bool> calcules{};
    Theme()
    {
        const double degres[10] = {10, 50, 20, 70, 100, 130, 200, 250, 290, 320};
        for (int i = 0; i < 10; ++i)
            pl[i] = Deg(degres[i]);
        for (int k = 0; k < 12; ++k)
            ms[k] = Deg(15.0 + 30.0 * k);
        calcules.fill(true);
    }
};

} // namespace

TEST(Parts, FormulesSurUnThemeCalculeALaMain)
{
    const Theme t;
    // Expected parts in degrees, one per TPart in index order (31 entries).
    const ParPart<double> attendu{335, 205, 325, 45,  140, 105, 315, 140, 315, 355, 255,
                                  295, 35,  125, 245, 25,  135, 75,  205, 255, 295, 325,
                                  175, 255, 195, 95,  255, 215, 140, 335, 145};
    ParPart<bool> toutes{};
    toutes.fill(true);
    ParPart<double> pa{};
    CalPaBel(t.pl, t.ms, pa, toutes, t.calcules);
    for (std::size_t p = 0; p < NbParts; ++p) {
        EXPECT_NEAR(Degres(pa[p]), attendu[p], 1e-9) << "part " << p;
        // Every written part must be normalised into [0, 2π).
        EXPECT_TRUE(pa[p] >= 0.0 && pa[p] < kDeuxPi);
    }
}

TEST(Parts, MaitreDuMilieuDuCiel)
{
    Theme t;
    // Distinctive values for Mars and Uranus, so the result shows which ruler was picked.
    t.pl[plMar] = Deg(111.0);
    t.pl[plUra] = Deg(222.0);
    ParPart<bool> car{};
    car[paCar] = true;
    ParPart<double> pa{};
    t.ms[msMaison10] = Deg(225.0); // Scorpion: Mars
    CalPaBel(t.pl, t.ms, pa, car, t.calcules);
    // ASC plus the ruler of the MC minus the 10-degree body: 15 + 111 − 10 = 116.
    EXPECT_NEAR(Degres(pa[paCar]), 15.0 + 111.0 - 10.0, 1e-9);
    // Verseau is taken as ruled by Uranus here, and the check below gives Poissons to Neptune.
    t.ms[msMaison10] = Deg(305.0); // Verseau: Uranus
    CalPaBel(t.pl, t.ms, pa, car, t.calcules);
    EXPECT_NEAR(Degres(pa[paCar]), 15.0 + 222.0 - 10.0, 1e-9);
    EXPECT_EQ(MaitreSigne(sgPoi), plNep);
    EXPECT_EQ(MaitreSigne(sgVie), plMer);
}

TEST(Parts, AmeEtFortuneSymetriquesAutourDeLAscendant)
{
    // The ascendants 0 and 359.9 and the Moon at 359 push the sums across the 0/360 seam.
    for (double asc : {0.0, 15.0, 123.4, 359.9})
        for (double sol : {0.5, 181.0, 300.0})
            for (double lun : {0.0, 90.0, 359.0}) {
                ParAstre<double> pl{};
                pl[plSol] = Deg(sol);
                pl[plLun] = Deg(lun);
                ParMaison<double> ms{};
                ms[0] = Deg(asc);
                // No planet is marked computed, yet paAme must still be written, so the Ame
                // formula does not consult these flags.
                ParAstre<bool> calc{};
                ParPart<bool> ame{};
                ame[paAme] = true;
                ParPart<double> pa{};
                CalPaBel(pl, ms, pa, ame, calc);
                double fortune = -1.0;
                CalParts(fortune, pl[plLun], pl[plSol], ms[0]);
                // Ame mirrors Fortune about the ascendant: Ame + Fortune − 2·ASC, reduced into
                // (−π, π], must be 0.
                EXPECT_NEAR(std::remainder(pa[paAme] + fortune - 2.0 * ms[0], kDeuxPi), 0.0, 1e-12);
            }
}

TEST(Parts, SansPlutonLesPartsQuiLeDemandentGardentLeurValeur)
{
    Theme t;
    t.calcules[plPlu] = false;
    ParPart<bool> toutes{};
    toutes.fill(true);
    ParPart<double> pa{};
    // The sentinel −7 is outside [0, 2π), so a slot that still holds it was not written.
    pa.fill(-7.0);
    CalPaBel(t.pl, t.ms, pa, toutes, t.calcules);
    // Pluto's three parts and the seven that need all ten planets keep their previous value.
    for (TPart p : {paMag, paTra, paKar, paCar, paLia, paCh1, paCf1, paCh2, paCf2, paSpi})
        EXPECT_EQ(pa[p], -7.0) << p;
    // These parts do not depend on Pluto, so they are still computed.
    for (TPart p : {paAme, paVoc, paInt, paCla, paEso, paAst})
        EXPECT_NE(pa[p], -7.0) << p;
    // Only requested slots are written.
    ParPart<bool> une{};
    une[paHar] = true;
    ParPart<double> pb{};
    pb.fill(-7.0);
    CalPaBel(t.pl, t.ms, pb, une, t.calcules);
    for (std::size_t p = 0; p < NbParts; ++p)
        EXPECT_EQ(pb[p] == -7.0, p != paHar) << p;
}

TEST(Parts, Disponibilite)
{
    ParAstre<bool> tous{};
    tous.fill(true);
    ParPart<bool> flags{};
    flags.fill(false);
    // With true, every flag from index 1 on is set, while paAme is left unchanged.
    DisponibilitesParts(true, tous, flags);
    EXPECT_FALSE(flags[paAme]); // left as the user set it
    for (std::size_t p = 1; p < NbParts; ++p)
        EXPECT_TRUE(flags[p]) << p;

    ParAstre<bool> sansUranus = tous;
    sansUranus[plUra] = false;
    flags.fill(true);
    DisponibilitesParts(true, sansUranus, flags);
    for (std::size_t p = 0; p < NbParts; ++p) {
        const bool attendu = !(p == paInt || p == paAmi || p == paAst || p == paEso || p == paCar ||
                               p == paLia || p == paCh1 || p == paCf1 || p == paCh2 || p == paCf2 ||
                               p == paSpi);
        EXPECT_EQ(flags[p], attendu) << p;
    }
    flags.fill(true);
    // With false, every flag from index 1 on is cleared, and paAme again keeps its value.
    DisponibilitesParts(false, tous, flags);
    EXPECT_TRUE(flags[paAme]);
    for (std::size_t p = 1; p < NbParts; ++p)
        EXPECT_FALSE(flags[p]) << p;
}

TEST(Points, FormulesEtPointsSansCalcul)
{
    const Theme t;
    ParPoint<bool> tous{};
    tous.fill(true);
    ParPoint<double> pt{};
    pt.fill(-1.0);
    CalPtBel(t.pl, t.ms, pt, tous);
    EXPECT_NEAR(Degres(pt[ptZen]), 285.0, 1e-9); // C7 + 90 = ASC + 270
    // Nadir is the Zenith turned half a circle: 285 − 180 = 105.
    EXPECT_NEAR(Degres(pt[ptNad]), 105.0, 1e-9);
    EXPECT_NEAR(Degres(pt[ptGai]), 190.0, 1e-9);
    EXPECT_NEAR(Degres(pt[ptIll]), 235.0, 1e-9);
    EXPECT_NEAR(Degres(pt[ptAsk]), 225.0, 1e-9);
    EXPECT_NEAR(Degres(pt[ptRed]), 45.0, 1e-9);
    // These points have no formula in CalPtBel and stay at the sentinel even when they are
    // requested.
    for (TPointAstro p : {ptEst, ptOue, ptVer, ptAnt, ptNor, ptSud})
        EXPECT_EQ(pt[p], -1.0) << p;
    double fortune = 0.0;
    CalParts(fortune, t.pl[plLun], t.pl[plSol], t.ms[0]);
    // Exact equality: Illumination is Fortune plus π passed through Centrer, bit for bit.
    EXPECT_EQ(pt[ptIll], Centrer(fortune + kPi));

    ParPoint<bool> aucun{};
    ParPoint<double> pu{};
    pu.fill(-1.0);
    CalPtBel(t.pl, t.ms, pu, aucun);
    for (double v : pu)
        EXPECT_EQ(v, -1.0);
}

// The listings ask which points have a value: exactly those CalPtBel writes.
TEST(Points, AvecFormuleSiEtSeulementSiCalcule)
{
    const Theme t;
    // Each point is requested alone, so a write can come only from its own formula.
    for (int p = 0; p < static_cast<int>(NbPoints); ++p) {
        ParPoint<bool> seul{};
        seul[static_cast<std::size_t>(p)] = true;
        ParPoint<double> pt{};
        pt.fill(-1.0);
        CalPtBel(t.pl, t.ms, pt, seul);
        EXPECT_EQ(pt[static_cast<std::size_t>(p)] != -1.0, PointAvecFormule(static_cast<TPointAstro>(p))) << p;
    }
}

TEST(Fortune, AscendantPlusLuneMoinsSoleil)
{
    double f = -1.0;
    // Arguments are Moon, Sun, then ASC: 5 + 10 − 350 = −335, which wraps to 25.
    CalParts(f, Deg(10.0), Deg(350.0), Deg(5.0));
    EXPECT_NEAR(Degres(f), 25.0, 1e-9);
    // 0 + 350 − 10 = 340, which is already in range.
    CalParts(f, Deg(350.0), Deg(10.0), Deg(0.0));
    EXPECT_NEAR(Degres(f), 340.0, 1e-9);
}
