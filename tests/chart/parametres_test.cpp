// Loading a chart's settings by type code and family from a settings source.
#include "calc/names.h"
#include "calc/timeangles.h"
#include "chart/parametres.h"

#include <gtest/gtest.h>

using namespace kelvarinth;

// The table fixes the family of each chart type code: 0, 1, 3, 11, 16, 18, 25 and 29 all read as
// Natal, 4 and 41 as RevSol, and 7, 8 and 42 as RevLun. The streamed message names the code that
// fails.
TEST(ParametresTheme, FamilleParType)
{
    const std::pair<int, const char*> cas[] = {
        {0, "Natal"}, {1, "Natal"}, {3, "Natal"}, {4, "RevSol"}, {41, "RevSol"}, {5, "Compo"},
        {6, "Compar"}, {7, "RevLun"}, {8, "RevLun"}, {42, "RevLun"}, {9, "ThmPro"}, {17, "Mondia"},
        {16, "Natal"}, {11, "Natal"}, {25, "Natal"}, {29, "Natal"}, {18, "Natal"}};
    for (auto [type, famille] : cas)
        EXPECT_EQ(IdentFamille(FamilleDeType(type)), famille) << "type " << type;
}

TEST(ParametresTheme, MagasinVideDonneLesValeursParDefaut)
{
    // Built without any settings source. Code 0 belongs to the Natal family, so these are the
    // natal defaults.
    const ParametresTheme n = ParametresParDefaut(0);
    EXPECT_EQ(n.SystemeMaisons, dmPla);
    EXPECT_EQ(n.LilithCal, llCorrigee);
    EXPECT_FALSE(n.RetroLilith);
    EXPECT_FALSE(n.RetroNoeuds);
    EXPECT_EQ(n.AstresVisibles, AstresVisiblesParDefaut);
    EXPECT_EQ(n.TransitsVisibles, TransitsVisiblesParDefaut);
    EXPECT_EQ(n.ProgresVisibles, ProgressionsSecondairesVisiblesParDefaut);
    EXPECT_EQ(n.ProgSymVisibles, ProgressionsSymboliquesVisiblesParDefaut);
    EXPECT_EQ(n.PartsVisibles, PartsVisiblesParDefaut);
    EXPECT_EQ(n.PointsVisibles, PointsVisiblesParDefaut);
    EXPECT_EQ(n.AspectsVisibles, AspectsVisiblesParDefaut);
    EXPECT_EQ(n.AspectsAvec, AvecParDefaut);
    EXPECT_EQ(n.OrbesDeg, OrbesParDefaut);
    // Orbes holds the radian form of the degree table. The slot at NbAspects, one past the last
    // aspect, holds the transit and progression orb, 1 degree by default.
    EXPECT_DOUBLE_EQ(n.Orbes[apTrigone], Radians(8));
    EXPECT_DOUBLE_EQ(n.Orbes[NbAspects], Radians(1));
    EXPECT_FALSE(n.OrbeSpe);
    // The pair table stays all zero while OrbeSpe is false.
    EXPECT_EQ(n.OrbesPaires[apConjonction][avSoleil][avLune], 0.0);

    // Families other than Natal have no progressions, parts or points.
    const ParametresTheme r = ParametresParDefaut(4);
    // Code 4 is RevSol, so the progression, part and point lists come back all false, while the
    // body list keeps its default.
    EXPECT_EQ(r.ProgresVisibles, ParAstre<bool>{});
    EXPECT_EQ(r.ProgSymVisibles, ParAstre<bool>{});
    EXPECT_EQ(r.PartsVisibles, ParPart<bool>{});
    EXPECT_EQ(r.PointsVisibles, ParPoint<bool>{});
    EXPECT_EQ(r.AstresVisibles, AstresVisiblesParDefaut);
}

