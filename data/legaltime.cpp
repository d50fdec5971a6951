#include "data/legaltime.h"

#include "calc/timeangles.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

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
    a -= m <= 2 ? 1 : 0;
    const std::int64_t ere = (a >= 0 ? a : a - 399) / 400;
    const std::int64_t aer = a - ere * 400;
    const std::int64_t jda = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + j - 1;
    const std::int64_t jde = aer * 365 + aer / 4 - aer / 100 + jda;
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

std::int64_t Div(std::int64_t a, std::int64_t b) // floor division
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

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
    static const Secondes s = SecondesDepuisCivile(1600, 1, 1);
    return s;
}

namespace {

// Reads exactly n digits at p; -1 when one is missing.
template <typename Char>
int Chiffres(const Char* p, std::size_t n)
{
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

std::optional<Secondes> LitHorodatageStocke(QStringView t)
{
    // yyyy-MM-ddTHH:mm:ss[.zzz]
    if (t.size() < 19 || t[4] != u'-' || t[7] != u'-' || t[10] != u'T' || t[13] != u':' || t[16] != u':')
        return std::nullopt;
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
    auto heure = [&](std::size_t i) -> std::optional<std::array<int, 3>> {
        // HH:MM or HH:MM:SS from position i to the end
        const std::size_t n = t.size() - i;
        if ((n != 5 && n != 8) || p[i + 2] != ':' || (n == 8 && p[i + 5] != ':'))
            return std::nullopt;
        return std::array<int, 3>{Chiffres(p + i, 2), Chiffres(p + i + 3, 2), n == 8 ? Chiffres(p + i + 6, 2) : 0};
    };
    if (t.size() >= 16 && t[4] == '-' && t[7] == '-' && (t[10] == 'T' || t[10] == ' ')) {
        const auto h = heure(11);
        if (!h)
            return std::nullopt;
        return Compose(Chiffres(p, 4), Chiffres(p + 5, 2), Chiffres(p + 8, 2), (*h)[0], (*h)[1], (*h)[2]);
    }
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

struct BaseHoraire::Requetes {
    QSqlQuery pays, fuseau, regimes, periodes, regimeAvant, regimeApres, periodeAvant, periodeApres;
    explicit Requetes(const QSqlDatabase& db)
        : pays(db), fuseau(db), regimes(db), periodes(db), regimeAvant(db), regimeApres(db), periodeAvant(db),
          periodeApres(db)
    {
        for (QSqlQuery* q : {&pays, &fuseau, &regimes, &periodes, &regimeAvant, &regimeApres, &periodeAvant,
                             &periodeApres})
            q->setForwardOnly(true);
        Prepare(pays, QStringLiteral("SELECT IdPays, Nom, Anglais, DebutPays, IdZone, DebutZone, Note, IdGNS "
                                     "FROM Pays WHERE IdPays = ?"));
        Prepare(fuseau, QStringLiteral("SELECT IdZone, Appellation, Correction, Meridien, Note "
                                       "FROM Zone WHERE IdZone = ?"));
        Prepare(regimes, QStringLiteral("SELECT DateDebut, DateFin, Correctif, Note FROM PaysEte "
                                        "WHERE IdPays = ? AND DateDebut <= ? AND DateFin >= ? "
                                        "ORDER BY DateDebut, DateFin, Correctif"));
        Prepare(periodes, QStringLiteral("SELECT DateDebut, DateFin, Correctif, Note FROM ZoneEte "
                                         "WHERE IdZoneEte = ? AND DateDebut <= ? AND DateFin >= ? "
                                         "ORDER BY DateDebut, DateFin"));
        Prepare(regimeAvant, QStringLiteral("SELECT DateDebut, DateFin, Correctif, Note FROM PaysEte "
                                            "WHERE IdPays = ? AND DateFin < ? ORDER BY DateFin DESC, DateDebut DESC LIMIT 1"));
        Prepare(regimeApres, QStringLiteral("SELECT DateDebut, DateFin, Correctif, Note FROM PaysEte "
                                            "WHERE IdPays = ? AND DateDebut > ? ORDER BY DateDebut, DateFin LIMIT 1"));
        Prepare(periodeAvant, QStringLiteral("SELECT DateDebut, DateFin, Correctif, Note FROM ZoneEte "
                                             "WHERE IdZoneEte = ? AND DateFin < ? ORDER BY DateFin DESC, DateDebut DESC LIMIT 1"));
        Prepare(periodeApres, QStringLiteral("SELECT DateDebut, DateFin, Correctif, Note FROM ZoneEte "
                                             "WHERE IdZoneEte = ? AND DateDebut > ? ORDER BY DateDebut, DateFin LIMIT 1"));
    }
};

namespace {

std::optional<Secondes> LitSecondes(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    const QString t = v.toString();
    return LitHorodatageStocke(t);
}

// A row with a bound that cannot be read is a damaged row: say so rather than guess.
PeriodeHoraire LitPeriode(const QSqlQuery& q, const char* table)
{
    const auto debut = LitSecondes(q.value(0));
    const auto fin = LitSecondes(q.value(1));
    if (!debut || !fin)
        throw ErreurBase(NatureErreurBase::Autre,
                         QStringLiteral("Date illisible dans la table %1 : « %2 » – « %3 »")
                             .arg(QString::fromLatin1(table), q.value(0).toString(), q.value(1).toString()));
    return {*debut, *fin, q.value(2).toDouble(), LitTexte(q.value(3))};
}

std::vector<PeriodeHoraire> Toutes(QSqlQuery& q, const QString& cle, Secondes t, const char* table)
{
    const QString d = TexteHorodatageStocke(t);
    q.bindValue(0, cle);
    q.bindValue(1, d);
    q.bindValue(2, d);
    Execute(q);
    std::vector<PeriodeHoraire> r;
    while (q.next())
        r.push_back(LitPeriode(q, table));
    q.finish();
    return r;
}

std::optional<PeriodeHoraire> Une(QSqlQuery& q, const QString& cle, Secondes t, const char* table)
{
    q.bindValue(0, cle);
    q.bindValue(1, TexteHorodatageStocke(t));
    Execute(q);
    std::optional<PeriodeHoraire> r;
    if (q.next())
        r = LitPeriode(q, table);
    q.finish();
    return r;
}

} // namespace

BaseHoraire::BaseHoraire(const QSqlDatabase& db) : q_(std::make_unique<Requetes>(db)) {}
BaseHoraire::~BaseHoraire() = default;

std::optional<PaysHoraire> BaseHoraire::pays(const QString& idPays)
{
    QSqlQuery& q = q_->pays;
    q.bindValue(0, idPays);
    Execute(q);
    std::optional<PaysHoraire> r;
    if (q.next()) {
        PaysHoraire p;
        p.idPays = LitTexte(q.value(0));
        p.nom = LitTexte(q.value(1));
        p.anglais = LitTexte(q.value(2));
        p.debutPays = LitSecondes(q.value(3));
        p.idZone = LitTexte(q.value(4));
        p.debutZone = LitSecondes(q.value(5));
        p.note = LitTexte(q.value(6));
        p.idGns = LitTexte(q.value(7));
        r = std::move(p);
    }
    q.finish();
    return r;
}

std::optional<FuseauHoraire> BaseHoraire::fuseau(const QString& idZone)
{
    QSqlQuery& q = q_->fuseau;
    q.bindValue(0, idZone);
    Execute(q);
    std::optional<FuseauHoraire> r;
    if (q.next())
        r = FuseauHoraire{LitTexte(q.value(0)), LitTexte(q.value(1)), LitTexte(q.value(3)), LitTexte(q.value(4)),
                          q.value(2).toDouble()};
    q.finish();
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

Secondes DecalageHeureLocale(double longitudeEst)
{
    // 360 degrees make one day: 240 seconds of time per degree.
    return static_cast<Secondes>(std::llround(longitudeEst * 240.0));
}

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

CandidatTU Candidat(SourceCandidat source, Secondes legal, double correction, const PeriodeHoraire& p)
{
    return {source, AppliqueCorrection(legal, correction), correction, p.debut, p.fin, p.note};
}

// A hole between two rows is a skipped legal time when the universal times on either
// side meet: the clock jumped from the end of one row to the start of the next.
bool Contigus(Secondes finAvant, double correctionAvant, Secondes debutApres, double correctionApres)
{
    return AppliqueCorrection(finAvant, correctionAvant) + 1 == AppliqueCorrection(debutApres, correctionApres);
}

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
    const bool zoneSuivante = p.debutZone && *p.debutZone > L && (!regimeSuivant || *p.debutZone <= regimeSuivant->debut);
    if (zoneSuivante) {
        if (const auto f = source.fuseau(p.idZone)) {
            const auto periodes = source.periodes(p.idZone, *p.debutZone);
            if (!periodes.empty())
                apres = Candidat(SourceCandidat::Fuseau, L, f->correction + periodes.front().correctif, periodes.front());
            else
                apres = CandidatTU{SourceCandidat::Fuseau, AppliqueCorrection(L, f->correction), f->correction,
                                   p.debutZone, std::nullopt, f->note};
            apres->debut = p.debutZone;
        }
    } else if (regimeSuivant) {
        apres = Candidat(SourceCandidat::Regime, L, regimeSuivant->correctif, *regimeSuivant);
    }

    if (apres) {
        const auto regimePrecedent = source.regimeAvant(p.idPays, L);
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
                r.candidats.push_back({SourceCandidat::HeureLocale, L - o, -static_cast<double>(o) / 3600.0,
                                       std::nullopt, p.debutPays, QString()});
            }
            r.candidats.push_back(*apres);
        }
    }
    if (r.issue == IssueConversion::Inexistante) {
        r.message = QString::fromUtf8(MsgHeureInexistante);
    } else {
        r.issue = IssueConversion::AucuneDonnee;
        r.message = QString::fromUtf8(MsgRegimesAbsents);
    }
}

} // namespace

