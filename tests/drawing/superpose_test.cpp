// Two charts on one wheel: the radii of both layouts, the rings each chart takes, every
// mark inside the wheel and apart from the others on a crowded pair, the houses of a
// chart without houses left out, and the aspect lines between the two charts.
#include "aidesaffichage.h"

#include "chart/decale.h"
#include "drawing/glyphes.h"
#include "drawing/roue.h"
#include "drawing/superpose.h"

#include <QPainter>
#include <QtTest>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// Holds the two-chart style loaded for canvas mode, then recolours it so recorded traces can be
// told apart by colour alone. Chart 1's house lines take Trait1 and chart 2's take Trait2. Every
// aspect pen is set to a near-black colour, except the square, which takes Carre. A line in Carre
// can then only be a square aspect.
struct StyleSup {
    TStyleSuperpose style;
    // Built by CreerEtiquettesSuperpose before the constructor body runs, so ChargerStyleSuperpose
    // receives an already named label set.
    EtiquettesSuperpose et = CreerEtiquettesSuperpose();
    TDimTheme simple;
    TDimSuperpose derive;

    // Marker colours that the tests look for among traced lines. They must differ from each other
    // and from the near-black given to the other aspect pens.
    static inline const QColor Trait1{255, 0, 128};
    static inline const QColor Trait2{0, 128, 255};
    static inline const QColor Carre{0, 0, 255};

    StyleSup()
    {
        // The loaded style is overwritten by the loops below, so their pens win over whatever the
        // load put there.
        ChargerStyleSuperpose(mdCanevas, style, et, simple, derive);
        for (TPlume& p : style.Maisons[0])
            p = TPlume{Trait1, 2, 0};
        for (TPlume& p : style.Maisons[1])
            p = TPlume{Trait2, 2, 0};
        for (TPlume& p : style.Base.Aspects)
            p = TPlume{QColor(1, 1, 1), 0, 0};
        style.Base.Aspects[apCarre] = TPlume{Carre, 0, 0};
    }

    // The exterior layout uses the dimensions derived from the loaded theme. Otherwise the screen
    // dimensions are used; they are computed once, as a function-local static, and shared by every
    // StyleSup.
    const TDimSuperpose& Dim(const DispositionSuperpose& d) const
    {
        static const TDimSuperpose ecran = DimSuperposeEcran();
        return d.exterieur ? derive : ecran;
    }

    // Builds a context for a square of side taille. It uses the bounded simple dimensions, but
    // takes the outer radius from the chosen layout. That radius is set before DisposerRoue, so
    // the centre and scale it computes follow it.
    ContexteDessin Contexte(QPainter& p, int taille, const DispositionSuperpose& d) const
    {
        ContexteDessin c;
        c.mode = mdCanevas;
        c.p = &p;
        c.dm = BorneDimensions(simple);
        c.dm.RayonExtMaxi = Dim(d).RayonExtMaxi;
        DisposerRoue(c, taille, taille, 0);
        return c;
    }
};

// A chart of bodies put by hand with equal houses, glyph levels as the pipeline gives them.
Theme ThemeMain(double asc, const std::vector<std::pair<int, double>>& astres)
{
    Theme th = ThemeManuel(asc, {});
    for (const auto& [a, l] : astres) {
        th.Reglages.AstresVisibles[std::size_t(a)] = true;
        th.PlBel[std::size_t(a)] = Centrer(l * Deg);
    }
    // Glyph offsets depend on every visible body and its longitude, so they are computed only
    // after all bodies are placed.
    DecalePlanetes(th.Reglages.AstresVisibles, th.PlBel, th.PlDecal);
    return th;
}

