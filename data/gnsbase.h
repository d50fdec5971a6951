// TMdGns: the GNS place database, a world atlas with one place table per country.
//
// The database is one SQLite file, "Kelvarinth3GNS.db", in `DossierGns`:
//   Version    Version Short (2), Commentaire A200 (one row)
//   G_Pays     CODE A2 key (GNS country code), NOM A43
//   G_Vide     the empty layout of every place table
//   GNS_<CODE> NUM AutoInc key, NOM A40 required (upper case, letters, digits, blanks),
//              LATIT A4 required (DDMM), LONGT A5 required (DDDMM), LATNORD L, LONGEST L,
//              CODEPAYS A2; indexes "GNS_<CODE>_IdUnique" (NOM, LATIT, LONGT, LATNORD,
//              LONGEST; unique, case-insensitive) and "GNS_<CODE>_IdCodePaysNom"
//              (CODEPAYS, NOM; case-insensitive, the listing order). Index names carry
//              the table's because SQLite's index names are database-wide.
//   Livraison  the place-table deliveries already installed (file, size, date)
// NOM is declared COLLATE NOCASE, so "NOM LIKE ? ESCAPE '\'" with a bound prefix
// walks the index instead of the table.
//
// Country codes come from G_Pays, which the user can edit: a code is used as a table or
// file name only when it is two characters A-Z or 0-9, and identifiers are quoted.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kelvarinth {

// Schema version this program reads and writes.
inline constexpr int VersionBaseGnsAttendue = 2;
// The database file inside its folder; its presence means "a GNS database exists".
inline constexpr char NomFichierBaseGns[] = "Kelvarinth3GNS.db";
// Template and delivery folder beside the program.
inline constexpr char NomDossierBaseGnsInitiale[] = "BdTmpG02";
// Default folder of the GNS database under the documents folder.
inline constexpr char SousDossierBaseGns[] = "BDD/BDGNS02";
inline constexpr char NomRepertoireGns[] = "BDGNS02";
// Name of the connection (the database name of the system).
inline constexpr char NomConnexionGns[] = "DbKelvarinth3GNS";
// Longest G_Pays.NOM.
inline constexpr int LongueurNomPaysGnsMax = 43;

struct PaysGns {
    QString code;
    QString nom;
};

struct LieuGns {
    QString nom;
    QString latitude;   // DDMM
    QString longitude;  // DDDMM
    bool latNord = true;
    bool longEst = true;
    QString codePays;
};

// A GNS country code fit for a table or file name: exactly two characters A-Z or 0-9.
bool CodeGnsValide(const QString& code);
// "GNS_" + code; throws ErreurBase for a code that is not valid.
QString NomTableLieuxGns(const QString& code);
// An SQL identifier in double quotes (embedded quotes doubled).
QString IdentifiantSql(const QString& nom);
// The source file of a country: code + ".txt" in lower case.
QString NomFichierSourceGns(const QString& code);

// Creates Version (2), G_Pays, G_Vide and Livraison on an open, empty connection, in one
// transaction. Throws ErreurBase.
void CreeSchemaGns(const QSqlDatabase& db);
// Creates a new GNS database file with the empty schema and the given countries
// (template, tests). The file must not exist yet. Throws ErreurBase.
void CreeBaseGns(const QString& fichier, const QList<PaysGns>& pays);

// Place tables. The caller runs them inside its own transaction where it wants one.
bool TableLieuxGnsExiste(const QSqlDatabase& db, const QString& code);
// Drops the table when it exists (its indexes go with it).
void SupprimeTableLieuxGns(const QSqlDatabase& db, const QString& code);
// Creates the empty table and its unique index (the order index is added by
// CreeIndexOrdreGns, after a bulk fill when that is faster).
void CreeTableLieuxGns(const QSqlDatabase& db, const QString& code);
void CreeIndexOrdreGns(const QSqlDatabase& db, const QString& code);

// Opens a QSQLITE connection on a GNS file under the given connection name, set up
// the way the program uses it. Throws ErreurBase.
QSqlDatabase OuvreConnexionGns(const QString& fichier, const QString& nomConnexion);

// The countries of G_Pays, in code order.
QList<PaysGns> LitPaysGns(const QSqlDatabase& db);
// Adds a country or renames it. Throws ErreurBase (invalid code included).
void EcritPaysGns(const QSqlDatabase& db, const PaysGns& pays);

