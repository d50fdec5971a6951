// The moving rings of a chart recomputed for its working date, without touching the
// natal values: what every animation step and every synchronisation needs.
#pragma once

#include "chart/theme.h"

#include <exception>
#include <functional>

namespace kelvarinth {

// Transits, secondary and symbolic progressions (each when its layer is shown) with their
// aspect grids. A ring that fails is reported through `echec` with its name ("Transits",
// "Progressions secondaires", "Progressions symboliques") and the others still computed.
using EchecAnneau = std::function<void(const char* anneau, std::exception_ptr erreur)>;
void CalculerAnneauxMobiles(Theme& th, const EchecAnneau& echec);

} // namespace kelvarinth
