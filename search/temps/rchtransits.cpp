/*
 * One window serves the transit search and, when its progressions flag is set, the secondary
 * progression search. Five check lists (moving bodies, aspects, natal bodies, natal cusps, sign
 * starts) form a SelectionTransits, and Marche is enabled only while at least one moving body, one
 * aspect and one target are checked and no run is active. BtsMarcheClick calculates the natal
 * chart, writes a definition under a new theme id, and runs ChercheTransits: found passages are
 * queued by one callback and written to the table in batches by the progress callback. After the
 * run, AfficherResultats loads that theme id's rows into a SQL model with the sort in colonneTri_
 * and descendant_. An information page lists daily speeds at the start date and the precision of
 * each body, and any result row can open the natal chart at its date.
 */
#include "search/temps/rchtransits.h"

#include "calc/names.h"
#include "calc/positions.h"
#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/pipeline.h"
#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "data/tablerecherches.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"
#include "search/temps/exporttexte.h"
#include "settings/chartsettings.h"
#include "settings/journal.h"
#include "settings/messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kelvarinth {

namespace {

// Turns the std::string names of the calculation code into QString.
QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Stored fields of the grid's columns, in the order of the statement.
const char* const ChampsGrille[] = {"IdLigne", "Date", "Heure", "Transit", "Retro", "Aspect", "PointTheme"};
// Column indices shared by the model, sorting, DateLigne and the export.
constexpr int ColDate = 1;
constexpr int ColHeure = 2;

// The result grid: dates and times in the user's formats; the progression window shows
// the month and the year of the date instead.
class ModeleTransits : public QSqlQueryModel {
public:
    // progressions selects how the date column is shown.
    ModeleTransits(bool progressions, QObject* parent) : QSqlQueryModel(parent), progressions_(progressions) {}

    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant v = QSqlQueryModel::data(index, role);
        if (role != Qt::DisplayRole)
            return v;
        if (index.column() == ColDate) {
            const QDate d = LitDate(v);
            // An unreadable stored date shows as an empty cell.
            if (!d.isValid())
                return QString();
            // In progressions the date column shows the French month name followed by the year,
            // not the full date.
            if (progressions_)
                return QLocale(QLocale::French).monthName(d.month(), QLocale::LongFormat) + QLatin1Char(' ') +
                       QString::number(d.year());
            return d.toString(FormatDateCourte());
        }
        if (index.column() == ColHeure) {
            const QTime h = LitHeure(v);
            return h.isValid() ? h.toString(FormatHeureLongue()) : QString();
        }
        return v;
    }

private:
    bool progressions_;
};

// List order gives the indices used by the menus: 0..9 are bodies and 10..13 fictitious points
// (Noeud nord, Noeud sud, Lilith, Part de fortune). The same list heads the rows of the
// information grid.
const QStringList& NomsAstres()
{
    static const QStringList l = {QStringLiteral("Soleil"),   QStringLiteral("Lune"),       QStringLiteral("Mercure"),
                                  QStringLiteral("Vénus"),    QStringLiteral("Mars"),       QStringLiteral("Jupiter"),
                                  QStringLiteral("Saturne"),  QStringLiteral("Uranus"),     QStringLiteral("Neptune"),
                                  QStringLiteral("Pluton"),   QStringLiteral("Noeud nord"), QStringLiteral("Noeud sud"),
                                  QStringLiteral("Lilith"),   QStringLiteral("Part de fortune")};
    return l;
}

// Twelve aspects in this order; the "Aspects majeurs" preset {0, 4, 6, 7, 11} picks Conjonction,
// Sextile, Carré, Trigone and Opposition.
const QStringList& NomsAspects()
{
    static const QStringList l = {QStringLiteral("Conjonction"),  QStringLiteral("Demi-sextile"),
                                  QStringLiteral("Demi-quintile"), QStringLiteral("Demi-carré"),
                                  QStringLiteral("Sextile"),      QStringLiteral("Quintile"),
                                  QStringLiteral("Carré"),        QStringLiteral("Trigone"),
                                  QStringLiteral("Sesqui-carré"), QStringLiteral("Bi-quintile"),
                                  QStringLiteral("Quinconce"),    QStringLiteral("Opposition")};
    return l;
}

