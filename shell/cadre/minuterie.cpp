/*
 * Applies an interval to a QTimer, where zero or less means stopped and the flag decides whether a
 * positive interval runs.
 */
#include "shell/cadre/minuterie.h"

#include <QTimer>

namespace kelvarinth {

void DefinirMinuterie(QTimer& minuterie, int intervalleMs, bool actif)
{
    if (intervalleMs <= 0) {
        minuterie.stop();
        return;
    }
    minuterie.setInterval(intervalleMs);
    if (actif)
        minuterie.start();
    else
        minuterie.stop();
}

} // namespace kelvarinth
