/*
 * Builds the passage date dialog in its constructor. From top to bottom it holds the help and
 * close bar, the current distance centred by stretches, and the source and target glyph panels
 * around the aspect glyph. Below them come the aspect name, the date line with its copy menu and
 * the precision line. Only the labels the getters read are kept as members, and date_ holds the
 * raw date.
 */
#include "display/dialogues/ecartdates.h"

#include "display/fenetres/hotetheme.h"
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

} // namespace

TFmEcartDates::TFmEcartDates(const QColor& fond, const GlypheDialogue& source, const GlypheDialogue& cible, int pas,
                             double dateHeure, const QString& ecart, const QString& nomAspect,
                             const GlypheDialogue& aspect, HoteTheme& hote, QWidget* parent)
    : QDialog(parent), date_(dateHeure)
{
    setObjectName(QStringLiteral("FmEcartDates"));
    setWindowTitle(QStringLiteral("Date de passage"));

    QHBoxLayout* boutons = BarreAideFermer(this, AideEcartDates);
    // Return closes the result.
    findChild<QPushButton*>(QStringLiteral("BtnFermer"))->setDefault(true);

    auto* titreEcart = new QLabel(QStringLiteral("Ecart actuel :"), this);
    titreEcart->setObjectName(QStringLiteral("LbTitreEcart"));
    lbEcart_ = new QLabel(ecart, this);
    lbEcart_->setObjectName(QStringLiteral("LbEcart"));
    auto* ligneEcart = new QHBoxLayout;
    ligneEcart->addStretch();
    ligneEcart->addWidget(titreEcart);
    ligneEcart->addWidget(lbEcart_);
    ligneEcart->addStretch();

    auto* lbSource = CreerPanneauGlyphe(source, fond, TailleGlyphe, QStringLiteral("LbSource"), this);
    auto* lbCible = CreerPanneauGlyphe(cible, fond, TailleGlyphe, QStringLiteral("LbCible"), this);
    // The aspect glyph is a plain label in the glyph's font family at 40 pixels; an empty glyph
    // text shows "!" instead.
    GlypheDialogue ga = aspect;
    if (ga.texte.isEmpty())
        ga.texte = QStringLiteral("!");
    ga.couleur = palette().color(QPalette::WindowText);
    lbAspectGlyphe_ = new QLabel(ga.texte, this);
    lbAspectGlyphe_->setObjectName(QStringLiteral("LbAspectGlyphe"));
    QFont fa(ga.famille);
    fa.setPixelSize(TailleGlyphe);
    lbAspectGlyphe_->setFont(fa);
    lbAspectGlyphe_->setAlignment(Qt::AlignCenter);
    auto* glyphes = new QHBoxLayout;
    glyphes->addWidget(lbSource);
    // Stretch factor 1 lets the aspect glyph take the spare width between the two panels.
    glyphes->addWidget(lbAspectGlyphe_, 1);
    glyphes->addWidget(lbCible);

    // Example: the aspect name "Carré" gives "En carré".
    lbAspect_ = new QLabel(QStringLiteral("En") + QLatin1Char(' ') + nomAspect.toLower(), this);
    lbAspect_->setObjectName(QStringLiteral("LbAspect"));
    lbDate_ = new QLabel(TexteLigneDate(dateHeure), this);
    lbDate_->setObjectName(QStringLiteral("LbDate"));
    // The date is bold at 1.3 times the default size, as in the station dialog.
    QFont fd = lbDate_->font();
    fd.setBold(true);
    fd.setPointSizeF(fd.pointSizeF() * 1.3);
    lbDate_->setFont(fd);
    AjouterMenuCopieDate(lbDate_, dateHeure, hote);
    // Qualified so that the free function is found rather than the member TextePrecision() of the
    // same name.
    lbPrecision_ = new QLabel(kelvarinth::TextePrecision(pas), this);
    lbPrecision_->setObjectName(QStringLiteral("LbPrecision"));
    for (QLabel* l : {lbAspect_, lbDate_, lbPrecision_})
        l->setAlignment(Qt::AlignCenter);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(boutons);
    principal->addLayout(ligneEcart);
    principal->addLayout(glyphes);
    principal->addWidget(lbAspect_);
    principal->addWidget(lbDate_);
    principal->addWidget(lbPrecision_);
    setMinimumWidth(300);
}

QString TFmEcartDates::TexteEcart() const { return lbEcart_->text(); }
QString TFmEcartDates::TexteAspect() const { return lbAspect_->text(); }
QString TFmEcartDates::GlypheAspect() const { return lbAspectGlyphe_->text(); }
QString TFmEcartDates::TexteDate() const { return lbDate_->text(); }
QString TFmEcartDates::TextePrecision() const { return lbPrecision_->text(); }

} // namespace kelvarinth
