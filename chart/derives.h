// Charts derived from a natal chart, from two, or from an instant: returns, progressed,
// composite and comparison charts, lunation and natal phase charts, mundane and horary.
// Each Init* routine sets the type code, the person blocks, the instant, the place and
// the working date of a chart record whose settings the caller has loaded
// (LireParametresTheme with the same type code); the caller then computes it with
// CalculeThemeGraphique (CalculeThemeComposite for a composite).
#pragma once

#include "chart/lunaisons.h"
#include "chart/theme.h"

namespace kelvarinth {

// Calendar year of an instant given in Julian centuries.
int AnneeDeT(double t);

// Natal chart (type 0) and the charts cast like it: horary (16), chart editor (25) and
// the natal phase chart (1, whose working date is the start of the chosen cycle).
void InitThemeNatal(Theme& th, const PersonneTheme& etre, double dateTravail, int typeTheme = 0);

// Solar return of a working date (type 4), at the place of residence.
void InitRevolutionSolaire(Theme& th, const PersonneTheme& etre, double dateTravail);
// Solar return of a composite chart (type 41): the composite Sun's return searched
// backwards from the working date, at person A's place of residence.
void InitRevolutionSolaireComposite(Theme& th, const Theme& composite, double dateTravail);
// Lunar return to the source chart's Moon searched backwards from the working date:
// type 42 from a composite or its returns (place: person A's residence), type 8 from a
// solar return or a lunar return of one, type 7 otherwise (the source's residence).
void InitRevolutionLunaire(Theme& th, const Theme& source, double dateTravail);
// Type a lunar return opened from a chart of this type gets.
int TypeRevolutionLunaire(int typeSource);

// Progressed chart (type 9): N days after birth for N whole years of life, natal place.
void InitThemeProgresse(Theme& th, const PersonneTheme& etre, double dateTravail);

// Lunation chart k = 0..4 (types 11..15) at the person's natal place.
void InitThemeLunaison(Theme& th, const PersonneTheme& etre, const LunaisonsNatales& lunaisons, int k,
                       double dateTravail);

// Natal Sun-Moon phase charts. Type 2 holds the Sun and Moon of the cycle start; type 3
// those of its start, middle and end. The working date is the start for type 1 and the
// given reference date for types 2 and 3.
void InitThemePhaseNatale(Theme& th, const PersonneTheme& etre, int typeTheme, double debutCycle,
                          double finCycle, double dateReference);
// Sun and Moon (only) at a date-time with the chart's Lilith mode.
MomentCycle CalPosCycThoNatal(double dateDebut, TModeLilith modeLilith, RapportTheme* rapport);
void CalPosCycAppNatal(Theme& th);

// Mundane chart (type 17): the instant of the working date at 0 N 0 E, no houses, no
// Fortune; set up and computed. On failure the chart is left as it was, the failure is
// reported with "[TFmThmMondial.InitCoord] " (ReInitCoord on resynchronisation) and
// false is returned.
bool InitThemeMondial(Theme& th, double dateTravail, bool resynchronisation = false);

// Composite chart (type 5) of persons A and B, each at the natal place LieuA, LieuB
// (set from their packed places by InitThemeComposite): midpoints of both persons' bodies
// and houses, then positions from the composite Ascendant, glyph levels, the aspect grid
// and the transits of the working date.
void InitThemeComposite(Theme& th, const PersonneTheme& a, const PersonneTheme& b, double dateTravail);
void CalculeThemeComposite(Theme& th);

// Comparison (type 6): each person's chart with the comparison settings, and the aspect
// grid between them (rows: points of A, columns: points of B).
struct Comparaison {
    Theme A;
    Theme B;
    GrilleAspects Grille{};
};
void CalculeComparaison(Comparaison& c, const PersonneTheme& a, const PersonneTheme& b,
                        const ParametresTheme& reglages, RapportTheme* rapport = nullptr);
// The same with each chart cast at a place of its own (a place given in degrees keeps
// its exact radians).
void CalculeComparaison(Comparaison& c, const PersonneTheme& a, const LieuTheme& lieuA, const PersonneTheme& b,
                        const LieuTheme& lieuB, const ParametresTheme& reglages, RapportTheme* rapport = nullptr);

} // namespace kelvarinth
