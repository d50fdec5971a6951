// kelvarinth-cli allcharts: the search in all natal charts over the persons of a
// database (the user's, or the file of --base), in the person list's order: the
// persons whose chart holds the chosen body in a sign and/or house, or the chosen cusp in
// a sign. Indices are 0-based in the order of the name tables, as in "chart --json".
#include "chart_json.h"
#include "json.h"

#include "chart/nometre.h"
#include "chart/rchnatals.h"
#include "data/mdastro.h"
#include "data/schema.h"
#include "data/tableetres.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

#include <memory>

namespace kelvarinth::cli {

namespace {

const std::string kSynopsis = "allcharts --mode body|cusp --element K [--sign S] [--house H] " +
                              std::string(OptionsThemeSynopsis) +
                              " [--base FICHIER.db] [--settings FICHIER.ini] [--json]";

constexpr const char* kAide =
    "  --mode body : K astre 0..13 (Soleil ... Fortune), --sign et/ou --house (0..11) ;\n"
    "         sans l'un ni l'autre, personne n'est retenu\n"
    "  --mode cusp : K cuspide 0..11, --sign obligatoire\n"
    "  --base : base de personnes (Kelvarinth3.db) ; celle de l'utilisateur par défaut\n"
    "  sortie : le numéro de chaque personne retenue, dans l'ordre de la liste des êtres\n"
    "           (prénom puis numéro), avec la longitude (degrés) et le signe de l'élément\n";

// Accepts one or two digits only, with a value below n. With n = 12, "7" gives 7, while "12",
// "007", "" and "-1" are usage errors, and the message shows the range 0 to n - 1.
int Indice(const std::string& v, const std::string& option, int n)
{
    int k = 0;
    if (v.empty() || v.size() > 2 || !LitChiffres(v, 0, v.size(), k) || k >= n)
        throw UsageError(option + " : indice illisible « " + v + " » (0 à " + std::to_string(n - 1) + ")");
    return k;
}

// Reads every option first, then checks them against each other and builds the settings. It then
// runs the search over the chosen database's persons. Output is gathered in one string and written
// only at the end, so an error anywhere prints no partial list.
int AllCharts(const std::vector<std::string>& args)
{
    OptionsCommunes communes;
    OptionsTheme theme;
    ConditionNatals c;
    bool aMode = false, aElement = false;
    std::string element;
    std::optional<std::string> base;
    LecteurOptions l(args);
    std::string nom;
    while (l.Suivante(nom)) {
        // Shared and chart options are tried before the command's own. Any name none of them takes
        // ends in Inconnue, which throws.
        if (LitOptionCommune(l, nom, communes) || LitOptionTheme(l, nom, theme))
            continue;
        if (nom == "--mode") {
            const std::string v = l.Valeur();
            if (v != "body" && v != "cusp")
                throw UsageError("--mode : mode inconnu « " + v + " » (body ou cusp)");
            c.Mode = v == "body" ? ModeRchNatals::Astre : ModeRchNatals::Cuspide;
            aMode = true;
        } else if (nom == "--element") {
            element = l.Valeur();
            aElement = true;
        } else if (nom == "--sign") {
            c.Signe = Indice(l.Valeur(), nom, 12);
        } else if (nom == "--house") {
            c.Maison = Indice(l.Valeur(), nom, 12);
        } else if (nom == "--base") {
            base = l.Valeur();
        } else {
            l.Inconnue();
        }
    }
    if (!aMode)
        throw UsageError("option obligatoire manquante : --mode");
    if (!aElement)
        throw UsageError("option obligatoire manquante : --element");
    const bool cuspide = c.Mode == ModeRchNatals::Cuspide;
    // The element is parsed only after the loop, because its range depends on the mode, which may
    // come later on the command line. With "--element 13 --mode body" the element is read as body
    // 13, while under cusp mode 13 is refused.
    c.Element = Indice(element, "--element", cuspide ? 12 : 14);
    if (cuspide && c.Maison)
        throw UsageError("--house ne sert qu'avec --mode body");
    if (cuspide && !c.Signe)
        throw UsageError("option obligatoire manquante : --sign");
    // A missing database file is reported as a usage error before any settings are read or any
    // connection is made.
    if (base && !QFileInfo(QString::fromStdString(*base)).isFile())
        throw UsageError("--base : fichier introuvable « " + *base + " »");

    const TFmReg magasin = MagasinCli(communes.reglages);
    const SourceReglagesReg source(magasin);
    ConnecterJournalTheme();
    // Settings come from the --settings profile or the user's store. The command-line chart
    // options are then laid over them.
    ParametresTheme reglages = LireParametresTheme(source, 0);
    AppliqueOptionsTheme(theme, reglages);

    // The statics outlive the call, because QCoreApplication keeps the argc and argv it is given.
    // `app` stays alive until the function returns, so the SQL work below runs with an application
    // object present.
    std::unique_ptr<QCoreApplication> app;
    static int argc = 1;
    static char nomProgramme[] = "kelvarinth-cli";
    static char* argv[] = {nomProgramme, nullptr};
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);

