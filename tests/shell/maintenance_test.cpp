// The maintenance windows of the tools menu: the information on the files and the
// cleaning of places, driven through their slots on a test database.
#include "environnement.h"

#include "settings/fmreg.h"
#include "settings/nomsreglages.h"
#include "shell/maintenance/importancienfenetre.h"
#include "shell/maintenance/infobasedonnees.h"
#include "shell/maintenance/nettoielieux.h"
#include "shell/maintenance/veriftable.h"

#include <QComboBox>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

// Qt Test calls init before and cleanup after every test function and every data row, so each one
// starts from a fresh sandbox and a freshly created data module.
class TestMaintenance : public QObject {
    Q_OBJECT

    std::unique_ptr<BacASableBases> env_;
    // Built from env_'s documents and programme paths. cleanup releases it before env_, the
    // reverse of their construction.
    std::unique_ptr<TMdAstro> md_;

    // Scans column 0 top to bottom and returns column 1 of the first row whose label matches. The
    // "(absent)" result lets a QCOMPARE report a missing row as a plain mismatch. It assumes every
    // row has an item in both columns.
    QString Ligne(QTableWidget* g, const QString& libelle)
    {
        for (int i = 0; i < g->rowCount(); ++i)
            if (g->item(i, 0)->text() == libelle)
                return g->item(i, 1)->text();
        return QStringLiteral("(absent)");
    }

private slots:
    // The model databases must exist before TMdAstro is built on the sandbox paths. MdAstroCreate
    // then opens them, so nothing may use md_ between these two calls.
    void init()
    {
        env_ = std::make_unique<BacASableBases>();
        env_->CreerModeles();
        md_ = std::make_unique<TMdAstro>(TMdAstro::Chemins{env_->documents, env_->programme});
        md_->MdAstroCreate();
    }
    // The data module goes first because it was built on the sandbox's paths.
    void cleanup()
    {
        md_.reset();
        env_.reset();
    }
    void Informations();
    void Nettoyage_data();
    void Nettoyage();
    void ImportAncienFenetre();
    void VerificationFenetre();
};

void TestMaintenance::Informations()
{
    // A single person is added, so the etre table shows 1 record while etrevie and exptraduit
    // still show 0.
    QVERIFY(AjouterPersonne(*md_, QStringLiteral("Jean"), QStringLiteral("DUPONT"), QStringLiteral("M")) > 0);
    TFmInfoBaseDonnees f(*md_, nullptr);
    QCOMPARE(Ligne(f.GrilleAstro(), QStringLiteral("Alias")), QStringLiteral("BDAST13"));
    QCOMPARE(Ligne(f.GrilleAstro(), QStringLiteral("Version de la base de données")), QStringLiteral("13"));
    // The window shows the database folder with native separators and in lower case, so the
    // expected value is converted the same way.
    QCOMPARE(Ligne(f.GrilleAstro(), QStringLiteral("Dossier de la base de données")),
             QDir::toNativeSeparators(md_->DossierBase()).toLower());
    QCOMPARE(Ligne(f.GrilleAstro(), QStringLiteral("Table etre")), QStringLiteral("(coord. natales) 1 enregistrement"));
    QCOMPARE(Ligne(f.GrilleAstro(), QStringLiteral("Table etrevie")), QStringLiteral("(évènements) 0 enregistrement"));
    QCOMPARE(Ligne(f.GrilleAstro(), QStringLiteral("Table exptraduit")), QStringLiteral("(import-export) 0 enregistrement"));
    // The tables in the window's order, after the four heading rows.
    QCOMPARE(f.GrilleAstro()->rowCount(), 4 + 21);
    // With 4 heading rows and 21 tables, the tables fill rows 4 to 24 (4 + 21 − 1), with etre
    // first and exptraduit last.
    QCOMPARE(f.GrilleAstro()->item(4, 0)->text(), QStringLiteral("Table etre"));
    QCOMPARE(f.GrilleAstro()->item(24, 0)->text(), QStringLiteral("Table exptraduit"));
    // The test never opens the GNS database, so its grid reports it as not open.
    QCOMPARE(Ligne(f.GrilleGns(), QStringLiteral("Base de données GNS")), QStringLiteral("non ouverte"));
}

void TestMaintenance::Nettoyage_data()
{
    QTest::addColumn<bool>("doublons");
    QTest::addColumn<ReponseMessage>("reponse");
    QTest::addColumn<qint64>("restants");
    // The three places inserted by Nettoyage include two named PARIS. Without the duplicate box,
    // all 3 rows remain. With it and a Yes, one row is deleted, leaving 2. A No keeps all 3.
    QTest::addRow("renommage seul") << false << ReponseMessage::Oui << qint64(3);
    QTest::addRow("doublon supprimé") << true << ReponseMessage::Oui << qint64(2);
    QTest::addRow("suppression refusée") << true << ReponseMessage::Non << qint64(3);
}

