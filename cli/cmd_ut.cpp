// kelvarinth-cli ut: legal time to universal time from the legal-time history of the
// database, as the person windows compute it, for one birth or for a whole file.
//
// The database is read, never written: the user's own database when it exists (the
// history the user may have corrected is the one the program uses), else the template
// beside the program; --base names another file. Opening it read-only, without the data
// module's start-up, creates no folder, copies nothing and leaves alone the work tables
// a running program may be filling.
#include "application.h"
#include "command.h"
#include "json.h"
#include "nombres.h"

#include "data/dberror.h"
#include "data/dossiers.h"
#include "data/legaltime.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>

#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvarinth::cli {

namespace {

// Synopsis shown by help for the two forms of the command: one conversion from options, or one
// conversion per line read from standard input.
constexpr const char* kSynopsis =
    "ut --pays <IdPays> --legal AAAA-MM-JJTHH:MM[:SS] [--lon <longitude>] [--json] [--base <fichier>]\n"
    "  ut --batch [--json] [--base <fichier>]   (lignes IdPays<TAB>date-heure légale[<TAB>longitude])";

// A bad request: its text, without the command's name.
struct Refus : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Values stay as raw text here and are parsed later in Ut, so a bad country, date or longitude
// becomes a usage error before any database is opened.
struct Options {
    bool batch = false, json = false;
    std::optional<std::string> pays, legal, lon, base;
};

// A repeated value option keeps its last value. The checks after the loop enforce the two modes:
// --batch excludes --pays, --legal and --lon, and the single form needs both --pays and --legal,
// with --lon optional.
Options LitOptions(const std::vector<std::string>& args)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto valeur = [&]() -> std::string {
            // An option that needs a value but comes last, such as a trailing "--base", is refused
            // here; otherwise the lambda consumes the next argument by advancing i.
            if (i + 1 >= args.size())
                throw UsageError("valeur manquante après " + a);
            return args[++i];
        };
        if (a == "--json")
            o.json = true;
        else if (a == "--batch")
            o.batch = true;
        else if (a == "--pays")
            o.pays = valeur();
        else if (a == "--legal")
            o.legal = valeur();
        else if (a == "--lon")
            o.lon = valeur();
        else if (a == "--base")
            o.base = valeur();
        else
            throw UsageError("option inconnue « " + a + " » (voir kelvarinth-cli --help)");
    }
    if (o.batch && (o.pays || o.legal || o.lon))
        throw UsageError("--batch lit les demandes sur l'entrée standard : --pays, --legal et --lon n'y ont pas cours");
    // When both are missing, only --pays is named.
    if (!o.batch && (!o.pays || !o.legal))
        throw UsageError(std::string("option obligatoire manquante : ") + (!o.pays ? "--pays" : "--legal"));
    return o;
}

// Trims and upper-cases the code, so " fr " becomes "FR"; empty text or more than four characters
// is refused. A Refus becomes a usage error in the single form and an error answer line in batch
// mode.
QString LitPays(const std::string& t)
{
    const QString p = QString::fromStdString(t).trimmed().toUpper();
    if (p.isEmpty() || p.size() > 4)
        throw Refus("code pays illisible « " + t + " » (IdPays, quatre caractères au plus)");
    return p;
}

// Rejects unreadable text, and also any instant earlier than SecondesDateMini, with the shared
// message for that limit.
Secondes LitLegal(const std::string& t)
{
    const auto s = LitDateHeure(t);
    if (!s)
        throw Refus("date illisible « " + t + " » (attendu AAAA-MM-JJTHH:MM[:SS], heure légale)");
    if (*s < SecondesDateMini())
        throw Refus(MessageAvantDateMini().toStdString());
    return *s;
}

// Reads exactly n characters starting at debut as an int. It fails on an empty span, on a span
// running past the end, or when from_chars stops before the end of the span, so "2x" fails where a
// plain from_chars would read 2.
bool Entier(const std::string& t, std::size_t debut, std::size_t n, int& v)
{
    if (n == 0 || debut + n > t.size())
        return false;
    const auto r = std::from_chars(t.data() + debut, t.data() + debut + n, v);
    return r.ec == std::errc() && r.ptr == t.data() + debut + n;
}

