// Person list and place search with a large database (100 000 persons, 200 000 places
// in one country) against an empty one, in the same run: opening the person window,
// moving to its last person, and a place search by name start.
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "data/schema.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "shell/etre.h"
#include "shell/lieux.h"

#include <QApplication>
#include <QDir>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kelvarinth;

namespace {

struct Base {
    QTemporaryDir tmp;
    std::unique_ptr<TMdAstro> md;

    explicit Base(bool pleine)
    {
        const QString programme = tmp.filePath(QStringLiteral("programme"));
        const QString modele = programme + QLatin1Char('/') + QString::fromLatin1(NomDossierBaseInitiale);
        QDir().mkpath(modele);
        CreeBaseAstro(modele + QLatin1Char('/') + QString::fromLatin1(NomFichierBase));
        md = std::make_unique<TMdAstro>(TMdAstro::Chemins{tmp.filePath(QStringLiteral("docs")), programme});
        md->MdAstroCreate();
        QSqlQuery q(md->Base());
        Prepare(q, QStringLiteral("INSERT INTO Pays (IdPays, Nom) VALUES ('FRAN', 'France')"));
        Execute(q);
        if (!pleine)
            return;
        TMdAstro::Transaction t(*md);
        QSqlQuery e(md->Base());
        Prepare(e, QStringLiteral("INSERT INTO Etre (IdEtre, Nom, Prenom, Sexe, TpsUniversel, NatPaysCode, NatVille, "
                                  "NatLatitude, NatLongitude, NatLatNord, NatLongEst, RevLatitude, RevLongitude, "
                                  "RevLatNord, RevLongEst) VALUES (?, ?, ?, 'X', ?, 'FRAN', 'PARIS', '4852', '00220', "
                                  "1, 1, '4852', '00220', 1, 1)"));
        for (int i = 1; i <= 100000; ++i) {
            e.addBindValue(i);
            e.addBindValue(QStringLiteral("NOM%1").arg(i * 7919 % 100000, 6, 10, QLatin1Char('0')));
            e.addBindValue(QStringLiteral("Prenom%1").arg(i * 104729 % 100000, 6, 10, QLatin1Char('0')));
            e.addBindValue(ValeurHorodatage(DateHeure(QDate(1950, 1, 1).addDays(i % 20000), QTime(12, 0))));
            Execute(e);
        }
        QSqlQuery l(md->Base());
        Prepare(l, QStringLiteral("INSERT INTO Lieu (Nom, Latitude, Longitude, LatNord, LongEst, IdPays) "
                                  "VALUES (?, ?, ?, 1, 1, 'FRAN')"));
        for (int i = 0; i < 200000; ++i) {
            l.addBindValue(QStringLiteral("%1 LIEU %2").arg(i % 2 ? QStringLiteral("SAINT") : QStringLiteral("VILLE"))
                               .arg(i, 6, 10, QLatin1Char('0')));
            l.addBindValue(QStringLiteral("%1").arg(4000 + i % 1000, 4, 10, QLatin1Char('0')));
            l.addBindValue(QStringLiteral("00220"));
            Execute(l);
        }
        t.Valide();
    }
};

Base& LaBase(bool pleine)
{
    static Base vide(false);
    static Base grande(true);
    return pleine ? grande : vide;
}

// Opening the person window (list query, first rows, current person on the card).
void BM_OuvrirFenetrePersonnes(benchmark::State& state)
{
    Base& b = LaBase(state.range(0) != 0);
    for (auto _ : state) {
        TFmEtre f(*b.md);
        benchmark::DoNotOptimize(f.IdCourant());
    }
}
BENCHMARK(BM_OuvrirFenetrePersonnes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Moving to the last person of the list: the rows between are fetched.
void BM_AllerDernierePersonne(benchmark::State& state)
{
    Base& b = LaBase(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        TFmEtre f(*b.md);
        state.ResumeTiming();
        f.BtnDernierClick();
        benchmark::DoNotOptimize(f.IdCourant());
    }
}
BENCHMARK(BM_AllerDernierePersonne)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir reglages;
    TFmReg::RedirigerMagasin(reglages.filePath(QStringLiteral("reglages.ini")));
    RedirigerJournal(reglages.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
