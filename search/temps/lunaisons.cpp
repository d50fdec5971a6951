/*
 * The natal lunations window. It computes the lunations once from the person's natal data and
 * fills one grid with the five new moons, plus one tab per lunation with its eight phases. Every
 * cell carries the real and the progressed date in item roles, and the row menu copies either date
 * into the host's memo slots. The menu reads the grid last right-clicked. The "Thème" buttons hand
 * a lunation index to an opener installed elsewhere. The text export writes the lunation grid,
 * then each phase grid, as tab-separated lines.
 */
#include "search/temps/lunaisons.h"

#include "calc/names.h"
#include "calc/timeangles.h"
#include "data/dateformats.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"
#include "search/temps/exporttexte.h"
#include "search/temps/rchphasenat.h"
#include "settings/journal.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {

// Two item roles above Qt::UserRole, so the dates ride along with the displayed text in every
// cell.
constexpr int RoleReelle = Qt::UserRole + 1;
constexpr int RoleProgressee = Qt::UserRole + 2;

TFmThmLunaisons::OuvreurLunaison& Ouvreur()
{
    // A single opener shared by all lunation windows; it stays empty until DefinirOuvreurLunaison
    // is called.
    static TFmThmLunaisons::OuvreurLunaison o;
    return o;
}

const QStringList& NomsLunaisons()
{
    // Indexed by lunation k. These names label the rows, the buttons and the tabs, so index 0 is
    // the lunation before birth.
    static const QStringList l = {QStringLiteral("Antérieure"), QStringLiteral("Première"), QStringLiteral("Deuxième"),
                                  QStringLiteral("Troisième"), QStringLiteral("Quatrième")};
    return l;
}

QTableWidget* Grille(QWidget* parent, const QString& nom, const QStringList& titres, int lignes)
{
    auto* g = new QTableWidget(lignes, static_cast<int>(titres.size()), parent);
    g->setObjectName(nom);
    g->setHorizontalHeaderLabels(titres);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setVisible(false);
    return g;
}

// One row: its name, the real and progressed dates, the age, then the positions.
void Remplir(QTableWidget* g, int ligne, const QString& nom, const MomentLunaison& m, const QStringList& positions)
{
    // There are four fixed cells, then the positions: the lunation grid passes one and gets 5
    // columns, while the phase grids pass two and get 6.
    QStringList cellules = {nom, TexteDateHeure(QDateTimeDepuis(m.dateReelle)),
                            TexteDateHeure(QDateTimeDepuis(m.dateProgressee)), QString::number(m.age)};
    cellules << positions;
    for (int c = 0; c < cellules.size(); ++c) {
        auto* item = new QTableWidgetItem(cellules[c]);
        // Every cell of the row carries both dates, so a row's dates do not depend on which column
        // is read.
        item->setData(RoleReelle, m.dateReelle);
        item->setData(RoleProgressee, m.dateProgressee);
        g->setItem(ligne, c, item);
    }
}

} // namespace

void TFmThmLunaisons::DefinirOuvreurLunaison(OuvreurLunaison ouvreur)
{
    Ouvreur() = std::move(ouvreur);
}

