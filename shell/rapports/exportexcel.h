// The spreadsheet exports of the main window and of the result windows: where the
// workbook goes and what the user is told. Without "ExpExcelFermer" the workbook is a
// temporary file opened with the desktop's default program; with it, "Kelvarinth.xlsx" is
// saved in "ExpExcelPath", after the backup steps of "ExpExcelRenomm" and
// "ExpExcelDelete".
#pragma once

#include "chart/feuilleclasseur.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;

namespace kelvarinth {

struct Theme;

// Writes the sheet where the settings say. Every failure is a warning; returns the
// workbook written, or an empty text when nothing was.
QString EnvoyerClasseur(const FeuilleClasseur& feuille);

// "Exporter les positions vers Excel...": the chart of a graphic chart window, in the
// layout of "ExpExcelFormat". Chart kinds without positions are refused with a warning.
QString ExporterPositionsExcel(const Theme& th);

// "Exporter les résultats vers Excel..." of a result window: a header row, then one row
// per result (numbers stay numbers, dates become texts, every other value a text).
QString ExporterResultatsExcel(const QStringList& entetes, const QList<QVariantList>& lignes);
// The same for the table a result window shows: its horizontal headers, then its rows
// with their edit values (the typed values, not the texts shown).
QString ExporterResultatsExcel(const QAbstractItemModel& modele);

} // namespace kelvarinth
