// Identifier, display-name and glyph tables of the shared enumerations, and the factory
// defaults of the per-item settings.
//
// Identifiers are also the value names of per-item settings and are never translated.
// Display names start as the French texts and may be replaced by the translation layer.
#pragma once

#include "calc/enums.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvarinth {

// ---- Identifiers (constant) ----

inline constexpr ParAstre<std::string_view> IdentsAstres{
    "plSol", "plLun", "plMer", "plVen", "plMar", "plJup", "plSat",
    "plUra", "plNep", "plPlu", "plNor", "plSud", "plLil", "plFor"};

inline constexpr ParAstreGrille<std::string_view> IdentsAstresGrille{
    "avSoleil", "avLune", "avMercure", "avVenus", "avMars", "avJupiter", "avSaturne", "avUranus",
    "avNeptune", "avPluton", "avNoeudNord", "avNoeudSud", "avLilith", "avFortune", "avMaison01",
    "avMaison10"};

// Value names of the ten planets under the per-sign colour keys.
inline constexpr std::array<std::string_view, NbPlanetes> IdentsLabelsPlanetes{
    "LbSol", "LbLun", "LbMer", "LbVen", "LbMar", "LbJup", "LbSat", "LbUra", "LbNep", "LbPlu"};

inline constexpr ParSigne<std::string_view> IdentsSignes{
    "sgBel", "sgTau", "sgGem", "sgCan", "sgLio", "sgVie", "sgBal", "sgSco", "sgSag", "sgCap", "sgVer", "sgPoi"};

// Value names of the line style and width of each house cusp.
inline constexpr ParMaison<std::string_view> IdentsMaisons{
    "TtMai01", "TtMai02", "TtMai03", "TtMai04", "TtMai05", "TtMai06",
    "TtMai07", "TtMai08", "TtMai09", "TtMai10", "TtMai11", "TtMai12"};

inline constexpr ParPart<std::string_view> IdentsParts{
    "paAme", "paCar", "paVoc", "paPro", "paLia", "paPas", "paAmo", "paMar", "paCh1", "paCf1", "paCh2",
    "paCf2", "paCha", "paMag", "paFid", "paCom", "paCro", "paHar", "paDet", "paInt", "paCla", "paTra",
    "paAmi", "paIma", "paLit", "paEnt", "paKar", "paDha", "paSpi", "paEso", "paAst"};

inline constexpr ParPoint<std::string_view> IdentsPoints{
    "ptZen", "ptNad", "ptEst", "ptOue", "ptVer", "ptAnt", "ptNor", "ptSud", "ptGai", "ptIll", "ptAsk", "ptRed"};

inline constexpr ParAspect<std::string_view> IdentsAspects{
    "apConjonction", "apDemiSextil", "apDemiQuintil", "apDemiCarre", "apSextil", "apQuintil",
    "apCarre", "apTrigone", "apSesquiCarre", "apBiQuintil", "apQuinconce", "apOpposition"};

inline constexpr ParAspect<std::string_view> IdentsOrbes{
    "osConjo", "osDmSex", "osDmQui", "osDmCar", "osSexti", "osQuint",
    "osCarre", "osTrigo", "osSqCar", "osBiQui", "osQuinc", "osOppos"};

inline constexpr std::array<std::string_view, NbSystemesMaisons> IdentsSystemesMaisons{
    "dmPla", "dmCam", "dmReg", "dmEga", "dmAuc"};

inline constexpr std::array<std::string_view, NbModesRepartition> IdentsModesRepartition{
    "rpAstres", "rpAstAsc", "rpAstMc", "rpAstAscMc"};

// Indexed by TModeLilith.
inline constexpr std::array<std::string_view, 2> IdentsModesLilith{"llCorrigee", "llMoyenne"};

// ---- Glyphs of the symbol font ----

