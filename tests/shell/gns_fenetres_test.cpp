// The two windows of the GNS atlas, opened from the main window of a started program
// on throw-away folders: the update of the atlas country by country (messages, files
// moved into "old", stop, start country, empty file, closing refused while it runs)
// and the import of a GNS file into the own places (questions, ignored lines, the
// state given back on every way out, unreadable file, a country added first).
#include "environnement.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/gnsbase.h"
#include "data/gnslecteur.h"
#include "data/mdastro.h"
#include "settings/nomsreglages.h"
#include "shell/cadre/fenetresenregistrees.h"
#include "shell/cadre/principale.h"
#include "shell/gns/importlieugns.h"
#include "shell/gns/majbasegns.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// The header line of a GNS file, tab separated, written once at the top of every test file.
const QByteArray Entete = "RC\tUFI\tUNI\tLAT\tLONG\tDMS_LAT\tDMS_LONG\tMGRS\tJOG\tFC\tDSG\tPC\tCC1\tADM1\tADM2\tPOP\t"
                          "ELEV\tCC2\tNT\tLC\tSHORT_FORM\tGENERIC\tSORT_NAME\tFULL_NAME\tFULL_NAME_ND\tMODIFY_DATE";

// A GNS line with the three columns the program reads; the others hold filler.
QByteArray Ligne(const QByteArray& dmsLat, const QByteArray& dmsLong, const QByteArray& nom)
{
    // Every field gets a distinct filler such as "x0" or "x1", so the three fields set below are
    // the only meaningful ones. The three field indices must be below NombreChampsGns.
    QList<QByteArray> c;
    for (int i = 0; i < NombreChampsGns; ++i)
        c << QByteArray("x") + QByteArray::number(i);
    c[ChampGnsDmsLat] = dmsLat;
    c[ChampGnsDmsLong] = dmsLong;
    c[ChampGnsNomSansDiacritiques] = nom;
    return c.join('\t');
}

bool Ecrit(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    // True only if the file opened and every byte was written; the file is closed when f goes out
    // of scope.
    return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
}

// n places "PLACE k" of one country.
QByteArray Places(int n)
{
    QByteArray c = Entete + "\n";
    for (int i = 0; i < n; ++i)
        c += Ligne("100000", "200000", "Place " + QByteArray::number(i)) + "\n";
    return c;
}

qint64 Compte(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    // -1 marks a failed query or a result with no row, which keeps it apart from a real count of
    // zero.
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

} // namespace

// Each test runs against a freshly started program. init builds the sandbox and the program, and
// cleanup tears them down in reverse.
class GnsFenetresTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BacASableBases> env_;
    // Created in init from the sandbox's options, and reset in cleanup before the sandbox it
    // depends on.
    std::unique_ptr<Programme> programme_;
    // Not owned: the program's main window, taken after a successful start.
    TFmPrincipale* fm_ = nullptr;
    // The folder the update window reads country files from; init stores it in the registry as the
    // GNS import folder.
    QString sources_;
    // The answers of the import tests (the other boxes go to the environment's list).
    // The user answers the questions in turn (no when the list runs out).
    MessagerieEnregistreuse r_;

    // The GNS atlas of the running program, where the update window creates one place table per
    // country.
    QSqlDatabase Atlas() const { return programme_->Gns()->Base(); }
    // The path the update window expects for a country's file in the source folder; Old gives the
    // same file moved into the "old" subfolder.
    QString Source(const char* code) const { return QDir(sources_).filePath(NomFichierSourceGns(QString::fromLatin1(code))); }
    QString Old(const char* code) const
    {
        return QDir(sources_).filePath(QStringLiteral("old/") + NomFichierSourceGns(QString::fromLatin1(code)));
    }
    // Places in a country's table, -1 when it has none.
    qint64 Lieux(const char* code) const
    {
        // Checked first because a count on a missing GNS_ table would fail, and -1 is the value
        // the data rows use for "no table".
        if (!TableLieuxGnsExiste(Atlas(), QString::fromLatin1(code)))
            return -1;
        return Compte(Atlas(), QStringLiteral("SELECT count(*) FROM GNS_%1").arg(QString::fromLatin1(code)));
    }

    // The update window, opened from its menu line.
    TFmMajBaseGns* OuvrirMaj()
    {
        // Commands are refreshed first so the enabled state reflects the current windows. A
        // disabled command, for example while an update window is already open, gives null rather
        // than a second window.
        fm_->ActualiserCommandes();
        QAction* a = fm_->Commande(QStringLiteral("MniMajBaseGns"));
        if (!a || !a->isEnabled())
            return nullptr;
        a->trigger();
        // The window is looked up among the MDI sub-windows because triggering the action returns
        // nothing.
        for (QMdiSubWindow* s : fm_->Mdi()->subWindowList())
            if (auto* w = qobject_cast<TFmMajBaseGns*>(s->widget()))
                return w;
        return nullptr;
    }
    // An MDI child's parent widget is its sub-window frame, and closing that frame is what closes
    // the window.
    static QMdiSubWindow* Cadre(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }

