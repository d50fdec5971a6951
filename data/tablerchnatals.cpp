/*
 * Manages the connection's temporary table RchNatRes. Vider creates the table and empties it.
 * Ajouter appends rows with one reused prepared insert inside a single transaction, and Valider
 * commits that transaction. The readers return rows by IdLigne, a 1-based counter kept in
 * suivante_: row n of Lignes has IdLigne n + 1, and Ligne converts back.
 */
#include "data/tablerchnatals.h"

#include "data/dberror.h"

#include <QSqlError>
#include <QVariant>

namespace kelvarinth {

namespace {

LigneRchNatals LigneDe(const QSqlQuery& q)
{
    LigneRchNatals l;
    l.IdEtre = q.value(0).toInt();
    l.Texte = q.value(1).toString();
    l.Longitude = q.value(2).toDouble();
    l.Signe = q.value(3).toInt();
    return l;
}

} // namespace

TableRchNatals::~TableRchNatals()
{
    // The commit result is ignored here because a destructor must not throw, unlike Valider.
    if (transaction_)
        db_.commit();
}

void TableRchNatals::Vider()
{
    // Pending rows are committed first, so the table is not emptied inside the insertion
    // transaction.
    Valider();
    QSqlQuery q(db_);
    Prepare(q, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS RchNatRes (IdLigne INTEGER PRIMARY KEY, "
                              "IdEtre INTEGER NOT NULL, Texte TEXT, Longitude REAL, Signe INTEGER)"));
    Execute(q);
    // The temp. prefix names the connection's temporary table.
    Prepare(q, QStringLiteral("DELETE FROM temp.RchNatRes"));
    Execute(q);
    // Numbering starts again, so the next row gets IdLigne 1.
    suivante_ = 0;
}

void TableRchNatals::Ajouter(const LigneRchNatals& l)
{
    // The insert is prepared once per object and reused for every row after that.
    if (!prepare_) {
        ajout_ = QSqlQuery(db_);
        Prepare(ajout_, QStringLiteral("INSERT INTO temp.RchNatRes (IdLigne, IdEtre, Texte, Longitude, Signe) "
                                       "VALUES (?, ?, ?, ?, ?)"));
        prepare_ = true;
    }
    // Joins a transaction already running (begin then fails) rather than nesting one.
    if (!transaction_)
        transaction_ = db_.transaction();
    // The pre-increment gives the first row IdLigne 1, which matches the ligne + 1 lookup in
    // Ligne.
    ajout_.bindValue(0, ++suivante_);
    ajout_.bindValue(1, l.IdEtre);
    ajout_.bindValue(2, l.Texte);
    ajout_.bindValue(3, l.Longitude);
    ajout_.bindValue(4, l.Signe);
    Execute(ajout_);
}

void TableRchNatals::Valider()
{
    if (!transaction_)
        return;
    // The flag is cleared before the commit, so the destructor does not retry a failed commit. The
    // next Ajouter begins a new transaction.
    transaction_ = false;
    if (!db_.commit())
        throw ErreurDepuis(db_.lastError());
}

int TableRchNatals::Nombre() const
{
    QSqlQuery q(db_);
    Prepare(q, QStringLiteral("SELECT count(*) FROM temp.RchNatRes"));
    Execute(q);
    return q.next() ? q.value(0).toInt() : 0;
}

QList<LigneRchNatals> TableRchNatals::Lignes() const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT IdEtre, Texte, Longitude, Signe FROM temp.RchNatRes ORDER BY IdLigne"));
    Execute(q);
    QList<LigneRchNatals> r;
    while (q.next())
        r << LigneDe(q);
    return r;
}

LigneRchNatals TableRchNatals::Ligne(int ligne) const
{
    QSqlQuery q(db_);
    Prepare(q, QStringLiteral("SELECT IdEtre, Texte, Longitude, Signe FROM temp.RchNatRes WHERE IdLigne = ?"));
    // Row 0 is IdLigne 1.
    q.addBindValue(ligne + 1);
    Execute(q);
    // A row that is missing throws instead of returning an empty line.
    if (!q.next())
        throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("Ligne de résultat introuvable."));
    return LigneDe(q);
}

} // namespace kelvarinth
