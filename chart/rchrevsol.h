// The stepping loop of the solar return search: a person's successive solar returns at
// the place of residence, listed when a chosen cusp falls in a chosen sign or a chosen
// body in a chosen house.
#pragma once

#include "calc/enums.h"
#include "chart/parametres.h"
#include "chart/recherche.h"
#include "chart/theme.h"

#include <optional>

namespace kelvarinth {

enum class ModeRevSol : int { Cuspide, Astre };

struct RechercheRevSol {
    ModeRevSol Mode = ModeRevSol::Cuspide;
    int Element = 0;                 // TMaison in cusp mode, TAstre in body mode
    std::optional<int> Condition;    // TSigne in cusp mode (none: "Tous"), TMaison in body mode
    int NbRevolutions = 100;
};

// One listed return.
struct LigneRevSol {
    double T = 0.0;
    double DateHeure = 0.0;       // universal time
    int Age = 0;                  // return number 1, 2, ...
    int Annee1 = 0, Annee2 = 0;   // calendar year of the return and the next one
    ParMaison<double> Cuspides{};
    int SigneAscendant = 0;
    int SigneMilieuCiel = 0;
    double Soleil = 0.0;          // the Sun at T
    int MaisonSoleil = -1;        // -1: no single house holds it (the cell stays empty)
    double Astre = 0.0;           // body mode: the chosen body at T
    int MaisonAstre = -1;
};

using SortieRevSol = std::function<void(const LigneRevSol&)>;

// Return i is the one of the working date "birth + 3 days" in year + i (1 March for a
// 29 February of a common year), searched by RevolutionSolaire; cusps by the chart's
// house system (code 4 when it has none) at the residence. Throws std::invalid_argument
// with a French message on an element or a condition out of range.
BilanRecherche ChercheRevolutionsSolaires(const PersonneTheme& etre, const LieuTheme& residence,
                                          const ParametresTheme& reglages, const RechercheRevSol& recherche,
                                          const SortieRevSol& sortie, const ContinuerRecherche& continuer = {});

} // namespace kelvarinth
