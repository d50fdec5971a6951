// Passage and station searches of the moving rings, secondary progressions included:
// their dates are checked against the positions and flags on either side of them.
#include "aides.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/parametres.h"
#include "chart/passage.h"
#include "chart/pipeline.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvarinth;

namespace {

Theme ThemeProgresse()
{
    // The natal chart is for 1990, with a working date in 2024 and all six display switches on.
    // CalculeThemeGraphique fills the moving rings the searches start from.
    Theme th;
    th.Reglages = ParametresParDefaut(0);
    th.Affichage = AffichageTheme{true, true, true, true, true, true};
    InitThemeNatal(th, test::Personne(test::DH(1990, 5, 17, 14, 30)), test::DH(2024, 3, 1, 12));
    CalculeThemeGraphique(th);
    return th;
}

double Progresse(const Theme& th, double date)
{
    // Turns a calendar date into its progressed date through the century time scale T and the
    // chart's century.
    return TVersDateHeure(TProgresse(DateHeureVersT(date), th.SiecleTheme));
}

double Ecart(double a, double b)
{
    // The gap between two longitudes, whichever lies ahead.
    return std::fabs(Centrer(a - b + kPi) - kPi);
}

} // namespace

TEST(Passage, ProgressedSunReachesTwoDegreesFurtherAboutTwoYearsLater)
{
    const Theme th = ThemeProgresse();
    const double depart = PositionMobile(th, AnneauMobile::ProgSec, plSol, Progresse(th, th.DateTravail));
    const double cible = Centrer(depart + Radians(2.0));
    // The progressed ring is searched in 15-day steps, as r.pas confirms.
    const ResultatRecherche r = ChercherPassage(th, AnneauMobile::ProgSec, plSol, {cible}, 1, 10, {});
    ASSERT_EQ(r.etat, ResultatRecherche::Trouve);
    EXPECT_EQ(r.pas, 15);
    // T is in centuries, so ×100 gives years. A progressed Sun moving about a degree a year needs
    // about two years for two degrees.
    const double ans = (DateHeureVersT(r.date) - DateHeureVersT(th.DateTravail)) * 100.0;
    EXPECT_NEAR(ans, 2.0, 0.1);
    // At the date found the progressed Sun stands within one progressed hour of the target.
    const double trouve = PositionMobile(th, AnneauMobile::ProgSec, plSol, Progresse(th, r.date));
    EXPECT_LT(Ecart(trouve, cible), Radians(0.05));
}

TEST(Passage, UnreachableTargetStopsAtTheLimitAndAbandonStopsAtOnce)
{
    const Theme th = ThemeProgresse();
    const double depart = PositionMobile(th, AnneauMobile::ProgSec, plSol, Progresse(th, th.DateTravail));
    // A hundred and twenty degrees takes the progressed Sun far beyond the limit.
    const ResultatRecherche r =
        ChercherPassage(th, AnneauMobile::ProgSec, plSol, {Centrer(depart + Radians(120.0))}, 1, 10, {});
    EXPECT_EQ(r.etat, ResultatRecherche::Limite);
    // On Limite the result carries the working date shifted by LimitePassageJours.
    EXPECT_DOUBLE_EQ(r.limite, DecaleDateHeure(th.DateTravail, LimitePassageJours));

    double derniere = -1.0;
    int appels = 0;
    // The callback receives the progress made, and returning false stops the search. Here the
    // third call returns false, and its value is 30/LimiteStationJours.
    const ResultatRecherche a = ChercherStation(th, AnneauMobile::Transit, plSat, 1, 10, [&](double avance) {
        derniere = avance;
        return ++appels < 3;
    });
    EXPECT_EQ(a.etat, ResultatRecherche::Abandon);
    EXPECT_EQ(appels, 3);
    EXPECT_NEAR(derniere, 30.0 / LimiteStationJours, 1e-12);
}

TEST(Station, FlagsDifferOnEitherSideOfTheDateFound)
{
    const Theme th = ThemeProgresse();
    struct Cas {
        AnneauMobile anneau;
        int astre;
        double pasJours; // the step the search walks, in calendar days
    };
    for (const Cas c : {Cas{AnneauMobile::Transit, plMer, 1}, Cas{AnneauMobile::Transit, plJup, 10},
                        Cas{AnneauMobile::ProgSec, plMer, 15}}) {
        SCOPED_TRACE(c.astre);
        const ResultatRecherche r = ChercherStation(th, c.anneau, c.astre, 1, 10, {});
        ASSERT_EQ(r.etat, ResultatRecherche::Trouve);
        const auto retro = [&](double date) {
            // A progressed ring is tested at the progressed date of each calendar date.
            return RetrogradeMobile(th, c.astre, c.anneau == AnneauMobile::ProgSec ? Progresse(th, date) : date);
        };
        EXPECT_EQ(retro(r.date), r.retrograde);
        // One step plus a day earlier must lie on the other side of the station, so the flag must
        // differ.
        EXPECT_NE(retro(DecaleDateHeure(r.date, -c.pasJours - 1.0)), r.retrograde);
    }
}
