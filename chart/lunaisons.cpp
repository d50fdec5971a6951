/*
 * Finds lunar phase moments by stepping time until the Moon's longitude sits the wanted angle
 * ahead of the Sun's, within a tolerance. Searches run in six stages, each restarting from the
 * previous stage's moment with a smaller step and a tighter tolerance. New moons, the eight phases
 * of a lunation, a working-date table, natal lunations and a period search are all built on this
 * stepping routine.
 */
#include "chart/lunaisons.h"

#include "calc/moon.h"
#include "calc/sun.h"
#include "calc/timeangles.h"
#include "chart/pipeline.h"
#include "chart/recherche.h"

#include <cmath>
#include <string>

namespace kelvarinth {

namespace {

// Steps (centuries) and tolerances (radians) of the six refinement stages.
constexpr double PasPhases[6] = {0.000018, 1.8e-6, 3e-7, 3e-8, 3e-9, 5e-10};
// Tolerance of each stage; the first is about ten degrees, so a later stage starts close to its
// target.
constexpr double Tolerances[6] = {0.17453, 0.017453, 0.0029089, 0.00029089, 0.000029089, 4.848e-6};
// The new-moon search divides its first step by these.
constexpr double DiviseursNouvelleLune[6] = {1.0, 10.0, 60.0, 600.0, 6000.0, 36000.0};

constexpr double DixDegres = 0.17453292519943295;
constexpr double TroisCentCinquanteDegres = 6.1086523819801535;

MomentPhase Moment(double t)
{
    return MomentPhase{t, CalSoleil(t, true).lambda, CalLuneLongitude(t)};
}

// Adds the real date, the progressed date, and the whole years between the progressed instant and
// the natal century.
MomentLunaison AvecDates(const MomentPhase& m, double siecleNatal)
{
    MomentLunaison l;
    l.moment = m;
    l.dateReelle = TVersDateHeure(m.T);
    const double tProgresse = TReelDeProgresse(m.T, siecleNatal);
    l.dateProgressee = TVersDateHeure(tProgresse);
    l.age = static_cast<int>(AnneesEntieresEntre(tProgresse, siecleNatal));
    return l;
}

} // namespace

MomentPhase PasJusquAPhase(double t, double phase, double tolerance, double pas)
{
    VerifieInstant(t);
    const long maximum = PasMaximum(CycleSynodiqueJours, pas);
    for (long i = 0;; ++i) {
        MomentPhase m = Moment(t);
        double cible = m.Soleil + phase;
        // Wraps the target past 2π, e.g. Sun 6.2 with phase π/2 gives 7.77 − 2π ≈ 1.49.
        if (cible > kDeuxPi)
            cible -= kDeuxPi;
        const double h = std::fabs(m.Lune - cible);
        // The second test accepts a match across the 0/2π seam: Moon 0.001 against target 6.282
        // gives h ≈ 6.281, inside 2π − tolerance.
        if (h <= tolerance || h >= kDeuxPi - tolerance)
            return m;
        // A search that never meets the tolerance stops with an exception rather than looping
        // forever.
        if (i >= maximum)
            throw EchecRecherche("La phase de la lune n'a pas été trouvée en " + std::to_string(maximum)
                                 + " pas.");
        t += pas;
    }
}

MomentPhase NouvelleLune(double t, bool avant)
{
    VerifieInstant(t);
    double premierPas = 0.000018;
    if (avant) {
        // The Moon level with the Sun or just behind it: the backward stages would stop
        // at once on the wrong side, so start from well before.
        const MomentPhase m = Moment(t);
        const double ecart = std::fabs(m.Soleil - m.Lune);
        if ((ecart <= DixDegres && m.Soleil >= m.Lune) || (ecart >= TroisCentCinquanteDegres && m.Soleil < m.Lune))
            t -= 0.000072;
        // A negative step walks every stage backwards in time.
        premierPas = -0.000018;
    }
    MomentPhase m;
    for (int k = 0; k < 6; ++k) {
        // Stage steps shrink by the divisors, e.g. 0.000018 / 36000 = 5e-10 at the last stage.
        m = PasJusquAPhase(t, 0.0, Tolerances[k], premierPas / DiviseursNouvelleLune[k]);
        t = m.T;
    }
    return m;
}

MomentPhase MomentDePhase(double phase, double t0)
{
    double t = t0 + 0.000036;
    MomentPhase m;
    for (int k = 0; k < 6; ++k) {
        m = PasJusquAPhase(t, phase, Tolerances[k], PasPhases[k]);
        t = m.T;
    }
    return m;
}

std::array<MomentPhase, 8> PhasesLunaison(double nouvelleLune)
{
    std::array<MomentPhase, 8> phases;
    for (int k = 0; k < 8; ++k)
        phases[k] = MomentDePhase(k * (kPi / 4.0), nouvelleLune - 0.0000378);
    return phases;
}

std::array<MomentPhase, NbPhasesLune> TablePhasesLune(double dateTravail)
{
    const double t = DateHeureVersT(dateTravail);
    std::array<MomentPhase, NbPhasesLune> table;
    const auto phases = PhasesLunaison(NouvelleLune(t, true).T);
    for (int k = 0; k < 8; ++k)
        table[k] = phases[k];
    const MomentPhase suivante = NouvelleLune(t, false);
    // The following new moon is refined again from slightly before it, like the other phases.
    table[phNouvelleLuneSuivante] = MomentDePhase(0.0, suivante.T - 0.0000378);
    return table;
}

LunaisonsNatales CalLunaisonsNatales(double siecleNatal)
{
    LunaisonsNatales l;
    std::array<MomentPhase, NbLunaisons> nl;
    // The first entry is the new moon at or before birth; the later ones are searched forwards.
    nl[0] = NouvelleLune(siecleNatal, true);
    double x = siecleNatal;
    for (int k = 1; k < static_cast<int>(NbLunaisons); ++k) {
        nl[k] = NouvelleLune(x, false);
        // The next search starts past the new moon just found, so it cannot stop on it again.
        x = nl[k].T + 0.0007;
    }
    for (std::size_t k = 0; k < NbLunaisons; ++k) {
        l.nouvellesLunes[k] = AvecDates(nl[k], siecleNatal);
        const auto phases = PhasesLunaison(nl[k].T);
        for (int p = 0; p < 8; ++p)
            l.phases[k][p] = AvecDates(phases[p], siecleNatal);
    }
    return l;
}

BilanRecherche ChercheLunaisons(double debut, double fin, const SortiePhase& sortie,
                                const ContinuerRecherche& continuer)
{
    const double tDebut = DateHeureVersT(debut);
    const double tFin = DateHeureVersT(fin);
    VerifieInstant(tDebut);
    VerifieInstant(tFin);
    BilanRecherche bilan;
    // An end before the start, or a comparison that fails, returns an empty result.
    if (!(tFin >= tDebut))
        return bilan;
    MomentPhase nl = NouvelleLune(tDebut, true);
    while (nl.T <= tFin) {
        // The callback gets each new moon's date-time; returning false ends the search as
        // interrupted.
        if (continuer && !continuer(TVersDateHeure(nl.T))) {
            bilan.interrompue = true;
            break;
        }
        ++bilan.pas;
        const auto phases = PhasesLunaison(nl.T);
        for (int k = 0; k < 8; ++k)
            if (phases[k].T >= tDebut && phases[k].T <= tFin) {
                sortie(PhaseDePeriode{k, phases[k]});
                ++bilan.lignes;
            }
        // The next new moon: searched forwards from well past this one, as the natal
        // lunations do.
        nl = NouvelleLune(nl.T + 0.0007, false);
    }
    return bilan;
}

} // namespace kelvarinth
