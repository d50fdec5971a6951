// Speed of the calculation core against an independent ephemeris library and against the
// cost of the trigonometry that a plain evaluation of the formulas needs.
//
// Yardstick: Debian's Swiss Ephemeris in Moshier mode (no ephemeris file), computing the
// same bodies (Sun .. Pluto, the node and the lunar apogee) from universal time, as ours,
// and its Placidus cusps with swe_houses, without and with its speed flag; once with its mean
// node and mean apogee, once with its true node and osculating apogee. The goals are judged
// against the cheaper of the two.
//
// Trigonometric floor: a plain evaluation of one pass over every body (CalLgLt) writes 350
// sines, cosines, tangents, arctangents and arcsines in its formulas; compiled, where the
// compiler drops repeated ones and pairs a sine with the cosine of the same argument, it
// makes 258 library calls worth 313 evaluations: 153 sin, 12 cos, 9 tan, 25 atan, 4 asin and
// 55 sincos (counted by intercepting the calls of the plain transcription kept in
// tests/calc/literal). Placidus cusps take 23 calls (7 tan, 10 atan, 1 cos, 5 sincos).
// BM_Plancher* make exactly those calls on varied arguments: no plain evaluation can be
// faster. The optimised pass makes 35 calls (4 sin, 17 atan, 14 sincos), CalPlaBel 40 (its
// second pass turns the first one's angles), the two passes of the speeds 37, the Placide
// cusps 8 (1 tan, 6 atan, 1 sincos).
//
// All instants are drawn from 1600-2100 and change at every iteration: a library that
// remembers its last instant gains nothing. Times are CPU times, each benchmark repeated and
// the fastest repetition kept: on a shared machine the others' load only ever adds time. The
// ratios printed at the end come from the same run.
#include "calc/aspects.h"
#include "calc/houses.h"
#include "calc/moon.h"
#include "calc/names.h"
#include "calc/positions.h"
#include "calc/sun.h"
#include "calc/timeangles.h"

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace kelvarinth;

