/*
 * Supplies the person list as a lazily fetched SQL query over Etre, joined to its classification
 * and to the native and current countries. Recharger rebuilds the query whenever the order
 * (surname or first name, then IdEtre) or the classification filter changes. Cle and LierFiltre
 * give every other query the same key and filter, so a count taken in the database equals a row
 * position in the view. LigneDe and LigneCommencantPar turn such a count into a row and then fetch
 * only up to it with Charger, while data formats the timestamps and the Julian day for display.
 */
#include "shell/etremodele.h"

#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"

#include <QLocale>
#include <QSqlQuery>

namespace kelvarinth {

namespace {
// Database field of each column, indexed by the Colonne enum; both tables hold 13 entries, one per
// column below NombreColonnes.
const char* const Champs[] = {"IdEtre",    "NomGroupe",    "Prenom",  "Nom",      "Pseudo",  "Sexe",      "TpsLegal",
                              "TpsUniversel", "NatPays", "NatVille", "RevPays", "RevVille", "JourJulien"};
const char* const Titres[] = {"N°",        "Classification", "Prénom", "Nom",      "Pseudo",      "Sexe",
                              "Heure légale", "Temps universel", "Pays natal", "Ville natale", "Pays actuel",
                              "Ville actuelle", "Jour julien"};
} // namespace

// colonne must lie between 0 and NombreColonnes - 1, as the table is read directly.
QString ModeleEtres::Champ(int colonne)
{
    return QString::fromLatin1(Champs[colonne]);
}

ModeleEtres::ModeleEtres(TMdAstro& md, QObject* parent) : QSqlQueryModel(parent), md_(md) {}

QString ModeleEtres::Cle() const
{
    // Sort key shared by every query: a null name compares as an empty string, so persons without
    // one come first and every query compares the same values.
    return parNom_ ? QStringLiteral("ifnull(e.Nom, '')") : QStringLiteral("ifnull(e.Prenom, '')");
}

void ModeleEtres::LierFiltre(QSqlQuery& q) const
{
    // Two bindings because each query repeats the filter placeholder in "(? IS NULL OR e.IdGroupe
    // = ?)"; with no filter both are null and the first test passes every row.
    q.addBindValue(filtre_ ? QVariant(*filtre_) : QVariant());
    q.addBindValue(filtre_ ? QVariant(*filtre_) : QVariant());
}

void ModeleEtres::DefinirOrdre(bool parNom)
{
    parNom_ = parNom;
    Recharger();
}

void ModeleEtres::DefinirFiltre(std::optional<qint32> idGroupe)
{
    filtre_ = idGroupe;
    Recharger();
}

void ModeleEtres::Recharger()
{
    QSqlQuery q(md_.Base());
    // LEFT JOINs keep persons with no classification or country, whose columns show empty; the
    // trailing e.IdEtre makes the order total, which the count in LigneDe depends on.
    Prepare(q, QStringLiteral(
                   "SELECT e.IdEtre, g.Libelle, e.Prenom, e.Nom, e.Pseudo, e.Sexe, e.TpsLegal, e.TpsUniversel, "
                   "pn.Nom, e.NatVille, pr.Nom, e.RevVille, e.JourJulien FROM Etre e "
                   "LEFT JOIN Groupe g ON g.IdGroupe = e.IdGroupe LEFT JOIN Pays pn ON pn.IdPays = e.NatPaysCode "
                   "LEFT JOIN Pays pr ON pr.IdPays = e.RevPaysCode WHERE (? IS NULL OR e.IdGroupe = ?) "
                   "ORDER BY %1 COLLATE NOCASE, e.IdEtre")
                   .arg(Cle()));
    LierFiltre(q);
    Execute(q);
    setQuery(std::move(q));
    for (int c = 0; c < NombreColonnes; ++c)
        setHeaderData(c, Qt::Horizontal, QString::fromUtf8(Titres[c]));
}

qint32 ModeleEtres::Id(int ligne) const
{
    // Out-of-range rows, including -1, give 0, which callers treat as no person.
    if (ligne < 0 || ligne >= rowCount())
        return 0;
    return QSqlQueryModel::data(index(ligne, ColIdEtre)).toInt();
}

int ModeleEtres::Charger(int ligne)
{
    // Each fetchMore reads one more batch; the loop stops once the row is loaded or the result is
    // exhausted, so a row past the end gives -1.
    while (ligne >= rowCount() && canFetchMore())
        fetchMore();
    return ligne < rowCount() ? ligne : -1;
}

int ModeleEtres::LigneDe(qint32 idEtre)
{
    // The rows before it in the list's order, counted by the database.
    QSqlQuery q(md_.Base());
    // Counts the filtered rows whose key sorts before the person's key, or equals it with a
    // smaller IdEtre: that count is the person's zero-based row. Example: keys "Ana"(5), "Ben"(2),
    // "Ben"(7); for person 7 it counts "Ana" and "Ben"(2), giving row 2.
    Prepare(q, QStringLiteral("SELECT count(*) FROM Etre e, (SELECT %1 AS k FROM Etre e WHERE e.IdEtre = ?) c "
                              "WHERE (? IS NULL OR e.IdGroupe = ?) AND (%1 < c.k COLLATE NOCASE OR "
                              "(%1 = c.k COLLATE NOCASE AND e.IdEtre < ?))")
                   .arg(Cle()));
    // Bindings follow the placeholders in order: the subquery's person, the two filter slots, then
    // the tie-break person.
    q.addBindValue(idEtre);
    LierFiltre(q);
    q.addBindValue(idEtre);
    Execute(q);
    if (!q.next())
        return -1;
    const int ligne = Charger(q.value(0).toInt());
    // Checking the fetched row rejects a person absent from the filtered list, whose count still
    // lands on some other row.
    return ligne >= 0 && Id(ligne) == idEtre ? ligne : -1;
}

int ModeleEtres::LigneCommencantPar(bool parNom, const QString& texte)
{
    // Switching order reloads the model so the row counted below matches the view.
    if (parNom != parNom_)
        DefinirOrdre(parNom);
    QSqlQuery q(md_.Base());
    // Counts rows whose key sorts before the text, which is the first row that could start with
    // it. Example: keys "Alain", "Bernard", "Bruno" and text "br": two keys come before, so row 2
    // is checked and "Bruno" matches.
    Prepare(q, QStringLiteral("SELECT count(*) FROM Etre e WHERE (? IS NULL OR e.IdGroupe = ?) AND %1 < ? COLLATE NOCASE")
                   .arg(Cle()));
    LierFiltre(q);
    q.addBindValue(texte);
    Execute(q);
    if (!q.next())
        return -1;
    const int ligne = Charger(q.value(0).toInt());
    if (ligne < 0)
        return -1;
    const QString valeur = QSqlQueryModel::data(index(ligne, parNom ? ColNom : ColPrenom)).toString();
    // A row that only sorts after the text, such as "Claude" for "br", is not a match.
    return valeur.startsWith(texte, Qt::CaseInsensitive) ? ligne : -1;
}

QList<qint32> ModeleEtres::Ids() const
{
    QSqlQuery q(md_.Base());
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT e.IdEtre FROM Etre e WHERE (? IS NULL OR e.IdGroupe = ?) ORDER BY %1 COLLATE "
                              "NOCASE, e.IdEtre")
                   .arg(Cle()));
    LierFiltre(q);
    Execute(q);
    QList<qint32> r;
    while (q.next())
        r << q.value(0).toInt();
    return r;
}

int ModeleEtres::Total() const
{
    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("SELECT count(*) FROM Etre e WHERE (? IS NULL OR e.IdGroupe = ?)"));
    LierFiltre(q);
    Execute(q);
    return q.next() ? q.value(0).toInt() : 0;
}

QVariant ModeleEtres::data(const QModelIndex& index, int role) const
{
    const QVariant v = QSqlQueryModel::data(index, role);
    // Only displayed text is reformatted; other roles keep the raw values.
    if (role != Qt::DisplayRole)
        return v;
    switch (index.column()) {
    case ColTpsLegal:
    case ColTpsUniversel: {
        const QDateTime t = LitHorodatage(v);
        // An unset timestamp shows as an empty cell.
        return HorodatageRenseigne(t) ? TexteDateHeureLong(t) : QString();
    }
    case ColJourJulien:
        // Julian day in the user's locale with six decimals; NULL shows empty.
        return v.isNull() ? QString() : QLocale().toString(v.toDouble(), 'f', 6);
    default:
        return v;
    }
}

} // namespace kelvarinth
