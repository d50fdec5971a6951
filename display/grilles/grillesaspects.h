// Folder display/grilles/: the three aspect grids of the inspector and the aspect detail
// windows their cells open.
//
// TGrillesAspects holds the three grids as QTableWidgets, ready to be placed in the
// inspector's pages (a layout takes ownership; the object deletes the grids it still
// owns when destroyed):
//   GdAspThm        "Aspects"     the chart's 16 grid points against each other
//   GdAspTraThm     "Transits"    the 14 transiting bodies (columns) against the 16 points
//   GdAspProSecThm  "Prog. sec."  the 14 secondary-progressed bodies against the 16 points
// The headers of each table are the grid's fixed row 0 and column 0 (glyphs of the
// points); data cell (c, r), c and r from 1, is table cell (r - 1, c - 1) and holds the
// glyph letter of its grid code (CodeGrilleDeTexte reads it back; Qt::UserRole holds the
// code itself).
//
// Use:
//   DefinirFenetreActive(w)  the active chart window (nullptr: none, or not a single
//                            chart); its style colours the cells, its chart feeds the
//                            detail windows.
//   Remplir(th, n, t, p)     writes the codes of th's grids into the shown grids and
//                            shows/hides them; only changed cells are touched, no
//                            allocation, so it can run at every animation step.
//   CliquerCellule(g, c, r)  what a click on a data cell does: the modal detail window of
//                            grid g (nothing for c or r < 1, "!" cells of the natal grid,
//                            no active window, or a chart being animated).
//   Enregistrer()            at shutdown: the cell size, stored only when a grid was
//                            resized by dragging since start-up.
//   ReconstruireInspecteur   emitted after "Tran.-prog en couleurs" changed: the
//                            inspector rebuilds (its remembered display number reset).
// The three grids share one cell size ("InspecGdColW" x "InspecGdRowH") and one
// background ("InspecGdColor"); dragging one border of any grid resizes every cell of
// the three. The popup PmColorGdAsp sets the background, the size and the header colours.
#pragma once

#include "chart/theme.h"
#include "display/fenetres/thmaff.h"
#include "settings/fmreg.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTableWidget>

#include <array>
#include <cstdint>

class QAction;
class QMenu;

namespace kelvarinth {

class TGrillesAspects : public QObject {
    Q_OBJECT
public:
    enum Genre { Natale = 0, Transits = 1, Progressions = 2 };
    static constexpr int NbGrilles = 3;
    // Design size of a cell.
    static constexpr int LargeurDefaut = 20;
    static constexpr int HauteurDefaut = 26;

    // Reads the shared size, colour and "Tran.-prog en couleurs" from the store.
    explicit TGrillesAspects(const TFmReg& reg = {}, QObject* parent = nullptr);
    ~TGrillesAspects() override;

    QTableWidget* Grille(Genre g) const { return grilles_[g]; }
    QTableWidget* GdAspThm() const { return grilles_[Natale]; }
    QTableWidget* GdAspTraThm() const { return grilles_[Transits]; }
    QTableWidget* GdAspProSecThm() const { return grilles_[Progressions]; }
    QMenu* PmColorGdAsp() const { return pmColorGdAsp_; }

    // ---- Content ----
    void DefinirFenetreActive(TFmThmAff* fenetre);
    TFmThmAff* FenetreActive() const { return fenetre_; }
    void Remplir(const Theme& th, bool natal, bool transits, bool progressions);
    // Code of data cell (c, r), c and r from 1, read back from its text.
    int Code(Genre g, int c, int r) const;

    // ---- Clicks ----
    // Opens the detail window of a data cell; false when nothing opens.
    bool CliquerCellule(Genre g, int c, int r);

    // ---- Shared appearance ----
    QSize TailleCellule() const { return taille_; }
    // Every cell of the three grids takes the size (each side at least 1). A size that
    // differs from the present one marks the grids resized when `glisse` (a drag).
    void DefinirTailleCellule(QSize taille, bool glisse = false);
    bool Redimensionnees() const { return redimensionnees_; }
    QColor Fond() const { return fond_; }
    void DefinirFond(const QColor& fond);
    // The design background (the button face of the palette).
    QColor FondDefaut() const;
    bool TraProEnCouleurs() const { return traProClr_; }
    // Colour of the header texts: the glyph colour of the active wheel for the columns of
    // the moving grids in colours, else black or white, whichever stands out on the
    // background.
    QColor CouleurEntete(Genre g, Qt::Orientation o, int section) const;
    // Colour of an aspect glyph: the aspect's pen in the active window's style.
    QColor CouleurAspect(int aspect) const;

    // The popup as opened on grid g ("Tran.-prog en couleurs" only on the moving grids).
    void PreparerMenu(Genre g);
    Genre GrilleDuMenu() const { return grilleMenu_; }

    // Stores the cell size when the grids were resized by dragging; clears the mark.
    void Enregistrer();

signals:
    void ReconstruireInspecteur();

private:
    void CreerGrille(Genre g);
    void CreerMenu();
    void AppliquerTaille();
    void MniImprimerGrilleAspClick();
    void MniGdAspClrClick();
    void MniGdAspClrFondClick();
    void MniGdAspClrIdemClick();
    void MniGdAspClrDefautClick();
    void MniGdAspCelDefautClick();
    void Redessiner();

    TFmReg reg_;
    std::array<QPointer<QTableWidget>, NbGrilles> grilles_{};
    // Codes as written, to touch only the cells that change.
    std::array<std::array<std::array<std::int32_t, NbAstresGrille>, NbAstresGrille>, NbGrilles> codes_{};
    QPointer<TFmThmAff> fenetre_;
    QSize taille_{LargeurDefaut, HauteurDefaut};
    bool redimensionnees_ = false;
    bool application_ = false;  // sizes being applied: header signals are ours
    QColor fond_;
    bool traProClr_ = false;
    Genre grilleMenu_ = Natale;
    QMenu* pmColorGdAsp_ = nullptr;
    QAction* mniGdAspClr_ = nullptr;
};

} // namespace kelvarinth
