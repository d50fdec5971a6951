// Settings with meaning: enumerated texts, chart settings by family, drawing
// settings by device, inspector tabs and recent persons, on an empty store, on
// stored values, and on garbage.
#include "bacasable.h"

#include "calc/names.h"
#include "settings/chartsettings.h"
#include "settings/reglagesdessin.h"
#include "settings/reglagesgeneraux.h"
#include "settings/reglagestheme.h"

#include <QtTest>

#include <numbers>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {
// Degrees to radians: stored orbs are whole degrees and the computed ones are radians, so a trine
// of 8 is compared against 8 * Deg.
constexpr double Deg = std::numbers::pi / 180.0;
}

// Each slot builds its own BacASable, so no stored value or log line carries over between tests;
// each _data slot feeds its rows to the slot of the same name.
class ReglagesTest : public QObject {
    Q_OBJECT

private slots:
    void magasinVide();
    void textesEnumeres_data();
    void textesEnumeres();
    void ecrituresEnumerees_data();
    void ecrituresEnumerees();
    void vraiOuSupprime();
    void famillePourType_data();
    void famillePourType();
    void reglagesThemeParDefaut();
    void reglagesThemeParFamille();
    void mondial();
    void orbesSpeciales();
    void reglagesThemeIllisibles();
    void fondEtCouleurs();
    void couleursNoirEtBlanc();
    void couleursParSigne();
    void hauteurs();
    void traits();
    void dimensions();
    void onglets();
    void reouvrir();
    void divers();
};

// On an empty store every reader returns its built-in default, and a missing key is not logged as
// an error.
void ReglagesTest::magasinVide()
{
    BacASable m;
    const TFmReg reg;
    QCOMPARE(reg.Lire(reg::Langue), QStringLiteral("*"));
    QCOMPARE(LireOrientation(), orAsc);
    QCOMPARE(LireDomification(), dmPla);
    QCOMPARE(LireRepartition(), rpAstres);
    QCOMPARE(LireLilithCal(), llCorrigee);
    QCOMPARE(LireSuperStyle(), ssExt);
    QCOMPARE(LireSuperDispo(), sdInt);
    QCOMPARE(reg.Lire(reg::InspecVis), false);
    QCOMPARE(reg.Lire(reg::MajFenetreAuto), true);
    QCOMPARE(reg.Lire(reg::PassTolLent), 10);
    QCOMPARE(reg.Lire(reg::InspecGdColor), clBtnFace);
    QCOMPARE(reg.Lire(reg::ApTraPro), 1);
    QCOMPARE(reg.Lire(reg::TextImpName), QStringLiteral("Arial"));
    QCOMPARE(LireDatesReference(), (std::array<double, 3>{29221.5, 38718.5, 51136.5}));
    // Black background, white houses, aqua bodies on screen.
    QCOMPARE(LireFondTheme(0), clBlack);
    const CouleursGlyphes c = LireCouleursGlyphes(0);
    QCOMPARE(c.Maisons[0], clWhite);
    QCOMPARE(c.Astres[plSol], clAqua);
    QCOMPARE(LireInspecWidth(), 301);
    QVERIFY(!LireExpExcelPath().isEmpty());
    // Reading never creates the store.
    QVERIFY(!QFile::exists(m.fichier));
    QVERIFY(m.LignesJournal().isEmpty());
}

// Each row gives the value name, the text written under it in the root section, the code expected
// back, and whether an "unknown value" line is logged.
void ReglagesTest::textesEnumeres_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("journalise");

    QTest::addRow("orBel") << "Orientation" << "orBel" << 1 << false;
    QTest::addRow("orMil") << "Orientation" << "orMil" << 2 << false;
    // Matching is exact: the lowercase spelling is unknown, so it reads as code 0 and is logged.
    QTest::addRow("orbel en minuscules") << "Orientation" << "orbel" << 0 << true;
    QTest::addRow("dmCam") << "Domification" << "dmCam" << 1 << false;
    QTest::addRow("dmAuc") << "Domification" << "dmAuc" << 4 << false;
    QTest::addRow("domification inconnue") << "Domification" << "dmKoch" << 0 << true;
    // An empty text is a stored value, not a missing one, so it is logged as unknown.
    QTest::addRow("domification vide") << "Domification" << "" << 0 << true;
    QTest::addRow("rpAstAscMc") << "Repartition" << "rpAstAscMc" << 3 << false;
    QTest::addRow("répartition inconnue") << "Repartition" << "rpTout" << 0 << true;
    QTest::addRow("llMoyenne") << "LilithCal" << "llMoyenne" << 1 << false;
    QTest::addRow("lilith inconnue") << "LilithCal" << "llVraie" << 0 << true;
    QTest::addRow("ssInt") << "SuperStyle" << "ssInt" << 1 << false;
    QTest::addRow("sdExt") << "SuperDispo" << "sdExt" << 1 << false;
    // Writing the default text explicitly reads the same as no value, and nothing is logged.
    QTest::addRow("sdInt écrit") << "SuperDispo" << "sdInt" << 0 << false;
}

