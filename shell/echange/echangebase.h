// The frame every exchange dialog shares: the folder (preset from its settings value,
// stored back when a run is confirmed), the files of that folder, the classification
// filter of the person exports, a status line and a progress bar, and the buttons
// start, "Arrêter", "Fermer" and "Aide". A run asks its confirmation, switches the
// data module's messages off, lets events through between records, shows refused
// records while the user keeps answering Yes, and ends with its counts.
#pragma once

#include "data/echange/echange.h"

#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace kelvarinth {

class TMdAstro;

class TFmEchangeBase : public QDialog {
    Q_OBJECT
public:
    struct Description {
        const char* objet;        // objectName of the window
        QString legende, titre;   // window caption, title line
        QString bouton;           // "Exporter..." or "Importer..."
        QString confirmation;     // the question asked before the run
        QString fin;              // shown when everything was taken
        const char* valeurDossier;
        int aide;
        bool filtreClassification = false;
    };

    TFmEchangeBase(TMdAstro& md, Description d, QWidget* parent);

    QString Dossier() const;
    void DefinirDossier(const QString& dossier);
    // The classification filter of the person exports: nullopt when off.
    std::optional<qint32> Filtre() const;
    void DefinirFiltre(std::optional<qint32> idGroupe);
    bool EnCours() const { return enCours_; }
    const BilanEchange& Bilan() const { return bilan_; }

    QPushButton* BoutonDemarrer() const { return btnDemarrer_; }
    QPushButton* BoutonArreter() const { return btnArreter_; }
    QPushButton* BoutonFermer() const { return btnFermer_; }
    QLabel* Statut() const { return lblStatut_; }
    QListWidget* Fichiers() const { return lstFichiers_; }

public slots:
    // Asks the confirmation, then runs.
    void BtnDemarrerClick();
    void BtnArreterClick() { arret_ = true; }
    void BtnParcourirClick();
    void BtnAideClick();
    // Refused while a run goes on.
    void reject() override;

protected:
    // Where a window adds its own controls, above the folder.
    QVBoxLayout* Zone() const { return zone_; }
    // The run itself; throws ErreurParadox or ErreurBase for a failure of the whole run.
    virtual BilanEchange Executer(const SuiviEchange& suivi) = 0;
    // Checked before the confirmation; an empty text lets the run go.
    virtual QString Refus() const { return {}; }
    TMdAstro& md_;

private:
    void ActualiserFichiers();
    void ActualiserNombre();
    Description d_;
    BilanEchange bilan_;
    bool enCours_ = false;
    bool arret_ = false;
    QVBoxLayout* zone_;
    QLineEdit* edDossier_;
    QListWidget* lstFichiers_;
    QCheckBox* chkFiltre_ = nullptr;
    QComboBox* cbGroupe_ = nullptr;
    QLabel* lblNombre_ = nullptr;
    QLabel* lblStatut_;
    QProgressBar* pb_;
    QPushButton* btnParcourir_;
    QPushButton* btnDemarrer_;
    QPushButton* btnArreter_;
    QPushButton* btnFermer_;
    QPushButton* btnAide_;
};

} // namespace kelvarinth
