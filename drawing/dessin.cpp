/*
 * Draws the chart wheel through the QPainter held in a ContexteDessin: the zodiac ring, house
 * cusps, body glyphs on stacked levels, aspect lines, a cycle figure and a reference mark. Radii
 * come from a bounded TDimTheme through small derived-radius helpers. PolaireXY then turns an
 * angle from AngleDessin and a radius in wheel units into device coordinates, using the context's
 * scale s and centre. Labels are measured, grouped with their companion marks and placed by
 * PlacerGroupe at the first spot free of the rectangles in the context's occupied list, so the
 * order of the Aff calls decides which marks keep their natural places. In mode mdEcran labels are
 * only positioned for the widgets to show; other modes paint the text, upright in the y-up printer
 * units.
 */
#include "drawing/dessin.h"

#include "calc/timeangles.h"
#include "drawing/glyphes.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <functional>
#include <cmath>
#include <stdexcept>

namespace kelvarinth {

namespace {

// One degree in radians, the unit of every angular offset below.
constexpr double UnDegre = kPi / 180.0;

// Clamps a dimension into mini .. DimensionMaxi; BorneDimensions uses mini 1 for the outer limit
// and 0 for every other listed field.
int Borne(int v, int mini)
{
    return std::clamp(v, mini, DimensionMaxi);
}

// A derived radius: sums and differences of at most three bounded fields, never negative.
int Rayon(long v)
{
    // Computed in long so that sums of bounded ints cannot overflow; a negative result becomes 0.
    // Example: ZodiaqueRayInt 100 with AspTailleTrait 120 gives an AspRayIntTrait of 0 instead of
    // -20.
    return int(std::max(0L, v));
}

// Truncates toward zero: 2.7 gives 2 and -2.7 gives -2, unlike floor.
int Trunc(double v)
{
    return int(std::trunc(v));
}

// Pen style codes 1 to 4 map to Qt's dash styles; any other code, 0 included, draws solid.
Qt::PenStyle StylePlume(int style)
{
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

} // namespace

// ---- Dimension set -----------------------------------------------------------------------

TDimTheme BorneDimensions(const TDimTheme& d)
{
    // Starts from a full copy, so fields missing from the list below pass through unchanged.
    TDimTheme b = d;
    // The outer limit is kept at 1 or more, so the wheel always has a positive extent.
    b.RayonExtMaxi = Borne(d.RayonExtMaxi, 1);
    // Each listed field is reached through a pointer to member and clamped into 0 ..
    // DimensionMaxi.
    for (qint32 TDimTheme::*champ :
         {&TDimTheme::ZodiaqueRayInt, &TDimTheme::ZodiaqueLargeur, &TDimTheme::DecanTailleTrait,
          &TDimTheme::MaisonTailleTrait, &TDimTheme::MaisonRaySymbol, &TDimTheme::AspTailleTrait,
          &TDimTheme::AspConjEspace, &TDimTheme::AspConjInc, &TDimTheme::AstreTailleTrait,
          &TDimTheme::AstreDecalageInc, &TDimTheme::AstreRaySymbol, &TDimTheme::FictifTailleTrait,
          &TDimTheme::TransitRaySymbol, &TDimTheme::TransitDecalageInc, &TDimTheme::ProgSecRaySymbol,
          &TDimTheme::ProgSymRaySymbol, &TDimTheme::ProgDecalageInc})
        b.*champ = Borne(d.*champ, 0);
    return b;
}

// The zodiac's outer rim; several radii below are built from it. Example: ZodiaqueRayInt 300 and
// ZodiaqueLargeur 40 give 340, and DecanTailleTrait 10 then gives a DecanRayIntTrait of 330.
int ZodiaqueRayExt(const TDimTheme& d) { return Rayon(long(d.ZodiaqueRayInt) + d.ZodiaqueLargeur); }
int DecanRayIntTrait(const TDimTheme& d) { return Rayon(long(ZodiaqueRayExt(d)) - d.DecanTailleTrait); }
// Midway across the zodiac band, using integer halving: 300 + 40/2 = 320, and a width of 41 also
// gives 320.
int SigneRaySymbol(const TDimTheme& d) { return Rayon(long(d.ZodiaqueRayInt) + d.ZodiaqueLargeur / 2); }
int MaisonRayExtTrait(const TDimTheme& d) { return Rayon(long(ZodiaqueRayExt(d)) + d.MaisonTailleTrait); }
int AspRayIntTrait(const TDimTheme& d) { return Rayon(long(d.ZodiaqueRayInt) - d.AspTailleTrait); }
int AspRayTransit(const TDimTheme& d) { return Rayon(long(d.TransitRaySymbol) - d.AspTailleTrait); }
int AspRayProSec(const TDimTheme& d) { return Rayon(long(d.ProgSecRaySymbol) - d.AspTailleTrait); }
int AspRayTraTheme(const TDimTheme& d) { return Rayon(long(d.AstreRaySymbol) - d.AspTailleTrait); }
int AspConjRayInt(const TDimTheme& d) { return Rayon(long(ZodiaqueRayExt(d)) + d.AspConjInc); }
int AspConjRayExt(const TDimTheme& d) { return Rayon(long(ZodiaqueRayExt(d)) + d.AspConjEspace); }
int AspConjRayIntTra(const TDimTheme& d) { return Rayon(long(d.AstreRaySymbol) + d.AstreDecalageInc); }
int AspConjRayExtTra(const TDimTheme& d) { return Rayon(long(AspConjRayIntTra(d)) + d.AspConjEspace); }
// The secondary-progression conjunction radii are the same as the transit ones.
int AspConjRayIntProSec(const TDimTheme& d) { return AspConjRayIntTra(d); }
int AspConjRayExtProSec(const TDimTheme& d) { return AspConjRayExtTra(d); }
int AstreRayExtTrait(const TDimTheme& d) { return Rayon(long(ZodiaqueRayExt(d)) + d.AstreTailleTrait); }
int FictifRayExtTrait(const TDimTheme& d) { return Rayon(long(ZodiaqueRayExt(d)) + d.FictifTailleTrait); }
// At least 1, so the conjunction loops always advance, even when AspConjInc is 0 or less.
int PasConjonction(const TDimTheme& d) { return std::max(1, int(d.AspConjInc)); }

// ---- Texts of degrees ----------------------------------------------------------------------

DegresSigne DecomposeLongitude(double lambda)
{
    // A non-finite longitude returns a default-constructed DegresSigne.
    DegresSigne r;
    if (!std::isfinite(lambda))
        return r;
    // Whole minutes of arc from 0 Bélier, a millionth of a minute short counting as the minute.
    const double minutes = std::floor(Degres(Centrer(lambda)) * 60.0 + 1e-6);
    // The modulo wraps a count rounded up to a full 21600 minutes back to 0° Bélier. Example:
    // 45.5° is 2730 minutes, which gives sign 1 (2730/1800), 15 degrees (930/60) and 30 minutes.
    const long total = long(minutes) % (360L * 60L);
    // A sign spans 30° × 60 = 1800 minutes of arc.
    r.signe = int(total / 1800);
    r.degres = int((total % 1800) / 60);
    r.minutes = int(total % 60);
    return r;
}

// Only the whole degrees within the sign: 45.5° gives "15".
QString LegendeDegres(double lambda)
{
    return QString::number(DecomposeLongitude(lambda).degres);
}

// Degrees padded to two digits; minutes are added only when non-zero. Example: 45.5° gives
// "15°30'" and 45° gives "15°".
QString BulleDegres(double lambda)
{
    const DegresSigne d = DecomposeLongitude(lambda);
    QString t = QStringLiteral("%1°").arg(d.degres, 2, 10, QLatin1Char('0'));
    if (d.minutes != 0)
        t += QStringLiteral("%1'").arg(d.minutes, 2, 10, QLatin1Char('0'));
    return t;
}

// ---- Levels, dashes, paper -------------------------------------------------------------------

double RayonNiveau(double base, double pas, double haut, double bas, int niveau, int niveauMaxi)
{
    // Negative levels count as level 0, and level 0 or a ring without levels sits at base. If the
    // highest level fits under haut, levels are pas apart; otherwise they squeeze evenly between
    // base and haut. Example: base 200, pas 10, haut 230, niveauMaxi 5 needs 250, so level 2 lands
    // at 200 + 2·30/5 = 212.
    const int l = std::max(0, niveau);
    if (l == 0 || niveauMaxi <= 0)
        return base;
    // Taking at least l means a level beyond niveauMaxi never lands past haut.
    const int lm = std::max(niveauMaxi, l);
    if (base + lm * pas <= haut)
        return base + l * pas;
    if (haut > base)
        return base + l * (haut - base) / lm;
    // No room outwards: the chain steps towards the centre.
    const double pasInterieur = std::min(pas, std::max(0.0, base - bas) / lm);
    // Example: base 200, haut 190, bas 180, pas 10 and lm 4 give an inward step of min(10, 20/4) =
    // 5, so level 2 lands at 190.
    return base - l * pasInterieur;
}

// Hand-made dashes with dash and gap both of length d (15 for style 2, 30 otherwise); the last
// dash is clipped to the end point. Example: horizontal from 0 to 100 with d 30 gives dashes 0–30
// and 60–90; with an end at 80 the second dash is 60–80. Equal end points give one zero-length
// dash.
std::vector<QLineF> SegmentsPointille(double x1, double y1, double x2, double y2, int style)
{
    std::vector<QLineF> tirets;
    const double d = style == 2 ? 15.0 : 30.0;
    auto arrondi = [](double v) { return std::round(v); };
    if (x1 == x2 || y1 == y2) {
        // Along one axis: u runs from the smaller end to the larger.
        const bool vertical = x1 == x2;
        double u1 = vertical ? y1 : x1;
        double u2 = vertical ? y2 : x2;
        if (u1 > u2)
            std::swap(u1, u2);
        const double fixe = vertical ? x1 : y1;
        auto point = [&](double u) {
            return vertical ? QPointF(arrondi(fixe), arrondi(u)) : QPointF(arrondi(u), arrondi(fixe));
        };
        // The do-while always emits at least one dash, even when the segment is shorter than d.
        double u = u1;
        do {
            const double debut = u;
            u += d;
            if (u > u2) {
                tirets.emplace_back(point(debut), point(u2));
                break;
            }
            tirets.emplace_back(point(debut), point(u));
            u += d;
        } while (u < u2);
        return tirets;
    }
    // Orders the ends so that x grows along the line; the vertical case was handled above, so x2 −
    // x1 is non-zero here.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double k = (y2 - y1) / (x2 - x1);
    // dx is the x-advance of a dash of length d along the slope; for a slope of 1 and d 30, dx ≈
    // 21.2.
    const double dx = std::cos(std::atan(k)) * d;
    auto y = [&](double x) { return y1 + (x - x1) * k; };
    double x = x1;
    do {
        const QPointF debut(arrondi(x), arrondi(y(x)));
        x += dx;
        if (x > x2) {
            // The last dash ends on the end point, not at the overshot abscissa.
            tirets.emplace_back(debut, QPointF(arrondi(x2), arrondi(y2)));
            break;
        }
        tirets.emplace_back(debut, QPointF(arrondi(x), arrondi(y(x))));
        x += dx;
    } while (x < x2);
    return tirets;
}

// Maps y to hauteur − y, so y grows upward from the bottom edge of a page of that height.
QTransform MiroirImprimante(double hauteur)
{
    return QTransform(1, 0, 0, -1, 0, hauteur);
}

QFont PoliceEtiquette(const Etiquette& e, double s)
{
    QFont f(e.famille);
    // Every caption shrinks with the wheel (zoom, small windows), glyphs and degree
    // numbers alike, down to a floor below which it could not be read (in paper units the
    // floors are far below any height in use).
    // Captions in the symbols' font share their proportion; only symbols keep the higher floor.
    const double rapport = e.famille == QLatin1String(PoliceSymboles) ? RapportTailleSymboles : 1.0;
    // Example: hauteur 20 at scale 0.5 in a font outside the symbols' one gives 10 pixels, unless
    // the floor is higher.
    f.setPixelSize(std::max(e.symbole ? PlancherSymboles : PlancherTextes, Trunc(e.hauteur * s * rapport)));
    f.setBold(e.gras);
    return f;
}

// Highest level among the visible bodies only; a ring without levels, or one whose levels are all
// negative, gives 0.
int NiveauMaxi(const AnneauAstres& a)
{
    int m = 0;
    if (!a.niveaux)
        return 0;
    for (std::size_t i = 0; i < NbAstres; ++i)
        if (a.visibles[i])
            m = std::max(m, (*a.niveaux)[i]);
    return m;
}

// ---- Shared operations ----------------------------------------------------------------------

double TFmDes::AngleReference(int orientation, const ParMaison<double>* cuspides)
{
    // Without houses there is neither Ascendant nor Midheaven: 0° Bélier on the left.
    if (!cuspides)
        return 0.0;
    // Code 0 puts the first house's cusp at the reference; code 2 puts the tenth house's cusp a
    // quarter turn on. Any other code, 1 included, keeps 0° Bélier.
    switch (orientation) {
    case 0: return (*cuspides)[msMaison1];
    case 2: return (*cuspides)[msMaison10] + kDemiPi;
    default: return 0.0;
    }
}

// The reference longitude lands at angle π, left of the centre, and longitudes advance as θ falls.
double TFmDes::AngleDessin(const ContexteDessin& c, double lambda)
{
    return AngleReference(c.orientation, c.cuspides) + kPi - lambda;
}

// Scales the polar point by s about the centre. y is added on screen (y down) and subtracted in
// printer modes, whose units run y up. Example: θ = π, r 100, s 2 and centre (300,300) give
// (100,300).
QPoint TFmDes::PolaireXY(const ContexteDessin& c, double theta, double r)
{
    const int x = Trunc(std::cos(theta) * r * c.s + c.cx);
    const int y = ModeImprimante(c.mode) ? Trunc(c.cy - c.s * r * std::sin(theta))
                                         : Trunc(c.s * r * std::sin(theta) + c.cy);
    return QPoint(x, y);
}

void TFmDes::TraceRayon(const ContexteDessin& c, double theta, double r1, double r2)
{
    c.p->drawLine(PolaireXY(c, theta, r1), PolaireXY(c, theta, r2));
}

namespace {

// A label's font and the extents of its text: the ink's box relative to the text origin
// on the baseline (y down), the advance and the line height.
struct Mesure {
    // Font already scaled to the context by PoliceEtiquette.
    QFont police;
    QRect encre;
    int avance = 0;
    int ascent = 0;
    int hauteur = 0;
};

Mesure Mesurer(const ContexteDessin& c, const Etiquette& e)
{
    Mesure m;
    m.police = PoliceEtiquette(e, c.s);
    // Measured against the painter's device so that metrics follow its resolution; with no painter
    // Qt's default metrics apply.
    const QFontMetrics fm(m.police, c.p ? c.p->device() : nullptr);
    m.encre = fm.tightBoundingRect(e.texte);
    // Text with no ink, such as spaces, still gets a box: its advance (at least 1) wide and its
    // ascent high, above the baseline.
    if (m.encre.isEmpty())
        m.encre = QRect(0, -fm.ascent(), std::max(1, fm.horizontalAdvance(e.texte)), fm.ascent());
    m.avance = fm.horizontalAdvance(e.texte);
    m.ascent = fm.ascent();
    m.hauteur = fm.height();
    return m;
}

// The ink box of a mark centred on `centre`; symmetric, so the same in y-up units.
QRect BoiteEncre(const Mesure& m, QPoint centre)
{
    // Example: ink 9×13 centred on (50,50) gives a box from (46,44), integer halving putting the
    // extra unit right and below.
    const int w = m.encre.width(), h = m.encre.height();
    return QRect(centre.x() - w / 2, centre.y() - h / 2, w, h);
}

// Writes (or, on screen, only places) a label with its ink centred on `centre`.
void Poser(const ContexteDessin& c, Etiquette& e, const Mesure& m, QPoint centre)
{
    // Records placee, the ink box and cadre, the full line rectangle (advance × height) at the
    // text origin, so that screen widgets can be laid out without painting.
    const QRect boite = BoiteEncre(m, centre);
    // Text origin on the baseline that puts the ink's box on `boite` (y down).
    const int ox = boite.left() - m.encre.left();
    const bool papier = ModeImprimante(c.mode);
    e.placee = true;
    e.boite = boite;
    if (!papier) {
        // Baseline that puts the ink's top on the box's top: an ink top of -10 (10 above the
        // baseline) and a box top of 40 give a baseline at 50.
        const int oy = boite.top() - m.encre.top();
        e.cadre = QRect(ox, oy - m.ascent, m.avance, m.hauteur);
    } else {
        // y up: the ink's top is the box's greatest y.
        const int oy = boite.bottom() + 1 + m.encre.top();
        e.cadre = QRect(ox, oy - m.hauteur + m.ascent, m.avance, m.hauteur);
    }
    // Registers the box so that later groups steer clear of it.
    if (c.occupees)
        c.occupees->push_back(boite);
    // Screen mode stops here; the label widgets do the painting.
    if (c.mode == mdEcran)
        return;
    QPainter& p = *c.p;
    p.setFont(m.police);
    // The black printer mode ignores the label's colour.
    p.setPen(c.mode == mdImprimanteNoir ? QColor(Qt::black) : e.couleur);
    if (!papier) {
        p.drawText(QPoint(ox, boite.top() - m.encre.top()), e.texte);
        return;
    }
    // Paper: the text stays upright in the printer's y-up units.
    p.save();
    p.translate(ox, boite.bottom() + 1);
    p.scale(1.0, -1.0);
    p.drawText(QPoint(0, -m.encre.top()), e.texte);
    p.restore();
}

} // namespace

// w and h receive half the ink's width and height.
void TFmDes::PlaceSymbole(const ContexteDessin& c, Etiquette& e, int x, int y, int& w, int& h)
{
    const Mesure m = Mesurer(c, e);
    Poser(c, e, m, QPoint(x, y));
    w = m.encre.width() / 2;
    h = m.encre.height() / 2;
}

// Only clears placee; the text and boxes stay as they were.
void TFmDes::CacheSymbole(const ContexteDessin&, Etiquette& e)
{
    e.placee = false;
}

void TFmDes::ChoisirPlume(const ContexteDessin& c, const TPlume& plume)
{
    QPen pen(plume.couleur);
    // Width 1 is treated as 0 (Qt's one-device-pixel cosmetic line), and negative widths become 0.
    const int largeur = plume.largeur == 1 ? 0 : std::max(0, plume.largeur);
    const qreal rapport = c.p->device() ? c.p->device()->devicePixelRatioF() : 1.0;
    if (ModeImprimante(c.mode)) {
        // Paper units: a zero width would be one printer dot, a grey hairline.
        pen.setWidth(std::max(largeur, LargeurTraitPapier));
    } else if (largeur == 0 && rapport > 1.0) {
        // The thinnest line of a scaled screen is one of its logical pixels.
        pen.setCosmetic(true);
        // Example: at a ratio of 2 the cosmetic pen is 2 device pixels, one logical pixel.
        pen.setWidthF(rapport);
    } else {
        pen.setWidth(largeur);
    }
    pen.setStyle(StylePlume(plume.style));
    // Flat caps keep each dash ending exactly on its end points.
    pen.setCapStyle(Qt::FlatCap);
    c.p->setPen(pen);
    // No brush, so circles and closed paths drawn afterwards stay unfilled.
    c.p->setBrush(Qt::NoBrush);
}

void TFmDes::TracePointille(const ContexteDessin& c, double x1, double y1, double x2, double y2, int style)
{
    // The current colour and width are kept, but the style is set solid; otherwise each hand-made
    // dash would itself be dashed by Qt.
    QPen pen = c.p->pen();
    pen.setStyle(Qt::SolidLine);
    c.p->setPen(pen);
    for (const QLineF& tiret : SegmentsPointille(x1, y1, x2, y2, style))
        c.p->drawLine(tiret);
}

void TFmDes::TraceSegment(const ContexteDessin& c, const TPlume& plume, QPoint a, QPoint b)
{
    ChoisirPlume(c, plume);
    const bool plein = StylePlume(plume.style) == Qt::SolidLine;
    // Dashed pens are drawn with the hand-made dashes on paper or at widths of 2 or more; other
    // dashed pens use Qt's own pattern.
    const bool aLaMain = !plein && (ModeImprimante(c.mode) || plume.largeur >= 2);
    if (aLaMain)
        TracePointille(c, a.x(), a.y(), b.x(), b.y(), plume.style);
    else
        c.p->drawLine(a, b);
}

// ---- Marks that must not overlap --------------------------------------------------------------

namespace {

// Marks that move together: a glyph with its retrograde mark and degree number, a house
// label with the degrees of its cusp.
struct Groupe {
    // Index 0 is the anchor mark; the disposer places the others relative to it.
    std::array<Etiquette*, 3> etiquettes{};
    std::array<Mesure, 3> mesures{};
    std::array<QPoint, 3> centres{};
    int n = 0;