void ReglagesTest::textesEnumeres()
{
    QFETCH(QString, nom);
    QFETCH(QString, texte);
    QFETCH(int, code);
    QFETCH(bool, journalise);
    BacASable m;
    // An empty section name puts the key in the root section, where each Lire… reader looks.
    QVERIFY(TFmReg().EcrireChaine("", nom, texte));
    int lu = -1;
    // Dispatch on the row's name; an unmatched name leaves lu at -1, so the comparison fails.
    if (nom == "Orientation") lu = LireOrientation();
    else if (nom == "Domification") lu = LireDomification();
    else if (nom == "Repartition") lu = LireRepartition();
    else if (nom == "LilithCal") lu = LireLilithCal();
    else if (nom == "SuperStyle") lu = LireSuperStyle();
    else if (nom == "SuperDispo") lu = LireSuperDispo();
    QCOMPARE(lu, code);
    // The log line embeds the value's name between French quotes.
    QCOMPARE(m.JournalContient("Valeur « " + nom + " » inconnue"), journalise);
}

// The empty "stocke" column means the writer removes the key. Orientation, LilithCal, SuperStyle
// and SuperDispo remove it for code 0, while Domification and Repartition write their code 0 text.
// Codes outside the list, including -1, also remove it.
void ReglagesTest::ecrituresEnumerees_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("stocke");  // empty: value deleted

    QTest::addRow("orAsc supprime") << "Orientation" << 0 << "";
    QTest::addRow("orBel") << "Orientation" << 1 << "orBel";
    QTest::addRow("orMil") << "Orientation" << 2 << "orMil";
    QTest::addRow("orientation hors liste") << "Orientation" << 3 << "";
    QTest::addRow("dmPla écrit") << "Domification" << 0 << "dmPla";
    QTest::addRow("dmEga") << "Domification" << 3 << "dmEga";
    QTest::addRow("domification hors liste") << "Domification" << 5 << "";
    QTest::addRow("rpAstres écrit") << "Repartition" << 0 << "rpAstres";
    QTest::addRow("rpAstMc") << "Repartition" << 2 << "rpAstMc";
    QTest::addRow("répartition négative") << "Repartition" << -1 << "";
    QTest::addRow("llCorrigee supprime") << "LilithCal" << 0 << "";
    QTest::addRow("llMoyenne") << "LilithCal" << 1 << "llMoyenne";
    QTest::addRow("ssExt supprime") << "SuperStyle" << 0 << "";
    QTest::addRow("ssInt") << "SuperStyle" << 1 << "ssInt";
    QTest::addRow("sdInt supprime") << "SuperDispo" << 0 << "";
    QTest::addRow("sdExt") << "SuperDispo" << 1 << "sdExt";
}

void ReglagesTest::ecrituresEnumerees()
{
    QFETCH(QString, nom);
    QFETCH(int, code);
    QFETCH(QString, stocke);
    BacASable m;
    const TFmReg reg;
    // Seeding "ancien" first makes removal visible: without it ValeurExiste would be false whether
    // or not the writer deleted anything.
    QVERIFY(reg.EcrireChaine("", nom, "ancien"));
    bool ok = false;
    if (nom == "Orientation") ok = EcrireOrientation(code);
    else if (nom == "Domification") ok = EcrireDomification(code);
    else if (nom == "Repartition") ok = EcrireRepartition(code);
    else if (nom == "LilithCal") ok = EcrireLilithCal(code);
    else if (nom == "SuperStyle") ok = EcrireSuperStyle(code);
    else if (nom == "SuperDispo") ok = EcrireSuperDispo(code);
    // The writer reports success even when it removes the key for an out-of-list code.
    QVERIFY(ok);
    QCOMPARE(reg.ValeurExiste("", nom), !stocke.isEmpty());
    if (!stocke.isEmpty())
        QCOMPARE(reg.LireChaine("", nom, "?"), stocke);
}

// true is stored as 1, and false removes the key rather than writing 0; the reader then falls back
// to false.
void ReglagesTest::vraiOuSupprime()
{
    BacASable m;
    const TFmReg reg;
    QVERIFY(EcrireVraiOuSupprimer(reg::ThmAvecDecan, true));
    QVERIFY(m.Contenu().contains("ThmAvecDecan=1"));
    QVERIFY(EcrireVraiOuSupprimer(reg::ThmAvecDecan, false));
    QVERIFY(!reg.ValeurExiste("", "ThmAvecDecan"));
    QCOMPARE(reg.Lire(reg::ThmAvecDecan), false);
}

