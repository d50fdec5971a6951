// The search over every natal chart of the persons database: each person's natal chart is
// cast in turn and listed when a chosen body lies in a chosen sign and/or house, or a
// chosen cusp in a chosen sign. The persons come from the caller (the window reads them
// from the database in the list's order and filter); this loop only casts and tests.
#pragma once

#include "chart/parametres.h"
#include "chart/recherche.h"
#include "chart/theme.h"

#include <functional>
#include <optional>

namespace kelvarinth {

enum class ModeRchNatals : int { Astre, Cuspide };

struct ConditionNatals {
    ModeRchNatals Mode = ModeRchNatals::Astre;
    int Element = 0;              // TAstre in body mode, TMaison in cusp mode
    std::optional<int> Signe;     // TSigne; none: "Ignorer" (cusp mode needs one)
    std::optional<int> Maison;    // TMaison, body mode only; none: "Ignorer"
};

// Throws std::invalid_argument with a French message on an element, sign or house out of
// range, or a house asked of a cusp.
void VerifieConditionNatals(const ConditionNatals& c);

// The longitude the condition looks at in a computed chart: the body's, or the cusp's
// (0 when the chart has no houses: its cusps are never computed).
double LongitudeCondition(const Theme& th, const ConditionNatals& c);

// Whether a computed natal chart meets the condition. Body mode: the sign and the house
// chosen must both hold, a condition with neither holds for nobody; the house test runs
// forwards from its cusp to the next, so houses wider than 90 degrees hold what they span;
// a chart without houses has a body in no house. Cusp mode: the cusp's sign (Belier for
// every cusp of a chart without houses).
bool ThemeRetenu(const Theme& th, const ConditionNatals& c);

// One person found.
struct LigneNatals {
    const Theme* Chart = nullptr;  // the chart as computed, valid during the call
    double Longitude = 0.0;        // of the body or cusp of the condition
    int Signe = 0;
};

// Next person to cast, false at the end of the list.
using SourceNatals = std::function<bool(PersonneTheme& etre)>;
// Asked before each person with the number of persons already cast; false stops the run.
using ContinuerNatals = std::function<bool(long faits)>;
using SortieNatals = std::function<void(const LigneNatals&)>;

// Casts the natal chart (bodies, houses, parts, points, speeds) of every person of the
// source at the natal place with `reglages` (the chosen body is always computed), and
// reports those that meet the condition. Throws std::invalid_argument on a bad condition,
// and whatever a chart's computation throws (rows already reported stay reported).
BilanRecherche ChercheNatals(const ParametresTheme& reglages, const ConditionNatals& condition,
                             const SourceNatals& source, const SortieNatals& sortie,
                             const ContinuerNatals& continuer = {});

} // namespace kelvarinth
