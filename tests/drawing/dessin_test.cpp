// The wheel drawing: derived dimensions, degree captions, hand-drawn dashes, glyph levels,
// and the wheel itself drawn into images, an SVG file and a recording paint device:
// where cusps and glyphs land, in which order the layers are painted, the alignments,
// paper coordinates, charts without houses and pictures without room.
#include "aidesaffichage.h"

#include "chart/decale.h"
#include "drawing/exportroue.h"
#include "drawing/glyphes.h"
#include "drawing/roue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPainter>
#include <QXmlStreamReader>
#include <QtTest>

#include <set>

#include <csignal>
#include <sys/resource.h>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// Side of every square picture and context made by StyleTest. It matches the 800 × 800 size that
// AppareilEnregistreur reports, so recorded strokes and rendered pixels share one layout.
constexpr int Taille = 800;

// The screen style with colours a test can tell apart.
struct StyleTest {
    // Filled by ChargerStyle in the constructor. Then its zodiac, house and aspect pens are
    // replaced by the test colours.
    TStyleTheme style;
    // Built here and then reloaded by ChargerStyle. Its label colours are overwritten after that
    // load, and its labels' placement state is written by each drawing.
    EtiquettesTheme et = CreerEtiquettes();
    TDimTheme dm;

    // Chosen so that Proche's default tolerance of 60 (sum of channel differences) keeps them
    // apart. For example, Maison (128,0,255) and Aspect (0,0,255) differ by 128, and Soleil
    // (255,128,0) and Belier (255,0,0) also differ by 128.
    static inline const QColor Maison{128, 0, 255};
    static inline const QColor Soleil{255, 128, 0};
    static inline const QColor TransitSoleil{0, 255, 0};
    static inline const QColor Belier{255, 0, 0};
    static inline const QColor Zodiaque{255, 255, 255};
    static inline const QColor Aspect{0, 0, 255};

    // ChargerStyle must run first, because it would overwrite the colours set below. The other
    // signs become grey, and the other natal bodies (0,200,255). The other transits become
    // (0,120,0), which later tests rely on to find the non-Sun bodies of a ring.
    StyleTest()
    {
        ChargerStyle(mdEcran, style, et, dm);
        style.Zodiaque = TPlume{Zodiaque, 2, 0};
        for (TPlume& p : style.Maisons)
            p = TPlume{Maison, 2, 0};
        for (TPlume& p : style.Aspects)
            p = TPlume{Aspect, 0, 0};
        for (Etiquette& e : et.Signes)
            e.couleur = QColor(90, 90, 90);
        et.Signes[sgBel].couleur = Belier;
        for (Etiquette& e : et.Astres)
            e.couleur = QColor(0, 200, 255);
        et.Astres[plSol].couleur = Soleil;
        for (Etiquette& e : et.Transits)
            e.couleur = QColor(0, 120, 0);
        et.Transits[plSol].couleur = TransitSoleil;
    }

    // The layout DessinerImage uses for a square picture.
    ContexteDessin Contexte(const Theme& th, TModeDessin mode = mdCanevas) const
    {
        // The context is returned without a painter. Tests that call drawing routines directly set
        // c.p themselves.
        ContexteDessin c;
        c.mode = mode;
        // Clamped as dimensionsDerivees shows, so radii read from c.dm are the ones the drawing
        // used.
        c.dm = BorneDimensions(dm);
        // Zoom 0 with the same square size as Image and Traces, so c.cx, c.cy and c.s match the
        // rendered picture.
        DisposerRoue(c, Taille, Taille, 0);
        c.orientation = style.Orientation;
        // Null for a chart without houses; sansMaisons checks that the layout then has no cusps.
        c.cuspides = AvecMaisons(th) ? &th.MsBel : nullptr;
        return c;
    }

    // Draws through the same DessinerImage path as the application. mode defaults to canvas.
    QImage Image(const Theme& th, TModeDessin mode = mdCanevas)
    {
        QImage img(Taille, Taille, QImage::Format_RGB32);
        QPainter p(&img);
        DessinerImage(p, Taille, Taille, mode, th, style, et, dm);
        return img;
    }

    // Records strokes instead of pixels, so the order and colour of each drawn item can be
    // checked.
    std::vector<Trace> Traces(const Theme& th)
    {
        AppareilEnregistreur appareil;
        QPainter p(&appareil);
        DessinerImage(p, Taille, Taille, mdCanevas, th, style, et, dm);
        // Ending the painter before reading the engine ensures every stroke has reached it. The
        // traces are copied out because the device dies with this scope.
        p.end();
        return appareil.moteur.traces;
    }
};

// Pixel size of a glyph label as drawn at scale s.
int TailleGlyphe(const Etiquette& e, double s)
{
    // Tests use a third of this pixel size as the half-side of the square searched around a glyph
    // centre.
    return PoliceEtiquette(e, s).pixelSize();
}

} // namespace

// Each test slot gets a fresh sandbox through init and cleanup. File-writing tests put their files
// in its dossier.
class DessinTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before every test function and cleanup after it, so no state in the
    // sandbox outlives one test.
    void init() { magasin_ = std::make_unique<BacASable>(); }
    void cleanup() { magasin_.reset(); }

    // Each _data slot fills the rows of the same-named test, which QtTest then runs once per row.
    // QFETCH and QTEST read the row's columns by name.
    void dimensionsDerivees_data();
    void dimensionsDerivees();
    void legendesDegres_data();
    void legendesDegres();
    void pointilles_data();
    void pointilles();
    void rayonsNiveaux_data();
    void rayonsNiveaux();
    void orientations_data();
    void orientations();
    void orientationInconnue();
    void cuspidesEtGlyphes();
    void ordreDesCouches();
    void sansMaisons();
    void niveauxDansLeurAnneau();
    void marquesDisjointes_data();
    void marquesDisjointes();
    void conjonctions_data();
    void conjonctions();
    void pointillesSelonLaLargeur();
    void papier();
    void imageSansPlace();
    void svgUnElementParGlyphe();
    void ecritureEchouee_data();
    void ecritureEchouee();
    void defautsDesReglages();
    void couleursDistinctesEtLisibles();
    void bullesDesAnneaux_data();
    void bullesDesAnneaux();
    void degresSuiventLeZoom_data();
    void degresSuiventLeZoom();
    void cycleEtRepere();
    void roueSuperposee();
    void imprimante();

private:
    std::unique_ptr<BacASable> magasin_;
};

// ---- Dimensions ----------------------------------------------------------------------------

void DessinTest::dimensionsDerivees_data()
{
    // The first four columns are inputs; zodExt, aspInt, maisonExt and pasConj are the expected
    // derived values.
    QTest::addColumn<int>("rayInt");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<int>("maison");
    QTest::addColumn<int>("conjInc");
    QTest::addColumn<int>("zodExt");
    QTest::addColumn<int>("aspInt");
    QTest::addColumn<int>("maisonExt");
    QTest::addColumn<int>("pasConj");
    // The rows fit zodExt = inner radius + width and maisonExt = zodExt + house line length.
    // aspInt is the inner radius minus 5, floored at 0. For this row: 75 + 23 = 98, 98 + 80 = 178
    // and 75 − 5 = 70.
    QTest::addRow("écran") << 75 << 23 << 80 << 4 << 98 << 70 << 178 << 4;
    // 16-bit arithmetic gave 65532 for the end of the aspect lines.
    QTest::addRow("rayon intérieur 1") << 1 << 23 << 80 << 4 << 24 << 0 << 104 << 4;
    // Three fields at the dialog's maximum pass 65535.
    QTest::addRow("maximum") << 30000 << 30000 << 30000 << 4 << 60000 << 29995 << 90000 << 4;
    // A stored −40 acts as 0, giving 0 + 23 = 23 and 23 + 80 = 103. An increment of 0 yields a
    // conjunction step of 1.
    QTest::addRow("négatif stocké") << -40 << 23 << 80 << 0 << 23 << 0 << 103 << 1;
    // 99999 is brought down to 30000, so with a zero width the zodiac ends at 30000.
    QTest::addRow("au-delà du maximum") << 99999 << 0 << 0 << 4 << 30000 << 29995 << 30000 << 4;
}

