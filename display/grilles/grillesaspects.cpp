/*
 * Owns the natal, transit and progression aspect grids shown for the active chart window, with
 * their headers, cell painting, popup menu and stored settings. The constructor reads the cell
 * size, background and header colour switch from the registry, builds each grid and the menu, then
 * applies the size and background. Remplir writes each cell's code as glyph text and skips codes
 * already recorded in codes_; the delegate and Code read the code back from that text. A click
 * opens the matching TFmDetailAsp for the active window. Dragging any header section resizes every
 * cell of all grids, and that size is saved on destruction.
 */
#include "display/grilles/grillesaspects.h"

#include "calc/names.h"
#include "display/fenetres/thmaff.h"
#include "display/grilles/detailasp.h"
#include "display/impression/imprimante.h"
#include "drawing/glyphes.h"
#include "settings/couleurpalette.h"
#include "widgets/dialogues.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include <limits>

namespace kelvarinth {

namespace {

// Codes −3 to 11 map to array indexes 0 to 14 by adding 3.
constexpr int NbCodes = 15;  // -3 .. 11
// A value outside the code range, so the first Remplir finds every cell different and writes it.
constexpr std::int32_t PasEcrit = std::numeric_limits<std::int32_t>::min();
// Character height of the grid font in the design.
constexpr int HauteurPolice = 23;

QFont PoliceGrille()
{
    // The design height is scaled by RapportTailleSymboles and rounded to whole pixels.
    return FontSymboles(qRound(HauteurPolice * RapportTailleSymboles));
}

// Cell text of each grid code, made once: writing a cell copies a shared string.
const QString& TexteCode(std::int32_t code)
{
    // The texts are built once, on first use. For example, code −3 maps to index 0 and code 11 to
    // index 14. Any code outside that range gives the empty string.
    static const std::array<QString, NbCodes> textes = [] {
        std::array<QString, NbCodes> t;
        for (int k = 0; k < NbCodes; ++k)
            t[std::size_t(k)] = QString::fromLatin1(GlypheCodeGrille(k - 3).data(),
                                                    qsizetype(GlypheCodeGrille(k - 3).size()));
        return t;
    }();
    static const QString vide;
    return code >= -3 && code < NbCodes - 3 ? textes[std::size_t(code + 3)] : vide;
}

// The 8 x 8 pattern of cells whose point does not take part: light grey and grey pixels
// in turn.
const QBrush& BrosseDamier()
{
    static const QBrush brosse = [] {
        QImage motif(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                motif.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(192, 192, 192) : qRgb(128, 128, 128));
        return QBrush(motif);
    }();
    return brosse;
}

QColor Contraste(const QColor& fond)
{
    const QColor c = fond.toRgb();
    // Luma weights are scaled by 1000, so the threshold 128000 is mid-grey 128. Pure blue scores
    // 114 × 255 = 29070 and gets white text; yellow scores 225930 and gets black.
    return 299 * c.red() + 587 * c.green() + 114 * c.blue() < 128000 ? QColor(Qt::white) : QColor(Qt::black);
}

// The fixed row or column of a grid: the glyphs of its points on the grid's background.
class EnteteGrille : public QHeaderView {
public:
    EnteteGrille(Qt::Orientation o, const TGrillesAspects& grilles, TGrillesAspects::Genre genre,
                 QWidget* parent)
        : QHeaderView(o, parent), grilles_(grilles), genre_(genre)
    {
        // A minimum of 1 allows sections as narrow as the 1 px floor that DefinirTailleCellule
        // enforces.
        setMinimumSectionSize(1);
        setSectionResizeMode(QHeaderView::Interactive);
        setHighlightSections(false);
        // Header clicks are not cell clicks, but the context menu still opens on the headers.
        setSectionsClickable(false);
    }

protected:
    void paintSection(QPainter* p, const QRect& rect, int section) const override
    {
        if (!rect.isValid())
            return;
        p->save();
        // The grid background comes first, then Mid-coloured lines on the right and bottom edges
        // act as grid lines.
        p->fillRect(rect, grilles_.Fond());
        p->setPen(palette().color(QPalette::Mid));
        p->drawLine(rect.topRight(), rect.bottomRight());
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
        // Only transit and progression columns are bodies; rows and natal columns are grid points,
        // including AS and MC. The modulo keeps any section index inside its glyph table.
        const bool colonnesAstres = orientation() == Qt::Horizontal && genre_ != TGrillesAspects::Natale;
        const std::string_view lettre = colonnesAstres ? GlyphesAstres[std::size_t(section % int(NbAstres))]
                                                       : GlyphesAstresGrille[std::size_t(section % int(NbAstresGrille))];
        const QString texte = SymboleGlyphe(lettre.front());
        QFont police = PoliceGrille();
        // "AS" and "MC" are words, not symbols: narrowed until they fit the cell.
        while (police.pixelSize() > 6 && QFontMetrics(police).horizontalAdvance(texte) > rect.width() - 2)
            police.setPixelSize(police.pixelSize() - 1);
        p->setFont(police);
        // Each section gets its own colour, so moving-grid columns can carry their chart label
        // colours.
        p->setPen(grilles_.CouleurEntete(genre_, orientation(), section));
        p->drawText(rect, Qt::AlignCenter, texte);
        p->restore();
    }

private:
    const TGrillesAspects& grilles_;
    TGrillesAspects::Genre genre_;
};

// Data cells: the aspect glyph in its pen's colour, shading for cells without meaning.
class DelegueGrille : public QStyledItemDelegate {
public:
    DelegueGrille(const TGrillesAspects& grilles, QObject* parent) : QStyledItemDelegate(parent), grilles_(grilles) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        // The code is parsed back from the displayed text, so painting depends on TexteCode and
        // CodeGrilleDeTexte matching each other.
        const int code = CodeGrilleDeTexte(index.data(Qt::DisplayRole).toString().toStdString());
        p->save();
        if (code == GrilleDiagonale) {
            // Diagonal cells are filled with the inactive caption colour, or grey when that colour
            // cannot be resolved.
            p->fillRect(r, VersQColor(clInactiveCaption, option.palette, Qt::gray));
        } else if (code == GrilleHorsJeu) {
            // Anchoring the brush on each cell's corner makes the pattern start the same way in
            // every cell.
            p->setBrushOrigin(r.topLeft());
            p->fillRect(r, BrosseDamier());
        } else {
            p->fillRect(r, grilles_.Fond());
            if (code >= 0 && code < int(NbAspects)) {
                p->setFont(PoliceGrille());
                p->setPen(grilles_.CouleurAspect(code));
                p->drawText(r, Qt::AlignCenter, SymboleAspect(code));
            }
        }
        // The focus frame is dotted in the contrast colour and inset one pixel, so it stays
        // visible on any background.
        if (option.state & QStyle::State_HasFocus) {
            QPen pointille(Contraste(grilles_.Fond()), 1, Qt::DotLine);
            p->setPen(pointille);
            p->setBrush(Qt::NoBrush);
            p->drawRect(r.adjusted(1, 1, -2, -2));
        }
        p->restore();
    }

private:
    const TGrillesAspects& grilles_;
};

} // namespace

