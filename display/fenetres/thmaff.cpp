/*
 * Shows one astrological chart held in th_: it computes the chart through the chart pipeline,
 * paints the wheel, and lays label widgets over it. A six-panel status bar and a context menu
 * offer layer toggles, date synchronisation, memo copies and derived chart windows. Initialiser
 * computes the chart, loads the screen style and lays everything out, then sets initialise_. Until
 * then paintEvent only fills the background and DefinirTextesBarre only stores its texts.
 * TAnimationTheme ticks move the working date and recompute the moving rings, while a 15-second
 * timer resyncs type-0 charts with the host's reference date. The host receives new windows and
 * toolbar and inspector refreshes, and NouveauNumero gives each change of displayed content a
 * fresh display number.
 */
#include "display/fenetres/thmaff.h"

#include "calc/names.h"
#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/mobiles.h"
#include "chart/pipeline.h"
#include "data/dateformats.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmrvlunactupop.h"
#include "display/fenetres/thmrvlunprecpop.h"
#include "display/fenetres/thmrvlunsuivpop.h"
#include "display/fenetres/thmrvsolactupop.h"
#include "display/fenetres/thmrvsolprecpop.h"
#include "display/fenetres/thmrvsolsuivpop.h"
#include "display/impression/imprimante.h"
#include "display/superposes/thsnatalrvsolactupop.h"
#include "settings/chartsettings.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <cmath>
#include <stdexcept>

namespace kelvarinth {

namespace {

// Least widths of the status panels: type, age, extra text, working date,
// coordinates, house system.
constexpr std::array<int, 6> LargeursPanneaux{70, 50, 0, 118, 50, 40};

// A status panel that shrinks with the window: a text that does not fit ends in an
// ellipsis and shows whole in its hint.
class PanneauBarre : public QLabel {
public:
    using QLabel::QLabel;
    // The least size is the width set on the panel, not its text width, so the bar can shrink a
    // panel below its text; paintEvent then elides the text.
    QSize minimumSizeHint() const override { return QSize(minimumWidth(), QLabel::minimumSizeHint().height()); }

protected:
    // The text is elided to the contents width on each paint. The tooltip carries the full text
    // only when something was cut, and is cleared otherwise.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect r = contentsRect();
        const QString affiche = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
        setToolTip(affiche == text() ? QString() : text());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, int(alignment()), affiche);
    }
};

QString TexteMessage(const std::exception_ptr& e)
{
    return QString::fromStdString(MessageException(e));
}

} // namespace

// ---- Creation ----------------------------------------------------------------------------------

TFmThmAff::TFmThmAff(HoteTheme* hote, QWidget* parent)
    : QWidget(parent), hote_(hote ? hote : &HoteAutonome())
{
    setObjectName(QStringLiteral("FmThmAff"));
    // paintEvent fills the whole rectangle with style_.Fond before drawing, so Qt need not clear
    // the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // The chart points back at this window; the destructor resets the pointer to null.
    th_.Rapport = this;
    // CreerEtiquettes keeps pointers to the entries of et_, so those entries must stay in place
    // for as long as the label widgets exist.
    et_ = kelvarinth::CreerEtiquettes();

    animation_ = new TAnimationTheme(this);
    connect(animation_, &TAnimationTheme::Tick, this, &TFmThmAff::TmMvtTimer);
    // The gesture handler holds references to th_, style_ and the host. Its callbacks let it ask
    // whether the chart is moving, and let it open the window menu after the menu has been
    // prepared for the current state.
    gestes_ = new TGestesGlyphes(*this, th_, style_, *hote_);
    gestes_->EnMouvement = [this] { return animation_->EnMouvement(); };
    gestes_->OuvrirMenuFenetre = [this](const QPoint& p) {
        PreparerMenuRadix();
        pmRadix_->popup(p);
    };
    tmAffPosPar_ = new QTimer(this);
    tmAffPosPar_->setObjectName(QStringLiteral("TmAffPosPar"));
    // The timer stops itself on its first timeout and clears the highlight marker. Each highlight
    // restarts it, so the marker lasts one second after the last highlight.
    tmAffPosPar_->setInterval(1000);
    connect(tmAffPosPar_, &QTimer::timeout, this, [this] {
        tmAffPosPar_->stop();
        repere_.reset();
        update();
    });
    tmTheme_ = new QTimer(this);
    tmTheme_->setObjectName(QStringLiteral("TmTheme"));
    tmTheme_->setInterval(15000);
    connect(tmTheme_, &QTimer::timeout, this, &TFmThmAff::TmThemeTimer);

    // The bar must exist before any labels are created, because CreerEtiquettes raises it above
    // them.
    CreerBarre();
    CreerMenus();
    resize(sizeHint());
}

