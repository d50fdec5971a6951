/*
 * A dialog for choosing the colour of each planet in each sign, separately for the screen and the
 * printer. The grid has sign symbols along row 0 and planet symbols down column 0, and each body
 * cell shows the planet's symbol in its colour. couleurs_ is indexed [sign][planet] while the grid
 * uses row planet+1 and column sign+1, so every access converts between the two. Charger reads the
 * current tab's device settings and Peindre repaints from them. Each edit is written to the
 * settings at once, and the default actions delete values and reload.
 */
#include "shell/reglages/couleursignes.h"

#include "calc/names.h"
#include "drawing/glyphes.h"
#include "settings/couleurpalette.h"
#include "settings/messages.h"
#include "settings/reglagesdessin.h"
#include "widgets/aide.h"
#include "widgets/dialogues.h"
#include "widgets/fabriques.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {

// Help context used for the dialog, its help bar and the reset confirmation.
constexpr int AideCouleursSignes = 2007;
// Side of each square cell in pixels; the symbol font is three quarters of it, 24 for 32.
constexpr int Cote = 32;

// The size is passed explicitly, so the view need not end with a null character.
QString Texte(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The settings group of one sign on one device; the planets' label identifiers are the value names
// inside it, as CouleurParDefaut and BtnDefautClick use.
QString CleSigne(int peripherique, int s)
{
    return QStringLiteral("Font/Color/") + NomPeripherique(peripherique) + QLatin1Char('/') + Texte(IdentsSignes[std::size_t(s)]);
}

} // namespace