TGrillesAspects::TGrillesAspects(const TFmReg& reg, QObject* parent) : QObject(parent), reg_(reg)
{
    // Every cell is marked as never written, which forces the first Remplir to fill it.
    for (auto& grille : codes_)
        for (auto& colonne : grille)
            colonne.fill(PasEcrit);
    // The stored size is floored at 1 px in each direction.
    taille_ = QSize(std::max(1, int(reg_.Lire(reg::InspecGdColW))), std::max(1, int(reg_.Lire(reg::InspecGdRowH))));
    fond_ = VersQColor(reg_.Lire(reg::InspecGdColor), QApplication::palette(), FondDefaut());
    traProClr_ = reg_.Lire(reg::InspecGdTraProClr);
    // The grids must exist before AppliquerTaille and DefinirFond, which loop over grilles_.
    for (int g = 0; g < NbGrilles; ++g)
        CreerGrille(Genre(g));
    CreerMenu();
    AppliquerTaille();
    DefinirFond(fond_);
}

TGrillesAspects::~TGrillesAspects()
{
    // Enregistrer runs before teardown so that a dragged size is not lost.
    Enregistrer();
    // The menu is created without a parent, so it is deleted here.
    delete pmColorGdAsp_;
    // Grids placed in a page belong to it; the others are ours.
    for (const QPointer<QTableWidget>& t : grilles_)
        if (t && !t->parentWidget())
            delete t.data();
}

