/*
 * Builds the main database's schema as SQL text and applies it, either to a new file or to an
 * existing database that has to catch up. Column helpers attach to each column a CHECK that fixes
 * its stored form, and InstructionsSchemaAstro strings them into the ordered CREATE statements.
 * CreeSchemaAstro runs those statements in one write transaction after PrepareConnexion has set up
 * the connection. SchemaReference runs the same creation once in an in-memory database and caches
 * the text SQLite stored for each object. AppliqueSchemaCourant compares a database's stored text
 * against that cache: it rebuilds or creates tables, drops and recreates indexes and triggers,
 * checks links and stamps user_version.
 */
#include "data/schema.h"

#include "data/collation.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <sqlite3.h>

#include <optional>

namespace kelvarinth {

namespace {

// Column definitions: each kind of field with the check that keeps its stored form.
QString A(const char* nom, int n, bool requis = false)
{
    // Text of 1 to n characters with no trailing spaces, so an empty text must be stored as NULL.
    // The first arg fills every %1 and %2, the second fills %3: A("Nom", 25) gives "Nom TEXT CHECK
    // (Nom IS NULL OR (length(Nom) BETWEEN 1 AND 25 AND Nom = rtrim(Nom, ' ')))".
    const QString c = QString::fromLatin1(nom);
    return QStringLiteral("%1 TEXT%2 CHECK (%1 IS NULL OR (length(%1) BETWEEN 1 AND %3 AND %1 = rtrim(%1, ' ')))")
        .arg(c, requis ? QStringLiteral(" NOT NULL") : QString())
        .arg(n);
}

// Alpha with a collation (the column's comparisons and its index use it).
QString AColl(const char* nom, int n, const char* collation)
{
    const QString c = QString::fromLatin1(nom);
    return QStringLiteral("%1 TEXT COLLATE %2 CHECK (%1 IS NULL OR (length(%1) BETWEEN 1 AND %3 AND %1 = rtrim(%1, ' ')))")
        .arg(c, QString::fromLatin1(collation))
        .arg(n);
}

// INTEGER affinity turns a numeric-looking text into an integer, but the typeof test still refuses
// whatever stays text or real, such as 5.5 or 'abc'. The bounds are those of a signed 32-bit
// value.
QString Long(const char* nom, bool requis = false)
{
    const QString c = QString::fromLatin1(nom);
    return QStringLiteral("%1 INTEGER%2 CHECK (%1 IS NULL OR (typeof(%1) = 'integer' AND %1 BETWEEN -2147483648 AND 2147483647))")
        .arg(c, requis ? QStringLiteral(" NOT NULL") : QString());
}

// Same as Long, with the bounds of a signed 16-bit value.
QString Short(const char* nom, bool requis = false)
{
    const QString c = QString::fromLatin1(nom);
    return QStringLiteral("%1 INTEGER%2 CHECK (%1 IS NULL OR (typeof(%1) = 'integer' AND %1 BETWEEN -32768 AND 32767))")
        .arg(c, requis ? QStringLiteral(" NOT NULL") : QString());
}

// REAL affinity makes an inserted integer 3 read back as real 3.0, so integers pass; a non-numeric
// text stays text and fails the typeof test.
QString Number(const char* nom, bool requis = false)
{
    const QString c = QString::fromLatin1(nom);
    return QStringLiteral("%1 REAL%2 CHECK (%1 IS NULL OR typeof(%1) = 'real')")
        .arg(c, requis ? QStringLiteral(" NOT NULL") : QString());
}

// Booleans are kept as 0 or 1; any other integer is refused.
QString Logical(const char* nom, bool requis = false)
{
    const QString c = QString::fromLatin1(nom);
    return QStringLiteral("%1 INTEGER%2 CHECK (%1 IS NULL OR %1 IN (0, 1))")
        .arg(c, requis ? QStringLiteral(" NOT NULL") : QString());
}

// GLOB patterns check only the digits' shape, not whether the day or hour exists. In GLOB the '.'
// between seconds and milliseconds is a literal character, not a wildcard.
const char GlobDate[] = "[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]";
const char GlobHeure[] = "[0-2][0-9]:[0-5][0-9]:[0-5][0-9].[0-9][0-9][0-9]";

// A timestamp; `mini` (stored form) adds a lower bound.
QString Ts(const char* nom, bool requis = false, const char* mini = nullptr)
{
    // Stored form is the date, a literal 'T', then the time with milliseconds. Because every part
    // is zero-padded to a fixed width, the text comparison against `mini` orders values the same
    // way as time does.
    const QString c = QString::fromLatin1(nom);
    QString borne;
    if (mini)
        borne = QStringLiteral(" AND %1 >= '%2'").arg(c, QString::fromLatin1(mini));
    return QStringLiteral("%1 TEXT%2 CHECK (%1 IS NULL OR (%1 GLOB '%3T%4'%5))")
        .arg(c, requis ? QStringLiteral(" NOT NULL") : QString(), QString::fromLatin1(GlobDate),
             QString::fromLatin1(GlobHeure), borne);
}

QString DateCol(const char* nom)
{
    const QString c = QString::fromLatin1(nom);
    return QStringLiteral("%1 TEXT CHECK (%1 IS NULL OR %1 GLOB '%2')").arg(c, QString::fromLatin1(GlobDate));
}

QString TimeCol(const char* nom)
{
    const QString c = QString::fromLatin1(nom);
    return QStringLiteral("%1 TEXT CHECK (%1 IS NULL OR %1 GLOB '%2')").arg(c, QString::fromLatin1(GlobHeure));
}

// Free text: no length bound and no check.
QString Memo(const char* nom)
{
    return QString::fromLatin1(nom) + QStringLiteral(" TEXT");
}

QString Table(const char* nom, const QStringList& colonnes)
{
    // One column definition per line, so the text SQLite stores (and that AppliqueSchemaCourant
    // later compares) keeps this layout.
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(QString::fromLatin1(nom), colonnes.join(QStringLiteral(",\n  ")));
}

// Earliest accepted birth date-time, in stored form (the module checks it first and
// gives the user's message; this keeps other writers honest).
const char DateMiniStockee[] = "1600-01-01T00:00:00.000";

// The fields of Etre without keys or links, for the exchange work tables.
QStringList ChampsEtre(bool travail)
{
    // With `travail` the exchange-table form is built: IdEtre is an ordinary column, the times
    // have no lower bound, coordinates are optional and IdGroupe has no link. Otherwise IdEtre is
    // the rowid key and ON DELETE RESTRICT makes deleting a Groupe still named by a person fail at
    // once, even inside a transaction.
    return {
        travail ? Long("IdEtre") : QStringLiteral("IdEtre INTEGER NOT NULL PRIMARY KEY CHECK (typeof(IdEtre) = 'integer' AND IdEtre BETWEEN -2147483648 AND 2147483647)"),
        A("Nom", 25),
        A("Prenom", 20),
        A("Pseudo", 25),
        QStringLiteral("Sexe TEXT CHECK (Sexe IS NULL OR Sexe IN ('M', 'F', 'X'))"),
        Ts("TpsLegal", false, travail ? nullptr : DateMiniStockee),
        Ts("TpsUniversel", false, travail ? nullptr : DateMiniStockee),
        A("NatPaysCode", 4),
        A("NatVille", 40),
        A("NatLatitude", 4, !travail),
        A("NatLongitude", 5, !travail),
        Logical("NatLatNord"),
        Logical("NatLongEst"),
        A("RevPaysCode", 4),
        A("RevVille", 40),
        A("RevLatitude", 4, !travail),
        A("RevLongitude", 5, !travail),
        Logical("RevLatNord"),
        Logical("RevLongEst"),
        Memo("Commentaire"),
        Number("JourJulien"),
        travail ? Long("IdGroupe")
                : Long("IdGroupe") + QStringLiteral(" REFERENCES Groupe (IdGroupe) ON DELETE RESTRICT ON UPDATE RESTRICT"),
    };
}

QStringList ChampsLieu(bool travail)
{
    // In Lieu these five fields form the primary key. SQLite lets a non-integer primary key hold
    // NULL, so the NOT NULL added when `travail` is false is what keeps each key field filled.
    return {
        A("Nom", 40, !travail),
        A("Latitude", 4, !travail),
        A("Longitude", 5, !travail),
        Logical("LatNord", !travail),
        Logical("LongEst", !travail),
        A("Note", 40),
        A("IdPays", 4),
        Logical("PasExport"),
    };
}

QStringList ChampsTraduction()
{
    // Shared by ExpTraduit, L_Trad and L_TraTmp; each prepends its own NUM column.
    return {
        Long("ELEM"), A("LANG", 3), A("TRADUC", 240), Long("INDICE"), Ts("MAJDAT"),
        A("FOT", 200), A("TEXT", 240), A("FICHE", 30), A("OBJECT", 140), A("TYPE", 30),
    };
}

// The two triggers that refuse to delete a record, or to change its key, while
// `condition` (over OLD) holds; the abort text names the rule for data/dberror.h.
QStringList GardeUtilise(const char* table, const char* cle, const char* condition, const char* abandon)
{
    // The triggers are named abandon + "Suppression" and abandon + "Cle". RAISE(ABORT) fails the
    // statement with the abandon text as its message. The key trigger fires only when the key
    // really changes, and IS NOT counts a change to or from NULL as a change.
    const QString t = QString::fromLatin1(table), c = QString::fromLatin1(cle);
    const QString w = QString::fromLatin1(condition), a = QString::fromLatin1(abandon);
    return {QStringLiteral("CREATE TRIGGER %1Suppression BEFORE DELETE ON %2 WHEN %3 BEGIN SELECT RAISE(ABORT, '%1'); END")
                .arg(a, t, w),
            QStringLiteral("CREATE TRIGGER %1Cle BEFORE UPDATE OF %2 ON %3 WHEN NEW.%2 IS NOT OLD.%2 AND (%4) "
                           "BEGIN SELECT RAISE(ABORT, '%1'); END")
                .arg(a, c, t, w)};
}

QString Guillemets(const QString& nom)
{
    // SQL identifier quoting: inner double quotes are doubled, so a"b becomes "a""b".
    return QLatin1Char('"') + QString(nom).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

void Executer(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql))
        throw ErreurDepuis(q.lastError());
}

// A fresh schema made once in memory: its objects and every table's columns.
struct Reference {
    // Keyed by object name: type, owning table and stored CREATE text.
    QHash<QString, ObjetSchema> objets;
    // Keyed by table name: column names in table order.
    QHash<QString, QStringList> colonnes;
};

QStringList Colonnes(const QSqlDatabase& db, const QString& table);

const Reference& SchemaReference()
{
    // Built on the first call only. If it fails, the cached value stays empty, so this and every
    // later call throws; the build is not retried.
    static const Reference r = [] {
        Reference o;
        const QString nom = QStringLiteral("Kelvarinth3-schema-reference");
        {
            // The inner block ends the `ref` handle before removeDatabase, which Qt requires for
            // the connection to go cleanly.
            QSqlDatabase ref = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
            ref.setDatabaseName(QStringLiteral(":memory:"));
            if (ref.open()) {
                try {
                    // Runs the real creation path, so the reference holds exactly the text SQLite
                    // stores for the statements below.
                    CreeSchemaAstro(ref);
                    o.objets = ObjetsSchema(ref);
                    for (const QString& t : TablesAstro())
                        o.colonnes.insert(t, Colonnes(ref, t));
                } catch (const ErreurBase&) {
                    // A half-built reference is discarded so it can never be compared against.
                    o = Reference{};
                }
            }
            ref.close();
        }
        QSqlDatabase::removeDatabase(nom);
        return o;
    }();
    if (r.objets.isEmpty())
        throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("Schéma de référence impossible à créer."));
    return r;
}

