// The pieces of an events grid that the person window and the inspector's events page
// share: the cell editors, the grid's set-up, the navigator's buttons and the checks
// made before a typed event is posted.
#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

#include <optional>

class QBoxLayout;
class QPushButton;
class QTableView;
class QWidget;

namespace kelvarinth {

class ModeleEvenements;

// Cell editors of the events grid: the date as text in the user's format, the event
// text within its 80 characters. The open editor is kept so that posting from the
// navigator takes what is typed in it.
class DelegueEvenements : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override;
    QWidget* Editeur() const { return editeur_; }
    // Closes the open editor, its text given to the model first when `garder`.
    void Fermer(bool garder);

private:
    mutable QPointer<QWidget> editeur_;
};

// Sets up a grid on the model: whole rows, the row being typed editable, the date
// column wide enough for a date and time. Returns the grid's cell editors.
DelegueEvenements* PreparerGrilleEvenements(QTableView* grille, ModeleEvenements* modele);

// The navigator of an events grid: first, previous, next, last, insert, delete, edit,
// post, cancel (components "BtnEvPremier" ... "BtnEvAnnuler"), added to a layout.
struct NavigateurEvenements {
    NavigateurEvenements(QWidget* parent, QBoxLayout* ligne);

    // Browsing (`parcours`) offers moving (when there are rows), inserting, and deleting
    // or editing a stored current row; editing offers only post and cancel.
    void Actualiser(bool parcours, bool edition, int lignes, bool courant) const;

    QPushButton* premier;
    QPushButton* precedent;
    QPushButton* suivant;
    QPushButton* dernier;
    QPushButton* inserer;
    QPushButton* supprimer;
    QPushButton* modifier;
    QPushButton* valider;
    QPushButton* annuler;
};

// Why a typed event was not posted: the message and the column to type again in;
// `erreurBase` when the database refused it for another reason than a repeated date.
struct RefusEvenement {
    QString message;
    int colonne;
    bool erreurBase = false;
};

// Reads the row being typed, checks it and posts it. Nothing when it is posted (`date`
// then holds its date); the refusal otherwise, the row still being typed.
std::optional<RefusEvenement> PosterEvenement(ModeleEvenements& modele, QDateTime& date);

// A person who has an event at that date already.
QString MessageEvenementExistant(const QDateTime& date);

} // namespace kelvarinth
