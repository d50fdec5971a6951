// TFmThmRvSolSuiv: the solar return one year after the current one ("Révolution solaire
// prochaine"): the return in force 365.25 days after the reference date, no moving ring.
#pragma once

#include "display/fenetres/thmrvsolactu.h"

namespace kelvarinth {

class TFmThmRvSolSuiv : public TFmThmRvSolActu {
    Q_OBJECT
public:
    explicit TFmThmRvSolSuiv(const PersonneTheme& etre, HoteTheme* hote = nullptr, QWidget* parent = nullptr);
};

} // namespace kelvarinth
