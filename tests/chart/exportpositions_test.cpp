// The cell layouts of the spreadsheet export, read from the sheet the layout computes.
#include "aides.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/exportpositions.h"
#include "chart/pipeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace kelvarinth {
namespace {

using test::DH;
using test::Personne;

// Text of cell (r, c), 1-based as the layouts are described; nullopt when empty or a number.
std::optional<std::string> T(const FeuilleClasseur& f, int r, int c)
{
    // Cellule takes 0-based coordinates and returns a pointer that is null for a cell never
    // written, so both the absent and the numeric case give nullopt.
    const CelluleClasseur* x = f.Cellule(r - 1, c - 1);
    if (!x || x->estNombre)
        return std::nullopt;
    return x->texte;
}

// Number held by cell (r, c), 1-based, or nullopt when the cell is absent or holds text; callers
// compare it exactly, so 48.0 must be stored whole.
std::optional<double> N(const FeuilleClasseur& f, int r, int c)
{
    const CelluleClasseur* x = f.Cellule(r - 1, c - 1);
    if (!x || !x->estNombre)
        return std::nullopt;
    return x->nombre;
}

// Row of the first cell of column `c` holding `texte`, 0 when none.
int Ligne(const FeuilleClasseur& f, int c, const std::string& texte)
{
    // Keys are 0-based (row, column) pairs; the match is the first met in the iteration order of
    // Cellules, and the row is returned 1-based so that 0 can mean none.
    for (const auto& [p, x] : f.Cellules())
        if (p.second == c - 1 && !x.estNombre && x.texte == texte)
            return p.first + 1;
    return 0;
}

// Section titles of an LGN sheet, in order.
std::vector<std::string> Titres(const FeuilleClasseur& f)
{
    // Only texts in this fixed list count, so labels such as "Date" in column 1 are ignored; a
    // title written twice would be appended twice.
    static const std::vector<std::string> tous{"COORDONNEES", "MAISONS", "LONGITUDES", "ASPECTS", "DEGRES SABIANS",
                                               "DECLINAISONS", "PAS JOURNALIER", "LISTE DES PARTS", "TRANSITS",
                                               "ASPECTS EN TRANSIT", "PROGRESSIONS SECONDAIRES",
                                               "ASPECTS EN PROGRESSION SECONDAIRE", "PROGRESSIONS SYMBOLIQUES"};
    std::vector<std::string> t;
    for (const auto& [p, x] : f.Cellules())
        if (p.second == 0 && !x.estNombre)
            for (const std::string& s : tous)
                if (x.texte == s)
                    t.push_back(s);
    return t;
}

// The first flag shows natal aspects and the second sets the other five display flags together;
// InitThemeNatal runs before CalculeThemeGraphique, the order every theme here follows.
Theme Natal(bool aspects = true, bool mobiles = true)
{
    Theme th;
    th.Reglages = ParametresParDefaut(0);
    th.Affichage = AffichageTheme{aspects, mobiles, mobiles, mobiles, mobiles, mobiles};
    PersonneTheme p = Personne(DH(1990, 5, 17, 14, 30));
    // Trailing blanks let the LGN2 test check that the pseudonym is trimmed to "Martin Clo".
    p.Pseudo = "Clo  ";
    // Legal time two hours after the 14:30 universal time, so the sheet's legal date row (16:30)
    // and universal time row (14:30) can be told apart.
    p.TpsLegal = DH(1990, 5, 17, 16, 30);
    p.TpsLegalConnu = true;
    InitThemeNatal(th, p, DH(2026, 12, 13, 12, 0));
    CalculeThemeGraphique(th);
    return th;
}

// ---- Reading the layout value ----

struct CasFormat {
    // Input string, then the expected genre, version, normalised text and positionErreur.
    const char* valeur;
    bool colonnes;
    double version;
    const char* texte;
    int erreur;
};

class LectureFormat : public ::testing::TestWithParam<CasFormat> {};

TEST_P(LectureFormat, GenreVersionEtErreur)
{
    const CasFormat& c = GetParam();
    const FormatExport f = LitFormatExport(c.valeur);
    EXPECT_EQ(f.colonnes, c.colonnes);
    EXPECT_DOUBLE_EQ(f.version, c.version);
    EXPECT_EQ(f.texte, c.texte);
    EXPECT_EQ(f.positionErreur, c.erreur);
}

// Expected error positions differ by fault: 2 for "LGN3,1", 1 for "LGNx" and "LGN", 4 for
// "COL1.5.2"; "COL3", "TAB1" and the empty string fall back with position 0.
INSTANTIATE_TEST_SUITE_P(
    Valeurs, LectureFormat,
    ::testing::Values(CasFormat{"LGN1", false, 1.0, "LGN1", 0}, CasFormat{"LGN2", false, 2.0, "LGN2", 0},
                      CasFormat{"LGN3.1", false, 3.1, "LGN3.1", 0}, CasFormat{"LGN4", false, 4.0, "LGN4", 0},
                      CasFormat{"COL1", true, 1.0, "COL1", 0}, CasFormat{"COL2", true, 2.0, "COL2", 0},
                      // Odd values still export: as LGN2.
                      CasFormat{"COL3", false, 2.0, "LGN2", 0}, CasFormat{"TAB1", false, 2.0, "LGN2", 0},
                      CasFormat{"", false, 2.0, "LGN2", 0}, CasFormat{"LGN3,1", false, 2.0, "LGN2", 2},
                      CasFormat{"LGNx", false, 2.0, "LGN2", 1}, CasFormat{"LGN", false, 2.0, "LGN2", 1},
                      CasFormat{"COL1.5.2", false, 2.0, "LGN2", 4}));

TEST(ExportPositions, TypesRefusesEtAcceptes)
{
    // Only the listed type codes are checked; the streamed value appears in the failure message.
    for (int t : {0, 4, 5, 7, 8, 9, 16, 17, 41, 42})
        EXPECT_TRUE(TypeExportable(t)) << t;
    for (int t : {1, 2, 3, 6, 10, 15, 18, 30, 40, 43, 44})
        EXPECT_FALSE(TypeExportable(t)) << t;
}

TEST(ExportPositions, MajusculesEtDates)
{
    EXPECT_EQ(MajusculesFrancais("Thème natal"), "THÈME NATAL");
    EXPECT_EQ(MajusculesFrancais("Révolution lunaire à œil"), "RÉVOLUTION LUNAIRE À ŒIL");
    // Seconds are dropped, not rounded: 04:09:59 prints as 04:09, and day and month are
    // zero-padded.
    EXPECT_EQ(TexteDateHeureExport(DH(1990, 5, 7, 4, 9, 59)), "07/05/1990 04:09");
}

// ---- LGN ----

TEST(ExportPositions, Lgn2DuThemeNatal)
{
    const Theme th = Natal();
    const FeuilleClasseur f = FeuillePositions(th, LitFormatExport("LGN2"));
    EXPECT_EQ(T(f, 1, 1), "FORMAT");
    EXPECT_EQ(T(f, 1, 2), "LGN2");
    EXPECT_EQ(T(f, 3, 1), "Thème");
    EXPECT_EQ(T(f, 3, 2), "THÈME NATAL");
    EXPECT_EQ(T(f, 4, 2), "Claire");
    EXPECT_EQ(T(f, 5, 2), "Martin Clo");  // trailing blanks of the pseudonym removed
    EXPECT_EQ(T(f, 6, 1), "Date");        // no "Sexe" row below version 3
    EXPECT_EQ(T(f, 6, 2), "17/05/1990 16:30");
    // Cellule(5, 1) is 0-based, that is row 6, column 2: the legal date cell carries the arobase
    // flag.
    EXPECT_TRUE(f.Cellule(5, 1)->arobase);
    EXPECT_EQ(T(f, 7, 2), "France");
    EXPECT_EQ(T(f, 8, 2), "Paris");
    EXPECT_EQ(T(f, 9, 2), "48°52' Nord");
    EXPECT_EQ(T(f, 10, 2), "002°20' Est");
    EXPECT_EQ(T(f, 11, 1), "Temps Universel");
    EXPECT_EQ(T(f, 11, 2), "17/05/1990 14:30");
    // 0-based row 9, column 6, where LGN3 puts the hemisphere letter; LGN2 writes no detail
    // column.
    EXPECT_FALSE(f.Cellule(8, 5));  // no detail
    // LGN2 leaves out COORDONNEES, ASPECTS and both aspect-in-motion sections.
    EXPECT_EQ(Titres(f), (std::vector<std::string>{"MAISONS", "LONGITUDES", "DEGRES SABIANS", "DECLINAISONS",
                                                   "PAS JOURNALIER", "LISTE DES PARTS", "TRANSITS",
                                                   "PROGRESSIONS SECONDAIRES", "PROGRESSIONS SYMBOLIQUES"}));
    // Universal time fills row 11 and row 12 stays empty, so the first section starts at 13.
    EXPECT_EQ(Ligne(f, 1, "MAISONS"), 13);
}

TEST(ExportPositions, Lgn3AjouteSexeDetailEtAspectsSansEcarts)
{
    const Theme th = Natal();
    // The COORDONNEES title at row 3 and the Sexe row push the identity rows one further than in
    // LGN2.
    const FeuilleClasseur f = FeuillePositions(th, LitFormatExport("LGN3"));
    EXPECT_EQ(T(f, 3, 1), "COORDONNEES");
    EXPECT_EQ(T(f, 7, 1), "Sexe");
    EXPECT_EQ(T(f, 7, 2), "Féminin");
    const int lat = Ligne(f, 1, "Latitude");
    // Detail columns 6 to 8 hold the hemisphere letter, then degrees and minutes as numbers.
    EXPECT_EQ(T(f, lat, 6), "N");
    EXPECT_EQ(N(f, lat, 7), 48.0);
    EXPECT_EQ(N(f, lat, 8), 52.0);
    EXPECT_EQ(T(f, lat + 2, 1), "TU");
    const int asp = Ligne(f, 1, "ASPECTS");
    ASSERT_GT(asp, 0);
    EXPECT_TRUE(T(f, asp + 1, 2).has_value());
    EXPECT_FALSE(f.Cellule(asp, 3));  // no deviation before 3.1
    // Saturn is retrograde on that day: mark, "R" and the detail columns.
    const int lon = Ligne(f, 1, "LONGITUDES");
    // Planet rows start one row below the title and follow planet index order.
    const int sat = lon + 1 + plSat;
    EXPECT_EQ(T(f, sat, 1), "Saturne");
    ASSERT_TRUE(T(f, sat, 2).has_value());
    EXPECT_EQ(T(f, sat, 2)->substr(0, 1), "-");
    EXPECT_EQ(T(f, sat, 4), "R");
    EXPECT_EQ(T(f, sat, 6), "-");
    // The expected text is rebuilt through the same chain: position in sign, degrees, DMM form,
    // then TexteDegMin with the "-" mark; column 7 holds the truncated degrees.
    const double dmm = DecimalVersDMM(Degres(PosDansSigne(th.PlBel[plSat])));
    EXPECT_EQ(T(f, sat, 2), "-" + TexteDegMin(dmm));
    EXPECT_EQ(N(f, sat, 7), std::trunc(dmm));
    // A direct planet leaves the "R" column empty.
    EXPECT_FALSE(T(f, lon + 1 + plSol, 4).has_value());
}

TEST(ExportPositions, Lgn31EtLgn4)
{
    const Theme th = Natal();
    // LGN3.1 adds the deviation columns to ASPECTS, text in column 4 and a number in column 7, but
    // only LGN4 adds the aspects in transit.
    const FeuilleClasseur f31 = FeuillePositions(th, LitFormatExport("LGN3.1"));
    const int asp = Ligne(f31, 1, "ASPECTS");
    EXPECT_TRUE(T(f31, asp + 1, 4).has_value());
    EXPECT_TRUE(N(f31, asp + 1, 7).has_value());
    EXPECT_EQ(Ligne(f31, 1, "ASPECTS EN TRANSIT"), 0);

    const FeuilleClasseur f4 = FeuillePositions(th, LitFormatExport("LGN4"));
    const int tra = Ligne(f4, 1, "ASPECTS EN TRANSIT");
    ASSERT_GT(tra, 0);
    // The first row under the title labels the transit and natal columns.
    EXPECT_EQ(T(f4, tra + 1, 1), "(Transit)");
    EXPECT_EQ(T(f4, tra + 1, 3), "(Thème)");
    EXPECT_GT(Ligne(f4, 1, "ASPECTS EN PROGRESSION SECONDAIRE"), 0);
}

TEST(ExportPositions, AspectsNatalsCachesSontInvisibles)
{
    // The grid is not computed when natal aspects are hidden: nothing may be read from it.
    const Theme th = Natal(false, false);
    // In COL1 the marker sits in row 3, column 24; in LGN3 it sits in column 2 of the row after
    // the ASPECTS title.
    for (const char* format : {"LGN3", "COL1"}) {
        const FeuilleClasseur f = FeuillePositions(th, LitFormatExport(format));
        const bool col = format[0] == 'C';
        const int r = col ? 3 : Ligne(f, 1, "ASPECTS") + 1;
        EXPECT_EQ(T(f, r, col ? 24 : 2), "invisible") << format;
        // No aspect name may appear anywhere in that column.
        EXPECT_EQ(Ligne(f, col ? 24 : 2, "Conjonction"), 0) << format;
    }
}

TEST(ExportPositions, AnneauxMobilesEteints)
{
    const Theme th = Natal(true, false);
    const FeuilleClasseur f = FeuillePositions(th, LitFormatExport("LGN4"));
    for (const char* titre : {"TRANSITS", "PROGRESSIONS SECONDAIRES", "PROGRESSIONS SYMBOLIQUES"}) {
        const int r = Ligne(f, 1, titre);
        // Each moving ring section is checked over 14 rows, each holding "invisible".
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ(T(f, r + 1 + i, 2), "invisible") << titre << i;
    }
    EXPECT_EQ(T(f, Ligne(f, 1, "ASPECTS EN TRANSIT") + 1, 1), "invisible");
}

TEST(ExportPositions, SansMaisons)
{
    Theme th;
    th.Reglages = ParametresParDefaut(0);
    // dmAuc leaves the theme without houses.
    th.Reglages.SystemeMaisons = dmAuc;
    InitThemeNatal(th, Personne(DH(1990, 5, 17, 14, 30)), DH(1990, 5, 17, 14, 30));
    CalculeThemeGraphique(th);
    const FeuilleClasseur f = FeuillePositions(th, LitFormatExport("LGN2"));
    const int m = Ligne(f, 1, "MAISONS");
    EXPECT_EQ(T(f, m + 1, 2), "invisible");
    // 0-based row m+1 is 1-based row m+2, the blank row before LONGITUDES at m+3.
    EXPECT_FALSE(f.Cellule(m + 1, 0));  // one row, then the empty row
    EXPECT_EQ(Ligne(f, 1, "LONGITUDES"), m + 3);
}

TEST(ExportPositions, ThemeMondialSArreteAuPasJournalier)
{
    Theme th;
    th.Reglages = ParametresParDefaut(17);
    ASSERT_TRUE(InitThemeMondial(th, DH(2026, 12, 13, 12, 0)));
    const FeuilleClasseur f = FeuillePositions(th, LitFormatExport("LGN4"));
    // This theme's sheet ends after PAS JOURNALIER, with none of the later sections.
    EXPECT_EQ(Titres(f), (std::vector<std::string>{"COORDONNEES", "MAISONS", "LONGITUDES", "ASPECTS", "DEGRES SABIANS",
                                                   "DECLINAISONS", "PAS JOURNALIER"}));
    EXPECT_EQ(T(f, 4, 2), "THÈME MONDIAL");
    // Row 5 is empty: this theme has no person's name.
    EXPECT_FALSE(T(f, 5, 2).has_value());
    const int lat = Ligne(f, 1, "Latitude");
    // Zero latitude and longitude print as zero-padded north and east, and the numeric degree cell
    // is 0.0.
    EXPECT_EQ(T(f, lat, 2), "00°00' Nord");
    EXPECT_EQ(N(f, lat, 7), 0.0);
    EXPECT_EQ(T(f, lat + 1, 2), "000°00' Est");
    EXPECT_EQ(T(f, lat + 1, 6), "E");
    EXPECT_EQ(T(f, lat + 2, 2), "13/12/2026 12:00");
}

TEST(ExportPositions, CompositeDeuxPersonnes)
{
    Theme th;
    th.Reglages = ParametresParDefaut(5);
    PersonneTheme b = Personne(DH(1985, 3, 30, 12, 0));
    b.Prenom = "Paul";
    b.Natal = CoordonneesLieu{"4545", true, "00451", true, "France", "Lyon"};
    InitThemeComposite(th, Personne(DH(1990, 5, 17, 14, 30)), b, DH(2026, 12, 13, 12, 0));
    CalculeThemeComposite(th);
    const FeuilleClasseur f = FeuillePositions(th, LitFormatExport("LGN2"));
    // Person 1 fills rows 4 to 11 with labels prefixed "(1)"; person 2 starts at row 12, so the
    // same offset puts its place at 16 and its universal time at 19.
    EXPECT_EQ(T(f, 3, 2), "THÈME COMPOSITE");
    EXPECT_EQ(T(f, 4, 1), "(1) Prénom");
    EXPECT_EQ(T(f, 4, 2), "Claire");
    EXPECT_EQ(T(f, 11, 1), "(1) Temps Universel");
    EXPECT_EQ(T(f, 11, 2), "17/05/1990 14:30");
    EXPECT_EQ(T(f, 12, 1), "(2) Prénom");
    EXPECT_EQ(T(f, 12, 2), "Paul");
    EXPECT_EQ(T(f, 16, 2), "Lyon");
    EXPECT_EQ(T(f, 19, 2), "30/03/1985 12:00");
    EXPECT_EQ(Titres(f), (std::vector<std::string>{"MAISONS", "LONGITUDES", "DEGRES SABIANS", "TRANSITS"}));

    const FeuilleClasseur c2 = FeuillePositions(th, LitFormatExport("COL2"));
    // COL2 refuses this theme: the sheet holds only three cells, the message at row 3, column 1.
    EXPECT_EQ(T(c2, 3, 1), "Format export impossible pour ce type de thème");
    EXPECT_EQ(c2.Cellules().size(), 3u);

    const FeuilleClasseur c1 = FeuillePositions(th, LitFormatExport("COL1"));
    // COL1 accepts it, with TRANSITS at column 33, ASPECTS EN TRANSIT at 40 and a single space at
    // 53.
    EXPECT_EQ(T(c1, 1, 33), "TRANSITS");
    EXPECT_EQ(T(c1, 1, 40), "ASPECTS EN TRANSIT");
    EXPECT_EQ(T(c1, 1, 53), " ");
}

TEST(ExportPositions, RevolutionSolaireAuLieuDeResidence)
{
    Theme th;
    th.Reglages = ParametresParDefaut(4);
    InitRevolutionSolaire(th, Personne(DH(1990, 5, 17, 14, 30)), DH(2026, 12, 13, 12, 0));
    CalculeThemeGraphique(th);
    const FeuilleClasseur f = FeuillePositions(th, LitFormatExport("LGN2"));
    EXPECT_EQ(T(f, 3, 2), "RÉVOLUTION SOLAIRE");
    EXPECT_EQ(T(f, 8, 2), "Lyon");
    EXPECT_EQ(T(f, 9, 2), "45°45' Nord");
    // The universal time row shows the revolution's own moment, taken from SiecleTheme, and not
    // the birth time.
    EXPECT_EQ(T(f, 11, 2), TexteDateHeureExport(TVersDateHeure(th.SiecleTheme)));
    EXPECT_NE(T(f, 11, 2), "17/05/1990 14:30");
}

TEST(ExportPositions, Col2)
{
    const Theme th = Natal();
    const FeuilleClasseur f = FeuillePositions(th, LitFormatExport("COL2"));
    // COL2 puts labels in row 1 and values in row 2; legal date and time are split over columns 6
    // and 7, universal time over 12 and 13.
    EXPECT_EQ(T(f, 2, 1), "COL2");
    EXPECT_EQ(T(f, 1, 6), "Date");
    EXPECT_EQ(T(f, 2, 6), "17/05/1990");
    EXPECT_EQ(T(f, 2, 7), "16:30");
    EXPECT_EQ(T(f, 2, 12), "17/05/1990");
    EXPECT_EQ(T(f, 2, 13), "14:30");
    // Each planet takes two columns, so Saturn's label sits at 38 plus twice its index.
    const int sat = 14 + 24 + 2 * plSat;
    EXPECT_EQ(T(f, 1, sat), "Saturne");
    ASSERT_TRUE(T(f, 2, sat).has_value());
    // A retrograde position ends with " R" rather than starting with a mark.
    EXPECT_EQ(T(f, 2, sat)->substr(T(f, 2, sat)->size() - 2), " R");
}

} // namespace
} // namespace kelvarinth