QSize TFmThmAff::sizeHint() const
{
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    // Example: an available height of 1000 gives h = 750 and a width of 787 (750 * 21 / 20,
    // truncated). The height is clamped to 300..1400, and with no screen it is 560 by 588.
    const int h = ecran ? std::clamp(ecran->availableGeometry().height() * 3 / 4, 300, 1400) : 560;
    return QSize(h * 21 / 20, h);
}

TFmThmAff::~TFmThmAff()
{
    th_.Rapport = nullptr;
}

void TFmThmAff::Initialiser()
{
    // A chart that could not be computed is not shown half drawn: the caller drops it.
    if (!CalculerTout())
        valide_ = false;
    animation_->Reinitialiser();
    options_ = TFmDes{};
    // The label widgets must exist before the style loads, because ChargerStyleEcran hides or lays
    // them out through controles_.
    CreerEtiquettes();
    barreEnHaut_ = TFmReg().Lire(reg::FmThemeBarCooTop);
    ChargerStyleEcran();
    // From here on DefinirTextesBarre refreshes the bar at once and paintEvent draws the wheel.
    initialise_ = true;
    ActualiserBarre();
    Disposer();
    PublierAnimation();
    NouveauNumero();
}

void TFmThmAff::DefinirTextesBarre(const QString& type, const QString& age, const QString& extra,
                                   const QString& coordonnees)
{
    // Slot 3, the working date, is left empty because ActualiserBarre builds panel 3 from
    // th_.DateTravail.
    textesCreation_ = {type, age, extra, QString(), coordonnees};
    if (initialise_)
        ActualiserBarre();
}

void TFmThmAff::CreerEtiquettes()
{
    auto ajouter = [this](kelvarinth::Etiquette& e, bool glyphe) {
        // Each widget is paired with its Etiquette in controles_. The glyph flag is true for
        // signs, houses and body symbols, and false for degree and retrograde texts.
        controles_.emplace_back(&e, new TSybLabel(*gestes_, e, glyphe, this));
    };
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
    gestes_->Jauge()->raise();
}

