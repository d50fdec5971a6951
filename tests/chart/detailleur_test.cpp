// The inspector's content: tree lines of every chart code, distribution counts, grid and
// page flags, the two-chart and comparison contents, and the person display name.
#include "aides.h"

#include "calc/names.h"
#include "calc/timeangles.h"
#include "chart/detailleur.h"
#include "chart/nometre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// Hand-placed longitudes in degrees, Sun .. Fortune.
constexpr ParAstre<double> Longitudes{135.5, 10.0, 153.12, 200.0, 95.0, 300.0, 250.0,
                                      40.0,  350.0, 275.0, 70.0, 250.0, 180.5, 33.0};
// Equal houses from an Ascendant at 15 Aries: the tenth cusp stands at 285 (Capricorn).
constexpr double AscDegres = 15.0;

// Builds a fixed person with lower-case names to exercise capitalisation and a legal time two
// hours after universal time. The person is born in Paris and resides in Lyon. Coordinates are
// degree-minute strings, so "4852" is expected to show as 48°52' Nord.
PersonneTheme EtrePlace(int id)
{
    PersonneTheme p;
    p.IdEtre = id;
    p.Prenom = "jean-marie";
    p.Nom = "o'neil";
    p.TpsUniversel = EncodeDateHeure(1990, 5, 17, 14, 30, 45);
    p.TpsLegal = EncodeDateHeure(1990, 5, 17, 16, 30, 45);
    p.TpsLegalConnu = true;
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.Natal = CoordonneesLieu{"4852", true, "00220", true, "France", "Paris"};
    p.Residence = CoordonneesLieu{"4545", true, "00451", true, "France", "Lyon"};
    return p;
}

// A chart record filled by hand: no computation, so every expected text follows from the
// longitudes above.
Theme ThemeMain(int code, int systeme = dmPla, int mode = rpAstres)
{
    // The code is stored as given, so any value can be tried. Only the first display switch is on,
    // the chart instant is the birth instant at the birth place, and the working date 13/12/2026
    // 12:00 later names the moving-bodies heading.
    Theme th;
    th.TypeTheme = static_cast<std::uint8_t>(code);
    th.Reglages = ParametresParDefaut(0);
    th.Reglages.SystemeMaisons = systeme;
    th.Reglages.ModeRepartition = mode;
    th.Affichage = AffichageTheme{true, false, false, false, false, false};
    th.Etre = EtrePlace(7);
    th.SiecleTheme = th.Etre.SiecleNatal;
    th.Lieu = LieuDepuisCoordonnees(th.Etre.Natal);
    th.DateTravail = EncodeDateHeure(2026, 12, 13, 12, 0);
    // Every body takes its longitude from Longitudes. The last entry is Fortune, which is reset to
    // 0 below when there is no house system.
    for (std::size_t i = 0; i < NbAstres; ++i)
        th.PlBel[i] = Radians(Longitudes[i]);
    // Equal houses lie 30 degrees apart from 15 Aries, so k = 3 gives 105 (Cancer) and k = 9 gives
    // 285 (Capricorn). With dmAuc the cusps keep their default values.
    if (systeme != dmAuc)
        for (std::size_t k = 0; k < NbMaisons; ++k)
            th.MsBel[k] = Centrer(Radians(AscDegres + 30.0 * static_cast<double>(k)));
    else
        th.PlBel[plFor] = 0.0;
    return th;
}

// Searches one level only and returns the first line whose text starts with the prefix, or
// nullptr. The pointer points into the vector, so the vector must outlive it.
const LigneDetailleur* Trouve(const std::vector<LigneDetailleur>& lignes, const std::string& debut)
{
    for (const LigneDetailleur& l : lignes)
        if (l.Texte.rfind(debut, 0) == 0)
            return &l;
    return nullptr;
}

// A top-level heading, the title left aside (some titles start like headings).
const LigneDetailleur* Entete(const ContenuDetailleur& c, const std::string& debut)
{
    // Starts at index 1 so that a title such as "Répartition thème natal" is not taken for the
    // distribution heading.
    for (std::size_t k = 1; k < c.Arbre.size(); ++k)
        if (c.Arbre[k].Texte.rfind(debut, 0) == 0)
            return &c.Arbre[k];
    return nullptr;
}

std::vector<std::string> Textes(const std::vector<LigneDetailleur>& lignes)
{
    std::vector<std::string> t;
    for (const LigneDetailleur& l : lignes)
        t.push_back(l.Texte);
    return t;
}

// The body line of one body under "Astres" (or its "Longitude" child).
std::string LigneAstre(const ContenuDetailleur& c, const std::string& nom)
{
    // With sub-lists on, the body lines sit under a "Longitude" child of "Astres"; otherwise they
    // sit directly under "Astres". A body matches when its name is followed by a space. The
    // sentinel strings make a missing heading or body show up in the failure message.
    const LigneDetailleur* astres = Trouve(c.Arbre, "Astres");
    if (!astres)
        return "<pas d'Astres>";
    const std::vector<LigneDetailleur>* liste = &astres->Enfants;
    if (const LigneDetailleur* lon = Trouve(astres->Enfants, "Longitude"))
        liste = &lon->Enfants;
    for (const LigneDetailleur& l : *liste)
        if (l.Texte.find(nom + " ") != std::string::npos)
            return l.Texte;
    return "<absent>";
}

// ---- Body lines ----

struct CasLigne {
    // astre is the body set to degres, and retro is applied only to bodies that have a retrograde
    // slot. secondes turns the seconds option on, and attendu is the whole expected line, with the
    // name right-aligned to nine characters.
    const char* nom;
    int astre;
    double degres;
    bool retro;
    bool secondes;
    const char* attendu;
};

class LignesAstres : public testing::TestWithParam<CasLigne> {};

TEST_P(LignesAstres, Texte)
{
    const CasLigne& cas = GetParam();
    Theme th = ThemeMain(0);
    th.PlBel[cas.astre] = Radians(cas.degres);
    // Only Mercury through Lilith have a slot in PlRetro, reached through IndiceRetro, so the Sun,
    // Moon and Fortune cases skip this step.
    if (cas.astre >= plMer && cas.astre <= plLil)
        th.PlRetro[IndiceRetro(static_cast<TAstre>(cas.astre))] = cas.retro;
    // Switches the node mark on, which the North node case relies on.
    th.Reglages.RetroNoeuds = true;
    OptionsDetailleur o;
    o.Secondes = cas.secondes;
    EXPECT_EQ(LigneAstre(ContenuTheme(th, "Natal", o), cas.nom), cas.attendu);
}

