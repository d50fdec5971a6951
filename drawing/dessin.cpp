#include "drawing/dessin.h"

#include "calc/timeangles.h"
#include "drawing/glyphes.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kelvarinth {

namespace {

constexpr double UnDegre = kPi / 180.0;

int Borne(int v, int mini)
{
    return std::clamp(v, mini, DimensionMaxi);
}

// A derived radius: sums and differences of at most three bounded fields, never negative.
int Rayon(long v)
{
    return int(std::max(0L, v));
}

int Trunc(double v)
{
    return int(std::trunc(v));
}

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
    TDimTheme b = d;
    b.RayonExtMaxi = Borne(d.RayonExtMaxi, 1);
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

int ZodiaqueRayExt(const TDimTheme& d) { return Rayon(long(d.ZodiaqueRayInt) + d.ZodiaqueLargeur); }
int DecanRayIntTrait(const TDimTheme& d) { return Rayon(long(ZodiaqueRayExt(d)) - d.DecanTailleTrait); }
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
int AspConjRayIntProSec(const TDimTheme& d) { return AspConjRayIntTra(d); }
int AspConjRayExtProSec(const TDimTheme& d) { return AspConjRayExtTra(d); }
int AstreRayExtTrait(const TDimTheme& d) { return Rayon(long(ZodiaqueRayExt(d)) + d.AstreTailleTrait); }
int FictifRayExtTrait(const TDimTheme& d) { return Rayon(long(ZodiaqueRayExt(d)) + d.FictifTailleTrait); }
int PasConjonction(const TDimTheme& d) { return std::max(1, int(d.AspConjInc)); }

// ---- Texts of degrees ----------------------------------------------------------------------

DegresSigne DecomposeLongitude(double lambda)
{
    DegresSigne r;
    if (!std::isfinite(lambda))
        return r;
    // Whole minutes of arc from 0 Bélier, a millionth of a minute short counting as the minute.
    const double minutes = std::floor(Degres(Centrer(lambda)) * 60.0 + 1e-6);
    const long total = long(minutes) % (360L * 60L);
    r.signe = int(total / 1800);
    r.degres = int((total % 1800) / 60);
    r.minutes = int(total % 60);
    return r;
}

QString LegendeDegres(double lambda)
{
    return QString::number(DecomposeLongitude(lambda).degres);
}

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
    const int l = std::max(0, niveau);
    if (l == 0 || niveauMaxi <= 0)
        return base;
    const int lm = std::max(niveauMaxi, l);
    if (base + lm * pas <= haut)
        return base + l * pas;
    if (haut > base)
        return base + l * (haut - base) / lm;
    // No room outwards: the chain steps towards the centre.
    const double pasInterieur = std::min(pas, std::max(0.0, base - bas) / lm);
    return base - l * pasInterieur;
}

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
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double k = (y2 - y1) / (x2 - x1);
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
    f.setPixelSize(std::max(e.symbole ? PlancherSymboles : PlancherTextes, Trunc(e.hauteur * s * rapport)));
    f.setBold(e.gras);
    return f;
}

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
    switch (orientation) {
    case 0: return (*cuspides)[msMaison1];
    case 2: return (*cuspides)[msMaison10] + kDemiPi;
    default: return 0.0;
    }
}

double TFmDes::AngleDessin(const ContexteDessin& c, double lambda)
{
    return AngleReference(c.orientation, c.cuspides) + kPi - lambda;
}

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

void TFmDes::PlaceSymbole(const ContexteDessin& c, Etiquette& e, int x, int y, int& w, int& h)
{
    const QFont f = PoliceEtiquette(e, c.s);
    const QFontMetrics fm(f, c.p ? c.p->device() : nullptr);
    w = fm.horizontalAdvance(e.texte) / 2;
    h = fm.height() / 2;
    e.placee = true;
    e.boite = QRect(x - w, y - h, 2 * w, 2 * h);
    // On screen the window moves its label widget onto the box.
    if (c.mode == mdEcran)
        return;
    QPainter& p = *c.p;
    p.setFont(f);
    p.setPen(c.mode == mdImprimanteNoir ? QColor(Qt::black) : e.couleur);
    if (!ModeImprimante(c.mode)) {
        p.drawText(QPoint(x - w, y - h + fm.ascent()), e.texte);
        return;
    }
    // Paper: the box's top is at y + h in y-up units; the text itself stays upright.
    p.save();
    p.translate(x - w, y + h);
    p.scale(1.0, -1.0);
    p.drawText(QPoint(0, fm.ascent()), e.texte);
    p.restore();
}

