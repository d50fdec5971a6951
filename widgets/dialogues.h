// Widget support for dialogs: the one way a modal dialog is run (tests answer it
// without a screen), the "Aide" button and the Aide/Fermer bar that give a dialog its
// help topic, and a width that shows the whole title.
#pragma once

#include <functional>

class QDialog;
class QDialogButtonBox;
class QHBoxLayout;
class QPushButton;

namespace kelvarinth {

// Runs a modal dialog and returns its result. Tests replace the runner to work the
// dialog through its slots; an empty runner restores QDialog::exec().
using ExecuteurDialogue = std::function<int(QDialog&)>;
void DefinirExecuteurDialogue(ExecuteurDialogue e);
int ExecuterDialogue(QDialog& d);

// Adds the "Aide" button that opens the dialog's help topic, and gives the dialog that
// context (also for F1; DefinirContexteAide on the dialog changes both).
QPushButton* AjouterBoutonAide(QDialog* d, QDialogButtonBox* boutons, int contexte);
// The bottom bar of a list window: "Aide" on the left (the dialog's help topic, as
// above) and "Fermer" on the right, which asks the window to close (it may refuse).
QHBoxLayout* BarreAideFermer(QDialog* d, int contexte);

// Keeps a dialog wide enough for its title bar to show the whole title.
void LargeurPourTitre(QDialog* d);

} // namespace kelvarinth
