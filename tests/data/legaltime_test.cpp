// Legal time to universal time over small hand-made histories: the cases the system
// must get right (zone adoption, regimes before it, local mean time, overlaps the user
// resolves, skipped hours), the correction editor and the reference dates' arithmetic.
#include "data/dberror.h"
#include "data/legaltime.h"
#include "data/schema.h"

#include "calc/timeangles.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelvarinth;

namespace {

// Shorthand for a Secondes value from a civil date. The hour, minute and second default to zero.
Secondes S(int a, int m, int j, int h = 0, int mi = 0, int s = 0)
{
    return SecondesDepuisCivile(a, m, j, h, mi, s);
}

// The stored timestamp text for a Secondes value. It is used for the DebutPays, DebutZone and
// period bounds bound below.
QVariant T(Secondes s)
{
    return TexteHorodatageStocke(s);
}

// A null variant typed as a string. Bound as a parameter, it stores SQL NULL for an absent
// DebutPays, IdZone or DebutZone.
QVariant Vide()
{
    return QVariant(QMetaType::fromType<QString>());
}

} // namespace

// Registers the types so that addColumn and QFETCH can carry them in the data tables.
Q_DECLARE_METATYPE(kelvarinth::IssueConversion)
Q_DECLARE_METATYPE(std::optional<double>)

class LegalTimeTest : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    // Default connection to the file built in initTestCase(). It is closed in cleanupTestCase()
    // only after base_ is gone.
    QSqlDatabase db_;
    // Created only after every history row is inserted. All conversions read through it.
    std::unique_ptr<BaseHoraire> base_;

    // Prepares the statement, binds the values in order as positional parameters, and runs it.
    // Prepare and Execute are qualified because this member's own name would otherwise hide
    // kelvarinth::Execute.
    void Execute(const QString& sql, const QVariantList& valeurs)
    {
        QSqlQuery q(db_);
        kelvarinth::Prepare(q, sql);
        for (const QVariant& v : valeurs)
            q.addBindValue(v);
        kelvarinth::Execute(q);
    }
    // The country's name is its id. A null zone pointer leaves IdZone NULL, for a country that
    // never adopted a zone.
    void Pays(const char* id, QVariant debutPays, const char* zone, QVariant debutZone)
    {
        Execute(QStringLiteral("INSERT INTO Pays (IdPays, Nom, DebutPays, IdZone, DebutZone) VALUES (?, ?, ?, ?, ?)"),
                {QString::fromLatin1(id), QString::fromLatin1(id), debutPays,
                 zone ? QVariant(QString::fromLatin1(zone)) : Vide(), debutZone});
    }
    // Correction in hours, added to legal time to get universal time. For example, -1 turns a
    // legal 10:00 into 09:00 UT.
    void Zone(const char* id, double correction)
    {
        Execute(QStringLiteral("INSERT INTO Zone (IdZone, Appellation, Correction) VALUES (?, ?, ?)"),
                {QString::fromLatin1(id), QString::fromLatin1(id), correction});
    }
    // A summer period of a zone, keyed by the zone's id. Its correctif is added to the zone's
    // correction, and both bounds are inclusive, as the tests on first and last seconds show.
    void Periode(const char* zone, Secondes debut, Secondes fin, double correctif)
    {
        Execute(QStringLiteral("INSERT INTO ZoneEte (IdZoneEte, DateDebut, DateFin, Correctif) VALUES (?, ?, ?, ?)"),
                {QString::fromLatin1(zone), T(debut), T(fin), correctif});
    }
    // A regime of a country, in decimal hours. -0.15 h is 9 minutes and -0.5 h is 30 minutes.
    void Regime(const char* pays, Secondes debut, Secondes fin, double correctif)
    {
        Execute(QStringLiteral("INSERT INTO PaysEte (IdPays, DateDebut, DateFin, Correctif) VALUES (?, ?, ?, ?)"),
                {QString::fromLatin1(pays), T(debut), T(fin), correctif});
    }

