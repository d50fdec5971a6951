// Timers with the meaning the program gives to an interval: 0 (or less) stops the
// timer, where a QTimer with interval 0 would fire at every turn of the event loop.
#pragma once

class QTimer;

namespace kelvarinth {

// Sets the interval in milliseconds; 0 or less stops the timer. A positive interval
// (re)starts it when actif is true and leaves it stopped otherwise.
void DefinirMinuterie(QTimer& minuterie, int intervalleMs, bool actif = true);

} // namespace kelvarinth
