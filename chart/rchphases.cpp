#include "chart/rchphases.h"

#include "calc/moon.h"
#include "calc/sun.h"
#include "calc/timeangles.h"
#include "chart/pipeline.h"

#include <cmath>

namespace kelvarinth {

namespace {

// Refinement of a cycle start, about 3 milliseconds.
constexpr double PrecisionCycle = 1e-12;
// Steps skipped after a cycle start: one day of 15-minute steps.
constexpr long PasDUnJour = 96;

int DegreEntier(double x)
{
    // Modulo 360: a value one ulp below a whole turn reads as 360 degrees.
    const int d = static_cast<int>(std::floor(Degres(x))) % 360;
    return d < 0 ? d + 360 : d;
}

struct Ecart {
    double decalage;
    // Moon - (Sun + shift), in (-pi, pi].
    double operator()(double t) const
    {
        return EcartSigne(CalLuneLongitude(t), Centrer(CalSoleil(t, true).lambda + decalage));
    }
};

} // namespace

int SensPhase(double a, double b)
{
    const int i = DegreEntier(b);
    const int j = DegreEntier(a);
    if (i == j)
        return 2;
    const int devant = ((j - i) % 360 + 360) % 360;   // whole degrees from b forward to a
    if (devant == 180)
        return 3;
    return devant < 180 ? 1 : 0;
}

double EcartVise(double soleilNatal, double luneNatale)
{
    const double d0 = DistanceAngulaire(luneNatale, soleilNatal);
    switch (SensPhase(luneNatale, soleilNatal)) {
    case 0: return -d0;
    case 1: return d0;
    case 3: return kPi;
    default: return 0.0;
    }
}

BilanRecherche CherchePhasesNatales(const RecherchePhases& r, const SortieCycle& sortie,
                                    const ContinuerRecherche& continuer)
{
    const Ecart ecart{EcartVise(r.SoleilNatal, r.LuneNatale)};
    const double debut = DateHeureVersT(r.Debut);
    const double fin = DateHeureVersT(r.Fin);
    VerifieInstant(debut);
    VerifieInstant(fin);
    const double pas = PasPhasesNatales;
    const long n = NombrePas(debut, fin, pas);
    BilanRecherche bilan;
    if (n == 0)
        return bilan;

    auto instant = [&](long k) { return FinDuPas(debut, fin, pas, k); };
    double avant = ecart(instant(-1));
    for (long k = 0; k < n; ++k) {
        const double x = instant(k);
        if (continuer && !continuer(TVersDateHeure(x))) {
            bilan.interrompue = true;
            break;
        }
        const double apres = ecart(x);
        ++bilan.pas;
        // The separation passes the aimed one forwards (not the far side, half a turn off).
        if (avant < 0.0 && apres >= 0.0 && apres - avant < kDemiPi) {
            double t0 = instant(k - 1), t1 = x;
            while (t1 - t0 > PrecisionCycle) {
                const double m = 0.5 * (t0 + t1);
                if (m <= t0 || m >= t1)
                    break;
                (ecart(m) >= 0.0 ? t1 : t0) = m;
            }
            // The first step starts one step early; a passage before the start is not
            // in the range asked for.
            if (t1 < debut) {
                avant = apres;
                continue;
            }
            DebutCycle c;
            c.T = t1;
            c.TFinPas = x;
            c.Soleil = CalSoleil(t1, true).lambda;
            c.Lune = CalLuneLongitude(t1);
            sortie(c);
            ++bilan.lignes;
            if (r.Limite > 0 && bilan.lignes >= r.Limite) {
                bilan.limiteAtteinte = true;
                break;
            }
            k += PasDUnJour;
            if (k >= n)
                break;
            avant = ecart(instant(k));
            continue;
        }
        avant = apres;
    }
    return bilan;
}

} // namespace kelvarinth
