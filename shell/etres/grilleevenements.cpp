/*
 * Wires the events grid to ModeleEvenements. A delegate creates the line editors and remembers the
 * last one so it can close it. The grid setup allows one selected row. The navigator enables its
 * buttons from the page's state. PosterEvenement checks the typed date and text, then writes
 * through the model, turning any failure into a refusal that names the column to focus.
 */
#include "shell/etres/grilleevenements.h"

#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "shell/etres/etremodele.h"
#include "widgets/fabriques.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace kelvarinth {

QWidget* DelegueEvenements::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* ed = new QLineEdit(parent);
    // The date editor's placeholder shows the expected format. The text editor's limit matches the
    // length PosterEvenement checks.
    if (index.column() == ModeleEvenements::ColDate) {
        ed->setObjectName(QStringLiteral("EdEvDate"));
        ed->setMaxLength(40);
        ed->setPlaceholderText(ModeleEvenements::FormatSaisie());
    } else {
        ed->setObjectName(QStringLiteral("EdEvTexte"));
        ed->setMaxLength(ModeleEvenements::LongueurTexte);
    }
    // Only the most recently created editor is kept; Fermer acts on that one.
    editeur_ = ed;
    return ed;
}

void DelegueEvenements::Fermer(bool garder)
{
    if (QWidget* ed = editeur_) {
        // commitData goes first so the typed text reaches setData before the editor closes; with
        // garder false the typing is dropped.
        if (garder)
            emit commitData(ed);
        emit closeEditor(ed, QAbstractItemDelegate::NoHint);
    }
}

DelegueEvenements* PreparerGrilleEvenements(QTableView* grille, ModeleEvenements* modele)
{
    grille->setModel(modele);
    auto* delegue = new DelegueEvenements(grille);
    grille->setItemDelegate(delegue);
    grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the row being edited or inserted is editable (the model says which).
    grille->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grille->verticalHeader()->hide();
    // Row height is the font height plus 8 pixels.
    grille->verticalHeader()->setDefaultSectionSize(grille->fontMetrics().height() + 8);
    grille->horizontalHeader()->setStretchLastSection(true);
    // Width of a long date-time with two-digit fields everywhere, plus 24 pixels of margin.
    grille->setColumnWidth(ModeleEvenements::ColDate,
                           grille->fontMetrics().horizontalAdvance(
                               TexteDateHeureLong(DateHeure(QDate(2000, 12, 28), QTime(23, 58, 58)))) + 24);
    return delegue;
}

NavigateurEvenements::NavigateurEvenements(QWidget* parent, QBoxLayout* ligne)
    : premier(Bouton(parent, "BtnEvPremier", QStringLiteral("|<"), QStringLiteral("Premier évènement"))),
      precedent(Bouton(parent, "BtnEvPrecedent", QStringLiteral("<"), QStringLiteral("Evènement précédent"))),
      suivant(Bouton(parent, "BtnEvSuivant", QStringLiteral(">"), QStringLiteral("Evènement suivant"))),
      dernier(Bouton(parent, "BtnEvDernier", QStringLiteral(">|"), QStringLiteral("Dernier évènement"))),
      inserer(Bouton(parent, "BtnEvInserer", QStringLiteral("+"), QStringLiteral("Insérer un évènement"))),
      supprimer(Bouton(parent, "BtnEvSupprimer", QStringLiteral("-"), QStringLiteral("Supprimer l'évènement"))),
      modifier(Bouton(parent, "BtnEvModifier", QStringLiteral("Modifier"), QStringLiteral("Modifier l'évènement"))),
      valider(Bouton(parent, "BtnEvValider", QStringLiteral("Valider"), QStringLiteral("Valider l'évènement"))),
      annuler(Bouton(parent, "BtnEvAnnuler", QStringLiteral("Annuler"),
                     QStringLiteral("Annuler les modifications de l'évènement")))
{
    for (QPushButton* b : {premier, precedent, suivant, dernier, inserer, supprimer, modifier, valider, annuler})
        ligne->addWidget(b);
}

// With parcours true, no rows and no current row, only the insert button is enabled. Valider and
// Annuler depend on edition alone.
void NavigateurEvenements::Actualiser(bool parcours, bool edition, int lignes, bool courant) const
{
    for (QPushButton* b : {premier, precedent, suivant, dernier})
        b->setEnabled(parcours && lignes > 0);
    inserer->setEnabled(parcours);
    supprimer->setEnabled(parcours && courant);
    modifier->setEnabled(parcours && courant);
    valider->setEnabled(edition);
    annuler->setEnabled(edition);
}

QString MessageEvenementExistant(const QDateTime& date)
{
    return QStringLiteral("Cette personne a déjà un évènement le %1.").arg(TexteDateHeureLong(date));
}

std::optional<RefusEvenement> PosterEvenement(ModeleEvenements& modele, QDateTime& date)
{
    const QString saisie = modele.SaisieDate();
    // date is an out parameter, set even on refusal, where it stays invalid.
    date = ModeleEvenements::LireDate(saisie);
    // An empty entry gets the required-date message; other unreadable text is quoted back with the
    // format.
    if (!date.isValid())
        return RefusEvenement{saisie.isEmpty() ? QStringLiteral("La date de l'évènement est obligatoire.\n\nFormat : %1")
                                                     .arg(ModeleEvenements::FormatSaisie())
                                               : QStringLiteral("Date de l'évènement illisible : \"%1\".\n\nFormat : %2")
                                                     .arg(saisie, ModeleEvenements::FormatSaisie()),
                              ModeleEvenements::ColDate};
    const QString texte = modele.SaisieTexte();
    // The length is counted in QString units, not bytes.
    if (texte.size() > ModeleEvenements::LongueurTexte)
        return RefusEvenement{QStringLiteral("Le texte de l'évènement ne doit pas dépasser %1 caractères (%2 saisis).")
                                  .arg(ModeleEvenements::LongueurTexte)
                                  .arg(texte.size()),
                              ModeleEvenements::ColEvenement};
    try {
        modele.Enregistrer(date, texte);
    } catch (const ErreurBase& e) {
        // A key violation means the person already has an event at that date.
        if (e.nature() == NatureErreurBase::ViolationCle)
            return RefusEvenement{MessageEvenementExistant(date), ModeleEvenements::ColDate};
        // Any other database error passes its text with the third field set; the model keeps the
        // row in edit.
        return RefusEvenement{e.texte(), ModeleEvenements::ColDate, true};
    }
    // No refusal: the model has written the row and read the events again.
    return std::nullopt;
}

} // namespace kelvarinth
