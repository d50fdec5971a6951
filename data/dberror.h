// Database errors as exceptions that carry the system's French text, and the one
// place where SQLite's constraint failures are recognised.
#pragma once

#include <QString>

#include <stdexcept>

class QSqlError;
class QSqlQuery;

namespace kelvarinth {

enum class NatureErreurBase {
    ViolationCle,    // a unique or primary key repeated
    CleEtrangere,    // a link refused: a record still referenced deleted (restricted
                     // delete), or a reference to a missing record
    Contrainte,      // another constraint: required field, check, type
    Autre,           // anything else the engine reports
};

class ErreurBase : public std::runtime_error {
public:
    ErreurBase(NatureErreurBase nature, const QString& texte, int codeSqlite = 0);
    NatureErreurBase nature() const noexcept { return nature_; }
    // The text as the user reads it (what() holds the same in UTF-8).
    const QString& texte() const noexcept { return texte_; }
    // SQLite's extended result code, 0 when the error did not come from SQLite.
    int codeSqlite() const noexcept { return code_; }

private:
    NatureErreurBase nature_;
    QString texte_;
    int code_;
};

// The nature of an SQLite extended result code.
NatureErreurBase NatureCodeSqlite(int codeEtendu);

// The exception for a failed Qt SQL call: SQLite's own text, classified.
ErreurBase ErreurDepuis(const QSqlError& e);
// The system's message for a write that the schema's own rules refused (a country or a
// zone still in use, data/schema.h); empty for any other error.
QString MessageRegle(const ErreurBase& e);

// Runs a prepared query with its bound values; throws ErreurDepuis on failure.
void Execute(QSqlQuery& q);
// Prepares a statement on the query's connection; throws on failure.
void Prepare(QSqlQuery& q, const QString& sql);

} // namespace kelvarinth
