// The search over all natal charts, against charts cast and tested independently.
#include "aides.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/pipeline.h"
#include "chart/rchnatals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace kelvarinth {
namespace {

using test::DH;

// Persons born over two years at every latitude, among them the polar circle where
// quadrant houses grow wider than 90 degrees.
std::vector<PersonneTheme> Persons()
{
    // Six places given as coordinate strings with direction flags. Two lie near the polar circle,
    // and both hemispheres appear.
    const CoordonneesLieu lieux[] = {
        {"4852", true, "00220", true, "France", "Paris"},   {"6940", true, "01857", true, "Norvège", "Tromsø"},
        {"6600", true, "02500", false, "", ""},              {"3355", false, "01825", true, "", "Le Cap"},
        {"0010", false, "07830", false, "", "Quito"},         {"6230", false, "06900", false, "", ""},
    };
    std::vector<PersonneTheme> p;
    int id = 1;
    for (int k = 0; k < 60; ++k) {
        // k/30 gives the years 1989 and 1990. The multipliers taken modulo each range spread
        // month, day (1 to 28), hour and minute over the sixty persons.
        PersonneTheme e = test::Personne(DH(1989 + k / 30, 1 + (k * 5) % 12, 1 + (k * 7) % 28, (k * 5) % 24, (k * 13) % 60));
        // Ids run from 1 to 60, and places cycle every six persons.
        e.IdEtre = id++;
        e.Natal = lieux[k % 6];
        p.push_back(e);
    }
    return p;
}

// The chart of a person as the search must cast it.
Theme Cast(const PersonneTheme& e, int systeme, int astre)
{
    Theme th;
    th.Reglages = ParametresParDefaut(0);
    th.Reglages.SystemeMaisons = systeme;
    // A searched body is forced visible so its longitude is computed even when it is hidden by
    // default.
    if (astre >= 0)
        th.Reglages.AstresVisibles[static_cast<std::size_t>(astre)] = true;
    InitThemeNatal(th, e, e.TpsUniversel);
    CalculeThemeNatal(th);
    return th;
}

double Deg(double rad)
{
    return rad * 180.0 / 3.14159265358979323846;
}

// House j holds lambda when the forward arc from its cusp to lambda is shorter than the
// forward arc to the next cusp (degrees, computed apart from the library).
bool InHouse(const ParMaison<double>& ms, int j, double lambda)
{
    const double c = Deg(ms[static_cast<std::size_t>(j)]);
    const double n = Deg(ms[static_cast<std::size_t>((j + 1) % 12)]);
    // Example: cusp 350°, next cusp 20°, body 5°. Then d = fmod(5−350+720, 360) = 15 and arc = 30,
    // so 15 < 30 puts the body in the house. Adding 720 keeps fmod's argument positive.
    const double d = std::fmod(Deg(lambda) - c + 720.0, 360.0);
    const double arc = std::fmod(n - c + 720.0, 360.0);
    return d < arc;
}

int SignOf(double lambda)
{
    // 129.2° gives floor(4.3) = 4, the fifth sign counted from 0.
    return static_cast<int>(std::floor(Deg(lambda) / 30.0)) % 12;
}

struct Case {
    int systeme;
    ModeRchNatals mode;
    int element;
    // -1 leaves the optional unset, meaning this criterion is ignored.
    int signe;   // -1: "Ignorer"
    int maison;  // -1: "Ignorer"
};

class AllCharts : public testing::TestWithParam<Case> {};

TEST_P(AllCharts, SameAsEveryChartTestedApart)
{
    const Case& c = GetParam();
    const std::vector<PersonneTheme> persons = Persons();
    ConditionNatals cond;
    cond.Mode = c.mode;
    cond.Element = c.element;
    if (c.signe >= 0)
        cond.Signe = c.signe;
    if (c.maison >= 0)
        cond.Maison = c.maison;
    ParametresTheme r = ParametresParDefaut(0);
    r.SystemeMaisons = c.systeme;

    // next walks the persons. The reader returns false once all are read, which ends the search
    // normally.
    std::size_t next = 0;
    std::vector<int> found;
    std::vector<double> longitudes;
    const BilanRecherche b = ChercheNatals(
        r, cond,
        [&](PersonneTheme& e) {
            if (next >= persons.size())
                return false;
            e = persons[next++];
            return true;
        },
        [&](const LigneNatals& l) {
            found.push_back(l.Chart->Etre.IdEtre);
            longitudes.push_back(l.Longitude);
            // Each row's sign must agree with the sign of its own reported longitude.
            EXPECT_EQ(l.Signe, SignOf(l.Longitude));
        });

    std::vector<int> expected;
    std::vector<double> expectedLon;
    const bool houses = c.systeme != dmAuc;
    for (const PersonneTheme& e : persons) {
        // The expected rows come from casting each person apart, with the same system and body.
        const Theme th = Cast(e, c.systeme, c.mode == ModeRchNatals::Astre ? c.element : -1);
        bool ok = false;
        double lambda = 0.0;
        if (c.mode == ModeRchNatals::Cuspide) {
            // Without houses the cusp longitude counts as 0, so every cusp falls in sign 0.
            lambda = houses ? th.MsBel[static_cast<std::size_t>(c.element)] : 0.0;
            ok = SignOf(lambda) == c.signe;
        } else {
            lambda = th.PlBel[static_cast<std::size_t>(c.element)];
            // Astre mode with neither sign nor house matches nobody. A house criterion never
            // matches without houses.
            ok = (c.signe >= 0 || c.maison >= 0) && (c.signe < 0 || SignOf(lambda) == c.signe) &&
                 (c.maison < 0 || (houses && InHouse(th.MsBel, c.maison, lambda)));
        }
        if (ok) {
            expected.push_back(e.IdEtre);
            expectedLon.push_back(lambda);
        }
    }
    // pas counts every person read, matched or not.
    EXPECT_EQ(b.pas, static_cast<long>(persons.size()));
    EXPECT_FALSE(b.interrompue);
    EXPECT_EQ(b.lignes, static_cast<long>(found.size()));
    EXPECT_EQ(found, expected);
    EXPECT_EQ(longitudes, expectedLon);
}

INSTANTIATE_TEST_SUITE_P(
    RchNatals, AllCharts,
    testing::Values(
        // Signs alone, houses alone, both.
        Case{dmPla, ModeRchNatals::Astre, plSol, 4, -1}, Case{dmPla, ModeRchNatals::Astre, plLun, 9, -1},
        Case{dmPla, ModeRchNatals::Astre, plLun, -1, 9}, Case{dmPla, ModeRchNatals::Astre, plMar, -1, 0},
        Case{dmPla, ModeRchNatals::Astre, plVen, -1, 3}, Case{dmCam, ModeRchNatals::Astre, plJup, -1, 11},
        Case{dmReg, ModeRchNatals::Astre, plSol, -1, 6}, Case{dmEga, ModeRchNatals::Astre, plSat, -1, 2},
        Case{dmPla, ModeRchNatals::Astre, plMer, 1, 9}, Case{dmPla, ModeRchNatals::Astre, plFor, -1, 5},
        Case{dmPla, ModeRchNatals::Astre, plLil, 7, -1},
        // Neither: nobody, though every person is cast.
        Case{dmPla, ModeRchNatals::Astre, plSol, -1, -1},
        // Cusps.
        Case{dmPla, ModeRchNatals::Cuspide, msMaison1, 0, -1}, Case{dmCam, ModeRchNatals::Cuspide, msMaison10, 9, -1},
        Case{dmReg, ModeRchNatals::Cuspide, msMaison5, 3, -1},
        // Without houses: no body in any house, every cusp in Belier, signs still found.
        Case{dmAuc, ModeRchNatals::Astre, plSol, -1, 0}, Case{dmAuc, ModeRchNatals::Astre, plSol, 4, 4},
        Case{dmAuc, ModeRchNatals::Astre, plSol, 4, -1}, Case{dmAuc, ModeRchNatals::Cuspide, msMaison1, 0, -1},
        Case{dmAuc, ModeRchNatals::Cuspide, msMaison7, 6, -1}));

// Near the polar circle the Placidus houses are wide: a body more than 90 degrees past
// its cusp is still in that house, and found there by the search.
TEST(RchNatals, WideHouseHoldsItsFarEnd)
{
    const std::vector<PersonneTheme> persons = Persons();
    int checked = 0;
    for (const PersonneTheme& e : persons) {
        const Theme th = Cast(e, dmPla, -1);
        for (int a = plSol; a <= plPlu; ++a)
            for (int j = 0; j < 12; ++j) {
                const double lambda = th.PlBel[static_cast<std::size_t>(a)];
                const double d = std::fmod(Deg(lambda) - Deg(th.MsBel[static_cast<std::size_t>(j)]) + 720.0, 360.0);
                // Keeps only a body that lies in house j and more than 90° past its cusp.
                if (!InHouse(th.MsBel, j, lambda) || d <= 90.0)
                    continue;
                ++checked;
                ConditionNatals c;
                c.Element = a;
                c.Maison = j;
                EXPECT_TRUE(ThemeRetenu(th, c)) << "person " << e.IdEtre << " body " << a << " house " << j;
            }
    }
    // Guards against a fixture whose persons never produce such a wide house.
    EXPECT_GT(checked, 0) << "the fixture must hold a body far into a wide house";
}

TEST(RchNatals, SunInLionByHand)
{
    // 1 August 1990: the Sun near 9 degrees Lion; 17 May: near 26 Taureau.
    std::vector<PersonneTheme> persons = {test::Personne(DH(1990, 8, 1, 12)), test::Personne(DH(1990, 5, 17, 14, 30))};
    persons[0].IdEtre = 10;
    persons[1].IdEtre = 11;
    // Sign 4 must find only the August person, and sign 1 only the May person.
    for (const auto& [signe, id] : {std::pair{4, 10}, std::pair{1, 11}}) {
        ConditionNatals c;
        c.Signe = signe;
        std::size_t i = 0;
        std::vector<int> ids;
        std::vector<double> lon;
        ChercheNatals(
            ParametresParDefaut(0), c,
            [&](PersonneTheme& e) {
                if (i >= persons.size())
                    return false;
                e = persons[i++];
                return true;
            },
            [&](const LigneNatals& l) {
                ids.push_back(l.Chart->Etre.IdEtre);
                lon.push_back(Deg(l.Longitude));
            });
        ASSERT_EQ(ids, std::vector<int>{id});
        // 129.2° and 56.4° are 9° Lion and 26° Taureau.
        EXPECT_NEAR(lon[0], id == 10 ? 129.2 : 56.4, 0.3);
    }
}

TEST(RchNatals, StopsBeforeThePersonRefused)
{
    const std::vector<PersonneTheme> persons = Persons();
    std::size_t lus = 0;
    ConditionNatals c;
    c.Signe = 0;
    const BilanRecherche b = ChercheNatals(
        ParametresParDefaut(0), c,
        [&](PersonneTheme& e) {
            // The reader never returns false. Only the progress callback can stop this search.
            e = persons[lus++];
            return true;
        },
        [](const LigneNatals&) {}, [](long faits) { return faits < 7; });
    EXPECT_TRUE(b.interrompue);
    EXPECT_EQ(b.pas, 7);
    EXPECT_EQ(lus, 7u);
}

struct BadCase {
    ConditionNatals c;
    const char* message;
};

class BadCondition : public testing::TestWithParam<BadCase> {};

TEST_P(BadCondition, RefusedBeforeAnyChart)
{
    // Stays false if the condition is refused before the reader is ever called.
    bool lu = false;
    try {
        ChercheNatals(ParametresParDefaut(0), GetParam().c,
                      [&](PersonneTheme&) {
                          lu = true;
                          return false;
                      },
                      [](const LigneNatals&) {});
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
    EXPECT_FALSE(lu);
}

INSTANTIATE_TEST_SUITE_P(
    RchNatals, BadCondition,
    testing::Values(BadCase{{ModeRchNatals::Astre, 14, 0, {}}, "Astre inconnu."},
                    BadCase{{ModeRchNatals::Astre, -1, 0, {}}, "Astre inconnu."},
                    BadCase{{ModeRchNatals::Cuspide, 12, 0, {}}, "Cuspide inconnue."},
                    BadCase{{ModeRchNatals::Astre, 0, 12, {}}, "Signe inconnu."},
                    BadCase{{ModeRchNatals::Astre, 0, {}, 12}, "Maison inconnue."},
                    BadCase{{ModeRchNatals::Cuspide, 0, {}, {}}, "Choisir le signe de la cuspide."},
                    BadCase{{ModeRchNatals::Cuspide, 0, 1, 1}, "Une cuspide se cherche en signe seulement."}));

} // namespace
} // namespace kelvarinth
