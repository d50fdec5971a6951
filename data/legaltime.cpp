/*
 * Converts a legal (clock) time in a country to universal time using the history tables, along
 * with the calendar arithmetic and text forms it needs. Instants are Secondes counted from
 * 30/12/1899 00:00 on the proleptic Gregorian calendar. BaseHoraire reads Pays, Zone, PaysEte and
 * ZoneEte through persistent SQLite statements; ConvertitTempsLegal runs one Convertit between
 * debutLecture and finLecture so that its look-ups share one read transaction. Convertit settles
 * on local mean time, one reading, candidates to choose from, a skipped hour, or missing data. The
 * remaining functions open a read-only base, format corrections and handle the correction editor's
 * fields.
 */
#include "data/legaltime.h"

#include "calc/timeangles.h"
#include "data/collation.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/schema.h"
#include "settings/fmreg.h"
#include "settings/nomsreglages.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>
#include <QVariant>

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace kelvarinth {

// ---- Calendar ----

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
constexpr std::int64_t JoursDepuis1970(std::int64_t a, int m, int j)
{
    // January and February count as months 11 and 12 of the previous year, so the leap day falls
    // at the end of the shifted year.
    a -= m <= 2 ? 1 : 0;
    // Floor division into 400-year eras, so negative years land in the right era.
    const std::int64_t ere = (a >= 0 ? a : a - 399) / 400;
    const std::int64_t aer = a - ere * 400;
    const std::int64_t jda = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + j - 1;
    const std::int64_t jde = aer * 365 + aer / 4 - aer / 100 + jda;
    // Traced for 1970-01-01: era 4, year-of-era 369, day-of-year 306, giving 584388 + 135080 −
    // 719468 = 0.
    return ere * 146097 + jde - 719468;
}

constexpr void CivileDepuis1970(std::int64_t z, int& a, int& m, int& j)
{
    z += 719468;
    const std::int64_t ere = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t jde = z - ere * 146097;
    const std::int64_t aer = (jde - jde / 1460 + jde / 36524 - jde / 146096) / 365;
    const std::int64_t jda = jde - (365 * aer + aer / 4 - aer / 100);
    const std::int64_t mp = (5 * jda + 2) / 153;
    j = static_cast<int>(jda - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    a = static_cast<int>(aer + ere * 400 + (m <= 2 ? 1 : 0));
}

// 30/12/1899 in days from 1970-01-01.
constexpr std::int64_t JourOrigine = JoursDepuis1970(1899, 12, 30);
static_assert(JourOrigine == -25569);

bool DateCorrecte(int a, int m, int j)
{
    return DateValide(a, m, j);
}

// C++ division truncates toward zero; this rounds down instead, so Div(-1, 86400) is -1, not 0.
std::int64_t Div(std::int64_t a, std::int64_t b) // floor division
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

// Refuses impossible dates and second 60 by throwing; the time is counted in days since
// JourOrigine.
Secondes SecondesDepuisCivile(int annee, int mois, int jour, int heure, int minute, int seconde)
{
    if (!DateCorrecte(annee, mois, jour) || heure < 0 || heure > 23 || minute < 0 || minute > 59 ||
        seconde < 0 || seconde > 59)
        throw std::invalid_argument("Date ou heure impossible");
    const std::int64_t j = JoursDepuis1970(annee, mois, jour) - JourOrigine;
    return j * SecondesParJour + heure * 3600 + minute * 60 + seconde;
}

DateCivile CivileDepuisSecondes(Secondes s)
{
    // With floor division, s = -1 gives j = -1 and r = 86399, that is 29/12/1899 23:59:59;
    // truncation would have given a negative remainder.
    const std::int64_t j = Div(s, SecondesParJour);
    const std::int64_t r = s - j * SecondesParJour;
    DateCivile d;
    CivileDepuis1970(j + JourOrigine, d.annee, d.mois, d.jour);
    d.heure = static_cast<int>(r / 3600);
    d.minute = static_cast<int>(r / 60 % 60);
    d.seconde = static_cast<int>(r % 60);
    return d;
}

Secondes SecondesDateMini()
{
    // Computed once, on first use.
    static const Secondes s = SecondesDepuisCivile(1600, 1, 1);
    return s;
}

namespace {

// Reads exactly n digits at p; -1 when one is missing.
template <typename Char>
int Chiffres(const Char* p, std::size_t n)
{
    // Rejects signs and blanks as well as missing digits; the -1 reaches Compose, which refuses
    // negative fields.
    int v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<char32_t>(p[i]);
        if (c < U'0' || c > U'9')
            return -1;
        v = v * 10 + static_cast<int>(c - U'0');
    }
    return v;
}

std::optional<Secondes> Compose(int a, int m, int j, int h, int mi, int s)
{
    // Bad fields give nullopt instead of reaching SecondesDepuisCivile, which would throw.
    if (a < 0 || m < 0 || j < 0 || h < 0 || mi < 0 || s < 0)
        return std::nullopt;
    if (!DateCorrecte(a, m, j) || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return SecondesDepuisCivile(a, m, j, h, mi, s);
}

std::string Format(const char* f, const DateCivile& d)
{
    char b[40];
    std::snprintf(b, sizeof b, f, d.annee, d.mois, d.jour, d.heure, d.minute, d.seconde);
    return b;
}

} // namespace

std::optional<Secondes> LitHorodatageTexte(std::string_view t)
{
    // Only the first 19 characters are read; a suffix such as ".000" is ignored.
    if (t.size() < 19 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    const char* p = t.data();
    return Compose(Chiffres(p, 4), Chiffres(p + 5, 2), Chiffres(p + 8, 2), Chiffres(p + 11, 2), Chiffres(p + 14, 2),
                   Chiffres(p + 17, 2));
}

std::optional<Secondes> LitHorodatageStocke(QStringView t)
{
    // yyyy-MM-ddTHH:mm:ss[.zzz]
    if (t.size() < 19 || t[4] != u'-' || t[7] != u'-' || t[10] != u'T' || t[13] != u':' || t[16] != u':')
        return std::nullopt;
    // Same layout as the stored text, read from UTF-16 units, so the stored form needs no
    // conversion to UTF-8.
    const char16_t* p = t.utf16();
    return Compose(Chiffres(p, 4), Chiffres(p + 5, 2), Chiffres(p + 8, 2), Chiffres(p + 11, 2),
                   Chiffres(p + 14, 2), Chiffres(p + 17, 2));
}

QString TexteHorodatageStocke(Secondes s)
{
    return QString::fromLatin1(Format("%04d-%02d-%02dT%02d:%02d:%02d.000", CivileDepuisSecondes(s)));
}

std::string TexteIso(Secondes s)
{
    return Format("%04d-%02d-%02dT%02d:%02d:%02d", CivileDepuisSecondes(s));
}

QString TexteFrancais(Secondes s)
{
    const DateCivile d = CivileDepuisSecondes(s);
    char b[40];
    std::snprintf(b, sizeof b, "%02d/%02d/%04d %02d:%02d:%02d", d.jour, d.mois, d.annee, d.heure, d.minute,
                  d.seconde);
    return QString::fromLatin1(b);
}

std::optional<Secondes> LitDateHeure(std::string_view t)
{
    const char* p = t.data();
    // Only two lengths are accepted from position 11: 5 ("08:30", seconds 0) or 8 ("08:30:15").
    auto heure = [&](std::size_t i) -> std::optional<std::array<int, 3>> {
        // HH:MM or HH:MM:SS from position i to the end
        const std::size_t n = t.size() - i;
        if ((n != 5 && n != 8) || p[i + 2] != ':' || (n == 8 && p[i + 5] != ':'))
            return std::nullopt;
        return std::array<int, 3>{Chiffres(p + i, 2), Chiffres(p + i + 3, 2), n == 8 ? Chiffres(p + i + 6, 2) : 0};
    };
    // ISO layout, with a T or a blank before the time; together with the length rule, the whole
    // text is 16 or 19 characters long.
    if (t.size() >= 16 && t[4] == '-' && t[7] == '-' && (t[10] == 'T' || t[10] == ' ')) {
        const auto h = heure(11);
        if (!h)
            return std::nullopt;
        return Compose(Chiffres(p, 4), Chiffres(p + 5, 2), Chiffres(p + 8, 2), (*h)[0], (*h)[1], (*h)[2]);
    }
    // French layout dd/MM/yyyy: "25/12/1999 08:30" gives year 1999, month 12, day 25, 08:30:00.
    if (t.size() >= 16 && t[2] == '/' && t[5] == '/' && t[10] == ' ') {
        const auto h = heure(11);
        if (!h)
            return std::nullopt;
        return Compose(Chiffres(p + 6, 4), Chiffres(p + 3, 2), Chiffres(p, 2), (*h)[0], (*h)[1], (*h)[2]);
    }
    return std::nullopt;
}

double DateHeureDepuisSecondes(Secondes s)
{
    const DateCivile d = CivileDepuisSecondes(s);
    return EncodeDateHeure(d.annee, d.mois, d.jour, d.heure, d.minute, d.seconde);
}

Secondes SecondesDepuisDateHeure(double dateHeure)
{
    const DateHeureDecodee d = DecodeDateHeure(dateHeure);
    // Milliseconds round to the nearest second.
    return SecondesDepuisCivile(d.annee, d.mois, d.jour, d.heure, d.minute, d.seconde) + (d.milli >= 500 ? 1 : 0);
}

// ---- Corrections ----

Secondes SecondesDeCorrection(double heures)
{
    // Rounded to the nearest second: 5.5 h gives 19800 s and -0.25 h gives -900 s.
    return static_cast<Secondes>(std::llround(heures * 3600.0));
}

Secondes AppliqueCorrection(Secondes legal, double correctionHeures)
{
    return legal + SecondesDeCorrection(correctionHeures);
}

HeuresMinutes DecoupeCorrection(double heures)
{
    HeuresMinutes r;
    r.negatif = heures < 0.0;
    // Rounded on the absolute value in whole minutes: -5.75 h gives negatif, 345 minutes, so 05:45
    // and the text "- 05:45".
    const long long minutes = std::llround(std::fabs(heures) * 60.0);
    r.heures = static_cast<int>(minutes / 60);
    r.minutes = static_cast<int>(minutes % 60);
    return r;
}

QString TexteCorrection(double heures)
{
    const HeuresMinutes d = DecoupeCorrection(heures);
    return QStringLiteral("%1 %2:%3")
        .arg(d.negatif ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(d.heures, 2, 10, QLatin1Char('0'))
        .arg(d.minutes, 2, 10, QLatin1Char('0'));
}

DureeSignee DecoupeSecondes(Secondes s)
{
    DureeSignee d;
    d.negatif = s < 0;
    // Split on the absolute value: -3725 s gives "- 01:02:05".
    const Secondes a = s < 0 ? -s : s;
    d.heures = static_cast<int>(a / 3600);
    d.minutes = static_cast<int>(a / 60 % 60);
    d.secondes = static_cast<int>(a % 60);
    return d;
}

QString TexteDuree(Secondes s)
{
    const DureeSignee d = DecoupeSecondes(s);
    return QStringLiteral("%1 %2:%3:%4")
        .arg(d.negatif ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(d.heures, 2, 10, QLatin1Char('0'))
        .arg(d.minutes, 2, 10, QLatin1Char('0'))
        .arg(d.secondes, 2, 10, QLatin1Char('0'));
}

// ---- Reading the history from the database ----

// Straight on SQLite's prepared statements: a conversion makes up to six small
// look-ups, and the per-statement cost of the Qt layer would be most of its time.
namespace {

// Owns one prepared statement, finalised with the object and therefore not copyable; it is
// prepared as persistent because it is reused on every conversion, and any SQLite failure is
// thrown as ErreurBase.
class Instruction {
public:
    Instruction(sqlite3* db, const char* sql) : db_(db)
    {
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr);
        if (rc != SQLITE_OK)
            throw Erreur(rc);
    }
    ~Instruction() { sqlite3_finalize(st_); }
    Instruction(const Instruction&) = delete;
    Instruction& operator=(const Instruction&) = delete;

    // Binds the key and up to two date-times, ready for Ligne().
    void Lance(const QString& cle, std::optional<Secondes> t = std::nullopt, std::optional<Secondes> u = std::nullopt)
    {
        // The key and times are bound SQLITE_STATIC, so their buffers must outlive the steps; that
        // is why they live in cle_, t1_ and t2_ rather than in locals.
        sqlite3_reset(st_);
        cle_ = cle.toUtf8();
        sqlite3_bind_text(st_, 1, cle_.constData(), int(cle_.size()), SQLITE_STATIC);
        if (t) {
            Horodatage(*t, t1_);
            // 23 bytes: the fixed-width stored form without its terminator, so text comparison in
            // SQL orders it like time.
            sqlite3_bind_text(st_, 2, t1_, 23, SQLITE_STATIC);
        }
        if (u) {
            Horodatage(*u, t2_);
            sqlite3_bind_text(st_, 3, t2_, 23, SQLITE_STATIC);
        }
    }
    // The next row; false at the end.
    bool Ligne()
    {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throw Erreur(rc);
        return false;
    }
    // Resets after reading so the statement holds no row between calls.
    void Fin() { sqlite3_reset(st_); }
    // A statement without parameters or rows.
    void Execute()
    {
        // Used for BEGIN and COMMIT: one step, with an error thrown from Ligne.
        sqlite3_reset(st_);
        Ligne();
        sqlite3_reset(st_);
    }

    QString Texte(int i) const
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
        return t ? QString::fromUtf8(t, sqlite3_column_bytes(st_, i)) : QString();
    }
    double Reel(int i) const { return sqlite3_column_double(st_, i); }
    // nullopt means either NULL or unreadable text; Vide tells the two apart.
    std::optional<Secondes> Date(int i) const
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
        if (!t)
            return std::nullopt;
        return LitHorodatageTexte(std::string_view(t, std::size_t(sqlite3_column_bytes(st_, i))));
    }
    bool Vide(int i) const { return sqlite3_column_type(st_, i) == SQLITE_NULL; }

private:
    ErreurBase Erreur(int rc) const
    {
        // The extended code is preferred when SQLite sets one.
        const int etendu = sqlite3_extended_errcode(db_);
        return ErreurBase(NatureCodeSqlite(etendu), QString::fromUtf8(sqlite3_errmsg(db_)), etendu ? etendu : rc);
    }
    // The stored form "yyyy-MM-ddTHH:mm:ss.000" (23 characters).
    static void Horodatage(Secondes s, char* b)
    {
        // Writes digits right to left into fixed positions; b needs 24 bytes, and every field
        // keeps its width.
        const DateCivile d = CivileDepuisSecondes(s);
        auto chiffres = [](char* p, int v, int n) {
            for (int i = n - 1; i >= 0; --i, v /= 10)
                p[i] = static_cast<char>('0' + v % 10);
        };
        chiffres(b, d.annee, 4);
        chiffres(b + 5, d.mois, 2);
        chiffres(b + 8, d.jour, 2);
        chiffres(b + 11, d.heure, 2);
        chiffres(b + 14, d.minute, 2);
        chiffres(b + 17, d.seconde, 2);
        b[4] = b[7] = '-';
        b[10] = 'T';
        b[13] = b[16] = ':';
        b[19] = '.';
        b[20] = b[21] = b[22] = '0';
        b[23] = '\0';
    }

    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
    QByteArray cle_;
    char t1_[24] = {}, t2_[24] = {};
};

} // namespace

// Every statement is prepared in the constructor, so a schema mismatch throws at construction. db
// is declared first, so it is set before the statements that use it are built.
struct BaseHoraire::Requetes {
    sqlite3* db;
    bool transaction = false;
    Instruction debut, fin;
    Instruction pays, fuseau, regimes, periodes, regimeAvant, regimeApres, periodeAvant, periodeApres;
    explicit Requetes(sqlite3* h)
        : db(h), debut(db, "BEGIN"), fin(db, "COMMIT"),
          pays(db, "SELECT IdPays, Nom, Anglais, DebutPays, IdZone, DebutZone, Note, IdGNS FROM Pays WHERE IdPays = ?"),
          fuseau(db, "SELECT IdZone, Appellation, Correction, Meridien, Note FROM Zone WHERE IdZone = ?"),
          regimes(db, "SELECT DateDebut, DateFin, Correctif, Note FROM PaysEte "
                      "WHERE IdPays = ? AND DateDebut <= ? AND DateFin >= ? ORDER BY DateDebut, DateFin, Correctif"),
          periodes(db, "SELECT DateDebut, DateFin, Correctif, Note FROM ZoneEte "
                       "WHERE IdZoneEte = ? AND DateDebut <= ? AND DateFin >= ? ORDER BY DateDebut, DateFin"),
          regimeAvant(db, "SELECT DateDebut, DateFin, Correctif, Note FROM PaysEte "
                          "WHERE IdPays = ? AND DateFin < ? ORDER BY DateFin DESC, DateDebut DESC LIMIT 1"),
          regimeApres(db, "SELECT DateDebut, DateFin, Correctif, Note FROM PaysEte "
                          "WHERE IdPays = ? AND DateDebut > ? ORDER BY DateDebut, DateFin LIMIT 1"),
          periodeAvant(db, "SELECT DateDebut, DateFin, Correctif, Note FROM ZoneEte "
                           "WHERE IdZoneEte = ? AND DateFin < ? ORDER BY DateFin DESC, DateDebut DESC LIMIT 1"),
          periodeApres(db, "SELECT DateDebut, DateFin, Correctif, Note FROM ZoneEte "
                           "WHERE IdZoneEte = ? AND DateDebut > ? ORDER BY DateDebut, DateFin LIMIT 1")
    {
    }
};

namespace {

// Throws when the connection yields no SQLite handle, naming the database file.
sqlite3* Handle(const QSqlDatabase& db)
{
    sqlite3* h = HandleSqlite(db);
    if (!h)
        throw ErreurBase(NatureErreurBase::Autre,
                         QStringLiteral("La connexion n'est pas une base SQLite ouverte: ") + db.databaseName());
    return h;
}

// A row with a bound that cannot be read is a damaged row: say so rather than guess.
PeriodeHoraire LitPeriode(const Instruction& q, const char* table)
{
    const auto debut = q.Date(0);
    const auto fin = q.Date(1);
    if (!debut || !fin)
        throw ErreurBase(NatureErreurBase::Autre, QStringLiteral("Date illisible dans la table %1 : « %2 » – « %3 »")
                                                      .arg(QString::fromLatin1(table), q.Texte(0), q.Texte(1)));
    return {*debut, *fin, q.Reel(2), q.Texte(3)};
}

// t is bound twice, for DateDebut <= t and DateFin >= t: every row whose closed interval contains
// t, in the query's order.
std::vector<PeriodeHoraire> Toutes(Instruction& q, const QString& cle, Secondes t, const char* table)
{
    q.Lance(cle, t, t);
    std::vector<PeriodeHoraire> r;
    while (q.Ligne())
        r.push_back(LitPeriode(q, table));
    q.Fin();
    return r;
}

// Binds only the key and t, for the queries taking the closest row strictly before or after t.
std::optional<PeriodeHoraire> Une(Instruction& q, const QString& cle, Secondes t, const char* table)
{
    q.Lance(cle, t);
    std::optional<PeriodeHoraire> r;
    if (q.Ligne())
        r = LitPeriode(q, table);
    q.Fin();
    return r;
}

} // namespace

BaseHoraire::BaseHoraire(const QSqlDatabase& db) : q_(std::make_unique<Requetes>(Handle(db))) {}
BaseHoraire::~BaseHoraire()
{
    // Ends a read transaction this object opened.
    finLecture();
}

void BaseHoraire::debutLecture()
{
    // Begins only when it has none open and the connection is in autocommit; inside a transaction
    // opened elsewhere it does nothing, and finLecture then commits nothing.
    if (q_->transaction || !sqlite3_get_autocommit(q_->db))
        return;
    q_->debut.Execute();
    q_->transaction = true;
}

void BaseHoraire::finLecture() noexcept
{
    if (!q_->transaction)
        return;
    // Cleared before COMMIT, so a failing COMMIT is not retried by the destructor.
    q_->transaction = false;
    try {
        q_->fin.Execute();
    } catch (const ErreurBase&) {
        // Nothing was written: a failed end of a read leaves nothing to undo.
        sqlite3_exec(q_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

std::optional<PaysHoraire> BaseHoraire::pays(const QString& idPays)
{
    Instruction& q = q_->pays;
    q.Lance(idPays);
    std::optional<PaysHoraire> r;
    if (q.Ligne()) {
        PaysHoraire p;
        p.idPays = q.Texte(0);
        p.nom = q.Texte(1);
        p.anglais = q.Texte(2);
        p.debutPays = q.Date(3);
        p.idZone = q.Texte(4);
        p.debutZone = q.Date(5);
        p.note = q.Texte(6);
        p.idGns = q.Texte(7);
        // NULL dates are allowed (empty optionals), but a non-NULL date that cannot be read
        // throws.
        if ((!q.Vide(3) && !p.debutPays) || (!q.Vide(5) && !p.debutZone))
            throw ErreurBase(NatureErreurBase::Autre,
                             QStringLiteral("Date illisible dans la table Pays pour %1 : « %2 », « %3 »")
                                 .arg(p.idPays, q.Texte(3), q.Texte(5)));
        r = std::move(p);
    }
    q.Fin();
    return r;
}

std::optional<FuseauHoraire> BaseHoraire::fuseau(const QString& idZone)
{
    Instruction& q = q_->fuseau;
    q.Lance(idZone);
    std::optional<FuseauHoraire> r;
    if (q.Ligne())
        r = FuseauHoraire{q.Texte(0), q.Texte(1), q.Texte(3), q.Texte(4), q.Reel(2)};
    q.Fin();
    return r;
}

std::vector<PeriodeHoraire> BaseHoraire::regimes(const QString& idPays, Secondes t)
{
    return Toutes(q_->regimes, idPays, t, "PaysEte");
}

std::vector<PeriodeHoraire> BaseHoraire::periodes(const QString& idZone, Secondes t)
{
    return Toutes(q_->periodes, idZone, t, "ZoneEte");
}

std::optional<PeriodeHoraire> BaseHoraire::regimeAvant(const QString& idPays, Secondes t)
{
    return Une(q_->regimeAvant, idPays, t, "PaysEte");
}

std::optional<PeriodeHoraire> BaseHoraire::regimeApres(const QString& idPays, Secondes t)
{
    return Une(q_->regimeApres, idPays, t, "PaysEte");
}

std::optional<PeriodeHoraire> BaseHoraire::periodeAvant(const QString& idZone, Secondes t)
{
    return Une(q_->periodeAvant, idZone, t, "ZoneEte");
}

std::optional<PeriodeHoraire> BaseHoraire::periodeApres(const QString& idZone, Secondes t)
{
    return Une(q_->periodeApres, idZone, t, "ZoneEte");
}

// ---- The conversion ----

QString MessageDebutPaysAbsent()
{
    return QStringLiteral("La date de début de prise en compte des régimes horaires de ce pays est absente du fichier"
                          ". "
                          "Kelvarinth ne peut pas déterminer si le calcul de l'heure locale doit être effectué"
                          ".\n\n"
                          "Veuillez confirmer si OUI ou NON, Kelvarinth doit procéder au calcul de l'heure locale"
                          ".\n\n"
                          "Si vous répondez par NON, indiquez directement le Temps Universel dans le champ de "
                          "saisie prévu à cet effet dans la fenêtre des coordonnées natales"
                          ".");
}

QString MessageAvantDateMini()
{
    return QStringLiteral("Attention, la date doit être supérieure au ") + TexteFrancais(SecondesDateMini());
}

// 2.35°E gives 564 s.
Secondes DecalageHeureLocale(double longitudeEst)
{
    // 360 degrees make one day: 240 seconds of time per degree.
    return static_cast<Secondes>(std::llround(longitudeEst * 240.0));
}

// Null pointers add nothing; the sum is in hours.
double CorrectionTotale(const FuseauHoraire* fuseau, const PeriodeHoraire* periode, const PeriodeHoraire* regime)
{
    double c = 0.0;
    if (fuseau)
        c += fuseau->correction;
    if (periode)
        c += periode->correctif;
    if (regime)
        c += regime->correctif;
    return c;
}

namespace {

// The largest clock change the history knows is a day (date-line moves); a hole in the
// records wider than that is missing data, not a skipped hour.
constexpr Secondes SautMaximal = SecondesParJour;

// The candidate's universal time is the legal time plus the correction in seconds.
CandidatTU Candidat(SourceCandidat source, Secondes legal, double correction, const PeriodeHoraire& p)
{
    return {source, AppliqueCorrection(legal, correction), correction, p.debut, p.fin, p.note};
}

// A hole between two rows is a skipped legal time when the universal times on either
// side meet: the clock jumped from the end of one row to the start of the next.
bool Contigus(Secondes finAvant, double correctionAvant, Secondes debutApres, double correctionApres)
{
    // Example: a row ends at 02:59:59 with correction -1 h (UT 01:59:59) and the next starts at
    // 04:00:00 with -2 h (UT 02:00:00); they meet, so 03:00 to 03:59:59 never showed on clocks.
    return AppliqueCorrection(finAvant, correctionAvant) + 1 == AppliqueCorrection(debutApres, correctionApres);
}

// Flags a result whose universal time, or any candidate's, is before 1600-01-01.
void MarqueDateMini(ConversionTU& r)
{
    const Secondes mini = SecondesDateMini();
    bool avant = r.ut && *r.ut < mini;
    for (const CandidatTU& c : r.candidats)
        avant = avant || c.ut < mini;
    r.avantDateMini = avant;
}

// No regime and no zone at L after DebutPays: either the clocks skipped L (the rows on
// either side meet in universal time, or L sits in the jump at the end of local mean
// time), or the history has a hole.
void TrouAvantFuseau(SourceHoraire& source, ConversionTU& r, const std::optional<double>& longitude)
{
    const PaysHoraire& p = *r.pays;
    const Secondes L = r.legal;

    // The reading that follows the hole: the next regime, or the zone at its adoption
    // when that comes first.
    std::optional<CandidatTU> apres;
    const auto regimeSuivant = source.regimeApres(p.idPays, L);
    // The zone comes next only if it is adopted after L and no later than the next regime starts.
    const bool zoneSuivante = p.debutZone && *p.debutZone > L && (!regimeSuivant || *p.debutZone <= regimeSuivant->debut);
    if (zoneSuivante) {
        if (const auto f = source.fuseau(p.idZone)) {
            const auto periodes = source.periodes(p.idZone, *p.debutZone);
            if (!periodes.empty())
                apres = Candidat(SourceCandidat::Fuseau, L, f->correction + periodes.front().correctif, periodes.front());
            else
                apres = CandidatTU{SourceCandidat::Fuseau, AppliqueCorrection(L, f->correction), f->correction,
                                   p.debutZone, std::nullopt, f->note};
            // The reading starts at the adoption, not at its period's start, so Contigus measures
            // the jump from there.
            apres->debut = p.debutZone;
        }
    } else if (regimeSuivant) {
        apres = Candidat(SourceCandidat::Regime, L, regimeSuivant->correctif, *regimeSuivant);
    }

    if (apres) {
        const auto regimePrecedent = source.regimeAvant(p.idPays, L);
        // The previous regime is used only if it ends within the recorded history, at or after
        // DebutPays.
        if (regimePrecedent && (!p.debutPays || regimePrecedent->fin >= *p.debutPays)) {
            if (Contigus(regimePrecedent->fin, regimePrecedent->correctif, *apres->debut, apres->correction)) {
                r.issue = IssueConversion::Inexistante;
                r.candidats = {Candidat(SourceCandidat::Regime, L, regimePrecedent->correctif, *regimePrecedent), *apres};
            }
        } else if (p.debutPays && *p.debutPays <= L && *apres->debut - *p.debutPays <= SautMaximal) {
            // The clocks went forward when local mean time ended: DebutPays is the last
            // second of local mean time, the first row starts on the new clock.
            r.issue = IssueConversion::Inexistante;
            r.candidats.clear();
            if (longitude) {
                const Secondes o = DecalageHeureLocale(*longitude);
                // The local mean time reading: UT is L minus the longitude offset.
                r.candidats.push_back({SourceCandidat::HeureLocale, L - o, -static_cast<double>(o) / 3600.0,
                                       std::nullopt, p.debutPays, QString()});
            }
            r.candidats.push_back(*apres);
        }
    }
    // Anything not shown to be a skipped hour is a gap in the data: AucuneDonnee.
    if (r.issue == IssueConversion::Inexistante) {
        r.message = QString::fromUtf8(MsgHeureInexistante);
    } else {
        r.issue = IssueConversion::AucuneDonnee;
        r.message = QString::fromUtf8(MsgRegimesAbsents);
    }
}

} // namespace

namespace {

ConversionTU Convertit(SourceHoraire& source, const QString& idPays, Secondes legal,
                       std::optional<double> longitudeEst);

} // namespace

ConversionTU ConvertitTempsLegal(SourceHoraire& source, const QString& idPays, Secondes legal,
                                 std::optional<double> longitudeEst)
{
    // finLecture also runs when Convertit throws.
    struct Lecture {
        SourceHoraire& s;
        explicit Lecture(SourceHoraire& x) : s(x) { s.debutLecture(); }
        ~Lecture() { s.finLecture(); }
    } lecture(source);
    return Convertit(source, idPays, legal, longitudeEst);
}

namespace {

ConversionTU Convertit(SourceHoraire& source, const QString& idPays, Secondes legal,
                       std::optional<double> longitudeEst)
{
    ConversionTU r;
    r.legal = legal;
    r.longitude = longitudeEst;
    r.pays = source.pays(idPays);
    if (!r.pays) {
        r.issue = IssueConversion::PaysInconnu;
        r.message = QString::fromUtf8(MsgPaysInexistant);
        return r;
    }
    const PaysHoraire& p = *r.pays;

    // Before the recorded history. An empty DebutPays counts as the zero date; an empty
    // DebutZone means the country never adopted a zone, so it does not hold the birth back.
    const bool avantZone = !p.debutZone || legal < *p.debutZone;
    const bool avantPays = legal < p.debutPays.value_or(0);
    // Example: with DebutPays in 1891 and DebutZone in 1911, a birth in 1880 is in local mean
    // time; one in 1900 goes on to the regimes.
    if (avantZone && avantPays) {
        r.issue = IssueConversion::HeureLocale;
        r.debutPaysAbsent = !p.debutPays;
        if (r.debutPaysAbsent)
            r.message = MessageDebutPaysAbsent();
        if (longitudeEst) {
            r.decalage = DecalageHeureLocale(*longitudeEst);
            // The correction is the offset in hours, with its sign reversed: 564 s gives about
            // -0.1567 h and ut = legal − 564.
            r.correction = -static_cast<double>(r.decalage) / 3600.0;
            r.ut = legal - r.decalage;
        }
        MarqueDateMini(r);
        return r;
    }

    r.regimes = source.regimes(p.idPays, legal);
    // The zone is only read once adopted at or before the legal time.
    r.fuseauPrisEnCompte = p.debutZone && *p.debutZone <= legal;
    if (r.fuseauPrisEnCompte) {
        r.fuseau = source.fuseau(p.idZone);
        r.periodes = source.periodes(p.idZone, legal);
    }

    // No regime and no zone in force: a skipped hour or a gap.
    if (r.regimes.empty() && !r.fuseauPrisEnCompte) {
        TrouAvantFuseau(source, r, longitudeEst);
        MarqueDateMini(r);
        return r;
    }
    // A zone in force whose row is missing, with no regime to fall back on.
    if (r.regimes.empty() && !r.fuseau) {
        r.issue = IssueConversion::FuseauIntrouvable;
        r.message = QString::fromUtf8(MsgFuseauIntrouvable);
        return r;
    }

    // Readings of the zone: one per period in force, or the zone alone.
    std::vector<CandidatTU> lecturesFuseau;
    if (r.fuseau) {
        const FuseauHoraire& f = *r.fuseau;
        for (const PeriodeHoraire& per : r.periodes)
            lecturesFuseau.push_back(Candidat(SourceCandidat::Fuseau, legal, f.correction + per.correctif, per));
        if (r.periodes.empty()) {
            // With full-coverage periods, a zone in force with no period at L is a
            // skipped hour when the periods on either side meet.
            const auto avant = source.periodeAvant(f.idZone, legal);
            const auto apres = source.periodeApres(f.idZone, legal);
            // Only when no regime applies, and only with a previous period that starts on or after
            // the zone's adoption.
            if (r.regimes.empty() && avant && apres && avant->debut >= *p.debutZone &&
                Contigus(avant->fin, f.correction + avant->correctif, apres->debut, f.correction + apres->correctif)) {
                r.issue = IssueConversion::Inexistante;
                r.message = QString::fromUtf8(MsgHeureInexistante);
                r.candidats = {Candidat(SourceCandidat::Fuseau, legal, f.correction + avant->correctif, *avant),
                               Candidat(SourceCandidat::Fuseau, legal, f.correction + apres->correctif, *apres)};
                MarqueDateMini(r);
                return r;
            }
            // The zone alone, valid from its adoption with no known end.
            lecturesFuseau.push_back({SourceCandidat::Fuseau, AppliqueCorrection(legal, f.correction), f.correction,
                                      p.debutZone, std::nullopt, f.note});
        }
    }
    std::vector<CandidatTU> lecturesRegimes;
    for (const PeriodeHoraire& reg : r.regimes)
        lecturesRegimes.push_back(Candidat(SourceCandidat::Regime, legal, reg.correctif, reg));

    // Zone and regime readings together: the user chooses, with regimes listed first.
    if (!lecturesFuseau.empty() && !lecturesRegimes.empty()) {
        r.issue = IssueConversion::Choisir;
        r.message = QString::fromUtf8(MsgChoixSysteme);
        r.candidats = lecturesRegimes;
        r.candidats.insert(r.candidats.end(), lecturesFuseau.begin(), lecturesFuseau.end());
    } else {
        const auto& lectures = lecturesFuseau.empty() ? lecturesRegimes : lecturesFuseau;
        // Exactly one reading succeeds; several overlapping rows of the same source make the user
        // choose.
        if (lectures.size() == 1) {
            r.issue = IssueConversion::Reussie;
            r.correction = lectures.front().correction;
            r.ut = lectures.front().ut;
        } else {
            r.issue = IssueConversion::Choisir;
            r.message = QString::fromUtf8(lecturesFuseau.empty() ? MsgChevauchementRegimes : MsgChevauchementPeriodes);
            r.candidats = lectures;
        }
    }
    MarqueDateMini(r);
    return r;
}

} // namespace

// ---- Reading without the start-up ----

QString FichierBaseUtilisateur()
{
    // A blank setting falls back to the Documents folder.
    const QString perso = TFmReg().LireChaine(reg::CleRacine, reg::PathBasePerso, QString()).trimmed();
    const QString dossier = perso.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Kelvarinth/BDD/BDAST13")
        : perso;
    return QDir(dossier).filePath(QString::fromLatin1(NomFichierBase));
}

QString FichierHistoirePourLecture(const QString& dossierProgramme)
{
    const QString utilisateur = FichierBaseUtilisateur();
    // Falls back to the program's initial base when the user's file does not exist.
    if (QFileInfo(utilisateur).isFile())
        return utilisateur;
    return QDir(QDir(dossierProgramme).filePath(QString::fromLatin1(NomDossierBaseInitiale)))
        .filePath(QString::fromLatin1(NomFichierBase));
}

BaseEnLecture::BaseEnLecture(const QString& fichier)
    : fichier_(fichier), connexion_(QStringLiteral("lecture-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    if (!QFileInfo(fichier).isFile())
        throw ErreurBase(NatureErreurBase::Autre,
                         QStringLiteral("Base de données introuvable : \"%1\"").arg(QDir::toNativeSeparators(fichier)));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connexion_);
    db.setDatabaseName(fichier);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    try {
        if (!db.open())
            throw ErreurDepuis(db.lastError());
        PrepareConnexion(db);
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT Version FROM Version")))
            throw ErreurBase(NatureErreurBase::Autre,
                             QStringLiteral("\"%1\" n'est pas une base de données Kelvarinth : %2")
                                 .arg(QDir::toNativeSeparators(fichier), q.lastError().text()));
        // A table without rows counts as version 0 and so fails the check.
        const int version = q.next() ? q.value(0).toInt() : 0;
        if (version != VersionBaseAttendue)
            throw ErreurBase(NatureErreurBase::Autre,
                             QStringLiteral("La version de la base de données est incompatible avec la version "
                                            "actuelle ! Version de base de données attendue: %1, version de \"%2\": %3")
                                 .arg(VersionBaseAttendue)
                                 .arg(QDir::toNativeSeparators(fichier))
                                 .arg(version));
    } catch (...) {
        db.close();
        // The local handle is released before removeDatabase, which Qt requires of every handle to
        // the connection.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connexion_);
        throw;
    }
}

BaseEnLecture::~BaseEnLecture()
{
    {
        // Scoped so the handle is gone before removeDatabase.
        QSqlDatabase db = QSqlDatabase::database(connexion_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connexion_);
}

QSqlDatabase BaseEnLecture::db() const
{
    // false: returns the connection without opening it again.
    return QSqlDatabase::database(connexion_, false);
}

// ---- The correction editor ----

SaisieCorrection SaisieDepuisCorrection(double heures)
{
    // Zero parts leave their field empty: 5.5 gives "+", "5", "30"; 0 gives "+" with both fields
    // empty.
    const HeuresMinutes d = DecoupeCorrection(heures);
    SaisieCorrection s;
    s.signe = heures >= 0.0 ? QStringLiteral("+") : QStringLiteral("-");
    if (d.heures != 0)
        s.heures = QString::number(d.heures);
    if (d.minutes != 0)
        s.minutes = QString::number(d.minutes);
    return s;
}

namespace {

QString NormaliseNombre(const QString& t)
{
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    // Unreadable, zero or negative values become "0"; 1 to 9 get a leading zero, so "7" becomes
    // "07".
    if (!ok || v <= 0)
        return QStringLiteral("0");
    if (v < 10)
        return QStringLiteral("0") + QString::number(v);
    return QString::number(v);
}

} // namespace

SaisieCorrection NormaliseSaisie(const SaisieCorrection& s)
{
    SaisieCorrection r;
    // Any sign other than "+" or "-" becomes "+".
    r.signe = (s.signe == QStringLiteral("+") || s.signe == QStringLiteral("-")) ? s.signe : QStringLiteral("+");
    r.heures = NormaliseNombre(s.heures);
    r.minutes = NormaliseNombre(s.minutes);
    return r;
}

std::optional<double> CorrectionDepuisSaisie(const SaisieCorrection& s)
{
    if (s.signe != QStringLiteral("+") && s.signe != QStringLiteral("-"))
        return std::nullopt;
    bool okH = false, okM = false;
    const int h = s.heures.toInt(&okH);
    const int m = s.minutes.toInt(&okM);
    if (!okH || !okM || h < 0 || m < 0)
        return std::nullopt;
    // "-", "05", "45" gives -5.75; minutes are not capped, so "0", "90" gives 1.5.
    const double v = h + m / 60.0;
    return s.signe == QStringLiteral("-") ? -v : v;
}

// ---- Reference dates ----

QString NomChoixDate(ChoixDate c)
{
    switch (c) {
    case ChoixDate::Horloge:
        return QStringLiteral("Horloge");
    case ChoixDate::Alpha:
        return QStringLiteral("Alpha");
    case ChoixDate::Gamma:
        return QStringLiteral("Gamma");
    case ChoixDate::Omega:
        return QStringLiteral("Oméga");
    }
    // Reached only for a value outside the listed choices.
    return QString();
}

QString LegendeBoutonDate(ChoixDate c)
{
    return NomChoixDate(c) + QStringLiteral(":");
}

double CombineDateEtHeure(double jour, double heureDuJour)
{
    // The whole part of jour and the fractional part of heureDuJour. The fraction moves away from
    // zero with the sign of the day: 45000 and 0.5 give 45000.5, while -3 and 0.25 give -3.25.
    const double j = std::trunc(jour);
    const double h = std::fabs(heureDuJour - std::trunc(heureDuJour));
    return j >= 0.0 ? j + h : j - h;
}

} // namespace kelvarinth