// Type numbers map to families through a table. Most types are natal, and some families gather
// several types, e.g. 4 and 41 are both RevSol.
void ReglagesTest::famillePourType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("famille");
    QTest::addColumn<QString>("nom");
    const int natal = int(TFamille::Natal);
    for (int t : {0, 1, 2, 3, 10, 11, 15, 16, 18, 21, 25, 26, 29, 37, 43, 44})
        QTest::addRow("type %d", t) << t << natal << "Natal";
    QTest::addRow("type 4") << 4 << int(TFamille::RevSol) << "RevSol";
    QTest::addRow("type 41") << 41 << int(TFamille::RevSol) << "RevSol";
    QTest::addRow("type 5") << 5 << int(TFamille::Compo) << "Compo";
    QTest::addRow("type 6") << 6 << int(TFamille::Compar) << "Compar";
    QTest::addRow("type 7") << 7 << int(TFamille::RevLun) << "RevLun";
    QTest::addRow("type 8") << 8 << int(TFamille::RevLun) << "RevLun";
    QTest::addRow("type 42") << 42 << int(TFamille::RevLun) << "RevLun";
    QTest::addRow("type 9") << 9 << int(TFamille::ThmPro) << "ThmPro";
    QTest::addRow("type 17") << 17 << int(TFamille::Mondia) << "Mondia";
}

void ReglagesTest::famillePourType()
{
    QFETCH(int, type);
    QFETCH(int, famille);
    QFETCH(QString, nom);
    // Compared as int because the family is an enum; NomFamille gives the text used in key paths
    // such as "Orbe\\Natal\\…".
    QCOMPARE(int(FamillePourType(type)), famille);
    QCOMPARE(NomFamille(FamillePourType(type)), nom);
}

void ReglagesTest::reglagesThemeParDefaut()
{
    BacASable m;
    const ParametresTheme r = LireParametresTheme(0);
    QCOMPARE(r.SystemeMaisons, int(dmPla));
    QCOMPARE(r.LilithCal, llCorrigee);
    QCOMPARE(r.AstresVisibles, AstresVisiblesParDefaut);
    QCOMPARE(r.TransitsVisibles, TransitsVisiblesParDefaut);
    QCOMPARE(r.ProgresVisibles, ProgressionsSecondairesVisiblesParDefaut);
    QCOMPARE(r.ProgSymVisibles, ProgressionsSymboliquesVisiblesParDefaut);
    QCOMPARE(r.PartsVisibles, PartsVisiblesParDefaut);
    QCOMPARE(r.PointsVisibles, PointsVisiblesParDefaut);
    QCOMPARE(r.AspectsVisibles, AspectsVisiblesParDefaut);  // the five major aspects
    QCOMPARE(r.AspectsAvec, AvecParDefaut);
    // Twelve whole-degree orbs, one per aspect in aspect order.
    QCOMPARE(r.OrbesDeg, (ParAspect<qint32>{10, 2, 2, 2, 4, 5, 6, 8, 2, 2, 4, 10}));
    QCOMPARE(r.Orbes[apTrigone], 8 * Deg);
    // The slot after the last aspect holds the orb from reg::ApTraPro, whose default 1 gives 1 *
    // Deg; writing 2 there gives 2 * Deg below.
    QCOMPARE(r.Orbes[NbAspects], 1 * Deg);
    QVERIFY(!r.OrbeSpe);
    // With special orbs off, the pair table stays all zero.
    for (const auto& a : r.OrbesPaires)
        for (const auto& ligne : a)
            for (double o : ligne)
                QCOMPARE(o, 0.0);
}

