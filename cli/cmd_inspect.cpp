// kelvarinth-cli inspect: what the inspector shows of a chart (the tree of lines, the
// distribution counts, the aspect grids with the orb and separation of each aspect, and
// which grids and pages are shown), for any chart code that one birth can give. The
// inspector options are read from the settings (or the --settings profile) as the main
// window reads them. Everything is computed before anything is written.
#include "command.h"

#include "chart_json.h"
#include "json.h"

#include "calc/aspects.h"
#include "calc/enums.h"
#include "calc/names.h"
#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/detailleur.h"
#include "chart/lunaisons.h"
#include "settings/nomsreglages.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace kelvarinth::cli {

namespace {

// Builds one chart from one birth for a chart code, computes what the inspector would show of it,
// and writes that either as JSON or as indented text. LitOptions reads the birth, the theme
// options and --type. Inspect then reads the inspector flags from the settings store, picks the
// working date and has ThemeDuType cast the chart. It hands the chart to ContenuTheme, or for code
// 44 casts a natal chart and a solar return and passes both to ContenuDeuxThemes. Both renderings
// rebuild the aspect cells from the chart's grids, with the orb and separation of each. The output
// goes to Ecrit as a single string, so nothing is written before every part has been computed.
const std::string kSynopsis = "inspect " + SynopsisNaissance() + " " + OptionsThemeSynopsis +
                              " [--type N] [--settings FICHIER.ini] [--json]";

// The codes listed here are the ones the branches of ThemeDuType handle and the ones LitOptions
// refuses; change both together.
constexpr const char* kAide =
    "  --type : code du thème (0 natal par défaut) ; 4 et 30 révolution solaire, 7, 8 et 31\n"
    "           révolution lunaire, 9 et 27 thème progressé, 11 à 15 et 33 à 37 lunaisons,\n"
    "           17 et 29 thème mondial, de la date de travail (l'horloge sans --working-date) ;\n"
    "           44 thème natal et révolution solaire ; les autres codes sur le thème natal.\n"
    "           5, 6, 32, 41, 42 et 43 demandent deux personnes et sont refusés.\n"
    "  options du détailleur : celles des réglages (InspecRepVis, InspecSabVis, ...)\n";

struct Options {
    Naissance naissance;
    OptionsTheme theme;
    OptionsCommunes communes;
    // 0 is the natal chart, the code used when --type is not given.
    int type = 0;
};

Options LitOptions(const std::vector<std::string>& args)
{
    Options o;
    LecteurOptions l(args);
    std::string nom;
    // Common, birth and theme options are tried first, in that order; a name none of them takes
    // must be --type, and any other name goes to Inconnue.
    while (l.Suivante(nom)) {
        if (LitOptionCommune(l, nom, o.communes) || LitOptionNaissance(l, nom, o.naissance) ||
            LitOptionTheme(l, nom, o.theme))
            continue;
        if (nom != "--type")
            l.Inconnue();
        const std::string v = l.Valeur();
        int code = 0;
        // The code must be one or two characters that LitChiffres reads as a number no greater
        // than 44: "7" gives 7, "045" fails on length and "45" fails on the bound.
        if (v.empty() || v.size() > 2 || !LitChiffres(v, 0, v.size(), code) || code > 44)
            throw UsageError("--type : code de thème illisible « " + v + " » (0 à 44)");
        // These codes take two people, and ThemeDuType only ever receives one PersonneTheme.
        if (code == 5 || code == 6 || code == 32 || code == 41 || code == 42 || code == 43)
            throw UsageError("--type " + v + " : ce thème demande deux personnes");
        o.type = code;
    }
    // The birth is checked only after the loop, so its options may come in any order among the
    // others.
    VerifieNaissance(o.naissance);
    return o;
}

// Each inspector flag is read from its own settings key, one key per field, without any change to
// the value.
OptionsDetailleur LitOptionsDetailleur(const TFmReg& reg)
{
    OptionsDetailleur o;
    o.Repartition = reg.Lire(reg::InspecRepVis);
    o.Sabian = reg.Lire(reg::InspecSabVis);
    o.Declinaison = reg.Lire(reg::InspecDclVis);
    o.PasJournalier = reg.Lire(reg::InspecPasVis);
    o.Parts = reg.Lire(reg::InspecParVis);
    o.AutresPoints = reg.Lire(reg::InspecPatVis);
    o.Secondes = reg.Lire(reg::InspecTvAffSec);
    return o;
}

// Text windows compute no moving bodies; every other window shows them for a working date.
bool FenetreTexte(int code)
{
    // Worked cases: 10, 18 and 26 to 37 give true; 17, 25 and 38 give false.
    return code == 10 || (code >= 18 && code <= 24) || (code >= 26 && code <= 37);
}

// Charts cast for the working date rather than for the birth.
bool Derive(int code)
{
    // Codes 4 to 17 count except 5, 6, 10 and 16, plus 27, 29 to 31, 33 to 37 and 44. For example,
    // 9 is derived and 16 is not.
    return (code >= 4 && code <= 17 && code != 5 && code != 6 && code != 10 && code != 16) || code == 27 ||
           (code >= 29 && code <= 31) || (code >= 33 && code <= 37) || code == 44;
}

// The chart of a code from one birth, settings of that code laid under the options.
Theme ThemeDuType(int code, const SourceReglages& source, const Options& o, const PersonneTheme& etre,
                  double dateTravail)
{
    const Naissance& n = o.naissance;
    Theme th;
    // The settings of this code are read first and the command-line theme options are applied over
    // them, so an option always wins over the stored value.
    th.Reglages = LireParametresTheme(source, code);
    AppliqueOptionsTheme(o.theme, th.Reglages);
    // Moving rings are shown only when --working-date was given explicitly and the code is not a
    // text window; the first display flag is always on.
    const bool mobiles = o.theme.dateTravail.has_value() && !FenetreTexte(code);
    th.Affichage = AffichageTheme{true, mobiles, mobiles, mobiles, mobiles, mobiles};
    // Each branch initialises instant and place for its family of codes; every code that no branch
    // names, natal included, falls to the last branch with its own code.
    if (code == 4 || code == 30) {
        InitRevolutionSolaire(th, etre, dateTravail);
    } else if (code == 7 || code == 31 || code == 8) {
        // A lunar return is built from a chart that is already computed: the solar return for code
        // 8, the natal chart for 7 and 31. It shares this chart's settings and must be calculated
        // before InitRevolutionLunaire uses it.
        Theme source1;
        source1.Reglages = th.Reglages;
        if (code == 8)
            InitRevolutionSolaire(source1, etre, dateTravail);
        else
            InitThemeNatal(source1, etre, dateTravail);
        CalculeThemeNatal(source1);
        InitRevolutionLunaire(th, source1, dateTravail);
    } else if (code == 9 || code == 27) {
        InitThemeProgresse(th, etre, dateTravail);
    } else if ((code >= 11 && code <= 15) || (code >= 33 && code <= 37)) {
        // Index of the lunation within its group of five: 11 and 33 give 0, 13 and 35 give 2, 15
        // and 37 give 4.
        const int k = code <= 15 ? code - 11 : code - 33;
        InitThemeLunaison(th, etre, CalLunaisonsNatales(etre.SiecleNatal), k, dateTravail);
    } else if (code == 17 || code == 29) {
        // A mundane chart can fail for a date; that is reported as a runtime error, not a usage
        // error.
        if (!InitThemeMondial(th, dateTravail))
            throw std::runtime_error("thème mondial impossible à cette date");
    } else {
        InitThemeNatal(th, etre, dateTravail, code);
        // The place as given, not cut to the minute as stored coordinates are.
        th.Lieu = LieuDepuisDegres(n.lat, n.lon);
    }
    // The code is stored and the drawing computation runs only after the Init call has fixed
    // instant, place and settings.
    th.TypeTheme = static_cast<std::uint8_t>(code);
    CalculeThemeGraphique(th);
    return th;
}

// ---- JSON ----

std::string Chaine(const std::string& t)
{
    return ChaineJson(QString::fromStdString(t));
}

std::string Majuscules(const std::string& t)
{
    // Upper-casing uses the default QLocale, so the result follows the locale of the process.
    return QLocale().toUpper(QString::fromStdString(t)).toStdString();
}

// Recursive: every line carries "children", empty for a leaf. "part" and "point" appear only when
// their index is not negative, and the index then selects from IdentsParts or IdentsPoints.
std::string JsonLigne(const LigneDetailleur& l)
{
    std::string j = "{\"text\": " + Chaine(l.Majuscules ? Majuscules(l.Texte) : l.Texte);
    j += ", \"image\": " + std::to_string(l.Image);
    if (l.Part >= 0)
        j += ", \"part\": \"" + std::string(IdentsParts[static_cast<std::size_t>(l.Part)]) + "\"";
    if (l.Point >= 0)
        j += ", \"point\": \"" + std::string(IdentsPoints[static_cast<std::size_t>(l.Point)]) + "\"";
    j += ", \"children\": [";
    for (std::size_t k = 0; k < l.Enfants.size(); ++k)
        j += (k ? ", " : "") + JsonLigne(l.Enfants[k]);
    return j + "]}";
}

// One aspect cell: its two points, the aspect, the orb it was tested with and the
// separation of the two longitudes along the shorter arc (degrees).
struct Cellule {
    // When true, premier indexes the moving bodies (IdentsAstres, NomAstre); otherwise it indexes
    // the grid points. The second point is always a grid point.
    bool mobile = false; // the first point is a moving body (TAstre), else a grid point
    int premier = 0, second = 0;
    int code = 0;
    double orbe = 0.0, separation = 0.0;
};

// Every cell of the square grid is visited, so (i, j) and (j, i) each give their own entry
// whenever their codes are not negative. A negative code means no aspect.
std::vector<Cellule> CellulesNatales(const Theme& th)
{
    std::vector<Cellule> r;
    const OrbesTheme orbes = OrbesDuTheme(th.Reglages);
    // The longitude of grid point p, from the chart's positions and the two house cusps MsBel[0]
    // and MsBel[9].
    const auto lon = [&](std::size_t p) { return PointGrille(static_cast<int>(p), th.PlBel, th.MsBel[0], th.MsBel[9]); };
    for (std::size_t i = 0; i < NbAstresGrille; ++i)
        for (std::size_t j = 0; j < NbAstresGrille; ++j)
            if (const int a = th.GrilleAsp[i][j]; a >= 0) {
                const std::size_t p = std::min(i, j), q = std::max(i, j);
                // With per-pair orbs the table is read with the smaller index first, so cells (3,
                // 7) and (7, 3) get the same orb. Otherwise the orb depends on the aspect alone.
                const double orbe = orbes.orbeSpe ? (*orbes.paires)[static_cast<std::size_t>(a)][p][q]
                                                  : orbes.parAspect[static_cast<std::size_t>(a)];
                r.push_back({false, static_cast<int>(i), static_cast<int>(j), a, Degres(orbe),
                             Degres(DistanceAngulaire(lon(i), lon(j)))});
            }
    return r;
}

// Rows are the moving bodies (NbAstres), columns the natal grid points. Serves the transit and the
// progression grids alike, given the matching positions and grid.
std::vector<Cellule> CellulesMobiles(const Theme& th, const ParAstre<double>& mobiles, const GrilleMobiles& grille)
{
    std::vector<Cellule> r;
    // A single orb, the settings entry just past the per-aspect ones, is used for every moving
    // aspect.
    const double orbe = Degres(th.Reglages.Orbes[NbAspects]);
    for (std::size_t i = 0; i < NbAstres; ++i)
        for (std::size_t j = 0; j < NbAstresGrille; ++j)
            if (const int a = grille[i][j]; a >= 0) {
                const double natal = PointGrille(static_cast<int>(j), th.PlBel, th.MsBel[0], th.MsBel[9]);
                r.push_back({true, static_cast<int>(i), static_cast<int>(j), a, orbe,
                             Degres(DistanceAngulaire(mobiles[i], natal))});
            }
    return r;
}

// Takes any grid of rows that has size() and indexing. "codes" repeats the grid as it stands,
// negative codes included, and "aspects" lists only the cells given.
template <typename Grille>
std::string JsonGrille(const Grille& grille, const std::vector<Cellule>& cellules)
{
    std::string j = "{\"codes\": [";
    for (std::size_t i = 0; i < grille.size(); ++i) {
        j += i ? ", [" : "[";
        for (std::size_t k = 0; k < grille[i].size(); ++k)
            j += (k ? ", " : "") + std::to_string(grille[i][k]);
        j += "]";
    }
    j += "], \"aspects\": [";
    for (std::size_t k = 0; k < cellules.size(); ++k) {
        const Cellule& c = cellules[k];
        const auto premier = static_cast<std::size_t>(c.premier);
        j += (k ? ", " : "") + std::string("{\"first\": \"") +
             std::string(c.mobile ? IdentsAstres[premier] : IdentsAstresGrille[premier]) + "\", \"second\": \"" +
             std::string(IdentsAstresGrille[static_cast<std::size_t>(c.second)]) +
             "\", \"aspect\": \"" + std::string(IdentsAspects[static_cast<std::size_t>(c.code)]) +
             "\", \"code\": " + std::to_string(c.code) + ", \"angle\": " +
             std::to_string(AnglesAspectsDegres[static_cast<std::size_t>(c.code)]) + ", \"orb\": " + NombreJson(c.orbe) +
             ", \"separation\": " + NombreJson(c.separation) + "}";
    }
    return j + "]}";
}

std::string JsonRepartition(const RepartitionTheme& r)
{
    const auto n = [](int v) { return std::to_string(v); };
    std::string j = "{\"fire\": " + n(r.Elements[0]) + ", \"earth\": " + n(r.Elements[1]) + ", \"air\": " +
                    n(r.Elements[2]) + ", \"water\": " + n(r.Elements[3]) + ", \"cardinal\": " + n(r.Qualites[0]) +
                    ", \"fixed\": " + n(r.Qualites[1]) + ", \"mutable\": " + n(r.Qualites[2]) +
                    ", \"masculine\": " + n(r.Polarites[0]) + ", \"feminine\": " + n(r.Polarites[1]) + ", \"houses\": ";
    // Without houses, the house counts are written as null instead of an object.
    if (!r.AvecMaisons)
        return j + "null}";
    return j + "{\"angular\": " + n(r.Successions[0]) + ", \"succedent\": " + n(r.Successions[1]) +
           ", \"cadent\": " + n(r.Successions[2]) + ", \"diurnal\": " + n(r.Luminosites[0]) +
           ", \"nocturnal\": " + n(r.Luminosites[1]) + ", \"eastern\": " + n(r.Orientations[0]) +
           ", \"western\": " + n(r.Orientations[1]) + "}}";
}

std::string Bool(bool b)
{
    return b ? "true" : "false";
}

// The "shown" flags come from the inspector content, but each grid is written only when the
// chart's display flags allow it. The transit and progression grids each need two display flags,
// and a grid that is not allowed is written as null.
std::string Json(int type, const Theme& th, const ContenuDetailleur& c)
{
    const AffichageTheme& af = th.Affichage;
    std::string j = "{\"type\": " + std::to_string(type) + ", \"caption\": " + Chaine(c.Legende) +
                    ", \"houses\": " + std::to_string(th.Reglages.SystemeMaisons) +
                    ", \"distribution_mode\": " + std::to_string(th.Reglages.ModeRepartition);
    j += ", \"shown\": {\"natal_grid\": " + Bool(c.GrilleNatale) + ", \"transit_grid\": " + Bool(c.GrilleTransits) +
         ", \"progression_grid\": " + Bool(c.GrilleProgressions) + ", \"distribution\": " + Bool(c.Repartition) +
         ", \"person_pages\": " + Bool(c.PagesPersonne) + "}";
    j += ", \"distribution\": " + JsonRepartition(c.Compte);
    j += ", \"grids\": {\"natal\": " + (af.AspectsNatal ? JsonGrille(th.GrilleAsp, CellulesNatales(th)) : "null");
    j += ", \"transits\": " + (af.Transits && af.AspectsTransits
                                   ? JsonGrille(th.GrilleTra, CellulesMobiles(th, th.TrBel, th.GrilleTra))
                                   : "null");
    j += ", \"progressions\": " + (af.ProgSec && af.AspectsProgSec
                                       ? JsonGrille(th.GrillePro, CellulesMobiles(th, th.PsBel, th.GrillePro))
                                       : "null");
    j += "}, \"tree\": [";
    for (std::size_t k = 0; k < c.Arbre.size(); ++k)
        j += (k ? ", " : "") + JsonLigne(c.Arbre[k]);
    return j + "]}\n";
}

// ---- Text ----

void TexteLigne(std::string& s, const LigneDetailleur& l, int niveau)
{
    // Two spaces of indentation per level of depth in the tree.
    s += std::string(static_cast<std::size_t>(2 * niveau), ' ') + (l.Majuscules ? Majuscules(l.Texte) : l.Texte) + "\n";
    for (const LigneDetailleur& e : l.Enfants)
        TexteLigne(s, e, niveau + 1);
}

std::string Texte(const Theme& th, const ContenuDetailleur& c)
{
    std::string s = c.Legende + "\n\n";
    for (const LigneDetailleur& l : c.Arbre)
        TexteLigne(s, l, 0);
    if (c.Arbre.empty())
        s += "(arbre vide)\n";
    // Page names are added in a fixed order: aspects, transits, progressions, distribution, person
    // pages.
    std::vector<std::string> pages;
    if (c.GrilleNatale)
        pages.push_back("Aspects");
    if (c.GrilleTransits)
        pages.push_back("Transits");
    if (c.GrilleProgressions)
        pages.push_back("Prog. sec.");
    if (c.Repartition)
        pages.push_back("Répartition");
    if (c.PagesPersonne)
        pages.push_back("Evénements, Notes");
    s += "\nPages affichées : ";
    for (std::size_t k = 0; k < pages.size(); ++k)
        s += (k ? ", " : "") + pages[k];
    s += pages.empty() ? "aucune\n" : "\n";
    // Prints one titled aspect list, or "aucun" when it is empty. The orb and separation are shown
    // in degrees and minutes. Moving bodies get " natal" after the natal point.
    const auto liste = [&s](const char* titre, const std::vector<Cellule>& cellules) {
        s += std::string("\n") + titre + " (orbe, écart)\n";
        if (cellules.empty())
            s += "  aucun\n";
        for (const Cellule& c : cellules)
            s += "  " + (c.mobile ? NomAstre(c.premier) : NomAstreGrille(c.premier)) + " " + NomAspect(c.code) + " " +
                 NomAstreGrille(c.second) + (c.mobile ? " natal" : "") + " (" + TexteLibre(DecimalVersDMM(c.orbe)) +
                 ", " + TexteLibre(DecimalVersDMM(c.separation)) + ")\n";
    };
    // The text lists follow the inspector content flags, whereas the JSON grids follow the chart's
    // display flags.
    if (c.GrilleNatale)
        liste("Aspects du thème", CellulesNatales(th));
    if (c.GrilleTransits)
        liste("Aspects des transits", CellulesMobiles(th, th.TrBel, th.GrilleTra));
    if (c.GrilleProgressions)
        liste("Aspects des progressions secondaires", CellulesMobiles(th, th.PsBel, th.GrillePro));
    return s;
}

int Inspect(const std::vector<std::string>& args)
{
    const Options o = LitOptions(args);
    const TFmReg magasin = MagasinCli(o.communes.reglages);
    const SourceReglagesReg source(magasin);
    ConnecterJournalTheme();
    const OptionsDetailleur options = LitOptionsDetailleur(magasin);

    const Naissance& n = o.naissance;
    const PersonneTheme etre = PersonneCli(n.ut, n.lat, n.lon, n.lat, n.lon);
    // An explicit --working-date wins. Otherwise derived charts use the present instant and all
    // other charts use the birth. For example, type 0 without the option is cast for n.ut.
    const double dateTravail = o.theme.dateTravail.value_or(Derive(o.type) ? MaintenantTU() : n.ut);
    const std::string legende = "Thème du " + TexteDateTU(n.ut) + ", " + TexteLieu(n.lat, n.lon);

    // Code 44 pairs a natal chart (0) with a solar return (4), both for the same working date. The
    // grids and settings written are those of the natal chart.
    if (o.type == 44) {
        const Theme a = ThemeDuType(0, source, o, etre, dateTravail);
        const Theme b = ThemeDuType(4, source, o, etre, dateTravail);
        ContenuDetailleur c = ContenuDeuxThemes(a, b, 44, options);
        c.Legende = legende;
        return Ecrit(o.communes.json ? Json(44, a, c) : Texte(a, c));
    }
    const Theme th = ThemeDuType(o.type, source, o, etre, dateTravail);
    const ContenuDetailleur c = ContenuTheme(th, legende, options);
    return Ecrit(o.communes.json ? Json(o.type, th, c) : Texte(th, c));
}

// Registered during static initialisation; its help follows the shared birth help.
const Register enregistrement("inspect", kSynopsis, Inspect, std::string(AideNaissance) + kAide);

} // namespace

} // namespace kelvarinth::cli