void TGrillesAspects::CreerGrille(Genre g)
{
    static constexpr const char* noms[] = {"GdAspThm", "GdAspTraThm", "GdAspProSecThm"};
    const int colonnes = g == Natale ? int(NbAstresGrille) : int(NbAstres);
    // Rows are always grid points; columns are grid points in the natal grid and bodies otherwise.
    // The table is created without a parent until a page takes it.
    auto* t = new QTableWidget(int(NbAstresGrille), colonnes);
    t->setObjectName(QString::fromLatin1(noms[g]));
    t->setHorizontalHeader(new EnteteGrille(Qt::Horizontal, *this, g, t));
    t->setVerticalHeader(new EnteteGrille(Qt::Vertical, *this, g, t));
    t->setItemDelegate(new DelegueGrille(*this, t));
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setCornerButtonEnabled(false);
    t->setShowGrid(true);
    t->setFont(PoliceGrille());
    t->viewport()->setCursor(Qt::PointingHandCursor);
    // Every cell gets an item up front, so Remplir and Code can call item(r, c) without a null
    // check.
    for (int r = 0; r < t->rowCount(); ++r)
        for (int c = 0; c < colonnes; ++c) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            t->setItem(r, c, item);
        }
    // Hidden until the first filling.
    t->hide();
    // The zero-based cell becomes the one-based (column, row) that CliquerCellule and TFmDetailAsp
    // expect.
    connect(t, &QTableWidget::cellClicked, this, [this, g](int ligne, int colonne) {
        CliquerCellule(g, colonne + 1, ligne + 1);
    });
    // The popup opens on the cells and on the fixed row and column alike.
    for (QAbstractScrollArea* zone : {static_cast<QAbstractScrollArea*>(t),
                                      static_cast<QAbstractScrollArea*>(t->horizontalHeader()),
                                      static_cast<QAbstractScrollArea*>(t->verticalHeader())}) {
        zone->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position comes in the scroll area's viewport coordinates.
        connect(zone, &QWidget::customContextMenuRequested, this, [this, g, zone](const QPoint& pos) {
            // PreparerMenu records which grid the menu was opened on, for the handlers that
            // follow.
            PreparerMenu(g);
            pmColorGdAsp_->popup(zone->viewport()->mapToGlobal(pos));
        });
    }
    // Dragging one column width sets the width of every cell in all grids. application_ blocks the
    // signals that AppliquerTaille itself fires, so they do not loop back here.
    connect(t->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int, int, int largeur) {
        if (!application_)
            DefinirTailleCellule(QSize(largeur, taille_.height()), true);
    });
    connect(t->verticalHeader(), &QHeaderView::sectionResized, this, [this](int, int, int hauteur) {
        if (!application_)
            DefinirTailleCellule(QSize(taille_.width(), hauteur), true);
    });
    grilles_[g] = t;
}

