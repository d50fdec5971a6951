// TMdAstro: start-up and its failures, template copy, constraint messages, person
// numbers, defaults, dates, events, work tables.
#include "bacasablebases.h"

#include "data/dateformats.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

// Exercises TMdAstro, the module that opens the astrology database, in a BacASableBases sandbox
// that init() builds afresh for every test function and cleanup() releases. Each test first sets
// up a starting state in one of three ways: copying or altering the template file made by
// CreeBaseAstro, writing settings through TFmReg, or running raw SQL on the file through a
// separate named connection. It then starts the module through Module() and MdAstroCreate(), or
// Demarre(). Finally it checks RaisonArret(), the messages in messagerie.vus, the log read by
// LitJournal() and table contents. Expected message and log texts are matched as substrings, so
// any wording change in TMdAstro must be carried over here.
Q_DECLARE_METATYPE(TypeMessage)

namespace {

// Runs SQL on a database file through a connection of its own.
void ExecuteSur(const QString& fichier, const QStringList& sql)
{
    // The fixed connection name allows one such connection at a time. The inner scope destroys the
    // database handle and the query before removeDatabase, which Qt warns about while a handle is
    // still alive.
    const QString nom = QStringLiteral("direct");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(fichier);
        // A failed QVERIFY here returns from this helper only. The test is already marked failed,
        // but the caller's following lines still run.
        QVERIFY(db.open());
        PrepareConnexion(db);
        QSqlQuery q(db);
        // Statements run in list order on one query object. A failure reports the statement
        // together with the driver's error and skips the rest, because QVERIFY2 returns at once.
        for (const QString& s : sql)
            QVERIFY2(q.exec(s), qPrintable(s + QStringLiteral(": ") + q.lastError().text()));
        // Releases the query's pending result before the connection closes.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(nom);
}

// Returns column 0 of the first row of `sql`. If the file does not open, the query fails or there
// is no row, it returns an invalid QVariant, which callers' toInt() reads as 0.
QVariant ValeurSur(const QString& fichier, const QString& sql)
{
    const QString nom = QStringLiteral("lecture");
    QVariant r;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(fichier);
        if (db.open()) {
            PrepareConnexion(db);
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                r = q.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nom);
    return r;
}

// Counts through the module's own connection, so it sees the file as the module currently holds
// it. A failed query or a missing table gives -1, which keeps it apart from an empty table's 0.
qint64 Compte(TMdAstro& md, const QString& table)
{
    QSqlQuery q(md.Base());
    // The name is double-quoted so it is taken as an SQL identifier.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// A minimal valid person built from the module's defaults: the same coordinates for birth and
// residence, and a fixed universal time. The coordinates use the same digit strings as the Lieu
// rows elsewhere in this file.
Etre PersonneSimple(TMdAstro& md, const QString& nom)
{
    Etre e = md.NouvelEtre();
    e.Nom = nom;
    e.NatLatitude = e.RevLatitude = QStringLiteral("4852");
    e.NatLongitude = e.RevLongitude = QStringLiteral("00220");
    e.TpsUniversel = DateHeure(QDate(1950, 5, 12), QTime(9, 0));
    return e;
}

// A database as the builds before the schema revisions made it: towns of 30
// characters, the places' country index on IdPays alone, no person name indexes, no
// in-use triggers, no revision number. `donnees` runs after the schema.
void CreeBaseAncienne(const QString& fichier, const QStringList& donnees)
{
    QStringList sql;
    int villes = 0;
    // Each statement of the current schema is copied, then dropped or rewritten to match the older
    // layout.
    for (QString s : InstructionsSchemaAstro()) {
        // Triggers and the two person-name indexes are left out. The upgrade must create them, as
        // the log lines checked in miseAJourDuSchema show.
        if (s.startsWith(QLatin1String("CREATE TRIGGER")) || s.contains(QLatin1String("INDEX EtrePrenom"))
            || s.contains(QLatin1String("INDEX EtreNom")))
            continue;
        // The country index is replaced by its single-column form. miseAJourDuSchema and
        // miseAJourImpossible look for exactly this text in sqlite_schema, so the literals must
        // stay identical.
        if (s.startsWith(QLatin1String("CREATE INDEX IdPays ON Lieu")))
            s = QStringLiteral("CREATE INDEX IdPays ON Lieu (IdPays)");
        // Each 40-character town check becomes a 30-character one. `villes` counts the checks
        // actually found, so a schema whose wording no longer matches is caught below.
        for (const char* v : {"NatVille", "RevVille"}) {
            const QString avant = QStringLiteral("length(%1) BETWEEN 1 AND 40").arg(QLatin1String(v));
            villes += s.count(avant);
            s.replace(avant, QStringLiteral("length(%1) BETWEEN 1 AND 30").arg(QLatin1String(v)));
        }
        sql << s;
    }
    // Etre and the three exchange copies of it.
    QCOMPARE(villes, 8);
    sql << QStringLiteral("INSERT INTO Version (Version) VALUES (13)");
    ExecuteSur(fichier, sql + donnees);
}

// Schema objects compared without the table names (a rebuilt table's name is quoted).
QHash<QString, QString> Definitions(const QSqlDatabase& db)
{
    // Keyed by object name. For tables, only the text from the first parenthesis on is kept, so
    // CREATE TABLE Etre and CREATE TABLE "Etre" compare equal, while indexes and triggers are
    // compared on their full SQL.
    QHash<QString, QString> r;
    const auto objets = ObjetsSchema(db);
    for (auto it = objets.cbegin(); it != objets.cend(); ++it)
        r.insert(it.key(), it->type + QLatin1Char(':')
                               + (it->type == QLatin1String("table") ? it->sql.mid(it->sql.indexOf(QLatin1Char('('))) : it->sql));
    return r;
}

// Lists the backup copies that a schema upgrade leaves in the database folder, found by their file
// name pattern.
QStringList Sauvegardes(const QString& dossier)
{
    return QDir(dossier).entryList({QStringLiteral("Kelvarinth3-sauvegarde-*.db")}, QDir::Files);
}

} // namespace

// Qt Test runs each private slot as a test. init() and cleanup() bracket every one, so each test
// starts from a fresh sandbox and a freshly built template.
class TestMdAstro : public QObject {
    Q_OBJECT

    std::unique_ptr<BacASableBases> env_;

