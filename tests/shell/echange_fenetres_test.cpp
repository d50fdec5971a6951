// The exchange windows of a started program on throw-away folders: the menu lines they
// enable, persons out and back in with their events, the classification filter and the
// imposed classification, the end message that never says "terminée" alone after a
// refusal, a missing file named before any question, the database folder refused, and
// the legal-time import modes.
#include "environnement.h"

#include "data/mdastro.h"
#include "settings/nomsreglages.h"
#include "shell/cadre/fenetresenregistrees.h"
#include "shell/cadre/principale.h"
#include "shell/echange/echangehoraires.h"
#include "shell/echange/echangelieux.h"
#include "shell/echange/exportcoo.h"
#include "shell/echange/exportcootexte.h"
#include "shell/echange/importcoo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace kelvarinth;
using namespace kelvarinth::test;

// Each test gets a new sandbox and a newly started program from init, torn down in cleanup. The
// one recorder r_ lives as long as the test object, so init empties it and resets its answers
// before each test.
class EchangeFenetresTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BacASableBases> env_;
    std::unique_ptr<Programme> programme_;
    // Not owned: it points into programme_, so it is valid only between init and cleanup.
    TFmPrincipale* fm_ = nullptr;
    // Once installed, r_ keeps each message box's type and text for Contient, and answers
    // questions from reponsesSuivantes and reponseQuestion.
    MessagerieEnregistreuse r_;

    // Dereferences programme_ without a check, so it may be called only after init has started the
    // program.
    TMdAstro& Md() { return *programme_->Astro(); }
    QString Dossier(const char* nom)
    {
        // The folder lies inside the sandbox folder, so cleanup removes it with the sandbox.
        const QString d = env_->dossier.filePath(QString::fromLatin1(nom));
        // mkpath also succeeds when the folder already exists, so the same name can be asked for
        // twice.
        QDir().mkpath(d);
        return d;
    }
    // Reads the first column of the first row. A statement that returns no row gives a null
    // QVariant, which converts to 0.
    qint64 Nombre(const char* sql) { return Valeur(Md().Base(), QString::fromLatin1(sql)).toLongLong(); }

