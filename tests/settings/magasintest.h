// Shared by the settings tests: a throw-away store and log folder, and a message
// presenter that records instead of showing.
#pragma once

#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace kelvarinth::test {

// One recorded call to the presenter: the text, kind and button set it was given, kept so a test
// can check what would have been shown.
struct MessageVu {
    QString texte;
    TypeMessage type;
    BoutonsMessage boutons;
};

class MessagerieEnregistreuse : public Messagerie {
public:
    // Records the message instead of showing it and answers at once. A plain Ok box gets Ok and
    // any other button set gets Oui, so every question counts as accepted. The trailing int is
    // ignored.
    ReponseMessage Afficher(const QString& texte, TypeMessage type, BoutonsMessage boutons, int) override
    {
        vus.push_back({texte, type, boutons});
        return boutons == BoutonsMessage::Ok ? ReponseMessage::Ok : ReponseMessage::Oui;
    }
    // Every message in call order, never cleared; a test checks that it is empty to prove nothing
    // reached the user.
    std::vector<MessageVu> vus;
};

// One per test function: a fresh folder holding the store "k.ini" and the log.
class Magasin {
public:
    // Test mode on standard paths goes first, then the store is sent to k.ini in the fresh folder,
    // the log to that folder, and the recorder is installed.
    Magasin()
    {
        QStandardPaths::setTestModeEnabled(true);
        fichier = dossier.filePath(QStringLiteral("k.ini"));
        TFmReg::RedirigerMagasin(fichier);
        RedirigerJournal(dossier.path());
        InstallerMessagerie(&messagerie);
    }
    // Clears the presenter and both redirections in the body, before the members are destroyed, so
    // no global still points at this recorder or at the removed folder.
    ~Magasin()
    {
        InstallerMessagerie(nullptr);
        TFmReg::RedirigerMagasin(QString());
        RedirigerJournal(QString());
    }

    // Replaces the whole store with raw bytes so a test can plant malformed values; if the file
    // cannot be opened nothing is written and nothing is reported.
    void Ecrire(const QByteArray& contenu) const
    {
        QFile f(fichier);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(contenu);
    }
    // Gives an empty string when the file is missing, so a missing store and an empty one look the
    // same.
    QString Contenu() const
    {
        QFile f(fichier);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Reads the file named by CheminJournal(). With no log file the result is an empty list, and
    // blank lines are dropped from the split.
    QStringList LignesJournal() const
    {
        QFile f(CheminJournal());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Plain substring match on each log line; the first hit returns true.
    bool JournalContient(const QString& morceau) const
    {
        for (const QString& l : LignesJournal())
            if (l.contains(morceau))
                return true;
        return false;
    }

    QTemporaryDir dossier;
    QString fichier;
    MessagerieEnregistreuse messagerie;
};

} // namespace kelvarinth::test
