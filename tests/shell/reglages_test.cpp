// The settings dialogs of the "Options" menu, driven through their widgets; every
// check reads the store back.
#include "bacasablebases.h"

#include "settings/fmreg.h"
#include "settings/reglagesgeneraux.h"
#include "settings/reglagestheme.h"
#include "data/mdastro.h"
#include "data/records.h"
#include "settings/reglagesdessin.h"
#include "calc/timeangles.h"
#include "data/dateformats.h"
#include "drawing/dessin.h"
#include "shell/reglages/couleursignes.h"
#include "shell/reglages/dimensionscouleurs.h"
#include "shell/reglages/orbes.h"
#include "shell/reglages/precisionpassage.h"
#include "shell/reglages/reglagesdivers.h"
#include "shell/reglages/ordreonglets.h"
#include "shell/reglages/pointsvisibles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>

using namespace kelvarinth;
using kelvarinth::test::BacASableBases;

// Registers the reply type and its list with Qt's meta-type system, which QTest::addColumn needs
// before either can be used as a data column, as in orbesDefaut and pointsDefaut.
Q_DECLARE_METATYPE(kelvarinth::ReponseMessage)
Q_DECLARE_METATYPE(QList<kelvarinth::ReponseMessage>)

namespace {

// The editor of an up-down.
QLineEdit* Editeur(QSpinBox* ud)
{
    // Returns the first QLineEdit child of the up-down, which is its text editor; the callers
    // dereference the result without checking it.
    return ud->findChild<QLineEdit*>();
}

// Types a text into an up-down and confirms it with Enter, as a user would.
void Taper(QSpinBox* ud, const QString& texte)
{
    // Selecting everything first makes the typed text replace the value instead of being inserted
    // into it: with 6 shown, typing "4" gives 4, not 64 or 46.
    Editeur(ud)->selectAll();
    QTest::keyClicks(Editeur(ud), texte);
    // Return is what commits the text; orbesGeneralSaisi relies on keyClicks alone leaving the
    // store untouched.
    QTest::keyClick(Editeur(ud), Qt::Key_Return);
}

// Types a text into a grid cell through its editor and confirms it.
void TaperCellule(QTableWidget* g, int r, int c, const QString& texte)
{
    // The cell must be current before editItem so that the editor opens on it; the editor is then
    // found by its object name "EdOrbe".
    g->setCurrentCell(r, c);
    g->editItem(g->item(r, c));
    auto* ed = g->findChild<QLineEdit*>(QStringLiteral("EdOrbe"));
    // If no editor with that name exists, QVERIFY records the failure and returns from this helper
    // only; the calling test carries on to its own checks.
    QVERIFY(ed);
    // The text is set in one go rather than typed, so refused texts such as "douze" or "-3" reach
    // the dialog's own checks whole.
    ed->setText(texte);
    QTest::keyClick(ed, Qt::Key_Return);
    // The view commits the editor's text from the event loop.
    QCoreApplication::processEvents();
}

} // namespace

// Each private slot is a QtTest case; a slot ending in _data fills the rows that its namesake
// reads with QFETCH, and that test runs once per row.
class ReglagesTest : public QObject {
    Q_OBJECT
private slots:
    // A new sandbox is built before each run and dropped after it. The tests take the store as
    // empty at the start, for instance orbesCellulesOffertes checks that a key does not exist, and
    // they script message-box replies through sb_->messagerie.
    void init() { sb_ = std::make_unique<BacASableBases>(); }
    void cleanup() { sb_.reset(); }

    void orbesFamillePreselectionnee_data();
    void orbesFamillePreselectionnee();
    void orbesGeneralSaisi_data();
    void orbesGeneralSaisi();
    void orbesTransitEtSpecifiques();
    void orbesCellulesOffertes_data();
    void orbesCellulesOffertes();
    void orbesSaisieCellule_data();
    void orbesSaisieCellule();
    void orbesGrasSuitOrbeGeneral();
    void orbesDefaut_data();
    void orbesDefaut();
    void orbesFenetreMaximisee();

    void pointsListesParFamille_data();
    void pointsListesParFamille();
    void pointsCocheStockeeEnQuittant_data();
    void pointsCocheStockeeEnQuittant();
    void pointsSoleilASaturneToujoursCoches();
    void pointsAvertissementParts();
    void pointsChangementDeFamille();
    void pointsDefaut_data();
    void pointsDefaut();

    void ongletsBoutonsSelonSelection_data();
    void ongletsBoutonsSelonSelection();
    void ongletsAllerRetour();
    void ongletsDefaut_data();
    void ongletsDefaut();

    void diversChoix_data();
    void diversChoix();
    void diversAvecTheme_data();
    void diversAvecTheme();
    void diversFormatInconnu();
    void diversInteraction_data();
    void diversInteraction();
    void diversDossierExport();
    void diversClassification();

    void couleursSigneChargees_data();
    void couleursSigneChargees();
    void couleursSigneAppliquer_data();
    void couleursSigneAppliquer();
    void couleursSigneDefaut_data();
    void couleursSigneDefaut();

    void precisionPassage_data();
    void precisionPassage();

    void dimensionsBornes_data();
    void dimensionsBornes();
    void dimensionsPapier();
    void hauteursEcranEtPapier_data();
    void hauteursEcranEtPapier();
    void traitEnCours_data();
    void traitEnCours();
    void traitDefautEtAnnuler();
    void couleurGlyphe_data();
    void couleurGlyphe();
    void fondDuTheme();
    void reglageDefaut_data();
    void reglageDefaut();

    void magasinIllisible_data();
    void magasinIllisible();

private:
    // Owns the current run's sandbox; its messagerie holds the queued replies (reponsesSuivantes),
    // the messages seen (vus, Textes) and the Contient lookup used by most tests.
    std::unique_ptr<BacASableBases> sb_;
};

// ---- Orbs ----------------------------------------------------------------------------

void ReglagesTest::orbesFamillePreselectionnee_data()
{
    // type is the chart type given to the dialog (-1 for no window), index the row the family list
    // must preselect, famille the key suffix under Aspect/Orbe.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("famille");
    QTest::addRow("aucune fenêtre") << -1 << 0 << "Natal";
    QTest::addRow("natal") << 0 << 0 << "Natal";
    // Several chart types share one family: 16 and -1 both land on Natal at row 0, 4 and 41 on
    // RevSol at row 1, 8 and 42 on RevLun at row 5.
    QTest::addRow("horaire") << 16 << 0 << "Natal";
    QTest::addRow("révolution solaire") << 4 << 1 << "RevSol";
    QTest::addRow("révolution solaire d'une année") << 41 << 1 << "RevSol";
    QTest::addRow("composite") << 5 << 2 << "Compo";
    QTest::addRow("comparaison") << 6 << 3 << "Compar";
    QTest::addRow("progressé") << 9 << 4 << "ThmPro";
    QTest::addRow("révolution lunaire") << 8 << 5 << "RevLun";
    QTest::addRow("révolution lunaire surgissante") << 42 << 5 << "RevLun";
    QTest::addRow("mondial") << 17 << 6 << "Mondia";
}

void ReglagesTest::orbesFamillePreselectionnee()
{
    QFETCH(int, type);
    QFETCH(int, index);
    QFETCH(QString, famille);
    // The value is written before the dialog exists, so what the up-down and panel show below can
    // only come from the dialog's load.
    TFmReg().EcrireEntier(QStringLiteral("Aspect/Orbe/") + famille, "apCarre", 3);
    TFmOrbes d(type);
    // The preselected row follows the chart type passed to the constructor.
    QCOMPARE(d.ListeFamille()->currentIndex(), index);
    QCOMPARE(d.UdOrbe(apCarre)->value(), 3);
    QCOMPARE(d.PnOrbe(apCarre)->text(), QStringLiteral("3"));
    // The other families keep their defaults.
    d.ListeFamille()->setCurrentIndex(index == 0 ? 1 : 0);
    // 6 is the square's orb when nothing is stored for the family.
    QCOMPARE(d.UdOrbe(apCarre)->value(), 6);
}

void ReglagesTest::orbesGeneralSaisi_data()
{
    // aspect indexes the aspect's up-down and texte is what is typed into it; every row types into
    // the RevSol family.
    QTest::addColumn<int>("aspect");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("stocke");  // -1: nothing stored
    QTest::addRow("minimum") << int(apTrigone) << "1" << 1;
    QTest::addRow("maximum") << int(apTrigone) << "15" << 15;
    QTest::addRow("deux chiffres en une fois") << int(apConjonction) << "12" << 12;
    // Zero and letters are refused by the up-down: the store keeps nothing and the up-down goes
    // back to the aspect's default orb.
    QTest::addRow("zéro refusé") << int(apSextil) << "0" << -1;
    QTest::addRow("lettres refusées") << int(apSextil) << "abc" << -1;
    // The up-down's maximum is 15, so after "1" the "6" would make 16 and is not taken: the editor
    // holds "1" and 1 is stored.
    QTest::addRow("16 tronqué par la saisie") << int(apOpposition) << "16" << 1;
}

void ReglagesTest::orbesGeneralSaisi()
{
    QFETCH(int, aspect);
    QFETCH(QString, texte);
    QFETCH(int, stocke);
    TFmOrbes d;
    // The family is switched before typing so the value lands under Aspect/Orbe/RevSol, leaving
    // the Natal check at the end meaningful.
    d.ListeFamille()->setCurrentIndex(1);  // "Révolution solaire"
    QSpinBox* ud = d.UdOrbe(TAspect(aspect));
    // Nothing is stored while the user is still typing.
    Editeur(ud)->selectAll();
    QTest::keyClicks(Editeur(ud), texte);
    // Typed but not yet confirmed: the value must still be absent, which shows storing happens on
    // commit and not per keystroke.
    QVERIFY(!TFmReg().ValeurExiste("Aspect/Orbe/RevSol", QString::fromUtf8(IdentsAspects[aspect].data())));
    QTest::keyClick(Editeur(ud), Qt::Key_Return);
    // IdentsAspects gives the store name of the aspect, such as "apCarre"; it is the value name
    // under the family key.
    const QString nom = QString::fromUtf8(IdentsAspects[aspect].data());
    if (stocke < 0) {
        QVERIFY(!TFmReg().ValeurExiste("Aspect/Orbe/RevSol", nom));
        // OrbesParDefaut holds the orb each aspect shows with nothing stored.
        QCOMPARE(ud->value(), OrbesParDefaut[aspect]);
    } else {
        QCOMPARE(TFmReg().LireEntier("Aspect/Orbe/RevSol", nom, -1), stocke);
        QCOMPARE(d.PnOrbe(TAspect(aspect))->text(), QString::number(stocke));
        // A committed orb also brings the aspect's tab to the front, and the grid's top-left cell
        // (0, 0) then carries that aspect's name from NomAspect.
        QCOMPARE(d.OngletsAspects()->currentIndex(), aspect);
        QCOMPARE(d.Grille()->item(0, 0)->text(), QString::fromStdString(NomAspect(aspect)));
    }
    // Whatever was typed, the Natal family stays untouched.
    QVERIFY(!TFmReg().ValeurExiste("Aspect/Orbe/Natal", nom));
}

