/*
 * Provides the pieces shared by editable grids over held-record cursors. A delegate picks each
 * cell's editor from the cursor's field description. A row of nine navigator buttons drives the
 * cursor. GrilleCurseur builds a table view whose current row and the cursor's row follow each
 * other in both directions. The cursor alone owns position and edit state: the navigator and the
 * grid listen to its LigneChangee, EtatChange and ValeursChangees signals, and the grid asks the
 * cursor before it moves. PeutFermerListes reduces a set of cursors to one close decision.
 */
#include "shell/lieux/grilleedition.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "settings/messages.h"
#include "shell/commun/saisie.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvarinth {

// ---------------------------------------------------------------- DelegueGrille

DelegueGrille::DelegueGrille(CurseurGrille* curseur, QObject* parent) : QStyledItemDelegate(parent), curseur_(curseur)
{
}

// A delegate carries at most one button column; a second call replaces the column and the action.
void DelegueGrille::DefinirBouton(int colonne, std::function<void()> action)
{
    colonneBouton_ = colonne;
    action_ = std::move(action);
}

QWidget* DelegueGrille::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The field description is looked up by the cell's column, so the cursor needs one field per
    // model column; a flag gets the combo box even when it is the button column.
    const ChampGrille& c = curseur_->Champs().at(index.column());
    if (c.genre == GenreChamp::Logique) {
        auto* cb = new QComboBox(parent);
        cb->addItems({QStringLiteral("Vrai"), QStringLiteral("Faux")});
        return cb;
    }
    if (index.column() == colonneBouton_) {
        // A line edit and a "..." button share one widget, and the focus proxy sends keyboard
        // focus to the line edit, so typing lands there.
        auto* w = new QWidget(parent);
        w->setAutoFillBackground(true);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        auto* e = new QLineEdit(w);
        e->setObjectName(QStringLiteral("EdCellule"));
        auto* b = new QToolButton(w);
        b->setObjectName(QStringLiteral("BtnCellule"));
        b->setText(QStringLiteral("..."));
        h->addWidget(e, 1);
        h->addWidget(b);
        w->setFocusProxy(e);
        connect(b, &QToolButton::clicked, this, [this, w] {
            // The editor closes without writing; the button's dialog writes the value.
            emit const_cast<DelegueGrille*>(this)->closeEditor(w, QAbstractItemDelegate::NoHint);
            if (action_)
                action_();
        });
        return w;
    }
    auto* e = new QLineEdit(parent);
    // Date-times get the shared input mask instead of a length limit; other fields are cut at
    // their declared length when it is positive and otherwise keep the line edit's default limit.
    if (c.genre == GenreChamp::Horodatage)
        e->setInputMask(QString::fromLatin1(MasqueDateGrille));
    else if (c.longueur > 0)
        e->setMaxLength(c.longueur);
    (void)option;
    return e;
}

void DelegueGrille::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString t = index.data(Qt::EditRole).toString();
    if (auto* cb = qobject_cast<QComboBox*>(editor)) {
        // Every editor starts from the EditRole text; for a flag, anything other than "Vrai"
        // selects "Faux".
        cb->setCurrentIndex(t == QLatin1String("Vrai") ? 0 : 1);
        return;
    }
    // A plain line edit is used directly; in the button editor, the inner line edit is found by
    // its name "EdCellule".
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (!e)
        e = editor->findChild<QLineEdit*>(QStringLiteral("EdCellule"));
    if (e)
        e->setText(t);
}

void DelegueGrille::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* cb = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, cb->currentText(), Qt::EditRole);
        return;
    }
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (!e)
        e = editor->findChild<QLineEdit*>(QStringLiteral("EdCellule"));
    if (!e)
        return;
    // An untouched cell writes nothing (and never puts the record in edit mode).
    if (e->text() == index.data(Qt::EditRole).toString() || (e->displayText() == index.data(Qt::EditRole).toString()))
        return;
    // The text is written when it is acceptable or when there is no mask; an incomplete masked
    // entry is written as displayed, blanks included.
    model->setData(index, e->hasAcceptableInput() || e->inputMask().isEmpty() ? e->text() : e->displayText(), Qt::EditRole);
}

