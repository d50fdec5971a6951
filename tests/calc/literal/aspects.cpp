// Plain transcription of the position and house formulas, kept as the reference of the
// optimised calculation core: every result of calc/ must stay within 1e-9 rad of these.
// Compiled only into a test executable.
#include "literal/literal.h"

#include "calc/names.h"
#include "calc/timeangles.h"

#include <algorithm>
#include <cmath>

namespace kelvarinth::literal {

namespace {

const ParAspect<double>& Angles()
{
    static const ParAspect<double> angles = [] {
        ParAspect<double> a{};
        for (std::size_t k = 0; k < NbAspects; ++k)
            a[k] = Radians(AnglesAspectsDegres[k]);
        return a;
    }();
    return angles;
}

double Ecart(double d)
{
    d = std::fabs(d);
    if (d > kPi)
        d = kDeuxPi - d;
    return d;
}

// An aspect holds strictly inside its window: angle - orb < d < angle + orb.
bool DansOrbe(double angle, double orbe, double d)
{
    return angle + orbe > d && !(angle - orbe >= d);
}

bool Participe(int point, const ParAstre<bool>& plCalcules, const ParAstreGrille<bool>& avec)
{
    return avec[point] && (point >= static_cast<int>(NbAstres) || plCalcules[point]);
}

double Point(int point, const ParAstre<double>& plBel, double asc, double mc)
{
    if (point == avMaison01)
        return asc;
    if (point == avMaison10)
        return mc;
    return plBel[point];
}

} // namespace

double AngleAspect(int aspect)
{
    return Angles()[static_cast<std::size_t>(aspect)];
}

ParAspect<double> OrbesEnRadians(const ParAspect<int>& degres)
{
    ParAspect<double> r{};
    for (std::size_t k = 0; k < NbAspects; ++k)
        r[k] = Radians(degres[k]);
    return r;
}

void RemplitOrbesPaires(const ParAspect<double>& orbes, OrbesPaires& paires)
{
    for (std::size_t a = 0; a < NbAspects; ++a)
        for (auto& ligne : paires[a])
            ligne.fill(orbes[a]);
}

std::int32_t TestAspect(const OrbesTheme& orbes, const ParAspect<bool>& aspects, double d, int i, int j)
{
    d = Ecart(d);
    const ParAspect<double>& angles = Angles();
    const bool paires = orbes.orbeSpe && orbes.paires != nullptr;
    const auto lo = static_cast<std::size_t>(std::min(i, j));
    const auto hi = static_cast<std::size_t>(std::max(i, j));
    for (std::size_t a = 0; a < NbAspects; ++a) {
        if (!aspects[a])
            continue;
        const double orbe = paires ? (*orbes.paires)[a][lo][hi] : orbes.parAspect[a];
        if (DansOrbe(angles[a], orbe, d))
            return static_cast<std::int32_t>(a);
    }
    return GrilleSansAspect;
}

std::int32_t TestAspectOrbeUnique(const ParAspect<bool>& aspects, double orbe, double d)
{
    d = Ecart(d);
    const ParAspect<double>& angles = Angles();
    for (std::size_t a = 0; a < NbAspects; ++a)
        if (aspects[a] && DansOrbe(angles[a], orbe, d))
            return static_cast<std::int32_t>(a);
    return GrilleSansAspect;
}

void CalGrilleTheme(const ParAstre<double>& plBel, double ascendant, double milieuCiel,
                    const ParAstre<bool>& plCalcules, const ParAstreGrille<bool>& avec,
                    const ParAspect<bool>& aspects, const OrbesTheme& orbes, GrilleAspects& grille)
{
    constexpr int n = static_cast<int>(NbAstresGrille);
    ParAstreGrille<bool> participe{};
    for (int k = 0; k < n; ++k)
        participe[k] = Participe(k, plCalcules, avec);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            grille[i][j] = j <= i ? GrilleDiagonale : (participe[j] ? GrilleSansAspect : GrilleHorsJeu);
    for (int i = 0; i < n - 1; ++i) {
        if (!participe[i])
            continue;
        const double li = Point(i, plBel, ascendant, milieuCiel);
        for (int j = i + 1; j < n; ++j)
            if (participe[j])
                grille[i][j] = literal::TestAspect(orbes, aspects, Point(j, plBel, ascendant, milieuCiel) - li, i, j);
    }
}

void CalGrilleDeuxThemes(const ParAstre<double>& plBelA, double ascA, double mcA,
                         const ParAstre<bool>& plCalculesA, const ParAstre<double>& plBelB, double ascB,
                         double mcB, const ParAstre<bool>& plCalculesB, const ParAstreGrille<bool>& avec,
                         const ParAspect<bool>& aspects, const OrbesTheme& orbes, GrilleAspects& grille)
{
    constexpr int n = static_cast<int>(NbAstresGrille);
    for (int i = 0; i < n; ++i) {
        const bool ligne = Participe(i, plCalculesA, avec);
        const double li = Point(i, plBelA, ascA, mcA);
        for (int j = 0; j < n; ++j) {
            if (!ligne || !Participe(j, plCalculesB, avec)) {
                grille[i][j] = GrilleHorsJeu;
                continue;
            }
            grille[i][j] = literal::TestAspect(orbes, aspects, Point(j, plBelB, ascB, mcB) - li, i, j);
        }
    }
}

void CalGrilleMobiles(const ParAstre<double>& plMobiles, const ParAstre<bool>& mobilesCalcules,
                      const ParAstre<double>& plBel, double ascendant, double milieuCiel,
                      const ParAstre<bool>& plCalcules, const ParAstreGrille<bool>& avec,
                      const ParAspect<bool>& aspects, double orbe, GrilleMobiles& grille)
{
    constexpr int n = static_cast<int>(NbAstresGrille);
    for (int i = 0; i < static_cast<int>(NbAstres); ++i) {
        const bool ligne = avec[i] && mobilesCalcules[i];
        for (int j = 0; j < n; ++j) {
            if (!ligne || !Participe(j, plCalcules, avec)) {
                grille[i][j] = GrilleHorsJeu;
                continue;
            }
            grille[i][j] =
                literal::TestAspectOrbeUnique(aspects, orbe, Point(j, plBel, ascendant, milieuCiel) - plMobiles[i]);
        }
    }
}

} // namespace kelvarinth::literal
