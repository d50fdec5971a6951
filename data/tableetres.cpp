/*
 * Builds and runs the SQL behind the person list, the birth reader, the whole-table person
 * questions and event edits. ListeEtres keeps a connection, an order key and an optional group
 * filter; Cle, Condition and LierFiltre are spliced into every list statement, and each text use
 * of Condition needs a matching LierFiltre call at the same placeholder position.
 * LectureNaissances prepares RequeteNaissances on the raw SQLite handle, binds the filter, then
 * steps row by row until finalized in its destructor. TableEtres and TableEvenements issue single
 * bound statements on the TMdAstro connection.
 */
#include "data/tableetres.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/collation.h"
#include "data/legaltime.h"
#include "data/mdastro.h"

#include "calc/timeangles.h"

#include <QSqlError>

#include <sqlite3.h>

#include <QVariant>

#include <algorithm>

namespace kelvarinth {

namespace {

// Runs the query and returns the first column of its first row, 0 when there is no row; a NULL
// value also yields 0, which PremierId relies on for MIN over an empty table.
int Entier(QSqlQuery& q)
{
    Execute(q);
    return q.next() ? q.value(0).toInt() : 0;
}

// Stored width of an event's text (data/schema.h).
constexpr int LongueurEvenement = 80;

} // namespace

// ---------------------------------------------------------------- the person list

ListeEtres::ListeEtres(TMdAstro& md, bool parNom, std::optional<qint32> idGroupe)
    : db_(md.Base()), parNom_(parNom), filtre_(idGroupe)
{
}

ListeEtres::ListeEtres(const QSqlDatabase& db, bool parNom, std::optional<qint32> idGroupe)
    : db_(db), parNom_(parNom), filtre_(idGroupe)
{
}

// The order key; an index on it (COLLATE NOCASE, the person number after it) lets the
// database hand out any page of the list without sorting the whole table.
QString ListeEtres::Cle() const
{
    // The key is spliced into the SQL text rather than bound, since a bound value cannot name a
    // column.
    return parNom_ ? QStringLiteral("e.Nom") : QStringLiteral("e.Prenom");
}

// Without a filter the condition is left out, so that the order index alone answers
// (a covering index scan).
QString ListeEtres::Condition() const
{
    // "1" keeps the WHERE clause valid and has no placeholder, so LierFiltre must bind nothing in
    // the same case; the two tests have to agree.
    return filtre_ ? QStringLiteral("e.IdGroupe = ?") : QStringLiteral("1");
}

// Binds one value per occurrence of Condition; callers call it once for each %2 in the statement,
// in placeholder order.
void ListeEtres::LierFiltre(QSqlQuery& q) const
{
    if (filtre_)
        q.addBindValue(*filtre_);
}

int ListeEtres::Nombre() const
{
    QSqlQuery q(db_);
    Prepare(q, QStringLiteral("SELECT count(*) FROM Etre e WHERE %1").arg(Condition()));
    LierFiltre(q);
    return Entier(q);
}

QSqlQuery ListeEtres::Page(int debut, int fin, int total) const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    // The numbers of the page first (the order index alone), then their rows. The
    // index is walked from the nearer end: the last page costs what the first does.
    const bool depuisFin = debut > total / 2;
    // The outer ORDER BY repeats the inner key and number, so rows come back ascending in either
    // direction; ties are broken by IdEtre, which makes the DESC walk the exact reverse of the ASC
    // one.
    Prepare(q, QStringLiteral(
                   "SELECT e.IdEtre, g.Libelle, e.Prenom, e.Nom, e.Pseudo, e.Sexe, e.TpsLegal, e.TpsUniversel, "
                   "pn.Nom, e.NatVille, pr.Nom, e.RevVille, e.JourJulien "
                   "FROM (SELECT e.IdEtre AS id, %1 AS k FROM Etre e WHERE %2 "
                   "ORDER BY %1 COLLATE NOCASE %3, e.IdEtre %3 LIMIT ? OFFSET ?) p "
                   "JOIN Etre e ON e.IdEtre = p.id LEFT JOIN Groupe g ON g.IdGroupe = e.IdGroupe "
                   "LEFT JOIN Pays pn ON pn.IdPays = e.NatPaysCode LEFT JOIN Pays pr ON pr.IdPays = e.RevPaysCode "
                   "ORDER BY p.k COLLATE NOCASE, p.id")
                   .arg(Cle(), Condition(), depuisFin ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    // The filter placeholder sits inside the subquery, before LIMIT and OFFSET, so it is bound
    // first.
    LierFiltre(q);
    // A reversed range gives LIMIT 0 and an empty page.
    q.addBindValue(std::max(fin - debut, 0));
    q.addBindValue(depuisFin ? total - fin : debut);
    Execute(q);
    return q;
}

std::optional<int> ListeEtres::Rang(qint32 idEtre) const
{
    QSqlQuery q(db_);
    // The person's own key is read under Condition, so a person outside the filtered group gives
    // nullopt.
    Prepare(q, QStringLiteral("SELECT %1 FROM Etre e WHERE e.IdEtre = ? AND %2").arg(Cle(), Condition()));
    // The number is bound before the filter because "e.IdEtre = ?" precedes the condition in the
    // text.
    q.addBindValue(idEtre);
    LierFiltre(q);
    Execute(q);
    if (!q.next())
        return std::nullopt;
    const QVariant cle = q.value(0);
    // The rows before it in the list's order: empty keys first, then smaller keys,
    // then equal keys with smaller numbers; each count runs along the order index.
    QSqlQuery c(db_);
    // A NULL key sorts first, so only persons with a NULL key and a smaller number precede it.
    if (cle.isNull()) {
        Prepare(c, QStringLiteral("SELECT count(*) FROM Etre e WHERE %2 AND %1 IS NULL "
                                  "AND e.IdEtre < ?")
                       .arg(Cle(), Condition()));
        LierFiltre(c);
        c.addBindValue(idEtre);
    } else {
        // Example: keys NULL (no. 3), "ann" (1), "Bob" (2), "bob" (5); for no. 5 this sums 1 NULL,
        // 1 smaller ("ann") and 1 equal under NOCASE with a smaller number (2), giving rank 3.
        Prepare(c, QStringLiteral("SELECT (SELECT count(*) FROM Etre e WHERE %2 AND %1 IS NULL) "
                                  "+ (SELECT count(*) FROM Etre e WHERE %2 "
                                  "AND %1 < ? COLLATE NOCASE) "
                                  "+ (SELECT count(*) FROM Etre e WHERE %2 "
                                  "AND %1 = ? COLLATE NOCASE AND e.IdEtre < ?)")
                       .arg(Cle(), Condition()));
        // Bind order follows the placeholders: filter, filter, key, filter, key, number.
        LierFiltre(c);
        LierFiltre(c);
        c.addBindValue(cle);
        LierFiltre(c);
        c.addBindValue(cle);
        c.addBindValue(idEtre);
    }
    Execute(c);
    if (!c.next())
        return std::nullopt;
    return c.value(0).toInt();
}

// Gives the position the text would take in the list: NULL keys plus keys sorting before it, case
// ignored; e.g. keys NULL, "ann", "Bob" and text "b" give 2. Returns -1 only when the query yields
// no row.
int ListeEtres::NombreAvant(const QString& texte) const
{
    QSqlQuery q(db_);
    Prepare(q, QStringLiteral("SELECT (SELECT count(*) FROM Etre e WHERE %2 AND %1 IS NULL) "
                              "+ (SELECT count(*) FROM Etre e WHERE %2 "
                              "AND %1 < ? COLLATE NOCASE)")
                   .arg(Cle(), Condition()));
    LierFiltre(q);
    LierFiltre(q);
    q.addBindValue(texte);
    Execute(q);
    return q.next() ? q.value(0).toInt() : -1;
}

QList<qint32> ListeEtres::Ids() const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    // Same order as Page and Rang, so a position from those indexes this list.
    Prepare(q, QStringLiteral("SELECT e.IdEtre FROM Etre e WHERE %2 ORDER BY %1 COLLATE "
                              "NOCASE, e.IdEtre")
                   .arg(Cle(), Condition()));
    LierFiltre(q);
    Execute(q);
    QList<qint32> r;
    while (q.next())
        r << q.value(0).toInt();
    return r;
}

// The ordering expression is +key rather than the bare column, so it no longer matches the order
// index; the statement's only placeholder is the filter's, which LectureNaissances binds at
// position 1.
QString ListeEtres::RequeteNaissances() const
{
    return QStringLiteral("SELECT e.IdEtre, e.Nom, e.Prenom, e.Pseudo, e.Sexe, e.TpsUniversel, e.TpsLegal, "
                          "e.JourJulien, e.NatLatitude, e.NatLatNord, e.NatLongitude, e.NatLongEst, e.NatVille "
                          "FROM Etre e WHERE %2 ORDER BY +%1 COLLATE NOCASE, e.IdEtre")
        .arg(Cle(), Condition());
}

namespace {

std::string TexteColonne(sqlite3_stmt* st, int i)
{
    // Copies by byte count from sqlite3_column_bytes; a NULL column reads as an empty string, so
    // NULL and '' are not told apart.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return t ? std::string(t, std::size_t(sqlite3_column_bytes(st, i))) : std::string();
}

// A stored time stamp as a date-time; nothing when empty or unreadable.
std::optional<double> DateHeureColonne(sqlite3_stmt* st, int i)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    if (!t)
        return std::nullopt;
    // A NULL column or text LitHorodatageTexte cannot parse gives nullopt; otherwise the seconds
    // go through civil date fields into the date-time number.
    const std::optional<Secondes> s = LitHorodatageTexte(std::string_view(t, std::size_t(sqlite3_column_bytes(st, i))));
    if (!s)
        return std::nullopt;
    const DateCivile c = CivileDepuisSecondes(*s);
    return EncodeDateHeure(c.annee, c.mois, c.jour, c.heure, c.minute, c.seconde);
}

} // namespace

