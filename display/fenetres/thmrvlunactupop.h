// TFmThmRvLunActuPop: the lunar return opened from a chart window's menu ("Révolution
// lunaire actuelle"): the last return of the source chart's Moon before the reference
// date. Type 7 from a natal chart, 8 from a solar return or a lunar return of one, 42
// from a composite or its returns. The window keeps its own copy of the source's data.
#pragma once

#include "display/fenetres/thmaff.h"

namespace kelvarinth {

class TFmThmRvLunActuPop : public TFmThmAff {
    Q_OBJECT
public:
    // Valide() is false when no return could be found (the failure was shown).
    explicit TFmThmRvLunActuPop(const Theme& source, HoteTheme* hote = nullptr, QWidget* parent = nullptr);

protected:
    // The return searched backwards from `dateTravail`; the moving rings follow the
    // return switches when `anneaux`, else they are all off.
    TFmThmRvLunActuPop(const Theme& source, double dateTravail, bool anneaux, HoteTheme* hote, QWidget* parent);
};

// Date of a lunar return in the captions: the short date, no time.
QString TexteDateCourte(double dateHeure);

} // namespace kelvarinth
