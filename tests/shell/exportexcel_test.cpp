// The spreadsheet exports as the user meets them: a temporary workbook opened with the
// desktop's program, or "Kelvarinth.xlsx" saved in the export folder with its backup, and
// the warnings that replace "done" when something fails.
#include "environnement.h"
#include "lecteurxlsx.h"

#include "chart/derives.h"
#include "chart/pipeline.h"
#include "chart/theme.h"
#include "calc/timeangles.h"
#include "settings/fmreg.h"
#include "settings/nomsreglages.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"
#include "shell/cadre/principale.h"
#include "shell/rapports/exportexcel.h"

#include <QAction>
#include <QDate>
#include <QMdiArea>
#include <QStandardItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarinth;
using kelvarinth::test::BacASable;
using kelvarinth::test::BacASableBases;
using kelvarinth::test::LireClasseur;

namespace {

Theme Natal(int type = 0)
{
    Theme th;
    th.Reglages = ParametresParDefaut(0);
    PersonneTheme p;
    p.Prenom = "Claire";
    p.Nom = "Martin";
    p.TpsUniversel = EncodeDateHeure(1990, 5, 17, 14, 30);
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.Natal = CoordonneesLieu{"4852", true, "00220", true, "France", "Paris"};
    p.Residence = p.Natal;
    InitThemeNatal(th, p, p.TpsUniversel);
    CalculeThemeGraphique(th);
    th.TypeTheme = static_cast<std::uint8_t>(type);
    return th;
}

void Ecrire(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenu);
}

QByteArray Lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

} // namespace

class ExportExcelTest : public QObject {
    Q_OBJECT

private slots:
    void temporaireOuvert();
    void enregistreAvecSauvegarde_data();
    void enregistreAvecSauvegarde();
    void dossierInutilisable_data();
    void dossierInutilisable();
    void typeRefuse();
    void versionIllisible();
    void resultatsAvecFormules();
    void resultatsDUnModele();
    void menuDuThemeActif();
};

// With no export folder configured, the workbook is written under the system temp path and handed
// to the desktop as a single local-file URL, and no message is shown, so "done" is implied by the
// opened file.
void ExportExcelTest::temporaireOuvert()
{
    BacASable bac;
    const QString chemin = ExporterPositionsExcel(Natal());
    QVERIFY(!chemin.isEmpty());
    QCOMPARE(QFileInfo(chemin).fileName(), QStringLiteral("Kelvarinth.xlsx"));
    QVERIFY(chemin.startsWith(QDir::tempPath()));
    QCOMPARE(bac.urls, QList<QUrl>{QUrl::fromLocalFile(chemin)});
    QVERIFY(bac.messagerie.vus.isEmpty());
    // The default layout LGN2.
    const auto lu = LireClasseur(chemin);
    QVERIFY2(lu.ok, qPrintable(lu.erreur));
    QCOMPARE(lu.Texte(1, 1), QStringLiteral("FORMAT"));
    QCOMPARE(lu.Texte(1, 2), QStringLiteral("LGN2"));
    QCOMPARE(lu.Texte(3, 1), QStringLiteral("Thème"));
    QCOMPARE(lu.Texte(3, 2), QStringLiteral("THÈME NATAL"));
    QCOMPARE(lu.Texte(4, 2), QStringLiteral("Claire"));
    QCOMPARE(lu.Texte(11, 1), QStringLiteral("Temps Universel"));
    // The workbook sits in its own temporary folder, so the whole folder is removed rather than
    // just the file.
    QDir(QFileInfo(chemin).absolutePath()).removeRecursively();
}

// The four combinations of the two backup options, each with the expected content of
// Kelvarinth.bak afterwards. Renaming moves the old workbook onto the backup name, deleting alone
// leaves no backup, and neither leaves the old backup as it was.
void ExportExcelTest::enregistreAvecSauvegarde_data()
{
    QTest::addColumn<bool>("renommer");
    QTest::addColumn<bool>("supprimer");
    QTest::addColumn<QByteArray>("bakAttendu");
    QTest::newRow("ni l'un ni l'autre") << false << false << QByteArray("ancien bak");
    QTest::newRow("renommer") << true << false << QByteArray("ancien xlsx");
    QTest::newRow("supprimer") << false << true << QByteArray("<absent>");
    // The old backup is deleted before the last export takes its name.
    QTest::newRow("les deux") << true << true << QByteArray("ancien xlsx");
}

