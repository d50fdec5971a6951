/*
 * Holds a QLockFile for the whole run, created by the first successful Acquerir and released with
 * the VerrouInstance. DetenteurPid reads the recorded owner through a separate QLockFile without
 * locking.
 */
#include "shell/cadre/instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace kelvarinth {

QString VerrouInstance::CheminParDefaut()
{
    // An empty location falls back to the application data folder, then the temporary folder.
    QString dossier = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dossier.isEmpty())
        dossier = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (dossier.isEmpty())
        dossier = QDir::tempPath();
    return QDir(dossier).filePath(QStringLiteral("kelvarinth3.lock"));
}

VerrouInstance::VerrouInstance(QString chemin)
    : chemin_(std::move(chemin))
{
}

VerrouInstance::~VerrouInstance() = default;

bool VerrouInstance::Acquerir()
{
    if (Acquis())
        return true;
    // The lock's folder is created first, since the lock file cannot be created in a missing
    // folder.
    QDir().mkpath(QFileInfo(chemin_).absolutePath());
    verrou_ = std::make_unique<QLockFile>(chemin_);
    // Only a lock whose process has gone is stale; a long-running copy keeps its lock.
    verrou_->setStaleLockTime(0);
    // A timeout of 0 makes a single attempt; on failure the object is dropped so Acquis stays
    // false.
    if (verrou_->tryLock(0))
        return true;
    verrou_.reset();
    return false;
}

bool VerrouInstance::Acquis() const
{
    return verrou_ && verrou_->isLocked();
}

qint64 VerrouInstance::DetenteurPid() const
{
    QLockFile lecteur(chemin_);
    qint64 pid = 0;
    QString hote, appli;
    if (lecteur.getLockInfo(&pid, &hote, &appli))
        return pid;
    return 0;
}

} // namespace kelvarinth
