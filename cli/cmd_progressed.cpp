// kelvarinth-cli progressed: the progressed chart of a date (N days after birth for N whole
// years of life), at the natal place, as a French table or as JSON.
#include "derivees.h"

namespace kelvarinth::cli {

namespace {

const std::string kSynopsis =
    "progressed " + SynopsisNaissance() + " [--at AAAA-MM-JJTHH:MM[:SS]] [--settings FICHIER.ini] [--json]";

int Progresse(const std::vector<std::string>& args)
{
    Naissance n;
    std::optional<double> date;
    OptionsCommunes communes;
    LecteurOptions l(args);
    std::string nom;
    // Common options and birth options are tried first. Only a name that neither of them takes is
    // compared with --at, and any other name goes to the unknown-option path.
    while (l.Suivante(nom)) {
        if (LitOptionCommune(l, nom, communes) || LitOptionNaissance(l, nom, n))
            continue;
        if (nom == "--at")
            date = LitDateHeure(l.Valeur(), nom);
        else
            l.Inconnue();
    }
    // The birth is checked only after every option has been read, so --ut, --lat and --lon may
    // come in any order.
    VerifieNaissance(n);

    const TFmReg magasin = MagasinCli(communes.reglages);
    const SourceReglagesReg source(magasin);
    ConnecterJournalTheme();
    // Without --at, the working date is the current universal time.
    const double dateTravail = date.value_or(MaintenantTU());
    AffichageTheme affichage;
    // Natal aspects are switched on before the chart is built, because the table and the JSON are
    // both drawn from this one chart.
    affichage.AspectsNatal = true;
    const Theme th = ThemeProgresseCli(source, n, dateTravail, affichage);

    // This is the number of whole years between the working date and the natal instant of the
    // chart.
    const int age = static_cast<int>(AnneesEntieresEntre(DateHeureVersT(dateTravail), th.Etre.SiecleNatal));
    std::string sortie;
    if (communes.json) {
        sortie = JsonTheme(th,
                           "\"at\": \"" + TexteISO(dateTravail) + "\", \"age\": " + std::to_string(age) +
                               ", \"years\": [" + std::to_string(th.Annee1) + ", " + std::to_string(th.Annee2) + "], ",
                           true, true);
    } else {
        // French agreement: an absolute age below 2 takes « an ». For example, age 1 gives « (1
        // an) » and age 35 gives « (35 ans) ».
        sortie = "Thème progressé " + std::to_string(th.Annee1) + "/" + std::to_string(th.Annee2) + " (" +
                 std::to_string(age) + (std::abs(age) < 2 ? " an" : " ans") + ") : instant progressé " +
                 TexteDateTU(TVersDateHeure(th.SiecleTheme)) + "\n";
        sortie += "Naissance " + TexteDateTU(n.ut) + ", " + TexteLieu(n.lat, n.lon) + "\n";
        sortie += TexteTheme(th, true);
    }
    return Ecrit(sortie);
}

constexpr const char* kAide =
    "  --ut, --lat, --lon : naissance (temps universel) et lieu natal\n"
    "  --at : date du thème progressé (par défaut maintenant)\n"
    "  --settings : réglages lus dans ce fichier INI au lieu de ceux de l'utilisateur\n";

const Register enregistrement("progressed", kSynopsis, Progresse, kAide);

} // namespace

} // namespace kelvarinth::cli
