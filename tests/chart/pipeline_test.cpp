// The chart pipeline: natal values, charts without houses, moving rings, failure reports.
#include "aides.h"

#include "calc/houses.h"
#include "calc/parts.h"
#include "calc/positions.h"
#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/mobiles.h"
#include "chart/pipeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

class Pipeline : public testing::Test {
protected:
    PersonneTheme etre = Personne(DH(1990, 5, 17, 14, 30));
    Theme th;

    void SetUp() override
    {
        th.Reglages = ParametresParDefaut(0);
        th.Affichage = LireAffichageNatal(SourceReglagesMemoire());
        th.Affichage.AspectsProgSec = true;
        InitThemeNatal(th, etre, DH(2026, 12, 13, 12, 0));
    }
};

TEST_F(Pipeline, ThemeNatalCoherent)
{
    CalculeThemeGraphique(th);
    const double asc = th.MsBel[msMaison1];
    EXPECT_NE(asc, 0.0);
    for (int i = plSol; i <= plFor; ++i)
        EXPECT_NEAR(th.PlAsc[i], Centrer(th.PlBel[i] - asc), 1e-12) << i;
    EXPECT_NEAR(th.PlBel[plFor], Centrer(asc + th.PlBel[plLun] - th.PlBel[plSol]), 1e-12);
    EXPECT_NEAR(th.PtBel[ptIll], Centrer(th.PlBel[plFor] + kPi), 1e-12);
    // paAme and Fortune are symmetric about the Ascendant.
    EXPECT_NEAR(Centrer(th.PaBel[paAme] + th.PlBel[plFor]), Centrer(2 * asc), 1e-12);

    // Speeds reuse CalTheme's retrograde flags: the same as computing them afresh.
    ParAstre<double> vit{};
    CalVitesses(th.Reglages.AstresVisibles, OptionsRetro{}, vit, llCorrigee, etre.TpsUniversel);
    for (int i = plSol; i <= plFor; ++i)
        EXPECT_NEAR(th.PlVit[i], vit[i], 1e-12) << i;
    // Equatorial coordinates: those of the time module's formulas.
    for (int i = plSol; i <= plPlu; ++i) {
        EXPECT_NEAR(th.PlAD[i], AscensionDroite(th.PlLat[i], th.PlBel[i]), 1e-14) << i;
        EXPECT_NEAR(th.PlDecl[i], Declinaison(th.PlLat[i], th.PlBel[i]), 1e-14) << i;
    }

    // Natal grid: upper triangle only; nodes are not among the default partners.
    EXPECT_EQ(th.GrilleAsp[avLune][avSoleil], GrilleDiagonale);
    EXPECT_EQ(th.GrilleAsp[avSoleil][avNoeudNord], GrilleHorsJeu);
    EXPECT_NE(th.GrilleAsp[avSoleil][avLune], GrilleHorsJeu);
}

TEST_F(Pipeline, TransitsAuJourDeTravail)
{
    CalculeThemeGraphique(th);
    ParAstre<double> lon{};
    LatitudesPlanetes lat{};
    DrapeauxRetro retro{};
    CalPlaBel(th.Reglages.TransitsVisibles, OptionsRetro{}, lat, retro, lon, llCorrigee,
              DateHeureVersT(th.DateTravail));
    for (int i = plJup; i <= plLil; ++i)
        EXPECT_EQ(th.TrBel[i], lon[i]) << i;
    EXPECT_EQ(th.TrRetro, retro);
    // Every slot 0..12 is copied: the Sun, always computed, and zero for bodies not requested.
    EXPECT_EQ(th.TrBel[plSol], lon[plSol]);
    EXPECT_EQ(th.TrBel[plMer], 0.0);
    EXPECT_NEAR(th.TrAsc[plSat], Centrer(th.TrBel[plSat] - th.MsBel[msMaison1]), 1e-12);
    // Rows of transiting bodies not requested do not take part.
    EXPECT_EQ(th.GrilleTra[plSol][avSoleil], GrilleHorsJeu);
    EXPECT_NE(th.GrilleTra[plSat][avSoleil], GrilleHorsJeu);
}

