/*
 * Fills and keeps up the read-only tree of the inspector's chart lines. Remplir first checks the
 * new lines against the shown items through MemeForme. When the shapes match, Appliquer rewrites
 * only the texts and numbers that changed, so expansion and selection survive; otherwise
 * NouvelItem builds new items, which start collapsed. On either path AjusterLargeur then sets the
 * column's fixed width from the longest line. A press on an item becomes a part or point signal
 * read from its data roles, and the popup's seconds item stores its state before it announces it.
 */
#include "shell/detailleur/arbredetailleur.h"

#include "settings/fmreg.h"
#include "settings/nomsreglages.h"
#include "widgets/aide.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>

#include <algorithm>
#include <functional>

namespace kelvarinth {

namespace {

constexpr int AideArbre = 1023;

// Same number of children at every level: the items can take the new texts in place.
bool MemeForme(const QTreeWidgetItem* item, const LigneDetailleur& l)
{
    // The check is recursive, so a change in the number of grandchildren alone forces a rebuild.
    if (item->childCount() != int(l.Enfants.size()))
        return false;
    for (int i = 0; i < item->childCount(); ++i)
        if (!MemeForme(item->child(i), l.Enfants[std::size_t(i)]))
            return false;
    return true;
}

void DefinirDonnee(QTreeWidgetItem* item, int role, int valeur)
{
    // An item that lacks the role yet counts as different, so new data is always written; an
    // unchanged number is not written again.
    const QVariant v = item->data(0, role);
    if (!v.isValid() || v.toInt() != valeur)
        item->setData(0, role, valeur);
}

} // namespace

TArbreDetailleur::TArbreDetailleur(QWidget* parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TvThm"));
    setColumnCount(1);
    header()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIndentation(19);
    setUniformRowHeights(true);
    // Fixed pitch, so that the padded labels line up in columns.
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPixelSize(12);
    setFont(f);
    // Long lines scroll sideways rather than being cut. The column's width is worked out
    // from the longest line (AjusterLargeur): measuring every line through the item
    // layout at each animation step would cost milliseconds.
    header()->setSectionResizeMode(0, QHeaderView::Fixed);
    // The section is not stretched, so it keeps the width that AjusterLargeur sets even when that
    // is wider than the viewport, and this is what brings the horizontal scroll bar.
    header()->setStretchLastSection(false);

    pmTvThm_ = new QMenu(this);
    pmTvThm_->setObjectName(QStringLiteral("PmTvThm"));
    mniSecondes_ = pmTvThm_->addAction(QStringLiteral("Afficher les secondes"));
    mniSecondes_->setObjectName(QStringLiteral("MniSecondesAffichees"));
    mniSecondes_->setCheckable(true);
    mniSecondes_->setStatusTip(QStringLiteral("Afficher les secondes des positions du Soleil et de la Lune"));
    DefinirContexteAide(mniSecondes_, AideArbre);
    connect(mniSecondes_, &QAction::triggered, this, [this](bool coche) {
        TFmReg().Ecrire(reg::InspecTvAffSec, coche);
        emit SecondesBasculees(coche);
    });

    connect(this, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item, int) { ItemPresse(item); });
}

void TArbreDetailleur::DefinirSecondes(bool coche)
{
    // setChecked emits toggled but not triggered, so the handler that writes the store does not
    // run.
    mniSecondes_->setChecked(coche);
}

QString TArbreDetailleur::TexteLigne(const LigneDetailleur& l) const
{
    const QString texte = QString::fromStdString(l.Texte);
    // QLocale() is the default locale, so the upper-casing follows the user's language rules.
    return l.Majuscules ? QLocale().toUpper(texte) : texte;
}

