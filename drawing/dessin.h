// drawing/: chart wheels drawn without any window. This folder holds TFmDes (here), the
// wheel in its painting order (roue.h), the drawing styles and glyph labels (style.h),
// the glyph table (glyphes.h) and the PNG, SVG and PDF exports (exportroue.h); it links
// QtGui and QtSvg, never QtWidgets. Screen labels are the windows' own widgets: on
// screen the drawing only records where each label goes.
//
// TFmDes holds the drawing operations of every chart wheel. They keep no chart and no
// state: each call gets the painter, the drawing mode, the dimension set, the scale and
// centre, the orientation and the arrays of the chart record, and draws one layer. The
// same code draws into a window, a QImage, a QPrinter or a QSvgGenerator. No two marks
// overlap: glyph groups are moved along their ring until they cover no mark already
// placed.
//
// Coordinates: modes 0 and 1 are y-down device units (pixels); modes 2 and 3 are the
// printer's y-up tenths of a millimetre, so the painter of a printed page carries a
// transform that flips y (MiroirImprimante). Texts are drawn upright in both.
#pragma once

#include "calc/enums.h"
#include "calc/positions.h"
#include "settings/reglagesdessin.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <vector>

class QPainter;
class QTransform;

namespace kelvarinth {

enum TModeDessin : int {
    mdEcran = 0,             // labels only placed: the window moves its label widgets there
    mdCanevas = 1,           // glyph texts written on the canvas (image, SVG, off-screen)
    mdImprimanteCouleur = 2, // printer, colour
    mdImprimanteNoir = 3     // printer, every text black
};

// Thinnest line on paper, in paper units (tenths of a millimetre): a zero width would
// print a hairline of one printer dot.
inline constexpr int LargeurTraitPapier = 2;

inline bool ModeImprimante(int mode) { return mode == mdImprimanteCouleur || mode == mdImprimanteNoir; }

// ---- Dimension set -------------------------------------------------------------------
// The stored fields are kept within 0 .. 30000 (RayonExtMaxi at least 1) and every
// derived radius is computed in int and never below 0, so small or large settings can
// neither wrap nor turn a radius inside out.
inline constexpr int DimensionMaxi = 30000;
TDimTheme BorneDimensions(const TDimTheme& d);

int ZodiaqueRayExt(const TDimTheme& d);
int DecanRayIntTrait(const TDimTheme& d);
int SigneRaySymbol(const TDimTheme& d);
int MaisonRayExtTrait(const TDimTheme& d);
int AspRayIntTrait(const TDimTheme& d);
int AspRayTransit(const TDimTheme& d);
int AspRayProSec(const TDimTheme& d);
int AspRayTraTheme(const TDimTheme& d);
int AspConjRayInt(const TDimTheme& d);
int AspConjRayExt(const TDimTheme& d);
int AspConjRayIntTra(const TDimTheme& d);
int AspConjRayExtTra(const TDimTheme& d);
int AspConjRayIntProSec(const TDimTheme& d);
int AspConjRayExtProSec(const TDimTheme& d);
int AstreRayExtTrait(const TDimTheme& d);
int FictifRayExtTrait(const TDimTheme& d);
// The step between two conjunction chords: a stored 0 would never end the loop.
int PasConjonction(const TDimTheme& d);

// ---- Pens, glyph labels, chart inputs ------------------------------------------------

struct TPlume {
    QColor couleur = Qt::black;
    int largeur = 0;  // device units; 0 the thinnest line of the device
    int style = 0;    // 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot
};

// One glyph label: what it shows and how. On screen (mode 0) the drawing only records
// where it goes and the window moves its own label widget there; every other mode
// writes its text there.
struct Etiquette {
    QString nom;          // component name ("LbSol"); its kind comes from the prefix
    QString texte;        // the text drawn (a glyph's Unicode symbol)
    QString bulle;        // hint
    QString famille;
    bool symbole = false;  // an astrological symbol (sign, body), not a text
    bool gras = false;
    int hauteur = 10;     // character height in wheel units (scaled with the wheel)
    QColor couleur = Qt::black;
    int tag = 0;          // index in its group
    // Set by the last drawing: whether the label was placed, the box its ink covers and
    // the box of its text line (what a label widget occupies), in the painter's
    // coordinates (y-down pixels; the printer's y-up units on paper).
    bool placee = false;
    QRect boite;
    QRect cadre;
};

// The font of a label at a scale: pixel size Trunc(hauteur * s), symbols at three quarters
// of it; never below PlancherSymboles pixels for symbols and PlancherTextes for texts.
inline constexpr int PlancherSymboles = 12;
inline constexpr int PlancherTextes = 8;
QFont PoliceEtiquette(const Etiquette& e, double s);

// One ring of bodies: longitudes from 0 Bélier, which bodies are drawn, glyph levels
// and retrograde flags (plMer .. plLil; null: none).
struct AnneauAstres {
    const ParAstre<double>* bel = nullptr;
    ParAstre<bool> visibles{};
    const ParAstre<int>* niveaux = nullptr;
    const DrapeauxRetro* retro = nullptr;
};

// What every operation shares.
struct ContexteDessin {
    TModeDessin mode = mdCanevas;
    QPainter* p = nullptr;
    int orientation = 0;                         // 0 Ascendant, 1 Bélier, 2 Midheaven at the top
    const ParMaison<double>* cuspides = nullptr; // null: the chart has no houses
    TDimTheme dm{};
    double s = 1.0;                              // device units per wheel unit
    int cx = 0, cy = 0;
    // Boxes of the marks already placed on this wheel: a glyph group is moved until it
    // covers none of them. Null: each ring keeps apart only its own marks.
    std::vector<QRect>* occupees = nullptr;
    // When above 0, the radius (wheel units) no mark may reach past: the spreading looks
    // for spots whose boxes stay inside it.
    double rayonMaxi = 0.0;
};

// Degrees and minutes of a longitude within its sign, read with a tolerance of a
// millionth of a minute so that a value a hair below a whole degree counts as that
// degree (5°00' shows 5, not 4).
struct DegresSigne {
    int signe = 0;
    int degres = 0;
    int minutes = 0;
};
DegresSigne DecomposeLongitude(double lambda);
// Caption of a degree label: the whole degrees within the sign ("5").
QString LegendeDegres(double lambda);
// Hint: two-digit degrees, "°", two-digit minutes and "'" ("12°07'"); "05°" when the
// minutes are zero.
QString BulleDegres(double lambda);

// The radius of glyph level L of a ring whose level 0 is at `base`, stepping `pas`
// outwards, when the highest level present on the ring is `niveauMaxi`. Levels stay
// at or below `haut` (the step shrinks when they would not fit); a ring with no room
// outwards steps inwards instead, never below `bas`.
double RayonNiveau(double base, double pas, double haut, double bas, int niveau, int niveauMaxi);

// Dashes of a non-solid line drawn by hand: dash and gap of 15 units for the dotted
// style, 30 otherwise; the last dash stops at the end point.
std::vector<QLineF> SegmentsPointille(double x1, double y1, double x2, double y2, int style);

// The transform that maps the printer's y-up tenths of a millimetre onto a painter whose
// device is y-down: `hauteur` is the height of the page in the same units.
QTransform MiroirImprimante(double hauteur);

class TFmDes {
public:
    // The three options every chart window copies at creation.
    bool DegresMaisons = true;
    bool DegresAstres = true;
    bool DegresTransits = true;

