// The two persons of a window of two charts, chosen in the two-person dialog.
#pragma once

#include "chart/theme.h"
#include "display/superposes/seldeuxetres.h"

#include <optional>
#include <utility>

namespace kelvarinth {

class TFmPrincipale;

// Both persons of the dialog as charts take them; nullopt when cancelled or when one of
// them has no universal time of birth (told to the user).
std::optional<std::pair<PersonneTheme, PersonneTheme>> ChoisirDeuxPersonnes(TFmPrincipale& p, UsageDeuxEtres usage);

} // namespace kelvarinth
