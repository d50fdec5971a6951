#include "chart/revolutions.h"

#include "calc/moon.h"
#include "calc/sun.h"
#include "calc/timeangles.h"
#include "chart/pipeline.h"
#include "chart/recherche.h"

#include <cmath>
#include <string>

namespace kelvarinth {

namespace {

// Fine step of the solar returns (about 26.3 seconds) and their tolerance.
constexpr double PasFinSoleil = 8.33e-9;
constexpr double ToleranceSoleil = 5e-6;

double LongitudeSoleil(double t) { return CalSoleil(t, true).lambda; }
double LongitudeLune(double t) { return CalLuneLongitude(t); }

// Direction towards the target along the shorter arc: backwards when ahead of it.
double SensVers(double lambda, double cible)
{
    return EcartSigne(cible, lambda) < 0.0 ? -1.0 : 1.0;
}

void VerifieLongitude(double lambda)
{
    if (!std::isfinite(lambda))
        throw std::domain_error("Longitude cible invalide (" + TexteNombre(lambda) + ").");
}

[[noreturn]] void NonTrouve(const char* quoi, long pas)
{
    throw EchecRecherche(std::string(quoi) + " n'a pas été trouvée en " + std::to_string(pas) + " pas.");
}

// Steps of `pas` centuries towards the target along the shorter arc until the angular
// distance is at most `tolerance`. With the angular distance the window around the
// target is a whole 2 * tolerance wide on either side of 0 Belier, wider than one step,
// so the stepping cannot jump over it.
double PasVersCible(double (*longitude)(double), double cible, double t, double sens, double pas,
                    double tolerance, double cycleJours, const char* quoi)
{
    const long maximum = PasMaximum(cycleJours, pas);
    for (long i = 0;; ++i) {
        if (DistanceAngulaire(longitude(t), cible) <= tolerance)
            return t;
        if (i >= maximum)
            NonTrouve(quoi, maximum);
        t += sens * pas;
    }
}

struct Palier {
    double bas;      // the stage steps while bas <= |lambda - cible| <= haut
    double haut;
    double pas;      // centuries
    bool oriente;    // direction chosen at the start towards the target; else backwards
};

// Backward search in stages. A plain difference above `haut` counts as close to the
// target: the two longitudes then lie on either side of 0 Belier.
double RechercheParPaliers(double (*longitude)(double), double cible, double t, const Palier* paliers,
                           int n, double cycleJours, const char* quoi)
{
    for (int k = 0; k < n; ++k) {
        const Palier& p = paliers[k];
        double lambda = longitude(t);
        const double sens = p.oriente ? SensVers(lambda, cible) : -1.0;
        const long maximum = PasMaximum(cycleJours, p.pas);
        for (long i = 0;; ++i) {
            const double d = std::fabs(lambda - cible);
            if (!(p.bas <= d && d <= p.haut))
                break;
            if (i >= maximum)
                NonTrouve(quoi, maximum);
            const double suivant = t + sens * p.pas;
            const double lambdaSuivant = longitude(suivant);
            // The Moon near perigee moves more than the first window in one coarse step: a
            // backward step that carries it past the target would leave it just behind, and
            // the next stage would walk back a whole month. Stop ahead of the target instead.
            if (!p.oriente && EcartSigne(lambda, cible) > 0.0 && EcartSigne(lambdaSuivant, cible) < 0.0)
                break;
            t = suivant;
            lambda = lambdaSuivant;
        }
    }
    return t;
}

} // namespace

double RevolutionSolaire(double siecleNatal, double dateTravail, RapportTheme* rapport)
{
    return EtapeSignalee(rapport, "TFmCal.RevolutionSolaire", [&] {
        VerifieInstant(siecleNatal);
        const double tTravail = DateHeureVersT(dateTravail);
        VerifieInstant(tTravail);
        const double n = AnneesEntieresEntre(tTravail, siecleNatal);

        const PositionSoleil natal = CalSoleil(siecleNatal, true);
        const double lambda0 = natal.lambda;
        const double q = 1.0 - natal.e * std::cos(natal.E);
        double t = siecleNatal
                   + n * (0.01 + 1e-7 * (2.45 - 4.59 * (q * q) + 0.00669 * std::sin(natal.E)));

        const double sens = SensVers(LongitudeSoleil(t), lambda0);
        return PasVersCible(LongitudeSoleil, lambda0, t, sens, PasFinSoleil, ToleranceSoleil,
                            CycleSoleilJours, "La révolution solaire");
    });
}

double RevolutionSolaireVers(double lambda0, double dateTravail, RapportTheme* rapport)
{
    return EtapeSignalee(rapport, "TFmCal.RevolutionSolaireVers", [&] {
        VerifieLongitude(lambda0);
        double t = DateHeureVersT(dateTravail);
        VerifieInstant(t);
        static constexpr Palier paliers[] = {
            {0.17453292519943295, 6.1086523819801535, 0.00016666666666666666, false},
            {0.017453292519943295, 6.265732014659643, 0.000016666666666666667, false},
            {0.0002908882087, 6.282894419, 2.7777777777777776e-7, true},
        };
        t = RechercheParPaliers(LongitudeSoleil, lambda0, t, paliers, 3, CycleSoleilJours,
                                "La révolution solaire");
        const double sens = SensVers(LongitudeSoleil(t), lambda0);
        return PasVersCible(LongitudeSoleil, lambda0, t, sens, PasFinSoleil, ToleranceSoleil,
                            CycleSoleilJours, "La révolution solaire");
    });
}

double RevolutionLunaire(double lambda0, double dateTravail, RapportTheme* rapport)
{
    return EtapeSignalee(rapport, "TFmCal.RevolutionLunaire", [&] {
        VerifieLongitude(lambda0);
        double t = DateHeureVersT(dateTravail);
        VerifieInstant(t);
        static constexpr Palier paliers[] = {
            {0.17453292519943295, 6.1086523819801535, 0.000020833333333333333, false},
            {0.017453292519943295, 6.265732014659643, 2.0833333333333334e-6, false},
            {0.0002908882087, 6.282894419, 3.4722222222222226e-9, true},
            {4.848136811e-6, 6.283180459, 3.33e-10, true},
        };
        return RechercheParPaliers(LongitudeLune, lambda0, t, paliers, 4, CycleLuneJours,
                                   "La révolution lunaire");
    });
}

} // namespace kelvarinth