TFmCouleurAstreSgn::TFmCouleurAstreSgn(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmCouleurAstreSgn"));
    setWindowTitle(QStringLiteral("Couleurs des astres en signe"));
    DefinirContexteAide(this, AideCouleursSignes);

    // Tab 0 is the screen and tab 1 the printer; Peripherique maps these indexes to device
    // numbers.
    tbPeripherique_ = new QTabBar(this);
    tbPeripherique_->setObjectName(QStringLiteral("TcPeripherique"));
    tbPeripherique_->addTab(QStringLiteral("Ecran"));
    tbPeripherique_->addTab(QStringLiteral("Imprimante"));

    // One extra row for the sign headers and one extra column for the planet headers; the corner
    // cell stays empty.
    grille_ = new QTableWidget(int(NbPlanetes) + 1, int(NbSignes) + 1, this);
    grille_->setObjectName(QStringLiteral("GdCouleurs"));
    grille_->horizontalHeader()->hide();
    grille_->verticalHeader()->hide();
    grille_->horizontalHeader()->setMinimumSectionSize(Cote);
    grille_->horizontalHeader()->setDefaultSectionSize(Cote);
    grille_->verticalHeader()->setDefaultSectionSize(Cote);
    // Cells cannot be edited in place; colours change only through the context menu.
    grille_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille_->setSelectionMode(QAbstractItemView::SingleSelection);
    grille_->setContextMenuPolicy(Qt::CustomContextMenu);
    grille_->setFont(FontSymboles(Cote * 3 / 4));
    // The size fits every cell plus 4 pixels of frame, which is why both scroll bars are off: with
    // Cote 32 the width is 32 × (NbSignes + 1) + 4.
    grille_->setFixedSize(Cote * (int(NbSignes) + 1) + 4, Cote * (int(NbPlanetes) + 1) + 4);
    grille_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grille_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int r = 0; r <= int(NbPlanetes); ++r)
        for (int c = 0; c <= int(NbSignes); ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            if (r == 0 && c > 0) {
                item->setText(SymboleSigne(c - 1));
                item->setToolTip(Texte(NomSigne(c - 1)));
            } else if (c == 0 && r > 0) {
                item->setText(SymboleAstre(r - 1));
                item->setToolTip(Texte(NomAstre(r - 1)));
            } else if (r > 0 && c > 0) {
                item->setText(SymboleAstre(r - 1));
                item->setToolTip(Texte(NomAstre(r - 1)) + QStringLiteral(" en ") + Texte(NomSigne(c - 1)));
            }
            // Only body cells can be selected, so the current cell used by the menu actions is a
            // body cell.
            item->setFlags(r > 0 && c > 0 ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
            if (r == 0 || c == 0)
                item->setBackground(palette().brush(QPalette::Button));
            grille_->setItem(r, c, item);
        }

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("PmCouleur"));
    QAction* choisir = menu_->addAction(QStringLiteral("Choisir une couleur..."));
    choisir->setObjectName(QStringLiteral("MniChoisirCouleur"));
    mniGrouper_ = menu_->addAction(QStringLiteral("Grouper par couleur"));
    mniGrouper_->setObjectName(QStringLiteral("MniGrouper"));
    mniGrouper_->setCheckable(true);
    mniGrouper_->setStatusTip(QStringLiteral("Modifie toutes les couleurs identiques"));
    mniGrouper_->setToolTip(mniGrouper_->statusTip());
    QAction* defaut = menu_->addAction(QStringLiteral("Couleur par défaut"));
    defaut->setObjectName(QStringLiteral("MniCouleurDefaut"));
    connect(grille_, &QWidget::customContextMenuRequested, this, &TFmCouleurAstreSgn::MenuCellule);
    connect(choisir, &QAction::triggered, this, [this] {
        const int r = grille_->currentRow();
        const int c = grille_->currentColumn();
        if (r < 1 || c < 1)
            return;
        // The picker starts from the cell's current colour; column − 1 gives the sign and row − 1
        // the planet.
        const QColor q = QColorDialog::getColor(couleurs_[std::size_t(c - 1)][std::size_t(r - 1)], this);
        // A cancelled picker returns an invalid colour, and then nothing changes.
        if (q.isValid())
            AppliquerCouleur(TSigne(c - 1), TAstre(r - 1), q);
    });
    connect(defaut, &QAction::triggered, this, [this] {
        const int r = grille_->currentRow();
        const int c = grille_->currentColumn();
        if (r >= 1 && c >= 1)
            CouleurParDefaut(TSigne(c - 1), TAstre(r - 1));
    });

    auto* specifiques = new QGroupBox(QStringLiteral("Couleurs spécifiques"), this);
    specifiques->setObjectName(QStringLiteral("GbCouleursSpecifiques"));
    cbActivees_ = new QCheckBox(QStringLiteral("Activées"), specifiques);
    cbActivees_->setObjectName(QStringLiteral("CbActivees"));
    cbActivees_->setToolTip(QStringLiteral("Utiliser les couleurs spécifiques pour les astres des thèmes"));
    auto* hs = new QHBoxLayout(specifiques);
    hs->addWidget(cbActivees_);
    btnDefaut_ = Bouton(this, "BtnDefaut", QStringLiteral("Défaut"),
                        QStringLiteral("Effacer vos réglages|Revenir aux couleurs définies par défaut dans l'application"));

    auto* droite = new QVBoxLayout;
    droite->addWidget(specifiques);
    droite->addWidget(btnDefaut_);
    droite->addStretch();
    auto* gauche = new QVBoxLayout;
    gauche->addWidget(tbPeripherique_);
    gauche->addWidget(grille_);
    auto* corps = new QHBoxLayout;
    corps->addLayout(gauche);
    corps->addLayout(droite);
    auto* v = new QVBoxLayout(this);
    v->addLayout(corps, 1);
    v->addLayout(BarreAideFermer(this, AideCouleursSignes));

    // The first load is for the screen tab; later tab changes reload the other device.
    Charger();
    connect(tbPeripherique_, &QTabBar::currentChanged, this, [this] { Charger(); });
    // The checkbox writes its setting immediately; the dialog has no OK step.
    connect(cbActivees_, &QCheckBox::toggled, this, [](bool b) { TFmReg().Ecrire(reg::ClrAstSgn, b); });
    connect(btnDefaut_, &QPushButton::clicked, this, &TFmCouleurAstreSgn::BtnDefautClick);
    LargeurPourTitre(this);
}

int TFmCouleurAstreSgn::Peripherique() const
{
    // The printer tab maps to device 2, and any other index to device 0.
    return tbPeripherique_->currentIndex() == 1 ? 2 : 0;
}

QColor TFmCouleurAstreSgn::Couleur(TSigne s, TAstre planete) const
{
    return couleurs_[std::size_t(s)][std::size_t(planete)];
}

void TFmCouleurAstreSgn::Charger()
{
    const TFmReg reg;
    const int dev = Peripherique();
    // An unreadable background keeps the device's default.
    fond_ = VersQColor(LireFondTheme(dev, reg), palette(), VersQColor(FondThemeParDefaut(dev), palette()));
    const CouleursGlyphes glyphes = LireCouleursGlyphes(dev, reg);
    for (std::size_t p = 0; p < NbPlanetes; ++p)
        ordinaires_[p] = VersQColor(glyphes.Astres[p], palette(), Qt::black);
    const CouleursParSigne parSigne = LireCouleursParSigne(dev, reg);
    for (std::size_t s = 0; s < NbSignes; ++s)
        for (std::size_t p = 0; p < NbPlanetes; ++p)
            couleurs_[s][p] = parSigne[s][p] == clNone ? ordinaires_[p] : VersQColor(parSigne[s][p], palette(), ordinaires_[p]);
    {
        // Without the blocker, loading would fire toggled and write the setting straight back.
        const QSignalBlocker b(cbActivees_);
        cbActivees_->setChecked(reg.Lire(reg::ClrAstSgn));
    }
    Peindre();
}

