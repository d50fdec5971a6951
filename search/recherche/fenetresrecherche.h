// Registers the analyses over many charts with the main window: "Dans tou&s les thèmes
// natals..." (TFmRchSimpleNatals), the distribution of the active chart and the
// comparison of the two charts open (search/recherche/).
#pragma once

namespace kelvarinth {

class TFmPrincipale;

void EnregistrerFenetresRecherche(TFmPrincipale& principale);

} // namespace kelvarinth
