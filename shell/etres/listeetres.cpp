/*
 * Shows the persons in a read-only table so the user can pick one, and lets the caller read back
 * which person was picked. The constructor fills one row per person, connects OK, Cancel and a
 * double click to accept or reject, puts the selection on the current person through Positionner,
 * and sizes the window. Each person's number is also kept as user data in the first column, and
 * both Positionner and IdChoisi read it from there.
 */
#include "shell/etres/listeetres.h"

#include "data/dateformats.h"
#include "widgets/aide.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvarinth {

TFmListeEtres::TFmListeEtres(const QList<LignePersonne>& personnes, qint32 idCourant, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FmListeEtres"));
    setWindowTitle(QStringLiteral("Coordonnées natales"));
    DefinirContexteAide(this, AideCoordonnees);

    // The table is sized up front: one row per person and eight columns, matching both the header
    // labels and the cellules array below.
    grille_ = new QTableWidget(int(personnes.size()), 8, this);
    grille_->setObjectName(QStringLiteral("GdEtre"));
    grille_->setHorizontalHeaderLabels({QStringLiteral("N°"), QStringLiteral("Nom"), QStringLiteral("Prénom"),
                                        QStringLiteral("Pseudo"), QStringLiteral("Sexe"),
                                        QStringLiteral("Temps légal"), QStringLiteral("Temps universel"),
                                        QStringLiteral("Ville natale")});
    grille_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille_->setSelectionMode(QAbstractItemView::SingleSelection);
    grille_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille_->verticalHeader()->hide();
    grille_->setAlternatingRowColors(true);
    for (int r = 0; r < personnes.size(); ++r) {
        const LignePersonne& p = personnes[r];
        // A date that is not valid shows as an empty cell rather than as formatted text.
        const QString cellules[8] = {QString::number(p.id),
                                     p.nom,
                                     p.prenom,
                                     p.pseudo,
                                     p.sexe,
                                     p.tpsLegal.isValid() ? TexteDateHeure(p.tpsLegal) : QString(),
                                     p.tpsUniversel.isValid() ? TexteDateHeure(p.tpsUniversel) : QString(),
                                     p.ville};
        for (int c = 0; c < 8; ++c) {
            auto* item = new QTableWidgetItem(cellules[c]);
            if (c == 0) {
                // The number is stored as data as well as shown as text, because Positionner and
                // IdChoisi compare this stored value.
                item->setData(Qt::UserRole, p.id);
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            grille_->setItem(r, c, item);
        }
    }
    // Columns are fitted to their contents before the last one is set to stretch, so the header
    // length used for the window width below is the sum of these fitted widths.
    grille_->resizeColumnsToContents();
    grille_->horizontalHeader()->setStretchLastSection(true);

    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    boutons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    boutons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BtnOk"));
    // With no persons OK stays disabled, so the dialog can only be cancelled.
    boutons->button(QDialogButtonBox::Ok)->setEnabled(!personnes.isEmpty());
    boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    boutons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BtnAnnuler"));
    for (QAbstractButton* b : boutons->buttons())
        b->setIcon(QIcon());
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click accepts with the clicked row current, so IdChoisi returns that person.
    connect(grille_, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);

    auto* dispo = new QVBoxLayout(this);
    dispo->addWidget(grille_, 1);
    dispo->addWidget(boutons);

    // When idCourant is not in the list, for example 0, the first row is selected instead. With an
    // empty list nothing is selected and IdChoisi gives 0.
    if (!Positionner(idCourant) && !personnes.isEmpty())
        grille_->selectRow(0);

    // The width is the columns' total plus six average characters of margin, and the height is 24
    // text lines. Both are then capped at nine tenths of the available screen, so a 1920×1040 area
    // allows at most 1728×936.
    QSize taille(grille_->horizontalHeader()->length() + fontMetrics().averageCharWidth() * 6,
                 fontMetrics().lineSpacing() * 24);
    if (QScreen* ecran = QGuiApplication::primaryScreen())
        taille = taille.boundedTo(ecran->availableGeometry().size() * 9 / 10);
    resize(taille);
}

bool TFmListeEtres::Positionner(qint32 id)
{
    // Linear scan over the stored numbers; the first matching row wins.
    for (int r = 0; r < grille_->rowCount(); ++r)
        if (grille_->item(r, 0)->data(Qt::UserRole).toInt() == id) {
            grille_->selectRow(r);
            grille_->scrollToItem(grille_->item(r, 0));
            return true;
        }
    return false;
}

qint32 TFmListeEtres::IdChoisi() const
{
    // currentRow is -1 when no row is current, and any row outside the table yields 0.
    const int r = grille_->currentRow();
    if (r < 0 || r >= grille_->rowCount())
        return 0;
    return grille_->item(r, 0)->data(Qt::UserRole).toInt();
}

} // namespace kelvarinth