    void Ajouter(const ContexteDessin& c, Etiquette& e)
    {
        etiquettes[std::size_t(n)] = &e;
        mesures[std::size_t(n)] = Mesurer(c, e);
        ++n;
    }
};

// Where the marks of a group go when its anchor is at angle theta, radius r.
using DispositionGroupe = std::function<void(double theta, double r, Groupe& g)>;

// A group is refused when any box corner lies beyond rayonMaxi·s from the centre (checked only
// when rayonMaxi is positive), when a box widened by marge meets an occupied rectangle, or when
// two boxes of the group overlap each other without any margin.
bool Libre(const ContexteDessin& c, const Groupe& g, const std::vector<QRect>& occupees, int marge)
{
    const double limite = c.rayonMaxi * c.s;
    for (int i = 0; i < g.n; ++i) {
        const QRect b = BoiteEncre(g.mesures[std::size_t(i)], g.centres[std::size_t(i)]);
        if (limite > 0)
            for (const QPoint& coin : {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight()})
                if (std::hypot(coin.x() - c.cx, coin.y() - c.cy) > limite)
                    return false;
        // Some air between this group and the marks already placed.
        const QRect air = b.adjusted(-marge, -marge, marge, marge);
        for (const QRect& o : occupees)
            if (air.intersects(o))
                return false;
        for (int j = 0; j < i; ++j)
            if (b.intersects(BoiteEncre(g.mesures[std::size_t(j)], g.centres[std::size_t(j)])))
                return false;
    }
    return true;
}

// Places a group at the first free spot, looking first on its own angle and radius, then
// ever further along its ring (each of the radii given, in their order, at each angle),
// up to 60 degrees either side (180 on a bounded wheel). With no free spot it stays where it belongs. The group's
// boxes join the occupied ones.
void PlacerGroupe(const ContexteDessin& c, Groupe& g, double theta, const std::vector<double>& rayons,
                  const DispositionGroupe& disposer)
{
    std::vector<QRect> locales;
    // Without a list in the context each call starts from an empty one, so groups placed by
    // separate calls do not avoid each other.
    std::vector<QRect>& occupees = c.occupees ? *c.occupees : locales;
    const double r0 = rayons.empty() ? 0.0 : rayons.front();
    // About one device unit along the ring per step.
    const double pas = std::clamp(r0 * c.s > 0 ? 1.0 / (r0 * c.s) : 1.0, 0.1 * UnDegre, UnDegre);
    // A bounded wheel of two charts has fewer free places: it may look half a turn away.
    const int etapes = int((c.rayonMaxi > 0 ? 180 : 60) * UnDegre / pas);
    // Two wheel units of air (a few pixels on screen), at least one device unit.
    const int marge = std::max(1, int(2.0 * c.s));
    bool trouve = false;
    // Each step tries +k then −k, and at each angle every radius in the given order; k = 0 is
    // tried once.
    for (int k = 0; k <= etapes && !trouve; ++k) {
        for (int signe : {1, -1}) {
            if (k == 0 && signe < 0)
                continue;
            for (double r : rayons) {
                disposer(theta + signe * k * pas, r, g);
                if (Libre(c, g, occupees, marge)) {
                    trouve = true;
                    break;
                }
            }
            if (trouve)
                break;
        }
    }
    // Falls back to the natural angle and the first radius, even if that overlaps.
    if (!trouve)
        disposer(theta, r0, g);
    // The copy makes Poser add the group's boxes to the same list that was searched, local or
    // shared.
    ContexteDessin cc = c;
    cc.occupees = &occupees;
    for (int i = 0; i < g.n; ++i)
        Poser(cc, *g.etiquettes[std::size_t(i)], g.mesures[std::size_t(i)], g.centres[std::size_t(i)]);
}

} // namespace

// ---- Zodiac ----------------------------------------------------------------------------------

namespace {

void Cercle(const ContexteDessin& c, double r)
{
    // Radius truncated after scaling; the circle stays unfilled because ChoisirPlume clears the
    // brush.
    const int R = Trunc(r * c.s);
    c.p->drawEllipse(QRect(c.cx - R, c.cy - R, 2 * R, 2 * R));
}

// First sign and the angle of the boundary at its end, for an orientation code
// (codes other than 0 and 1 take the Midheaven rule).
void Depart(const ContexteDessin& c, int orientation, int& k, double& e)
{
    const ParMaison<double>* cus = c.cuspides;
    // Code 1, or a chart without cusps, starts at sign 11 with its boundary at π, which matches
    // AngleReference's 0° Bélier on the left.
    if (orientation == 1 || !cus) {
        k = 11;
        e = kPi;
        return;
    }
    const double ref = orientation == 0 ? (*cus)[msMaison1] : (*cus)[msMaison10];
    // The sign holding the reference; the clamp keeps a value at exactly a full turn within 0..11.
    k = std::clamp(Trunc(Centrer(ref) * 6.0 / kPi), 0, 11);
    const double pos = Centrer(ref) - k * kPi / 6.0;
    // Example: a reference at 45° gives k 1 and pos 15°, so e = π − 15°; code 2 adds the same
    // quarter turn as AngleReference.
    e = kPi - (kPi / 6.0 - pos);
    if (orientation != 0)
        e += kDemiPi;
}

void Zodiaque(const ContexteDessin& c, int orientation, bool decans, double rayDecanExt, double rayDecanInt,
              double raySymbole, double rayExt, double rayInt, const TPlume& plume, ParSigne<Etiquette>& signes)
{
    TFmDes::ChoisirPlume(c, plume);
    Cercle(c, rayInt);
    Cercle(c, rayExt);
    int k = 0;
    double e = 0.0;
    Depart(c, orientation, k, e);
    // Sign k lies between boundary e and e + 30°, with its glyph at e + 15°; each turn steps 30°
    // to the next sign.
    for (int n = 0; n < 12; ++n) {
        // Chosen again on every turn because painting a label in a non-screen mode sets the pen to
        // the label's colour.
        TFmDes::ChoisirPlume(c, plume);
        TFmDes::TraceRayon(c, e, rayExt, rayInt);
        // Decan ticks at 10° and 20° inside the sign, between the given decan radii.
        if (decans) {
            TFmDes::TraceRayon(c, e + 10 * UnDegre, rayDecanExt, rayDecanInt);
            TFmDes::TraceRayon(c, e + 20 * UnDegre, rayDecanExt, rayDecanInt);
        }
        const QPoint pt = TFmDes::PolaireXY(c, e + 15 * UnDegre, raySymbole);
        int w = 0, h = 0;
        TFmDes::PlaceSymbole(c, signes[std::size_t(k)], pt.x(), pt.y(), w, h);
        k = (k + 1) % 12;
        e -= 30 * UnDegre;
    }
}

} // namespace

void TFmDes::AffZodiaque(const ContexteDessin& c, bool decans, const TPlume& plume, ParSigne<Etiquette>& signes)
{
    // Codes outside 0..2 throw a runtime_error before anything is drawn.
    if (c.orientation < 0 || c.orientation > 2)
        throw std::runtime_error("[procedure TFmDessin.AffZodiaque] \"case Orientation of\" indéterminé");
    const TDimTheme& d = c.dm;
    Zodiaque(c, c.orientation, decans, ZodiaqueRayExt(d), DecanRayIntTrait(d), SigneRaySymbol(d), ZodiaqueRayExt(d),
             d.ZodiaqueRayInt, plume, signes);
}

void TFmDes::AffZodiaqueSup(const ContexteDessin& c, bool decans, double rayDecanExt, double rayDecanInt,
                            double raySymbole, double rayExt, double rayInt, const TPlume& plume,
                            ParSigne<Etiquette>& signes)
{
    // Never throws: codes other than 0 and 1 draw with the code-2 rule.
    Zodiaque(c, c.orientation == 1 ? 1 : (c.orientation == 0 ? 0 : 2), decans, rayDecanExt, rayDecanInt, raySymbole,
             rayExt, rayInt, plume, signes);
}

// ---- Houses -----------------------------------------------------------------------------------

namespace {

void Maisons(const ContexteDessin& c, bool degres, const ParMaison<double>& cuspides, double rayDegres,
             double raySymbole, double rayExt, double rayInt, const ParMaison<TPlume>& plumes,
             ParMaison<Etiquette>& maisons, ParMaison<Etiquette>& degresMaisons, const ParAstreGrille<bool>* avec)
{
    // First pass, lines only: each cusp gets its line with its own pen. The first and tenth houses
    // add an inner line from the zodiac's inner radius to AspRayIntTrait when the matching avec
    // flag is set, which happens only through AffMaisons.
    for (std::size_t i = 0; i < NbMaisons; ++i) {
        TFmDes::ChoisirPlume(c, plumes[i]);
        const double theta = TFmDes::AngleDessin(c, cuspides[i]);
        TFmDes::TraceRayon(c, theta, rayInt, rayExt);
        if (avec && ((i == msMaison1 && (*avec)[avMaison01]) || (i == msMaison10 && (*avec)[avMaison10])))
            TFmDes::TraceRayon(c, theta, c.dm.ZodiaqueRayInt, AspRayIntTrait(c.dm));
    }
    // Labels after every line: each label with its cusp's degrees, moved along the rim
    // when an earlier one is in the way (cusps a few degrees apart).
    for (std::size_t i = 0; i < NbMaisons; ++i) {
        const double theta = TFmDes::AngleDessin(c, cuspides[i]);
        Groupe g;
        g.Ajouter(c, maisons[i]);
        if (degres) {
            Etiquette& e = degresMaisons[i];
            e.texte = LegendeDegres(cuspides[i]);
            e.bulle = BulleDegres(cuspides[i]);
            g.Ajouter(c, e);
        } else {
            // A hidden degrees label keeps the group to the house label alone.
            TFmDes::CacheSymbole(c, degresMaisons[i]);
        }
        const Mesure& ml = g.mesures[0];
        const Mesure* md = degres ? &g.mesures[1] : nullptr;
        // The degree radius in device units, used to turn the boxes' extents into an angle.
        const double rd = rayDegres * c.s;
        // Within a bounded wheel the labels may also come inwards, a step at a time.
        std::vector<double> rayons{raySymbole};
        // Example: raySymbole 120 adds 118, 116, … 100, tried in that order after 120.
        if (c.rayonMaxi > 0)
            for (int k = 1; k <= 10; ++k)
                rayons.push_back(raySymbole - 2.0 * k);
        PlacerGroupe(c, g, theta, rayons, [&](double t, double r, Groupe& gg) {
            gg.centres[0] = TFmDes::PolaireXY(c, t, r);
            if (!md)
                return;
            // 3° past the cusp, or further when the label is wider than that ("MC",
            // "VIII"): both boxes measured along the circle, a unit apart.
            const double tx = std::fabs(std::sin(t)), ty = std::fabs(std::cos(t));
            // Angular gap in radians: the boxes' half-extents weighted by |sin t| for widths and
            // |cos t| for heights, plus 2 units, divided by rd, and at least 3°. Example: at t = 0
            // with heights 12 and 10 and rd 200, (11 + 2)/200 = 0.065 rad ≈ 3.7°.
            double ecart = std::max(3 * UnDegre, rd > 0 ? (tx * (ml.encre.width() + md->encre.width()) / 2.0 +
                                                            ty * (ml.encre.height() + md->encre.height()) / 2.0 + 2.0) /
                                                               rd
                                                         : 0.0);
            // Widens the gap a degree at a time, up to 20 more, until the label and its degrees no
            // longer touch within a one-unit margin.
            for (int n = 0; n < 20; ++n) {
                // The degrees follow the label inwards by the same amount, r − raySymbole.
                gg.centres[1] = TFmDes::PolaireXY(c, t + ecart, rayDegres + (r - raySymbole));
                if (!BoiteEncre(ml, gg.centres[0]).adjusted(-1, -1, 1, 1).intersects(BoiteEncre(*md, gg.centres[1])))
                    break;
                ecart += UnDegre;
            }
        });
    }
}

} // namespace

void TFmDes::AffMaisons(const ContexteDessin& c, bool degres, const ParAstreGrille<bool>& avec,
                        const ParMaison<TPlume>& plumes, ParMaison<Etiquette>& maisons,
                        ParMaison<Etiquette>& degresMaisons)
{
    // Without cusps neither lines nor labels are drawn, and the labels keep their earlier state.
    if (!c.cuspides)
        return;
    // Label and degrees share MaisonRaySymbol; lines run from the zodiac rim out to
    // MaisonRayExtTrait.
    Maisons(c, degres, *c.cuspides, c.dm.MaisonRaySymbol, c.dm.MaisonRaySymbol, MaisonRayExtTrait(c.dm),
            ZodiaqueRayExt(c.dm), plumes, maisons, degresMaisons, &avec);
}

void TFmDes::AffMaisonsSup(const ContexteDessin& c, bool degres, const ParMaison<double>& cuspides, double rayDegres,
                           double raySymbole, double rayExt, double rayInt, const ParMaison<TPlume>& plumes,
                           ParMaison<Etiquette>& maisons, ParMaison<Etiquette>& degresMaisons)
{
    Maisons(c, degres, cuspides, rayDegres, raySymbole, rayExt, rayInt, plumes, maisons, degresMaisons, nullptr);
}

// ---- Bodies -----------------------------------------------------------------------------------

void TFmDes::AffGlyphes(const ContexteDessin& c, const AnneauAstres& a, double base, double pas, double haut,
                        double bas, ParAstre<Etiquette>& glyphes, std::array<Etiquette, NbRetros>* retros,
                        ParAstre<Etiquette>* degres, bool avecDegres)
{
    const int niveauMaxi = NiveauMaxi(a);
    const bool papier = ModeImprimante(c.mode);
    // Every level the ring has room for: those in use, then any further one inside it.
    int niveauxPossibles = niveauMaxi;
    // Spare levels, up to 8, are added while the next one still fits under haut. Example: base
    // 200, pas 10, haut 235 and niveauMaxi 1 add levels 2 and 3 (220, 230), while 240 would pass
    // 235.
    while (pas > 0 && niveauxPossibles < 8 && base + (niveauxPossibles + 1) * pas <= haut)
        ++niveauxPossibles;
    std::vector<QRect> locales;
    ContexteDessin cc = c;
    // The same list serves every group of this call, so glyphs of one ring avoid each other even
    // without a shared list.
    if (!cc.occupees)
        cc.occupees = &locales;
    // Glyphs on their ring's first level go first: they keep their places and the glyphs
    // that DecalePlanetes stacked beside them move around them.
    std::array<std::size_t, NbAstres> ordre{};
    for (std::size_t i = 0; i < NbAstres; ++i)
        ordre[i] = i;
    if (a.bel)
        std::stable_sort(ordre.begin(), ordre.end(), [&](std::size_t x, std::size_t y) {
            const int nx = a.niveaux ? std::max(0, (*a.niveaux)[x]) : 0;
            const int ny = a.niveaux ? std::max(0, (*a.niveaux)[y]) : 0;
            return nx < ny;
        });
    for (std::size_t i : ordre) {
        // Only bodies from plMer to plLil have retrograde marks, indexed through IndiceRetro.
        const bool retroPossible = i >= std::size_t(plMer) && i <= std::size_t(plLil);
        // A hidden body, or a ring without positions, hides the glyph together with its retrograde
        // mark and degrees.
        if (!a.visibles[i] || !a.bel) {
            CacheSymbole(c, glyphes[i]);
            if (retros && retroPossible)
                CacheSymbole(c, (*retros)[IndiceRetro(TAstre(i))]);
            if (degres)
                CacheSymbole(c, (*degres)[i]);
            continue;
        }
        const double lambda = (*a.bel)[i];
        const double theta = AngleDessin(c, lambda);
        const int niveau = std::max(0, a.niveaux ? (*a.niveaux)[i] : 0);
        // The glyph's own level first, then the nearest ones.
        std::vector<double> rayons{RayonNiveau(base, pas, haut, bas, niveau, niveauMaxi)};
        // Own level first, then alternately inward and outward. Example: level 1 of 3 tries the
        // radii of levels 1, 0, 2, 3; a spare level is spaced with its own count as niveauMaxi.
        for (int d = 1; d <= niveauxPossibles; ++d)
            for (int l : {niveau - d, niveau + d})
                if (l >= 0 && l <= niveauxPossibles)
                    rayons.push_back(RayonNiveau(base, pas, haut, bas, l, std::max(niveauMaxi, l)));

        Groupe g;
        g.Ajouter(c, glyphes[i]);
        int iRetro = -1, iDegres = -1;
        if (retros && retroPossible) {
            Etiquette& er = (*retros)[IndiceRetro(TAstre(i))];
            // The mark joins the group only when the body's retrograde flag is set; otherwise it
            // is hidden.
            if (a.retro && (*a.retro)[IndiceRetro(TAstre(i))]) {
                iRetro = g.n;
                g.Ajouter(c, er);
            } else {
                CacheSymbole(c, er);
            }
        }
        if (degres) {
            Etiquette& ed = (*degres)[i];
            if (avecDegres) {
                ed.texte = LegendeDegres(lambda);
                ed.bulle = BulleDegres(lambda);
                iDegres = g.n;
                g.Ajouter(c, ed);
            } else {
                CacheSymbole(c, ed);
            }
        }
        // The retrograde mark at the glyph's upper right, the degrees under it.
        const QRect eg = g.mesures[0].encre;
        // Gap of a twelfth of the glyph's ink height, at least 1 unit.
        const int ecart = std::max(1, eg.height() / 12);
        // Flips the vertical offsets in y-up printer units, so "upper right" and "under" keep
        // their look on paper.
        const int sens = papier ? -1 : 1;
        PlacerGroupe(cc, g, theta, rayons, [&](double t, double r, Groupe& gg) {
            const QPoint pt = PolaireXY(c, t, r);
            gg.centres[0] = pt;
            if (iRetro >= 0) {
                const QRect er = gg.mesures[std::size_t(iRetro)].encre;
                // Right of the glyph by half its width, plus the gap and half the mark's width;
                // the mark's top is level with the glyph's top.
                gg.centres[std::size_t(iRetro)] =
                    pt + QPoint(eg.width() / 2 + ecart + (er.width() + 1) / 2,
                                sens * (-eg.height() / 2 + er.height() / 2));
            }
            if (iDegres >= 0) {
                const QRect ed = gg.mesures[std::size_t(iDegres)].encre;
                // Below the glyph by half of each height plus the gap.
                gg.centres[std::size_t(iDegres)] = pt + QPoint(0, sens * ((eg.height() + 1) / 2 + ecart + (ed.height() + 1) / 2));
            }
        });
    }
}

namespace {

// Highest centre radius of a ring's glyphs: below the level-0 radius of the next ring
// outwards by half a glyph, so a glyph never crosses into it nor past the wheel's rim.
double DemiGlyphe(const Etiquette& glyphe)
{
    // Half a glyph's height in wheel units, with the symbols' size ratio applied.
    return glyphe.hauteur * RapportTailleSymboles / 2.0;
}

double Haut(int prochainAnneau, const Etiquette& glyphe)
{
    return prochainAnneau - DemiGlyphe(glyphe);
}

} // namespace

void TFmDes::AffAstres(const ContexteDessin& c, bool couleurParSigne,
                       const std::array<std::array<QColor, NbPlanetes>, NbSignes>& couleurs, bool degres,
                       const ParAstreGrille<bool>& avec, const AnneauAstres& a, bool transitsVisibles,
                       const TPlume& plumeReel, const TPlume& plumeFictif, ParAstre<Etiquette>& glyphes,
                       std::array<Etiquette, NbRetros>& retros, ParAstre<Etiquette>& degresAstres)
{
    const TDimTheme& d = c.dm;
    // First pass: for each visible body, a tick out from the zodiac rim, of the planet or the
    // fictitious length, plus an inner tick toward the aspects when avec is set.
    if (a.bel) {
        for (std::size_t i = 0; i < NbAstres; ++i) {
            if (!a.visibles[i])
                continue;
            const bool planete = i < NbPlanetes;
            ChoisirPlume(c, planete ? plumeReel : plumeFictif);
            const double lambda = (*a.bel)[i];
            const double theta = AngleDessin(c, lambda);
            TraceRayon(c, theta, planete ? AstreRayExtTrait(d) : FictifRayExtTrait(d), ZodiaqueRayExt(d));
            if (avec[i])
                TraceRayon(c, theta, d.ZodiaqueRayInt, AspRayIntTrait(d));
            if (couleurParSigne && planete)
                glyphes[i].couleur = couleurs[std::size_t(DecomposeLongitude(lambda).signe)][i];
        }
    }
    // The natal ring stops half a glyph below the transit ring when transits are shown, otherwise
    // below the wheel's limit; the zodiac rim is the inward bound.
    const int suivant = transitsVisibles ? d.TransitRaySymbol : d.RayonExtMaxi;
    AffGlyphes(c, a, d.AstreRaySymbol, d.AstreDecalageInc, Haut(suivant, glyphes[0]), ZodiaqueRayExt(d), glyphes,
               &retros, &degresAstres, degres);
}

void TFmDes::AffTransits(const ContexteDessin& c, bool degres, const AnneauAstres& a, ParAstre<Etiquette>& glyphes,
                         std::array<Etiquette, NbRetros>& retros, ParAstre<Etiquette>& degresAstres)
{
    const TDimTheme& d = c.dm;
    // Transits sit between the natal glyph radius and half a glyph below the wheel's limit, with
    // their own level step.
    AffGlyphes(c, a, d.TransitRaySymbol, d.TransitDecalageInc, Haut(d.RayonExtMaxi, glyphes[0]), d.AstreRaySymbol,
               glyphes, &retros, &degresAstres, degres);
}

void TFmDes::AffProgSec(const ContexteDessin& c, const AnneauAstres& a, ParAstre<Etiquette>& glyphes,
                        std::array<Etiquette, NbRetros>& retros)
{
    const TDimTheme& d = c.dm;
    // Secondary progressions stop half a glyph below the natal ring and carry no degree labels.
    AffGlyphes(c, a, d.ProgSecRaySymbol, d.ProgDecalageInc, Haut(d.AstreRaySymbol, glyphes[0]), ZodiaqueRayExt(d),
               glyphes, &retros, nullptr, false);
}

void TFmDes::AffProgSym(const ContexteDessin& c, const AnneauAstres& a, ParAstre<Etiquette>& glyphes)
{
    const TDimTheme& d = c.dm;
    // Symbolic progressions sit inside the zodiac, with no retrograde marks or degrees; half a
    // glyph from the centre is their inward bound.
    AffGlyphes(c, a, d.ProgSymRaySymbol, d.ProgDecalageInc, Haut(d.ZodiaqueRayInt, glyphes[0]),
               DemiGlyphe(glyphes[0]), glyphes, nullptr, nullptr, false);
}

void TFmDes::AffAstresSup(const ContexteDessin& c, bool degres, const AnneauAstres& a, double pas, double raySymbole,
                          ParAstre<Etiquette>& glyphes, std::array<Etiquette, NbRetros>& retros,
                          ParAstre<Etiquette>& degresAstres)
{
    // The caller's radii are the ring: levels step as given.
    AffGlyphes(c, a, raySymbole, pas, raySymbole + NiveauMaxi(a) * pas, 0.0, glyphes, &retros, &degresAstres,
               degres);
}

void TFmDes::AffAstresSup(const ContexteDessin& c, bool degres, const AnneauAstres& a, double pas, double raySymbole,
                          double haut, double bas, ParAstre<Etiquette>& glyphes,
                          std::array<Etiquette, NbRetros>& retros, ParAstre<Etiquette>& degresAstres)
{
    // The bounds are widened to include raySymbole, so that base never lies outside them.
    AffGlyphes(c, a, raySymbole, pas, std::max(haut, raySymbole), std::min(bas, raySymbole), glyphes, &retros,
               &degresAstres, degres);
}

// ---- Aspects ----------------------------------------------------------------------------------

void TFmDes::AffConjonctions(const ContexteDessin& c, const TPlume& plume, double ti, double tj, int r0, int r1)
{
    // A conjunction is drawn as parallel chords between the two angles. Example: r0 340, r1 350
    // and a step of 4 give chords at 340, 344 and 348.
    const int pas = PasConjonction(c.dm);
    for (int rho = r0; rho <= r1; rho += pas)
        TraceSegment(c, plume, PolaireXY(c, ti, rho), PolaireXY(c, tj, rho));
}

void TFmDes::AffAspects(const ContexteDessin& c, const PointsNatals& pts, const GrilleAspects& grille,
                        const ParAspect<TPlume>& plumes)
{
    // Each pair i < j is drawn once; a grid code outside 0..NbAspects−1, or a missing point at
    // either end, draws nothing.
    for (std::size_t i = 0; i + 1 < NbAstresGrille; ++i) {
        if (!pts.presents[i])
            continue;
        for (std::size_t j = i + 1; j < NbAstresGrille; ++j) {
            const int code = grille[i][j];
            if (code < 0 || code >= int(NbAspects) || !pts.presents[j])
                continue;
            const double ti = AngleDessin(c, pts.lambda[i]);
            const double tj = AngleDessin(c, pts.lambda[j]);
            const TPlume& plume = plumes[std::size_t(code)];
            // Other aspects join the two points at AspRayIntTrait inside the zodiac; conjunctions
            // stack chords outside its rim.
            if (code != apConjonction)
                TraceSegment(c, plume, PolaireXY(c, ti, AspRayIntTrait(c.dm)), PolaireXY(c, tj, AspRayIntTrait(c.dm)));
            else
                AffConjonctions(c, plume, ti, tj, AspConjRayInt(c.dm), AspConjRayExt(c.dm));
        }
    }
}

namespace {

void AspectsMobiles(const ContexteDessin& c, const AnneauAstres& mobiles, const TFmDes::PointsNatals& pts,
                    const GrilleMobiles& grille, const ParAspect<TPlume>& plumes, int rayMobile, int conjInt,
                    int conjExt)
{
    // Without moving positions nothing is drawn.
    if (!mobiles.bel)
        return;
    for (std::size_t i = 0; i < NbAstres; ++i) {
        if (!mobiles.visibles[i])
            continue;
        const double ti = TFmDes::AngleDessin(c, (*mobiles.bel)[i]);
        // Every moving body is checked against every natal point, the grid being indexed
        // [moving][natal].
        for (std::size_t j = 0; j < NbAstresGrille; ++j) {
            const int code = grille[i][j];
            if (code < 0 || code >= int(NbAspects) || !pts.presents[j])
                continue;
            const double tj = TFmDes::AngleDessin(c, pts.lambda[j]);
            const TPlume& plume = plumes[std::size_t(code)];
            if (code != apConjonction) {
                // From the moving ring's aspect radius to just inside the natal glyph radius
                // (AspRayTraTheme).
                TFmDes::TraceSegment(c, plume, TFmDes::PolaireXY(c, ti, rayMobile),
                                     TFmDes::PolaireXY(c, tj, AspRayTraTheme(c.dm)));
            } else {
                const int pas = PasConjonction(c.dm);
                for (int rho = conjInt; rho <= conjExt; rho += pas)
                    TFmDes::TraceSegment(c, plume, TFmDes::PolaireXY(c, ti, rho), TFmDes::PolaireXY(c, tj, rho));
            }
        }
    }
}

} // namespace

void TFmDes::AffAspTransits(const ContexteDessin& c, const AnneauAstres& mobiles, const PointsNatals& pts,
                            const GrilleMobiles& grille, const ParAspect<TPlume>& plumes)
{
    // Transit lines start at AspRayTransit, and their conjunction chords run outside the natal
    // glyph radius.
    AspectsMobiles(c, mobiles, pts, grille, plumes, AspRayTransit(c.dm), AspConjRayIntTra(c.dm),
                   AspConjRayExtTra(c.dm));
}

void TFmDes::AffAspProgSec(const ContexteDessin& c, const AnneauAstres& mobiles, const PointsNatals& pts,
                           const GrilleMobiles& grille, const ParAspect<TPlume>& plumes)
{
    // Same drawing from the secondary-progression ring, with conjunction radii equal to the
    // transit ones.
    AspectsMobiles(c, mobiles, pts, grille, plumes, AspRayProSec(c.dm), AspConjRayIntProSec(c.dm),
                   AspConjRayExtProSec(c.dm));
}

// ---- Cycle and mark ---------------------------------------------------------------------------

void TFmDes::AffCycle(const ContexteDessin& c, const QColor& couleur, double a, double b, double cc)
{
    // t is the transit symbol radius, z the zodiac width and m the wheel's limit; a, b and cc are
    // longitudes.
    const TDimTheme& d = c.dm;
    const double t = d.TransitRaySymbol;
    const double z = d.ZodiaqueLargeur;
    const double m = d.RayonExtMaxi;
    const double ta = AngleDessin(c, a);
    const double tb = AngleDessin(c, b);
    const double tc = AngleDessin(c, cc);
    auto pt = [&](double theta, double r) { return QPointF(PolaireXY(c, theta, r)); };
    // Width 0 and style 0: a solid hairline.
    ChoisirPlume(c, TPlume{couleur, 0, 0});

    // First half-cycle, solid.
    QPainterPath plein;
    plein.moveTo(pt(ta, t));
    // Two curves leave a's angle with control points 75° and 135° of longitude past it. The inner
    // one stays at t and ends 10° before b at t − z; the outer one bulges to m and ends 5° before
    // b at t + z. A line joins their ends.
    plein.cubicTo(pt(ta - 75 * UnDegre, t), pt(ta - 135 * UnDegre, t), pt(tb + 10 * UnDegre, t - z));
    const QPointF fin1 = plein.currentPosition();
    plein.moveTo(pt(ta, t));
    plein.cubicTo(pt(ta - 75 * UnDegre, m), pt(ta - 135 * UnDegre, m), pt(tb + 5 * UnDegre, t + z));
    plein.lineTo(fin1);
    c.p->drawPath(plein);

    // Second half-cycle, dotted.
    ChoisirPlume(c, TPlume{couleur, 0, 2});
    QPainterPath pointille;
    const QPointF debut4 = pt(tb - 10 * UnDegre, t - z);
    const QPointF debut5 = pt(tb - 5 * UnDegre, t + z);
    pointille.moveTo(debut4);
    pointille.cubicTo(pt(tc + 135 * UnDegre, t), pt(tc + 75 * UnDegre, t), pt(tc, t));
    pointille.moveTo(debut5);
    pointille.cubicTo(pt(tc + 135 * UnDegre, m), pt(tc + 75 * UnDegre, m), pt(tc, t));
    pointille.moveTo(debut4);
    pointille.lineTo(debut5);
    c.p->drawPath(pointille);
}

void TFmDes::AffRepere(const ContexteDessin& c, const QColor& couleur, double lambda)
{
    // Width 2, solid: a radial line at lambda between the house-label radius and the zodiac's
    // outer rim.
    ChoisirPlume(c, TPlume{couleur, 2, 0});
    TraceRayon(c, AngleDessin(c, lambda), c.dm.MaisonRaySymbol, ZodiaqueRayExt(c.dm));
}

} // namespace kelvarinth
