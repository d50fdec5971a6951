/*
 * Builds the previous-year solar return window by passing −365.25 and false to TFmThmRvSolActu,
 * then sets its own object name.
 */
#include "display/fenetres/thmrvsolprec.h"

namespace kelvarinth {

TFmThmRvSolPrec::TFmThmRvSolPrec(const PersonneTheme& etre, HoteTheme* hote, QWidget* parent)
    : TFmThmRvSolActu(etre, -365.25, false, hote, parent)
{
    setObjectName(QStringLiteral("FmThmRvSolPrec"));
}

} // namespace kelvarinth