void ExportExcelTest::enregistreAvecSauvegarde()
{
    QFETCH(bool, renommer);
    QFETCH(bool, supprimer);
    QFETCH(QByteArray, bakAttendu);
    // BacASable catches the URLs the export asks the desktop to open in urls and the messages it
    // shows in messagerie.vus, so the test can check both.
    BacASable bac;
    QTemporaryDir dossier;
    TFmReg reg;
    // The export reads its options from the settings store at call time, so they must be written
    // before ExporterPositionsExcel runs.
    QVERIFY(reg.Ecrire(reg::ExpExcelFermer, true));
    QVERIFY(reg.Ecrire(reg::ExpExcelRenomm, renommer));
    QVERIFY(reg.Ecrire(reg::ExpExcelDelete, supprimer));
    QVERIFY(reg.Ecrire(reg::ExpExcelPath, dossier.path()));
    QVERIFY(reg.Ecrire(reg::ExpExcelFormat, QStringLiteral("LGN3")));
    const QString xlsx = dossier.filePath(QStringLiteral("Kelvarinth.xlsx"));
    const QString bak = dossier.filePath(QStringLiteral("Kelvarinth.bak"));
    // Both files are seeded with distinct contents, so the bytes found in the backup afterwards
    // show which file it came from.
    Ecrire(xlsx, "ancien xlsx");
    Ecrire(bak, "ancien bak");

    // In folder mode the return value is the full path of the saved workbook, not a temp path.
    QCOMPARE(ExporterPositionsExcel(Natal()), xlsx);
    QCOMPARE(Lire(bak), bakAttendu);
    const auto lu = LireClasseur(xlsx);
    QVERIFY2(lu.ok, qPrintable(lu.erreur));
    QCOMPARE(lu.Texte(1, 2), QStringLiteral("LGN3"));
    QCOMPARE(lu.Texte(3, 1), QStringLiteral("COORDONNEES"));
    // A saved workbook is not opened. A single Information message carrying the path with native
    // separators replaces that step.
    QVERIFY(bac.urls.isEmpty());
    QCOMPARE(bac.messagerie.Textes(), QStringList{QStringLiteral("Export terminé : ") + QDir::toNativeSeparators(xlsx)});
    QCOMPARE(bac.messagerie.vus.first().type, TypeMessage::Information);
}

void ExportExcelTest::dossierInutilisable_data()
{
    QTest::addColumn<QString>("cas");
    QTest::newRow("dossier absent") << "absent";
    QTest::newRow("fichier à la place du dossier") << "fichier";
    QTest::newRow("dossier à la place du classeur") << "cible";
}

void ExportExcelTest::dossierInutilisable()
{
    QFETCH(QString, cas);
    BacASable bac;
    QTemporaryDir racine;
    // The "absent" case keeps this path, which is never created under the temporary root.
    QString dossier = racine.filePath(QStringLiteral("absent"));
    if (cas == QLatin1String("fichier")) {
        dossier = racine.filePath(QStringLiteral("f"));
        Ecrire(dossier, "un fichier");
    } else if (cas == QLatin1String("cible")) {
        dossier = racine.path();
        // A directory named like the target workbook makes the final write fail while the folder
        // itself exists.
        QVERIFY(QDir(dossier).mkdir(QStringLiteral("Kelvarinth.xlsx")));
    }
    TFmReg reg;
    QVERIFY(reg.Ecrire(reg::ExpExcelFermer, true));
    QVERIFY(reg.Ecrire(reg::ExpExcelPath, dossier));

    // Any failure returns an empty string and shows exactly one warning in place of the "Export
    // terminé" information.
    QCOMPARE(ExporterPositionsExcel(Natal()), QString());
    QCOMPARE(bac.messagerie.vus.size(), 1);
    QCOMPARE(bac.messagerie.vus.first().type, TypeMessage::Avertissement);
    QVERIFY(bac.messagerie.vus.first().texte.startsWith(QStringLiteral("Impossible d'enregistrer ")));
    QVERIFY(!bac.messagerie.Contient(TypeMessage::Information, QStringLiteral("Export terminé")));
    QVERIFY(bac.urls.isEmpty());
    // Nothing else appeared in the folder.
    if (cas == QLatin1String("cible"))
        QCOMPARE(QDir(dossier).entryList(QDir::Files), QStringList{});
}

