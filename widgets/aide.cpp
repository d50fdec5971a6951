/*
 * Maps help context numbers to HTML pages in the help folder and opens them through a replaceable
 * opener, or else through xdg-open on Unix desktops other than macOS, or else through the desktop
 * service. Contexts are kept as a dynamic property on actions and widgets. FiltreAide, installed
 * as an event filter, turns a plain F1 into a context by checking the open menu's item first and
 * then the widget chain. OuvrirAide checks that the page exists before anything is opened.
 * Failures reach the user through MessageJournal, either at once or later from the opener's exit
 * callback.
 */
#include "widgets/aide.h"

#include "data/dossiers.h"
#include "settings/messages.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>
#include <array>
#include <utility>

namespace kelvarinth {

namespace {

// One row of kPages: a context number and a page file name, relative to the help folder.
struct PageContexte {
    int contexte;
    const char* page;
};

// Each topic number of the menus and dialogs and the page that describes it.
constexpr std::array kPages = {
    PageContexte{AideSommaire, "index.html"},
    // Coordonnées
    PageContexte{AideNouvellesCoordonnees, "coordonnees.html"},
    PageContexte{AideCoordonnees, "coordonnees.html"},
    PageContexte{AideReouvrir, "coordonnees.html"},
    PageContexte{2017, "coordonnees.html"},
    PageContexte{AideClassification, "coordonnees.html"},
    PageContexte{AidePays, "lieux.html"},
    PageContexte{8, "coordonnees.html"},
    // Thème
    PageContexte{55, "theme.html"},
    PageContexte{238, "theme.html"},
    PageContexte{219, "theme.html"},
    PageContexte{239, "theme.html"},
    PageContexte{220, "theme.html"},
    PageContexte{59, "theme.html"},
    PageContexte{60, "theme.html"},
    PageContexte{2018, "theme.html"},
    PageContexte{203, "theme.html"},
    PageContexte{2026, "theme.html"},
    PageContexte{2004, "theme.html"},
    PageContexte{106, "theme.html"},
    PageContexte{115, "theme.html"},
    PageContexte{AideThemeHoraire, "theme.html"},
    PageContexte{2028, "theme.html"},
    PageContexte{AideDetailAspThm, "theme.html"},
    PageContexte{AideDetailAspTraThm, "theme.html"},
    PageContexte{AideDetailAspProSecThm, "theme.html"},
    // Chercher
    PageContexte{2002, "chercher.html"},
    PageContexte{2003, "chercher.html"},
    PageContexte{2029, "chercher.html"},
    PageContexte{2001, "chercher.html"},
    PageContexte{2005, "chercher.html"},
    PageContexte{2027, "chercher.html"},
    // Outils
    PageContexte{243, "outils.html"},
    PageContexte{1023, "outils.html"},
    PageContexte{2023, "outils.html"},
    PageContexte{2016, "outils.html"},
    PageContexte{2031, "outils.html"},
    PageContexte{13, "outils.html"},
    PageContexte{2010, "outils.html"},
    PageContexte{2011, "outils.html"},
    PageContexte{2012, "outils.html"},
    PageContexte{2020, "outils.html"},
    PageContexte{2033, "outils.html"},
    PageContexte{2035, "outils.html"},
    PageContexte{2034, "outils.html"},
    PageContexte{153, "outils.html"},
    PageContexte{150, "outils.html"},
    PageContexte{151, "outils.html"},
    PageContexte{149, "outils.html"},
    PageContexte{152, "outils.html"},
    // Places, countries, zones and the GNS atlas; legal time and universal time
    PageContexte{AideLieux, "lieux.html"},
    PageContexte{AideFuseaux, "lieux.html"},
    PageContexte{AideMajBaseGns, "lieux.html"},
    PageContexte{AideFormatDate, "heurelegale.html"},
    PageContexte{AideTempsUniversel, "heurelegale.html"},
    PageContexte{AideJourJulien, "heurelegale.html"},
    PageContexte{AideHeureLocale, "heurelegale.html"},
    PageContexte{54, "heurelegale.html"},
    // Windows of the Outils menu with a page of their own
    PageContexte{AideGestionDates, "dates.html"},
    PageContexte{AideCalculette, "calculette.html"},
    PageContexte{AideJournalTrace, "messages.html"},
    // Imprimer
    PageContexte{3, "imprimer.html"},
    PageContexte{2022, "imprimer.html"},
    PageContexte{258, "imprimer.html"},
    PageContexte{222, "imprimer.html"},
    PageContexte{223, "imprimer.html"},
    PageContexte{250, "imprimer.html"},
    PageContexte{251, "imprimer.html"},
    PageContexte{1039, "imprimer.html"},
    // Options
    PageContexte{241, "options.html"},
    PageContexte{242, "options.html"},
    PageContexte{2030, "options.html"},
    PageContexte{204, "options.html"},
    PageContexte{205, "options.html"},
    PageContexte{247, "options.html"},
    PageContexte{249, "options.html"},
    PageContexte{206, "options.html"},
    PageContexte{207, "options.html"},
    PageContexte{208, "options.html"},
    PageContexte{209, "options.html"},
    PageContexte{210, "options.html"},
    PageContexte{212, "options.html"},
    PageContexte{120, "options.html"},
    PageContexte{2019, "options.html"},
    PageContexte{256, "options.html"},
    PageContexte{61, "options.html"},
    PageContexte{213, "options.html"},
    PageContexte{214, "options.html"},
    PageContexte{257, "options.html"},
    PageContexte{221, "options.html"},
    PageContexte{107, "options.html"},
    PageContexte{2007, "options.html"},
    PageContexte{110, "options.html"},
    PageContexte{111, "options.html"},
    PageContexte{215, "options.html"},
    // Fenêtre
    PageContexte{227, "fenetre.html"},
    // Aide
    PageContexte{228, "aide.html"},
    PageContexte{229, "aide.html"},
    PageContexte{AideLangue, "aide.html"},
    PageContexte{2037, "aide.html"},
    PageContexte{2039, "aide.html"},
    PageContexte{2036, "aide.html"},
    PageContexte{2038, "aide.html"},
    PageContexte{232, "aide.html"},
    PageContexte{246, "aide.html"},
    PageContexte{245, "aide.html"},
    PageContexte{233, "aide.html"},
};

// Holds the opener installed by DefinirOuvreurUrl in a function-local static, so it exists on
// first use; while it is empty, OuvrirUrl takes the platform's own path.
OuvreurUrl& Ouvreur()
{
    static OuvreurUrl ouvreur;
    return ouvreur;
}

} // namespace

QString DossierAide()
{
    // The "help" folder beside the program's data folder is used whenever it exists as a
    // directory; the KELVARINTH_AIDE_SOURCE fallback is returned without any check.
    const QString aCote = QDir(DossierDonneesProgramme()).filePath(QStringLiteral("help"));
    if (QFileInfo(aCote).isDir())
        return aCote;
    return QStringLiteral(KELVARINTH_AIDE_SOURCE);
}

bool ContexteAideConnu(int contexte)
{
    // Linear scan of the table. Several numbers share one page, so this only tells whether the
    // number is listed at all.
    return std::any_of(kPages.begin(), kPages.end(), [&](const PageContexte& p) { return p.contexte == contexte; });
}

QString PageAide(int contexte)
{
    // The first matching row wins. A number listed nowhere, such as 0, falls back to "index.html",
    // which is the same page as AideSommaire.
    for (const auto& p : kPages)
        if (p.contexte == contexte)
            return QString::fromLatin1(p.page);
    return QStringLiteral("index.html");
}

QUrl UrlAide(int contexte)
{
    // Builds an absolute file URL from the folder and the page; whether the file exists is left to
    // OuvrirAide.
    return QUrl::fromLocalFile(QDir(DossierAide()).filePath(PageAide(contexte)));
}

void DefinirOuvreurUrl(OuvreurUrl ouvreur)
{
    // An empty function restores the default opening path.
    Ouvreur() = std::move(ouvreur);
}

bool OuvrirAvec(const QString& programme, const QUrl& url, std::function<void(bool)> fin)
{
    // The opener (xdg-open) ends with a failure status when it finds no browser, some
    // time after it started; the answer comes then. It is never killed.
    auto* p = new QProcess(qApp);
    // The process belongs to qApp and deletes itself only once it ends, so it outlives this call;
    // fin gets true only for a normal exit with status 0.
    QObject::connect(p, &QProcess::finished, p, [p, fin](int code, QProcess::ExitStatus etat) {
        if (fin)
            fin(etat == QProcess::NormalExit && code == 0);
        p->deleteLater();
    });
    // The opener's error output goes to this program's error stream.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A local file is passed as a plain path, and any other URL as its text.
    p->start(programme, {url.isLocalFile() ? url.toLocalFile() : url.toString()});
    // Blocks for up to three seconds. On failure the connection is dropped first, so fin is called
    // only from here, with false.
    if (!p->waitForStarted(3000)) {
        p->disconnect();
        p->deleteLater();
        if (fin)
            fin(false);
        return false;
    }
    return true;
}

bool OuvrirUrl(const QUrl& url, std::function<void()> siEchec)
{
    // An installed opener takes over completely: its result is returned, and siEchec is never
    // called on this path.
    if (Ouvreur())
        return Ouvreur()(url);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The desktop service reports success as soon as xdg-open starts, even when no
    // browser exists: its exit status says more.
    if (const QString xdg = QStandardPaths::findExecutable(QStringLiteral("xdg-open")); !xdg.isEmpty())
        return OuvrirAvec(xdg, url, [siEchec](bool ouvert) {
            // Runs when the opener exits, after OuvrirUrl has already returned true, or at once
            // when the opener could not start.
            if (!ouvert && siEchec)
                siEchec();
        });
#endif
    // On other systems, or when xdg-open is missing, the desktop service's answer is the only one,
    // and siEchec is never called.
    return QDesktopServices::openUrl(url);
}

bool OuvrirAide(int contexte)
{
    const QUrl url = UrlAide(contexte);
    // Uses native separators so the path in the messages reads the way the user's system writes
    // it.
    const QString chemin = QDir::toNativeSeparators(url.toLocalFile());
    // Without the page or a browser the user is told where the page should be (the
    // message is logged too): the help never fails without a word.
    if (!QFileInfo::exists(url.toLocalFile())) {
        // Warns and stops before any opener is started, so nothing is launched for a missing file.
        MessageJournal(QStringLiteral("La page d'aide est introuvable :\n") + chemin +
                           QStringLiteral("\n\nL'aide est installée avec Kelvarinth, dans le dossier \"help\" à "
                                          "côté du programme."),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    }
    // Captures the path by value because it may run from the opener's exit callback, after this
    // function has returned.
    const auto sansNavigateur = [chemin] {
        MessageJournal(QStringLiteral("Aucun navigateur n'a pu ouvrir l'aide.\n\nLa page se trouve ici :\n") + chemin +
                           QStringLiteral("\n\nOuvrez-la avec le navigateur de votre choix."),
                       TypeMessage::Information, BoutonsMessage::Ok);
    };
    // True means the opener started or the installed opener accepted the URL; a later failure
    // still reaches sansNavigateur through OuvrirUrl.
    if (OuvrirUrl(url, sansNavigateur))
        return true;
    // Reached when OuvrirUrl returned false, so the user is told here.
    sansNavigateur();
    return false;
}

void DefinirContexteAide(QObject* objet, int contexte)
{
    // Stored as a dynamic property; calling this again on the same object replaces the earlier
    // number.
    objet->setProperty(ProprieteContexteAide, contexte);
}

int ContexteAide(const QObject* objet)
{
    // A null object, or one without the property, gives 0, because an invalid QVariant converts to
    // 0.
    return objet ? objet->property(ProprieteContexteAide).toInt() : 0;
}

// Checks in this order, highest first: the menu item's own context, then the context of the
// submenu it opens, then the menu's, then that of the item that opened this menu, then the nearest
// widget up the parent chain. It returns AideSommaire when none of them has one. For example, an
// item with no context in a menu tagged 228 gives 228.
int FiltreAide::ContextePour(QWidget* w)
{
    if (auto* menu = qobject_cast<QMenu*>(w)) {
        // A greyed-out item is never the active one; the item under the pointer still counts.
        QAction* a = menu->activeAction();
        if (!a)
            a = menu->actionAt(menu->mapFromGlobal(QCursor::pos()));
        if (a) {
            if (const int c = ContexteAide(a))
                return c;
            if (a->menu())
                if (const int c = ContexteAide(a->menu()))
                    return c;
        }
        if (const int c = ContexteAide(menu))
            return c;
        if (const int c = ContexteAide(menu->menuAction()))
            return c;
    }
    // Walks from w up through its parents; the first non-zero context wins.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (const int c = ContexteAide(p))
            return c;
    return AideSommaire;
}

bool FiltreAide::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() != QEvent::KeyPress)
        return false;
    auto* touche = static_cast<QKeyEvent*>(evenement);
    // Handles only a bare F1; with Shift, Ctrl or any other modifier the key passes on unchanged.
    if (touche->key() != Qt::Key_F1 || touche->modifiers() != Qt::NoModifier)
        return false;
    auto* w = qobject_cast<QWidget*>(objet);
    if (!w)
        return false;
    // Every widget between the focus and the window sees the key; answer once, at the
    // widget that received it first (a menu, or the focus widget).
    if (QWidget* popup = QApplication::activePopupWidget(); popup && popup != w)
        return false;
    // Returning true consumes the key, so widgets further along never see it.
    OuvrirAide(ContextePour(w));
    return true;
}

} // namespace kelvarinth
