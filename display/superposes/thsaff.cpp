/*
 * Shows two charts superposed on one wheel. A status bar and the two persons' names form a header
 * above or below the wheel. The caller sets up the charts through Preparer and DefinirTextes, then
 * calls Initialiser. Initialiser reads the layout and screen style, calculates both charts and
 * their cross-aspect grid, and lays out. Disposer places the header and computes the drawing
 * context ctx_, which paintEvent copies to draw every label. The mouse gives tooltips on glyph
 * labels and lets one glyph be dragged onto another to open the angular-distance dialog; occupee_
 * blocks the context menu and closing while that dialog is open.
 */
#include "display/superposes/thsaff.h"

#include "calc/timeangles.h"
#include "chart/pipeline.h"
#include "display/dialogues/ecartangulaire.h"
#include "display/dialogues/elements.h"
#include "display/fenetres/gestesglyphes.h"
#include "display/fenetres/hotetheme.h"
#include "drawing/glyphes.h"
#include "drawing/roue.h"
#include "settings/chartsettings.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "widgets/aide.h"
#include "widgets/dialogues.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QToolTip>

#include <limits>
#include <stdexcept>

namespace kelvarinth {

namespace {

// Minimum widths in pixels of the chart-type pane and the coordinates pane.
constexpr std::array<int, 2> LargeursPanneaux{70, 50};

struct ItemAlignement {
    const char* nom;
    const char* texte;
    TFmThsAff::Alignement alignement;
};

// The alignment submenu items in menu order, with their object names and the alignment each
// selects.
constexpr ItemAlignement ItemsAlignement[] = {
    {"MniAlignBelier", "Bélier", TFmThsAff::alBelier},
    {"MniAlignAsc1", "Ascendant thème 1", TFmThsAff::alAsc1},
    {"MniAlignAsc2", "Ascendant thème 2", TFmThsAff::alAsc2},
    {"MniAlignMc1", "Milieu-du-Ciel thème 1", TFmThsAff::alMc1},
    {"MniAlignMc2", "Milieu-du-Ciel thème 2", TFmThsAff::alMc2},
};

// Only glyph labels can be grabbed, dropped on or give tooltips.
bool Glyphe(const Etiquette& e)
{
    // Degree labels and retrograde marks go with their glyph; they are not dragged.
    return !e.nom.contains(QLatin1String("Deg")) && !e.nom.contains(QLatin1String("Ret"));
}

} // namespace

// A null host is replaced by HoteAutonome. Both charts get this widget as Rapport, and the
// destructor clears it so neither chart keeps a pointer to a destroyed widget.
TFmThsAff::TFmThsAff(HoteTheme* hote, QWidget* parent)
    : QWidget(parent), hote_(hote ? hote : &HoteAutonome())
{
    setObjectName(QStringLiteral("FmThsAff"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    th1_.Rapport = this;
    th2_.Rapport = this;
    et_ = CreerEtiquettesSuperpose();
    CreerBarre();
    CreerMenus();
    resize(sizeHint());
}

TFmThsAff::~TFmThsAff()
{
    th1_.Rapport = nullptr;
    th2_.Rapport = nullptr;
}

QSize TFmThsAff::sizeHint() const
{
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    // Uses three quarters of the available screen height, kept between 300 and 1400, with width =
    // height × 21/20. For example, a height of 1000 gives 750 × 787; with no screen it gives 560.
    const int h = ecran ? std::clamp(ecran->availableGeometry().height() * 3 / 4, 300, 1400) : 560;
    return QSize(h * 21 / 20, h);
}

void TFmThsAff::CreerBarre()
{
    barre_ = new QStatusBar(this);
    barre_->setObjectName(QStringLiteral("StatusBar"));
    barre_->setSizeGripEnabled(false);
    barre_->setAutoFillBackground(true);
    const std::array<QString, 2> textes{QStringLiteral("type thème"), QStringLiteral("coordonnées")};
    // Pane i is added with stretch i, so the coordinates pane takes the spare width.
    for (std::size_t i = 0; i < panneaux_.size(); ++i) {
        auto* l = new QLabel(textes[i], barre_);
        l->setObjectName(QStringLiteral("Panneau%1").arg(i));
        l->setMinimumWidth(LargeursPanneaux[i]);
        l->setContentsMargins(4, 0, 4, 0);
        panneaux_[i] = l;
        barre_->addWidget(l, int(i));
    }
    pnStatusbar_ = new QMenu(this);
    pnStatusbar_->setObjectName(QStringLiteral("PnStatusbar"));
    QAction* haut = AjouterItemMenu(pnStatusbar_, this, "MniBarreHaut", QStringLiteral("Barre placée en haut"),
                                    [this] { PlacerBarre(true); });
    QAction* bas = AjouterItemMenu(pnStatusbar_, this, "MniBarreBas", QStringLiteral("Barre placée en bas"),
                                   [this] { PlacerBarre(false); });
    DefinirContexteAide(haut, 1020);
    DefinirContexteAide(bas, 1021);
    auto* groupe = new QActionGroup(pnStatusbar_);
    for (QAction* a : {haut, bas}) {
        a->setCheckable(true);
        groupe->addAction(a);
    }
    // The radio checks are set from barreEnHaut_ each time the menu opens, since the position can
    // change elsewhere.
    connect(pnStatusbar_, &QMenu::aboutToShow, this, [this, haut, bas] {
        haut->setChecked(barreEnHaut_);
        bas->setChecked(!barreEnHaut_);
    });
    barre_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(barre_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pnStatusbar_->popup(barre_->mapToGlobal(p)); });

    // The name labels are plain children with no layout; Disposer sets their geometry.
    for (QLabel** l : {&lbEtre1_, &lbEtre2_}) {
        *l = new QLabel(this);
        QFont f = (*l)->font();
        f.setBold(true);
        (*l)->setFont(f);
        (*l)->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        (*l)->setAutoFillBackground(true);
    }
    lbEtre1_->setObjectName(QStringLiteral("LbEtre1"));
    lbEtre2_->setObjectName(QStringLiteral("LbEtre2"));
}

void TFmThsAff::CreerMenus()
{
    pmRadix_ = new QMenu(this);
    pmRadix_->setObjectName(QStringLiteral("PmRadix"));
    QAction* coo = AjouterItemMenu(pmRadix_, this, "MniCoordonneesVisibles", QStringLiteral("Coordonnées visibles"),
                                   [this] { MontrerBarre(!barreVisible_); });
    coo->setCheckable(true);
    DefinirContexteAide(coo, 1013);
    QMenu* al = pmRadix_->addMenu(QStringLiteral("Alignement"));
    al->setObjectName(QStringLiteral("MnuAlignement"));
    al->menuAction()->setObjectName(QStringLiteral("MniAlignement"));
    DefinirContexteAide(al->menuAction(), 1022);
    auto* groupe = new QActionGroup(al);
    for (const ItemAlignement& it : ItemsAlignement) {
        const Alignement a = it.alignement;
        QAction* act = AjouterItemMenu(al, this, it.nom, QString::fromUtf8(it.texte), [this, a] { Aligner(a); });
        act->setCheckable(true);
        DefinirContexteAide(act, 1022);
        groupe->addAction(act);
    }
    QAction* asp = AjouterItemMenu(pmRadix_, this, "MniAspectsEntreThemes", QStringLiteral("Aspects entre les thèmes"),
                                   [this] { MontrerAspects(!disp_.aspects); });
    asp->setCheckable(true);
    DefinirContexteAide(AjouterItemMenu(pmRadix_, this, "MniMiseAJour", QStringLiteral("Mise à jour suivant options"),
                                        [this] { MettreAJour(); }),
                        216);
    // Printing belongs to the printing module.
    QAction* imp = AjouterItemMenu(pmRadix_, this, "MniImprimer", QStringLiteral("Imprimer..."), {});
    DefinirContexteAide(imp, 202);
    connect(pmRadix_, &QMenu::aboutToShow, this, &TFmThsAff::PreparerMenuRadix);
}

void TFmThsAff::PreparerMenuRadix()
{
    // Actions are looked up by object name, so these names must match those given in CreerMenus.
    auto a = [this](const char* nom) { return pmRadix_->findChild<QAction*>(QString::fromLatin1(nom)); };
    a("MniCoordonneesVisibles")->setChecked(barreVisible_);
    a("MniAspectsEntreThemes")->setChecked(disp_.aspects);
    const Alignement effectif = AlignementEffectif();
    const bool maisons1 = AvecMaisons(th1_), maisons2 = AvecMaisons(th2_);
    for (const ItemAlignement& it : ItemsAlignement) {
        QAction* act = a(it.nom);
        act->setChecked(it.alignement == effectif);
        // An alignment on one chart's Ascendant or Midheaven is disabled when that chart has no
        // houses.
        const bool un = it.alignement == alAsc1 || it.alignement == alMc1;
        const bool deux = it.alignement == alAsc2 || it.alignement == alMc2;
        act->setEnabled((!un || maisons1) && (!deux || maisons2));
    }
    // "Mise à jour" is hidden when windows update automatically.
    a("MniMiseAJour")->setVisible(!TFmReg().Lire(reg::MajFenetreAuto));
    a("MniImprimer")->setEnabled(false);
}

// ---- Set-up ------------------------------------------------------------------------------------

bool TFmThsAff::Preparer(const std::function<void()>& miseEnPlace)
{
    echecSignale_ = false;
    try {
        miseEnPlace();
        return true;
    } catch (const std::exception& e) {
        if (!echecSignale_)
            ErreurJournal(QString::fromUtf8(e.what()));
        valide_ = false;
        return false;
    }
}

void TFmThsAff::DefinirTextes(int typeTheme, const QString& titre, const QString& type, const QString& coordonnees,
                              const QString& nom1, const QString& nom2)
{
    typeTheme_ = typeTheme;
    setWindowTitle(titre);
    panneaux_[0]->setText(type);
    panneaux_[1]->setText(coordonnees);
    panneaux_[1]->setToolTip(coordonnees);
    lbEtre1_->setText(nom1);
    lbEtre2_->setText(nom2);
}

void TFmThsAff::Initialiser()
{
    disp_ = LireDispositionSuperpose();
    // The first chart is the reference at every opening, whatever layout was stored.
    disp_.reference = 1;
    barreEnHaut_ = TFmReg().Lire(reg::FmThemeBarCooTop);
    ChargerStyleEcran();
    Calculer();
    // A failed calculation stops before initialise_ is set, so paintEvent paints only the
    // background.
    if (!valide_)
        return;
    initialise_ = true;
    Disposer();
    NouveauNumero();
}

void TFmThsAff::ChargerStyleEcran()
{
    ChargerStyleSuperpose(mdEcran, style_, et_, dmEcr_, dsExtEcr_);
    barreVisible_ = style_.Base.BarreVisible;
    // Both name labels in their chart's symbol colour on the wheel's background.
    for (std::size_t n = 0; n < 2; ++n) {
        QLabel* l = n == 0 ? lbEtre1_ : lbEtre2_;
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, style_.Base.Fond);
        pal.setColor(QPalette::WindowText, style_.Symboles[n]);
        l->setPalette(pal);
    }
    // Only the exterior and inverse flags come from the stored layout; the orientation, reference
    // and aspects chosen in this window are kept across updates.
    const DispositionSuperpose stockee = LireDispositionSuperpose();
    disp_.exterieur = stockee.exterieur;
    disp_.inverse = stockee.inverse;
}

void TFmThsAff::Calculer()
{
    echecSignale_ = false;
    try {
        for (Theme* th : {&th1_, &th2_}) {
            // No moving rings: each chart's own aspects, speeds and declinations for the
            // inspector.
            th->Affichage = AffichageTheme{};
            CalculeThemeGraphique(*th);
        }
        // The aspect grid between the two charts is drawn with the wheel when aspects are shown.
        grille_ = GrilleEntreThemes(th1_, th2_);
    } catch (const std::exception& e) {
        // The pipeline's own steps were shown and logged already.
        if (!echecSignale_)
            ErreurJournal(QStringLiteral("[TFmThsAff.CalculeThemes] ") + QString::fromUtf8(e.what()));
        valide_ = false;
    }
}

void TFmThsAff::AfficherEchec(const std::string& texte)
{
    // Set before the message is shown, so Calculer and Preparer do not log the same failure.
    echecSignale_ = true;
    if (Messagerie* m = MessagerieCourante())
        m->Afficher(QString::fromStdString(texte), TypeMessage::Erreur, BoutonsMessage::Ok, 0);
}

void TFmThsAff::NouveauNumero()
{
    numAffichage_ = NumeroAffichageSuivant();
}

void TFmThsAff::MettreAJour()
{
    // Both charts read the natal settings again.
    const SourceReglagesReg source;
    // Both charts take the same settings, read with index 0.
    th1_.Reglages = th2_.Reglages = LireParametresTheme(source, 0);
    ChargerStyleEcran();
    Calculer();
    Disposer();
    NouveauNumero();
    // The host's detail panel is refreshed, so it shows the recalculated charts.
    hote_->ActualiserDetailleur();
}

void TFmThsAff::Executer(CommandeEnfant c)
{
    // Every other command is ignored.
    if (c == CommandeEnfant::MettreAJour)
        MettreAJour();
}

// ---- Layout and painting ------------------------------------------------------------------------

const TDimSuperpose& TFmThsAff::Dimensions() const
{
    // The screen dimensions are computed once and shared. The exterior variant uses the dimensions
    // loaded with the style.
    static const TDimSuperpose ecran = DimSuperposeEcran();
    return disp_.exterieur ? dsExtEcr_ : ecran;
}

void TFmThsAff::Disposer()
{
    // The bar, then chart 1's name, then chart 2's, at the top or at the bottom.
    const int hb = barreVisible_ ? barre_->sizeHint().height() : 0;
    const int hn = lbEtre1_->sizeHint().height();
    // The header height is the bar plus two name lines. For example, with a 22-pixel bar and
    // 18-pixel names, it is 58. On a 600-pixel window with the bar at the bottom, the header
    // starts at 542 and the wheel gets the 542 pixels above it.
    hautEntete_ = hb + 2 * hn;
    const int y0 = barreEnHaut_ ? 0 : height() - hautEntete_;
    barre_->setVisible(barreVisible_);
    if (barreVisible_)
        barre_->setGeometry(0, y0, width(), hb);
    lbEtre1_->setGeometry(0, y0 + hb, width(), hn);
    lbEtre2_->setGeometry(0, y0 + hb + hn, width(), hn);
    ctx_ = ContexteDessin{};
    ctx_.mode = mdCanevas;
    ctx_.dm = BorneDimensions(dmEcr_);
    // Kept at least 1 so the wheel is never laid out with a zero outer radius.
    ctx_.dm.RayonExtMaxi = std::max(1, Dimensions().RayonExtMaxi);
    // The wheel is offset down by the header height only when the header is at the top.
    DisposerRoue(ctx_, width(), std::max(0, height() - hautEntete_), zoom_, barreEnHaut_ ? hautEntete_ : 0);
    update();
}

ContexteDessin TFmThsAff::Contexte() const
{
    return ctx_;
}

void TFmThsAff::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Disposer();
}