// Worked case: 135.5 degrees is sign 4 (Lion) at 15.5, shown as 15°30', and 153.12 is Vierge at
// 3.12, where 0.12 x 60 = 7.2 gives 07'. Bodies with a retrograde slot keep a column for R, so
// unmarked Mercury has two spaces before its sign. With seconds on, 135.513 gives 30.78' and
// 46.8", truncated to 30'46". The value 10.25 has no seconds and shows none.
INSTANTIATE_TEST_SUITE_P(
    Detailleur, LignesAstres,
    testing::Values(CasLigne{"Soleil", plSol, 135.5, false, false, "   Soleil 15°30' Lion"},
                    CasLigne{"Mercure", plMer, 153.12, false, false, "  Mercure 03°07'  Vierge"},
                    CasLigne{"Mercure", plMer, 153.12, true, false, "  Mercure 03°07'R Vierge"},
                    // Seconds reach the Sun and the Moon only.
                    CasLigne{"Soleil", plSol, 135.513, false, true, "   Soleil 15°30'46\" Lion"},
                    CasLigne{"Lune", plLun, 10.25, false, true, "     Lune 10°15' Bélier"},
                    CasLigne{"Lune", plLun, 10.253, false, true, "     Lune 10°15'10\" Bélier"},
                    CasLigne{"Mercure", plMer, 153.1225, true, true, "  Mercure 03°07'R Vierge"},
                    // The nodes carry their mark when the nodes switch is on.
                    CasLigne{"Nd. Nord", plNor, 70.5, true, false, " Nd. Nord 10°30'R Gémeaux"},
                    // Whole degrees carry no minutes.
                    CasLigne{"Fortune", plFor, 33.0, false, false, "  Fortune 03° Taureau"}));

TEST(Detailleur, LilithPorteLaLettreDeSonModeEtSaMarqueSelonLeReglage)
{
    // Longitudes puts Lilith at 180.5, which is 00°30' Balance. The letter after the name follows
    // LilithCal: M for llMoyenne, C for llCorrigee. The retrograde flag stays set, but the R shows
    // only when RetroLilith is on, and with it off there is no spare column either.
    Theme th = ThemeMain(0);
    th.PlRetro[IndiceRetro(plLil)] = true;
    th.Reglages.LilithCal = llMoyenne;
    th.Reglages.RetroLilith = false;
    EXPECT_EQ(LigneAstre(ContenuTheme(th, "", {}), "Lilith M"), " Lilith M 00°30' Balance");
    th.Reglages.LilithCal = llCorrigee;
    th.Reglages.RetroLilith = true;
    EXPECT_EQ(LigneAstre(ContenuTheme(th, "", {}), "Lilith C"), " Lilith C 00°30'R Balance");
}

// ---- Titles and headings of every chart code ----

struct CasType {
    // A null titre means the whole tree must be empty, and image is the title's picture index.
    // coordonnees and maisons are exact heading texts, and astres and repartition say whether
    // those headings follow. evenements lists the labels before ':' of the title's child lines.
    int code;
    const char* titre;   // nullptr: empty tree
    int image;
    const char* coordonnees;
    const char* maisons; // nullptr: no houses heading
    bool astres;
    bool repartition;
    std::vector<std::string> evenements; // labels of the title's lines
};

class TitresParType : public testing::TestWithParam<CasType> {};

TEST_P(TitresParType, Entetes)
{
    const CasType& cas = GetParam();
    const Theme th = ThemeMain(cas.code);
    // The legend argument comes back unchanged in Legende, whatever the code.
    const ContenuDetailleur c = ContenuTheme(th, "Légende", {});
    EXPECT_EQ(c.Legende, "Légende");
    // Codes with no title produce no lines and raise none of the grid or distribution flags.
    if (!cas.titre) {
        EXPECT_TRUE(c.Arbre.empty());
        EXPECT_FALSE(c.GrilleNatale || c.GrilleTransits || c.GrilleProgressions || c.Repartition);
        return;
    }
    // Top-level headings come in this order: title, coordinates, then houses, bodies and
    // distribution when each is present.
    std::vector<std::string> attendus{cas.titre, cas.coordonnees};
    if (cas.maisons)
        attendus.push_back(cas.maisons);
    if (cas.astres)
        attendus.push_back("Astres");
    if (cas.repartition)
        attendus.push_back(std::string("Répartition"));
    // The distribution heading carries the mode name, such as "Répartition Astres", so only its
    // first word is compared. This relies on distribution being the last heading.
    std::vector<std::string> obtenus = Textes(c.Arbre);
    // The distribution heading is compared by its first word (its mode is tested below).
    if (!obtenus.empty() && obtenus.back().rfind("Répartition ", 0) == 0 && cas.repartition)
        obtenus.back() = "Répartition";
    EXPECT_EQ(obtenus, attendus);
    ASSERT_FALSE(c.Arbre.empty());
    // Only the title is written in capitals; every heading after it is checked below to be in
    // normal case.
    EXPECT_TRUE(c.Arbre[0].Majuscules);
    EXPECT_EQ(c.Arbre[0].Image, cas.image);
    std::vector<std::string> evenements;
    // An event label is the text before ':', so "TU    : 17/05/2026 03:04:05" gives "TU    ". A
    // line with no ':' is kept whole.
    for (const LigneDetailleur& l : c.Arbre[0].Enfants)
        evenements.push_back(l.Texte.substr(0, l.Texte.find(':')));
    EXPECT_EQ(evenements, cas.evenements);
    for (std::size_t k = 1; k < c.Arbre.size(); ++k)
        EXPECT_FALSE(c.Arbre[k].Majuscules) << c.Arbre[k].Texte;
}

const std::vector<std::string> Aucun{};
// Returns and lunation charts list their event's time and place, and the progressed chart adds the
// age before them.
const std::vector<std::string> LieuEv{"TU    ", "Lieu  ", "Pays  ", "Lat.  ", "Lgt.  "};
const std::vector<std::string> AgeEv{"Age   ", "TU    ", "Lieu  ", "Pays  ", "Lat.  ", "Lgt.  "};
constexpr const char* Natales = "Coordonnées natales";
constexpr const char* DuTheme = "Coordonnées du thème";
constexpr const char* MPla = "Maisons Placide";