TEST_F(Pipeline, ProgressionsSecondairesTrenteAnsEgalentTrenteJours)
{
    th.DateTravail = TVersDateHeure(etre.SiecleNatal + 0.30);
    CalculeThemeGraphique(th);
    ParAstre<double> lon{};
    LatitudesPlanetes lat{};
    DrapeauxRetro retro{};
    CalPlaBel(th.Reglages.ProgresVisibles, OptionsRetro{}, lat, retro, lon, llCorrigee,
              etre.SiecleNatal + 30.0 / 36525.0);
    for (int i = plSol; i <= plLil; ++i)
        if (th.Reglages.ProgresVisibles[i]) {
            EXPECT_NEAR(th.PsBel[i], lon[i], 1e-8) << i;
        }
    // Fortune of the progressions stands against the natal Ascendant.
    EXPECT_NEAR(th.PsBel[plFor], Centrer(th.MsBel[msMaison1] + lon[plLun] - lon[plSol]), 1e-8);
    EXPECT_NEAR(th.PsAsc[plSol], Centrer(th.PsBel[plSol] - th.MsBel[msMaison1]), 1e-12);
}

TEST_F(Pipeline, ProgressionsSymboliques)
{
    // Seen at the birth instant itself they equal the natal longitudes.
    th.DateTravail = etre.TpsUniversel;
    CalculeThemeGraphique(th);
    for (int i = plSol; i <= plPlu; ++i)
        EXPECT_NEAR(th.SyBel[i], th.PlBel[i], 1e-12) << i;
    EXPECT_EQ(th.SyBel[plNor], 0.0); // not requested by default

    // Forty years later every body has turned by forty degrees.
    th.DateTravail = TVersDateHeure(etre.SiecleNatal + 0.40);
    CalculeThemeGraphique(th);
    for (int i = plSol; i <= plPlu; ++i)
        EXPECT_NEAR(DistanceAngulaire(th.SyBel[i], th.PlBel[i]), Radians(40.0), 1e-9) << i;
}

TEST_F(Pipeline, ThemeSansMaisons)
{
    th.Reglages.SystemeMaisons = dmAuc;
    th.Reglages.TransitsVisibles[plFor] = true;
    CalculeThemeGraphique(th);
    EXPECT_EQ(th.MsBel, ParMaison<double>{});
    EXPECT_EQ(th.MsAsc, ParMaison<double>{});
    EXPECT_EQ(th.PlAsc, ParAstre<double>{});
    EXPECT_EQ(th.PaBel, ParPart<double>{});
    EXPECT_EQ(th.PtBel, ParPoint<double>{});
    EXPECT_EQ(th.PlBel[plFor], 0.0);
    EXPECT_EQ(th.PlVit[plFor], 0.0);
    for (int i = plSol; i <= plLil; ++i) {
        EXPECT_NE(th.PlBel[i], 0.0) << i;
        EXPECT_NE(th.PlVit[i], 0.0) << i;
    }
    // Transits stand against an Ascendant of 0.
    for (int i = plJup; i <= plFor; ++i)
        EXPECT_NEAR(th.TrAsc[i], th.TrBel[i], 1e-12) << i;
    EXPECT_NEAR(th.TrBel[plFor], Centrer(th.TrBel[plLun] - th.TrBel[plSol]), 1e-12);
    // Fortune does not take part in the natal grid.
    th.Reglages.AspectsAvec[avFortune] = true;
    CalculeThemeGraphique(th);
    EXPECT_EQ(th.GrilleAsp[avSoleil][avFortune], GrilleHorsJeu);
}

// Without houses the Ascendant and the Midheaven are not computed: they take no part in
// the three grids, whatever their "Avec" switches say, on the first computation and on
// every animation step.
TEST_F(Pipeline, AnglesSansMaisonsHorsDesGrilles)
{
    th.Reglages.AspectsAvec[avMaison01] = th.Reglages.AspectsAvec[avMaison10] = true;
    th.Affichage.Transits = th.Affichage.AspectsTransits = true;
    th.Affichage.ProgSec = th.Affichage.AspectsProgSec = true;
    for (const int k : {int(plSol), int(plLun), int(plSat)})
        th.Reglages.TransitsVisibles[k] = th.Reglages.ProgresVisibles[k] = true;
    for (const int systeme : {dmAuc, dmPla, dmEga}) {
        SCOPED_TRACE(systeme);
        th.Reglages.SystemeMaisons = systeme;
        const bool maisons = systeme != dmAuc;
        CalculeThemeGraphique(th);
        for (int passe = 0; passe < 2; ++passe) {
            for (const int angle : {int(avMaison01), int(avMaison10)}) {
                for (int i = 0; i < angle; ++i)
                    EXPECT_EQ(th.GrilleAsp[i][angle] == GrilleHorsJeu, !maisons) << "natal " << i << " " << angle;
                for (const int k : {int(plSol), int(plLun), int(plSat)}) {
                    EXPECT_EQ(th.GrilleTra[k][angle] == GrilleHorsJeu, !maisons) << "transit " << k;
                    EXPECT_EQ(th.GrillePro[k][angle] == GrilleHorsJeu, !maisons) << "progression " << k;
                }
            }
            // An animation step recomputes the moving grids by the same rule.
            th.DateTravail += 3.0;
            CalculerAnneauxMobiles(th, {});
        }
    }
}