// Two charts whose bodies crowd the same degrees of the wheel: a stellium in each near
// 340°, houses two degrees apart, and the rest of the bodies almost on top of each other.
std::pair<Theme, Theme> PaireEncombree()
{
    // Fourteen bodies, which gives 2 * 14 body glyphs in marquesDansLaRoue. Eight of them lie
    // within 5.4 degrees (340 to 345.4); the other six are spread around the wheel.
    std::vector<std::pair<int, double>> a{{plSol, 340}, {plVen, 340.8}, {plFor, 341.5}, {plNep, 342.2},
                                          {plMer, 343.1}, {plMar, 344.6}, {plSud, 345}, {plLil, 345.4},
                                          {plLun, 77},  {plJup, 114}, {plSat, 151}, {plUra, 188},
                                          {plPlu, 262}, {plNor, 165}};
    std::vector<std::pair<int, double>> b;
    // Chart 2 repeats chart 1 shifted by 1.3 degrees (the Sun at 341.3 against 340), so both rings
    // carry the same crowd almost on top of each other.
    for (const auto& [astre, l] : a)
        b.emplace_back(astre, l + 1.3);
    Theme t1 = ThemeMain(100 * Deg, a);
    Theme t2 = ThemeMain(102 * Deg, b);
    // One retrograde body per chart, so retrograde marks take part in the overlap checks.
    t1.PlRetro[IndiceRetro(plMer)] = t2.PlRetro[IndiceRetro(plNep)] = true;
    return {t1, t2};
}

} // namespace

// QtTest runs each slot once per row of its matching _data slot. init and cleanup give each run a
// fresh BacASable and destroy it afterwards.
class SuperposeTest : public QObject {
    Q_OBJECT

private slots:
    void init() { magasin_ = std::make_unique<BacASable>(); }
    void cleanup() { magasin_.reset(); }

    void dimensions_data();
    void dimensions();
    void anneaux_data();
    void anneaux();
    void marquesDansLaRoue_data();
    void marquesDansLaRoue();
    void sansMaisons();
    void aspectsEntreThemes_data();
    void aspectsEntreThemes();
    void nomsDesEtiquettes();

private:
    std::unique_ptr<BacASable> magasin_;
};

void SuperposeTest::dimensions_data()
{
    QTest::addColumn<int>("raySymbole");
    QTest::addColumn<int>("ext");
    QTest::addColumn<int>("degres");
    // The screen reset: cusps 98 to 164, degrees at 174, labels at 185. Larger house
    // radii would end the cusps inside the zodiac (219) or across the centre (268):
    // they stop half the single chart's cusp line out of the zodiac (98 + 40).
    QTest::addRow("écran") << 185 << 164 << 174;
    QTest::addRow("rayon 200") << 200 << 138 << 169;
    QTest::addRow("rayon 219") << 219 << 138 << 178;
    QTest::addRow("rayon 268") << 268 << 138 << 203;
    // Labels inside the cusp lines' end: the lines grow, but not past the rim.
    QTest::addRow("rayon 100") << 100 << 196 << 148;
}

// Each row changes only the house symbol radius of the default dimensions, then derives the
// two-chart layout from it. The zodiac's outer radius and the inner radius of house ring 1 both
// come out at 98 in every row, so the house ring starts right at the zodiac's rim.
void SuperposeTest::dimensions()
{
    QFETCH(int, raySymbole);
    QFETCH(int, ext);
    QFETCH(int, degres);
    TDimTheme s = DimensionsParDefaut(0);
    s.MaisonRaySymbol = raySymbole;
    const TDimSuperpose d = DeriverDimSuperpose(s);
    QCOMPARE(ZodiaqueRayExt(d), 98);
    QCOMPARE(Maison1RayInt(d), 98);
    // The inner ring takes the same radii as house ring 1.
    QCOMPARE(d.Maison1RayExt, ext);
    QCOMPARE(d.Maison1RayDegres, degres);
    QCOMPARE(d.Maison1RaySymbol, raySymbole);
    // The inner ring takes the same radii; bodies at the transit and natal radii.
    QCOMPARE(d.Maison2RayInt, 98);
    QCOMPARE(d.Maison2RayExt, ext);
    QCOMPARE(d.Maison2RayDegres, degres);
    // Neither the two body radii nor the offset step depend on the house symbol radius in any row.
    QCOMPARE(d.Astre1RaySymbol, 170);
    QCOMPARE(d.Astre2RaySymbol, 122);
    QCOMPARE(d.AstreDecalageInc, 17);
    // The cusp lines must end beyond the zodiac and within the wheel's outer limit.
    QVERIFY(d.Maison1RayExt > ZodiaqueRayExt(d) && d.Maison1RayExt <= d.RayonExtMaxi);
}

