/*
 * Runs the single-chart window. It casts the chart, paints the wheel, and places child label
 * widgets (TSybLabel) over the painted glyphs. The labels pass presses to the window, and accept
 * drops only from labels of the same window. A variant's constructor sets the chart and then calls
 * Initialiser, which computes, builds the labels, loads the style and lays out, in that order. The
 * tmMvt_ timer advances the working date by pas_ and recomputes the moving rings; the animation
 * state is published as the dynamic properties "vitesse" and "sens", and writes to them from
 * outside drive it through event(). Glyph drags and menu picks start distance dialogs or passage
 * and station searches. A progress gauge pumps events during these, while occupe_ blocks new
 * gestures and closing.
 */
#include "display/thmaff.h"

#include "calc/aspects.h"
#include "calc/names.h"
#include "calc/timeangles.h"
#include "chart/pipeline.h"
#include "data/dateformats.h"
#include "display/dateretrodirect.h"
#include "display/ecartangulaire.h"
#include "display/ecartdates.h"
#include "drawing/glyphes.h"
#include "display/hotetheme.h"
#include "chart/mobiles.h"
#include "display/position.h"
#include "settings/chartsettings.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDrag>
#include <QElapsedTimer>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <cmath>

namespace kelvarinth {

namespace {

// The MIME format carries the dragged label's object name. A drag without it is refused on entry.
constexpr char FormatMime[] = "application/x-kelvarinth-glyphe";
// Five minutes as a fraction of a day (5/1440). It is the base animation step, which
// DefinirVitesse multiplies.
constexpr double CinqMinutes = 5.0 / 1440.0;
// Starting timer interval in ms. Initialiser turns it into speed 51 - 10/10 = 50, and
// DefinirVitesse maps that back to (51 - 50) * 10 = 10 ms.
constexpr int IntervalleDepart = 10;

// Widths of the status panels: type, age, extra text, working date, coordinates.
constexpr std::array<int, 5> LargeursPanneaux{70, 50, 0, 118, 50};

// One counter serves every window of the process, so every display number is new. The first one is
// 1.
int NumeroAffichageSuivant()
{
    static int compteur = 0;
    return ++compteur;
}

QString TexteMessage(const std::exception_ptr& e)
{
    return QString::fromStdString(MessageException(e));
}

// "045°07'": the distance in three-digit degrees and two-digit minutes.
QString TexteEcart(double radians)
{
    // Floor of the absolute distance in minutes; the sign is dropped. For 45.1234°, 45.1234 * 60 =
    // 2707.4 gives 2707, that is "045°07'". The 1e-6 stops a value just under a whole minute, such
    // as 2706.9999999, from losing that minute.
    const long minutes = long(std::floor(Degres(std::fabs(radians)) * 60.0 + 1e-6));
    return QStringLiteral("%1°%2'")
        .arg(minutes / 60, 3, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Compares whole zodiac degrees (sign * 30 + degree, 0 to 359). From 10 to 100, forward is 90 and
// backward is 270, so "----->". From 100 to 10 the result is "<-----". The same degree gives
// "--><--", and exactly 180 apart gives "<---->".
QString TexteFleche(double source, double cible)
{
    const int i = DecomposeLongitude(source).signe * 30 + DecomposeLongitude(source).degres;
    const int j = DecomposeLongitude(cible).signe * 30 + DecomposeLongitude(cible).degres;
    if (i == j)
        return QStringLiteral("--><--");
    if (std::abs(i - j) == 180)
        return QStringLiteral("<---->");
    const int avant = (j - i + 360) % 360;
    const int arriere = (i - j + 360) % 360;
    return avant <= arriere ? QStringLiteral("----->") : QStringLiteral("<-----");
}

// Any kind other than the two progressions maps to Transit, natal, house and sign included. Both
// callers here pass only a moving kind.
AnneauMobile AnneauDe(GenreEtiquette g)
{
    switch (g) {
    case GenreEtiquette::ProgSec: return AnneauMobile::ProgSec;
    case GenreEtiquette::ProgSym: return AnneauMobile::ProgSym;
    default: return AnneauMobile::Transit;
    }
}

// The three kinds whose positions follow the working date.
bool Mobile(GenreEtiquette g)
{
    return g == GenreEtiquette::Transit || g == GenreEtiquette::ProgSec || g == GenreEtiquette::ProgSym;
}

} // namespace

// The kind is read from the object name's prefix. Any name without one of these prefixes counts as
// natal.
GenreEtiquette GenreDe(const QString& nom)
{
    if (nom.startsWith(QLatin1String("LbTra")))
        return GenreEtiquette::Transit;
    if (nom.startsWith(QLatin1String("LbProSec")))
        return GenreEtiquette::ProgSec;
    if (nom.startsWith(QLatin1String("LbProSym")))
        return GenreEtiquette::ProgSym;
    if (nom.startsWith(QLatin1String("LbMaison")))
        return GenreEtiquette::Maison;
    if (nom.startsWith(QLatin1String("LbSgn")))
        return GenreEtiquette::Signe;
    return GenreEtiquette::Natal;
}

// ---- Glyph labels ----------------------------------------------------------------------------

TSybLabel::TSybLabel(TFmThmAff& fenetre, const kelvarinth::Etiquette& e, bool glyphe)
    : QLabel(&fenetre), fenetre_(fenetre), tag_(e.tag), glyphe_(glyphe)
{
    // GenreDe and the drag's MIME data both rely on this object name.
    setObjectName(e.nom);
    setText(e.texte);
    setToolTip(e.bulle);
    setMargin(0);
    setContentsMargins(0, 0, 0, 0);
    setAlignment(Qt::AlignCenter);
    // Only glyph labels can be drop targets.
    setAcceptDrops(glyphe);
    setProperty("tag", e.tag);
    // The press itself opens the glyph or window menu; the parent's menu must not follow.
    setContextMenuPolicy(Qt::PreventContextMenu);
    if (glyphe)
        setCursor(Qt::OpenHandCursor);
    // Labels start hidden. PlacerEtiquettes shows the ones the wheel placed.
    hide();
}

void TSybLabel::mousePressEvent(QMouseEvent* e)
{
    // The modifiers at press time are kept, so a later drop can read Ctrl from the source label.
    touches_ = e->modifiers();
    fenetre_.PressionEtiquette(this, e);
}

void TSybLabel::dragEnterEvent(QDragEnterEvent* e)
{
    auto* source = qobject_cast<TSybLabel*>(e->source());
    // Accepted only when this label is a glyph and the source is a label of the same window
    // carrying the glyph format.
    if (glyphe_ && source && &source->fenetre_ == &fenetre_ && e->mimeData()->hasFormat(FormatMime))
        e->acceptProposedAction();
}

void TSybLabel::dragMoveEvent(QDragMoveEvent* e)
{
    auto* source = qobject_cast<TSybLabel*>(e->source());
    if (glyphe_ && source && &source->fenetre_ == &fenetre_)
        e->acceptProposedAction();
}

void TSybLabel::dropEvent(QDropEvent* e)
{
    auto* source = qobject_cast<TSybLabel*>(e->source());
    if (!glyphe_ || !source || &source->fenetre_ != &fenetre_)
        return;
    e->acceptProposedAction();
    // Let the drag end before a dialog or a search begins.
    QPointer<TSybLabel> src(source), cible(this);
    // Ctrl held when the source was pressed makes DeposerEtiquette show the distance dialog even
    // for a moving source.
    const bool controle = source->EtatTouches().testFlag(Qt::ControlModifier);
    TFmThmAff* f = &fenetre_;
    QTimer::singleShot(0, f, [f, src, cible, controle] {
        if (src && cible)
            f->DeposerEtiquette(src, cible, controle);
    });
}

// ---- Creation ----------------------------------------------------------------------------------

TFmThmAff::TFmThmAff(HoteTheme* hote, QWidget* parent)
    : QWidget(parent), hote_(hote ? hote : &HoteAutonome())
{
    setObjectName(QStringLiteral("FmThmAff"));
    // paintEvent fills the whole rectangle itself before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // Cleared again in the destructor.
    th_.Rapport = this;
    // The qualified name calls the free function, which fills et_. The member CreerEtiquettes
    // later builds one widget per entry.
    et_ = kelvarinth::CreerEtiquettes();

    tmMvt_ = new QTimer(this);
    tmMvt_->setObjectName(QStringLiteral("TmMvt"));
    tmMvt_->setInterval(IntervalleDepart);
    connect(tmMvt_, &QTimer::timeout, this, &TFmThmAff::TmMvtTimer);
    tmAffPosPar_ = new QTimer(this);
    tmAffPosPar_->setObjectName(QStringLiteral("TmAffPosPar"));
    tmAffPosPar_->setInterval(1000);
    // One second after a highlight, the mark is removed and the wheel repainted. A new highlight
    // restarts the second.
    connect(tmAffPosPar_, &QTimer::timeout, this, [this] {
        tmAffPosPar_->stop();
        repere_.reset();
        update();
    });
    tmTheme_ = new QTimer(this);
    tmTheme_->setObjectName(QStringLiteral("TmTheme"));
    // Every 15 s TmThemeTimer reloads the chart at the host's reference date. This runs only while
    // clock sync is on.
    tmTheme_->setInterval(15000);
    connect(tmTheme_, &QTimer::timeout, this, &TFmThmAff::TmThemeTimer);

    CreerBarre();
    CreerMenus();
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName(QStringLiteral("Gauge"));
    gauge_->setToolTip(QStringLiteral("Recherche en cours"));
    gauge_->setRange(0, 100);
    // The gauge's own context menu offers "Abandonner", which the running search polls.
    gauge_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gauge_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmGauge_->popup(gauge_->mapToGlobal(p)); });
    gauge_->hide();
    resize(sizeHint());
}

QSize TFmThmAff::sizeHint() const
{
    // Three quarters of the available height, clamped to 300 to 1400, with width 21/20 of that.
    // For 1080 px available this gives 810 by 850. With no screen it gives 560 by 588.
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    const int h = ecran ? std::clamp(ecran->availableGeometry().height() * 3 / 4, 300, 1400) : 560;
    return QSize(h * 21 / 20, h);
}

TFmThmAff::~TFmThmAff()
{
    th_.Rapport = nullptr;
}

// The chart is computed first. initialise_ is set only after the style loads, because paintEvent
// draws nothing until it is set and DefinirTextesBarre refreshes the bar only once it is set.
void TFmThmAff::Initialiser()
{
    CalculerTout();
    // pas_ is reset to a positive step first, because DefinirVitesse keeps the sign of pas_.
    pas_ = CinqMinutes;
    options_ = TFmDes{};
    // Speed 50 gives a 10 ms interval with factor 1.
    DefinirVitesse(51 - IntervalleDepart / 10);
    CreerEtiquettes();
    // The bar's position is read from the stored settings. MontrerBarre's visibility is never
    // stored.
    barreEnHaut_ = TFmReg().Lire(reg::FmThemeBarCooTop);
    ChargerStyleEcran();
    initialise_ = true;
    ActualiserBarre();
    Disposer();
    PublierAnimation();
    NouveauNumero();
}

void TFmThmAff::DefinirTextesBarre(const QString& type, const QString& age, const QString& extra,
                                   const QString& coordonnees)
{
    // The date slot stays empty, because ActualiserBarre fills that panel from the working date.
    // Before Initialiser the texts are only stored.
    textesCreation_ = {type, age, extra, QString(), coordonnees};
    if (initialise_)
        ActualiserBarre();
}

void TFmThmAff::CreerEtiquettes()
{
    // Each label keeps the address of its entry of et_. PlacerEtiquettes later reads those entries
    // through that address.
    auto ajouter = [this](kelvarinth::Etiquette& e, bool glyphe) {
        controles_.emplace_back(&e, new TSybLabel(*this, e, glyphe));
    };
    // Signs, houses and the bodies of all four rings become draggable glyphs. Degree and
    // retrograde labels do not.
    for (auto& e : et_.Signes)
        ajouter(e, true);
    for (auto& e : et_.Maisons)
        ajouter(e, true);
    for (auto* g : {&et_.Astres, &et_.Transits, &et_.ProgSec, &et_.ProgSym})
        for (auto& e : *g)
            ajouter(e, true);
    for (auto& e : et_.DegMaisons)
        ajouter(e, false);
    for (auto* g : {&et_.DegAstres, &et_.DegTransits})
        for (auto& e : *g)
            ajouter(e, false);
    for (auto* g : {&et_.RetAstres, &et_.RetTransits, &et_.RetProgSec})
        for (auto& e : *g)
            ajouter(e, false);
    // The bar and the gauge stay above the labels.
    barre_->raise();
    gauge_->raise();
}

void TFmThmAff::CreerBarre()
{
    barre_ = new QStatusBar(this);
    barre_->setObjectName(QStringLiteral("StatusBar"));
    barre_->setSizeGripEnabled(false);
    // The window paints its own background; the bar paints its own.
    barre_->setAutoFillBackground(true);
    for (std::size_t i = 0; i < panneaux_.size(); ++i) {
        auto* l = new QLabel(barre_);
        l->setObjectName(QStringLiteral("Panneau%1").arg(i));
        l->setMinimumWidth(LargeursPanneaux[i]);
        l->setContentsMargins(4, 0, 4, 0);
        // Stretch factor 1 only for the last panel, so the coordinates take the rest of the bar.
        barre_->addWidget(l, i == panneaux_.size() - 1 ? 1 : 0);
        panneaux_[i] = l;
    }
    // Placeholder texts, kept until a variant calls DefinirTextesBarre.
    textesCreation_ = {QStringLiteral("type thème"), QStringLiteral("âge"), QString(), QStringLiteral("date"),
                       QStringLiteral("coordonnées")};

    pmBarre_ = new QMenu(this);
    pmBarre_->setObjectName(QStringLiteral("PmBarre"));
    QAction* haut = pmBarre_->addAction(QStringLiteral("Barre placée en haut"));
    haut->setObjectName(QStringLiteral("MniBarreHaut"));
    QAction* bas = pmBarre_->addAction(QStringLiteral("Barre placée en bas"));
    bas->setObjectName(QStringLiteral("MniBarreBas"));
    for (QAction* a : {haut, bas})
        a->setCheckable(true);
    connect(haut, &QAction::triggered, this, [this] { PlacerBarre(true); });
    connect(bas, &QAction::triggered, this, [this] { PlacerBarre(false); });
    // The ticks are read again each time the menu opens, so they follow PlacerBarre calls made
    // elsewhere.
    connect(pmBarre_, &QMenu::aboutToShow, this, [this, haut, bas] {
        haut->setChecked(barreEnHaut_);
        bas->setChecked(!barreEnHaut_);
    });
    barre_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(barre_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmBarre_->popup(barre_->mapToGlobal(p)); });
}

