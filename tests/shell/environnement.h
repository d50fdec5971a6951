// Shared set-up of the shell tests: a throw-away settings store, log folder, documents
// folder, program folder holding the two template databases and lock file, a presenter
// that records every box, and an opener that records every URL.
#pragma once

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/gnsbase.h"
#include "data/mdastro.h"
#include "data/schema.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "shell/cadre/demarrage.h"
#include "widgets/aide.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

namespace kelvarinth::test {

class BoitesEnregistrees : public Messagerie {
public:
    ReponseMessage Afficher(const QString& texte, TypeMessage type, BoutonsMessage boutons, int) override
    {
        boites.append({type, texte});
        if (boutons == BoutonsMessage::Ok)
            return ReponseMessage::Ok;
        return reponseQuestion;
    }
    bool Contient(TypeMessage type, const QString& fragment) const
    {
        for (const auto& b : boites)
            if (b.first == type && b.second.contains(fragment))
                return true;
        return false;
    }
    QList<QPair<TypeMessage, QString>> boites;
    ReponseMessage reponseQuestion = ReponseMessage::Non;
};

struct Environnement {
    QTemporaryDir tmp;
    QString documents, programme, ini, journal, verrou;
    BoitesEnregistrees boites;
    QList<QUrl> urls;

    Environnement()
    {
        QStandardPaths::setTestModeEnabled(true);
        documents = tmp.filePath(QStringLiteral("Documents/Kelvarinth"));
        programme = tmp.filePath(QStringLiteral("programme"));
        ini = tmp.filePath(QStringLiteral("reglages.ini"));
        journal = tmp.filePath(QStringLiteral("journal"));
        verrou = tmp.filePath(QStringLiteral("run/kelvarinth3.lock"));
        QDir().mkpath(journal);
        TFmReg::RedirigerMagasin(ini);
        RedirigerJournal(journal);
        InstallerMessagerie(&boites);
        DefinirOuvreurUrl([this](const QUrl& u) {
            urls << u;
            return true;
        });
        RaisonArret().clear();
    }
    ~Environnement()
    {
        DefinirOuvreurUrl({});
        InstallerMessagerie(nullptr);
        TFmReg::RedirigerMagasin(QString());
        RedirigerJournal(QString());
        RaisonArret().clear();
    }

    // The template databases the program copies at its first start.
    void CreerModeles() const
    {
        const QString a = programme + QLatin1Char('/') + QString::fromLatin1(NomDossierBaseInitiale);
        const QString g = programme + QLatin1Char('/') + QString::fromLatin1(NomDossierBaseGnsInitiale);
        QDir().mkpath(a);
        QDir().mkpath(g);
        CreeBaseAstro(a + QLatin1Char('/') + QString::fromLatin1(NomFichierBase));
        CreeBaseGns(g + QLatin1Char('/') + QString::fromLatin1(NomFichierBaseGns), {});
    }
    QString DossierBase() const { return documents + QStringLiteral("/BDD/BDAST13"); }
    QString Base() const { return DossierBase() + QLatin1Char('/') + QString::fromLatin1(NomFichierBase); }

    // A language chosen already, so that no first-start dialog waits for an answer.
    void LangueChoisie(const QString& code = QStringLiteral("FRA")) const
    {
        TFmReg().Ecrire(reg::Langue, code);
    }

    OptionsDemarrage Options() const
    {
        OptionsDemarrage o;
        o.fichierVerrou = verrou;
        o.dossierDocuments = documents;
        o.dossierProgramme = programme;
        return o;
    }

    QString LitJournal() const
    {
        QFile f(CheminJournal());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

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