void TFmThsAff::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The whole widget is filled first, because WA_OpaquePaintEvent tells Qt not to clear it.
    p.fillRect(rect(), style_.Base.Fond);
    // Nothing more is drawn before Initialiser succeeds, when the wheel area is empty, or when the
    // layout scale is not positive.
    if (!initialise_ || width() <= 0 || height() - hautEntete_ <= 0 || ctx_.s <= 0.0)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    ContexteDessin c = ctx_;
    c.p = &p;
    try {
        // Every label is painted here; its box stays for the mouse.
        DessinerRoueSuperposee(c, th1_, th2_, style_, et_, disp_, Dimensions(), &grille_, TFmDes{});
    } catch (const std::exception& ex) {
        // Drawing errors are logged and not passed out of the paint event.
        JournaliserErreur("TFmThsAff.FormPaint", QString::fromUtf8(ex.what()));
    }
}

void TFmThsAff::DefinirZoom(int zoom)
{
    // Zoom is limited to -5 to 5 steps.
    zoom_ = std::clamp(zoom, -5, 5);
    Disposer();
}

TFmThsAff::Alignement TFmThsAff::AlignementEffectif() const
{
    const Theme& ref = disp_.reference == 2 ? th2_ : th1_;
    // Orientation 1, or a reference chart without houses, aligns on Bélier. Otherwise, orientation
    // 0 gives the Ascendant and any other value gives the Midheaven. For example, reference 2 with
    // orientation 2 and houses gives alMc2.
    if (disp_.orientation == 1 || !AvecMaisons(ref))
        return alBelier;
    if (disp_.orientation == 0)
        return disp_.reference == 2 ? alAsc2 : alAsc1;
    return disp_.reference == 2 ? alMc2 : alMc1;
}