PersonneTheme PersonneNatale(const NaissanceEtre& n)
{
    PersonneTheme p;
    p.IdEtre = n.IdEtre;
    p.Nom = n.Nom;
    p.Prenom = n.Prenom;
    p.Pseudo = n.Pseudo;
    p.Sexe = n.Sexe;
    p.TpsUniversel = n.TpsUniversel;
    p.TpsLegalConnu = n.TpsLegal.has_value();
    // An unknown legal time is stored as 0.0 with TpsLegalConnu false, so readers must check the
    // flag.
    p.TpsLegal = n.TpsLegal.value_or(0.0);
    // T is Julian centuries from JJ2000: a stored day of JJ2000 + 36525 gives 1.0; without a
    // stored day it is derived from the universal date-time.
    p.SiecleNatal = n.JourJulien ? (*n.JourJulien - JJ2000) / 36525.0 : DateHeureVersT(n.TpsUniversel);
    p.Natal.Latitude = n.NatLatitude;
    p.Natal.LatNord = n.NatLatNord;
    p.Natal.Longitude = n.NatLongitude;
    p.Natal.LongEst = n.NatLongEst;
    p.Natal.Ville = n.NatVille;
    return p;
}

LectureNaissances::LectureNaissances(const ListeEtres& liste) : db_(HandleSqlite(liste.Base()))
{
    // HandleSqlite yields null for a connection that is not an open SQLite one; nothing is
    // prepared then.
    if (!db_)
        throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("La connexion n'est pas une base SQLite ouverte."));
    const QByteArray sql = liste.RequeteNaissances().toUtf8();
    // On failure SQLite leaves st_ null, so the throw leaves no statement to finalize.
    if (const int rc = sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &st_, nullptr); rc != SQLITE_OK)
        throw Erreur(rc);
    if (const std::optional<qint32> f = liste.Filtre())
        sqlite3_bind_int(st_, 1, *f);
}