// ---------------------------------------------------------------- Navigateur

Navigateur::Navigateur(CurseurGrille* curseur, const QString& nom, QWidget* parent) : QWidget(parent), curseur_(curseur)
{
    setObjectName(nom);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    struct Def {
        const char* nom;
        const char* texte;
        const char* bulle;
    };
    // The order of this table fixes each button's index, which the connections below and
    // Actualiser rely on: 0 to 3 move, 4 inserts, 5 deletes, 6 modifies, 7 posts, 8 cancels.
    static const Def defs[] = {
        {"BtnPremier", "|<", "Premier enregistrement"},     {"BtnPrecedent", "<", "Enregistrement précédent"},
        {"BtnSuivant", ">", "Enregistrement suivant"},      {"BtnDernier", ">|", "Dernier enregistrement"},
        {"BtnInserer", "+", "Insérer un enregistrement"},   {"BtnSupprimer", "-", "Supprimer l'enregistrement"},
        {"BtnModifier", "Modifier", "Modifier l'enregistrement"},
        {"BtnValider", "Valider", "Valider les modifications"},
        {"BtnAnnuler", "Annuler", "Annuler les modifications"},
    };
    for (const Def& d : defs) {
        auto* b = new QPushButton(QString::fromUtf8(d.texte), this);
        b->setObjectName(QString::fromLatin1(d.nom));
        b->setToolTip(QString::fromUtf8(d.bulle));
        b->setAutoDefault(false);
        // The width is the caption plus 24 pixels, with floors of 32 and 48: a caption 10 pixels
        // wide gives 34, so the button spans 34 to 50 pixels.
        const int largeur = b->fontMetrics().horizontalAdvance(b->text()) + 24;
        b->setMinimumWidth(std::max(largeur, 32));
        b->setMaximumWidth(std::max(largeur + 16, 48));
        h->addWidget(b);
        boutons_ << b;
    }
    h->addStretch();
    // Every button emits Agi after its action, whether or not the action succeeded, so the window
    // can react, for example by opening an editor on a new row.
    const auto relier = [this](int i, auto action) {
        connect(boutons_[i], &QPushButton::clicked, this, [this, action] {
            action();
            emit Agi();
        });
    };
    relier(0, [this] { curseur_->Premier(); });
    relier(1, [this] { curseur_->Precedent(); });
    relier(2, [this] { curseur_->Suivant(); });
    relier(3, [this] { curseur_->Dernier(); });
    relier(4, [this] { curseur_->Inserer(); });
    relier(5, [this] { curseur_->Supprimer(); });
    relier(6, [this] { curseur_->Modifier(); });
    relier(7, [this] { curseur_->Valider(); });
    relier(8, [this] { curseur_->Annuler(); });
    // The buttons follow both the edit state and the row, so first and last, post and cancel
    // change as soon as the cursor does.
    connect(curseur_, &CurseurGrille::EtatChange, this, &Navigateur::Actualiser);
    connect(curseur_, &CurseurGrille::LigneChangee, this, &Navigateur::Actualiser);
    Actualiser();
}

QPushButton* Navigateur::Bouton(const char* nom) const
{
    for (QPushButton* b : boutons_)
        if (b->objectName() == QLatin1String(nom))
            return b;
    return nullptr;
}

void Navigateur::Actualiser()
{
    const bool edition = curseur_->EnEdition();
    // Browsing buttons need the list out of edit mode and allowed (Autorise), which a window
    // withholds while another of its lists is being edited.
    const bool parcours = !edition && curseur_->Autorise();
    const bool lignes = curseur_->NombreLignes() > 0;
    const int l = curseur_->Ligne();
    // A source read on demand may hold rows past those read.
    const bool suite = l < curseur_->NombreLignes() - 1 || curseur_->canFetchMore({});
    // First and previous need a row before the current one: at row 0 both are off.
    boutons_[0]->setEnabled(parcours && lignes && l > 0);
    boutons_[1]->setEnabled(parcours && lignes && l > 0);
    boutons_[2]->setEnabled(parcours && lignes && suite);
    boutons_[3]->setEnabled(parcours && lignes && suite);
    // Insertion needs no link at all (a null value) or a link with non-empty text; a link whose
    // text is empty but not null disables the + button.
    const bool lien = curseur_->ValeurLien().isNull() || !curseur_->ValeurLien().toString().isEmpty();
    boutons_[4]->setEnabled(parcours && lien);
    boutons_[5]->setEnabled(parcours && lignes);
    boutons_[6]->setEnabled(parcours && lignes);
    // Post and cancel depend only on edit mode, not on Autorise.
    boutons_[7]->setEnabled(edition);
    boutons_[8]->setEnabled(edition);
}

