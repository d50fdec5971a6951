/*
 * Turns failed Qt SQL calls into ErreurBase exceptions classified by SQLite's extended result
 * code, and gives the fuller user message for two refusals raised by the schema's triggers.
 * ErreurDepuis reads the native code from the QSqlError and takes the first non-empty text among
 * the database, driver and generic texts. Execute and Prepare throw that error when Qt reports a
 * failure. MessageRegle matches the error text exactly against AbandonPaysUtilise and
 * AbandonFuseauUtilise, so it finds them only when a trigger's abort text reaches the error
 * unchanged.
 */
#include "data/dberror.h"

#include "data/schema.h"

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
    // The specific extended codes are tested first, so a duplicate key or a refused link gets its
    // own nature before the general constraint test.
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        return NatureErreurBase::ViolationCle;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
    // A restricted delete, or a trigger of the schema refusing to lose a record that
    // others still need.
    case SQLITE_CONSTRAINT_TRIGGER:
        return NatureErreurBase::CleEtrangere;
    default:
        break;
    }
    // Every constraint code shares SQLITE_CONSTRAINT in its low byte, so NOT NULL, CHECK and the
    // other constraint failures land on Contrainte.
    if ((code & 0xff) == SQLITE_CONSTRAINT)
        return NatureErreurBase::Contrainte;
    return NatureErreurBase::Autre;
}

ErreurBase ErreurDepuis(const QSqlError& e)
{
    bool ok = false;
    // The native code is text. When it does not parse, the nature is Autre and the code is 0, so
    // MessageRegle then returns an empty string.
    const int code = e.nativeErrorCode().toInt(&ok);
    QString texte = e.databaseText();
    if (texte.isEmpty())
        texte = e.driverText();
    if (texte.isEmpty())
        texte = e.text();
    return ErreurBase(ok ? NatureCodeSqlite(code) : NatureErreurBase::Autre, texte, ok ? code : 0);
}

namespace {

const char MessagePaysUtilise[] =
    "Ce pays ne peut pas être supprimé, ni changer de clé pays-zone, tant qu'il est utilisé par au moins un "
    "lieu, un régime horaire ou une coordonnée de naissance.\n\nPour supprimer ce pays, il est nécessaire de "
    "supprimer au préalable ses lieux et ses régimes horaires et de modifier le pays de toutes les coordonnées "
    "qui y font référence.";

const char MessageFuseauUtilise[] =
    "Ce fuseau horaire ne peut pas être supprimé, ni changer de code, tant qu'il a des périodes horaires ou "
    "qu'au moins un pays l'utilise.\n\nPour supprimer ce fuseau, il est nécessaire de supprimer au préalable "
    "ses périodes horaires et de choisir un autre fuseau pour les pays qui y font référence.";

} // namespace

QString MessageRegle(const ErreurBase& e)
{
    // Only a trigger refusal can carry the schema's abort texts, so every other code returns empty
    // at once.
    if (e.codeSqlite() != SQLITE_CONSTRAINT_TRIGGER)
        return {};
    if (e.texte() == QLatin1String(AbandonPaysUtilise))
        return QString::fromUtf8(MessagePaysUtilise);
    if (e.texte() == QLatin1String(AbandonFuseauUtilise))
        return QString::fromUtf8(MessageFuseauUtilise);
    return {};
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
