// The inspector's aspect grids and the detail windows their cells open: cell texts and
// codes, the painted cells and headers, the shared size and background with their
// popup, clicks, and the detail tables with their nearest-aspect search.
#include "aidesaffichage.h"

#include "calc/aspects.h"
#include "calc/names.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"
#include "display/grilles/detailasp.h"
#include "display/grilles/grillesaspects.h"
#include "settings/couleurpalette.h"
#include "widgets/dialogues.h"

#include <QAction>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <array>
#include <cmath>
#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

// Registers the grid kind with Qt's meta-type system so that QTest::addColumn and QFETCH can carry
// TGrillesAspects::Genre values in data rows.
Q_DECLARE_METATYPE(kelvarinth::TGrillesAspects::Genre)

namespace {

// The natal window with its chart record open to the test.
class Fenetre : public TFmThmNatal {
public:
    // Builds the natal window on the sample person and the per-test host, so that each window
    // starts from the same chart.
    explicit Fenetre(HoteTheme* hote) : TFmThmNatal(PersonneExemple(), hote) {}
    // Returns the record by reference, so a test can change positions and settings in place before
    // it builds a detail window on this window.
    Theme& Th() { return th_; }
};

// Every grid cell holding `code`.
Theme ThemeCodes(std::int32_t code)
{
    // A default-constructed chart whose three grids are then overwritten wholesale. No cell keeps
    // its computed value, so any read of a cell returns `code`.
    Theme th;
    for (auto& l : th.GrilleAsp)
        l.fill(code);
    for (auto& l : th.GrilleTra)
        l.fill(code);
    for (auto& l : th.GrillePro)
        l.fill(code);
    return th;
}

// The pixel at the centre of data cell (c, r) of a table rendered whole, and the cell's
// box in the image.
QRect BoiteCellule(QTableWidget& t, int c, int r)
{
    // Test coordinates are 1-based with 0 for the fixed row or column, hence the -1 on both axes.
    // visualRect is in viewport coordinates, and shifting by the viewport's top-left gives
    // coordinates in the widget, which are the ones render() paints into.
    const QRect rc = t.visualRect(t.model()->index(r - 1, c - 1));
    return rc.translated(t.viewport()->geometry().topLeft());
}

QImage Rendu(QTableWidget& t)
{
    // A fixed 600×600 size leaves room for the whole default natal grid. That is 16 rows of 26 px
    // plus a 26 px header, or 442 px high, and 16 columns of 20 px plus a 20 px header, or 340 px
    // wide.
    t.resize(600, 600);
    t.show();
    // Lets show() and its layout and header sizing take effect before painting.
    QCoreApplication::processEvents();
    QImage img(t.size(), QImage::Format_RGB32);
    // Magenta marks any pixel the table leaves unpainted, so that such a pixel cannot pass for an
    // expected colour.
    img.fill(Qt::magenta);
    t.render(&img);
    return img;
}

// QRect's right() and bottom() are inclusive, hence the <= bounds. Only rgb() is compared, so
// alpha is ignored, and an empty box returns false.
bool ContientCouleur(const QImage& img, const QRect& boite, const QColor& couleur)
{
    for (int y = boite.top(); y <= boite.bottom(); ++y)
        for (int x = boite.left(); x <= boite.right(); ++x)
            if (img.pixelColor(x, y).rgb() == couleur.rgb())
                return true;
    return false;
}

// The glyph's ink is antialiased: the pixel of the box farthest from the background must
// lie on the way from the background to `encre`, at least half-way.
bool TeinteVers(const QImage& img, const QRect& boite, const QColor& fond, const QColor& encre)
{
    auto canaux = [](const QColor& c) { return std::array<double, 3>{double(c.red()), double(c.green()), double(c.blue())}; };
    const auto f = canaux(fond), e = canaux(encre);
    double loinMax = 0.0;
    std::array<double, 3> p{};
    for (int y = boite.top(); y <= boite.bottom(); ++y)
        for (int x = boite.left(); x <= boite.right(); ++x) {
            const auto q = canaux(img.pixelColor(x, y));
            // Euclidean distance in RGB space. The strict > below keeps the first pixel found at
            // the greatest distance.
            const double loin = std::hypot(q[0] - f[0], q[1] - f[1], q[2] - f[2]);
            if (loin > loinMax) {
                loinMax = loin;
                p = q;
            }
        }
    const double longueur = std::hypot(e[0] - f[0], e[1] - f[1], e[2] - f[2]);
    // Ink equal to the background gives no direction to measure along, so the check fails instead
    // of dividing by zero.
    if (longueur == 0.0)
        return false;
    // Projection of the farthest pixel onto the segment from background to ink: 0 at the
    // background, 1 at the ink. On background (10,60,20) with ink (250,60,20), a pixel of
    // (130,60,20) gives t = 120·240 / 240² = 0.5.
    const double t = ((p[0] - f[0]) * (e[0] - f[0]) + (p[1] - f[1]) * (e[1] - f[1]) + (p[2] - f[2]) * (e[2] - f[2])) /
                     (longueur * longueur);
    double ecart = 0.0;
    // Largest per-channel gap between the pixel and its projected point, which measures how far
    // the pixel strays from the background-to-ink line.
    for (int k = 0; k < 3; ++k)
        ecart = std::max(ecart, std::fabs(p[std::size_t(k)] - (f[std::size_t(k)] + t * (e[std::size_t(k)] - f[std::size_t(k)]))));
    // In the example above, t = 0.5 and the gap is 0, so the pixel passes. A pixel off the line by
    // 16 or more in any channel fails.
    return t >= 0.5 && ecart < 16.0;
}

// Dialogs opened, recorded instead of shown.
struct Dialogues {
    // Each dialog is recorded by object name and then answered by `reponse`, or with 0
    // (QDialog::Rejected) when no answer was given.
    explicit Dialogues(std::function<int(QDialog&)> reponse = {}) : reponse_(std::move(reponse))
    {
        // The executor captures `this`, so an instance must stay alive and unmoved while dialogs
        // can open.
        DefinirExecuteurDialogue([this](QDialog& d) {
            noms.push_back(d.objectName());
            return reponse_ ? reponse_(d) : 0;
        });
    }
    // Clears the executor so that no later dialog calls into a destroyed recorder.
    ~Dialogues() { DefinirExecuteurDialogue({}); }
    QStringList noms;
    std::function<int(QDialog&)> reponse_;
};

} // namespace

class GrillesTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Recreated for each test, along with the host below. The host is released first in
        // cleanup, which is the reverse of creation order.
        magasin_ = std::make_unique<BacASable>();
        hote_ = std::make_unique<HoteTheme>();
    }
    void cleanup()
    {
        hote_.reset();
        magasin_.reset();
    }

    void textesDesCodes_data();
    void textesDesCodes();
    void remplirNeReecritQueLesChangements();
    void cellulesPeintes_data();
    void cellulesPeintes();
    void entetesContrastent_data();
    void entetesContrastent();
    void entetesTransitsEnCouleurs();
    void tailleDesCellules_data();
    void tailleDesCellules();
    void tailleLueBorneeEtDefautNonStockee();
    void menuCouleur_data();
    void menuCouleur();
    void menuTransitsProgressions();
    void menuParClicDroit_data();
    void menuParClicDroit();
    void clics_data();
    void clics();
    void clicSourisEtAnimation();
    void detail_data();
    void detail();
    void detailDepartDiffere();
    void detailFermeEnRecherche_data();
    void detailFermeEnRecherche();

private:
    std::unique_ptr<BacASable> magasin_;
    std::unique_ptr<HoteTheme> hote_;
};

void GrillesTest::textesDesCodes_data()
{
    // Maps a grid code to the text its cell shows. Negative codes are the no-aspect (-1),
    // out-of-play (-2) and diagonal (-3) markers.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("texte");
    QTest::addRow("conjonction") << 0 << "M";
    QTest::addRow("carre") << int(apCarre) << "S";
    QTest::addRow("opposition") << 11 << "X";
    QTest::addRow("sansAspect") << -1 << " ";
    QTest::addRow("horsJeu") << -2 << "";
    QTest::addRow("diagonale") << -3 << "!";
}

void GrillesTest::textesDesCodes()
{
    QFETCH(int, code);
    QFETCH(QString, texte);
    TGrillesAspects g;
    const Theme th = ThemeCodes(code);
    // All three flags are true, so all three grids are filled.
    g.Remplir(th, true, true, true);
    for (const auto genre : {TGrillesAspects::Natale, TGrillesAspects::Transits, TGrillesAspects::Progressions}) {
        QTableWidget* t = g.Grille(genre);
        QCOMPARE(t->rowCount(), 16);
        // Natal grids are square at 16×16, while the transit and progression grids have 14 columns
        // against the same 16 rows.
        QCOMPARE(t->columnCount(), genre == TGrillesAspects::Natale ? 16 : 14);
        // Samples the first cell, the bottom of column 2 and row 7 of the last column, all
        // 1-based.
        for (const auto& [c, r] : {std::pair{1, 1}, std::pair{2, 16}, std::pair{t->columnCount(), 7}}) {
            QCOMPARE(t->item(r - 1, c - 1)->text(), texte);
            // The code is kept in the item's UserRole, and Code() returns the same value as the
            // text implies.
            QCOMPARE(t->item(r - 1, c - 1)->data(Qt::UserRole).toInt(), code);
            QCOMPARE(g.Code(genre, c, r), code);
        }
    }
}

void GrillesTest::remplirNeReecritQueLesChangements()
{
    TGrillesAspects g;
    Theme th = ThemeCodes(GrilleSansAspect);
    // The third flag is false, so the progression grid is not filled on this call.
    g.Remplir(th, true, true, false);
    // The progression grid was not shown: left as it was.
    QCOMPARE(g.Code(TGrillesAspects::Progressions, 1, 1), GrilleHorsJeu);
    QTableWidget* t = g.GdAspTraThm();
    // Watches the transit model to see which cells a second fill actually rewrites.
    QSignalSpy changements(t->model(), &QAbstractItemModel::dataChanged);
    th.GrilleTra[3][9] = apTrigone;  // moving body 3 (column 4) against point 9 (row 10)
    g.Remplir(th, true, true, false);
    QVERIFY(!changements.isEmpty());
    // Every emitted change must name only the one edited cell, zero-based row 9 and column 3. A
    // fill that rewrote unchanged cells would report others.
    for (const QList<QVariant>& s : changements) {
        QCOMPARE(s.at(0).toModelIndex().row(), 9);
        QCOMPARE(s.at(0).toModelIndex().column(), 3);
    }
    QCOMPARE(g.Code(TGrillesAspects::Transits, 4, 10), int(apTrigone));
    // The trine's code shows as "T", read back from the same zero-based item.
    QCOMPARE(t->item(9, 3)->text(), QStringLiteral("T"));
    // The same chart again touches nothing.
    changements.clear();
    g.Remplir(th, true, true, false);
    // An identical chart produces no dataChanged at all.
    QVERIFY(changements.isEmpty());
}