void TFmThmAff::CreerMenus()
{
    // An empty action leaves the entry without a handler. PreparerMenuRadix disables those
    // entries.
    auto item = [this](QMenu* m, const char* nom, const QString& texte, std::function<void()> action) {
        QAction* a = m->addAction(texte);
        a->setObjectName(QString::fromLatin1(nom));
        if (action)
            connect(a, &QAction::triggered, this, std::move(action));
        return a;
    };
    // Flips one bool of th_.Affichage through a pointer to member. ApresChangementCouche then
    // reloads the style and recomputes.
    auto bascule = [this, item](QMenu* m, const char* nom, const QString& texte, bool AffichageTheme::*couche) {
        QAction* a = item(m, nom, texte, [this, couche] {
            th_.Affichage.*couche = !(th_.Affichage.*couche);
            ApresChangementCouche();
        });
        a->setCheckable(true);
        return a;
    };

    pmRadix_ = new QMenu(this);
    pmRadix_->setObjectName(QStringLiteral("PmRadix"));
    QMenu* tp = pmRadix_->addMenu(QStringLiteral("Transits, progressions"));
    tp->menuAction()->setObjectName(QStringLiteral("MnuTransitsProgressions"));
    bascule(tp, "MniTransitsVisibles", QStringLiteral("Transits visibles"), &AffichageTheme::Transits);
    bascule(tp, "MniAspTransitsVisibles", QStringLiteral("Aspects aux transits visibles"),
            &AffichageTheme::AspectsTransits);
    bascule(tp, "MniProSecVisibles", QStringLiteral("Progressions secondaires visibles"), &AffichageTheme::ProgSec);
    bascule(tp, "MniAspProSecVisibles", QStringLiteral("Aspects aux prog. secondaires visibles"),
            &AffichageTheme::AspectsProgSec);
    bascule(tp, "MniProSymVisibles", QStringLiteral("Progressions symboliques visibles"), &AffichageTheme::ProgSym);

    QMenu* syn = pmRadix_->addMenu(QStringLiteral("Synchroniser avec"));
    syn->menuAction()->setObjectName(QStringLiteral("MnuSynchroniser"));
    // Only the clock starts the periodic refresh. The other dates stop it (see Synchroniser).
    item(syn, "MniSynHorloge", QStringLiteral("Horloge"), [this] { Synchroniser(MaintenantTU(), true); });
    // Memo indexes 0, 1 and 2 are Alpha, Gamma and Oméga, both here and in the copy menu.
    item(syn, "MniSynAlpha", QStringLiteral("Alpha"), [this] { Synchroniser(hote_->DateMemo(0), false); });
    item(syn, "MniSynGamma", QStringLiteral("Gamma"), [this] { Synchroniser(hote_->DateMemo(1), false); });
    item(syn, "MniSynOmega", QStringLiteral("Oméga"), [this] { Synchroniser(hote_->DateMemo(2), false); });
    item(syn, "MniSynNatale", QStringLiteral("Natale"), [this] { Synchroniser(th_.Etre.TpsUniversel, false); });
    item(syn, "MniSynDebutCycle", QStringLiteral("Début du cycle Soli-Lunaire"),
         [this] { Synchroniser(th_.CycleDebut, false); });
    item(syn, "MniSynFinCycle", QStringLiteral("Fin du cycle Soli-Lunaire"),
         [this] { Synchroniser(th_.CycleFin, false); });

    item(pmRadix_, "MniAjouterEvenement", QStringLiteral("Ajouter un événement"), [this] {
        // The chart's own person, whoever was opened last.
        hote_->AjouterEvenement(th_.Etre.IdEtre, th_.DateTravail, QStringLiteral("ajouté depuis thème"));
    });
    QMenu* cop = pmRadix_->addMenu(QStringLiteral("Copier la date dans"));
    cop->menuAction()->setObjectName(QStringLiteral("MnuCopierDate"));
    item(cop, "MniCopAlpha", QStringLiteral("Alpha"), [this] { hote_->DefinirDateMemo(0, th_.DateTravail); });
    item(cop, "MniCopGamma", QStringLiteral("Gamma"), [this] { hote_->DefinirDateMemo(1, th_.DateTravail); });
    item(cop, "MniCopOmega", QStringLiteral("Oméga"), [this] { hote_->DefinirDateMemo(2, th_.DateTravail); });

    pmRadix_->addSeparator()->setObjectName(QStringLiteral("N1"));
    // Windows of other charts: offered by type, opened once they exist.
    item(pmRadix_, "MniRepartition", QStringLiteral("Répartition des astres"), {});
    item(pmRadix_, "MniRevSolActuelle", QStringLiteral("Révolution solaire actuelle"), {});
    item(pmRadix_, "MniRevSolSuivante", QStringLiteral("Révolution solaire suivante"), {});
    item(pmRadix_, "MniRevSolPrecedente", QStringLiteral("Révolution solaire précédente"), {});
    item(pmRadix_, "MniSuperposer", QStringLiteral("Superposer sur le thème natal"), {});
    item(pmRadix_, "MniRevLunActuelle", QStringLiteral("Révolution lunaire actuelle"), {});
    item(pmRadix_, "MniRevLunSuivante", QStringLiteral("Révolution lunaire suivante"), {});
    item(pmRadix_, "MniRevLunPrecedente", QStringLiteral("Révolution lunaire précédente"), {});
    pmRadix_->addSeparator()->setObjectName(QStringLiteral("N2"));
    bascule(pmRadix_, "MniAspectsVisibles", QStringLiteral("Aspects du thème visibles"), &AffichageTheme::AspectsNatal);
    QAction* coo = item(pmRadix_, "MniCoordonneesVisibles", QStringLiteral("Coordonnées visibles"),
                        [this] { MontrerBarre(!barreVisible_); });
    coo->setCheckable(true);
    item(pmRadix_, "MniMiseAJour", QStringLiteral("Mise à jour suivant options"), [this] { MettreAJour(); });
    item(pmRadix_, "MniImprimer", QStringLiteral("Imprimer..."), {});
    item(pmRadix_, "MniFermer", QStringLiteral("Fermer"), [this] { close(); });
    // The menu is refreshed on every opening, including openings from a label press.
    connect(pmRadix_, &QMenu::aboutToShow, this, &TFmThmAff::PreparerMenuRadix);

    pmSymbole_ = new QMenu(this);
    pmSymbole_->setObjectName(QStringLiteral("PmSymbole"));
    item(pmSymbole_, "MniDirectRetrograde", QStringLiteral("Direct - Rétrograde"), [this] {
        if (etiquetteMenu_)
            ChercherRetrogradation(etiquetteMenu_);
    });
    // Seven aspects. Each item arms a click target rather than acting at once.
    const std::array<std::pair<const char*, int>, 7> aspects{{{"En conjonction de...", apConjonction},
                                                              {"En demi-carré de...", apDemiCarre},
                                                              {"En sextil de...", apSextil},
                                                              {"En carré de...", apCarre},
                                                              {"En trigone de...", apTrigone},
                                                              {"En sesqui-carré de...", apSesquiCarre},
                                                              {"En opposition de...", apOpposition}}};
    for (const auto& [texte, aspect] : aspects) {
        const int a = aspect;
        // Created with an empty name and then named after the aspect number.
        QAction* act = item(pmSymbole_, "", QString::fromUtf8(texte), [this, a] {
            // The next glyph clicked is the target, as if this glyph had been dragged onto it.
            if (!etiquetteMenu_)
                return;
            // Read and cleared by DeposerEtiquette. A press on the window background or Escape
            // disarms it.
            aspectGlisse_ = a;
            sourceEnAttente_ = etiquetteMenu_;
            setCursor(Qt::DragLinkCursor);
        });
        act->setObjectName(QStringLiteral("MniAspect%1").arg(a));
    }

    pmGauge_ = new QMenu(this);
    pmGauge_->setObjectName(QStringLiteral("PmGauge"));
    mniAbandonner_ = item(pmGauge_, "MniAbandonner", QStringLiteral("Abandonner"), {});
    mniAbandonner_->setCheckable(true);
    // The search's progress callback polls abandon_ and stops when it is true.
    connect(mniAbandonner_, &QAction::toggled, this, [this](bool coche) { abandon_ = coche; });
}

