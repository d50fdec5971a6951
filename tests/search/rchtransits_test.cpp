// The transit and progression search windows driven through their slots on a throw-away
// database: defaults and texts, the rows a run writes against the stepping loop itself,
// stop, sort, the refusals, opening a row's chart and the text export.
#include "environnement.h"

#include "calc/names.h"
#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/pipeline.h"
#include "chart/rchtransits.h"
#include "data/dateformats.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "data/tablerecherches.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmaff.h"
#include "search/temps/exporttexte.h"
#include "search/temps/rchprogress.h"
#include "search/temps/rchtransits.h"
#include "settings/chartsettings.h"
#include "settings/fmreg.h"
#include "settings/nomsreglages.h"
#include "settings/reglagesgeneraux.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

// Registers SelectionTransits with the meta-type system so it can be a QTest data column and be
// read back with QFETCH in memesLignes.
Q_DECLARE_METATYPE(kelvarinth::SelectionTransits)

namespace {

// A person born in Paris on 17 May 1990 at 14:30 UT (or another instant).
PersonneTheme Personne(const QDateTime& ut = DateHeure(QDate(1990, 5, 17), QTime(14, 30)))
{
    PersonneTheme p;
    p.IdEtre = 1;
    p.Nom = "Durand";
    p.Prenom = "Lucie";
    p.Pseudo = "L'Étoile";
    p.Sexe.push_back('F');
    p.TpsUniversel = DateHeureDepuis(ut);
    // The legal time is UT plus 2/24 of a day, so the 14:30 UT birth appears as 16:30 on the
    // export's Date line.
    p.TpsLegal = DecaleDateHeure(p.TpsUniversel, 2.0 / 24.0);
    p.TpsLegalConnu = true;
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.Natal.Latitude = std::string("4852");
    p.Natal.Longitude = std::string("00220");
    p.Natal.Pays = std::string("France");
    p.Natal.Ville = std::string("PARIS");
    p.Residence = p.Natal;
    return p;
}

// Holds one TranRes row as text. The defaulted == compares every field, so a single differing hour
// or name fails the whole row list.
struct Ligne {
    int idLigne = 0;
    QString date, heure, transit, retro, aspect, point;
    bool operator==(const Ligne&) const = default;
};

// Lets QCOMPARE print both row lists field by field when they differ.
QDebug operator<<(QDebug d, const Ligne& l)
{
    return d << l.idLigne << l.date << l.heure << l.transit << l.retro << l.aspect << l.point;
}

// Reads the rows of one run in IdLigne order. A failed query yields an empty list, which can never
// equal the non-empty expected lists the tests compare it with.
QList<Ligne> LignesStockees(const QSqlDatabase& db, qint32 idTheme)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT IdLigne, Date, Heure, Transit, Retro, Aspect, PointTheme FROM TranRes "
                             "WHERE IdTheme = ? ORDER BY IdLigne"));
    q.addBindValue(idTheme);
    QList<Ligne> r;
    if (!q.exec())
        return r;
    while (q.next())
        r << Ligne{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                   q.value(4).toString(), q.value(5).toString(), q.value(6).toString()};
    return r;
}

// What the stepping loop reports for the same chart and period, as the table stores it.
QList<Ligne> LignesAttendues(const PersonneTheme& p, bool progressions, const QDate& du, const QDate& au,
                             const SelectionTransits& s)
{
    Theme th;
    // Uses the same chart types the windows report as TypeTheme: 19 for progressions and 18 for
    // transits. The reference run therefore reads the same settings.
    const int type = progressions ? 19 : 18;
    th.Reglages = LireParametresTheme(SourceReglagesReg(), type);
    InitThemeNatal(th, p, DateHeureDepuis(DateHeure(du, QTime(0, 0))), type);
    CalTheme(th);
    const NatalRecherche natal = NatalDuTheme(th);
    RechercheTransits r;
    r.Progressions = progressions;
    // Both bounds are taken at 00:00, matching a window whose date pickers carry only days.
    r.Debut = DateHeureDepuis(DateHeure(du, QTime(0, 0)));
    r.Fin = DateHeureDepuis(DateHeure(au, QTime(0, 0)));
    r.Selection = s;
    QList<Ligne> l;
    ChercheTransits(natal, r, [&](const PassageTransit& pt) {
        // For progressions the step's end is a progressed time, and TReelDeProgresse turns it back
        // into the real calendar date stored in the table.
        const double t = progressions ? TReelDeProgresse(pt.TFinPas, natal.SiecleNatal) : pt.TFinPas;
        // Adding half a second rounds to the nearest second, because rebuilding the QTime from
        // hour, minute and second drops the milliseconds. For example, 10:15:29.600 becomes
        // 10:15:30.100 and then 10:15:30.000.
        const QDateTime quand = QDateTimeDepuis(TVersDateHeure(t)).addMSecs(500);
        Ligne x;
        // Line numbers start at 1 in the order the loop reports passages, which is the order
        // IdLigne must follow.
        x.idLigne = static_cast<int>(l.size()) + 1;
        // The date is stored as yyyy-MM-dd, so comparing the strings compares the days. The arret
        // and limite tests rely on this.
        x.date = quand.date().toString(QStringLiteral("yyyy-MM-dd"));
        // Only transits of the Moon or Fortune carry an hour, written with a zero millisecond
        // part. Progressions never get one.
        if (!progressions && (pt.Astre == plLun || pt.Astre == plFor))
            x.heure = QTime(quand.time().hour(), quand.time().minute(), quand.time().second()).toString(QStringLiteral("HH:mm:ss.zzz"));
        x.transit = QString::fromStdString(TexteAstreTransit(pt.Astre));
        x.retro = pt.Retro ? QStringLiteral("R") : QString();
        x.aspect = QString::fromStdString(NomAspect(pt.Aspect));
        x.point = QString::fromStdString(TextePointTheme(pt.Cible));
        l << x;
    });
    return l;
}

