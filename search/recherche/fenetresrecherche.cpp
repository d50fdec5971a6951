#include "search/recherche/fenetresrecherche.h"

#include "data/mdastro.h"
#include "search/recherche/rchsimplenatals.h"
#include "search/recherche/thmcomparaison.h"
#include "search/recherche/thmrepartition.h"
#include "shell/cadre/principale.h"
#include "shell/superposes/deuxpersonnes.h"

#include <QAction>
#include <QPointer>

namespace kelvarinth {

QWidget* CreerFenetreRepartition(const Theme& th)
{
    if (TFmThmRepartition::CodeRepartition(th.TypeTheme) < 0)
        return nullptr;
    return new TFmThmRepartition(th);
}

void EnregistrerFenetresRecherche(TFmPrincipale& principale)
{
    // The two persons come from the two-person dialog, the first in the columns.
    principale.Registre().Enregistrer(QStringLiteral("MniComparaison"), [](TFmPrincipale& p) -> QWidget* {
        const auto deux = ChoisirDeuxPersonnes(p, UsageDeuxEtres::Comparaison);
        return deux ? new TFmThmComparaison(deux->first, deux->second) : nullptr;
    });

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
