// Chart settings read from an INI store through the settings layer, and chart failures
// reaching the trace log.
#include "calc/names.h"
#include "calc/timeangles.h"
#include "chart/rapport.h"
#include "settings/chartsettings.h"
#include "settings/journal.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelvarinth;

namespace {

// Each test gets a fresh temporary folder holding the ini file. The log is sent there during the
// test and reset afterwards.
class ReglagesStockes : public testing::Test {
protected:
    QTemporaryDir dossier;
    QString fichier() const { return dossier.filePath("profil.ini"); }
    // Unreadable values are logged: keep the log in the temporary folder.
    void SetUp() override { RedirigerJournal(dossier.path()); }
    void TearDown() override { RedirigerJournal(QString()); }
};

// Only [a][i][j] with i < j is ever read.
template <typename F>
void PourChaquePaire(F&& f)
{
    // Visits each unordered pair once. For 4 bodies that is 6 calls: (0,1), (0,2), (0,3), (1,2),
    // (1,3) and (2,3).
    for (std::size_t i = 0; i + 1 < NbAstresGrille; ++i)
        for (std::size_t j = i + 1; j < NbAstresGrille; ++j)
            f(i, j);
}

TEST_F(ReglagesStockes, ValeursDuMagasin)
{
    const TFmReg reg(fichier());
    reg.EcrireChaine("", "Domification", "dmEga");
    reg.EcrireChaine("", "LilithCal", "llMoyenne");
    reg.EcrireBooleen("", "RetroLilith", true);
    reg.EcrireBooleen("PointVisible/Astre/Mondia", "plFor", true);
    reg.EcrireBooleen("PointVisible/Astre/RevLun", "plNep", false);
    reg.EcrireBooleen("PointVisible/Transit/Compar", "plSol", true);
    reg.EcrireBooleen("PointVisible/Progres/Natal", "plMar", true);
    reg.EcrireBooleen("PointVisible/Parts/Natal", "paKar", false);
    reg.EcrireEntier("Aspect/Orbe/Compo", "apSextil", 5);
    // The root orb key applies to transits and progressions in every chart type.
    reg.EcrireEntier("Aspect/Orbe", "apTraPro", 3);
    reg.EcrireBooleen("Aspect/Orbe", "OrbeSpe", true);
    reg.EcrireEntier("Aspect/Orbe/Natal/osCarre", "avSoleil_avLune", 9);
    reg.EcrireEntier("Aspect/Orbe/Compo/osSexti", "avMars_avMaison10", 1);
    // This text cannot be read as a number. The Moon–Mars square then falls back to the square's
    // orb of 6 degrees, as checked below.
    reg.EcrireChaine("Aspect/Orbe/Natal/osCarre", "avLune_avMars", "beaucoup"); // unreadable
    reg.EcrireBooleen("Aspect/Visible/ThmPro", "apQuinconce", true);
    reg.EcrireBooleen("Aspect/Avec/RevSol", "avLilith", true);

    // What every type shares: root values, the orb of transits and progressions.
    for (int type : {0, 1, 4, 5, 6, 7, 9, 16, 17, 29, 41, 42}) {
        SCOPED_TRACE("type " + std::to_string(type));
        const ParametresTheme p = LireParametresTheme(type, reg);
        // Types 17 and 29 have no houses, whatever house system is stored.
        EXPECT_EQ(p.SystemeMaisons, (type == 17 || type == 29) ? int(dmAuc) : int(dmEga));
        EXPECT_EQ(p.ModeRepartition, int(rpAstres));
        EXPECT_TRUE(p.RetroLilith);
        EXPECT_FALSE(p.RetroNoeuds);
        EXPECT_EQ(p.LilithCal, llMoyenne);
        EXPECT_EQ(p.OrbeTraProDeg, 3);
        // Orbes holds one slot past the aspects, at index NbAspects, for the transit and
        // progression orb in radians.
        EXPECT_DOUBLE_EQ(p.Orbes[NbAspects], Radians(3));
        EXPECT_TRUE(p.OrbeSpe);
        const bool natal = FamilleDeType(type) == FamilleTheme::Natal;
        // Progressions, parts and points belong to the natal family only.
        if (!natal) {
            EXPECT_EQ(p.ProgresVisibles, ParAstre<bool>{});
            EXPECT_EQ(p.PartsVisibles, ParPart<bool>{});
            EXPECT_EQ(p.PointsVisibles, ParPoint<bool>{});
        }
    }

    const ParametresTheme natal = LireParametresTheme(0, reg);
    EXPECT_EQ(natal.AstresVisibles, AstresVisiblesParDefaut);
    EXPECT_TRUE(natal.ProgresVisibles[plMar]);
    EXPECT_FALSE(natal.PartsVisibles[paKar]);
    // Only paKar was stored as false, so the other parts keep their default visibility.
    EXPECT_TRUE(natal.PartsVisibles[paAme]);
    EXPECT_EQ(natal.PointsVisibles, PointsVisiblesParDefaut);
    EXPECT_EQ(natal.AspectsVisibles, AspectsVisiblesParDefaut);
    EXPECT_EQ(natal.AspectsAvec, AvecParDefaut);
    EXPECT_EQ(natal.OrbesDeg, OrbesParDefaut);
    EXPECT_DOUBLE_EQ(natal.OrbesPaires[apCarre][avSoleil][avLune], Radians(9));
    EXPECT_DOUBLE_EQ(natal.OrbesPaires[apCarre][avLune][avMars], Radians(6));
    // This Mars–house 10 sextile orb is stored only under the Compo sub-key, so a natal chart gets
    // 4 degrees.
    EXPECT_DOUBLE_EQ(natal.OrbesPaires[apSextil][avMars][avMaison10], Radians(4));

    // Mundane: Fortune hidden whatever is stored, no houses.
    EXPECT_FALSE(LireParametresTheme(17, reg).AstresVisibles[plFor]);
    // Lunar returns, 7 and 42.
    for (int type : {7, 42}) {
        const ParametresTheme p = LireParametresTheme(type, reg);
        EXPECT_FALSE(p.AstresVisibles[plNep]) << type;
        EXPECT_TRUE(p.AstresVisibles[plPlu]) << type;
    }
    // The comparison's transits are not stored.
    EXPECT_EQ(LireParametresTheme(6, reg).TransitsVisibles, TransitsVisiblesParDefaut);
    // Composite: its own sextile orb, and its own pair sub-key.
    const ParametresTheme compo = LireParametresTheme(5, reg);
    EXPECT_EQ(compo.OrbesDeg[apSextil], 5);
    EXPECT_DOUBLE_EQ(compo.Orbes[apSextil], Radians(5));
    EXPECT_DOUBLE_EQ(compo.OrbesPaires[apSextil][avMars][avMaison10], Radians(1));
    // A composite pair with no stored value takes the composite's own sextile orb of 5 degrees.
    EXPECT_DOUBLE_EQ(compo.OrbesPaires[apSextil][avSoleil][avLune], Radians(5));
    EXPECT_DOUBLE_EQ(compo.OrbesPaires[apCarre][avSoleil][avLune], Radians(6));
    // Type 9 reads the ThmPro visibility, and types 4 and 41 read the RevSol key. The RevSol
    // Lilith setting does not reach type 9.
    EXPECT_TRUE(LireParametresTheme(9, reg).AspectsVisibles[apQuinconce]);
    for (int type : {4, 41})
        EXPECT_TRUE(LireParametresTheme(type, reg).AspectsAvec[avLilith]) << type;
    EXPECT_FALSE(LireParametresTheme(9, reg).AspectsAvec[avLilith]);
}

TEST_F(ReglagesStockes, MagasinVide)
{
    const TFmReg reg(fichier());
    for (int type : {0, 4, 6, 17, 29}) {
        SCOPED_TRACE("type " + std::to_string(type));
        const ParametresTheme p = LireParametresTheme(type, reg);
        // Among the types tried here, only 0 and 29 are natal.
        const bool natal = type == 0 || type == 29;
        EXPECT_EQ(p.SystemeMaisons, (type == 17 || type == 29) ? int(dmAuc) : int(dmPla));
        EXPECT_EQ(p.LilithCal, llCorrigee);
        EXPECT_FALSE(p.RetroLilith);
        ParAstre<bool> astres = AstresVisiblesParDefaut;
        astres[plFor] = type != 17;  // never in a mundane chart
        EXPECT_EQ(p.AstresVisibles, astres);
        EXPECT_EQ(p.TransitsVisibles, TransitsVisiblesParDefaut);
        EXPECT_EQ(p.ProgresVisibles, natal ? ProgressionsSecondairesVisiblesParDefaut : ParAstre<bool>{});
        EXPECT_EQ(p.ProgSymVisibles, natal ? ProgressionsSymboliquesVisiblesParDefaut : ParAstre<bool>{});
        EXPECT_EQ(p.PartsVisibles, natal ? PartsVisiblesParDefaut : ParPart<bool>{});
        EXPECT_EQ(p.PointsVisibles, natal ? PointsVisiblesParDefaut : ParPoint<bool>{});
        EXPECT_EQ(p.AspectsVisibles, AspectsVisiblesParDefaut);
        EXPECT_EQ(p.AspectsAvec, AvecParDefaut);
        EXPECT_EQ(p.OrbesDeg, OrbesParDefaut);
        for (std::size_t a = 0; a < NbAspects; ++a)
            EXPECT_DOUBLE_EQ(p.Orbes[a], Radians(OrbesParDefaut[a])) << a;
        EXPECT_DOUBLE_EQ(p.Orbes[NbAspects], Radians(OrbeTraProParDefaut));
        EXPECT_FALSE(p.OrbeSpe);
        for (std::size_t a = 0; a < NbAspects; ++a)
            PourChaquePaire([&](std::size_t i, std::size_t j) { EXPECT_EQ(p.OrbesPaires[a][i][j], 0.0); });
    }
}

TEST_F(ReglagesStockes, EchecsDuThemeAuJournal)
{
    // Routes chart failures to the log in the temporary folder, and the handler is removed before
    // the file is opened.
    ConnecterJournalTheme();
    SignalerEchec(nullptr, "TFmCalculs.CalMobiles bug CalPlaBel\nInstant de calcul invalide (nan).");
    InstallerJournalTheme(nullptr);
    QFile journal(dossier.filePath(NomJournal));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(journal.readAll());
    // The newline in the failure text is expected to appear as a space in the log line.
    EXPECT_TRUE(texte.contains("TFmCalculs.CalMobiles bug CalPlaBel Instant de calcul invalide (nan).")) << texte.toStdString();
}

} // namespace
