// The wheel of one chart record in its painting order: zodiac, houses, natal bodies,
// natal aspects, transits and their aspects, secondary progressions and their aspects,
// symbolic progressions, the cycle arcs. The chart window paints with it, and so do
// the image and vector exports of the command line.
#pragma once

#include "chart/theme.h"
#include "drawing/style.h"

namespace kelvarinth {

// Extra layers of the natal phase cycle charts (types 2 and 3).
struct CouchesCycle {
    bool premier = false;   // theoretical cycle
    bool second = false;    // approached cycle
};

// The bodies each ring draws: only those the chart computed, Fortune only with houses,
// never the symbolic Fortune.
AnneauAstres AnneauNatal(const Theme& th);
AnneauAstres AnneauTransits(const Theme& th);
AnneauAstres AnneauProgSec(const Theme& th);
AnneauAstres AnneauProgSym(const Theme& th);
// The 16 natal points of the aspect lines and which of them the chart has.
TFmDes::PointsNatals PointsDuTheme(const Theme& th);
bool AvecMaisons(const Theme& th);

// Scale and centre of a wheel filling the height `hauteur` of an area of width
// `largeur` (the wheel is sized by the height), zoom factor 1 + zoom/10; `decalageY`
// moves the centre down (a bar at the top).
void DisposerRoue(ContexteDessin& c, int largeur, int hauteur, int zoom, int decalageY = 0);

// Draws the whole wheel. `c` carries the painter, mode, dimensions, scale and centre;
// the orientation and cusps are taken from the style and the chart. Labels of layers
// that are not drawn are hidden (mode 0).
void DessinerRoue(ContexteDessin c, const Theme& th, const TStyleTheme& style, EtiquettesTheme& et,
                  const TFmDes& options, CouchesCycle cycles = {});

// Starts a whole picture: the background filled, antialiasing on, the printer's y-up
// units for a printer mode; the context of a wheel of `dm` filling it. False (nothing
// done) on a device of zero width or height; else the caller draws, then restores `p`.
bool PreparerImage(QPainter& p, int largeur, int hauteur, TModeDessin mode, const QColor& fond,
                   const TDimTheme& dm, int zoom, ContexteDessin& c);

// A whole picture: the background filled, then the wheel, antialiased, in mode 1 (or a
// printer mode). Nothing is drawn on a device of zero width or height.
void DessinerImage(QPainter& p, int largeur, int hauteur, TModeDessin mode, const Theme& th,
                   const TStyleTheme& style, EtiquettesTheme& et, const TDimTheme& dm, int zoom = 0);

} // namespace kelvarinth
