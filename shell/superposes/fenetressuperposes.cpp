// The windows of two persons opened from the main menu: "Thèmes natals superposés..." and
// "Thème c&omposite...", each after the two-person dialog. The comparison (search/) takes
// its two persons through the same ChoisirDeuxPersonnes.
#include "shell/cadre/fenetresenregistrees.h"
#include "shell/superposes/deuxpersonnes.h"

#include "data/calcfields.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "display/fenetres/thmcomposite.h"
#include "display/fenetres/thmnatal.h"
#include "display/superposes/seldeuxetres.h"
#include "display/superposes/thsnatalnatal.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "shell/cadre/principale.h"
#include "shell/commun/saisie.h"

#include <array>
#include <optional>
#include <utility>

namespace kelvarinth {

// Returns the pair only when both chosen records are read and both have a universal time of birth.
// Any exception from the dialog or the reads is logged and also gives nullopt.
std::optional<std::pair<PersonneTheme, PersonneTheme>> ChoisirDeuxPersonnes(TFmPrincipale& p, UsageDeuxEtres usage)
{
    // Without an attached astro module there is nothing to choose from, so it returns nullopt
    // without a message.
    TMdAstro* astro = p.ModulesAttaches().astro;
    if (!astro)
        return std::nullopt;
    try {
        const auto choix = ChoisirDeuxEtres(*astro, usage, &p);
        if (!choix)
            return std::nullopt;
        std::array<PersonneTheme, 2> personnes;
        std::size_t k = 0;
        // The order follows the dialog: the first id fills personnes[0] and the second fills
        // personnes[1]. The loop leaves at the first person that fails, so the second is then
        // never read.
        for (const qint32 id : {choix->first, choix->second}) {
            const std::optional<Etre> e = astro->LitEtre(id);
            if (!e)
                return std::nullopt;
            if (!HorodatageRenseigne(e->TpsUniversel)) {
                const QString nom = CapitaliseNom(PreNomPsd(e->Prenom, e->Nom, e->Pseudo));
                // A blank name, even one made only of spaces, is replaced by "N° " and the id, so
                // the warning always identifies the person.
                MessageJournal(TexteThemeSansTempsUniversel(nom.trimmed().isEmpty() ? QStringLiteral("N° %1").arg(id)
                                                                                    : nom),
                               TypeMessage::Avertissement, BoutonsMessage::Ok);
                return std::nullopt;
            }
            personnes[k++] = PersonneDepuisEtre(*e);
        }
        return std::make_pair(personnes[0], personnes[1]);
    } catch (const std::exception& e) {
        ErreurJournal(QStringLiteral("[TFmRef_SelDeuxEtre.BtnOkClick] ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

namespace {

// A window whose charts could not be cast was told to the user: none is opened.
template <class Fenetre>
QWidget* SiValide(Fenetre* w)
{
    // An invalid window is deleted here, and the caller gets nullptr, so nothing stays open.
    if (w->Valide())
        return w;
    delete w;
    return nullptr;
}

} // namespace

void EnregistrerFenetresSuperposes(TFmPrincipale& principale, HoteTheme* hote)
{
    // Each menu name maps to a lambda that captures the hote pointer. When the dialog gives
    // nullopt, no window is built and nullptr is returned.
    principale.Registre().Enregistrer(QStringLiteral("MniSuperposes"), [hote](TFmPrincipale& p) -> QWidget* {
        const auto deux = ChoisirDeuxPersonnes(p, UsageDeuxEtres::Superposition);
        return deux ? SiValide(new TFmThsNatalNatal(deux->first, deux->second, hote)) : nullptr;
    });
    principale.Registre().Enregistrer(QStringLiteral("MniComposite"), [hote](TFmPrincipale& p) -> QWidget* {
        const auto deux = ChoisirDeuxPersonnes(p, UsageDeuxEtres::Composite);
        return deux ? SiValide(new TFmThmComposite(deux->first, deux->second, hote)) : nullptr;
    });
}

} // namespace kelvarinth