// ---- Style, layout, painting --------------------------------------------------------------------

void TFmThmAff::ChargerStyleEcran()
{
    // Fills style_, et_ and dmEcr_ for screen output.
    ChargerStyle(mdEcran, style_, et_, dmEcr_);
    barreVisible_ = style_.BarreVisible;
    ctx_.dm = dmEcr_;
    // While animating, the wheel draws the texts itself, so the labels stay hidden.
    VisibiliteEtiquettes(mouvement_ ? mdCanevas : mdEcran);
    Disposer();
}

// Only hides labels. Showing them is left to PlacerEtiquettes during a screen-mode paint, and any
// mode other than canvas does nothing.
void TFmThmAff::VisibiliteEtiquettes(int mode)
{
    // On screen the painting shows what it places; every other mode draws the texts.
    if (mode == mdEcran)
        return;
    for (const auto& [e, l] : controles_)
        if (l->isVisible())
            l->hide();
}

void TFmThmAff::PlacerEtiquettes()
{
    // Runs on every paint. A label property is set only when it differs, so unchanged labels are
    // not touched. Entries not placed are hidden.
    for (const auto& [e, l] : controles_) {
        if (!e->placee) {
            if (l->isVisible())
                l->hide();
            continue;
        }
        const QFont f = PoliceEtiquette(*e, ctx_.s);
        if (l->font() != f)
            l->setFont(f);
        if (l->toolTip() != e->bulle)
            l->setToolTip(e->bulle);
        if (l->text() != e->texte)
            l->setText(e->texte);
        QPalette pal = l->palette();
        if (pal.color(QPalette::WindowText) != e->couleur) {
            pal.setColor(QPalette::WindowText, e->couleur);
            l->setPalette(pal);
        }
        if (l->geometry() != e->boite)
            l->setGeometry(e->boite);
        if (!l->isVisible())
            l->show();
    }
}

