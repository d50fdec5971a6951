// The generated legal-time template (BdTmpA13): its rows, their full coverage, and the
// conversion over them against the tz database on a sample of zones of every continent.
#include "legaltimeoracle.h"
#include "tzhistory.h"

#include "data/legaltime.h"
#include "data/schema.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <cmath>

using namespace kelvarinth;

namespace {

// zone.tab and tzdata.zi are read from this system folder. The counts 418 and 247 hold for the tz
// data installed there.
const char Zoneinfo[] = "/usr/share/zoneinfo";

Secondes S(int a, int m, int j, int h = 0, int mi = 0, int s = 0)
{
    return SecondesDepuisCivile(a, m, j, h, mi, s);
}

// Throws instead of returning a default, so that an unreadable timestamp cannot pass as second 0.
Secondes Lit(const QVariant& v)
{
    const auto s = LitHorodatageStocke(v.toString());
    if (!s)
        throw std::runtime_error("horodatage illisible : " + v.toString().toStdString());
    return *s;
}

} // namespace

// The template is opened read-only once in initTestCase, and every slot shares db_ and base_.
// base_ is built on db_, so cleanupTestCase resets it before closing the connection.
class TzgenTest : public QObject {
    Q_OBJECT

    QSqlDatabase db_;
    std::unique_ptr<BaseHoraire> base_;

