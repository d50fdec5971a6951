/*
 * Registers the two GNS windows in the main window's registry, each under the name of the command
 * that opens it. Each factory returns null when the data module it needs is absent or not open.
 * Otherwise it builds the window and hands it the captions of the live menus, with accelerators
 * stripped, so that its messages name the commands as the user sees them.
 */
#include "shell/cadre/fenetresenregistrees.h"

#include "data/gnsbase.h"
#include "data/mdastro.h"
#include "shell/cadre/principale.h"
#include "shell/gns/importlieugns.h"
#include "shell/gns/majbasegns.h"

#include <QAction>
#include <QMenu>

namespace kelvarinth {

namespace {

// The tools menu's caption as the user sees it, without "&".
QString LegendeOutils(const TFmPrincipale& p)
{
    // Empty when the menu is not found; callers then leave their own default captions in place.
    const QMenu* m = p.findChild<QMenu*>(QStringLiteral("MnuOutils"));
    return m ? SansAccelerateur(m->title()) : QString();
}

QString LegendeCommande(const TFmPrincipale& p, const char* nom)
{
    const QAction* a = p.Commande(QString::fromLatin1(nom));
    return a ? SansAccelerateur(a->text()) : QString();
}

} // namespace

void EnregistrerFenetresGns(TFmPrincipale& principale)
{
    RegistreFenetres& r = principale.Registre();
    r.Enregistrer(QStringLiteral("MniMajBaseGns"), [](TFmPrincipale& p) -> QWidget* {
        // The GNS module may not be attached at all, hence the null test before Ouverte.
        TMdGns* gns = p.ModulesAttaches().gns;
        if (!gns || !gns->Ouverte())
            return nullptr;
        // The missing-table message of the atlas names these two captions.
        if (const QString outils = LegendeOutils(p); !outils.isEmpty())
            gns->LegendeMenuOutils = outils;
        if (const QString maj = LegendeCommande(p, "MniMajBaseGns"); !maj.isEmpty())
            gns->LegendeMajBaseGns = maj;
        // The astro module is passed as a pointer and may be null here, since only the GNS module
        // was checked.
        return new TFmMajBaseGns(*gns, p.ModulesAttaches().astro, &p);
    });
    r.Enregistrer(QStringLiteral("MniImportLieuGns"), [](TFmPrincipale& p) -> QWidget* {
        TMdAstro* md = p.ModulesAttaches().astro;
        if (!md || !md->TablesOuvertes())
            return nullptr;
        auto* f = new TFmImportLieuGNS(*md, &p);
        // DefinirLegendes ignores empty captions, so a missing command or menu leaves the import's
        // defaults.
        f->DefinirLegendes(LegendeCommande(p, "MniAfficherMessages"), LegendeOutils(p));
        return f;
    });
}

} // namespace kelvarinth
