// Registers the person, place, country and zone windows with the main window's
// commands ("&Ouvrir...", "&Nouvelles...", "Thème &horaire...", "&Classification...").
#pragma once

namespace kelvarinth {

class TFmPrincipale;

void EnregistrerFenetresEtres(TFmPrincipale& principale);

} // namespace kelvarinth
