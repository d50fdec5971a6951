// Registers the search windows with the main window's "Chercher" commands.
#pragma once

namespace kelvarinth {

class HoteTheme;
class TFmPrincipale;

// Transits, progressions, solar returns, natal phase and moon phases of the current
// person; their windows see the main window through `hote`.
void EnregistrerFenetresRecherches(TFmPrincipale& principale, HoteTheme* hote);

} // namespace kelvarinth
