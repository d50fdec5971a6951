// Helpers of the shell tests, on top of the shared database sandbox: start-up options,
// persons and statements on a test's database.
#pragma once

#include "bacasablebases.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "shell/cadre/demarrage.h"
#include "widgets/aide.h"

#include <QList>
#include <QSqlQuery>
#include <QUrl>

namespace kelvarinth::test {

// How the program is started in a test's sandbox.
inline OptionsDemarrage Options(const BacASableBases& env)
{
    OptionsDemarrage o;
    o.fichierVerrou = env.verrou;
    o.dossierDocuments = env.documents;
    o.dossierProgramme = env.programme;
    return o;
}

// A person of the test database.
inline qint32 AjouterPersonne(TMdAstro& md, const QString& prenom, const QString& nom, const QString& sexe)
{
    Etre e = md.NouvelEtre();
    e.Prenom = prenom;
    e.Nom = nom;
    e.Sexe = sexe;
    e.TpsUniversel = QDateTime(QDate(1990, 5, 17), QTime(14, 30));
    e.TpsLegal = QDateTime(QDate(1990, 5, 17), QTime(16, 30));
    e.NatVille = QStringLiteral("Paris");
    e.NatLatitude = e.RevLatitude = QStringLiteral("4852");
    e.NatLongitude = e.RevLongitude = QStringLiteral("00220");
    if (!md.AjouteEtre(e))
        return 0;
    return e.IdEtre;
}

// A statement with bound values on a test's database; its first value.
inline void Sql(const QSqlDatabase& db, const QString& sql, const QVariantList& valeurs = {})
{
    QSqlQuery q(db);
    Prepare(q, sql);
    for (const QVariant& v : valeurs)
        q.addBindValue(v);
    Execute(q);
}

inline QVariant Valeur(const QSqlDatabase& db, const QString& sql, const QVariantList& valeurs = {})
{
    QSqlQuery q(db);
    Prepare(q, sql);
    for (const QVariant& v : valeurs)
        q.addBindValue(v);
    Execute(q);
    return q.next() ? q.value(0) : QVariant();
}

// A stored date-time value.
inline QVariant Ts(int a, int mo, int j, int h, int mi, int s = 0)
{
    return ValeurHorodatage(DateHeure(QDate(a, mo, j), QTime(h, mi, s)));
}

} // namespace kelvarinth::test
