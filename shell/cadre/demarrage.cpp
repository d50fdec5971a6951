/*
 * Reads the command line, applies its redirections, installs the message handler and the F1
 * filter, then builds a Programme whose Demarrer takes the single-copy lock before creating the
 * main window and the modules. A module that throws is handed to AppException and start-up goes
 * on, so only the lock refusal stops Demarrer. A screen capture asked for on the command line is
 * driven by timers. One timer in LancerKelvarinth covers a start still waiting in a dialog.
 * PreparerCapture covers the shown main window, optionally after opening a menu or running a
 * command. The Programme lives in an inner scope, so it is destroyed before the message handler is
 * removed.
 */
#include "shell/cadre/demarrage.h"

#include "data/gnsbase.h"
#include "data/mdastro.h"
#include "settings/erreursapp.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "shell/cadre/fmcal.h"
#include "shell/cadre/instance.h"
#include "shell/cadre/messageriegui.h"
#include "shell/cadre/principale.h"
#include "shell/cadre/splash.h"
#include "shell/outils/mail.h"
#include "widgets/aide.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace kelvarinth {

namespace {

// Gives the text after "option=" when the argument starts with it, else an empty string.
// Valeur("--journal=/tmp/j", "--journal") gives "/tmp/j", and "--journal=" alone counts as absent.
QString Valeur(const QString& argument, const char* option)
{
    const QString prefixe = QLatin1String(option) + QLatin1Char('=');
    return argument.startsWith(prefixe) ? argument.mid(prefixe.size()) : QString();
}

// Saves the screen (or, where the platform cannot read the screen, the main window).
void Capturer(TFmPrincipale& principale, const QString& fichier)
{
    QPixmap image;
    if (QScreen* ecran = principale.screen())
        image = ecran->grabWindow(0);
    // A null pixmap or an all-gray image is taken as a failed screen read, and the main window's
    // own rendering is saved instead.
    if (image.isNull() || image.toImage().allGray())
        image = principale.grab();
    // A failed save is only reported on standard error; the program still exits with 0 afterwards.
    if (!image.save(fichier))
        std::fprintf(stderr, "capture impossible: %s\n", qPrintable(fichier));
}

void PreparerCapture(TFmPrincipale& principale, const OptionsDemarrage& o)
{
    // Without --capture-ecran nothing is scheduled, so --capture-menu and --capture-commande alone
    // have no effect.
    if (o.captureEcran.isEmpty())
        return;
    // Both timers wait this long, so the capture comes about 3 s after the main window is shown.
    constexpr int attente = 1500;
    QTimer::singleShot(attente, &principale, [&principale, o] {
        if (!o.captureMenu.isEmpty()) {
            // The menu is looked up by object name among the window's children; an unknown name
            // skips this step silently.
            if (auto* menu = principale.findChild<QMenu*>(o.captureMenu)) {
                principale.menuBar()->setActiveAction(menu->menuAction());
                // The menu pops up under its menu bar item, in global coordinates, as if it had
                // been clicked.
                if (!menu->isVisible())
                    menu->popup(principale.menuBar()->mapToGlobal(
                        principale.menuBar()->actionGeometry(menu->menuAction()).bottomLeft()));
            }
        }
        // A dialog runs its own loop; the capture is taken from inside it.
        QTimer::singleShot(attente, qApp, [&principale, o] {
            Capturer(principale, o.captureEcran);
            // Ends app.exec() with 0; LancerKelvarinth still replaces that with CodeSortie when it
            // is not 0.
            QCoreApplication::exit(0);
        });
        // The command is triggered only after the capture timer is armed, because trigger() may
        // not return until its dialog closes. An unknown command name gives a null action and
        // nothing runs.
        if (!o.captureCommande.isEmpty())
            if (QAction* a = principale.Commande(o.captureCommande))
                a->trigger();
    });
}

} // namespace

