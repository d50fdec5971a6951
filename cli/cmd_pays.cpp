// kelvarinth-cli pays: the countries of the legal-time history, in the order of the
// country lists (French names), with the codes that `ut --pays` takes.
//
// Same database as `ut`: the user's own when it exists, else the template beside the
// program, or the file given with --base; opened read-only.
#include "application.h"
#include "command.h"
#include "json.h"

#include "data/dberror.h"
#include "data/dossiers.h"
#include "data/fieldtypes.h"
#include "data/legaltime.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvarinth::cli {

namespace {

constexpr const char* kSynopsis = "pays [--json] [--base <fichier>]";

// Stored texts; an empty one is null.
std::string Json(const QString& texte)
{
    return texte.isEmpty() ? "null" : ChaineJson(texte);
}

int Pays(const std::vector<std::string>& args)
{
    bool json = false;
    std::optional<std::string> fichierBase;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json")
            json = true;
        else if (args[i] == "--base" && i + 1 < args.size())
            fichierBase = args[++i];
        else if (args[i] == "--base")
            throw UsageError("valeur manquante après --base");
        else
            throw UsageError("option inconnue « " + args[i] + " » (" + kSynopsis + ")");
    }
    const std::unique_ptr<QCoreApplication> app = ApplicationCoeur();

    const QString fichier = fichierBase ? QString::fromStdString(*fichierBase)
                                        : FichierHistoirePourLecture(DossierDonneesProgramme());
    BaseEnLecture base(fichier);
    QSqlQuery q(base.db());
    q.setForwardOnly(true);
    // Pays.Nom carries the French collation: this is the order of every country list.
    Prepare(q, QStringLiteral("SELECT IdPays, Nom, Anglais, Note, IdGNS, IdZone FROM Pays ORDER BY Nom, IdPays"));
    Execute(q);
    std::string sortie = json ? "[" : "";
    bool premier = true;
    while (q.next()) {
        QString c[6];
        for (int i = 0; i < 6; ++i)
            c[i] = LitTexte(q.value(i));
        if (json) {
            sortie += std::string(premier ? "" : ",") + "\n  {\"id\": " + Json(c[0]) + ", \"nom\": " + Json(c[1]) +
                      ", \"anglais\": " + Json(c[2]) + ", \"note\": " + Json(c[3]) + ", \"gns\": " + Json(c[4]) +
                      ", \"zone\": " + Json(c[5]) + "}";
        } else {
            // Code, French name, English name, note, GNS code, zone: one country a line.
            for (int i = 0; i < 6; ++i) {
                if (i)
                    sortie += '\t';
                sortie += c[i].toStdString();
            }
            sortie += "\n";
        }
        premier = false;
    }
    if (json)
        sortie += premier ? "]\n" : "\n]\n";
    std::cout << sortie;
    return 0;
}

const Register enregistrement("pays", kSynopsis, Pays);

} // namespace

} // namespace kelvarinth::cli
