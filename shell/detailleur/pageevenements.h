// PageEvenements: the content of the inspector's "Evénements" tab (the panel
// "PnEtreVie"): the life events of the active chart's person in the grid "GdVie"
// (columns "Date" and event text) with its navigator, and the person's display name
// under it.
//
// How the inspector uses it:
//   - DefinirEtre(id) after each rebuild decision: the person of the active chart, or 0
//     when no person applies; 0 disables the page and hides its panel.
//   - DefinirDateTheme(t) with the instant of the active chart: a new event starts at
//     that date (the current universal time when none is given).
//   - Recharger() when another window changed the person's events.
//   - RestaurerLargeurs() at the first display, EnregistrerLargeurs() at shutdown.
//   - SynchroniserTheme(dateHeure) asks for the active graphic chart to be set to an
//     event's date (calculation core's date-time, universal time).
//   - EvenementsModifies(id) tells that the page wrote the person's events.
//
// Clicking a column title toggles the primary order and the most recent first order.
// The grid's popup menu "PmVie": "Synchroniser le thème", "Copier l'évènement",
// "Coller l'évènement" (the copied event inserted for this page's person).
#pragma once

#include <QDateTime>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QFrame;
class QMenu;
class QTableView;

namespace kelvarinth {

class DelegueEvenements;
class ModeleEvenements;
class TMdAstro;
struct NavigateurEvenements;

class PageEvenements : public QWidget {
    Q_OBJECT
public:
    enum class Etat { Parcours, Edition, Insertion };

    explicit PageEvenements(TMdAstro& md, QWidget* parent = nullptr);
    ~PageEvenements() override;

    // The person whose events are shown (0: none). Another person drops the event
    // being typed; the same person keeps it and the current event.
    void DefinirEtre(qint32 idEtre);
    qint32 IdEtre() const { return idEtre_; }
    void DefinirDateTheme(const QDateTime& t) { dateTheme_ = t; }
    // Reads the person's events again, staying on the same event when it is still there.
    void Recharger();
    // Widths of the "Date" and event columns from "InspecGdVieDateW" and
    // "InspecGdVieEvmtW" (first display; a missing value keeps the width), and back
    // (shutdown). Each width follows its column wherever the user moved it.
    void RestaurerLargeurs();
    void EnregistrerLargeurs() const;

    Etat EtatEvenements() const { return etat_; }
    // The row of the current event, -1 when none.
    int EvenementCourant() const;
    // The person's display name as shown under the grid.
    QString NomEtre() const;
    // The panel holding everything, hidden while no person applies.
    QFrame* Panneau() const { return panneau_; }

    ModeleEvenements* Modele() const { return modele_; }
    QTableView* Grille() const { return grille_; }
    QMenu* Menu() const { return pmVie_; }
    QAction* MniSynchroniserTheme() const { return mniSynchroniser_; }
    QAction* MniCopierEvenement() const { return mniCopier_; }
    QAction* MniCollerEvenement() const { return mniColler_; }

    // Navigator.
    void BtnEvPremierClick();
    void BtnEvPrecedentClick();
    void BtnEvSuivantClick();
    void BtnEvDernierClick();
    void BtnEvInsererClick();
    void BtnEvModifierClick();
    bool BtnEvValiderClick();
    void BtnEvAnnulerClick();
    void BtnEvSupprimerClick();
    // A click on a column title.
    void GdVieTitleClick();
    // Popup menu.
    void MniSynchroniserThemeClick();
    void MniCopierEvenementClick();
    void MniCollerEvenementClick();
    // Enables the navigator and the popup items after the state.
    void ActualiserBoutons();

signals:
    void SynchroniserTheme(double dateHeure);
    void EvenementsModifies(qint32 idEtre);

private:
    void Charger(QDateTime garder);
    void AllerEvenement(int ligne, int colonne = 0);
    void SaisieEvenement(int ligne, int colonne);
    bool Parcours() const { return etat_ == Etat::Parcours && idEtre_ > 0; }

    TMdAstro& md_;
    QFrame* panneau_;
    qint32 idEtre_ = 0;
    QDateTime dateTheme_;
    Etat etat_ = Etat::Parcours;
    ModeleEvenements* modele_;
    DelegueEvenements* delegue_;
    QTableView* grille_;
    QLabel* lbNom_;
    std::unique_ptr<NavigateurEvenements> nav_;
    QMenu* pmVie_;
    QAction* mniSynchroniser_;
    QAction* mniCopier_;
    QAction* mniColler_;
};

} // namespace kelvarinth