QTableView* GrilleCurseur(CurseurGrille* curseur, const char* nom, QWidget* parent)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(nom));
    g->setModel(curseur);
    g->setItemDelegate(new DelegueGrille(curseur, g));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double-click, the platform edit key, or any typed key opens a cell's editor.
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 8);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->horizontalHeader()->setStretchLastSection(true);
    // Column i of the view is field i of the cursor: whether it is hidden and how wide it is both
    // come from the field list.
    for (int i = 0; i < curseur->Champs().size(); ++i) {
        const ChampGrille& c = curseur->Champs()[i];
        if (c.cache)
            g->setColumnHidden(i, true);
        // The width is the larger of the title and a sample of the widest content; text fields
        // allow up to 20 "M" widths, so a 40-character field gets 20 and a 5-character field gets
        // 5.
        int largeur = g->fontMetrics().horizontalAdvance(c.titre) + 24;
        if (c.genre == GenreChamp::Horodatage)
            largeur = std::max(largeur, g->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 24);
        else if (c.heures)
            largeur = std::max(largeur, g->fontMetrics().horizontalAdvance(QStringLiteral("-0,15  (- 00:09)")) + 24);
        else if (c.genre == GenreChamp::Texte || c.genre == GenreChamp::Majuscules)
            largeur = std::max(largeur, g->fontMetrics().horizontalAdvance(QLatin1Char('M')) * std::min(c.longueur, 20));
        g->setColumnWidth(i, largeur);
    }
    // The grid follows the cursor, and a click moves the cursor.
    const auto suivre = [g, curseur](int ligne) {
        // A null row and a row the grid already shows are ignored, so a move started by a click is
        // not echoed back; the column the user was in is kept.
        if (ligne < 0)
            return;
        const QModelIndex actuel = g->currentIndex();
        if (actuel.row() == ligne)
            return;
        const int col = actuel.isValid() ? actuel.column() : 0;
        g->setCurrentIndex(curseur->index(ligne, col));
        g->scrollTo(curseur->index(ligne, col));
    };
    QObject::connect(curseur, &CurseurGrille::LigneChangee, g, suivre);
    // A model reset clears the view's current index, so after a reload the grid is put back on the
    // cursor's row.
    QObject::connect(curseur, &QAbstractItemModel::modelReset, g, [curseur, suivre] { suivre(curseur->Ligne()); });
    QObject::connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, g,
                     [g, curseur](const QModelIndex& i) {
                         // A change made by suivre itself already matches the cursor's row and
                         // stops here.
                         if (!i.isValid() || i.row() == curseur->Ligne())
                             return;
                         // The cursor can refuse the move, for instance when leaving an edited row
                         // fails; the grid then goes back to the cursor's row.
                         if (!curseur->AllerA(i.row()))
                             g->setCurrentIndex(curseur->index(curseur->Ligne(), std::max(0, i.column())));
                     });
    // The row indicator (current row, edit mode) lives in the row headers.
    for (auto signal : {&CurseurGrille::EtatChange, &CurseurGrille::ValeursChangees})
        QObject::connect(curseur, signal, g->verticalHeader(), [g] { g->verticalHeader()->viewport()->update(); });
    return g;
}

bool PeutFermerListes(const QList<CurseurGrille*>& curseurs)
{
    // EditionTerminee is told only whether any of the cursors is in edit mode; an empty list
    // passes false.
    return EditionTerminee(std::any_of(curseurs.begin(), curseurs.end(), [](const CurseurGrille* c) { return c->EnEdition(); }));
}

} // namespace kelvarinth
