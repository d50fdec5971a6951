/*
 * Sets the search step, in days, for the fast and the slow bodies with two sliders ranging from 1
 * to 10 and from 1 to 50. The groupe lambda builds each group box and hands back its slider and
 * caption through reference parameters. Each slider move rewrites the caption and stores the new
 * value at once.
 */
#include "shell/reglages/precisionpassage.h"

#include "calc/enums.h"
#include "drawing/glyphes.h"
#include "settings/fmreg.h"
#include "widgets/aide.h"
#include "widgets/dialogues.h"
#include "widgets/fabriques.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace kelvarinth {

namespace {

constexpr int AidePrecisionPassage = 120;

// Joins the body glyphs with spaces. trimmed drops the last space.
QString Symboles(std::initializer_list<int> astres)
{
    QString t;
    for (int a : astres)
        t += SymboleAstre(a) + QLatin1Char(' ');
    return t.trimmed();
}

} // namespace

QString TFmRef_PrecisionPassage::Legende(int jours)
{
    // Only 1 takes the singular, so 1 gives "Précision = 1 jour" and 10 gives "Précision = 10
    // jours".
    return QStringLiteral("Précision") + QStringLiteral(" = ") + QString::number(jours) + QLatin1Char(' ')
           + (jours == 1 ? QStringLiteral("jour") : QStringLiteral("jours"));
}

TFmRef_PrecisionPassage::TFmRef_PrecisionPassage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmRef_PrecisionPassage"));
    setWindowTitle(QStringLiteral("Précision de calcul des passages"));
    DefinirContexteAide(this, AidePrecisionPassage);
    const TFmReg reg;

    const auto groupe = [this](const char* nom, const QString& titre, const QString& symboles, int maxi,
                               QSlider*& barre, QLabel*& legende) {
        auto* g = new QGroupBox(titre, this);
        g->setObjectName(QString::fromLatin1(nom));
        auto* grille = new QGridLayout(g);
        auto* glyphes = new QLabel(symboles, g);
        glyphes->setFont(FontSymboles(18));
        grille->addWidget(glyphes, 0, 0, 1, 3);
        barre = new QSlider(Qt::Horizontal, g);
        // nom + 2 skips the "Gb" prefix, so "GbRapide" yields "TbRapide", and below it "LbRapide".
        barre->setObjectName(QStringLiteral("Tb") + QString::fromLatin1(nom + 2));
        barre->setRange(1, maxi);
        // Each page key press moves the slider by one day.
        barre->setPageStep(1);
        barre->setTickPosition(QSlider::TicksBelow);
        legende = Etiquette(g, qPrintable(QStringLiteral("Lb") + QString::fromLatin1(nom + 2)), QString());
        grille->addWidget(Etiquette(g, "LbPrecision", QStringLiteral("Précision")), 1, 0);
        grille->addWidget(barre, 1, 1);
        grille->addWidget(Etiquette(g, "LbVitesse", QStringLiteral("Vitesse de calcul")), 1, 2);
        grille->addWidget(Etiquette(g, "LbPrecisionMaxi", QStringLiteral("Maximale")), 2, 0);
        grille->addWidget(Etiquette(g, "LbVitesseMini", QStringLiteral("Minimale")), 3, 0);
        grille->addWidget(Etiquette(g, "LbPrecisionMini", QStringLiteral("Minimale")), 2, 2);
        grille->addWidget(Etiquette(g, "LbVitesseMaxi", QStringLiteral("Maximale")), 3, 2);
        grille->addWidget(legende, 4, 0, 1, 3);
        return g;
    };
    QGroupBox* rapides = groupe("GbRapide", QStringLiteral("Transits rapides"),
                                Symboles({plSol, plLun, plMer, plVen, plMar, plLil, plFor}), 10, tbRapide_, lbRapide_);
    QGroupBox* lents = groupe("GbLent", QStringLiteral("Transits lents"),
                              Symboles({plJup, plSat, plUra, plNep, plPlu, plNor, plSud}), 50, tbLent_, lbLent_);
    // A stored value out of range shows at the nearest end.
    tbRapide_->setValue(std::clamp(reg.Lire(reg::PassTolRapide), 1, 10));
    tbLent_->setValue(std::clamp(reg.Lire(reg::PassTolLent), 1, 50));
    // The sliders are connected only after their first setValue, so opening the dialog stores
    // nothing. That is why the captions are set here by hand.
    lbRapide_->setText(Legende(tbRapide_->value()));
    lbLent_->setText(Legende(tbLent_->value()));
    connect(tbRapide_, &QSlider::valueChanged, this, [this](int n) {
        lbRapide_->setText(Legende(n));
        // Each valueChanged is written, including every step passed while dragging.
        TFmReg().Ecrire(reg::PassTolRapide, n);
    });
    connect(tbLent_, &QSlider::valueChanged, this, [this](int n) {
        lbLent_->setText(Legende(n));
        TFmReg().Ecrire(reg::PassTolLent, n);
    });

    auto* v = new QVBoxLayout(this);
    v->addWidget(rapides);
    v->addWidget(lents);
    v->addLayout(BarreAideFermer(this, AidePrecisionPassage));
    LargeurPourTitre(this);
}

} // namespace kelvarinth