void TFmThsAff::Aligner(Alignement a)
{
    switch (a) {
    // alBelier leaves the reference chart unchanged.
    case alBelier: disp_.orientation = 1; break;
    case alAsc1: disp_.orientation = 0; disp_.reference = 1; break;
    case alAsc2: disp_.orientation = 0; disp_.reference = 2; break;
    case alMc1: disp_.orientation = 2; disp_.reference = 1; break;
    case alMc2: disp_.orientation = 2; disp_.reference = 2; break;
    }
    // Only a repaint is needed; the layout does not depend on the alignment.
    update();
}

void TFmThsAff::MontrerAspects(bool visibles)
{
    disp_.aspects = visibles;
    update();
}

void TFmThsAff::PlacerBarre(bool enHaut)
{
    barreEnHaut_ = enHaut;
    // The bar position is saved in the settings, but its visibility (MontrerBarre) is not.
    TFmReg().Ecrire(reg::FmThemeBarCooTop, enHaut);
    Disposer();
}

void TFmThsAff::MontrerBarre(bool visible)
{
    barreVisible_ = visible;
    Disposer();
}

QString TFmThsAff::TextePanneau(int i) const
{
    // Returns an empty string for an index outside the two panes.
    return i >= 0 && i < int(panneaux_.size()) ? panneaux_[std::size_t(i)]->text() : QString();
}

