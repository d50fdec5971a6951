// Legal time to universal time over the generated template: conversions per second,
// for a mix of countries and dates and for each kind of answer.
#include "data/legaltime.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

using namespace kelvarinth;

namespace {

struct Demande {
    QString pays;
    Secondes legal;
};

BaseEnLecture& Base()
{
    static BaseEnLecture base(QStringLiteral(KELVARINTH_MODELE));
    return base;
}

// Every country of the template, each at random legal times from 1900 to 2037.
const std::vector<Demande>& Melange()
{
    static const std::vector<Demande> d = [] {
        std::vector<QString> pays;
        QSqlQuery q(Base().db());
        q.exec(QStringLiteral("SELECT IdPays FROM Pays ORDER BY IdPays"));
        while (q.next())
            pays.push_back(q.value(0).toString());
        std::mt19937_64 alea(1950);
        std::uniform_int_distribution<Secondes> t(SecondesDepuisCivile(1900, 1, 1), SecondesDepuisCivile(2037, 12, 31));
        std::vector<Demande> r;
        for (int i = 0; i < 4096; ++i)
            r.push_back({pays[i % pays.size()], t(alea)});
        return r;
    }();
    return d;
}

void BM_ConversionMelange(benchmark::State& state)
{
    BaseHoraire source(Base().db());
    const auto& demandes = Melange();
    std::size_t i = 0;
    for (auto _ : state) {
        const Demande& d = demandes[i++ % demandes.size()];
        benchmark::DoNotOptimize(ConvertitTempsLegal(source, d.pays, d.legal, 2.0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConversionMelange);

// One answer of each kind, France: zone with its summer periods, a regime before the
// zone, a repeated hour, a skipped hour, local mean time.
void BM_ConversionCas(benchmark::State& state)
{
    static const Secondes cas[] = {SecondesDepuisCivile(2024, 7, 1, 12), SecondesDepuisCivile(1900, 6, 1, 12),
                                   SecondesDepuisCivile(2024, 10, 27, 2, 30), SecondesDepuisCivile(2024, 3, 31, 2, 30),
                                   SecondesDepuisCivile(1880, 1, 1, 12)};
    BaseHoraire source(Base().db());
    const Secondes legal = cas[state.range(0)];
    const QString pays = QStringLiteral("FRAN");
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertitTempsLegal(source, pays, legal, 2.0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConversionCas)->DenseRange(0, 4)->ArgName("ete_regime_double_saute_lmt");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
