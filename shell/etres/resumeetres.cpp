/*
 * Answers the main window's questions about persons through the data module md_: whether its
 * tables are open, how many persons there are, one person's summary, the lowest number and the
 * full list. Every method first checks Ouverte and returns 0, nothing or an empty list when the
 * tables are closed. Otherwise it defers to a TableEtres built over the same module, or to the
 * module's LitEtre.
 */
#include "shell/etres/resumeetres.h"

#include "data/calcfields.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "data/tableetres.h"

#include <QSqlQuery>
#include <QVariant>

namespace kelvarinth {

bool ResumeEtres::Ouverte() const
{
    return md_.TablesOuvertes();
}

int ResumeEtres::Nombre() const
{
    if (!Ouverte())
        return 0;
    return TableEtres(md_).Nombre();
}

std::optional<ResumePersonne> ResumeEtres::Lire(qint32 id) const
{
    if (!Ouverte())
        return std::nullopt;
    const std::optional<Etre> e = md_.LitEtre(id);
    if (!e)
        return std::nullopt;
    ResumePersonne r;
    r.id = e->IdEtre;
    // The uncapitalised name goes into CoordCompletes, and the capitalised copy is kept only for
    // display.
    const QString nom = PreNomPsd(e->Prenom, e->Nom, e->Pseudo);
    r.nom = CapitaliseNom(nom);
    r.sexe = e->Sexe;
    r.coordonnees = CoordCompletes(nom, e->TpsLegal, e->TpsUniversel, e->NatVille);
    return r;
}

std::optional<qint32> ResumeEtres::Premier() const
{
    if (!Ouverte())
        return std::nullopt;
    // A first number of 0 is read as an empty table.
    if (const qint32 id = TableEtres(md_).PremierId())
        return id;
    return std::nullopt;
}

QList<LignePersonne> ResumeEtres::Toutes() const
{
    QList<LignePersonne> lignes;
    if (!Ouverte())
        return lignes;
    for (const Etre& e : TableEtres(md_).ListeParNumero()) {
        LignePersonne l;
        l.id = e.IdEtre;
        l.nom = e.Nom;
        l.prenom = e.Prenom;
        l.pseudo = e.Pseudo;
        l.sexe = e.Sexe;
        l.tpsLegal = e.TpsLegal;
        l.tpsUniversel = e.TpsUniversel;
        l.ville = e.NatVille;
        lignes << l;
    }
    return lignes;
}

} // namespace kelvarinth