const QStringList& NomsCuspides()
{
    static const QStringList l = {QStringLiteral("Ascendant"),   QStringLiteral("Maison II"),   QStringLiteral("Maison III"),
                                  QStringLiteral("Fond-du-Ciel"), QStringLiteral("Maison V"),   QStringLiteral("Maison VI"),
                                  QStringLiteral("Descendant"),  QStringLiteral("Maison VIII"), QStringLiteral("Maison IX"),
                                  QStringLiteral("Milieu-du-Ciel"), QStringLiteral("Maison XI"), QStringLiteral("Maison XII")};
    return l;
}

const QStringList& NomsSignes()
{
    static const QStringList l = {QStringLiteral("Bélier"),     QStringLiteral("Taureau"),  QStringLiteral("Gémeaux"),
                                  QStringLiteral("Cancer"),     QStringLiteral("Lion"),     QStringLiteral("Vierge"),
                                  QStringLiteral("Balance"),    QStringLiteral("Scorpion"), QStringLiteral("Sagittaire"),
                                  QStringLiteral("Capricorne"), QStringLiteral("Verseau"),  QStringLiteral("Poissons")};
    return l;
}

// Reads the check state of the first N items; items past N are ignored, and entries with no
// matching item stay false.
template <std::size_t N>
std::array<bool, N> Cochees(const QListWidget* l)
{
    std::array<bool, N> r{};
    for (int i = 0; i < l->count() && i < static_cast<int>(N); ++i)
        r[static_cast<std::size_t>(i)] = l->item(i)->checkState() == Qt::Checked;
    return r;
}

