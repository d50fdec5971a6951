// kelvarinth-cli verify: checks every table of the user's database (or --base), and
// with --repair rebuilds the damaged ones after a backup copy of the file
// ("Backup.Db" beside it); rows that cannot be kept go to the tables KEYVIOL
// (repeated keys) and PROBLEM (other refused rows).
//
// Counts: read = rows checked, updated = tables rebuilt, skipped = rows set aside,
// errors = faults found (or left after the repair, a reading cut short by damage
// counting one). Status 0 when the database is
// sound at the end with no row set aside, 1 otherwise, 2 on bad arguments.
#include "application.h"
#include "command.h"
#include "comptes.h"

#include "data/dberror.h"
#include "data/legaltime.h"
#include "data/maintenance/verification.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>
#include <optional>

namespace kelvarinth::cli {

namespace {

constexpr const char* kSynopsis = "verify [--repair] [--base <fichier>] [--json]";

int Verifie(const std::vector<std::string>& args)
{
    bool json = false, reparer = false;
    std::optional<std::string> fichierBase;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json")
            json = true;
        else if (args[i] == "--repair")
            reparer = true;
        else if (args[i] == "--base" && i + 1 < args.size())
            fichierBase = args[++i];
        else if (args[i] == "--base")
            throw UsageError("valeur manquante après --base");
        else
            throw UsageError("option inconnue « " + args[i] + " » (" + kSynopsis + ")");
    }
    const std::unique_ptr<QCoreApplication> app = ApplicationCoeur();

    const QString fichier = fichierBase ? QString::fromStdString(*fichierBase) : FichierBaseUtilisateur();
    Comptes c;
    bool sain = true;
    try {
        VerificationTables v(fichier);
        const QStringList tables = v.Tables();
        for (const QString& table : tables) {
            ResultatVerification r = v.Verifie(table);
            c.lus += r.enregistrements;
            const bool aReconstruire = r.code == VerifReconstruire || r.code == VerifImpossible || r.code == VerifIndexSeuls;
            if (r.code != VerifSansErreur) {
                c.messages << table + QStringLiteral(" : ") + TexteResultatVerification(r.code);
                for (const QString& d : r.defauts)
                    c.messages << table + QStringLiteral(" : ") + d;
            }
            if (!reparer || !aReconstruire) {
                c.erreurs += r.defauts.size();
                if (r.code != VerifSansErreur) {
                    sain = false;
                    c.erreurs += r.defauts.isEmpty() ? 1 : 0;
                }
                continue;
            }
            const ResultatReconstruction rr = v.Reconstruit(table);
            c.messages << rr.messages;
            if (!rr.reussie) {
                c.messages << table + QStringLiteral(" : Reconstruction échouée. ") + rr.erreur;
                c.erreurs += qMax<qsizetype>(1, r.defauts.size());
                sain = false;
                continue;
            }
            c.messages << table + QStringLiteral(" : Reconstruction réussie.");
            ++c.modifies;
            c.ignores += rr.violationsCle + rr.problemes;
            if (rr.violationsCle + rr.problemes > 0)
                sain = false;
            if (rr.lectureInterrompue) {
                sain = false;
                ++c.erreurs;
            }
            // What the rebuilt table still shows.
            r = v.Verifie(table);
            if (r.code != VerifSansErreur) {
                sain = false;
                c.erreurs += qMax<qsizetype>(1, r.defauts.size());
                c.messages << table + QStringLiteral(" : ") + TexteResultatVerification(r.code);
            }
        }
        if (sain && c.modifies == 0)
            c.messages << QStringLiteral("%1 tables sans erreurs.").arg(tables.size());
    } catch (const ErreurBase& e) {
        c.messages << TexteResultatVerification(VerifEchouee) + QStringLiteral(" : ") + e.texte();
        ++c.erreurs;
        sain = false;
    }
    AfficheComptes(c, json);
    return sain ? 0 : 1;
}

const Register enregistrement("verify", kSynopsis, Verifie,
                              "  Vérifie chaque table de la base de l'utilisateur (ou --base).\n"
                              "  --repair  reconstruit les tables endommagées après une copie de sauvegarde\n"
                              "            (Backup.Db) ; les enregistrements écartés vont dans KEYVIOL et PROBLEM.\n"
                              "  --json    les comptes en un objet JSON.\n"
                              "  Statut : 0 base saine, 1 défauts restants ou enregistrements écartés, 2 arguments.\n");

} // namespace

} // namespace kelvarinth::cli