namespace {

constexpr std::size_t NbInstants = 1024;  // a power of two

double Minimum(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}
// Many short repetitions, reported as their fastest (and median): on a loaded machine the
// fastest of many samples is the one the others disturbed least.
#define MESURE(f)                                                                              \
    BENCHMARK(f)->MinTime(0.1)->Repetitions(20)->ReportAggregatesOnly(true)->ComputeStatistics( \
        "min", Minimum)

// Julian centuries from J2000 spread over 1600-2100, in a scrambled order.
const std::array<double, NbInstants>& Instants()
{
    static const std::array<double, NbInstants> t = [] {
        std::array<double, NbInstants> a{};
        for (std::size_t k = 0; k < NbInstants; ++k)
            a[k] = -4.0 + 5.0 * std::fmod(0.5 + static_cast<double>(k) * 0.6180339887498949, 1.0);
        return a;
    }();
    return t;
}

double TDe(std::size_t k) { return Instants()[k & (NbInstants - 1)]; }

constexpr double LatitudeParis = 48.8667;
constexpr double LongitudeParis = 2.3333;

AstresDemandes Tous()
{
    AstresDemandes a;
    a.fill(true);
    return a;
}

// ---- Calculation core ----

void BM_CalLgLt(benchmark::State& state)
{
    const AstresDemandes astres = Tous();
    LatitudesPlanetes lat{};
    ParAstre<double> lon{};
    std::size_t k = 0;
    for (auto _ : state) {
        CalLgLt(astres, llCorrigee, lat, lon, TDe(k++));
        benchmark::DoNotOptimize(lon);
    }
}
MESURE(BM_CalLgLt);

// One full CalPlaBel: every body, their retrograde flags (nodes and Lilith included).
void BM_CalPlaBel(benchmark::State& state)
{
    const AstresDemandes astres = Tous();
    LatitudesPlanetes lat{};
    DrapeauxRetro retro{};
    ParAstre<double> lon{};
    std::size_t k = 0;
    for (auto _ : state) {
        CalPlaBel(astres, OptionsRetro{true, true}, lat, retro, lon, llCorrigee, TDe(k++));
        benchmark::DoNotOptimize(lon);
        benchmark::DoNotOptimize(retro);
    }
}
MESURE(BM_CalPlaBel);

void BM_Soleil(benchmark::State& state)
{
    std::size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(CalSoleil(TDe(k++), true));
}
MESURE(BM_Soleil);

void BM_Lune(benchmark::State& state)
{
    std::size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(CalLune(TDe(k++)));
}
MESURE(BM_Lune);

// RAMC and the cusps of house system 0 (Placide) .. 4 (Aucune).
void BM_Cuspides(benchmark::State& state)
{
    const int code = static_cast<int>(state.range(0));
    const double phi = Radians(LatitudeParis);
    const double longitude = Radians(LongitudeParis);
    ParMaison<double> ms{}, asc{};
    std::size_t k = 0;
    for (auto _ : state) {
        CalMsBel(code, ms, asc, phi, CalRAMC(TDe(k++), longitude));
        benchmark::DoNotOptimize(ms);
        benchmark::DoNotOptimize(asc);
    }
}
MESURE(BM_Cuspides)->DenseRange(dmPla, dmAuc);

// The 16 x 16 grid of one chart: every body, Ascendant and Midheaven, every aspect switched
// on with the default orbs.
void BM_GrilleAspects(benchmark::State& state)
{
    std::vector<ParAstre<double>> positions(64);
    const AstresDemandes astres = Tous();
    for (std::size_t k = 0; k < positions.size(); ++k) {
        LatitudesPlanetes lat{};
        CalLgLt(astres, llCorrigee, lat, positions[k], TDe(k));
        positions[k][plFor] = Centrer(positions[k][plLun] - positions[k][plSol] + 1.0);
    }
    ParAstreGrille<bool> avec;
    avec.fill(true);
    ParAspect<bool> aspects;
    aspects.fill(true);
    OrbesTheme orbes;
    orbes.parAspect = OrbesEnRadians(OrbesParDefaut);
    GrilleAspects grille{};
    std::size_t k = 0;
    for (auto _ : state) {
        const ParAstre<double>& p = positions[k++ & 63];
        CalGrilleTheme(p, p[plSol] + 1.0, p[plLun] + 2.0, astres, true, avec, aspects, orbes, grille);
        benchmark::DoNotOptimize(grille);
    }
}
MESURE(BM_GrilleAspects);

// What a chart asks of the core for its positions: one CalPlaBel pass and the Placide cusps.
void BM_PasseEtPlacide(benchmark::State& state)
{
    const AstresDemandes astres = Tous();
    const double phi = Radians(LatitudeParis);
    const double longitude = Radians(LongitudeParis);
    LatitudesPlanetes lat{};
    DrapeauxRetro retro{};
    ParAstre<double> lon{};
    ParMaison<double> ms{}, asc{};
    std::size_t k = 0;
    for (auto _ : state) {
        const double t = TDe(k++);
        CalPlaBel(astres, OptionsRetro{true, true}, lat, retro, lon, llCorrigee, t);
        CalMsBel(dmPla, ms, asc, phi, CalRAMC(t, longitude));
        benchmark::DoNotOptimize(lon);
        benchmark::DoNotOptimize(retro);
        benchmark::DoNotOptimize(ms);
    }
}
MESURE(BM_PasseEtPlacide);

// A natal computation: positions with retrograde flags, daily speeds, Placide cusps.
void BM_Natal(benchmark::State& state)
{
    const AstresDemandes astres = Tous();
    const double phi = Radians(LatitudeParis);
    const double longitude = Radians(LongitudeParis);
    LatitudesPlanetes lat{};
    DrapeauxRetro retro{};
    ParAstre<double> lon{}, vitesses{};
    ParMaison<double> ms{}, asc{};
    std::size_t k = 0;
    for (auto _ : state) {
        const double t = TDe(k++);
        CalPlaBel(astres, OptionsRetro{true, true}, lat, retro, lon, llCorrigee, t);
        CalVitessesRetro(astres, retro, vitesses, llCorrigee, TVersDateHeure(t));
        CalMsBel(dmPla, ms, asc, phi, CalRAMC(t, longitude));
        benchmark::DoNotOptimize(lon);
        benchmark::DoNotOptimize(vitesses);
        benchmark::DoNotOptimize(ms);
    }
}
MESURE(BM_Natal);

// ---- Swiss Ephemeris, Moshier mode ----

constexpr std::array<int, 12> CorpsSweMoyens{SE_SUN,     SE_MOON,   SE_MERCURY, SE_VENUS,
                                             SE_MARS,    SE_JUPITER, SE_SATURN, SE_URANUS,
                                             SE_NEPTUNE, SE_PLUTO,  SE_MEAN_NODE, SE_MEAN_APOG};
constexpr std::array<int, 12> CorpsSweVrais{SE_SUN,     SE_MOON,   SE_MERCURY, SE_VENUS,
                                            SE_MARS,    SE_JUPITER, SE_SATURN, SE_URANUS,
                                            SE_NEPTUNE, SE_PLUTO,  SE_TRUE_NODE, SE_OSCU_APOG};

void Swe(benchmark::State& state, const std::array<int, 12>& corps, int drapeaux)
{
    double xx[6];
    char erreur[AS_MAXCH];
    double cuspides[13], ascmc[10];
    std::size_t k = 0;
    for (auto _ : state) {
        const double jd = TVersJJ(TDe(k++));
        for (const int c : corps)
            if (swe_calc_ut(jd, c, SEFLG_MOSEPH | drapeaux, xx, erreur) < 0)
                state.SkipWithError(erreur);
        swe_houses(jd, LatitudeParis, LongitudeParis, 'P', cuspides, ascmc);
        benchmark::DoNotOptimize(xx);
        benchmark::DoNotOptimize(cuspides);
    }
}
void BM_SweMoshier(benchmark::State& state) { Swe(state, CorpsSweMoyens, 0); }
void BM_SweMoshierVitesses(benchmark::State& state) { Swe(state, CorpsSweMoyens, SEFLG_SPEED); }
void BM_SweMoshierNoeudEtApogeeVrais(benchmark::State& state) { Swe(state, CorpsSweVrais, 0); }
void BM_SweMoshierNoeudEtApogeeVraisVitesses(benchmark::State& state)
{
    Swe(state, CorpsSweVrais, SEFLG_SPEED);
}
MESURE(BM_SweMoshier);
MESURE(BM_SweMoshierVitesses);
MESURE(BM_SweMoshierNoeudEtApogeeVrais);
MESURE(BM_SweMoshierNoeudEtApogeeVraisVitesses);

// ---- Trigonometric floor of a plain evaluation ----

struct Appels {
    int sin = 0, cos = 0, tan = 0, atan = 0, asin = 0, sincos = 0;
    Appels operator*(int n) const { return {sin * n, cos * n, tan * n, atan * n, asin * n, sincos * n}; }
    Appels operator+(const Appels& a) const
    {
        return {sin + a.sin, cos + a.cos, tan + a.tan, atan + a.atan, asin + a.asin, sincos + a.sincos};
    }
    int Evaluations() const { return sin + cos + tan + atan + asin + 2 * sincos; }
};
// Calls of the plain transcription (see the head of this file).
constexpr Appels AppelsPasse{153, 12, 9, 25, 4, 55};
constexpr Appels AppelsPlacide{0, 1, 7, 10, 0, 5};

// Arguments of the sizes a pass meets: series arguments up to 4e4 rad (the Moon's over
// 1600-2100), quotients for the arctangents and tangents, sines for the arcsines.
struct Arguments {
    std::array<double, 4096> grand{}, quotient{}, unite{};
    Arguments()
    {
        std::uint64_t x = 88172645463325252ull;
        auto suivant = [&x] {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            return static_cast<double>(x >> 11) / 9007199254740992.0;  // [0, 1)
        };
        for (std::size_t k = 0; k < grand.size(); ++k) {
            grand[k] = (suivant() - 0.5) * 8e4;
            quotient[k] = (suivant() - 0.5) * 20.0;
            unite[k] = (suivant() - 0.5) * 1.9;
        }
    }
};

void Plancher(benchmark::State& state, const Appels& n)
{
    static const Arguments a;
    std::size_t k = 0;
    double somme = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < n.sin; ++i)
            somme += std::sin(a.grand[k++ & 4095]);
        for (int i = 0; i < n.cos; ++i)
            somme += std::cos(a.grand[k++ & 4095]);
        for (int i = 0; i < n.sincos; ++i) {
            const double x = a.grand[k++ & 4095];
            somme += std::sin(x) * std::cos(x);
        }
        for (int i = 0; i < n.tan; ++i)
            somme += std::tan(a.quotient[k++ & 4095]);
        for (int i = 0; i < n.atan; ++i)
            somme += std::atan(a.quotient[k++ & 4095]);
        for (int i = 0; i < n.asin; ++i)
            somme += std::asin(a.unite[k++ & 4095]);
        benchmark::DoNotOptimize(somme);
    }
    state.counters["evaluations"] = n.Evaluations();
}
// One plain pass; CalPlaBel with Placide cusps (two passes); a natal computation (CalPlaBel,
// two more passes for the speeds, Placide cusps).
void BM_PlancherPasse(benchmark::State& state) { Plancher(state, AppelsPasse); }
void BM_PlancherPasseEtPlacide(benchmark::State& state) { Plancher(state, AppelsPasse * 2 + AppelsPlacide); }
void BM_PlancherNatal(benchmark::State& state) { Plancher(state, AppelsPasse * 4 + AppelsPlacide); }
MESURE(BM_PlancherPasse);
MESURE(BM_PlancherPasseEtPlacide);
MESURE(BM_PlancherNatal);

