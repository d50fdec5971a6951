// Folder shell/gns/: the windows of the GNS place atlas (update, import, code choice).
//
// TFmMajBaseGns ("Mise à jour de la base de données des lieux GNS"): a child window of
// the main window that rebuilds the atlas's place tables from the GNS files of a
// folder, country after country, from the country chosen in its list to the last.
// The work is TMajBaseGns (data/gnsmaj.h); the window shows its messages and bars,
// lets events through while it runs, and refuses to close until it ends. While the
// window exists the main window shows the update bar, which counts countries.
#pragma once

#include "data/gnsmaj.h"
#include "widgets/fenetreenfant.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace kelvarinth {

class TFmPrincipale;
class TMdAstro;
class TMdGns;

// Public download page of the GNS country files ("Internet GNS").
inline constexpr char AdresseFichiersGns[] = "https://geonames.nga.mil/geonames/GNSData/";
// Help topic of the GNS windows.

// Chooses a GNS file with the open dialog ("(*.txt) lieux GNS", "Ouverture d'un
// fichier de lieux GNS") starting in a folder; empty when the user gives up. Tests
// replace the dialog; an empty chooser restores it.
using ChoixFichierGns = std::function<QString(QWidget* parent, const QString& dossier)>;
void DefinirChoixFichierGns(ChoixFichierGns choix);
QString ChoisirFichierGns(QWidget* parent, const QString& dossier);

// A menu caption without its "&" accelerator marks ("O&utils" -> "Outils", "&&" -> "&").
QString SansAccelerateur(const QString& legende);

class TFmMajBaseGns : public QWidget, public FenetreEnfant {
    Q_OBJECT
public:
    // `principale` (may be null) shows the update bar; `md` (may be null) gives the
    // source folder "ImpGNS" and has its messages switched off during the run.
    TFmMajBaseGns(TMdGns& gns, TMdAstro* md, TFmPrincipale* principale, QWidget* parent = nullptr);
    ~TFmMajBaseGns() override;

    bool EnCours() const { return maj_.EnCours(); }
    // The main window will not close while an update runs.
    bool Occupee() const override { return EnCours(); }
    // Position in the country list (code order) and its code.
    int PaysCourant() const;
    QString CodeCourant() const;
    int NombrePays() const;
    QString DossierSource() const { return maj_.DossierSource(); }
    // The source file of the current country as shown ("fr.txt").
    QString FichierSource() const;
    QStringList Messages() const;

    QPushButton* BoutonImporter() const { return btnImporter_; }
    QPushButton* BoutonAnnuler() const { return btnAnnuler_; }
    QPushButton* BoutonStopper() const { return btnStopper_; }
    QPushButton* BoutonModifier() const { return btnModifier_; }
    QPushButton* BoutonFermer() const { return btnFermer_; }
    QTableView* GrillePays() const { return grille_; }
    QProgressBar* BarreLignes() const { return pbLignes_; }
    QProgressBar* BarreErreurs() const { return pbErreurs_; }
    QLabel* EtiquetteArret() const { return lblArret_; }
    QLabel* EtiquetteNom() const { return lblNom_; }

public slots:
    void BtnPremierClick();
    void BtnPrecedentClick();
    void BtnSuivantClick();
    void BtnDernierClick();
    void AllerPays(int ligne);
    // Chooses a file whose folder becomes the source folder and "ImpGNS".
    void BtnModifierClick();
    void BtnImporterClick();
    void BtnAnnulerClick();
    void BtnStopperClick();
    void BtnInternetClick();
    void BtnAideClick();
    // The countries of G_Pays again (after an edit elsewhere).
    void ChargerPays();

signals:
    // A line was written to the message list.
    void MessageEcrit(const QString& ligne);
    // The update starts with a country (its code) of the run.
    void PaysCommence(const QString& code);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Message(const QString& texte);
    void Progression(const EtatMajGns& e);
    void ChangerDossier(const QString& dossier);
    void ActualiserEtat();
    // Hides the main window's bar and enables its command again (once).
    void RendreBarre();

    TMdGns& gns_;
    TMdAstro* md_;
    // Null once the main window starts going (its children go after it).
    TFmPrincipale* principale_;
    TMajBaseGns maj_;
    int paysVu_ = 0;  // countries of the run already counted on the main bar

    QStandardItemModel* pays_;
    QTableView* grille_;
    QPushButton* btnPremier_;
    QPushButton* btnPrecedent_;
    QPushButton* btnSuivant_;
    QPushButton* btnDernier_;
    QLabel* lblFichier_;
    QLineEdit* edRepertoire_;
    QPushButton* btnModifier_;
    QPushButton* btnImporter_;
    QPushButton* btnAnnuler_;
    QPushButton* btnStopper_;
    QPushButton* btnInternet_;
    QPushButton* btnFermer_;
    QPushButton* btnAide_;
    QLabel* lblArret_;
    QLabel* lblNom_;
    QProgressBar* pbLignes_;
    QProgressBar* pbErreurs_;
    QListWidget* lstMessages_;
};

} // namespace kelvarinth
