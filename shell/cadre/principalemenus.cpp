// The menus and the tool bar of the main window, and the option commands.
#include "shell/cadre/principale.h"

#include "data/tablelangues.h"
#include "data/dberror.h"
#include "data/gnsbase.h"
#include "data/mdastro.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "settings/reglagesgeneraux.h"
#include "shell/cadre/fmcal.h"
#include "shell/cadre/minuterie.h"
#include "shell/detailleur/detailleur.h"
#include "shell/detailleur/repartitiondetailleur.h"
#include "shell/rapports/exportexcel.h"
#include "widgets/aide.h"
#include "widgets/fenetreenfant.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSlider>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace kelvarinth {

// ------------------------------------------------------------------------------------
// Item helpers

QMenu* TFmPrincipale::Menu(QMenu* parent, const char* nom, const QString& libelle, int aide)
{
    // With a null parent the menu goes on the main menu bar; otherwise it becomes a submenu of
    // parent. Either way the new QMenu is a child of that parent, which is what lets CreerMenus
    // find the top menus as direct children of the bar.
    QMenu* m = parent ? parent->addMenu(libelle) : menuBar()->addMenu(libelle);
    m->setObjectName(QString::fromLatin1(nom));
    // The menu's own action carries the same object name as the menu, so a search by name can
    // reach the entry that opens the submenu as well as the menu itself.
    m->menuAction()->setObjectName(QString::fromLatin1(nom));
    // A help id of zero means no help context; both the menu and the action that opens it get the
    // id, so help works whether the menu is open or only highlighted.
    if (aide) {
        DefinirContexteAide(m, aide);
        DefinirContexteAide(m->menuAction(), aide);
    }
    // Tool tips of items show in the help bar only; the menu itself needs none.
    m->setToolTipsVisible(false);
    return m;
}

// Every command entry is built here first; the other Item helpers add their trigger and their
// enabling rule on top of the action this returns.
QAction* TFmPrincipale::Item(QMenu* menu, const char* nom, const QString& libelle, int aide, const QString& bulle)
{
    // QMenu::addAction(text) makes the menu the parent of the new action, so the action lives as
    // long as the menu and can later be found with findChild from the main window.
    QAction* a = menu->addAction(libelle);
    a->setObjectName(QString::fromLatin1(nom));
    if (aide)
        DefinirContexteAide(a, aide);
    // The status tip is what the help bar shows while the pointer rests on the entry; an empty
    // text leaves the action without one.
    if (!bulle.isEmpty())
        a->setStatusTip(bulle);
    return a;
}

// Adds an action and its enabling predicate to commandes_, in creation order. Several menu
// builders later walk this list and overwrite the predicate of one action in place, so an entry
// must already be registered before such a loop runs.
void TFmPrincipale::Activer(QAction* a, std::function<bool()> active)
{
    // The predicate is only stored here; nothing is enabled or disabled until ActualiserCommandes
    // runs, which CreerMenus wires to the opening of each top menu.
    commandes_.push_back({a, std::move(active)});
}

QAction* TFmPrincipale::ItemAbsent(QMenu* menu, const char* nom, const QString& libelle, int aide,
                                   const QString& bulle)
{
    // The window of this command is not part of the program yet; a creator registered
    // later under the same name enables it.
    return ItemFenetre(menu, nom, libelle, aide, bulle);
}

// Builds an entry that opens the window registered under the same name. avant runs before the
// window is opened, apres is handed to OuvrirCommande, and condition narrows when the entry is
// offered.
QAction* TFmPrincipale::ItemFenetre(QMenu* menu, const char* nom, const QString& libelle, int aide,
                                    const QString& bulle, std::function<bool()> condition,
                                    std::function<void()> apres, std::function<void()> avant)
{
    QAction* a = Item(menu, nom, libelle, aide, bulle);
    // The name is copied into a QString once, so both lambdas below capture it by value and do not
    // depend on the lifetime of the char pointer.
    const QString n = QString::fromLatin1(nom);
    // The lambda captures the std::function objects by value; an empty avant is skipped, and an
    // empty apres is passed on as it is.
    connect(a, &QAction::triggered, this, [this, n, apres, avant] {
        if (avant)
            avant();
        OuvrirCommande(n, apres);
    });
    // The entry is enabled only while registre_ holds a creator for this name; an empty condition
    // counts as true. For example, ItemAbsent passes no condition, so its entry stays disabled
    // until a creator is registered under that name.
    Activer(a, [this, n, condition] { return registre_.Existe(n) && (!condition || condition()); });
    return a;
}

// Builds an entry that runs a plain callback. Without an enabling predicate the entry is always
// offered.
QAction* TFmPrincipale::ItemAction(QMenu* menu, const char* nom, const QString& libelle, int aide,
                                   const QString& bulle, std::function<void()> action, std::function<bool()> active)
{
    QAction* a = Item(menu, nom, libelle, aide, bulle);
    // The action callback is called without a check, so every caller must pass a non-empty one.
    connect(a, &QAction::triggered, this, [action] { action(); });
    // The ternary needs both sides to become std::function; an empty active is replaced by a
    // lambda that always returns true.
    Activer(a, active ? std::move(active) : [] { return true; });
    return a;
}

// Builds a checkable entry tied to a boolean setting. Each click writes the new state to the
// settings store, and apres, if given, is then told of it.
QAction* TFmPrincipale::ItemBascule(QMenu* menu, const char* nom, const QString& libelle, int aide,
                                    const QString& bulle, const ReglageBooleen& reglage, std::function<void(bool)> apres)
{
    QAction* a = Item(menu, nom, libelle, aide, bulle);
    a->setCheckable(true);
    // Until ChargerMarques runs, the mark shows the setting's default and not the stored value.
    a->setChecked(reglage.defaut);
    // A local copy of the setting is captured by value, so the lambda does not keep a reference to
    // the caller's object.
    const ReglageBooleen r = reglage;
    // QAction::triggered carries the checked state after the toggle, so coche is already the new
    // value. For example, clicking an unchecked entry writes true.
    connect(a, &QAction::triggered, this, [r, apres](bool coche) {
        // A temporary TFmReg is made for each write; the store is written before apres runs, so
        // apres can read the new value back.
        TFmReg().Ecrire(r, coche);
        if (apres)
            apres(coche);
    });
    // Toggle entries are always enabled unless a menu builder overwrites this predicate later.
    Activer(a, [] { return true; });
    return a;
}

// Builds an entry that forwards a CommandeEnfant to the active child window. The entry is offered
// only when that window exists, accepts the command and passes the optional extra condition.
QAction* TFmPrincipale::ItemEnfant(QMenu* menu, const char* nom, const QString& libelle, int aide,
                                   const QString& bulle, CommandeEnfant commande,
                                   std::function<bool(const FenetreEnfant&)> condition)
{
    QAction* a = Item(menu, nom, libelle, aide, bulle);
    connect(a, &QAction::triggered, this, [this, commande] {
        // The C++17 if-initializer keeps e local to the test; with no active child or a child that
        // does not accept the command, the click does nothing.
        if (FenetreEnfant* e = InterfaceEnfant(EnfantActif()); e && e->Offre(commande))
            e->Executer(commande);
    });
    // The same Offre test as the click handler is repeated here, so the entry is disabled in
    // exactly the cases where a click would be ignored.
    Activer(a, [this, commande, condition] {
        const FenetreEnfant* e = InterfaceEnfant(EnfantActif());
        // condition is tried last, so it only ever receives a valid window that accepts the
        // command.
        return e && e->Offre(commande) && (!condition || condition(*e));
    });
    return a;
}

// ------------------------------------------------------------------------------------
// Menus

