// Folder display/fenetres/: the chart windows, their animation and glyph gestures.
//
// TFmThmAff: the graphic chart window. It owns one chart record, draws it as a wheel
// with TFmDes, places the glyph labels, offers the window menu and shows the
// coordinates bar; its animation (TAnimationTheme) and its glyph gestures
// (TGestesGlyphes) are objects of their own that it owns. Every single-chart window derives from it: a variant
// sets the identity, the person and the working date, then calls Initialiser().
//
// The main window reaches it through the child-window interface (widgets/fenetreenfant.h);
// its animation is offered only while a moving ring is drawn (the animation buttons
// follow its presence).
#pragma once

#include "chart/rapport.h"
#include "chart/theme.h"
#include "display/dialogues/elements.h"
#include "display/fenetres/animation.h"
#include "display/fenetres/gestesglyphes.h"
#include "drawing/dessin.h"
#include "drawing/roue.h"
#include "drawing/style.h"
#include "widgets/fenetreenfant.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTimer;

namespace kelvarinth {

class HoteTheme;

class TFmThmAff : public QWidget, public RapportTheme, public FenetreEnfant {
    Q_OBJECT
    Q_PROPERTY(int zoom READ Zoom WRITE DefinirZoom)
public:
    explicit TFmThmAff(HoteTheme* hote = nullptr, QWidget* parent = nullptr);
    ~TFmThmAff() override;

    // ---- Chart ----
    const Theme& ThemeAffiche() const { return th_; }
    int TypeTheme() const override { return th_.TypeTheme; }
    bool Graphique() const override { return true; }
    int NumAffichage() const override { return numAffichage_; }
    const Theme* ThemeEnfant() const override { return &th_; }

    // ---- Operations of the main window ----
    int Zoom() const { return zoom_; }
    void DefinirZoom(int zoom);            // clamped to -5 .. 5
    // ---- Child-window interface ----
    bool Offre(CommandeEnfant c) const override;
    void Executer(CommandeEnfant c) override;
    std::optional<int> ZoomEnfant() const override { return zoom_; }
    void DefinirZoomEnfant(int zoom) override { DefinirZoom(zoom); }
    std::optional<AnimationEnfant> ReglageAnimation() const override;
    void DefinirSensAnimation(int sens) override;
    void DefinirVitesseAnimation(int vitesse) override { DefinirVitesse(vitesse); }
    void DemarrerAvant();
    void DemarrerArriere();
    void Arreter();
    int EtatAnimation() const;             // 0 stopped, 1 forward, 2 backward
    bool EnMouvement() const { return animation_->EnMouvement(); }
    int Vitesse() const { return animation_->Vitesse(); }
    void DefinirVitesse(int vitesse);      // 1 .. 300
    double Pas() const { return animation_->Pas(); }  // days per tick, signed
    int Intervalle() const { return animation_->Intervalle(); }  // current timer interval, ms
    TAnimationTheme& Animation() const { return *animation_; }
    TGestesGlyphes& Gestes() const { return *gestes_; }
    bool AnneauMobileVisible() const;
    // Highlight of part k (0..30) or point k (0..11) for one second; ignored while moving.
    void SurlignerPart(int k) override;
    void SurlignerPoint(int k) override;
    std::optional<double> Repere() const { return repere_; }

    // ---- State ----
    bool Occupee() const override { return gestes_->Occupee(); }
    // The busy flag of a search running in the event loop.
    void DefinirOccupee(bool occupee) { gestes_->DefinirOccupee(occupee); }
    bool BarreEnHaut() const { return barreEnHaut_; }
    void PlacerBarre(bool enHaut);         // "Barre placée en haut" / "en bas", stored
    void MontrerBarre(bool visible);       // "Coordonnées visibles", not stored
    bool BarreVisible() const { return barreVisible_; }
    // 0 type, 1 age, 2 extra, 3 working date, 4 coordinates, 5 house system ("Maisons :
    // Placide"); the whole text, whatever the panel shows of it.
    QString TextePanneau(int i) const;
    bool PanneauVisible(int i) const;
    const ContexteDessin& Disposition() const { return ctx_; }
    const TStyleTheme& Style() const { return style_; }
    EtiquettesTheme& Etiquettes() { return et_; }
    QMenu* MenuRadix() const { return pmRadix_; }
    // Fills the window menu's states as when it is about to open.
    void PreparerMenuRadix();
    TSybLabel* Etiquette(const QString& nom) const;

