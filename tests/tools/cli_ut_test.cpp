// kelvarinth-cli ut and pays over the generated template: JSON and text answers, files
// of births on standard input, refused requests, and which database is read.
#include "data/legaltime.h"
#include "data/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelvarinth;

namespace {

// The exit code and both output streams of one run. statut stays -1 when the program could not
// start, so any comparison with 0, 1 or 2 fails.
struct Sortie {
    int statut = -1;
    QByteArray out, err;
};

} // namespace

// Each slot runs the built command-line program as a child process. Through Base it reads the
// generated template; baseParDefaut and baseIllisible choose the database themselves.
class CliUtTest : public QObject {
    Q_OBJECT

    QTemporaryDir maison_;

    // Runs the program with a home of its own, so that it never sees the user's
    // settings or documents.
    Sortie Lance(const QStringList& args, const QByteArray& entree = {}, const QString& maison = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // An empty maison means the home shared by the whole test case. baseParDefaut passes its
        // own, so that earlier runs cannot leave a user database behind.
        const QString m = maison.isEmpty() ? maison_.path() : maison;
        env.insert(QStringLiteral("HOME"), m);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m + QStringLiteral("/data"));
        // HOME and the XDG folders point into the temporary home, and any documents folder set in
        // the environment is dropped. The program's default lookup therefore searches only under
        // <home>/Documents, which baseParDefaut relies on.
        env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KELVARINTH_CLI), args);
        // A program that cannot start gives the default Sortie, whose statut is -1.
        if (!p.waitForStarted())
            return {};
        p.write(entree);
        // Closing the input after writing lets a --batch run reach end of file and stop. Without
        // it the program would wait until the 60 s timeout.
        p.closeWriteChannel();
        // The timeout result is not checked. A run that hangs still returns whatever exit code and
        // output it had.
        p.waitForFinished(60000);
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }

    static QStringList Base(QStringList args)
    {
        // --base with the template path goes after the subcommand's own arguments.
        return args << QStringLiteral("--base") << QStringLiteral(KELVARINTH_MODELE);
    }

    static QJsonObject Objet(const QByteArray& ligne)
    {
        QJsonParseError e;
        const QJsonDocument d = QJsonDocument::fromJson(ligne, &e);
        // A parse error is only warned about, with the line printed. The caller then gets an empty
        // object, and its key comparisons fail.
        if (e.error != QJsonParseError::NoError)
            qWarning("JSON illisible : %s (%s)", ligne.constData(), qPrintable(e.errorString()));
        return d.object();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(maison_.isValid());
        QVERIFY(QFileInfo::exists(QStringLiteral(KELVARINTH_CLI)));
    }

    // Each row gives the expected outcome, the UT reading and the correction in hours, plus, for a
    // repeated or skipped hour, the candidates as "source ut". An empty ut means the ut and
    // correction fields must be null.
    void json_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("ut");
        QTest::addColumn<double>("correction");
        QTest::addColumn<QStringList>("candidats"); // "source ut"
        QTest::newRow("summer time") << QStringList{"--pays", "FRAN", "--legal", "1950-05-12T10:00"} << "ok"
                                     << "1950-05-12T09:00:00" << -1.0 << QStringList{};
        QTest::newRow("code in lower case, seconds")
            << QStringList{"--pays", "fran", "--legal", "2024-07-01T12:00:30"} << "ok" << "2024-07-01T10:00:30"
            << -2.0 << QStringList{};
        // Paris mean time is 561 s ahead of UT. Noon therefore becomes 11:50:39, with a correction
        // of -561/3600 h.
        QTest::newRow("Paris mean time to the second")
            << QStringList{"--pays", "FRAN", "--legal", "1900-06-01T12:00:00"} << "ok" << "1900-06-01T11:50:39"
            << -561.0 / 3600.0 << QStringList{};
        // The repeated 02:30 occurs at 00:30 UT under summer time (-2 h) and at 01:30 UT under
        // winter time (-1 h). For the skipped hour the expected order is 01:30, then 00:30.
        QTest::newRow("repeated autumn hour")
            << QStringList{"--pays", "FRAN", "--legal", "2024-10-27T02:30"} << "choisir" << "" << 0.0
            << QStringList{"fuseau 2024-10-27T00:30:00", "fuseau 2024-10-27T01:30:00"};
        QTest::newRow("skipped spring hour")
            << QStringList{"--pays", "FRAN", "--legal", "2024-03-31T02:30"} << "inexistante" << "" << 0.0
            << QStringList{"fuseau 2024-03-31T01:30:00", "fuseau 2024-03-31T00:30:00"};
        QTest::newRow("New York, -5 h")
            << QStringList{"--pays", "ETNE", "--legal", "1990-01-15T08:00"} << "ok" << "1990-01-15T13:00:00" << 5.0
            << QStringList{};
        QTest::newRow("Kolkata, +5:30")
            << QStringList{"--pays", "INDE", "--legal", "2000-01-01T12:00"} << "ok" << "2000-01-01T06:30:00" << -5.5
            << QStringList{};
        // 2E20 is read as 2 degrees 20 minutes east. At 4 min of time per degree that is 9 min 20
        // s, so noon is 11:50:40 UT and the correction is -560/3600 h.
        QTest::newRow("local mean time 2E20")
            << QStringList{"--pays", "FRAN", "--legal", "1880-01-01T12:00", "--lon", "2E20"} << "heure-locale"
            << "1880-01-01T11:50:40" << -560.0 / 3600.0 << QStringList{};
        // -74 is a decimal longitude west: 74/15 = 4.9333 h = 4 h 56 min. The legal time 00:30
        // therefore becomes 05:26 UT, and the correction is +74/15 h.
        QTest::newRow("local mean time, decimal west")
            << QStringList{"--pays", "ETNE", "--legal", "1850-01-01T00:30", "--lon", "-74"} << "heure-locale"
            << "1850-01-01T05:26:00" << 74.0 / 15.0 << QStringList{};
        QTest::newRow("local mean time without longitude")
            << QStringList{"--pays", "FRAN", "--legal", "1880-01-01T12:00"} << "heure-locale" << "" << 0.0
            << QStringList{};
        QTest::newRow("unknown country") << QStringList{"--pays", "ZZZZ", "--legal", "1950-01-01T00:00"}
                                         << "pays-inconnu" << "" << 0.0 << QStringList{};
    }

    void json()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, ut);
        QFETCH(double, correction);
        QFETCH(QStringList, candidats);
        const Sortie s = Lance(Base(QStringList{"ut"} << args << "--json"));
        QCOMPARE(s.statut, 0);
        QVERIFY2(s.err.isEmpty(), s.err.constData());
        // A single answer is a single line of JSON.
        QCOMPARE(s.out.count('\n'), 1);
        const QJsonObject o = Objet(s.out);
        // QJsonObject::keys() comes back sorted, so the expected list is alphabetical. A key that
        // is added or missing fails the test, and null ut and correction values still count as
        // keys.
        QCOMPARE(o.keys(), (QStringList{"candidats", "correction", "outcome", "ut"}));
        QTEST(o.value("outcome").toString(), "outcome");
        if (ut.isEmpty()) {
            QVERIFY(o.value("ut").isNull());
            QVERIFY(o.value("correction").isNull());
        } else {
            QCOMPARE(o.value("ut").toString(), ut);
            QVERIFY(std::fabs(o.value("correction").toDouble() - correction) < 1e-9);
        }
        QStringList vus;
        for (const QJsonValue& v : o.value("candidats").toArray()) {
            const QJsonObject c = v.toObject();
            QCOMPARE(c.keys(), (QStringList{"correction", "debut", "fin", "note", "source", "ut"}));
            QVERIFY(c.value("debut").isString() && c.value("fin").isString());
            // The reading and its correction agree.
            const Secondes u = *LitDateHeure(c.value("ut").toString().toStdString());
            QCOMPARE(u - SecondesDeCorrection(c.value("correction").toDouble()),
                     *LitDateHeure(args[args.indexOf("--legal") + 1].toStdString()));
            vus << c.value("source").toString() + " " + c.value("ut").toString();
        }
        QCOMPARE(vus, candidats);
    }

    void texte()
    {
        Sortie s = Lance(Base({"ut", "--pays", "FRAN", "--legal", "1950-05-12T10:00"}));
        QCOMPARE(s.statut, 0);
        QVERIFY(s.out.contains("Pays : France (FRAN)\n"));
        // A correction of -1 is printed as a sign and hh:mm: "- 01:00".
        QVERIFY(s.out.contains("Correction : - 01:00\n"));
        QVERIFY(s.out.contains("Temps universel : 1950-05-12T09:00:00\n"));

        s = Lance(Base({"ut", "--pays", "FRAN", "--legal", "2024-03-31T02:30"}));
        QCOMPARE(s.statut, 0);
        QVERIFY(s.out.contains(QStringLiteral("Cette heure légale n'a pas existé (changement d'heure)\n").toUtf8()));
        // The skipped hour prints one line for each of its two candidates.
        QCOMPARE(s.out.count("  fuseau : temps universel"), 2);

        s = Lance(Base({"ut", "--pays", "FRAN", "--legal", "1880-01-01T12:00", "--lon", "2E20"}));
        // For local mean time the text shows both the offset from UT and the correction, with
        // opposite signs: + 00:09:20 and - 00:09:20.
        QVERIFY(s.out.contains(QStringLiteral("Décalage / TU : + 00:09:20\n").toUtf8()));
        QVERIFY(s.out.contains("Correctif : - 00:09:20\n"));
    }

    // A file of births: one answer per line, in order, bad lines answered as errors.
    void lot()
    {
        // Seven lines: a valid one, a bad date, a country in lower case with a space instead of T
        // in the repeated US autumn hour, a CRLF line with a longitude, an unknown country, an
        // empty line, and a skipped hour with seconds.
        const QByteArray entree = "FRAN\t1950-05-12T10:00\n"
                                  "FRAN\tdemain\n"
                                  "etne\t2024-11-03 01:30\n"
                                  "FRAN\t1880-01-01T12:00\t2E20\r\n"
                                  "ZZZZ\t1950-01-01T00:00\n"
                                  "\n"
                                  "FRAN\t2024-03-31T02:30:00\n";
        Sortie s = Lance(Base({"ut", "--batch", "--json"}), entree);
        // Status 2 because two lines could not be read. An unknown country or a repeated or
        // skipped hour is still an answer.
        QCOMPARE(s.statut, 2);
        const QList<QByteArray> l = s.out.split('\n');
        // Seven answers end in '\n', so splitting leaves an eighth, empty piece.
        QCOMPARE(l.size(), 8);
        QVERIFY(l[7].isEmpty());
        QCOMPARE(Objet(l[0]).value("ut").toString(), QStringLiteral("1950-05-12T09:00:00"));
        QCOMPARE(Objet(l[1]).value("outcome").toString(), QStringLiteral("erreur"));
        QCOMPARE(Objet(l[2]).value("outcome").toString(), QStringLiteral("choisir"));
        QCOMPARE(Objet(l[3]).value("ut").toString(), QStringLiteral("1880-01-01T11:50:40"));
        QCOMPARE(Objet(l[4]).value("outcome").toString(), QStringLiteral("pays-inconnu"));
        QCOMPARE(Objet(l[5]).value("outcome").toString(), QStringLiteral("erreur"));
        QCOMPARE(Objet(l[6]).value("outcome").toString(), QStringLiteral("inexistante"));
        // Only the unreadable lines (2 and 6) are reported on standard error, numbered from 1.
        const QList<QByteArray> e = s.err.trimmed().split('\n');
        QCOMPARE(e.size(), 2);
        QVERIFY(e[0].contains("ligne 2 :"));
        QVERIFY(e[1].contains("ligne 6 :"));

        // Without --json each answer is tab-separated: outcome, ut, correction, and candidates
        // joined by "; ", each as "source ut correction". Fields with no value stay empty. Status
        // 0 because no line is an error.
        s = Lance(Base({"ut", "--batch"}), "FRAN\t1950-05-12T10:00\nFRAN\t2024-10-27T02:30\n");
        QCOMPARE(s.statut, 0);
        QVERIFY(s.err.isEmpty());
        QCOMPARE(s.out, QByteArray("ok\t1950-05-12T09:00:00\t-1\t\n"
                                   "choisir\t\t\tfuseau 2024-10-27T00:30:00 -2; fuseau 2024-10-27T01:30:00 -1\n"));
    }

    // Every row is a usage error. It must exit with 2, print nothing on standard output, and print
    // one line on standard error prefixed with the program name.
    void refus_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no legal time") << QStringList{"ut", "--pays", "FRAN"};
        QTest::newRow("no country") << QStringList{"ut", "--legal", "1950-01-01T00:00"};
        QTest::newRow("unknown option") << QStringList{"ut", "--pays", "FRAN", "--legal", "1950-01-01T00:00", "--tz"};
        QTest::newRow("impossible date") << QStringList{"ut", "--pays", "FRAN", "--legal", "1950-02-30T00:00"};
        QTest::newRow("before 1600") << QStringList{"ut", "--pays", "FRAN", "--legal", "1599-12-31T23:59"};
        // 2E75 has 75 minutes of arc, and 180.5 lies beyond 180 degrees; both longitudes are
        // refused instead of being converted.
        QTest::newRow("minutes beyond 59") << QStringList{"ut", "--pays", "FRAN", "--legal", "1880-01-01T12:00",
                                                          "--lon", "2E75"};
        QTest::newRow("longitude beyond 180") << QStringList{"ut", "--pays", "FRAN", "--legal", "1880-01-01T12:00",
                                                             "--lon", "180.5"};
        QTest::newRow("batch with a country") << QStringList{"ut", "--batch", "--pays", "FRAN"};
        QTest::newRow("value missing") << QStringList{"ut", "--pays", "FRAN", "--legal"};
        QTest::newRow("pays, unknown option") << QStringList{"pays", "--tous"};
    }

    void refus()
    {
        QFETCH(QStringList, args);
        const Sortie s = Lance(Base(args));
        QCOMPARE(s.statut, 2);
        QVERIFY(s.out.isEmpty());
        QCOMPARE(s.err.count('\n'), 1);
        QVERIFY(s.err.startsWith("kelvarinth-cli "));
    }

    // A --base file that does not exist gives status 1 rather than 2. This separates a database
    // that cannot be read from a wrong command line.
    void baseIllisible()
    {
        const Sortie s = Lance({"ut", "--pays", "FRAN", "--legal", "1950-01-01T00:00", "--base",
                                maison_.filePath(QStringLiteral("absente.db"))});
        QCOMPARE(s.statut, 1);
        QVERIFY(s.out.isEmpty());
        QCOMPARE(s.err.count('\n'), 1);
        QVERIFY(s.err.contains("introuvable"));
    }

    void pays()
    {
        const Sortie s = Lance(Base({"pays", "--json"}));
        QCOMPARE(s.statut, 0);
        const QJsonArray a = QJsonDocument::fromJson(s.out).array();
        // One row per zone, the same 418 that tzgen_test counts in zone.tab. Each object's keys
        // are compared sorted.
        QCOMPARE(a.size(), 418);
        int france = -1, egypte = -1, espagne = -1, danemark = -1;
        for (int i = 0; i < a.size(); ++i) {
            const QJsonObject o = a[i].toObject();
            QCOMPARE(o.keys(), (QStringList{"anglais", "gns", "id", "nom", "note", "zone"}));
            const QString nom = o.value("nom").toString();
            if (nom == QStringLiteral("France")) {
                france = i;
                QCOMPARE(o.value("id").toString(), QStringLiteral("FRAN"));
                QCOMPARE(o.value("anglais").toString(), QStringLiteral("France"));
                QCOMPARE(o.value("note").toString(), QStringLiteral("Europe/Paris"));
                QCOMPARE(o.value("gns").toString(), QStringLiteral("FR"));
                QCOMPARE(o.value("zone").toString(), QStringLiteral("FR"));
            }
            if (nom == QStringLiteral("Égypte"))
                egypte = i;
            if (nom.startsWith(QStringLiteral("Espagne (")) && espagne < 0)
                espagne = i;
            if (nom == QStringLiteral("Danemark"))
                danemark = i;
        }
        QVERIFY(france >= 0);
        // French order: Égypte among the E, not after Zimbabwe.
        QVERIFY(danemark < egypte && egypte < espagne);

        const Sortie t = Lance(Base({"pays"}));
        QCOMPARE(t.statut, 0);
        QCOMPARE(t.out.count('\n'), 418);
        // The text line holds, in order: id, French name, English name, note, gns and zone.
        QVERIFY(t.out.contains(QStringLiteral("FRAN\tFrance\tFrance\tEurope/Paris\tFR\tFR\n").toUtf8()));
    }

    // Without --base: the user's database when it exists, else the template beside the
    // program; neither run creates or changes anything.
    void baseParDefaut()
    {
        // A fresh home, so the first run finds no user database and must read the template next to
        // the program.
        QTemporaryDir maison;
        QVERIFY(maison.isValid());
        Sortie s = Lance({"ut", "--pays", "FRAN", "--legal", "1950-05-12T10:00", "--json"}, {}, maison.path());
        QCOMPARE(s.statut, 0);
        QCOMPARE(Objet(s.out).value("outcome").toString(), QStringLiteral("ok"));
        // Reading the template must not create the user's documents folder.
        QVERIFY(!QFileInfo::exists(maison.filePath(QStringLiteral("Documents/Kelvarinth"))));

        const QString dossier = maison.filePath(QStringLiteral("Documents/Kelvarinth/BDD/BDAST13"));
        QVERIFY(QDir().mkpath(dossier));
        // An empty astro database with the schema goes where the program looks for the user's
        // database. It is then given a single country, MIEN, in a zone ZZ at -3 h.
        const QString fichier = dossier + QStringLiteral("/") + QString::fromLatin1(NomFichierBase);
        CreeBaseAstro(fichier);
        {
            // A named connection, so that it does not replace the default one. removeDatabase
            // comes after the block, once db and q have gone out of scope.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("perso"));
            db.setDatabaseName(fichier);
            QVERIFY(db.open());
            PrepareConnexion(db);
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Zone (IdZone, Correction) VALUES ('ZZ', -3.0)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Pays (IdPays, Nom, DebutPays, IdZone, DebutZone) VALUES "
                                          "('MIEN', 'Mon pays', '1900-01-01T00:00:00.000', 'ZZ', "
                                          "'1900-01-01T00:00:00.000')")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("perso"));
        const QDateTime avant = QFileInfo(fichier).lastModified();
        const qint64 taille = QFileInfo(fichier).size();

        s = Lance({"ut", "--pays", "MIEN", "--legal", "1950-05-12T10:00", "--json"}, {}, maison.path());
        QCOMPARE(s.statut, 0);
        // 10:00 with a -3 h correction gives 07:00 UT, which proves the user's database was read
        // rather than the template.
        QCOMPARE(Objet(s.out).value("ut").toString(), QStringLiteral("1950-05-12T07:00:00"));
        s = Lance({"ut", "--pays", "FRAN", "--legal", "1950-05-12T10:00", "--json"}, {}, maison.path());
        // FRAN is unknown now, because the user's database replaces the template entirely.
        QCOMPARE(Objet(s.out).value("outcome").toString(), QStringLiteral("pays-inconnu"));
        s = Lance({"pays"}, {}, maison.path());
        // The empty fields are the NULL English name, note and GNS code of the inserted row.
        QCOMPARE(s.out, QByteArray("MIEN\tMon pays\t\t\t\tZZ\n"));
        // Same modification time, same size and one file in the folder: no run wrote to the
        // database or left a journal beside it.
        QCOMPARE(QFileInfo(fichier).lastModified(), avant);
        QCOMPARE(QFileInfo(fichier).size(), taille);
        QCOMPARE(QDir(dossier).entryList(QDir::Files), QStringList{QString::fromLatin1(NomFichierBase)});
    }
};

QTEST_GUILESS_MAIN(CliUtTest)
#include "cli_ut_test.moc"
