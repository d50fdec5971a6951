// kelvarinth-cli exchange: exports and imports the exchange tables of persons (with
// their events), places and legal-time data over the user's database, or the file
// given with --base (made from the template when it does not exist yet).
//
// Prints its counts (read, added, updated, skipped, errors) and what was refused, or
// one JSON object with --json; exits 0 when everything was taken, 1 when anything was
// refused or a file was missing or not recognised, 2 on bad arguments.
#include "application.h"
#include "command.h"
#include "comptes.h"

#include "data/dberror.h"
#include "data/dossiers.h"
#include "data/echange/echange.h"
#include "data/echange/paradox.h"
#include "data/gnsbase.h"
#include "data/mdastro.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvarinth::cli {

namespace {

// Also quoted in the usage errors for unknown options and for a wrong number of positional
// arguments.
constexpr const char* kSynopsis =
    "exchange export|import persons|places|legal <dossier> [--mode complete|add] [--base <fichier>] [--json]";

constexpr const char* kAide =
    "  export persons : ExpEtre2.DB (+ .MB) et ExpVie2.DB ; places : ExpLieu.DB ;\n"
    "  legal : ExpZone.DB, ExpZoneE.DB, ExpPays.DB, ExpPaysE.DB.\n"
    "  --mode (import legal) : complete remplace les enregistrements de même clé (défaut), add n'ajoute que les nouveaux.\n"
    "  --base : un fichier absent est créé depuis le modèle de base de données.\n";

// When base is empty, the user's database is used; modeDonne records that --mode was given so that
// it can be refused outside import legal.
struct Options {
    bool exporter = false, json = false;
    std::string quoi;
    QString dossier;
    ModeHoraires mode = ModeHoraires::Complete;
    bool modeDonne = false;
    std::optional<QString> base;
};

// Arguments are parsed by hand rather than with LecteurOptions; options and positional arguments
// may be interleaved.
Options LitOptions(const std::vector<std::string>& args)
{
    Options o;
    std::vector<std::string> positions;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Consumes the next argument by advancing i, so "--base x.db" takes two slots; an option
        // given last with no value raises UsageError.
        auto valeur = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw UsageError("valeur manquante après " + a);
            return args[++i];
        };
        if (a == "--json") {
            o.json = true;
        } else if (a == "--base") {
            o.base = QString::fromStdString(valeur());
        } else if (a == "--mode") {
            const std::string m = valeur();
            if (m == "complete")
                o.mode = ModeHoraires::Complete;
            else if (m == "add")
                o.mode = ModeHoraires::AjoutSeulement;
            else
                throw UsageError("mode inconnu « " + m + " » (complete ou add)");
            o.modeDonne = true;
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError("option inconnue « " + a + " » (" + kSynopsis + ")");
        } else {
            positions.push_back(a);
        }
    }
    // Exactly three positional arguments are required, e.g. "import legal ./dossier --mode add":
    // the direction, the table kind, then the folder.
    if (positions.size() != 3)
        throw UsageError(std::string("usage : ") + kSynopsis);
    if (positions[0] != "export" && positions[0] != "import")
        throw UsageError("« " + positions[0] + " » : export ou import attendu");
    o.exporter = positions[0] == "export";
    o.quoi = positions[1];
    if (o.quoi != "persons" && o.quoi != "places" && o.quoi != "legal")
        throw UsageError("« " + o.quoi + " » : persons, places ou legal attendu");
    // --mode is checked only after the direction and table kind are known, so "--mode add export
    // legal d" is refused as well.
    if (o.modeDonne && (o.exporter || o.quoi != "legal"))
        throw UsageError("--mode ne vaut que pour import legal");
    o.dossier = QString::fromStdString(positions[2]);
    // "--base ''" is refused here rather than being treated as a missing file.
    if (o.base && o.base->isEmpty())
        throw UsageError("--base : fichier vide");
    return o;
}

