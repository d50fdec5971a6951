#include "data/tablelieux.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"

#include <QLocale>
#include <QVariant>

namespace kelvarinth {

namespace {

// Stored widths of the place fields (data/schema.h).
constexpr int LongueurNom = 40;
constexpr int LongueurNote = 40;

int Entier(QSqlQuery& q)
{
    Execute(q);
    return q.next() ? q.value(0).toInt() : 0;
}

// The five fields of an atlas place, in the order of its statements.
void LieLieuGns(QSqlQuery& q, const LieuGns& l)
{
    q.addBindValue(l.nom);
    q.addBindValue(l.latitude);
    q.addBindValue(l.longitude);
    q.addBindValue(ValeurLogique(l.latNord));
    q.addBindValue(ValeurLogique(l.longEst));
}

} // namespace

// ---------------------------------------------------------------- own places

QSqlQuery TableLieux::Liste(const QString& idPays, bool avecCle) const
{
    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("SELECT %1Nom, Latitude, LatNord, Longitude, LongEst, Note FROM Lieu "
                              "WHERE IdPays = ? ORDER BY Nom, Latitude, Longitude, LatNord, LongEst")
                   .arg(avecCle ? QStringLiteral("rowid, ") : QString()));
    q.addBindValue(ValeurAlpha(idPays, 4));
    Execute(q);
    return q;
}

int TableLieux::NombreAvantNom(const QString& idPays, const QString& nom) const
{
    QSqlQuery q(md_.Base());
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT count(*) FROM Lieu WHERE IdPays = ? AND Nom < ?"));
    q.addBindValue(ValeurAlpha(idPays, 4));
    q.addBindValue(nom);
    return Entier(q);
}

int TableLieux::Rang(const Lieu& l) const
{
    QSqlQuery q(md_.Base());
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT count(*) FROM Lieu WHERE IdPays = ? AND "
                              "(Nom, Latitude, Longitude, LatNord, LongEst) < (?, ?, ?, ?, ?)"));
    q.addBindValue(ValeurAlpha(l.IdPays, 4));
    q.addBindValue(ValeurAlpha(l.Nom, LongueurNom));
    q.addBindValue(ValeurAlpha(l.Latitude, 4));
    q.addBindValue(ValeurAlpha(l.Longitude, 5));
    q.addBindValue(ValeurLogique(l.LatNord));
    q.addBindValue(ValeurLogique(l.LongEst));
    return Entier(q);
}

bool TableLieux::Ajoute(Lieu& l)
{
    return md_.AjouteLieu(l);
}

bool TableLieux::Modifie(qint64 cle, Lieu& l)
{
    l.Nom = QLocale().toUpper(l.Nom);
    return md_.Poste(Curseur::TbLieu, [&] {
        QSqlQuery q(md_.Base());
        Prepare(q, QStringLiteral("UPDATE Lieu SET Nom = ?, Latitude = ?, Longitude = ?, LatNord = ?, "
                                  "LongEst = ?, Note = ? WHERE rowid = ?"));
        q.addBindValue(ValeurAlpha(l.Nom, LongueurNom));
        q.addBindValue(ValeurAlpha(l.Latitude, 4));
        q.addBindValue(ValeurAlpha(l.Longitude, 5));
        q.addBindValue(ValeurLogique(l.LatNord));
        q.addBindValue(ValeurLogique(l.LongEst));
        q.addBindValue(ValeurAlpha(l.Note, LongueurNote));
        q.addBindValue(cle);
        Execute(q);
    });
}

void TableLieux::Supprime(qint64 cle)
{
    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("DELETE FROM Lieu WHERE rowid = ?"));
    q.addBindValue(cle);
    Execute(q);
}

// ---------------------------------------------------------------- atlas places

TableLieuxGns::TableLieuxGns(const QSqlDatabase& db, const QString& code)
    : db_(db), code_(code), table_(IdentifiantSql(NomTableLieuxGns(code)))
{
}

int TableLieuxGns::Nombre() const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT count(*) FROM %1 WHERE CODEPAYS = ?").arg(table_));
    q.addBindValue(code_);
    return Entier(q);
}

QSqlQuery TableLieuxGns::Liste() const
{
    QSqlQuery q(db_);
    Prepare(q, QStringLiteral("SELECT NOM, LATIT, LATNORD, LONGT, LONGEST FROM %1 ORDER BY CODEPAYS, NOM").arg(table_));
    Execute(q);
    return q;
}

std::vector<TableLieuxGns::Ligne> TableLieuxGns::Lignes(int debut, int taille) const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS, NUM FROM %1 "
                              "WHERE CODEPAYS = ? ORDER BY CODEPAYS, NOM, NUM LIMIT ? OFFSET ?")
                   .arg(table_));
    q.addBindValue(code_);
    q.addBindValue(taille);
    q.addBindValue(debut);
    Execute(q);
    std::vector<Ligne> r;
    while (q.next())
        r.push_back({{LitTexte(q.value(0)), LitTexte(q.value(1)), LitTexte(q.value(2)), LitLogique(q.value(3)),
                      LitLogique(q.value(4)), LitTexte(q.value(5))},
                     q.value(6).toLongLong()});
    return r;
}

int TableLieuxGns::RangPremierCommencantPar(const QString& debut) const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT NOM, NUM FROM %1 WHERE CODEPAYS = ? AND NOM LIKE ? ESCAPE '\\' "
                              "ORDER BY CODEPAYS, NOM, NUM LIMIT 1")
                   .arg(table_));
    q.addBindValue(code_);
    q.addBindValue(MotifCommencePar(debut));
    Execute(q);
    if (!q.next())
        return -1;
    return Rang(q.value(0).toString(), q.value(1).toLongLong());
}

int TableLieuxGns::Rang(const QString& nom, qint64 num) const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT (SELECT count(*) FROM %1 WHERE CODEPAYS = ? AND NOM < ?) + "
                              "(SELECT count(*) FROM %1 WHERE CODEPAYS = ? AND NOM = ? AND NUM < ?)")
                   .arg(table_));
    q.addBindValue(code_);
    q.addBindValue(nom);
    q.addBindValue(code_);
    q.addBindValue(nom);
    q.addBindValue(num);
    Execute(q);
    return q.next() ? q.value(0).toInt() : -1;
}

qint64 TableLieuxGns::Ajoute(const LieuGns& l)
{
    QSqlQuery q(db_);
    Prepare(q, QStringLiteral("INSERT INTO %1 (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) VALUES (?, ?, ?, ?, ?, ?)")
                   .arg(table_));
    LieLieuGns(q, l);
    q.addBindValue(code_);
    Execute(q);
    return q.lastInsertId().toLongLong();
}

void TableLieuxGns::Modifie(qint64 num, const LieuGns& l)
{
    QSqlQuery q(db_);
    Prepare(q, QStringLiteral("UPDATE %1 SET NOM = ?, LATIT = ?, LONGT = ?, LATNORD = ?, LONGEST = ? WHERE NUM = ?")
                   .arg(table_));
    LieLieuGns(q, l);
    q.addBindValue(num);
    Execute(q);
}

void TableLieuxGns::Supprime(qint64 num)
{
    QSqlQuery q(db_);
    Prepare(q, QStringLiteral("DELETE FROM %1 WHERE NUM = ?").arg(table_));
    q.addBindValue(num);
    Execute(q);
}

} // namespace kelvarinth