void TFmDes::CacheSymbole(const ContexteDessin&, Etiquette& e)
{
    e.placee = false;
}

void TFmDes::ChoisirPlume(const ContexteDessin& c, const TPlume& plume)
{
    QPen pen(plume.couleur);
    const int largeur = plume.largeur == 1 ? 0 : std::max(0, plume.largeur);
    const qreal rapport = c.p->device() ? c.p->device()->devicePixelRatioF() : 1.0;
    if (largeur == 0 && rapport > 1.0) {
        // The thinnest line of a scaled screen is one of its logical pixels.
        pen.setCosmetic(true);
        pen.setWidthF(rapport);
    } else {
        pen.setWidth(largeur);
    }
    pen.setStyle(StylePlume(plume.style));
    pen.setCapStyle(Qt::FlatCap);
    c.p->setPen(pen);
    c.p->setBrush(Qt::NoBrush);
}

void TFmDes::TracePointille(const ContexteDessin& c, double x1, double y1, double x2, double y2, int style)
{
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
    const bool aLaMain = !plein && (ModeImprimante(c.mode) || plume.largeur >= 2);
    if (aLaMain)
        TracePointille(c, a.x(), a.y(), b.x(), b.y(), plume.style);
    else
        c.p->drawLine(a, b);
}

// ---- Zodiac ----------------------------------------------------------------------------------

