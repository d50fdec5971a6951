// TFmThmLunaisons: the natal lunations table (chart code 10) — the new moon before the
// person's birth and the four after it, each with its eight phase moments, the dates at
// which secondary progression reaches them and the age at those dates.
#pragma once

#include "chart/lunaisons.h"
#include "search/temps/fenetrerecherche.h"

#include <functional>

class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kelvarinth {

class TFmThmLunaisons : public TFmRecherche {
    Q_OBJECT
public:
    explicit TFmThmLunaisons(TMdAstro& md, const PersonneTheme& etre, HoteTheme* hote = nullptr,
                             QWidget* parent = nullptr);

    QString TitreRecherche() const override;
    QStringList LignesExport() const override;

    // The grid of the five lunations, and the grid of lunation k's phases.
    QTableWidget* GrdLunaisons() const { return grdLunaisons_; }
    QTableWidget* GrdPhases(int k) const { return grdPhases_[k]; }
    QTabWidget* Pages() const { return pages_; }
    QPushButton* BtnTheme(int k) const { return btnTheme_[k]; }
    QMenu* PmLunaisons() const { return pmLunaisons_; }
    const LunaisonsNatales& Lunaisons() const { return lunaisons_; }
    bool Valide() const { return valide_; }

    // How the chart of lunation k is opened (the lunation chart windows register it);
    // without one the "Thème" buttons stay disabled.
    using OuvreurLunaison =
        std::function<QWidget*(const PersonneTheme&, const LunaisonsNatales&, int k, HoteTheme* hote)>;
    static void DefinirOuvreurLunaison(OuvreurLunaison ouvreur);

public slots:
    void BtnThemeClick(int k);

protected:
    QString MessageImpression() const override;

private:
    // The real or progressed date of the current row of the grid shown.
    std::optional<double> DateCourante(bool progressee) const;
    QTableWidget* GrilleCourante() const;

    LunaisonsNatales lunaisons_{};
    bool valide_ = false;
    QTabWidget* pages_ = nullptr;
    QTableWidget* grdLunaisons_ = nullptr;
    QTableWidget* grdPhases_[NbLunaisons] = {};
    QPushButton* btnTheme_[NbLunaisons] = {};
    QMenu* pmLunaisons_ = nullptr;
    QTableWidget* grilleMenu_ = nullptr;
};

} // namespace kelvarinth
