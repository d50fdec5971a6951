// The stepping loops of the searches, checked against brute-force scans: fine steps over
// the same position routines, each sign change refined by bisection, with the aimed
// longitudes computed here on their own.
#include "aides.h"

#include "calc/aspects.h"
#include "calc/houses.h"
#include "calc/moon.h"
#include "calc/sun.h"
#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/lunaisons.h"
#include "chart/parametres.h"
#include "chart/pipeline.h"
#include "chart/rchphases.h"
#include "chart/rchrevsol.h"
#include "chart/rchtransits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// One day in the centuries that T is counted in, a century being 36525 days: 15.0 / 1440.0 *
// UnJour is fifteen minutes.
constexpr double UnJour = 1.0 / 36525.0;
// Degrees to radians: 30.0 * Deg is the start of the second sign.
constexpr double Deg = kPi / 180.0;

// x reduced to (-pi, pi] with the C library, not the code under test.
double Reduit(double x)
{
    // std::remainder rounds the quotient to the nearest whole turn, so the sign of the result says
    // on which side of the aimed longitude a body stands; 350° gives -10°, i.e. ten degrees
    // behind.
    return std::remainder(x, 2.0 * kPi);
}

// The angle in [0, 2pi): std::fmod keeps the sign of x, so a negative remainder is moved up one
// turn, -10° becoming 350°.
double Normalise(double x)
{
    const double r = std::fmod(x, 2.0 * kPi);
    return r < 0.0 ? r + 2.0 * kPi : r;
}

// The natal chart of a birth at a place, every body and Placidus houses.
Theme Natal(double tpsUniversel, double lat, double lon)
{
    // ParametresParDefaut(0) is taken as is; every body is then made visible so that the search
    // has a natal position for each of the 14.
    Theme th;
    th.Reglages = ParametresParDefaut(0);
    th.Reglages.AstresVisibles.fill(true);
    PersonneTheme p = Personne(tpsUniversel);
    InitThemeNatal(th, p, tpsUniversel);
    th.Lieu = LieuDepuisDegres(lat, lon);
    // CalTheme comes last so that it works from the settings, the person and the place set above.
    CalTheme(th);
    return th;
}

// One passage in a form that both the search's output and the brute-force scan can be reduced to:
// the moving body, the aspect, the kind and index of the target, and the instant T in centuries.
struct Ligne {
    int astre, aspect, genre, indice;
    double T;
};

// Text that a failed expectation prints, so that a missing or extra passage can be identified.
std::string Texte(const Ligne& l)
{
    return "astre " + std::to_string(l.astre) + " aspect " + std::to_string(l.aspect) + " cible " +
           std::to_string(l.genre) + "/" + std::to_string(l.indice) + " T " + std::to_string(l.T);
}

// Every passage by brute force: steps of `h` from start - one search step to the end,
// every aimed longitude, every sign change of the wrapped difference.
std::vector<Ligne> Reference(const NatalRecherche& n, const SelectionTransits& s, double debut, double fin,
                             double pasRecherche, double h)
{
    // One aimed longitude, with the aspect and target it came from, so that a crossing can be
    // reported under them.
    struct Vise {
        int aspect, genre, indice;
        double lon;
    };
    std::vector<Vise> vises;
    // Only the selected aspects among the 12 give aimed longitudes.
    for (int a = 0; a < 12; ++a) {
        if (!s.Aspects[a])
            continue;
        const double angle = AngleAspect(a);
        auto ajoute = [&](int genre, int indice, double p) {
            // Aspect 0 aims at the point itself and aspect 11 at the point plus pi, one longitude
            // each; every other aspect aims at both sides, so a target at 10° with a 90° aspect
            // gives 280° and 100°.
            if (a == 0) {
                vises.push_back({a, genre, indice, Normalise(p)});
            } else if (a == 11) {
                vises.push_back({a, genre, indice, Normalise(p + kPi)});
            } else {
                vises.push_back({a, genre, indice, Normalise(p - angle)});
                vises.push_back({a, genre, indice, Normalise(p + angle)});
            }
        };
        // The kinds 0, 1 and 2 stand for natal bodies, cusps and the starts of signs; they must
        // equal the integer values of the target kinds the search reports, or Compare finds no
        // match.
        for (int i = 0; i < 14; ++i)
            if (s.Natals[i])
                ajoute(0, i, n.PlBel[i]);
        for (int k = 0; k < 12; ++k)
            if (s.Cuspides[k])
                ajoute(1, k, n.MsBel[k]);
        // A sign target is its first degree: sign k aims at k * 30°, the third at 60°.
        for (int k = 0; k < 12; ++k)
            if (s.Signes[k])
                ajoute(2, k, k * 30.0 * Deg);
    }
    // The natal Ascendant is passed to CalTraBel unchanged at every instant.
    const double asc = n.MsBel[msMaison1];
    // Positions of one body alone, so that each bisection step computes only the body being
    // refined and not the whole selection.
    auto longitude = [&](int b, double t) {
        ParAstre<bool> un{};
        un[b] = true;
        ParAstre<double> bel{};
        CalTraBel(un, n.ModeLilith, asc, t, bel, nullptr);
        return bel[b];
    };
    std::vector<Ligne> lignes;
    // The scan starts one search step early, as its existing comment says; crossings that fall
    // before debut are dropped at the end.
    const double t0 = debut - pasRecherche;
    // Whole steps rounded up, the last one clipped to fin: a span of 10.5 steps gives 11, the
    // eleventh half a step long.
    const long nb = static_cast<long>(std::ceil((fin - t0) / h));
    // avant holds the positions at the start of the current interval and apres those at its end;
    // copying apres into avant at the end of each step means each instant is computed once.
    ParAstre<double> avant{}, apres{};
    CalTraBel(s.Mobiles, n.ModeLilith, asc, t0, avant, nullptr);
    for (long k = 1; k <= nb; ++k) {
        const double ta = t0 + (k - 1) * h;
        const double tb = std::min(t0 + k * h, fin);
        CalTraBel(s.Mobiles, n.ModeLilith, asc, tb, apres, nullptr);
        for (int b = 0; b < 14; ++b) {
            if (!s.Mobiles[b])
                continue;
            for (const Vise& v : vises) {
                // A crossing is a sign change of the wrapped difference: from behind to at or
                // ahead is direct motion, from at or ahead to behind is retrograde.
                const double ea = Reduit(avant[b] - v.lon), eb = Reduit(apres[b] - v.lon);
                const bool direct = ea < 0.0 && eb >= 0.0;
                const bool retro = ea >= 0.0 && eb < 0.0;
                // A jump of more than pi/2 is the wrap at the point opposite the target and not a
                // crossing: going from 179° ahead to 179° behind changes the difference by almost
                // 2pi. The scan steps are kept small enough that no body moves that far within
                // one.
                if ((!direct && !retro) || std::fabs(eb - ea) > kPi / 2)
                    continue;
                double lo = ta, hi = tb;
                // Bisection keeps lo on the side before the crossing and hi on the side after it;
                // it stops after 200 halvings or once the interval is under 1e-13 century, about a
                // third of a millisecond.
                for (int i = 0; i < 200 && hi - lo > 1e-13; ++i) {
                    const double m = 0.5 * (lo + hi);
                    const double e = Reduit(longitude(b, m) - v.lon);
                    ((direct ? e >= 0.0 : e < 0.0) ? hi : lo) = m;
                }
                // hi, the first instant found past the aimed longitude, is the reported time;
                // crossings before the requested start come only from the early step and are left
                // out.
                if (hi >= debut)
                    lignes.push_back({b, v.aspect, v.genre, v.indice, hi});
            }
        }
        avant = apres;
    }
    return lignes;
}

