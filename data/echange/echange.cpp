/*
 * Copies persons, places and time-zone tables between the SQLite database and Paradox exchange
 * files, and writes a list of persons as an RTF text. Each table is described by a list of Col
 * (name, kind, Alpha width). Exports read through QSqlQuery and write through EcrivainPx into
 * files of a LotFichiers, which is validated only after every file is closed. Imports open a
 * TablePx, find its columns by name through Lecteur, and write through Instruction on the raw
 * sqlite3 handle, inside Lots transactions. Rapport keeps counts and messages in a BilanEchange
 * and relays progress, stop requests, questions and warnings through the SuiviEchange callbacks. A
 * record that fails is reported and the loop goes on with the next.
 */
#include "data/echange/echange.h"

#include "calc/timeangles.h"
#include "data/calcfields.h"
#include "data/collation.h"
#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/echange/paradox.h"
#include "data/echange/pxecrivain.h"
#include "data/fieldtypes.h"
#include "settings/journal.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <cstdio>
#include <limits>

namespace kelvarinth {

namespace {

// ---------------------------------------------------------------- columns

enum class Genre { Alpha, Long, Number, Logical, Timestamp, Memo };

// One exchange-file field. taille counts only for Alpha: it is the width written on export and the
// longest text Lecteur accepts on import.
struct Col {
    const char* nom;
    Genre genre;
    int taille = 0;  // Alpha: characters
};

// The fields of Etre, then those an exchange file adds.
const QList<Col>& ColonnesEtre()
{
    // Positions in this list are the IndexEtre values, so an entry added or moved here must be
    // added or moved there too. The export writes PasExport as false, and fills Groupe, NatPays
    // and RevPays from joins.
    static const QList<Col> c = {
        {"IdEtre", Genre::Long},          {"Nom", Genre::Alpha, 25},        {"Prenom", Genre::Alpha, 20},
        {"Pseudo", Genre::Alpha, 25},     {"Sexe", Genre::Alpha, 1},        {"TpsLegal", Genre::Timestamp},
        {"TpsUniversel", Genre::Timestamp}, {"NatPaysCode", Genre::Alpha, 4}, {"NatVille", Genre::Alpha, 40},
        {"NatLatitude", Genre::Alpha, 4}, {"NatLongitude", Genre::Alpha, 5}, {"NatLatNord", Genre::Logical},
        {"NatLongEst", Genre::Logical},   {"RevPaysCode", Genre::Alpha, 4}, {"RevVille", Genre::Alpha, 40},
        {"RevLatitude", Genre::Alpha, 4}, {"RevLongitude", Genre::Alpha, 5}, {"RevLatNord", Genre::Logical},
        {"RevLongEst", Genre::Logical},   {"Commentaire", Genre::Memo},     {"JourJulien", Genre::Number},
        {"IdGroupe", Genre::Long},        {"PasExport", Genre::Logical},    {"Groupe", Genre::Alpha, 20},
        {"NatPays", Genre::Alpha, 30},    {"RevPays", Genre::Alpha, 30},
    };
    return c;
}
// Indexes into ColonnesEtre and into its Lecteur. cPasExport also marks where the columns taken
// from Etre itself end.
enum IndexEtre {
    cIdEtre, cNom, cPrenom, cPseudo, cSexe, cTpsLegal, cTpsUniversel, cNatPaysCode, cNatVille, cNatLatitude,
    cNatLongitude, cNatLatNord, cNatLongEst, cRevPaysCode, cRevVille, cRevLatitude, cRevLongitude, cRevLatNord,
    cRevLongEst, cCommentaire, cJourJulien, cIdGroupe, cPasExport, cGroupe, cNatPays, cRevPays,
};

const QList<Col>& ColonnesVie()
{
    // The imports address these three by position: 0 is the person number, 1 the date, 2 the text.
    static const QList<Col> c = {{"IdEtre", Genre::Long}, {"Date", Genre::Timestamp}, {"Evenement", Genre::Alpha, 80}};
    return c;
}

// A table copied whole: its columns and how many of the first ones make its key.
struct TableCopiee {
    const char* table;
    const char* fichier;
    QList<Col> colonnes;
    // The number of leading columns that form the key. Export sorts on them; ImporteHoraires looks
    // a row up by them, and each must be present and non-null in the file.
    int cle;
};

const TableCopiee& TableLieux()
{
    // Key of five: name, both coordinates and both hemisphere flags. The country name is not part
    // of this list; ExporteLieux and ImporteLieux append a Pays column, which becomes index 8.
    static const TableCopiee t = {"Lieu", FichierLieux,
                                  {{"Nom", Genre::Alpha, 40}, {"Latitude", Genre::Alpha, 4}, {"Longitude", Genre::Alpha, 5},
                                   {"LatNord", Genre::Logical}, {"LongEst", Genre::Logical}, {"Note", Genre::Alpha, 40},
                                   {"IdPays", Genre::Alpha, 4}, {"PasExport", Genre::Logical}},
                                  5};
    return t;
}

const QList<TableCopiee>& TablesHoraires()
{
    // ImporteHoraires walks the tables in this order, so zones are written before the countries
    // that name an IdZone, and countries before their regimes.
    static const QList<TableCopiee> t = {
        {"Zone", FichierZones,
         {{"IdZone", Genre::Alpha, 2}, {"Appellation", Genre::Alpha, 15}, {"Correction", Genre::Number},
          {"Meridien", Genre::Alpha, 6}, {"Note", Genre::Alpha, 20}},
         1},
        {"ZoneEte", FichierPeriodesZone,
         {{"IdZoneEte", Genre::Alpha, 2}, {"DateDebut", Genre::Timestamp}, {"DateFin", Genre::Timestamp},
          {"Correctif", Genre::Number}, {"Note", Genre::Alpha, 80}},
         3},
        {"Pays", FichierPays,
         {{"IdPays", Genre::Alpha, 4}, {"Nom", Genre::Alpha, 30}, {"Anglais", Genre::Alpha, 30},
          {"DebutPays", Genre::Timestamp}, {"IdZone", Genre::Alpha, 2}, {"DebutZone", Genre::Timestamp},
          {"Note", Genre::Alpha, 80}, {"IdGNS", Genre::Alpha, 2}},
         1},
        // A regime is the same one when its country and dates are: a corrected Correctif
        // replaces it.
        {"PaysEte", FichierRegimesPays,
         {{"IdPays", Genre::Alpha, 4}, {"DateDebut", Genre::Timestamp}, {"DateFin", Genre::Timestamp},
          {"Correctif", Genre::Number}, {"Note", Genre::Alpha, 80}},
         3},
    };
    return t;
}

ColonnePx ColonneEcrite(const Col& c)
{
    switch (c.genre) {
    case Genre::Alpha: return {QString::fromLatin1(c.nom), TypePx::Alpha, c.taille};
    case Genre::Long: return {QString::fromLatin1(c.nom), TypePx::Long, 0};
    case Genre::Number: return {QString::fromLatin1(c.nom), TypePx::Number, 0};
    case Genre::Logical: return {QString::fromLatin1(c.nom), TypePx::Logical, 0};
    case Genre::Timestamp: return {QString::fromLatin1(c.nom), TypePx::Timestamp, 0};
    case Genre::Memo: return {QString::fromLatin1(c.nom), TypePx::Memo, 20};
    }
    return {};
}

QList<ColonnePx> ColonnesEcrites(const QList<Col>& c)
{
    QList<ColonnePx> r;
    for (const Col& x : c)
        r << ColonneEcrite(x);
    return r;
}

// Which stored field types can be read into each kind. Long and Number accept narrower integers,
// Timestamp accepts a Date (Lit turns it into midnight), and Memo accepts an Alpha field.
bool TypeAccepte(Genre g, quint8 type)
{
    switch (g) {
    case Genre::Alpha: return type == quint8(TypePx::Alpha);
    case Genre::Long:
        return type == quint8(TypePx::Long) || type == quint8(TypePx::Short) || type == quint8(TypePx::AutoInc);
    case Genre::Number:
        return type == quint8(TypePx::Number) || type == quint8(TypePx::Currency) || type == quint8(TypePx::Long)
            || type == quint8(TypePx::Short);
    case Genre::Logical: return type == quint8(TypePx::Logical);
    case Genre::Timestamp: return type == quint8(TypePx::Timestamp) || type == quint8(TypePx::Date);
    case Genre::Memo:
        return type == quint8(TypePx::Memo) || type == quint8(TypePx::FmtMemo) || type == quint8(TypePx::Alpha);
    }
    return false;
}

// A table's columns found by name. Throws ErreurParadox when a column has a type that
// does not carry the field; absent columns are listed.
class Lecteur {
public:
    // index_ runs parallel to colonnes and holds -1 for an absent column. The first column of a
    // wrong type throws, so the Lecteur is never built.
    Lecteur(const TablePx& t, const QList<Col>& colonnes) : t_(t), colonnes_(colonnes)
    {
        for (const Col& c : colonnes) {
            const int i = t.Colonne(QString::fromLatin1(c.nom));
            if (i >= 0 && !TypeAccepte(c.genre, t.Champs()[i].type))
                throw ErreurParadox(QStringLiteral("Le champ \"%1\" du fichier \"%2\" est de type %3, qui ne convient pas.")
                                        .arg(QString::fromLatin1(c.nom), t.Nom(), NomTypePx(t.Champs()[i].type)));
            if (i < 0)
                absentes_ << QString::fromLatin1(c.nom);
            index_ << i;
        }
    }
    // c is a position in the Col list given to the constructor, not in the file.
    bool Present(int c) const { return index_[c] >= 0; }
    const QStringList& Absentes() const { return absentes_; }

