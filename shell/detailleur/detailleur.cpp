/*
 * Builds and drives the inspector dock. The constructor makes the header (close button and
 * caption), the eight tab pages in design order, the two-row tab buttons, the tree and the
 * distribution panel, then the tab popup; it ends by setting the right-side layout and reading the
 * stored options. pages_ stays in design order while the tab widget holds the present positions.
 * OrdreAffiche maps one onto the other, PlacerOnglets and AppliquerOrdreOnglets move tabs, and
 * ReconstruireMenuOnglets follows each move. Content flows from Remplir, which checks visibility
 * and the display number, through ReconstruireTheme or ReconstruireDeuxThemes and the stored
 * builders, to Appliquer, which fills the tree and pies and emits ContenuApplique.
 */
#include "shell/detailleur/detailleur.h"

#include "settings/fmreg.h"
#include "settings/nomsreglages.h"
#include "settings/reglagesgeneraux.h"
#include "shell/detailleur/arbredetailleur.h"
#include "shell/detailleur/rangeesonglets.h"
#include "shell/detailleur/repartitiondetailleur.h"
#include "widgets/aide.h"
#include "widgets/fenetreenfant.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvarinth {

namespace {

constexpr int AideDetailleur = 243;  // "Afficher le détailleur"

// One tab: its page's object name (Latin-1) and its caption (UTF-8, decoded by LegendeOnglet).
struct DefinitionOnglet {
    const char* nom;
    const char* legende;
};

// Design order: "Outils" first.
constexpr DefinitionOnglet kOnglets[TDockDetailleur::NbOnglets] = {
    {"TsOutils", "Outils"},       {"TsTheme", "Thème"},        {"TsThmRepart", "Répartition"},
    {"TsThmAsp", "Aspects"},      {"TsAspTra", "Transits"},    {"TsAspProSec", "Prog. sec."},
    {"TsEven", "Evénements"},     {"TsNotes", "Notes"},
};

// Chart types whose person has events and notes to show.
bool TypeAvecPersonne(int type)
{
    // Codes as returned by FenetreEnfant::TypeTheme. Any code not listed gives false, and
    // ActualiserPersonne then reports no person.
    switch (type) {
    case 0: case 1: case 2: case 3: case 4: case 7: case 8: case 9: case 10: case 11: case 12: case 13:
    case 14: case 15: case 18: case 19: case 21: case 24: case 44:
        return true;
    default:
        return false;
    }
}

} // namespace

