// Chart settings read from an INI store through the settings layer give the same values
// as the settings layer's own chart record, and chart failures reach the trace log.
#include "calc/names.h"
#include "calc/timeangles.h"
#include "chart/rapport.h"
#include "settings/chartsettings.h"
#include "settings/journal.h"
#include "settings/reglagestheme.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelvarinth;

namespace {

class ReglagesStockes : public testing::Test {
protected:
    QTemporaryDir dossier;
    QString fichier() const { return dossier.filePath("profil.ini"); }
    // Unreadable values are logged: keep the log in the temporary folder.
    void SetUp() override { RedirigerJournal(dossier.path()); }
    void TearDown() override { RedirigerJournal(QString()); }
};

void ComparerAvecLesReglages(const ParametresTheme& p, const ReglagesTheme& r, int type)
{
    SCOPED_TRACE("type " + std::to_string(type));
    EXPECT_EQ(p.SystemeMaisons, r.SystemeMaisons);
    EXPECT_EQ(p.ModeRepartition, r.ModeRepartition);
    EXPECT_EQ(p.RetroLilith, r.RetroLilith);
    EXPECT_EQ(p.RetroNoeuds, r.RetroNoeuds);
    EXPECT_EQ(p.LilithCal, r.LilithCal);
    EXPECT_EQ(p.AstresVisibles, r.AstresVisibles);
    EXPECT_EQ(p.TransitsVisibles, r.TransitsVisibles);
    EXPECT_EQ(p.ProgresVisibles, r.ProgresVisibles);
    EXPECT_EQ(p.ProgSymVisibles, r.ProgSymVisibles);
    EXPECT_EQ(p.PartsVisibles, r.PartsVisibles);
    EXPECT_EQ(p.PointsVisibles, r.PointsVisibles);
    EXPECT_EQ(p.AspectsVisibles, r.AspectsVisibles);
    EXPECT_EQ(p.AspectsAvec, r.AspectsAvec);
    for (std::size_t a = 0; a < NbAspects; ++a)
        EXPECT_EQ(p.OrbesDeg[a], r.OrbesDeg[a]);
    for (std::size_t a = 0; a <= NbAspects; ++a)
        EXPECT_DOUBLE_EQ(p.Orbes[a], r.Orbes[a]);
    EXPECT_EQ(p.OrbeSpe, r.OrbeSpe);
    // Only [a][i][j] with i < j is ever read.
    for (std::size_t a = 0; a < NbAspects; ++a)
        for (std::size_t i = 0; i < NbAstresGrille; ++i)
            for (std::size_t j = i + 1; j < NbAstresGrille; ++j)
                EXPECT_DOUBLE_EQ(p.OrbesPaires[a][i][j], r.OrbesPaires[a][i][j]) << a << " " << i << " " << j;
}

TEST_F(ReglagesStockes, MemesValeursQueLeMagasin)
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
    reg.EcrireEntier("Aspect/Orbe", "apTraPro", 3);
    reg.EcrireBooleen("Aspect/Orbe", "OrbeSpe", true);
    reg.EcrireEntier("Aspect/Orbe/Natal/osCarre", "avSoleil_avLune", 9);
    reg.EcrireEntier("Aspect/Orbe/Compo/osSexti", "avMars_avMaison10", 1);
    reg.EcrireChaine("Aspect/Orbe/Natal/osCarre", "avLune_avMars", "beaucoup"); // unreadable
    reg.EcrireBooleen("Aspect/Visible/ThmPro", "apQuinconce", true);
    reg.EcrireBooleen("Aspect/Avec/RevSol", "avLilith", true);

    for (int type : {0, 1, 4, 5, 6, 7, 9, 16, 17, 29, 41, 42}) {
        const ParametresTheme p = LireParametresTheme(type, reg);
        ComparerAvecLesReglages(p, LireReglagesTheme(type, reg), type);
    }
    const ParametresTheme natal = LireParametresTheme(0, reg);
    EXPECT_EQ(natal.SystemeMaisons, dmEga);
    EXPECT_DOUBLE_EQ(natal.OrbesPaires[apCarre][avSoleil][avLune], Radians(9));
    EXPECT_DOUBLE_EQ(natal.OrbesPaires[apCarre][avLune][avMars], Radians(6));
    EXPECT_FALSE(LireParametresTheme(17, reg).AstresVisibles[plFor]);
}

TEST_F(ReglagesStockes, MagasinVide)
{
    const TFmReg reg(fichier());
    for (int type : {0, 4, 6, 17})
        ComparerAvecLesReglages(LireParametresTheme(type, reg), LireReglagesTheme(type, reg), type);
    EXPECT_EQ(LireParametresTheme(0, reg).AstresVisibles, AstresVisiblesParDefaut);
}

TEST_F(ReglagesStockes, EchecsDuThemeAuJournal)
{
    ConnecterJournalTheme();
    SignalerEchec(nullptr, "TFmCalculs.CalMobiles bug CalPlaBel\nInstant de calcul invalide (nan).");
    InstallerJournalTheme(nullptr);
    QFile journal(dossier.filePath(NomJournal));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(journal.readAll());
    EXPECT_TRUE(texte.contains("TFmCalculs.CalMobiles bug CalPlaBel Instant de calcul invalide (nan).")) << texte.toStdString();
}

} // namespace
