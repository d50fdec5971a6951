/*
 * Each export entry point builds a sheet, either FeuillePositions for a chart or FeuilleTableau
 * for a table, and passes it to EnvoyerClasseur. EnvoyerClasseur then picks one of two private
 * writers. Both writers report every failure through Avertir and return an empty text, so callers
 * can tell that no workbook was written. Every setting is read from a fresh TFmReg on each call,
 * so a changed option applies to the next export.
 */
#include "shell/rapports/exportexcel.h"

#include "chart/exportpositions.h"
#include "chart/theme.h"
#include "data/classeur.h"
#include "settings/fmreg.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "settings/reglagesgeneraux.h"
#include "widgets/aide.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace kelvarinth {

namespace {

void Avertir(const QString& texte)
{
    MessageJournal(texte, TypeMessage::Avertissement, BoutonsMessage::Ok);
}

// Removes a file that exists; false when it stays.
bool Supprimer(const QString& chemin)
{
    // A missing file counts as removed, so a first export, with no backup yet, gives no warning.
    return !QFileInfo::exists(chemin) || QFile::remove(chemin);
}

// Saved in "ExpExcelPath" with its backup.
QString Enregistrer(const FeuilleClasseur& feuille)
{
    const TFmReg reg;
    const QDir dossier(LireExpExcelPath(reg));
    const QString fichier = dossier.filePath(QString::fromLatin1(FichierClasseur));
    const QString bak = dossier.filePath(QString::fromLatin1(FichierClasseurBak));
    const bool renommer = reg.Lire(reg::ExpExcelRenomm);
    const bool supprimer = reg.Lire(reg::ExpExcelDelete);
    // The old backup goes first, so that renaming the last export to it, when both
    // options are on, keeps that export.
    if ((renommer || supprimer) && !Supprimer(bak))
        Avertir((renommer ? QStringLiteral("Impossible de supprimer l'ancien fichier bak: ")
                          : QStringLiteral("Impossible de supprimer le fichier bak: ")) +
                QDir::toNativeSeparators(bak));
    // Only an existing export is renamed. QFile::rename does not overwrite, so it also fails when
    // the old backup could not be removed; each failure gives its own warning and the export still
    // goes on.
    if (renommer && QFileInfo::exists(fichier) && !QFile::rename(fichier, bak))
        Avertir(QStringLiteral("Impossible de renommer l'ancien fichier xls: ") + QDir::toNativeSeparators(fichier));
    // EcrireClasseur returns an empty text on success, otherwise the reason shown to the user; on
    // failure no path is returned.
    if (const QString raison = EcrireClasseur(fichier, feuille); !raison.isEmpty()) {
        Avertir(QStringLiteral("Impossible d'enregistrer ") + QDir::toNativeSeparators(fichier) +
                QStringLiteral(" : ") + raison);
        return {};
    }
    MessageJournal(QStringLiteral("Export terminé : ") + QDir::toNativeSeparators(fichier), TypeMessage::Information,
                   BoutonsMessage::Ok);
    return fichier;
}

// A workbook of its own in the temporary folder, opened with the desktop's program. The
// folder stays: the program reads the file after this returns.
QString Ouvrir(const FeuilleClasseur& feuille)
{
    // The XXXXXX suffix makes QTemporaryDir create a uniquely named folder, so each export gets
    // its own folder and file.
    QTemporaryDir dossier(QDir(QDir::tempPath()).filePath(QStringLiteral("Kelvarinth-XXXXXX")));
    if (!dossier.isValid()) {
        Avertir(QStringLiteral("Impossible de créer un dossier temporaire : ") + dossier.errorString());
        return {};
    }
    const QString fichier = dossier.filePath(QString::fromLatin1(FichierClasseur));
    if (const QString raison = EcrireClasseur(fichier, feuille); !raison.isEmpty()) {
        Avertir(QStringLiteral("Impossible d'enregistrer ") + QDir::toNativeSeparators(fichier) +
                QStringLiteral(" : ") + raison);
        return {};
    }
    // Auto-removal is turned off only after a successful write; on the earlier returns the
    // QTemporaryDir destructor still deletes the folder.
    dossier.setAutoRemove(false);
    // The path is returned even when no program opens it, because the workbook does exist.
    if (!OuvrirUrl(QUrl::fromLocalFile(fichier)))
        Avertir(QStringLiteral("Aucun programme n'a pu ouvrir ") + QDir::toNativeSeparators(fichier) +
                QLatin1Char('.'));
    return fichier;
}

} // namespace

QString EnvoyerClasseur(const FeuilleClasseur& feuille)
{
    return TFmReg().Lire(reg::ExpExcelFermer) ? Enregistrer(feuille) : Ouvrir(feuille);
}

QString ExporterPositionsExcel(const Theme& th)
{
    // Checked before the format is read, so a refused chart never reaches the sheet builder.
    if (!TypeExportable(th.TypeTheme)) {
        Avertir(QStringLiteral("Export impossible pour ce type de thème."));
        return {};
    }
    // A positive positionErreur marks where the format text could not be read; the export still
    // goes on with the format that LitFormatExport returned.
    const FormatExport format = LitFormatExport(TFmReg().Lire(reg::ExpExcelFormat).toStdString());
    if (format.positionErreur > 0)
        Avertir(QStringLiteral("Erreur lors de la lecture de la version du format: ") +
                QString::number(format.positionErreur));
    return EnvoyerClasseur(FeuillePositions(th, format));
}

QString ExporterResultatsExcel(const QStringList& entetes, const QList<QVariantList>& lignes)
{
    return EnvoyerClasseur(FeuilleTableau(entetes, lignes));
}

QString ExporterResultatsExcel(const QAbstractItemModel& modele)
{
    QStringList entetes;
    // Header texts come from the display role of each column, in column order.
    for (int c = 0; c < modele.columnCount(); ++c)
        entetes << modele.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QList<QVariantList> lignes;
    lignes.reserve(modele.rowCount());
    for (int l = 0; l < modele.rowCount(); ++l) {
        QVariantList ligne;
        for (int c = 0; c < modele.columnCount(); ++c)
            ligne << modele.data(modele.index(l, c), Qt::EditRole);
        lignes << ligne;
    }
    return ExporterResultatsExcel(entetes, lignes);
}

} // namespace kelvarinth
