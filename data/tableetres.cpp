#include "data/tableetres.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/legaltime.h"
#include "data/mdastro.h"

#include "calc/timeangles.h"

#include <QSqlError>

#include <QVariant>

#include <algorithm>

namespace kelvarinth {

namespace {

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
    return parNom_ ? QStringLiteral("e.Nom") : QStringLiteral("e.Prenom");
}

// Without a filter the condition is left out, so that the order index alone answers
// (a covering index scan).
QString ListeEtres::Condition() const
{
    return filtre_ ? QStringLiteral("e.IdGroupe = ?") : QStringLiteral("1");
}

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
    Prepare(q, QStringLiteral(
                   "SELECT e.IdEtre, g.Libelle, e.Prenom, e.Nom, e.Pseudo, e.Sexe, e.TpsLegal, e.TpsUniversel, "
                   "pn.Nom, e.NatVille, pr.Nom, e.RevVille, e.JourJulien "
                   "FROM (SELECT e.IdEtre AS id, %1 AS k FROM Etre e WHERE %2 "
                   "ORDER BY %1 COLLATE NOCASE %3, e.IdEtre %3 LIMIT ? OFFSET ?) p "
                   "JOIN Etre e ON e.IdEtre = p.id LEFT JOIN Groupe g ON g.IdGroupe = e.IdGroupe "
                   "LEFT JOIN Pays pn ON pn.IdPays = e.NatPaysCode LEFT JOIN Pays pr ON pr.IdPays = e.RevPaysCode "
                   "ORDER BY p.k COLLATE NOCASE, p.id")
                   .arg(Cle(), Condition(), depuisFin ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    LierFiltre(q);
    q.addBindValue(std::max(fin - debut, 0));
    q.addBindValue(depuisFin ? total - fin : debut);
    Execute(q);
    return q;
}

std::optional<int> ListeEtres::Rang(qint32 idEtre) const
{
    QSqlQuery q(db_);
    Prepare(q, QStringLiteral("SELECT %1 FROM Etre e WHERE e.IdEtre = ? AND %2").arg(Cle(), Condition()));
    q.addBindValue(idEtre);
    LierFiltre(q);
    Execute(q);
    if (!q.next())
        return std::nullopt;
    const QVariant cle = q.value(0);
    // The rows before it in the list's order: empty keys first, then smaller keys,
    // then equal keys with smaller numbers; each count runs along the order index.
    QSqlQuery c(db_);
    if (cle.isNull()) {
        Prepare(c, QStringLiteral("SELECT count(*) FROM Etre e WHERE %2 AND %1 IS NULL "
                                  "AND e.IdEtre < ?")
                       .arg(Cle(), Condition()));
        LierFiltre(c);
        c.addBindValue(idEtre);
    } else {
        Prepare(c, QStringLiteral("SELECT (SELECT count(*) FROM Etre e WHERE %2 AND %1 IS NULL) "
                                  "+ (SELECT count(*) FROM Etre e WHERE %2 "
                                  "AND %1 < ? COLLATE NOCASE) "
                                  "+ (SELECT count(*) FROM Etre e WHERE %2 "
                                  "AND %1 = ? COLLATE NOCASE AND e.IdEtre < ?)")
                       .arg(Cle(), Condition()));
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

QSqlQuery ListeEtres::Naissances() const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT e.IdEtre, e.Nom, e.Prenom, e.Pseudo, e.Sexe, e.TpsUniversel, e.TpsLegal, "
                              "e.JourJulien, e.NatLatitude, e.NatLatNord, e.NatLongitude, e.NatLongEst, pn.Nom, "
                              "e.NatVille FROM Etre e LEFT JOIN Pays pn ON pn.IdPays = e.NatPaysCode "
                              "WHERE %2 ORDER BY %1 COLLATE NOCASE, e.IdEtre")
                   .arg(Cle(), Condition()));
    LierFiltre(q);
    Execute(q);
    return q;
}

namespace {

// A stored time stamp as a date-time; nothing when empty or unreadable.
std::optional<double> DateHeureStockee(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    const QString t = v.toString();
    const std::optional<Secondes> s = LitHorodatageStocke(t);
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
    p.Nom = n.Nom.toStdString();
    p.Prenom = n.Prenom.toStdString();
    p.Pseudo = n.Pseudo.toStdString();
    p.Sexe = n.Sexe.toStdString();
    p.TpsUniversel = n.TpsUniversel;
    p.TpsLegalConnu = n.TpsLegal.has_value();
    p.TpsLegal = n.TpsLegal.value_or(0.0);
    p.SiecleNatal = n.JourJulien ? (*n.JourJulien - JJ2000) / 36525.0 : DateHeureVersT(n.TpsUniversel);
    p.Natal.Latitude = n.NatLatitude.toStdString();
    p.Natal.LatNord = n.NatLatNord;
    p.Natal.Longitude = n.NatLongitude.toStdString();
    p.Natal.LongEst = n.NatLongEst;
    p.Natal.Pays = n.NatPays.toStdString();
    p.Natal.Ville = n.NatVille.toStdString();
    return p;
}

bool LectureNaissances::Suivante(NaissanceEtre& n)
{
    if (!q_.next()) {
        if (q_.lastError().isValid())
            throw ErreurDepuis(q_.lastError());
        return false;
    }
    n.IdEtre = q_.value(0).toInt();
    n.Nom = LitTexte(q_.value(1));
    n.Prenom = LitTexte(q_.value(2));
    n.Pseudo = LitTexte(q_.value(3));
    n.Sexe = LitTexte(q_.value(4));
    const std::optional<double> tu = DateHeureStockee(q_.value(5));
    if (!tu)
        throw ErreurBase(NatureErreurBase::Autre,
                         QStringLiteral("Temps universel illisible pour la personne n° %1.").arg(n.IdEtre));
    n.TpsUniversel = *tu;
    n.TpsLegal = DateHeureStockee(q_.value(6));
    const QVariant jj = q_.value(7);
    n.JourJulien = jj.isNull() ? std::nullopt : std::optional<double>(jj.toDouble());
    n.NatLatitude = LitTexte(q_.value(8));
    n.NatLatNord = LitLogique(q_.value(9));
    n.NatLongitude = LitTexte(q_.value(10));
    n.NatLongEst = LitLogique(q_.value(11));
    n.NatPays = LitTexte(q_.value(12));
    n.NatVille = LitTexte(q_.value(13));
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
    Prepare(q, QStringLiteral("SELECT MIN(IdEtre) FROM Etre"));
    return Entier(q);
}

qint32 TableEtres::IdParNom(const QString& nom, const QString& prenom) const
{
    QSqlQuery q(md_.Base());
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
    q.addBindValue(texte(Alpha(e.Prenom, 20)));
    q.addBindValue(texte(Alpha(e.Nom, 25)));
    q.addBindValue(texte(Alpha(e.Pseudo, 25)));
    q.addBindValue(texte(e.Sexe));
    q.addBindValue(texte(TexteHorodatage(e.TpsUniversel)));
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
    q.addBindValue(ValeurLogique(nord));
    q.addBindValue(ValeurLogique(est));
    Execute(q);
    if (!q.next())
        return std::nullopt;
    return QPair<QString, QString>(LitTexte(q.value(0)), LitTexte(q.value(1)));
}

// ---------------------------------------------------------------- events

namespace {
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
    Prepare(q, QStringLiteral("UPDATE EtreVie SET Date = ?, Evenement = ? WHERE IdEtre = ? AND Date = ?"));
    q.addBindValue(ValeurHorodatage(date));
    q.addBindValue(ValeurAlpha(texte, LongueurEvenement));
    q.addBindValue(idEtre);
    q.addBindValue(ValeurHorodatage(ancienneDate));
    Execute(q);
}

void TableEvenements::Supprime(qint32 idEtre, const QDateTime& date)
{
    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("DELETE FROM EtreVie WHERE IdEtre = ? AND Date = ?"));
    q.addBindValue(idEtre);
    q.addBindValue(ValeurHorodatage(date));
    Execute(q);
}

} // namespace kelvarinth
