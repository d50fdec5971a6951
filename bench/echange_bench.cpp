// Exchange files with 100 000 persons and 200 000 events: the export to Paradox tables,
// the import of that export into an empty database, and, as the yardstick of the
// import, the same rows inserted into an empty database with the bare SQLite library
// in one transaction (prepared statements, the schema's indexes and checks, default
// journal and sync, as the import runs).
#include "data/collation.h"
#include "data/echange/echange.h"
#include "data/fieldtypes.h"
#include "data/schema.h"
#include "settings/fmreg.h"
#include "settings/journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <sqlite3.h>

using namespace kelvarinth;

namespace {

// Each person gets this many event rows, so the 100 000 persons give the 200 000 events.
constexpr int NombrePersonnes = 100000;
constexpr int EvenementsParPersonne = 2;

// One person's texts as InsereNu binds them; an empty commentaire is written as NULL, and sexe
// indexes Sexes, so it must stay in 0..2.
struct Ligne {
    std::string nom, prenom, tu, tl, lat, lon, commentaire;
    int sexe;
};

std::vector<Ligne> Lignes()
{
    std::vector<Ligne> l;
    l.reserve(NombrePersonnes);
    for (int i = 0; i < NombrePersonnes; ++i) {
        // Dates cycle every 40 000 rows: for i = 100 the day is 1900-01-01 plus 100 days, at hour
        // 700 % 24 = 4 and minute 40.
        const QDateTime t = DateHeure(QDate(1900, 1, 1).addDays(i % 40000), QTime((i * 7) % 24, i % 60));
        Ligne x;
        // Every nom is unique, while prenom repeats every 977 rows.
        x.nom = QStringLiteral("NOM%1").arg(i).toStdString();
        x.prenom = QStringLiteral("Prénom%1").arg(i % 977).toStdString();
        x.tu = TexteHorodatage(t).toStdString();
        // The local time is always the universal time plus 3600 seconds.
        x.tl = TexteHorodatage(t.addSecs(3600)).toStdString();
        // Two digits of degrees then two of minutes, zero-padded: i = 123 gives "3303". The
        // longitude below uses three digits of degrees, so i = 123 gives "12303".
        x.lat = QStringLiteral("%1%2").arg(i % 90, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')).toStdString();
        x.lon = QStringLiteral("%1%2").arg(i % 180, 3, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')).toStdString();
        // One person in ten carries a 200-character comment; the others keep an empty string.
        if (i % 10 == 0)
            x.commentaire = QString(200, QLatin1Char('c')).toStdString();
        x.sexe = i % 3;
        l.push_back(std::move(x));
    }
    return l;
}

const char* const Sexes[] = {"M", "F", "X"};

// Throws with SQLite's last message for this connection when r is not the expected code. Steps
// pass SQLITE_DONE, and everything else expects SQLITE_OK.
void Verifie(int r, sqlite3* db, int attendu = SQLITE_OK)
{
    if (r != attendu)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The rows with the bare library: the yardstick, and the filling of the exported base.
void InsereNu(const QString& fichier, const std::vector<Ligne>& lignes)
{
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file fails, so the base must already exist with its
    // schema (CreeBaseAstro).
    Verifie(sqlite3_open_v2(fichier.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    EnregistreCollationFrancaise(db);
    // Foreign keys are a per-connection setting in SQLite and are off by default, so this has to
    // be set on every new connection.
    Verifie(sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr), db);
    // A single write transaction for all rows. Without it, each step would commit and sync on its
    // own.
    Verifie(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* e = nullptr;
    sqlite3_stmt* v = nullptr;
    // Natal and residence places share the same coordinates and the country code 'AAAA', which
    // AjoutePays inserts beforehand.
    Verifie(sqlite3_prepare_v2(db,
                               "INSERT INTO Etre (IdEtre, Nom, Prenom, Sexe, TpsLegal, TpsUniversel, NatPaysCode, NatLatitude, "
                               "NatLongitude, NatLatNord, NatLongEst, RevPaysCode, RevLatitude, RevLongitude, RevLatNord, "
                               "RevLongEst, Commentaire, JourJulien) VALUES (?, ?, ?, ?, ?, ?, 'AAAA', ?, ?, 1, 1, 'AAAA', ?, ?, "
                               "1, 0, ?, ?)",
                               -1, &e, nullptr),
            db);
    Verifie(sqlite3_prepare_v2(db, "INSERT INTO EtreVie (IdEtre, Date, Evenement) VALUES (?, ?, ?)", -1, &v, nullptr), db);
    int id = 0;
    for (const Ligne& l : lignes) {
        ++id;
        // Ids run from 1 in row order, and the event rows below refer to the person just inserted.
        sqlite3_bind_int(e, 1, id);
        // SQLITE_STATIC holds because the strings of l outlive this step and its reset.
        sqlite3_bind_text(e, 2, l.nom.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(e, 3, l.prenom.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(e, 4, Sexes[l.sexe], -1, SQLITE_STATIC);
        sqlite3_bind_text(e, 5, l.tl.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(e, 6, l.tu.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(e, 7, l.lat.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(e, 8, l.lon.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(e, 9, l.lat.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(e, 10, l.lon.c_str(), -1, SQLITE_STATIC);
        // The NULL must be bound explicitly: sqlite3_reset keeps bindings, so the previous
        // person's comment would otherwise carry over.
        if (l.commentaire.empty())
            sqlite3_bind_null(e, 11);
        else
            sqlite3_bind_text(e, 11, l.commentaire.c_str(), -1, SQLITE_STATIC);
        // The value grows by one per person: id 1 gives 2415021.5.
        sqlite3_bind_double(e, 12, 2415020.5 + id);
        Verifie(sqlite3_step(e), db, SQLITE_DONE);
        sqlite3_reset(e);
        for (int k = 0; k < EvenementsParPersonne; ++k) {
            sqlite3_bind_int(v, 1, id);
            // d dies at the end of each pass, so SQLITE_TRANSIENT makes SQLite copy it.
            const std::string d = (k ? "1990-01-01T00:00:00.000" : "1980-06-15T12:00:00.000");
            sqlite3_bind_text(v, 2, d.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(v, 3, "Événement", -1, SQLITE_STATIC);
            Verifie(sqlite3_step(v), db, SQLITE_DONE);
            sqlite3_reset(v);
        }
    }
    sqlite3_finalize(e);
    sqlite3_finalize(v);
    Verifie(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// The country the persons carry, so that the import finds it as the bare inserts assume.
void AjoutePays(const QString& fichier)
{
    sqlite3* db = nullptr;
    Verifie(sqlite3_open_v2(fichier.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    EnregistreCollationFrancaise(db);
    // Inserted once on each freshly created base, with the code that InsereNu binds as a literal.
    Verifie(sqlite3_exec(db, "INSERT INTO Pays (IdPays, Nom) VALUES ('AAAA', 'Aaaa')", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// Shared through Ctx by the three benchmarks. source holds every person, and dossier receives the
// exported tables.
struct Contexte {
    QTemporaryDir tmp;
    std::vector<Ligne> lignes = Lignes();
    QString source, dossier;
    // Counts the bases made so far; it also names the import connections.
    int n = 0;
    Contexte()
    {
        TFmReg::RedirigerMagasin(tmp.filePath(QStringLiteral("k.ini")));
        QDir().mkpath(tmp.filePath(QStringLiteral("journal")));
        RedirigerJournal(tmp.filePath(QStringLiteral("journal")));
        source = tmp.filePath(QStringLiteral("source.db"));
        CreeBaseAstro(source);
        AjoutePays(source);
        InsereNu(source, lignes);
        dossier = tmp.filePath(QStringLiteral("echange"));
        QDir().mkpath(dossier);
    }
    // Each call makes a new file (base1.db, base2.db, …) holding the schema and the country but no
    // person.
    QString NouvelleBase()
    {
        const QString f = tmp.filePath(QStringLiteral("base%1.db").arg(++n));
        CreeBaseAstro(f);
        AjoutePays(f);
        return f;
    }
};

Contexte& Ctx()
{
    // Built on first use, so the 100 000 rows are generated and inserted into source only once per
    // process.
    static Contexte c;
    return c;
}

QSqlDatabase Ouvre(const QString& fichier, const QString& nom)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
    db.setDatabaseName(fichier);
    if (!db.open())
        throw std::runtime_error("ouverture");
    PrepareConnexion(db);
    return db;
}

void BM_InsertionsSqliteNues(benchmark::State& state)
{
    Contexte& c = Ctx();
    // The empty base is made with timing paused, so only the inserts are measured.
    for (auto _ : state) {
        state.PauseTiming();
        const QString f = c.NouvelleBase();
        state.ResumeTiming();
        InsereNu(f, c.lignes);
    }
    // The rate multiplies the person count by the iterations and divides by the elapsed time.
    state.counters["personnes/s"] = benchmark::Counter(NombrePersonnes, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ExportPersonnes(benchmark::State& state)
{
    Contexte& c = Ctx();
    {
        QSqlDatabase db = Ouvre(c.source, QStringLiteral("export"));
        for (auto _ : state) {
            const BilanEchange b = ExporteEtres(db, c.dossier, std::nullopt);
            if (b.ajoutes != NombrePersonnes)
                state.SkipWithError("export incomplet");
        }
        db.close();
    }
    // Called after the block has destroyed db: Qt wants no live handle on a connection when it is
    // removed.
    QSqlDatabase::removeDatabase(QStringLiteral("export"));
    state.counters["personnes/s"] = benchmark::Counter(NombrePersonnes, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ImportPersonnes(benchmark::State& state)
{
    Contexte& c = Ctx();
    // The export is redone only when the export benchmark has not already left its tables in
    // dossier during this process.
    if (!QFile::exists(QDir(c.dossier).filePath(QStringLiteral("ExpEtre2.DB")))) {
        QSqlDatabase db = Ouvre(c.source, QStringLiteral("export0"));
        ExporteEtres(db, c.dossier, std::nullopt);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("export0"));
    for (auto _ : state) {
        state.PauseTiming();
        // The name is taken before NouvelleBase increments n, so n = 3 gives connection "import3"
        // on base4.db, and each iteration gets a new name.
        const QString nom = QStringLiteral("import%1").arg(c.n);
        {
            QSqlDatabase db = Ouvre(c.NouvelleBase(), nom);
            OptionsImportEtres o;
            o.modele.Sexe = QStringLiteral("X");
            // Only ImporteEtres is timed; opening the base, checking the result and closing stay
            // paused.
            state.ResumeTiming();
            const BilanEchange b = ImporteEtres(db, c.dossier, o);
            state.PauseTiming();
            if (b.ajoutes != NombrePersonnes || b.erreurs != 0)
                state.SkipWithError("import incomplet");
            db.close();
        }
        QSqlDatabase::removeDatabase(nom);
        state.ResumeTiming();
    }
    state.counters["personnes/s"] = benchmark::Counter(NombrePersonnes, benchmark::Counter::kIsIterationInvariantRate);
}

// Iteration counts are fixed, since each iteration handles all 100 000 persons.
BENCHMARK(BM_InsertionsSqliteNues)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPersonnes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPersonnes)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A core application suffices for the SQL driver. The settings store and log are redirected
    // later, by the Contexte constructor.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
