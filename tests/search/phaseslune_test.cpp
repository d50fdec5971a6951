// The moon-phase table: the nine moments of the working date's lunation, checked on the
// Sun and Moon positions themselves, the row of the phase in progress, the date memos and
// the text export.
#include "environnement.h"

#include "calc/names.h"
#include "calc/positions.h"
#include "calc/timeangles.h"
#include "chart/recherche.h"
#include "data/dateformats.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "display/fenetres/hotetheme.h"
#include "search/temps/phaseslune.h"

#include <QFile>
#include <QMenu>
#include <QTableWidget>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

} // namespace

class PhasesLuneTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BaseRecherche> base_;
    TMdAstro* md_ = nullptr;
    BacASableBases* env_ = nullptr;
    HoteTest hote_;

private slots:
    // A new base for each test; md_ and env_ point into it until cleanup.
    void init()
    {
        base_ = std::make_unique<BaseRecherche>();
        md_ = base_->md.get();
        env_ = &base_->env;
    }

    void cleanup()
    {
        base_.reset();
    }

    // Two dates in the same month, one waxing and one waning, and two before 1900, one of them in
    // the evening.
    void table_data()
    {
        QTest::addColumn<QDateTime>("reference");
        QTest::addRow("2024, waxing") << DateHeure(QDate(2024, 3, 14), QTime(12, 0));
        QTest::addRow("2024, waning") << DateHeure(QDate(2024, 3, 30), QTime(3, 0));
        QTest::addRow("before 1900") << DateHeure(QDate(1850, 7, 1), QTime(0, 0));
        QTest::addRow("before 1900, in the evening") << DateHeure(QDate(1850, 7, 12), QTime(21, 30));
    }

    void table()
    {
        QFETCH(QDateTime, reference);
        // Set before the window is built, because the window takes its lunation from the host's
        // working date.
        hote_.reference = DateHeureDepuis(reference);
        TFmThmPhasesLune w(*md_, PersonneTheme{}, &hote_);
        QCOMPARE(w.TypeTheme(), 23);
        // Nine rows: the opening new moon, seven phases, and the next new moon that closes the
        // lunation.
        QCOMPARE(w.GrdPhases()->rowCount(), 9);
        // Compared in T: date-times before 1900 do not order their times of day.
        const auto t = [&](int k) { return DateHeureVersT(*w.DateLigne(k)); };
        const double tReference = DateHeureVersT(hote_.reference);
        for (int k = 0; k < 9; ++k) {
            const double d = *w.DateLigne(k);
            if (k > 0)
                QVERIFY(t(k) > t(k - 1));
            // Moon - Sun is k * 45 degrees there, to a second of arc or so.
            const double e = EcartSigne(Elongation(DateHeureVersT(d)), Radians(45.0 * (k % 8)));
            // On failure the message gives the gap in seconds of arc: Degres(e) * 3600.
            QVERIFY2(std::fabs(e) < 1e-5, qPrintable(QString::number(Degres(e) * 3600.0)));
            QCOMPARE(w.GrdPhases()->item(k, 0)->text(), QString::fromUtf8(AnglesPhasesLune[static_cast<std::size_t>(k)].data()));
            QCOMPARE(w.GrdPhases()->item(k, 2)->text(), QString::fromStdString(NomPhaseLune(k)));
            QCOMPARE(w.GrdPhases()->item(k, 1)->text(), TexteDateHeure(QDateTimeDepuis(d)));
        }
        // The lunation holds the working date; the row shown is the phase begun last.
        QVERIFY(t(0) <= tReference);
        QVERIFY(t(8) > tReference);
        // The current row is the last phase begun on or before the working date; because t(8) is
        // after it, r is at most 7 and row r + 1 exists.
        const int r = w.GrdPhases()->currentRow();
        QVERIFY(t(r) <= tReference);
        QVERIFY(t(r + 1) > tReference);
        // From the opening new moon to the closing one is one synodic month.
        const double mois = (t(8) - t(0)) * 36525.0;
        QVERIFY2(mois > 29.2 && mois < 29.9, qPrintable(QString::number(mois)));
    }

    void memoEtExport()
    {
        hote_.reference = DateHeureDepuis(DateHeure(QDate(2024, 3, 14), QTime(12, 0)));
        TFmThmPhasesLune w(*md_, PersonneTheme{}, &hote_);
        // Row 4 is selected, so MniCopierAlpha copies that row's date into memo 0.
        w.GrdPhases()->setCurrentCell(4, 0);
        QAction* alpha = w.PmPhases()->findChild<QAction*>(QStringLiteral("MniCopierAlpha"));
        QVERIFY(alpha);
        alpha->trigger();
        QCOMPARE(hote_.memos[0], *w.DateLigne(4));
        const QString chemin = env_->dossier.filePath(QStringLiteral("phases.doc"));
        QVERIFY(w.ExporterTexte(chemin));
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(l.size(), 3 + 9 + 1);
        QVERIFY(l[0].startsWith(QStringLiteral("Phases de la lune (")));
        QCOMPARE(l[2], QStringLiteral("Angle\tDate\tPhase\tSoleil\tLune"));
        QCOMPARE(l[3].split(QLatin1Char('\t')).size(), 5);
        QCOMPARE(l[7].split(QLatin1Char('\t'))[1], w.GrdPhases()->item(4, 1)->text());
        // Printing is offered but only shows an information message.
        w.Executer(CommandeEnfant::Imprimer);
        QVERIFY(env_->messagerie.Contient(TypeMessage::Information, QStringLiteral("Non implémenté.")));
    }
};

QTEST_MAIN(PhasesLuneTest)
#include "phaseslune_test.moc"
