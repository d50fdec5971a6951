// Cost of a full graphic chart against the position passes it needs, and of the searches
// behind returns and lunations.
//
// A full graphic chart (natal + speeds + grids + transits + both progressions) needs nine
// position passes: CalPlaBel at the chart instant (2: the instant and 15 minutes later),
// the speeds (2: half a day either side; the retrograde flags are CalTheme's), transits
// and secondary progressions (2 each, CalPlaBel), symbolic progressions (1, longitudes
// only). BM_PassesNecessaires runs exactly those passes with the same body sets;
// everything a chart adds (houses, parts, points, glyph levels, grids, equatorial
// coordinates) is the difference. The goal: the chart costs at most 1.3 times its passes.
#include "calc/positions.h"
#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/detailleur.h"
#include "chart/lunaisons.h"
#include "chart/mobiles.h"
#include "chart/pipeline.h"
#include "chart/revolutions.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

using namespace kelvarinth;

namespace {

constexpr int PassesParTheme = 9;

PersonneTheme Etre()
{
    PersonneTheme p;
    p.TpsUniversel = EncodeDateHeure(1990, 5, 17, 14, 30);
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.Natal = CoordonneesLieu{"4852", true, "00220", true, "France", "Paris"};
    p.Residence = p.Natal;
    return p;
}

Theme ThemeComplet()
{
    Theme th;
    th.Reglages = ParametresParDefaut(0);
    th.Affichage = AffichageTheme{true, true, true, true, true, true};
    InitThemeNatal(th, Etre(), EncodeDateHeure(2026, 12, 13, 12, 0));
    return th;
}

void BM_PassePositions(benchmark::State& state)
{
    ParAstre<bool> tous;
    tous.fill(true);
    LatitudesPlanetes lat{};
    ParAstre<double> lon{};
    double t = -0.0962;
    for (auto _ : state) {
        CalLgLt(tous, llCorrigee, lat, lon, t);
        benchmark::DoNotOptimize(lon);
        t += 1e-9;
    }
}
BENCHMARK(BM_PassePositions)->Repetitions(5)->ReportAggregatesOnly(true);

// The nine passes of a full graphic chart, with the chart's body sets and instants.
struct Passes {
    Theme th = ThemeComplet();
    double t = th.SiecleTheme;
    double dh = TVersDateHeure(t);
    double tTravail = DateHeureVersT(th.DateTravail);
    double tProg = TProgresse(tTravail, t);
    LatitudesPlanetes lat{};
    DrapeauxRetro retro{};
    ParAstre<double> lon{};

    void Calcule()
    {
        const ParametresTheme& r = th.Reglages;
        const OptionsRetro opt{};
        CalPlaBel(r.AstresVisibles, opt, lat, retro, lon, r.LilithCal, t);
        CalLgLt(r.AstresVisibles, r.LilithCal, lat, lon, DateHeureVersT(DecaleDateHeure(dh, -0.5)));
        CalLgLt(r.AstresVisibles, r.LilithCal, lat, lon, DateHeureVersT(DecaleDateHeure(dh, 0.5)));
        CalPlaBel(r.TransitsVisibles, opt, lat, retro, lon, r.LilithCal, tTravail);
        CalPlaBel(r.ProgresVisibles, opt, lat, retro, lon, r.LilithCal, tProg);
        CalLgLt(r.ProgSymVisibles, r.LilithCal, lat, lon, t);
        benchmark::DoNotOptimize(lon);
        benchmark::DoNotOptimize(retro);
    }
};

void BM_PassesNecessaires(benchmark::State& state)
{
    Passes p;
    for (auto _ : state)
        p.Calcule();
    state.counters["passes"] = PassesParTheme;
}
BENCHMARK(BM_PassesNecessaires);

double TempsProcessus()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e9 + ts.tv_nsec;
}

// The chart and its passes measured in turns, in thread CPU time, so that a machine
// shared with other work slows both alike; the ratio is the counter "rapport".
void BM_RapportThemePasses(benchmark::State& state)
{
    Passes p;
    Theme th = ThemeComplet();
    double tempsPasses = 0.0, tempsTheme = 0.0;
    constexpr int Lot = 50;
    for (auto _ : state) {
        const double t0 = TempsProcessus();
        for (int i = 0; i < Lot; ++i)
            p.Calcule();
        const double t1 = TempsProcessus();
        for (int i = 0; i < Lot; ++i) {
            CalculeThemeGraphique(th);
            benchmark::DoNotOptimize(th.GrillePro);
        }
        const double t2 = TempsProcessus();
        tempsPasses += t1 - t0;
        tempsTheme += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations()) * Lot;
    state.counters["theme_ns"] = tempsTheme / n;
    state.counters["passes_ns"] = tempsPasses / n;
    state.counters["rapport"] = tempsTheme / tempsPasses;
}
BENCHMARK(BM_RapportThemePasses)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ThemeGraphiqueComplet(benchmark::State& state)
{
    Theme th = ThemeComplet();
    for (auto _ : state) {
        CalculeThemeGraphique(th);
        benchmark::DoNotOptimize(th.GrillePro);
    }
}
BENCHMARK(BM_ThemeGraphiqueComplet)->Repetitions(5)->ReportAggregatesOnly(true);