void GrillesTest::cellulesPeintes_data()
{
    QTest::addColumn<int>("code");
    QTest::addRow("damier") << -2;
    QTest::addRow("diagonale") << -3;
    QTest::addRow("sansAspect") << -1;
    QTest::addRow("carre") << int(apCarre);
}

void GrillesTest::cellulesPeintes()
{
    QFETCH(int, code);
    Fenetre w(hote_.get());
    TGrillesAspects g;
    // The active window supplies the style whose aspect pen colours the cells use.
    g.DefinirFenetreActive(&w);
    g.DefinirFond(QColor(10, 60, 20));
    // Only the natal grid is filled here. Cell (3,5) lies below the diagonal, yet every cell holds
    // `code`.
    g.Remplir(ThemeCodes(code), true, false, false);
    QTableWidget& t = *g.GdAspThm();
    const QImage img = Rendu(t);
    const QRect boite = BoiteCellule(t, 3, 5);
    const QPoint centre = boite.center();
    const QColor fond(10, 60, 20);
    if (code == GrilleHorsJeu) {
        // Two neighbouring pixels: one light grey, one grey.
        const QRgb a = img.pixel(centre), b = img.pixel(centre + QPoint(1, 0));
        // Out-of-play cells are a one-pixel checkerboard. Horizontal neighbours differ, and the
        // diagonal neighbour checked further on matches the centre.
        QVERIFY(a != b);
        for (const QRgb p : {a, b})
            QVERIFY2(p == qRgb(192, 192, 192) || p == qRgb(128, 128, 128), qPrintable(QString::number(p, 16)));
        QCOMPARE(img.pixel(centre + QPoint(1, 1)), a);
    } else if (code == GrilleDiagonale) {
        // The diagonal colour is the system colour clInactiveCaption resolved against the table's
        // palette. It is sampled a third of the cell height below the centre.
        const QColor inactif = VersQColor(clInactiveCaption, t.palette());
        QCOMPARE(img.pixelColor(centre + QPoint(0, boite.height() / 3)).rgb(), inactif.rgb());
        QVERIFY(inactif.rgb() != fond.rgb());
    } else if (code == GrilleSansAspect) {
        QCOMPARE(img.pixelColor(centre).rgb(), fond.rgb());
        // The box is shrunk by 2 px per side, so cell borders cannot match the square's colour by
        // chance.
        QVERIFY(!ContientCouleur(img, boite.adjusted(2, 2, -2, -2), w.Style().Aspects[apCarre].couleur));
    } else {
        // The glyph in the square's pen colour on the grid background.
        const QColor plume = w.Style().Aspects[apCarre].couleur;
        // A pen equal to the background would make TeinteVers fail for a reason unrelated to
        // painting.
        QVERIFY(plume.rgb() != fond.rgb());
        QVERIFY(TeinteVers(img, boite, fond, plume));
        // Just inside the corner the background still shows, so the glyph is drawn on the grid
        // background and does not fill the cell.
        QCOMPARE(img.pixelColor(boite.topLeft() + QPoint(2, 2)).rgb(), fond.rgb());
    }
}

void GrillesTest::entetesContrastent_data()
{
    QTest::addColumn<QColor>("fond");
    QTest::addColumn<QColor>("texte");
    // Dark backgrounds get white header text and light ones black, whatever the grid, axis or
    // section.
    QTest::addRow("noir") << QColor(Qt::black) << QColor(Qt::white);
    QTest::addRow("bleuNuit") << QColor(0, 0, 128) << QColor(Qt::white);
    QTest::addRow("blanc") << QColor(Qt::white) << QColor(Qt::black);
    QTest::addRow("jaune") << QColor(255, 255, 0) << QColor(Qt::black);
}

void GrillesTest::entetesContrastent()
{
    QFETCH(QColor, fond);
    QFETCH(QColor, texte);
    Fenetre w(hote_.get());
    TGrillesAspects g;
    g.DefinirFenetreActive(&w);
    g.DefinirFond(fond);
    // CouleurEntete answers without any painting. Section 15 is the last row of a 16-row grid.
    QCOMPARE(g.CouleurEntete(TGrillesAspects::Natale, Qt::Horizontal, 0), texte);
    QCOMPARE(g.CouleurEntete(TGrillesAspects::Transits, Qt::Vertical, 15), texte);
    g.Remplir(ThemeCodes(GrilleSansAspect), true, false, false);
    QTableWidget& t = *g.GdAspThm();
    const QImage img = Rendu(t);
    // The Sun's glyph in the first column header, and the header's background.
    QHeaderView* h = t.horizontalHeader();
    // The first column header's box in widget coordinates: the header's position in the table plus
    // the section's offset within the header.
    const QRect entete(h->geometry().left() + h->sectionViewportPosition(0), h->geometry().top(),
                       h->sectionSize(0), h->height());
    QVERIFY(ContientCouleur(img, entete, texte));
    // The header is painted in the grid background, not the style's default.
    QCOMPARE(img.pixelColor(entete.topLeft() + QPoint(1, 1)).rgb(), fond.rgb());
}