void TFmThmAff::Disposer()
{
    const int hb = barreVisible_ ? barre_->sizeHint().height() : 0;
    barre_->setVisible(barreVisible_);
    if (barreVisible_)
        barre_->setGeometry(0, barreEnHaut_ ? 0 : height() - hb, width(), hb);
    // The size grip is only useful in the bottom corner, so it appears only when the bar is at the
    // bottom.
    barre_->setSizeGripEnabled(!barreEnHaut_);
    const int h = height() - hb;
    // The wheel gets the height left by the bar, offset by the bar's height when the bar is on
    // top.
    DisposerRoue(ctx_, width(), std::max(0, h), zoom_, barreEnHaut_ ? hb : 0);
    // With no room for the wheel, the labels are hidden.
    if (h <= 0 || width() <= 0)
        VisibiliteEtiquettes(mdCanevas);
    // The gauge sits 8 px in from the corner and below a top bar. It is at most 240 px wide and
    // never negative.
    gauge_->setGeometry(8, barreEnHaut_ ? hb + 8 : 8, std::min(240, std::max(0, width() - 16)), 16);
    update();
}

void TFmThmAff::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Disposer();
}

void TFmThmAff::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), style_.Fond);
    // Uses the bar's actual height, where Disposer uses its size hint.
    const int hb = barreVisible_ ? barre_->height() : 0;
    // A window without room for the wheel draws nothing.
    if (!initialise_ || width() <= 0 || height() - hb <= 0 || ctx_.s <= 0.0)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A copy, so the painter and mode set here never stay in ctx_.
    ContexteDessin c = ctx_;
    c.p = &p;
    c.mode = mouvement_ ? mdCanevas : mdEcran;
    try {
        DessinerRoue(c, th_, style_, et_, options_, cycles_);
        // Labels are shown only in screen mode. In canvas mode the wheel already drew the texts.
        if (c.mode == mdEcran)
            PlacerEtiquettes();
        if (repere_) {
            c.orientation = style_.Orientation;
            // A chart without houses is passed no cusps.
            c.cuspides = AvecMaisons(th_) ? &th_.MsBel : nullptr;
            TFmDes::AffRepere(c, style_.PlaReel.couleur, *repere_);
        }
    } catch (const std::exception& ex) {
        // A failure is logged and the paint ends where it stopped. Nothing leaves the paint event.
        JournaliserErreur("TFmThmAff.FormPaint", QString::fromUtf8(ex.what()));
    }
}

// ---- Status bar --------------------------------------------------------------------------------

QString TFmThmAff::TexteAge(int annees)
{
    // "an" for -1, 0 and 1, "ans" otherwise: 1 gives "1 an", 2 gives "2 ans".
    return QString::number(annees) + QLatin1Char(' ') +
           (std::abs(annees) < 2 ? QStringLiteral("an") : QStringLiteral("ans"));
}

int TFmThmAff::AgeTravail() const
{
    // Whole years from birth to the working date, not to the chart date.
    return int(AnneesEntieresEntre(DateHeureVersT(th_.DateTravail), th_.Etre.SiecleNatal));
}

void TFmThmAff::ActualiserBarre()
{
    const bool mobile = AnneauMobileVisible();
    // While animating, the first panel shows the signed step in days instead of the chart type.
    panneaux_[0]->setText(mouvement_ ? QString::number(pas_) : textesCreation_[0]);
    // A chart that showed no age (composite, mundane) keeps showing none.
    panneaux_[1]->setText(mobile && !textesCreation_[1].isEmpty() ? TexteAge(AgeTravail()) : textesCreation_[1]);
    panneaux_[2]->setText(textesCreation_[2]);
    panneaux_[2]->setVisible(!textesCreation_[2].isEmpty());
    // The working date shows only while a moving ring is displayed.
    panneaux_[3]->setText(mobile ? QLatin1Char('(') + TexteDateHeure(QDateTimeDepuis(th_.DateTravail)) + QLatin1Char(')')
                                 : QString());
    panneaux_[3]->setVisible(mobile);
    panneaux_[4]->setText(textesCreation_[4]);
}

QString TFmThmAff::TextePanneau(int i) const
{
    // An index out of range gives an empty text.
    return (i >= 0 && i < int(panneaux_.size())) ? panneaux_[std::size_t(i)]->text() : QString();
}

bool TFmThmAff::PanneauVisible(int i) const
{
    return (i >= 0 && i < int(panneaux_.size())) && !panneaux_[std::size_t(i)]->isHidden();
}