// Visibility and orbs are written per family, while domification, RetroNoeuds, LilithCal and
// ApTraPro are written once and shared by every family read below.
void ReglagesTest::reglagesThemeParFamille()
{
    BacASable m;
    const TFmReg reg;
    QVERIFY(EcrireAstreVisible(TFamille::RevSol, plMar, false));
    QVERIFY(EcrireAstreVisible(TFamille::Natal, plVen, false));
    QVERIFY(EcrireTransitVisible(TFamille::Compar, plSol, true));
    QVERIFY(EcrireAspectVisible(TFamille::RevSol, apQuinconce, true));
    QVERIFY(EcrireAspectAvec(TFamille::RevSol, avMaison01, true));
    QVERIFY(EcrireOrbe(TFamille::RevSol, apCarre, 7));
    QVERIFY(EcrireProgresVisible(plMar, true));
    QVERIFY(reg.Ecrire(reg::ApTraPro, 2));
    QVERIFY(EcrireDomification(dmReg));
    QVERIFY(reg.Ecrire(reg::RetroNoeuds, true));
    QVERIFY(EcrireLilithCal(llMoyenne));

    // Type 4 resolves to the RevSol family, so only the RevSol keys and the shared ones apply.
    const ParametresTheme rs = LireParametresTheme(4);
    QCOMPARE(FamilleDeType(4), FamilleTheme::RevSol);
    QCOMPARE(rs.SystemeMaisons, int(dmReg));
    QCOMPARE(rs.RetroNoeuds, true);
    QCOMPARE(rs.LilithCal, llMoyenne);
    QCOMPARE(rs.AstresVisibles[plMar], false);
    QCOMPARE(rs.AstresVisibles[plVen], true);  // the natal family's value does not leak
    QCOMPARE(rs.AspectsVisibles[apQuinconce], true);
    QCOMPARE(rs.AspectsAvec[avMaison01], true);
    QCOMPARE(rs.OrbesDeg[apCarre], 7);
    QCOMPARE(rs.Orbes[apCarre], 7 * Deg);
    QCOMPARE(rs.Orbes[NbAspects], 2 * Deg);
    // Progressions, parts and points belong to the natal family only.
    QCOMPARE(rs.ProgresVisibles, ParAstre<bool>{});
    QCOMPARE(rs.ProgSymVisibles, ParAstre<bool>{});
    QCOMPARE(rs.PartsVisibles, ParPart<bool>{});
    QCOMPARE(rs.PointsVisibles, ParPoint<bool>{});

    const ParametresTheme n = LireParametresTheme(0);
    QCOMPARE(n.AstresVisibles[plVen], false);
    QCOMPARE(n.AstresVisibles[plMar], true);
    QCOMPARE(n.ProgresVisibles[plMar], true);
    // The natal square keeps its default 6; the 7 written for RevSol lives under a different
    // family key.
    QCOMPARE(n.OrbesDeg[apCarre], 6);

    // The comparison always shows the transit defaults.
    QCOMPARE(LireParametresTheme(6).TransitsVisibles, TransitsVisiblesParDefaut);
}

// For type 17 (Mondia), stored visibility of plFor is overridden to hidden and houses are forced
// to dmAuc, whatever is stored.
void ReglagesTest::mondial()
{
    BacASable m;
    QVERIFY(EcrireAstreVisible(TFamille::Mondia, plFor, true));
    QVERIFY(EcrireTransitVisible(TFamille::Mondia, plFor, true));
    QVERIFY(EcrireDomification(dmCam));
    const ParametresTheme r = LireParametresTheme(17);
    QCOMPARE(r.AstresVisibles[plFor], false);
    QCOMPARE(r.TransitsVisibles[plFor], false);
    QCOMPARE(r.AstresVisibles[plSol], true);
    QCOMPARE(r.SystemeMaisons, int(dmAuc));
    // Its distribution table has no houses either, but keeps the natal family.
    QCOMPARE(LireParametresTheme(29).SystemeMaisons, int(dmAuc));
    QCOMPARE(LireParametresTheme(0).SystemeMaisons, int(dmCam));
}

// With OrbeSpe on, each aspect gets a pair table: a stored pair orb wins, and otherwise the
// family's orb for that aspect fills the cell.
void ReglagesTest::orbesSpeciales()
{
    BacASable m;
    const TFmReg reg;
    QVERIFY(reg.Ecrire(reg::OrbeSpe, true));
    QVERIFY(EcrireOrbe(TFamille::Natal, apTrigone, 7));
    QVERIFY(EcrireOrbe(TFamille::Natal, apCarre, 5));
    // Sub-key of the square present, without the Sun–Moon pair; one pair stored.
    QVERIFY(EcrireOrbePaire(TFamille::Natal, apCarre, avMars, avMaison10, 1));
    // The pair key is the family, then "os" plus the aspect name, then the two point names joined
    // by an underscore.
    QVERIFY(m.Contenu().contains("Orbe\\Natal\\osCarre\\avMars_avMaison10=1"));

    const ParametresTheme r = LireParametresTheme(0);
    QVERIFY(r.OrbeSpe);
    // No "osTrigo" sub-key: every pair takes the family's trine orb.
    for (int p = 0; p < 15; ++p)
        for (int q = p + 1; q < 16; ++q)
            QCOMPARE(r.OrbesPaires[apTrigone][p][q], 7 * Deg);
    // The square sub-key exists but this pair is absent, so it takes the natal square orb of 5.
    QCOMPARE(r.OrbesPaires[apCarre][avSoleil][avLune], 5 * Deg);
    QCOMPARE(r.OrbesPaires[apCarre][avMars][avMaison10], 1 * Deg);
    // The opposition has neither sub-key nor written orb, so its default 10 fills the pair.
    QCOMPARE(r.OrbesPaires[apOpposition][avSoleil][avMaison10], 10 * Deg);
    QCOMPARE(LireOrbePaire(TFamille::Natal, apCarre, avMars, avMaison10), 1);
    QCOMPARE(LireOrbePaire(TFamille::Natal, apCarre, avSoleil, avLune), 5);
    QCOMPARE(LireOrbePaire(TFamille::Natal, apTrigone, avSoleil, avLune), 7);
    // Other families do not see the natal pairs.
    QCOMPARE(LireParametresTheme(5).OrbesPaires[apCarre][avMars][avMaison10], 6 * Deg);

    QVERIFY(reg.Ecrire(reg::OrbeSpe, false));
    // Once OrbeSpe is off, the pair table is zeroed even though the pair key is still stored.
    QCOMPARE(LireParametresTheme(0).OrbesPaires[apCarre][avMars][avMaison10], 0.0);
}

