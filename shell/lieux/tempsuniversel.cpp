/*
 * Turns a legal birth time into Universal Time and lets the user settle the ambiguous cases.
 * CalculerTempsUniversel runs ConvertitTempsLegal on the base. Depending on the outcome it warns
 * and stops, hands over to the local-time dialog, or opens TFmTempsUniversel. That dialog copies
 * the zone, its summer periods and the older regimes from the conversion. When two or more periods
 * or regimes apply, the user picks a row; when both a zone and regimes exist, the user may pick
 * which system to use. Each choice calls Recalculer, which sums the correction with
 * CorrectionTotale, shows only the relevant panels and enables OK through OkActif. TempsUniversel
 * applies the same test.
 */
#include "shell/lieux/tempsuniversel.h"

#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "data/records.h"
#include "settings/messages.h"
#include "shell/commun/saisie.h"
#include "shell/lieux/heurelocale.h"
#include "widgets/dialogues.h"
#include "widgets/fabriques.h"
#include "widgets/aide.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kelvarinth {

namespace {

QString TexteDate(Secondes s)
{
    return TexteDateHeureLong(QDateTimeDepuisSecondes(s));
}

// Hours and minutes as the long time format shows them, without seconds carried.
QString TexteHeuresMinutes(double heures)
{
    // QTime holds only 0 to 23 hours, so hours wrap modulo 24. A split of 25 hours and 30 minutes
    // is shown as the time 01:30.
    const HeuresMinutes hm = DecoupeCorrection(heures);
    const QString duree = QLocale().toString(QTime(hm.heures % 24, hm.minutes), FormatHeureLongue());
    return (hm.negatif ? QStringLiteral("- ") : QStringLiteral("+ ")) + duree;
}

QString TexteCorrectif(double heures)
{
    const HeuresMinutes hm = DecoupeCorrection(heures);
    // The sign is always written, and hours and minutes are two digits each: a split of negative,
    // 5 hours, 30 minutes gives "-05:30".
    return QStringLiteral("%1%2:%3")
        .arg(hm.negatif ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(hm.heures, 2, 10, QLatin1Char('0'))
        .arg(hm.minutes, 2, 10, QLatin1Char('0'));
}

// Two lines that never wrap inside a date: the bounds, then the correction and note.
QString TextePeriode(const PeriodeHoraire& p)
{
    return QStringLiteral("Du %1 au %2\nCorrectif : %3   %4")
        .arg(TexteDate(p.debut), TexteDate(p.fin), TexteCorrectif(p.correctif), p.note);
}

} // namespace

TFmTempsUniversel::TFmTempsUniversel(const ConversionTU& conversion, QWidget* parent)
    : QDialog(parent), conv_(conversion)
{
    setObjectName(QStringLiteral("FmTempsUniversel"));
    setWindowTitle(QStringLiteral("Calcul du Temps Universel"));
    LargeurPourTitre(this);
    // The zone is used only when the conversion both took it into account and found one.
    if (conv_.fuseauPrisEnCompte && conv_.fuseau)
        fuseau_ = conv_.fuseau;
    periodes_ = conv_.periodes;
    regimes_ = conv_.regimes;
    // A skipped hour: the periods on either side of the change are the two readings.
    if (conv_.issue == IssueConversion::Inexistante && fuseau_) {
        periodes_.clear();
        for (const CandidatTU& c : conv_.candidats)
            periodes_.push_back({c.debut.value_or(0), c.fin.value_or(0), c.correction - fuseau_->correction, c.note});
    }
    // Only a lone row is taken as chosen here; with two or more rows, the choice waits for a click
    // in the grid.
    if (periodes_.size() == 1)
        periode_ = 0;
    if (regimes_.size() == 1)
        regime_ = 0;

    auto* l = new QVBoxLayout(this);
    auto* entete = new QFormLayout;
    entete->addRow(QStringLiteral("Pays :"),
                   Etiquette(this, "LblPays", conv_.pays ? conv_.pays->nom : QString(), true));
    auto* lblLegal = Etiquette(this, "LblTempsLegal", TexteDate(conv_.legal), true);
    lblLegal->setToolTip(QStringLiteral("Date heure légale"));
    entete->addRow(QStringLiteral("Temps légal natal :"), lblLegal);
    l->addLayout(entete);

    lblMessage_ = Etiquette(this, "LblMessage", QString(), true);
    lblMessage_->setStyleSheet(QStringLiteral("color: #a00000;"));
    l->addWidget(lblMessage_);

    auto panneau = [&](const char* nom, const QString& titre, QLabel*& lbl) {
        auto* gb = new QGroupBox(titre, this);
        gb->setObjectName(QString::fromLatin1(nom));
        auto* v = new QVBoxLayout(gb);
        lbl = new QLabel(gb);
        // The label's name is the group's name without its first two letters: "GbFuseau" gives
        // "LblFuseau".
        lbl->setObjectName(QStringLiteral("Lbl") + QString::fromLatin1(nom).mid(2));
        v->addWidget(lbl);
        l->addWidget(gb);
        return gb;
    };
    gbFuseau_ = panneau("GbFuseau", QStringLiteral("Fuseau horaire :"), lblFuseau_);
    gbPeriode_ = panneau("GbPeriodeFuseau", QStringLiteral("Période d'été du fuseau :"), lblPeriode_);
    gbRegime_ = panneau("GbRegime", QStringLiteral("Régime horaire avant l'adoption du fuseau :"), lblRegime_);

    auto grille = [&](const char* nom, const char* titre, QTableWidget*& g) {
        auto* gb = new QGroupBox(QString::fromUtf8(titre), this);
        gb->setObjectName(QString::fromLatin1(nom));
        auto* v = new QVBoxLayout(gb);
        g = new QTableWidget(0, 4, gb);
        g->setHorizontalHeaderLabels({QStringLiteral("Début"), QStringLiteral("Fin"), QStringLiteral("Correctif"),
                                      QStringLiteral("Note")});
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        g->horizontalHeader()->setStretchLastSection(true);
        v->addWidget(g);
        l->addWidget(gb);
        return gb;
    };
    // The group titles are the overlap messages; Recalculer shows a grid only when it has two or
    // more rows to choose from.
    gbPeriodes_ = grille("GbPeriodes", MsgChevauchementPeriodes, grillePeriodes_);
    grillePeriodes_->setObjectName(QStringLiteral("DbGridPeriodes"));
    gbRegimes_ = grille("GbRegimes", MsgChevauchementRegimes, grilleRegimes_);
    grilleRegimes_->setObjectName(QStringLiteral("DbGridRegimes"));
    RemplirGrille(grillePeriodes_, periodes_);
    RemplirGrille(grilleRegimes_, regimes_);
    connect(grillePeriodes_, &QTableWidget::currentCellChanged, this,
            [this](int ligne, int, int, int) { ChoisirPeriode(ligne); });
    connect(grilleRegimes_, &QTableWidget::currentCellChanged, this,
            [this](int ligne, int, int, int) { ChoisirRegime(ligne); });

    gbSysteme_ = new QGroupBox(QStringLiteral("Chevauchement des régimes horaires lors de l'adoption du fuseau"), this);
    gbSysteme_->setObjectName(QStringLiteral("GbSysteme"));
    auto* vs = new QVBoxLayout(gbSysteme_);
    vs->addWidget(new QLabel(QString::fromUtf8(MsgChoixSysteme), gbSysteme_));
    auto* rbRegime = new QRadioButton(QStringLiteral("Utiliser le régime horaire avant l'adoption du fuseau"), gbSysteme_);
    rbRegime->setObjectName(QStringLiteral("RbRegime"));
    auto* rbFuseau = new QRadioButton(QStringLiteral("Utiliser les périodes horaires du fuseau"), gbSysteme_);
    rbFuseau->setObjectName(QStringLiteral("RbFuseau"));
    choixSysteme_ = new QButtonGroup(this);
    // Ids 1 and 2 are the values Recalculer and OkActif test with checkedId. While neither button
    // is checked, the id is -1 and both systems count.
    choixSysteme_->addButton(rbRegime, 1);
    choixSysteme_->addButton(rbFuseau, 2);
    vs->addWidget(rbRegime);
    vs->addWidget(rbFuseau);
    l->addWidget(gbSysteme_);
    connect(choixSysteme_, &QButtonGroup::idClicked, this, [this](int id) { ChoisirSysteme(id == 1); });
    // This is only the starting visibility; Recalculer sets it again at the end of the
    // constructor.
    gbSysteme_->setVisible(fuseau_ && !regimes_.empty());

    auto* resultat = new QFormLayout;
    lblCorrection_ = Etiquette(this, "LblCorrection", QString(), true);
    resultat->addRow(QStringLiteral("Total correction :"), lblCorrection_);
    lblTU_ = Etiquette(this, "EdTempsUniversel", QString(), true);
    lblTU_->setToolTip(QStringLiteral("Temps Universel de la date de naissance"));
    QFont f = lblTU_->font();
    f.setBold(true);
    lblTU_->setFont(f);
    resultat->addRow(QStringLiteral("Temps Universel ="), lblTU_);
    l->addLayout(resultat);
    lblReussi_ = Etiquette(this, "LblReussi", QStringLiteral("Calcul T.U. réussi !"), true);
    l->addWidget(lblReussi_);

    auto* boutons = new QDialogButtonBox(this);
    btnOk_ = boutons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOk_->setObjectName(QStringLiteral("BtnOk"));
    btnAnnuler_ = boutons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    btnAnnuler_->setObjectName(QStringLiteral("BtnAnnuler"));
    btnAnnuler_->setToolTip(QStringLiteral("Ignorer le calcul du temps universel"));
    AjouterBoutonAide(this, boutons, AideTempsUniversel);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(boutons);

    if (conv_.issue == IssueConversion::Inexistante || conv_.issue == IssueConversion::FuseauIntrouvable)
        lblMessage_->setText(conv_.message);
    // Set after the conversion's message, so the early-date message replaces it when both apply.
    if (conv_.avantDateMini)
        lblMessage_->setText(MessageAvantDateMini());
    // Hidden when empty, so no blank red line takes space.
    lblMessage_->setVisible(!lblMessage_->text().isEmpty());
    Recalculer();
}

void TFmTempsUniversel::RemplirGrille(QTableWidget* g, const std::vector<PeriodeHoraire>& lignes)
{
    QSignalBlocker bloque(g);
    g->setRowCount(static_cast<int>(lignes.size()));
    for (int i = 0; i < g->rowCount(); ++i) {
        const PeriodeHoraire& p = lignes[static_cast<size_t>(i)];
        g->setItem(i, 0, new QTableWidgetItem(TexteDate(p.debut)));
        g->setItem(i, 1, new QTableWidgetItem(TexteDate(p.fin)));
        g->setItem(i, 2, new QTableWidgetItem(TexteCorrectif(p.correctif)));
        g->setItem(i, 3, new QTableWidgetItem(p.note));
    }
    g->resizeColumnsToContents();
    // With no current row, a grid of two or more rows matches periode_ or regime_ still waiting
    // for the user.
    g->setCurrentCell(-1, -1);
    g->clearSelection();
}

bool TFmTempsUniversel::ChoixSystemeVisible() const
{
    // isVisibleTo tests the group's own visibility relative to the dialog, so it answers even
    // before the dialog is shown. The const_cast is only because it takes a non-const pointer.
    return gbSysteme_->isVisibleTo(const_cast<TFmTempsUniversel*>(this));
}

void TFmTempsUniversel::ChoisirPeriode(int ligne)
{
    // Any row out of range, including -1 from a cleared grid, means no choice. The grid is
    // realigned with its signals held, so it does not call back here.
    periode_ = (ligne >= 0 && ligne < NombrePeriodes()) ? ligne : -1;
    if (grillePeriodes_->currentRow() != periode_) {
        QSignalBlocker bloque(grillePeriodes_);
        grillePeriodes_->setCurrentCell(periode_, 0);
    }
    Recalculer();
}

void TFmTempsUniversel::ChoisirRegime(int ligne)
{
    regime_ = (ligne >= 0 && ligne < NombreRegimes()) ? ligne : -1;
    if (grilleRegimes_->currentRow() != regime_) {
        QSignalBlocker bloque(grilleRegimes_);
        grilleRegimes_->setCurrentCell(regime_, 0);
    }
    Recalculer();
}

void TFmTempsUniversel::ChoisirSysteme(bool regime)
{
    // Checks the matching radio button as a click would, then recomputes.
    if (QAbstractButton* b = choixSysteme_->button(regime ? 1 : 2)) {
        QSignalBlocker bloque(choixSysteme_);
        b->setChecked(true);
    }
    Recalculer();
}

void TFmTempsUniversel::Recalculer()
{
    const int systeme = choixSysteme_->checkedId();  // -1 none, 1 regimes, 2 zone
    // Choosing regimes (1) drops the zone, and choosing the zone (2) drops the regimes. With no
    // choice, both stay in the sum.
    const bool fuseauPresent = fuseau_.has_value() && systeme != 1;
    const bool regimePresent = !regimes_.empty() && systeme != 2;
    // A period or regime counts only once a row is chosen; until then it adds nothing and its
    // panel stays hidden.
    const PeriodeHoraire* per = fuseauPresent && periode_ >= 0 ? &periodes_[static_cast<size_t>(periode_)] : nullptr;
    const PeriodeHoraire* reg = regimePresent && regime_ >= 0 ? &regimes_[static_cast<size_t>(regime_)] : nullptr;
    correction_ = kelvarinth::CorrectionTotale(fuseauPresent ? &*fuseau_ : nullptr, per, reg);

    gbFuseau_->setVisible(fuseauPresent);
    // The period panel shows the current period; while overlapping rows wait for the
    // user's choice it stays hidden rather than empty.
    gbPeriode_->setVisible(per != nullptr);
    // A grid is shown only when there is something to pick: two or more rows.
    gbPeriodes_->setVisible(fuseauPresent && periodes_.size() >= 2);
    gbRegime_->setVisible(reg != nullptr);
    gbRegimes_->setVisible(regimePresent && regimes_.size() >= 2);
    if (fuseau_)
        lblFuseau_->setText(QStringLiteral("%1   Méridien : %2   Correction : %3")
                                .arg(fuseau_->appellation, fuseau_->meridien, TexteCorrectif(fuseau_->correction)));
    lblPeriode_->setText(per ? TextePeriode(*per) : QString());
    lblRegime_->setText(reg ? TextePeriode(*reg) : QString());

    // Figures are shown only for a reading the user can take: while a choice is
    // pending their sum (zone, period and regime together) is no reading at all.
    const bool ok = OkActif();
    lblCorrection_->setText(ok ? TexteHeuresMinutes(correction_) : QString());
    lblTU_->setText(ok ? TexteDate(AppliqueCorrection(conv_.legal, correction_)) : QString());

    btnOk_->setEnabled(ok);
    // Annuler is offered only while no reading can be taken; once OK is possible it is hidden.
    btnAnnuler_->setVisible(!ok);
    // The system choice is shown only while a zone and regimes both exist and no reading is yet
    // acceptable.
    gbSysteme_->setVisible(fuseau_.has_value() && !regimes_.empty() && !ok);
    lblReussi_->setVisible(ok);
}

bool TFmTempsUniversel::OkActif() const
{
    const int systeme = choixSysteme_->checkedId();
    const bool fuseauPresent = fuseau_.has_value() && systeme != 1;
    const bool regimePresent = !regimes_.empty() && systeme != 2;
    if (!ValidationPossible(fuseauPresent, regimePresent))
        return false;
    // Overlapping rows: nothing is taken until the user picked one.
    if (fuseauPresent && periodes_.size() >= 2 && periode_ < 0)
        return false;
    if (regimePresent && regimes_.size() >= 2 && regime_ < 0)
        return false;
    return true;
}

std::optional<Secondes> TFmTempsUniversel::TempsUniversel() const
{
    // Same test as the OK button, so a caller never reads a time from an unsettled choice.
    if (!OkActif())
        return std::nullopt;
    return AppliqueCorrection(conv_.legal, correction_);
}

QString TFmTempsUniversel::TexteTempsUniversel() const
{
    return lblTU_->text();
}

QString TFmTempsUniversel::TexteCorrectionTotale() const
{
    return lblCorrection_->text();
}

std::optional<QDateTime> CalculerTempsUniversel(TMdAstro& md, const Etre& e, QWidget* parent)
{
    // Without a legal timestamp, nothing is computed and no dialog opens.
    if (!HorodatageRenseigne(e.TpsLegal))
        return std::nullopt;
    ConversionTU conv;
    try {
        BaseHoraire source(md.Base());
        std::optional<double> longitude;
        // The longitude is passed only when ErreurLongitude reports no error; otherwise the
        // conversion gets none.
        if (ErreurLongitude(e.NatLongitude).isEmpty())
            longitude = DegresDecimaux(e.NatLongitude, e.NatLongEst);
        conv = ConvertitTempsLegal(source, e.NatPaysCode, SecondesDepuisQDateTime(e.TpsLegal), longitude);
    } catch (const ErreurBase& err) {
        ErreurJournal(QStringLiteral("[TFmEtre.BtnTUClick] ") + err.texte());
        return std::nullopt;
    } catch (const std::exception& err) {
        ErreurJournal(QStringLiteral("[TFmEtre.BtnTUClick] ") + QString::fromUtf8(err.what()));
        return std::nullopt;
    }

    switch (conv.issue) {
    case IssueConversion::PaysInconnu:
        MessageJournal(conv.message, TypeMessage::Avertissement, BoutonsMessage::Ok);
        return std::nullopt;
    case IssueConversion::AucuneDonnee:
        MessageJournal(QString::fromUtf8(MsgRegimesAbsents), TypeMessage::Avertissement, BoutonsMessage::Ok, 54);
        return std::nullopt;
    case IssueConversion::HeureLocale: {
        // When the country's start is missing, the user is asked to go on; any answer other than
        // Oui stops here.
        if (conv.debutPaysAbsent &&
            MessageJournal(conv.message, TypeMessage::Avertissement, BoutonsMessage::OuiNon, 66) != ReponseMessage::Oui)
            return std::nullopt;
        if (!conv.ut) {
            MessageJournal(QStringLiteral("Données géographiques insuffisantes"), TypeMessage::Avertissement,
                           BoutonsMessage::Ok);
            return std::nullopt;
        }
        // A date before the minimum only warns; the local-time dialog still opens.
        if (conv.avantDateMini)
            MessageJournal(MessageAvantDateMini(), TypeMessage::Avertissement, BoutonsMessage::Ok);
        TFmHeureLocaleTU d(conv, parent);
        if (ExecuterDialogue(d) != QDialog::Accepted)
            return std::nullopt;
        return QDateTimeDepuisSecondes(d.TempsUniversel());
    }
    // These outcomes go to TFmTempsUniversel, which shows the message for Inexistante and
    // FuseauIntrouvable itself.
    case IssueConversion::Reussie:
    case IssueConversion::Choisir:
    case IssueConversion::Inexistante:
    case IssueConversion::FuseauIntrouvable:
        break;
    }
    TFmTempsUniversel d(conv, parent);
    if (ExecuterDialogue(d) != QDialog::Accepted)
        return std::nullopt;
    const auto ut = d.TempsUniversel();
    // An accepted dialog still gives no time when OkActif is false.
    if (!ut)
        return std::nullopt;
    return QDateTimeDepuisSecondes(*ut);
}

} // namespace kelvarinth