void DessinTest::dimensionsDerivees()
{
    QFETCH(int, rayInt);
    QFETCH(int, largeur);
    QFETCH(int, maison);
    QFETCH(int, conjInc);
    // Starts from the defaults, so only the four fields set here differ from a stored
    // configuration.
    TDimTheme d = DimensionsParDefaut(0);
    d.ZodiaqueRayInt = rayInt;
    d.ZodiaqueLargeur = largeur;
    d.MaisonTailleTrait = maison;
    d.AspConjInc = conjInc;
    // Every derived radius is computed from the clamped copy, as the drawing does.
    const TDimTheme b = BorneDimensions(d);
    QTEST(ZodiaqueRayExt(b), "zodExt");
    QTEST(AspRayIntTrait(b), "aspInt");
    QTEST(MaisonRayExtTrait(b), "maisonExt");
    QTEST(PasConjonction(b), "pasConj");
    // Checked on every row: no negative decan radius, and the conjunction chords' outer end never
    // lies more than one increment below their inner start.
    QVERIFY(DecanRayIntTrait(b) >= 0);
    QVERIFY(AspConjRayExt(b) >= AspConjRayInt(b) - b.AspConjInc);
}

// ---- Degree captions ---------------------------------------------------------------------------

void DessinTest::legendesDegres_data()
{
    // Longitude in radians; legende is the degree shown on the wheel, bulle the tooltip text.
    QTest::addColumn<double>("lambda");
    QTest::addColumn<QString>("legende");
    QTest::addColumn<QString>("bulle");
    QTest::addColumn<int>("signe");
    QTest::addRow("5°00' Vierge") << (150.0 + 5.0) * Deg << "5" << "05°" << int(sgVie);
    // A value 1e-13 rad under 155° still reads as 5° Vierge, so values a hair under a whole degree
    // count as that degree.
    QTest::addRow("un souffle sous 5° Vierge") << (155.0 * Deg - 1e-13) << "5" << "05°" << int(sgVie);
    QTest::addRow("12°07' Bélier") << (12.0 + 7.0 / 60.0) * Deg << "12" << "12°07'" << int(sgBel);
    // 59.5 minutes shows as 59': minutes are cut, not rounded.
    QTest::addRow("29°59' Poissons") << (359.0 + 59.5 / 60.0) * Deg << "29" << "29°59'" << int(sgPoi);
    // Just under 360° wraps to 0° Bélier rather than showing 30° Poissons.
    QTest::addRow("fin du zodiaque") << (kDeuxPi - 1e-13) << "0" << "00°" << int(sgBel);
    QTest::addRow("0° Bélier") << 0.0 << "0" << "00°" << int(sgBel);
}

void DessinTest::legendesDegres()
{
    QFETCH(double, lambda);
    // All three functions must agree on the same longitude, including the sign index.
    QTEST(LegendeDegres(lambda), "legende");
    QTEST(BulleDegres(lambda), "bulle");
    QTEST(DecomposeLongitude(lambda).signe, "signe");
}

// ---- Dashes --------------------------------------------------------------------------------------

void DessinTest::pointilles_data()
{
    QTest::addColumn<QLineF>("ligne");
    // Style code passed to SegmentsPointille; the test uses 15-pixel dashes for 2 and 30 for the
    // others.
    QTest::addColumn<int>("style");
    QTest::addRow("horizontale pointillée") << QLineF(10, 50, 200, 50) << 2;
    // The last dash would overshoot: it stops on the end point.
    QTest::addRow("oblique, dernier tiret coupé") << QLineF(0, 0, 100, 100) << 1;
    // Drawn from bottom to top, so the dash generator must handle a negative direction.
    QTest::addRow("verticale tiretée, à rebours") << QLineF(40, 300, 40, 17) << 1;
    QTest::addRow("oblique douce") << QLineF(0, 0, 307, 95) << 2;
    QTest::addRow("oblique raide, à rebours") << QLineF(120, 400, 100, 3) << 3;
    // About 10 pixels long, shorter than one 30-pixel dash; at least one dash must still come out.
    QTest::addRow("plus courte qu'un tiret") << QLineF(5, 5, 14, 9) << 1;
}

void DessinTest::pointilles()
{
    QFETCH(QLineF, ligne);
    QFETCH(int, style);
    // Dash length per style, taken as the gap length too. The last check counts on that when it
    // expects one dash per 2d.
    const double d = style == 2 ? 15.0 : 30.0;
    const std::vector<QLineF> tirets = SegmentsPointille(ligne.x1(), ligne.y1(), ligne.x2(), ligne.y2(), style);
    QVERIFY(!tirets.empty());
    // The line's bounding box widened by a pixel each way for rounding. Every dash end must lie
    // inside it.
    const QRectF boite = QRectF(ligne.p1(), ligne.p2()).normalized().adjusted(-1, -1, 1, 1);
    for (const QLineF& t : tirets) {
        QVERIFY2(boite.contains(t.p1()) && boite.contains(t.p2()), "a dash leaves the line");
        QVERIFY(t.length() <= d + 1.5);
    }
    // The dashes run to the far end: the last one stops on it, or a gap short of it.
    const QPointF fin = tirets.back().p2();
    // The nearer end is used, so the check holds whichever end the dashes start from.
    const double reste = std::min(QLineF(fin, ligne.p1()).length(), QLineF(fin, ligne.p2()).length());
    QVERIFY2(reste <= d + 1.0, qPrintable(QStringLiteral("last dash ends at %1,%2").arg(fin.x()).arg(fin.y())));
    // Dashes and gaps of the same length: about one dash per two lengths.
    const int attendus = int(std::ceil(ligne.length() / (2 * d)));
    QVERIFY(std::abs(int(tirets.size()) - attendus) <= 1);
}

// ---- Glyph levels ---------------------------------------------------------------------------------

void DessinTest::rayonsNiveaux_data()
{
    // Inputs to RayonNiveau: the ring's base radius, the step per level, the radius it may reach,
    // the glyph level and the highest level in use.
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("pas");
    QTest::addColumn<double>("haut");
    QTest::addColumn<int>("niveau");
    QTest::addColumn<int>("maxi");
    QTest::addColumn<double>("rayon");
    // With room, the radius is base + level × step: 122 + 2 × 17 = 156, under 160.
    QTest::addRow("place suffisante") << 122.0 << 17.0 << 160.0 << 2 << 2 << 156.0;
    // A negative level lands on the base, like level 0.
    QTest::addRow("niveau négatif") << 122.0 << 17.0 << 160.0 << -3 << 2 << 122.0;
    // 170 + 3 × 15 = 215 passes 182, so the step shrinks to (182 − 170) / 3 = 4. Level 3 then
    // lands on 182 and level 1 on 174.
    QTest::addRow("pas resserré") << 170.0 << 15.0 << 182.0 << 3 << 3 << 182.0;
    QTest::addRow("pas resserré, niveau 1") << 170.0 << 15.0 << 182.0 << 1 << 3 << 174.0;
    // The upper radius lies below the base, so the levels move inward: 66 − 2 × 6 = 54.
    QTest::addRow("vers le centre") << 66.0 << 6.0 << 60.0 << 2 << 3 << 54.0;
}

void DessinTest::rayonsNiveaux()
{
    QFETCH(double, base);
    QFETCH(double, pas);
    QFETCH(double, haut);
    QFETCH(int, niveau);
    QFETCH(int, maxi);
    QFETCH(double, rayon);
    // Doubles are compared with QCOMPARE's fuzzy equality, so the expected radii need not be
    // bit-exact.
    QCOMPARE(RayonNiveau(base, pas, haut, 8.0, niveau, maxi), rayon);
}

