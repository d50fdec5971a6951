// Date-and-time texts of the clock and of the reports.
#pragma once

#include <QDateTime>
#include <QString>

namespace kelvarinth {

// The platform's date-and-time text of a moment, with seconds ("13/12/2025 09:05:07").
QString TexteMoment(const QDateTime& moment);
// The clock of the tool bar: the local date and time, then the universal date and
// time in parentheses.
QString TexteHorloge(const QDateTime& moment);

} // namespace kelvarinth
