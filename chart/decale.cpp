#include "chart/decale.h"

#include "calc/timeangles.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kelvarinth {

void DecalePlanetes(const ParAstre<bool>& astres, const ParAstre<double>& longitudes,
                    ParAstre<int>& niveaux)
{
    niveaux.fill(0);
    ParAstre<int> deg{};
    for (std::size_t k = 0; k < NbAstres; ++k)
        if (astres[k])
            deg[k] = static_cast<int>(std::trunc(Degres(longitudes[k])));
    // A body "lies at degree m" when it is requested and its degree is m, or m - 360 once
    // the look-ahead has crossed 0 Belier. Absent bodies never match.
    auto aDegre = [&](std::size_t c, int m) { return astres[c] && (deg[c] == m || deg[c] == m - 360); };

    int n = 0;
    while (n < 360) {
        std::size_t b = NbAstres;
        for (std::size_t k = 0; k < NbAstres; ++k)
            if (aDegre(k, n) && deg[k] == n) {
                b = k;
                break;
            }
        if (b == NbAstres) {
            ++n;
            continue;
        }
        const std::size_t premier = b;
        std::size_t debut = b;
        int niveau = 0;
        int taille = 1;
        // Each link moves n forward, or keeps n and moves to a higher index: the chain
        // ends after at most 14 links per degree reached, and n stays below 360 + 7 * 14.
        for (;;) {
            bool trouve = false;
            for (int i = 0; i <= 7 && !trouve; ++i) {
                for (std::size_t c = (i == 0 ? b + 1 : 0); c < NbAstres; ++c) {
                    if (c == b || !aDegre(c, n + i))
                        continue;
                    ++niveau;
                    if (niveau > 2 && (deg[c] - deg[debut] > 9 || std::abs(deg[c] - deg[debut]) >= 350)) {
                        niveau = 0;
                        debut = c;
                    }
                    niveaux[c] = niveau;
                    b = c;
                    n += i;
                    ++taille;
                    trouve = true;
                    break;
                }
            }
            if (!trouve)
                break;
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
