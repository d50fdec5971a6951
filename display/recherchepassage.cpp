/*
 * Searches forward from a chart's working date for when a moving body first reaches one of a set
 * of target longitudes, or first changes between direct and retrograde motion. The moving body can
 * be in transit, in secondary progression or in symbolic progression. Secondary progressions are
 * stepped one progressed hour at a time in progressed time, and a hit is converted back to a real
 * date. Transits and symbolic progressions step in real days, set by the body's tolerance. Each
 * search reports its progress to an optional callback, which can stop it, and each ends at a fixed
 * limit past the start date.
 */
#include "display/recherchepassage.h"

#include "calc/timeangles.h"
#include "chart/pipeline.h"

#include <cmath>

namespace kelvarinth {

namespace {

// One hour as a fraction of a day, used as the progressed-time step.
constexpr double HeureProgressee = 1.0 / 24.0;
// One progressed hour is this many calendar days, as the dialog shows the step.
constexpr int PasProgressionJours = 15;

// Returns 0 when the chart has no house system (dmAuc), so the body calculations get a neutral
// ascendant instead of an unset cusp.
double Ascendant(const Theme& th)
{
    return th.Reglages.SystemeMaisons != dmAuc ? th.MsBel[msMaison1] : 0.0;
}

// Builds a request mask with only this body set, so the calculators compute nothing else.
ParAstre<bool> Seul(int astre)
{
    ParAstre<bool> d{};
    d[std::size_t(astre)] = true;
    return d;
}

// Converts a real date to its progressed date through T and the chart's century; ReelDe below is
// its inverse.
double ProgresseDe(const Theme& th, double dateHeure)
{
    return TVersDateHeure(TProgresse(DateHeureVersT(dateHeure), th.SiecleTheme));
}

// Converts a progressed date back to the real date it stands for, so a progressed hit is reported
// as a calendar date.
double ReelDe(const Theme& th, double dateProgressee)
{
    return TVersDateHeure(TReelDeProgresse(DateHeureVersT(dateProgressee), th.SiecleTheme));
}

// Days from a to b along the time line.
double JoursEntre(double a, double b)
{
    // T is counted in Julian centuries, so the difference is multiplied by 36525 days; for
    // example, a T difference of 0.01 gives 365.25 days.
    return (DateHeureVersT(b) - DateHeureVersT(a)) * 36525.0;
}

// True as soon as any target lies between the two positions; the order of the targets does not
// matter.
bool Atteint(double precedente, double suivante, const std::vector<double>& cibles)
{
    for (double c : cibles)
        if (EntrePositions(precedente, suivante, c))
            return true;
    return false;
}

} // namespace

// The Sun, Moon, Mercury, Venus, Mars, plLil and plFor get the fast tolerance; every other body
// gets the slow one.
int ToleranceTransit(int astre, int rapide, int lent)
{
    switch (astre) {
    case plSol:
    case plLun:
    case plMer:
    case plVen:
    case plMar:
    case plLil:
    case plFor:
        return rapide;
    default:
        return lent;
    }
}

// After Centrer, the span from the lower to the higher position is half-open: a target equal to
// the lower end counts, and one equal to the upper end does not. This way a target exactly at a
// step boundary is found in one step only. When the two positions are more than kDemiPi apart, the
// body is taken to have wrapped around. For centred values 6.2 and 0.1, the span is 6.1, so only
// targets at or above 6.2 or below 0.1 match.
bool EntrePositions(double precedente, double suivante, double cible)
{
    const double a = Centrer(precedente);
    const double b = Centrer(suivante);
    const double c = Centrer(cible);
    const double bas = std::min(a, b);
    const double haut = std::max(a, b);
    if (haut - bas <= kDemiPi)
        return bas <= c && c < haut;
    // The body crossed 0° Bélier between the two positions.
    return c >= haut || c < bas;
}

// Returns the ecliptic longitude of one body on the chosen ring at the given date. The symbolic
// path also fills ascendant and level arrays that are discarded here.
double PositionMobile(const Theme& th, AnneauMobile anneau, int astre, double dateHeure)
{
    const double t = DateHeureVersT(dateHeure);
    ParAstre<bool> demandes = Seul(astre);
    ParAstre<double> bel{};
    if (anneau == AnneauMobile::ProgSym) {
        // Fortune follows the progressed Sun and Moon.
        if (astre == plFor)
            demandes[plSol] = demandes[plLun] = true;
        ParAstre<double> asc{};
        ParAstre<int> niveaux{};
        CalProgSym(demandes, th.Reglages.LilithCal, th.Etre.SiecleNatal, t, Ascendant(th), bel, asc, niveaux, nullptr);
    } else {
        CalTraBel(demandes, th.Reglages.LilithCal, Ascendant(th), t, bel, nullptr);
    }
    return bel[std::size_t(astre)];
}

// Bodies outside the enum range plMer to plLil always return false, so a station search for them
// runs to its limit.
bool RetrogradeMobile(const Theme& th, int astre, double dateHeure)
{
    if (astre < plMer || astre > plLil)
        return false;
    LatitudesPlanetes lat{};
    DrapeauxRetro retro{};
    ParAstre<double> bel{};
    CalTraRet(Seul(astre), OptionsRetro{th.Reglages.RetroNoeuds, th.Reglages.RetroLilith}, th.Reglages.LilithCal,
              DateHeureVersT(dateHeure), lat, retro, bel, nullptr);
    return retro[IndiceRetro(TAstre(astre))];
}

// The result's limite is always the start date plus LimitePassageJours. The callback gets the
// fraction of the span covered, and a false return gives Abandon. The callback is checked before
// the limit test, so the last call can receive a fraction just above 1.
ResultatRecherche ChercherPassage(const Theme& th, AnneauMobile anneau, int astre, const std::vector<double>& cibles,
                                  int tolRapide, int tolLent, const SuiteRecherche& suite)
{
    ResultatRecherche r;
    const double depart = th.DateTravail;
    r.limite = DecaleDateHeure(depart, LimitePassageJours);

    // Secondary progression works in progressed time. etendue is the number of progressed days
    // that the real search span maps to. Step k covers progressed hour k; for example, k = 24 is
    // one progressed day past the start.
    if (anneau == AnneauMobile::ProgSec) {
        const double pd0 = ProgresseDe(th, depart);
        const double etendue = JoursEntre(pd0, ProgresseDe(th, r.limite));
        for (long k = 1;; ++k) {
            const double jours = k * HeureProgressee;
            if (suite && !suite(jours / etendue)) {
                r.etat = ResultatRecherche::Abandon;
                return r;
            }
            if (jours > etendue) {
                r.etat = ResultatRecherche::Limite;
                return r;
            }
            const double pd = DecaleDateHeure(pd0, jours);
            const double a = PositionMobile(th, anneau, astre, pd);
            const double b = PositionMobile(th, anneau, astre, DecaleDateHeure(pd, HeureProgressee));
            // Both ends of each one-hour interval are computed afresh, so no position is carried
            // over from the previous step.
            if (Atteint(a, b, cibles)) {
                r.etat = ResultatRecherche::Trouve;
                // The hit is reported as the real date of the interval's start, with pas set to
                // the calendar days one progressed hour stands for.
                r.date = ReelDe(th, pd);
                r.pas = PasProgressionJours;
                return r;
            }
        }
    }

    // Transits step by the body's tolerance; symbolic progressions ten times as far.
    const int tol = std::max(1, ToleranceTransit(astre, tolRapide, tolLent));
    // For symbolic progressions, pas is ten times the tolerance and each sample is read tol days
    // past its step. For transits, it is read one day past. For example, with tol = 3, a symbolic
    // search samples at depart+33, depart+63 and so on.
    const bool symbolique = anneau == AnneauMobile::ProgSym;
    const int pas = symbolique ? 10 * tol : tol;
    const double ecart = symbolique ? tol : 1.0;
    // The start position is the left end of the first interval. After that, each sample becomes
    // the left end of the next interval.
    double precedente = PositionMobile(th, anneau, astre, depart);
    for (long k = 1;; ++k) {
        const double jours = double(k) * pas;
        if (suite && !suite(jours / LimitePassageJours)) {
            r.etat = ResultatRecherche::Abandon;
            return r;
        }
        if (jours > LimitePassageJours) {
            r.etat = ResultatRecherche::Limite;
            return r;
        }
        const double d = DecaleDateHeure(depart, jours);
        const double suivante = PositionMobile(th, anneau, astre, DecaleDateHeure(d, ecart));
        if (Atteint(precedente, suivante, cibles)) {
            r.etat = ResultatRecherche::Trouve;
            r.date = d;
            // Symbolic hits report pas 0, and transit hits report the tolerance in days as their
            // step.
            r.pas = symbolique ? 0 : tol;
            return r;
        }
        precedente = suivante;
    }
}

// Finds the first step at which the retrograde flag differs from its value at the start.
// retrograde in the result is the new state, so true means the body turned retrograde. The
// progress callback, the limit (LimiteStationJours) and the secondary-progression stepping all
// work as in ChercherPassage.
ResultatRecherche ChercherStation(const Theme& th, AnneauMobile anneau, int astre, int tolRapide, int tolLent,
                                  const SuiteRecherche& suite)
{
    ResultatRecherche r;
    const double depart = th.DateTravail;
    r.limite = DecaleDateHeure(depart, LimiteStationJours);
    if (anneau == AnneauMobile::ProgSec) {
        const double pd0 = ProgresseDe(th, depart);
        const double etendue = JoursEntre(pd0, ProgresseDe(th, r.limite));
        const bool initial = RetrogradeMobile(th, astre, pd0);
        for (long k = 1;; ++k) {
            const double jours = k * HeureProgressee;
            if (suite && !suite(jours / etendue)) {
                r.etat = ResultatRecherche::Abandon;
                return r;
            }
            if (jours > etendue) {
                r.etat = ResultatRecherche::Limite;
                return r;
            }
            const double pd = DecaleDateHeure(pd0, jours);
            const bool retro = RetrogradeMobile(th, astre, pd);
            // The comparison is with the starting state, not the previous step, so a double change
            // within one step goes unseen.
            if (retro != initial) {
                r.etat = ResultatRecherche::Trouve;
                r.date = ReelDe(th, pd);
                r.pas = PasProgressionJours;
                r.retrograde = retro;
                return r;
            }
        }
    }
    // The tolerance is raised to at least one day so that the day count always grows and the loop
    // reaches its limit.
    const int tol = std::max(1, ToleranceTransit(astre, tolRapide, tolLent));
    const bool initial = RetrogradeMobile(th, astre, depart);
    for (long k = 1;; ++k) {
        const double jours = double(k) * tol;
        if (suite && !suite(jours / LimiteStationJours)) {
            r.etat = ResultatRecherche::Abandon;
            return r;
        }
        if (jours > LimiteStationJours) {
            r.etat = ResultatRecherche::Limite;
            return r;
        }
        const double d = DecaleDateHeure(depart, jours);
        const bool retro = RetrogradeMobile(th, astre, d);
        if (retro != initial) {
            r.etat = ResultatRecherche::Trouve;
            r.date = d;
            r.pas = tol;
            r.retrograde = retro;
            return r;
        }
    }
}

} // namespace kelvarinth