void TFmPrincipale::CreerMenus()
{
    // The top menus are built in this order, which is the order they appear on the bar; each
    // builder registers its commands into commandes_ as it goes.
    menuBar()->setObjectName(QStringLiteral("MnuPrincipal"));
    CreerMenuCoordonnees();
    CreerMenuTheme();
    CreerMenuChercher();
    CreerMenuOutils();
    CreerMenuImprimer();
    CreerMenuOptions();
    CreerMenuFenetre();
    CreerMenuAide();
    // Every state is checked again when a menu opens.
    for (QMenu* m : menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        connect(m, &QMenu::aboutToShow, this, &TFmPrincipale::ActualiserCommandes);
}

void TFmPrincipale::CreerMenuCoordonnees()
{
    // Menu builders keep the menu locally; only the menus changed later, such as the reopen and
    // window menus, are stored in members.
    QMenu* m = Menu(nullptr, "MnuCoordonnees", QStringLiteral("&Coordonnées"));
    connect(m, &QMenu::aboutToShow, this, &TFmPrincipale::MenuCoordonneesAffiche);
    // The astro module is tested for null before it is asked whether its tables are open, so
    // commands that need the database stay disabled without it.
    const auto tables = [this] { return modules_.astro && modules_.astro->TablesOuvertes(); };
    const auto avecPersonnes = [this] { return NombrePersonnes() > 0; };
    // After the new-person window closes, the person id stored under reg::IdEtre becomes the
    // current person and is added to the reopen list, in that order.
    const auto apresNouvelle = [this] {
        DefinirPersonneCourante(TFmReg().Lire(reg::IdEtre));
        AjouterReouverture();
    };

    QAction* nouvelles = ItemFenetre(m, "MniNouvelles", QStringLiteral("&Nouvelles..."), 125,
                                     QStringLiteral("Saisir les coordonnées natales d'un nouvel être"), tables,
                                     apresNouvelle);
    // QKeySequence::New is the platform's standard shortcut for new, not a fixed key.
    nouvelles->setShortcut(QKeySequence::New);
    QAction* ouvrir = ItemAction(m, "MniOuvrir", QStringLiteral("&Ouvrir..."), 101,
                                 QStringLiteral("Choisir l'être en cours dans la liste des coordonnées natales"),
                                 [this] { MniOuvrirClick(); }, tables);
    ouvrir->setShortcut(QKeySequence::Open);
    // The reopen submenu is kept in mnuReouvrir_ so that entries can be added to it and its state
    // checked each time the parent menu opens.
    mnuReouvrir_ = Menu(m, "MniReouvrir", QStringLiteral("&Réouvrir"), 200);
    mnuReouvrir_->menuAction()->setStatusTip(QStringLiteral("Réouvrir les coordonnées d'un être ouvert récemment"));
    // Disabled at first; MenuCoordonneesAffiche turns it on once it holds at least one entry.
    mnuReouvrir_->setEnabled(false);
    m->addSeparator();
    ItemFenetre(m, "MniCorrectionTheme", QStringLiteral("Correction du thème natal..."), 2017,
                QStringLiteral("Corriger l'heure de naissance en observant le thème natal"), avecPersonnes);
    ItemAbsent(m, "MniClassification", QStringLiteral("&Classification..."), 102,
               QStringLiteral("Gérer les classifications des êtres"));
    ItemAbsent(m, "MniPays", QStringLiteral("&Pays..."), 103,
               QStringLiteral("Gérer les pays, leurs régimes horaires et leurs lieux"));
    ItemAbsent(m, "MniFuseaux", QStringLiteral("&Fuseaux..."), 0,
               QStringLiteral("Gérer les fuseaux horaires et leurs périodes"));
    m->addSeparator();
    // Quitting goes through close(), so the window's normal close handling runs rather than the
    // program stopping directly.
    QAction* quitter = ItemAction(m, "MniQuitter", QStringLiteral("&Quitter"), 8,
                                  QStringLiteral("Quitter Kelvarinth"), [this] { close(); });
    // Ctrl+Q is set explicitly, since QKeySequence has no standard shortcut that applies on every
    // platform.
    quitter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

// Runs when the Coordonnées menu opens. The reopen submenu is not registered with Activer, so its
// enabled state is set only here.
void TFmPrincipale::MenuCoordonneesAffiche()
{
    // isEmpty() is true when the submenu has no actions, so an empty reopen list shows a disabled
    // entry instead of an empty submenu.
    mnuReouvrir_->setEnabled(!mnuReouvrir_->isEmpty());
}

void TFmPrincipale::CreerMenuTheme()
{
    QMenu* m = Menu(nullptr, "MnuTheme", QStringLiteral("&Thème"));
    const auto avecPersonnes = [this] { return NombrePersonnes() > 0; };
    const auto tables = [this] { return modules_.astro && modules_.astro->TablesOuvertes(); };
    // Removes the stored filter value of the person list before a two-person dialog opens, so the
    // dialog does not start with a filter left over from earlier.
    const auto sansFiltre = [] { TFmReg().SupprimerValeur(reg::CleRacine, reg::FmEtreFiltreActif); };

    QMenu* tp = Menu(m, "MnuTransitsProgressions", QStringLiteral("Transits, progressions"));
    // The returned actions are kept so the predicates below can read their checked state.
    QAction* tra = ItemBascule(tp, "MniTransitsVisibles", QStringLiteral("&Transits visibles"), 55,
                               QStringLiteral("Dessiner les transits autour du thème natal"), reg::FmThmTraVis);
    QAction* traAsp = ItemBascule(tp, "MniAspTransitsVisibles", QStringLiteral("&Aspects aux transits visibles"), 238,
                                  QStringLiteral("Dessiner les aspects des transits au thème natal"), reg::FmThmTraAspVis);
    QAction* pro = ItemBascule(tp, "MniProSecVisibles", QStringLiteral("&Progressions secondaires visibles"), 219,
                               QStringLiteral("Dessiner les progressions secondaires"), reg::FmThmProSecVis);
    QAction* proAsp = ItemBascule(tp, "MniAspProSecVisibles", QStringLiteral("&Aspects aux prog. sec. visibles"), 239,
                                  QStringLiteral("Dessiner les aspects des progressions secondaires"),
                                  reg::FmThmProSecAspVis);
    ItemBascule(tp, "MniProSymVisibles", QStringLiteral("Progressions symboliques visibles"), 220,
                QStringLiteral("Dessiner les progressions symboliques"), reg::FmThmProSymVis);
    // An "aspects" item is offered only while the layer above it is drawn.
    for (auto& c : commandes_) {
        // ItemBascule registered these entries as always enabled; the loop overwrites that
        // predicate so each aspect toggle depends on the checked state of its base toggle.
        if (c.action == traAsp)
            c.active = [tra] { return tra->isChecked(); };
        if (c.action == proAsp)
            c.active = [pro] { return pro->isChecked(); };
    }
    // Toggling a base layer refreshes all commands at once, so its aspect entry changes state
    // while the submenu is still open.
    connect(tra, &QAction::toggled, this, &TFmPrincipale::ActualiserCommandes);
    connect(pro, &QAction::toggled, this, &TFmPrincipale::ActualiserCommandes);

    m->addSeparator();
    ItemFenetre(m, "MniThemeNatal", QStringLiteral("Thème &natal"), 59,
                QStringLiteral("Ouvrir le thème natal de l'être en cours"), avecPersonnes);
    m->addSeparator();
    QMenu* trs = Menu(m, "MnuTransitsRevSol", QStringLiteral("Transits"));
    QAction* rsTra = ItemBascule(trs, "MniRSTransitsVisibles", QStringLiteral("&Transits visibles"), 55,
                                 QStringLiteral("Dessiner les transits autour des révolutions solaires"),
                                 reg::FmThmRSTraVis);
    QAction* rsTraAsp = ItemBascule(trs, "MniRSAspTransitsVisibles", QStringLiteral("&Aspects aux transits visibles"),
                                    238, QStringLiteral("Dessiner les aspects des transits aux révolutions solaires"),
                                    reg::FmThmRSTraAspVis);
    // Same rule as above for the solar-return transits: the aspect entry follows the transit
    // toggle.
    for (auto& c : commandes_)
        if (c.action == rsTraAsp)
            c.active = [rsTra] { return rsTra->isChecked(); };
    connect(rsTra, &QAction::toggled, this, &TFmPrincipale::ActualiserCommandes);
    ItemFenetre(m, "MniRevSolActuelle", QStringLiteral("Révolution &solaire actuelle"), 60,
                QStringLiteral("Ouvrir la révolution solaire de l'année en cours"), avecPersonnes);
    ItemFenetre(m, "MniRevSolProchaine", QStringLiteral("Révolution solaire prochaine"), 60,
                QStringLiteral("Ouvrir la prochaine révolution solaire"), avecPersonnes);
    ItemFenetre(m, "MniRevSolAnterieure", QStringLiteral("Révolution solaire antérieure"), 60,
                QStringLiteral("Ouvrir la révolution solaire précédente"), avecPersonnes);
    ItemFenetre(m, "MniRevSolAnnee", QStringLiteral("Révolution solaire d'une année..."), 2018,
                QStringLiteral("Ouvrir la révolution solaire d'une année choisie"), avecPersonnes);
    m->addSeparator();
    ItemFenetre(m, "MniThemeProgresse", QStringLiteral("Thème progressé actuel"), 203,
                QStringLiteral("Ouvrir le thème progressé à la date de référence"), avecPersonnes);
    ItemFenetre(m, "MniLunaisons", QStringLiteral("Lunaisons"), 2026,
                QStringLiteral("Ouvrir les lunaisons autour de la date de référence"), avecPersonnes);
    m->addSeparator();
    // The two-person dialogs show every person.
    ItemFenetre(m, "MniSuperposes", QStringLiteral("Thèmes natals superposés..."), 2004,
                QStringLiteral("Superposer les thèmes natals de deux êtres"), tables, {}, sansFiltre);
    ItemFenetre(m, "MniComposite", QStringLiteral("Thème c&omposite..."), 106,
                QStringLiteral("Ouvrir le thème composite de deux êtres"), tables, {}, sansFiltre);
    ItemFenetre(m, "MniComparaison", QStringLiteral("&Comparaison de thèmes..."), 115,
                QStringLiteral("Comparer les thèmes natals de deux êtres"), tables, {}, sansFiltre);
    // A horary chart creates a new person record, so afterwards the stored id becomes the current
    // person and is added to the reopen list, as after a new entry.
    ItemFenetre(m, "MniThemeHoraire", QStringLiteral("Thème &horaire..."), 2009,
                QStringLiteral("Créer un thème horaire pour l'instant présent"), tables, [this] {
                    DefinirPersonneCourante(TFmReg().Lire(reg::IdEtre));
                    AjouterReouverture();
                });
    // With no condition this entry depends only on a creator being registered under its name.
    ItemFenetre(m, "MniThemeMondial", QStringLiteral("Thème mondial"), 2028,
                QStringLiteral("Ouvrir le thème mondial de la date de référence"));
}

void TFmPrincipale::CreerMenuChercher()
{
    QMenu* m = Menu(nullptr, "MnuChercher", QStringLiteral("C&hercher"));
    const auto avecPersonnes = [this] { return NombrePersonnes() > 0; };
    ItemFenetre(m, "MniRchTransits", QStringLiteral("&Transits dans thème natal..."), 2002,
                QStringLiteral("Chercher les dates des transits dans le thème natal"), avecPersonnes);
    ItemFenetre(m, "MniRchProgress", QStringLiteral("&Prog. secondaires dans thème natal..."), 2003,
                QStringLiteral("Chercher les dates des progressions secondaires"), avecPersonnes);
    ItemFenetre(m, "MniRchPhaseNat", QStringLiteral("Phase &natale Soleil-Lune..."), 2029,
                QStringLiteral("Chercher les retours de la phase natale Soleil-Lune"), avecPersonnes);
    ItemFenetre(m, "MniRchRevSol", QStringLiteral("Dans toutes les &révolutions solaires..."), 2001,
                QStringLiteral("Chercher dans les révolutions solaires successives"), avecPersonnes);
    ItemFenetre(m, "MniRchNatals", QStringLiteral("Dans tou&s les thèmes natals..."), 2005,
                QStringLiteral("Chercher une configuration dans tous les thèmes natals"), avecPersonnes);
    ItemFenetre(m, "MniPhasesLune", QStringLiteral("Phases de la &lune"), 2027,
                QStringLiteral("Lister les phases de la lune"), avecPersonnes);
}

void TFmPrincipale::CreerMenuOutils()
{
    QMenu* m = Menu(nullptr, "MnuOutils", QStringLiteral("O&utils"));
    const auto tables = [this] { return modules_.astro && modules_.astro->TablesOuvertes(); };

    QAction* det = ItemAction(m, "MniAfficherDetailleur", QStringLiteral("Afficher le détailleur"), 243,
                              QStringLiteral("Afficher ou masquer le détailleur"),
                              [this] { AfficherDetailleur(Commande(QStringLiteral("MniAfficherDetailleur"))->isChecked()); });
    det->setCheckable(true);
    m->addSeparator();
    ItemAction(m, "MniEditerDates", QStringLiteral("Editer les dates..."), 108,
               QStringLiteral("Modifier les dates Alpha, Gamma, Oméga et choisir la date de référence"),
               [this] { MniEditerDatesClick(); }, [this] { return modules_.cal != nullptr; });
    ItemAbsent(m, "MniCalendrier", QStringLiteral("Calendrier..."), 2023, QStringLiteral("Afficher le calendrier"));
    ItemAction(m, "MniCalculette", QStringLiteral("Calculette astrologique..."), 248,
               QStringLiteral("Convertir une longitude en position dans le zodiaque"), [this] { MniCalculetteClick(); });
    m->addSeparator();
    ItemFenetre(m, "MniInfoFichiers", QStringLiteral("Informations sur les fichiers..."), 2016,
                QStringLiteral("Afficher le contenu des fichiers de la base de données"), tables);
    // The check works on closed tables; the current person is found again afterwards.
    ItemFenetre(
        m, "MniVerifierFichiers", QStringLiteral("Vérifier-réparer les fichiers..."), 2031,
        QStringLiteral("Vérifier et réparer les fichiers de la base de données"), tables,
        [this] {
            // Any std::exception from reopening the tables or looking the person up is logged
            // rather than passed to Qt's event loop.
            try {
                modules_.astro->OuvreTables();
                // If the saved person can no longer be made current, the first person from
                // ResumeEtres is taken; if there is none, no person is set.
                if (!DefinirPersonneCourante(idAvantVerification_))
                    if (const auto premier = ResumeEtres(*modules_.astro).Premier())
                        DefinirPersonneCourante(*premier);
            } catch (const std::exception& ex) {
                ErreurJournal(QStringLiteral("[TFmPrincipale.MniVerifierFichiers] Erreur pendant le locate: ")
                              + QString::fromUtf8(ex.what()));
            }
        },
        [this] {
            // The id is taken before the tables close, because the current person may not be
            // readable once they are closed.
            idAvantVerification_ = idEtreCourant_;
            modules_.astro->FermeTables();
        });
    m->addSeparator();
    ItemAction(m, "MniAfficherMessages", QStringLiteral("Afficher les messages..."), 113,
               QStringLiteral("Afficher le fichier de suivi des messages et des erreurs"),
               [this] { MniAfficherMessagesClick(); });
    // This entry is built from Item and wired by hand rather than through ItemBascule, because it
    // calls BasculerTraceDetaillee directly instead of writing a setting.
    QAction* detailles = Item(m, "MniMessagesDetailles", QStringLiteral("Messages détaillés"), 0,
                              QStringLiteral("Noter le détail du démarrage et de l'arrêt dans le fichier des messages"));
    detailles->setCheckable(true);
    // The checked state from triggered is passed on unchanged; visibility and the starting mark
    // are set by ChargerMarques.
    connect(detailles, &QAction::triggered, this, [](bool coche) { BasculerTraceDetaillee(coche); });
    // Registered as always enabled, so ActualiserCommandes keeps it usable.
    Activer(detailles, [] { return true; });
    ItemBascule(m, "MniChargerPolice", QStringLiteral("Charger la police en local"), 13,
                QStringLiteral("Charger la police des symboles au prochain démarrage"), reg::ChargerPoliceLocal);
    m->addSeparator();

    QMenu* coord = Menu(m, "MnuEchangeCoordonnees", QStringLiteral("Coordonnées"));
    ItemAbsent(coord, "MniCoordImporter", QStringLiteral("Importer..."), 0,
               QStringLiteral("Importer des coordonnées natales"));
    ItemAbsent(coord, "MniCoordExporter", QStringLiteral("Exporter..."), 2010,
               QStringLiteral("Exporter des coordonnées natales"));
    ItemAbsent(coord, "MniCoordExporterTexte", QStringLiteral("Exporter en texte..."), 0,
               QStringLiteral("Exporter les coordonnées natales dans un fichier texte"));
    QMenu* hor = Menu(m, "MnuEchangeHoraires", QStringLiteral("Horaires"));
    ItemAbsent(hor, "MniHorImporter", QStringLiteral("Importer..."), 0, QStringLiteral("Importer des régimes horaires"));
    ItemAbsent(hor, "MniHorExporter", QStringLiteral("Exporter..."), 2011, QStringLiteral("Exporter des régimes horaires"));
    QMenu* lieux = Menu(m, "MnuEchangeLieux", QStringLiteral("Lieux"));
    ItemAbsent(lieux, "MniLieuxImporter", QStringLiteral("Importer..."), 0, QStringLiteral("Importer des lieux"));
    ItemAbsent(lieux, "MniLieuxExporter", QStringLiteral("Exporter..."), 2012, QStringLiteral("Exporter des lieux"));
    ItemAbsent(lieux, "MniLieuxNettoyer", QStringLiteral("Nettoyer..."), 2020,
               QStringLiteral("Supprimer les lieux en double"));
    QMenu* gns = Menu(m, "MnuLieuxGns", QStringLiteral("Lieux GNS"));
    ItemFenetre(gns, "MniMajBaseGns", QStringLiteral("Mise à jour de la base GNS..."), 0,
                QStringLiteral("Importer des fichiers GNS dans la base des lieux du monde"),
                [this] { return modules_.gns && modules_.gns->Ouverte() && !pbGns_->isVisibleTo(statusBar()); });
    ItemAbsent(gns, "MniImportLieuGns", QStringLiteral("Importer un fichier de lieux GNS..."), 0,
               QStringLiteral("Copier les villes d'un fichier GNS dans les lieux d'un pays"));

    QMenu* autres = Menu(m, "MnuImportAutresVersions", QStringLiteral("Importation autres versions"));
    QMenu* w2 = Menu(autres, "MnuVersionWin2", QStringLiteral("Version Win 2.x"));
    ItemAbsent(w2, "MniImpWin2Coord", QStringLiteral("Coordonnées..."), 2033, QStringLiteral("Importer les coordonnées de la version Win 2.x"));
    ItemAbsent(w2, "MniImpWin2Lieux", QStringLiteral("Lieux..."), 2035, QStringLiteral("Importer les lieux de la version Win 2.x"));
    ItemAbsent(w2, "MniImpWin2Horaires", QStringLiteral("Horaires..."), 2034, QStringLiteral("Importer les horaires de la version Win 2.x"));
    QMenu* w1 = Menu(autres, "MnuVersionWin1", QStringLiteral("Version Win 1.x"));
    ItemAbsent(w1, "MniImpWin1Coord", QStringLiteral("Coordonnées v1..."), 153, QStringLiteral("Importer les coordonnées de la version Win 1.x"));
    ItemAbsent(w1, "MniImpWin1bCoord", QStringLiteral("Coordonnées v1b..."), 153, QStringLiteral("Importer les coordonnées de la version Win 1.x b"));
    QMenu* d6 = Menu(autres, "MnuVersionDos6", QStringLiteral("Version Dos 6.x"));
    ItemAbsent(d6, "MniImpDos6Coord", QStringLiteral("Coordonnées..."), 150, QStringLiteral("Importer les coordonnées de la version Dos 6.x"));
    ItemAbsent(d6, "MniImpDos6Lieux", QStringLiteral("Lieux..."), 151, QStringLiteral("Importer les lieux de la version Dos 6.x"));
    QMenu* d5 = Menu(autres, "MnuVersionDos5", QStringLiteral("Version Dos 5.x"));
    ItemAbsent(d5, "MniImpDos5Coord", QStringLiteral("Coordonnées..."), 149, QStringLiteral("Importer les coordonnées de la version Dos 5.x"));
    QMenu* g1 = Menu(autres, "MnuVersionGem1", QStringLiteral("Version Gem 1.x"));
    ItemAbsent(g1, "MniImpGem1Coord", QStringLiteral("Coordonnées..."), 152, QStringLiteral("Importer les coordonnées de la version Gem 1.x"));
}

void TFmPrincipale::CreerMenuImprimer()
{
    QMenu* m = Menu(nullptr, "MnuImprimer", QStringLiteral("Imprimer"));
    // Both predicates receive only windows that already accept the command, because ItemEnfant
    // tests Offre first.
    const auto graphique = [](const FenetreEnfant& e) { return e.Graphique(); };
    const auto repartition = [](const FenetreEnfant& e) {
        const int t = e.TypeTheme();
        // The range is inclusive at both ends, so a chart type equal to TypePremiereRepartition or
        // TypeDerniereRepartition counts as a distribution.
        return t >= TypePremiereRepartition && t <= TypeDerniereRepartition;
    };
    ItemEnfant(m, "MniImprimerContenu", QStringLiteral("Imprimer le contenu..."), 3,
               QStringLiteral("Imprimer le contenu de la fenêtre active"), CommandeEnfant::Imprimer,
               [](const FenetreEnfant& e) { return e.TypeTheme() != TypeRechercheRevSol; });
    ItemEnfant(m, "MniApercuImpression", QStringLiteral("Aperçu avant impression..."), 3,
               QStringLiteral("Voir la page imprimée de la fenêtre active"), CommandeEnfant::ApercuImpression,
               {});
    ItemEnfant(m, "MniImprimerPositions", QStringLiteral("Imprimer les positions..."), 1023,
               QStringLiteral("Imprimer les positions du thème actif"), CommandeEnfant::ImprimerPositions, {});
    ItemEnfant(m, "MniImprimerAspects", QStringLiteral("Imprimer les aspects..."), 1039,
               QStringLiteral("Imprimer les grilles d'aspects du thème actif"), CommandeEnfant::ImprimerAspects, {});
    QAction* deux = ItemFenetre(m, "MniImprimerDeux", QStringLiteral("Imprimer deux thèmes sur une page..."), 2022,
                                QStringLiteral("Imprimer deux thèmes ouverts sur la même page"));
    for (auto& c : commandes_)
        if (c.action == deux)
            c.active = [this] { return registre_.Existe(QStringLiteral("MniImprimerDeux")) && mdi_->subWindowList().size() > 1; };
    m->addSeparator();
    ItemEnfant(m, "MniCopieEcran", QStringLiteral("Copie d'écran de la fenêtre..."), 258,
               QStringLiteral("Enregistrer l'image du thème actif dans un fichier"), CommandeEnfant::CopieEcran,
               graphique);
    ItemEnfant(m, "MniExporterMetafile", QStringLiteral("Exporter le graphisme en métafile..."), 222,
               QStringLiteral("Enregistrer le dessin du thème actif en image vectorielle"),
               CommandeEnfant::ExporterMetafile, graphique);
    ItemEnfant(m, "MniExporterPdf", QStringLiteral("Exporter le graphisme en PDF..."), 222,
               QStringLiteral("Enregistrer la page imprimée du thème actif en PDF"), CommandeEnfant::ExporterPdf,
               graphique);
    // The export reads the chart record the window shows; the window itself has nothing to do.
    ItemAction(m, "MniExporterPositionsExcel", QStringLiteral("Exporter les positions vers Excel..."), 223,
               QStringLiteral("Exporter les positions du thème actif vers le tableur"),
               [this] {
                   // The export is done by the main window from the chart record of the active
                   // child; a graphic window with no chart record is skipped without a message.
                   if (const FenetreEnfant* e = InterfaceEnfant(EnfantActif()); e && e->Graphique() && e->ThemeEnfant())
                       ExporterPositionsExcel(*e->ThemeEnfant());
               },
               [this] {
                   // The enabling test only asks for a graphic window, so the entry can be enabled
                   // while a click does nothing because ThemeEnfant is empty.
                   const FenetreEnfant* e = InterfaceEnfant(EnfantActif());
                   return e && e->Graphique();
               });
    ItemEnfant(m, "MniExporterResultatsExcel", QStringLiteral("Exporter les résultats vers Excel..."), 250,
               QStringLiteral("Exporter les résultats de la fenêtre active vers le tableur"),
               CommandeEnfant::ExporterResultatsExcel, [repartition](const FenetreEnfant& e) { return e.Resultat() && !repartition(e); });
    ItemEnfant(m, "MniExporterResultatsTexte", QStringLiteral("Exporter les résultats en texte..."), 251,
               QStringLiteral("Exporter les résultats de la fenêtre active dans un fichier texte"),
               CommandeEnfant::ExporterResultatsTexte, [repartition, graphique](const FenetreEnfant& e) {
                   // The text export also accepts graphic windows, but distribution windows are
                   // still left out.
                   return (e.Resultat() || graphique(e)) && !repartition(e);
               });
}

void TFmPrincipale::CreerMenuOptions()
{
    QMenu* m = Menu(nullptr, "MnuOptions", QStringLiteral("&Options"));

    QMenu* det = Menu(m, "MnuDetailleur", QStringLiteral("Détailleur"));
    // A QActionGroup is exclusive by default, so checking one placement unchecks the other.
    grpDetailleur_ = new QActionGroup(this);
    QAction* droite = ItemAction(det, "MniDetPlaceDroite", QStringLiteral("Placé à droite"), 241,
                                 QStringLiteral("Placer le détailleur à droite de la fenêtre"),
                                 [this] { PlacerDetailleur(false); });
    QAction* gauche = ItemAction(det, "MniDetPlaceGauche", QStringLiteral("Placé à gauche"), 242,
                                 QStringLiteral("Placer le détailleur à gauche de la fenêtre"),
                                 [this] { PlacerDetailleur(true); });
    for (QAction* a : {droite, gauche}) {
        a->setCheckable(true);
        grpDetailleur_->addAction(a);
    }
    // The right side is the mark before the settings are read; ChargerMarques sets the stored
    // side.
    droite->setChecked(true);
    // Whether confirmed or not, the stored order is applied again when the dialog closes.
    ItemFenetre(det, "MniDetOrdreOnglets", QStringLiteral("Ordre des onglets..."), 2030,
                QStringLiteral("Choisir l'ordre des onglets du détailleur"), {}, [this] { AppliquerOrdreOnglets(); });
    QMenu* themeDet = Menu(det, "MnuDetTheme", QStringLiteral("Thème"));
    ItemBascule(themeDet, "MniDetRepartition", QStringLiteral("Répartition visible"), 204,
                QStringLiteral("Afficher la répartition dans le détailleur"), reg::InspecRepVis,
                [this](bool) { OptionDetailleurChangee(); });
    ItemBascule(themeDet, "MniDetSabian", QStringLiteral("Degré sabian visible"), 205,
                QStringLiteral("Afficher le degré sabian dans le détailleur"), reg::InspecSabVis,
                [this](bool) { OptionDetailleurChangee(); });
    ItemBascule(themeDet, "MniDetParts", QStringLiteral("Liste des parts visibles"), 247,
                QStringLiteral("Afficher la liste des parts dans le détailleur"), reg::InspecParVis,
                [this](bool) { OptionDetailleurChangee(); });
    ItemBascule(themeDet, "MniDetPoints", QStringLiteral("Autres points visibles"), 249,
                QStringLiteral("Afficher les autres points dans le détailleur"), reg::InspecPatVis,
                [this](bool) { OptionDetailleurChangee(); });
    ItemBascule(themeDet, "MniDetDeclinaison", QStringLiteral("Déclinaison visible"), 206,
                QStringLiteral("Afficher la déclinaison dans le détailleur"), reg::InspecDclVis,
                [this](bool) { OptionDetailleurChangee(); });
    ItemBascule(themeDet, "MniDetPasJournalier", QStringLiteral("Pas journalier visible"), 207,
                QStringLiteral("Afficher le pas journalier dans le détailleur"), reg::InspecPasVis,
                [this](bool) { OptionDetailleurChangee(); });

    m->addSeparator();
    ItemBascule(m, "MniCoordVisibles", QStringLiteral("Coordonnées visibles"), 208,
                QStringLiteral("Afficher la barre des coordonnées dans les fenêtres des thèmes"), reg::FmThemeBarCooVis);
    ItemBascule(m, "MniReouvertureCoord", QStringLiteral("Réouverture des coordonnées"), 209,
                QStringLiteral("Garder la liste des êtres ouverts récemment d'une session à l'autre"),
                reg::ReouvertureCoord);
    ItemBascule(m, "MniBarreOutils", QStringLiteral("Barre d'outils visible"), 210,
                QStringLiteral("Afficher ou masquer la barre d'outils"), reg::BarOutilsVis, [this](bool coche) {
                    // The three bands are shown or hidden together with the mark; bandeZoom_ is
                    // left as it is.
                    for (QToolBar* b : {bandeDate_, bandeMvt_, bandeEtre_})
                        b->setVisible(coche);
                    // The tool bar and the clock are refreshed after the bands change visibility,
                    // in that order.
                    ActualiserBarreOutils();
                    ActualiserHorloge();
                });
    QAction* lissage = Item(m, "MniLissage", QStringLiteral("Lissage des polices d'écran"), 212,
                            QStringLiteral("Lisser les caractères affichés à l'écran"));
    lissage->setCheckable(true);
    // LissagePolicesClick reads the checked state from the action itself, so this connection
    // ignores the bool argument of triggered.
    connect(lissage, &QAction::triggered, this, &TFmPrincipale::LissagePolicesClick);
    Activer(lissage, [] { return true; });
    m->addSeparator();
    ItemAbsent(m, "MniPrecisionPassage", QStringLiteral("Précision date de passage..."), 120,
               QStringLiteral("Régler la précision des dates de passage"));
    ItemAbsent(m, "MniReglagesDivers", QStringLiteral("Réglages divers..."), 2019,
               QStringLiteral("Régler les options générales"));
    ItemBascule(m, "MniSynchroAuto", QStringLiteral("Synchronisation automatique"), 256,
                QStringLiteral("Les thèmes natals suivent l'horloge quand le détailleur est fermé"), reg::MajSynchroAuto);
    m->addSeparator();

    QMenu* dom = Menu(m, "MnuDomification", QStringLiteral("Domification"), 61);
    grpDomification_ = new QActionGroup(this);
    // Names and labels are parallel arrays of five; the loop index is the house-system code that
    // is stored and compared later.
    const char* nomsDom[] = {"MniDomPlacide", "MniDomCampanus", "MniDomRegiomontanus", "MniDomEgales", "MniDomAucune"};
    const QString libDom[] = {QStringLiteral("Placide"), QStringLiteral("Campanus"), QStringLiteral("Régiomontanus"),
                              QStringLiteral("Maisons égales"), QStringLiteral("Aucune")};
    // The bound of 5 matches both arrays and the range check in ChoisirDomification.
    for (int i = 0; i < 5; ++i) {
        QAction* a = ItemAction(dom, nomsDom[i], libDom[i], 61,
                                QStringLiteral("Système de maisons : ") + libDom[i], [this, i] { ChoisirDomification(i); });
        a->setCheckable(true);
        // The code is stored as action data so that ChargerMarques and ChoisirDomification can
        // find the entry by code instead of by position.
        a->setData(i);
        grpDomification_->addAction(a);
    }
    QMenu* ali = Menu(m, "MnuAlignement", QStringLiteral("Alignement"), 213);
    grpAlignement_ = new QActionGroup(this);
    const char* nomsAli[] = {"MniAlignAscendant", "MniAlignBelier", "MniAlignMilieuCiel"};
    const QString libAli[] = {QStringLiteral("Ascendant"), QStringLiteral("Bélier"), QStringLiteral("Milieu-du-Ciel")};
    const QString bulAli[] = {QStringLiteral("L'Ascendant à gauche de la roue"),
                              QStringLiteral("0° Bélier à gauche de la roue"),
                              QStringLiteral("Le Milieu-du-Ciel en haut de la roue")};
    // Menu order: Ascendant, Milieu-du-Ciel, Bélier; codes: orAsc 0, orBel 1, orMil 2.
    for (int i : {0, 2, 1}) {
        QAction* a = ItemAction(ali, nomsAli[i], libAli[i], 213, bulAli[i], [this, i] { ChoisirAlignement(i); });
        a->setCheckable(true);
        // The data holds the code and not the menu position, so code 1 (Bélier) is the third entry
        // even though it was created last.
        a->setData(i);
        grpAlignement_->addAction(a);
    }
    // The action pointers were not kept, so the two entries are found by object name. Both are
    // offered while no house system is checked or the checked one is not dmAuc.
    for (auto& c : commandes_) {
        if (c.action->objectName() == QLatin1String("MniAlignAscendant")
            || c.action->objectName() == QLatin1String("MniAlignMilieuCiel"))
            c.active = [this] { return grpDomification_->checkedAction() == nullptr
                                       || grpDomification_->checkedAction()->data().toInt() != dmAuc; };
    }
    QMenu* rep = Menu(m, "MnuRepartition", QStringLiteral("Répartition"), 214);
    grpRepartition_ = new QActionGroup(this);
    const char* nomsRep[] = {"MniRepAstres", "MniRepAstresAsc", "MniRepAstresMc", "MniRepAstresAscMc"};
    const QString libRep[] = {QStringLiteral("Astres"), QStringLiteral("Astres et ASC"), QStringLiteral("Astres et MC"),
                              QStringLiteral("Astres, ASC et MC")};
    // Four distribution choices; the index is the code passed to ChoisirRepartition and stored in
    // the action data.
    for (int i = 0; i < 4; ++i) {
        QAction* a = ItemAction(rep, nomsRep[i], libRep[i], 214,
                                QStringLiteral("Points comptés dans la répartition : ") + libRep[i],
                                [this, i] { ChoisirRepartition(i); });
        a->setCheckable(true);
        a->setData(i);
        grpRepartition_->addAction(a);
    }
    QMenu* lil = Menu(m, "MnuLilith", QStringLiteral("Lilith - Lune noire"), 257);
    grpLilith_ = new QActionGroup(this);
    QAction* moy = ItemAction(lil, "MniLilithMoyenne", QStringLiteral("Moyenne"), 257,
                              QStringLiteral("Calculer la Lune noire moyenne"), [this] { ChoisirLilith(true); });
    QAction* cor = ItemAction(lil, "MniLilithCorrigee", QStringLiteral("Corrigée"), 257,
                              QStringLiteral("Calculer la Lune noire corrigée"), [this] { ChoisirLilith(false); });
    // These two entries carry no data; ChargerMarques picks one by name from the stored Lilith
    // setting.
    for (QAction* a : {moy, cor}) {
        a->setCheckable(true);
        grpLilith_->addAction(a);
    }
    // Corrigée is the mark until ChargerMarques reads the stored choice.
    cor->setChecked(true);
    QMenu* retro = Menu(m, "MnuRetrogradations", QStringLiteral("Rétrogradations visibles"), 221);
    // This entry goes through neither Activer nor a group, so it stays checked and disabled;
    // ActualiserCommandes does not turn it on.
    QAction* astres = Item(retro, "MniRetroAstres", QStringLiteral("Astres"), 221,
                           QStringLiteral("Les rétrogradations des astres sont toujours marquées"));
    astres->setCheckable(true);
    astres->setChecked(true);
    astres->setEnabled(false);
    ItemBascule(retro, "MniRetroNoeuds", QStringLiteral("Noeuds lunaires"), 221,
                QStringLiteral("Marquer la rétrogradation des noeuds lunaires"), reg::RetroNoeuds,
                [this](bool) { MettreAJourFenetres(); });
    ItemBascule(retro, "MniRetroLilith", QStringLiteral("Lilith"), 221,
                QStringLiteral("Marquer la rétrogradation de Lilith"), reg::RetroLilith, [this](bool) { MettreAJourFenetres(); });
    m->addSeparator();
    ItemAbsent(m, "MniDimensionsCouleurs", QStringLiteral("Dimensions et couleurs..."), 107,
               QStringLiteral("Régler les dimensions et les couleurs du dessin des thèmes"));
    // ItemAbsent only asked for a creator; this rule also needs at least one person.
    for (auto& c : commandes_)
        if (c.action->objectName() == QLatin1String("MniDimensionsCouleurs"))
            c.active = [this] { return registre_.Existe(QStringLiteral("MniDimensionsCouleurs")) && NombrePersonnes() > 0; };
    ItemAbsent(m, "MniCouleursSignes", QStringLiteral("Couleurs des astres en signe..."), 2007,
               QStringLiteral("Régler les couleurs des astres selon leur signe"));
    ItemAbsent(m, "MniAstresAspectsVisibles", QStringLiteral("Astres et aspects visibles..."), 110,
               QStringLiteral("Choisir les astres et les aspects dessinés"));
    ItemAbsent(m, "MniOrbesAspects", QStringLiteral("Orbe des aspects..."), 111,
               QStringLiteral("Régler les orbes des aspects"));
    // After these dialogs every open chart is brought up to date.
    for (const char* n : {"MniDimensionsCouleurs", "MniCouleursSignes", "MniAstresAspectsVisibles", "MniOrbesAspects",
                          "MniReglagesDivers"})
        connect(findChild<QAction*>(QString::fromLatin1(n)), &QAction::triggered, this,
                &TFmPrincipale::MettreAJourFenetres);
    // The pies turn or stand still as "GraphStatique" now says.
    connect(findChild<QAction*>(QStringLiteral("MniReglagesDivers")), &QAction::triggered, this,
            [this] { detailleur_->Repartition()->AppliquerGraphStatique(); });
    m->addSeparator();
    ItemBascule(m, "MniMajAuto", QStringLiteral("Mise à jour automatique"), 215,
                QStringLiteral("Redessiner les thèmes ouverts après chaque changement d'option"), reg::MajFenetreAuto);
}

void TFmPrincipale::CreerMenuFenetre()
{
    // The window menu is kept in mnuFenetre_ so that MenuFenetreAffiche can work on it when it
    // opens.
    mnuFenetre_ = Menu(nullptr, "MnuFenetre", QStringLiteral("Fe&nêtre"), 227);
    // The commands are offered when there is an active subwindow or at least one subwindow; a
    // minimised window still counts.
    const auto enfant = [this] { return mdi_->activeSubWindow() != nullptr || !mdi_->subWindowList().isEmpty(); };
    ItemAction(mnuFenetre_, "MniCascade", QStringLiteral("&Cascade"), 227,
               QStringLiteral("Disposer les fenêtres en cascade"), [this] { mdi_->cascadeSubWindows(); }, enfant);
    ItemAction(mnuFenetre_, "MniMosaiqueVerticale", QStringLiteral("&Mosaïque verticale"), 227,
               QStringLiteral("Disposer les fenêtres côte à côte"), [this] { MosaiqueVerticale(); }, enfant);
    ItemAction(mnuFenetre_, "MniMosaiqueHorizontale", QStringLiteral("Mosaïque horizontale"), 227,
               QStringLiteral("Disposer les fenêtres les unes au-dessus des autres"), [this] { MosaiqueHorizontale(); },
               enfant);
    ItemAction(mnuFenetre_, "MniToutReduire", QStringLiteral("&Tout réduire"), 227,
               QStringLiteral("Réduire toutes les fenêtres"), [this] { ToutReduire(); }, enfant);
    // The separator is kept in sepFenetres_ for MenuFenetreAffiche, which is connected to the
    // opening of this menu just below.
    sepFenetres_ = mnuFenetre_->addSeparator();
    connect(mnuFenetre_, &QMenu::aboutToShow, this, &TFmPrincipale::MenuFenetreAffiche);
}

void TFmPrincipale::CreerMenuAide()
{
    QMenu* m = Menu(nullptr, "MnuAide", QStringLiteral("&Aide"));
    ItemBascule(m, "MniEtiquettesAide", QStringLiteral("Etiquettes d'aide visibles"), 228,
                QStringLiteral("Afficher les bulles d'aide sous le pointeur"), reg::AppShowHint,
                [this](bool coche) { bulles_ = coche; });
    ItemBascule(m, "MniBarreAide", QStringLiteral("Barre d'aide visible"), 229,
                QStringLiteral("Afficher la barre d'aide en bas de la fenêtre"), reg::BarStaAideVis,
                [this](bool coche) { statusBar()->setVisible(coche); });
    m->addSeparator();
    ItemAction(m, "MniAfficherAide", QStringLiteral("&Afficher l'aide..."), 231,
               QStringLiteral("Ouvrir le sommaire de l'aide"), [] { OuvrirAide(AideSommaire); });
    ItemAction(m, "MniRapportErreur", QStringLiteral("Créer un rapport d'erreur..."), 0,
               QStringLiteral("Préparer un message décrivant un problème pour l'assistance"),
               [this] { MniRapportErreurClick(); }, [this] { return modules_.mail != nullptr; });
    m->addSeparator();
    // The language submenu is kept so AjouterLangues can add entries read from the database.
    mnuLangue_ = Menu(m, "MnuChoisirLangue", QStringLiteral("Choisir la langue"), 2040);
    grpLangue_ = new QActionGroup(this);
    // French is created here and is never removed by AjouterLangues; its status tip and data both
    // hold the code FRA.
    QAction* fr = ItemAction(mnuLangue_, "MniFrancais", QStringLiteral("Français"), 2040, QStringLiteral("FRA"),
                             [this] { ChoisirLangue(QStringLiteral("FRA")); });
    fr->setCheckable(true);
    // The language code is kept as action data, which AjouterLangues and ChoisirLangue compare
    // against the stored language.
    fr->setData(QStringLiteral("FRA"));
    grpLangue_->addAction(fr);
    QMenu* trad = Menu(m, "MnuTraduction", QStringLiteral("Traduction"));
    ItemAbsent(trad, "MniTradInfos", QStringLiteral("Infos sur les traductions..."), 0,
               QStringLiteral("Informations sur les traductions"));
    ItemAbsent(trad, "MniTradImporterElements", QStringLiteral("Importer les éléments..."), 2037,
               QStringLiteral("Importer la liste des éléments à traduire"));
    ItemAbsent(trad, "MniTradImporterTraductions", QStringLiteral("Importer les traductions..."), 2039,
               QStringLiteral("Importer des traductions"));
    ItemAbsent(trad, "MniTraduire", QStringLiteral("Traduire..."), 2036, QStringLiteral("Traduire les textes de Kelvarinth"));
    ItemAbsent(trad, "MniTradExporter", QStringLiteral("Exporter les traductions..."), 2038,
               QStringLiteral("Exporter les traductions"));
    m->addSeparator();
    ItemAbsent(m, "MniInfosMiseAJour", QStringLiteral("Infos sur la mise à jour..."), 232,
               QStringLiteral("Informations sur la mise à jour de Kelvarinth"));
    ItemAbsent(m, "MniInfosVersion", QStringLiteral("Infos sur la version..."), 246,
               QStringLiteral("Informations sur cette version de Kelvarinth"));
    ItemAbsent(m, "MniInfosHoraires", QStringLiteral("Infos sur les horaires..."), 245,
               QStringLiteral("Informations sur les données des heures légales"));
    // This entry is always enabled, since ItemAction gets no predicate for it.
    ItemAction(m, "MniAPropos", QStringLiteral("À &propos de Kelvarinth..."), 233,
               QStringLiteral("Version et auteurs de Kelvarinth"), [this] { MniAProposClick(); });
}

// ------------------------------------------------------------------------------------
// Tool bar

void TFmPrincipale::CreerBarreOutils()
{
    // Each band is a fixed top tool bar that can be moved only to the top or bottom and starts
    // with its name as a greyed caption.
    const auto bande = [this](const char* nom, const QString& texte) {
        auto* b = new QToolBar(texte, this);
        b->setObjectName(QString::fromLatin1(nom));
        b->setFloatable(false);
        b->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
        // The band's text stands at its start, as a caption.
        auto* titre = new QLabel(texte + QLatin1Char(' '), b);
        titre->setObjectName(QString::fromLatin1(nom) + QStringLiteral("Titre"));
        // Disabled so the caption is drawn greyed and does not react to clicks.
        titre->setEnabled(false);
        b->addWidget(titre);
        // Bands are added to the top area in creation order, so the order of the calls below is
        // the order on screen.
        addToolBar(Qt::TopToolBarArea, b);
        return b;
    };

    bandeDate_ = bande("BandeDate", QStringLiteral("Date"));
    btnDate_ = new QToolButton(bandeDate_);
    btnDate_->setObjectName(QStringLiteral("BtnDate"));
    btnDate_->setText(QStringLiteral("Horloge:"));
    btnDate_->setToolTip(QStringLiteral("Date pour transits et progressions"));
    btnDate_->setStatusTip(QStringLiteral("Date pour transits et progressions"));
    DefinirContexteAide(btnDate_, AideGestionDates);
    // Clicking the clock button runs BtnDateClick; the label next to it only displays.
    connect(btnDate_, &QToolButton::clicked, this, &TFmPrincipale::BtnDateClick);
    bandeDate_->addWidget(btnDate_);
    lbDate_ = new QLabel(bandeDate_);
    lbDate_->setObjectName(QStringLiteral("LbDate"));
    lbDate_->setToolTip(QStringLiteral("Date pour transits et progressions"));
    // Four pixels of margin on each side, so the text does not touch the button or the next band.
    lbDate_->setContentsMargins(4, 0, 4, 0);
    // Wide enough for the clock with both of its times, whatever the font.
    lbDate_->setMinimumWidth(lbDate_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00 (00/00/0000 00:00:00)")) + 8);
    bandeDate_->addWidget(lbDate_);

    bandeMvt_ = bande("BandeMvt", QStringLiteral("Mvt."));
    grpMvt_ = new QButtonGroup(this);
    grpMvt_->setExclusive(true);
    const char* nomsMvt[] = {"BtnArriere", "BtnArret", "BtnAvant"};
    const QString libMvt[] = {QStringLiteral("Arrière"), QStringLiteral("Arrêt"), QStringLiteral("Avant")};
    const QString bulMvt[] = {QStringLiteral("Faire tourner le thème actif vers le passé"),
                              QStringLiteral("Arrêter l'animation du thème actif"),
                              QStringLiteral("Faire tourner le thème actif vers le futur")};
    // Three exclusive buttons with ids 0, 1 and 2 in the order Arrière, Arrêt, Avant.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(bandeMvt_);
        b->setObjectName(QString::fromLatin1(nomsMvt[i]));
        b->setText(libMvt[i]);
        b->setCheckable(true);
        b->setToolTip(bulMvt[i]);
        b->setStatusTip(bulMvt[i]);
        grpMvt_->addButton(b, i);
        bandeMvt_->addWidget(b);
    }
    // Arrêt is checked at first, so the chart starts at rest.
    grpMvt_->button(1)->setChecked(true);
    // The id is shifted down by one, so Arrière gives -1, Arrêt 0 and Avant 1 to AnimationClick.
    connect(grpMvt_, &QButtonGroup::idClicked, this, [this](int id) { AnimationClick(id - 1); });
    tbVitesse_ = new QSlider(Qt::Horizontal, bandeMvt_);
    tbVitesse_->setObjectName(QStringLiteral("TbVitesse"));
    // Speed runs from 1 to 300 and starts at the slowest value; Page Up or Page Down moves it by
    // 10.
    tbVitesse_->setRange(1, 300);
    tbVitesse_->setPageStep(10);
    tbVitesse_->setValue(1);
    tbVitesse_->setToolTip(QStringLiteral("Vitesse"));
    tbVitesse_->setStatusTip(QStringLiteral("Vitesse de l'animation du thème actif"));
    // The width is 16 average characters of the current font, so it scales with the font rather
    // than being fixed in pixels.
    tbVitesse_->setFixedWidth(tbVitesse_->fontMetrics().averageCharWidth() * 16);
    connect(tbVitesse_, &QSlider::valueChanged, this, &TFmPrincipale::VitesseChange);
    bandeMvt_->addWidget(tbVitesse_);

    // The zoom comes before the person so that the person's line takes the rest of the row.
    bandeZoom_ = bande("BandeZoom", QStringLiteral("Zoom"));
    tbZoom_ = new QSlider(Qt::Horizontal, bandeZoom_);
    tbZoom_->setObjectName(QStringLiteral("TbZoom"));
    // Zoom runs from -5 to 5 with 0 as the neutral value; ZoomChange gets each new value.
    tbZoom_->setRange(-5, 5);
    tbZoom_->setValue(0);
    tbZoom_->setToolTip(QStringLiteral("Zoom"));
    tbZoom_->setStatusTip(QStringLiteral("Agrandir ou réduire le dessin du thème actif"));
    tbZoom_->setFixedWidth(tbZoom_->fontMetrics().averageCharWidth() * 16);
    connect(tbZoom_, &QSlider::valueChanged, this, &TFmPrincipale::ZoomChange);
    bandeZoom_->addWidget(tbZoom_);
    bandeEtre_ = bande("BandeEtre", QStringLiteral("Etre"));
    edEtre_ = new QLineEdit(bandeEtre_);
    edEtre_->setObjectName(QStringLiteral("EdEtre"));
    // The person field only displays the current person; it cannot be typed into.
    edEtre_->setReadOnly(true);
    edEtre_->setToolTip(QStringLiteral("Coordonnées natales en cours"));
    edEtre_->setStatusTip(QStringLiteral("Coordonnées natales en cours"));
    // At least 40 average characters wide, so most names show without being cut.
    edEtre_->setMinimumWidth(edEtre_->fontMetrics().averageCharWidth() * 40);
    bandeEtre_->addWidget(edEtre_);

    // The zoom band is hidden at first; nothing here shows it again.
    bandeZoom_->setVisible(false);
    bandeMvt_->setEnabled(true);
}

// ------------------------------------------------------------------------------------
// Option marks

void TFmPrincipale::ChargerMarques()
{
    // Reads every stored option and sets the menu marks to match, then refreshes which commands
    // are enabled. It must run after the menus are built, since it looks the actions up by name.
    const TFmReg reg;
    struct Marque {
        const char* action;
        const ReglageBooleen* reglage;
    };
    // Each row pairs an entry's object name with its boolean setting; the name must match the one
    // given to ItemBascule or Item.
    const Marque marques[] = {
        {"MniChargerPolice", &reg::ChargerPoliceLocal}, {"MniCoordVisibles", &reg::FmThemeBarCooVis},
        {"MniTransitsVisibles", &reg::FmThmTraVis},      {"MniAspTransitsVisibles", &reg::FmThmTraAspVis},
        {"MniProSecVisibles", &reg::FmThmProSecVis},     {"MniAspProSecVisibles", &reg::FmThmProSecAspVis},
        {"MniProSymVisibles", &reg::FmThmProSymVis},     {"MniRSTransitsVisibles", &reg::FmThmRSTraVis},
        {"MniRSAspTransitsVisibles", &reg::FmThmRSTraAspVis}, {"MniBarreOutils", &reg::BarOutilsVis},
        {"MniReouvertureCoord", &reg::ReouvertureCoord}, {"MniBarreAide", &reg::BarStaAideVis},
        {"MniEtiquettesAide", &reg::AppShowHint},        {"MniMajAuto", &reg::MajFenetreAuto},
        {"MniSynchroAuto", &reg::MajSynchroAuto},        {"MniRetroLilith", &reg::RetroLilith},
        {"MniRetroNoeuds", &reg::RetroNoeuds},           {"MniDetRepartition", &reg::InspecRepVis},
        {"MniDetDeclinaison", &reg::InspecDclVis},       {"MniDetSabian", &reg::InspecSabVis},
        {"MniDetPasJournalier", &reg::InspecPasVis},     {"MniDetParts", &reg::InspecParVis},
        {"MniDetPoints", &reg::InspecPatVis},
    };
    // One opening of the store for all the marks.
    const CleReg racine = reg.OuvrirCle(reg::CleRacine);
    // An entry that cannot be found is skipped; the setting's default is used when the store has
    // no value.
    for (const Marque& m : marques)
        if (QAction* a = Commande(QString::fromLatin1(m.action)))
            a->setChecked(racine.LireBooleen(m.reglage->nom, m.reglage->defaut));
    // bulles_ is set from the stored hint option, as the Aide toggle does when clicked.
    bulles_ = reg.Lire(reg::AppShowHint);

    QAction* detailles = Commande(QStringLiteral("MniMessagesDetailles"));
    // The detailed-messages entry is shown only when TraceDVLP is set; its mark and the trace
    // state both come from TraceLogFull.
    detailles->setVisible(reg.Lire(reg::TraceDVLP));
    detailles->setChecked(reg.Lire(reg::TraceLogFull));
    DefinirTraceDetaillee(reg.Lire(reg::TraceLogFull));

    (reg.Lire(reg::InspecGch) ? Commande(QStringLiteral("MniDetPlaceGauche"))
                              : Commande(QStringLiteral("MniDetPlaceDroite")))->setChecked(true);

    // Each group entry is checked when its data equals the stored code, so a code that matches no
    // entry leaves the whole group unchecked.
    const int dom = LireDomification(reg);
    for (QAction* a : grpDomification_->actions())
        a->setChecked(a->data().toInt() == dom);
    const int ali = LireOrientation(reg);
    for (QAction* a : grpAlignement_->actions())
        a->setChecked(a->data().toInt() == ali);
    // Applied after the alignment marks are set, so a stored house system of none can still force
    // Bélier over a different stored alignment.
    AppliquerDomification(dom);
    const int rep = LireRepartition(reg);
    for (QAction* a : grpRepartition_->actions())
        a->setChecked(a->data().toInt() == rep);
    // Any stored value other than llMoyenne checks Corrigée.
    const bool moyenne = LireLilithCal(reg) == llMoyenne;
    Commande(moyenne ? QStringLiteral("MniLilithMoyenne") : QStringLiteral("MniLilithCorrigee"))->setChecked(true);

    // The smoothing mark is on unless the application font's style strategy has the NoAntialias
    // bit set.
    Commande(QStringLiteral("MniLissage"))
        ->setChecked(!(QApplication::font().styleStrategy() & QFont::NoAntialias));
    // Done last, so the enabling rules see the marks just loaded, for example the aspect entries
    // see their base toggles.
    ActualiserCommandes();
}

// Enforces that the alignment is Bélier when there are no houses, then refreshes the commands; the
// Ascendant and Milieu-du-Ciel entries depend on the house system.
void TFmPrincipale::AppliquerDomification(int code)
{
    // For example, picking Aucune checks the entry with code 1 (Bélier) and stores orBel, since
    // those two alignments need houses.
    if (code == dmAuc) {
        // Without houses there is no Ascendant nor Midheaven to align on.
        for (QAction* a : grpAlignement_->actions())
            if (a->data().toInt() == 1)
                a->setChecked(true);
        EcrireOrientation(orBel);
    }
    // Called in every case, so choosing a real house system enables the Ascendant and
    // Milieu-du-Ciel entries again.
    ActualiserCommandes();
}

void TFmPrincipale::ChoisirDomification(int code)
{
    // Codes outside 0 to 4 are ignored without writing anything, matching the five entries of the
    // menu.
    if (code < 0 || code > 4)
        return;
    EcrireDomification(code);
    // The marks are set from the code, so the menu is right even when this runs without a click on
    // the group.
    for (QAction* a : grpDomification_->actions())
        a->setChecked(a->data().toInt() == code);
    // The alignment is fixed before the windows are redrawn, so the redraw already uses Bélier
    // when there are no houses.
    AppliquerDomification(code);
    MettreAJourFenetres();
}

void TFmPrincipale::ChoisirAlignement(int code)
{
    // The code is written without a range check; the marks then follow the code, and an unknown
    // code leaves all of them unchecked.
    EcrireOrientation(code);
    for (QAction* a : grpAlignement_->actions())
        a->setChecked(a->data().toInt() == code);
    MettreAJourFenetres();
}

void TFmPrincipale::ChoisirRepartition(int code)
{
    // Written first so the redraw reads the new distribution choice.
    EcrireRepartition(code);
    MettreAJourFenetres();
}

void TFmPrincipale::ChoisirLilith(bool moyenne)
{
    // The bool is mapped to the two stored values; the group marks were already set by the click.
    EcrireLilithCal(moyenne ? llMoyenne : llCorrigee);
    MettreAJourFenetres();
}

// Sets the side of the detail panel. With enregistrer the choice is also stored, the mark is
// updated, and the dock is moved only when it is on the other side.
void TFmPrincipale::PlacerDetailleur(bool gauche, bool enregistrer)
{
    // The choice is stored through EcrireVraiOuSupprimer with the side as value.
    if (enregistrer)
        EcrireVraiOuSupprimer(reg::InspecGch, gauche);
    (gauche ? Commande(QStringLiteral("MniDetPlaceGauche")) : Commande(QStringLiteral("MniDetPlaceDroite")))
        ->setChecked(true);
    const Qt::DockWidgetArea cote = gauche ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea;
    // When the panel is already on the requested side it is not removed and added again.
    if (dockWidgetArea(detailleur_) != cote) {
        // Moving keeps the panel's width and whether it is shown.
        const bool visible = detailleur_->isVisibleTo(this);
        const int largeur = detailleur_->width();
        removeDockWidget(detailleur_);
        addDockWidget(cote, detailleur_);
        detailleur_->setVisible(visible);
        // A zero width is not restored, so resizeDocks is never asked for a width of zero.
        if (largeur > 0)
            resizeDocks({detailleur_}, {largeur}, Qt::Horizontal);
    }
    // The panel is told its side in every case, even when it did not move.
    detailleur_->PlacerCote(gauche);
}

void TFmPrincipale::LissagePolicesClick()
{
    // The action was already toggled when triggered fired, so isChecked() gives the new choice.
    QAction* a = Commande(QStringLiteral("MniLissage"));
    MessageJournal(QStringList{QStringLiteral("Cette commande fonctionne sur les versions 9x, NT et XP de Windows, pas sous Vista."),
                               QStringLiteral("Un redémarrage du système peut être nécessaire."),
                               QStringLiteral("Vous pouvez aussi activer directement le lissage des polices de caractères depuis Windows. "),
                               QStringLiteral("Les systèmes plus récents lissent les polices de caractères d'eux-mêmes.")}
                       .join(QLatin1Char('\n')),
                   TypeMessage::Avertissement, BoutonsMessage::Ok, 212);
    // Here the smoothing of this program's own text is switched, for this run.
    QFont f = QApplication::font();
    // Checked gives PreferAntialias and unchecked gives NoAntialias; the NoAntialias bit is what
    // ChargerMarques reads back at the next load.
    f.setStyleStrategy(a->isChecked() ? QFont::PreferAntialias : QFont::NoAntialias);
    // Setting the application font makes the new strategy apply to the program's widgets during
    // this run.
    QApplication::setFont(f);
}

// ------------------------------------------------------------------------------------
// Languages

void TFmPrincipale::AjouterLangues()
{
    // Rebuilds the language submenu from the database and checks the stored language. It can run
    // more than once, since every entry except French is removed first.
    const TFmReg reg;
    QString langue = reg.Lire(reg::Langue);
    // The stored values *, DEU and ITA are replaced by FRA both in the store and for the rest of
    // this call.
    if (langue == QLatin1String("*") || langue == QLatin1String("DEU") || langue == QLatin1String("ITA")) {
        reg.Ecrire(reg::Langue, QStringLiteral("FRA"));
        langue = QStringLiteral("FRA");
    }
    // actions() returns a copy of the list, so removing and deleting entries while looping over it
    // is allowed.
    for (QAction* a : grpLangue_->actions())
        if (a->data().toString() != QLatin1String("FRA")) {
            grpLangue_->removeAction(a);
            delete a;
        }
    // Without the astro module or with its tables closed only French is offered.
    if (modules_.astro && modules_.astro->TablesOuvertes()) {
        try {
            // Each row gives an entry; any std::exception while reading is reported to the user
            // and the entries added so far stay.
            for (const TableLangues::Ligne& l : TableLangues(*modules_.astro).Liste()) {
                const QString& code = l.code;
                // An empty code or FRA is skipped, so French is never duplicated.
                if (code.isEmpty() || code == QLatin1String("FRA"))
                    continue;
                const QString& nom = l.nom;
                // A row with no name shows its code, for example an empty name with code ESP shows
                // ESP.
                QAction* a = mnuLangue_->addAction(nom.isEmpty() ? code : nom);
                // The object name is MniLangue followed by the code, so each language entry can be
                // found by name.
                a->setObjectName(QStringLiteral("MniLangue") + code);
                a->setStatusTip(code);
                a->setCheckable(true);
                a->setData(code);
                DefinirContexteAide(a, AideLangue);
                // These entries are not registered with Activer, so ActualiserCommandes does not
                // change their enabled state.
                grpLangue_->addAction(a);
                // The code is captured by value, so each entry keeps its own code after the loop
                // ends.
                connect(a, &QAction::triggered, this, [this, code] { ChoisirLangue(code); });
            }
        } catch (const std::exception& ex) {
            MessageJournal(QStringLiteral("[TFmPrincipale.FormShow] lecture de la liste des langues. Erreur: ")
                               + QString::fromUtf8(ex.what()),
                           TypeMessage::Erreur, BoutonsMessage::Ok);
        }
    }
    // Only the entry whose code equals the stored language is checked; if no entry matches, none
    // is.
    for (QAction* a : grpLangue_->actions())
        a->setChecked(a->data().toString() == langue);
}

// Stores the chosen code, moves the mark to it and repaints the main window.
void TFmPrincipale::ChoisirLangue(const QString& code)
{
    TFmReg().Ecrire(reg::Langue, code);
    // The marks are set from the code, so the menu is right even when this runs without a click.
    for (QAction* a : grpLangue_->actions())
        a->setChecked(a->data().toString() == code);
    // update() only schedules a repaint of the main window; the child windows are not redrawn
    // here.
    update();
}

} // namespace kelvarinth
