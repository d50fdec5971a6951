// The distance, passage and station dialogs: date and precision lines, the copy of the
// date into a memo, and what each dialog shows of the values it is given.
#include "aidesaffichage.h"

#include "data/dateformats.h"
#include "display/dialogues/dateretrodirect.h"
#include "display/dialogues/ecartangulaire.h"
#include "display/dialogues/ecartdates.h"
#include "display/fenetres/hotetheme.h"
#include "drawing/glyphes.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QtTest>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// Host stub that keeps three memo dates in memory, so a dialog's copy menu can be read and written
// without a main window; k indexes the array directly, so only 0 to 2 are valid.
class HoteMemos : public HoteTheme {
public:
    double DateMemo(int k) const override { return memos[std::size_t(k)]; }
    void DefinirDateMemo(int k, double d) override { memos[std::size_t(k)] = d; }
    // The distinct starting values 1.0, 2.0 and 3.0 let a test tell which memo a copy overwrote
    // and check that the others kept their value.
    std::array<double, 3> memos{1.0, 2.0, 3.0};
};

// Dialog glyph for a body: its symbol drawn in the symbol font, in cyan, with the last flag false.
GlypheDialogue Glyphe(int astre)
{
    return GlypheDialogue{SymboleAstre(astre), QString::fromLatin1(PoliceSymboles), Qt::cyan, false};
}

} // namespace

class DialoguesTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh sandbox for each test function, so settings and messages left by one case cannot
    // reach the next.
    void init() { magasin_ = std::make_unique<BacASable>(); }
    void cleanup() { magasin_.reset(); }

    void precision_data();
    void precision();
    void joursSemaine_data();
    void joursSemaine();
    void datePassageEtCopie();
    void station();
    void ecartSansSignes();

private:
    std::unique_ptr<BacASable> magasin_;
};

// The step in days becomes the precision line: singular for 1, plural for 10, and an empty text
// for zero or a negative step, so no precision is shown.
void DialoguesTest::precision_data()
{
    QTest::addColumn<int>("pas");
    QTest::addColumn<QString>("texte");
    QTest::addRow("un jour") << 1 << "précision de 1 jour";
    QTest::addRow("dix jours") << 10 << "précision de 10 jours";
    QTest::addRow("aucun pas") << 0 << "";
    QTest::addRow("négatif") << -3 << "";
}

void DialoguesTest::precision()
{
    QFETCH(int, pas);
    // The free function and a dialog built with the same step are checked against the same
    // expected text, so both paths must agree.
    QTEST(TextePrecision(pas), "texte");
    HoteMemos hote;
    TFmDateRetroDirect d(Qt::black, Glyphe(plMer), pas, EncodeDateHeure(2024, 4, 1), QStringLiteral("rétrograde"),
                         hote);
    QTEST(d.TextePrecision(), "texte");
}

// Days run from 1 for Monday to 7 for Sunday; 0 and 8 give the "ERREUR" marker instead of wrapping
// round.
void DialoguesTest::joursSemaine_data()
{
    QTest::addColumn<int>("jour");
    QTest::addColumn<QString>("nom");
    QTest::addRow("1") << 1 << "Lundi";
    QTest::addRow("3") << 3 << "Mercredi";
    QTest::addRow("7") << 7 << "Dimanche";
    QTest::addRow("0") << 0 << "ERREUR";
    QTest::addRow("8") << 8 << "ERREUR";
}

void DialoguesTest::joursSemaine()
{
    QFETCH(int, jour);
    QTEST(NomJourSemaine(jour), "nom");
}

