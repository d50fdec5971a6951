// Verification and rebuild of tables over databases damaged here on purpose: values
// the schema refuses, repeated keys behind a unique index, links to nothing, an index
// that no longer matches its rows, damaged pages, and files that are no database.
#include "bacasable.h"

#include "data/dberror.h"
#include "data/maintenance/verification.h"
#include "data/schema.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

#include <functional>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// Runs statements on a connection of its own, closed afterwards (a changed schema is
// read again by the next connection).
void Sur(const QString& fichier, const QStringList& instructions)
{
    // A unique connection name per call keeps calls from reusing or clashing with another
    // connection.
    const QString nom = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(fichier);
        QVERIFY(db.open());
        // The connection is prepared like the application's connections before the statements run.
        PrepareConnexion(db);
        QSqlQuery q(db);
        for (const QString& s : instructions)
            QVERIFY2(q.exec(s), qPrintable(s + QStringLiteral(": ") + q.lastError().text()));
        // The query and connection are closed inside the block so no handle is alive when the
        // connection is removed after it.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(nom);
}

// Returns the first column of the first row, null if the file will not open, or "erreur: " plus
// the driver's text, which lets tests check a refused insert's message.
QVariant Valeur(const QString& fichier, const QString& sql)
{
    const QString nom = QUuid::createUuid().toString();
    QVariant v;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(fichier);
        if (db.open()) {
            PrepareConnexion(db);
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                v = q.value(0);
            else
                v = QStringLiteral("erreur: ") + q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nom);
    return v;
}

// %1 id, %2 name, %3 sex, %4 classification; chained arg() calls fill them in order, so
// arg(4).arg("LEGRAND", "Q").arg(1) gives person 4 in classification 1.
const QString Personne = QStringLiteral(
    "INSERT INTO Etre (IdEtre, Nom, Sexe, NatLatitude, NatLongitude, RevLatitude, RevLongitude, IdGroupe) "
    "VALUES (%1, '%2', '%3', '4852', '00220', '4852', '00220', %4)");

// A database with two classifications, three sound persons and their events.
void Remplit(const QString& f)
{
    // The labels become classifications 1 and 2; events go to persons 1 and 3, giving the two
    // EtreVie rows the end of the test checks.
    Sur(f, {QStringLiteral("INSERT INTO Groupe (Libelle) VALUES ('Amis'), ('Famille')"),
            Personne.arg(1).arg(QStringLiteral("DUPONT"), QStringLiteral("M")).arg(1),
            Personne.arg(2).arg(QStringLiteral("MARTIN"), QStringLiteral("F")).arg(2),
            Personne.arg(3).arg(QStringLiteral("DURAND"), QStringLiteral("X")).arg(1),
            QStringLiteral("INSERT INTO EtreVie (IdEtre, Date, Evenement) VALUES (1, '2000-01-01T00:00:00.000', 'Mariage'), "
                           "(3, '2001-02-03T04:05:00.000', 'Voyage')")});
}

// Rewrites an object's statement in the schema, as a damaged or foreign file could hold it.
QStringList Reecrit(const QString& objet, const QString& sql)
{
    // The stored CREATE text is changed without touching the index's rows, and a new connection
    // reads the new text, which is why each rewrite runs through its own Sur call.
    return {QStringLiteral("PRAGMA writable_schema = ON"),
            QStringLiteral("UPDATE sqlite_schema SET sql = '%1' WHERE name = '%2'").arg(sql, objet),
            QStringLiteral("PRAGMA writable_schema = RESET")};
}

} // namespace

class TestVerification : public QObject {
    Q_OBJECT

private slots:
    void DegatsReperesEtRepares_data();
    void DegatsReperesEtRepares();
    void PagesEndommagees();
    void FichierQuiNestPasUneBase();
    void TableAbsente();
    void Descripteur();
    void Textes_data();
    void Textes();
};

using Degat = std::function<void(const QString& fichier)>;
Q_DECLARE_METATYPE(Degat)