// The builders start as the chart library's ContenuTheme and ContenuDeuxThemes, and
// DefinirConstructeurs can replace them.
TDockDetailleur::TDockDetailleur(QWidget* parent)
    : QDockWidget(parent), unTheme_(ContenuTheme), deuxThemes_(ContenuDeuxThemes)
{
    setObjectName(QStringLiteral("PnDetailleur"));
    setWindowTitle(QStringLiteral("Détailleur"));
    // The menu places and shows it; it is neither closed nor floated by hand.
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    DefinirContexteAide(this, AideDetailleur);

    // Header in the selection colour.
    entete_ = new QWidget(this);
    entete_->setObjectName(QStringLiteral("PnInspecteurEntete"));
    entete_->setAutoFillBackground(true);
    QPalette p = entete_->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Highlight));
    p.setColor(QPalette::WindowText, p.color(QPalette::HighlightedText));
    entete_->setPalette(p);
    btnFermer_ = new QToolButton(entete_);
    btnFermer_->setObjectName(QStringLiteral("BtnFermerInspect"));
    btnFermer_->setToolTip(QStringLiteral("Fermer le détailleur"));
    btnFermer_->setStatusTip(QStringLiteral("Fermer le détailleur"));
    btnFermer_->setAutoRaise(true);
    btnFermer_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    lbTheme_ = new QLabel(QStringLiteral("..."), entete_);
    lbTheme_->setObjectName(QStringLiteral("LbInspecteurTheme"));
    lbTheme_->setWordWrap(true);
    // A minimum width of 1 lets the caption shrink and wrap instead of widening the dock.
    // AjusterLegende treats a width of 1 or less as not yet laid out.
    lbTheme_->setMinimumWidth(1);
    // The row is left empty here: PlacerCote adds the button and the label in the order for the
    // side.
    auto* ligne = new QHBoxLayout(entete_);
    ligne->setContentsMargins(4, 2, 2, 2);
    setTitleBarWidget(entete_);

    auto* corps = new QWidget(this);
    auto* colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    pcPrincipal_ = new QTabWidget(corps);
    pcPrincipal_->setObjectName(QStringLiteral("PcPrincipal"));
    pcPrincipal_->setUsesScrollButtons(true);
    pcPrincipal_->tabBar()->setExpanding(false);
    for (int i = 0; i < NbOnglets; ++i) {
        // Pages are made without a parent, and addTab reparents each one to the tab widget; each
        // gets an empty box with no margins.
        auto* page = new QWidget;
        page->setObjectName(NomOnglet(i));
        auto* boite = new QVBoxLayout(page);
        boite->setContentsMargins(0, 0, 0, 0);
        // pages_ keeps the design order for good: tabs may move later, but pages_[d] is always the
        // page of design index d.
        pages_[std::size_t(i)] = page;
        pcPrincipal_->addTab(page, LegendeOnglet(i));
    }
    // The eight tabs on two rows: a single row scrolls in a panel this narrow.
    rangees_ = new TRangeesOnglets(pcPrincipal_, 4, corps);
    rangees_->setObjectName(QStringLiteral("PnOngletsPrincipal"));
    colonne->addWidget(rangees_);
    colonne->addWidget(pcPrincipal_);
    setWidget(corps);

    tvThm_ = new TArbreDetailleur(pages_[TsTheme]);
    pages_[TsTheme]->layout()->addWidget(tvThm_);
    pnRepart_ = new TRepartitionDetailleur(pages_[TsThmRepart]);
    pages_[TsThmRepart]->layout()->addWidget(pnRepart_);
    // Hidden until a rebuild brings a distribution (Appliquer).
    pnRepart_->hide();

    pmOnglets_ = new QMenu(this);
    pmOnglets_->setObjectName(QStringLiteral("PmOnglets"));
    connect(pmOnglets_, &QMenu::aboutToShow, this, [this] {
        // Items of hidden tabs cannot be reached.
        for (QAction* a : pmOnglets_->actions())
            a->setEnabled(pcPrincipal_->isTabVisible(pcPrincipal_->indexOf(PageOnglet(a->data().toInt()))));
    });
    // The tab buttons and the tab bar open the same popup, each one mapping the point from its own
    // widget.
    rangees_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(rangees_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pmOnglets_->popup(rangees_->mapToGlobal(pos)); });
    pcPrincipal_->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pcPrincipal_->tabBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pmOnglets_->popup(pcPrincipal_->tabBar()->mapToGlobal(pos)); });
    // This must come after rangees_ exists, because ReconstruireMenuOnglets calls its Actualiser.
    ReconstruireMenuOnglets();

    connect(tvThm_, &TArbreDetailleur::PartPressee, this, [this](int k) { Surligner(true, k); });
    connect(tvThm_, &TArbreDetailleur::PointPresse, this, [this](int k) { Surligner(false, k); });
    // Toggling the seconds changes the line texts, so the display number is forgotten and Remplir
    // rebuilds the same window. actif_ is a QPointer and reads null once that window is gone.
    connect(tvThm_, &TArbreDetailleur::SecondesBasculees, this, [this](bool coche) {
        options_.Secondes = coche;
        Oublier();
        Remplir(actif_);
    });

    // The header starts in the right-side layout. The stored options are read last, once the tree
    // exists to take the seconds check.
    PlacerCote(false);
    ChargerOptions();
}