void GrillesTest::entetesTransitsEnCouleurs()
{
    Fenetre w(hote_.get());
    // Mars gets distinct label colours for transits and progressions, so the two grids can be told
    // apart.
    w.Etiquettes().Transits[plMar].couleur = QColor(250, 20, 30);
    w.Etiquettes().ProgSec[plMar].couleur = QColor(20, 250, 30);
    TGrillesAspects g;
    g.DefinirFenetreActive(&w);
    g.DefinirFond(Qt::black);
    // Off on a fresh store, and in that state the column headers follow the contrast rule.
    QVERIFY(!g.TraProEnCouleurs());
    QCOMPARE(g.CouleurEntete(TGrillesAspects::Transits, Qt::Horizontal, plMar), QColor(Qt::white));
    g.PreparerMenu(TGrillesAspects::Transits);
    // Triggers the menu's toggle, as a user would after opening the menu on the transit grid.
    g.PmColorGdAsp()->findChild<QAction*>(QStringLiteral("MniGdAspClr"))->trigger();
    QVERIFY(g.TraProEnCouleurs());
    // With the toggle on, transit and progression column headers take the chart's label colour for
    // that body.
    QCOMPARE(g.CouleurEntete(TGrillesAspects::Transits, Qt::Horizontal, plMar), QColor(250, 20, 30));
    QCOMPARE(g.CouleurEntete(TGrillesAspects::Progressions, Qt::Horizontal, plMar), QColor(20, 250, 30));
    // Rows and the natal grid keep the contrasting colour.
    QCOMPARE(g.CouleurEntete(TGrillesAspects::Transits, Qt::Vertical, plMar), QColor(Qt::white));
    QCOMPARE(g.CouleurEntete(TGrillesAspects::Natale, Qt::Horizontal, plMar), QColor(Qt::white));
    g.Remplir(ThemeCodes(GrilleSansAspect), false, true, false);
    QTableWidget& t = *g.GdAspTraThm();
    const QImage img = Rendu(t);
    QHeaderView* h = t.horizontalHeader();
    // Section plMar is the Mars column whose colour was queried above.
    const QRect entete(h->geometry().left() + h->sectionViewportPosition(plMar), h->geometry().top(),
                       h->sectionSize(plMar), h->height());
    QVERIFY(ContientCouleur(img, entete, QColor(250, 20, 30)));
}

void GrillesTest::tailleDesCellules_data()
{
    QTest::addColumn<TGrillesAspects::Genre>("genre");
    QTest::addColumn<bool>("colonne");
    QTest::addColumn<int>("taille");
    QTest::addColumn<bool>("redimensionnee");
    QTest::addRow("colonneTransits30") << TGrillesAspects::Transits << true << 30 << true;
    QTest::addRow("ligneNatale40") << TGrillesAspects::Natale << false << 40 << true;
    QTest::addRow("colonneProgressions12") << TGrillesAspects::Progressions << true << 12 << true;
    QTest::addRow("memeLargeur") << TGrillesAspects::Natale << true << 20 << false;
    QTest::addRow("memeHauteur") << TGrillesAspects::Transits << false << 26 << false;
}

void GrillesTest::tailleDesCellules()
{
    QFETCH(TGrillesAspects::Genre, genre);
    QFETCH(bool, colonne);
    QFETCH(int, taille);
    QFETCH(bool, redimensionnee);
    {
        TGrillesAspects g;
        // The default cell size is 20 px wide by 26 px high.
        QCOMPARE(g.TailleCellule(), QSize(20, 26));
        QTableWidget* t = g.Grille(genre);
        // What dragging one border does.
        (colonne ? t->horizontalHeader() : t->verticalHeader())->resizeSection(2, taille);
        const QSize attendue = colonne ? QSize(taille, 26) : QSize(20, taille);
        QCOMPARE(g.TailleCellule(), attendue);
        // A drag counts as a resize only when the size differs from the default. The memeLargeur
        // row sets 20 and memeHauteur sets 26, so neither counts.
        QCOMPARE(g.Redimensionnees(), redimensionnee);
        // One drag resizes every column and row of all three grids, not just the dragged one.
        for (const auto k : {TGrillesAspects::Natale, TGrillesAspects::Transits, TGrillesAspects::Progressions}) {
            QTableWidget* u = g.Grille(k);
            for (int c = 0; c < u->columnCount(); ++c)
                QCOMPARE(u->columnWidth(c), attendue.width());
            for (int r = 0; r < u->rowCount(); ++r)
                QCOMPARE(u->rowHeight(r), attendue.height());
            // The fixed column and row are cells of the same size.
            QCOMPARE(u->verticalHeader()->width(), attendue.width());
            QCOMPARE(u->horizontalHeader()->height(), attendue.height());
        }
    }  // shutdown
    const TFmReg reg;
    // Both dimensions are stored or neither is, even when only one was dragged. For
    // colonneTransits30 the store gets 30 and 26, and the relaunch reads back 30×26.
    QCOMPARE(reg.Existe(reg::InspecGdColW), redimensionnee);
    QCOMPARE(reg.Existe(reg::InspecGdRowH), redimensionnee);
    TGrillesAspects relance;
    QCOMPARE(relance.TailleCellule(), redimensionnee ? (colonne ? QSize(taille, 26) : QSize(20, taille)) : QSize(20, 26));
}