void TestVerification::DegatsReperesEtRepares_data()
{
    // degat damages the filled file; the other columns give the table to check, the expected code
    // and defect fragment, rows set aside as key violations and as problems, rows copied back, and
    // a fragment of the recorded reason.
    QTest::addColumn<Degat>("degat");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("defaut");
    QTest::addColumn<int>("violationsCle");
    QTest::addColumn<int>("problemes");
    QTest::addColumn<int>("restants");
    QTest::addColumn<QString>("raison");

    QTest::addRow("sain") << Degat([](const QString&) {}) << "Etre" << VerifSansErreur << "" << 0 << 0 << 3 << "";
    QTest::addRow("valeur refusée") << Degat([](const QString& f) {
        // With checks ignored a sex of 'Q' is stored, a value the schema refuses; one problem row
        // and three copied persons are expected.
        Sur(f, {QStringLiteral("PRAGMA ignore_check_constraints = ON"), Personne.arg(4).arg(QStringLiteral("LEGRAND"), QStringLiteral("Q")).arg(1)});
    }) << "Etre" << VerifReconstruire << "CHECK constraint failed in Etre" << 0 << 1 << 3 << "Sexe";
    QTest::addRow("lien absent") << Degat([](const QString& f) {
        // Foreign keys are off for this connection only, so person 5 can point at classification
        // 77.
        Sur(f, {QStringLiteral("PRAGMA foreign_keys = OFF"), Personne.arg(5).arg(QStringLiteral("ORPHELIN"), QStringLiteral("M")).arg(77)});
    }) << "Etre" << VerifReconstruire << "référence absente dans la table Groupe" << 0 << 1 << 3 << "Groupe";
    QTest::addRow("clé répétée") << Degat([](const QString& f) {
        // The unique index is made plain, a repeated label goes in, the index becomes unique again.
        Sur(f, Reecrit(QStringLiteral("GroupeLibelle"), QStringLiteral("CREATE INDEX GroupeLibelle ON Groupe (Libelle)")));
        Sur(f, {QStringLiteral("INSERT INTO Groupe (Libelle) VALUES ('Amis')")});
        Sur(f, Reecrit(QStringLiteral("GroupeLibelle"), QStringLiteral("CREATE UNIQUE INDEX GroupeLibelle ON Groupe (Libelle)")));
    }) << "Groupe" << VerifReconstruire << "non-unique entry in index GroupeLibelle" << 1 << 0 << 2 << "UNIQUE constraint failed: Groupe.Libelle";
    QTest::addRow("index décalé") << Degat([](const QString& f) {
        // The index keeps its rows built on the old column but now declares Prenom, so its entries
        // no longer match and only the indexes need rebuilding.
        Sur(f, Reecrit(QStringLiteral("EtreNom"), QStringLiteral("CREATE INDEX EtreNom ON Etre (Prenom COLLATE NOCASE)")));
    }) << "Etre" << VerifIndexSeuls << "missing from index EtreNom" << 0 << 0 << 3 << "";
}

