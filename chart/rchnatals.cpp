/*
 * Validates a search condition, then casts each person's natal chart from the source into a single
 * reused Theme record and tests it. LongitudeCondition picks the body or cusp longitude, and
 * ThemeRetenu tests its sign and house. The continuer callback is asked before each person. Each
 * retained chart reaches the output callback as a pointer to the reused record, so it is valid
 * only during that call.
 */
#include "chart/rchnatals.h"

#include "calc/houses.h"
#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/pipeline.h"

#include <stdexcept>

namespace kelvarinth {

namespace {

// Relies on the enum order: the systems from dmPla up to, but not including, dmAuc have cusps.
bool AvecMaisons(const Theme& th)
{
    return th.Reglages.SystemeMaisons >= dmPla && th.Reglages.SystemeMaisons < dmAuc;
}

} // namespace

void VerifieConditionNatals(const ConditionNatals& c)
{
    const bool cuspide = c.Mode == ModeRchNatals::Cuspide;
    // The element range depends on the mode: house count for cusps, body count for bodies.
    const int nbElements = cuspide ? static_cast<int>(NbMaisons) : static_cast<int>(NbAstres);
    if (c.Element < 0 || c.Element >= nbElements)
        throw std::invalid_argument(cuspide ? "Cuspide inconnue." : "Astre inconnu.");
    if (c.Signe && (*c.Signe < 0 || *c.Signe >= 12))
        throw std::invalid_argument("Signe inconnu.");
    if (cuspide && !c.Signe)
        throw std::invalid_argument("Choisir le signe de la cuspide.");
    // A cusp condition may carry a sign only; a house range is checked only for body mode.
    if (c.Maison && cuspide)
        throw std::invalid_argument("Une cuspide se cherche en signe seulement.");
    if (c.Maison && (*c.Maison < 0 || *c.Maison >= 12))
        throw std::invalid_argument("Maison inconnue.");
}

double LongitudeCondition(const Theme& th, const ConditionNatals& c)
{
    if (c.Mode == ModeRchNatals::Cuspide)
        return AvecMaisons(th) ? th.MsBel[static_cast<std::size_t>(c.Element)] : 0.0;
    return th.PlBel[static_cast<std::size_t>(c.Element)];
}

bool ThemeRetenu(const Theme& th, const ConditionNatals& c)
{
    const double lambda = LongitudeCondition(th, c);
    if (c.Mode == ModeRchNatals::Cuspide)
        return c.Signe && NumSigne(lambda) == *c.Signe;
    // A body condition with neither sign nor house matches no chart.
    if (!c.Signe && !c.Maison)
        return false;
    if (c.Signe && NumSigne(lambda) != *c.Signe)
        return false;
    if (c.Maison && !(AvecMaisons(th) && DansMaison(th.MsBel, *c.Maison, lambda)))
        return false;
    return true;
}

BilanRecherche ChercheNatals(const ParametresTheme& reglages, const ConditionNatals& condition,
                             const SourceNatals& source, const SortieNatals& sortie, const ContinuerNatals& continuer)
{
    // Validating before the loop means a bad condition throws before any chart is cast.
    VerifieConditionNatals(condition);
    Theme modele;
    modele.Reglages = reglages;
    // The body looked for is computed even when the natal charts do not show it.
    if (condition.Mode == ModeRchNatals::Astre)
        modele.Reglages.AstresVisibles[static_cast<std::size_t>(condition.Element)] = true;

    BilanRecherche bilan;
    PersonneTheme etre;
    // One record for the whole run: the settings do not change, so every chart writes
    // the same slots and none of the previous person's values is read (the cusps of a
    // chart without houses stay at zero throughout).
    Theme th = modele;
    for (;;) {
        // Receives the count of persons already cast; the count grows only after the source yields
        // one.
        if (continuer && !continuer(bilan.pas)) {
            bilan.interrompue = true;
            break;
        }
        if (!source(etre))
            break;
        ++bilan.pas;
        InitThemeNatal(th, etre, etre.TpsUniversel);
        CalculeThemeNatal(th);
        if (!ThemeRetenu(th, condition))
            continue;
        LigneNatals l;
        // Points at the reused record, which the next person's computation overwrites.
        l.Chart = &th;
        l.Longitude = LongitudeCondition(th, condition);
        l.Signe = NumSigne(l.Longitude);
        sortie(l);
        ++bilan.lignes;
    }
    return bilan;
}

} // namespace kelvarinth
