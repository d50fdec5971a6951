/*
 * Tools panel with three tabs. The calendar's popup copies the selected day at noon into one of
 * three reference dates held by cal_, or asks for the active chart to move to it. The check tab
 * shows legal birth hours grouped by quarter of day in a pie, recomputed each time that tab
 * becomes current. The information tab lists indented lines as a tree and shows a clicked line in
 * full in a memo that hides again on every tab change. The synchronise item is enabled only when
 * the synchronisable_ callback is set and returns true.
 */
#include "shell/detailleur/pageoutils.h"

#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "data/tableetres.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "settings/reglagesgeneraux.h"
#include "widgets/aide.h"
#include "widgets/fabriques.h"

#include <QAction>
#include <QCalendarWidget>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace kelvarinth {

namespace {
// Puts the catching method's name in brackets before the text of each logged database error.
void Journal(const char* methode, const QString& texte)
{
    ErreurJournal(QStringLiteral("[TFmPrincipale.%1] ").arg(QString::fromLatin1(methode)) + texte);
}

// The four slices of the check pie, in their order, with their colours.
struct Quart {
    const char* libelle;
    QColor couleur;
};
// The order must match the indices produced by QuartsDeJournee: 0 night, 1 evening, 2 afternoon, 3
// morning.
const Quart Quarts[] = {
    {"Nuit", QColor(0, 0, 0)},
    {"Soir", QColor(128, 0, 0)},
    {"Après-midi", QColor(255, 255, 0)},
    {"Matin", QColor(0, 128, 0)},
};
} // namespace

PageOutils::PageOutils(TMdAstro& md, TFmCal& cal, QWidget* parent) : QWidget(parent), md_(md), cal_(cal)
{
    setObjectName(QStringLiteral("PnOutils"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    onglets_ = new QTabWidget(this);
    onglets_->setObjectName(QStringLiteral("PcOutils"));
    l->addWidget(onglets_);

    // Calendar.
    auto* tsCalendrier = new QWidget(onglets_);
    tsCalendrier->setObjectName(QStringLiteral("TsCalendrier"));
    auto* lc = new QVBoxLayout(tsCalendrier);
    calendrier_ = new QCalendarWidget(tsCalendrier);
    calendrier_->setObjectName(QStringLiteral("CalOutils"));
    calendrier_->setContextMenuPolicy(Qt::CustomContextMenu);
    lc->addWidget(calendrier_);
    lc->addStretch();
    onglets_->addTab(tsCalendrier, QStringLiteral("Calendrier"));
    pmCalendrier_ = new QMenu(this);
    pmCalendrier_->setObjectName(QStringLiteral("PmCalendrier"));
    QMenu* copier = pmCalendrier_->addMenu(QStringLiteral("Copier la date dans"));
    copier->setObjectName(QStringLiteral("MniCopierDateDans"));
    // Names and menu entries are indexed by the enum value, so drAlpha, drGamma and drOmega must
    // be 0 to 2.
    const char* noms[] = {"MniCopierAlpha", "MniCopierGamma", "MniCopierOmega"};
    for (TDateReference d : {drAlpha, drGamma, drOmega}) {
        mniCopier_[d] = copier->addAction(TFmCal::NomDate(d));
        mniCopier_[d]->setObjectName(QString::fromLatin1(noms[d]));
        connect(mniCopier_[d], &QAction::triggered, this, [this, d] { MniCopierDateClick(d); });
    }
    mniSynchroniser_ = pmCalendrier_->addAction(QStringLiteral("Synchroniser le thème"));
    mniSynchroniser_->setObjectName(QStringLiteral("MniCalSynchroniserTheme"));
    connect(mniSynchroniser_, &QAction::triggered, this, &PageOutils::MniSynchroniserThemeClick);
    // Item texts are rebuilt just before the menu opens so they show the reference dates as they
    // are now.
    connect(pmCalendrier_, &QMenu::aboutToShow, this, &PageOutils::ActualiserMenuCalendrier);
    connect(calendrier_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmCalendrier_->popup(calendrier_->mapToGlobal(p)); });

    // Checks.
    auto* tsVerif = new QWidget(onglets_);
    tsVerif->setObjectName(QStringLiteral("TsVerif"));
    auto* lv = new QVBoxLayout(tsVerif);
    // Slices start at 0 and get their values and labels from ActualiserVerif.
    serie_ = new QPieSeries(this);
    for (const Quart& q : Quarts) {
        QPieSlice* s = serie_->append(QString::fromUtf8(q.libelle), 0);
        s->setColor(q.couleur);
        s->setLabelVisible(true);
    }
    auto* graphe = new QChart;
    graphe->addSeries(serie_);
    graphe->setTitle(QStringLiteral("Heures légales de naissance"));
    graphe->legend()->hide();
    auto* vue = new QChartView(graphe, tsVerif);
    vue->setObjectName(QStringLiteral("GrVerif"));
    vue->setRenderHint(QPainter::Antialiasing);
    vue->setMinimumHeight(180);
    lv->addWidget(vue, 1);
    btnOuvreExport_ = Bouton(tsVerif, "BtnOuvreExport", QStringLiteral("Ouvrir l'export Excel"),
                             QStringLiteral("Ouvrir le classeur ") + QString::fromLatin1(FichierExportExcel));
    lv->addWidget(btnOuvreExport_);
    onglets_->addTab(tsVerif, QStringLiteral("Vérif"));
    connect(btnOuvreExport_, &QPushButton::clicked, this, &PageOutils::BtnOuvreExportClick);

    // Information lines.
    auto* tsWeb = new QWidget(onglets_);
    tsWeb->setObjectName(QStringLiteral("TsWebInfos"));
    auto* lw = new QVBoxLayout(tsWeb);
    tvWeb_ = new QTreeWidget(tsWeb);
    tvWeb_->setObjectName(QStringLiteral("TvWebInfos"));
    tvWeb_->setHeaderHidden(true);
    lw->addWidget(tvWeb_, 2);
    memoWeb_ = new QPlainTextEdit(tsWeb);
    memoWeb_->setObjectName(QStringLiteral("MemoWebInfos"));
    memoWeb_->setReadOnly(true);
    memoWeb_->hide();
    lw->addWidget(memoWeb_, 1);
    onglets_->addTab(tsWeb, QStringLiteral("WebInfos"));
    connect(tvWeb_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) { TvWebInfosClick(it); });
    // Any tab change hides the memo; the check tab is recomputed on arrival and the information
    // tree loses its selection.
    connect(onglets_, &QTabWidget::currentChanged, this, [this, tsVerif, tsWeb](int i) {
        memoWeb_->hide();
        if (onglets_->widget(i) == tsVerif)
            ActualiserVerif();
        else if (onglets_->widget(i) == tsWeb)
            tvWeb_->clearSelection();
    });

    AllerAujourdhui();
    RemplirWebInfos(LignesParDefaut());
    ActualiserMenuCalendrier();
}

