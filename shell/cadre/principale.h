// Folder shell/cadre/: the frame of the program (main window, menus, tool bar, start-up and
// shutdown, the window registry, message boxes, timers).
//
// TFmPrincipale: the multiple-document frame of the program. It owns the menus that
// open every window, the tool bar (date source, animation, current person, zoom), the
// reference date that chart windows ask for, the current person and the list of
// recently opened persons, the inspector docked beside the child windows
// (shell/detailleur/), and it runs the first display and the shutdown.
//
// Creation uses only the settings store and the trace log; the modules are attached
// afterwards (AttacherModules) and everything that needs the database happens at the
// first display.
#pragma once

#include "shell/cadre/registrefenetres.h"
#include "shell/etres/resumeetres.h"
#include "shell/outils/dates.h"
#include "widgets/fenetreenfant.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QActionGroup;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QSlider;
class QTimer;
class QToolBar;
class QToolButton;

namespace kelvarinth {

class TFmCal;
class TFmMail;
class TDockDetailleur;
class TFmThmAff;
class TGrillesAspects;
class PageEvenements;
class PageNotes;
class PageOutils;
class TFmSplash;
class TMdAstro;
class TMdGns;
struct ReglageBooleen;

class TFmPrincipale : public QMainWindow {
    Q_OBJECT
public:
    // The modules created after the main window; any of them may be missing when its
    // creation failed.
    struct Modules {
        TFmCal* cal = nullptr;
        TMdAstro* astro = nullptr;
        TMdGns* gns = nullptr;
        TFmMail* mail = nullptr;
    };

    // FormCreate. The first-start language dialog and the splash are shown here.
    explicit TFmPrincipale(QWidget* parent = nullptr);
    // FormDestroy: the name lists are stored.
    ~TFmPrincipale() override;

    void AttacherModules(const Modules& m);
    const Modules& ModulesAttaches() const { return modules_; }

    // ---- Operations offered to other windows ----
    // The date of transits and progressions: the clock in universal time, or the
    // remembered date Alpha, Gamma or Oméga.
    double DateReference() const;
    int SourceDate() const { return sourceDate_; }
    // Sets the source, the date button's caption ("Alpha:") and the date label.
    void ChoisirSourceDate(int source);
    // ---- Inspector ----
    // The inspector panel is shown ("Afficher le détailleur").
    bool DetailleurVisible() const;
    // Rebuilds the inspector for the active child window when its display number
    // differs from the one shown.
    void RemplirDetailleur();
    // The stored tab order, the tab popup and the first tab selected (start-up and
    // after the tab order dialog).
    void AppliquerOrdreOnglets();
    // The inspector's tab names ("TsTheme" ...) from the first tab shown to the last.
    QStringList OrdreOngletsDetailleur() const;
    TDockDetailleur* Detailleur() const { return detailleur_; }
    TGrillesAspects* GrillesAspects() const { return grilles_; }
    PageEvenements* PageEvenementsDetailleur() const { return evenements_; }
    PageNotes* PageNotesDetailleur() const { return notes_; }
    PageOutils* PageOutilsDetailleur() const { return outils_; }
    // Sets the active graphic chart, when it is not animated, to a date-time (universal
    // time) and recomputes it: the events and tools pages' "Synchroniser le thème".
    void SynchroniserThemeActif(double dateHeure);
    // After a change of option: every child that offers MettreAJour() recomputes when
    // "Mise à jour automatique" is checked.
    void MettreAJourFenetres();

    // ---- Current person and recent persons ----
    qint32 IdEtreCourant() const { return idEtreCourant_; }
    std::optional<ResumePersonne> PersonneCourante() const;
    // Makes a person current; false when there is no such person.
    bool DefinirPersonneCourante(qint32 id);
    // Puts the current person at the top of "&Réouvrir" and stores the list.
    void AjouterReouverture();
    // The persons of "&Réouvrir", newest first.
    QList<ResumePersonne> ListeReouverture() const;
    // "&Ouvrir...": the person list, then AjouterReouverture.
    void MniOuvrirClick();
    // Choosing a recent person: opens the person list positioned on it.
    void Reouvrir(qint32 id);

