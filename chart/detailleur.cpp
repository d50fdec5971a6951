/*
 * Builds the tree of text lines shown beside a chart, and a two-column printed list of positions.
 * Construit looks up a DescriptionType for the chart's type code, which decides which title lines,
 * house heading, body sublists, parts, points and distribution appear; unknown codes give only the
 * grid, page and distribution flags. Helper functions format one kind of line each into a vector
 * of LigneDetailleur children, padding labels by UTF-8 characters rather than bytes. ContenuTheme,
 * ContenuComparaison and ContenuDeuxThemes feed one or two Theme records into this, and
 * CompteRepartition counts bodies by element, quality and house group for both the tree and the
 * printed list.
 */
#include "chart/detailleur.h"

#include "calc/houses.h"
#include "calc/names.h"
#include "calc/parts.h"
#include "calc/timeangles.h"
#include "chart/nometre.h"
#include "chart/pipeline.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace kelvarinth {

namespace {

// ---- Texts ----

// Characters of a UTF-8 text (accented letters take two bytes).
std::size_t NbCaracteres(const std::string& t)
{
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), one per character: "Né"
    // is three bytes but two characters.
    std::size_t n = 0;
    for (unsigned char c : t)
        n += (c & 0xC0) != 0x80;
    return n;
}

// Byte offset of character k of a UTF-8 text.
std::size_t OctetDuCaractere(const std::string& t, std::size_t k)
{
    std::size_t i = 0;
    for (std::size_t n = 0; i < t.size(); ++i)
        if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80 && n++ == k)
            return i;
    // When k is at or past the last character the whole length is returned, so substr then keeps
    // the full text.
    return t.size();
}

// The label followed by n blanks, cut to its first n characters.
std::string Gauche(const std::string& label, std::size_t n)
{
    // Example: "Lat." with n = 6 gives "Lat." and two blanks; a label of 8 characters keeps its
    // first 6.
    const std::size_t c = NbCaracteres(label);
    if (c >= n)
        return label.substr(0, OctetDuCaractere(label, n));
    std::string r;
    r.reserve(label.size() + n - c);
    r.append(label).append(n - c, ' ');
    return r;
}

// n blanks followed by the label, cut to its last n characters.
std::string Droite(const std::string& label, std::size_t n)
{
    // Keeps the tail when too long: "Mercure" with n = 4 gives "cure".
    const std::size_t c = NbCaracteres(label);
    if (c >= n)
        return label.substr(OctetDuCaractere(label, c - n));
    std::string r;
    r.reserve(label.size() + n - c);
    r.append(n - c, ' ').append(label);
    return r;
}

// "a b c" in one allocation: label, position and sign of a listed line.
std::string Joint(const std::string& a, const std::string& b, const std::string& c)
{
    std::string r;
    // Two extra bytes for the separating blanks.
    r.reserve(a.size() + b.size() + c.size() + 2);
    r.append(a).append(1, ' ').append(b).append(1, ' ').append(c);
    return r;
}

std::string SansBlancsFin(std::string t)
{
    // Drops the blank left by " " + Pseudo when the pseudonym is empty.
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    return t;
}

LigneDetailleur Noeud(std::string texte, int image = -1)
{
    LigneDetailleur l;
    l.Texte = std::move(texte);
    // -1 means the line has no image.
    l.Image = image;
    return l;
}

// Event, coordinate and person lines: "label : value".
LigneDetailleur Valeur(const std::string& label, const std::string& valeur)
{
    // Example: "Lat." becomes "Lat.  : " before the value, so the colons line up.
    return Noeud(Gauche(label, 6) + ": " + valeur);
}

// Packed coordinates of a stored place; a malformed one is shown as stored.
std::string LatitudeStockee(const std::string& chiffres, bool nord)
{
    try {
        return TexteLatitudeCompactee(chiffres, nord);
    } catch (const std::invalid_argument&) {
        // Only std::invalid_argument is caught; any other exception from the conversion
        // propagates.
        return chiffres;
    }
}

std::string LongitudeStockee(const std::string& chiffres, bool est)
{
    try {
        return TexteLongitudeCompactee(chiffres, est);
    } catch (const std::invalid_argument&) {
        return chiffres;
    }
}

// Position within the sign in the D.MM form.
double DansSigneDMM(double lambda)
{
    return DecimalVersDMM(Degres(PosDansSigne(lambda)));
}

std::string Signe(double lambda)
{
    // The sign name comes from the sign number of the longitude.
    return NomSigne(NumSigne(lambda));
}

// ---- Chart codes ----

bool Entre(int code, int a, int b)
{
    // Both bounds are included.
    return code >= a && code <= b;
}

// What lines hang under the title: none, the chart place, the natal place, or the age plus the
// natal place.
enum class Evenements { Aucun, LieuTheme, LieuNatal, AgeLieuNatal };
// When the houses heading is shown: never, only when the chart has houses, or always.
enum class EnteteMaisons { Non, SiMaisons, Oui };
// Form of the bodies node: one flat list, the natal sublists, the composite sublists, two persons
// side by side, or no bodies node.
enum class SousListes { Directes, Completes, Composite, Comparaison, SansAstres };

// One row per chart type: title, image index, the three choices above, whether parts and points
// may be listed, and whether the distribution may be listed.
struct DescriptionType {
    const char* titre;
    int image;
    Evenements evenements;
    EnteteMaisons maisons;
    SousListes listes;
    bool partsPoints;
    bool repartition;
};

