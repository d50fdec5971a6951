// The legal-time history of one IANA zone, read from the time zone database the
// operating system ships, and its mapping onto the template's tables:
//   - a period is a run of constant UT offset (and summer flag); each row's bounds are
//     legal times on that row's own clock: start = start instant + offset, end = next
//     change instant + offset - 1 second;
//   - DebutPays is the end of local mean time on the earlier of the two clocks;
//   - the zone starts (DebutZone) with the last run of constant standard offset, its
//     Correction is minus that offset; ZoneEte covers every period from there on, the
//     standard ones with Correctif 0, the last one ending 9999-12-31 23:59:59;
//   - PaysEte holds the runs of constant total offset between DebutPays and DebutZone.
// Transitions come from the compiled zone files (date/tz.h over the OS database); the
// standard offset, which the compiled files do not keep, from tzdata.zi's zone lines.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kelvarinth::tzgen {

// Seconds from 30/12/1899 00:00 (the system's origin), as data/legaltime.h counts them.
using Secondes = std::int64_t;
inline constexpr Secondes Unix1899 = 25569LL * 86400; // 1970-01-01 - 1899-12-30
inline constexpr Secondes Jamais = INT64_MIN;          // start of the first period

struct Periode {
    Secondes debutUT = Jamais;  // instant the period starts, UT
    int decalage = 0;           // UT offset in seconds (legal = UT + decalage)
    int standard = 0;           // standard offset in seconds
    bool ete = false;           // the database's summer flag
    std::string abrev;
};

// The zone lines of tzdata.zi (standard offset and end of each line), by zone name,
// links resolved.
class LignesZones {
public:
    struct Ligne {
        int standard = 0;
        bool finie = false;      // the last line has no end
        Secondes finLocale = 0;  // end on the line's own clock (seconds from 1970)
        char base = 'w';         // 'w' wall clock, 's' standard time, 'u' universal time
    };
    // Throws std::runtime_error when the file cannot be read or a line is malformed.
    explicit LignesZones(const std::string& fichierZi);
    const std::vector<Ligne>& lignes(const std::string& zone) const; // throws when unknown
    const std::string& version() const { return version_; }

private:
    std::map<std::string, std::vector<Ligne>> zones_;
    std::map<std::string, std::string> liens_;
    std::string version_;
};

// Every period of a zone up to the end of anneeFin, standard offsets filled in from the
// zone lines. incoherences counts the periods whose summer flag disagrees with the
// standard offset found (a non-summer period whose offset is not the standard one).
std::vector<Periode> PeriodesZone(const std::string& zone, const LignesZones& lignes, int anneeFin,
                                  int* incoherences = nullptr);

// One row of ZoneEte or PaysEte; bounds are legal times.
struct Ligne {
    Secondes debut = 0, fin = 0;
    int correctifSecondes = 0; // minus the offset (PaysEte) or minus the summer shift (ZoneEte)
    std::string note;
};

struct HistoireZone {
    Secondes debutPays = 0;
    Secondes debutZone = 0;
    int standard = 0;              // the zone's standard offset, seconds
    std::string abrevStandard;     // its abbreviation (Zone.Note)
    std::vector<Ligne> zoneEte;
    std::vector<Ligne> paysEte;
    bool finHeureMoyenneRecule = false; // clocks went back when local mean time ended
    int decalageHeureMoyenne = 0;  // offset of the last local mean time period
};

// Last second of the last ZoneEte row.
Secondes FinDesTemps();

// The mapping; throws std::runtime_error when the zone has no local mean time to end or
// no period after it.
HistoireZone Construit(const std::vector<Periode>& periodes);

// The reference meridian of a standard offset, packed like the system's longitudes:
// DDDMM and "E" or "O" ("01500E", "07500O", "08230E").
std::string MeridienDe(int standardSecondes);

// The tz database version ("2025b") from the first line of tzdata.zi.
std::string VersionTzdata(const std::string& fichierZi);

} // namespace kelvarinth::tzgen
