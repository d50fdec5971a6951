// Imports of the DOS and Gem editions' record files, over files written by
// tests/fixtures/anciens_formats.py straight from the byte layouts: good files, a
// short last record, a clamped length byte, refused coordinates and dates, other
// versions, Vetera files not recognised, and random bytes.
#include "bacasablebases.h"

#include "data/anciennes/formatsdos.h"
#include "data/anciennes/importancien.h"
#include "data/anciennes/lecteurbinaire.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"

#include <QDir>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

// Qt Test fixture for the old-format imports. initTestCase() writes the fixture files once, and
// every test then reads them. init() and cleanup() build and drop a fresh sandbox and TMdAstro
// around each test function, so rows stored by one test are never seen by the next.
class TestImportAncien : public QObject {
    Q_OBJECT

    std::unique_ptr<BacASableBases> env_;
    // Built in init() over the sandbox's document and program paths, and released in cleanup()
    // before env_, the reverse of creation.
    std::unique_ptr<TMdAstro> md_;
    // Folder of the generated fixture files. It is set once in initTestCase() and is shared by
    // every test.
    QString fixtures_;

    // Runs a query on md_'s base and returns each row as its column values turned into strings and
    // joined with '|'. A row (DUPONT, Hélène, '') therefore gives "DUPONT|Hélène|". A failed query
    // does not abort the test: it returns one line starting with "erreur: ", so the comparison
    // that follows fails and shows the SQL error.
    QStringList Lignes(const QString& sql)
    {
        QSqlQuery q(md_->Base());
        if (!q.exec(sql))
            return {QStringLiteral("erreur: ") + q.lastError().text()};
        QStringList r;
        while (q.next()) {
            QStringList c;
            // The column count is taken from each row's record, so one helper serves queries of
            // any width.
            for (int i = 0; i < q.record().count(); ++i)
                c << q.value(i).toString();
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    // Counts rows by appending the argument to "SELECT count(*) FROM ", so the argument may carry
    // a WHERE clause, as in "Etre WHERE JourJulien IS NULL". With no row or an error line,
    // value(0) does not convert to a number and the result is 0.
    qint64 Nombre(const QString& table) { return Lignes(QStringLiteral("SELECT count(*) FROM ") + table).value(0).toLongLong(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void Fichiers_data();
    void Fichiers();
    void DossierVetera();
    void Aleatoires_data();
    void Aleatoires();
    void VeteraAleatoires();
    void ArretEtAvertissements();
    void FichierVideOuAbsent();
    void LecteurBorne();
    void Cp850_data();
    void Cp850();
    void Coordonnees_data();
    void Coordonnees();
    void PliageVetera_data();
    void PliageVetera();
};

void TestImportAncien::initTestCase()
{
    // Static, so the folder outlives this function and stays in place for every test until the
    // program exits.
    static QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    fixtures_ = dossier.path();
    QProcess p;
    // The script path comes from the ANCIENS_FORMATS_PY macro, and the output folder is its only
    // argument.
    p.start(QStringLiteral("python3"), {QStringLiteral(ANCIENS_FORMATS_PY), fixtures_});
    // Returns false if python3 cannot be started or the script runs past 60 seconds.
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    // bon.coo is checked as evidence that the script actually wrote its files.
    QVERIFY(QFileInfo::exists(fixtures_ + QStringLiteral("/bon.coo")));
}

void TestImportAncien::init()
{
    // A new sandbox for each test, so counts such as Nombre("Etre") start from what the models
    // provide.
    env_ = std::make_unique<BacASableBases>();
    env_->CreerModeles();
    md_ = std::make_unique<TMdAstro>(TMdAstro::Chemins{env_->documents, env_->programme});
    md_->MdAstroCreate();
    QSqlQuery q(md_->Base());
    // OR IGNORE keeps the insert from failing if the created base already holds either country
    // code.
    QVERIFY2(q.exec(QStringLiteral("INSERT OR IGNORE INTO Pays (IdPays, Nom) VALUES ('FRAN', 'France'), ('BELG', 'Belgique')")),
             qPrintable(q.lastError().text()));
    // The group that Fichiers() looks up by its label and passes to the import.
    QVERIFY(q.exec(QStringLiteral("INSERT INTO Groupe (Libelle) VALUES ('Anciens')")));
}

void TestImportAncien::cleanup()
{
    // md_ uses the base set up from env_'s paths, so it goes first.
    md_.reset();
    env_.reset();
}

void TestImportAncien::Fichiers_data()
{
    // The kind is stored as an int so the column needs no metatype for GenreAncien, and it is cast
    // back in Fichiers().
    QTest::addColumn<int>("genre");
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QList<qint64>>("comptes");  // read, added, skipped, other versions, ignored
    // Expected Etre rows in IdEtre order, with fields in the order of the SELECT in Fichiers().
    // The final 1 means the row carries the chosen group.
    QTest::addColumn<QStringList>("lignes");

    QTest::addRow("coo, le second hors d'usage")
        << int(GenreAncien::Coo) << "bon.coo" << QList<qint64>{2, 1, 1, 0, 0}
        << QStringList{"DUPONT|Hélène||1990-05-17T14:30:00.000|????|4852|00220|1|1|????|4852|00220|1|1|Née à l'hôpital|1"};
    QTest::addRow("coo, hémisphères sud et ouest")
        << int(GenreAncien::Coo) << "hemispheres.coo" << QList<qint64>{1, 1, 0, 0, 0}
        << QStringList{"SILVA|Ana||1975-02-03T08:15:00.000|????|2254|04312|0|0|????|4042|07400|1|0||1"};
    // The short final record counts as read and as ignored, giving 2 read for 1 stored.
    QTest::addRow("coo, dernier enregistrement court")
        << int(GenreAncien::Coo) << "court.coo" << QList<qint64>{2, 1, 0, 0, 1}
        << QStringList{"MARTIN|Luc||1960-03-02T06:05:00.000|????|4545|00451|1|1|????|4545|00451|1|1||1"};
    // The stored name comes out as the fifteen letters ABCDEFGHIJKLMNO despite the oversized
    // length byte.
    QTest::addRow("coo, octet de longueur trop grand")
        << int(GenreAncien::Coo) << "longueur.coo" << QList<qint64>{1, 1, 0, 0, 0}
        << QStringList{"ABCDEFGHIJKLMNO|Zoe||1980-10-10T10:10:00.000|????|4318|00522|1|1|????|4318|00522|1|1||1"};
    // Of three records, two are refused. The one stored has longitude 18000, which
    // Coordonnees_data accepts as the limit.
    QTest::addRow("coo, coordonnée et date refusées")
        << int(GenreAncien::Coo) << "coord.coo" << QList<qint64>{3, 1, 0, 0, 2}
        << QStringList{"BON|Sud||1971-01-01T12:00:00.000|????|4500|18000|1|1|????|4500|18000|1|1||1"};
    // Four records give 2 stored, 1 skipped and 1 other version. The other version counts as a
    // warning but not as ignored. The first comment keeps several labelled lines joined by
    // newlines.
    QTest::addRow("co2, versions, pays et heure légale")
        << int(GenreAncien::Co2) << "bon.co2" << QList<qint64>{4, 2, 1, 1, 0}
        << QStringList{
               "DURAND|Marie|MD|1990-05-17T12:30:00.000|FRAN|4852|00220|1|1|FRAN|4545|00451|1|1|"
               "Profession: Astrologue\nNotes : Rien\nFichier complémentaire: MARIE.TXT|1",
               "LOIN|Pierre||1899-12-24T22:45:00.000|????|1000|02000|0|0|????|1000|02000|1|1|"
               "Source : Registre\nPays de naissance : Atlantide\n|1"};
}

void TestImportAncien::Fichiers()
{
    QFETCH(int, genre);
    QFETCH(QString, fichier);
    QFETCH(QList<qint64>, comptes);
    QFETCH(QStringList, lignes);

    // Snapshots taken before the import, to prove at the end that importing people adds no place
    // and no country.
    const qint64 lieux = Nombre(QStringLiteral("Lieu")), pays = Nombre(QStringLiteral("Pays"));
    const qint32 groupe = Lignes(QStringLiteral("SELECT IdGroupe FROM Groupe WHERE Libelle = 'Anciens'")).value(0).toInt();
    QStringList avertis;
    SuiviImportAncien suivi;
    suivi.avertissement = [&](const QString& t) { avertis << t; };
    ImportAncien import(*md_);
    // No country code is passed as the fourth argument here. The warning callback collects every
    // warning text.
    const BilanImportAncien b = import.ImporteFichier(GenreAncien(genre), fixtures_ + QLatin1Char('/') + fichier, groupe, {}, suivi);
    // Same order as the comptes column: read, added, skipped, other versions, ignored.
    QCOMPARE((QList<qint64>{b.lus, b.ajoutes, b.sautes, b.autresVersions, b.ignores}), comptes);
    QVERIFY(b.erreur.isEmpty());
    // Each refusal and each other version joins the warning chain once, and is logged.
    QCOMPARE(avertis.size(), qsizetype(b.ignores + b.autresVersions));
    // Only the first line of each warning is looked up in the journal, since warnings can span
    // several lines.
    for (const QString& a : avertis)
        QVERIFY2(env_->JournalContient(a.section(QLatin1Char('\n'), 0, 0)), qPrintable(a));
    // The summary appears only when something was ignored. For coord.coo it reads "2 lignes ont
    // été ignorées pendant l'importation."
    if (b.ignores)
        QVERIFY(b.messages.contains(QString::number(b.ignores) + QStringLiteral(" lignes ont été ignorées pendant l'importation.")));
    // The last column compares IdGroupe with the chosen group inside SQL, so it yields 1 or 0
    // instead of an id that varies between runs.
    QCOMPARE(Lignes(QStringLiteral("SELECT Nom, Prenom, ifnull(Pseudo, ''), TpsUniversel, NatPaysCode, NatLatitude, NatLongitude, "
                                   "NatLatNord, NatLongEst, RevPaysCode, RevLatitude, RevLongitude, RevLatNord, RevLongEst, "
                                   "ifnull(Commentaire, ''), IdGroupe = %1 FROM Etre ORDER BY IdEtre")
                        .arg(groupe)),
             lignes);
    if (genre == int(GenreAncien::Co2)) {
        // The legal time of the record that has one; none for a blank legal date.
        QCOMPARE(Lignes(QStringLiteral("SELECT ifnull(TpsLegal, '-') FROM Etre ORDER BY IdEtre")),
                 (QStringList{"-", "1899-12-24T23:00:00.000"}));
        // The second record has no Rev town, and ifnull shows the NULL as "-".
        QCOMPARE(Lignes(QStringLiteral("SELECT NatVille, ifnull(RevVille, '-') FROM Etre ORDER BY IdEtre")),
                 (QStringList{"PARIS|LYON", "ATLANTIS|-"}));
    }
    // The Julian day follows from the universal time; nothing else changed.
    QCOMPARE(Nombre(QStringLiteral("Etre WHERE JourJulien IS NULL")), qint64(0));
    QCOMPARE(Nombre(QStringLiteral("Lieu")), lieux);
    QCOMPARE(Nombre(QStringLiteral("Pays")), pays);
}

// Imports a whole folder with no group, so IdGroupe stays NULL and shows as "-". Each unrecognised
// file adds one warning that starts with the file name. The empty file is reported only in
// messages. Stored names come folded, as PliageVetera checks.
void TestImportAncien::DossierVetera()
{
    QStringList avertis;
    SuiviImportAncien suivi;
    suivi.avertissement = [&](const QString& t) { avertis << t; };
    ImportAncien import(*md_);
    const BilanImportAncien b = import.ImporteDossierVetera(fixtures_ + QStringLiteral("/vetera"), std::nullopt, suivi);
    QCOMPARE(b.ajoutes, qint64(2));
    QCOMPARE(b.nonReconnus, qint64(3));  // short, marker 0000, version 120
    QCOMPARE(b.ignores, qint64(0));
    QCOMPARE(avertis.size(), qsizetype(3));
    QVERIFY(avertis.join(QLatin1Char('\n')).contains(QStringLiteral("COURT.CO\nCe fichier n'est pas reconnu comme un fichier coordonnées!")));
    QVERIFY(avertis.join(QLatin1Char('\n')).contains(QStringLiteral("V120.CO\nVersion du fichier coordonnée inconnue!")));
    // The empty file lands among the messages with its own text, not among the warnings, which is
    // why avertis holds only three entries.
    QVERIFY(b.messages.join(QLatin1Char('\n')).contains(QStringLiteral("VIDE.CO\" Fichier vide, aucune coordonnée trouvée!")));
    // No message may mention ".cache".
    QVERIFY(!b.messages.join(QLatin1Char('\n')).contains(QLatin1String(".cache")));
    QCOMPARE(Lignes(QStringLiteral("SELECT Nom, Prenom, TpsUniversel, NatPaysCode, NatLatitude, NatLongitude, NatLatNord, "
                                   "NatLongEst, RevLatitude, RevLongitude, RevLatNord, RevLongEst, ifnull(IdGroupe, '-') "
                                   "FROM Etre ORDER BY IdEtre")),
             (QStringList{"ELODIE ANNE|MARC|1970-06-05T09:30:00.000|????|4852|00220|1|1|4545|00451|1|1|-",
                          "SYDNEY|JOHN|1985-01-01T23:59:00.000|????|3352|15112|0|1|3352|15112|0|1|-"}));
}

void TestImportAncien::Aleatoires_data()
{
    // 27 rows in all: nine random files for each of the three kinds.
    QTest::addColumn<int>("genre");
    QTest::addColumn<QString>("fichier");
    for (int i = 0; i < 9; ++i) {
        QTest::addRow("coo %d", i) << int(GenreAncien::Coo) << QStringLiteral("aleatoire_%1.coo").arg(i);
        QTest::addRow("co2 %d", i) << int(GenreAncien::Co2) << QStringLiteral("aleatoire_%1.co2").arg(i);
        QTest::addRow("vi2 %d", i) << int(GenreAncien::Vi2) << QStringLiteral("aleatoire_%1.vi2").arg(i);
    }
}

void TestImportAncien::Aleatoires()
{
    QFETCH(int, genre);
    QFETCH(QString, fichier);
    const QString chemin = fixtures_ + QLatin1Char('/') + fichier;
    // Record size for the kind. Any kind other than Coo and Co2 is taken as Vi2.
    const int taille = genre == int(GenreAncien::Coo) ? TailleCoo : genre == int(GenreAncien::Co2) ? TailleCo2 : TailleVi2;
    ImportAncien import(*md_);
    // No group, and FRAN as the country for places, so the range check below can find the places
    // that were stored.
    const BilanImportAncien b = import.ImporteFichier(GenreAncien(genre), chemin, std::nullopt, QStringLiteral("FRAN"));
    // Every record is accounted for, a short last one among the ignored.
    const qint64 octets = QFileInfo(chemin).size();
    // Reads are bytes divided by record size, rounded up. For example, 250 bytes with records of
    // 100 give (250 + 99) / 100 = 3 reads, the third one short.
    QCOMPARE(b.lus, (octets + taille - 1) / taille);
    QCOMPARE(b.ajoutes + b.sautes + b.autresVersions + b.ignores, b.lus);
    // Any leftover bytes form a short last record, which must be among the ignored.
    if (octets % taille)
        QVERIFY(b.ignores >= 1);
    // What was stored holds coordinates in range.
    for (const QString& l : Lignes(QStringLiteral("SELECT NatLatitude, NatLongitude, RevLatitude, RevLongitude FROM Etre "
                                                  "UNION ALL SELECT Latitude, Longitude, Latitude, Longitude FROM Lieu WHERE IdPays = 'FRAN'"))) {
        // The UNION repeats Lieu's latitude and longitude so that both halves yield four columns
        // for the same check.
        const QStringList c = l.split(QLatin1Char('|'));
        QVERIFY2(LatitudeValide(c[0]) && LongitudeValide(c[1]) && LatitudeValide(c[2]) && LongitudeValide(c[3]), qPrintable(l));
    }
}

void TestImportAncien::VeteraAleatoires()
{
    ImportAncien import(*md_);
    const BilanImportAncien b = import.ImporteDossierVetera(fixtures_ + QStringLiteral("/vetera_aleatoire"), std::nullopt);
    // Twelve files in the folder, each one counted once.
    QCOMPARE(b.lus, qint64(12));
    QCOMPARE(b.ajoutes + b.ignores + b.nonReconnus, qint64(12));
    // Files shorter than a record are never taken.
    QVERIFY(b.nonReconnus >= 1);
    // Every file counted as added left exactly one person, and nothing else was stored.
    QCOMPARE(Nombre(QStringLiteral("Etre")), b.ajoutes);
}

void TestImportAncien::ArretEtAvertissements()
{
    int vus = 0;
    SuiviImportAncien suivi;
    qint64 dernier = 0, total = 0;
    // Keeps the last progress report, which is checked after the stop.
    suivi.progression = [&](qint64 fait, qint64 t, const QString&) {
        dernier = fait;
        total = t;
    };
    // "Annuler" pressed while the first record was read.
    suivi.arret = [&] { return vus++ >= 1; };
    ImportAncien import(*md_);
    // The stop callback returns false on its first call (vus 0) and true from its second (vus 1).
    // Exactly one record of coord.coo is read before the stop, and that record is refused.
    const BilanImportAncien b = import.ImporteFichier(GenreAncien::Coo, fixtures_ + QStringLiteral("/coord.coo"), std::nullopt, {}, suivi);
    QVERIFY(b.arrete);
    QCOMPARE(b.lus, qint64(1));
    QCOMPARE(b.ignores, qint64(1));
    // Progress is counted in bytes: one record done out of the three in coord.coo.
    QCOMPARE(dernier, qint64(TailleCoo));
    QCOMPARE(total, qint64(3 * TailleCoo));
    // The refused record stored nothing, and the stop prevented anything more.
    QCOMPARE(Nombre(QStringLiteral("Etre")), qint64(0));

    // Places go to the chosen country; deleted ones are skipped without a word.
    const BilanImportAncien l = import.ImporteFichier(GenreAncien::Vi2, fixtures_ + QStringLiteral("/bon.vi2"), std::nullopt, QStringLiteral("BELG"));
    // Read, added, skipped and ignored. The Vi2 file has no other-version count to check.
    QCOMPARE((QList<qint64>{l.lus, l.ajoutes, l.sautes, l.ignores}), (QList<qint64>{4, 2, 1, 1}));
    QCOMPARE(Lignes(QStringLiteral("SELECT Nom, Latitude, Longitude, LatNord, LongEst, IdPays FROM Lieu WHERE IdPays = 'BELG' ORDER BY Nom")),
             (QStringList{"BUENOS AIRES|3436|05822|0|0|BELG", "PARIS|4852|00220|1|1|BELG"}));
    // The same file again: the places are there already, each refusal counted.
    const BilanImportAncien encore = import.ImporteFichier(GenreAncien::Vi2, fixtures_ + QStringLiteral("/bon.vi2"), std::nullopt, QStringLiteral("BELG"));
    QCOMPARE(encore.ajoutes, qint64(0));
    // The two places already present and the one refused record make three ignored.
    QCOMPARE(encore.ignores, qint64(3));
    // The model's messages are still reported as active after the repeated import.
    QVERIFY(md_->MessagesActifs());
}

void TestImportAncien::FichierVideOuAbsent()
{
    // A zero-byte file written into the sandbox folder.
    QFile vide(env_->dossier.filePath(QStringLiteral("vide.coo")));
    QVERIFY(vide.open(QIODevice::WriteOnly));
    vide.close();
    ImportAncien import(*md_);
    // An empty file reports through vide rather than erreur, with a text that depends on the kind:
    // coordinates for Coo and towns for Vi2.
    QCOMPARE(import.ImporteFichier(GenreAncien::Coo, vide.fileName(), std::nullopt, {}).vide,
             QStringLiteral("Fichier vide, aucune coordonnée trouvée!"));
    QCOMPARE(import.ImporteFichier(GenreAncien::Vi2, vide.fileName(), std::nullopt, {}).vide,
             QStringLiteral("Fichier vide, aucune ville trouvée!"));
    const QString absent = env_->dossier.filePath(QStringLiteral("absent.co2"));
    const BilanImportAncien b = import.ImporteFichier(GenreAncien::Co2, absent, std::nullopt, {});
    // The path in the error text uses native separators, so the expected value is built the same
    // way.
    QCOMPARE(b.erreur, QStringLiteral("Erreur d'accès au fichier :\n") + QDir::toNativeSeparators(absent));
    QVERIFY(env_->JournalContient(QStringLiteral("[TFmImportCoordOrvel6.BtnImporterClick] Erreur d'accès au fichier :")));
}

void TestImportAncien::LecteurBorne()
{
    // Length byte 9 for a capacity of 4 in a record of 3 bytes: no read beyond it.
    const char octets[] = {9, 'A', 'B'};
    // The reader is bounded to the 3 bytes given. ChaineComptee(4) reads the length byte 9 and
    // clamps it to what is left, so it returns "AB" and marks the length as corrected.
    LecteurEnregistrement l(octets, 3);
    QCOMPARE(l.ChaineComptee(4), QStringLiteral("AB"));
    QVERIFY(l.LongueurCorrigee());
    // Asking for more than the record holds sets Depasse. After that, Octet() returns 0 and
    // Caracteres(5) returns an empty string instead of reading past the buffer.
    QVERIFY(l.Depasse());
    QCOMPARE(int(l.Octet()), 0);
    QCOMPARE(l.Caracteres(5), QString());
    const char mot[] = {'\x01', '\x6E'};
    LecteurEnregistrement m(mot, 2);
    // Big-endian: 0x01 * 256 + 0x6E (110) = 366. The two bytes exactly fill the record, so Depasse
    // stays unset.
    QCOMPARE(m.MotGrandBoutiste(), 366);
    QVERIFY(!m.Depasse());
}

void TestImportAncien::Cp850_data()
{
    // Raw bytes paired with the text that DecodeCp850 must give for them.
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("texte");
    QTest::addRow("accents") << QByteArray("\x82\x8A\x88\x85\x87\x93\x81\xA4") << QStringLiteral("éèêàçôüñ");
    QTest::addRow("capitales") << QByteArray("\x90\xB7\xD4\xE2\x80\x99") << QStringLiteral("ÉÀÈÔÇÖ");
    QTest::addRow("signes") << QByteArray("\xF8\x9C\xE1\xFF") << QStringLiteral("°£ß\u00A0");
    // The "B" is a separate literal so the hex escape before it ends at \x7F. Both control bytes
    // come out as blanks.
    QTest::addRow("contrôle") << QByteArray("A\x01\x7F" "B", 4) << QStringLiteral("A  B");
}

void TestImportAncien::Cp850()
{
    QFETCH(QByteArray, octets);
    QFETCH(QString, texte);
    QCOMPARE(DecodeCp850(octets.constData(), octets.size()), texte);
}

void TestImportAncien::Coordonnees_data()
{
    // latitude chooses which validator runs, and valide gives its expected answer.
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<bool>("latitude");
    QTest::addColumn<bool>("valide");
    // The rows show the accepted forms. Latitudes have four digits up to 9000 and longitudes five
    // up to 18000. Minutes must stay below 60, and blanks, a sign or a missing digit are refused.
    QTest::addRow("48°52") << "4852" << true << true;
    QTest::addRow("90°00") << "9000" << true << true;
    QTest::addRow("90°01") << "9001" << true << false;
    QTest::addRow("95°") << "9500" << true << false;
    QTest::addRow("minutes 60") << "4560" << true << false;
    QTest::addRow("blanc") << "45 0" << true << false;
    QTest::addRow("court") << "452" << true << false;
    QTest::addRow("180°00") << "18000" << false << true;
    QTest::addRow("180°30") << "18030" << false << false;
    QTest::addRow("200°") << "20000" << false << false;
    QTest::addRow("002°20") << "00220" << false << true;
    QTest::addRow("signe") << "-0220" << false << false;
}

void TestImportAncien::Coordonnees()
{
    QFETCH(QString, valeur);
    QFETCH(bool, latitude);
    QFETCH(bool, valide);
    QCOMPARE(latitude ? LatitudeValide(valeur) : LongitudeValide(valeur), valide);
}

void TestImportAncien::PliageVetera_data()
{
    // Raw name bytes paired with the name PlieNomVetera must return. Letters become capitals, a
    // hyphen becomes a blank and trailing blanks are dropped.
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("nom");
    QTest::addRow("élodie-anne") << QByteArray("\x90LODIE-ANNE    ") << "ELODIE ANNE";
    QTest::addRow("minuscules") << QByteArray("marc           ") << "MARC";
    QTest::addRow("accents") << QByteArray("\x87\x82\x85\x8B\x93\x96\xA0\xA1\xA2\xA3") << "CEAIOUAIOU";
    // Letters the folding does not list become blanks.
    QTest::addRow("hors liste") << QByteArray("A\x81" "B") << "A B";
    // The digits become two blanks, and the trailing blank is dropped as in the other rows.
    QTest::addRow("chiffres") << QByteArray("AB12CD\xFF") << "AB  CD";
}

void TestImportAncien::PliageVetera()
{
    QFETCH(QByteArray, octets);
    QFETCH(QString, nom);
    QCOMPARE(PlieNomVetera(octets), nom);
}

// A main with a QCoreApplication, which QProcess and the SQL driver need. The moc include is
// required because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestImportAncien)
#include "importancien_test.moc"
