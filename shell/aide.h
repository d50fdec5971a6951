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

// Help context of the contents page.
inline constexpr int ContexteSommaireAide = 231;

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