void TFmThmAff::PlacerBarre(bool enHaut)
{
    barreEnHaut_ = enHaut;
    // Stored in the settings, unlike MontrerBarre.
    TFmReg().Ecrire(reg::FmThemeBarCooTop, enHaut);
    Disposer();
}

void TFmThmAff::MontrerBarre(bool visible)
{
    barreVisible_ = visible;
    Disposer();
}

// ---- Zoom and animation ------------------------------------------------------------------------

void TFmThmAff::DefinirZoom(int zoom)
{
    zoom_ = std::clamp(zoom, -5, 5);
    Disposer();
}

// For speeds up to 50, the interval is (51 - a) * 10 ms and the step stays five minutes: speed 1
// gives 500 ms. Above 50, the interval stays 10 ms and the step grows by an integer-divided
// factor. Speed 60 gives 11 * (11/10 + 1) = 22, so 110 minutes. Speed 300 gives 251 * 26 = 6526,
// so 32630 minutes.
void TFmThmAff::DefinirVitesse(int vitesse)
{
    vitesse_ = std::clamp(vitesse, 1, 300);
    const int a = vitesse_;
    const int intervalle = a <= 50 ? (51 - a) * 10 : 10;
    const double facteur = a <= 50 ? 1.0 : double(a - 49) * ((a - 49) / 10 + 1);
    // The sign of pas_, and so the direction, is kept.
    pas_ = std::copysign(CinqMinutes * facteur, pas_);
    tmMvt_->setInterval(intervalle);
}

int TFmThmAff::Intervalle() const
{
    return tmMvt_->interval();
}

// 0 stopped, 1 forward, 2 backward.
int TFmThmAff::EtatAnimation() const
{
    if (!mouvement_)
        return 0;
    return pas_ >= 0 ? 1 : 2;
}

bool TFmThmAff::AnneauMobileVisible() const
{
    return th_.Affichage.Transits || th_.Affichage.ProgSec || th_.Affichage.ProgSym;
}

void TFmThmAff::PublierAnimation()
{
    // Marks the writes below as the window's own, so event() does not act on them again.
    publication_ = true;
    if (AnneauMobileVisible()) {
        setProperty("vitesse", vitesse_);
        setProperty("sens", mouvement_ ? (pas_ >= 0 ? 1 : -1) : 0);
    } else {
        // Without a moving ring, both properties are removed, leaving no speed or direction to
        // show.
        setProperty("sens", QVariant());
        setProperty("vitesse", QVariant());
    }
    publication_ = false;
    hote_->ActualiserBarreOutils();
}

bool TFmThmAff::event(QEvent* e)
{
    // Outside writes to "vitesse" or "sens" drive the animation. A removed property reads as
    // invalid and is ignored.
    if (e->type() == QEvent::DynamicPropertyChange && !publication_) {
        const QByteArray nom = static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName();
        const QVariant v = property(nom.constData());
        if (v.isValid() && nom == "vitesse") {
            DefinirVitesse(v.toInt());
        } else if (v.isValid() && nom == "sens") {
            const int sens = v.toInt();
            if (sens > 0)
                DemarrerAvant();
            else if (sens < 0)
                DemarrerArriere();
            else
                Arreter();
        }
    }
    return QWidget::event(e);
}

void TFmThmAff::DemarrerAvant()
{
    Demarrer(1);
}

void TFmThmAff::DemarrerArriere()
{
    Demarrer(-1);
}

void TFmThmAff::Demarrer(int sens)
{
    // With no moving ring, or while a search runs, the start is refused. The old state is
    // published again so the toolbar reverts.
    if (!AnneauMobileVisible() || occupe_) {
        PublierAnimation();
        return;
    }
    // Stops clock sync so the periodic refresh cannot move the working date during the animation.
    tmTheme_->stop();
    pas_ = sens * std::fabs(pas_);
    // Only the first start hides the labels, applies the interval and starts the timer. A start
    // while already moving only changes the direction.
    if (!mouvement_) {
        mouvement_ = true;
        VisibiliteEtiquettes(mdCanevas);
        DefinirVitesse(vitesse_);
        tmMvt_->start();
    }
    ActualiserBarre();
    PublierAnimation();
}

void TFmThmAff::Arreter()
{
    tmMvt_->stop();
    if (!mouvement_) {
        PublierAnimation();
        return;
    }
    mouvement_ = false;
    VisibiliteEtiquettes(mdEcran);
    ActualiserBarre();
    update();
    PublierAnimation();
    // Stopping gives a new display number and refreshes the host's detailer.
    NouveauNumero();
    hote_->ActualiserDetailleur();
}

double TFmThmAff::DateMiniAnimation()
{
    // The animation's dates run from 1600-01-01 to 4000-12-31 23:59:59.
    return EncodeDateHeure(1600, 1, 1);
}

double TFmThmAff::DateMaxiAnimation()
{
    return EncodeDateHeure(4000, 12, 31, 23, 59, 59);
}

bool TFmThmAff::DansPlage(double dateHeure) const
{
    const double t = DateHeureVersT(dateHeure);
    // Compared after conversion. A non-finite value is outside the range.
    return std::isfinite(t) && t >= DateHeureVersT(DateMiniAnimation()) && t <= DateHeureVersT(DateMaxiAnimation());
}

void TFmThmAff::TmMvtTimer()
{
    if (!mouvement_)
        return;
    // Each tick shows and computes the current date before stepping, so the first frame is the
    // starting date.
    ActualiserBarre();
    RecalculerMobiles();
    update();
    if (!mouvement_)
        return;  // a computation failed and stopped the animation
    const double suivante = DecaleDateHeure(th_.DateTravail, pas_);
    // The date never steps past the range. It lands on the bound, is computed once more, and the
    // animation stops.
    if (!DansPlage(suivante)) {
        // The supported dates end here: stop on the last one, once.
        th_.DateTravail = pas_ >= 0 ? DateMaxiAnimation() : DateMiniAnimation();
        RecalculerMobiles();
        Arreter();
        return;
    }
    th_.DateTravail = suivante;
}

void TFmThmAff::RecalculerMobiles()
{
    // Called once for each ring that fails: the animation stops and the failure is logged.
    CalculerAnneauxMobiles(th_, [this](const char* anneau, std::exception_ptr e) {
        const QString texte = QStringLiteral("[TFmThmAff.MajTransitsProgress] bug Calcul ") + QString::fromUtf8(anneau) +
                              QLatin1Char('\n') + TexteMessage(e) + QLatin1Char('\n') + QStringLiteral("Timer stoppé!");
        Arreter();
        ErreurJournal(texte);
    });
}

// ---- Computation and refreshes -----------------------------------------------------------------

void TFmThmAff::AfficherEchec(const std::string& texte)
{
    // Recorded so CalculerTout does not log a failure that was already shown.
    echecSignale_ = true;
    if (Messagerie* m = MessagerieCourante())
        m->Afficher(QString::fromStdString(texte), TypeMessage::Erreur, BoutonsMessage::Ok, 0);
}

void TFmThmAff::CalculerTout()
{
    // Cleared before each computation, so only this run's failures count.
    echecSignale_ = false;
    try {
        CalculeThemeGraphique(th_);
    } catch (...) {
        // The pipeline's own steps were shown and logged already.
        if (!echecSignale_)
            ErreurJournal(QStringLiteral("[TFmThmAff.CalculeTheme] ") + TexteMessage(std::current_exception()));
    }
}

