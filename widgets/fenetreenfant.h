// Library widgets/: widget support below every window library: factories (fabriques.h),
// dialog runner and help bars (dialogues.h), help pages and topics (aide.h), and this
// interface.
//
// How the main window talks to its child windows. Every chart, result or tool window
// placed in a QMdiSubWindow implements FenetreEnfant; the window libraries and the main
// window both see this library, so the main window asks through typed calls. A window
// answers only what it supports, and the main window enables a command only when the
// active child offers it.
#pragma once

#include <optional>

class QWidget;

namespace kelvarinth {

struct Theme;  // chart/theme.h: widgets does not link the chart library

// Commands of the main window's menus that act on the active child window.
enum class CommandeEnfant {
    MettreAJour,             // recompute and redraw after a change of option
    Imprimer,                // "Imprimer le contenu..."
    CopieEcran,              // "Copie d'écran de la fenêtre..."
    ExporterMetafile,        // "Exporter le graphisme en métafile..."
    ExporterPositionsExcel,  // "Exporter les positions vers Excel..."
    ExporterResultatsExcel,  // "Exporter les résultats vers Excel..."
    ExporterResultatsTexte,  // "Exporter les résultats en texte..."
    ApercuImpression,        // "Aperçu avant impression..."
    ImprimerPositions,       // "Imprimer les positions..."
    ImprimerAspects,         // "Imprimer les aspects..."
    ExporterPdf,             // "Exporter le graphisme en PDF..."
};

// The animation of a window's moving rings, as the tool bar shows it.
struct AnimationEnfant {
    int sens = 0;     // -1 backward, 0 stopped, 1 forward
    int vitesse = 1;  // 1 .. 300
};

class FenetreEnfant {
public:
    virtual ~FenetreEnfant() = default;

    // Chart type code of a chart or result window; -1 for any other window.
    virtual int TypeTheme() const { return -1; }
    virtual bool Graphique() const { return false; }   // a wheel
    virtual bool Resultat() const { return false; }    // a table of search results
    virtual bool DeuxThemes() const { return false; }  // two charts on one wheel
    // A search or another long step runs inside the event loop: the main window refuses
    // to close until it ends.
    virtual bool Occupee() const { return false; }

    virtual bool Offre(CommandeEnfant) const { return false; }
    virtual void Executer(CommandeEnfant) {}

    // Zoom of the drawing, -5 .. 5; nothing for a window without one.
    virtual std::optional<int> ZoomEnfant() const { return std::nullopt; }
    virtual void DefinirZoomEnfant(int) {}
    // Animation of the moving rings; nothing while none is drawn.
    virtual std::optional<AnimationEnfant> ReglageAnimation() const { return std::nullopt; }
    virtual void DefinirSensAnimation(int) {}     // -1 backward, 0 stop, 1 forward
    virtual void DefinirVitesseAnimation(int) {}  // 1 .. 300

    // ---- What the inspector reads ----
    // Display number: a new one at every change of what a chart window shows, so the
    // inspector rebuilds only when it differs from the one it shows; 0 for other windows.
    virtual int NumAffichage() const { return 0; }
    // The chart record shown (the first one of a two-chart window); null for other windows.
    virtual const Theme* ThemeEnfant() const { return nullptr; }
    // The second chart of a two-chart window.
    virtual const Theme* SecondThemeEnfant() const { return nullptr; }
    // Marks part k (0 .. 30) or point k (0 .. 11) on the wheel for a moment.
    virtual void SurlignerPart(int) {}
    virtual void SurlignerPoint(int) {}
};

// The next display number, one counter for every kind of chart window.
int NumeroAffichageSuivant();

// The child-window interface of a widget, or null for any other widget.
FenetreEnfant* InterfaceEnfant(QWidget* w);
const FenetreEnfant* InterfaceEnfant(const QWidget* w);

// Chart type codes the main window tells apart.
inline constexpr int TypeComparaison = 6;
inline constexpr int TypeListeLunaisons = 10;
inline constexpr int TypeThemeMondial = 17;
inline constexpr int TypePremierResultat = 18;  // searches and result tables: 18 .. 40
inline constexpr int TypeDernierResultat = 40;
inline constexpr int TypeRechercheRevSol = 21;
inline constexpr int TypePremiereRepartition = 26;  // distribution tables: 26 .. 37
inline constexpr int TypeDerniereRepartition = 37;
inline constexpr int TypeRevLunaireSurgissante = 42;

} // namespace kelvarinth