// Codes 20, 22, 23, 38, 40, 43 and 44 give an empty tree here. Composite, comparison, code 42 and
// the later lunation distributions use a bare "Maisons" heading. Codes 16, 17 and 29 use
// "Coordonnées du thème", and the mundane 17 and 29 have no houses heading. The search windows
// from 18 to 24 have no distribution heading. Each case is named Code<n>.
INSTANTIATE_TEST_SUITE_P(
    Detailleur, TitresParType,
    testing::Values(
        CasType{0, "Thème natal", 2, Natales, MPla, true, true, Aucun},
        CasType{1, "Thème natal", 2, Natales, MPla, true, true, Aucun},
        CasType{3, "Thème natal", 2, Natales, MPla, true, true, Aucun},
        CasType{4, "Révolution solaire", 3, Natales, MPla, true, true, LieuEv},
        CasType{5, "Thème composite", 20, Natales, "Maisons", true, true, Aucun},
        CasType{6, "Comparaison de thèmes", 57, Natales, "Maisons", true, false, Aucun},
        CasType{7, "Révolution lunaire/natal", 16, Natales, MPla, true, true, LieuEv},
        CasType{8, "Révolution soli-lunaire", 16, Natales, MPla, true, true, LieuEv},
        CasType{9, "Thème progressé", 8, Natales, MPla, true, true, AgeEv},
        CasType{10, "Lunaisons", 65, Natales, nullptr, false, false, Aucun},
        CasType{11, "Thème lunaison antérieure", 65, Natales, MPla, true, true, LieuEv},
        CasType{12, "Thème première lunaison", 65, Natales, MPla, true, true, LieuEv},
        CasType{13, "Thème deuxième lunaison", 65, Natales, MPla, true, true, LieuEv},
        CasType{14, "Thème troisième lunaison", 65, Natales, MPla, true, true, LieuEv},
        CasType{15, "Thème quatrième lunaison", 65, Natales, MPla, true, true, LieuEv},
        CasType{16, "Thème horaire", 29, DuTheme, MPla, true, true, Aucun},
        CasType{17, "Thème mondial", 19, DuTheme, nullptr, true, true, Aucun},
        CasType{18, "Rch. transits / natal", 52, Natales, MPla, true, false, Aucun},
        CasType{19, "Rch. pro.sec. / natal", 51, Natales, MPla, true, false, Aucun},
        CasType{20, nullptr, 0, nullptr, nullptr, false, false, Aucun},
        CasType{21, "Rch. rév.sol. / natal", 47, Natales, MPla, true, false, Aucun},
        CasType{22, nullptr, 0, nullptr, nullptr, false, false, Aucun},
        CasType{23, nullptr, 0, nullptr, nullptr, false, false, Aucun},
        CasType{24, "Rch. phases natale Soleil-Lune", 77, Natales, MPla, true, false, Aucun},
        CasType{25, "Thème natal", 2, Natales, MPla, true, true, Aucun},
        CasType{26, "Répartition thème natal", 10, Natales, MPla, true, true, Aucun},
        CasType{27, "Répartition thème progressé", 10, Natales, MPla, true, true, Aucun},
        CasType{28, "Répartition thème horaire", 10, Natales, MPla, true, true, Aucun},
        CasType{29, "Répartition thème mondial", 10, DuTheme, nullptr, true, true, Aucun},
        CasType{30, "Répartition rév. solaire", 10, Natales, MPla, true, true, LieuEv},
        CasType{31, "Répartition rév. lunaire/natal", 10, Natales, MPla, true, true, LieuEv},
        CasType{32, "Répartition thème composite", 10, Natales, MPla, true, true, Aucun},
        CasType{33, "Répartition lunaison antérieure", 10, Natales, "Maisons", true, true, LieuEv},
        CasType{37, "Répartition quatrième lunaison", 10, Natales, "Maisons", true, true, LieuEv},
        CasType{38, nullptr, 0, nullptr, nullptr, false, false, Aucun},
        CasType{40, nullptr, 0, nullptr, nullptr, false, false, Aucun},
        CasType{41, "Révolution solaire", 3, Natales, MPla, true, true, LieuEv},
        CasType{42, "Révolution lunaire/composite", 16, Natales, "Maisons", true, true, LieuEv},
        CasType{43, nullptr, 0, nullptr, nullptr, false, false, Aucun},
        CasType{44, nullptr, 0, nullptr, nullptr, false, false, Aucun}),
    [](const testing::TestParamInfo<CasType>& i) { return "Code" + std::to_string(i.param.code); });

TEST(Detailleur, LunaisonsNaQueLeTitreEtLesLignesDeLaPersonne)
{
    // Code 10 has only two lines: a title with no event lines, then the person's details. Names
    // stay as stored, in lower case. Date is the legal time 16:30 while TU is 14:30, and the
    // coordinate strings become degrees and minutes with their direction.
    const ContenuDetailleur c = ContenuTheme(ThemeMain(10), "", {});
    ASSERT_EQ(c.Arbre.size(), 2U);
    EXPECT_TRUE(c.Arbre[0].Enfants.empty());
    EXPECT_EQ(Textes(c.Arbre[1].Enfants),
              (std::vector<std::string>{"Prénom: jean-marie", "Nom   : o'neil", "Date  : 17/05/1990 16:30",
                                        "Lieu  : Paris", "Pays  : France", "Lat.  : 48°52' Nord",
                                        "Lgt.  : 002°20' Est", "TU    : 17/05/1990 14:30"}));
}

TEST(Detailleur, LignesDEvenementsDesRevolutionsEtDuThemeProgresse)
{
    Theme rs = ThemeMain(4);
    // The solar return is placed at the residence, Lyon, and its TU line keeps the seconds,
    // 03:04:05.
    rs.SiecleTheme = DateHeureVersT(EncodeDateHeure(2026, 5, 17, 3, 4, 5));
    rs.Lieu = LieuDepuisCoordonnees(rs.Etre.Residence);
    EXPECT_EQ(Textes(ContenuTheme(rs, "", {}).Arbre[0].Enfants),
              (std::vector<std::string>{"TU    : 17/05/2026 03:04:05", "Lieu  : Lyon", "Pays  : France",
                                        "Lat.  : 45°45' Nord", "Lgt.  : 004°51' Est"}));

    Theme pr = ThemeMain(9);
    // 17 May plus 36 days is 22 June, with 14 days left in May and 22 in June. The time stays
    // 14:30 UT, and the place stays the birth place, Paris, which ThemeMain set.
    pr.SiecleTheme = pr.Etre.SiecleNatal + 36.0 / 36525.0; // 36 years: 36 days after birth
    EXPECT_EQ(Textes(ContenuTheme(pr, "", {}).Arbre[0].Enfants),
              (std::vector<std::string>{"Age   : 36", "TU    : 22/06/1990 14:30", "Lieu  : Paris", "Pays  : France",
                                        "Lat.  : 48°52' Nord", "Lgt.  : 002°20' Est"}));
}

TEST(Detailleur, ThemeMondialUneSeuleLigneTUEtPasDeMaisons)
{
    // Uses no house system with the Ascendant-and-MC mode. The mundane coordinates hold one TU
    // line with the 30 seconds dropped, and there is no houses heading at all.
    Theme th = ThemeMain(17, dmAuc, rpAstAscMc);
    th.SiecleTheme = DateHeureVersT(EncodeDateHeure(2026, 12, 13, 8, 15, 30));
    const ContenuDetailleur c = ContenuTheme(th, "", {});
    ASSERT_NE(Trouve(c.Arbre, "Coordonnées du thème"), nullptr);
    EXPECT_EQ(Textes(Trouve(c.Arbre, "Coordonnées du thème")->Enfants),
              (std::vector<std::string>{"TU    : 13/12/2026 08:15"}));
    EXPECT_EQ(Trouve(c.Arbre, "Maisons"), nullptr);
}

// ---- Houses ----

