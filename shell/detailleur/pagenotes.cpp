/*
 * Shows a person's comment in a plain text memo that is read-only outside editing, with Modifier,
 * Valider and Annuler buttons. The edition_ flag drives everything: DefinirEdition keeps the
 * memo's read-only state and the buttons in step with it, and Recharger refuses to overwrite the
 * memo while it is set. Posting reads the whole person again, replaces only the comment, writes it
 * back through md_ and emits NotesModifiees.
 */
#include "shell/detailleur/pagenotes.h"

#include "data/dberror.h"
#include "data/mdastro.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "shell/etres/resumeetres.h"
#include "widgets/fabriques.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvarinth {

namespace {
// Puts the catching method's name in brackets before the text of each logged database error.
void Journal(const char* methode, const QString& texte)
{
    ErreurJournal(QStringLiteral("[TFmPrincipale.%1] ").arg(QString::fromLatin1(methode)) + texte);
}
} // namespace

PageNotes::PageNotes(TMdAstro& md, QWidget* parent) : QWidget(parent), md_(md)
{
    setObjectName(QStringLiteral("PageNotes"));
    auto* externe = new QVBoxLayout(this);
    externe->setContentsMargins(0, 0, 0, 0);
    panneau_ = new QFrame(this);
    panneau_->setObjectName(QStringLiteral("PnEtreMemo"));
    externe->addWidget(panneau_);
    auto* l = new QVBoxLayout(panneau_);
    l->setContentsMargins(2, 2, 2, 2);
    memo_ = new QPlainTextEdit(panneau_);
    memo_->setObjectName(QStringLiteral("MemoEtre"));
    l->addWidget(memo_, 1);
    auto* ligne = new QHBoxLayout;
    ligne->setSpacing(1);
    btnModifier_ = Bouton(panneau_, "BtnNoteModifier", QStringLiteral("Modifier"), QStringLiteral("Modifier les notes"));
    btnValider_ = Bouton(panneau_, "BtnNoteValider", QStringLiteral("Valider"), QStringLiteral("Valider les notes"));
    btnAnnuler_ = Bouton(panneau_, "BtnNoteAnnuler", QStringLiteral("Annuler"),
                         QStringLiteral("Annuler les modifications des notes"));
    for (QPushButton* b : {btnModifier_, btnValider_, btnAnnuler_})
        ligne->addWidget(b);
    ligne->addStretch();
    l->addLayout(ligne);
    lbNom_ = Etiquette(panneau_, "LbEtreMemo", QString(), true);
    l->addWidget(lbNom_);

    connect(btnModifier_, &QPushButton::clicked, this, &PageNotes::BtnNoteModifierClick);
    connect(btnValider_, &QPushButton::clicked, this, &PageNotes::BtnNoteValiderClick);
    connect(btnAnnuler_, &QPushButton::clicked, this, &PageNotes::BtnNoteAnnulerClick);
    // With edition_ false this goes through, leaving the page disabled and hidden until a person
    // is given.
    DefinirEtre(0);
}

void PageNotes::DefinirEdition(bool edition)
{
    edition_ = edition;
    memo_->setReadOnly(!edition);
    // Modifier stays disabled without a person, so an edit cannot start on id 0.
    btnModifier_->setEnabled(!edition && idEtre_ > 0);
    btnValider_->setEnabled(edition);
    btnAnnuler_->setEnabled(edition);
}

void PageNotes::DefinirEtre(qint32 idEtre)
{
    // Negative ids are clamped to 0 and so treated as no person.
    idEtre = std::max(idEtre, 0);
    // The inspector asks again at every refresh of the chart: the same person keeps
    // the comment being typed.
    if (idEtre == idEtre_ && edition_)
        return;
    idEtre_ = idEtre;
    // The flag is cleared before Recharger, which would otherwise return without reading.
    edition_ = false;
    Recharger();
    setEnabled(idEtre_ > 0);
    panneau_->setVisible(idEtre_ > 0);
}

void PageNotes::Recharger()
{
    if (edition_)
        return;
    // On a read error it is logged and the memo and name stay empty.
    std::optional<Etre> e;
    QString nom;
    if (idEtre_ > 0) {
        try {
            e = md_.LitEtre(idEtre_);
            if (const std::optional<ResumePersonne> p = ResumeEtres(md_).Lire(idEtre_))
                nom = p->nom;
        } catch (const ErreurBase& err) {
            Journal("PageNotes.Recharger", err.texte());
        }
    }
    memo_->setPlainText(e ? e->Commentaire : QString());
    lbNom_->setText(nom);
    DefinirEdition(false);
}

QString PageNotes::NomEtre() const
{
    return lbNom_->text();
}

void PageNotes::BtnNoteModifierClick()
{
    if (edition_ || idEtre_ <= 0)
        return;
    DefinirEdition(true);
    memo_->setFocus(Qt::OtherFocusReason);
}

bool PageNotes::BtnNoteValiderClick()
{
    if (!edition_)
        return false;
    // The whole person is written back, as the person window does: the comment is
    // one of its fields.
    try {
        // The person is read again so that every other field is written back as stored. If the
        // person is gone, or ModifieEtre returns false, or an error is thrown, the method returns
        // false and the memo stays editable.
        std::optional<Etre> e = md_.LitEtre(idEtre_);
        if (!e) {
            MessageJournal(QStringLiteral("Ces coordonnées ne sont plus dans le fichier."), TypeMessage::Avertissement,
                           BoutonsMessage::Ok);
            return false;
        }
        e->Commentaire = memo_->toPlainText();
        if (!md_.ModifieEtre(*e))
            return false;
    } catch (const ErreurBase& err) {
        Journal("BtnNoteValiderClick", err.texte());
        return false;
    }
    DefinirEdition(false);
    emit NotesModifiees(idEtre_);
    return true;
}

void PageNotes::BtnNoteAnnulerClick()
{
    if (!edition_)
        return;
    // The flag is cleared first because Recharger does nothing while it is set; the reload
    // restores the stored comment.
    edition_ = false;
    Recharger();
}

} // namespace kelvarinth