namespace {

void Cercle(const ContexteDessin& c, double r)
{
    const int R = Trunc(r * c.s);
    c.p->drawEllipse(QRect(c.cx - R, c.cy - R, 2 * R, 2 * R));
}

// First sign and the angle of the boundary at its end, for an orientation code
// (codes other than 0 and 1 take the Midheaven rule).
void Depart(const ContexteDessin& c, int orientation, int& k, double& e)
{
    const ParMaison<double>* cus = c.cuspides;
    if (orientation == 1 || !cus) {
        k = 11;
        e = kPi;
        return;
    }
    const double ref = orientation == 0 ? (*cus)[msMaison1] : (*cus)[msMaison10];
    k = std::clamp(Trunc(Centrer(ref) * 6.0 / kPi), 0, 11);
    const double pos = Centrer(ref) - k * kPi / 6.0;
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
    for (int n = 0; n < 12; ++n) {
        TFmDes::ChoisirPlume(c, plume);
        TFmDes::TraceRayon(c, e, rayExt, rayInt);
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
    Zodiaque(c, c.orientation == 1 ? 1 : (c.orientation == 0 ? 0 : 2), decans, rayDecanExt, rayDecanInt, raySymbole,
             rayExt, rayInt, plume, signes);
}

// ---- Houses -----------------------------------------------------------------------------------

namespace {

void Maisons(const ContexteDessin& c, bool degres, const ParMaison<double>& cuspides, double rayDegres,
             double raySymbole, double rayExt, double rayInt, const ParMaison<TPlume>& plumes,
             ParMaison<Etiquette>& maisons, ParMaison<Etiquette>& degresMaisons, const ParAstreGrille<bool>* avec)
{
    for (std::size_t i = 0; i < NbMaisons; ++i) {
        TFmDes::ChoisirPlume(c, plumes[i]);
        const double theta = TFmDes::AngleDessin(c, cuspides[i]);
        TFmDes::TraceRayon(c, theta, rayInt, rayExt);
        int w = 0, h = 0;
        const QPoint pt = TFmDes::PolaireXY(c, theta, raySymbole);
        TFmDes::PlaceSymbole(c, maisons[i], pt.x(), pt.y(), w, h);
        if (degres) {
            Etiquette& e = degresMaisons[i];
            e.texte = LegendeDegres(cuspides[i]);
            e.bulle = BulleDegres(cuspides[i]);
            // 3° past the cusp, or further when the house label is wider than that
            // ("MC", "VIII"): both boxes measured along the circle, a pixel apart.
            const QFontMetrics fm(PoliceEtiquette(e, c.s));
            const double tx = std::fabs(std::sin(theta)), ty = std::fabs(std::cos(theta));
            const double etendue = tx * (w + fm.horizontalAdvance(e.texte) / 2.0) + ty * (h + fm.height() / 2.0) + 1.0;
            const double ecart = rayDegres * c.s > 0 ? etendue / (rayDegres * c.s) : 0.0;
            const QPoint pd = TFmDes::PolaireXY(c, theta + std::max(3 * UnDegre, ecart), rayDegres);
            TFmDes::PlaceSymbole(c, e, pd.x(), pd.y(), w, h);
        } else {
            TFmDes::CacheSymbole(c, degresMaisons[i]);
        }
        if (avec && ((i == msMaison1 && (*avec)[avMaison01]) || (i == msMaison10 && (*avec)[avMaison10])))
            TFmDes::TraceRayon(c, theta, c.dm.ZodiaqueRayInt, AspRayIntTrait(c.dm));
    }
}

} // namespace

void TFmDes::AffMaisons(const ContexteDessin& c, bool degres, const ParAstreGrille<bool>& avec,
                        const ParMaison<TPlume>& plumes, ParMaison<Etiquette>& maisons,
                        ParMaison<Etiquette>& degresMaisons)
{
    if (!c.cuspides)
        return;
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
                        int diviseurRetro, ParAstre<Etiquette>* degres, bool avecDegres)
{
    const int niveauMaxi = NiveauMaxi(a);
    const bool papier = ModeImprimante(c.mode);
    for (std::size_t i = 0; i < NbAstres; ++i) {
        const bool retroPossible = i >= std::size_t(plMer) && i <= std::size_t(plLil);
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
        const int niveau = a.niveaux ? (*a.niveaux)[i] : 0;
        const double r = RayonNiveau(base, pas, haut, bas, niveau, niveauMaxi);
        const QPoint pt = PolaireXY(c, theta, r);
        int w = 0, h = 0;
        PlaceSymbole(c, glyphes[i], pt.x(), pt.y(), w, h);
        if (retros && retroPossible) {
            Etiquette& er = (*retros)[IndiceRetro(TAstre(i))];
            if (a.retro && (*a.retro)[IndiceRetro(TAstre(i))]) {
                const int yr = papier ? pt.y() + h - h / diviseurRetro : pt.y() - h + h / diviseurRetro;
                int wr = 0, hr = 0;
                PlaceSymbole(c, er, pt.x(), yr, wr, hr);
            } else {
                CacheSymbole(c, er);
            }
        }
        if (degres) {
            Etiquette& ed = (*degres)[i];
            if (avecDegres) {
                ed.texte = LegendeDegres(lambda);
                ed.bulle = BulleDegres(lambda);
                int wd = 0, hd = 0;
                PlaceSymbole(c, ed, pt.x(), papier ? pt.y() - h : pt.y() + h, wd, hd);
            } else {
                CacheSymbole(c, ed);
            }
        }
    }
}

namespace {

// Highest centre radius of a ring's glyphs: below the level-0 radius of the next ring
// outwards by half a glyph, so a glyph never crosses into it nor past the wheel's rim.
double DemiGlyphe(const Etiquette& glyphe)
{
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
    const int suivant = transitsVisibles ? d.TransitRaySymbol : d.RayonExtMaxi;
    AffGlyphes(c, a, d.AstreRaySymbol, d.AstreDecalageInc, Haut(suivant, glyphes[0]), ZodiaqueRayExt(d), glyphes,
               &retros, 3, &degresAstres, degres);
}

void TFmDes::AffTransits(const ContexteDessin& c, bool degres, const AnneauAstres& a, ParAstre<Etiquette>& glyphes,
                         std::array<Etiquette, NbRetros>& retros, ParAstre<Etiquette>& degresAstres)
{
    const TDimTheme& d = c.dm;
    AffGlyphes(c, a, d.TransitRaySymbol, d.TransitDecalageInc, Haut(d.RayonExtMaxi, glyphes[0]), d.AstreRaySymbol,
               glyphes, &retros, 3, &degresAstres, degres);
}

void TFmDes::AffProgSec(const ContexteDessin& c, const AnneauAstres& a, ParAstre<Etiquette>& glyphes,
                        std::array<Etiquette, NbRetros>& retros)
{
    const TDimTheme& d = c.dm;
    AffGlyphes(c, a, d.ProgSecRaySymbol, d.ProgDecalageInc, Haut(d.AstreRaySymbol, glyphes[0]), ZodiaqueRayExt(d),
               glyphes, &retros, 4, nullptr, false);
}

void TFmDes::AffProgSym(const ContexteDessin& c, const AnneauAstres& a, ParAstre<Etiquette>& glyphes)
{
    const TDimTheme& d = c.dm;
    AffGlyphes(c, a, d.ProgSymRaySymbol, d.ProgDecalageInc, Haut(d.ZodiaqueRayInt, glyphes[0]),
               DemiGlyphe(glyphes[0]), glyphes, nullptr, 1, nullptr, false);
}

void TFmDes::AffAstresSup(const ContexteDessin& c, bool degres, const AnneauAstres& a, double pas, double raySymbole,
                          ParAstre<Etiquette>& glyphes, std::array<Etiquette, NbRetros>& retros,
                          ParAstre<Etiquette>& degresAstres)
{
    // The caller's radii are the ring: levels step as given.
    AffGlyphes(c, a, raySymbole, pas, raySymbole + NiveauMaxi(a) * pas, 0.0, glyphes, &retros, 3, &degresAstres,
               degres);
}

// ---- Aspects ----------------------------------------------------------------------------------

void TFmDes::AffConjonctions(const ContexteDessin& c, const TPlume& plume, double ti, double tj, int r0, int r1)
{
    const int pas = PasConjonction(c.dm);
    for (int rho = r0; rho <= r1; rho += pas)
        TraceSegment(c, plume, PolaireXY(c, ti, rho), PolaireXY(c, tj, rho));
}

void TFmDes::AffAspects(const ContexteDessin& c, const PointsNatals& pts, const GrilleAspects& grille,
                        const ParAspect<TPlume>& plumes)
{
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
    if (!mobiles.bel)
        return;
    for (std::size_t i = 0; i < NbAstres; ++i) {
        if (!mobiles.visibles[i])
            continue;
        const double ti = TFmDes::AngleDessin(c, (*mobiles.bel)[i]);
        for (std::size_t j = 0; j < NbAstresGrille; ++j) {
            const int code = grille[i][j];
            if (code < 0 || code >= int(NbAspects) || !pts.presents[j])
                continue;
            const double tj = TFmDes::AngleDessin(c, pts.lambda[j]);
            const TPlume& plume = plumes[std::size_t(code)];
            if (code != apConjonction) {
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
    AspectsMobiles(c, mobiles, pts, grille, plumes, AspRayTransit(c.dm), AspConjRayIntTra(c.dm),
                   AspConjRayExtTra(c.dm));
}

void TFmDes::AffAspProgSec(const ContexteDessin& c, const AnneauAstres& mobiles, const PointsNatals& pts,
                           const GrilleMobiles& grille, const ParAspect<TPlume>& plumes)
{
    AspectsMobiles(c, mobiles, pts, grille, plumes, AspRayProSec(c.dm), AspConjRayIntProSec(c.dm),
                   AspConjRayExtProSec(c.dm));
}

// ---- Cycle and mark ---------------------------------------------------------------------------

void TFmDes::AffCycle(const ContexteDessin& c, const QColor& couleur, double a, double b, double cc)
{
    const TDimTheme& d = c.dm;
    const double t = d.TransitRaySymbol;
    const double z = d.ZodiaqueLargeur;
    const double m = d.RayonExtMaxi;
    const double ta = AngleDessin(c, a);
    const double tb = AngleDessin(c, b);
    const double tc = AngleDessin(c, cc);
    auto pt = [&](double theta, double r) { return QPointF(PolaireXY(c, theta, r)); };
    ChoisirPlume(c, TPlume{couleur, 0, 0});

    // First half-cycle, solid.
    QPainterPath plein;
    plein.moveTo(pt(ta, t));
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
    ChoisirPlume(c, TPlume{couleur, 2, 0});
    TraceRayon(c, AngleDessin(c, lambda), c.dm.MaisonRaySymbol, ZodiaqueRayExt(c.dm));
}

} // namespace kelvarinth
