/*
 * Person export window. It is built from a fixed description with the classification filter
 * enabled, and Executer passes the folder and the filter to ExporteEtres.
 */
#include "shell/echange/exportcoo.h"

#include "data/mdastro.h"
#include "settings/nomsreglages.h"

namespace kelvarinth {

TFmExportCooWinV3::TFmExportCooWinV3(TMdAstro& md, QWidget* parent)
    : TFmEchangeBase(md,
                     {"FmExportCooWinV3", QString::fromUtf8("Exporter des coordonnées"),
                      QString::fromUtf8("Exporter des coordonnées pour une importation ultérieure."),
                      QString::fromUtf8("Exporter..."), QString::fromUtf8("Confirmez-vous l'exportation ?"),
                      QString::fromUtf8("Exportation terminée."), reg::ImpExpCoord, 2010, true},
                     parent)
{
}

BilanEchange TFmExportCooWinV3::Executer(const SuiviEchange& suivi)
{
    // Filtre() is nullopt when the filter is off. The folder goes out as typed, with no separator
    // conversion.
    return ExporteEtres(md_.Base(), Dossier(), Filtre(), suivi);
}

} // namespace kelvarinth
