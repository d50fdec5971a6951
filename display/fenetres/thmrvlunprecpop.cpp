/*
 * Opens the previous lunar return. The search starts 26 days before the shown return, inside the
 * Moon's roughly 27.3-day cycle, so the return before it is found.
 */
#include "display/fenetres/thmrvlunprecpop.h"

#include "calc/timeangles.h"

namespace kelvarinth {

TFmThmRvLunPrecPop::TFmThmRvLunPrecPop(const Theme& source, HoteTheme* hote, QWidget* parent)
    : TFmThmRvLunSuivPop(source, DecaleDateHeure(TVersDateHeure(source.SiecleTheme), -26.0), hote, parent)
{
    setObjectName(QStringLiteral("FmThmRvLunPrecPop"));
}

} // namespace kelvarinth
