#include "data/tablepays.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"

#include <QSqlQuery>

namespace kelvarinth {

std::vector<TablePays::Ligne> TablePays::Liste() const
{
    QSqlQuery q(md_.Base());
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT IdPays, Nom, Anglais, IdGNS FROM Pays ORDER BY Nom, IdPays"));
    Execute(q);
    std::vector<Ligne> r;
    while (q.next())
        r.push_back({LitTexte(q.value(0)), LitTexte(q.value(1)), LitTexte(q.value(2)), LitTexte(q.value(3))});
    return r;
}

std::vector<TableZones::Ligne> TableZones::Liste() const
{
    QSqlQuery q(md_.Base());
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT IdZone, Appellation, Note, Correction FROM Zone ORDER BY Appellation, IdZone"));
    Execute(q);
    std::vector<Ligne> r;
    while (q.next())
        r.push_back({LitTexte(q.value(0)), LitTexte(q.value(1)), LitTexte(q.value(2)), q.value(3)});
    return r;
}

} // namespace kelvarinth
