/*
 * Checks and rebuilds the tables of an SQLite file through a connection of its own, which the
 * constructor opens under a unique name and the destructor removes. Tables lists the user tables
 * except the three working tables. Descripteur summarises the structure of one table. Verifie runs
 * quick_check, integrity_check, foreign_key_check and a count, then maps the outcome to a code.
 * Reconstruit, inside one write transaction, copies the rows that LitTable can read on a second
 * read-only connection into a fresh table. It sends refused rows to KEYVIOL or PROBLEM, then swaps
 * the new table in and restores the indexes, triggers and AUTOINCREMENT sequence. The file is
 * backed up once per object, before its first rebuild.
 */
#include "data/maintenance/verification.h"

#include "data/collation.h"
#include "data/dberror.h"
#include "data/gnsbase.h"
#include "data/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <sqlite3.h>

#include <optional>

namespace kelvarinth {

namespace {

// Working tables made by the rebuild: one for key violations, one for other refused rows, and the
// new table being filled. Tables leaves all three out.
const char TableCles[] = "KEYVIOL";
const char TableProblemes[] = "PROBLEM";
const char TableNeuve[] = "Rebuild";

QString Guillemets(const QString& nom)
{
    // Doubles inner quotes so the name stays one identifier: a"b becomes "a""b".
    return QLatin1Char('"') + QString(nom).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

void Executer(QSqlQuery& q, const QString& sql)
{
    // Runs unprepared SQL and raises any failure as ErreurBase.
    if (!q.exec(sql))
        throw ErreurDepuis(q.lastError());
}

void Signale(const ProgressionVerification& p, PhaseVerification phase, int pourcent)
{
    // The progress callback is optional.
    if (p)
        p(phase, pourcent);
}

// A line of integrity_check that speaks of an index only: the rows themselves are sound.
bool DefautIndexSeul(const QString& ligne)
{
    // Verifie sets only its index flag for such lines, which leads to VerifIndexSeuls instead of
    // VerifReconstruire.
    return ligne.contains(QLatin1String("missing from index")) || ligne.contains(QLatin1String("wrong # of entries in index"));
}

// A stored value as JSON: numbers and texts as they are, blobs in hexadecimal.
QJsonValue ValeurJson(const QVariant& v)
{
    // A NULL value still carries a column type, so the test comes before the switch. Without it, a
    // NULL would show as 0 or an empty text.
    if (v.isNull())
        return QJsonValue::Null;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QJsonValue(v.toLongLong());
    case QMetaType::Double:
        return QJsonValue(v.toDouble());
    case QMetaType::QByteArray:
        // The bytes 0x01 0xFF become "X'01ff'", in the lowercase hex that toHex produces.
        return QJsonValue(QStringLiteral("X'") + QString::fromLatin1(v.toByteArray().toHex()) + QLatin1Char('\''));
    default:
        return QJsonValue(v.toString());
    }
}

// Fields before premier are left out; Reconstruit passes 0 to keep every field.
QString ValeursJson(const QSqlRecord& r, int premier)
{
    QJsonObject o;
    for (int i = premier; i < r.count(); ++i)
        o.insert(r.fieldName(i), ValeurJson(r.value(i)));
    // QJsonObject keeps its keys sorted, so the columns come out in alphabetical order rather than
    // table order.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The declared size of a column in bytes, read from its definition in the table's
// statement: Alpha(n) n, Short 2, Long 4, Logical 1, Number and timestamps 8, Memo 10.
int TailleColonne(const QString& sqlTable, const QString& colonne, const QString& type)
{
    // The pattern finds the column name after the start of the text, a parenthesis or a comma,
    // with or without quotes, then an uppercase type word. It captures the rest of the definition
    // up to the next comma, e.g. "Nom" TEXT CHECK (length(Nom) BETWEEN 1 AND 40) gives a size of
    // 40.
    const QRegularExpression definition(QStringLiteral("(?:^|[(,])\\s*\"?%1\"?\\s+[A-Z]+([^,]*)")
                                            .arg(QRegularExpression::escape(colonne)));
    const QString reste = definition.match(sqlTable).captured(1);
    // An integer restricted by "IN (0" counts 1 byte, one bounded by 32767 counts 2, and any other
    // integer counts 4.
    if (type == QLatin1String("INTEGER")) {
        if (reste.contains(QLatin1String("IN (0")))
            return 1;
        if (reste.contains(QLatin1String("32767")))
            return 2;
        return 4;
    }
    if (type == QLatin1String("REAL") || reste.contains(QLatin1String("GLOB")))
        return 8;
    const QRegularExpressionMatch n = QRegularExpression(QStringLiteral("BETWEEN 1 AND (\\d+)")).match(reste);
    if (n.hasMatch())
        return n.captured(1).toInt();
    // Anything not matched above is counted as 10 bytes.
    return 10;
}

// The rows of a table as far as they can be read, each with its row number first
// (NULL for a table without them), and whether its pages or its indexes are damaged.
struct LectureTable {
    QStringList colonnes;
    std::vector<QVariantList> lignes;
    bool pagesEndommagees = false;
    QString erreur;  // why the reading stopped early
};

// Opens a read-only connection under a unique name, so that it never collides with the checking
// connection. The connection is closed inside the inner scope so that no handle remains when
// removeDatabase runs.
LectureTable LitTable(const QString& fichier, const QString& table)
{
    LectureTable l;
    const QString nom = QStringLiteral("lecture-verification-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(fichier);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        try {
            if (!db.open())
                throw ErreurDepuis(db.lastError());
            PrepareConnexion(db);
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // The check is limited to this table. Refused CHECK or NULL values are ignored because
            // they do not damage pages.
            Prepare(q, QStringLiteral("SELECT * FROM pragma_quick_check(?)"));
            q.addBindValue(table);
            if (!q.exec()) {
                l.pagesEndommagees = true;
            } else {
                // A refused value is not damage to the pages.
                while (q.next())
                    if (q.value(0).toString() != QLatin1String("ok")
                        && !q.value(0).toString().startsWith(QLatin1String("CHECK constraint"))
                        && !q.value(0).toString().startsWith(QLatin1String("NULL value")))
                        l.pagesEndommagees = true;
                // An error while stepping through the check counts as damage too.
                l.pagesEndommagees = l.pagesEndommagees || q.lastError().isValid();
            }
            q.finish();
            // The columns come from the definition: damage may stop the first row.
            Prepare(q, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
            q.addBindValue(table);
            Execute(q);
            while (q.next())
                l.colonnes << q.value(0).toString();
            q.finish();
            // Rows of a table without row numbers are read without them.
            const bool avecRowid = q.prepare(QStringLiteral("SELECT rowid FROM main.%1 LIMIT 0").arg(Guillemets(table)));
            q.finish();
            // One more value than the columns, for the leading rowid or NULL.
            const int n = int(l.colonnes.size()) + 1;
            // Appends rows until next() stops. It returns true at the real end and false on an
            // error, keeping only the first error text.
            auto lit = [&](QSqlQuery& lecture) {
                while (lecture.next()) {
                    QVariantList v;
                    v.reserve(n);
                    for (int i = 0; i < n; ++i)
                        v << lecture.value(i);
                    l.lignes.push_back(std::move(v));
                }
                if (!lecture.lastError().isValid())
                    return true;
                if (l.erreur.isEmpty())
                    l.erreur = ErreurDepuis(lecture.lastError()).texte();
                l.pagesEndommagees = true;
                return false;
            };
            if (!avecRowid) {
                // Without row numbers there is one pass only and no way to step past damage.
                Prepare(q, QStringLiteral("SELECT NULL, * FROM main.%1").arg(Guillemets(table)));
                if (!q.exec() || !lit(q))
                    l.erreur = l.erreur.isEmpty() ? ErreurDepuis(q.lastError()).texte() : l.erreur;
                l.pagesEndommagees = l.pagesEndommagees || !l.erreur.isEmpty();
            } else {
                // In row number order; a damaged page is stepped over by seeking the first
                // number beyond it that the table's upper pages still lead to.
                QSqlQuery essai(db);
                essai.setForwardOnly(true);
                // True when the query for the first rowid above apres runs without error, whether
                // or not such a row exists.
                auto lisible = [&](qint64 apres) {
                    Prepare(essai, QStringLiteral("SELECT rowid FROM main.%1 WHERE rowid > ? ORDER BY rowid LIMIT 1").arg(Guillemets(table)));
                    essai.addBindValue(apres);
                    const bool ok = essai.exec() && (essai.next() || !essai.lastError().isValid()) && !essai.lastError().isValid();
                    essai.finish();
                    return ok;
                };
                // The largest rowid is the limit of the search past damage. An empty table gives
                // nullopt.
                std::optional<qint64> dernier;
                {
                    Executer(essai, QStringLiteral("SELECT max(rowid) FROM main.") + Guillemets(table));
                    dernier = essai.next() && !essai.value(0).isNull() ? std::optional<qint64>(essai.value(0).toLongLong()) : std::nullopt;
                    essai.finish();
                }
                qint64 depuis = -1;
                // The reading starts below the smallest rowid and never above -1. A smallest rowid
                // of -5 gives a start of -6, so negative numbers are read too.
                if (essai.exec(QStringLiteral("SELECT min(rowid) FROM main.") + Guillemets(table)) && essai.next()
                    && !essai.value(0).isNull())
                    depuis = qMin<qint64>(-1, essai.value(0).toLongLong() - 1);
                essai.finish();
                // Each round reads from depuis onward until the end or an error, with at most
                // 10000 rounds.
                for (int tour = 0; tour < 10000; ++tour) {
                    Prepare(q, QStringLiteral("SELECT rowid, * FROM main.%1 WHERE rowid > ? ORDER BY rowid").arg(Guillemets(table)));
                    q.addBindValue(depuis);
                    const bool fini = q.exec() && lit(q);
                    // The last row read becomes the new start, so a later round never reads a row
                    // twice.
                    if (!l.lignes.empty())
                        depuis = qMax(depuis, l.lignes.back().front().toLongLong());
                    q.finish();
                    if (fini)
                        break;
                    if (l.erreur.isEmpty())
                        l.erreur = ErreurDepuis(q.lastError()).texte();
                    l.pagesEndommagees = true;
                    // Stops when the table had no rows or when the reading already reached the
                    // largest rowid.
                    if (!dernier || depuis >= *dernier)
                        break;
                    // The first start past the damage: doubling steps, then halving.
                    qint64 mauvais = depuis, pas = 1, bon = depuis;
                    bool trouve = false;
                    while (!trouve) {
                        // Starting from a damaged start of 100, the probes are 101, 103, 107, 115
                        // and so on, and a probe goes straight to dernier - 1 once the gap is
                        // within the step.
                        const qint64 x = (*dernier - mauvais <= pas) ? *dernier - 1 : mauvais + pas;
                        if (lisible(x)) {
                            bon = x;
                            trouve = true;
                        } else if (x >= *dernier - 1) {
                            // If even dernier - 1 is unreadable, the rest of the table is given
                            // up.
                            break;
                        } else {
                            mauvais = x;
                            pas *= 2;
                        }
                    }
                    if (!trouve)
                        break;
                    // Bisection keeps mauvais unreadable and bon readable. When the two are
                    // adjacent, bon is the lowest readable start found.
                    while (bon - mauvais > 1) {
                        const qint64 milieu = mauvais + (bon - mauvais) / 2;
                        (lisible(milieu) ? bon : mauvais) = milieu;
                    }
                    depuis = bon;
                }
            }
        } catch (const ErreurBase& e) {
            l.erreur = e.texte();
            l.pagesEndommagees = true;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nom);
    // A table with no readable columns is an error. Otherwise the rows read so far are returned
    // even when erreur is set.
    if (l.colonnes.isEmpty())
        throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("Table %1 illisible: %2").arg(table, l.erreur));
    return l;
}

// Name and CREATE statement of an index or trigger that must be dropped and recreated.
struct ObjetLie {
    QString nom, sql;
};

} // namespace

// Text of a code from Verifie; any unknown code reads as a failed check.
QString TexteResultatVerification(int code)
{
    const QString reconstruire = QStringLiteral("Nécessité de reconstruire la table");
    switch (code) {
    case VerifSansErreur:
        return QStringLiteral("Table sans erreurs");
    case VerifReconstruire:
        return QStringLiteral("Vérification terminée") + QStringLiteral(". ") + reconstruire + QStringLiteral(".");
    case VerifImpossible:
        return QStringLiteral("La vérification n'a pas pu être effectuée") + QStringLiteral(". ") + reconstruire
            + QStringLiteral(".");
    case VerifIndexSeuls:
        return reconstruire;
    case VerifNonReconstructible:
        return QStringLiteral("La table ne peut pas être reconstruite");
    default:
        return QStringLiteral("Vérification échouée");
    }
}

VerificationTables::VerificationTables(const QString& fichier)
    : fichier_(fichier), connexion_(QStringLiteral("verification-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // The existence test comes first because SQLite creates an empty database when asked to open a
    // missing path.
    if (!QFileInfo(fichier).isFile())
        throw ErreurBase(NatureErreurBase::Autre,
                         QStringLiteral("Base de données introuvable : \"%1\"").arg(QDir::toNativeSeparators(fichier)));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connexion_);
    db.setDatabaseName(fichier);
    try {
        if (!db.open())
            throw ErreurDepuis(db.lastError());
        // The French collation: the index of country names cannot be checked without it.
        PrepareConnexion(db);
    } catch (...) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connexion_);
        throw;
    }
}

