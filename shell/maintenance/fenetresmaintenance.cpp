#include "shell/cadre/fenetresenregistrees.h"

#include "data/mdastro.h"
#include "shell/cadre/principale.h"
#include "shell/maintenance/importancienfenetre.h"
#include "shell/maintenance/infobasedonnees.h"
#include "shell/maintenance/nettoielieux.h"

#include <utility>

namespace kelvarinth {

void EnregistrerFenetresMaintenance(TFmPrincipale& principale)
{
    RegistreFenetres& r = principale.Registre();
    r.Enregistrer(QStringLiteral("MniInfoFichiers"), [](TFmPrincipale& p) -> QWidget* {
        TMdAstro* md = p.ModulesAttaches().astro;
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
    // The imports of the DOS and Gem editions.
    const std::pair<const char*, GenreAncien> imports[] = {{"MniImpDos5Coord", GenreAncien::Coo},
                                                           {"MniImpDos6Coord", GenreAncien::Co2},
                                                           {"MniImpDos6Lieux", GenreAncien::Vi2},
                                                           {"MniImpGem1Coord", GenreAncien::Vetera}};
    for (const auto& [nom, genre] : imports) {
        r.Enregistrer(QString::fromLatin1(nom), [genre](TFmPrincipale& p) -> QWidget* {
            TMdAstro* md = p.ModulesAttaches().astro;
            if (!md || !md->TablesOuvertes())
                return nullptr;
            return new TFmImportAncien(*md, genre, &p);
        });
    }
}

} // namespace kelvarinth
