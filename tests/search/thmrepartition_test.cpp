// The distribution window over charts cast here: its counts, table, pies and code, with
// and without houses, and a change of the distribution mode applied on update.
#include "bacasable.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/pipeline.h"
#include "search/recherche/thmrepartition.h"
#include "settings/chartsettings.h"
#include "settings/reglagesgeneraux.h"
#include "shell/detailleur/repartitiondetailleur.h"

#include <QPieSeries>
#include <QTableWidget>
#include <QtTest>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// A natal chart of 17/05/1990 14:30 TU at the given latitude.
Theme Natal(int systeme, int mode, const char* latitude, int type = 0)
{
    PersonneTheme p;
    p.IdEtre = 3;
    p.Prenom = "Jeanne";
    p.Nom = "D'Arc";
    p.TpsUniversel = EncodeDateHeure(1990, 5, 17, 14, 30);
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.Natal = CoordonneesLieu{latitude, true, "00220", true, "", ""};
    Theme th;
    // The settings of type 0 are read first, then only the house system and the distribution mode
    // are overridden. This happens before InitThemeNatal, so the chart is initialised and computed
    // with them.
    th.Reglages = LireParametresTheme(0);
    th.Reglages.SystemeMaisons = systeme;
    th.Reglages.ModeRepartition = mode;
    InitThemeNatal(th, p, p.TpsUniversel, type);
    CalculeThemeNatal(th);
    return th;
}

// Adds the slice values and truncates the total to int. The result is compared with whole counts,
// so a total of 10 comes back as 10.
int Somme(const QPieSeries* s)
{
    double total = 0;
    for (const QPieSlice* t : s->slices())
        total += t->value();
    return int(total);
}

} // namespace

class ThmRepartitionTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BacASable> env_;