    // Builds the module on the sandbox's documents and programme paths without opening anything.
    // Tests that expect MdAstroCreate to throw call this directly.
    std::unique_ptr<TMdAstro> Module()
    {
        return std::make_unique<TMdAstro>(TMdAstro::Chemins{env_->documents, env_->programme});
    }
    // An ErreurBase raised here escapes to Qt Test and fails the calling test, so use this only
    // where start-up must succeed.
    std::unique_ptr<TMdAstro> Demarre()
    {
        auto md = Module();
        md->MdAstroCreate();
        return md;
    }

private slots:
    void initTestCase()
    {
        // Local time far from universal time, so that the two cannot be mistaken.
        qputenv("TZ", "Asia/Tokyo");
        // Makes the C library reread TZ, so local-time conversions in this process use the new
        // zone.
        tzset();
        // Default locale for any locale-dependent text, so it comes out in French like the
        // messages matched here.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }

    void init()
    {
        env_ = std::make_unique<BacASableBases>();
        // Rebuilt every time, because several tests alter, fill or delete the template.
        CreeBaseAstro(env_->Modele());
        env_->messagerie.vus.clear();
        // RaisonArret() outlives any module, so a reason left by a previous test would otherwise
        // leak into this one.
        RaisonArret().clear();
        // Resets the short date and time formats. Date messages in defautsEtDates depend on them,
        // and quatreChiffresAuDemarrage changes them.
        DefinitFormats(QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss"));
    }
    // Releases the sandbox after each test, before the next init() makes another.
    void cleanup() { env_.reset(); }

    void premierDemarrage()
    {
        // The template's work tables may hold rows: they are emptied at opening.
        ExecuteSur(env_->Modele(), {QStringLiteral("INSERT INTO TranRes (IdTheme, IdLigne) VALUES (1, 1)"),
                                    QStringLiteral("INSERT INTO RevoDef (IdTheme) VALUES (1)")});
        // The documents folder does not exist yet, so this start must create the whole folder
        // tree.
        QVERIFY(!QFileInfo::exists(env_->documents));
        auto md = Demarre();
        QVERIFY(RaisonArret().isEmpty());
        QVERIFY(md->TablesOuvertes());
        // The empty entry checks the documents folder itself.
        for (const char* d : {"", "/BDD", "/BDD/BDAST13", "/BDD/BDGNS02", "/ImportGNS", "/Coordonnees", "/Heures", "/Lieux", "/Traduction"})
            QVERIFY2(QFileInfo(env_->documents + QString::fromLatin1(d)).isDir(), d);
        QCOMPARE(md->FichierBase(), env_->Base());
        QVERIFY(QFileInfo::exists(env_->Base()));
        // Creation writes the template to a .copie file first (see copieInterrompue). That file
        // must be gone once the database is in place.
        QVERIFY(!QFileInfo::exists(env_->Base() + QStringLiteral(".copie")));
        // The rows planted in the template were copied along with it, then removed when the tables
        // were opened.
        QCOMPARE(Compte(*md, QStringLiteral("TranRes")), 0);
        QCOMPARE(Compte(*md, QStringLiteral("RevoDef")), 0);
        QCOMPARE(Compte(*md, QStringLiteral("Etre")), 0);
        // A first start stores a default for each exchange folder setting. Two point at the
        // documents folder and the others at the subfolders just created.
        const TFmReg r;
        QCOMPARE(r.LireChaine("", reg::ImpExpAst, QString()), env_->documents);
        QCOMPARE(r.LireChaine("", reg::ImpExpTexte, QString()), env_->documents);
        QCOMPARE(r.LireChaine("", reg::ImpGNS, QString()), env_->documents + QStringLiteral("/ImportGNS"));
        QCOMPARE(r.LireChaine("", reg::ImpExpCoord, QString()), env_->documents + QStringLiteral("/Coordonnees"));
        QCOMPARE(r.LireChaine("", reg::ImpExpHeure, QString()), env_->documents + QStringLiteral("/Heures"));
        QCOMPARE(r.LireChaine("", reg::ImpExpLieux, QString()), env_->documents + QStringLiteral("/Lieux"));
        QCOMPARE(r.LireChaine("", reg::ImpTrad, QString()), env_->documents + QStringLiteral("/Traduction"));
        QVERIFY(env_->LitJournal().contains(QStringLiteral("[TMdAstro.TablesExistes] Création de la base Kelvarinth, copie du fichier: ")));
        // A normal first start shows the user nothing.
        QVERIFY(env_->messagerie.vus.isEmpty());
    }

    void valeursExistantesGardees()
    {
        const TFmReg r;
        // A value stored before start-up must survive, not be replaced by the default.
        r.EcrireChaine("", reg::ImpExpCoord, QStringLiteral("/ailleurs"));
        auto md = Demarre();
        QCOMPARE(r.LireChaine("", reg::ImpExpCoord, QString()), QStringLiteral("/ailleurs"));
        // Readers fall back to the user's documents folder; writers need a real folder.
        r.SupprimerValeur("", reg::ImpExpHeure);
        // With the value removed, reading gives QFileInfo(documents).absolutePath(), the folder
        // that contains the documents folder.
        QCOMPARE(md->LitDossierEchange(reg::ImpExpHeure), QFileInfo(env_->documents).absolutePath());
        // Writing a folder that does not exist returns false and stores nothing, as the next check
        // confirms.
        QVERIFY(!md->EcritDossierEchange(reg::ImpExpHeure, env_->dossier.filePath(QStringLiteral("absent"))));
        QVERIFY(!r.ValeurExiste("", reg::ImpExpHeure));
        // An existing folder is accepted and read back as written.
        QVERIFY(md->EcritDossierEchange(reg::ImpExpHeure, env_->programme));
        QCOMPARE(md->LitDossierEchange(reg::ImpExpHeure), env_->programme);
    }

    void baseExistanteJamaisEcrasee()
    {
        {
            // First session in its own scope, so the module is destroyed and lets go of the file
            // before the second start.
            auto md = Demarre();
            Etre e = PersonneSimple(*md, QStringLiteral("Gardé"));
            QVERIFY(md->AjouteEtre(e));
        }
        // A different template must not replace or complete the user's database.
        QFile::remove(env_->Modele());
        CreeBaseAstro(env_->Modele());
        // The new template holds a group. If start-up replaced or topped up the user's file, that
        // group would show in Groupe.
        ExecuteSur(env_->Modele(), {QStringLiteral("INSERT INTO Groupe (Libelle) VALUES ('Du modèle')")});
        auto md = Demarre();
        // One person and no group: the user's file was opened as it was.
        QCOMPARE(Compte(*md, QStringLiteral("Etre")), 1);
        QCOMPARE(Compte(*md, QStringLiteral("Groupe")), 0);
        QCOMPARE(md->LitEtre(1)->Nom, QStringLiteral("Gardé"));
    }

    void copieInterrompue()
    {
        // Make the template big enough for several blocks.
        ExecuteSur(env_->Modele(), {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                                   "INSERT INTO L_Elem (NUM, TEXT) SELECT i, hex(randomblob(100)) FROM n")});
        {
            auto md = Module();
            int blocs = 0;
            // Throws on the second call that reports partial progress (0 < fait < total). Calls at
            // the very start or the very end are not counted.
            md->DefinitProgressionCopie([&blocs](const QString&, qint64 fait, qint64 total) {
                if (fait > 0 && fait < total && ++blocs == 2)
                    throw std::runtime_error("copie interrompue");
            });
            // The callback's exception comes out of MdAstroCreate as ErreurBase, with the creation
            // reason set.
            QVERIFY_THROWS_EXCEPTION(ErreurBase, md->MdAstroCreate());
            QCOMPARE(RaisonArret(), QString::fromUtf8(RaisonCreationBase));
            QVERIFY(!md->TablesOuvertes());
        }
        // After the interruption, neither the database nor its temporary copy is left behind.
        QVERIFY(!QFileInfo::exists(env_->Base()));
        QVERIFY(!QFileInfo::exists(env_->Base() + QStringLiteral(".copie")));
        QVERIFY(env_->messagerie.Contient(TypeMessage::Erreur, QStringLiteral("[TMdAstro.TablesExistes] Erreur: copie interrompue")));
        // A stale temporary file from a killed copy is not taken for a database.
        QFile vieux(env_->Base() + QStringLiteral(".copie"));
        QVERIFY(vieux.open(QIODevice::WriteOnly));
        // The file starts like an SQLite file but holds nothing else.
        vieux.write("SQLite format 3");
        vieux.close();
        // Cleared by hand, because init() does not run between the two halves of this test.
        RaisonArret().clear();
        auto md = Demarre();
        QVERIFY(RaisonArret().isEmpty());
        // All 3000 template rows are present, so the stale .copie file was not used as the
        // database.
        QCOMPARE(Compte(*md, QStringLiteral("L_Elem")), 3000);
        QVERIFY(!QFileInfo::exists(env_->Base() + QStringLiteral(".copie")));
    }

    void echecsDemarrage_data()
    {
        // Each row gives a set-up case handled in echecsDemarrage, the reason RaisonArret() must
        // hold, and a substring of the expected text. For the two version cases that text is the
        // exception's; otherwise it is a message in messagerie.
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("raison");
        QTest::addColumn<QString>("message");
        // Only part of the version message is matched. echecsDemarrage also checks its first line
        // and one of its numbered steps.
        QTest::addRow("version 12") << "v12" << RaisonVersion
                                    << "Version de base de données attendue: \t13\nVersion de votre base de données: \t12\n\n1- Fermez Kelvarinth.";
        // With no Version row, the version found prints as empty.
        QTest::addRow("version absente") << "sansversion" << RaisonVersion << "Version de votre base de données: \t\n\n";
        QTest::addRow("fichier étranger") << "texte" << RaisonOuvertureBase << "[TMdAstro.OuvreDatabase] (DbAstro) Impossible la base de données. ";
        // A corrupt file and a non-database file fail at the same step and share one message.
        QTest::addRow("base endommagée") << "endommagee" << RaisonOuvertureBase << "[TMdAstro.OuvreDatabase] (DbAstro) Impossible la base de données. ";
        QTest::addRow("base SQLite d'un autre programme") << "autre" << RaisonTablesInexistantes << "[TMdAstro.OuvreTables] Tables inexistantes!\n";
        QTest::addRow("colonne manquante") << "colonne" << RaisonTablesInexistantes << "Les champs de la table Lieu ne sont pas ceux attendus.";
        QTest::addRow("table de recherche absente") << "tranres" << RaisonVidageTables << "[TMdAstro.OuvreTables] Erreur lors du vidage des tables de transits!\n";
        QTest::addRow("tables de traduction absentes") << "traduction" << RaisonTraduction
                                                  << "[TMdAstro.OuvreTables] Impossible d'ouvrir une ou plusieurs tables des textes traduits!\nErreur: ";
        QTest::addRow("dossier racine") << "racine" << RaisonRepertoireIncorrect << "[TMdAstro.RepertoireExiste] Erreur: Le dossier \"/\" de la base de données est incorrect!";
        // "C:\" is three characters long and must be refused just like the root folder.
        QTest::addRow("dossier de trois caractères") << "court" << RaisonRepertoireIncorrect << "de la base de données est incorrect!";
        QTest::addRow("dossier introuvable") << "introuvable" << RaisonRepertoireIntrouvable << "de la base de données est introuvable!\nVeuillez désinstaller et installer à nouveau Kelvarinth.";
        // An empty folder with no template to copy: creation fails with the creation reason.
        QTest::addRow("dossier vide sans modèle") << "vide" << RaisonCreationBase << "[TMdAstro.TablesExistes] Erreur: ";
        // A folder that cannot be written is said so, not taken for a missing installation.
        QTest::addRow("dossier sous un fichier") << "sousfichier" << RaisonRepertoireNonInscriptible
                                                << "de la base de données ne peut pas être écrit: « ";
        QTest::addRow("dossier en lecture seule")
            << "lectureseule" << RaisonRepertoireNonInscriptible
            << "n'accepte pas l'écriture.\nDonnez à votre compte le droit d'écrire";
        QTest::addRow("base en lecture seule") << "baselectureseule" << RaisonRepertoireNonInscriptible
                                              << "ne peut pas être modifiée: le fichier « ";
    }
    void echecsDemarrage()
    {
        QFETCH(QString, cas);
        QFETCH(QString, raison);
        QFETCH(QString, message);
        // The default database path, used by the cases that plant a file there. The cases that set
        // PathBasePerso point the module somewhere else.
        const QString base = env_->Base();
        // Created for every case, so the cases that copy or write a file there have a folder to
        // put it in.
        QDir().mkpath(env_->DossierBase());
        const TFmReg r;
        if (cas == QStringLiteral("v12")) {
            QFile::copy(env_->Modele(), base);
            // One below the version this build expects, so the version check refuses it.
            ExecuteSur(base, {QStringLiteral("UPDATE Version SET Version = 12")});
        } else if (cas == QStringLiteral("sansversion")) {
            QFile::copy(env_->Modele(), base);
            ExecuteSur(base, {QStringLiteral("DELETE FROM Version")});
        } else if (cas == QStringLiteral("texte")) {
            QFile f(base);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 37 bytes of UTF-8 repeated 200 times make 7400 bytes of text, nothing like an SQLite
            // file.
            f.write(QByteArray("Ceci n'est pas une base de données.\n").repeated(200));
        } else if (cas == QStringLiteral("endommagee")) {
            QFile::copy(env_->Modele(), base);
            QFile f(base);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const QByteArray contenu = f.readAll();
            // Keep the header, scribble over the pages of the tables.
            QVERIFY(f.seek(4096));
            f.write(QByteArray(int(contenu.size()) - 8192, '\x5a'));
        } else if (cas == QStringLiteral("autre")) {
            // ExecuteSur creates the file: a working SQLite database with none of the expected
            // tables.
            ExecuteSur(base, {QStringLiteral("CREATE TABLE Clients (id INTEGER PRIMARY KEY, nom TEXT)")});
        } else if (cas == QStringLiteral("colonne")) {
            QFile::copy(env_->Modele(), base);
            // Lieu loses one column, so its field list no longer matches what the module expects.
            ExecuteSur(base, {QStringLiteral("ALTER TABLE Lieu DROP COLUMN PasExport")});
        } else if (cas == QStringLiteral("tranres")) {
            QFile::copy(env_->Modele(), base);
            // Drops a work table that opening empties, so start-up fails at that emptying step.
            ExecuteSur(base, {QStringLiteral("DROP TABLE TranRes")});
        } else if (cas == QStringLiteral("traduction")) {
            QFile::copy(env_->Modele(), base);
            ExecuteSur(base, {QStringLiteral("DROP TABLE L_Trad")});
        } else if (cas == QStringLiteral("racine")) {
            r.EcrireChaine("", reg::PathBasePerso, QStringLiteral("/"));
        } else if (cas == QStringLiteral("court")) {
            r.EcrireChaine("", reg::PathBasePerso, QStringLiteral("C:\\"));
        } else if (cas == QStringLiteral("introuvable")) {
            r.EcrireChaine("", reg::PathBasePerso, env_->dossier.filePath(QStringLiteral("nulle/part")));
        } else if (cas == QStringLiteral("sousfichier")) {
            const QString bloc = env_->dossier.filePath(QStringLiteral("bloc"));
            QFile f(bloc);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            // A path below a regular file can never be created. It must be reported as not
            // writable, not as a missing installation.
            r.EcrireChaine("", reg::PathBasePerso, bloc + QStringLiteral("/BDAST13"));
        } else if (cas == QStringLiteral("lectureseule") || cas == QStringLiteral("baselectureseule")) {
            // The super-user ignores permission bits, so these cases could not fail as intended.
            if (::geteuid() == 0)
                QSKIP("file permissions do not bind the super-user");
            const QString dossier = env_->dossier.filePath(QStringLiteral("protege"));
            QDir().mkpath(dossier);
            if (cas == QStringLiteral("baselectureseule")) {
                const QString fichier = dossier + QStringLiteral("/") + QString::fromLatin1(NomFichierBase);
                QVERIFY(QFile::copy(env_->Modele(), fichier));
                // Read-only file inside a writable folder.
                QVERIFY(QFile::setPermissions(fichier, QFileDevice::ReadOwner));
            } else {
                // The folder can be read and entered but not written.
                QVERIFY(QFile::setPermissions(dossier, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            }
            r.EcrireChaine("", reg::PathBasePerso, dossier);
        } else if (cas == QStringLiteral("vide")) {
            const QString vide = env_->dossier.filePath(QStringLiteral("vide"));
            QDir().mkpath(vide);
            r.EcrireChaine("", reg::PathBasePerso, vide);
            // Without a template there is nothing to copy into the empty folder.
            QFile::remove(env_->Modele());
        }
        auto md = Module();
        // Records whether start-up threw, so a start-up that returns normally fails the check
        // below.
        bool leve = false;
        try {
            md->MdAstroCreate();
        } catch (const ErreurBase& e) {
            leve = true;
            if (cas == QStringLiteral("v12") || cas == QStringLiteral("sansversion")) {
                QVERIFY2(e.texte().contains(message), qPrintable(e.texte()));
                QVERIFY(e.texte().startsWith(QStringLiteral("La version de la base de données est incompatible avec la version actuelle !")));
                QVERIFY(e.texte().contains(QStringLiteral("\n8- Importez vos données à l'aide d'Kelvarinth")));
            }
        }
        QVERIFY(leve);
        QCOMPARE(RaisonArret(), raison);
        // After any failure the module has no open tables and its connection is closed.
        QVERIFY(!md->TablesOuvertes());
        QVERIFY(!md->Base().isOpen());
        // Version refusals are written to the log only. The other failures must appear in
        // messagerie, and on a mismatch the last message seen is printed.
        if (cas == QStringLiteral("v12") || cas == QStringLiteral("sansversion")) {
            // Logged; the start-up code shows the box.
            QVERIFY(env_->LitJournal().contains(QStringLiteral("[TMdAstro.OuvreTables] Erreur:  La version de la base de données est incompatible")));
        } else {
            QVERIFY2(env_->messagerie.Contient(TypeMessage::Erreur, message), qPrintable(env_->messagerie.vus.isEmpty() ? QString() : env_->messagerie.vus.last().texte));
        }
        // An unwritable folder must not be reported as missing, and the user must not be told to
        // reinstall.
        if (raison == QLatin1String(RaisonRepertoireNonInscriptible)) {
            QVERIFY(!env_->messagerie.Contient(TypeMessage::Erreur, QStringLiteral("installer à nouveau")));
            QVERIFY(!env_->messagerie.Contient(TypeMessage::Erreur, QStringLiteral("introuvable")));
        }
        // Nothing was put in place of the user's file.
        if (cas == QStringLiteral("texte")) {
            // The foreign file must be byte-for-byte unchanged.
            QFile f(base);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("Ceci n'est pas une base de données.\n").repeated(200));
        }
    }

    void contraintes_data()
    {
        // Each row inserts a record with a fixed key into the table behind the cursor, so a second
        // run repeats that key.
        QTest::addColumn<int>("curseur");
        QTest::addColumn<QString>("sql");
        QTest::addRow("TbEtre") << int(Curseur::TbEtre)
                                << "INSERT INTO Etre (IdEtre, NatLatitude, NatLongitude, RevLatitude, RevLongitude) VALUES (7, '1', '1', '1', '1')";
        QTest::addRow("TbGroupe") << int(Curseur::TbGroupe) << "INSERT INTO Groupe (Libelle) VALUES ('Amis')";
        QTest::addRow("TbLieu") << int(Curseur::TbLieu)
                                << "INSERT INTO Lieu (Nom, Latitude, Longitude, LatNord, LongEst) VALUES ('PARIS', '4852', '00220', 1, 1)";
        QTest::addRow("TbZoneEte2") << int(Curseur::TbZoneEte2)
                                    << "INSERT INTO ZoneEte VALUES ('FR', '1950-04-02T01:00:00.000', '1950-10-01T00:00:00.000', -1.0, NULL)";
        QTest::addRow("Traduction") << int(Curseur::Traduction) << "INSERT INTO L_Trad (ELEM, LANG, TRADUC) VALUES (1, 'ENG', 'Name')";
    }
    void contraintes()
    {
        QFETCH(int, curseur);
        QFETCH(QString, sql);
        const Curseur c = Curseur(curseur);
        auto md = Demarre();
        // The write is wrapped in a lambda so that Poste runs it and sorts out any failure itself.
        auto ecriture = [&] {
            QSqlQuery q(md->Base());
            Prepare(q, sql);
            Execute(q);
        };
        // The first post succeeds and shows nothing.
        QVERIFY(md->Poste(c, ecriture));
        QVERIFY(env_->messagerie.vus.isEmpty());
        // The duplicate: the table's warning, the post abandoned, nothing raised.
        QVERIFY(!md->Poste(c, ecriture));
        QCOMPARE(env_->messagerie.vus.size(), 1);
        QCOMPARE(env_->messagerie.vus.first().type, TypeMessage::Avertissement);
        // The warning text is exactly what MessageCleDupliquee gives for this cursor.
        QCOMPARE(env_->messagerie.vus.first().texte, MessageCleDupliquee(c));
        // Messages off (bulk imports): the error reaches the caller for counting.
        md->DesactiveMessages();
        try {
            md->Poste(c, ecriture);
            QFAIL("no error raised");
        } catch (const ErreurBase& e) {
            QCOMPARE(e.nature(), NatureErreurBase::ViolationCle);
        }
        // Still one message: nothing was shown while messages were off.
        QCOMPARE(env_->messagerie.vus.size(), 1);
        md->ActiveMessages();
        // Other errors are raised whatever the switch says.
        QVERIFY_THROWS_EXCEPTION(ErreurBase, md->Poste(c, [&] {
            QSqlQuery q(md->Base());
            // This insert is refused by a rule other than key uniqueness, so it is raised even
            // with messages back on.
            Prepare(q, QStringLiteral("INSERT INTO Zone (IdZone, Correction) VALUES ('TROP', 1.0)"));
            Execute(q);
        }));
    }

    void messagesDuModule()
    {
        auto md = Demarre();
        // IdGroupe 0 marks an unsaved group, and AjouteGroupe fills in the number.
        Groupe g{0, QStringLiteral("Amis")};
        QVERIFY(md->AjouteGroupe(g));
        QVERIFY(g.IdGroupe > 0);
        // Trailing spaces do not make a new label: this one counts as a duplicate of "Amis".
        Groupe bis{0, QStringLiteral("Amis   ")};
        QVERIFY(!md->AjouteGroupe(bis));
        QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, QStringLiteral("Cette classification est déjà présente dans le fichier!")));

        Lieu l = md->NouveauLieu();
        // New places default to north latitude and east longitude.
        QVERIFY(l.LatNord && l.LongEst);
        l.Nom = QStringLiteral("Saint-Étienne");
        l.Latitude = QStringLiteral("4526");
        l.Longitude = QStringLiteral("00423");
        QVERIFY(md->AjouteLieu(l));
        // The name is stored in upper case and written back into the struct, so the lower-case
        // copy below collides with it.
        QCOMPARE(l.Nom, QStringLiteral("SAINT-ÉTIENNE"));
        Lieu l2 = l;
        l2.Nom = QStringLiteral("saint-étienne");
        QVERIFY(!md->AjouteLieu(l2));
        QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, QStringLiteral("Ce lieu est déjà présent dans le fichier!")));