TEST(Detailleur, LignesDesMaisons)
{
    // The heading names the dmPla system that ThemeMain sets, while the cusps are ThemeMain's
    // equal houses, each at 15 degrees, so no minutes show. Cusps 1, 4, 7 and 10 read ASC, FC, DS
    // and MC, the rest Roman numerals, all right-aligned to four characters.
    const ContenuDetailleur c = ContenuTheme(ThemeMain(0), "", {});
    const LigneDetailleur* m = Trouve(c.Arbre, "Maisons Placide");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Image, 49);
    EXPECT_EQ(Textes(m->Enfants),
              (std::vector<std::string>{" ASC 15° Bélier", "  II 15° Taureau", " III 15° Gémeaux",
                                        "  FC 15° Cancer", "   V 15° Lion", "  VI 15° Vierge",
                                        "  DS 15° Balance", "VIII 15° Scorpion", "  IX 15° Sagittaire",
                                        "  MC 15° Capricorne", "  XI 15° Verseau", " XII 15° Poissons"}));
}

struct CasSansMaisons {
    int code;
    const char* entete; // nullptr: no houses heading at all
};

class SansMaisons : public testing::TestWithParam<CasSansMaisons> {};

// "Aucune": the natal chart loses its houses heading, the others keep it without lines;
// no Fortune, no part or point lines, no house counts.
TEST_P(SansMaisons, NiLignesNiFortuneNiComptes)
{
    const CasSansMaisons& cas = GetParam();
    // Every part and point is flagged and both lists are requested, yet with no houses none may be
    // listed. The Ascendant-and-MC mode is asked for, but only the bodies' signs are counted.
    Theme th = ThemeMain(cas.code, dmAuc, rpAstAscMc);
    th.Reglages.PartsVisibles.fill(true);
    th.Reglages.PointsVisibles.fill(true);
    OptionsDetailleur o;
    o.Parts = true;
    o.AutresPoints = true;
    const ContenuDetailleur c = ContenuTheme(th, "", o);
    const LigneDetailleur* m = Trouve(c.Arbre, "Maisons");
    if (cas.entete) {
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Texte, cas.entete);
        EXPECT_TRUE(m->Enfants.empty());
    } else {
        EXPECT_EQ(m, nullptr);
    }
    EXPECT_EQ(LigneAstre(c, "Fortune"), "<absent>");
    EXPECT_NE(LigneAstre(c, "Soleil"), "<absent>");
    // These headings may be absent; when present they must be empty.
    if (const LigneDetailleur* p = Trouve(c.Arbre, "Parts non-affichées")) {
        EXPECT_TRUE(p->Enfants.empty());
    }
    if (const LigneDetailleur* p = Trouve(c.Arbre, "Autres points non-affichés")) {
        EXPECT_TRUE(p->Enfants.empty());
    }
    // The distribution keeps only its signs part.
    const LigneDetailleur* rep = Entete(c, "Répartition");
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(Textes(rep->Enfants), (std::vector<std::string>{"Dans les signes"}));
    EXPECT_FALSE(c.Compte.AvecMaisons);
}

// The natal codes 0 and 25 and the mundane 17 drop the houses heading. The solar return 4 and the
// progressed 9 keep it as "Maisons Aucune", and the composite keeps a bare "Maisons".
INSTANTIATE_TEST_SUITE_P(Detailleur, SansMaisons,
                         testing::Values(CasSansMaisons{0, nullptr}, CasSansMaisons{25, nullptr},
                                         CasSansMaisons{4, "Maisons Aucune"}, CasSansMaisons{9, "Maisons Aucune"},
                                         CasSansMaisons{5, "Maisons"}, CasSansMaisons{17, nullptr}));

// ---- Distribution ----

struct CasRepartition {
    // mode is passed as the distribution mode, from 0 to 3, and maisons picks equal houses (dmEga)
    // or none (dmAuc).
    int mode;
    bool maisons;
};

class Repartition : public testing::TestWithParam<CasRepartition> {};

TEST_P(Repartition, ComptesEtLignes)
{
    const CasRepartition& cas = GetParam();
    const Theme th = ThemeMain(0, cas.maisons ? dmEga : dmAuc, cas.mode);

    // The count by hand: signs and equal houses of the longitudes in degrees.
    std::array<int, 4> el{};
    // An independent count from the degrees. el, qu and eq count by element, by quality and by
    // both; su, lu and ori count by house family. maisons holds each planet's house, or -1 without
    // houses.
    std::array<int, 3> qu{}, su{};
    std::array<int, 2> lu{}, ori{};
    std::array<std::array<int, 3>, 4> eq{};
    std::array<int, NbPlanetes> maisons{};
    maisons.fill(-1);
    // The sign index is s = deg / 30. The element is s % 4 in the order Feu, Terre, Air, Eau, and
    // the quality is s % 3 in the order Cardinale, Fixe, Mutable. The Sun at 135.5 gives s = 4, so
    // Feu and Fixe.
    const auto signe = [&](double deg) {
        const int s = static_cast<int>(deg / 30.0);
        ++el[static_cast<std::size_t>(s % 4)];
        ++qu[static_cast<std::size_t>(s % 3)];
        ++eq[static_cast<std::size_t>(s % 4)][static_cast<std::size_t>(s % 3)];
    };
    // Only the first NbPlanetes entries of Longitudes are counted.
    for (std::size_t i = 0; i < NbPlanetes; ++i) {
        signe(Longitudes[i]);
        if (!cas.maisons)
            continue;
        // Equal house index from the Ascendant at 15: the Sun at 135.5 gives 120.5 / 30, so h = 4,
        // the fifth house. h % 3 picks angular, succedent or cadent (the Sun is succedent). h >= 6
        // counts as Diurne, and h <= 2 or h >= 9 counts as Orientale (the Sun is Occidentale).
        const int h = static_cast<int>(std::fmod(Longitudes[i] - AscDegres + 360.0, 360.0) / 30.0);
        maisons[i] = h;
        ++su[static_cast<std::size_t>(h % 3)];
        ++lu[h >= 6 ? 0 : 1];
        ++ori[(h <= 2 || h >= 9) ? 0 : 1];
    }
    // Modes 1 and 3 add the Ascendant (15 Aries), and modes 2 and 3 add the MC (285 Capricorn).
    // They add to the sign counts only, and only when houses exist.
    if (cas.maisons && (cas.mode == 1 || cas.mode == 3))
        signe(AscDegres);
    if (cas.maisons && (cas.mode == 2 || cas.mode == 3))
        signe(AscDegres + 270.0);

    const RepartitionTheme r = CompteRepartition(th);
    EXPECT_EQ(r.Elements, el);
    EXPECT_EQ(r.Qualites, qu);
    // Masculine is Fire plus Air; feminine is Earth plus Water.
    EXPECT_EQ(r.Polarites, (std::array<int, 2>{el[0] + el[2], el[1] + el[3]}));
    EXPECT_EQ(r.AvecMaisons, cas.maisons);
    EXPECT_EQ(r.Successions, su);
    EXPECT_EQ(r.Luminosites, lu);
    EXPECT_EQ(r.Orientations, ori);
    EXPECT_EQ(r.ElementsQualites, eq);
    EXPECT_EQ(r.Maisons, maisons);
    // The 4 x 3 table holds every count of the element family, angles included.
    for (std::size_t e = 0; e < 4; ++e)
        EXPECT_EQ(r.ElementsQualites[e][0] + r.ElementsQualites[e][1] + r.ElementsQualites[e][2], r.Elements[e]);

    // The tree's distribution heading names the mode and carries picture 10. Its sign lines show
    // the same counts as the hand count, with the labels padded to one width.
    const ContenuDetailleur c = ContenuTheme(th, "", {});
    const LigneDetailleur* rep = Entete(c, "Répartition");
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->Texte, "Répartition " + std::string(NomModeRepartition(cas.mode)));
    EXPECT_EQ(rep->Image, 10);
    const LigneDetailleur* signes = Trouve(rep->Enfants, "Dans les signes");
    ASSERT_NE(signes, nullptr);
    const auto n = [](int v) { return std::to_string(v); };
    EXPECT_EQ(Textes(signes->Enfants),
              (std::vector<std::string>{"Elément Feu       : " + n(el[0]), "Elément Terre     : " + n(el[1]),
                                        "Elément Air       : " + n(el[2]), "Elément Eau       : " + n(el[3]),
                                        "Qualité Cardinale : " + n(qu[0]), "Qualité Fixe      : " + n(qu[1]),
                                        "Qualité Mutable   : " + n(qu[2]),
                                        "Polarité Masculine: " + n(el[0] + el[2]),
                                        "Polarité Féminine : " + n(el[1] + el[3])}));
    const LigneDetailleur* dansMaisons = Trouve(rep->Enfants, "Dans les maisons");
    // The houses sub-list exists exactly when houses do.
    ASSERT_EQ(dansMaisons != nullptr, cas.maisons);
    if (dansMaisons) {
        EXPECT_EQ(Textes(dansMaisons->Enfants),
                  (std::vector<std::string>{"Maison Angulaire  : " + n(su[0]), "Maison Succédente : " + n(su[1]),
                                            "Maison Cadente    : " + n(su[2]), "Maison Diurne     : " + n(lu[0]),
                                            "Maison Nocturne   : " + n(lu[1]), "Maison Orientale  : " + n(ori[0]),
                                            "Maison Occidentale: " + n(ori[1])}));
    }
}