// Keeps each benchmark's fastest CPU time per iteration (ns) for the ratios at the end.
class Rapporteur : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.aggregate_name == "min")
                ns[r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args)] =
                    r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

void Ratio(std::map<std::string, double>& ns, const char* texte, const char* a, const char* b, double but)
{
    if (!ns.count(a) || !ns.count(b) || ns[b] <= 0.0)
        return;
    const double r = ns[a] / ns[b];
    if (but > 0.0)
        std::printf("%-58s %8.1f ns / %8.1f ns = %6.2f  (goal >= %.0f: %s)\n", texte, ns[a], ns[b], r,
                    but, r >= but ? "met" : "NOT met");
    else
        std::printf("%-58s %8.1f ns / %8.1f ns = %6.2f\n", texte, ns[a], ns[b], r);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Rapporteur rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    benchmark::Shutdown();
    swe_close();
    auto& ns = rapporteur.ns;
    // The goals are judged against the cheaper of the two node and apogee choices.
    auto moindre = [&ns](const char* nom, const char* a, const char* b) {
        if (ns.count(a) && ns.count(b))
            ns[nom] = std::min(ns[a], ns[b]);
    };
    moindre("SweMoshier", "BM_SweMoshier", "BM_SweMoshierNoeudEtApogeeVrais");
    moindre("SweMoshierVitesses", "BM_SweMoshierVitesses", "BM_SweMoshierNoeudEtApogeeVraisVitesses");
    std::printf("\nRatios of the fastest CPU times in this run:\n");
    Ratio(ns, "Swiss Eph. Moshier + cusps / CalPlaBel + Placide", "SweMoshier", "BM_PasseEtPlacide", 20.0);
    Ratio(ns, "Swiss Eph. Moshier with speeds + cusps / natal", "SweMoshierVitesses", "BM_Natal", 6.0);
    Ratio(ns, "  mean node and apogee / CalPlaBel + Placide", "BM_SweMoshier", "BM_PasseEtPlacide", 0.0);
    Ratio(ns, "  true node, osculating apogee / CalPlaBel + Placide", "BM_SweMoshierNoeudEtApogeeVrais",
          "BM_PasseEtPlacide", 0.0);
    Ratio(ns, "  mean node and apogee, speeds / natal", "BM_SweMoshierVitesses", "BM_Natal", 0.0);
    Ratio(ns, "  true node, osculating apogee, speeds / natal", "BM_SweMoshierNoeudEtApogeeVraisVitesses",
          "BM_Natal", 0.0);
    Ratio(ns, "Trig floor of a plain pass / CalLgLt", "BM_PlancherPasse", "BM_CalLgLt", 0.0);
    Ratio(ns, "Trig floor of a plain CalPlaBel + Placide / ours", "BM_PlancherPasseEtPlacide",
          "BM_PasseEtPlacide", 0.0);
    Ratio(ns, "Trig floor of a plain natal computation / ours", "BM_PlancherNatal", "BM_Natal", 0.0);
    return 0;
}