// Places of one country whose name starts with `debut` (ignoring case), in the
// listing order (CODEPAYS, NOM); an empty text lists them all. The prefix is bound
// and escaped, so the search walks the order index.
std::vector<LieuGns> LieuxGnsCommencantPar(const QSqlDatabase& db, const QString& code,
                                           const QString& debut);

// The version message of the GNS database, naming its folder.
QString MessageVersionGns(int versionTrouvee, const QString& dossierGns);

// Copy of one file with the program's rule for databases: written under a temporary
// name in the destination folder, synced, then renamed over the destination, so that
// an interrupted copy never leaves a half file, nor no file, under the real name.
// Throws ErreurBase on failure. `suivi`, when given, hears the bytes copied so far and
// the source's size, before the first block and after each one. `temporaire` names the
// temporary file when the caller must find a copy cut short by a crash; by default it
// is a hidden name of its own.
void CopieFichierSur(const QString& source, const QString& destination,
                     const std::function<void(qint64 fait, qint64 total)>& suivi = {},
                     const QString& temporaire = {});

class TMdGns {
public:
    struct Chemins {
        // DossierDocuments; empty: the user's documents folder + "/Kelvarinth".
        QString dossierDocuments;
        // Folder of the program, which holds "BdTmpG02"; empty: the executable's folder.
        QString dossierProgramme;
    };
    // Progress of the template copy and of a delivery: file, step, number of steps.
    // It may throw to interrupt (the database is then left as it was).
    using Progression = std::function<void(const QString& fichier, qint64 fait, qint64 total)>;

    // DossierGns is the settings value "PathBasePersoGNS" when not empty, else
    // DossierDocuments + "/BDD/BDGNS02".
    explicit TMdGns(Chemins chemins = {});
    ~TMdGns();
    TMdGns(const TMdGns&) = delete;
    TMdGns& operator=(const TMdGns&) = delete;

    // Whole start-up: folders, RepertoireExiste, TablesExistes, OuvreDatabase,
    // OuvreTables. On failure RaisonArret (data/mdastro.h) is set and ErreurBase is
    // raised; the module is then closed.
    void DataModuleCreate();
    // FermeTables then FermeDatabase; never throws.
    void DataModuleDestroy() noexcept;

    void RepertoireExiste();
    void TablesExistes();
    void OuvreDatabase();
    void OuvreTables();
    void FermeTables() noexcept;
    void FermeDatabase() noexcept;

    // Makes the place table of a country current; false (and a log line) when the
    // code is not valid or its table does not exist yet.
    bool OuvreTableLieux(const QString& code);
    const QString& TableLieux() const { return tableLieux_; }

    const QString& DossierGnsInitial() const { return dossierGnsInitial_; }
    const QString& DossierGns() const { return dossierGns_; }
    QString FichierBase() const;
    bool Ouverte() const;
    QSqlDatabase Base() const;
    // The version held by the open database (its Version table). Throws ErreurBase.
    QString VersionBase() const;

    // Deliveries installed by the last TablesExistes, as "file: tables".
    const QStringList& LivraisonsInstallees() const { return livraisons_; }
    // Delivered rows refused by the last TablesExistes (name rule, duplicates, checks);
    // each is counted and logged.
    qint64 LignesRefuseesLivraisons() const { return refuseesLivraisons_; }

    void DefinitProgressionCopie(Progression p) { progression_ = std::move(p); }

    // The texts of the tools menu and of its GNS update line, without "&", that the
    // missing-table message names (the main window sets them after translation).
    QString LegendeMenuOutils = QStringLiteral("Outils");
    QString LegendeMajBaseGns = QStringLiteral("Mise à jour de la base GNS...");

private:
    void InstalleLivraisons();
    void InstalleLivraison(const QString& fichier);
    void InstalleTableLivraison(const QSqlDatabase& db, const QString& fichier, const QString& table);

    QString dossierGnsInitial_;
    QString dossierGns_;
    QString nomConnexion_;
    Progression progression_;
    QString tableLieux_;
    QStringList livraisons_;
    qint64 refuseesLivraisons_ = 0;
    bool ouverte_ = false;
};

} // namespace kelvarinth
