// The chart windows derived from the current person (solar returns, the year dialog,
// progressed chart, chart editor), the horary chart once its form is posted, and the
// mundane chart, registered with the main window's commands.
#include "shell/cadre/fenetresenregistrees.h"

#include "data/mdastro.h"
#include "display/fenetres/revsolannee.h"
#include "display/fenetres/thmedition.h"
#include "display/fenetres/thmhoraire.h"
#include "display/fenetres/thmmondial.h"
#include "display/fenetres/thmnatal.h"
#include "display/fenetres/thmprogres.h"
#include "display/fenetres/thmrvsolactu.h"
#include "display/fenetres/thmrvsolprec.h"
#include "display/fenetres/thmrvsolsuiv.h"
#include "shell/cadre/principale.h"
#include "shell/etres/etrethmhoraire.h"

#include <QAction>

#include <optional>

namespace kelvarinth {

namespace {

// The current person of the main window as a chart takes it (the main window has
// already refused a person without a universal time).
std::optional<PersonneTheme> PersonneCouranteTheme(TFmPrincipale& p)
{
    TMdAstro* astro = p.ModulesAttaches().astro;
    const std::optional<Etre> etre = astro ? astro->LitEtre(p.IdEtreCourant()) : std::nullopt;
    if (!etre)
        return std::nullopt;
    return PersonneDepuisEtre(*etre);
}

// A window whose chart could not be cast was told to the user: none is opened.
QWidget* SiValide(TFmThmAff* w)
{
    if (w->Valide())
        return w;
    delete w;
    return nullptr;
}

template <class Fenetre>
void EnregistrerVariantePersonne(TFmPrincipale& principale, const char* commande, HoteTheme* hote)
{
    principale.Registre().Enregistrer(QString::fromLatin1(commande), [hote](TFmPrincipale& p) -> QWidget* {
        const std::optional<PersonneTheme> etre = PersonneCouranteTheme(p);
        return etre ? SiValide(new Fenetre(*etre, hote)) : nullptr;
    });
}

} // namespace

void EnregistrerFenetresThemes(TFmPrincipale& principale, HoteTheme* hote)
{
    EnregistrerVariantePersonne<TFmThmRvSolActu>(principale, "MniRevSolActuelle", hote);
    EnregistrerVariantePersonne<TFmThmRvSolSuiv>(principale, "MniRevSolProchaine", hote);
    EnregistrerVariantePersonne<TFmThmRvSolPrec>(principale, "MniRevSolAnterieure", hote);
    principale.Registre().Enregistrer(QStringLiteral("MniRevSolAnnee"), [hote](TFmPrincipale& p) -> QWidget* {
        const std::optional<PersonneTheme> etre = PersonneCouranteTheme(p);
        return etre ? new TFmRevSolAnnee(*etre, hote, &p) : nullptr;
    });
    EnregistrerVariantePersonne<TFmThmProgres>(principale, "MniThemeProgresse", hote);
    principale.Registre().Enregistrer(QStringLiteral("MniCorrectionTheme"), [hote](TFmPrincipale& p) -> QWidget* {
        const std::optional<PersonneTheme> etre = PersonneCouranteTheme(p);
        return etre ? SiValide(new TFmThmEdition(*etre, p.ModulesAttaches().astro, hote)) : nullptr;
    });
    // The horary person form asks for its chart once posted: a command without menu item.
    auto* horaire = new QAction(&principale);
    horaire->setObjectName(QString::fromLatin1(CommandeThemeHoraire));
    QObject::connect(horaire, &QAction::triggered, &principale, [&principale, hote] {
        const std::optional<PersonneTheme> etre = PersonneCouranteTheme(principale);
        if (QWidget* w = etre ? SiValide(new TFmThmHoraire(*etre, hote)) : nullptr)
            principale.AjouterFenetre(w);
    });
    principale.Registre().Enregistrer(QStringLiteral("MniThemeMondial"), [hote](TFmPrincipale&) -> QWidget* {
        return SiValide(new TFmThmMondial(hote));
    });
}

} // namespace kelvarinth