// Every reference passage is found once, within `tolerance` centuries, and nothing else.
void Compare(const std::vector<Ligne>& attendues, const std::vector<Ligne>& trouvees, double tolerance)
{
    // A found row once matched is marked, so that two identical expected passages need two found
    // rows and one row cannot answer for both.
    std::vector<bool> pris(trouvees.size(), false);
    for (const Ligne& a : attendues) {
        bool vu = false;
        for (std::size_t i = 0; i < trouvees.size() && !vu; ++i) {
            const Ligne& t = trouvees[i];
            if (!pris[i] && t.astre == a.astre && t.aspect == a.aspect && t.genre == a.genre && t.indice == a.indice &&
                std::fabs(t.T - a.T) <= tolerance) {
                pris[i] = true;
                vu = true;
            }
        }
        EXPECT_TRUE(vu) << "passage manquant : " << Texte(a);
    }
    // Every found row left unmatched after all expected ones is reported as an extra.
    for (std::size_t i = 0; i < trouvees.size(); ++i)
        EXPECT_TRUE(pris[i]) << "passage en trop : " << Texte(trouvees[i]);
}

// Runs the transit search, turning each reported passage into a row in the order the callback
// receives them; the raw passages and the summary are kept only when their pointers are given.
std::vector<Ligne> Lance(const NatalRecherche& n, const RechercheTransits& r, BilanRecherche* bilan = nullptr,
                         std::vector<PassageTransit>* passages = nullptr)
{
    std::vector<Ligne> lignes;
    const BilanRecherche b = ChercheTransits(n, r, [&](const PassageTransit& p) {
        lignes.push_back({p.Astre, p.Aspect, static_cast<int>(p.Cible.genre), p.Cible.indice, p.T});
        if (passages)
            passages->push_back(p);
    });
    if (bilan)
        *bilan = b;
    return lignes;
}

// An array of N flags with the listed indices set and every other one false.
template <std::size_t N>
std::array<bool, N> Liste(std::initializer_list<int> indices)
{
    std::array<bool, N> l{};
    for (int i : indices)
        l[static_cast<std::size_t>(i)] = true;
    return l;
}

// ---- Transits and progressions against the brute-force scan ----

struct CasTransits {
    const char* nom;
    double naissance;            // date-time, universal time
    // Latitude and longitude of the birthplace in degrees, as LieuDepuisDegres takes them.
    double lat, lon;
    // When set, progressed positions are searched instead of transits, and the scan runs in
    // progressed time.
    bool progressions;
    double debut, fin;           // real date-times
    // Flags by index: the bodies that move, the aspects, and the natal bodies, cusps and sign
    // starts that are aimed at.
    std::array<bool, 14> mobiles;
    std::array<bool, 12> aspects;
    std::array<bool, 14> natals;
    std::array<bool, 12> cuspides;
    std::array<bool, 12> signes;
    double pasReference;         // centuries of the scan (of progressed time for progressions)
};

// Lets googletest print a failing case by its name.
void PrintTo(const CasTransits& c, std::ostream* os) { *os << c.nom; }

class TransitsContreReference : public testing::TestWithParam<CasTransits> {};

TEST_P(TransitsContreReference, TrouveChaquePassage)
{
    const CasTransits& c = GetParam();
    const Theme th = Natal(c.naissance, c.lat, c.lon);
    const NatalRecherche n = NatalDuTheme(th);
    RechercheTransits r;
    r.Progressions = c.progressions;
    r.Debut = c.debut;
    r.Fin = c.fin;
    // The five flag arrays go into the selection in the same order as the fields of the case.
    r.Selection = SelectionTransits{c.mobiles, c.aspects, c.natals, c.cuspides, c.signes};
    const std::vector<Ligne> trouvees = Lance(n, r);

    // The reference works in centuries while the search takes date-times, so the range is
    // converted here.
    double debut = DateHeureVersT(c.debut), fin = DateHeureVersT(c.fin);
    const double t0 = n.SiecleNatal;
    if (c.progressions) {
        // One day of progressed motion per year of life (a year of 0.01 century).
        debut = t0 + (debut - t0) * 100.0 * UnJour;
        fin = t0 + (fin - t0) * 100.0 * UnJour;
    }
    // The reference starts one search step early, and that step depends on the mode.
    const double pas = c.progressions ? PasProgressions : PasTransits;
    const std::vector<Ligne> attendues = Reference(n, r.Selection, debut, fin, pas, c.pasReference);
    // A case that finds nothing in the reference would pass against an empty search, so it is
    // refused.
    ASSERT_FALSE(attendues.empty());
    // 1e-9 century is about 3.2 seconds.
    Compare(attendues, trouvees, 1e-9);
}