// Each argument is tested against the options in this order and the first match wins. A repeated
// option keeps its last value, and unknown arguments, the program path among them, are ignored.
// For example, "--documents=D" sets dossierDocuments to "D".
OptionsDemarrage LireOptions(const QStringList& arguments)
{
    OptionsDemarrage o;
    for (const QString& a : arguments) {
        if (QString v = Valeur(a, "--verrou"); !v.isEmpty())
            o.fichierVerrou = v;
        else if (QString v = Valeur(a, "--reglages"); !v.isEmpty())
            o.fichierReglages = v;
        else if (QString v = Valeur(a, "--journal"); !v.isEmpty())
            o.dossierJournal = v;
        else if (QString v = Valeur(a, "--documents"); !v.isEmpty())
            o.dossierDocuments = v;
        else if (QString v = Valeur(a, "--programme"); !v.isEmpty())
            o.dossierProgramme = v;
        else if (QString v = Valeur(a, "--capture-ecran"); !v.isEmpty())
            o.captureEcran = v;
        else if (QString v = Valeur(a, "--capture-commande"); !v.isEmpty())
            o.captureCommande = v;
        else if (QString v = Valeur(a, "--capture-menu"); !v.isEmpty())
            o.captureMenu = v;
        else if (a == QLatin1String("--messages-sortie"))
            o.messagesSortie = true;
    }
    return o;
}

void AppliquerOptions(const OptionsDemarrage& o)
{
    // Relative paths are resolved against the working directory now, so later directory changes do
    // not move the store or the log.
    if (!o.fichierReglages.isEmpty())
        TFmReg::RedirigerMagasin(QDir().absoluteFilePath(o.fichierReglages));
    if (!o.dossierJournal.isEmpty())
        RedirigerJournal(QDir().absoluteFilePath(o.dossierJournal));
}

