/*
 * Edits the stored aspect orbs of one chart family. Choosing a family reloads, without firing
 * change signals, the general orb of each aspect, the transit orb and the special-orbs switch;
 * each up-down then writes its own value straight back. The tab bar picks the aspect whose pair
 * orbs the lower-triangular grid shows. A delegate hands each typed cell to SaisirCellule, which
 * checks it, writes or deletes the pair's value and repaints the grid. A press on an aspect's
 * label or panel switches the tab through the event filter.
 */
#include "shell/reglages/orbes.h"

#include "calc/names.h"
#include "settings/messages.h"
#include "settings/reglagesgeneraux.h"
#include "shell/reglages/familles.h"
#include "widgets/aide.h"
#include "widgets/dialogues.h"
#include "widgets/fabriques.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {

constexpr int AideOrbes = 111;
// Bounds in degrees of every orb the dialog accepts: the range of the up-downs and the check on
// typed cells.
constexpr int OrbeMini = 1;
constexpr int OrbeMaxi = 15;

// Row labels of the general orbs, indexed by aspect. Row i edits TAspect(i), so this order must
// follow the aspect enum.
const std::array<const char*, NbAspects> LibellesOrbes{
    "Conjonction 0° :", "Demi-sextile 30° :", "Demi-quintile 36° :", "Demi-carré 45° :",
    "Sextile 60° :",    "Quintile 72° :",     "Carré 90° :",          "Trigone 120° :",
    "Sesqui-carré 135° :", "Bi-quintile 144° :", "Quinconce 150° :",  "Opposition 180° :"};

QString Texte(const std::string& s)
{
    return QString::fromStdString(s);
}

// Object names are numbered from 1, so Nom("UdOrbe", 0) gives "UdOrbe1".
QString Nom(const char* base, std::size_t i)
{
    return QString::fromLatin1(base) + QString::number(i + 1);
}

// Cells edit through a line editor that starts on the cell's number and hands the
// typed text to the dialog, which validates and stores it.
class DelegueOrbe : public QStyledItemDelegate {
public:
    // The delegate is parented to the dialog and keeps it so that edits can be sent back.
    DelegueOrbe(TFmOrbes* d) : QStyledItemDelegate(d), d_(d) {}

    // Every cell gets a plain line editor, so any text can be typed. The only range check happens
    // in SaisirCellule.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("EdOrbe"));
        return e;
    }
    void setEditorData(QWidget* editeur, const QModelIndex& index) const override
    {
        // The editor starts on the shown number: either the pair's own orb or the general orb it
        // inherits.
        static_cast<QLineEdit*>(editeur)->setText(index.data(Qt::DisplayRole).toString());
    }
    void setModelData(QWidget* editeur, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // The model is never written here. SaisirCellule updates the store and RemplirGrille
        // rewrites the cell, so a refused entry leaves the previous text in place.
        d_->SaisirCellule(index.row(), index.column(), static_cast<QLineEdit*>(editeur)->text());
    }

private:
    TFmOrbes* d_;
};

} // namespace

// Row 0 and column 0 hold titles, and cells strictly above the diagonal are not pairs. For
// example, (3, 2) is offered while (2, 3) and (3, 0) are not.
bool TFmOrbes::CelluleOfferte(int ligne, int colonne)
{
    return ligne >= 1 && colonne >= 1 && ligne < int(NbAstresGrille) && colonne < int(NbAstresGrille)
           && ligne >= colonne;
}

