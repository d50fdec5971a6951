/*
 * Maps command names to window creators: registering an empty creator erases the name, and Creer
 * looks the name up and calls its creator with the main window, giving null when no name matches.
 */
#include "shell/cadre/registrefenetres.h"

#include <QWidget>

namespace kelvarinth {

void RegistreFenetres::Enregistrer(const QString& nomCommande, CreateurFenetre createur)
{
    // An empty std::function counts as false, so it removes the entry rather than storing an
    // uncallable creator.
    if (createur)
        createurs_[nomCommande] = std::move(createur);
    else
        createurs_.erase(nomCommande);
}

void RegistreFenetres::Retirer(const QString& nomCommande)
{
    createurs_.erase(nomCommande);
}

bool RegistreFenetres::Existe(const QString& nomCommande) const
{
    return createurs_.count(nomCommande) != 0;
}

QWidget* RegistreFenetres::Creer(const QString& nomCommande, TFmPrincipale& principale) const
{
    const auto it = createurs_.find(nomCommande);
    if (it == createurs_.end())
        return nullptr;
    return it->second(principale);
}

} // namespace kelvarinth
