// Solar and lunar return searches.
#include "aides.h"

#include "calc/moon.h"
#include "calc/sun.h"
#include "calc/timeangles.h"
#include "chart/recherche.h"
#include "chart/revolutions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

constexpr double UnJour = 1.0 / 36525.0;

double Soleil(double t) { return CalSoleil(t).lambda; }

TEST(RevolutionSolaire, AnniversaireAvantEtApresLHeureDeNaissance)
{
    // Four years of 365.25 days after 17 May 1990 14:30 fall exactly on 17 May 1994 14:30.
    const double naissance = DH(1990, 5, 17, 14, 30);
    const double t0 = DateHeureVersT(naissance);
    const double avant = RevolutionSolaire(t0, DH(1994, 5, 17, 14, 0));
    const double apres = RevolutionSolaire(t0, DH(1994, 5, 17, 15, 0));
    EXPECT_LE(DistanceAngulaire(Soleil(avant), Soleil(t0)), 5e-6);
    EXPECT_LE(DistanceAngulaire(Soleil(apres), Soleil(t0)), 5e-6);
    EXPECT_EQ(DecodeDateHeure(TVersDateHeure(avant)).annee, 1993);
    EXPECT_EQ(DecodeDateHeure(TVersDateHeure(apres)).annee, 1994);
    EXPECT_NEAR(apres - avant, 0.01, 2 * UnJour / 24); // one tropical year apart
}

struct CasRevolution {
    double lambda;   // natal Sun, radians
    int annees;      // years between birth and working date
};

class RevolutionsSoleil : public testing::TestWithParam<CasRevolution> {};

// For natal Suns anywhere, and a hair either side of 0 Belier, the search ends on the
// return of year N, within the tolerance, by the angular distance.
TEST_P(RevolutionsSoleil, ConvergeVersLAnneeN)
{
    const CasRevolution c = GetParam();
    // The Sun crosses every longitude once in the year from 1 January 1970.
    const double t1 = DateHeureVersT(DH(1970, 1, 1));
    double t0 = InstantSoleilA(c.lambda, t1, t1 + 0.01);
    const double l0 = Soleil(t0);
    const double w = TVersDateHeure(t0 + c.annees * 0.01 + 40 * UnJour);
    const double t = RevolutionSolaire(t0, w);
    EXPECT_LE(DistanceAngulaire(Soleil(t), l0), 5e-6);
    EXPECT_NEAR(t, t0 + c.annees * 0.01, 2 * UnJour) << "natal Sun " << Degres(l0);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, RevolutionsSoleil,
    testing::Values(CasRevolution{Radians(57.3), 1}, CasRevolution{Radians(200.0), 37},
                    CasRevolution{Radians(359.0 + 58.0 / 60.0), 1}, CasRevolution{Radians(359.0 + 58.0 / 60.0), 25},
                    CasRevolution{Radians(0.5 / 60.0), 3}, CasRevolution{Radians(0.5 / 60.0), 48},
                    // With the plain difference |lambda - lambda0| these three never end: the
                    // steps jump over the window, which is cut in two at 0 Belier.
                    CasRevolution{kDeuxPi - 1e-7, 3}, CasRevolution{kDeuxPi - 1e-7, 16}, CasRevolution{1e-7, 36}, CasRevolution{2e-6, 60},
                    CasRevolution{kDeuxPi - 4e-6, 19}));

TEST(RevolutionSolaire, SansAnneeEcouleeRevientALaNaissance)
{
    const double t0 = DateHeureVersT(DH(1980, 3, 20, 10, 0));
    EXPECT_NEAR(RevolutionSolaire(t0, DH(1980, 9, 1)), t0, 1e-8);
}

TEST(RevolutionSolaireVers, DerniereRevolutionAvantLaDate)
{
    // Targets anywhere, and close to 0 Belier on either side.
    for (double cible : {Radians(123.4), 1e-7, kDeuxPi - 1e-7, Radians(0.5), Radians(359.5)}) {
        const double w = DH(2026, 12, 13, 12, 0);
        const double t = RevolutionSolaireVers(cible, w);
        EXPECT_LE(DistanceAngulaire(Soleil(t), cible), 5e-6) << Degres(cible);
        const double tw = DateHeureVersT(w);
        EXPECT_LE(t, tw + 2 * UnJour) << Degres(cible);
        EXPECT_GT(t, tw - 0.01 - 2 * UnJour) << Degres(cible);
    }
}