    QString IdPaysDe(const QString& zone)
    {
        QSqlQuery q(db_);
        q.prepare(QStringLiteral("SELECT IdPays FROM Pays WHERE Note = ?"));
        q.addBindValue(zone);
        q.exec();
        // Gives an empty string when no Pays row has this zone in Note.
        return q.next() ? q.value(0).toString() : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(QStringLiteral(KELVARINTH_MODELE)), KELVARINTH_MODELE);
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db_.setDatabaseName(QStringLiteral(KELVARINTH_MODELE));
        db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY(db_.open());
        PrepareConnexion(db_);
        base_ = std::make_unique<BaseHoraire>(db_);
    }

    void cleanupTestCase()
    {
        base_.reset();
        db_.close();
    }

    // One Pays row and one Zone per zone of zone.tab, the IANA name in Pays.Note.
    void lignesParZone()
    {
        QFile f(QStringLiteral("%1/zone.tab").arg(QLatin1String(Zoneinfo)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList zones;
        QSet<QString> pays;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.isEmpty() && !l.startsWith('#')) {
                // A zone.tab line holds the country code, coordinates and zone name, separated by
                // tabs. Column 0 is the code and column 2 the zone.
                const auto c = QString::fromUtf8(l).split(QLatin1Char('\t'));
                zones << c[2];
                pays << c[0];
            }
        QCOMPARE(zones.size(), 418);
        QCOMPARE(pays.size(), 247);
        QSqlQuery q(db_);
        // One row gives the Pays count, distinct notes, distinct zones, the Zone count, and the
        // Pays rows with no matching Zone. 418, 418, 418, 418 and 0 mean exactly one Zone per Pays
        // row and one row per zone.
        QVERIFY(q.exec(QStringLiteral("SELECT count(*), count(DISTINCT Note), count(DISTINCT IdZone), "
                                      "(SELECT count(*) FROM Zone), "
                                      "(SELECT count(*) FROM Pays p WHERE NOT EXISTS "
                                      "  (SELECT 1 FROM Zone z WHERE z.IdZone = p.IdZone)) FROM Pays")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 418);
        QCOMPARE(q.value(1).toInt(), 418);
        QCOMPARE(q.value(2).toInt(), 418);
        QCOMPARE(q.value(3).toInt(), 418);
        QCOMPARE(q.value(4).toInt(), 0);
        for (const QString& z : zones)
            QVERIFY2(!IdPaysDe(z).isEmpty(), qPrintable(z));

        // The Version comment must name the tzdata version found in the same system folder.
        QVERIFY(q.exec(QStringLiteral("SELECT Commentaire FROM Version")));
        QVERIFY(q.next());
        const auto version = tzgen::VersionTzdata(std::string(Zoneinfo) + "/tzdata.zi");
        QVERIFY2(q.value(0).toString().contains(QString::fromStdString(version)), qPrintable(q.value(0).toString()));
    }

    void noms_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("anglais");
        QTest::addColumn<QString>("appellation");
        QTest::addColumn<QString>("gns");
        // Rows for the naming rules: a single-zone country, a city added when a country has
        // several zones, a shortened country name, a usual name, and a GNS entity.
        QTest::newRow("one zone") << "Europe/Paris" << "FRAN" << "France" << "France" << "Paris" << "FR";
        QTest::newRow("several zones") << "America/New_York" << "ETNE" << "États-Unis (New York)"
                                       << "United States (New York)" << "New York" << "US";
        QTest::newRow("short form") << "Africa/Lubumbashi" << "COLU" << "Congo (Rép. dém.) (Lubumbashi)"
                                    << "Congo (Dem. Rep.) (Lubumbashi)" << "Lubumbashi" << "CG";
        QTest::newRow("usual name") << "Asia/Tehran" << "IRAN" << "Iran" << "Iran" << "Tehran" << "IR";
        QTest::newRow("GNS entity") << "Asia/Gaza" << "PAGA" << "Palestine (Gaza)" << "Palestine (Gaza)"
                                    << "Gaza" << "GZ";
    }

    void noms()
    {
        QFETCH(QString, zone);
        QSqlQuery q(db_);
        q.prepare(QStringLiteral("SELECT p.IdPays, p.Nom, p.Anglais, z.Appellation, p.IdGNS "
                                 "FROM Pays p JOIN Zone z ON z.IdZone = p.IdZone WHERE p.Note = ?"));
        q.addBindValue(zone);
        QVERIFY(q.exec() && q.next());
        QTEST(q.value(0).toString(), "id");
        QTEST(q.value(1).toString(), "nom");
        QTEST(q.value(2).toString(), "anglais");
        QTEST(q.value(3).toString(), "appellation");
        QTEST(q.value(4).toString(), "gns");
    }

    // France: local mean time until 1891, Paris mean time 0:09:21 until 1911, the
    // zone (CET, standard offset +1 ever since) from 16/09/1945.
    void france()
    {
        const auto p = base_->pays(QStringLiteral("FRAN"));
        QVERIFY(p);
        QCOMPARE(*p->debutPays, S(1891, 3, 16));
        QCOMPARE(*p->debutZone, S(1945, 9, 16, 2));
        const auto f = base_->fuseau(p->idZone);
        QVERIFY(f);
        QCOMPARE(f->correction, -1.0);
        QCOMPARE(f->meridien, QStringLiteral("01500E"));
        QCOMPARE(f->note, QStringLiteral("CET"));
        const auto pmt = base_->regimes(p->idPays, S(1900, 6, 1, 12));
        QCOMPARE(pmt.size(), std::size_t(1));
        // -561 s is Paris mean time, 9 min 21 s ahead of UT.
        QCOMPARE(SecondesDeCorrection(pmt[0].correctif), Secondes(-561));
        QCOMPARE(pmt[0].debut, S(1891, 3, 16));
        // The regime ends at 23:59:59 on the last day, inclusive.
        QCOMPARE(pmt[0].fin, S(1911, 3, 10, 23, 59, 59));

        const ConversionTU r = ConvertitTempsLegal(*base_, QStringLiteral("FRAN"), S(1900, 6, 1, 12));
        QCOMPARE(r.issue, IssueConversion::Reussie);
        QCOMPARE(*r.ut, S(1900, 6, 1, 11, 50, 39));
        // 11/03/1911: Paris mean time gives way to WET, the clocks go back 9 min 21 s.
        const ConversionTU d = ConvertitTempsLegal(*base_, QStringLiteral("FRAN"), S(1911, 3, 10, 23, 55));
        // 23:55 on 10/03/1911 occurs twice: under Paris mean time at 23:45:39 UT, then under WET
        // at 23:55 UT. The candidates come in UT order.
        QCOMPARE(d.issue, IssueConversion::Choisir);
        QCOMPARE(d.candidats.size(), std::size_t(2));
        QCOMPARE(d.candidats[0].ut, S(1911, 3, 10, 23, 45, 39));
        QCOMPARE(d.candidats[1].ut, S(1911, 3, 10, 23, 55));
    }

    // Every zone's periods run without a gap or an overlap in universal time from
    // DebutZone to the end of time, the regimes from DebutPays to DebutZone.
    void couvertureComplete()
    {
        QSqlQuery pays(db_);
        QVERIFY(pays.exec(QStringLiteral("SELECT p.IdPays, p.DebutPays, p.DebutZone, z.IdZone, z.Correction "
                                         "FROM Pays p JOIN Zone z ON z.IdZone = p.IdZone")));
        // The last period of every zone must end here.
        const Secondes finDesTemps = S(9999, 12, 31, 23, 59, 59);
        int n = 0;
        while (pays.next()) {
            ++n;
            const QString id = pays.value(0).toString();
            const Secondes debutPays = Lit(pays.value(1)), debutZone = Lit(pays.value(2));
            const double correction = pays.value(4).toDouble();
            QVERIFY2(debutPays <= debutZone, qPrintable(id));

            QSqlQuery q(db_);
            q.prepare(QStringLiteral("SELECT DateDebut, DateFin, Correctif FROM ZoneEte WHERE IdZoneEte = ? "
                                     "ORDER BY DateDebut"));
            q.addBindValue(pays.value(3));
            QVERIFY(q.exec());
            // finUT holds the UT end of the previous period. Each next period must start exactly
            // one second later, so that there is no gap or overlap.
            Secondes finUT = 0;
            Secondes dernier = 0;
            bool premier = true;
            while (q.next()) {
                const Secondes debut = Lit(q.value(0)), fin = Lit(q.value(1));
                // A period's offset is the zone's correction plus the period's correctif, in
                // hours.
                const double c = correction + q.value(2).toDouble();
                QVERIFY2(debut <= fin, qPrintable(id));
                if (premier)
                    QCOMPARE(debut, debutZone);
                else
                    QVERIFY2(finUT + 1 == AppliqueCorrection(debut, c), qPrintable(id + q.value(0).toString()));
                premier = false;
                finUT = AppliqueCorrection(fin, c);
                dernier = fin;
            }
            QVERIFY2(!premier, qPrintable(id));
            QCOMPARE(dernier, finDesTemps);

            q.prepare(QStringLiteral("SELECT DateDebut, DateFin, Correctif FROM PaysEte WHERE IdPays = ? "
                                     "ORDER BY DateDebut"));
            q.addBindValue(id);
            QVERIFY(q.exec());
            // The first regime is not checked against finUT; from the second regime on, finUT
            // holds only regime ends.
            premier = true;
            while (q.next()) {
                const Secondes debut = Lit(q.value(0)), fin = Lit(q.value(1));
                const double c = q.value(2).toDouble();
                // Regimes lie between DebutPays and a day after DebutZone.
                QVERIFY2(debut <= fin && debut >= debutPays && fin < debutZone + SecondesParJour, qPrintable(id));
                if (!premier)
                    QVERIFY2(finUT + 1 == AppliqueCorrection(debut, c), qPrintable(id + q.value(0).toString()));
                premier = false;
                finUT = AppliqueCorrection(fin, c);
            }
            // Only countries with regimes have a join between the last regime and the zone to
            // check.
            if (!premier) {
                // The last regime meets the zone's first period.
                const auto z = base_->periodes(pays.value(3).toString(), debutZone);
                QVERIFY2(!z.empty(), qPrintable(id));
                // The zone's first period, at DebutZone, must start one UT second after the last
                // regime ends.
                QVERIFY2(finUT + 1 == AppliqueCorrection(debutZone, correction + z.front().correctif),
                         qPrintable(id));
            }
        }
        QCOMPARE(n, 418);
    }

    // A standard offset in seconds gives a meridian in degrees and minutes, E or O. For example,
    // 19800 s = 5.5 h × 15 = 82.5° = 82°30' E. 45900 s gives 191.25°, beyond 180, so it becomes
    // 360 - 191.25 = 168°45' O.
    void meridien_data()
    {
        QTest::addColumn<int>("standard");
        QTest::addColumn<QString>("meridien");
        QTest::newRow("Greenwich") << 0 << "00000E";
        QTest::newRow("+1") << 3600 << "01500E";
        QTest::newRow("-5") << -18000 << "07500O";
        QTest::newRow("+5:30") << 19800 << "08230E";
        QTest::newRow("+5:45") << 20700 << "08615E";
        QTest::newRow("+12:45 beyond 180") << 45900 << "16845O";
    }

    void meridien()
    {
        QFETCH(int, standard);
        QTEST(QString::fromStdString(tzgen::MeridienDe(standard)), "meridien");
    }

    // Zones of every continent, with their oddities: mean times with seconds, double
    // summer time, negative summer time, date-line moves, half-hour and 45-minute
    // offsets, zones whose standard offset changed often.
    void accordAvecTz_data()
    {
        QTest::addColumn<QString>("zone");
        for (const char* z :
             {"Europe/Paris",        "Europe/London",       "Europe/Dublin",        "Europe/Moscow",
              "Europe/Berlin",       "Europe/Lisbon",       "Europe/Kyiv",          "Europe/Istanbul",
              "Europe/Amsterdam",    "Atlantic/Azores",     "America/New_York",     "America/Chicago",
              "America/Denver",      "America/Phoenix",     "America/Los_Angeles",  "America/Anchorage",
              "America/Sitka",       "America/Halifax",     "America/St_Johns",     "America/Sao_Paulo",
              "America/Argentina/Buenos_Aires", "America/Santiago", "America/Mexico_City", "America/Havana",
              "America/Caracas",     "America/Indiana/Knox", "Africa/Casablanca",   "Africa/Cairo",
              "Africa/Johannesburg", "Africa/Lagos",        "Africa/Windhoek",      "Africa/Monrovia",
              "Asia/Kolkata",        "Asia/Kathmandu",      "Asia/Tokyo",           "Asia/Shanghai",
              "Asia/Manila",         "Asia/Tehran",         "Asia/Jerusalem",       "Asia/Gaza",
              "Asia/Dhaka",          "Asia/Singapore",      "Australia/Sydney",     "Australia/Lord_Howe",
              "Australia/Adelaide",  "Pacific/Auckland",    "Pacific/Chatham",      "Pacific/Apia",
              "Pacific/Kiritimati",  "Antarctica/Troll",    "Antarctica/Casey"})
            QTest::newRow(z) << QString::fromLatin1(z);
    }

    void accordAvecTz()
    {
        QFETCH(QString, zone);
        const QString id = IdPaysDe(zone);
        QVERIFY(!id.isEmpty());
        // Seeding from the zone name's hash gives each zone its own times, the same on every run.
        const auto temps = essai::TempsAEssayer(zone.toStdString(), 1000, qHash(zone));
        // More than 1000 because the neighbours of every change are added to the 1000 random
        // times.
        QVERIFY(temps.size() > 1000);
        const essai::BilanZone b = essai::VerifieZone(*base_, id, zone.toStdString(), temps);
        for (const auto& e : b.exemples)
            qWarning("%s", e.c_str());
        QCOMPARE(b.desaccords, 0L);
        // Every conversion is either an agreement or the known mean-time limit.
        QCOMPARE(b.accords + b.limiteConnue, b.conversions);
    }
};

QTEST_GUILESS_MAIN(TzgenTest)
#include "tzgen_test.moc"
