// Printed pages: the chart page on every paper and orientation, the header of every
// chart code, the positions listing across pages, the aspect grid page and the copies.
// Pages go to a PDF in memory (the paged device of printing) or to an image of a page.
#include "aidesaffichage.h"

#include "chart/detailleur.h"
#include "drawing/impression.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// A town name long enough that header lines printing it have to be cut. pageTheme then checks that
// no two header boxes overlap.
const char VilleLongue[] = "Saint-Rémy-de-Provence-sur-les-Hauts-Plateaux-du-Vercors-Occidental-et-Oriental";

// The example chart under another code, with the persons that code shows.
Theme ThemeDeCode(int code)
{
    // Starts from the example chart and changes only what the headers print: the code, the years
    // and the persons.
    Theme th = ThemeExemple();
    // The code is stored in a byte, so only values up to 255 keep their meaning; every code used
    // here is below 50.
    th.TypeTheme = std::uint8_t(code);
    // These years appear in titles: code 4 prints "RÉVOLUTION SOLAIRE 2026/2027" from Annee1 and
    // Annee2, and code 8 prints "(2025)" from AnneeSource.
    th.Annee1 = 2026;
    th.Annee2 = 2027;
    th.AnneeSource = 2025;
    th.Etre.Natal.Ville = std::string(VilleLongue);
    th.Etre.Natal.Pays = std::string("France");
    // The residence copies the birthplace, so both header places carry the long town name.
    th.Etre.Residence = th.Etre.Natal;
    // EtreA repeats the main person. EtreB is a different person (first name "marie", sex "F") for
    // the codes that show two persons.
    th.EtreA = th.Etre;
    th.EtreB = PersonneExemple();
    th.EtreB.Prenom = std::string("marie");
    th.EtreB.Sexe = std::string("F");
    return th;
}

// A PDF writer on a buffer, one page of the paper and orientation.
struct Pdf {
    // Members are built in declaration order, so the bytes exist before the buffer that points at
    // them.
    QByteArray octets;
    QBuffer tampon{&octets};
    // The writer is declared last, so it is destroyed first, before the buffer and bytes it writes
    // into.
    std::unique_ptr<QPdfWriter> pdf;
    Pdf(QPageSize::PageSizeId papier, QPageLayout::Orientation o)
    {
        // The buffer must be open for writing before the writer is built on it.
        tampon.open(QIODevice::WriteOnly);
        pdf = std::make_unique<QPdfWriter>(&tampon);
        pdf->setResolution(300);
        pdf->setPageSize(QPageSize(papier));
        // 8 mm margins on all four sides. The page bounds that the tests read are what the device
        // leaves inside them.
        pdf->setPageMargins(QMarginsF(8, 8, 8, 8), QPageLayout::Millimeter);
        pdf->setPageOrientation(o);
    }
};

// True when the box lies between L and R horizontally and between B and 0 vertically, so the
// page's vertical range ends at 0.
bool DansLaPage(const PagePapier& page, const QRect& b)
{
    return b.left() >= page.L && b.right() <= page.R && b.top() >= page.B && b.bottom() <= 0;
}

// Spread between the highest and lowest channel. Any grey, black or white gives 0, pure (0,0,200)
// gives 200, and a blue edge blended with white such as (150,150,230) gives 80.
int Saturation(QRgb c)
{
    return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)});
}

} // namespace

// Each private slot is a Qt Test function. A slot ending in _data supplies the rows its namesake
// runs once each.
class ImpressionTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and cleanup after it, so every test gets a
    // newly built BacASable that is destroyed when the test ends.
    void init() { magasin_ = std::make_unique<BacASable>(); }
    void cleanup() { magasin_.reset(); }

    void pageTheme_data();
    void pageTheme();
    void deuxThemes();
    void monochrome_data();
    void monochrome();
    void titres_data();
    void titres();
    void coordonneesCachees();
    void sansPage_data();
    void sansPage();
    void positionsPaginees_data();
    void positionsPaginees();
    void positionsSansMaisons();
    void copies_data();
    void copies();
    void grille_data();
    void grille();
    void grilleVide();
    void grilleSansMaisons();

private:
    std::unique_ptr<BacASable> magasin_;
};

// ---- Chart page ----------------------------------------------------------------------------------

