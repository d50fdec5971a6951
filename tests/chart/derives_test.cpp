// Derived charts: composite, comparison, progressed, returns, lunations, natal phase and
// mundane charts.
#include "aides.h"

#include "calc/moon.h"
#include "calc/positions.h"
#include "calc/sun.h"
#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/pipeline.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// Builds a chart record with the default settings of the given chart code and turns on natal
// aspects, transits and transit aspects, so the derivation routines fill the transit longitudes
// and the transit grid that the tests read.
Theme Prepare(int type)
{
    Theme th;
    th.Reglages = ParametresParDefaut(type);
    th.Affichage.AspectsNatal = true;
    th.Affichage.Transits = true;
    th.Affichage.AspectsTransits = true;
    return th;
}

TEST(Composite, SoleilsA350Et10DonnentZero)
{
    const double debut = DateHeureVersT(DH(1985, 3, 1));
    // Each person is born at the instant the Sun reaches the given longitude, found by a search
    // over a short window after the start instant. The two Suns, at 350 and 10 degrees, lie on
    // either side of 0, so their midpoint along the shorter arc is 0, not 180.
    const PersonneTheme a = Personne(TVersDateHeure(InstantSoleilA(Radians(350.0), debut, debut + 0.0008)));
    const PersonneTheme b = Personne(TVersDateHeure(InstantSoleilA(Radians(10.0), debut, debut + 0.0012)));
    Theme th = Prepare(5);
    InitThemeComposite(th, a, b, DH(2026, 12, 13, 12, 0));
    CalculeThemeComposite(th);
    // 350 and 10 are 20 degrees apart across 0, so the composite Sun lands on 0 degrees within
    // 1e-6 radians.
    EXPECT_LT(DistanceAngulaire(th.PlBel[plSol], 0.0), 1e-6);

    // Houses: the composite Ascendant, the other cusps from it by midpoints of the arcs.
    Theme ta = Prepare(5), tb = Prepare(5);
    // Each person's own chart is computed so that the expected composite cusps and points can be
    // rebuilt from theirs.
    InitThemeNatal(ta, a, 0.0);
    InitThemeNatal(tb, b, 0.0);
    CalTheme(ta);
    CalTheme(tb);
    // The composite Ascendant is the midpoint of the two natal Ascendants. Every other cusp,
    // Fortune, the Ascendant-relative longitudes and the transits are measured from it.
    const double asc = PointMilieu(ta.MsBel[msMaison1], tb.MsBel[msMaison1]);
    EXPECT_NEAR(th.MsBel[msMaison1], asc, 1e-12);
    // Cusp k is the composite Ascendant plus the midpoint of the two persons' cusp k, each
    // measured from its own Ascendant (MsAsc), brought back into range by Centrer.
    for (int k = 1; k < 12; ++k)
        EXPECT_NEAR(th.MsBel[k], Centrer(asc + PointMilieu(ta.MsAsc[k], tb.MsAsc[k])), 1e-12) << k;
    // The South node is set opposite the composite North node rather than averaged. Lilith is a
    // plain midpoint, and Fortune is Ascendant plus Moon minus Sun from the composite positions.
    EXPECT_NEAR(th.PlBel[plSud], Centrer(th.PlBel[plNor] + kPi), 1e-12);
    EXPECT_NEAR(th.PlBel[plLil], PointMilieu(ta.PlBel[plLil], tb.PlBel[plLil]), 1e-12);
    EXPECT_NEAR(th.PlBel[plFor], Centrer(asc + th.PlBel[plLun] - th.PlBel[plSol]), 1e-12);
    EXPECT_NEAR(th.PlAsc[plMar], Centrer(th.PlBel[plMar] - asc), 1e-12);
    // Transits of the working date against the composite Ascendant.
    EXPECT_NEAR(th.TrAsc[plSat], Centrer(th.TrBel[plSat] - asc), 1e-12);
    // The Saturn-Sun cell is filled because Prepare switched transit aspects on.
    EXPECT_NE(th.GrilleTra[plSat][avSoleil], GrilleHorsJeu);

    // Its solar return comes back to the composite Sun.
    Theme rs = Prepare(41);
    // This is a solar return of the composite, code 41. Its Sun must come back within 5e-6 radians
    // of the composite Sun, in the working date's year, at person a's residence latitude.
    InitRevolutionSolaireComposite(rs, th, DH(2026, 12, 13, 12, 0));
    EXPECT_EQ(rs.TypeTheme, 41);
    EXPECT_LE(DistanceAngulaire(CalSoleil(rs.SiecleTheme).lambda, th.PlBel[plSol]), 5e-6);
    EXPECT_EQ(rs.Annee1, 2026);
    EXPECT_EQ(rs.Lieu.Latitude, a.Residence.Latitude);
}