    // The field in its stored form: QString (trailing blanks dropped; empty for none),
    // qint32, double, bool, QDateTime, or a null QVariant. Throws ErreurParadox for a
    // memo that cannot be read or a text too long for its field.
    QVariant Lit(qsizetype r, int c) const
    {
        if (index_[c] < 0)
            return {};
        const QVariant v = t_.Valeur(r, index_[c]);
        if (v.isNull())
            return {};
        const Col& col = colonnes_[c];
        switch (col.genre) {
        case Genre::Alpha: {
            QString s = v.toString();
            // Trailing blanks are dropped before the length test, so padding does not count. With
            // taille 4, "45  " becomes "45".
            while (!s.isEmpty() && s.back() == QLatin1Char(' '))
                s.chop(1);
            if (s.size() > col.taille)
                throw ErreurParadox(QStringLiteral("Le champ \"%1\" a %2 caractères, %3 au plus.")
                                        .arg(QString::fromLatin1(col.nom))
                                        .arg(s.size())
                                        .arg(col.taille));
            // Empty text comes back as null, so callers cannot tell an empty field from an absent
            // one; both leave the target unchanged.
            return s.isEmpty() ? QVariant() : QVariant(s);
        }
        case Genre::Memo: {
            const QString s = v.toString();
            return s.isEmpty() ? QVariant() : QVariant(s);
        }
        // Whatever the stored width, the value is narrowed to 32 bits.
        case Genre::Long: return QVariant(qint32(v.toInt()));
        case Genre::Number: return QVariant(v.toDouble());
        case Genre::Logical: return QVariant(v.toBool());
        case Genre::Timestamp:
            // A Date field becomes that day at 00:00.
            if (v.typeId() == QMetaType::QDate)
                return QVariant(DateHeure(v.toDate(), QTime(0, 0)));
            return v;
        }
        return {};
    }
    // A null value becomes an empty string.
    QString Texte(qsizetype r, int c) const { return Lit(r, c).toString(); }

private:
    const TablePx& t_;
    const QList<Col>& colonnes_;
    QList<int> index_;
    QStringList absentes_;
};

// ---------------------------------------------------------------- SQLite

// The stored form of a timestamp (data/fieldtypes.h), written without going through a
// format string: the import writes several per person. Returns its length, 0 for an
// empty or out-of-range date-time (stored as NULL).
int Horodatage(const QDateTime& t, char* b)
{
    if (!HorodatageRenseigne(t))
        return 0;
    int a, m, j;
    t.date().getDate(&a, &m, &j);
    const QTime h = t.time();
    if (a < 1 || a > 9999)
        return 0;
    return std::snprintf(b, 32, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", a, m, j, h.hour(), h.minute(), h.second(), h.msec());
}

// Gives the same text the database stores, so duplicate keys built from a file record match those
// read back from Etre; 0 characters gives an empty string.
QString TexteHorodatageRapide(const QDateTime& t)
{
    char b[32];
    const int n = Horodatage(t, b);
    return QString::fromLatin1(b, n);
}

// A prepared statement on the connection's handle: the hot paths of imports bind and
// step without Qt's per-value conversions.
class Instruction {
public:
    // Owns the statement and finalizes it in the destructor. Copies are deleted so it is finalized
    // exactly once. A statement that fails to prepare throws with the connection's error.
    Instruction(sqlite3* h, const char* sql) : h_(h)
    {
        if (sqlite3_prepare_v2(h, sql, -1, &s_, nullptr) != SQLITE_OK)
            Echec();
    }
    ~Instruction() { sqlite3_finalize(s_); }
    Instruction(const Instruction&) = delete;
    Instruction& operator=(const Instruction&) = delete;

    // Parameters are numbered from 1. Null, invalid and empty-text values are bound as NULL, so ''
    // is never stored. SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries such as b may
    // go out of scope.
    void Lie(int i, const QVariant& v)
    {
        int r = SQLITE_OK;
        if (v.isNull() || !v.isValid()) {
            r = sqlite3_bind_null(s_, i);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong: r = sqlite3_bind_int64(s_, i, v.toLongLong()); break;
            case QMetaType::Bool: r = sqlite3_bind_int(s_, i, v.toBool() ? 1 : 0); break;
            case QMetaType::Double: r = sqlite3_bind_double(s_, i, v.toDouble()); break;
            case QMetaType::QDateTime: {
                char b[32];
                const int n = Horodatage(v.toDateTime(), b);
                r = n == 0 ? sqlite3_bind_null(s_, i) : sqlite3_bind_text(s_, i, b, n, SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QString: {
                // Reads the string in place instead of converting it. The byte count is the UTF-16
                // length times two.
                const QString& t = *static_cast<const QString*>(v.constData());
                r = t.isEmpty() ? sqlite3_bind_null(s_, i)
                                : sqlite3_bind_text16(s_, i, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray b = v.toString().toUtf8();
                r = b.isEmpty() ? sqlite3_bind_null(s_, i) : sqlite3_bind_text(s_, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (r != SQLITE_OK)
            Echec();
    }
    // Typed binds of the hot paths: no QVariant on the way.
    void LieTexte(int i, const QString& t)
    {
        Verifie(t.isEmpty() ? sqlite3_bind_null(s_, i) : sqlite3_bind_text16(s_, i, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT));
    }
    void LieEntier(int i, qint64 v) { Verifie(sqlite3_bind_int64(s_, i, v)); }
    void LieHorodatage(int i, const QDateTime& t)
    {
        char b[32];
        const int n = Horodatage(t, b);
        Verifie(n == 0 ? sqlite3_bind_null(s_, i) : sqlite3_bind_text(s_, i, b, n, SQLITE_TRANSIENT));
    }
    // One step; true when a row is there.
    bool Pas()
    {
        const int r = sqlite3_step(s_);
        if (r == SQLITE_ROW)
            return true;
        if (r != SQLITE_DONE) {
            const int code = sqlite3_extended_errcode(h_);
            const QString texte = QString::fromUtf8(sqlite3_errmsg(h_));
            sqlite3_reset(s_);
            throw ErreurBase(NatureCodeSqlite(code), texte, code);
        }
        return false;
    }
    // Result rows are ignored. The reset and the cleared bindings make the next use start empty.
    void Execute()
    {
        Pas();
        Remet();
    }
    void Remet()
    {
        sqlite3_reset(s_);
        // After this, a parameter left unbound on the next run is NULL.
        sqlite3_clear_bindings(s_);
    }
    qint64 Entier(int c) const { return sqlite3_column_int64(s_, c); }
    bool Nul(int c) const { return sqlite3_column_type(s_, c) == SQLITE_NULL; }
    QString Texte(int c) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, c));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(s_, c)) : QString();
    }
    // Counts rows changed by the connection's latest statement, so it is read right after this
    // statement's Execute. Zero there means ON CONFLICT DO NOTHING skipped the row.
    int Changements() const { return sqlite3_changes(h_); }

private:
    void Verifie(int r)
    {
        if (r != SQLITE_OK)
            Echec();
    }
    [[noreturn]] void Echec()
    {
        const int code = sqlite3_extended_errcode(h_);
        throw ErreurBase(NatureCodeSqlite(code), QString::fromUtf8(sqlite3_errmsg(h_)), code);
    }
    sqlite3* h_;
    sqlite3_stmt* s_ = nullptr;
};

// Runs SQL without parameters. The message from sqlite3_exec is preferred, and it is freed before
// the throw.
void Sql(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString texte = QString::fromUtf8(err ? err : sqlite3_errmsg(h));
        sqlite3_free(err);
        const int code = sqlite3_extended_errcode(h);
        throw ErreurBase(NatureCodeSqlite(code), texte, code);
    }
}

// Writes in transactions of a few thousand records. A record of several statements goes
// in whole or not at all: inside a savepoint (Debut, Garde, Annule), or, where a
// savepoint would cost too much, undone by the caller. A transaction already running is
// refused: the import must decide its own commits.
class Lots {
public:
    // Refuses a connection already inside a transaction, since COMMIT every 5000 records would
    // commit someone else's writes too.
    explicit Lots(sqlite3* h) : h_(h)
    {
        if (!sqlite3_get_autocommit(h))
            throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("Une autre écriture est en cours."));
    }
    // An exception leaving the import rolls back only the open batch; batches already committed
    // stay.
    ~Lots()
    {
        if (ouvert_)
            sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // Opens a transaction when none is; true when it was just opened.
    bool Assure()
    {
        if (ouvert_)
            return false;
        Sql(h_, "BEGIN IMMEDIATE");
        ouvert_ = true;
        n_ = 0;
        return true;
    }
    void Debut() { Sql(h_, "SAVEPOINT enregistrement"); }
    void Garde()
    {
        Sql(h_, "RELEASE enregistrement");
        Compte();
    }
    // One more record written (without a savepoint).
    void Compte()
    {
        // Every 5000 records the batch is committed, and the next Assure opens a new one.
        if (++n_ >= 5000)
            Valide();
    }
    // Results are ignored because this runs while an exception is already on its way. The outer
    // transaction stays open.
    void Annule()
    {
        sqlite3_exec(h_, "ROLLBACK TO enregistrement", nullptr, nullptr, nullptr);
        sqlite3_exec(h_, "RELEASE enregistrement", nullptr, nullptr, nullptr);
    }
    // Does nothing when no transaction is open, so it may end a run that wrote nothing.
    void Valide()
    {
        if (!ouvert_)
            return;
        Sql(h_, "COMMIT");
        ouvert_ = false;
    }

private:
    sqlite3* h_;
    bool ouvert_ = false;
    int n_ = 0;
};

sqlite3* Handle(const QSqlDatabase& db)
{
    sqlite3* h = HandleSqlite(db);
    if (!h)
        throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("La base de données n'est pas ouverte."));
    return h;
}

// ---------------------------------------------------------------- reports

class Rapport {
public:
    // Keeps references: the BilanEchange and SuiviEchange must outlive it.
    Rapport(BilanEchange& b, const SuiviEchange& s) : b_(b), s_(s) {}
    // A refused record: counted, logged, and offered to the caller's warning.
    void Erreur(const QString& texte)
    {
        ++b_.erreurs;
        Note(texte);
        if (s_.avertissement)
            s_.avertissement(texte);
    }
    void Ignore(const QString& texte)
    {
        ++b_.ignores;
        Note(texte);
    }
    void Note(const QString& texte)
    {
        b_.messages << texte;
        EcrireJournal(s_.prefixe + QLatin1Char(' ') + texte);
    }
    // With no question callback the answer is yes, so an import without questions adds missing
    // countries and groups.
    bool Oui(const QString& question) const { return !s_.question || s_.question(question); }
    // With no callback the run never stops.
    bool Arret() const { return s_.arret && s_.arret(); }
    void Avance(qint64 fait, qint64 total) const
    {
        if (s_.progression)
            s_.progression(fait, total);
    }

private:
    BilanEchange& b_;
    const SuiviEchange& s_;
};

QString Introuvable(const QString& fichier, const QString& dossier)
{
    return QStringLiteral("Le fichier à importer \"%1\" est introuvable dans le dossier \"%2").arg(fichier, QDir::toNativeSeparators(dossier));
}

// Opens a table of the folder: nullopt (with the refusal reported) when it is missing
// or unsound.
std::optional<TablePx> OuvreTable(const QString& dossier, const QString& nom, Rapport& r)
{
    // An ErreurParadox from opening the file becomes a reported error. Other exceptions pass
    // through.
    const QString chemin = TrouveFichierPx(dossier, nom);
    if (chemin.isEmpty()) {
        r.Erreur(Introuvable(nom, dossier));
        return std::nullopt;
    }
    try {
        return TablePx::Ouvre(chemin);
    } catch (const ErreurParadox& e) {
        r.Erreur(e.texte());
        return std::nullopt;
    }
}

QString Maintenant()
{
    return TexteDateHeureLong(QDateTime::currentDateTime());
}

// ---------------------------------------------------------------- countries

// Countries looked up by code and by name (case ignored), and added when missing.
class Pays {
public:
    // Loads every code, with names upper-cased for lookup. Rows come sorted by code and an
    // existing name is not replaced, so for a repeated name the lowest code wins. In the insert,
    // the quoted '?' is a literal IdZone value and not a parameter, so four values are bound.
    explicit Pays(sqlite3* h)
        : h_(h), ajout_(h, "INSERT INTO Pays (IdPays, Nom, Anglais, IdZone, Note) VALUES (?, ?, ?, '?', ?)")
    {
        Instruction q(h, "SELECT IdPays, Nom FROM Pays ORDER BY IdPays");
        while (q.Pas()) {
            const QString code = q.Texte(0), nom = q.Texte(1);
            codes_.insert(code);
            if (!nom.isEmpty() && !noms_.contains(nom.toUpper()))
                noms_.insert(nom.toUpper(), code);
        }
    }
    bool Existe(const QString& code) const { return codes_.contains(code); }
    // Case is ignored by upper-casing both sides.
    std::optional<QString> ParNom(const QString& nom) const
    {
        const auto it = noms_.constFind(nom.toUpper());
        if (it == noms_.constEnd())
            return std::nullopt;
        return *it;
    }
    // A country added here replaces any earlier code for the same name in the lookup.
    void Ajoute(const QString& code, const QString& nom, const QString& anglais, const QString& note)
    {
        ajout_.Lie(1, code);
        ajout_.Lie(2, nom);
        ajout_.Lie(3, anglais);
        ajout_.Lie(4, note);
        ajout_.Execute();
        codes_.insert(code);
        if (!nom.isEmpty())
            noms_.insert(nom.toUpper(), code);
    }

private:
    sqlite3* h_;
    Instruction ajout_;
    QSet<QString> codes_;
    QHash<QString, QString> noms_;
};

// ---------------------------------------------------------------- export helpers

QVariant LitColonne(const QSqlQuery& q, int i, Genre g)
{
    const QVariant v = q.value(i);
    if (v.isNull())
        return {};
    switch (g) {
    case Genre::Alpha:
    case Genre::Memo: return v.toString();
    case Genre::Long: return QVariant(qint32(v.toInt()));
    case Genre::Number: return QVariant(v.toDouble());
    case Genre::Logical: return QVariant(v.toInt() != 0);
    case Genre::Timestamp: {
        const QDateTime t = LitHorodatage(v);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    }
    return {};
}

// For {Nom, Prenom} with prefix "e." this gives "e.Nom, e.Prenom".
QString NomsColonnes(const QList<Col>& c, const QString& prefixe = {})
{
    QStringList n;
    for (const Col& x : c)
        n << prefixe + QString::fromLatin1(x.nom);
    return n.join(QStringLiteral(", "));
}

void Executer(QSqlQuery& q)
{
    if (!q.exec())
        throw ErreurDepuis(q.lastError());
}

// One record written; a value that does not fit is a refused record.
void EcritLigne(EcrivainPx& e, const QList<QVariant>& v, const QString& designation, Rapport& r, BilanEchange& b)
{
    // The writer's list of replacements grows as it substitutes values, so only the entries added
    // by this record are noted. ajoutes counts only records actually written.
    const qsizetype avant = e.Remplacements().size();
    try {
        e.Ajoute(v);
        ++b.ajoutes;
    } catch (const ErreurParadox& err) {
        r.Erreur(QStringLiteral("%1: %2").arg(designation, err.texte()));
        return;
    }
    for (qsizetype i = avant; i < e.Remplacements().size(); ++i)
        r.Note(QStringLiteral("%1: %2").arg(designation, e.Remplacements()[i]));
}

// "X.DB" gives "X". With no dot, lastIndexOf is -1 and left keeps the whole name.
QString NomTable(const char* fichier)
{
    QString n = QString::fromLatin1(fichier);
    return n.left(n.lastIndexOf(QLatin1Char('.')));
}

QString FichierMb(const char* fichier)
{
    return NomTable(fichier) + QStringLiteral(".MB");
}

// Exports whole tables into one set of files.
BilanEchange ExporteTables(const QSqlDatabase& db, const QString& dossier, const QList<TableCopiee>& tables,
                           const SuiviEchange& suivi, const QList<Col>& supplement = {},
                           const char* jointureSupplement = nullptr)
{
    // The folder is checked before any file is made. lot.Valide runs only after every table's file
    // is closed, so an exception before that point skips it.
    BilanEchange b;
    Rapport r(b, suivi);
    VerifieDossierEchange(db, dossier);
    LotFichiers lot(dossier);
    int n = 0;
    for (const TableCopiee& t : tables) {
        QList<Col> cols = t.colonnes;
        cols << supplement;
        EcrivainPx e(lot.Temporaire(QString::fromLatin1(t.fichier)), NomTable(t.fichier), ColonnesEcrites(cols));
        QSqlQuery q(db);
        q.setForwardOnly(true);
        QString cle;
        // With cle 3 on PaysEte this gives "t.IdPays, t.DateDebut, t.DateFin".
        for (int i = 0; i < t.cle; ++i)
            cle += (i ? QStringLiteral(", t.") : QStringLiteral("t.")) + QString::fromLatin1(t.colonnes[i].nom);
        QString sql = QStringLiteral("SELECT %1").arg(NomsColonnes(t.colonnes, QStringLiteral("t.")));
        // Supplement columns come after the table's own, so column i of the query matches cols[i].
        if (jointureSupplement)
            sql += QStringLiteral(", ") + QString::fromLatin1(jointureSupplement);
        sql += QStringLiteral(" FROM %1 t").arg(QString::fromLatin1(t.table));
        if (jointureSupplement)
            sql += QStringLiteral(" LEFT JOIN Pays p ON p.IdPays = t.IdPays");
        sql += QStringLiteral(" ORDER BY ") + cle;
        Prepare(q, sql);
        Executer(q);
        while (q.next()) {
            ++b.lus;
            QList<QVariant> v;
            for (int i = 0; i < cols.size(); ++i)
                v << LitColonne(q, i, cols[i].genre);
            EcritLigne(e, v, QStringLiteral("%1 %2").arg(QString::fromLatin1(t.table), v.value(0).toString()), r, b);
        }
        e.Ferme();
        // Progress is counted in tables, not records.
        r.Avance(++n, tables.size());
    }
    lot.Valide();
    return b;
}

} // namespace

// ---------------------------------------------------------------- public

QString FichierFormatEtres(FormatEtres f)
{
    switch (f) {
    case FormatEtres::Version1: return QStringLiteral("ExpEtre.DB");
    case FormatEtres::Version1b: return QStringLiteral("ExpEtre1.DB");
    case FormatEtres::Version2:
    case FormatEtres::Actuel: return QString::fromLatin1(FichierEtres);
    }
    return {};
}

// Refuses a missing folder, and the folder that holds the database itself. Both sides are compared
// as canonical paths, so a link to the database folder is refused too. With no database file path
// the second check is skipped.
void VerifieDossierEchange(const QSqlDatabase& db, const QString& dossier)
{
    const QFileInfo d(dossier);
    if (dossier.isEmpty() || !d.isDir())
        throw ErreurParadox(QStringLiteral("Le dossier \"%1\" est introuvable.").arg(QDir::toNativeSeparators(dossier)));
    const QString base = QFileInfo(QFileInfo(db.databaseName()).absolutePath()).canonicalFilePath();
    if (!base.isEmpty() && d.canonicalFilePath() == base)
        throw ErreurParadox(QStringLiteral("Le dossier \"%1\" est celui de la base de données: choisissez un autre dossier d'échange.")
                                .arg(QDir::toNativeSeparators(dossier)));
}

BilanEchange ExporteEtres(const QSqlDatabase& db, const QString& dossier, std::optional<qint32> idGroupe,
                          const SuiviEchange& suivi)
{
    BilanEchange b;
    Rapport r(b, suivi);
    VerifieDossierEchange(db, dossier);
    const QList<Col>& cols = ColonnesEtre();
    LotFichiers lot(dossier);
    EcrivainPx etres(lot.Temporaire(QString::fromLatin1(FichierEtres)), NomTable(FichierEtres), ColonnesEcrites(cols),
                     lot.Temporaire(FichierMb(FichierEtres)));
    EcrivainPx vie(lot.Temporaire(QString::fromLatin1(FichierEvenements)), NomTable(FichierEvenements),
                   ColonnesEcrites(ColonnesVie()));
    const QString filtre = idGroupe ? QStringLiteral(" WHERE e.IdGroupe = ?") : QString();
    qint64 total = 0;
    {
        QSqlQuery q(db);
        Prepare(q, QStringLiteral("SELECT count(*) FROM Etre e") + filtre);
        if (idGroupe)
            q.addBindValue(*idGroupe);
        Executer(q);
        total = q.next() ? q.value(0).toLongLong() : 0;
    }
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // Only the columns before PasExport are read from Etre.
        QList<Col> champs = cols.mid(0, cPasExport);
        Prepare(q, QStringLiteral("SELECT %1, g.Libelle, np.Nom, rp.Nom FROM Etre e "
                                  "LEFT JOIN Groupe g ON g.IdGroupe = e.IdGroupe "
                                  "LEFT JOIN Pays np ON np.IdPays = e.NatPaysCode "
                                  "LEFT JOIN Pays rp ON rp.IdPays = e.RevPaysCode%2 ORDER BY e.IdEtre")
                       .arg(NomsColonnes(champs, QStringLiteral("e.")), filtre));
        if (idGroupe)
            q.addBindValue(*idGroupe);
        Executer(q);
        while (q.next()) {
            ++b.lus;
            QList<QVariant> v;
            for (int i = 0; i < cPasExport; ++i)
                v << LitColonne(q, i, cols[i].genre);
            // Every exported person has PasExport false.
            v << QVariant(false);
            // Reads query columns 22 to 24 (group label, natal and current country names) into
            // Groupe, NatPays and RevPays, positions 23 to 25, as text.
            for (int i = cPasExport; i < cols.size() - 1; ++i)
                v << LitColonne(q, i, Genre::Alpha);
            EcritLigne(etres, v, QStringLiteral("%1 %2 %3").arg(v[cIdEtre].toString(), v[cNom].toString(), v[cPrenom].toString()),
                       r, b);
            // Progress is reported every 256 persons to keep the callbacks cheap.
            if (b.lus % 256 == 0)
                r.Avance(b.lus, total);
        }
    }
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // The join with Etre lets the same group filter select the events.
        Prepare(q, QStringLiteral("SELECT v.IdEtre, v.Date, v.Evenement FROM EtreVie v JOIN Etre e ON e.IdEtre = v.IdEtre%1 "
                                  "ORDER BY v.IdEtre, v.Date")
                       .arg(filtre));
        if (idGroupe)
            q.addBindValue(*idGroupe);
        Executer(q);
        // Event rows are counted in their own BilanEchange, so ajoutes counts persons only.
        // Refused events still go through r and add to b's errors.
        BilanEchange evenements;
        while (q.next()) {
            QList<QVariant> v;
            for (int i = 0; i < 3; ++i)
                v << LitColonne(q, i, ColonnesVie()[i].genre);
            EcritLigne(vie, v, QStringLiteral("Evénement de %1").arg(v[0].toString()), r, evenements);
        }
    }
    etres.Ferme();
    vie.Ferme();
    lot.Valide();
    r.Avance(total, total);
    return b;
}

// Works in two passes. All events are read into memory by exported person number; then each person
// is checked, its countries and group are resolved, and it is inserted with its events. Numbers
// are taken from the database, never from the file.
BilanEchange ImporteEtres(const QSqlDatabase& db, const QString& dossier, const OptionsImportEtres& options,
                          const SuiviEchange& suivi)
{
    BilanEchange b;
    Rapport r(b, suivi);
    sqlite3* h = Handle(db);
    const QString nomFichier = FichierFormatEtres(options.format);
    std::optional<TablePx> table;
    // The earlier formats are checked here so that they get their own message; the current format
    // gets OuvreTable's.
    if (options.format != FormatEtres::Actuel && TrouveFichierPx(dossier, nomFichier).isEmpty()) {
        // The earlier editions' windows say it their way.
        r.Erreur(QStringLiteral("Le fichier d'exportation-importation \"%1\" est introuvable dans le répertoire %2")
                     .arg(nomFichier, QDir::toNativeSeparators(dossier)));
        return b;
    }
    table = OuvreTable(dossier, nomFichier, r);
    if (!table)
        return b;
    const QList<Col>& cols = ColonnesEtre();
    std::optional<Lecteur> lecteur;
    try {
        lecteur.emplace(*table, cols);
    } catch (const ErreurParadox& e) {
        r.Erreur(e.texte());
        return b;
    }
    // Absent fields are not errors: the person keeps the values of options.modele for them.
    if (!lecteur->Absentes().isEmpty())
        r.Note(QStringLiteral("Champs absents du fichier \"%1\", laissés vides: %2.")
                   .arg(table->Nom(), lecteur->Absentes().join(QStringLiteral(", "))));

    // Events by the exported person number.
    QHash<qint32, QList<Evenement>> evenements;
    // Only the second edition and the current format come with an events file.
    const bool avecEvenements = options.format == FormatEtres::Actuel || options.format == FormatEtres::Version2;
    if (avecEvenements) {
        const QString chemin = TrouveFichierPx(dossier, QString::fromLatin1(FichierEvenements));
        if (chemin.isEmpty()) {
            r.Erreur(Introuvable(QString::fromLatin1(FichierEvenements), dossier) + QStringLiteral(": aucun événement importé."));
        } else {
            try {
                const TablePx vie = TablePx::Ouvre(chemin);
                const Lecteur lv(vie, ColonnesVie());
                // The event text may be absent; person and date may not.
                if (!lv.Present(0) || !lv.Present(1))
                    throw ErreurParadox(QStringLiteral("Le fichier \"%1\" n'a pas les champs IdEtre et Date.").arg(vie.Nom()));
                for (qsizetype i = 0; i < vie.NombreEnregistrements(); ++i) {
                    try {
                        const QVariant id = lv.Lit(i, 0), date = lv.Lit(i, 1);
                        if (id.isNull() || date.isNull()) {
                            r.Erreur(QStringLiteral("Evénement %1 de \"%2\" sans personne ou sans date, ignoré.").arg(i + 1).arg(vie.Nom()));
                            continue;
                        }
                        Evenement ev;
                        ev.IdEtre = id.toInt();
                        ev.Date = date.toDateTime();
                        ev.Texte = lv.Texte(i, 2);
                        evenements[ev.IdEtre] << ev;
                    } catch (const ErreurParadox& e) {
                        r.Erreur(QStringLiteral("Evénement %1 de \"%2\": %3").arg(i + 1).arg(vie.Nom(), e.texte()));
                    }
                }
            } catch (const ErreurParadox& e) {
                // Persons without their events would come back as duplicates later.
                r.Erreur(e.texte() + QStringLiteral(" Aucune personne importée."));
                return b;
            }
        }
    }

    // Throws when a transaction is already open, before anything is written.
    Lots lots(h);
    Pays pays(h);
    Instruction groupeParLibelle(h, "SELECT IdGroupe FROM Groupe WHERE Libelle = ?");
    Instruction ajoutGroupe(h, "INSERT INTO Groupe (Libelle) VALUES (?)");
    Instruction maxEtre(h, "SELECT max(IdEtre) FROM Etre");
    Instruction ajoutEtre(h, "INSERT INTO Etre (IdEtre, Nom, Prenom, Pseudo, Sexe, TpsLegal, TpsUniversel, NatPaysCode, "
                             "NatVille, NatLatitude, NatLongitude, NatLatNord, NatLongEst, RevPaysCode, RevVille, "
                             "RevLatitude, RevLongitude, RevLatNord, RevLongEst, Commentaire, JourJulien, IdGroupe) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // An event repeating (IdEtre, Date) is skipped, and Changements then reports 0.
    Instruction ajoutEvenement(h, "INSERT INTO EtreVie (IdEtre, Date, Evenement) VALUES (?, ?, ?) "
                                  "ON CONFLICT (IdEtre, Date) DO NOTHING");
    Instruction supprimeEtre(h, "DELETE FROM Etre WHERE IdEtre = ?");

    // Exact copies (same names, sex and universal time) are one person.
    auto cle = [](const Etre& e) {
        return e.Nom + QChar(0x1F) + e.Prenom + QChar(0x1F) + e.Pseudo + QChar(0x1F) + e.Sexe + QChar(0x1F)
            + TexteHorodatageRapide(e.TpsUniversel);
    };
    QSet<QString> existants;
    {
        Instruction q(h, "SELECT Nom, Prenom, Pseudo, Sexe, TpsUniversel FROM Etre");
        // The stored timestamp is the text the key is made of.
        while (q.Pas())
            existants.insert(q.Texte(0) + QChar(0x1F) + q.Texte(1) + QChar(0x1F) + q.Texte(2) + QChar(0x1F) + q.Texte(3)
                             + QChar(0x1F) + q.Texte(4));
    }
    QHash<QString, qint32> groupes;
    QSet<qint32> numerosVus;
    // 0 means the next number has not been read yet.
    qint64 prochain = 0;
    // Only the earlier formats ask before a missing country is added.
    const bool ancien = options.format != FormatEtres::Actuel;
    const qint64 total = table->NombreEnregistrements();

    for (qsizetype i = 0; i < total; ++i) {
        if (r.Arret()) {
            b.interrompu = true;
            r.Note(QStringLiteral("Importation arrêtée après %1 enregistrements.").arg(i));
            break;
        }
        ++b.lus;
        r.Avance(i + 1, total);
        QString designation = QStringLiteral("enregistrement %1").arg(i + 1);
        auto refuse = [&](const QString& raison) {
            r.Erreur(QStringLiteral("Erreur pendant l'importation de: %1. %2").arg(designation, raison));
        };
        try {
            const Lecteur& l = *lecteur;
            // The person starts from the model: an empty or absent field keeps the model's value.
            // Commentaire is always replaced, and the group is reset further down.
            Etre e = options.modele;
            const QString nom = l.Texte(i, cNom), prenom = l.Texte(i, cPrenom);
            designation = (nom + QLatin1Char(' ') + prenom).trimmed();
            if (designation.isEmpty())
                designation = QStringLiteral("enregistrement %1").arg(i + 1);
            auto texte = [&](int c, QString& champ) {
                const QString v = l.Texte(i, c);
                if (!v.isEmpty())
                    champ = v;
            };
            auto logique = [&](int c, bool& champ) {
                const QVariant v = l.Lit(i, c);
                if (!v.isNull())
                    champ = v.toBool();
            };
            texte(cNom, e.Nom);
            texte(cPrenom, e.Prenom);
            texte(cPseudo, e.Pseudo);
            texte(cSexe, e.Sexe);
            texte(cNatVille, e.NatVille);
            texte(cNatLatitude, e.NatLatitude);
            texte(cNatLongitude, e.NatLongitude);
            texte(cRevVille, e.RevVille);
            texte(cRevLatitude, e.RevLatitude);
            texte(cRevLongitude, e.RevLongitude);
            logique(cNatLatNord, e.NatLatNord);
            logique(cNatLongEst, e.NatLongEst);
            logique(cRevLatNord, e.RevLatNord);
            logique(cRevLongEst, e.RevLongEst);
            e.Commentaire = l.Texte(i, cCommentaire);
            if (const QVariant t = l.Lit(i, cTpsLegal); !t.isNull())
                e.TpsLegal = t.toDateTime();
            if (const QVariant t = l.Lit(i, cTpsUniversel); !t.isNull())
                e.TpsUniversel = t.toDateTime();

            // What the database would refuse is refused here, with its reason.
            if (e.Sexe != QLatin1String("M") && e.Sexe != QLatin1String("F") && e.Sexe != QLatin1String("X")) {
                refuse(QStringLiteral("Sexe \"%1\" inconnu.").arg(e.Sexe));
                continue;
            }
            if (!LatitudeValide(e.NatLatitude) || !LongitudeValide(e.NatLongitude) || !LatitudeValide(e.RevLatitude)
                || !LongitudeValide(e.RevLongitude)) {
                refuse(QStringLiteral("Coordonnées hors limites: %1 %2, %3 %4.")
                           .arg(e.NatLatitude, e.NatLongitude, e.RevLatitude, e.RevLongitude));
                continue;
            }
            const QDateTime mini = DateMini();
            // A missing date is not compared; only a filled one earlier than DateMini is refused.
            if ((HorodatageRenseigne(e.TpsLegal) && CompareHorodatages(e.TpsLegal, mini) < 0)
                || (HorodatageRenseigne(e.TpsUniversel) && CompareHorodatages(e.TpsUniversel, mini) < 0)) {
                refuse(QStringLiteral("Attention, la date doit être supérieure au ") + TexteDateHeureLong(mini));
                continue;
            }
            // A repeat of an existing person, or of one imported earlier in this run, counts as
            // ignored, not as an error.
            if (existants.contains(cle(e))) {
                r.Ignore(QStringLiteral("%1: déjà présent (mêmes noms, sexe et temps universel), ignoré.").arg(designation));
                continue;
            }

            // Countries: by code, else by name, else added.
            bool saute = false;
            // Tries the code, then the name, then adds the country. An empty result with saute set
            // means the user refused the addition.
            auto resoudPays = [&](int cCode, int cNomPays, const char* quoi) -> QString {
                const QString code = l.Texte(i, cCode), nomPays = l.Texte(i, cNomPays);
                // "????" is the unknown country, not a code to add.
                if (code.isEmpty() || code == QLatin1String("????"))
                    return QStringLiteral("????");
                if (pays.Existe(code))
                    return code;
                if (!nomPays.isEmpty())
                    if (const auto local = pays.ParNom(nomPays))
                        return *local;
                if (ancien
                    && !r.Oui(QStringLiteral("Le pays suivant \"%1\" n'existe pas dans vos fichiers.\n"
                                             "Voulez-vous ajouter (recommandé) ce pays dans votre fichier?")
                                  .arg(nomPays))) {
                    saute = true;
                    return {};
                }
                // The transaction is opened before the write, so the country joins the current
                // batch.
                lots.Assure();
                pays.Ajoute(code, nomPays, QString(), QStringLiteral("Pays ajouté par importation coord. du ") + Maintenant());
                r.Note(QStringLiteral("Pays ajouté: \"%1\" (%2, %3)").arg(nomPays, code, QString::fromLatin1(quoi)));
                return code;
            };
            e.NatPaysCode = resoudPays(cNatPaysCode, cNatPays, "pays natal");
            // After a refused natal country, the current country is not asked for.
            if (!saute)
                e.RevPaysCode = resoudPays(cRevPaysCode, cRevPays, "pays actuel");
            if (saute) {
                r.Ignore(QStringLiteral("%1: pays refusé, ignoré.").arg(designation));
                continue;
            }

            // Classification: an empty label is none.
            e.IdGroupe.reset();
            if (options.groupeImpose) {
                e.IdGroupe = options.groupeImpose;
            } else if (const QString libelle = l.Texte(i, cGroupe); !libelle.isEmpty()) {
                // groupes caches label-to-number for the run, whether the group was found or
                // added, so each label queries the database or asks the user once.
                if (const auto it = groupes.constFind(libelle); it != groupes.constEnd()) {
                    e.IdGroupe = *it;
                } else {
                    groupeParLibelle.Lie(1, libelle);
                    if (groupeParLibelle.Pas())
                        e.IdGroupe = qint32(groupeParLibelle.Entier(0));
                    groupeParLibelle.Remet();
                    if (!e.IdGroupe) {
                        if (!r.Oui(QStringLiteral("La classification suivante \"%1\" n'existe pas dans votre fichier.\n"
                                                  "Voulez-vous l'ajouter ainsi que les coordonnées associées dans vos fichiers?")
                                       .arg(libelle))) {
                            r.Ignore(QStringLiteral("%1: classification \"%2\" refusée, ignoré.").arg(designation, libelle));
                            continue;
                        }
                        lots.Assure();
                        ajoutGroupe.Lie(1, libelle);
                        ajoutGroupe.Execute();
                        // Read right after the insert, before any other insert on the connection.
                        e.IdGroupe = qint32(sqlite3_last_insert_rowid(h));
                        r.Note(QStringLiteral("Classification ajoutée: \"%1\"").arg(libelle));
                    }
                    groupes.insert(libelle, *e.IdGroupe);
                }
            }

            // Events of the exported number go to the first person that carries it.
            QList<Evenement> siens;
            // Events are attached only when the file has a person number. A number seen again
            // gives its events to nobody new.
            if (avecEvenements && lecteur->Present(cIdEtre)) {
                const QVariant numero = l.Lit(i, cIdEtre);
                if (!numero.isNull()) {
                    if (numerosVus.contains(numero.toInt())) {
                        r.Note(QStringLiteral("%1: numéro %2 déjà rencontré; ses événements restent à la première personne.")
                                   .arg(designation, numero.toString()));
                    } else {
                        numerosVus.insert(numero.toInt());
                        siens = evenements.value(numero.toInt());
                    }
                }
            }

            // The person and its events, together.
            if (lots.Assure() || prochain == 0) {
                maxEtre.Pas();
                prochain = maxEtre.Nul(0) ? 1 : maxEtre.Entier(0) + 1;
                maxEtre.Remet();
            }
            // Numbers past the 32-bit limit cannot be stored, so the record is refused.
            if (prochain > std::numeric_limits<qint32>::max()) {
                refuse(QStringLiteral("Aucun numéro de personne libre."));
                continue;
            }
            e.IdEtre = qint32(prochain);
            e.JourJulien.reset();
            // The Julian day comes from the universal time only; without one it is NULL.
            if (HorodatageRenseigne(e.TpsUniversel))
                e.JourJulien = DateHeureVersJJ(DateHeureDepuis(e.TpsUniversel));
            // No savepoint: it would copy the pages each person touches into a
            // sub-journal. A failed insert leaves nothing; a failed event removes the
            // person again, with the events already written (they follow it).
            {
                int k = 0;
                // k numbers the parameters in the order of the INSERT's column list, 22 in all; a
                // field added here must be added there in the same place.
                ajoutEtre.LieEntier(++k, e.IdEtre);
                for (const QString* t : {&e.Nom, &e.Prenom, &e.Pseudo, &e.Sexe})
                    ajoutEtre.LieTexte(++k, *t);
                ajoutEtre.LieHorodatage(++k, e.TpsLegal);
                ajoutEtre.LieHorodatage(++k, e.TpsUniversel);
                for (const QString* t : {&e.NatPaysCode, &e.NatVille, &e.NatLatitude, &e.NatLongitude})
                    ajoutEtre.LieTexte(++k, *t);
                ajoutEtre.LieEntier(++k, e.NatLatNord ? 1 : 0);
                ajoutEtre.LieEntier(++k, e.NatLongEst ? 1 : 0);
                for (const QString* t : {&e.RevPaysCode, &e.RevVille, &e.RevLatitude, &e.RevLongitude})
                    ajoutEtre.LieTexte(++k, *t);
                ajoutEtre.LieEntier(++k, e.RevLatNord ? 1 : 0);
                ajoutEtre.LieEntier(++k, e.RevLongEst ? 1 : 0);
                ajoutEtre.LieTexte(++k, e.Commentaire);
                ajoutEtre.Lie(++k, e.JourJulien ? QVariant(*e.JourJulien) : QVariant());
                ajoutEtre.Lie(++k, e.IdGroupe ? QVariant(*e.IdGroupe) : QVariant());
            }
            // A failed insert throws ErreurBase, which the outer catch reports; a single statement
            // leaves nothing behind.
            ajoutEtre.Execute();
            try {
                for (const Evenement& ev : siens) {
                    // 80 is the width of the Evenement column in ColonnesVie; a longer text
                    // refuses the whole person.
                    if (ev.Texte.size() > 80)
                        throw ErreurParadox(QStringLiteral("Evénement du %1 trop long.").arg(TexteDateHeureLong(ev.Date)));
                    ajoutEvenement.LieEntier(1, e.IdEtre);
                    ajoutEvenement.LieHorodatage(2, ev.Date);
                    ajoutEvenement.LieTexte(3, ev.Texte);
                    ajoutEvenement.Execute();
                    if (ajoutEvenement.Changements() == 0)
                        r.Note(QStringLiteral("%1: événement du %2 en double, ignoré.").arg(designation, TexteDateHeureLong(ev.Date)));
                }
            } catch (...) {
                // The event statement is reset first, because its failed step left it busy with
                // bindings.
                ajoutEvenement.Remet();
                supprimeEtre.Lie(1, e.IdEtre);
                supprimeEtre.Execute();
                throw;
            }
            // Counted only after the person and every event are in; this may commit the batch.
            lots.Compte();
            ++prochain;
            ++b.ajoutes;
            // Later duplicates in the same file are then ignored as existing.
            existants.insert(cle(e));
        } catch (const ErreurParadox& err) {
            refuse(err.texte());
        } catch (const ErreurBase& err) {
            refuse(err.texte());
        }
    }
    // Commits the last, partial batch.
    lots.Valide();
    // Events of numbers no person carries.
    for (auto it = evenements.constBegin(); it != evenements.constEnd(); ++it)
        if (!numerosVus.contains(it.key()) && !b.interrompu)
            r.Note(QStringLiteral("%1 événement(s) du numéro %2, qu'aucune personne importée ne porte, ignoré(s).")
                       .arg(it->size())
                       .arg(it.key()));
    return b;
}

BilanEchange ExporteLieux(const QSqlDatabase& db, const QString& dossier, const SuiviEchange& suivi)
{
    // Adds the country name from Pays as the file's ninth column.
    return ExporteTables(db, dossier, {TableLieux()}, suivi, {{"Pays", Genre::Alpha, 30}}, "p.Nom");
}

BilanEchange ImporteLieux(const QSqlDatabase& db, const QString& dossier, const SuiviEchange& suivi)
{
    BilanEchange b;
    Rapport r(b, suivi);
    sqlite3* h = Handle(db);
    const std::optional<TablePx> table = OuvreTable(dossier, QString::fromLatin1(FichierLieux), r);
    if (!table)
        return b;
    QList<Col> cols = TableLieux().colonnes;
    cols << Col{"Pays", Genre::Alpha, 30};
    std::optional<Lecteur> lecteur;
    try {
        lecteur.emplace(*table, cols);
        // Name, latitude and longitude are required; the other fields may be absent.
        for (int c = 0; c < 3; ++c)
            if (!lecteur->Present(c))
                throw ErreurParadox(QStringLiteral("Le fichier \"%1\" n'a pas le champ \"%2\".").arg(table->Nom(), QString::fromLatin1(cols[c].nom)));
    } catch (const ErreurParadox& e) {
        r.Erreur(e.texte());
        return b;
    }
    Lots lots(h);
    Pays pays(h);
    Instruction ajout(h, "INSERT INTO Lieu (Nom, Latitude, Longitude, LatNord, LongEst, Note, IdPays, PasExport) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING");
    const qint64 total = table->NombreEnregistrements();
    for (qsizetype i = 0; i < total; ++i) {
        if (r.Arret()) {
            b.interrompu = true;
            r.Note(QStringLiteral("Importation arrêtée après %1 enregistrements.").arg(i));
            break;
        }
        ++b.lus;
        r.Avance(i + 1, total);
        QString designation = QStringLiteral("enregistrement %1").arg(i + 1);
        try {
            const Lecteur& l = *lecteur;
            // Names are stored in capitals; index 8 is the appended Pays column.
            const QString nom = l.Texte(i, 0).toUpper(), nomPays = l.Texte(i, 8);
            designation = QStringLiteral("%1 (%2)").arg(nom, nomPays);
            const QString lat = l.Texte(i, 1), lon = l.Texte(i, 2);
            if (nom.isEmpty() || !LatitudeValide(lat) || !LongitudeValide(lon))
                throw ErreurParadox(QStringLiteral("Nom ou coordonnées hors limites: \"%1\" %2 %3.").arg(nom, lat, lon));
            QString code = l.Texte(i, 6);
            // An unknown code is looked up by name, and otherwise the country is added without
            // asking, with CapitaliseNom of the name as its English name. An empty code with a
            // name is only looked up; if that finds nothing the code stays empty and is stored as
            // NULL.
            if (!code.isEmpty() && !pays.Existe(code)) {
                if (const auto local = nomPays.isEmpty() ? std::nullopt : pays.ParNom(nomPays)) {
                    code = *local;
                } else {
                    lots.Assure();
                    pays.Ajoute(code, nomPays, CapitaliseNom(nomPays), QStringLiteral("Pays ajouté par importation lieux du ") + Maintenant());
                    r.Note(QStringLiteral("Pays ajouté: \"%1\" (%2)").arg(nomPays, code));
                }
            } else if (code.isEmpty() && !nomPays.isEmpty()) {
                if (const auto local = pays.ParNom(nomPays))
                    code = *local;
            }
            // An absent hemisphere flag counts as north or east, and an absent PasExport as false.
            const QVariant nord = l.Lit(i, 3), est = l.Lit(i, 4), pas = l.Lit(i, 7);
            lots.Assure();
            // One statement: it goes in whole or not at all.
            const QList<QVariant> v = {nom, lat, lon, nord.isNull() ? true : nord.toBool(), est.isNull() ? true : est.toBool(),
                                       l.Texte(i, 5), code, pas.isNull() ? false : pas.toBool()};
            for (int k = 0; k < v.size(); ++k)
                ajout.Lie(k + 1, v[k]);
            ajout.Execute();
            // Zero changes means the insert hit an existing place and was skipped.
            const bool pose = ajout.Changements() > 0;
            lots.Compte();
            if (pose)
                ++b.ajoutes;
            else
                r.Ignore(QStringLiteral("%1: lieu déjà présent, ignoré.").arg(designation));
        } catch (const ErreurParadox& e) {
            r.Erreur(QStringLiteral("Erreur pendant l'importation de: %1. %2").arg(designation, e.texte()));
        } catch (const ErreurBase& e) {
            r.Erreur(QStringLiteral("Erreur pendant l'importation de: %1. %2").arg(designation, e.texte()));
        }
    }
    lots.Valide();
    return b;
}

BilanEchange ExporteHoraires(const QSqlDatabase& db, const QString& dossier, const SuiviEchange& suivi)
{
    return ExporteTables(db, dossier, TablesHoraires(), suivi);
}

// For each record, rows with the same key are counted. One identical row is left alone, and
// AjoutSeulement leaves any existing row. Otherwise a savepoint holds the change: Pays and Zone
// are updated in place, and the other tables delete the rows with that key and insert the file's
// row.
BilanEchange ImporteHoraires(const QSqlDatabase& db, const QString& dossier, ModeHoraires mode, const SuiviEchange& suivi)
{
    BilanEchange b;
    Rapport r(b, suivi);
    sqlite3* h = Handle(db);
    Lots lots(h);
    int etape = 0;
    for (const TableCopiee& t : TablesHoraires()) {
        // Progress counts tables and is reported before each one.
        r.Avance(etape++, TablesHoraires().size());
        const std::optional<TablePx> table = OuvreTable(dossier, QString::fromLatin1(t.fichier), r);
        // A missing or unreadable file skips only its own table.
        if (!table)
            continue;
        std::optional<Lecteur> lecteur;
        try {
            lecteur.emplace(*table, t.colonnes);
            for (int c = 0; c < t.cle; ++c)
                if (!lecteur->Present(c))
                    throw ErreurParadox(QStringLiteral("Le fichier \"%1\" n'a pas le champ \"%2\".")
                                            .arg(table->Nom(), QString::fromLatin1(t.colonnes[c].nom)));
        } catch (const ErreurParadox& e) {
            r.Erreur(e.texte());
            continue;
        }
        QStringList noms, marques, cle, affectations;
        for (int c = 0; c < t.colonnes.size(); ++c) {
            const QString n = QString::fromLatin1(t.colonnes[c].nom);
            noms << n;
            marques << QStringLiteral("?");
            if (c < t.cle)
                cle << n + QStringLiteral(" = ?");
            else
                affectations << n + QStringLiteral(" = ?");
        }
        const QString tn = QString::fromLatin1(t.table);
        // For ZoneEte this gives "SELECT IdZoneEte, DateDebut, DateFin, Correctif, Note FROM
        // ZoneEte WHERE IdZoneEte = ? AND DateDebut = ? AND DateFin = ?".
        const QByteArray lit = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(noms.join(QStringLiteral(", ")), tn, cle.join(QStringLiteral(" AND "))).toUtf8();
        const QByteArray supprime = QStringLiteral("DELETE FROM %1 WHERE %2").arg(tn, cle.join(QStringLiteral(" AND "))).toUtf8();
        const QByteArray insere = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tn, noms.join(QStringLiteral(", ")), marques.join(QStringLiteral(", "))).toUtf8();
        Instruction qLit(h, lit.constData()), qSupprime(h, supprime.constData()), qInsere(h, insere.constData());
        for (qsizetype i = 0; i < table->NombreEnregistrements(); ++i) {
            ++b.lus;
            QString designation = QStringLiteral("%1 %2").arg(table->Nom()).arg(i + 1);
            try {
                QList<QVariant> v;
                for (int c = 0; c < t.colonnes.size(); ++c)
                    v << lecteur->Lit(i, c);
                for (int c = 0; c < t.cle; ++c)
                    if (v[c].isNull())
                        throw ErreurParadox(QStringLiteral("Clé \"%1\" vide.").arg(QString::fromLatin1(t.colonnes[c].nom)));
                designation = QStringLiteral("%1 %2").arg(tn, v[0].toString());
                for (int c = 0; c < t.cle; ++c)
                    qLit.Lie(c + 1, v[c]);
                int existants = 0;
                bool identique = false;
                // Only counts the rows. More than one match skips the comparison and goes straight
                // to replacement.
                while (qLit.Pas())
                    ++existants;
                qLit.Remet();
                // Compare through a second read with the values bound: equal rows are left.
                if (existants == 1) {
                    QStringList egal;
                    for (int c = 0; c < t.colonnes.size(); ++c)
                        egal << QString::fromLatin1(t.colonnes[c].nom) + QStringLiteral(" IS ?");
                    const QByteArray sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(tn, egal.join(QStringLiteral(" AND "))).toUtf8();
                    Instruction q(h, sql.constData());
                    for (int c = 0; c < v.size(); ++c)
                        q.Lie(c + 1, v[c]);
                    identique = q.Pas();
                }
                if (identique) {
                    ++b.ignores;
                    continue;
                }
                if (existants > 0 && mode == ModeHoraires::AjoutSeulement) {
                    ++b.ignores;
                    continue;
                }
                lots.Assure();
                // Each record gets its own savepoint, so a delete and its insert are undone
                // together.
                lots.Debut();
                try {
                    if (existants > 0) {
                        if (tn == QLatin1String("Pays") || tn == QLatin1String("Zone")) {
                            // A country or zone in use may not be deleted: updated in place.
                            const QByteArray sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                                       .arg(tn, affectations.join(QStringLiteral(", ")), cle.join(QStringLiteral(" AND ")))
                                                       .toUtf8();
                            Instruction q(h, sql.constData());
                            int k = 1;
                            // SET values first, then the key values, in the order of "SET a = ?, b
                            // = ? WHERE k = ?".
                            for (int c = t.cle; c < v.size(); ++c)
                                q.Lie(k++, v[c]);
                            for (int c = 0; c < t.cle; ++c)
                                q.Lie(k++, v[c]);
                            q.Execute();
                        } else {
                            for (int c = 0; c < t.cle; ++c)
                                qSupprime.Lie(c + 1, v[c]);
                            qSupprime.Execute();
                        }
                    }
                    // An existing Pays or Zone has already been updated; every other case inserts,
                    // after a delete or into an empty key.
                    if (existants == 0 || !(tn == QLatin1String("Pays") || tn == QLatin1String("Zone"))) {
                        for (int c = 0; c < v.size(); ++c)
                            qInsere.Lie(c + 1, v[c]);
                        qInsere.Execute();
                    }
                } catch (...) {
                    lots.Annule();
                    throw;
                }
                lots.Garde();
                if (existants > 0)
                    ++b.misAJour;
                else
                    ++b.ajoutes;
            } catch (const ErreurParadox& e) {
                r.Erreur(QStringLiteral("Erreur pendant l'importation de: %1. %2").arg(designation, e.texte()));
            } catch (const ErreurBase& e) {
                r.Erreur(QStringLiteral("Erreur pendant l'importation de: %1. %2").arg(designation, e.texte()));
            }
        }
    }
    lots.Valide();
    r.Avance(TablesHoraires().size(), TablesHoraires().size());
    return b;
}

QString TexteRtf(const QString& texte)
{
    QString r;
    r.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const char16_t c = texte[i].unicode();
        switch (c) {
        case u'{': r += QStringLiteral("\\{"); break;
        case u'}': r += QStringLiteral("\\}"); break;
        case u'\\': r += QStringLiteral("\\\\"); break;
        case u'\t': r += QStringLiteral("\\tab "); break;
        case u'\r':
            if (i + 1 < texte.size() && texte[i + 1] == QLatin1Char('\n'))
                ++i;
            r += QStringLiteral("\\par\n");
            break;
        case u'\n': r += QStringLiteral("\\par\n"); break;
        default:
            if (c < 0x20)
                break;
            if (c < 0x80)
                r += QChar(c);
            else
                // Signed 16-bit as the format wants; UTF-16 code units, so a character
                // beyond the basic plane is its two surrogates.
                r += QStringLiteral("\\u%1?").arg(int(qint16(c)));
        }
    }
    return r;
}

