// kelvarinth-cli comparison: the aspects between two persons' natal charts, the 16 x 16
// grid of the comparison window (rows: the first person's points, columns: the second's;
// -1 no aspect), as a French list or as JSON.
#include "derivees.h"

namespace kelvarinth::cli {

namespace {

// Only the second person's options carry a prefix ("b-"); the first person's are the plain --ut,
// --lat and --lon, and a single --houses applies to the comparison as a whole.
const std::string kSynopsis = "comparison " + SynopsisNaissance() + " " + SynopsisNaissance("b-") +
                              " [--houses placide|campanus|regiomontanus|egales|aucune] [--settings FICHIER.ini] [--json]";

constexpr const char* kAide =
    "  --ut, --lat, --lon : la première personne ; --b-… : la seconde\n"
    "  les réglages sont ceux de la comparaison (thème de code 6)\n";

// All options are read and both births checked before any settings are opened or anything is
// computed.
int Comparison(const std::vector<std::string>& args)
{
    Naissance n[2];
    OptionsCommunes communes;
    std::optional<int> maisons;
    LecteurOptions l(args);
    std::string nom;
    while (l.Suivante(nom)) {
        // The common options are tried first, then the unprefixed birth, then the "b-" birth; only
        // a name that none of them takes reaches the --houses test below.
        if (LitOptionCommune(l, nom, communes) || LitOptionNaissance(l, nom, n[0]) || LitOptionNaissance(l, nom, n[1], "b-"))
            continue;
        if (nom != "--houses")
            l.Inconnue();
        // --houses is parsed by the chart option reader into a scratch OptionsTheme, and only its
        // houses field is kept.
        OptionsTheme o;
        LitOptionTheme(l, nom, o);
        maisons = o.maisons;
    }
    // Both births are checked once the loop ends, so options may come in any order.
    VerifieNaissance(n[0]);
    VerifieNaissance(n[1], "b-");

    const TFmReg magasin = MagasinCli(communes.reglages);
    const SourceReglagesReg source(magasin);
    ConnecterJournalTheme();
    // The only override passed is the houses system, applied to the comparison settings read with
    // code 6.
    OptionsTheme o;
    o.maisons = maisons;
    const ParametresTheme reglages = ReglagesCli(source, 6, o);
    Comparaison c;
    CalculeComparaison(c, PersonneCli(n[0].ut, n[0].lat, n[0].lon, n[0].lat, n[0].lon), LieuDepuisDegres(n[0].lat, n[0].lon),
                       PersonneCli(n[1].ut, n[1].lat, n[1].lon, n[1].lat, n[1].lon), LieuDepuisDegres(n[1].lat, n[1].lon),
                       reglages);

    std::string s;
    if (communes.json) {
        // JSON holds the houses system number and NbAstresGrille arrays of NbAstresGrille
        // integers; for a 16 x 16 grid that is 16 arrays of 16 aspect codes.
        s = "{\"houses\": " + std::to_string(reglages.SystemeMaisons) + ", \"grid\": [";
        for (std::size_t r = 0; r < NbAstresGrille; ++r) {
            s += r ? ", [" : "[";
            for (std::size_t k = 0; k < NbAstresGrille; ++k)
                s += (k ? ", " : "") + std::to_string(c.Grille[r][k]);
            s += "]";
        }
        s += "]}\n";
    } else {
        s = "Comparaison : A " + TexteDateTU(n[0].ut) + ", " + TexteLieu(n[0].lat, n[0].lon) + " ; B " +
            TexteDateTU(n[1].ut) + ", " + TexteLieu(n[1].lat, n[1].lon) + "\n";
        // Stays true only if no cell holds an aspect code of 0 or more, which selects the "Aucun
        // aspect." line.
        bool aucun = true;
        for (std::size_t r = 0; r < NbAstresGrille; ++r)
            for (std::size_t k = 0; k < NbAstresGrille; ++k)
                if (const int a = c.Grille[r][k]; a >= 0) {
                    s += ColonneTexte(NomAstreGrille(static_cast<int>(r)), 12) + ColonneTexte(NomAspect(a), 14) +
                         NomAstreGrille(static_cast<int>(k)) + "\n";
                    aucun = false;
                }
        if (aucun)
            s += "Aucun aspect.\n";
    }
    return Ecrit(s);
}

const Register enregistrement("comparison", kSynopsis, Comparison, kAide);

} // namespace

} // namespace kelvarinth::cli