    std::string sortie;
    // Feeds persons to ChercheNatals one at a time in list order. The first callback returns false
    // once the list is exhausted, which ends the search. The second callback receives each
    // matching row. `premier` records whether a row has been written, so the JSON array opens with
    // "[" and later rows are comma-separated.
    const auto cherche = [&](const QSqlDatabase& db) {
        LectureNaissances lecture(ListeEtres(db, false, std::nullopt));
        NaissanceEtre n;
        bool premier = true;
        ChercheNatals(
            reglages, c,
            [&](PersonneTheme& etre) {
                if (!lecture.Suivante(n))
                    return false;
                etre = PersonneNatale(n);
                return true;
            },
            [&](const LigneNatals& ligne) {
                const PersonneTheme& e = ligne.Chart->Etre;
                if (communes.json) {
                    sortie += premier ? "[\n" : ",\n";
                    sortie += "{\"id\": " + std::to_string(e.IdEtre) +
                              ", \"lon\": " + NombreJson(Degres(ligne.Longitude)) +
                              ", \"sign\": " + std::to_string(ligne.Signe) +
                              ", \"name\": " + ChaineJson(QString::fromStdString(NomAffichage(e))) + "}";
                } else {
                    sortie += ColonneTexte(std::to_string(e.IdEtre), 8) +
                              ColonneTexte(PositionTexte(ligne.Longitude, false), 22) + NomAffichage(e) + "\n";
                }
                premier = false;
            });
        // With no match, JSON output is an empty array, and text output is a single sentence.
        if (communes.json)
            sortie += premier ? "[]\n" : "\n]\n";
        else if (premier)
            sortie = "Aucun thème ne répond à la condition.\n";
    };

    if (base) {
        const QString connexion = QStringLiteral("kelvarinth-cli-allcharts");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connexion);
            db.setDatabaseName(QString::fromStdString(*base));
            // The database is opened read-only, so the search cannot change the file.
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (!db.open())
                throw std::runtime_error("impossible d'ouvrir « " + *base + " » : " +
                                         db.lastError().text().toStdString());
            try {
                PrepareConnexion(db);
                if (!db.tables().contains(QStringLiteral("Etre")))
                    throw std::runtime_error("« " + *base + " » n'est pas une base de personnes (pas de table Etre)");
                cherche(db);
            } catch (const ErreurBase& e) {
                db.close();
                throw std::runtime_error("base « " + *base + " » : " + std::string(e.what()));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connexion);
    } else {
        TMdAstro md;
        try {
            // The user's base must be created before Base() is used. Any error then names that
            // file.
            md.MdAstroCreate();
            cherche(md.Base());
        } catch (const ErreurBase& e) {
            throw std::runtime_error("base de l'utilisateur « " + md.FichierBase().toStdString() + " » : " + e.what());
        }
    }
    // Returns status 1 when standard output cannot be written.
    return Ecrit(sortie);
}

// Registers the command with its synopsis, its handler and its help text during static
// initialization.
const Register enregistrement("allcharts", kSynopsis, AllCharts, kAide);

} // namespace

} // namespace kelvarinth::cli
