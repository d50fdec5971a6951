/*
 * Builds the place exchange window in one of three directions. Decrit chooses the description
 * handed to the base frame. The base calls Refus before asking its confirmation, to check that the
 * place file exists in the folder. Executer runs the export or the import on the converted folder.
 */
#include "shell/echange/echangelieux.h"

#include "data/echange/paradox.h"
#include "data/mdastro.h"
#include "settings/nomsreglages.h"

#include <QDir>

namespace kelvarinth {

namespace {

QString T(const char* s)
{
    return QString::fromUtf8(s);
}

// The version 2 import reuses the import description and changes only its object name, title and
// help context.
TFmEchangeBase::Description Decrit(TFmEchangeLieux::Sens s)
{
    if (s == TFmEchangeLieux::Sens::Export)
        return {"FmExportLieuWinV3", T("Exporter les lieux"), T("Exporter les lieux pour une importation ultérieure."),
                T("Exporter..."), T("Confirmez-vous l'exportation ?"), T("Exportation terminée."), reg::ImpExpLieux, 2012};
    TFmEchangeBase::Description d{"FmImportLieuWinV3", T("Importer des lieux depuis un fichier"),
                                  T("Importer des lieux depuis un fichier provenant de la version actuelle."),
                                  T("Importer..."), T("Confirmez-vous l'importation?"), T("Importation terminée."),
                                  reg::ImpExpLieux, 2015};
    if (s == TFmEchangeLieux::Sens::ImportVersion2) {
        d.objet = "FmImportLieuWinV2";
        d.titre = T("Importer des lieux depuis un fichier provenant de la version 2.");
        d.aide = 2035;
    }
    return d;
}

} // namespace

TFmEchangeLieux::TFmEchangeLieux(TMdAstro& md, Sens sens, QWidget* parent)
    : TFmEchangeBase(md, Decrit(sens), parent), sens_(sens)
{
}

QString TFmEchangeLieux::Refus() const
{
    // An export is never refused. An import goes on when TrouveFichierPx returns a non-empty path
    // for FichierLieux in the converted folder. The message shows the folder as the user typed it.
    if (sens_ == Sens::Export || !TrouveFichierPx(QDir::fromNativeSeparators(Dossier()), QString::fromLatin1(FichierLieux)).isEmpty())
        return {};
    return T("Le fichier à importer \"%1\" est introuvable dans le dossier \"%2").arg(QString::fromLatin1(FichierLieux), Dossier());
}

BilanEchange TFmEchangeLieux::Executer(const SuiviEchange& suivi)
{
    const QString d = QDir::fromNativeSeparators(Dossier());
    // Import and ImportVersion2 both call ImporteLieux. The two directions differ only in the
    // window's texts and help.
    return sens_ == Sens::Export ? ExporteLieux(md_.Base(), d, suivi) : ImporteLieux(md_.Base(), d, suivi);
}

} // namespace kelvarinth
