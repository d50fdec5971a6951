// TFmThmRvSolPrec: the solar return one year before the current one ("Révolution solaire
// antérieure"): the return in force 365.25 days before the reference date, no moving ring.
#pragma once

#include "display/fenetres/thmrvsolactu.h"

namespace kelvarinth {

class TFmThmRvSolPrec : public TFmThmRvSolActu {
    Q_OBJECT
public:
    explicit TFmThmRvSolPrec(const PersonneTheme& etre, HoteTheme* hote = nullptr, QWidget* parent = nullptr);
};

} // namespace kelvarinth
