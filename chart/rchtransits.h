// The stepping loop of the transit and secondary-progression searches: the moments at
// which a moving body forms an exact aspect to a natal body, a natal cusp or the start of
// a sign.
#pragma once

#include "calc/enums.h"
#include "calc/positions.h"
#include "chart/recherche.h"
#include "chart/theme.h"

#include <string>

namespace kelvarinth {

// What the search aims at: a natal body, a natal cusp, or 0 degrees of a sign.
enum class GenreCible : int { Astre, Cuspide, Signe };

struct CibleTransit {
    GenreCible genre = GenreCible::Astre;
    int indice = 0;   // TAstre, TMaison or TSigne
};

// The check lists of the search windows.
struct SelectionTransits {
    ParAstre<bool> Mobiles{};
    ParAspect<bool> Aspects{};
    ParAstre<bool> Natals{};
    ParMaison<bool> Cuspides{};
    ParSigne<bool> Signes{};
};

// The lists as the windows open: the conjunction to the natal planets, by every body for
// the transits, by the Sun, the Moon, Mercury, Venus and Fortune for the progressions.
SelectionTransits SelectionTransitsParDefaut(bool progressions);

// The natal chart the search aims at. Fortune (moving or natal) needs the natal houses.
struct NatalRecherche {
    double SiecleNatal = 0.0;
    ParAstre<double> PlBel{};
    ParAstre<bool> Astres{};      // natal bodies computed
    ParMaison<double> MsBel{};
    bool Maisons = false;         // natal cusps computed
    TModeLilith ModeLilith = llCorrigee;
    OptionsRetro Retro;
};
// From a chart record computed by CalTheme.
NatalRecherche NatalDuTheme(const Theme& th);

struct RechercheTransits {
    bool Progressions = false;
    double Debut = 0.0;   // real date-times; the progression search runs between their
    double Fin = 0.0;     // progressed instants
    SelectionTransits Selection;
    long Limite = 0;      // stop after the step that brings the rows above it; 0: no limit
};

// Step of each search in centuries: one day, or 24 real days of progressed time.
inline constexpr double PasTransits = SiecleParJour;
inline constexpr double PasProgressions = 0.06570841889117043 * SiecleParJour;

struct PassageTransit {
    double T = 0.0;        // exact instant of the passage (progressed time for progressions)
    double TFinPas = 0.0;  // end of the step holding it (of the hour for the Moon and Fortune
                           // in the transit search): the precision the result table shows
    double TReel = 0.0;    // real instant (equal to T for transits)
    TAstre Astre = plSol;
    bool Retro = false;    // Mercury .. Lilith by the chart's retrograde switches
    TAspect Aspect = apConjonction;
    CibleTransit Cible;
    double Longitude = 0.0; // the aimed longitude, normalised
};

using SortiePassage = std::function<void(const PassageTransit&)>;

// Steps from Debut to Fin (T = start + k * step) and reports every passage, each step's
// passages in time order. Any body passing a target between two steps is found, however
// far it moved. Throws std::invalid_argument with a French message on a selection the
// natal chart cannot serve; errors of the position routines go through as they are.
BilanRecherche ChercheTransits(const NatalRecherche& natal, const RechercheTransits& recherche,
                               const SortiePassage& sortie, const ContinuerRecherche& continuer = {});

// Texts of a result row, names whole: the moving body in capitals and the aimed point
// ("Astre SOLEIL", "Point NOEUD NORD", "Cuspide MILIEU-DU-CIEL", "0° signe BÉLIER").
std::string TexteAstreTransit(TAstre astre);
std::string TextePointTheme(const CibleTransit& cible);

} // namespace kelvarinth
