// The solar return search window driven through its slots on a throw-away database:
// texts and defaults, the rows of a run against the stepping loop, sort, drawing a
// listed return, and the text export.
#include "environnement.h"

#include "calc/names.h"
#include "calc/timeangles.h"
#include "chart/rchrevsol.h"
#include "data/dateformats.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmaff.h"
#include "search/temps/exporttexte.h"
#include "search/temps/rchrevsol.h"
#include "settings/chartsettings.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// Builds the single person every window in this file is opened on. SiecleNatal is derived from
// TpsUniversel by DateHeureVersT, so the two birth instants agree. The residence differs from the
// birth place, and the reference search in memesLignes casts from p.Residence, so the window's
// rows are compared against the residence coordinates.
PersonneTheme Personne()
{
    PersonneTheme p;
    p.IdEtre = 1;
    p.Nom = "Martin";
    p.Prenom = "Paul";
    p.Sexe.push_back('M');
    p.TpsUniversel = DateHeureDepuis(DateHeure(QDate(1975, 12, 31), QTime(23, 0)));
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.Natal.Latitude = std::string("4852");
    p.Natal.Longitude = std::string("00220");
    p.Natal.Ville = std::string("PARIS");
    p.Residence.Latitude = std::string("4545");
    p.Residence.Longitude = std::string("00451");
    p.Residence.Ville = std::string("LYON");
    return p;
}

// Returns the captions of a button group in QButtonGroup::buttons order, so a whole row of radio
// buttons can be checked with one QStringList comparison.
QStringList Boutons(const QButtonGroup* g)
{
    QStringList r;
    for (const QAbstractButton* b : g->buttons())
        r << b->text();
    return r;
}

} // namespace

// Each slot gets a fresh BaseRecherche from init, and cleanup destroys it, so no rows or settings
// carry over from one test to the next. hote_ outlives every window and records the charts a
// window asks it to open.
class RchRevSolTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BaseRecherche> base_;
    // Points into base_ and is reassigned in init, so it is only valid between init and cleanup.
    TMdAstro* md_ = nullptr;
    BacASableBases* env_ = nullptr;
    HoteTest hote_;

    // Reads the displayed text of column c for every row counted by NombreLignesAffichees, going
    // through the grid's model. It therefore sees the order left by any TrierColonne call.
    QStringList Colonne(const TFmThmRchRevSol& w, int c) const
    {
        QStringList r;
        for (int i = 0; i < w.NombreLignesAffichees(); ++i)
            r << w.GrdResultats()->model()->index(i, c).data().toString();
        return r;
    }

