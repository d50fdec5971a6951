// The program the GNS update test starts and kills: it runs the update of a GNS database
// and, once well inside the given country's file, says so and waits to be killed.
//   gns_maj_enfant <base> <sources> <settings.ini> <log folder> <code>
#include "data/gnsbase.h"
#include "data/gnsmaj.h"
#include "settings/fmreg.h"
#include "settings/journal.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

using namespace kelvarinth;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 6)
        return 2;
    TFmReg::RedirigerMagasin(a[3]);
    RedirigerJournal(a[4]);
    QSqlDatabase db = OuvreConnexionGns(a[1], QStringLiteral("enfant"));
    TMajBaseGns maj(db, a[2]);
    maj.SurProgression = [&](const EtatMajGns& e) {
        if (e.code == a[5] && e.ligne >= 2048) {
            std::fputs("EN COURS\n", stdout);
            std::fflush(stdout);
            for (;;)
                QThread::sleep(1);
        }
    };
    maj.Importer(0);
    std::fputs("FINI\n", stdout);
    return 1;
}
