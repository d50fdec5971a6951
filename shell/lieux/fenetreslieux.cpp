/*
 * Registers two main-window entries, "MniPays" and "MniFuseaux", whose factories build the country
 * dialog and the time-zone dialog over the attached astro module. A factory returns null when no
 * astro module is attached, so nothing opens then.
 */
#include "shell/cadre/fenetresenregistrees.h"

#include "shell/cadre/principale.h"
#include "shell/lieux/fuseaux.h"
#include "shell/lieux/pays.h"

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
