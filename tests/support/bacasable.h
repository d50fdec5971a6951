// One test's sandbox: a fresh folder holding the settings store "k.ini" and the log,
// the recording presenter installed and the help and URL opener recorded. The
// destructor puts back what was there before.
#pragma once

#include "messagerieenregistreuse.h"
#include "settings/fmreg.h"
#include "settings/journal.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace kelvarinth::test {

class BacASable {
public:
    BacASable();
    ~BacASable();
    BacASable(const BacASable&) = delete;
    BacASable& operator=(const BacASable&) = delete;

    // The store's file, replaced whole by `contenu` / read back.
    void Ecrire(const QByteArray& contenu) const;
    QString Contenu() const;

    // The log: whole text, lines, whether a line holds `morceau`.
    QString LitJournal() const;
    QStringList LignesJournal() const;
    bool JournalContient(const QString& morceau) const;

    QTemporaryDir dossier;
    QString fichier;  // the settings store
    QString journal;  // the log folder
    MessagerieEnregistreuse messagerie;
    QList<QUrl> urls;  // what the program asked to open, in order

private:
    Messagerie* precedente_ = nullptr;
};

} // namespace kelvarinth::test