// Decimal degrees, east positive ("2.3333", "-73,98"), or degrees, E/W/O, minutes
// ("2E20", "073O59").
double LitLongitude(const std::string& t)
{
    // Any letter other than E or e makes the value west, that is negative. "2E20": letter at 1, d
    // = 2, m = 20, giving 2.3333. "073O59": letter at 3, d = 73, m = 59, giving -73.9833.
    const std::size_t lettre = t.find_first_of("EeWwOo");
    double v = 0.0;
    if (lettre != std::string::npos) {
        int d = 0, m = 0;
        // The degrees take one to three characters before the letter, and the minutes one or two
        // characters after it, at most 59.
        if (lettre < 1 || lettre > 3 || !Entier(t, 0, lettre, d) || !Entier(t, lettre + 1, t.size() - lettre - 1, m) ||
            t.size() - lettre - 1 > 2 || m > 59)
            throw Refus("longitude illisible « " + t + " »");
        v = d + m / 60.0;
        if (t[lettre] != 'E' && t[lettre] != 'e')
            v = -v;
    } else {
        const std::optional<double> d = LitDecimal(t);
        if (!d)
            throw Refus("longitude illisible « " + t + " »");
        v = *d;
    }
    // Written as a negated comparison so that a NaN, which fails every comparison, is refused
    // along with values beyond ±180.
    if (!(std::fabs(v) <= 180.0))
        throw Refus("longitude hors limites « " + t + " » (±180° au plus)");
    return v;
}

// ---- Answers ----

const char* NomIssue(IssueConversion i)
{
    // Tokens shared by the JSON and line outputs. AucuneDonnee and FuseauIntrouvable both print
    // "aucune-donnee", and the return after the switch covers values outside the enumerators.
    switch (i) {
    case IssueConversion::Reussie:
        return "ok";
    case IssueConversion::Choisir:
        return "choisir";
    case IssueConversion::Inexistante:
        return "inexistante";
    case IssueConversion::HeureLocale:
        return "heure-locale";
    case IssueConversion::PaysInconnu:
        return "pays-inconnu";
    case IssueConversion::AucuneDonnee:
    case IssueConversion::FuseauIntrouvable:
        return "aucune-donnee";
    }
    return "aucune-donnee";
}

// The return after the switch covers values outside the enumerators.
const char* NomSource(SourceCandidat s)
{
    switch (s) {
    case SourceCandidat::Fuseau:
        return "fuseau";
    case SourceCandidat::Regime:
        return "regime";
    case SourceCandidat::HeureLocale:
        return "heure-locale";
    }
    return "fuseau";
}

