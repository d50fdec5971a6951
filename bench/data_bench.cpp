// The main database: opening it, and 100 000 persons inserted in one transaction
// through the data module and through the bare SQLite C API, in the same run.
// Goal: the module at least half as fast as the bare inserts.
#include "data/dateformats.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "data/schema.h"
#include "settings/fmreg.h"
#include "settings/journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

using namespace kelvarinth;

namespace {

// Shared by both insertion benchmarks and by the larger case of the opening benchmark.
constexpr int NombrePersonnes = 100000;

// Builds a throwaway tree in a temporary directory. Settings store and journal are redirected into
// it, so runs leave the user's files alone. The constructor creates the template database under
// programme, which is what Efface's first start copies.
struct Banc {
    // Removes the whole tree when the static Banc is destroyed at exit.
    QTemporaryDir tmp;
    QString documents, programme;
    Banc()
    {
        documents = tmp.filePath(QStringLiteral("Documents/Kelvarinth"));
        programme = tmp.filePath(QStringLiteral("programme"));
        QDir().mkpath(programme + QLatin1Char('/') + QString::fromLatin1(NomDossierBaseInitiale));
        TFmReg::RedirigerMagasin(tmp.filePath(QStringLiteral("reglages.ini")));
        RedirigerJournal(tmp.filePath(QStringLiteral("journal")));
        CreeBaseAstro(programme + QLatin1Char('/') + QString::fromLatin1(NomDossierBaseInitiale) + QLatin1Char('/')
                      + QString::fromLatin1(NomFichierBase));
    }
    // Where the module keeps the working database, and the file the bare SQLite benchmark opens
    // directly.
    QString Base() const { return documents + QStringLiteral("/BDD/BDAST13/") + QString::fromLatin1(NomFichierBase); }
    // Back to a first start: the next MdAstroCreate copies the empty template.
    void Efface() const { QFile::remove(Base()); }
};

Banc& LeBanc()
{
    // Built once, on first use, and shared by every benchmark; by then main's QCoreApplication
    // already exists.
    static Banc b;
    return b;
}

// Deterministic rows: legal time advances 1800 s per index, so i = 3 lands 90 minutes after the
// base instant. Universal time is one hour earlier, and the name is Dupont3.
Etre Personne(int i)
{
    Etre e;
    e.Nom = QStringLiteral("Dupont%1").arg(i);
    e.Prenom = QStringLiteral("Hélène");
    // A null pseudo; the bare insert matches it by binding NULL to column 4.
    e.Pseudo = QString();
    e.Sexe = QStringLiteral("F");
    e.TpsLegal = DateHeure(QDate(1900, 1, 1), QTime(0, 0)).addSecs(qint64(i) * 1800);
    e.TpsUniversel = e.TpsLegal.addSecs(-3600);
    e.NatPaysCode = e.RevPaysCode = QStringLiteral("F");
    e.NatVille = e.RevVille = QStringLiteral("Saint-Étienne");
    e.NatLatitude = e.RevLatitude = QStringLiteral("4526");
    e.NatLongitude = e.RevLongitude = QStringLiteral("00423");
    e.Commentaire = QStringLiteral("Personne de test numéro %1").arg(i);
    return e;
}

// The same rows as plain UTF-8, made before the clock starts.
struct LigneC {
    // Only natal place fields are kept. The bare insert binds them to the residence columns too,
    // as Personne sets Rev equal to Nat.
    std::string nom, prenom, sexe, legal, universel, pays, ville, lat, lon, commentaire;
    // Value for the JourJulien column, computed here so no conversion falls inside the timed loop.
    double jj;
};

std::vector<LigneC> LignesC()
{
    std::vector<LigneC> r;
    r.reserve(NombrePersonnes);
    for (int i = 0; i < NombrePersonnes; ++i) {
        const Etre e = Personne(i);
        r.push_back({e.Nom.toStdString(), e.Prenom.toStdString(), e.Sexe.toStdString(),
                     TexteHorodatage(e.TpsLegal).toStdString(), TexteHorodatage(e.TpsUniversel).toStdString(),
                     e.NatPaysCode.toStdString(), e.NatVille.toStdString(), e.NatLatitude.toStdString(),
                     e.NatLongitude.toStdString(), e.Commentaire.toStdString(),
                     2415018.5 + DateHeureDepuis(e.TpsUniversel)});
    }
    return r;
}

void BM_OuvertureBase(benchmark::State& state)
{
    Banc& b = LeBanc();
    // Starts from the template, so rows left by another benchmark do not inflate the count.
    b.Efface();
    {
        TMdAstro md(TMdAstro::Chemins{b.documents, b.programme});
        md.MdAstroCreate();
        TMdAstro::Transaction t(md);
        // The database is filled with range(0) persons outside the timed loop; the loop times only
        // opening and closing.
        for (int i = 0; i < state.range(0); ++i) {
            Etre e = Personne(i);
            md.AjouteEtre(e);
        }
        t.Valide();
    }
    for (auto _ : state) {
        TMdAstro md(TMdAstro::Chemins{b.documents, b.programme});
        md.MdAstroCreate();
        benchmark::DoNotOptimize(md.TablesOuvertes());
        // Closed every iteration, so each pass opens the file afresh.
        md.MdAstroDestroy();
    }
    state.counters["personnes"] = double(state.range(0));
}
BENCHMARK(BM_OuvertureBase)->Arg(0)->Arg(NombrePersonnes)->Unit(benchmark::kMillisecond);

void BM_Insertion100000Module(benchmark::State& state)
{
    Banc& b = LeBanc();
    std::vector<Etre> personnes;
    personnes.reserve(NombrePersonnes);
    for (int i = 0; i < NombrePersonnes; ++i)
        personnes.push_back(Personne(i));
    for (auto _ : state) {
        // Deletion, template copy and opening are excluded; only the transaction is timed.
        state.PauseTiming();
        b.Efface();
        auto md = std::make_unique<TMdAstro>(TMdAstro::Chemins{b.documents, b.programme});
        md->MdAstroCreate();
        state.ResumeTiming();
        {
            TMdAstro::Transaction t(*md);
            for (Etre& e : personnes) {
                // The same objects are reinserted every iteration, so the id is set back to 0
                // before each insert.
                e.IdEtre = 0;
                if (!md->AjouteEtre(e))
                    state.SkipWithError("insertion refusée");
            }
            t.Valide();
        }
        state.PauseTiming();
        // Closing the module is kept out of the measured time.
        md.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * NombrePersonnes);
}
// Three fixed iterations, since each one inserts 100 000 rows.
BENCHMARK(BM_Insertion100000Module)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Insertion100000SqliteC(benchmark::State& state)
{
    Banc& b = LeBanc();
    const std::vector<LigneC> lignes = LignesC();
    for (auto _ : state) {
        state.PauseTiming();
        b.Efface();
        {
            // A first start copies the template, as for the module.
            TMdAstro md(TMdAstro::Chemins{b.documents, b.programme});
            md.MdAstroCreate();
        }
        sqlite3* db = nullptr;
        // READWRITE without CREATE: the file must already exist, which is why the module copied
        // the template just above.
        sqlite3_open_v2(b.Base().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        // IMMEDIATE takes the write lock at once; all rows go through one transaction, as in the
        // module benchmark.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO Etre (IdEtre, Nom, Prenom, Pseudo, Sexe, TpsLegal, TpsUniversel, NatPaysCode, "
                           "NatVille, NatLatitude, NatLongitude, NatLatNord, NatLongEst, RevPaysCode, RevVille, "
                           "RevLatitude, RevLongitude, RevLatNord, RevLongEst, Commentaire, JourJulien, IdGroupe) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &st, nullptr);
        // Ids are given explicitly from 1; each iteration starts from an empty copy, so they never
        // collide.
        int id = 0;
        for (const LigneC& l : lignes) {
            // SQLITE_STATIC is enough because the strings live in lignes, which outlasts every
            // step.
            auto texte = [st](int i, const std::string& s) { sqlite3_bind_text(st, i, s.data(), int(s.size()), SQLITE_STATIC); };
            sqlite3_bind_int(st, 1, ++id);
            texte(2, l.nom);
            texte(3, l.prenom);
            sqlite3_bind_null(st, 4);
            texte(5, l.sexe);
            texte(6, l.legal);
            texte(7, l.universel);
            texte(8, l.pays);
            texte(9, l.ville);
            texte(10, l.lat);
            texte(11, l.lon);
            // Columns 12-13 and 18-19 receive 1 for the natal and residence latitude and longitude
            // flags.
            sqlite3_bind_int(st, 12, 1);
            sqlite3_bind_int(st, 13, 1);
            texte(14, l.pays);
            texte(15, l.ville);
            texte(16, l.lat);
            texte(17, l.lon);
            sqlite3_bind_int(st, 18, 1);
            sqlite3_bind_int(st, 19, 1);
            texte(20, l.commentaire);
            sqlite3_bind_double(st, 21, l.jj);
            sqlite3_bind_null(st, 22);
            // A failed row is reported, and the loop goes on with the next one.
            if (sqlite3_step(st) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(db));
            // Reset lets the same prepared statement be rebound for the next row.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * NombrePersonnes);
}
BENCHMARK(BM_Insertion100000SqliteC)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Created before any benchmark builds Banc, and kept alive until main returns.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
