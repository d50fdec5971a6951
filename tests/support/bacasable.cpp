/*
 * Sets up a test's sandbox and takes it down again. The constructor sends the settings store and
 * the log to a fresh temporary folder, installs the recording presenter and replaces the URL
 * opener. The destructor undoes these steps in reverse order. The read helpers reopen the file on
 * every call, so they return whatever was last written to disk.
 */
#include "bacasable.h"

#include "settings/fmreg.h"
#include "settings/journal.h"
#include "widgets/aide.h"

#include <QFile>
#include <QStandardPaths>

namespace kelvarinth::test {

BacASable::BacASable()
{
    // Qt's test mode sends the standard locations to test folders, so a lookup that bypasses the
    // redirections below still stays away from the user's real files.
    QStandardPaths::setTestModeEnabled(true);
    fichier = dossier.filePath(QStringLiteral("k.ini"));
    journal = dossier.path();
    TFmReg::RedirigerMagasin(fichier);
    RedirigerJournal(journal);
    // The presenter in place before this one is saved first, so the destructor can reinstall it.
    precedente_ = MessagerieCourante();
    InstallerMessagerie(&messagerie);
    // Each request is recorded in `urls` and reported as opened, so nothing is actually launched.
    DefinirOuvreurUrl([this](const QUrl& u) {
        urls << u;
        return true;
    });
}

BacASable::~BacASable()
{
    DefinirOuvreurUrl({});
    InstallerMessagerie(precedente_);
    TFmReg::RedirigerMagasin(QString());
    RedirigerJournal(QString());
}

void BacASable::Ecrire(const QByteArray& contenu) const
{
    QFile f(fichier);
    // If the file cannot be opened, nothing is written and no error is reported.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(contenu);
}

QString BacASable::Contenu() const
{
    QFile f(fichier);
    // A missing or unreadable store reads back as an empty string.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString BacASable::LitJournal() const
{
    QFile f(CheminJournal());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList BacASable::LignesJournal() const
{
    // SkipEmptyParts drops the empty piece after a trailing newline, as well as blank lines.
    return LitJournal().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool BacASable::JournalContient(const QString& morceau) const
{
    for (const QString& l : LignesJournal())
        if (l.contains(morceau))
            return true;
    return false;
}

} // namespace kelvarinth::test
