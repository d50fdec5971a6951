// Start-up and shutdown of the program: the modules, the first start, a module that
// cannot start, and the refusal of a second copy (in one process and across two).
#include "environnement.h"

#include "data/mdastro.h"
#include "settings/fmreg.h"
#include "settings/nomsreglages.h"
#include "settings/reglagesgeneraux.h"
#include "shell/cadre/fmcal.h"
#include "shell/cadre/instance.h"
#include "shell/cadre/langue.h"
#include "shell/cadre/principale.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

using namespace kelvarinth;
using namespace kelvarinth::test;

class DemarrageTest : public QObject {
    Q_OBJECT

private slots:
    void demarrageAvecBaseExistante();
    void premierDemarrage();
    void langueAncienneRemplacee();
    void moduleEnEchec_data();
    void moduleEnEchec();
    void deuxVerrous();
    void secondeCopieRefuseeSansToucherAuMagasin();
    void secondeCopieDansUnAutreProcessus();
    void arretOrdonne();
};

// Two program lifetimes run in sequence. The inner scope destroys the first Programme, which
// closes its window and releases the instance lock, before the second Programme starts on the
// database file the first one created.
void DemarrageTest::demarrageAvecBaseExistante()
{
    BacASableBases env;
    // Without a stored language the start opens the language dialog, as premierDemarrage shows.
    // Storing one keeps this test free of any modal dialog.
    env.CreerModeles();
    env.LangueChoisie();
    {
        // First run: the database is created from the template.
        Programme p(Options(env));
        QVERIFY(p.Demarrer());
        QVERIFY(p.Principale()->Pret());
        // close() returns true only if the main window accepted closing. It must close here,
        // before the scope ends.
        QVERIFY(p.Principale()->close());
    }
    // The database file must outlive the first program object; otherwise the second run would be a
    // first start again.
    QVERIFY(QFile::exists(env.Base()));
    // Second run on the existing database.
    Programme p(Options(env));
    QVERIFY(p.Demarrer());
    TFmPrincipale* fm = p.Principale();
    QVERIFY(fm->Pret());
    QVERIFY(fm->isVisible());
    // An empty stop reason means no module failed to start.
    QVERIFY(RaisonArret().isEmpty());
    QVERIFY(p.Astro() && p.Astro()->TablesOuvertes());
    QVERIFY(p.Gns() && p.Gns()->Ouverte());
    QVERIFY(p.Cal());
    QCOMPARE(fm->windowTitle(), QStringLiteral("Kelvarinth ") + VersionTexte());
    QCOMPARE(fm->SourceDate(), int(daHorloge));
    QCOMPARE(fm->LegendeBoutonDate(), QStringLiteral("Horloge:"));
    // messagerie.vus records every message the program showed. Empty means the second start raised
    // no message box.
    QVERIFY(env.messagerie.vus.isEmpty());
    // A normal start leaves exit code 0; moduleEnEchec expects 1 after a module failure.
    QCOMPARE(p.CodeSortie(), 0);
}

