/*
 * Holds the French default text of each enumerated list, a table of current display names that
 * callers can rename and reset, the mapping between aspect-grid codes and cell glyphs, and readers
 * of stored identifiers. Defauts maps a ListeNoms to one constant array, and Courants copies every
 * list from it on first call. Nom, DefinitNom and RetablitNomsParDefaut all share that one table.
 * The default dignity colours are built once, on first request, and kept in a static table.
 */
#include "calc/names.h"

#include <vector>

namespace kelvarinth {

namespace {

// Slot k holds the name of body k in TAstre order, so plFor reads "Fortune".
constexpr ParAstre<std::string_view> kNomsAstres{
    "Soleil", "Lune", "Mercure", "Vénus", "Mars", "Jupiter", "Saturne",
    "Uranus", "Neptune", "Pluton", "Nd. Nord", "Nd. Sud", "Lilith", "Fortune"};

constexpr ParSigne<std::string_view> kNomsSignes{
    "Bélier", "Taureau", "Gémeaux", "Cancer", "Lion", "Vierge",
    "Balance", "Scorpion", "Sagittaire", "Capricorne", "Verseau", "Poissons"};

// The four angles get abbreviations at slots 0, 3, 6 and 9; the other houses get Roman numerals.
constexpr ParMaison<std::string_view> kNomsMaisonsCourts{
    "ASC", "II", "III", "FC", "V", "VI", "DS", "VIII", "IX", "MC", "XI", "XII"};

constexpr ParMaison<std::string_view> kNomsMaisonsLongs{
    "Ascendant", "Maison II", "Maison III", "Fond-du-Ciel", "Maison V", "Maison VI",
    "Descendant", "Maison VIII", "Maison IX", "Milieu-du-Ciel", "Maison XI", "Maison XII"};

constexpr ParPart<std::string_view> kNomsParts{
    "Ame", "Carrière", "Vocation", "Professionnelle", "Liaisons", "Passion", "Amour et union",
    "Mariage", "Conjoint", "Conjointe", "2ème conjoint", "2ème conjointe", "Charme", "Magnétisme",
    "Fidèlité", "Communication", "Croissance", "Harmonie", "Détachement", "Intuition",
    "Clairvoyance", "Transformation", "Amis", "Imagination", "Littérature", "Entendement",
    "Karma", "Dharma", "Spiritualité", "Esotérisme", "Astrologie"};

constexpr ParPoint<std::string_view> kNomsPoints{
    "Zénith", "Nadir", "Point Est", "Point Ouest", "Vertex", "Anti-Vertex",
    "Point Nord", "Point Sud", "Gaïa", "Illumination", "Asc. karmique", "Rédemption"};

constexpr ParAspect<std::string_view> kNomsAspects{
    "Conjonction", "Demi-sextile", "Demi-quintile", "Demi-carré", "Sextile", "Quintile",
    "Carré", "Trigone", "Sesqui-carré", "Bi-quintile", "Quinconce", "Opposition"};

constexpr ParAstreGrille<std::string_view> kNomsAstresGrille{
    "Soleil", "Lune", "Mercure", "Vénus", "Mars", "Jupiter", "Saturne", "Uranus",
    "Neptune", "Pluton", "Nd. Nord", "Nd. Sud", "Lilith", "Fortune", "Maison 1", "Maison 10"};

// Nine entries: the last repeats "Nouvelle lune" for phNouvelleLuneSuivante, the next new moon.
constexpr std::array<std::string_view, NbPhasesLune> kNomsPhasesLune{
    "Nouvelle lune", "Demi-carré croissant", "Premier quartier", "Sesqui-carré croissant",
    "Pleine lune", "Sesqui-carré décroissant", "Dernier quartier", "Demi-carré décroissant",
    "Nouvelle lune"};

constexpr std::array<std::string_view, NbLunaisons> kNomsLunaisons{
    "Antérieure", "Première", "Deuxième", "Troisième", "Quatrième"};

constexpr std::array<std::string_view, NbSystemesMaisons> kNomsSystemesMaisons{
    "Placide", "Campanus", "Régiomontanus", "Egales", "Aucune"};

constexpr std::array<std::string_view, NbModesRepartition> kNomsModesRepartition{
    "Astres", "Astres,ASC", "Astres,MC", "Astres,ASC,MC"};

// Captions of the main menu's Lilith items, indexed by TModeLilith.
constexpr std::array<std::string_view, 2> kLegendesLilith{"&Corrigée", "&Moyenne"};

// A pointer to the first text of one constant array and its element count; {nullptr, 0} only when
// Defauts falls past its switch.
struct Liste {
    const std::string_view* defauts;
    std::size_t taille;
};

// Each ListeNoms from Astres to Lunaisons has a case; a value outside them yields a null pointer
// with size 0.
Liste Defauts(ListeNoms liste)
{
    switch (liste) {
    case ListeNoms::Astres: return {kNomsAstres.data(), kNomsAstres.size()};
    case ListeNoms::Signes: return {kNomsSignes.data(), kNomsSignes.size()};
    case ListeNoms::MaisonsCourts: return {kNomsMaisonsCourts.data(), kNomsMaisonsCourts.size()};
    case ListeNoms::MaisonsLongs: return {kNomsMaisonsLongs.data(), kNomsMaisonsLongs.size()};
    case ListeNoms::Parts: return {kNomsParts.data(), kNomsParts.size()};
    case ListeNoms::Points: return {kNomsPoints.data(), kNomsPoints.size()};
    case ListeNoms::Aspects: return {kNomsAspects.data(), kNomsAspects.size()};
    case ListeNoms::AstresGrille: return {kNomsAstresGrille.data(), kNomsAstresGrille.size()};
    case ListeNoms::PhasesLune: return {kNomsPhasesLune.data(), kNomsPhasesLune.size()};
    case ListeNoms::Lunaisons: return {kNomsLunaisons.data(), kNomsLunaisons.size()};
    }
    return {nullptr, 0};
}

// Lunaisons' value plus one, so the tables and loops below cover every list value from 0 to
// Lunaisons.
constexpr int kNbListes = static_cast<int>(ListeNoms::Lunaisons) + 1;

// The current display names, filled from the French texts on first use.
std::array<std::vector<std::string>, kNbListes>& Courants()
{
    // A function-local static, so the lambda runs once, on the first call of Nom, DefinitNom or
    // RetablitNomsParDefaut, and C++ makes that first initialisation thread-safe.
    static std::array<std::vector<std::string>, kNbListes> tables = [] {
        std::array<std::vector<std::string>, kNbListes> t;
        for (int l = 0; l < kNbListes; ++l) {
            const Liste d = Defauts(static_cast<ListeNoms>(l));
            t[l].assign(d.defauts, d.defauts + d.taille);
        }
        return t;
    }();
    return tables;
}

} // namespace

// Codes 0..11 give the aspect's glyph. -1 gives a space, -3 gives "!", and -2 or any other code
// gives an empty text.
std::string_view GlypheCodeGrille(int code)
{
    if (code >= 0 && code < static_cast<int>(NbAspects))
        return GlyphesAspects[code];
    switch (code) {
    case GrilleSansAspect: return " ";
    case GrilleHorsJeu: return "";
    case GrilleDiagonale: return "!";
    default: return "";
    }
}

// Only the first character is read. Aspects are scanned from 11 down to 0, so if two glyphs share
// a first byte, the higher code wins. An aspect glyph also wins over ' ' and '!'. Since -4 encodes
// as an empty text, reading it back gives -2.
int CodeGrilleDeTexte(std::string_view texte)
{
    if (texte.empty())
        return GrilleHorsJeu;
    const char c = texte.front();
    for (int k = static_cast<int>(NbAspects) - 1; k >= 0; --k)
        if (GlyphesAspects[k].front() == c)
            return k;
    if (c == ' ')
        return GrilleSansAspect;
    if (c == '!')
        return GrilleDiagonale;
    return GrilleInconnu;
}

// The count of the constant array, which is also the size of the current list.
std::size_t TailleListe(ListeNoms liste)
{
    return Defauts(liste).taille;
}

// The index is not range-checked: it must lie in 0..TailleListe(liste)-1.
std::string_view NomParDefaut(ListeNoms liste, int index)
{
    return Defauts(liste).defauts[index];
}

// A reference into the shared table; the index is not checked here, unlike in DefinitNom.
const std::string& Nom(ListeNoms liste, int index)
{
    return Courants()[static_cast<int>(liste)][static_cast<std::size_t>(index)];
}

// An index outside the list is ignored without error.
void DefinitNom(ListeNoms liste, int index, std::string texte)
{
    auto& t = Courants()[static_cast<int>(liste)];
    if (index >= 0 && static_cast<std::size_t>(index) < t.size())
        t[static_cast<std::size_t>(index)] = std::move(texte);
}

// Copies each constant list back, discarding every name set by DefinitNom.
void RetablitNomsParDefaut()
{
    for (int l = 0; l < kNbListes; ++l) {
        const Liste d = Defauts(static_cast<ListeNoms>(l));
        Courants()[l].assign(d.defauts, d.defauts + d.taille);
    }
}

// Codes outside 0..4 are named "Aucune", as CalMsBel computes them like code 4.
std::string_view NomSystemeMaisons(int code)
{
    if (code < 0 || code > dmAuc)
        code = dmAuc;
    return kNomsSystemesMaisons[static_cast<std::size_t>(code)];
}

// The position of the matching identifier is the code. An unrecognised value falls back to dmPla.
TSystemeMaisons LitSystemeMaisons(std::string_view valeur)
{
    for (std::size_t i = 0; i < IdentsSystemesMaisons.size(); ++i)
        if (IdentsSystemesMaisons[i] == valeur)
            return static_cast<TSystemeMaisons>(i);
    return dmPla;
}

// Unlike the house systems, an out-of-range code is not clamped; it gets its own text.
std::string_view NomModeRepartition(int code)
{
    if (code < 0 || code > rpAstAscMc)
        return "indéterminée";
    return kNomsModesRepartition[static_cast<std::size_t>(code)];
}

// An unrecognised value falls back to rpAstres.
TModeRepartition LitModeRepartition(std::string_view valeur)
{
    for (std::size_t i = 0; i < IdentsModesRepartition.size(); ++i)
        if (IdentsModesRepartition[i] == valeur)
            return static_cast<TModeRepartition>(i);
    return rpAstres;
}

// A single '&' is dropped and "&&" becomes one '&'. For example, "&Corrigée" gives "Corrigée" and
// "a&&b" gives "a&b"; a trailing '&' vanishes.
std::string SansEsperluettes(std::string_view texte)
{
    std::string t;
    t.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (texte[i] == '&') {
            // "&&" stands for a literal ampersand.
            if (i + 1 < texte.size() && texte[i + 1] == '&') {
                t += '&';
                ++i;
            }
            continue;
        }
        t += texte[i];
    }
    return t;
}

