// Folder display/superposes/: two charts on one wheel and the choice of two persons.
//
// TFmThsAff: the two-chart window. It holds two chart records computed with the natal
// settings, paints both on one wheel (drawing/superpose.h), names each chart under the
// status bar, and lets a glyph be dropped on another to show the angular distance. Its
// glyphs, house and degree labels are painted by the window itself and found under the
// mouse by their boxes (no label widgets). A variant fills both chart blocks, the texts
// and the type code, then calls Initialiser().
#pragma once

#include "chart/rapport.h"
#include "chart/theme.h"
#include "drawing/superpose.h"
#include "widgets/fenetreenfant.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QStatusBar;

namespace kelvarinth {

class HoteTheme;

class TFmThsAff : public QWidget, public RapportTheme, public FenetreEnfant {
    Q_OBJECT
public:
    explicit TFmThsAff(HoteTheme* hote = nullptr, QWidget* parent = nullptr);
    ~TFmThsAff() override;

    // The "Alignement" items: what fixes the wheel's angle.
    enum Alignement { alBelier, alAsc1, alAsc2, alMc1, alMc2 };

    // ---- Child-window interface ----
    int TypeTheme() const override { return typeTheme_; }
    bool Graphique() const override { return true; }
    bool DeuxThemes() const override { return true; }
    bool Occupee() const override { return occupee_; }
    bool Offre(CommandeEnfant c) const override { return c == CommandeEnfant::MettreAJour; }
    void Executer(CommandeEnfant c) override;
    std::optional<int> ZoomEnfant() const override { return zoom_; }
    void DefinirZoomEnfant(int zoom) override { DefinirZoom(zoom); }
    int NumAffichage() const override { return numAffichage_; }
    const Theme* ThemeEnfant() const override { return &th1_; }
    const Theme* SecondThemeEnfant() const override { return &th2_; }

    const Theme& Theme1() const { return th1_; }
    const Theme& Theme2() const { return th2_; }
    // False when a variant could not cast its charts (the failure was shown).
    bool Valide() const { return valide_; }

    // ---- Layout and menus ----
    int Zoom() const { return zoom_; }
    void DefinirZoom(int zoom);  // clamped to -5 .. 5
    // The alignment in force: a chart without houses has no Ascendant nor Midheaven,
    // so an alignment on them shows 0° Bélier on the left, and "Bélier" is ticked.
    Alignement AlignementEffectif() const;
    void Aligner(Alignement a);
    const DispositionSuperpose& Disposition() const { return disp_; }
    void MontrerAspects(bool visibles);
    bool BarreEnHaut() const { return barreEnHaut_; }
    void PlacerBarre(bool enHaut);  // stored
    bool BarreVisible() const { return barreVisible_; }
    void MontrerBarre(bool visible);  // not stored
    // Panels: 0 chart type, 1 coordinates.
    QString TextePanneau(int i) const;
    QString NomEtre(int n) const;  // LbEtre1, LbEtre2
    QMenu* MenuRadix() const { return pmRadix_; }
    QMenu* MenuBarre() const { return pnStatusbar_; }
    void PreparerMenuRadix();

    // ---- Painted labels ----
    EtiquettesSuperpose& Etiquettes() { return et_; }
    // The glyph (sign, house or body label) under a point of the window, or null.
    const Etiquette* EtiquetteEn(QPoint p) const;
    // The longitude a label stands for: a sign its start, a house its cusp, a body its
    // longitude, in the chart the label belongs to.
    double PositionEtiquette(const Etiquette& e) const;
    // A glyph dropped on a glyph: the "Ecart angulaire" dialog.
    void DeposerEtiquette(const Etiquette& source, const Etiquette& cible);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(160, 120); }

    void AfficherEchec(const std::string& texte) override;

public slots:
    // "Mise à jour suivant options": style reload, both charts again, new number.
    void MettreAJour();

protected:
    // Call at the end of a variant's constructor, once both chart blocks are set.
    void Initialiser();
    // Runs the variant's set-up; a failure is shown once, logged, and leaves the window
    // invalid.
    bool Preparer(const std::function<void()>& miseEnPlace);
    void DefinirTextes(int typeTheme, const QString& titre, const QString& type, const QString& coordonnees,
                       const QString& nom1, const QString& nom2);

    Theme th1_, th2_;

    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    void CreerBarre();
    void CreerMenus();
    void ChargerStyleEcran();
    void Calculer();
    void Disposer();
    void NouveauNumero();
    const TDimSuperpose& Dimensions() const;
    ContexteDessin Contexte() const;

    HoteTheme* hote_;
    int typeTheme_ = 43;
    TStyleSuperpose style_;
    EtiquettesSuperpose et_;
    TDimTheme dmEcr_;
    TDimSuperpose dsExtEcr_;
    DispositionSuperpose disp_;
    GrilleAspects grille_{};
    ContexteDessin ctx_;
    int zoom_ = 0;
    int numAffichage_ = 0;
    bool initialise_ = false;
    bool valide_ = true;
    bool occupee_ = false;
    bool echecSignale_ = false;
    bool barreEnHaut_ = true;
    bool barreVisible_ = true;
    int hautEntete_ = 0;
    const Etiquette* saisie_ = nullptr;
    QStatusBar* barre_;
    std::array<QLabel*, 2> panneaux_{};
    QLabel* lbEtre1_;
    QLabel* lbEtre2_;
    QMenu* pmRadix_;
    QMenu* pnStatusbar_;
};

} // namespace kelvarinth
