// Display name of a person beside charts: first name, surname and pseudonym joined with
// single blanks, then capitalised word by word. The standard-library form, for the chart
// library and everything that reads a chart record without Qt.
#pragma once

#include "chart/theme.h"

#include <string>

namespace kelvarinth {

// Each part followed by a blank with its leading blanks removed, so that an empty part
// vanishes with its blank; trailing blanks removed.
std::string JointPreNomPsd(const std::string& prenom, const std::string& nom, const std::string& pseudo);

// UTF-8 text in lower case, then the first letter of each blank-separated word and every
// character after a "-" or an "'" (not at the very end) in upper case. Case mapping covers
// Latin (Basic, Latin-1, Extended-A), Greek and Cyrillic letters.
std::string CapitaliseNomUtf8(const std::string& texte);

// CapitaliseNomUtf8(JointPreNomPsd(...)) of a chart's person block.
std::string NomAffichage(const PersonneTheme& p);

} // namespace kelvarinth
