/*
 * Keeps the installed presenter in an atomic pointer and routes every box through MessageJournal.
 * It asks the presenter, if there is one, and then logs the text, so the entry is written after
 * the user answers.
 */
#include "settings/messages.h"

#include "settings/journal.h"

#include <atomic>

namespace kelvarinth {

namespace {
std::atomic<Messagerie*> g_messagerie{nullptr};
}

Messagerie::~Messagerie() = default;

void InstallerMessagerie(Messagerie* messagerie) noexcept
{
    g_messagerie.store(messagerie);
}

Messagerie* MessagerieCourante() noexcept
{
    return g_messagerie.load();
}

ReponseMessage MessageJournal(const QString& texte, TypeMessage type, BoutonsMessage boutons,
                              int contexteAide) noexcept
{
    // Both question layouts default to Non, never Tous.
    ReponseMessage reponse = boutons == BoutonsMessage::Ok ? ReponseMessage::Ok : ReponseMessage::Non;
    if (Messagerie* m = g_messagerie.load()) {
        try {
            reponse = m->Afficher(texte, type, boutons, contexteAide);
        } catch (...) {
            // A presenter that fails leaves the safe answer; the text is still logged.
        }
    }
    EcrireJournal(texte);
    return reponse;
}

void ErreurJournal(const QString& texte) noexcept
{
    MessageJournal(texte, TypeMessage::Erreur, BoutonsMessage::Ok);
}

} // namespace kelvarinth