// The item's subtree must have the line's shape (MemeForme holds), because children are matched to
// l.Enfants by index.
void TArbreDetailleur::Appliquer(QTreeWidgetItem* item, const LigneDetailleur& l) const
{
    const QString texte = TexteLigne(l);
    if (item->text(0) != texte)
        item->setText(0, texte);
    DefinirDonnee(item, RolePart, l.Part);
    DefinirDonnee(item, RolePoint, l.Point);
    DefinirDonnee(item, RoleImage, l.Image);
    for (int i = 0; i < item->childCount(); ++i)
        Appliquer(item->child(i), l.Enfants[std::size_t(i)]);
}

QTreeWidgetItem* TArbreDetailleur::NouvelItem(const LigneDetailleur& l) const
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, TexteLigne(l));
    item->setData(0, RolePart, l.Part);
    item->setData(0, RolePoint, l.Point);
    item->setData(0, RoleImage, l.Image);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    for (const LigneDetailleur& e : l.Enfants)
        item->addChild(NouvelItem(e));
    return item;
}

bool TArbreDetailleur::Remplir(const std::vector<LigneDetailleur>& lignes)
{
    // Example: three top-level lines are shown and three are given, each with the same child
    // counts at every depth, so the result is true and only texts change. A fourth line, or one
    // child fewer anywhere, gives false.
    bool memeForme = topLevelItemCount() == int(lignes.size());
    for (int i = 0; memeForme && i < topLevelItemCount(); ++i)
        memeForme = MemeForme(topLevelItem(i), lignes[std::size_t(i)]);

    // One repaint at the end, not one per line.
    const bool actif = updatesEnabled();
    // The earlier updates state is restored rather than forced on, so a caller that had turned
    // updates off keeps them off.
    setUpdatesEnabled(false);
    if (memeForme) {
        for (int i = 0; i < topLevelItemCount(); ++i)
            Appliquer(topLevelItem(i), lignes[std::size_t(i)]);
    } else {
        // clear() deletes the old items, so any expansion or selection is lost on this path.
        clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(qsizetype(lignes.size()));
        for (const LigneDetailleur& l : lignes)
            items << NouvelItem(l);
        // Every node starts collapsed.
        addTopLevelItems(items);
    }
    AjusterLargeur();
    setUpdatesEnabled(actif);
    return !memeForme;
}

void TArbreDetailleur::AjusterLargeur()
{
    // Fixed pitch: a line is as wide as its characters, plus its depth's indentation.
    const int car = QFontMetrics(font()).horizontalAdvance(QLatin1Char('0'));
    int largeur = 0;
    const std::function<void(const QTreeWidgetItem*, int)> mesurer = [&](const QTreeWidgetItem* item, int niveau) {
        // Example: with an indentation of 19 and 7-pixel characters, a 30-character line at depth
        // 1 needs 2 × 19 + 30 × 7 = 248 pixels, and the 2 × 7 margin below makes the section 262.
        largeur = std::max(largeur, (niveau + 1) * indentation() + int(item->text(0).size()) * car);
        for (int i = 0; i < item->childCount(); ++i)
            mesurer(item->child(i), niveau + 1);
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        mesurer(topLevelItem(i), 0);
    // Room for the item's margins and the focus frame.
    largeur += 2 * car;
    // The section is resized only on a change, so an animation step whose lines keep their lengths
    // causes no layout work.
    if (header()->sectionSize(0) != largeur)
        header()->resizeSection(0, largeur);
}

void TArbreDetailleur::Vider()
{
    clear();
    AjusterLargeur();
}

void TArbreDetailleur::ItemPresse(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // A part wins over a point, and a line with neither (both -1) emits nothing.
    const int part = item->data(0, RolePart).toInt();
    if (part >= 0) {
        emit PartPressee(part);
        return;
    }
    const int point = item->data(0, RolePoint).toInt();
    if (point >= 0)
        emit PointPresse(point);
}

void TArbreDetailleur::contextMenuEvent(QContextMenuEvent* e)
{
    // The seconds item is greyed while the tree is empty; popup() returns at once, unlike exec().
    mniSecondes_->setEnabled(topLevelItemCount() > 0);
    pmTvThm_->popup(e->globalPos());
    e->accept();
}

} // namespace kelvarinth