// Sets of indices shared by the cases: every body, every aspect or cusp, indices 0 to 9, aspects
// 0, 4, 6, 7 and 11, and no cusp at all.
const auto Tous14 = Liste<14>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
const auto Tous12 = Liste<12>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
const auto Planetes = Liste<14>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
const auto Majeurs = Liste<12>({0, 4, 6, 7, 11});
const auto Aucun12 = std::array<bool, 12>{};

INSTANTIATE_TEST_SUITE_P(
    Recherches, TransitsContreReference,
    testing::Values(
        // Every body over four months: the fast ones sweep several whole degrees a day.
        CasTransits{"TransitsApres1900", DH(1990, 5, 17, 14, 30), 48.8667, 2.3333, false, DH(2026, 1, 1), DH(2026, 5, 1),
                    Tous14, Majeurs, Planetes, Liste<12>({0, 9}), Tous12, 15.0 / 1440.0 * UnJour},
        // Inner planets before 1900 (negative date-times): every aspect to every point.
        CasTransits{"TransitsAvant1900", DH(1850, 3, 1, 6, 0), -33.9, 18.4, false, DH(1871, 2, 1), DH(1871, 5, 15),
                    Liste<14>({0, 2, 3, 4}), Tous12, Tous14, Liste<12>({0, 3, 6, 9}), Liste<12>({0, 6}),
                    30.0 / 1440.0 * UnJour},
        // Retrograde passages of the slow planets over three years.
        CasTransits{"TransitsLents", DH(1975, 11, 2, 3, 15), 45.75, 4.85, false, DH(2020, 1, 1), DH(2023, 1, 1),
                    Liste<14>({5, 6, 7, 8, 9, 10, 12}), Majeurs, Planetes, Aucun12, Liste<12>({0, 3, 6, 9}),
                    6.0 / 24.0 * UnJour},
        CasTransits{"ProgressionsApres1900", DH(1990, 5, 17, 14, 30), 48.8667, 2.3333, true, DH(1995, 1, 1),
                    DH(2015, 1, 1), Tous14, Majeurs, Tous14, Liste<12>({0, 9}), Tous12, 2.0 / 1440.0 * UnJour},
        CasTransits{"ProgressionsAvant1900", DH(1861, 8, 20, 22, 0), 51.5, -0.12, true, DH(1865, 1, 1),
                    DH(1899, 12, 31), Liste<14>({0, 1, 2, 3, 13}), Liste<12>({0, 6, 11}), Planetes, Liste<12>({0, 9}),
                    Tous12, 2.0 / 1440.0 * UnJour}),
    [](const testing::TestParamInfo<CasTransits>& i) { return std::string(i.param.nom); });

// ---- Aimed longitudes normalised: aspects to the start of Belier ----

struct CasIngres {
    // The single aspect selected in the case.
    TAspect aspect;
    std::vector<double> longitudes;   // degrees the Sun is found at, in time order from 21 March
};

void PrintTo(const CasIngres& c, std::ostream* os) { *os << "aspect " << c.aspect; }

class IngresBelier : public testing::TestWithParam<CasIngres> {};

TEST_P(IngresBelier, SoleilAuxLongitudesNormalisees)
{
    const CasIngres& c = GetParam();
    // The Sun alone, one aspect, aimed at the start of Belier over one year; the Sun passes each
    // aimed longitude once in that year, so the passage count equals the count of longitudes.
    const Theme th = Natal(DH(1990, 5, 17, 14, 30), 48.8667, 2.3333);
    RechercheTransits r;
    r.Debut = DH(2025, 3, 25);
    r.Fin = DH(2026, 3, 25);
    r.Selection.Mobiles[plSol] = true;
    r.Selection.Aspects[c.aspect] = true;
    r.Selection.Signes[sgBel] = true;
    std::vector<PassageTransit> passages;
    Lance(NatalDuTheme(th), r, nullptr, &passages);
    ASSERT_EQ(passages.size(), c.longitudes.size());
    const double t1 = DateHeureVersT(r.Debut);
    for (std::size_t i = 0; i < passages.size(); ++i) {
        // The reported longitude is the aimed one reduced into 0–360°: a 90° aspect to 0° aims at
        // -90°, reported as 270°.
        EXPECT_NEAR(Degres(passages[i].Longitude), c.longitudes[i], 1e-9);
        // Independently: the instant the Sun stands there, from its mean motion and a
        // bisection over ten days around it.
        const double jours = Normalise(c.longitudes[i] * Deg - CalSoleil(t1).lambda) / (2 * kPi) * 365.2422;
        const double attendu =
            InstantSoleilA(c.longitudes[i] * Deg, t1 + (jours - 5) * UnJour, t1 + (jours + 5) * UnJour);
        EXPECT_NEAR(passages[i].T, attendu, 1e-9) << i;
        // Only signs are selected, so every passage must have a sign as its target.
        EXPECT_EQ(passages[i].Cible.genre, GenreCible::Signe);
    }
}

INSTANTIATE_TEST_SUITE_P(Recherches, IngresBelier,
                         testing::Values(CasIngres{apConjonction, {0.0}}, CasIngres{apCarre, {90.0, 270.0}},
                                         CasIngres{apOpposition, {180.0}},
                                         CasIngres{apSextil, {60.0, 300.0}},
                                         CasIngres{apQuinconce, {150.0, 210.0}}));

// ---- Stop limit and stop flag ----

struct CasLimite {
    // The row limit given to the search; 0 sets none.
    long limite;
    // Whether the summary is expected to report the limit as reached.
    bool active;
};

class LimiteTransits : public testing::TestWithParam<CasLimite> {};

