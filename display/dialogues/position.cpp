/*
 * Builds the modal "Position" dialog. A bold name line sits above a row holding the body's glyph,
 * its position in larger bold text and the sign glyph. A default "Fermer" button accepts the
 * dialog. The labels keep their texts so the getters can read back what is shown.
 */
#include "display/dialogues/position.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarinth {

TFmPosition::TFmPosition(const QString& nom, const GlypheDialogue& glyphe,
                         const QString& position, const GlypheDialogue& signe, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FmPosition"));
    setWindowTitle(QStringLiteral("Position"));
    lbNom_ = new QLabel(nom, this);
    lbNom_->setObjectName(QStringLiteral("LbNom"));
    lbNom_->setAlignment(Qt::AlignCenter);
    QFont fn = lbNom_->font();
    fn.setBold(true);
    lbNom_->setFont(fn);

    // The glyphs take the colour of the position text.
    const QColor texte = palette().color(QPalette::WindowText);
    // Copies are recoloured so the caller's glyph descriptions stay unchanged.
    GlypheDialogue g = glyphe;
    g.couleur = texte;
    GlypheDialogue s = signe;
    s.couleur = texte;
    // Both glyph panels sit on the window colour with no frame; the body glyph panel gets 40 and
    // the sign panel 32.
    auto* lbGlyphe = CreerPanneauGlyphe(g, palette().color(QPalette::Window), 40, QStringLiteral("LbGlyphe"), this);
    lbGlyphe->setFrameShape(QFrame::NoFrame);
    lbPosition_ = new QLabel(position, this);
    lbPosition_->setObjectName(QStringLiteral("LbPosition"));
    QFont fp = lbPosition_->font();
    // The position text is 1.6 times the default size, so a 10-point font becomes 16 points.
    fp.setPointSizeF(fp.pointSizeF() * 1.6);
    fp.setBold(true);
    lbPosition_->setFont(fp);
    lbSigne_ = CreerPanneauGlyphe(s, palette().color(QPalette::Window), 32, QStringLiteral("LbSigne"), this);
    lbSigne_->setFrameShape(QFrame::NoFrame);

    auto* ligne = new QHBoxLayout;
    ligne->addWidget(lbGlyphe);
    ligne->addWidget(lbPosition_);
    ligne->addWidget(lbSigne_);
    auto* fermer = new QPushButton(QStringLiteral("Fermer"), this);
    fermer->setObjectName(QStringLiteral("BtnFermer"));
    fermer->setDefault(true);
    connect(fermer, &QPushButton::clicked, this, &QDialog::accept);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(lbNom_);
    principal->addLayout(ligne);
    principal->addWidget(fermer, 0, Qt::AlignRight);
}

// The getters return the label texts as built, for callers that inspect the dialog.
QString TFmPosition::TexteNom() const { return lbNom_->text(); }
QString TFmPosition::TextePosition() const { return lbPosition_->text(); }
QString TFmPosition::TexteSigne() const { return lbSigne_->text(); }

} // namespace kelvarinth
