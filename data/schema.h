// The main database: one SQLite file holding every table, and its schema.
//
// Tables (columns in stored order; Alpha(n) per data/fieldtypes.h):
//   Etre     IdEtre Long key, Nom A25, Prenom A20, Pseudo A25, Sexe A1 ('M','F','X'),
//            TpsLegal TS, TpsUniversel TS, NatPaysCode A4, NatVille A40, NatLatitude A4
//            required, NatLongitude A5 required, NatLatNord L, NatLongEst L, RevPaysCode A4,
//            RevVille A40, RevLatitude A4 required, RevLongitude A5 required, RevLatNord L,
//            RevLongEst L, Commentaire Memo, JourJulien Number,
//            IdGroupe Long -> Groupe (delete restricted)
//   EtreVie  IdEtre Long -> Etre (events follow their person), Date TS, Evenement A80;
//            key (IdEtre, Date); index DateDesc
//   Groupe   IdGroupe AutoInc key, Libelle A20 required, unique
//   Pays     IdPays A4 key, Nom A30 (French order), Anglais A30, DebutPays TS, IdZone A2,
//            DebutZone TS, Note A80, IdGNS A2
//   Zone     IdZone A2 key, Appellation A15, Correction Number, Meridien A6, Note A20
//   ZoneEte  IdZoneEte A2, DateDebut TS, DateFin TS (key of the three), Correctif Number,
//            Note A80
//   PaysEte  IdPays A4, DateDebut TS, DateFin TS, Correctif Number (key of the four),
//            Note A80
//   Lieu     Nom A40, Latitude A4, Longitude A5, LatNord L, LongEst L (key of the five),
//            Note A40, IdPays A4 (index), PasExport L
//   Version  Version Short, Commentaire A200 (one row)
//   work tables TranRes, TranDef, RevoRes, RevoDef (searches), ExpEtre, ExpEtre1,
//            ExpEtre2, ExpVie2, ExpLieu (exchange files), ExpTraduit, ExpElement, and the
//            translation tables L_Lang, L_Elem, L_Trad, L_TraTmp.
// Timestamps are legal or universal times as the column says; none is converted.
//
// Writing the legal-time tables from another program (the template generator):
//   CreeBaseAstro(file) makes the file with every table and the Version row (13, no
//   comment); then open it with QSQLITE, call PrepareConnexion(db) (the French collation
//   is needed by any write to Pays), and insert with bound values converted by
//   data/fieldtypes.h: ValeurAlpha(text, n) (NULL when empty: '' and trailing blanks
//   are refused), ValeurHorodatage(QDateTime) ("yyyy-MM-ddTHH:mm:ss.zzz"), REAL for
//   Correction/Correctif (an integer is stored as real). UPDATE Version SET Commentaire.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace kelvarinth {

// Schema version this program reads and writes.
inline constexpr int VersionBaseAttendue = 13;
// The database file inside its folder; its presence means "a database exists".
inline constexpr char NomFichierBase[] = "Kelvarinth3.db";
// Folder beside the program that holds the template database file of the same name.
inline constexpr char NomDossierBaseInitiale[] = "BdTmpA13";

// Every table of the main database, in creation order.
QStringList TablesAstro();
// Work tables emptied whenever the database opens and closes.
QStringList TablesTravailRecherche();

// The statements that create every table and index (no data).
QStringList InstructionsSchemaAstro();

// The version held by a database's Version table (main or GNS database), empty when the
// table has no row. Throws ErreurBase.
QString LitVersion(const QSqlDatabase& db);

// Sets up an open QSQLITE connection the way the program uses it: foreign keys on,
// extended result codes, the French collation. Throws ErreurBase.
void PrepareConnexion(const QSqlDatabase& db);

// Creates every table and index and the version row (13) on an open, empty connection,
// in one transaction. Throws ErreurBase; on failure nothing is left behind.
void CreeSchemaAstro(const QSqlDatabase& db);

// Creates a new database file with the complete empty schema (build-time template,
// tests). The file must not exist yet. Throws ErreurBase.
void CreeBaseAstro(const QString& fichier);

// Name suffixes of the search definition flags (TranDef: "Tra" + body, "Asp" + aspect,
// "SurPla" + body, "SurSgn" + sign).
inline constexpr const char* SuffixesAstres[] = {"Soleil", "Lune", "Mercure", "Venus", "Mars", "Jupiter", "Saturne",
                                                 "Uranus", "Neptune", "Pluton", "NdNord", "NdSud", "Lilith", "Fortune"};
inline constexpr const char* SuffixesAspects[] = {"Conjonction", "DemiSextil", "DemiQuintil", "DemiCarre",
                                                  "Sextil",      "Quintil",    "Carre",       "Trigone",
                                                  "SesquiCarre", "BiQuintil",  "Quinconce",   "Opposition"};
inline constexpr const char* SuffixesSignes[] = {"Belier",  "Taureau",  "Gemeaux",    "Cancer",     "Lion",    "Vierge",
                                                 "Balance", "Scorpion", "Sagittaire", "Capricorne", "Verseau", "Poissons"};

// Revision of the schema within version 13, kept in the file's user_version: an index,
// a trigger or a widened field adds one. Databases of earlier builds hold a lower
// number (0 before it was kept) and are brought up to date when they open.
inline constexpr int RevisionSchema = 2;

// The records that still need a country or a zone, as the condition of a trigger on its
// table (OLD is the country or zone being deleted or re-keyed): places, regimes and
// persons for a country; periods and countries for a zone. The schema's triggers
// "PaysUtilise..." and "FuseauUtilise..." refuse such a delete or key change with the
// texts below, which data/dberror.h turns into the system's messages.
inline constexpr char ConditionPaysUtilise[] =
    "EXISTS (SELECT 1 FROM Lieu WHERE IdPays = OLD.IdPays) "
    "OR EXISTS (SELECT 1 FROM PaysEte WHERE IdPays = OLD.IdPays) "
    "OR EXISTS (SELECT 1 FROM Etre WHERE NatPaysCode = OLD.IdPays OR RevPaysCode = OLD.IdPays)";
inline constexpr char ConditionFuseauUtilise[] =
    "EXISTS (SELECT 1 FROM ZoneEte WHERE IdZoneEte = OLD.IdZone) "
    "OR EXISTS (SELECT 1 FROM Pays WHERE IdZone = OLD.IdZone)";
inline constexpr char AbandonPaysUtilise[] = "PaysUtilise";
inline constexpr char AbandonFuseauUtilise[] = "FuseauUtilise";

// The schema objects of a connection: name -> statement, for tables, indexes and
// triggers of its main database (SQLite's own objects left out).
struct ObjetSchema {
    QString type, table, sql;
};
QHash<QString, ObjetSchema> ObjetsSchema(const QSqlDatabase& db);

// Every table's columns in a fresh schema, by table name. Throws ErreurBase.
QHash<QString, QStringList> ColonnesSchemaAstro();

// The revision kept in the file (PRAGMA user_version). Throws ErreurBase.
int RevisionBase(const QSqlDatabase& db);

// Brings the schema of an open database to the current one: tables whose definition
// differs are rebuilt with their rows, indexes and triggers made, replaced or dropped,
// then the revision is written. Runs inside the caller's transaction, with foreign keys
// switched off by the caller (a table is dropped and made again); the links are checked
// before it returns. Returns one line per change, for the log. Throws ErreurBase.
QStringList AppliqueSchemaCourant(const QSqlDatabase& db);

} // namespace kelvarinth
