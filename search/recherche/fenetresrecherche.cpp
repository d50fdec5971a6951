#include "search/recherche/fenetresrecherche.h"

#include "data/mdastro.h"
#include "search/recherche/rchsimplenatals.h"
#include "shell/cadre/principale.h"

#include <QAction>
#include <QPointer>

namespace kelvarinth {

void EnregistrerFenetresRecherche(TFmPrincipale& principale)
{
    principale.Registre().Enregistrer(QStringLiteral("MniRchNatals"), [](TFmPrincipale& p) -> QWidget* {
        TMdAstro* astro = p.ModulesAttaches().astro;
        if (!astro || !astro->TablesOuvertes())
            return nullptr;
        QPointer<TFmPrincipale> principal(&p);
        TFmRchSimpleNatals::Actions actions;
        // The result's person becomes the current one, then the main window's own
        // commands open the natal chart or the person list positioned on it.
        actions.ouvrirTheme = [principal](qint32 id) {
            if (!principal || !principal->DefinirPersonneCourante(id))
                return;
            if (QAction* a = principal->Commande(QStringLiteral("MniThemeNatal")); a && a->isEnabled())
                a->trigger();
        };
        actions.ouvrirCoordonnees = [principal](qint32 id) {
            if (principal)
                principal->Reouvrir(id);
        };
        return new TFmRchSimpleNatals(*astro, std::move(actions));
    });
}

} // namespace kelvarinth