// The run ends after the step that brings the rows above the limit, the rows being those
// of a run without a limit up to there; 0 is no limit.
TEST_P(LimiteTransits, ArretApresLePas)
{
    const CasLimite c = GetParam();
    const NatalRecherche n = NatalDuTheme(Natal(DH(1990, 5, 17, 14, 30), 48.8667, 2.3333));
    RechercheTransits r;
    r.Debut = DH(2026, 1, 1);
    r.Fin = DH(2026, 7, 1);
    r.Selection = SelectionTransitsParDefaut(false);
    // The same search runs twice, without and with a limit, so that the limited rows can be
    // checked as a prefix of the full ones.
    std::vector<PassageTransit> tout, limite;
    Lance(n, r, nullptr, &tout);
    r.Limite = c.limite;
    BilanRecherche b;
    Lance(n, r, &b, &limite);
    EXPECT_EQ(b.limiteAtteinte, c.active);
    if (!c.active) {
        EXPECT_EQ(limite.size(), tout.size());
        return;
    }
    // The step that crosses the limit is finished, so the rows exceed the limit yet stop short of
    // the full run.
    ASSERT_GT(limite.size(), static_cast<std::size_t>(c.limite));
    ASSERT_LT(limite.size(), tout.size());
    for (std::size_t i = 0; i < limite.size(); ++i) {
        // Exact equality: both runs compute the same steps the same way, so the limited rows must
        // be the full run's first rows unchanged.
        EXPECT_EQ(limite[i].T, tout[i].T);
        EXPECT_EQ(limite[i].Astre, tout[i].Astre);
    }
    // The last step computed: the rows before it stay within the limit, and the full
    // run's next row lies after it.
    const double debut = DateHeureVersT(r.Debut);
    // The end of the step holding the last row, in whole transit steps from the start: a last row
    // 2.5 steps in gives ceil(2.5) = 3 steps. The 1e-9 keeps a row lying exactly on a boundary in
    // the step it closes.
    const double finPas = debut + std::ceil((limite.back().T - debut) / PasTransits - 1e-9) * PasTransits;
    long avantDernier = 0;
    for (const PassageTransit& p : limite)
        avantDernier += p.T <= finPas - PasTransits;
    EXPECT_LE(avantDernier, c.limite);
    // The full run's next row comes after the last step, so nothing from within that step was
    // dropped.
    EXPECT_GT(tout[limite.size()].T, finPas);
}

INSTANTIATE_TEST_SUITE_P(Recherches, LimiteTransits,
                         testing::Values(CasLimite{0, false}, CasLimite{1, true}, CasLimite{10, true}));

TEST(ArretTransits, LeDrapeauArreteAvantLePas)
{
    // A birth and a range before 1900, where date-times are negative.
    const NatalRecherche n = NatalDuTheme(Natal(DH(1890, 5, 17, 14, 30), 48.8667, 2.3333));
    RechercheTransits r;
    r.Debut = DH(1895, 1, 1);
    r.Fin = DH(1896, 1, 1);
    r.Selection = SelectionTransitsParDefaut(false);
    std::vector<double> dates;
    // The second callback receives the date of each step and returns whether to go on: true for
    // the first ten calls and false on the eleventh, hence ten steps done and eleven dates seen.
    const BilanRecherche b = ChercheTransits(n, r, [](const PassageTransit&) {}, [&](double d) {
        dates.push_back(d);
        return dates.size() < 11;
    });
    EXPECT_TRUE(b.interrompue);
    EXPECT_EQ(b.pas, 10);
    ASSERT_EQ(dates.size(), 11u);
    // Whole days from the start, before 1900 too.
    for (std::size_t k = 0; k < dates.size(); ++k)
        EXPECT_NEAR(DateHeureVersJJ(dates[k]) - DateHeureVersJJ(r.Debut), static_cast<double>(k), 1e-6) << k;
}

struct CasPrecision {
    // The moving body searched, alone.
    TAstre astre;
    // Whether the search is in progressions or transits.
    bool progressions;
    double division;   // the step's part that the table shows: an hour for the Moon and Fortune
};

void PrintTo(const CasPrecision& c, std::ostream* os)
{
    *os << "astre " << c.astre << (c.progressions ? " en progressions" : " en transits");
}

class PrecisionAffichee : public testing::TestWithParam<CasPrecision> {};

// The end shown with each row closes the step (or the hour) that holds the passage.
TEST_P(PrecisionAffichee, FinDuPasOuDeLHeure)
{
    const CasPrecision c = GetParam();
    // Over six months of transits or fifty years of progressions, so that each case finds
    // passages.
    const NatalRecherche n = NatalDuTheme(Natal(DH(1990, 5, 17, 14, 30), 48.8667, 2.3333));
    RechercheTransits r;
    r.Progressions = c.progressions;
    r.Debut = DH(2026, 1, 1);
    r.Fin = c.progressions ? DH(2076, 1, 1) : DH(2026, 7, 1);
    r.Selection.Mobiles[c.astre] = true;
    r.Selection.Aspects = Tous12;
    r.Selection.Natals = Planetes;
    std::vector<PassageTransit> passages;
    Lance(n, r, nullptr, &passages);
    ASSERT_FALSE(passages.empty());
    // The length that the shown end must fall within, the search step divided by the case's
    // division: PasTransits / 24 for the Moon and Fortune in transits.
    const double pas = (c.progressions ? PasProgressions : PasTransits) / c.division;
    // The range in the search's own time: progressed time in progressions, by the conversion used
    // in the transit cases above.
    const double debut = c.progressions ? n.SiecleNatal + (DateHeureVersT(r.Debut) - n.SiecleNatal) * 100.0 * UnJour
                                        : DateHeureVersT(r.Debut);
    const double fin = c.progressions ? n.SiecleNatal + (DateHeureVersT(r.Fin) - n.SiecleNatal) * 100.0 * UnJour
                                      : DateHeureVersT(r.Fin);
    for (const PassageTransit& p : passages) {
        // The shown end is never before the passage and less than one step, or one hour, after it.
        EXPECT_GE(p.TFinPas, p.T);
        EXPECT_LT(p.TFinPas - p.T, pas);
        // Whole steps from the start, but for the last one, which ends with the range.
        const double k = (p.TFinPas - debut) / pas;
        if (std::fabs(p.TFinPas - fin) > 1e-12) {
            EXPECT_NEAR(k, std::round(k), 1e-6);
        }
        // In progressions the real date comes from TReelDeProgresse; in transits it equals the
        // passage instant exactly.
        EXPECT_EQ(p.TReel, c.progressions ? TReelDeProgresse(p.T, n.SiecleNatal) : p.T);
    }
}

