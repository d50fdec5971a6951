// Cost of the searches' stepping loops. A transit search of the default moving bodies to
// the natal planets over 100 years at one step a day, against its bare position passes
// (the same bodies at the same instants, nothing else): the goal is at most twice the
// passes; and the same search stepping over Swiss Ephemeris in Moshier mode (comparison
// only, never in the program), which it must beat ten times. And 100 solar returns with
// their houses: the goal is under 50 ms. The ratios are printed after the table.
#include "calc/positions.h"
#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/parametres.h"
#include "chart/pipeline.h"
#include "chart/rchrevsol.h"
#include "chart/rchtransits.h"

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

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

// ---- The same search stepping over Swiss Ephemeris (Moshier) ----

// The default moving bodies: Sun .. Pluto, the mean node (the south node opposite it),
// the mean apogee for Lilith; Fortune from the Moon and the Sun against the natal
// Ascendant, as the program's transit positions take it.
constexpr int CorpsSwe[] = {SE_SUN,    SE_MOON,   SE_MERCURY, SE_VENUS, SE_MARS,      SE_JUPITER,
                            SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO, SE_MEAN_NODE, SE_MEAN_APOG};

struct PositionsSwe {
    double ascendant = 0.0;
    double xx[6] = {};
    char erreur[AS_MAXCH] = {};

    double Un(int corps, double jd)
    {
        swe_calc_ut(jd, corps, SEFLG_MOSEPH, xx, erreur);
        return Radians(xx[0]);
    }
    // Longitude of body b (TAstre order) at jd.
    double Astre(int b, double jd)
    {
        if (b < 11)
            return b == plSud ? Centrer(Un(SE_MEAN_NODE, jd) + kPi) : Un(CorpsSwe[b], jd);
        if (b == plLil)
            return Un(SE_MEAN_APOG, jd);
        return Centrer(ascendant + Un(SE_MOON, jd) - Un(SE_SUN, jd));
    }
    void Tous(double jd, ParAstre<double>& bel)
    {
        for (int i = 0; i < 12; ++i) {
            swe_calc_ut(jd, CorpsSwe[i], SEFLG_MOSEPH, xx, erreur);
            const std::size_t k = static_cast<std::size_t>(i < 11 ? i : plLil);
            bel[k] = Radians(xx[0]);
        }
        bel[plSud] = Centrer(bel[plNor] + kPi);
        bel[plFor] = Centrer(ascendant + bel[plLun] - bel[plSol]);
    }
};

void BM_RechercheTransitsSwe100Ans(benchmark::State& state)
{
    const NatalRecherche n = Natal();
    std::vector<double> visees;
    for (std::size_t i = 0; i < NbPlanetes; ++i)
        visees.push_back(n.PlBel[i]);
    std::sort(visees.begin(), visees.end());
    const double jdDebut = DateHeureVersJJ(Debut), jdFin = DateHeureVersJJ(Fin);
    const long pas = static_cast<long>(std::floor(jdFin - jdDebut)) + 1;
    PositionsSwe swe;
    swe.ascendant = n.MsBel[msMaison1];
    long lignes = 0;
    for (auto _ : state) {
        ParAstre<double> avant{}, apres{};
        swe.Tous(jdDebut - 1.0, avant);
        for (long k = 0; k < pas; ++k) {
            const double jd = jdDebut + static_cast<double>(k), jd0 = jd - 1.0;
            swe.Tous(jd, apres);
            for (int b = 0; b < static_cast<int>(NbAstres); ++b) {
                const double p = avant[static_cast<std::size_t>(b)], c = apres[static_cast<std::size_t>(b)];
                const double d = EcartSigne(c, p);
                const double bas = d >= 0.0 ? p : c;
                for (const double v : visees) {
                    if (!(Centrer(v - bas) < std::fabs(d)))
                        continue;
                    // Bisection of the passage, to the precision of the program's search.
                    double a = jd0, z = jd;
                    while (z - a > 3e-8) {
                        const double m = 0.5 * (a + z);
                        const double e = EcartSigne(swe.Astre(b, m), v);
                        ((d >= 0.0) == (e >= 0.0) ? z : a) = m;
                    }
                    benchmark::DoNotOptimize(z);
                    ++lignes;
                }
            }
            avant = apres;
        }
    }
    state.counters["lignes"] = static_cast<double>(lignes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RechercheTransitsSwe100Ans)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's processor time for the ratios printed at the end (the
// machine is shared: wall time measures the other users too).
class Rapporteur : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                temps[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> temps;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Rapporteur r;
    benchmark::RunSpecifiedBenchmarks(&r);
    benchmark::Shutdown();
    swe_close();
    const auto t = [&](const char* nom) {
        const auto it = r.temps.find(nom);
        return it == r.temps.end() ? 0.0 : it->second;
    };
    const double recherche = t("BM_RechercheTransits100Ans"), passes = t("BM_PassesNues100Ans"),
                 swe = t("BM_RechercheTransitsSwe100Ans"), revolutions = t("BM_CentRevolutionsSolaires");
    if (recherche > 0.0 && passes > 0.0)
        std::printf("search / bare passes: %.2f (goal at most 2)\n", recherche / passes);
    if (recherche > 0.0 && swe > 0.0)
        std::printf("Swiss Ephemeris search / search: %.1f (goal at least 10)\n", swe / recherche);
    if (revolutions > 0.0)
        std::printf("100 solar returns: %.2f ms (goal under 50)\n", revolutions);
    return 0;
}
