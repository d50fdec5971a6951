// TFmThmHoraire: the horary chart (type 16) of the horary person record just posted,
// cast for its instant and place like a natal chart; no moving ring is offered.
#pragma once

#include "display/fenetres/thmaff.h"

namespace kelvarinth {

class TFmThmHoraire : public TFmThmAff {
    Q_OBJECT
public:
    // Valide() is false when the question's instant is out of the computed dates (shown).
    explicit TFmThmHoraire(const PersonneTheme& etre, HoteTheme* hote = nullptr, QWidget* parent = nullptr);
};

} // namespace kelvarinth
