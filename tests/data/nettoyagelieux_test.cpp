// The cleaning of places: names normalised (a taken name gets "_" and the run's
// number), duplicates of the same name and country within 15' removed when they have
// no note, and nothing deleted after a stop or when the user says no.
#include "bacasablebases.h"

#include "data/maintenance/nettoyagelieux.h"
#include "data/mdastro.h"
#include "settings/fmreg.h"
#include "settings/nomsreglages.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

// Each test gets a fresh sandbox and a freshly created model, so the Lieu table starts empty and
// no run number is stored yet. That is why the main test can always expect run 1.
class TestNettoyageLieux : public QObject {
    Q_OBJECT

    std::unique_ptr<BacASableBases> env_;
    // Built on the sandbox's document and program paths, so it must not outlive env_.
    std::unique_ptr<TMdAstro> md_;

    // Reads the Lieu table back as sorted, pipe-joined strings so a test can compare it in one
    // QCOMPARE. Note is left out and a null IdPays shows as an empty last field, which is why
    // expected rows have six fields where input rows have seven.
    QStringList Lieux()
    {
        QSqlQuery q(md_->Base());
        // Sorting by name and then by coordinates keeps the list stable whatever order the
        // cleaning leaves the rows in, e.g. STE MARIE before STE MARIE_1.
        q.exec(QStringLiteral("SELECT Nom, Latitude, Longitude, LatNord, LongEst, ifnull(IdPays, '') FROM Lieu "
                              "ORDER BY Nom, Latitude, Longitude"));
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                        q.value(3).toString(), q.value(4).toString(), q.value(5).toString());
        return r;
    }

private slots:
    void init();
    void cleanup();
    void Nettoyage_data();
    void Nettoyage();
    void NumeroDesPassages();
    void NomAvecNumero_data();
    void NomAvecNumero();
};

void TestNettoyageLieux::init()
{
    env_ = std::make_unique<BacASableBases>();
    env_->CreerModeles();
    md_ = std::make_unique<TMdAstro>(TMdAstro::Chemins{env_->documents, env_->programme});
    md_->MdAstroCreate();
}

void TestNettoyageLieux::cleanup()
{
    // The model is dropped before the sandbox it was built on, the reverse of the order in init.
    md_.reset();
    env_.reset();
}

