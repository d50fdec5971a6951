// Exchange files: round trips through the pxlib writer and the own reader, the
// independent writer's sets (sound and damaged), and the repairs of the import rules.
#include "data/echange/echange.h"
#include "data/echange/paradox.h"
#include "data/fieldtypes.h"
#include "data/schema.h"
#include "bacasable.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kelvarinth;

namespace {

// Joins the PARADOX_FIXTURES folder with the name of one prepared set ("valide", "casse", "refus"
// and so on). The folder's existence is not checked here: the "absent" row of ImporteJeuMalsain
// relies on the import itself reporting the missing folder.
QString Fixture(const QString& dossier)
{
    return QStringLiteral(PARADOX_FIXTURES "/") + dossier;
}

// A fresh database file with the whole schema and nothing in it.
struct Base {
    // Creates the folder, writes the whole schema into <nom>.db with CreeBaseAstro, then opens
    // that existing file on a QSQLITE connection named "echange-<nom>". The name must differ for
    // each live Base because a test often holds two at once (a and b). A failed open aborts the
    // whole run through qFatal.
    explicit Base(const QString& dossier, const QString& nom)
    {
        QDir().mkpath(dossier);
        fichier = QDir(dossier).filePath(nom + QStringLiteral(".db"));
        CreeBaseAstro(fichier);
        connexion = QStringLiteral("echange-") + nom;
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connexion);
        db.setDatabaseName(fichier);
        if (!db.open())
            qFatal("base");
        PrepareConnexion(db);
    }
    // The order matters for Qt: the connection is closed and this object's handle is dropped
    // before removeDatabase. Otherwise the handle would still refer to the connection when it is
    // removed.
    ~Base()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connexion);
    }
    // Values are bound positionally in list order, so their count and order must match the "?"
    // marks. Any prepare or exec failure aborts the run, so a broken setup cannot surface later as
    // a misleading comparison.
    void Exec(const QString& sql, const QVariantList& v = {})
    {
        QSqlQuery q(db);
        if (!q.prepare(sql))
            qFatal("%s", qPrintable(q.lastError().text()));
        for (const QVariant& x : v)
            q.addBindValue(x);
        if (!q.exec())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    // Turns each result row into its columns joined by '|', with NULL written as "<nul>" so it
    // stays distinct from an empty string. For example, the row (1, 'DEJA') becomes "1|DEJA".
    // Whole bases can then be compared as two QStringLists.
    QStringList Lignes(const QString& sql)
    {
        QSqlQuery q(db);
        if (!q.exec(sql))
            qFatal("%s", qPrintable(q.lastError().text()));
        QStringList r;
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < q.record().count(); ++i)
                c << (q.value(i).isNull() ? QStringLiteral("<nul>") : q.value(i).toString());
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    // The table name is concatenated, not bound. value(0) yields an empty string when there is no
    // row, which toInt turns into 0.
    int Nombre(const QString& table) { return Lignes(QStringLiteral("SELECT count(*) FROM ") + table).value(0).toInt(); }
    QString fichier, connexion;
    QSqlDatabase db;
};

// Seuls1252 starts the 160-character memo of person 1. ImporteJeuIndependant checks that the
// imported comment begins with exactly these characters.
const QString Seuls1252 = QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");

// Produces the same text form the timestamp columns hold, so expected values can be compared
// directly with what Lignes returns. The time parts default to zero, e.g. Ts(1600, 1, 1, 12) is
// noon.
QString Ts(int a, int m, int j, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return TexteHorodatage(DateHeure(QDate(a, m, j), QTime(h, mi, s, ms)));
}

