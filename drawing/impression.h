// Printed pages of a chart: the page layout in paper units (tenths of a millimetre, y
// up, the page at negative y below the top of its printable area), the chart page
// (header, wheel, notice, frame), two charts on one page, the positions listing and the
// aspect grid page. Everything draws on a QPagedPaintDevice, so the same pages go to a
// printer, its preview and a PDF written headless by the command line.
#pragma once

#include "chart/theme.h"
#include "drawing/style.h"
#include "settings/fmreg.h"

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPagedPaintDevice;

namespace kelvarinth {

// Print settings of the store, read once per job: every page of a job, and every copy,
// uses them rather than whatever style a window holds at that moment.
struct ReglagesImpression {
    bool Cadre = true;               // not "ThmSansCadre"
    bool Monochrome = false;         // "ImpMonochrome"
    bool PaysageUnTheme = false;     // "Imp1ThmPay"
    bool PortraitDeuxThemes = false; // "Imp2ThmPor"
    bool GrillePaysage = false;      // "ImpAspPay"
    bool GrilleDemi = false;         // "DimAspImpDemi"
    int HauteurGlyphesGrille = 130;  // "Font/Height/Papier" "FtPla"
    QString Police = QStringLiteral("Arial");
    QColor Couleur = Qt::black;
    int Hauteur = 40;                // header height, paper units
    QString Langue;                  // "Langue": chooses the notice's wording
    // Drawing mode on paper: black only, or in colour.
    TModeDessin Mode() const { return Monochrome ? mdImprimanteNoir : mdImprimanteCouleur; }
};
ReglagesImpression LireReglagesImpression(const TFmReg& reg = {});

// What the chart window's status bar adds to its printed header.
struct EtatFenetre {
    bool CoordonneesVisibles = true;  // "Coordonnées visibles": otherwise the title only
    QString Age;                      // the age panel ("34 ans"); empty: no age line
    QString DateTravail;              // the working-date panel, when a moving ring is shown
};
// The status texts a chart window shows for the chart alone.
EtatFenetre EtatDuTheme(const Theme& th);

// Chart codes that print a chart page (single-chart windows); the others have nothing
// to print on one.
bool ThemeImprimable(int typeTheme);
// The printed title, before upper-casing ("Thème natal", "Révolution solaire 2026/2027").
QString TitreImpression(const Theme& th);

// The left and right header blocks of a single chart, line by line (line 0 of the left
// block is the title). Empty lines are printed as nothing.
struct EnTeteTheme {
    QStringList Gauche;
    QStringList Droite;
};
EnTeteTheme LignesEnTete(const Theme& th, const EtatFenetre& etat);

// One page mapped to paper units on a painter that is active on a paged device. The
// painter carries a transform that scales dpi/254 and flips y; texts are drawn upright
// and never leave the page.
class PagePapier {
public:
    explicit PagePapier(QPainter& p);
    // Maps the painter again (after a new page).
    void Mapper();

    QPainter& Peintre() const { return p_; }
    int L = 0;   // left edge
    int R = 0;   // right edge − 1
    int B = 0;   // bottom edge + 1 (negative)
    bool Paysage() const { return R - L > -B; }

    // The print font at a height (paper units).
    QFont Police(const ReglagesImpression& r, int hauteur, bool gras = false) const;
    // Height of a text line ("H") and width of "H" in a font.
    int HauteurLigne(const QFont& f) const;
    int LargeurH(const QFont& f) const;
    int Largeur(const QFont& f, const QString& t) const;
    // Writes t with the top of its line at yHaut, starting at x (or ending at x when
    // `aDroite`), elided to `largeurMaxi` when given, moved inside the page when it would
    // leave it. Gives the box written, in paper units (y up).
    QRect Texte(const QFont& f, const QColor& c, int x, int yHaut, const QString& t, bool aDroite = false,
                int largeurMaxi = -1);
    // Text turned a quarter clockwise, reading downwards, its line against the left of
    // x, its end at yBas; moved inside the page.
    QRect TexteVertical(const QFont& f, const QColor& c, int x, int yBas, const QString& t);
    void Ligne(const QColor& c, int largeur, int x1, int y1, int x2, int y2, Qt::PenStyle style = Qt::SolidLine);