QString TDockDetailleur::NomOnglet(int onglet)
{
    // onglet must be a design index from 0 to NbOnglets - 1, because it indexes kOnglets directly.
    return QString::fromLatin1(kOnglets[onglet].nom);
}

QString TDockDetailleur::LegendeOnglet(int onglet)
{
    return QString::fromUtf8(kOnglets[onglet].legende);
}

void TDockDetailleur::DefinirConstructeurs(ConstructeurTheme unTheme, ConstructeurDeuxThemes deuxThemes)
{
    unTheme_ = std::move(unTheme);
    deuxThemes_ = std::move(deuxThemes);
    // With the display number forgotten, the next Remplir uses the new builders even for the
    // window already shown.
    Oublier();
}

// ---- Tabs ------------------------------------------------------------------------------

std::array<int, TDockDetailleur::NbOnglets> TDockDetailleur::OrdreAffiche() const
{
    // For each position t, the design index of the page that sits there: if "Thème" was moved
    // first, ordre[0] is 1. All eight pages must be in the tab widget.
    std::array<int, NbOnglets> ordre{};
    for (int t = 0; t < NbOnglets; ++t) {
        const auto it = std::find(pages_.begin(), pages_.end(), pcPrincipal_->widget(t));
        ordre[std::size_t(t)] = int(it - pages_.begin());
    }
    return ordre;
}

void TDockDetailleur::AppliquerOrdreOnglets()
{
    const TFmReg reg;
    if (reg.OuvrirCle(reg::CleOnglets).Existe()) {
        PlacerOnglets(LireOrdreOnglets(reg));
    } else {
        // Nothing stored: the design order, "Outils" first.
        for (int d = 0; d < NbOnglets; ++d) {
            const int de = pcPrincipal_->indexOf(PageOnglet(d));
            if (de != d)
                pcPrincipal_->tabBar()->moveTab(de, d);
        }
    }
    // After every reorder the popup follows the new order, and the first tab, whichever it now is,
    // is selected.
    ReconstruireMenuOnglets();
    pcPrincipal_->setCurrentIndex(0);
}

void TDockDetailleur::PlacerOnglets(const std::array<int, NbOnglets>& positions)
{
    // Design index of the tab wanted at each position.
    std::array<int, NbOnglets> cible{};
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const QString nom = QString::fromLatin1(reg::Onglets[i].data(), qsizetype(reg::Onglets[i].size()));
        for (int d = 0; d < NbOnglets; ++d)
            if (NomOnglet(d) == nom)
                cible[std::size_t(positions[i])] = d;
    }
    // Placing the tabs in ascending position leaves each where it was put: a tab moved
    // later only ever comes from further right.
    QTabBar* barre = pcPrincipal_->tabBar();
    for (int pos = 0; pos < NbOnglets; ++pos) {
        const int de = pcPrincipal_->indexOf(PageOnglet(cible[std::size_t(pos)]));
        if (de != pos)
            barre->moveTab(de, pos);
    }
}

void TDockDetailleur::ReconstruireMenuOnglets()
{
    rangees_->Actualiser();
    // clear() drops the old actions along with their connections, so rebuilding does not stack
    // handlers.
    pmOnglets_->clear();
    const std::array<int, NbOnglets> ordre = OrdreAffiche();
    for (int t = 0; t < pcPrincipal_->count(); ++t) {
        const int d = ordre[std::size_t(t)];
        const QString legende = pcPrincipal_->tabText(t);
        QAction* a = pmOnglets_->addAction(legende);
        a->setObjectName(QStringLiteral("Mni") + NomOnglet(d));
        // The action keeps the design index, which stays valid however the tabs move; aboutToShow
        // reads it back.
        a->setData(d);
        const QString bulle = QStringLiteral("Atteindre l'onglet ") + legende + QLatin1Char('"');
        a->setStatusTip(bulle);
        a->setToolTip(bulle);
        // A hidden tab is never made current, even if its item is triggered.
        connect(a, &QAction::triggered, this, [this, d] {
            QWidget* page = PageOnglet(d);
            if (pcPrincipal_->isTabVisible(pcPrincipal_->indexOf(page)))
                pcPrincipal_->setCurrentWidget(page);
        });
    }
}

