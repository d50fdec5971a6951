// How the main window talks to its child windows. Chart and result windows live in
// libraries that come before the shell and include none of its headers, so the main
// window reaches them through Qt properties and slots of the widget placed in each
// QMdiSubWindow; a window offers only what it supports, and the main window enables
// a command only when the active child offers it.
//
// Properties read by the main window:
//   "occupee"     bool  a search or another long step runs inside the event loop: the
//                       main window refuses to close until it ends
//   "typeTheme"   int   chart type code of a chart or result window (absent: other window)
//   "graphique"   bool  a graphic chart window (a wheel)
//   "resultat"    bool  a result window (table of search results)
//   "deuxThemes"  bool  a two-chart window
//   "zoom"        int   zoom of the drawing, -5 .. 5 (written by the tool bar)
//   "vitesse"     int   animation speed 1 .. 300 (written by the tool bar)
//   "sens"        int   animation: -1 backward, 0 stopped, 1 forward (written by the tool bar)
// Slots called by the main window (each optional):
//   MettreAJour()              recompute and redraw after a change of option
//   Imprimer()                 "Imprimer le contenu..."
//   CopieEcran()               "Copie d'écran de la fenêtre..."
//   ExporterMetafile()         "Exporter le graphisme en métafile..."
//   ExporterPositionsExcel()   "Exporter les positions vers Excel..."
//   ExporterResultatsExcel()   "Exporter les résultats vers Excel..."
//   ExporterResultatsTexte()   "Exporter les résultats en texte..."
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QVariant>

namespace kelvarinth {

inline constexpr char ProprieteOccupee[] = "occupee";
inline constexpr char ProprieteTypeTheme[] = "typeTheme";
inline constexpr char ProprieteGraphique[] = "graphique";
inline constexpr char ProprieteResultat[] = "resultat";
inline constexpr char ProprieteDeuxThemes[] = "deuxThemes";
inline constexpr char ProprieteZoom[] = "zoom";
inline constexpr char ProprieteVitesse[] = "vitesse";
inline constexpr char ProprieteSens[] = "sens";

// Chart type codes the main window tells apart.
inline constexpr int TypeComparaison = 6;
inline constexpr int TypeListeLunaisons = 10;
inline constexpr int TypePremierResultat = 18;  // searches and result tables: 18 .. 40
inline constexpr int TypeDernierResultat = 40;
inline constexpr int TypeRechercheRevSol = 21;
inline constexpr int TypePremiereRepartition = 26;  // distribution tables: 26 .. 37
inline constexpr int TypeDerniereRepartition = 37;
inline constexpr int TypeRevLunaireSurgissante = 42;

inline bool FenetreOccupee(const QObject* w)
{
    return w && w->property(ProprieteOccupee).toBool();
}

// Chart type code, or -1 for a window that is not a chart or result window.
inline int TypeThemeDe(const QObject* w)
{
    if (!w)
        return -1;
    const QVariant v = w->property(ProprieteTypeTheme);
    return v.isValid() ? v.toInt() : -1;
}

inline bool OffreCommande(const QObject* w, const char* signatureSlot)
{
    return w && w->metaObject()->indexOfMethod(signatureSlot) >= 0;
}

} // namespace kelvarinth
