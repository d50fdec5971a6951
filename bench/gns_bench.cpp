// The GNS atlas: building it from GNS files with the program's update against inserting
// the same rows with the bare SQLite C API in one transaction (goal: at least half that
// speed), and a name-prefix search against a full scan of the same table (goal: at
// least 100 times faster).
//
// A delivered atlas (GNS_*.db beside the program) is installed row by row under the
// name rule, counting refusals; its reference is the bare INSERT ... SELECT of the same
// rows (goal: the installation of 160 000 places stays under a few seconds).
//
// The files are generated: 40 countries of 4 000 places with made-up names, written in
// the GNS layout. Both builds use the same schema, indexes and default durability.
#include "data/gnsbase.h"
#include "data/gnsmaj.h"
#include "data/mdastro.h"
#include "settings/fmreg.h"
#include "settings/journal.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <random>
#include <stdexcept>
#include <vector>

using namespace kelvarinth;

namespace {

// With 40 countries of 4 000 places, each build handles 160 000 rows. Codes run from "AA" to "BN".
constexpr int NombrePays = 40;
// Also the count per country used by the rate counters of the installation benchmarks.
constexpr int LieuxParPays = 4000;

// One generated place as the baseline inserts it. latit is DDMM on 4 digits and longt is DDDMM on
// 5, with the hemispheres kept apart as flags.
struct Rangee {
    QByteArray nom, latit, longt;
    bool nord, est;
};

// Built once through D(). tmp owns every generated file, database and settings store, and
// everything is removed when the static is destroyed.
struct Donnees {
    QTemporaryDir tmp;
    QStringList codes;
    std::vector<std::vector<Rangee>> rangees; // per country
    QString sources;

    Donnees()
    {
        // The settings store and log are pointed into the temporary directory before any program
        // code runs, so the user's own files are neither read nor written.
        TFmReg::RedirigerMagasin(tmp.filePath("reglages.ini"));
        QDir().mkpath(tmp.filePath("journal"));
        RedirigerJournal(tmp.filePath("journal"));
        sources = tmp.filePath("sources");
        QDir().mkpath(sources);
        static const char* syllabes[] = {"PA", "RIS", "LON", "DRES", "BER", "LIN", "MA", "DRID", "RO", "ME", "VIL",
                                         "LE", "SAINT", "MONT", "VAL", "BOURG", "NEU", "HAUS", "KIR", "CHEN", "SAN",
                                         "TA", "NA", "KO", "BA", "RI", "TO", "SU", "GA", "DO"};
        // The fixed seed yields the same names and coordinates in every run, so timings stay
        // comparable between runs.
        std::mt19937 g(7);
        // The header has 26 tab-separated columns, matching the 26 fields written for each row
        // below.
        const QByteArray entete = "RC\tUFI\tUNI\tLAT\tLONG\tDMS_LAT\tDMS_LONG\tMGRS\tJOG\tFC\tDSG\tPC\tCC1\tADM1\tADM2\tPOP\t"
                                  "ELEV\tCC2\tNT\tLC\tSHORT_FORM\tGENERIC\tSORT_NAME\tFULL_NAME\tFULL_NAME_ND\tMODIFY_DATE\n";
        for (int p = 0; p < NombrePays; ++p) {
            // Base-26 code: p = 27 gives 27 / 26 = 1 and 27 % 26 = 1, so "BB"; p = 39 gives "BN".
            const QString code = QString(QChar('A' + p / 26)) + QChar('A' + p % 26);
            codes << code;
            std::vector<Rangee> r;
            QByteArray fichier = entete;
            for (int i = 0; i < LieuxParPays; ++i) {
                QByteArray nom;
                // Two to four syllables of at most 5 letters. With the optional second word of two
                // syllables, a name reaches at most 4*5 + 1 + 10 = 31 characters, inside the
                // 40-character CHECK.
                const int n = 2 + int(g() % 3);
                for (int s = 0; s < n; ++s)
                    nom += syllabes[g() % (sizeof syllabes / sizeof *syllabes)];
                // One name in four gets a second word. The % 30 matches the 30 entries of
                // syllabes.
                if (g() % 4 == 0)
                    nom += " " + QByteArray(syllabes[g() % 30]) + syllabes[g() % 30];
                const int lat = int(g() % 90), latMin = int(g() % 60), lon = int(g() % 180), lonMin = int(g() % 60);
                const bool nord = g() % 2, est = g() % 2;
                // The file carries signed DDMMSS without padding. For example, 48°52'10" south
                // gives "-485210". The seconds are drawn only for the file and are dropped from
                // the row.
                const QByteArray dmsLat = (nord ? "" : "-") + QByteArray::number(lat * 10000 + latMin * 100 + int(g() % 60));
                const QByteArray dmsLon = (est ? "" : "-") + QByteArray::number(lon * 10000 + lonMin * 100 + int(g() % 60));
                // The row truncates to minutes and pads: lat 5, min 7 gives 507, written "0507";
                // lon 2, min 20 gives "00220". The largest values, 8959 and 17959, still fit 4 and
                // 5 digits.
                r.push_back({nom, QByteArray::number(lat * 100 + latMin).rightJustified(4, '0'),
                             QByteArray::number(lon * 100 + lonMin).rightJustified(5, '0'), nord, est});
                // Only RC, DMS_LAT, DMS_LONG, CC1, FULL_NAME and FULL_NAME_ND are filled; the
                // other columns stay empty.
                QList<QByteArray> c(26, QByteArray());
                c[0] = "1";
                c[5] = dmsLat;
                c[6] = dmsLon;
                c[12] = code.toLatin1();
                c[23] = nom;
                c[24] = nom;
                fichier += c.join('\t') + '\n';
            }
            rangees.push_back(std::move(r));
            // A write failure throws out of the first D() call, so no benchmark runs on partial
            // data.
            QFile f(QDir(sources).filePath(NomFichierSourceGns(code)));
            if (!f.open(QIODevice::WriteOnly))
                throw std::runtime_error("écriture impossible");
            f.write(fichier);
        }
    }