// ---- Alignments -------------------------------------------------------------------------------------

void DessinTest::orientations_data()
{
    // Orientation codes as given to style.Orientation: 0 Ascendant, 1 Bélier, 2 Midheaven, as the
    // row names show.
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("asc");
    QTest::addColumn<double>("angleBelier");     // screen angle of the Aries glyph
    QTest::addColumn<double>("angleFrontiere");  // screen angle of the Pisces / Aries boundary
    // Ascendant at 15° Bélier on the left: the glyph at the far left, the boundary 15° above.
    QTest::addRow("Ascendant") << 0 << 15.0 << 180.0 << 195.0;
    // Bélier alignment puts 0° Bélier at the far left (180°) whatever the houses are. The glyph,
    // at mid-sign, lies 15° below it at 165°.
    QTest::addRow("Bélier") << 1 << 15.0 << 165.0 << 180.0;
    // A different ascendant gives the same angles, so this alignment ignores the houses.
    QTest::addRow("Bélier, autres maisons") << 1 << 200.0 << 165.0 << 180.0;
    // Midheaven (cusp 10 put at 300°) at the top: the reference is 300° + 90°.
    QTest::addRow("Milieu-du-Ciel") << 2 << 15.0 << 195.0 << 210.0;
}

void DessinTest::orientations()
{
    QFETCH(int, orientation);
    QFETCH(double, asc);
    QFETCH(double, angleBelier);
    QFETCH(double, angleFrontiere);
    StyleTest st;
    st.style.Orientation = orientation;
    Theme th = ThemeManuel(asc * Deg, {});
    // Overrides the equal house that ThemeManuel put there, so the Midheaven alignment can be told
    // from the Ascendant one.
    th.MsBel[msMaison10] = 300 * Deg;
    const QImage img = st.Image(th);
    const ContexteDessin c = st.Contexte(th);
    // The Aries glyph is looked for within 4 pixels of its expected centre, on the radius where
    // sign glyphs are drawn.
    const QPoint glyphe = TFmDes::PolaireXY(c, angleBelier * Deg, SigneRaySymbol(c.dm));
    QVERIFY2(PixelsAutour(img, glyphe, 4, StyleTest::Belier) > 0, "no Aries glyph where expected");
    // The sign boundaries are sampled halfway across the zodiac ring, where no glyph lies.
    const double milieuAnneau = c.dm.ZodiaqueRayInt + c.dm.ZodiaqueLargeur / 2.0;
    const QPoint frontiere = TFmDes::PolaireXY(c, angleFrontiere * Deg, milieuAnneau);
    QVERIFY2(PixelsAutour(img, frontiere, 1, StyleTest::Zodiaque) > 0, "no boundary where expected");
    // Half a sign away there is no boundary.
    const QPoint ailleurs = TFmDes::PolaireXY(c, (angleFrontiere + 15) * Deg, milieuAnneau);
    QCOMPARE(PixelsAutour(img, ailleurs, 1, StyleTest::Zodiaque), 0);
}

void DessinTest::orientationInconnue()
{
    StyleTest st;
    QImage img(100, 100, QImage::Format_RGB32);
    QPainter p(&img);
    ContexteDessin c = st.Contexte(ThemeManuel(0.0, {}));
    // Contexte leaves the painter unset, and AffZodiaque needs one.
    c.p = &p;
    // 3 is not one of the three codes AffZodiaque handles, so it must throw before drawing
    // anything.
    c.orientation = 3;
    try {
        TFmDes::AffZodiaque(c, false, st.style.Zodiaque, st.et.Signes);
        QFAIL("an orientation code 3 was drawn");
    } catch (const std::runtime_error& e) {
        // The exact message is compared, so any change to its wording fails this test.
        QCOMPARE(QString::fromUtf8(e.what()),
                 QStringLiteral("[procedure TFmDessin.AffZodiaque] \"case Orientation of\" indéterminé"));
    }
}

// ---- Cusps and glyphs where the drawing says ------------------------------------------------------

void DessinTest::cuspidesEtGlyphes()
{
    StyleTest st;
    Theme th = ThemeExemple();
    // Only the Sun on the natal and transit rings, both at level 0.
    th.Reglages.AstresVisibles.fill(false);
    // Only the Sun is visible on both rings, so the Sun colours can come from nothing else.
    th.Reglages.AstresVisibles[plSol] = true;
    th.Reglages.TransitsVisibles.fill(false);
    th.Reglages.TransitsVisibles[plSol] = true;
    th.Affichage = AffichageTheme{false, true, false, false, false, false};
    // Levels forced to 0 put each glyph on its ring's symbol radius, which the checks below
    // compute.
    th.PlDecal.fill(0);
    th.TrDecal.fill(0);
    const QImage img = st.Image(th);
    const ContexteDessin c = st.Contexte(th);

    // Halfway between the zodiac's outer edge and the end of the house lines, where a cusp line
    // crosses alone.
    const double milieu = (ZodiaqueRayExt(c.dm) + MaisonRayExtTrait(c.dm)) / 2.0;
    for (std::size_t i = 0; i < NbMaisons; ++i) {
        const double theta = TFmDes::AngleDessin(c, th.MsBel[i]);
        QVERIFY2(PixelsAutour(img, TFmDes::PolaireXY(c, theta, milieu), 1, StyleTest::Maison) > 0,
                 qPrintable(QStringLiteral("cusp %1 missing at its angle").arg(i + 1)));
        // A degree either side of the cusp there is no line: it runs along its own angle.
        QCOMPARE(PixelsAutour(img, TFmDes::PolaireXY(c, theta + 2 * Deg, milieu), 0, StyleTest::Maison), 0);
    }

    const double thetaSoleil = TFmDes::AngleDessin(c, th.PlBel[plSol]);
    // Half-side of the search square, a third of the glyph's pixel size. More than 10 matching
    // pixels counts as the glyph being there.
    const int demi = TailleGlyphe(st.et.Astres[plSol], c.s) / 3;
    const QPoint natal = TFmDes::PolaireXY(c, thetaSoleil, c.dm.AstreRaySymbol);
    QVERIFY2(PixelsAutour(img, natal, demi, StyleTest::Soleil) > 10, "natal Sun not on the natal ring");
    const QPoint surTransits = TFmDes::PolaireXY(c, thetaSoleil, c.dm.TransitRaySymbol);
    // Transit Sun and natal Sun have different colours, so none of the natal colour may show on
    // the transit radius.
    QCOMPARE(PixelsAutour(img, surTransits, demi, StyleTest::Soleil), 0);

    const double thetaTransit = TFmDes::AngleDessin(c, th.TrBel[plSol]);
    const QPoint transit = TFmDes::PolaireXY(c, thetaTransit, c.dm.TransitRaySymbol);
    QVERIFY2(PixelsAutour(img, transit, demi, StyleTest::TransitSoleil) > 10, "transit Sun not on its ring");
    QCOMPARE(PixelsAutour(img, TFmDes::PolaireXY(c, thetaTransit, c.dm.AstreRaySymbol), demi,
                          StyleTest::TransitSoleil),
             0);
}

