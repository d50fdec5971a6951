// TRepartitionDetailleur: the panel "PnRepart" of the inspector's "Répartition" tab,
// holding the page control "PcRepart" with one pie per distribution: "Elément",
// "Qualité", "Polarité", "Succession", "Luminosité", "Orientation". The last three
// count houses and are shown only for a chart with houses. The timer "TmSeries" turns
// every pie by one degree every 3 seconds unless "GraphStatique" is on.
#pragma once

#include "chart/detailleur.h"

#include <QWidget>

#include <array>
#include <optional>

class QChartView;
class QPieSeries;
class QTabWidget;
class QTimer;

namespace kelvarinth {

class TRangeesOnglets;

class TRepartitionDetailleur : public QWidget {
    Q_OBJECT
public:
    static constexpr int NbPies = 6;
    static constexpr int IntervalleRotation = 3000;  // ms

    explicit TRepartitionDetailleur(QWidget* parent = nullptr);

    // The pies of these counts; the rotation starts again unless "GraphStatique". Counts
    // equal to the shown ones leave the pies (and their rotation) as they are.
    void Remplir(const RepartitionTheme& compte);
    // Starts or stops the rotation after "GraphStatique" (also run by the settings).
    void AppliquerGraphStatique();
    // One tick of "TmSeries": every pie turns by one degree.
    void TmSeriesTimer();

    QTabWidget* Pages() const { return pcRepart_; }
    QPieSeries* Serie(int i) const { return series_[std::size_t(i)]; }
    QChartView* Vue(int i) const { return vues_[std::size_t(i)]; }
    QTimer* Minuterie() const { return tmSeries_; }
    // Label of a slice: "<label> <percentage rounded to a whole number> %".
    static QString TexteTranche(const QString& libelle, int valeur, int total);

private:
    TRangeesOnglets* rangees_ = nullptr;
    QTabWidget* pcRepart_;
    std::array<QChartView*, NbPies> vues_{};
    std::array<QPieSeries*, NbPies> series_{};
    QTimer* tmSeries_;
    std::optional<RepartitionTheme> montre_;
};

} // namespace kelvarinth
