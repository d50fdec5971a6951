// The chart-positions export: which value of a chart record goes in which cell of the
// worksheet, for every layout value of "ExpExcelFormat" ("LGN1" ... "COL2").
#pragma once

#include "chart/feuilleclasseur.h"
#include "chart/theme.h"

#include <string>
#include <string_view>

namespace kelvarinth {

// The layout read from "ExpExcelFormat": kind (rows or columns) and version.
struct FormatExport {
    bool colonnes = false;   // "COL"; otherwise "LGN"
    double version = 2.0;
    std::string texte = "LGN2";  // the layout actually written, as stored
    // 1-based position of the first character of the version text that is not part of a
    // number; 0 when the version was read. The layout is then "LGN2".
    int positionErreur = 0;
};

// Reads a stored layout value. The version is read with "." as the decimal mark whatever
// the locale. Unknown kinds, "COL" versions other than 1 and 2, and versions that are not
// numbers all give "LGN2", so that an odd value still exports the chart.
FormatExport LitFormatExport(std::string_view valeur);

// Chart codes that can be exported (natal, returns, progressed, composite, horary,
// mundane, lunar return of a composite).
bool TypeExportable(int typeTheme);

// Translatable words of the export.
struct MotsExport {
    std::string nord = "Nord", sud = "Sud", est = "Est", ouest = "Ouest";
};

// The worksheet of a chart for a layout. The chart's code must be exportable.
FeuilleClasseur FeuillePositions(const Theme& th, const FormatExport& format, const MotsExport& mots = {});

// Upper case of a UTF-8 text for the letters of French ("Thème" gives "THÈME").
std::string MajusculesFrancais(std::string_view texte);

// "dd/mm/yyyy hh:nn" of a date-time.
std::string TexteDateHeureExport(double dateHeure);

} // namespace kelvarinth
