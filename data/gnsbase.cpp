/*
 * Keeps the GNS place database, an SQLite file with one GNS_<CODE> table per two-character country
 * code plus the Version, G_Pays, G_Vide and Livraison tables. Free functions build the schema,
 * validate codes, quote table names, read and write countries and places, and copy files so a
 * crash leaves either the old file or the whole new one. TMdGns runs one start-up sequence: check
 * the folder, copy the template database if it is missing, install any delivered GNS_ files, open
 * the named Qt connection, then check the tables and version. Each step that fails sets
 * RaisonArret() and throws, and DataModuleDestroy then closes whatever was opened.
 */
#include "data/gnsbase.h"

#include "data/dberror.h"
#include "data/dossiers.h"
#include "data/fieldtypes.h"
#include "data/gnsnoms.h"
#include "data/mdastro.h"
#include "data/schema.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace kelvarinth {

namespace {

// Stored into RaisonArret() when the GNS folder is not a directory.
constexpr char RaisonRepertoireGnsIntrouvable[] = "Répertoire de base de données GNS introuvable";

// The literals in this file hold accented characters, so they are decoded as UTF-8 rather than
// Latin-1.
QString T(const char* s)
{
    return QString::fromUtf8(s);
}

// Marked [[noreturn]], so callers can end a branch with it and the compiler knows control does not
// continue.
[[noreturn]] void Leve(const QString& texte)
{
    throw ErreurBase(NatureErreurBase::Autre, texte);
}

// Turns a failed statement into an exception, so a transaction block can rely on its catch handler
// to run ROLLBACK.
void Exec(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql))
        throw ErreurDepuis(q.lastError());
}

// Appends '/' only when it is missing: "a/b" becomes "a/b/" and "a/b/" stays as it is; an empty
// folder becomes "/".
QString AvecBarre(QString dossier)
{
    if (!dossier.endsWith(QLatin1Char('/')))
        dossier += QLatin1Char('/');
    return dossier;
}

// Columns of every place table (G_Vide and GNS_<CODE>).
QString ColonnesLieux()
{
    // LATIT must be exactly four digits and LONGT exactly five (e.g. "4512" and "00734"), and the
    // hemisphere flags must be NULL, 0 or 1. Delivered rows are inserted into these same columns,
    // so a row breaking a check fails its INSERT and is counted as a constraint refusal.
    return QStringLiteral(
        "NUM INTEGER PRIMARY KEY AUTOINCREMENT,\n"
        "  NOM TEXT NOT NULL COLLATE NOCASE CHECK (length(NOM) BETWEEN 1 AND 40),\n"
        "  LATIT TEXT NOT NULL CHECK (LATIT GLOB '[0-9][0-9][0-9][0-9]'),\n"
        "  LONGT TEXT NOT NULL CHECK (LONGT GLOB '[0-9][0-9][0-9][0-9][0-9]'),\n"
        "  LATNORD INTEGER CHECK (LATNORD IS NULL OR LATNORD IN (0, 1)),\n"
        "  LONGEST INTEGER CHECK (LONGEST IS NULL OR LONGEST IN (0, 1)),\n"
        "  CODEPAYS TEXT COLLATE NOCASE CHECK (CODEPAYS IS NULL OR length(CODEPAYS) BETWEEN 1 AND 2)");
}

// Files of a folder in name order, as the template copy lists them: no folders, no
// hidden or system entries, no names starting with ".".
QFileInfoList FichiersDossier(const QString& dossier)
{
    QFileInfoList r;
    // QDir::Files leaves out directories, and Name sorts the result, so both copy stages walk the
    // files in the same order.
    const QFileInfoList tous = QDir(dossier).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& f : tous)
        if (!f.fileName().startsWith(QLatin1Char('.')))
            r << f;
    return r;
}

// The suffix is upper-cased first, so "notes.Txt" and "a.rtf" both match; both copy stages skip
// such files.
bool TexteOuRtf(const QFileInfo& f)
{
    const QString ext = f.suffix().toUpper();
    return ext == QLatin1String("TXT") || ext == QLatin1String("RTF");
}

// Files of the template proper: the database file and the "Infos" files. Only the file
// name is looked at (an install path may contain anything).
bool FichierModele(const QFileInfo& f)
{
    // The match is case-sensitive, and "Infos" may appear anywhere in the name.
    return f.fileName() == QLatin1String(NomFichierBaseGns) || f.fileName().contains(QLatin1String("Infos"));
}

// The prefix test ignores case, so "gns_fr.db" counts as a delivery; callers test FichierModele
// first, so a template file is never treated as a delivery.
bool FichierLivraison(const QFileInfo& f)
{
    return f.fileName().toUpper().startsWith(QLatin1String("GNS_"));
}

// Returns 1, 2, 3 … across the whole process; the constructor uses it to suffix the connection
// name when the default name is already registered.
int NumeroConnexion()
{
    static int n = 0;
    return ++n;
}

} // namespace

