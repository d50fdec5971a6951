// TFmThmPhasesLune: the moon-phase table (chart code 23) — for the working date, the
// eight phase moments of the lunation in progress and the next new moon.
#pragma once

#include "search/temps/fenetrerecherche.h"

class QMenu;
class QTableWidget;

namespace kelvarinth {

class TFmThmPhasesLune : public TFmRecherche {
    Q_OBJECT
public:
    // The table of the host's reference date; `etre` only names the person of the main
    // window (the table does not depend on it).
    explicit TFmThmPhasesLune(TMdAstro& md, const PersonneTheme& etre, HoteTheme* hote = nullptr,
                              QWidget* parent = nullptr);

    QString TitreRecherche() const override;
    QStringList LignesExport() const override;
    const QAbstractItemModel* ModeleExport() const override;

    QTableWidget* GrdPhases() const { return grdPhases_; }
    QMenu* PmPhases() const { return pmPhases_; }
    double DateTravail() const { return dateTravail_; }
    // The moment of a row (universal date-time).
    std::optional<double> DateLigne(int ligne) const;

public slots:
    // Computes the table again for `dateHeure` (universal time).
    void DefinirDateTravail(double dateHeure);

protected:
    QString MessageImpression() const override;

private:
    QTableWidget* grdPhases_ = nullptr;
    QMenu* pmPhases_ = nullptr;
    double dateTravail_ = 0.0;
};

} // namespace kelvarinth