private slots:
    void init() { env_ = std::make_unique<BacASable>(); }
    void cleanup() { env_.reset(); }

    void comptes_data()
    {
        QTest::addColumn<int>("systeme");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<int>("signes");    // what the element family adds up to
        QTest::addColumn<int>("lignes");    // rows of the table
        // Mode 0 counts the ten planets, mode 1 adds MsBel[0], mode 2 adds MsBel[9] and mode 3
        // adds both, giving 10, 11, 11 and 12 signs.
        QTest::addRow("Placide, astres") << int(dmPla) << 0 << "4852" << 10 << 16;
        QTest::addRow("Placide, astres, ASC et MC") << int(dmPla) << 3 << "4852" << 12 << 16;
        QTest::addRow("Placide, cercle polaire, ASC") << int(dmPla) << 1 << "6940" << 11 << 16;
        QTest::addRow("Egales, MC") << int(dmEga) << 2 << "4852" << 11 << 16;
        // Without houses (dmAuc), no angle is added even in mode 3, so the sum stays 10 and the
        // table shrinks from 16 rows to 9.
        QTest::addRow("Aucune, astres, ASC et MC") << int(dmAuc) << 3 << "4852" << 10 << 9;
    }

    void comptes()
    {
        QFETCH(int, systeme);
        QFETCH(int, mode);
        QFETCH(QString, latitude);
        QFETCH(int, signes);
        QFETCH(int, lignes);
        const Theme th = Natal(systeme, mode, latitude.toLatin1().constData());
        TFmThmRepartition w(th);
        QCOMPARE(w.TypeTheme(), 26);
        QCOMPARE(w.windowTitle(), QStringLiteral("Répartition"));
        const RepartitionTheme& r = w.Compte();
        // Counted here apart: the ten planets' signs, then the angles when there are houses.
        std::array<int, 4> el{};
        for (std::size_t i = 0; i < NbPlanetes; ++i)
            ++el[std::size_t(NumSigne(th.PlBel[i]) % 4)];
        if (systeme != dmAuc && (mode == 1 || mode == 3))
            ++el[std::size_t(NumSigne(th.MsBel[0]) % 4)];
        if (systeme != dmAuc && (mode == 2 || mode == 3))
            ++el[std::size_t(NumSigne(th.MsBel[9]) % 4)];
        QCOMPARE(r.Elements, el);
        QCOMPARE(el[0] + el[1] + el[2] + el[3], signes);
        // The first polarity is elements 0 and 2 together.
        QCOMPARE(r.Polarites[0], el[0] + el[2]);
        QCOMPARE(r.AvecMaisons, systeme != dmAuc);
        QCOMPARE(w.Tableau()->rowCount(), lignes);
        QCOMPARE(w.Tableau()->item(0, 1)->text(), QStringLiteral("Feu"));
        QCOMPARE(w.Tableau()->item(0, 2)->text().toInt(), el[0]);
        for (int e = 0; e < 4; ++e) {
            int ligne = 0;
            // Each row of the element-by-quality table, summed over its three quality columns,
            // must give back that element's count.
            for (int q = 0; q < 3; ++q)
                ligne += w.TableauElementsQualites()->item(e, q)->text().toInt();
            QCOMPARE(ligne, el[std::size_t(e)]);
        }
        // Series 0 and 2 include the angles, like the element count. Series 3 to 5 are checked
        // only with houses, and they total just the ten planets.
        QCOMPARE(Somme(w.Camemberts()->Serie(0)), signes);
        QCOMPARE(Somme(w.Camemberts()->Serie(2)), signes);
        if (systeme != dmAuc) {
            for (int k = 3; k < 6; ++k)
                QCOMPARE(Somme(w.Camemberts()->Serie(k)), 10);
            int angulaires = 0;
            for (std::size_t i = 0; i < NbPlanetes; ++i)
                angulaires += r.Maisons[i] % 3 == 0;
            QCOMPARE(r.Successions[0], angulaires);
        } else {
            for (std::size_t i = 0; i < NbPlanetes; ++i)
                QCOMPARE(r.Maisons[i], -1);
        }
    }

    void codes_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("code");
        // Each pair maps a source type to its distribution code. Several sources share a code (7
        // and 8, 4 and 41), and -1 marks a source that has none.
        for (auto [s, c] : {std::pair{0, 26}, {9, 27}, {16, 28}, {17, 29}, {4, 30}, {7, 31}, {8, 31}, {5, 32}, {11, 33},
                            {15, 37}, {41, 30}, {6, -1}, {10, -1}, {22, -1}, {44, -1}})
            QTest::addRow("%d", s) << s << c;
    }

    void codes()
    {
        QFETCH(int, source);
        QFETCH(int, code);
        QCOMPARE(TFmThmRepartition::CodeRepartition(source), code);
    }

    // A chart that hides planets: they are cast again and counted all the same.
    void planetesCachees()
    {
        Theme th = Natal(dmPla, rpAstres, "4852");
        const RepartitionTheme tous = CompteRepartition(th);
        th.Reglages.AstresVisibles[plPlu] = false;
        th.Reglages.AstresVisibles[plMar] = false;
        // Zeroing the two positions makes the comparison fail if the window counted the stored
        // positions instead of casting them again.
        th.PlBel[plPlu] = th.PlBel[plMar] = 0.0;
        TFmThmRepartition w(th);
        // tous was counted from the full chart before the hiding, so equality shows that the
        // hidden planets were still counted.
        QCOMPARE(w.Compte().Elements, tous.Elements);
        QCOMPARE(w.Compte().Successions, tous.Successions);
        QCOMPARE(w.Compte().Maisons, tous.Maisons);
    }

    // "Répartition" of the main window then an update: the angles join the counts.
    void miseAJour()
    {
        // The general distribution setting is written before construction, so the window starts
        // with only the planets, 10 quality counts.
        EcrireRepartition(rpAstres);
        TFmThmRepartition w(Natal(dmPla, rpAstres, "4852"));
        QCOMPARE(w.Compte().Qualites[0] + w.Compte().Qualites[1] + w.Compte().Qualites[2], 10);
        // Offre must accept the update command before it is executed.
        QVERIFY(w.Offre(CommandeEnfant::MettreAJour));
        EcrireRepartition(rpAstAscMc);
        // The update rereads the setting, so the two angles join: series 1 reaches 12 while series
        // 3 stays at the ten planets.
        w.Executer(CommandeEnfant::MettreAJour);
        QCOMPARE(w.Compte().Qualites[0] + w.Compte().Qualites[1] + w.Compte().Qualites[2], 12);
        QCOMPARE(Somme(w.Camemberts()->Serie(1)), 12);
        QCOMPARE(Somme(w.Camemberts()->Serie(3)), 10);
    }
};

QTEST_MAIN(ThmRepartitionTest)
#include "thmrepartition_test.moc"