// Turns index lists into a selection by setting the named entries to true. Every index must fit
// its array, and the cusp and sign lists may be left out.
SelectionTransits Choix(std::initializer_list<int> mobiles, std::initializer_list<int> aspects,
                        std::initializer_list<int> natals, std::initializer_list<int> cuspides = {},
                        std::initializer_list<int> signes = {})
{
    SelectionTransits s;
    for (int i : mobiles)
        s.Mobiles[static_cast<std::size_t>(i)] = true;
    for (int i : aspects)
        s.Aspects[static_cast<std::size_t>(i)] = true;
    for (int i : natals)
        s.Natals[static_cast<std::size_t>(i)] = true;
    for (int i : cuspides)
        s.Cuspides[static_cast<std::size_t>(i)] = true;
    for (int i : signes)
        s.Signes[static_cast<std::size_t>(i)] = true;
    return s;
}

QStringList Textes(const QListWidget* l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

} // namespace

class RchTransitsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BaseRecherche> base_;
    TMdAstro* md_ = nullptr;
    BacASableBases* env_ = nullptr;
    HoteTest hote_;

    // The progression window derives from the transit window, so both kinds come back as the same
    // pointer type and every test can drive either one.
    std::unique_ptr<TFmThmRchTransits> Fenetre(bool progressions, const PersonneTheme& p = Personne())
    {
        if (progressions)
            return std::make_unique<TFmThmRchProgress>(*md_, p, &hote_);
        return std::make_unique<TFmThmRchTransits>(*md_, p, &hote_);
    }

    // Counts the rows of a table, or returns -1 when the query yields no row.
    int Compte(const QString& table) const
    {
        QSqlQuery q(md_->Base());
        q.exec(QStringLiteral("SELECT count(*) FROM ") + table);
        return q.next() ? q.value(0).toInt() : -1;
    }