const QHash<QString, ObjetSchema>& ObjetsReference()
{
    return SchemaReference().objets;
}

// A table's definition without its name (a renamed table's name is stored quoted).
QString CorpsTable(const QString& sql)
{
    // The stored text from the first '(' on. After a rename SQLite stores the name quoted: CREATE
    // TABLE "Lieu" ( and CREATE TABLE Lieu ( give the same body, so the table is not rebuilt
    // again.
    return sql.mid(sql.indexOf(QLatin1Char('(')));
}

QStringList Colonnes(const QSqlDatabase& db, const QString& table)
{
    // A table that does not exist gives an empty record, hence an empty list.
    const QSqlRecord rec = db.record(table);
    QStringList c;
    for (int i = 0; i < rec.count(); ++i)
        c << rec.fieldName(i);
    return c;
}

} // namespace

QStringList TablesAstro()
{
    // The 24 tables the program owns. Indexes and triggers on other tables are left alone by
    // AppliqueSchemaCourant, and missing tables are created in this order.
    return {QStringLiteral("Version"),  QStringLiteral("Groupe"),    QStringLiteral("Etre"),
            QStringLiteral("EtreVie"),  QStringLiteral("Pays"),      QStringLiteral("Zone"),
            QStringLiteral("ZoneEte"),  QStringLiteral("PaysEte"),   QStringLiteral("Lieu"),
            QStringLiteral("TranRes"),  QStringLiteral("TranDef"),   QStringLiteral("RevoRes"),
            QStringLiteral("RevoDef"),  QStringLiteral("ExpEtre"),   QStringLiteral("ExpEtre1"),
            QStringLiteral("ExpEtre2"), QStringLiteral("ExpVie2"),   QStringLiteral("ExpLieu"),
            QStringLiteral("ExpTraduit"), QStringLiteral("ExpElement"), QStringLiteral("L_Lang"),
            QStringLiteral("L_Elem"),   QStringLiteral("L_Trad"),    QStringLiteral("L_TraTmp")};
}

