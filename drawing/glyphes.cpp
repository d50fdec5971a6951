#include "drawing/glyphes.h"

#include <algorithm>
#include <array>

namespace kelvarinth {

namespace {

struct Correspondance {
    char lettre;
    const char16_t* symbole;
};

// DejaVu Sans holds every symbol below; where Unicode has an aspect sign the font
// lacks (sextile, semi-sextile, sesquiquadrate, quincunx), the nearest shape it has
// stands in for it.
constexpr std::array<Correspondance, 40> Table{{
    // Bodies plSol .. plFor.
    {'a', u"\u2609"}, {'b', u"\u263D"}, {'c', u"\u263F"}, {'d', u"\u2640"}, {'e', u"\u2642"},
    {'f', u"\u2643"}, {'g', u"\u2644"}, {'h', u"\u2645"}, {'i', u"\u2646"}, {'j', u"\u2647"},
    {'k', u"\u260A"}, {'l', u"\u260B"}, {'m', u"\u26B8"}, {'n', u"\u2297"},
    // Signs Bélier .. Poissons.
    {'A', u"\u2648"}, {'B', u"\u2649"}, {'C', u"\u264A"}, {'D', u"\u264B"}, {'E', u"\u264C"},
    {'F', u"\u264D"}, {'G', u"\u264E"}, {'H', u"\u264F"}, {'I', u"\u2650"}, {'J', u"\u2651"},
    {'K', u"\u2652"}, {'L', u"\u2653"},
    // Aspects conjunction .. opposition.
    {'M', u"\u260C"}, {'N', u"\u22BB"}, {'O', u"\u22A5"}, {'P', u"\u2220"}, {'Q', u"\u2736"},
    {'R', u"\u2B20"}, {'S', u"\u25A1"}, {'T', u"\u25B3"}, {'U', u"\u25A1\u2220"}, {'V', u"\u00B1"},
    {'W', u"\u22BC"}, {'X', u"\u260D"},
    // Ascendant and Midheaven of the aspect grids.
    {'!', u"AS"}, {'"', u"MC"},
}};

} // namespace

QString SymboleGlyphe(char lettre)
{
    const auto it = std::find_if(Table.begin(), Table.end(), [lettre](const Correspondance& c) {
        return c.lettre == lettre;
    });
    if (it == Table.end())
        return QString(QLatin1Char(lettre));
    return QString::fromUtf16(it->symbole);
}

QString SymboleGlyphe(const QString& lettre)
{
    if (lettre.size() != 1 || lettre.at(0).unicode() > 0x7F)
        return lettre;
    return SymboleGlyphe(char(lettre.at(0).unicode()));
}

QString SymboleAstre(int astre)
{
    return (astre >= 0 && astre < 14) ? SymboleGlyphe(char('a' + astre)) : QString();
}

QString SymboleSigne(int signe)
{
    return (signe >= 0 && signe < 12) ? SymboleGlyphe(char('A' + signe)) : QString();
}

QString SymboleAspect(int aspect)
{
    return (aspect >= 0 && aspect < 12) ? SymboleGlyphe(char('M' + aspect)) : QString();
}

QFont FontSymboles(int taillePixels)
{
    QFont f(QString::fromLatin1(PoliceSymboles));
    f.setPixelSize(std::max(1, taillePixels));
    return f;
}

} // namespace kelvarinth