// Values of the wrong type each fall back to their own default independently; one bad key does not
// stop the others from being read.
void ReglagesTest::reglagesThemeIllisibles()
{
    BacASable m;
    m.Ecrire("[General]\nDomification=@ByteArray(dmCam)\nRetroLilith=vrai\nLilithCal=5\n"
             "[Aspect]\nOrbe\\OrbeSpe=@ByteArray(\\x1)\nOrbe\\apTraPro=un\nOrbe\\Natal\\apCarre=six\n"
             "Orbe\\Natal\\osCarre\\avSoleil_avLune=$5\nVisible\\Natal\\apQuintil=peut-\xc3\xaatre\n"
             "[PointVisible]\nAstre\\Natal\\plSol=@ByteArray(\\0\\0\\0\\0)\nParts\\Natal\\paAme=faux\n");
    const ParametresTheme r = LireParametresTheme(0);
    QCOMPARE(r.SystemeMaisons, int(dmPla));
    QCOMPARE(r.RetroLilith, false);
    QCOMPARE(r.LilithCal, llCorrigee);
    QCOMPARE(r.OrbeSpe, false);
    QCOMPARE(r.Orbes[NbAspects], 1 * Deg);
    QCOMPARE(r.OrbesDeg[apCarre], 6);
    QCOMPARE(r.AspectsVisibles[apQuintil], false);
    QCOMPARE(r.AstresVisibles[plSol], true);
    QCOMPARE(r.PartsVisibles[paAme], true);
    // Log lines name the reading function in brackets, then the key path with section and subkeys
    // joined by slashes.
    QVERIFY(m.JournalContient("[TFmReg.LireChaine] Valeur « Domification » illisible"));
    QVERIFY(m.JournalContient("[TFmReg.LireEntier] Valeur « Aspect/Orbe/Natal/apCarre » illisible"));
    QVERIFY(m.JournalContient("[TFmReg.LireBooleen] Valeur « PointVisible/Astre/Natal/plSol » illisible"));
    // Unreadable values only reach the log; no message is shown.
    QVERIFY(m.messagerie.vus.empty());
}

// Devices 0 and 1 default to a black background, devices 2 and 3 to white.
void ReglagesTest::fondEtCouleurs()
{
    BacASable m;
    QCOMPARE(LireFondTheme(1), clBlack);
    QCOMPARE(LireFondTheme(2), clWhite);
    QCOMPARE(LireFondTheme(3), clWhite);
    // A "$"-prefixed hex text is parsed as a colour, while the writer stores the colour's name.
    QVERIFY(TFmReg().EcrireChaine("Couleur/Ecran", "FondThmColor", "$00FF0000"));
    QCOMPARE(LireFondTheme(0), clBlue);
    QVERIFY(EcrireFondTheme(0, clBlue));
    QVERIFY(m.Contenu().contains("FondThmColor=clBlue"));
    // "bleu" is not a readable colour, so paper keeps white and the full key path is logged.
    QVERIFY(TFmReg().EcrireChaine("Couleur/Papier", "FondThmColor", "bleu"));
    QCOMPARE(LireFondTheme(2), clWhite);
    QVERIFY(m.JournalContient("Couleur/Papier/FondThmColor"));

    const CouleursGlyphes ecran = CouleursGlyphesParDefaut(0);
    QCOMPARE(ecran.Signes[sgBel], clRed);
    QCOMPARE(ecran.Signes[sgTau], VertTerreEcran);  // lighter than paper's green on black
    QCOMPARE(ecran.Signes[sgGem], clYellow);
    QCOMPARE(ecran.Signes[sgPoi], clAqua);
    QCOMPARE(ecran.Transits[plJup], clLime);
    QCOMPARE(ecran.ProgSec[plSol], clTeal);
    QCOMPARE(ecran.ProgSym[plSol], BleuProgSymEcran);
    QCOMPARE(ecran.SuperSyb2, clLime);
    QCOMPARE(ecran.SuperTrt1, clAqua);
    QCOMPARE(ecran.Degres, clSilver);  // never the secondary progressions' teal
    QCOMPARE(ecran.Retrogrades, clRed);
    const CouleursGlyphes papier = CouleursGlyphesParDefaut(2);
    QCOMPARE(papier.Maisons[5], clBlack);
    QCOMPARE(papier.Degres, clBlack);
    QCOMPARE(papier.Signes[sgLio], clRed);
    QCOMPARE(papier.Signes[sgTau], clGreen);
    QCOMPARE(papier.ProgSym[plSol], clBlue);
    QCOMPARE(papier.Astres[plLun], clAqua);

    // Glyph colours are addressed by key name, e.g. "LbTraJup" for Jupiter's transit and "FtRet"
    // for retrogrades.
    QVERIFY(EcrireCouleurGlyphe(0, "LbTraJup", clFuchsia));
    QVERIFY(EcrireCouleurGlyphe(0, "LbSgnCapricorne", TCouleur{0x00123456}));
    QVERIFY(EcrireCouleurGlyphe(0, "FtRet", clNavy));
    const CouleursGlyphes lu = LireCouleursGlyphes(0);
    QCOMPARE(lu.Transits[plJup], clFuchsia);
    QCOMPARE(lu.Signes[sgCap], TCouleur{0x00123456});
    QCOMPARE(lu.Retrogrades, clNavy);
    // Writing screen colours leaves every device 2 key untouched.
    QCOMPARE(LireCouleursGlyphes(2), CouleursGlyphesParDefaut(2));  // paper keys untouched
}

