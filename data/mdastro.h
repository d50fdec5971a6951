// TMdAstro: the data module of the main database. It makes the data folders, creates
// the user's database from the template at the first start, opens it, checks its
// version, owns the one connection every window works through, allocates person
// numbers, fills defaults and checks dates, and turns the store's constraint errors
// into the system's messages.
//
// One SQLite file (data/schema.h) in DossierBase. Writes run in transactions and
// SQLite's rollback journal keeps the last committed state through a crash.
#pragma once

#include "data/dberror.h"
#include "data/records.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

struct sqlite3;

namespace kelvarinth {

// Why start-up failed, empty while nothing failed; the main window shows it and ends
// the program. Shared by the data modules.
QString& RaisonArret();

// Short reasons set when start-up fails.
inline constexpr char RaisonRepertoireIncorrect[] = "Répertoire de base de données incorrect";
inline constexpr char RaisonRepertoireIntrouvable[] = "Répertoire de base de données introuvable";
inline constexpr char RaisonRepertoireNonInscriptible[] = "Répertoire de base de données en lecture seule";
inline constexpr char RaisonCreationBase[] = "Impossible de créer la base de données";
inline constexpr char RaisonOuvertureBase[] = "Impossible d'ouvrir la base de données";
inline constexpr char RaisonTablesInexistantes[] = "Tables de la base de données inexistantes";
inline constexpr char RaisonVidageTables[] = "Impossible de vider les tables de recherche";
inline constexpr char RaisonVersion[] = "Version de base de données incompatible";
inline constexpr char RaisonMiseAJour[] = "Impossible de mettre à jour la base de données";
inline constexpr char RaisonTraduction[] = "Impossible d'ouvrir une ou plusieurs tables de la base de traduction";

// The text every start-up failure of the database raises.
inline constexpr char TexteCorrigerProbleme[] = "Veuillez corriger le problème avant de démarrer à nouveau Kelvarinth.";

// Cursors whose posts have their own duplicate message.
enum class Curseur { TbEtre, TbGroupe, TbLieu, TbZoneEte2, Traduction };
QString MessageCleDupliquee(Curseur c);

class TMdAstro {
public:
    struct Chemins {
        // DossierDocuments; empty: the user's documents folder + "/Kelvarinth".
        QString dossierDocuments;
        // Folder of the program, which holds "BdTmpA13"; empty: the executable's folder.
        QString dossierProgramme;
    };

    // Progress of the template copy: file name, bytes copied, total bytes. It may
    // throw to interrupt the copy (nothing is then left in the database folder).
    using Progression = std::function<void(const QString& fichier, qint64 fait, qint64 total)>;

    explicit TMdAstro(Chemins chemins = {});
    ~TMdAstro();  // MdAstroDestroy
    TMdAstro(const TMdAstro&) = delete;
    TMdAstro& operator=(const TMdAstro&) = delete;

    void DefinitProgressionCopie(Progression p) { progression_ = std::move(p); }
    // A database file of its own (the command line's --base), set before
    // MdAstroCreate: used instead of the user's, made from the template when missing;
    // no data folder is made.
    void DefinitFichierBase(const QString& fichier) { fichierBaseImpose_ = fichier; }

    // ---- Start and stop ----
    // The whole start-up sequence. On failure RaisonArret is set and ErreurBase is
    // raised; the module is then closed.
    void MdAstroCreate();
    // FermeTables then FermeDatabase; errors are shown and logged, never raised.
    void MdAstroDestroy();

    void CreeDossiers();
    void RepertoireExiste();
    void TablesExistes();
    void OuvreDatabase();
    void OuvreTables();
    void FermeTables();
    void FermeDatabase();

    bool TablesOuvertes() const { return tablesOuvertes_; }
    // The version held by the open database (its Version table). Throws ErreurBase.
    QString VersionBase() const;
    // The connection of the main database (open after OuvreDatabase).
    QSqlDatabase Base() const;

    // ---- Folders ----
    QString DossierDocuments() const { return dossierDocuments_; }
    QString DossierBaseInitiale() const { return dossierBaseInitiale_; }
    QString DossierBase() const { return dossierBase_; }
    QString FichierBase() const;
    QString FichierBaseInitiale() const;
    // An exchange folder value ("ImpExpCoord", "ImpExpHeure", "ImpExpLieux",
    // "ImpExpTexte", "ImpGNS", "ImpTrad", "ImpExpAst"): the user's documents folder
    // when missing.
    QString LitDossierEchange(const char* valeur) const;
    // Stores the folder only if it exists; false otherwise.
    bool EcritDossierEchange(const char* valeur, const QString& dossier) const;