// Sets the first N items from the array; items past N keep their state.
template <std::size_t N>
void Cocher(QListWidget* l, const std::array<bool, N>& choix)
{
    for (int i = 0; i < l->count() && i < static_cast<int>(N); ++i)
        l->item(i)->setCheckState(choix[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
}

// Returns true when at least one entry is set, false when all are false or the array is empty.
template <std::size_t N>
bool UnSeul(const std::array<bool, N>& a)
{
    for (bool b : a)
        if (b)
            return true;
    return false;
}

// The same day and month `annees` later; 28 February when that day does not exist.
QDate MemeJour(const QDate& d, int annees)
{
    const int a = d.year() + annees;
    // Only 29 February can fall on a missing day when the year changes.
    if (d.month() == 2 && d.day() == 29 && !QDate::isLeapYear(a))
        return QDate(a, 2, 28);
    return QDate(a, d.month(), d.day());
}

// An instant to the nearest second, as a date-time of the tables.
QDateTime SecondeProche(double dateHeure)
{
    const QDateTime t = QDateTimeDepuis(dateHeure);
    const qint64 ms = t.toMSecsSinceEpoch();
    // Rounds half up to the whole second: 1499 ms gives 1 s, 1500 ms gives 2 s, and -1500 ms gives
    // floor(-1.0) = -1 s.
    const qint64 s = static_cast<qint64>(std::floor((static_cast<double>(ms) + 500.0) / 1000.0));
    return QDateTime::fromMSecsSinceEpoch(s * 1000, Qt::UTC);
}

} // namespace

// The plain transit window: progressions off.
TFmThmRchTransits::TFmThmRchTransits(TMdAstro& md, const PersonneTheme& etre, HoteTheme* hote, QWidget* parent)
    : TFmThmRchTransits(md, etre, false, hote, parent)
{
}

TFmThmRchTransits::TFmThmRchTransits(TMdAstro& md, const PersonneTheme& etre, bool progressions, HoteTheme* hote,
                                     QWidget* parent)
    : TFmRecherche(md, etre, progressions ? 19 : 18, hote, parent), progressions_(progressions)
{
    setObjectName(progressions ? QStringLiteral("FmThmRchProgress") : QStringLiteral("FmThmRchTransits"));
    setWindowTitle(TitreRecherche() + QStringLiteral(" de ") + NomAffiche(etre));
    // The widgets must exist before the lists are filled, and the lists before the selection is
    // checked. Setting the start date emits dateChanged, which already needs grdInformation_.
    Construire();
    RemplirListes();
    // Defaults: from today to the same day N years later, the conjunction only, no limit.
    const QDate aujourdhui = QDate::currentDate();
    dtpDebut_->setDate(aujourdhui);
    // Ten years ahead for progressions, one year for transits.
    dtpFin_->setDate(MemeJour(aujourdhui, progressions ? 10 : 1));
    DefinirSelection(SelectionTransitsParDefaut(progressions));
    // Called explicitly because dateChanged does not fire when the date set is the one the editor
    // already holds.
    RemplirInformation();
}

QString TFmThmRchTransits::TitreRecherche() const
{
    return progressions_ ? QStringLiteral("Rch. Progress. second. sur natal") : QStringLiteral("Rch. Transits sur natal");
}

QString TFmThmRchTransits::MessageImpression() const
{
    return QStringLiteral("Non implémenté, utiliser l'export vers Excel");
}

void TFmThmRchTransits::Construire()
{
    auto* racine = new QVBoxLayout(this);
    auto* dates = new QHBoxLayout;
    auto* lblDu = new QLabel(QStringLiteral("Du"), this);
    lblDu->setObjectName(QStringLiteral("LblDebut"));
    dtpDebut_ = new QDateEdit(this);
    dtpDebut_->setObjectName(QStringLiteral("DtpDebut"));
    auto* lblAu = new QLabel(QStringLiteral("au"), this);
    lblAu->setObjectName(QStringLiteral("LblFin"));
    dtpFin_ = new QDateEdit(this);
    dtpFin_->setObjectName(QStringLiteral("DtpFin"));
    for (QDateEdit* d : {dtpDebut_, dtpFin_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(FormatDateCourte());
        d->setDateRange(QDate(1600, 1, 1), QDate(3999, 12, 31));
    }
    lblEnCours_ = new QLabel(this);
    lblEnCours_->setObjectName(QStringLiteral("LblEnCours"));
    dates->addWidget(lblDu);
    dates->addWidget(dtpDebut_);
    dates->addWidget(lblAu);
    dates->addWidget(dtpFin_);
    dates->addWidget(lblEnCours_, 1);
    racine->addLayout(dates);
    racine->addWidget(Progression());

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PgcTransits"));
    racine->addWidget(pages_, 1);

    // Search page: the five check lists, the stop limit and the buttons.
    pageRecherche_ = new QWidget(pages_);
    pageRecherche_->setObjectName(QStringLiteral("TsRecherche"));
    auto* grille = new QGridLayout(pageRecherche_);
    const QString titres[5] = {progressions_ ? QStringLiteral("Progressions de") : QStringLiteral("Transits de"),
                               QStringLiteral("Aspects"), QStringLiteral("Sur astres natals"),
                               QStringLiteral("Sur cuspides natales"), QStringLiteral("Sur début de signe")};
    const char* const noms[5] = {"ClbMobiles", "ClbAspects", "ClbNatals", "ClbCuspides", "ClbSignes"};
    for (int i = 0; i < 5; ++i) {
        auto* titre = new QLabel(titres[i], pageRecherche_);
        // The label's name replaces the list name's three-letter prefix: "ClbMobiles" gives
        // "LblMobiles".
        titre->setObjectName(QStringLiteral("Lbl") + QString::fromLatin1(noms[i] + 3));
        clb_[i] = new QListWidget(pageRecherche_);
        clb_[i]->setObjectName(QString::fromLatin1(noms[i]));
        grille->addWidget(titre, 0, i);
        grille->addWidget(clb_[i], 1, i);
        MenuListe(clb_[i], i);
        // Any check change re-evaluates whether Marche can be pressed.
        connect(clb_[i], &QListWidget::itemChanged, this, [this] { ActualiserMarche(); });
    }
    auto* bas = new QHBoxLayout;
    cbxActif_ = new QCheckBox(QStringLiteral("Actif"), pageRecherche_);
    cbxActif_->setObjectName(QStringLiteral("CbxActif"));
    auto* lblLimite = new QLabel(QStringLiteral("Maximum lignes"), pageRecherche_);
    lblLimite->setObjectName(QStringLiteral("LblLimite"));
    edLimite_ = new QLineEdit(QStringLiteral("1000"), pageRecherche_);
    edLimite_->setObjectName(QStringLiteral("EdLimite"));
    // At most nine digits; LireLimite reads this text when a run starts.
    edLimite_->setMaxLength(9);
    btsMarche_ = new QPushButton(QStringLiteral("Marche"), pageRecherche_);
    btsMarche_->setObjectName(QStringLiteral("BtsMarche"));
    btsArret_ = new QPushButton(QStringLiteral("Arrêt"), this);
    btsArret_->setObjectName(QStringLiteral("BtsArret"));
    btsArret_->setEnabled(false);
    bas->addWidget(lblLimite);
    bas->addWidget(edLimite_);
    bas->addWidget(cbxActif_);
    bas->addStretch(1);
    bas->addWidget(btsMarche_);
    // "Arrêt" stays outside the search page, which is disabled during the run.
    dates->addWidget(btsArret_);
    grille->addLayout(bas, 2, 0, 1, 5);
    pages_->addTab(pageRecherche_, QStringLiteral("Recherche"));
    connect(btsMarche_, &QPushButton::clicked, this, &TFmThmRchTransits::BtsMarcheClick);
    // Stopping is handled by the base window, which the run sees through PasSuivant.
    connect(btsArret_, &QPushButton::clicked, this, &TFmRecherche::BtsArretClick);

    // Results page.
    modele_ = new ModeleTransits(progressions_, this);
    grdResultats_ = CreerGrilleResultats(pages_, modele_);
    connect(grdResultats_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFmThmRchTransits::TrierColonne);
    connect(grdResultats_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { OuvrirThemeLigne(i.row()); });
    pages_->addTab(grdResultats_, QStringLiteral("Résultats"));

    pmResultats_ = new QMenu(this);
    pmResultats_->setObjectName(QStringLiteral("PmResultats"));
    QAction* tracer = pmResultats_->addAction(QStringLiteral("Tracer le thème natal à cette date"));
    tracer->setObjectName(QStringLiteral("MniTracerTheme"));
    connect(tracer, &QAction::triggered, this, [this] { OuvrirThemeLigne(grdResultats_->currentIndex().row()); });
    AjouterCopieDate(pmResultats_, [this] { return DateLigne(grdResultats_->currentIndex().row()); });
    connect(pmResultats_, &QMenu::aboutToShow, this,
            [this, tracer] { tracer->setEnabled(DateLigne(grdResultats_->currentIndex().row()).has_value()); });
    AttacherMenu(grdResultats_, pmResultats_);

    // Information page: the daily speeds at the start date and the precision shown.
    grdInformation_ = new QTableWidget(pages_);
    grdInformation_->setObjectName(QStringLiteral("GrdInformation"));
    grdInformation_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pages_->addTab(grdInformation_, QStringLiteral("Information"));
    // The speeds on the information page depend on the start date, so they are recalculated
    // whenever it changes.
    connect(dtpDebut_, &QDateEdit::dateChanged, this, [this] { RemplirInformation(); });
}

void TFmThmRchTransits::RemplirListes()
{
    // The moving list and the natal list both hold the bodies.
    const QStringList* listes[5] = {&NomsAstres(), &NomsAspects(), &NomsAstres(), &NomsCuspides(), &NomsSignes()};
    for (int i = 0; i < 5; ++i) {
        // Blocks itemChanged while items are added and checked, so ActualiserMarche does not run
        // for each of them.
        const QSignalBlocker bloque(clb_[i]);
        clb_[i]->clear();
        for (const QString& t : *listes[i]) {
            auto* item = new QListWidgetItem(t, clb_[i]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(Qt::Unchecked);
        }
    }
}

void TFmThmRchTransits::MenuListe(QListWidget* liste, int indice)
{
    auto* menu = new QMenu(liste);
    // The menu's name replaces the list name's three-letter prefix: "ClbAspects" gives
    // "PmAspects".
    menu->setObjectName(QStringLiteral("Pm") + liste->objectName().mid(3));
    const auto item = [&](const char* nom, const QString& texte, std::function<void()> action) {
        QAction* a = menu->addAction(texte);
        a->setObjectName(QString::fromLatin1(nom));
        connect(a, &QAction::triggered, this, std::move(action));
    };
    item("MniToutSelectionner", QStringLiteral("Tout sélectionner"), [this, liste] { SelectionnerTout(liste, true); });
    item("MniToutDeselectionner", QStringLiteral("Tout désélectionner"), [this, liste] { SelectionnerTout(liste, false); });
    // The two body lists, moving and natal, get the bodies and fictitious points presets.
    if (indice == 0 || indice == 2) {
        menu->addSeparator();
        item("MniAstres", QStringLiteral("Astres"), [this, liste] { SelectionnerIndices(liste, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}); });
        item("MniPointsFictifs", QStringLiteral("Points fictifs"), [this, liste] { SelectionnerIndices(liste, {10, 11, 12, 13}); });
    }
    if (indice == 0) {
        // Slow: indices 5..11, Jupiter through Noeud sud. Fast: the Sun to Mars plus Lilith and
        // Part de fortune.
        item("MniTransitsLents", QStringLiteral("Transits lents"),
             [this, liste] { SelectionnerIndices(liste, {5, 6, 7, 8, 9, 10, 11}); });
        item("MniTransitsRapides", QStringLiteral("Transits rapides"),
             [this, liste] { SelectionnerIndices(liste, {0, 1, 2, 3, 4, 12, 13}); });
        if (progressions_)
            item("MniProgressions", QStringLiteral("Progressions"), [this, liste] { SelectionnerIndices(liste, {0, 1, 2, 3, 13}); });
    }
    if (indice == 1) {
        menu->addSeparator();
        item("MniAspectsMajeurs", QStringLiteral("Aspects majeurs"), [this, liste] { SelectionnerIndices(liste, {0, 4, 6, 7, 11}); });
        item("MniAspectsMineurs", QStringLiteral("Aspects mineurs"),
             [this, liste] { SelectionnerIndices(liste, {1, 2, 3, 5, 8, 9, 10}); });
    }
    liste->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(liste, &QListWidget::customContextMenuRequested, menu,
            [menu, liste](const QPoint& p) { menu->popup(liste->viewport()->mapToGlobal(p)); });
}

void TFmThmRchTransits::SelectionnerTout(QListWidget* liste, bool coche)
{
    for (int i = 0; i < liste->count(); ++i)
        liste->item(i)->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
}

// Replaces the selection: items not listed are unchecked, and indices past the list's end are
// ignored.
void TFmThmRchTransits::SelectionnerIndices(QListWidget* liste, const QList<int>& indices)
{
    for (int i = 0; i < liste->count(); ++i)
        liste->item(i)->setCheckState(indices.contains(i) ? Qt::Checked : Qt::Unchecked);
}

// clb_ index i maps to a fixed field: 0 moving bodies, 1 aspects, 2 natal bodies, 3 cusps, 4
// signs.
SelectionTransits TFmThmRchTransits::Selection() const
{
    SelectionTransits s;
    s.Mobiles = Cochees<NbAstres>(clb_[0]);
    s.Aspects = Cochees<NbAspects>(clb_[1]);
    s.Natals = Cochees<NbAstres>(clb_[2]);
    s.Cuspides = Cochees<NbMaisons>(clb_[3]);
    s.Signes = Cochees<NbSignes>(clb_[4]);
    return s;
}

void TFmThmRchTransits::DefinirSelection(const SelectionTransits& s)
{
    Cocher(clb_[0], s.Mobiles);
    Cocher(clb_[1], s.Aspects);
    Cocher(clb_[2], s.Natals);
    Cocher(clb_[3], s.Cuspides);
    Cocher(clb_[4], s.Signes);
    // Run once more after all lists are set, which also covers a selection that changes no item.
    ActualiserMarche();
}

void TFmThmRchTransits::ActualiserMarche()
{
    const SelectionTransits s = Selection();
    // Needs no run in progress, one moving body, one aspect, and at least one target among natal
    // bodies, cusps or signs.
    btsMarche_->setEnabled(!EnCours() && UnSeul(s.Mobiles) && UnSeul(s.Aspects) &&
                           (UnSeul(s.Natals) || UnSeul(s.Cuspides) || UnSeul(s.Signes)));
}

void TFmThmRchTransits::RemplirInformation()
{
    // Moon and Part de fortune get hourly precision in transits; in progressions every body gets
    // "15 jours".
    const QString precisionLune = progressions_ ? QStringLiteral("15 jours") : QStringLiteral("Heure");
    const QString precision = progressions_ ? QStringLiteral("15 jours") : QStringLiteral("Jour");
    grdInformation_->clear();
    grdInformation_->setRowCount(static_cast<int>(NbAstres));
    grdInformation_->setVerticalHeaderLabels(NomsAstres());
    if (progressions_) {
        grdInformation_->setColumnCount(1);
        grdInformation_->setHorizontalHeaderLabels({QStringLiteral("Précision du résultat")});
    } else {
        grdInformation_->setColumnCount(2);
        grdInformation_->setHorizontalHeaderLabels(
            {QStringLiteral("Pas journalier au") + QLatin1Char(' ') + dtpDebut_->date().toString(FormatDateCourte()),
             QStringLiteral("Précision du résultat")});
    }
    ParAstre<double> vitesses{};
    ParAstre<bool> tous{};
    tous.fill(true);
    bool calculees = true;
    try {
        const ParametresTheme reglages = LireParametresTheme(SourceReglagesReg(), TypeTheme());
        // Speeds of all bodies at 0h on the start date, with the retrograde options and the Lilith
        // setting of the current chart settings.
        CalVitesses(tous, OptionsRetro{reglages.RetroNoeuds, reglages.RetroLilith}, vitesses, reglages.LilithCal,
                    DateHeureDepuis(DateHeure(dtpDebut_->date(), QTime(0, 0))));
    } catch (const std::exception&) {
        // A failed calculation leaves the speed cells empty, while the precision column is still
        // filled.
        calculees = false;
    }
    for (int i = 0; i < static_cast<int>(NbAstres); ++i) {
        const QString p = (i == plLun || i == plFor) ? precisionLune : precision;
        if (progressions_) {
            grdInformation_->setItem(i, 0, new QTableWidgetItem(p));
            continue;
        }
        QString v;
        if (calculees) {
            const double d = vitesses[static_cast<std::size_t>(i)];
            // A negative speed is shown with " R".
            v = Q(TexteSigneSecondes(DecimalVersDMMSS(Degres(d)))) + (d < 0.0 ? QStringLiteral(" R") : QString());
        }
        grdInformation_->setItem(i, 0, new QTableWidgetItem(v));
        grdInformation_->setItem(i, 1, new QTableWidgetItem(p));
    }
    grdInformation_->resizeColumnsToContents();
}

QString TFmThmRchTransits::Journal(const QString& texte) const
{
    // Prefix of the log lines of the run, with the window title.
    return QStringLiteral("[TFmThmTransits.BtsMarcheClick] (") + windowTitle() + QStringLiteral(") ") + texte;
}

void TFmThmRchTransits::BtsMarcheClick()
{
    // Leaves without a message when a run is active, the selection is incomplete, or the limit
    // cannot be read.
    if (EnCours())
        return;
    const SelectionTransits selection = Selection();
    if (!UnSeul(selection.Mobiles) || !UnSeul(selection.Aspects) ||
        !(UnSeul(selection.Natals) || UnSeul(selection.Cuspides) || UnSeul(selection.Signes)))
        return;
    const std::optional<long> lue = LireLimite(cbxActif_, edLimite_);
    if (!lue)
        return;
    const long limite = *lue;
    const QDate debut = dtpDebut_->date(), fin = dtpFin_->date();
    // Equal start and end dates are accepted.
    if (fin < debut) {
        MessageJournal(QStringLiteral("La date de fin précède la date de début."), TypeMessage::Avertissement,
                       BoutonsMessage::Ok);
        return;
    }

    TableRecherches table(md_);
    QList<ResultatTransit> enAttente;
    qint32 ligne = 0;
    const QString ecriture = QStringLiteral("Erreur lors de l'écriture du résultat dans la table.");
    // Writes the queued rows in one call, reporting each row that fails to write, then empties the
    // queue.
    const auto vider = [&] {
        table.EcrireResultats(enAttente, [&](int, const QString& erreur) {
            Signaler(ecriture + QLatin1Char('\n') + erreur, Journal(ecriture + QLatin1Char('\n') + erreur));
        });
        enAttente.clear();
    };

    // The search page and the dates stay disabled for the whole run, while the stop button becomes
    // active.
    pageRecherche_->setEnabled(false);
    dtpDebut_->setEnabled(false);
    dtpFin_->setEnabled(false);
    btsArret_->setEnabled(true);
    try {
        // The chart settings as they are now, and the natal chart they give.
        Theme th;
        th.Reglages = LireParametresTheme(SourceReglagesReg(), TypeTheme());
        InitThemeNatal(th, etre_, DateHeureDepuis(DateHeure(debut, QTime(0, 0))), TypeTheme());
        CalTheme(th);
        // The natal positions the search measures against, built from the chart settings read at
        // this moment.
        const NatalRecherche natal = NatalDuTheme(th);

        RechercheTransits r;
        r.Progressions = progressions_;
        r.Debut = DateHeureDepuis(DateHeure(debut, QTime(0, 0)));
        r.Fin = DateHeureDepuis(DateHeure(fin, QTime(0, 0)));
        r.Selection = selection;
        r.Limite = limite;

        idTheme_ = table.NouveauIdTheme();
        DefinitionTransits def;
        def.IdTheme = idTheme_;
        def.Personne = PersonneDeRecherche(etre_);
        def.DateDebut = QDateTimeDepuis(r.Debut);
        def.DateFin = QDateTimeDepuis(r.Fin);
        def.Transits = selection.Mobiles;
        def.Aspects = selection.Aspects;
        def.SurPlanetes = selection.Natals;
        def.SurMaisons = selection.Cuspides;
        def.SurSignes = selection.Signes;
        // The definition is written before the search; if writing it throws, the catch below
        // reports it and no search runs.
        table.EcrireDefinition(def);

        const double tDebut = DateHeureVersT(r.Debut), tFin = DateHeureVersT(r.Fin);
        const double pas = progressions_ ? PasProgressions : PasTransits;
        // The number of steps for progress: in progression mode it is counted in progressed time
        // between the two dates, otherwise in real time between them.
        DebutRecherche(progressions_ ? NombrePas(TProgresse(tDebut, natal.SiecleNatal), TProgresse(tFin, natal.SiecleNatal), pas)
                                     : NombrePas(tDebut, tFin, pas));
        QElapsedTimer depuisEcriture;
        depuisEcriture.start();
        const auto continuer = [&](double dateHeure) {
            QString texte = TexteDateHeure(QDateTimeDepuis(dateHeure));
            // Progression mode shows the progressed date first, then the real date in parentheses.
            if (progressions_)
                texte = TexteDateHeure(QDateTimeDepuis(TVersDateHeure(TProgresse(DateHeureVersT(dateHeure), natal.SiecleNatal)))) +
                        QStringLiteral(" (") + texte + QLatin1Char(')');
            lblEnCours_->setText(texte);
            // Rows go to the table in batches: one transaction each, none held while the
            // user interface runs.
            if (!enAttente.isEmpty() && (enAttente.size() >= 500 || depuisEcriture.elapsed() > 250)) {
                // Example: 120 rows queued and 300 ms since the last write causes a write; 499
                // rows after 100 ms do not.
                vider();
                depuisEcriture.restart();
            }
            // The result of PasSuivant() tells the search whether to go on.
            return PasSuivant();
        };
        const auto sortie = [&](const PassageTransit& p) {
            ResultatTransit res;
            res.IdTheme = idTheme_;
            // Row numbers start at 1 in the order rows are found, so sorting on column 0 gives
            // back the search order.
            res.IdLigne = ++ligne;
            // In progression mode the step's end is converted back to real time before it is
            // shown.
            const double tAffiche = progressions_ ? TReelDeProgresse(p.TFinPas, natal.SiecleNatal) : p.TFinPas;
            const QDateTime quand = SecondeProche(TVersDateHeure(tAffiche));
            res.Date = quand.date();
            // Only in transit mode, and only for Moon and Part de fortune, is a time stored; other
            // rows keep a date alone.
            if (!progressions_ && (p.Astre == plLun || p.Astre == plFor))
                res.Heure = quand.time();
            res.Transit = Q(TexteAstreTransit(p.Astre));
            res.Retro = p.Retro;
            res.Aspect = Q(NomAspect(p.Aspect));
            res.PointTheme = Q(TextePointTheme(p.Cible));
            enAttente << res;
        };
        ChercheTransits(natal, r, sortie, continuer);
        // Writes the rows found after the last progress call.
        vider();
    } catch (const std::exception& e) {
        try {
            // Rows found before the error are still written; if this write fails too, its error is
            // dropped.
            vider();
        } catch (const std::exception&) {
            // The run's error is the one shown.
        }
        const QString texte = QStringLiteral("Erreur pendant la recherche.") + QLatin1Char('\n') + QString::fromUtf8(e.what());
        Signaler(texte, Journal(texte));
    }
    // The window is restored the same way whether the run ended normally, was stopped, or failed.
    FinRecherche();
    lblEnCours_->clear();
    btsArret_->setEnabled(false);
    pageRecherche_->setEnabled(true);
    dtpDebut_->setEnabled(true);
    dtpFin_->setEnabled(true);
    ActualiserMarche();
    colonneTri_ = -1;
    descendant_ = false;
    AfficherResultats();
    // Switches to the results tab after each run.
    pages_->setCurrentWidget(grdResultats_);
}

void TFmThmRchTransits::AfficherResultats()
{
    QString colonne;
    // Column indices outside 0..6 mean no sort, and so does the date column in progression mode.
    if (colonneTri_ >= 0 && colonneTri_ < 7 && !(progressions_ && colonneTri_ == ColDate))
        colonne = QString::fromLatin1(ChampsGrille[colonneTri_]);
    try {
        modele_->setQuery(TableRecherches(md_).ResultatsTransits(idTheme_, colonne, descendant_));
        while (modele_->canFetchMore())
            modele_->fetchMore();
    } catch (const ErreurBase& e) {
        Signaler(e.texte(), TexteErreur("TFmThmTransits.AfficherResultats", e.texte()));
        return;
    }
    const QString titres[7] = {QStringLiteral("N° ligne"), progressions_ ? QStringLiteral("Mois Année") : QStringLiteral("Date TU"),
                               QStringLiteral("Heure TU"), QStringLiteral("Astre"),  QStringLiteral("R"),
                               QStringLiteral("Aspect"),   QStringLiteral("Sur point")};
    for (int i = 0; i < 7; ++i)
        modele_->setHeaderData(i, Qt::Horizontal, titres[i]);
    // Progression rows have no time, so that column is hidden there.
    grdResultats_->setColumnHidden(ColHeure, progressions_);
    MarquerTri(grdResultats_, colonne.isEmpty() ? -1 : colonneTri_, descendant_);
    grdResultats_->resizeColumnsToContents();
}

void TFmThmRchTransits::TrierColonne(int colonne)
{
    if (EnCours())
        return;
    // The month and year of the progressions are calculated: they remove the sort.
    if (progressions_ && colonne == ColDate)
        colonne = -1;
    // The direction flips only when the same valid column is clicked again; -1 clears the sort and
    // resets it to ascending.
    descendant_ = colonne >= 0 && colonne == colonneTri_ && !descendant_;
    colonneTri_ = colonne;
    AfficherResultats();
}

int TFmThmRchTransits::NombreLignesAffichees() const
{
    return modele_->rowCount();
}

std::optional<double> TFmThmRchTransits::DateLigne(int ligne) const
{
    if (ligne < 0 || ligne >= modele_->rowCount())
        return std::nullopt;
    // Raw stored date and time, read without the display formatting of ModeleTransits.
    const QDate d = LitDate(modele_->QSqlQueryModel::data(modele_->index(ligne, ColDate)));
    if (!d.isValid())
        return std::nullopt;
    const QTime h = LitHeure(modele_->QSqlQueryModel::data(modele_->index(ligne, ColHeure)));
    // A row with no readable time is taken at 0h on its date.
    return DateHeureDepuis(DateHeure(d, h.isValid() ? h : QTime(0, 0)));
}

void TFmThmRchTransits::OuvrirThemeLigne(int ligne)
{
    if (const std::optional<double> d = DateLigne(ligne))
        OuvrirNatalALaDate(*d);
}

QStringList TFmThmRchTransits::LignesExport() const
{
    QStringList l = EnteteExport(etre_, 9, false);
    l << QStringLiteral(" ") << TitreRecherche() << QStringLiteral(" ");
    for (int i = 0; i < modele_->rowCount(); ++i) {
        const auto cellule = [&](int c) { return modele_->data(modele_->index(i, c), Qt::DisplayRole).toString(); };
        // Fields in order: row number, time, date, then body (padded to 7), retrograde mark (1),
        // aspect (12) and target, tab separated; the time column is exported even in progression
        // mode, where it is hidden.
        l << cellule(0) + QLatin1Char('\t') + cellule(ColHeure) + QLatin1Char('\t') + cellule(ColDate) + QLatin1Char('\t') +
                 Cadre(cellule(3), 7) + QLatin1Char('\t') + Cadre(cellule(4), 1) + QLatin1Char('\t') +
                 Cadre(cellule(5), 12) + QLatin1Char('\t') + cellule(6);
    }
    return l;
}

const QAbstractItemModel* TFmThmRchTransits::ModeleExport() const
{
    // The export model is the same model the grid shows, with its current sort.
    return modele_;
}

} // namespace kelvarinth