    // Every text box written on this page since the last Mapper().
    const std::vector<QRect>& Textes() const { return textes_; }
    // Adds the ink box of a mark drawn by other means (grid glyphs).
    void Noter(const QRect& boite) { textes_.push_back(boite); }

private:
    QPainter& p_;
    std::vector<QRect> textes_;
};

// A print job on a paged device (a printer, a PDF): the painter, the page mapping and
// the page breaks.
class DocumentPapier {
public:
    // Begins painting; throws std::runtime_error with a French message when the device
    // cannot be painted on.
    explicit DocumentPapier(QPagedPaintDevice& dev);
    ~DocumentPapier();
    PagePapier& Page() { return page_; }
    // Starts the next page; the first call of a job only marks the first page used.
    void NouvellePage();
    // Orientation of the pages started from now on (the first page takes the device's).
    void Orienter(QPageLayout::Orientation o);
    int Pages() const { return pages_; }
    // The text and glyph boxes of every finished page, then of the current one.
    std::vector<std::vector<QRect>> TextesParPage() const;
    // Ends the job; false when the device reports a failure.
    bool Terminer();

private:
    QPagedPaintDevice& dev_;
    QPainter p_;
    PagePapier page_;
    int pages_ = 0;
    std::vector<std::vector<QRect>> finies_;
};

// The wheel and its paper layout: where the header ends (T), the wheel's size, centre
// and bounds, from the real page.
struct DispositionRoue {
    int T = 0;      // top of the wheel area
    int S = 0;      // wheel diameter
    int cx = 0, cy = 0;
};
// A wheel within bounds lw .. rw under the header top T, filling what the page leaves.
DispositionRoue DisposerRouePapier(const PagePapier& page, int lw, int rw, int T);

// Header lines of one chart within lw .. rw; gives the height of a line used.
int ImprimerEnTete(PagePapier& page, const Theme& th, const EtatFenetre& etat, const ReglagesImpression& r, int lw,
                   int rw, int hauteur);
// The wheel drawn with the paper dimension set in the print mode; the ink box of every
// glyph and label it writes is noted on the page.
void ImprimerRoue(PagePapier& page, const Theme& th, const ReglagesImpression& r, const DispositionRoue& d,
                  const TFmReg& reg = {});
// The vertical distribution notice at the left edge, its end at yBas.
void ImprimerNotice(PagePapier& page, const ReglagesImpression& r, int yBas);
QString TexteNotice(const QString& langue);

// One chart on the current page: header, notice, frame and wheel. Throws
// std::invalid_argument with a French message for a chart code that has no page. Gives
// where the wheel went.
DispositionRoue ImprimerPageTheme(PagePapier& page, const Theme& th, const EtatFenetre& etat, const ReglagesImpression& r,
                       const TFmReg& reg = {});
// Two charts side by side on the current page.
void ImprimerPageDeuxThemes(PagePapier& page, const Theme& a, const EtatFenetre& ea, const Theme& b,
                            const EtatFenetre& eb, const ReglagesImpression& r, const TFmReg& reg = {});

// The positions listing under the chart's header, continued on as many pages as it
// needs with the header repeated; starts on the current page. Gives the pages used.
int ImprimerPositions(DocumentPapier& doc, const Theme& th, const EtatFenetre& etat, const ReglagesImpression& r);

// How many times a job runs its pages: once when the printer makes the copies itself
// (looping as well would give copies squared), else once per copy; 0 copies is one.
int PassagesCopies(int copies, bool copiesParImprimante);

enum class GrilleImprimee { Natale, Transits, Progressions };
// The points of a printed grid: those the chart has, Fortune only with houses.
std::vector<int> PointsGrilleImprimee(const Theme& th);
// Whether a chart has something in that grid: shown by the chart and holding at least
// one aspect. An empty grid is never printed.
bool GrilleAImprimer(const Theme& th, GrilleImprimee g);
// The aspect grid page of a chart under its text block. Throws std::invalid_argument
// with a French message when the grid is empty.
void ImprimerPageGrille(PagePapier& page, const Theme& th, GrilleImprimee g, const EtatFenetre& etat,
                        const ReglagesImpression& r, const TFmReg& reg = {});

// Pages written to a PDF file whole (in memory, then under a temporary name renamed
// when complete), at 600 dpi with 10 mm margins. Gives the pages written. Throws
// std::runtime_error with a French message when the file cannot be written; an existing
// file is then left as it was.
int EnregistrerPdf(const QString& fichier, const QPageSize& papier, QPageLayout::Orientation orientation,
                   const QString& titre, const std::function<void(DocumentPapier&)>& pages);

} // namespace kelvarinth
