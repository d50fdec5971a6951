// kelvarinth-cli search: the searches through time of the search windows, run by the same
// stepping loops — transits and progressions to a natal chart, the successive solar
// returns, the natal Sun-Moon phase cycles and the lunations of a period. One JSON object
// per result row with --json, a French table otherwise. Indices are 0-based in the order
// of the name tables. Rows are collected and written once the search has ended.
#include "command.h"

#include "chart_json.h"

#include "calc/names.h"
#include "chart/derives.h"
#include "chart/lunaisons.h"
#include "chart/rchphases.h"
#include "chart/rchrevsol.h"
#include "chart/rchtransits.h"

#include <stdexcept>

namespace kelvarinth::cli {

namespace {

// These options are shared by every search that starts from a natal chart and are reused in each
// synopsis line below. Lunations take none of them.
const std::string kNatal = SynopsisNaissance() +
                           " [--houses placide|campanus|regiomontanus|egales|aucune] [--lilith corrigee|moyenne]"
                           " [--retro-noeuds] [--retro-lilith] [--settings FICHIER.ini] [--json]";

const std::string kSynopsis =
    "search transits|progressions " + kNatal +
    " --from DATE --to DATE [--moving 5,6,7] [--aspects 0,4,6] [--natal 0,1,2] [--cusps 0,9] [--signs 0,3] [--stop N]\n"
    "       kelvarinth-cli search revsol " + kNatal +
    " [--res-lat LAT --res-lon LON] --mode cusp|body --element K [--condition N]\n"
    "       kelvarinth-cli search phases " + kNatal + " --from DATE --to DATE [--stop N]\n"
    "       kelvarinth-cli search lunations --year AAAA | --from DATE --to DATE [--json]";

// The --element and --condition ranges described here are the ones LitOptions enforces: 14 bodies,
// and 12 cusps, houses or signs.
constexpr const char* kAide =
    "  DATE : AAAA-MM-JJTHH:MM[:SS], temps universel\n"
    "  --moving, --natal : astres 0 Soleil ... 9 Pluton, 10 Noeud nord, 11 Noeud sud, 12 Lilith,\n"
    "           13 Part de fortune (par défaut tous les astres mobiles pour les transits,\n"
    "           0,1,2,3,13 pour les progressions ; les planètes natales 0 à 9)\n"
    "  --aspects : 0 Conjonction ... 11 Opposition (par défaut 0)\n"
    "  --cusps : 0 Ascendant ... 9 Milieu-du-Ciel ... 11 Maison XII (par défaut aucune)\n"
    "  --signs : début de signe, 0 Bélier ... 11 Poissons (par défaut aucun)\n"
    "  --stop : arrêt après le pas où le nombre de lignes dépasse N (phases : atteint N) ;\n"
    "           0 ou absent : pas de limite\n"
    "  --mode cusp : --element cuspide 0..11, --condition signe 0..11 (absent : tous)\n"
    "  --mode body : --element astre 0..13, --condition maison 0..11 (obligatoire)\n"
    "  --res-lat, --res-lon : lieu de résidence (par défaut le lieu natal)\n";

// The kind of search is chosen by the first argument. It decides which options LitOptions accepts
// and which function Search runs.
enum class Genre { Transits, Progressions, RevSol, Phases, Lunaisons };

// Every field is optional at this stage. LitOptions checks after parsing which ones the chosen
// kind requires.
struct Options {
    Genre genre = Genre::Transits;
    Naissance naissance;
    OptionsTheme theme;
    OptionsCommunes communes;
    // These are the period bounds as date-time numbers. For lunations, --year fills both.
    std::optional<double> depuis, jusqua;
    std::optional<int> annee;
    // The row limit comes from --stop, and an absent value becomes 0 further on.
    std::optional<long> limite;
    // This starts from the kind's default selection. Each list option then replaces only its own
    // array.
    SelectionTransits selection;
    std::optional<double> resLat, resLon;
    // These fields are for revsol only: the mode, the element index (a cusp or a body), and the
    // sign or house condition.
    std::optional<ModeRevSol> mode;
    std::optional<int> element, condition;
};

// A whole number of at most 9 digits, or nothing.
std::optional<long> LitEntier(const std::string& t)
{
    // At most 9 digits keeps the value at or below 999999999, so it fits a long. A sign or any
    // non-digit gives nothing, so negative numbers never get through.
    if (t.empty() || t.size() > 9)
        return std::nullopt;
    long v = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// LitEntier already rules out negatives, so only the upper bound is checked. For example, with
// taille 12, "12" throws and the message gives the range 0 to 11.
int LitIndice(const std::string& t, int taille, const std::string& option)
{
    const std::optional<long> v = LitEntier(t);
    if (!v || *v >= taille)
        throw UsageError(option + " : indice illisible « " + t + " » (0 à " + std::to_string(taille - 1) + ")");
    return static_cast<int>(*v);
}

// "5,6,7" over a list of `N` items; an empty text selects none.
template <std::size_t N>
std::array<bool, N> LitListe(const std::string& t, const std::string& option)
{
    std::array<bool, N> choix{};
    std::size_t debut = 0;
    // Each item runs from debut to the next comma or to the end of the text. An empty item, as in
    // "5,,6", fails in LitIndice, and a repeated index just sets the same flag again.
    while (debut < t.size()) {
        std::size_t virgule = t.find(',', debut);
        if (virgule == std::string::npos)
            virgule = t.size();
        choix[static_cast<std::size_t>(LitIndice(t.substr(debut, virgule - debut), static_cast<int>(N), option))] = true;
        debut = virgule + 1;
        // A trailing comma would otherwise end the loop silently. For "5,6,", the second item ends
        // at the comma in the last position, so the text is refused.
        if (virgule + 1 == t.size())
            throw UsageError(option + " : liste illisible « " + t + " »");
    }
    return choix;
}

Options LitOptions(const std::vector<std::string>& args)
{
    Options o;
    // The names are distinct, so at most one entry matches. An empty argument list matches none
    // and reaches the error below.
    static const std::pair<const char*, Genre> genres[] = {
        {"transits", Genre::Transits}, {"progressions", Genre::Progressions}, {"revsol", Genre::RevSol},
        {"phases", Genre::Phases},     {"lunations", Genre::Lunaisons}};
    bool connu = false;
    for (const auto& [nom, g] : genres)
        if (!args.empty() && args[0] == nom) {
            o.genre = g;
            connu = true;
        }
    if (!connu)
        throw UsageError("préciser transits, progressions, revsol, phases ou lunations (voir kelvarinth-cli search --help)");
    // Transits and progressions share one stepping search and the same selection options.
    const bool transits = o.genre == Genre::Transits || o.genre == Genre::Progressions;
    const bool lunaisons = o.genre == Genre::Lunaisons;
    // The default selection depends on whether this is a progressions search. It is set before the
    // loop so the list options can overwrite it.
    o.selection = SelectionTransitsParDefaut(o.genre == Genre::Progressions);

    const std::vector<std::string> reste(args.begin() + 1, args.end());
    LecteurOptions l(reste);
    std::string nom;
    while (l.Suivante(nom)) {
        if (LitOptionCommune(l, nom, o.communes))
            continue;
        // Lunations have no natal chart, so birth and chart options are not read for them.
        // --working-date is kept from both readers and therefore ends on the unknown-option path.
        if (!lunaisons && nom != "--working-date" &&
            (LitOptionNaissance(l, nom, o.naissance) || LitOptionTheme(l, nom, o.theme)))
            continue;
        // Every kind except revsol works over a --from/--to period. Revsol instead takes
        // residence, mode, element and condition.
        const bool periode = o.genre != Genre::RevSol;
        if (periode && nom == "--from") {
            o.depuis = LitDateHeure(l.Valeur(), nom);
        } else if (periode && nom == "--to") {
            o.jusqua = LitDateHeure(l.Valeur(), nom);
        } else if (lunaisons && nom == "--year") {
            const std::string v = l.Valeur();
            const std::optional<long> a = LitEntier(v);
            // The range 1 to 9998 lets year + 1 still be a year of at most four digits when it
            // becomes the end of the period below.
            if (!a || *a < 1 || *a > 9998)
                throw UsageError("--year : année illisible « " + v + " » (1 à 9998)");
            o.annee = static_cast<int>(*a);
        } else if ((transits || o.genre == Genre::Phases) && nom == "--stop") {
            const std::string v = l.Valeur();
            // --stop 0 is accepted; like an absent --stop, it sets no limit.
            o.limite = LitEntier(v);
            if (!o.limite)
                throw UsageError("--stop : nombre de lignes illisible « " + v + " » (entier positif ou 0)");
        } else if (transits && nom == "--moving") {
            o.selection.Mobiles = LitListe<NbAstres>(l.Valeur(), nom);
        } else if (transits && nom == "--aspects") {
            o.selection.Aspects = LitListe<NbAspects>(l.Valeur(), nom);
        } else if (transits && nom == "--natal") {
            o.selection.Natals = LitListe<NbAstres>(l.Valeur(), nom);
        } else if (transits && nom == "--cusps") {
            o.selection.Cuspides = LitListe<NbMaisons>(l.Valeur(), nom);
        } else if (transits && nom == "--signs") {
            o.selection.Signes = LitListe<NbSignes>(l.Valeur(), nom);
        } else if (!periode && nom == "--res-lat") {
            o.resLat = LitCoordonneeOption(l.Valeur(), true, nom);
        } else if (!periode && nom == "--res-lon") {
            o.resLon = LitCoordonneeOption(l.Valeur(), false, nom);
        } else if (!periode && nom == "--mode") {
            const std::string v = l.Valeur();
            if (v == "cusp")
                o.mode = ModeRevSol::Cuspide;
            else if (v == "body")
                o.mode = ModeRevSol::Astre;
            else
                throw UsageError("--mode : mode inconnu « " + v + " » (cusp ou body)");
        } else if (!periode && nom == "--element") {
            // There are 14 bodies, indexed 0 to 13. In cusp mode the element is narrowed to 0 to
            // 11 after the loop.
            o.element = LitIndice(l.Valeur(), 14, nom);
        } else if (!periode && nom == "--condition") {
            // The condition is a sign 0 to 11 in cusp mode and a house 0 to 11 in body mode.
            o.condition = LitIndice(l.Valeur(), 12, nom);
        } else {
            l.Inconnue();
        }
    }

    // Checks that involve several options run after the loop, so their order on the command line
    // does not matter.
    if (lunaisons) {
        if (o.annee && (o.depuis || o.jusqua))
            throw UsageError("--year ou --from/--to, pas les deux");
        if (o.annee) {
            // --year N covers 1 January N to 1 January N+1. For example, --year 2024 ends on 1
            // January 2025.
            o.depuis = EncodeDateHeure(*o.annee, 1, 1);
            o.jusqua = EncodeDateHeure(*o.annee + 1, 1, 1);
        }
    } else {
        VerifieNaissance(o.naissance);
    }
    if (o.genre == Genre::RevSol) {
        if (!o.mode)
            throw UsageError("option obligatoire manquante : --mode");
        if (!o.element)
            throw UsageError("option obligatoire manquante : --element");
        // Cusp mode takes a cusp 0 to 11, so elements 12 and 13, which LitIndice let through, are
        // refused here.
        if (*o.mode == ModeRevSol::Cuspide && *o.element >= 12)
            throw UsageError("--element : cuspide 0 à 11");
        // Cusp mode may omit --condition to list every return, but body mode needs a house.
        if (*o.mode == ModeRevSol::Astre && !o.condition)
            throw UsageError("option obligatoire manquante : --condition (la maison de l'astre)");
        if (o.resLat.has_value() != o.resLon.has_value())
            throw UsageError("--res-lat et --res-lon vont ensemble");
    } else {
        if (!o.depuis)
            throw UsageError(lunaisons ? "option obligatoire manquante : --year ou --from" : "option obligatoire manquante : --from");
        if (!o.jusqua)
            throw UsageError("option obligatoire manquante : --to");
        // Equal bounds are allowed; only a --to strictly before --from is refused.
        if (*o.jusqua < *o.depuis)
            throw UsageError("--to précède --from");
    }
    return o;
}

// This names the target kind in the JSON rows. A value for which the switch returns nothing falls
// through to "sign".
std::string TexteCible(const CibleTransit& c)
{
    switch (c.genre) {
    case GenreCible::Astre: return "body";
    case GenreCible::Cuspide: return "cusp";
    case GenreCible::Signe: break;
    }
    return "sign";
}

// The natal chart the searches start from, with the natal settings and the options.
Theme ThemeNatal(const Options& o, const SourceReglages& source, int typeTheme)
{
    const Naissance& n = o.naissance;
    Theme th;
    th.Reglages = LireParametresTheme(source, typeTheme);
    // Command-line chart options are applied over the stored settings, so they take precedence
    // over them for this chart.
    AppliqueOptionsTheme(o.theme, th.Reglages);
    // The natal place is given as both place pairs of the person, whereas RevSol passes the
    // residence as the second pair.
    InitThemeNatal(th, PersonneCli(n.ut, n.lat, n.lon, n.lat, n.lon), n.ut, typeTheme);
    th.Lieu = LieuDepuisDegres(n.lat, n.lon);
    CalTheme(th);
    return th;
}

std::string Transits(const Options& o, const SourceReglages& source)
{
    const bool progressions = o.genre == Genre::Progressions;
    // The chart type number differs between transits and progressions and is the one used to read
    // the chart settings.
    const Theme th = ThemeNatal(o, source, progressions ? 19 : 18);
    RechercheTransits r;
    r.Progressions = progressions;
    r.Debut = *o.depuis;
    r.Fin = *o.jusqua;
    r.Selection = o.selection;
    // Without --stop the limit is 0, which the help text gives as no limit.
    r.Limite = o.limite.value_or(0);
    std::string sortie;
    // This is the row number shown in the first column of the text table, incremented by the
    // callback so it counts from 1.
    long ligne = 0;
    const auto ecrit = [&](const PassageTransit& p) {
        ++ligne;
        // The ut text and the table date both come from TReel. JSON writes T as given and, for
        // progressions only, TReel again as real_T.
        const double dateReelle = TVersDateHeure(p.TReel);
        if (o.communes.json) {
            sortie += "{\"T\": " + NombreJson(p.T) + ", \"ut\": \"" + TexteISO(dateReelle) + "\", \"body\": " +
                      std::to_string(p.Astre) + ", \"retro\": " + (p.Retro ? "true" : "false") +
                      ", \"aspect\": " + std::to_string(p.Aspect) + ", \"target\": {\"kind\": \"" + TexteCible(p.Cible) +
                      "\", \"index\": " + std::to_string(p.Cible.indice) + "}";
            if (progressions)
                sortie += ", \"real_T\": " + NombreJson(p.TReel);
            sortie += "}\n";
        } else {
            sortie += ColonneTexte(std::to_string(ligne), 6) + ColonneTexte(TexteDateTU(dateReelle), 24) +
                      ColonneTexte(TexteAstreTransit(p.Astre), 16) + (p.Retro ? "R " : "  ") +
                      ColonneTexte(NomAspect(p.Aspect), 14) + TextePointTheme(p.Cible) + "\n";
        }
    };
    const BilanRecherche b = ChercheTransits(NatalDuTheme(th), r, ecrit);
    // The heading needs the row count and the limit flag, which are known only once the search has
    // ended, so it is prepended to the rows. JSON gets no heading and stays one object per line.
    if (!o.communes.json)
        sortie = std::string(progressions ? "Progressions secondaires" : "Transits") + " du " + TexteDateTU(r.Debut) +
                 " au " + TexteDateTU(r.Fin) + " : " + std::to_string(b.lignes) + " passage(s)" +
                 (b.limiteAtteinte ? " (limite atteinte)" : "") + "\n" + sortie;
    return sortie;
}

std::string RevSol(const Options& o, const SourceReglages& source)
{
    const Naissance& n = o.naissance;
    const double resLat = o.resLat.value_or(n.lat), resLon = o.resLon.value_or(n.lon);
    ParametresTheme reglages = LireParametresTheme(source, 21);
    AppliqueOptionsTheme(o.theme, reglages);
    RechercheRevSol r;
    r.Mode = *o.mode;
    r.Element = *o.element;
    r.Condition = o.condition;
    const bool astre = r.Mode == ModeRevSol::Astre;
    // The body's column, unless it is the Sun's.
    const bool colonneAstre = astre && r.Element != plSol;
    // Houses are 0-based, and a negative house gives an empty cell.
    const auto maison = [](int h) { return h < 0 ? std::string() : "Maison " + NomMaison(h); };

    std::string sortie;
    const auto ecrit = [&](const LigneRevSol& l) {
        const std::string annees = std::to_string(l.Annee1) + "/" + std::to_string(l.Annee2);
        if (o.communes.json) {
            sortie += "{\"DateHeure\": \"" + TexteISO(l.DateHeure) + "\", \"Age\": " + std::to_string(l.Age) +
                      ", \"Annees\": \"" + annees + "\", \"Ascendant\": \"" + NomSigne(l.SigneAscendant) +
                      "\", \"MilieuDuCiel\": \"" + NomSigne(l.SigneMilieuCiel) + "\", \"Soleil\": \"" +
                      maison(l.MaisonSoleil) + "\"";
            if (colonneAstre)
                sortie += ", \"" + NomAstre(r.Element) + "\": \"" + maison(l.MaisonAstre) + "\"";
            sortie += ", \"T\": " + NombreJson(l.T) + "}\n";
        } else {
            sortie += ColonneTexte(TexteDateTU(l.DateHeure), 24) + ColonneTexte(std::to_string(l.Age), 4) +
                      ColonneTexte(annees, 10) + ColonneTexte(NomSigne(l.SigneAscendant), 12) +
                      ColonneTexte(NomSigne(l.SigneMilieuCiel), 15) + ColonneTexte(maison(l.MaisonSoleil), 12) +
                      (colonneAstre ? maison(l.MaisonAstre) : std::string()) + "\n";
        }
    };
    // Unlike ThemeNatal, the person's second place pair is the residence, and the search is given
    // the residence as its place too.
    const PersonneTheme etre = PersonneCli(n.ut, n.lat, n.lon, resLat, resLon);
    const BilanRecherche b =
        ChercheRevolutionsSolaires(etre, LieuDepuisDegres(resLat, resLon), reglages, r, ecrit);
    if (!o.communes.json) {
        std::string titre;
        // Cusp mode with no condition lists all returns. Otherwise the title reads "element in
        // condition": a body in a house, or a cusp in a sign.
        if (!astre && !r.Condition)
            titre = "Toutes les révolutions solaires :";
        else
            titre = (astre ? NomAstre(r.Element) : NomLongMaison(r.Element)) + " en " +
                    (astre ? "Maison " + NomMaison(*r.Condition) : NomSigne(*r.Condition)) + " :";
        // The counts and the column headings go before the rows, since the totals are only read
        // after the search.
        sortie = titre + " " + std::to_string(b.lignes) + " révolution(s) sur " + std::to_string(r.NbRevolutions) + "\n" +
                 ColonneTexte("Date heure", 24) + ColonneTexte("Age", 4) + ColonneTexte("Années", 10) +
                 ColonneTexte("Ascendant", 12) + ColonneTexte("Milieu-du-Ciel", 15) + ColonneTexte("Soleil", 12) +
                 (colonneAstre ? NomAstre(r.Element) : std::string()) + "\n" + sortie;
    }
    return sortie;
}

std::string Phases(const Options& o, const SourceReglages& source)
{
    // Of this chart, only the natal Sun and Moon positions are handed to the phase search.
    const Theme th = ThemeNatal(o, source, 24);
    RecherchePhases r;
    r.SoleilNatal = th.PlBel[plSol];
    r.LuneNatale = th.PlBel[plLun];
    r.Debut = *o.depuis;
    r.Fin = *o.jusqua;
    r.Limite = o.limite.value_or(0);
    std::vector<DebutCycle> cycles;
    // Cycles are collected before any row is written, because each row's end is the next cycle's
    // start.
    CherchePhasesNatales(r, [&](const DebutCycle& c) { cycles.push_back(c); });
    std::string sortie;
    if (!o.communes.json)
        sortie = ColonneTexte("Début de cycle", 24) + ColonneTexte("Soleil", 18) + ColonneTexte("Lune", 18) +
                 "Fin de cycle\n";
    for (std::size_t i = 0; i < cycles.size(); ++i) {
        const DebutCycle& c = cycles[i];
        // The last cycle has no successor, so its end is null in JSON and blank in the table. With
        // 3 cycles, rows 0 and 1 have ends and row 2 does not.
        const bool fin = i + 1 < cycles.size();
        const double tFin = fin ? cycles[i + 1].T : 0.0;
        if (o.communes.json) {
            sortie += "{\"start\": \"" + TexteISO(TVersDateHeure(c.T)) + "\", \"end\": " +
                      (fin ? "\"" + TexteISO(TVersDateHeure(tFin)) + "\"" : std::string("null")) +
                      ", \"T_start\": " + NombreJson(c.T) + ", \"T_end\": " + (fin ? NombreJson(tFin) : "null") +
                      ", \"sun\": " + NombreJson(Degres(c.Soleil)) + ", \"moon\": " + NombreJson(Degres(c.Lune)) + "}\n";
        } else {
            sortie += ColonneTexte(TexteDateTU(TVersDateHeure(c.T)), 24) + ColonneTexte(PositionTexte(c.Soleil, false), 18) +
                      ColonneTexte(PositionTexte(c.Lune, false), 18) + (fin ? TexteDateTU(TVersDateHeure(tFin)) : "") + "\n";
        }
    }
    return sortie;
}

// Lunations need no chart and no settings, only the two period bounds.
std::string Lunaisons(const Options& o)
{
    std::string sortie;
    ChercheLunaisons(*o.depuis, *o.jusqua, [&](const PhaseDePeriode& p) {
        const MomentPhase& m = p.Moment;
        // A text row opens with the angle found in AnglesPhasesLune at the phase index, followed
        // by the date, the phase name and both positions.
        if (o.communes.json)
            sortie += "{\"phase\": " + std::to_string(p.Phase) + ", \"T\": " + NombreJson(m.T) + ", \"ut\": \"" +
                      TexteISO(TVersDateHeure(m.T)) + "\", \"sun\": " + NombreJson(Degres(m.Soleil)) +
                      ", \"moon\": " + NombreJson(Degres(m.Lune)) + "}\n";
        else
            sortie += ColonneTexte(std::string(AnglesPhasesLune[static_cast<std::size_t>(p.Phase)]), 6) +
                      ColonneTexte(TexteDateTU(TVersDateHeure(m.T)), 24) + ColonneTexte(NomPhaseLune(p.Phase), 28) +
                      ColonneTexte(PositionTexte(m.Soleil, false), 18) + PositionTexte(m.Lune, false) + "\n";
    });
    return sortie;
}

int Search(const std::vector<std::string>& args)
{
    const Options o = LitOptions(args);
    // The settings source is opened for every kind, including lunations, which do not use it.
    const SourceReglagesReg source(MagasinCli(o.communes.reglages));
    ConnecterJournalTheme();
    std::string sortie;
    try {
        switch (o.genre) {
        case Genre::Transits:
        case Genre::Progressions: sortie = Transits(o, source); break;
        case Genre::RevSol: sortie = RevSol(o, source); break;
        case Genre::Phases: sortie = Phases(o, source); break;
        case Genre::Lunaisons: sortie = Lunaisons(o); break;
        }
    } catch (const std::invalid_argument& e) {
        // A selection the natal chart cannot serve (Fortune or cusps without houses).
        throw UsageError(e.what());
    }
    return Ecrit(sortie);
}

// The help shows the birth options' help followed by the search options.
const Register enregistrement("search", kSynopsis, Search, std::string(AideNaissance) + kAide);

} // namespace

} // namespace kelvarinth::cli
