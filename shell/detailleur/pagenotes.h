// PageNotes: the content of the inspector's "Notes" tab (the panel "PnEtreMemo"): the
// comment of the active chart's person in the memo "MemoEtre", with an edit, post and
// cancel navigator, and the person's display name under it.
//
// How the inspector uses it:
//   - DefinirEtre(id) after each rebuild decision: the person of the active chart, or 0
//     when no person applies; 0 disables the page and hides its panel. Another
//     person drops a comment being typed; the same person keeps it.
//   - Recharger() when another window changed the person.
//   - NotesModifiees(id) tells that the page wrote the person's comment.
#pragma once

#include <QWidget>

class QLabel;
class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace kelvarinth {

class TMdAstro;

class PageNotes : public QWidget {
    Q_OBJECT
public:
    explicit PageNotes(TMdAstro& md, QWidget* parent = nullptr);

    void DefinirEtre(qint32 idEtre);
    qint32 IdEtre() const { return idEtre_; }
    // Reads the stored comment again; nothing while it is being edited.
    void Recharger();
    bool EnEdition() const { return edition_; }
    QString NomEtre() const;
    // The panel holding everything, hidden while no person applies.
    QFrame* Panneau() const { return panneau_; }

    QPlainTextEdit* Memo() const { return memo_; }

    void BtnNoteModifierClick();
    // Writes the comment; false (still editing) when the database refused it.
    bool BtnNoteValiderClick();
    void BtnNoteAnnulerClick();

signals:
    void NotesModifiees(qint32 idEtre);

private:
    void DefinirEdition(bool edition);

    TMdAstro& md_;
    QFrame* panneau_;
    qint32 idEtre_ = 0;
    bool edition_ = false;
    QPlainTextEdit* memo_;
    QLabel* lbNom_;
    QPushButton* btnModifier_;
    QPushButton* btnValider_;
    QPushButton* btnAnnuler_;
};

} // namespace kelvarinth
