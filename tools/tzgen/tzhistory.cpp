/*
 * Turns the compiled time zone text (tzdata.zi) and the date library's transition data into the
 * rows of the legal-time history. LignesZones reads each zone's lines with their standard offset
 * and end, plus link lines for aliases; PeriodesZone then walks the library's offset periods up to
 * a final year and gives each period the standard offset of the zone line in force at its start.
 * Construit drops the leading local mean time and splits the rest into country rows before the
 * current standard offset and zone rows after it, each dated on its own local clock with the
 * Unix1899 shift. A LignesZones is thus needed before PeriodesZone, whose output feeds Construit.
 */
#include "tzhistory.h"

#include <date/tz.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kelvarinth::tzgen {

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date: years start in March so the leap day falls
// last, then count in 400-year eras of 146097 days. Trace for 1970-01-01: a=1969, ere=4, aer=369,
// jda=306, jde=135080, and 4*146097+135080-719468 = 0.
std::int64_t JoursDepuis1970(std::int64_t a, int m, int j)
{
    a -= m <= 2 ? 1 : 0;
    const std::int64_t ere = (a >= 0 ? a : a - 399) / 400;
    const std::int64_t aer = a - ere * 400;
    const std::int64_t jda = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + j - 1;
    const std::int64_t jde = aer * 365 + aer / 4 - aer / 100 + jda;
    return ere * 146097 + jde - 719468;
}