private slots:
    void init()
    {
        base_ = std::make_unique<BaseRecherche>();
        md_ = base_->md.get();
        env_ = &base_->env;
        // Clears any charts still held by the host, so counts of opened windows start from zero.
        hote_.ouvertes.clear();
    }

    void cleanup()
    {
        DefinirChoixFichierExport({});
        hote_.ouvertes.clear();
        base_.reset();
    }

    // Transits default to one year, all fourteen bodies and two information columns. Progressions
    // default to ten years, bodies 0 to 3 and 13, and a single column.
    void defauts_data()
    {
        QTest::addColumn<bool>("progressions");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<int>("annees");
        QTest::addColumn<QList<int>>("mobiles");
        QTest::addColumn<int>("colonnesInfo");
        QTest::addRow("transits") << false << "Rch. Transits sur natal" << 1
                                  << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13} << 2;
        QTest::addRow("progressions") << true << "Rch. Progress. second. sur natal" << 10 << QList<int>{0, 1, 2, 3, 13} << 1;
    }

    void defauts()
    {
        QFETCH(bool, progressions);
        QFETCH(QString, titre);
        QFETCH(int, annees);
        QFETCH(QList<int>, mobiles);
        QFETCH(int, colonnesInfo);
        auto w = Fenetre(progressions);
        QCOMPARE(w->TitreRecherche(), titre);
        QCOMPARE(w->TypeTheme(), progressions ? 19 : 18);
        QVERIFY(w->windowTitle().startsWith(titre));
        QCOMPARE(w->DtpDebut()->date(), QDate::currentDate());
        const QDate d = QDate::currentDate();
        // The default end is the start date moved by the given number of years, except that 29
        // February falls back to 28 February in a non-leap year. For example, 29 Feb 2024 plus one
        // year gives 28 Feb 2025.
        const QDate fin = (d.month() == 2 && d.day() == 29 && !QDate::isLeapYear(d.year() + annees))
                              ? QDate(d.year() + annees, 2, 28)
                              : QDate(d.year() + annees, d.month(), d.day());
        QCOMPARE(w->DtpFin()->date(), fin);
        const QStringList astres = {"Soleil", "Lune", "Mercure", "Vénus", "Mars", "Jupiter", "Saturne", "Uranus",
                                    "Neptune", "Pluton", "Noeud nord", "Noeud sud", "Lilith", "Part de fortune"};
        QCOMPARE(Textes(w->ClbMobiles()), astres);
        QCOMPARE(Textes(w->ClbNatals()), astres);
        QCOMPARE(Textes(w->ClbAspects()),
                 (QStringList{"Conjonction", "Demi-sextile", "Demi-quintile", "Demi-carré", "Sextile", "Quintile", "Carré",
                              "Trigone", "Sesqui-carré", "Bi-quintile", "Quinconce", "Opposition"}));
        QCOMPARE(Textes(w->ClbCuspides()),
                 (QStringList{"Ascendant", "Maison II", "Maison III", "Fond-du-Ciel", "Maison V", "Maison VI", "Descendant",
                              "Maison VIII", "Maison IX", "Milieu-du-Ciel", "Maison XI", "Maison XII"}));
        QCOMPARE(Textes(w->ClbSignes()),
                 (QStringList{"Bélier", "Taureau", "Gémeaux", "Cancer", "Lion", "Vierge", "Balance", "Scorpion",
                              "Sagittaire", "Capricorne", "Verseau", "Poissons"}));
        // By default only aspect 0, the conjunction, is selected, while the moving bodies follow
        // the data column.
        const SelectionTransits s = w->Selection();
        for (int i = 0; i < 14; ++i)
            QCOMPARE(s.Mobiles[static_cast<std::size_t>(i)], mobiles.contains(i));
        for (int i = 0; i < 12; ++i)
            QCOMPARE(s.Aspects[static_cast<std::size_t>(i)], i == 0);
        QVERIFY(!w->CbxActif()->isChecked());
        QCOMPARE(w->EdLimite()->text(), QStringLiteral("1000"));
        QCOMPARE(w->BtsMarche()->text(), QStringLiteral("Marche"));
        QCOMPARE(w->BtsArret()->text(), QStringLiteral("Arrêt"));
        QVERIFY(w->BtsMarche()->isEnabled());
        QVERIFY(!w->Progression()->isVisible());
        QCOMPARE(w->GrdInformation()->rowCount(), 14);
        QCOMPARE(w->GrdInformation()->columnCount(), colonnesInfo);
        // The precision is always in the last information column, which is column 1 for transits
        // and column 0 for progressions.
        const int cp = colonnesInfo - 1;
        QCOMPARE(w->GrdInformation()->horizontalHeaderItem(cp)->text(), QStringLiteral("Précision du résultat"));
        QCOMPARE(w->GrdInformation()->item(plLun, cp)->text(), progressions ? QStringLiteral("15 jours") : QStringLiteral("Heure"));
        QCOMPARE(w->GrdInformation()->item(plSat, cp)->text(), progressions ? QStringLiteral("15 jours") : QStringLiteral("Jour"));
        if (!progressions) {
            // For transits the first column gives each body's daily step, measured on today's
            // date.
            QCOMPARE(w->GrdInformation()->horizontalHeaderItem(0)->text(),
                     QStringLiteral("Pas journalier au ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
            // The Sun moves about 59' a day and is never retrograde.
            const QString soleil = w->GrdInformation()->item(plSol, 0)->text();
            // The pattern accepts a leading space followed by 00°50 to 00°59, or 01°00 or 01°01.
            QVERIFY2(QRegularExpression(QStringLiteral("^ (00°5\\d|01°0[01])")).match(soleil).hasMatch(), qPrintable(soleil));
            QVERIFY(!w->GrdInformation()->item(plSol, 0)->text().endsWith(QLatin1Char('R')));
        }
        // "Marche" needs a moving body, an aspect and a target.
        w->SelectionnerTout(w->ClbNatals(), false);
        QVERIFY(!w->BtsMarche()->isEnabled());
        // A sign is enough of a target: with no natal point selected, choosing one sign enables
        // Marche again.
        w->SelectionnerIndices(w->ClbSignes(), {0});
        QVERIFY(w->BtsMarche()->isEnabled());
        w->SelectionnerTout(w->ClbAspects(), false);
        QVERIFY(!w->BtsMarche()->isEnabled());
        w->SelectionnerTout(w->ClbAspects(), true);
        w->SelectionnerTout(w->ClbMobiles(), false);
        QVERIFY(!w->BtsMarche()->isEnabled());
    }

    // A run through the window writes what the stepping loop reports, line after line.
    void memesLignes_data()
    {
        QTest::addColumn<bool>("progressions");
        QTest::addColumn<QDate>("du");
        QTest::addColumn<QDate>("au");
        QTest::addColumn<SelectionTransits>("selection");
        QTest::addColumn<QDateTime>("naissance");
        const QDateTime natal = DateHeure(QDate(1990, 5, 17), QTime(14, 30));
        // Selects bodies 0 to 3 plus 13, aspects 0, 6 and 2, three natal points and cusps 0 and 9,
        // over one quarter.
        QTest::addRow("fast bodies, hours of the Moon and Fortune")
            << false << QDate(2024, 1, 1) << QDate(2024, 4, 1) << Choix({0, 1, 2, 3, 13}, {0, 6, 2}, {0, 1, 4}, {0, 9}) << natal;
        QTest::addRow("slow bodies over six years, signs")
            << false << QDate(2024, 1, 1) << QDate(2030, 1, 1) << Choix({5, 6, 7, 10}, {0, 4, 6, 7, 11}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, {0, 3, 6, 9})
            << natal;
        // Both the birth and the searched year lie before 1900.
        QTest::addRow("birth before 1900")
            << false << QDate(1890, 1, 1) << QDate(1891, 1, 1) << Choix({0, 4, 5}, {0, 11}, {0, 1}) << DateHeure(QDate(1850, 3, 2), QTime(5, 10));
        QTest::addRow("progressions over thirty years")
            << true << QDate(2000, 1, 1) << QDate(2030, 1, 1) << Choix({0, 1, 2, 3, 13}, {0, 4, 6, 7, 11}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 9})
            << natal;
    }

    // Sets the period and selection, runs the search, then requires the TranRes rows to equal, one
    // by one, what LignesAttendues builds from the stepping loop for the same person.
    void memesLignes()
    {
        QFETCH(bool, progressions);
        QFETCH(QDate, du);
        QFETCH(QDate, au);
        QFETCH(SelectionTransits, selection);
        QFETCH(QDateTime, naissance);
        const PersonneTheme p = Personne(naissance);
        auto w = Fenetre(progressions, p);
        w->DtpDebut()->setDate(du);
        w->DtpFin()->setDate(au);
        w->DefinirSelection(selection);
        w->BtsMarcheClick();
        // A successful run gets a positive number, and both its definition and its rows are stored
        // under that number.
        QVERIFY(w->IdTheme() > 0);
        const QList<Ligne> attendues = LignesAttendues(p, progressions, du, au, selection);
        QVERIFY(!attendues.isEmpty());
        QCOMPARE(LignesStockees(md_->Base(), w->IdTheme()), attendues);
        QCOMPARE(w->NombreLignesAffichees(), attendues.size());
        // Each run writes exactly one definition row to TranDef.
        QCOMPARE(Compte(QStringLiteral("TranDef")), 1);
        QVERIFY(!w->EnCours());
        // After the run, the page widget shows the result grid.
        QVERIFY(w->Pages()->currentWidget() == w->GrdResultats());
        // A second run takes a new number and leaves the first one's rows.
        const qint32 premier = w->IdTheme();
        w->BtsMarcheClick();
        // The second run's number is greater than the first, and the rows of both runs remain in
        // the table.
        QVERIFY(w->IdTheme() > premier);
        QCOMPARE(LignesStockees(md_->Base(), w->IdTheme()).size(), attendues.size());
        QCOMPARE(LignesStockees(md_->Base(), premier).size(), attendues.size());
    }

    // Transit and progression windows share their table: one counter numbers both.
    void unSeulCompteur()
    {
        auto t = Fenetre(false);
        auto p = Fenetre(true);
        for (auto* w : {t.get(), p.get()}) {
            w->DtpDebut()->setDate(QDate(2024, 1, 1));
            w->DtpFin()->setDate(QDate(2024, 3, 1));
            w->DefinirSelection(Choix({0, 1}, {0}, {0, 1}));
        }
        t->BtsMarcheClick();
        p->BtsMarcheClick();
        QVERIFY(t->IdTheme() > 0);
        // The progression run, started second, gets a higher number than the transit run.
        QVERIFY(p->IdTheme() > t->IdTheme());
        // After both runs, the next number handed out is one more than the last run's number, so a
        // single counter serves both windows.
        QCOMPARE(TableRecherches(*md_).NouveauIdTheme(), p->IdTheme() + 1);
    }

    // Names are stored whole; the text export cuts them to its columns.
    void nomsEntiers()
    {
        auto w = Fenetre(false);
        w->DtpDebut()->setDate(QDate(2024, 1, 1));
        w->DtpFin()->setDate(QDate(2024, 2, 1));
        // The selection is Fortune as the moving body, aspect 2 and natal point 10. The stored
        // target reads "Point " followed by that point's transit name.
        w->DefinirSelection(Choix({13}, {2}, {10}));
        w->BtsMarcheClick();
        QList<Ligne> l = LignesStockees(md_->Base(), w->IdTheme());
        QVERIFY(!l.isEmpty());
        QCOMPARE(l[0].transit, QString::fromStdString(TexteAstreTransit(plFor)));
        QCOMPARE(l[0].aspect, QStringLiteral("Demi-quintile"));
        QCOMPARE(l[0].point, QStringLiteral("Point ") + QString::fromStdString(TexteAstreTransit(plNor)));
        // Fortune's rows carry an hour.
        QVERIFY(!l[0].heure.isEmpty());
        // The node's name is longer than the export's column.
        w->DefinirSelection(Choix({10}, {0}, {}, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        w->DtpFin()->setDate(QDate(2025, 6, 1));
        w->BtsMarcheClick();
        l = LignesStockees(md_->Base(), w->IdTheme());
        QVERIFY(!l.isEmpty());
        QCOMPARE(l[0].transit, QString::fromStdString(TexteAstreTransit(plNor)));
        // The stored node name is longer than 7 characters, while the export's body column is 7
        // characters wide.
        QVERIFY(l[0].transit.size() > 7);
    }

    void arret()
    {
        auto w = Fenetre(false);
        w->DtpDebut()->setDate(QDate(2000, 1, 1));
        w->DtpFin()->setDate(QDate(2040, 1, 1));
        // A forty-year run over many bodies, long enough to still be running when the progress bar
        // reaches 30.
        w->DefinirSelection(Choix({0, 1, 2, 3, 4}, {0, 6, 11}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        int vus = 0;
        bool occupee = false, visible = false, pageFermee = true;
        // BtsMarcheClick does not return until the run ends, so this handler is where the state
        // during the run is observed. At value 30 it clicks Arrêt.
        connect(w->Progression(), &QProgressBar::valueChanged, w.get(), [&](int v) {
            vus = v;
            occupee = w->Occupee();
            visible = w->Progression()->isVisibleTo(w.get());
            // Records whether Marche was disabled, either on itself or through its parent, while
            // the run was going.
            pageFermee = !w->BtsMarche()->isEnabled() || !w->BtsMarche()->isEnabledTo(w.get());
            if (v == 30)
                w->BtsArret()->click();
        });
        w->BtsMarcheClick();
        QVERIFY(occupee);
        QVERIFY(visible);
        QVERIFY(pageFermee);
        // One step per day, the start day included.
        QCOMPARE(w->Progression()->maximum(), static_cast<int>(QDate(2000, 1, 1).daysTo(QDate(2040, 1, 1))) + 1);
        // The click made while that step let events through ends the run there.
        QCOMPARE(vus, 30);
        QVERIFY(!w->Occupee());
        QVERIFY(!w->Progression()->isVisibleTo(w.get()));
        const QList<Ligne> l = LignesStockees(md_->Base(), w->IdTheme());
        QVERIFY(!l.isEmpty());
        // Because dates are stored as yyyy-MM-dd, a string comparison shows that no row lies past
        // the first month.
        QVERIFY(l.constLast().date <= QStringLiteral("2000-02-01"));
        QVERIFY(w->BtsMarche()->isEnabled());
    }

    // Closing the window during a run stops the run, then the window closes by itself.
    void fermetureEnCours()
    {
        // The window leaves its unique_ptr and goes into a QPointer, which becomes null once Qt
        // deletes the window. That lets the test observe the deletion.
        QPointer<TFmThmRchTransits> w(Fenetre(false).release());
        w->DtpDebut()->setDate(QDate(2000, 1, 1));
        w->DtpFin()->setDate(QDate(2040, 1, 1));
        w->DefinirSelection(Choix({0, 1, 2, 3, 4}, {0, 6, 11}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        bool refusee = false;
        connect(w->Progression(), &QProgressBar::valueChanged, w.data(), [&](int v) {
            if (v == 30)
                refusee = !w->close();
        });
        w->BtsMarcheClick();
        QVERIFY(refusee);
        QVERIFY(w);
        // The run stopped soon after the refused close.
        QVERIFY(w->Progression()->value() < 40);
        // The window is only gone after pending events run and deferred deletions are processed.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
    }

    void limite()
    {
        auto w = Fenetre(false);
        w->DtpDebut()->setDate(QDate(2024, 1, 1));
        w->DtpFin()->setDate(QDate(2026, 1, 1));
        // Moon only, with the limit switched on and set to 10.
        w->DefinirSelection(Choix({1}, {0, 6, 11}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        w->CbxActif()->setChecked(true);
        w->EdLimite()->setText(QStringLiteral("10"));
        w->BtsMarcheClick();
        const QList<Ligne> l = LignesStockees(md_->Base(), w->IdTheme());
        // The step that passes the limit is kept whole, so more than 10 rows are stored.
        QVERIFY(l.size() > 10);
        // Line numbers stay contiguous from 1, so no row was dropped.
        for (int i = 0; i < l.size(); ++i)
            QCOMPARE(l[i].idLigne, i + 1);
        // The run ends with the step that brought the count above 10: the rows of the
        // previous steps were at most 10.
        const QString dernierJour = l.constLast().date;
        int avant = 0;
        for (const Ligne& x : l)
            avant += x.date < dernierJour ? 1 : 0;
        QVERIFY(avant <= 10);
    }

    // Letters, an empty field, zero, a negative number and trailing letters must all be rejected
    // as a limit.
    void refus_data()
    {
        QTest::addColumn<QString>("limite");
        QTest::addRow("letters") << "mille";
        QTest::addRow("empty") << "";
        QTest::addRow("zero") << "0";
        QTest::addRow("negative") << "-5";
        QTest::addRow("trailing letters") << "12x";
    }

    void refus()
    {
        QFETCH(QString, limite);
        auto w = Fenetre(false);
        w->CbxActif()->setChecked(true);
        w->EdLimite()->setText(limite);
        w->BtsMarcheClick();
        // A refused limit leaves no number and writes nothing to TranDef or TranRes, and a warning
        // is shown.
        QCOMPARE(w->IdTheme(), 0);
        QCOMPARE(Compte(QStringLiteral("TranDef")), 0);
        QCOMPARE(Compte(QStringLiteral("TranRes")), 0);
        QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, QStringLiteral("n'est pas un nombre entier positif")));
        // The same text with the limit off is no obstacle.
        w->CbxActif()->setChecked(false);
        // The start keeps its default of today, so the second run covers 20 days.
        w->DtpFin()->setDate(QDate::currentDate().addDays(20));
        w->BtsMarcheClick();
        QVERIFY(w->IdTheme() > 0);
    }

    void finAvantDebut()
    {
        auto w = Fenetre(false);
        w->DtpDebut()->setDate(QDate(2024, 5, 1));
        w->DtpFin()->setDate(QDate(2024, 4, 1));
        w->BtsMarcheClick();
        // An end before the start is rejected before any number is taken.
        QCOMPARE(w->IdTheme(), 0);
        QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, QStringLiteral("La date de fin précède la date de début.")));
    }

    // Fortune and cusps need natal houses: a chart without them is refused, nothing lost.
    void sansMaisons()
    {
        // Setting no house system before the window is built gives it a natal chart without
        // houses, while the selection asks for cusp 0.
        EcrireDomification(dmAuc);
        auto w = Fenetre(false);
        w->DtpDebut()->setDate(QDate(2024, 1, 1));
        w->DtpFin()->setDate(QDate(2024, 2, 1));
        w->DefinirSelection(Choix({0}, {0}, {}, {0}));
        w->BtsMarcheClick();
        QVERIFY(!w->EnCours());
        QCOMPARE(Compte(QStringLiteral("TranRes")), 0);
        QVERIFY(env_->messagerie.Contient(TypeMessage::Erreur, QStringLiteral("Erreur pendant la recherche.\n")));
        // The log entry names the handler and the search title.
        QVERIFY(env_->JournalContient(QStringLiteral("[TFmThmTransits.BtsMarcheClick] (Rch. Transits sur natal de")));
    }

    // Maps each grid column to the TranRes field it shows.
    void tri_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QString>("champ");
        QTest::addRow("body") << 3 << "Transit";
        QTest::addRow("aspect") << 5 << "Aspect";
        QTest::addRow("point") << 6 << "PointTheme";
        QTest::addRow("date") << 1 << "Date";
    }

    void tri()
    {
        QFETCH(int, colonne);
        QFETCH(QString, champ);
        auto w = Fenetre(false);
        w->DtpDebut()->setDate(QDate(2024, 1, 1));
        w->DtpFin()->setDate(QDate(2024, 6, 1));
        w->DefinirSelection(Choix({0, 1, 2, 3, 4}, {0, 6}, {0, 1, 2, 3, 4}));
        w->BtsMarcheClick();
        const int n = w->NombreLignesAffichees();
        QVERIFY(n > 20);
        const auto colonneTexte = [&](int c) {
            QStringList r;
            for (int i = 0; i < n; ++i)
                r << w->GrdResultats()->model()->index(i, c).data(Qt::EditRole).toString();
            return r;
        };
        QStringList avant = colonneTexte(colonne);
        w->TrierColonne(colonne);
        QStringList apres = colonneTexte(colonne);
        QStringList attendu = avant;
        // The sorted column must equal a string stable_sort of its previous content.
        std::stable_sort(attendu.begin(), attendu.end());
        QCOMPARE(apres, attendu);
        // Ties keep their line order.
        const QStringList lignes = colonneTexte(0);
        for (int i = 1; i < n; ++i)
            if (apres[i] == apres[i - 1])
                QVERIFY(lignes[i].toInt() > lignes[i - 1].toInt());
        QCOMPARE(w->GrdResultats()->horizontalHeader()->sortIndicatorSection(), colonne);
        QCOMPARE(w->GrdResultats()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        w->TrierColonne(colonne);
        std::reverse(attendu.begin(), attendu.end());
        // The second call on the same column reverses the order and flips the header's indicator
        // to descending.
        QCOMPARE(colonneTexte(colonne), attendu);
        QCOMPARE(w->GrdResultats()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        // The statement takes only the grid's fields; anything else is the line order.
        QVERIFY(TableRecherches::ColonneTransitsTriable(champ));
        // The second argument is a field name that is not in the sortable list. The rows then come
        // back in IdLigne order, 1 to n.
        QSqlQuery q = TableRecherches(*md_).ResultatsTransits(w->IdTheme(), QStringLiteral("Transit; DROP TABLE TranRes"));
        int i = 0;
        while (q.next())
            QCOMPARE(q.value(0).toInt(), ++i);
        QCOMPARE(i, n);
        // IdTheme is not one of the grid's fields, so it is refused as a sort field too.
        QVERIFY(!TableRecherches::ColonneTransitsTriable(QStringLiteral("IdTheme")));
    }

    // The progressions show the month and year: a calculated field that removes the sort.
    void triMoisAnnee()
    {
        auto w = Fenetre(true);
        w->DtpDebut()->setDate(QDate(2000, 1, 1));
        w->DtpFin()->setDate(QDate(2030, 1, 1));
        w->DefinirSelection(Choix({0, 1}, {0, 6, 11}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        w->BtsMarcheClick();
        const int n = w->NombreLignesAffichees();
        QVERIFY(n > 3);
        QCOMPARE(w->GrdResultats()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Mois Année"));
        // The month-and-year text stands in column 1, and column 2 is hidden.
        QVERIFY(w->GrdResultats()->isColumnHidden(2));
        const QString mois = w->GrdResultats()->model()->index(0, 1).data().toString();
        QVERIFY(QRegularExpression(QStringLiteral("^[a-zéû]+ \\d{4}$")).match(mois).hasMatch());
        // Sorting on column 3 and then on column 1 leaves the rows in line order, 1 to n.
        w->TrierColonne(3);
        w->TrierColonne(1);
        for (int i = 0; i < n; ++i)
            QCOMPARE(w->GrdResultats()->model()->index(i, 0).data().toInt(), i + 1);
    }

    void ouvrirTheme()
    {
        auto w = Fenetre(false);
        w->DtpDebut()->setDate(QDate(2024, 1, 1));
        w->DtpFin()->setDate(QDate(2024, 2, 1));
        w->DefinirSelection(Choix({1}, {0}, {0}));
        w->BtsMarcheClick();
        QVERIFY(w->NombreLignesAffichees() > 0);
        // DateLigne gives the row's date, and the opened chart must carry exactly that value as
        // its DateTravail.
        const std::optional<double> d = w->DateLigne(0);
        QVERIFY(d);
        w->OuvrirThemeLigne(0);
        QCOMPARE(hote_.ouvertes.size(), std::size_t(1));
        auto* th = qobject_cast<TFmThmAff*>(hote_.ouvertes[0].get());
        QVERIFY(th);
        // The chart opened from a row has type 0.
        QCOMPARE(th->TypeTheme(), 0);
        QCOMPARE(th->ThemeAffiche().DateTravail, *d);
        // A row outside the grid opens nothing.
        w->OuvrirThemeLigne(w->NombreLignesAffichees());
        QCOMPARE(hote_.ouvertes.size(), std::size_t(1));
        // The popup copies the row's date into a memo.
        w->GrdResultats()->setCurrentIndex(w->GrdResultats()->model()->index(0, 0));
        QAction* gamma = w->PmResultats()->findChild<QAction*>(QStringLiteral("MniCopierGamma"));
        QVERIFY(gamma);
        gamma->trigger();
        QCOMPARE(hote_.memos[1], *d);
    }

    // Each separator in the title becomes a space, the leading dots and slashes of "../../" are
    // dropped, and control characters vanish while "é" stays. When nothing is left, the name falls
    // back to "Resultats.doc".
    void nomFichier_data()
    {
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("nom");
        QTest::addRow("title") << "Rch. Transits sur natal" << "Rch. Transits sur natal.doc";
        QTest::addRow("separators") << "a/b\\c:d*e?f\"g<h>i|j" << "a b c d e f g h i j.doc";
        QTest::addRow("way up") << "../../etc/passwd" << "etc passwd.doc";
        QTest::addRow("hidden, controls") << QString::fromUtf8("\x01.\tcach\x7f\xc3\xa9\n") << QString::fromUtf8("caché.doc");
        QTest::addRow("nothing left") << ". ." << "Resultats.doc";
    }

    void nomFichier()
    {
        QFETCH(QString, titre);
        QFETCH(QString, nom);
        QCOMPARE(NomFichierExport(titre), nom);
    }

    void exportTexte()
    {
        auto w = Fenetre(false);
        w->DtpDebut()->setDate(QDate(2024, 1, 1));
        w->DtpFin()->setDate(QDate(2024, 2, 1));
        w->DefinirSelection(Choix({1, 10, 5}, {0, 2}, {0, 10}, {}, {0, 3, 6, 9}));
        w->BtsMarcheClick();
        const int n = w->NombreLignesAffichees();
        QVERIFY(n > 2);
        // The grid is sorted by body before the export, and the file rows must follow that sorted
        // order.
        w->TrierColonne(3);
        QString propose;
        const QString chemin = env_->dossier.filePath(QStringLiteral("export.doc"));
        DefinirChoixFichierExport([&](QWidget*, const QString& p) {
            propose = p;
            return chemin;
        });
        QVERIFY(w->Offre(CommandeEnfant::ExporterResultatsTexte));
        w->Executer(CommandeEnfant::ExporterResultatsTexte);
        // The proposed path is the title-based name inside the documents folder.
        QCOMPARE(propose, QDir(env_->documents).filePath(QStringLiteral("Rch. Transits sur natal.doc")));
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // The file holds 8 person lines, then a blank line, the title and a blank line, then n
        // rows and the empty element after the final newline. There is no column header line here.
        QCOMPARE(l.size(), 8 + 3 + n + 1);
        QCOMPARE(l[0], QStringLiteral("Prénom   :\tLucie"));
        // The Nom line joins the last name and the pseudonym.
        QCOMPARE(l[1], QStringLiteral("Nom      :\tDurand L'Étoile"));
        QCOMPARE(l[2], QStringLiteral("Date     :\t17/05/1990 16:30"));
        QCOMPARE(l[3], QStringLiteral("Pays     :\tFrance"));
        QCOMPARE(l[4], QStringLiteral("Lieu     :\tPARIS"));
        QVERIFY(l[5].startsWith(QStringLiteral("Latitude :\t48")));
        QVERIFY(l[6].startsWith(QStringLiteral("Longitude:\t")));
        QCOMPARE(l[7], QStringLiteral("TU       :\t") + TexteDateHeure(DateHeure(QDate(1990, 5, 17), QTime(14, 30))));
        QCOMPARE(l[8], QStringLiteral(" "));
        QCOMPARE(l[9], QStringLiteral("Rch. Transits sur natal"));
        QCOMPARE(l[10], QStringLiteral(" "));
        QCOMPARE(l.constLast(), QString());
        // Rows in the grid's order (sorted by body), names cut to their columns.
        QStringList corps;
        for (int i = 0; i < n; ++i) {
            const QStringList c = l[11 + i].split(QLatin1Char('\t'));
            QCOMPARE(c.size(), 7);
            QCOMPARE(c[0], w->GrdResultats()->model()->index(i, 0).data().toString());
            // Fields are cut or padded to fixed widths: 7 characters for the body, 1 for the
            // retrograde mark and 12 for the aspect.
            QCOMPARE(c[3].size(), 7);
            QCOMPARE(c[4].size(), 1);
            QCOMPARE(c[5].size(), 12);
            corps << c[3];
            // Hours for the Moon only.
            QCOMPARE(c[1].isEmpty(), c[3] != QStringLiteral("LUNE   "));
        }
        QVERIFY(corps.contains(QStringLiteral("LUNE   ")));
        // The node appears under its name cut to 7 characters.
        QVERIFY(corps.contains(QString::fromStdString(TexteAstreTransit(plNor)).left(7)));
        QStringList trie = corps;
        std::stable_sort(trie.begin(), trie.end());
        QCOMPARE(corps, trie);
    }

    // "Exporter les résultats vers Excel..." sends the result grid to the workbook saved
    // where the settings say.
    void exportExcel()
    {
        auto w = Fenetre(false);
        w->DtpDebut()->setDate(QDate(2024, 1, 1));
        w->DtpFin()->setDate(QDate(2024, 2, 1));
        w->DefinirSelection(Choix({1, 10, 5}, {0, 2}, {0, 10}, {}, {0, 3, 6, 9}));
        w->BtsMarcheClick();
        QVERIFY(w->NombreLignesAffichees() > 2);
        TFmReg reg;
        // Both export settings are written before the command runs, so the workbook is saved under
        // the sandbox folder.
        QVERIFY(reg.Ecrire(reg::ExpExcelFermer, true));
        QVERIFY(reg.Ecrire(reg::ExpExcelPath, env_->dossier.path()));
        QVERIFY(w->Offre(CommandeEnfant::ExporterResultatsExcel));
        w->Executer(CommandeEnfant::ExporterResultatsExcel);
        QFile f(env_->dossier.filePath(QStringLiteral("Kelvarinth.xlsx")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A workbook is a zip archive.
        QCOMPARE(f.read(2), QByteArray("PK"));
    }

    void exportImpossible()
    {
        auto w = Fenetre(false);
        // The folder "absent" does not exist in the sandbox, so the file cannot be created.
        const QString chemin = env_->dossier.filePath(QStringLiteral("absent/x.doc"));
        // The export returns false, creates no file, and shows an error with a log entry naming
        // ExporterTexte.
        QVERIFY(!w->ExporterTexte(chemin));
        QVERIFY(!QFile::exists(chemin));
        QVERIFY(env_->messagerie.Contient(TypeMessage::Erreur, QStringLiteral("Impossible d'écrire le fichier")));
        QVERIFY(env_->JournalContient(QStringLiteral("[TFmRecherche.ExporterTexte]")));
    }

    void imprimer()
    {
        auto w = Fenetre(false);
        QVERIFY(w->Offre(CommandeEnfant::Imprimer));
        // Printing is offered, but running it only shows an information message.
        w->Executer(CommandeEnfant::Imprimer);
        QVERIFY(env_->messagerie.Contient(TypeMessage::Information, QStringLiteral("Non implémenté, utiliser l'export vers Excel")));
    }
};

QTEST_MAIN(RchTransitsTest)
#include "rchtransits_test.moc"
