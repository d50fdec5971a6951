/*
 * Implements the main window. The constructor reads stored settings, shows the splash and builds
 * the MDI area, the inspector dock, the status bar, the menus and the tool bars. AttacherModules
 * then hands in the data modules, and the first show asked for by the program runs FormShow, which
 * restores the options, the current person, the reopen menu and the inspector, or closes the
 * window if a module failed to start. A date source, either the live clock or a calendar date,
 * drives the date label and the clock timer. Closing is refused while a child is busy; otherwise
 * the children close newest first and FormHide saves the state.
 */
#include "shell/cadre/principale.h"

#include "calc/timeangles.h"
#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/dossiers.h"
#include "data/fieldtypes.h"
#include "data/gnsbase.h"
#include "data/mdastro.h"
#include "settings/erreursapp.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "settings/reglagesgeneraux.h"
#include "shell/cadre/fmcal.h"
#include "shell/cadre/horloge.h"
#include "shell/cadre/langue.h"
#include "shell/cadre/minuterie.h"
#include "shell/cadre/splash.h"
#include "shell/commun/saisie.h"
#include "shell/detailleur/detailleur.h"
#include "shell/detailleur/pageevenements.h"
#include "shell/detailleur/pagenotes.h"
#include "shell/etres/listeetres.h"
#include "shell/outils/calculette.h"
#include "shell/outils/journalvue.h"
#include "shell/outils/rapportprobleme.h"
#include "widgets/aide.h"
#include "widgets/fenetreenfant.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPen>
#include <QProgressBar>
#include <QScreen>
#include <QSet>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace kelvarinth {

namespace {

// Periods in milliseconds of the clock label's timer and of the splash timer.
constexpr int IntervalleHorloge = 900;
constexpr int IntervalleSplash = 4000;
// How many entries each of the first-name and last-name lists keeps when it is written back.
constexpr int NbNomsGardes = 4;

// The seven exchange folders that the data module registers again after a first start.
constexpr const char* kDossiersEchange[] = {reg::ImpExpAst, reg::ImpGNS, reg::ImpExpCoord, reg::ImpExpHeure,
                                            reg::ImpExpLieux, reg::ImpTrad, reg::ImpExpTexte};

QStringList LireListe(const ReglageChaine& r)
{
    // The list is stored as a single value with one entry per line.
    QStringList l = TFmReg().Lire(r).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& s : l)
        s = s.trimmed();
    // Lines made only of spaces become empty after trimming and are removed here, because
    // SkipEmptyParts drops only lines that were empty to begin with; "Anne\n  Paul \n \n" gives
    // Anne and Paul.
    l.removeAll(QString());
    return l;
}

void EcrireListe(const ReglageChaine& r, QStringList l)
{
    // The oldest entries go first.
    while (l.size() > NbNomsGardes)
        l.removeFirst();
    // With six entries A to F, the store receives C, D, E and F joined by newlines.
    TFmReg().Ecrire(r, l.join(QLatin1Char('\n')));
}

void AjouterSansDoublon(QStringList& l, const QString& texte)
{
    const QString t = texte.trimmed();
    // Comparison is exact after trimming, so names that differ only in case are both kept; an
    // empty or blank text is ignored.
    if (!t.isEmpty() && !l.contains(t))
        l << t;
}

// A small picture of the person's sex for the recent-persons menu; a person of sex
// "X" (stored empty) has a neutral one, so that every line of the menu has a picture.
QIcon IconeSexe(const QString& sexe)
{
    // Any value other than "M" or "F", an empty one included, takes the neutral branch.
    const bool homme = sexe == QLatin1String("M");
    const bool femme = sexe == QLatin1String("F");
    const int cote = 32;
    QPixmap p(cote, cote);
    p.fill(Qt::transparent);
    QPainter peintre(&p);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    // The glyph is 28 pixels high inside the 32-pixel square.
    f.setPixelSize(cote - 4);
    f.setBold(true);
    peintre.setFont(f);
    if (homme || femme) {
        peintre.setPen(homme ? QColor(0x1f, 0x5f, 0xbf) : QColor(0xc0, 0x2f, 0x6f));
        peintre.drawText(p.rect(), Qt::AlignCenter, homme ? QStringLiteral("♂") : QStringLiteral("♀"));
    } else {
        const QColor gris(0x60, 0x60, 0x60);
        const QChar neutre(0x26B2);
        // When the font cannot draw the neutral glyph, a grey ring is drawn instead, so the icon
        // is never blank.
        if (QFontMetrics(f).inFont(neutre)) {
            peintre.setPen(gris);
            peintre.drawText(p.rect(), Qt::AlignCenter, QString(neutre));
        } else {
            peintre.setPen(QPen(gris, 3));
            // The ring sits 7 pixels in from each edge, an 18-pixel circle inside the 32-pixel
            // square.
            peintre.drawEllipse(QRectF(7, 7, cote - 14, cote - 14));
        }
    }
    return QIcon(p);
}

} // namespace

// ------------------------------------------------------------------------------------
// Creation

