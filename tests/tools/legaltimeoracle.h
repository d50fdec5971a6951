// Checks the legal-time conversion over the generated template against the tz
// database's own answer for the same legal time (date/tz.h over the OS database):
// one reading, both readings of a repeated hour, none for a skipped one.
#pragma once

#include "data/legaltime.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace kelvarinth::essai {

struct BilanZone {
    long conversions = 0;
    long accords = 0;
    // The end of local mean time where the clocks went back: the tz database has two
    // readings (mean time and the new clock), the tables one (the new clock).
    long limiteConnue = 0;
    long desaccords = 0;
    std::vector<std::string> exemples; // the first disagreements, readable
};

// The legal times tried for a zone: `aleatoires` spread at random (fixed seed) from
// a day before the end of local mean time to the end of 2037, plus the seconds and
// minutes around both clocks of every change.
std::vector<Secondes> TempsAEssayer(const std::string& zone, int aleatoires, std::uint32_t graine);

// Converts each legal time with the country row of the zone (Pays.Note) and compares.
// Local mean time is computed from the longitude whose offset is the zone's own mean
// time, so that the two sides agree before the end of local mean time too.
BilanZone VerifieZone(SourceHoraire& base, const QString& idPays, const std::string& zone,
                      const std::vector<Secondes>& temps);

} // namespace kelvarinth::essai