VerificationTables::~VerificationTables()
{
    {
        // The false argument looks the connection up without opening it.
        QSqlDatabase db = QSqlDatabase::database(connexion_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connexion_);
}

QStringList VerificationTables::Tables() const
{
    QSqlQuery q(QSqlDatabase::database(connexion_, false));
    // Skips SQLite's own tables and the three working tables, in creation order.
    Prepare(q, QStringLiteral("SELECT name FROM main.sqlite_schema WHERE type = 'table' "
                              "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name NOT IN (?, ?, ?) ORDER BY rowid"));
    q.addBindValue(QString::fromLatin1(TableCles));
    q.addBindValue(QString::fromLatin1(TableProblemes));
    q.addBindValue(QString::fromLatin1(TableNeuve));
    Execute(q);
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    // An error met while stepping through the rows is raised too.
    if (q.lastError().isValid())
        throw ErreurDepuis(q.lastError());
    return r;
}

DescripteurTable VerificationTables::Descripteur(const QString& table) const
{
    const QSqlDatabase db = QSqlDatabase::database(connexion_, false);
    QSqlQuery q(db);
    Prepare(q, QStringLiteral("SELECT sql FROM main.sqlite_schema WHERE type = 'table' AND name = ?"));
    q.addBindValue(table);
    Execute(q);
    if (!q.next())
        throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("Table %1 absente.").arg(table));
    const QString sql = q.value(0).toString();
    q.finish();

    DescripteurTable d;
    Prepare(q, QStringLiteral("SELECT name, upper(type), \"notnull\" FROM pragma_table_info(?)"));
    q.addBindValue(table);
    Execute(q);
    while (q.next()) {
        ++d.champs;
        // The record size is the sum of the TailleColonne values read from the table's CREATE
        // text.
        d.tailleEnregistrement += TailleColonne(sql, q.value(0).toString(), q.value(1).toString());
        if (q.value(2).toInt() != 0)
            ++d.validites;
    }
    // The count of validity rules adds the NOT NULL columns to the CHECK clauses found in the
    // text, with or without a space before the parenthesis.
    d.validites += int(sql.count(QLatin1String("CHECK (")) + sql.count(QLatin1String("CHECK(")));
    Prepare(q, QStringLiteral("SELECT count(*) FROM pragma_index_list(?)"));
    q.addBindValue(table);
    Execute(q);
    d.index = q.next() ? q.value(0).toInt() : 0;
    // A foreign key over several columns has one line per column with the same id, so DISTINCT
    // counts each constraint once.
    Prepare(q, QStringLiteral("SELECT count(DISTINCT id) FROM pragma_foreign_key_list(?)"));
    q.addBindValue(table);
    Execute(q);
    d.references = q.next() ? q.value(0).toInt() : 0;
    Executer(q, QStringLiteral("PRAGMA user_version"));
    d.versionRestructuration = q.next() ? q.value(0).toInt() : 0;
    Executer(q, QStringLiteral("PRAGMA encoding"));
    const QString codage = q.next() ? q.value(0).toString() : QString();
    // The encoding maps to the code page numbers 1200 (UTF-16LE), 1201 (UTF-16BE) or otherwise
    // 65001 (UTF-8).
    d.pageCode = codage == QLatin1String("UTF-16le") ? 1200 : codage == QLatin1String("UTF-16be") ? 1201 : 65001;
    Executer(q, QStringLiteral("PRAGMA page_size"));
    // A page size of 4096 gives 4.
    d.tailleBlocsKo = q.next() ? q.value(0).toInt() / 1024 : 0;
    // The library version number is X*1000000+Y*1000+Z, so 3045001 gives 3.
    d.niveau = sqlite3_libversion_number() / 1000000;
    return d;
}