void ImpressionTest::pageTheme_data()
{
    // 2 papers × 2 orientations × 7 codes give 28 rows, named like "Letter paysage, code 13".
    QTest::addColumn<int>("papier");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("code");
    const std::pair<const char*, QPageSize::PageSizeId> papiers[] = {{"A4", QPageSize::A4},
                                                                      {"Letter", QPageSize::Letter}};
    const std::pair<const char*, QPageLayout::Orientation> orientations[] = {{"portrait", QPageLayout::Portrait},
                                                                             {"paysage", QPageLayout::Landscape}};
    for (const auto& [np, p] : papiers)
        for (const auto& [no, o] : orientations)
            for (int code : {0, 4, 5, 13, 16, 17, 41})
                QTest::addRow("%s %s, code %d", np, no, code) << int(p) << int(o) << code;
}

void ImpressionTest::pageTheme()
{
    QFETCH(int, papier);
    QFETCH(int, orientation);
    QFETCH(int, code);
    // The int columns are cast back to the Qt enums they were stored from.
    Pdf f{QPageSize::PageSizeId(papier), QPageLayout::Orientation(orientation)};
    DocumentPapier doc(*f.pdf);
    // A page must be opened before Page() is used. Only ImprimerPositions opens its own pages.
    doc.NouvellePage();
    PagePapier& page = doc.Page();
    // The page's shape is the one the device has, whatever the settings say.
    QCOMPARE(page.Paysage(), orientation == QPageLayout::Landscape);
    // The settings as the program stores them, not values chosen for the test.
    const ReglagesImpression r = LireReglagesImpression();
    const Theme th = ThemeDeCode(code);
    const DispositionRoue d = ImprimerPageTheme(page, th, EtatDuTheme(th), r);

    // The wheel fills what the page leaves under the header and stays inside it.
    QVERIFY(d.S > 0);
    // The wheel size is the smaller of the page width and the height left between the wheel top T
    // and the bottom B. For example, a width of 2200 and a T − B of 1900 give S = 1900.
    QCOMPARE(d.S, std::min(page.R - page.L, d.T - page.B));
    QVERIFY(d.cx - d.S / 2 >= page.L);
    // The right edge may go one unit past R.
    QVERIFY(d.cx + d.S / 2 <= page.R + 1);
    QVERIFY(d.cy + d.S / 2 <= d.T);
    QVERIFY(d.cy - d.S / 2 >= page.B);
    // Every text and glyph is on the page; header lines stay above the wheel and none
    // overlaps another (long town names are cut).
    const std::vector<QRect>& boites = page.Textes();
    // More than 20 boxes shows the wheel itself was drawn, not just the header.
    QVERIFY(boites.size() > 20);
    std::vector<QRect> entete;
    for (const QRect& b : boites) {
        // On failure the message gives the offending box as x,y widthxheight.
        QVERIFY2(DansLaPage(page, b), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height())));
        // Boxes at or beyond the wheel top T are the header lines.
        if (b.top() >= d.T)
            entete.push_back(b);
    }
    QVERIFY(!entete.empty());
    // Each pair of header boxes is checked once.
    for (std::size_t i = 0; i < entete.size(); ++i)
        for (std::size_t j = i + 1; j < entete.size(); ++j)
            QVERIFY(!entete[i].intersects(entete[j]));
    // Terminer finishes the document; only after that does the buffer hold a file starting with
    // the PDF signature.
    QVERIFY(doc.Terminer());
    QVERIFY(f.octets.startsWith("%PDF"));
}

void ImpressionTest::deuxThemes()
{
    Pdf f(QPageSize::A4, QPageLayout::Landscape);
    DocumentPapier doc(*f.pdf);
    doc.NouvellePage();
    const Theme a = ThemeDeCode(0);
    const Theme b = ThemeDeCode(4);
    ImprimerPageDeuxThemes(doc.Page(), a, EtatDuTheme(a), b, EtatDuTheme(b), LireReglagesImpression());
    const PagePapier& page = doc.Page();
    // Glyphs of both wheels, none across the middle of the page, all on it.
    int gauche = 0, droite = 0;
    // Half of R is the dividing line: each box must lie wholly on one side, and it is counted on
    // that side.
    const int milieu = page.R / 2;
    for (const QRect& r : page.Textes()) {
        QVERIFY(DansLaPage(page, r));
        QVERIFY(r.right() < milieu || r.left() > milieu);
        (r.right() < milieu ? gauche : droite)++;
    }
    // More than 20 boxes on each side shows that both wheels were drawn.
    QVERIFY(gauche > 20);
    QVERIFY(droite > 20);
}

