// TFmThmAff: the graphic chart window. It owns one chart record, draws it as a wheel
// with TFmDes, places the glyph labels, animates the moving rings, answers the glyph
// gestures (distance, passage and station dialogs), offers the window and glyph menus
// and shows the coordinates bar. Every single-chart window derives from it: a variant
// sets the identity, the person and the working date, then calls Initialiser().
//
// The main window reaches it through the properties and slots of shell/fenetreenfant.h:
// "zoom" (Q_PROPERTY), and the dynamic properties "sens" and "vitesse", present only
// while a moving ring is drawn (the animation buttons follow their presence).
#pragma once

#include "chart/rapport.h"
#include "chart/theme.h"
#include "drawing/dessin.h"
#include "display/dialogues.h"
#include "chart/passage.h"
#include "drawing/roue.h"
#include "drawing/style.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

class QAction;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTimer;

namespace kelvarinth {

class HoteTheme;
class TFmThmAff;

// Kind of a glyph label, from the beginning of its name.
enum class GenreEtiquette { Natal, Transit, ProgSec, ProgSym, Maison, Signe };
GenreEtiquette GenreDe(const QString& nomEtiquette);

// A glyph label on screen: it starts drags, takes drops and opens the glyph menu.
class TSybLabel : public QLabel {
    Q_OBJECT
public:
    TSybLabel(TFmThmAff& fenetre, const Etiquette& e, bool glyphe);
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
    TFmThmAff& fenetre_;
    int tag_;
    bool glyphe_;
    Qt::KeyboardModifiers touches_ = Qt::NoModifier;
};

class TFmThmAff : public QWidget, public RapportTheme {
    Q_OBJECT
    Q_PROPERTY(int zoom READ Zoom WRITE DefinirZoom)
    Q_PROPERTY(int typeTheme READ TypeTheme)
    Q_PROPERTY(bool graphique READ Graphique)
    Q_PROPERTY(bool occupee READ Occupee)
public:
    explicit TFmThmAff(HoteTheme* hote = nullptr, QWidget* parent = nullptr);
    ~TFmThmAff() override;

    // ---- Chart ----
    const Theme& ThemeAffiche() const { return th_; }
    int TypeTheme() const { return th_.TypeTheme; }
    bool Graphique() const { return true; }
    int NumAffichage() const { return numAffichage_; }

    // ---- Operations of the main window ----
    int Zoom() const { return zoom_; }
    void DefinirZoom(int zoom);            // clamped to -5 .. 5
    void DemarrerAvant();
    void DemarrerArriere();
    void Arreter();
    int EtatAnimation() const;             // 0 stopped, 1 forward, 2 backward
    bool EnMouvement() const { return mouvement_; }
    int Vitesse() const { return vitesse_; }
    void DefinirVitesse(int vitesse);      // 1 .. 300
    double Pas() const { return pas_; }    // days per tick, signed
    int Intervalle() const;                // current timer interval, ms
    bool AnneauMobileVisible() const;
    // Highlight of part k (0..30) or point k (0..11) for one second; ignored while moving.
    void SurlignerPart(int k);
    void SurlignerPoint(int k);
    std::optional<double> Repere() const { return repere_; }

    // ---- State ----
    bool Occupee() const { return occupe_; }
    // The busy flag of a search running in the event loop.
    void DefinirOccupee(bool occupee);
    bool BarreEnHaut() const { return barreEnHaut_; }
    void PlacerBarre(bool enHaut);         // "Barre placée en haut" / "en bas", stored
    void MontrerBarre(bool visible);       // "Coordonnées visibles", not stored
    bool BarreVisible() const { return barreVisible_; }
    QString TextePanneau(int i) const;     // 0 type, 1 age, 2 extra, 3 working date, 4 coordinates
    bool PanneauVisible(int i) const;
    const ContexteDessin& Disposition() const { return ctx_; }
    const TStyleTheme& Style() const { return style_; }
    EtiquettesTheme& Etiquettes() { return et_; }
    QMenu* MenuRadix() const { return pmRadix_; }
    // Fills the window menu's states as when it is about to open.
    void PreparerMenuRadix();
    TSybLabel* Etiquette(const QString& nom) const;