void GrillesTest::tailleLueBorneeEtDefautNonStockee()
{
    const TFmReg reg;
    // Stored sizes below 1 are raised to 1 on reading, for width 0 and height -7 alike.
    reg.Ecrire(reg::InspecGdColW, 0);
    reg.Ecrire(reg::InspecGdRowH, -7);
    {
        TGrillesAspects g;
        QCOMPARE(g.TailleCellule(), QSize(1, 1));
    }
    reg.Ecrire(reg::InspecGdColW, 33);
    reg.Ecrire(reg::InspecGdRowH, 31);
    {
        TGrillesAspects g;
        QCOMPARE(g.TailleCellule(), QSize(33, 31));
        // The stored size reaches every grid, including column 13, the last of the 14 progression
        // columns.
        QCOMPARE(g.GdAspProSecThm()->columnWidth(13), 33);
        // The menu's default-size item restores 20×26 across the grids and clears the resized
        // state. Nothing is then written back when the grid is destroyed.
        g.PmColorGdAsp()->findChild<QAction*>(QStringLiteral("MniGdAspCelDefaut"))->trigger();
        QCOMPARE(g.TailleCellule(), QSize(20, 26));
        QCOMPARE(g.GdAspThm()->rowHeight(15), 26);
        QVERIFY(!g.Redimensionnees());
    }
    // Nothing was dragged: the stored size comes back.
    TGrillesAspects g;
    QCOMPARE(g.TailleCellule(), QSize(33, 31));
}

void GrillesTest::menuCouleur_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("accepte");
    QTest::addColumn<QColor>("attendue");   // invalid: the design colour
    QTest::addColumn<bool>("stockee");
    // The chosen colour is stored when accepted. A cancelled dialog keeps the stored 200,100,50,
    // the 'same as chart' item takes the chart background 1,2,3, and the default item removes the
    // stored key.
    QTest::addRow("choisir") << "MniGdAspClrFond" << true << QColor(12, 34, 56) << true;
    QTest::addRow("choisirAnnule") << "MniGdAspClrFond" << false << QColor(200, 100, 50) << true;
    QTest::addRow("identiqueAuTheme") << "MniGdAspClrIdem" << true << QColor(1, 2, 3) << true;
    QTest::addRow("parDefaut") << "MniGdAspClrDefaut" << true << QColor() << false;
}

void GrillesTest::menuCouleur()
{
    QFETCH(QString, item);
    QFETCH(bool, accepte);
    QFETCH(QColor, attendue);
    QFETCH(bool, stockee);
    const TFmReg reg;
    reg.Ecrire(reg::InspecGdColor, DepuisQColor(QColor(200, 100, 50)));
    Fenetre w(hote_.get());
    // Gives the chart style a known background, which the MniGdAspClrIdem row expects to be
    // copied.
    const_cast<TStyleTheme&>(w.Style()).Fond = QColor(1, 2, 3);
    Dialogues dialogues([accepte](QDialog& d) {
        // Only colour dialogs get an answer. When accepted, 12,34,56 is put in the dialog, which
        // is then accepted.
        auto* c = qobject_cast<QColorDialog*>(&d);
        if (!c || !accepte)
            return int(QDialog::Rejected);
        c->setCurrentColor(QColor(12, 34, 56));
        c->accept();
        return int(QDialog::Accepted);
    });
    TGrillesAspects g;
    g.DefinirFenetreActive(&w);
    // The stored colour is read when the grids are built, before any menu action.
    QCOMPARE(g.Fond(), QColor(200, 100, 50));
    g.PreparerMenu(TGrillesAspects::Transits);
    g.PmColorGdAsp()->findChild<QAction*>(item)->trigger();
    const QColor fond = attendue.isValid() ? attendue : g.FondDefaut();
    QCOMPARE(g.Fond(), fond);
    for (const auto k : {TGrillesAspects::Natale, TGrillesAspects::Transits, TGrillesAspects::Progressions})
        QCOMPARE(g.Grille(k)->palette().color(QPalette::Base), fond);
    QCOMPARE(reg.Existe(reg::InspecGdColor), stockee);
    if (stockee)
        QCOMPARE(reg.Lire(reg::InspecGdColor), DepuisQColor(attendue));
    TGrillesAspects relance;
    // A new instance reads the same background: the stored one, or the default when the key was
    // removed.
    QCOMPARE(relance.Fond(), fond);
}

void GrillesTest::menuTransitsProgressions()
{
    TGrillesAspects g;
    QSignalSpy reconstruire(&g, &TGrillesAspects::ReconstruireInspecteur);
    // The toggle is found by object name inside the popup, the same way the other tests reach menu
    // items.
    QAction* clr = g.PmColorGdAsp()->findChild<QAction*>(QStringLiteral("MniGdAspClr"));
    QCOMPARE(clr->text(), QStringLiteral("Tran.-prog en couleurs"));
    for (const auto& [genre, visible] : {std::pair{TGrillesAspects::Natale, false},
                                        std::pair{TGrillesAspects::Transits, true},
                                        std::pair{TGrillesAspects::Progressions, true}}) {
        // The toggle is hidden when the menu is prepared for the natal grid and shown for the
        // other two.
        g.PreparerMenu(genre);
        QCOMPARE(clr->isVisible(), visible);
    }
    clr->trigger();
    QVERIFY(clr->isChecked());
    // Each toggle emits one rebuild request, so the count reaches 2 after the second trigger.
    QCOMPARE(reconstruire.count(), 1);
    QCOMPARE(TFmReg().Lire(reg::InspecGdTraProClr), true);
    TGrillesAspects relance;
    // The stored flag is read back by a fresh instance.
    QVERIFY(relance.TraProEnCouleurs());
    clr->trigger();
    QCOMPARE(TFmReg().Lire(reg::InspecGdTraProClr), false);
    QCOMPARE(reconstruire.count(), 2);
}

