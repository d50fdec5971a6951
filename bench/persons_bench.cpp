// Person list and place search with a large database (100 000 persons, 200 000 places
// in one country) against an empty one, in the same run: opening the person window,
// moving to its last person, scrolling its list to the end, and a place search by
// name start.
#include "data/collation.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "data/schema.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/nomsreglages.h"
#include "shell/etres/etre.h"
#include "shell/lieux/lieux.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTableView>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <sqlite3.h>

using namespace kelvarinth;

namespace {

constexpr int NombrePersonnes = 100000;
constexpr int NombreLieux = 200000;

// Fills the template database file with the bare SQLite library in one transaction
// (the program's own writers go row by row through Qt's query layer, far too slow for
// 300 000 rows); the data module then copies it as a user's first start does.
class Remplissage {
public:
    explicit Remplissage(const QString& fichier)
    {
        if (sqlite3_open_v2(fichier.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            Echec("ouverture");
        if (!EnregistreCollationFrancaise(db_))
            Echec("collation");
        // A throw-away file: no journal, no sync, and a cache that holds the whole
        // file, so that the randomly ordered name indexes are not written out and
        // read back at every row.
        Executer("PRAGMA journal_mode = OFF");
        Executer("PRAGMA synchronous = OFF");
        Executer("PRAGMA cache_size = -262144");
        Executer("BEGIN");
    }
    ~Remplissage() { sqlite3_close(db_); }

    void Executer(const char* sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Echec(sql);
    }
    sqlite3_stmt* Preparer(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
            Echec(sql);
        return s;
    }
    void Pas(sqlite3_stmt* s)
    {
        if (sqlite3_step(s) != SQLITE_DONE)
            Echec("insertion");
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    [[noreturn]] void Echec(const char* quoi)
    {
        throw std::runtime_error(std::string("remplissage: ") + quoi + ": " + sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_ = nullptr;
};

void BindTexte(sqlite3_stmt* s, int i, const QByteArray& t)
{
    sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

void Remplir(const QString& fichier, bool pleine)
{
    Remplissage r(fichier);
    r.Executer("INSERT INTO Pays (IdPays, Nom) VALUES ('FRAN', 'France')");
    if (pleine) {
        sqlite3_stmt* e = r.Preparer(
            "INSERT INTO Etre (IdEtre, Nom, Prenom, Sexe, TpsUniversel, NatPaysCode, NatVille, NatLatitude, "
            "NatLongitude, NatLatNord, NatLongEst, RevLatitude, RevLongitude, RevLatNord, RevLongEst) "
            "VALUES (?, ?, ?, 'X', ?, 'FRAN', 'PARIS', '4852', '00220', 1, 1, '4852', '00220', 1, 1)");
        for (int i = 1; i <= NombrePersonnes; ++i) {
            sqlite3_bind_int(e, 1, i);
            BindTexte(e, 2, QStringLiteral("NOM%1").arg(qint64(i) * 7919 % 100000, 6, 10, QLatin1Char('0')).toUtf8());
            BindTexte(e, 3, QStringLiteral("Prenom%1").arg(qint64(i) * 104729 % 100000, 6, 10, QLatin1Char('0')).toUtf8());
            BindTexte(e, 4, ValeurHorodatage(DateHeure(QDate(1950, 1, 1).addDays(i % 20000), QTime(12, 0)))
                                .toString().toUtf8());
            r.Pas(e);
        }
        sqlite3_finalize(e);
        sqlite3_stmt* l = r.Preparer("INSERT INTO Lieu (Nom, Latitude, Longitude, LatNord, LongEst, IdPays) "
                                     "VALUES (?, ?, '00220', 1, 1, 'FRAN')");
        for (int i = 0; i < NombreLieux; ++i) {
            BindTexte(l, 1, QStringLiteral("%1 LIEU %2")
                                .arg(i % 2 ? QStringLiteral("SAINT") : QStringLiteral("VILLE"))
                                .arg(i, 6, 10, QLatin1Char('0'))
                                .toUtf8());
            BindTexte(l, 2, QStringLiteral("%1").arg(4000 + i % 1000, 4, 10, QLatin1Char('0')).toUtf8());
            r.Pas(l);
        }
        sqlite3_finalize(l);
    }
    r.Executer("COMMIT");
}

struct Base {
    QTemporaryDir tmp;
    std::unique_ptr<TMdAstro> md;

    explicit Base(bool pleine)
    {
        const QString programme = tmp.filePath(QStringLiteral("programme"));
        const QString modele = programme + QLatin1Char('/') + QString::fromLatin1(NomDossierBaseInitiale);
        QDir().mkpath(modele);
        const QString fichier = modele + QLatin1Char('/') + QString::fromLatin1(NomFichierBase);
        CreeBaseAstro(fichier);
        Remplir(fichier, pleine);
        md = std::make_unique<TMdAstro>(TMdAstro::Chemins{tmp.filePath(QStringLiteral("docs")), programme});
        md->MdAstroCreate();
    }
};

// Made at first use, freed before the application object.
std::unique_ptr<Base> bases[2];

Base& LaBase(bool pleine)
{
    if (!bases[0]) {
        bases[0] = std::make_unique<Base>(false);
        bases[1] = std::make_unique<Base>(true);
    }
    return *bases[pleine ? 1 : 0];
}

// Opening the person window: list, first rows, current person on the card, shown and
// painted.
void BM_OuvrirFenetrePersonnes(benchmark::State& state)
{
    Base& b = LaBase(state.range(0) != 0);
    for (auto _ : state) {
        TFmEtre f(*b.md);
        f.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(f.IdCourant());
    }
}
BENCHMARK(BM_OuvrirFenetrePersonnes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opening the window again on the person current when it last closed, here the last
// one of the list: its row is counted along the order index, then that page is read.
void BM_OuvrirSurDernierePersonne(benchmark::State& state)
{
    Base& b = LaBase(state.range(0) != 0);
    qint32 id = 0;
    {
        TFmEtre f(*b.md);
        f.BtnDernierClick();
        id = f.IdCourant();
    }
    TFmReg().Ecrire(reg::IdEtre, id);
    for (auto _ : state) {
        TFmEtre f(*b.md);
        f.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(f.IdCourant());
    }
    TFmReg().Ecrire(reg::IdEtre, 0);
}
BENCHMARK(BM_OuvrirSurDernierePersonne)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Moving to the last person with the navigator, the list repainted there.
void BM_AllerDernierePersonne(benchmark::State& state)
{
    Base& b = LaBase(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        TFmEtre f(*b.md);
        f.show();
        QApplication::processEvents();
        state.ResumeTiming();
        f.BtnDernierClick();
        QApplication::processEvents();
        benchmark::DoNotOptimize(f.IdCourant());
    }
}
BENCHMARK(BM_AllerDernierePersonne)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Dragging the list's scroll bar to its end: the rows shown there are read and painted.
void BM_DefilerJusquALaFin(benchmark::State& state)
{
    Base& b = LaBase(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        TFmEtre f(*b.md);
        f.show();
        QApplication::processEvents();
        QScrollBar* barre = f.Liste()->verticalScrollBar();
        state.ResumeTiming();
        barre->setValue(barre->maximum());
        QApplication::processEvents();
        benchmark::DoNotOptimize(barre->value());
    }
}
BENCHMARK(BM_DefilerJusquALaFin)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A place search by name start in the country's places.
void BM_RechercheLieuParDebut(benchmark::State& state)
{
    Base& b = LaBase(state.range(0) != 0);
    TFmLieux d(*b.md, nullptr, QString(), QStringLiteral("FRAN"));
    int n = 0;
    for (auto _ : state) {
        d.AllerA(QStringLiteral("SAINT LIEU %1").arg((n++ * 2 + 1) % 200000, 6, 10, QLatin1Char('0')));
        benchmark::DoNotOptimize(d.LieuCourant());
    }
}
BENCHMARK(BM_RechercheLieuParDebut)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The offscreen platform reports at every window shown that it ignores size hints.
QtMessageHandler messagesQt = nullptr;
void FiltrerMessages(QtMsgType type, const QMessageLogContext& contexte, const QString& message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")) && messagesQt)
        messagesQt(type, contexte, message);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    messagesQt = qInstallMessageHandler(FiltrerMessages);
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir reglages;
    TFmReg::RedirigerMagasin(reglages.filePath(QStringLiteral("reglages.ini")));
    RedirigerJournal(reglages.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& b : bases)
        b.reset();
    return 0;
}
