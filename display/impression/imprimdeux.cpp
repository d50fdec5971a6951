/*
 * Builds the dialog for printing two charts on one page. The constructor keeps only the printable
 * windows, as QPointers, and fills both lists with their captions in the same order, so row i of
 * either list is fenetres_[i]. Each change of current row runs Actualiser, which copies the
 * captions into the labels and enables the two buttons only when two different rows are chosen.
 * Both buttons go through Choix, which maps the rows back to windows and catches a window closed
 * in the meantime, before ImprimerDeuxThemes prints or previews.
 */
#include "display/impression/imprimdeux.h"

#include "display/fenetres/thmaff.h"
#include "display/impression/imprimante.h"
#include "settings/messages.h"
#include "widgets/dialogues.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarinth {

TFmImprimDeux::TFmImprimDeux(const QList<TFmThmAff*>& fenetres, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmImprimDeux"));
    setWindowTitle(QStringLiteral("Imprimer deux thèmes sur une seule page"));
    setModal(true);
    // Null entries and chart types without a printed page are skipped, so the list indices match
    // fenetres_ only.
    for (TFmThmAff* f : fenetres)
        if (f && ThemeImprimable(f->TypeTheme()))
            fenetres_.append(f);

    auto* grille = new QGridLayout;
    ltGauche_ = new QListWidget(this);
    ltGauche_->setObjectName(QStringLiteral("LtGauche"));
    ltDroite_ = new QListWidget(this);
    ltDroite_->setObjectName(QStringLiteral("LtDroite"));
    lbTitre1_ = new QLabel(this);
    lbTitre1_->setObjectName(QStringLiteral("LbTitre1"));
    lbTitre2_ = new QLabel(this);
    lbTitre2_->setObjectName(QStringLiteral("LbTitre2"));
    for (const QPointer<TFmThmAff>& f : fenetres_) {
        ltGauche_->addItem(f->windowTitle());
        ltDroite_->addItem(f->windowTitle());
    }
    grille->addWidget(new QLabel(QStringLiteral("Thème de gauche"), this), 0, 0);
    grille->addWidget(new QLabel(QStringLiteral("Thème de droite"), this), 0, 1);
    grille->addWidget(ltGauche_, 1, 0);
    grille->addWidget(ltDroite_, 1, 1);
    grille->addWidget(lbTitre1_, 2, 0);
    grille->addWidget(lbTitre2_, 2, 1);

    auto* boutons = new QDialogButtonBox(this);
    btnImprimer_ = boutons->addButton(QStringLiteral("Imprimer"), QDialogButtonBox::AcceptRole);
    btnImprimer_->setObjectName(QStringLiteral("BtnImprimer"));
    btnApercu_ = boutons->addButton(QStringLiteral("Aperçu"), QDialogButtonBox::ActionRole);
    btnApercu_->setObjectName(QStringLiteral("BtnApercu"));
    QPushButton* fermer = boutons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    fermer->setObjectName(QStringLiteral("BtnFermer"));
    AjouterBoutonAide(this, boutons, 2022);
    connect(btnImprimer_, &QPushButton::clicked, this, &TFmImprimDeux::BtnImprimerClick);
    connect(btnApercu_, &QPushButton::clicked, this, &TFmImprimDeux::BtnApercuClick);
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(ltGauche_, &QListWidget::currentRowChanged, this, &TFmImprimDeux::Actualiser);
    connect(ltDroite_, &QListWidget::currentRowChanged, this, &TFmImprimDeux::Actualiser);

    auto* l = new QVBoxLayout(this);
    l->addLayout(grille);
    l->addWidget(boutons);
    // Nothing is selected yet, so both buttons start disabled and the labels empty.
    Actualiser();
}

void TFmImprimDeux::ChoisirGauche(int i)
{
    ltGauche_->setCurrentRow(i);
}

void TFmImprimDeux::ChoisirDroite(int i)
{
    ltDroite_->setCurrentRow(i);
}

bool TFmImprimDeux::ImpressionPossible() const
{
    const int g = ltGauche_->currentRow();
    const int d = ltDroite_->currentRow();
    // Both lists need a current row, and the rows must differ, so one window cannot be printed
    // against itself. Rows 1 and 1 give false; rows 0 and 2 give true.
    return g >= 0 && d >= 0 && g != d;
}

void TFmImprimDeux::Actualiser()
{
    lbTitre1_->setText(ltGauche_->currentItem() ? ltGauche_->currentItem()->text() : QString());
    lbTitre2_->setText(ltDroite_->currentItem() ? ltDroite_->currentItem()->text() : QString());
    btnImprimer_->setEnabled(ImpressionPossible());
    btnApercu_->setEnabled(ImpressionPossible());
}

bool TFmImprimDeux::Choix(TFmThmAff*& gauche, TFmThmAff*& droite) const
{
    if (!ImpressionPossible())
        return false;
    // value() gives null for an out-of-range row, and a QPointer becomes null once its window is
    // destroyed; either case reaches the message below.
    gauche = fenetres_.value(ltGauche_->currentRow());
    droite = fenetres_.value(ltDroite_->currentRow());
    if (gauche && droite)
        return true;
    // A window closed while the dialog was open.
    MessageJournal(QStringLiteral("Un des deux thèmes choisis a été fermé."), TypeMessage::Information,
                   BoutonsMessage::Ok);
    return false;
}

void TFmImprimDeux::BtnImprimerClick()
{
    TFmThmAff* g = nullptr;
    TFmThmAff* d = nullptr;
    if (!Choix(g, d))
        return;
    // Disabled while the print dialog and the job run. Actualiser re-enables it afterwards, then
    // accept closes the dialog whether the print dialog was accepted or cancelled.
    btnImprimer_->setEnabled(false);
    ImprimerDeuxThemes(this, *g, *d);
    Actualiser();
    accept();
}

void TFmImprimDeux::BtnApercuClick()
{
    TFmThmAff* g = nullptr;
    TFmThmAff* d = nullptr;
    // Unlike printing, a preview leaves the dialog open for another choice.
    if (Choix(g, d))
        ImprimerDeuxThemes(this, *g, *d, true);
}

} // namespace kelvarinth