BilanEchange ExporteTexteEtres(const QSqlDatabase& db, const QString& fichier, std::optional<qint32> idGroupe,
                               const SuiviEchange& suivi)
{
    // Builds the whole document in memory: three heading lines, then for each person a line of 82
    // dashes and seven tab-separated lines. It is written through QSaveFile, which replaces the
    // file only on a successful commit.
    BilanEchange b;
    Rapport r(b, suivi);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString filtre = idGroupe ? QStringLiteral(" WHERE e.IdGroupe = ?") : QString();
    Prepare(q, QStringLiteral("SELECT e.IdEtre, g.Libelle, e.Nom, e.Prenom, e.Pseudo, e.Sexe, e.TpsUniversel, e.TpsLegal, "
                              "e.JourJulien, np.Nom, e.NatVille, e.NatLatitude, e.NatLatNord, e.NatLongitude, e.NatLongEst, "
                              "rp.Nom, e.RevVille, e.RevLatitude, e.RevLatNord, e.RevLongitude, e.RevLongEst, e.Commentaire "
                              "FROM Etre e LEFT JOIN Groupe g ON g.IdGroupe = e.IdGroupe "
                              "LEFT JOIN Pays np ON np.IdPays = e.NatPaysCode LEFT JOIN Pays rp ON rp.IdPays = e.RevPaysCode%1 "
                              "ORDER BY e.IdEtre")
                   .arg(filtre));
    if (idGroupe)
        q.addBindValue(*idGroupe);
    Executer(q);
    const QString tab = QStringLiteral("\t");
    // A timestamp that cannot be read shows as "?".
    auto moment = [](const QVariant& v) {
        const QDateTime t = LitHorodatage(v);
        return t.isValid() ? TexteDateHeureLong(t) : QStringLiteral("?");
    };
    QStringList lignes = {QStringLiteral(" "), QStringLiteral("Exportation du ") + Maintenant(), QStringLiteral(" ")};
    while (q.next()) {
        ++b.lus;
        const auto s = [&](int i) { return q.value(i).toString(); };
        lignes << QString(82, QLatin1Char('-'));
        lignes << s(0) + tab + s(1);
        lignes << s(2) + tab + s(3) + tab + s(4) + tab + s(5);
        lignes << moment(q.value(6)) + tab + moment(q.value(7)) + tab
                + (q.value(8).isNull() ? QStringLiteral("?") : QString::number(q.value(8).toDouble(), 'g', 15));
        // A nonzero flag reads Nord or Est, and zero reads Sud or Ouest.
        lignes << s(9) + tab + s(10) + tab + s(11) + tab + (q.value(12).toInt() ? QStringLiteral("Nord") : QStringLiteral("Sud"))
                + tab + s(13) + tab + (q.value(14).toInt() ? QStringLiteral("Est") : QStringLiteral("Ouest"));
        lignes << s(15) + tab + s(16) + tab + s(17) + tab + (q.value(18).toInt() ? QStringLiteral("Nord") : QStringLiteral("Sud"))
                + tab + s(19) + tab + (q.value(20).toInt() ? QStringLiteral("Est") : QStringLiteral("Ouest"));
        lignes << s(21);
        ++b.ajoutes;
        // A total of 0 tells the callback that the total is unknown.
        r.Avance(b.lus, 0);
    }
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\\f0\\fs20\n");
    for (const QString& l : lignes)
        rtf += TexteRtf(l) + QStringLiteral("\\par\n");
    rtf += QStringLiteral("}\n");
    QSaveFile f(fichier);
    if (!f.open(QIODevice::WriteOnly))
        throw ErreurParadox(QStringLiteral("Le fichier \"%1\" ne peut pas être écrit: %2").arg(QDir::toNativeSeparators(fichier), f.errorString()));
    // The text is ASCII once escaped.
    const QByteArray octets = rtf.toLatin1();
    if (f.write(octets) != octets.size() || !f.commit())
        throw ErreurParadox(QStringLiteral("Le fichier \"%1\" ne peut pas être écrit: %2").arg(QDir::toNativeSeparators(fichier), f.errorString()));
    return b;
}

} // namespace kelvarinth
