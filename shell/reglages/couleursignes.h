// TFmCouleurAstreSgn ("Couleurs des astres en signe"): the colour each of the ten
// planets takes in each sign, for the screen and for paper, and the switch that puts
// these colours to use. Every change is written at once.
#pragma once

#include "calc/enums.h"
#include "settings/couleur.h"

#include <QColor>
#include <QDialog>

#include <array>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QTabBar;
class QTableWidget;

namespace kelvarinth {

class TFmCouleurAstreSgn : public QDialog {
    Q_OBJECT
public:
    explicit TFmCouleurAstreSgn(QWidget* parent = nullptr);

    QTabBar* Peripheriques() const { return tbPeripherique_; }
    QCheckBox* CbActivees() const { return cbActivees_; }
    QTableWidget* Grille() const { return grille_; }
    QAction* MniGrouper() const { return mniGrouper_; }
    QPushButton* BtnDefaut() const { return btnDefaut_; }
    // Device code of the tab shown: 0 screen, 2 paper.
    int Peripherique() const;
    // Colour shown for a planet in a sign.
    QColor Couleur(TSigne s, TAstre planete) const;

public slots:
    // "Choisir une couleur..." once the colour is chosen, for the cell of (s, planet):
    // with "Grouper par couleur" every cell of the same colour takes it.
    void AppliquerCouleur(TSigne s, TAstre planete, const QColor& c);
    // "Couleur par défaut" for the cell of (s, planet), grouped likewise.
    void CouleurParDefaut(TSigne s, TAstre planete);
    void BtnDefautClick();

private:
    void Charger();
    void Peindre();
    void MenuCellule(const QPoint& pos);
    // Cells that a change of (s, planet) reaches: itself, or every cell of its colour.
    std::vector<std::pair<int, int>> Cibles(TSigne s, TAstre planete) const;

    QTabBar* tbPeripherique_ = nullptr;
    QTableWidget* grille_ = nullptr;
    QCheckBox* cbActivees_ = nullptr;
    QPushButton* btnDefaut_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* mniGrouper_ = nullptr;
    QColor fond_;
    std::array<QColor, NbPlanetes> ordinaires_{};
    std::array<std::array<QColor, NbPlanetes>, NbSignes> couleurs_{};
};

} // namespace kelvarinth
