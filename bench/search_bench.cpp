// Cost of the searches' stepping loops. A transit search of the default moving bodies to
// the natal planets over 100 years at one step a day, against its bare position passes
// (the same bodies at the same instants, nothing else): the goal is at most twice the
// passes. And 100 solar returns with their houses: the goal is under 50 ms.
#include "calc/positions.h"
#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/parametres.h"
#include "chart/pipeline.h"
#include "chart/rchrevsol.h"
#include "chart/rchtransits.h"

#include <benchmark/benchmark.h>

using namespace kelvarinth;

namespace {

PersonneTheme Etre()
{
    PersonneTheme p;
    p.TpsUniversel = EncodeDateHeure(1990, 5, 17, 14, 30);
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.Natal = CoordonneesLieu{"4852", true, "00220", true, "France", "Paris"};
    p.Residence = CoordonneesLieu{"4545", true, "00451", true, "France", "Lyon"};
    return p;
}

NatalRecherche Natal()
{
    Theme th;
    th.Reglages = ParametresParDefaut(18);
    th.Reglages.AstresVisibles.fill(true);
    InitThemeNatal(th, Etre(), Etre().TpsUniversel, 18);
    CalTheme(th);
    return NatalDuTheme(th);
}

const double Debut = EncodeDateHeure(2000, 1, 1);
const double Fin = EncodeDateHeure(2100, 1, 1);

void BM_RechercheTransits100Ans(benchmark::State& state)
{
    const NatalRecherche n = Natal();
    RechercheTransits r;
    r.Debut = Debut;
    r.Fin = Fin;
    r.Selection = SelectionTransitsParDefaut(false);
    long lignes = 0;
    for (auto _ : state) {
        const BilanRecherche b = ChercheTransits(n, r, [&](const PassageTransit& p) {
            benchmark::DoNotOptimize(p);
            ++lignes;
        });
        benchmark::DoNotOptimize(b);
    }
    state.counters["lignes"] = static_cast<double>(lignes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RechercheTransits100Ans)->Unit(benchmark::kMillisecond);

// The same positions at the same instants and nothing else.
void BM_PassesNues100Ans(benchmark::State& state)
{
    const NatalRecherche n = Natal();
    const ParAstre<bool> mobiles = SelectionTransitsParDefaut(false).Mobiles;
    const double debut = DateHeureVersT(Debut), fin = DateHeureVersT(Fin);
    const long pas = NombrePas(debut, fin, PasTransits);
    ParAstre<double> bel{};
    for (auto _ : state) {
        for (long k = -1; k < pas; ++k) {
            CalTraBel(mobiles, n.ModeLilith, n.MsBel[msMaison1], FinDuPas(debut, fin, PasTransits, k), bel, nullptr);
            benchmark::DoNotOptimize(bel);
        }
    }
}
BENCHMARK(BM_PassesNues100Ans)->Unit(benchmark::kMillisecond);

void BM_CentRevolutionsSolaires(benchmark::State& state)
{
    const PersonneTheme etre = Etre();
    const ParametresTheme reglages = ParametresParDefaut(21);
    const LieuTheme residence = LieuDepuisCoordonnees(etre.Residence);
    RechercheRevSol r;
    r.Mode = ModeRevSol::Astre;
    r.Element = plLun;
    r.Condition = msMaison5;
    for (auto _ : state) {
        const BilanRecherche b = ChercheRevolutionsSolaires(etre, residence, reglages, r, [](const LigneRevSol& l) {
            benchmark::DoNotOptimize(l);
        });
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_CentRevolutionsSolaires)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