INSTANTIATE_TEST_SUITE_P(Recherches, PrecisionAffichee,
                         testing::Values(CasPrecision{plLun, false, 24.0}, CasPrecision{plFor, false, 24.0},
                                         CasPrecision{plMar, false, 1.0}, CasPrecision{plLun, true, 1.0},
                                         CasPrecision{plSol, true, 1.0}));

TEST(SelectionTransits, FortuneEtCuspidesDemandentLesMaisons)
{
    Theme th;
    th.Reglages = ParametresParDefaut(0);
    // No house system: there are then no cusps to aim at.
    th.Reglages.SystemeMaisons = dmAuc;
    InitThemeNatal(th, Personne(DH(1990, 5, 17, 14, 30)), DH(1990, 5, 17, 14, 30));
    CalTheme(th);
    const NatalRecherche n = NatalDuTheme(th);
    RechercheTransits r;
    r.Debut = DH(2026, 1, 1);
    r.Fin = DH(2026, 2, 1);
    r.Selection = SelectionTransitsParDefaut(false);
    // The default selection includes Fortune among the moving bodies, so it throws; without
    // Fortune it runs, and a single cusp target makes it throw again.
    EXPECT_THROW(Lance(n, r), std::invalid_argument);
    r.Selection.Mobiles[plFor] = false;
    EXPECT_NO_THROW(Lance(n, r));
    r.Selection.Cuspides[msMaison10] = true;
    EXPECT_THROW(Lance(n, r), std::invalid_argument);
}

struct CasTexte {
    // The target named and the text it must give.
    CibleTransit cible;
    const char* attendu;
};

class TextesTransits : public testing::TestWithParam<CasTexte> {};

