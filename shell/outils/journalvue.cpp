/*
 * Shows the trace log in a read-only, unwrapped, fixed-width text view sized from its font and
 * capped at nine tenths of the screen. Charger reads the whole file, decoding it as UTF-8 and
 * falling back to Latin-1 when the bytes are not valid UTF-8, then AllerALaFin brings the last
 * line into view. showEvent repeats that jump each time the dialog appears. BtnViderClick asks
 * through the current Messagerie, calls ViderJournal only on Oui, and reloads so the view shows
 * the emptied file.
 */
#include "shell/outils/journalvue.h"

#include "settings/journal.h"
#include "settings/messages.h"
#include "widgets/aide.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace kelvarinth {

TFmJournal::TFmJournal(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FmJournal"));
    // The title is the log's path with the platform's own separators, so the user sees which file
    // is shown.
    setWindowTitle(QDir::toNativeSeparators(CheminJournal()));
    DefinirContexteAide(this, AideJournalTrace);

    texte_ = new QPlainTextEdit(this);
    texte_->setObjectName(QStringLiteral("MemoJournal"));
    texte_->setReadOnly(true);
    texte_->setLineWrapMode(QPlainTextEdit::NoWrap);
    texte_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    texte_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    texte_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* boutons = new QDialogButtonBox(this);
    btnVider_ = boutons->addButton(QStringLiteral("Vider..."), QDialogButtonBox::ActionRole);
    btnVider_->setObjectName(QStringLiteral("BtnVider"));
    btnVider_->setToolTip(QStringLiteral("Vider le fichier de suivi des erreurs"));
    auto* fermer = boutons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    fermer->setObjectName(QStringLiteral("BtnFermer"));
    // Enter closes the viewer; clearing the log takes a deliberate click.
    btnVider_->setAutoDefault(false);
    fermer->setDefault(true);
    auto* aide = boutons->addButton(QStringLiteral("Aide"), QDialogButtonBox::HelpRole);
    aide->setObjectName(QStringLiteral("BtnAide"));
    connect(btnVider_, &QPushButton::clicked, this, &TFmJournal::BtnViderClick);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(boutons, &QDialogButtonBox::helpRequested, this, [] { OuvrirAide(AideJournalTrace); });

    auto* dispo = new QVBoxLayout(this);
    dispo->addWidget(texte_, 1);
    dispo->addWidget(boutons);

    const QFontMetrics fm(texte_->font());
    // The size is 110 average characters wide by 30 lines tall; with 7-pixel characters and
    // 16-pixel lines that is 770 by 480, before the bound to the screen.
    QSize taille(fm.averageCharWidth() * 110, fm.lineSpacing() * 30);
    if (QScreen* ecran = QGuiApplication::primaryScreen())
        taille = taille.boundedTo(ecran->availableGeometry().size() * 9 / 10);
    resize(taille);
    Charger();
}

void TFmJournal::Charger()
{
    QFile f(CheminJournal());
    // The text stays empty when the file cannot be opened, a missing log included, so the view is
    // cleared rather than left showing older content.
    QString contenu;
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray octets = f.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8);
        contenu = utf8.decode(octets);
        // Lines written by other programs in an 8-bit character set read as Latin-1.
        if (utf8.hasError())
            contenu = QString::fromLatin1(octets);
    }
    texte_->setPlainText(contenu);
    AllerALaFin();
}

void TFmJournal::AllerALaFin()
{
    texte_->moveCursor(QTextCursor::End);
    // Besides moving the cursor, the scroll bar is pushed to its maximum so that the last line is
    // in view.
    texte_->verticalScrollBar()->setValue(texte_->verticalScrollBar()->maximum());
}

void TFmJournal::BtnViderClick()
{
    Messagerie* m = MessagerieCourante();
    // Without a current Messagerie no confirmation can be asked, so the log is left untouched.
    if (!m)
        return;
    if (m->Afficher(QStringLiteral("Vider le fichier de suivi des messages et des erreurs?"),
                    TypeMessage::Confirmation, BoutonsMessage::OuiNon, 0)
        != ReponseMessage::Oui)
        return;
    ViderJournal();
    // The log is reread after clearing so that the view matches the file as it now is.
    Charger();
}

void TFmJournal::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The jump to the end runs after the base class has shown the dialog, so it also applies when
    // the dialog is shown again.
    AllerALaFin();
}

} // namespace kelvarinth