    // ---- Shared ----
    static double AngleReference(int orientation, const ParMaison<double>* cuspides);
    static double AngleDessin(const ContexteDessin& c, double lambda);
    static QPoint PolaireXY(const ContexteDessin& c, double theta, double r);
    static void TraceRayon(const ContexteDessin& c, double theta, double r1, double r2);
    // Places (mode 0) or writes a label whose ink is centred on (x, y); gives the half
    // sizes of its ink and adds its box to the context's occupied boxes.
    static void PlaceSymbole(const ContexteDessin& c, Etiquette& e, int x, int y, int& w, int& h);
    // A label that must not show: hidden on screen, not drawn elsewhere.
    static void CacheSymbole(const ContexteDessin& c, Etiquette& e);
    static void TracePointille(const ContexteDessin& c, double x1, double y1, double x2, double y2, int style);
    // Selects a pen of the style (width 1 becomes 0).
    static void ChoisirPlume(const ContexteDessin& c, const TPlume& plume);
    // One aspect segment by the line rule of the mode.
    static void TraceSegment(const ContexteDessin& c, const TPlume& plume, QPoint a, QPoint b);

    // ---- Layers of a single-chart wheel ----
    static void AffZodiaque(const ContexteDessin& c, bool decans, const TPlume& plume, ParSigne<Etiquette>& signes);
    static void AffMaisons(const ContexteDessin& c, bool degres, const ParAstreGrille<bool>& avec,
                           const ParMaison<TPlume>& plumes, ParMaison<Etiquette>& maisons,
                           ParMaison<Etiquette>& degresMaisons);
    // transitsVisibles: natal levels stay below the transit ring when it is drawn.
    static void AffAstres(const ContexteDessin& c, bool couleurParSigne,
                          const std::array<std::array<QColor, NbPlanetes>, NbSignes>& couleurs, bool degres,
                          const ParAstreGrille<bool>& avec, const AnneauAstres& a, bool transitsVisibles,
                          const TPlume& plumeReel, const TPlume& plumeFictif, ParAstre<Etiquette>& glyphes,
                          std::array<Etiquette, NbRetros>& retros, ParAstre<Etiquette>& degresAstres);
    static void AffTransits(const ContexteDessin& c, bool degres, const AnneauAstres& a, ParAstre<Etiquette>& glyphes,
                            std::array<Etiquette, NbRetros>& retros, ParAstre<Etiquette>& degresAstres);
    static void AffProgSec(const ContexteDessin& c, const AnneauAstres& a, ParAstre<Etiquette>& glyphes,
                           std::array<Etiquette, NbRetros>& retros);
    static void AffProgSym(const ContexteDessin& c, const AnneauAstres& a, ParAstre<Etiquette>& glyphes);