// The inspector's content of a full chart with every list on: the rebuild that follows
// each change of a chart window.
void BM_ContenuTheme(benchmark::State& state)
{
    Theme th = ThemeComplet();
    th.Reglages.PointsVisibles.fill(true);
    CalculeThemeGraphique(th);
    OptionsDetailleur o;
    o.Repartition = o.Sabian = o.Declinaison = o.PasJournalier = o.Parts = o.AutresPoints = o.Secondes = true;
    std::size_t lignes = 0;
    for (auto _ : state) {
        const ContenuDetailleur c = ContenuTheme(th, "Thème natal", o);
        lignes = c.Arbre.size();
        benchmark::DoNotOptimize(c);
    }
    state.counters["noeuds"] = static_cast<double>(lignes);
}
BENCHMARK(BM_ContenuTheme)->Repetitions(5)->ReportAggregatesOnly(true);

// One animation step: the moving rings of the next working date, then the inspector.
void BM_PasAnimation(benchmark::State& state)
{
    Theme th = ThemeComplet();
    CalculeThemeGraphique(th);
    OptionsDetailleur o;
    o.Repartition = o.Sabian = o.Declinaison = o.PasJournalier = o.Parts = o.AutresPoints = o.Secondes = true;
    for (auto _ : state) {
        th.DateTravail += 1.0;
        CalculerAnneauxMobiles(th, nullptr);
        benchmark::DoNotOptimize(ContenuTheme(th, "Thème natal", o));
    }
}
BENCHMARK(BM_PasAnimation)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RevolutionSolaire(benchmark::State& state)
{
    const PersonneTheme p = Etre();
    const double w = EncodeDateHeure(2026, 12, 13, 12, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(RevolutionSolaire(p.SiecleNatal, w));
}
BENCHMARK(BM_RevolutionSolaire);

void BM_RevolutionLunaire(benchmark::State& state)
{
    const double w = EncodeDateHeure(2026, 12, 13, 12, 0);
    const double lune = Radians(123.4);
    for (auto _ : state)
        benchmark::DoNotOptimize(RevolutionLunaire(lune, w));
}
BENCHMARK(BM_RevolutionLunaire);

// Every new moon of one year with the eight phases of its lunation.
void BM_LunaisonsUneAnnee(benchmark::State& state)
{
    const double debut = DateHeureVersT(EncodeDateHeure(2026, 1, 1));
    int lunaisons = 0;
    for (auto _ : state) {
        lunaisons = 0;
        double x = debut;
        for (;;) {
            const MomentPhase nl = NouvelleLune(x, false);
            if (nl.T >= debut + 0.01)
                break;
            benchmark::DoNotOptimize(PhasesLunaison(nl.T));
            ++lunaisons;
            x = nl.T + 0.0007;
        }
    }
    state.counters["lunaisons"] = lunaisons;
}
BENCHMARK(BM_LunaisonsUneAnnee)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration to print the ratios at the end.
class Rapporteur : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    std::map<std::string, double> compteurs;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // CPU time: the machine may be shared, and wall time then measures the others too.
        // With repetitions the median stands for the benchmark.
        for (const Run& r : runs)
            if (r.aggregate_name.empty() || r.aggregate_name == "median") {
                ns[r.run_name.function_name] =
                    r.GetAdjustedCPUTime() * (r.time_unit == benchmark::kMillisecond ? 1e6 : 1.0);
                for (const auto& [nom, c] : r.counters)
                    compteurs[r.run_name.function_name + "." + nom] = c.value;
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Rapporteur rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    benchmark::Shutdown();
    auto& ns = rapporteur.ns;
    auto& c = rapporteur.compteurs;
    if (ns.count("BM_PassePositions"))
        std::printf("\nA bare full position pass: %.0f ns CPU\n", ns["BM_PassePositions"]);
    if (c.count("BM_RapportThemePasses.rapport"))
        std::printf("Full graphic chart: %.0f ns; the %d position passes it needs: %.0f ns; "
                    "chart / passes = %.3f (goal <= 1.3)\n",
                    c["BM_RapportThemePasses.theme_ns"], PassesParTheme, c["BM_RapportThemePasses.passes_ns"],
                    c["BM_RapportThemePasses.rapport"]);
    return 0;
}
