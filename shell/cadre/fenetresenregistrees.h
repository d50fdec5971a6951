// Registers the person, place, country and zone windows with the main window's
// commands ("&Ouvrir...", "&Nouvelles...", "Thème &horaire...", "&Classification...").
#pragma once

namespace kelvarinth {

class HoteTheme;
class TFmPrincipale;

void EnregistrerFenetresEtres(TFmPrincipale& principale);
// "&Pays..." and "&Fuseaux..." (shell/lieux/fenetreslieux.cpp).
void EnregistrerFenetresPays(TFmPrincipale& principale);
// The GNS atlas update and the GNS file import (shell/gns/fenetresgns.cpp).
void EnregistrerFenetresGns(TFmPrincipale& principale);
// The settings dialogs of the "Options" menu (shell/reglages/fenetresreglages.cpp).
void EnregistrerFenetresReglages(TFmPrincipale& principale);
// The solar returns (current, next, previous), the progressed chart and the mundane chart
// (shell/cadre/fenetresthemes.cpp); their windows see the main window through `hote`.
void EnregistrerFenetresThemes(TFmPrincipale& principale, HoteTheme* hote);
// The exchange windows of persons, places and legal time, and the table imports of the
// earlier Windows editions (shell/echange/fenetresechange.cpp).
void EnregistrerFenetresEchange(TFmPrincipale& principale);
// The information on the files, the cleaning of places and the imports of earlier
// editions (shell/maintenance/fenetresmaintenance.cpp).
void EnregistrerFenetresMaintenance(TFmPrincipale& principale);
// "Imprimer deux thèmes sur une page..." (shell/impression/fenetresimpression.cpp).
void EnregistrerFenetresImpression(TFmPrincipale& principale);
// The superposed natal charts and the composite chart, each after the two-person dialog
// (shell/superposes/fenetressuperposes.cpp).
void EnregistrerFenetresSuperposes(TFmPrincipale& principale, HoteTheme* hote);

} // namespace kelvarinth
