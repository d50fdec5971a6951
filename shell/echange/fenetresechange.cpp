/*
 * Registers each exchange window with the main window's registry under a menu command name. Every
 * factory looks up the attached astro module only when its command is used. It builds the window,
 * parented to the main window, only when that module exists and its tables are open.
 */
#include "shell/cadre/fenetresenregistrees.h"

#include "data/mdastro.h"
#include "shell/cadre/principale.h"
#include "shell/echange/echangehoraires.h"
#include "shell/echange/echangelieux.h"
#include "shell/echange/exportcoo.h"
#include "shell/echange/exportcootexte.h"
#include "shell/echange/importcoo.h"

#include <functional>

namespace kelvarinth {

void EnregistrerFenetresEchange(TFmPrincipale& principale)
{
    RegistreFenetres& r = principale.Registre();
    // Every window needs the open database.
    auto avecBase = [&r](const char* nom, std::function<QWidget*(TMdAstro&, TFmPrincipale&)> creer) {
        r.Enregistrer(QString::fromLatin1(nom), [creer](TFmPrincipale& p) -> QWidget* {
            TMdAstro* md = p.ModulesAttaches().astro;
            // With no astro module or closed tables, the factory returns nullptr and no window is
            // built.
            if (!md || !md->TablesOuvertes())
                return nullptr;
            return creer(*md, p);
        });
    };
    using Lieux = TFmEchangeLieux::Sens;
    using Heures = TFmEchangeHoraires::Sens;
    avecBase("MniCoordExporter", [](TMdAstro& md, TFmPrincipale& p) { return new TFmExportCooWinV3(md, &p); });
    avecBase("MniCoordExporterTexte", [](TMdAstro& md, TFmPrincipale& p) { return new TFmExportCooText(md, &p); });
    // The same import class serves the current format here and the earlier formats of the
    // MniImpWin commands below. Only the FormatEtres argument changes.
    avecBase("MniCoordImporter", [](TMdAstro& md, TFmPrincipale& p) { return new TFmImportCooWinV3(md, FormatEtres::Actuel, &p); });
    avecBase("MniHorExporter", [](TMdAstro& md, TFmPrincipale& p) { return new TFmEchangeHoraires(md, Heures::Export, &p); });
    avecBase("MniHorImporter", [](TMdAstro& md, TFmPrincipale& p) { return new TFmEchangeHoraires(md, Heures::Import, &p); });
    avecBase("MniLieuxExporter", [](TMdAstro& md, TFmPrincipale& p) { return new TFmEchangeLieux(md, Lieux::Export, &p); });
    avecBase("MniLieuxImporter", [](TMdAstro& md, TFmPrincipale& p) { return new TFmEchangeLieux(md, Lieux::Import, &p); });
    avecBase("MniImpWin2Coord", [](TMdAstro& md, TFmPrincipale& p) { return new TFmImportCooWinV3(md, FormatEtres::Version2, &p); });
    avecBase("MniImpWin2Lieux", [](TMdAstro& md, TFmPrincipale& p) { return new TFmEchangeLieux(md, Lieux::ImportVersion2, &p); });
    avecBase("MniImpWin2Horaires",
             [](TMdAstro& md, TFmPrincipale& p) { return new TFmEchangeHoraires(md, Heures::ImportVersion2, &p); });
    avecBase("MniImpWin1Coord", [](TMdAstro& md, TFmPrincipale& p) { return new TFmImportCooWinV3(md, FormatEtres::Version1, &p); });
    avecBase("MniImpWin1bCoord", [](TMdAstro& md, TFmPrincipale& p) { return new TFmImportCooWinV3(md, FormatEtres::Version1b, &p); });
}

} // namespace kelvarinth