TFmThmLunaisons::TFmThmLunaisons(TMdAstro& md, const PersonneTheme& etre, HoteTheme* hote, QWidget* parent)
    : TFmRecherche(md, etre, TypeListeLunaisons, hote, parent)
{
    setObjectName(QStringLiteral("FmThmLunaisons"));
    // TitreRecherche is virtual, but this call is resolved to this class's version, which needs no
    // member state.
    setWindowTitle(TitreRecherche() + QStringLiteral(" de ") + NomAffiche(etre));
    auto* racine = new QVBoxLayout(this);
    grdLunaisons_ = Grille(this, QStringLiteral("GrdLunaisons"),
                           {QStringLiteral("Lunaison"), QStringLiteral("Date réelle"), QStringLiteral("Date progressée"),
                            QStringLiteral("Age"), QStringLiteral("Soleil-Lune")},
                           static_cast<int>(NbLunaisons));
    racine->addWidget(grdLunaisons_);
    auto* boutons = new QHBoxLayout;
    for (int k = 0; k < static_cast<int>(NbLunaisons); ++k) {
        btnTheme_[k] = new QPushButton(QStringLiteral("Thème") + QLatin1Char(' ') + NomsLunaisons()[k], this);
        btnTheme_[k]->setObjectName(QStringLiteral("BtnTheme%1").arg(k));
        // The opener is read only here, so a window built before the opener is installed keeps its
        // buttons disabled.
        btnTheme_[k]->setEnabled(static_cast<bool>(Ouvreur()));
        connect(btnTheme_[k], &QPushButton::clicked, this, [this, k] { BtnThemeClick(k); });
        boutons->addWidget(btnTheme_[k]);
    }
    racine->addLayout(boutons);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PgcLunaisons"));
    racine->addWidget(pages_, 1);
    for (int k = 0; k < static_cast<int>(NbLunaisons); ++k) {
        grdPhases_[k] = Grille(pages_, QStringLiteral("GrdPhases%1").arg(k),
                               {QStringLiteral("Cycle"), QStringLiteral("Date réelle"), QStringLiteral("Date progressée"),
                                QStringLiteral("Age"), QStringLiteral("Soleil"), QStringLiteral("Lune")},
                               8);
        pages_->addTab(grdPhases_[k], NomsLunaisons()[k]);
    }

    pmLunaisons_ = new QMenu(this);
    pmLunaisons_->setObjectName(QStringLiteral("PmLunaisons"));
    AjouterCopieDate(pmLunaisons_, [this] { return DateCourante(false); }, QStringLiteral("Copier la date réelle dans"),
                     QStringLiteral("MniCopierReelle"), QStringLiteral("MniReelle"));
    AjouterCopieDate(pmLunaisons_, [this] { return DateCourante(true); }, QStringLiteral("Copier la date progressée dans"),
                     QStringLiteral("MniCopierProgressee"), QStringLiteral("MniProgressee"));
    // findChildren searches recursively, so this covers the lunation grid and the phase grids
    // inside the tab widget.
    for (QTableWidget* g : findChildren<QTableWidget*>()) {
        AttacherMenu(g, pmLunaisons_);
        // The menu acts on the grid last clicked.
        connect(g, &QTableWidget::customContextMenuRequested, this, [this, g] { grilleMenu_ = g; });
    }

    try {
        // On an exception, valide_ stays false, the grids stay blank and the registration factory
        // discards the window.
        lunaisons_ = CalLunaisonsNatales(etre.SiecleNatal);
        valide_ = true;
    } catch (const std::exception& e) {
        const QString texte = QStringLiteral("Erreur pendant la recherche.") + QLatin1Char('\n') + QString::fromUtf8(e.what());
        Signaler(texte, QStringLiteral("[TFmThmLunaisons.FormCreate] ") + texte);
        return;
    }
    for (int k = 0; k < static_cast<int>(NbLunaisons); ++k) {
        const MomentLunaison& n = lunaisons_.nouvellesLunes[static_cast<std::size_t>(k)];
        // At a new moon the Sun and the Moon stand together.
        Remplir(grdLunaisons_, k, NomsLunaisons()[k], n, {TextePosition(n.moment.Soleil)});
        for (int p = 0; p < 8; ++p) {
            const MomentLunaison& m = lunaisons_.phases[static_cast<std::size_t>(k)][static_cast<std::size_t>(p)];
            Remplir(grdPhases_[k], p, QString::fromStdString(NomPhaseLune(p)), m,
                    {TextePosition(m.moment.Soleil), TextePosition(m.moment.Lune)});
        }
        grdPhases_[k]->resizeColumnsToContents();
    }
    grdLunaisons_->resizeColumnsToContents();
}

QString TFmThmLunaisons::TitreRecherche() const
{
    return QStringLiteral("Lunaisons");
}

QString TFmThmLunaisons::MessageImpression() const
{
    return QStringLiteral("Non implémenté.");
}

QTableWidget* TFmThmLunaisons::GrilleCourante() const
{
    // Until a grid is right-clicked, the menu's dates come from the lunation grid.
    return grilleMenu_ ? grilleMenu_ : grdLunaisons_;
}

std::optional<double> TFmThmLunaisons::DateCourante(bool progressee) const
{
    const QTableWidget* g = GrilleCourante();
    // Column 0 is read, but every cell of a row holds the same two dates.
    const QTableWidgetItem* i = g->currentRow() >= 0 ? g->item(g->currentRow(), 0) : nullptr;
    // Nothing is offered when the computation failed or no row is current.
    if (!valide_ || !i)
        return std::nullopt;
    return i->data(progressee ? RoleProgressee : RoleReelle).toDouble();
}

void TFmThmLunaisons::BtnThemeClick(int k)
{
    // The index is checked because the slot is public and may be called with any value.
    if (!valide_ || !Ouvreur() || k < 0 || k >= static_cast<int>(NbLunaisons))
        return;
    // The opener returns null for a chart that could not be computed; nothing is opened then.
    if (QWidget* w = Ouvreur()(etre_, lunaisons_, k, hote_))
        hote_->OuvrirFenetre(w);
}

QStringList TFmThmLunaisons::LignesExport() const
{
    QStringList l = EnteteExport(etre_, 9, false);
    l << QStringLiteral(" ") << TitreRecherche() << QStringLiteral(" ");
    // Writes one grid: its header titles, then each row with missing cells as empty strings, all
    // joined by tabs, then a " " separator line.
    const auto grille = [&l](const QTableWidget* g) {
        QStringList titres;
        for (int c = 0; c < g->columnCount(); ++c)
            titres << g->horizontalHeaderItem(c)->text();
        l << titres.join(QLatin1Char('\t'));
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList cellules;
            for (int c = 0; c < g->columnCount(); ++c)
                cellules << (g->item(r, c) ? g->item(r, c)->text() : QString());
            l << cellules.join(QLatin1Char('\t'));
        }
        l << QStringLiteral(" ");
    };
    grille(grdLunaisons_);
    // The phase grids follow in index order, after the lunation grid.
    for (const QTableWidget* g : grdPhases_)
        grille(g);
    return l;
}

} // namespace kelvarinth