TEST_F(Pipeline, AnneauxMasquesNonCalcules)
{
    th.Affichage = AffichageTheme{};
    th.Affichage.AspectsNatal = false;
    CalculeThemeGraphique(th);
    EXPECT_EQ(th.TrBel, ParAstre<double>{});
    EXPECT_EQ(th.PsBel, ParAstre<double>{});
    EXPECT_EQ(th.SyBel, ParAstre<double>{});
    EXPECT_EQ(th.GrilleAsp[avSoleil][avLune], 0); // still zero as created
}

TEST_F(Pipeline, DisponibiliteDesParts)
{
    th.Reglages.AstresVisibles[plPlu] = false;
    th.Reglages.PartsVisibles[paAme] = false;
    th.Reglages.PartsVisibles[paCar] = false;
    CalculeThemeNatal(th);
    // Parts needing Pluto keep their previous value.
    EXPECT_EQ(th.PaBel[paMag], 0.0);
    EXPECT_EQ(th.PaBel[paTra], 0.0);
    EXPECT_NE(th.PaBel[paFid], 0.0);
    DisponibiliteParts(th);
    EXPECT_FALSE(th.Reglages.PartsVisibles[paAme]); // left as the user set it
    EXPECT_FALSE(th.Reglages.PartsVisibles[paMag]);
    EXPECT_FALSE(th.Reglages.PartsVisibles[paCar]); // needs the ten planets
    EXPECT_TRUE(th.Reglages.PartsVisibles[paInt]);
    th.Reglages.SystemeMaisons = dmAuc;
    DisponibiliteParts(th);
    EXPECT_FALSE(th.Reglages.PartsVisibles[paVoc]);
}

TEST_F(Pipeline, EchecDeCalMobilesSignaleEtRelance)
{
    Rapports r;
    th.Rapport = &r;
    th.DateTravail = std::numeric_limits<double>::quiet_NaN();
    th.Affichage.ProgSec = th.Affichage.ProgSym = false;
    EXPECT_THROW(CalculeThemeGraphique(th), std::domain_error);
    ASSERT_EQ(r.affiches.size(), 1u);
    EXPECT_EQ(r.affiches[0].rfind("TFmCalculs.CalMobiles bug CalPlaBel\nInstant de calcul invalide", 0), 0u)
        << r.affiches[0];
    EXPECT_EQ(r.journal, r.affiches);
    // The natal arrays computed before the failure keep their new values.
    EXPECT_NE(th.PlBel[plSol], 0.0);
}

TEST_F(Pipeline, EchecDeCalPlaAscSignaleParAstre)
{
    Rapports r;
    ParAstre<bool> astres{};
    astres[plMar] = true;
    ParAstre<double> bel{}, asc{};
    ParAstre<int> decal{};
    DrapeauxRetro retro{};
    EXPECT_THROW(CalMobiles(astres, OptionsRetro{}, llCorrigee, std::numeric_limits<double>::infinity(), 0.1,
                            Mobiles{bel, retro, asc, decal}, &r),
                 std::domain_error);
    ASSERT_EQ(r.affiches.size(), 2u);
    EXPECT_EQ(r.affiches[0], "TFmCalculs.CalPlaAsc bug PlAsc[I]:=\nI=4\nPlBel[i]=" + TexteNombre(bel[plMar])
                                 + "\nAsc=inf\n\nValeur non finie.");
    EXPECT_EQ(r.affiches[1], "TFmCalculs.CalMobiles bug CalPlaAsc\nValeur non finie.");
    EXPECT_EQ(r.journal.size(), 2u);
}

TEST_F(Pipeline, EchecDeCalProgSymSansFenetreJournaliseQuandMeme)
{
    Rapports r; // logs only: no window attached to the chart
    ParAstre<bool> astres{};
    astres[plSol] = true;
    ParAstre<double> bel{}, asc{};
    ParAstre<int> decal{};
    EXPECT_THROW(CalProgSym(astres, llCorrigee, 0.0, std::numeric_limits<double>::quiet_NaN(), 0.0, bel, asc,
                            decal, nullptr),
                 std::domain_error);
    ASSERT_EQ(r.journal.size(), 1u);
    EXPECT_EQ(r.journal[0].rfind("TFmCalculs.CalProgSym bug CalPlaBel\n", 0), 0u);
    EXPECT_TRUE(r.affiches.empty());
}

} // namespace