void DessinTest::ordreDesCouches()
{
    StyleTest st;
    Theme th = ThemeExemple();
    // One colour per layer, so that the recorded strokes tell the layers apart.
    for (Etiquette& e : st.et.ProgSec)
        e.couleur = QColor(1, 2, 3);
    for (Etiquette& e : st.et.ProgSym)
        e.couleur = QColor(4, 5, 6);
    // Every aspect kind gets one pen colour, so any aspect line of any layer is found by colour.
    for (std::size_t a = 0; a < NbAspects; ++a)
        st.style.Aspects[a] = TPlume{QColor(200, 0, 100), 0, 0};
    th.Affichage.AspectsProgSec = true;
    // One aspect of each kind, whatever the day's sky holds.
    th.GrilleAsp[plSol][plLun] = apCarre;
    th.GrilleTra[plJup][plSol] = apTrigone;
    th.GrillePro[plSol][plLun] = apSextil;
    const std::vector<Trace> traces = st.Traces(th);

    // Index of the first recorded stroke that meets the condition, or −1 when none does.
    auto premier = [&](auto condition) {
        for (std::size_t i = 0; i < traces.size(); ++i)
            if (condition(traces[i]))
                return int(i);
        return -1;
    };
    auto texteCouleur = [](QColor c) {
        return [c](const Trace& t) { return t.genre == Trace::Texte && t.couleur == c; };
    };
    // The first ellipse is taken as the zodiac's start.
    const int zodiaque = premier([](const Trace& t) { return t.genre == Trace::Ellipse; });
    const int maisons = premier([](const Trace& t) { return t.genre == Trace::Ligne && t.couleur == StyleTest::Maison; });
    // Only the natal Sun is orange; the other natal bodies have their own colour.
    const int natals = premier(texteCouleur(StyleTest::Soleil));
    const int aspects = premier([](const Trace& t) { return t.genre == Trace::Ligne && t.couleur == QColor(200, 0, 100); });
    // (0,120,0) is the colour of the transits other than the Sun, set in StyleTest.
    const int transits = premier(texteCouleur(QColor(0, 120, 0)));
    const int progSec = premier(texteCouleur(QColor(1, 2, 3)));
    const int progSym = premier(texteCouleur(QColor(4, 5, 6)));
    // The expected painting order: zodiac, houses, natal glyphs, aspects, transits, secondary then
    // symbolic progressions. A −1 would also break the sort, so each layer must be present first.
    const std::vector<int> ordre{zodiaque, maisons, natals, aspects, transits, progSec, progSym};
    for (int i : ordre)
        QVERIFY(i >= 0);
    QVERIFY(std::is_sorted(ordre.begin(), ordre.end()));
    // The transit aspect lines come after the transit glyphs and before the progressions.
    int dernierAspect = -1;
    // Scans only the strokes between the first transit glyph and the first secondary progression
    // glyph.
    for (std::size_t i = std::size_t(transits); i < std::size_t(progSec); ++i)
        if (traces[i].genre == Trace::Ligne && traces[i].couleur == QColor(200, 0, 100))
            dernierAspect = int(i);
    QVERIFY2(dernierAspect > transits, "no transit aspect line between transits and progressions");
}

// ---- A chart without houses ---------------------------------------------------------------------

void DessinTest::sansMaisons()
{
    // Both alignments depend on houses, so each must fall back when there are none.
    for (int orientation : {0, 2}) {
        StyleTest st;
        st.style.Orientation = orientation;
        // dmAuc gives a chart where AvecMaisons is false, as the check on c.cuspides confirms
        // below.
        const Theme th = ThemeExemple(dmAuc);
        // Fortune is still asked for in the settings, so its absence below comes from the drawing,
        // not from visibility.
        QVERIFY(th.Reglages.AstresVisibles[plFor]);
        const std::vector<Trace> traces = st.Traces(th);
        std::set<QString> textes;
        for (const Trace& t : traces)
            if (t.genre == Trace::Texte)
                textes.insert(t.texte);
        // Only the bodies the chart computed: no Fortune on any ring, no house labels.
        QVERIFY(!textes.count(SymboleAstre(plFor)));
        QVERIFY(!textes.count(QStringLiteral("AS")));
        QVERIFY(!textes.count(QStringLiteral("MC")));
        QVERIFY(textes.count(SymboleAstre(plSol)));
        for (const Trace& t : traces)
            QVERIFY(!(t.genre == Trace::Ligne && t.couleur == StyleTest::Maison));

        // Bélier alignment whatever was asked: the Pisces / Aries boundary at the far left.
        const QImage img = st.Image(th);
        ContexteDessin c = st.Contexte(th);
        QVERIFY(c.cuspides == nullptr);
        const double milieu = c.dm.ZodiaqueRayInt + c.dm.ZodiaqueLargeur / 2.0;
        // kPi is the far left, where the Bélier alignment puts the Pisces / Aries boundary.
        QVERIFY(PixelsAutour(img, TFmDes::PolaireXY(c, kPi, milieu), 1, StyleTest::Zodiaque) > 0);
        QVERIFY(PixelsAutour(img, TFmDes::PolaireXY(c, 165 * Deg, SigneRaySymbol(c.dm)), 4, StyleTest::Belier) > 0);
    }
}

// ---- Glyph levels inside their rings -------------------------------------------------------------

void DessinTest::niveauxDansLeurAnneau()
{
    StyleTest st;
    // Four bodies within four degrees on both rings: levels 0, 1, 2, 3.
    Theme th = ThemeManuel(0.0, {{plMer, 100 * Deg}, {plVen, 101.5 * Deg}, {plMar, 103 * Deg}, {plJup, 104.5 * Deg}});
    th.Reglages.TransitsVisibles = th.Reglages.AstresVisibles;
    th.Affichage.Transits = true;
    // Transits share the natal longitudes and levels, so the two rings stack their glyphs on the
    // same angles.
    th.TrBel = th.PlBel;
    for (int i : {plMer, plVen, plMar, plJup}) {
        th.PlDecal[std::size_t(i)] = i - plMer;
        th.TrDecal[std::size_t(i)] = i - plMer;
    }
    // The colours StyleTest gives the non-Sun natal and transit bodies.
    const QColor natal(0, 200, 255), transit(0, 120, 0);
    const QImage img = st.Image(th);
    const ContexteDessin c = st.Contexte(th);
    // Transits stay on the wheel (nothing clipped at the picture's edge) ...
    QVERIFY(RayonMaxiCouleur(img, c.cx, c.cy, transit, 40) <= c.dm.RayonExtMaxi * c.s + 1);
    // ... and natal glyphs below the transit ring.
    QVERIFY(RayonMaxiCouleur(img, c.cx, c.cy, natal, 40) <= c.dm.TransitRaySymbol * c.s + 1);
    // Without transits the natal levels spread as far as they were meant to.
    th.Affichage.Transits = false;
    const QImage seul = st.Image(th);
    // Without transits, the highest natal glyph must reach beyond the transit radius yet stay
    // inside the wheel.
    QVERIFY(RayonMaxiCouleur(seul, c.cx, c.cy, natal, 40) > c.dm.TransitRaySymbol * c.s);
    QVERIFY(RayonMaxiCouleur(seul, c.cx, c.cy, natal, 40) <= c.dm.RayonExtMaxi * c.s + 1);
}

// ---- No two marks overlap ------------------------------------------------------------------------

