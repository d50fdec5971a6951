/*
 * Builds the time-zone window from two held-record cursors split vertically: the zones above and,
 * below, the periods of the current zone, each with its own grid and navigator. A move in the zone
 * cursor relinks the period cursor to that zone, and every edit-state change of either cursor runs
 * ActualiserListes, which lets only one list be edited at a time. Closing and cancelling both pass
 * through PeutFermerListes first.
 */
#include "shell/lieux/fuseaux.h"

#include "data/schema.h"
#include "data/tablepays.h"
#include "shell/commun/saisie.h"
#include "shell/lieux/pays.h"
#include "widgets/aide.h"
#include "widgets/dialogues.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {


// After an insertion the new row's first visible cell is ready for typing.
void EditerNouveau(QTableView* g, CurseurGrille* c)
{
    // Only a fresh insertion opens an editor; after a move, a post or a delete the grid is left as
    // it is.
    if (c->EtatCourant() != CurseurGrille::Etat::Insertion)
        return;
    g->setFocus();
    // The editor goes to the first column that is not hidden; if every column is hidden, nothing
    // is edited.
    for (int col = 0; col < c->columnCount(); ++col)
        if (!g->isColumnHidden(col)) {
            g->setCurrentIndex(c->index(c->Ligne(), col));
            g->edit(c->index(c->Ligne(), col));
            return;
        }
}

} // namespace

TFmFuseaux::TFmFuseaux(TMdAstro& md, QWidget* parent) : QDialog(parent), md_(md)
{
    setObjectName(QStringLiteral("FmFuseaux"));
    setWindowTitle(QStringLiteral("Fuseaux horaires"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    zones_ = new CurseurGrille(md_, QStringLiteral("TFmFuseaux"), DefinitionZones(), this);
    zones_->DefinirMessageDoublon(QStringLiteral("Ce fuseau horaire est déjà présent dans le fichier!"));
    periodes_ = CurseurPeriodesZone(md_, QStringLiteral("TFmFuseaux"), true, this);

    auto* l = new QVBoxLayout(this);
    auto* separation = new QSplitter(Qt::Vertical, this);
    auto* haut = new QWidget(separation);
    auto* vh = new QVBoxLayout(haut);
    vh->setContentsMargins(0, 0, 0, 0);
    vh->addWidget(new QLabel(QStringLiteral("Fuseaux horaires"), haut));
    grilleZones_ = GrilleCurseur(zones_, "DbGridZones", haut);
    vh->addWidget(grilleZones_, 1);
    navZones_ = new Navigateur(zones_, QStringLiteral("DBNavZones"), haut);
    vh->addWidget(navZones_);
    auto* bas = new QWidget(separation);
    auto* vb = new QVBoxLayout(bas);
    vb->setContentsMargins(0, 0, 0, 0);
    vb->addWidget(new QLabel(QStringLiteral("Périodes horaires du fuseau"), bas));
    grillePeriodes_ = GrilleCurseur(periodes_, "DbGridPeriodes", bas);
    vb->addWidget(grillePeriodes_, 1);
    navPeriodes_ = new Navigateur(periodes_, QStringLiteral("DBNavPeriodes"), bas);
    vb->addWidget(navPeriodes_);
    separation->addWidget(haut);
    separation->addWidget(bas);
    l->addWidget(separation, 1);

    l->addLayout(BarreAideFermer(this, AideFuseaux));
    resize(760, 600);

    // Any edit-state change of either cursor recomputes which list may be edited.
    connect(zones_, &CurseurGrille::LigneChangee, this, &TFmFuseaux::ZoneChange);
    for (CurseurGrille* c : {zones_, periodes_})
        connect(c, &CurseurGrille::EtatChange, this, &TFmFuseaux::ActualiserListes);
    connect(navZones_, &Navigateur::Agi, this, [this] { EditerNouveau(grilleZones_, zones_); });
    connect(navPeriodes_, &Navigateur::Agi, this, [this] { EditerNouveau(grillePeriodes_, periodes_); });

    // The zones load before ZoneChange so that the periods are linked to the current zone rather
    // than to an empty cursor.
    zones_->Charger();
    ZoneChange();
}

void TFmFuseaux::ZoneChange()
{
    // A zone being inserted has no periods yet.
    const bool nouvelle = zones_->EtatCourant() == CurseurGrille::Etat::Insertion;
    // While the zone row is still new, the period cursor is linked to no zone identifier;
    // otherwise its IdZoneEte follows the zone's IdZone.
    periodes_->DefinirLien(QStringLiteral("IdZoneEte"), nouvelle ? QString() : zones_->Texte(QStringLiteral("IdZone")));
    ActualiserListes();
}

void TFmFuseaux::ActualiserListes()
{
    zones_->DefinirAutorise(!periodes_->EnEdition());
    // Periods may be edited only when a zone row is current and the zones are not being edited;
    // zones only while the periods are not.
    periodes_->DefinirAutorise(!zones_->EnEdition() && zones_->Ligne() >= 0);
    navZones_->Actualiser();
    navPeriodes_->Actualiser();
    // A navigator stays enabled while its own list is being edited, so its post and cancel buttons
    // remain reachable.
    navZones_->setEnabled(zones_->EnEdition() || zones_->Autorise());
    navPeriodes_->setEnabled(periodes_->EnEdition() || periodes_->Autorise());
}

bool TFmFuseaux::PeutFermer() const
{
    return !zones_->EnEdition() && !periodes_->EnEdition();
}

void TFmFuseaux::closeEvent(QCloseEvent* e)
{
    // A refusal keeps the window open by ignoring the close event.
    if (!PeutFermerListes({zones_, periodes_})) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFmFuseaux::reject()
{
    // Cancelling goes through the same check as the close box, so an edit in progress blocks both.
    if (!PeutFermerListes({zones_, periodes_}))
        return;
    QDialog::reject();
}

} // namespace kelvarinth
