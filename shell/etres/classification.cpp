/*
 * Dialog that lists the classifications, number and label, in a read-only grid and adds, renames
 * or deletes them through TMdAstro. Every change and every title click calls Recharger, which
 * re-runs the list query in the chosen order and selects the affected group again, or the first
 * row when it is gone. Moving the current row copies its label into the edit field, which is the
 * input for both adding and renaming.
 */
#include "shell/etres/classification.h"

#include "data/tablegroupes.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "data/records.h"
#include "settings/messages.h"
#include "widgets/aide.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace kelvarinth {

TFmClassification::TFmClassification(TMdAstro& md, QWidget* parent) : QDialog(parent), md_(md)
{
    setObjectName(QStringLiteral("FmClassification"));
    setWindowTitle(QStringLiteral("Classification des coordonnées"));
    modele_ = new QSqlQueryModel(this);
    auto* l = new QVBoxLayout(this);
    grille_ = new QTableView(this);
    grille_->setObjectName(QStringLiteral("DbGridGroupe"));
    grille_->setModel(modele_);
    grille_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille_->setSelectionMode(QAbstractItemView::SingleSelection);
    grille_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille_->horizontalHeader()->setStretchLastSection(true);
    grille_->verticalHeader()->hide();
    l->addWidget(grille_, 1);
    auto* saisie = new QHBoxLayout;
    edLibelle_ = new QLineEdit(this);
    edLibelle_->setObjectName(QStringLiteral("EdLibelle"));
    // Labels are limited to 20 characters at entry.
    edLibelle_->setMaxLength(20);
    saisie->addWidget(new QLabel(QStringLiteral("Libellé"), this));
    saisie->addWidget(edLibelle_, 1);
    l->addLayout(saisie);
    auto* boutons = new QHBoxLayout;
    // Buttons are not auto-default, so Return in the label field does not press one of them.
    const auto bouton = [&](const char* nom, const QString& texte) {
        auto* b = new QPushButton(texte, this);
        b->setObjectName(QString::fromLatin1(nom));
        b->setAutoDefault(false);
        boutons->addWidget(b);
        return b;
    };
    connect(bouton("BtnAjouter", QStringLiteral("Ajouter")), &QPushButton::clicked, this,
            &TFmClassification::BtnAjouterClick);
    connect(bouton("BtnModifier", QStringLiteral("Modifier")), &QPushButton::clicked, this,
            &TFmClassification::BtnModifierClick);
    connect(bouton("BtnSupprimer", QStringLiteral("Supprimer")), &QPushButton::clicked, this,
            &TFmClassification::BtnSupprimerClick);
    boutons->addStretch();
    DefinirContexteAide(this, AideClassification);
    connect(bouton("BtnAide", QStringLiteral("Aide")), &QPushButton::clicked, this, [] { OuvrirAide(AideClassification); });
    connect(bouton("BtnFermer", QStringLiteral("Fermer")), &QPushButton::clicked, this, &QDialog::accept);
    l->addLayout(boutons);
    // A title click re-sorts: column 0 orders by number, any other column by label.
    connect(grille_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFmClassification::TrierPar);
    resize(420, 420);
    // The first load runs before the row-change connection below, so the label of the row it
    // selects is copied explicitly afterwards.
    Recharger(0);
    connect(grille_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        edLibelle_->setText(modele_->data(modele_->index(i.row(), 1)).toString());
    });
    // The row selected on opening shows its label too.
    if (IdCourant() > 0)
        edLibelle_->setText(modele_->data(modele_->index(grille_->currentIndex().row(), 1)).toString());
}

void TFmClassification::Recharger(qint32 idCible)
{
    try {
        // colonneTri_ starts at 1, so the grid first opens ordered by label.
        modele_->setQuery(TableGroupes(md_).Liste(colonneTri_ == 0 ? TableGroupes::Ordre::Numero : TableGroupes::Ordre::Libelle));
        modele_->setHeaderData(0, Qt::Horizontal, QStringLiteral("N°"));
        modele_->setHeaderData(1, Qt::Horizontal, QStringLiteral("Classification"));
    } catch (const ErreurBase& e) {
        // A failed query is logged and the model keeps its previous rows.
        ErreurJournal(QStringLiteral("[TFmClassification.Recharger] ") + e.texte());
    }
    // No target, or a target no longer listed, falls back to the first row; on an empty grid
    // nothing gets selected.
    if (idCible <= 0 || !Positionner(idCible))
        grille_->selectRow(0);
}

bool TFmClassification::Positionner(qint32 idGroupe)
{
    // Linear search through the loaded rows; the current index goes to the label column of the
    // found row.
    for (int r = 0; r < modele_->rowCount(); ++r)
        if (modele_->data(modele_->index(r, 0)).toInt() == idGroupe) {
            grille_->selectRow(r);
            grille_->setCurrentIndex(modele_->index(r, 1));
            return true;
        }
    return false;
}

qint32 TFmClassification::IdCourant() const
{
    const int r = grille_->currentIndex().row();
    // 0 when no row is current, which each button treats as nothing selected.
    return r >= 0 ? modele_->data(modele_->index(r, 0)).toInt() : 0;
}

void TFmClassification::TrierPar(int colonne)
{
    // Reloads with the current group as target so it stays selected across the re-sort.
    colonneTri_ = colonne == 0 ? 0 : 1;
    Recharger(IdCourant());
}

bool TFmClassification::BtnAjouterClick()
{
    Groupe g;
    // Leading and trailing spaces are dropped; an empty label is refused with a message.
    g.Libelle = edLibelle_->text().trimmed();
    if (g.Libelle.isEmpty()) {
        MessageJournal(QStringLiteral("Indiquez le libellé de la classification."), TypeMessage::Avertissement,
                       BoutonsMessage::Ok);
        return false;
    }
    try {
        // false from AjouteGroupe means the group was not added, and the grid stays as it was.
        if (!md_.AjouteGroupe(g))
            return false;
    } catch (const ErreurBase& e) {
        ErreurJournal(QStringLiteral("[TFmClassification.BtnAjouterClick] ") + e.texte());
        return false;
    }
    // Selects the group by the number g holds after AjouteGroupe.
    Recharger(g.IdGroupe);
    return true;
}

bool TFmClassification::BtnModifierClick()
{
    Groupe g;
    g.IdGroupe = IdCourant();
    g.Libelle = edLibelle_->text().trimmed();
    // Without a current group or a label nothing happens, and unlike adding no message is shown.
    if (g.IdGroupe <= 0 || g.Libelle.isEmpty())
        return false;
    try {
        if (!md_.ModifieGroupe(g))
            return false;
    } catch (const ErreurBase& e) {
        ErreurJournal(QStringLiteral("[TFmClassification.BtnModifierClick] ") + e.texte());
        return false;
    }
    Recharger(g.IdGroupe);
    return true;
}

bool TFmClassification::BtnSupprimerClick()
{
    const qint32 id = IdCourant();
    if (id <= 0)
        return false;
    try {
        // Refused with its message while a person still uses it.
        if (!md_.SupprimeGroupe(id))
            return false;
    } catch (const ErreurBase& e) {
        ErreurJournal(QStringLiteral("[TFmClassification.BtnSupprimerClick] ") + e.texte());
        return false;
    }
    // The deleted group is gone, so the first row is selected.
    Recharger(0);
    return true;
}

} // namespace kelvarinth