namespace {

// Five bodies within five degrees of Pisces, with Fortune among them, two retrograde.
void Stellium(Theme& th, ParAstre<double>& bel, ParAstre<bool>& visibles, ParAstre<int>& niveaux,
              DrapeauxRetro& retro, double debut)
{
    // Eight bodies spread over 5.4° from debut; with debut at 340° they lie between 340° and
    // 345.4°.
    const std::vector<std::pair<int, double>> astres{{plSol, 0.0}, {plVen, 0.8}, {plFor, 1.5}, {plNep, 2.2},
                                                     {plMer, 3.1}, {plMar, 4.6}, {plSud, 5.0}, {plLil, 5.4}};
    for (const auto& [a, d] : astres) {
        bel[std::size_t(a)] = Centrer(debut + d * Deg);
        visibles[std::size_t(a)] = true;
    }
    // Mercury, Neptune and the South node get retrograde marks, which add more labels to the
    // crowd.
    retro[IndiceRetro(plMer)] = retro[IndiceRetro(plNep)] = retro[IndiceRetro(plSud)] = true;
    // Levels are computed from the visible bodies and their longitudes, so this call must come
    // after both are filled.
    DecalePlanetes(visibles, bel, niveaux);
    (void)th;
}

// Charts where marks crowd: a stellium with its degrees and retrograde marks; transits
// on the cusps (Jupiter on III with the South node, Saturn on the Midheaven) and a
// transit stellium; progressions crowded on the natal stellium; a computed chart of
// 1850 with the Sun, Venus, Fortune and Neptune in Pisces; every layer of the usual chart.
Theme ThemeEncombre(int genre)
{
    // A chart computed for 1850 with moving rings dated 1851, every layer on.
    if (genre == 3) {
        PersonneTheme p = PersonneExemple();
        p.TpsUniversel = EncodeDateHeure(1850, 3, 4, 6, 0);
        p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
        Theme th;
        th.Reglages = ParametresParDefaut(0);
        th.Affichage = AffichageTheme{true, true, true, true, true, true};
        InitThemeNatal(th, p, EncodeDateHeure(1851, 2, 20, 12, 0));
        CalculeThemeGraphique(th);
        return th;
    }
    if (genre == 4)
        return ThemeExemple();
    Theme th = ThemeManuel(100 * Deg, {});
    for (std::size_t i = 0; i < NbMaisons; ++i)
        th.MsBel[i] = Centrer((100 + 28 * double(i) + (i % 3) * 3) * Deg);
    Stellium(th, th.PlBel, th.Reglages.AstresVisibles, th.PlDecal, th.PlRetro, 340 * Deg);
    // The rest of the bodies spread round the wheel.
    for (int a : {plLun, plJup, plSat, plUra, plPlu, plNor}) {
        // The remaining bodies are placed 37° apart per body index starting at 40°, away from the
        // stellium.
        th.PlBel[std::size_t(a)] = Centrer((40 + 37 * a) * Deg);
        th.Reglages.AstresVisibles[std::size_t(a)] = true;
    }
    // Recomputed after the extra bodies are added, so the levels cover every visible natal body.
    DecalePlanetes(th.Reglages.AstresVisibles, th.PlBel, th.PlDecal);
    if (genre >= 1) {
        th.Affichage.Transits = true;
        Stellium(th, th.TrBel, th.Reglages.TransitsVisibles, th.TrDecal, th.TrRetro, 200 * Deg);
        // On cusp III with the South node, on the Midheaven, on the Ascendant.
        for (const auto& [a, cuspide] : std::vector<std::pair<int, int>>{{plJup, 2}, {plSat, 9}, {plUra, 0}}) {
            // Index 2 is cusp III, index 9 the Midheaven and index 0 the Ascendant, so these
            // transit glyphs sit on cusp labels.
            th.TrBel[std::size_t(a)] = th.MsBel[std::size_t(cuspide)];
            th.Reglages.TransitsVisibles[std::size_t(a)] = true;
        }
        // The South node 0.7° past cusp III and Pluto 1° past the natal Sun make further
        // near-collisions.
        th.TrBel[plSud] = Centrer(th.MsBel[2] + 0.7 * Deg);
        th.TrBel[plPlu] = Centrer(th.PlBel[plSol] + 1 * Deg);
        th.Reglages.TransitsVisibles[plPlu] = true;
        th.TrRetro[IndiceRetro(plJup)] = th.TrRetro[IndiceRetro(plSat)] = true;
        // Transit levels are computed only after every transit longitude above is set.
        DecalePlanetes(th.Reglages.TransitsVisibles, th.TrBel, th.TrDecal);
    }
    if (genre >= 2) {
        th.Affichage.ProgSec = th.Affichage.ProgSym = true;
        // Progression stelliums at 341° and 339° lie over the natal one at 340°.
        Stellium(th, th.PsBel, th.Reglages.ProgresVisibles, th.PsDecal, th.PsRetro, 341 * Deg);
        Stellium(th, th.SyBel, th.Reglages.ProgSymVisibles, th.SyDecal, th.PsRetro, 339 * Deg);
    }
    return th;
}

} // namespace

void DessinTest::marquesDisjointes_data()
{
    QTest::addColumn<int>("genre");
    QTest::addColumn<int>("taille");
    QTest::addColumn<int>("mode");
    // Five chart kinds, each drawn at four canvas sizes. Two more rows try paper at 2000 pixels
    // and screen mode at 500.
    const std::vector<std::pair<int, const char*>> genres{
        {0, "stellium natal"}, {1, "transits sur les cuspides"}, {2, "progressions"}, {3, "thème de 1850"},
        {4, "thème complet"}};
    for (const auto& [genre, nom] : genres)
        for (int taille : {400, 560, 800, 1200})
            QTest::addRow("%s, %d px", nom, taille) << genre << taille << int(mdCanevas);
    QTest::addRow("progressions, papier") << 2 << 2000 << int(mdImprimanteCouleur);
    QTest::addRow("thème complet, écran") << 4 << 500 << int(mdEcran);
}

void DessinTest::marquesDisjointes()
{
    QFETCH(int, genre);
    QFETCH(int, taille);
    QFETCH(int, mode);
    StyleTest st;
    const Theme th = ThemeEncombre(genre);
    QImage img(taille, taille, QImage::Format_RGB32);
    QPainter p(&img);
    DessinerImage(p, taille, taille, TModeDessin(mode), th, st.style, st.et, st.dm);
    if (mode == mdEcran) {
        // The picture draws in canvas mode: the screen places labels without painting.
        ContexteDessin c = st.Contexte(th, mdEcran);
        DisposerRoue(c, taille, taille, 0);
        c.p = &p;
        DessinerRoue(c, th, st.style, st.et, TFmDes{});
    }
    p.end();

    std::vector<std::pair<QString, QRect>> marques;
    // Only labels the drawing marked as placed are collected, with the box each one occupied.
    st.et.PourChacune([&](const Etiquette& e) {
        if (e.placee)
            marques.emplace_back(e.nom, e.boite);
    });
    // Every glyph of every drawn ring is there.
    int glyphes = 0;
    for (const auto& m : marques)
        glyphes += m.first.startsWith(QLatin1String("LbDeg")) || m.first.startsWith(QLatin1String("LbRet")) ? 0 : 1;
    // Twelve sign glyphs, plus twelve house labels when the chart has houses. Each displayed ring
    // then adds its visible bodies.
    int attendus = 12 + (AvecMaisons(th) ? 12 : 0);
    auto compter = [&](const AnneauAstres& a) {
        for (bool v : a.visibles)
            attendus += v ? 1 : 0;
    };
    compter(AnneauNatal(th));
    if (th.Affichage.Transits)
        compter(AnneauTransits(th));
    if (th.Affichage.ProgSec)
        compter(AnneauProgSec(th));
    if (th.Affichage.ProgSym)
        compter(AnneauProgSym(th));
    QCOMPARE(glyphes, attendus);
    // Every placed box must be non-empty, and no two boxes may intersect. The message gives both
    // names and rectangles.
    for (std::size_t i = 0; i < marques.size(); ++i) {
        QVERIFY2(!marques[i].second.isEmpty(), qPrintable(marques[i].first));
        for (std::size_t j = i + 1; j < marques.size(); ++j)
            QVERIFY2(!marques[i].second.intersects(marques[j].second),
                     qPrintable(QStringLiteral("%1 %2 overlaps %3 %4")
                                    .arg(marques[i].first)
                                    .arg(QStringLiteral("(%1,%2 %3x%4)")
                                             .arg(marques[i].second.x()).arg(marques[i].second.y())
                                             .arg(marques[i].second.width()).arg(marques[i].second.height()))
                                    .arg(marques[j].first)
                                    .arg(QStringLiteral("(%1,%2 %3x%4)")
                                             .arg(marques[j].second.x()).arg(marques[j].second.y())
                                             .arg(marques[j].second.width()).arg(marques[j].second.height()))));
    }
}

// ---- Aspect lines ----------------------------------------------------------------------------------