void TFmThmAff::NouveauNumero()
{
    numAffichage_ = NumeroAffichageSuivant();
}

void TFmThmAff::ApresChangementCouche()
{
    // The style is reloaded before computing, so the new layer choices apply to both the
    // computation and the labels.
    ChargerStyleEcran();
    CalculerTout();
    update();
    ActualiserBarre();
    NouveauNumero();
    hote_->ActualiserDetailleur();
    PublierAnimation();
}

void TFmThmAff::MettreAJour()
{
    // The timer is paused during the reload. It resumes only if a moving ring is still shown;
    // otherwise the animation stops fully.
    const bool enMouvement = mouvement_;
    if (enMouvement) {
        tmMvt_->stop();
        VisibiliteEtiquettes(mdEcran);
    }
    // Settings are read again for this chart's own type.
    th_.Reglages = LireParametresTheme(SourceReglagesReg(), th_.TypeTheme);
    ChargerStyleEcran();
    CalculerTout();
    update();
    NouveauNumero();
    hote_->ActualiserDetailleur();
    if (enMouvement && AnneauMobileVisible()) {
        VisibiliteEtiquettes(mdCanevas);
        tmMvt_->start();
    } else if (enMouvement) {
        Arreter();
    }
    ActualiserBarre();
    PublierAnimation();
}

void TFmThmAff::Synchroniser(double dateHeure, bool horloge)
{
    if (horloge)
        tmTheme_->start();
    else
        tmTheme_->stop();
    SynchroniserDate(dateHeure);
}

void TFmThmAff::SynchroniserDate(double dateHeure)
{
    th_.DateTravail = dateHeure;
    ActualiserBarre();
    RecalculerMobiles();
    update();
    NouveauNumero();
    hote_->ActualiserDetailleur();
}

void TFmThmAff::TmThemeTimer()
{
    // Only charts of type 0, only while the detailer is hidden, and never during animation or a
    // search.
    if (th_.TypeTheme != 0 || hote_->DetailleurVisible() || mouvement_ || occupe_)
        return;
    th_.DateTravail = hote_->DateReference();
    MettreAJour();
    ActualiserBarre();
}

void TFmThmAff::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The bar's height is known once its style is applied.
    Disposer();
    // Clock sync resumes on showing when the host's date source is the clock and sync is
    // automatic.
    if (hote_->SourceEstHorloge() && hote_->SynchronisationAutomatique())
        tmTheme_->start();
}

void TFmThmAff::hideEvent(QHideEvent* e)
{
    tmTheme_->stop();
    QWidget::hideEvent(e);
}

void TFmThmAff::closeEvent(QCloseEvent* e)
{
    // A search pumps events, so a close can arrive during it. The close is refused until the
    // search ends.
    if (occupe_) {
        MessageJournal(QStringLiteral("Veuillez arrêter la recherche avant de fermer la fenêtre") + QLatin1Char('.'),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
        e->ignore();
        return;
    }
    if (mouvement_)
        Arreter();
    tmTheme_->stop();
    e->accept();
}

void TFmThmAff::DefinirOccupee(bool occupee)
{
    occupe_ = occupee;
}

// ---- Highlights ----------------------------------------------------------------------------------

void TFmThmAff::SurlignerPart(int k)
{
    // Ignored while animating or out of range. The mark clears one second later through
    // tmAffPosPar_.
    if (mouvement_ || k < 0 || k >= int(NbParts))
        return;
    repere_ = th_.PaBel[std::size_t(k)];
    update();
    tmAffPosPar_->start();
}

void TFmThmAff::SurlignerPoint(int k)
{
    if (mouvement_ || k < 0 || k >= int(NbPoints))
        return;
    repere_ = th_.PtBel[std::size_t(k)];
    update();
    tmAffPosPar_->start();
}

// ---- Menus ---------------------------------------------------------------------------------------

void TFmThmAff::PreparerMenuRadix()
{
    const int type = th_.TypeTheme;
    const bool mobile = AnneauMobileVisible();
    // Type 17 can always be synchronised, but never to the natal date.
    const bool mondial = type == 17;
    // Finds an entry by the object name given in CreerMenus.
    auto a = [this](const char* nom) { return pmRadix_->findChild<QAction*>(QString::fromLatin1(nom)); };
    auto etat = [&](const char* nom, bool visible, bool actif) {
        QAction* act = a(nom);
        act->setVisible(visible);
        act->setEnabled(actif);
    };
    const AffichageTheme& aff = th_.Affichage;
    etat("MniTransitsVisibles", offreTransits_, !mouvement_);
    a("MniTransitsVisibles")->setChecked(aff.Transits);
    etat("MniAspTransitsVisibles", offreTransits_, !mouvement_ && aff.Transits);
    a("MniAspTransitsVisibles")->setChecked(aff.AspectsTransits);
    etat("MniProSecVisibles", offreProgressions_, !mouvement_);
    a("MniProSecVisibles")->setChecked(aff.ProgSec);
    etat("MniAspProSecVisibles", offreProgressions_, !mouvement_ && aff.ProgSec);
    a("MniAspProSecVisibles")->setChecked(aff.AspectsProgSec);
    etat("MniProSymVisibles", offreProgressions_, !mouvement_);
    a("MniProSymVisibles")->setChecked(aff.ProgSym);
    a("MnuTransitsProgressions")->setVisible(offreTransits_ || offreProgressions_);

    // Synchronising needs a moving ring and no animation, except for type 17.
    const bool synchro = (mobile && !mouvement_) || mondial;
    a("MnuSynchroniser")->setEnabled(synchro);
    const QString date = TexteDateHeure(QDateTimeDepuis(MaintenantTU()));
    a("MniSynHorloge")->setText(date + QStringLiteral(" Horloge"));
    const char* memos[] = {"MniSynAlpha", "MniSynGamma", "MniSynOmega"};
    const char* copies[] = {"MniCopAlpha", "MniCopGamma", "MniCopOmega"};
    for (int k = 0; k < 3; ++k) {
        const QString texte = TexteDateHeure(QDateTimeDepuis(hote_->DateMemo(k))) + QLatin1Char(' ') + NomDateMemo(k);
        a(memos[k])->setText(texte);
        a(copies[k])->setText(texte);
    }
    a("MniSynNatale")->setText(TexteDateHeure(QDateTimeDepuis(th_.Etre.TpsUniversel)) + QStringLiteral(" Natale"));
    a("MniSynNatale")->setEnabled(!mondial);
    // The cycle start is offered for types 1 to 3, the cycle end only for type 3.
    etat("MniSynDebutCycle", type >= 1 && type <= 3, true);
    a("MniSynDebutCycle")->setText(TexteDateHeure(QDateTimeDepuis(th_.CycleDebut)) +
                                   QStringLiteral(" Début du cycle Soli-Lunaire"));
    etat("MniSynFinCycle", type == 3, true);
    a("MniSynFinCycle")->setText(TexteDateHeure(QDateTimeDepuis(th_.CycleFin)) +
                                 QStringLiteral(" Fin du cycle Soli-Lunaire"));

    // Types 0 to 4, 7 to 15, 21 and 44 may add an event. It is enabled only if the host allows it
    // and the person has a positive id.
    const bool evenement = (type <= 4) || (type >= 7 && type <= 15) || type == 21 || type == 44;
    etat("MniAjouterEvenement", true, evenement && hote_->PeutAjouterEvenement() && th_.Etre.IdEtre > 0);
    a("MnuCopierDate")->setEnabled(mobile && !mouvement_);

    // Windows of the derived charts are offered by type; none of them can open yet.
    const bool repartition = !(type == 6 || type == 10 || (type >= 18 && type <= 40) || type >= 42);
    // For type 44, for example, the distribution entry is hidden, since 44 >= 42.
    etat("MniRepartition", repartition, false);
    etat("MniRevSolActuelle", type <= 3 || type == 5, false);
    etat("MniRevSolSuivante", type == 4 || type == 41, false);
    etat("MniRevSolPrecedente", type == 4 || type == 41, false);
    etat("MniSuperposer", type == 4, false);
    etat("MniRevLunActuelle", type <= 5, false);
    etat("MniRevLunSuivante", type == 7 || type == 8 || type == 42, false);
    etat("MniRevLunPrecedente", type == 7 || type == 8 || type == 42, false);
    bool groupe = false;
    for (const char* n : {"MniRepartition", "MniRevSolActuelle", "MniRevSolSuivante", "MniRevSolPrecedente",
                          "MniSuperposer", "MniRevLunActuelle", "MniRevLunSuivante", "MniRevLunPrecedente"})
        groupe = groupe || a(n)->isVisible();
    // The separator shows only if one of the eight entries above is visible.
    a("N2")->setVisible(groupe);

    etat("MniAspectsVisibles", true, !mouvement_);
    a("MniAspectsVisibles")->setChecked(aff.AspectsNatal);
    etat("MniCoordonneesVisibles", true, !mouvement_);
    a("MniCoordonneesVisibles")->setChecked(barreVisible_);
    // Manual update is hidden when windows refresh automatically.
    etat("MniMiseAJour", !TFmReg().Lire(reg::MajFenetreAuto), true);
    // Printing belongs to the printing module, which is not part of the program yet.
    etat("MniImprimer", true, false);
}

void TFmThmAff::contextMenuEvent(QContextMenuEvent* e)
{
    // No menu while a search runs.
    if (occupe_)
        return;
    PreparerMenuRadix();
    pmRadix_->popup(e->globalPos());
}

void TFmThmAff::mousePressEvent(QMouseEvent* e)
{
    // A press on the window background cancels an armed aspect target.
    if (sourceEnAttente_) {
        sourceEnAttente_ = nullptr;
        aspectGlisse_ = 0;
        unsetCursor();
    }
    QWidget::mousePressEvent(e);
}

void TFmThmAff::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && sourceEnAttente_) {
        sourceEnAttente_ = nullptr;
        aspectGlisse_ = 0;
        unsetCursor();
        return;
    }
    QWidget::keyPressEvent(e);
}

