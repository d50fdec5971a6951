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

const std::string kSynopsis =
    "chart " + SynopsisNaissance() + " " + OptionsThemeSynopsis + " [--settings FICHIER.ini] [--json]";

struct Options {
    Naissance naissance;
    OptionsTheme theme;
    OptionsCommunes communes;
};

Options LitOptions(const std::vector<std::string>& args)
{
    Options o;
    LecteurOptions l(args);
    std::string nom;
    while (l.Suivante(nom))
        if (!LitOptionCommune(l, nom, o.communes) && !LitOptionNaissance(l, nom, o.naissance) &&
            !LitOptionTheme(l, nom, o.theme))
            l.Inconnue();
    VerifieNaissance(o.naissance);
    return o;
}

int Chart(const std::vector<std::string>& args)
{
    const Options o = LitOptions(args);
    const SourceReglagesReg source(MagasinCli(o.communes.reglages));
    ConnecterJournalTheme();

    Theme th;
    th.Reglages = LireParametresTheme(source, 0);
    AppliqueOptionsTheme(o.theme, th.Reglages);
    const Naissance& n = o.naissance;
    const bool mobiles = o.theme.dateTravail.has_value();
    th.Affichage = AffichageTheme{true, mobiles, mobiles, mobiles, mobiles, mobiles};
    InitThemeNatal(th, PersonneCli(n.ut, n.lat, n.lon, n.lat, n.lon), o.theme.dateTravail.value_or(n.ut));
    // The place as given, not cut to the minute as stored coordinates are.
    th.Lieu = LieuDepuisDegres(n.lat, n.lon);
    CalculeThemeGraphique(th);

    if (o.communes.json)
        return Ecrit(JsonTheme(th, "", true, true));
    const double jj = DateHeureVersJJ(n.ut);
    std::string s = "Thème du " + TexteDateTU(n.ut).replace(10, 1, " à ") + ", " + TexteLieu(n.lat, n.lon) + "\n";
    s += "Jour julien " + NombreJson(jj) + ", T = " + NombreJson(th.SiecleTheme) + ", RAMC " +
         TexteLongSecondes(DecimalVersDMMSS(Degres(CalRAMC(th.SiecleTheme, th.Lieu.Lon)))) + "\n";
    return Ecrit(s + TexteTheme(th, true));
}

const Register enregistrement("chart", kSynopsis, Chart, AideNaissance);

} // namespace

} // namespace kelvarinth::cli
