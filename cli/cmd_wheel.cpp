// kelvarinth-cli wheel: the natal wheel of an instant and a place written to a PNG, SVG or
// PDF file, drawn without a window by the chart window's own drawing code.
#include "chart_json.h"
#include "command.h"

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

const std::string kSynopsis = "wheel " + SynopsisNaissance() + " " + OptionsThemeSynopsis +
                              " [--settings FICHIER.ini] --out FICHIER.svg|.png|.pdf [--size 800]";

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
    Naissance naissance;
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
        if (LitOptionNaissance(l, nom, o.naissance) || LitOptionTheme(l, nom, o.theme) ||
            LitOptionReglages(l, nom, o.reglages))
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
    VerifieNaissance(o.naissance);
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
        const SourceReglagesReg source(MagasinCli(o.reglages));
        const Naissance& n = o.naissance;
        Theme th;
        th.Reglages = LireParametresTheme(source, 0);
        AppliqueOptionsTheme(o.theme, th.Reglages);
        th.Affichage = LireAffichageNatal(source);
        PersonneTheme etre;
        etre.TpsUniversel = n.ut;
        etre.SiecleNatal = DateHeureVersT(n.ut);
        InitThemeNatal(th, etre, o.theme.dateTravail.value_or(MaintenantTU()));
        th.Lieu = LieuDepuisDegres(n.lat, n.lon);
        CalculeThemeGraphique(th);
        EnregistrerRoue(th, QString::fromStdString(o.sortie), o.taille);
    } catch (const std::exception& e) {
        throw UsageError(UneLigne(e.what()));
    }
    return 0;
}

const std::string kAide = std::string(AideNaissance) +
                          "  --working-date : date des anneaux mobiles (par défaut maintenant)\n"
                          "  --settings : réglages lus dans ce fichier INI au lieu de ceux de l'utilisateur\n"
                          "  --size : côté de l'image, de 16 à 10000\n";

const Register kWheel("wheel", kSynopsis, Roue, kAide);

} // namespace

} // namespace kelvarinth::cli
