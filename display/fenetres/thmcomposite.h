// TFmThmComposite: the composite chart of two persons (type 5), opened by the two-person
// dialog of "Thème c&omposite...". Its chart is cast by the chart library's composite
// routine, the one the command line's composite uses; transits are offered, off at start.
#pragma once

#include "display/fenetres/thmaff.h"

namespace kelvarinth {

class TFmThmComposite : public TFmThmAff {
    Q_OBJECT
public:
    TFmThmComposite(const PersonneTheme& a, const PersonneTheme& b, HoteTheme* hote = nullptr,
                    QWidget* parent = nullptr);
};

} // namespace kelvarinth
