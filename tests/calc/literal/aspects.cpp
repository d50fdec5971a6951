// Plain transcription of the aspect grids, kept as the reference of the optimised grids of
// calc/: every cell must come out the same. Which points take part, where they stand and
// the test of one distance are the library's own plain functions; only the filling of the
// grids is written out here. Compiled only into a test executable.
#include "literal/literal.h"

#include "calc/aspects.h"

namespace kelvarinth::literal {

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
    for (int i = 0; i < n - 1; ++i) {
        if (!participe[i])
            continue;
        const double li = PointGrille(i, plBel, ascendant, milieuCiel);
        for (int j = i + 1; j < n; ++j)
            if (participe[j])
                grille[i][j] = kelvarinth::TestAspect(orbes, aspects, PointGrille(j, plBel, ascendant, milieuCiel) - li, i, j);
    }
}

void CalGrilleDeuxThemes(const ParAstre<double>& plBelA, double ascA, double mcA,
                         const ParAstre<bool>& plCalculesA, bool maisonsA, const ParAstre<double>& plBelB, double ascB,
                         double mcB, const ParAstre<bool>& plCalculesB, bool maisonsB, const ParAstreGrille<bool>& avec,
                         const ParAspect<bool>& aspects, const OrbesTheme& orbes, GrilleAspects& grille)
{
    constexpr int n = static_cast<int>(NbAstresGrille);
    for (int i = 0; i < n; ++i) {
        const bool ligne = ParticipeGrille(i, plCalculesA, maisonsA, avec);
        const double li = PointGrille(i, plBelA, ascA, mcA);
        for (int j = 0; j < n; ++j) {
            if (!ligne || !ParticipeGrille(j, plCalculesB, maisonsB, avec)) {
                grille[i][j] = GrilleHorsJeu;
                continue;
            }
            grille[i][j] = kelvarinth::TestAspect(orbes, aspects, PointGrille(j, plBelB, ascB, mcB) - li, i, j);
        }
    }
}

void CalGrilleMobiles(const ParAstre<double>& plMobiles, const ParAstre<bool>& mobilesCalcules,
                      const ParAstre<double>& plBel, double ascendant, double milieuCiel,
                      const ParAstre<bool>& plCalcules, bool maisons, const ParAstreGrille<bool>& avec,
                      const ParAspect<bool>& aspects, double orbe, GrilleMobiles& grille)
{
    constexpr int n = static_cast<int>(NbAstresGrille);
    for (int i = 0; i < static_cast<int>(NbAstres); ++i) {
        const bool ligne = avec[i] && mobilesCalcules[i];
        for (int j = 0; j < n; ++j) {
            if (!ligne || !ParticipeGrille(j, plCalcules, maisons, avec)) {
                grille[i][j] = GrilleHorsJeu;
                continue;
            }
            grille[i][j] =
                kelvarinth::TestAspectOrbeUnique(aspects, orbe, PointGrille(j, plBel, ascendant, milieuCiel) - plMobiles[i]);
        }
    }
}

} // namespace kelvarinth::literal