// maisons1 and astres1 give the ring, 1 or 2, that holds chart 1's houses and chart 1's bodies.
// Only the row with neither exterieur nor inverse puts both in ring 2.
void SuperposeTest::anneaux_data()
{
    QTest::addColumn<bool>("exterieur");
    QTest::addColumn<bool>("inverse");
    QTest::addColumn<int>("maisons1");
    QTest::addColumn<int>("astres1");
    QTest::addRow("ssInt sdInt") << false << false << 2 << 2;
    QTest::addRow("ssInt sdExt") << false << true << 1 << 1;
    QTest::addRow("ssExt sdInt") << true << false << 1 << 2;
    QTest::addRow("ssExt sdExt") << true << true << 1 << 1;
}

void SuperposeTest::anneaux()
{
    QFETCH(bool, exterieur);
    QFETCH(bool, inverse);
    QFETCH(int, maisons1);
    QFETCH(int, astres1);
    DispositionSuperpose d;
    d.exterieur = exterieur;
    d.inverse = inverse;
    QCOMPARE(AnneauxTheme(d, 1).maisons, maisons1);
    QCOMPARE(AnneauxTheme(d, 1).astres, astres1);
    // The other chart takes the other rings.
    QCOMPARE(AnneauxTheme(d, 2).maisons, 3 - maisons1);
    QCOMPARE(AnneauxTheme(d, 2).astres, 3 - astres1);
}

// Three layouts at three sizes give nine rows. The row with exterieur off and inverse on is not
// drawn here.
void SuperposeTest::marquesDansLaRoue_data()
{
    QTest::addColumn<bool>("exterieur");
    QTest::addColumn<bool>("inverse");
    QTest::addColumn<int>("taille");
    for (int taille : {400, 800, 1200}) {
        QTest::addRow("ssExt sdInt, %d px", taille) << true << false << taille;
        QTest::addRow("ssExt sdExt, %d px", taille) << true << true << taille;
        QTest::addRow("ssInt sdInt, %d px", taille) << false << false << taille;
    }
}

void SuperposeTest::marquesDansLaRoue()
{
    QFETCH(bool, exterieur);
    QFETCH(bool, inverse);
    QFETCH(int, taille);
    StyleSup st;
    const auto [t1, t2] = PaireEncombree();
    DispositionSuperpose disp;
    disp.exterieur = exterieur;
    disp.inverse = inverse;
    QImage img(taille, taille, QImage::Format_RGB32);
    QPainter p(&img);
    // Drawing fills in placee and boite for each label in st.et, which is read back below.
    DessinerImageSuperposee(p, taille, taille, mdCanevas, t1, t2, st.style, st.et, disp, st.simple, st.Dim(disp));
    p.end();
    // A fresh context is laid out the same way only to get the centre and scale. The wheel's pixel
    // radius is then RayonExtMaxi times c.s.
    ContexteDessin c;
    c.dm.RayonExtMaxi = st.Dim(disp).RayonExtMaxi;
    DisposerRoue(c, taille, taille, 0);
    const double rayonRoue = st.Dim(disp).RayonExtMaxi * c.s;

    std::vector<std::pair<QString, QRect>> marques;
    st.et.PourChacune([&](const Etiquette& e) {
        if (e.placee)
            marques.emplace_back(e.nom, e.boite);
    });
    // Every sign, both charts' houses and every body of both.
    int glyphes = 0;
    for (const auto& m : marques)
        glyphes += m.first.contains(QLatin1String("Deg")) || m.first.contains(QLatin1String("Ret")) ? 0 : 1;
    // 12 signs, plus 12 cusps per chart, plus 14 bodies per chart, is 64 glyphs.
    QCOMPARE(glyphes, 12 + 2 * 12 + 2 * 14);
    for (std::size_t i = 0; i < marques.size(); ++i) {
        const QRect& b = marques[i].second;
        QVERIFY2(!b.isEmpty(), qPrintable(marques[i].first));
        // A box counts as inside when all four corners lie within the wheel radius plus one pixel.
        for (const QPoint& coin : {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight()})
            QVERIFY2(std::hypot(coin.x() - c.cx, coin.y() - c.cy) <= rayonRoue + 1.0,
                     qPrintable(marques[i].first + QStringLiteral(" outside the wheel")));
        // Starting at i + 1 checks each pair of boxes once.
        for (std::size_t j = i + 1; j < marques.size(); ++j)
            QVERIFY2(!b.intersects(marques[j].second),
                     qPrintable(marques[i].first + QStringLiteral(" overlaps ") + marques[j].first));
    }
}