void TestVerification::DegatsReperesEtRepares()
{
    QFETCH(Degat, degat);
    QFETCH(QString, table);
    QFETCH(int, code);
    QFETCH(QString, defaut);
    QFETCH(int, violationsCle);
    QFETCH(int, problemes);
    QFETCH(int, restants);
    QFETCH(QString, raison);

    BacASable env;
    const QString f = env.dossier.filePath(QStringLiteral("base.db"));
    CreeBaseAstro(f);
    Remplit(f);
    degat(f);
    // The damaged file is read before any verification touches it, to compare with the backup
    // later.
    const QByteArray avant = [&] {
        QFile l(f);
        return l.open(QIODevice::ReadOnly) ? l.readAll() : QByteArray();
    }();

    VerificationTables v(f);
    QList<PhaseVerification> phases;
    // Only the 100% report of each phase is kept, so the list shows which phases finished and in
    // what order.
    const ResultatVerification r = v.Verifie(table, [&](PhaseVerification p, int pourcent) {
        if (pourcent == 100)
            phases << p;
    });
    QCOMPARE(r.code, code);
    QCOMPARE(phases, (QList<PhaseVerification>{PhaseVerification::Entete, PhaseVerification::Index, PhaseVerification::Donnees}));
    if (defaut.isEmpty())
        QVERIFY(r.defauts.isEmpty());
    else
        QVERIFY2(r.defauts.join(QLatin1Char('\n')).contains(defaut), qPrintable(r.defauts.join(QLatin1Char('\n'))));
    // Every other table is sound.
    for (const QString& t : v.Tables())
        if (t != table)
            QCOMPARE(v.Verifie(t).code, VerifSansErreur);
    if (code == VerifSansErreur)
        return;

    // Reconstruit is only reached when the check asked for work.
    const ResultatReconstruction rr = v.Reconstruit(table);
    QVERIFY2(rr.reussie, qPrintable(rr.erreur));
    QCOMPARE(rr.violationsCle, qint64(violationsCle));
    QCOMPARE(rr.problemes, qint64(problemes));
    QCOMPARE(rr.copies, qint64(restants));
    // Every row read ends in one place: for the repeated key, 2 copied + 1 violation + 0 problems
    // = 3 read.
    QCOMPARE(rr.lus, qint64(restants + violationsCle + problemes));
    QCOMPARE(v.Verifie(table).code, VerifSansErreur);
    for (const QString& t : v.Tables())
        QCOMPARE(v.Verifie(t).code, VerifSansErreur);

    // The backup is the damaged file, byte for byte.
    QFile sauvegarde(rr.sauvegarde);
    QVERIFY(sauvegarde.open(QIODevice::ReadOnly));
    QCOMPARE(sauvegarde.readAll(), avant);
    QCOMPARE(QFileInfo(rr.sauvegarde).fileName(), QStringLiteral("Backup.Db"));

    // Rows set aside keep their values and their reason.
    QCOMPARE(Valeur(f, QStringLiteral("SELECT count(*) FROM KEYVIOL")).toInt(), violationsCle);
    QCOMPARE(Valeur(f, QStringLiteral("SELECT count(*) FROM PROBLEM")).toInt(), problemes);
    if (!raison.isEmpty()) {
        // Only one of the two side tables holds rows in any damaged case, so the reason is read
        // from that one.
        const QString aParte = violationsCle ? QStringLiteral("KEYVIOL") : QStringLiteral("PROBLEM");
        QVERIFY(Valeur(f, QStringLiteral("SELECT Raison FROM %1").arg(aParte)).toString().contains(raison));
        QCOMPARE(Valeur(f, QStringLiteral("SELECT TableSource FROM %1").arg(aParte)).toString(), table);
        const QJsonObject o = QJsonDocument::fromJson(Valeur(f, QStringLiteral("SELECT Valeurs FROM %1").arg(aParte)).toString().toUtf8()).object();
        QVERIFY(!o.isEmpty());
        if (table == QLatin1String("Groupe"))
            QCOMPARE(o.value(QStringLiteral("Libelle")).toString(), QStringLiteral("Amis"));
        else
            QVERIFY(o.value(QStringLiteral("IdEtre")).toInt() >= 4);
    }
    // The sound persons keep their events (a dropped person table must not take them
    // along), the unique index and the numbering of classifications still hold.
    QCOMPARE(Valeur(f, QStringLiteral("SELECT count(*) FROM EtreVie")).toInt(), 2);
    QCOMPARE(Valeur(f, QStringLiteral("SELECT group_concat(IdEtre) FROM (SELECT IdEtre FROM Etre ORDER BY IdEtre)")).toString(),
             QStringLiteral("1,2,3"));
    // The rebuild leaves four triggers in the schema.
    QCOMPARE(Valeur(f, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'trigger'")).toInt(), 4);
    Sur(f, {});
    // Famille already exists, so the insert is refused and Valeur returns the error text.
    const QVariant doublon = Valeur(f, QStringLiteral("INSERT INTO Groupe (Libelle) VALUES ('Famille') RETURNING IdGroupe"));
    QVERIFY2(doublon.toString().contains(QLatin1String("UNIQUE")), qPrintable(doublon.toString()));
    // A new classification is numbered after the existing ones, not from the start again.
    QVERIFY(Valeur(f, QStringLiteral("INSERT INTO Groupe (Libelle) VALUES ('Voisins') RETURNING IdGroupe")).toInt() >= 3);
    // A person's delete still takes its events with it.
    Sur(f, {QStringLiteral("DELETE FROM Etre WHERE IdEtre = 1")});
    // Person 1's wedding goes with it, leaving the voyage of person 3.
    QCOMPARE(Valeur(f, QStringLiteral("SELECT count(*) FROM EtreVie")).toInt(), 1);
}

void TestVerification::PagesEndommagees()
{
    BacASable env;
    const QString f = env.dossier.filePath(QStringLiteral("base.db"));
    CreeBaseAstro(f);
    Remplit(f);
    // Enough places for the table to take several pages, then one of its leaves spoilt.
    QStringList lignes = {QStringLiteral("BEGIN")};
    // 2000 rows in one transaction push the table past a single page, so its root becomes an
    // interior page.
    for (int i = 0; i < 2000; ++i)
        lignes << QStringLiteral("INSERT INTO Lieu (Nom, Latitude, Longitude, LatNord, LongEst, IdPays) "
                                 "VALUES ('LIEU %1', '4500', '00100', 1, 1, 'FRAN')").arg(i, 4, 10, QLatin1Char('0'));
    lignes << QStringLiteral("COMMIT");
    Sur(f, lignes);
    const int taillePage = Valeur(f, QStringLiteral("PRAGMA page_size")).toInt();
    const int racine = Valeur(f, QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = 'Lieu'")).toInt();
    // The first leaf under the root: a page the table holds rows in.
    int feuille = 0;
    {
        QFile l(f);
        QVERIFY(l.open(QIODevice::ReadWrite));
        // Pages are numbered from 1, hence the offset (root - 1) times the page size.
        QVERIFY(l.seek(qint64(racine - 1) * taillePage));
        const QByteArray page = l.read(taillePage);
        QCOMPARE(quint8(page[0]), quint8(0x05));  // interior page of a table
        // On an interior table page the cell pointer array starts right after the 12-byte header;
        // its first entry, big-endian, is the offset of the first cell.
        const int cellule = (quint8(page[12]) << 8) | quint8(page[13]);
        // The first four bytes of that cell are the left child's page number, big-endian.
        feuille = (quint8(page[cellule]) << 24) | (quint8(page[cellule + 1]) << 16) | (quint8(page[cellule + 2]) << 8)
            | quint8(page[cellule + 3]);
        QVERIFY(l.seek(qint64(feuille - 1) * taillePage));
        // The whole leaf is overwritten, so the rows it held cannot be read.
        QVERIFY(l.write(QByteArray(taillePage, '\xff')) == taillePage);
    }
    const QByteArray endommage = [&] {
        QFile l(f);
        return l.open(QIODevice::ReadOnly) ? l.readAll() : QByteArray();
    }();
    VerificationTables v(f);
    const ResultatVerification r = v.Verifie(QStringLiteral("Lieu"));
    // Either code is accepted, with defects reported in both cases.
    QVERIFY2(r.code == VerifImpossible || r.code == VerifReconstruire, qPrintable(QString::number(r.code)));
    QVERIFY(!r.defauts.isEmpty());
    QCOMPARE(v.Verifie(QStringLiteral("Etre")).code, VerifSansErreur);

    const ResultatReconstruction rr = v.Reconstruit(QStringLiteral("Lieu"));
    QVERIFY2(rr.reussie, qPrintable(rr.erreur));
    QVERIFY(rr.pagesLiberees);
    // Rows on the spoilt leaf are lost, so fewer than 2000 but more than none are copied.
    QVERIFY(rr.copies > 0 && rr.copies < 2000);
    QCOMPARE(v.Verifie(QStringLiteral("Lieu")).code, VerifSansErreur);
    QCOMPARE(Valeur(f, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(Valeur(f, QStringLiteral("SELECT count(*) FROM Lieu")).toLongLong(), rr.copies);
    QCOMPARE(Valeur(f, QStringLiteral("SELECT count(*) FROM Etre")).toInt(), 3);
    QVERIFY(rr.lectureInterrompue);
    // The rows beyond the damage are in the backup, the damaged file as it was.
    QFile sauvegarde(rr.sauvegarde);
    QVERIFY(sauvegarde.open(QIODevice::ReadOnly));
    QCOMPARE(sauvegarde.readAll(), endommage);
}

void TestVerification::FichierQuiNestPasUneBase()
{
    BacASable env;
    const QString f = env.dossier.filePath(QStringLiteral("texte.db"));
    QFile t(f);
    QVERIFY(t.open(QIODevice::WriteOnly));
    // 8192 bytes of text carry no database header.
    t.write(QByteArray(8192, 'k'));
    t.close();
    VerificationTables v(f);
    QVERIFY_THROWS_EXCEPTION(ErreurBase, v.Tables());
    const ResultatVerification r = v.Verifie(QStringLiteral("Etre"));
    // The check reports a failure code instead of throwing.
    QCOMPARE(r.code, VerifEchouee);
    const ResultatReconstruction rr = v.Reconstruit(QStringLiteral("Etre"));
    QVERIFY(!rr.reussie);
    QVERIFY(!rr.erreur.isEmpty());
    QFile relu(f);
    QVERIFY(relu.open(QIODevice::ReadOnly));
    // The failed rebuild leaves the file byte for byte as it was.
    QCOMPARE(relu.readAll(), QByteArray(8192, 'k'));
    // A file that does not exist is not made.
    QVERIFY_THROWS_EXCEPTION(ErreurBase, VerificationTables(env.dossier.filePath(QStringLiteral("absente.db"))));
    QVERIFY(!QFileInfo::exists(env.dossier.filePath(QStringLiteral("absente.db"))));
}

void TestVerification::TableAbsente()
{
    BacASable env;
    const QString f = env.dossier.filePath(QStringLiteral("base.db"));
    CreeBaseAstro(f);
    VerificationTables v(f);
    // An unknown table is reported as not rebuildable, without throwing.
    QCOMPARE(v.Verifie(QStringLiteral("Inconnue")).code, VerifNonReconstructible);
    const ResultatReconstruction rr = v.Reconstruit(QStringLiteral("Inconnue"));
    QVERIFY(!rr.reussie);
    QVERIFY(rr.erreur.contains(QLatin1String("Inconnue")));
    QVERIFY(v.Tables().contains(QStringLiteral("Etre")));
    // A fresh base does not list the side table.
    QVERIFY(!v.Tables().contains(QStringLiteral("KEYVIOL")));
}

void TestVerification::Descripteur()
{
    BacASable env;
    const QString f = env.dossier.filePath(QStringLiteral("base.db"));
    CreeBaseAstro(f);
    VerificationTables v(f);
    const DescripteurTable d = v.Descripteur(QStringLiteral("Lieu"));
    QCOMPARE(d.champs, 8);
    // Nom A40, Latitude A4, Longitude A5, two logicals, Note A40, IdPays A4, PasExport.
    QCOMPARE(d.tailleEnregistrement, 40 + 4 + 5 + 1 + 1 + 40 + 4 + 1);
    QCOMPARE(d.index, 2);  // the key and IdPays
    QCOMPARE(d.references, 0);
    QCOMPARE(v.Descripteur(QStringLiteral("EtreVie")).references, 1);
    QCOMPARE(d.versionRestructuration, RevisionSchema);
    QCOMPARE(d.pageCode, 65001);
    QVERIFY(d.tailleBlocsKo >= 1);
    QCOMPARE(d.niveau, 3);
    QVERIFY(d.validites >= 8);
    QVERIFY_THROWS_EXCEPTION(ErreurBase, v.Descripteur(QStringLiteral("Inconnue")));
}

void TestVerification::Textes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("texte");
    QTest::addRow("0") << 0 << "Table sans erreurs";
    QTest::addRow("1") << 1 << "Vérification terminée. Nécessité de reconstruire la table.";
    QTest::addRow("2") << 2 << "La vérification n'a pas pu être effectuée. Nécessité de reconstruire la table.";
    QTest::addRow("3") << 3 << "Nécessité de reconstruire la table";
    QTest::addRow("4") << 4 << "La table ne peut pas être reconstruite";
    // Any code outside 0 to 4, here 7, falls back to the failure text.
    QTest::addRow("autre") << 7 << "Vérification échouée";
    QTest::addRow("échec") << VerifEchouee << "Vérification échouée";
}

void TestVerification::Textes()
{
    QFETCH(int, code);
    QFETCH(QString, texte);
    QCOMPARE(TexteResultatVerification(code), texte);
}

QTEST_GUILESS_MAIN(TestVerification)
#include "verification_test.moc"
