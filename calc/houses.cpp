#include "calc/houses.h"

#include "calc/sincos.h"
#include "calc/timeangles.h"

#include <cmath>
#include <stdexcept>

namespace kelvarinth {

namespace {

// Intermediate cusps in the order 11, 12, 2, 3 and their slots.
constexpr int kCuspesIntermediaires[4] = {msMaison11, msMaison12, msMaison2, msMaison3};
constexpr double kPlacide[4] = {1.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1.0 / 3.0};
constexpr double kRegiomontanus[4] = {0.5, 0.866025403, 0.866025403, 0.5};
constexpr double kCampanusPole[4] = {0.5, 0.866025403, 0.866025403, 0.5};
constexpr double kCampanusDecalage[4] = {0.866025403, 0.5, 0.5, 0.866025403};
constexpr double kDecalages[4] = {-kPi / 3.0, -kPi / 6.0, kPi / 6.0, kPi / 3.0};
// Their sines and cosines: each argument RAMC + offset comes by angle addition.
const SinCos kSinCosDecalages[4] = {SinCosDe(kDecalages[0]), SinCosDe(kDecalages[1]),
                                    SinCosDe(kDecalages[2]), SinCosDe(kDecalages[3])};

// The Ascendant-type function from tan(psi) and the sine and cosine of r.
double Ascendant(double tanPsi, SinCos r)
{
    const double c = tanPsi * SinEps + r.s * CosEps;
    if (c == 0.0)
        // The horizon passes through the solstitial colure: both one-sided limits agree.
        return r.c >= 0.0 ? kDemiPi : 3.0 * kDemiPi;
    double lambda = std::atan(-r.c / c);
    if (c > 0.0)
        lambda += kPi;
    return CentrerVite(lambda);
}

double MilieuCiel(SinCos ramc)
{
    double mc = std::atan((ramc.s / ramc.c) / CosEps);
    if (ramc.c < 0.0)
        mc += kPi;
    return CentrerVite(mc);
}

} // namespace

double CalAscendant(double psi, double r)
{
    return Ascendant(std::tan(psi), SinCosDe(r));
}

double CalMilieuCiel(double ramc)
{
    return MilieuCiel(SinCosDe(ramc));
}

void CalMsBel(int code, ParMaison<double>& msBel, ParMaison<double>& msAsc, double phi, double ramc)
{
    // One sine and cosine of the RAMC serves every cusp; the poles enter only through their
    // tangent (tan(atan x) is x, tan(asin x) is x / sqrt(1 - x^2)), so that each cusp costs
    // one arctangent.
    const SinCos R = SinCosDe(ramc);
    const double tanPhi = std::tan(phi);
    msBel[msMaison1] = Ascendant(tanPhi, R);
    if (code == dmEga) {
        for (int k = 1; k < 12; ++k)
            msBel[k] = CentrerVite(msBel[msMaison1] + k * (kPi / 6.0));
    } else {
        if (code == dmPla || code == dmReg) {
            const double* facteurs = code == dmPla ? kPlacide : kRegiomontanus;
            for (int j = 0; j < 4; ++j)
                msBel[kCuspesIntermediaires[j]] =
                    Ascendant(tanPhi * facteurs[j], Somme(R, kSinCosDecalages[j]));
        } else if (code == dmCam) {
            const double sinPhi = std::sin(phi);
            for (int j = 0; j < 4; ++j) {
                // psi = asin(sin phi k1), then the offset asin(k1' / cos psi).
                const double sinPsi = sinPhi * kCampanusPole[j];
                const double cosPsi = std::sqrt(1.0 - sinPsi * sinPsi);
                const double sinDec = kCampanusDecalage[j] / cosPsi;
                const SinCos decalage{sinDec, std::sqrt(1.0 - sinDec * sinDec)};
                const SinCos r = j < 2 ? Difference(R, decalage) : Somme(R, decalage);
                msBel[kCuspesIntermediaires[j]] = Ascendant(sinPsi / cosPsi, r);
            }
        } else {
            // No poles: every intermediate cusp is the Ascendant.
            for (int j = 0; j < 4; ++j)
                msBel[kCuspesIntermediaires[j]] = msBel[msMaison1];
        }
        msBel[msMaison10] = MilieuCiel(R);
        msBel[msMaison4] = CentrerVite(msBel[msMaison10] + kPi);
        msBel[msMaison5] = CentrerVite(msBel[msMaison11] + kPi);
        msBel[msMaison6] = CentrerVite(msBel[msMaison12] + kPi);
        msBel[msMaison7] = CentrerVite(msBel[msMaison1] + kPi);
        msBel[msMaison8] = CentrerVite(msBel[msMaison2] + kPi);
        msBel[msMaison9] = CentrerVite(msBel[msMaison3] + kPi);
    }
    msAsc[0] = 0.0;
    for (int k = 1; k < 12; ++k)
        msAsc[k] = CentrerVite(msBel[k] - msBel[msMaison1]);
}

bool DansMaison(const ParMaison<double>& msBel, int maison, double lambda)
{
    const double debut = msBel[maison];
    const double fin = msBel[maison == 11 ? 0 : maison + 1];
    // The house runs forwards from its cusp to the next one; it crosses 0 Belier exactly
    // when the next cusp is the smaller. Plain comparisons: no rounding at the cusps.
    return debut <= fin ? (debut <= lambda && lambda < fin) : (lambda >= debut || lambda < fin);
}

int MaisonDe(const ParMaison<double>& msBel, double lambda)
{
    if (!(lambda >= 0.0 && lambda < kDeuxPi))
        return -1;
    int trouvee = -1;
    for (int i = 0; i < 12; ++i)
        if (DansMaison(msBel, i, lambda)) {
            if (trouvee >= 0)
                return -1;
            trouvee = i;
        }
    return trouvee;
}

int NumMai(const ParMaison<double>& msBel, double lambda)
{
    if (lambda >= 0.0 && lambda < kDeuxPi) {
        for (int i = 0; i < 12; ++i)
            if (DansMaison(msBel, i, lambda))
                return i;
    }
    throw std::domain_error("N° Maison > msMaison12 dans TFmCal.NumMai");
}

} // namespace kelvarinth
