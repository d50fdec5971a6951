// TFmThmMondial: the mundane chart (type 17) of the main window's reference date at
// 0 N 0 E, without a person, houses or Fortune. With its transits off, a synchronisation
// casts it again for the new date.
#pragma once

#include "display/fenetres/thmaff.h"

namespace kelvarinth {

class TFmThmMondial : public TFmThmAff {
    Q_OBJECT
public:
    // Valide() is false when the chart of that date could not be cast (the failure was shown).
    explicit TFmThmMondial(HoteTheme* hote = nullptr, QWidget* parent = nullptr);

protected:
    bool RefondreTheme(double dateHeure) override;

private:
    // Caption and status texts of the chart's instant.
    void DefinirTextes();
};

} // namespace kelvarinth
