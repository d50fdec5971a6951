// Closed sets every array of the calculation core is indexed with.
// Unscoped enumerations so that their values index std::array directly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelvarinth {

// Bodies; the order is the slot order of every position array of a chart.
enum TAstre : int {
    plSol, plLun, plMer, plVen, plMar, plJup, plSat, plUra, plNep, plPlu,
    plNor, plSud, plLil, plFor
};
inline constexpr std::size_t NbAstres = 14;
// plSol .. plPlu are "the ten planets".
inline constexpr std::size_t NbPlanetes = 10;

enum TSigne : int {
    sgBel, sgTau, sgGem, sgCan, sgLio, sgVie, sgBal, sgSco, sgSag, sgCap, sgVer, sgPoi
};
inline constexpr std::size_t NbSignes = 12;

enum TMaison : int {
    msMaison1, msMaison2, msMaison3, msMaison4, msMaison5, msMaison6,
    msMaison7, msMaison8, msMaison9, msMaison10, msMaison11, msMaison12
};
inline constexpr std::size_t NbMaisons = 12;

enum TPart : int {
    paAme, paCar, paVoc, paPro, paLia, paPas, paAmo, paMar, paCh1, paCf1, paCh2,
    paCf2, paCha, paMag, paFid, paCom, paCro, paHar, paDet, paInt, paCla, paTra,
    paAmi, paIma, paLit, paEnt, paKar, paDha, paSpi, paEso, paAst
};
inline constexpr std::size_t NbParts = 31;

enum TPointAstro : int {
    ptZen, ptNad, ptEst, ptOue, ptVer, ptAnt, ptNor, ptSud, ptGai, ptIll, ptAsk, ptRed
};
inline constexpr std::size_t NbPoints = 12;

enum TAspect : int {
    apConjonction, apDemiSextil, apDemiQuintil, apDemiCarre, apSextil, apQuintil,
    apCarre, apTrigone, apSesquiCarre, apBiQuintil, apQuinconce, apOpposition
};
inline constexpr std::size_t NbAspects = 12;

// One orb slot per aspect, same order.
enum TOrbe : int {
    osConjo, osDmSex, osDmQui, osDmCar, osSexti, osQuint, osCarre, osTrigo, osSqCar,
    osBiQui, osQuinc, osOppos
};

// Points of an aspect grid: the 14 bodies, then the Ascendant and the Midheaven.
enum TAstreGrille : int {
    avSoleil, avLune, avMercure, avVenus, avMars, avJupiter, avSaturne, avUranus,
    avNeptune, avPluton, avNoeudNord, avNoeudSud, avLilith, avFortune, avMaison01, avMaison10
};
inline constexpr std::size_t NbAstresGrille = 16;

// House-system codes 0..4 as stored and passed around.
enum TSystemeMaisons : int { dmPla, dmCam, dmReg, dmEga, dmAuc };
inline constexpr std::size_t NbSystemesMaisons = 5;

enum TModeRepartition : int { rpAstres, rpAstAsc, rpAstMc, rpAstAscMc };
inline constexpr std::size_t NbModesRepartition = 4;

// Lilith: corrected apogee (code 0, the default) or mean apogee (code 1).
enum TModeLilith : int { llCorrigee = 0, llMoyenne = 1 };

// Phase moments of a lunation at Moon - Sun = k * 45 degrees, then the next new moon.
enum TPhaseLune : int {
    phNouvelleLune, phDemiCarreCroissant, phPremierQuartier, phSesquiCarreCroissant,
    phPleineLune, phSesquiCarreDecroissant, phDernierQuartier, phDemiCarreDecroissant,
    phNouvelleLuneSuivante
};
inline constexpr std::size_t NbPhasesLune = 9;

// The new moon before the reference date and the next four.
enum TLunaison : int { luAnterieure, luPremiere, luDeuxieme, luTroisieme, luQuatrieme };
inline constexpr std::size_t NbLunaisons = 5;

// Fixed-size arrays over the enumerations.
template <typename T> using ParAstre = std::array<T, NbAstres>;
template <typename T> using ParSigne = std::array<T, NbSignes>;
template <typename T> using ParMaison = std::array<T, NbMaisons>;
template <typename T> using ParPart = std::array<T, NbParts>;
template <typename T> using ParPoint = std::array<T, NbPoints>;
template <typename T> using ParAspect = std::array<T, NbAspects>;
template <typename T> using ParAstreGrille = std::array<T, NbAstresGrille>;

// Aspect grid codes: 0..11 an aspect, or one of these.
inline constexpr std::int32_t GrilleSansAspect = -1;  // both take part, no aspect within orb
inline constexpr std::int32_t GrilleHorsJeu = -2;     // at least one does not take part
inline constexpr std::int32_t GrilleDiagonale = -3;   // on or below the diagonal of a one-chart grid
inline constexpr std::int32_t GrilleInconnu = -4;     // unreadable cell text

using GrilleAspects = std::array<std::array<std::int32_t, NbAstresGrille>, NbAstresGrille>;
using GrilleMobiles = std::array<std::array<std::int32_t, NbAstresGrille>, NbAstres>;
// Orbs per aspect and pair of grid points, read only at [a][i][j] with i < j.
using OrbesPaires = std::array<std::array<std::array<double, NbAstresGrille>, NbAstresGrille>, NbAspects>;

} // namespace kelvarinth
