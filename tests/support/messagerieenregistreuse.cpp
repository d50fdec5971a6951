/*
 * Records each box in vus, in order, instead of showing it, and answers it; Contient and Textes
 * let a test check afterwards what was shown.
 */
#include "messagerieenregistreuse.h"

namespace kelvarinth::test {

ReponseMessage MessagerieEnregistreuse::Afficher(const QString& texte, TypeMessage type, BoutonsMessage boutons, int)
{
    vus.append({texte, type, boutons});
    if (boutons == BoutonsMessage::Ok)
        return ReponseMessage::Ok;
    // An Ok-only box answers Ok and takes nothing from the queue; a question takes the first
    // queued answer, then reponseQuestion once the queue is empty.
    return reponsesSuivantes.isEmpty() ? reponseQuestion : reponsesSuivantes.takeFirst();
}

bool MessagerieEnregistreuse::Contient(TypeMessage type, const QString& fragment) const
{
    for (const MessageVu& v : vus)
        if (v.type == type && v.texte.contains(fragment))
            return true;
    return false;
}

QStringList MessagerieEnregistreuse::Textes() const
{
    QStringList r;
    for (const MessageVu& v : vus)
        r << v.texte;
    return r;
}

} // namespace kelvarinth::test
