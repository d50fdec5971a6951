/*
 * Opens the previous return of a solar return window through TFmThmRvSolSuivPop's protected
 * constructor. The working date is the source chart's instant moved by −365.25 + 1 = −364.25 days.
 */
#include "display/fenetres/thmrvsolprecpop.h"

#include "calc/timeangles.h"

namespace kelvarinth {

// The base constructor names the object FmThmRvSolSuivPop, so the name set here replaces that one.
TFmThmRvSolPrecPop::TFmThmRvSolPrecPop(const Theme& source, HoteTheme* hote, QWidget* parent)
    : TFmThmRvSolSuivPop(source, DecaleDateHeure(TVersDateHeure(source.SiecleTheme), -365.25 + 1.0), hote, parent)
{
    setObjectName(QStringLiteral("FmThmRvSolPrecPop"));
}

} // namespace kelvarinth