// Copies one delivered place table row by row under the update's own name rule, so
// that every stored name can be found again by a search; a row that breaks the rule or
// a constraint of the table is refused, counted and logged, never silently dropped.
void TMdGns::InstalleTableLivraison(const QSqlDatabase& db, const QString& fichier, const QString& table)
{
    // Rows are read in NUM order, so among several rows with the same key the first is kept and
    // the later ones fail the unique index created by CreeTableLieuxGns.
    QSqlQuery lecture(db);
    lecture.setForwardOnly(true);
    Exec(lecture, QStringLiteral("SELECT NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS FROM livraison.%1 ORDER BY NUM")
                      .arg(IdentifiantSql(table)));
    QSqlQuery ins(db);
    Prepare(ins, QStringLiteral("INSERT INTO main.%1 (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) "
                                "VALUES (?, ?, ?, ?, ?, ?)")
                     .arg(IdentifiantSql(table)));
    // The three refusal counters are kept apart only for the summary line; all three add up to the
    // rows refused.
    qint64 installes = 0, nomsRefuses = 0, doublons = 0, autres = 0;
    constexpr int DetailsMax = 20; // rows logged one by one per table; the rest only counted
    // Each counter is incremented before refuse is called, so the first refusal sees a total of 1
    // and the twentieth sees 20; refusals 1 to 20 are logged one by one, and from the 21st on they
    // are only counted.
    auto refuse = [&](const QString& nom, const QString& raison) {
        if (nomsRefuses + doublons + autres <= DetailsMax)
            JournaliserErreur("TMdGns.TablesExistes", T("Livraison \"") + fichier + T("\", table ") + table
                                                          + T(" : lieu \"") + nom + T("\" refusé (") + raison + T(")"));
    };
    while (lecture.next()) {
        const QString brut = lecture.value(0).toString();
        // The raw name is trimmed and upper-cased before normalisation, so "  paris " is checked
        // as "PARIS"; only an Accepte result is stored, and the stored value is nom.nom, not the
        // raw text.
        const NomGns nom = NormaliseNomGns(brut.trimmed().toUpper());
        if (nom.etat != EtatNomGns::Accepte) {
            ++nomsRefuses;
            refuse(brut, nom.etat == EtatNomGns::Vide       ? T("nom vide")
                         : nom.etat == EtatNomGns::TropLong ? T("nom de plus de 40 caractères")
                                                            : T("caractère refusé dans le nom"));
            continue;
        }
        ins.bindValue(0, nom.nom);
        // Bind positions 1 to 5 copy the read columns as they are, so the SELECT and INSERT column
        // lists must keep the same order.
        for (int i = 1; i < 6; ++i)
            ins.bindValue(i, lecture.value(i));
        if (ins.exec()) {
            ++installes;
            continue;
        }
        // A key violation means the unique index already holds this place. A constraint error
        // means a CHECK failed, for example LATIT not four digits. Any other error is thrown,
        // which rolls back the whole delivery in InstalleLivraison.
        const ErreurBase e = ErreurDepuis(ins.lastError());
        if (e.nature() == NatureErreurBase::ViolationCle) {
            ++doublons;
            refuse(nom.nom, T("doublon"));
        } else if (e.nature() == NatureErreurBase::Contrainte) {
            ++autres;
            refuse(nom.nom, e.texte());
        } else {
            throw e;
        }
    }
    // Releases the prepared insert before the caller runs further statements on the same
    // connection.
    ins.finish();
    const qint64 refusees = nomsRefuses + doublons + autres;
    // Adds to the total kept for the whole TablesExistes pass; TablesExistes resets it to zero at
    // the start of each pass.
    refuseesLivraisons_ += refusees;
    if (refusees > 0)
        JournaliserErreur("TMdGns.TablesExistes",
                          T("Livraison \"") + fichier + T("\", table ") + table + T(" : ") + QString::number(installes)
                              + T(" lieux installés, ") + QString::number(refusees)
                              + T(" lignes refusées (noms refusés ") + QString::number(nomsRefuses)
                              + T(", doublons ") + QString::number(doublons) + T(", contraintes ")
                              + QString::number(autres) + T(")"));
}

// Accepts exactly two characters, each in A–Z or 0–9: "F1" passes, but "fr", "F" and "FRA" fail.
// Table names built from a code can therefore hold only these characters after the GNS_ prefix.
bool CodeGnsValide(const QString& code)
{
    if (code.size() != 2)
        return false;
    for (QChar c : code) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')))
            return false;
    }
    return true;
}

// "FR" gives "GNS_FR"; any code refused by CodeGnsValide throws instead of returning.
QString NomTableLieuxGns(const QString& code)
{
    if (!CodeGnsValide(code))
        Leve(QStringLiteral("Code pays GNS invalide: \"%1\" (deux caractères A-Z ou 0-9 attendus).").arg(code));
    return QStringLiteral("GNS_") + code;
}