std::optional<DescriptionType> Description(int code)
{
    using E = Evenements;
    using M = EnteteMaisons;
    using S = SousListes;
    // Codes 11..15 index this array by code - 11 and codes 33..37 the next one by code - 33: code
    // 13 gives the second entry after the first, "Thème deuxième lunaison".
    static const char* const lunaisons[] = {"Thème lunaison antérieure", "Thème première lunaison",
                                            "Thème deuxième lunaison", "Thème troisième lunaison",
                                            "Thème quatrième lunaison"};
    static const char* const repLunaisons[] = {"Répartition lunaison antérieure", "Répartition première lunaison",
                                               "Répartition deuxième lunaison", "Répartition troisième lunaison",
                                               "Répartition quatrième lunaison"};
    // Codes 0..3 and 25 share the natal description, the only one that allows parts and points.
    if (Entre(code, 0, 3) || code == 25)
        return DescriptionType{"Thème natal", 2, E::Aucun, M::SiMaisons, S::Completes, true, true};
    if (Entre(code, 11, 15))
        return DescriptionType{lunaisons[code - 11], 65, E::LieuNatal, M::Oui, S::Completes, false, true};
    if (Entre(code, 33, 37))
        return DescriptionType{repLunaisons[code - 33], 10, E::LieuNatal, M::Oui, S::Directes, false, true};
    switch (code) {
    case 4:
    case 41:
        return DescriptionType{"Révolution solaire", 3, E::LieuTheme, M::Oui, S::Completes, false, true};
    case 5:
        return DescriptionType{"Thème composite", 20, E::Aucun, M::Oui, S::Composite, false, true};
    case 6:
        return DescriptionType{"Comparaison de thèmes", 57, E::Aucun, M::Oui, S::Comparaison, false, false};
    case 7:
        return DescriptionType{"Révolution lunaire/natal", 16, E::LieuTheme, M::Oui, S::Completes, false, true};
    case 8:
        return DescriptionType{"Révolution soli-lunaire", 16, E::LieuTheme, M::Oui, S::Completes, false, true};
    case 9:
        return DescriptionType{"Thème progressé", 8, E::AgeLieuNatal, M::Oui, S::Completes, false, true};
    case 10:
        return DescriptionType{"Lunaisons", 65, E::Aucun, M::Non, S::SansAstres, false, false};
    case 16:
        return DescriptionType{"Thème horaire", 29, E::Aucun, M::Oui, S::Completes, false, true};
    case 17:
        return DescriptionType{"Thème mondial", 19, E::Aucun, M::Non, S::Completes, false, true};
    case 18:
        return DescriptionType{"Rch. transits / natal", 52, E::Aucun, M::Oui, S::Directes, false, false};
    case 19:
        return DescriptionType{"Rch. pro.sec. / natal", 51, E::Aucun, M::Oui, S::Directes, false, false};
    case 21:
        return DescriptionType{"Rch. rév.sol. / natal", 47, E::Aucun, M::Oui, S::Directes, false, false};
    case 24:
        return DescriptionType{"Rch. phases natale Soleil-Lune", 77, E::Aucun, M::Oui, S::Directes, false, false};
    case 26:
        return DescriptionType{"Répartition thème natal", 10, E::Aucun, M::Oui, S::Directes, false, true};
    case 27:
        return DescriptionType{"Répartition thème progressé", 10, E::Aucun, M::Oui, S::Directes, false, true};
    case 28:
        return DescriptionType{"Répartition thème horaire", 10, E::Aucun, M::Oui, S::Directes, false, true};
    case 29:
        return DescriptionType{"Répartition thème mondial", 10, E::Aucun, M::Non, S::Completes, false, true};
    case 30:
        return DescriptionType{"Répartition rév. solaire", 10, E::LieuTheme, M::Oui, S::Directes, false, true};
    case 31:
        return DescriptionType{"Répartition rév. lunaire/natal", 10, E::LieuTheme, M::Oui, S::Directes, false, true};
    case 32:
        return DescriptionType{"Répartition thème composite", 10, E::Aucun, M::Oui, S::Directes, false, true};
    case 42:
        return DescriptionType{"Révolution lunaire/composite", 16, E::LieuTheme, M::Oui, S::Completes, false, true};
    default:
        return std::nullopt; // 20, 22, 23, 38 .. 40, 43 and above: nothing to list
    }
}

bool DeuxPersonnes(int code)
{
    // Types whose coordinates list two persons.
    return code == 5 || code == 6 || code == 32 || code == 41 || code == 42;
}

bool Mondial(int code)
{
    return code == 17 || code == 29;
}

// The houses heading names the house system.
bool MaisonsAvecSysteme(int code)
{
    return Entre(code, 0, 4) || Entre(code, 7, 9) || Entre(code, 11, 16) || code == 18 || code == 19 ||
           code == 21 || Entre(code, 24, 28) || Entre(code, 30, 32) || code == 41;
}

// The distribution heading names the distribution mode.
bool RepartitionAvecMode(int code)
{
    return Entre(code, 0, 4) || Entre(code, 7, 9) || Entre(code, 11, 15) || code == 17 || code == 21 ||
           Entre(code, 26, 32) || code == 41;
}

// Windows that compute the moving bodies of their working date: the graphic chart windows.
bool CalculeMobiles(int code)
{
    // Example: 41 and 42 compute moving bodies, 43 and above do not.
    return !(code == 6 || code == 10 || Entre(code, 18, 20) || Entre(code, 22, 24) || Entre(code, 26, 40) ||
             code >= 43);
}