void SuperposeTest::sansMaisons()
{
    StyleSup st;
    Theme t1 = ThemeMain(100 * Deg, {{plSol, 10}, {plLun, 200}});
    // Chart 2 has Fortune among its bodies, so its absence below comes from the missing houses.
    Theme t2 = ThemeMain(0, {{plSol, 50}, {plLun, 250}, {plFor, 0}});
    t2.Reglages.SystemeMaisons = dmAuc;
    DispositionSuperpose disp;
    AppareilEnregistreur appareil;
    QPainter p(&appareil);
    ContexteDessin c = st.Contexte(p, 800, disp);
    // A null aspect grid, so no aspect lines are drawn.
    DessinerRoueSuperposee(c, t1, t2, st.style, st.et, disp, st.derive, nullptr, TFmDes{});
    p.end();
    int lignes1 = 0, lignes2 = 0;
    for (const Trace& t : appareil.moteur.traces) {
        // House lines are recognised by the per-chart pen colours set in StyleSup.
        lignes1 += t.genre == Trace::Ligne && t.couleur == StyleSup::Trait1 ? 1 : 0;
        lignes2 += t.genre == Trace::Ligne && t.couleur == StyleSup::Trait2 ? 1 : 0;
    }
    // Chart 1 draws its 12 cusp lines; chart 2 draws none.
    QCOMPARE(lignes1, 12);
    QCOMPARE(lignes2, 0);
    // Themes[1] holds chart 2's labels.
    for (const Etiquette& e : st.et.Themes[1].Maisons)
        QVERIFY2(!e.placee, qPrintable(e.nom));
    for (const Etiquette& e : st.et.Themes[1].DegMaisons)
        QVERIFY2(!e.placee, qPrintable(e.nom));
    // Without houses there is no Fortune; the other bodies are drawn.
    QVERIFY(!st.et.Themes[1].Astres[plFor].placee);
    QVERIFY(st.et.Themes[1].Astres[plSol].placee);
    QVERIFY(st.et.Themes[0].Maisons[msMaison1].placee);
}

// lignes is the number of square lines expected. With aspects turned off, none are drawn even
// though a grid is passed.
void SuperposeTest::aspectsEntreThemes_data()
{
    QTest::addColumn<bool>("exterieur");
    QTest::addColumn<bool>("aspects");
    QTest::addColumn<int>("lignes");
    QTest::addRow("ssExt") << true << true << 1;
    QTest::addRow("ssInt") << false << true << 1;
    QTest::addRow("sans aspects") << true << false << 0;
}