    // Natal points of the aspect lines: the 14 bodies, cusp 1 and cusp 10, and which of
    // them the chart has (bodies computed, angles only with houses).
    struct PointsNatals {
        ParAstreGrille<double> lambda{};
        ParAstreGrille<bool> presents{};
    };
    static void AffAspects(const ContexteDessin& c, const PointsNatals& pts, const GrilleAspects& grille,
                           const ParAspect<TPlume>& plumes);
    static void AffAspTransits(const ContexteDessin& c, const AnneauAstres& mobiles, const PointsNatals& pts,
                               const GrilleMobiles& grille, const ParAspect<TPlume>& plumes);
    static void AffAspProgSec(const ContexteDessin& c, const AnneauAstres& mobiles, const PointsNatals& pts,
                              const GrilleMobiles& grille, const ParAspect<TPlume>& plumes);
    static void AffCycle(const ContexteDessin& c, const QColor& couleur, double a, double b, double cc);
    static void AffRepere(const ContexteDessin& c, const QColor& couleur, double lambda);

    // ---- Two-chart wheel: radii given by the caller ----
    static void AffZodiaqueSup(const ContexteDessin& c, bool decans, double rayDecanExt, double rayDecanInt,
                               double raySymbole, double rayExt, double rayInt, const TPlume& plume,
                               ParSigne<Etiquette>& signes);
    // `reference` fixes the orientation (context cusps); `cuspides` are drawn.
    static void AffMaisonsSup(const ContexteDessin& c, bool degres, const ParMaison<double>& cuspides,
                              double rayDegres, double raySymbole, double rayExt, double rayInt,
                              const ParMaison<TPlume>& plumes, ParMaison<Etiquette>& maisons,
                              ParMaison<Etiquette>& degresMaisons);
    static void AffAstresSup(const ContexteDessin& c, bool degres, const AnneauAstres& a, double pas,
                             double raySymbole, ParAstre<Etiquette>& glyphes,
                             std::array<Etiquette, NbRetros>& retros, ParAstre<Etiquette>& degresAstres);
    // The same within a band: levels stay at or below `haut` and, when the band has no
    // room outwards, step inwards no lower than `bas` (two rings of bodies on one wheel).
    static void AffAstresSup(const ContexteDessin& c, bool degres, const AnneauAstres& a, double pas,
                             double raySymbole, double haut, double bas, ParAstre<Etiquette>& glyphes,
                             std::array<Etiquette, NbRetros>& retros, ParAstre<Etiquette>& degresAstres);

private:
    static void AffConjonctions(const ContexteDessin& c, const TPlume& plume, double ti, double tj, int r0, int r1);
    static void AffGlyphes(const ContexteDessin& c, const AnneauAstres& a, double base, double pas, double haut,
                           double bas, ParAstre<Etiquette>& glyphes, std::array<Etiquette, NbRetros>* retros,
                           ParAstre<Etiquette>* degres, bool avecDegres);
};

// The highest glyph level among the drawn bodies of a ring (negative levels count as 0).
int NiveauMaxi(const AnneauAstres& a);

} // namespace kelvarinth