private slots:
    // One history file serves the whole class. Each country below sets up one case read by the
    // conversion tests.
    void initTestCase()
    {
        QVERIFY(dossier_.isValid());
        const QString fichier = dossier_.filePath(QStringLiteral("histoire.db"));
        CreeBaseAstro(fichier);
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db_.setDatabaseName(fichier);
        QVERIFY(db_.open());
        PrepareConnexion(db_);

        // A zone one hour ahead adopted on 1 July 1911, with one summer period in 1950,
        // and a regime of 0 h 09 before it.
        Zone("ZA", -1);
        // The period's -1 adds to the zone's -1, so a legal 10:00 on 12 May 1950 becomes 08:00 UT.
        Periode("ZA", S(1950, 4, 2, 1), S(1950, 10, 1), -1);
        Pays("ADOP", T(S(1891, 1, 1)), "ZA", T(S(1911, 7, 1)));
        // The regime ends one second before the zone starts, so every instant falls under exactly
        // one system.
        Regime("ADOP", S(1891, 1, 1), S(1911, 6, 30, 23, 59, 59), -0.15);
        // The same zone without its summer period.
        Zone("ZB", -1);
        Pays("SANS", T(S(1891, 1, 1)), "ZB", T(S(1911, 7, 1)));
        // A zone adopted before 30/12/1899.
        Pays("1891", T(S(1891, 1, 1)), "ZB", T(S(1891, 1, 1)));
        Pays("1840", T(S(1840, 1, 1)), "ZB", T(S(1840, 1, 1)));
        // Five and a half hours ahead.
        Zone("ZI", -5.5);
        Pays("INDE", T(S(1900, 1, 1)), "ZI", T(S(1900, 1, 1)));
        // A regime still in force after the zone's adoption.
        Pays("DEUX", T(S(1900, 1, 1)), "ZB", T(S(1911, 7, 1)));
        // The regime runs to 1912 and overlaps six months of the zone, giving the choice tested in
        // choix().
        Regime("DEUX", S(1900, 1, 1), S(1912, 1, 1), -0.5);
        // Overlapping regimes, and overlapping zone periods.
        Pays("CHEV", T(S(1900, 1, 1)), "ZC", T(S(1950, 1, 1)));
        // The two regimes overlap throughout 1920.
        Regime("CHEV", S(1900, 1, 1), S(1920, 12, 31, 23, 59, 59), -0.5);
        Regime("CHEV", S(1920, 1, 1), S(1949, 12, 31, 23, 59, 59), -1);
        Zone("ZC", -1);
        Periode("ZC", S(1950, 1, 1), S(1960, 12, 31, 23, 59, 59), 0);
        // Both periods apply from 1 June to 31 December 1960.
        Periode("ZC", S(1960, 6, 1), S(1970, 12, 31, 23, 59, 59), -1);
        // Full coverage with a skipped spring hour and a repeated autumn hour, a hole of
        // two days in the records, and a zone adopted with a jump forward.
        Zone("ZE", -1);
        Pays("ETE", T(S(1970, 1, 1)), "ZE", T(S(2000, 1, 1)));
        // The regime ends at 23:29:59 with -0.5, and the zone at -1 starts at midnight. The legal
        // half hour 23:30 to 23:59:59 therefore never happened.
        Regime("ETE", S(1970, 1, 1), S(1999, 12, 31, 23, 29, 59), -0.5);
        Periode("ZE", S(2000, 1, 1), S(2000, 3, 26, 1, 59, 59), 0);
        // The 0 period ends at 01:59:59 and this one starts at 03:00, so 02:00 to 02:59:59 on 26
        // March is skipped.
        Periode("ZE", S(2000, 3, 26, 3), S(2000, 10, 29, 2, 59, 59), -1);
        // It starts at 02:00 while the previous period runs to 02:59:59, so that hour exists
        // twice.
        Periode("ZE", S(2000, 10, 29, 2), S(2001, 3, 1), 0);
        // Starting on 3 March leaves 1 to 3 March 2001 uncovered.
        Periode("ZE", S(2001, 3, 3), S(9999, 12, 31, 23, 59, 59), 0);
        // Local mean time: a known end, an unknown one, a country that never adopted a
        // zone, and an end where the clocks went forward half an hour.
        Pays("LMT", T(S(1900, 1, 1)), "ZB", T(S(1900, 1, 1)));
        Pays("VIDE", Vide(), "ZB", T(S(1920, 1, 1)));
        Pays("NOZO", T(S(1920, 1, 1)), nullptr, Vide());
        // Adoption at 00:30, so with a longitude east of 0 h 30 ahead, some legal times are
        // skipped.
        Pays("SAUT", T(S(1900, 1, 1)), "ZB", T(S(1900, 1, 1, 0, 30)));
        // Data missing between DebutPays and the zone; a zone that is not in Zone.
        Pays("TROU", T(S(1900, 1, 1)), "ZB", T(S(1950, 1, 1)));
        // QQ is never inserted into Zone.
        Pays("PERD", T(S(1900, 1, 1)), "QQ", T(S(1900, 1, 1)));

        base_ = std::make_unique<BaseHoraire>(db_);
    }

    void cleanupTestCase()
    {
        base_.reset();
        db_.close();
    }

    void conversion_data()
    {
        // Each row checks the outcome, the correction in hours and the universal time. In every
        // row, UT = legal + correction × 3600 s.
        QTest::addColumn<QString>("pays");
        QTest::addColumn<Secondes>("legal");
        QTest::addColumn<std::optional<double>>("longitude");
        QTest::addColumn<IssueConversion>("issue");
        QTest::addColumn<double>("correction");
        QTest::addColumn<Secondes>("ut");
        // No longitude, for rows that never fall back to local mean time.
        const std::optional<double> sans;
        const auto ok = IssueConversion::Reussie;

        QTest::newRow("zone without summer period")
            << "SANS" << S(1950, 5, 12, 10) << sans << ok << -1.0 << S(1950, 5, 12, 9);
        QTest::newRow("zone and its summer period")
            << "ADOP" << S(1950, 5, 12, 10) << sans << ok << -2.0 << S(1950, 5, 12, 8);
        // Before the zone, only the regime applies: 12:00 - 9 min = 11:51.
        QTest::newRow("1905: the regime only")
            << "ADOP" << S(1905, 3, 15, 12) << sans << ok << -0.15 << S(1905, 3, 15, 11, 51);
        QTest::newRow("regime's first second") << "ADOP" << S(1891, 1, 1) << sans << ok << -0.15
                                               << S(1890, 12, 31, 23, 51);
        QTest::newRow("regime's last second") << "ADOP" << S(1911, 6, 30, 23, 59, 59) << sans << ok << -0.15
                                              << S(1911, 6, 30, 23, 50, 59);
        // The period ends at 1 October 00:00:00. One second later, only the zone's -1 applies,
        // landing on the previous day.
        QTest::newRow("period's last second, then the zone alone")
            << "ADOP" << S(1950, 10, 1, 0, 0, 1) << sans << ok << -1.0 << S(1950, 9, 30, 23, 0, 1);
        QTest::newRow("-5.5 h applied to the second")
            << "INDE" << S(2000, 1, 1, 12) << sans << ok << -5.5 << S(2000, 1, 1, 6, 30);
        QTest::newRow("crossing midnight in 1849")
            << "1840" << S(1850, 1, 1, 0, 30) << sans << ok << -1.0 << S(1849, 12, 31, 23, 30);
        QTest::newRow("adoption in 1891 honoured")
            << "1891" << S(1895, 6, 1, 12) << sans << ok << -1.0 << S(1895, 6, 1, 11);
        // 2°20' east is 2.333° × 240 s per degree = 560 s, so 12:00:00 - 9:20 = 11:50:40.
        QTest::newRow("before the history: local mean time 002E20")
            << "LMT" << S(1880, 6, 1, 12) << std::optional<double>(2.0 + 20.0 / 60.0) << IssueConversion::HeureLocale
            << -(560.0 / 3600.0) << S(1880, 6, 1, 11, 50, 40);
        // 74° west is 74 × 240 = 17760 s = 4 h 56 min, added: 12:00 + 4:56 = 16:56.
        QTest::newRow("local mean time west") << "LMT" << S(1880, 6, 1, 12) << std::optional<double>(-74.0)
                                              << IssueConversion::HeureLocale << 74.0 / 15.0
                                              << S(1880, 6, 1, 16, 56);
        QTest::newRow("no zone ever: local mean time before DebutPays")
            << "NOZO" << S(1910, 1, 1, 12) << std::optional<double>(15.0) << IssueConversion::HeureLocale << -1.0
            << S(1910, 1, 1, 11);
        // With no DebutPays, 15° east gives one hour of mean time, and the result still comes with
        // a UT.
        QTest::newRow("the user may go on after the question")
            << "VIDE" << S(1890, 1, 1, 12) << std::optional<double>(15.0) << IssueConversion::HeureLocale << -1.0
            << S(1890, 1, 1, 11);
    }

    void conversion()
    {
        QFETCH(QString, pays);
        QFETCH(Secondes, legal);
        QFETCH(std::optional<double>, longitude);
        QFETCH(IssueConversion, issue);
        QFETCH(double, correction);
        QFETCH(Secondes, ut);
        // Every row here yields a UT, with no candidates to choose from and no warning about the
        // minimum date.
        const ConversionTU r = ConvertitTempsLegal(*base_, pays, legal, longitude);
        QCOMPARE(r.issue, issue);
        QVERIFY(r.ut);
        // Compared as ISO text, so a failure prints readable date-times.
        QCOMPARE(TexteIso(*r.ut), TexteIso(ut));
        QVERIFY(std::fabs(r.correction - correction) < 1e-9);
        QVERIFY(r.candidats.empty());
        QVERIFY(!r.avantDateMini);
    }

    // What the dialog shows along with the result.
    void selection()
    {
        // Besides the result, the conversion reports which zone, periods and regimes it used.
        // TexteCorrection shows the total rounded to minutes.
        ConversionTU r = ConvertitTempsLegal(*base_, QStringLiteral("ADOP"), S(1950, 5, 12, 10));
        QVERIFY(r.fuseauPrisEnCompte);
        QVERIFY(r.fuseau);
        QCOMPARE(r.fuseau->idZone, QStringLiteral("ZA"));
        QCOMPARE(r.periodes.size(), std::size_t(1));
        QVERIFY(r.regimes.empty());
        QCOMPARE(TexteCorrection(r.correction), QStringLiteral("- 02:00"));

        r = ConvertitTempsLegal(*base_, QStringLiteral("ADOP"), S(1905, 3, 15, 12));
        QVERIFY(!r.fuseauPrisEnCompte);
        QVERIFY(!r.fuseau);
        QCOMPARE(r.regimes.size(), std::size_t(1));
        QCOMPARE(TexteCorrection(r.correction), QStringLiteral("- 00:09"));
    }

    void choix()
    {
        // Zone and regime both in force: the user picks one system.
        ConversionTU r = ConvertitTempsLegal(*base_, QStringLiteral("DEUX"), S(1911, 8, 1, 12));
        QCOMPARE(r.issue, IssueConversion::Choisir);
        QCOMPARE(r.message, QString::fromUtf8(MsgChoixSysteme));
        QVERIFY(!ValidationPossible(r.fuseau.has_value(), !r.regimes.empty()));
        QVERIFY(!r.ut);
        QCOMPARE(r.candidats.size(), std::size_t(2));
        QCOMPARE(r.candidats[0].source, SourceCandidat::Regime);
        QCOMPARE(r.candidats[0].ut, S(1911, 8, 1, 11, 30));
        QCOMPARE(r.candidats[1].source, SourceCandidat::Fuseau);
        QCOMPARE(r.candidats[1].ut, S(1911, 8, 1, 11));
        // Dropping either system leaves one: the dialog's figures.
        QVERIFY(ValidationPossible(true, false) && ValidationPossible(false, true));
        // CorrectionTotale sums what is passed, with a null pointer for a system left out.
        QCOMPARE(CorrectionTotale(&*r.fuseau, nullptr, nullptr), -1.0);
        QCOMPARE(CorrectionTotale(nullptr, nullptr, &r.regimes[0]), -0.5);

        // Overlapping regimes.
        r = ConvertitTempsLegal(*base_, QStringLiteral("CHEV"), S(1920, 6, 1));
        QCOMPARE(r.issue, IssueConversion::Choisir);
        QCOMPARE(r.message, QString::fromUtf8(MsgChevauchementRegimes));
        QCOMPARE(r.candidats.size(), std::size_t(2));
        QCOMPARE(r.candidats[0].ut, S(1920, 5, 31, 23, 30));
        QCOMPARE(r.candidats[1].ut, S(1920, 5, 31, 23));

        // Overlapping zone periods.
        r = ConvertitTempsLegal(*base_, QStringLiteral("CHEV"), S(1960, 7, 1));
        QCOMPARE(r.issue, IssueConversion::Choisir);
        QCOMPARE(r.message, QString::fromUtf8(MsgChevauchementPeriodes));
        QCOMPARE(r.candidats.size(), std::size_t(2));
        QCOMPARE(r.candidats[0].ut, S(1960, 6, 30, 23));
        QCOMPARE(r.candidats[1].ut, S(1960, 6, 30, 22));
        QCOMPARE(CorrectionTotale(&*r.fuseau, &r.periodes[1], nullptr), -2.0);
    }

    void heuresChangees()
    {
        // Spring: 02:30 never happened; the readings on either side are offered.
        ConversionTU r = ConvertitTempsLegal(*base_, QStringLiteral("ETE"), S(2000, 3, 26, 2, 30));
        QCOMPARE(r.issue, IssueConversion::Inexistante);
        QCOMPARE(r.message, QStringLiteral("Cette heure légale n'a pas existé (changement d'heure)"));
        QCOMPARE(r.candidats.size(), std::size_t(2));
        QCOMPARE(r.candidats[0].ut, S(2000, 3, 26, 1, 30));
        QCOMPARE(r.candidats[1].ut, S(2000, 3, 26, 0, 30));
        QVERIFY(!r.ut);
        // The seconds on either side exist.
        QCOMPARE(ConvertitTempsLegal(*base_, QStringLiteral("ETE"), S(2000, 3, 26, 1, 59, 59)).issue,
                 IssueConversion::Reussie);
        QCOMPARE(ConvertitTempsLegal(*base_, QStringLiteral("ETE"), S(2000, 3, 26, 3)).issue,
                 IssueConversion::Reussie);

        // Autumn: 02:30 happened twice.
        r = ConvertitTempsLegal(*base_, QStringLiteral("ETE"), S(2000, 10, 29, 2, 30));
        QCOMPARE(r.issue, IssueConversion::Choisir);
        QCOMPARE(r.candidats.size(), std::size_t(2));
        QCOMPARE(r.candidats[0].ut, S(2000, 10, 29, 0, 30));
        QCOMPARE(r.candidats[1].ut, S(2000, 10, 29, 1, 30));

        // A hole of two days is missing data, not a clock change: the zone alone.
        r = ConvertitTempsLegal(*base_, QStringLiteral("ETE"), S(2001, 3, 2, 12));
        QCOMPARE(r.issue, IssueConversion::Reussie);
        QCOMPARE(*r.ut, S(2001, 3, 2, 11));

        // Adoption of the zone with a jump forward of half an hour.
        r = ConvertitTempsLegal(*base_, QStringLiteral("ETE"), S(1999, 12, 31, 23, 45));
        QCOMPARE(r.issue, IssueConversion::Inexistante);
        QCOMPARE(r.candidats.size(), std::size_t(2));
        QCOMPARE(r.candidats[0].source, SourceCandidat::Regime);
        QCOMPARE(r.candidats[0].ut, S(1999, 12, 31, 23, 15));
        QCOMPARE(r.candidats[1].source, SourceCandidat::Fuseau);
        QCOMPARE(r.candidats[1].ut, S(1999, 12, 31, 22, 45));

        // Local mean time ended with the clocks put forward half an hour.
        // Mean time of 7°30' east is half an hour ahead, the zone an hour.
        r = ConvertitTempsLegal(*base_, QStringLiteral("SAUT"), S(1900, 1, 1, 0, 10), 7.5);
        QCOMPARE(r.issue, IssueConversion::Inexistante);
        QCOMPARE(r.candidats.size(), std::size_t(2));
        QCOMPARE(r.candidats[0].source, SourceCandidat::HeureLocale);
        QCOMPARE(r.candidats[0].ut, S(1899, 12, 31, 23, 40));
        QCOMPARE(r.candidats[1].source, SourceCandidat::Fuseau);
        QCOMPARE(r.candidats[1].ut, S(1899, 12, 31, 23, 10));
        // Without a longitude, no mean-time reading can be computed, so only the zone's candidate
        // is left.
        r = ConvertitTempsLegal(*base_, QStringLiteral("SAUT"), S(1900, 1, 1, 0, 10));
        QCOMPARE(r.issue, IssueConversion::Inexistante);
        QCOMPARE(r.candidats.size(), std::size_t(1));
    }

    void sansReponse_data()
    {
        QTest::addColumn<QString>("pays");
        QTest::addColumn<Secondes>("legal");
        QTest::addColumn<IssueConversion>("issue");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown country") << "XXXX" << S(1950, 1, 1) << IssueConversion::PaysInconnu
                                         << "Pays natal inexistant !";
        // 1920 is after DebutPays (1900) and before the zone (1950), and no regime covers it.
        QTest::newRow("hole before the zone")
            << "TROU" << S(1920, 1, 1) << IssueConversion::AucuneDonnee
            << "Attention, les régimes horaires de ce pays sont absents de la base de données, veuillez indiquer "
               "directement le Temps Universel.";
        // 1910 is before the zone (1920), and there is no DebutPays to fall back on.
        QTest::newRow("no DebutPays, after 30/12/1899")
            << "VIDE" << S(1910, 1, 1) << IssueConversion::AucuneDonnee
            << QString::fromUtf8(MsgRegimesAbsents);
        QTest::newRow("zone record missing") << "PERD" << S(1950, 1, 1) << IssueConversion::FuseauIntrouvable
                                             << QString::fromUtf8(MsgFuseauIntrouvable);
        // 1930 is after NOZO's DebutPays, and the country has no zone or regime.
        QTest::newRow("no zone ever, after DebutPays")
            << "NOZO" << S(1930, 1, 1) << IssueConversion::AucuneDonnee << QString::fromUtf8(MsgRegimesAbsents);
    }

    void sansReponse()
    {
        QFETCH(QString, pays);
        QFETCH(Secondes, legal);
        // A longitude is passed so that none of these failures comes from a missing longitude.
        const ConversionTU r = ConvertitTempsLegal(*base_, pays, legal, 2.0);
        QTEST(r.issue, "issue");
        QTEST(r.message, "message");
        QVERIFY(!r.ut);
        QVERIFY(r.candidats.empty());
    }

    void heureLocale()
    {
        // An empty DebutPays: the user is asked first; without a longitude nothing is
        // computed yet.
        ConversionTU r = ConvertitTempsLegal(*base_, QStringLiteral("VIDE"), S(1890, 1, 1, 12));
        QCOMPARE(r.issue, IssueConversion::HeureLocale);
        QVERIFY(r.debutPaysAbsent);
        QCOMPARE(r.message, MessageDebutPaysAbsent());
        QVERIFY(r.message.startsWith(QStringLiteral("La date de début de prise en compte des régimes horaires")));
        QVERIFY(!r.ut);

        r = ConvertitTempsLegal(*base_, QStringLiteral("LMT"), S(1880, 6, 1, 12), 2.0 + 20.0 / 60.0);
        QVERIFY(!r.debutPaysAbsent);
        // decalage is positive for east: 2°20' gives +560 s, shown as + 00:09:20.
        QCOMPARE(r.decalage, Secondes(560));
        QCOMPARE(TexteDuree(r.decalage), QStringLiteral("+ 00:09:20"));
        QCOMPARE(TexteDuree(-r.decalage), QStringLiteral("- 00:09:20"));
        // (74° + 0.5') × 240 s = 17760 + 2 = 17762 s = 4:56:02, negative for west.
        QCOMPARE(TexteDuree(DecalageHeureLocale(-(74.0 + 0.5 / 60.0))), QStringLiteral("- 04:56:02"));
    }

    // A universal time that falls before 01/01/1600 is reported, not refused later.
    void avantDateMini()
    {
        // 2.5° east is 600 s. 00:05 - 10 min lands on 1599-12-31 23:55 and is flagged. 00:15 gives
        // 00:05 on 1600-01-01 and is not flagged.
        const ConversionTU r = ConvertitTempsLegal(*base_, QStringLiteral("LMT"), S(1600, 1, 1, 0, 5), 2.5);
        QCOMPARE(r.issue, IssueConversion::HeureLocale);
        QCOMPARE(*r.ut, S(1599, 12, 31, 23, 55));
        QVERIFY(r.avantDateMini);
        QCOMPARE(MessageAvantDateMini(), QStringLiteral("Attention, la date doit être supérieure au 01/01/1600 00:00:00"));
        QVERIFY(!ConvertitTempsLegal(*base_, QStringLiteral("LMT"), S(1600, 1, 1, 0, 15), 2.5).avantDateMini);
    }

    void affichageCorrection_data()
    {
        // TexteCorrection rounds to the nearest minute and always shows a sign, + for zero.
        QTest::addColumn<double>("heures");
        QTest::addColumn<QString>("texte");
        QTest::newRow("-5.5") << -5.5 << "- 05:30";
        QTest::newRow("-5.4999999 rounds up") << -5.4999999 << "- 05:30";
        QTest::newRow("0") << 0.0 << "+ 00:00";
        // 561 s is 9 min 21 s, which rounds to 09.
        QTest::newRow("Paris mean time") << -561.0 / 3600.0 << "- 00:09";
        QTest::newRow("+12.75") << 12.75 << "+ 12:45";
        // 59.6 minutes rounds up into the hour: + 01:00.
        QTest::newRow("59.6 minutes") << 59.6 / 60.0 << "+ 01:00";
    }

    void affichageCorrection()
    {
        QFETCH(double, heures);
        QTEST(TexteCorrection(heures), "texte");
    }

    void editeurCorrection_data()
    {
        // Input fields, their normalised forms, and the value in hours computed from the
        // normalised input.
        QTest::addColumn<QString>("signe");
        QTest::addColumn<QString>("heures");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("signeNormal");
        QTest::addColumn<QString>("heuresNormal");
        QTest::addColumn<QString>("minutesNormal");
        QTest::addColumn<double>("valeur");
        // Minutes past 59 are kept as typed and summed: 1 h + 75 min = 2.25 h.
        QTest::newRow("minutes beyond 59") << "+" << "1" << "75" << "+" << "01" << "75" << 2.25;
        QTest::newRow("minus five and a half") << "-" << "5" << "30" << "-" << "05" << "30" << -5.5;
        // An unknown sign becomes +, hours get two digits, and blank minutes become "0".
        QTest::newRow("bad sign") << "*" << "2" << "" << "+" << "02" << "0" << 2.0;
        // Negative hours and non-numeric minutes both become "0", so the value is 0.
        QTest::newRow("negative and text") << "-" << "-3" << "abc" << "-" << "0" << "0" << 0.0;
        // Blank hours become "0", and minutes "9" become "09": -9/60 = -0.15 h.
        QTest::newRow("nine minutes") << "-" << "" << "9" << "-" << "0" << "09" << -0.15;
    }

    void editeurCorrection()
    {
        QFETCH(QString, signe);
        QFETCH(QString, heures);
        QFETCH(QString, minutes);
        QFETCH(double, valeur);
        const SaisieCorrection n = NormaliseSaisie({signe, heures, minutes});
        QTEST(n.signe, "signeNormal");
        QTEST(n.heures, "heuresNormal");
        QTEST(n.minutes, "minutesNormal");
        // Normalised input always converts, so the value must be present.
        const auto v = CorrectionDepuisSaisie(n);
        QVERIFY(v);
        QVERIFY(std::fabs(*v - valeur) < 1e-12);
    }

    void editeurOuverture()
    {
        // The reverse direction leaves zero parts blank: -0.15 gives only 9 minutes, and 2.0 gives
        // only 2 hours.
        SaisieCorrection s = SaisieDepuisCorrection(-0.15);
        QCOMPARE(s.signe, QStringLiteral("-"));
        QCOMPARE(s.heures, QString());
        QCOMPARE(s.minutes, QStringLiteral("9"));
        s = SaisieDepuisCorrection(2.0);
        QCOMPARE(s.signe, QStringLiteral("+"));
        QCOMPARE(s.heures, QStringLiteral("2"));
        QCOMPARE(s.minutes, QString());
        // Without normalisation, non-numeric hours or an unknown sign give no value.
        QVERIFY(!CorrectionDepuisSaisie({QStringLiteral("+"), QStringLiteral("x"), QStringLiteral("0")}));
        QVERIFY(!CorrectionDepuisSaisie({QStringLiteral("?"), QStringLiteral("1"), QStringLiteral("0")}));
    }

    void datesReference()
    {
        QCOMPARE(CombineDateEtHeure(-1.0, 0.25), -1.25);
        QCOMPARE(CombineDateEtHeure(0.0, 0.5), 0.5);
        // Day 29221 at noon equals DateAlphaParDefaut().
        QCOMPARE(CombineDateEtHeure(29221.0, 0.5), DateAlphaParDefaut());
        // The round trip through the encoded form keeps a date before 1899: 1849-12-31 23:30.
        const DateHeureDecodee d = DecodeDateHeure(CombineDateEtHeure(EncodeDateHeure(1849, 12, 31), 23.5 / 24.0));
        QCOMPARE(d.annee, 1849);
        QCOMPARE(d.heure, 23);
        QCOMPARE(d.minute, 30);
        QCOMPARE(LegendeBoutonDate(ChoixDate::Omega), QStringLiteral("Oméga:"));
        QCOMPARE(NomChoixDate(ChoixDate::Horloge), QStringLiteral("Horloge"));
        // ChoixDate::Gamma's underlying value is 2.
        QCOMPARE(static_cast<int>(ChoixDate::Gamma), 2);
    }

    void dates_data()
    {
        // LitDateHeure accepts ISO with T or a blank, with or without seconds, and dd/mm/yyyy. An
        // empty iso means it must return nothing.
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("iso");
        QTest::newRow("ISO") << "1950-05-12T10:00:00" << "1950-05-12T10:00:00";
        QTest::newRow("ISO blank, no seconds") << "1849-12-31 23:30" << "1849-12-31T23:30:00";
        QTest::newRow("French") << "29/02/2000 06:07:08" << "2000-02-29T06:07:08";
        // 1900 is not a leap year, so 29 February is refused.
        QTest::newRow("impossible day") << "1900-02-29T00:00" << "";
        // 24:00 is refused as an hour.
        QTest::newRow("impossible hour") << "2000-01-01T24:00" << "";
        QTest::newRow("garbage") << "demain" << "";
    }

    void dates()
    {
        QFETCH(QString, texte);
        QFETCH(QString, iso);
        const auto s = LitDateHeure(texte.toStdString());
        QCOMPARE(s ? QString::fromStdString(TexteIso(*s)) : QString(), iso);
    }

    // Seconds and the system's date-times agree on both sides of 30/12/1899.
    void datesSysteme()
    {
        // The dates cover both sides of 30/12/1899, the minimum 1600-01-01 and the end of 2037.
        // Each must round-trip through both the system date-time and the stored text.
        for (const Secondes s : {S(1849, 12, 31, 23, 30), S(1899, 12, 29, 6), S(1899, 12, 30), S(1600, 1, 1),
                                 S(2037, 12, 31, 23, 59, 59)}) {
            QCOMPARE(SecondesDepuisDateHeure(DateHeureDepuisSecondes(s)), s);
            QCOMPARE(LitHorodatageStocke(TexteHorodatageStocke(s)), std::optional<Secondes>(s));
        }
        QCOMPARE(DateHeureDepuisSecondes(S(1899, 12, 29, 6)), -1.25);
        // The correction in hours is added: 00:30 with -1 goes back across the year to 23:30 on 31
        // December 1849.
        QCOMPARE(AppliqueCorrection(S(1850, 1, 1, 0, 30), -1.0), S(1849, 12, 31, 23, 30));
    }
};

// A main without a GUI, which the SQL driver and the tests need. The moc include is required
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(LegalTimeTest)
#include "legaltime_test.moc"