void ExportExcelTest::typeRefuse()
{
    BacASable bac;
    // Messages are cleared on each pass, so every refused type must produce exactly one message,
    // the refusal text. Type 0, the default of Natal, is the one the other tests export.
    for (int type : {1, 6, 10, 18, 43}) {
        bac.messagerie.vus.clear();
        QCOMPARE(ExporterPositionsExcel(Natal(type)), QString());
        QCOMPARE(bac.messagerie.Textes(), QStringList{QStringLiteral("Export impossible pour ce type de thème.")});
    }
    QVERIFY(bac.urls.isEmpty());
}

void ExportExcelTest::versionIllisible()
{
    BacASable bac;
    // A temporary settings object is enough here, since the value is stored and read again by the
    // export.
    QVERIFY(TFmReg().Ecrire(reg::ExpExcelFormat, QStringLiteral("LGN3,1")));
    const QString chemin = ExporterPositionsExcel(Natal());
    // The unreadable version is reported with the number shown in the text, and the export does
    // not stop there.
    QCOMPARE(bac.messagerie.Textes(),
             QStringList{QStringLiteral("Erreur lors de la lecture de la version du format: 2")});
    // The export goes on, in LGN2.
    QVERIFY(!chemin.isEmpty());
    const auto lu = LireClasseur(chemin);
    QVERIFY2(lu.ok, qPrintable(lu.erreur));
    QCOMPARE(lu.Texte(1, 2), QStringLiteral("LGN2"));
    QDir(QFileInfo(chemin).absolutePath()).removeRecursively();
}

void ExportExcelTest::resultatsAvecFormules()
{
    BacASable bac;
    // The headers fill row 1 and each data row follows from row 2. A QDate is written as
    // dd/MM/yyyy text, so 1990-05-17 reads back as 17/05/1990.
    const QString chemin = ExporterResultatsExcel(
        {QStringLiteral("N°"), QStringLiteral("Nom"), QStringLiteral("Date")},
        {{1, QStringLiteral("=HYPERLINK(\"http://x\")"), QDate(1990, 5, 17)}, {2, QStringLiteral("@Martin"), QDate()}});
    QVERIFY(!chemin.isEmpty());
    QCOMPARE(bac.urls.size(), 1);
    const auto lu = LireClasseur(chemin);
    QVERIFY2(lu.ok, qPrintable(lu.erreur));
    QCOMPARE(lu.Texte(1, 2), QStringLiteral("Nom"));
    // Text starting with "=" or "@" comes back verbatim and with cell type "s", so it is stored as
    // a string and not turned into a formula.
    QCOMPARE(lu.Texte(2, 2), QStringLiteral("=HYPERLINK(\"http://x\")"));
    // Cells are keyed "row,col". The integer 1 in column 1 reads back as a numeric cell of type
    // "n".
    QCOMPARE(lu.cellules.value(QStringLiteral("2,2")).type, QStringLiteral("s"));
    QCOMPARE(lu.cellules.value(QStringLiteral("2,1")).type, QStringLiteral("n"));
    QCOMPARE(lu.Texte(2, 3), QStringLiteral("17/05/1990"));
    QCOMPARE(lu.Texte(3, 2), QStringLiteral("@Martin"));
    QDir(QFileInfo(chemin).absolutePath()).removeRecursively();
}

