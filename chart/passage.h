// The two searches a chart window runs from its glyphs: the date at which a moving body
// (transit, secondary or symbolic progression) reaches a point or an aspect to it, and
// the date at which a transiting or progressed body turns retrograde or direct. They
// step through time from the working date and ask, between steps, whether to go on.
#pragma once

#include "chart/theme.h"

#include <functional>
#include <vector>

namespace kelvarinth {

enum class AnneauMobile { Transit, ProgSec, ProgSym };

// Passage limit: the working date + 36135 days; station limit: + 36500 days.
inline constexpr double LimitePassageJours = 36135.0;
inline constexpr double LimiteStationJours = 36500.0;

// Transit step of a body in days: `rapide` for the Sun, Moon, Mercury, Venus, Mars,
// Lilith and the Part of Fortune, `lent` for the others.
int ToleranceTransit(int astre, int rapide, int lent);

// The target lies in the half-open interval between two successive positions, across
// 0° Bélier when they are more than 90° apart.
bool EntrePositions(double precedente, double suivante, double cible);

// Longitude of one moving body of a chart at a date-time (for ProgSec, a progressed
// date-time): transits and secondary progressions with Fortune against the natal
// Ascendant, symbolic progressions one degree per year from the birth.
double PositionMobile(const Theme& th, AnneauMobile anneau, int astre, double dateHeure);
// Retrograde flag of a transiting or progressed body (Mercury .. Lilith).
bool RetrogradeMobile(const Theme& th, int astre, double dateHeure);

struct ResultatRecherche {
    enum Etat { Trouve, Abandon, Limite } etat = Limite;
    double date = 0.0;    // date found (calendar date-time)
    int pas = 0;          // step in days shown with it (0: none)
    double limite = 0.0;  // the limit date, for the warning
    bool retrograde = false;  // station: the new state
};

// Called between steps with the part of the way done (0 .. 1); false abandons.
using SuiteRecherche = std::function<bool(double avancement)>;

// Date at which body `astre` of a moving ring reaches one of the target longitudes,
// searched forwards from the chart's working date.
ResultatRecherche ChercherPassage(const Theme& th, AnneauMobile anneau, int astre, const std::vector<double>& cibles,
                                  int tolRapide, int tolLent, const SuiteRecherche& suite);

// Date at which a transiting or secondary-progressed body changes direction.
ResultatRecherche ChercherStation(const Theme& th, AnneauMobile anneau, int astre, int tolRapide, int tolLent,
                                  const SuiteRecherche& suite);

} // namespace kelvarinth
