/*
 * The natal Sun-Moon phase search. The user picks a date range and an optional row limit, then
 * "Marche" casts the natal chart, takes its natal Sun and Moon, and has CherchePhasesNatales
 * report each cycle start in order. Each start closes the previous row and opens a new one, so a
 * row spans one whole cycle. The run uses the base class's progress and stop handling, and starts
 * by itself on the first show. Row menus and double clicks open the natal chart at a cycle's start
 * date, or copy that date into the memo slots.
 */
#include "search/temps/rchphasenat.h"

#include "calc/names.h"
#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/pipeline.h"
#include "chart/rchphases.h"
#include "data/dateformats.h"
#include "data/fieldtypes.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"
#include "search/temps/exporttexte.h"
#include "settings/chartsettings.h"
#include "settings/journal.h"
#include "settings/messages.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {

constexpr int RoleDate = Qt::UserRole + 1;

QString FormatDateHeure()
{
    // The short date format followed by the long time format, used for both date fields.
    return FormatDateCourte() + QLatin1Char(' ') + FormatHeureLongue();
}

} // namespace

QString TextePosition(double lambda)
{
    // Degrees and minutes within the sign from PosDansSigne, then the name of sign
    // NumSigne(lambda).
    return QString::fromStdString(TexteDegMin(DecimalVersDMM(Degres(PosDansSigne(lambda))))) + QLatin1Char(' ') +
           QString::fromStdString(NomSigne(NumSigne(lambda)));
}

TFmThmRchPhaseNat::TFmThmRchPhaseNat(TMdAstro& md, const PersonneTheme& etre, HoteTheme* hote, QWidget* parent)
    : TFmRecherche(md, etre, 24, hote, parent)
{
    setObjectName(QStringLiteral("FmThmRchPhaseNat"));
    setWindowTitle(TitreRecherche() + QStringLiteral(" de ") + NomAffiche(etre));
    auto* racine = new QVBoxLayout(this);
    pageRecherche_ = new QWidget(this);
    pageRecherche_->setObjectName(QStringLiteral("PnlRecherche"));
    auto* haut = new QHBoxLayout(pageRecherche_);
    haut->setContentsMargins(0, 0, 0, 0);
    // Builds one labelled date field limited to the range 1600-01-01 00:00 to 3999-12-31 23:59:59,
    // added in place to the top row.
    const auto champ = [&](const char* nomLabel, const QString& texte, const char* nom) {
        auto* l = new QLabel(texte, pageRecherche_);
        l->setObjectName(QString::fromLatin1(nomLabel));
        auto* d = new QDateTimeEdit(pageRecherche_);
        d->setObjectName(QString::fromLatin1(nom));
        d->setCalendarPopup(true);
        d->setDisplayFormat(FormatDateHeure());
        d->setDateTimeRange(DateHeure(QDate(1600, 1, 1), QTime(0, 0)), DateHeure(QDate(3999, 12, 31), QTime(23, 59, 59)));
        haut->addWidget(l);
        haut->addWidget(d);
        return d;
    };
    dtpDebut_ = champ("LblDebut", QStringLiteral("Du"), "DtpDebut");
    dtpFin_ = champ("LblFin", QStringLiteral("au"), "DtpFin");
    auto* lblLimite = new QLabel(QStringLiteral("Maximum lignes"), pageRecherche_);
    lblLimite->setObjectName(QStringLiteral("LblLimite"));
    // Defaults: a limit of 3 rows, active.
    edLimite_ = new QLineEdit(QStringLiteral("3"), pageRecherche_);
    edLimite_->setObjectName(QStringLiteral("EdLimite"));
    // Nine digits keep any valid count below 10^9, which fits in a long even where long is 32
    // bits.
    edLimite_->setMaxLength(9);
    cbxActif_ = new QCheckBox(QStringLiteral("Actif"), pageRecherche_);
    cbxActif_->setObjectName(QStringLiteral("CbxActif"));
    cbxActif_->setChecked(true);
    btsMarche_ = new QPushButton(QStringLiteral("Marche"), pageRecherche_);
    btsMarche_->setObjectName(QStringLiteral("BtsMarche"));
    haut->addWidget(lblLimite);
    haut->addWidget(edLimite_);
    haut->addWidget(cbxActif_);
    haut->addWidget(btsMarche_);
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(pageRecherche_, 1);
    // Arrêt sits outside pageRecherche_, so it stays usable while the page is disabled during a
    // run.
    btsArret_ = new QPushButton(QStringLiteral("Arrêt"), this);
    btsArret_->setObjectName(QStringLiteral("BtsArret"));
    btsArret_->setEnabled(false);
    ligne->addWidget(btsArret_);
    racine->addLayout(ligne);
    racine->addWidget(Progression());
    connect(btsMarche_, &QPushButton::clicked, this, &TFmThmRchPhaseNat::BtsMarcheClick);
    connect(btsArret_, &QPushButton::clicked, this, &TFmRecherche::BtsArretClick);

    grdResultats_ = new QTableWidget(0, 6, this);
    grdResultats_->setObjectName(QStringLiteral("GrdResultats"));
    grdResultats_->setHorizontalHeaderLabels({QStringLiteral("Début de cycle"), QStringLiteral("Soleil"), QStringLiteral("Lune"),
                                              QStringLiteral("Fin de cycle"), QStringLiteral("Soleil"), QStringLiteral("Lune")});
    grdResultats_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResultats_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdResultats_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdResultats_->verticalHeader()->setVisible(false);
    racine->addWidget(grdResultats_, 1);

    pmResultats_ = new QMenu(this);
    pmResultats_->setObjectName(QStringLiteral("PmResultats"));
    QAction* transits = pmResultats_->addAction(QStringLiteral("Transits à la date"));
    transits->setObjectName(QStringLiteral("MniTransitsDate"));
    connect(transits, &QAction::triggered, this, [this] { TransitsALaDate(grdResultats_->currentRow()); });
    AjouterCopieDate(pmResultats_, [this] { return DebutLigne(grdResultats_->currentRow()); });
    // "Transits à la date" is greyed out when the current row has no start date.
    connect(pmResultats_, &QMenu::aboutToShow, this,
            [this, transits] { transits->setEnabled(DebutLigne(grdResultats_->currentRow()).has_value()); });
    AttacherMenu(grdResultats_, pmResultats_);
    connect(grdResultats_, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { TransitsALaDate(r); });

    // Defaults: from the working date less 30 days, for one year.
    const QDateTime debut = QDateTimeDepuis(DecaleDateHeure(hote_->DateReference(), -30.0));
    dtpDebut_->setDateTime(debut);
    dtpFin_->setDateTime(debut.addYears(1));
}

