/*
 * Lists a person's successive solar returns at the residence, keeping only those that meet one
 * chosen condition. For each return number, ChercheRevolutionsSolaires builds that year's working
 * date and finds the return instant with RevolutionSolaire. It then computes the cusps, the Sun
 * and, in body mode, the chosen body, and passes each qualifying row to the output callback. The
 * continuation callback can end the run before any return.
 */
#include "chart/rchrevsol.h"

#include "calc/houses.h"
#include "calc/sun.h"
#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/pipeline.h"
#include "chart/revolutions.h"

#include <stdexcept>

namespace kelvarinth {

namespace {

// The valid range of Element depends on the mode: a house index in cusp mode, a body index in body
// mode. Body mode needs a condition (the house to look in), and in either mode a condition must
// lie in 0..11.
void VerifieRecherche(const RechercheRevSol& r)
{
    const bool cuspide = r.Mode == ModeRevSol::Cuspide;
    const int nbElements = cuspide ? static_cast<int>(NbMaisons) : static_cast<int>(NbAstres);
    if (r.Element < 0 || r.Element >= nbElements)
        throw std::invalid_argument(cuspide ? "Cuspide inconnue." : "Astre inconnu.");
    if (!cuspide && !r.Condition)
        throw std::invalid_argument("Choisir la maison où chercher l'astre.");
    if (r.Condition && (*r.Condition < 0 || *r.Condition >= 12))
        throw std::invalid_argument(cuspide ? "Signe inconnu." : "Maison inconnue.");
    // Zero returns is accepted and gives an empty run with nothing computed.
    if (r.NbRevolutions < 0)
        throw std::invalid_argument("Nombre de révolutions négatif.");
}

// Working date of return i: the base date moved to its year, 1 March for a 29 February
// of a common year.
double DateDeTravail(const DateHeureDecodee& base, int i)
{
    const int annee = base.annee + i;
    if (!DateValide(annee, base.mois, base.jour))
        return EncodeDateHeure(annee, 3, 1);
    return EncodeDateHeure(annee, base.mois, base.jour);
}

} // namespace

BilanRecherche ChercheRevolutionsSolaires(const PersonneTheme& etre, const LieuTheme& residence,
                                          const ParametresTheme& reglages, const RechercheRevSol& r,
                                          const SortieRevSol& sortie, const ContinuerRecherche& continuer)
{
    VerifieRecherche(r);
    VerifieInstant(etre.SiecleNatal);
    // Only year, month and day of this base reach DateDeTravail. For example, a birth on 26
    // February 2000 gives the base 29 February 2000, hence 1 March 2001 for return 1 and 29
    // February 2004 for return 4.
    const DateHeureDecodee base = DecodeDateHeure(DecaleDateHeure(etre.TpsUniversel, 3.0));
    const bool modeAstre = r.Mode == ModeRevSol::Astre;

    BilanRecherche bilan;
    for (int i = 1; i <= r.NbRevolutions; ++i) {
        const double w = DateDeTravail(base, i);
        // The callback sees the working date, not the return instant; refusing stops before that
        // return is computed, so bilan.pas counts only computed returns.
        if (continuer && !continuer(w)) {
            bilan.interrompue = true;
            break;
        }
        ++bilan.pas;
        LigneRevSol l;
        l.T = RevolutionSolaire(etre.SiecleNatal, w);
        l.DateHeure = TVersDateHeure(l.T);
        l.Age = i;
        l.Annee1 = AnneeDeT(l.T);
        l.Annee2 = l.Annee1 + 1;
        ParMaison<double> msAsc{};
        // The houses belong to the return instant: RAMC from its T at the residence longitude,
        // cusps at the residence latitude.
        CalMsBel(reglages.SystemeMaisons, l.Cuspides, msAsc, residence.Phi, CalRAMC(l.T, residence.Lon));
        l.SigneAscendant = NumSigne(l.Cuspides[msMaison1]);
        l.SigneMilieuCiel = NumSigne(l.Cuspides[msMaison10]);
        l.Soleil = CalSoleil(l.T, true).lambda;
        l.MaisonSoleil = MaisonDe(l.Cuspides, l.Soleil);

        bool listee = false;
        if (modeAstre) {
            const TAstre astre = static_cast<TAstre>(r.Element);
            ParAstre<bool> un{};
            un[astre] = true;
            ParAstre<double> bel{};
            // Fortune against the return's own Ascendant.
            CalTraBel(un, reglages.LilithCal, l.Cuspides[msMaison1], l.T, bel, nullptr);
            l.Astre = bel[astre];
            l.MaisonAstre = MaisonDe(l.Cuspides, l.Astre);
            listee = DansMaison(l.Cuspides, *r.Condition, l.Astre);
        } else {
            listee = !r.Condition || NumSigne(l.Cuspides[r.Element]) == *r.Condition;
        }
        if (listee) {
            sortie(l);
            ++bilan.lignes;
        }
    }
    return bilan;
}

} // namespace kelvarinth