TEST(ParametresTheme, ValeursStockeesParFamille)
{
    SourceReglagesMemoire s;
    // The empty section name is the root. Enum values are stored as their identifier text.
    s.Ecrire("", "Domification", "dmReg");
    s.Ecrire("", "LilithCal", "llMoyenne");
    s.Ecrire("", "Repartition", "rpAstAscMc");
    s.EcrireEntier("", "RetroNoeuds", 5); // any non-zero integer is true
    // Visibility is read from a section named after the family: type 41 reads ".../RevSol" and
    // never the Natal one.
    s.EcrireBooleen("PointVisible/Astre/RevSol", "plMar", false);
    s.EcrireBooleen("PointVisible/Astre/Natal", "plVen", false);
    // This orb is stored for RevSol only, so only type 41 gets 3. Type 0 keeps the default 6, as
    // checked below.
    s.EcrireEntier("Aspect/Orbe/RevSol", "apCarre", 3);
    // apTraPro sits in the shared "Aspect/Orbe" section with no family. It fills both
    // OrbeTraProDeg and Orbes[NbAspects].
    s.EcrireEntier("Aspect/Orbe", "apTraPro", 2);
    s.EcrireBooleen("Aspect/Visible/RevSol", "apQuintil", true);
    s.EcrireBooleen("Aspect/Avec/RevSol", "avMaison01", true);

    // Type 41 maps to RevSol, per the family table above.
    const ParametresTheme r = LireParametresTheme(s, 41);
    EXPECT_EQ(r.SystemeMaisons, dmReg);
    EXPECT_EQ(r.LilithCal, llMoyenne);
    EXPECT_EQ(r.ModeRepartition, rpAstAscMc);
    EXPECT_TRUE(r.RetroNoeuds);
    EXPECT_FALSE(r.AstresVisibles[plMar]);
    EXPECT_TRUE(r.AstresVisibles[plVen]); // the natal family's value does not leak
    EXPECT_EQ(r.OrbesDeg[apCarre], 3);
    EXPECT_DOUBLE_EQ(r.Orbes[apCarre], Radians(3));
    EXPECT_EQ(r.OrbeTraProDeg, 2);
    EXPECT_DOUBLE_EQ(r.Orbes[NbAspects], Radians(2));
    EXPECT_TRUE(r.AspectsVisibles[apQuintil]);
    EXPECT_TRUE(r.AspectsAvec[avMaison01]);

    // Type 0 reads the Natal sections: plVen is hidden there and plMar keeps its default.
    const ParametresTheme n = LireParametresTheme(s, 0);
    EXPECT_TRUE(n.AstresVisibles[plMar]);
    EXPECT_FALSE(n.AstresVisibles[plVen]);
    EXPECT_EQ(n.OrbesDeg[apCarre], 6);
}

TEST(ParametresTheme, TextesEtNombresIllisiblesDonnentLeDefaut)
{
    SourceReglagesMemoire s;
    // The stored text is matched against the identifiers exactly, so the upper-case form is
    // unknown and the default dmPla stays.
    s.Ecrire("", "Domification", "DMCAM"); // exact comparison only
    // "oui" is no readable boolean, so the default false is kept.
    s.Ecrire("", "RetroLilith", "oui");
    // "dix" is no readable integer, so the conjunction keeps its default of 10 degrees.
    s.Ecrire("Aspect/Orbe/Natal", "apConjonction", "dix");
    const ParametresTheme r = LireParametresTheme(s, 0);
    EXPECT_EQ(r.SystemeMaisons, dmPla);
    EXPECT_FALSE(r.RetroLilith);
    EXPECT_EQ(r.OrbesDeg[apConjonction], 10);
}

TEST(ParametresTheme, ThemeMondialSansMaisonsNiFortune)
{
    SourceReglagesMemoire s;
    // Type 17 is Mondia. That family forces dmAuc and hides plFor in both the body and transit
    // lists, whatever is stored.
    s.Ecrire("", "Domification", "dmCam");
    s.EcrireBooleen("PointVisible/Astre/Mondia", "plFor", true);
    s.EcrireBooleen("PointVisible/Transit/Mondia", "plFor", true);
    const ParametresTheme m = LireParametresTheme(s, 17);
    EXPECT_EQ(m.SystemeMaisons, dmAuc);
    EXPECT_FALSE(m.AstresVisibles[plFor]);
    EXPECT_FALSE(m.TransitsVisibles[plFor]);
    // Its distribution table (29) has no houses either; the natal chart keeps its system.
    EXPECT_EQ(LireParametresTheme(s, 29).SystemeMaisons, dmAuc);
    EXPECT_EQ(LireParametresTheme(s, 0).SystemeMaisons, dmCam);
}

