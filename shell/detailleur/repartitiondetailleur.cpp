/*
 * Builds six pie charts, each on its own tab, with slice captions and colours taken from the
 * constant tables kPies and their Tranche arrays. Remplir rebuilds every series from a
 * RepartitionTheme, keeping its start angle, hides the house-based tabs when there are no houses,
 * refreshes the button rows and stores the counts in montre_. AppliquerGraphStatique starts or
 * stops a timer from montre_ and the stored setting, and each tick turns every pie one degree.
 */
#include "shell/detailleur/repartitiondetailleur.h"

#include "settings/fmreg.h"
#include "settings/nomsreglages.h"
#include "shell/detailleur/rangeesonglets.h"

#include <QChart>
#include <QChartView>
#include <QPieSeries>
#include <QPieSlice>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <span>

namespace kelvarinth {

namespace {

struct Tranche {
    const char* libelle;
    QRgb couleur;
};

// Remplir reads count k for entry k by position, so each table's length and order must match its
// count array.
constexpr Tranche kElements[] = {{"Feu", qRgb(255, 0, 0)}, {"Terre", qRgb(0, 128, 0)},
                                 {"Air", qRgb(255, 255, 0)}, {"Eau", qRgb(0, 255, 255)}};
constexpr Tranche kQualites[] = {{"Cardinal", qRgb(255, 0, 0)}, {"Fixe", qRgb(128, 0, 0)},
                                 {"Mutable", qRgb(255, 255, 0)}};
constexpr Tranche kPolarites[] = {{"Masculin", qRgb(0, 0, 255)}, {"Féminin", qRgb(255, 0, 255)}};
constexpr Tranche kSuccessions[] = {{"Angulaire", qRgb(255, 0, 0)}, {"Succédente", qRgb(128, 0, 0)},
                                    {"Cadente", qRgb(255, 255, 0)}};
constexpr Tranche kLuminosites[] = {{"Diurne", qRgb(255, 255, 0)}, {"Nocturne", qRgb(0, 0, 128)}};
constexpr Tranche kOrientations[] = {{"Orientale", qRgb(255, 0, 255)}, {"Occidentale", qRgb(0, 0, 255)}};

struct Pie {
    const char* nom;       // object name of the tab
    const char* legende;   // caption of the tab and title of the pie
    std::span<const Tranche> tranches;
    bool maisons;          // counts houses
};

// Entry i goes with case i of Valeurs and tab i of pcRepart_; the maisons flag drives that tab's
// visibility in Remplir.
const Pie kPies[TRepartitionDetailleur::NbPies] = {
    {"TsRepElement", "Elément", kElements, false},
    {"TsRepQualite", "Qualité", kQualites, false},
    {"TsRepPolarite", "Polarité", kPolarites, false},
    {"TsRepSuccession", "Succession", kSuccessions, true},
    {"TsRepLuminosite", "Luminosité", kLuminosites, true},
    {"TsRepOrientation", "Orientation", kOrientations, true},
};

// Any index above 4 falls to Orientations.
std::span<const int> Valeurs(const RepartitionTheme& r, int i)
{
    switch (i) {
    case 0: return r.Elements;
    case 1: return r.Qualites;
    case 2: return r.Polarites;
    case 3: return r.Successions;
    case 4: return r.Luminosites;
    default: return r.Orientations;
    }
}

// Compares every field, AvecMaisons included, so Remplir can skip unchanged counts.
bool Egales(const RepartitionTheme& a, const RepartitionTheme& b)
{
    return a.Elements == b.Elements && a.Qualites == b.Qualites && a.Polarites == b.Polarites
           && a.AvecMaisons == b.AvecMaisons && a.Successions == b.Successions
           && a.Luminosites == b.Luminosites && a.Orientations == b.Orientations;
}

} // namespace

TRepartitionDetailleur::TRepartitionDetailleur(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PnRepart"));
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    pcRepart_ = new QTabWidget(this);
    pcRepart_->setObjectName(QStringLiteral("PcRepart"));
    pcRepart_->setDocumentMode(true);

    for (int i = 0; i < NbPies; ++i) {
        const Pie& p = kPies[i];
        auto* serie = new QPieSeries;
        // "TsRepElement" gives the series name "PieRepElement".
        serie->setObjectName(QString::fromLatin1(p.nom).replace(QLatin1String("Ts"), QLatin1String("Pie")));
        // Small enough that the labels outside the slices fit in a narrow panel: Qt
        // elides a label that runs past the chart ("Terre...").
        serie->setPieSize(0.45);
        auto* graphique = new QChart;
        graphique->addSeries(serie);
        graphique->legend()->hide();
        graphique->setTitle(QString::fromUtf8(p.legende));
        graphique->setBackgroundRoundness(0);
        graphique->setMargins(QMargins(2, 2, 2, 2));
        auto* vue = new QChartView(graphique);
        vue->setObjectName(QString::fromLatin1(p.nom));
        vue->setRenderHint(QPainter::Antialiasing);
        pcRepart_->addTab(vue, QString::fromUtf8(p.legende));
        vues_[std::size_t(i)] = vue;
        series_[std::size_t(i)] = serie;
    }
    // Flat button tabs on two rows: the six captions do not fit one row of the panel.
    rangees_ = new TRangeesOnglets(pcRepart_, 3, this);
    rangees_->setObjectName(QStringLiteral("PnOngletsRepart"));
    disposition->addWidget(rangees_);
    disposition->addWidget(pcRepart_);

    // Created stopped; only AppliquerGraphStatique starts it, and only once Remplir has stored
    // counts.
    tmSeries_ = new QTimer(this);
    tmSeries_->setObjectName(QStringLiteral("TmSeries"));
    tmSeries_->setInterval(IntervalleRotation);
    connect(tmSeries_, &QTimer::timeout, this, &TRepartitionDetailleur::TmSeriesTimer);
}

QString TRepartitionDetailleur::TexteTranche(const QString& libelle, int valeur, int total)
{
    // Rounded, 0 for an empty total: 1 of 3 gives lround(33.33) = 33, so "Feu 33 %"; three such
    // slices sum to 99.
    const int pourcent = total > 0 ? int(std::lround(100.0 * valeur / total)) : 0;
    return libelle + QLatin1Char(' ') + QString::number(pourcent) + QStringLiteral(" %");
}

void TRepartitionDetailleur::Remplir(const RepartitionTheme& compte)
{
    // The first call always proceeds, since montre_ starts empty; equal counts leave slices and
    // rotation untouched.
    if (montre_ && Egales(*montre_, compte))
        return;
    // Stopped during the rebuild; AppliquerGraphStatique below restarts it if allowed.
    tmSeries_->stop();
    for (int i = 0; i < NbPies; ++i) {
        const Pie& p = kPies[i];
        QPieSeries* serie = series_[std::size_t(i)];
        const std::span<const int> valeurs = Valeurs(compte, i);
        int total = 0;
        for (int v : valeurs)
            total += v;
        // The start angle stays where the rotation left it.
        const qreal debut = serie->pieStartAngle();
        serie->clear();
        for (std::size_t k = 0; k < p.tranches.size(); ++k) {
            const QString libelle = QString::fromUtf8(p.tranches[k].libelle);
            auto* tranche = new QPieSlice(TexteTranche(libelle, valeurs[k], total), valeurs[k]);
            tranche->setColor(QColor::fromRgb(p.tranches[k].couleur));
            tranche->setBorderColor(Qt::black);
            // An empty slice has no room for its label.
            tranche->setLabelVisible(valeurs[k] > 0);
            serie->append(tranche);
        }
        // The end follows the start by a full turn: a start of 90 spans 90 to 450 degrees.
        serie->setPieStartAngle(debut);
        serie->setPieEndAngle(debut + 360.0);
        // The tab bar sends no signal for visibility, hence the explicit Actualiser after the
        // loop.
        pcRepart_->setTabVisible(i, !p.maisons || compte.AvecMaisons);
    }
    rangees_->Actualiser();
    montre_ = compte;
    AppliquerGraphStatique();
}

void TRepartitionDetailleur::AppliquerGraphStatique()
{
    // Stops when nothing is shown yet or "GraphStatique" reads true; starts only an idle timer, so
    // a running one keeps its pace.
    if (!montre_ || TFmReg().Lire(reg::GraphStatique))
        tmSeries_->stop();
    else if (!tmSeries_->isActive())
        tmSeries_->start();
}

void TRepartitionDetailleur::TmSeriesTimer()
{
    for (QPieSeries* serie : series_) {
        // fmod wraps the angle: from 359.5 the next start is 0.5.
        const qreal debut = std::fmod(serie->pieStartAngle() + 1.0, 360.0);
        serie->setPieStartAngle(debut);
        serie->setPieEndAngle(debut + 360.0);
    }
}

} // namespace kelvarinth