    // ---- Glyph gestures (TGestesGlyphes; the labels call it, tests call these) ----
    void DeposerEtiquette(TSybLabel* source, TSybLabel* cible, bool controle)
    {
        gestes_->DeposerEtiquette(source, cible, controle);
    }
    void DefinirAspectGlisse(int aspect) { gestes_->DefinirAspectGlisse(aspect); }
    void ChercherRetrogradation(TSybLabel* glyphe) { gestes_->ChercherRetrogradation(glyphe); }
    void PressionEtiquette(TSybLabel* l, QMouseEvent* e) { gestes_->PressionEtiquette(l, e); }
    double PositionEtiquette(const TSybLabel* l) const { return gestes_->PositionEtiquette(l); }

    // ---- Texts ----
    // "12 ans", "1 an", "-9 ans": the plural follows the absolute value.
    static QString TexteAge(int annees);
    // Whole years between the birth and the working date.
    int AgeTravail() const;

    // Date range the animation runs through: 1 January 1600 to the end of 4000.
    static double DateMiniAnimation() { return TAnimationTheme::DateMini(); }
    static double DateMaxiAnimation() { return TAnimationTheme::DateMaxi(); }
    // Throws, with a message for the user, when `dateHeure` is outside 1600 .. 4000, the
    // dates the derived charts are computed for.
    static void VerifierDateCalculable(double dateHeure);

    // Three quarters of the screen's height, a little wider than high.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(160, 120); }

    // RapportTheme: a pipeline failure shown in an error box.
    void AfficherEchec(const std::string& texte) override;
    // False when the variant could not cast its chart at creation (the failure was shown
    // and logged): such a window is not to be opened.
    bool Valide() const { return valide_; }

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
    // Runs the variant's set-up of the chart record (a derived instant, a date check); a
    // failure is shown once in an error box, logged, and leaves the window invalid.
    bool Preparer(const std::function<void()>& miseEnPlace);
    // Settings of a return of type `typeTheme`: it carries and offers the transits only,
    // on at creation as the main window's two return switches say when `anneaux`, else off.
    void ReglerRevolution(int typeTheme, bool anneaux);
    // A variant that casts its chart again for a new working date (the mundane chart)
    // does so here and returns true, also when it refused the date (shown); false: the
    // chart stays and only the moving rings follow the date.
    virtual bool RefondreTheme(double dateHeure)
    {
        (void)dateHeure;
        return false;
    }
    // After the variant has changed the chart's own instant (the chart editor): computes
    // it again, repaints, refreshes the bar and takes a new display number.
    void Refondre();
    // Width kept free on the right for a variant's own controls; the wheel is centred in
    // the rest.
    void ReserverPanneauDroit(int largeur);
    int LargeurPanneauDroit() const { return panneauDroit_; }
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
    // False when the chart could not be computed (the failure was shown).
    bool CalculerTout();
    void ApresChangementCouche();
    void Synchroniser(double dateHeure, bool horloge);
    void TmThemeTimer();
    void NouveauNumero();
    // Hands a window of a chart derived from this one to the host, or drops it when its
    // chart could not be cast.
    void OuvrirDerivee(TFmThmAff* fenetre);

    HoteTheme* hote_;
    TStyleTheme style_;
    EtiquettesTheme et_;
    TDimTheme dmEcr_;
    TFmDes options_;
    ContexteDessin ctx_;
    // Each drawn label and the widget that shows it on screen.
    std::vector<std::pair<const kelvarinth::Etiquette*, TSybLabel*>> controles_;

    TAnimationTheme* animation_;
    TGestesGlyphes* gestes_;
    int zoom_ = 0;
    bool initialise_ = false;
    int numAffichage_ = 0;
    std::optional<double> repere_;
    QTimer* tmAffPosPar_;
    QTimer* tmTheme_;
    QStatusBar* barre_;
    std::array<QLabel*, 6> panneaux_{};
    std::array<QString, 5> textesCreation_;
    bool barreEnHaut_ = true;
    bool barreVisible_ = true;
    QMenu* pmRadix_;
    QMenu* pmBarre_;
    bool echecSignale_ = false;
    bool valide_ = true;
    int panneauDroit_ = 0;
};

} // namespace kelvarinth
