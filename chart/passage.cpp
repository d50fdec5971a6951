/*
 * Searches forward from a chart's working date for the first moment a moving body reaches one of
 * several longitudes, or switches between direct and retrograde motion. Both searches share
 * Parcourir, which steps a fixed number of days, asks a progress callback before each step and
 * stops on a hit, an abandon or the limit. Secondary progressions step in progressed time and
 * convert the hit back to a calendar date. Each step asks the ring calculators for the one body
 * sought.
 */
#include "chart/passage.h"

#include "calc/timeangles.h"
#include "chart/pipeline.h"

#include <algorithm>
#include <cmath>

namespace kelvarinth {

namespace {

// One hour as a fraction of a day: the step of the progressed-time loop.
constexpr double HeureProgressee = 1.0 / 24.0;
// One progressed hour is this many calendar days, as the dialog shows the step.
constexpr int PasProgressionJours = 15;

double Ascendant(const Theme& th)
{
    return th.Reglages.SystemeMaisons != dmAuc ? th.MsBel[msMaison1] : 0.0;
}

ParAstre<bool> Seul(int astre)
{
    ParAstre<bool> d{};
    d[std::size_t(astre)] = true;
    return d;
}

double ProgresseDe(const Theme& th, double dateHeure)
{
    return TVersDateHeure(TProgresse(DateHeureVersT(dateHeure), th.SiecleTheme));
}

double ReelDe(const Theme& th, double dateProgressee)
{
    return TVersDateHeure(TReelDeProgresse(DateHeureVersT(dateProgressee), th.SiecleTheme));
}

// Days from a to b along the time line.
double JoursEntre(double a, double b)
{
    // Goes through centuries: a difference of 0.01 in T is 365.25 days.
    return (DateHeureVersT(b) - DateHeureVersT(a)) * 36525.0;
}

bool Atteint(double precedente, double suivante, const std::vector<double>& cibles)
{
    for (double c : cibles)
        if (EntrePositions(precedente, suivante, c))
            return true;
    return false;
}

} // namespace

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

bool EntrePositions(double precedente, double suivante, double cible)
{
    // The interval is half-open, so a target met exactly at a step's end is counted on the
    // following step, where it is the lower bound.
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

bool RetrogradeMobile(const Theme& th, int astre, double dateHeure)
{
    // Bodies outside plMer..plLil in the enum order report direct without any calculation.
    if (astre < plMer || astre > plLil)
        return false;
    LatitudesPlanetes lat{};
    DrapeauxRetro retro{};
    ParAstre<double> bel{};
    CalTraRet(Seul(astre), OptionsRetro{th.Reglages.RetroNoeuds, th.Reglages.RetroLilith}, th.Reglages.LilithCal,
              DateHeureVersT(dateHeure), lat, retro, bel, nullptr);
    return retro[IndiceRetro(TAstre(astre))];
}

namespace {

// The one stepping loop of both searches: steps of `pas` days from the start up to
// `etendue` days, asking `suite` before each step and `atteint` at each. On a hit
// `jours` holds the step's offset.
ResultatRecherche::Etat Parcourir(double pas, double etendue, const SuiteRecherche& suite,
                                  const std::function<bool(double jours)>& atteint, double& jours)
{
    // k starts at 1, so the start itself is never tested; the callback gets the fraction done,
    // which can exceed 1 on the last call before Limite.
    for (long k = 1;; ++k) {
        jours = double(k) * pas;
        if (suite && !suite(jours / etendue))
            return ResultatRecherche::Abandon;
        if (jours > etendue)
            return ResultatRecherche::Limite;
        if (atteint(jours))
            return ResultatRecherche::Trouve;
    }
}

// Secondary progressions step one progressed hour at a time over the progressed span
// of the calendar limit; the date found is brought back to the calendar.
ResultatRecherche ParcourirProgressions(const Theme& th, double limiteJours, const SuiteRecherche& suite,
                                        const std::function<bool(double pd)>& atteint)
{
    ResultatRecherche r;
    r.limite = DecaleDateHeure(th.DateTravail, limiteJours);
    const double pd0 = ProgresseDe(th, th.DateTravail);
    // Both ends of the calendar limit are converted to progressed dates and the span between them
    // is what the hourly steps cover.
    const double etendue = JoursEntre(pd0, ProgresseDe(th, r.limite));
    double jours = 0.0;
    r.etat = Parcourir(HeureProgressee, etendue, suite,
                       [&](double j) { return atteint(DecaleDateHeure(pd0, j)); }, jours);
    if (r.etat == ResultatRecherche::Trouve) {
        r.date = ReelDe(th, DecaleDateHeure(pd0, jours));
        // The reported step is the calendar equivalent of one progressed hour.
        r.pas = PasProgressionJours;
    }
    return r;
}

} // namespace

ResultatRecherche ChercherPassage(const Theme& th, AnneauMobile anneau, int astre, const std::vector<double>& cibles,
                                  int tolRapide, int tolLent, const SuiteRecherche& suite)
{
    if (anneau == AnneauMobile::ProgSec)
        return ParcourirProgressions(th, LimitePassageJours, suite, [&](double pd) {
            const double a = PositionMobile(th, anneau, astre, pd);
            // Each progressed test compares the position at pd with the one an hour later, so each
            // step computes two positions.
            const double b = PositionMobile(th, anneau, astre, DecaleDateHeure(pd, HeureProgressee));
            return Atteint(a, b, cibles);
        });

    // Transits step by the body's tolerance; symbolic progressions ten times as far.
    ResultatRecherche r;
    const double depart = th.DateTravail;
    r.limite = DecaleDateHeure(depart, LimitePassageJours);
    // A tolerance of 0 or below becomes one day so the loop always advances.
    const int tol = std::max(1, ToleranceTransit(astre, tolRapide, tolLent));
    const bool symbolique = anneau == AnneauMobile::ProgSym;
    // For transits with tol = 3 the positions compared are at days 0, 4, 7, 10, ..., and a hit
    // between days 4 and 7 is reported as day 6. Symbolic steps are 10 * tol with each sample tol
    // days later.
    const double ecart = symbolique ? tol : 1.0;
    double precedente = PositionMobile(th, anneau, astre, depart);
    double jours = 0.0;
    r.etat = Parcourir(symbolique ? 10.0 * tol : double(tol), LimitePassageJours, suite, [&](double j) {
        const double suivante = PositionMobile(th, anneau, astre, DecaleDateHeure(DecaleDateHeure(depart, j), ecart));
        const bool atteint = Atteint(precedente, suivante, cibles);
        // Each sample becomes the previous one of the next step, so each is computed once.
        precedente = suivante;
        return atteint;
    }, jours);
    if (r.etat == ResultatRecherche::Trouve) {
        r.date = DecaleDateHeure(depart, jours);
        // Symbolic hits report a step of 0, transits their step in days.
        r.pas = symbolique ? 0 : tol;
    }
    return r;
}

ResultatRecherche ChercherStation(const Theme& th, AnneauMobile anneau, int astre, int tolRapide, int tolLent,
                                  const SuiteRecherche& suite)
{
    if (anneau == AnneauMobile::ProgSec) {
        // Motion is read at the progressed instant of the working date; the search ends at the
        // first hour whose motion differs.
        const bool initial = RetrogradeMobile(th, astre, ProgresseDe(th, th.DateTravail));
        ResultatRecherche r = ParcourirProgressions(th, LimiteStationJours, suite, [&](double pd) {
            return RetrogradeMobile(th, astre, pd) != initial;
        });
        // A hit means the motion flipped, so the new motion is the opposite of the initial one; on
        // abandon or limit it is false.
        r.retrograde = r.etat == ResultatRecherche::Trouve ? !initial : false;
        return r;
    }
    ResultatRecherche r;
    const double depart = th.DateTravail;
    r.limite = DecaleDateHeure(depart, LimiteStationJours);
    const int tol = std::max(1, ToleranceTransit(astre, tolRapide, tolLent));
    const bool initial = RetrogradeMobile(th, astre, depart);
    double jours = 0.0;
    r.etat = Parcourir(double(tol), LimiteStationJours, suite, [&](double j) {
        return RetrogradeMobile(th, astre, DecaleDateHeure(depart, j)) != initial;
    }, jours);
    if (r.etat == ResultatRecherche::Trouve) {
        r.date = DecaleDateHeure(depart, jours);
        r.pas = tol;
        r.retrograde = !initial;
    }
    return r;
}

} // namespace kelvarinth
