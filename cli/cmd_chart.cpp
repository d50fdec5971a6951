// kelvarinth-cli chart: one natal chart computed by the chart pipeline, as a French table or
// as JSON, with the transits and progressions of a working date on request. Everything is
// computed and formatted before anything is written, so that a failure leaves standard
// output empty. The chart takes the natal settings of the store (or of the --settings
// profile); its options override them.
#include "command.h"

#include "chart_json.h"

#include "calc/enums.h"
#include "calc/timeangles.h"
#include "chart/derives.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace kelvarinth::cli {

namespace {

constexpr const char* kSynopsis =
    "chart --ut AAAA-MM-JJTHH:MM[:SS] --lat LAT --lon LON [--houses placide|campanus|regiomontanus|"
    "egales|aucune] [--lilith corrigee|moyenne] [--retro-noeuds] [--retro-lilith] "
    "[--working-date AAAA-MM-JJTHH:MM[:SS]] [--settings FICHIER.ini] [--json]";

// What the command line asks for; the options left unset keep the settings' values.
struct Options {
    double ut = 0.0;
    double latitude = 0.0;  // degrees, north positive
    double longitude = 0.0; // degrees, east positive
    std::optional<int> maisons;
    std::optional<TModeLilith> lilith;
    bool retroNoeuds = false, retroLilith = false;
    std::optional<double> dateTravail;
    OptionsCommunes communes;
};

Options LitOptions(const std::vector<std::string>& args)
{
    Options o;
    LecteurOptions l(args);
    bool ut = false, lat = false, lon = false;
    std::string nom;
    while (l.Suivante(nom)) {
        if (LitOptionCommune(l, nom, o.communes))
            continue;
        if (nom == "--ut") {
            o.ut = LitDateHeure(l.Valeur(), nom);
            ut = true;
        } else if (nom == "--lat") {
            o.latitude = LitCoordonneeOption(l.Valeur(), true, nom);
            lat = true;
        } else if (nom == "--lon") {
            o.longitude = LitCoordonneeOption(l.Valeur(), false, nom);
            lon = true;
        } else if (nom == "--working-date") {
            o.dateTravail = LitDateHeure(l.Valeur(), nom);
        } else if (nom == "--houses") {
            const std::string v = l.Valeur();
            static const char* const systemes[] = {"placide", "campanus", "regiomontanus", "egales", "aucune"};
            for (int k = 0; k < 5; ++k)
                if (v == systemes[k])
                    o.maisons = k;
            if (!o.maisons)
                throw UsageError("système de maisons inconnu « " + v +
                                 " » (placide, campanus, regiomontanus, egales ou aucune)");
        } else if (nom == "--lilith") {
            const std::string v = l.Valeur();
            if (v == "corrigee")
                o.lilith = llCorrigee;
            else if (v == "moyenne")
                o.lilith = llMoyenne;
            else
                throw UsageError("mode de Lilith inconnu « " + v + " » (corrigee ou moyenne)");
        } else if (nom == "--retro-noeuds") {
            l.SansValeur();
            o.retroNoeuds = true;
        } else if (nom == "--retro-lilith") {
            l.SansValeur();
            o.retroLilith = true;
        } else {
            l.Inconnue();
        }
    }
    if (!ut || !lat || !lon)
        throw UsageError(std::string("option obligatoire manquante : ") + (!ut ? "--ut" : !lat ? "--lat" : "--lon"));
    return o;
}

int Chart(const std::vector<std::string>& args)
{
    const Options o = LitOptions(args);
    const SourceReglagesReg source(MagasinCli(o.communes.reglages));
    ConnecterJournalTheme();

    Theme th;
    th.Reglages = LireParametresTheme(source, 0);
    if (o.maisons)
        th.Reglages.SystemeMaisons = *o.maisons;
    if (o.lilith)
        th.Reglages.LilithCal = *o.lilith;
    th.Reglages.RetroNoeuds = th.Reglages.RetroNoeuds || o.retroNoeuds;
    th.Reglages.RetroLilith = th.Reglages.RetroLilith || o.retroLilith;
    const bool mobiles = o.dateTravail.has_value();
    th.Affichage = AffichageTheme{true, mobiles, mobiles, mobiles, mobiles, mobiles};
    InitThemeNatal(th, PersonneCli(o.ut, o.latitude, o.longitude, o.latitude, o.longitude),
                   o.dateTravail.value_or(o.ut));
    // The place as given, not cut to the minute as stored coordinates are.
    th.Lieu = LieuDepuisDegres(o.latitude, o.longitude);
    CalculeThemeGraphique(th);

    if (o.communes.json)
        return Ecrit(JsonTheme(th, "", true, true));
    const double jj = DateHeureVersJJ(o.ut);
    std::string s = "Thème du " + TexteDateTU(o.ut).replace(10, 1, " à ") + ", " +
                    TexteLieu(o.latitude, o.longitude) + "\n";
    s += "Jour julien " + NombreJson(jj) + ", T = " + NombreJson(th.SiecleTheme) + ", RAMC " +
         TexteLongSecondes(DecimalVersDMMSS(Degres(CalRAMC(th.SiecleTheme, th.Lieu.Lon)))) + "\n";
    return Ecrit(s + TexteTheme(th, true));
}

constexpr const char* kAide =
    "  --lat, --lon : degrés décimaux (nord et est positifs) ou 48N52, 2E20, 73W59\n"
    "  --ut : temps universel, secondes facultatives\n";

const Register enregistrement("chart", kSynopsis, Chart, kAide);

} // namespace

} // namespace kelvarinth::cli