ResultatVerification VerificationTables::Verifie(const QString& table, const ProgressionVerification& progression)
{
    ResultatVerification r;
    const QSqlDatabase db = QSqlDatabase::database(connexion_, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);

    // Header: the table's definition must be readable.
    Signale(progression, PhaseVerification::Entete, 0);
    try {
        Prepare(q, QStringLiteral("SELECT count(*) FROM main.sqlite_schema WHERE type = 'table' AND name = ?"));
        q.addBindValue(table);
        Execute(q);
        // A table that does not exist cannot be rebuilt either.
        if (!q.next() || q.value(0).toInt() == 0) {
            r.code = VerifNonReconstructible;
            r.defauts << QStringLiteral("Table %1 absente.").arg(table);
            return r;
        }
        q.finish();
    } catch (const ErreurBase& e) {
        // Not a database, or its schema cannot be read: nothing can be checked.
        r.code = VerifEchouee;
        r.defauts << e.texte();
        return r;
    }

    bool donnees = false, index = false;
    QSet<QString> vus;
    // Each check's lines, "ok" left out; an error of the check itself is damage.
    auto verifie = [&](const QString& sql) {
        Prepare(q, sql);
        q.addBindValue(table);
        Execute(q);
        while (q.next()) {
            const QString ligne = q.value(0).toString();
            if (ligne == QLatin1String("ok") || vus.contains(ligne))
                continue;
            vus.insert(ligne);
            r.defauts << ligne;
            (DefautIndexSeul(ligne) ? index : donnees) = true;
        }
        if (q.lastError().isValid())
            throw ErreurDepuis(q.lastError());
        q.finish();
    };
    try {
        verifie(QStringLiteral("SELECT * FROM pragma_quick_check(?)"));
        Signale(progression, PhaseVerification::Entete, 100);
        Signale(progression, PhaseVerification::Index, 0);
        verifie(QStringLiteral("SELECT * FROM pragma_integrity_check(?)"));
        Signale(progression, PhaseVerification::Index, 100);
        Signale(progression, PhaseVerification::Donnees, 0);
        // Each row whose foreign key leads nowhere is reported with its rowid and parent table,
        // and marks the data as damaged.
        Prepare(q, QStringLiteral("SELECT rowid, parent FROM pragma_foreign_key_check(?)"));
        q.addBindValue(table);
        Execute(q);
        while (q.next()) {
            r.defauts << QStringLiteral("%1 enregistrement %2: référence absente dans la table %3")
                             .arg(table, q.value(0).toString(), q.value(1).toString());
            donnees = true;
        }
        if (q.lastError().isValid())
            throw ErreurDepuis(q.lastError());
        q.finish();
        // Counting the rows reads the whole table, so damage met by the count is raised as well.
        Executer(q, QStringLiteral("SELECT count(*) FROM main.") + Guillemets(table));
        r.enregistrements = q.next() ? q.value(0).toLongLong() : 0;
        if (q.lastError().isValid())
            throw ErreurDepuis(q.lastError());
        q.finish();
        Signale(progression, PhaseVerification::Donnees, 100);
    } catch (const ErreurBase& e) {
        q.finish();
        r.defauts << e.texte();
        r.code = VerifImpossible;
        return r;
    }
    // A data defect outranks a defect of the indexes alone.
    r.code = donnees ? VerifReconstruire : index ? VerifIndexSeuls : VerifSansErreur;
    return r;
}