TFmPrincipale::TFmPrincipale(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FmPrincipale"));
    const TFmReg reg;

    // Detailed trace first, so that the whole start-up can be followed.
    ChargerTraceDetaillee();
    TraceJournal(MarqueTrace(QStringLiteral("Début"), QStringLiteral("Démarrage application")));
    TraceJournal(QStringLiteral("TFmPrincipale.FormCreate begin"));
    // The error handler is installed before the rest of the window is built, so errors raised
    // during construction go through it.
    InstallerGestionnaireErreurs();

    // First start: the language, then the exchange folders are registered again.
    if (reg.Lire(reg::Langue) == QLatin1String("*")) {
        TFmLangue langue(reg.Lire(reg::Langue));
        langue.exec();
        reg.Ecrire(reg::Langue, langue.Code());
        for (const char* v : kDossiersEchange)
            reg.SupprimerValeur(reg::CleRacine, v);
    }

    // Splash, painted at once.
    splash_ = new TFmSplash(reg.ValeurExiste(reg::CleRacine, reg::Langue.nom) ? reg.Lire(reg::Langue) : QString());
    splash_->show();
    // repaint paints at once, and processEvents below lets the window system show the splash
    // before the rest of construction goes on.
    splash_->repaint();
    tmSplash_ = new QTimer(this);
    tmSplash_->setObjectName(QStringLiteral("TmSplash"));
    connect(tmSplash_, &QTimer::timeout, this, &TFmPrincipale::TmSplashTimer);
    // Every 4 seconds TmSplashTimer tests pret_, so the splash closes on the first tick after
    // FormShow sets it, no sooner than about 4 seconds after start.
    DefinirMinuterie(*tmSplash_, IntervalleSplash);
    QCoreApplication::processEvents();

    // The title is kept so that FormShow can set it again.
    legende_ = QStringLiteral("Kelvarinth ") + VersionTexte();
    setWindowTitle(legende_);
    DefinirContexteAide(this, AideSommaire);

    // The program draws its glyphs with DejaVu Sans; a symbol font file beside the
    // program is registered for this run only when the option asks for it.
    if (reg.Lire(reg::ChargerPoliceLocal)) {
        const QString police = QDir(DossierDonneesProgramme()).filePath(QStringLiteral("Kelvar02.ttf"));
        if (QFileInfo::exists(police)) {
            // addApplicationFont returns a negative id on failure; the destructor removes the font
            // only when the id is not negative.
            policeLocale_ = QFontDatabase::addApplicationFont(police);
            if (policeLocale_ < 0)
                EcrireJournal(QStringLiteral("[TFmPrincipale.FormCreate] Le chargement de la police de caractères a échoué."));
        }
    }

    // The destructor writes these lists back, cut to four entries each.
    prenoms_ = LireListe(reg::FmEtreItemsPre);
    noms_ = LireListe(reg::FmEtreItemsNom);

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MdiPrincipal"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    // The inspector: hidden until the first display restores it.
    detailleur_ = new TDockDetailleur(this);
    addDockWidget(Qt::RightDockWidgetArea, detailleur_);
    detailleur_->hide();
    CreerGrillesDetailleur();

    statusBar()->setObjectName(QStringLiteral("BarStaAide"));
    pbGns_ = new QProgressBar(statusBar());
    pbGns_->setObjectName(QStringLiteral("PbMajGns"));
    // At most forty average characters wide.
    pbGns_->setMaximumWidth(pbGns_->fontMetrics().averageCharWidth() * 40);
    statusBar()->addPermanentWidget(pbGns_);
    // The bar is shown only while a GNS update runs, through AfficherProgressionGns.
    pbGns_->hide();
    CreerMenus();
    CreerBarreOutils();
    // The header's button is the menu item.
    connect(detailleur_->BoutonFermer(), &QToolButton::clicked, this,
            [this] { Commande(QStringLiteral("MniAfficherDetailleur"))->trigger(); });

    tmHorloge_ = new QTimer(this);
    tmHorloge_->setObjectName(QStringLiteral("TmHorloge"));
    // Only connected here; DefinirMinuterie gives the timer its interval later, when the clock is
    // the date source.
    connect(tmHorloge_, &QTimer::timeout, this, &TFmPrincipale::TmHorlogeTimer);

    // Hints of the whole application can be switched off.
    qApp->installEventFilter(this);

    // Every command's enabled state is computed once here, before any module is attached.
    ActualiserCommandes();
    TraceJournal(QStringLiteral("TFmPrincipale.FormCreate end"));
}

TFmPrincipale::~TFmPrincipale()
{
    TraceJournal(QStringLiteral("TFmPrincipale.FormDestroy begin"));
    // Removed first, so no application event reaches the filter of a window that is being
    // destroyed.
    qApp->removeEventFilter(this);
    // The children still open go with the window; nothing may call back into it.
    disconnect(mdi_, nullptr, this, nullptr);
    // Windows closed from here on find no inspector to refresh.
    detailleur_ = nullptr;
    // The menus are children, which are deleted only after this body has run, so their signals are
    // cut here.
    for (QMenu* m : findChildren<QMenu*>())
        disconnect(m, nullptr, this, nullptr);
    tmHorloge_->stop();
    // Saving the lists or unloading the font may throw; the error is logged and destruction goes
    // on.
    try {
        EcrireListe(reg::FmEtreItemsPre, prenoms_);
        EcrireListe(reg::FmEtreItemsNom, noms_);
        if (policeLocale_ >= 0 && !QFontDatabase::removeApplicationFont(policeLocale_))
            EcrireJournal(QStringLiteral("[TFmPrincipale.FormDestroy] Le déchargement de la police de caractères a échoué."));
    } catch (const std::exception& e) {
        ErreurJournal(QStringLiteral("[TFmPrincipale.FormDestroy] Erreur: ") + QString::fromUtf8(e.what()));
    }
    // Closes the splash if its timer never did, for example when the window is destroyed before
    // FormShow has run.
    FermerSplash();
    TraceJournal(QStringLiteral("TFmPrincipale.FormDestroy end"));
    TraceJournal(MarqueTrace(QStringLiteral("Fin"), QStringLiteral("Fermeture application")));
}

void TFmPrincipale::AttacherModules(const Modules& m)
{
    // The module pointers arrive after construction; the calendar link and the inspector pages
    // need them, so both are set up here.
    modules_ = m;
    if (modules_.cal)
        connect(modules_.cal, &TFmCal::DateChangee, this, [this] { AfficherDate(); });
    CreerPagesDetailleur();
    ActualiserCommandes();
}

// ------------------------------------------------------------------------------------
// First display

void TFmPrincipale::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Only the first show asked for by the program runs FormShow; shows that come from the window
    // system do not.
    if (premierAffichage_ && !e->spontaneous()) {
        premierAffichage_ = false;
        FormShow();
    }
}