void ImpressionTest::monochrome_data()
{
    QTest::addColumn<bool>("noir");
    QTest::addRow("couleur") << false;
    QTest::addRow("noir") << true;
}

void ImpressionTest::monochrome()
{
    QFETCH(bool, noir);
    // An A4 page at 100 dpi, drawn as on paper.
    QImage img(827, 1169, QImage::Format_RGB32);
    img.setDotsPerMeterX(3937);
    img.setDotsPerMeterY(3937);
    // A white background means any non-white pixel counts as ink.
    img.fill(Qt::white);
    {
        // The painter lives only inside this block, so painting has ended before the pixels are
        // read.
        QPainter p(&img);
        PagePapier page(p);
        ReglagesImpression r = LireReglagesImpression();
        r.Monochrome = noir;
        // In colour the ink is (0,0,200), which has a saturation of 200. In monochrome it is
        // black, with a saturation of 0.
        r.Couleur = noir ? QColor(Qt::black) : QColor(0, 0, 200);
        const Theme th = ThemeDeCode(0);
        ImprimerPageTheme(page, th, EtatDuTheme(th), r);
    }
    int encre = 0, couleur = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            encre += c != qRgb(255, 255, 255);
            // The threshold of 60 ignores near-grey pixels, such as black edges blended into
            // white.
            couleur += Saturation(c) > 60;
        }
    QVERIFY(encre > 5000);
    // Monochrome must leave not one saturated pixel. Colour must leave more than 500.
    if (noir)
        QCOMPARE(couleur, 0);
    else
        QVERIFY(couleur > 500);
}

// ---- Header ---------------------------------------------------------------------------------------

void ImpressionTest::titres_data()
{
    // Each row gives a code, the expected first left-hand header line, and how many right-hand
    // lines it has.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<int>("lignesDroite");
    QTest::addRow("natal") << 0 << "THÈME NATAL" << 3;
    QTest::addRow("phase natale") << 2 << "THÈME NATAL" << 3;
    QTest::addRow("révolution solaire") << 4 << "RÉVOLUTION SOLAIRE 2026/2027" << 4;
    QTest::addRow("composite") << 5 << "THÈME COMPOSITE" << 4;
    QTest::addRow("soli-lunaire") << 8 << "RÉVOLUTION SOLI-LUNAIRE(2025)" << 4;
    QTest::addRow("progressé") << 9 << "THÈME PROGRESSÉ 2026/2027" << 4;
    QTest::addRow("lunaison antérieure") << 11 << "THÈME LUNAISON ANTÉRIEURE" << 4;
    QTest::addRow("quatrième lunaison") << 15 << "THÈME QUATRIÈME LUNAISON" << 4;
    QTest::addRow("horaire") << 16 << "THÈME HORAIRE" << 3;
    // The world chart has no right-hand block at all.
    QTest::addRow("mondial") << 17 << "THÈME MONDIAL" << 0;
    QTest::addRow("édition") << 25 << "EDITION DU THÈME NATAL" << 3;
    QTest::addRow("révolution de composite") << 41 << "RÉVOLUTION SOLAIRE 2026/2027 DE COMPOSITE" << 4;
    QTest::addRow("lunaire de composite") << 42 << "RÉVOLUTION LUNAIRE / COMPOSITE" << 4;
}

void ImpressionTest::titres()
{
    QFETCH(int, code);
    QFETCH(QString, titre);
    QFETCH(int, lignesDroite);
    QVERIFY(ThemeImprimable(code));
    const Theme th = ThemeDeCode(code);
    const EnTeteTheme e = LignesEnTete(th, EtatDuTheme(th));
    // value(0) returns an empty string when the list is empty, so a missing title fails the
    // comparison instead of reading out of range.
    QCOMPARE(e.Gauche.value(0), titre);
    QCOMPARE(int(e.Droite.size()), lignesDroite);
    // Transits are shown: the moving-ring line names the working date.
    QVERIFY(e.Gauche.join(QLatin1Char('\n')).contains(QStringLiteral("(01/03/2024 12:00)")));
}