ResultatReconstruction VerificationTables::Reconstruit(const QString& table, const ProgressionVerification& progression)
{
    ResultatReconstruction r;
    QSqlDatabase db = QSqlDatabase::database(connexion_, false);
    QSqlQuery q(db);
    Signale(progression, PhaseVerification::Reconstruction, 0);
    // A dropped table must not take its dependants' rows with it (events follow their
    // person): links are off during the rebuild and checked on the new table instead.
    // The switch has no effect inside a transaction, so it goes around it.
    if (!q.exec(QStringLiteral("PRAGMA foreign_keys = OFF"))) {
        r.erreur = ErreurDepuis(q.lastError()).texte();
        return r;
    }
    bool transaction = false;
    try {
        // The write lock is taken first: nobody changes the file while it is copied.
        Executer(q, QStringLiteral("BEGIN IMMEDIATE"));
        transaction = true;
        // The backup lies beside the file. It is copied only once per object, and later rebuilds
        // report the same path.
        const QString sauvegarde = QFileInfo(fichier_).absoluteDir().filePath(NomSauvegarde());
        if (!sauvegardeFaite_) {
            CopieFichierSur(fichier_, sauvegarde);
            sauvegardeFaite_ = true;
            r.messages << QStringLiteral("Copie de sauvegarde: \"%1\"").arg(QDir::toNativeSeparators(sauvegarde));
        }
        r.sauvegarde = sauvegarde;

        // The rows are read on a connection of their own, under the write lock taken
        // above: damage met by a read would stop every later write of this transaction.
        const LectureTable lecture = LitTable(fichier_, table);
        const bool pagesEndommagees = lecture.pagesEndommagees;

        Prepare(q, QStringLiteral("SELECT sql FROM main.sqlite_schema WHERE type = 'table' AND name = ?"));
        q.addBindValue(table);
        Execute(q);
        if (!q.next() || q.value(0).toString().isEmpty())
            throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("Table %1 absente.").arg(table));
        const QString definition = q.value(0).toString();
        q.finish();
        // The definition from its first parenthesis is reused for the new table, so only the table
        // name changes.
        const qsizetype parenthese = definition.indexOf(QLatin1Char('('));
        if (parenthese < 0)
            throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("Définition de la table %1 illisible.").arg(table));

        // The table's indexes and every trigger: a trigger naming the table would stop
        // its renaming, so all of them go and come back.
        std::vector<ObjetLie> index, declencheurs;
        Prepare(q, QStringLiteral("SELECT name, sql FROM main.sqlite_schema WHERE type = 'index' AND tbl_name = ? "
                                  "AND sql IS NOT NULL ORDER BY rowid"));
        q.addBindValue(table);
        Execute(q);
        while (q.next())
            index.push_back({q.value(0).toString(), q.value(1).toString()});
        Executer(q, QStringLiteral("SELECT name, sql FROM main.sqlite_schema WHERE type = 'trigger' AND sql IS NOT NULL "
                                   "ORDER BY rowid"));
        while (q.next())
            declencheurs.push_back({q.value(0).toString(), q.value(1).toString()});
        q.finish();

        // The numbering of an AutoInc table goes on from where it was.
        std::optional<qint64> sequence;
        // The AUTOINCREMENT test is done on the text of the definition.
        if (definition.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive)) {
            Prepare(q, QStringLiteral("SELECT seq FROM main.sqlite_sequence WHERE name = ?"));
            q.addBindValue(table);
            Execute(q);
            if (q.next())
                sequence = q.value(0).toLongLong();
            q.finish();
        }

        for (const ObjetLie& d : declencheurs)
            Executer(q, QStringLiteral("DROP TRIGGER main.") + Guillemets(d.nom));
        // Removes the table's schema lines directly, so the damaged pages are not walked the way
        // DROP TABLE would walk them. The pages stay allocated until the VACUUM at the end.
        auto oteDefinitions = [&] {
            Executer(q, QStringLiteral("PRAGMA writable_schema = ON"));
            Prepare(q, QStringLiteral("DELETE FROM main.sqlite_schema WHERE tbl_name = ? AND type IN ('table', 'index')"));
            q.addBindValue(table);
            Execute(q);
            // The connection reads its schema again.
            Executer(q, QStringLiteral("PRAGMA writable_schema = RESET"));
            Executer(q, QStringLiteral("PRAGMA writable_schema = OFF"));
        };
        const QString neuve = Guillemets(QString::fromLatin1(TableNeuve));
        // A Rebuild table left over from an earlier run is dropped first.
        Executer(q, QStringLiteral("DROP TABLE IF EXISTS main.") + neuve);
        Executer(q, QStringLiteral("CREATE TABLE main.") + neuve + QLatin1Char(' ') + definition.mid(parenthese));
        // The indexes are made on the new table before the copy, under names of their
        // own: a repeated value of a unique index is then refused row by row, like a
        // repeated key. They take their real names once the old table is gone.
        const QRegularExpression surTable(QStringLiteral("^(CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+).*?\\s+ON\\s+(\"?)%1\\2\\s*\\(")
                                              .arg(QRegularExpression::escape(table)),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        std::vector<QString> indexTemporaires;
        for (const ObjetLie& i : index) {
            QString sql = i.sql;
            const QRegularExpressionMatch m = surTable.match(sql);
            if (!m.hasMatch())
                throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("Index %1 illisible.").arg(i.nom));
            const QString temporaire = Guillemets(QString::fromLatin1(TableNeuve) + QLatin1Char('_') + i.nom);
            // CREATE UNIQUE INDEX NomIdx ON Lieu (Nom) becomes CREATE UNIQUE INDEX
            // main."Rebuild_NomIdx" ON "Rebuild" (Nom), keeping the column list.
            sql.replace(m.capturedStart(), m.capturedLength(),
                        m.captured(1) + QStringLiteral("main.") + temporaire + QStringLiteral(" ON ") + neuve + QStringLiteral(" ("));
            Executer(q, sql);
            indexTemporaires.push_back(temporaire);
        }
        // Both reject tables are kept between runs, so their rows accumulate.
        Executer(q, QStringLiteral("CREATE TABLE IF NOT EXISTS main.%1 (TableSource TEXT, Ligne INTEGER, Raison TEXT, Valeurs TEXT)")
                        .arg(QString::fromLatin1(TableCles)));
        Executer(q, QStringLiteral("CREATE TABLE IF NOT EXISTS main.%1 (TableSource TEXT, Ligne INTEGER, Raison TEXT, Valeurs TEXT)")
                        .arg(QString::fromLatin1(TableProblemes)));

        QSqlQuery insertion(db), rejet(db);
        QStringList marques;
        // One placeholder per column. Each row starts with its rowid, so column i binds to
        // placeholder i-1, and the rowid itself is not inserted.
        for (int i = 0; i < lecture.colonnes.count(); ++i)
            marques << QStringLiteral("?");
        Prepare(insertion, QStringLiteral("INSERT INTO main.%1 VALUES (%2)").arg(neuve, marques.join(QStringLiteral(", "))));
        auto rejette = [&](const char* vers, const QVariant& ligne, const QString& raison, const QString& valeurs) {
            Prepare(rejet, QStringLiteral("INSERT INTO main.%1 (TableSource, Ligne, Raison, Valeurs) VALUES (?, ?, ?, ?)")
                               .arg(QString::fromLatin1(vers)));
            rejet.addBindValue(table);
            rejet.addBindValue(ligne);
            rejet.addBindValue(raison);
            rejet.addBindValue(valeurs);
            Execute(rejet);
        };
        const qint64 total = qint64(lecture.lignes.size());
        for (const QVariantList& ligne : lecture.lignes) {
            ++r.lus;
            for (int i = 1; i < ligne.size(); ++i)
                insertion.bindValue(i - 1, ligne[i]);
            if (insertion.exec()) {
                ++r.copies;
            } else {
                const ErreurBase e = ErreurDepuis(insertion.lastError());
                // Errors that are neither key nor constraint errors abort the whole rebuild. Key
                // violations go to KEYVIOL and other refusals go to PROBLEM.
                if (e.nature() == NatureErreurBase::Autre)
                    throw e;
                const bool cle = e.nature() == NatureErreurBase::ViolationCle;
                QJsonObject o;
                for (int i = 1; i < ligne.size(); ++i)
                    o.insert(lecture.colonnes[i - 1], ValeurJson(ligne[i]));
                // The error names the Rebuild table, so that name is replaced by the real one. The
                // row number is the old rowid, which is NULL for a table without row numbers.
                rejette(cle ? TableCles : TableProblemes, ligne[0],
                        QString(e.texte()).replace(QString::fromLatin1(TableNeuve) + QLatin1Char('.'), table + QLatin1Char('.')),
                        QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
                ++(cle ? r.violationsCle : r.problemes);
            }
            // Progress is reported every 512 rows and capped at 99 until the end: 1024 of 2048
            // rows gives 50.
            if (r.lus % 512 == 0)
                Signale(progression, PhaseVerification::Reconstruction, int(qMin<qint64>(99, r.lus * 100 / total)));
        }
        // Damaged pages stop the reading: the rows beyond them stay in the backup.
        r.lectureInterrompue = !lecture.erreur.isEmpty();
        if (r.lectureInterrompue)
            r.messages << QStringLiteral("Lecture de la table %1 interrompue après %2 enregistrements: %3")
                              .arg(table)
                              .arg(r.lus)
                              .arg(lecture.erreur);
        insertion.finish();

        // Rows whose link leads nowhere.
        Prepare(q, QStringLiteral("SELECT rowid, parent FROM pragma_foreign_key_check(?)"));
        q.addBindValue(QString::fromLatin1(TableNeuve));
        Execute(q);
        std::vector<std::pair<QVariant, QString>> orphelins;
        while (q.next())
            orphelins.emplace_back(q.value(0), q.value(1).toString());
        q.finish();
        // Each orphan row is copied to PROBLEM with its values and deleted from the new table, and
        // it moves from copies to problemes.
        for (const auto& [ligne, parent] : orphelins) {
            if (ligne.isNull()) {
                r.messages << QStringLiteral("Référence absente dans la table %1 pour un enregistrement sans numéro.").arg(parent);
                continue;
            }
            Prepare(q, QStringLiteral("SELECT * FROM main.%1 WHERE rowid = ?").arg(neuve));
            q.addBindValue(ligne);
            Execute(q);
            if (!q.next())
                continue;
            const QString valeurs = ValeursJson(q.record(), 0);
            q.finish();
            rejette(TableProblemes, ligne, QStringLiteral("Référence absente dans la table ") + parent, valeurs);
            Prepare(q, QStringLiteral("DELETE FROM main.%1 WHERE rowid = ?").arg(neuve));
            q.addBindValue(ligne);
            Execute(q);
            ++r.problemes;
            --r.copies;
        }

        // The temporary indexes are dropped before the rename, and the real ones are recreated
        // afterwards from their original SQL.
        for (const QString& i : indexTemporaires)
            Executer(q, QStringLiteral("DROP INDEX main.") + i);
        if (pagesEndommagees)
            oteDefinitions();
        else
            Executer(q, QStringLiteral("DROP TABLE main.") + Guillemets(table));
        // All triggers were dropped earlier, so none of them blocks this rename.
        Executer(q, QStringLiteral("ALTER TABLE main.%1 RENAME TO %2").arg(neuve, Guillemets(table)));
        for (const ObjetLie& i : index)
            Executer(q, i.sql);
        // The sequence is restored to the larger of its old value and the new highest rowid: an
        // old value of 500 with a highest rowid of 480 keeps 500.
        if (sequence) {
            Prepare(q, QStringLiteral("DELETE FROM main.sqlite_sequence WHERE name = ?"));
            q.addBindValue(table);
            Execute(q);
            Prepare(q, QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) "
                                      "VALUES (?, max(?, (SELECT ifnull(max(rowid), 0) FROM main.%1)))")
                           .arg(Guillemets(table)));
            q.addBindValue(table);
            q.addBindValue(*sequence);
            Execute(q);
        }
        // Triggers are recreated only after every write of the rebuild.
        for (const ObjetLie& d : declencheurs)
            Executer(q, d.sql);
        Executer(q, QStringLiteral("COMMIT"));
        transaction = false;
        r.reussie = true;
        r.pagesLiberees = pagesEndommagees;
        r.messages << QStringLiteral("Table %1 reconstruite: %2 enregistrements lus, %3 copiés, %4 dans KEYVIOL, %5 dans PROBLEM.")
                          .arg(table)
                          .arg(r.lus)
                          .arg(r.copies)
                          .arg(r.violationsCle)
                          .arg(r.problemes);
    } catch (const std::exception& e) {
        q.finish();
        // Any failure rolls the whole transaction back and zeroes the counters, leaving the file
        // as it was. The backup stays on disk.
        if (transaction) {
            QSqlQuery annule(db);
            annule.exec(QStringLiteral("ROLLBACK"));
        }
        const auto* b = dynamic_cast<const ErreurBase*>(&e);
        r.erreur = b ? b->texte() : QString::fromUtf8(e.what());
        r.reussie = false;
        r.lus = r.copies = r.violationsCle = r.problemes = 0;
        r.lectureInterrompue = false;
    }
    QSqlQuery fin(db);
    // Foreign keys are switched back on after a success and after a failure alike.
    fin.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    if (r.reussie && r.pagesLiberees) {
        // VACUUM runs outside the transaction, and only after a success that removed a damaged
        // table's schema lines.
        if (fin.exec(QStringLiteral("VACUUM")))
            r.messages << QStringLiteral("Pages endommagées de la table %1 libérées.").arg(table);
        else
            r.messages << QStringLiteral("Pages endommagées de la table %1 non libérées: %2")
                              .arg(table, ErreurDepuis(fin.lastError()).texte());
    }
    Signale(progression, PhaseVerification::Reconstruction, 100);
    return r;
}

} // namespace kelvarinth