QString TFmThmRchPhaseNat::TitreRecherche() const
{
    return QStringLiteral("Phases Soleil-Lune natale");
}

QString TFmThmRchPhaseNat::MessageImpression() const
{
    return QStringLiteral("Non implémenté, utilisez l'export.");
}

void TFmThmRchPhaseNat::showEvent(QShowEvent* e)
{
    TFmRecherche::showEvent(e);
    // The window searches as soon as it is first shown.
    if (!lance_) {
        // Set before the timer so that later shows do not queue another run.
        lance_ = true;
        // The zero-delay timer runs the search from the event loop, after this show event has
        // returned.
        QTimer::singleShot(0, this, &TFmThmRchPhaseNat::BtsMarcheClick);
    }
}

void TFmThmRchPhaseNat::BtsMarcheClick()
{
    // This guards against a second start during a run, since PasSuivant lets events through and
    // the queued first-show run can still arrive.
    if (EnCours())
        return;
    // A run started by hand before the first show prevents the automatic one.
    lance_ = true;
    const std::optional<long> lue = LireLimite(cbxActif_, edLimite_);
    // The warning for an invalid limit has already been shown by LireLimite.
    if (!lue)
        return;
    const long limite = *lue;
    const double debut = DateHeureDepuis(dtpDebut_->dateTime()), fin = DateHeureDepuis(dtpFin_->dateTime());
    // The order is checked on the QDateTime values; an equal start and end are accepted.
    if (dtpFin_->dateTime() < dtpDebut_->dateTime()) {
        MessageJournal(QStringLiteral("La date de fin précède la date de début."), TypeMessage::Avertissement,
                       BoutonsMessage::Ok);
        return;
    }
    grdResultats_->setRowCount(0);
    pageRecherche_->setEnabled(false);
    btsArret_->setEnabled(true);
    try {
        Theme th;
        // The settings and chart code come from TypeTheme(), here 24.
        th.Reglages = LireParametresTheme(SourceReglagesReg(), TypeTheme());
        InitThemeNatal(th, etre_, debut, TypeTheme());
        CalTheme(th);
        RecherchePhases r;
        // The natal Sun and Moon positions are read from the chart just computed.
        r.SoleilNatal = th.PlBel[plSol];
        r.LuneNatale = th.PlBel[plLun];
        r.Debut = debut;
        r.Fin = fin;
        r.Limite = limite;
        // The bar's length is the step count NombrePas gives for the T range with the step
        // PasPhasesNatales.
        DebutRecherche(NombrePas(DateHeureVersT(debut), DateHeureVersT(fin), PasPhasesNatales));
        CherchePhasesNatales(
            r,
            [this](const DebutCycle& c) {
                const double date = TVersDateHeure(c.T);
                const QString texte = TexteDateHeure(QDateTimeDepuis(date));
                const int n = grdResultats_->rowCount();
                const auto cellule = [&](int ligne, int col, const QString& t) {
                    auto* item = new QTableWidgetItem(t);
                    // Only columns 0 and 3, the two date columns, carry the date role.
                    if (col % 3 == 0)
                        item->setData(RoleDate, date);
                    grdResultats_->setItem(ligne, col, item);
                };
                // The previous cycle ends where this one starts.
                if (n > 0) {
                    cellule(n - 1, 3, texte);
                    cellule(n - 1, 4, TextePosition(c.Soleil));
                    cellule(n - 1, 5, TextePosition(c.Lune));
                }
                grdResultats_->insertRow(n);
                cellule(n, 0, texte);
                cellule(n, 1, TextePosition(c.Soleil));
                cellule(n, 2, TextePosition(c.Lune));
            },
            [this](double) { return PasSuivant(); });
    } catch (const std::exception& e) {
        const QString texte = QStringLiteral("Erreur pendant la recherche.") + QLatin1Char('\n') + QString::fromUtf8(e.what());
        // The log tag differs from this class's name; log searches need to use this exact text.
        Signaler(texte, QStringLiteral("[TFmThmRchCycPhaseNat.BtsMarcheClick] ") + texte);
    }
    // This runs after success and after an error alike. It also posts any close asked during the
    // run, which is queued, so the lines below still run first.
    FinRecherche();
    btsArret_->setEnabled(false);
    pageRecherche_->setEnabled(true);
    grdResultats_->resizeColumnsToContents();
}

