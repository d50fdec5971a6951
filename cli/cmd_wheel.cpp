// kelvarinth-cli wheel: the natal wheel of an instant and a place written to a PNG, SVG or
// PDF file, drawn without a window by the chart window's own drawing code.
#include "command.h"
#include "chart_json.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/pipeline.h"
#include "drawing/exportroue.h"
#include "settings/chartsettings.h"

#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvarinth::cli {

namespace {

constexpr const char* kSynopsis =
    "wheel --ut AAAA-MM-JJTHH:MM[:SS] --lat LAT --lon LON [--working-date AAAA-MM-JJTHH:MM[:SS]] "
    "--out FICHIER.svg|.png|.pdf [--size 800]";

constexpr int TailleMini = 16;
constexpr int TailleMaxi = 10000;

bool LitEntier(const std::string& t, std::size_t debut, std::size_t n, int& valeur)
{
    if (debut + n > t.size())
        return false;
    valeur = 0;
    for (std::size_t i = debut; i < debut + n; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return false;
        valeur = valeur * 10 + (t[i] - '0');
    }
    return true;
}

int LitTaille(const std::string& t)
{
    int n = 0;
    if (t.empty() || t.size() > 5 || !LitEntier(t, 0, t.size(), n))
        throw UsageError("taille illisible « " + t + " »");
    if (n < TailleMini || n > TailleMaxi)
        throw UsageError("taille hors limites « " + t + " » (" + std::to_string(TailleMini) + " à " +
                         std::to_string(TailleMaxi) + ")");
    return n;
}

struct Options {
    double ut = 0.0;
    double latitude = 0.0, longitude = 0.0;
    std::optional<double> travail;
    std::string sortie;
    int taille = 800;
};

Options LitOptions(const std::vector<std::string>& args)
{
    Options o;
    bool ut = false, lat = false, lon = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string nom = args[i];
        std::optional<std::string> valeur;
        if (const std::size_t egal = nom.find('='); nom.rfind("--", 0) == 0 && egal != std::string::npos) {
            valeur = nom.substr(egal + 1);
            nom = nom.substr(0, egal);
        }
        auto suivante = [&]() -> std::string {
            if (valeur)
                return *valeur;
            if (i + 1 >= args.size())
                throw UsageError("valeur manquante après " + nom);
            return args[++i];
        };
        if (nom == "--ut") {
            o.ut = LitDateHeure(suivante(), "--ut");
            ut = true;
        } else if (nom == "--lat") {
            o.latitude = LitCoordonneeOption(suivante(), true, "--lat");
            lat = true;
        } else if (nom == "--lon") {
            o.longitude = LitCoordonneeOption(suivante(), false, "--lon");
            lon = true;
        } else if (nom == "--working-date") {
            o.travail = LitDateHeure(suivante(), "--working-date");
        } else if (nom == "--out") {
            o.sortie = suivante();
            if (o.sortie.empty())
                throw UsageError("nom de fichier vide après --out");
        } else if (nom == "--size") {
            o.taille = LitTaille(suivante());
        } else {
            throw UsageError("option inconnue « " + nom + " »");
        }
    }
    if (!ut)
        throw UsageError("--ut manquant");
    if (!lat)
        throw UsageError("--lat manquant");
    if (!lon)
        throw UsageError("--lon manquant");
    if (o.sortie.empty())
        throw UsageError("--out manquant");
    try {
        FormatDeFichier(QString::fromStdString(o.sortie));
    } catch (const std::invalid_argument& e) {
        throw UsageError(e.what());
    }
    return o;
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
        const SourceReglagesReg source;
        Theme th;
        th.Reglages = LireParametresTheme(source, 0);
        th.Affichage = LireAffichageNatal(source);
        PersonneTheme etre;
        etre.TpsUniversel = o.ut;
        etre.SiecleNatal = DateHeureVersT(o.ut);
        InitThemeNatal(th, etre, o.travail.value_or(MaintenantTU()));
        th.Lieu = LieuDepuisDegres(o.latitude, o.longitude);
        CalculeThemeGraphique(th);
        EnregistrerRoue(th, QString::fromStdString(o.sortie), o.taille);
    } catch (const std::exception& e) {
        throw UsageError(UneLigne(e.what()));
    }
    return 0;
}

const Register kWheel("wheel", kSynopsis, Roue);

} // namespace

} // namespace kelvarinth::cli