// Names whole, in capitals, accents kept.
TEST_P(TextesTransits, NomsEntiers)
{
    // The text starts with the kind of the target and ends with its name in capitals.
    EXPECT_EQ(TextePointTheme(GetParam().cible), GetParam().attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Recherches, TextesTransits,
    testing::Values(CasTexte{{GenreCible::Astre, plVen}, "Astre VÉNUS"},
                    CasTexte{{GenreCible::Astre, plNor}, "Point ND. NORD"},
                    CasTexte{{GenreCible::Astre, plFor}, "Point FORTUNE"},
                    CasTexte{{GenreCible::Cuspide, msMaison10}, "Cuspide MILIEU-DU-CIEL"},
                    CasTexte{{GenreCible::Cuspide, msMaison8}, "Cuspide MAISON VIII"},
                    CasTexte{{GenreCible::Signe, sgBel}, "0° signe BÉLIER"},
                    CasTexte{{GenreCible::Signe, sgGem}, "0° signe GÉMEAUX"}));

TEST(TextesTransits, AstreMobileEntier)
{
    // For a moving body the name alone, without the kind in front.
    EXPECT_EQ(TexteAstreTransit(plVen), "VÉNUS");
    EXPECT_EQ(TexteAstreTransit(plNep), "NEPTUNE");
}

// ---- Houses ----

struct CasMaison {
    const char* nom;
    // Cusp k opens house k, counted from 0; house k runs forwards from cusp k to cusp k + 1, and
    // house 11 from cusp 11 back to cusp 0.
    std::array<double, 12> cuspides;   // degrees
    // The longitude looked up, in degrees.
    double lambda;                     // degrees
    int maison;                        // -1: none or several
};

class MaisonDeLongitude : public testing::TestWithParam<CasMaison> {};

TEST_P(MaisonDeLongitude, RegleDesArcs)
{
    const CasMaison& c = GetParam();
    // MaisonDe works in radians.
    ParMaison<double> ms{};
    for (std::size_t k = 0; k < 12; ++k)
        ms[k] = c.cuspides[k] * Deg;
    EXPECT_EQ(MaisonDe(ms, c.lambda * Deg), c.maison);
}

// House XII runs from 220° over 0° to 0°, 140° wide, every other house 20°.
constexpr std::array<double, 12> Larges{0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220};
// House XII runs from 20° to 300°, 280° wide, and house X from 359.5° over 0° to 10°: 5° lies in
// house X, 150° and 25° in house XII.
constexpr std::array<double, 12> LargesSurBelier{300, 320, 340, 350, 355, 356, 357, 358, 359, 359.5, 10, 20};
// Equal cusps make empty houses; only house III, 100° to 280°, and house IX, 280° over 0° to 100°,
// are left: 190° lies in the one and 10° in the other.
constexpr std::array<double, 12> Aucune{100, 100, 100, 280, 280, 280, 280, 280, 280, 100, 100, 100};
// Cusp IV before cusp III turns house III into an arc of 350° from 60° round to 50°: 55° lies in
// both houses II and IV, and 200° in both houses III and VII, so neither has a single house.
constexpr std::array<double, 12> Desordre{0, 30, 60, 50, 120, 150, 180, 210, 240, 270, 300, 330};

INSTANTIATE_TEST_SUITE_P(
    Recherches, MaisonDeLongitude,
    testing::Values(CasMaison{"MaisonXIILarge", Larges, 300.0, 11}, CasMaison{"MaisonXIIFin", Larges, 359.9, 11},
                    CasMaison{"CuspideI", Larges, 0.0, 0}, CasMaison{"MaisonII", Larges, 39.99, 1},
                    CasMaison{"LargeSurBelier", LargesSurBelier, 150.0, 11},
                    CasMaison{"LargeSurBelierDebut", LargesSurBelier, 25.0, 11},
                    CasMaison{"EtroiteSurBelier", LargesSurBelier, 5.0, 9},
                    CasMaison{"AucuneMaisonI", Aucune, 190.0, 2}, CasMaison{"AucuneMaisonVII", Aucune, 10.0, 8},
                    CasMaison{"DesordreDouble", Desordre, 55.0, -1}, CasMaison{"DesordreEnveloppe", Desordre, 200.0, -1}),
    [](const testing::TestParamInfo<CasMaison>& i) { return std::string(i.param.nom); });

// ---- Solar returns ----

struct CasRevSol {
    // The case name googletest prints.
    const char* nom;
    double naissance;
    // The residence, in degrees, where the returns are cast.
    double latResidence, lonResidence;
    // The house system code put into the settings.
    int systeme;
};

void PrintTo(const CasRevSol& c, std::ostream* os) { *os << c.nom; }

class RevSolToutes : public testing::TestWithParam<CasRevSol> {};

// Cusp mode with every sign: all returns listed, each at the natal Sun, one a year, the Sun's
// house by the arcs between its cusps (an empty cell only where no single house holds it).
TEST_P(RevSolToutes, CentRevolutions)
{
    const CasRevSol& c = GetParam();
    const PersonneTheme etre = Personne(c.naissance);
    // ParametresParDefaut(21) is taken as is, only the house system being replaced.
    ParametresTheme reglages = ParametresParDefaut(21);
    reglages.SystemeMaisons = c.systeme;
    RechercheRevSol r;
    r.Mode = ModeRevSol::Cuspide;
    r.Element = msMaison1;
    std::vector<LigneRevSol> lignes;
    const BilanRecherche b = ChercheRevolutionsSolaires(etre, LieuDepuisDegres(c.latResidence, c.lonResidence), reglages,
                                                        r, [&](const LigneRevSol& l) { lignes.push_back(l); });
    // A hundred returns, and the summary counts the same rows.
    ASSERT_EQ(lignes.size(), 100u);
    EXPECT_EQ(b.lignes, 100);
    const double soleil0 = CalSoleil(etre.SiecleNatal).lambda;
    const int annee0 = DecodeDateHeure(c.naissance).annee;
    for (const LigneRevSol& l : lignes) {
        // The return Sun stands within 5e-6 radian, about a second of arc, of the natal Sun.
        EXPECT_LE(std::fabs(Reduit(CalSoleil(l.T).lambda - soleil0)), 5e-6) << l.Age;
        // 0.0099997862 century is a tropical year of about 365.2422 days, so return n falls near
        // birth plus n years, within a day and a half.
        EXPECT_NEAR(l.T, etre.SiecleNatal + l.Age * 0.0099997862, 1.5 * UnJour) << l.Age;
        // The return of age n opens the year from birth year plus n to the year after.
        EXPECT_EQ(l.Annee1, annee0 + l.Age);
        EXPECT_EQ(l.Annee2, l.Annee1 + 1);
        int tenantes = 0, seule = -1;
        // The Sun is in house h when its forward distance from cusp h is below the forward width
        // of the house; an empty house holds nothing, and overlapping arcs can hold it twice,
        // giving -1.
        for (int h = 0; h < 12; ++h) {
            const double debut = l.Cuspides[h], fin = l.Cuspides[(h + 1) % 12];
            if (Normalise(l.Soleil - debut) < Normalise(fin - debut)) {
                ++tenantes;
                seule = h;
            }
        }
        EXPECT_EQ(l.MaisonSoleil, tenantes == 1 ? seule : -1) << l.Age;
        // Signs by floor of the degree over 30: an Ascendant at 95° is sign 3; cusp index 9 is the
        // Midheaven.
        EXPECT_EQ(l.SigneAscendant, static_cast<int>(std::floor(Degres(l.Cuspides[0]) / 30.0)));
        EXPECT_EQ(l.SigneMilieuCiel, static_cast<int>(std::floor(Degres(l.Cuspides[9]) / 30.0)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Recherches, RevSolToutes,
    testing::Values(
        // Wide and crossed houses north of the polar circle.
        CasRevSol{"TromsoPlacide", DH(1970, 6, 21, 11, 0), 69.65, 18.96, dmPla},
        CasRevSol{"LatitudeSoixanteSixRegio", DH(1985, 12, 5, 4, 20), 66.5, -18.0, dmReg},
        CasRevSol{"AucunSysteme", DH(1990, 5, 17, 14, 30), 45.75, 4.85, dmAuc}),
    [](const testing::TestParamInfo<CasRevSol>& i) { return std::string(i.param.nom); });

// Natal Suns a hair either side of 0 Belier.
class RevSolBelier : public testing::TestWithParam<double> {};

TEST_P(RevSolBelier, RetoursAuPointVernal)
{
    // The first instant from 1 March 1981 within forty days when the Sun stands at the given
    // offset from 0° Belier; a negative offset is moved to just under 360°.
    const double t1 = DateHeureVersT(DH(1981, 3, 1));
    const double t0 = InstantSoleilA(Normalise(GetParam() * Deg), t1, t1 + 40 * UnJour);
    const PersonneTheme etre = Personne(TVersDateHeure(t0));
    RechercheRevSol r;
    r.Mode = ModeRevSol::Astre;
    r.Element = plSol;
    r.Condition = msMaison10;
    std::vector<LigneRevSol> tout;
    // Body mode over every house: each return lands in exactly one house.
    for (int h = 0; h < 12; ++h) {
        // One search for each house; the callback checks that both house fields agree with the
        // house asked for.
        r.Condition = h;
        ChercheRevolutionsSolaires(etre, LieuDepuisDegres(48.8667, 2.3333), ParametresParDefaut(21), r,
                                   [&](const LigneRevSol& l) {
                                       EXPECT_EQ(l.MaisonAstre, h);
                                       EXPECT_EQ(l.MaisonSoleil, h);
                                       tout.push_back(l);
                                   });
    }
    // A hundred in all over the twelve searches: each return was listed for exactly one house.
    ASSERT_EQ(tout.size(), 100u);
    const double soleil0 = CalSoleil(t0).lambda;
    for (const LigneRevSol& l : tout) {
        // Each return Sun stays within about a second of arc of the natal Sun, even where the two
        // fall on opposite sides of 0°.
        EXPECT_LE(std::fabs(Reduit(l.Soleil - soleil0)), 5e-6) << l.Age;
        EXPECT_NEAR(l.T, t0 + l.Age * 0.0099997862, 1.5 * UnJour) << l.Age;
    }
}

INSTANTIATE_TEST_SUITE_P(Recherches, RevSolBelier, testing::Values(-1e-5, 1e-7, 2e-5));

TEST(RevSol, AucuneLaisseLesMaisonsIntermediairesVides)
{
    // Without a house system the cusps of code 4 (cusps XI, XII, II and III on the
    // Ascendant, V, VI, VIII and IX on the Descendant) make houses I, II, V, VI, VII, VIII,
    // XI and XII empty: no return lists the Sun there.
    ParametresTheme reglages = ParametresParDefaut(21);
    reglages.SystemeMaisons = dmAuc;
    RechercheRevSol r;
    r.Mode = ModeRevSol::Astre;
    r.Element = plSol;
    // Houses I, II, V, VI, VII, VIII, XI and XII, counted from 0.
    for (int h : {0, 1, 4, 5, 6, 7, 10, 11}) {
        r.Condition = h;
        long n = 0;
        ChercheRevolutionsSolaires(Personne(DH(1990, 5, 17, 14, 30)), LieuDepuisDegres(45.75, 4.85), reglages, r,
                                   [&](const LigneRevSol&) { ++n; });
        EXPECT_EQ(n, 0) << h;
    }
}

// ---- Natal phases ----

struct CasSens {
    // Longitudes in degrees, given as radians to SensPhase.
    double lune, soleil;   // degrees
    // As the cases require: 2 for the same whole degree, 3 for whole degrees 180 apart, 1 for the
    // Moon's degree 1 to 179 ahead and 0 for 1 to 179 behind.
    int sens;
};

class SensDePhase : public testing::TestWithParam<CasSens> {};

TEST_P(SensDePhase, DegresEntiersModulo360)
{
    const CasSens& c = GetParam();
    // Degrees are floored: -0.5° is degree 359, one behind degree 0, giving 0; truncation would
    // make it degree 0 and give 2.
    EXPECT_EQ(SensPhase(c.lune * Deg, c.soleil * Deg), c.sens);
}

INSTANTIATE_TEST_SUITE_P(
    Recherches, SensDePhase,
    testing::Values(CasSens{10.2, 10.9, 2}, CasSens{190.5, 10.1, 3}, CasSens{10.5, 190.2, 3},
                    CasSens{100.0, 10.0, 1}, CasSens{10.0, 100.0, 0}, CasSens{5.0, 350.0, 1},
                    CasSens{350.0, 5.0, 0}, CasSens{11.6, 10.9, 1}, CasSens{189.0, 10.0, 1},
                    CasSens{191.5, 10.0, 0},
                    CasSens{359.999, 0.5, 0},
                    // Whole degrees counted modulo 360, whatever the turn.
                    CasSens{720.3, 0.5, 2}, CasSens{-0.5, 0.2, 0}, CasSens{-179.5, 0.2, 3}));

TEST(SensDePhase, UnUlpSousDeuxPi)
{
    // The test ends, and the value reads as degree 359: one degree behind 0, 179 ahead of 180.
    const double presque = std::nextafter(kDeuxPi, 0.0);
    // Were the value read as 360, i.e. degree 0, it would share the Sun's degree and give 2.
    EXPECT_EQ(SensPhase(presque, 0.0), 0);
    EXPECT_EQ(SensPhase(presque, kPi), 1);
    EXPECT_EQ(SensPhase(0.0, presque), 1);
}

struct CasPhases {
    const char* nom;
    double soleil, lune;   // natal, degrees
    double decalage;       // Moon - Sun aimed at, degrees (computed by hand)
};

void PrintTo(const CasPhases& c, std::ostream* os) { *os << c.nom; }

class PhasesContreReference : public testing::TestWithParam<CasPhases> {};

TEST_P(PhasesContreReference, ChaqueDebutDeCycle)
{
    const CasPhases& c = GetParam();
    // Natal Sun and Moon set by hand, with no chart; a range before 1900 and no row limit.
    RecherchePhases r;
    r.SoleilNatal = c.soleil * Deg;
    r.LuneNatale = c.lune * Deg;
    r.Debut = DH(1898, 11, 1);
    r.Fin = DH(1899, 3, 15);
    r.Limite = 0;
    std::vector<DebutCycle> cycles;
    const BilanRecherche b = CherchePhasesNatales(r, [&](const DebutCycle& d) { cycles.push_back(d); });
    EXPECT_FALSE(b.limiteAtteinte);

    // Brute force: one-minute steps, sign changes of Moon - Sun - shift going forwards.
    const double debut = DateHeureVersT(r.Debut), fin = DateHeureVersT(r.Fin);
    // One minute in centuries.
    const double h = UnJour / 1440.0;
    auto e = [&](double t) { return Reduit(CalLuneLongitude(t) - CalSoleil(t).lambda - c.decalage * Deg); };
    std::vector<double> attendus;
    double avant = e(debut);
    for (long k = 1; debut + k * h <= fin; ++k) {
        const double t = debut + k * h;
        const double apres = e(t);
        // Only a change from behind to ahead counts, as Moon minus Sun grows; a jump of a radian
        // or more is the wrap at the opposite point and is skipped.
        if (avant < 0.0 && apres >= 0.0 && apres - avant < 1.0) {
            double lo = t - h, hi = t;
            for (int i = 0; i < 100; ++i) {
                const double m = 0.5 * (lo + hi);
                (e(m) >= 0.0 ? hi : lo) = m;
            }
            attendus.push_back(hi);
        }
        avant = apres;
    }
    // At least four cycle starts in four and a half months, one per synodic month.
    ASSERT_GE(attendus.size(), 4u);
    ASSERT_EQ(cycles.size(), attendus.size());
    for (std::size_t i = 0; i < cycles.size(); ++i) {
        EXPECT_NEAR(cycles[i].T, attendus[i], 1e-9) << i;
        // At each start the Moon and the Sun differ by the aimed shift, within 1e-6 radian.
        EXPECT_NEAR(Reduit(cycles[i].Lune - cycles[i].Soleil - c.decalage * Deg), 0.0, 1e-6) << i;
        EXPECT_GE(cycles[i].TFinPas, cycles[i].T);
        // The shown end of step lies within one phase step after the start.
        EXPECT_LT(cycles[i].TFinPas - cycles[i].T, PasPhasesNatales);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Recherches, PhasesContreReference,
    testing::Values(CasPhases{"Croissante", 40.0, 140.0, 100.0}, CasPhases{"Decroissante", 140.0, 40.0, -100.0},
                    CasPhases{"CroissanteSurBelier", 300.0, 20.0, 80.0},
                    CasPhases{"DecroissanteSurBelier", 20.0, 300.0, -80.0},
                    // Both in one whole degree: the new moons.
                    CasPhases{"NouvelleLune", 15.2, 15.9, 0.0},
                    // Opposite whole degrees: the full moons.
                    CasPhases{"PleineLune", 15.2, 195.9, 180.0},
                    // Under one degree apart across a whole degree: the separation itself.
                    CasPhases{"EcartFaible", 10.9, 11.6, 0.7}, CasPhases{"EcartFaibleDecroissant", 11.6, 10.9, -0.7},
                    // The natal Moon a hair below a whole turn.
                    CasPhases{"LuneSousDeuxPi", 200.0, 359.99999999, 159.99999999}),
    [](const testing::TestParamInfo<CasPhases>& i) { return std::string(i.param.nom); });

TEST(PhasesNatales, LimiteDeLignes)
{
    // Three rows allowed: the phase search stops at exactly the limit, unlike the transit search,
    // which finishes its step.
    RecherchePhases r;
    r.SoleilNatal = 40.0 * Deg;
    r.LuneNatale = 140.0 * Deg;
    r.Debut = DH(2026, 1, 1);
    r.Fin = DH(2027, 1, 1);
    r.Limite = 3;
    std::vector<DebutCycle> cycles;
    const BilanRecherche b = CherchePhasesNatales(r, [&](const DebutCycle& d) { cycles.push_back(d); });
    EXPECT_TRUE(b.limiteAtteinte);
    EXPECT_EQ(cycles.size(), 3u);
    r.Limite = 0;
    std::vector<DebutCycle> tout;
    CherchePhasesNatales(r, [&](const DebutCycle& d) { tout.push_back(d); });
    // More than eleven cycles in a year, so the first three can be compared.
    ASSERT_GT(tout.size(), 11u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(cycles[i].T, tout[i].T);
}

// ---- Lunations of a year ----

TEST(Lunaisons, UneAnneeContreReference)
{
    // The eight phases of each lunation over 2026, checked against a ten-minute scan.
    const double debut = DH(2026, 1, 1), fin = DH(2027, 1, 1);
    std::vector<PhaseDePeriode> phases;
    const BilanRecherche b = ChercheLunaisons(debut, fin, [&](const PhaseDePeriode& p) { phases.push_back(p); });
    EXPECT_FALSE(b.interrompue);
    const double t0 = DateHeureVersT(debut), t1 = DateHeureVersT(fin);
    struct Attendu {
        int phase;
        double T;
    };
    std::vector<Attendu> attendus;
    const double h = 10.0 * UnJour / 1440.0;
    // The elongation is left unreduced; each phase is aimed at by reducing its difference from p *
    // 45°.
    auto elong = [](double t) { return CalLuneLongitude(t) - CalSoleil(t).lambda; };
    double avant = elong(t0);
    for (long k = 1; t0 + k * h <= t1; ++k) {
        const double t = t0 + k * h;
        const double apres = elong(t);
        // Only a change from behind to ahead counts, since the elongation grows; the wrap at the
        // opposite point goes from ahead to behind and is skipped. A ten-minute step cannot hold
        // two phases 45° apart, so the rows come in time order.
        for (int p = 0; p < 8; ++p) {
            auto e = [&](double x) { return Reduit(x - p * kPi / 4.0); };
            if (e(avant) < 0.0 && e(apres) >= 0.0) {
                double lo = t - h, hi = t;
                for (int i = 0; i < 100; ++i) {
                    const double m = 0.5 * (lo + hi);
                    (e(elong(m)) >= 0.0 ? hi : lo) = m;
                }
                attendus.push_back({p, hi});
            }
        }
        avant = apres;
    }
    ASSERT_EQ(phases.size(), attendus.size());
    for (std::size_t i = 0; i < phases.size(); ++i) {
        // Phases are numbered 0 to 7 from the new moon, in steps of 45°.
        EXPECT_EQ(phases[i].Phase, attendus[i].phase) << i;
        // The last refinement stage stops within 1" of the phase: a few seconds of time.
        EXPECT_NEAR(phases[i].Moment.T, attendus[i].T, 3e-9) << i;
    }
}

TEST(Lunaisons, ArretEntreLunaisons)
{
    // The stop callback allows two steps and refuses the third, so the summary shows two steps
    // done.
    int appels = 0;
    std::vector<PhaseDePeriode> phases;
    // A range before 1900, with negative date-times.
    const BilanRecherche b = ChercheLunaisons(DH(1890, 1, 1), DH(1891, 1, 1),
                                              [&](const PhaseDePeriode& p) { phases.push_back(p); },
                                              [&](double) { return ++appels <= 2; });
    EXPECT_TRUE(b.interrompue);
    EXPECT_EQ(b.pas, 2);
    // Two lunations at most: the one in progress at the start and the next.
    EXPECT_LE(phases.size(), 16u);
    EXPECT_GE(phases.size(), 8u);
}

} // namespace