INSTANTIATE_TEST_SUITE_P(Detailleur, Repartition,
                         testing::Values(CasRepartition{0, true}, CasRepartition{1, true}, CasRepartition{2, true},
                                         CasRepartition{3, true}, CasRepartition{0, false}, CasRepartition{1, false},
                                         CasRepartition{2, false}, CasRepartition{3, false}));

TEST(Detailleur, AscendantEnBelierEtMCEnCapricorneAjoutentAuxSignesSeulement)
{
    // The Ascendant at 15 Aries is Feu, Cardinale and masculine; the MC at 285 Capricorn is Terre,
    // Cardinale and feminine. Adding both moves Fire and Earth by one, Cardinal by two and each
    // polarity by one, and leaves every house count unchanged.
    const RepartitionTheme sans = CompteRepartition(ThemeMain(0, dmEga, rpAstres));
    const RepartitionTheme avec = CompteRepartition(ThemeMain(0, dmEga, rpAstAscMc));
    EXPECT_EQ(avec.Elements[0], sans.Elements[0] + 1);
    EXPECT_EQ(avec.Elements[1], sans.Elements[1] + 1);
    EXPECT_EQ(avec.Elements[2], sans.Elements[2]);
    EXPECT_EQ(avec.Elements[3], sans.Elements[3]);
    EXPECT_EQ(avec.Qualites[0], sans.Qualites[0] + 2);
    EXPECT_EQ(avec.Polarites[0], sans.Polarites[0] + 1);
    EXPECT_EQ(avec.Polarites[1], sans.Polarites[1] + 1);
    EXPECT_EQ(avec.Successions, sans.Successions);
    EXPECT_EQ(avec.Luminosites, sans.Luminosites);
    EXPECT_EQ(avec.Orientations, sans.Orientations);
}

struct CasTitreRepartition {
    int code;
    const char* titre;
};

class TitreRepartition : public testing::TestWithParam<CasTitreRepartition> {};

TEST_P(TitreRepartition, ModeSelonLeCode)
{
    // With rpAstAsc, codes 0, 4 and 29 show the mode as "Astres,ASC". Codes 5, 16, 25, 33 and 42
    // show a bare "Répartition".
    const ContenuDetailleur c = ContenuTheme(ThemeMain(GetParam().code, dmPla, rpAstAsc), "", {});
    const LigneDetailleur* rep = Entete(c, "Répartition");
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->Texte, GetParam().titre);
}

INSTANTIATE_TEST_SUITE_P(Detailleur, TitreRepartition,
                         testing::Values(CasTitreRepartition{0, "Répartition Astres,ASC"},
                                         CasTitreRepartition{4, "Répartition Astres,ASC"},
                                         CasTitreRepartition{5, "Répartition"},
                                         CasTitreRepartition{16, "Répartition"},
                                         CasTitreRepartition{25, "Répartition"},
                                         CasTitreRepartition{29, "Répartition Astres,ASC"},
                                         CasTitreRepartition{33, "Répartition"},
                                         CasTitreRepartition{42, "Répartition"}));

TEST(Detailleur, OptionRepartitionRetireLeNoeudEtLesCamemberts)
{
    // Turning the option off removes the distribution heading and clears the pie flag, which is on
    // by default.
    OptionsDetailleur o;
    o.Repartition = false;
    const ContenuDetailleur c = ContenuTheme(ThemeMain(0), "", o);
    EXPECT_EQ(Entete(c, "Répartition"), nullptr);
    EXPECT_FALSE(c.Repartition);
    EXPECT_TRUE(ContenuTheme(ThemeMain(0), "", {}).Repartition);
}

// ---- Grids, pages and moving bodies by code ----

struct CasDrapeaux {
    // grilles is expected for all three grid flags together, since every display switch is on, and
    // camemberts is the distribution flag. pagesPersonne also decides whether IdEtre is reported.
    // mobiles says whether the heading named after the working date appears.
    int code;
    int idEtre;
    bool grilles;        // grids follow the switches (all on here)
    bool camemberts;
    bool pagesPersonne;
    bool mobiles;        // the moving-bodies node
};

class DrapeauxParCode : public testing::TestWithParam<CasDrapeaux> {};

