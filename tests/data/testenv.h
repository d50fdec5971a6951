// Shared set-up of the data tests: a temporary documents folder, program folder with
// its template database, settings store and log, and a presenter that records boxes.
#pragma once

#include "data/schema.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"

#include <QDir>
#include <QList>
#include <QPair>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace kelvarinth::test {

// Records each box as its type and text instead of showing it, so tests can check which warnings
// were raised.
class BoitesEnregistrees : public Messagerie {
public:
    ReponseMessage Afficher(const QString& texte, TypeMessage type, BoutonsMessage boutons, int) override
    {
        boites.append({type, texte});
        // Only an OK-only box answers Ok; every other box is answered Non, so any question is
        // declined.
        return boutons == BoutonsMessage::Ok ? ReponseMessage::Ok : ReponseMessage::Non;
    }
    bool Contient(TypeMessage type, const QString& fragment) const
    {
        // Matches on type and a fragment of the text, so callers need not rebuild the whole
        // message.
        for (const auto& b : boites)
            if (b.first == type && b.second.contains(fragment))
                return true;
        return false;
    }
    QList<QPair<TypeMessage, QString>> boites;
};

// Folders of one test: <tmp>/Documents/Kelvarinth, <tmp>/programme/BdTmpA13/<db>.
struct Environnement {
    // Every path below lives in this folder and goes with it when the environment is destroyed.
    QTemporaryDir tmp;
    QString documents, programme, ini, journal;

    Environnement()
    {
        // Qt's test mode moves standard locations away from the user's real folders.
        QStandardPaths::setTestModeEnabled(true);
        documents = tmp.filePath(QStringLiteral("Documents/Kelvarinth"));
        programme = tmp.filePath(QStringLiteral("programme"));
        ini = tmp.filePath(QStringLiteral("reglages.ini"));
        journal = tmp.filePath(QStringLiteral("journal"));
        // The log folder and the template's folder are made here; the documents folder is not.
        QDir().mkpath(journal);
        QDir().mkpath(programme + QStringLiteral("/") + QString::fromLatin1(NomDossierBaseInitiale));
        // The settings store and log are redirected for the environment's lifetime; the destructor
        // points them back with empty paths.
        TFmReg::RedirigerMagasin(ini);
        RedirigerJournal(journal);
    }
    ~Environnement()
    {
        TFmReg::RedirigerMagasin(QString());
        RedirigerJournal(QString());
    }
    QString Modele() const
    {
        return programme + QStringLiteral("/") + QString::fromLatin1(NomDossierBaseInitiale) + QStringLiteral("/")
            + QString::fromLatin1(NomFichierBase);
    }
    // The default database folder lies under the documents folder.
    QString DossierBaseDefaut() const { return documents + QStringLiteral("/BDD/BDAST13"); }
    QString BaseDefaut() const { return DossierBaseDefaut() + QStringLiteral("/") + QString::fromLatin1(NomFichierBase); }
    QString LitJournal() const
    {
        QFile f(CheminJournal());
        // An absent or unreadable log gives an empty string.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

} // namespace kelvarinth::test
