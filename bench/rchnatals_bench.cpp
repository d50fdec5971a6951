// The search in all natal charts over 100 000 persons against casting their charts
// alone: the search adds reading the persons from the database, testing the condition,
// writing the rows found (about one person in twelve for the Sun in Lion) and letting
// events through every few hundred persons; it should cost at most twice the casting.
#include "chart/derives.h"
#include "chart/pipeline.h"
#include "chart/rchnatals.h"
#include "data/mdastro.h"
#include "data/schema.h"
#include "data/tableetres.h"
#include "search/recherche/rchsimplenatals.h"
#include "settings/chartsettings.h"
#include "settings/fmreg.h"
#include "settings/journal.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <sqlite3.h>

using namespace kelvarinth;

namespace {

constexpr int NombrePersonnes = 100000;

struct Personne {
    std::string prenom, tu, lat, lon;
    bool nord, est;
    double jj;
};

// Births spread over a century and over latitudes from 60 S to 69 N.
std::vector<Personne> Personnes()
{
    std::vector<Personne> p;
    p.reserve(NombrePersonnes);
    for (int i = 0; i < NombrePersonnes; ++i) {
        // Fractional days step through about a century from day 7300: 100000 × 0.3652 ≈ 36520
        // days, and (i % 97) / 97 shifts the time of day. For example, i = 1 gives 7300.3755,
        // which is day 7300 at 540 minutes, or 09:00.
        const double instant = 7300.0 + i * 0.3652 + (i % 97) / 97.0;  // days since 30/12/1899
        const int jours = static_cast<int>(instant);
        const int minutes = static_cast<int>((instant - jours) * 1440.0);
        const DateHeureDecodee d = DecodeDateHeure(jours);
        char tu[40];
        std::snprintf(tu, sizeof tu, "%04d-%02d-%02dT%02d:%02d:00.000", d.annee, d.mois, d.jour, minutes / 60,
                      minutes % 60);
        // Gives latitudes from −60 to 68. For example, i = 4 gives 148 % 129 − 60 = −41, so nord
        // is false and the text is "4128", the absolute degrees followed by (i·7) % 60.
        const int lat = (i * 37) % 129 - 60;
        char latTexte[8], lonTexte[8];
        std::snprintf(latTexte, sizeof latTexte, "%02d%02d", std::abs(lat), (i * 7) % 60);
        std::snprintf(lonTexte, sizeof lonTexte, "%03d%02d", (i * 13) % 180, (i * 11) % 60);
        char prenom[16];
        // 7919 has no factor 2 or 5, so i → i·7919 mod 100000 is a bijection. Each first name is
        // distinct, but the names do not follow insertion order.
        std::snprintf(prenom, sizeof prenom, "P%06d", (i * 7919) % NombrePersonnes);
        // jj uses the truncated minutes, so it matches the tu text. 2415018.5 is the Julian day at
        // 0h on 30/12/1899, the origin of the day count.
        p.push_back({prenom, tu, latTexte, lonTexte, lat >= 0, i % 2 == 0,
                     jours + minutes / 1440.0 + 2415018.5});
    }
    return p;
}

void Echec(sqlite3* db, const char* quoi)
{
    throw std::runtime_error(std::string(quoi) + ": " + sqlite3_errmsg(db));
}

// The template database filled with the bare SQLite library in one transaction.
void Remplir(const QString& fichier, const std::vector<Personne>& personnes)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(fichier.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        Echec(db, "ouverture");
    // Putting all the inserts in one transaction, with no journal and no sync, keeps the build of
    // 100000 rows short. COMMIT below ends the transaction.
    sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* e = nullptr;
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO Etre (IdEtre, Nom, Prenom, Sexe, TpsUniversel, NatLatitude, NatLongitude, "
                           "NatLatNord, NatLongEst, RevLatitude, RevLongitude, RevLatNord, RevLongEst, JourJulien) "
                           "VALUES (?, 'NOM', ?, 'X', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &e, nullptr) != SQLITE_OK)
        Echec(db, "préparation");
    // Ids start at 1 because of the pre-increment.
    int id = 0;
    for (const Personne& p : personnes) {
        sqlite3_bind_int(e, 1, ++id);
        // SQLITE_STATIC binds without a copy. That works here because the bound strings stay alive
        // in the vector through each step.
        sqlite3_bind_text(e, 2, p.prenom.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(e, 3, p.tu.c_str(), -1, SQLITE_STATIC);
        // The residence columns take the same values as the natal ones: 4/8 latitude, 5/9
        // longitude, 6/10 north, 7/11 east.
        for (int k : {4, 8})
            sqlite3_bind_text(e, k, p.lat.c_str(), -1, SQLITE_STATIC);
        for (int k : {5, 9})
            sqlite3_bind_text(e, k, p.lon.c_str(), -1, SQLITE_STATIC);
        for (int k : {6, 10})
            sqlite3_bind_int(e, k, p.nord);
        for (int k : {7, 11})
            sqlite3_bind_int(e, k, p.est);
        sqlite3_bind_double(e, 12, p.jj);
        if (sqlite3_step(e) != SQLITE_DONE)
            Echec(db, "insertion");
        // Reset lets the same statement run again. Each round rebinds every parameter.
        sqlite3_reset(e);
    }
    sqlite3_finalize(e);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        Echec(db, "validation");
    sqlite3_close(db);
}

// Holds the template database in a temporary folder, the module opened on it, and the persons read
// once. All four benchmarks share it.
struct Base {
    QTemporaryDir tmp;
    std::unique_ptr<TMdAstro> md;
    std::vector<PersonneTheme> personnes;  // as the search reads them

    Base()
    {
        const QString programme = tmp.filePath(QStringLiteral("programme"));
        const QString modele = programme + QLatin1Char('/') + QString::fromLatin1(NomDossierBaseInitiale);
        QDir().mkpath(modele);
        const QString fichier = modele + QLatin1Char('/') + QString::fromLatin1(NomFichierBase);
        // The schema must exist before Remplir inserts into Etre.
        CreeBaseAstro(fichier);
        Remplir(fichier, Personnes());
        md = std::make_unique<TMdAstro>(TMdAstro::Chemins{tmp.filePath(QStringLiteral("docs")), programme});
        md->MdAstroCreate();
        LectureNaissances l(ListeEtres(*md, false, std::nullopt));
        NaissanceEtre n;
        while (l.Suivante(n))
            personnes.push_back(PersonneNatale(n));
    }
};

std::unique_ptr<Base> base;

// Builds the base on first use. Each benchmark calls this before its timed loop, so building
// 100000 rows is never measured.
Base& LaBase()
{
    if (!base)
        base = std::make_unique<Base>();
    return *base;
}

// The reference: every natal chart cast, nothing read or written.
void BM_CasterThemes(benchmark::State& state)
{
    Base& b = LaBase();
    const ParametresTheme reglages = LireParametresTheme(22);
    for (auto _ : state) {
        double somme = 0.0;
        for (const PersonneTheme& p : b.personnes) {
            Theme th;
            th.Reglages = reglages;
            InitThemeNatal(th, p, p.TpsUniversel);
            CalculeThemeNatal(th);
            // Summing a result and passing it to DoNotOptimize keeps the casting loop from being
            // optimised away.
            somme += th.PlBel[plSol];
        }
        benchmark::DoNotOptimize(somme);
    }
    state.counters["personnes"] = double(b.personnes.size());
}
BENCHMARK(BM_CasterThemes)->Unit(benchmark::kMillisecond);

// Reading the persons alone, in the list's order, as the search reads them.
void BM_LirePersonnes(benchmark::State& state)
{
    Base& b = LaBase();
    for (auto _ : state) {
        LectureNaissances l(ListeEtres(*b.md, false, std::nullopt));
        NaissanceEtre n;
        double somme = 0.0;
        while (l.Suivante(n))
            somme += PersonneNatale(n).SiecleNatal;
        benchmark::DoNotOptimize(somme);
    }
}
BENCHMARK(BM_LirePersonnes)->Unit(benchmark::kMillisecond);

// The window's whole run: the Sun in Lion over every person.
void BM_RechercheTousThemesNatals(benchmark::State& state)
{
    Base& b = LaBase();
    TFmRchSimpleNatals w(*b.md, {});
    // The window is set up once, outside the loop. Every iteration then reruns the same search
    // from BtnDemarrerClick.
    w.Choisir(ModeRchNatals::Astre, plSol, 4);
    for (auto _ : state) {
        w.BtnDemarrerClick();
        benchmark::DoNotOptimize(w.Ids().size());
    }
    // Both counters reflect the last run of the search.
    state.counters["personnes"] = double(w.PersonnesVues());
    state.counters["lignes"] = double(w.Ids().size());
}
BENCHMARK(BM_RechercheTousThemesNatals)->Unit(benchmark::kMillisecond);

// A condition met by nobody: reading and casting alone, no row written.
void BM_RechercheSansResultat(benchmark::State& state)
{
    Base& b = LaBase();
    TFmRchSimpleNatals w(*b.md, {});
    w.Choisir(ModeRchNatals::Astre, plSol, std::nullopt);
    for (auto _ : state) {
        w.BtnDemarrerClick();
        benchmark::DoNotOptimize(w.PersonnesVues());
    }
}
BENCHMARK(BM_RechercheSansResultat)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // This is set before QApplication is built, so the benchmark runs with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Test mode is enabled before anything asks QStandardPaths for a location.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir reglages;
    // Settings and journal go into a temporary folder that lives until main returns.
    TFmReg::RedirigerMagasin(reglages.filePath(QStringLiteral("reglages.ini")));
    RedirigerJournal(reglages.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // base is a namespace-scope object. Without this reset it would be destroyed after main
    // returns, after app and reglages are gone. Resetting here ends its module and temporary
    // folder while both still exist.
    base.reset();
    return 0;
}
