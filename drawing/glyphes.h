// The one table from a glyph letter of the chart drawings to the Unicode symbol that
// shows it, and the font every symbol is drawn with. The letters are those the name
// tables and stored captions use ("a" the Sun, "A" Bélier, "M" the conjunction ...).
#pragma once

#include <QFont>
#include <QString>

namespace kelvarinth {

// Family of every astrological symbol (installed with the program's dependencies).
inline constexpr char PoliceSymboles[] = "DejaVu Sans";
// Fonts of house labels and retrograde marks, and of degree labels.
inline constexpr char PoliceMaisons[] = "DejaVu Serif";
inline constexpr char PoliceDegres[] = "DejaVu Sans";

// The symbol of a glyph letter: bodies "a".."n", signs "A".."L", aspects "M".."X",
// the Ascendant "!" and the Midheaven "\"". Any other text is returned unchanged.
QString SymboleGlyphe(const QString& lettre);
QString SymboleGlyphe(char lettre);

// The symbols of the shared enumerations, by index.
QString SymboleAstre(int astre);    // 0..13
QString SymboleSigne(int signe);    // 0..11
QString SymboleAspect(int aspect);  // 0..11

// Stored glyph heights are character heights; DejaVu's astrological symbols fill almost
// the whole em, so symbols are drawn at this fraction of the height to keep the
// proportions of the rings they sit in.
inline constexpr double RapportTailleSymboles = 0.75;

// The symbol font at a pixel size (at least 1).
QFont FontSymboles(int taillePixels);

} // namespace kelvarinth
