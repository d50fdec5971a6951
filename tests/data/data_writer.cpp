// Helper program of the crash test: starts the data module on the folders it is given
// and writes until it is killed.
//   data_writer ecrit <documents> <programme> <ini> <journal> <n>
//       posts n persons, each committed on its own, prints "VALIDE n", then inserts
//       persons in one transaction that never ends, printing "EN COURS" once its
//       changes have reached the database file.
//   data_writer copie <documents> <programme> <ini> <journal>
//       first start: prints "COPIE" in the middle of the template copy and waits.
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "settings/fmreg.h"
#include "settings/journal.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QThread>

#include <cstdio>
#include <unistd.h>

using namespace kelvarinth;

namespace {

Etre Personne(TMdAstro& md, int i)
{
    Etre e = md.NouvelEtre();
    e.Nom = QStringLiteral("Nom%1").arg(i);
    e.Prenom = QStringLiteral("Prénom%1").arg(i);
    e.NatLatitude = e.RevLatitude = QStringLiteral("4852");
    e.NatLongitude = e.RevLongitude = QStringLiteral("00220");
    e.TpsUniversel = DateHeure(QDate(1950, 1, 1), QTime(0, 0)).addSecs(qint64(i) * 3600);
    e.Commentaire = QString(200, QLatin1Char('c'));
    return e;
}

void Dit(const char* texte)
{
    std::fputs(texte, stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 6)
        return 2;
    TFmReg::RedirigerMagasin(a.at(4));
    RedirigerJournal(a.at(5));
    TMdAstro md(TMdAstro::Chemins{a.at(2), a.at(3)});

    if (a.at(1) == QStringLiteral("copie")) {
        int blocs = 0;
        md.DefinitProgressionCopie([&blocs](const QString&, qint64 fait, qint64 total) {
            if (fait > 0 && fait < total && ++blocs == 2) {
                Dit("COPIE\n");
                QThread::sleep(30);
                _exit(4);
            }
        });
        md.MdAstroCreate();
        return 5;  // the copy should never end
    }

    if (a.at(1) != QStringLiteral("ecrit") || a.size() < 7)
        return 2;
    md.MdAstroCreate();
    const int n = a.at(6).toInt();
    for (int i = 0; i < n; ++i) {
        Etre e = Personne(md, i);
        if (!md.AjouteEtre(e))
            return 3;
    }
    std::printf("VALIDE %d\n", n);
    std::fflush(stdout);
    // A tiny page cache makes the open transaction spill into the database file, so
    // the kill finds the file changed and the journal holding the old pages.
    QSqlQuery(md.Base()).exec(QStringLiteral("PRAGMA cache_size = 8"));
    TMdAstro::Transaction t(md);
    for (int i = n; i < n + 400000; ++i) {
        Etre e = Personne(md, i);
        if (!md.AjouteEtre(e))
            return 3;
        if (i == n + 3000)
            Dit("EN COURS\n");
    }
    return 6;  // killed long before
}