void TFmPrincipale::FormShow()
{
    TraceJournal(QStringLiteral("TFmPrincipale.FormShow begin"));
    const TFmReg reg;
    lbDate_->show();

    // Option marks and radio items from the store.
    ChargerMarques();
    ChargerDetailleur();
    TraceJournal(QStringLiteral("TFmPrincipale.FormShow 0"));

    // Date source, bands, clock.
    sourceDate_ = daHorloge;
    const bool barre = reg.Lire(reg::BarOutilsVis);
    // The three bands share one stored visibility; the zoom band stays hidden until an active
    // child offers a zoom.
    for (QToolBar* b : {bandeDate_, bandeMvt_, bandeEtre_})
        b->setVisible(barre);
    bandeZoom_->setVisible(false);
    statusBar()->setVisible(reg.Lire(reg::BarStaAideVis));
    // UniqueConnection keeps this link single, because FormClose removes it and may put it back.
    connect(mdi_, &QMdiArea::subWindowActivated, this, &TFmPrincipale::ActualiserBarreOutils,
            Qt::UniqueConnection);
    ChoisirSourceDate(daHorloge);
    TraceJournal(QStringLiteral("TFmPrincipale.FormShow 1"));

    // The last current person.
    const qint32 idEtre = reg.Lire(reg::IdEtre);
    if (modules_.astro && modules_.astro->TablesOuvertes()) {
        try {
            // If IdEtre 17 was deleted since the last run, DefinirPersonneCourante finds nothing
            // and returns false, and the first person becomes current.
            if (idEtre <= 0 || !DefinirPersonneCourante(idEtre)) {
                // No stored person, or one deleted since: the first row is current.
                if (const auto premier = ResumeEtres(*modules_.astro).Premier())
                    DefinirPersonneCourante(*premier);
            }
        } catch (const std::exception& ex) {
            MessageJournal(QStringLiteral("[TFmPrincipale.FormShow] Locate IdEtre: ") + QString::fromUtf8(ex.what()),
                           TypeMessage::Avertissement, BoutonsMessage::Ok);
        }
    }
    TraceJournal(QStringLiteral("TFmPrincipale.FormShow 2"));

    // The reopen menu is built only now, after the modules are attached.
    ReconstruireReouverture();
    TraceJournal(QStringLiteral("TFmPrincipale.FormShow 3"));

    // From here on, the splash timer closes the splash at its next tick.
    pret_ = true;
    setWindowTitle(legende_);
    // The splash stays in front until its timer releases it.
    if (splash_)
        splash_->raise();
    TraceJournal(QStringLiteral("TFmPrincipale.FormShow 4"));

    // Large fonts: the windows were laid out for 96 dots per inch.
    if (QScreen* ecran = screen()) {
        const QString version = VersionTexte();
        // The version is stored after the warning is shown, so on a screen that is not at 96 dpi
        // the warning appears once per version; at 120 dpi with a value stored by an older
        // version, it shows again.
        if (qRound(ecran->logicalDotsPerInch()) != 96 && reg.Lire(reg::WarningGdePol) != version) {
            MessageJournal(
                QStringLiteral("Attention, Kelvarinth a été conçu pour fonctionner avec les petites polices de caractères de Windows.\n\n"
                               "Si vous n'avez effectué aucun changement dans les paramètres avancés de Windows, les petites polices de caractères sont celles qu'utilise Windows par défaut.\n\n"
                               "Si vous utilisez Kelvarinth avec les grandes polices de caractères alors veillez à agrandir les fenêtres d'Kelvarinth à leur taille maximale en cliquant sur le carré présent en haut à droite des fenêtres ou en effectuant un double-clic sur la barre de titre de la fenêtre.\n\n"
                               "L'utilisation des grandes polices de caractères change la définition graphique de l'écran, ce qui a pour conséquence de rendre invisible une partie des fenêtres, surtout si elles ne sont pas agrandies à la taille maximale."),
                TypeMessage::Avertissement, BoutonsMessage::Ok);
            reg.EcrireChaine(reg::CleRacine, reg::WarningGdePol.nom, version);
        }
    }
    TraceJournal(QStringLiteral("TFmPrincipale.FormShow 5"));

    // A module that could not start ends the program here.
    if (!RaisonArret().isEmpty()) {
        arretSurErreur_ = true;
        ErreurJournal(QStringLiteral("[TFmPrincipale.FormShow] Erreur: ") + RaisonArret() + QStringLiteral(" !!!")
                      + QStringLiteral("\n\n") + QStringLiteral("Kelvarinth a rencontré l'erreur précédente et doit s'arrêter.")
                      + QStringLiteral("\n\n") + RenvoiJournal());
        // The close is queued, so it runs after FormShow and the show event have returned rather
        // than inside them.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        // The signal is emitted on this path too, so whoever waits for the first display is
        // released either way.
        emit PremierAffichageFini();
        return;
    }

    AjouterLangues();
    TraceJournal(QStringLiteral("TFmPrincipale.FormShow 6"));
    // The inspector's tabs in the stored order, the first one selected; the refresh of
    // the bar fills it.
    AppliquerOrdreOnglets();
    // Fills the tool bar and the inspector for the child that is active, if any.
    ActualiserBarreOutils();
    TraceJournal(QStringLiteral("TFmPrincipale.FormShow end"));
    TraceJournal(MarqueTrace(QStringLiteral("Fin"), QStringLiteral("Démarrage application")));
    emit PremierAffichageFini();
}

void TFmPrincipale::TmSplashTimer()
{
    TraceJournal(QStringLiteral("TFmPrincipale.TmSplashTimer begin"));
    // Before FormShow has finished, the splash stays up and the timer ticks again.
    if (pret_)
        FermerSplash();
    TraceJournal(QStringLiteral("TFmPrincipale.TmSplashTimer end"));
}

void TFmPrincipale::FermerSplash()
{
    // Runs from the timer, from FormClose and from the destructor, so the timer and the splash
    // pointer are tested before use.
    if (tmSplash_)
        tmSplash_->stop();
    if (splash_) {
        splash_->hide();
        delete splash_.data();
    }
}

// ------------------------------------------------------------------------------------
// Shutdown

QWidget* TFmPrincipale::EnfantOccupe() const
{
    // The first busy child is returned; closeEvent names it in its warning by its title.
    for (QMdiSubWindow* s : mdi_->subWindowList())
        if (const FenetreEnfant* e = InterfaceEnfant(s->widget()); e && e->Occupee())
            return s->widget() ? s->widget() : s;
    return nullptr;
}

