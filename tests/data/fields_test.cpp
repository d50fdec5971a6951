// Field storage rules, calculated fields, French order and LIKE escaping.
#include "calc/timeangles.h"
#include "chart/nometre.h"
#include "data/calcfields.h"
#include "data/collation.h"
#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using namespace kelvarinth;

class TestChamps : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    // Connection named "champs", opened once in initTestCase on a database file inside tmp_ and
    // shared by every slot; each slot that writes clears its table first, so rows from earlier
    // data rows never leak in.
    QSqlDatabase db_;

private slots:
    void initTestCase()
    {
        // TZ is set before tzset so local-time conversions follow Paris rules; the "heure sautée"
        // row of horodatage depends on this zone, where 02:30 on 28/03/2021 does not exist.
        qputenv("TZ", "Europe/Paris");
        tzset();
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // The expected strings in coordCompletes and texteDateHeure, such as "12/05/1950 09:05",
        // follow these two formats.
        DefinitFormats(QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss"));
        const QString f = tmp_.filePath(QStringLiteral("base.db"));
        // The schema, with its CHECK and foreign-key rules that refusParLaBase relies on, is built
        // in the file before any connection opens it.
        CreeBaseAstro(f);
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("champs"));
        db_.setDatabaseName(f);
        QVERIFY(db_.open());
        // A connection opened without this call cannot write Pays names, as collationRequise
        // shows, because the FRANCAIS collation is then unknown.
        PrepareConnexion(db_);
    }

    void cleanupTestCase()
    {
        db_.close();
        // The handle is emptied before removeDatabase, because Qt warns and keeps the connection
        // when a QSqlDatabase copy is still alive.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("champs"));
    }

    void alpha_data()
    {
        // texte is the input, n the maximum length in characters, attendu what Alpha returns, and
        // nul whether ValeurAlpha gives a NULL value.
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<bool>("nul");
        QTest::addRow("blancs de fin") << "Dupont   " << 25 << "Dupont" << false;
        // Only trailing blanks are removed; leading ones are part of the value.
        QTest::addRow("blancs de début gardés") << "  Dupont" << 25 << "  Dupont" << false;
        QTest::addRow("coupé à n") << "Abcdefghij" << 4 << "Abcd" << false;
        // Worked case: "ab  cd" cut to 3 characters is "ab ", and the trailing blank is then
        // dropped, giving "ab".
        QTest::addRow("coupé puis sans blanc") << "ab  cd" << 3 << "ab" << false;
        QTest::addRow("accents comptés un par un") << "Éléonore" << 4 << "Éléo" << false;
        // U+1D11E takes two UTF-16 units; with n = 2 the result keeps "a" plus the whole pair,
        // three units in all, so the count is by code point and a surrogate pair is never split.
        QTest::addRow("hors BMP non coupé en deux") << QString::fromUtf8("a\U0001D11Eb") << 2 << QString::fromUtf8("a\U0001D11E") << false;
        // Alpha still returns an empty string here, while ValeurAlpha turns it into NULL so the
        // column never holds empty text.
        QTest::addRow("vide devient NULL") << "" << 10 << "" << true;
        QTest::addRow("blancs seuls deviennent NULL") << "   " << 10 << "" << true;
    }
    void alpha()
    {
        QFETCH(QString, texte);
        QFETCH(int, n);
        QFETCH(QString, attendu);
        QFETCH(bool, nul);
        QCOMPARE(Alpha(texte, n), attendu);
        const QVariant v = ValeurAlpha(texte, n);
        QCOMPARE(v.isNull(), nul);
        // The store accepts what the conversion gives, and keeps it as it is.
        QSqlQuery q(db_);
        // Zone is emptied on each data row so the SELECT below reads only the row just inserted.
        QVERIFY(q.exec(QStringLiteral("DELETE FROM Zone")));
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO Zone (IdZone, Meridien) VALUES ('ZZ', ?)")));
        // The store always gets the value cut at 6 characters, whatever n the row uses, so
        // "Abcdefghij" is stored as "Abcdef"; NULL rows store NULL, which LitTexte reads back as
        // an empty string.
        q.addBindValue(ValeurAlpha(texte, 6));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QVERIFY(q.exec(QStringLiteral("SELECT Meridien FROM Zone")));
        QVERIFY(q.next());
        QCOMPARE(LitTexte(q.value(0)), Alpha(texte, 6));
    }

    // Values that bypass the conversions are refused by the store itself.
    void refusParLaBase_data()
    {
        QTest::addColumn<QString>("sql");
        // Each statement breaks one storage rule directly in SQL: trailing blank, empty text,
        // length, timestamp shape, logical value, allowed sex code, required column, lower date
        // limit, integer widths and an unknown group.
        QTest::addRow("blanc final") << "INSERT INTO Zone (IdZone, Note) VALUES ('A1', 'abc ')";
        QTest::addRow("texte vide") << "INSERT INTO Zone (IdZone, Note) VALUES ('A2', '')";
        QTest::addRow("trop long") << "INSERT INTO Zone (IdZone, Appellation) VALUES ('A3', '1234567890123456')";
        QTest::addRow("date mal formée") << "INSERT INTO ZoneEte VALUES ('A4', '1950-05-12 10:00:00', '1950-05-13T10:00:00.000', 0, NULL)";
        QTest::addRow("logique 2") << "INSERT INTO Lieu (Nom, Latitude, Longitude, LatNord, LongEst) VALUES ('X', '0101', '00101', 2, 1)";
        QTest::addRow("sexe Y") << "INSERT INTO Etre (IdEtre, Sexe, NatLatitude, NatLongitude, RevLatitude, RevLongitude) VALUES (1, 'Y', '1', '1', '1', '1')";
        QTest::addRow("latitude requise") << "INSERT INTO Etre (IdEtre, NatLongitude, RevLatitude, RevLongitude) VALUES (1, '1', '1', '1')";
        // 1599-12-31T23:59 is one minute before the lowest accepted timestamp, 1600-01-01T00:00,
        // which horodatage stores without trouble.
        QTest::addRow("avant 1600") << "INSERT INTO Etre (IdEtre, TpsUniversel, NatLatitude, NatLongitude, RevLatitude, RevLongitude) VALUES (1, '1599-12-31T23:59:00.000', '1', '1', '1', '1')";
        // 2147483648 is 2^31, the first value past a signed 32-bit integer; 40000 in the next row
        // exceeds the signed 16-bit maximum 32767.
        QTest::addRow("Long hors 32 bits") << "INSERT INTO Etre (IdEtre, NatLatitude, NatLongitude, RevLatitude, RevLongitude) VALUES (2147483648, '1', '1', '1', '1')";
        QTest::addRow("Short hors 16 bits") << "INSERT INTO Version VALUES (40000, NULL)";
        QTest::addRow("groupe inexistant") << "INSERT INTO Etre (IdEtre, NatLatitude, NatLongitude, RevLatitude, RevLongitude, IdGroupe) VALUES (3, '1', '1', '1', '1', 99)";
    }
    void refusParLaBase()
    {
        QFETCH(QString, sql);
        QSqlQuery q(db_);
        // The statement must fail; the error is then mapped by ErreurDepuis.
        QVERIFY(!q.exec(sql));
        const ErreurBase e = ErreurDepuis(q.lastError());
        // Either nature is accepted for every row, so the check does not tie a given row to the
        // foreign-key nature.
        QVERIFY(e.nature() == NatureErreurBase::Contrainte || e.nature() == NatureErreurBase::CleEtrangere);
        // The low byte of SQLite's extended result code is its primary code; CHECK, NOT NULL and
        // foreign-key failures all share the primary code 19.
        QCOMPARE(e.codeSqlite() & 0xff, 19);  // SQLITE_CONSTRAINT
    }

    void horodatage_data()
    {
        QTest::addColumn<QDateTime>("t");
        // stocke is the exact text kept in the column; an empty stocke means the value must be
        // NULL.
        QTest::addColumn<QString>("stocke");
        QTest::addRow("origine 30/12/1899 00:00") << DateHeure(QDate(1899, 12, 30), QTime(0, 0)) << "1899-12-30T00:00:00.000";
        QTest::addRow("1600") << DateHeure(QDate(1600, 1, 1), QTime(0, 0)) << "1600-01-01T00:00:00.000";
        // Milliseconds survive as three digits; 29/02/2024 also checks that a leap day is
        // formatted as given.
        QTest::addRow("millisecondes") << DateHeure(QDate(2024, 2, 29), QTime(23, 59, 59, 999)) << "2024-02-29T23:59:59.999";
        QTest::addRow("fin des temps") << DateHeure(QDate(9999, 12, 31), QTime(23, 59, 59)) << "9999-12-31T23:59:59.000";
        // An invalid QDateTime converts to NULL, not to a text date.
        QTest::addRow("vide") << QDateTime() << QString();
        // 02:30 did not exist that night in Paris: as a wall-clock value it still does.
        QTest::addRow("heure sautée en heure locale") << QDateTime(QDate(2021, 3, 28), QTime(2, 30)) << "2021-03-28T02:30:00.000";
    }
    void horodatage()
    {
        QFETCH(QDateTime, t);
        QFETCH(QString, stocke);
        // Values are stored as text of the form yyyy-MM-ddTHH:mm:ss.zzz, with a T and always three
        // millisecond digits.
        const QVariant v = ValeurHorodatage(t);
        QCOMPARE(v.isNull(), stocke.isEmpty());
        QCOMPARE(LitTexte(v), stocke);
        QSqlQuery q(db_);
        QVERIFY(q.exec(QStringLiteral("DELETE FROM ZoneEte")));
        // The upsert reuses the single Pays row 'TS' across data rows: the first row inserts it
        // and later rows only overwrite DebutZone.
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO Pays (IdPays, DebutZone) VALUES ('TS', ?) "
                                         "ON CONFLICT (IdPays) DO UPDATE SET DebutZone = excluded.DebutZone")));
        q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QVERIFY(q.exec(QStringLiteral("SELECT DebutZone, DebutZone IS NULL FROM Pays WHERE IdPays = 'TS'")));
        QVERIFY(q.next());
        // The second column checks the NULL at the SQL level, independently of how LitHorodatage
        // reads it.
        QCOMPARE(q.value(1).toBool(), stocke.isEmpty());
        const QDateTime lu = LitHorodatage(q.value(0));
        QCOMPARE(HorodatageRenseigne(lu), !stocke.isEmpty());
        // CompareHorodatages must give 0 for the read-back value and the original, including the
        // invalid pair of the "vide" row.
        QCOMPARE(CompareHorodatages(lu, t), 0);
        QCOMPARE(TexteHorodatage(lu), stocke);
    }

    void dateHeureCalcul_data()
    {
        QTest::addColumn<QDateTime>("t");
        // dateHeure counts days from 30/12/1899 00:00 with the time as a fraction; jj is the
        // matching Julian day.
        QTest::addColumn<double>("dateHeure");
        QTest::addColumn<double>("jj");
        QTest::addRow("origine") << DateHeure(QDate(1899, 12, 30), QTime(0, 0)) << 0.0 << 2415018.5;
        // The fraction goes away from zero: 29/12/1899 06:00 is day -1 plus a quarter day, stored
        // as -1.25 and not -0.75; its Julian day is 2415018.5 - 1 + 0.25 = 2415017.75, so
        // DateHeureVersJJ must decode the signed fraction.
        QTest::addRow("29/12/1899 06:00") << DateHeure(QDate(1899, 12, 29), QTime(6, 0)) << -1.25 << 2415017.75;
        QTest::addRow("DateMini") << DateMini() << -109571.0 << JourJulienMini;
        // Worked check: 36526.5 + 2415018.5 = 2451545.0, the Julian day of 01/01/2000 12:00.
        QTest::addRow("J2000") << DateHeure(QDate(2000, 1, 1), QTime(12, 0)) << 36526.5 << 2451545.0;
    }
    void dateHeureCalcul()
    {
        QFETCH(QDateTime, t);
        QFETCH(double, dateHeure);
        QFETCH(double, jj);
        QCOMPARE(DateHeureDepuis(t), dateHeure);
        QCOMPARE(DateHeureVersJJ(DateHeureDepuis(t)), jj);
        // QDateTimeDepuis must undo DateHeureDepuis exactly, back to the same QDateTime.
        QCOMPARE(QDateTimeDepuis(dateHeure), t);
    }

    void anneeQuatreChiffres_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("attendu");
        // Each two-letter year becomes four letters wherever it sits, other fields untouched.
        QTest::addRow("jour d'abord") << "dd/MM/yy" << "dd/MM/yyyy";
        QTest::addRow("année d'abord") << "yy-MM-dd" << "yyyy-MM-dd";
        QTest::addRow("année au milieu") << "MM.yy.dd" << "MM.yyyy.dd";
        QTest::addRow("déjà quatre") << "dd/MM/yyyy" << "dd/MM/yyyy";
        // Upper-case YY is also widened, and written back in lower case.
        QTest::addRow("majuscules") << "dd/MM/YY" << "dd/MM/yyyy";
        // Text between single quotes is literal: 'yy:' stays as it is, and only the unquoted yy is
        // widened.
        QTest::addRow("texte cité intact") << "'yy:' dd/MM/yy" << "'yy:' dd/MM/yyyy";
    }
    void anneeQuatreChiffres()
    {
        QFETCH(QString, format);
        QFETCH(QString, attendu);
        QCOMPARE(ForceAnneeQuatreChiffres(format), attendu);
    }

    void champsCalcules_data()
    {
        QTest::addColumn<QString>("prenom");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("pseudo");
        // preNomPsd is the joined name; capitalise is that joined name after CapitaliseNom.
        QTest::addColumn<QString>("preNomPsd");
        QTest::addColumn<QString>("capitalise");
        // A hyphen and an apostrophe each start a new word: "jean-marie o'neil" becomes
        // "Jean-Marie O'Neil".
        QTest::addRow("trait d'union et apostrophe") << "jean-marie" << "o'neil" << "" << "jean-marie o'neil" << "Jean-Marie O'Neil";
        // Letters after the first of each word are lowered: DUPONT becomes Dupont.
        QTest::addRow("trois parties") << "Anne" << "DUPONT" << "Nanou" << "Anne DUPONT Nanou" << "Anne Dupont Nanou";
        // Empty parts are skipped, leaving a single blank between the parts that remain.
        QTest::addRow("sans prénom") << "" << "Martin" << "Pif" << "Martin Pif" << "Martin Pif";
        QTest::addRow("pseudo seul") << "" << "" << "Zorro" << "Zorro" << "Zorro";
        QTest::addRow("prénom seul") << "Léa" << "" << "" << "Léa" << "Léa";
        QTest::addRow("accents") << "élodie" << "ÉTIENNE" << "" << "élodie ÉTIENNE" << "Élodie Étienne";
        // An apostrophe at the very end, with nothing after it, leaves the name unchanged apart
        // from its first letter.
        QTest::addRow("apostrophe finale") << "" << "l'" << "" << "l'" << "L'";
        QTest::addRow("rien") << "" << "" << "" << "" << "";
    }
    void champsCalcules()
    {
        QFETCH(QString, prenom);
        QFETCH(QString, nom);
        QFETCH(QString, pseudo);
        QFETCH(QString, preNomPsd);
        QFETCH(QString, capitalise);
        QCOMPARE(PreNomPsd(prenom, nom, pseudo), preNomPsd);
        QCOMPARE(CapitaliseNom(PreNomPsd(prenom, nom, pseudo)), capitalise);
        // The chart library names the person beside charts exactly as the person windows do.
        QCOMPARE(QString::fromStdString(JointPreNomPsd(prenom.toStdString(), nom.toStdString(), pseudo.toStdString())),
                 preNomPsd);
        // The UTF-8 version must treat multibyte letters such as É and é as the QString version
        // does, which the "accents" row checks.
        QCOMPARE(QString::fromStdString(CapitaliseNomUtf8(preNomPsd.toStdString())), capitalise);
    }

    void coordCompletes_data()
    {
        // legal may be an invalid QDateTime, meaning no legal time is known.
        QTest::addColumn<QDateTime>("legal");
        QTest::addColumn<QDateTime>("tu");
        QTest::addColumn<QString>("attendu");
        // Without a legal time only universal time is shown, tagged "TU:", and the seconds
        // 09:05:30 are dropped to 09:05.
        QTest::addRow("sans heure légale") << QDateTime() << DateHeure(QDate(1950, 5, 12), QTime(9, 5, 30))
                                           << "Anne Dupont (TU:12/05/1950 09:05) Paris";
        QTest::addRow("avec heure légale") << DateHeure(QDate(1950, 5, 12), QTime(10, 5))
                                           << DateHeure(QDate(1950, 5, 12), QTime(9, 5))
                                           << "Anne Dupont 12/05/1950 10:05 (12/05/1950 09:05) Paris";
        // Legal midnight on the 12th with universal time 23:00 on the 11th: each part carries its
        // own date, so the day change shows.
        QTest::addRow("jour entier") << DateHeure(QDate(1950, 5, 12), QTime(0, 0)) << DateHeure(QDate(1950, 5, 11), QTime(23, 0))
                                     << "Anne Dupont 12/05/1950 00:00 (11/05/1950 23:00) Paris";
    }
    void coordCompletes()
    {
        QFETCH(QDateTime, legal);
        QFETCH(QDateTime, tu);
        QFETCH(QString, attendu);
        QCOMPARE(CoordCompletes(QStringLiteral("Anne Dupont"), legal, tu, QStringLiteral("Paris")), attendu);
    }

    void nomlatlong_data()
    {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<bool>("nord");
        QTest::addColumn<bool>("est");
        QTest::addColumn<QString>("attendu");
        // Worked case: "4852" is 48°52' and "00220" is 002°20', with two blanks between the
        // latitude and longitude parts.
        QTest::addRow("Paris") << "4852" << "00220" << true << true << "PARIS 48°52' Nord  002°20' Est";
        QTest::addRow("sud ouest") << "3355" << "07039" << false << false << "PARIS 33°55' Sud  070°39' Ouest";
    }
    void nomlatlong()
    {
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(bool, nord);
        QFETCH(bool, est);
        QFETCH(QString, attendu);
        QCOMPARE(Nomlatlong(QStringLiteral("PARIS"), lat, lon, nord, est), attendu);
    }

    void ordreFrancais()
    {
        QSqlQuery q(db_);
        // Pays is emptied so that only the fourteen names below are sorted.
        QVERIFY(q.exec(QStringLiteral("DELETE FROM Pays")));
        const QStringList noms = {QStringLiteral("Zimbabwe"), QStringLiteral("Espagne"), QStringLiteral("Égypte"),
                                  QStringLiteral("Égalité"), QStringLiteral("Équateur"), QStringLiteral("Afrique du Sud"),
                                  QStringLiteral("allemagne"), QStringLiteral("Émirats arabes unis"), QStringLiteral("Éthiopie"),
                                  QStringLiteral("Côte d'Ivoire"), QStringLiteral("Corée"), QStringLiteral("Cuba"),
                                  QStringLiteral("Érythrée"), QStringLiteral("Estonie")};
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO Pays (IdPays, Nom) VALUES (?, ?)")));
        for (int i = 0; i < noms.size(); ++i) {
            q.addBindValue(QStringLiteral("P%1").arg(i));
            q.addBindValue(noms.at(i));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        // ORDER BY Nom uses the collation of the column, not the default binary order.
        QVERIFY(q.exec(QStringLiteral("SELECT Nom FROM Pays ORDER BY Nom")));
        QStringList lus;
        while (q.next())
            lus << q.value(0).toString();
        // Accents and case are set aside at first: "allemagne" follows "Afrique", "Corée" precedes
        // "Côte" since r < t, and the É names mix with Espagne and Estonie by their plain letters.
        const QStringList attendu = {QStringLiteral("Afrique du Sud"), QStringLiteral("allemagne"), QStringLiteral("Corée"),
                                     QStringLiteral("Côte d'Ivoire"), QStringLiteral("Cuba"), QStringLiteral("Égalité"),
                                     QStringLiteral("Égypte"), QStringLiteral("Émirats arabes unis"), QStringLiteral("Équateur"),
                                     QStringLiteral("Érythrée"), QStringLiteral("Espagne"), QStringLiteral("Estonie"),
                                     QStringLiteral("Éthiopie"), QStringLiteral("Zimbabwe")};
        QCOMPARE(lus, attendu);
        // The list is read through the index on Nom.
        QVERIFY(q.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT Nom FROM Pays ORDER BY Nom")));
        QVERIFY(q.next());
        // Column 3 of EXPLAIN QUERY PLAN holds the detail text, which must name the index PaysNom,
        // so the sort comes from the index and not a temporary sort.
        QVERIFY(q.value(3).toString().contains(QStringLiteral("PaysNom")));
        QVERIFY(CompareFrancais(QStringLiteral("Égypte"), QStringLiteral("Espagne")) < 0);
        // Accents still break a tie: names equal in plain letters compare as different.
        QVERIFY(CompareFrancais(QStringLiteral("Egypte"), QStringLiteral("Égypte")) != 0);
    }

    // A Pays name cannot be written through a connection that lacks the collation.
    void collationRequise()
    {
        // A second connection to the same file that skips PrepareConnexion.
        QSqlDatabase nue = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("nue"));
        nue.setDatabaseName(db_.databaseName());
        QVERIFY(nue.open());
        {
            QSqlQuery q(nue);
            QVERIFY(!q.exec(QStringLiteral("INSERT INTO Pays (IdPays, Nom) VALUES ('NC', 'Nulle part')")));
            // The error names the missing collation FRANCAIS.
            QVERIFY(q.lastError().text().contains(QStringLiteral("FRANCAIS")));
        }
        nue.close();
        // The handle is emptied before removeDatabase, as in cleanupTestCase.
        nue = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("nue"));
    }

    void like_data()
    {
        QTest::addColumn<QString>("saisie");
        // trouves lists the stored names the pattern built from saisie must find.
        QTest::addColumn<QStringList>("trouves");
        QTest::addRow("pour cent littéral") << "100%" << QStringList{"100% bio"};
        QTest::addRow("souligné littéral") << "a_b" << QStringList{"a_b"};
        QTest::addRow("barre oblique inverse") << "c\\d" << QStringList{"c\\d"};
        QTest::addRow("apostrophe") << "l'ile" << QStringList{"l'ile"};
        // Plain text with no wildcard matches both names that contain "10".
        QTest::addRow("texte simple") << "10" << QStringList{"100 pourcent", "100% bio"};
    }
    void like()
    {
        QFETCH(QString, saisie);
        QFETCH(QStringList, trouves);
        QSqlQuery q(db_);
        QVERIFY(q.exec(QStringLiteral("DELETE FROM Lieu")));
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO Lieu (Nom, Latitude, Longitude, LatNord, LongEst) VALUES (?, '0101', '00101', 1, 1)")));
        // axb and cxd would also match if _ or the backslash kept their LIKE meaning, so they
        // catch a missing escape.
        for (const char* n : {"100% bio", "100 pourcent", "a_b", "axb", "c\\d", "cxd", "l'ile"}) {
            q.addBindValue(QString::fromUtf8(n));
            QVERIFY(q.exec());
        }
        // The C++ literal '\\' is a single backslash in SQL, the same escape character
        // MotifContient must use.
        QVERIFY(q.prepare(QStringLiteral("SELECT Nom FROM Lieu WHERE Nom LIKE ? ESCAPE '\\' ORDER BY Nom")));
        q.addBindValue(MotifContient(saisie));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QStringList lus;
        while (q.next())
            lus << q.value(0).toString();
        // Sorting the expected list makes its order independent of how the data row lists it.
        trouves.sort();
        QCOMPARE(lus, trouves);
        // Worked case: "5%_" gives "5\%\_%": each wildcard gets a backslash and one real % is
        // appended, so only names beginning with "5%_" match.
        QCOMPARE(MotifCommencePar(QStringLiteral("5%_")), QStringLiteral("5\\%\\_%"));
    }

    void texteDateHeure()
    {
        // The short form drops the seconds: 00:30:15 shows as 00:30.
        QCOMPARE(TexteDateHeure(DateHeure(QDate(1850, 1, 1), QTime(0, 30, 15))), QStringLiteral("01/01/1850 00:30"));
        QCOMPARE(TexteDateHeure(DateHeure(QDate(1850, 1, 1), QTime(0, 0))), QStringLiteral("01/01/1850 00:00"));
        // DateMini is 01/01/1600 00:00:00; the long form keeps the seconds.
        QCOMPARE(TexteDateHeureLong(DateMini()), QStringLiteral("01/01/1600 00:00:00"));
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestChamps)
#include "fields_test.moc"