TSybLabel* TFmThmAff::Etiquette(const QString& nom) const
{
    // Only direct children, which is where the labels are created.
    return findChild<TSybLabel*>(nom, Qt::FindDirectChildrenOnly);
}

// ---- Glyph gestures ------------------------------------------------------------------------------

void TFmThmAff::PressionEtiquette(TSybLabel* l, QMouseEvent* e)
{
    // A search running in the event loop owns the window: no new gesture starts.
    if (occupe_ || mouvement_)
        return;
    if (e->button() == Qt::LeftButton) {
        // A left click on an armed target completes it. Ctrl is read from the press that opened
        // the glyph menu, and a non-glyph click just disarms.
        if (sourceEnAttente_) {
            QPointer<TSybLabel> source = sourceEnAttente_;
            sourceEnAttente_ = nullptr;
            unsetCursor();
            if (l->Glyphe())
                DeposerEtiquette(source, l, touchesMenu_.testFlag(Qt::ControlModifier));
            aspectGlisse_ = 0;
            return;
        }
        if (!l->Glyphe())
            return;
        aspectGlisse_ = 0;
        // The drag carries the label's name and a picture of the label, with the hot spot at the
        // press point. The drop itself is handled by the target's dropEvent, which queues
        // DeposerEtiquette.
        auto* drag = new QDrag(l);
        auto* mime = new QMimeData;
        mime->setData(FormatMime, l->objectName().toUtf8());
        drag->setMimeData(mime);
        drag->setPixmap(l->grab());
        drag->setHotSpot(e->position().toPoint());
        drag->exec(Qt::CopyAction);
        return;
    }
    // Other buttons remember the label and modifiers for the menu items, which act on them later.
    etiquetteMenu_ = l;
    touchesMenu_ = e->modifiers();
    const GenreEtiquette g = GenreDe(l->objectName());
    // Only transit and secondary-progression glyphs get the glyph menu. A station search is
    // offered only for tags plMer to plLil.
    if (l->Glyphe() && (g == GenreEtiquette::Transit || g == GenreEtiquette::ProgSec)) {
        pmSymbole_->findChild<QAction*>(QStringLiteral("MniDirectRetrograde"))
            ->setEnabled(l->Tag() >= plMer && l->Tag() <= plLil);
        pmSymbole_->popup(e->globalPosition().toPoint());
    } else {
        PreparerMenuRadix();
        pmRadix_->popup(e->globalPosition().toPoint());
    }
}

double TFmThmAff::PositionEtiquette(const TSybLabel* l) const
{
    // Tags are clamped to 0 to 13, and to 11 for houses and signs. Sign k starts at k * 30°: tag 3
    // gives π/2.
    const std::size_t k = std::size_t(std::clamp(l->Tag(), 0, 13));
    switch (GenreDe(l->objectName())) {
    case GenreEtiquette::Transit: return th_.TrBel[k];
    case GenreEtiquette::ProgSec: return th_.PsBel[k];
    case GenreEtiquette::ProgSym: return th_.SyBel[k];
    case GenreEtiquette::Maison: return th_.MsBel[std::min<std::size_t>(k, 11)];
    case GenreEtiquette::Signe: return std::min<std::size_t>(k, 11) * kPi / 6.0;
    case GenreEtiquette::Natal: return th_.PlBel[k];
    }
    return 0.0;
}

GlypheDialogue TFmThmAff::GlypheDe(const TSybLabel* l) const
{
    GlypheDialogue g;
    g.texte = l->text();
    g.famille = l->font().family();
    g.gras = l->font().bold();
    g.couleur = l->palette().color(QPalette::WindowText);
    return g;
}

void TFmThmAff::MontrerPosition(TSybLabel* l)
{
    const double lambda = PositionEtiquette(l);
    GlypheDialogue signe;
    signe.texte = SymboleSigne(DecomposeLongitude(lambda).signe);
    signe.famille = QString::fromLatin1(PoliceSymboles);
    TFmPosition d(l->toolTip(), GlypheDe(l), BulleDegres(lambda), signe, this);
    MontrerDialogue(d);
}

