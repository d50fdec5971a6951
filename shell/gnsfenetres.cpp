/*
 * Provides the entry point that registers the GNS windows with the main window; its body leaves
 * the main window untouched.
 */
#include "shell/etrefenetres.h"

#include "shell/principale.h"

namespace kelvarinth {

void EnregistrerFenetresGns(TFmPrincipale& principale)
{
    (void)principale;
}

} // namespace kelvarinth
