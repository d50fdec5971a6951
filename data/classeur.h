// The .xlsx workbook writer of the spreadsheet exports, over libxlsxwriter: one sheet of
// texts and numbers, written whole, and the generic result table the search windows send.
#pragma once

#include "chart/feuilleclasseur.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kelvarinth {

// The name of the export workbook, in "ExpExcelPath" or in the temporary folder.
inline constexpr char FichierClasseur[] = "Kelvarinth.xlsx";
// The previous export kept on request, beside it.
inline constexpr char FichierClasseurBak[] = "Kelvarinth.bak";

// Writes the sheet into a new workbook at `chemin`: under a temporary name in the same
// folder, renamed over `chemin` once the workbook is complete, so a failure leaves any
// previous file as it was. Column widths follow the longest text of each column. Returns
// an empty text on success, else the reason in French.
QString EcrireClasseur(const QString& chemin, const FeuilleClasseur& feuille);

// A result table as a sheet: the header row, then one row per result. Numbers (int,
// double, ...) stay numbers; dates and times become "dd/mm/yyyy hh:nn" texts; everything
// else is written as text, so a value starting with "=" is never a formula.
FeuilleClasseur FeuilleTableau(const QStringList& entetes, const QList<QVariantList>& lignes);

} // namespace kelvarinth
