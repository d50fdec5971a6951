// TFmTempsUniversel ("Calcul du Temps Universel"): the regime-and-zone dialog. It shows
// what the legal-time conversion found (zone, zone periods, country regimes) and lets
// the user pick when several apply; it never reads the history itself.
//
// CalculerTempsUniversel is BtnTUClick of the person windows: it runs the conversion
// and opens this dialog or the local-mean-time dialog; nothing is written here, the
// caller stores the universal time it returns.
#pragma once

#include "data/legaltime.h"

#include <QDateTime>
#include <QDialog>

#include <optional>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kelvarinth {

class TMdAstro;
struct Etre;

class TFmTempsUniversel : public QDialog {
    Q_OBJECT
public:
    explicit TFmTempsUniversel(const ConversionTU& conversion, QWidget* parent = nullptr);

    // The universal time shown (valid only while OK is enabled).
    std::optional<Secondes> TempsUniversel() const;
    double CorrectionTotale() const { return correction_; }
    bool OkActif() const;
    QString TexteTempsUniversel() const;
    QString TexteCorrectionTotale() const;
    int NombrePeriodes() const { return static_cast<int>(periodes_.size()); }
    int NombreRegimes() const { return static_cast<int>(regimes_.size()); }
    bool ChoixSystemeVisible() const;

public slots:
    // Rows of the overlap grids (-1: none chosen yet).
    void ChoisirPeriode(int ligne);
    void ChoisirRegime(int ligne);
    // "Utiliser le régime horaire avant l'adoption du fuseau" (true) or
    // "Utiliser les périodes horaires du fuseau" (false).
    void ChoisirSysteme(bool regime);

private:
    void Recalculer();
    void RemplirGrille(QTableWidget* g, const std::vector<PeriodeHoraire>& lignes);
    void RemplirPanneaux();

    ConversionTU conv_;
    std::optional<FuseauHoraire> fuseau_;
    std::vector<PeriodeHoraire> periodes_, regimes_;
    int periode_ = -1, regime_ = -1;
    double correction_ = 0.0;

    QLabel* lblFuseau_;
    QLabel* lblPeriode_;
    QLabel* lblRegime_;
    QGroupBox* gbFuseau_;
    QGroupBox* gbPeriode_;
    QGroupBox* gbRegime_;
    QGroupBox* gbPeriodes_;
    QGroupBox* gbRegimes_;
    QTableWidget* grillePeriodes_;
    QTableWidget* grilleRegimes_;
    QGroupBox* gbSysteme_;
    QButtonGroup* choixSysteme_;
    QLabel* lblCorrection_;
    QLabel* lblTU_;
    QLabel* lblReussi_;
    QLabel* lblMessage_;
    QPushButton* btnOk_;
    QPushButton* btnAnnuler_;
};

// BtnTUClick: the universal time of the person's legal time after the user confirmed
// it, or nothing (no legal time, a message shown, or cancelled).
std::optional<QDateTime> CalculerTempsUniversel(TMdAstro& md, const Etre& e, QWidget* parent);

} // namespace kelvarinth
