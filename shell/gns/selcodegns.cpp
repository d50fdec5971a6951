/*
 * Shows the countries it is given in a two-column read-only grid (code, name), sorted by name, and
 * lets the user pick one. The grid's current row is the only selection state: Code() and Nom()
 * read it, the Ok button is enabled from it, and BtnOkClick accepts only when it holds a code.
 * SelectionnerCode and SelectionnerNom move that current row from outside, for example to
 * preselect a known code before exec(). A double click on a row goes the same way as Ok.
 */
#include "shell/gns/selcodegns.h"

#include "widgets/aide.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvarinth {

namespace {
}

TFmSelCodeGns::TFmSelCodeGns(const QList<PaysGns>& pays, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmSelCodeGns"));
    setWindowTitle(QStringLiteral("Sélection du code GNS"));
    DefinirContexteAide(this, AidePays);
    auto* l = new QVBoxLayout(this);
    // The sort works on a copy so the caller's list is left in its order; stable_sort keeps equal
    // names, compared without case, in their given order.
    QList<PaysGns> tries = pays;
    std::stable_sort(tries.begin(), tries.end(), [](const PaysGns& a, const PaysGns& b) {
        return QString::compare(a.nom, b.nom, Qt::CaseInsensitive) < 0;
    });
    // Column 0 holds the code and column 1 the name; Code(), Nom() and both search methods rely on
    // this order.
    modele_ = new QStandardItemModel(0, 2, this);
    modele_->setHorizontalHeaderLabels({QStringLiteral("CODE"), QStringLiteral("NOM")});
    for (const PaysGns& p : tries) {
        auto* code = new QStandardItem(p.code);
        auto* nom = new QStandardItem(p.nom);
        code->setEditable(false);
        nom->setEditable(false);
        modele_->appendRow({code, nom});
    }
    grille_ = new QTableView(this);
    grille_->setObjectName(QStringLiteral("DbGridGPays"));
    grille_->setModel(modele_);
    grille_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille_->setSelectionMode(QAbstractItemView::SingleSelection);
    grille_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille_->verticalHeader()->hide();
    grille_->verticalHeader()->setDefaultSectionSize(grille_->fontMetrics().height() + 6);
    grille_->horizontalHeader()->setStretchLastSection(true);
    // The code column is sized from its header text plus a margin, and the name column takes the
    // rest through the stretched last section.
    grille_->setColumnWidth(0, grille_->fontMetrics().horizontalAdvance(QStringLiteral("CODE")) + 32);
    l->addWidget(grille_, 1);
    // The emptiness test on the given list matches one on the sorted copy, since sorting keeps the
    // count.
    if (pays.isEmpty()) {
        auto* vide = new QLabel(QStringLiteral("La base de données des lieux GNS ne contient aucun pays."), this);
        vide->setObjectName(QStringLiteral("LblVide"));
        l->addWidget(vide);
    }
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    btnOk_ = boutons->button(QDialogButtonBox::Ok);
    btnOk_->setObjectName(QStringLiteral("BtnOk"));
    boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    boutons->button(QDialogButtonBox::Help)->setText(QStringLiteral("Aide"));
    connect(boutons, &QDialogButtonBox::accepted, this, &TFmSelCodeGns::BtnOkClick);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(boutons, &QDialogButtonBox::helpRequested, this, [] { OuvrirAide(AidePays); });
    connect(grille_, &QTableView::doubleClicked, this, &TFmSelCodeGns::BtnOkClick);
    // Each change of current row re-evaluates Ok, so it is off whenever no row is current.
    connect(grille_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { btnOk_->setEnabled(!Code().isEmpty()); });
    l->addWidget(boutons);
    // The first row in name order is made current up front, so Ok starts enabled whenever the list
    // holds any country.
    if (modele_->rowCount() > 0)
        grille_->setCurrentIndex(modele_->index(0, 0));
    btnOk_->setEnabled(!Code().isEmpty());
    resize(460, 520);
}

bool TFmSelCodeGns::SelectionnerCode(const QString& code)
{
    // The first row whose code matches, ignoring case, wins; the row is scrolled to the middle of
    // the view.
    for (int r = 0; r < modele_->rowCount(); ++r)
        if (modele_->item(r, 0)->text().compare(code, Qt::CaseInsensitive) == 0) {
            grille_->setCurrentIndex(modele_->index(r, 0));
            grille_->scrollTo(modele_->index(r, 0), QAbstractItemView::PositionAtCenter);
            return true;
        }
    return false;
}

bool TFmSelCodeGns::SelectionnerNom(const QString& debut)
{
    // Surrounding blanks are dropped, and a blank text matches nothing rather than the first row;
    // for example " fra" selects the first name starting with "Fra", "fra" or "FRA".
    const QString t = debut.trimmed();
    if (t.isEmpty())
        return false;
    for (int r = 0; r < modele_->rowCount(); ++r)
        if (modele_->item(r, 1)->text().startsWith(t, Qt::CaseInsensitive)) {
            grille_->setCurrentIndex(modele_->index(r, 0));
            grille_->scrollTo(modele_->index(r, 0), QAbstractItemView::PositionAtCenter);
            return true;
        }
    return false;
}

QString TFmSelCodeGns::Code() const
{
    // currentIndex() gives row -1 when no index is current, which yields an empty code.
    const int r = grille_->currentIndex().row();
    return r >= 0 ? modele_->item(r, 0)->text() : QString();
}

QString TFmSelCodeGns::Nom() const
{
    const int r = grille_->currentIndex().row();
    return r >= 0 ? modele_->item(r, 1)->text() : QString();
}

int TFmSelCodeGns::NombrePays() const
{
    return modele_->rowCount();
}

bool TFmSelCodeGns::OkActif() const
{
    return btnOk_->isEnabled();
}

void TFmSelCodeGns::BtnOkClick()
{
    // The guard keeps a double click or Ok from accepting when no country is current.
    if (!Code().isEmpty())
        accept();
}

} // namespace kelvarinth
