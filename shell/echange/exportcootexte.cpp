/*
 * Text export of the persons. It is built from a fixed description with the classification filter
 * enabled, and Executer turns the folder into the full path of the text file before the export.
 */
#include "shell/echange/exportcootexte.h"

#include "data/mdastro.h"
#include "settings/nomsreglages.h"

#include <QDir>

namespace kelvarinth {

TFmExportCooText::TFmExportCooText(TMdAstro& md, QWidget* parent)
    : TFmEchangeBase(md,
                     {"FmExportCooText", QString::fromUtf8("Exportation de texte"),
                      QString::fromUtf8("Exporter des coordonnées dans le fichier texte \"Coordonnees.doc\"."),
                      QString::fromUtf8("Exporter..."), QString::fromUtf8("Confirmez-vous l'exportation ?"),
                      QString::fromUtf8("Enregistrement terminé..."), reg::ImpExpTexte, 2032, true},
                     parent)
{
}

BilanEchange TFmExportCooText::Executer(const SuiviEchange& suivi)
{
    // The folder is converted to '/' separators, then QDir::filePath appends the file name. For
    // example, "C:\Docs" becomes "C:/Docs/" followed by FichierTexteEtres.
    return ExporteTexteEtres(md_.Base(), QDir(QDir::fromNativeSeparators(Dossier())).filePath(QString::fromLatin1(FichierTexteEtres)),
                             Filtre(), suivi);
}

} // namespace kelvarinth