// Doubles each double quote and wraps the result in double quotes: ab"c becomes "ab""c", so any
// name can be placed into SQL as one identifier.
QString IdentifiantSql(const QString& nom)
{
    QString r = nom;
    r.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

// "FR" gives "fr.txt"; the code is not validated here.
QString NomFichierSourceGns(const QString& code)
{
    return code.toLower() + QStringLiteral(".txt");
}

// BEGIN IMMEDIATE takes the write lock at once, so the four tables and the version row are either
// all created or, after ROLLBACK, none of them.
void CreeSchemaGns(const QSqlDatabase& db)
{
    PrepareConnexion(db);
    QSqlQuery q(db);
    Exec(q, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        Exec(q, QStringLiteral("CREATE TABLE Version (\n"
                               "  Version INTEGER CHECK (Version IS NULL OR (typeof(Version) = 'integer' AND Version BETWEEN -32768 AND 32767)),\n"
                               "  Commentaire TEXT CHECK (Commentaire IS NULL OR length(Commentaire) BETWEEN 1 AND 200))"));
        Exec(q, QStringLiteral("CREATE TABLE G_Pays (\n"
                               "  CODE TEXT NOT NULL PRIMARY KEY CHECK (length(CODE) BETWEEN 1 AND 2 AND CODE = rtrim(CODE, ' ')),\n"
                               "  NOM TEXT CHECK (NOM IS NULL OR (length(NOM) BETWEEN 1 AND 43 AND NOM = rtrim(NOM, ' '))))"));
        Exec(q, QStringLiteral("CREATE TABLE G_Vide (\n  ") + ColonnesLieux() + QStringLiteral("\n)"));
        Exec(q, QStringLiteral("CREATE TABLE Livraison (\n"
                               "  Fichier TEXT NOT NULL PRIMARY KEY,\n"
                               "  Taille INTEGER NOT NULL,\n"
                               "  Modifie TEXT NOT NULL,\n"
                               "  Installe TEXT NOT NULL,\n"
                               "  Tables TEXT)"));
        // OuvreTables reads this first Version row and compares it with VersionBaseGnsAttendue, so
        // a base created here passes that check.
        Prepare(q, QStringLiteral("INSERT INTO Version (Version, Commentaire) VALUES (?, ?)"));
        q.addBindValue(VersionBaseGnsAttendue);
        q.addBindValue(QStringLiteral("Base des lieux GNS"));
        Execute(q);
        q.finish();
        Exec(q, QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery r(db);
        r.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

// Refuses to overwrite an existing file. The UUID in the connection name keeps it from clashing
// with any other registered connection. The schema commits in its own transaction and the
// countries in a second one; on any failure the file is deleted, so no partial base remains.
void CreeBaseGns(const QString& fichier, const QList<PaysGns>& pays)
{
    if (QFileInfo::exists(fichier))
        Leve(QStringLiteral("Le fichier \"%1\" existe déjà.").arg(fichier));
    const QString nom = QStringLiteral("CreeBaseGns-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(fichier);
        try {
            if (!db.open())
                throw ErreurDepuis(db.lastError());
            CreeSchemaGns(db);
            QSqlQuery q(db);
            Exec(q, QStringLiteral("BEGIN IMMEDIATE"));
            try {
                for (const PaysGns& p : pays)
                    EcritPaysGns(db, p);
                Exec(q, QStringLiteral("COMMIT"));
            } catch (...) {
                q.exec(QStringLiteral("ROLLBACK"));
                throw;
            }
        } catch (...) {
            // Order matters: close, drop this handle, then remove the connection, because Qt warns
            // when a connection is removed while a handle to it is still alive; the file is
            // deleted last.
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nom);
            QFile::remove(fichier);
            throw;
        }
        // The enclosing block ends db's lifetime before removeDatabase runs, for the same reason
        // as in the failure path.
        db.close();
    }
    QSqlDatabase::removeDatabase(nom);
}

// An invalid code answers false rather than throwing. Only main.sqlite_master is searched, so a
// table of the same name in an attached delivery does not count.
bool TableLieuxGnsExiste(const QSqlDatabase& db, const QString& code)
{
    if (!CodeGnsValide(code))
        return false;
    QSqlQuery q(db);
    Prepare(q, QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?"));
    q.addBindValue(NomTableLieuxGns(code));
    Execute(q);
    return q.next();
}

// An invalid code throws through NomTableLieuxGns; IF EXISTS makes a missing table a no-op.
void SupprimeTableLieuxGns(const QSqlDatabase& db, const QString& code)
{
    QSqlQuery q(db);
    Exec(q, QStringLiteral("DROP TABLE IF EXISTS main.") + IdentifiantSql(NomTableLieuxGns(code)));
}

// The unique index (e.g. "GNS_FR_IdUnique") covers name, both coordinates and both hemisphere
// flags, with NOCASE on the text columns, so "Paris" and "PARIS" at the same point are one place;
// CODEPAYS is not part of the key.
void CreeTableLieuxGns(const QSqlDatabase& db, const QString& code)
{
    const QString table = NomTableLieuxGns(code);
    QSqlQuery q(db);
    Exec(q, QStringLiteral("CREATE TABLE main.%1 (\n  %2\n)").arg(IdentifiantSql(table), ColonnesLieux()));
    Exec(q, QStringLiteral("CREATE UNIQUE INDEX main.%1 ON %2 (NOM COLLATE NOCASE, LATIT COLLATE NOCASE, "
                           "LONGT COLLATE NOCASE, LATNORD, LONGEST)")
                .arg(IdentifiantSql(table + QStringLiteral("_IdUnique")), IdentifiantSql(table)));
}

// The index on CODEPAYS and NOM matches the filter and ORDER BY of LieuxGnsCommencantPar.
// InstalleLivraison creates it only after the rows have been copied.
void CreeIndexOrdreGns(const QSqlDatabase& db, const QString& code)
{
    const QString table = NomTableLieuxGns(code);
    QSqlQuery q(db);
    Exec(q, QStringLiteral("CREATE INDEX main.%1 ON %2 (CODEPAYS COLLATE NOCASE, NOM COLLATE NOCASE)")
                .arg(IdentifiantSql(table + QStringLiteral("_IdCodePaysNom")), IdentifiantSql(table)));
}

// Registers the connection under the given name. The path is percent-encoded except for '/', so
// "/a b/x.db" becomes "file:/a%20b/x.db?mode=rw" and characters such as '?' or '#' in a path are
// not read as URI syntax. On failure the name is unregistered so it can be used again.
QSqlDatabase OuvreConnexionGns(const QString& fichier, const QString& nomConnexion)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomConnexion);
    // Never create the file: a missing database is an error, not an empty database.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(QStringLiteral("file:%1?mode=rw").arg(QString::fromUtf8(QUrl::toPercentEncoding(fichier, "/"))));
    try {
        if (!db.open())
            throw ErreurDepuis(db.lastError());
        PrepareConnexion(db);
    } catch (...) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nomConnexion);
        throw;
    }
    return db;
}

