/*
 * Reads each zone's history from the tz database, builds legal times to try around it, and
 * compares the tables' conversion with tz's answer for the same local time. Lit walks tz's periods
 * from year 1000 to 2038 and keeps the changes from the end of local mean time on. TempsAEssayer
 * draws random times plus neighbours of each change. VerifieZone turns tz's local_info into the
 * set of expected UT values and counts agreements, disagreements and the known mean-time limit.
 */
#include "legaltimeoracle.h"

#include <date/tz.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>
#include <sstream>

namespace kelvarinth::essai {

namespace {

// 25569 days separate 30/12/1899 from 01/01/1970. Adding this value turns Unix seconds into the
// program's seconds; subtracting it goes back.
constexpr Secondes Unix1899 = 25569LL * 86400;

bool HeureMoyenne(const std::string& abrev)
{
    return abrev == "LMT" || abrev == "-00";
}

struct Changement {
    Secondes instant; // UT, seconds from 30/12/1899
    int avant, apres; // offsets
};

struct Histoire {
    std::vector<Changement> changements; // from the end of local mean time on
    int heureMoyenne = 0;                // offset of the last mean-time period
};

Histoire Lit(const std::string& zone)
{
    const date::time_zone* z = date::locate_zone(zone);
    const date::sys_seconds fin{date::sys_days{date::year{2038} / 1 / 1}};
    date::sys_info i = z->get_info(date::sys_seconds{date::sys_days{date::year{1000} / 1 / 1}});
    Histoire h;
    bool moyenne = true;
    while (i.end < fin) {
        const date::sys_info j = z->get_info(i.end);
        // The end of mean time is the first period with a mean-time abbreviation followed by one
        // without. That change and every later one is recorded, so changements starts with it.
        if (moyenne && HeureMoyenne(i.abbrev) && !HeureMoyenne(j.abbrev)) {
            moyenne = false;
            // This offset is in seconds. VerifieZone divides it by 240 (86400 s / 360°) to get the
            // longitude whose mean time matches, e.g. 561 s gives 2.3375°.
            h.heureMoyenne = static_cast<int>(i.offset.count());
        }
        if (!moyenne)
            h.changements.push_back({i.end.time_since_epoch().count() + Unix1899, static_cast<int>(i.offset.count()),
                                     static_cast<int>(j.offset.count())});
        i = j;
    }
    return h;
}

std::string Texte(Secondes s)
{
    return TexteIso(s);
}

} // namespace

std::vector<Secondes> TempsAEssayer(const std::string& zone, int aleatoires, std::uint32_t graine)
{
    const Histoire h = Lit(zone);
    std::vector<Secondes> t;
    // A zone with no change from mean time gives no times to try.
    if (h.changements.empty())
        return t;
    const Changement& premier = h.changements.front();
    // Starts one day before the earlier of the two clock readings at the first change, so that
    // mean time is tried too.
    const Secondes debut = premier.instant + std::min(premier.avant, premier.apres) - SecondesParJour;
    const Secondes fin = SecondesDepuisCivile(2037, 12, 31, 23, 59, 59);
    std::mt19937_64 alea(graine);
    std::uniform_int_distribution<Secondes> uniforme(debut, fin);
    for (int i = 0; i < aleatoires; ++i)
        t.push_back(uniforme(alea));
    static const Secondes ecarts[] = {-3600, -61, -60, -1, 0, 1, 59, 60, 3600};
    for (const Changement& c : h.changements)
        for (const Secondes horloge : {c.instant + c.avant, c.instant + c.apres})
            for (const Secondes e : ecarts)
                if (horloge + e <= fin)
                    t.push_back(horloge + e);
    return t;
}

BilanZone VerifieZone(SourceHoraire& base, const QString& idPays, const std::string& zone,
                      const std::vector<Secondes>& temps)
{
    const date::time_zone* z = date::locate_zone(zone);
    const double longitude = Lit(zone).heureMoyenne / 240.0;
    BilanZone b;
    for (const Secondes L : temps) {
        ++b.conversions;
        // L is a legal time in the program's seconds; tz's local_seconds count from 1970.
        const date::local_info li = z->get_info(date::local_seconds{std::chrono::seconds{L - Unix1899}});
        std::set<Secondes> attendu;
        if (li.result == date::local_info::unique) {
            attendu = {L - li.first.offset.count()};
        } else {
            // For a repeated or skipped reading, tz's two offsets give two UT values. A local time
            // minus its offset is UT.
            attendu = {L - li.first.offset.count(), L - li.second.offset.count()};
        }

        const ConversionTU r = ConvertitTempsLegal(base, idPays, L, longitude);
        std::set<Secondes> obtenu;
        for (const CandidatTU& c : r.candidats)
            obtenu.insert(c.ut);
        bool accord = false;
        switch (li.result) {
        case date::local_info::unique:
            accord = (r.issue == IssueConversion::Reussie || r.issue == IssueConversion::HeureLocale) && r.ut &&
                     attendu.count(*r.ut) == 1;
            break;
        case date::local_info::ambiguous:
            accord = r.issue == IssueConversion::Choisir && obtenu == attendu;
            // When the repeated reading sits at the end of mean time and the tables give one of
            // tz's two answers, it is counted as the known limit, and neither as an agreement nor
            // a disagreement.
            if (!accord && r.issue == IssueConversion::Reussie && r.ut && attendu.count(*r.ut) == 1 &&
                HeureMoyenne(li.first.abbrev)) {
                ++b.limiteConnue;
                continue;
            }
            break;
        case date::local_info::nonexistent:
            accord = r.issue == IssueConversion::Inexistante && obtenu == attendu;
            break;
        }
        if (accord) {
            ++b.accords;
            continue;
        }
        ++b.desaccords;
        // Only the first five disagreements are kept as text; the count covers them all.
        if (b.exemples.size() < 5) {
            std::ostringstream o;
            o << zone << " " << Texte(L) << " : tz "
              << (li.result == date::local_info::unique      ? "unique"
                  : li.result == date::local_info::ambiguous ? "double"
                                                             : "inexistante")
              << " {";
            for (const Secondes u : attendu)
                o << " " << Texte(u);
            o << " }, tables issue " << static_cast<int>(r.issue) << " {";
            if (r.ut)
                o << " " << Texte(*r.ut);
            for (const Secondes u : obtenu)
                o << " " << Texte(u);
            o << " }";
            b.exemples.push_back(o.str());
        }
    }
    return b;
}

} // namespace kelvarinth::essai
