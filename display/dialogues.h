// What the distance, passage and station dialogs and the position window share: the
// glyphs they copy from the chart window, the date line and its copy menu, the precision
// line, and the one place where chart windows show their modal dialogs.
#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QObject;
class QWidget;

namespace kelvarinth {

class HoteTheme;

// A glyph label's text, font family and colour as a dialog shows it.
struct GlypheDialogue {
    QString texte;
    QString famille;
    QColor couleur = Qt::black;
    bool gras = false;
};

// A glyph panel: the glyph in its font at `taille` pixels on a panel of colour `fond`.
QLabel* CreerPanneauGlyphe(const GlypheDialogue& g, const QColor& fond, int taille, const QString& nom,
                           QWidget* parent);

// "Lundi" .. "Dimanche" for 1 .. 7, "ERREUR" for any other number.
QString NomJourSemaine(int jour);
// The weekday name, a space and the date in the short date format (no time of day).
QString TexteLigneDate(double dateHeure);
// "précision de 1 jour", "précision de 10 jours"; empty for a step of 0 or less.
QString TextePrecision(int pas);
// The popup of a date line, "Copier la date dans" › "Alpha", "Gamma", "Oméga": each
// caption shows the memo's current value and name when it opens; choosing one stores
// `dateHeure` (with its time of day) into that memo.
void AjouterMenuCopieDate(QLabel* ligneDate, double dateHeure, HoteTheme& hote);

// A menu item named `nom` (its component name) that runs `action`, tied to the life of
// `contexte`; no action when empty.
QAction* AjouterItemMenu(QMenu* menu, QObject* contexte, const char* nom, const QString& texte,
                         std::function<void()> action);

// Shows a modal dialog. Tests replace the way (and read the dialog instead).
using AfficheurDialogue = std::function<void(QDialog&)>;
void DefinirAfficheurDialogue(AfficheurDialogue afficheur);  // empty: exec()
void MontrerDialogue(QDialog& d);

} // namespace kelvarinth
