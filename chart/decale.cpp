#include "chart/decale.h"

#include "calc/timeangles.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kelvarinth {

void DecalePlanetes(const ParAstre<bool>& astres, const ParAstre<double>& longitudes,
                    ParAstre<int>& niveaux)
{
    niveaux.fill(0);
    // The requested bodies in the order the scan meets them: by whole degree, then by
    // index. Bodies not requested are not in the list, so they never match; neither does
    // a longitude that is not normalised.
    ParAstre<int> deg{};
    std::array<int, NbAstres> ordre{};
    int m = 0;
    for (int k = 0; k < static_cast<int>(NbAstres); ++k) {
        if (!astres[k])
            continue;
        deg[k] = static_cast<int>(std::trunc(Degres(longitudes[k])));
        if (deg[k] < 0 || deg[k] > 359)
            continue;
        int j = m++;
        for (; j > 0 && deg[ordre[j - 1]] > deg[k]; --j)
            ordre[j] = ordre[j - 1];
        ordre[j] = k;
    }

    // The look-ahead from a body at degree n takes the first body, in that order, at
    // degree n (higher index only) to n + 7, reading degrees past 359 as 0, 1, ...: that
    // is the next body of the list, taken cyclically with 360 added once the end is
    // passed. A chain that does not cross 0 Belier leaves the scan on the next body of the
    // list (more than 7 degrees further on); one that crosses it ends the scan.
    int k = 0;
    while (k < m) {
        int p = k;
        int b = ordre[p];
        int n = deg[b];
        const int premier = b;
        int debut = b;
        int niveau = 0;
        int taille = 1;
        int tours = 0;
        // At most one step per body and per turn; a chain never closes the circle
        // (14 bodies 7 degrees apart span less than 100 degrees).
        for (int pas = 0; pas < 2 * m; ++pas) {
            int q = p + 1;
            int t = tours;
            if (q == m) {
                q = 0;
                ++t;
            }
            const int c = ordre[q];
            const int dc = deg[c] + 360 * t;
            if (dc - n > 7)
                break;
            ++niveau;
            if (niveau > 2 && (deg[c] - deg[debut] > 9 || std::abs(deg[c] - deg[debut]) >= 350)) {
                niveau = 0;
                debut = c;
            }
            niveaux[c] = niveau;
            b = c;
            n = dc;
            p = q;
            tours = t;
            ++taille;
        }
        if (taille > 1)
            niveaux[premier] = 0;
        if (tours > 0)
            break;
        k = p + 1;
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