        // The same period is posted twice, and only the second post is refused.
        PeriodeZone p{QStringLiteral("FR"), DateHeure(QDate(1950, 4, 2), QTime(1, 0)), DateHeure(QDate(1950, 10, 1), QTime(0, 0)), -1.0, {}};
        QVERIFY(md->AjoutePeriodeZone(p));
        QVERIFY(!md->AjoutePeriodeZone(p));
        QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, QStringLiteral("Cette période horaire est déjà présente dans le fichier!")));
    }

    void classificationUtilisee()
    {
        auto md = Demarre();
        Groupe g{0, QStringLiteral("Famille")};
        QVERIFY(md->AjouteGroupe(g));
        Etre e = PersonneSimple(*md, QStringLiteral("Durand"));
        e.IdGroupe = g.IdGroupe;
        QVERIFY(md->AjouteEtre(e));
        // A person still uses the group, so deletion is refused with a warning and the group
        // stays, as the next checks confirm.
        QVERIFY(!md->SupprimeGroupe(g.IdGroupe));
        QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement,
                                 QStringLiteral("Cette classification ne peut pas être supprimée tant qu'elle est utilisée par au moins une coordonnée de naissance.\n\n")));
        QCOMPARE(Compte(*md, QStringLiteral("Groupe")), 1);
        QCOMPARE(md->LitEtre(e.IdEtre)->NomGroupe, QStringLiteral("Famille"));
        // With messages off, the same refusal reaches the caller as a CleEtrangere error.
        md->DesactiveMessages();
        try {
            md->SupprimeGroupe(g.IdGroupe);
            QFAIL("no error raised");
        } catch (const ErreurBase& err) {
            QCOMPARE(err.nature(), NatureErreurBase::CleEtrangere);
        }
        md->ActiveMessages();
        // Clearing the person's group frees the classification, after which deletion succeeds.
        e.IdGroupe.reset();
        QVERIFY(md->ModifieEtre(e));
        QVERIFY(md->SupprimeGroupe(g.IdGroupe));
        QCOMPARE(Compte(*md, QStringLiteral("Groupe")), 0);
    }

    void incClePrimaire()
    {
        auto md = Demarre();
        qint32 cle = -1;
        // The number comes back through `cle`. An empty Etre table gives 1.
        QVERIFY(md->IncClePrimaire(QStringLiteral("Etre"), cle));
        QCOMPARE(cle, 1);
        Etre a = PersonneSimple(*md, QStringLiteral("Premier"));
        QVERIFY(md->AjouteEtre(a));
        QCOMPARE(a.IdEtre, 1);
        // Inserted behind the module's back at 57. The next person then gets 58, which follows the
        // highest key in the table.
        ExecuteSur(env_->Base(), {QStringLiteral("INSERT INTO Etre (IdEtre, NatLatitude, NatLongitude, RevLatitude, RevLongitude) VALUES (57, '1', '1', '1', '1')")});
        Etre b = PersonneSimple(*md, QStringLiteral("Suivant"));
        QVERIFY(md->AjouteEtre(b));
        QCOMPARE(b.IdEtre, 58);
        QVERIFY(md->IncClePrimaire(QStringLiteral("L_Elem"), cle));
        QCOMPARE(cle, 1);
        // An unknown table returns false.
        QVERIFY(!md->IncClePrimaire(QStringLiteral("Inconnue"), cle));

        // No number left: the user is told and keeps the record.
        ExecuteSur(env_->Base(), {QStringLiteral("INSERT INTO Etre (IdEtre, NatLatitude, NatLongitude, RevLatitude, RevLongitude) VALUES (2147483647, '1', '1', '1', '1')")});
        Etre c = PersonneSimple(*md, QStringLiteral("Refusé"));
        c.Commentaire = QStringLiteral("saisie en cours");
        QVERIFY(!md->AjouteEtre(c));
        // The refused record keeps IdEtre 0 and its entered fields, so nothing the user typed is
        // lost.
        QCOMPARE(c.IdEtre, 0);
        QCOMPARE(c.Nom, QStringLiteral("Refusé"));
        QCOMPARE(c.Commentaire, QStringLiteral("saisie en cours"));
        QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, QStringLiteral("Impossible d'attribuer un numéro")));
        QVERIFY(env_->LitJournal().contains(QStringLiteral("[TMdAstro.IncClePrimaire]")));
        // Four rows: 1, 57, 58 and 2147483647. The refused person was not written.
        QCOMPARE(Compte(*md, QStringLiteral("Etre")), 4);
        // The failed insert leaves no transaction open.
        QVERIFY(!md->TransactionEnCours());
    }

    void transactionExterne()
    {
        auto md = Demarre();
        {
            // An outer Transaction. The inserts inside it join it instead of committing on their
            // own.
            TMdAstro::Transaction t(*md);
            for (int i = 0; i < 3; ++i) {
                Etre e = PersonneSimple(*md, QStringLiteral("Lot %1").arg(i));
                QVERIFY(md->AjouteEtre(e));
                // Numbers 1, 2 and 3 are handed out even though nothing is committed yet.
                QCOMPARE(e.IdEtre, i + 1);
            }
            QVERIFY(md->TransactionEnCours());
            // Not validated: everything goes.
        }
        // Leaving the scope without Valide() rolls all three back.
        QCOMPARE(Compte(*md, QStringLiteral("Etre")), 0);
        {
            TMdAstro::Transaction t(*md);
            Etre e = PersonneSimple(*md, QStringLiteral("Gardé"));
            QVERIFY(md->AjouteEtre(e));
            // Valide() commits, so the person survives the end of the scope.
            t.Valide();
        }
        QCOMPARE(Compte(*md, QStringLiteral("Etre")), 1);
    }

    void defautsEtDates()
    {
        // NouvelEtre takes the default country code from this setting.
        TFmReg().EcrireChaine("", reg::PaysCodeDefaut, QStringLiteral("F"));
        auto md = Demarre();
        Etre e = md->NouvelEtre();
        QCOMPARE(e.NatPaysCode, QStringLiteral("F"));
        QCOMPARE(e.RevPaysCode, QStringLiteral("F"));
        QVERIFY(e.NatLatNord && e.NatLongEst && e.RevLatNord && e.RevLongEst);
        QCOMPARE(e.Sexe, QStringLiteral("X"));
        QVERIFY(!e.TpsLegal.isValid() && !e.TpsUniversel.isValid() && e.Nom.isEmpty() && !e.IdGroupe);

        e = PersonneSimple(*md, QStringLiteral("Ancien"));
        // One minute before the lower limit. AjouteEtre throws rather than returning false.
        e.TpsUniversel = DateHeure(QDate(1599, 12, 31), QTime(23, 59));
        try {
            md->AjouteEtre(e);
            QFAIL("date accepted");
        } catch (const ErreurBase& err) {
            // The limit is printed with the dd/MM/yyyy and HH:mm:ss formats set in init().
            QCOMPARE(err.texte(), QStringLiteral("Attention, la date doit être supérieure au 01/01/1600 00:00:00"));
        }
        QCOMPARE(Compte(*md, QStringLiteral("Etre")), 0);
        // Exactly at the limit is accepted, and AjouteEtre fills in the struct's Julian day.
        e.TpsUniversel = DateMini();
        e.TpsLegal = DateHeure(QDate(1899, 12, 30), QTime(0, 0));
        QVERIFY(md->AjouteEtre(e));
        QCOMPARE(*e.JourJulien, JourJulienMini);
        const Etre lu = *md->LitEtre(e.IdEtre);
        QCOMPARE(lu.TpsUniversel, DateMini());
        QCOMPARE(lu.TpsLegal, DateHeure(QDate(1899, 12, 30), QTime(0, 0)));
        QCOMPARE(*lu.JourJulien, JourJulienMini);
        QCOMPARE(lu.Sexe, QStringLiteral("X"));
        // The Julian day follows the universal time on every post.
        Etre m = lu;
        m.TpsUniversel = DateHeure(QDate(2000, 1, 1), QTime(12, 0));
        QVERIFY(md->ModifieEtre(m));
        // 2000-01-01 12:00 universal time is Julian day 2451545.0.
        QCOMPARE(*md->LitEtre(e.IdEtre)->JourJulien, 2451545.0);
        m.TpsLegal = DateHeure(QDate(1500, 1, 1), QTime(0, 0));
        // A legal time before the limit makes the update throw. The stored record keeps its
        // previous legal time.
        QVERIFY_THROWS_EXCEPTION(ErreurBase, md->ModifieEtre(m));
        QCOMPARE(md->LitEtre(e.IdEtre)->TpsLegal, DateHeure(QDate(1899, 12, 30), QTime(0, 0)));
    }

    void quatreChiffresAuDemarrage()
    {
        // A two-digit year format set before start-up, which start-up widens to four digits.
        DefinitFormats(QStringLiteral("yy-MM-dd"), QStringLiteral("HH:mm:ss"));
        auto md = Demarre();
        QCOMPARE(FormatDateCourte(), QStringLiteral("yyyy-MM-dd"));
    }

    void evenements()
    {
        auto md = Demarre();
        Etre e = PersonneSimple(*md, QStringLiteral("Vie"));
        QVERIFY(md->AjouteEtre(e));
        // Entered events are dated in universal time (local time here is 9 h ahead).
        const Evenement ev = md->NouvelEvenement(e.IdEtre);
        const QDateTime tu = QDateTime::currentDateTimeUtc();
        const QDateTime champsTu = DateHeure(tu.date(), tu.time());
        // Within two minutes of UTC now, yet more than an hour away from Tokyo local time.
        QVERIFY(qAbs(ev.Date.secsTo(champsTu)) < 120);
        const QDateTime local = QDateTime::currentDateTime();
        QVERIFY(qAbs(ev.Date.secsTo(DateHeure(local.date(), local.time()))) > 3600);
        const QDateTime theme = DateHeure(QDate(2001, 9, 11), QTime(12, 46));
        // A date passed in is kept as given.
        QCOMPARE(md->NouvelEvenement(e.IdEtre, theme).Date, theme);

        // Nothing is copied at start.
        QVERIFY(!md->EvenementCopie());
        Evenement a{e.IdEtre, theme, QStringLiteral("Déménagement")};
        md->AjouteEvenement(a);
        md->CopierEvenement(a);
        QVERIFY(md->EvenementCopie());
        Etre f = PersonneSimple(*md, QStringLiteral("Autre"));
        QVERIFY(md->AjouteEtre(f));
        // Pastes the copied event onto the other person. The check below reads it back from
        // EtreVie.
        md->CollerEvenement(f.IdEtre);
        QSqlQuery q(md->Base());
        QVERIFY(q.prepare(QStringLiteral("SELECT Date, Evenement FROM EtreVie WHERE IdEtre = ?")));
        q.addBindValue(f.IdEtre);
        QVERIFY(q.exec() && q.next());
        // LitHorodatage turns the stored text back into the same date-time.
        QCOMPARE(LitHorodatage(q.value(0)), theme);
        QCOMPARE(q.value(1).toString(), QStringLiteral("Déménagement"));
        // A person's events go with it.
        md->SupprimeEtre(e.IdEtre);
        // Only the pasted copy under the other person is left.
        QCOMPARE(Compte(*md, QStringLiteral("EtreVie")), 1);
    }

    void tablesDeTravailVideesALaFermeture()
    {
        {
            auto md = Demarre();
            QSqlQuery q(md->Base());
            QVERIFY(q.exec(QStringLiteral("INSERT INTO TranRes (IdTheme, IdLigne, Transit) VALUES (1, 1, 'SOLEIL')")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO RevoRes (IdTheme, Age) VALUES (1, 3)")));
            // Closing the module empties the work tables.
            md->MdAstroDestroy();
            QVERIFY(!md->TablesOuvertes());
        }
        // Read through a separate connection once the module is gone, so this is what was written
        // to the file.
        QCOMPARE(ValeurSur(env_->Base(), QStringLiteral("SELECT count(*) FROM TranRes")).toInt(), 0);
        QCOMPARE(ValeurSur(env_->Base(), QStringLiteral("SELECT count(*) FROM RevoRes")).toInt(), 0);
        QVERIFY(env_->messagerie.vus.isEmpty());
    }

    void miseAJourDuSchema()
    {
        QDir().mkpath(env_->DossierBase());
        // 32 characters. Only the first 30, which fit the old limit, are inserted.
        const QString ville30 = QStringLiteral("SAINT-REMY-EN-BOUZEMONT-SAINT-GE");
        // Group 3 is created and then deleted, so a new group numbered 4 shows that the numbering
        // state survived the upgrade.
        CreeBaseAncienne(env_->Base(),
                         {QStringLiteral("INSERT INTO Groupe (Libelle) VALUES ('Amis'), ('Famille'), ('Travail')"),
                          QStringLiteral("DELETE FROM Groupe WHERE Libelle = 'Travail'"),
                          QStringLiteral("INSERT INTO Zone (IdZone, Correction) VALUES ('FR', -1.0)"),
                          QStringLiteral("INSERT INTO Pays (IdPays, Nom, IdZone) VALUES ('F', 'France', 'FR')"),
                          QStringLiteral("INSERT INTO Lieu (Nom, Latitude, Longitude, LatNord, LongEst, IdPays) "
                                         "VALUES ('PARIS', '4852', '00220', 1, 1, 'F')"),
                          QStringLiteral("INSERT INTO Etre (IdEtre, Nom, NatVille, NatPaysCode, NatLatitude, NatLongitude, "
                                         "RevLatitude, RevLongitude, IdGroupe) "
                                         "VALUES (57, 'Durand', '%1', 'F', '4852', '00220', '4852', '00220', 2)").arg(ville30.left(30)),
                          QStringLiteral("INSERT INTO EtreVie (IdEtre, Date, Evenement) VALUES (57, '1970-01-01T00:00:00.000', 'Mariage')")});
        // The old file has no revision number.
        QCOMPARE(ValeurSur(env_->Base(), QStringLiteral("PRAGMA user_version")).toInt(), 0);

        {
            auto md = Demarre();
            QVERIFY(RaisonArret().isEmpty());
            QCOMPARE(RevisionBase(md->Base()), RevisionSchema);
            // Every table, index and trigger now as a new database has it.
            const QString neuve = env_->dossier.filePath(QStringLiteral("neuve.db"));
            CreeBaseAstro(neuve);
            QHash<QString, QString> attendues;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("neuve"));
                db.setDatabaseName(neuve);
                QVERIFY(db.open());
                attendues = Definitions(db);
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("neuve"));
            // Every object's definition must equal the fresh database's, apart from quoting of
            // table names.
            QCOMPARE(Definitions(md->Base()), attendues);

            // The records are all there, links and numbering included.
            QCOMPARE(Compte(*md, QStringLiteral("Lieu")), 1);
            QCOMPARE(Compte(*md, QStringLiteral("EtreVie")), 1);
            const std::optional<Etre> e = md->LitEtre(57);
            QVERIFY(e);
            QCOMPARE(e->NatVille, ville30.left(30));
            QCOMPARE(e->NomGroupe, QStringLiteral("Famille"));
            Groupe g{0, QStringLiteral("Voisins")};
            QVERIFY(md->AjouteGroupe(g));
            QCOMPARE(g.IdGroupe, 4);
            // The widened field takes a whole place name.
            Etre e2 = *e;
            e2.NatVille = QStringLiteral("SAINT-REMY-EN-BOUZEMONT-SAINT-GENEST-ET-I");
            // 41 characters, one more than the new limit. The 40-character chop below must be
            // accepted.
            QCOMPARE(e2.NatVille.size(), 41);
            e2.NatVille.chop(1);
            QVERIFY(md->ModifieEtre(e2));
            QCOMPARE(md->LitEtre(57)->NatVille.size(), 40);
            // The events still follow their person.
            md->SupprimeEtre(57);
            QCOMPARE(Compte(*md, QStringLiteral("EtreVie")), 0);
        }
        // A copy of the file as it was, written whole beside it.
        const QStringList copies = Sauvegardes(env_->DossierBase());
        // Exactly one backup was made, before any change.
        QCOMPARE(copies.size(), 1);
        const QString copie = env_->DossierBase() + QLatin1Char('/') + copies.first();
        // The backup is the file as it was: no revision, the old index and the one person.
        QCOMPARE(ValeurSur(copie, QStringLiteral("PRAGMA user_version")).toInt(), 0);
        QCOMPARE(ValeurSur(copie, QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = 'IdPays'")).toString(),
                 QStringLiteral("CREATE INDEX IdPays ON Lieu (IdPays)"));
        QCOMPARE(ValeurSur(copie, QStringLiteral("SELECT count(*) FROM Etre")).toInt(), 1);
        // No temporary file is left in the folder.
        QVERIFY(QDir(env_->DossierBase()).entryList({QStringLiteral("*.copie")}, QDir::Files).isEmpty());
        const QString journal = env_->LitJournal();
        QVERIFY2(journal.contains(QStringLiteral("[TMdAstro.MetAJourSchema] Mise à jour de la base de données")), qPrintable(journal));
        QVERIFY(journal.contains(QStringLiteral("(révision 0 vers %1)").arg(RevisionSchema)));
        // Each step of the upgrade is written to the log.
        for (const char* ligne : {"index IdPays supprimé", "index IdPays créé", "index EtrePrenom créé", "index EtreNom créé",
                                  "table Etre refaite (1 enregistrements)", "déclencheur PaysUtiliseSuppression créé",
                                  "déclencheur FuseauUtiliseCle créé"})
            QVERIFY2(journal.contains(QStringLiteral("[TMdAstro.MetAJourSchema] ") + QString::fromUtf8(ligne)), ligne);
        QVERIFY(env_->messagerie.vus.isEmpty());

        // Up to date: the next start neither copies nor changes anything.
        Demarre();
        QCOMPARE(Sauvegardes(env_->DossierBase()).size(), 1);
    }

    void miseAJourImpossible()
    {
        // A person whose classification is gone: the links are checked at the end of the
        // upgrade, which then leaves the file as it was.
        QDir().mkpath(env_->DossierBase());
        // Foreign keys are off on that connection only, so a person can point at group 9, which
        // does not exist.
        CreeBaseAncienne(env_->Base(),
                         {QStringLiteral("PRAGMA foreign_keys = OFF"),
                          QStringLiteral("INSERT INTO Etre (IdEtre, NatLatitude, NatLongitude, RevLatitude, RevLongitude, IdGroupe) "
                                         "VALUES (1, '4852', '00220', '4852', '00220', 9)")});
        auto md = Module();
        QVERIFY_THROWS_EXCEPTION(ErreurBase, md->MdAstroCreate());
        QCOMPARE(RaisonArret(), QString::fromUtf8(RaisonMiseAJour));
        QVERIFY(!md->TablesOuvertes());
        // The file is left exactly as it was: no revision, the old index, no new index and its one
        // person.
        QCOMPARE(ValeurSur(env_->Base(), QStringLiteral("PRAGMA user_version")).toInt(), 0);
        QCOMPARE(ValeurSur(env_->Base(), QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = 'IdPays'")).toString(),
                 QStringLiteral("CREATE INDEX IdPays ON Lieu (IdPays)"));
        QCOMPARE(ValeurSur(env_->Base(), QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'EtrePrenom'")).toInt(), 0);
        QCOMPARE(ValeurSur(env_->Base(), QStringLiteral("SELECT count(*) FROM Etre")).toInt(), 1);
        QVERIFY(env_->LitJournal().contains(QStringLiteral("[TMdAstro.MetAJourSchema] Erreur: ")));
    }

    void baseDUnProgrammePlusRecent()
    {
        QDir().mkpath(env_->DossierBase());
        QFile::copy(env_->Modele(), env_->Base());
        // One revision beyond what this build knows.
        ExecuteSur(env_->Base(), {QStringLiteral("PRAGMA user_version = %1").arg(RevisionSchema + 1)});
        auto md = Module();
        try {
            md->MdAstroCreate();
            QFAIL("no error raised");
        } catch (const ErreurBase& e) {
            QVERIFY(e.texte().startsWith(QStringLiteral("La version de la base de données est incompatible avec la version actuelle !")));
            // Both versions print as 13.revision.
            QVERIFY2(e.texte().contains(QStringLiteral("attendue: \t13.%1\nVersion de votre base de données: \t13.%2\n")
                                            .arg(RevisionSchema).arg(RevisionSchema + 1)),
                     qPrintable(e.texte()));
        }
        QCOMPARE(RaisonArret(), QString::fromUtf8(RaisonVersion));
        // Refused before any change, so the revision is untouched and no backup is taken.
        QCOMPARE(ValeurSur(env_->Base(), QStringLiteral("PRAGMA user_version")).toInt(), RevisionSchema + 1);
        QVERIFY(Sauvegardes(env_->DossierBase()).isEmpty());
    }

    void reglesDUtilisation_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        // Rows with an empty message must be accepted. The others must be refused with a text
        // starting with it.
        const QString pays = QStringLiteral("Ce pays ne peut pas être supprimé, ni changer de clé pays-zone");
        const QString fuseau = QStringLiteral("Ce fuseau horaire ne peut pas être supprimé, ni changer de code");
        QTest::addRow("pays d'un lieu supprimé") << "DELETE FROM Pays WHERE IdPays = 'F'" << pays;
        QTest::addRow("pays d'un lieu changé de clé") << "UPDATE Pays SET IdPays = 'FR' WHERE IdPays = 'F'" << pays;
        QTest::addRow("pays d'un régime") << "DELETE FROM Pays WHERE IdPays = 'B'" << pays;
        QTest::addRow("pays de naissance") << "DELETE FROM Pays WHERE IdPays = 'I'" << pays;
        QTest::addRow("pays de résidence") << "UPDATE Pays SET IdPays = 'E' WHERE IdPays = 'D'" << pays;
        QTest::addRow("pays libre supprimé") << "DELETE FROM Pays WHERE IdPays = 'L'" << QString();
        QTest::addRow("pays renommé sans changer de clé") << "UPDATE Pays SET IdPays = 'F', Nom = 'République' WHERE IdPays = 'F'" << QString();
        QTest::addRow("fuseau d'une période") << "DELETE FROM Zone WHERE IdZone = 'Z1'" << fuseau;
        QTest::addRow("fuseau d'un pays changé de clé") << "UPDATE Zone SET IdZone = 'Z9' WHERE IdZone = 'Z2'" << fuseau;
        QTest::addRow("fuseau libre") << "DELETE FROM Zone WHERE IdZone = 'Z3'" << QString();
    }
    void reglesDUtilisation()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        auto md = Demarre();
        QSqlQuery q(md->Base());
        for (const char* s : {"INSERT INTO Zone (IdZone) VALUES ('Z1'), ('Z2'), ('Z3')",
                              "INSERT INTO ZoneEte (IdZoneEte, DateDebut, DateFin) VALUES ('Z1', '1950-01-01T00:00:00.000', '1950-06-01T00:00:00.000')",
                              "INSERT INTO Pays (IdPays, Nom, IdZone) VALUES ('F', 'France', 'Z2'), ('B', 'Belgique', NULL), "
                              "('I', 'Italie', NULL), ('D', 'Allemagne', NULL), ('L', 'Luxembourg', NULL)",
                              "INSERT INTO Lieu (Nom, Latitude, Longitude, LatNord, LongEst, IdPays) VALUES ('PARIS', '4852', '00220', 1, 1, 'F')",
                              "INSERT INTO PaysEte (IdPays, DateDebut, DateFin, Correctif) VALUES ('B', '1940-01-01T00:00:00.000', '1944-01-01T00:00:00.000', -2.0)",
                              "INSERT INTO Etre (IdEtre, NatPaysCode, RevPaysCode, NatLatitude, NatLongitude, RevLatitude, RevLongitude) "
                              "VALUES (1, 'I', 'D', '4852', '00220', '4852', '00220')"})
            QVERIFY2(q.exec(QString::fromUtf8(s)), qPrintable(q.lastError().text()));
        // Counts taken before, to prove that a refused statement changed nothing.
        const qint64 pays = Compte(*md, QStringLiteral("Pays")), zones = Compte(*md, QStringLiteral("Zone"));
        try {
            Prepare(q, sql);
            Execute(q);
            // Reaching this line when a message was expected means the statement went through.
            QVERIFY2(message.isEmpty(), "the store let it through");
        } catch (const ErreurBase& e) {
            QVERIFY2(!message.isEmpty(), qPrintable(e.texte()));
            QCOMPARE(e.nature(), NatureErreurBase::CleEtrangere);
            // MessageRegle turns the refusal into the user's rule text.
            QVERIFY2(MessageRegle(e).startsWith(message), qPrintable(MessageRegle(e)));
            QCOMPARE(Compte(*md, QStringLiteral("Pays")), pays);
            QCOMPARE(Compte(*md, QStringLiteral("Zone")), zones);
            // F and D are read through a separate connection and are both still there.
            QCOMPARE(ValeurSur(env_->Base(), QStringLiteral("SELECT count(*) FROM Pays WHERE IdPays IN ('F', 'D')")).toInt(), 2);
        }
        // Other refusals have no rule message.
        QVERIFY(MessageRegle(ErreurBase(NatureErreurBase::CleEtrangere, QStringLiteral("FOREIGN KEY constraint failed"), 787)).isEmpty());
    }
};

// Runs the suite under a console application, without a GUI.
QTEST_GUILESS_MAIN(TestMdAstro)
#include "mdastro_test.moc"