QString TFmThsAff::NomEtre(int n) const
{
    return n == 1 ? lbEtre1_->text() : n == 2 ? lbEtre2_->text() : QString();
}

// ---- Painted labels and the mouse --------------------------------------------------------------

const Etiquette* TFmThsAff::EtiquetteEn(QPoint p) const
{
    const Etiquette* trouvee = nullptr;
    // The closest glyph whose box (with a pixel of air) holds the point.
    int meilleure = std::numeric_limits<int>::max();
    // PourChacune is non-const, so the const_cast is there; the callback only reads.
    const_cast<EtiquettesSuperpose&>(et_).PourChacune([&](const Etiquette& e) {
        // Each box is grown by 2 pixels on every side, and among overlapping boxes the one whose
        // centre is nearest in Manhattan distance wins.
        if (!e.placee || !Glyphe(e) || !e.boite.adjusted(-2, -2, 2, 2).contains(p))
            return;
        const int d = (e.boite.center() - p).manhattanLength();
        if (d < meilleure) {
            meilleure = d;
            trouvee = &e;
        }
    });
    return trouvee;
}

double TFmThsAff::PositionEtiquette(const Etiquette& e) const
{
    // tag is limited to 0–13 for planet indexes. Cusp labels are further limited to NbMaisons-1,
    // and sign labels to 0–11, giving tag × 30° in radians (tag 3 gives π/2).
    const std::size_t i = std::size_t(std::clamp(e.tag, 0, 13));
    if (e.nom.startsWith(QLatin1String("LbSgn")))
        return std::clamp(e.tag, 0, 11) * kPi / 6.0;
    // The Lb1Cus and Lb2Cus tests must come before the Lb1 test, because those names also start
    // with "Lb".
    if (e.nom.startsWith(QLatin1String("Lb1Cus")))
        return th1_.MsBel[std::min(i, NbMaisons - 1)];
    if (e.nom.startsWith(QLatin1String("Lb2Cus")))
        return th2_.MsBel[std::min(i, NbMaisons - 1)];
    // Any label not matched above is read as a planet of the second chart.
    if (e.nom.startsWith(QLatin1String("Lb1")))
        return th1_.PlBel[i];
    return th2_.PlBel[i];
}