void DemarrageTest::premierDemarrage()
{
    BacASableBases env;
    env.CreerModeles();
    // A folder remembered by an earlier installation is registered again.
    TFmReg().EcrireChaine(reg::CleRacine, reg::ImpExpCoord, QStringLiteral("/ancienne/installation"));
    QString langueProposee;
    // A zero-delay single shot runs on the first pass of an event loop. That is the modal language
    // dialog's own loop, so the lambda finds the dialog as the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TFmLangue*>(QApplication::activeModalWidget());
        // If no modal dialog is up, nothing is recorded. The check on langueProposee below then
        // fails, because it stays empty.
        if (!dlg)
            return;
        // The code the dialog proposes before any choice is expected to be "FRA".
        langueProposee = dlg->Code();
        dlg->ChoisirCode(QStringLiteral("ESP"));
        dlg->accept();
    });
    Programme p(Options(env));
    QVERIFY(p.Demarrer());
    QCOMPARE(langueProposee, QStringLiteral("FRA"));
    QCOMPARE(TFmReg().Lire(reg::Langue), QStringLiteral("ESP"));
    QCOMPARE(TFmReg().LireChaine(reg::CleRacine, reg::ImpExpCoord, QString()), env.documents + QStringLiteral("/Coordonnees"));

    // An empty store shows the defaults: Placidus, Ascendant, clock, corrected Lilith.
    TFmPrincipale* fm = p.Principale();
    QVERIFY(fm->Commande(QStringLiteral("MniDomPlacide"))->isChecked());
    QVERIFY(fm->Commande(QStringLiteral("MniAlignAscendant"))->isChecked());
    QVERIFY(fm->Commande(QStringLiteral("MniLilithCorrigee"))->isChecked());
    QVERIFY(fm->Commande(QStringLiteral("MniRepAstres"))->isChecked());
    QVERIFY(fm->Commande(QStringLiteral("MniDetPlaceDroite"))->isChecked());
    QVERIFY(!fm->Commande(QStringLiteral("MniAspProSecVisibles"))->isChecked());
    QVERIFY(fm->Commande(QStringLiteral("MniTransitsVisibles"))->isChecked());
    QVERIFY(!fm->DetailleurVisible());
    QCOMPARE(fm->SourceDate(), int(daHorloge));
    // The reopen menu has no entries on a first start.
    QVERIFY(fm->findChild<QMenu*>(QStringLiteral("MniReouvrir"))->isEmpty());
}

void DemarrageTest::langueAncienneRemplacee()
{
    BacASableBases env;
    env.CreerModeles();
    // A stored "DEU" is kept in the store before the start. After the start the store holds "FRA"
    // and the French menu item is checked.
    env.LangueChoisie(QStringLiteral("DEU"));
    Programme p(Options(env));
    QVERIFY(p.Demarrer());
    QCOMPARE(TFmReg().Lire(reg::Langue), QStringLiteral("FRA"));
    QVERIFY(p.Principale()->Commande(QStringLiteral("MniFrancais"))->isChecked());
}

void DemarrageTest::moduleEnEchec_data()
{
    // The "defaut" column selects how the sandbox is damaged in moduleEnEchec. The "raison" column
    // holds the stop reason expected for that damage.
    QTest::addColumn<QString>("defaut");
    QTest::addColumn<QString>("raison");
    QTest::newRow("base endommagée") << "endommagee" << QString::fromUtf8(RaisonOuvertureBase);
    QTest::newRow("version 12") << "version" << QString::fromUtf8(RaisonVersion);
    QTest::newRow("dossier trop court") << "court" << QString::fromUtf8(RaisonRepertoireIncorrect);
    QTest::newRow("dossier absent") << "absent" << QString::fromUtf8(RaisonRepertoireIntrouvable);
    // Removing the GNS template folder gives the same reason text as a damaged main database.
    QTest::newRow("base des lieux sans modèle") << "gns" << QString::fromUtf8(RaisonOuvertureBase);
}