QStringList TablesTravailRecherche()
{
    // The four search work tables.
    return {QStringLiteral("TranRes"), QStringLiteral("TranDef"), QStringLiteral("RevoRes"), QStringLiteral("RevoDef")};
}

// Ordered statements of the whole schema. Editing any statement's text makes AppliqueSchemaCourant
// see the existing object as different: a changed column definition rebuilds its table and copies
// every row.
QStringList InstructionsSchemaAstro()
{
    QStringList s;
    // CreeSchemaAstro inserts the single row; LitVersion reads the first by rowid.
    s << Table("Version", {Short("Version", true), A("Commentaire", 200)});

    // AUTOINCREMENT never hands out a number again after its record is deleted; sqlite_sequence
    // keeps the highest number given.
    s << Table("Groupe", {QStringLiteral("IdGroupe INTEGER PRIMARY KEY AUTOINCREMENT CHECK (IdGroupe BETWEEN 1 AND 2147483647)"),
                          A("Libelle", 20, true)});
    // A second classification with the same label fails with a unique-constraint error.
    s << QStringLiteral("CREATE UNIQUE INDEX GroupeLibelle ON Groupe (Libelle)");

    s << Table("Etre", ChampsEtre(false));
    // The restricted delete of a classification looks persons up by it.
    s << QStringLiteral("CREATE INDEX EtreIdGroupe ON Etre (IdGroupe)");
    // The person list's two orders (first name, surname; case ignored, then number):
    // any page of 100 000 persons is read without sorting the table.
    s << QStringLiteral("CREATE INDEX EtrePrenom ON Etre (Prenom COLLATE NOCASE)");
    s << QStringLiteral("CREATE INDEX EtreNom ON Etre (Nom COLLATE NOCASE)");

    // Deleting or renumbering a person does the same to its events. The key allows a single event
    // per person at each instant.
    s << Table("EtreVie", {Long("IdEtre", true) + QStringLiteral(" REFERENCES Etre (IdEtre) ON DELETE CASCADE ON UPDATE CASCADE"),
                           Ts("Date", true), A("Evenement", 80), QStringLiteral("PRIMARY KEY (IdEtre, Date)")});
    s << QStringLiteral("CREATE INDEX DateDesc ON EtreVie (Date DESC)");

    // Comparisons on Nom use the French collation, so PaysNom is ordered by it as well.
    s << Table("Pays", {A("IdPays", 4, true) + QStringLiteral(" PRIMARY KEY"),
                        AColl("Nom", 30, NomCollationFrancaise), A("Anglais", 30), Ts("DebutPays"),
                        A("IdZone", 2), Ts("DebutZone"), A("Note", 80), A("IdGNS", 2)});
    s << QStringLiteral("CREATE INDEX PaysNom ON Pays (Nom)");

    s << Table("Zone", {A("IdZone", 2, true) + QStringLiteral(" PRIMARY KEY"), A("Appellation", 15),
                        Number("Correction"), A("Meridien", 6), A("Note", 20)});

    // A country or a zone that others still need is neither deleted nor re-keyed.
    s << GardeUtilise("Pays", "IdPays", ConditionPaysUtilise, AbandonPaysUtilise);
    s << GardeUtilise("Zone", "IdZone", ConditionFuseauUtilise, AbandonFuseauUtilise);

    // Only an exact duplicate of zone, start and end is refused; periods that overlap with
    // different bounds are accepted.
    s << Table("ZoneEte", {A("IdZoneEte", 2, true), Ts("DateDebut", true), Ts("DateFin", true),
                           Number("Correctif"), A("Note", 80),
                           QStringLiteral("PRIMARY KEY (IdZoneEte, DateDebut, DateFin)")});

    // Correctif is part of the key, hence required: the same country and bounds may appear once
    // per correction value.
    s << Table("PaysEte", {A("IdPays", 4, true), Ts("DateDebut", true), Ts("DateFin", true),
                           Number("Correctif", true), A("Note", 80),
                           QStringLiteral("PRIMARY KEY (IdPays, DateDebut, DateFin, Correctif)")});

    {
        QStringList c = ChampsLieu(false);
        // Two places may share a name when any of their coordinates or hemisphere flags differ.
        c << QStringLiteral("PRIMARY KEY (Nom, Latitude, Longitude, LatNord, LongEst)");
        s << Table("Lieu", c);
        // A country's places in their listing order: a page of a country with 200 000
        // places, and the count of the names before a typed start, read from the index.
        s << QStringLiteral("CREATE INDEX IdPays ON Lieu (IdPays, Nom, Latitude, Longitude, LatNord, LongEst)");
    }

    // Searches' work tables.
    // Names are stored whole ("PART DE FORTUNE", "Demi-quintile"); only the text export
    // cuts them to its columns.
    s << Table("TranRes", {Long("IdTheme"), Long("IdLigne"), TimeCol("Heure"), DateCol("Date"), A("Transit", 40),
                           A("Retro", 1), A("Aspect", 40), A("PointTheme", 60)});
    // The result grids read one run in a chosen order.
    s << QStringLiteral("CREATE INDEX TranResRun ON TranRes (IdTheme, IdLigne)");
    {
        // The flag columns are named from a prefix and a suffix table, one single-character text
        // each: 14 + 12 + 14 + 12 + 12 = 64 flags. The counts are given here by hand, so none may
        // exceed its array's length.
        QStringList c = {Long("IdTheme"), A("Nom", 25), A("Prenom", 20), A("Pseudo", 25), A("Sexe", 1),
                         Ts("TpsUniversel"), Ts("TpsLegal"), Ts("DateDebut"), Ts("DateFin")};
        auto drapeaux = [&c](const char* prefixe, const char* const* suffixes, int n) {
            // Each flag name becomes, for example, "Tra" followed by the suffix at index i.
            for (int i = 0; i < n; ++i)
                c << A((QByteArray(prefixe) + suffixes[i]).constData(), 1);
        };
        drapeaux("Tra", SuffixesAstres, 14);
        drapeaux("Asp", SuffixesAspects, 12);
        drapeaux("SurPla", SuffixesAstres, 14);
        for (int i = 1; i <= 12; ++i)
            c << A((QByteArray("SurMaison") + QByteArray::number(i)).constData(), 1);
        drapeaux("SurSgn", SuffixesSignes, 12);
        s << Table("TranDef", c);
    }
    s << Table("RevoRes", {Long("IdTheme"), Ts("DateHeure"), Long("Age"), A("Annees", 9), A("Ascendant", 10),
                           A("MilieuDuCiel", 10), A("Soleil", 11)});
    s << Table("RevoDef", {Long("IdTheme"), A("Nom", 25), A("Prenom", 20), A("Pseudo", 25), A("Sexe", 1),
                           Ts("TpsUniversel"), Ts("TpsLegal"), A("Recherche", 1), A("Quoi", 10), A("Dans", 10)});

    // Exchange work tables: same fields as the tables they carry, no keys or links.
    {
        // The three tables get identical columns, plus fields for the lookups an export carries as
        // text.
        QStringList c = ChampsEtre(true);
        c << Logical("PasExport") << A("Groupe", 20) << A("NatPays", 30) << A("RevPays", 30);
        s << Table("ExpEtre", c) << Table("ExpEtre1", c) << Table("ExpEtre2", c);
    }
    // No key here either, so duplicate events are accepted.
    s << Table("ExpVie2", {Long("IdEtre"), Ts("Date"), A("Evenement", 80)});
    {
        QStringList c = ChampsLieu(true);
        c << A("Pays", 30);
        s << Table("ExpLieu", c);
    }
    {
        QStringList c = {Long("NUM")};
        c << ChampsTraduction();
        s << Table("ExpTraduit", c);
    }
    s << Table("ExpElement", {A("FOT", 200), Long("NUM"), A("FICHE", 30), A("OBJECT", 140), A("TYPE", 30),
                              A("TEXT", 250), Long("INDICE"), Ts("MAJDAT")});

    // Translation tables.
    s << Table("L_Lang", {A("LANG", 3, true) + QStringLiteral(" PRIMARY KEY"), Memo("NOM")});
    // NUM is the rowid key. The unique IdFOT index allows each FOT once, while NULL FOT values may
    // repeat.
    s << Table("L_Elem", {QStringLiteral("NUM INTEGER NOT NULL PRIMARY KEY CHECK (typeof(NUM) = 'integer' AND NUM BETWEEN -2147483648 AND 2147483647)"),
                          A("FOT", 200), A("TEXT", 250), A("FICHE", 30), A("OBJECT", 140), A("TYPE", 30),
                          Long("INDICE"), Ts("MAJDAT")});
    s << QStringLiteral("CREATE UNIQUE INDEX IdFOT ON L_Elem (FOT)");
    s << QStringLiteral("CREATE INDEX IdTEXT ON L_Elem (TEXT)");
    {
        // L_Trad numbers its own rows, and L_TradElemLang allows one translation of an element per
        // language. L_TraTmp has the same fields with NUM as a plain column.
        QStringList c = {QStringLiteral("NUM INTEGER PRIMARY KEY AUTOINCREMENT CHECK (NUM BETWEEN 1 AND 2147483647)")};
        c << ChampsTraduction();
        s << Table("L_Trad", c);
        s << QStringLiteral("CREATE UNIQUE INDEX L_TradElemLang ON L_Trad (ELEM, LANG)");
        QStringList t = {Long("NUM")};
        t << ChampsTraduction();
        s << Table("L_TraTmp", t);
    }
    return s;
}

