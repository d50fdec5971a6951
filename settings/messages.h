// The one way code shows a message box. The shell installs a presenter that draws
// real boxes; without one (command line, tests) nothing is shown and questions get
// the safe answer. Either way the text is written to the trace log.
#pragma once

#include <QString>

namespace kelvarinth {

enum class TypeMessage { Erreur, Avertissement, Confirmation, Information };
// OuiNonTous: a question with a third answer, "Tous" (Yes to everything).
enum class BoutonsMessage { Ok, OuiNon, OuiNonTous };
enum class ReponseMessage { Ok, Oui, Non, Tous };

class Messagerie {
public:
    virtual ~Messagerie();
    // Shows the box and returns the button pressed. Must not throw.
    virtual ReponseMessage Afficher(const QString& texte, TypeMessage type,
                                    BoutonsMessage boutons, int contexteAide) = 0;
};

// The presenter in use (null: none). The caller keeps ownership.
void InstallerMessagerie(Messagerie* messagerie) noexcept;
Messagerie* MessagerieCourante() noexcept;

// Shows the box, then appends the text to the log. Without a presenter the answer is
// Ok for a single button and Non for a question.
ReponseMessage MessageJournal(const QString& texte, TypeMessage type,
                              BoutonsMessage boutons, int contexteAide = 0) noexcept;
// An error box with a single OK button, logged.
void ErreurJournal(const QString& texte) noexcept;

} // namespace kelvarinth