void DessinTest::conjonctions_data()
{
    // Space and step for the conjunction chords; the last two columns are the expected line
    // counts.
    QTest::addColumn<int>("espace");
    QTest::addColumn<int>("increment");
    QTest::addColumn<int>("cordesNatales");
    QTest::addColumn<int>("cordesTransits");
    // A space of 15 with a step of 4 gives 3 natal chords at radii 102, 106 and 110.
    QTest::addRow("écran") << 15 << 4 << 3 << 4;
    // A space smaller than one step leaves no natal chord, yet the transit conjunction still draws
    // one.
    QTest::addRow("espace plus petit que le pas") << 3 << 4 << 0 << 1;
    // A stored zero step must not stop the drawing.
    QTest::addRow("pas nul stocké") << 2 << 0 << 3 << 3;
}

void DessinTest::conjonctions()
{
    QFETCH(int, espace);
    QFETCH(int, increment);
    StyleTest st;
    st.dm.AspConjEspace = espace;
    st.dm.AspConjInc = increment;
    // Sun and Moon 3° apart with a conjunction forced in the grid.
    Theme th = ThemeManuel(0.0, {{plSol, 40 * Deg}, {plLun, 43 * Deg}});
    th.Affichage.AspectsNatal = true;
    th.GrilleAsp[plSol][plLun] = apConjonction;
    std::vector<Trace> traces = st.Traces(th);
    const ContexteDessin c = st.Contexte(th);
    std::vector<double> rayons;
    for (const Trace& t : traces)
        if (t.genre == Trace::Ligne && t.couleur == StyleTest::Aspect)
            rayons.push_back(std::hypot(t.ligne.x1() - c.cx, t.ligne.y1() - c.cy) / c.s);
    QTEST(int(rayons.size()), "cordesNatales");
    if (espace == 15)
        for (std::size_t k = 0; k < rayons.size(); ++k)
            QVERIFY(std::abs(rayons[k] - (102 + 4 * k)) < 1.0);  // radii 102, 106, 110

    // A transit conjunction always draws at least one chord.
    th.Affichage = AffichageTheme{false, true, true, false, false, false};
    th.Reglages.TransitsVisibles[plMar] = true;
    th.TrBel[plMar] = 41 * Deg;
    th.GrilleTra[plMar][plSol] = apConjonction;
    traces = st.Traces(th);
    int n = 0;
    for (const Trace& t : traces)
        n += t.genre == Trace::Ligne && t.couleur == StyleTest::Aspect;
    QTEST(n, "cordesTransits");
}

void DessinTest::pointillesSelonLaLargeur()
{
    StyleTest st;
    Theme th = ThemeManuel(0.0, {{plSol, 10 * Deg}, {plMar, 100 * Deg}});
    th.Affichage.AspectsNatal = true;
    th.GrilleAsp[plSol][plMar] = apCarre;
    // Draws the Sun–Mars square with pen style 2 at the given width and returns the recorded
    // aspect lines.
    auto lignes = [&](int largeur) {
        st.style.Aspects[apCarre] = TPlume{StyleTest::Aspect, largeur, 2};
        std::vector<QLineF> l;
        for (const Trace& t : st.Traces(th))
            if (t.genre == Trace::Ligne && t.couleur == StyleTest::Aspect)
                l.push_back(t.ligne);
        return l;
    };
    // Width 0: one line in the platform's dotted pen.
    QCOMPARE(int(lignes(0).size()), 1);
    // Width 2: 15-pixel dashes drawn one by one.
    const std::vector<QLineF> tirets = lignes(2);
    QVERIFY(tirets.size() > 3);
    // The last dash is left out because it may be cut short at the line's end.
    for (std::size_t i = 0; i + 1 < tirets.size(); ++i)
        QVERIFY(std::abs(tirets[i].length() - 15.0) <= 1.5);
}

// ---- Paper ----------------------------------------------------------------------------------------

void DessinTest::papier()
{
    StyleTest st;
    const Theme th = ThemeManuel(20 * Deg, {{plSol, 77 * Deg}});
    // The same chart laid out for canvas and for colour paper, so their polar-to-pixel mappings
    // can be compared.
    ContexteDessin ecran = st.Contexte(th, mdCanevas);
    ContexteDessin papier = st.Contexte(th, mdImprimanteCouleur);
    for (double theta : {0.3, 1.9, 4.4}) {
        const QPoint a = TFmDes::PolaireXY(ecran, theta, 150);
        const QPoint b = TFmDes::PolaireXY(papier, theta, 150);
        QCOMPARE(a.x(), b.x());
        // x is equal and the offsets from the centre in y cancel: paper coordinates mirror screen
        // y about the centre.
        QVERIFY(std::abs((a.y() - ecran.cy) + (b.y() - papier.cy)) <= 1);
    }
    // Through the printer's y-up transform the wheel lands where it does on screen.
    const QImage img = st.Image(th, mdImprimanteCouleur);
    // The angle and point come from the screen context: after the printer transform, the paper
    // picture must show the Sun there.
    const double theta = TFmDes::AngleDessin(ecran, th.PlBel[plSol]);
    const QPoint soleil = TFmDes::PolaireXY(ecran, theta, ecran.dm.AstreRaySymbol);
    QVERIFY(PixelsAutour(img, soleil, TailleGlyphe(st.et.Astres[plSol], ecran.s) / 3, StyleTest::Soleil) > 10);
    // In black, every text is black.
    st.style.Fond = Qt::white;
    const QImage noir = st.Image(th, mdImprimanteNoir);
    // No orange within 20 pixels, while black glyph pixels appear where the Sun is.
    QCOMPARE(PixelsAutour(noir, soleil, 20, StyleTest::Soleil), 0);
    QVERIFY(PixelsAutour(noir, soleil, TailleGlyphe(st.et.Astres[plSol], ecran.s) / 3, Qt::black) > 10);
}

// ---- Nothing to draw on ----------------------------------------------------------------------------

void DessinTest::imageSansPlace()
{
    StyleTest st;
    const Theme th = ThemeExemple();
    for (QSize taille : {QSize(0, 0), QSize(300, 0), QSize(0, 300)}) {
        QImage img(taille, QImage::Format_RGB32);
        QPainter p;
        // A zero-sized image is null, so the painter is never begun. DessinerImage then gets an
        // inactive painter and must cope.
        if (!img.isNull())
            p.begin(&img);
        DessinerImage(p, taille.width(), taille.height(), mdCanevas, th, st.style, st.et, st.dm);
        if (p.isActive())
            p.end();
    }
    // A wheel of no height draws nothing at all, not even its background.
    AppareilEnregistreur appareil;
    QPainter p(&appareil);
    // A height of 0 on a device that does have size must record no stroke at all, background
    // included.
    DessinerImage(p, 800, 0, mdCanevas, th, st.style, st.et, st.dm);
    p.end();
    QVERIFY(appareil.moteur.traces.empty());
}

// ---- SVG ----------------------------------------------------------------------------------------

void DessinTest::svgUnElementParGlyphe()
{
    const Theme th = ThemeExemple();
    const QString fichier = magasin_->dossier.filePath(QStringLiteral("roue.svg"));
    // Writes the SVG at size 600; each glyph is then found as its own text element.
    EnregistrerRoue(th, fichier, 600);

    std::set<QString> glyphes;
    // The symbols of body indices 0 to 13, used to tell body glyphs from other texts.
    for (int i = 0; i < 14; ++i)
        glyphes.insert(SymboleAstre(i));
    std::map<QString, int> parSymbole;
    int signes = 0, astres = 0;
    QFile f(fichier);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text")) {
            const QString t = xml.readElementText().trimmed();
            // A single character in a range of twelve code points counts as a sign glyph; exactly
            // 12 are expected.
            if (t.size() == 1 && t.at(0).unicode() >= 0x2648 && t.at(0).unicode() <= 0x2653)
                ++signes;
            if (glyphes.count(t)) {
                ++astres;
                ++parSymbole[t];
            }
        }
    }
    QVERIFY(!xml.hasError());
    QCOMPARE(signes, 12);
    int attendus = 0;
    std::map<QString, int> attendusParSymbole;
    // Every visible body on all four rings is expected, since ThemeExemple turns every layer on.
    for (const AnneauAstres& a : {AnneauNatal(th), AnneauTransits(th), AnneauProgSec(th), AnneauProgSym(th)})
        for (std::size_t i = 0; i < NbAstres; ++i)
            if (a.visibles[i]) {
                ++attendus;
                ++attendusParSymbole[SymboleAstre(int(i))];
            }
    QCOMPARE(astres, attendus);
    // Comparing counts per symbol, not just the total, catches one glyph drawn twice while another
    // is missing.
    QVERIFY(parSymbole == attendusParSymbole);
}