void TFmPrincipale::closeEvent(QCloseEvent* e)
{
    if (QWidget* occupe = EnfantOccupe()) {
        // Its work runs inside the event loop: destroying it now would pull the window
        // out from under its own loop.
        MessageJournal(QStringLiteral("La fenêtre \"") + occupe->windowTitle()
                           + QStringLiteral("\" est occupée par un calcul en cours. Arrêtez-le avant de quitter Kelvarinth."),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
        e->ignore();
        return;
    }
    // FormClose returns false when a child stayed open; the close is then refused and the program
    // goes on.
    if (!FormClose()) {
        e->ignore();
        return;
    }
    // Settings are saved only once the close is sure to go through.
    FormHide();
    e->accept();
}

bool TFmPrincipale::FormClose()
{
    try {
        // The clock stops and the activation link is cut first, so children closing one after
        // another do not each run ActualiserBarreOutils.
        tmHorloge_->stop();
        FermerSplash();
        disconnect(mdi_, &QMdiArea::subWindowActivated, this, &TFmPrincipale::ActualiserBarreOutils);
    } catch (const std::exception& ex) {
        ErreurJournal(QStringLiteral("[TFmPrincipale.FormClose] Arrêt timers, erreur: ") + QString::fromUtf8(ex.what()));
    }
    bool toutesFermees = true;
    try {
        // Closed newest first; each window is held in a QPointer and skipped if it is gone by its
        // turn.
        QList<QMdiSubWindow*> fenetres = mdi_->subWindowList(QMdiArea::CreationOrder);
        for (auto it = fenetres.rbegin(); it != fenetres.rend(); ++it) {
            QPointer<QMdiSubWindow> f = *it;
            // close returns false when a child refuses; the remaining windows are still asked.
            if (f && !f->close())
                toutesFermees = false;
        }
    } catch (const std::exception& ex) {
        ErreurJournal(QStringLiteral("[TFmPrincipale.FormClose] Fermeture fenêtres, erreur: ") + QString::fromUtf8(ex.what()));
    }
    if (!toutesFermees) {
        // A child kept itself open: the program goes on as before.
        connect(mdi_, &QMdiArea::subWindowActivated, this, &TFmPrincipale::ActualiserBarreOutils,
                Qt::UniqueConnection);
        // The clock restarts only under the same test that TmHorlogeTimer applies: clock source
        // and visible band.
        if (sourceDate_ == daHorloge && bandeDate_->isVisible())
            DefinirMinuterie(*tmHorloge_, IntervalleHorloge);
    }
    return toutesFermees;
}

void TFmPrincipale::FormHide()
{
    TraceJournal(MarqueTrace(QStringLiteral("Début"), QStringLiteral("Fermeture application")));
    TraceJournal(QStringLiteral("TFmPrincipale.FormHide begin"));
    try {
        tmHorloge_->stop();
        const TFmReg reg;
        // Visibility is taken relative to this window, so it is right even while the main window
        // is being hidden.
        EcrireVraiOuSupprimer(reg::InspecVis, DetailleurVisible());
        // The width only when the user changed it.
        if (detailleur_->Redimensionne())
            reg.Ecrire(reg::InspecWidth, detailleur_->width());
        EnregistrerDetailleur();
        // With the reopen option off, the stored list is deleted at each close.
        if (!reg.Lire(reg::ReouvertureCoord))
            SupprimerReouvrir(reg);
    } catch (const std::exception& ex) {
        ErreurJournal(QStringLiteral("[TFmPrincipale.FormHide] Erreur: ") + QString::fromUtf8(ex.what()));
    }
    TraceJournal(QStringLiteral("TFmPrincipale.FormHide end"));
}

// ------------------------------------------------------------------------------------
// Reference date

double TFmPrincipale::DateReference() const
{
    // Without a calendar module, or with the clock as source, the reference date is the current
    // universal time.
    if (modules_.cal) {
        switch (sourceDate_) {
        case daAlpha: return modules_.cal->Date(drAlpha);
        case daGamma: return modules_.cal->Date(drGamma);
        case daOmega: return modules_.cal->Date(drOmega);
        default: break;
        }
    }
    return MaintenantTU();
}

void TFmPrincipale::ChoisirSourceDate(int source)
{
    // Out-of-range sources, and calendar sources without a calendar module, fall back to the
    // clock; daGamma with no module gives daHorloge.
    if (source < daHorloge || source > daOmega || (source != daHorloge && !modules_.cal))
        source = daHorloge;
    sourceDate_ = source;
    // The caption is the source's name followed by a colon.
    btnDate_->setText(TFmDates::NomSource(source) + QLatin1Char(':'));
    AfficherDate();
}

QString TFmPrincipale::LegendeBoutonDate() const
{
    return btnDate_->text();
}

QString TFmPrincipale::TexteDate() const
{
    return lbDate_->text();
}

void TFmPrincipale::AfficherDate()
{
    if (sourceDate_ == daHorloge) {
        ActualiserHorloge();
        return;
    }
    // A calendar date does not move, so the clock timer stops and the label shows the date in
    // parentheses.
    tmHorloge_->stop();
    lbDate_->setText(QLatin1Char('(') + TexteDateHeure(QDateTimeDepuis(DateReference())) + QLatin1Char(')'));
}

void TFmPrincipale::ActualiserHorloge()
{
    if (sourceDate_ != daHorloge)
        return;
    lbDate_->setText(TexteHorloge(QDateTime::currentDateTime()));
    // The clock runs only while someone can see it.
    DefinirMinuterie(*tmHorloge_, IntervalleHorloge, bandeDate_->isVisibleTo(this) || !isVisible());
}

void TFmPrincipale::TmHorlogeTimer()
{
    // The timer stops itself once the source has changed or the band is hidden; ActualiserHorloge
    // starts it again.
    if (sourceDate_ != daHorloge || !bandeDate_->isVisible()) {
        tmHorloge_->stop();
        return;
    }
    lbDate_->setText(TexteHorloge(QDateTime::currentDateTime()));
}

void TFmPrincipale::BtnDateClick()
{
    if (!modules_.cal)
        return;
    // The button stays pressed while the modal dates dialog is open.
    btnDate_->setDown(true);
    TFmDates dates(*modules_.cal, sourceDate_, this);
    dates.exec();
    btnDate_->setDown(false);
    // The source chosen in the dialog is checked again by ChoisirSourceDate.
    ChoisirSourceDate(dates.Source());
}

void TFmPrincipale::MniEditerDatesClick()
{
    BtnDateClick();
}

// ------------------------------------------------------------------------------------
// Persons

int TFmPrincipale::NombrePersonnes() const
{
    // While ActualiserCommandes runs the count is cached, so the commands' tests do not count the
    // persons again.
    if (nombrePersonnes_)
        return *nombrePersonnes_;
    if (!modules_.astro)
        return 0;
    try {
        return ResumeEtres(*modules_.astro).Nombre();
    } catch (const std::exception&) {
        // A count that fails reads as no persons.
        return 0;
    }
}

std::optional<ResumePersonne> TFmPrincipale::PersonneCourante() const
{
    if (!modules_.astro || idEtreCourant_ <= 0)
        return std::nullopt;
    return ResumeEtres(*modules_.astro).Lire(idEtreCourant_);
}

bool TFmPrincipale::DefinirPersonneCourante(qint32 id)
{
    if (!modules_.astro)
        return false;
    // The id is looked up first; an unknown id leaves the current person as it was and returns
    // false.
    const auto p = ResumeEtres(*modules_.astro).Lire(id);
    if (!p)
        return false;
    // The id read back from the data is kept, not the argument.
    idEtreCourant_ = p->id;
    AfficherPersonne();
    ActualiserCommandes();
    emit PersonneCouranteChangee(idEtreCourant_);
    return true;
}

void TFmPrincipale::AfficherPersonne()
{
    try {
        const auto p = PersonneCourante();
        if (!p) {
            // A current id that no longer reads back is reset to 0, so later calls see no current
            // person.
            idEtreCourant_ = 0;
            edEtre_->clear();
        } else {
            edEtre_->setText(p->coordonnees);
            // With the cursor at 0, the start of a long designation is what shows.
            edEtre_->setCursorPosition(0);
            // Wide enough for the whole designation, within reason.
            const QFontMetrics fm = edEtre_->fontMetrics();
            // With an average character 7 pixels wide, the width lies between 280 and 630 pixels;
            // a text 500 pixels wide gives 514.
            edEtre_->setMinimumWidth(std::clamp(fm.horizontalAdvance(p->coordonnees) + fm.averageCharWidth() * 2,
                                                fm.averageCharWidth() * 40, fm.averageCharWidth() * 90));
        }
    } catch (const std::exception& ex) {
        JournaliserErreur("TFmPrincipale.AfficherPersonne", QString::fromUtf8(ex.what()));
    }
}

void TFmPrincipale::ReconstruireReouverture()
{
    const TFmReg reg;
    if (!reg.Lire(reg::ReouvertureCoord)) {
        // With the option off, the menu is emptied.
        RemplirReouverture({});
        return;
    }
    try {
        // Stored oldest first; a store written by an earlier run may repeat a person.
        QList<ResumePersonne> liste;
        for (const EntreeReouvrir& e : LireReouvrir(reg)) {
            ResumePersonne r;
            r.id = e.numero;
            r.nom = e.nom;
            r.sexe = e.sexe;
            // prepend reverses the stored order into newest first, the order that
            // RemplirReouverture takes.
            liste.prepend(r);
        }
        RemplirReouverture(liste);
    } catch (const std::exception& ex) {
        MessageJournal(QStringLiteral("[TFmPrincipale.FormShow] lecture de la liste de réouverture\n")
                           + QString::fromUtf8(ex.what()),
                       TypeMessage::Erreur, BoutonsMessage::Ok);
    }
    // The menu is disabled when it is empty, including after a read error.
    mnuReouvrir_->setEnabled(!mnuReouvrir_->isEmpty());
}

void TFmPrincipale::RemplirReouverture(const QList<ResumePersonne>& plusRecentsDabord)
{
    // The item chosen may be the one running this: items go once their signal is done.
    for (QAction* a : mnuReouvrir_->actions()) {
        mnuReouvrir_->removeAction(a);
        a->deleteLater();
    }
    QSet<qint32> vus;
    for (const ResumePersonne& p : plusRecentsDabord) {
        // Ids of 0 or less and repeats are skipped, so the newest occurrence of a person is kept;
        // no more than reg::NbReouvrir entries are added.
        if (p.id <= 0 || vus.contains(p.id) || vus.size() >= reg::NbReouvrir)
            continue;
        vus.insert(p.id);
        // A person without any name is known by its number.
        const QString nom = p.nom.trimmed().isEmpty() ? QStringLiteral("N° %1").arg(p.id) : p.nom;
        auto* a = new QAction(IconeSexe(p.sexe), nom, mnuReouvrir_);
        a->setObjectName(QStringLiteral("MniReouvrirEtre"));
        a->setData(p.id);
        // The sex is kept on the action so that ListeReouverture can rebuild each entry with its
        // icon.
        a->setProperty("sexe", p.sexe);
        a->setStatusTip(QStringLiteral("Réouvrir les coordonnées de: ") + nom);
        DefinirContexteAide(a, AideReouvrir);
        connect(a, &QAction::triggered, this, &TFmPrincipale::ReouvrirClick);
        mnuReouvrir_->addAction(a);
    }
}

QList<ResumePersonne> TFmPrincipale::ListeReouverture() const
{
    QList<ResumePersonne> l;
    for (QAction* a : mnuReouvrir_->actions()) {
        ResumePersonne r;
        r.id = a->data().toInt();
        // The name is read from the action text, so a person without a name comes back as "N° id".
        r.nom = a->text();
        r.sexe = a->property("sexe").toString();
        l << r;
    }
    return l;
}

void TFmPrincipale::AjouterReouverture()
{
    std::optional<ResumePersonne> p;
    try {
        p = PersonneCourante();
    } catch (const std::exception& ex) {
        JournaliserErreur("TFmPrincipale.AjouterReouverture", QString::fromUtf8(ex.what()));
        return;
    }
    // Without a current person, nothing is added.
    if (!p || p->id <= 0)
        return;
    const TFmReg reg;
    // Only "M" and "F" are stored; anything else is stored empty.
    if (p->sexe != QLatin1String("M") && p->sexe != QLatin1String("F"))
        p->sexe.clear();

    // A person already in the list moves to the top; the oldest goes beyond ten.
    QList<ResumePersonne> liste = ListeReouverture();
    liste.removeIf([&](const ResumePersonne& r) { return r.id == p->id; });
    liste.prepend(*p);
    // RemplirReouverture drops the entries beyond the limit, so the menu read back below is
    // exactly the list to store.
    RemplirReouverture(liste);

    // The store holds the list oldest first, entry 0 being the oldest.
    const QList<ResumePersonne> menu = ListeReouverture();
    // The whole stored list is rewritten from the menu.
    SupprimerReouvrir(reg);
    for (int k = 0; k < menu.size(); ++k) {
        // k counts from the oldest: with the menu showing P3, P2, P1 (newest first), entry 0
        // receives P1 and entry 2 receives P3.
        const ResumePersonne& r = menu[menu.size() - 1 - k];
        // The current person's name comes from the data rather than the menu, so a person without
        // a name is not stored as "N° id"; the other entries keep their menu text.
        const QString nom = r.id == p->id ? p->nom : r.nom;
        EcrireEntreeReouvrir(k, EntreeReouvrir{nom, r.sexe, r.id}, reg);
    }
    mnuReouvrir_->setEnabled(true);
}

void TFmPrincipale::ReouvrirClick()
{
    // The id of the person to reopen travels in the data of the action that sent the signal.
    auto* a = qobject_cast<QAction*>(sender());
    if (a)
        Reouvrir(a->data().toInt());
}

void TFmPrincipale::Reouvrir(qint32 id)
{
    const TFmReg reg;
    // MniOuvrirClick and the person window read IdEtre, so the chosen id is written there before
    // opening.
    reg.Ecrire(reg::IdEtre, id);
    reg.SupprimerValeur(reg::CleRacine, reg::FmEtreFiltreActif);
    MniOuvrirClick();
}

void TFmPrincipale::MniOuvrirClick()
{
    if (!modules_.astro || !modules_.astro->TablesOuvertes())
        return;
    const TFmReg reg;
    // When a person window is registered, that window reads and writes IdEtre; otherwise a list
    // dialog of all persons is shown here.
    if (registre_.Existe(QStringLiteral("MniOuvrir"))) {
        // The person window positions itself on "IdEtre" and stores the person chosen.
        OuvrirCommande(QStringLiteral("MniOuvrir"), [] {});
        // The id stored by the window becomes current; an id that does not read back leaves the
        // current person as it was.
        DefinirPersonneCourante(reg.Lire(reg::IdEtre));
    } else {
        QList<LignePersonne> personnes;
        try {
            personnes = ResumeEtres(*modules_.astro).Toutes();
        } catch (const std::exception& ex) {
            ErreurJournal(QStringLiteral("[TFmPrincipale.MniOuvrirClick] Erreur: ") + QString::fromUtf8(ex.what()));
            return;
        }
        // The list opens on the stored id, or on the current person when none is stored.
        const qint32 cible = reg.Lire(reg::IdEtre) > 0 ? reg.Lire(reg::IdEtre) : idEtreCourant_;
        TFmListeEtres liste(personnes, cible, this);
        if (liste.exec() == QDialog::Accepted && liste.IdChoisi() > 0) {
            reg.Ecrire(reg::IdEtre, liste.IdChoisi());
            DefinirPersonneCourante(liste.IdChoisi());
        } else {
            // Back to the person that was current before the list opened.
            reg.Ecrire(reg::IdEtre, idEtreCourant_);
        }
    }
    // Runs on both paths, so the current person moves to the top of the reopen menu even after a
    // cancelled list.
    AjouterReouverture();
    // The person window may have changed the events or the notes shown.
    if (evenements_)
        evenements_->Recharger();
    if (notes_)
        notes_->Recharger();
    ActualiserCommandes();
}

void TFmPrincipale::AjouterPrenom(const QString& prenom)
{
    AjouterSansDoublon(prenoms_, prenom);
}

void TFmPrincipale::AjouterNom(const QString& nom)
{
    AjouterSansDoublon(noms_, nom);
}

// ------------------------------------------------------------------------------------
// Child windows

QMdiSubWindow* TFmPrincipale::AjouterFenetre(QWidget* w)
{
    // The child widget is deleted when it is closed.
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* s = mdi_->addSubWindow(w);
    s->show();
    ActualiserBarreOutils();
    return s;
}

QWidget* TFmPrincipale::EnfantActif() const
{
    QMdiSubWindow* s = mdi_->activeSubWindow();
    return s ? s->widget() : nullptr;
}

bool TFmPrincipale::ThemePossible(const QString& nom)
{
    // The commands that cast a chart of the current person.
    static const QStringList themesPersonne = {
        QStringLiteral("MniThemeNatal"),      QStringLiteral("MniRevSolActuelle"), QStringLiteral("MniRevSolProchaine"),
        QStringLiteral("MniRevSolAnterieure"), QStringLiteral("MniRevSolAnnee"),   QStringLiteral("MniThemeProgresse"),
        QStringLiteral("MniLunaisons"),       QStringLiteral("MniCorrectionTheme"), QStringLiteral("MniRchTransits"),
        QStringLiteral("MniRchProgress"),     QStringLiteral("MniRchPhaseNat"),    QStringLiteral("MniRchRevSol")};
    // Commands outside this list, a missing data module or no current person are let through; the
    // check applies only to charts of the current person.
    if (!themesPersonne.contains(nom) || !modules_.astro || idEtreCourant_ <= 0)
        return true;
    std::optional<Etre> e;
    try {
        e = modules_.astro->LitEtre(idEtreCourant_);
    } catch (const std::exception& ex) {
        JournaliserErreur("TFmPrincipale.ThemePossible", QString::fromUtf8(ex.what()));
        return true;
    }
    // A person who cannot be read, or whose universal time is filled in, passes; only a person
    // read back without it stops the command, with a warning.
    if (!e || HorodatageRenseigne(e->TpsUniversel))
        return true;
    const auto p = PersonneCourante();
    const QString nomPersonne =
        p && !p->nom.trimmed().isEmpty() ? p->nom : QStringLiteral("N° %1").arg(idEtreCourant_);
    MessageJournal(TexteThemeSansTempsUniversel(nomPersonne), TypeMessage::Avertissement, BoutonsMessage::Ok);
    return false;
}

void TFmPrincipale::OuvrirCommande(const QString& nom, const std::function<void()>& apres)
{
    if (!ThemePossible(nom)) {
        // apres runs on every path, whether refused, failed or done, so whatever the caller undid
        // before opening is put back.
        if (apres)
            apres();
        ActualiserCommandes();
        return;
    }
    QWidget* w = nullptr;
    try {
        w = registre_.Creer(nom, *this);
    } catch (...) {
        // An exception while creating the window is reported and leaves w null.
        AppException(std::current_exception());
    }
    if (!w) {
        // What was undone before opening is put back all the same.
        if (apres)
            apres();
        ActualiserCommandes();
        return;
    }
    if (auto* d = qobject_cast<QDialog*>(w)) {
        // A dialog without a parent is placed under this window as a dialog; it runs modally and
        // is deleted after exec.
        if (!d->parentWidget())
            d->setParent(this, d->windowFlags() | Qt::Dialog);
        d->exec();
        delete d;
    } else {
        AjouterFenetre(w);
    }
    if (apres)
        apres();
    ActualiserCommandes();
}

void TFmPrincipale::MettreAJourFenetres()
{
    if (TFmReg().Lire(reg::MajFenetreAuto)) {
        // With the automatic update option on, each child that offers MettreAJour recomputes; the
        // inspector is refilled in every case.
        for (QMdiSubWindow* s : mdi_->subWindowList()) {
            QWidget* w = s->widget();
            if (FenetreEnfant* e = InterfaceEnfant(w); e && e->Offre(CommandeEnfant::MettreAJour))
                e->Executer(CommandeEnfant::MettreAJour);
        }
    }
    RemplirDetailleur();
}

void TFmPrincipale::ActualiserBarreOutils()
{
    QWidget* w = EnfantActif();
    const FenetreEnfant* e = InterfaceEnfant(w);
    // -1 when the active child has no child interface, which makes theme false.
    const int type = e ? e->TypeTheme() : -1;
    const bool deuxThemes = e && e->DeuxThemes();
    // theme is true only for a type of 0 or more that is none of the excluded types and lies
    // outside the result range.
    const bool theme = type >= 0 && type != TypeComparaison && type != TypeListeLunaisons
                       && !(type >= TypePremierResultat && type <= TypeDernierResultat)
                       && type != TypeRevLunaireSurgissante;
    const std::optional<int> valeurZoom = e ? e->ZoomEnfant() : std::nullopt;
    // The zoom band needs a chart and a zoom value from the child, and it shows only when the tool
    // bars are shown.
    const bool zoom = (deuxThemes || theme) && valeurZoom;
    bandeZoom_->setVisible(zoom && TFmReg().Lire(reg::BarOutilsVis));
    if (zoom) {
        // Signals are blocked, so setting the slider from the child does not emit valueChanged.
        const QSignalBlocker b(tbZoom_);
        tbZoom_->setValue(*valeurZoom);
    }
    const std::optional<AnimationEnfant> etat = e ? e->ReglageAnimation() : std::nullopt;
    const bool animation = etat.has_value();
    for (QAbstractButton* b : grpMvt_->buttons())
        b->setEnabled(animation);
    tbVitesse_->setEnabled(animation);
    if (animation) {
        const int sens = etat->sens;
        const QSignalBlocker b(grpMvt_);
        // Direction maps to button ids: negative gives 0, zero gives 1, positive gives 2; sens -3
        // checks button 0.
        grpMvt_->button(sens < 0 ? 0 : sens > 0 ? 2 : 1)->setChecked(true);
        const QSignalBlocker bv(tbVitesse_);
        tbVitesse_->setValue(etat->vitesse);
    }
    ActualiserCommandes();
    RemplirDetailleur();
}

void TFmPrincipale::AnimationClick(int sens)
{
    if (FenetreEnfant* e = InterfaceEnfant(EnfantActif()); e && e->ReglageAnimation()) {
        // The slider's current speed is applied together with the new direction.
        e->DefinirVitesseAnimation(tbVitesse_->value());
        e->DefinirSensAnimation(sens);
    }
}

void TFmPrincipale::VitesseChange(int v)
{
    if (FenetreEnfant* e = InterfaceEnfant(EnfantActif()); e && e->ReglageAnimation())
        e->DefinirVitesseAnimation(v);
}

void TFmPrincipale::ZoomChange(int v)
{
    if (FenetreEnfant* e = InterfaceEnfant(EnfantActif()); e && e->ZoomEnfant())
        e->DefinirZoomEnfant(v);
}

// ------------------------------------------------------------------------------------
// Inspector

bool TFmPrincipale::DetailleurVisible() const
{
    // isVisibleTo answers for the dock within this window, so the result holds even while the main
    // window itself is hidden.
    return detailleur_ && detailleur_->isVisibleTo(this);
}

void TFmPrincipale::RemplirDetailleur()
{
    if (!detailleur_)
        return;
    // The current child stays current while a modal dialog has the focus.
    QMdiSubWindow* s = mdi_->currentSubWindow();
    detailleur_->Remplir(s ? s->widget() : nullptr);
}

void TFmPrincipale::AppliquerOrdreOnglets()
{
    detailleur_->AppliquerOrdreOnglets();
}

void TFmPrincipale::ChargerDetailleur()
{
    const TFmReg reg;
    PlacerDetailleur(reg.Lire(reg::InspecGch), false);
    detailleur_->ChargerOptions();
    const bool visible = reg.Lire(reg::InspecVis);
    Commande(QStringLiteral("MniAfficherDetailleur"))->setChecked(visible);
    detailleur_->setVisible(visible);
    // Never narrower than its aspect grid: a grid cut at its right edge hides aspects.
    resizeDocks({detailleur_}, {std::max(LireInspecWidth(reg), LargeurGrillesDetailleur())}, Qt::Horizontal);
}

void TFmPrincipale::AfficherDetailleur(bool visible)
{
    Commande(QStringLiteral("MniAfficherDetailleur"))->setChecked(visible);
    detailleur_->setVisible(visible);
    // Showing the dock widens it to at least the width of the grids, as ChargerDetailleur does at
    // start.
    if (visible && detailleur_->width() < LargeurGrillesDetailleur())
        resizeDocks({detailleur_}, {LargeurGrillesDetailleur()}, Qt::Horizontal);
    RemplirDetailleur();
}

void TFmPrincipale::OptionDetailleurChangee()
{
    detailleur_->ChargerOptions();
    detailleur_->Oublier();
    RemplirDetailleur();
}

// ------------------------------------------------------------------------------------
// Window menu

void TFmPrincipale::MenuFenetreAffiche()
{
    // The open child windows follow the arrangement commands.
    const QList<QAction*> actions = mnuFenetre_->actions();
    // Every entry after sepFenetres_ belongs to the previous list of windows; that list is rebuilt
    // each time the menu opens.
    const int debut = int(actions.indexOf(sepFenetres_)) + 1;
    for (int i = int(actions.size()) - 1; i >= debut; --i) {
        mnuFenetre_->removeAction(actions[i]);
        delete actions[i];
    }
    const QList<QMdiSubWindow*> fenetres = mdi_->subWindowList();
    sepFenetres_->setVisible(!fenetres.isEmpty());
    int n = 0;
    for (QMdiSubWindow* s : fenetres) {
        ++n;
        // The first nine entries get an accelerator, from "&1 Title" to "&9 Title"; the tenth
        // reads "10 Title".
        const QString libelle = (n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n)) + s->windowTitle();
        QAction* a = mnuFenetre_->addAction(libelle);
        a->setObjectName(QStringLiteral("MniFenetreEnfant"));
        a->setCheckable(true);
        a->setChecked(s == mdi_->activeSubWindow());
        // Through the QPointer, clicking an entry whose window has closed since the menu was built
        // does nothing.
        QPointer<QMdiSubWindow> cible = s;
        connect(a, &QAction::triggered, this, [this, cible] {
            if (cible)
                mdi_->setActiveSubWindow(cible);
        });
    }
}