private slots:
    void init()
    {
        env_ = std::make_unique<BacASableBases>();
        // The three-country template is created after CreerModeles and before the program starts,
        // so the started program finds it in its GNS starting folder.
        env_->CreerModeles();
        // A template atlas of three countries, no place table yet.
        const QString modele = env_->programme + QLatin1Char('/') + QString::fromLatin1(NomDossierBaseGnsInitiale)
            + QLatin1Char('/') + QString::fromLatin1(NomFichierBaseGns);
        // Any existing template is removed first so CreeBaseGns builds it from scratch with
        // exactly AA, BB and CC.
        QFile::remove(modele);
        CreeBaseGns(modele, {{"AA", "Aaa"}, {"BB", "Bbb"}, {"CC", "Ccc"}});
        env_->LangueChoisie();
        sources_ = env_->dossier.filePath(QStringLiteral("ImportGNS"));
        QDir().mkpath(sources_);
        TFmReg().EcrireChaine(reg::CleRacine, reg::ImpGNS, sources_);
        // An empty chooser is set back in each test so a hook set by an earlier test cannot answer
        // this one's file dialogs.
        DefinirChoixFichierGns({});
        // r_ is a member, so answers left over or boxes recorded by an earlier test are cleared
        // here.
        r_.reponsesSuivantes.clear();
        r_.vus.clear();
        programme_ = std::make_unique<Programme>(Options(*env_));
        // GNS windows are registered on the main window before the start, so their menu commands
        // exist once it is ready.
        programme_->DefinirEnregistrement([](TFmPrincipale& p) { EnregistrerFenetresGns(p); });
        QVERIFY(programme_->Demarrer());
        fm_ = programme_->Principale();
        QVERIFY(fm_->Pret());
    }

    void cleanup()
    {
        // If a test fails between installing r_ and putting the sandbox's messagerie back, QVERIFY
        // returns early; this restores it in every case.
        InstallerMessagerie(&env_->messagerie);
        DefinirChoixFichierGns({});
        // The program is destroyed before the sandbox whose folders and settings it uses.
        programme_.reset();
        env_.reset();
    }

    // ---- Update of the atlas ---------------------------------------------------------

    void miseAJour_data()
    {
        QTest::addColumn<QList<int>>("places");   // per country AA, BB, CC: -1 no file, else places
        QTest::addColumn<int>("depart");          // country chosen in the list
        QTest::addColumn<QString>("stopperSur");  // "Stopper" as this country starts
        QTest::addColumn<QList<int>>("attendu");  // places in each table afterwards (-1: none)
        QTest::addColumn<QList<bool>>("deplace"); // file moved into "old"
        QTest::addColumn<int>("barre");           // countries counted on the main window's bar
        QTest::addColumn<QString>("message");     // a line of the message list
        // All three files are imported in order: each table gets its count, each file moves to
        // "old", and the bar counts three countries.
        QTest::addRow("trois pays") << QList<int>{3, 2, 4} << 0 << QString() << QList<int>{3, 2, 4}
                                    << QList<bool>{true, true, true} << 3 << QString();
        // Stopping as BB starts lets BB finish but keeps CC from starting: AA 3 and BB 2 rows, CC
        // has no table and keeps its file, and the bar reaches 2.
        QTest::addRow("stopper pendant le deuxième")
            << QList<int>{3, 2, 4} << 0 << "BB" << QList<int>{3, 2, -1} << QList<bool>{true, true, false} << 2
            << "Importation stoppée.";
        // Starting at the second row leaves AA untouched, so the bar's maximum is 3 - 1 = 2 and it
        // reaches 2.
        QTest::addRow("départ du deuxième") << QList<int>{3, 2, 4} << 1 << QString() << QList<int>{-1, 2, 4}
                                            << QList<bool>{false, true, true} << 2 << QString();
        // A header-only AA file still gives an empty table and moves to "old". BB has no file, so
        // it gets no table, yet it is still counted: the bar reaches 3.
        QTest::addRow("fichier sans ville") << QList<int>{0, -1, 1} << 0 << QString() << QList<int>{0, -1, 1}
                                            << QList<bool>{true, false, true} << 3
                                            << QString::fromUtf8("Fichier vide, aucune ville trouvée!");
    }
    void miseAJour()
    {
        QFETCH(QList<int>, places);
        QFETCH(int, depart);
        QFETCH(QString, stopperSur);
        QFETCH(QList<int>, attendu);
        QFETCH(QList<bool>, deplace);
        QFETCH(int, barre);
        QFETCH(QString, message);
        const char* codes[] = {"AA", "BB", "CC"};
        // Only countries with a count of zero or more get a file; -1 means the source folder has
        // no file for that country.
        for (int i = 0; i < 3; ++i)
            if (places[i] >= 0)
                QVERIFY(Ecrit(Source(codes[i]), Places(places[i])));

        TFmMajBaseGns* w = OuvrirMaj();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString::fromUtf8("Mise à jour de la base de données des lieux GNS"));
        QCOMPARE(w->DossierSource(), sources_);
        QCOMPARE(w->NombrePays(), 3);
        // While the window exists the main window shows its bar and refuses a second one.
        QProgressBar* pb = fm_->ProgressionGns();
        QVERIFY(pb->isVisibleTo(fm_));
        QCOMPARE(pb->maximum(), 3);
        fm_->ActualiserCommandes();
        QVERIFY(!fm_->Commande(QStringLiteral("MniMajBaseGns"))->isEnabled());

        // Choosing the start country also selects the file name the window will read first.
        w->AllerPays(depart);
        QCOMPARE(w->FichierSource(), NomFichierSourceGns(QString::fromLatin1(codes[depart])));
        QStringList commences;
        // The update runs inside the click, so this handler fires synchronously as each country
        // begins, while the buttons and the grid are locked.
        connect(w, &TFmMajBaseGns::PaysCommence, this, [&](const QString& code) {
            commences << code;
            QVERIFY(!w->BoutonImporter()->isEnabled() && !w->BoutonModifier()->isEnabled());
            QVERIFY(!w->GrillePays()->isEnabled());
            if (code == stopperSur) {
                QVERIFY(w->BoutonStopper()->isEnabled());
                // The stop is only recorded at this point: the label confirms it and the stop
                // button disables so it cannot be pressed twice.
                w->BoutonStopper()->click();
                QCOMPARE(w->EtiquetteArret()->text(), QString::fromUtf8("Arrêt enregistré..."));
                QVERIFY(!w->BoutonStopper()->isEnabled());
            }
        });
        // The click returns only after the whole update has ended, so every check below sees the
        // final state.
        w->BoutonImporter()->click();

        QVERIFY(!w->EnCours());
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(Lieux(codes[i]), qint64(attendu[i]));
            QCOMPARE(QFileInfo::exists(Old(codes[i])), deplace[i]);
            // A source file remains only if it was written and not moved.
            QCOMPARE(QFileInfo::exists(Source(codes[i])), places[i] >= 0 && !deplace[i]);
        }
        QCOMPARE(pb->value(), barre);
        // The bar's maximum is reset to the number of countries from the starting one onward.
        QCOMPARE(pb->maximum(), 3 - depart);
        QCOMPARE(commences.size(), barre);
        const QStringList m = w->Messages();
        if (!message.isEmpty())
            QVERIFY2(m.contains(message), qPrintable(m.join('\n')));
        // The full message list is compared only in the plain cases. Each country adds four
        // entries: file, line count, the move into "old", and an empty separator.
        if (stopperSur.isEmpty() && message.isEmpty()) {
            // Each file's lines, as the update writes them.
            QStringList attendues;
            for (int i = depart; i < 3; ++i) {
                const QString f = Source(codes[i]);
                attendues << QString::fromUtf8("Fichier à importer: \"%1\"").arg(f)
                          << QString::fromUtf8("\"%1\" => lignes à importer: %2. ").arg(f).arg(places[i])
                          << QString::fromUtf8("\"%1\" => déplacé dans \"\\old\".").arg(f) << QString();
            }
            QCOMPARE(m, attendues);
        }
        // Back to browsing; closing the window hides the bar and gives the command back.
        QVERIFY(w->BoutonImporter()->isEnabled() && w->BoutonFermer()->isEnabled());
        QVERIFY(!w->BoutonAnnuler()->isEnabled() && !w->BoutonStopper()->isEnabled());
        QVERIFY(w->BarreLignes()->value() == 0 && w->EtiquetteNom()->text().isEmpty());
        // Closing is accepted once the update has ended, and it hides the bar and enables the menu
        // command again.
        QVERIFY(Cadre(w)->close());
        QVERIFY(!pb->isVisibleTo(fm_));
        fm_->ActualiserCommandes();
        QVERIFY(fm_->Commande(QStringLiteral("MniMajBaseGns"))->isEnabled());
    }

    // Neither the window nor the program closes while the update runs; the user's
    // "Annuler" then abandons the file in progress, which keeps its place in the folder.
    void fermetureRefuseePendantLaMiseAJour()
    {
        QVERIFY(Ecrit(Source("AA"), Places(2)));
        QVERIFY(Ecrit(Source("BB"), Places(600)));
        TFmMajBaseGns* w = OuvrirMaj();
        QVERIFY(w);
        QPointer<QMdiSubWindow> cadre = Cadre(w);
        bool essaye = false;
        connect(w, &TFmMajBaseGns::PaysCommence, this, [&](const QString& code) {
            if (code != QLatin1String("BB"))
                return;
            essaye = true;
            QVERIFY(w->EnCours());
            // While the update runs, closing the frame is refused with a warning, and the main
            // window refuses to close as well.
            QVERIFY(!cadre->close());
            QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement,
                                          QString::fromUtf8("Veuillez arrêter la mise à jour de la base GNS avant de "
                                                            "fermer la fenêtre!")));
            QVERIFY(!fm_->close());
            QVERIFY(fm_->isVisible());
            // Annuler abandons BB from inside the handler, before its lines are written.
            w->BoutonAnnuler()->click();
        });
        w->BoutonImporter()->click();
        QVERIFY(essaye);
        // The QPointer stays non-null, proving the refused close did not destroy the frame.
        QVERIFY(cadre);
        // AA, finished before the cancel, keeps its two places and its move to "old"; BB has no
        // table and its file stays in the source folder.
        QCOMPARE(Lieux("AA"), 2);
        QCOMPARE(Lieux("BB"), -1);
        QVERIFY(QFileInfo::exists(Source("BB")) && QFileInfo::exists(Old("AA")));
        QVERIFY(w->Messages().contains(QString::fromUtf8("\"%1\" => importation annulée.").arg(Source("BB"))));
        QVERIFY(cadre->close());
    }

    // "Fermer" takes the window's frame with it: nothing is left in "Fenêtre".
    void fermerFermeLeCadre()
    {
        TFmMajBaseGns* w = OuvrirMaj();
        QVERIFY(w);
        QPointer<QMdiSubWindow> cadre = Cadre(w);
        QVERIFY(cadre);
        w->BoutonFermer()->click();
        // QTRY_VERIFY keeps processing events until the condition holds, so a frame deleted later
        // in the event loop still passes.
        QTRY_VERIFY(!cadre);
        QVERIFY(fm_->Mdi()->subWindowList().isEmpty());
        QMenu* fenetre = fm_->findChild<QMenu*>(QStringLiteral("MnuFenetre"));
        // Emitting aboutToShow makes the Window menu rebuild its list, so any entry left behind by
        // the closed child would show up here.
        emit fenetre->aboutToShow();
        for (QAction* a : fenetre->actions())
            QVERIFY2(a->objectName() != QLatin1String("MniFenetreEnfant"), qPrintable(a->text()));
        QVERIFY(fm_->Commande(QStringLiteral("MniMajBaseGns"))->isEnabled());
    }

    // "Modifier..." takes the folder of the chosen file and stores it; "Internet GNS"
    // opens the download page.
    void dossierEtPageInternet()
    {
        const QString autre = env_->dossier.filePath(QStringLiteral("Téléchargements"));
        QDir().mkpath(autre);
        QVERIFY(Ecrit(QDir(autre).filePath(QStringLiteral("bb.txt")), Places(5)));
        QString depart;
        // The chooser hook records the folder the dialog would open in and returns a file from
        // another folder, standing in for the user's pick.
        DefinirChoixFichierGns([&](QWidget*, const QString& dossier) {
            depart = dossier;
            return QDir(autre).filePath(QStringLiteral("bb.txt"));
        });
        TFmMajBaseGns* w = OuvrirMaj();
        QVERIFY(w);
        w->BoutonModifier()->click();
        QCOMPARE(depart, sources_);
        // The folder of the picked file becomes the source folder and is written to the registry.
        QCOMPARE(w->DossierSource(), autre);
        QCOMPARE(TFmReg().LireChaine(reg::CleRacine, reg::ImpGNS, QString()), autre);
        w->AllerPays(1);
        // Importing BB from the new folder reads bb.txt there and moves it into that folder's
        // "old".
        w->BoutonImporter()->click();
        QCOMPARE(Lieux("BB"), 5);
        QVERIFY(QFileInfo::exists(QDir(autre).filePath(QStringLiteral("old/bb.txt"))));
        // The Internet button opens the GNS download address, which the sandbox records instead of
        // launching a browser.
        w->findChild<QPushButton*>(QStringLiteral("BtnInternet"))->click();
        QCOMPARE(env_->urls, QList<QUrl>{QUrl(QString::fromLatin1(AdresseFichiersGns))});
    }

    // ---- Import into the own places ---------------------------------------------------

    void importLieux_data()
    {
        // An empty value means no file is written, so opening it fails.
        QTest::addColumn<QByteArray>("fichier"); // empty: no such file
        // Answers given in order to the questions asked; info boxes do not use any.
        QTest::addColumn<QList<int>>("reponses"); // 1 yes, 0 no
        QTest::addColumn<QStringList>("lieux");
        QTest::addColumn<int>("ignorees");
        QTest::addColumn<QStringList>("vues");    // every box shown, in order (a part of its text)
        // Four data lines: a place, the same name in lower case, a line whose latitude is not a
        // number, and a place with a negative longitude. The count box says 4 because it counts
        // lines before any are checked.
        const QByteArray lignes = Entete + "\n" + Ligne("485112", "22055", "Saint-Étienne") + "\n"
            + Ligne("485112", "22055", "saint-étienne") + "\n" + Ligne("DMS_LAT", "22055", "X") + "\n"
            + Ligne("100000", "-730", "Paris 03") + "\n";
        const QString confirmer = QString::fromUtf8("Confirmez-vous l'importation du fichier: \"%1\" ?");
        const QString contient = QString::fromUtf8("Le fichier \"%1\" contient 4 lieux à importer. "
                                                   "Confirmez-vous l'importation?");
        // A no to the first question ends everything: one box shown, nothing stored.
        QTest::addRow("refus") << lignes << QList<int>{0} << QStringList{} << 0 << QStringList{confirmer};
        QTest::addRow("refus du nombre")
            << lignes << QList<int>{1, 0} << QStringList{} << 0 << QStringList{confirmer, contient};
        QTest::addRow("fichier sans ville") << Entete + "\n" << QList<int>{1} << QStringList{} << 0
                                            << QStringList{confirmer, QString::fromUtf8("Fichier vide, aucune ville trouvée!")};
        QTest::addRow("fichier illisible") << QByteArray() << QList<int>{1} << QStringList{} << 0
                                           << QStringList{confirmer, QString::fromUtf8("Erreur d'accès au fichier :\n%1")};
        const QString erreur = QString::fromUtf8("Afficher les prochaines erreurs éventuelles?");
        // Two lines are ignored. After the first, the user declines to see further errors, so only
        // one error question appears before the end boxes. Stored values trim the DMS text to
        // degrees and minutes, for example 485112 gives 4851 N and -730 gives 00007 O.
        QTest::addRow("erreurs montrées jusqu'au non")
            << lignes << QList<int>{1, 1, 0}
            << QStringList{"PARIS 03 1000N 00007O", QString::fromUtf8("SAINT-ÉTIENNE 4851N 00220E")} << 2
            << QStringList{confirmer, contient, erreur, QString::fromUtf8("Importation terminée"),
                           QString::fromUtf8("2 lignes ont été ignorées lors de l'importation.\nConsultez "
                                             "\"Afficher les messages...\" du menu \"Outils\"")};
        // Answering yes to both error questions shows both, and the end boxes follow as before.
        QTest::addRow("erreurs toutes montrées")
            << lignes << QList<int>{1, 1, 1, 1}
            << QStringList{"PARIS 03 1000N 00007O", QString::fromUtf8("SAINT-ÉTIENNE 4851N 00220E")} << 2
            << QStringList{confirmer, contient, erreur, erreur, QString::fromUtf8("Importation terminée"),
                           QString::fromUtf8("2 lignes ont été ignorées")};
    }
    void importLieux()
    {
        QFETCH(QByteArray, fichier);
        QFETCH(QList<int>, reponses);
        QFETCH(QStringList, lieux);
        QFETCH(int, ignorees);
        QFETCH(QStringList, vues);
        TMdAstro& md = *programme_->Astro();
        // The country FRAN must exist in the Pays table before the window opens, so the window can
        // select it.
        QSqlQuery(md.Base()).exec(QStringLiteral("INSERT INTO Pays (IdPays, Nom) VALUES ('FRAN', 'France')"));
        const QString chemin = env_->dossier.filePath(QStringLiteral("fr.txt"));
        if (!fichier.isEmpty())
            QVERIFY(Ecrit(chemin, fichier));
        MessagerieEnregistreuse& r = r_;
        for (int x : reponses)
            r.reponsesSuivantes << (x ? ReponseMessage::Oui : ReponseMessage::Non);
        // r is installed for the whole dialog, so every box it shows is recorded and answered from
        // the list.
        InstallerMessagerie(&r);

        TFmImportLieuGNS d(md);
        QCOMPARE(d.windowTitle(), QStringLiteral("Importer un fichier de lieux GNS"));
        // Import stays disabled until a country is chosen and a file is opened.
        QVERIFY(!d.BoutonImporter()->isEnabled());
        QVERIFY(d.ChoisirPays(QStringLiteral("FRAN")));
        QVERIFY(!d.BoutonImporter()->isEnabled());
        d.OuvrirFichier(chemin);
        // Opening a file stores its folder as the GNS import folder.
        QCOMPARE(TFmReg().LireChaine(reg::CleRacine, reg::ImpGNS, QString()), env_->dossier.path());
        QVERIFY(d.BoutonImporter()->isEnabled());
        d.BoutonImporter()->click();
        // The sandbox's messagerie is put back straight after the import, so later checks record
        // nothing in r.
        InstallerMessagerie(&env_->messagerie);

        // Whatever way the import ended, the data module speaks again and the buttons are back.
        QVERIFY(md.MessagesActifs());
        QVERIFY(!d.EnCours());
        QVERIFY(d.BoutonImporter()->isEnabled() && d.BoutonFermer()->isEnabled() && d.BoutonOuvrir()->isEnabled());
        QVERIFY(!d.BoutonAnnuler()->isEnabled());
        QVERIFY(d.GrillePays()->isEnabled());
        QCOMPARE(d.Bilan().ignorees, ignorees);
        QStringList stockes;
        QSqlQuery q(md.Base());
        // Sorted by name so the rows come in a fixed order, and each is formatted as name,
        // latitude with N or S, and longitude with E or O.
        q.exec(QStringLiteral("SELECT Nom, Latitude, LatNord, Longitude, LongEst FROM Lieu WHERE IdPays = 'FRAN' ORDER BY Nom"));
        while (q.next())
            stockes << QStringLiteral("%1 %2%3 %4%5").arg(q.value(0).toString(), q.value(1).toString(),
                                                           q.value(2).toBool() ? "N" : "S", q.value(3).toString(),
                                                           q.value(4).toBool() ? "E" : "O");
        QCOMPARE(stockes, lieux);
        QStringList attendues;
        for (const QString& v : vues)
            attendues << (v.contains(QLatin1String("%1")) ? v.arg(chemin) : v);
        const QStringList montrees = r.Textes();
        bool pareilles = montrees.size() == attendues.size();
        // Each box shown must contain its expected part, in the same order, and no extra box may
        // appear.
        for (qsizetype i = 0; pareilles && i < montrees.size(); ++i)
            pareilles = montrees[i].contains(attendues[i]);
        QVERIFY2(pareilles, qPrintable(montrees.join(QStringLiteral(" | "))));
        if (fichier.isEmpty()) {
            // The box shows the file; the log also says where it failed.
            QVERIFY(env_->LitJournal().contains(QString::fromUtf8("[TFmImportLieuGNS.BtnImporterClick] Erreur d'accès au fichier :")));
            // The failure box shows the path after the message and the newline, while the log line
            // carries the method tag.
            QCOMPARE(r.vus.last().type, TypeMessage::Erreur);
            QCOMPARE(r.vus.last().texte, QString::fromUtf8("Erreur d'accès au fichier :\n") + chemin);
        }
    }

    // "Annuler" during the import: the places of the batches already done stay, the
    // state comes back. The click arrives while the import lets events through.
    void importAnnule()
    {
        TMdAstro& md = *programme_->Astro();
        QSqlQuery(md.Base()).exec(QStringLiteral("INSERT INTO Pays (IdPays, Nom) VALUES ('FRAN', 'France')"));
        const QString chemin = env_->dossier.filePath(QStringLiteral("fr.txt"));
        // 2500 lines, so the import passes through more than one batch before the cancel can
        // arrive.
        QVERIFY(Ecrit(chemin, Places(2500)));
        MessagerieEnregistreuse& r = r_;
        r.reponsesSuivantes = {ReponseMessage::Oui, ReponseMessage::Oui};
        InstallerMessagerie(&r);
        TFmImportLieuGNS d(md);
        QVERIFY(d.ChoisirPays(QStringLiteral("FRAN")));
        d.OuvrirFichier(chemin);
        bool pendant = false;
        // A zero-delay timer runs only when the import next lets events through, so it sees the
        // running state and clicks Annuler from within the import.
        QTimer::singleShot(0, &d, [&] {
            pendant = d.EnCours() && !md.MessagesActifs() && !d.BoutonImporter()->isEnabled()
                && !d.BoutonFermer()->isEnabled() && d.BoutonAnnuler()->isEnabled();
            d.BoutonAnnuler()->click();
        });
        d.BoutonImporter()->click();
        InstallerMessagerie(&env_->messagerie);
        QVERIFY(pendant);
        QVERIFY(d.Bilan().annule);
        // 1000 rows remain: one full batch was kept, and the lines after it were dropped by the
        // cancel.
        QCOMPARE(Compte(md.Base(), QStringLiteral("SELECT count(*) FROM Lieu WHERE IdPays = 'FRAN'")), 1000);
        QVERIFY(md.MessagesActifs());
        QVERIFY(d.BoutonImporter()->isEnabled() && !d.BoutonAnnuler()->isEnabled());
        // Closing is refused only while it runs.
        d.show();
        d.reject();
        QVERIFY(!d.isVisible());
    }

    // A database error that ends the import (another program holds the database) is
    // shown, and the data module's messages and the buttons come back all the same.
    void importErreurBase()
    {
        TMdAstro& md = *programme_->Astro();
        QSqlQuery(md.Base()).exec(QStringLiteral("INSERT INTO Pays (IdPays, Nom) VALUES ('FRAN', 'France')"));
        const QString chemin = env_->dossier.filePath(QStringLiteral("fr.txt"));
        QVERIFY(Ecrit(chemin, Places(3)));
        MessagerieEnregistreuse& r = r_;
        r.reponsesSuivantes = {ReponseMessage::Oui, ReponseMessage::Oui};
        InstallerMessagerie(&r);
        TFmImportLieuGNS d(md);
        QVERIFY(d.ChoisirPays(QStringLiteral("FRAN")));
        d.OuvrirFichier(chemin);
        {
            // A second connection on the same file, with a busy timeout of 0, so the import's
            // writes fail at once instead of waiting.
            QSqlDatabase autre = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("autre"));
            autre.setDatabaseName(md.FichierBase());
            autre.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            QVERIFY(autre.open());
            QSqlQuery verrou(autre);
            // BEGIN IMMEDIATE takes the write lock, so the whole import runs while another
            // connection holds the database.
            QVERIFY(verrou.exec(QStringLiteral("BEGIN IMMEDIATE")));
            d.BoutonImporter()->click();
            verrou.exec(QStringLiteral("ROLLBACK"));
            // The query is finished and the connection closed inside this block, so the last copy
            // of the handle goes away before removeDatabase is called.
            verrou.finish();
            autre.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("autre"));
        InstallerMessagerie(&env_->messagerie);
        QCOMPARE(r.vus.last().type, TypeMessage::Erreur);
        QVERIFY2(r.vus.last().texte.startsWith(QStringLiteral("[TFmImportLieuGNS.BtnImporterClick]")),
                 qPrintable(r.vus.last().texte));
        QVERIFY(md.MessagesActifs());
        QVERIFY(!d.EnCours());
        QVERIFY(d.BoutonImporter()->isEnabled() && d.BoutonFermer()->isEnabled() && !d.BoutonAnnuler()->isEnabled());
        // Nothing from the failed import was written.
        QCOMPARE(Compte(md.Base(), QStringLiteral("SELECT count(*) FROM Lieu WHERE IdPays = 'FRAN'")), 0);
    }

    // A country added with the navigator receives the places; a second country with the
    // same code is refused with the database's message.
    void paysAjoute()
    {
        TMdAstro& md = *programme_->Astro();
        const QString chemin = env_->dossier.filePath(QStringLiteral("zz.txt"));
        QVERIFY(Ecrit(chemin, Places(3)));
        MessagerieEnregistreuse& r = r_;
        r.reponsesSuivantes = {ReponseMessage::Oui, ReponseMessage::Oui};
        InstallerMessagerie(&r);
        TFmImportLieuGNS d(md);
        const int avant = d.NombrePays();
        QSqlTableModel* m = d.ModelePays();
        bool importerPendantEdition = false;
        // Inserts a country through the navigator, fills its fields, notes whether Import was ever
        // enabled during the edit, and returns whether the save succeeded.
        const auto nouveau = [&](const QString& id) -> bool {
            d.findChild<QPushButton*>(QStringLiteral("NavInserer"))->click();
            const int ligne = d.GrillePays()->currentIndex().row();
            m->setData(m->index(ligne, m->fieldIndex(QStringLiteral("IdPays"))), id);
            m->setData(m->index(ligne, m->fieldIndex(QStringLiteral("Nom"))), QStringLiteral("Zédie"));
            m->setData(m->index(ligne, m->fieldIndex(QStringLiteral("Anglais"))), QStringLiteral("Zedia"));
            importerPendantEdition = importerPendantEdition || d.BoutonImporter()->isEnabled();
            return d.NavValiderClick();
        };
        QVERIFY(nouveau(QStringLiteral("ZZZZ")));
        QVERIFY(!importerPendantEdition);
        QCOMPARE(d.NombrePays(), avant + 1);
        QCOMPARE(d.PaysCourant(), QStringLiteral("ZZZZ"));
        // The same code a second time must fail with the database's error, tagged with the
        // navigator handler.
        QVERIFY(!nouveau(QStringLiteral("ZZZZ")));
        QCOMPARE(r.vus.last().type, TypeMessage::Erreur);
        QVERIFY(r.vus.last().texte.startsWith(QStringLiteral("[TFmImportLieuGNS.DbNavigatorClick]")));
        // Annuler drops the rejected row, so the count stays one above the starting number.
        d.findChild<QPushButton*>(QStringLiteral("NavAnnuler"))->click();
        QCOMPARE(d.NombrePays(), avant + 1);
        QVERIFY(d.ChoisirPays(QStringLiteral("ZZZZ")));
        d.OuvrirFichier(chemin);
        d.BoutonImporter()->click();
        InstallerMessagerie(&env_->messagerie);
        QCOMPARE(d.Bilan().inseres, 3);
        QCOMPARE(Compte(md.Base(), QStringLiteral("SELECT count(*) FROM Lieu WHERE IdPays = 'ZZZZ'")), 3);
    }

    // Opened from its menu line, the import window names the main window's captions in
    // its warning about ignored lines.
    void importDepuisLeMenu()
    {
        TMdAstro& md = *programme_->Astro();
        QSqlQuery(md.Base()).exec(QStringLiteral("INSERT INTO Pays (IdPays, Nom) VALUES ('FRAN', 'France')"));
        const QString chemin = env_->dossier.filePath(QStringLiteral("fr.txt"));
        // One bad line and one good line, so one place is stored and one line is ignored.
        QVERIFY(Ecrit(chemin, Entete + "\n" + Ligne("DMS_LAT", "22055", "X") + "\n" + Ligne("100000", "100000", "Y") + "\n"));
        // The caption and the menu title are renamed so the warning can be shown to take them live
        // from the main window, with the & markers removed.
        fm_->Commande(QStringLiteral("MniAfficherMessages"))->setText(QStringLiteral("Voir les &messages..."));
        fm_->findChild<QMenu*>(QStringLiteral("MnuOutils"))->setTitle(QStringLiteral("&Boîte à outils"));
        MessagerieEnregistreuse& r = r_;
        r.reponsesSuivantes = {ReponseMessage::Oui, ReponseMessage::Oui, ReponseMessage::Non};
        InstallerMessagerie(&r);
        bool vue = false;
        // Queued before the trigger because the window runs its own event loop and trigger returns
        // only after it closes, so the timer fires while it is open.
        QTimer::singleShot(0, fm_, [&] {
            TFmImportLieuGNS* d = nullptr;
            // The window is found among the visible top-level widgets; if it is not found, vue
            // stays false and the test fails.
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* i = qobject_cast<TFmImportLieuGNS*>(t); i && i->isVisible())
                    d = i;
            if (!d)
                return;
            vue = true;
            d->ChoisirPays(QStringLiteral("FRAN"));
            d->OuvrirFichier(chemin);
            d->BoutonImporter()->click();
            // Fermer closes the window, which lets trigger return.
            d->BoutonFermer()->click();
        });
        fm_->ActualiserCommandes();
        QAction* a = fm_->Commande(QStringLiteral("MniImportLieuGns"));
        QVERIFY(a->isEnabled());
        a->trigger();
        InstallerMessagerie(&env_->messagerie);
        QVERIFY(vue);
        QVERIFY2(r.Textes().contains(QString::fromUtf8("1 lignes ont été ignorées lors de l'importation.\nConsultez "
                                                       "\"Voir les messages...\" du menu \"Boîte à outils\"")),
                 qPrintable(r.Textes().join(QStringLiteral(" | "))));
        QCOMPARE(Compte(md.Base(), QStringLiteral("SELECT count(*) FROM Lieu WHERE IdPays = 'FRAN'")), 1);
    }
};

// QTEST_MAIN creates the application and runs each private slot with init before it and cleanup
// after it; the moc file included next builds this class's meta-object code.
QTEST_MAIN(GnsFenetresTest)
#include "gns_fenetres_test.moc"