// Decimal hours of a correction, as applied (to the second), shortest exact form.
std::string Heures(double correction)
{
    // Rounds through SecondesDeCorrection first, so the printed hours match the correction
    // actually applied. For example, 5400 s prints "1.5" and 3600 s prints "1". to_chars without a
    // precision gives the shortest text that reads back to the same double.
    const double v = static_cast<double>(SecondesDeCorrection(correction)) / 3600.0;
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

// JSON value of an optional instant: the bare word null, or the ISO text in quotes.
std::string Quand(const std::optional<Secondes>& s)
{
    if (!s)
        return "null";
    std::string t(1, '"');
    t += TexteIso(*s);
    t += '"';
    return t;
}

// The top-level "ut" and "correction" are null when the conversion gives no single universal time.
// Each candidate carries its own time, correction, source and validity bounds, where a null bound
// is open. The note goes through ChaineJson for escaping.
std::string ReponseJson(const ConversionTU& r)
{
    std::string j = std::string("{\"outcome\": \"") + NomIssue(r.issue) + "\", \"ut\": " + Quand(r.ut) +
                    ", \"correction\": " + (r.ut ? Heures(r.correction) : "null") + ", \"candidats\": [";
    for (std::size_t i = 0; i < r.candidats.size(); ++i) {
        const CandidatTU& c = r.candidats[i];
        j += (i ? ", " : "") + std::string("{\"ut\": \"") + TexteIso(c.ut) + "\", \"correction\": " +
             Heures(c.correction) + ", \"source\": \"" + NomSource(c.source) + "\", \"debut\": " + Quand(c.debut) +
             ", \"fin\": " + Quand(c.fin) + ", \"note\": " + ChaineJson(c.note) + "}";
    }
    return j + "]}";
}

// Uses the same "outcome" key as ReponseJson, so a batch consumer can read one field on every
// line.
std::string ErreurJson(const std::string& message)
{
    return "{\"outcome\": \"erreur\", \"message\": " + ChaineJson(QString::fromStdString(message)) + "}";
}

// One line per answer for files: outcome, universal time, correction, then the
// candidates as "source time correction" separated by "; ".
std::string ReponseLigne(const ConversionTU& r)
{
    // Empty fields are kept when there is no universal time, so every answer line has the same
    // four tab-separated columns.
    std::string l = std::string(NomIssue(r.issue)) + "\t" + (r.ut ? TexteIso(*r.ut) : "") + "\t" +
                    (r.ut ? Heures(r.correction) : "") + "\t";
    for (std::size_t i = 0; i < r.candidats.size(); ++i)
        l += (i ? "; " : "") + std::string(NomSource(r.candidats[i].source)) + " " + TexteIso(r.candidats[i].ut) +
             " " + Heures(r.candidats[i].correction);
    return l;
}

// An open bound is shown as "…", and the note is added only when it is not empty.
std::string Periode(const CandidatTU& c)
{
    std::string p = "du " + (c.debut ? TexteIso(*c.debut) : std::string("…")) + " au " +
                    (c.fin ? TexteIso(*c.fin) : std::string("…"));
    if (!c.note.isEmpty())
        p += ", " + c.note.toStdString();
    return p;
}

// Human-readable form for the single request. The country line appears only when the conversion
// found the country. For local mean time, without a longitude it asks for --lon; with one it
// prints the offset from UT and its negation as the correction. Every other non-success outcome
// prints the conversion's own message, and the candidates follow in all cases.
std::string ReponseTexte(const ConversionTU& r)
{
    std::string t;
    if (r.pays)
        t += "Pays : " + r.pays->nom.toStdString() + " (" + r.pays->idPays.toStdString() + ")\n";
    t += "Heure légale : " + TexteIso(r.legal) + "\n";
    t += std::string("Résultat : ") + NomIssue(r.issue) + "\n";
    switch (r.issue) {
    case IssueConversion::Reussie:
        t += "Correction : " + TexteCorrection(r.correction).toStdString() + "\n";
        break;
    case IssueConversion::HeureLocale:
        if (r.debutPaysAbsent)
            t += "Attention : la date de début de prise en compte des régimes horaires de ce pays est absente du "
                 "fichier.\n";
        if (!r.longitude) {
            t += "Heure locale du lieu de naissance : indiquez sa longitude (--lon).\n";
        } else {
            t += "Décalage / TU : " + TexteDuree(r.decalage).toStdString() + "\n";
            t += "Correctif : " + TexteDuree(-r.decalage).toStdString() + "\n";
        }
        break;
    default:
        t += r.message.toStdString() + "\n";
        break;
    }
    if (r.ut)
        t += "Temps universel : " + TexteIso(*r.ut) + "\n";
    for (const CandidatTU& c : r.candidats)
        t += std::string("  ") + NomSource(c.source) + " : temps universel " + TexteIso(c.ut) + ", correction " +
             TexteCorrection(c.correction).toStdString() + " (" + Periode(c) + ")\n";
    return t;
}

// Splits on every tab and keeps empty fields. "FR\t1900-01-01T12:00\t" gives three columns with an
// empty third, while a line without a tab gives one column, which the caller refuses.
std::vector<std::string> Colonnes(const std::string& ligne)
{
    std::vector<std::string> c;
    std::size_t debut = 0;
    for (;;) {
        const std::size_t tab = ligne.find('\t', debut);
        c.push_back(ligne.substr(debut, tab == std::string::npos ? std::string::npos : tab - debut));
        if (tab == std::string::npos)
            break;
        debut = tab + 1;
    }
    return c;
}

int Ut(const std::vector<std::string>& args)
{
    const Options o = LitOptions(args);
    // Declared before base and source, so it is destroyed after them when the function returns.
    const std::unique_ptr<QCoreApplication> app = ApplicationCoeur();

    // Check the request before opening anything.
    std::optional<QString> pays;
    // Only set and read in the single form; batch mode parses a date per line.
    Secondes legal = 0;
    std::optional<double> longitude;
    if (!o.batch) {
        try {
            pays = LitPays(*o.pays);
            legal = LitLegal(*o.legal);
            if (o.lon)
                longitude = LitLongitude(*o.lon);
        } catch (const Refus& e) {
            // Turns a bad single request into a usage error: one line on standard error and status
            // 2.
            throw UsageError(e.what());
        }
    }

    // --base wins; otherwise FichierHistoirePourLecture picks the file from the program's data
    // folder.
    const QString fichier = o.base ? QString::fromStdString(*o.base)
                                   : FichierHistoirePourLecture(DossierDonneesProgramme());
    // source reads through base.db() and is declared after base, so it is destroyed first.
    BaseEnLecture base(fichier);
    BaseHoraire source(base.db());

    if (!o.batch) {
        const ConversionTU r = ConvertitTempsLegal(source, *pays, legal, longitude);
        // Before the limit date, a warning goes to standard error, but the answer is still printed
        // and the status stays 0.
        if (r.avantDateMini)
            std::cerr << "kelvarinth-cli ut : " << MessageAvantDateMini().toStdString()
                      << " (temps universel antérieur)\n";
        // The text answer already ends each line with "\n", while the JSON object needs one added.
        std::cout << (o.json ? ReponseJson(r) + "\n" : ReponseTexte(r));
        return 0;
    }

    // One answer per line, in order; a bad line gets an error answer and a line on
    // standard error, and the status tells that some lines were refused.
    int refusees = 0;
    // Counts every input line, refused ones included, so the line numbers on standard error match
    // the input file.
    long numero = 0;
    std::string ligne;
    while (std::getline(std::cin, ligne)) {
        ++numero;
        // Drops the carriage return of CRLF files; otherwise it would end up in the last column.
        if (!ligne.empty() && ligne.back() == '\r')
            ligne.pop_back();
        try {
            const auto c = Colonnes(ligne);
            if (c.size() < 2 || c.size() > 3)
                throw Refus("attendu IdPays<TAB>date-heure légale[<TAB>longitude]");
            const QString p = LitPays(c[0]);
            const Secondes l = LitLegal(c[1]);
            std::optional<double> lon;
            // An empty third column means no longitude rather than an unreadable one.
            if (c.size() == 3 && !c[2].empty())
                lon = LitLongitude(c[2]);
            const ConversionTU r = ConvertitTempsLegal(source, p, l, lon);
            if (r.avantDateMini)
                std::cerr << "kelvarinth-cli ut : ligne " << numero << " : " << MessageAvantDateMini().toStdString()
                          << " (temps universel antérieur)\n";
            std::cout << (o.json ? ReponseJson(r) : ReponseLigne(r)) << "\n";
        } catch (const Refus& e) {
            ++refusees;
            std::cerr << "kelvarinth-cli ut : ligne " << numero << " : " << e.what() << "\n";
            // A refused line still gets exactly one output line, so output line N always answers
            // input line N.
            std::cout << (o.json ? ErreurJson(e.what()) : std::string("erreur\t") + e.what()) << "\n";
        }
    }
    std::cout.flush();
    // Status 2, the usage-error status, tells that at least one line was refused, even though the
    // others were answered.
    return refusees ? 2 : 0;
}

// Built during static initialisation, this adds "ut" to the shared command list.
const Register enregistrement("ut", kSynopsis, Ut);

} // namespace

} // namespace kelvarinth::cli
