/*
 * Reads a chart's settings through the SourceReglages interface and provides an in-memory
 * implementation of it. LireParametresTheme maps the type code to a family, builds the family's
 * key paths such as "Aspect/Orbe/Natal", and reads each flag, orb and switch with its default, so
 * an empty store yields the defaults; ParametresParDefaut relies on exactly that. The in-memory
 * store keeps every value as text under a (key, name) pair, and integer and boolean reads parse
 * that text.
 */
#include "chart/parametres.h"

#include "calc/names.h"
#include "calc/timeangles.h"

#include <charconv>
#include <optional>

namespace kelvarinth {

SourceReglages::~SourceReglages() = default;

// ---- In-memory store ----

void SourceReglagesMemoire::Ecrire(std::string_view cle, std::string_view nom, std::string valeur)
{
    // Writing the same key and name again replaces the earlier value.
    valeurs_[{std::string(cle), std::string(nom)}] = std::move(valeur);
}

void SourceReglagesMemoire::EcrireEntier(std::string_view cle, std::string_view nom, int valeur)
{
    Ecrire(cle, nom, std::to_string(valeur));
}

void SourceReglagesMemoire::EcrireBooleen(std::string_view cle, std::string_view nom, bool valeur)
{
    // Booleans are stored as "1" or "0" so that LireBooleen reads them back through the integer
    // parser.
    Ecrire(cle, nom, valeur ? "1" : "0");
}

bool SourceReglagesMemoire::CleExiste(std::string_view cle) const
{
    // A key exists when some value lives in it or below it.
    for (const auto& [k, v] : valeurs_) {
        const std::string& c = k.first;
        if (c == cle)
            return true;
        // The match must end at a "/" boundary, so "Aspect/Orbe" does not match "Aspect/Orbes/x";
        // the empty key matches whenever the store holds any value. Every entry is scanned.
        if (c.size() > cle.size() && c.compare(0, cle.size(), cle) == 0
            && (cle.empty() || c[cle.size()] == '/'))
            return true;
    }
    return false;
}

std::string SourceReglagesMemoire::LireChaine(std::string_view cle, std::string_view nom,
                                              const std::string& defaut) const
{
    auto it = valeurs_.find(std::pair<std::string, std::string>(cle, nom));
    return it == valeurs_.end() ? defaut : it->second;
}

namespace {
// The integer a stored text means, if it is one.
std::optional<int> Entier(const std::string& t)
{
    int v = 0;
    // from_chars takes a leading minus but no plus sign or blanks, and fails on out-of-range
    // values; the end-pointer test refuses partial text, so "12x" gives the default, not 12.
    auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || fin != t.data() + t.size())
        return std::nullopt;
    return v;
}
} // namespace

int SourceReglagesMemoire::LireEntier(std::string_view cle, std::string_view nom, int defaut) const
{
    auto it = valeurs_.find(std::pair<std::string, std::string>(cle, nom));
    if (it == valeurs_.end())
        return defaut;
    return Entier(it->second).value_or(defaut);
}

bool SourceReglagesMemoire::LireBooleen(std::string_view cle, std::string_view nom, bool defaut) const
{
    auto it = valeurs_.find(std::pair<std::string, std::string>(cle, nom));
    if (it == valeurs_.end())
        return defaut;
    auto v = Entier(it->second);
    // Any non-zero integer is true, e.g. "2" or "-1"; text such as "true" is no integer and gives
    // the default.
    return v ? *v != 0 : defaut;
}

// ---- Families ----

FamilleTheme FamilleDeType(int typeTheme)
{
    // Codes not listed fall into the Natal family, so an unknown code loads natal keys.
    switch (typeTheme) {
    case 4:
    case 41:
        return FamilleTheme::RevSol;
    case 5:
        return FamilleTheme::Compo;
    case 6:
        return FamilleTheme::Compar;
    case 7:
    case 8:
    case 42:
        return FamilleTheme::RevLun;
    case 9:
        return FamilleTheme::ThmPro;
    case 17:
        return FamilleTheme::Mondia;
    default:
        return FamilleTheme::Natal;
    }
}

std::string_view IdentFamille(FamilleTheme famille)
{
    switch (famille) {
    case FamilleTheme::Natal: return "Natal";
    case FamilleTheme::RevSol: return "RevSol";
    case FamilleTheme::RevLun: return "RevLun";
    case FamilleTheme::Compo: return "Compo";
    case FamilleTheme::Compar: return "Compar";
    case FamilleTheme::ThmPro: return "ThmPro";
    case FamilleTheme::Mondia: return "Mondia";
    }
    // Reached only for a value outside the enumerators.
    return "Natal";
}

// ---- Loading ----

namespace {

std::string Cle(std::string_view prefixe, std::string_view famille)
{
    std::string c(prefixe);
    c += '/';
    c += famille;
    return c;
}

// noms and defauts must be in the order of the output array: flag i is read under noms[i] with
// defauts[i] as fallback.
template <std::size_t N>
void LireDrapeaux(const SourceReglages& s, const std::string& cle,
                  const std::array<std::string_view, N>& noms, const std::array<bool, N>& defauts,
                  std::array<bool, N>& sortie)
{
    for (std::size_t i = 0; i < N; ++i)
        sortie[i] = s.LireBooleen(cle, noms[i], defauts[i]);
}

} // namespace