void ExportExcelTest::resultatsDUnModele()
{
    BacASable bac;
    // This overload takes the model's horizontal headers and its EditRole data, keeping the same
    // layout of a header row followed by data rows.
    QStandardItemModel modele(2, 3);
    modele.setHorizontalHeaderLabels({QStringLiteral("N°"), QStringLiteral("Nom"), QStringLiteral("Longitude")});
    // The null QVariant in the last cell checks that an empty value writes no cell at all, which
    // is what the absence of "3,3" confirms below.
    const QList<QVariantList> valeurs{{12, QStringLiteral("=1+1"), 56.25}, {13, QStringLiteral("-d'Arc"), QVariant()}};
    for (int l = 0; l < 2; ++l)
        for (int c = 0; c < 3; ++c)
            modele.setData(modele.index(l, c), valeurs[l][c], Qt::EditRole);
    const QString chemin = ExporterResultatsExcel(modele);
    QVERIFY(!chemin.isEmpty());
    const auto lu = LireClasseur(chemin);
    QVERIFY2(lu.ok, qPrintable(lu.erreur));
    QCOMPARE(lu.Texte(1, 3), QStringLiteral("Longitude"));
    QCOMPARE(lu.cellules.value(QStringLiteral("2,1")).nombre, 12.0);
    QCOMPARE(lu.cellules.value(QStringLiteral("2,2")).type, QStringLiteral("s"));
    QCOMPARE(lu.Texte(2, 2), QStringLiteral("=1+1"));
    QCOMPARE(lu.cellules.value(QStringLiteral("2,3")).nombre, 56.25);
    QCOMPARE(lu.Texte(3, 2), QStringLiteral("-d'Arc"));
    QVERIFY(!lu.cellules.contains(QStringLiteral("3,3")));
    QDir(QFileInfo(chemin).absolutePath()).removeRecursively();
}

void ExportExcelTest::menuDuThemeActif()
{
    // This test starts the full program on sandboxed bases with models and a chosen language, so
    // the menu command is exercised as a user would reach it.
    BacASableBases env;
    env.CreerModeles();
    env.LangueChoisie();
    Programme programme(test::Options(env));
    QVERIFY(programme.Demarrer());
    TFmPrincipale* fm = programme.Principale();
    QVERIFY(fm->Pret());
    QAction* action = fm->Commande(QStringLiteral("MniExporterPositionsExcel"));
    QVERIFY(action);
    // The enabled state of commands is only recomputed by ActualiserCommandes. Without an active
    // chart window the export command must be disabled.
    fm->ActualiserCommandes();
    QVERIFY(!action->isEnabled());

    HoteTheme hote;
    PersonneTheme p;
    p.Prenom = "Jeanne";
    p.Nom = "O'Neil";
    p.TpsUniversel = EncodeDateHeure(1990, 5, 17, 14, 30);
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.Natal = CoordonneesLieu{"4852", true, "00220", true, "France", "Paris"};
    p.Residence = p.Natal;
    auto* w = new TFmThmNatal(p, &hote);
    // The natal window becomes the active MDI subwindow, which is what enables the command after
    // the refresh.
    fm->Mdi()->setActiveSubWindow(fm->AjouterFenetre(w));
    fm->ActualiserCommandes();
    QVERIFY(action->isEnabled());
    // The URL list is cleared so the one URL counted afterwards can only come from the triggered
    // export.
    env.urls.clear();
    action->trigger();
    QCOMPARE(env.urls.size(), 1);
    const QString chemin = env.urls.first().toLocalFile();
    const auto lu = LireClasseur(chemin);
    QVERIFY2(lu.ok, qPrintable(lu.erreur));
    QCOMPARE(lu.Texte(3, 2), QStringLiteral("THÈME NATAL"));
    QCOMPARE(lu.Texte(4, 2), QStringLiteral("Jeanne"));
    QCOMPARE(lu.Texte(5, 2), QStringLiteral("O'Neil"));
    // The positions are those of the window's own chart.
    const Theme* th = w->ThemeEnfant();
    // The positions block starts at the row labelled LONGITUDES, and the Sun is on the row after
    // it. The scan stops at row 99. If the label is never found, soleil stays 0 and the comparison
    // that follows fails.
    int soleil = 0;
    for (int l = 1; l < 100 && !soleil; ++l)
        if (lu.Texte(l, 1) == QLatin1String("LONGITUDES"))
            soleil = l + 1;
    QCOMPARE(lu.Texte(soleil, 1), QStringLiteral("Soleil"));
    // The expected text is built the same way from the window's own chart: the Sun's position
    // within its sign, taken as degrees, converted to degrees and minutes, and then formatted.
    QCOMPARE(lu.Texte(soleil, 2),
             QString::fromStdString(TexteDegMin(DecimalVersDMM(Degres(PosDansSigne(th->PlBel[plSol]))))));
    QDir(QFileInfo(chemin).absolutePath()).removeRecursively();
}

QTEST_MAIN(ExportExcelTest)
#include "exportexcel_test.moc"
