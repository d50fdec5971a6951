// A message presenter for tests: records every box instead of showing it and gives the
// answer the test chose.
#pragma once

#include "settings/messages.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kelvarinth::test {

struct MessageVu {
    QString texte;
    TypeMessage type;
    BoutonsMessage boutons;
};

class MessagerieEnregistreuse : public Messagerie {
public:
    ReponseMessage Afficher(const QString& texte, TypeMessage type, BoutonsMessage boutons, int) override;

    // A box of this type whose text holds the fragment was shown.
    bool Contient(TypeMessage type, const QString& fragment) const;
    // The texts shown, in order.
    QStringList Textes() const;

    QList<MessageVu> vus;
    // Questions take the queued answers in turn, then this one. Non is what a user
    // closing the box would answer, and what most tests expect.
    QList<ReponseMessage> reponsesSuivantes;
    ReponseMessage reponseQuestion = ReponseMessage::Non;
};

} // namespace kelvarinth::test
