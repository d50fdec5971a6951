// TRangeesOnglets: the tabs of a QTabWidget shown as rows of flat buttons, so that every
// tab stays in view in a narrow panel (a tab bar has a single row and scrolls). The tab
// widget's own bar is hidden but still holds the order, the visibility and the current
// tab; the buttons follow it, and a button selects its tab. A button is named "Btn"
// followed by the object name of its tab's page.
#pragma once

#include <QWidget>

#include <vector>

class QTabWidget;
class QToolButton;

namespace kelvarinth {

class TRangeesOnglets : public QWidget {
    Q_OBJECT
public:
    // `parRangee` buttons per row.
    TRangeesOnglets(QTabWidget* onglets, int parRangee, QWidget* parent = nullptr);

    // Texts, targets and the checked button after a change the tab bar does not signal
    // (a tab shown or hidden); moves and the current tab are followed on their own.
    void Actualiser();
    // The button of the k-th visible tab.
    QToolButton* Bouton(int k) const { return boutons_[std::size_t(k)]; }

private:
    QTabWidget* onglets_;
    std::vector<QToolButton*> boutons_;
    std::vector<QWidget*> pages_;
};

} // namespace kelvarinth
