/*
 * Builds the first-start language dialog: a group box of four radio buttons, one per index of
 * three parallel tables, and an OK button that accepts it. The constructor checks a button through
 * ChoisirCode, and Code reads back the code of whichever button is checked, so the table index is
 * all that ties a button to its code.
 */
#include "shell/cadre/langue.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {
// The tables are parallel: index i gives the stored code, the label and the object name of button
// i, so an entry added to one table must go into all three at the same index.
constexpr const char* kCodes[4] = {"FRA", "ENG", "ESP", "PTG"};
constexpr const char* kNoms[4] = {"Français", "English", "Español", "Português"};
constexpr const char* kComposants[4] = {"RbFrancais", "RbEnglish", "RbEspanol", "RbPortugues"};
} // namespace

TFmLangue::TFmLangue(const QString& langue, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FmLangue"));
    setWindowTitle(QStringLiteral("Kelvarinth 3"));
    auto* groupe = new QGroupBox(QStringLiteral("Langue"), this);
    groupe->setObjectName(QStringLiteral("RgLangue"));
    auto* dispoGroupe = new QVBoxLayout(groupe);
    for (int i = 0; i < 4; ++i) {
        boutons_[i] = new QRadioButton(QString::fromUtf8(kNoms[i]), groupe);
        boutons_[i]->setObjectName(QString::fromLatin1(kComposants[i]));
        dispoGroupe->addWidget(boutons_[i]);
    }
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    ok->button(QDialogButtonBox::Ok)->setIcon(QIcon());
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* dispo = new QVBoxLayout(this);
    dispo->addWidget(groupe);
    dispo->addWidget(ok);
    ChoisirCode(langue);
    // The width is set in average characters, so it follows the dialog's font.
    setMinimumWidth(fontMetrics().averageCharWidth() * 34);
}

void TFmLangue::ChoisirCode(const QString& code)
{
    // Index 0 is the fallback because the loop starts at 1: "FRA", an empty code and an unknown
    // one such as "XYZ" all leave choix at 0.
    int choix = 0;
    for (int i = 1; i < 4; ++i)
        if (code == QLatin1String(kCodes[i]))
            choix = i;
    // Radio buttons that share a parent are auto-exclusive, so checking this one unchecks the
    // others.
    boutons_[choix]->setChecked(true);
}

QString TFmLangue::Code() const
{
    for (int i = 0; i < 4; ++i)
        if (boutons_[i]->isChecked())
            return QString::fromLatin1(kCodes[i]);
    // Reached only when no button is checked; the code of index 0 is returned.
    return QStringLiteral("FRA");
}

void TFmLangue::showEvent(QShowEvent* e)
{
    // One eighth of the desktop's height from the top, centred across.
    if (QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect bureau = ecran->availableGeometry();
        // Before the first show the frame geometry may not be valid yet, so the size hint is used
        // instead.
        const QSize taille = frameGeometry().size().isValid() ? frameGeometry().size() : sizeHint();
        // With a 1920x1040 desktop at (0,0) and a dialog 400 wide: x = (1920 - 400) / 2 = 760 and
        // y = 1040 / 8 = 130.
        move(bureau.left() + (bureau.width() - taille.width()) / 2, bureau.top() + bureau.height() / 8);
    }
    QDialog::showEvent(e);
}

} // namespace kelvarinth