void ReglagesTest::orbesTransitEtSpecifiques()
{
    {
        // The inner block destroys the first dialog before the store is read, so the checks below
        // hold once the dialog is gone.
        TFmOrbes d;
        // 1 is the transit orb shown when nothing is stored.
        QCOMPARE(d.UdTransit()->value(), 1);
        QVERIFY(!d.CbOrbeSpe()->isChecked());
        Taper(d.UdTransit(), QStringLiteral("4"));
        d.CbOrbeSpe()->click();
    }
    QCOMPARE(TFmReg().Lire(reg::ApTraPro), 4);
    // The specific-orbs box is kept as the string "1" in the Aspect/Orbe group, while
    // reg::ApTraPro reads the transit orb as a number.
    QCOMPARE(TFmReg().LireChaine("Aspect/Orbe", "OrbeSpe", {}), QStringLiteral("1"));
    // A second dialog must load both values back.
    TFmOrbes d;
    QCOMPARE(d.UdTransit()->value(), 4);
    QVERIFY(d.CbOrbeSpe()->isChecked());
    d.CbOrbeSpe()->click();
    // Unchecking turns reg::OrbeSpe false again.
    QVERIFY(!TFmReg().Lire(reg::OrbeSpe));
}

void ReglagesTest::orbesCellulesOffertes_data()
{
    // Row and column index the pair grid: row 0 and column 0 hold partner names, so column c names
    // partner c - 1 and row r names partner r; offered is whether the cell is editable.
    QTest::addColumn<int>("ligne");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<bool>("offerte");
    QTest::addColumn<QString>("texte");
    // An offered cell sits on or below the diagonal: (1, 1) pairs Soleil (column 1, partner 0)
    // with Lune (row 1, partner 1), and (15, 1) pairs Soleil with Maison 10.
    QTest::addRow("Soleil-Lune") << 1 << 1 << true << "";
    QTest::addRow("Lune-Mercure") << 2 << 2 << true << "";
    QTest::addRow("Maison 1-Maison 10") << 15 << 15 << true << "";
    QTest::addRow("Soleil-Maison 10") << 15 << 1 << true << "";
    // Cells above the diagonal show "-" and cannot be edited or selected.
    QTest::addRow("au-dessus de la diagonale") << 1 << 2 << false << "-";
    QTest::addRow("coin du haut") << 1 << 15 << false << "-";
    QTest::addRow("titre de colonne") << 0 << 1 << false << "Soleil";
    QTest::addRow("titre de ligne") << 1 << 0 << false << "Lune";
    QTest::addRow("dernier titre de ligne") << 15 << 0 << false << "Maison 10";
}

void ReglagesTest::orbesCellulesOffertes()
{
    QFETCH(int, ligne);
    QFETCH(int, colonne);
    QFETCH(bool, offerte);
    QFETCH(QString, texte);
    TFmOrbes d;
    // The static rule and the flags on the built items must agree, for both editing and selecting.
    QCOMPARE(TFmOrbes::CelluleOfferte(ligne, colonne), offerte);
    QTableWidgetItem* item = d.Grille()->item(ligne, colonne);
    QCOMPARE(bool(item->flags() & Qt::ItemIsEditable), offerte);
    QCOMPARE(bool(item->flags() & Qt::ItemIsSelectable), offerte);
    if (!offerte)
        QCOMPARE(item->text(), texte);
    // No offered cell pairs a partner with itself.
    for (int r = 0; r < d.Grille()->rowCount(); ++r)
        for (int c = 0; c < d.Grille()->columnCount(); ++c)
            if (TFmOrbes::CelluleOfferte(r, c))
                QVERIFY(c - 1 != r);
    // SaisirCellule refuses a cell above the diagonal and returns false, and no pair key is
    // created for the conjunction shown by default.
    QVERIFY(!d.SaisirCellule(1, 2, QStringLiteral("5")));
    QVERIFY(!TFmReg().OuvrirCle("Aspect/Orbe/Natal/osConjo").Existe());
}

void ReglagesTest::orbesSaisieCellule_data()
{
    // texte goes into the Soleil-Lune cell of the Natal trine; attendu is the stored pair value,
    // message whether the range warning appears, gras whether the cell is bold afterwards.
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("attendu");  // -1: no value for the pair
    QTest::addColumn<bool>("message");
    QTest::addColumn<bool>("gras");
    // The pair Soleil-Lune of the trine (general orb 8) holds 5 beforehand.
    QTest::addRow("nouvelle valeur") << "7" << 7 << false << true;
    QTest::addRow("minimum") << "1" << 1 << false << true;
    QTest::addRow("maximum") << "15" << 15 << false << true;
    // An empty cell and a cell equal to the general orb both remove the pair value, so the cell
    // falls back to showing 8 in normal weight.
    QTest::addRow("vide efface") << "" << -1 << false << false;
    QTest::addRow("orbe général efface") << "8" << -1 << false << false;
    // Non-numeric text is dropped with no warning, while numbers outside 1..15 keep the old 5 and
    // raise the warning.
    QTest::addRow("texte refusé") << "douze" << 5 << false << true;
    QTest::addRow("zéro refusé") << "0" << 5 << true << true;
    QTest::addRow("seize refusé") << "16" << 5 << true << true;
    QTest::addRow("négatif refusé") << "-3" << 5 << true << true;
}

void ReglagesTest::orbesSaisieCellule()
{
    QFETCH(QString, texte);
    QFETCH(int, attendu);
    QFETCH(bool, message);
    QFETCH(bool, gras);
    // Pair values live under a key per family and aspect (here osTrigo under Natal), with one
    // value per pair named after both partners.
    const QString cle = QStringLiteral("Aspect/Orbe/Natal/osTrigo");
    TFmReg().EcrireEntier(cle, "avSoleil_avLune", 5);
    TFmOrbes d;
    d.show();
    d.OngletsAspects()->setCurrentIndex(apTrigone);
    QTableWidgetItem* item = d.Grille()->item(1, 1);
    // A stored pair value that differs from the general orb is shown in bold.
    QCOMPARE(item->text(), QStringLiteral("5"));
    QVERIFY(item->font().bold());
    TaperCellule(d.Grille(), 1, 1, texte);
    if (attendu < 0)
        QVERIFY(!TFmReg().ValeurExiste(cle, "avSoleil_avLune"));
    else
        QCOMPARE(TFmReg().LireEntier(cle, "avSoleil_avLune", -1), attendu);
    // Contient looks through the messages the sandbox recorded for one of this type with exactly
    // this text.
    QCOMPARE(sb_->messagerie.Contient(TypeMessage::Avertissement,
                                      QStringLiteral("La valeur de l'orbe doit être située entre 1° et 15°")),
             message);
    // The cell shows the stored value, or the trine's general orb 8 once the pair value is gone; a
    // refused entry keeps showing 5.
    QCOMPARE(item->text(), QString::number(attendu < 0 ? 8 : attendu));
    QCOMPARE(item->font().bold(), gras);
    // Only that pair of that aspect was touched.
    QVERIFY(!TFmReg().OuvrirCle("Aspect/Orbe/Natal/osCarre").Existe());
    // Neither another aspect of Natal nor another family receives a key.
    QVERIFY(!TFmReg().OuvrirCle("Aspect/Orbe/RevSol").Existe());
}

void ReglagesTest::orbesGrasSuitOrbeGeneral()
{
    // 8 is the trine's general orb, so this pair value equals it.
    TFmReg().EcrireEntier("Aspect/Orbe/Natal/osTrigo", "avMars_avSaturne", 8);
    TFmOrbes d;
    // A click on the value panel of an aspect shows that aspect's pairs.
    QTest::mouseClick(d.PnOrbe(apTrigone), Qt::LeftButton);
    QCOMPARE(d.OngletsAspects()->currentIndex(), int(apTrigone));
    // Mars (column 5) with Saturne (row 6).
    QTableWidgetItem* item = d.Grille()->item(6, 5);
    // The stored 8 is shown, but not bold, because it matches the general orb.
    QCOMPARE(item->text(), QStringLiteral("8"));
    QVERIFY(!item->font().bold());
    // Lowering the general orb to 6 makes the stored 8 differ from it: the same cell turns bold
    // with its text unchanged.
    Taper(d.UdOrbe(apTrigone), QStringLiteral("6"));
    QCOMPARE(item->text(), QStringLiteral("8"));
    QVERIFY(item->font().bold());
    // Cell (2, 1) is Soleil with Mercure, which holds no pair value: it follows the new general
    // orb and stays in normal weight.
    QCOMPARE(d.Grille()->item(2, 1)->text(), QStringLiteral("6"));
    QVERIFY(!d.Grille()->item(2, 1)->font().bold());
}

void ReglagesTest::orbesDefaut_data()
{
    QTest::addColumn<ReponseMessage>("reponse");
    QTest::addColumn<bool>("generauxEffaces");
    QTest::addColumn<bool>("pairesEffacees");
    // Oui clears only the general orbs, Non clears nothing, Tous clears the general orbs and the
    // pair values together.
    QTest::addRow("oui") << ReponseMessage::Oui << true << false;
    QTest::addRow("non") << ReponseMessage::Non << false << false;
    QTest::addRow("tous") << ReponseMessage::Tous << true << true;
}

void ReglagesTest::orbesDefaut()
{
    QFETCH(ReponseMessage, reponse);
    QFETCH(bool, generauxEffaces);
    QFETCH(bool, pairesEffacees);
    const TFmReg reg;
    // Chart type 9 maps to the ThmPro family, so these keys belong to the family the dialog opens
    // on.
    reg.EcrireEntier("Aspect/Orbe/ThmPro", "apCarre", 3);
    reg.EcrireEntier("Aspect/Orbe/ThmPro", "apOpposition", 12);
    reg.EcrireEntier("Aspect/Orbe/ThmPro/osCarre", "avSoleil_avLune", 2);
    reg.EcrireEntier("Aspect/Orbe/ThmPro/osOppos", "avMaison01_avMaison10", 9);
    // Another family is never touched.
    reg.EcrireEntier("Aspect/Orbe/Natal", "apCarre", 4);
    reg.EcrireEntier("Aspect/Orbe/Natal/osCarre", "avSoleil_avLune", 2);
    TFmOrbes d(9);
    QCOMPARE(d.BtnDefaut()->toolTip(), QStringLiteral("Effacer vos réglages"));
    QCOMPARE(d.BtnDefaut()->statusTip(),
             QStringLiteral("Revenir aux réglages définis par défaut dans l'application pour le type de thème affiché"));
    // One reply is queued; the confirmation raised by the button consumes it.
    sb_->messagerie.reponsesSuivantes = {reponse};
    d.BtnDefaut()->click();
    // vus records every message shown; the first one must offer the three buttons Oui, Non and
    // Tous.
    QCOMPARE(sb_->messagerie.vus.first().boutons, BoutonsMessage::OuiNonTous);
    QVERIFY(sb_->messagerie.vus.first().texte.contains(
        QStringLiteral("\n\n[OUI] Seuls les orbes classiques seront effacés.\n[NON] Aucun orbe ne sera effacé\n"
                       "[TOUS] Les orbes classiques et spécifiques seront effacés.")));
    QCOMPARE(!reg.ValeurExiste("Aspect/Orbe/ThmPro", "apCarre"), generauxEffaces);
    QCOMPARE(!reg.ValeurExiste("Aspect/Orbe/ThmPro", "apOpposition"), generauxEffaces);
    // The up-down reloads after the reset: 6 is the default square orb, 3 the stored one.
    QCOMPARE(d.UdOrbe(apCarre)->value(), generauxEffaces ? 6 : 3);
    QCOMPARE(!reg.ValeurExiste("Aspect/Orbe/ThmPro/osCarre", "avSoleil_avLune"), pairesEffacees);
    QCOMPARE(!reg.ValeurExiste("Aspect/Orbe/ThmPro/osOppos", "avMaison01_avMaison10"), pairesEffacees);
    // The cancellation notice appears only for Non.
    QCOMPARE(sb_->messagerie.Contient(TypeMessage::Information,
                                      QStringLiteral("Opération annulée! Vos réglages personnalisés sont conservés.")),
             reponse == ReponseMessage::Non);
    QCOMPARE(reg.LireEntier("Aspect/Orbe/Natal", "apCarre", 0), 4);
    QCOMPARE(reg.LireEntier("Aspect/Orbe/Natal/osCarre", "avSoleil_avLune", 0), 2);
}