void DemarrageTest::moduleEnEchec()
{
    QFETCH(QString, defaut);
    QFETCH(QString, raison);
    BacASableBases env;
    env.LangueChoisie();
    env.CreerModeles();
    // The database folder is created up front, so the damaged and version cases can write their
    // file in it.
    QDir().mkpath(env.DossierBase());
    if (defaut == QLatin1String("gns")) {
        QVERIFY(QDir(env.programme + QLatin1Char('/') + QString::fromLatin1(NomDossierBaseGnsInitiale)).removeRecursively());
    } else if (defaut == QLatin1String("endommagee")) {
        QFile f(env.Base());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 8192 bytes of one repeated byte. This cannot be opened as an SQLite database, so opening
        // the main base fails.
        f.write(QByteArray(8192, '\x5a'));
    } else if (defaut == QLatin1String("version")) {
        // A valid database is built first. Only its Version row is then changed to 12, so the
        // failure is the version check and not the opening.
        CreeBaseAstro(env.Base());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("versionTest"));
        db.setDatabaseName(env.Base());
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("UPDATE Version SET Version = 12")));
        // The query is finished, the connection closed, the handle cleared and only then the
        // connection removed. QSqlDatabase::removeDatabase expects no QSqlDatabase or QSqlQuery
        // still using that connection name.
        q.finish();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("versionTest"));
    } else if (defaut == QLatin1String("court")) {
        // "/tm" is stored as the personal database folder. This path is expected to be rejected as
        // incorrect rather than as not found.
        TFmReg().EcrireChaine(reg::CleRacine, reg::PathBasePerso, QStringLiteral("/tm"));
    } else {
        // This folder lies inside the sandbox but is never created, which gives the "not found"
        // reason.
        TFmReg().EcrireChaine(reg::CleRacine, reg::PathBasePerso, env.dossier.filePath(QStringLiteral("nulle/part")));
    }

    Programme p(Options(env));
    // A failing module does not make Demarrer return false. The main window is built, shows the
    // reason, and then the program stops.
    QVERIFY(p.Demarrer());
    TFmPrincipale* fm = p.Principale();
    QCOMPARE(RaisonArret(), raison);
    // The reason is shown once the main window is up, then the program ends.
    const QString attendu = QStringLiteral("[TFmPrincipale.FormShow] Erreur: ") + raison + QStringLiteral(" !!!\n\n")
                            + QStringLiteral("Kelvarinth a rencontré l'erreur précédente et doit s'arrêter.");
    QVERIFY(!env.messagerie.vus.isEmpty());
    QCOMPARE(env.messagerie.vus.last().type, TypeMessage::Erreur);
    QVERIFY2(env.messagerie.vus.last().texte.startsWith(attendu), qPrintable(env.messagerie.vus.last().texte));
    // The error text also names the journal file, in the platform's native separators.
    QVERIFY(env.messagerie.vus.last().texte.contains(QDir::toNativeSeparators(CheminJournal())));
    // The window hides only after the error has been shown. QTRY_VERIFY spins the event loop until
    // that happens or its timeout passes.
    QTRY_VERIFY(!fm->isVisible());
    QVERIFY(fm->ArreteSurErreur());
    // After a module failure the program's exit code is 1.
    QCOMPARE(p.CodeSortie(), 1);
    // The same reason line is written to the journal.
    QVERIFY(env.LitJournal().contains(QStringLiteral("[TFmPrincipale.FormShow] Erreur: ") + raison));
    // Every command that needs the main database stays off when that one failed.
    if (defaut != QLatin1String("gns"))
        QVERIFY(!fm->Commande(QStringLiteral("MniOuvrir"))->isEnabled());
}

// Two lock objects in one process, on the same file, show that the lock refuses a second holder
// even from the same process.
void DemarrageTest::deuxVerrous()
{
    QTemporaryDir tmp;
    const QString chemin = tmp.filePath(QStringLiteral("kelvarinth3.lock"));
    auto premier = std::make_unique<VerrouInstance>(chemin);
    VerrouInstance second(chemin);
    QVERIFY(premier->Acquerir());
    QVERIFY(!second.Acquerir());
    // A refused lock reports the holder's pid, which here is this test process's own pid.
    QCOMPARE(second.DetenteurPid(), QCoreApplication::applicationPid());
    premier.reset();
    QVERIFY(second.Acquerir());
}

// Another holder takes the instance lock before the program starts. The program must then stop
// before it writes anything.
void DemarrageTest::secondeCopieRefuseeSansToucherAuMagasin()
{
    BacASableBases env;
    env.CreerModeles();
    VerrouInstance autreCopie(env.verrou);
    QVERIFY(autreCopie.Acquerir());
    QVERIFY(!QFile::exists(env.fichier));

    Programme p(Options(env));
    // Demarrer returns false when the lock is taken. It shows exactly one warning and never builds
    // a main window or the documents folder.
    QVERIFY(!p.Demarrer());
    QCOMPARE(env.messagerie.vus.size(), 1);
    QCOMPARE(env.messagerie.vus.first().type, TypeMessage::Avertissement);
    QCOMPARE(env.messagerie.vus.first().texte, QStringLiteral("Kelvarinth 3 est déjà démarré!"));
    QVERIFY(!p.Principale());
    QVERIFY(!QFile::exists(env.fichier));
    QVERIFY(!QFile::exists(env.documents));
}

