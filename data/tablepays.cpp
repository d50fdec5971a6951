/*
 * Reads countries and zones into plain row lists, each with a forward-only query on the main
 * connection, ordered by name and then by code. Also builds the grid descriptions for countries,
 * country regimes, zones and zone periods. Each description gives a table name, fields with
 * caption, kind, width and flags, and a column list. The readers and the descriptions share no
 * state, and each call runs or builds afresh.
 */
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
    // IdPays breaks ties between equal names, so the order is total.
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
    // IdZone breaks ties between zones with the same name.
    Prepare(q, QStringLiteral("SELECT IdZone, Appellation, Note, Correction FROM Zone ORDER BY Appellation, IdZone"));
    Execute(q);
    std::vector<Ligne> r;
    while (q.next())
        r.push_back({LitTexte(q.value(0)), LitTexte(q.value(1)), LitTexte(q.value(2)), q.value(3)});
    return r;
}

GrilleTable DefinitionPays()
{
    return {QStringLiteral("Pays"),
            {
                {QStringLiteral("IdPays"), QStringLiteral("Clé pays-zone"), GenreChamp::Majuscules, 4, true},
                {QStringLiteral("Nom"), QStringLiteral("Pays ou zone géographique"), GenreChamp::Texte, 30},
                {QStringLiteral("Anglais"), QStringLiteral("English"), GenreChamp::Texte, 30},
                {QStringLiteral("DebutPays"), QStringLiteral("Début régime horaire du pays"), GenreChamp::Horodatage},
                {QStringLiteral("IdZone"), QStringLiteral("Fuseau"), GenreChamp::Majuscules, 2},
                {QStringLiteral("DebutZone"), QStringLiteral("Début régime horaire du fuseau"), GenreChamp::Horodatage},
                {QStringLiteral("Note"), QStringLiteral("Commentaire"), GenreChamp::Texte, 80},
                {QStringLiteral("IdGNS"), QStringLiteral("Code GNS"), GenreChamp::Majuscules, 2},
            },
            QStringLiteral("Nom, IdPays")};
}

GrilleTable DefinitionRegimesPays()
{
    return {QStringLiteral("PaysEte"),
            {
                {QStringLiteral("IdPays"), QStringLiteral("IdPays"), GenreChamp::Majuscules, 4, true, true},
                {QStringLiteral("DateDebut"), QStringLiteral("Début"), GenreChamp::Horodatage, 0, true},
                {QStringLiteral("DateFin"), QStringLiteral("Fin"), GenreChamp::Horodatage, 0, true},
                {QStringLiteral("Correctif"), QStringLiteral("Correctif"), GenreChamp::Nombre, 0, true, false, false, true},
                {QStringLiteral("Note"), QStringLiteral("Note"), GenreChamp::Texte, 80},
            },
            QStringLiteral("IdPays, DateDebut, DateFin, Correctif")};
}

GrilleTable DefinitionZones()
{
    return {QStringLiteral("Zone"),
            {
                {QStringLiteral("IdZone"), QStringLiteral("IdZone"), GenreChamp::Majuscules, 2, true},
                {QStringLiteral("Appellation"), QStringLiteral("Appellation"), GenreChamp::Texte, 15},
                {QStringLiteral("Correction"), QStringLiteral("Correction"), GenreChamp::Nombre, 0, false, false, false, true},
                {QStringLiteral("Meridien"), QStringLiteral("Meridien"), GenreChamp::Texte, 6},
                {QStringLiteral("Note"), QStringLiteral("Note"), GenreChamp::Texte, 20},
            },
            QStringLiteral("IdZone")};
}

// titresFuseaux changes only the captions. Field names, kinds, widths and flags stay the same, so
// both windows edit the same columns.
GrilleTable DefinitionPeriodesZone(bool titresFuseaux)
{
    return {QStringLiteral("ZoneEte"),
            {
                {QStringLiteral("IdZoneEte"), QStringLiteral("IdZoneEte"), GenreChamp::Majuscules, 2, true, true},
                {QStringLiteral("DateDebut"), titresFuseaux ? QStringLiteral("Date de début") : QStringLiteral("Début"),
                 GenreChamp::Horodatage, 0, true},
                {QStringLiteral("DateFin"), titresFuseaux ? QStringLiteral("Date de fin") : QStringLiteral("Fin"),
                 GenreChamp::Horodatage, 0, true},
                {QStringLiteral("Correctif"), titresFuseaux ? QStringLiteral("Correction") : QStringLiteral("Correctif"),
                 GenreChamp::Nombre, 0, false, false, false, true},
                {QStringLiteral("Note"), QStringLiteral("Note"), GenreChamp::Texte, 80},
            },
            QStringLiteral("IdZoneEte, DateDebut, DateFin")};
}

} // namespace kelvarinth