void TFmThmAff::DeposerEtiquette(TSybLabel* source, TSybLabel* cible, bool controle)
{
    // The guard object sets occupe_ back on every return from here on, a throw included.
    if (occupe_ || mouvement_ || !source || !cible)
        return;
    // The armed aspect is consumed whether or not a search follows. Unarmed drops use 0.
    const int aspect = std::clamp(aspectGlisse_, 0, int(NbAspects) - 1);
    aspectGlisse_ = 0;
    occupe_ = true;
    struct Fin {
        bool& occupe;
        ~Fin() { occupe = false; }
    } fin{occupe_};

    const GenreEtiquette gs = GenreDe(source->objectName());
    const GenreEtiquette gc = GenreDe(cible->objectName());
    // A label dropped on itself shows its position, except a sign.
    if (source == cible) {
        if (gs != GenreEtiquette::Signe)
            MontrerPosition(source);
        return;
    }
    const double ps = PositionEtiquette(source);
    const double pc = PositionEtiquette(cible);
    double t = pc;
    std::vector<double> cibles{pc};
    // Opposition gives one target, other aspects two. A sextile to 100° targets 160° and 40°, and
    // the distance is measured to 160°.
    if (aspect != apConjonction) {
        t = Centrer(pc + AngleAspect(aspect));
        cibles = {t};
        if (aspect != apOpposition)
            cibles.push_back(Centrer(pc - AngleAspect(aspect)));
    }
    const QString ecart = TexteEcart(DistanceAngulaire(ps, t));

    // The dialog opens when the source is fixed or the target moves, or when Ctrl is held.
    // Otherwise the moving source's passage over the targets is searched.
    if (!Mobile(gs) || Mobile(gc) || controle) {
        auto point = [this](const TSybLabel* l, double lambda) {
            TFmEcartAngulaire::Point p;
            p.glyphe = GlypheDe(l);
            p.signe = SymboleSigne(DecomposeLongitude(lambda).signe);
            p.position = BulleDegres(lambda);
            return p;
        };
        TFmEcartAngulaire d(style_.Fond, point(source, ps), point(cible, t), ecart,
                            QString::fromLatin1(PoliceSymboles), TexteFleche(ps, t), *hote_, this);
        MontrerDialogue(d);
        return;
    }
    ChercherPassage(source, cible, AnneauDe(gs), cibles, aspect, ecart);
}

ResultatRecherche TFmThmAff::Rechercher(TSybLabel* source,
                                        const std::function<ResultatRecherche(const SuiteRecherche&)>& f)
{
    // Both the abandon flag and its tick are reset, so each search starts unticked.
    abandon_ = false;
    mniAbandonner_->setChecked(false);
    QPalette pal = gauge_->palette();
    pal.setColor(QPalette::Base, style_.Fond);
    pal.setColor(QPalette::Highlight, source->palette().color(QPalette::WindowText));
    gauge_->setPalette(pal);
    gauge_->setValue(0);
    gauge_->show();
    gauge_->raise();
    QElapsedTimer chrono;
    chrono.start();
    // Returns false once "Abandonner" is ticked, which stops the search.
    const SuiteRecherche suite = [this, &chrono](double avancement) {
        // Pending events (the "Abandonner" tick among them) go through every 50 ms.
        if (chrono.elapsed() >= 50) {
            gauge_->setValue(int(std::clamp(avancement, 0.0, 1.0) * 100));
            QCoreApplication::processEvents();
            chrono.restart();
        }
        return !abandon_;
    };
    ResultatRecherche r;
    try {
        r = f(suite);
    } catch (...) {
        gauge_->hide();
        ErreurJournal(QStringLiteral("[TFmThmAff.Recherche] ") + TexteMessage(std::current_exception()));
        r.etat = ResultatRecherche::Abandon;
        return r;
    }
    gauge_->hide();
    if (r.etat == ResultatRecherche::Abandon)
        mniAbandonner_->setChecked(false);
    return r;
}

bool TFmThmAff::ChercherPassage(TSybLabel* source, TSybLabel* cible, AnneauMobile anneau, const std::vector<double>& cibles, int aspect,
                                const QString& ecart)
{
    const TFmReg reg;
    // Tolerances for fast and slow bodies, read from the settings for each search.
    const int rapide = reg.Lire(reg::PassTolRapide);
    const int lent = reg.Lire(reg::PassTolLent);
    const int astre = source->Tag();
    const ResultatRecherche r = Rechercher(source, [&](const SuiteRecherche& suite) {
        return kelvarinth::ChercherPassage(th_, anneau, astre, cibles, rapide, lent, suite);
    });
    switch (r.etat) {
    case ResultatRecherche::Trouve: {
        GlypheDialogue ga;
        ga.texte = SymboleAspect(aspect);
        ga.famille = QString::fromLatin1(PoliceSymboles);
        TFmEcartDates d(style_.Fond, GlypheDe(source), GlypheDe(cible), r.pas, r.date, ecart,
                        QString::fromStdString(NomAspect(aspect)), ga, *hote_, this);
        MontrerDialogue(d);
        return true;
    }
    // The search reached its date limit, which the warning shows.
    case ResultatRecherche::Limite:
        MessageJournal(QStringLiteral("La date de passage se situe au delà du ") +
                           TexteDateHeure(QDateTimeDepuis(r.limite)),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    case ResultatRecherche::Abandon:
        return false;
    }
    return false;
}

void TFmThmAff::ChercherRetrogradation(TSybLabel* glyphe)
{
    if (occupe_ || mouvement_ || !glyphe)
        return;
    const int astre = glyphe->Tag();
    const GenreEtiquette g = GenreDe(glyphe->objectName());
    // Only bodies plMer to plLil, on the transit or secondary-progression ring.
    if (astre < plMer || astre > plLil || (g != GenreEtiquette::Transit && g != GenreEtiquette::ProgSec))
        return;
    // The nodes and Lilith need their retrogradations turned on in the chart settings.
    if ((astre == plNor || astre == plSud) && !th_.Reglages.RetroNoeuds) {
        MessageJournal(QStringLiteral("Recherche impossible car les rétrogradations sur les Noeuds Lunaires sont "
                                      "désactivées, voir le menu \"options/rétrogrations visibles\"."),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
        return;
    }
    if (astre == plLil && !th_.Reglages.RetroLilith) {
        MessageJournal(QStringLiteral("Recherche impossible car les rétrogradations sur Lilith sont désactivées, voir "
                                      "le menu \"options/rétrogrations visibles\"."),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
        return;
    }
    occupe_ = true;
    struct Fin {
        bool& occupe;
        ~Fin() { occupe = false; }
    } fin{occupe_};
    const TFmReg reg;
    const int rapide = reg.Lire(reg::PassTolRapide);
    const int lent = reg.Lire(reg::PassTolLent);
    const AnneauMobile anneau = AnneauDe(g);
    const ResultatRecherche r = Rechercher(glyphe, [&](const SuiteRecherche& suite) {
        return ChercherStation(th_, anneau, astre, rapide, lent, suite);
    });
    switch (r.etat) {
    case ResultatRecherche::Trouve: {
        TFmDateRetroDirect d(style_.Fond, GlypheDe(glyphe), r.pas, r.date,
                             r.retrograde ? QStringLiteral("rétrograde") : QStringLiteral("direct"), *hote_, this);
        MontrerDialogue(d);
        break;
    }
    case ResultatRecherche::Limite:
        // The wording depends on the ring: "recherchée" for transits, "de passage" for
        // progressions.
        MessageJournal((anneau == AnneauMobile::Transit ? QStringLiteral("La date recherchée se situe au delà du ")
                                                        : QStringLiteral("La date de passage se situe au delà du ")) +
                           TexteDateHeure(QDateTimeDepuis(r.limite)),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
        break;
    case ResultatRecherche::Abandon:
        break;
    }
}

} // namespace kelvarinth
