// The settings dialogs of the "Options" menu, opened by the main window's commands.
#include "shell/cadre/fenetresenregistrees.h"

#include "shell/cadre/principale.h"
#include "data/dateformats.h"
#include "data/mdastro.h"
#include "display/fenetres/thmnatal.h"
#include "shell/reglages/couleursignes.h"
#include "shell/reglages/dimensionscouleurs.h"
#include "shell/reglages/orbes.h"
#include "shell/reglages/ordreonglets.h"
#include "shell/reglages/pointsvisibles.h"
#include "shell/reglages/precisionpassage.h"
#include "shell/reglages/reglagesdivers.h"
#include "widgets/fenetreenfant.h"

#include <QDateTime>

#include <optional>

namespace kelvarinth {

namespace {
// Type code of the active chart window, -1 when none.
int TypeActif(const TFmPrincipale& p)
{
    // A null interface means no active child or a child that is not a chart window. The dialogs
    // then get -1, which their family lists read as the natal family.
    const FenetreEnfant* e = InterfaceEnfant(static_cast<const QWidget*>(p.EnfantActif()));
    return e ? e->TypeTheme() : -1;
}
} // namespace

// Binds each Options command name to a factory kept by the registry. Each factory builds its
// dialog with the main window as parent, reading what it needs from that window when it is called.
void EnregistrerFenetresReglages(TFmPrincipale& principale)
{
    RegistreFenetres& r = principale.Registre();
    r.Enregistrer(QStringLiteral("MniOrbesAspects"),
                  [](TFmPrincipale& p) -> QWidget* { return new TFmOrbes(TypeActif(p), &p); });
    r.Enregistrer(QStringLiteral("MniDetOrdreOnglets"),
                  [](TFmPrincipale& p) -> QWidget* { return new TFmOrdreOnglets(p.OrdreOngletsDetailleur(), &p); });
    r.Enregistrer(QStringLiteral("MniReglagesDivers"), [](TFmPrincipale& p) -> QWidget* {
        // The module pointer is passed as it stands. The factory below shows it can be null.
        return new TFmReglagesDivers(p.ModulesAttaches().astro, &p);
    });
    r.Enregistrer(QStringLiteral("MniPrecisionPassage"),
                  [](TFmPrincipale& p) -> QWidget* { return new TFmRef_PrecisionPassage(&p); });
    // The preview shows the current person's chart at the present instant.
    r.Enregistrer(QStringLiteral("MniDimensionsCouleurs"), [](TFmPrincipale& p) -> QWidget* {
        TMdAstro* astro = p.ModulesAttaches().astro;
        // With no astro module, or no record for the current person's id, there is no person to
        // preview.
        const std::optional<Etre> etre = astro ? astro->LitEtre(p.IdEtreCourant()) : std::nullopt;
        // Returning null here means no dialog is built for this command.
        if (!etre)
            return nullptr;
        // The current time is taken in universal time and converted to the day count the preview's
        // instant uses.
        return new TFmReglage(PersonneDepuisEtre(*etre), DateHeureDepuis(QDateTime::currentDateTimeUtc()), &p);
    });
    r.Enregistrer(QStringLiteral("MniCouleursSignes"),
                  [](TFmPrincipale& p) -> QWidget* { return new TFmCouleurAstreSgn(&p); });
    r.Enregistrer(QStringLiteral("MniAstresAspectsVisibles"),
                  [](TFmPrincipale& p) -> QWidget* { return new TFmPointsVisibles(TypeActif(p), &p); });
}

} // namespace kelvarinth
