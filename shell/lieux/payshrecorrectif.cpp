/*
 * A dialog that edits a correction in decimal hours as three text fields (sign, hours, minutes),
 * filled at start from SaisieDepuisCorrection. Each time a field finishes editing, ChampChange
 * normalises the three texts, writes back the ones that differ, and turns them into a value with
 * CorrectionDepuisSaisie. A valid value is stored, shown in hundredths of an hour and enables OK.
 * An invalid one disables OK.
 */
#include "shell/lieux/payshrecorrectif.h"

#include "data/legaltime.h"
#include "shell/commun/saisie.h"
#include "widgets/dialogues.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace kelvarinth {

TFmPaysHreCorrectif::TFmPaysHreCorrectif(double correction, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmPaysHreCorrectif"));
    setWindowTitle(QStringLiteral("Saisie d'heures-minutes"));
    LargeurPourTitre(this);
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    const auto champ = [this](const char* nom, int longueur) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaxLength(longueur);
        return e;
    };
    edSigne_ = champ("EdSigne", 1);
    edHeures_ = champ("EdHeures", 3);
    edMinutes_ = champ("EdMinutes", 4);
    f->addRow(QStringLiteral("Signe"), edSigne_);
    f->addRow(QStringLiteral("Heures"), edHeures_);
    f->addRow(QStringLiteral("Minutes"), edMinutes_);
    lblCentiemes_ = new QLabel(this);
    lblCentiemes_->setObjectName(QStringLiteral("LblCentiemes"));
    f->addRow(QStringLiteral("Heures, centièmes :"), lblCentiemes_);
    l->addLayout(f);
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btnOk_ = boutons->button(QDialogButtonBox::Ok);
    btnOk_->setObjectName(QStringLiteral("BtnOk"));
    // OK starts disabled and valeur_ starts empty, so even a valid starting correction needs one
    // finished edit, which runs ChampChange, before it can be accepted.
    btnOk_->setEnabled(false);
    boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    boutons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BtnAnnuler"));
    // The buttons are shown as text only; an empty QIcon removes any icon the style would give
    // them.
    for (QAbstractButton* b : boutons->buttons())
        b->setIcon(QIcon());
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(boutons);

    const SaisieCorrection s = SaisieDepuisCorrection(correction);
    edSigne_->setText(s.signe);
    edHeures_->setText(s.heures);
    edMinutes_->setText(s.minutes);
    // editingFinished comes on Enter or on loss of focus, so the value is recomputed once per
    // finished field rather than on each keystroke.
    for (QLineEdit* e : {edSigne_, edHeures_, edMinutes_})
        connect(e, &QLineEdit::editingFinished, this, &TFmPaysHreCorrectif::ChampChange);
}

void TFmPaysHreCorrectif::ChampChange()
{
    const SaisieCorrection s = NormaliseSaisie({edSigne_->text(), edHeures_->text(), edMinutes_->text()});
    for (auto [e, t] : {std::pair{edSigne_, s.signe}, std::pair{edHeures_, s.heures}, std::pair{edMinutes_, s.minutes}})
        if (e->text() != t) {
            // Only a field whose normalised text differs is rewritten, and its signals are held
            // while that happens, so the rewrite emits no textChanged of its own.
            QSignalBlocker b(e);
            e->setText(t);
        }
    const auto v = CorrectionDepuisSaisie(s);
    // On invalid input only OK is disabled; valeur_ and the hundredths label keep the last
    // successful computation.
    if (!v) {
        btnOk_->setEnabled(false);
        return;
    }
    valeur_ = v;
    // The sign is written apart and the magnitude in the locale's format with two decimals: -1.5
    // shows as "- 1.50" (with the locale's decimal separator), and 0 shows as "+ 0.00".
    lblCentiemes_->setText((*v < 0 ? QStringLiteral("- ") : QStringLiteral("+ ")) + QLocale().toString(std::abs(*v), 'f', 2));
    btnOk_->setEnabled(true);
}

QString TFmPaysHreCorrectif::TexteHeuresCentiemes() const
{
    return lblCentiemes_->text();
}

bool TFmPaysHreCorrectif::OkActif() const
{
    return btnOk_->isEnabled();
}

} // namespace kelvarinth
