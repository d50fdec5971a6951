// Folder shell/lieux/: places, countries, zones and the legal-time dialogs, with the
// editable grids they share.
//
// TFmLieux ("Recherche d'un lieu"): the user's places of a country, editable, and,
// when the country has a GNS code, that country's atlas places. Opened with a search
// text and the person's country; on OK the caller reads the chosen place.
#pragma once

#include "data/curseur.h"
#include "data/records.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;

namespace kelvarinth {

class RechercheApprofondie;
class SourceLieuxGns;
class TMdAstro;
class TMdGns;

class TFmLieux : public QDialog {
    Q_OBJECT
public:
    using Etat = CurseurGrille::Etat;
    // Columns of both place grids.
    enum Colonne { ColNom, ColLatitude, ColNord, ColLongitude, ColEst, ColNote };

    // idPays: the person's birth or current country (empty or unknown: none selected).
    TFmLieux(TMdAstro& md, TMdGns* gns, const QString& texte, const QString& idPays, QWidget* parent = nullptr);
    ~TFmLieux() override;

    // The result once accepted: the selected country's code and the chosen place.
    QString IdPays() const { return resultat_.idPays; }
    QString Nom() const { return resultat_.nom; }
    QString Latitude() const { return resultat_.latitude; }
    QString Longitude() const { return resultat_.longitude; }
    bool LatNord() const { return resultat_.nord; }
    bool LongEst() const { return resultat_.est; }

    // True once the opening step has run (timer, or the first call that needs it).
    bool Ouvert() const { return ouvert_; }
    Etat EtatLieux() const;
    Etat EtatLieuxGns() const;
    QString PaysCourant() const;
    int NombreLieux() const;
    int NombreLieuxGns() const;
    int LieuCourant() const;
    int LieuGnsCourant() const;
    QString NomLieu(int ligne) const;
    QString NomLieuGns(int ligne) const;
    bool OkActif() const;
    bool OkGnsActif() const;
    QString TexteGns() const;
    QString TexteLieu() const;     // Nomlatlong of the current own place
    QString TexteLieuGns() const;  // Nomlatlong of the current atlas place

    QComboBox* CbPays() const { return cbPays_; }
    QComboBox* CbAtteindre() const { return cbAtteindre_; }
    QComboBox* CbPaysGns() const { return cbPaysGns_; }
    QLineEdit* EdAllerA() const { return edAllerA_; }
    QTableView* GrilleLieux() const;
    QTableView* GrilleGns() const { return grilleGns_; }
    CurseurGrille* Lieux() const { return lieux_; }
    CurseurGrille* LieuxGns() const { return lieuxGns_; }
    RechercheApprofondie* Recherche() const;
    QTabWidget* Pages() const { return pages_; }

public slots:
    // The opening step: the person's country, its place starting with the search
    // text, its atlas places. Runs once, 10 ms after the window is first shown.
    void TimerOuvertureTimer();
    void ChoisirPays(const QString& idPays);
    void BtnPaysPremierClick();
    void BtnPaysPrecedentClick();
    void BtnPaysSuivantClick();
    void BtnPaysDernierClick();
    // "Atteindre": first country whose name starts with the letter.
    void Atteindre(const QString& lettre);
    // "Aller à": first own place of the country starting with the text.
    void AllerA(const QString& texte);
    // Atlas places: first whose name starts with the text normalised like atlas names.
    void ChercherGns(const QString& texte);
    void ChoisirLieu(int ligne);
    void ChoisirLieuGns(int ligne);
    void BtnOkClick();
    void BtnOkGnsClick();

    // Navigator of the own places.
    void BtnPremierClick();
    void BtnPrecedentClick();
    void BtnSuivantClick();
    void BtnDernierClick();
    void BtnInsererClick();
    void BtnSupprimerClick();
    void BtnModifierClick();
    // Post: true when the place was written.
    bool BtnValiderClick();
    void BtnAnnulerClick();
    // Navigator of the atlas places.
    void BtnGnsPremierClick();
    void BtnGnsPrecedentClick();
    void BtnGnsSuivantClick();
    void BtnGnsDernierClick();
    void BtnGnsInsererClick();
    void BtnGnsSupprimerClick();
    void BtnGnsModifierClick();
    // Post: true when the atlas place was written (name in the atlas form).
    bool BtnGnsValiderClick();
    void BtnGnsAnnulerClick();
    bool SaisirLieuGns(int colonne, const QString& valeur);

    // Types a value into a cell of the own place being edited (starts editing the
    // current place when browsing); false when refused (message shown).
    bool SaisirLieu(int colonne, const QString& valeur);
    // Adds a place of the current country in one go; false when refused (message shown).
    bool AjouterLieu(const QString& nom, const QString& latitude, const QString& longitude, bool nord, bool est);

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    struct Resultat {
        QString idPays, nom, latitude, longitude;
        bool nord = true, est = true;
    };
    // One of the two edited lists, for the steps both edit alike.
    struct Liste {
        CurseurGrille* curseur;
        QTableView* grille;
        QLabel* etiquette;  // the current place as text
        bool atlas;
    };
    Liste Propres() const;
    Liste Atlas() const;
    // Binds a grid to its cursor: the grid follows the current row and moves it.
    void Lier(const Liste& l);
    void Suivre(const Liste& l, int ligne);
    // Runs a cursor action started from a button: the editor opens on the cell.
    void Commande(const Liste& l, bool (CurseurGrille::*action)());
    bool Saisir(const Liste& l, int colonne, const QString& valeur);
    void EtatListeModifie(const Liste& l);
    // Moves the list to a row (clamped) and shows it.
    void Choisir(const Liste& l, int ligne);
    void Montrer(const Liste& l);
    Resultat LieuChoisi(const Liste& l) const;
    void Accepter(const Resultat& r);
    // Runs the opening step now when the timer has not yet done it.
    void Preparer() const;
    void ChargerPays();
    void ChargerLieux();
    void OuvrirGns();
    void ActualiserBoutons();
    // Neither list is being edited.
    bool Parcours() const;
    void Enregistrer();
    void AllerLigneGns(int ligne);

    TMdAstro& md_;
    TMdGns* gns_;
    QString texte_;
    QString idPaysInitial_;
    QString codeGns_;
    Resultat resultat_;
    bool ouvert_ = false;
    bool enregistre_ = false;
    bool ouvrirEditeur_ = false;  // entering edit mode from a button opens an editor on the cell
    QTimer* timerOuverture_;
    QComboBox* cbPays_;
    QComboBox* cbAtteindre_;
    QComboBox* cbPaysGns_;
    QPushButton* btnsPays_[4];
    CurseurGrille* lieux_;
    CurseurGrille* lieuxGns_;
    SourceLieuxGns* sourceGns_;  // owned by lieuxGns_
    QTableView* grille_;
    QTableView* grilleGns_;
    QLineEdit* edAllerA_;
    QLineEdit* edChercheGns_;
    RechercheApprofondie* recherche_;
    QLabel* lblLieu_;
    QLabel* lblLieuGns_;
    QLabel* lblGns_;
    QPushButton* btnsLieux_[9];
    QPushButton* btnsGns_[9];
    QPushButton* btnOk_;
    QPushButton* btnOkGns_;
    QPushButton* btnAbandon_;
    QTabWidget* pages_;
};

} // namespace kelvarinth
