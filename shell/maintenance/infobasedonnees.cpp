/*
 * Shows two read-only label and value grids: one for the main database and one for the GNS
 * database. Their lines come from InformationsBaseAstro and InformationsBaseGns. A failure to read
 * a version does not stop the dialog, because the error text takes the version's place. When GNS
 * is null or closed, its grid gets two fixed lines instead.
 */
#include "shell/maintenance/infobasedonnees.h"

#include "data/dberror.h"
#include "data/gnsbase.h"
#include "data/maintenance/informations.h"
#include "data/mdastro.h"
#include "widgets/aide.h"
#include "widgets/dialogues.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {

QTableWidget* Grille(QWidget* parent, const char* nom, const LignesInformation& lignes)
{
    // One row per pair, with the first element in column 0 and the second in column 1.
    auto* g = new QTableWidget(int(lignes.size()), 2, parent);
    g->setObjectName(QString::fromLatin1(nom));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int i = 0; i < int(lignes.size()); ++i) {
        g->setItem(i, 0, new QTableWidgetItem(lignes[size_t(i)].first));
        g->setItem(i, 1, new QTableWidgetItem(lignes[size_t(i)].second));
    }
    // The columns are sized to their content first, then the last one is stretched to fill the
    // remaining width.
    g->resizeColumnsToContents();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace

TFmInfoBaseDonnees::TFmInfoBaseDonnees(TMdAstro& md, TMdGns* gns, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmInfoBaseDonnees"));
    setWindowTitle(QStringLiteral("Informations sur les fichiers"));
    auto* l = new QVBoxLayout(this);
    QString version;
    try {
        version = md.VersionBase();
    } catch (const ErreurBase& e) {
        // The error text replaces the version, so the grid is still built and shown.
        version = e.texte();
    }
    auto* titreAstro = new QLabel(QStringLiteral("Base de données Kelvarinth"), this);
    titreAstro->setObjectName(QStringLiteral("LblAstro"));
    l->addWidget(titreAstro);
    astro_ = Grille(this, "GdAstro", InformationsBaseAstro(md.Base(), md.DossierBase(), version));
    // Stretch factors 3 here and 2 for GNS give the main grid the larger share of the height.
    l->addWidget(astro_, 3);

    auto* titreGns = new QLabel(QStringLiteral("Base de données GNS"), this);
    titreGns->setObjectName(QStringLiteral("LblGns"));
    l->addWidget(titreGns);
    LignesInformation lignesGns;
    if (gns && gns->Ouverte()) {
        QString v;
        try {
            v = gns->VersionBase();
        } catch (const ErreurBase& e) {
            v = e.texte();
        }
        // The GNS folder comes from its file path, whereas the main base supplies its folder
        // directly.
        lignesGns = InformationsBaseGns(gns->Base(), QFileInfo(gns->FichierBase()).absolutePath(), v);
    } else {
        // Fallback lines that still name the alias and say the base is not open.
        lignesGns.emplace_back(QStringLiteral("Alias"), QStringLiteral("BDGNS02"));
        lignesGns.emplace_back(QStringLiteral("Base de données GNS"), QStringLiteral("non ouverte"));
    }
    gns_ = Grille(this, "GdGns", lignesGns);
    l->addWidget(gns_, 2);
    l->addLayout(BarreAideFermer(this, 2016));
    resize(640, 620);
}

} // namespace kelvarinth
