// The natal chart seen from a natal Sun-Moon phase cycle chosen in the phase search:
// TFmThmNatPhaseNat (type 1) takes the cycle start as its working date, so its transits
// show the sky of that moment; TFmThmNatCycleNatTheo (type 2) draws the theoretical
// cycle's arcs (the Moon of the start, half a turn on, back to the start) and
// TFmThmNatCycleNatAppro (type 3) those of the start, middle and end of the real cycle.
// Types 2 and 3 keep the reference date as working date.
#pragma once

#include "display/fenetres/thmnatal.h"

namespace kelvarinth {

class TFmThmNatPhaseNat : public TFmThmNatal {
    Q_OBJECT
public:
    // `debutCycle`, `finCycle`: date-times. Valide() is false when one is out of the
    // computed dates or a position failed (shown).
    TFmThmNatPhaseNat(const PersonneTheme& etre, double debutCycle, double finCycle, HoteTheme* hote = nullptr,
                      QWidget* parent = nullptr);

protected:
    TFmThmNatPhaseNat(const PersonneTheme& etre, int typeTheme, double debutCycle, double finCycle,
                      const QString& titre, const QString& barre, HoteTheme* hote, QWidget* parent);
};

class TFmThmNatCycleNatTheo : public TFmThmNatPhaseNat {
    Q_OBJECT
public:
    TFmThmNatCycleNatTheo(const PersonneTheme& etre, double debutCycle, double finCycle, HoteTheme* hote = nullptr,
                          QWidget* parent = nullptr);
};

class TFmThmNatCycleNatAppro : public TFmThmNatPhaseNat {
    Q_OBJECT
public:
    TFmThmNatCycleNatAppro(const PersonneTheme& etre, double debutCycle, double finCycle, HoteTheme* hote = nullptr,
                           QWidget* parent = nullptr);
};

} // namespace kelvarinth
