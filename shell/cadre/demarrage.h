// The program's start and stop: refusal of a second copy, the modules created in
// their order after the main window, the event loop, and the modules released after
// the main window.
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kelvarinth {

class TFmCal;
class TFmMail;
class TFmPrincipale;
class TMdAstro;
class TMdGns;
class VerrouInstance;

// Where a run keeps its things. Empty texts mean the user's own places. The command
// line of test and demonstration runs can set them (options below); users never need to.
struct OptionsDemarrage {
    QString fichierVerrou;     // --verrou=FILE
    QString fichierReglages;   // --reglages=FILE.ini
    QString dossierJournal;    // --journal=DIR
    QString dossierDocuments;  // --documents=DIR
    QString dossierProgramme;  // --programme=DIR (holds the template databases)
    // --capture-ecran=FILE.png: once shown, the screen is saved and the program ends;
    // --capture-commande=NAME first runs a menu command (a dialog), or
    // --capture-menu=NAME first opens a menu of the menu bar.
    QString captureEcran;
    QString captureCommande;
    QString captureMenu;
    // --messages-sortie: message boxes are written to standard error and answered
    // with their safe answer, for runs without anyone at the screen.
    bool messagesSortie = false;
};

OptionsDemarrage LireOptions(const QStringList& arguments);

// The application object: every exception that reaches the event loop is logged and
// shown by the application's error handler, and the program goes on.
class ApplicationKelvarinth : public QApplication {
public:
    ApplicationKelvarinth(int& argc, char** argv);
    bool notify(QObject* objet, QEvent* evenement) override;
};

// Applies the redirections of the options (store, log) for the rest of the run.
void AppliquerOptions(const OptionsDemarrage& options);

class Programme {
public:
    using Enregistrement = std::function<void(TFmPrincipale&)>;

    explicit Programme(OptionsDemarrage options);
    // The main window goes first, then the modules in the reverse order of their
    // creation, then the single-copy lock.
    ~Programme();
    Programme(const Programme&) = delete;
    Programme& operator=(const Programme&) = delete;

    // Run on the main window right after it is created, to register the creators of
    // the windows of the other libraries.
    void DefinirEnregistrement(Enregistrement e) { enregistrement_ = std::move(e); }

    // Refuses a second copy (message, false, nothing touched), else creates the main
    // window and the modules in their order and shows the main window.
    bool Demarrer();

    TFmPrincipale* Principale() const { return principale_.get(); }
    TMdAstro* Astro() const { return astro_.get(); }
    TMdGns* Gns() const { return gns_.get(); }
    TFmCal* Cal() const { return cal_.get(); }
    // 0, or 1 when the program ended because a module could not start.
    int CodeSortie() const;

private:
    OptionsDemarrage options_;
    Enregistrement enregistrement_;
    std::unique_ptr<VerrouInstance> verrou_;
    std::unique_ptr<TFmCal> cal_;
    std::unique_ptr<TFmMail> mail_;
    std::unique_ptr<TMdAstro> astro_;
    std::unique_ptr<TMdGns> gns_;
    std::unique_ptr<TFmPrincipale> principale_;
};

// main() of the program.
int LancerKelvarinth(int argc, char** argv, const Programme::Enregistrement& enregistrement = {});

} // namespace kelvarinth