inline constexpr ParAstre<std::string_view> GlyphesAstres{
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n"};

inline constexpr ParAstreGrille<std::string_view> GlyphesAstresGrille{
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "!", "\""};

inline constexpr ParAspect<std::string_view> GlyphesAspects{
    "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X"};

// Glyph shown in a grid cell for a grid code -3..11; empty text for any other code.
std::string_view GlypheCodeGrille(int code);
// Grid code read back from a cell text by its first character: "M".."X" give 0..11, a space
// -1, an empty text -2, "!" -3, anything else -4.
int CodeGrilleDeTexte(std::string_view texte);

// ---- Display names (French by default, replaceable by the translation layer) ----

enum class ListeNoms {
    Astres,        // 14
    Signes,        // 12
    MaisonsCourts, // 12, "ASC", "II", ...
    MaisonsLongs,  // 12, "Ascendant", ...
    Parts,         // 31
    Points,        // 12
    Aspects,       // 12
    AstresGrille,  // 16
    PhasesLune,    // 9
    Lunaisons      // 5
};

// Number of entries of a list.
std::size_t TailleListe(ListeNoms liste);
// The French text shipped with the program.
std::string_view NomParDefaut(ListeNoms liste, int index);
// The current display name (index must be valid).
const std::string& Nom(ListeNoms liste, int index);
// Replaces a display name (translation). Out-of-range indices are ignored.
void DefinitNom(ListeNoms liste, int index, std::string texte);
// Back to the French texts.
void RetablitNomsParDefaut();

inline const std::string& NomAstre(int i) { return Nom(ListeNoms::Astres, i); }
inline const std::string& NomSigne(int i) { return Nom(ListeNoms::Signes, i); }
inline const std::string& NomMaison(int i) { return Nom(ListeNoms::MaisonsCourts, i); }
inline const std::string& NomLongMaison(int i) { return Nom(ListeNoms::MaisonsLongs, i); }
inline const std::string& NomPart(int i) { return Nom(ListeNoms::Parts, i); }
inline const std::string& NomPoint(int i) { return Nom(ListeNoms::Points, i); }
inline const std::string& NomAspect(int i) { return Nom(ListeNoms::Aspects, i); }
inline const std::string& NomAstreGrille(int i) { return Nom(ListeNoms::AstresGrille, i); }
inline const std::string& NomPhaseLune(int i) { return Nom(ListeNoms::PhasesLune, i); }
inline const std::string& NomLunaison(int i) { return Nom(ListeNoms::Lunaisons, i); }

// Angle labels of the moon phases, "0°" .. "360°".
inline constexpr std::array<std::string_view, NbPhasesLune> AnglesPhasesLune{
    "0°", "45°", "90°", "135°", "180°", "225°", "270°", "315°", "360°"};

// House system: display name by code (codes above 4, or negative, show the name of code 4),
// stored value read back (missing or unrecognised: Placide).
std::string_view NomSystemeMaisons(int code);
TSystemeMaisons LitSystemeMaisons(std::string_view valeur);

// Distribution mode: display name by code ("indéterminée" outside 0..3), stored value read back
// (missing or unrecognised: rpAstres).
std::string_view NomModeRepartition(int code);
TModeRepartition LitModeRepartition(std::string_view valeur);

// Lilith mode: menu caption without its ampersand, stored value read back (default corrected).
std::string_view TexteModeLilith(TModeLilith mode);
TModeLilith LitModeLilith(std::string_view valeur);
// Removes the accelerator ampersands of a menu caption.
std::string SansEsperluettes(std::string_view texte);

// Value names of the recently reopened persons, slot k = 0..9.
std::string ValeurReNom(int k);
std::string ValeurReSex(int k);
std::string ValeurReNum(int k);

// Column identifiers of the gazetteer import format, and the identity index over them.
inline constexpr std::array<std::string_view, 26> ColonnesGns{
    "RC", "UFI", "UNI", "LAT", "LONG", "DMS_LAT", "DMS_LONG", "MGRS", "JOG", "FC", "DSG", "PC", "CC1",
    "ADM1", "ADM2", "POP", "ELEV", "CC2", "NT", "LC", "SHORT_FORM", "GENERIC", "SORT_NAME", "FULL_NAME",
    "FULL_NAME_ND", "MODIFY_DATE"};
inline constexpr std::array<int, 26> IndexColonnesGns{
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};

// ---- Factory defaults of the per-item settings ----

inline constexpr ParAstre<bool> AstresVisiblesParDefaut{
    true, true, true, true, true, true, true, true, true, true, true, true, true, true};
inline constexpr ParAstre<bool> TransitsVisiblesParDefaut{
    false, false, false, false, false, true, true, true, true, true, true, true, true, false};
inline constexpr ParAstre<bool> ProgressionsSecondairesVisiblesParDefaut{
    true, true, true, true, false, false, false, false, false, false, false, false, true, true};
inline constexpr ParAstre<bool> ProgressionsSymboliquesVisiblesParDefaut{
    true, true, true, true, true, true, true, true, true, true, false, false, false, false};
inline constexpr ParPart<bool> PartsVisiblesParDefaut = [] {
    ParPart<bool> p{};
    p.fill(true);
    return p;
}();
inline constexpr ParPoint<bool> PointsVisiblesParDefaut{
    true, true, false, false, false, false, false, false, true, true, true, true};
inline constexpr ParAspect<bool> AspectsVisiblesParDefaut{
    true, false, false, false, true, false, true, true, false, false, false, true};
// Bodies taking part in aspects ("Avec").
inline constexpr ParAstreGrille<bool> AvecParDefaut{
    true, true, true, true, true, true, true, true, true, true,
    false, false, false, false, false, false};

// Exact aspect angles and default orbs, in degrees.
inline constexpr ParAspect<int> AnglesAspectsDegres{0, 30, 36, 45, 60, 72, 90, 120, 135, 144, 150, 180};
inline constexpr ParAspect<int> OrbesParDefaut{10, 2, 2, 2, 4, 5, 6, 8, 2, 2, 4, 10};
// Orb of transits and progressions ("apTraPro").
inline constexpr int OrbeTraProParDefaut = 1;

// Dignity colours (24-bit BGR values), sign-major: [sign][planet].
inline constexpr std::uint32_t CouleurAucune = 0x1FFFFFFF;
inline constexpr std::uint32_t CouleurDomicile = 0x00FFFF; // yellow
inline constexpr std::uint32_t CouleurExaltation = 0xFF00FF; // fuchsia
inline constexpr std::uint32_t CouleurExil = 0x0000FF; // red
inline constexpr std::uint32_t CouleurChute = 0x808000; // teal
using CouleursDignites = std::array<std::array<std::uint32_t, NbPlanetes>, NbSignes>;
const CouleursDignites& CouleursDignitesParDefaut();

} // namespace kelvarinth