// Countries come back sorted by code.
QList<PaysGns> LitPaysGns(const QSqlDatabase& db)
{
    QList<PaysGns> r;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT CODE, NOM FROM G_Pays ORDER BY CODE"));
    Execute(q);
    while (q.next())
        r.append({LitTexte(q.value(0)), LitTexte(q.value(1))});
    return r;
}

void EcritPaysGns(const QSqlDatabase& db, const PaysGns& pays)
{
    // An invalid code goes through NomTableLieuxGns only to raise its error; a valid code skips
    // the call.
    if (!CodeGnsValide(pays.code))
        NomTableLieuxGns(pays.code); // raises the invalid-code error
    QSqlQuery q(db);
    // The upsert replaces the name of an existing code, so writing the same country twice leaves
    // one row holding the latest name.
    Prepare(q, QStringLiteral("INSERT INTO G_Pays (CODE, NOM) VALUES (?, ?) "
                              "ON CONFLICT (CODE) DO UPDATE SET NOM = excluded.NOM"));
    q.addBindValue(pays.code);
    q.addBindValue(ValeurAlpha(pays.nom, LongueurNomPaysGnsMax));
    Execute(q);
}

// Only rows whose CODEPAYS equals the code are returned; rows with another or a NULL CODEPAYS are
// skipped even though they sit in the same table. Backslash is the LIKE escape character for the
// pattern that MotifCommencePar builds.
std::vector<LieuGns> LieuxGnsCommencantPar(const QSqlDatabase& db, const QString& code, const QString& debut)
{
    const QString table = IdentifiantSql(NomTableLieuxGns(code));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS FROM %1 "
                              "WHERE CODEPAYS = ? AND NOM LIKE ? ESCAPE '\\' ORDER BY CODEPAYS, NOM")
                   .arg(table));
    q.addBindValue(code);
    q.addBindValue(MotifCommencePar(debut));
    Execute(q);
    std::vector<LieuGns> r;
    while (q.next())
        r.push_back({LitTexte(q.value(0)), LitTexte(q.value(1)), LitTexte(q.value(2)), LitLogique(q.value(3)),
                     LitLogique(q.value(4)), LitTexte(q.value(5))});
    return r;
}

// versionTrouvee is 0 when OuvreTables found no Version row. The message lists the expected and
// found versions and the recovery steps, which name the folder twice.
QString MessageVersionGns(int versionTrouvee, const QString& dossierGns)
{
    return T("La version de la base de données est incompatible avec la version actuelle !\n"
             "Version de base de données attendue: \t")
        + QString::number(VersionBaseGnsAttendue) + T("\n") + T("Version de votre base de données: ") + T("\t")
        + QString::number(versionTrouvee) + T("\n\n") + T("1- Fermez Kelvarinth.") + T("\n")
        + T("2- Faites  une copie de sauvegarde de la base des lieux GNS située dans le dossier: \"") + dossierGns
        + T("\".") + T("\n") + T("3- Supprimez le contenu du dossier de la base des lieux GNS : \"") + dossierGns
        + T("\".") + T("\n") + T("4- Démarrez à nouveau Kelvarinth: la base des lieux GNS est recréée.") + T("\n")
        + T("5- Au besoin, effectuez la mise à jour de la base GNS (menu \"Outils\" ligne \"Lieux GNS/Mise à jour de "
            "la base GNS...\").")
        + T("\n\n") + RenvoiJournal();
}

