/*
 * Lays out the angular distance dialog from values the caller has already worked out, and only
 * reads them back through its getters. A grid places the two glyph panels on either side of the
 * distance in row 0, the positions in row 1 and the sign glyphs in row 2. The arrow spans rows 1
 * and 2 in the middle column, and the help and close bar sits above the grid.
 */
#include "display/dialogues/ecartangulaire.h"

#include "widgets/aide.h"
#include "widgets/dialogues.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {

constexpr int TailleGlyphe = 40;
constexpr int TailleSigne = 28;

} // namespace

TFmEcartAngulaire::TFmEcartAngulaire(const QColor& fond, const Point& source, const Point& cible,
                                     const QString& ecart, const QString& familleSignes, const QString& fleche,
                                     QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FmEcartAngulaire"));
    setWindowTitle(QStringLiteral("Ecart angulaire"));

    QHBoxLayout* boutons = BarreAideFermer(this, AideEcartAngulaire);
    // Return closes the result.
    findChild<QPushButton*>(QStringLiteral("BtnFermer"))->setDefault(true);

    lbSource_ = CreerPanneauGlyphe(source.glyphe, fond, TailleGlyphe, QStringLiteral("LbSource"), this);
    lbCible_ = CreerPanneauGlyphe(cible.glyphe, fond, TailleGlyphe, QStringLiteral("LbCible"), this);
    lbEcart_ = new QLabel(ecart, this);
    lbEcart_->setObjectName(QStringLiteral("LbEcart"));
    lbEcart_->setAlignment(Qt::AlignCenter);
    QFont fe = lbEcart_->font();
    fe.setPointSizeF(fe.pointSizeF() * 1.6);
    fe.setBold(true);
    lbEcart_->setFont(fe);
    // The signs are drawn in the distance label's text colour, read here before the lambda uses
    // it.
    const QColor couleurTexte = lbEcart_->palette().color(QPalette::WindowText);

    // A point with an empty sign still gets its sign label, left blank but at least TailleSigne +
    // 8 = 36 pixels high, so both columns keep the same rows.
    auto sousPoint = [&](const Point& p, const QString& suffixe, QLabel*& pos, QLabel*& sgn) {
        pos = new QLabel(p.position, this);
        pos->setObjectName(QStringLiteral("LbPos") + suffixe);
        pos->setAlignment(Qt::AlignCenter);
        sgn = new QLabel(this);
        sgn->setObjectName(QStringLiteral("LbSgn") + suffixe);
        sgn->setAlignment(Qt::AlignCenter);
        sgn->setMinimumHeight(TailleSigne + 8);
        if (!p.signe.isEmpty()) {
            QFont f(familleSignes);
            f.setPixelSize(TailleSigne);
            sgn->setFont(f);
            QPalette pal = sgn->palette();
            pal.setColor(QPalette::WindowText, couleurTexte);
            sgn->setPalette(pal);
            sgn->setText(p.signe);
        }
    };
    sousPoint(source, QStringLiteral("Source"), lbPosSource_, lbSgnSource_);
    sousPoint(cible, QStringLiteral("Cible"), lbPosCible_, lbSgnCible_);
    // An empty arrow text shows "..." instead.
    lbFleche_ = new QLabel(fleche.isEmpty() ? QStringLiteral("...") : fleche, this);
    lbFleche_->setObjectName(QStringLiteral("LbFleche"));
    lbFleche_->setAlignment(Qt::AlignCenter);

    auto* grille = new QGridLayout;
    grille->addWidget(lbSource_, 0, 0);
    grille->addWidget(lbEcart_, 0, 1);
    grille->addWidget(lbCible_, 0, 2);
    grille->addWidget(lbPosSource_, 1, 0);
    grille->addWidget(lbPosCible_, 1, 2);
    grille->addWidget(lbSgnSource_, 2, 0);
    grille->addWidget(lbFleche_, 1, 1, 2, 1);
    grille->addWidget(lbSgnCible_, 2, 2);
    // The middle column keeps at least 140 pixels for the distance and the arrow.
    grille->setColumnMinimumWidth(1, 140);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(boutons);
    principal->addLayout(grille);
    setSizeGripEnabled(false);
}

QString TFmEcartAngulaire::TexteEcart() const { return lbEcart_->text(); }
QString TFmEcartAngulaire::TexteFleche() const { return lbFleche_->text(); }
QString TFmEcartAngulaire::SigneSource() const { return lbSgnSource_->text(); }
QString TFmEcartAngulaire::SigneCible() const { return lbSgnCible_->text(); }
QString TFmEcartAngulaire::PositionSource() const { return lbPosSource_->text(); }
QString TFmEcartAngulaire::PositionCible() const { return lbPosCible_->text(); }
QString TFmEcartAngulaire::GlypheSource() const { return lbSource_->text(); }
QString TFmEcartAngulaire::GlypheCible() const { return lbCible_->text(); }

} // namespace kelvarinth