void PrepareConnexion(const QSqlDatabase& db)
{
    sqlite3* h = HandleSqlite(db);
    if (!h)
        throw ErreurBase(NatureErreurBase::Autre,
                         QStringLiteral("La connexion n'est pas une base SQLite ouverte: ") + db.databaseName());
    // Constraint failures then name their kind (unique, foreign key, check...).
    sqlite3_extended_result_codes(h, 1);
    // The collation must be known before Pays is created or read.
    if (!EnregistreCollationFrancaise(h))
        throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("Impossible d'enregistrer l'ordre alphabétique français."));
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA foreign_keys = ON")))
        throw ErreurDepuis(q.lastError());
}

// BEGIN IMMEDIATE takes the write lock at once. The statements, the Version row and user_version
// (which is transactional, being part of the file header) are written together or not at all.
void CreeSchemaAstro(const QSqlDatabase& db)
{
    PrepareConnexion(db);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw ErreurDepuis(q.lastError());
    try {
        for (const QString& sql : InstructionsSchemaAstro())
            if (!q.exec(sql))
                throw ErreurDepuis(q.lastError());
        Prepare(q, QStringLiteral("INSERT INTO Version (Version, Commentaire) VALUES (?, ?)"));
        q.addBindValue(VersionBaseAttendue);
        // A null text binds NULL; an empty string would fail the length-1-to-200 check on
        // Commentaire.
        q.addBindValue(QVariant(QMetaType::fromType<QString>()));
        Execute(q);
        q.finish();
        Executer(q, QStringLiteral("PRAGMA user_version = %1").arg(RevisionSchema));
        if (!q.exec(QStringLiteral("COMMIT")))
            throw ErreurDepuis(q.lastError());
    } catch (...) {
        // A fresh query so the rollback does not depend on q's failed state. Its own result is
        // ignored and the first error is the one rethrown. A failed BEGIN never reaches this path,
        // as there is nothing to roll back.
        QSqlQuery r(db);
        r.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

QHash<QString, QStringList> ColonnesSchemaAstro()
{
    // Throws, as SchemaReference does, when the reference could not be built.
    return SchemaReference().colonnes;
}

QHash<QString, ObjetSchema> ObjetsSchema(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    // Only the main schema is read. ESCAPE is needed because '_' is itself a LIKE wildcard, and it
    // excludes SQLite's own objects such as sqlite_sequence. Automatic indexes are skipped because
    // they have no stored sql.
    Executer(q, QStringLiteral("SELECT type, name, tbl_name, sql FROM main.sqlite_schema "
                               "WHERE type IN ('table', 'index', 'trigger') AND sql IS NOT NULL "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    QHash<QString, ObjetSchema> r;
    while (q.next())
        r.insert(q.value(1).toString(), {q.value(0).toString(), q.value(2).toString(), q.value(3).toString()});
    return r;
}

QString LitVersion(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    // An empty string when the table holds no row.
    Prepare(q, QStringLiteral("SELECT Version FROM main.Version ORDER BY rowid LIMIT 1"));
    Execute(q);
    return q.next() ? q.value(0).toString() : QString();
}

int RevisionBase(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    // SQLite starts user_version at 0, so a file never stamped reads as revision 0.
    Executer(q, QStringLiteral("PRAGMA user_version"));
    return q.next() ? q.value(0).toInt() : 0;
}

// Opens no transaction of its own, so a failure partway keeps what was already done unless the
// caller's transaction rolls it back. Returns readable lines describing each change made.
QStringList AppliqueSchemaCourant(const QSqlDatabase& db)
{
    const QHash<QString, ObjetSchema>& ref = ObjetsReference();
    const QHash<QString, ObjetSchema> avant = ObjetsSchema(db);
    QSqlQuery q(db);
    QStringList fait;

    QStringList aRefaire, aCreer;
    // For example, a table that exists but whose column list differs from the reference goes to
    // aRefaire, and a table absent from the file goes to aCreer.
    for (const QString& t : TablesAstro()) {
        const auto it = avant.constFind(t);
        if (it == avant.cend())
            aCreer << t;
        else if (it->type != QLatin1String("table"))
            throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("%1 n'est pas une table.").arg(t));
        else if (CorpsTable(it->sql) != CorpsTable(ref.value(t).sql))
            aRefaire << t;
    }

    // Indexes and triggers of the program's tables that differ from the current ones
    // go. While a table is rebuilt every trigger goes: a trigger that names a table
    // being replaced would stop its renaming.
    for (auto it = avant.cbegin(); it != avant.cend(); ++it) {
        const bool index = it->type == QLatin1String("index");
        const bool declencheur = it->type == QLatin1String("trigger");
        if ((!index && !declencheur) || !TablesAstro().contains(it->table))
            continue;
        // An object kept unchanged but dropped only because its table is rebuilt, or because
        // triggers are going, is not logged, and is recreated later without a log line either.
        const bool identique = ref.contains(it.key()) && ref.value(it.key()).sql == it->sql;
        if (identique && !aRefaire.contains(it->table) && !(declencheur && !aRefaire.isEmpty()))
            continue;
        Executer(q, (index ? QStringLiteral("DROP INDEX ") : QStringLiteral("DROP TRIGGER ")) + Guillemets(it.key()));
        if (!identique)
            fait << (index ? QStringLiteral("index %1 supprimé") : QStringLiteral("déclencheur %1 supprimé")).arg(it.key());
    }

    for (const QString& t : aRefaire) {
        const QString definition = ref.value(t).sql;
        // The new table is built beside the old under this name; any such table already in the
        // file is dropped first.
        const QString temporaire = t + QStringLiteral("_maj");
        // The numbering of an AutoInc table goes on from where it was.
        std::optional<qint64> sequence;
        if (definition.contains(QLatin1String("AUTOINCREMENT"))) {
            Prepare(q, QStringLiteral("SELECT seq FROM main.sqlite_sequence WHERE name = ?"));
            q.addBindValue(t);
            Execute(q);
            if (q.next())
                sequence = q.value(0).toLongLong();
            q.finish();
        }
        Executer(q, QStringLiteral("DROP TABLE IF EXISTS ") + Guillemets(temporaire));
        Executer(q, QStringLiteral("CREATE TABLE ") + Guillemets(temporaire) + QLatin1Char(' ') + CorpsTable(definition));
        QStringList communes;
        const QStringList anciennes = Colonnes(db, t);
        for (const QString& c : Colonnes(db, temporaire))
            if (anciennes.contains(c))
                communes << Guillemets(c);
        const QString liste = communes.join(QStringLiteral(", "));
        // Columns are matched by name: a dropped column's data is lost and a new one receives
        // NULL. The copy therefore fails if a new NOT NULL column has no counterpart or a row
        // breaks a new check, and that failure ends the whole update.
        Executer(q, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(Guillemets(temporaire), liste, Guillemets(t)));
        // Read now, before the next statement on q replaces the count.
        const int lignes = q.numRowsAffected();
        Executer(q, QStringLiteral("DROP TABLE ") + Guillemets(t));
        Executer(q, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Guillemets(temporaire), Guillemets(t)));
        // Example: an old seq of 57 with a highest copied number of 40 keeps 57, so the next
        // number is 58. Deleting the row first leaves a single sequence row for the table,
        // whatever the copy and the rename left behind.
        if (sequence) {
            Prepare(q, QStringLiteral("DELETE FROM main.sqlite_sequence WHERE name = ?"));
            q.addBindValue(t);
            Execute(q);
            Prepare(q, QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) "
                                      "VALUES (?, max(?, (SELECT ifnull(max(rowid), 0) FROM %1)))").arg(Guillemets(t)));
            q.addBindValue(t);
            q.addBindValue(*sequence);
            Execute(q);
        }
        fait << QStringLiteral("table %1 refaite (%2 enregistrements)").arg(t).arg(lignes);
    }
    for (const QString& t : aCreer) {
        // Missing tables are created from the reference's exact text, so later comparisons find
        // them identical.
        Executer(q, ref.value(t).sql);
        fait << QStringLiteral("table %1 créée").arg(t);
    }

    // The current indexes and triggers, in the order of the schema.
    const QHash<QString, ObjetSchema> presents = ObjetsSchema(db);
    for (const QString& sql : InstructionsSchemaAstro()) {
        const bool index = sql.startsWith(QLatin1String("CREATE INDEX")) || sql.startsWith(QLatin1String("CREATE UNIQUE INDEX"));
        const bool declencheur = sql.startsWith(QLatin1String("CREATE TRIGGER"));
        if (!index && !declencheur)
            continue;
        // "CREATE [UNIQUE] INDEX name ..." or "CREATE TRIGGER name ...".
        const QStringList mots = sql.split(QLatin1Char(' '));
        const QString nom = mots.value(mots.indexOf(index ? QStringLiteral("INDEX") : QStringLiteral("TRIGGER")) + 1);
        if (presents.contains(nom))
            continue;
        Executer(q, sql);
        // Logged only when the object is new or its text changed; one that was dropped and put
        // back unchanged stays silent.
        if (!avant.contains(nom) || avant.value(nom).sql != sql)
            fait << (index ? QStringLiteral("index %1 créé") : QStringLiteral("déclencheur %1 créé")).arg(nom);
    }

    // Every link still leads somewhere.
    Executer(q, QStringLiteral("PRAGMA main.foreign_key_check"));
    if (q.next())
        throw ErreurBase(NatureErreurBase::CleEtrangere,
                         QStringLiteral("La table %1 fait référence à un enregistrement absent de la table %2.")
                             .arg(q.value(0).toString(), q.value(2).toString()));
    q.finish();
    // Stamped last, so any failure above leaves the old revision.
    Executer(q, QStringLiteral("PRAGMA user_version = %1").arg(RevisionSchema));
    return fait;
}

// Refuses an existing file, so a user's database is never overwritten.
void CreeBaseAstro(const QString& fichier)
{
    if (QFileInfo::exists(fichier))
        throw ErreurBase(NatureErreurBase::Autre,
                         QStringLiteral("Le fichier \"%1\" existe déjà.").arg(fichier));
    // A unique connection name avoids clashing with any other connection open in the process.
    const QString nom = QStringLiteral("CreeBaseAstro-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(fichier);
        try {
            if (!db.open())
                throw ErreurDepuis(db.lastError());
            CreeSchemaAstro(db);
        } catch (...) {
            db.close();
            // The handle is released before removeDatabase, and only then is the partly made file
            // deleted; the file was created by open() or by the schema statements.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nom);
            QFile::remove(fichier);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nom);
}

} // namespace kelvarinth
