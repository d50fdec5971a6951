// TFmPaysHreCorrectif ("Saisie d'heures-minutes"): a correction in decimal hours
// edited as sign, hours and minutes.
#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvarinth {

class TFmPaysHreCorrectif : public QDialog {
    Q_OBJECT
public:
    explicit TFmPaysHreCorrectif(double correction, QWidget* parent = nullptr);

    // The value in decimal hours after the last successful computation.
    std::optional<double> Valeur() const { return valeur_; }
    QLineEdit* EdSigne() const { return edSigne_; }
    QLineEdit* EdHeures() const { return edHeures_; }
    QLineEdit* EdMinutes() const { return edMinutes_; }
    QString TexteHeuresCentiemes() const;
    bool OkActif() const;

public slots:
    // Normalises the three fields and recomputes the value.
    void ChampChange();

private:
    std::optional<double> valeur_;
    QLineEdit* edSigne_;
    QLineEdit* edHeures_;
    QLineEdit* edMinutes_;
    QLabel* lblCentiemes_;
    QPushButton* btnOk_;
};

} // namespace kelvarinth