// Both captions are stripped once, on first call. Any mode other than llMoyenne returns the
// corrected caption.
std::string_view TexteModeLilith(TModeLilith mode)
{
    static const std::array<std::string, 2> textes{SansEsperluettes(kLegendesLilith[0]),
                                                   SansEsperluettes(kLegendesLilith[1])};
    return textes[mode == llMoyenne ? 1 : 0];
}

// Only an exact match of the mean-apogee identifier gives llMoyenne; every other value gives
// llCorrigee.
TModeLilith LitModeLilith(std::string_view valeur)
{
    return valeur == IdentsModesLilith[llMoyenne] ? llMoyenne : llCorrigee;
}

// k is appended in decimal, so k = 3 gives "reNom3"; ValeurReSex and ValeurReNum follow the same
// rule.
std::string ValeurReNom(int k)
{
    return "reNom" + std::to_string(k);
}

std::string ValeurReSex(int k)
{
    return "reSex" + std::to_string(k);
}

std::string ValeurReNum(int k)
{
    return "reNum" + std::to_string(k);
}

const CouleursDignites& CouleursDignitesParDefaut()
{
    // Built once on first call. Every cell first holds CouleurAucune, and only the ten planets'
    // columns are then filled.
    static const CouleursDignites table = [] {
        CouleursDignites c;
        for (auto& ligne : c)
            ligne.fill(CouleurAucune);
        // For one planet, writes the colour at each listed sign: the table is indexed
        // [sign][planet], so met(plMer, CouleurDomicile, {sgGem, sgVie}) sets c[sgGem][plMer] and
        // c[sgVie][plMer].
        auto met = [&c](int planete, std::uint32_t couleur, std::initializer_list<TSigne> signes) {
            for (TSigne s : signes)
                c[s][static_cast<std::size_t>(planete)] = couleur;
        };
        met(plSol, CouleurDomicile, {sgLio});
        met(plSol, CouleurExaltation, {sgBel});
        met(plSol, CouleurExil, {sgVer});
        met(plSol, CouleurChute, {sgBal});
        met(plLun, CouleurDomicile, {sgCan});
        met(plLun, CouleurExaltation, {sgTau});
        met(plLun, CouleurExil, {sgCap});
        met(plLun, CouleurChute, {sgSco});
        // Mercury gets no exaltation or fall here, so those cells keep CouleurAucune.
        met(plMer, CouleurDomicile, {sgGem, sgVie});
        met(plMer, CouleurExil, {sgSag, sgPoi});
        met(plVen, CouleurDomicile, {sgTau, sgBal});
        met(plVen, CouleurExaltation, {sgPoi});
        met(plVen, CouleurExil, {sgBel, sgSco});
        met(plVen, CouleurChute, {sgVie});
        met(plMar, CouleurDomicile, {sgBel, sgSco});
        met(plMar, CouleurExaltation, {sgCap});
        met(plMar, CouleurExil, {sgTau, sgBal});
        met(plMar, CouleurChute, {sgCan});
        met(plJup, CouleurDomicile, {sgSag, sgPoi});
        met(plJup, CouleurExaltation, {sgCan});
        met(plJup, CouleurExil, {sgGem, sgVie});
        met(plJup, CouleurChute, {sgCap});
        met(plSat, CouleurDomicile, {sgCap, sgVer});
        met(plSat, CouleurExaltation, {sgBal});
        met(plSat, CouleurExil, {sgCan, sgLio});
        met(plSat, CouleurChute, {sgBel});
        met(plUra, CouleurDomicile, {sgVer});
        met(plUra, CouleurExaltation, {sgSco});
        met(plUra, CouleurExil, {sgLio});
        met(plUra, CouleurChute, {sgTau});
        met(plNep, CouleurDomicile, {sgPoi});
        met(plNep, CouleurExaltation, {sgCan, sgLio});
        met(plNep, CouleurExil, {sgVie});
        met(plNep, CouleurChute, {sgCap});
        met(plPlu, CouleurDomicile, {sgSco});
        met(plPlu, CouleurExaltation, {sgBel});
        met(plPlu, CouleurExil, {sgTau});
        met(plPlu, CouleurChute, {sgBal});
        return c;
    }();
    return table;
}

} // namespace kelvarinth