bool GrillesCachees(int code)
{
    // Grid flags stay off for these codes: 42 hides grids although it still shows pies.
    return code == 6 || code == 10 || Entre(code, 18, 24) || Entre(code, 26, 40) || code >= 42;
}

bool PiesCaches(int code)
{
    // Pies show for codes 25..37, 41 and 42 among others.
    return code == 6 || code == 10 || Entre(code, 18, 24) || Entre(code, 38, 40) || code >= 43;
}

// Windows whose person has events and notes.
bool CodePersonne(int code)
{
    return Entre(code, 0, 4) || Entre(code, 7, 15) || code == 18 || code == 19 || code == 21 || code == 24 ||
           code == 44;
}

// ---- Lines ----

// Person lines of one person block.
void LignesPersonne(std::vector<LigneDetailleur>& out, const PersonneTheme& p)
{
    out.push_back(Valeur("Prénom", p.Prenom));
    out.push_back(Valeur("Nom", SansBlancsFin(p.Nom + " " + p.Pseudo)));
    // The date line stays blank when the legal time is not known; the TU line is always filled.
    out.push_back(Valeur("Date", p.TpsLegalConnu ? TexteDateHeure(p.TpsLegal) : std::string()));
    out.push_back(Valeur("Lieu", p.Natal.Ville));
    out.push_back(Valeur("Pays", p.Natal.Pays));
    out.push_back(Valeur("Lat.", LatitudeStockee(p.Natal.Latitude, p.Natal.LatNord)));
    out.push_back(Valeur("Lgt.", LongitudeStockee(p.Natal.Longitude, p.Natal.LongEst)));
    out.push_back(Valeur("TU", TexteDateHeure(p.TpsUniversel)));
}

// Town, country and packed coordinates of a place.
void LignesLieu(std::vector<LigneDetailleur>& out, const std::string& ville, const std::string& pays,
                const std::string& latitude, bool nord, const std::string& longitude, bool est)
{
    out.push_back(Valeur("Lieu", ville));
    out.push_back(Valeur("Pays", pays));
    out.push_back(Valeur("Lat.", LatitudeStockee(latitude, nord)));
    out.push_back(Valeur("Lgt.", LongitudeStockee(longitude, est)));
}

// Twelve cusp lines; the two-chart form cuts the label to its last 4 characters after
// four blanks, which is the same as right-aligning it to 4.
void LignesMaisons(std::vector<LigneDetailleur>& out, const ParMaison<double>& msBel)
{
    out.reserve(out.size() + NbMaisons);
    // Each cusp line is the house label right-aligned to 4, the degree and minutes within the
    // sign, and the sign.
    for (int k = 0; k < static_cast<int>(NbMaisons); ++k)
        out.push_back(Noeud(Joint(Droite(NomMaison(k), 4), TexteDegMin(DansSigneDMM(msBel[k])), Signe(msBel[k]))));
}

// The defaults are the natal listing form; each caller overrides the fields it needs.
struct FormeListe {
    bool marques = true;       // retrograde marks (Mercury .. Pluto; nodes and Lilith by their switch)
    bool lettreLilith = true;  // "Lilith M" / "Lilith C"
    bool secondes = false;     // Sun and Moon with seconds
    bool deuxThemes = false;   // label cut to its last 7 characters after four blanks
};

bool Retro(const DrapeauxRetro* retro, int astre)
{
    // A null flag array, or a body outside Mercury..Lilith, gives no retrograde mark; IndiceRetro
    // maps the body to its flag slot.
    return retro && astre >= plMer && astre <= plLil && (*retro)[IndiceRetro(static_cast<TAstre>(astre))];
}

// Body lines of the flagged bodies, in TAstre order.
void LignesAstres(std::vector<LigneDetailleur>& out, const ParAstre<bool>& astres, const ParAstre<double>& bel,
                  const DrapeauxRetro* retro, const ParametresTheme& r, const FormeListe& f)
{
    out.reserve(out.size() + NbAstres);
    for (int i = 0; i < static_cast<int>(NbAstres); ++i) {
        if (!astres[i])
            continue;
        std::string label = NomAstre(i);
        if (i == plLil && f.lettreLilith) {
            const std::string mode(TexteModeLilith(r.LilithCal));
            // Only the first character of the mode text is appended, cut by character so an
            // accented letter is not split.
            label += " " + mode.substr(0, OctetDuCaractere(mode, 1));
        }
        // Two-chart form: "Soleil" becomes "    Soleil" and then its last 7 characters, " Soleil",
        // which right-aligns it to 7; the single form right-aligns to 9.
        label = f.deuxThemes ? Droite("    " + label, 7) : Droite(label, 9);
        const double dmm = DansSigneDMM(bel[i]);
        std::string position;
        // Sun and Moon never carry a retrograde mark; only they may show seconds.
        if (i == plSol || i == plLun)
            position = f.secondes ? TexteCourtSecondes(DecimalVersDMMSS(Degres(PosDansSigne(bel[i]))))
                                  : TexteDegMin(dmm);
        else if (i <= plPlu)
            position = f.marques ? TexteRetro(dmm, Retro(retro, i)) : TexteDegMin(dmm);
        else if (i == plNor || i == plSud)
            position = f.marques && r.RetroNoeuds ? TexteRetro(dmm, Retro(retro, i)) : TexteDegMin(dmm);
        else if (i == plLil)
            position = f.marques && r.RetroLilith ? TexteRetro(dmm, Retro(retro, i)) : TexteDegMin(dmm);
        else
            position = TexteDegMin(dmm);
        out.push_back(Noeud(Joint(label, position, Signe(bel[i]))));
    }
}

