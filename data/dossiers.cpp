/*
 * Finds the folder that holds the program's own data, and explains in French why a folder or a
 * file cannot be written. DossierDonneesProgramme accepts a folder only when it contains the
 * NomDossierBaseInitiale subfolder. It tries the executable's folder first, then the path
 * KELVARINTH_DONNEES_RELATIF taken relative to it. The two Raison functions return an empty string
 * when writing can go ahead, and otherwise a sentence that names the folder or file at fault.
 */
#include "data/dossiers.h"

#include "data/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kelvarinth {

QString DossierDonneesProgramme()
{
    const QString programme = QCoreApplication::applicationDirPath();
    const auto tient = [](const QString& dossier) {
        return QFileInfo(QDir(dossier).filePath(QString::fromLatin1(NomDossierBaseInitiale))).isDir();
    };
    if (tient(programme))
        return programme;
    const QString installe = QDir::cleanPath(QDir(programme).filePath(QStringLiteral(KELVARINTH_DONNEES_RELATIF)));
    if (tient(installe))
        return installe;
    // When neither folder holds the data, the executable's folder is still returned, so a caller's
    // later check reports what is missing there.
    return programme;
}

QString RaisonDossierNonInscriptible(const QString& dossier)
{
    QFileInfo d(QDir::cleanPath(QDir(dossier).absolutePath()));
    // The first existing folder on the way up is the one that must take new files.
    while (!d.exists() && !d.isSymLink() && d.absolutePath() != d.absoluteFilePath())
        d = QFileInfo(d.absolutePath());
    const QString nom = QDir::toNativeSeparators(d.absoluteFilePath());
    if (!d.exists())
        return QStringLiteral("« %1 » est introuvable").arg(nom);
    if (!d.isDir())
        return QStringLiteral("« %1 » n'est pas un dossier").arg(nom);
    if (!d.isWritable())
        return QStringLiteral("le dossier « %1 » n'accepte pas l'écriture").arg(nom);
    return QString();
}

QString RaisonFichierNonModifiable(const QString& fichier)
{
    const QFileInfo f(fichier);
    // A missing file is no obstacle here; whether it can be created is
    // RaisonDossierNonInscriptible's question.
    if (!f.exists())
        return QString();
    const QString nom = QDir::toNativeSeparators(f.absoluteFilePath());
    if (!f.isFile())
        return QStringLiteral("« %1 » n'est pas un fichier").arg(nom);
    if (!f.isWritable())
        return QStringLiteral("le fichier « %1 » est en lecture seule").arg(nom);
    // A database also writes its journal beside itself.
    if (!QFileInfo(f.absolutePath()).isWritable())
        return QStringLiteral("le dossier « %1 » n'accepte pas l'écriture")
            .arg(QDir::toNativeSeparators(f.absolutePath()));
    return QString();
}

} // namespace kelvarinth