LectureNaissances::~LectureNaissances()
{
    // sqlite3_finalize accepts a null statement, so a reader whose prepare failed is still
    // released without harm.
    sqlite3_finalize(st_);
}

ErreurBase LectureNaissances::Erreur(int rc) const
{
    // The extended code is preferred; rc is used only when the extended code is 0.
    const int etendu = sqlite3_extended_errcode(db_);
    return ErreurBase(NatureCodeSqlite(etendu), QString::fromUtf8(sqlite3_errmsg(db_)), etendu ? etendu : rc);
}

bool LectureNaissances::Suivante(NaissanceEtre& n)
{
    // Column numbers below follow the SELECT list of RequeteNaissances; changing one means
    // changing the other.
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_DONE)
        return false;
    if (rc != SQLITE_ROW)
        throw Erreur(rc);
    n.IdEtre = sqlite3_column_int(st_, 0);
    n.Nom = TexteColonne(st_, 1);
    n.Prenom = TexteColonne(st_, 2);
    n.Pseudo = TexteColonne(st_, 3);
    n.Sexe = TexteColonne(st_, 4);
    // The universal time is required, and a NULL or unreadable one stops the read naming the
    // person; the legal time may be absent.
    const std::optional<double> tu = DateHeureColonne(st_, 5);
    if (!tu)
        throw ErreurBase(NatureErreurBase::Autre,
                         QStringLiteral("Temps universel illisible pour la personne n° %1.").arg(n.IdEtre));
    n.TpsUniversel = *tu;
    n.TpsLegal = DateHeureColonne(st_, 6);
    // The type is tested first because sqlite3_column_double would read NULL as 0.0.
    n.JourJulien = sqlite3_column_type(st_, 7) == SQLITE_NULL ? std::nullopt
                                                              : std::optional<double>(sqlite3_column_double(st_, 7));
    n.NatLatitude = TexteColonne(st_, 8);
    // Any non-zero integer is north or east; a NULL reads as 0, i.e. south or west, overriding the
    // struct's default of true.
    n.NatLatNord = sqlite3_column_int(st_, 9) != 0;
    n.NatLongitude = TexteColonne(st_, 10);
    n.NatLongEst = sqlite3_column_int(st_, 11) != 0;
    n.NatVille = TexteColonne(st_, 12);
    return true;
}

