/*
 * Builds the station result dialog once, in its constructor: a glyph panel beside a column holding
 * "Devient", the new state and the date, with the precision line underneath. The readers return
 * the labels' texts, and date_ keeps the raw date given, for DateHeure().
 */
#include "display/dialogues/dateretrodirect.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvarinth {

TFmDateRetroDirect::TFmDateRetroDirect(const QColor& fond, const GlypheDialogue& glyphe, int pas, double dateHeure,
                                       const QString& etat, HoteTheme& hote, QWidget* parent)
    : QDialog(parent), date_(dateHeure)
{
    setObjectName(QStringLiteral("FmDateRetroDirect"));
    setWindowTitle(QStringLiteral("Rétrograde / Direct"));

    auto* lbGlyphe = CreerPanneauGlyphe(glyphe, fond, 40, QStringLiteral("LbGlyphe"), this);
    auto* devient = new QLabel(QStringLiteral("Devient"), this);
    devient->setObjectName(QStringLiteral("LbDevient"));
    lbEtat_ = new QLabel(etat, this);
    lbEtat_->setObjectName(QStringLiteral("LbEtat"));
    // The state and the date share one font: bold, at 1.3 times the label's default size.
    QFont fe = lbEtat_->font();
    fe.setBold(true);
    fe.setPointSizeF(fe.pointSizeF() * 1.3);
    lbEtat_->setFont(fe);
    lbDate_ = new QLabel(TexteLigneDate(dateHeure), this);
    lbDate_->setObjectName(QStringLiteral("LbDate"));
    lbDate_->setFont(fe);
    AjouterMenuCopieDate(lbDate_, dateHeure, hote);
    auto* droite = new QVBoxLayout;
    droite->addWidget(devient);
    droite->addWidget(lbEtat_);
    droite->addWidget(lbDate_);
    auto* haut = new QHBoxLayout;
    haut->addWidget(lbGlyphe);
    haut->addLayout(droite, 1);

    // Qualified because, inside the class, the member TextePrecision() would hide the free
    // function of the same name.
    lbPrecision_ = new QLabel(kelvarinth::TextePrecision(pas), this);
    lbPrecision_->setObjectName(QStringLiteral("LbPrecision"));
    lbPrecision_->setAlignment(Qt::AlignCenter);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(haut);
    principal->addWidget(lbPrecision_);
    setMinimumWidth(260);
}

QString TFmDateRetroDirect::TexteEtat() const { return lbEtat_->text(); }
QString TFmDateRetroDirect::TexteDate() const { return lbDate_->text(); }
QString TFmDateRetroDirect::TextePrecision() const { return lbPrecision_->text(); }

} // namespace kelvarinth
