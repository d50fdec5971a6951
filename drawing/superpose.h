// Two charts on one wheel: one zodiac ring shared by both, and for each chart its house
// cusps and its bodies on rings of their own, in its own colours, with the aspect lines
// between the two charts inside the zodiac. The two-chart window paints with it, and so
// does the command line's wheel of two superposed charts.
#pragma once

#include "chart/theme.h"
#include "drawing/style.h"

#include <array>

class QPainter;

namespace kelvarinth {

// Radii of the two-chart wheel, in wheel units. Ring 1 is the outer house and body ring,
// ring 2 the inner one.
struct TDimSuperpose {
    int RayonExtMaxi = 196;
    int ZodiaqueRayInt = 105;
    int ZodiaqueLargeur = 23;
    int DecanTailleTrait = 0;
    int Maison1RayExt = 170;
    int Maison1RaySymbol = 185;
    int Maison1RayDegres = 175;
    int Maison2RayInt = 50;
    int Maison2RayExt = 0;
    int Maison2RaySymbol = 40;
    int Maison2RayDegres = 30;
    int AstreDecalageInc = 17;
    int Astre1RaySymbol = 145;
    int Astre2RaySymbol = 75;
    friend bool operator==(const TDimSuperpose&, const TDimSuperpose&) = default;
};

int ZodiaqueRayExt(const TDimSuperpose& d);
int DecanRayIntTrait(const TDimSuperpose& d);
int SigneRaySymbol(const TDimSuperpose& d);
// The outer cusp lines start at the zodiac's outer edge.
int Maison1RayInt(const TDimSuperpose& d);

// The fixed sets: inner houses inside the zodiac (style "ssInt").
TDimSuperpose DimSuperposeEcran();   // DsEcr
TDimSuperpose DimSuperposePapier();  // DsImp
// The set of style "ssExt", derived from the single-chart set of the same device: both
// house rings run outwards from the zodiac, chart bodies at the natal and transit radii.
// The outer end of the cusps (3 × MaisonRayExtTrait − 2 × MaisonRaySymbol) is computed in
// int and kept between the middle of the single chart's cusp lines and the rim, so a
// large house radius can neither end the cusps inside the zodiac nor cross the centre.
TDimSuperpose DeriverDimSuperpose(const TDimTheme& simple);

// How the two charts are laid out.
struct DispositionSuperpose {
    bool exterieur = true;     // S = 1 ("ssExt"): both house rings outside the zodiac
    bool inverse = false;      // A = 1 ("sdExt"): chart 1 on the outer rings
    int orientation = 0;       // 0 Ascendant, 1 Bélier, 2 Midheaven at the top
    int reference = 1;         // chart (1 or 2) whose Ascendant and Midheaven fix the angle
    bool aspects = true;       // aspect lines between the two charts
};

// Which rings a chart takes under a layout: its houses on the outer ring (1) or the
// inner one (2), and its bodies on body ring 1 (outer) or 2 (inner).
struct AnneauxDuTheme {
    int maisons = 1;
    int astres = 1;
};
AnneauxDuTheme AnneauxTheme(const DispositionSuperpose& disp, int theme);

// The labels of one chart of the wheel ("Lb1Cus01", "Lb1DegM01", "Lb1Sol", "Lb1DegSol",
// "Lb1RetMer" for chart 1; "Lb2…" for chart 2).
struct EtiquettesAnneau {
    ParMaison<Etiquette> Maisons{};
    ParMaison<Etiquette> DegMaisons{};
    ParAstre<Etiquette> Astres{};
    ParAstre<Etiquette> DegAstres{};
    std::array<Etiquette, NbRetros> Retros{};
};

struct EtiquettesSuperpose {
    ParSigne<Etiquette> Signes{};
    std::array<EtiquettesAnneau, 2> Themes{};

    template <typename F>
    void PourChacune(F&& f)
    {
        for (Etiquette& e : Signes)
            f(e);
        for (EtiquettesAnneau& t : Themes) {
            for (auto* g : {&t.Maisons, &t.DegMaisons})
                for (Etiquette& e : *g)
                    f(e);
            for (auto* g : {&t.Astres, &t.DegAstres})
                for (Etiquette& e : *g)
                    f(e);
            for (Etiquette& e : t.Retros)
                f(e);
        }
    }
};

EtiquettesSuperpose CreerEtiquettesSuperpose();

struct TStyleSuperpose {
    TStyleTheme Base;                        // zodiac pen, background, decans, aspect pens
    std::array<QColor, 2> Symboles{};        // "LbSuperSyb1", "LbSuperSyb2"
    std::array<ParMaison<TPlume>, 2> Maisons{};  // colours "LbSuperTrt1"/"LbSuperTrt2", widths "TtMai01".."TtMai12"
};

// Loads the style of device d for the two-chart wheel and colours the labels: every mark
// of a chart takes that chart's symbol colour, retrograde marks "FtRet". `simple` is the
// single-chart dimension set of the device (defaults then stored overrides), `derive` the
// two-chart set derived from it.
void ChargerStyleSuperpose(int peripherique, TStyleSuperpose& style, EtiquettesSuperpose& et, TDimTheme& simple,
                           TDimSuperpose& derive, const TFmReg& reg = {});
// The layout of the stored "SuperStyle", "SuperDispo" and "Orientation".
DispositionSuperpose LireDispositionSuperpose(const TFmReg& reg = {});

// Aspects between the charts: rows the 16 points of chart 1, columns those of chart 2,
// with chart 1's aspects and orbs.
GrilleAspects GrilleEntreThemes(const Theme& t1, const Theme& t2);

// Draws the wheel: zodiac, houses of chart 1, houses of chart 2 (a chart without houses
// draws none, and its labels are hidden), the aspect lines, the bodies of chart 1, then
// those of chart 2. Every mark is spread so that none covers another. `d` is the set the
// layout uses (DimSuperposeEcran() for S = 0, the derived one for S = 1); `c.dm` is the
// single-chart set (conjunction steps, aspect line ends).
void DessinerRoueSuperposee(ContexteDessin c, const Theme& t1, const Theme& t2, const TStyleSuperpose& style,
                            EtiquettesSuperpose& et, const DispositionSuperpose& disp, const TDimSuperpose& d,
                            const GrilleAspects* entre, const TFmDes& options);

// A whole picture in mode 1 (or a printer mode): the background, then the wheel.
void DessinerImageSuperposee(QPainter& p, int largeur, int hauteur, TModeDessin mode, const Theme& t1,
                             const Theme& t2, const TStyleSuperpose& style, EtiquettesSuperpose& et,
                             const DispositionSuperpose& disp, const TDimTheme& simple, const TDimSuperpose& d,
                             int zoom = 0);

} // namespace kelvarinth