TEST_P(DrapeauxParCode, GrillesPagesEtMobiles)
{
    const CasDrapeaux& cas = GetParam();
    Theme th = ThemeMain(cas.code);
    th.Etre.IdEtre = cas.idEtre;
    // All six display switches are on, so any grid flag left false comes from the code.
    th.Affichage = AffichageTheme{true, true, true, true, true, true};
    const ContenuDetailleur c = ContenuTheme(th, "", {});
    EXPECT_EQ(c.GrilleNatale, cas.grilles);
    EXPECT_EQ(c.GrilleTransits, cas.grilles);
    EXPECT_EQ(c.GrilleProgressions, cas.grilles);
    EXPECT_EQ(c.Repartition, cas.camemberts);
    EXPECT_EQ(c.PagesPersonne, cas.pagesPersonne);
    // IdEtre is passed on only with the person pages, and is 0 otherwise.
    EXPECT_EQ(c.IdEtre, cas.pagesPersonne ? cas.idEtre : 0);
    EXPECT_EQ(Trouve(c.Arbre, "(13/12/2026 12:00)") != nullptr, cas.mobiles);
}

// Person pages need a nonzero IdEtre, so code 0 with id 0 has none. The comparison 6 raises
// nothing, lunations 10 raises only the pages, and the distribution codes 26, 29 and 37 raise only
// the pies. The composite 5, horary 16, mundane 17 and codes 41 and 42 have no person pages.
INSTANTIATE_TEST_SUITE_P(
    Detailleur, DrapeauxParCode,
    testing::Values(CasDrapeaux{0, 7, true, true, true, true}, CasDrapeaux{0, 0, true, true, false, true},
                    CasDrapeaux{4, 7, true, true, true, true}, CasDrapeaux{5, 7, true, true, false, true},
                    CasDrapeaux{6, 7, false, false, false, false}, CasDrapeaux{9, 7, true, true, true, true},
                    CasDrapeaux{10, 7, false, false, true, false}, CasDrapeaux{16, 7, true, true, false, true},
                    CasDrapeaux{17, 0, true, true, false, true},
                    // Text windows never compute moving bodies.
                    CasDrapeaux{18, 7, false, false, true, false}, CasDrapeaux{19, 7, false, false, true, false},
                    CasDrapeaux{21, 7, false, false, true, true}, CasDrapeaux{24, 7, false, false, true, false},
                    CasDrapeaux{26, 7, false, true, false, false}, CasDrapeaux{29, 7, false, true, false, false},
                    CasDrapeaux{37, 7, false, true, false, false}, CasDrapeaux{41, 7, true, true, false, true},
                    CasDrapeaux{42, 7, false, true, false, true}, CasDrapeaux{44, 7, false, false, true, false}));

TEST(Detailleur, GrillesSuiventLesInterrupteursDuTheme)
{
    Theme th = ThemeMain(0);
    // Each grid flag follows its own display switch, so mixed switches give mixed flags.
    th.Affichage = AffichageTheme{false, true, false, true, true, false};
    const ContenuDetailleur c = ContenuTheme(th, "", {});
    EXPECT_FALSE(c.GrilleNatale);
    EXPECT_FALSE(c.GrilleTransits);
    EXPECT_TRUE(c.GrilleProgressions);
}

TEST(Detailleur, AstresMobilesSansSecondesEtSymboliquesSansMarques)
{
    Theme th = ThemeMain(0);
    // Seconds are asked for, yet moving bodies show minutes only: the transit Sun at 135.5125
    // reads 15°30'. The visible lists pick Sun, Mercury, Lilith and Fortune for transits, the Moon
    // for secondary progressions, and Mercury and Lilith for symbolic ones. The children come in
    // that order.
    th.Affichage = AffichageTheme{true, true, false, true, false, true};
    th.Reglages.TransitsVisibles = ParAstre<bool>{true, false, true, false, false, false, false,
                                                  false, false, false, false, false, true, true};
    th.Reglages.ProgresVisibles = ParAstre<bool>{false, true, false, false, false, false, false,
                                                 false, false, false, false, false, false, false};
    th.Reglages.ProgSymVisibles = ParAstre<bool>{false, false, true, false, false, false, false,
                                                 false, false, false, false, false, true, false};
    th.TrBel[plSol] = Radians(135.5125);
    th.TrBel[plMer] = Radians(153.12);
    th.TrBel[plLil] = Radians(180.5);
    th.TrBel[plFor] = Radians(33.0);
    th.TrRetro[IndiceRetro(plMer)] = true;
    th.PsBel[plLun] = Radians(10.2525);
    th.SyBel[plMer] = Radians(153.12);
    th.SyBel[plLil] = Radians(180.5);
    OptionsDetailleur o;
    o.Secondes = true;
    const ContenuDetailleur c = ContenuTheme(th, "", o);
    const LigneDetailleur* m = Trouve(c.Arbre, "(13/12/2026 12:00)");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Image, 45);
    ASSERT_EQ(m->Enfants.size(), 3U);
    EXPECT_EQ(m->Enfants[0].Texte, "Transits");
    // Transit Mercury carries its R, and transit Lilith takes the letter C under these default
    // settings.
    EXPECT_EQ(Textes(m->Enfants[0].Enfants),
              (std::vector<std::string>{"   Soleil 15°30' Lion", "  Mercure 03°07'R Vierge",
                                        " Lilith C 00°30' Balance", "  Fortune 03° Taureau"}));
    EXPECT_EQ(m->Enfants[1].Texte, "Progressions secondaires");
    EXPECT_EQ(Textes(m->Enfants[1].Enfants), (std::vector<std::string>{"     Lune 10°15' Bélier"}));
    EXPECT_EQ(m->Enfants[2].Texte, "Progressions symboliques");
    // Symbolic lines have no R column and name Lilith without a letter.
    EXPECT_EQ(Textes(m->Enfants[2].Enfants),
              (std::vector<std::string>{"  Mercure 03°07' Vierge", "   Lilith 00°30' Balance"}));
}

// ---- Sub-lists ----

