/*
 * Writes and reads the search work tables through Qt SQL. Definition rows go into TranDef and
 * RevoDef one statement each, and result rows go into TranRes and RevoRes in batches. Every
 * statement goes through Prepare and Execute, with values bound by position through the conversion
 * helpers. A run number from NouveauIdTheme ties a definition to its results, so callers take one
 * before writing either. The two sortable column lists feed both the ORDER BY builder and the
 * public checks, so the grids and the queries accept the same names.
 */
#include "data/tablerecherches.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "data/schema.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <atomic>

namespace kelvarinth {

namespace {

// Last run number handed out while the program runs.
std::atomic<qint32> dernierIdTheme{0};

// A ticked box is stored as the text "X" and an unticked one as a null string value, not as an
// empty string.
QVariant Drapeau(bool b)
{
    return b ? QVariant(QStringLiteral("X")) : QVariant(QMetaType(QMetaType::QString));
}

// An invalid date and time, such as an unknown legal time, is written as a null string value.
QVariant Horodatage(const QDateTime& t)
{
    return t.isValid() ? ValeurHorodatage(t) : QVariant(QMetaType(QMetaType::QString));
}

// MAX over an empty table gives NULL, whose toInt() is 0. So a table without rows counts as 0, the
// same as a query that returns no row.
qint32 PlusGrandId(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name comes from the two fixed names below.
    Prepare(q, QStringLiteral("SELECT MAX(IdTheme) FROM ") + table);
    Execute(q);
    return q.next() ? q.value(0).toInt() : 0;
}

const QStringList& ColonnesTransits()
{
    static const QStringList c = {QStringLiteral("IdLigne"), QStringLiteral("Date"),   QStringLiteral("Heure"),
                                  QStringLiteral("Transit"), QStringLiteral("Retro"),  QStringLiteral("Aspect"),
                                  QStringLiteral("PointTheme")};
    return c;
}

const QStringList& ColonnesRevSol()
{
    static const QStringList c = {QStringLiteral("DateHeure"), QStringLiteral("Age"),          QStringLiteral("Annees"),
                                  QStringLiteral("Ascendant"), QStringLiteral("MilieuDuCiel"), QStringLiteral("Soleil")};
    return c;
}

// ORDER BY of a whitelisted column, the listing order breaking ties.
QString Ordre(const QStringList& permises, const QString& colonne, bool descendant, const QString& ordreListe)
{
    // The column name enters the SQL text only when it equals an entry of the list exactly;
    // anything else, the empty default included, falls back to the listing order alone. Example:
    // "Date" with descendant gives "Date DESC, IdLigne", and "Foo" gives "IdLigne".
    const qsizetype i = permises.indexOf(colonne);
    if (i < 0)
        return ordreListe;
    return permises[i] + (descendant ? QStringLiteral(" DESC, ") : QStringLiteral(", ")) + ordreListe;
}

// The statement is prepared again for each row on the query it is given, and the eight values are
// bound in the column order of the INSERT.
void Ecrire(QSqlQuery& q, const ResultatTransit& r)
{
    Prepare(q, QStringLiteral("INSERT INTO TranRes (IdTheme, IdLigne, Date, Heure, Transit, Retro, Aspect, PointTheme) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(r.IdTheme);
    q.addBindValue(r.IdLigne);
    q.addBindValue(ValeurDate(r.Date));
    // Heure is optional: without a time the column gets a null string value. Likewise Retro is
    // stored as "R" when set and as null otherwise.
    q.addBindValue(r.Heure ? ValeurHeure(*r.Heure) : QVariant(QMetaType(QMetaType::QString)));
    q.addBindValue(ValeurAlpha(r.Transit, 40));
    q.addBindValue(r.Retro ? QVariant(QStringLiteral("R")) : QVariant(QMetaType(QMetaType::QString)));
    q.addBindValue(ValeurAlpha(r.Aspect, 40));
    q.addBindValue(ValeurAlpha(r.PointTheme, 60));
    Execute(q);
}

void Ecrire(QSqlQuery& q, const ResultatRevSol& r)
{
    Prepare(q, QStringLiteral("INSERT INTO RevoRes (IdTheme, DateHeure, Age, Annees, Ascendant, MilieuDuCiel, Soleil) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(r.IdTheme);
    q.addBindValue(Horodatage(r.DateHeure));
    q.addBindValue(r.Age);
    q.addBindValue(ValeurAlpha(r.Annees, 9));
    q.addBindValue(ValeurAlpha(r.Ascendant, 10));
    q.addBindValue(ValeurAlpha(r.MilieuDuCiel, 10));
    q.addBindValue(ValeurAlpha(r.Soleil, 11));
    Execute(q);
}

// Writes all rows on one query inside one TMdAstro transaction. An ErreurBase from a row is caught
// so the loop goes on, and the index given to refus is the row's position in lignes. An empty list
// returns before any transaction is opened.
template <class Resultat>
void EcrireTous(TMdAstro& md, const QList<Resultat>& lignes, const TableRecherches::RefusLigne& refus)
{
    if (lignes.isEmpty())
        return;
    TMdAstro::Transaction t(md);
    QSqlQuery q(md.Base());
    for (int i = 0; i < lignes.size(); ++i) {
        try {
            Ecrire(q, lignes[i]);
        } catch (const ErreurBase& e) {
            // A refused statement leaves the transaction and the other rows as they are.
            if (refus)
                refus(i, e.texte());
        }
    }
    // This line is reached only once every row has been tried; an exception other than ErreurBase
    // leaves the loop before it.
    t.Valide();
}

} // namespace

// Takes the higher of the largest number stored in either result table and the in-memory counter,
// then adds one. The tables keep numbers unique after a restart, and the counter covers runs whose
// rows are not written yet. Example: with the tables at 7 and the counter at 3 the result is 8; a
// second call before anything is written gives 9.
qint32 TableRecherches::NouveauIdTheme() const
{
    const QSqlDatabase db = md_.Base();
    const qint32 stocke = std::max(PlusGrandId(db, QStringLiteral("TranRes")), PlusGrandId(db, QStringLiteral("RevoRes")));
    qint32 dernier = dernierIdTheme.load();
    qint32 nouveau = 0;
    // If another thread changed the counter since the load, compare_exchange_weak reloads dernier
    // and the candidate is recomputed from it; a spurious failure simply loops again.
    do {
        nouveau = std::max(dernier, stocke) + 1;
    } while (!dernierIdTheme.compare_exchange_weak(dernier, nouveau));
    return nouveau;
}

// Builds the column list and the value list side by side so that each bound value meets its
// column. There are 9 fixed columns, then 14 + 12 + 14 + 12 + 12 flag columns, 73 in all, named
// from the suffix tables and from house numbers 1 to 12.
void TableRecherches::EcrireDefinition(const DefinitionTransits& d) const
{
    QStringList colonnes = {QStringLiteral("IdTheme"),   QStringLiteral("Nom"),      QStringLiteral("Prenom"),
                            QStringLiteral("Pseudo"),    QStringLiteral("Sexe"),     QStringLiteral("TpsUniversel"),
                            QStringLiteral("TpsLegal"),  QStringLiteral("DateDebut"), QStringLiteral("DateFin")};
    QVariantList valeurs = {d.IdTheme,
                            ValeurAlpha(d.Personne.Nom, 25),
                            ValeurAlpha(d.Personne.Prenom, 20),
                            ValeurAlpha(d.Personne.Pseudo, 25),
                            ValeurAlpha(d.Personne.Sexe, 1),
                            Horodatage(d.Personne.TpsUniversel),
                            Horodatage(d.Personne.TpsLegal),
                            Horodatage(d.DateDebut),
                            Horodatage(d.DateFin)};
    for (int i = 0; i < 14; ++i) {
        colonnes << QStringLiteral("Tra") + QLatin1String(SuffixesAstres[i]);
        valeurs << Drapeau(d.Transits[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < 12; ++i) {
        colonnes << QStringLiteral("Asp") + QLatin1String(SuffixesAspects[i]);
        valeurs << Drapeau(d.Aspects[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < 14; ++i) {
        colonnes << QStringLiteral("SurPla") + QLatin1String(SuffixesAstres[i]);
        valeurs << Drapeau(d.SurPlanetes[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < 12; ++i) {
        colonnes << QStringLiteral("SurMaison") + QString::number(i + 1);
        valeurs << Drapeau(d.SurMaisons[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < 12; ++i) {
        colonnes << QStringLiteral("SurSgn") + QLatin1String(SuffixesSignes[i]);
        valeurs << Drapeau(d.SurSignes[static_cast<std::size_t>(i)]);
    }
    // One "?" is added per column, so the markers always match the columns whatever number of
    // flags there is.
    QStringList marques;
    for (qsizetype i = 0; i < colonnes.size(); ++i)
        marques << QStringLiteral("?");
    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("INSERT INTO TranDef (%1) VALUES (%2)").arg(colonnes.join(QStringLiteral(", ")),
                                                                         marques.join(QStringLiteral(", "))));
    for (const QVariant& v : valeurs)
        q.addBindValue(v);
    Execute(q);
}

void TableRecherches::EcrireDefinition(const DefinitionRevSol& d) const
{
    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("INSERT INTO RevoDef (IdTheme, Nom, Prenom, Pseudo, Sexe, TpsUniversel, TpsLegal, "
                              "Recherche, Quoi, Dans) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(d.IdTheme);
    q.addBindValue(ValeurAlpha(d.Personne.Nom, 25));
    q.addBindValue(ValeurAlpha(d.Personne.Prenom, 20));
    q.addBindValue(ValeurAlpha(d.Personne.Pseudo, 25));
    q.addBindValue(ValeurAlpha(d.Personne.Sexe, 1));
    q.addBindValue(Horodatage(d.Personne.TpsUniversel));
    q.addBindValue(Horodatage(d.Personne.TpsLegal));
    q.addBindValue(ValeurAlpha(d.Recherche, 1));
    q.addBindValue(ValeurAlpha(d.Quoi, 10));
    q.addBindValue(ValeurAlpha(d.Dans, 10));
    Execute(q);
}

void TableRecherches::EcrireResultats(const QList<ResultatTransit>& lignes, const RefusLigne& refus) const
{
    EcrireTous(md_, lignes, refus);
}

void TableRecherches::EcrireResultats(const QList<ResultatRevSol>& lignes, const RefusLigne& refus) const
{
    EcrireTous(md_, lignes, refus);
}

// Returns the executed query positioned before its first row, so the caller steps through it with
// next(). Ties and unknown columns fall back to IdLigne, and to Age for the solar return rows.
QSqlQuery TableRecherches::ResultatsTransits(qint32 idTheme, const QString& colonne, bool descendant) const
{
    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("SELECT IdLigne, Date, Heure, Transit, Retro, Aspect, PointTheme FROM TranRes "
                              "WHERE IdTheme = ? ORDER BY ") +
                   Ordre(ColonnesTransits(), colonne, descendant, QStringLiteral("IdLigne")));
    q.addBindValue(idTheme);
    Execute(q);
    return q;
}

QSqlQuery TableRecherches::ResultatsRevSol(qint32 idTheme, const QString& colonne, bool descendant) const
{
    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("SELECT DateHeure, Age, Annees, Ascendant, MilieuDuCiel, Soleil FROM RevoRes "
                              "WHERE IdTheme = ? ORDER BY ") +
                   Ordre(ColonnesRevSol(), colonne, descendant, QStringLiteral("Age")));
    q.addBindValue(idTheme);
    Execute(q);
    return q;
}

// Uses the same list as the ORDER BY builder, so any column accepted here is one the readers will
// sort by.
bool TableRecherches::ColonneTransitsTriable(const QString& colonne)
{
    return ColonnesTransits().contains(colonne);
}

bool TableRecherches::ColonneRevSolTriable(const QString& colonne)
{
    return ColonnesRevSol().contains(colonne);
}

} // namespace kelvarinth
