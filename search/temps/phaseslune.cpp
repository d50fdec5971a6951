/*
 * The moon-phase window. Its one grid lists the eight phase moments TablePhasesLune returns for a
 * working date. The table is computed at construction for the host's reference date, and again
 * whenever DefinirDateTravail is called. The phase already begun at that date is made the current
 * row. Each cell carries the phase's date, which the row menu copies into the host's memo slots.
 * The grid's model is also offered to the Excel export.
 */
#include "search/temps/phaseslune.h"

#include "calc/names.h"
#include "calc/timeangles.h"
#include "chart/lunaisons.h"
#include "data/dateformats.h"
#include "display/fenetres/hotetheme.h"
#include "search/temps/rchphasenat.h"
#include "settings/journal.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {

constexpr int RoleDate = Qt::UserRole + 1;

} // namespace

TFmThmPhasesLune::TFmThmPhasesLune(TMdAstro& md, const PersonneTheme& etre, HoteTheme* hote, QWidget* parent)
    : TFmRecherche(md, etre, 23, hote, parent)
{
    setObjectName(QStringLiteral("FmThmPhasesLune"));
    setWindowTitle(TitreRecherche());
    auto* racine = new QVBoxLayout(this);
    grdPhases_ = new QTableWidget(0, 5, this);
    grdPhases_->setObjectName(QStringLiteral("GrdPhases"));
    grdPhases_->setHorizontalHeaderLabels({QStringLiteral("Angle"), QStringLiteral("Date"), QStringLiteral("Phase"),
                                           QStringLiteral("Soleil"), QStringLiteral("Lune")});
    grdPhases_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPhases_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPhases_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPhases_->verticalHeader()->setVisible(false);
    racine->addWidget(grdPhases_, 1);

    pmPhases_ = new QMenu(this);
    pmPhases_->setObjectName(QStringLiteral("PmPhases"));
    AjouterCopieDate(pmPhases_, [this] { return DateLigne(grdPhases_->currentRow()); });
    AttacherMenu(grdPhases_, pmPhases_);
    // Fills the grid at once, so the window opens with the reference date's table.
    DefinirDateTravail(hote_->DateReference());
}

QString TFmThmPhasesLune::TitreRecherche() const
{
    return QStringLiteral("Phases de la lune");
}

QString TFmThmPhasesLune::MessageImpression() const
{
    return QStringLiteral("Non implémenté.");
}

void TFmThmPhasesLune::DefinirDateTravail(double dateHeure)
{
    // The date is stored before the computation, so after a failure the export header still names
    // the date asked for.
    dateTravail_ = dateHeure;
    // Old rows are cleared first, so a failed computation leaves an empty grid rather than a stale
    // one.
    grdPhases_->setRowCount(0);
    std::array<MomentPhase, NbPhasesLune> table{};
    try {
        table = TablePhasesLune(dateHeure);
    } catch (const std::exception& e) {
        const QString texte = QStringLiteral("Erreur pendant la recherche.") + QLatin1Char('\n') + QString::fromUtf8(e.what());
        Signaler(texte, QStringLiteral("[TFmThmPhasesLune.Calcule] ") + texte);
        return;
    }
    int courante = 0;
    // Compared in T: date-times before 1900 do not order their times of day.
    const double t = DateHeureVersT(dateHeure);
    grdPhases_->setRowCount(static_cast<int>(NbPhasesLune));
    for (int k = 0; k < static_cast<int>(NbPhasesLune); ++k) {
        const MomentPhase& m = table[static_cast<std::size_t>(k)];
        const double date = TVersDateHeure(m.T);
        const QString cellules[5] = {QString::fromUtf8(AnglesPhasesLune[static_cast<std::size_t>(k)].data(),
                                                        static_cast<qsizetype>(AnglesPhasesLune[static_cast<std::size_t>(k)].size())),
                                     TexteDateHeure(QDateTimeDepuis(date)), QString::fromStdString(NomPhaseLune(k)),
                                     TextePosition(m.Soleil), TextePosition(m.Lune)};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cellules[c]);
            // All five cells hold the date, so any column gives the row's moment.
            item->setData(RoleDate, date);
            grdPhases_->setItem(k, c, item);
        }
        // The last phase already begun.
        if (m.T < t)
            courante = k;
    }
    // Setting the current cell selects that whole row, given the row selection behaviour.
    grdPhases_->setCurrentCell(courante, 0);
    grdPhases_->resizeColumnsToContents();
}

std::optional<double> TFmThmPhasesLune::DateLigne(int ligne) const
{
    // A negative row, as currentRow gives with no selection, or a missing item yields no date.
    const QTableWidgetItem* i = ligne >= 0 ? grdPhases_->item(ligne, 1) : nullptr;
    if (!i)
        return std::nullopt;
    return i->data(RoleDate).toDouble();
}

QStringList TFmThmPhasesLune::LignesExport() const
{
    // The first line names the working date, so an exported table can be matched to its date.
    QStringList l = {TitreRecherche() + QStringLiteral(" (") + TexteDateHeure(QDateTimeDepuis(dateTravail_)) +
                         QLatin1Char(')'),
                     QStringLiteral(" ")};
    QStringList titres;
    for (int c = 0; c < grdPhases_->columnCount(); ++c)
        titres << grdPhases_->horizontalHeaderItem(c)->text();
    l << titres.join(QLatin1Char('\t'));
    for (int r = 0; r < grdPhases_->rowCount(); ++r) {
        QStringList cellules;
        for (int c = 0; c < grdPhases_->columnCount(); ++c)
            cellules << (grdPhases_->item(r, c) ? grdPhases_->item(r, c)->text() : QString());
        l << cellules.join(QLatin1Char('\t'));
    }
    return l;
}

const QAbstractItemModel* TFmThmPhasesLune::ModeleExport() const
{
    // A non-null model makes Offre list the Excel export for this window.
    return grdPhases_->model();
}

} // namespace kelvarinth