private slots:
    void init()
    {
        env_ = std::make_unique<BacASableBases>();
        env_->CreerModeles();
        env_->LangueChoisie();
        programme_ = std::make_unique<Programme>(Options(*env_));
        // The registration is set before Demarrer so that the exchange windows exist when the main
        // window builds its commands.
        programme_->DefinirEnregistrement([](TFmPrincipale& p) { EnregistrerFenetresEchange(p); });
        QVERIFY(programme_->Demarrer());
        fm_ = programme_->Principale();
        // Pret is checked before any test runs, so each test starts on a main window that is
        // ready.
        QVERIFY(fm_->Pret());
        // Earlier tests leave seen messages and unused queued answers in r_, and they would leak
        // into this test's checks.
        r_.vus.clear();
        r_.reponsesSuivantes.clear();
        // Every question that has no queued answer is answered Yes, so confirmations go ahead
        // unless a test says otherwise.
        r_.reponseQuestion = ReponseMessage::Oui;
        InstallerMessagerie(&r_);
    }

    void cleanup()
    {
        // Puts the sandbox's recorder back before anything is destroyed, the reverse of init. The
        // program is reset before the sandbox whose folders it was started on.
        InstallerMessagerie(&env_->messagerie);
        programme_.reset();
        env_.reset();
    }

    void CommandesActives_data()
    {
        QTest::addColumn<QString>("commande");
        // Twelve exchange commands, one data row each, so a failure names the command whose menu
        // line stayed disabled.
        for (const char* c : {"MniCoordImporter", "MniCoordExporter", "MniCoordExporterTexte", "MniHorImporter",
                              "MniHorExporter", "MniLieuxImporter", "MniLieuxExporter", "MniImpWin2Coord", "MniImpWin2Lieux",
                              "MniImpWin2Horaires", "MniImpWin1Coord", "MniImpWin1bCoord"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }

    void CommandesActives()
    {
        QFETCH(QString, commande);
        // Commands are refreshed first, so the enabled state is computed for the open database and
        // not left from start-up.
        fm_->ActualiserCommandes();
        QAction* a = fm_->Commande(commande);
        QVERIFY(a);
        QVERIFY(a->isEnabled());
    }

    void PersonnesAllerRetour()
    {
        const qint32 a = AjouterPersonne(Md(), QStringLiteral("Jean"), QStringLiteral("Dupont"), QStringLiteral("M"));
        // The accented first name and the apostrophe and Œ in the surname check that text survives
        // the export file unchanged.
        const qint32 b = AjouterPersonne(Md(), QString::fromUtf8("Zoë"), QString::fromUtf8("L'Œuvre"), QStringLiteral("F"));
        QVERIFY(a && b);
        // One event on Jean, so the round trip must carry the EtreVie rows as well as the persons.
        Evenement ev = Md().NouvelEvenement(a, QDateTime(QDate(2001, 2, 3), QTime(4, 5)));
        ev.Texte = QString::fromUtf8("Départ");
        Md().AjouteEvenement(ev);
        const QString d = Dossier("coord");
        {
            // The export window lives in its own scope, so it is destroyed before the stored
            // folder is read and before the import window opens.
            TFmExportCooWinV3 w(Md());
            w.DefinirDossier(d);
            w.BtnDemarrerClick();
            // Both persons are exported: ajoutes counts the records written, here 2.
            QCOMPARE(w.Bilan().ajoutes, 2);
            QVERIFY(r_.Contient(TypeMessage::Confirmation, QStringLiteral("Confirmez-vous l'exportation ?")));
            QVERIFY(r_.Contient(TypeMessage::Information, QStringLiteral("Exportation terminée.")));
            // The default format's file is ExpEtre2.DB. The Version1 import in
            // FichierAbsentAvantToutQuestion looks for ExpEtre.DB instead.
            QVERIFY(w.Fichiers()->findItems(QStringLiteral("ExpEtre2.DB"), Qt::MatchExactly).size() == 1);
        }
        // The folder was stored for the next time.
        QCOMPARE(QDir(TFmReg().LireChaine(reg::CleRacine, reg::ImpExpCoord, QString())).canonicalPath(), QDir(d).canonicalPath());
        // Both persons are deleted, so the import adds them back into an empty table rather than
        // meeting existing keys.
        Md().SupprimeEtre(a);
        Md().SupprimeEtre(b);
        // Only the import's messages are checked from here on.
        r_.vus.clear();
        TFmImportCooWinV3 w(Md());
        // The import window is given no folder: it opens on the one the export stored.
        QCOMPARE(QDir(w.Dossier()).canonicalPath(), QDir(d).canonicalPath());
        w.BtnDemarrerClick();
        QCOMPARE(w.Bilan().ajoutes, 2);
        QVERIFY(r_.Contient(TypeMessage::Information, QStringLiteral("Importation terminée.")));
        // Exactly the two exported persons are back, with no duplicate.
        QCOMPARE(Nombre("SELECT count(*) FROM Etre"), 2);
        QCOMPARE(Valeur(Md().Base(), QStringLiteral("SELECT Evenement FROM EtreVie")).toString(), QString::fromUtf8("Départ"));
        QCOMPARE(Valeur(Md().Base(), QStringLiteral("SELECT Nom FROM Etre WHERE Prenom = ?"), {QString::fromUtf8("Zoë")}).toString(),
                 QString::fromUtf8("L'Œuvre"));
    }

    void FiltreEtClassificationImposee()
    {
        // Two classifications are created: only Jean goes into Clients, and Autres is the one
        // imposed on import.
        Groupe g;
        g.Libelle = QStringLiteral("Clients");
        QVERIFY(Md().AjouteGroupe(g));
        Groupe autre;
        autre.Libelle = QStringLiteral("Autres");
        QVERIFY(Md().AjouteGroupe(autre));
        const qint32 a = AjouterPersonne(Md(), QStringLiteral("Jean"), QStringLiteral("Dupont"), QStringLiteral("M"));
        AjouterPersonne(Md(), QStringLiteral("Paul"), QStringLiteral("Durand"), QStringLiteral("M"));
        // Paul is left without a classification, so the export filter must leave him out.
        Sql(Md().Base(), QStringLiteral("UPDATE Etre SET IdGroupe = ? WHERE IdEtre = ?"), {g.IdGroupe, a});
        const QString d = Dossier("filtre");
        {
            TFmExportCooWinV3 w(Md());
            w.DefinirDossier(d);
            // Filtering on Clients exports 1 of the 2 persons.
            w.DefinirFiltre(g.IdGroupe);
            w.BtnDemarrerClick();
            QCOMPARE(w.Bilan().ajoutes, 1);
        }
        // The table is emptied, so after the import the single row can only be the imported
        // person.
        Sql(Md().Base(), QStringLiteral("DELETE FROM Etre"));
        TFmImportCooWinV3 w(Md());
        w.DefinirDossier(d);
        // The box is checked and Autres is chosen in the list, so the imported person must come in
        // with Autres, not with the Clients it was exported with.
        w.CaseIgnorer()->setChecked(true);
        w.ListeGroupes()->setCurrentIndex(w.ListeGroupes()->findData(autre.IdGroupe));
        w.BtnDemarrerClick();
        QCOMPARE(w.Bilan().ajoutes, 1);
        // A single row is read, so this checks the imported person's group.
        QCOMPARE(Valeur(Md().Base(), QStringLiteral("SELECT IdGroupe FROM Etre")).toInt(), autre.IdGroupe);
    }

    void RefusJamaisTermineSeul()
    {
        // A fixed folder shipped with the tests, whose import produces one refusal.
        const QString d = QStringLiteral(PARADOX_FIXTURES "/refus");
        TFmImportCooWinV3 w(Md());
        w.DefinirDossier(d);
        // Yes to the confirmation and the additions, No to further error boxes.
        r_.reponsesSuivantes = {ReponseMessage::Oui, ReponseMessage::Oui, ReponseMessage::Oui, ReponseMessage::Non};
        w.BtnDemarrerClick();
        // One refusal and two additions: the end message must then be the warning about refusals,
        // and never the plain information.
        QCOMPARE(w.Bilan().erreurs, 1);
        QCOMPARE(w.Bilan().ajoutes, 2);
        QVERIFY(r_.Contient(TypeMessage::Avertissement, QStringLiteral("Afficher les prochaines erreurs éventuelles?")));
        QVERIFY(r_.Contient(TypeMessage::Avertissement, QStringLiteral("Opération terminée avec des refus.")));
        QVERIFY(!r_.Contient(TypeMessage::Information, QStringLiteral("Importation terminée.")));
    }

    void FichierAbsentAvantToutQuestion()
    {
        // In Version1 format the import looks for ExpEtre.DB. The folder is empty, so the error
        // must come before the confirmation question.
        TFmImportCooWinV3 w(Md(), FormatEtres::Version1);
        w.DefinirDossier(Dossier("vide"));
        w.BtnDemarrerClick();
        QVERIFY(r_.Contient(TypeMessage::Erreur, QStringLiteral("Le fichier d'exportation-importation \"ExpEtre.DB\" est introuvable")));
        // Contient is given only the start of the question here, since no form of the confirmation
        // may have been shown.
        QVERIFY(!r_.Contient(TypeMessage::Confirmation, QStringLiteral("Confirmez-vous")));
    }

    void DossierDeLaBaseRefuse()
    {
        AjouterPersonne(Md(), QStringLiteral("Jean"), QStringLiteral("Dupont"), QStringLiteral("M"));
        // A snapshot of the database folder's files, so the check below can show that the export
        // wrote nothing there.
        const QStringList avant = QDir(Md().DossierBase()).entryList(QDir::Files);
        TFmExportCooWinV3 w(Md());
        // The export is pointed at the folder of the open database itself.
        w.DefinirDossier(Md().DossierBase());
        w.BtnDemarrerClick();
        QVERIFY(r_.Contient(TypeMessage::Erreur, QStringLiteral("est celui de la base de données")));
        // The same file names as before: the refusal came before any file was created.
        QCOMPARE(QDir(Md().DossierBase()).entryList(QDir::Files), avant);
    }

    void HorairesAjouterSeulement()
    {
        const QString d = Dossier("hre");
        // Zone Q with Appellation Essai is what the export writes to the file.
        Sql(Md().Base(), QStringLiteral("INSERT INTO Zone (IdZone, Appellation) VALUES ('Q', 'Essai')"));
        {
            TFmEchangeHoraires w(Md(), TFmEchangeHoraires::Sens::Export);
            w.DefinirDossier(d);
            w.BtnDemarrerClick();
            QCOMPARE(w.Bilan().erreurs, 0);
        }
        // The change is made after the export, so the file still holds Essai and the two import
        // modes can be told apart.
        Sql(Md().Base(), QStringLiteral("UPDATE Zone SET Appellation = 'Changée' WHERE IdZone = 'Q'"));
        TFmEchangeHoraires w(Md(), TFmEchangeHoraires::Sens::Import);
        w.DefinirDossier(d);
        // The import window opens in complete mode.
        QVERIFY(w.Complete()->isChecked());
        w.AjouterSeulement()->setChecked(true);
        w.BtnDemarrerClick();
        QCOMPARE(w.Bilan().erreurs, 0);
        // In add-only mode the existing zone Q is neither added nor updated, so its changed name
        // stays.
        QCOMPARE(w.Bilan().ajoutes + w.Bilan().misAJour, 0);
        QCOMPARE(Valeur(Md().Base(), QStringLiteral("SELECT Appellation FROM Zone WHERE IdZone = 'Q'")).toString(),
                 QString::fromUtf8("Changée"));
        w.Complete()->setChecked(true);
        // The same window is run again in complete mode: Q is updated once and gets Essai back
        // from the file.
        w.BtnDemarrerClick();
        QCOMPARE(w.Bilan().misAJour, 1);
        QCOMPARE(Valeur(Md().Base(), QStringLiteral("SELECT Appellation FROM Zone WHERE IdZone = 'Q'")).toString(),
                 QStringLiteral("Essai"));
    }
};

QTEST_MAIN(EchangeFenetresTest)
#include "echange_fenetres_test.moc"
