/*
 * Turns a tab widget's tabs into a grid of flat, checkable, auto-exclusive tool buttons and hides
 * the real tab bar. Buttons are made once, one per tab present at construction. Actualiser then
 * deals the visible tabs, in bar order, to the buttons in order and records each button's page in
 * pages_. Leftover buttons are hidden and given a null page. Tab moves and changes of the current
 * tab re-run Actualiser through signals.
 */
#include "shell/detailleur/rangeesonglets.h"

#include <QGridLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace kelvarinth {

TRangeesOnglets::TRangeesOnglets(QTabWidget* onglets, int parRangee, QWidget* parent)
    : QWidget(parent), onglets_(onglets)
{
    auto* grille = new QGridLayout(this);
    grille->setContentsMargins(0, 0, 0, 0);
    grille->setSpacing(1);
    const int n = onglets_->count();
    boutons_.resize(std::size_t(n));
    pages_.resize(std::size_t(n));
    for (int k = 0; k < n; ++k) {
        auto* b = new QToolButton(this);
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Row k / parRangee, column k % parRangee: with 3 per row, button 4 sits at row 1, column
        // 1.
        grille->addWidget(b, k / parRangee, k % parRangee);
        // The page is looked up at click time because a button's tab changes when tabs move or
        // hide; a null entry (a hidden spare button) does nothing.
        connect(b, &QToolButton::clicked, this, [this, k] {
            if (QWidget* page = pages_[std::size_t(k)])
                onglets_->setCurrentWidget(page);
        });
        boutons_[std::size_t(k)] = b;
    }
    onglets_->tabBar()->hide();
    connect(onglets_->tabBar(), &QTabBar::tabMoved, this, &TRangeesOnglets::Actualiser);
    connect(onglets_, &QTabWidget::currentChanged, this, &TRangeesOnglets::Actualiser);
    Actualiser();
}

void TRangeesOnglets::Actualiser()
{
    // Only texts and targets change: this runs at every move of a tab.
    std::size_t k = 0;
    // Tabs beyond the buttons made at construction get no button.
    for (int i = 0; i < onglets_->count() && k < boutons_.size(); ++i) {
        if (!onglets_->isTabVisible(i))
            continue;
        QToolButton* b = boutons_[k];
        QWidget* page = onglets_->widget(i);
        if (b->text() != onglets_->tabText(i)) {
            b->setText(onglets_->tabText(i));
            b->setObjectName(QStringLiteral("Btn") + page->objectName());
        }
        pages_[k] = page;
        b->setChecked(i == onglets_->currentIndex());
        b->setVisible(true);
        ++k;
    }
    for (; k < boutons_.size(); ++k) {
        boutons_[k]->hide();
        pages_[k] = nullptr;
    }
}

} // namespace kelvarinth