// The database written: --base (made from the template when missing) on a connection
// of its own, or the user's database through the data module's start-up.
class BaseEcrite {
public:
    // Without a file, the data module opens the user's database; with a file, a missing one is
    // first copied from the template, and the file is then opened on a private SQLite connection
    // and its stored version is checked.
    explicit BaseEcrite(const std::optional<QString>& fichier)
    {
        if (!fichier) {
            md_ = std::make_unique<TMdAstro>();
            md_->MdAstroCreate();
            return;
        }
        if (!QFileInfo::exists(*fichier)) {
            // The template lives in the program data folder, in the initial-database subfolder,
            // under the standard database file name.
            const QString modele =
                QDir(QDir(DossierDonneesProgramme()).filePath(QString::fromLatin1(NomDossierBaseInitiale))).filePath(QString::fromLatin1(NomFichierBase));
            if (!QFileInfo(modele).isFile())
                throw ErreurBase(NatureErreurBase::Autre,
                                 QStringLiteral("Modèle de base de données introuvable : \"%1\"").arg(QDir::toNativeSeparators(modele)));
            CopieFichierSur(modele, *fichier);
        }
        // A name from a fresh UUID keeps this connection apart from any other connection
        // registered in Qt's global list.
        connexion_ = QStringLiteral("echange-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connexion_);
        db.setDatabaseName(*fichier);
        if (!db.open())
            throw ErreurDepuis(db.lastError());
        PrepareConnexion(db);
        const QString version = LitVersion(db);
        // The stored version is compared as text with VersionBaseAttendue; an empty version is
        // shown as "?" in the error.
        if (version != QString::number(VersionBaseAttendue))
            throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("\"%1\" n'est pas une base de données de version %2 (version %3).")
                                                          .arg(QDir::toNativeSeparators(*fichier))
                                                          .arg(VersionBaseAttendue)
                                                          .arg(version.isEmpty() ? QStringLiteral("?") : version));
    }
    // The handle is closed inside its own scope so that no QSqlDatabase copy is still alive when
    // removeDatabase runs, as Qt requires.
    ~BaseEcrite()
    {
        if (!connexion_.isEmpty()) {
            {
                QSqlDatabase db = QSqlDatabase::database(connexion_, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(connexion_);
        }
    }
    // Returns the data module's database when it owns one, or else the private connection by name,
    // without reopening it.
    QSqlDatabase db() const { return md_ ? md_->Base() : QSqlDatabase::database(connexion_, false); }
    // Without a data module, a temporary TMdAstro supplies the model person.
    Etre Modele() const { return md_ ? md_->NouvelEtre() : TMdAstro().NouvelEtre(); }

private:
    std::unique_ptr<TMdAstro> md_;
    QString connexion_;
};

int Echange(const std::vector<std::string>& args)
{
    const Options o = LitOptions(args);
    // The core application is kept alive until the function returns, for the database work and the
    // counts that are printed.
    const std::unique_ptr<QCoreApplication> app = ApplicationCoeur();

    BilanEchange b;
    // Paradox and database errors become one counted error with their message, so the counts are
    // still printed and the exit status is 1; any other exception propagates.
    try {
        BaseEcrite base(o.base);
        const QSqlDatabase db = base.db();
        SuiviEchange suivi;
        suivi.prefixe = QStringLiteral("[kelvarinth-cli.exchange]");
        // Only import requires the folder to exist beforehand; export is handed the folder as
        // given.
        if (!o.exporter && !QFileInfo(o.dossier).isDir())
            throw ErreurParadox(QStringLiteral("Le dossier \"%1\" est introuvable.").arg(QDir::toNativeSeparators(o.dossier)));
        if (o.quoi == "persons") {
            if (o.exporter) {
                b = ExporteEtres(db, o.dossier, std::nullopt, suivi);
            } else {
                OptionsImportEtres io;
                // Imported persons start from the database's new-person model, so fields missing
                // from the tables take its values.
                io.modele = base.Modele();
                b = ImporteEtres(db, o.dossier, io, suivi);
            }
        } else if (o.quoi == "places") {
            b = o.exporter ? ExporteLieux(db, o.dossier, suivi) : ImporteLieux(db, o.dossier, suivi);
        } else {
            // The complete/add mode reaches only the legal-time import; the other imports and
            // exports do not take it.
            b = o.exporter ? ExporteHoraires(db, o.dossier, suivi) : ImporteHoraires(db, o.dossier, o.mode, suivi);
        }
    } catch (const ErreurParadox& e) {
        ++b.erreurs;
        b.messages << e.texte();
    } catch (const ErreurBase& e) {
        ++b.erreurs;
        b.messages << e.texte();
    }
    AfficheComptes(ComptesDe(b), o.json);
    return b.Complet() ? 0 : 1;
}

const Register enregistrement("exchange", kSynopsis, Echange, kAide);

} // namespace

} // namespace kelvarinth::cli