// ---- Whole files only ------------------------------------------------------------------------

namespace {

// File writes past `octets` fail with EFBIG while it lives, as on a full disk.
class DisqueLimite {
public:
    // SIGXFSZ is ignored before the limit is lowered. A write past the limit then fails with EFBIG
    // instead of ending the process.
    explicit DisqueLimite(rlim_t octets)
    {
        getrlimit(RLIMIT_FSIZE, &avant_);
        signalAvant_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = avant_;
        r.rlim_cur = octets;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    // Restores the previous limit and the previous signal handler, so later tests write normally.
    ~DisqueLimite()
    {
        setrlimit(RLIMIT_FSIZE, &avant_);
        std::signal(SIGXFSZ, signalAvant_);
    }

private:
    rlimit avant_{};
    void (*signalAvant_)(int) = nullptr;
};

} // namespace

void DessinTest::ecritureEchouee_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addRow("PNG") << "roue.png";
    QTest::addRow("SVG") << "roue.svg";
    QTest::addRow("PDF") << "roue.pdf";
}

void DessinTest::ecritureEchouee()
{
    QFETCH(QString, nom);
    const Theme th = ThemeExemple();
    // The folder is created here, so the later listing holds only what this test wrote.
    QVERIFY(QDir(magasin_->dossier.path()).mkdir(QStringLiteral("images")));
    const QDir dossier(magasin_->dossier.filePath(QStringLiteral("images")));
    const QString fichier = dossier.filePath(nom);
    const QByteArray ancien("ancienne image, à garder");
    {
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(ancien), ancien.size());
    }
    // Listing before the failed write; after it the folder must hold exactly the same files.
    const QStringList avant = dossier.entryList(QDir::Files);
    {
        // Room for a fraction of any wheel picture only.
        DisqueLimite disque(1024);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, EnregistrerRoue(th, fichier, 600));
    }
    // The old file is whole and no temporary file is left beside it.
    QFile f(fichier);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), ancien);
    QCOMPARE(dossier.entryList(QDir::Files), avant);
    // With room again the picture replaces it.
    EnregistrerRoue(th, fichier, 600);
    // Over 1024 bytes shows the new picture replaced the old 24-byte content.
    QVERIFY(QFileInfo(fichier).size() > 1024);
    // A folder that does not exist: the same error, nothing created.
    const QString ailleurs = dossier.filePath(QStringLiteral("absent/") + nom);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, EnregistrerRoue(th, ailleurs, 300));
    QVERIFY(!QFileInfo::exists(ailleurs));
}

// ---- Settings' defaults, cycle arcs, two-chart radii, printer ---------------------------------

void DessinTest::defautsDesReglages()
{
    // Where two lists of defaults disagree, the settings' values hold.
    TStyleTheme style;
    EtiquettesTheme et = CreerEtiquettes();
    TDimTheme ecran, papier;
    ChargerStyle(mdEcran, style, et, ecran);
    // Screen defaults read right after loading, before any value is stored.
    QCOMPARE(ecran.DecanTailleTrait, 3);
    QCOMPARE(ecran.AspConjEspace, 15);
    QCOMPARE(ecran.AstreDecalageInc, 17);
    QCOMPARE(ecran.TransitRaySymbol, 170);
    QCOMPARE(ecran.TransitDecalageInc, 15);
    QCOMPARE(et.ProgSec[plSol].couleur, QColor(0, 128, 128));  // teal, not orange
    // The paper set is loaded into the same style and labels, so the checks after it see paper
    // values.
    ChargerStyle(mdImprimanteCouleur, style, et, papier);
    QCOMPARE(papier.RayonExtMaxi, 1000);
    QCOMPARE(papier.TransitRaySymbol, 870);
    QCOMPARE(et.ProgSec[plSol].couleur, QColor(0, 128, 128));
    QCOMPARE(et.Astres[plSol].hauteur, 130);
    // A stored override reaches the set; the outer radius is never read from the store.
    TFmReg().EcrireEntier(QStringLiteral("Dimension/Ecran"), QStringLiteral("DmTraRaySyb"), 160);
    ChargerStyle(mdEcran, style, et, ecran);
    QCOMPARE(ecran.TransitRaySymbol, 160);
    // The outer radius keeps its value even though other screen dimensions were reloaded from the
    // store.
    QCOMPARE(ecran.RayonExtMaxi, 196);
}

