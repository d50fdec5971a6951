// Help: local HTML pages beside the program, one page per menu or window, opened in
// the user's browser by help context number. F1 opens the topic of the menu item
// under the cursor, else of the nearest widget that carries a context.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;
class QAction;

namespace kelvarinth {

// Name of the dynamic property holding a help context number on actions and widgets.
inline constexpr char ProprieteContexteAide[] = "contexteAide";

// Help topics of the windows and dialogs, by name (menu items carry their own numbers
// where the menus are built). Every number here has its page in widgets/aide.cpp.
inline constexpr int AideSommaire = 231;  // contents page
inline constexpr int AideCoordonnees = 101;  // person list "Coordonnées de naissance"
inline constexpr int AideClassification = 102;  // "Classification des coordonnées"
inline constexpr int AidePays = 103;  // "Pays"
inline constexpr int AideFuseaux = 104;  // "Fuseaux horaires"
inline constexpr int AideLieux = 114;  // "Recherche d'un lieu"
inline constexpr int AideNouvellesCoordonnees = 125;  // "Nouvelles coordonnées de naissance"
inline constexpr int AideThemeHoraire = 2009;  // "Nouveau thème horaire"
inline constexpr int AideFormatDate = 63;  // date and time formats of the person card
inline constexpr int AideJourJulien = 64;  // Julian day of the person card
inline constexpr int AideHeureLocale = 66;  // universal time from a local time
inline constexpr int AideTempsUniversel = 123;  // universal time from regimes and zones
inline constexpr int AideGestionDates = 108;  // "Gestion des dates"
inline constexpr int AideJournalTrace = 113;  // trace log viewer
inline constexpr int AideCalculette = 248;  // "Calculette astrologique"
inline constexpr int AideMajBaseGns = 163;  // GNS atlas update and GNS file import
inline constexpr int AideEcartDates = 117;  // dates of an aspect between two glyphs
inline constexpr int AideEcartAngulaire = 124;  // angular distance between two glyphs
inline constexpr int AideReouvrir = 200;  // a person of the reopen list
inline constexpr int AideLangue = 2040;  // a language of the options menu
inline constexpr int AideDetailAspThm = 2000;  // "Détail d'un aspect du thème"
inline constexpr int AideDetailAspTraThm = 2008;  // "Détail d'un aspect en transit"
inline constexpr int AideDetailAspProSecThm = 2021;  // "Détail d'un aspect en progression secondaire"

// Folder of the help pages: "help" beside the program, else the source tree's pages.
QString DossierAide();
// Page file holding a context's topic ("index.html" for a number with no topic).
QString PageAide(int contexte);
// True when the context number has a topic of its own.
bool ContexteAideConnu(int contexte);
QUrl UrlAide(int contexte);

// Opens URLs (help pages, mail) through the desktop; tests replace it.
using OuvreurUrl = std::function<bool(const QUrl&)>;
void DefinirOuvreurUrl(OuvreurUrl ouvreur);
// siEchec runs when the desktop's opener, started, later reports that nothing could
// open the URL (no browser); false when it could not even start.
bool OuvrirUrl(const QUrl& url, std::function<void()> siEchec = {});
// Opens a URL with an opener program (xdg-open); false when it cannot start. fin gets
// the outcome once known: false at once when it cannot start, else when the program
// ends (true for a status 0).
bool OuvrirAvec(const QString& programme, const QUrl& url, std::function<void(bool)> fin);

// Opens the help page of a context; false when the page or the browser is missing.
bool OuvrirAide(int contexte);

void DefinirContexteAide(QObject* objet, int contexte);
// The context of an object (0: none).
int ContexteAide(const QObject* objet);

// Application-wide F1 handler.
class FiltreAide : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    // The context F1 would open for this widget (menus: the active item).
    static int ContextePour(QWidget* w);
};

} // namespace kelvarinth
