// kelvarinth-cli import-old: imports a file written by an earlier edition into the
// user's database (or --base; a --base file that does not exist yet is made from the
// template). The DOS record files ".coo" and ".co2" (persons) and ".vi2" (places),
// a folder of Vetera person files, and the person tables of the Windows editions 1,
// 1b and 2 (through the exchange tables' reader).
//
// Counts: read = records (Vetera: files) read, added, skipped = records not in use,
// deleted or of another version, errors = records refused and files not recognised.
// Status 0 when every record in use was taken, 1 otherwise, 2 on bad arguments.
#include "application.h"
#include "command.h"
#include "comptes.h"

#include "data/anciennes/importancien.h"
#include "data/echange/echange.h"
#include "data/echange/paradox.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "data/tablegroupes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlQuery>

#include <memory>
#include <optional>

namespace kelvarinth::cli {

namespace {

constexpr const char* kSynopsis =
    "import-old v1|v1b|v2|coo|co2|vi2|vetera <fichier ou dossier> [--base <fichier>] [--groupe <libellé>] [--pays <code>] [--json]";

int ImporteAncien(const std::vector<std::string>& args)
{
    bool json = false;
    std::optional<std::string> fichierBase, groupe, pays;
    std::vector<std::string> positionnels;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto valeur = [&](std::optional<std::string>& v) {
            if (i + 1 >= args.size())
                throw UsageError("valeur manquante après " + a);
            v = args[++i];
        };
        if (a == "--json")
            json = true;
        else if (a == "--base")
            valeur(fichierBase);
        else if (a == "--groupe")
            valeur(groupe);
        else if (a == "--pays")
            valeur(pays);
        else if (a.size() > 1 && a[0] == '-')
            throw UsageError("option inconnue « " + a + " » (" + kSynopsis + ")");
        else
            positionnels.push_back(a);
    }
    if (positionnels.empty())
        throw UsageError(std::string("format manquant (") + kSynopsis + ")");
    const std::string& format = positionnels[0];
    std::optional<FormatEtres> table;
    if (format == "v1")
        table = FormatEtres::Version1;
    else if (format == "v1b")
        table = FormatEtres::Version1b;
    else if (format == "v2")
        table = FormatEtres::Version2;
    GenreAncien genre = GenreAncien::Coo;
    if (format == "co2")
        genre = GenreAncien::Co2;
    else if (format == "vi2")
        genre = GenreAncien::Vi2;
    else if (format == "vetera")
        genre = GenreAncien::Vetera;
    else if (!table && format != "coo")
        throw UsageError("format inconnu « " + format + " » (v1, v1b, v2, coo, co2, vi2, vetera)");
    if (positionnels.size() != 2)
        throw UsageError(positionnels.size() < 2 ? std::string("fichier à importer manquant") : "un seul fichier à importer");
    if (pays && (table || genre != GenreAncien::Vi2))
        throw UsageError("--pays ne sert qu'avec vi2");
    if (groupe && !table && genre == GenreAncien::Vi2)
        throw UsageError("--groupe ne sert pas avec vi2");

    const std::unique_ptr<QCoreApplication> app = ApplicationCoeur();

    TMdAstro md;
    if (fichierBase)
        md.DefinitFichierBase(QFileInfo(QString::fromStdString(*fichierBase)).absoluteFilePath());
    md.MdAstroCreate();

    std::optional<qint32> idGroupe;
    if (groupe) {
        QSqlQuery q(md.Base());
        Prepare(q, QStringLiteral("SELECT IdGroupe FROM Groupe WHERE Libelle = ?"));
        q.addBindValue(QString::fromStdString(*groupe));
        Execute(q);
        if (!q.next())
            throw UsageError("--groupe : classification inconnue « " + *groupe + " »");
        idGroupe = q.value(0).toInt();
    }
    QString idPays;
    if (pays) {
        QSqlQuery q(md.Base());
        Prepare(q, QStringLiteral("SELECT IdPays FROM Pays WHERE IdPays = ?"));
        q.addBindValue(QString::fromStdString(*pays).toUpper());
        Execute(q);
        if (!q.next())
            throw UsageError("--pays : pays inconnu « " + *pays + " »");
        idPays = LitTexte(q.value(0));
    }

    const QString chemin = QString::fromStdString(positionnels[1]);
    if (table) {
        // The table is named by the edition; the path is its folder or the table itself.
        const QFileInfo fi(chemin);
        OptionsImportEtres io;
        io.format = *table;
        io.groupeImpose = idGroupe;
        io.modele = md.NouvelEtre();
        SuiviEchange suivi;
        suivi.prefixe = QStringLiteral("[kelvarinth-cli.import-old]");
        BilanEchange b;
        try {
            b = ImporteEtres(md.Base(), fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath(), io, suivi);
        } catch (const ErreurParadox& e) {
            ++b.erreurs;
            b.messages << e.texte();
        }
        AfficheComptes(ComptesDe(b), json);
        md.MdAstroDestroy();
        return b.Complet() ? 0 : 1;
    }

    ImportAncien import(md);
    const BilanImportAncien b = genre == GenreAncien::Vetera ? import.ImporteDossierVetera(chemin, idGroupe)
                                                             : import.ImporteFichier(genre, chemin, idGroupe, idPays);
    Comptes c;
    c.lus = b.lus;
    c.ajoutes = b.ajoutes;
    c.ignores = b.sautes + b.autresVersions;
    c.erreurs = b.ignores + b.nonReconnus + (b.erreur.isEmpty() ? 0 : 1);
    c.messages = b.messages;
    AfficheComptes(c, json);
    md.MdAstroDestroy();
    return c.erreurs == 0 && b.autresVersions == 0 && b.vide.isEmpty() ? 0 : 1;
}

const Register enregistrement(
    "import-old", kSynopsis, ImporteAncien,
    "  Importe un fichier d'une version précédente dans la base de l'utilisateur (ou --base,\n"
    "  créée depuis le modèle si elle n'existe pas) :\n"
    "    coo     coordonnées de la version 5 pour Dos (*.coo)\n"
    "    co2     coordonnées de la version 6 pour Dos (*.co2)\n"
    "    vi2     villes de la version 6 pour Dos (*.vi2), dans le pays --pays\n"
    "    vetera  dossier de fichiers coordonnées de la version Vetera (Gem)\n"
    "  --groupe  classification des coordonnées importées.\n"
    "    v1, v1b, v2  table des coordonnées des versions 1, 1b et 2 pour Windows (dossier\n"
    "            ou fichier de la table)\n"
    "  Statut : 0 tout importé, 1 enregistrements refusés ou fichier non reconnu, 2 arguments.\n");

} // namespace

} // namespace kelvarinth::cli
