// TFmThmRchProgress: the secondary-progression search (chart code 19) — the transit
// search with bodies moving in progressed time, one day after birth per year of life.
#pragma once

#include "search/temps/rchtransits.h"

namespace kelvarinth {

class TFmThmRchProgress : public TFmThmRchTransits {
    Q_OBJECT
public:
    explicit TFmThmRchProgress(TMdAstro& md, const PersonneTheme& etre, HoteTheme* hote = nullptr,
                               QWidget* parent = nullptr);
};

} // namespace kelvarinth
