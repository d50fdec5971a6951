// The user's date and time formats as the program shows and reads dates, and the
// conversion between QDateTime and the calculation core's date-time numbers.
#pragma once

#include <QDateTime>
#include <QString>

namespace kelvarinth {

// A short date format with four year digits: the year token alone is widened, so
// "dd/MM/yy" gives "dd/MM/yyyy" and "yy-MM-dd" gives "yyyy-MM-dd". A format that has
// "yyyy" already, or no year at all, is kept.
QString ForceAnneeQuatreChiffres(const QString& format);

// The formats in use: the default locale's short date (forced to four year digits) and
// its long time format without the time zone; replaceable (start-up, tests).
QString FormatDateCourte();
QString FormatHeureLongue();
void DefinitFormats(const QString& dateCourte, const QString& heureLongue);
// Back to the default locale's formats.
void FormatsParDefaut();

// Date and long time in the user's formats.
QString TexteDateHeureLong(const QDateTime& t);
// Date and time without seconds; a whole day shows its date and " 00:00".
QString TexteDateHeure(const QDateTime& t);

// The calculation core's date-time (days since 30/12/1899, negative whole part with a
// positive time fraction before it) of a wall-clock QDateTime (its fields), and back
// (Qt::UTC timeSpec, see data/fieldtypes.h).
double DateHeureDepuis(const QDateTime& t);
QDateTime QDateTimeDepuis(double dateHeure);

// 1 January 1600 00:00, the earliest accepted birth date-time, and its Julian day.
QDateTime DateMini();
inline constexpr double JourJulienMini = 2305447.5;

} // namespace kelvarinth