// ---------------------------------------------------------------- whole table

int TableEtres::Nombre() const
{
    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("SELECT COUNT(*) FROM Etre"));
    return Entier(q);
}

qint32 TableEtres::PremierId() const
{
    QSqlQuery q(md_.Base());
    // MIN over an empty table returns one NULL row, which Entier turns into 0.
    Prepare(q, QStringLiteral("SELECT MIN(IdEtre) FROM Etre"));
    return Entier(q);
}

qint32 TableEtres::IdParNom(const QString& nom, const QString& prenom) const
{
    QSqlQuery q(md_.Base());
    // Plain = compares with the default collation, so case matters here, unlike the list's NOCASE
    // order.
    Prepare(q, QStringLiteral("SELECT IdEtre FROM Etre WHERE Nom = ? AND Prenom = ? ORDER BY IdEtre LIMIT 1"));
    q.addBindValue(nom);
    q.addBindValue(prenom);
    return Entier(q);
}

bool TableEtres::AutreAvecMemesCoordonnees(const Etre& e) const
{
    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("SELECT 1 FROM Etre WHERE ifnull(Prenom, '') = ? AND ifnull(Nom, '') = ? "
                              "AND ifnull(Pseudo, '') = ? AND ifnull(Sexe, '') = ? AND ifnull(TpsUniversel, '') = ? "
                              "AND IdEtre <> ? LIMIT 1"));
    // Compared with ifnull(field, ''): an empty text must be bound as '', never NULL.
    const auto texte = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
    // Bound values are shaped with Alpha at the stored widths, so they compare as a stored row
    // would; Sexe is bound as given.
    q.addBindValue(texte(Alpha(e.Prenom, 20)));
    q.addBindValue(texte(Alpha(e.Nom, 25)));
    q.addBindValue(texte(Alpha(e.Pseudo, 25)));
    q.addBindValue(texte(e.Sexe));
    q.addBindValue(texte(TexteHorodatage(e.TpsUniversel)));
    // Excluding e's own number keeps a saved person from matching itself.
    q.addBindValue(e.IdEtre);
    Execute(q);
    return q.next();
}

QList<Etre> TableEtres::ListeParNumero() const
{
    QSqlQuery q(md_.Base());
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT IdEtre, Nom, Prenom, Pseudo, Sexe, TpsLegal, TpsUniversel, NatVille "
                              "FROM Etre ORDER BY IdEtre"));
    Execute(q);
    QList<Etre> r;
    while (q.next()) {
        Etre e;
        e.IdEtre = q.value(0).toInt();
        e.Nom = LitTexte(q.value(1));
        e.Prenom = LitTexte(q.value(2));
        e.Pseudo = LitTexte(q.value(3));
        e.Sexe = LitTexte(q.value(4));
        e.TpsLegal = LitHorodatage(q.value(5));
        e.TpsUniversel = LitHorodatage(q.value(6));
        e.NatVille = LitTexte(q.value(7));
        r << e;
    }
    return r;
}

