/*
 * Reads table L_Lang in one forward-only pass into a list of code and name pairs.
 */
#include "data/tablelangues.h"

#include "data/dberror.h"
#include "data/mdastro.h"

#include <QSqlQuery>
#include <QVariant>

namespace kelvarinth {

QList<TableLangues::Ligne> TableLangues::Liste() const
{
    QSqlQuery q(md_.Base());
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT LANG, NOM FROM L_Lang ORDER BY LANG"));
    Execute(q);
    QList<Ligne> r;
    while (q.next())
        r.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    return r;
}

} // namespace kelvarinth
