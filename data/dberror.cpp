#include "data/dberror.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace kelvarinth {

ErreurBase::ErreurBase(NatureErreurBase nature, const QString& texte, int codeSqlite)
    : std::runtime_error(texte.toStdString()), nature_(nature), texte_(texte), code_(codeSqlite)
{
}

NatureErreurBase NatureCodeSqlite(int code)
{
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        return NatureErreurBase::ViolationCle;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
    // A restricted delete stops at once with this code (the schema has no triggers).
    case SQLITE_CONSTRAINT_TRIGGER:
        return NatureErreurBase::CleEtrangere;
    default:
        break;
    }
    if ((code & 0xff) == SQLITE_CONSTRAINT)
        return NatureErreurBase::Contrainte;
    return NatureErreurBase::Autre;
}

ErreurBase ErreurDepuis(const QSqlError& e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    QString texte = e.databaseText();
    if (texte.isEmpty())
        texte = e.driverText();
    if (texte.isEmpty())
        texte = e.text();
    return ErreurBase(ok ? NatureCodeSqlite(code) : NatureErreurBase::Autre, texte, ok ? code : 0);
}

void Execute(QSqlQuery& q)
{
    if (!q.exec())
        throw ErreurDepuis(q.lastError());
}

void Prepare(QSqlQuery& q, const QString& sql)
{
    if (!q.prepare(sql))
        throw ErreurDepuis(q.lastError());
}

} // namespace kelvarinth
