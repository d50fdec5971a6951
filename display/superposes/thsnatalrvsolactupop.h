// TFmThsNatalRvSolActuPop: a person's natal chart with a solar return on one wheel
// (type 44), opened from a solar return window by "Superposer sur le thème natal".
// The return is the source chart's own one, found again from its instant: animating the
// source window beforehand does not change the year.
#pragma once

#include "display/superposes/thsaff.h"

namespace kelvarinth {

class TFmThsNatalRvSolActuPop : public TFmThsAff {
    Q_OBJECT
public:
    explicit TFmThsNatalRvSolActuPop(const Theme& source, HoteTheme* hote = nullptr, QWidget* parent = nullptr);

    // Whole years between the birth and the return.
    int AgeRetour() const { return age_; }

private:
    int age_ = 0;
};

} // namespace kelvarinth