void TFmThmAff::CreerBarre()
{
    barre_ = new QStatusBar(this);
    barre_->setObjectName(QStringLiteral("StatusBar"));
    barre_->setSizeGripEnabled(false);
    // The window paints its own background; the bar paints its own.
    barre_->setAutoFillBackground(true);
    // panneaux_ and LargeursPanneaux are indexed alike. Panel 2's least width of 0 lets it take no
    // room when it has no text.
    for (std::size_t i = 0; i < panneaux_.size(); ++i) {
        auto* l = new PanneauBarre(barre_);
        l->setObjectName(QStringLiteral("Panneau%1").arg(i));
        l->setMinimumWidth(LargeursPanneaux[i]);
        l->setContentsMargins(4, 0, 4, 0);
        l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        panneaux_[i] = l;
    }
    // The house system stands before the coordinates, which take what room is left.
    for (std::size_t i : {0, 1, 2, 3, 5})
        barre_->addWidget(panneaux_[i], 0);
    // Only the coordinates panel has stretch 1, so it absorbs any extra width.
    barre_->addWidget(panneaux_[4], 1);
    // Placeholders until DefinirTextesBarre is called. The "date" placeholder is never shown,
    // since ActualiserBarre always rewrites panel 3.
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
    // The check marks are set from barreEnHaut_ just before the menu shows, so they follow the
    // value that Initialiser reads back from the registry.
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
    // item wraps AjouterItemMenu with this window as owner. bascule flips one bool of
    // th_.Affichage through a pointer to member: for example, &AffichageTheme::Transits toggles
    // th_.Affichage.Transits, then ApresChangementCouche recomputes and redraws.
    auto item = [this](QMenu* m, const char* nom, const QString& texte, std::function<void()> action) {
        return AjouterItemMenu(m, this, nom, texte, std::move(action));
    };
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
    // Only the clock source starts the 15-second resync timer; every other source stops it, so the
    // chart then stays on the chosen date.
    item(syn, "MniSynHorloge", QStringLiteral("Horloge"), [this] { Synchroniser(MaintenantTU(), true); });
    // Memo slots 0, 1 and 2 back the Alpha, Gamma and Omega items, both here and in the copy
    // submenu below.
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
    // Writes the chart's working date into the host's memo slot.
    item(cop, "MniCopAlpha", QStringLiteral("Alpha"), [this] { hote_->DefinirDateMemo(0, th_.DateTravail); });
    item(cop, "MniCopGamma", QStringLiteral("Gamma"), [this] { hote_->DefinirDateMemo(1, th_.DateTravail); });
    item(cop, "MniCopOmega", QStringLiteral("Oméga"), [this] { hote_->DefinirDateMemo(2, th_.DateTravail); });

    pmRadix_->addSeparator()->setObjectName(QStringLiteral("N1"));
    // Windows of other charts: offered by type, opened once they exist.
    item(pmRadix_, "MniRepartition", QStringLiteral("Répartition des astres"), [this] {
        // A null result from CreerRepartition opens nothing.
        if (QWidget* w = hote_->CreerRepartition(th_))
            hote_->OuvrirFenetre(w);
    });
    item(pmRadix_, "MniRevSolActuelle", QStringLiteral("Révolution solaire actuelle"), [this] {
        // Each return window is built from the current chart and passed to OuvrirDerivee, which
        // frees it if it could not be cast.
        OuvrirDerivee(new TFmThmRvSolActuPop(th_, hote_));
    });
    item(pmRadix_, "MniRevSolSuivante", QStringLiteral("Révolution solaire suivante"), [this] {
        OuvrirDerivee(new TFmThmRvSolSuivPop(th_, hote_));
    });
    item(pmRadix_, "MniRevSolPrecedente", QStringLiteral("Révolution solaire précédente"), [this] {
        OuvrirDerivee(new TFmThmRvSolPrecPop(th_, hote_));
    });
    item(pmRadix_, "MniSuperposer", QStringLiteral("Superposer sur le thème natal"), [this] {
        // The superposed window follows the same rule inline: it opens only if valid and is freed
        // otherwise.
        auto* f = new TFmThsNatalRvSolActuPop(th_, hote_);
        if (f->Valide())
            hote_->OuvrirFenetre(f);
        else
            delete f;
    });
    item(pmRadix_, "MniRevLunActuelle", QStringLiteral("Révolution lunaire actuelle"), [this] {
        OuvrirDerivee(new TFmThmRvLunActuPop(th_, hote_));
    });
    item(pmRadix_, "MniRevLunSuivante", QStringLiteral("Révolution lunaire suivante"), [this] {
        OuvrirDerivee(new TFmThmRvLunSuivPop(th_, hote_));
    });
    item(pmRadix_, "MniRevLunPrecedente", QStringLiteral("Révolution lunaire précédente"), [this] {
        OuvrirDerivee(new TFmThmRvLunPrecPop(th_, hote_));
    });
    pmRadix_->addSeparator()->setObjectName(QStringLiteral("N2"));
    bascule(pmRadix_, "MniAspectsVisibles", QStringLiteral("Aspects du thème visibles"), &AffichageTheme::AspectsNatal);
    QAction* coo = item(pmRadix_, "MniCoordonneesVisibles", QStringLiteral("Coordonnées visibles"),
                        [this] { MontrerBarre(!barreVisible_); });
    coo->setCheckable(true);
    item(pmRadix_, "MniMiseAJour", QStringLiteral("Mise à jour suivant options"), [this] { MettreAJour(); });
    item(pmRadix_, "MniImprimer", QStringLiteral("Imprimer..."), [this] { ImprimerTheme(*this); });
    item(pmRadix_, "MniFermer", QStringLiteral("Fermer"), [this] { close(); });
    // The menu is also prepared on aboutToShow, in addition to the explicit calls made by
    // contextMenuEvent and the gesture handler.
    connect(pmRadix_, &QMenu::aboutToShow, this, &TFmThmAff::PreparerMenuRadix);

}

// ---- Style, layout, painting --------------------------------------------------------------------

void TFmThmAff::ChargerStyleEcran()
{
    // Fills style_, et_ and dmEcr_ for screen mode. barreVisible_ takes the style's flag, which
    // overrides an earlier menu toggle.
    ChargerStyle(mdEcran, style_, et_, dmEcr_);
    barreVisible_ = style_.BarreVisible;
    ctx_.dm = dmEcr_;
    // While animating, the canvas mode draws the texts itself, so the label widgets stay hidden.
    VisibiliteEtiquettes(EnMouvement() ? mdCanevas : mdEcran);
    Disposer();
}

void TFmThmAff::VisibiliteEtiquettes(int mode)
{
    // On screen the painting shows what it places; every other mode draws the texts.
    if (mode == mdEcran)
        return;
    // Only labels that are currently visible are hidden.
    for (const auto& [e, l] : controles_)
        if (l->isVisible())
            l->hide();
}