void ImpressionTest::coordonneesCachees()
{
    const Theme th = ThemeDeCode(4);
    EtatFenetre etat = EtatDuTheme(th);
    // With coordinates hidden, only the title line is left on the left and nothing on the right.
    etat.CoordonneesVisibles = false;
    const EnTeteTheme e = LignesEnTete(th, etat);
    QCOMPARE(e.Gauche, QStringList{QStringLiteral("RÉVOLUTION SOLAIRE 2026/2027")});
    QVERIFY(e.Droite.isEmpty());
}

void ImpressionTest::sansPage_data()
{
    QTest::addColumn<int>("code");
    // Codes that have no chart page. Each must be reported as unprintable and must also throw when
    // printed.
    for (int code : {6, 10, 18, 19, 24, 30, 43})
        QTest::addRow("code %d", code) << code;
}

void ImpressionTest::sansPage()
{
    QFETCH(int, code);
    QVERIFY(!ThemeImprimable(code));
    Pdf f(QPageSize::A4, QPageLayout::Portrait);
    DocumentPapier doc(*f.pdf);
    doc.NouvellePage();
    const Theme th = ThemeDeCode(code);
    // Said, never a blank page passed off as printed.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ImprimerPageTheme(doc.Page(), th, EtatDuTheme(th), {}));
    QVERIFY(doc.Page().Textes().empty());
}

// ---- Positions ------------------------------------------------------------------------------------

void ImpressionTest::positionsPaginees_data()
{
    QTest::addColumn<int>("hauteur");
    QTest::addColumn<int>("pagesMini");
    // Each row gives a height setting and the minimum page count it needs: 40 fits on one page,
    // 120 needs at least three.
    QTest::addRow("40") << 40 << 1;
    QTest::addRow("55") << 55 << 2;
    QTest::addRow("120") << 120 << 3;
}

void ImpressionTest::positionsPaginees()
{
    QFETCH(int, hauteur);
    QFETCH(int, pagesMini);
    Theme th = ThemeDeCode(0);
    // Every ring on: both columns long.
    th.Affichage = AffichageTheme{true, true, true, true, true, true};
    // The chart is recomputed after the display change, before the list and pages are built from
    // it.
    CalculeThemeGraphique(th);
    ReglagesImpression r = LireReglagesImpression();
    r.Hauteur = hauteur;
    Pdf f(QPageSize::A4, QPageLayout::Portrait);
    DocumentPapier doc(*f.pdf);
    // The document is passed whole because ImprimerPositions opens every page itself. It returns
    // how many pages it opened.
    const int pages = ImprimerPositions(doc, th, EtatDuTheme(th), r);
    QCOMPARE(pages, doc.Pages());
    QVERIFY(pages >= pagesMini);

    // Every page repeats the header; together they hold every listed line once.
    const EnTeteTheme e = LignesEnTete(th, EtatDuTheme(th));
    // Only non-empty header lines are counted, matching the lines that leave a box on each page.
    int lignesEntete = 0;
    for (const QStringList* bloc : {&e.Gauche, &e.Droite})
        for (const QString& l : *bloc)
            lignesEntete += !l.isEmpty();
    const ListePositions liste = ListePositionsTheme(th);
    int lignesListe = 0;
    for (const auto* colonne : {&liste.Colonne1, &liste.Colonne2})
        for (const std::string& l : *colonne)
            lignesListe += !l.empty();
    // Each page's boxes minus the header lines are that page's list lines. For example, 8 header
    // lines and pages of 58, 58 and 30 boxes give 50 + 50 + 22 = 122, which must equal the
    // non-empty list lines, so none is lost or repeated.
    int total = 0;
    const auto parPage = doc.TextesParPage();
    QCOMPARE(int(parPage.size()), pages);
    // The current page is used only for its bounds, which are the same on every page of one paper.
    PagePapier& page = doc.Page();
    for (const auto& boites : parPage) {
        QVERIFY(int(boites.size()) > lignesEntete);
        total += int(boites.size()) - lignesEntete;
        for (const QRect& b : boites)
            QVERIFY(DansLaPage(page, b));
    }
    QCOMPARE(total, lignesListe);
    QVERIFY(doc.Terminer());
}

