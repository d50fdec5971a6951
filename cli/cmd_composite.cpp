// kelvarinth-cli composite: the composite chart of two persons (midpoints of their bodies
// and houses), as a French table or as JSON.
#include "derivees.h"

namespace kelvarinth::cli {

namespace {

// Both persons take a prefix here ("a-" and "b-"), unlike comparison, where the first person's
// options are unprefixed.
const std::string kSynopsis =
    "composite " + SynopsisNaissance("a-") + " " + SynopsisNaissance("b-") + " [--settings FICHIER.ini] [--json]";

int Composite(const std::vector<std::string>& args)
{
    Naissance n[2];
    OptionsCommunes communes;
    LecteurOptions l(args);
    std::string nom;
    // Each option is offered to the common reader, then to the "a-" birth, then to the "b-" birth;
    // a name taken by none goes to l.Inconnue.
    while (l.Suivante(nom))
        if (!LitOptionCommune(l, nom, communes) && !LitOptionNaissance(l, nom, n[0], "a-") &&
            !LitOptionNaissance(l, nom, n[1], "b-"))
            l.Inconnue();
    VerifieNaissance(n[0], "a-");
    VerifieNaissance(n[1], "b-");

    const TFmReg magasin = MagasinCli(communes.reglages);
    const SourceReglagesReg source(magasin);
    ConnecterJournalTheme();
    // Natal aspects are the only display flag set here; the others keep AffichageTheme's defaults.
    AffichageTheme affichage;
    affichage.AspectsNatal = true;
    // The composite chart is built from both births, with the current universal time from
    // MaintenantTU() as its date argument.
    const Theme th = ThemeCompositeCli(source, n[0], n[1], MaintenantTU(), affichage);

    std::string sortie;
    if (communes.json) {
        auto personne = [](const Naissance& x) {
            return "{\"ut\": \"" + TexteISO(x.ut) + "\", \"lat\": " + NombreJson(x.lat) + ", \"lon\": " +
                   NombreJson(x.lon) + "}";
        };
        // The persons' text ends with ", " so that it can stand in front of the chart's own JSON
        // members.
        sortie = JsonTheme(th, "\"a\": " + personne(n[0]) + ", \"b\": " + personne(n[1]) + ", ", false, false);
    } else {
        sortie = "Thème composite\n";
        // Writes one header line for A, then one for B, each with the birth date and place.
        for (int k = 0; k < 2; ++k)
            sortie += std::string(k ? "B" : "A") + " : naissance " + TexteDateTU(n[k].ut) + ", " +
                      TexteLieu(n[k].lat, n[k].lon) + "\n";
        sortie += TexteTheme(th, false);
    }
    return Ecrit(sortie);
}

constexpr const char* kAide =
    "  --a-… et --b-… : naissance (temps universel) et lieu natal de chaque personne\n"
    "  --settings : réglages lus dans ce fichier INI au lieu de ceux de l'utilisateur\n";

const Register enregistrement("composite", kSynopsis, Composite, kAide);

} // namespace

} // namespace kelvarinth::cli
