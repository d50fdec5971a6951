/*
 * Turns a legal time that is the local mean time of a longitude into Universal Time and shows each
 * step of the calculation. The offset comes from the longitude through DecalageHeureLocale, and UT
 * is the legal time minus that offset. Everything is computed once in the constructor and written
 * into labels, and the accessors return those label texts and the stored UT.
 */
#include "shell/lieux/heurelocale.h"

#include "calc/timeangles.h"
#include "data/dateformats.h"
#include "shell/commun/saisie.h"
#include "widgets/dialogues.h"
#include "widgets/aide.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace kelvarinth {

namespace {
QString Duree(Secondes s)
{
    // Formats the size of a signed duration as a time of day, with hours wrapping at 24; the
    // caller writes the sign, so 3725 s and -3725 s both read 01:02:05.
    const Secondes a = std::llabs(s);
    return QLocale().toString(QTime(static_cast<int>(a / 3600) % 24, static_cast<int>(a / 60 % 60),
                                    static_cast<int>(a % 60)),
                              FormatHeureLongue());
}
} // namespace

TFmHeureLocaleTU::TFmHeureLocaleTU(const ConversionTU& c, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmHeureLocaleTU"));
    setWindowTitle(QStringLiteral("Calcul du Temps Universel depuis une heure locale"));
    LargeurPourTitre(this);
    // A missing longitude counts as 0°.
    const double longitude = c.longitude.value_or(0.0);
    const Secondes decalage = DecalageHeureLocale(longitude);
    // A positive offset makes UT earlier: a legal 12:00:00 with an offset of 561 s (00:09:21)
    // gives 11:50:39.
    ut_ = c.legal - decalage;

    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    auto libelle = [this](const char* nom, const QString& texte) {
        auto* lb = new QLabel(texte, this);
        lb->setObjectName(QString::fromLatin1(nom));
        return lb;
    };
    f->addRow(QStringLiteral("Pays :"), libelle("LblPays", c.pays ? c.pays->nom : QString()));
    auto* local = libelle("LblHeureLocale", TexteDateHeureLong(QDateTimeDepuisSecondes(c.legal)));
    local->setToolTip(QStringLiteral("Date heure locale"));
    f->addRow(QStringLiteral("Heure locale natale :"), local);
    f->addRow(QStringLiteral("Longitude :"),
              libelle("LblLongitude", QString::fromStdString(TexteDegresMinutes(longitude)) +
                                          (longitude >= 0 ? QStringLiteral(" EST") : QStringLiteral(" OUEST"))));
    // The offset and the correction show the same size with opposite signs: an offset of "+
    // 00:09:21" comes with a correction of "- 00:09:21", the amount added to local time to reach
    // UT.
    lblDecalage_ = libelle("LblDecalage", (decalage >= 0 ? QStringLiteral("+ ") : QStringLiteral("- ")) + Duree(decalage));
    lblDecalage_->setToolTip(QStringLiteral("Décalage horaire entre le lieu et Greenwich 0°"));
    f->addRow(QStringLiteral("Décalage / TU :"), lblDecalage_);
    lblCorrectif_ = libelle("LblCorrectif", (decalage >= 0 ? QStringLiteral("- ") : QStringLiteral("+ ")) + Duree(decalage));
    f->addRow(QStringLiteral("Correctif :"), lblCorrectif_);
    lblTU_ = libelle("EdTempsUniversel", TexteDateHeureLong(QDateTimeDepuisSecondes(ut_)));
    QFont gras = lblTU_->font();
    gras.setBold(true);
    lblTU_->setFont(gras);
    f->addRow(QStringLiteral("Temps Universel ="), lblTU_);
    l->addLayout(f);
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    boutons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BtnOk"));
    boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    boutons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BtnAnnuler"));
    // The style icons of the standard buttons are cleared, so only their text shows.
    for (QAbstractButton* b : boutons->buttons())
        b->setIcon(QIcon());
    AjouterBoutonAide(this, boutons, AideHeureLocale);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(boutons);
}

// These return the labels exactly as the user saw them.
QString TFmHeureLocaleTU::TexteDecalage() const { return lblDecalage_->text(); }
QString TFmHeureLocaleTU::TexteCorrectif() const { return lblCorrectif_->text(); }
QString TFmHeureLocaleTU::TexteTempsUniversel() const { return lblTU_->text(); }

} // namespace kelvarinth
