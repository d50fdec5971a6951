// Registers the analyses over many charts with the main window: "Dans tou&s les thèmes
// natals..." (TFmRchSimpleNatals), the distribution of the active chart and the
// comparison of the two charts open (search/recherche/).
#pragma once

class QWidget;

namespace kelvarinth {

class TFmPrincipale;
struct Theme;

// "Dans tou&s les thèmes natals..." always; "&Comparaison de thèmes..." while two chart
// windows are open: the active one's person first, the other's second (until the
// two-person dialog chooses them).
void EnregistrerFenetresRecherche(TFmPrincipale& principale);

// The distribution window of a chart; null for a chart that has none.
QWidget* CreerFenetreRepartition(const Theme& th);

} // namespace kelvarinth
