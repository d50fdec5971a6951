// The comparison window of two persons: the grid's orientation (columns the first
// person's points), its headers and title, the swap of the persons, the cell size.
#include "bacasable.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "drawing/glyphes.h"
#include "search/recherche/thmcomparaison.h"
#include "settings/chartsettings.h"
#include "settings/fmreg.h"
#include "settings/nomsreglages.h"

#include <QTableWidget>
#include <QtTest>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// Builds a person born on the given day and hour at minute 0. The latitude string goes unchanged
// into the first place field, and SiecleNatal is derived from the same universal time.
PersonneTheme Personne(int id, const char* prenom, const char* nom, int a, int mo, int j, int h, const char* lat)
{
    PersonneTheme p;
    p.IdEtre = id;
    p.Prenom = prenom;
    p.Nom = nom;
    p.TpsUniversel = EncodeDateHeure(a, mo, j, h, 0);
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.Natal = CoordonneesLieu{lat, true, "00220", true, "", ""};
    return p;
}

} // namespace

class ThmComparaisonTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BacASable> env_;
    PersonneTheme a_ = Personne(1, "anne", "o'brien", 1990, 5, 17, 14, "4852");
    PersonneTheme b_ = Personne(2, "paul", "durand", 1985, 3, 30, 12, "6940");

private slots:
    // Qt Test calls init and cleanup around each test function, so every test starts with a new
    // BacASable.
    void init() { env_ = std::make_unique<BacASable>(); }
    void cleanup() { env_.reset(); }

    void grille()
    {
        TFmThmComparaison w(a_, b_);
        // The title is expected with each given name and family name capitalised, including the
        // letter after the apostrophe in "o'brien".
        QCOMPARE(w.windowTitle(), QStringLiteral("Comparaison de Anne O'Brien et Paul Durand"));
        QCOMPARE(w.TypeTheme(), 6);
        // Sixteen bodies plus one header row and one header column give 17 by 17, with the symbols
        // in row 0 and column 0.
        QCOMPARE(w.GdAsp()->rowCount(), 17);
        QCOMPARE(w.GdAsp()->columnCount(), 17);
        QCOMPARE(w.GdAsp()->item(0, 1)->text(), SymboleAstre(plSol));
        QCOMPARE(w.GdAsp()->item(2, 0)->text(), SymboleAstre(plLun));
        QCOMPARE(w.GdAsp()->item(0, 15)->text(), SymboleGlyphe('!'));
        // The aspect grid of the two charts computed here: code [i][j] in column i + 1, row j + 1.
        Comparaison c;
        CalculeComparaison(c, a_, b_, LireParametresTheme(6));
        int aspects = 0;
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) {
                const int code = c.Grille[std::size_t(i)][std::size_t(j)];
                // CodeCellule takes the column first, so Grille[i][j] sits at column i + 1, row j
                // + 1. The item lookup below therefore swaps the order to (row, column).
                QCOMPARE(w.CodeCellule(i + 1, j + 1), code);
                const QString texte = w.GdAsp()->item(j + 1, i + 1)->text();
                // A negative code means no aspect and shows as a single space.
                QCOMPARE(texte, code >= 0 ? SymboleAspect(code) : QStringLiteral(" "));
                aspects += code >= 0;
            }
        // Without this check, a grid of blanks would pass every comparison above.
        QVERIFY(aspects > 0);
        // Swapping the persons transposes the grid; the charts are each person's own.
        TFmThmComparaison inverse(b_, a_);
        for (int i = 1; i <= 16; ++i)
            for (int j = 1; j <= 16; ++j)
                QCOMPARE(inverse.CodeCellule(j, i), w.CodeCellule(i, j));
        QCOMPARE(w.Charts().A.Lieu.Latitude, std::string("4852"));
        QCOMPARE(w.Charts().B.Lieu.Latitude, std::string("6940"));
        // Equal Sun positions would mean both charts were cast from one birth.
        QVERIFY(w.Charts().A.PlBel[plSol] != w.Charts().B.PlBel[plSol]);
    }

    void taille()
    {
        TFmReg reg;
        reg.EcrireEntier(reg::CleRacine, reg::FmThmCompaGdColW, 40);
        reg.EcrireEntier(reg::CleRacine, reg::FmThmCompaGdRowH, 30);
        // The sizes are written before the window is built, and the constructor applies them, as
        // column 5 and row 5 show.
        TFmThmComparaison w(a_, b_);
        QCOMPARE(w.GdAsp()->columnWidth(5), 40);
        QCOMPARE(w.GdAsp()->rowHeight(5), 30);
        // Resets to the class defaults, and row 16, the last row, is reset as well.
        w.MniTailleDefautClick();
        QCOMPARE(w.GdAsp()->columnWidth(5), int(TFmThmComparaison::LargeurDefaut));
        QCOMPARE(w.GdAsp()->rowHeight(16), int(TFmThmComparaison::HauteurDefaut));
        // Nothing stored by the default size.
        QCOMPARE(reg.LireEntier(reg::CleRacine, reg::FmThmCompaGdColW, 0), 40);
    }
};

QTEST_MAIN(ThmComparaisonTest)
#include "thmcomparaison_test.moc"
