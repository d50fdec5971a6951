// The glyph gestures of a chart window: the glyph label widgets that start drags and
// take drops, the glyph menu, and what a drop or a menu choice starts (the position,
// angular distance, passage and station dialogs, and the searches behind the last two
// with their gauge and "Abandonner"). Any chart window owns one and tells it where its
// chart, style and host are; the window only places the labels and keeps its own menu.
#pragma once

#include "chart/passage.h"
#include "chart/theme.h"
#include "display/dialogues/elements.h"
#include "drawing/dessin.h"
#include "drawing/style.h"

#include <QLabel>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QMenu;
class QAction;
class QProgressBar;

namespace kelvarinth {

class HoteTheme;
class TGestesGlyphes;

// "045°07'": an angular distance in three-digit degrees and two-digit minutes.
QString TexteEcart(double radians);
// The arrow of the "Ecart angulaire" dialog from one longitude to another: "--><--" in
// the same whole degree, "<---->" opposite, else "----->" or "<-----" the shorter way.
QString TexteFleche(double source, double cible);

// Kind of a glyph label, from the beginning of its name.
enum class GenreEtiquette { Natal, Transit, ProgSec, ProgSym, Maison, Signe };
GenreEtiquette GenreDe(const QString& nomEtiquette);

// A glyph label on screen: it starts drags, takes drops and opens the glyph menu.
class TSybLabel : public QLabel {
    Q_OBJECT
public:
    TSybLabel(TGestesGlyphes& gestes, const Etiquette& e, bool glyphe, QWidget* parent);
    int Tag() const { return tag_; }
    bool Glyphe() const { return glyphe_; }
    // Modifier keys held when the last press began.
    Qt::KeyboardModifiers EtatTouches() const { return touches_; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    TGestesGlyphes& gestes_;
    int tag_;
    bool glyphe_;
    Qt::KeyboardModifiers touches_ = Qt::NoModifier;
};

class TGestesGlyphes : public QObject {
    Q_OBJECT
public:
    // `fenetre` parents the dialogs, the gauge and the glyph menu; `th` and `style` are
    // the window's chart and screen style, read at every gesture.
    TGestesGlyphes(QWidget& fenetre, Theme& th, const TStyleTheme& style, HoteTheme& hote);

    // What the window tells about itself: whether its animation runs (no gesture then),
    // and how its own menu opens at a global point (a press that is not a left press on
    // a label that has no glyph menu).
    std::function<bool()> EnMouvement;
    std::function<void(const QPoint&)> OuvrirMenuFenetre;

    // Busy while a search runs in the event loop.
    bool Occupee() const { return occupe_; }
    void DefinirOccupee(bool occupee) { occupe_ = occupee; }

    // A glyph label dropped on another (or on itself). `controle`: Control was held when
    // the drag began. Ignored while busy or moving.
    void DeposerEtiquette(TSybLabel* source, TSybLabel* cible, bool controle);
    // The drag aspect of the next drop: 0 .. 11 (menu "En trigone de..." etc.).
    void DefinirAspectGlisse(int aspect) { aspectGlisse_ = aspect; }
    // Retrograde search from a transit or secondary-progression glyph.
    void ChercherRetrogradation(TSybLabel* glyphe);
    // A press on a glyph label (the label's own handler).
    void PressionEtiquette(TSybLabel* l, QMouseEvent* e);
    // Longitude a glyph label stands for (signs: the start of the sign).
    double PositionEtiquette(const TSybLabel* l) const;
    // A press or Escape elsewhere drops the glyph waiting for its target; true when one was.
    bool AnnulerAttente();

    QProgressBar* Jauge() const { return gauge_; }
    QMenu* MenuSymbole() const { return pmSymbole_; }

private:
    void MontrerPosition(TSybLabel* l);
    bool ChercherPassage(TSybLabel* source, TSybLabel* cible, AnneauMobile anneau, const std::vector<double>& cibles,
                         int aspect, const QString& ecart);
    ResultatRecherche Rechercher(TSybLabel* source, const std::function<ResultatRecherche(const SuiteRecherche&)>& f);
    GlypheDialogue GlypheDe(const TSybLabel* l) const;
    bool Bloque() const;

    QWidget& fenetre_;
    Theme& th_;
    const TStyleTheme& style_;
    HoteTheme& hote_;

    int aspectGlisse_ = 0;
    bool occupe_ = false;
    bool abandon_ = false;
    QPointer<TSybLabel> etiquetteMenu_;
    Qt::KeyboardModifiers touchesMenu_ = Qt::NoModifier;
    QPointer<TSybLabel> sourceEnAttente_;

    QProgressBar* gauge_;
    QMenu* pmSymbole_;
    QMenu* pmGauge_;
    QAction* mniAbandonner_;
};

} // namespace kelvarinth
