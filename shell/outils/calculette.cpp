/*
 * A dialog that turns a longitude typed in its field into two position texts, recomputed through
 * CalculettePosition on every edit. Text is read as a number with either a decimal comma or a
 * decimal point. Any point the user types is turned into a comma in the field at once. The field
 * is set to "0" after its signal is connected, so the two labels are filled as soon as the window
 * opens.
 */
#include "shell/outils/calculette.h"

#include "calc/timeangles.h"
#include "widgets/aide.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace kelvarinth {

TFmCalculetteAstro::TFmCalculetteAstro(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FmCalculetteAstro"));
    setWindowTitle(QStringLiteral("Calculette astrologique"));
    DefinirContexteAide(this, AideCalculette);

    edValeur_ = new QLineEdit(this);
    edValeur_->setObjectName(QStringLiteral("EdValeur"));
    auto* lbValeur = new QLabel(QStringLiteral("Valeur d'origine :"), this);
    lbValeur->setObjectName(QStringLiteral("LbValeur"));
    lbValeur->setBuddy(edValeur_);

    auto* groupe = new QGroupBox(QStringLiteral("Position dans le zodiaque :"), this);
    groupe->setObjectName(QStringLiteral("GbPosition"));
    lbDansSigne_ = new QLabel(groupe);
    lbDansSigne_->setObjectName(QStringLiteral("LbDansSigne"));
    lbDepuisBelier_ = new QLabel(groupe);
    lbDepuisBelier_->setObjectName(QStringLiteral("LbDepuisBelier"));
    for (QLabel* l : {lbDansSigne_, lbDepuisBelier_}) {
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont f = l->font();
        // Both result labels use a font 25% larger than the default.
        f.setPointSizeF(f.pointSizeF() * 1.25);
        l->setFont(f);
    }
    auto* dispoGroupe = new QVBoxLayout(groupe);
    dispoGroupe->addWidget(lbDansSigne_);
    dispoGroupe->addWidget(lbDepuisBelier_);

    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
    boutons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fermer"));
    boutons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("BtnFermer"));
    boutons->button(QDialogButtonBox::Help)->setText(QStringLiteral("Aide"));
    boutons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("BtnAide"));
    // Icons are removed from both buttons.
    for (QAbstractButton* b : boutons->buttons()) {
        b->setIcon(QIcon());
        // Enter in the value field must not close the window.
        if (auto* p = qobject_cast<QPushButton*>(b))
            p->setAutoDefault(false);
    }
    // Close has the reject role, so it closes the dialog through reject.
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(boutons, &QDialogButtonBox::helpRequested, this, [] { OuvrirAide(AideCalculette); });

    auto* ligne = new QFormLayout;
    ligne->addRow(lbValeur, edValeur_);
    auto* dispo = new QVBoxLayout(this);
    dispo->addLayout(ligne);
    dispo->addWidget(groupe);
    dispo->addStretch(1);
    dispo->addWidget(boutons);

    connect(edValeur_, &QLineEdit::textChanged, this, &TFmCalculetteAstro::EdValeurChange);
    // Setting the text fires textChanged, which is already connected, so this fills the labels
    // with the position for 0.
    edValeur_->setText(QStringLiteral("0"));
    setMinimumWidth(fontMetrics().averageCharWidth() * 48);
}

// The text is trimmed and read with the French locale first; only if that fails is it read with
// the C locale. Text that neither locale reads, and any infinite or NaN result, gives 0.0.
double TFmCalculetteAstro::LireValeur(const QString& texte)
{
    bool ok = false;
    const QString t = texte.trimmed();
    double v = QLocale(QLocale::French, QLocale::France).toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return 0.0;
    return v;
}

void TFmCalculetteAstro::EdValeurChange(const QString& texte)
{
    // Signals are blocked while the text is replaced, so EdValeurChange does not run again inside
    // itself. The cursor is put back because setText moves it. Each point becomes one comma, so
    // the length and the saved position stay the same.
    if (texte.contains(QLatin1Char('.'))) {
        // The decimal separator is the comma; a typed point becomes one at once.
        const int curseur = edValeur_->cursorPosition();
        QString t = texte;
        t.replace(QLatin1Char('.'), QLatin1Char(','));
        const QSignalBlocker bloque(edValeur_);
        edValeur_->setText(t);
        edValeur_->setCursorPosition(curseur);
    }
    // The text is read back from the field, so the converted text is what gets computed.
    const PositionZodiacale p = CalculettePosition(LireValeur(edValeur_->text()));
    lbDansSigne_->setText(QString::fromStdString(p.dansSigne));
    lbDepuisBelier_->setText(QString::fromStdString(p.depuisBelier));
}

QString TFmCalculetteAstro::TexteDansSigne() const
{
    return lbDansSigne_->text();
}

QString TFmCalculetteAstro::TexteDepuisBelier() const
{
    return lbDepuisBelier_->text();
}

} // namespace kelvarinth