    // ---- Messages ----
    void ActiveMessages() { messagesActifs_ = true; }
    void DesactiveMessages() { messagesActifs_ = false; }
    bool MessagesActifs() const { return messagesActifs_; }

    // Runs a write of the given cursor. A key violation while messages are on shows
    // the cursor's warning and gives false (the post is abandoned, the caller keeps
    // its record); every other error, and every error while messages are off, is
    // raised unchanged.
    bool Poste(Curseur c, const std::function<void()>& ecriture);

    // ---- Transactions ----
    // BEGIN IMMEDIATE when no transaction is running, else joins the running one
    // (which then decides). Rolled back when destroyed without Valide().
    class Transaction {
    public:
        explicit Transaction(TMdAstro& md);
        ~Transaction();
        void Valide();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        TMdAstro& md_;
        bool proprietaire_ = false;
        bool fini_ = false;
    };
    bool TransactionEnCours() const;

    // ---- Numbers ----
    // The next number of a table's first field: its highest value + 1 (1 when empty),
    // read inside the running transaction (BEGIN IMMEDIATE holds the write lock, so
    // two programs cannot take the same number). False, with the reason in the log,
    // when it fails or would not be a positive 32-bit number.
    bool IncClePrimaire(const QString& table, qint32& cle);

    // ---- Dates ----
    // Throws "Attention, la date doit être supérieure au " + DateMini when t is
    // earlier; an empty t is accepted.
    static void VerifieDate(const QDateTime& t);

    // ---- Persons ----
    // Defaults of a new person: countries from "PaysCodeDefaut", flags true, Sexe "X".
    Etre NouvelEtre() const;
    // Posts a new person: number, Julian day, insert, in one transaction. False when
    // the post is abandoned: duplicate (warning shown) or no number could be given
    // (warning shown); the record is then left as it was.
    bool AjouteEtre(Etre& e);
    // Posts the changes of an existing person (Julian day recomputed).
    bool ModifieEtre(Etre& e);
    // Deletes a person and its events.
    void SupprimeEtre(qint32 idEtre);
    std::optional<Etre> LitEtre(qint32 idEtre) const;

    // ---- Events ----
    // A new event of a person: dated at the given chart moment, else now in
    // universal time (the table holds universal times).
    Evenement NouvelEvenement(qint32 idEtre, const QDateTime& dateTheme = {}) const;
    void AjouteEvenement(const Evenement& ev);
    void CopierEvenement(const Evenement& ev);
    // Inserts the remembered event for the person.
    void CollerEvenement(qint32 idEtre);
    bool EvenementCopie() const;
    // The remembered event (date DateMini and no text while nothing was copied).
    const Evenement& EvenementMemorise() const { return evenementCopie_; }

    // ---- Classifications ----
    bool AjouteGroupe(Groupe& g);
    bool ModifieGroupe(const Groupe& g);
    // False when a person still uses it (warning shown while messages are on).
    bool SupprimeGroupe(qint32 idGroupe);

    // ---- Places ----
    Lieu NouveauLieu() const;
    // The name is put in upper case first.
    bool AjouteLieu(Lieu& l);

    // ---- Zone periods ----
    bool AjoutePeriodeZone(const PeriodeZone& p);

private:
    void Journalise(const char* methode, const QString& texte) const;
    void PrepareRequetes();
    void ViderTablesRecherche();
    void VerifieStructure();
    // Copies a file under a temporary name, then gives it its name; `progression`
    // reports the copy to the progress callback.
    void CopieModele(const QString& source, const QString& destination, bool progression);
    QString MessageVersion(const QString& attendue, const QString& trouvee) const;
    // A database of an earlier build: copy of the file beside it, then the current
    // schema in one transaction, logged. Nothing is changed when it fails.
    void MetAJourSchema();

    QString dossierDocuments_;
    QString dossierProgramme_;
    QString dossierBaseInitiale_;
    QString dossierBase_;
    QString fichierBaseImpose_;
    QString nomFichierBase_;
    QString nomConnexion_;
    sqlite3* handle_ = nullptr;  // of the open connection
    bool tablesOuvertes_ = false;
    bool messagesActifs_ = true;
    Evenement evenementCopie_;
    Progression progression_;
    struct Requetes;
    std::unique_ptr<Requetes> requetes_;
};

} // namespace kelvarinth
