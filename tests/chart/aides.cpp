/*
 * Helpers for the chart tests. They find by bisection the instant the Sun reaches a longitude,
 * build date-times and a fixed test person, and provide a report collector. While the collector is
 * alive, it routes the chart log into its own vector.
 */
#include "aides.h"

#include "calc/sun.h"
#include "calc/timeangles.h"

namespace kelvarinth::test {

double InstantSoleilA(double lambda, double t1, double t2)
{
    // Signed distance from the target, in (-pi, pi].
    auto ecart = [&](double t) {
        double x = Centrer(CalSoleil(t).lambda - lambda);
        // Shifting into (-pi, pi] makes the sign say whether the Sun is before or after the
        // target, even across 0 degrees.
        return x > kPi ? x - kDeuxPi : x;
    };
    for (int i = 0; i < 200 && t2 - t1 > 1e-15; ++i) {
        const double m = (t1 + t2) / 2.0;
        // The half whose ends differ in sign is kept. The search stops after 200 halvings or once
        // the interval is below 1e-15 century.
        if ((ecart(t1) < 0.0) == (ecart(m) < 0.0))
            t1 = m;
        else
            t2 = m;
    }
    return (t1 + t2) / 2.0;
}

double DH(int annee, int mois, int jour, int heure, int minute, int seconde)
{
    return EncodeDateHeure(annee, mois, jour, heure, minute, seconde);
}

PersonneTheme Personne(double tpsUniversel)
{
    PersonneTheme p;
    p.IdEtre = 1;
    p.Nom = "Martin";
    p.Prenom = "Claire";
    p.Sexe = 'F';  // one letter: GCC 12 -O3 misreads the assignment of a short literal (-Wrestrict)
    p.TpsUniversel = tpsUniversel;
    p.SiecleNatal = DateHeureVersT(tpsUniversel);
    p.Natal = CoordonneesLieu{"4852", true, "00220", true, "France", "Paris"};
    p.Residence = CoordonneesLieu{"4545", true, "00451", true, "France", "Lyon"};
    return p;
}

Rapports::Rapports()
{
    InstallerJournalTheme([this](const std::string& t) { journal.push_back(t); });
}

Rapports::~Rapports()
{
    // Unhooks the logger so that no later log call reaches the lambda that captured this destroyed
    // object.
    InstallerJournalTheme(nullptr);
}

} // namespace kelvarinth::test
