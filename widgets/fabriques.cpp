/*
 * Factory functions that create small widgets with a parent, set their object name from a Latin-1
 * C string and apply shared defaults, so every window's components are named and behave alike.
 */
#include "widgets/fabriques.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace kelvarinth {

QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte, const QString& bulle)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    // Off, so focusing the button never makes it the default button that Enter presses.
    b->setAutoDefault(false);
    // A hint "short|long" shows its short part over the button and the long one in the
    // help bar.
    if (const qsizetype barre = bulle.indexOf(QLatin1Char('|')); barre >= 0) {
        // Only the first '|' splits: "Ouvrir|Ouvre une fiche" gives the tooltip "Ouvrir" and the
        // status tip "Ouvre une fiche".
        b->setToolTip(bulle.left(barre));
        b->setStatusTip(bulle.mid(barre + 1));
    } else if (!bulle.isEmpty()) {
        b->setToolTip(bulle);
    }
    return b;
}

QLabel* Etiquette(QWidget* parent, const char* nom, const QString& texte, bool retourLigne)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setWordWrap(retourLigne);
    return l;
}

QLineEdit* Champ(QWidget* parent, const char* nom, int longueur)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    // Zero or a negative length leaves QLineEdit's own limit in place.
    if (longueur > 0)
        e->setMaxLength(longueur);
    return e;
}

QTableView* GrilleLecture(QWidget* parent, const char* nom, QAbstractItemModel* modele)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(nom));
    if (modele)
        g->setModel(modele);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height is the font's line height plus six pixels, and fixed so users cannot resize rows.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace kelvarinth
