// TDockDetailleur: the inspector ("détailleur") docked at the right or left edge of the
// main window. Its header holds the button "BtnFermerInspect" (it acts like the menu
// item "Afficher le détailleur") and the label "LbInspecteurTheme" with the caption of
// the active chart window; below, the tabs "PcPrincipal": "Outils", "Thème" (the tree),
// "Répartition" (the pies), "Aspects", "Transits", "Prog. sec." (the aspect grids),
// "Evénements", "Notes". The pages of the grids, events, notes and tools are empty
// boxes the main window fills (PageOnglet).
//
// The content follows the active child window through Remplir: it is rebuilt only when
// that window's display number differs from the one shown, so activating the same
// chart again or a refresh that changed nothing costs nothing.
#pragma once

#include "chart/detailleur.h"

#include <QDockWidget>
#include <QPointer>

#include <array>
#include <functional>
#include <string>

class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;

namespace kelvarinth {

class FenetreEnfant;
class TArbreDetailleur;
class TRangeesOnglets;
class TRepartitionDetailleur;

class TDockDetailleur : public QDockWidget {
    Q_OBJECT
public:
    // The tabs in their design order (index = design position).
    enum Onglet { TsOutils, TsTheme, TsThmRepart, TsThmAsp, TsAspTra, TsAspProSec, TsEven, TsNotes, NbOnglets };

    // What a rebuild shows of a single chart (caption given) and of a two-chart window
    // (its type code given); the chart library's builders unless a test sets others.
    using ConstructeurTheme =
        std::function<ContenuDetailleur(const Theme&, const std::string&, const OptionsDetailleur&)>;
    using ConstructeurDeuxThemes =
        std::function<ContenuDetailleur(const Theme&, const Theme&, int, const OptionsDetailleur&)>;

    explicit TDockDetailleur(QWidget* parent = nullptr);

    // ---- Tabs ----
    QTabWidget* Onglets() const { return pcPrincipal_; }
    // The buttons that show the tabs on two rows (the tab bar itself is hidden).
    TRangeesOnglets* RangeesOnglets() const { return rangees_; }
    // The page of a tab (design order); the grids, events, notes and tools go in its
    // QVBoxLayout.
    QWidget* PageOnglet(int onglet) const { return pages_[std::size_t(onglet)]; }
    // Object name of a tab's page ("TsOutils" ...) and its caption ("Outils" ...).
    static QString NomOnglet(int onglet);
    static QString LegendeOnglet(int onglet);
    // Puts the tabs in the stored order ("Inspec/Onglets"); the design order when none
    // is stored. The tab popup follows and the first tab is selected.
    void AppliquerOrdreOnglets();
    // Puts each tab at its position: `positions` is indexed like the store
    // (reg::Onglets) and holds a permutation of 0 .. 7.
    void PlacerOnglets(const std::array<int, NbOnglets>& positions);
    // The popup of the tabs: one item per tab in their present order, disabled for a
    // hidden tab.
    void ReconstruireMenuOnglets();
    QMenu* MenuOnglets() const { return pmOnglets_; }
    // Design indices of the tabs from the first to the last.
    std::array<int, NbOnglets> OrdreAffiche() const;

    // ---- Side and header ----
    // Header layout for the side: at the right, button at the right end and label
    // left-justified; at the left, the opposite.
    void PlacerCote(bool gauche);
    bool AGauche() const { return gauche_; }
    QToolButton* BoutonFermer() const { return btnFermer_; }
    QLabel* Legende() const { return lbTheme_; }

    // ---- Content ----
    // The rebuild decision for this active child (null: none). Does nothing while the
    // panel is hidden, apart from the person pages.
    void Remplir(QWidget* actif);
    // The next Remplir rebuilds whatever window is active.
    void Oublier() { numAffiche_ = 0; }
    int NumAffiche() const { return numAffiche_; }
    // Options of the inspector's menu, read from the store (and "Afficher les secondes").
    void ChargerOptions();
    const OptionsDetailleur& Options() const { return options_; }
    // Number of rebuilds so far (a rebuild: new content computed and shown).
    int Reconstructions() const { return reconstructions_; }

    TArbreDetailleur* Arbre() const { return tvThm_; }
    TRepartitionDetailleur* Repartition() const { return pnRepart_; }

    void DefinirConstructeurs(ConstructeurTheme unTheme, ConstructeurDeuxThemes deuxThemes);

    // The panel was resized by the user since start-up.
    bool Redimensionne() const { return redimensionne_; }

signals:
    // After each rebuild or clearing: the chart shown (null when cleared, and for a
    // two-chart window the first chart), what its grids and person pages show.
    void ContenuApplique(const kelvarinth::Theme* theme, const kelvarinth::ContenuDetailleur& contenu);
    // The person whose events and notes the pages show; 0 when they show none.
    void PersonneChangee(int idEtre);
    // A part or point line was pressed while a graphic chart window is active.
    void SurlignageDemande(bool part, int k);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Vider();
    void ReconstruireTheme(FenetreEnfant& e, const QString& legende);
    void ReconstruireDeuxThemes(FenetreEnfant& e, const QString& legende);
    void Appliquer(const ContenuDetailleur& c, const Theme* theme, const QString& legende);
    void DefinirLegende(const QString& texte);
    void AjusterLegende();
    void ActualiserPersonne(const FenetreEnfant* e);
    void Surligner(bool part, int k);

    QWidget* entete_;
    QToolButton* btnFermer_;
    QLabel* lbTheme_;
    QTabWidget* pcPrincipal_;
    TRangeesOnglets* rangees_;
    std::array<QWidget*, NbOnglets> pages_{};
    QMenu* pmOnglets_;
    TArbreDetailleur* tvThm_;
    TRepartitionDetailleur* pnRepart_;

    ConstructeurTheme unTheme_;
    ConstructeurDeuxThemes deuxThemes_;
    OptionsDetailleur options_;
    QPointer<QWidget> actif_;    // the child window last reported active
    int numAffiche_ = 0;
    int reconstructions_ = 0;
    int idEtre_ = 0;
    bool gauche_ = false;
    bool redimensionne_ = false;
};

} // namespace kelvarinth