    // ---- Child windows ----
    RegistreFenetres& Registre() { return registre_; }
    QMdiArea* Mdi() const { return mdi_; }
    // Puts a widget in a new child window and shows it.
    QMdiSubWindow* AjouterFenetre(QWidget* w);
    // The widget of the active child window (null when none).
    QWidget* EnfantActif() const;
    // A child window whose work runs inside the event loop.
    QWidget* EnfantOccupe() const;

    // ---- Commands ----
    QAction* Commande(const QString& nom) const;
    // Enables every command after the state: person table, active child, registry.
    void ActualiserCommandes();
    // ActualiserBarreOutils: tool bar bands and commands after the active child.
    void ActualiserBarreOutils();

    // Shared lists of the person forms: first names and names typed recently.
    const QStringList& ListePrenoms() const { return prenoms_; }
    const QStringList& ListeNoms() const { return noms_; }
    void AjouterPrenom(const QString& prenom);
    void AjouterNom(const QString& nom);

    // Progress of the GNS update in the help bar: shown at position 0 (the update
    // command is disabled meanwhile) or hidden, its maximum, one step (the bar is
    // repainted every 50 steps).
    void AfficherProgressionGns(bool visible);
    void DefinirMaximumProgressionGns(int maximum);
    void AvancerProgressionGns();
    QProgressBar* ProgressionGns() const { return pbGns_; }

    // The splash has been asked to go and the first display ran.
    bool Pret() const { return pret_; }
    // The program ended because a module could not start.
    bool ArreteSurErreur() const { return arretSurErreur_; }
    QString TexteDate() const;
    QString LegendeBoutonDate() const;

    // The tool bar's widgets, by band.
    QToolBar* Bande(const QString& texte) const;

signals:
    // The first display has run (also when it ends the program).
    void PremierAffichageFini();
    void PersonneCouranteChangee(qint32 id);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    struct CommandeEtat {
        QAction* action;
        std::function<bool()> active;
    };

    // Construction of the menus and bands.
    void CreerMenus();
    void CreerMenuCoordonnees();
    void CreerMenuTheme();
    void CreerMenuChercher();
    void CreerMenuOutils();
    void CreerMenuImprimer();
    void CreerMenuOptions();
    void CreerMenuFenetre();
    void CreerMenuAide();
    void CreerBarreOutils();
    QMenu* Menu(QMenu* parent, const char* nom, const QString& libelle, int aide = 0);
    QAction* Item(QMenu* menu, const char* nom, const QString& libelle, int aide, const QString& bulle);
    // A command that opens a window of the registry; enabled when a creator exists and
    // the condition holds.
    QAction* ItemFenetre(QMenu* menu, const char* nom, const QString& libelle, int aide, const QString& bulle,
                         std::function<bool()> condition = {}, std::function<void()> apres = {},
                         std::function<void()> avant = {});
    // A command of a window that does not exist yet: shown, disabled.
    QAction* ItemAbsent(QMenu* menu, const char* nom, const QString& libelle, int aide, const QString& bulle);
    // A command run by the main window itself.
    QAction* ItemAction(QMenu* menu, const char* nom, const QString& libelle, int aide, const QString& bulle,
                        std::function<void()> action, std::function<bool()> active = {});
    // A check item stored at once under its setting.
    QAction* ItemBascule(QMenu* menu, const char* nom, const QString& libelle, int aide, const QString& bulle,
                         const ReglageBooleen& reglage, std::function<void(bool)> apres = {});
    // A command carried out by the active child window, enabled when it offers it and
    // the condition holds.
    QAction* ItemEnfant(QMenu* menu, const char* nom, const QString& libelle, int aide, const QString& bulle,
                        CommandeEnfant commande, std::function<bool(const FenetreEnfant&)> condition);
    void Activer(QAction* a, std::function<bool()> active);

    void OuvrirCommande(const QString& nom, const std::function<void()>& apres);
    // False, after saying why, when a command would cast a chart of a current person
    // stored without a universal time of birth.
    bool ThemePossible(const QString& nom);

    // First display and shutdown.
    void FormShow();
    void ChargerMarques();
    void ReconstruireReouverture();
    // The menu "&Réouvrir" from a list, newest first: one item per person, ten at most.
    void RemplirReouverture(const QList<ResumePersonne>& plusRecentsDabord);
    void AjouterLangues();
    bool FormClose();
    void FormHide();
    void FermerSplash();
    void TmSplashTimer();