void TestMaintenance::Nettoyage()
{
    QFETCH(bool, doublons);
    QFETCH(ReponseMessage, reponse);
    QFETCH(qint64, restants);
    // Two rows share the name PARIS with slightly different coordinates. SAINT-DENIS is the row
    // the cleaning renames in every data row.
    Sql(md_->Base(), QStringLiteral("INSERT INTO Lieu (Nom, Latitude, Longitude, LatNord, LongEst, IdPays) VALUES "
                                    "('PARIS', '4852', '00220', 1, 1, 'FRAN'), ('PARIS', '4853', '00221', 1, 1, 'FRAN'), "
                                    "('SAINT-DENIS', '4856', '00221', 1, 1, 'FRAN')"));
    // Every question the window asks is answered with this row's reply. That only matters for the
    // duplicate confirmation.
    env_->messagerie.reponseQuestion = reponse;
    TFmNettoieLieux f(*md_);
    f.CaseDoublons()->setChecked(doublons);
    // The click runs the whole cleaning before returning. The window is then idle again: not
    // running, Nettoyer enabled, Interrompre disabled, and the phase label finished.
    f.BtnNettoyerClick();
    QVERIFY(!f.EnCours());
    QVERIFY(f.BoutonNettoyer()->isEnabled());
    QVERIFY(!f.BoutonInterrompre()->isEnabled());
    QCOMPARE(f.Phase()->text(), QStringLiteral("nettoyage terminé."));
    QCOMPARE(Valeur(md_->Base(), QStringLiteral("SELECT count(*) FROM Lieu")).toLongLong(), restants);
    // The renaming of SAINT-DENIS to ST DENIS happens whatever the duplicate choice. It is the
    // single correction counted in the summary.
    QCOMPARE(Valeur(md_->Base(), QStringLiteral("SELECT count(*) FROM Lieu WHERE Nom = 'ST DENIS'")).toInt(), 1);
    QCOMPARE(f.Bilan().corrections, qint64(1));
    // The confirmation is only asked when duplicates are searched for, so its presence equals the
    // checkbox state.
    QCOMPARE(env_->messagerie.Contient(TypeMessage::Confirmation, QStringLiteral("Confirmez-vous la suppression des doublons retenus?")),
             doublons);
    // Once the cleaning is over, the data module's messages are active again.
    QVERIFY(md_->MessagesActifs());
}

void TestMaintenance::ImportAncienFenetre()
{
    QProcess p;
    // The Python script writes the old-format sample files into the sandbox folder "f". It gets at
    // most 60 s and must exit with code 0 before anything is imported.
    p.start(QStringLiteral("python3"), {QStringLiteral(ANCIENS_FORMATS_PY), env_->dossier.filePath(QStringLiteral("f"))});
    QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
    // Creates the classification that the list shows after "(aucune)", at row 1.
    Sql(md_->Base(), QStringLiteral("INSERT INTO Groupe (Libelle) VALUES ('Anciens')"));
    TFmImportAncien f(*md_, GenreAncien::Coo);
    // The Coo kind gives the window this object name, and Import stays disabled until a file is
    // chosen.
    QCOMPARE(f.objectName(), QStringLiteral("FmImportCooDosV5"));
    QVERIFY(!f.BoutonImporter()->isEnabled());
    f.ChoisirFichier(env_->dossier.filePath(QStringLiteral("f/coord.coo")));
    QVERIFY(f.BoutonImporter()->isEnabled());
    // Choosing a file stores its folder, with native separators, under the import key of the
    // settings.
    QCOMPARE(TFmReg().LireChaine(reg::CleRacine, reg::ImportExp, QString()),
             QDir::toNativeSeparators(env_->dossier.filePath(QStringLiteral("f"))));
    // The classification "Anciens" (after "(aucune)").
    f.Liste()->setCurrentRow(1);
    // Yes to the confirmation, No to the first error: the second is not shown.
    env_->messagerie.reponsesSuivantes = {ReponseMessage::Oui, ReponseMessage::Non};
    // The file yields 1 person and 2 ignored lines. The No to the first error question means the
    // second error asks nothing, but it still counts among the 2 ignored.
    f.BtnImporterClick();
    QVERIFY(!f.EnCours());
    QCOMPARE(f.Bilan().ajoutes, qint64(1));
    QCOMPARE(f.Bilan().ignores, qint64(2));
    const QStringList textes = env_->messagerie.Textes();
    QCOMPARE(textes.filter(QStringLiteral("Afficher les prochaines erreurs éventuelles?")).size(), 1);
    QCOMPARE(textes.filter(QStringLiteral("lignes ont été ignorées")), QStringList{QStringLiteral("2 lignes ont été ignorées pendant l'importation.")});
    // The imported person is filed under the classification selected in the list.
    QCOMPARE(Valeur(md_->Base(), QStringLiteral("SELECT g.Libelle FROM Etre e JOIN Groupe g ON g.IdGroupe = e.IdGroupe")).toString(),
             QStringLiteral("Anciens"));
    QVERIFY(f.BoutonFermer()->isEnabled());

    // "Non" to the confirmation: nothing is read.
    env_->messagerie.reponsesSuivantes = {ReponseMessage::Non};
    // After the refusal, Etre still holds only the person from the first import.
    f.BtnImporterClick();
    QCOMPARE(Valeur(md_->Base(), QStringLiteral("SELECT count(*) FROM Etre")).toInt(), 1);

    // The Vetera window takes the folder of any file chosen in it.
    TFmImportAncien v(*md_, GenreAncien::Vetera);
    v.ChoisirFichier(env_->dossier.filePath(QStringLiteral("f/vetera/SUD.CO")));
    // For Vetera, Fichier() holds the folder of the chosen file, not the file itself.
    QCOMPARE(v.Fichier(), env_->dossier.filePath(QStringLiteral("f/vetera")));
    env_->messagerie.reponsesSuivantes = {ReponseMessage::Oui};
    v.BtnImporterClick();
    // The Vetera folder gives 2 added persons and 3 entries counted as not recognised.
    QCOMPARE(v.Bilan().ajoutes, qint64(2));
    QCOMPARE(v.Bilan().nonReconnus, qint64(3));
}