namespace {

// WCAG contrast ratio of two colours (1 .. 21).
double Contraste(const QColor& a, const QColor& b)
{
    // Relative luminance: each channel is linearised and then weighted by 0.2126, 0.7152 and
    // 0.0722.
    auto lum = [](const QColor& c) {
        auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double la = lum(a), lb = lum(b);
    // The brighter luminance over the darker, each plus 0.05. White on black gives 1.05 / 0.05 =
    // 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

void DessinTest::couleursDistinctesEtLisibles()
{
    // The screen defaults: each kind of mark has its own colour, readable on the background.
    TStyleTheme style;
    EtiquettesTheme et = CreerEtiquettes();
    TDimTheme dm;
    ChargerStyle(mdEcran, style, et, dm);
    const std::vector<std::pair<const char*, QColor>> genres{
        {"natal", et.Astres[plSol].couleur},        {"transits", et.Transits[plSol].couleur},
        {"prog. secondaires", et.ProgSec[plSol].couleur}, {"prog. symboliques", et.ProgSym[plSol].couleur},
        {"degrés", et.DegAstres[plSol].couleur},    {"rétrogrades", et.RetAstres[0].couleur},
        {"maisons", et.Maisons[0].couleur}};
    // Each kind must reach a contrast of 3 against the background and differ from every other
    // kind.
    for (std::size_t i = 0; i < genres.size(); ++i) {
        QVERIFY2(Contraste(genres[i].second, style.Fond) >= 3.0, genres[i].first);
        for (std::size_t j = i + 1; j < genres.size(); ++j)
            QVERIFY2(genres[i].second != genres[j].second,
                     qPrintable(QStringLiteral("%1 / %2").arg(genres[i].first, genres[j].first)));
    }
    // Every sign, the earth signs included, and the degrees of the cusps and transits.
    for (const Etiquette& e : et.Signes)
        QVERIFY2(Contraste(e.couleur, style.Fond) >= 3.0, qPrintable(e.nom));
    // Cusp and transit degrees use the natal degree colour.
    QCOMPARE(et.DegMaisons[0].couleur, et.DegAstres[plSol].couleur);
    QCOMPARE(et.DegTransits[plSol].couleur, et.DegAstres[plSol].couleur);
    // A stored colour wins over the default.
    QVERIFY(EcrireCouleurGlyphe(mdEcran, "FtDeg", clTeal));
    ChargerStyle(mdEcran, style, et, dm);
    QCOMPARE(et.DegAstres[plSol].couleur, QColor(0, 128, 128));
}

void DessinTest::bullesDesAnneaux_data()
{
    QTest::addColumn<int>("anneau");
    QTest::addColumn<int>("astre");
    QTest::addColumn<QString>("bulle");
    QTest::addRow("Soleil natal") << 0 << int(plSol) << "Soleil";
    QTest::addRow("Soleil en transit") << 1 << int(plSol) << "Soleil en transit";
    QTest::addRow("Soleil progressé") << 2 << int(plSol) << "Soleil progressé";
    QTest::addRow("Lune progressée") << 2 << int(plLun) << "Lune progressée";
    QTest::addRow("Vénus symbolique") << 3 << int(plVen) << "Vénus en progression symbolique";
    QTest::addRow("Lilith en transit") << 1 << int(plLil) << "Lilith (lune noire) en transit";
}

void DessinTest::bullesDesAnneaux()
{
    QFETCH(int, anneau);
    QFETCH(int, astre);
    EtiquettesTheme et = CreerEtiquettes();
    // Index 0 to 3 picks the natal, transit, secondary or symbolic label set, in the order the
    // data rows use.
    const std::array<ParAstre<Etiquette>*, 4> anneaux{&et.Astres, &et.Transits, &et.ProgSec, &et.ProgSym};
    QTEST((*anneaux[std::size_t(anneau)])[std::size_t(astre)].bulle, "bulle");
}

void DessinTest::degresSuiventLeZoom_data()
{
    QTest::addColumn<int>("hauteur");
    QTest::addRow("fenêtre ordinaire") << 700;
    QTest::addRow("grande fenêtre") << 1100;
    QTest::addRow("petite fenêtre") << 400;
}

void DessinTest::degresSuiventLeZoom()
{
    // From zoom 0 to zoom -5 the degree numbers shrink with the glyphs, never below the
    // floor, and stay smaller than the glyphs they belong to.
    QFETCH(int, hauteur);
    StyleTest st;
    ContexteDessin c;
    c.dm = BorneDimensions(st.dm);
    DisposerRoue(c, hauteur, hauteur, 0);
    // The scale at zoom 0 and at zoom −5 for the same window, reusing one context.
    const double s0 = c.s;
    DisposerRoue(c, hauteur, hauteur, -5);
    const double s5 = c.s;
    const Etiquette& glyphe = st.et.Astres[plSol];
    const Etiquette& degres = st.et.DegAstres[plSol];
    const double g0 = TailleGlyphe(glyphe, s0), g5 = TailleGlyphe(glyphe, s5);
    const double d0 = TailleGlyphe(degres, s0), d5 = TailleGlyphe(degres, s5);
    // Degree numbers never go below PlancherTextes and stay smaller than their glyph.
    QVERIFY(d5 >= PlancherTextes);
    QVERIFY(d5 < g5);
    // Above the floor, both shrink by the same ratio within 0.15. For example, glyphs 40 → 20 give
    // 0.5, so degrees 16 → 8 pass.
    if (d5 > PlancherTextes) {
        // Both above their floors: the same ratio, to a pixel's rounding.
        QVERIFY2(std::abs(d5 / d0 - g5 / g0) < 0.15,
                 qPrintable(QStringLiteral("degrees %1 -> %2, glyph %3 -> %4").arg(d0).arg(d5).arg(g0).arg(g5)));
    } else {
        QVERIFY(d5 <= d0);
    }
    // The degrees must shrink, unless they were already at the floor at zoom 0.
    QVERIFY(d5 < d0 || d0 == PlancherTextes);
}

void DessinTest::cycleEtRepere()
{
    StyleTest st;
    AppareilEnregistreur appareil;
    QPainter p(&appareil);
    ContexteDessin c = st.Contexte(ThemeManuel(0.0, {}));
    c.p = &p;
    const QColor lune(10, 250, 20);
    // A cycle in the Moon colour from 30° to 210° with a value of 30°; it is expected to record
    // two paths.
    TFmDes::AffCycle(c, lune, 30 * Deg, 210 * Deg, 30 * Deg);
    // A marker at 90° in a colour no other stroke uses, so its single line can be picked out.
    TFmDes::AffRepere(c, QColor(1, 1, 1), 90 * Deg);
    p.end();
    int chemins = 0, reperes = 0;
    for (const Trace& t : appareil.moteur.traces) {
        chemins += t.genre == Trace::Chemin && t.couleur == lune;
        if (t.genre == Trace::Ligne && t.couleur == QColor(1, 1, 1)) {
            ++reperes;
            // From the house labels' radius down to the zodiac ring, on the point's angle.
            const QPoint a = TFmDes::PolaireXY(c, TFmDes::AngleDessin(c, 90 * Deg), c.dm.MaisonRaySymbol);
            // The marker line starts within 1.5 pixels of the house label radius on the point's
            // drawn angle.
            QVERIFY(QLineF(t.ligne.p1(), a).length() < 1.5);
        }
    }
    QCOMPARE(chemins, 2);  // the solid half and the dotted half
    QCOMPARE(reperes, 1);
}

void DessinTest::roueSuperposee()
{
    // The two-chart operations take their radii from the caller.
    StyleTest st;
    Theme th = ThemeManuel(10 * Deg, {{plVen, 200 * Deg}});
    // Another chart's cusps, 30° apart from 55°, so they differ from th's own equal houses from
    // 10°.
    ParMaison<double> autres{};
    for (std::size_t i = 0; i < NbMaisons; ++i)
        autres[i] = Centrer((55 + 30 * double(i)) * Deg);
    AppareilEnregistreur appareil;
    QPainter p(&appareil);
    ContexteDessin c = st.Contexte(th);
    c.p = &p;
    // Radii are passed in: the cusp lines are expected to run from 60 to 140.
    TFmDes::AffMaisonsSup(c, true, autres, 150, 160, 140, 60, st.style.Maisons, st.et.Maisons, st.et.DegMaisons);
    TFmDes::AffAstresSup(c, false, AnneauNatal(th), 10, 120, st.et.Astres, st.et.RetAstres, st.et.DegAstres);
    p.end();
    int lignes = 0;
    for (const Trace& t : appareil.moteur.traces)
        if (t.genre == Trace::Ligne && t.couleur == StyleTest::Maison) {
            // Each drawn cusp runs from radius 60 to 140 on its own angle (reference: cusp 1 of th).
            const double theta = TFmDes::AngleDessin(c, autres[std::size_t(lignes)]);
            QVERIFY(QLineF(t.ligne.p1(), TFmDes::PolaireXY(c, theta, 60)).length() < 1.5);
            QVERIFY(QLineF(t.ligne.p2(), TFmDes::PolaireXY(c, theta, 140)).length() < 1.5);
            ++lignes;
        }
    QCOMPARE(lignes, 12);
    bool venus = false;
    for (const Trace& t : appareil.moteur.traces)
        venus = venus || (t.genre == Trace::Texte && t.texte == SymboleAstre(plVen));
    // The natal ring drawn through AffAstresSup must include Venus's glyph.
    QVERIFY(venus);
}

void DessinTest::imprimante()
{
    // A page in tenths of a millimetre through a printer: the wheel of the paper style.
    TStyleTheme style;
    EtiquettesTheme et = CreerEtiquettes();
    TDimTheme dm;
    ChargerStyle(mdImprimanteCouleur, style, et, dm);
    const QString fichier = magasin_->dossier.filePath(QStringLiteral("page.pdf"));
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(fichier);
    QPainter p(&imprimante);
    QVERIFY(p.isActive());
    // Printer dots per tenth of a millimetre, since an inch is 254 tenths. At 1200 dpi this gives
    // about 4.72, and 2000 tenths span 200 mm.
    const double pointsParDixieme = imprimante.resolution() / 254.0;
    p.scale(pointsParDixieme, pointsParDixieme);
    DessinerImage(p, 2000, 2000, mdImprimanteCouleur, ThemeExemple(), style, et, dm);
    // end must succeed, and the PDF must hold more than 2000 bytes, for the page to count as
    // written.
    QVERIFY(p.end());
    QVERIFY(QFileInfo(fichier).size() > 2000);
}

// Generates the main function that runs every test slot. The moc include that follows is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(DessinTest)
#include "dessin_test.moc"
