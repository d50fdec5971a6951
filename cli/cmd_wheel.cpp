// kelvarinth-cli wheel: the wheel of a chart (natal, return, progressed, composite,
// horary, mundane, lunation), or two natal charts superposed on one wheel, written to a
// PNG, SVG or PDF file, drawn without a window by the chart windows' own drawing code.
#include "chart_json.h"
#include "command.h"
#include "genres.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/pipeline.h"
#include "drawing/exportroue.h"
#include "settings/chartsettings.h"

#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvarinth::cli {

namespace {

// The birth options appear twice, once with the "b-" prefix for the second person of a composite
// or superposition.
const std::string kSynopsis =
    "wheel [--kind natal|return-solar|return-lunar|progressed|composite|horary|mundane|lunation0..4|superposition] " +
    SynopsisNaissance() + " [" + SynopsisNaissance("b-") + "] [--res-lat LAT --res-lon LON] " + OptionsThemeSynopsis +
    " [--settings FICHIER.ini] --out FICHIER.svg|.png|.pdf [--size 800]";

// Bounds for --size, checked in LitTaille and shown in the help as 16 to 10000.
constexpr int TailleMini = 16;
constexpr int TailleMaxi = 10000;

// Text longer than five characters is refused before the range check. "800" passes, "15" is
// refused as below 16, and "abc" is refused as unreadable.
int LitTaille(const std::string& t)
{
    int n = 0;
    if (t.empty() || t.size() > 5 || !LitChiffres(t, 0, t.size(), n))
        throw UsageError("taille illisible « " + t + " »");
    if (n < TailleMini || n > TailleMaxi)
        throw UsageError("taille hors limites « " + t + " » (" + std::to_string(TailleMini) + " à " +
                         std::to_string(TailleMaxi) + ")");
    return n;
}

// The image side defaults to 800 when --size is absent.
struct Options {
    OptionsGenre genre;
    std::string sortie;
    int taille = 800;
};

// Each option is offered first to LitOptionGenre, then checked against --out and --size, and
// anything else goes to Inconnue. VerifieGenre is passed true because this command can draw a
// superposition.
Options LitOptions(const std::vector<std::string>& args)
{
    Options o;
    LecteurOptions l(args);
    std::string nom;
    while (l.Suivante(nom)) {
        if (LitOptionGenre(l, nom, o.genre))
            continue;
        if (nom == "--out") {
            o.sortie = l.Valeur();
            if (o.sortie.empty())
                throw UsageError("nom de fichier vide après --out");
        } else if (nom == "--size") {
            o.taille = LitTaille(l.Valeur());
        } else {
            l.Inconnue();
        }
    }
    VerifieGenre(o.genre, true);
    if (o.sortie.empty())
        throw UsageError("--out manquant");
    try {
        // Called only to check the file extension; its result is discarded, and its
        // invalid_argument becomes a usage error before any chart is cast.
        FormatDeFichier(QString::fromStdString(o.sortie));
    } catch (const std::invalid_argument& e) {
        throw UsageError(e.what());
    }
    return o;
}

// Options are parsed before the GUI application exists, so bad arguments fail without starting Qt.
// Any exception from casting or drawing becomes a one-line usage error through UneLigne.
int Roue(const std::vector<std::string>& args)
{
    const Options o = LitOptions(args);
    const std::unique_ptr<QGuiApplication> app = ApplicationGraphique();
    try {
        // Settings come from the --settings INI file when one is given, else from the user's
        // settings.
        const SourceReglagesReg source(MagasinCli(o.genre.reglages));
        const Theme th = ThemeDuGenre(o.genre, source);
        // A superposition draws two natal charts on one wheel and prints both instants in UT.
        if (o.genre.genre.genre == Genre::Superposition) {
            const Theme second = ThemeSecondDuGenre(o.genre, source);
            EnregistrerRoueSuperposee(th, second, QString::fromStdString(o.sortie), o.taille);
            std::cout << Titre(o.genre.genre, th) << " : " << TexteISO(TVersDateHeure(th.SiecleTheme)) << " TU / "
                      << TexteISO(TVersDateHeure(second.SiecleTheme)) << " TU" << std::endl;
            return 0;
        }
        EnregistrerRoue(th, QString::fromStdString(o.sortie), o.taille);
        // Which chart was drawn, and its instant when it has one.
        std::string ligne = Titre(o.genre.genre, th);
        // A composite chart prints only its title, with no instant after it.
        if (o.genre.genre.genre != Genre::Composite)
            ligne += " : " + TexteISO(TVersDateHeure(th.SiecleTheme)) + " TU";
        std::cout << ligne << std::endl;
    } catch (const std::exception& e) {
        throw UsageError(UneLigne(e.what()));
    }
    return 0;
}

// Help lines shown under the synopsis, with the birth options' help first.
const std::string kAide =
    std::string(AideNaissance) +
    "  --kind : genre du thème (par défaut natal) :\n"
    "           natal, horary (instant de --ut, ou maintenant, au lieu donné),\n"
    "           return-solar, return-lunar (révolution en cours à la date de travail,\n"
    "           au lieu de résidence --res-lat/--res-lon, par défaut le lieu natal),\n"
    "           progressed (thème progressé de la date de travail),\n"
    "           composite (seconde personne : --b-ut, --b-lat, --b-lon),\n"
    "           mundane (date de travail, 0 N 0 E, sans --ut ni lieu),\n"
    "           lunation0 (lunaison avant la naissance) à lunation4,\n"
    "           superposition (deux thèmes natals sur une roue ; seconde personne :\n"
    "           --b-ut, --b-lat, --b-lon)\n"
    "  --working-date : date de travail et des anneaux mobiles (par défaut maintenant)\n"
                          "  --settings : réglages lus dans ce fichier INI au lieu de ceux de l'utilisateur\n"
                          "  --size : côté de l'image, de 16 à 10000\n"
                          "Le titre du thème dessiné et son instant sont écrits sur la sortie standard.\n";

// Built during static initialisation, this adds "wheel" to the shared command list with its help
// text.
const Register kWheel("wheel", kSynopsis, Roue, kAide);

} // namespace

} // namespace kelvarinth::cli