TEST(Detailleur, SousListesDuThemeNatal)
{
    Theme th = ThemeMain(0);
    // Only the Sun and Mars are visible. The sabian degree is one above the whole degree, so the
    // Sun at 15.5 Lion gives 16 and Mars at 5 Cancer gives 6. Declinations of 15.5 and -5.25 read
    // 15°30' N and 05°15' S. The daily step keeps its sign and seconds: 0.958 x 60 = 57.48' and
    // 0.48 x 60 = 28.8", shown as 00°57'28", while -0.1255 gives 07'31".
    th.Reglages.AstresVisibles = ParAstre<bool>{true, false, false, false, true, false, false,
                                                false, false, false, false, false, false, false};
    th.PlDecl[plSol] = Radians(15.5);
    th.PlDecl[plMar] = Radians(-5.25);
    th.PlVit[plSol] = Radians(0.958);
    th.PlVit[plMar] = Radians(-0.1255);
    OptionsDetailleur o;
    o.Sabian = o.Declinaison = o.PasJournalier = true;
    const ContenuDetailleur c = ContenuTheme(th, "", o);
    const LigneDetailleur* astres = Trouve(c.Arbre, "Astres");
    ASSERT_NE(astres, nullptr);
    EXPECT_EQ(Textes(astres->Enfants),
              (std::vector<std::string>{"Longitude", "Degré sabian", "Déclinaison", "Pas journalier"}));
    EXPECT_EQ(Textes(astres->Enfants[0].Enfants),
              (std::vector<std::string>{"   Soleil 15°30' Lion", "     Mars 05°  Cancer"}));
    EXPECT_EQ(Textes(astres->Enfants[1].Enfants),
              (std::vector<std::string>{"   Soleil 16° Lion", "     Mars 06° Cancer"}));
    EXPECT_EQ(Textes(astres->Enfants[2].Enfants),
              (std::vector<std::string>{"   Soleil 15°30' N", "     Mars 05°15' S"}));
    EXPECT_EQ(Textes(astres->Enfants[3].Enfants),
              (std::vector<std::string>{"   Soleil  00°57'28\"", "     Mars -00°07'31\""}));

    // Only the sabian list for a composite; search windows list the bodies directly.
    th.TypeTheme = 5;
    EXPECT_EQ(Textes(Trouve(ContenuTheme(th, "", o).Arbre, "Astres")->Enfants),
              (std::vector<std::string>{"Longitude", "Degré sabian"}));
    // Code 18 lists the body lines directly, with no sub-list headings.
    th.TypeTheme = 18;
    EXPECT_EQ(Textes(Trouve(ContenuTheme(th, "", o).Arbre, "Astres")->Enfants),
              (std::vector<std::string>{"   Soleil 15°30' Lion", "     Mars 05°  Cancer"}));
}

// ---- Parts and points ----

TEST(Detailleur, PartsEtPointsPortentLeurIndice)
{
    // Only the Professionnelle part and the Nadir, Est and Gaïa points are flagged. 100.5 reads
    // 10°30' Cancer, Nadir at 105 reads 15° Cancer, and Gaïa at 315.5 reads 15°30' Verseau. Point
    // names are right-aligned to thirteen characters. Each listed line records its own index in
    // Part or Point and -1 in the other.
    Theme th = ThemeMain(0);
    th.Reglages.PartsVisibles.fill(false);
    th.Reglages.PartsVisibles[paPro] = true;
    th.PaBel[paPro] = Radians(100.5);
    th.Reglages.PointsVisibles.fill(false);
    th.Reglages.PointsVisibles[ptNad] = true;
    th.Reglages.PointsVisibles[ptEst] = true; // no formula: never listed
    th.Reglages.PointsVisibles[ptGai] = true;
    th.PtBel[ptNad] = Radians(105.0);
    th.PtBel[ptGai] = Radians(315.5);
    OptionsDetailleur o;
    o.Parts = o.AutresPoints = true;
    const ContenuDetailleur c = ContenuTheme(th, "", o);
    const LigneDetailleur* parts = Trouve(c.Arbre, "Parts non-affichées");
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->Image, 71);
    ASSERT_EQ(parts->Enfants.size(), 1U);
    EXPECT_EQ(parts->Enfants[0].Texte, "Professionnelle 10°30' Cancer");
    EXPECT_EQ(parts->Enfants[0].Part, paPro);
    EXPECT_EQ(parts->Enfants[0].Point, -1);
    const LigneDetailleur* points = Trouve(c.Arbre, "Autres points non-affichés");
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->Image, 80);
    ASSERT_EQ(points->Enfants.size(), 2U);
    EXPECT_EQ(points->Enfants[0].Texte, "        Nadir 15° Cancer");
    EXPECT_EQ(points->Enfants[0].Point, ptNad);
    EXPECT_EQ(points->Enfants[1].Texte, "         Gaïa 15°30' Verseau");
    EXPECT_EQ(points->Enfants[1].Point, ptGai);
    EXPECT_EQ(points->Enfants[1].Part, -1);
    // Nothing else carries an index.
    for (const LigneDetailleur& l : c.Arbre) {
        if (&l == parts || &l == points)
            continue;
        for (const LigneDetailleur& e : l.Enfants) {
            EXPECT_TRUE(e.Part == -1 && e.Point == -1) << e.Texte;
        }
    }
    // Both headings stand even when nothing is flagged; codes outside the natal family have neither.
    th.Reglages.PartsVisibles.fill(false);
    th.Reglages.PointsVisibles.fill(false);
    const ContenuDetailleur vide = ContenuTheme(th, "", o);
    ASSERT_NE(Trouve(vide.Arbre, "Parts non-affichées"), nullptr);
    EXPECT_TRUE(Trouve(vide.Arbre, "Parts non-affichées")->Enfants.empty());
    ASSERT_NE(Trouve(vide.Arbre, "Autres points non-affichés"), nullptr);
    // The solar return code 4 has no parts heading.
    th.TypeTheme = 4;
    EXPECT_EQ(Trouve(ContenuTheme(th, "", o).Arbre, "Parts non-affichées"), nullptr);
}

// ---- Two persons ----

TEST(Detailleur, ComparaisonListeChaqueThemeSousSonNom)
{
    // Compares two code 6 charts. B's names are capitalised for display, and its Sun at 200.25
    // reads 20°15' Balance. Its retrograde Mercury at 3.5 reads 03°30'R Bélier, and its Ascendant
    // at 100 reads 10° Cancer. Only A's visible list is set, and both body lists show the same
    // four bodies.
    Comparaison cmp;
    cmp.A = ThemeMain(6);
    cmp.B = ThemeMain(6);
    cmp.B.Etre.Prenom = "ÉLODIE";
    cmp.B.Etre.Nom = "de la tour";
    cmp.B.PlBel[plSol] = Radians(200.25);
    cmp.B.PlBel[plMer] = Radians(3.5);
    cmp.B.PlRetro[IndiceRetro(plMer)] = true;
    for (std::size_t k = 0; k < NbMaisons; ++k)
        cmp.B.MsBel[k] = Centrer(Radians(100.0 + 30.0 * static_cast<double>(k)));
    cmp.A.Reglages.AstresVisibles = ParAstre<bool>{true, false, true, false, false, false, false,
                                                   false, false, false, true, false, true, false};
    const ContenuDetailleur c = ContenuComparaison(cmp, "", {});
    const LigneDetailleur* coord = Trouve(c.Arbre, "Coordonnées natales");
    ASSERT_NE(coord, nullptr);
    EXPECT_EQ(Textes(coord->Enfants),
              (std::vector<std::string>{"1: Jean-Marie O'Neil", "2: Élodie De La Tour"}));
    // Each person's coordinates have eight detail lines, the same count as the lunations chart's
    // person lines.
    EXPECT_EQ(coord->Enfants[1].Enfants.size(), 8U);
    const LigneDetailleur* m = Trouve(c.Arbre, "Maisons");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Texte, "Maisons");
    ASSERT_EQ(m->Enfants.size(), 2U);
    EXPECT_EQ(m->Enfants[1].Enfants[0].Texte, " ASC 10° Cancer");
    const LigneDetailleur* a = Trouve(c.Arbre, "Astres");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->Enfants.size(), 2U);
    EXPECT_EQ(Textes(a->Enfants[0].Enfants),
              (std::vector<std::string>{" Soleil 15°30' Lion", "Mercure 03°07'  Vierge", "d. Nord 10° Gémeaux",
                                        " Lilith 00°30' Balance"}));
    EXPECT_EQ(Textes(a->Enfants[1].Enfants),
              (std::vector<std::string>{" Soleil 20°15' Balance", "Mercure 03°30'R Bélier", "d. Nord 10° Gémeaux",
                                        " Lilith 00°30' Balance"}));
    EXPECT_EQ(Entete(c, "Répartition"), nullptr);
    EXPECT_FALSE(c.PagesPersonne);
}

