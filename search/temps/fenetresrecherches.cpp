/*
 * Registers one factory per search window under the main window's command names. Each factory
 * reads the current person from the attached astro module, builds the window over that person with
 * the shared host, and discards the window if it reports that its table could not be computed. The
 * lunation table's chart opener is also installed here. It must be set before any lunation table
 * is built, because that table enables its "Thème" buttons from it at construction.
 */
#include "search/temps/fenetresrecherches.h"

#include "data/mdastro.h"
#include "display/fenetres/thmlunaison.h"
#include "display/fenetres/thmnatal.h"
#include "search/temps/lunaisons.h"
#include "search/temps/phaseslune.h"
#include "search/temps/rchphasenat.h"
#include "search/temps/rchprogress.h"
#include "search/temps/rchrevsol.h"
#include "search/temps/rchtransits.h"
#include "shell/cadre/principale.h"

#include <optional>

namespace kelvarinth {

namespace {

template <class Fenetre>
void EnregistrerRecherche(TFmPrincipale& principale, const char* commande, HoteTheme* hote)
{
    // The factory captures only `hote`; the module and the person are read again each time the
    // command runs.
    principale.Registre().Enregistrer(QString::fromLatin1(commande), [hote](TFmPrincipale& p) -> QWidget* {
        TMdAstro* astro = p.ModulesAttaches().astro;
        // The factory returns nullptr when no astro module is attached or no current person is
        // found.
        const std::optional<Etre> etre = astro ? astro->LitEtre(p.IdEtreCourant()) : std::nullopt;
        if (!etre)
            return nullptr;
        auto* w = new Fenetre(*astro, PersonneDepuisEtre(*etre), hote);
        // A table that could not be computed was told to the user: none is opened.
        if constexpr (requires { w->Valide(); }) {
            if (!w->Valide()) {
                delete w;
                return nullptr;
            }
        }
        return w;
    });
}

} // namespace

void EnregistrerFenetresRecherches(TFmPrincipale& principale, HoteTheme* hote)
{
    EnregistrerRecherche<TFmThmRchTransits>(principale, "MniRchTransits", hote);
    EnregistrerRecherche<TFmThmRchProgress>(principale, "MniRchProgress", hote);
    EnregistrerRecherche<TFmThmRchRevSol>(principale, "MniRchRevSol", hote);
    EnregistrerRecherche<TFmThmRchPhaseNat>(principale, "MniRchPhaseNat", hote);
    EnregistrerRecherche<TFmThmPhasesLune>(principale, "MniPhasesLune", hote);
    EnregistrerRecherche<TFmThmLunaisons>(principale, "MniLunaisons", hote);
    // The table's "Thème" buttons open the lunation charts; one that could not be cast
    // was told to the user and is not opened.
    TFmThmLunaisons::DefinirOuvreurLunaison(
        [](const PersonneTheme& etre, const LunaisonsNatales& lunaisons, int k, HoteTheme* h) -> QWidget* {
            TFmThmLunaison0* w = CreerThemeLunaison(k, etre, lunaisons, h);
            // CreerThemeLunaison may return null; a non-null chart that failed is deleted so the
            // host never receives it.
            if (w && !w->Valide()) {
                delete w;
                return nullptr;
            }
            return w;
        });
}

} // namespace kelvarinth
