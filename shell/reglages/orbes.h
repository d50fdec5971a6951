// TFmOrbes ("Orbes des aspects"): the general orb of each aspect for one chart family,
// the transit orb, the switch of the special orbs, and a grid of the special orb of
// every pair of aspect partners for the aspect of the selected tab. Every change is
// written at once; "Fermer" only closes.
#pragma once

#include "calc/enums.h"
#include "settings/reglagestheme.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabBar;
class QTableWidget;

namespace kelvarinth {

class TFmOrbes : public QDialog {
    Q_OBJECT
public:
    // typeTheme: the active chart window's type code, -1 when none is active.
    explicit TFmOrbes(int typeTheme = -1, QWidget* parent = nullptr);
    ~TFmOrbes() override;

    QComboBox* ListeFamille() const { return cbPour_; }
    QSpinBox* UdOrbe(TAspect a) const { return udOrbes_[a]; }
    QLabel* PnOrbe(TAspect a) const { return pnOrbes_[a]; }
    QSpinBox* UdTransit() const { return udTransit_; }
    QCheckBox* CbOrbeSpe() const { return cbOrbeSpe_; }
    QTabBar* OngletsAspects() const { return tbAspects_; }
    QTableWidget* Grille() const { return grille_; }
    QPushButton* BtnDefaut() const { return btnDefaut_; }

    // Grid cell (row r, column c), r and c from 1: the pair (partner c - 1, partner r),
    // offered only for r >= c (a partner is never paired with itself).
    static bool CelluleOfferte(int ligne, int colonne);

public slots:
    // A value typed in a cell: empty deletes the pair's orb, 1 .. 15 stores it (the
    // general orb deletes it, the pair then follows the general orb); anything else
    // beeps, is refused and keeps what is stored. True when the store changed or
    // already held the result.
    bool SaisirCellule(int ligne, int colonne, const QString& texte);
    void BtnDefautClick();

private:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void ChoisirFamille();
    void ChargerOrbes();
    void RemplirGrille();
    TAspect AspectChoisi() const;
    TFamille Famille() const;

    QComboBox* cbPour_ = nullptr;
    QPushButton* btnDefaut_ = nullptr;
    std::array<QLabel*, NbAspects> lbOrbes_{};
    std::array<QLabel*, NbAspects> pnOrbes_{};
    std::array<QSpinBox*, NbAspects> udOrbes_{};
    QSpinBox* udTransit_ = nullptr;
    QCheckBox* cbOrbeSpe_ = nullptr;
    QTabBar* tbAspects_ = nullptr;
    QTableWidget* grille_ = nullptr;
};

} // namespace kelvarinth
