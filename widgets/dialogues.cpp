/*
 * Runs modal dialogs through a replaceable runner and connects "Aide" buttons to the dialog's help
 * context. The context is kept on the dialog itself, so it can change after the button is created.
 */
#include "widgets/dialogues.h"

#include "widgets/aide.h"
#include "widgets/fabriques.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>

namespace kelvarinth {

namespace {

// Empty until DefinirExecuteurDialogue installs a runner.
ExecuteurDialogue& Executeur()
{
    static ExecuteurDialogue e;
    return e;
}

// "Aide" opens the dialog's context at the click: a derived window may have changed it.
void RelierAide(QDialog* d, QPushButton* aide, int contexte)
{
    DefinirContexteAide(d, contexte);
    // The lambda reads the dialog's context at each click instead of capturing contexte.
    QObject::connect(aide, &QPushButton::clicked, d, [d] { OuvrirAide(ContexteAide(d)); });
}

} // namespace

void DefinirExecuteurDialogue(ExecuteurDialogue e)
{
    Executeur() = std::move(e);
}

int ExecuterDialogue(QDialog& d)
{
    // An installed runner replaces exec() entirely, and its result is returned as the dialog's.
    if (Executeur())
        return Executeur()(d);
    return d.exec();
}

QPushButton* AjouterBoutonAide(QDialog* d, QDialogButtonBox* boutons, int contexte)
{
    QPushButton* aide = boutons->addButton(QStringLiteral("Aide"), QDialogButtonBox::HelpRole);
    aide->setObjectName(QStringLiteral("BtnAide"));
    aide->setAutoDefault(false);
    RelierAide(d, aide, contexte);
    return aide;
}

QHBoxLayout* BarreAideFermer(QDialog* d, int contexte)
{
    auto* barre = new QHBoxLayout;
    QPushButton* aide = Bouton(d, "BtnAide", QStringLiteral("Aide"));
    RelierAide(d, aide, contexte);
    QPushButton* fermer = Bouton(d, "BtnFermer", QStringLiteral("Fermer"));
    // close() goes through the dialog's close event, which can refuse.
    QObject::connect(fermer, &QPushButton::clicked, d, &QDialog::close);
    barre->addWidget(aide);
    barre->addStretch();
    barre->addWidget(fermer);
    return barre;
}

void LargeurPourTitre(QDialog* d)
{
    // Room for the title bar's icon and buttons besides the text.
    constexpr int bordsEtBoutons = 160;
    // For example, a title 300 pixels wide gives a minimum of 460, kept only when it exceeds the
    // current minimum.
    d->setMinimumWidth(std::max(d->minimumWidth(),
                                d->fontMetrics().horizontalAdvance(d->windowTitle()) + bordsEtBoutons));
}

} // namespace kelvarinth
