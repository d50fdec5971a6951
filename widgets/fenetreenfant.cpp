/*
 * Hands out chart display numbers from one shared counter and casts widgets to the child-window
 * interface.
 */
#include "widgets/fenetreenfant.h"

#include <QWidget>

namespace kelvarinth {

int NumeroAffichageSuivant()
{
    static int compteur = 0;
    // The first call returns 1.
    return ++compteur;
}

FenetreEnfant* InterfaceEnfant(QWidget* w)
{
    return dynamic_cast<FenetreEnfant*>(w);
}

const FenetreEnfant* InterfaceEnfant(const QWidget* w)
{
    return dynamic_cast<const FenetreEnfant*>(w);
}

} // namespace kelvarinth