void TFmPrincipale::MosaiqueVerticale()
{
    Mosaique(Qt::Vertical);
}

void TFmPrincipale::MosaiqueHorizontale()
{
    Mosaique(Qt::Horizontal);
}

void TFmPrincipale::Mosaique(Qt::Orientation sens)
{
    // Vertical: side by side, each as high as the area; horizontal: one above the other.
    QList<QMdiSubWindow*> fenetres;
    for (QMdiSubWindow* s : mdi_->subWindowList())
        if (!s->isMinimized() && s->isVisible())
            fenetres << s;
    if (fenetres.isEmpty())
        return;
    // With an area 1000 pixels wide and 3 windows, the vertical tiles are 333 wide at x 0, 333 and
    // 666, and the pixel left over by the integer division stays empty.
    const QRect zone = mdi_->viewport()->rect();
    const int n = int(fenetres.size());
    for (int i = 0; i < n; ++i) {
        // Each window is restored from maximized or minimized before it gets its tile.
        fenetres[i]->showNormal();
        if (sens == Qt::Vertical)
            fenetres[i]->setGeometry(i * (zone.width() / n), 0, zone.width() / n, zone.height());
        else
            fenetres[i]->setGeometry(0, i * (zone.height() / n), zone.width(), zone.height() / n);
    }
}