// Device 3 defaults to black throughout and reads the glyph colours stored for device 2, except
// the retrograde colour.
void ReglagesTest::couleursNoirEtBlanc()
{
    BacASable m;
    const CouleursGlyphes defaut = CouleursGlyphesParDefaut(3);
    QCOMPARE(defaut.Signes[sgBel], clBlack);
    QCOMPARE(defaut.Astres[plSol], clBlack);
    QCOMPARE(defaut.Retrogrades, clBlack);
    QVERIFY(EcrireCouleurGlyphe(2, "LbSol", clRed));
    QVERIFY(EcrireCouleurGlyphe(2, "FtRet", clBlue));
    const CouleursGlyphes lu = LireCouleursGlyphes(3);
    QCOMPARE(lu.Astres[plSol], clRed);  // stored colours are read on device 3...
    QCOMPARE(lu.Retrogrades, clBlack);  // ...but never "FtRet"
    QCOMPARE(LireCouleursGlyphes(2).Retrogrades, clBlue);
}

// The per-sign table has defaults even while ClrAstSgn is off; cells with no dignity hold clNone.
void ReglagesTest::couleursParSigne()
{
    BacASable m;
    QCOMPARE(TFmReg().Lire(reg::ClrAstSgn), false);
    const CouleursParSigne d = LireCouleursParSigne(0);
    QCOMPARE(d[sgLio][plSol], clYellow);   // domicile
    QCOMPARE(d[sgBel][plSol], clFuchsia);  // exaltation
    QCOMPARE(d[sgVer][plSol], clRed);      // exile
    QCOMPARE(d[sgBal][plSol], clTeal);     // fall
    QCOMPARE(d[sgGem][plSol], clNone);
    QCOMPARE(d[sgSco][plPlu], clYellow);
    QVERIFY(EcrireCouleurParSigne(0, sgGem, plSol, clSilver));
    // Stored under the device, then the sign, then the planet key, with the colour written by
    // name.
    QVERIFY(m.Contenu().contains("Color\\Ecran\\sgGem\\LbSol=clSilver"));
    QCOMPARE(LireCouleursParSigne(0)[sgGem][plSol], clSilver);
    // The value written for device 0 does not carry over to device 2.
    QCOMPARE(LireCouleursParSigne(2)[sgGem][plSol], clNone);
    // plNor has no cell in the table, so the write is refused and returns false.
    QVERIFY(!EcrireCouleurParSigne(0, sgGem, plNor, clSilver));  // not a planet
}

// Glyph heights have seven entries per device; HauteurProgSym(1) matches the screen's seventh (19)
// and HauteurProgSym(2) the seventh of device 3 (70).
void ReglagesTest::hauteurs()
{
    BacASable m;
    QCOMPARE(LireHauteursGlyphes(0), (HauteursGlyphes{29, 29, 11, 9, 9, 27, 19}));
    QCOMPARE(LireHauteursGlyphes(3), (HauteursGlyphes{100, 130, 50, 30, 20, 110, 70}));
    QCOMPARE(HauteurProgSym(1), 19);
    QCOMPARE(HauteurProgSym(2), 70);
    QVERIFY(EcrireHauteurGlyphe(0, reg::htTra, 31));
    // A height is stored negated: 31 becomes -31 and reads back as 31.
    QVERIFY(m.Contenu().contains("Ecran\\FtTra=-31"));
    QCOMPARE(LireHauteursGlyphes(0)[reg::htTra], 31);
    QVERIFY(TFmReg().EcrireEntier("Font/Height/Ecran", "FtSgn", 33));  // positive also reads
    QVERIFY(TFmReg().EcrireEntier("Font/Height/Ecran", "FtPla", INT32_MIN));
    QCOMPARE(LireHauteursGlyphes(0)[reg::htSgn], 33);
    // INT32_MIN is not taken as a height, so the screen default 29 is returned.
    QCOMPARE(LireHauteursGlyphes(0)[reg::htPla], 29);

    QCOMPARE(LirePoliceTexteImp(), (PoliceTexteImp{"Arial", clWindowText, 40}));
    QVERIFY(EcrirePoliceTexteImp({"Liberation Serif", clMaroon, 35}));
    // The print font size follows the same negated storage: 35 is written as Height=-35.
    QVERIFY(m.Contenu().contains("Height=-35"));
    QCOMPARE(LirePoliceTexteImp(), (PoliceTexteImp{"Liberation Serif", clMaroon, 35}));
}

