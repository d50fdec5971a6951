// Verification and rebuild of the tables of a database file (main or GNS), on a
// connection of its own: the caller closes its tables first.
//
// A table is checked in three phases: its pages (PRAGMA quick_check), its indexes
// (PRAGMA integrity_check, which also finds repeated keys and refused values), then
// its links (PRAGMA foreign_key_check). A rebuild first copies the whole file to
// "Backup.Db" beside it, then, in one transaction, copies the rows one by one into a
// new table of the same definition: rows that repeat a key go to the table KEYVIOL,
// rows the definition refuses (a value out of its field, a missing required value, a
// link to nothing) to the table PROBLEM, each with its table, its row number, the
// reason and its values; the new table then takes the old one's name, indexes and
// triggers.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kelvarinth {

// Result codes of a verification, as the window shows them (TexteResultatVerification).
inline constexpr int VerifSansErreur = 0;         // nothing wrong
inline constexpr int VerifReconstruire = 1;       // checked; rows or keys at fault
inline constexpr int VerifImpossible = 2;         // the check itself failed on damage
inline constexpr int VerifIndexSeuls = 3;         // rows sound, an index does not match them
inline constexpr int VerifNonReconstructible = 4; // the table's definition is missing
inline constexpr int VerifEchouee = -1;           // the file could not be read at all

QString TexteResultatVerification(int code);

enum class PhaseVerification { Entete, Index, Donnees, Reconstruction };

// Hears the phase in progress and its percentage.
using ProgressionVerification = std::function<void(PhaseVerification phase, int pourcent)>;

// The figures the window shows for a table.
struct DescripteurTable {
    int champs = 0;                  // "Nombre de champs :"
    int tailleEnregistrement = 0;    // "Taille enreg. (oct.) :" declared size of a row
    int index = 0;                   // "Index :"
    int validites = 0;               // "Validités :" checks and required fields
    int references = 0;              // "Références :" links to other tables
    int versionRestructuration = 0;  // "Version de restructuration :" schema revision
    int motsPasseAuxiliaires = 0;    // "Nbr. mots passe aux. :" (none in this store)
    int pageCode = 0;                // "Page de code :" 65001 for UTF-8
    int tailleBlocsKo = 0;           // "Taille des blocs (Ko) :" page size
    int niveau = 0;                  // "Table Paradox niveau :" the file format's major version
};

struct ResultatVerification {
    int code = VerifEchouee;
    qint64 enregistrements = 0;  // rows of the table (0 when they could not be counted)
    QStringList defauts;         // what the checks reported, one fault a line
};

struct ResultatReconstruction {
    bool reussie = false;
    qint64 lus = 0;             // rows read from the damaged table
    qint64 copies = 0;          // rows in the rebuilt table
    qint64 violationsCle = 0;   // rows put in KEYVIOL
    qint64 problemes = 0;       // rows put in PROBLEM
    bool pagesLiberees = false; // damaged pages were left behind and VACUUM ran
    bool lectureInterrompue = false;  // damage stopped the reading: later rows are only in the backup
    QString sauvegarde;         // the backup copy of the file
    QStringList messages;       // what happened, for the log
    QString erreur;             // why it failed (nothing was changed)
};

class VerificationTables {
public:
    // Opens the file. Nothing is created: a missing file throws ErreurBase.
    explicit VerificationTables(const QString& fichier);
    ~VerificationTables();
    VerificationTables(const VerificationTables&) = delete;
    VerificationTables& operator=(const VerificationTables&) = delete;

    const QString& Fichier() const { return fichier_; }
    // The tables of the file in their creation order (KEYVIOL, PROBLEM and the
    // store's own tables left out). Throws ErreurBase when the file cannot be read.
    QStringList Tables() const;
    // Throws ErreurBase when the table or the file cannot be read.
    DescripteurTable Descripteur(const QString& table) const;

    ResultatVerification Verifie(const QString& table, const ProgressionVerification& progression = {});
    // Backup (once per object), then the rebuild in one transaction: on failure the
    // file is as it was and `erreur` says why.
    ResultatReconstruction Reconstruit(const QString& table, const ProgressionVerification& progression = {});

    // The backup's name, in the folder of the file.
    static QString NomSauvegarde() { return QStringLiteral("Backup.Db"); }

private:
    QString fichier_;
    QString connexion_;
    bool sauvegardeFaite_ = false;
};

} // namespace kelvarinth
