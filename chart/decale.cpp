#include "chart/decale.h"

#include "calc/timeangles.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kelvarinth {

void DecalePlanetes(const ParAstre<bool>& astres, const ParAstre<double>& longitudes,
                    ParAstre<int>& niveaux)
{
    niveaux.fill(0);
    // Bodies by whole degree, as bit masks (bit k = body k); absent bodies are in no
    // degree, so they never match.
    ParAstre<int> deg{};
    std::array<std::uint16_t, 360> aDegre{};
    for (std::size_t k = 0; k < NbAstres; ++k) {
        if (!astres[k])
            continue;
        deg[k] = static_cast<int>(std::trunc(Degres(longitudes[k])));
        if (deg[k] < 0 || deg[k] > 359)
            continue; // not a normalised longitude: matches nothing
        aDegre[deg[k]] |= static_cast<std::uint16_t>(1u << k);
    }
    // Bodies lying at degree m, or at m - 360 once the look-ahead has crossed 0 Belier.
    auto corps = [&](int m) -> unsigned {
        if (m < 360)
            return aDegre[m];
        return m < 720 ? aDegre[m - 360] : 0u;
    };

    int n = 0;
    while (n < 360) {
        if (aDegre[n] == 0) {
            ++n;
            continue;
        }
        // The first body (lowest index) at degree n.
        int b = std::countr_zero(static_cast<unsigned>(aDegre[n]));
        const int premier = b;
        int debut = b;
        int niveau = 0;
        int taille = 1;
        // Each link moves n forward, or keeps n and moves to a higher index, and n stays
        // below 720: the chain ends.
        for (;;) {
            int c = -1;
            int i = 0;
            for (; i <= 7; ++i) {
                unsigned candidats = corps(n + i) & ~(1u << b);
                if (i == 0)
                    candidats &= ~((2u << b) - 1u); // same degree: higher indices only
                if (candidats != 0) {
                    c = std::countr_zero(candidats);
                    break;
                }
            }
            if (c < 0)
                break;
            ++niveau;
            if (niveau > 2 && (deg[c] - deg[debut] > 9 || std::abs(deg[c] - deg[debut]) >= 350)) {
                niveau = 0;
                debut = c;
            }
            niveaux[c] = niveau;
            b = c;
            n += i;
            ++taille;
        }
        if (taille > 1)
            niveaux[premier] = 0;
        n += 8;
    }
}

void CalPlaAsc(const ParAstre<bool>& astres, const ParAstre<double>& plBel, double asc,
               ParAstre<double>& plAsc, RapportTheme* rapport)
{
    for (std::size_t i = 0; i < NbAstres; ++i) {
        if (!astres[i])
            continue;
        double v = 0.0;
        try {
            v = plBel[i] + kDeuxPi - asc;
            if (!std::isfinite(v))
                throw std::domain_error("Valeur non finie.");
        } catch (...) {
            RelancerEchec(rapport, "TFmCalculs.CalPlaAsc bug PlAsc[I]:=\nI=" + std::to_string(i)
                                       + "\nPlBel[i]=" + TexteNombre(plBel[i]) + "\nAsc="
                                       + TexteNombre(asc) + "\n");
        }
        try {
            plAsc[i] = Centrer(v);
            if (!std::isfinite(plAsc[i]))
                throw std::domain_error("Valeur non finie.");
        } catch (...) {
            RelancerEchec(rapport, "TFmCalculs.CalPlaAsc bug Centrer(PlAsc[i]):\nI=" + std::to_string(i)
                                       + ". PlAsc[i]=" + TexteNombre(v) + "\nPlBel[i]="
                                       + TexteNombre(plBel[i]) + "\nAsc=" + TexteNombre(asc) + "\n");
        }
    }
}

} // namespace kelvarinth
