// New-moon and phase searches, the moon-phase table and the natal lunations.
#include "aides.h"

#include "calc/timeangles.h"
#include "chart/lunaisons.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

constexpr double UneMinute = 1.0 / 36525.0 / 1440.0;
constexpr double UneSeconde = 4.848136811e-6; // one arcsecond

// Published instants of the mean-equinox new and full moons of early 2000 (universal
// time, to the minute); the theory treats universal time as dynamical time, about a
// minute apart then.
const double NL_1999_12_07 = DateHeureVersT(DH(1999, 12, 7, 22, 32));
const double NL_2000_01_06 = DateHeureVersT(DH(2000, 1, 6, 18, 14));
const double NL_2000_02_05 = DateHeureVersT(DH(2000, 2, 5, 13, 3));
const double PL_2000_01_21 = DateHeureVersT(DH(2000, 1, 21, 4, 40));

double Elongation(const MomentPhase& m) { return Centrer(m.Lune - m.Soleil); }

TEST(NouvelleLune, AvantEtApres)
{
    // A few minutes after the new moon: backwards finds it.
    EXPECT_NEAR(NouvelleLune(DateHeureVersT(DH(2000, 1, 6, 18, 24)), true).T, NL_2000_01_06, 5 * UneMinute);
    // A few minutes before it: backwards gives the previous lunation's, forwards the imminent one.
    const double avant = DateHeureVersT(DH(2000, 1, 6, 18, 5));
    EXPECT_NEAR(NouvelleLune(avant, true).T, NL_1999_12_07, 5 * UneMinute);
    EXPECT_NEAR(NouvelleLune(avant, false).T, NL_2000_01_06, 5 * UneMinute);
    // Mid-lunation.
    const double milieu = DateHeureVersT(DH(2000, 1, 20));
    EXPECT_NEAR(NouvelleLune(milieu, true).T, NL_2000_01_06, 5 * UneMinute);
    EXPECT_NEAR(NouvelleLune(milieu, false).T, NL_2000_02_05, 5 * UneMinute);
    // The moment found is a conjunction within one arcsecond.
    const MomentPhase m = NouvelleLune(milieu, true);
    EXPECT_LE(DistanceAngulaire(m.Lune, m.Soleil), UneSeconde);
}

TEST(Phases, PleineLuneEtHuitPhases)
{
    const MomentPhase nl = NouvelleLune(DateHeureVersT(DH(2000, 1, 10)), true);
    const MomentPhase pl = MomentDePhase(kPi, nl.T - 0.0000378);
    EXPECT_LE(std::fabs(Elongation(pl) - kPi), UneSeconde);
    EXPECT_NEAR(pl.T, PL_2000_01_21, 5 * UneMinute);

    const auto phases = PhasesLunaison(nl.T);
    for (int k = 0; k < 8; ++k) {
        EXPECT_LE(DistanceAngulaire(Elongation(phases[k]), k * kPi / 4), UneSeconde) << k;
        if (k > 0) {
            // About 3.7 days apart, in order.
            EXPECT_GT(phases[k].T - phases[k - 1].T, 2.5 / 36525.0) << k;
            EXPECT_LT(phases[k].T - phases[k - 1].T, 4.9 / 36525.0) << k;
        }
    }
    EXPECT_NEAR(phases[0].T, nl.T, 2 * UneMinute);
}

TEST(Phases, TableDesPhasesDuJour)
{
    const double w = DH(2000, 1, 15, 9, 0);
    const auto table = TablePhasesLune(w);
    EXPECT_NEAR(table[phNouvelleLune].T, NL_2000_01_06, 5 * UneMinute);
    EXPECT_NEAR(table[phPleineLune].T, PL_2000_01_21, 5 * UneMinute);
    EXPECT_NEAR(table[phNouvelleLuneSuivante].T, NL_2000_02_05, 5 * UneMinute);
    EXPECT_LE(table[0].T, DateHeureVersT(w));
    EXPECT_GT(table[8].T, DateHeureVersT(w));
    for (int k = 1; k < 9; ++k)
        EXPECT_GT(table[k].T, table[k - 1].T) << k;
}

TEST(Lunaisons, NaissanceLeJourDUneNouvelleLuneAvantElle)
{
    const double naissance = DH(2000, 1, 6, 12, 0);
    const double t0 = DateHeureVersT(naissance);
    const LunaisonsNatales l = CalLunaisonsNatales(t0);
    EXPECT_NEAR(l.nouvellesLunes[0].moment.T, NL_1999_12_07, 5 * UneMinute);
    EXPECT_NEAR(l.nouvellesLunes[1].moment.T, NL_2000_01_06, 5 * UneMinute);
    EXPECT_NEAR(l.nouvellesLunes[2].moment.T, NL_2000_02_05, 5 * UneMinute);
    for (std::size_t k = 1; k < NbLunaisons; ++k) {
        const MomentLunaison& nl = l.nouvellesLunes[k];
        // One year of progressed life per day after birth.
        const double jours = (nl.moment.T - t0) * 36525.0;
        const double annees = (DateHeureVersT(nl.dateProgressee) - t0) / 0.0099999999983992893;
        EXPECT_NEAR(annees, jours, 1e-6) << k;
        EXPECT_EQ(nl.age, static_cast<int>(std::trunc(jours))) << k;
        EXPECT_DOUBLE_EQ(nl.dateReelle, TVersDateHeure(nl.moment.T));
        EXPECT_NEAR(Elongation(l.phases[k][4].moment), kPi, UneSeconde);
        EXPECT_GT(l.nouvellesLunes[k].moment.T, l.nouvellesLunes[k - 1].moment.T + 29 / 36525.0);
    }
    // Before the birth the progressed age is negative.
    EXPECT_LT(l.nouvellesLunes[0].age, 0);
}

TEST(Phases, PasJusquAPhaseBorne)
{
    // A step too small to reach the target within one synodic month of steps fails.
    EXPECT_NO_THROW(PasJusquAPhase(NL_2000_01_06, 0.0, 0.01, 1e-9));
    EXPECT_THROW(PasJusquAPhase(NL_2000_01_06, kPi, 1e-12, 3e-7), std::runtime_error);
}

} // namespace
