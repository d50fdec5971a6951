/*
 * Formats a moment as day/month/year with seconds, and the clock as local time followed by
 * universal time in parentheses.
 */
#include "shell/cadre/horloge.h"

namespace kelvarinth {

QString TexteMoment(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString TexteHorloge(const QDateTime& moment)
{
    return TexteMoment(moment.toLocalTime()) + QStringLiteral(" (") + TexteMoment(moment.toUTC())
           + QStringLiteral(")");
}

} // namespace kelvarinth
