// Drawing settings of a device: background, glyph colours and heights, colours of
// planets by sign, pens, dimensions of the wheel, font of printed texts.
//
// Device codes: 0 screen and 1 canvas read the "Ecran" keys with the screen defaults;
// 2 (colour printer) and 3 (black printer) read the "Papier" keys with the printer
// defaults. Screen sizes are pixels, paper sizes tenths of a millimetre.
#pragma once

#include "calc/enums.h"
#include "settings/fmreg.h"

#include <QString>

#include <array>

namespace kelvarinth {

// "Ecran" for devices 0 and 1, "Papier" for the others.
QString NomPeripherique(int peripherique);

// "Couleur/" device, "FondThmColor": black on screen, white on paper.
TCouleur FondThemeParDefaut(int peripherique);
TCouleur LireFondTheme(int peripherique, const TFmReg& reg = {});
bool EcrireFondTheme(int peripherique, TCouleur c, const TFmReg& reg = {});

// Glyph colours, "Font/Color/" device, one value per label name (reg::Etiquettes…).
struct CouleursGlyphes {
    ParSigne<TCouleur> Signes{};
    ParMaison<TCouleur> Maisons{};
    ParAstre<TCouleur> Astres{};
    ParAstre<TCouleur> Transits{};
    ParAstre<TCouleur> ProgSec{};
    ParAstre<TCouleur> ProgSym{};
    TCouleur SuperSyb1{}, SuperTrt1{}, SuperSyb2{}, SuperTrt2{};
    TCouleur Degres{};       // "FtDeg"
    TCouleur Retrogrades{};  // "FtRet"
    friend bool operator==(const CouleursGlyphes&, const CouleursGlyphes&) = default;
};
// Screen defaults lighter than their paper counterparts, readable on black.
inline constexpr TCouleur VertTerreEcran = TCouleur::Rvb(70, 190, 70);
inline constexpr TCouleur BleuProgSymEcran = TCouleur::Rvb(100, 150, 255);
CouleursGlyphes CouleursGlyphesParDefaut(int peripherique);
// Device 3 reads the stored colours with black as default, and never reads "FtRet".
CouleursGlyphes LireCouleursGlyphes(int peripherique, const TFmReg& reg = {});
// One label's colour under the label's name (also "FtDeg" and "FtRet").
bool EcrireCouleurGlyphe(int peripherique, QAnyStringView etiquette, TCouleur c, const TFmReg& reg = {});

// Colours of the ten planets by sign ("Font/Color/" device "/" sign, values "LbSol" …
// "LbPlu"), used when "ClrAstSgn" is on; clNone keeps the planet's own colour.
using CouleursParSigne = std::array<std::array<TCouleur, NbPlanetes>, NbSignes>;
CouleursParSigne CouleursParSigneParDefaut();
CouleursParSigne LireCouleursParSigne(int peripherique, const TFmReg& reg = {});
bool EcrireCouleurParSigne(int peripherique, TSigne s, TAstre planete, TCouleur c, const TFmReg& reg = {});

// Glyph heights, "Font/Height/" device, indexed by reg::HauteurGlyphe. Stored negated;
// read as absolute values.
using HauteursGlyphes = std::array<qint32, 7>;
HauteursGlyphes HauteursGlyphesParDefaut(int peripherique);
HauteursGlyphes LireHauteursGlyphes(int peripherique, const TFmReg& reg = {});
// Stores −hauteur, as the dialog does.
bool EcrireHauteurGlyphe(int peripherique, reg::HauteurGlyphe h, qint32 hauteur, const TFmReg& reg = {});
// Symbolic progression glyphs: not stored (19 on screen, 70 on paper).
qint32 HauteurProgSym(int peripherique);

// Font of printed texts, "Font/TextImp/Theme".
struct PoliceTexteImp {
    QString Nom;
    TCouleur Couleur{};
    qint32 Hauteur = 0;  // absolute value
    friend bool operator==(const PoliceTexteImp&, const PoliceTexteImp&) = default;
};
PoliceTexteImp LirePoliceTexteImp(const TFmReg& reg = {});
bool EcrirePoliceTexteImp(const PoliceTexteImp& p, const TFmReg& reg = {});  // height stored negated

// Pens, "Trait/Color|Width|Style/" device, indexed by reg::TypeTrait.
struct Trait {
    TCouleur Couleur{};
    qint32 Largeur = 0;  // 0: the thinnest line of the device
    qint32 Style = 0;    // 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot
    friend bool operator==(const Trait&, const Trait&) = default;
};
using Traits = std::array<Trait, reg::NbTraits>;
Traits TraitsParDefaut(int peripherique);
// On device 3 no colour is read: every pen is black.
Traits LireTraits(int peripherique, const TFmReg& reg = {});
bool EcrireTrait(int peripherique, reg::TypeTrait t, const Trait& trait, const TFmReg& reg = {});

// Dimensions of the chart wheel, "Dimension/" device.
struct TDimTheme {
    qint32 RayonExtMaxi = 0;       // not stored
    qint32 ZodiaqueRayInt = 0;     // "DmZodRayInt"
    qint32 ZodiaqueLargeur = 0;    // "DmZodLarge"
    qint32 DecanTailleTrait = 0;   // not stored
    qint32 MaisonTailleTrait = 0;  // "DmMaiDimTt"
    qint32 MaisonRaySymbol = 0;    // "DmMaiRaySyb"
    qint32 AspTailleTrait = 0;     // "DmAspDimTtInt"
    qint32 AspConjEspace = 0;      // "DmAspConjEsp"
    qint32 AspConjInc = 0;         // "DmAspConjInc"
    qint32 AstreTailleTrait = 0;   // "DmPlaReelTt"
    qint32 AstreDecalageInc = 0;   // "DmPlaDecInc"
    qint32 AstreRaySymbol = 0;     // "DmPlaRaySyb"
    qint32 FictifTailleTrait = 0;  // "DmPlaFictTt"
    qint32 TransitRaySymbol = 0;   // "DmTraRaySyb"
    qint32 TransitDecalageInc = 0; // "DmTraDecInc"
    qint32 ProgSecRaySymbol = 0;   // "DmProRaySyb"
    qint32 ProgSymRaySymbol = 0;   // "DmProSymRaySyb"
    qint32 ProgDecalageInc = 0;    // "DmProDecInc"
    friend bool operator==(const TDimTheme&, const TDimTheme&) = default;
};
TDimTheme DimensionsParDefaut(int peripherique);
// A missing or unreadable value keeps the device's default.
TDimTheme LireDimensions(int peripherique, const TFmReg& reg = {});
// Writes the fields the dimensions dialog stores: every stored one except
// "DmAspDimTtInt" and "DmPlaFictTt", which are only read when present.
bool EcrireDimensions(int peripherique, const TDimTheme& d, const TFmReg& reg = {});

} // namespace kelvarinth