// The body flags with Fortune only when the chart has houses.
ParAstre<bool> AvecFortuneSiMaisons(ParAstre<bool> astres, bool maisons)
{
    // The flags come by value, so the caller's array is unchanged.
    if (!maisons)
        astres[plFor] = false;
    return astres;
}

void LignesSabian(std::vector<LigneDetailleur>& out, const Theme& th, const ParAstre<bool>& astres)
{
    for (int i = 0; i < static_cast<int>(NbAstres); ++i)
        if (astres[i])
            out.push_back(Noeud(Droite(NomAstre(i), 9) + " " + TexteDeg2(DegreDansSigne(th.PlBel[i])) + " " +
                                Signe(th.PlBel[i])));
}

void LignesDeclinaison(std::vector<LigneDetailleur>& out, const Theme& th)
{
    // Goes over the first NbPlanetes bodies by the chart's visibility flags, not by the list flags
    // given to the other sublists.
    for (int i = 0; i < static_cast<int>(NbPlanetes); ++i)
        if (th.Reglages.AstresVisibles[i])
            out.push_back(Noeud(Droite(NomAstre(i), 9) + " " + TexteLatitude(DecimalVersDMM(Degres(th.PlDecl[i])))));
}

void LignesPasJournalier(std::vector<LigneDetailleur>& out, const Theme& th)
{
    for (int i = 0; i < static_cast<int>(NbPlanetes); ++i)
        if (th.Reglages.AstresVisibles[i])
            out.push_back(
                Noeud(Droite(NomAstre(i), 9) + " " + TexteSigneSecondes(DecimalVersDMMSS(Degres(th.PlVit[i])))));
}

LigneDetailleur LigneCompte(const std::string& label, int n)
{
    // Label padded to 18 characters so the counts line up.
    return Noeud(Gauche(label, 18) + ": " + std::to_string(n));
}

LigneDetailleur NoeudRepartition(const RepartitionTheme& c, const std::string& titre)
{
    LigneDetailleur rep = Noeud(titre, 10);
    LigneDetailleur signes = Noeud("Dans les signes");
    signes.Enfants = {LigneCompte("Elément Feu", c.Elements[0]),      LigneCompte("Elément Terre", c.Elements[1]),
                      LigneCompte("Elément Air", c.Elements[2]),      LigneCompte("Elément Eau", c.Elements[3]),
                      LigneCompte("Qualité Cardinale", c.Qualites[0]), LigneCompte("Qualité Fixe", c.Qualites[1]),
                      LigneCompte("Qualité Mutable", c.Qualites[2]),  LigneCompte("Polarité Masculine", c.Polarites[0]),
                      LigneCompte("Polarité Féminine", c.Polarites[1])};
    rep.Enfants.push_back(std::move(signes));
    // The house groups appear only when the count was made with houses.
    if (c.AvecMaisons) {
        LigneDetailleur maisons = Noeud("Dans les maisons");
        maisons.Enfants = {LigneCompte("Maison Angulaire", c.Successions[0]),
                           LigneCompte("Maison Succédente", c.Successions[1]),
                           LigneCompte("Maison Cadente", c.Successions[2]),
                           LigneCompte("Maison Diurne", c.Luminosites[0]),
                           LigneCompte("Maison Nocturne", c.Luminosites[1]),
                           LigneCompte("Maison Orientale", c.Orientations[0]),
                           LigneCompte("Maison Occidentale", c.Orientations[1])};
        rep.Enfants.push_back(std::move(maisons));
    }
    return rep;
}