void GrillesTest::menuParClicDroit_data()
{
    QTest::addColumn<TGrillesAspects::Genre>("genre");
    QTest::addColumn<int>("zone");  // 0 cells, 1 fixed row, 2 fixed column
    QTest::addRow("natalCellules") << TGrillesAspects::Natale << 0;
    QTest::addRow("natalLigneFixe") << TGrillesAspects::Natale << 1;
    QTest::addRow("transitsCellules") << TGrillesAspects::Transits << 0;
    QTest::addRow("progressionsColonneFixe") << TGrillesAspects::Progressions << 2;
}

void GrillesTest::menuParClicDroit()
{
    QFETCH(TGrillesAspects::Genre, genre);
    QFETCH(int, zone);
    TGrillesAspects g;
    // Opened last on another grid first.
    g.PreparerMenu(genre == TGrillesAspects::Natale ? TGrillesAspects::Transits : TGrillesAspects::Natale);
    QTableWidget* t = g.Grille(genre);
    t->resize(400, 500);
    t->show();
    // Zone 0 targets the table itself, 1 the horizontal header (the fixed row) and 2 the vertical
    // header (the fixed column). QHeaderView is itself a QAbstractScrollArea.
    QAbstractScrollArea* cible = zone == 0 ? static_cast<QAbstractScrollArea*>(t)
                                 : zone == 1 ? static_cast<QAbstractScrollArea*>(t->horizontalHeader())
                                             : static_cast<QAbstractScrollArea*>(t->verticalHeader());
    // A mouse-reason context event at (5,5) of the target's viewport, with its global position
    // mapped to match.
    QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(5, 5), cible->viewport()->mapToGlobal(QPoint(5, 5)));
    // Sent to the viewport, the widget a scroll area's context events arrive at.
    QCoreApplication::sendEvent(cible->viewport(), &clic);
    QCOMPARE(g.GrilleDuMenu(), genre);
    QVERIFY(g.PmColorGdAsp()->isVisible());
    QCOMPARE(g.PmColorGdAsp()->findChild<QAction*>(QStringLiteral("MniGdAspClr"))->isVisible(),
             genre != TGrillesAspects::Natale);
    // Closes the popup so that it does not outlive the test.
    g.PmColorGdAsp()->hide();
}

void GrillesTest::clics_data()
{
    QTest::addColumn<TGrillesAspects::Genre>("genre");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("r");
    QTest::addColumn<QString>("ouvert");
    // Coordinates are 1-based with 0 meaning the fixed column or row. A natal cell opens a detail
    // only when it lies below the diagonal (r > c), so (2,5) and (15,16) open one while (4,4) and
    // (6,2) do not.
    QTest::addRow("natalColonne0") << TGrillesAspects::Natale << 0 << 5 << "";
    QTest::addRow("natalLigne0") << TGrillesAspects::Natale << 3 << 0 << "";
    QTest::addRow("natalDiagonale") << TGrillesAspects::Natale << 4 << 4 << "";
    QTest::addRow("natalAuDessus") << TGrillesAspects::Natale << 6 << 2 << "";
    QTest::addRow("natalDessous") << TGrillesAspects::Natale << 2 << 5 << "FmDetailAspThm";
    QTest::addRow("natalDernier") << TGrillesAspects::Natale << 15 << 16 << "FmDetailAspThm";
    QTest::addRow("transitColonne0") << TGrillesAspects::Transits << 0 << 1 << "";
    QTest::addRow("transit") << TGrillesAspects::Transits << 1 << 1 << "FmDetailAspTraThm";
    // Column 15 is beyond the 14 transit columns, so the click opens nothing.
    QTest::addRow("transitHors") << TGrillesAspects::Transits << 15 << 1 << "";
    QTest::addRow("progression") << TGrillesAspects::Progressions << 14 << 16 << "FmDetailAspProSecThm";
    QTest::addRow("progressionLigne0") << TGrillesAspects::Progressions << 14 << 0 << "";
}

void GrillesTest::clics()
{
    QFETCH(TGrillesAspects::Genre, genre);
    QFETCH(int, c);
    QFETCH(int, r);
    QFETCH(QString, ouvert);
    Fenetre w(hote_.get());
    Dialogues dialogues;
    TGrillesAspects g;
    // Fills the grids from the chart the window shows.
    g.Remplir(w.ThemeAffiche(), true, true, true);
    // No active chart window: nothing opens.
    QVERIFY(!g.CliquerCellule(genre, c, r));
    g.DefinirFenetreActive(&w);
    QCOMPARE(g.CliquerCellule(genre, c, r), !ouvert.isEmpty());
    // The recorder shows that exactly one dialog of the expected name opened, or none did.
    QCOMPARE(dialogues.noms, ouvert.isEmpty() ? QStringList{} : QStringList{ouvert});
}

