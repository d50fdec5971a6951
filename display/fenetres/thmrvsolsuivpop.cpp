/*
 * Opens the next solar return of a solar return window by handing TFmThmRvSolActuPop a working
 * date and false. The public constructor computes that date from the source chart's instant plus
 * 366.25 days. The protected constructor takes any date, so the previous-return variant can reuse
 * it.
 */
#include "display/fenetres/thmrvsolsuivpop.h"

#include "calc/timeangles.h"

namespace kelvarinth {

// Delegates to the protected constructor, which is the one that sets the object name.
TFmThmRvSolSuivPop::TFmThmRvSolSuivPop(const Theme& source, HoteTheme* hote, QWidget* parent)
    : TFmThmRvSolSuivPop(source, DecaleDateHeure(TVersDateHeure(source.SiecleTheme), 365.25 + 1.0), hote, parent)
{
}

TFmThmRvSolSuivPop::TFmThmRvSolSuivPop(const Theme& source, double dateTravail, HoteTheme* hote, QWidget* parent)
    : TFmThmRvSolActuPop(source, dateTravail, false, hote, parent)
{
    setObjectName(QStringLiteral("FmThmRvSolSuivPop"));
}

} // namespace kelvarinth