void ImpressionTest::positionsSansMaisons()
{
    const Theme avec = ThemeDeCode(0);
    // The example chart built with dmAuc, whose list and grid lack the house entries.
    const Theme sans = ThemeExemple(dmAuc);
    const ListePositions a = ListePositionsTheme(avec);
    const ListePositions s = ListePositionsTheme(sans);
    auto contient = [](const ListePositions& l, const std::string& debut) {
        for (const std::string& t : l.Colonne1)
            if (t.find(debut) != std::string::npos)
                return true;
        return false;
    };
    QVERIFY(contient(a, "MAISONS"));
    QVERIFY(contient(a, "Fortune"));
    // The trailing spaces are part of the padded label, so the match checks the column width too.
    QVERIFY(contient(a, "Maison Occidentale:   "));
    QVERIFY(!contient(s, "MAISONS"));
    QVERIFY(!contient(s, "Fortune"));
    QVERIFY(!contient(s, "Maison Angulaire"));
    QVERIFY(contient(s, "Elément Feu:          "));
    // The nodes as printed: the label cut to its last 7 characters.
    QVERIFY(contient(a, "d. Nord "));
    QVERIFY(contient(a, "Nd. Sud "));
}

// ---- Copies --------------------------------------------------------------------------------------

void ImpressionTest::copies_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("parImprimante");
    QTest::addColumn<int>("pages");
    // Zero copies still prints one page. When the printer makes the copies itself, only one pass
    // is drawn.
    QTest::addRow("0 copie") << 0 << false << 1;
    QTest::addRow("1 copie") << 1 << false << 1;
    QTest::addRow("3 copies") << 3 << false << 3;
    QTest::addRow("3 copies par l'imprimante") << 3 << true << 1;
}

void ImpressionTest::copies()
{
    QFETCH(int, copies);
    QFETCH(bool, parImprimante);
    QFETCH(int, pages);
    Pdf f(QPageSize::A4, QPageLayout::Portrait);
    DocumentPapier doc(*f.pdf);
    const Theme th = ThemeDeCode(0);
    // Each pass returned by PassagesCopies opens a new page and draws the chart on it.
    for (int i = 0; i < PassagesCopies(copies, parImprimante); ++i) {
        doc.NouvellePage();
        ImprimerPageTheme(doc.Page(), th, EtatDuTheme(th), {});
    }
    QCOMPARE(doc.Pages(), pages);
    // Identical pages.
    const auto parPage = doc.TextesParPage();
    // Every page must have exactly the same boxes as the first.
    for (const auto& boites : parPage)
        QCOMPARE(boites, parPage.front());
    QVERIFY(doc.Terminer());
}

// ---- Aspect grid ---------------------------------------------------------------------------------

void ImpressionTest::grille_data()
{
    QTest::addColumn<int>("grille");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("demi");
    // 2 grids × 2 orientations × 2 sizes give 8 rows. Portrait is 0 and Landscape is 1, so o
    // selects the row name.
    for (int g : {0, 1})
        for (int o : {int(QPageLayout::Portrait), int(QPageLayout::Landscape)})
            for (bool demi : {false, true})
                QTest::addRow("%s, %s%s", g ? "transits" : "natale", o ? "paysage" : "portrait", demi ? ", demi" : "")
                    << g << o << demi;
}