// The single-chart content; `second` is the comparison's second chart when there is one.
ContenuDetailleur Construit(const Theme& th, const Theme* second, const std::string& legende,
                            const OptionsDetailleur& options)
{
    const int code = th.TypeTheme;
    const ParametresTheme& r = th.Reglages;
    const bool maisons = ThemeAvecMaisons(th);
    ContenuDetailleur c;
    c.Legende = legende;

    // Grids and pages.
    if (!GrillesCachees(code)) {
        c.GrilleNatale = th.Affichage.AspectsNatal;
        c.GrilleTransits = th.Affichage.Transits && th.Affichage.AspectsTransits;
        c.GrilleProgressions = th.Affichage.ProgSec && th.Affichage.AspectsProgSec;
    }
    // The person is located by its record number: without one the pages would show
    // whichever person the table stands on.
    if (CodePersonne(code) && th.Etre.IdEtre > 0) {
        c.PagesPersonne = true;
        c.IdEtre = th.Etre.IdEtre;
    }
    // Counted before the description check, so even codes with no description return a
    // distribution.
    c.Compte = CompteRepartition(th);
    c.Repartition = options.Repartition && !PiesCaches(code);

    const std::optional<DescriptionType> d = Description(code);
    // Codes with no description return the flags above and an empty tree.
    if (!d)
        return c;

    // Title and its event lines.
    LigneDetailleur titre = Noeud(d->titre, d->image);
    titre.Majuscules = true;
    if (d->evenements == Evenements::AgeLieuNatal)
        titre.Enfants.push_back(
            Valeur("Age", std::to_string(std::lround((th.SiecleTheme - th.Etre.SiecleNatal) * 36525.0))));
    if (d->evenements != Evenements::Aucun) {
        const double instant = TVersDateHeure(th.SiecleTheme);
        // The progressed chart shows TU without seconds; other event charts with seconds.
        titre.Enfants.push_back(Valeur("TU", d->evenements == Evenements::AgeLieuNatal
                                                 ? TexteDateHeure(instant)
                                                 : TexteDateHeureSecondes(instant)));
    }
    if (d->evenements == Evenements::LieuTheme) {
        // Returns are cast at the place of residence (person A's for those of a composite).
        const CoordonneesLieu& res = (code == 41 || code == 42) ? th.EtreA.Residence : th.Etre.Residence;
        LignesLieu(titre.Enfants, res.Ville, res.Pays, th.Lieu.Latitude, th.Lieu.LatNord, th.Lieu.Longitude,
                   th.Lieu.LongEst);
    } else if (d->evenements == Evenements::LieuNatal || d->evenements == Evenements::AgeLieuNatal) {
        const CoordonneesLieu& nat = th.Etre.Natal;
        LignesLieu(titre.Enfants, nat.Ville, nat.Pays, nat.Latitude, nat.LatNord, nat.Longitude, nat.LongEst);
    }
    c.Arbre.push_back(std::move(titre));

    // Coordinates.
    LigneDetailleur coord = Noeud(Mondial(code) || code == 16 ? "Coordonnées du thème" : "Coordonnées natales", 1);
    if (DeuxPersonnes(code)) {
        // A comparison built with its second chart takes each person from that chart's Etre;
        // otherwise the two persons come from EtreA and EtreB.
        const PersonneTheme& a = code == 6 && second ? th.Etre : th.EtreA;
        const PersonneTheme& b = code == 6 && second ? second->Etre : th.EtreB;
        LigneDetailleur p1 = Noeud("1: " + NomAffichage(a));
        LignesPersonne(p1.Enfants, a);
        LigneDetailleur p2 = Noeud("2: " + NomAffichage(b));
        LignesPersonne(p2.Enfants, b);
        coord.Enfants.push_back(std::move(p1));
        coord.Enfants.push_back(std::move(p2));
    } else if (Mondial(code)) {
        coord.Enfants.push_back(Valeur("TU", TexteDateHeure(TVersDateHeure(th.SiecleTheme))));
    } else {
        LignesPersonne(coord.Enfants, th.Etre);
    }
    c.Arbre.push_back(std::move(coord));

    // Houses.
    if (d->maisons == EnteteMaisons::Oui || (d->maisons == EnteteMaisons::SiMaisons && maisons)) {
        LigneDetailleur entete = Noeud(
            MaisonsAvecSysteme(code) ? "Maisons " + std::string(NomSystemeMaisons(r.SystemeMaisons)) : "Maisons",
            49);
        if (d->listes == SousListes::Comparaison) {
            const PersonneTheme& a = second ? th.Etre : th.EtreA;
            const PersonneTheme& b = second ? second->Etre : th.EtreB;
            LigneDetailleur m1 = Noeud("1: " + NomAffichage(a));
            LigneDetailleur m2 = Noeud("2: " + NomAffichage(b));
            // Both cusp lists follow the first chart's house flag; the second list stays empty
            // without a second chart.
            if (maisons) {
                LignesMaisons(m1.Enfants, th.MsBel);
                if (second)
                    LignesMaisons(m2.Enfants, second->MsBel);
            }
            entete.Enfants.push_back(std::move(m1));
            entete.Enfants.push_back(std::move(m2));
        } else if (maisons) {
            LignesMaisons(entete.Enfants, th.MsBel);
        }
        c.Arbre.push_back(std::move(entete));
    }

    // Bodies.
    const ParAstre<bool> calcules = AstresCalcules(th);
    // Listed bodies are the visible ones, with Fortune dropped when the chart has no houses.
    const ParAstre<bool> listes = AvecFortuneSiMaisons(r.AstresVisibles, maisons);
    const FormeListe natale{true, true, options.Secondes, false};
    if (d->listes != SousListes::SansAstres) {
        LigneDetailleur astres = Noeud("Astres", 70);
        switch (d->listes) {
        case SousListes::Directes:
            LignesAstres(astres.Enfants, listes, th.PlBel, &th.PlRetro, r, natale);
            break;
        case SousListes::Completes:
        case SousListes::Composite: {
            // A composite opens "Longitude" for the parts option too, and lists the sabian
            // degrees only.
            const bool composite = d->listes == SousListes::Composite;
            // Any of these options turns the flat list into titled sublists, the first always
            // being the longitudes.
            const bool sousListes = options.Sabian || options.Declinaison || options.PasJournalier ||
                                    (composite && options.Parts);
            if (!sousListes) {
                LignesAstres(astres.Enfants, listes, th.PlBel, &th.PlRetro, r, natale);
                break;
            }
            // Adds one titled child of the bodies node, filled by the given callback.
            const auto sousListe = [&astres](const char* titre, const auto& remplir) {
                LigneDetailleur l = Noeud(titre);
                remplir(l.Enfants);
                astres.Enfants.push_back(std::move(l));
            };
            sousListe("Longitude", [&](auto& e) { LignesAstres(e, listes, th.PlBel, &th.PlRetro, r, natale); });
            if (options.Sabian)
                sousListe("Degré sabian", [&](auto& e) { LignesSabian(e, th, listes); });
            // A composite has no declinations or daily motions of its own, so those sublists are
            // skipped for it.
            if (options.Declinaison && !composite)
                sousListe("Déclinaison", [&](auto& e) { LignesDeclinaison(e, th); });
            if (options.PasJournalier && !composite)
                sousListe("Pas journalier", [&](auto& e) { LignesPasJournalier(e, th); });
            break;
        }
        case SousListes::Comparaison: {
            // Two-chart form without the Lilith letter, with retrograde marks.
            const FormeListe deux{true, false, options.Secondes, true};
            const PersonneTheme& a = second ? th.Etre : th.EtreA;
            const PersonneTheme& b = second ? second->Etre : th.EtreB;
            LigneDetailleur a1 = Noeud("1: " + NomAffichage(a));
            LigneDetailleur a2 = Noeud("2: " + NomAffichage(b));
            LignesAstres(a1.Enfants, listes, th.PlBel, &th.PlRetro, r, deux);
            if (second)
                LignesAstres(a2.Enfants, listes, second->PlBel, &second->PlRetro, r, deux);
            astres.Enfants.push_back(std::move(a1));
            astres.Enfants.push_back(std::move(a2));
            break;
        }
        case SousListes::SansAstres:
            break;
        }
        c.Arbre.push_back(std::move(astres));
    }

    // Parts and points not drawn on the wheel; only a chart with houses has them.
    if (d->partsPoints && options.Parts) {
        LigneDetailleur parts = Noeud("Parts non-affichées", 71);
        for (int p = 0; p < static_cast<int>(NbParts); ++p)
            if (r.PartsVisibles[p] && PartDisponible(static_cast<TPart>(p), maisons, calcules)) {
                LigneDetailleur l = Noeud(Droite(NomPart(p), 15) + " " + TexteDegMin(DansSigneDMM(th.PaBel[p])) +
                                          " " + Signe(th.PaBel[p]));
                // Keeps the part index on the line.
                l.Part = p;
                parts.Enfants.push_back(std::move(l));
            }
        c.Arbre.push_back(std::move(parts));
    }
    if (d->partsPoints && options.AutresPoints) {
        LigneDetailleur points = Noeud("Autres points non-affichés", 80);
        for (int p = 0; p < static_cast<int>(NbPoints); ++p)
            if (r.PointsVisibles[p] && maisons && PointAvecFormule(static_cast<TPointAstro>(p))) {
                LigneDetailleur l = Noeud(Droite(NomPoint(p), 13) + " " + TexteDegMin(DansSigneDMM(th.PtBel[p])) +
                                          " " + Signe(th.PtBel[p]));
                l.Point = p;
                points.Enfants.push_back(std::move(l));
            }
        c.Arbre.push_back(std::move(points));
    }

    // Moving bodies of the working date.
    const AffichageTheme& af = th.Affichage;
    if (CalculeMobiles(code) && (af.Transits || af.ProgSec || af.ProgSym)) {
        // The block is titled with the working date in parentheses.
        LigneDetailleur mobiles = Noeud("(" + TexteDateHeure(th.DateTravail) + ")", 45);
        const FormeListe sansSecondes{true, true, false, false};
        if (af.Transits) {
            LigneDetailleur tr = Noeud("Transits");
            LignesAstres(tr.Enfants, AvecFortuneSiMaisons(r.TransitsVisibles, maisons), th.TrBel, &th.TrRetro, r,
                         sansSecondes);
            mobiles.Enfants.push_back(std::move(tr));
        }
        if (af.ProgSec) {
            LigneDetailleur ps = Noeud("Progressions secondaires");
            LignesAstres(ps.Enfants, AvecFortuneSiMaisons(r.ProgresVisibles, maisons), th.PsBel, &th.PsRetro, r,
                         sansSecondes);
            mobiles.Enfants.push_back(std::move(ps));
        }
        if (af.ProgSym) {
            LigneDetailleur sy = Noeud("Progressions symboliques");
            // Symbolic progressions have no retrograde flags and no marks, and their visible flags
            // are taken as they are, Fortune included.
            LignesAstres(sy.Enfants, r.ProgSymVisibles, th.SyBel, nullptr, r, FormeListe{false, false, false, false});
            mobiles.Enfants.push_back(std::move(sy));
        }
        c.Arbre.push_back(std::move(mobiles));
    }

    // Distribution.
    if (d->repartition && options.Repartition)
        c.Arbre.push_back(NoeudRepartition(
            c.Compte, RepartitionAvecMode(code)
                          ? "Répartition " + std::string(NomModeRepartition(r.ModeRepartition))
                          : std::string("Répartition")));
    return c;
}

} // namespace