// Fills a base with 2 groups, 2 zones, 1 zone summer rule, 2 countries, 2 country summer rules, 3
// places, 3 persons and 3 life events. The import counts elsewhere follow from these numbers:
// schedules give 2 + 1 + 2 + 2 = 7 added rows.
void Remplit(Base& b)
{
    b.Exec(QStringLiteral("INSERT INTO Groupe (Libelle) VALUES ('Famille'), ('Clients')"));
    // The VALUES list is positional, so it depends on the column order of Zone in the schema.
    b.Exec(QStringLiteral("INSERT INTO Zone VALUES ('A', 'Europe centrale', 1.0, '15E', NULL), ('Z', 'Zéro', 0.0, NULL, 'note')"));
    b.Exec(QStringLiteral("INSERT INTO ZoneEte VALUES (?, ?, ?, 1.0, ?)"),
           {QStringLiteral("A"), Ts(1976, 3, 28, 1), Ts(1976, 9, 26, 1), QString::fromUtf8("été")});
    b.Exec(QStringLiteral("INSERT INTO Pays (IdPays, Nom, Anglais, DebutPays, IdZone, DebutZone, Note, IdGNS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
           {QStringLiteral("FRAN"), QStringLiteral("France"), QStringLiteral("France"), Ts(1600, 1, 1), QStringLiteral("A"),
            Ts(1911, 3, 11), QString::fromUtf8("Métropole"), QStringLiteral("FR")});
    // Only the code, name and zone are given, so the other country columns keep their defaults or
    // NULL through the round trip.
    b.Exec(QStringLiteral("INSERT INTO Pays (IdPays, Nom, IdZone) VALUES ('IRLA', 'Irlande', 'Z')"));
    // Two FRAN rules: correctif -1.0 over 1940–1944 and 0.5 over 1891–1911. Only the first matches
    // the "DateDebut < '1941' AND DateFin > '1943'" query of CorrectifRemplaceEnComplete.
    b.Exec(QStringLiteral("INSERT INTO PaysEte VALUES ('FRAN', ?, ?, -1.0, 'guerre'), ('FRAN', ?, ?, 0.5, NULL)"),
           {Ts(1940, 6, 14), Ts(1944, 8, 25), Ts(1891, 3, 15), Ts(1911, 3, 11)});
    // The doubled quote in 'L''HAY-LES-ROSES' is SQL's escape for one apostrophe.
    b.Exec(QStringLiteral("INSERT INTO Lieu VALUES ('PARIS', '4852', '00220', 1, 1, NULL, 'FRAN', 0), "
                          "('L''HAY-LES-ROSES', '4847', '00220', 1, 1, 'près de Paris', 'FRAN', 1), "
                          "('DUBLIN', '5320', '00615', 1, 0, NULL, 'IRLA', 0)"));
    // Exactly 160 characters: Seuls1252 followed by a repeated phrase, then cut with left(160).
    // The import tests expect length 160 back.
    QString memo160 = Seuls1252;
    while (memo160.size() < 160)
        memo160 += QString::fromUtf8(" l'été à Noël");
    memo160 = memo160.left(160);
    // Exactly 3000 characters, holding braces, a backslash, guillemets and newlines. ExporteTexte
    // looks for their escaped RTF form.
    QString memo3000;
    while (memo3000.size() < 3000)
        memo3000 += QString::fromUtf8("{accolades} \\ « guillemets »\n");
    memo3000 = memo3000.left(3000);
    // Lists 22 columns with 22 placeholders. Every value list below must give 22 entries in this
    // order.
    const QString sql = QStringLiteral(
        "INSERT INTO Etre (IdEtre, Nom, Prenom, Pseudo, Sexe, TpsLegal, TpsUniversel, NatPaysCode, NatVille, NatLatitude, "
        "NatLongitude, NatLatNord, NatLongEst, RevPaysCode, RevVille, RevLatitude, RevLongitude, RevLatNord, RevLongEst, "
        "Commentaire, JourJulien, IdGroupe) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Person 1 belongs to group 1 ("Famille") and carries both birth times. FiltreClassification's
    // filter on group 1 selects only this person.
    b.Exec(sql, {1, QStringLiteral("D'ARTAGNAN"), QString::fromUtf8("Élodie"), QStringLiteral("Mousquetaire"), QStringLiteral("F"),
                 Ts(1850, 3, 4, 10, 30), Ts(1850, 3, 4, 10, 20, 39), QStringLiteral("FRAN"), QStringLiteral("Lupiac"),
                 QStringLiteral("4339"), QStringLiteral("00012"), 1, 1, QStringLiteral("FRAN"), QStringLiteral("Paris"),
                 QStringLiteral("4852"), QStringLiteral("00220"), 1, 1, memo160, 2396823.93101, 1});
    b.Exec(sql, {2, QString::fromUtf8("ŒUVRE"), QString::fromUtf8("Zoë"), QVariant(), QStringLiteral("M"), QVariant(),
                 Ts(1600, 1, 1, 12), QStringLiteral("????"), QStringLiteral("Ville-d'Avray"), QStringLiteral("4850"),
                 QStringLiteral("00210"), 1, 0, QStringLiteral("????"), QVariant(), QStringLiteral("0000"),
                 QStringLiteral("00000"), 0, 1, memo3000, 2305448.0, QVariant()});
    // Person 3 has sex "X", a universal time with 500 ms, a NULL comment and group 2.
    b.Exec(sql, {3, QStringLiteral("O'NEIL"), QString::fromUtf8("Seán"), QVariant(), QStringLiteral("X"),
                 Ts(1999, 12, 31, 23, 59, 59), Ts(1999, 12, 31, 22, 59, 59, 500), QStringLiteral("IRLA"),
                 QStringLiteral("Dublin"), QStringLiteral("5320"), QStringLiteral("00615"), 1, 0, QStringLiteral("IRLA"),
                 QVariant(), QStringLiteral("5320"), QStringLiteral("00615"), 1, 0, QVariant(), 2451544.45763, 2});
    // Gives person 1 two events, person 2 one event with NULL text, and person 3 none. That makes
    // 3 events for a full export and 2 for the group-1 filter.
    b.Exec(QStringLiteral("INSERT INTO EtreVie VALUES (1, ?, ?), (1, ?, ?), (2, ?, NULL)"),
           {Ts(1870, 5, 1, 8), QString::fromUtf8("Mariage à l'église"), Ts(1880, 1, 2), QString::fromUtf8("Départ — « Paris »"),
            Ts(1620, 6, 30, 12)});
}

// The person rows as compared: the Julian day is recomputed on import and compared
// rounded to the precision a birth time carries.
const QString SqlEtres = QStringLiteral(
    "SELECT e.IdEtre, e.Nom, e.Prenom, e.Pseudo, e.Sexe, e.TpsLegal, e.TpsUniversel, e.NatPaysCode, e.NatVille, e.NatLatitude, "
    "e.NatLongitude, e.NatLatNord, e.NatLongEst, e.RevPaysCode, e.RevVille, e.RevLatitude, e.RevLongitude, e.RevLatNord, "
    "e.RevLongEst, e.Commentaire, g.Libelle FROM Etre e LEFT JOIN Groupe g ON g.IdGroupe = e.IdGroupe ORDER BY e.IdEtre");
// SqlEtres joins the group label rather than selecting IdGroupe, so comparisons between two bases
// do not depend on which group numbers each one assigned.
const QString SqlVie = QStringLiteral("SELECT * FROM EtreVie ORDER BY IdEtre, Date");

} // namespace

// Qt Test runs init before and cleanup after each test function, so each test gets a new sandbox
// and temporary folder. Each *_data function supplies the rows for the test of the same name.
class EchangeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::BacASable> bac_;
    // Exports are written here, and the bases go in its "bases" subfolder.
    std::unique_ptr<QTemporaryDir> tmp_;
    // Never reset by init, so the number keeps growing across tests and every Base connection name
    // in the run is new.
    int n_ = 0;

    // Creates the subfolder if needed and returns its path.
    QString Dossier(const QString& nom)
    {
        const QString d = tmp_->filePath(nom);
        QDir().mkpath(d);
        return d;
    }
    // The bases live in a "bases" folder apart from every export folder. DossierDeLaBaseRefuse
    // exports into exactly that folder to check that it is refused. The unique_ptr removes the
    // connection when the test function returns.
    std::unique_ptr<Base> Nouvelle() { return std::make_unique<Base>(tmp_->filePath(QStringLiteral("bases")), QString::number(++n_)); }

private slots:
    void init()
    {
        bac_ = std::make_unique<test::BacASable>();
        tmp_ = std::make_unique<QTemporaryDir>();
    }
    // The temporary folder, with its base files, is deleted before the sandbox is torn down. The
    // Base objects are locals of the test function, so they are already closed by then.
    void cleanup()
    {
        tmp_.reset();
        bac_.reset();
    }

    // Exports all three persons (std::nullopt means no group filter) and expects exactly two
    // tables and one memo file. It then imports them into a base that already holds FRAN and IRLA,
    // so no country needs adding and Pays stays at 2 rows.
    void AllerRetourEtres()
    {
        auto a = Nouvelle();
        Remplit(*a);
        const QString d = Dossier(QStringLiteral("coord"));
        const BilanEchange ex = ExporteEtres(a->db, d, std::nullopt);
        QCOMPARE(ex.lus, 3);
        QCOMPARE(ex.ajoutes, 3);
        QCOMPARE(ex.erreurs, 0);
        QCOMPARE(QDir(d).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("ExpEtre2.DB"), QStringLiteral("ExpEtre2.MB"), QStringLiteral("ExpVie2.DB")}));
        // The table name is set, never the writer's folder.
        QFile f(QDir(d).filePath(QStringLiteral("ExpEtre2.DB")));
        // The exported header must not contain the absolute export folder path in local 8-bit
        // encoding.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains(QDir(d).absolutePath().toLocal8Bit()));

        auto b = Nouvelle();
        b->Exec(QStringLiteral("INSERT INTO Pays (IdPays, Nom) VALUES ('FRAN', 'France'), ('IRLA', 'Irlande')"));
        const BilanEchange im = ImporteEtres(b->db, d, {});
        QCOMPARE(im.lus, 3);
        QCOMPARE(im.ajoutes, 3);
        QCOMPARE(im.erreurs, 0);
        QVERIFY(im.Complet());
        QCOMPARE(b->Lignes(SqlEtres), a->Lignes(SqlEtres));
        QCOMPARE(b->Lignes(SqlVie), a->Lignes(SqlVie));
        // The Julian day follows the universal time (12:00 on 1 January 1600 for the second).
        QCOMPARE(b->Lignes(QStringLiteral("SELECT JourJulien FROM Etre WHERE IdEtre = 2")), QStringList{QStringLiteral("2305448")});
        QCOMPARE(b->Nombre(QStringLiteral("Pays")), 2);

        // The same file again: exact copies, skipped; nothing changes.
        const QStringList avant = b->Lignes(SqlEtres);
        const BilanEchange encore = ImporteEtres(b->db, d, {});
        QCOMPARE(encore.ajoutes, 0);
        QCOMPARE(encore.ignores, 3);
        QCOMPARE(encore.erreurs, 0);
        QCOMPARE(b->Lignes(SqlEtres), avant);
        QCOMPARE(b->Nombre(QStringLiteral("EtreVie")), 3);
    }

    // "Ā" has no place in the export code page: the person is still written, with '?' in its
    // place, and a message reports it both in the result and in the log. Row 2 of the table is the
    // third exported record, person 3, so "Ādam" becomes "?dam".
    void CaractereHorsCodePage()
    {
        auto a = Nouvelle();
        Remplit(*a);
        a->Exec(QStringLiteral("UPDATE Etre SET Prenom = ? WHERE IdEtre = 3"), {QString::fromUtf8("Ādam")});
        const QString d = Dossier(QStringLiteral("hors"));
        const BilanEchange ex = ExporteEtres(a->db, d, std::nullopt);
        QCOMPARE(ex.ajoutes, 3);
        QCOMPARE(ex.erreurs, 0);
        QVERIFY(ex.messages.value(0).contains(QString::fromUtf8("\"Ā\" remplacé par \"?\"")));
        QVERIFY(bac_->JournalContient(QString::fromUtf8("remplacé par")));
        const TablePx t = TablePx::Ouvre(QDir(d).filePath(QStringLiteral("ExpEtre2.DB")));
        QCOMPARE(t.Valeur(2, t.Colonne(QStringLiteral("Prenom"))).toString(), QStringLiteral("?dam"));
    }

    // Passing group 1 exports only D'ARTAGNAN. Only that person's two events travel with them.
    void FiltreClassification()
    {
        auto a = Nouvelle();
        Remplit(*a);
        const QString d = Dossier(QStringLiteral("filtre"));
        QCOMPARE(ExporteEtres(a->db, d, 1).ajoutes, 1);
        auto b = Nouvelle();
        const BilanEchange im = ImporteEtres(b->db, d, {});
        QCOMPARE(im.ajoutes, 1);
        QCOMPARE(b->Lignes(QStringLiteral("SELECT Nom FROM Etre")), QStringList{QStringLiteral("D'ARTAGNAN")});
        QCOMPARE(b->Nombre(QStringLiteral("EtreVie")), 2);
    }

    // Schedules are imported before places, so b already holds FRAN and IRLA when the places that
    // name them arrive. Each table is compared in full, ordered by its first three columns.
    void AllerRetourLieuxEtHoraires()
    {
        auto a = Nouvelle();
        Remplit(*a);
        const QString d = Dossier(QStringLiteral("lieux"));
        QCOMPARE(ExporteHoraires(a->db, d).erreurs, 0);
        QCOMPARE(ExporteLieux(a->db, d).ajoutes, 3);
        auto b = Nouvelle();
        const BilanEchange h = ImporteHoraires(b->db, d, ModeHoraires::Complete);
        QCOMPARE(h.erreurs, 0);
        // 2 zones + 1 zone rule + 2 countries + 2 country rules, as filled by Remplit.
        QCOMPARE(h.ajoutes, 2 + 1 + 2 + 2);
        const BilanEchange l = ImporteLieux(b->db, d);
        QCOMPARE(l.ajoutes, 3);
        QCOMPARE(l.erreurs, 0);
        for (const char* t : {"Zone", "ZoneEte", "Pays", "PaysEte", "Lieu"}) {
            const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QString::fromLatin1(t));
            QCOMPARE(b->Lignes(sql), a->Lignes(sql));
        }
        // Again: the same rows are neither added nor counted as changed.
        const BilanEchange h2 = ImporteHoraires(b->db, d, ModeHoraires::Complete);
        QCOMPARE(h2.ajoutes + h2.misAJour, 0);
        const BilanEchange l2 = ImporteLieux(b->db, d);
        QCOMPARE(l2.ajoutes, 0);
        QCOMPARE(l2.ignores, 3);
    }

    // In complete mode the changed correctif -2 replaces b's -1. When only adding, b keeps -1.
    void CorrectifRemplaceEnComplete_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("Complète") << true << "FRAN|-2";
        QTest::newRow("Ajouter seulement") << false << "FRAN|-1";
    }

    // Both bases start identical; a then changes one correctif and one zone name. Complete mode
    // counts these as 2 updated rows, adding-only mode as none. In both modes PaysEte keeps 2
    // rows, so a differing row is never added beside the old one.
    void CorrectifRemplaceEnComplete()
    {
        QFETCH(bool, complete);
        QFETCH(QString, attendu);
        auto a = Nouvelle();
        Remplit(*a);
        auto b = Nouvelle();
        Remplit(*b);
        a->Exec(QStringLiteral("UPDATE PaysEte SET Correctif = -2.0 WHERE Correctif = -1.0"));
        a->Exec(QStringLiteral("UPDATE Zone SET Appellation = 'Autre' WHERE IdZone = 'A'"));
        const QString d = Dossier(QStringLiteral("hre"));
        QCOMPARE(ExporteHoraires(a->db, d).erreurs, 0);
        const BilanEchange r = ImporteHoraires(b->db, d, complete ? ModeHoraires::Complete : ModeHoraires::AjoutSeulement);
        QCOMPARE(r.erreurs, 0);
        QCOMPARE(r.misAJour, complete ? 2 : 0);
        QCOMPARE(b->Lignes(QStringLiteral("SELECT IdPays, Correctif FROM PaysEte WHERE DateDebut < '1941' AND DateFin > '1943'")),
                 QStringList{attendu});
        QCOMPARE(b->Nombre(QStringLiteral("PaysEte")), 2);
        QCOMPARE(b->Lignes(QStringLiteral("SELECT Appellation FROM Zone WHERE IdZone = 'A'")),
                 QStringList{complete ? QStringLiteral("Autre") : QStringLiteral("Europe centrale")});
    }

    void ImporteJeuIndependant()
    {
        auto b = Nouvelle();
        // The file's unknown code ZZZZ names a country this database has under another code.
        b->Exec(QStringLiteral("INSERT INTO Pays (IdPays, Nom) VALUES ('ATLA', 'ATLANTIDE')"));
        const BilanEchange r = ImporteEtres(b->db, Fixture(QStringLiteral("valide")), {});
        QCOMPARE(r.lus, 3);
        QCOMPARE(r.ajoutes, 3);
        QCOMPARE(r.erreurs, 0);
        QCOMPARE(b->Lignes(QStringLiteral("SELECT Nom, NatPaysCode, RevPaysCode, IdGroupe IS NULL FROM Etre ORDER BY IdEtre")),
                 (QStringList{QStringLiteral("D'ARTAGNAN|ATLA|ATLA|0"), QString::fromUtf8("Œuvre|????|????|1"),
                              QStringLiteral("O'NEIL|ATLA|ATLA|1")}));
        // An empty label is no classification; "Famille" is added.
        QCOMPARE(b->Lignes(QStringLiteral("SELECT Libelle FROM Groupe")), QStringList{QStringLiteral("Famille")});
        // Events per person are 2, 1 and 0.
        QCOMPARE(b->Lignes(QStringLiteral("SELECT e.Nom, count(v.IdEtre) FROM Etre e LEFT JOIN EtreVie v ON v.IdEtre = e.IdEtre "
                                          "GROUP BY e.IdEtre ORDER BY e.IdEtre")),
                 (QStringList{QStringLiteral("D'ARTAGNAN|2"), QString::fromUtf8("Œuvre|1"), QStringLiteral("O'NEIL|0")}));
        // Both memo lengths survive the import, and a missing comment stays NULL.
        QCOMPARE(b->Lignes(QStringLiteral("SELECT length(Commentaire) FROM Etre ORDER BY IdEtre")),
                 (QStringList{QStringLiteral("160"), QStringLiteral("3000"), QStringLiteral("<nul>")}));
        QVERIFY(b->Lignes(QStringLiteral("SELECT Commentaire FROM Etre WHERE IdEtre = 1")).value(0).startsWith(Seuls1252));
        QCOMPARE(b->Lignes(QStringLiteral("SELECT TpsUniversel FROM Etre WHERE IdEtre = 2")), QStringList{Ts(1600, 1, 1, 12)});
        QVERIFY(bac_->JournalContient(QStringLiteral("numéro 42")));
    }

    // The three-argument call passes no SuiviEchange. The expected result is that the unknown
    // country is created rather than its persons skipped.
    void ImporteSansPaysCree()
    {
        auto b = Nouvelle();
        const BilanEchange r = ImporteEtres(b->db, Fixture(QStringLiteral("casse")), {});
        QCOMPARE(r.ajoutes, 3);
        QCOMPARE(r.erreurs, 0);
        // Neither code nor name known: the country is added with zone "?" and a dated note.
        QCOMPARE(b->Lignes(QStringLiteral("SELECT IdPays, Nom, IdZone, Note LIKE 'Pays ajouté par importation coord. du %' FROM Pays")),
                 QStringList{QStringLiteral("ZZZZ|Atlantide|?|1")});
    }

    // Sets that cannot be read at all give 0 added and 1 error. Partly damaged sets give some
    // persons plus an error per loss. Reordered or missing columns give no error.
    void ImporteJeuMalsain_data()
    {
        QTest::addColumn<QString>("dossier");
        QTest::addColumn<int>("ajoutes");
        QTest::addColumn<int>("erreurs");
        QTest::newRow("données tronquées") << "tronque_donnees" << 0 << 1;
        QTest::newRow("en-tête tronqué") << "tronque_entete" << 0 << 1;
        QTest::newRow("chaîne qui boucle") << "boucle" << 0 << 1;
        QTest::newRow("en-tête absurde") << "entete_absurde" << 0 << 1;
        QTest::newRow("fichier texte") << "texte" << 0 << 1;
        QTest::newRow("types faux") << "types_faux" << 0 << 1;
        QTest::newRow("dossier absent") << "absent" << 0 << 1;
        // One memo lost with its .MB block, and no ExpVie2.DB.
        QTest::newRow("mémo tronqué") << "tronque_memo" << 2 << 2;
        QTest::newRow("colonnes inversées") << "colonnes_inversees" << 3 << 0;
        QTest::newRow("colonnes manquantes") << "colonnes_manquantes" << 3 << 0;
        // "9500" is no latitude.
        QTest::newRow("refus") << "refus" << 2 << 1;
    }

    // The "Témoin" group makes any stray change visible. Each message's first 40 characters must
    // also appear in the log. When nothing is added, groups, countries and events must be
    // untouched, so a rejected set leaves the base as it was.
    void ImporteJeuMalsain()
    {
        QFETCH(QString, dossier);
        QFETCH(int, ajoutes);
        QFETCH(int, erreurs);
        auto b = Nouvelle();
        b->Exec(QStringLiteral("INSERT INTO Groupe (Libelle) VALUES ('Témoin')"));
        const BilanEchange r = ImporteEtres(b->db, Fixture(dossier), {});
        QCOMPARE(r.ajoutes, ajoutes);
        QCOMPARE(r.erreurs, erreurs);
        QCOMPARE(b->Nombre(QStringLiteral("Etre")), ajoutes);
        QCOMPARE(r.messages.size() >= erreurs, true);
        for (const QString& m : r.messages)
            QVERIFY2(bac_->JournalContient(m.left(40)), qPrintable(m));
        if (ajoutes == 0) {
            // Nothing else changed.
            QCOMPARE(b->Lignes(QStringLiteral("SELECT Libelle FROM Groupe")), QStringList{QString::fromUtf8("Témoin")});
            QCOMPARE(b->Nombre(QStringLiteral("Pays")), 0);
            QCOMPARE(b->Nombre(QStringLiteral("EtreVie")), 0);
        }
    }

    // In the "refus" set, number 9 appears twice and one person has latitude 9500: two persons are
    // added. The first holder of the number keeps its events, and the log explains both refusals.
    void NumeroRepeteGardeLesEvenementsAuPremier()
    {
        auto b = Nouvelle();
        const BilanEchange r = ImporteEtres(b->db, Fixture(QStringLiteral("refus")), {});
        QCOMPARE(b->Lignes(QStringLiteral("SELECT e.Nom, count(v.IdEtre) FROM Etre e LEFT JOIN EtreVie v ON v.IdEtre = e.IdEtre "
                                          "GROUP BY e.IdEtre ORDER BY e.IdEtre")),
                 (QStringList{QString::fromUtf8("Œuvre|1"), QStringLiteral("O'NEIL|0")}));
        QVERIFY(bac_->JournalContient(QStringLiteral("numéro 9 déjà rencontré")));
        QVERIFY(bac_->JournalContient(QStringLiteral("Coordonnées hors limites: 9500")));
    }

    // The question handler records each question and refuses it. Every person whose country is
    // unknown is then counted as ignored rather than as an error, and no country is created.
    void PaysRefuseIgnoreLaPersonne()
    {
        auto b = Nouvelle();
        SuiviEchange s;
        QStringList questions;
        s.question = [&](const QString& q) {
            questions << q;
            return false;
        };
        OptionsImportEtres o;
        o.format = FormatEtres::Version2;
        const BilanEchange r = ImporteEtres(b->db, Fixture(QStringLiteral("valide")), o, s);
        // The country question comes first and is refused: every person with an unknown
        // country is skipped; the one without is taken.
        QCOMPARE(r.ajoutes, 1);
        QCOMPARE(r.ignores, 2);
        QCOMPARE(r.erreurs, 0);
        QCOMPARE(b->Nombre(QStringLiteral("Pays")), 0);
        QVERIFY(questions.first().startsWith(QStringLiteral("Le pays suivant \"Atlantide\"")));
    }

    // With groupeImpose set to 1, every person goes to the existing group 1, and the set's own
    // labels ("Famille") are not added.
    void GroupeImpose()
    {
        auto b = Nouvelle();
        b->Exec(QStringLiteral("INSERT INTO Groupe (Libelle) VALUES ('Import')"));
        OptionsImportEtres o;
        o.groupeImpose = 1;
        QCOMPARE(ImporteEtres(b->db, Fixture(QStringLiteral("valide")), o).ajoutes, 3);
        QCOMPARE(b->Lignes(QStringLiteral("SELECT DISTINCT IdGroupe FROM Etre")), QStringList{QStringLiteral("1")});
        QCOMPARE(b->Nombre(QStringLiteral("Groupe")), 1);
    }

    // The last row reads the Version2 set with the Version1 format: the file that format expects
    // is missing, so nothing is added.
    void AnciennesTables_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("dossier");
        QTest::addColumn<int>("ajoutes");
        QTest::addColumn<int>("evenements");
        QTest::newRow("version 1") << int(FormatEtres::Version1) << "version1" << 3 << 0;
        QTest::newRow("version 1b") << int(FormatEtres::Version1b) << "version1b" << 3 << 0;
        QTest::newRow("version 2") << int(FormatEtres::Version2) << "valide" << 3 << 3;
        QTest::newRow("version 1 sans son fichier") << int(FormatEtres::Version1) << "valide" << 0 << 0;
    }

    // The existing person 1 "DEJA" forces imported persons onto new numbers after it, 2 to 4. The
    // older formats bring no events, while version 2 brings 3.
    void AnciennesTables()
    {
        QFETCH(int, format);
        QFETCH(QString, dossier);
        QFETCH(int, ajoutes);
        QFETCH(int, evenements);
        auto b = Nouvelle();
        b->Exec(QStringLiteral("INSERT INTO Etre (IdEtre, Nom, Sexe, NatLatitude, NatLongitude, RevLatitude, RevLongitude) "
                               "VALUES (1, 'DEJA', 'X', '0000', '00000', '0000', '00000')"));
        OptionsImportEtres o;
        o.format = FormatEtres(format);
        const BilanEchange r = ImporteEtres(b->db, Fixture(dossier), o);
        QCOMPARE(r.ajoutes, ajoutes);
        QCOMPARE(b->Nombre(QStringLiteral("EtreVie")), evenements);
        if (ajoutes == 0) {
            QCOMPARE(r.erreurs, 1);
            QVERIFY(r.messages.value(0).startsWith(QStringLiteral("Le fichier d'exportation-importation \"ExpEtre.DB\" est introuvable")));
            return;
        }
        QCOMPARE(r.erreurs, 0);
        // New numbers after the highest one: the exported 57 is not kept.
        QCOMPARE(b->Lignes(QStringLiteral("SELECT IdEtre, Nom FROM Etre ORDER BY IdEtre")),
                 (QStringList{QStringLiteral("1|DEJA"), QStringLiteral("2|D'ARTAGNAN"), QString::fromUtf8("3|Œuvre"),
                              QStringLiteral("4|O'NEIL")}));
        QCOMPARE(b->Lignes(QStringLiteral("SELECT TpsUniversel, Prenom, length(Commentaire) FROM Etre WHERE IdEtre = 2")),
                 QStringList{Ts(1850, 3, 4, 10, 20, 39) + QString::fromUtf8("|Élodie|160")});
    }

    // Exporting into the folder that holds the base must throw ErreurParadox from both exporters.
    // The folder's file list must be identical before and after.
    void DossierDeLaBaseRefuse()
    {
        auto a = Nouvelle();
        Remplit(*a);
        const QString dossier = QFileInfo(a->fichier).absolutePath();
        const QStringList avant = QDir(dossier).entryList(QDir::Files);
        QVERIFY_THROWS_EXCEPTION(ErreurParadox, ExporteEtres(a->db, dossier, std::nullopt));
        QVERIFY_THROWS_EXCEPTION(ErreurParadox, ExporteLieux(a->db, dossier));
        QCOMPARE(QDir(dossier).entryList(QDir::Files), avant);
    }

    // The rows pin the edges: 9000 passes and 9001 fails, 4852 passes but 4860 fails, and 485
    // (three digits) and 48N2 (a letter) fail. For longitudes, 18000 and 00220 pass while 18100
    // and 00260 fail.
    void Coordonnees_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("latitude");
        QTest::addColumn<bool>("valide");
        QTest::newRow("9500") << "9500" << true << false;
        QTest::newRow("4852") << "4852" << true << true;
        QTest::newRow("9000") << "9000" << true << true;
        QTest::newRow("9001") << "9001" << true << false;
        QTest::newRow("4860") << "4860" << true << false;
        QTest::newRow("485") << "485" << true << false;
        QTest::newRow("48N2") << "48N2" << true << false;
        QTest::newRow("18000") << "18000" << false << true;
        QTest::newRow("18100") << "18100" << false << false;
        QTest::newRow("00260") << "00260" << false << false;
        QTest::newRow("00220") << "00220" << false << true;
    }

    void Coordonnees()
    {
        QFETCH(QString, texte);
        QFETCH(bool, latitude);
        QFETCH(bool, valide);
        QCOMPARE(latitude ? LatitudeValide(texte) : LongitudeValide(texte), valide);
    }

    void Rtf_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("accolades") << "{a}" << "\\{a\\}";
        QTest::newRow("barre") << "a\\b" << "a\\\\b";
        QTest::newRow("accent") << QString::fromUtf8("é") << "\\u233?";
        QTest::newRow("euro") << QString::fromUtf8("€") << "\\u8364?";
        QTest::newRow("au-delà de 32767") << QString::fromUtf8("\uFB01") << "\\u-1279?";
        QTest::newRow("tabulation") << "a\tb" << "a\\tab b";
        QTest::newRow("lignes") << "a\r\nb\nc" << "a\\par\nb\\par\nc";
    }

    void Rtf()
    {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        QCOMPARE(TexteRtf(texte), attendu);
    }

    void ExporteTexte()
    {
        auto a = Nouvelle();
        Remplit(*a);
        const QString f = Dossier(QStringLiteral("texte")) + QStringLiteral("/Coordonnees.doc");
        const BilanEchange r = ExporteTexteEtres(a->db, f, std::nullopt);
        QCOMPARE(r.ajoutes, 3);
        QFile doc(f);
        QVERIFY(doc.open(QIODevice::ReadOnly));
        const QByteArray t = doc.readAll();
        QVERIFY(t.startsWith("{\\rtf1"));
        QVERIFY(t.trimmed().endsWith("}"));
        QVERIFY(t.contains("D'ARTAGNAN\\tab \\u201?lodie"));
        QVERIFY(t.contains("\\u8364?"));
        QVERIFY(t.contains("\\{accolades\\} \\\\"));
        QCOMPARE(t.count(QByteArray(82, '-')), 3);
        for (char c : t)
            QVERIFY(quint8(c) < 0x80);
    }
};

// The runner needs no GUI, only a QCoreApplication. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(EchangeTest)
#include "echange_test.moc"
