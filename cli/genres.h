// The chart kinds of the drawing commands ("wheel", "print"): their names, the options
// that choose the chart (kind, births, residence, chart options, settings file), the
// checks of those options and the chart they cast, each by the routines of derivees.h.
//
// Header only, like derivees.h.
#pragma once

#include "command.h"
#include "derivees.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/pipeline.h"
#include "settings/chartsettings.h"

#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace kelvarinth::cli {

// The kinds of chart the drawing commands cast.
enum class Genre { Natal, RevolutionSolaire, RevolutionLunaire, Progresse, Composite, Horaire, Mondial, Lunaison, Superposition };

struct GenreNomme {
    const char* nom;
    Genre genre;
    int lunaison;
};

inline constexpr GenreNomme Genres[] = {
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

inline const GenreNomme& LitGenre(const std::string& t)
{
    for (const GenreNomme& g : Genres)
        if (t == g.nom)
            return g;
    throw UsageError("genre de thème inconnu « " + t +
                     " » (natal, return-solar, return-lunar, progressed, composite, horary, mundane, "
                     "lunation0 à lunation4 ou superposition)");
}

// What chooses the chart.
struct OptionsGenre {
    GenreNomme genre = Genres[0];
    Naissance naissance;
    Naissance seconde;                     // person B of a composite
    std::optional<double> resLat, resLon;  // residence of a return
    OptionsTheme theme;
    std::optional<std::string> reglages;
};

// Reads one option that chooses the chart; false when `nom` is another option.
inline bool LitOptionGenre(LecteurOptions& l, const std::string& nom, OptionsGenre& o)
{
    if (LitOptionNaissance(l, nom, o.seconde, "b-") || LitOptionNaissance(l, nom, o.naissance) ||
        LitOptionTheme(l, nom, o.theme) || LitOptionReglages(l, nom, o.reglages))
        return true;
    if (nom == "--kind") {
        o.genre = LitGenre(l.Valeur());
    } else if (nom == "--res-lat") {
        o.resLat = LitCoordonneeOption(l.Valeur(), true, nom);
    } else if (nom == "--res-lon") {
        o.resLon = LitCoordonneeOption(l.Valeur(), false, nom);
    } else {
        return false;
    }
    return true;
}

// The options that go together, for every kind.
// `superposition`: whether the command draws two charts on one wheel.
inline void VerifieGenre(const OptionsGenre& o, bool superposition = false)
{
    const Genre g = o.genre.genre;
    if (g == Genre::Superposition && !superposition)
        throw UsageError("--kind superposition : deux thèmes superposés ne s'impriment pas par cette commande");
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
}

// The chart of the options, cast as its window casts it.
inline Theme ThemeDuGenre(const OptionsGenre& o, const SourceReglages& source)
{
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
    case Genre::Superposition:
        // Both natal charts, each at its natal place, as the two-chart window casts them;
        // this is the inner one (ThemeSecondDuGenre the outer).
        th = ThemeNatalCli(source, n, 0, dateTravail, AffichageTheme{}, o.theme);
        break;
    }
    return th;
}

// The second person's natal chart of a superposition.
inline Theme ThemeSecondDuGenre(const OptionsGenre& o, const SourceReglages& source)
{
    const double dateTravail = o.theme.dateTravail.value_or(MaintenantTU());
    return ThemeNatalCli(source, o.seconde, 0, dateTravail, AffichageTheme{}, o.theme);
}

// The chart's title as its window shows it.
inline std::string Titre(const GenreNomme& g, const Theme& th)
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
inline std::string UneLigne(std::string t)
{
    for (char& c : t)
        if (c == '\n' || c == '\r')
            c = ' ';
    return t;
}

// Drawing needs a GUI application; without a display it draws off screen. Qt's own
// notices (a missing runtime folder, fonts) would break the one-line error rule.
inline std::unique_ptr<QGuiApplication> ApplicationGraphique()
{
    if (QGuiApplication::instance())
        return nullptr;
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
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace kelvarinth::cli