private slots:
    void init()
    {
        // Recreating the sandbox invalidates the old md_ and env_, so both are read again from the
        // new object right after.
        base_ = std::make_unique<BaseRecherche>();
        md_ = base_->md.get();
        env_ = &base_->env;
    }

    void cleanup()
    {
        // Removes the chooser installed by exportTexte, whose lambda captures that test's locals
        // by reference and would dangle in a later test. The opened charts are dropped before the
        // database they were built on is reset.
        DefinirChoixFichierExport({});
        hote_.ouvertes.clear();
        base_.reset();
    }

    void textes()
    {
        TFmThmRchRevSol w(*md_, Personne(), &hote_);
        QCOMPARE(w.windowTitle(), QStringLiteral("Recherche dans les révolutions solaires"));
        QCOMPARE(w.TypeTheme(), 21);
        QCOMPARE(w.RbCuspide()->text(), QStringLiteral("Cuspide de Maison"));
        QCOMPARE(w.RbAstre()->text(), QStringLiteral("Astre réel ou fictif"));
        QCOMPARE(w.BtsDemarrer()->text(), QStringLiteral("Démarrer"));
        QCOMPARE(w.BtsFermer()->text(), QStringLiteral("Fermer"));
        // The window opens in cusp mode, so the element list holds the twelve house names. Each
        // name carries a trailing space, as the next comparison expects.
        QVERIFY(w.RbCuspide()->isChecked());
        QCOMPARE(w.LstElement()->count(), 12);
        QCOMPARE(w.LstElement()->item(0)->text(), QString::fromStdString(NomLongMaison(0)) + QLatin1Char(' '));
        QCOMPARE(Boutons(w.GrpCuspideEn()),
                 (QStringList{"Tous", "Bélier", "Taureau", "Gémeaux", "Cancer", "Lion", "Vierge", "Balance", "Scorpion",
                              "Sagittaire", "Capricorne", "Verseau", "Poissons"}));
        // In cusp mode the condition is a sign, and the default condition is the extra first
        // button "Tous", ahead of the twelve signs.
        QCOMPARE(w.GrpCuspideEn()->checkedButton()->text(), QStringLiteral("Tous"));
        QVERIFY(w.GrpCuspideEn()->checkedButton());
        // The house buttons used as the condition in body mode exist before any mode switch.
        QCOMPARE(Boutons(w.GrpAstreEn()),
                 (QStringList{"Maison I - ASC", "Maison II", "Maison III", "Maison IV - FC", "Maison V", "Maison VI",
                              "Maison VII - DS", "Maison VIII", "Maison IX", "Maison X - MC", "Maison XI", "Maison XII"}));
        // Checking the body button refills the element list in place, from 12 entries to 14.
        w.RbAstre()->setChecked(true);
        QCOMPARE(w.LstElement()->count(), 14);
        QCOMPARE(w.LstElement()->item(1)->text(), QString::fromStdString(NomAstre(1)));
        // Text export is offered as a child command, but printing is not.
        QVERIFY(w.Offre(CommandeEnfant::ExporterResultatsTexte));
        QVERIFY(!w.Offre(CommandeEnfant::Imprimer));
    }

    // "Tous" lists the hundred returns, numbered 1 .. 100.
    void toutes()
    {
        TFmThmRchRevSol w(*md_, Personne(), &hote_);
        // No DefinirRecherche call is made, so the run uses the defaults checked in textes: cusp
        // mode with "Tous". That setting yields one row per return.
        w.BtsDemarrerClick();
        QCOMPARE(w.LblResultat()->text(), QStringLiteral("Toutes les révolutions solaires :"));
        QCOMPARE(w.NombreLignesAffichees(), 100);
        // Column 1 is the age. Row i must hold age i + 1, so rows come out in return order, before
        // any sort.
        const QStringList ages = Colonne(w, 1);
        for (int i = 0; i < 100; ++i)
            QCOMPARE(ages[i].toInt(), i + 1);
        // Born on 31 December at 23:00: return i falls around the i-th birthday.
        QCOMPARE(Colonne(w, 2)[0], QStringLiteral("1976/1977"));
        // BtsDemarrerClick runs to the end before returning, so both buttons are enabled again
        // here.
        QVERIFY(w.BtsDemarrer()->isEnabled());
        QVERIFY(w.BtsFermer()->isEnabled());
    }

    // The condition index depends on the mode. In cusp mode it counts signs from Bélier, so 4
    // gives "en Lion". In body mode it counts houses, so 4 gives "Maison V" and 0 gives "Maison I
    // - ASC". Element 13 in body mode is the body named by NomAstre(13).
    void memesLignes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("element");
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("legende");
        QTest::addRow("Ascendant in Lion") << 0 << 0 << 4 << QString::fromStdString(NomLongMaison(0)) + " en Lion :";
        QTest::addRow("Moon in house V") << 1 << 1 << 4 << QString::fromStdString(NomAstre(1)) + " en Maison V :";
        QTest::addRow("Fortune in house I") << 1 << 13 << 0 << QString::fromStdString(NomAstre(13)) + " en Maison I - ASC :";
    }

    // Runs the window, then runs ChercheRevolutionsSolaires directly with the same person, the
    // residence, and the settings of chart type 21. Each reported line is formatted the way the
    // grid shows it, and the two row lists must match exactly, in order.
    void memesLignes()
    {
        QFETCH(int, mode);
        QFETCH(int, element);
        QFETCH(int, condition);
        QFETCH(QString, legende);
        const PersonneTheme p = Personne();
        TFmThmRchRevSol w(*md_, p, &hote_);
        w.DefinirRecherche(ModeRevSol(mode), element, condition);
        w.BtsDemarrerClick();
        QCOMPARE(w.LblResultat()->text(), legende);
        RechercheRevSol r;
        r.Mode = ModeRevSol(mode);
        r.Element = element;
        r.Condition = condition;
        QStringList attendues;
        // The window's TypeTheme is 21, so reading the settings of that type gives the reference
        // run the same chart parameters as the window.
        ChercheRevolutionsSolaires(p, LieuDepuisCoordonnees(p.Residence), LireParametresTheme(SourceReglagesReg(), 21), r,
                                   [&](const LigneRevSol& l) {
                                       attendues << QString::number(l.Age) + QLatin1Char(' ') + QString::number(l.Annee1) +
                                                        QLatin1Char('/') + QString::number(l.Annee2) + QLatin1Char(' ') +
                                                        QString::fromStdString(NomSigne(l.SigneAscendant)) + QLatin1Char(' ') +
                                                        QString::fromStdString(NomSigne(l.SigneMilieuCiel)) + QLatin1Char(' ') +
                                                        (l.MaisonSoleil < 0 ? QString() : QStringLiteral("Maison ") + QString::fromStdString(NomMaison(l.MaisonSoleil))) +
                                                        QLatin1Char(' ') + TexteDateHeure(QDateTimeDepuis(l.DateHeure));
                                   });
        // The run must list something, yet fewer than the hundred returns that "Tous" gives.
        // Otherwise the condition would not be tested at all.
        QVERIFY(!attendues.isEmpty());
        QVERIFY(attendues.size() < 100);
        QStringList vues;
        for (int i = 0; i < w.NombreLignesAffichees(); ++i) {
            QStringList c;
            // Grid columns are read as age, years, ascendant sign, midheaven sign, Sun house and
            // then the date in column 0. This order matches the string built from LigneRevSol
            // above.
            for (int k : {1, 2, 3, 4, 5, 0})
                c << w.GrdResultats()->model()->index(i, k).data().toString();
            vues << c.join(QLatin1Char(' '));
        }
        QCOMPARE(vues, attendues);
        // The run also stores its definition in RevoDef. Recherche is "M" for mode 0 and "A" for
        // the body mode, and Prenom holds the person's first name.
        QSqlQuery q(md_->Base());
        QVERIFY(q.exec(QStringLiteral("SELECT Recherche, Quoi, Dans, Prenom FROM RevoDef")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), mode == 0 ? QStringLiteral("M") : QStringLiteral("A"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("Paul"));
    }

    // TrierColonne on the same column twice sorts ascending, then descending. The expected order
    // is a plain string stable_sort of the displayed texts, then that list reversed.
    void tri()
    {
        TFmThmRchRevSol w(*md_, Personne(), &hote_);
        w.BtsDemarrerClick();
        w.TrierColonne(3);
        QStringList asc = Colonne(w, 3), attendu = asc;
        std::stable_sort(attendu.begin(), attendu.end());
        QCOMPARE(asc, attendu);
        w.TrierColonne(3);
        std::reverse(attendu.begin(), attendu.end());
        QCOMPARE(Colonne(w, 3), attendu);
        w.TrierColonne(1);
        // The first row after sorting on ages is "1" whether the column compares as text or as
        // numbers, since "1" also sorts first among "1".."100".
        QCOMPARE(Colonne(w, 1).constFirst(), QStringLiteral("1"));
    }

    void tracer()
    {
        TFmThmRchRevSol w(*md_, Personne(), &hote_);
        w.DefinirRecherche(ModeRevSol::Cuspide, 0, -1);
        w.BtsDemarrerClick();
        // Row index 10 is the eleventh listed return. Drawing it asks the host to open exactly one
        // TFmThmAff, with chart type 4.
        w.TracerRevolution(10);
        QCOMPARE(hote_.ouvertes.size(), std::size_t(1));
        auto* th = qobject_cast<TFmThmAff*>(hote_.ouvertes[0].get());
        QVERIFY(th);
        QCOMPARE(th->TypeTheme(), 4);
        // Column 0 is parsed as dd/MM/yyyy HH:mm, so it has only minute precision. The drawn
        // chart's SiecleTheme, turned back into a date-time, must therefore lie within 60 seconds
        // of it.
        const QDateTime liste = QDateTime::fromString(Colonne(w, 0)[10], QStringLiteral("dd/MM/yyyy HH:mm"));
        const QDateTime trace = QDateTimeDepuis(TVersDateHeure(th->ThemeAffiche().SiecleTheme));
        QVERIFY2(std::llabs(liste.secsTo(trace)) < 60, qPrintable(trace.toString()));
        // Asking for row 100 adds no window, so the host still holds only the first chart.
        w.TracerRevolution(100);
        QCOMPARE(hote_.ouvertes.size(), std::size_t(1));
    }

    void exportTexte()
    {
        TFmThmRchRevSol w(*md_, Personne(), &hote_);
        // Cusp mode, element 9 and condition 0 select the tenth house cusp in Bélier. This is why
        // the exported midheaven column below reads "Bélier".
        w.DefinirRecherche(ModeRevSol::Cuspide, 9, 0);
        w.BtsDemarrerClick();
        const int n = w.NombreLignesAffichees();
        QVERIFY(n > 0);
        const QString chemin = env_->dossier.filePath(QStringLiteral("revsol.doc"));
        QString propose;
        // The injected chooser records the path the window proposes and returns a file inside the
        // sandbox folder instead of asking anyone.
        DefinirChoixFichierExport([&](QWidget*, const QString& p) {
            propose = p;
            return chemin;
        });
        w.Executer(CommandeEnfant::ExporterResultatsTexte);
        // The proposed name is the window title followed by ".doc".
        QCOMPARE(QFileInfo(propose).fileName(), QStringLiteral("Recherche dans les révolutions solaires.doc"));
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // The file holds 8 person lines, then 5 lines of title block, blank lines and column
        // header, then n result rows. The final empty element comes from the newline that ends the
        // last row.
        QCOMPARE(l.size(), 8 + 5 + n + 1);
        QCOMPARE(l[0], QStringLiteral("Prénom   :\tPaul"));
        // This person has no legal time filled in, and the Date line carries nothing after its
        // tab.
        QCOMPARE(l[2], QStringLiteral("Date     :\t"));
        QCOMPARE(l[9], QStringLiteral("Rch. Rév. Solaires sur natal"));
        QCOMPARE(l[11], QStringLiteral("Date heure         \tAge\tAnnées   \tAscendant  \tMilieu-du-Ciel\tSoleil"));
        QCOMPARE(l[12], QStringLiteral(" "));
        const QStringList c = l[13].split(QLatin1Char('\t'));
        QCOMPARE(c.size(), 6);
        // The date field is padded to 19 characters, the width of "Date heure" plus its padding in
        // the header line.
        QCOMPARE(c[0].size(), 19);
        QCOMPARE(c[4], QStringLiteral("Bélier        "));
    }
};

QTEST_MAIN(RchRevSolTest)
#include "rchrevsol_test.moc"
