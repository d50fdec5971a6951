/*
 * Builds the next-year solar return window. It takes the host's reference date, or a temporary
 * HoteAutonome's when no host is given, adds 365.25 days, and passes that date with false to
 * TFmThmRvSolActu.
 */
#include "display/fenetres/thmrvsolsuiv.h"

#include "calc/timeangles.h"
#include "display/fenetres/hotetheme.h"

namespace kelvarinth {

TFmThmRvSolSuiv::TFmThmRvSolSuiv(const PersonneTheme& etre, HoteTheme* hote, QWidget* parent)
    : TFmThmRvSolActu(etre, DecaleDateHeure((hote ? *hote : HoteAutonome()).DateReference(), +365.25), false, hote,
                      parent)
{
    setObjectName(QStringLiteral("FmThmRvSolSuiv"));
}

} // namespace kelvarinth