void TestNettoyageLieux::Nettoyage_data()
{
    QTest::addColumn<QStringList>("lieux");  // Nom|Latitude|Longitude|LatNord|LongEst|Note|IdPays
    QTest::addColumn<bool>("doublons");
    QTest::addColumn<bool>("oui");
    QTest::addColumn<int>("arretApres");     // places looked at before "Interrompre", -1 never
    QTest::addColumn<QStringList>("restent");
    QTest::addColumn<qint64>("supprimes");

    // The suffix a normalised name takes when its new name is already taken; a fresh sandbox makes
    // the first run number 1.
    const QString run = QStringLiteral("1");
    QTest::addRow("sainte-marie") << QStringList{"SAINTE-MARIE|4500|00100|1|1||FRAN", "L'ISLE|4400|00200|1|1||FRAN"} << false
                                  << true << -1 << QStringList{"L ISLE|4400|00200|1|1|FRAN", "STE MARIE|4500|00100|1|1|FRAN"} << qint64(0);
    // Both names normalise to STE MARIE; the row already called that keeps the name and the other
    // becomes STE MARIE_1.
    QTest::addRow("nom pris") << QStringList{"SAINTE-MARIE|4500|00100|1|1||FRAN", "STE MARIE|4500|00100|1|1||FRAN"} << false << true
                              << -1 << QStringList{"STE MARIE|4500|00100|1|1|FRAN", "STE MARIE_" + run + "|4500|00100|1|1|FRAN"} << qint64(0);
    // Only some characters change, as the expected row shows: Â loses its accent and the hyphen
    // becomes a blank, while Ä and the backquote stay.
    QTest::addRow("liste réduite") << QStringList{"ÂGE-Ä`|4500|00100|1|1||FRAN"} << false << true << -1
                                   << QStringList{"AGE Ä`|4500|00100|1|1|FRAN"} << qint64(0);
    QTest::addRow("doublon supprimé") << QStringList{"PARIS|4852|00220|1|1||FRAN", "PARIS|4853|00221|1|1||FRAN"} << true << true << -1
                                      << QStringList{"PARIS|4852|00220|1|1|FRAN"} << qint64(1);
    // Read as degrees and minutes, as the row names suggest, 4852 to 4907 is 15' of latitude and
    // 00220 to 00235 is 15' of longitude. That is still near enough to count as the same place.
    QTest::addRow("doublon à 15'") << QStringList{"PARIS|4852|00220|1|1||FRAN", "PARIS|4907|00235|1|1||FRAN"} << true << true << -1
                                   << QStringList{"PARIS|4852|00220|1|1|FRAN"} << qint64(1);
    // The note on the second place keeps it even though it is close, so nothing is deleted.
    QTest::addRow("doublon annoté") << QStringList{"PARIS|4852|00220|1|1||FRAN", "PARIS|4853|00221|1|1|Mairie|FRAN"} << true << true
                                    << -1 << QStringList{"PARIS|4852|00220|1|1|FRAN", "PARIS|4853|00221|1|1|FRAN"} << qint64(0);
    // 4852 to 4922 is 30', beyond the distance at which places count as duplicates.
    QTest::addRow("30' plus loin") << QStringList{"PARIS|4852|00220|1|1||FRAN", "PARIS|4922|00220|1|1||FRAN"} << true << true << -1
                                   << QStringList{"PARIS|4852|00220|1|1|FRAN", "PARIS|4922|00220|1|1|FRAN"} << qint64(0);
    QTest::addRow("autre pays") << QStringList{"BAILLEUL|5044|00244|1|1||FRAN", "BAILLEUL|5046|00245|1|1||BELG"} << true << true << -1
                                << QStringList{"BAILLEUL|5044|00244|1|1|FRAN", "BAILLEUL|5046|00245|1|1|BELG"} << qint64(0);
    // The coordinate digits are almost the same, but LatNord 0 against 1 puts the two places on
    // either side of the equator, so they are not duplicates.
    QTest::addRow("autre hémisphère") << QStringList{"X|0005|00100|1|1||FRAN", "X|0005|00101|0|1||FRAN"} << true << true << -1
                                      << QStringList{"X|0005|00100|1|1|FRAN", "X|0005|00101|0|1|FRAN"} << qint64(0);
    QTest::addRow("sans l'option") << QStringList{"PARIS|4852|00220|1|1||FRAN", "PARIS|4853|00221|1|1||FRAN"} << false << true << -1
                                   << QStringList{"PARIS|4852|00220|1|1|FRAN", "PARIS|4853|00221|1|1|FRAN"} << qint64(0);
    // Duplicates are sought but the user answers no to the confirmation, so both rows stay.
    QTest::addRow("refusée") << QStringList{"PARIS|4852|00220|1|1||FRAN", "PARIS|4853|00221|1|1||FRAN"} << true << false << -1
                             << QStringList{"PARIS|4852|00220|1|1|FRAN", "PARIS|4853|00221|1|1|FRAN"} << qint64(0);
    // Stopped while marking: no place is deleted, marked or not.
    QTest::addRow("interrompue") << QStringList{"PARIS|4852|00220|1|1||FRAN", "PARIS|4853|00221|1|1||FRAN",
                                               "PARIS|4854|00222|1|1||FRAN", "ZZ|1000|01000|1|1||FRAN"}
                                 << true << true << 6
                                 << QStringList{"PARIS|4852|00220|1|1|FRAN", "PARIS|4853|00221|1|1|FRAN", "PARIS|4854|00222|1|1|FRAN",
                                                "ZZ|1000|01000|1|1|FRAN"}
                                 << qint64(0);
}