// ---- Side and header -------------------------------------------------------------------

void TDockDetailleur::PlacerCote(bool gauche)
{
    gauche_ = gauche;
    auto* ligne = static_cast<QHBoxLayout*>(entete_->layout());
    // Both widgets are taken out and put back so their order can change; removing a widget that is
    // not yet in the row, as on the first call, does nothing.
    ligne->removeWidget(btnFermer_);
    ligne->removeWidget(lbTheme_);
    if (gauche) {
        // The button is top-aligned so it stays in the corner when the caption wraps, and the
        // label takes the stretch.
        ligne->addWidget(btnFermer_, 0, Qt::AlignTop);
        ligne->addWidget(lbTheme_, 1);
        lbTheme_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        ligne->addWidget(lbTheme_, 1);
        ligne->addWidget(btnFermer_, 0, Qt::AlignTop);
        lbTheme_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void TDockDetailleur::DefinirLegende(const QString& texte)
{
    // Text and tool tip are set only on a change, but the height is always refitted because the
    // width may have changed.
    if (lbTheme_->text() != texte) {
        lbTheme_->setText(texte);
        lbTheme_->setToolTip(texte);
    }
    AjusterLegende();
}

void TDockDetailleur::AjusterLegende()
{
    // A title bar lays a word-wrapped label out at a guessed width, three lines high for
    // one line of text: give it the height of its text at its real width.
    const int largeur = lbTheme_->width();
    // A width of 1 or less means the label has not been laid out, and -1 then leaves the floor of
    // one text line.
    const int hauteur = largeur > 1 ? lbTheme_->heightForWidth(largeur) : -1;
    lbTheme_->setFixedHeight(std::max(lbTheme_->fontMetrics().height(), hauteur));
}

void TDockDetailleur::resizeEvent(QResizeEvent* e)
{
    QDockWidget::resizeEvent(e);
    // A width change counts only when there was an old width (not the first layout), the panel is
    // visible and the left button is held. Once set, redimensionne_ is never cleared.
    AjusterLegende();
    // Only a drag of the panel's edge counts, not the layout of the window.
    if (e->oldSize().width() > 0 && e->size().width() != e->oldSize().width() && isVisible()
        && (QGuiApplication::mouseButtons() & Qt::LeftButton))
        redimensionne_ = true;
}

// ---- Content ---------------------------------------------------------------------------

void TDockDetailleur::ChargerOptions()
{
    // Each option reads its stored boolean under the root key and falls back to its own default.
    const CleReg racine = TFmReg().OuvrirCle(reg::CleRacine);
    const auto lire = [&racine](const ReglageBooleen& r) { return racine.LireBooleen(r.nom, r.defaut); };
    options_.Repartition = lire(reg::InspecRepVis);
    options_.Sabian = lire(reg::InspecSabVis);
    options_.Declinaison = lire(reg::InspecDclVis);
    options_.PasJournalier = lire(reg::InspecPasVis);
    options_.Parts = lire(reg::InspecParVis);
    options_.AutresPoints = lire(reg::InspecPatVis);
    options_.Secondes = lire(reg::InspecTvAffSec);
    // The check is set without being stored, so loading writes nothing back.
    tvThm_->DefinirSecondes(options_.Secondes);
}

void TDockDetailleur::ActualiserPersonne(const FenetreEnfant* e)
{
    const Theme* th = e ? e->ThemeEnfant() : nullptr;
    // The id is 0 when there is no window, no chart, or a chart type without a person. A signal
    // goes out only when the id changes.
    const int id = th && TypeAvecPersonne(e->TypeTheme()) ? th->Etre.IdEtre : 0;
    if (id != idEtre_) {
        idEtre_ = id;
        emit PersonneChangee(id);
    }
}

void TDockDetailleur::Remplir(QWidget* actif)
{
    // The active window is kept even while the panel is hidden, so a later seconds toggle rebuilds
    // the right one.
    actif_ = actif;
    FenetreEnfant* e = InterfaceEnfant(actif);
    // With a parent, the dock counts as shown whenever it would be visible with that parent, even
    // while the main window itself is not shown.
    const bool montre = parentWidget() ? isVisibleTo(parentWidget()) : !isHidden();
    // While the panel is hidden, the person is reported as 0.
    ActualiserPersonne(montre ? e : nullptr);
    if (!montre)
        return;
    // The pies' pages follow the distribution option even when nothing is rebuilt below.
    pnRepart_->Pages()->setVisible(options_.Repartition);

    if (!e || !e->ThemeEnfant()) {
        Vider();
        return;
    }
    // The same display number means the content shown is still right, so nothing is computed. A
    // hidden panel never gets this far.
    if (e->NumAffichage() == numAffiche_)
        return;
    const QString legende = actif->windowTitle();
    // A two-chart window with its second chart gets the pair, a single chart gets its own builder,
    // and a two-chart window without its second chart is cleared.
    if (e->DeuxThemes() && e->SecondThemeEnfant())
        ReconstruireDeuxThemes(*e, legende);
    else if (!e->DeuxThemes())
        ReconstruireTheme(*e, legende);
    else
        Vider();
}

void TDockDetailleur::ReconstruireTheme(FenetreEnfant& e, const QString& legende)
{
    // The number is recorded first, so the next Remplir for this display returns at once.
    numAffiche_ = e.NumAffichage();
    const Theme& th = *e.ThemeEnfant();
    Appliquer(unTheme_(th, legende.toStdString(), options_), &th, legende);
}

void TDockDetailleur::ReconstruireDeuxThemes(FenetreEnfant& e, const QString& legende)
{
    numAffiche_ = e.NumAffichage();
    ContenuDetailleur c = deuxThemes_(*e.ThemeEnfant(), *e.SecondThemeEnfant(), e.TypeTheme(), options_);
    // Two charts have no distribution nor grids of their own.
    c.Repartition = false;
    c.GrilleNatale = c.GrilleTransits = c.GrilleProgressions = false;
    Appliquer(c, e.ThemeEnfant(), legende);
}

void TDockDetailleur::Appliquer(const ContenuDetailleur& c, const Theme* theme, const QString& legende)
{
    DefinirLegende(legende);
    tvThm_->Remplir(c.Arbre);
    if (c.Repartition) {
        pnRepart_->Remplir(c.Compte);
        pnRepart_->show();
    } else {
        pnRepart_->hide();
    }
    // Counts every Appliquer, including those where the tree only changed its texts.
    ++reconstructions_;
    emit ContenuApplique(theme, c);
}

void TDockDetailleur::Vider()
{
    DefinirLegende(QStringLiteral("..."));
    tvThm_->Vider();
    pnRepart_->hide();
    // ContenuApplique with null goes out only when something was shown, so clearing again stays
    // silent.
    if (numAffiche_ != 0) {
        numAffiche_ = 0;
        emit ContenuApplique(nullptr, ContenuDetailleur{});
    }
}

void TDockDetailleur::Surligner(bool part, int k)
{
    // actif_ is the window last passed to Remplir, and it is null once that window has been
    // destroyed.
    FenetreEnfant* e = InterfaceEnfant(actif_.data());
    // Only a wheel of one chart shows parts and points.
    if (!e || !e->Graphique() || e->DeuxThemes() || !e->ThemeEnfant())
        return;
    // The chart window highlights first; the signal then passes on which part or point was chosen.
    if (part)
        e->SurlignerPart(k);
    else
        e->SurlignerPoint(k);
    emit SurlignageDemande(part, k);
}

} // namespace kelvarinth