void TFmThsAff::DeposerEtiquette(const Etiquette& source, const Etiquette& cible)
{
    // occupee_ stays true while the modal dialog runs, and the Fin guard clears it however the
    // method ends, including by exception.
    occupee_ = true;
    struct Fin {
        bool& occupee;
        ~Fin() { occupee = false; }
    } fin{occupee_};
    const double ps = PositionEtiquette(source);
    const double pc = PositionEtiquette(cible);
    auto point = [](const Etiquette& e, double lambda) {
        TFmEcartAngulaire::Point p;
        p.glyphe = GlypheDialogue{e.texte, e.famille, e.couleur, e.gras};
        // Sign labels show only their glyph; other labels also get the sign symbol and degree text
        // of their longitude.
        if (!e.nom.startsWith(QLatin1String("LbSgn"))) {
            p.signe = SymboleSigne(DecomposeLongitude(lambda).signe);
            p.position = BulleDegres(lambda);
        }
        return p;
    };
    TFmEcartAngulaire d(style_.Base.Fond, point(source, ps), point(cible, pc), TexteEcart(DistanceAngulaire(ps, pc)),
                        QString::fromLatin1(PoliceSymboles), TexteFleche(ps, pc), this);
    ExecuterDialogue(d);
}

void TFmThsAff::mousePressEvent(QMouseEvent* e)
{
    // Only a left press on a glyph label starts a drag.
    saisie_ = e->button() == Qt::LeftButton ? EtiquetteEn(e->position().toPoint()) : nullptr;
    if (saisie_)
        setCursor(Qt::DragMoveCursor);
    QWidget::mousePressEvent(e);
}