void TFmThmAff::PlacerEtiquettes()
{
    // Labels not placed by the last drawing are hidden. Each property is set only when it differs,
    // so a repaint that moves nothing leaves the widgets untouched.
    for (const auto& [e, l] : controles_) {
        if (!e->placee) {
            if (l->isVisible())
                l->hide();
            continue;
        }
        // The font depends on the wheel's scale ctx_.s, so zoom and resize change label sizes.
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
        if (l->geometry() != e->cadre)
            l->setGeometry(e->cadre);
        if (!l->isVisible())
            l->show();
    }
}

void TFmThmAff::Disposer()
{
    // The wheel gets the height minus the bar, when the bar is visible, and the width minus the
    // space reserved for the right panel.
    const int hb = barreVisible_ ? barre_->sizeHint().height() : 0;
    barre_->setVisible(barreVisible_);
    if (barreVisible_)
        barre_->setGeometry(0, barreEnHaut_ ? 0 : height() - hb, width(), hb);
    // The size grip is offered only when the bar sits at the bottom edge.
    barre_->setSizeGripEnabled(!barreEnHaut_);
    const int h = height() - hb;
    const int l = std::max(0, width() - panneauDroit_);
    // With the bar on top, the wheel is shifted down by the bar's height.
    DisposerRoue(ctx_, l, std::max(0, h), zoom_, barreEnHaut_ ? hb : 0);
    // When no room is left, the labels are hidden instead of being left over an empty area.
    if (h <= 0 || l <= 0)
        VisibiliteEtiquettes(mdCanevas);
    // The gauge sits 8 px in, below a top bar, and is at most 240 px wide. Example: a window 200
    // px wide gives a gauge 184 px wide.
    gestes_->Jauge()->setGeometry(8, barreEnHaut_ ? hb + 8 : 8, std::min(240, std::max(0, width() - 16)), 16);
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
    // Uses the bar's actual height, while Disposer uses its size hint.
    const int hb = barreVisible_ ? barre_->height() : 0;
    // A window without room for the wheel draws nothing.
    if (!initialise_ || width() <= 0 || height() - hb <= 0 || ctx_.s <= 0.0)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The painter and mode go into a copy, so ctx_ never keeps a pointer to this short-lived
    // painter.
    ContexteDessin c = ctx_;
    c.p = &p;
    c.mode = EnMouvement() ? mdCanevas : mdEcran;
    try {
        DessinerRoue(c, th_, style_, et_, options_, cycles_);
        // Label widgets are placed only in screen mode, after the drawing has computed the
        // placements.
        if (c.mode == mdEcran)
            PlacerEtiquettes();
        if (repere_) {
            c.orientation = style_.Orientation;
            // Cusps are passed only when the chart has houses.
            c.cuspides = AvecMaisons(th_) ? &th_.MsBel : nullptr;
            TFmDes::AffRepere(c, style_.PlaReel.couleur, *repere_);
        }
    } catch (const std::exception& ex) {
        // A drawing failure is logged and goes no further than paintEvent; whatever was painted
        // before it stays.
        JournaliserErreur("TFmThmAff.FormPaint", QString::fromUtf8(ex.what()));
    }
}

// ---- Status bar --------------------------------------------------------------------------------

QString TFmThmAff::TexteAge(int annees)
{
    // Examples: 1 gives "1 an", -1 gives "-1 an", 0 gives "0 an", and 5 gives "5 ans".
    return QString::number(annees) + QLatin1Char(' ') +
           (std::abs(annees) < 2 ? QStringLiteral("an") : QStringLiteral("ans"));
}

int TFmThmAff::AgeTravail() const
{
    // Whole years between the natal instant and the working date.
    return int(AnneesEntieresEntre(DateHeureVersT(th_.DateTravail), th_.Etre.SiecleNatal));
}

void TFmThmAff::ActualiserBarre()
{
    const bool mobile = AnneauMobileVisible();
    // While moving, panel 0 shows the animation step instead of the chart type.
    panneaux_[0]->setText(EnMouvement() ? TAnimationTheme::TextePas(Pas()) : textesCreation_[0]);
    // A chart that showed no age (composite, mundane) keeps showing none.
    panneaux_[1]->setText(mobile && !textesCreation_[1].isEmpty() ? TexteAge(AgeTravail()) : textesCreation_[1]);
    panneaux_[2]->setText(textesCreation_[2]);
    panneaux_[2]->setVisible(!textesCreation_[2].isEmpty());
    // The working date appears, in parentheses, only while a moving ring is shown; otherwise the
    // panel is hidden.
    panneaux_[3]->setText(mobile ? QLatin1Char('(') + TexteDateHeure(QDateTimeDepuis(th_.DateTravail)) + QLatin1Char(')')
                                 : QString());
    panneaux_[3]->setVisible(mobile);
    panneaux_[4]->setText(textesCreation_[4]);
    const std::string_view systeme = NomSystemeMaisons(th_.Reglages.SystemeMaisons);
    panneaux_[5]->setText(QStringLiteral("Maisons : ") + QString::fromUtf8(systeme.data(), qsizetype(systeme.size())));
}