void TFmCouleurAstreSgn::Peindre()
{
    for (std::size_t s = 0; s < NbSignes; ++s)
        for (std::size_t p = 0; p < NbPlanetes; ++p) {
            QTableWidgetItem* item = grille_->item(int(p) + 1, int(s) + 1);
            // Body cells use the chart background so each colour previews as it will be drawn.
            item->setBackground(QBrush(fond_));
            item->setForeground(QBrush(couleurs_[s][p]));
        }
    for (int c = 1; c <= int(NbSignes); ++c)
        grille_->item(0, c)->setForeground(QBrush(palette().color(QPalette::ButtonText)));
}

void TFmCouleurAstreSgn::MenuCellule(const QPoint& pos)
{
    QTableWidgetItem* item = grille_->itemAt(pos);
    // Clicks on headers or outside the cells open no menu.
    if (!item || item->row() < 1 || item->column() < 1)
        return;
    // The menu actions read the current row and column, so the clicked cell must become current
    // first.
    grille_->setCurrentItem(item);
    menu_->popup(grille_->viewport()->mapToGlobal(pos));
}

std::vector<std::pair<int, int>> TFmCouleurAstreSgn::Cibles(TSigne s, TAstre planete) const
{
    std::vector<std::pair<int, int>> cibles;
    if (!mniGrouper_->isChecked()) {
        cibles.emplace_back(int(s), int(planete));
        return cibles;
    }
    // When grouping is on, the targets are every cell with the same colour, the clicked one
    // included. For example, recolouring a red cell also recolours every other red cell for this
    // device.
    const QColor modele = couleurs_[std::size_t(s)][std::size_t(planete)];
    for (std::size_t i = 0; i < NbSignes; ++i)
        for (std::size_t p = 0; p < NbPlanetes; ++p)
            if (couleurs_[i][p] == modele)
                cibles.emplace_back(int(i), int(p));
    return cibles;
}

void TFmCouleurAstreSgn::AppliquerCouleur(TSigne s, TAstre planete, const QColor& c)
{
    // Guards the array indexes and ignores a cancelled, invalid colour.
    if (std::size_t(s) >= NbSignes || std::size_t(planete) >= NbPlanetes || !c.isValid())
        return;
    const int dev = Peripherique();
    // Cibles is computed once before the loop, so the matching uses the old colours even while
    // cells are being overwritten.
    for (auto [i, p] : Cibles(s, planete)) {
        couleurs_[std::size_t(i)][std::size_t(p)] = c;
        // The planet's own colour is stored as "none", so that it follows that colour.
        const TCouleur stockee = c == ordinaires_[std::size_t(p)] ? clNone : DepuisQColor(c);
        // Written per cell at once, for the device of the current tab only.
        EcrireCouleurParSigne(dev, TSigne(i), TAstre(p), stockee);
    }
    Peindre();
}

void TFmCouleurAstreSgn::CouleurParDefaut(TSigne s, TAstre planete)
{
    if (std::size_t(s) >= NbSignes || std::size_t(planete) >= NbPlanetes)
        return;
    const TFmReg reg;
    const int dev = Peripherique();
    for (auto [i, p] : Cibles(s, planete))
        reg.SupprimerValeur(CleSigne(dev, i), Texte(IdentsLabelsPlanetes[std::size_t(p)]));
    // Reloading shows the colours that are now read back from the settings.
    Charger();
}

void TFmCouleurAstreSgn::BtnDefautClick()
{
    if (MessageJournal(QStringLiteral("Revenir aux couleurs définies dans le programme?"), TypeMessage::Confirmation,
                       BoutonsMessage::OuiNon, AideCouleursSignes)
        != ReponseMessage::Oui)
        return;
    const TFmReg reg;
    const int dev = Peripherique();
    // Deletes every sign and planet value, but only for the current device; the other device keeps
    // its colours.
    for (std::size_t s = 0; s < NbSignes; ++s)
        for (std::size_t p = 0; p < NbPlanetes; ++p)
            reg.SupprimerValeur(CleSigne(dev, int(s)), Texte(IdentsLabelsPlanetes[p]));
    Charger();
}

} // namespace kelvarinth
