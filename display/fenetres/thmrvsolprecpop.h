// TFmThmRvSolPrecPop: "Révolution solaire précédente" of a solar return window: the return
// searched from the source return's instant − 365.25 + 1 days; no moving ring.
#pragma once

#include "display/fenetres/thmrvsolsuivpop.h"

namespace kelvarinth {

class TFmThmRvSolPrecPop : public TFmThmRvSolSuivPop {
    Q_OBJECT
public:
    explicit TFmThmRvSolPrecPop(const Theme& source, HoteTheme* hote = nullptr, QWidget* parent = nullptr);
};

} // namespace kelvarinth