QString TFmThmAff::TextePanneau(int i) const
{
    // An index outside 0..5 gives an empty text, and false in PanneauVisible.
    return (i >= 0 && i < int(panneaux_.size())) ? panneaux_[std::size_t(i)]->text() : QString();
}

bool TFmThmAff::PanneauVisible(int i) const
{
    return (i >= 0 && i < int(panneaux_.size())) && !panneaux_[std::size_t(i)]->isHidden();
}

void TFmThmAff::PlacerBarre(bool enHaut)
{
    barreEnHaut_ = enHaut;
    // The choice is stored in the registry key that Initialiser reads.
    TFmReg().Ecrire(reg::FmThemeBarCooTop, enHaut);
    Disposer();
}

void TFmThmAff::MontrerBarre(bool visible)
{
    // Not stored; the next ChargerStyleEcran resets it from the style.
    barreVisible_ = visible;
    Disposer();
}

// ---- Zoom and animation ------------------------------------------------------------------------

void TFmThmAff::DefinirZoom(int zoom)
{
    // Zoom is kept within -5..5; for example, 8 becomes 5.
    zoom_ = std::clamp(zoom, -5, 5);
    Disposer();
}

void TFmThmAff::DefinirVitesse(int vitesse)
{
    animation_->DefinirVitesse(vitesse);
}

int TFmThmAff::EtatAnimation() const
{
    return animation_->Etat();
}

bool TFmThmAff::AnneauMobileVisible() const
{
    // A moving ring is any of transits, secondary progressions or symbolic progressions.
    return th_.Affichage.Transits || th_.Affichage.ProgSec || th_.Affichage.ProgSym;
}

void TFmThmAff::PublierAnimation()
{
    hote_->ActualiserBarreOutils();
}

bool TFmThmAff::Offre(CommandeEnfant c) const
{
    switch (c) {
    case CommandeEnfant::MettreAJour:
    case CommandeEnfant::CopieEcran:
    case CommandeEnfant::ExporterMetafile:
        return true;
    // Windows without a printed page have nothing to print: the commands stay disabled.
    case CommandeEnfant::Imprimer:
    case CommandeEnfant::ApercuImpression:
    case CommandeEnfant::ImprimerPositions:
    case CommandeEnfant::ExporterPdf:
        return ThemeImprimable(th_.TypeTheme);
    case CommandeEnfant::ImprimerAspects:
        // Aspects are printable when any one of the three grids is.
        return GrilleAImprimer(th_, GrilleImprimee::Natale) || GrilleAImprimer(th_, GrilleImprimee::Transits) ||
               GrilleAImprimer(th_, GrilleImprimee::Progressions);
    default:
        return false;
    }
}

void TFmThmAff::Executer(CommandeEnfant c)
{
    switch (c) {
    case CommandeEnfant::MettreAJour:
        MettreAJour();
        break;
    case CommandeEnfant::Imprimer:
        ImprimerTheme(*this);
        break;
    case CommandeEnfant::ApercuImpression:
        ImprimerTheme(*this, true);
        break;
    case CommandeEnfant::ImprimerPositions:
        ImprimerPositionsTheme(*this);
        break;
    case CommandeEnfant::ImprimerAspects:
        ImprimerAspectsTheme(*this);
        break;
    case CommandeEnfant::ExporterPdf:
        ExporterPdfTheme(*this);
        break;
    case CommandeEnfant::ExporterMetafile:
        ExporterSvgTheme(*this);
        break;
    case CommandeEnfant::CopieEcran:
        CopieEcranTheme(*this);
        break;
    default:
        break;
    }
}

std::optional<AnimationEnfant> TFmThmAff::ReglageAnimation() const
{
    if (!AnneauMobileVisible())
        return std::nullopt;
    // The direction is 1 or -1 from the sign of the step while moving, and 0 when stopped. No
    // value is returned when no moving ring is shown.
    return AnimationEnfant{EnMouvement() ? (Pas() >= 0 ? 1 : -1) : 0, Vitesse()};
}

void TFmThmAff::DefinirSensAnimation(int sens)
{
    if (sens > 0)
        DemarrerAvant();
    else if (sens < 0)
        DemarrerArriere();
    else
        Arreter();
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
    // Nothing starts, but the host toolbar is still refreshed so that it shows the real state.
    if (!AnneauMobileVisible() || Occupee()) {
        PublierAnimation();
        return;
    }
    // The clock resync must not move the date during an animation. Labels are hidden only if the
    // animation actually started.
    tmTheme_->stop();
    if (animation_->Demarrer(sens))
        VisibiliteEtiquettes(mdCanevas);
    ActualiserBarre();
    PublierAnimation();
}