void TGrillesAspects::CreerMenu()
{
    pmColorGdAsp_ = new QMenu;
    pmColorGdAsp_->setObjectName(QStringLiteral("PmColorGdAsp"));
    auto action = [this](QMenu* m, const char* nom, const char* texte, void (TGrillesAspects::*slot)()) {
        QAction* a = m->addAction(QString::fromUtf8(texte));
        a->setObjectName(QString::fromLatin1(nom));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    action(pmColorGdAsp_, "MniImprimerGrilleAsp", "Imprimer les aspects...", &TGrillesAspects::MniImprimerGrilleAspClick);
    mniGdAspClr_ = action(pmColorGdAsp_, "MniGdAspClr", "Tran.-prog en couleurs", &TGrillesAspects::MniGdAspClrClick);
    mniGdAspClr_->setCheckable(true);
    mniGdAspClr_->setChecked(traProClr_);
    QMenu* couleur = pmColorGdAsp_->addMenu(QStringLiteral("Couleur de la grille"));
    couleur->setObjectName(QStringLiteral("MniGdAspClrGrille"));
    couleur->menuAction()->setObjectName(QStringLiteral("MniGdAspClrGrille"));
    action(couleur, "MniGdAspClrFond", "Choisir la couleur...", &TGrillesAspects::MniGdAspClrFondClick);
    action(couleur, "MniGdAspClrIdem", "Identique au thème", &TGrillesAspects::MniGdAspClrIdemClick);
    action(couleur, "MniGdAspClrDefaut", "Fond par défaut...", &TGrillesAspects::MniGdAspClrDefautClick);
    action(pmColorGdAsp_, "MniGdAspCelDefaut", "Taille par défaut...", &TGrillesAspects::MniGdAspCelDefautClick);
}

void TGrillesAspects::DefinirFenetreActive(TFmThmAff* fenetre)
{
    fenetre_ = fenetre;
    Redessiner();
}

void TGrillesAspects::Remplir(const Theme& th, bool natal, bool transits, bool progressions)
{
    // Cells are compared with codes_ one by one, so cells whose code has not changed are neither
    // rewritten nor repainted. The source grids are indexed column first.
    auto ecrire = [this](Genre g, const auto& grille, int colonnes) {
        QTableWidget* t = grilles_[g];
        if (!t)
            return;
        auto& memoire = codes_[g];
        for (int c = 0; c < colonnes; ++c)
            for (int r = 0; r < int(NbAstresGrille); ++r) {
                const std::int32_t code = grille[std::size_t(c)][std::size_t(r)];
                std::int32_t& ecrit = memoire[std::size_t(c)][std::size_t(r)];
                if (ecrit == code)
                    continue;
                ecrit = code;
                QTableWidgetItem* item = t->item(r, c);
                // The code is also kept in UserRole, but Code and the delegate read it from the
                // text.
                item->setData(Qt::UserRole, code);
                item->setText(TexteCode(code));
            }
    };
    const std::array<bool, NbGrilles> montrees{natal, transits, progressions};
    if (natal)
        ecrire(Natale, th.GrilleAsp, int(NbAstresGrille));
    if (transits)
        ecrire(Transits, th.GrilleTra, int(NbAstres));
    if (progressions)
        ecrire(Progressions, th.GrillePro, int(NbAstres));
    // Grids not requested are hidden. Requested grids are shown only once a page has taken them.
    for (int g = 0; g < NbGrilles; ++g) {
        QTableWidget* t = grilles_[g];
        if (!t)
            continue;
        // A grid not yet placed in a page would show as a window of its own.
        if (!montrees[std::size_t(g)])
            t->hide();
        else if (t->parentWidget())
            t->show();
    }
}

int TGrillesAspects::Code(Genre g, int c, int r) const
{
    const QTableWidget* t = grilles_[g];
    // Positions are one-based. A missing grid or a position outside the table gives GrilleInconnu.
    if (!t || c < 1 || r < 1 || c > t->columnCount() || r > t->rowCount())
        return GrilleInconnu;
    return CodeGrilleDeTexte(t->item(r - 1, c - 1)->text().toStdString());
}

bool TGrillesAspects::CliquerCellule(Genre g, int c, int r)
{
    QTableWidget* t = grilles_[g];
    // Row 0 and column 0 are the headers: no point there.
    if (!t || c < 1 || r < 1 || c > t->columnCount() || r > t->rowCount())
        return false;
    TFmThmAff* f = fenetre_;
    // While the chart moves the grid lags behind the wheel.
    if (!f || f->EnMouvement())
        return false;
    const int code = Code(g, c, r);
    // A natal diagonal cell pairs a point with itself, so no dialog opens. The moving grids'
    // diagonal pairs two different points and stays clickable.
    if (g == Natale && code == GrilleDiagonale)
        return false;
    // The dialog is parented to the grid's top window and runs on the stack until closed. The
    // method returns true once a dialog has been run.
    QWidget* parent = t->window();
    switch (g) {
    case Natale: {
        TFmDetailAspThm d(*f, c, r, code, parent);
        ExecuterDialogue(d);
        break;
    }
    case Transits: {
        TFmDetailAspTraThm d(*f, c, r, code, parent);
        ExecuterDialogue(d);
        break;
    }
    case Progressions: {
        TFmDetailAspProSecThm d(*f, c, r, code, parent);
        ExecuterDialogue(d);
        break;
    }
    }
    return true;
}

void TGrillesAspects::DefinirTailleCellule(QSize taille, bool glisse)
{
    // Both sides are floored at 1. An unchanged size returns early, with no reapply and no save
    // flag.
    taille = QSize(std::max(1, taille.width()), std::max(1, taille.height()));
    if (taille == taille_)
        return;
    taille_ = taille;
    // Only a call with glisse set marks the size for Enregistrer.
    if (glisse)
        redimensionnees_ = true;
    AppliquerTaille();
}

void TGrillesAspects::AppliquerTaille()
{
    // While this flag is set, the sectionResized signals fired by resizeSection below are ignored
    // by the handlers connected in CreerGrille.
    application_ = true;
    for (QTableWidget* t : grilles_) {
        if (!t)
            continue;
        QHeaderView* h = t->horizontalHeader();
        QHeaderView* v = t->verticalHeader();
        h->setDefaultSectionSize(taille_.width());
        v->setDefaultSectionSize(taille_.height());
        for (int c = 0; c < t->columnCount(); ++c)
            h->resizeSection(c, taille_.width());
        for (int r = 0; r < t->rowCount(); ++r)
            v->resizeSection(r, taille_.height());
        // The fixed column and row take the cell size too.
        v->setFixedWidth(taille_.width());
        h->setFixedHeight(taille_.height());
    }
    application_ = false;
}

QColor TGrillesAspects::FondDefaut() const
{
    // Uses the registry entry's default value, not its stored one, so a reset ignores any saved
    // colour.
    return VersQColor(reg::InspecGdColor.defaut, QApplication::palette(), QColor(Qt::lightGray));
}

void TGrillesAspects::DefinirFond(const QColor& fond)
{
    fond_ = fond;
    for (QTableWidget* t : grilles_) {
        if (!t)
            continue;
        // Base and Window both get the colour, so cells and the empty area match. Headers paint
        // their own background from Fond().
        QPalette pal = t->palette();
        pal.setColor(QPalette::Base, fond_);
        pal.setColor(QPalette::Window, fond_);
        t->setPalette(pal);
    }
    Redessiner();
}

QColor TGrillesAspects::CouleurEntete(Genre g, Qt::Orientation o, int section) const
{
    // Chart label colours apply only to moving-grid columns, with the switch on and an active
    // window. Every other case contrasts with the background.
    if (o == Qt::Horizontal && g != Natale && traProClr_ && fenetre_ && section >= 0 && section < int(NbAstres)) {
        EtiquettesTheme& et = fenetre_->Etiquettes();
        return (g == Transits ? et.Transits : et.ProgSec)[std::size_t(section)].couleur;
    }
    return Contraste(fond_);
}

QColor TGrillesAspects::CouleurAspect(int aspect) const
{
    // Without a window or a valid aspect, the pen contrasts with the background.
    if (!fenetre_ || aspect < 0 || aspect >= int(NbAspects))
        return Contraste(fond_);
    return fenetre_->Style().Aspects[std::size_t(aspect)].couleur;
}

void TGrillesAspects::MniImprimerGrilleAspClick()
{
    // The grid the menu was opened on, of the active chart.
    if (fenetre_)
        ImprimerGrilleTheme(*fenetre_, GrilleImprimee(int(grilleMenu_)));
}

void TGrillesAspects::PreparerMenu(Genre g)
{
    // grilleMenu_ is remembered for the print, colour and redraw handlers run from this menu.
    grilleMenu_ = g;
    // Printing is enabled only for an active window whose chart type is printable.
    if (QAction* imprimer = pmColorGdAsp_->findChild<QAction*>(QStringLiteral("MniImprimerGrilleAsp")))
        imprimer->setEnabled(fenetre_ && ThemeImprimable(fenetre_->TypeTheme()));
    // The colour switch only concerns the moving grids' columns, so it is hidden for the natal
    // grid.
    mniGdAspClr_->setVisible(g != Natale);
    mniGdAspClr_->setChecked(traProClr_);
}

void TGrillesAspects::Enregistrer()
{
    // Writes only after a drag changed the size. The flag is then cleared, so a second call writes
    // nothing.
    if (!redimensionnees_)
        return;
    reg_.Ecrire(reg::InspecGdColW, taille_.width());
    reg_.Ecrire(reg::InspecGdRowH, taille_.height());
    redimensionnees_ = false;
}

void TGrillesAspects::Redessiner()
{
    for (QTableWidget* t : grilles_)
        if (t) {
            // Cells and both headers are repainted, because the headers also paint the background
            // and colours.
            t->viewport()->update();
            t->horizontalHeader()->viewport()->update();
            t->verticalHeader()->viewport()->update();
        }
}

void TGrillesAspects::MniGdAspClrClick()
{
    // The switch is flipped, stored, and shown in the menu. Only the column header of the menu's
    // grid is repainted here. Then ReconstruireInspecteur is emitted.
    traProClr_ = !traProClr_;
    mniGdAspClr_->setChecked(traProClr_);
    reg_.Ecrire(reg::InspecGdTraProClr, traProClr_);
    if (QTableWidget* t = grilles_[grilleMenu_])
        t->horizontalHeader()->viewport()->update();
    emit ReconstruireInspecteur();
}

void TGrillesAspects::MniGdAspClrFondClick()
{
    // The dialog opens over the window of the grid the menu came from, or without a parent if that
    // grid is gone.
    QColorDialog d(fond_, grilles_[grilleMenu_] ? grilles_[grilleMenu_]->window() : nullptr);
    d.setObjectName(QStringLiteral("ColorDialog"));
    // A cancel or an invalid colour leaves both the background and the registry unchanged.
    if (ExecuterDialogue(d) != QDialog::Accepted || !d.selectedColor().isValid())
        return;
    DefinirFond(d.selectedColor());
    reg_.Ecrire(reg::InspecGdColor, DepuisQColor(fond_));
}

void TGrillesAspects::MniGdAspClrIdemClick()
{
    if (!fenetre_)
        return;
    // The chart's current background is copied and stored as a fixed colour, so later chart style
    // changes do not follow.
    DefinirFond(fenetre_->Style().Fond);
    reg_.Ecrire(reg::InspecGdColor, DepuisQColor(fond_));
}

void TGrillesAspects::MniGdAspClrDefautClick()
{
    // The stored entry is reset first, then its default colour is applied to every grid.
    reg_.Restaurer(reg::InspecGdColor);
    DefinirFond(FondDefaut());
}

void TGrillesAspects::MniGdAspCelDefautClick()
{
    // Goes through the same path as a drag but without glisse set. If the size is already the
    // default, it returns early.
    DefinirTailleCellule(QSize(LargeurDefaut, HauteurDefaut));
}

} // namespace kelvarinth