ConversionTU ConvertitTempsLegal(SourceHoraire& source, const QString& idPays, Secondes legal,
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
    if (avantZone && avantPays) {
        r.issue = IssueConversion::HeureLocale;
        r.debutPaysAbsent = !p.debutPays;
        if (r.debutPaysAbsent)
            r.message = MessageDebutPaysAbsent();
        if (longitudeEst) {
            r.decalage = DecalageHeureLocale(*longitudeEst);
            r.correction = -static_cast<double>(r.decalage) / 3600.0;
            r.ut = legal - r.decalage;
        }
        MarqueDateMini(r);
        return r;
    }

    r.regimes = source.regimes(p.idPays, legal);
    r.fuseauPrisEnCompte = p.debutZone && *p.debutZone <= legal;
    if (r.fuseauPrisEnCompte) {
        r.fuseau = source.fuseau(p.idZone);
        r.periodes = source.periodes(p.idZone, legal);
    }

    if (r.regimes.empty() && !r.fuseauPrisEnCompte) {
        TrouAvantFuseau(source, r, longitudeEst);
        MarqueDateMini(r);
        return r;
    }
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
            if (r.regimes.empty() && avant && apres && avant->debut >= *p.debutZone &&
                Contigus(avant->fin, f.correction + avant->correctif, apres->debut, f.correction + apres->correctif)) {
                r.issue = IssueConversion::Inexistante;
                r.message = QString::fromUtf8(MsgHeureInexistante);
                r.candidats = {Candidat(SourceCandidat::Fuseau, legal, f.correction + avant->correctif, *avant),
                               Candidat(SourceCandidat::Fuseau, legal, f.correction + apres->correctif, *apres)};
                MarqueDateMini(r);
                return r;
            }
            lecturesFuseau.push_back({SourceCandidat::Fuseau, AppliqueCorrection(legal, f.correction), f.correction,
                                      p.debutZone, std::nullopt, f.note});
        }
    }
    std::vector<CandidatTU> lecturesRegimes;
    for (const PeriodeHoraire& reg : r.regimes)
        lecturesRegimes.push_back(Candidat(SourceCandidat::Regime, legal, reg.correctif, reg));

    if (!lecturesFuseau.empty() && !lecturesRegimes.empty()) {
        r.issue = IssueConversion::Choisir;
        r.message = QString::fromUtf8(MsgChoixSysteme);
        r.candidats = lecturesRegimes;
        r.candidats.insert(r.candidats.end(), lecturesFuseau.begin(), lecturesFuseau.end());
    } else {
        const auto& lectures = lecturesFuseau.empty() ? lecturesRegimes : lecturesFuseau;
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

// ---- The correction editor ----

SaisieCorrection SaisieDepuisCorrection(double heures)
{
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
    return QString();
}

QString LegendeBoutonDate(ChoixDate c)
{
    return NomChoixDate(c) + QStringLiteral(":");
}

double CombineDateEtHeure(double jour, double heureDuJour)
{
    const double j = std::trunc(jour);
    const double h = std::fabs(heureDuJour - std::trunc(heureDuJour));
    return j >= 0.0 ? j + h : j - h;
}

} // namespace kelvarinth
