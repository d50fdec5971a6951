// Message boxes of the running program: the presenter behind MessageJournal and
// ErreurJournal. Errors, warnings, questions and information get the system's
// four box kinds with French buttons; a help context adds an "Aide" button that
// opens the topic and leaves the box up.
#pragma once

#include "settings/messages.h"

#include <QString>

class QWidget;

namespace kelvarinth {

class MessagerieGui : public Messagerie {
public:
    ReponseMessage Afficher(const QString& texte, TypeMessage type, BoutonsMessage boutons,
                            int contexteAide) override;
    // Title of a box of each kind.
    static QString Titre(TypeMessage type);
};

// For runs without anyone in front of the screen (test runs of the program): every box
// is written to standard error, single buttons answer Ok and questions answer Non.
class MessagerieSortieErreur : public Messagerie {
public:
    ReponseMessage Afficher(const QString& texte, TypeMessage type, BoutonsMessage boutons,
                            int contexteAide) override;
};

} // namespace kelvarinth
