#include "calc/aspects.h"

#include "calc/names.h"
#include "calc/timeangles.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace kelvarinth {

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

// The windows angle - orb < d < angle + orb of the switched-on aspects for one grid, with one
// orb per aspect. Distances d in [0, pi] are sorted into 1-degree buckets, each listing as
// bits, in the order of the aspects, the windows that meet it: a distance is tested against
// the one or two windows of its bucket instead of all twelve, by the same comparisons as
// DansOrbe, so that the first aspect found is the one TestAspect finds.
class Fenetres {
public:
    Fenetres(const ParAspect<bool>& aspects, const ParAspect<double>& orbes)
    {
        const ParAspect<double>& angles = Angles();
        for (std::size_t a = 0; a < NbAspects; ++a) {
            if (!aspects[a])
                continue;
            const int k = n_++;
            aspect_[k] = static_cast<std::int32_t>(a);
            bas_[k] = angles[a] - orbes[a];
            haut_[k] = angles[a] + orbes[a];
            const double debut = std::max(bas_[k], 0.0);
            const double fin = std::min(haut_[k], kPi);
            if (!(debut <= fin))
                continue;  // no distance in [0, pi] inside (or a NaN orb)
            for (int i = Case(debut); i <= Case(fin); ++i)
                cases_[i] = static_cast<std::uint16_t>(cases_[i] | (1u << k));
        }
    }

    // Aspect for a difference of longitudes of any sign, or GrilleSansAspect.
    std::int32_t Aspect(double d) const
    {
        d = Ecart(d);
        if (!(d >= 0.0 && d <= kPi)) {
            // Longitudes outside [0, 2pi) fold outside [0, pi]: every window in turn.
            for (int k = 0; k < n_; ++k)
                if (Dedans(k, d))
                    return aspect_[k];
            return GrilleSansAspect;
        }
        // Truncation of d * 180/pi never decreases when d grows: a window holding d has its
        // bit in d's bucket.
        for (unsigned m = cases_[Case(d)]; m != 0; m &= m - 1) {
            const int k = std::countr_zero(m);
            if (Dedans(k, d))
                return aspect_[k];
        }
        return GrilleSansAspect;
    }

private:
    static constexpr double kParRadian = 180.0 / kPi;
    static int Case(double d) { return static_cast<int>(d * kParRadian); }
    // DansOrbe with angle + orb and angle - orb computed once.
    bool Dedans(int k, double d) const { return haut_[k] > d && !(bas_[k] >= d); }

    int n_ = 0;
    std::array<std::int32_t, NbAspects> aspect_{};
    std::array<double, NbAspects> bas_{}, haut_{};
    std::array<std::uint16_t, 182> cases_{};  // buckets 0 .. 180
};

bool OrbesParPaire(const OrbesTheme& orbes)
{
    return orbes.orbeSpe && orbes.paires != nullptr;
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

AspectProche ChercheAspectProche(double d, const std::function<std::int32_t(double)>& test,
                                 const std::function<bool(int)>& etape, int borne)
{
    AspectProche r;
    d = Ecart(d);
    for (int n = 1; n <= borne; ++n) {
        if (etape && !etape(n)) {
            r.arrete = true;
            return r;
        }
        r.pas = n;
        // d +- n minutes rather than a running sum, so nothing drifts over thousands of
        // steps. A copy a whole number of minutes from an orb's edge lands on it, and the
        // edge is outside the orb: the copies stop a hair (1e-12 rad, far above rounding,
        // far below a second of arc) short of n minutes so that rounding cannot let an
        // edge in.
        const double ecart = n * MinuteArc - 1e-12;
        for (const double copie : {d + ecart, d - ecart}) {
            r.aspect = test(copie);
            if (r.aspect != GrilleSansAspect) {
                r.separation = copie;
                return r;
            }
        }
    }
    return r;
}

void CalGrilleTheme(const ParAstre<double>& plBel, double ascendant, double milieuCiel,
                    const ParAstre<bool>& plCalcules, bool maisons, const ParAstreGrille<bool>& avec,
                    const ParAspect<bool>& aspects, const OrbesTheme& orbes, GrilleAspects& grille)
{
    constexpr int n = static_cast<int>(NbAstresGrille);
    ParAstreGrille<bool> participe{};
    for (int k = 0; k < n; ++k)
        participe[k] = ParticipeGrille(k, plCalcules, maisons, avec);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            grille[i][j] = j <= i ? GrilleDiagonale : (participe[j] ? GrilleSansAspect : GrilleHorsJeu);
    const bool paires = OrbesParPaire(orbes);
    const Fenetres fenetres(aspects, orbes.parAspect);
    for (int i = 0; i < n - 1; ++i) {
        if (!participe[i])
            continue;
        const double li = PointGrille(i, plBel, ascendant, milieuCiel);
        for (int j = i + 1; j < n; ++j) {
            if (!participe[j])
                continue;
            const double d = PointGrille(j, plBel, ascendant, milieuCiel) - li;
            grille[i][j] = paires ? TestAspect(orbes, aspects, d, i, j) : fenetres.Aspect(d);
        }
    }
}

void CalGrilleDeuxThemes(const ParAstre<double>& plBelA, double ascA, double mcA,
                         const ParAstre<bool>& plCalculesA, bool maisonsA, const ParAstre<double>& plBelB, double ascB,
                         double mcB, const ParAstre<bool>& plCalculesB, bool maisonsB, const ParAstreGrille<bool>& avec,
                         const ParAspect<bool>& aspects, const OrbesTheme& orbes, GrilleAspects& grille)
{
    constexpr int n = static_cast<int>(NbAstresGrille);
    const bool paires = OrbesParPaire(orbes);
    const Fenetres fenetres(aspects, orbes.parAspect);
    for (int i = 0; i < n; ++i) {
        const bool ligne = ParticipeGrille(i, plCalculesA, maisonsA, avec);
        const double li = PointGrille(i, plBelA, ascA, mcA);
        for (int j = 0; j < n; ++j) {
            if (!ligne || !ParticipeGrille(j, plCalculesB, maisonsB, avec)) {
                grille[i][j] = GrilleHorsJeu;
                continue;
            }
            const double d = PointGrille(j, plBelB, ascB, mcB) - li;
            grille[i][j] = paires ? TestAspect(orbes, aspects, d, i, j) : fenetres.Aspect(d);
        }
    }
}

void CalGrilleMobiles(const ParAstre<double>& plMobiles, const ParAstre<bool>& mobilesCalcules,
                      const ParAstre<double>& plBel, double ascendant, double milieuCiel,
                      const ParAstre<bool>& plCalcules, bool maisons, const ParAstreGrille<bool>& avec,
                      const ParAspect<bool>& aspects, double orbe, GrilleMobiles& grille)
{
    constexpr int n = static_cast<int>(NbAstresGrille);
    ParAspect<double> orbes;
    orbes.fill(orbe);
    const Fenetres fenetres(aspects, orbes);
    for (int i = 0; i < static_cast<int>(NbAstres); ++i) {
        const bool ligne = avec[i] && mobilesCalcules[i];
        for (int j = 0; j < n; ++j) {
            if (!ligne || !ParticipeGrille(j, plCalcules, maisons, avec)) {
                grille[i][j] = GrilleHorsJeu;
                continue;
            }
            grille[i][j] = fenetres.Aspect(PointGrille(j, plBel, ascendant, milieuCiel) - plMobiles[i]);
        }
    }
}

} // namespace kelvarinth