bool ThemeAvecMaisons(const Theme& th)
{
    // The mundane chart and its distribution table never have houses, whatever the record says.
    if (Mondial(th.TypeTheme))
        return false;
    // Houses exist only for a system from dmPla up to but not including dmAuc.
    return th.Reglages.SystemeMaisons >= dmPla && th.Reglages.SystemeMaisons < dmAuc;
}

RepartitionTheme CompteRepartition(const Theme& th)
{
    RepartitionTheme c;
    c.AvecMaisons = ThemeAvecMaisons(th);
    const auto signe = [&c](double lambda) {
        // The sign number feeds two counters: s % 4 picks the element, s % 3 the quality, so sign
        // 4 counts as "Feu" and as "Fixe".
        const int s = NumSigne(lambda);
        ++c.Elements[static_cast<std::size_t>(s % 4)];
        ++c.Qualites[static_cast<std::size_t>(s % 3)];
        ++c.ElementsQualites[static_cast<std::size_t>(s % 4)][static_cast<std::size_t>(s % 3)];
    };
    // The first NbPlanetes bodies are counted whatever their visibility flags.
    for (std::size_t i = 0; i < NbPlanetes; ++i) {
        signe(th.PlBel[i]);
        if (!c.AvecMaisons)
            continue;
        // House number from 0: h = 9 counts as angular (9 % 3 = 0), in the "Diurne" group (h >= 6)
        // and in the "Orientale" group (h >= 9).
        const int h = NumMai(th.MsBel, th.PlBel[i]);
        c.Maisons[i] = h;
        ++c.Successions[static_cast<std::size_t>(h % 3)];
        ++c.Luminosites[h >= 6 ? 0 : 1];
        ++c.Orientations[h <= 2 || h >= 9 ? 0 : 1];
    }
    // The angles count by their sign only, and only where the chart has them.
    const int mode = th.Reglages.ModeRepartition;
    if (c.AvecMaisons && (mode == rpAstAsc || mode == rpAstAscMc))
        signe(th.MsBel[msMaison1]);
    if (c.AvecMaisons && (mode == rpAstMc || mode == rpAstAscMc))
        signe(th.MsBel[msMaison10]);
    // Polarities are summed after the angles, so an angle counted above also counts here.
    c.Polarites[0] = c.Elements[0] + c.Elements[2];
    c.Polarites[1] = c.Elements[1] + c.Elements[3];
    return c;
}