void TFmThmAff::Arreter()
{
    // A false result means nothing was running, so only the toolbar is refreshed.
    if (!animation_->Arreter()) {
        PublierAnimation();
        return;
    }
    VisibiliteEtiquettes(mdEcran);
    ActualiserBarre();
    update();
    PublierAnimation();
    // A stopped chart gets a new display number and one inspector refresh, which covers the steps
    // skipped while the inspector was hidden.
    NouveauNumero();
    hote_->ActualiserDetailleur();
}

void TFmThmAff::TmMvtTimer()
{
    if (!EnMouvement())
        return;
    ActualiserBarre();
    RecalculerMobiles();
    update();
    if (!EnMouvement())
        return;  // a computation failed and stopped the animation
    // The inspector lists the moving bodies: while it is shown it follows every step.
    if (hote_->DetailleurVisible()) {
        NouveauNumero();
        hote_->ActualiserDetailleur();
    }
    if (!animation_->Avancer(th_.DateTravail)) {
        // The supported dates end here: stop on the last one, once.
        RecalculerMobiles();
        Arreter();
    }
}

void TFmThmAff::RecalculerMobiles()
{
    // On a failure, the animation is stopped first, so no further ticks recompute, and then the
    // ring name and message are logged.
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
    // Tells Preparer and CalculerTout that this failure has already been shown, so they do not log
    // it again.
    echecSignale_ = true;
    if (Messagerie* m = MessagerieCourante())
        m->Afficher(QString::fromStdString(texte), TypeMessage::Erreur, BoutonsMessage::Ok, 0);
}

void TFmThmAff::ReglerRevolution(int typeTheme, bool anneaux)
{
    const SourceReglagesReg source;
    th_.Reglages = LireParametresTheme(source, typeTheme);
    th_.Affichage = LireAffichageRevolution(source);
    // Without rings, transits and their aspects are off. Progressions are always off for returns,
    // and their menu items are no longer offered.
    if (!anneaux)
        th_.Affichage.Transits = th_.Affichage.AspectsTransits = false;
    th_.Affichage.ProgSec = th_.Affichage.AspectsProgSec = th_.Affichage.ProgSym = false;
    offreProgressions_ = false;
}

void TFmThmAff::VerifierDateCalculable(double dateHeure)
{
    // The range is inclusive at both ends; any date outside it throws out_of_range with a readable
    // message.
    if (dateHeure >= DateMiniAnimation() && dateHeure <= DateMaxiAnimation())
        return;
    const QString texte = QStringLiteral("La date du %1 est hors des dates calculées (du %2 au %3).")
                              .arg(TexteDateHeure(QDateTimeDepuis(dateHeure)),
                                   TexteDateHeure(QDateTimeDepuis(DateMiniAnimation())),
                                   TexteDateHeure(QDateTimeDepuis(DateMaxiAnimation())));
    throw std::out_of_range(texte.toStdString());
}

void TFmThmAff::OuvrirDerivee(TFmThmAff* fenetre)
{
    // A chart that could not be cast was told to the user: no window.
    if (!fenetre->Valide()) {
        delete fenetre;
        return;
    }
    hote_->OuvrirFenetre(fenetre);
}

bool TFmThmAff::Preparer(const std::function<void()>& miseEnPlace)
{
    // Reset so that only a failure reported during this call counts.
    echecSignale_ = false;
    try {
        miseEnPlace();
        return true;
    } catch (...) {
        // A failed step of the chart library has shown and logged itself already.
        if (!echecSignale_)
            ErreurJournal(TexteMessage(std::current_exception()));
        // The chart is marked invalid, which leads OuvrirDerivee to free the window.
        valide_ = false;
        return false;
    }
}

bool TFmThmAff::CalculerTout()
{
    echecSignale_ = false;
    try {
        // A composite is cast from both persons' charts, not from one instant.
        if (th_.TypeTheme == 5)
            CalculeThemeComposite(th_);
        else
            CalculeThemeGraphique(th_);
        return true;
    } catch (...) {
        // The pipeline's own steps were shown and logged already.
        if (!echecSignale_)
            ErreurJournal(QStringLiteral("[TFmThmAff.CalculeTheme] ") + TexteMessage(std::current_exception()));
        // Does not touch valide_; Initialiser draws that conclusion from the result.
        return false;
    }
}

void TFmThmAff::Refondre()
{
    // A failed recast is ignored here; whatever th_ now holds is redrawn.
    CalculerTout();
    update();
    ActualiserBarre();
    NouveauNumero();
    hote_->ActualiserDetailleur();
}

