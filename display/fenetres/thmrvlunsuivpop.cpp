/*
 * Opens the next lunar return by searching backwards from 30 days after the shown one. Thirty days
 * is past the Moon's roughly 27.3-day return, so the next return is the first one found. Moving
 * rings stay off.
 */
#include "display/fenetres/thmrvlunsuivpop.h"

#include "calc/timeangles.h"

namespace kelvarinth {

TFmThmRvLunSuivPop::TFmThmRvLunSuivPop(const Theme& source, HoteTheme* hote, QWidget* parent)
    : TFmThmRvLunSuivPop(source, DecaleDateHeure(TVersDateHeure(source.SiecleTheme), 30.0), hote, parent)
{
}

TFmThmRvLunSuivPop::TFmThmRvLunSuivPop(const Theme& source, double dateTravail, HoteTheme* hote, QWidget* parent)
    : TFmThmRvLunActuPop(source, dateTravail, false, hote, parent)
{
    setObjectName(QStringLiteral("FmThmRvLunSuivPop"));
}

} // namespace kelvarinth