// Each pen holds a colour and two further numbers; the screen defaults give houses 01 and 10 a
// second value of 2 and the square a third value of 2.
void ReglagesTest::traits()
{
    BacASable m;
    const Traits e = TraitsParDefaut(0);
    QCOMPARE(e[reg::ttZod], (Trait{clWhite, 0, 0}));
    QCOMPARE(e[reg::ttMai01], (Trait{clWhite, 2, 0}));
    QCOMPARE(e[reg::ttMai10], (Trait{clWhite, 2, 0}));
    QCOMPARE(e[reg::ttMai02], (Trait{clWhite, 0, 2}));
    QCOMPARE(e[reg::ttPlaFict], (Trait{clFuchsia, 0, 0}));
    QCOMPARE(e[reg::ttTrigone], (Trait{clBlue, 0, 0}));
    QCOMPARE(e[reg::ttCarre], (Trait{clRed, 0, 2}));
    QCOMPARE(e[reg::ttBiquintil], (Trait{clFuchsia, 0, 2}));
    QCOMPARE(e[reg::ttQuinconce], (Trait{clGreen, 0, 2}));
    const Traits p = TraitsParDefaut(2);
    QCOMPARE(p[reg::ttZod], (Trait{clBlack, 0, 0}));
    QCOMPARE(p[reg::ttPlaFict], (Trait{clBlack, 0, 0}));
    QCOMPARE(p[reg::ttOpposition], (Trait{clRed, 2, 2}));
    QCOMPARE(p[reg::ttSextil], (Trait{clBlue, 2, 0}));

    QVERIFY(EcrireTrait(2, reg::ttCarre, {clPurple, 3, 4}));
    QCOMPARE(LireTraits(2)[reg::ttCarre], (Trait{clPurple, 3, 4}));
    // Device 3: widths and styles from the paper keys, every pen black.
    QCOMPARE(LireTraits(3)[reg::ttCarre], (Trait{clBlack, 3, 4}));
    for (const Trait& t : LireTraits(3))
        QCOMPARE(t.Couleur, clBlack);
    // Writing device 2 pens leaves the screen pens at their defaults.
    QCOMPARE(LireTraits(0), TraitsParDefaut(0));
}

// Dimensions are read key by key from the "Dimension" section under the device name; each
// unreadable key keeps its own default.
void ReglagesTest::dimensions()
{
    BacASable m;
    const TDimTheme e = DimensionsParDefaut(0);
    QCOMPARE(e.RayonExtMaxi, 196);
    QCOMPARE(e.ZodiaqueRayInt, 75);
    QCOMPARE(e.ProgDecalageInc, 6);
    QCOMPARE(e.DecanTailleTrait, 3);
    const TDimTheme p = DimensionsParDefaut(3);
    QCOMPARE(p.RayonExtMaxi, 1000);
    QCOMPARE(p.AstreRaySymbol, 630);
    QCOMPARE(p.FictifTailleTrait, 40);
    // With nothing stored, device 2 reads the same dimensions as the device 3 defaults.
    QCOMPARE(LireDimensions(2), p);

    m.Ecrire("[Dimension]\nEcran\\DmZodRayInt=80\nEcran\\DmPlaRaySyb=cent\nEcran\\DmAspDimTtInt=7\n"
             "Ecran\\DmProDecInc=@ByteArray(\\0\\0\\0\\0\\0\\0\\0\\0)\n");
    const TDimTheme lu = LireDimensions(0);
    QCOMPARE(lu.ZodiaqueRayInt, 80);
    QCOMPARE(lu.AstreRaySymbol, 122);  // unreadable: the default stays
    QCOMPARE(lu.AspTailleTrait, 7);    // read when present
    // A byte array where a number is expected keeps the default 6.
    QCOMPARE(lu.ProgDecalageInc, 6);
    QVERIFY(m.JournalContient("Dimension/Ecran/DmPlaRaySyb"));

    TDimTheme d = DimensionsParDefaut(2);
    d.ZodiaqueLargeur = 111;
    d.FictifTailleTrait = 55;
    d.AspTailleTrait = 9;
    // EcrireDimensions writes only part of the structure; the fields it skips read back from their
    // defaults.
    QVERIFY(EcrireDimensions(2, d));
    const TDimTheme relu = LireDimensions(2);
    QCOMPARE(relu.ZodiaqueLargeur, 111);
    QCOMPARE(relu.FictifTailleTrait, 40);  // never written by the dialog
    QCOMPARE(relu.AspTailleTrait, 5);
    QVERIFY(!m.Contenu().contains("Papier\\DmPlaFictTt"));
}

