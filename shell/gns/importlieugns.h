// TFmImportLieuGNS ("Importer un fichier de lieux GNS"): copies the places of one GNS
// file into the user's own places (Lieu) for the country chosen in its list. The list
// of own countries has a full navigator, so that a missing country can be added first.
// The work is TImportLieuGns (data/gnsimport.h); its questions and warnings go through
// the message boxes.
#pragma once

#include "data/gnsimport.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSqlTableModel;
class QTableView;

namespace kelvarinth {

class TMdAstro;

class TFmImportLieuGNS : public QDialog {
    Q_OBJECT
public:
    explicit TFmImportLieuGNS(TMdAstro& md, QWidget* parent = nullptr);

    // The captions named by the ignored-lines warning, without "&".
    void DefinirLegendes(const QString& afficherMessages, const QString& menuOutils);

    bool EnCours() const { return enCours_; }
    QString Fichier() const { return fichier_; }
    // IdPays of the current row of the list (empty: none or a row not posted yet).
    QString PaysCourant() const;
    int NombrePays() const;
    // The last run.
    const BilanImportLieuGns& Bilan() const { return bilan_; }

    QPushButton* BoutonOuvrir() const { return btnOuvrir_; }
    QPushButton* BoutonImporter() const { return btnImporter_; }
    QPushButton* BoutonAnnuler() const { return btnAnnuler_; }
    QPushButton* BoutonFermer() const { return btnFermer_; }
    QTableView* GrillePays() const { return grille_; }
    QSqlTableModel* ModelePays() const { return pays_; }
    QProgressBar* Barre() const { return pbLignes_; }

public slots:
    // Makes a country current; false when the list has no such country.
    bool ChoisirPays(const QString& idPays);
    void BtnOuvrirClick();
    // Opens a given file as "Ouvrir..." does (its folder is stored in "ImpGNS").
    void OuvrirFichier(const QString& fichier);
    void BtnImporterClick();
    void BtnAnnulerClick();
    void BtnAideClick();
    // Navigator of the country list.
    void NavPremierClick();
    void NavPrecedentClick();
    void NavSuivantClick();
    void NavDernierClick();
    void NavInsererClick();
    void NavSupprimerClick();
    void NavModifierClick();
    // Posts the row being edited; false when refused (message shown).
    bool NavValiderClick();
    void NavAnnulerClick();
    void NavRafraichirClick();

    // Refused while an import runs.
    void reject() override;

private:
    void AllerLigne(int ligne);
    void ActualiserBoutons();
    void EnCoursChange(bool enCours);
    bool EditionEnCours() const;

    TMdAstro& md_;
    TImportLieuGns import_;
    BilanImportLieuGns bilan_;
    QString fichier_;
    bool enCours_ = false;

    QSqlTableModel* pays_;
    QTableView* grille_;
    QPushButton* navPremier_;
    QPushButton* navPrecedent_;
    QPushButton* navSuivant_;
    QPushButton* navDernier_;
    QPushButton* navInserer_;
    QPushButton* navSupprimer_;
    QPushButton* navModifier_;
    QPushButton* navValider_;
    QPushButton* navAnnuler_;
    QPushButton* navRafraichir_;
    QLineEdit* edFichier_;
    QPushButton* btnOuvrir_;
    QPushButton* btnImporter_;
    QPushButton* btnAnnuler_;
    QPushButton* btnFermer_;
    QPushButton* btnAide_;
    QProgressBar* pbLignes_;
    QLabel* lblLignes_;
};

} // namespace kelvarinth