void TFmThsAff::mouseMoveEvent(QMouseEvent* e)
{
    if (saisie_) {
        const Etiquette* sous = EtiquetteEn(e->position().toPoint());
        // While dragging, the cursor shows whether a glyph lies under the mouse.
        setCursor(sous ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    }
    QWidget::mouseMoveEvent(e);
}

void TFmThsAff::mouseReleaseEvent(QMouseEvent* e)
{
    const Etiquette* source = saisie_;
    // The drag is cleared before the dialog opens, so it ends whichever branch runs.
    saisie_ = nullptr;
    unsetCursor();
    if (source && e->button() == Qt::LeftButton) {
        // The drop target can be the grabbed label itself. A drop on a glyph opens the dialog and
        // consumes the release.
        if (const Etiquette* cible = EtiquetteEn(e->position().toPoint())) {
            DeposerEtiquette(*source, *cible);
            return;
        }
    }
    QWidget::mouseReleaseEvent(e);
}

bool TFmThsAff::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        const Etiquette* l = EtiquetteEn(h->pos());
        if (l && !l->bulle.isEmpty())
            QToolTip::showText(h->globalPos(), l->bulle, this, l->boite);
        else
            QToolTip::hideText();
        // Tooltip events are always consumed here, so the widget's own tooltip is never shown.
        return true;
    }
    return QWidget::event(e);
}

void TFmThsAff::contextMenuEvent(QContextMenuEvent* e)
{
    // No menu opens while the angular-distance dialog is open.
    if (occupee_)
        return;
    PreparerMenuRadix();
    pmRadix_->popup(e->globalPos());
}

void TFmThsAff::closeEvent(QCloseEvent* e)
{
    if (occupee_) {
        MessageJournal(QStringLiteral("Veuillez arrêter la recherche avant de fermer la fenêtre") + QLatin1Char('.'),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
        // Closing is refused while occupee_ is set.
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace kelvarinth