std::array<int, 24> TableEtres::NaissancesParHeure() const
{
    QSqlQuery q(md_.Base());
    q.setForwardOnly(true);
    // Stored times read "yyyy-MM-ddTHH:mm:ss.zzz": the hour is characters 12 and 13.
    Prepare(q, QStringLiteral("SELECT CAST(substr(TpsLegal, 12, 2) AS INTEGER) AS Heure, count(*) FROM Etre "
                              "WHERE TpsLegal IS NOT NULL AND TpsLegal <> '' GROUP BY Heure"));
    Execute(q);
    std::array<int, 24> r{};
    while (q.next()) {
        const int h = q.value(0).toInt();
        // Hours outside 0 to 23 are dropped rather than indexing past the array.
        if (h >= 0 && h < 24)
            r[std::size_t(h)] += q.value(1).toInt();
    }
    return r;
}

std::optional<QPair<QString, QString>> TableEtres::LieuAux(const QString& latitude, const QString& longitude, bool nord,
                                                          bool est) const
{
    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("SELECT IdPays, Nom FROM Lieu WHERE Latitude = ? AND Longitude = ? AND LatNord = ? "
                              "AND LongEst = ? ORDER BY Nom, Latitude, Longitude, LatNord, LongEst LIMIT 1"));
    q.addBindValue(latitude);
    q.addBindValue(longitude);
    // Flags are bound through ValeurLogique so they compare with the stored form of LatNord and
    // LongEst.
    q.addBindValue(ValeurLogique(nord));
    q.addBindValue(ValeurLogique(est));
    Execute(q);
    if (!q.next())
        return std::nullopt;
    return QPair<QString, QString>(LitTexte(q.value(0)), LitTexte(q.value(1)));
}

// ---------------------------------------------------------------- events

namespace {
// The statement must have exactly one placeholder, the person number; its first two columns are
// the date and the text.
QList<Evenement> LitEvenements(const QSqlDatabase& base, qint32 idEtre, const QString& sql)
{
    QSqlQuery q(base);
    q.setForwardOnly(true);
    Prepare(q, sql);
    q.addBindValue(idEtre);
    Execute(q);
    QList<Evenement> r;
    while (q.next())
        r << Evenement{idEtre, LitHorodatage(q.value(0)), LitTexte(q.value(1))};
    return r;
}
} // namespace

QList<Evenement> TableEvenements::Liste(qint32 idEtre) const
{
    return LitEvenements(md_.Base(), idEtre,
                         QStringLiteral("SELECT Date, Evenement FROM EtreVie WHERE IdEtre = ? ORDER BY Date"));
}

QList<Evenement> TableEvenements::ListeDateDesc(qint32 idEtre) const
{
    // INDEXED BY: the order is the index's, and a database without it says so.
    return LitEvenements(md_.Base(), idEtre,
                         QStringLiteral("SELECT Date, Evenement FROM EtreVie INDEXED BY DateDesc WHERE IdEtre = ? "
                                        "ORDER BY Date DESC"));
}

void TableEvenements::Modifie(qint32 idEtre, const QDateTime& ancienneDate, const QDateTime& date, const QString& texte)
{
    QSqlQuery q(md_.Base());
    // The key is (IdEtre, Date), so the old date is bound in the same ValeurHorodatage form to
    // find the row; an unmatched date changes nothing without error, and a new date already used
    // by another of the person's events breaks the key and throws.
    Prepare(q, QStringLiteral("UPDATE EtreVie SET Date = ?, Evenement = ? WHERE IdEtre = ? AND Date = ?"));
    q.addBindValue(ValeurHorodatage(date));
    // ValeurAlpha stores an empty text as NULL.
    q.addBindValue(ValeurAlpha(texte, LongueurEvenement));
    q.addBindValue(idEtre);
    q.addBindValue(ValeurHorodatage(ancienneDate));
    Execute(q);
}

void TableEvenements::Supprime(qint32 idEtre, const QDateTime& date)
{
    QSqlQuery q(md_.Base());
    // A date with no event deletes nothing and raises no error.
    Prepare(q, QStringLiteral("DELETE FROM EtreVie WHERE IdEtre = ? AND Date = ?"));
    q.addBindValue(idEtre);
    q.addBindValue(ValeurHorodatage(date));
    Execute(q);
}

} // namespace kelvarinth