void TFmPrincipale::ToutReduire()
{
    for (QMdiSubWindow* s : mdi_->subWindowList())
        s->showMinimized();
}

// ------------------------------------------------------------------------------------
// Small windows

void TFmPrincipale::MniAfficherMessagesClick()
{
    TFmJournal journal(this);
    journal.exec();
}

void TFmPrincipale::MniRapportErreurClick()
{
    // The report dialog needs the mail module, so nothing opens without it.
    if (!modules_.mail)
        return;
    InfosBases infos;
    infos.repertoireTemporaire = QDir::toNativeSeparators(QDir::tempPath());
    if (TMdAstro* md = modules_.astro) {
        infos.aliasPrincipal = QStringLiteral("Kelvarinth3");
        infos.repertoirePrincipal = QDir::toNativeSeparators(md->DossierBase());
        if (md->TablesOuvertes()) {
            try {
                // A version that cannot be read is replaced by the error text, so the report shows
                // why.
                infos.versionPrincipal = md->VersionBase();
            } catch (const std::exception& ex) {
                infos.versionPrincipal = QString::fromUtf8(ex.what());
            }
        }
    }
    if (TMdGns* gns = modules_.gns) {
        infos.aliasGns = QStringLiteral("Kelvarinth3GNS");
        infos.repertoireGns = QDir::toNativeSeparators(gns->DossierGns());
        if (gns->Ouverte()) {
            try {
                infos.versionGns = gns->VersionBase();
            } catch (const std::exception& ex) {
                infos.versionGns = QString::fromUtf8(ex.what());
            }
        }
    }
    TFmRapportErreur rapport(infos, *modules_.mail, this);
    rapport.exec();
}

