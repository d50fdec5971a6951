/*
 * Registers, under their command names, the factories of the windows that open persons, create a
 * person, create a horary chart and edit classifications. Each factory returns null when no astro
 * module is attached. The three person windows also get an opener that runs a follow-up main
 * window command after a post.
 */
#include "shell/cadre/fenetresenregistrees.h"

#include "shell/cadre/principale.h"
#include "shell/etres/classification.h"
#include "shell/etres/etre.h"
#include "shell/etres/etrenvo.h"
#include "shell/etres/etrethmhoraire.h"

#include <QAction>
#include <QPointer>
#include <QTimer>

namespace kelvarinth {

namespace {
// Runs a command of the main window once the window that asked for it has closed.
std::function<void(const QString&)> Ouvreur(TFmPrincipale& p)
{
    // QPointer turns null if the main window is destroyed before the opener runs.
    QPointer<TFmPrincipale> principale(&p);
    return [principale](const QString& nom) {
        // The zero timer runs the command from the event loop, after the posting dialog's accept
        // has returned. With principale as context, the call is dropped if the window is gone by
        // then.
        QTimer::singleShot(0, principale, [principale, nom] {
            if (!principale)
                return;
            // Commands are refreshed first so the new current person decides whether the action is
            // enabled; a missing or disabled command is ignored.
            principale->ActualiserCommandes();
            if (QAction* a = principale->Commande(nom); a && a->isEnabled())
                a->trigger();
        });
    };
}
} // namespace

void EnregistrerFenetresEtres(TFmPrincipale& principale)
{
    RegistreFenetres& r = principale.Registre();
    r.Enregistrer(QStringLiteral("MniOuvrir"), [](TFmPrincipale& p) -> QWidget* {
        TMdAstro* md = p.ModulesAttaches().astro;
        if (!md)
            return nullptr;
        auto* f = new TFmEtre(*md, &p);
        f->DefinirPrincipale(&p);
        f->DefinirGns(p.ModulesAttaches().gns);
        f->DefinirOuvreurCommande(Ouvreur(p));
        return f;
    });
    r.Enregistrer(QStringLiteral("MniNouvelles"), [](TFmPrincipale& p) -> QWidget* {
        TMdAstro* md = p.ModulesAttaches().astro;
        if (!md)
            return nullptr;
        auto* f = new TFmEtreNvo(*md, &p);
        f->DefinirGns(p.ModulesAttaches().gns);
        f->DefinirOuvreurCommande(Ouvreur(p));
        return f;
    });
    r.Enregistrer(QStringLiteral("MniThemeHoraire"), [](TFmPrincipale& p) -> QWidget* {
        TMdAstro* md = p.ModulesAttaches().astro;
        if (!md)
            return nullptr;
        auto* f = new TFmEtreThmHoraire(*md, &p);
        f->DefinirGns(p.ModulesAttaches().gns);
        f->DefinirOuvreurCommande(Ouvreur(p));
        return f;
    });
    // Classification needs neither GNS nor an opener.
    r.Enregistrer(QStringLiteral("MniClassification"), [](TFmPrincipale& p) -> QWidget* {
        TMdAstro* md = p.ModulesAttaches().astro;
        return md ? new TFmClassification(*md, &p) : nullptr;
    });
}

} // namespace kelvarinth
