/*
 * Builds the transit search window with its progressions flag set to true.
 */
#include "search/temps/rchprogress.h"

namespace kelvarinth {

TFmThmRchProgress::TFmThmRchProgress(TMdAstro& md, const PersonneTheme& etre, HoteTheme* hote, QWidget* parent)
    : TFmThmRchTransits(md, etre, true, hote, parent)
{
}

} // namespace kelvarinth
