// kelvarinth-cli return: the solar or lunar return of a working date, its instant and its
// chart at the place of residence, as a French table or as JSON.
#include "derivees.h"

namespace kelvarinth::cli {

namespace {

const std::string kSynopsis =
    "return solaire|lunaire " + SynopsisNaissance() +
    " [--res-lat LAT --res-lon LON] [--from AAAA-MM-JJTHH:MM[:SS]] [--settings FICHIER.ini] [--json]";

// This holds everything given on the command line. resLat and resLon stay empty unless both are
// given, since LitOptions accepts them only as a pair.
struct Options {
    bool solaire = true;
    Naissance naissance;
    std::optional<double> resLat, resLon;
    std::optional<double> depuis;
    OptionsCommunes communes;
};

Options LitOptions(const std::vector<std::string>& args)
{
    Options o;
    // The kind of return must be the first argument, before any option. An empty list or any other
    // word is a usage error, so reste below is only built when a first element exists.
    if (args.empty() || (args[0] != "solaire" && args[0] != "lunaire"))
        throw UsageError("préciser « solaire » ou « lunaire » (voir kelvarinth-cli return --help)");
    o.solaire = args[0] == "solaire";
    // The remaining arguments, without the kind word, are read as options.
    const std::vector<std::string> reste(args.begin() + 1, args.end());
    LecteurOptions l(reste);
    std::string nom;
    while (l.Suivante(nom)) {
        if (LitOptionCommune(l, nom, o.communes) || LitOptionNaissance(l, nom, o.naissance))
            continue;
        if (nom == "--res-lat")
            o.resLat = LitCoordonneeOption(l.Valeur(), true, nom);
        else if (nom == "--res-lon")
            o.resLon = LitCoordonneeOption(l.Valeur(), false, nom);
        else if (nom == "--from")
            o.depuis = LitDateHeure(l.Valeur(), nom);
        else
            l.Inconnue();
    }
    // Birth and residence are checked after the loop, so options may come in any order.
    VerifieNaissance(o.naissance);
    // A lone residence coordinate is refused, since it would otherwise be paired with the other
    // natal coordinate.
    if (o.resLat.has_value() != o.resLon.has_value())
        throw UsageError("--res-lat et --res-lon vont ensemble");
    return o;
}

int Retour(const std::vector<std::string>& args)
{
    const Options o = LitOptions(args);
    const TFmReg magasin = MagasinCli(o.communes.reglages);
    const SourceReglagesReg source(magasin);
    ConnecterJournalTheme();

    const Naissance& n = o.naissance;
    // Without a residence, the return is cast at the natal place.
    const double resLat = o.resLat.value_or(n.lat), resLon = o.resLon.value_or(n.lon);
    // The working date defaults to now and selects which return ThemeRevolution computes.
    const double depuis = o.depuis.value_or(MaintenantTU());
    const Theme th = ThemeRevolution(source, n, resLat, resLon, o.solaire, depuis);

    // The same French word names the kind in both the JSON field and the text heading.
    const char* genre = o.solaire ? "solaire" : "lunaire";
    std::string sortie;
    if (o.communes.json) {
        sortie = JsonTheme(th,
                           std::string("\"return\": \"") + genre + "\", \"from\": \"" + TexteISO(depuis) +
                               "\", \"years\": [" + std::to_string(th.Annee1) + ", " + std::to_string(th.Annee2) +
                               "], ",
                           true, true);
    } else {
        sortie = std::string("Révolution ") + genre + " " + std::to_string(th.Annee1) + "/" +
                 std::to_string(th.Annee2) + " : " + TexteDateTU(TVersDateHeure(th.SiecleTheme)) + "\n";
        sortie += "Naissance " + TexteDateTU(n.ut) + ", " + TexteLieu(n.lat, n.lon) + "\n";
        // The residence line is printed even when it equals the natal place, followed by the date
        // the search starts from.
        sortie += "Résidence : " + TexteLieu(resLat, resLon) + "; recherche depuis le " + TexteDateTU(depuis) + "\n";
        sortie += TexteTheme(th, true);
    }
    return Ecrit(sortie);
}

constexpr const char* kAide =
    "  --ut, --lat, --lon : naissance (temps universel) et lieu natal\n"
    "  --res-lat, --res-lon : lieu de résidence (par défaut le lieu natal)\n"
    "  --from : date de travail (par défaut maintenant) ; la révolution cherchée est\n"
    "           celle de l'année (ou du mois lunaire) en cours à cette date\n"
    "  --settings : réglages lus dans ce fichier INI au lieu de ceux de l'utilisateur\n";

const Register enregistrement("return", kSynopsis, Retour, kAide);

} // namespace

} // namespace kelvarinth::cli