void DemarrageTest::secondeCopieDansUnAutreProcessus()
{
    BacASableBases env;
    env.CreerModeles();
    env.LangueChoisie();
    const QStringList args{QStringLiteral("--verrou=") + env.verrou,     QStringLiteral("--reglages=") + env.fichier,
                           QStringLiteral("--journal=") + env.journal,   QStringLiteral("--documents=") + env.documents,
                           QStringLiteral("--programme=") + env.programme, QStringLiteral("--messages-sortie")};
    QProcessEnvironment systeme = QProcessEnvironment::systemEnvironment();
    // The offscreen Qt platform lets the child processes build their windows without a display.
    systeme.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess premier;
    premier.setProcessEnvironment(systeme);
    premier.start(QStringLiteral(KELVARINTH_PROGRAMME), args);
    QVERIFY(premier.waitForStarted());
    // Up once the lock names it.
    QTRY_COMPARE_WITH_TIMEOUT(VerrouInstance(env.verrou).DetenteurPid(), premier.processId(), 30000);
    // The test also waits for the database file, so the first copy is past database creation
    // before its settings file is read.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(env.Base()), 30000);
    QFile ini(env.fichier);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray avant = ini.readAll();
    ini.close();

    QProcess second;
    second.setProcessEnvironment(systeme);
    second.start(QStringLiteral(KELVARINTH_PROGRAMME), args);
    QVERIFY(second.waitForFinished(30000));
    // The refused second copy ends with exit code 1.
    QCOMPARE(second.exitCode(), 1);
    QVERIFY2(QString::fromUtf8(second.readAllStandardError()).contains(QStringLiteral("Kelvarinth 3 est déjà démarré!")),
             "the second copy did not say why it stopped");
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), avant);
    ini.close();

    // A copy that dies leaves its lock behind; the next start takes it over.
    premier.kill();
    QVERIFY(premier.waitForFinished(30000));
    VerrouInstance apres(env.verrou);
    QVERIFY(apres.Acquerir());
}

void DemarrageTest::arretOrdonne()
{
    BacASableBases env;
    env.CreerModeles();
    env.LangueChoisie();
    // The full trace is switched on, so the start and stop markers checked below are written to
    // the journal.
    TFmReg().Ecrire(reg::TraceLogFull, true);
    {
        Programme p(Options(env));
        QVERIFY(p.Demarrer());
        p.Principale()->AjouterPrenom(QStringLiteral("Jean"));
        for (const char* n : {"Anne", "Paul", "Luc", "Marie", "Zoé"})
            p.Principale()->AjouterNom(QString::fromUtf8(n));
        QVERIFY(p.Principale()->close());
        QVERIFY(!p.Principale()->isVisible());
        // The lock is held until the program object is gone.
        QVERIFY(!VerrouInstance(env.verrou).Acquerir());
    }
    QVERIFY(VerrouInstance(env.verrou).Acquerir());
    // The name lists keep their last four entries.
    QCOMPARE(TFmReg().Lire(reg::FmEtreItemsPre), QStringLiteral("Jean"));
    QCOMPARE(TFmReg().Lire(reg::FmEtreItemsNom), QStringLiteral("Paul\nLuc\nMarie\nZoé"));
    // The detailed trace follows start and stop in their order.
    const QString j = env.LitJournal();
    const QStringList reperes{QStringLiteral("Début-------------------------Démarrage application"),
                              QStringLiteral("TFmPrincipale.FormCreate begin"), QStringLiteral("TFmCal.FormCreate begin"),
                              QStringLiteral("TFmPrincipale.FormShow begin"), QStringLiteral("TFmPrincipale.FormShow end"),
                              QStringLiteral("Fin---------------------------Démarrage application"),
                              QStringLiteral("Début-------------------------Fermeture application"),
                              QStringLiteral("TFmPrincipale.FormHide end"), QStringLiteral("TFmPrincipale.FormDestroy end"),
                              QStringLiteral("Fin---------------------------Fermeture application")};
    // Each marker is searched from where the previous one was found. A marker logged out of order
    // is therefore not found and fails with its own text.
    qsizetype position = 0;
    for (const QString& r : reperes) {
        const qsizetype i = j.indexOf(r, position);
        QVERIFY2(i >= 0, qPrintable(r));
        position = i;
    }
}

// QTEST_MAIN builds the application object and runs every private slot as a test. The .moc include
// is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(DemarrageTest)
#include "demarrage_test.moc"