TEST(RevolutionLunaire, ApresUnRetourTrouveCeRetour)
{
    const double w0 = DH(2024, 3, 1, 0, 0);
    const double cible = CalLuneLongitude(DateHeureVersT(w0));
    // One hour after a return, and two days after: the same return.
    for (double heures : {1.0, 48.0, 20 * 24.0}) {
        const double t = RevolutionLunaire(cible, DecaleDateHeure(w0, heures / 24.0));
        EXPECT_LE(DistanceAngulaire(CalLuneLongitude(t), cible), 5e-6);
        EXPECT_NEAR(t, DateHeureVersT(w0), 60.0 / 86400.0 * UnJour) << heures;
    }
    // The next return, then the search from shortly before it: less than a degree short
    // (an hour) finds that next return; a few degrees short walks back to the previous one.
    const double tSuivant = RevolutionLunaire(cible, DecaleDateHeure(w0, 30.0));
    EXPECT_NEAR(tSuivant - DateHeureVersT(w0), 27.3 * UnJour, 0.5 * UnJour);
    const double wSuivant = TVersDateHeure(tSuivant);
    EXPECT_NEAR(RevolutionLunaire(cible, DecaleDateHeure(wSuivant, -1.0 / 24.0)), tSuivant, UnJour / 1440.0);
    EXPECT_NEAR(RevolutionLunaire(cible, DecaleDateHeure(wSuivant, -6.0 / 24.0)), DateHeureVersT(w0),
                UnJour / 1440.0);
}

TEST(RevolutionLunaire, PasGrossierPresDuPerigeeNeSauteAucunRetour)
{
    // The Moon near perigee: one coarse backward step from the working date carries it
    // past the target; the return just before the date must still be found.
    const double w = DH(2024, 1, 15, 3, 54);
    const double cible = 323.771 * kDeuxPi / 360.0;
    const double t = RevolutionLunaire(cible, w);
    EXPECT_LE(DistanceAngulaire(CalLuneLongitude(t), cible), 5e-6);
    EXPECT_LE(t, DateHeureVersT(w));
    EXPECT_GT(t, DateHeureVersT(w) - 3 * UnJour);
}

TEST(RevolutionLunaire, CiblesPresDeZeroBelier)
{
    for (double cible : {1e-7, kDeuxPi - 1e-7, 3e-6}) {
        const double t = RevolutionLunaire(cible, DH(2011, 7, 4, 6, 0));
        EXPECT_LE(DistanceAngulaire(CalLuneLongitude(t), cible), 5e-6);
    }
}

TEST(Revolutions, EntreeInvalideSignaleeEtRelancee)
{
    Rapports r;
    EXPECT_THROW(RevolutionLunaire(std::numeric_limits<double>::quiet_NaN(), DH(2000, 1, 1), &r), std::domain_error);
    EXPECT_THROW(RevolutionSolaire(0.0, std::numeric_limits<double>::infinity(), &r), std::domain_error);
    ASSERT_EQ(r.affiches.size(), 2u);
    EXPECT_EQ(r.affiches[0], "TFmCal.RevolutionLunaire\nLongitude cible invalide (nan).");
    EXPECT_EQ(r.affiches[1].rfind("TFmCal.RevolutionSolaire\nInstant de calcul invalide", 0), 0u);
    EXPECT_EQ(r.journal, r.affiches);
}

TEST(Revolutions, PasMaximumCouvreUnCycle)
{
    // Steps of one day over a ten-day cycle: ten steps and the margin.
    EXPECT_EQ(PasMaximum(10.0, -UnJour), 10 + 16);
    EXPECT_GT(PasMaximum(CycleSoleilJours, 8.33e-9) * 8.33e-9 * 36525.0, 366.0);
}

} // namespace