void SuperposeTest::aspectsEntreThemes()
{
    QFETCH(bool, exterieur);
    QFETCH(bool, aspects);
    QFETCH(int, lignes);
    StyleSup st;
    // Chart 1's Sun squares chart 2's Moon (within a degree); nothing else aspects.
    Theme t1 = ThemeMain(100 * Deg, {{plSol, 10}});
    Theme t2 = ThemeMain(100 * Deg, {{plLun, 100.5}});
    for (Theme* t : {&t1, &t2}) {
        // Both charts allow aspects to the Sun and the Moon, but only the square is visible.
        t->Reglages.AspectsAvec[plSol] = t->Reglages.AspectsAvec[plLun] = true;
        t->Reglages.AspectsVisibles.fill(false);
        t->Reglages.AspectsVisibles[apCarre] = true;
    }
    // Rows are chart 1's bodies and columns are chart 2's. The reverse pair is negative because
    // chart 1 has no Moon and chart 2 has no Sun.
    const GrilleAspects g = GrilleEntreThemes(t1, t2);
    QCOMPARE(g[plSol][plLun], int(apCarre));
    QVERIFY(g[plLun][plSol] < 0);

    DispositionSuperpose disp;
    disp.exterieur = exterieur;
    disp.aspects = aspects;
    AppareilEnregistreur appareil;
    QPainter p(&appareil);
    ContexteDessin c = st.Contexte(p, 800, disp);
    DessinerRoueSuperposee(c, t1, t2, st.style, st.et, disp, st.Dim(disp), &g, TFmDes{});
    p.end();
    // With the layout's orientation and chart 1's cusps set, AngleDessin below places longitudes
    // in the same frame as the drawing.
    c.orientation = disp.orientation;
    c.cuspides = &t1.MsBel;
    int n = 0;
    for (const Trace& t : appareil.moteur.traces) {
        // Only square lines can carry Carre, since every other aspect pen is near-black.
        if (t.genre != Trace::Ligne || t.couleur != StyleSup::Carre)
            continue;
        ++n;
        // From chart 1's Sun to chart 2's Moon, both ends at one radius inside the zodiac.
        const double r1 = std::hypot(t.ligne.p1().x() - c.cx, t.ligne.p1().y() - c.cy) / c.s;
        const double r2 = std::hypot(t.ligne.p2().x() - c.cx, t.ligne.p2().y() - c.cy) / c.s;
        QVERIFY(std::abs(r1 - r2) < 1.5);
        QVERIFY(r1 < st.Dim(disp).ZodiaqueRayInt);
        // The expected ends are recomputed at radius r1. Each drawn end must lie within 2 pixels
        // of them, so p1 is chart 1's Sun and p2 is chart 2's Moon.
        const QPoint soleil = TFmDes::PolaireXY(c, TFmDes::AngleDessin(c, t1.PlBel[plSol]), r1);
        const QPoint lune = TFmDes::PolaireXY(c, TFmDes::AngleDessin(c, t2.PlBel[plLun]), r1);
        QVERIFY(QLineF(t.ligne.p1(), soleil).length() < 2.0);
        QVERIFY(QLineF(t.ligne.p2(), lune).length() < 2.0);
    }
    QCOMPARE(n, lignes);
}

// Label names are Lb, then the chart number 1 or 2, then the kind and the house or body code.
void SuperposeTest::nomsDesEtiquettes()
{
    const EtiquettesSuperpose et = CreerEtiquettesSuperpose();
    QCOMPARE(et.Themes[0].Maisons[msMaison1].nom, QStringLiteral("Lb1Cus01"));
    QCOMPARE(et.Themes[1].Maisons[msMaison12].nom, QStringLiteral("Lb2Cus12"));
    QCOMPARE(et.Themes[0].DegMaisons[msMaison10].nom, QStringLiteral("Lb1DegM10"));
    QCOMPARE(et.Themes[1].Astres[plFor].nom, QStringLiteral("Lb2For"));
    QCOMPARE(et.Themes[0].DegAstres[plSol].nom, QStringLiteral("Lb1DegSol"));
    QCOMPARE(et.Themes[1].Retros[IndiceRetro(plMer)].nom, QStringLiteral("Lb2RetMer"));
    QCOMPARE(et.Themes[0].Retros[IndiceRetro(plSud)].nom, QStringLiteral("Lb1RetSud"));
    // The same glyph in both rings.
    QCOMPARE(et.Themes[0].Astres[plSol].texte, et.Themes[1].Astres[plSol].texte);
    QCOMPARE(et.Themes[0].Astres[plSol].texte, SymboleAstre(plSol));
}

QTEST_MAIN(SuperposeTest)
#include "superpose_test.moc"