    // Options.
    void ChoisirDomification(int code);
    void ChoisirAlignement(int code);
    void ChoisirRepartition(int code);
    void ChoisirLilith(bool moyenne);
    void AppliquerDomification(int code);
    void LissagePolicesClick();
    void ChoisirLangue(const QString& code);
    // Docks the inspector at the left or right (and stores the side unless told not to).
    void PlacerDetailleur(bool gauche, bool enregistrer = true);
    // The inspector's pages from the display library and of the chart's person; the
    // person pages wait for the persons database (AttacherModules).
    void CreerGrillesDetailleur();
    void CreerPagesDetailleur();
    // Shutdown: grid cell size and events column widths, when changed.
    void EnregistrerDetailleur();
    // Width the inspector needs to show the natal aspect grid whole.
    int LargeurGrillesDetailleur() const;
    // The active child when it is a wheel of one chart.
    TFmThmAff* ThemeGraphiqueActif() const;
    // "Afficher le détailleur": shows or hides the panel (stored at shutdown), rebuilds.
    void AfficherDetailleur(bool visible);
    // An inspector option was toggled (and stored): read again, rebuild.
    void OptionDetailleurChangee();
    // First display: side, visibility, width and options from the store.
    void ChargerDetailleur();

    // Tool bar.
    void AfficherDate();
    void TmHorlogeTimer();
    void ActualiserHorloge();
    void BtnDateClick();
    void MniEditerDatesClick();
    void AnimationClick(int sens);
    void VitesseChange(int v);
    void ZoomChange(int v);
    void AfficherPersonne();

    // Window menu.
    void MenuFenetreAffiche();
    void MosaiqueVerticale();
    void MosaiqueHorizontale();
    void Mosaique(Qt::Orientation sens);
    void ToutReduire();

    void MniAfficherMessagesClick();
    void MniRapportErreurClick();
    void MniCalculetteClick();
    void MniAProposClick();
    void MenuCoordonneesAffiche();
    void ReouvrirClick();
    int NombrePersonnes() const;

    Modules modules_;
    RegistreFenetres registre_;
    std::vector<CommandeEtat> commandes_;

    QMdiArea* mdi_ = nullptr;
    TDockDetailleur* detailleur_ = nullptr;
    TGrillesAspects* grilles_ = nullptr;
    PageEvenements* evenements_ = nullptr;
    PageNotes* notes_ = nullptr;
    PageOutils* outils_ = nullptr;
    QMenu* mnuReouvrir_ = nullptr;
    QMenu* mnuLangue_ = nullptr;
    QMenu* mnuFenetre_ = nullptr;
    QAction* sepFenetres_ = nullptr;
    QActionGroup* grpLangue_ = nullptr;
    QActionGroup* grpDomification_ = nullptr;
    QActionGroup* grpAlignement_ = nullptr;
    QActionGroup* grpRepartition_ = nullptr;
    QActionGroup* grpLilith_ = nullptr;
    QActionGroup* grpDetailleur_ = nullptr;

    QToolBar* bandeDate_ = nullptr;
    QToolBar* bandeMvt_ = nullptr;
    QToolBar* bandeEtre_ = nullptr;
    QToolBar* bandeZoom_ = nullptr;
    QToolButton* btnDate_ = nullptr;
    QLabel* lbDate_ = nullptr;
    QButtonGroup* grpMvt_ = nullptr;
    QSlider* tbVitesse_ = nullptr;
    QLineEdit* edEtre_ = nullptr;
    QSlider* tbZoom_ = nullptr;
    QProgressBar* pbGns_ = nullptr;
    int pasGns_ = 0;

    QTimer* tmHorloge_ = nullptr;
    QTimer* tmSplash_ = nullptr;
    QPointer<TFmSplash> splash_;

    int sourceDate_ = daHorloge;
    bool pret_ = false;
    bool premierAffichage_ = true;
    bool arretSurErreur_ = false;
    bool fermetureEnCours_ = false;
    bool bulles_ = true;
    QString legende_;
    qint32 idEtreCourant_ = 0;
    qint32 idAvantVerification_ = 0;
    QStringList prenoms_;
    QStringList noms_;
    int policeLocale_ = -1;
    // Number of persons, read once per refresh of the commands.
    mutable std::optional<int> nombrePersonnes_;
};

} // namespace kelvarinth
