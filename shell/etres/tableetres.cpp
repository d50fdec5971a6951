/*
 * Reads the persons table with SQL of its own on md_'s database connection. The count, the lowest
 * number and the full list each run a query through Prepare and Execute. Lire goes through the
 * module's LitEtre and builds the same summary as ResumeEtres. Every method returns 0, nothing or
 * an empty list while the module's tables are closed.
 */
#include "shell/etres/tableetres.h"

#include "data/calcfields.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"

#include <QSqlQuery>
#include <QVariant>

namespace kelvarinth {

bool TableEtres::Ouverte() const
{
    return md_.TablesOuvertes();
}

int TableEtres::Nombre() const
{
    if (!Ouverte())
        return 0;
    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("SELECT COUNT(*) FROM Etre"));
    Execute(q);
    // COUNT(*) returns one row even on an empty table; 0 is the fallback only when no row comes
    // back.
    return q.next() ? q.value(0).toInt() : 0;
}

std::optional<ResumePersonne> TableEtres::Lire(qint32 id) const
{
    if (!Ouverte())
        return std::nullopt;
    const std::optional<Etre> e = md_.LitEtre(id);
    if (!e)
        return std::nullopt;
    ResumePersonne r;
    r.id = e->IdEtre;
    const QString nom = PreNomPsd(e->Prenom, e->Nom, e->Pseudo);
    r.nom = CapitaliseNom(nom);
    r.sexe = e->Sexe;
    r.coordonnees = CoordCompletes(nom, e->TpsLegal, e->TpsUniversel, e->NatVille);
    return r;
}

std::optional<qint32> TableEtres::Premier() const
{
    if (!Ouverte())
        return std::nullopt;
    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("SELECT MIN(IdEtre) FROM Etre"));
    Execute(q);
    // MIN over an empty table still returns one row, holding NULL, so checking q.next alone is not
    // enough. With persons 3 and 7 the result is 3; with none it is nothing.
    if (q.next() && !q.value(0).isNull())
        return q.value(0).toInt();
    return std::nullopt;
}

QList<LignePersonne> TableEtres::Toutes() const
{
    QList<LignePersonne> lignes;
    if (!Ouverte())
        return lignes;
    QSqlQuery q(md_.Base());
    // Rows are read once, in order, so the query need not keep earlier rows for going back.
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT IdEtre, Nom, Prenom, Pseudo, Sexe, TpsLegal, TpsUniversel, NatVille "
                              "FROM Etre ORDER BY IdEtre"));
    Execute(q);
    while (q.next()) {
        LignePersonne l;
        // The value indexes 0 to 7 follow the order of the SELECT list above, so changing one
        // means changing the other.
        l.id = q.value(0).toInt();
        l.nom = LitTexte(q.value(1));
        l.prenom = LitTexte(q.value(2));
        l.pseudo = LitTexte(q.value(3));
        l.sexe = LitTexte(q.value(4));
        l.tpsLegal = LitHorodatage(q.value(5));
        l.tpsUniversel = LitHorodatage(q.value(6));
        l.ville = LitTexte(q.value(7));
        lignes << l;
    }
    return lignes;
}

} // namespace kelvarinth
