// kelvarinth-cli wheel: the wheel of a chart (natal, return, progressed, composite,
// horary, mundane, lunation), or two natal charts superposed on one wheel, written to a
// PNG, SVG or PDF file, drawn without a window by the chart windows' own drawing code.
#include "chart_json.h"
#include "command.h"
#include "derivees.h"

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

const std::string kSynopsis =
    "wheel [--kind natal|return-solar|return-lunar|progressed|composite|horary|mundane|lunation0..4|superposition] " +
    SynopsisNaissance() + " [" + SynopsisNaissance("b-") + "] [--res-lat LAT --res-lon LON] " + OptionsThemeSynopsis +
    " [--settings FICHIER.ini] --out FICHIER.svg|.png|.pdf [--size 800]";

// The kinds of chart the wheel draws.
enum class Genre { Natal, RevolutionSolaire, RevolutionLunaire, Progresse, Composite, Horaire, Mondial, Lunaison, Superposition };

struct GenreNomme {
    const char* nom;
    Genre genre;
    int lunaison;
};

constexpr GenreNomme Genres[] = {
    {"natal", Genre::Natal, 0},
    {"return-solar", Genre::RevolutionSolaire, 0},
    {"return-lunar", Genre::RevolutionLunaire, 0},
    {"progressed", Genre::Progresse, 0},
    {"composite", Genre::Composite, 0},
    {"horary", Genre::Horaire, 0},
    {"mundane", Genre::Mondial, 0},
    {"lunation0", Genre::Lunaison, 0},
    {"lunation1", Genre::Lunaison, 1},
    {"lunation2", Genre::Lunaison, 2},
    {"lunation3", Genre::Lunaison, 3},
    {"lunation4", Genre::Lunaison, 4},
    {"superposition", Genre::Superposition, 0},
};

const GenreNomme& LitGenre(const std::string& t)
{
    for (const GenreNomme& g : Genres)
        if (t == g.nom)
            return g;
    throw UsageError("genre de thème inconnu « " + t +
                     " » (natal, return-solar, return-lunar, progressed, composite, horary, mundane, "
                     "lunation0 à lunation4 ou superposition)");
}

constexpr int TailleMini = 16;
constexpr int TailleMaxi = 10000;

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

struct Options {
    GenreNomme genre = Genres[0];
    Naissance naissance;
    Naissance seconde;                     // person B of a composite or a superposition
    std::optional<double> resLat, resLon;  // residence of a return
    OptionsTheme theme;
    std::optional<std::string> reglages;
    std::string sortie;
    int taille = 800;
};

Options LitOptions(const std::vector<std::string>& args)
{
    Options o;
    LecteurOptions l(args);
    std::string nom;
    while (l.Suivante(nom)) {
        if (LitOptionNaissance(l, nom, o.seconde, "b-") || LitOptionNaissance(l, nom, o.naissance) ||
            LitOptionTheme(l, nom, o.theme) || LitOptionReglages(l, nom, o.reglages))
            continue;
        if (nom == "--kind") {
            o.genre = LitGenre(l.Valeur());
        } else if (nom == "--res-lat") {
            o.resLat = LitCoordonneeOption(l.Valeur(), true, nom);
        } else if (nom == "--res-lon") {
            o.resLon = LitCoordonneeOption(l.Valeur(), false, nom);
        } else if (nom == "--out") {
            o.sortie = l.Valeur();
            if (o.sortie.empty())
                throw UsageError("nom de fichier vide après --out");
        } else if (nom == "--size") {
            o.taille = LitTaille(l.Valeur());
        } else {
            l.Inconnue();
        }
    }
    const Genre g = o.genre.genre;
    const bool deuxPersonnes = g == Genre::Composite || g == Genre::Superposition;
    const bool retour = g == Genre::RevolutionSolaire || g == Genre::RevolutionLunaire;
    const Naissance& n = o.naissance;
    if (g == Genre::Mondial) {
        // Cast for the working date at 0 N 0 E: no person.
        if (n.aUt || n.aLat || n.aLon)
            throw UsageError("--kind mundane : pas de --ut, --lat ni --lon (la date est celle de --working-date)");
    } else if (g == Genre::Horaire) {
        // The instant of the question, or now.
        if (!n.aLat || !n.aLon)
            throw UsageError(std::string("option obligatoire manquante : --") + (!n.aLat ? "lat" : "lon"));
    } else {
        VerifieNaissance(n);
    }
    const Naissance& b = o.seconde;
    if (deuxPersonnes)
        VerifieNaissance(b, "b-");
    else if (b.aUt || b.aLat || b.aLon)
        throw UsageError("--b-ut, --b-lat et --b-lon ne servent qu'avec --kind composite ou superposition");
    if (o.resLat.has_value() != o.resLon.has_value())
        throw UsageError("--res-lat et --res-lon vont ensemble");
    if (o.resLat && !retour)
        throw UsageError("--res-lat et --res-lon ne servent qu'avec --kind return-solar ou return-lunar");
    if (o.sortie.empty())
        throw UsageError("--out manquant");
    try {
        FormatDeFichier(QString::fromStdString(o.sortie));
    } catch (const std::invalid_argument& e) {
        throw UsageError(e.what());
    }
    return o;
}

