// A writer killed in the middle of a transaction, and a template copy killed half-way:
// the next start finds every committed record and a usable database.
#include "bacasablebases.h"

#include "data/mdastro.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

class TestArretBrutal : public QObject {
    Q_OBJECT


    // Starts the writer and waits for the line that says it is where it must be killed.
    static bool AttendLigne(QProcess& p, const QByteArray& ligne, QByteArray& lu)
    {
        // The loop polls up to 1200 times for 100 ms, about two minutes, and stops early once the
        // process has ended; output adds to lu, so text read earlier is kept.
        for (int i = 0; i < 1200 && !lu.contains(ligne); ++i) {
            if (p.state() == QProcess::NotRunning)
                break;
            p.waitForReadyRead(100);
            lu += p.readAllStandardOutput();
        }
        return lu.contains(ligne);
    }

    static void Tue(QProcess& p)
    {
        p.kill();  // SIGKILL: no clean-up of any kind
        // The wait ensures the exit status is known before anything checks it.
        p.waitForFinished(30000);
    }

private slots:
    void ecrivainTue()
    {
        BacASableBases env;
        CreeBaseAstro(env.Modele());
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        // The writer gets its mode, ecrit, the sandbox's paths and a count of 25 records.
        p.start(QStringLiteral(DATA_WRITER), {QStringLiteral("ecrit"), env.documents, env.programme, env.fichier, env.journal,
                                              QStringLiteral("25")});
        QByteArray lu;
        // The writer prints EN COURS once it is inside a transaction it has not committed.
        const bool atteint = AttendLigne(p, "EN COURS\n", lu);
        if (!atteint)
            Tue(p);
        QVERIFY2(atteint, lu.constData());
        // VALIDE 25 means 25 records were committed before the transaction now open.
        QVERIFY(lu.contains("VALIDE 25\n"));
        // The transaction has changed the file: its journal holds the old pages.
        const QString journalSqlite = env.Base() + QStringLiteral("-journal");
        // A non-empty rollback journal shows that the open transaction has already written pages
        // to the file.
        QVERIFY(QFileInfo(journalSqlite).size() > 0);
        Tue(p);
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFileInfo::exists(journalSqlite));

        TMdAstro md(TMdAstro::Chemins{env.documents, env.programme});
        // Opening the base rolls back the hot journal left by the killed writer.
        md.MdAstroCreate();
        QVERIFY(RaisonArret().isEmpty());
        QSqlQuery q(md.Base());
        QVERIFY(q.exec(QStringLiteral("SELECT count(*), min(IdEtre), max(IdEtre) FROM Etre")) && q.next());
        // Exactly the 25 committed rows, with ids 1 to 25; nothing from the transaction that was
        // cut off.
        QCOMPARE(q.value(0).toInt(), 25);
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(2).toInt(), 25);
        // Names count from 0, so id 25 holds Nom24.
        QCOMPARE(md.LitEtre(25)->Nom, QStringLiteral("Nom24"));
        QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        QVERIFY(!QFileInfo::exists(journalSqlite));
        Etre e = md.NouvelEtre();
        e.Nom = QStringLiteral("Après");
        e.NatLatitude = e.RevLatitude = QStringLiteral("0000");
        e.NatLongitude = e.RevLongitude = QStringLiteral("00000");
        QVERIFY(md.AjouteEtre(e));
        // The next id is 26: no id from the rolled-back transaction was kept.
        QCOMPARE(e.IdEtre, 26);
    }

    void copieTuee()
    {
        BacASableBases env;
        CreeBaseAstro(env.Modele());
        {
            const QString nom = QStringLiteral("remplissage");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
                db.setDatabaseName(env.Modele());
                QVERIFY(db.open());
                QSqlQuery q(db);
                // 3000 rows of 200 hex characters make the template large enough for the copy to
                // be killed half-way through.
                QVERIFY(q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                              "INSERT INTO L_Elem (NUM, TEXT) SELECT i, hex(randomblob(100)) FROM n")));
                db.close();
            }
            // removeDatabase runs only after db has gone out of scope, so no handle still refers
            // to the connection.
            QSqlDatabase::removeDatabase(nom);
        }
        QProcess p;
        p.start(QStringLiteral(DATA_WRITER), {QStringLiteral("copie"), env.documents, env.programme, env.fichier, env.journal});
        QByteArray lu;
        // The writer prints COPIE while the template copy is under way.
        const bool atteint = AttendLigne(p, "COPIE\n", lu);
        Tue(p);
        QVERIFY2(atteint, lu.constData());
        // Half a file under the temporary name, nothing under the database's name.
        QVERIFY(!QFileInfo::exists(env.Base()));
        const qint64 partiel = QFileInfo(env.Base() + QStringLiteral(".copie")).size();
        QVERIFY(partiel > 0 && partiel < QFileInfo(env.Modele()).size());

        TMdAstro md(TMdAstro::Chemins{env.documents, env.programme});
        // Creation copies the template again in full, since no database file exists, and the
        // partial copy is removed.
        md.MdAstroCreate();
        QVERIFY(RaisonArret().isEmpty());
        QSqlQuery q(md.Base());
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM L_Elem")) && q.next());
        QCOMPARE(q.value(0).toInt(), 3000);
        QVERIFY(!QFileInfo::exists(env.Base() + QStringLiteral(".copie")));
    }
};

QTEST_GUILESS_MAIN(TestArretBrutal)
#include "crash_test.moc"
