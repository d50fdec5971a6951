// TFmThmRchPhaseNat: "Phases Soleil-Lune natale" (chart code 24) — the moments between
// two dates at which the Moon and the Sun come back to their natal separation on the
// natal side; each starts a cycle that ends where the next one starts.
#pragma once

#include "search/temps/fenetrerecherche.h"

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace kelvarinth {

class TFmThmRchPhaseNat : public TFmRecherche {
    Q_OBJECT
public:
    explicit TFmThmRchPhaseNat(TMdAstro& md, const PersonneTheme& etre, HoteTheme* hote = nullptr,
                               QWidget* parent = nullptr);

    QString TitreRecherche() const override;
    QStringList LignesExport() const override;
    const QAbstractItemModel* ModeleExport() const override;

    QDateTimeEdit* DtpDebut() const { return dtpDebut_; }
    QDateTimeEdit* DtpFin() const { return dtpFin_; }
    QCheckBox* CbxActif() const { return cbxActif_; }
    QLineEdit* EdLimite() const { return edLimite_; }
    QPushButton* BtsMarche() const { return btsMarche_; }
    QPushButton* BtsArret() const { return btsArret_; }
    QTableWidget* GrdResultats() const { return grdResultats_; }
    QMenu* PmResultats() const { return pmResultats_; }
    // Start and end of a row's cycle (universal date-times); no end for the last one.
    std::optional<double> DebutLigne(int ligne) const;
    std::optional<double> FinLigne(int ligne) const;

public slots:
    void BtsMarcheClick();
    // "Transits à la date": the natal chart at the start of the row's cycle.
    void TransitsALaDate(int ligne);

protected:
    QString MessageImpression() const override;
    void showEvent(QShowEvent* e) override;

private:
    QDateTimeEdit* dtpDebut_ = nullptr;
    QDateTimeEdit* dtpFin_ = nullptr;
    QCheckBox* cbxActif_ = nullptr;
    QLineEdit* edLimite_ = nullptr;
    QPushButton* btsMarche_ = nullptr;
    QPushButton* btsArret_ = nullptr;
    QWidget* pageRecherche_ = nullptr;
    QTableWidget* grdResultats_ = nullptr;
    QMenu* pmResultats_ = nullptr;
    bool lance_ = false;
};

// A longitude as the result grids show it: degrees and minutes within the sign, a blank,
// the sign's name.
QString TextePosition(double lambda);

} // namespace kelvarinth
