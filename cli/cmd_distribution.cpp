// kelvarinth-cli distribution: the distribution table of a natal chart (the counts the
// distribution window shows as pies), as a French table or as JSON.
#include "derivees.h"

#include "chart/detailleur.h"

namespace kelvarinth::cli {

namespace {

const std::string kSynopsis = "distribution " + SynopsisNaissance() + " " + OptionsThemeSynopsis +
                              " [--mode 0..3] [--settings FICHIER.ini] [--json]";

constexpr const char* kAide =
    "  --mode : 0 astres, 1 astres et ASC, 2 astres et MC, 3 astres, ASC et MC\n"
    "           (par défaut, le réglage de répartition)\n"
    "  sans maisons (--houses aucune), les familles des maisons et les angles sont omis\n";

// Formats a fixed-size array as a JSON list; {3, 2, 4, 1} gives "[3, 4, 2, 1]" in the array's own
// order, i.e. "[3, 2, 4, 1]".
template <std::size_t N>
std::string Tableau(const std::array<int, N>& a)
{
    std::string j = "[";
    for (std::size_t i = 0; i < N; ++i)
        j += (i ? ", " : "") + std::to_string(a[i]);
    return j + "]";
}

int Distribution(const std::vector<std::string>& args)
{
    Naissance n;
    OptionsCommunes communes;
    OptionsTheme options;
    std::optional<int> mode;
    LecteurOptions l(args);
    std::string nom;
    while (l.Suivante(nom)) {
        if (LitOptionCommune(l, nom, communes) || LitOptionNaissance(l, nom, n) || LitOptionTheme(l, nom, options))
            continue;
        // --mode is the only option this command adds to the shared readers.
        if (nom != "--mode")
            l.Inconnue();
        const std::string v = l.Valeur();
        // The value must be exactly one digit from 0 to 3: "2" gives mode 2, while "", "12" or "4"
        // raise UsageError.
        if (v.size() != 1 || v[0] < '0' || v[0] > '3')
            throw UsageError("--mode : mode de répartition illisible « " + v + " » (0 à 3)");
        mode = v[0] - '0';
    }
    VerifieNaissance(n);

    const TFmReg magasin = MagasinCli(communes.reglages);
    const SourceReglagesReg source(magasin);
    ConnecterJournalTheme();
    Theme th;
    // Settings come from code 26 with the chart options applied; --mode then overrides the stored
    // distribution mode only when it was given.
    th.Reglages = ReglagesCli(source, 26, options);
    if (mode)
        th.Reglages.ModeRepartition = *mode;
    // The ten planets are counted whether or not the natal charts show them.
    for (std::size_t i = 0; i < NbPlanetes; ++i)
        th.Reglages.AstresVisibles[i] = true;
    // The working date is the birth time itself, so the chart is natal only and is computed with
    // CalculeThemeNatal rather than the graphic pipeline.
    InitThemeNatal(th, PersonneCli(n.ut, n.lat, n.lon, n.lat, n.lon), n.ut, 26);
    th.Lieu = LieuDepuisDegres(n.lat, n.lon);
    CalculeThemeNatal(th);
    const RepartitionTheme r = CompteRepartition(th);

    std::string s;
    if (communes.json) {
        // Succession, luminosity and orientation depend on houses; when r.AvecMaisons is false
        // they are written as JSON null rather than as arrays.
        const auto maisons = [&](const auto& a) { return r.AvecMaisons ? Tableau(a) : std::string("null"); };
        s = "{\"mode\": " + std::to_string(th.Reglages.ModeRepartition) +
            ", \"houses_system\": " + std::to_string(th.Reglages.SystemeMaisons) +
            ", \"element\": " + Tableau(r.Elements) + ", \"quality\": " + Tableau(r.Qualites) +
            ", \"polarity\": " + Tableau(r.Polarites) + ", \"succession\": " + maisons(r.Successions) +
            ", \"luminosity\": " + maisons(r.Luminosites) + ", \"orientation\": " + maisons(r.Orientations) +
            ", \"element_quality\": [";
        // One array per element (4 rows), each holding that element's counts split by quality.
        for (std::size_t e = 0; e < 4; ++e)
            s += (e ? ", " : "") + Tableau(r.ElementsQualites[e]);
        s += "], \"houses\": [";
        // One house number per planet; a negative value (no house) is written as null.
        for (std::size_t i = 0; i < NbPlanetes; ++i)
            s += (i ? ", " : "") + (r.Maisons[i] >= 0 ? std::to_string(r.Maisons[i]) : std::string("null"));
        s += "]}\n";
    } else {
        // The lambda appends to s, which is set to the header at 302 before any call, so the
        // header must come first. The label is padded to 12 columns and then each class name is
        // followed by its count, taken from n in order; n must hold at least as many ints as there
        // are classes. Elements {3, 2, 4, 1} gives "Feu 3, Terre 2, Air 4, Eau 1".
        const auto ligne = [&](const char* famille, std::initializer_list<const char*> classes, const int* n) {
            s += ColonneTexte(famille, 12);
            int k = 0;
            for (const char* c : classes) {
                s += std::string(k ? ", " : "") + c + " " + std::to_string(n[k]);
                ++k;
            }
            s += "\n";
        };
        s = "Répartition " + std::string(NomModeRepartition(th.Reglages.ModeRepartition)) + ", maisons " +
            std::string(NomSystemeMaisons(th.Reglages.SystemeMaisons)) + "\n";
        ligne("Elément", {"Feu", "Terre", "Air", "Eau"}, r.Elements.data());
        ligne("Qualité", {"Cardinal", "Fixe", "Mutable"}, r.Qualites.data());
        ligne("Polarité", {"Masculin", "Féminin"}, r.Polarites.data());
        // Without houses, the three house-based families are replaced by a single explanatory
        // line.
        if (r.AvecMaisons) {
            ligne("Succession", {"Angulaire", "Succédente", "Cadente"}, r.Successions.data());
            ligne("Luminosité", {"Diurne", "Nocturne"}, r.Luminosites.data());
            ligne("Orientation", {"Orientale", "Occidentale"}, r.Orientations.data());
        } else {
            s += "Sans maisons : ni succession, ni luminosité, ni orientation.\n";
        }
    }
    return Ecrit(s);
}

const Register enregistrement("distribution", kSynopsis, Distribution, kAide);

} // namespace

} // namespace kelvarinth::cli