// The temporary file sits in the destination's own folder, so rename() stays within one file
// system. Its default name is hidden, for example ".gns.db.<uuid>.tmp"; a non-empty nomTemporaire
// is used as given.
void CopieFichierSur(const QString& source, const QString& destination,
                     const std::function<void(qint64 fait, qint64 total)>& suivi, const QString& nomTemporaire)
{
    const QFileInfo d(destination);
    const QString temporaire = !nomTemporaire.isEmpty()
        ? nomTemporaire
        : d.absolutePath() + QStringLiteral("/.") + d.fileName() + QStringLiteral(".") +
              QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".tmp");
    const QString echec = QStringLiteral("Copie impossible de \"%1\" vers \"%2\"").arg(source, destination);
    QFile src(source);
    if (!src.open(QIODevice::ReadOnly))
        Leve(echec + QStringLiteral(": ") + src.errorString());
    QFile dst(temporaire);
    if (!dst.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Leve(echec + QStringLiteral(": ") + dst.errorString());
    try {
        const qint64 total = src.size();
        qint64 fait = 0;
        // Progress is reported once with 0 before reading and then after each 64 KiB block: a 150
        // KiB file reports 0, 64, 128 and 150 KiB, each against the 150 KiB total.
        if (suivi)
            suivi(fait, total);
        constexpr qint64 Bloc = 64 * 1024;
        while (!src.atEnd()) {
            const QByteArray b = src.read(Bloc);
            // An empty read is an error only when the device reports one; at end of file the loop
            // stops on atEnd().
            if (b.isEmpty() && src.error() != QFileDevice::NoError)
                Leve(echec + QStringLiteral(": ") + src.errorString());
            if (dst.write(b) != b.size())
                Leve(echec + QStringLiteral(": ") + dst.errorString());
            fait += b.size();
            if (suivi)
                suivi(fait, total);
        }
        // On disk before it takes the real name: a crash leaves the old file or the
        // whole new one, never a short one.
        if (!dst.flush() || ::fsync(dst.handle()) != 0)
            Leve(echec + QStringLiteral(": ") + dst.errorString());
        dst.close();
        // Gives the owner write permission on the copy; OuvreConnexionGns later opens the database
        // in read-write mode.
        QFile::setPermissions(temporaire, QFile::permissions(temporaire) | QFileDevice::WriteOwner);
        // rename() replaces the destination in one step; the old file stays whole until then.
        if (::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(destination).constData()) != 0)
            Leve(echec + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    } catch (...) {
        // On any failure the temporary file is removed and the destination is left untouched.
        dst.close();
        QFile::remove(temporaire);
        throw;
    }
    // Syncing the folder makes the rename itself durable; if the folder cannot be opened this step
    // is skipped without error.
    const int dossier = ::open(QFile::encodeName(d.absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dossier >= 0) {
        ::fsync(dossier);
        ::close(dossier);
    }
}

// ---- TMdGns -------------------------------------------------------------------------

TMdGns::TMdGns(Chemins chemins)
{
    QString documents = chemins.dossierDocuments;
    // An empty documents path falls back to the user's Documents folder plus a program subfolder.
    if (documents.isEmpty())
        documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Kelvarinth");
    QString programme = chemins.dossierProgramme;
    if (programme.isEmpty())
        programme = DossierDonneesProgramme();
    dossierGnsInitial_ = QDir::cleanPath(AvecBarre(programme) + QLatin1String(NomDossierBaseGnsInitiale));
    // A non-blank path read from the settings replaces the default GNS folder; it is kept as read,
    // untrimmed.
    const QString perso = TFmReg().LireChaine(reg::CleRacine, reg::PathBasePersoGNS, QString());
    dossierGns_ = !perso.trimmed().isEmpty() ? perso : AvecBarre(documents) + QLatin1String(SousDossierBaseGns);
    nomConnexion_ = QLatin1String(NomConnexionGns);
    // When another instance already holds the default name, this one gets "-1", "-2" and so on
    // from the process-wide counter.
    if (QSqlDatabase::contains(nomConnexion_))
        nomConnexion_ += QStringLiteral("-%1").arg(NumeroConnexion());
}

TMdGns::~TMdGns()
{
    // Closing on destruction means no connection outlives its object.
    DataModuleDestroy();
}

QString TMdGns::FichierBase() const
{
    return AvecBarre(dossierGns_) + QLatin1String(NomFichierBaseGns);
}

bool TMdGns::Ouverte() const
{
    return ouverte_;
}

QSqlDatabase TMdGns::Base() const
{
    // Passing false means no open is attempted; if nothing is registered under the name, an
    // invalid handle is returned.
    return QSqlDatabase::database(nomConnexion_, false);
}

QString TMdGns::VersionBase() const
{
    return LitVersion(Base());
}

// The order is required: the folder must exist before the template is copied into it, the file
// must exist before the connection opens, and the tables can only be checked once it is open. Any
// throw closes whatever was opened and then propagates.
void TMdGns::DataModuleCreate()
{
    TraceJournal(QStringLiteral("TMdGns.DataModuleCreate begin"));
    try {
        RepertoireExiste();
        TablesExistes();
        OuvreDatabase();
        OuvreTables();
    } catch (...) {
        DataModuleDestroy();
        throw;
    }
    TraceJournal(QStringLiteral("TMdGns.DataModuleCreate end"));
}

// Clears the table state first, then closes the connection; both steps are noexcept, so this can
// run from the destructor and from catch handlers.
void TMdGns::DataModuleDestroy() noexcept
{
    FermeTables();
    FermeDatabase();
}

// The writability check runs before the directory check; each failure writes the journal, sets
// RaisonArret() and throws the same "fix the problem" text.
void TMdGns::RepertoireExiste()
{
    if (const QString raison = RaisonDossierNonInscriptible(dossierGns_); !raison.isEmpty()) {
        ErreurJournal(T("[TMdGns.RepertoireExiste] Erreur:\nLe dossier \"") + dossierGns_
                      + T("\" de la base de données des lieux GNS ne peut pas être écrit: ") + raison + T(".\n")
                      + T("Donnez à votre compte le droit d'écrire dans ce dossier, ou choisissez-en un autre."));
        RaisonArret() = T(RaisonRepertoireNonInscriptible);
        Leve(T(TexteCorrigerProbleme));
    }
    if (!QFileInfo(dossierGns_).isDir()) {
        ErreurJournal(T("[TMdGns.RepertoireExiste] Erreur:\nLe dossier \"") + dossierGns_
                      + T("\" de la base de données des lieux GNS est introuvable!") + T("\n")
                      + T("Veuillez désinstaller et installer à nouveau Kelvarinth."));
        RaisonArret() = T(RaisonRepertoireGnsIntrouvable);
        Leve(T(TexteCorrigerProbleme));
    }
}

// livraisons_ and the refusal total describe only the current pass. The template is copied only
// when the database file is missing, so an existing user base is never overwritten.
void TMdGns::TablesExistes()
{
    livraisons_.clear();
    refuseesLivraisons_ = 0;
    if (!QFileInfo::exists(FichierBase())) {
        // First stage: the template database and its "Infos" files.
        QFileInfoList copies;
        for (const QFileInfo& f : FichiersDossier(dossierGnsInitial_))
            if (!TexteOuRtf(f) && FichierModele(f))
                copies << f;
        qint64 fait = 0;
        for (const QFileInfo& f : copies) {
            const QString destination = AvecBarre(dossierGns_) + f.fileName();
            // With two template files progress reads ("gns.db", 0, 2), then (second name, 1, 2),
            // then a closing call with an empty name and (2, 2).
            if (progression_)
                progression_(f.fileName(), fait, copies.size());
            EcrireJournal(T("[TMdAstro.TablesExistes] Création de la base GNS, copie du fichier: ")
                          + QStringLiteral("%1 vers %2").arg(f.absoluteFilePath(), destination));
            CopieFichierSur(f.absoluteFilePath(), destination);
            ++fait;
        }
        if (progression_ && !copies.isEmpty())
            progression_(QString(), fait, copies.size());
    }
    // Runs on every start, whether or not the template was just copied.
    InstalleLivraisons();
}

void TMdGns::InstalleLivraisons()
{
    // The first pass only checks whether any delivery file is present; with none, or with no
    // database file to install into, nothing is done.
    const QFileInfoList tous = FichiersDossier(dossierGnsInitial_);
    bool livraison = false;
    for (const QFileInfo& f : tous)
        if (!TexteOuRtf(f) && !FichierModele(f) && FichierLivraison(f))
            livraison = true;
    if (!livraison || !QFileInfo::exists(FichierBase()))
        return;
    qint64 fait = 0;
    // The progress total counts every file in the folder, including the text and template files
    // skipped here, so the last reported value can be below the total.
    for (const QFileInfo& f : tous) {
        if (TexteOuRtf(f) || FichierModele(f))
            continue;
        if (progression_)
            progression_(f.fileName(), fait, tous.size());
        if (FichierLivraison(f)) {
            InstalleLivraison(f.absoluteFilePath());
        } else {
            // A non-delivery file is copied only when the GNS folder lacks it. A failed copy is
            // logged and the loop goes on with the next file.
            const QString destination = AvecBarre(dossierGns_) + f.fileName();
            if (!QFileInfo::exists(destination)) {
                EcrireJournal(T("[TMdAstro.TablesExistes] Ajout dans la base GNS, copie du fichier: ")
                              + QStringLiteral("%1 vers %2").arg(f.absoluteFilePath(), destination));
                try {
                    CopieFichierSur(f.absoluteFilePath(), destination);
                } catch (const ErreurBase& e) {
                    JournaliserErreur("TMdGns.TablesExistes", e.texte());
                }
            }
        }
        ++fait;
    }
}

// A delivery is an SQLite file whose GNS_<CODE> tables the user's database lacks. Each
// file is installed in one transaction, together with the line that remembers it, so
// it is installed once or not at all; a table the user already has is never replaced.
// The delivered file stays where it is (the program's folder may be read-only, and
// the next user of the machine needs it too).
void TMdGns::InstalleLivraison(const QString& fichier)
{
    const QFileInfo info(fichier);
    // A delivery is identified by file name, size and UTC modification time to the millisecond, so
    // a replaced file with the same name but a new size or time is installed again.
    const QString modifie = info.lastModified().toUTC().toString(Qt::ISODateWithMs);
    // A separate connection, named after the main one, is used; this runs from TablesExistes,
    // before OuvreDatabase opens the main connection.
    const QString nom = nomConnexion_ + QStringLiteral("-livraison");
    QStringList installees;
    try {
        QSqlDatabase db = OuvreConnexionGns(FichierBase(), nom);
        try {
            QSqlQuery q(db);
            Prepare(q, QStringLiteral("SELECT 1 FROM Livraison WHERE Fichier = ? AND Taille = ? AND Modifie = ?"));
            q.addBindValue(info.fileName());
            q.addBindValue(info.size());
            q.addBindValue(modifie);
            Execute(q);
            const bool dejaVue = q.next();
            q.finish();
            if (!dejaVue) {
                // The delivery is attached read-only, with the same percent-encoding as
                // OuvreConnexionGns.
                Prepare(q, QStringLiteral("ATTACH DATABASE ? AS livraison"));
                q.addBindValue(QStringLiteral("file:%1?mode=ro").arg(QString::fromUtf8(QUrl::toPercentEncoding(fichier, "/"))));
                Execute(q);
                q.finish();
                try {
                    QStringList tables;
                    // '_' is a LIKE wildcard, so it is escaped; without the escape a name like
                    // "GNSX..." would match too.
                    Exec(q, QStringLiteral("SELECT name FROM livraison.sqlite_master WHERE type = 'table' "
                                           "AND name LIKE 'GNS\\_%' ESCAPE '\\' ORDER BY name"));
                    while (q.next())
                        tables << q.value(0).toString();
                    Exec(q, QStringLiteral("SELECT 1 FROM livraison.sqlite_master WHERE type = 'table' AND name = 'G_Pays'"));
                    const bool avecPays = q.next();
                    q.finish();
                    // The listing is read before the write transaction starts; every table, index,
                    // country and the Livraison row then commit together.
                    Exec(q, QStringLiteral("BEGIN IMMEDIATE"));
                    try {
                        for (const QString& table : tables) {
                            // "GNS_FR" gives "FR"; "GNS_FRA" gives "FRA", which is refused, logged
                            // and skipped.
                            const QString code = table.mid(4);
                            if (!CodeGnsValide(code)) {
                                JournaliserErreur("TMdGns.TablesExistes",
                                                  T("Table ignorée dans la livraison \"") + fichier + T("\": ") + table);
                                continue;
                            }
                            // A table the user already has is skipped and left out of installees.
                            if (TableLieuxGnsExiste(db, code))
                                continue;
                            // The table and its unique index are created before the copy, so
                            // duplicate rows are refused while copying; the ordering index comes
                            // after.
                            CreeTableLieuxGns(db, code);
                            InstalleTableLivraison(db, fichier, table);
                            CreeIndexOrdreGns(db, code);
                            // The country row is taken only when the delivery has a G_Pays table;
                            // INSERT OR IGNORE keeps a name the user already has.
                            if (avecPays) {
                                Prepare(q, QStringLiteral("INSERT OR IGNORE INTO main.G_Pays (CODE, NOM) "
                                                          "SELECT CODE, NOM FROM livraison.G_Pays WHERE CODE = ?"));
                                q.addBindValue(code);
                                Execute(q);
                            }
                            installees << code;
                        }
                        // The row is written even when no table was installed, with an empty
                        // Tables value, so the same file is not scanned again on the next start;
                        // REPLACE keeps one row per file name.
                        Prepare(q, QStringLiteral("INSERT OR REPLACE INTO Livraison (Fichier, Taille, Modifie, Installe, Tables) "
                                                  "VALUES (?, ?, ?, ?, ?)"));
                        q.addBindValue(info.fileName());
                        q.addBindValue(info.size());
                        q.addBindValue(modifie);
                        q.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
                        q.addBindValue(installees.join(QLatin1Char(' ')));
                        Execute(q);
                        q.finish();
                        Exec(q, QStringLiteral("COMMIT"));
                    } catch (...) {
                        QSqlQuery r(db);
                        r.exec(QStringLiteral("ROLLBACK"));
                        throw;
                    }
                } catch (...) {
                    QSqlQuery r(db);
                    r.exec(QStringLiteral("DETACH DATABASE livraison"));
                    throw;
                }
                // DETACH runs only after COMMIT or ROLLBACK has ended the transaction, both here
                // and in the failure handler above.
                QSqlQuery r(db);
                r.exec(QStringLiteral("DETACH DATABASE livraison"));
                EcrireJournal(T("[TMdAstro.TablesExistes] Ajout dans la base GNS, copie du fichier: ")
                              + QStringLiteral("%1 vers %2").arg(fichier, FichierBase()) + T(" (")
                              + QString::number(installees.size()) + T(" tables)"));
                // Adds a summary such as "gns_fr.db: FR DE"; a delivery already recorded adds
                // nothing.
                livraisons_ << info.fileName() + QStringLiteral(": ") + installees.join(QLatin1Char(' '));
            }
        } catch (...) {
            // The delivery connection is closed and unregistered on both the failure and the
            // success paths, so "-livraison" can be reused for the next file.
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nom);
            throw;
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nom);
    } catch (const ErreurBase& e) {
        // A bad delivery must not stop the program: the user's tables are unchanged.
        JournaliserErreur("TMdGns.TablesExistes", T("Livraison \"") + fichier + T("\" non installée: ") + e.texte());
    }
}