// type is the code passed to ContenuDeuxThemes: 44 for a natal chart with its solar return, 43 for
// two natal charts. pages says whether person pages are expected.
struct CasDeuxThemes {
    int type;
    int idEtre;
    bool pages;
};

class DeuxThemes : public testing::TestWithParam<CasDeuxThemes> {};

TEST_P(DeuxThemes, ArbreEtPages)
{
    const CasDeuxThemes& cas = GetParam();
    Theme natal = ThemeMain(0);
    natal.Etre.IdEtre = cas.idEtre;
    // The natal chart shows the Sun, Mercury and Fortune. Mercury is flagged retrograde, yet the
    // two-chart lines below show no R column.
    natal.Reglages.AstresVisibles = ParAstre<bool>{true, false, true, false, false, false, false,
                                                   false, false, false, false, false, false, true};
    natal.PlRetro[IndiceRetro(plMer)] = true;
    // The solar return shares the person but sits in Lyon, is dated with seconds and has no
    // houses.
    Theme rs = ThemeMain(4);
    rs.Etre = natal.Etre;
    rs.SiecleTheme = DateHeureVersT(EncodeDateHeure(2026, 5, 17, 3, 4, 5));
    rs.Lieu = LieuDepuisCoordonnees(rs.Etre.Residence);
    rs.Reglages.SystemeMaisons = dmAuc;
    rs.MsBel = {};
    OptionsDetailleur o;
    o.Secondes = true;
    // Two-chart content never raises grid or pie flags, and person pages need code 44 with a
    // nonzero IdEtre.
    const ContenuDetailleur c = ContenuDeuxThemes(natal, rs, cas.type, o);
    EXPECT_EQ(c.PagesPersonne, cas.pages);
    EXPECT_FALSE(c.GrilleNatale || c.GrilleTransits || c.GrilleProgressions || c.Repartition);
    const bool rev = cas.type == 44;
    ASSERT_EQ(c.Arbre.size(), 4U);
    EXPECT_EQ(c.Arbre[0].Texte, rev ? "Th. Natal et Rév. Solaire" : "Th. Natals superposés");
    EXPECT_EQ(c.Arbre[0].Image, rev ? 3 : 46);
    EXPECT_TRUE(c.Arbre[0].Majuscules);
    // The houses heading takes the first chart's system name and holds one list per chart.
    EXPECT_EQ(Textes(c.Arbre),
              (std::vector<std::string>{c.Arbre[0].Texte, "Coordonnées natales", "Maisons Placide", "Astres du thème"}));
    // Code 44 names the two charts by their kind. Code 43 names both after the person, whose
    // detail lines are then identical.
    const std::string n1 = rev ? "1: Thème natal" : "1: Jean-Marie O'Neil";
    const std::string n2 = rev ? "2: Révolution solaire" : "2: Jean-Marie O'Neil";
    EXPECT_EQ(Textes(c.Arbre[1].Enfants), (std::vector<std::string>{n1, n2}));
    const std::vector<std::string> retour{"TU    : 17/05/2026 03:04:05", "Lieu  : Lyon", "Pays  : France",
                                          "Lat.  : 45°45' Nord", "Lgt.  : 004°51' Est"};
    EXPECT_EQ(Textes(c.Arbre[1].Enfants[1].Enfants), rev ? retour : Textes(c.Arbre[1].Enfants[0].Enfants));
    // The second chart has no houses: no cusp lines and no Fortune for it.
    EXPECT_EQ(c.Arbre[2].Enfants[0].Enfants.size(), 12U);
    EXPECT_TRUE(c.Arbre[2].Enfants[1].Enfants.empty());
    EXPECT_EQ(Textes(c.Arbre[3].Enfants[0].Enfants),
              (std::vector<std::string>{" Soleil 15°30' Lion", "Mercure 03°07' Vierge", "Fortune 03° Taureau"}));
    EXPECT_EQ(Textes(c.Arbre[3].Enfants[1].Enfants),
              (std::vector<std::string>{" Soleil 15°30' Lion", "Mercure 03°07' Vierge"}));
}

INSTANTIATE_TEST_SUITE_P(Detailleur, DeuxThemes,
                         testing::Values(CasDeuxThemes{44, 7, true}, CasDeuxThemes{44, 0, false},
                                         CasDeuxThemes{43, 7, false}));

// ---- Display names ----

struct CasNom {
    // JointPreNomPsd joins first name, name and pseudonym with single spaces, dropping empty parts
    // and leading spaces. joint is its expected result, and affiche is the expected output of
    // CapitaliseNomUtf8 applied to joint.
    const char* prenom;
    const char* nom;
    const char* pseudo;
    const char* joint;
    const char* affiche;
};

class NomsAffiches : public testing::TestWithParam<CasNom> {};

TEST_P(NomsAffiches, JointEtCapitalise)
{
    const CasNom& cas = GetParam();
    EXPECT_EQ(JointPreNomPsd(cas.prenom, cas.nom, cas.pseudo), cas.joint);
    EXPECT_EQ(CapitaliseNomUtf8(cas.joint), cas.affiche);
}

// Capitalisation upper-cases the first letter of each word and any letter after a hyphen or
// apostrophe, and lower-cases the rest. It does so across accented, Polish and Cyrillic letters,
// so "d'ÉVRY" becomes "D'Évry". A trailing hyphen with nothing after it is left as it is.
INSTANTIATE_TEST_SUITE_P(
    Detailleur, NomsAffiches,
    testing::Values(CasNom{"jean-marie", "o'neil", "", "jean-marie o'neil", "Jean-Marie O'Neil"},
                    CasNom{"", "DUPONT", "", "DUPONT", "Dupont"},
                    CasNom{"  anne", "", "la rousse", "anne la rousse", "Anne La Rousse"},
                    CasNom{"ÉLODIE", "d'ÉVRY", "", "ÉLODIE d'ÉVRY", "Élodie D'Évry"},
                    CasNom{"łukasz", "żółć", "", "łukasz żółć", "Łukasz Żółć"},
                    CasNom{"ольга", "ИВАНОВА", "", "ольга ИВАНОВА", "Ольга Иванова"},
                    CasNom{"x", "y-", "", "x y-", "X Y-"}));

} // namespace