int JoursDuMois(std::int64_t a, int m)
{
    static const int n[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    const bool bis = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
    return n[m - 1] + (m == 2 && bis ? 1 : 0);
}

// 0 = Sunday.
int JourSemaine(std::int64_t jours1970)
{
    // Day 0 was a Thursday, hence +4; the +7 keeps negative remainders positive, so day -1 gives
    // (-1+7+4)%7 = 3, Wednesday.
    return static_cast<int>(((jours1970 % 7) + 7 + 4) % 7);
}

// True when abrege is a non-empty, case-insensitive prefix of nom, so "mar" matches "March"; the
// '\0' test stops when abrege runs past nom's end.
bool Prefixe(const std::string& abrege, const char* nom)
{
    if (abrege.empty())
        return false;
    for (std::size_t i = 0; i < abrege.size(); ++i) {
        if (nom[i] == '\0' || std::tolower(static_cast<unsigned char>(abrege[i])) !=
                                  std::tolower(static_cast<unsigned char>(nom[i])))
            return false;
    }
    return true;
}

int Mois(const std::string& t)
{
    static const char* noms[] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
    // Every month is tried so an abbreviation fitting two, such as "Ju", throws instead of taking
    // the first; the result runs from 1 to 12.
    int trouve = 0;
    for (int i = 0; i < 12; ++i)
        if (Prefixe(t, noms[i])) {
            if (trouve)
                throw std::runtime_error("mois ambigu : " + t);
            trouve = i + 1;
        }
    if (!trouve)
        throw std::runtime_error("mois illisible : " + t);
    return trouve;
}

int Jour(const std::string& t)
{
    static const char* noms[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // Same 0-is-Sunday scale as JourSemaine; "T" or "S" fit two days and throw.
    int trouve = -1;
    for (int i = 0; i < 7; ++i)
        if (Prefixe(t, noms[i])) {
            if (trouve >= 0)
                throw std::runtime_error("jour ambigu : " + t);
            trouve = i;
        }
    if (trouve < 0)
        throw std::runtime_error("jour illisible : " + t);
    return trouve;
}

// "[-]h[:mm[:ss]]" in seconds.
int Duree(const std::string& t)
{
    // A lone "-" means zero. A leading minus negates the whole value: "-0:30" gives -1800, "2:30"
    // gives 9000, and missing minutes or seconds count as zero.
    if (t.empty() || t == "-")
        return 0;
    const bool neg = t[0] == '-';
    std::istringstream is(neg ? t.substr(1) : t);
    int h = 0, m = 0, s = 0;
    char c = 0;
    if (!(is >> h))
        throw std::runtime_error("durée illisible : " + t);
    if (is >> c && c == ':') {
        is >> m;
        if (is >> c && c == ':')
            is >> s;
    }
    const int v = h * 3600 + m * 60 + s;
    return neg ? -v : v;
}

// The UNTIL columns of a zone line: year [month [day [time]]], as seconds from 1970 on
// the clock named by the suffix of the time.
void LitFin(const std::vector<std::string>& champs, std::size_t i, LignesZones::Ligne& l)
{
    // No fields left means the line has no end, as the last line of a zone.
    if (i >= champs.size()) {
        l.finie = false;
        return;
    }
    l.finie = true;
    const std::int64_t annee = std::stoll(champs[i]);
    const int mois = i + 1 < champs.size() ? Mois(champs[i + 1]) : 1;
    std::int64_t jours;
    if (i + 2 < champs.size()) {
        const std::string& j = champs[i + 2];
        // "lastSun" starts at the month's last day and steps back to that weekday; "Sun>=8" starts
        // on the 8th and steps forward, "Sun<=25" on the 25th and steps back; the number is read
        // two characters after '<' or '>' to skip the '='.
        if (j.rfind("last", 0) == 0) {
            const int js = Jour(j.substr(4));
            jours = JoursDepuis1970(annee, mois, JoursDuMois(annee, mois));
            while (JourSemaine(jours) != js)
                --jours;
        } else if (const auto p = j.find_first_of("<>"); p != std::string::npos) {
            const int js = Jour(j.substr(0, p));
            const int n = std::stoi(j.substr(p + 2));
            jours = JoursDepuis1970(annee, mois, n);
            while (JourSemaine(jours) != js)
                jours += j[p] == '>' ? 1 : -1;
        } else {
            jours = JoursDepuis1970(annee, mois, std::stoi(j));
        }
    } else {
        jours = JoursDepuis1970(annee, mois, 1);
    }
    int heure = 0;
    l.base = 'w';
    if (i + 3 < champs.size()) {
        std::string t = champs[i + 3];
        // A trailing letter names the clock: s standard, u, g or z universal, anything else wall
        // time; the letter is removed before Duree reads the time.
        if (!t.empty() && std::isalpha(static_cast<unsigned char>(t.back()))) {
            const char s = t.back();
            t.pop_back();
            l.base = (s == 's') ? 's' : (s == 'u' || s == 'g' || s == 'z') ? 'u' : 'w';
        }
        heure = Duree(t);
    }
    // Still a reading on the named clock, in seconds from 1970; PeriodesZone turns it into a
    // universal instant.
    l.finLocale = jours * 86400 + heure;
}

std::vector<std::string> Champs(const std::string& ligne)
{
    std::vector<std::string> c;
    std::istringstream is(ligne);
    std::string m;
    while (is >> m) {
        if (m[0] == '#')
            break;
        c.push_back(m);
    }
    return c;
}

} // namespace

std::string VersionTzdata(const std::string& fichierZi)
{
    std::ifstream f(fichierZi);
    std::string l;
    if (!f || !std::getline(f, l))
        throw std::runtime_error("Fichier illisible : " + fichierZi);
    const std::string prefixe = "# version ";
    if (l.rfind(prefixe, 0) != 0)
        throw std::runtime_error("Version absente de " + fichierZi);
    return l.substr(prefixe.size());
}

LignesZones::LignesZones(const std::string& fichierZi)
{
    // The version is read first on its own stream, so a file without it fails before any parsing.
    version_ = VersionTzdata(fichierZi);
    std::ifstream f(fichierZi);
    std::string l;
    std::vector<Ligne>* courante = nullptr;
    int numero = 0;
    while (std::getline(f, l)) {
        ++numero;
        const auto c = Champs(l);
        if (c.empty())
            continue;
        try {
            // "Z name offset rules format [until]" puts the end fields from index 5; continuation
            // lines lack the first two words, so theirs start at 3.
            if (c[0] == "Z") {
                if (c.size() < 5)
                    throw std::runtime_error("ligne de zone incomplète");
                courante = &zones_[c[1]];
                Ligne z;
                z.standard = Duree(c[2]);
                LitFin(c, 5, z);
                courante->push_back(z);
                // A line without an end closes the zone; later lines with no keyword are ignored
                // until the next Z line.
                if (!z.finie)
                    courante = nullptr;
            } else if (c[0] == "L" || c[0] == "R") {
                // "L target alias" records the alias; L and R lines both end any zone in progress.
                if (c[0] == "L" && c.size() >= 3)
                    liens_[c[2]] = c[1];
                courante = nullptr;
            } else if (courante) {
                if (c.size() < 3)
                    throw std::runtime_error("ligne de continuation incomplète");
                Ligne z;
                z.standard = Duree(c[0]);
                LitFin(c, 3, z);
                courante->push_back(z);
                if (!z.finie)
                    courante = nullptr;
            }
        } catch (const std::exception& e) {
            throw std::runtime_error(fichierZi + ":" + std::to_string(numero) + " : " + e.what());
        }
    }
}

const std::vector<LignesZones::Ligne>& LignesZones::lignes(const std::string& zone) const
{
    std::string nom = zone;
    // Links are followed for at most eight steps, so a long chain or a loop of aliases ends in the
    // not-found error.
    for (int i = 0; i < 8; ++i) {
        if (const auto z = zones_.find(nom); z != zones_.end())
            return z->second;
        const auto l = liens_.find(nom);
        if (l == liens_.end())
            break;
        nom = l->second;
    }
    throw std::runtime_error("Zone absente de tzdata.zi : " + zone);
}

std::vector<Periode> PeriodesZone(const std::string& zone, const LignesZones& lignes, int anneeFin,
                                  int* incoherences)
{
    using namespace std::chrono;
    const date::time_zone* z = date::locate_zone(zone);
    const date::sys_seconds fin{date::sys_days{date::year{anneeFin + 1} / 1 / 1}};
    std::vector<Periode> p;
    // Starting from year 1000 makes the first period the zone's earliest; it gets Jamais as its
    // start, and the loop stops with the period that reaches 1 January of anneeFin + 1.
    date::sys_info i = z->get_info(date::sys_seconds{date::sys_days{date::year{1000} / 1 / 1}});
    for (;;) {
        Periode q;
        q.debutUT = p.empty() ? Jamais : i.begin.time_since_epoch().count();
        q.decalage = static_cast<int>(i.offset.count());
        q.ete = i.save != minutes{0};
        q.abrev = i.abbrev;
        p.push_back(q);
        if (i.end >= fin)
            break;
        i = z->get_info(i.end);
    }

    // The end of each zone line as a universal instant.
    const auto& l = lignes.lignes(zone);
    // INT64_MAX stands for the open last line, and stays for any line whose end is never computed.
    std::vector<Secondes> finsUT(l.size(), INT64_MAX);
    for (std::size_t k = 0; k + 1 < l.size(); ++k) {
        const auto& ligne = l[k];
        if (ligne.base == 'u') {
            finsUT[k] = ligne.finLocale;
        } else if (ligne.base == 's') {
            finsUT[k] = ligne.finLocale - ligne.standard;
        } else {
            // Wall clock: the offset in force just before the end.
            finsUT[k] = ligne.finLocale - ligne.standard;
            for (std::size_t j = 0; j < p.size(); ++j) {
                const Secondes ut = ligne.finLocale - p[j].decalage;
                const Secondes suivant = j + 1 < p.size() ? p[j + 1].debutUT : INT64_MAX;
                if (p[j].debutUT < ut && ut - 1 < suivant) {
                    finsUT[k] = ut;
                    break;
                }
            }
        }
    }
    int n = 0;
    std::size_t k = 0;
    for (Periode& q : p) {
        while (k + 1 < l.size() && q.debutUT != Jamais && finsUT[k] <= q.debutUT)
            ++k;
        q.standard = l[k].standard;
        if (!q.ete && q.decalage != q.standard)
            ++n;
    }
    if (incoherences)
        *incoherences = n;
    return p;
}

Secondes FinDesTemps()
{
    // Last second of 9999-12-31 counted from 1899-12-30, since 25569 days separate that date from
    // 1970-01-01.
    return (JoursDepuis1970(9999, 12, 31) + 25569) * 86400 + 86399;
}

namespace {

bool HeureMoyenne(const Periode& p)
{
    // LMT and "-00" periods count as local mean time, before any legal time.
    return p.abrev == "LMT" || p.abrev == "-00";
}

std::string NoteDe(const std::vector<Periode>& p, std::size_t a, std::size_t b, bool zone)
{
    std::vector<std::string> abrevs;
    for (std::size_t i = a; i < b; ++i)
        if (std::find(abrevs.begin(), abrevs.end(), p[i].abrev) == abrevs.end())
            abrevs.push_back(p[i].abrev);
    std::string n;
    for (const auto& x : abrevs)
        n += (n.empty() ? "" : "/") + x;
    if (zone) {
        const int ecart = p[a].decalage - p[a].standard;
        if (ecart > 0)
            n += ", heure d'été";
        else if (ecart < 0)
            n += ", heure d'hiver";
    } else if (p[a].ete) {
        n += ", heure d'été";
    }
    return n.size() > 80 ? n.substr(0, 80) : n;
}

// Rows over the periods [a, b): one per run of equal key; each row ends one second
// before the next run (or the period b) starts on its own clock, the last one at
// `finDerniere` when b is the end.
template <typename Cle>
std::vector<Ligne> Lignes(const std::vector<Periode>& p, std::size_t a, std::size_t b, Cle cle, bool zone)
{
    std::vector<Ligne> r;
    std::size_t i = a;
    while (i < b) {
        std::size_t j = i + 1;
        while (j < b && cle(p[j]) == cle(p[i]))
            ++j;
        Ligne l;
        // The end is read on the row's own clock, not the next one's, so when the clock goes back
        // at the switch the row still ends one second before the switch as this row's clock reads
        // it.
        l.debut = p[i].debutUT + p[i].decalage + Unix1899;
        l.fin = j < p.size() ? p[j].debutUT + p[i].decalage + Unix1899 - 1 : FinDesTemps();
        // Zone rows store minus the gap to standard time, country rows minus the whole offset:
        // offset +7200 with standard +3600 gives -3600 and -7200, written later as -1.0 and -2.0
        // hours.
        l.correctifSecondes = zone ? -(p[i].decalage - p[i].standard) : -p[i].decalage;
        l.note = NoteDe(p, i, j, zone);
        r.push_back(l);
        i = j;
    }
    return r;
}

} // namespace

HistoireZone Construit(const std::vector<Periode>& p)
{
    std::size_t k = 0;
    while (k < p.size() && HeureMoyenne(p[k]))
        ++k;
    if (k == 0)
        throw std::runtime_error("pas d'heure moyenne locale au début de la zone");
    if (k == p.size())
        throw std::runtime_error("aucune heure légale après l'heure moyenne locale");

    HistoireZone h;
    h.decalageHeureMoyenne = p[k - 1].decalage;
    // True when legal time starts at a lower offset than local mean time, that is when the clock
    // went back.
    h.finHeureMoyenneRecule = p[k].decalage < p[k - 1].decalage;
    // For switch instant T with old offset o1 and new offset o2, this takes the lower of T+o1 and
    // T+o2, the earliest local reading of the switch.
    h.debutPays = p[k].debutUT + std::min(p[k - 1].decalage, p[k].decalage) + Unix1899;

    const std::size_t n = p.size();
    h.standard = p[n - 1].standard;
    std::size_t z = n - 1;
    // z steps back over the trailing run sharing the current standard offset, never below k, so
    // debutZone is when that standard offset began locally.
    while (z > k && p[z - 1].standard == h.standard)
        --z;
    h.debutZone = p[z].debutUT + p[z].decalage + Unix1899;
    for (std::size_t i = n; i-- > z;)
        if (p[i].decalage == p[i].standard) {
            h.abrevStandard = p[i].abrev;
            break;
        }
    if (h.abrevStandard.empty())
        h.abrevStandard = p[n - 1].abrev;

    // Periods before z become country rows, one per run of equal offset; periods from z on become
    // zone rows, split also when the summer flag changes.
    h.paysEte = Lignes(p, k, z, [](const Periode& q) { return q.decalage; }, false);
    h.zoneEte = Lignes(p, z, n, [](const Periode& q) { return std::make_pair(q.decalage, q.ete); }, true);
    return h;
}

std::string MeridienDe(int standardSecondes)
{
    // One minute of arc is four seconds of time.
    long minutesArc = std::lround(standardSecondes / 4.0);
    bool est = minutesArc >= 0;
    minutesArc = std::labs(minutesArc);
    // Past 180 degrees the meridian is taken on the other side: 46800 s (+13 h) gives 11700 arc
    // minutes, 195° east, written "16500O", while 3600 s gives "01500E".
    if (minutesArc > 180 * 60) {
        minutesArc = 360 * 60 - minutesArc;
        est = !est;
    }
    const int degres = static_cast<int>(minutesArc / 60);
    const int minutes = static_cast<int>(minutesArc % 60);
    char b[32];
    std::snprintf(b, sizeof b, "%03d%02d%c", degres, minutes, est ? 'E' : 'O');
    return b;
}

} // namespace kelvarinth::tzgen