// Closes any earlier connection before opening. The existence check comes first so a missing file
// gives a plain message. The returned handle is discarded; the connection stays registered under
// nomConnexion_, where Base() finds it.
void TMdGns::OuvreDatabase()
{
    FermeDatabase();
    try {
        if (!QFileInfo::exists(FichierBase()))
            Leve(T("Fichier absent: \"") + FichierBase() + T("\""));
        OuvreConnexionGns(FichierBase(), nomConnexion_);
    } catch (const ErreurBase& e) {
        ErreurJournal(T("[TMdGns.OuvreDatabase] (DbGns) Impossible la base de données. ") + e.texte());
        RaisonArret() = T(RaisonOuvertureBase);
        throw;
    }
}

// A missing Version row reads as 0 and then fails the version check. The two count queries only
// prove that G_Pays and G_Vide exist; their results are not read. ouverte_ becomes true only after
// every check has passed.
void TMdGns::OuvreTables()
{
    QSqlDatabase db = Base();
    int version = 0;
    try {
        QSqlQuery q(db);
        Exec(q, QStringLiteral("SELECT Version FROM Version LIMIT 1"));
        version = q.next() ? q.value(0).toInt() : 0;
        Exec(q, QStringLiteral("SELECT count(*) FROM G_Pays"));
        Exec(q, QStringLiteral("SELECT count(*) FROM G_Vide"));
    } catch (const ErreurBase& e) {
        ErreurJournal(T("[TMdGns.OuvreTables] Tables inexistantes!\nLes tables n'ont pas été créées dans le répertoire de la "
                        "base GNS (répertoire \"")
                      + T(NomRepertoireGns) + T("\").\n\n") + e.texte() + T("\n\n") + T("Veuillez réinstaller Kelvarinth."));
        RaisonArret() = T(RaisonTablesInexistantes);
        throw;
    }
    if (version != VersionBaseGnsAttendue) {
        const QString texte = MessageVersionGns(version, dossierGns_);
        RaisonArret() = T(RaisonVersion);
        JournaliserErreur("TMdGns.OuvreTables", T("Erreur: \n") + texte);
        throw ErreurBase(NatureErreurBase::Autre, texte);
    }
    ouverte_ = true;
}

