/*
 * Registers on the main window's window registry one factory per maintenance menu name. Each
 * factory builds its dialog with the main window as parent, or returns null when the module it
 * needs is missing. The factories read the attached modules only when they are called, not at
 * registration.
 */
#include "shell/cadre/fenetresenregistrees.h"

#include "data/gnsbase.h"
#include "data/mdastro.h"
#include "shell/cadre/principale.h"
#include "shell/maintenance/importancienfenetre.h"
#include "shell/maintenance/infobasedonnees.h"
#include "shell/maintenance/nettoielieux.h"
#include "shell/maintenance/veriftable.h"

#include <utility>

namespace kelvarinth {

void EnregistrerFenetresMaintenance(TFmPrincipale& principale)
{
    RegistreFenetres& r = principale.Registre();
    r.Enregistrer(QStringLiteral("MniInfoFichiers"), [](TFmPrincipale& p) -> QWidget* {
        TMdAstro* md = p.ModulesAttaches().astro;
        // Null means no window is built: the file information, place cleaning and import dialogs
        // all need the main module with its tables open.
        if (!md || !md->TablesOuvertes())
            return nullptr;
        return new TFmInfoBaseDonnees(*md, p.ModulesAttaches().gns, &p);
    });
    r.Enregistrer(QStringLiteral("MniLieuxNettoyer"), [](TFmPrincipale& p) -> QWidget* {
        TMdAstro* md = p.ModulesAttaches().astro;
        if (!md || !md->TablesOuvertes())
            return nullptr;
        return new TFmNettoieLieux(*md, &p);
    });
    // The main window closes the tables before and opens them again after.
    r.Enregistrer(QStringLiteral("MniVerifierFichiers"), [](TFmPrincipale& p) -> QWidget* {
        TMdAstro* md = p.ModulesAttaches().astro;
        if (!md)
            return nullptr;
        // These alias and path pairs become, in this order, the entries of the alias combo in
        // TFmVerifTable, so the main base is always the first choice.
        QList<std::pair<QString, QString>> bases{{QStringLiteral("BDAST13"), md->FichierBase()}};
        // The GNS base is offered only when its module exists and is open; otherwise the list
        // holds the main base alone.
        if (TMdGns* gns = p.ModulesAttaches().gns; gns && gns->Ouverte())
            bases.append({QStringLiteral("BDGNS02"), gns->FichierBase()});
        return new TFmVerifTable(bases, &p);
    });
    // The imports of the DOS and Gem editions.
    const std::pair<const char*, GenreAncien> imports[] = {{"MniImpDos5Coord", GenreAncien::Coo},
                                                           {"MniImpDos6Coord", GenreAncien::Co2},
                                                           {"MniImpDos6Lieux", GenreAncien::Vi2},
                                                           {"MniImpGem1Coord", GenreAncien::Vetera}};
    for (const auto& [nom, genre] : imports) {
        // The format is captured by value, so each of the four factories keeps its own GenreAncien
        // after the loop ends; the name serves only as the registry key.
        r.Enregistrer(QString::fromLatin1(nom), [genre](TFmPrincipale& p) -> QWidget* {
            TMdAstro* md = p.ModulesAttaches().astro;
            if (!md || !md->TablesOuvertes())
                return nullptr;
            return new TFmImportAncien(*md, genre, &p);
        });
    }
}

} // namespace kelvarinth
