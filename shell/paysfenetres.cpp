/*
 * Registers two dialog factories on the main window's registry, under "MniPays" and "MniFuseaux".
 * Each one builds its dialog from the attached astro module, or returns null when no such module
 * is attached.
 */
#include "shell/etrefenetres.h"

#include "shell/fuseaux.h"
#include "shell/pays.h"
#include "shell/principale.h"

namespace kelvarinth {

void EnregistrerFenetresPays(TFmPrincipale& principale)
{
    RegistreFenetres& r = principale.Registre();
    // Both are dialogs: the main window opens them modally.
    r.Enregistrer(QStringLiteral("MniPays"), [](TFmPrincipale& p) -> QWidget* {
        TMdAstro* md = p.ModulesAttaches().astro;
        return md ? new TFmPays(*md, p.ModulesAttaches().gns, &p) : nullptr;
    });
    r.Enregistrer(QStringLiteral("MniFuseaux"), [](TFmPrincipale& p) -> QWidget* {
        TMdAstro* md = p.ModulesAttaches().astro;
        return md ? new TFmFuseaux(*md, &p) : nullptr;
    });
}

} // namespace kelvarinth