ContenuDetailleur ContenuTheme(const Theme& th, const std::string& legende, const OptionsDetailleur& options)
{
    return Construit(th, nullptr, legende, options);
}

ContenuDetailleur ContenuComparaison(const Comparaison& c, const std::string& legende,
                                     const OptionsDetailleur& options)
{
    Theme a = c.A;
    // The copy is forced to type 6 so Construit uses the comparison description and takes chart B
    // as the second chart.
    a.TypeTheme = 6;
    return Construit(a, &c.B, legende, options);
}

ContenuDetailleur ContenuDeuxThemes(const Theme& a, const Theme& b, int typeFenetre,
                                    const OptionsDetailleur& options)
{
    // Chart A's settings name the house system and choose the visible bodies of both lists.
    const ParametresTheme& r = a.Reglages; // the window's settings
    // Type 44 is the natal chart beside its solar return; any other type shows two natal charts.
    const bool natalRevolution = typeFenetre == 44;
    ContenuDetailleur c;
    // Person pages are offered only for the natal and return pair.
    if (natalRevolution && a.Etre.IdEtre > 0) {
        c.PagesPersonne = true;
        c.IdEtre = a.Etre.IdEtre;
    }

    LigneDetailleur titre = natalRevolution ? Noeud("Th. Natal et Rév. Solaire", 3) : Noeud("Th. Natals superposés", 46);
    titre.Majuscules = true;
    c.Arbre.push_back(std::move(titre));

    const std::string nom1 = "1: " + (natalRevolution ? std::string("Thème natal") : NomAffichage(a.Etre));
    const std::string nom2 = "2: " + (natalRevolution ? std::string("Révolution solaire") : NomAffichage(b.Etre));

    LigneDetailleur coord = Noeud("Coordonnées natales", 1);
    LigneDetailleur c1 = Noeud(nom1);
    LignesPersonne(c1.Enfants, a.Etre);
    LigneDetailleur c2 = Noeud(nom2);
    if (natalRevolution) {
        // The return block shows the return instant and the chart place under the residence's
        // names instead of a person block.
        c2.Enfants.push_back(Valeur("TU", TexteDateHeureSecondes(TVersDateHeure(b.SiecleTheme))));
        LignesLieu(c2.Enfants, b.Etre.Residence.Ville, b.Etre.Residence.Pays, b.Lieu.Latitude, b.Lieu.LatNord,
                   b.Lieu.Longitude, b.Lieu.LongEst);
    } else {
        LignesPersonne(c2.Enfants, b.Etre);
    }
    coord.Enfants.push_back(std::move(c1));
    coord.Enfants.push_back(std::move(c2));
    c.Arbre.push_back(std::move(coord));

    LigneDetailleur maisons = Noeud("Maisons " + std::string(NomSystemeMaisons(r.SystemeMaisons)), 49);
    LigneDetailleur m1 = Noeud(nom1);
    LigneDetailleur m2 = Noeud(nom2);
    // Each chart lists its cusps only when it has houses of its own.
    if (ThemeAvecMaisons(a))
        LignesMaisons(m1.Enfants, a.MsBel);
    if (ThemeAvecMaisons(b))
        LignesMaisons(m2.Enfants, b.MsBel);
    maisons.Enfants.push_back(std::move(m1));
    maisons.Enfants.push_back(std::move(m2));
    c.Arbre.push_back(std::move(maisons));

    // All plain; Fortune only from a chart that computed it.
    LigneDetailleur astres = Noeud("Astres du thème", 70);
    // No retrograde marks and no Lilith letter in either list; no flags are passed.
    const FormeListe deux{false, false, options.Secondes, true};
    LigneDetailleur a1 = Noeud(nom1);
    LignesAstres(a1.Enfants, AvecFortuneSiMaisons(r.AstresVisibles, ThemeAvecMaisons(a)), a.PlBel, nullptr, r, deux);
    LigneDetailleur a2 = Noeud(nom2);
    LignesAstres(a2.Enfants, AvecFortuneSiMaisons(r.AstresVisibles, ThemeAvecMaisons(b)), b.PlBel, nullptr, r, deux);
    astres.Enfants.push_back(std::move(a1));
    astres.Enfants.push_back(std::move(a2));
    c.Arbre.push_back(std::move(astres));
    return c;
}

} // namespace kelvarinth

