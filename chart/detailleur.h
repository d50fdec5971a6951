// What the inspector shows of a chart: the tree of text lines, the distribution counts
// and which grids and pages apply. Built from the chart record alone, so any chart
// window (and the command line) only hands its record over; the main window turns the
// result into widgets.
#pragma once

#include "chart/derives.h"
#include "chart/theme.h"

#include <array>
#include <string>
#include <vector>

namespace kelvarinth {

// One line of the tree and the lines below it.
struct LigneDetailleur {
    std::string Texte;
    int Image = -1;               // index in the main menu's image list, -1 none
    int Part = -1;                // TPart index of a listed part, -1 otherwise
    int Point = -1;               // TPointAstro index of a listed point, -1 otherwise
    bool Majuscules = false;      // the title: shown upper-cased by the user's locale
    std::vector<LigneDetailleur> Enfants;
};

// Counts over the ten planets Sun .. Pluto (and the angles the distribution mode adds).
struct RepartitionTheme {
    std::array<int, 4> Elements{};     // Feu, Terre, Air, Eau
    std::array<int, 3> Qualites{};     // cardinale, fixe, mutable
    std::array<int, 2> Polarites{};    // masculine, féminine
    bool AvecMaisons = false;          // the three counts below are meaningful
    std::array<int, 3> Successions{};  // angulaire, succédente, cadente
    std::array<int, 2> Luminosites{};  // diurne, nocturne
    std::array<int, 2> Orientations{}; // orientale, occidentale
    // Element x quality of every body and angle counted above: its totals are Elements.
    std::array<std::array<int, 3>, 4> ElementsQualites{};
    // House 0..11 of each of the Sun .. Pluto, -1 when the chart has no houses.
    std::array<int, NbPlanetes> Maisons{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The inspector options of the main window's menu.
struct OptionsDetailleur {
    bool Repartition = true;     // "InspecRepVis"
    bool Sabian = false;         // "InspecSabVis"
    bool Declinaison = false;    // "InspecDclVis"
    bool PasJournalier = false;  // "InspecPasVis"
    bool Parts = false;          // "InspecParVis"
    bool AutresPoints = false;   // "InspecPatVis"
    bool Secondes = false;       // "InspecTvAffSec"
};

// Everything one rebuild of the inspector needs besides the record.
struct ContenuDetailleur {
    std::vector<LigneDetailleur> Arbre;  // top-level lines, in order
    bool GrilleNatale = false;           // the natal aspect grid is shown
    bool GrilleTransits = false;
    bool GrilleProgressions = false;
    bool Repartition = false;            // the pie charts page is shown
    RepartitionTheme Compte;             // what the pies and the tree count
    bool PagesPersonne = false;          // events and notes of the chart's person apply
    int IdEtre = 0;                      // the person those pages show (when PagesPersonne)
    std::string Legende;                 // the header label and its hint
};

// The chart has houses (its house system is not "Aucune").
bool ThemeAvecMaisons(const Theme& th);

// The distribution of a chart by its ModeRepartition. Without houses the house families
// and the angles are left out and the ten planets' signs are still counted.
RepartitionTheme CompteRepartition(const Theme& th);

// The inspector's content for a single-chart window of th.TypeTheme. `legende` is the
// window's caption, kept for the header label; the title line is the chart kind's own
// caption ("Thème natal", ...), flagged to be upper-cased.
ContenuDetailleur ContenuTheme(const Theme& th, const std::string& legende, const OptionsDetailleur& options);

// The comparison chart (code 6) with both of its charts: persons, houses and bodies of
// each, with the comparison window's settings (those of c.A). ContenuTheme of a code-6
// record holds one chart only and lists its second chart's houses and bodies as empty.
ContenuDetailleur ContenuComparaison(const Comparaison& c, const std::string& legende,
                                     const OptionsDetailleur& options);

// The inspector's content for a two-chart window: `typeFenetre` 44 for natal and solar
// return, any other code for two natal charts.
ContenuDetailleur ContenuDeuxThemes(const Theme& a, const Theme& b, int typeFenetre,
                                    const OptionsDetailleur& options);

// The positions listing of a printed chart page, line by line (an empty string is a
// blank line). Column 1: the houses (only when the chart has houses), the bodies
// flagged visible (Fortune only with houses) and the distribution over the ten
// planets; column 2: the moving rings shown (transits, secondary and symbolic
// progressions). Headings are upper-cased for the letters a-z only, as printed.
struct ListePositions {
    std::vector<std::string> Colonne1;
    std::vector<std::string> Colonne2;
};
ListePositions ListePositionsTheme(const Theme& th);

} // namespace kelvarinth
