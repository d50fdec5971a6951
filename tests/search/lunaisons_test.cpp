// The natal lunations table: the five new moons around the birth and their phases,
// checked on the Sun and Moon positions, the progressed dates and ages, the chart
// buttons, the date memos and the text export.
#include "environnement.h"

#include "calc/names.h"
#include "calc/positions.h"
#include "calc/timeangles.h"
#include "chart/recherche.h"
#include "data/dateformats.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "display/fenetres/hotetheme.h"
#include "search/temps/lunaisons.h"

#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// Only the first name, universal time, natal century and natal coordinates are set; SiecleNatal
// comes from the same time, so T and the date agree.
PersonneTheme Personne(const QDateTime& ut)
{
    PersonneTheme p;
    p.Prenom = "Lucie";
    p.TpsUniversel = DateHeureDepuis(ut);
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.Natal.Latitude = std::string("4852");
    p.Natal.Longitude = std::string("00220");
    return p;
}

} // namespace

class LunaisonsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BaseRecherche> base_;
    TMdAstro* md_ = nullptr;
    BacASableBases* env_ = nullptr;
    HoteTest hote_;

private slots:
    // A new base for each test; md_ and env_ point into it and stay valid until cleanup.
    void init()
    {
        base_ = std::make_unique<BaseRecherche>();
        md_ = base_->md.get();
        env_ = &base_->env;
    }

    // The opener is cleared first, since boutonsTheme sets one that captures a local; the host's
    // windows are freed before the base.
    void cleanup()
    {
        TFmThmLunaisons::DefinirOuvreurLunaison({});
        hote_.ouvertes.clear();
        base_.reset();
    }

    // One modern birth and one in the evening before 1900, where date-times are compared in T
    // rather than by time of day.
    void table_data()
    {
        QTest::addColumn<QDateTime>("naissance");
        QTest::addRow("1990") << DateHeure(QDate(1990, 5, 17), QTime(14, 30));
        QTest::addRow("1850, evening") << DateHeure(QDate(1850, 7, 12), QTime(21, 30));
    }

    void table()
    {
        QFETCH(QDateTime, naissance);
        const PersonneTheme p = Personne(naissance);
        TFmThmLunaisons w(*md_, p, &hote_);
        QVERIFY(w.Valide());
        QCOMPARE(w.TypeTheme(), 10);
        QCOMPARE(w.GrdLunaisons()->rowCount(), 5);
        const QStringList noms = {"Antérieure", "Première", "Deuxième", "Troisième", "Quatrième"};
        const LunaisonsNatales& l = w.Lunaisons();
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(w.GrdLunaisons()->item(k, 0)->text(), noms[k]);
            const MomentLunaison& n = l.nouvellesLunes[static_cast<std::size_t>(k)];
            // At each new moon, Moon minus Sun is within 1e-5 radian of 0, as signed by
            // EcartSigne.
            QVERIFY(std::fabs(EcartSigne(Elongation(n.moment.T), 0.0)) < 1e-5);
            if (k > 0) {
                // T counts centuries of 36525 days, so this difference is in days and must fall
                // within a synodic month, 29.2 to 29.9.
                const double mois = (n.moment.T - l.nouvellesLunes[static_cast<std::size_t>(k - 1)].moment.T) * 36525.0;
                QVERIFY2(mois > 29.2 && mois < 29.9, qPrintable(QString::number(mois)));
            }
            // Progression: one year of life per day after the birth.
            const double tProgresse = p.SiecleNatal + (n.moment.T - p.SiecleNatal) * 36525.0 * 0.0099999999983992893;
            // Multiplying the T difference by 36525 days and 1440 minutes per day checks that the
            // progressed date is within one minute.
            QVERIFY(std::fabs(DateHeureVersT(n.dateProgressee) - tProgresse) * 36525.0 * 1440.0 < 1.0);
            // Column 2 shows the progressed date and column 3 the age.
            QCOMPARE(w.GrdLunaisons()->item(k, 2)->text(), TexteDateHeure(QDateTimeDepuis(n.dateProgressee)));
            QCOMPARE(w.GrdLunaisons()->item(k, 3)->text(), QString::number(n.age));
            // Each lunation has eight phases at 45-degree steps; for example ph = 2 means Moon
            // minus Sun is 90 degrees.
            for (int ph = 0; ph < 8; ++ph) {
                const MomentLunaison& m = l.phases[static_cast<std::size_t>(k)][static_cast<std::size_t>(ph)];
                QVERIFY(std::fabs(EcartSigne(Elongation(m.moment.T), Radians(45.0 * ph))) < 1e-5);
                QCOMPARE(w.GrdPhases(k)->item(ph, 0)->text(), QString::fromStdString(NomPhaseLune(ph)));
                QCOMPARE(w.GrdPhases(k)->item(ph, 1)->text(), TexteDateHeure(QDateTimeDepuis(m.dateReelle)));
            }
        }
        // The new moon before the birth, then the four after it.
        QVERIFY(l.nouvellesLunes[0].moment.T <= p.SiecleNatal);
        // Together with the next check, this makes the anterior new moon the last one before the
        // birth: the first comes after it, and less than a month separates the two.
        QVERIFY(l.nouvellesLunes[1].moment.T > p.SiecleNatal);
        QVERIFY((l.nouvellesLunes[1].moment.T - l.nouvellesLunes[0].moment.T) * 36525.0 < 29.9);
    }

    void boutonsTheme()
    {
        // This first window is destroyed at the end of the block, before an opener is set.
        const PersonneTheme p = Personne(DateHeure(QDate(1990, 5, 17), QTime(14, 30)));
        {
            TFmThmLunaisons w(*md_, p, &hote_);
            // Row 0, the anterior lunation, has no chart button, and clicking it opens nothing.
            QVERIFY(!w.BtnTheme(0)->isEnabled());
            w.BtnThemeClick(0);
            QVERIFY(hote_.ouvertes.empty());
        }
        // Starts at -1, so any row passed to the opener shows up.
        int demande = -1;
        // The opener gets the row of the button clicked; the widget it returns is handed to the
        // host, which keeps it in ouvertes.
        TFmThmLunaisons::DefinirOuvreurLunaison([&](const PersonneTheme&, const LunaisonsNatales&, int k, HoteTheme*) {
            demande = k;
            return new QWidget;
        });
        TFmThmLunaisons w(*md_, p, &hote_);
        QVERIFY(w.BtnTheme(3)->isEnabled());
        w.BtnTheme(3)->click();
        QCOMPARE(demande, 3);
        QCOMPARE(hote_.ouvertes.size(), std::size_t(1));
    }

    void memosEtExport()
    {
        TFmThmLunaisons w(*md_, Personne(DateHeure(QDate(1990, 5, 17), QTime(14, 30))), &hote_);
        // The row selected decides which lunation the menu copies: row 2 here.
        w.GrdLunaisons()->setCurrentCell(2, 0);
        QAction* reelle = w.PmLunaisons()->findChild<QAction*>(QStringLiteral("MniReelleGamma"));
        QAction* progressee = w.PmLunaisons()->findChild<QAction*>(QStringLiteral("MniProgresseeOmega"));
        QVERIFY(reelle && progressee);
        // MniReelleGamma stores the real date in memo 1, and MniProgresseeOmega stores the
        // progressed date in memo 2.
        reelle->trigger();
        progressee->trigger();
        QCOMPARE(hote_.memos[1], w.Lunaisons().nouvellesLunes[2].dateReelle);
        QCOMPARE(hote_.memos[2], w.Lunaisons().nouvellesLunes[2].dateProgressee);
        const QString chemin = env_->dossier.filePath(QStringLiteral("lunaisons.doc"));
        QVERIFY(w.ExporterTexte(chemin));
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // Header, title, then six grids each with titles, rows and a blank line.
        QCOMPARE(l.size(), 8 + 3 + (1 + 5 + 1) + 5 * (1 + 8 + 1) + 1);
        QCOMPARE(l[9], QStringLiteral("Lunaisons"));
        QCOMPARE(l[11], QStringLiteral("Lunaison\tDate réelle\tDate progressée\tAge\tSoleil-Lune"));
        QVERIFY(l[12].startsWith(QStringLiteral("Antérieure\t")));
    }
};

QTEST_MAIN(LunaisonsTest)
#include "lunaisons_test.moc"
