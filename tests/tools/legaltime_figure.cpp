// Measures the legal-time template over every zone (run by hand, not part of ctest):
//   legaltime_figure [template.db] [random legal times per zone]
// For each Pays row it converts thousands of legal times from the end of local mean
// time to 2037 and the seconds around every change, and compares each answer with the
// tz database's own. Prints the disagreements and the totals.
#include "legaltimeoracle.h"

#include "data/schema.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>
#include <iostream>

using namespace kelvarinth;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString fichier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KELVARINTH_MODELE);
    const int aleatoires = argc > 2 ? std::atoi(argv[2]) : 5000;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(fichier);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) {
        std::cerr << "Base illisible : " << fichier.toStdString() << "\n";
        return 1;
    }
    PrepareConnexion(db);
    BaseHoraire base(db);
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT IdPays, Note FROM Pays ORDER BY Note"));
    essai::BilanZone total;
    int zones = 0, zonesEnDesaccord = 0, zonesLimite = 0;
    while (q.next()) {
        const QString id = q.value(0).toString();
        const std::string zone = q.value(1).toString().toStdString();
        const auto temps = essai::TempsAEssayer(zone, aleatoires, 2026u + static_cast<unsigned>(zones));
        const essai::BilanZone b = essai::VerifieZone(base, id, zone, temps);
        ++zones;
        total.conversions += b.conversions;
        total.accords += b.accords;
        total.limiteConnue += b.limiteConnue;
        total.desaccords += b.desaccords;
        zonesLimite += b.limiteConnue > 0;
        if (b.desaccords) {
            ++zonesEnDesaccord;
            std::cout << zone << " : " << b.desaccords << " désaccords\n";
            for (const auto& e : b.exemples)
                std::cout << "  " << e << "\n";
        }
    }
    std::printf("%d zones, %ld heures légales converties : %ld d'accord avec tz (%.4f %%), %ld à la fin de l'heure "
                "moyenne locale où l'horloge a reculé (une lecture sur deux, %d zones), %ld désaccords (%d zones)\n",
                zones, total.conversions, total.accords, 100.0 * total.accords / total.conversions,
                total.limiteConnue, zonesLimite, total.desaccords, zonesEnDesaccord);
    return total.desaccords == 0 ? 0 : 1;
}
