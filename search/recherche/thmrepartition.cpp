/*
 * Turns a chart into its distribution window. The constructor copies the chart, gives it the
 * distribution code from CodeRepartition, makes the ten planets visible and casts the chart again
 * when some were hidden, lays out the counts table and the element-by-quality table beside the pie
 * panel, then fills them. Remplir counts again from th_ and rewrites the pies and both tables;
 * Executer only reads the distribution mode again before it. The order of Familles must match the
 * order of the count arrays in Remplir.
 */
#include "search/recherche/thmrepartition.h"

#include "calc/names.h"
#include "chart/pipeline.h"
#include "settings/chartsettings.h"
#include "shell/detailleur/repartitiondetailleur.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {

// The first two families also give the headers of the element-by-quality table.
struct Famille {
    const char* nom;
    QStringList classes;
};

const Famille Familles[] = {
    {"Elément", {"Feu", "Terre", "Air", "Eau"}},
    {"Qualité", {"Cardinal", "Fixe", "Mutable"}},
    {"Polarité", {"Masculin", "Féminin"}},
    {"Succession", {"Angulaire", "Succédente", "Cadente"}},
    {"Luminosité", {"Diurne", "Nocturne"}},
    {"Orientation", {"Orientale", "Occidentale"}},
};

// Without Qt::ItemIsEditable among the flags the cell cannot be edited; counts are aligned to the
// right.
QTableWidgetItem* Cellule(const QString& texte, bool nombre = false)
{
    auto* c = new QTableWidgetItem(texte);
    c->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (nombre)
        c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return c;
}

} // namespace

int TFmThmRepartition::CodeRepartition(int type)
{
    switch (type) {
    case 0: case 1: case 2: case 3: case 25: return 26;
    case 9: return 27;
    case 16: return 28;
    case 17: return 29;
    case 4: case 41: return 30;
    case 7: case 8: case 42: return 31;
    case 5: return 32;
    // Types 11 to 15 map in order onto 33 to 37: type 13 gives 33 + 2 = 35.
    case 11: case 12: case 13: case 14: case 15: return 33 + (type - 11);
    default: return -1;
    }
}

TFmThmRepartition::TFmThmRepartition(const Theme& source, QWidget* parent) : QWidget(parent), th_(source)
{
    setObjectName(QStringLiteral("FmThmRepartition"));
    setAttribute(Qt::WA_DeleteOnClose);
    const int code = CodeRepartition(source.TypeTheme);
    // A chart with no distribution code (-1) gets 26, the natal table's code.
    th_.TypeTheme = static_cast<std::uint8_t>(code >= 0 ? code : 26);
    th_.Rapport = nullptr;
    // The ten planets are counted even where the chart hides some: a chart cast at one
    // instant and place is cast again with them (a composite's midpoints cannot be).
    bool caches = false;
    // caches records whether any planet was hidden before all are made visible; a chart where none
    // was hidden keeps the positions copied from the source.
    for (std::size_t i = 0; i < NbPlanetes; ++i) {
        caches = caches || !th_.Reglages.AstresVisibles[i];
        th_.Reglages.AstresVisibles[i] = true;
    }
    if (caches && source.TypeTheme != 5)
        CalTheme(th_);
    setWindowTitle(QStringLiteral("Répartition"));

    pies_ = new TRepartitionDetailleur(this);
    gdCompte_ = new QTableWidget(0, 3, this);
    gdCompte_->setObjectName(QStringLiteral("GdCompte"));
    gdCompte_->setHorizontalHeaderLabels({QStringLiteral("Famille"), QStringLiteral("Classe"), QStringLiteral("Nombre")});
    gdCompte_->verticalHeader()->hide();
    gdCompte_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Four rows for the elements and three columns for the qualities, labelled from Familles[0]
    // and Familles[1].
    gdElementQualite_ = new QTableWidget(4, 3, this);
    gdElementQualite_->setObjectName(QStringLiteral("GdElementQualite"));
    gdElementQualite_->setHorizontalHeaderLabels(Familles[1].classes);
    gdElementQualite_->setVerticalHeaderLabels(Familles[0].classes);
    gdElementQualite_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* tables = new QVBoxLayout;
    // Stretch factors: the counts table takes three parts to the element table's one, and the
    // tables two parts to the pies' three.
    tables->addWidget(gdCompte_, 3);
    tables->addWidget(gdElementQualite_, 1);
    auto* h = new QHBoxLayout(this);
    h->addLayout(tables, 2);
    h->addWidget(pies_, 3);
    Remplir();
}

void TFmThmRepartition::Executer(CommandeEnfant c)
{
    if (c != CommandeEnfant::MettreAJour)
        return;
    // Only the distribution mode is taken from the current settings; the rest of th_ is kept and
    // the chart is not cast again.
    th_.Reglages.ModeRepartition = LireParametresTheme(th_.TypeTheme).ModeRepartition;
    Remplir();
}

void TFmThmRepartition::Remplir()
{
    compte_ = CompteRepartition(th_);
    pies_->Remplir(compte_);
    // valeurs[f] belongs to Familles[f], and each array needs at least as many entries as that
    // family has classes.
    const int* valeurs[] = {compte_.Elements.data(),    compte_.Qualites.data(),     compte_.Polarites.data(),
                            compte_.Successions.data(), compte_.Luminosites.data(), compte_.Orientations.data()};
    // All rows are dropped so that each call rebuilds the table from empty.
    gdCompte_->setRowCount(0);
    for (int f = 0; f < 6; ++f) {
        // The house families have no data without houses.
        if (f >= 3 && !compte_.AvecMaisons)
            break;
        for (int k = 0; k < Familles[f].classes.size(); ++k) {
            const int r = gdCompte_->rowCount();
            gdCompte_->insertRow(r);
            // The family's name appears only on its first class row.
            gdCompte_->setItem(r, 0, Cellule(k == 0 ? QString::fromUtf8(Familles[f].nom) : QString()));
            gdCompte_->setItem(r, 1, Cellule(Familles[f].classes[k]));
            gdCompte_->setItem(r, 2, Cellule(QString::number(valeurs[f][k]), true));
        }
    }
    // Row e is the element and column q the quality, as in the headers.
    for (int e = 0; e < 4; ++e)
        for (int q = 0; q < 3; ++q)
            gdElementQualite_->setItem(e, q, Cellule(QString::number(compte_.ElementsQualites[e][q]), true));
    gdCompte_->resizeColumnsToContents();
}

} // namespace kelvarinth