    // Each country is passed with its code in both members.
    QList<PaysGns> Pays() const
    {
        QList<PaysGns> r;
        for (const QString& c : codes)
            r.append({c, c});
        return r;
    }

    // The update moves each file into "old"; put them back for the next round.
    void RemetSources() const
    {
        // This runs after every timed round. Renaming back restores the same input for each round;
        // a failed rename is ignored.
        for (const QString& c : codes) {
            const QString nom = NomFichierSourceGns(c);
            QFile::rename(QDir(sources).filePath("old/" + nom), QDir(sources).filePath(nom));
        }
    }
};

// The function-local static is built on first call. Each benchmark calls D() before its loop, so
// generation is never timed.
Donnees& D()
{
    static Donnees d;
    return d;
}

// Throws with SQLite's own message, freed first, or "?" when SQLite gives none.
void Sql(sqlite3* db, const char* sql)
{
    char* erreur = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &erreur) != SQLITE_OK) {
        const std::string e = erreur ? erreur : "?";
        sqlite3_free(erreur);
        throw std::runtime_error(e);
    }
}

// Only the update itself is timed. Creating the empty base, opening it, closing it and restoring
// the sources are paused.
void BM_AtlasParLaMiseAJour(benchmark::State& state)
{
    Donnees& d = D();
    int n = 0;
    qint64 lieux = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString base = d.tmp.filePath(QStringLiteral("maj%1.db").arg(n));
        // A new connection name in every round keeps Qt from finding a connection of the same name
        // still registered.
        const QString connexion = QStringLiteral("maj%1").arg(n++);
        CreeBaseGns(base, d.Pays());
        QSqlDatabase db = OuvreConnexionGns(base, connexion);
        state.ResumeTiming();
        {
            // The block ends maj's life inside the timed part, so its destruction is measured too.
            TMajBaseGns maj(db, d.sources);
            for (const BilanFichierGns& b : maj.Importer(0))
                lieux += b.inseres;
        }
        state.PauseTiming();
        db.close();
        // Dropping the last handle before removeDatabase lets Qt release the connection without
        // warning that it is still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connexion);
        QFile::remove(base);
        d.RemetSources();
        state.ResumeTiming();
    }
    // kIsRate divides the places inserted over all rounds by the measured time.
    state.counters["lieux/s"] = benchmark::Counter(double(lieux), benchmark::Counter::kIsRate);
}
// Wall time is used because the work is mostly file I/O, and at least 2 s gives several full
// builds.
BENCHMARK(BM_AtlasParLaMiseAJour)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Baseline build. Opening, creating tables, inserting, indexing, committing and closing are all
// timed; only creating and removing the file are paused.
void BM_InsertionsSqliteBrutes(benchmark::State& state)
{
    Donnees& d = D();
    int n = 0;
    qint64 lieux = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString base = d.tmp.filePath(QStringLiteral("brut%1.db").arg(n++));
        CreeBaseGns(base, d.Pays());
        state.ResumeTiming();
        sqlite3* db = nullptr;
        if (sqlite3_open(base.toUtf8().constData(), &db) != SQLITE_OK)
            throw std::runtime_error("ouverture impossible");
        // One immediate write transaction covers all 40 tables, so the disk is synced once at
        // COMMIT.
        Sql(db, "BEGIN IMMEDIATE");
        for (int p = 0; p < NombrePays; ++p) {
            const QByteArray code = d.codes[p].toLatin1();
            // The same schema as the update's tables.
            const QByteArray table = "GNS_" + code;
            const QByteArray creation =
                "CREATE TABLE \"" + table + "\" (NUM INTEGER PRIMARY KEY AUTOINCREMENT, "
                "NOM TEXT NOT NULL COLLATE NOCASE CHECK (length(NOM) BETWEEN 1 AND 40), "
                "LATIT TEXT NOT NULL CHECK (LATIT GLOB '[0-9][0-9][0-9][0-9]'), "
                "LONGT TEXT NOT NULL CHECK (LONGT GLOB '[0-9][0-9][0-9][0-9][0-9]'), "
                "LATNORD INTEGER CHECK (LATNORD IS NULL OR LATNORD IN (0, 1)), "
                "LONGEST INTEGER CHECK (LONGEST IS NULL OR LONGEST IN (0, 1)), "
                "CODEPAYS TEXT COLLATE NOCASE CHECK (CODEPAYS IS NULL OR length(CODEPAYS) BETWEEN 1 AND 2));"
                "CREATE UNIQUE INDEX \"" + table + "_IdUnique\" ON \"" + table +
                "\" (NOM COLLATE NOCASE, LATIT COLLATE NOCASE, LONGT COLLATE NOCASE, LATNORD, LONGEST)";
            Sql(db, creation.constData());
            sqlite3_stmt* st = nullptr;
            const QByteArray ins = "INSERT INTO \"" + table + "\" (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) VALUES (?, ?, ?, ?, ?, ?)";
            sqlite3_prepare_v2(db, ins.constData(), -1, &st, nullptr);
            for (const Rangee& r : d.rangees[size_t(p)]) {
                // SQLITE_STATIC is enough because the bound buffers live in Donnees and outlive
                // each step and reset. The fixed lengths 4, 5 and 2 match the padded widths and
                // the country code.
                sqlite3_bind_text(st, 1, r.nom.constData(), int(r.nom.size()), SQLITE_STATIC);
                sqlite3_bind_text(st, 2, r.latit.constData(), 4, SQLITE_STATIC);
                sqlite3_bind_text(st, 3, r.longt.constData(), 5, SQLITE_STATIC);
                sqlite3_bind_int(st, 4, r.nord);
                sqlite3_bind_int(st, 5, r.est);
                sqlite3_bind_text(st, 6, code.constData(), 2, SQLITE_STATIC);
                // Only rows that complete are counted. A duplicate of name, coordinates and
                // hemispheres is refused by the unique index and left out of the rate.
                if (sqlite3_step(st) == SQLITE_DONE)
                    ++lieux;
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            // The order index is built after the table is filled, so it is made in one pass rather
            // than updated row by row.
            const QByteArray ordre = "CREATE INDEX \"" + table + "_IdCodePaysNom\" ON \"" + table +
                                     "\" (CODEPAYS COLLATE NOCASE, NOM COLLATE NOCASE)";
            Sql(db, ordre.constData());
        }
        Sql(db, "COMMIT");
        sqlite3_close(db);
        state.PauseTiming();
        QFile::remove(base);
        state.ResumeTiming();
    }
    state.counters["lieux/s"] = benchmark::Counter(double(lieux), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertionsSqliteBrutes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// One table holding every place of the atlas, for the searches.
struct Recherche {
    QString base;
    QSqlDatabase db;
    // All 160 000 places go into the single table GNS_ZZ, with CODEPAYS 'ZZ' throughout. INSERT OR
    // IGNORE drops places repeated across countries. The order index comes after the rows, and
    // ANALYZE gives the planner statistics on it.
    Recherche()
    {
        Donnees& d = D();
        base = d.tmp.filePath("recherche.db");
        CreeBaseGns(base, {{"ZZ", "Tout"}});
        db = OuvreConnexionGns(base, "recherche");
        QSqlQuery q(db);
        q.exec("BEGIN");
        CreeTableLieuxGns(db, "ZZ");
        q.prepare("INSERT OR IGNORE INTO GNS_ZZ (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) VALUES (?, ?, ?, ?, ?, 'ZZ')");
        for (const auto& pays : d.rangees)
            for (const Rangee& r : pays) {
                q.bindValue(0, QString::fromLatin1(r.nom));
                q.bindValue(1, QString::fromLatin1(r.latit));
                q.bindValue(2, QString::fromLatin1(r.longt));
                q.bindValue(3, int(r.nord));
                q.bindValue(4, int(r.est));
                q.exec();
            }
        CreeIndexOrdreGns(db, "ZZ");
        q.exec("COMMIT");
        q.exec("ANALYZE");
    }
};

// Called before each search loop, so building the table is not timed.
Recherche& R()
{
    static Recherche r;
    return r;
}

// Prefixes as a user types a town's name: a few places each.
const char* const Prefixes[] = {"PARISLON", "SAINTMONTVAL", "LONDRESBER", "BERLINMA", "KOBARI", "TANAKO", "VILLEMA", "ROMEDO"};

// Each iteration takes the next of the 8 prefixes in turn. The counter reports the average number
// of places found per search.
void BM_RecherchePrefixeIndex(benchmark::State& state)
{
    Recherche& r = R();
    size_t i = 0;
    size_t trouves = 0;
    for (auto _ : state)
        trouves += LieuxGnsCommencantPar(r.db, "ZZ", QString::fromLatin1(Prefixes[i++ % 8])).size();
    state.counters["lieux/recherche"] = double(trouves) / double(state.iterations());
}
BENCHMARK(BM_RecherchePrefixeIndex)->Unit(benchmark::kMicrosecond);

// The scan baseline: the same filter and order with every index set aside.
void BM_RecherchePrefixeParcours(benchmark::State& state)
{
    Recherche& r = R();
    size_t i = 0;
    size_t trouves = 0;
    QSqlQuery q(r.db);
    // Forward-only results are not cached for moving backwards, which keeps the comparison with
    // the index search about the query itself.
    q.setForwardOnly(true);
    // The same query with the indexes set aside: every row is read.
    q.prepare("SELECT NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS FROM GNS_ZZ NOT INDEXED "
              "WHERE CODEPAYS = ? AND NOM LIKE ? ESCAPE '\\' ORDER BY CODEPAYS, NOM");
    for (auto _ : state) {
        q.bindValue(0, QStringLiteral("ZZ"));
        // The trailing % makes the LIKE match names beginning with the prefix. None of the
        // prefixes contains % or _, so the escape is never used.
        q.bindValue(1, QString::fromLatin1(Prefixes[i++ % 8]) + QLatin1Char('%'));
        q.exec();
        while (q.next())
            ++trouves;
    }
    state.counters["lieux/recherche"] = double(trouves) / double(state.iterations());
}
BENCHMARK(BM_RecherchePrefixeParcours)->Unit(benchmark::kMicrosecond);

// The delivery: an atlas built once by the update, as scripts/atlas.sh delivers it.
const QString& Livraison()
{
    // Built once on first use with the same update as the timed build. The inner block destroys db
    // and maj before removeDatabase.
    static const QString fichier = [] {
        Donnees& d = D();
        const QString f = d.tmp.filePath(QStringLiteral("GNS_Atlas.db"));
        CreeBaseGns(f, d.Pays());
        {
            QSqlDatabase db = OuvreConnexionGns(f, QStringLiteral("livraison-bench"));
            TMajBaseGns maj(db, d.sources);
            maj.DefinitDeplacementDansOld(false);
            maj.Importer(0);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("livraison-bench"));
        return f;
    }();
    return fichier;
}

// The program folder is built on the first call only: a template base plus the delivered atlas.
// Later calls of this function find the file and reuse the folder.
void BM_InstallationLivraison(benchmark::State& state)
{
    Donnees& d = D();
    const QString programme = d.tmp.filePath(QStringLiteral("programme"));
    const QString modele = programme + QStringLiteral("/") + QLatin1String(NomDossierBaseGnsInitiale);
    QDir().mkpath(modele);
    if (!QFile::exists(modele + QStringLiteral("/Kelvarinth3GNS.db"))) {
        CreeBaseGns(modele + QStringLiteral("/Kelvarinth3GNS.db"), d.Pays());
        QFile::copy(Livraison(), modele + QStringLiteral("/GNS_Atlas.db"));
    }
    int n = 0;
    qint64 refusees = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh documents folder in every round, so each installation starts from nothing. It is
        // removed with the clock paused.
        const QString documents = d.tmp.filePath(QStringLiteral("installation%1").arg(n++));
        QDir().mkpath(documents + QStringLiteral("/BDD/BDGNS02"));
        state.ResumeTiming();
        {
            // Construction, DataModuleCreate and destruction at the end of the block are all
            // timed.
            TMdGns gns({documents, programme});
            gns.DataModuleCreate();
            refusees += gns.LignesRefuseesLivraisons();
        }
        state.PauseTiming();
        QDir(documents).removeRecursively();
        state.ResumeTiming();
    }
    // The rate assumes 160 000 places per round, whatever number was refused.
    state.counters["lieux/s"] = benchmark::Counter(double(NombrePays * LieuxParPays) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["refusées"] = double(refusees) / double(state.iterations());
}
BENCHMARK(BM_InstallationLivraison)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The same rows copied as they are, without the name rule nor any count.
void BM_InstallationInsertSelect(benchmark::State& state)
{
    Donnees& d = D();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Same file names as the raw insert benchmark. The name can be reused because each file is
        // removed at the end of its round.
        const QString base = d.tmp.filePath(QStringLiteral("brut%1.db").arg(n));
        const QString connexion = QStringLiteral("brut%1").arg(n++);
        CreeBaseGns(base, d.Pays());
        QSqlDatabase db = OuvreConnexionGns(base, connexion);
        state.ResumeTiming();
        {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("ATTACH DATABASE ? AS livraison"));
            q.addBindValue(Livraison());
            q.exec();
            // All 40 copies share one immediate transaction, and each order index is built after
            // its table is filled. ORDER BY NUM copies the rows in their delivered order.
            q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            for (const QString& c : d.codes) {
                CreeTableLieuxGns(db, c);
                q.exec(QStringLiteral("INSERT OR IGNORE INTO main.GNS_%1 "
                                      "(NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) "
                                      "SELECT NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS "
                                      "FROM livraison.GNS_%1 ORDER BY NUM")
                           .arg(c));
                CreeIndexOrdreGns(db, c);
            }
            q.exec(QStringLiteral("COMMIT"));
            // Detaching comes after COMMIT because SQLite refuses to detach a database inside an
            // open transaction.
            q.exec(QStringLiteral("DETACH DATABASE livraison"));
        }
        state.PauseTiming();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connexion);
        QFile::remove(base);
        state.ResumeTiming();
    }
    state.counters["lieux/s"] = benchmark::Counter(double(NombrePays * LieuxParPays) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InstallationInsertSelect)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    // The application object exists before any benchmark, since Qt's SQL drivers need one.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