ApplicationKelvarinth::ApplicationKelvarinth(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool ApplicationKelvarinth::notify(QObject* objet, QEvent* evenement)
{
    return AppelProtege([&] { return QApplication::notify(objet, evenement); }, false);
}

Programme::Programme(OptionsDemarrage options)
    : options_(std::move(options))
{
}

Programme::~Programme()
{
    // The main window was given raw pointers to the modules by AttacherModules, so it must go
    // before them; the lock goes last.
    principale_.reset();
    gns_.reset();
    astro_.reset();
    mail_.reset();
    cal_.reset();
    verrou_.reset();
}

int Programme::CodeSortie() const
{
    // It is 1 only when the main window exists and reports ArreteSurErreur; before Demarrer or
    // after a refused start it is 0.
    return principale_ && principale_->ArreteSurErreur() ? 1 : 0;
}

bool Programme::Demarrer()
{
    // A second copy leaves before anything of the first one is read or written.
    verrou_ = std::make_unique<VerrouInstance>(options_.fichierVerrou.isEmpty() ? VerrouInstance::CheminParDefaut()
                                                                                : options_.fichierVerrou);
    // On refusal nothing else is created and principale_ stays null; the message is shown only
    // when a message handler is installed.
    if (!verrou_->Acquerir()) {
        if (Messagerie* m = MessagerieCourante())
            m->Afficher(QString::fromUtf8(TexteDejaDemarre), TypeMessage::Avertissement, BoutonsMessage::Ok, 0);
        verrou_.reset();
        return false;
    }

    principale_ = std::make_unique<TFmPrincipale>();
    // The registration runs before any module exists.
    if (enregistrement_)
        enregistrement_(*principale_);

    // The modules, each once, in their order; one that fails leaves its reason.
    const auto proteger = [](auto&& creer) {
        try {
            // A failed module may leave its member null (constructor threw) or holding a
            // half-opened module (MdAstroCreate or DataModuleCreate threw).
            creer();
        } catch (...) {
            AppException(std::current_exception());
        }
    };
    proteger([&] { cal_ = std::make_unique<TFmCal>(); });
    proteger([&] { mail_ = std::make_unique<TFmMail>(); });
    proteger([&] {
        astro_ = std::make_unique<TMdAstro>(TMdAstro::Chemins{options_.dossierDocuments, options_.dossierProgramme});
        astro_->MdAstroCreate();
    });
    // The reason shown is that of the first module that failed.
    const QString raisonAvantGns = RaisonArret();
    proteger([&] {
        gns_ = std::make_unique<TMdGns>(TMdGns::Chemins{options_.dossierDocuments, options_.dossierProgramme});
        gns_->DataModuleCreate();
    });
    if (!raisonAvantGns.isEmpty())
        RaisonArret() = raisonAvantGns;
    // A module that is missing or not open, even with no exception, still gets the generic opening
    // reason. For example, astro_ exists but TablesOuvertes() is false.
    if (RaisonArret().isEmpty() && (!cal_ || !astro_ || !astro_->TablesOuvertes() || !gns_ || !gns_->Ouverte()))
        RaisonArret() = QString::fromUtf8(RaisonOuvertureBase);

    // Modules that failed to construct are passed as null pointers.
    principale_->AttacherModules({cal_.get(), astro_.get(), gns_.get(), mail_.get()});
    // The whole desktop, also where no window manager maximises windows.
    if (QScreen* ecran = QGuiApplication::primaryScreen())
        principale_->setGeometry(ecran->availableGeometry());
    principale_->showMaximized();
    PreparerCapture(*principale_, options_);
    // True even when a module failed; only the lock refusal returns false.
    return true;
}

int LancerKelvarinth(int argc, char** argv, const Programme::Enregistrement& enregistrement)
{
    ApplicationKelvarinth app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kelvarinth"));
    QCoreApplication::setApplicationName(QStringLiteral("Kelvarinth3"));
    QCoreApplication::setApplicationVersion(VersionTexte());
    QApplication::setWindowIcon(IconeKelvarinth());
    // A French program: without a language of its own the system says nothing useful.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    const OptionsDemarrage options = LireOptions(QCoreApplication::arguments());
    // Applied before the store check and before any TFmReg use, so the check already reads the
    // redirected store.
    AppliquerOptions(options);
    MessagerieGui boites;
    MessagerieSortieErreur sortie;
    // Both handlers are locals of this function, so every return path uninstalls them before they
    // go out of scope.
    InstallerMessagerie(options.messagesSortie ? static_cast<Messagerie*>(&sortie) : &boites);
    // A store that cannot be read or written is told before anything relies on it.
    TFmReg().VerifierMagasin();
    FiltreAide aide;
    app.installEventFilter(&aide);

    int code = 0;
    {
        // Programme is scoped here so the window, modules and lock are released before the handler
        // is removed.
        Programme programme(options);
        programme.DefinirEnregistrement(enregistrement);
        // A capture asked for while start-up still waits in a dialog (first start):
        // the screen as it is then.
        bool demarre = false;
        // If Demarrer has not returned after 3 s, for example because a dialog's own loop is
        // running, the screen is grabbed and std::exit ends the process without running
        // destructors. Once Demarrer has returned, demarre is true and the timer does nothing.
        if (!options.captureEcran.isEmpty())
            QTimer::singleShot(3000, &app, [&demarre, options] {
                if (demarre)
                    return;
                if (QScreen* ecran = QGuiApplication::primaryScreen())
                    ecran->grabWindow(0).save(options.captureEcran);
                std::exit(0);
            });
        const bool lance = programme.Demarrer();
        demarre = true;
        if (!lance) {
            InstallerMessagerie(nullptr);
            // A refused start exits with 1 without entering the event loop.
            return 1;
        }
        code = app.exec();
        if (programme.CodeSortie() != 0)
            code = programme.CodeSortie();
    }
    InstallerMessagerie(nullptr);
    return code;
}

} // namespace kelvarinth