void PageOutils::AllerAujourdhui()
{
    calendrier_->setSelectedDate(QDate::currentDate());
}

double PageOutils::DateCalendrierMidi() const
{
    // Noon of the selected day, converted by DateHeureDepuis to the double used by cal_ and by the
    // signal.
    return DateHeureDepuis(DateHeure(calendrier_->selectedDate(), QTime(12, 0)));
}

void PageOutils::ActualiserMenuCalendrier()
{
    for (TDateReference d : {drAlpha, drGamma, drOmega})
        mniCopier_[d]->setText(TexteDateHeure(QDateTimeDepuis(cal_.Date(d))) + QLatin1Char(' ') + TFmCal::NomDate(d));
    // Disabled when no callback is set or when it returns false.
    mniSynchroniser_->setEnabled(synchronisable_ && synchronisable_());
}

void PageOutils::MniCopierDateClick(TDateReference d)
{
    cal_.DefinirDate(d, DateCalendrierMidi());
    ActualiserMenuCalendrier();
}

void PageOutils::MniSynchroniserThemeClick()
{
    // The callback is asked again at the click, since the answer may have changed after the menu
    // opened.
    if (synchronisable_ && synchronisable_())
        emit SynchroniserTheme(DateCalendrierMidi());
}

std::array<int, 4> PageOutils::QuartsDeJournee(const std::array<int, 24>& parHeure)
{
    std::array<int, 4> r{};
    for (int h = 0; h < 24; ++h) {
        // Night, evening, afternoon, morning: the slices' order.
        const int quart = h < 6 ? 0 : (h < 12 ? 3 : (h < 18 ? 2 : 1));
        r[std::size_t(quart)] += parHeure[std::size_t(h)];
    }
    return r;
}