void TFmPrincipale::MniCalculetteClick()
{
    TFmCalculetteAstro calculette(this);
    calculette.exec();
}

void TFmPrincipale::MniAProposClick()
{
    // Nothing is shown when no presenter is set; the positive help context passed last gives the
    // box an Aide button under MessagerieGui.
    MessagerieCourante()
        ? void(MessagerieCourante()->Afficher(
              QStringLiteral("Kelvarinth 3\nVersion ") + VersionTexte()
                  + QStringLiteral("\n\nPoste de travail astrologique.\nBibliothèque graphique Qt ") + QString::fromLatin1(qVersion()),
              TypeMessage::Information, BoutonsMessage::Ok, 233))
        : void();
}

// ------------------------------------------------------------------------------------
// Progress of the GNS update

void TFmPrincipale::AfficherProgressionGns(bool visible)
{
    if (visible) {
        // Each new showing starts from 0 and resets the repaint counter.
        pbGns_->setValue(0);
        pasGns_ = 0;
    }
    pbGns_->setVisible(visible);
    ActualiserCommandes();
}

void TFmPrincipale::DefinirMaximumProgressionGns(int maximum)
{
    // A negative maximum is raised to 0.
    pbGns_->setMaximum(std::max(0, maximum));
}

void TFmPrincipale::AvancerProgressionGns()
{
    // The value never passes the maximum; with a maximum of 0 it stays at 0.
    pbGns_->setValue(std::min(pbGns_->value() + 1, pbGns_->maximum()));
    // Forced repaints at steps 50, 100, 150 and so on let the bar move while a long update keeps
    // the event loop busy.
    if (++pasGns_ % 50 == 0)
        pbGns_->repaint();
}