// The chart's title as its window shows it.
std::string Titre(const GenreNomme& g, const Theme& th)
{
    static const char* const lunaisons[] = {"Th. Lunaison Antérieure", "Th. Première Lunaison", "Th. Deuxième Lunaison",
                                            "Th. Troisième Lunaison", "Th. Quatrième Lunaison"};
    const std::string annees = std::to_string(th.Annee1) + "/" + std::to_string(th.Annee2);
    switch (g.genre) {
    case Genre::Natal:
        return "Th. Natal";
    case Genre::RevolutionSolaire:
        return "Rv. Solaire " + annees;
    case Genre::RevolutionLunaire:
        return "Rv. Lunaire/natal";
    case Genre::Progresse:
        return "Th. Progressé " + annees;
    case Genre::Composite:
        return "Th. Composite";
    case Genre::Horaire:
        return "Th. Horaire";
    case Genre::Mondial:
        return "Th. Mondial";
    case Genre::Lunaison:
        return lunaisons[g.lunaison];
    case Genre::Superposition:
        return "Superposition Th. Natals";
    }
    return {};
}

// One line, whatever the message holds.
std::string UneLigne(std::string t)
{
    for (char& c : t)
        if (c == '\n' || c == '\r')
            c = ' ';
    return t;
}

int Roue(const std::vector<std::string>& args)
{
    const Options o = LitOptions(args);

    // Drawing needs a GUI application; without a display it draws off screen. Qt's own
    // notices (a missing runtime folder, fonts) would break the one-line error rule.
    std::unique_ptr<QGuiApplication> app;
    if (!QGuiApplication::instance()) {
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtFatalMsg)
                std::fputs((message.toLocal8Bit() + '\n').constData(), stderr);
        });
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nomProgramme[] = "kelvarinth-cli";
        static char* argv[] = {nomProgramme, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }

    try {
        const SourceReglagesReg source(MagasinCli(o.reglages));
        const Naissance& n = o.naissance;
        const double dateTravail = o.theme.dateTravail.value_or(MaintenantTU());
        // Derived charts show the transits of the working date, as their windows do.
        AffichageTheme transits;
        transits.AspectsNatal = transits.Transits = transits.AspectsTransits = true;
        AffichageTheme seul;
        seul.AspectsNatal = true;
        Theme th;
        switch (o.genre.genre) {
        case Genre::Natal:
            th = ThemeNatalCli(source, n, 0, dateTravail, LireAffichageNatal(source), o.theme);
            break;
        case Genre::RevolutionSolaire:
        case Genre::RevolutionLunaire:
            th = ThemeRevolution(source, n, o.resLat.value_or(n.lat), o.resLon.value_or(n.lon),
                                 o.genre.genre == Genre::RevolutionSolaire, dateTravail, o.theme);
            break;
        case Genre::Progresse:
            th = ThemeProgresseCli(source, n, dateTravail, transits, o.theme);
            break;
        case Genre::Composite:
            th = ThemeCompositeCli(source, n, o.seconde, dateTravail, transits, o.theme);
            break;
        case Genre::Horaire: {
            Naissance question = n;
            if (!question.aUt)
                question.ut = MaintenantTU();
            th = ThemeNatalCli(source, question, 16, question.ut, seul, o.theme);
            break;
        }
        case Genre::Mondial:
            th = ThemeMondialCli(source, dateTravail, transits, o.theme);
            break;
        case Genre::Lunaison:
            th = ThemeLunaisonCli(source, n, o.genre.lunaison, dateTravail, transits, o.theme);
            break;
        case Genre::Superposition: {
            // Both natal charts, each at its natal place, as the two-chart window casts them.
            AffichageTheme aucun;
            th = ThemeNatalCli(source, n, 0, dateTravail, aucun, o.theme);
            const Theme second = ThemeNatalCli(source, o.seconde, 0, dateTravail, aucun, o.theme);
            EnregistrerRoueSuperposee(th, second, QString::fromStdString(o.sortie), o.taille);
            std::cout << Titre(o.genre, th) << " : " << TexteISO(TVersDateHeure(th.SiecleTheme)) << " TU / "
                      << TexteISO(TVersDateHeure(second.SiecleTheme)) << " TU" << std::endl;
            return 0;
        }
        }
        EnregistrerRoue(th, QString::fromStdString(o.sortie), o.taille);
        // Which chart was drawn, and its instant when it has one.
        std::string ligne = Titre(o.genre, th);
        if (o.genre.genre != Genre::Composite)
            ligne += " : " + TexteISO(TVersDateHeure(th.SiecleTheme)) + " TU";
        std::cout << ligne << std::endl;
    } catch (const std::exception& e) {
        throw UsageError(UneLigne(e.what()));
    }
    return 0;
}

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
    "           superposition (thèmes natals de deux personnes sur une roue,\n"
    "           seconde personne : --b-ut, --b-lat, --b-lon)\n"
    "  --working-date : date de travail et des anneaux mobiles (par défaut maintenant)\n"
                          "  --settings : réglages lus dans ce fichier INI au lieu de ceux de l'utilisateur\n"
                          "  --size : côté de l'image, de 16 à 10000\n"
                          "Le titre du thème dessiné et son instant sont écrits sur la sortie standard.\n";

const Register kWheel("wheel", kSynopsis, Roue, kAide);

} // namespace

} // namespace kelvarinth::cli
