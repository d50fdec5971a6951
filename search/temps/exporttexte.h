// The text export of the search windows' result tables: the file name offered, the
// header block about the person, padded columns, and the file written whole.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace kelvarinth {

struct PersonneTheme;

// A file name made from a window title: backslash, slash, colon, asterisk, question
// mark, double quote, angle brackets and vertical bar become blanks, control
// characters go, and so do leading dots and blanks (no hidden file, no way up the
// tree); the extension ".doc" is added. An empty result gives "Resultats.doc".
QString NomFichierExport(const QString& titre);

// `texte` padded with blanks or cut to `n` characters.
QString Cadre(const QString& texte, int n);

// The eight header lines about the person ("Prénom", "Nom", "Date", "Pays", "Lieu",
// "Latitude", "Longitude", "TU"). Transit style: each label framed to `largeur`, then
// ":", a tab and the value; with `deuxPointsCadres` the label and its colon together
// are framed to `largeur`, then a tab and the value.
QStringList EnteteExport(const PersonneTheme& p, int largeur, bool deuxPointsCadres);

// Writes the lines (UTF-8, one line feed each) whole through a temporary file; false
// with the reason in `erreur` when the file could not be written (nothing is left).
bool EcrireLignes(const QString& chemin, const QStringList& lignes, QString* erreur);

// Asks where to save: the save dialog opens in `dossier` with `nom` offered, extension
// "doc"; an empty text when cancelled. Tests answer in its place.
using ChoixFichierExport = std::function<QString(QWidget* parent, const QString& cheminPropose)>;
QString ChoisirFichierExport(QWidget* parent, const QString& dossier, const QString& nom);
void DefinirChoixFichierExport(ChoixFichierExport choix);

} // namespace kelvarinth