TEST(Comparaison, GrilleEntreDeuxThemes)
{
    const PersonneTheme a = Personne(DH(1990, 5, 17, 14, 30));
    Comparaison c;
    const ParametresTheme r = ParametresParDefaut(6);
    // Person a is compared with itself under the default settings of code 6, so cells [i][j] and
    // [j][i] describe the same pair of longitudes.
    CalculeComparaison(c, a, a, r);
    // A chart against itself: every taking-part point is conjunct with itself, and the
    // grid is symmetric.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(c.Grille[i][i], apConjonction) << i;
    // Symmetry is checked over the whole 16 x 16 grid, out-of-play cells included.
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            EXPECT_EQ(c.Grille[i][j], c.Grille[j][i]);
    // The North node against the Sun stays out of play even though both longitudes exist.
    EXPECT_EQ(c.Grille[avNoeudNord][avSoleil], GrilleHorsJeu);
    EXPECT_NE(c.A.PlBel[plFor], 0.0); // Fortune of each person
    EXPECT_EQ(c.A.TypeTheme, 6);
}

TEST(Progresse, NJoursApresLaNaissance)
{
    const PersonneTheme p = Personne(DH(1990, 5, 17, 14, 30));
    Theme th = Prepare(9);
    // Less than a year old: the birth instant itself.
    InitThemeProgresse(th, p, DH(1990, 8, 25));
    EXPECT_EQ(th.SiecleTheme, p.SiecleNatal);
    EXPECT_EQ(th.Annee1, 1990);
    // Thirty whole years separate 1990-05-17 from 2020-06-01. At one day per year the instant
    // falls 30 days after birth, which is 30/36525 in the T unit, and the progressed year runs
    // from 2020 to 2021.
    InitThemeProgresse(th, p, DH(2020, 6, 1));
    EXPECT_DOUBLE_EQ(th.SiecleTheme, p.SiecleNatal + 30.0 / 36525.0);
    EXPECT_EQ(th.Annee1, 2020);
    EXPECT_EQ(th.Annee2, 2021);
    // Progressed charts keep their houses when computed for display.
    CalculeThemeGraphique(th);
    EXPECT_NE(th.MsBel[msMaison1], 0.0); // houses included
}

TEST(Revolutions, TypesEtLieux)
{
    // Each chart code maps to the lunar-return code built from it. Codes 0 and 9 give 7, codes 4
    // and 8 give 8, and the composite 5 and codes 41 and 42 give 42, while 7 maps to itself.
    const std::pair<int, int> cas[] = {{0, 7}, {9, 7}, {4, 8}, {8, 8}, {5, 42}, {41, 42}, {42, 42}, {7, 7}};
    for (auto [source, attendu] : cas)
        EXPECT_EQ(TypeRevolutionLunaire(source), attendu) << source;

    const PersonneTheme p = Personne(DH(1990, 5, 17, 14, 30));
    Theme rs = Prepare(4);
    // The solar return is dated in the working date's year, and its latitude string is expected as
    // "4545".
    InitRevolutionSolaire(rs, p, DH(2026, 12, 13, 12, 0));
    EXPECT_EQ(rs.Annee1, 2026);
    EXPECT_EQ(rs.Lieu.Latitude, "4545");
    CalculeThemeGraphique(rs);

    Theme rl = Prepare(8);
    // A lunar return built from the solar return has code 8 and source year 2026. Its Moon is back
    // within 5e-6 radians of the solar return's Moon, at an instant no later than the working
    // date.
    InitRevolutionLunaire(rl, rs, DH(2026, 12, 13, 12, 0));
    EXPECT_EQ(rl.TypeTheme, 8);
    EXPECT_EQ(rl.AnneeSource, 2026);
    EXPECT_LE(DistanceAngulaire(CalLuneLongitude(rl.SiecleTheme), rs.PlBel[plLun]), 5e-6);
    EXPECT_LE(rl.SiecleTheme, DateHeureVersT(DH(2026, 12, 13, 12, 0)));
}

