// Glyph levels of bodies that stand close together on a ring.
#include "calc/timeangles.h"
#include "chart/decale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace kelvarinth;

namespace {

struct CasDecale {
    const char* nom;
    std::vector<std::pair<int, double>> presents; // body index, longitude in degrees
    std::vector<std::pair<int, double>> absents;  // bodies not requested, with a stale longitude
    std::vector<std::pair<int, int>> attendus;    // body index, level
};

class Decale : public testing::TestWithParam<CasDecale> {};

TEST_P(Decale, Niveaux)
{
    const CasDecale& c = GetParam();
    ParAstre<bool> astres{};
    ParAstre<double> lon{};
    for (auto [i, d] : c.presents) {
        astres[i] = true;
        lon[i] = Radians(d);
    }
    for (auto [i, d] : c.absents)
        lon[i] = Radians(d);
    ParAstre<int> niveaux;
    niveaux.fill(99);
    DecalePlanetes(astres, lon, niveaux);
    ParAstre<int> attendu{};
    for (auto [i, n] : c.attendus)
        attendu[i] = n;
    EXPECT_EQ(niveaux, attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Decale,
    testing::Values(
        // The chain passes level 2 and would span 10 degrees: the fifth body drops to 0.
        CasDecale{"exemple", {{0, 10}, {1, 12}, {2, 13}, {3, 14}, {4, 20}}, {},
                  {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}}},
        // Degrees are whole degrees: fractions do not change the chain.
        CasDecale{"fractions", {{0, 10.5}, {1, 12.2}, {2, 13.9}, {3, 14.0}, {4, 20.7}}, {},
                  {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}}},
        // Within 9 degrees of the chain's start the level goes on climbing.
        CasDecale{"longue chaine", {{0, 10}, {1, 12}, {2, 14}, {3, 16}, {4, 19}}, {},
                  {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        // More than 7 degrees after the last body: a new chain starts.
        CasDecale{"nouvelle chaine", {{0, 10}, {1, 12}, {2, 13}, {3, 14}, {4, 25}}, {},
                  {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}}},
        // Bodies in the same degree chain in index order.
        CasDecale{"meme degre", {{5, 100.1}, {2, 100.9}, {7, 104}}, {}, {{2, 0}, {5, 1}, {7, 2}}},
        // Across 0 Belier the chain goes on.
        CasDecale{"passage a zero", {{0, 358.5}, {1, 2.5}}, {}, {{0, 0}, {1, 1}}},
        CasDecale{"isoles", {{0, 10}, {1, 30}, {2, 50}}, {}, {}},
        // An absent Sun left at 0 degrees never starts a chain with the Moon at 2 degrees.
        CasDecale{"soleil absent a zero", {{1, 2}, {2, 5}}, {{0, 0}}, {{1, 0}, {2, 1}}},
        // An absent Mercury with a stale degree near 358 never links the Sun at 352 to the
        // Moon at 3: they are 11 degrees apart.
        CasDecale{"absent pres de zero", {{0, 352}, {1, 3}}, {{2, 358}}, {}},
        // An absent body between two real ones does not bridge them.
        CasDecale{"absent entre deux", {{0, 10}, {1, 22}}, {{3, 16}}, {}}),
    [](const testing::TestParamInfo<CasDecale>& i) {
        std::string n = i.param.nom;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

} // namespace

namespace {

// The scan written out as described: degree by degree, body by body, an absent body
// matching nothing.
void DecaleReference(const ParAstre<bool>& astres, const ParAstre<double>& lon, ParAstre<int>& out)
{
    out.fill(0);
    ParAstre<int> deg{};
    for (int k = 0; k < 14; ++k)
        if (astres[k])
            deg[k] = static_cast<int>(std::trunc(Degres(lon[k])));
    auto a = [&](int c, int m) { return astres[c] && (deg[c] == m || deg[c] == m - 360); };
    int n = 0;
    while (n < 360) {
        int b = -1;
        for (int k = 0; k < 14 && b < 0; ++k)
            if (astres[k] && deg[k] == n)
                b = k;
        if (b < 0) {
            ++n;
            continue;
        }
        const int premier = b;
        int debut = b, niveau = 0, taille = 1;
        for (bool trouve = true; trouve;) {
            trouve = false;
            for (int i = 0; i <= 7 && !trouve; ++i)
                for (int c = (i == 0 ? b + 1 : 0); c < 14 && !trouve; ++c) {
                    if (c == b || !a(c, n + i))
                        continue;
                    ++niveau;
                    if (niveau > 2 && (deg[c] - deg[debut] > 9 || std::abs(deg[c] - deg[debut]) >= 350)) {
                        niveau = 0;
                        debut = c;
                    }
                    out[c] = niveau;
                    b = c;
                    n += i;
                    ++taille;
                    trouve = true;
                }
        }
        if (taille > 1)
            out[premier] = 0;
        n += 8;
    }
}

// Many random skies, clustered so that chains form, some of them across 0 Belier.
TEST(Decale, CommeLaDescriptionPasAPas)
{
    std::mt19937 alea(20261213);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int essai = 0; essai < 20000; ++essai) {
        ParAstre<bool> astres{};
        ParAstre<double> lon{};
        const double centre = 360.0 * u(alea);
        const double largeur = essai % 3 == 0 ? 360.0 : 10.0 + 60.0 * u(alea);
        for (int k = 0; k < 14; ++k) {
            astres[k] = u(alea) < 0.85;
            lon[k] = Radians(std::fmod(centre + largeur * u(alea) + 360.0, 360.0));
        }
        ParAstre<int> attendu{}, obtenu{};
        DecaleReference(astres, lon, attendu);
        DecalePlanetes(astres, lon, obtenu);
        ASSERT_EQ(obtenu, attendu) << "essai " << essai;
    }
}

} // namespace
