/*
 * Lays out printed chart pages: header text lines, the wheel, a side notice and frame, a positions
 * listing, aspect grids, and whole PDF files. PagePapier maps one QPainter to tenths of a
 * millimetre with y going up, so the top of the printable area is 0 and everything below it is
 * negative; it also keeps the box of every text it draws. DocumentPapier owns that painter and
 * page over a paged device, and NouvellePage must be called before each page is drawn, the first
 * one included. EnregistrerPdf runs a page callback on such a document into memory and writes the
 * file only once every page has succeeded.
 */
#include "drawing/impression.h"

#include "calc/houses.h"
#include "calc/names.h"
#include "calc/timeangles.h"
#include "chart/detailleur.h"
#include "chart/nometre.h"
#include "drawing/exportroue.h"
#include "drawing/glyphes.h"
#include "drawing/roue.h"
#include "settings/couleurpalette.h"
#include "settings/nomsreglages.h"
#include "settings/reglagesdessin.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPalette>
#include <QPdfWriter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kelvarinth {

namespace {

QString Q(const std::string& t)
{
    return QString::fromStdString(t);
}

// The view's size is passed explicitly because a string_view's data need not end with a null.
QString Q(std::string_view t)
{
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

// Both bounds are inclusive: Entre(3, 0, 3) is true.
bool Entre(int code, int a, int b)
{
    return code >= a && code <= b;
}

// A stored packed coordinate that does not read is shown as stored.
QString Latitude(const std::string& chiffres, bool nord)
{
    try {
        return Q(TexteLatitudeCompactee(chiffres, nord));
    } catch (const std::invalid_argument&) {
        return Q(chiffres);
    }
}

QString Longitude(const std::string& chiffres, bool est)
{
    try {
        return Q(TexteLongitudeCompactee(chiffres, est));
    } catch (const std::invalid_argument&) {
        return Q(chiffres);
    }
}

QString Coordonnees(double instant, const QString& latitude, const QString& longitude)
{
    // Gives "(TU: <date>) <latitude> <longitude>"; the instant is printed in universal time.
    return QStringLiteral("(TU: ") + Q(TexteDateHeure(instant)) + QStringLiteral(") ") + latitude + QLatin1Char(' ') +
           longitude;
}

QString CoordonneesNatales(const PersonneTheme& p)
{
    return Coordonnees(p.TpsUniversel, Latitude(p.Natal.Latitude, p.Natal.LatNord),
                       Longitude(p.Natal.Longitude, p.Natal.LongEst));
}

QString CoordonneesDuLieu(double instant, const LieuTheme& l)
{
    // The instant is passed apart from the place because charts cast for another moment print
    // their own instant, not the birth time.
    return Coordonnees(instant, Latitude(l.Latitude, l.LatNord), Longitude(l.Longitude, l.LongEst));
}

QString Nom(const PersonneTheme& p)
{
    return Q(NomAffichage(p)).toUpper();
}

QString Ne(const PersonneTheme& p)
{
    // The feminine form is used only when Sexe is exactly "F"; an unknown legal time prints "...".
    return (p.Sexe == "F" ? QStringLiteral("Née le ") : QStringLiteral("Né le ")) +
           (p.TpsLegalConnu ? Q(TexteDateHeure(p.TpsLegal)) : QStringLiteral("..."));
}

QString Lieu(const CoordonneesLieu& c)
{
    // An empty town or country prints "...": town "Lyon" with no country gives "à Lyon - ...".
    return QStringLiteral("à ") + (c.Ville.empty() ? QStringLiteral("...") : Q(c.Ville)) + QStringLiteral(" - ") +
           (c.Pays.empty() ? QStringLiteral("...") : Q(c.Pays));
}

QString VilleResidence(const CoordonneesLieu& c)
{
    // Starts with two spaces instead of "à " because it is appended to the end of a coordinates
    // line.
    return QStringLiteral("  ") + (c.Ville.empty() ? QStringLiteral("...") : Q(c.Ville)) + QStringLiteral(" - ") +
           (c.Pays.empty() ? QStringLiteral("...") : Q(c.Pays));
}

QString Domification(const Theme& th)
{
    return QStringLiteral("Domification: ") + Q(NomSystemeMaisons(th.Reglages.SystemeMaisons));
}

bool AnneauMobile(const Theme& th)
{
    // A moving ring exists when transits, secondary progressions or symbolic progressions are
    // shown.
    return th.Affichage.Transits || th.Affichage.ProgSec || th.Affichage.ProgSym;
}

QString PrefixeMobile(const Theme& th)
{
    // With no moving ring this still returns "Progressions", so callers test AnneauMobile first.
    const bool prog = th.Affichage.ProgSec || th.Affichage.ProgSym;
    if (th.Affichage.Transits)
        return prog ? QStringLiteral("Transits, progressions") : QStringLiteral("Transits");
    return QStringLiteral("Progressions");
}

void Poser(QStringList& l, int k, const QString& t)
{
    while (l.size() <= k)
        l.append(QString());
    l[k] = t;
}

double Instant(const Theme& th)
{
    // The chart's own instant, read from its SiecleTheme value.
    return TVersDateHeure(th.SiecleTheme);
}

// Indexed by TypeTheme - 11, so its five entries cover codes 11 to 15.
const char* const TitresLunaisons[] = {"Thème lunaison antérieure", "Thème première lunaison",
                                       "Thème deuxième lunaison", "Thème troisième lunaison",
                                       "Thème quatrième lunaison"};

QString Annees(const Theme& th)
{
    return QString::number(th.Annee1) + QLatin1Char('/') + QString::number(th.Annee2);
}

} // namespace

// ---- Settings ------------------------------------------------------------------------------------

ReglagesImpression LireReglagesImpression(const TFmReg& reg)
{
    ReglagesImpression r;
    // The frame is printed unless the frameless setting is on.
    r.Cadre = !reg.Lire(reg::ThmSansCadre);
    r.Monochrome = reg.Lire(reg::ImpMonochrome);
    r.PaysageUnTheme = reg.Lire(reg::Imp1ThmPay);
    r.PortraitDeuxThemes = reg.Lire(reg::Imp2ThmPor);
    r.GrillePaysage = reg.Lire(reg::ImpAspPay);
    r.GrilleDemi = reg.Lire(reg::DimAspImpDemi);
    // Grid glyphs take the planet height of the colour-printer drawing mode, never below 1.
    r.HauteurGlyphesGrille = std::max(1, int(LireHauteursGlyphes(mdImprimanteCouleur, reg)[reg::htPla]));
    const PoliceTexteImp police = LirePoliceTexteImp(reg);
    // An empty stored font name keeps the default font of ReglagesImpression.
    if (!police.Nom.isEmpty())
        r.Police = police.Nom;
    const QColor c = VersQColor(police.Couleur, QGuiApplication::palette(), Qt::black);
    // Black is used in monochrome and whenever the stored colour does not convert to a valid
    // QColor.
    r.Couleur = r.Monochrome || !c.isValid() ? QColor(Qt::black) : c;
    // Heights are kept within what a page can hold.
    r.Hauteur = std::clamp(int(police.Hauteur), 10, 400);
    r.Langue = reg.Lire(reg::Langue);
    return r;
}

EtatFenetre EtatDuTheme(const Theme& th)
{
    EtatFenetre e;
    const int code = th.TypeTheme;
    // Composite, world and composite-revolution charts (5, 17, 41, 42) have no single person, so
    // they get no age.
    const bool personne = code != 5 && code != 17 && code != 41 && code != 42;
    if (personne && AnneauMobile(th)) {
        const int annees = int(AnneesEntieresEntre(DateHeureVersT(th.DateTravail), th.Etre.SiecleNatal));
        // Whole years between the working date and birth; " an" is used for -1 to 1: 1 gives "1
        // an", 2 gives "2 ans".
        e.Age = QString::number(annees) + (std::abs(annees) < 2 ? QStringLiteral(" an") : QStringLiteral(" ans"));
    }
    if (AnneauMobile(th))
        e.DateTravail = QLatin1Char('(') + Q(TexteDateHeure(th.DateTravail)) + QLatin1Char(')');
    return e;
}

// ---- Titles and header lines ---------------------------------------------------------------------

bool ThemeImprimable(int t)
{
    // Accepts exactly the codes TitreImpression has a title for, so TitreImpression throws only
    // for codes this test rejects.
    return Entre(t, 0, 5) || Entre(t, 7, 9) || Entre(t, 11, 17) || t == 25 || t == 41 || t == 42;
}

QString TitreImpression(const Theme& th)
{
    const int t = th.TypeTheme;
    if (Entre(t, 0, 3))
        return QStringLiteral("Thème natal");
    if (Entre(t, 11, 15))
        return QString::fromUtf8(TitresLunaisons[t - 11]);
    switch (t) {
    case 4:
        return QStringLiteral("Révolution solaire ") + Annees(th);
    case 5:
        return QStringLiteral("Thème composite");
    case 7:
        return QStringLiteral("Révolution lunaire / natal");
    case 8:
        return QStringLiteral("Révolution soli-lunaire(") + QString::number(th.AnneeSource) + QLatin1Char(')');
    case 9:
        return QStringLiteral("Thème progressé ") + Annees(th);
    case 16:
        return QStringLiteral("Thème horaire");
    case 17:
        return QStringLiteral("Thème mondial");
    case 25:
        return QStringLiteral("Edition du thème natal");
    case 41:
        return QStringLiteral("Révolution solaire ") + Annees(th) + QStringLiteral(" de composite");
    case 42:
        return QStringLiteral("Révolution lunaire / composite");
    default:
        break;
    }
    // Reached for any code without a title, such as 6 or 10.
    throw std::invalid_argument("Nature de thème indéterminé dans le programme.");
}

EnTeteTheme LignesEnTete(const Theme& th, const EtatFenetre& etat)
{
    EnTeteTheme e;
    const int t = th.TypeTheme;
    e.Gauche.append(TitreImpression(th).toUpper());
    if (!etat.CoordonneesVisibles)
        return e;
    const PersonneTheme& p = th.Etre;
    QStringList& g = e.Gauche;
    QStringList& d = e.Droite;
    // Empty unless a moving ring is shown and the window supplied a working date.
    const QString mobile =
        AnneauMobile(th) && !etat.DateTravail.isEmpty() ? PrefixeMobile(th) + QStringLiteral(": ") + etat.DateTravail
                                                        : QString();
    const QString age = etat.Age.isEmpty() ? QString() : QStringLiteral("Age: ") + etat.Age;
    int ligneMobile = 4;
    if (Entre(t, 0, 3) || t == 25) {
        d = {Nom(p), Ne(p), Lieu(p.Natal)};
        Poser(g, 1, CoordonneesNatales(p));
        Poser(g, 2, Domification(th));
        Poser(g, 3, age);
    } else if (t == 4 || t == 7 || t == 8) {
        d = {Nom(p), Ne(p), Lieu(p.Natal), CoordonneesNatales(p)};
        // Revolutions print the place and instant they were cast for, followed by the residence
        // town.
        Poser(g, 1, CoordonneesDuLieu(Instant(th), th.Lieu) + VilleResidence(p.Residence));
        Poser(g, 2, Domification(th));
        Poser(g, 3, age);
    } else if (t == 9 || Entre(t, 11, 15)) {
        d = {Nom(p), Ne(p), Lieu(p.Natal), CoordonneesNatales(p)};
        Poser(g, 1, CoordonneesDuLieu(Instant(th), th.Lieu));
        Poser(g, 2, Domification(th));
        Poser(g, 3, age);
    } else if (t == 5 || t == 41 || t == 42) {
        const PersonneTheme& a = th.EtreA;
        const PersonneTheme& b = th.EtreB;
        // Each person takes two lines on the right: the name, then birth date and place joined.
        d = {Nom(a), Ne(a) + QLatin1Char(' ') + Lieu(a.Natal), Nom(b), Ne(b) + QLatin1Char(' ') + Lieu(b.Natal)};
        if (t == 5) {
            Poser(g, 1, CoordonneesNatales(a));
            Poser(g, 2, CoordonneesNatales(b));
            Poser(g, 3, Domification(th));
        } else {
            Poser(g, 1, CoordonneesDuLieu(Instant(th), th.Lieu) + VilleResidence(a.Residence));
            Poser(g, 2, mobile.isEmpty() ? Domification(th) : Domification(th) + QStringLiteral(" - ") + mobile);
            Poser(g, 3, CoordonneesNatales(a));
            Poser(g, 4, CoordonneesNatales(b));
            return e;
        }
    } else if (t == 16) {
        Poser(d, 1, QStringLiteral("Le ") + (p.TpsLegalConnu ? Q(TexteDateHeure(p.TpsLegal)) : QStringLiteral("...")));
        Poser(d, 2, Lieu(p.Natal));
        Poser(g, 1, QLatin1Char('(') + Q(TexteDateHeure(p.TpsUniversel)) + QStringLiteral(") ") +
                        Latitude(p.Natal.Latitude, p.Natal.LatNord) + QLatin1Char(' ') +
                        Longitude(p.Natal.Longitude, p.Natal.LongEst));
        Poser(g, 2, Domification(th));
        ligneMobile = 3;
    } else if (t == 17) {
        // A world chart has no person, so its right block stays empty and only its instant is
        // printed.
        Poser(g, 1, QLatin1Char('(') + Q(TexteDateHeure(Instant(th))) + QLatin1Char(')'));
        ligneMobile = 2;
    }
    if (!mobile.isEmpty())
        Poser(g, ligneMobile, mobile);
    return e;
}

// ---- Page ------------------------------------------------------------------------------------------

PagePapier::PagePapier(QPainter& p) : p_(p)
{
    // Maps at once so that L, R and B are valid as soon as the page exists.
    Mapper();
}

void PagePapier::Mapper()
{
    // Text boxes belong to one page, so remapping for a new page starts their list afresh.
    textes_.clear();
    const QPaintDevice* dev = p_.device();
    // With no device, the bounds keep their previous values.
    if (!dev)
        return;
    // Device dots per tenth of a millimetre: an inch is 254 tenths, so at 600 dpi this is about
    // 2.36.
    const double kx = dev->logicalDpiX() / 254.0;
    const double ky = dev->logicalDpiY() / 254.0;
    // Tenths of a millimetre, y up from the top of the printable area.
    p_.resetTransform();
    // The negative y scale makes y grow upwards, so the page runs from 0 at the top down to B.
    p_.setTransform(QTransform(kx, 0, 0, -ky, 0, 0));
    L = 0;
    // R is the last whole column: a 190 mm wide printable area gives 1900 tenths, so R = 1899.
    R = int(std::floor(dev->width() / kx)) - 1;
    // B is likewise the last whole row below the top, counted negatively.
    B = -int(std::floor(dev->height() / ky)) + 1;
    p_.setRenderHint(QPainter::Antialiasing);
    p_.setRenderHint(QPainter::TextAntialiasing);
}

QFont PagePapier::Police(const ReglagesImpression& r, int hauteur, bool gras) const
{
    QFont f(r.Police);
    // Pixel sizes are scaled by the painter's transform, so a height of 50 prints 5 mm tall.
    f.setPixelSize(std::max(1, hauteur));
    f.setBold(gras);
    return f;
}

int PagePapier::HauteurLigne(const QFont& f) const
{
    // Metrics come from the font alone; because its size is a pixel size drawn under the page
    // transform, the results are in page units.
    return QFontMetrics(f).height();
}

int PagePapier::LargeurH(const QFont& f) const
{
    return QFontMetrics(f).horizontalAdvance(QLatin1Char('H'));
}

int PagePapier::Largeur(const QFont& f, const QString& t) const
{
    return QFontMetrics(f).horizontalAdvance(t);
}

QRect PagePapier::Texte(const QFont& f, const QColor& c, int x, int yHaut, const QString& t, bool aDroite,
                        int largeurMaxi)
{
    // Empty text draws nothing, returns a null rectangle and is not recorded.
    if (t.isEmpty())
        return {};
    const QFontMetrics fm(f);
    const int largeurPage = R - L + 1;
    // The width limit is never wider than the page, even when the caller asks for more.
    const int maxi = largeurMaxi > 0 ? std::min(largeurMaxi, largeurPage) : largeurPage;
    QString texte = t;
    if (fm.horizontalAdvance(texte) > maxi)
        texte = fm.elidedText(t, Qt::ElideRight, maxi);
    const int w = fm.horizontalAdvance(texte);
    const int h = fm.height();
    // With aDroite, x is the right edge of the text instead of its left.
    int x0 = aDroite ? x - w : x;
    // Keeps the line inside L to R; a line wider than the page starts at L.
    x0 = std::clamp(x0, L, std::max(L, R + 1 - w));
    // yHaut is the top of the line; the clamp keeps the whole line between 0 and B. For example,
    // with B = -2700 and h = 50 the top stays within -2650 to 0.
    const int y0 = std::clamp(yHaut, std::min(0, B + h), 0);
    p_.save();
    p_.setFont(f);
    p_.setPen(c);
    p_.translate(x0, y0);
    // Flips y back so the glyphs stand upright, then draws the baseline one ascent below the top.
    p_.scale(1.0, -1.0);
    p_.drawText(QPoint(0, fm.ascent()), texte);
    p_.restore();
    // Recorded in page coordinates, spanning from y0 - h up to y0.
    const QRect boite(x0, y0 - h, w, h);
    textes_.push_back(boite);
    return boite;
}

QRect PagePapier::TexteVertical(const QFont& f, const QColor& c, int x, int yBas, const QString& t)
{
    if (t.isEmpty())
        return {};
    const QFontMetrics fm(f);
    const int hauteurPage = -B + 1;
    QString texte = t;
    // The line runs down the page, so it is elided to the page height instead of its width.
    if (fm.horizontalAdvance(texte) > hauteurPage)
        texte = fm.elidedText(t, Qt::ElideRight, hauteurPage);
    const int w = fm.horizontalAdvance(texte);
    const int h = fm.height();
    // The rotated line is h wide, so it is kept between L and R by that width.
    const int x0 = std::clamp(x, L, std::max(L, R + 1 - h));
    // yBas is the bottom of the line; since B + hauteurPage is 1, the upper bound -w keeps its top
    // at or below 0.
    const int y0 = std::clamp(yBas, B, std::min(B + hauteurPage, -w));
    p_.save();
    p_.setFont(f);
    p_.setPen(c);
    // Reading downwards: the line's top faces right, its start at the top.
    p_.translate(x0 + h, y0 + w);
    p_.scale(1.0, -1.0);
    p_.rotate(90);
    p_.drawText(QPoint(0, fm.ascent()), texte);
    p_.restore();
    const QRect boite(x0, y0, h, w);
    textes_.push_back(boite);
    return boite;
}

void PagePapier::Ligne(const QColor& c, int largeur, int x1, int y1, int x2, int y2, Qt::PenStyle style)
{
    QPen pen(c);
    // Never thinner than LargeurTraitPapier, so a width of 0 still prints a visible line.
    pen.setWidth(std::max(largeur, LargeurTraitPapier));
    pen.setStyle(style);
    // Flat caps end the stroke exactly at its end points, so rules do not overrun the grid.
    pen.setCapStyle(Qt::FlatCap);
    // The pen stays set on the painter after this call returns.
    p_.setPen(pen);
    p_.drawLine(x1, y1, x2, y2);
}

// ---- Document ----------------------------------------------------------------------------------------

namespace {

// Begins painting on the device before the page is built from this painter, because the page's
// mapping reads the painter's device; a failed begin throws.
QPainter& Commencer(QPainter& p, QPagedPaintDevice& dev)
{
    if (!p.begin(&dev))
        throw std::runtime_error("Impossible de commencer l'impression.");
    return p;
}

} // namespace

// The device is not advanced here; NouvellePage must be called before the first page is drawn.
DocumentPapier::DocumentPapier(QPagedPaintDevice& dev) : dev_(dev), page_(Commencer(p_, dev)) {}

DocumentPapier::~DocumentPapier()
{
    // Ends painting when Terminer was never called, for example after an exception.
    if (p_.isActive())
        p_.end();
}

void DocumentPapier::NouvellePage()
{
    // The device already stands on its first page, so only later calls store the text boxes of the
    // finished page and advance the device.
    if (pages_ > 0) {
        finies_.push_back(page_.Textes());
        if (!dev_.newPage())
            throw std::runtime_error("Impossible de passer à la page suivante.");
    }
    ++pages_;
    // Remaps after each advance, so the bounds follow the new page and its text boxes start empty.
    page_.Mapper();
}

std::vector<std::vector<QRect>> DocumentPapier::TextesParPage() const
{
    std::vector<std::vector<QRect>> v = finies_;
    // The page being drawn is added only once NouvellePage has been called.
    if (pages_ > 0)
        v.push_back(page_.Textes());
    return v;
}

void DocumentPapier::Orienter(QPageLayout::Orientation o)
{
    // The change reaches the page bounds only when the next NouvellePage remaps.
    dev_.setPageOrientation(o);
}

bool DocumentPapier::Terminer()
{
    // Gives false when painting has already ended or never began.
    return p_.isActive() ? p_.end() : false;
}

// ---- Chart page --------------------------------------------------------------------------------------

DispositionRoue DisposerRouePapier(const PagePapier& page, int lw, int rw, int T)
{
    // Makes the largest square that fits between lw and rw and from T down to B: with lw = 0, rw =
    // 1899, T = -400 and B = -2699, S = 1899, cx = 949 and cy = -1349.
    DispositionRoue d;
    d.T = T;
    const int largeur = std::max(0, rw - lw);
    const int hauteur = std::max(0, T - page.B);
    d.S = std::min(largeur, hauteur);
    d.cx = lw + largeur / 2;
    d.cy = T - d.S / 2;
    return d;
}

namespace {

// Two blocks of lines within lw .. rw, the left one from lw, the right one ending at rw,
// line 0 of the left block in bold; gives the y under the last line.
int EcrireBlocs(PagePapier& page, const EnTeteTheme& e, const ReglagesImpression& r, int lw, int rw, int hauteur)
{
    const QFont normal = page.Police(r, hauteur);
    const QFont gras = page.Police(r, hauteur, true);
    // Lines are spaced by the taller of the two fonts, so the bold title does not overlap the line
    // below it.
    const int H = std::max(page.HauteurLigne(normal), page.HauteurLigne(gras));
    const int espace = page.LargeurH(normal);
    const int largeur = std::max(1, rw - lw);
    const int lignes = int(std::max(e.Gauche.size(), e.Droite.size()));
    for (int k = 0; k < lignes; ++k) {
        const QString g = k < e.Gauche.size() ? e.Gauche[k] : QString();
        const QString d = k < e.Droite.size() ? e.Droite[k] : QString();
        const QFont& fg = k == 0 ? gras : normal;
        int wg = page.Largeur(fg, g);
        int wd = page.Largeur(normal, d);
        // Two blocks share a line: the right one (names, towns) gives way first, down to
        // half the width, then the left one.
        if (!g.isEmpty() && !d.isEmpty() && wg + espace + wd > largeur) {
            // With a width of 1000, a gap of 20, a left block of 600 and a right block of 700, the
            // right shrinks to max(480, 380) = 480 and the left to 500.
            wd = std::max(largeur / 2 - espace, largeur - wg - espace);
            wg = largeur - wd - espace;
        } else {
            wg = std::min(wg, largeur);
            wd = std::min(wd, largeur);
        }
        // Line k has its top at -k * H, so the block starts at the top of the page.
        page.Texte(fg, r.Couleur, lw, -k * H, g, false, std::max(1, wg));
        page.Texte(normal, r.Couleur, rw, -k * H, d, true, std::max(1, wd));
    }
    return -lignes * H;
}

} // namespace

int ImprimerEnTete(PagePapier& page, const Theme& th, const EtatFenetre& etat, const ReglagesImpression& r, int lw,
                   int rw, int hauteur)
{
    return EcrireBlocs(page, LignesEnTete(th, etat), r, lw, rw, hauteur);
}

void ImprimerRoue(PagePapier& page, const Theme& th, const ReglagesImpression& r, const DispositionRoue& d,
                  const TFmReg& reg)
{
    // A wheel with no room is skipped.
    if (d.S <= 0)
        return;
    TStyleTheme style;
    EtiquettesTheme et = CreerEtiquettes();
    TDimTheme dm;
    ChargerStyle(r.Mode(), style, et, dm, reg);
    ContexteDessin c;
    c.mode = r.Mode();
    c.p = &page.Peintre();
    c.dm = BorneDimensions(dm);
    // Scales the widest outer radius to half the square: for S = 1800 and a maximum radius of 400,
    // s = 2.25.
    c.s = (d.S / 2.0) / std::max(1, int(c.dm.RayonExtMaxi));
    c.cx = d.cx;
    c.cy = d.cy;
    // The painter state is saved around the wheel because DessinerRoue changes it, and the page's
    // later drawing relies on its own transform.
    page.Peintre().save();
    DessinerRoue(c, th, style, et, TFmDes{});
    page.Peintre().restore();
    // Only labels the wheel actually placed are added to the page's text boxes.
    et.PourChacune([&page](const Etiquette& e) {
        if (e.placee)
            page.Noter(e.boite);
    });
}

QString TexteNotice(const QString& langue)
{
    // Only ENG, ESP and PTG are recognised; any other code gives the French notice.
    if (langue == QLatin1String("ENG"))
        return QStringLiteral("Printed with Kelvarinth 3, astrology workstation, distributed by its authors");
    if (langue == QLatin1String("ESP"))
        return QStringLiteral("Impreso con Kelvarinth 3, estación de astrología, distribuida por sus autores");
    if (langue == QLatin1String("PTG"))
        return QStringLiteral("Impresso com Kelvarinth 3, estação de astrologia, distribuída pelos seus autores");
    return QStringLiteral("Imprimé avec Kelvarinth 3, poste de travail astrologique, distribué par ses auteurs");
}

void ImprimerNotice(PagePapier& page, const ReglagesImpression& r, int yBas)
{
    QFont f(QStringLiteral("Arial"));
    // 25 page units prints 2.5 mm tall.
    f.setPixelSize(25);
    // Clear of the frame's line.
    page.TexteVertical(f, r.Monochrome ? QColor(Qt::black) : r.Couleur, page.L + 2 + 3 * LargeurTraitPapier, yBas,
                       TexteNotice(r.Langue));
}

namespace {

int HauteurPetite(const PagePapier& page, const ReglagesImpression& r)
{
    // The line height of the small 25-unit text, used as the gap between the header and the wheel.
    return page.HauteurLigne(page.Police(r, 25));
}

void Cadre(PagePapier& page, int haut, int bas)
{
    QPen pen(Qt::black);
    pen.setWidth(LargeurTraitPapier);
    page.Peintre().setPen(pen);
    // No brush, so the frame never covers what is drawn inside it.
    page.Peintre().setBrush(Qt::NoBrush);
    // The frame spans the full width of the page from haut down to bas.
    page.Peintre().drawRect(QRect(QPoint(page.L, bas), QPoint(page.R, haut)));
}

void VerifierImprimable(const Theme& th)
{
    if (!ThemeImprimable(th.TypeTheme))
        throw std::invalid_argument("Cette fenêtre n'a rien à imprimer.");
}

} // namespace

DispositionRoue ImprimerPageTheme(PagePapier& page, const Theme& th, const EtatFenetre& etat, const ReglagesImpression& r,
                       const TFmReg& reg)
{
    // An unprintable chart throws before anything is drawn on the page.
    VerifierImprimable(th);
    const int basEnTete = ImprimerEnTete(page, th, etat, r, page.L, page.R, r.Hauteur);
    // The wheel starts half a small line below the header.
    const int T = basEnTete - HauteurPetite(page, r) / 2;
    const DispositionRoue d = DisposerRouePapier(page, page.L, page.R, T);
    // The notice's bottom is level with the bottom of the wheel.
    ImprimerNotice(page, r, T - d.S);
    if (r.Cadre)
        Cadre(page, T, T - d.S);
    // The wheel is drawn last, so it lies over the frame.
    ImprimerRoue(page, th, r, d, reg);
    return d;
}

int PassagesCopies(int copies, bool copiesParImprimante)
{
    // Gives one pass when the printer makes the copies itself, otherwise the count asked for, at
    // least 1: 0 gives 1.
    return copiesParImprimante ? 1 : std::max(1, copies);
}

void ImprimerPageDeuxThemes(PagePapier& page, const Theme& a, const EtatFenetre& ea, const Theme& b,
                            const EtatFenetre& eb, const ReglagesImpression& r, const TFmReg& reg)
{
    VerifierImprimable(a);
    VerifierImprimable(b);
    const int M = page.R / 2;
    // f is a quarter of the page width; text shrinks when it is below 900 tenths. For example, a
    // height of 50 with f = 475 gives int(50 * 475 / 900) = 26, and the size never goes below 10.
    const int f = (M - page.L) / 2;
    const int hauteur = f < 900 ? std::max(10, int(r.Hauteur * double(f) / 900.0)) : r.Hauteur;
    const int w = page.LargeurH(page.Police(r, hauteur));
    // The halves are kept one H width apart around the middle.
    const int g1 = page.L, d1 = M - w / 2;
    const int g2 = M + w / 2, d2 = page.R;
    // Both wheels start under the lower of the two headers.
    const int bas = std::min(ImprimerEnTete(page, a, ea, r, g1, d1, hauteur),
                             ImprimerEnTete(page, b, eb, r, g2, d2, hauteur));
    const int T = bas - HauteurPetite(page, r) / 2;
    DispositionRoue da = DisposerRouePapier(page, g1, d1, T);
    DispositionRoue db = DisposerRouePapier(page, g2, d2, T);
    // Both wheels the same size.
    db.S = da.S = std::min(da.S, db.S);
    // cy is recomputed from the shared size so both wheels keep their tops at T.
    da.cy = db.cy = T - da.S / 2;
    ImprimerNotice(page, r, T - da.S);
    if (r.Cadre)
        Cadre(page, T, T - da.S);
    ImprimerRoue(page, a, r, da, reg);
    ImprimerRoue(page, b, r, db, reg);
}

// ---- Positions ---------------------------------------------------------------------------------------

namespace {

bool Vide(const ListePositions& l, std::size_t i)
{
    // A line missing from a column counts as empty in that column.
    return (i >= l.Colonne1.size() || l.Colonne1[i].empty()) && (i >= l.Colonne2.size() || l.Colonne2[i].empty());
}

} // namespace

int ImprimerPositions(DocumentPapier& doc, const Theme& th, const EtatFenetre& etat, const ReglagesImpression& r)
{
    VerifierImprimable(th);
    const ListePositions liste = ListePositionsTheme(th);
    const std::size_t lignes = std::max(liste.Colonne1.size(), liste.Colonne2.size());
    QFont fixe(QStringLiteral("Courier New"));
    fixe.setStyleHint(QFont::TypeWriter);
    fixe.setFixedPitch(true);
    fixe.setPixelSize(r.Hauteur);
    std::size_t suivante = 0;
    int pages = 0;
    // The loop always makes at least one page, even for an empty listing, and it reprints the
    // header on every page.
    do {
        doc.NouvellePage();
        ++pages;
        PagePapier& page = doc.Page();
        const QFont police = page.Police(r, r.Hauteur);
        const int H = std::max(page.HauteurLigne(police), page.HauteurLigne(fixe));
        const int W = page.LargeurH(police);
        const int basEnTete = ImprimerEnTete(page, th, etat, r, page.L, page.R, r.Hauteur);
        // The listing starts two lines under the header and goes on while a line fits.
        const int haut = basEnTete - 2 * H;
        // At least one line per page, so the loop always advances.
        const int parPage = std::max(1, (haut - page.B) / H);
        int largeur1 = 0;
        for (const std::string& l : liste.Colonne1)
            largeur1 = std::max(largeur1, page.Largeur(fixe, QString::fromStdString(l)));
        int largeur2 = 0;
        for (const std::string& l : liste.Colonne2)
            largeur2 = std::max(largeur2, page.Largeur(fixe, QString::fromStdString(l)));
        const int x1 = W;
        // Column 2 starts two H widths past the widest line of column 1, or further right, up to
        // 44 H widths, as long as it still ends by R: with W = 30, column widths of 800 and 600,
        // and R = 1899, x2 = max(890, 1299) = 1299.
        const int x2 = std::max(x1 + largeur1 + 2 * W, std::min(44 * W, page.R - largeur2));
        for (int k = 0; k < parPage && suivante < lignes; ++k, ++suivante) {
            const int y = haut - k * H;
            if (suivante < liste.Colonne1.size())
                page.Texte(fixe, r.Couleur, x1, y, QString::fromStdString(liste.Colonne1[suivante]), false,
                           x2 - x1 - W);
            if (suivante < liste.Colonne2.size())
                page.Texte(fixe, r.Couleur, x2, y, QString::fromStdString(liste.Colonne2[suivante]));
        }
        // A continued listing does not start with a blank line.
        while (suivante < lignes && Vide(liste, suivante))
            ++suivante;
    } while (suivante < lignes);
    // The number of pages this listing added to the document.
    return pages;
}

// ---- Aspect grid -------------------------------------------------------------------------------------

namespace {

} // namespace

std::vector<int> PointsGrilleImprimee(const Theme& th)
{
    const TFmDes::PointsNatals pts = PointsDuTheme(th);
    const bool maisons = AvecMaisons(th);
    std::vector<int> v;
    // Keeps the indexes below NbAstresGrille that the chart has; the Part of Fortune is left out
    // when the chart has no houses.
    for (int i = 0; i < int(NbAstresGrille); ++i)
        if (pts.presents[std::size_t(i)] && (maisons || i != avFortune))
            v.push_back(i);
    return v;
}

namespace {

int CodeGrille(const Theme& th, GrilleImprimee g, int k, int l)
{
    switch (g) {
    case GrilleImprimee::Natale:
        return th.GrilleAsp[std::size_t(k)][std::size_t(l)];
    case GrilleImprimee::Transits:
        // In transit and progression grids, rows at or past NbAstres (the angles) give the
        // diagonal code, so those cells print crossed out.
        return k < int(NbAstres) ? th.GrilleTra[std::size_t(k)][std::size_t(l)] : GrilleDiagonale;
    case GrilleImprimee::Progressions:
        return k < int(NbAstres) ? th.GrillePro[std::size_t(k)][std::size_t(l)] : GrilleDiagonale;
    }
    return GrilleSansAspect;
}

QString TitreGrille(const Theme& th, GrilleImprimee g)
{
    QString natal = TitreImpression(th);
    // "Thème natal" -> "thème natal", "Révolution solaire" -> "rév. solaire".
    natal.replace(QStringLiteral("Révolution"), QStringLiteral("rév."));
    natal.replace(QStringLiteral("Thème"), QStringLiteral("thème"));
    switch (g) {
    case GrilleImprimee::Natale:
        break;
    case GrilleImprimee::Transits:
        natal = QStringLiteral("transits / ") + natal;
        break;
    case GrilleImprimee::Progressions:
        natal = QStringLiteral("progres. sec. / ") + natal;
        break;
    }
    // Gives, for example, "Aspects transits / thème natal".
    return QStringLiteral("Aspects ") + natal;
}

} // namespace

bool GrilleAImprimer(const Theme& th, GrilleImprimee g)
{
    if (!ThemeImprimable(th.TypeTheme))
        return false;
    const AffichageTheme& a = th.Affichage;
    // A grid is printed only if the window shows it; transit and progression grids also need their
    // ring to be shown.
    const bool montree = g == GrilleImprimee::Natale      ? a.AspectsNatal
                         : g == GrilleImprimee::Transits ? a.Transits && a.AspectsTransits
                                                         : a.ProgSec && a.AspectsProgSec;
    if (!montree)
        return false;
    const std::vector<int> pts = PointsGrilleImprimee(th);
    for (int k : pts)
        for (int l : pts) {
            const int c = CodeGrille(th, g, k, l);
            // Any single cell with an aspect code from 0 to NbAspects - 1 is enough.
            if (c >= 0 && c < int(NbAspects))
                return true;
        }
    return false;
}

void ImprimerPageGrille(PagePapier& page, const Theme& th, GrilleImprimee g, const EtatFenetre& etat,
                        const ReglagesImpression& r, const TFmReg& reg)
{
    if (!GrilleAImprimer(th, g))
        throw std::invalid_argument("Cette grille ne contient aucun aspect à imprimer.");
    // Text block: title and coordinates on the left, the person on the right.
    EtatFenetre sansAge = etat;
    // With no working date the moving-ring line stays out of the header; for transits and
    // progressions the date is appended below instead.
    sansAge.Age.clear();
    sansAge.DateTravail.clear();
    EnTeteTheme e = LignesEnTete(th, sansAge);
    e.Gauche[0] = TitreGrille(th, g).toUpper();
    while (e.Gauche.size() > 1 && e.Gauche.back().isEmpty())
        e.Gauche.removeLast();
    if (g != GrilleImprimee::Natale)
        e.Gauche.append((g == GrilleImprimee::Transits ? QStringLiteral("Transits: ")
                                                       : QStringLiteral("Progressions: ")) +
                        QString::fromStdString(TexteDateHeure(th.DateTravail)));
    // The grid under the measured block, as large as the page leaves.
    const int basTexte = EcrireBlocs(page, e, r, page.L, page.R + 1, r.Hauteur);
    // J, the top of the grid, is one text line below the block.
    const int J = basTexte - page.HauteurLigne(page.Police(r, r.Hauteur));
    // The side co is the smaller of the page width and the height left under J; it is halved in
    // half-size mode.
    int co = std::min(page.R - page.L + 1, J - page.B);
    if (r.GrilleDemi)
        co /= 2;
    const std::vector<int> pts = PointsGrilleImprimee(th);
    const int n = int(pts.size()) + 1;
    // co is rounded down to a multiple of 17, then split into n cells that include the header row
    // and column: co = 1900 and n = 15 give 1887 / 15 = 125.
    const int K = co / 17 * 17 / n;
    const int bord = n * K;
    const int x0 = page.L;

    TStyleTheme style;
    EtiquettesTheme et = CreerEtiquettes();
    TDimTheme dm;
    ChargerStyle(r.Mode(), style, et, dm, reg);
    const int hauteurGlyphe = r.GrilleDemi ? r.HauteurGlyphesGrille / 2 : r.HauteurGlyphesGrille;
    // The glyph size is the stored height times 0.75, but no more than 0.8 of a cell.
    const int taille = std::max(1, std::min(int(hauteurGlyphe * RapportTailleSymboles), int(0.8 * K)));
    QFont symboles = FontSymboles(taille);
    QPainter& p = page.Peintre();
    // A glyph centred in cell (c, r) by its ink, kept within 0.8 of the cell.
    auto glyphe = [&](int c, int rangee, const QString& t, const QColor& couleur) {
        QFont f = symboles;
        QRect encre = QFontMetrics(f).tightBoundingRect(t);
        const int maxi = int(0.8 * K);
        if (encre.width() > maxi || encre.height() > maxi) {
            // An oversized ink box is scaled down by its longer side: for a 120-unit glyph in a
            // 100-unit cell, it is scaled by 80 / 120.
            const double k = double(maxi) / std::max(encre.width(), encre.height());
            f.setPixelSize(std::max(1, int(f.pixelSize() * k)));
            encre = QFontMetrics(f).tightBoundingRect(t);
        }
        const int cx = x0 + c * K + K / 2;
        const int cy = J - rangee * K - K / 2;
        p.save();
        p.setFont(f);
        p.setPen(couleur);
        p.translate(cx, cy);
        p.scale(1.0, -1.0);
        // Offsets the ink box, not the text cell, so that its centre lands on the cell centre.
        p.drawText(QPoint(-encre.left() - encre.width() / 2, -encre.top() - encre.height() / 2), t);
        p.restore();
        // Records the ink box, centred on the cell, in page coordinates.
        page.Noter(QRect(cx - encre.width() / 2, cy - encre.height() / 2, encre.width(), encre.height()));
    };
    for (int i = 0; i < n - 1; ++i) {
        const int pt = pts[std::size_t(i)];
        // Points at or past NbAstres are the angles, shown as AS for avMaison01 and MC otherwise.
        const QString s = pt < int(NbAstres) ? SymboleAstre(pt) : SymboleGlyphe(pt == avMaison01 ? '!' : '"');
        // Each point heads its column in row 0 and its row in column 0.
        glyphe(i + 1, 0, s, Qt::black);
        glyphe(0, i + 1, s, Qt::black);
    }
    for (int ci = 0; ci < n - 1; ++ci)
        for (int li = 0; li < n - 1; ++li) {
            const int code = CodeGrille(th, g, pts[std::size_t(ci)], pts[std::size_t(li)]);
            const int xa = x0 + (ci + 1) * K, xb = xa + K;
            const int ya = J - (li + 1) * K, yb = ya - K;
            // Out-of-play and diagonal cells are crossed by two dotted diagonals; codes outside
            // every known range leave the cell blank.
            if (code == GrilleHorsJeu || code == GrilleDiagonale) {
                page.Ligne(Qt::black, LargeurTraitPapier, xa, ya, xb, yb, Qt::DotLine);
                page.Ligne(Qt::black, LargeurTraitPapier, xb, ya, xa, yb, Qt::DotLine);
            } else if (code >= 0 && code < int(NbAspects)) {
                const QColor couleur = r.Monochrome ? QColor(Qt::black) : style.Aspects[std::size_t(code)].couleur;
                glyphe(ci + 1, li + 1, SymboleAspect(code), couleur);
            }
        }
    // Rules stop at the grid's edge.
    for (int k = 1; k <= n; ++k) {
        // k starts at 1, so no rule runs along the outer left and top edges of the header row and
        // column.
        page.Ligne(Qt::black, LargeurTraitPapier, x0 + k * K, J, x0 + k * K, J - bord, Qt::DotLine);
        page.Ligne(Qt::black, LargeurTraitPapier, x0, J - k * K, x0 + bord, J - k * K, Qt::DotLine);
    }
}

// ---- PDF file ------------------------------------------------------------------------------------------

int EnregistrerPdf(const QString& fichier, const QPageSize& papier, QPageLayout::Orientation orientation,
                   const QString& titre, const std::function<void(DocumentPapier&)>& pages)
{
    // Kept as a standard string for the error messages.
    const std::string nom = fichier.toStdString();
    QByteArray contenu;
    QBuffer tampon(&contenu);
    if (!tampon.open(QIODevice::WriteOnly))
        throw std::runtime_error("impossible d'écrire « " + nom + " »");
    int n = 0;
    {
        QPdfWriter pdf(&tampon);
        pdf.setTitle(titre);
        pdf.setCreator(QStringLiteral("Kelvarinth 3"));
        // At 600 dpi one page unit, a tenth of a millimetre, is about 2.36 device dots.
        pdf.setResolution(600);
        pdf.setPageSize(papier);
        pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        pdf.setPageOrientation(orientation);
        DocumentPapier doc(pdf);
        // The callback must call NouvellePage for each page it draws.
        pages(doc);
        n = doc.Pages();
        // A failed finish, or a document with no page, throws before any file is touched.
        if (!doc.Terminer() || n == 0)
            throw std::runtime_error("impossible d'écrire « " + nom + " »");
    }
    tampon.close();
    // The file is written whole or not at all, so an existing file survives a failure.
    EcrireFichierEntier(fichier, contenu);
    return n;
}

} // namespace kelvarinth