void GrillesTest::clicSourisEtAnimation()
{
    Fenetre w(hote_.get());
    w.show();
    Dialogues dialogues;
    TGrillesAspects g;
    g.DefinirFenetreActive(&w);
    g.Remplir(w.ThemeAffiche(), true, true, true);
    QTableWidget& t = *g.GdAspTraThm();
    t.resize(500, 500);
    t.show();
    // Mouse events reach the viewport only once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    // Zero-based index (2,3) is data cell column 4, row 3 of the transit grid.
    const QPoint cellule = t.visualRect(t.model()->index(2, 3)).center();
    w.DemarrerAvant();
    // While the chart is animating, clicks on cells open nothing.
    QVERIFY(w.EnMouvement());
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, cellule);
    QVERIFY(dialogues.noms.isEmpty());
    w.Arreter();
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, cellule);
    // Once the chart is stopped, the same click opens the transit detail.
    QCOMPARE(dialogues.noms, QStringList{QStringLiteral("FmDetailAspTraThm")});
    // The header row is no data cell.
    QTest::mouseClick(t.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(t.horizontalHeader()->sectionViewportPosition(3) + 5, 5));
    QCOMPARE(dialogues.noms.size(), 1);
}

void GrillesTest::detail_data()
{
    // Genre is 0 for natal, 1 for transit and 2 for progression. The valeurs are the detail rows'
    // texts in order.
    QTest::addColumn<int>("genre");
    QTest::addColumn<QString>("cas");
    QTest::addColumn<QStringList>("valeurs");
    QTest::addColumn<bool>("choix");
    const QString carre = QString::fromStdString(NomAspect(apCarre));
    const QString conjonction = QString::fromStdString(NomAspect(apConjonction));
    // Sun at 10 and Mars at 12 with a 10-degree conjunction orb.
    QTest::addRow("conjonction") << 0 << "conjonction"
                                 << QStringList{conjonction, "000°", "002°", "010°", "inactif", "002°"} << false;
    // Sun at 20, Mars at 120: the square's orb is met 241 steps down, before the trine's.
    QTest::addRow("carreLePlusProche") << 0 << "cent"
                                       << QStringList{"Aucun", carre, "090°", "100°", "006°", "pas activé", "010°", "004°"}
                                       << true;
    // With a 7° orb for the Sun–Mars square, the same 10° gap exceeds the orb by 3°.
    QTest::addRow("orbeSpecifique") << 0 << "centOrbeSpe"
                                    << QStringList{"Aucun", carre, "090°", "100°", "006°", "007°", "010°", "003°"} << true;
    QTest::addRow("marsSansAspects") << 0 << "centMarsEteint"
                                     << QStringList{"Aucun", carre, "090°", "100°", "006°", "pas activé", "010°",
                                                    "aspects désactivés sur " + QString::fromStdString(NomAstreGrille(avMars))}
                                     << true;
    QTest::addRow("carreEteint") << 0 << "centCarreEteintTous"
                                 << QStringList{"Aucun", carre, "090°", "100°", "006°", "pas activé", "010°",
                                                "aspect désactivé"}
                                 << true;
    // With every aspect hidden, the window shows only four rows and no nearest aspect.
    QTest::addRow("aucunAspect") << 0 << "aucun"
                                 << QStringList{"Aucun", "Aucun", "100°", "aucun aspect activé"} << true;
    // A transit 93 degrees from the natal Sun: the 1-degree transit orb, not the square's 6.
    QTest::addRow("transit93") << 1 << "transit"
                               << QStringList{"Aucun", carre, "090°", "093°", "006°", "001°", "003°", "002°"} << true;
    QTest::addRow("progression") << 2 << "progression"
                                 << QStringList{"Aucun", carre, "090°", "093°", "006°", "001°", "003°", "002°"} << true;
}

