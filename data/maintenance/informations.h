// What the information window lists about a database: where it lives, its version,
// and how many records each table holds.
#pragma once

#include <QString>

#include <utility>
#include <vector>

class QSqlDatabase;

namespace kelvarinth {

using LignesInformation = std::vector<std::pair<QString, QString>>;

// The main database: "Alias", "Dossier de la base de données", "Version de la base de
// données", "Dossier temporaire du moteur de base", then one row per table of the
// window's list, "Table <name>" and "(<category>) <count> enregistrement". A table
// that cannot be counted shows the error instead of its count.
LignesInformation InformationsBaseAstro(const QSqlDatabase& db, const QString& dossier, const QString& version);
// The GNS database the same way, every table of its file in creation order.
LignesInformation InformationsBaseGns(const QSqlDatabase& db, const QString& dossier, const QString& version);

} // namespace kelvarinth