TEST(Lunaison, ThemeDeLaNouvelleLuneK)
{
    const PersonneTheme p = Personne(DH(1990, 5, 17, 14, 30));
    // These are the new moons around birth; the chart is cast for entry 2 of nouvellesLunes.
    const LunaisonsNatales l = CalLunaisonsNatales(p.SiecleNatal);
    Theme th = Prepare(13);
    InitThemeLunaison(th, p, l, 2, DH(2026, 1, 1));
    EXPECT_EQ(th.TypeTheme, 13);
    // The chart instant is copied from the chosen new moon, so Sun and Moon are conjunct within
    // 1e-5 radians.
    EXPECT_EQ(th.SiecleTheme, l.nouvellesLunes[2].moment.T);
    CalculeThemeGraphique(th);
    EXPECT_LT(DistanceAngulaire(th.PlBel[plSol], th.PlBel[plLun]), 1e-5);
    // Index 5 is refused with invalid_argument.
    EXPECT_THROW(InitThemeLunaison(th, p, l, 5, 0.0), std::invalid_argument);
}

TEST(PhaseNatale, MomentsDuCycle)
{
    const PersonneTheme p = Personne(DH(1990, 5, 17, 14, 30));
    // debut and fin bound the cycle; the last argument of each call below is the working date.
    const double debut = DH(2026, 1, 3, 6, 0), fin = DH(2026, 2, 1, 20, 0);
    Theme t3 = Prepare(3);
    // For phase 3 the working date is kept as given. The middle moment is the arithmetic midpoint
    // of the two instants in T, with the Sun taken at that midpoint and the Moon at the cycle end.
    InitThemePhaseNatale(t3, p, 3, debut, fin, DH(2026, 12, 13));
    EXPECT_EQ(t3.DateTravail, DH(2026, 12, 13));
    const double tm = DateHeureVersT(debut) + (DateHeureVersT(fin) - DateHeureVersT(debut)) / 2;
    EXPECT_EQ(t3.PhCycleMil.T, tm);
    EXPECT_EQ(t3.PhCycleMil.Soleil, CalSoleil(tm).lambda);
    EXPECT_EQ(t3.PhCycleFin.Lune, CalLuneLongitude(DateHeureVersT(fin)));
    Theme t1 = Prepare(1);
    // Phase 1 moves the working date to the cycle start.
    InitThemePhaseNatale(t1, p, 1, debut, fin, DH(2026, 12, 13));
    EXPECT_EQ(t1.DateTravail, debut);
    Theme t2 = Prepare(2);
    // Phase 2 records the Sun at the cycle start in PhCycleTho.
    InitThemePhaseNatale(t2, p, 2, debut, fin, DH(2026, 12, 13));
    EXPECT_EQ(t2.PhCycleTho.Soleil, CalSoleil(DateHeureVersT(debut)).lambda);
}

TEST(Mondial, SansMaisonsNiFortuneEtEchecSansDommage)
{
    SourceReglagesMemoire s;
    // Fortune is flagged visible for the mundane chart so the test can show that it still stays at
    // zero.
    s.EcrireBooleen("PointVisible/Astre/Mondia", "plFor", true);
    Theme th;
    th.Reglages = LireParametresTheme(s, 17);
    th.Affichage.Transits = true;
    // A mundane chart has no person, no place and no houses. For this date the instant reads 0.0,
    // the person, latitude and cusps stay zero, and Fortune stays zero on both the natal and
    // transit side despite its flag. The Sun sits near 280.37 degrees.
    ASSERT_TRUE(InitThemeMondial(th, DH(2000, 1, 1, 12, 0)));
    EXPECT_EQ(th.TypeTheme, 17);
    EXPECT_EQ(th.SiecleTheme, 0.0);
    EXPECT_EQ(th.Etre.SiecleNatal, 0.0);
    EXPECT_EQ(th.Lieu.Phi, 0.0);
    EXPECT_EQ(th.MsBel, ParMaison<double>{});
    EXPECT_EQ(th.PlBel[plFor], 0.0);
    EXPECT_EQ(th.TrBel[plFor], 0.0);
    EXPECT_NEAR(th.PlBel[plSol], Radians(280.37), 0.01);

    // A report sink collects messages, and a copy of the chart is kept to show that a failed call
    // changes nothing.
    Rapports r;
    th.Rapport = &r;
    const Theme avant = th;
    // A NaN instant makes the call fail and leaves the instant and the positions untouched. The
    // last message then starts with the tagged text checked below.
    EXPECT_FALSE(InitThemeMondial(th, std::numeric_limits<double>::quiet_NaN(), true));
    EXPECT_EQ(th.SiecleTheme, avant.SiecleTheme);
    EXPECT_EQ(th.PlBel, avant.PlBel);
    ASSERT_FALSE(r.affiches.empty());
    EXPECT_EQ(r.affiches.back().rfind("[TFmThmMondial.ReInitCoord] Instant de calcul invalide", 0), 0u)
        << r.affiches.back();
}

} // namespace