ParametresTheme LireParametresTheme(const SourceReglages& s, int typeTheme)
{
    ParametresTheme r;
    const FamilleTheme famille = FamilleDeType(typeTheme);
    const std::string_view f = IdentFamille(famille);
    const bool natal = famille == FamilleTheme::Natal;

    // The mundane chart and its distribution table never have houses.
    if (typeTheme == 17 || typeTheme == 29)
        r.SystemeMaisons = dmAuc;
    else
        r.SystemeMaisons = LitSystemeMaisons(s.LireChaine("", "Domification", "dmPla"));
    r.ModeRepartition = LitModeRepartition(s.LireChaine("", "Repartition", "rpAstres"));
    r.RetroLilith = s.LireBooleen("", "RetroLilith", false);
    r.RetroNoeuds = s.LireBooleen("", "RetroNoeuds", false);
    // Any stored text other than "llMoyenne", unknown values included, selects the corrected mode.
    r.LilithCal = s.LireChaine("", "LilithCal", "llCorrigee") == "llMoyenne" ? llMoyenne : llCorrigee;

    LireDrapeaux(s, Cle("PointVisible/Astre", f), IdentsAstres, AstresVisiblesParDefaut, r.AstresVisibles);
    // The comparison has no transit key: it always gets the transit defaults.
    if (famille == FamilleTheme::Compar)
        r.TransitsVisibles = TransitsVisiblesParDefaut;
    else
        LireDrapeaux(s, Cle("PointVisible/Transit", f), IdentsAstres, TransitsVisiblesParDefaut,
                     r.TransitsVisibles);
    // Runs after the reads so that Fortune is hidden for this type whatever the store holds.
    if (typeTheme == 17) {
        r.AstresVisibles[plFor] = false;
        r.TransitsVisibles[plFor] = false;
    }
    // Other families skip these reads and keep the value-initialised arrays, all false.
    if (natal) {
        LireDrapeaux(s, std::string("PointVisible/Progres/Natal"), IdentsAstres,
                     ProgressionsSecondairesVisiblesParDefaut, r.ProgresVisibles);
        LireDrapeaux(s, std::string("PointVisible/ProgSym/Natal"), IdentsAstres,
                     ProgressionsSymboliquesVisiblesParDefaut, r.ProgSymVisibles);
        LireDrapeaux(s, std::string("PointVisible/Parts/Natal"), IdentsParts, PartsVisiblesParDefaut,
                     r.PartsVisibles);
        LireDrapeaux(s, std::string("PointVisible/Points/Natal"), IdentsPoints, PointsVisiblesParDefaut,
                     r.PointsVisibles);
    }

    // Orbs: the family's twelve, then the one of transits and progressions.
    const std::string cleOrbes = Cle("Aspect/Orbe", f);
    for (std::size_t a = 0; a < NbAspects; ++a) {
        r.OrbesDeg[a] = s.LireEntier(cleOrbes, IdentsAspects[a], OrbesParDefaut[a]);
        r.Orbes[a] = Radians(r.OrbesDeg[a]);
    }
    // Read from the family-less "Aspect/Orbe" key, so every family shares this orb.
    r.OrbeTraProDeg = s.LireEntier("Aspect/Orbe", "apTraPro", OrbeTraProParDefaut);
    r.Orbes[NbAspects] = Radians(r.OrbeTraProDeg);

    // Orbs by pair of grid points, one sub-key per aspect; a missing sub-key or value
    // gives the aspect's orb.
    r.OrbeSpe = s.LireBooleen("Aspect/Orbe", "OrbeSpe", false);
    if (r.OrbeSpe) {
        for (std::size_t a = 0; a < NbAspects; ++a) {
            const std::string sousCle = cleOrbes + "/" + std::string(IdentsOrbes[a]);
            // Asked once per aspect: an absent sub-key skips every pair read and each pair gets
            // the aspect's orb directly.
            const bool existe = s.CleExiste(sousCle);
            // Only pairs with p < q are filled; with 3 grid points they are (0,1), (0,2) and
            // (1,2), each named by the two identifiers joined with '_'.
            for (std::size_t p = 0; p + 1 < NbAstresGrille; ++p) {
                for (std::size_t q = p + 1; q < NbAstresGrille; ++q) {
                    int deg = r.OrbesDeg[a];
                    if (existe) {
                        std::string nom(IdentsAstresGrille[p]);
                        nom += '_';
                        nom += IdentsAstresGrille[q];
                        deg = s.LireEntier(sousCle, nom, deg);
                    }
                    r.OrbesPaires[a][p][q] = Radians(deg);
                }
            }
        }
    }

    LireDrapeaux(s, Cle("Aspect/Visible", f), IdentsAspects, AspectsVisiblesParDefaut, r.AspectsVisibles);
    LireDrapeaux(s, Cle("Aspect/Avec", f), IdentsAstresGrille, AvecParDefaut, r.AspectsAvec);
    return r;
}

ParametresTheme ParametresParDefaut(int typeTheme)
{
    // A temporary empty store, so every read falls back to its default; the fixed per-type
    // overrides still apply.
    return LireParametresTheme(SourceReglagesMemoire(), typeTheme);
}

AffichageTheme LireAffichageNatal(const SourceReglages& s)
{
    AffichageTheme a;
    a.AspectsNatal = true;
    a.Transits = s.LireBooleen("", "FmThmTraVis", true);
    a.AspectsTransits = s.LireBooleen("", "FmThmTraAspVis", true);
    a.ProgSec = s.LireBooleen("", "FmThmProSecVis", true);
    a.AspectsProgSec = s.LireBooleen("", "FmThmProSecAspVis", false);
    a.ProgSym = s.LireBooleen("", "FmThmProSymVis", true);
    return a;
}

AffichageTheme LireAffichageRevolution(const SourceReglages& s)
{
    // Only the transit switches are read; the progression layers keep the struct defaults, off.
    AffichageTheme a;
    a.AspectsNatal = true;
    a.Transits = s.LireBooleen("", "FmThmRSTraVis", true);
    a.AspectsTransits = s.LireBooleen("", "FmThmRSTraAspVis", true);
    return a;
}

} // namespace kelvarinth