// Clears the current place table as well, so a closed module has none selected.
void TMdGns::FermeTables() noexcept
{
    tableLieux_.clear();
    ouverte_ = false;
}

// The inner block destroys the handle before removeDatabase. Exceptions derived from
// std::exception are logged instead of escaping the noexcept function.
void TMdGns::FermeDatabase() noexcept
{
    try {
        if (QSqlDatabase::contains(nomConnexion_)) {
            {
                QSqlDatabase db = QSqlDatabase::database(nomConnexion_, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(nomConnexion_);
        }
    } catch (const std::exception& e) {
        ErreurJournal(T("[TMdGns.FermeDatabase] Erreur: ") + QString::fromUtf8(e.what()));
    }
}

// The current table is cleared first, so a failed call leaves none selected. An invalid code
// throws through NomTableLieuxGns and its text is logged; on every failure the answer is false and
// the log asks the user to update the GNS base.
bool TMdGns::OuvreTableLieux(const QString& code)
{
    tableLieux_.clear();
    const QString table = QStringLiteral("GNS_") + code;
    QString erreur;
    try {
        if (!CodeGnsValide(code))
            NomTableLieuxGns(code);
        if (TableLieuxGnsExiste(Base(), code)) {
            tableLieux_ = table;
            return true;
        }
        erreur = T("no such table: ") + table;
    } catch (const ErreurBase& e) {
        erreur = e.texte();
    }
    EcrireJournal(T("La table \"") + table + T("\" n'existe pas dans la base GNS ") + T("(répertoire \"")
                  + T(NomRepertoireGns) + T("\").") + T("\n") + T("Veuillez effectuer la mise à jour de la base GNS (ligne de menu \"")
                  + LegendeMenuOutils + T("\" / \"") + LegendeMajBaseGns + T("\"). ") + T("\n") + erreur);
    return false;
}

} // namespace kelvarinth
