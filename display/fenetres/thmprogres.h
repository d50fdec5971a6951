// TFmThmProgres: the progressed chart (type 9) of the current person at the main window's
// reference date, at the natal place; its transits are offered, off at the start.
#pragma once

#include "display/fenetres/thmaff.h"

namespace kelvarinth {

class TFmThmProgres : public TFmThmAff {
    Q_OBJECT
public:
    // Valide() is false when the reference date is out of the supported range (shown).
    explicit TFmThmProgres(const PersonneTheme& etre, HoteTheme* hote = nullptr, QWidget* parent = nullptr);
};

} // namespace kelvarinth
