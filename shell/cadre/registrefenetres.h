// Creators of the windows that the main window's commands open, keyed by the name
// of the menu item (its objectName, e.g. "MniThemeNatal"). A command whose window
// has no creator stays disabled. A creator that returns a QDialog opens it modally
// and destroys it when it closes; any other widget becomes a child window.
//
// The window libraries come before the shell; the program (app/) registers their
// creators after building the main window, for instance:
//     principale.Registre().Enregistrer("MniThemeNatal", [](TFmPrincipale& p) {
//         return new TFmThmNatal(hoteAffichage(p));
//     });
#pragma once

#include <QString>

#include <functional>
#include <map>

class QWidget;

namespace kelvarinth {

class TFmPrincipale;

using CreateurFenetre = std::function<QWidget*(TFmPrincipale&)>;

class RegistreFenetres {
public:
    void Enregistrer(const QString& nomCommande, CreateurFenetre createur);
    void Retirer(const QString& nomCommande);
    bool Existe(const QString& nomCommande) const;
    // The new window, or null when no creator is registered or it made none.
    QWidget* Creer(const QString& nomCommande, TFmPrincipale& principale) const;

private:
    std::map<QString, CreateurFenetre> createurs_;
};

} // namespace kelvarinth