void PageOutils::ActualiserVerif()
{
    // Counts stay at zero when the tables are closed or the read fails, so every slice drops to 0.
    std::array<int, 4> n{};
    try {
        if (md_.TablesOuvertes())
            n = QuartsDeJournee(TableEtres(md_).NaissancesParHeure());
    } catch (const ErreurBase& e) {
        Journal("ActualiserVerif", e.texte());
    }
    int total = 0;
    for (int v : n)
        total += v;
    const QList<QPieSlice*> tranches = serie_->slices();
    for (int i = 0; i < tranches.size() && i < 4; ++i) {
        QPieSlice* s = tranches.at(i);
        s->setValue(n[std::size_t(i)]);
        // Each percentage is rounded on its own, so they may not add up to 100: three equal counts
        // give 33 each. A total of 0 gives 0 % instead of dividing by zero.
        const int pourcent = total > 0 ? int(std::lround(100.0 * n[std::size_t(i)] / total)) : 0;
        s->setLabel(QString::fromUtf8(Quarts[i].libelle) + QLatin1Char(' ') + QString::number(pourcent) +
                    QStringLiteral(" %"));
        // Labels of empty slices are hidden.
        s->setLabelVisible(n[std::size_t(i)] > 0);
    }
}

QString PageOutils::CheminExport()
{
    // The workbook name is joined to the export folder read from the settings, with native
    // separators for display.
    return QDir::toNativeSeparators(QDir(LireExpExcelPath()).filePath(QString::fromLatin1(FichierExportExcel)));
}

void PageOutils::BtnOuvreExportClick()
{
    const QString chemin = CheminExport();
    // A missing file is reported and nothing opens; otherwise the user must confirm, and a failure
    // to open is reported too.
    if (!QFileInfo(chemin).isFile()) {
        MessageJournal(QStringLiteral("Le chemin d'accès") + QLatin1Char(' ') + chemin + QLatin1Char('\n') +
                           QLatin1Char(' ') + QStringLiteral("est introuvable") + QStringLiteral(" !"),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
        return;
    }
    if (MessageJournal(QStringLiteral("Ouvrir ") + chemin + QStringLiteral(" ?"), TypeMessage::Confirmation,
                       BoutonsMessage::OuiNon) != ReponseMessage::Oui)
        return;
    if (!OuvrirUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(chemin))))
        MessageJournal(QStringLiteral("Aucun programme n'a pu ouvrir ") + chemin + QLatin1Char('.'),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
}

void PageOutils::OngletDetailleurChange()
{
    memoWeb_->hide();
}

// A line starting with a space becomes a child of the last top-level line; such a line before any
// top-level one becomes top-level itself. Text is trimmed, so "  Réglages : x" under "Fichiers"
// shows as "Réglages : x".
void PageOutils::RemplirWebInfos(const QStringList& lignes)
{
    tvWeb_->clear();
    QTreeWidgetItem* parent = nullptr;
    for (const QString& l : lignes) {
        const bool enfant = parent && l.startsWith(QLatin1Char(' '));
        auto* it = enfant ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvWeb_);
        it->setText(0, l.trimmed());
        if (!enfant)
            parent = it;
    }
    tvWeb_->expandAll();
    memoWeb_->hide();
}

QStringList PageOutils::LignesParDefaut() const
{
    // Two leading spaces mark the lines that RemplirWebInfos nests under the line above.
    return {
        QStringLiteral("Kelvarinth ") + VersionTexte(),
        QStringLiteral("  Qt ") + QString::fromLatin1(qVersion()),
        QStringLiteral("Fichiers"),
        QStringLiteral("  Base de données : ") + QDir::toNativeSeparators(md_.FichierBase()),
        QStringLiteral("  Réglages : ") + QDir::toNativeSeparators(TFmReg().Fichier()),
        QStringLiteral("  Journal : ") + QDir::toNativeSeparators(CheminJournal()),
        QStringLiteral("  Export Excel : ") + CheminExport(),
    };
}

void PageOutils::TvWebInfosClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The memo shows the whole text of a line too long for the tree.
    memoWeb_->setPlainText(item->text(0));
    memoWeb_->show();
}

} // namespace kelvarinth
