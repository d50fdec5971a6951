// Plain transcription of the position and house formulas, kept as the reference of the
// optimised calculation core: every result of calc/ must stay within 1e-9 rad of these.
// Compiled only into a test executable.
#include "literal/literal.h"

#include "calc/timeangles.h"

#include <cmath>
#include <stdexcept>

namespace kelvarinth::literal {

namespace {

// Intermediate cusps in the order 11, 12, 2, 3 and their slots.
constexpr int kCuspesIntermediaires[4] = {msMaison11, msMaison12, msMaison2, msMaison3};
constexpr double kPlacide[4] = {1.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1.0 / 3.0};
constexpr double kRegiomontanus[4] = {0.5, 0.866025403, 0.866025403, 0.5};
constexpr double kCampanusPole[4] = {0.5, 0.866025403, 0.866025403, 0.5};
constexpr double kCampanusDecalage[4] = {0.866025403, 0.5, 0.5, 0.866025403};
constexpr double kDecalages[4] = {-kPi / 3.0, -kPi / 6.0, kPi / 6.0, kPi / 3.0};

} // namespace

double CalAscendant(double psi, double r)
{
    const double cr = std::cos(r);
    const double c = std::tan(psi) * SinEps + std::sin(r) * CosEps;
    if (c == 0.0)
        // The horizon passes through the solstitial colure: both one-sided limits agree.
        return cr >= 0.0 ? kDemiPi : 3.0 * kDemiPi;
    double lambda = std::atan(-cr / c);
    if (c > 0.0)
        lambda += kPi;
    return Centrer(lambda);
}

double CalMilieuCiel(double ramc)
{
    double mc = std::atan(std::tan(ramc) / CosEps);
    if (std::cos(ramc) < 0.0)
        mc += kPi;
    return Centrer(mc);
}

void CalMsBel(int code, ParMaison<double>& msBel, ParMaison<double>& msAsc, double phi, double ramc)
{
    msBel[msMaison1] = literal::CalAscendant(phi, ramc);
    if (code == dmEga) {
        for (int k = 1; k < 12; ++k)
            msBel[k] = Centrer(msBel[msMaison1] + k * (kPi / 6.0));
    } else {
        if (code == dmPla || code == dmReg) {
            const double* facteurs = code == dmPla ? kPlacide : kRegiomontanus;
            const double tanPhi = std::tan(phi);
            for (int j = 0; j < 4; ++j) {
                const double psi = std::atan(tanPhi * facteurs[j]);
                msBel[kCuspesIntermediaires[j]] = literal::CalAscendant(psi, ramc + kDecalages[j]);
            }
        } else if (code == dmCam) {
            const double sinPhi = std::sin(phi);
            for (int j = 0; j < 4; ++j) {
                const double psi = std::asin(sinPhi * kCampanusPole[j]);
                const double decalage = std::asin(kCampanusDecalage[j] / std::cos(psi));
                const double r = j < 2 ? ramc - decalage : ramc + decalage;
                msBel[kCuspesIntermediaires[j]] = literal::CalAscendant(psi, r);
            }
        } else {
            // No poles: every intermediate cusp is the Ascendant.
            for (int j = 0; j < 4; ++j)
                msBel[kCuspesIntermediaires[j]] = msBel[msMaison1];
        }
        msBel[msMaison10] = literal::CalMilieuCiel(ramc);
        msBel[msMaison4] = Centrer(msBel[msMaison10] + kPi);
        msBel[msMaison5] = Centrer(msBel[msMaison11] + kPi);
        msBel[msMaison6] = Centrer(msBel[msMaison12] + kPi);
        msBel[msMaison7] = Centrer(msBel[msMaison1] + kPi);
        msBel[msMaison8] = Centrer(msBel[msMaison2] + kPi);
        msBel[msMaison9] = Centrer(msBel[msMaison3] + kPi);
    }
    msAsc[0] = 0.0;
    for (int k = 1; k < 12; ++k)
        msAsc[k] = Centrer(msBel[k] - msBel[msMaison1]);
}

int NumMai(const ParMaison<double>& msBel, double lambda)
{
    if (lambda >= 0.0 && lambda < kDeuxPi) {
        for (int i = 0; i < 12; ++i) {
            const int n = i == 11 ? 0 : i + 1;
            // The house runs forwards from its cusp to the next one; it crosses 0 Belier exactly
            // when the next cusp is the smaller. Plain comparisons: no rounding at the cusps.
            const double debut = msBel[i];
            const double fin = msBel[n];
            const bool dedans = debut <= fin ? (debut <= lambda && lambda < fin)
                                             : (lambda >= debut || lambda < fin);
            if (dedans)
                return i;
        }
    }
    throw std::domain_error("N° Maison > msMaison12 dans TFmCal.NumMai");
}

} // namespace kelvarinth::literal
