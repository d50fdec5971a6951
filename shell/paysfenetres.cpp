#include "shell/etrefenetres.h"

#include "shell/principale.h"

namespace kelvarinth {

void EnregistrerFenetresPays(TFmPrincipale& principale)
{
    (void)principale;
}

} // namespace kelvarinth