// The start date of a row, or none for a negative row or an unfilled cell.
std::optional<double> TFmThmRchPhaseNat::DebutLigne(int ligne) const
{
    const QTableWidgetItem* i = ligne >= 0 ? grdResultats_->item(ligne, 0) : nullptr;
    if (!i)
        return std::nullopt;
    return i->data(RoleDate).toDouble();
}

std::optional<double> TFmThmRchPhaseNat::FinLigne(int ligne) const
{
    // The last row has no end until the next start is found, so it gives none.
    const QTableWidgetItem* i = ligne >= 0 ? grdResultats_->item(ligne, 3) : nullptr;
    if (!i)
        return std::nullopt;
    return i->data(RoleDate).toDouble();
}

void TFmThmRchPhaseNat::TransitsALaDate(int ligne)
{
    if (const std::optional<double> d = DebutLigne(ligne))
        OuvrirNatalALaDate(*d);
}

QStringList TFmThmRchPhaseNat::LignesExport() const
{
    QStringList l = EnteteExport(etre_, 10, true);
    l << QStringLiteral(" ") << QStringLiteral("Rch. Phase natale Soleil-Lune") << QStringLiteral(" ");
    // Each line holds only the cycle start: its date, the Sun position passed through Cadre with
    // 17, and the Moon position. The end columns are not exported.
    for (int i = 0; i < grdResultats_->rowCount(); ++i) {
        const auto c = [&](int k) {
            const QTableWidgetItem* it = grdResultats_->item(i, k);
            return it ? it->text() : QString();
        };
        l << c(0) + QLatin1Char('\t') + Cadre(c(1), 17) + QLatin1Char('\t') + c(2);
    }
    return l;
}

const QAbstractItemModel* TFmThmRchPhaseNat::ModeleExport() const
{
    // A non-null model makes Offre list the Excel export for this window.
    return grdResultats_->model();
}

} // namespace kelvarinth
