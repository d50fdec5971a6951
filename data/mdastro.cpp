/*
 * Opens and keeps one database file for a TMdAstro object, then reads and writes persons, their
 * events, classifications, places and zone periods in it. MdAstroCreate chooses the folders,
 * copies the template file when none exists yet, opens a Qt SQLite connection named after the
 * object, and runs OuvreTables: table checks, version check, schema upgrade, column check, then
 * prepares the person statements. Posting methods need that sequence to have finished; AjouteEtre
 * and ModifieEtre throw while requetes_ is empty. Transaction objects nest, and only the outermost
 * one begins and commits. Poste turns duplicate-key errors into a message. RaisonArret holds a
 * stop reason shared by every object.
 */
#include "data/mdastro.h"

#include "calc/timeangles.h"
#include "data/collation.h"
#include "data/dateformats.h"
#include "data/dossiers.h"
#include "data/fieldtypes.h"
#include "data/gnsbase.h"
#include "data/schema.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>

#include <sqlite3.h>

#include <limits>
#include <optional>

namespace kelvarinth {

// One string for the whole process, built on first call. Opening steps store their specific reason
// here; MdAstroCreate falls back to the generic reason only while it is still empty.
QString& RaisonArret()
{
    static QString raison;
    return raison;
}

// Warning shown by Poste when an insert or update hits a duplicate key, chosen by the cursor the
// write was made for.
QString MessageCleDupliquee(Curseur c)
{
    switch (c) {
    case Curseur::TbEtre:
        return QStringLiteral("Ces coordonnées sont déjà présentes dans le fichier!");
    case Curseur::TbGroupe:
        return QStringLiteral("Cette classification est déjà présente dans le fichier!");
    case Curseur::TbLieu:
        return QStringLiteral("Ce lieu est déjà présent dans le fichier!");
    case Curseur::TbZoneEte2:
        return QStringLiteral("Cette période horaire est déjà présente dans le fichier!");
    case Curseur::Traduction:
        return QStringLiteral("Traduction déjà présente dans le fichier !");
    }
    // Reached only for a value outside the listed cursors; the caller then gets an empty text.
    return {};
}

namespace {

// Shown by SupprimeGroupe when the delete is refused because persons still point at the
// classification.
const char MessageGroupeUtilise[] =
    "Cette classification ne peut pas être supprimée tant qu'elle est utilisée par au moins une "
    "coordonnée de naissance.\n\nPour supprimer cette classification, il est nécessaire de modifier au "
    "préalable la classification de toutes les coordonnées qui y font référence.";

// Shown by AjouteEtre when no number could be taken; the caller's record is left untouched.
const char MessageNumeroImpossible[] =
    "Impossible d'attribuer un numéro à cette nouvelle coordonnée de naissance: elle n'a pas été "
    "enregistrée.\n\nLa saisie est conservée; corrigez le problème (voir le journal) puis validez à nouveau.";

// Exchange folder values and their folder under DossierDocuments ("" = itself).
struct ValeurDossier {
    const char* valeur;
    const char* sousDossier;
};
// CreeDossiers writes each value only when the registry lacks it and the folder exists. An empty
// sub-folder means the documents folder itself.
const ValeurDossier ValeursDossiers[] = {
    {reg::ImpExpAst, ""},          {reg::ImpGNS, "ImportGNS"},   {reg::ImpExpCoord, "Coordonnees"},
    {reg::ImpExpHeure, "Heures"},  {reg::ImpExpLieux, "Lieux"},  {reg::ImpTrad, "Traduction"},
    {reg::ImpExpTexte, ""},
};

// Adds a trailing '/' only when missing: "a/b" becomes "a/b/", and "a/b/" stays as it is.
QString AvecSeparateur(const QString& d)
{
    return d.endsWith(QLatin1Char('/')) ? d : d + QLatin1Char('/');
}

QString Natif(const QString& d)
{
    return QDir::toNativeSeparators(d);
}

// The order here must match the parameter numbers bound by LieEtre, from 1 for IdEtre to 22 for
// IdGroupe.
const char ColonnesEtre[] =
    "IdEtre, Nom, Prenom, Pseudo, Sexe, TpsLegal, TpsUniversel, NatPaysCode, NatVille, NatLatitude, "
    "NatLongitude, NatLatNord, NatLongEst, RevPaysCode, RevVille, RevLatitude, RevLongitude, RevLatNord, "
    "RevLongEst, Commentaire, JourJulien, IdGroupe";

// Steps a statement of the bare SQLite interface to its end; throws ErreurBase.
void ExecuteInstruction(sqlite3* h, sqlite3_stmt* st)
{
    // SQLITE_ROW also counts as success, so a statement that returns a row does not throw.
    const int r = sqlite3_step(st);
    if (r != SQLITE_DONE && r != SQLITE_ROW) {
        // The code and message are read before the reset, which can replace them.
        const int code = sqlite3_extended_errcode(h);
        const QString texte = QString::fromUtf8(sqlite3_errmsg(h));
        // Reset and unbinding happen on both paths, so the statement can be reused and no value
        // from one person carries over to the next.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        throw ErreurBase(NatureCodeSqlite(code), texte, code);
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

sqlite3_stmt* PrepareInstruction(sqlite3* h, const QString& sql)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement is kept for many runs. On failure
    // nothing is returned, and the caller's earlier statements are its own to free.
    if (sqlite3_prepare_v3(h, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        throw ErreurBase(NatureCodeSqlite(sqlite3_extended_errcode(h)), QString::fromUtf8(sqlite3_errmsg(h)),
                         sqlite3_extended_errcode(h));
    return st;
}

// The texts bound to one person's statement, kept alive until it has run.
struct TextesEtre {
    // LieEtre binds 15 texts, so 17 slots are enough. The strings must outlive the step because
    // they are bound with SQLITE_STATIC, which does not copy them.
    QString t[17];
    int n = 0;
};

void LieTexte(sqlite3_stmt* st, int i, QString s, TextesEtre& v)
{
    // The string is moved into the next slot before binding, so the pointer given to SQLite stays
    // valid while v lives.
    QString& r = v.t[v.n++];
    r = std::move(s);
    // An empty text is stored as NULL. Otherwise the length is in bytes: "abc" is 3 UTF-16 units,
    // so 6 bytes.
    if (r.isEmpty())
        sqlite3_bind_null(st, i);
    else
        sqlite3_bind_text16(st, i, r.utf16(), int(r.size() * qsizetype(sizeof(char16_t))), SQLITE_STATIC);
}

// Binds the 22 columns of Etre in stored order (data/schema.h), converted as the
// store keeps them.
void LieEtre(sqlite3_stmt* st, const Etre& e, TextesEtre& v)
{
    sqlite3_bind_int(st, 1, e.IdEtre);
    LieTexte(st, 2, Alpha(e.Nom, 25), v);
    LieTexte(st, 3, Alpha(e.Prenom, 20), v);
    LieTexte(st, 4, Alpha(e.Pseudo, 25), v);
    LieTexte(st, 5, Alpha(e.Sexe.toUpper(), 1), v);
    LieTexte(st, 6, TexteHorodatage(e.TpsLegal), v);
    LieTexte(st, 7, TexteHorodatage(e.TpsUniversel), v);
    LieTexte(st, 8, Alpha(e.NatPaysCode, 4), v);
    LieTexte(st, 9, Alpha(e.NatVille, 40), v);
    LieTexte(st, 10, Alpha(e.NatLatitude, 4), v);
    LieTexte(st, 11, Alpha(e.NatLongitude, 5), v);
    // Flags are stored as 0 or 1.
    sqlite3_bind_int(st, 12, e.NatLatNord ? 1 : 0);
    sqlite3_bind_int(st, 13, e.NatLongEst ? 1 : 0);
    LieTexte(st, 14, Alpha(e.RevPaysCode, 4), v);
    LieTexte(st, 15, Alpha(e.RevVille, 40), v);
    LieTexte(st, 16, Alpha(e.RevLatitude, 4), v);
    LieTexte(st, 17, Alpha(e.RevLongitude, 5), v);
    sqlite3_bind_int(st, 18, e.RevLatNord ? 1 : 0);
    sqlite3_bind_int(st, 19, e.RevLongEst ? 1 : 0);
    LieTexte(st, 20, e.Commentaire, v);
    // A missing Julian day or classification is stored as NULL rather than 0.
    if (e.JourJulien)
        sqlite3_bind_double(st, 21, *e.JourJulien);
    else
        sqlite3_bind_null(st, 21);
    if (e.IdGroupe)
        sqlite3_bind_int(st, 22, *e.IdGroupe);
    else
        sqlite3_bind_null(st, 22);
}

} // namespace

// Statements prepared once per opening and reused. The person statements go through
// SQLite's own interface on the module's connection: an import posts thousands of
// persons, and Qt's binding layer would cost as much as the inserts themselves.
struct TMdAstro::Requetes {
    // h is the raw handle of the module's Qt connection. It is not owned here and must outlive the
    // statements.
    explicit Requetes(sqlite3* h_) : h(h_)
    {
        // If a later prepare throws, the destructor will not run, so the catch frees the
        // statements already made. sqlite3_finalize ignores null pointers.
        try {
            maxEtre = PrepareInstruction(h, QStringLiteral("SELECT max(IdEtre) FROM Etre"));
            insereEtre = PrepareInstruction(
                h, QStringLiteral("INSERT INTO Etre (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(QString::fromLatin1(ColonnesEtre)));
            modifieEtre = PrepareInstruction(
                h, QStringLiteral("UPDATE Etre SET IdEtre = ?, Nom = ?, Prenom = ?, Pseudo = ?, Sexe = ?, TpsLegal = ?, "
                                  "TpsUniversel = ?, NatPaysCode = ?, NatVille = ?, NatLatitude = ?, NatLongitude = ?, "
                                  "NatLatNord = ?, NatLongEst = ?, RevPaysCode = ?, RevVille = ?, RevLatitude = ?, "
                                  "RevLongitude = ?, RevLatNord = ?, RevLongEst = ?, Commentaire = ?, JourJulien = ?, "
                                  "IdGroupe = ? WHERE IdEtre = ?"));
        } catch (...) {
            Libere();
            throw;
        }
    }
    ~Requetes() { Libere(); }
    Requetes(const Requetes&) = delete;
    Requetes& operator=(const Requetes&) = delete;

    // Nulling the pointers after finalizing makes a second call harmless, as when the destructor
    // follows an explicit call.
    void Libere()
    {
        sqlite3_finalize(maxEtre);
        sqlite3_finalize(insereEtre);
        sqlite3_finalize(modifieEtre);
        maxEtre = insereEtre = modifieEtre = nullptr;
    }

    // The highest IdEtre, 0 for an empty table.
    qint64 DernierEtre()
    {
        // max() on an empty table still gives one row holding NULL, and reading NULL as an integer
        // gives 0, so the first new number becomes 1.
        const int r = sqlite3_step(maxEtre);
        const qint64 v = r == SQLITE_ROW ? sqlite3_column_int64(maxEtre, 0) : 0;
        // The error text is read before sqlite3_reset, which would report the error again and
        // could change the message.
        const int code = sqlite3_extended_errcode(h);
        const QString texte = r == SQLITE_ROW ? QString() : QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_reset(maxEtre);
        if (r != SQLITE_ROW)
            throw ErreurBase(NatureCodeSqlite(code), texte, code);
        return v;
    }

    // The texts live in v until ExecuteInstruction has stepped and reset the statement.
    void InsereEtre(const Etre& e)
    {
        TextesEtre v;
        LieEtre(insereEtre, e, v);
        ExecuteInstruction(h, insereEtre);
    }

    void ModifieEtre(const Etre& e)
    {
        TextesEtre v;
        LieEtre(modifieEtre, e, v);
        // Parameter 23 is the WHERE key, and it takes the same IdEtre as the SET, so a row keeps
        // its number.
        sqlite3_bind_int(modifieEtre, 23, e.IdEtre);
        ExecuteInstruction(h, modifieEtre);
    }

    sqlite3* h;
    sqlite3_stmt* maxEtre = nullptr;
    sqlite3_stmt* insereEtre = nullptr;
    sqlite3_stmt* modifieEtre = nullptr;
};

// Only paths and names are set here. Nothing is opened until MdAstroCreate runs.
TMdAstro::TMdAstro(Chemins chemins)
{
    dossierDocuments_ = chemins.dossierDocuments;
    if (dossierDocuments_.isEmpty())
        dossierDocuments_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Kelvarinth");
    dossierDocuments_ = QDir::cleanPath(dossierDocuments_);
    dossierProgramme_ = chemins.dossierProgramme.isEmpty() ? DossierDonneesProgramme() : chemins.dossierProgramme;
    nomFichierBase_ = QString::fromLatin1(NomFichierBase);
    // The object's address in hex makes the connection name unique per live object: an object at
    // 0x55aa10 uses "Kelvarinth3-55aa10".
    nomConnexion_ = QStringLiteral("Kelvarinth3-%1").arg(quintptr(this), 0, 16);
    evenementCopie_.Date = DateMini();
}

TMdAstro::~TMdAstro()
{
    MdAstroDestroy();
}

void TMdAstro::Journalise(const char* methode, const QString& texte) const
{
    // The method name gets the class prefix, for example "TMdAstro.OuvreTables".
    JournaliserErreur((QByteArray("TMdAstro.") + methode).constData(), texte);
}

QSqlDatabase TMdAstro::Base() const
{
    // Passing false means the connection is looked up but not opened. It is invalid before
    // OuvreDatabase and after FermeDatabase.
    return QSqlDatabase::database(nomConnexion_, false);
}

QString TMdAstro::FichierBase() const
{
    return AvecSeparateur(dossierBase_) + nomFichierBase_;
}

QString TMdAstro::FichierBaseInitiale() const
{
    // Uses the fixed file name, not nomFichierBase_, so a forced file name does not change which
    // template is copied.
    return AvecSeparateur(dossierBaseInitiale_) + QString::fromLatin1(NomFichierBase);
}

// ---------------------------------------------------------------- start and stop

void TMdAstro::MdAstroCreate()
{
    TraceJournal(QStringLiteral("TMdAstro.MdAstroCreate begin"));
    // Every date shown and read has four year digits.
    DefinitFormats(ForceAnneeQuatreChiffres(FormatDateCourte()), FormatHeureLongue());
    // Messages are switched on and the copied event is reset, so EvenementCopie is false until
    // CopierEvenement runs.
    messagesActifs_ = true;
    evenementCopie_ = Evenement{};
    evenementCopie_.Date = DateMini();

    dossierBaseInitiale_ = QDir::cleanPath(dossierProgramme_ + QLatin1Char('/') + QString::fromLatin1(NomDossierBaseInitiale));
    // A forced file sets both the folder and the name, and skips folder creation and the registry
    // path.
    if (!fichierBaseImpose_.isEmpty()) {
        const QFileInfo f(fichierBaseImpose_);
        dossierBase_ = f.absolutePath();
        nomFichierBase_ = f.fileName();
    } else {
        CreeDossiers();
        const QString perso = TFmReg().LireChaine(reg::CleRacine, reg::PathBasePerso, QString()).trimmed();
        dossierBase_ = perso.isEmpty() ? dossierDocuments_ + QStringLiteral("/BDD/BDAST13") : perso;
    }

    // The order matters: the folder is checked, then the file is made if needed, then opened, then
    // its tables are checked.
    try {
        RepertoireExiste();
        TablesExistes();
        OuvreDatabase();
        OuvreTables();
    } catch (const ErreurBase&) {
        // Steps that already stored a specific reason keep it. Any other exception is logged under
        // the generic opening reason and turned into ErreurBase, after everything opened so far is
        // closed.
        if (RaisonArret().isEmpty())
            RaisonArret() = QString::fromUtf8(RaisonOuvertureBase);
        MdAstroDestroy();
        throw;
    } catch (const std::exception& e) {
        if (RaisonArret().isEmpty())
            RaisonArret() = QString::fromUtf8(RaisonOuvertureBase);
        MdAstroDestroy();
        throw ErreurBase(NatureErreurBase::Autre, QString::fromUtf8(e.what()));
    }
    TraceJournal(QStringLiteral("TMdAstro.MdAstroCreate end"));
}

void TMdAstro::MdAstroDestroy()
{
    FermeTables();
    FermeDatabase();
}

void TMdAstro::CreeDossiers()
{
    // mkdir makes one level only, so each parent must exist first. The lambda's result says
    // whether the folder is there after the attempt.
    auto cree = [](const QString& d) {
        if (!QFileInfo(d).isDir() && !QDir().mkdir(d)) {
            // A folder that refuses writing is not a broken installation.
            const QString raison = RaisonDossierNonInscriptible(d);
            if (!raison.isEmpty())
                EcrireJournal(QStringLiteral("Impossible de créer le dossier \"") + Natif(d) + QStringLiteral("\": ")
                              + raison + QLatin1Char('.'));
            else
                EcrireJournal(QStringLiteral("Installez à nouveau Kelvarinth. Dossier absent: \"") + Natif(d)
                              + QLatin1Char('"'));
        }
        return QFileInfo(d).isDir();
    };
    // The user's documents folder itself may be missing on a new account.
    if (!QFileInfo(dossierDocuments_).isDir())
        QDir().mkpath(QFileInfo(dossierDocuments_).absolutePath());
    // Sub-folders are tried only when their parent exists or could be made.
    if (cree(dossierDocuments_)) {
        const QString d = dossierDocuments_ + QLatin1Char('/');
        if (cree(d + QStringLiteral("BDD"))) {
            cree(d + QStringLiteral("BDD/BDAST13"));
            cree(d + QStringLiteral("BDD/BDGNS02"));
        }
        for (const char* s : {"ImportGNS", "Coordonnees", "Heures", "Lieux", "Traduction"})
            cree(d + QString::fromLatin1(s));
    }
    const TFmReg r;
    for (const ValeurDossier& v : ValeursDossiers) {
        const QString dossier = *v.sousDossier ? dossierDocuments_ + QLatin1Char('/') + QString::fromLatin1(v.sousDossier)
                                               : dossierDocuments_;
        // An existing registry value is never overwritten, and a value is written only for a
        // folder that really exists.
        if (!r.ValeurExiste(reg::CleRacine, v.valeur) && QFileInfo(dossier).isDir())
            r.EcrireChaine(reg::CleRacine, v.valeur, Natif(dossier));
    }
}

QString TMdAstro::LitDossierEchange(const char* valeur) const
{
    // The fallback is the parent of the documents folder: "/home/u/Documents/Kelvarinth" gives
    // "/home/u/Documents".
    const QString documents = QFileInfo(dossierDocuments_).absolutePath();
    const QString d = TFmReg().LireChaine(reg::CleRacine, valeur, QString());
    return d.isEmpty() ? Natif(documents) : d;
}

bool TMdAstro::EcritDossierEchange(const char* valeur, const QString& dossier) const
{
    // Returns false without writing for an empty path or a path that is not a folder.
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir())
        return false;
    return TFmReg().EcrireChaine(reg::CleRacine, valeur, dossier);
}

void TMdAstro::RepertoireExiste()
{
    // Rejects very short paths such as "C:/" (3 characters) and the file system root.
    if (dossierBase_.size() < 4 || QDir::cleanPath(dossierBase_) == QStringLiteral("/")) {
        ErreurJournal(QStringLiteral("[TMdAstro.RepertoireExiste] Erreur: Le dossier \"") + Natif(dossierBase_)
                      + QStringLiteral("\" de la base de données est incorrect!"));
        RaisonArret() = QString::fromUtf8(RaisonRepertoireIncorrect);
        throw ErreurBase(NatureErreurBase::Autre, QString::fromUtf8(TexteCorrigerProbleme));
    }
    // A folder that cannot be written (or made) is said so: reinstalling would not help.
    if (const QString raison = RaisonDossierNonInscriptible(dossierBase_); !raison.isEmpty()) {
        ErreurJournal(QStringLiteral("[TMdAstro.RepertoireExiste] Erreur:\nLe dossier \"") + Natif(dossierBase_)
                      + QStringLiteral("\" de la base de données ne peut pas être écrit: ") + raison
                      + QStringLiteral(".\n")
                      + QStringLiteral("Donnez à votre compte le droit d'écrire dans ce dossier, ou choisissez-en un autre."));
        RaisonArret() = QString::fromUtf8(RaisonRepertoireNonInscriptible);
        throw ErreurBase(NatureErreurBase::Autre, QString::fromUtf8(TexteCorrigerProbleme));
    }
    if (!QFileInfo(dossierBase_).isDir()) {
        ErreurJournal(QStringLiteral("[TMdAstro.RepertoireExiste] Erreur:\nLe dossier \"") + Natif(dossierBase_)
                      + QStringLiteral("\" de la base de données est introuvable!") + QStringLiteral("\n")
                      + QStringLiteral("Veuillez désinstaller et installer à nouveau Kelvarinth."));
        RaisonArret() = QString::fromUtf8(RaisonRepertoireIntrouvable);
        throw ErreurBase(NatureErreurBase::Autre, QString::fromUtf8(TexteCorrigerProbleme));
    }
}

void TMdAstro::TablesExistes()
{
    // The separator is added first, so the length test below counts it and FichierBase joins
    // cleanly.
    dossierBaseInitiale_ = AvecSeparateur(dossierBaseInitiale_);
    dossierBase_ = AvecSeparateur(dossierBase_);
    if (dossierBase_.size() < 4 || QDir::cleanPath(dossierBase_) == QStringLiteral("/")) {
        ErreurJournal(QStringLiteral("[TMdAstro.TablesExistes] Erreur: Le dossier \"") + Natif(dossierBase_)
                      + QStringLiteral("\" de la base de données est incorrect!"));
        RaisonArret() = QString::fromUtf8(RaisonRepertoireIncorrect);
        throw ErreurBase(NatureErreurBase::Autre, QString::fromUtf8(TexteCorrigerProbleme));
    }
    // An existing database is never overwritten or completed; it must take writes,
    // or the first change would fail long after start-up.
    if (QFileInfo::exists(FichierBase())) {
        // An existing file is only checked for writability, never replaced or filled from the
        // template.
        if (const QString raison = RaisonFichierNonModifiable(FichierBase()); !raison.isEmpty()) {
            ErreurJournal(QStringLiteral("[TMdAstro.TablesExistes] Erreur: La base de données \"")
                          + Natif(FichierBase()) + QStringLiteral("\" ne peut pas être modifiée: ") + raison
                          + QStringLiteral(".\n")
                          + QStringLiteral("Donnez à votre compte le droit d'y écrire avant de démarrer Kelvarinth."));
            RaisonArret() = QString::fromUtf8(RaisonRepertoireNonInscriptible);
            throw ErreurBase(NatureErreurBase::Autre, QString::fromUtf8(TexteCorrigerProbleme));
        }
        return;
    }
    // No file yet, so the template is copied with progress reporting. Any failure becomes
    // ErreurBase with the creation reason.
    const QString source = FichierBaseInitiale();
    try {
        EcrireJournal(QStringLiteral("[TMdAstro.TablesExistes] Création de la base Kelvarinth, copie du fichier: %1 vers %2")
                          .arg(Natif(source), Natif(FichierBase())));
        CopieModele(source, FichierBase(), true);
    } catch (const std::exception& e) {
        const QString texte = QString::fromUtf8(e.what());
        ErreurJournal(QStringLiteral("[TMdAstro.TablesExistes] Erreur: ") + texte);
        RaisonArret() = QString::fromUtf8(RaisonCreationBase);
        throw ErreurBase(NatureErreurBase::Autre, texte);
    }
}

// The template (or the database, for its backup copy) is copied whole under the name
// "<destination>.copie", synced and renamed (CopieFichierSur): a copy cut short leaves
// only that file, which the next copy removes first.
void TMdAstro::CopieModele(const QString& source, const QString& destination, bool progression)
{
    const QString temporaire = destination + QStringLiteral(".copie");
    // Left over from an interrupted copy.
    QFile::remove(temporaire);
    {
        // An unreadable template is said as such, before anything is written.
        QFile src(source);
        // The file is opened only to test that it can be read, and it closes at the end of the
        // block before the copy starts.
        if (!src.open(QIODevice::ReadOnly))
            throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("Le modèle de base de données \"%1\" est illisible: %2")
                                                          .arg(Natif(source), src.errorString()));
    }
    std::function<void(qint64, qint64)> suivi;
    // Progress is reported only when asked for and a callback is set, and it carries the source
    // file's name.
    if (progression && progression_)
        suivi = [this, nom = QFileInfo(source).fileName()](qint64 fait, qint64 total) { progression_(nom, fait, total); };
    CopieFichierSur(source, destination, suivi, temporaire);
}

void TMdAstro::OuvreDatabase()
{
    try {
        if (!QFileInfo::exists(FichierBase()))
            throw ErreurBase(NatureErreurBase::Autre,
                             QStringLiteral("Fichier \"%1\" introuvable.").arg(Natif(FichierBase())));
        {
            // A connection already registered under this name is reused instead of being added
            // twice.
            QSqlDatabase db = QSqlDatabase::contains(nomConnexion_)
                ? QSqlDatabase::database(nomConnexion_, false)
                : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomConnexion_);
            db.setDatabaseName(FichierBase());
            if (!db.open())
                throw ErreurDepuis(db.lastError());
            // handle_ is taken only after the connection is set up; the prepared person statements
            // and TransactionEnCours both use it.
            PrepareConnexion(db);
            handle_ = HandleSqlite(db);
            // A file that is not a database, or one whose schema or tables are damaged,
            // is refused here. Only the schema and the first page of each table are read:
            // a whole check would cost a read of the file at every start.
            QSqlQuery q(db);
            // Without ESCAPE, '_' would match any character, so SQLite's internal tables could not
            // be excluded exactly.
            if (!q.exec(QStringLiteral("SELECT name FROM main.sqlite_schema WHERE type = 'table' "
                                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")))
                throw ErreurDepuis(q.lastError());
            QStringList tables;
            while (q.next())
                tables << q.value(0).toString();
            q.finish();
            // Doubling each quote keeps a name such as a"b a single identifier: "a""b".
            for (const QString& t : tables) {
                // Names read from the file itself, quoted.
                if (!q.exec(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(QString(t).replace(QLatin1Char('"'), QStringLiteral("\"\"")))))
                    throw ErreurBase(NatureErreurBase::Autre,
                                     QStringLiteral("Base de données endommagée: ") + ErreurDepuis(q.lastError()).texte());
                q.finish();
            }
        }
    } catch (const ErreurBase& e) {
        // On any failure the connection is closed and removed before rethrowing, so a later
        // MdAstroCreate starts afresh.
        ErreurJournal(QStringLiteral("[TMdAstro.OuvreDatabase] (DbAstro) Impossible la base de données. ") + e.texte());
        RaisonArret() = QString::fromUtf8(RaisonOuvertureBase);
        FermeDatabase();
        throw;
    }
}

// The refusal of a database of another version, with the way to carry the data over.
QString TMdAstro::MessageVersion(const QString& attendue, const QString& trouvee) const
{
    // Builds the eight steps to carry the data to a new version: export with the old build, empty
    // the folder, import with the new build.
    const QString base = Natif(dossierBase_);
    const QString v = VersionTexte();
    QString m;
    m += QStringLiteral("La version de la base de données est incompatible avec la version actuelle !\nVersion de base de données attendue: \t");
    m += attendue + QStringLiteral("\n");
    m += QStringLiteral("Version de votre base de données: ") + QStringLiteral("\t") + trouvee + QStringLiteral("\n\n");
    m += QStringLiteral("1- Fermez Kelvarinth.") + QStringLiteral("\n");
    m += QStringLiteral("2- Désinstallez la version actuelle ") + v + QStringLiteral(" d'Kelvarinth.") + QStringLiteral("\n");
    m += QStringLiteral("3- Faites  une copie de sauvegarde de vos données situées dans le dossier: \"") + base
        + QStringLiteral("\".") + QStringLiteral("\n");
    m += QStringLiteral("4- Réinstallez l'ancienne version d'Kelvarinth.") + QStringLiteral("\n");
    m += QStringLiteral("5- Exportez vos données à l'aide d'Kelvarinth (menu \"Outils\" ligne \"Exportation/Coordonnées...\").")
        + QStringLiteral("\n");
    m += QStringLiteral("6- Supprimez le contenu du dossier : \"") + base + QStringLiteral("\".") + QStringLiteral("\n");
    m += QStringLiteral("7- Installez à nouveau la nouvelle version ") + v + QStringLiteral(" d'Kelvarinth.")
        + QStringLiteral("\n");
    m += QStringLiteral("8- Importez vos données à l'aide d'Kelvarinth (menu \"Outils\" ligne \"Coordonnées/Importer...\").")
        + QStringLiteral("\n\n");
    m += RenvoiJournal();
    return m;
}

void TMdAstro::OuvreTables()
{
    const QSqlDatabase db = Base();
    // Each table only has to answer a query returning no rows. The first that cannot throws, which
    // names the table.
    auto tablesPresentes = [&db](const QStringList& tables) {
        for (const QString& t : tables) {
            // Table names come from the program's own list, never from outside.
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT * FROM \"%1\" LIMIT 0").arg(t)))
                throw ErreurDepuis(q.lastError());
        }
    };
    const QString messageTables = QStringLiteral(
        "[TMdAstro.OuvreTables] Tables inexistantes!\nLes tables n'ont pas été créées dans le répertoire de la base "
        "de données utilisateur (répertoire \"BDAST13\").\n\n");
    const QString suiteTables = QStringLiteral("\n\nVeuillez réinstaller Kelvarinth ou copier manuellement les fichiers "
                                               "contenus dans le répertoire de la base de données initiales "
                                               "(répertoire \"BdTmpA13\") vers le répertoire de la base de données "
                                               "utilisateur.");
    // 1. The tables of persons, places and countries.
    try {
        // Step 1 runs before anything else is read, so a missing core table is reported as such
        // and not as a version error.
        tablesPresentes({QStringLiteral("Version"), QStringLiteral("Pays"), QStringLiteral("Lieu"), QStringLiteral("Groupe"),
                         QStringLiteral("Etre"), QStringLiteral("EtreVie")});
    } catch (const ErreurBase& e) {
        ErreurJournal(messageTables + e.texte() + suiteTables);
        RaisonArret() = QString::fromUtf8(RaisonTablesInexistantes);
        throw;
    }
    // 2. The searches' work tables start empty.
    try {
        // The search work tables are emptied before the version check, so this is the first write
        // to the file.
        ViderTablesRecherche();
    } catch (const ErreurBase& e) {
        ErreurJournal(QStringLiteral("[TMdAstro.OuvreTables] Erreur lors du vidage des tables de transits!\n") + e.texte());
        RaisonArret() = QString::fromUtf8(RaisonVidageTables);
        throw;
    }
    // 3. The version.
    try {
        QSqlQuery q(db);
        // The first row by rowid is the one that counts. An empty table gives an empty text, which
        // fails the comparison below.
        if (!q.exec(QStringLiteral("SELECT Version FROM Version ORDER BY rowid LIMIT 1")))
            throw ErreurDepuis(q.lastError());
        const QString trouvee = q.next() ? q.value(0).toString() : QString();
        // Compared as text with QString::number, so a stored value with extra spaces or decimals
        // is refused.
        if (trouvee != QString::number(VersionBaseAttendue))
            throw ErreurBase(NatureErreurBase::Autre, MessageVersion(QString::number(VersionBaseAttendue), trouvee));
        // A database of a later build of this version is not opened either.
        const int revision = RevisionBase(db);
        // An equal revision passes and a lower one is upgraded below. Only a higher one is
        // refused, shown in the form version.revision.
        if (revision > RevisionSchema)
            throw ErreurBase(NatureErreurBase::Autre,
                             MessageVersion(QStringLiteral("%1.%2").arg(VersionBaseAttendue).arg(RevisionSchema),
                                            QStringLiteral("%1.%2").arg(trouvee).arg(revision)));
    } catch (const ErreurBase& e) {
        RaisonArret() = QString::fromUtf8(RaisonVersion);
        Journalise("OuvreTables", QStringLiteral("Erreur: \n") + e.texte());
        throw;
    }
    // An earlier build's schema is brought up to date before anything reads it.
    try {
        MetAJourSchema();
    } catch (const ErreurBase& e) {
        RaisonArret() = QString::fromUtf8(RaisonMiseAJour);
        ErreurJournal(QStringLiteral("[TMdAstro.MetAJourSchema] Erreur: ") + e.texte()
                      + QStringLiteral("\nLa base de données n'a pas été modifiée."));
        throw;
    }
    // 4. The translation tables.
    try {
        tablesPresentes({QStringLiteral("L_Trad"), QStringLiteral("L_Lang"), QStringLiteral("L_Elem")});
    } catch (const ErreurBase& e) {
        RaisonArret() = QString::fromUtf8(RaisonTraduction);
        ErreurJournal(QStringLiteral("[TMdAstro.OuvreTables] Impossible d'ouvrir une ou plusieurs tables des textes traduits!\nErreur: ")
                      + e.texte() + QStringLiteral("\n\n") + QStringLiteral("Veuillez réinstaller Kelvarinth.")
                      + QStringLiteral("\n\n") + RenvoiJournal());
        throw;
    }
    // Every table with the columns this program reads and writes.
    try {
        VerifieStructure();
    } catch (const ErreurBase& e) {
        ErreurJournal(messageTables + e.texte() + suiteTables);
        RaisonArret() = QString::fromUtf8(RaisonTablesInexistantes);
        throw;
    }
    try {
        // Prepared last, after the structure check, since the statements name Etre's columns.
        requetes_ = std::make_unique<Requetes>(handle_);
    } catch (const ErreurBase& e) {
        ErreurJournal(messageTables + e.texte() + suiteTables);
        RaisonArret() = QString::fromUtf8(RaisonTablesInexistantes);
        throw;
    }
    // Set only when every step succeeded, so FermeTables skips its work after a failed opening.
    tablesOuvertes_ = true;
}

void TMdAstro::MetAJourSchema()
{
    const QSqlDatabase db = Base();
    const int revision = RevisionBase(db);
    if (revision >= RevisionSchema)
        return;
    // completeBaseName drops only the last suffix, and the timestamp keeps backups from earlier
    // upgrades apart.
    const QString sauvegarde = AvecSeparateur(dossierBase_) + QFileInfo(nomFichierBase_).completeBaseName()
        + QStringLiteral("-sauvegarde-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))
        + QStringLiteral(".db");
    EcrireJournal(QStringLiteral("[TMdAstro.MetAJourSchema] Mise à jour de la base de données \"%1\" (révision %2 vers %3), "
                                 "copie de sauvegarde: \"%4\"")
                      .arg(Natif(FichierBase())).arg(revision).arg(RevisionSchema).arg(Natif(sauvegarde)));
    // Tables are dropped and made again: the links are checked once at the end instead.
    // The switch has no effect inside a transaction, so it goes around it.
    QSqlQuery q(db);
    // If this fails, nothing has been changed yet.
    if (!q.exec(QStringLiteral("PRAGMA foreign_keys = OFF")))
        throw ErreurDepuis(q.lastError());
    QStringList fait;
    try {
        // The write lock is taken first: nobody changes the file while it is copied.
        Transaction t(*this);
        // The copy runs inside the write transaction, so the backup matches the state that is
        // upgraded.
        CopieModele(FichierBase(), sauvegarde, false);
        // If the upgrade throws, the Transaction destructor rolls back; the backup file stays on
        // disk.
        fait = AppliqueSchemaCourant(db);
        t.Valide();
    } catch (...) {
        // Links are switched back on before rethrowing on every failure path.
        q.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        throw;
    }
    if (!q.exec(QStringLiteral("PRAGMA foreign_keys = ON")))
        throw ErreurDepuis(q.lastError());
    // The upgrade's steps are logged only after the commit, so the log never lists steps that were
    // rolled back.
    for (const QString& ligne : fait)
        EcrireJournal(QStringLiteral("[TMdAstro.MetAJourSchema] ") + ligne);
    EcrireJournal(QStringLiteral("[TMdAstro.MetAJourSchema] Base de données à jour (révision %1).").arg(RevisionSchema));
}

QString TMdAstro::VersionBase() const
{
    return LitVersion(Base());
}

// Compares every table's columns with those of a fresh schema.
void TMdAstro::VerifieStructure()
{
    // The comparison is order-sensitive: the same columns in another order are refused too.
    const QHash<QString, QStringList> attendues = ColonnesSchemaAstro();
    const QSqlDatabase db = Base();
    for (const QString& t : TablesAstro()) {
        const QSqlRecord rec = db.record(t);
        QStringList c;
        for (int i = 0; i < rec.count(); ++i)
            c << rec.fieldName(i);
        // A missing table gives an empty record, hence the message "absente". A table with no
        // expected entry also fails, since its expected list is empty.
        if (c != attendues.value(t))
            throw ErreurBase(NatureErreurBase::Autre,
                             c.isEmpty() ? QStringLiteral("Table %1 absente.").arg(t)
                                         : QStringLiteral("Les champs de la table %1 ne sont pas ceux attendus.").arg(t));
    }
}

void TMdAstro::ViderTablesRecherche()
{
    // Empty tables are left alone: emptying them anyway would cost a write
    // transaction and its disk syncs at every opening and closing.
    QSqlQuery q(Base());
    QStringList pleines;
    for (const QString& table : TablesTravailRecherche()) {
        // A first pass only reads, so a file whose tables are already empty gets no write at all.
        if (!q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"%1\")").arg(table)))
            throw ErreurDepuis(q.lastError());
        if (q.next() && q.value(0).toBool())
            pleines << table;
    }
    // Releases the read statement before the write transaction begins.
    q.finish();
    if (pleines.isEmpty())
        return;
    // All the deletes commit together. If one throws, the destructor rolls them all back.
    Transaction t(*this);
    for (const QString& table : pleines)
        if (!q.exec(QStringLiteral("DELETE FROM \"%1\"").arg(table)))
            throw ErreurDepuis(q.lastError());
    t.Valide();
}

void TMdAstro::FermeTables()
{
    if (!tablesOuvertes_)
        return;
    // Cleared first, so a second call does nothing even when the steps below throw.
    tablesOuvertes_ = false;
    try {
        requetes_.reset();
    } catch (const std::exception& e) {
        ErreurJournal(QStringLiteral("[TMdAstro.FermeTables] Erreur: ") + QString::fromUtf8(e.what()));
    }
    try {
        // A transaction left open by a caller is not committed behind its back.
        if (TransactionEnCours()) {
            // Rolled back first because a Transaction would otherwise join the caller's and
            // ViderTablesRecherche would not commit.
            QSqlQuery q(Base());
            q.exec(QStringLiteral("ROLLBACK"));
        }
        // Errors here are shown and logged, not thrown, so closing always goes on to
        // FermeDatabase.
        ViderTablesRecherche();
    } catch (const ErreurBase& e) {
        // Shown with one text, logged with another.
        if (Messagerie* m = MessagerieCourante())
            m->Afficher(QStringLiteral("[TMdAstro.FermeTables] Erreur lors du vidage des tables de recherche!\n") + e.texte(),
                        TypeMessage::Erreur, BoutonsMessage::Ok, 0);
        EcrireJournal(QStringLiteral("[TMdAstro.FermeTables] Erreur Empty tables de recherche!\n") + e.texte());
    }
}

void TMdAstro::FermeDatabase()
{
    // Statements are finalized before the connection closes, since they belong to it.
    requetes_.reset();
    handle_ = nullptr;
    if (!QSqlDatabase::contains(nomConnexion_))
        return;
    {
        // The copy of the connection lives in a block so it is gone before removeDatabase, which
        // expects no copy to remain.
        QSqlDatabase db = QSqlDatabase::database(nomConnexion_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(nomConnexion_);
}

// ---------------------------------------------------------------- transactions

bool TMdAstro::TransactionEnCours() const
{
    // SQLite leaves autocommit mode while a transaction is open. Without a handle, the answer is
    // false.
    return handle_ && sqlite3_get_autocommit(handle_) == 0;
}

TMdAstro::Transaction::Transaction(TMdAstro& md) : md_(md)
{
    // Inside an open transaction this object owns nothing; its Valide and destructor do nothing,
    // and the outer owner commits or rolls back.
    if (md_.TransactionEnCours())
        return;
    // IMMEDIATE takes the write lock at once, so work done between reading and writing is not
    // interleaved with another writer.
    QSqlQuery q(md_.Base());
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw ErreurDepuis(q.lastError());
    proprietaire_ = true;
}

TMdAstro::Transaction::~Transaction()
{
    // Rolls back only what it began and did not commit, and only if SQLite has not already ended
    // the transaction itself.
    if (proprietaire_ && !fini_ && md_.TransactionEnCours()) {
        QSqlQuery q(md_.Base());
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

void TMdAstro::Transaction::Valide()
{
    // Calls on a non-owning or finished transaction are ignored, so calling twice is harmless.
    if (!proprietaire_ || fini_)
        return;
    QSqlQuery q(md_.Base());
    if (!q.exec(QStringLiteral("COMMIT")))
        throw ErreurDepuis(q.lastError());
    // Set only after a successful COMMIT. If COMMIT throws, the destructor still rolls back.
    fini_ = true;
}

// ---------------------------------------------------------------- posting

bool TMdAstro::Poste(Curseur c, const std::function<void()>& ecriture)
{
    try {
        ecriture();
        return true;
    } catch (const ErreurBase& e) {
        // Only a duplicate key, with messages on, becomes a warning and false. Any other error, or
        // a duplicate while messages are off, goes to the caller.
        if (messagesActifs_ && e.nature() == NatureErreurBase::ViolationCle) {
            MessageJournal(MessageCleDupliquee(c), TypeMessage::Avertissement, BoutonsMessage::Ok);
            return false;
        }
        throw;
    }
}

bool TMdAstro::IncClePrimaire(const QString& table, qint32& cle)
{
    try {
        // Built once for the process. The name must be Etre or in this list before it is put into
        // SQL text.
        static const QStringList tables = TablesAstro();
        if (table != QLatin1String("Etre") && !tables.contains(table))
            throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("Table inconnue: ") + table);
        qint64 dernier = 0;
        // Etre uses its prepared statement. Other tables take the highest value of their first
        // column.
        if (table == QLatin1String("Etre") && requetes_) {
            dernier = requetes_->DernierEtre();
        } else {
            const QString premier = Base().record(table).fieldName(0);
            if (premier.isEmpty())
                throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("Table absente: ") + table);
            QSqlQuery q(Base());
            Prepare(q, QStringLiteral("SELECT max(\"%1\") FROM \"%2\"").arg(premier, table));
            Execute(q);
            dernier = q.next() ? q.value(0).toLongLong() : 0;
        }
        // Example: a highest value of 41 gives 42; an empty table gives NULL, read as 0, so 1.
        const qint64 suivant = dernier + 1;
        // A highest value of 2147483647 would give 2147483648, above qint32's range. It is refused
        // and cle is left as it was.
        if (suivant <= 0 || suivant > std::numeric_limits<qint32>::max())
            throw ErreurBase(NatureErreurBase::Autre,
                             QStringLiteral("Numéro suivant hors limites dans la table %1: %2").arg(table).arg(suivant));
        cle = qint32(suivant);
        return true;
    } catch (const ErreurBase& e) {
        Journalise("IncClePrimaire", QStringLiteral("\n") + e.texte());
        return false;
    }
}

void TMdAstro::VerifieDate(const QDateTime& t)
{
    static const QDateTime mini = DateMini();
    // An empty timestamp passes. Only a set date earlier than DateMini throws, with the Contrainte
    // nature.
    if (HorodatageRenseigne(t) && CompareHorodatages(t, mini) < 0)
        throw ErreurBase(NatureErreurBase::Contrainte,
                         QStringLiteral("Attention, la date doit être supérieure au ") + TexteDateHeureLong(DateMini()));
}

// ---------------------------------------------------------------- persons

Etre TMdAstro::NouvelEtre() const
{
    // The registry's default country fills both the birth and the residence country. North, east
    // and sex "X" are the fixed defaults.
    Etre e;
    const QString pays = TFmReg().LireChaine(reg::CleRacine, reg::PaysCodeDefaut, QString());
    if (!pays.isEmpty()) {
        e.NatPaysCode = pays;
        e.RevPaysCode = pays;
    }
    e.NatLatNord = e.NatLongEst = e.RevLatNord = e.RevLongEst = true;
    e.Sexe = QStringLiteral("X");
    return e;
}

namespace {
// JourJulien follows TpsUniversel on every post.
std::optional<double> JourJulienDe(const QDateTime& tu)
{
    // No Julian day without a universal time, so JourJulien is stored as NULL.
    if (!HorodatageRenseigne(tu))
        return std::nullopt;
    return DateHeureVersJJ(DateHeureDepuis(tu));
}
} // namespace

bool TMdAstro::AjouteEtre(Etre& e)
{
    if (!requetes_)
        throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("Les tables ne sont pas ouvertes."));
    VerifieDate(e.TpsLegal);
    VerifieDate(e.TpsUniversel);
    // The number is read and used under the same write lock.
    std::optional<Transaction> t;
    qint32 numero = 0;
    bool alloue = false;
    try {
        // The transaction sits in an optional so it can begin inside the try and still be alive
        // for the insert and the commit.
        t.emplace(*this);
        // If BEGIN or the numbering throws, alloue stays false and the error is logged under
        // IncClePrimaire.
        alloue = IncClePrimaire(QStringLiteral("Etre"), numero);
    } catch (const ErreurBase& err) {
        Journalise("IncClePrimaire", QStringLiteral("\n") + err.texte());
    }
    if (!alloue) {
        // The user is told and keeps the record being edited.
        MessageJournal(QString::fromUtf8(MessageNumeroImpossible), TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    }
    // A copy is posted, so the caller's record changes only after a successful commit.
    Etre poste = e;
    poste.IdEtre = numero;
    poste.JourJulien = JourJulienDe(poste.TpsUniversel);
    const bool ok = Poste(Curseur::TbEtre, [&] {
        requetes_->InsereEtre(poste);
    });
    // On a duplicate key, returning here destroys t, which rolls the transaction back.
    if (!ok)
        return false;
    // Does nothing when the caller already had a transaction open; the caller's commit then
    // decides.
    t->Valide();
    e.IdEtre = poste.IdEtre;
    e.JourJulien = poste.JourJulien;
    return true;
}

bool TMdAstro::ModifieEtre(Etre& e)
{
    if (!requetes_)
        throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("Les tables ne sont pas ouvertes."));
    VerifieDate(e.TpsLegal);
    VerifieDate(e.TpsUniversel);
    // The Julian day is recomputed from the universal time, so it follows any change to the date.
    Etre poste = e;
    poste.JourJulien = JourJulienDe(poste.TpsUniversel);
    const bool ok = Poste(Curseur::TbEtre, [&] {
        requetes_->ModifieEtre(poste);
    });
    if (ok)
        e.JourJulien = poste.JourJulien;
    return ok;
}

void TMdAstro::SupprimeEtre(qint32 idEtre)
{
    // Errors, including refused links, go to the caller with no message.
    QSqlQuery q(Base());
    Prepare(q, QStringLiteral("DELETE FROM Etre WHERE IdEtre = ?"));
    q.addBindValue(idEtre);
    Execute(q);
}

std::optional<Etre> TMdAstro::LitEtre(qint32 idEtre) const
{
    QSqlQuery q(Base());
    // LEFT JOINs keep the person when its classification or countries are missing; those names
    // then read as empty.
    Prepare(q, QStringLiteral("SELECT e.IdEtre, e.Nom, e.Prenom, e.Pseudo, e.Sexe, e.TpsLegal, e.TpsUniversel, "
                              "e.NatPaysCode, e.NatVille, e.NatLatitude, e.NatLongitude, e.NatLatNord, e.NatLongEst, "
                              "e.RevPaysCode, e.RevVille, e.RevLatitude, e.RevLongitude, e.RevLatNord, e.RevLongEst, "
                              "e.Commentaire, e.JourJulien, e.IdGroupe, g.Libelle, pn.Nom, pr.Nom "
                              "FROM Etre e LEFT JOIN Groupe g ON g.IdGroupe = e.IdGroupe "
                              "LEFT JOIN Pays pn ON pn.IdPays = e.NatPaysCode "
                              "LEFT JOIN Pays pr ON pr.IdPays = e.RevPaysCode WHERE e.IdEtre = ?"));
    q.addBindValue(idEtre);
    Execute(q);
    if (!q.next())
        return std::nullopt;
    Etre e;
    e.IdEtre = q.value(0).toInt();
    e.Nom = LitTexte(q.value(1));
    e.Prenom = LitTexte(q.value(2));
    e.Pseudo = LitTexte(q.value(3));
    e.Sexe = LitTexte(q.value(4));
    e.TpsLegal = LitHorodatage(q.value(5));
    e.TpsUniversel = LitHorodatage(q.value(6));
    e.NatPaysCode = LitTexte(q.value(7));
    e.NatVille = LitTexte(q.value(8));
    e.NatLatitude = LitTexte(q.value(9));
    e.NatLongitude = LitTexte(q.value(10));
    e.NatLatNord = LitLogique(q.value(11));
    e.NatLongEst = LitLogique(q.value(12));
    e.RevPaysCode = LitTexte(q.value(13));
    e.RevVille = LitTexte(q.value(14));
    e.RevLatitude = LitTexte(q.value(15));
    e.RevLongitude = LitTexte(q.value(16));
    e.RevLatNord = LitLogique(q.value(17));
    e.RevLongEst = LitLogique(q.value(18));
    e.Commentaire = LitTexte(q.value(19));
    if (!q.value(20).isNull())
        e.JourJulien = q.value(20).toDouble();
    if (!q.value(21).isNull())
        e.IdGroupe = q.value(21).toInt();
    e.NomGroupe = LitTexte(q.value(22));
    e.NatPays = LitTexte(q.value(23));
    e.RevPays = LitTexte(q.value(24));
    return e;
}

// ---------------------------------------------------------------- events

Evenement TMdAstro::NouvelEvenement(qint32 idEtre, const QDateTime& dateTheme) const
{
    Evenement ev;
    ev.IdEtre = idEtre;
    // With no theme date, the event gets the current UTC date and time.
    if (HorodatageRenseigne(dateTheme)) {
        ev.Date = dateTheme;
    } else {
        const QDateTime tu = QDateTime::currentDateTimeUtc();
        ev.Date = DateHeure(tu.date(), tu.time());
    }
    return ev;
}

void TMdAstro::AjouteEvenement(const Evenement& ev)
{
    QSqlQuery q(Base());
    Prepare(q, QStringLiteral("INSERT INTO EtreVie (IdEtre, Date, Evenement) VALUES (?, ?, ?)"));
    q.addBindValue(ev.IdEtre);
    q.addBindValue(ValeurHorodatage(ev.Date));
    q.addBindValue(ValeurAlpha(ev.Texte, 80));
    Execute(q);
}

void TMdAstro::CopierEvenement(const Evenement& ev)
{
    // The person's number is not copied; CollerEvenement supplies the target person.
    evenementCopie_.Date = ev.Date;
    evenementCopie_.Texte = ev.Texte;
}

void TMdAstro::CollerEvenement(qint32 idEtre)
{
    // The copied date and text are added to the given person. Duplicate-key errors are not caught
    // here.
    Evenement ev = evenementCopie_;
    ev.IdEtre = idEtre;
    AjouteEvenement(ev);
}

bool TMdAstro::EvenementCopie() const
{
    // Nothing counts as copied while the date is still DateMini and the text is empty, which is
    // the state after MdAstroCreate.
    return CompareHorodatages(evenementCopie_.Date, DateMini()) != 0 || !evenementCopie_.Texte.isEmpty();
}

// ---------------------------------------------------------------- classifications

bool TMdAstro::AjouteGroupe(Groupe& g)
{
    qint64 id = 0;
    const bool ok = Poste(Curseur::TbGroupe, [&] {
        QSqlQuery q(Base());
        Prepare(q, QStringLiteral("INSERT INTO Groupe (Libelle) VALUES (?)"));
        q.addBindValue(ValeurAlpha(g.Libelle, 20));
        Execute(q);
        // The new number comes from SQLite's last inserted rowid and is given to g only when
        // posting succeeded.
        id = q.lastInsertId().toLongLong();
    });
    if (ok)
        g.IdGroupe = qint32(id);
    return ok;
}

bool TMdAstro::ModifieGroupe(const Groupe& g)
{
    return Poste(Curseur::TbGroupe, [&] {
        QSqlQuery q(Base());
        Prepare(q, QStringLiteral("UPDATE Groupe SET Libelle = ? WHERE IdGroupe = ?"));
        q.addBindValue(ValeurAlpha(g.Libelle, 20));
        q.addBindValue(g.IdGroupe);
        Execute(q);
    });
}

bool TMdAstro::SupprimeGroupe(qint32 idGroupe)
{
    try {
        QSqlQuery q(Base());
        Prepare(q, QStringLiteral("DELETE FROM Groupe WHERE IdGroupe = ?"));
        q.addBindValue(idGroupe);
        Execute(q);
        return true;
    } catch (const ErreurBase& e) {
        // A foreign-key refusal, with messages on, becomes the "still in use" warning and false.
        // Anything else goes to the caller.
        if (messagesActifs_ && e.nature() == NatureErreurBase::CleEtrangere) {
            MessageJournal(QString::fromUtf8(MessageGroupeUtilise), TypeMessage::Avertissement, BoutonsMessage::Ok);
            return false;
        }
        throw;
    }
}

// ---------------------------------------------------------------- places

Lieu TMdAstro::NouveauLieu() const
{
    Lieu l;
    l.LatNord = true;
    l.LongEst = true;
    return l;
}

bool TMdAstro::AjouteLieu(Lieu& l)
{
    // The name is upper-cased in the caller's object before posting, and it stays so even if the
    // insert fails.
    l.Nom = QLocale().toUpper(l.Nom);
    return Poste(Curseur::TbLieu, [&] {
        QSqlQuery q(Base());
        Prepare(q, QStringLiteral("INSERT INTO Lieu (Nom, Latitude, Longitude, LatNord, LongEst, Note, IdPays, PasExport) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(ValeurAlpha(l.Nom, 40));
        q.addBindValue(ValeurAlpha(l.Latitude, 4));
        q.addBindValue(ValeurAlpha(l.Longitude, 5));
        q.addBindValue(ValeurLogique(l.LatNord));
        q.addBindValue(ValeurLogique(l.LongEst));
        q.addBindValue(ValeurAlpha(l.Note, 40));
        q.addBindValue(ValeurAlpha(l.IdPays, 4));
        q.addBindValue(ValeurLogique(l.PasExport));
        Execute(q);
    });
}

// ---------------------------------------------------------------- zone periods

bool TMdAstro::AjoutePeriodeZone(const PeriodeZone& p)
{
    // A repeated period is reported with the zone-period message chosen by Curseur::TbZoneEte2.
    return Poste(Curseur::TbZoneEte2, [&] {
        QSqlQuery q(Base());
        Prepare(q, QStringLiteral("INSERT INTO ZoneEte (IdZoneEte, DateDebut, DateFin, Correctif, Note) VALUES (?, ?, ?, ?, ?)"));
        q.addBindValue(ValeurAlpha(p.IdZoneEte, 2));
        q.addBindValue(ValeurHorodatage(p.DateDebut));
        q.addBindValue(ValeurHorodatage(p.DateFin));
        q.addBindValue(p.Correctif);
        q.addBindValue(ValeurAlpha(p.Note, 80));
        Execute(q);
    });
}

} // namespace kelvarinth