// Type 6 (Compar) ignores stored transit visibility and takes the defaults, while the natal type
// reads its own section.
TEST(ParametresTheme, ComparaisonPrendLesTransitsParDefaut)
{
    SourceReglagesMemoire s;
    for (auto id : IdentsAstres) {
        s.EcrireBooleen("PointVisible/Transit/Compar", id, true);
        s.EcrireBooleen("PointVisible/Transit/Natal", id, true);
    }
    EXPECT_EQ(LireParametresTheme(s, 6).TransitsVisibles, TransitsVisiblesParDefaut);
    EXPECT_NE(LireParametresTheme(s, 0).TransitsVisibles, TransitsVisiblesParDefaut);
}

TEST(ParametresTheme, OrbesParPaires)
{
    SourceReglagesMemoire s;
    // OrbeSpe comes from the shared section. Only when it is true is the pair table filled.
    s.EcrireBooleen("Aspect/Orbe", "OrbeSpe", true);
    // The trine has no pair sub-key, so this orb of 7 becomes the value of every trine pair.
    s.EcrireEntier("Aspect/Orbe/Natal", "apTrigone", 7);
    // The conjunction sub-key exists with one pair; the trine has no sub-key at all.
    s.EcrireEntier("Aspect/Orbe/Natal/osConjo", "avSoleil_avLune", 12);
    s.EcrireEntier("Aspect/Orbe/Natal/osConjo", "avMaison01_avMaison10", 3);
    // Type 0 never reads the RevSol section. Sun-Mars therefore falls back to the conjunction's
    // own orb of 10.
    s.EcrireEntier("Aspect/Orbe/RevSol/osConjo", "avSoleil_avMars", 1);
    const ParametresTheme r = LireParametresTheme(s, 0);
    ASSERT_TRUE(r.OrbeSpe);
    EXPECT_DOUBLE_EQ(r.OrbesPaires[apConjonction][avSoleil][avLune], Radians(12));
    EXPECT_DOUBLE_EQ(r.OrbesPaires[apConjonction][avMaison01][avMaison10], Radians(3));
    EXPECT_DOUBLE_EQ(r.OrbesPaires[apConjonction][avSoleil][avMars], Radians(10)); // missing value
    EXPECT_DOUBLE_EQ(r.OrbesPaires[apTrigone][avSoleil][avLune], Radians(7));     // missing sub-key
    EXPECT_DOUBLE_EQ(r.OrbesPaires[apTrigone][avNeptune][avFortune], Radians(7));

    s.EcrireBooleen("Aspect/Orbe", "OrbeSpe", false);
    const ParametresTheme sans = LireParametresTheme(s, 0);
    // Turning OrbeSpe off leaves the table zero even though pairs are still stored.
    EXPECT_EQ(sans.OrbesPaires[apConjonction][avSoleil][avLune], 0.0);
}

TEST(ParametresTheme, InterrupteursAffichage)
{
    SourceReglagesMemoire s;
    // With an empty source, every switch is on except AspectsProgSec.
    const AffichageTheme n = LireAffichageNatal(s);
    EXPECT_TRUE(n.AspectsNatal);
    EXPECT_TRUE(n.Transits);
    EXPECT_TRUE(n.AspectsTransits);
    EXPECT_TRUE(n.ProgSec);
    EXPECT_FALSE(n.AspectsProgSec);
    EXPECT_TRUE(n.ProgSym);
    s.EcrireBooleen("", "FmThmRSTraVis", false);
    // Only FmThmRSTraVis is stored, yet the revolution still shows no progressions of either kind.
    const AffichageTheme r = LireAffichageRevolution(s);
    EXPECT_FALSE(r.Transits);
    EXPECT_TRUE(r.AspectsTransits);
    EXPECT_FALSE(r.ProgSec);
    EXPECT_FALSE(r.ProgSym);
}