void TFmThmAff::ReserverPanneauDroit(int largeur)
{
    // Negative widths become 0.
    panneauDroit_ = std::max(0, largeur);
    Disposer();
}

void TFmThmAff::NouveauNumero()
{
    // Every change of displayed content takes a new number.
    numAffichage_ = NumeroAffichageSuivant();
}

void TFmThmAff::ApresChangementCouche()
{
    // The style is reloaded before the recast, and the host is told afterwards so the toolbar
    // reflects the new layers.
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
    const bool enMouvement = EnMouvement();
    if (enMouvement) {
        // The animation is suspended and labels are shown during the recast, then it resumes only
        // if a moving ring is still shown; otherwise it is stopped for good.
        animation_->Suspendre();
        VisibiliteEtiquettes(mdEcran);
    }
    // Only the settings are reread from the registry for this chart type; th_.Affichage is left as
    // is.
    th_.Reglages = LireParametresTheme(SourceReglagesReg(), th_.TypeTheme);
    ChargerStyleEcran();
    CalculerTout();
    update();
    NouveauNumero();
    hote_->ActualiserDetailleur();
    if (enMouvement && AnneauMobileVisible()) {
        VisibiliteEtiquettes(mdCanevas);
        animation_->Reprendre();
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
    // When RefondreTheme returns true, the chart was recast by it and only refreshes follow.
    // Otherwise only the working date changes and the moving rings are recomputed.
    if (RefondreTheme(dateHeure)) {
        update();
        ActualiserBarre();
        NouveauNumero();
        hote_->ActualiserDetailleur();
        return;
    }
    th_.DateTravail = dateHeure;
    ActualiserBarre();
    RecalculerMobiles();
    update();
    NouveauNumero();
    hote_->ActualiserDetailleur();
}

void TFmThmAff::TmThemeTimer()
{
    // Only type-0 charts are resynced, and only when idle: no inspector shown, no animation, not
    // busy.
    if (th_.TypeTheme != 0 || hote_->DetailleurVisible() || EnMouvement() || Occupee())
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
    // The timer starts on show only when the host's source is the clock and automatic sync is on.
    if (hote_->SourceEstHorloge() && hote_->SynchronisationAutomatique())
        tmTheme_->start();
}

void TFmThmAff::hideEvent(QHideEvent* e)
{
    // A hidden window stops resyncing.
    tmTheme_->stop();
    QWidget::hideEvent(e);
}

void TFmThmAff::closeEvent(QCloseEvent* e)
{
    // While busy, closing is refused with a warning.
    if (Occupee()) {
        MessageJournal(QStringLiteral("Veuillez arrêter la recherche avant de fermer la fenêtre") + QLatin1Char('.'),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
        e->ignore();
        return;
    }
    // The animation is stopped first, so its refreshes run while the window still exists.
    if (EnMouvement())
        Arreter();
    tmTheme_->stop();
    e->accept();
}

// ---- Highlights ----------------------------------------------------------------------------------

void TFmThmAff::SurlignerPart(int k)
{
    // Highlights are ignored while moving and for indices outside the parts table; the marker then
    // lasts one second.
    if (EnMouvement() || k < 0 || k >= int(NbParts))
        return;
    repere_ = th_.PaBel[std::size_t(k)];
    update();
    tmAffPosPar_->start();
}

void TFmThmAff::SurlignerPoint(int k)
{
    if (EnMouvement() || k < 0 || k >= int(NbPoints))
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
    const bool mouvement = EnMouvement();
    const bool mondial = type == 17;
    // Actions are looked up by object name. Each name used here must match one set in CreerMenus,
    // since a missing one would give a null action.
    auto a = [this](const char* nom) { return pmRadix_->findChild<QAction*>(QString::fromLatin1(nom)); };
    auto etat = [&](const char* nom, bool visible, bool actif) {
        QAction* act = a(nom);
        act->setVisible(visible);
        act->setEnabled(actif);
    };
    const AffichageTheme& aff = th_.Affichage;
    // Layer items appear only when offered and are disabled while moving. Each aspect toggle is
    // enabled only while its own ring is on.
    etat("MniTransitsVisibles", offreTransits_, !mouvement);
    a("MniTransitsVisibles")->setChecked(aff.Transits);
    etat("MniAspTransitsVisibles", offreTransits_, !mouvement && aff.Transits);
    a("MniAspTransitsVisibles")->setChecked(aff.AspectsTransits);
    etat("MniProSecVisibles", offreProgressions_, !mouvement);
    a("MniProSecVisibles")->setChecked(aff.ProgSec);
    etat("MniAspProSecVisibles", offreProgressions_, !mouvement && aff.ProgSec);
    a("MniAspProSecVisibles")->setChecked(aff.AspectsProgSec);
    etat("MniProSymVisibles", offreProgressions_, !mouvement);
    a("MniProSymVisibles")->setChecked(aff.ProgSym);
    a("MnuTransitsProgressions")->setVisible(offreTransits_ || offreProgressions_);

    // Synchronising is possible when a moving ring stands still, or at any time for type 17
    // (mondial), which also has no natal date to sync with.
    const bool synchro = (mobile && !mouvement) || mondial;
    a("MnuSynchroniser")->setEnabled(synchro);
    const QString date = TexteDateHeure(QDateTimeDepuis(MaintenantTU()));
    // Item texts are rebuilt on each show so they carry the current dates.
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
    etat("MniSynDebutCycle", type >= 1 && type <= 3, true);
    a("MniSynDebutCycle")->setText(TexteDateHeure(QDateTimeDepuis(th_.CycleDebut)) +
                                   QStringLiteral(" Début du cycle Soli-Lunaire"));
    etat("MniSynFinCycle", type == 3, true);
    a("MniSynFinCycle")->setText(TexteDateHeure(QDateTimeDepuis(th_.CycleFin)) +
                                 QStringLiteral(" Fin du cycle Soli-Lunaire"));

    const bool evenement = (type <= 4) || (type >= 7 && type <= 15) || type == 21 || type == 44;
    // An event can be added only for the listed types, when the host accepts events and the person
    // has a positive id.
    etat("MniAjouterEvenement", true, evenement && hote_->PeutAjouterEvenement() && th_.Etre.IdEtre > 0);
    a("MnuCopierDate")->setEnabled(mobile && !mouvement);

    // Windows of the derived charts are offered by type; the returns open.
    const bool repartition = !(type == 6 || type == 10 || (type >= 18 && type <= 40) || type >= 42);
    // Each item is shown by chart type and enabled only while the chart stands still.
    etat("MniRepartition", repartition, hote_->OffreRepartition() && !mouvement);
    etat("MniRevSolActuelle", type <= 3 || type == 5, !mouvement);
    etat("MniRevSolSuivante", type == 4 || type == 41, !mouvement);
    etat("MniRevSolPrecedente", type == 4 || type == 41, !mouvement);
    etat("MniSuperposer", type == 4, !mouvement);
    etat("MniRevLunActuelle", type <= 5, !mouvement);
    etat("MniRevLunSuivante", type == 7 || type == 8 || type == 42, !mouvement);
    etat("MniRevLunPrecedente", type == 7 || type == 8 || type == 42, !mouvement);
    bool groupe = false;
    for (const char* n : {"MniRepartition", "MniRevSolActuelle", "MniRevSolSuivante", "MniRevSolPrecedente",
                          "MniSuperposer", "MniRevLunActuelle", "MniRevLunSuivante", "MniRevLunPrecedente"})
        groupe = groupe || a(n)->isVisible();
    a("N2")->setVisible(groupe);

    etat("MniAspectsVisibles", true, !mouvement);
    a("MniAspectsVisibles")->setChecked(aff.AspectsNatal);
    etat("MniCoordonneesVisibles", true, !mouvement);
    a("MniCoordonneesVisibles")->setChecked(barreVisible_);
    // Manual update is offered only when automatic update is off.
    etat("MniMiseAJour", !TFmReg().Lire(reg::MajFenetreAuto), true);
    // Nothing is printed while the chart moves.
    etat("MniImprimer", true, !mouvement && ThemeImprimable(th_.TypeTheme));
}

void TFmThmAff::contextMenuEvent(QContextMenuEvent* e)
{
    // No menu opens while the window is busy.
    if (Occupee())
        return;
    PreparerMenuRadix();
    pmRadix_->popup(e->globalPos());
}

void TFmThmAff::mousePressEvent(QMouseEvent* e)
{
    // Any mouse press cancels a pending gesture before normal handling.
    gestes_->AnnulerAttente();
    QWidget::mousePressEvent(e);
}

void TFmThmAff::keyPressEvent(QKeyEvent* e)
{
    // Escape is consumed only when it actually cancelled something; otherwise it goes to the base
    // class.
    if (e->key() == Qt::Key_Escape && gestes_->AnnulerAttente())
        return;
    QWidget::keyPressEvent(e);
}

TSybLabel* TFmThmAff::Etiquette(const QString& nom) const
{
    // Looks only among direct children, which is where the label widgets are created.
    return findChild<TSybLabel*>(nom, Qt::FindDirectChildrenOnly);
}

} // namespace kelvarinth
