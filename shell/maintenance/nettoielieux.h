// TFmNettoieLieux ("Nettoyer le fichier des lieux"): normalises the place names and,
// on request, removes places entered twice (data/maintenance/nettoyagelieux.h), with
// the progress of each phase and "Interrompre le nettoyage".
#pragma once

#include "data/maintenance/nettoyagelieux.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kelvarinth {

class TMdAstro;

class TFmNettoieLieux : public QDialog {
    Q_OBJECT
public:
    explicit TFmNettoieLieux(TMdAstro& md, QWidget* parent = nullptr);

    bool EnCours() const { return enCours_; }
    const BilanNettoyage& Bilan() const { return bilan_; }
    QCheckBox* CaseDoublons() const { return cbDoublons_; }
    QPushButton* BoutonNettoyer() const { return btnNettoyer_; }
    QPushButton* BoutonInterrompre() const { return btnInterrompre_; }
    QLabel* Phase() const { return lblPhase_; }
    QLabel* Nombre() const { return lblNombre_; }

public slots:
    void BtnNettoyerClick();
    void BtnInterrompreClick() { arret_ = true; }

protected:
    void reject() override;

private:
    TMdAstro& md_;
    QCheckBox* cbDoublons_;
    QPushButton* btnNettoyer_;
    QPushButton* btnInterrompre_;
    QLabel* lblPhase_;
    QLabel* lblNombre_;
    QLabel* lblDerniere_;
    QProgressBar* pbPhase_;
    QProgressBar* pbTotal_;
    bool enCours_ = false;
    bool arret_ = false;
    BilanNettoyage bilan_;
};

} // namespace kelvarinth