TFmOrbes::TFmOrbes(int typeTheme, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmOrbes"));
    setWindowTitle(QStringLiteral("Orbes des aspects"));
    DefinirContexteAide(this, AideOrbes);

    auto* haut = new QHBoxLayout;
    haut->addWidget(Etiquette(this, "LbPour", QStringLiteral("Pour")));
    cbPour_ = ListeFamilles(this, "CbPour", typeTheme);
    haut->addWidget(cbPour_, 1);
    btnDefaut_ = Bouton(this, "BtnDefaut", QStringLiteral("Défaut"),
                        QStringLiteral("Effacer vos réglages|Revenir aux réglages définis par défaut dans "
                                       "l'application pour le type de thème affiché"));
    haut->addWidget(btnDefaut_);

    auto* global = new QGroupBox(QStringLiteral("Orbe global"), this);
    global->setObjectName(QStringLiteral("GbOrbeGlobal"));
    auto* g = new QGridLayout(global);
    for (std::size_t i = 0; i < NbAspects; ++i) {
        lbOrbes_[i] = Etiquette(global, qPrintable(Nom("LbOrbe", i)), QString::fromUtf8(LibellesOrbes[i]));
        pnOrbes_[i] = Etiquette(global, qPrintable(Nom("PnOrbe", i)), QString());
        pnOrbes_[i]->setFrameShape(QFrame::Panel);
        pnOrbes_[i]->setFrameShadow(QFrame::Sunken);
        pnOrbes_[i]->setMinimumWidth(28);
        pnOrbes_[i]->setAlignment(Qt::AlignCenter);
        udOrbes_[i] = new QSpinBox(global);
        udOrbes_[i]->setObjectName(Nom("UdOrbe", i));
        udOrbes_[i]->setRange(OrbeMini, OrbeMaxi);
        // Typing "12" must store 12, not 1 and then 12.
        udOrbes_[i]->setKeyboardTracking(false);
        // Both the label and the panel are filtered, so a press on either one selects that
        // aspect's tab.
        lbOrbes_[i]->installEventFilter(this);
        pnOrbes_[i]->installEventFilter(this);
        g->addWidget(lbOrbes_[i], int(i), 0);
        g->addWidget(pnOrbes_[i], int(i), 1);
        g->addWidget(udOrbes_[i], int(i), 2);
        const TAspect a = TAspect(i);
        // The lambda captures the aspect rather than the loop index. Each up-down writes its own
        // aspect's orb for whatever family is chosen at the moment of the change.
        connect(udOrbes_[i], &QSpinBox::valueChanged, this, [this, a](int v) {
            EcrireOrbe(Famille(), a, v);
            pnOrbes_[a]->setText(QString::number(v));
            // A tab switch already refills the grid through currentChanged. Only when the tab
            // stays the same must the grid be refilled here, so that inherited cells show the new
            // general orb.
            if (tbAspects_->currentIndex() != int(a))
                tbAspects_->setCurrentIndex(int(a));  // refreshes the grid
            else
                RemplirGrille();
        });
    }
    auto* transit = new QHBoxLayout;
    auto* lbTransit = Etiquette(this, "LbTransit", QStringLiteral("Transit °:"));
    lbTransit->setToolTip(QStringLiteral("Orbe unique utilisé pour les aspects en transit"));
    udTransit_ = new QSpinBox(this);
    udTransit_->setObjectName(QStringLiteral("UdTransit"));
    udTransit_->setRange(OrbeMini, OrbeMaxi);
    udTransit_->setKeyboardTracking(false);
    udTransit_->setToolTip(lbTransit->toolTip());
    transit->addWidget(lbTransit);
    transit->addWidget(udTransit_);
    transit->addStretch();
    cbOrbeSpe_ = new QCheckBox(QStringLiteral("Utiliser les orbes spécifiques"), this);
    cbOrbeSpe_->setObjectName(QStringLiteral("CbOrbeSpe"));
    cbOrbeSpe_->setToolTip(QStringLiteral("Prendre en compte les orbes en fonction des astres"));

    auto* specifique = new QGroupBox(QStringLiteral("Orbe spécifique"), this);
    specifique->setObjectName(QStringLiteral("GbOrbeSpecifique"));
    auto* vs = new QVBoxLayout(specifique);
    tbAspects_ = new QTabBar(specifique);
    tbAspects_->setObjectName(QStringLiteral("TbAspects"));
    tbAspects_->setExpanding(false);
    for (std::size_t i = 0; i < NbAspects; ++i)
        tbAspects_->addTab(Texte(NomAspect(int(i))));
    grille_ = new QTableWidget(int(NbAstresGrille), int(NbAstresGrille), specifique);
    grille_->setObjectName(QStringLiteral("GdOrbes"));
    grille_->horizontalHeader()->hide();
    grille_->verticalHeader()->hide();
    grille_->setSelectionMode(QAbstractItemView::SingleSelection);
    grille_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    grille_->setItemDelegate(new DelegueOrbe(this));
    // Fixed cells take the palette's button brush, which sets them apart from the editable cells.
    const QBrush fixe = palette().brush(QPalette::Button);
    for (int r = 0; r < int(NbAstresGrille); ++r)
        for (int c = 0; c < int(NbAstresGrille); ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            if (CelluleOfferte(r, c)) {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            } else {
                // Titles and the cells of no pair (above the diagonal) are fixed.
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(fixe);
                // Column titles start at partner 0 and row titles at partner 1, matching the pair
                // (c - 1, r) of an offered cell. Cells above the diagonal show "-".
                if (r == 0 && c >= 1)
                    item->setText(Texte(NomAstreGrille(c - 1)));
                else if (c == 0 && r >= 1)
                    item->setText(Texte(NomAstreGrille(r)));
                else if (r >= 1 && c >= 1)
                    item->setText(QStringLiteral("-"));
            }
            grille_->setItem(r, c, item);
        }
    // Rows as high as their text: the sixteen rows fit without scrolling.
    grille_->verticalHeader()->setDefaultSectionSize(grille_->fontMetrics().height() + 8);
    // Columns are sized only after all titles are set, so each column fits its widest title.
    grille_->resizeColumnsToContents();
    vs->addWidget(tbAspects_);
    vs->addWidget(grille_, 1);

    auto* gauche = new QVBoxLayout;
    gauche->addLayout(haut);
    gauche->addWidget(global);
    gauche->addLayout(transit);
    gauche->addWidget(cbOrbeSpe_);
    gauche->addStretch();
    auto* corps = new QHBoxLayout;
    corps->addLayout(gauche);
    corps->addWidget(specifique, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(corps, 1);
    v->addLayout(BarreAideFermer(this, AideOrbes));

    // The first load runs before the remaining connections are made. The up-downs are already
    // connected, so ChargerOrbes silences them with signal blockers.
    ChargerOrbes();
    connect(cbPour_, &QComboBox::currentIndexChanged, this, [this] { ChoisirFamille(); });
    connect(udTransit_, &QSpinBox::valueChanged, this, [](int v) { TFmReg().Ecrire(reg::ApTraPro, v); });
    connect(cbOrbeSpe_, &QCheckBox::toggled, this, [](bool b) { TFmReg().Ecrire(reg::OrbeSpe, b); });
    connect(tbAspects_, &QTabBar::currentChanged, this, [this] { RemplirGrille(); });
    connect(btnDefaut_, &QPushButton::clicked, this, &TFmOrbes::BtnDefautClick);
    // The maximized state is read back from the store; the destructor writes it again on close.
    if (TFmReg().Lire(reg::FmOrbesWsMax))
        setWindowState(windowState() | Qt::WindowMaximized);
    LargeurPourTitre(this);
}

TFmOrbes::~TFmOrbes()
{
    EcrireVraiOuSupprimer(reg::FmOrbesWsMax, isMaximized());
}

TFamille TFmOrbes::Famille() const
{
    return FamilleChoisie(cbPour_);
}

TAspect TFmOrbes::AspectChoisi() const
{
    const int i = tbAspects_->currentIndex();
    // An index out of range, such as -1 when no tab is current, is read as the first aspect.
    return TAspect(i >= 0 && i < int(NbAspects) ? i : 0);
}

void TFmOrbes::ChoisirFamille()
{
    ChargerOrbes();
}

void TFmOrbes::ChargerOrbes()
{
    const TFmReg reg;
    // The orbs come per family, while the transit orb and the switch are single values, the same
    // whatever family is chosen.
    const ParAspect<qint32> orbes = LireOrbes(Famille(), reg);
    for (std::size_t i = 0; i < NbAspects; ++i) {
        // Blocking the signal stops setValue from writing the orb back and from refilling the grid
        // once per aspect. The grid is refilled a single time at the end.
        const QSignalBlocker b(udOrbes_[i]);
        udOrbes_[i]->setValue(orbes[i]);
        // The panel shows what the up-down holds (a stored value out of range is clamped).
        pnOrbes_[i]->setText(QString::number(udOrbes_[i]->value()));
    }
    {
        const QSignalBlocker b(udTransit_);
        udTransit_->setValue(reg.Lire(reg::ApTraPro));
    }
    {
        const QSignalBlocker b(cbOrbeSpe_);
        cbOrbeSpe_->setChecked(reg.Lire(reg::OrbeSpe));
    }
    RemplirGrille();
}

void TFmOrbes::RemplirGrille()
{
    const TFamille f = Famille();
    const TAspect a = AspectChoisi();
    // The general orb is read from the up-down, so a stored value that was clamped on loading is
    // what pairs without an orb of their own inherit.
    const int general = udOrbes_[a]->value();
    grille_->item(0, 0)->setText(Texte(NomAspect(a)));
    // The family and aspect key is opened once and used for every pair read below.
    const CleReg cle = TFmReg().OuvrirCle(CleOrbesPaires(f, a));
    QFont normal = grille_->font();
    QFont gras = normal;
    gras.setBold(true);
    for (int r = 1; r < int(NbAstresGrille); ++r)
        for (int c = 1; c <= r; ++c) {
            QTableWidgetItem* item = grille_->item(r, c);
            // Pair names put the lower partner first: cell (r, c) reads the pair (c - 1, r). A
            // value that is missing, or 0 or below, counts as none.
            const qint32 stocke = cle.LireEntier(NomPaire(TAstreGrille(c - 1), TAstreGrille(r)), 0);
            // For example, with a general orb of 8, a stored 6 shows 6 in bold blue, while a
            // stored 8 or no value shows 8 in the normal text colour.
            const bool propre = stocke > 0 && stocke != general;
            item->setText(QString::number(stocke > 0 ? stocke : general));
            item->setFont(propre ? gras : normal);
            item->setForeground(propre ? QBrush(Qt::blue) : palette().brush(QPalette::Text));
        }
}

bool TFmOrbes::SaisirCellule(int ligne, int colonne, const QString& texte)
{
    if (!CelluleOfferte(ligne, colonne))
        return false;
    const TFamille f = Famille();
    const TAspect a = AspectChoisi();
    const TAstreGrille p = TAstreGrille(colonne - 1);
    const TAstreGrille q = TAstreGrille(ligne);
    const QString t = texte.trimmed();
    bool ok = true;
    if (t.isEmpty()) {
        // Clearing the cell deletes the pair's value, and ok then takes the result of that
        // deletion.
        ok = TFmReg().SupprimerValeur(CleOrbesPaires(f, a), NomPaire(p, q));
    } else {
        bool nombre = false;
        const int v = t.toInt(&nombre);
        if (!nombre) {
            QApplication::beep();
            ok = false;
        } else if (v < OrbeMini || v > OrbeMaxi) {
            QApplication::beep();
            MessageJournal(QStringLiteral("La valeur de l'orbe doit être située entre 1° et 15°"),
                           TypeMessage::Avertissement, BoutonsMessage::Ok);
            ok = false;
        } else if (v == udOrbes_[a]->value()) {
            // The pair follows the general orb again.
            ok = TFmReg().SupprimerValeur(CleOrbesPaires(f, a), NomPaire(p, q));
        } else {
            ok = EcrireOrbePaire(f, a, p, q, v);
        }
    }
    // The grid is refilled on every outcome, so the cell shows what is stored rather than refused
    // text.
    RemplirGrille();
    return ok;
}

void TFmOrbes::BtnDefautClick()
{
    const QString texte =
        QStringLiteral("Attention! Etes-vous sûr de vouloir effacer vos réglages personnels pour ce type de thème?")
        + QStringLiteral("\n\n") + QStringLiteral("[OUI] Seuls les orbes classiques seront effacés.\n")
        + QStringLiteral("[NON] Aucun orbe ne sera effacé\n")
        + QStringLiteral("[TOUS] Les orbes classiques et spécifiques seront effacés.");
    const ReponseMessage r =
        MessageJournal(texte, TypeMessage::Confirmation, BoutonsMessage::OuiNonTous, AideOrbes);
    // Any answer other than Oui or Tous cancels and keeps every stored orb.
    if (r != ReponseMessage::Oui && r != ReponseMessage::Tous) {
        MessageJournal(QStringLiteral("Opération annulée! Vos réglages personnalisés sont conservés."),
                       TypeMessage::Information, BoutonsMessage::Ok);
        return;
    }
    const TFmReg reg;
    const TFamille f = Famille();
    // Both Oui and Tous delete the family's general orb value for each aspect, named by the
    // aspect's identifier. The results of these deletions are not checked.
    for (std::size_t i = 0; i < NbAspects; ++i)
        reg.SupprimerValeur(CleOrbes(f), QString::fromUtf8(IdentsAspects[i].data(), qsizetype(IdentsAspects[i].size())));
    if (r == ReponseMessage::Tous) {
        for (std::size_t i = 0; i < NbAspects; ++i) {
            const QString cle = CleOrbesPaires(f, TAspect(i));
            const CleReg k = reg.OuvrirCle(cle);
            // An aspect with no pair key has no pair values to delete.
            if (!k.Existe())
                continue;
            // Pairs are named with the lower partner first, as the grid stores them, and each name
            // is checked before it is deleted.
            for (int p = 0; p < int(NbAstresGrille) - 1; ++p)
                for (int q = p; q < int(NbAstresGrille); ++q) {
                    const QString nom = NomPaire(TAstreGrille(p), TAstreGrille(q));
                    if (k.ValeurExiste(nom))
                        reg.SupprimerValeur(cle, nom);
                }
        }
    }
    // Reloading shows whatever the store now gives for the cleared values and refills the grid.
    ChargerOrbes();
}

bool TFmOrbes::eventFilter(QObject* objet, QEvent* evenement)
{
    // Only a mouse press on an aspect's label or panel is handled. The event is still passed on to
    // QDialog, not consumed.
    if (evenement->type() == QEvent::MouseButtonPress)
        for (std::size_t i = 0; i < NbAspects; ++i)
            if (objet == lbOrbes_[i] || objet == pnOrbes_[i]) {
                // currentChanged then refills the grid, unless that aspect's tab was already
                // shown.
                tbAspects_->setCurrentIndex(int(i));
                break;
            }
    return QDialog::eventFilter(objet, evenement);
}

} // namespace kelvarinth