void GrillesTest::detail()
{
    QFETCH(int, genre);
    QFETCH(QString, cas);
    QFETCH(QStringList, valeurs);
    QFETCH(bool, choix);
    Fenetre w(hote_.get());
    Theme& th = w.Th();
    ParametresTheme& r = th.Reglages;
    // A known baseline: default visible aspects, every body enabled, house system dmPla, default
    // orbs in radians and no per-pair orbs.
    r.AspectsVisibles = AspectsVisiblesParDefaut;
    r.AspectsAvec.fill(true);
    r.SystemeMaisons = dmPla;
    r.OrbeSpe = false;
    for (std::size_t a = 0; a < NbAspects; ++a)
        r.Orbes[a] = Radians(OrbesParDefaut[a]);
    // The slot after the aspect orbs is 1°, which the transit and progression rows show as their
    // orb.
    r.Orbes[NbAspects] = Radians(1.0);
    th.PlBel[plSol] = Radians(20.0);
    th.PlBel[plMar] = Radians(120.0);
    if (cas == "conjonction") {
        th.PlBel[plSol] = Radians(10.0);
        th.PlBel[plMar] = Radians(12.0);
    }
    if (cas == "centOrbeSpe") {
        r.OrbeSpe = true;
        // Fills the per-pair table from the defaults, then overrides only the Sun–Mars square.
        RemplitOrbesPaires(OrbesEnRadians(OrbesParDefaut), r.OrbesPaires);
        r.OrbesPaires[apCarre][avSoleil][avMars] = Radians(7.0);
    }
    if (cas == "centMarsEteint")
        r.AspectsAvec[avMars] = false;
    if (cas == "centCarreEteintTous")
        r.AspectsVisibles[apCarre] = false;
    if (cas == "aucun")
        r.AspectsVisibles.fill(false);
    // Saturn is visible in transits and progressions at 113°, which is 93° from the natal Sun at
    // 20°. That is 3° off a square, exceeding the 1° orb by 2°.
    r.TransitsVisibles[plSat] = r.ProgresVisibles[plSat] = true;
    th.TrBel[plSat] = th.PsBel[plSat] = Radians(113.0);
    std::unique_ptr<TFmDetailAsp> d;
    if (genre == 0) {
        // Column Sun (1), row Mars (5); the code the grid shows.
        const std::int32_t code = cas == "centMarsEteint" ? GrilleHorsJeu
                                  : cas == "conjonction"  ? apConjonction
                                                          : GrilleSansAspect;
        // The code passed is the one the grid cell would hold for each case: out of play with
        // Mars's aspects off, the conjunction for 10°/12°, and no aspect otherwise.
        d = std::make_unique<TFmDetailAspThm>(w, 1, 5, code);
    } else if (genre == 1) {
        // Column plSat + 1 is Saturn in 1-based columns, and row 1 is the natal Sun.
        d = std::make_unique<TFmDetailAspTraThm>(w, plSat + 1, 1, GrilleSansAspect);
    } else {
        d = std::make_unique<TFmDetailAspProSecThm>(w, plSat + 1, 1, GrilleSansAspect);
    }
    // Set only in the case with the square hidden. The expected rows there still report the
    // square, flagged as disabled.
    if (cas == "centCarreEteintTous")
        d->DefinirTousAspects(true);
    // Runs the start tick directly, so the rows are filled before the checks below without waiting
    // for the timer.
    d->TmDepartTimer();
    QCOMPARE(d->ChoixVisible(), choix);
    QStringList lues;
    for (int i = 0; i < d->NbLignes(); ++i)
        lues << d->Valeur(i);
    QCOMPARE(lues, valeurs);
    QCOMPARE(d->Titre(0), QStringLiteral("Aspect actuel"));
    // Only the eight-row layout carries these titles. The four- and six-row layouts are checked on
    // their first title alone.
    if (valeurs.size() == 8) {
        QCOMPARE(d->Titre(1), QStringLiteral("Aspect le plus proche"));
        QCOMPARE(d->Titre(5), genre == 0   ? QStringLiteral("Orbe spécifique")
                              : genre == 1 ? QStringLiteral("Orbe en transit")
                                           : QStringLiteral("Orbe en progression"));
        QCOMPARE(d->Titre(7), QStringLiteral("Orbe dépassé de"));
    }
    if (cas == "cent")
        QCOMPARE(d->PasEffectues(), 241);
    if (cas == "aucun")
        QCOMPARE(d->PasEffectues(), BorneAspectProche);
}

void GrillesTest::detailDepartDiffere()
{
    Fenetre w(hote_.get());
    TFmDetailAspThm d(w, 1, 2, GrilleSansAspect);
    QCOMPARE(d.windowTitle(), QStringLiteral("Détail d'un aspect du thème"));
    // A 200 ms start delay that stays idle until the window is shown.
    QCOMPARE(d.TmDepart()->interval(), 200);
    QVERIFY(!d.TmDepart()->isActive());
    d.show();
    QVERIFY(d.TmDepart()->isActive());
    QCOMPARE(d.NbLignes(), 0);  // nothing computed before the first tick
    // QTRY_VERIFY spins the event loop until the first tick has filled the rows.
    QTRY_VERIFY(d.NbLignes() > 0);
    // The timer fires once and then stops.
    QVERIFY(!d.TmDepart()->isActive());
    d.close();
    // The transit and progression windows are built as temporaries only to read their titles.
    QCOMPARE(TFmDetailAspTraThm(w, 1, 1, 0).windowTitle(), QStringLiteral("Détail d'un aspect en transit"));
    QCOMPARE(TFmDetailAspProSecThm(w, 1, 1, 0).windowTitle(),
             QStringLiteral("Détail d'un aspect en progression secondaire"));
}

void GrillesTest::detailFermeEnRecherche_data()
{
    QTest::addColumn<bool>("detruite");
    QTest::addRow("fermee") << false;
    QTest::addRow("detruite") << true;
}

void GrillesTest::detailFermeEnRecherche()
{
    QFETCH(bool, detruite);
    Fenetre w(hote_.get());
    w.Th().Reglages.AspectsVisibles.fill(false);  // the search runs its whole course
    // QPointer turns null when the window is deleted, which the deletion row relies on.
    QPointer<TFmDetailAsp> d = new TFmDetailAspThm(w, 1, 5, GrilleSansAspect);
    // A zero-delay call with the window as context. It runs only when the event loop turns, and
    // here that happens during the search started below.
    QTimer::singleShot(0, d, [&] {
        if (detruite)
            delete d.data();
        else
            d->reject();
    });
    d->TmDepartTimer();
    if (detruite) {
        // The window was deleted from inside the running search, and the pointer is null once the
        // call returns.
        QVERIFY(d.isNull());
        return;
    }
    QVERIFY(d->RechercheArretee());
    QVERIFY(!d->RechercheEnCours());
    // Closing interrupts the search within its first few steps and leaves the rows empty.
    QVERIFY(d->PasEffectues() < 10);
    QCOMPARE(d->NbLignes(), 0);  // nothing written into the closed window
    // Created with new and no parent, so the test deletes the window itself.
    delete d.data();
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(GrillesTest)
#include "grilles_test.moc"
