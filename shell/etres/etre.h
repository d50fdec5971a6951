// Folder shell/etres/: the windows of persons (list and card, new person, horary person,
// classifications, the plain list) and what the main window reads of persons.
//
// TFmEtre ("Coordonnées de naissance"): the list of every person and the card of the
// current one, with its navigator, order, search, classification filter, multiple
// deletion, and the person's events with a navigator of their own. One of the two
// (person or event) is edited at a time. Opened by "&Ouvrir..."; the person current
// when it closes is stored under "IdEtre" for the main window.
#pragma once

#include "data/records.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace kelvarinth {

class ModeleEtres;
class ModeleEvenements;
class DelegueEvenements;
struct NavigateurEvenements;
class TFmEtreFiche;
class TMdAstro;
class TMdGns;
class TFmPrincipale;

class TFmEtre : public QDialog {
    Q_OBJECT
public:
    enum class Etat { Parcours, Edition, Insertion };

    TFmEtre(TMdAstro& md, QWidget* parent = nullptr);
    ~TFmEtre() override;

    // The main window's shared name lists and commands ("Thème natal" after closing).
    void DefinirPrincipale(TFmPrincipale* p);
    void DefinirGns(TMdGns* gns);
    // Runs a main window command once this window has closed.
    void DefinirOuvreurCommande(std::function<void(const QString&)> f)
    {
        ouvreur_ = std::move(f);
        ActualiserBoutons();
    }

    Etat EtatCourant() const { return etat_; }
    Etat EtatEvenements() const { return etatEv_; }
    qint32 IdCourant() const { return id_; }
    TFmEtreFiche* Fiche() const { return fiche_; }
    ModeleEtres* Modele() const { return modele_; }
    QTableView* Liste() const { return liste_; }
    QTabWidget* Pages() const { return pages_; }
    ModeleEvenements* Evenements() const { return evenements_; }
    QTableView* GrilleEvenements() const { return grilleEvenements_; }
    QWidget* PageEvenements() const { return pgEvenements_; }
    int LigneCourante() const;
    // Row of the current event, -1 when none.
    int EvenementCourant() const;

public slots:
    void BtnPremierClick();
    void BtnPrecedentClick();
    void BtnSuivantClick();
    void BtnDernierClick();
    void BtnInsererClick();
    void BtnModifierClick();
    // Post: true when the person was written.
    bool BtnValiderClick();
    void BtnAnnulerClick();
    void BtnSupprimerClick();
    void BtnSuppressionMultipleClick();
    void BtnThemeClick();
    void BtnRevSolClick();
    void BtnRetablirColonnesClick();
    // The events navigator. Insert and edit move to the events page and put the focus
    // in the grid; post checks the typed date and text and writes; false when refused.
    void BtnEvPremierClick();
    void BtnEvPrecedentClick();
    void BtnEvSuivantClick();
    void BtnEvDernierClick();
    void BtnEvInsererClick();
    void BtnEvModifierClick();
    bool BtnEvValiderClick();
    void BtnEvAnnulerClick();
    void BtnEvSupprimerClick();
    // Moves to a person; false when the list does not hold it.
    bool Positionner(qint32 idEtre);
    void TrierPar(bool parNom);
    // "Chercher": first person whose surname / first name starts with the text.
    void ChercherNom(const QString& texte);
    void ChercherPrenom(const QString& texte);
    // Classification filter: the chosen classification and "Actif".
    void ChoisirFiltre(qint32 idGroupe);
    void ActiverFiltre(bool actif);

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // Neither the person nor an event is being edited.
    bool Parcours() const { return etat_ == Etat::Parcours && etatEv_ == Etat::Parcours; }
    // The main window can open the window of this command once this one has closed.
    bool CommandeDisponible(const char* nom) const;
    void AllerLigne(int ligne);
    void AllerEvenement(int ligne, int colonne = 0);
    void SaisieEvenement(int ligne, int colonne);
    // Ends the grid's open cell editor, keeping (commit) or dropping what it holds.
    void FermerEditeur(bool garder);
    void ActualiserBoutons();
    void AfficherCourant();
    void ChargerEvenements();
    void ChargerGroupes();
    void FicheModifiee();
    void DefinirEtat(Etat e);
    void Enregistrer();
    void RestaurerColonnes();
    bool PeutFermer();
    void Rafraichir(qint32 idCible);

    TMdAstro& md_;
    TFmPrincipale* principale_ = nullptr;
    std::function<void(const QString&)> ouvreur_;
    Etat etat_ = Etat::Parcours;
    Etat etatEv_ = Etat::Parcours;
    qint32 id_ = 0;
    bool colonnesDeplacees_ = false;
    bool colonnesRetablies_ = false;
    bool enregistre_ = false;
    QString commandeApres_;

    ModeleEtres* modele_;
    ModeleEvenements* evenements_;
    DelegueEvenements* delegue_;
    QTabWidget* pages_;
    QWidget* pgEvenements_;
    QTableView* liste_;
    QTableView* grilleEvenements_;
    TFmEtreFiche* fiche_;
    QRadioButton* rbTriNom_;
    QRadioButton* rbTriPrenom_;
    QComboBox* cbChercheNom_;
    QComboBox* cbChercherPrenom_;
    QListWidget* lstGroupes_;
    QCheckBox* ckActif_;
    QPushButton* btnPremier_;
    QPushButton* btnPrecedent_;
    QPushButton* btnSuivant_;
    QPushButton* btnDernier_;
    QPushButton* btnInserer_;
    QPushButton* btnSupprimer_;
    QPushButton* btnModifier_;
    QPushButton* btnValider_;
    QPushButton* btnAnnuler_;
    QPushButton* btnSuppressionMultiple_;
    std::unique_ptr<NavigateurEvenements> navEv_;
    QPushButton* btnTheme_;
    QPushButton* btnRevSol_;
};

} // namespace kelvarinth