// ------------------------------------------------------------------------------------
// Hints

bool TFmPrincipale::eventFilter(QObject* objet, QEvent* evenement)
{
    // With hints off, returning true swallows every tooltip event of the application; all other
    // events pass on.
    if (evenement->type() == QEvent::ToolTip && !bulles_)
        return true;
    return QMainWindow::eventFilter(objet, evenement);
}

QToolBar* TFmPrincipale::Bande(const QString& texte) const
{
    // Looks a band up by its window title; an unknown title gives null.
    for (QToolBar* b : {bandeDate_, bandeMvt_, bandeEtre_, bandeZoom_})
        if (b->windowTitle() == texte)
            return b;
    return nullptr;
}

QAction* TFmPrincipale::Commande(const QString& nom) const
{
    // Gives an action with that object name among all the descendants, or null when there is none.
    return findChild<QAction*>(nom);
}

namespace {
// A sub-menu is offered only when one of its items is; true when one is.
bool ActiverSousMenus(QMenu* menu)
{
    bool unActif = false;
    for (QAction* a : menu->actions()) {
        // Separators and hidden items neither enable nor disable their menu.
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (QMenu* sous = a->menu()) {
            // Works from the leaves up: a sub-menu whose items are all disabled is disabled too,
            // and so is a menu that holds only that sub-menu.
            const bool actif = ActiverSousMenus(sous);
            a->setEnabled(actif);
            sous->setEnabled(actif);
            unActif = unActif || actif;
        } else {
            unActif = unActif || a->isEnabled();
        }
    }
    return unActif;
}
} // namespace

void TFmPrincipale::ActualiserCommandes()
{
    // Reset first so that NombrePersonnes counts afresh instead of returning an old cached value;
    // the fresh count then serves every command's test in the loop.
    nombrePersonnes_.reset();
    nombrePersonnes_ = NombrePersonnes();
    for (const CommandeEtat& c : commandes_)
        c.action->setEnabled(c.active ? c.active() : false);
    // Cleared afterwards, so later calls to NombrePersonnes count again.
    nombrePersonnes_.reset();
    for (QAction* a : menuBar()->actions())
        if (a->menu())
            ActiverSousMenus(a->menu());
}

} // namespace kelvarinth