void ReglagesTest::orbesFenetreMaximisee()
{
    // The maximized flag lives in the root group under the name FmOrbesWsMax.
    TFmReg().EcrireBooleen("", "FmOrbesWsMax", true);
    {
        TFmOrbes d;
        // A stored true opens the dialog maximized.
        QVERIFY(d.windowState() & Qt::WindowMaximized);
        // Leaving the window unmaximized before destruction removes the key rather than storing
        // false.
        d.setWindowState(Qt::WindowNoState);
    }
    QVERIFY(!TFmReg().ValeurExiste("", "FmOrbesWsMax"));
    {
        TFmOrbes d;
        QVERIFY(!(d.windowState() & Qt::WindowMaximized));
        d.setWindowState(Qt::WindowMaximized);
    }
    // Closing while maximized writes the flag back as true.
    QVERIFY(TFmReg().Lire(reg::FmOrbesWsMax));
}

// ---- Visible points ------------------------------------------------------------------

using L = TFmPointsVisibles;

void ReglagesTest::pointsListesParFamille_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("transits");
    // natales covers the four lists in the loop below, which only the Natal family shows; transits
    // is the transit list, absent for comparisons.
    QTest::addColumn<bool>("natales");  // progressions, parts, other points
    QTest::addRow("natal") << 0 << true << true;
    QTest::addRow("aucune fenêtre") << -1 << true << true;
    QTest::addRow("révolution solaire") << 4 << true << false;
    QTest::addRow("comparaison") << 6 << false << false;
    QTest::addRow("mondial") << 17 << true << false;
}

void ReglagesTest::pointsListesParFamille()
{
    QFETCH(int, type);
    QFETCH(bool, transits);
    QFETCH(bool, natales);
    TFmPointsVisibles d(type);
    d.show();
    // isVisibleTo checks the frames relative to the dialog, so the answer follows the dialog's own
    // layout choices.
    QVERIFY(d.Cadre(L::lsTheme)->isVisibleTo(&d));
    QCOMPARE(d.Cadre(L::lsTransits)->isVisibleTo(&d), transits);
    for (L::ListePoints l : {L::lsProgSec, L::lsProgSym, L::lsParts, L::lsPoints}) {
        QCOMPARE(d.Cadre(l)->isVisibleTo(&d), natales);
        // A hidden list shows nothing checked.
        if (!natales)
            for (int k = 0; k < d.Liste(l)->count(); ++k)
                QCOMPARE(d.Liste(l)->item(k)->checkState(), Qt::Unchecked);
    }
    // The list lengths do not depend on the family.
    QCOMPARE(d.Liste(L::lsTheme)->count(), 14);
    QCOMPARE(d.Liste(L::lsProgSym)->count(), 13);
    QCOMPARE(d.Liste(L::lsParts)->count(), 31);
    QCOMPARE(d.Liste(L::lsPoints)->count(), 12);
    QCOMPARE(d.Liste(L::lsAvec)->count(), 16);
    // The defaults: every body, the five major aspects, Sun .. Pluto as partners.
    QCOMPARE(d.Liste(L::lsTheme)->item(13)->checkState(), Qt::Checked);
    QCOMPARE(d.Liste(L::lsTypes)->item(apQuintil)->checkState(), Qt::Unchecked);
    QCOMPARE(d.Liste(L::lsTypes)->item(apTrigone)->checkState(), Qt::Checked);
    QCOMPARE(d.Liste(L::lsAvec)->item(avMaison01)->checkState(), Qt::Unchecked);
    // Closing with no change writes neither the PointVisible nor the Aspect group.
    d.close();
    QVERIFY(!TFmReg().OuvrirCle("PointVisible").Existe());
    QVERIFY(!TFmReg().OuvrirCle("Aspect").Existe());
}

void ReglagesTest::pointsCocheStockeeEnQuittant_data()
{
    QTest::addColumn<int>("liste");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("valeur");
    // autre is another item of the same list, left alone; the value stored for it shows that
    // closing writes the whole changed list and not only the item that moved.
    QTest::addColumn<QString>("autre");  // another value of the list, written with it
    QTest::addColumn<bool>("valeurAutre");
    QTest::addRow("thème, Uranus") << int(L::lsTheme) << int(plUra) << "PointVisible/Astre/Natal" << "plUra" << false
                                   << "plSol" << true;
    QTest::addRow("transits, Soleil") << int(L::lsTransits) << int(plSol) << "PointVisible/Transit/Natal" << "plSol"
                                      << true << "plFor" << false;
    QTest::addRow("progressions, Mars") << int(L::lsProgSec) << int(plMar) << "PointVisible/Progres/Natal" << "plMar"
                                        << true << "plLun" << true;
    QTest::addRow("symboliques, Lilith") << int(L::lsProgSym) << int(plLil) << "PointVisible/ProgSym/Natal" << "plLil"
                                         << true << "plNor" << false;
    QTest::addRow("parts, Astrologie") << int(L::lsParts) << int(paAst) << "PointVisible/Parts/Natal" << "paAst" << false
                                       << "paAme" << true;
    QTest::addRow("autres points, Vertex") << int(L::lsPoints) << int(ptVer) << "PointVisible/Points/Natal" << "ptVer"
                                           << true << "ptZen" << true;
    QTest::addRow("types, Quintile") << int(L::lsTypes) << int(apQuintil) << "Aspect/Visible/Natal" << "apQuintil"
                                     << true << "apCarre" << true;
    QTest::addRow("avec, Maison 1") << int(L::lsAvec) << int(avMaison01) << "Aspect/Avec/Natal" << "avMaison01" << true
                                    << "avLilith" << false;
}