void ImpressionTest::grille()
{
    QFETCH(int, grille);
    QFETCH(int, orientation);
    QFETCH(bool, demi);
    const Theme th = ThemeDeCode(0);
    // Following the row names, 0 is the natal grid and 1 is the transit grid.
    const GrilleImprimee g = GrilleImprimee(grille);
    QVERIFY(GrilleAImprimer(th, g));
    Pdf f{QPageSize::A4, QPageLayout::Orientation(orientation)};
    DocumentPapier doc(*f.pdf);
    doc.NouvellePage();
    ReglagesImpression r = LireReglagesImpression();
    r.GrilleDemi = demi;
    // A stored glyph height far above any cell.
    r.HauteurGlyphesGrille = 400;
    ImprimerPageGrille(doc.Page(), th, g, EtatDuTheme(th), r);
    const PagePapier& page = doc.Page();
    // Text lines start at the left edge or end at the right one; glyphs sit inside their
    // cells. The header glyphs of row 0 are the highest: their spacing is the cell.
    const std::vector<QRect>& boites = page.Textes();
    const int n = int(PointsGrilleImprimee(th).size());
    // Text lines touch the left or right edge; a glyph lies strictly inside them.
    auto estGlyphe = [&page](const QRect& b) { return b.left() > page.L && b.right() < page.R; };
    // Starts at the bottom B and rises to the highest glyph centre, which is the header row.
    int haut = page.B;
    for (const QRect& b : boites)
        if (estGlyphe(b))
            haut = std::max(haut, b.center().y());
    std::vector<int> xs;
    for (const QRect& b : boites)
        if (estGlyphe(b) && std::abs(b.center().y() - haut) <= 8)
            xs.push_back(b.center().x());
    // The header row holds one glyph per grid point.
    QCOMPARE(int(xs.size()), n);
    std::sort(xs.begin(), xs.end());
    // The cell size is the span of the header centres over the n − 1 gaps between them. For
    // example, centres from 100 to 1300 with n = 13 give K = 100. This needs at least two points.
    const int K = (xs.back() - xs.front()) / (n - 1);
    QVERIFY(K > 0);
    int glyphes = 0;
    for (const QRect& b : boites) {
        QVERIFY(DansLaPage(page, b));
        if (estGlyphe(b)) {
            // Glyphs are capped at 0.8 of a cell.
            QVERIFY2(b.width() <= 0.8 * K + 2 && b.height() <= 0.8 * K + 2, qPrintable(QString::number(b.width())));
            ++glyphes;
        }
    }
    // At least 2n + 1 glyphs, so more than the header row alone.
    QVERIFY(glyphes >= 2 * n + 1);
    // No glyph box overlaps another; the grid stays under the text block.
    for (std::size_t i = 0; i < boites.size(); ++i)
        for (std::size_t j = i + 1; j < boites.size(); ++j)
            QVERIFY(!boites[i].intersects(boites[j]));
    // Half size: the grid spans half of what the page leaves.
    int gauche = page.R, droite = page.L;
    for (const QRect& b : boites)
        if (estGlyphe(b)) {
            gauche = std::min(gauche, b.left());
            droite = std::max(droite, b.right());
        }
    const int largeur = page.R - page.L;
    // For example, with a width of 2000, half size requires a glyph span below 1001.
    if (demi)
        QVERIFY(droite - gauche < largeur / 2 + 1);
    QVERIFY(doc.Terminer());
}

void ImpressionTest::grilleVide()
{
    Theme th = ThemeDeCode(0);
    // Every cell holding a value of 0 or more is set to GrilleSansAspect. Negative cells are left
    // as they are.
    for (auto& l : th.GrilleAsp)
        for (auto& c : l)
            if (c >= 0)
                c = GrilleSansAspect;
    QVERIFY(!GrilleAImprimer(th, GrilleImprimee::Natale));
    // Hidden grids are not printed either.
    Theme cache = ThemeDeCode(0);
    cache.Affichage.AspectsTransits = false;
    // Hiding transit aspects removes only the transit grid; the natal grid is still printable.
    QVERIFY(!GrilleAImprimer(cache, GrilleImprimee::Transits));
    QVERIFY(GrilleAImprimer(cache, GrilleImprimee::Natale));
    Pdf f(QPageSize::A4, QPageLayout::Portrait);
    DocumentPapier doc(*f.pdf);
    doc.NouvellePage();
    // Printing a grid with no aspect throws, and the page stays without any box.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             ImprimerPageGrille(doc.Page(), th, GrilleImprimee::Natale, EtatDuTheme(th), {}));
    QVERIFY(doc.Page().Textes().empty());
}

void ImpressionTest::grilleSansMaisons()
{
    const std::vector<int> avec = PointsGrilleImprimee(ThemeExemple());
    const std::vector<int> sans = PointsGrilleImprimee(ThemeExemple(dmAuc));
    QVERIFY(std::find(avec.begin(), avec.end(), int(avFortune)) != avec.end());
    QVERIFY(std::find(avec.begin(), avec.end(), int(avMaison01)) != avec.end());
    for (int absent : {int(avFortune), int(avMaison01), int(avMaison10)})
        QVERIFY(std::find(sans.begin(), sans.end(), absent) == sans.end());
    // The size differs by exactly three, the number of points checked absent above.
    QCOMPARE(sans.size() + 3, avec.size());
}

// QTEST_MAIN provides main(), which runs every slot. Including the moc output is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ImpressionTest)
#include "impression_test.moc"
