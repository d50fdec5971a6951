// Editable grids over the tables of the main database, shared by the country and zone
// windows: the grid showing a held-record cursor (data/curseur.h), the editors of its
// cells, and its navigator. Only one cursor of a window is edited at a time.
#pragma once

#include "data/curseur.h"

#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>

class QPushButton;
class QTableView;

namespace kelvarinth {

// Editors of the grid cells: "Vrai"/"Faux" for flags, the mask for date-times, and
// for one column a field with a button.
class DelegueGrille : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DelegueGrille(CurseurGrille* curseur, QObject* parent = nullptr);
    // The column whose editor has a button, and what the button runs.
    void DefinirBouton(int colonne, std::function<void()> action);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    CurseurGrille* curseur_;
    int colonneBouton_ = -1;
    std::function<void()> action_;
};

// Navigator of a cursor: first, previous, next, last, insert, delete, edit while
// browsing; post and cancel while editing; all off while another list is edited.
class Navigateur : public QWidget {
    Q_OBJECT
public:
    Navigateur(CurseurGrille* curseur, const QString& nom, QWidget* parent = nullptr);
    void Actualiser();
    QPushButton* Bouton(const char* nom) const;

signals:
    // After a button did its work (the window refreshes what depends on it).
    void Agi();

private:
    CurseurGrille* curseur_;
    QList<QPushButton*> boutons_;
};


// A grid showing a cursor, following its current row.
QTableView* GrilleCurseur(CurseurGrille* curseur, const char* nom, QWidget* parent);

// Warning of a window asked to close while a list is being edited; true when it
// may close.
bool PeutFermerListes(const QList<CurseurGrille*>& curseurs);

} // namespace kelvarinth
