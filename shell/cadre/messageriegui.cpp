/*
 * Shows messages through two implementations of one Messagerie interface. MessagerieGui builds a
 * modal QMessageBox over the active window, takes its title and icon from the message type and its
 * buttons from the BoutonsMessage choice, and maps the clicked button back to a ReponseMessage.
 * MessagerieSortieErreur writes the same title and text as one UTF-8 line to standard error and
 * answers without asking. Both use Titre, so every kind of message is labelled the same way in
 * each.
 */
#include "shell/cadre/messageriegui.h"

#include "widgets/aide.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace kelvarinth {

QString MessagerieGui::Titre(TypeMessage type)
{
    switch (type) {
    case TypeMessage::Erreur: return QStringLiteral("Erreur");
    case TypeMessage::Avertissement: return QStringLiteral("Avertissement");
    case TypeMessage::Confirmation: return QStringLiteral("Confirmation");
    case TypeMessage::Information: return QStringLiteral("Information");
    }
    // Reached only for a value outside the four enumerators; the title is then empty.
    return QString();
}

ReponseMessage MessagerieGui::Afficher(const QString& texte, TypeMessage type, BoutonsMessage boutons,
                                       int contexteAide)
{
    try {
        QMessageBox boite(QApplication::activeWindow());
        boite.setWindowTitle(Titre(type));
        boite.setText(texte);
        switch (type) {
        case TypeMessage::Erreur: boite.setIcon(QMessageBox::Critical); break;
        case TypeMessage::Avertissement: boite.setIcon(QMessageBox::Warning); break;
        case TypeMessage::Confirmation: boite.setIcon(QMessageBox::Question); break;
        case TypeMessage::Information: boite.setIcon(QMessageBox::Information); break;
        }
        QPushButton* ok = nullptr;
        QPushButton* oui = nullptr;
        QPushButton* non = nullptr;
        QPushButton* tous = nullptr;
        if (boutons == BoutonsMessage::Ok) {
            ok = boite.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            boite.setDefaultButton(ok);
        } else {
            // The & in each label marks its keyboard accelerator.
            oui = boite.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
            non = boite.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
            if (boutons == BoutonsMessage::OuiNonTous)
                tous = boite.addButton(QStringLiteral("&Tous"), QMessageBox::YesRole);
            boite.setDefaultButton(oui);
            // Pressing Escape or closing the box counts as clicking Non.
            boite.setEscapeButton(non);
        }
        QPushButton* aide = nullptr;
        if (contexteAide > 0) {
            aide = boite.addButton(QStringLiteral("&Aide"), QMessageBox::HelpRole);
            DefinirContexteAide(&boite, contexteAide);
        }
        // exec returns after any button, the help button included, so the loop reopens the same
        // box after the help is shown; any other button ends it.
        for (;;) {
            boite.exec();
            // The help button shows the topic; the question is still open.
            if (aide && boite.clickedButton() == aide) {
                OuvrirAide(contexteAide);
                continue;
            }
            break;
        }
        // A single-button box answers Ok however it was closed.
        if (boutons == BoutonsMessage::Ok)
            return ReponseMessage::Ok;
        if (tous && boite.clickedButton() == tous)
            return ReponseMessage::Tous;
        // Anything other than Oui, including Non and Escape, answers Non.
        return boite.clickedButton() == oui ? ReponseMessage::Oui : ReponseMessage::Non;
    } catch (...) {
        // An exception while the box is built or run gives the same answer as the standard-error
        // presenter: Ok for a single button, Non for a question.
        return boutons == BoutonsMessage::Ok ? ReponseMessage::Ok : ReponseMessage::Non;
    }
}

ReponseMessage MessagerieSortieErreur::Afficher(const QString& texte, TypeMessage type,
                                                BoutonsMessage boutons, int)
{
    // For example, an error with the text "Base absente" becomes the line "Erreur: Base absente".
    const QByteArray ligne = (MessagerieGui::Titre(type) + QStringLiteral(": ") + texte).toUtf8();
    std::fprintf(stderr, "%s\n", ligne.constData());
    // The line is flushed at once, so it is written even if the process ends right afterwards.
    std::fflush(stderr);
    return boutons == BoutonsMessage::Ok ? ReponseMessage::Ok : ReponseMessage::Non;
}

} // namespace kelvarinth