void DialoguesTest::datePassageEtCopie()
{
    HoteMemos hote;
    // Sunday 10 March 2024, 23:30.
    const double date = EncodeDateHeure(2024, 3, 10, 23, 30);
    GlypheDialogue aspect{SymboleAspect(apTrigone), QString::fromLatin1(PoliceSymboles), Qt::black, false};
    // The 1 after the two glyphs is the step in days that produces the "précision de 1 jour" line
    // checked below.
    TFmEcartDates d(Qt::black, Glyphe(plJup), Glyphe(plSol), 1, date, QStringLiteral("120°03'"),
                    QStringLiteral("Trigone"), aspect, hote);
    QCOMPARE(d.windowTitle(), QStringLiteral("Date de passage"));
    QCOMPARE(d.TexteEcart(), QStringLiteral("120°03'"));
    // The dialog prefixes the aspect name and lowercases it: "Trigone" is shown as "En trigone".
    QCOMPARE(d.TexteAspect(), QStringLiteral("En trigone"));
    QCOMPARE(d.GlypheAspect(), SymboleAspect(apTrigone));
    // Only the date on the line, not the time.
    QCOMPARE(d.TexteDate(), QStringLiteral("Dimanche ") + QDateTimeDepuis(date).date().toString(FormatDateCourte()));
    QCOMPARE(d.TextePrecision(), QStringLiteral("précision de 1 jour"));

    // The popup of the date line shows the memos and copies the date with its time.
    QMenu* menu = d.LigneDate()->findChild<QMenu*>(QStringLiteral("PmCopierDate"));
    QVERIFY(menu);
    QMenu* copier = menu->findChild<QMenu*>();
    QVERIFY(copier);
    QCOMPARE(copier->title(), QStringLiteral("Copier la date dans"));
    // The memo entries are only built when the submenu is about to show, so the signal is emitted
    // by hand before the actions are looked up.
    emit copier->aboutToShow();
    QAction* alpha = copier->findChild<QAction*>(QStringLiteral("MniCopierAlpha"));
    // Each entry shows the current memo value as a date and time followed by the memo's name: memo
    // 0 is Alpha and memo 2 is Oméga.
    QCOMPARE(alpha->text(), TexteDateHeure(QDateTimeDepuis(1.0)) + QStringLiteral(" Alpha"));
    QCOMPARE(copier->findChild<QAction*>(QStringLiteral("MniCopierOmega"))->text(),
             TexteDateHeure(QDateTimeDepuis(3.0)) + QStringLiteral(" Oméga"));
    // Triggering Alpha writes the dialog's full date, 23:30 included, into memo 0 only; memo 1
    // still holding 2.0 shows the others are untouched.
    alpha->trigger();
    QCOMPARE(hote.memos[0], date);
    QCOMPARE(hote.memos[1], 2.0);
}

void DialoguesTest::station()
{
    HoteMemos hote;
    // 1 April 2024 is a Monday, which the "Lundi " prefix of the date line depends on.
    TFmDateRetroDirect d(Qt::black, Glyphe(plMer), 1, EncodeDateHeure(2024, 4, 1, 22, 0), QStringLiteral("rétrograde"),
                         hote);
    QCOMPARE(d.windowTitle(), QStringLiteral("Rétrograde / Direct"));
    QCOMPARE(d.TexteEtat(), QStringLiteral("rétrograde"));
    QVERIFY(d.TexteDate().startsWith(QStringLiteral("Lundi ")));
    QVERIFY(d.findChild<QLabel*>(QStringLiteral("LbDevient")));
}

void DialoguesTest::ecartSansSignes()
{
    // Points with empty sign and position texts and an empty arrow: the dialog shows empty signs
    // and the "..." placeholder in place of an arrow.
    TFmEcartAngulaire::Point a{Glyphe(plSol), QString(), QString()};
    TFmEcartAngulaire::Point b{Glyphe(plLun), QString(), QString()};
    TFmEcartAngulaire vide(Qt::black, a, b, QStringLiteral("045°00'"), QString::fromLatin1(PoliceSymboles), QString());
    QCOMPARE(vide.windowTitle(), QStringLiteral("Ecart angulaire"));
    QCOMPARE(vide.SigneSource(), QString());
    QCOMPARE(vide.SigneCible(), QString());
    QCOMPARE(vide.TexteFleche(), QStringLiteral("..."));
    // Once signs, a position and an arrow are given, each is shown exactly as passed in.
    a.signe = SymboleSigne(sgTau);
    a.position = QStringLiteral("26°41'");
    b.signe = SymboleSigne(sgCan);
    TFmEcartAngulaire plein(Qt::black, a, b, QStringLiteral("045°00'"), QString::fromLatin1(PoliceSymboles),
                            QStringLiteral("----->"));
    QCOMPARE(plein.SigneSource(), SymboleSigne(sgTau));
    QCOMPARE(plein.PositionSource(), QStringLiteral("26°41'"));
    QCOMPARE(plein.SigneCible(), SymboleSigne(sgCan));
    QCOMPARE(plein.TexteFleche(), QStringLiteral("----->"));
    QCOMPARE(plein.GlypheSource(), SymboleAstre(plSol));
}

QTEST_MAIN(DialoguesTest)
#include "dialogues_test.moc"
