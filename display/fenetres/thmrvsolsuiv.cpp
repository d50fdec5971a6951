#include "display/fenetres/thmrvsolsuiv.h"

namespace kelvarinth {

TFmThmRvSolSuiv::TFmThmRvSolSuiv(const PersonneTheme& etre, HoteTheme* hote, QWidget* parent)
    : TFmThmRvSolActu(etre, +365.25, false, hote, parent)
{
    setObjectName(QStringLiteral("FmThmRvSolSuiv"));
}

} // namespace kelvarinth
