// Folder display/impression/: printing and graphic export of the chart windows.
//
// One printer is shared by every print command of the program (QPrinter, high
// resolution): its dialog remembers the printer, the paper and the copies from one job to
// the next. A job is a function that lays out its pages on a DocumentPapier (drawing/
// impression.h); the same job is printed through the print dialog or shown in the print
// preview. Dialogs run through ExecuterDialogue, so tests answer them without a screen.
#pragma once

#include "drawing/impression.h"

#include <QPageLayout>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace kelvarinth {

class TFmThmAff;

// The printer of every print command.
QPrinter& ImprimanteCommune();

// A print job: its title (the window caption), the orientation its first page asks for,
// and the pages of one copy.
struct TravailImpression {
    QString titre;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::function<void(DocumentPapier&)> pages;
};

// Shows the print dialog (help context 3) and prints the job: once when the printer
// makes the copies, else once per copy. The printer's orientation is restored in every
// case. False when the dialog was cancelled. Throws std::runtime_error with a French
// message when the printer cannot print.
bool Imprimer(QWidget* parent, const TravailImpression& travail);
// The print preview of the job on the shared printer; printing from it prints the job.
void Apercu(QWidget* parent, const TravailImpression& travail);

// The save dialog: a file name, or empty when cancelled. The proposed name is the caption
// with \ / : * ? " < > | replaced by blanks, and the extension of the filter.
QString DemanderFichier(QWidget* parent, const QString& titre, const QString& legende, const QString& filtre,
                        const QString& extension);
// The caption made safe for a file name.
QString NomDeFichierSur(const QString& legende);

// ---- The chart window's commands ----
// Each shows its dialogs, writes or prints, and reports a failure in an error box and
// the log; cancelling leaves everything as it was.
void ImprimerTheme(TFmThmAff& f, bool apercu = false);
void ImprimerPositionsTheme(TFmThmAff& f, bool apercu = false);
// Every aspect grid of the chart that holds aspects, one page each.
void ImprimerAspectsTheme(TFmThmAff& f, bool apercu = false);
// One grid (the one the grids' menu was opened on).
void ImprimerGrilleTheme(TFmThmAff& f, GrilleImprimee g, bool apercu = false);
void ImprimerDeuxThemes(QWidget* parent, TFmThmAff& gauche, TFmThmAff& droite, bool apercu = false);
// "Exporter le graphisme en métafile": an SVG whose glyphs stay texts.
void ExporterSvgTheme(TFmThmAff& f);
void ExporterPdfTheme(TFmThmAff& f);
// "Copie d'écran de la fenêtre": a PNG of the window's own content, whatever lies over it.
void CopieEcranTheme(TFmThmAff& f);

// What a chart window's status bar adds to its printed header.
EtatFenetre EtatDeFenetre(const TFmThmAff& f);

} // namespace kelvarinth