namespace kelvarinth {

namespace {

// Letters a-z upper-cased, accented letters kept: the printed headings.
std::string MajusculesAscii(std::string t)
{
    // Only the bytes a..z change; bytes of multi-byte letters are never in that range, so accented
    // letters stay as they are.
    for (char& c : t)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return t;
}

void AjouteTextes(std::vector<std::string>& out, const std::vector<LigneDetailleur>& lignes)
{
    for (const LigneDetailleur& l : lignes)
        out.push_back(l.Texte);
}

std::string LigneCompteImprimee(const std::string& label, int n)
{
    // Example: "Elément Feu:" padded to 22 characters, then the count.
    return Gauche(label + ":", 22) + std::to_string(n);
}

} // namespace

ListePositions ListePositionsTheme(const Theme& th)
{
    ListePositions l;
    const ParametresTheme& r = th.Reglages;
    const bool maisons = ThemeAvecMaisons(th);
    std::vector<LigneDetailleur> lignes;
    auto& c1 = l.Colonne1;
    // Column 1 holds houses, bodies and the distribution, each group after a heading and separated
    // by an empty string.
    if (maisons) {
        c1.push_back(MajusculesAscii("Maisons"));
        LignesMaisons(lignes, th.MsBel);
        for (LigneDetailleur& m : lignes)
            c1.push_back("Maison " + m.Texte);
        lignes.clear();
        c1.emplace_back();
    }
    c1.push_back(MajusculesAscii("Astres du thème"));
    // Bodies with seconds for Sun and Moon, labels right-aligned to 7, no Lilith letter.
    FormeListe natal;
    natal.lettreLilith = false;
    natal.secondes = true;
    natal.deuxThemes = true;
    LignesAstres(lignes, AvecFortuneSiMaisons(r.AstresVisibles, maisons), th.PlBel, &th.PlRetro, r, natal);
    AjouteTextes(c1, lignes);
    lignes.clear();

    // Over the ten planets whatever their flags; the angles are never counted here.
    Theme dix = th;
    // The copy counts with mode rpAstres, so the angles never enter this count.
    dix.Reglages.ModeRepartition = rpAstres;
    const RepartitionTheme n = CompteRepartition(dix);
    c1.emplace_back();
    c1.push_back(MajusculesAscii("Répartition"));
    // Entries with a null label print as empty lines between groups.
    const std::pair<const char*, int> signes[] = {
        {"Elément Feu", n.Elements[0]},      {"Elément Terre", n.Elements[1]}, {"Elément Air", n.Elements[2]},
        {"Elément Eau", n.Elements[3]},      {nullptr, 0},                     {"Qualité Cardinale", n.Qualites[0]},
        {"Qualité Fixe", n.Qualites[1]},     {"Qualité Mutable", n.Qualites[2]}, {nullptr, 0},
        {"Polarité Masculine", n.Polarites[0]}, {"Polarité Féminine", n.Polarites[1]}};
    for (const auto& [label, compte] : signes)
        c1.push_back(label ? LigneCompteImprimee(label, compte) : std::string());
    if (n.AvecMaisons) {
        const std::pair<const char*, int> parMaison[] = {
            {nullptr, 0},
            {"Maison Angulaire", n.Successions[0]},  {"Maison Succédente", n.Successions[1]},
            {"Maison Cadente", n.Successions[2]},    {nullptr, 0},
            {"Maison Diurne", n.Luminosites[0]},     {"Maison Nocturne", n.Luminosites[1]},
            {nullptr, 0},
            {"Maison Orientale", n.Orientations[0]}, {"Maison Occidentale", n.Orientations[1]}};
        for (const auto& [label, compte] : parMaison)
            c1.push_back(label ? LigneCompteImprimee(label, compte) : std::string());
    }

    // Moving rings: Sun and Moon plain, Fortune of a ring only with houses.
    auto& c2 = l.Colonne2;
    // Moving rings use the body form without seconds.
    FormeListe mobile = natal;
    mobile.secondes = false;
    const AffichageTheme& a = th.Affichage;
    auto bloc = [&](const char* titre, const ParAstre<bool>& visibles, const ParAstre<double>& bel,
                    const DrapeauxRetro* retro, const FormeListe& forme) {
        // An empty line separates blocks but is not put before the first one.
        if (!c2.empty())
            c2.emplace_back();
        c2.push_back(MajusculesAscii(titre));
        LignesAstres(lignes, AvecFortuneSiMaisons(visibles, maisons), bel, retro, r, forme);
        AjouteTextes(c2, lignes);
        lignes.clear();
    };
    if (a.Transits)
        bloc("Transits", r.TransitsVisibles, th.TrBel, &th.TrRetro, mobile);
    if (a.ProgSec)
        bloc("Progressions secondaires", r.ProgresVisibles, th.PsBel, &th.PsRetro, mobile);
    if (a.ProgSym) {
        // Symbolic progressions carry no marks and no retrograde flags.
        FormeListe plain = mobile;
        plain.marques = false;
        bloc("Progressions symboliques", r.ProgSymVisibles, th.SyBel, nullptr, plain);
    }
    return l;
}

} // namespace kelvarinth