// The order is a permutation of the eight tab numbers, one integer key per tab in
// "Inspec/Onglets".
void ReglagesTest::onglets()
{
    BacASable m;
    QCOMPARE(LireOrdreOnglets(), (std::array<int, 8>{0, 1, 2, 3, 4, 5, 6, 7}));
    const std::array<int, 8> ordre{7, 6, 5, 4, 3, 2, 1, 0};
    QVERIFY(EcrireOrdreOnglets(ordre));
    QCOMPARE(LireOrdreOnglets(), ordre);
    QVERIFY(m.Contenu().contains("TsOutils=0"));
    // Two tabs at one place: the built-in order.
    QVERIFY(TFmReg().EcrireEntier("Inspec/Onglets", "TsTheme", 6));
    QCOMPARE(LireOrdreOnglets(), (std::array<int, 8>{0, 1, 2, 3, 4, 5, 6, 7}));
    QVERIFY(m.JournalContient("[TFmReg.LireOrdreOnglets]"));
    // Position 8 is outside 0..7 and also brings back the built-in order.
    QVERIFY(TFmReg().EcrireEntier("Inspec/Onglets", "TsTheme", 8));
    QCOMPARE(LireOrdreOnglets()[0], 0);
}

// Recent persons are stored by index as name, sex and number keys; the key suffix is the index, so
// entry 1 with number 3 gives reNum1=3.
void ReglagesTest::reouvrir()
{
    BacASable m;
    QVERIFY(LireReouvrir().empty());
    const std::vector<EntreeReouvrir> liste{{"Jean Dupont", "M", 12}, {"Ève Martin", "F", 3}, {"Sans sexe", "", 0}};
    for (int k = 0; k < 3; ++k)
        QVERIFY(EcrireEntreeReouvrir(k, liste[std::size_t(k)]));
    // Index 10 is refused and returns false.
    QVERIFY(!EcrireEntreeReouvrir(10, liste[0]));
    QVERIFY(m.Contenu().contains("reNum1=3"));
    QCOMPARE(LireReouvrir(), liste);
    // The list ends at the first negative or unreadable number.
    QVERIFY(EcrireEntreeReouvrir(4, {"Après le trou", "M", 9}));
    QCOMPARE(LireReouvrir().size(), std::size_t(3));
    QVERIFY(EcrireEntreeReouvrir(3, {"Négatif", "M", -1}));
    QCOMPARE(LireReouvrir().size(), std::size_t(3));
    // An unreadable number at index 1 cuts the list to one entry.
    QVERIFY(TFmReg().EcrireChaine("Reouvrir", "reNum1", "x"));
    QCOMPARE(LireReouvrir().size(), std::size_t(1));
    // Removal deletes the name keys as well as the numbers.
    QVERIFY(SupprimerReouvrir());
    QVERIFY(!m.Contenu().contains("reNom"));
    QVERIFY(LireReouvrir().empty());
}

void ReglagesTest::divers()
{
    BacASable m;
    const TFmReg reg;
    QVERIFY(reg.Ecrire(reg::InspecWidth, 12));
    // A stored width of 12 reads back as 30, not as the stored value.
    QCOMPARE(LireInspecWidth(), 30);
    QVERIFY(reg.Ecrire(reg::ExpExcelPath, "/tmp/exports"));
    QCOMPARE(LireExpExcelPath(), QStringLiteral("/tmp/exports"));
    // The first reference date comes from the real "DateAlpha" in the root section.
    QVERIFY(reg.EcrireReel("", "DateAlpha", 12345.25));
    QCOMPARE(LireDatesReference()[0], 12345.25);
    // A malformed "DateAlpha" (4 bytes) gives its default; nothing stops.
    m.Ecrire("[General]\nDateAlpha=@ByteArray(\\0\\0\\x80?)\n");
    QCOMPARE(LireDatesReference()[0], 29221.5);
    // The log gives the byte count of the rejected value.
    QVERIFY(m.JournalContient("[TFmReg.LireReel] Valeur « DateAlpha » illisible (4 octets)"));
    // With nothing stored, LireEntier returns the default passed to it, here 150.
    QCOMPARE(reg.LireEntier(reg::InspecGdVieEvmtW.cle, reg::InspecGdVieEvmtW.nom, 150), 150);
}

QTEST_GUILESS_MAIN(ReglagesTest)
#include "reglages_test.moc"
