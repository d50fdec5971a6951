/*
 * Lets the user pick one year span among the hundred that follow a person's birth year, then opens
 * that span's solar return chart window and closes. The person is copied at construction, a null
 * host falls back to HoteAutonome, and a zero year falls back to the clock's year. Selecting a row
 * copies its text into the large label. A double click or the Tracer button builds a
 * TFmThmRvSolAnnee, hands it to the host only if it reports itself valid, and accepts the dialog.
 * The initial row is chosen in the constructor and again on every show, when the dialog is also
 * centred on its screen.
 */
#include "display/fenetres/revsolannee.h"

#include "calc/timeangles.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"
#include "display/fenetres/thmrvsolannee.h"
#include "widgets/dialogues.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvarinth {

namespace {
constexpr int AideRevSolAnnee = 2018;
constexpr int NbAnnees = 100;
} // namespace

TFmRevSolAnnee::TFmRevSolAnnee(const PersonneTheme& etre, HoteTheme* hote, QWidget* parent, int anneeCourante)
    : QDialog(parent),
      etre_(etre),
      hote_(hote ? hote : &HoteAutonome()),
      anneeCourante_(anneeCourante ? anneeCourante : QDate::currentDate().year()),
      anneeNaissance_(DecodeDateHeure(etre.TpsUniversel).annee)
{
    setObjectName(QStringLiteral("FmRevSolAnnee"));
    setWindowTitle(QStringLiteral("Tracer la révolution d'une année"));
    // A fixed dialog border.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    lblNom_ = new QLabel(kelvarinth::NomAffiche(etre_), this);
    lblNom_->setObjectName(QStringLiteral("LblNom"));
    QFont gras = lblNom_->font();
    gras.setBold(true);
    lblNom_->setFont(gras);
    lblNom_->setStyleSheet(QStringLiteral("color: blue;"));
    lblNom_->setAlignment(Qt::AlignCenter);

    lblAnnee_ = new QLabel(this);
    lblAnnee_->setObjectName(QStringLiteral("LblAnnee"));
    QFont grand = lblAnnee_->font();
    grand.setPointSizeF(grand.pointSizeF() * 2.5);
    grand.setBold(true);
    lblAnnee_->setFont(grand);
    lblAnnee_->setAlignment(Qt::AlignCenter);

    lbAnnees_ = new QListWidget(this);
    lbAnnees_->setObjectName(QStringLiteral("LbAnnees"));
    // Row i holds birth year + 1 + i. For a birth in 1980 the rows run from "1981/1982" (row 0) to
    // "2080/2081" (row 99).
    for (int y = anneeNaissance_ + 1; y <= anneeNaissance_ + NbAnnees; ++y)
        lbAnnees_->addItem(QString::number(y) + QLatin1Char('/') + QString::number(y + 1));
    connect(lbAnnees_, &QListWidget::currentRowChanged, this, [this](int ligne) {
        // A row of -1, meaning no current item, empties the large label instead of reading a null
        // item.
        lblAnnee_->setText(ligne >= 0 ? lbAnnees_->item(ligne)->text() : QString());
    });
    connect(lbAnnees_, &QListWidget::itemDoubleClicked, this, &TFmRevSolAnnee::BtnTracerClick);

    auto* boutons = new QDialogButtonBox(this);
    QPushButton* tracer = boutons->addButton(QStringLiteral("Tracer la révolution solaire"),
                                             QDialogButtonBox::AcceptRole);
    tracer->setObjectName(QStringLiteral("BtnTracer"));
    tracer->setDefault(true);
    connect(tracer, &QPushButton::clicked, this, &TFmRevSolAnnee::BtnTracerClick);
    AjouterBoutonAide(this, boutons, AideRevSolAnnee);

    auto* l = new QVBoxLayout(this);
    l->addWidget(lblNom_);
    l->addWidget(lblAnnee_);
    l->addWidget(lbAnnees_, 1);
    l->addWidget(boutons);
    LargeurPourTitre(this);
    SelectionInitiale();
}

QString TFmRevSolAnnee::AnneeAffichee() const
{
    return lblAnnee_->text();
}

QString TFmRevSolAnnee::NomAffiche() const
{
    return lblNom_->text();
}

void TFmRevSolAnnee::SelectionInitiale()
{
    // Index (current year - birth year) is the return of the year after the current one.
    const int ligne = std::clamp(anneeCourante_ - anneeNaissance_, 0, NbAnnees - 1);
    lbAnnees_->setCurrentRow(ligne);
    // Scrolls so that the row ten above the selection sits at the top, which keeps earlier years
    // in view. Row 44 puts row 34 on top, and rows below 10 put row 0 on top.
    lbAnnees_->scrollToItem(lbAnnees_->item(std::max(0, ligne - 10)), QAbstractItemView::PositionAtTop);
}

void TFmRevSolAnnee::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Reapplied on every show, so a dialog shown again returns to the current year's row whatever
    // was picked before.
    SelectionInitiale();
    if (QScreen* ecran = screen())
        move(ecran->availableGeometry().center() - rect().center());
}

void TFmRevSolAnnee::BtnTracerClick()
{
    const QListWidgetItem* item = lbAnnees_->currentItem();
    bool ok = false;
    // The first four characters of the entry are its first year. With no current item, or text
    // that does not parse, the chart window receives year 0.
    const int annee = item ? item->text().left(4).toInt(&ok) : 0;
    auto* w = new TFmThmRvSolAnnee(etre_, ok ? annee : 0, hote_);
    // An invalid chart window is never handed to the host and is freed here.
    if (w->Valide())
        hote_->OuvrirFenetre(w);
    else
        delete w;  // the refusal was shown
    // The dialog closes as accepted whether or not a window was opened.
    accept();
}

} // namespace kelvarinth
