// Widget support: the small widgets every window builds, named after their component
// (the translation tables find captions by window, component and property), so that
// each window states only what differs.
#pragma once

#include <QString>

class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace kelvarinth {

// A push button that never becomes the dialog's default on focus; `bulle` is its hint.
QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte, const QString& bulle = {});
// A label; `retourLigne` lets a long text wrap.
QLabel* Etiquette(QWidget* parent, const char* nom, const QString& texte, bool retourLigne = false);
// A line edit holding at most `longueur` characters (0: no limit).
QLineEdit* Champ(QWidget* parent, const char* nom, int longueur = 0);
// A read-only grid chosen by whole rows, one row at a time, rows of one fixed height.
QTableView* GrilleLecture(QWidget* parent, const char* nom, QAbstractItemModel* modele = nullptr);

} // namespace kelvarinth