void TestNettoyageLieux::Nettoyage()
{
    QFETCH(QStringList, lieux);
    QFETCH(bool, doublons);
    QFETCH(bool, oui);
    QFETCH(int, arretApres);
    QFETCH(QStringList, restent);
    QFETCH(qint64, supprimes);

    {
        QSqlQuery q(md_->Base());
        // PasExport starts at 1 on each inserted row; the end of the test checks that no row is
        // left with it null.
        q.prepare(QStringLiteral("INSERT INTO Lieu (Nom, Latitude, Longitude, LatNord, LongEst, Note, IdPays, PasExport) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, 1)"));
        for (const QString& l : lieux) {
            const QStringList c = l.split(QLatin1Char('|'));
            // Fields 3 and 4 (LatNord, LongEst) are bound as integers. Any other empty field is
            // bound as a null string, so an empty Note or IdPays is NULL in the table, and IdPays
            // then reads back as '' through Lieux().
            for (int i = 0; i < 7; ++i)
                q.addBindValue(i == 3 || i == 4 ? QVariant(c[i].toInt()) : c[i].isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(c[i]));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
    }
    // Counts calls to the stop callback; it only moves when arretApres is set.
    int vus = 0;
    QStringList questions, phases;
    SuiviNettoyage s;
    s.phase = [&](const QString& p) { phases << p; };
    // With arretApres 6, the first six calls see vus 0 to 5 and return false, and the seventh
    // returns true. With -1 the first test fails, so vus never moves.
    s.arret = [&] { return arretApres >= 0 && vus++ >= arretApres; };
    // Records each question asked and answers with the row's oui value.
    s.confirmation = [&](const QString& q) {
        questions << q;
        return oui;
    };
    const BilanNettoyage b = NettoyageLieux(*md_).Nettoie(doublons, s);
    QCOMPARE(Lieux(), restent);
    QCOMPARE(b.supprimes, supprimes);
    // The settings are fresh in every row, so the run is always number 1.
    QCOMPARE(b.numero, 1);
    // A stop must be reported, must cancel the deletion and must come before the confirmation is
    // ever asked.
    if (arretApres >= 0) {
        QVERIFY(b.arrete);
        QVERIFY(b.suppressionAnnulee);
        QVERIFY(questions.isEmpty());
    }
    // The confirmation is asked exactly once whenever something is deleted, and also when
    // duplicates were sought and the user said no.
    if (supprimes > 0 || (doublons && !oui))
        QCOMPARE(questions, QStringList{QStringLiteral("Confirmez-vous la suppression des doublons retenus?")});
    QCOMPARE(phases.last(), QStringLiteral("nettoyage terminé."));
    // A full run with the option goes through the proximity search. Without the option, the
    // deletion phase must not appear unless the run was stopped.
    if (doublons && arretApres < 0)
        QVERIFY(phases.contains(QStringLiteral("recherche de proximité et marquage")));
    else
        QVERIFY(!phases.contains(QStringLiteral("suppression des doublons retenus")) || arretApres >= 0);
    // Every place leaves with a defined mark.
    QSqlQuery q(md_->Base());
    QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM Lieu WHERE PasExport IS NULL")) && q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    // Any correction made must be written to the journal under this tag.
    if (b.corrections)
        QVERIFY(env_->JournalContient(QStringLiteral("[TFmNettoieLieux.BtnNettoyerClick]")));
}

void TestNettoyageLieux::NumeroDesPassages()
{
    // The stored run number is 41 before the run, so this run must be 42 and must write 42 back.
    TFmReg().EcrireEntier(reg::CleRacine, reg::IdNettoyage, 41);
    QSqlQuery q(md_->Base());
    // SAINT-LO normalises to ST LO, which the second row already holds, so it becomes ST LO_42.
    QVERIFY(q.exec(QStringLiteral("INSERT INTO Lieu (Nom, Latitude, Longitude, LatNord, LongEst) VALUES "
                                  "('SAINT-LO', '4907', '00105', 1, 1), ('ST LO', '4907', '00105', 1, 1)")));
    // Called without a follow-up object and with duplicate removal off, so only name normalisation
    // runs.
    const BilanNettoyage b = NettoyageLieux(*md_).Nettoie(false);
    QCOMPARE(b.numero, 42);
    QCOMPARE(TFmReg().LireEntier(reg::CleRacine, reg::IdNettoyage, 0), 42);
    // Neither row has a country, so each ends with an empty field.
    QCOMPARE(Lieux(), (QStringList{"ST LO|4907|00105|1|1|", "ST LO_42|4907|00105|1|1|"}));
    // The journal line gives both the old name and the new one.
    QVERIFY(env_->JournalContient(QStringLiteral("Correction niv 2 de: SAINT-LO => ST LO_42")));
}

void TestNettoyageLieux::NomAvecNumero_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("attendu");
    // A short name takes the suffix unchanged.
    QTest::addRow("court") << "STE MARIE" << 3 << "STE MARIE_3";
    // 40 A's with the suffix _12: the name is cut to 37 characters, so the result stays 40 long.
    QTest::addRow("40 caractères") << QString(40, QLatin1Char('A')) << 12 << QString(37, QLatin1Char('A')) + "_12";
    // 36 B's, a blank and CCC make 40 characters. Cutting to 37 leaves 36 B's and a trailing
    // blank, which is dropped, giving 36 B's plus _12, 39 characters in all.
    QTest::addRow("blanc à la coupe") << QString(36, QLatin1Char('B')) + " CCC" << 12 << QString(36, QLatin1Char('B')) + "_12";
}

void TestNettoyageLieux::NomAvecNumero()
{
    QFETCH(QString, nom);
    QFETCH(int, numero);
    QFETCH(QString, attendu);
    const QString r = kelvarinth::NomAvecNumero(nom, numero);
    QCOMPARE(r, attendu);
    // Whatever the input, the result must fit within LongueurNomLieu.
    QVERIFY(r.size() <= LongueurNomLieu);
}

QTEST_GUILESS_MAIN(TestNettoyageLieux)
#include "nettoyagelieux_test.moc"