void ReglagesTest::pointsCocheStockeeEnQuittant()
{
    QFETCH(int, liste);
    QFETCH(int, index);
    QFETCH(QString, cle);
    QFETCH(QString, nom);
    QFETCH(bool, valeur);
    QFETCH(QString, autre);
    QFETCH(bool, valeurAutre);
    TFmPointsVisibles d;
    d.show();
    QListWidgetItem* item = d.Liste(L::ListePoints(liste))->item(index);
    // The item starts in the opposite state, so the next line is a real change.
    QCOMPARE(item->checkState() == Qt::Checked, !valeur);
    item->setCheckState(valeur ? Qt::Checked : Qt::Unchecked);
    // Changes wait in the dialog until it is closed.
    QVERIFY(!TFmReg().ValeurExiste(cle, nom));
    d.close();
    // Check states are stored as the strings "1" and "0".
    QCOMPARE(TFmReg().LireChaine(cle, nom, {}), valeur ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(TFmReg().LireChaine(cle, autre, {}), valeurAutre ? QStringLiteral("1") : QStringLiteral("0"));
    // A new dialog shows what was stored.
    TFmPointsVisibles e;
    QCOMPARE(e.Liste(L::ListePoints(liste))->item(index)->checkState() == Qt::Checked, valeur);
}

void ReglagesTest::pointsSoleilASaturneToujoursCoches()
{
    TFmPointsVisibles d;
    d.show();
    // plSat indexes Saturne in the chart list, which must stay checked.
    QListWidgetItem* saturne = d.Liste(L::lsTheme)->item(plSat);
    const QString texte = QStringLiteral("Les planètes du Soleil à Saturne doivent toujours être activées dans cette liste.");
    // Each try to uncheck Saturne is undone at once; the warning appears on the first and second
    // tries but not on the third, so after try 3 the count is min(3, 2) = 2.
    for (int essai = 1; essai <= 3; ++essai) {
        saturne->setCheckState(Qt::Unchecked);
        QCOMPARE(saturne->checkState(), Qt::Checked);
        QCOMPARE(sb_->messagerie.Textes().count(texte), std::min(essai, 2));
    }
    // The Sun is held checked the same way.
    d.Liste(L::lsTheme)->item(plSol)->setCheckState(Qt::Unchecked);
    QCOMPARE(d.Liste(L::lsTheme)->item(plSol)->checkState(), Qt::Checked);
    d.close();
    // The forced state is what closing stores.
    QCOMPARE(TFmReg().LireChaine("PointVisible/Astre/Natal", "plSat", {}), QStringLiteral("1"));
}

void ReglagesTest::pointsAvertissementParts()
{
    TFmPointsVisibles d;
    d.show();
    const QString texte = QStringLiteral("Certaines Parts ne seront pas calculées");
    // Unchecking the North node raises no warning about the Parts.
    d.Liste(L::lsTheme)->item(plNor)->setCheckState(Qt::Unchecked);
    QVERIFY(!sb_->messagerie.Contient(TypeMessage::Avertissement, texte));
    for (int k : {int(plUra), int(plNep), int(plPlu)})
        d.Liste(L::lsTheme)->item(k)->setCheckState(Qt::Unchecked);
    // The warning is matched by its opening words only, since its full text goes on after them.
    int vus = 0;
    for (const QString& t : sb_->messagerie.Textes())
        vus += t.startsWith(texte) ? 1 : 0;
    // Unchecking Uranus, Neptune and Pluto gives exactly two such warnings.
    QCOMPARE(vus, 2);
    d.close();
    // The warning does not block the change: Neptune is stored as unchecked.
    QCOMPARE(TFmReg().LireChaine("PointVisible/Astre/Natal", "plNep", {}), QStringLiteral("0"));
}

void ReglagesTest::pointsChangementDeFamille()
{
    TFmPointsVisibles d;
    d.show();
    // The Kar part is unchecked while Natal is shown.
    d.Liste(L::lsParts)->item(paKar)->setCheckState(Qt::Unchecked);
    // Changing family writes the changed Natal list at once, before any close, as the following
    // check shows.
    d.ListeFamille()->setCurrentIndex(1);  // "Révolution solaire"
    QCOMPARE(TFmReg().LireChaine("PointVisible/Parts/Natal", "paKar", {}), QStringLiteral("0"));
    QVERIFY(!d.Cadre(L::lsParts)->isVisibleTo(&d));
    // In RevSol only the aspect-types list is changed.
    d.Liste(L::lsTypes)->item(apQuinconce)->setCheckState(Qt::Checked);
    d.close();
    QCOMPARE(TFmReg().LireChaine("Aspect/Visible/RevSol", "apQuinconce", {}), QStringLiteral("1"));
    // Lists left unchanged in RevSol are not written, and the Natal aspect types, never changed,
    // are not written either.
    QVERIFY(!TFmReg().OuvrirCle("PointVisible/Parts/RevSol").Existe());
    QVERIFY(!TFmReg().OuvrirCle("PointVisible/Astre/RevSol").Existe());
    QVERIFY(!TFmReg().OuvrirCle("Aspect/Visible/Natal").Existe());
}

void ReglagesTest::pointsDefaut_data()
{
    QTest::addColumn<QList<ReponseMessage>>("reponses");
    // The reset asks twice: both answers Oui clear the family's keys, a Non at either keeps
    // everything.
    QTest::addColumn<bool>("efface");
    QTest::addRow("oui, oui") << QList<ReponseMessage>{ReponseMessage::Oui, ReponseMessage::Oui} << true;
    QTest::addRow("oui, non") << QList<ReponseMessage>{ReponseMessage::Oui, ReponseMessage::Non} << false;
    QTest::addRow("non") << QList<ReponseMessage>{ReponseMessage::Non, ReponseMessage::Oui} << false;
}

void ReglagesTest::pointsDefaut()
{
    QFETCH(QList<ReponseMessage>, reponses);
    QFETCH(bool, efface);
    const TFmReg reg;
    reg.EcrireBooleen("PointVisible/Astre/Natal", "plLil", false);
    reg.EcrireBooleen("PointVisible/Points/Natal", "ptGai", false);
    reg.EcrireBooleen("PointVisible/ProgSym/Natal", "plNor", true);
    reg.EcrireBooleen("Aspect/Avec/Natal", "avFortune", true);
    // The same value in the Mondia family must outlive a Natal reset.
    reg.EcrireBooleen("Aspect/Avec/Mondia", "avFortune", true);
    TFmPointsVisibles d;
    d.show();
    // The stored false shows Gai unchecked before the reset.
    QCOMPARE(d.Liste(L::lsPoints)->item(ptGai)->checkState(), Qt::Unchecked);
    sb_->messagerie.reponsesSuivantes = reponses;
    d.BtnDefaut()->click();
    QCOMPARE(!reg.ValeurExiste("PointVisible/Astre/Natal", "plLil"), efface);
    QCOMPARE(!reg.ValeurExiste("PointVisible/Points/Natal", "ptGai"), efface);
    QCOMPARE(!reg.ValeurExiste("PointVisible/ProgSym/Natal", "plNor"), efface);
    QCOMPARE(!reg.ValeurExiste("Aspect/Avec/Natal", "avFortune"), efface);
    // After a reset the lists show their defaults: Gai checked, Fortune unchecked as a partner.
    QCOMPARE(d.Liste(L::lsPoints)->item(ptGai)->checkState(), efface ? Qt::Checked : Qt::Unchecked);
    QCOMPARE(d.Liste(L::lsAvec)->item(avFortune)->checkState(), efface ? Qt::Unchecked : Qt::Checked);
    QVERIFY(reg.ValeurExiste("Aspect/Avec/Mondia", "avFortune"));
    // Closing after the reset does not write the cleared values back.
    d.close();
    QCOMPARE(!reg.ValeurExiste("PointVisible/Astre/Natal", "plLil"), efface);
}

// ---- Tab order -----------------------------------------------------------------------

namespace {
// The built-in tab order, taken from reg::Onglets; the explicit size means the string views need
// not end with a zero byte.
QStringList OrdreIntegre()
{
    QStringList r;
    for (std::string_view n : reg::Onglets)
        r << QString::fromLatin1(n.data(), qsizetype(n.size()));
    return r;
}

// The inspector's reading: every tab taken by ascending stored position.
QStringList OrdreLu()
{
    // positions[i] is the stored position of the tab at built-in index i.
    const std::array<int, 8> positions = LireOrdreOnglets();
    const QStringList noms = OrdreIntegre();
    // Indices 0..7 are sorted by stored position: with positions {1, 0, 2, ...} index 1 comes
    // first, so the second built-in tab leads the result.
    std::array<int, 8> index{};
    std::iota(index.begin(), index.end(), 0);
    std::sort(index.begin(), index.end(), [&](int a, int b) { return positions[std::size_t(a)] < positions[std::size_t(b)]; });
    QStringList r;
    for (int i : index)
        r << noms[i];
    return r;
}
} // namespace

void ReglagesTest::ongletsBoutonsSelonSelection_data()
{
    QTest::addColumn<int>("ligne");
    QTest::addColumn<bool>("monter");
    QTest::addColumn<bool>("descendre");
    // Of the eight rows, the first cannot go up and the last cannot go down.
    QTest::addRow("premier") << 0 << false << true;
    QTest::addRow("milieu") << 4 << true << true;
    QTest::addRow("dernier") << 7 << true << false;
}

void ReglagesTest::ongletsBoutonsSelonSelection()
{
    QFETCH(int, ligne);
    QFETCH(bool, monter);
    QFETCH(bool, descendre);
    TFmOrdreOnglets d;
    QCOMPARE(d.OrdreAffiche(), OrdreIntegre());
    QCOMPARE(d.Liste()->item(0)->text(), QStringLiteral("Thème"));
    QCOMPARE(d.Liste()->item(7)->text(), QStringLiteral("Outils"));
    d.Liste()->setCurrentRow(ligne);
    QCOMPARE(d.BtnMonter()->isEnabled(), monter);
    QCOMPARE(d.BtnDescendre()->isEnabled(), descendre);
    // Merely selecting a row writes nothing under Inspec/Onglets.
    QVERIFY(!TFmReg().OuvrirCle("Inspec/Onglets").Existe());
}

void ReglagesTest::ongletsAllerRetour()
{
    // Many orders, each shown by the dialog and reached by one move: the stored
    // positions read in ascending order give back the order shown.
    QStringList cible = OrdreIntegre();
    // A fixed seed makes the shuffled orders the same on every run.
    std::mt19937 alea(20261213);
    for (int tour = 0; tour < 40; ++tour) {
        // Round 0 tests the built-in order, round 1 its reverse, later rounds random orders.
        if (tour == 1)
            std::reverse(cible.begin(), cible.end());
        else if (tour > 1)
            std::shuffle(cible.begin(), cible.end(), alea);
        // i cycles through 0..6, so the swapped pair i, i + 1 stays inside the eight tabs: round 9
        // swaps rows 2 and 3.
        const int i = tour % 7;
        QStringList present = cible;
        present.swapItemsAt(i, i + 1);
        // The dialog opens on the target with one neighbouring pair swapped; selecting the lower
        // one and moving it up restores the target.
        TFmOrdreOnglets d(present);
        d.Liste()->setCurrentRow(i + 1);
        d.BtnMonter()->click();
        QCOMPARE(d.OrdreAffiche(), cible);
        QCOMPARE(OrdreLu(), cible);
        // OrdreStocke, read without any dialog, must give the same order as the stored positions.
        QCOMPARE(TFmOrdreOnglets::OrdreStocke(), cible);
        for (int k = 0; k < cible.size(); ++k)
            QCOMPARE(d.Liste()->item(k)->text(), TFmOrdreOnglets::LegendeOnglet(cible[k]));
    }
    // Several moves from the stored order, through both buttons.
    for (int tour = 0; tour < 3; ++tour) {
        std::shuffle(cible.begin(), cible.end(), alea);
        TFmOrdreOnglets d;
        // A dialog opened without an order shows the stored one.
        QCOMPARE(d.OrdreAffiche(), OrdreLu());
        // A selection sort by moves: for each place i the wanted tab is found at row j, selected,
        // and moved up j - i times; from row 5 to place 2 takes three clicks, the selection
        // following the tab each time.
        for (int i = 0; i < cible.size(); ++i) {
            int j = int(d.OrdreAffiche().indexOf(cible[i]));
            d.Liste()->setCurrentRow(j);
            for (; j > i; --j)
                d.BtnMonter()->click();
        }
        QCOMPARE(d.OrdreAffiche(), cible);
        QCOMPARE(OrdreLu(), cible);
        // Moving row 3 down swaps it with row 4 in the store, and the selection follows it to row
        // 4.
        d.Liste()->setCurrentRow(3);
        d.BtnDescendre()->click();
        cible.swapItemsAt(3, 4);
        QCOMPARE(OrdreLu(), cible);
        QCOMPARE(d.Liste()->currentRow(), 4);
    }
    // Stored positions that are not a permutation are all rewritten by a move.
    TFmReg().EcrireEntier("Inspec/Onglets", "TsNotes", 0);
    TFmReg().EcrireEntier("Inspec/Onglets", "TsEven", 0);
    TFmOrdreOnglets d(cible);
    d.Liste()->setCurrentRow(1);
    d.BtnMonter()->click();
    cible.swapItemsAt(0, 1);
    // After one move the positions read back in the shown order again.
    QCOMPARE(OrdreLu(), cible);
}

void ReglagesTest::ongletsDefaut_data()
{
    QTest::addColumn<ReponseMessage>("reponse");
    QTest::addRow("oui") << ReponseMessage::Oui;
    QTest::addRow("non") << ReponseMessage::Non;
}

void ReglagesTest::ongletsDefaut()
{
    QFETCH(ReponseMessage, reponse);
    // The dialog opens on this order; one move down then writes it to the store.
    const QStringList present{"TsOutils", "TsNotes", "TsTheme", "TsThmRepart", "TsThmAsp", "TsAspTra", "TsAspProSec", "TsEven"};
    TFmOrdreOnglets d(present);
    d.show();
    d.Liste()->setCurrentRow(0);
    d.BtnDescendre()->click();
    QVERIFY(TFmReg().OuvrirCle("Inspec/Onglets").Existe());
    sb_->messagerie.reponsesSuivantes = {reponse};
    // A single reply answers the confirmation.
    d.BtnDefaut()->click();
    QVERIFY(sb_->messagerie.Contient(TypeMessage::Confirmation,
                                     QStringLiteral("Revenir aux réglages prédéfinis par l'application?")));
    if (reponse == ReponseMessage::Oui) {
        for (std::string_view n : reg::Onglets)
            QVERIFY(!TFmReg().ValeurExiste("Inspec/Onglets", QString::fromLatin1(n.data(), qsizetype(n.size()))));
        // After Oui every stored position is gone, the dialog shows again the order it was opened
        // with, and it is hidden.
        QCOMPARE(d.OrdreAffiche(), present);
        QVERIFY(!d.isVisible());
    } else {
        // After Non the moved order stays in the store and on screen, and the dialog stays
        // visible.
        QStringList deplace = present;
        deplace.swapItemsAt(0, 1);
        QCOMPARE(OrdreLu(), deplace);
        QCOMPARE(d.OrdreAffiche(), deplace);
        QVERIFY(d.isVisible());
    }
}

// ---- Miscellaneous -------------------------------------------------------------------

void ReglagesTest::diversChoix_data()
{
    // groupe is the object name of a radio group, choix the index of the button clicked, nom the
    // value name in the root group; avant is stored first so the chosen button is not already
    // checked.
    QTest::addColumn<QString>("groupe");
    QTest::addColumn<int>("choix");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("avant");  // stored beforehand; empty: nothing
    QTest::addColumn<QString>("apres");  // empty: deleted
    QTest::addRow("décans visibles") << "RgDecans" << 1 << "ThmAvecDecan" << "" << "1";
    // The default choice removes its key: its index is 0 for most two-way groups but 1 for
    // RgSuperDispo and RgImp2, while RgFormat stores its code whichever button is chosen.
    QTest::addRow("décans invisibles") << "RgDecans" << 0 << "ThmAvecDecan" << "1" << "";
    QTest::addRow("histogrammes fixes") << "RgAnimation" << 1 << "GraphStatique" << "" << "1";
    QTest::addRow("histogrammes animés") << "RgAnimation" << 0 << "GraphStatique" << "1" << "";
    QTest::addRow("superposés intérieur") << "RgSuperStyle" << 1 << "SuperStyle" << "" << "ssInt";
    QTest::addRow("superposés extérieur") << "RgSuperStyle" << 0 << "SuperStyle" << "ssInt" << "";
    QTest::addRow("1er thème extérieur") << "RgSuperDispo" << 0 << "SuperDispo" << "" << "sdExt";
    QTest::addRow("1er thème intérieur") << "RgSuperDispo" << 1 << "SuperDispo" << "sdExt" << "";
    QTest::addRow("petite grille") << "RgGrilleAsp" << 1 << "DimAspImpDemi" << "" << "1";
    QTest::addRow("grande grille") << "RgGrilleAsp" << 0 << "DimAspImpDemi" << "1" << "";
    QTest::addRow("sans cadre") << "RgCadre" << 1 << "ThmSansCadre" << "" << "1";
    QTest::addRow("avec cadre") << "RgCadre" << 0 << "ThmSansCadre" << "1" << "";
    QTest::addRow("un thème en paysage") << "RgImp1" << 1 << "Imp1ThmPay" << "" << "1";
    QTest::addRow("un thème en portrait") << "RgImp1" << 0 << "Imp1ThmPay" << "1" << "";
    QTest::addRow("deux thèmes en portrait") << "RgImp2" << 0 << "Imp2ThmPor" << "" << "1";
    QTest::addRow("deux thèmes en paysage") << "RgImp2" << 1 << "Imp2ThmPor" << "1" << "";
    QTest::addRow("grille en paysage") << "RgImpAsp" << 1 << "ImpAspPay" << "" << "1";
    QTest::addRow("grille en portrait") << "RgImpAsp" << 0 << "ImpAspPay" << "1" << "";
    QTest::addRow("format LGN1") << "RgFormat" << 0 << "ExpExcelFormat" << "" << "LGN1";
    QTest::addRow("format LGN3.1") << "RgFormat" << 3 << "ExpExcelFormat" << "" << "LGN3.1";
    QTest::addRow("format COL2") << "RgFormat" << 6 << "ExpExcelFormat" << "LGN4" << "COL2";
}

void ReglagesTest::diversChoix()
{
    QFETCH(QString, groupe);
    QFETCH(int, choix);
    QFETCH(QString, nom);
    QFETCH(QString, avant);
    QFETCH(QString, apres);
    if (!avant.isEmpty())
        TFmReg().EcrireChaine("", nom, avant);
    TFmReglagesDivers d(nullptr);
    // The dialog opens on its first page.
    QCOMPARE(d.Pages()->currentIndex(), 0);
    // Choix returns the button, or null if the group has no such index.
    QVERIFY(d.Choix(groupe, choix));
    QVERIFY(!d.Choix(groupe, choix)->isChecked());
    d.Choix(groupe, choix)->click();
    if (apres.isEmpty())
        QVERIFY(!TFmReg().ValeurExiste("", nom));
    else
        QCOMPARE(TFmReg().LireChaine("", nom, {}), apres);
    // A new dialog shows the choice.
    TFmReglagesDivers e(nullptr);
    QVERIFY(e.Choix(groupe, choix)->isChecked());
    // For the print-layout groups the picture's "paysage" property must follow choice 1.
    if (groupe.startsWith(QLatin1String("RgImp")))
        QCOMPARE(e.Image(groupe)->property("paysage").toBool(), choix == 1);
}

void ReglagesTest::diversAvecTheme_data()
{
    QTest::addColumn<bool>("paysage");
    QTest::addColumn<bool>("petite");
    // actif is whether the chart-with-grid box can be used, coche whether it is checked after
    // loading.
    QTest::addColumn<bool>("actif");
    QTest::addColumn<bool>("coche");
    QTest::addRow("paysage et petite") << true << true << true << true;
    // Landscape with the large grid leaves the box checked but unusable; portrait unchecks it.
    QTest::addRow("paysage et grande") << true << false << false << true;
    QTest::addRow("portrait et petite") << false << true << false << false;
    QTest::addRow("portrait et grande") << false << false << false << false;
}

void ReglagesTest::diversAvecTheme()
{
    QFETCH(bool, paysage);
    QFETCH(bool, petite);
    QFETCH(bool, actif);
    QFETCH(bool, coche);
    const TFmReg reg;
    reg.EcrireBooleen("", "ImpAspEtThm", true);
    reg.EcrireBooleen("", "ImpAspPay", paysage);
    reg.EcrireBooleen("", "DimAspImpDemi", petite);
    TFmReglagesDivers d(nullptr);
    QCOMPARE(d.CbAvecTheme()->isEnabled(), actif);
    QCOMPARE(d.CbAvecTheme()->isChecked(), coche);
    // Loading writes the corrected state back: in portrait the stored true becomes false.
    QCOMPARE(reg.Lire(reg::ImpAspEtThm), coche);
    // Portrait for the grid unchecks it.
    d.Choix(QStringLiteral("RgImpAsp"), 0)->click();
    QVERIFY(!d.CbAvecTheme()->isChecked());
    QVERIFY(!d.CbAvecTheme()->isEnabled());
    QVERIFY(!reg.Lire(reg::ImpAspEtThm));
    // Landscape together with the small grid enables it again, and a click stores true.
    d.Choix(QStringLiteral("RgImpAsp"), 1)->click();
    d.Choix(QStringLiteral("RgGrilleAsp"), 1)->click();
    QVERIFY(d.CbAvecTheme()->isEnabled());
    d.CbAvecTheme()->click();
    QVERIFY(reg.Lire(reg::ImpAspEtThm));
}

void ReglagesTest::diversFormatInconnu()
{
    // LGN9 matches no format button.
    TFmReg().EcrireChaine("", "ExpExcelFormat", "LGN9");
    TFmReglagesDivers d(nullptr);
    // An unknown code shows choice 1 checked but leaves the stored code as it was.
    QVERIFY(d.Choix(QStringLiteral("RgFormat"), 1)->isChecked());
    QCOMPARE(TFmReg().LireChaine("", "ExpExcelFormat", {}), QStringLiteral("LGN9"));
    QVERIFY(d.CbFermer()->text().contains(QStringLiteral("\"Kelvarinth.xlsx\" et fermer Excel")));
    QVERIFY(d.CbSupprimer()->text().endsWith(QStringLiteral("\"Kelvarinth.bak\"")));
}

void ReglagesTest::diversInteraction_data()
{
    QTest::addColumn<QString>("composant");
    QTest::addColumn<QString>("nom");
    // composant is the object name of a check box, nom the root value it writes.
    QTest::addRow("fermer") << "CbFermer" << "ExpExcelFermer";
    QTest::addRow("renommer") << "CbRenommer" << "ExpExcelRenomm";
    QTest::addRow("supprimer") << "CbSupprimer" << "ExpExcelDelete";
}

void ReglagesTest::diversInteraction()
{
    QFETCH(QString, composant);
    QFETCH(QString, nom);
    TFmReglagesDivers d(nullptr);
    auto* c = d.findChild<QCheckBox*>(composant);
    QVERIFY(c);
    QVERIFY(!c->isChecked());
    c->click();
    // Unlike the radio groups, unchecking writes "0" instead of removing the key.
    QCOMPARE(TFmReg().LireChaine("", nom, {}), QStringLiteral("1"));
    c->click();
    QCOMPARE(TFmReg().LireChaine("", nom, {}), QStringLiteral("0"));
}

void ReglagesTest::diversDossierExport()
{
    // A directory that exists and is removed when the test ends.
    QTemporaryDir ailleurs;
    {
        TFmReglagesDivers d(nullptr);
        d.show();
        // With nothing stored, the field shows the Documents folder; native separators are turned
        // to '/' before comparing.
        QCOMPARE(QDir::fromNativeSeparators(d.EdDossier()->text()),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        d.EdDossier()->setText(ailleurs.path());
        // The path typed in the field is only stored when the dialog closes.
        QVERIFY(!TFmReg().ValeurExiste("", "ExpExcelPath"));
        d.close();
    }
    // LireExpExcelPath returns the stored folder, compared in QDir::cleanPath form.
    QCOMPARE(LireExpExcelPath(), QDir::cleanPath(ailleurs.path()));
    TFmReglagesDivers d(nullptr);
    d.show();
    QCOMPARE(QDir::fromNativeSeparators(d.EdDossier()->text()), QDir::cleanPath(ailleurs.path()));
    // The Documents folder with a trailing '/' counts as the default: closing removes the key.
    d.EdDossier()->setText(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/'));
    d.close();
    QVERIFY(!TFmReg().ValeurExiste("", "ExpExcelPath"));
}

void ReglagesTest::diversClassification()
{
    // The sandbox's templates give the model its files, and the model then creates its data.
    sb_->CreerModeles();
    TMdAstro md(TMdAstro::Chemins{sb_->documents, sb_->programme});
    md.MdAstroCreate();
    Groupe a{0, QStringLiteral("Amis")};
    Groupe b{0, QStringLiteral("Clients")};
    QVERIFY(md.AjouteGroupe(a));
    // AjouteGroupe sets IdGroupe in the struct it is given, which the store writes below rely on.
    QVERIFY(md.AjouteGroupe(b));
    TFmReg().EcrireEntier("", "IdGroupe", b.IdGroupe);
    {
        TFmReglagesDivers d(&md);
        QCOMPARE(d.CbGroupe()->currentText(), QStringLiteral("Clients"));
        // Changing the index from code does not store anything; only the activated signal, which a
        // user pick emits, does.
        d.CbGroupe()->setCurrentIndex(d.CbGroupe()->findText(QStringLiteral("Amis")));
        QCOMPARE(TFmReg().LireEntier("", "IdGroupe", 0), b.IdGroupe);  // not posted yet
        emit d.CbGroupe()->activated(d.CbGroupe()->currentIndex());
        QCOMPARE(TFmReg().LireEntier("", "IdGroupe", 0), a.IdGroupe);
        // Row 0 stands for no classification, and choosing it removes the key.
        d.CbGroupe()->setCurrentIndex(0);
        emit d.CbGroupe()->activated(0);
        QVERIFY(!TFmReg().ValeurExiste("", "IdGroupe"));
    }
    // A classification that no longer exists is reported and nothing is chosen.
    TFmReg().EcrireEntier("", "IdGroupe", 999);
    TFmReglagesDivers d(&md);
    // The warning carries the form and handler name as a prefix.
    QVERIFY(sb_->messagerie.Contient(TypeMessage::Avertissement, QStringLiteral("[TFmReglagesDivers.FormShow] IdGroupe\n")));
    QCOMPARE(d.CbGroupe()->currentIndex(), 0);
    // The unknown id is reported but left in the store.
    QCOMPARE(TFmReg().LireEntier("", "IdGroupe", 0), 999);
}

// ---- Colours of planets by sign --------------------------------------------------------

void ReglagesTest::couleursSigneChargees_data()
{
    // Tab 0 edits the screen colours, tab 1 the printer's, stored under Ecran and Papier.
    QTest::addColumn<int>("onglet");
    QTest::addColumn<QString>("peripherique");
    QTest::addRow("écran") << 0 << "Ecran";
    QTest::addRow("imprimante") << 1 << "Papier";
}

void ReglagesTest::couleursSigneChargees()
{
    QFETCH(int, onglet);
    QFETCH(QString, peripherique);
    const TFmReg reg;
    // A colour per sign and planet, named like clGray, overrides the planet's colour; clNone means
    // the planet's own device colour, here clMaroon.
    reg.EcrireChaine("Font/Color/" + peripherique + "/sgCap", "LbSat", "clGray");
    reg.EcrireChaine("Font/Color/" + peripherique + "/sgGem", "LbMer", "clNone");
    reg.EcrireChaine("Font/Color/" + peripherique, "LbMer", "clMaroon");
    reg.EcrireBooleen("Font/Color", "ClrAstSgn", true);
    TFmCouleurAstreSgn d;
    d.Peripheriques()->setCurrentIndex(onglet);
    QVERIFY(d.CbActivees()->isChecked());
    // clGray is (128, 128, 128).
    QCOMPARE(d.Couleur(sgCap, plSat), QColor(128, 128, 128));
    // "none" shows the planet's own colour; the dignity defaults elsewhere.
    QCOMPARE(d.Couleur(sgGem, plMer), QColor(128, 0, 0));
    QCOMPARE(d.Couleur(sgLio, plSol), QColor(255, 255, 0));
    QCOMPARE(d.Couleur(sgBel, plSol), QColor(255, 0, 255));
    QCOMPARE(d.Couleur(sgBal, plMar), QColor(255, 0, 0));
    // The grid is offset by one in both directions, so Saturne in Capricorn is at (plSat + 1,
    // sgCap + 1).
    QCOMPARE(d.Grille()->item(plSat + 1, sgCap + 1)->foreground().color(), QColor(128, 128, 128));
    // The grid background is black on screen and white for paper.
    QCOMPARE(d.Grille()->item(1, 1)->background().color(), onglet == 0 ? QColor(Qt::black) : QColor(Qt::white));
    d.CbActivees()->click();
    // Unchecking the box clears reg::ClrAstSgn.
    QVERIFY(!reg.Lire(reg::ClrAstSgn));
}

void ReglagesTest::couleursSigneAppliquer_data()
{
    QTest::addColumn<bool>("grouper");
    QTest::addRow("seule") << false;
    QTest::addRow("groupée") << true;
}

void ReglagesTest::couleursSigneAppliquer()
{
    QFETCH(bool, grouper);
    const TFmReg reg;
    TFmCouleurAstreSgn d;
    // MniGrouper is a checkable action; triggering it once checks it.
    if (grouper)
        d.MniGrouper()->trigger();
    QCOMPARE(d.MniGrouper()->isChecked(), grouper);
    // Sun in Leo and Mars in Aries are both yellow (domicile) by default.
    d.AppliquerCouleur(sgLio, plSol, QColor(0, 0, 128));
    // Navy (0, 0, 128) is stored by name as clNavy under the Leo key of the screen.
    QCOMPARE(reg.LireChaine("Font/Color/Ecran/sgLio", "LbSol", {}), QStringLiteral("clNavy"));
    // Grouped, Mars in Aries follows the same colour and gets its own key; alone, it keeps its
    // default yellow and nothing is written for it.
    QCOMPARE(d.Couleur(sgBel, plMar), grouper ? QColor(0, 0, 128) : QColor(255, 255, 0));
    QCOMPARE(reg.ValeurExiste("Font/Color/Ecran/sgBel", "LbMar"), grouper);
    // Only the screen device, the shown tab, is written.
    QVERIFY(!reg.OuvrirCle("Font/Color/Papier").Existe());
    // The planet's own colour (aqua) is stored as "none": the cell then follows it.
    d.AppliquerCouleur(sgLio, plSol, QColor(0, 255, 255));
    QCOMPARE(reg.LireChaine("Font/Color/Ecran/sgLio", "LbSol", {}), QStringLiteral("clNone"));
    // Ungrouped, no Mars key exists, so LireChaine returns its empty default.
    QCOMPARE(reg.LireChaine("Font/Color/Ecran/sgBel", "LbMar", {}), grouper ? QStringLiteral("clNone") : QString());
    // Back to the default colour.
    d.CouleurParDefaut(sgLio, plSol);
    QVERIFY(!reg.ValeurExiste("Font/Color/Ecran/sgLio", "LbSol"));
    QCOMPARE(d.Couleur(sgLio, plSol), QColor(255, 255, 0));
    QCOMPARE(d.Couleur(sgBel, plMar), QColor(255, 255, 0));
    QVERIFY(!reg.ValeurExiste("Font/Color/Ecran/sgBel", "LbMar"));
}

void ReglagesTest::couleursSigneDefaut_data()
{
    QTest::addColumn<ReponseMessage>("reponse");
    QTest::addRow("oui") << ReponseMessage::Oui;
    QTest::addRow("non") << ReponseMessage::Non;
}

void ReglagesTest::couleursSigneDefaut()
{
    QFETCH(ReponseMessage, reponse);
    const TFmReg reg;
    // Two paper overrides and one screen override; only paper is reset, because its tab is
    // current.
    reg.EcrireChaine("Font/Color/Papier/sgPoi", "LbPlu", "clGreen");
    reg.EcrireChaine("Font/Color/Papier/sgBel", "LbSol", "clGreen");
    reg.EcrireChaine("Font/Color/Ecran/sgPoi", "LbPlu", "clGreen");
    TFmCouleurAstreSgn d;
    d.Peripheriques()->setCurrentIndex(1);
    // clGreen reads as (0, 128, 0).
    QCOMPARE(d.Couleur(sgPoi, plPlu), QColor(0, 128, 0));
    sb_->messagerie.reponsesSuivantes = {reponse};
    d.BtnDefaut()->click();
    QVERIFY(sb_->messagerie.Contient(TypeMessage::Confirmation, QStringLiteral("Revenir aux couleurs définies dans le programme?")));
    const bool efface = reponse == ReponseMessage::Oui;
    QCOMPARE(!reg.ValeurExiste("Font/Color/Papier/sgPoi", "LbPlu"), efface);
    QCOMPARE(!reg.ValeurExiste("Font/Color/Papier/sgBel", "LbSol"), efface);
    // After Oui, Sun in Aries is back to its default magenta; after Non it stays green.
    QCOMPARE(d.Couleur(sgBel, plSol), efface ? QColor(255, 0, 255) : QColor(0, 128, 0));
    // The screen value survives either answer.
    QVERIFY(reg.ValeurExiste("Font/Color/Ecran/sgPoi", "LbPlu"));
}

// ---- Passage precision ---------------------------------------------------------------

void ReglagesTest::precisionPassage_data()
{
    // rapide picks the fast slider (range 1..10), otherwise the slow one (1..50); position is
    // passed to setValue and stocke is what gets stored.
    QTest::addColumn<bool>("rapide");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("stocke");
    QTest::addColumn<QString>("legende");
    QTest::addRow("rapide, un jour") << true << 1 << 1 << "Précision = 1 jour";
    QTest::addRow("rapide, maximum") << true << 10 << 10 << "Précision = 10 jours";
    // QSlider clamps setValue to its range, so 11 lands on 10 and 0 on 1 before anything is
    // stored.
    QTest::addRow("rapide, au-delà") << true << 11 << 10 << "Précision = 10 jours";
    QTest::addRow("lent, deux jours") << false << 2 << 2 << "Précision = 2 jours";
    QTest::addRow("lent, maximum") << false << 50 << 50 << "Précision = 50 jours";
    // The caption uses "jour" for 1 and "jours" above it.
    QTest::addRow("lent, en deçà") << false << 0 << 1 << "Précision = 1 jour";
}

void ReglagesTest::precisionPassage()
{
    QFETCH(bool, rapide);
    QFETCH(int, position);
    QFETCH(int, stocke);
    QFETCH(QString, legende);
    const char* nom = rapide ? "PassTolRapide" : "PassTolLent";
    // 5 is stored first so the slider's start position proves it was read.
    TFmReg().EcrireEntier("", nom, 5);
    TFmRef_PrecisionPassage d;
    QSlider* barre = rapide ? d.TbRapide() : d.TbLent();
    QCOMPARE(barre->value(), 5);
    barre->setValue(position);
    QCOMPARE(TFmReg().LireEntier("", nom, -1), stocke);
    QCOMPARE((rapide ? d.LbRapide() : d.LbLent())->text(), legende);
    // The other one is left alone.
    QVERIFY(!TFmReg().ValeurExiste("", rapide ? "PassTolLent" : "PassTolRapide"));
}

// ---- Dimensions and colours ----------------------------------------------------------

namespace {
PersonneTheme Personne()
{
    // Builds a chart with fixed birth data; the place is given as digit strings, and the residence
    // copies the birthplace.
    PersonneTheme p;
    p.Prenom = "Anne";
    p.TpsUniversel = DateHeureDepuis(QDateTime(QDate(1990, 5, 17), QTime(14, 30), Qt::UTC));
    // SiecleNatal is derived from the universal time by DateHeureVersT.
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.Natal.Latitude = "4852";
    p.Natal.Longitude = "00220";
    p.Residence = p.Natal;
    return p;
}

double Maintenant()
{
    // A fixed instant, so the preview does not depend on the clock.
    return DateHeureDepuis(QDateTime(QDate(2026, 12, 13), QTime(18, 0), Qt::UTC));
}

// A painted preview is sane: its marks lie where int arithmetic did not wrap and have
// a size; returns how many pixels differ from the background.
int VerifierApercu(TFmReglage& d, const QColor& fond)
{
    // The preview is painted at 320x320, then the label positions it computed are read.
    const QImage image = d.Apercu(QSize(320, 320));
    EtiquettesTheme et = d.EtiquettesApercu();
    bool sain = true;
    et.PourChacune([&sain](auto& e) {
        if (!e.placee)
            return;
        const QRect b = e.boite;
        // A box counts as broken when it has a negative width or height or its centre is more than
        // 2^24 = 16,777,216 pixels away on either axis.
        if (b.width() < 0 || b.height() < 0 || std::abs(b.center().x()) > 1 << 24 || std::abs(b.center().y()) > 1 << 24)
            sain = false;
    });
    // -1 marks a broken layout, so callers asking for > 200 or >= 0 catch it.
    if (!sain)
        return -1;
    int encre = 0;
    // Every second pixel on both axes is sampled, so a 320x320 image gives at most 160 x 160 =
    // 25,600 counted pixels.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            encre += QColor(image.pixel(x, y)) != fond ? 1 : 0;
    return encre;
}
} // namespace

void ReglagesTest::dimensionsBornes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("stocke");  // -1: nothing stored
    // Two rows per dimension: its minimum 1 and its maximum 30000, each named after the dimension.
    for (int i = 0; i < TFmReglage::NbDimensions; ++i) {
        const QString nom = QString::fromLatin1(TFmReglage::NomsDimensions[std::size_t(i)]);
        QTest::addRow("%s minimum", qPrintable(nom)) << i << "1" << 1;
        QTest::addRow("%s maximum", qPrintable(nom)) << i << "30000" << 30000;
    }
    QTest::addRow("texte refusé") << 0 << "abc" << -1;
    // "40000" is typed digit by digit: after "4000" the last "0" would make 40000, above 30000,
    // and is dropped, so 4000 is stored.
    QTest::addRow("au-delà du maximum") << 1 << "40000" << 4000;
    QTest::addRow("zéro refusé") << 2 << "0" << -1;
}

void ReglagesTest::dimensionsBornes()
{
    QFETCH(int, index);
    QFETCH(QString, texte);
    QFETCH(int, stocke);
    // The dialog opens on the screen device, whose unit is pixels.
    TFmReglage d(Personne(), Maintenant());
    QCOMPARE(d.Pages()->currentIndex(), 0);
    QCOMPARE(d.LbUnite()->text(), QStringLiteral("Pixels"));
    // The default wheel draws.
    QVERIFY(VerifierApercu(d, Qt::black) > 200);
    const QString nom = QString::fromLatin1(TFmReglage::NomsDimensions[std::size_t(index)]);
    // index picks the dimension's up-down; its stored name comes from NomsDimensions.
    Taper(d.UdDimension(index), texte);
    if (stocke < 0)
        QVERIFY(!TFmReg().ValeurExiste("Dimension/Ecran", nom));
    else
        QCOMPARE(TFmReg().LireEntier("Dimension/Ecran", nom, -1), stocke);
    // Only the screen device is written.
    QVERIFY(!TFmReg().OuvrirCle("Dimension/Papier").Existe());
    // The preview draws with the stored value and stays sane.
    QVERIFY(VerifierApercu(d, Qt::black) >= 0);
    // The radii derived from the clamped dimensions of device 0 stay non-negative even at 1 or
    // 30000.
    const TDimTheme dm = BorneDimensions(LireDimensions(0));
    for (int r : {ZodiaqueRayExt(dm), DecanRayIntTrait(dm), SigneRaySymbol(dm), MaisonRayExtTrait(dm), AspRayIntTrait(dm),
                  AspConjRayExt(dm), AstreRayExtTrait(dm), FictifRayExtTrait(dm), PasConjonction(dm)})
        QVERIFY(r >= 0);
}

void ReglagesTest::dimensionsPapier()
{
    TFmReglage d(Personne(), Maintenant());
    d.Peripheriques()->setCurrentIndex(1);
    QCOMPARE(d.LbUnite()->text(), QStringLiteral("Dixièmes de millimètre"));
    // Paper dimensions are in tenths of a millimetre: 350 by default with a minimum of 5, against
    // 75 and 1 on screen.
    QCOMPARE(d.UdDimension(0)->value(), 350);
    QCOMPARE(d.UdDimension(0)->minimum(), 5);
    Taper(d.UdDimension(0), QStringLiteral("5"));
    QCOMPARE(TFmReg().LireEntier("Dimension/Papier", "DmZodRayInt", -1), 5);
    // Below the paper minimum nothing is stored.
    Taper(d.UdDimension(1), QStringLiteral("3"));
    QVERIFY(!TFmReg().ValeurExiste("Dimension/Papier", "DmZodLarge"));
    QVERIFY(!TFmReg().OuvrirCle("Dimension/Ecran").Existe());
    // The preview shows paper colours on white.
    QVERIFY(VerifierApercu(d, Qt::white) > 200);
    // The monochrome box is only usable for paper; its click sets reg::ImpMonochrome.
    QVERIFY(d.CbMonochrome()->isEnabled());
    d.CbMonochrome()->click();
    QVERIFY(TFmReg().Lire(reg::ImpMonochrome));
    d.Peripheriques()->setCurrentIndex(0);
    QVERIFY(!d.CbMonochrome()->isEnabled());
    QCOMPARE(d.UdDimension(0)->value(), 75);
    QCOMPARE(d.UdDimension(0)->minimum(), 1);
}

void ReglagesTest::hauteursEcranEtPapier_data()
{
    // onglet selects the device, texte is typed as the planet glyph height, stocke is the value
    // read back and hauteurApercu the Sun label height in the preview.
    QTest::addColumn<int>("onglet");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("stocke");
    QTest::addColumn<int>("hauteurApercu");  // natal bodies in the preview
    // Heights are stored negated: typing 40 stores -40.
    QTest::addRow("écran") << 0 << "40" << -40 << 40;
    QTest::addRow("écran, maximum") << 0 << "100" << -100 << 100;
    // The screen maximum is 100: after "15", the "0" would give 150 and is dropped, so -15 is
    // stored.
    QTest::addRow("écran, au-delà") << 0 << "150" << -15 << 15;
    // For paper the preview keeps a height of 29 whatever is stored.
    QTest::addRow("imprimante") << 1 << "120" << -120 << 29;
    QTest::addRow("imprimante, maximum") << 1 << "300" << -300 << 29;
}

void ReglagesTest::hauteursEcranEtPapier()
{
    QFETCH(int, onglet);
    QFETCH(QString, texte);
    QFETCH(int, stocke);
    QFETCH(int, hauteurApercu);
    TFmReglage d(Personne(), Maintenant());
    d.Peripheriques()->setCurrentIndex(onglet);
    // 29 is the screen default with steps of 1, 130 the paper default with steps of 5.
    QCOMPARE(d.UdHauteur(reg::htPla)->value(), onglet == 0 ? 29 : 130);
    QCOMPARE(d.UdHauteur(reg::htPla)->singleStep(), onglet == 0 ? 1 : 5);
    // The printed-text box appears only for paper.
    QCOMPARE(d.GbTexteImp()->isVisibleTo(&d), onglet == 1);
    Taper(d.UdHauteur(reg::htPla), texte);
    QCOMPARE(TFmReg().LireEntier(onglet == 0 ? "Font/Height/Ecran" : "Font/Height/Papier", "FtPla", 0), stocke);
    d.Apercu(QSize(300, 300));
    QCOMPARE(d.EtiquettesApercu().Astres[plSol].hauteur, hauteurApercu);
    if (onglet == 1) {
        Taper(d.UdTextImp(), QStringLiteral("60"));
        // The printed text height is stored negated too, under its own key.
        QCOMPARE(TFmReg().LireEntier("Font/TextImp/Theme", "Height", 0), -60);
    }
}

void ReglagesTest::traitEnCours_data()
{
    // trait is the line's row in the list; the style index picked and the width typed are followed
    // by the style index expected in the store.
    QTest::addColumn<int>("trait");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<int>("styleStocke");
    // In the first two rows the style read back differs from the one picked.
    QTest::addRow("carré, tiret-point-point épais") << int(reg::ttCarre) << 4 << 3 << 2;
    QTest::addRow("zodiaque, tiret-point-tiret épais") << int(reg::ttZod) << 3 << 2 << 2;
    QTest::addRow("maison, tiret-point-tiret fin") << int(reg::ttMai02) << 3 << 1 << 3;
    QTest::addRow("trigone, discontinu épais") << int(reg::ttTrigone) << 1 << 5 << 1;
}

void ReglagesTest::traitEnCours()
{
    QFETCH(int, trait);
    QFETCH(int, style);
    QFETCH(int, largeur);
    QFETCH(int, styleStocke);
    TFmReglage d(Personne(), Maintenant());
    // With no line selected the line controls are disabled.
    QVERIFY(!d.UdEpaisseur()->isEnabled());
    QVERIFY(!d.BtnCouleurTrait()->isEnabled());
    // Page 1 holds the list of lines.
    d.Pages()->setCurrentIndex(1);
    d.ListeTraits()->setCurrentRow(trait);
    QVERIFY(d.UdEpaisseur()->isEnabled());
    QVERIFY(d.BtnDefautTrait()->isEnabled());
    // Apply and cancel stay disabled until something is changed.
    QVERIFY(!d.BtnAppliquer()->isEnabled());
    QVERIFY(!d.BtnAnnuler()->isEnabled());
    // A stored width of 0 shows as 1.
    QCOMPARE(d.UdEpaisseur()->value(), trait == reg::ttZod || trait == reg::ttCarre || trait == reg::ttTrigone
                                           || trait == reg::ttMai02 ? 1 : 2);
    d.CbStyle()->setCurrentIndex(style);
    Taper(d.UdEpaisseur(), QString::number(largeur));
    d.ChoisirCouleurTrait(QColor(0, 128, 0));
    QCOMPARE(d.CbStyle()->currentIndex(), styleStocke);
    QVERIFY(d.BtnAppliquer()->isEnabled());
    QVERIFY(d.BtnAnnuler()->isEnabled());
    const QString nom = QString::fromLatin1(reg::NomsTraits[std::size_t(trait)].data());
    // Nothing is stored before "Appliquer".
    QVERIFY(!TFmReg().ValeurExiste("Trait/Width/Ecran", nom));
    // All three settings are written together on Apply, which then disables itself again.
    d.BtnAppliquer()->click();
    // The thinnest line (stored 0) already shows as 1: typing 1 keeps it.
    QCOMPARE(TFmReg().LireEntier("Trait/Width/Ecran", nom, -1), largeur == 1 ? 0 : largeur);
    QCOMPARE(TFmReg().LireEntier("Trait/Style/Ecran", nom, -1), styleStocke);
    // Green is stored by name as clGreen.
    QCOMPARE(TFmReg().LireChaine("Trait/Color/Ecran", nom, {}), QStringLiteral("clGreen"));
    QVERIFY(!d.BtnAppliquer()->isEnabled());
    QVERIFY(!TFmReg().OuvrirCle("Trait/Width/Papier").Existe());
}

void ReglagesTest::traitDefautEtAnnuler()
{
    const TFmReg reg;
    // Stored paper values for the opposition line: width 7, style 1.
    reg.EcrireEntier("Trait/Width/Papier", "TtOpposition", 7);
    reg.EcrireEntier("Trait/Style/Papier", "TtOpposition", 1);
    TFmReglage d(Personne(), Maintenant());
    d.Peripheriques()->setCurrentIndex(1);
    d.ListeTraits()->setCurrentRow(reg::ttOpposition);
    QCOMPARE(d.UdEpaisseur()->value(), 7);
    Taper(d.UdEpaisseur(), QStringLiteral("9"));
    // TraitEnCours holds the pending edit before Apply.
    QCOMPARE(d.TraitEnCours().Largeur, 9);
    // Cancel restores the loaded width, disables Apply and leaves the store as it was.
    d.BtnAnnuler()->click();
    QCOMPARE(d.UdEpaisseur()->value(), 7);
    QVERIFY(!d.BtnAppliquer()->isEnabled());
    QCOMPARE(reg.LireEntier("Trait/Width/Papier", "TtOpposition", 0), 7);
    // The default button removes both keys and shows width 2 with style 2.
    d.BtnDefautTrait()->click();
    QVERIFY(!reg.ValeurExiste("Trait/Width/Papier", "TtOpposition"));
    QVERIFY(!reg.ValeurExiste("Trait/Style/Papier", "TtOpposition"));
    QCOMPARE(d.UdEpaisseur()->value(), 2);
    QCOMPARE(d.CbStyle()->currentIndex(), 2);
}

void ReglagesTest::couleurGlyphe_data()
{
    // etiquette is the label recoloured; with grouping on, stockees lists every key that must be
    // written purple and intactes the keys that must stay absent.
    QTest::addColumn<QString>("etiquette");
    QTest::addColumn<bool>("grouper");
    QTest::addColumn<QStringList>("stockees");
    QTest::addColumn<QStringList>("intactes");
    // Grouped by element, Bélier carries Lion and Sagittaire with it but not Taureau.
    QTest::addRow("signe groupé par élément") << "LbSgnBelier" << true
                                              << QStringList{"LbSgnBelier", "LbSgnLion", "LbSgnSagittaire"}
                                              << QStringList{"LbSgnTaureau", "LbSol"};
    QTest::addRow("signe seul") << "LbSgnLion" << false << QStringList{"LbSgnLion"}
                                << QStringList{"LbSgnBelier", "LbSgnSagittaire"};
    QTest::addRow("planète groupée") << "LbMar" << true << QStringList{"LbSol", "LbMar", "LbPlu"}
                                     << QStringList{"LbNor", "LbFor", "LbTraMar"};
    QTest::addRow("noeud groupé") << "LbLil" << true << QStringList{"LbNor", "LbSud", "LbLil", "LbFor"}
                                  << QStringList{"LbSol"};
    // A grouped transit label colours the other transit labels and not the natal planet.
    QTest::addRow("transit groupé") << "LbTraJup" << true << QStringList{"LbTraSol", "LbTraFor"} << QStringList{"LbJup"};
    QTest::addRow("maison seule") << "LbMaison07" << false << QStringList{"LbMaison07"} << QStringList{"LbMaison01"};
    // A degree label writes FtDeg and a retrograde label FtRet, never the planet's own key.
    QTest::addRow("degrés") << "LbDegSol" << true << QStringList{"FtDeg"} << QStringList{"LbSol", "FtRet"};
    QTest::addRow("rétrogradations") << "LbRetTraMer" << true << QStringList{"FtRet"} << QStringList{"FtDeg"};
}

void ReglagesTest::couleurGlyphe()
{
    QFETCH(QString, etiquette);
    QFETCH(bool, grouper);
    QFETCH(QStringList, stockees);
    QFETCH(QStringList, intactes);
    TFmReglage d(Personne(), Maintenant());
    // Both grouping items start checked; the ungrouped rows trigger each once to uncheck them.
    QVERIFY(d.MniGroupeNature()->isChecked());
    QVERIFY(d.MniGroupeElement()->isChecked());
    if (!grouper) {
        d.MniGroupeNature()->trigger();
        d.MniGroupeElement()->trigger();
    }
    // Purple (128, 0, 128) is stored as clPurple.
    d.AppliquerCouleurGlyphe(etiquette, QColor(128, 0, 128));
    for (const QString& n : stockees)
        QCOMPARE(TFmReg().LireChaine("Font/Color/Ecran", n, {}), QStringLiteral("clPurple"));
    for (const QString& n : intactes)
        QVERIFY2(!TFmReg().ValeurExiste("Font/Color/Ecran", n), qPrintable(n));
    QVERIFY(!TFmReg().OuvrirCle("Font/Color/Papier").Existe());
}

void ReglagesTest::fondDuTheme()
{
    TFmReglage d(Personne(), Maintenant());
    // The background is stored by name, and the preview's corner pixel takes it at once.
    d.AppliquerFond(QColor(0, 0, 128));
    QCOMPARE(TFmReg().LireChaine("Couleur/Ecran", "FondThmColor", {}), QStringLiteral("clNavy"));
    QCOMPARE(QColor(d.Apercu(QSize(200, 200)).pixel(1, 1)), QColor(0, 0, 128));
    // The right-click on an empty part of the preview offers the background items.
    QVERIFY(d.EtiquetteEn(QPoint(1, 1)).isEmpty());
    sb_->messagerie.reponsesSuivantes = {ReponseMessage::Non};
    // FondParDefaut asks first: Non keeps the colour, Oui removes it and the preview goes back to
    // black.
    d.FondParDefaut();
    QVERIFY(TFmReg().ValeurExiste("Couleur/Ecran", "FondThmColor"));
    sb_->messagerie.reponsesSuivantes = {ReponseMessage::Oui};
    d.FondParDefaut();
    QVERIFY(!TFmReg().ValeurExiste("Couleur/Ecran", "FondThmColor"));
    QCOMPARE(QColor(d.Apercu(QSize(200, 200)).pixel(1, 1)), QColor(Qt::black));
    sb_->messagerie.reponsesSuivantes = {ReponseMessage::Oui};
    // FondSysteme asks too and, after Oui, stores clWindow.
    d.FondSysteme();
    QCOMPARE(TFmReg().LireChaine("Couleur/Ecran", "FondThmColor", {}), QStringLiteral("clWindow"));
    // A placed glyph is found under its own box.
    d.Apercu(QSize(400, 400));
    const Etiquette& soleil = d.EtiquettesApercu().Astres[plSol];
    QVERIFY(soleil.placee);
    QCOMPARE(d.EtiquetteEn(soleil.boite.center()), QStringLiteral("LbSol"));
    // Paper has no background items.
    d.Peripheriques()->setCurrentIndex(1);
    // On paper every action of the background menu is disabled.
    for (QAction* a : d.MenuFond()->actions())
        QVERIFY(!a->isEnabled());
}

void ReglagesTest::reglageDefaut_data()
{
    // page is the page shown when the default button is clicked (0 heights, 1 lines, 2
    // dimensions); the reset asks twice.
    QTest::addColumn<int>("page");
    QTest::addColumn<QList<ReponseMessage>>("reponses");
    QTest::addColumn<bool>("efface");
    QTest::addRow("hauteurs, oui oui") << 0 << QList<ReponseMessage>{ReponseMessage::Oui, ReponseMessage::Oui} << true;
    QTest::addRow("traits, oui oui") << 1 << QList<ReponseMessage>{ReponseMessage::Oui, ReponseMessage::Oui} << true;
    QTest::addRow("dimensions, oui oui") << 2 << QList<ReponseMessage>{ReponseMessage::Oui, ReponseMessage::Oui} << true;
    QTest::addRow("dimensions, oui non") << 2 << QList<ReponseMessage>{ReponseMessage::Oui, ReponseMessage::Non} << false;
    QTest::addRow("hauteurs, non") << 0 << QList<ReponseMessage>{ReponseMessage::Non} << false;
}

void ReglagesTest::reglageDefaut()
{
    QFETCH(int, page);
    QFETCH(QList<ReponseMessage>, reponses);
    QFETCH(bool, efface);
    const TFmReg reg;
    // One value on each page, plus a paper dimension that no screen reset may touch.
    reg.EcrireEntier("Font/Height/Ecran", "FtSgn", -40);
    reg.EcrireChaine("Font/Color/Ecran", "FtDeg", "clRed");
    reg.EcrireChaine("Font/Color/Ecran", "LbSol", "clRed");
    reg.EcrireEntier("Trait/Width/Ecran", "TtZod", 3);
    reg.EcrireEntier("Dimension/Ecran", "DmZodRayInt", 90);
    reg.EcrireEntier("Dimension/Papier", "DmZodRayInt", 400);
    TFmReglage d(Personne(), Maintenant());
    d.Pages()->setCurrentIndex(page);
    sb_->messagerie.reponsesSuivantes = reponses;
    d.BtnDefaut()->click();
    QCOMPARE(!reg.ValeurExiste("Font/Height/Ecran", "FtSgn"), efface && page == 0);
    QCOMPARE(!reg.ValeurExiste("Font/Color/Ecran", "FtDeg"), efface && page == 0);
    // The heights page clears FtSgn and FtDeg but keeps the LbSol colour.
    QVERIFY(reg.ValeurExiste("Font/Color/Ecran", "LbSol"));
    QCOMPARE(!reg.ValeurExiste("Trait/Width/Ecran", "TtZod"), efface && page == 1);
    QCOMPARE(!reg.ValeurExiste("Dimension/Ecran", "DmZodRayInt"), efface && page == 2);
    // The dimension up-down reloads 75 after a reset, otherwise keeps the stored 90.
    QCOMPARE(d.UdDimension(0)->value(), efface && page == 2 ? 75 : 90);
    QVERIFY(reg.ValeurExiste("Dimension/Papier", "DmZodRayInt"));
}

// ---- A store that cannot be read -----------------------------------------------------

void ReglagesTest::magasinIllisible_data()
{
    QTest::addColumn<QByteArray>("contenu");
    // The explicit length keeps the zero bytes inside the array.
    QTest::addRow("binaire") << QByteArray("\x00\xff\xfe\x01garbage\x00\x10\x80", 15);
    // Readable text whose values have the wrong type or range for keys read by every dialog below.
    QTest::addRow("valeurs de mauvais type")
        << QByteArray("[General]\nPassTolRapide=vite\nPassTolLent=@ByteArray(\\x1)\nExpExcelFormat=@Variant(\\0)\n"
                      "ThmAvecDecan=peut-etre\n[Aspect]\nOrbe\\Natal\\apCarre=abc\nOrbe\\apTraPro=@Rect(1 2 3 4)\n"
                      "Orbe\\OrbeSpe=oui\nOrbe\\Natal\\osTrigo\\avSoleil_avLune=x\nVisible\\Natal\\apCarre=z\n"
                      "[PointVisible]\nAstre\\Natal\\plSat=???\n[Inspec]\nOnglets\\TsTheme=9\nOnglets\\TsNotes=-1\n"
                      "[Font]\nColor\\Ecran\\sgLio\\LbSol=pas une couleur\n[Couleur]\nEcran\\FondThmColor=vert\n");
}

void ReglagesTest::magasinIllisible()
{
    QFETCH(QByteArray, contenu);
    // The raw bytes are handed to the sandbox before any dialog is opened.
    sb_->Ecrire(contenu);
    {
        TFmOrbes d;
        // Each dialog falls back to its defaults: orb 6, transit 1, box unchecked, trine pair
        // showing 8 in normal weight.
        QCOMPARE(d.UdOrbe(apCarre)->value(), 6);
        QCOMPARE(d.UdTransit()->value(), 1);
        QVERIFY(!d.CbOrbeSpe()->isChecked());
        d.OngletsAspects()->setCurrentIndex(apTrigone);
        QCOMPARE(d.Grille()->item(1, 1)->text(), QStringLiteral("8"));
        QVERIFY(!d.Grille()->item(1, 1)->font().bold());
    }
    {
        TFmPointsVisibles d;
        QCOMPARE(d.Liste(L::lsTheme)->item(plSat)->checkState(), Qt::Checked);
        QCOMPARE(d.Liste(L::lsTypes)->item(apCarre)->checkState(), Qt::Checked);
        QCOMPARE(d.Liste(L::lsPoints)->item(ptZen)->checkState(), Qt::Checked);
    }
    {
        TFmOrdreOnglets d;
        // Positions such as 9 or -1 give the built-in tab order.
        QCOMPARE(d.OrdreAffiche(), OrdreIntegre());
    }
    {
        TFmReglagesDivers d(nullptr);
        QVERIFY(d.Choix(QStringLiteral("RgDecans"), 0)->isChecked());
        // A format that cannot be read checks choice 1, as the unknown code does in
        // diversFormatInconnu.
        QVERIFY(d.Choix(QStringLiteral("RgFormat"), 1)->isChecked());
        QVERIFY(d.Choix(QStringLiteral("RgImp2"), 1)->isChecked());
    }
    {
        TFmCouleurAstreSgn d;
        // Sun in Leo keeps its default yellow and the screen grid its black background.
        QCOMPARE(d.Couleur(sgLio, plSol), QColor(255, 255, 0));
        QCOMPARE(d.Grille()->item(1, 1)->background().color(), QColor(Qt::black));
    }
    {
        TFmReglage d(Personne(), Maintenant());
        QCOMPARE(d.UdDimension(0)->value(), 75);
        QCOMPARE(d.UdHauteur(reg::htSgn)->value(), 29);
        // The wheel still draws with default dimensions and heights.
        QVERIFY(VerifierApercu(d, Qt::black) > 200);
    }
    {
        TFmRef_PrecisionPassage d;
        // The sliders start at 1 and 10 when nothing can be read.
        QCOMPARE(d.TbRapide()->value(), 1);
        QCOMPARE(d.TbLent()->value(), 10);
    }
    // A change made afterwards is stored and read back.
    {
        TFmRef_PrecisionPassage d;
        // Writing still works after a store that could not be read.
        d.TbLent()->setValue(20);
    }
    QCOMPARE(TFmReg().Lire(reg::PassTolLent), 20);
}

// QTEST_MAIN supplies main with the application object; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(ReglagesTest)
#include "reglages_test.moc"