    // ---- Glyph gestures (the labels call these; tests too) ----
    // A glyph label dropped on another (or on itself). `controle`: Control was held when
    // the drag began. Ignored while busy.
    void DeposerEtiquette(TSybLabel* source, TSybLabel* cible, bool controle);
    // The drag aspect of the next drop: 0 .. 11 (menu "En trigone de..." etc.).
    void DefinirAspectGlisse(int aspect) { aspectGlisse_ = aspect; }
    // Retrograde search from a transit or secondary-progression glyph.
    void ChercherRetrogradation(TSybLabel* glyphe);
    // Pressing a glyph label (the label's own handler).
    void PressionEtiquette(TSybLabel* l, QMouseEvent* e);
    // Longitude a glyph label stands for (signs: the start of the sign).
    double PositionEtiquette(const TSybLabel* l) const;

    // ---- Texts ----
    // "12 ans", "1 an", "-9 ans": the plural follows the absolute value.
    static QString TexteAge(int annees);
    // Whole years between the birth and the working date.
    int AgeTravail() const;

    // Date range the animation runs through: 1 January 1600 to the end of 4000.
    static double DateMiniAnimation();
    static double DateMaxiAnimation();

    // Three quarters of the screen's height, a little wider than high.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(160, 120); }

    // RapportTheme: a pipeline failure shown in an error box.
    void AfficherEchec(const std::string& texte) override;

public slots:
    // Full refresh after a change of settings ("Mise à jour suivant options").
    void MettreAJour();
    // Working date := dateHeure; status bar, moving rings, inspector.
    void SynchroniserDate(double dateHeure);
    // One animation step (the timer's tick).
    void TmMvtTimer();

protected:
    // ---- For the variants ----
    // Computes the chart and draws it the first time: call at the end of the variant's
    // constructor, once the identity, person, place, settings and working date are set.
    void Initialiser();
    // Texts of the status panels set at creation (0 type, 1 age, 2 extra, 4 coordinates).
    void DefinirTextesBarre(const QString& type, const QString& age, const QString& extra,
                            const QString& coordonnees);
    Theme th_;
    CouchesCycle cycles_;

    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

    // Ring items the window menu offers (the variants restrict them).
    bool offreTransits_ = true;
    bool offreProgressions_ = true;

private:
    void CreerEtiquettes();
    void CreerMenus();
    void CreerBarre();
    void ChargerStyleEcran();
    void Disposer();
    void VisibiliteEtiquettes(int mode);
    // Moves, shows and hides the label widgets where the last screen drawing placed them.
    void PlacerEtiquettes();
    void ActualiserBarre();
    void PublierAnimation();
    void Demarrer(int sens);
    void RecalculerMobiles();
    void CalculerTout();
    void ApresChangementCouche();
    void Synchroniser(double dateHeure, bool horloge);
    void TmThemeTimer();
    bool DansPlage(double dateHeure) const;
    void NouveauNumero();
    void MontrerPosition(TSybLabel* l);
    bool ChercherPassage(TSybLabel* source, TSybLabel* cible, AnneauMobile anneau, const std::vector<double>& cibles, int aspect,
                         const QString& ecart);
    ResultatRecherche Rechercher(TSybLabel* source, const std::function<ResultatRecherche(const SuiteRecherche&)>& f);
    GlypheDialogue GlypheDe(const TSybLabel* l) const;

    HoteTheme* hote_;
    TStyleTheme style_;
    EtiquettesTheme et_;
    TDimTheme dmEcr_;
    TFmDes options_;
    ContexteDessin ctx_;
    // Each drawn label and the widget that shows it on screen.
    std::vector<std::pair<const kelvarinth::Etiquette*, TSybLabel*>> controles_;

    int zoom_ = 0;
    bool mouvement_ = false;
    double pas_ = 5.0 / 1440.0;
    int vitesse_ = 50;
    int aspectGlisse_ = 0;
    bool occupe_ = false;
    bool abandon_ = false;
    bool publication_ = false;
    bool initialise_ = false;
    int numAffichage_ = 0;
    std::optional<double> repere_;
    QPointer<TSybLabel> etiquetteMenu_;
    Qt::KeyboardModifiers touchesMenu_ = Qt::NoModifier;
    QPointer<TSybLabel> sourceEnAttente_;

    QTimer* tmMvt_;
    QTimer* tmAffPosPar_;
    QTimer* tmTheme_;
    QStatusBar* barre_;
    std::array<QLabel*, 5> panneaux_{};
    std::array<QString, 5> textesCreation_;
    bool barreEnHaut_ = true;
    bool barreVisible_ = true;
    QProgressBar* gauge_;
    QMenu* pmRadix_;
    QMenu* pmSymbole_;
    QMenu* pmGauge_;
    QMenu* pmBarre_;
    QAction* mniAbandonner_;
    bool echecSignale_ = false;
};

} // namespace kelvarinth
