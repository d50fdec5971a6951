/*
 * Runs two read statements on table Groupe over the data module's main connection, using the
 * shared Prepare and Execute helpers.
 */
#include "data/tablegroupes.h"

#include "data/dberror.h"
#include "data/mdastro.h"

#include <QVariant>

namespace kelvarinth {

QSqlQuery TableGroupes::Liste(Ordre ordre) const
{
    QSqlQuery q(md_.Base());
    // When ordering by label, IdGroupe breaks ties, so groups with equal labels come in a fixed
    // order.
    Prepare(q, ordre == Ordre::Numero ? QStringLiteral("SELECT IdGroupe, Libelle FROM Groupe ORDER BY IdGroupe")
                                      : QStringLiteral("SELECT IdGroupe, Libelle FROM Groupe ORDER BY Libelle, IdGroupe"));
    Execute(q);
    return q;
}

bool TableGroupes::Existe(qint32 idGroupe) const
{
    QSqlQuery q(md_.Base());
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT IdGroupe FROM Groupe WHERE IdGroupe = ?"));
    q.addBindValue(idGroupe);
    Execute(q);
    // Only the first row matters, which is why the query is forward-only. The result is true when
    // a row with that id was found.
    return q.next();
}

} // namespace kelvarinth
