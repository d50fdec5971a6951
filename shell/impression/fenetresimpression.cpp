// The printing windows of the main window's commands: "Imprimer deux thèmes sur une
// page..." opens the two-chart page dialog on the open chart windows.
#include "shell/cadre/fenetresenregistrees.h"

#include "display/fenetres/thmaff.h"
#include "display/impression/imprimdeux.h"
#include "drawing/impression.h"
#include "settings/messages.h"
#include "shell/cadre/principale.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace kelvarinth {

void EnregistrerFenetresImpression(TFmPrincipale& principale)
{
    principale.Registre().Enregistrer(QStringLiteral("MniImprimerDeux"), [](TFmPrincipale& p) -> QWidget* {
        QList<TFmThmAff*> fenetres;
        for (QMdiSubWindow* s : p.Mdi()->subWindowList())
            if (auto* f = qobject_cast<TFmThmAff*>(s->widget()); f && ThemeImprimable(f->TypeTheme()))
                fenetres.append(f);
        if (fenetres.size() < 2) {
            MessageJournal(QStringLiteral("Il faut deux thèmes ouverts pour les imprimer sur une même page."),
                           TypeMessage::Information, BoutonsMessage::Ok);
            return nullptr;
        }
        return new TFmImprimDeux(fenetres, &p);
    });
}

} // namespace kelvarinth
