/*
 * Builds the label and value rows that describe a database for display: a header of alias, folder,
 * version and temporary folder, then one row per table with its record count. The main database
 * walks a fixed list of tables, each with a category, while the GNS database reads its table names
 * from the SQLite schema in creation order. Every count goes through Compte, which puts the error
 * text in place of the number when the count fails, so one unreadable table does not stop the
 * list.
 */
#include "data/maintenance/informations.h"

#include "data/dberror.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace kelvarinth {

namespace {

// Pairs a table name with the category shown in parentheses on that table's row.
struct TableCategorie {
    const char* table;
    const char* categorie;
};

// The order of this array is the display order. Table names are read as Latin-1 and categories as
// UTF-8, because the categories hold accented letters.
const TableCategorie TablesInformation[] = {
    {"Etre", "coord. natales"}, {"EtreVie", "évènements"}, {"Groupe", "classifications"}, {"Pays", "pays"},
    {"Lieu", "lieux"},          {"PaysEte", "horaires"},   {"Zone", "horaires"},          {"ZoneEte", "horaires"},
    {"TranDef", "temporaire"},  {"TranRes", "temporaire"}, {"RevoDef", "temporaire"},     {"RevoRes", "temporaire"},
    {"ExpEtre2", "export-import"}, {"ExpVie2", "export-import"}, {"ExpLieu", "export-import"},
    {"ExpEtre", "export-import"}, {"L_Lang", "traductions"}, {"L_Elem", "traductions"}, {"L_Trad", "traductions"},
    {"ExpElement", "import"},   {"ExpTraduit", "import-export"},
};

QString Compte(const QSqlDatabase& db, const QString& table)
{
    // Names from the program's own list or from the file's schema, quoted.
    QSqlQuery q(db);
    // Doubling each double quote inside the name keeps it a single quoted identifier: a"b becomes
    // "a""b".
    if (!q.exec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\""))))
        || !q.next())
        return ErreurDepuis(q.lastError()).texte();
    return q.value(0).toString();
}

void Entete(LignesInformation& r, const char* alias, const QString& dossier, const QString& version)
{
    r.emplace_back(QStringLiteral("Alias"), QString::fromLatin1(alias));
    // The path gets native separators first and is then lowered, so the value differs from the
    // case of the path on disk.
    r.emplace_back(QStringLiteral("Dossier de la base de données"), QDir::toNativeSeparators(dossier).toLower());
    r.emplace_back(QStringLiteral("Version de la base de données"), version);
    r.emplace_back(QStringLiteral("Dossier temporaire du moteur de base"), QDir::toNativeSeparators(QDir::tempPath()).toLower());
}

} // namespace

LignesInformation InformationsBaseAstro(const QSqlDatabase& db, const QString& dossier, const QString& version)
{
    LignesInformation r;
    // Each of the two builders passes its own alias to Entete.
    Entete(r, "BDAST13", dossier, version);
    for (const TableCategorie& t : TablesInformation) {
        const QString table = QString::fromLatin1(t.table);
        r.emplace_back(QStringLiteral("Table ") + table.toLower(), QStringLiteral("(") + QString::fromUtf8(t.categorie)
                                                                       + QStringLiteral(") ") + Compte(db, table)
                                                                       + QStringLiteral(" enregistrement"));
    }
    return r;
}

LignesInformation InformationsBaseGns(const QSqlDatabase& db, const QString& dossier, const QString& version)
{
    LignesInformation r;
    Entete(r, "BDGNS02", dossier, version);
    QSqlQuery q(db);
    QStringList tables;
    // The underscore is a LIKE wildcard, so it is escaped to skip only SQLite's own sqlite_
    // tables. Ordering by rowid lists the tables in the order they were created.
    if (q.exec(QStringLiteral("SELECT name FROM main.sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                              "ORDER BY rowid")))
        while (q.next())
            tables << q.value(0).toString();
    // Releases the result set before Compte runs its own queries on the same connection.
    q.finish();
    for (const QString& t : tables)
        r.emplace_back(QStringLiteral("Table ") + t.toLower(),
                       QStringLiteral("(lieux GNS) ") + Compte(db, t) + QStringLiteral(" enregistrement"));
    return r;
}

} // namespace kelvarinth
