// The drawing style of a chart wheel for one device (TStyleTheme) and the glyph labels
// of a single-chart wheel, loaded from the drawing settings of the store.
#pragma once

#include "drawing/dessin.h"
#include "settings/fmreg.h"

#include <QColor>

#include <array>

namespace kelvarinth {

struct TStyleTheme {
    TPlume Zodiaque;
    ParMaison<TPlume> Maisons{};
    TPlume PlaReel;
    TPlume PlaFict;
    ParAspect<TPlume> Aspects{};
    bool CouleurParSigne = false;  // "ClrAstSgn"
    // [sign][planet]; "none" entries hold the planet's own glyph colour.
    std::array<std::array<QColor, NbPlanetes>, NbSignes> CouleursSignes{};
    bool AvecDecans = false;       // "ThmAvecDecan"
    int Orientation = 0;           // 0 orAsc, 1 orBel, 2 orMil
    QColor Fond = Qt::black;       // "FondThmColor"
    bool BarreVisible = true;      // "FmThemeBarCooVis"
};

// Every glyph, degree label and retrograde mark of a single-chart wheel.
struct EtiquettesTheme {
    ParSigne<Etiquette> Signes{};
    ParMaison<Etiquette> Maisons{};
    ParMaison<Etiquette> DegMaisons{};
    ParAstre<Etiquette> Astres{};
    ParAstre<Etiquette> DegAstres{};
    std::array<Etiquette, NbRetros> RetAstres{};
    ParAstre<Etiquette> Transits{};
    ParAstre<Etiquette> DegTransits{};
    std::array<Etiquette, NbRetros> RetTransits{};
    ParAstre<Etiquette> ProgSec{};
    std::array<Etiquette, NbRetros> RetProgSec{};
    ParAstre<Etiquette> ProgSym{};

    // Calls f(Etiquette&) for every label.
    template <typename F>
    void PourChacune(F&& f)
    {
        for (auto* groupe : {&Signes, &Maisons, &DegMaisons})
            for (Etiquette& e : *groupe)
                f(e);
        for (auto* groupe : {&Astres, &DegAstres, &Transits, &DegTransits, &ProgSec, &ProgSym})
            for (Etiquette& e : *groupe)
                f(e);
        for (auto* groupe : {&RetAstres, &RetTransits, &RetProgSec})
            for (Etiquette& e : *groupe)
                f(e);
    }
};

// Hints of the sign, house and body glyphs.
extern const ParSigne<const char*> BullesSignes;
extern const ParMaison<const char*> BullesMaisons;
extern const ParAstre<const char*> BullesAstres;
// The moving rings' hints name their ring ("Soleil en transit", "Soleil progressé").
extern const ParAstre<const char*> BullesTransits;
extern const ParAstre<const char*> BullesProgSec;
extern const ParAstre<const char*> BullesProgSym;
inline constexpr char BulleRetrograde[] = "En rétrogradation";

// Names, captions, tags, hints and fonts of every label, in the symbol font, with the
// default colours of the screen.
EtiquettesTheme CreerEtiquettes();

// Loads the style of device d (0 or 1 screen, 2 paper in colour, 3 paper in black) and
// applies the colours and heights of that device to the labels: orientation, bar
// visibility, background, label colours, colours by sign, heights, pens, decans. The
// dimension set is reset to the device's defaults, then overridden from the store.
void ChargerStyle(int peripherique, TStyleTheme& style, EtiquettesTheme& etiquettes, TDimTheme& dimensions,
                  const TFmReg& reg = {});

} // namespace kelvarinth