void TestMaintenance::VerificationFenetre()
{
    // A repeated classification label behind its unique index.
    const QString f = md_->FichierBase();
    // Closes the data module so the database file can be altered through a separate connection.
    md_->MdAstroDestroy();
    {
        // The named connection "degat" keeps clear of any default connection. The inner scope
        // destroys db and q before removeDatabase, which Qt expects of a connection being removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("degat"));
        db.setDatabaseName(f);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // The steps insert one 'Amis' row, then rewrite the index definition as non-unique with
        // writable_schema. They drop and recreate it as a plain index and insert a second 'Amis'.
        // Finally they rewrite the stored definition back to UNIQUE, so the schema claims a
        // uniqueness that the rows break.
        for (const char* s : {"INSERT INTO Groupe (Libelle) VALUES ('Amis')", "PRAGMA writable_schema = ON",
                              "UPDATE sqlite_schema SET sql = 'CREATE INDEX GroupeLibelle ON Groupe (Libelle)' WHERE name = 'GroupeLibelle'",
                              "PRAGMA writable_schema = RESET", "DROP INDEX GroupeLibelle", "INSERT INTO Groupe (Libelle) VALUES ('Amis')",
                              "CREATE INDEX GroupeLibelle ON Groupe (Libelle)", "PRAGMA writable_schema = ON",
                              "UPDATE sqlite_schema SET sql = 'CREATE UNIQUE INDEX GroupeLibelle ON Groupe (Libelle)' WHERE name = 'GroupeLibelle'",
                              "PRAGMA writable_schema = RESET"})
            QVERIFY2(q.exec(QString::fromLatin1(s)), s);
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("degat"));
    // The window receives a list of alias and file pairs and selects the first alias.
    TFmVerifTable w({{QStringLiteral("BDAST13"), f}});
    QCOMPARE(w.Alias()->currentText(), QStringLiteral("BDAST13"));
    // Vérifier stays disabled until a table is selected in the list.
    QVERIFY(!w.BoutonVerifier()->isEnabled());
    const auto items = w.Tables()->findItems(QStringLiteral("Groupe"), Qt::MatchExactly);
    QCOMPARE(items.size(), qsizetype(1));
    w.Tables()->setCurrentItem(items.first());
    QVERIFY(w.BoutonVerifier()->isEnabled());
    // The descriptor of Groupe starts with its field count, 2.
    QVERIFY(w.Descripteur().startsWith(QStringLiteral("Nombre de champs : 2\n")));
    // Verify, rebuild, then verify again: the duplicate is found, the rebuild succeeds, and the
    // second check reports no errors. The rebuild leaves Backup.Db in the database's folder.
    w.BtnVerifierClick();
    QCOMPARE(w.Message()->text(), QStringLiteral("Vérification terminée. Nécessité de reconstruire la table."));
    w.BtnReconstruireClick();
    QCOMPARE(w.Message()->text(), QStringLiteral("Reconstruction réussie."));
    w.BtnVerifierClick();
    QCOMPARE(w.Message()->text(), QStringLiteral("Table sans erreurs"));
    QVERIFY(QFileInfo::exists(QFileInfo(f).absoluteDir().filePath(QStringLiteral("Backup.Db"))));
}

QTEST_MAIN(TestMaintenance)
#include "maintenance_test.moc"
