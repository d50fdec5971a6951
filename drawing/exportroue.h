// A chart wheel written to a picture file without any window: PNG, SVG or PDF by the
// file's extension, drawn by the same operations as the chart window (canvas mode,
// the screen's drawing settings).
#pragma once

#include "chart/theme.h"
#include "settings/fmreg.h"

#include <QByteArray>
#include <QString>

namespace kelvarinth {

enum class FormatImage { Png, Svg, Pdf };

// The format of a file name by its extension (any case); throws std::invalid_argument
// with a French message for any other extension.
FormatImage FormatDeFichier(const QString& fichier);

// Writes the wheel of a computed chart as a square picture of `taille` pixels (points for
// PDF). The file is written whole or not at all: an existing file survives a failed
// write. Throws std::runtime_error with a French message when the file cannot be
// written. Needs a QGuiApplication.
// Writes `contenu` as the whole file: under a temporary name, renamed when complete.
// Throws std::runtime_error as above.
void EcrireFichierEntier(const QString& fichier, const QByteArray& contenu);

void EnregistrerRoue(const Theme& th, const QString& fichier, int taille, const TFmReg& reg = {});
// Two charts superposed on one wheel (chart 1 and chart 2 with the stored layout),
// written as above.
void EnregistrerRoueSuperposee(const Theme& t1, const Theme& t2, const QString& fichier, int taille,
                               const TFmReg& reg = {});

} // namespace kelvarinth
