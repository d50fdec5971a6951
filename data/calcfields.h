// Calculated fields of the person and place cursors.
#pragma once

#include <QDateTime>
#include <QString>

namespace kelvarinth {

// First name, surname and pseudonym joined by single blanks; a missing part vanishes
// with its blank ("jean-marie o'neil").
QString PreNomPsd(const QString& prenom, const QString& nom, const QString& pseudo);

// Lower case, then the first letter of each blank-separated word and every character
// after "-" or "'" (not at the very end) in upper case ("Jean-Marie O'Neil").
QString CapitaliseNom(const QString& texte);

// The person's line "name legal (universal) town"; with no legal time
// "name (TU:universal) town". Times as TexteDateHeure (data/dateformats.h).
QString CoordCompletes(const QString& preNomPsd, const QDateTime& tpsLegal,
                       const QDateTime& tpsUniversel, const QString& natVille);

// "PARIS 48°52' Nord  002°20' Est": name, packed latitude and longitude with their
// hemispheres, two blanks between latitude and longitude.
QString Nomlatlong(const QString& nom, const QString& latitude, const QString& longitude,
                   bool latNord, bool longEst);

} // namespace kelvarinth
