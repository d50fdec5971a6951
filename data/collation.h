// The French collation of country names ("Égypte" between "Égalité" and "Espagne",
// not after "Zimbabwe"). The schema declares Pays.Nom with it, so every connection
// that reads the Pays order or writes a Pays name must register it first.
#pragma once

#include <QString>

struct sqlite3;
class QSqlDatabase;

namespace kelvarinth {

// Name of the collation inside SQL ("Nom TEXT COLLATE FRANCAIS").
inline constexpr char NomCollationFrancaise[] = "FRANCAIS";

// French order of two texts: accents, case and punctuation weigh less than letters;
// texts the rules find equal are ordered by their code points, so the order is total.
int CompareFrancais(const QString& a, const QString& b);

// Registers the collation on a bare SQLite connection; false when SQLite refuses.
bool EnregistreCollationFrancaise(sqlite3* db);
// Registers it on an open QSQLITE connection; false when the connection is not one.
bool EnregistreCollationFrancaise(const QSqlDatabase& db);
// The sqlite3 handle behind an open QSQLITE connection, or null.
sqlite3* HandleSqlite(const QSqlDatabase& db);

} // namespace kelvarinth
