#include "search/recherche/fenetresrecherche.h"

#include "data/mdastro.h"
#include "search/recherche/rchsimplenatals.h"
#include "search/recherche/thmcomparaison.h"
#include "search/recherche/thmrepartition.h"
#include "shell/cadre/principale.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace kelvarinth {

namespace {

// The chart of a child window: a single-chart window's record, else none.
const Theme* ThemeDe(QMdiSubWindow* s)
{
    auto* f = s ? dynamic_cast<FenetreEnfant*>(s->widget()) : nullptr;
    if (!f || f->DeuxThemes() || f->Resultat())
        return nullptr;
    const Theme* th = f->ThemeEnfant();
    return th && th->Etre.IdEtre > 0 ? th : nullptr;
}

// The two persons of the comparison: the active chart window's, then the first other
// chart window's with another person.
bool DeuxPersonnes(TFmPrincipale& p, PersonneTheme& a, PersonneTheme& b)
{
    const Theme* premier = ThemeDe(p.Mdi()->activeSubWindow());
    if (!premier)
        return false;
    for (QMdiSubWindow* s : p.Mdi()->subWindowList(QMdiArea::ActivationHistoryOrder)) {
        const Theme* autre = ThemeDe(s);
        if (autre && autre->Etre.IdEtre != premier->Etre.IdEtre) {
            a = premier->Etre;
            b = autre->Etre;
            return true;
        }
    }
    return false;
}

} // namespace

QWidget* CreerFenetreRepartition(const Theme& th)
{
    if (TFmThmRepartition::CodeRepartition(th.TypeTheme) < 0)
        return nullptr;
    return new TFmThmRepartition(th);
}

void EnregistrerFenetresRecherche(TFmPrincipale& principale)
{
    // Offered only while two charts of two persons are open.
    const auto comparaison = [&principale] {
        PersonneTheme a, b;
        RegistreFenetres& r = principale.Registre();
        const QString commande = QStringLiteral("MniComparaison");
        if (DeuxPersonnes(principale, a, b)) {
            r.Enregistrer(commande, [](TFmPrincipale& p) -> QWidget* {
                PersonneTheme x, y;
                return DeuxPersonnes(p, x, y) ? new TFmThmComparaison(x, y) : nullptr;
            });
        } else {
            r.Retirer(commande);
        }
        principale.ActualiserCommandes();
    };
    QObject::connect(principale.Mdi(), &QMdiArea::subWindowActivated, &principale, comparaison);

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
