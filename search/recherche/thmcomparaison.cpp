/*
 * Builds the aspect grid between two persons' charts. The constructor sets up a 17 x 17 table
 * whose row 0 and column 0 hold the grid points' symbols, reads the stored cell size and
 * background colour, then computes. Calculer casts the comparison with the settings of chart code
 * 6 and passes it to Remplir, which turns each code of c_.Grille into a cell; Executer runs both
 * again on an update command. Remplir replaces every data cell and applies fond_ again, so a
 * change to fond_ must be followed by it, while a change to taille_ needs only AppliquerTaille.
 */
#include "search/recherche/thmcomparaison.h"

#include "calc/names.h"
#include "chart/nometre.h"
#include "drawing/glyphes.h"
#include "drawing/style.h"
#include "settings/chartsettings.h"
#include "settings/couleurpalette.h"
#include "settings/fmreg.h"
#include "settings/nomsreglages.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {

// Symbol of grid point k: the bodies, then the Ascendant and the Midheaven.
QString SymbolePoint(int k)
{
    // Indices below NbAstres are bodies; each index from NbAstres up is drawn with a glyph, one
    // for avMaison01 and the other for any other index.
    if (k < static_cast<int>(NbAstres))
        return SymboleAstre(k);
    return SymboleGlyphe(k == avMaison01 ? '!' : '"');
}

} // namespace

TFmThmComparaison::TFmThmComparaison(const PersonneTheme& a, const PersonneTheme& b, QWidget* parent)
    : QWidget(parent), a_(a), b_(b)
{
    setObjectName(QStringLiteral("FmThmComparaison"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Comparaison") + QLatin1Char(' ') + QStringLiteral("de") + QLatin1Char(' ') +
                   QString::fromStdString(NomAffichage(a_)) + QLatin1Char(' ') + QStringLiteral("et") +
                   QLatin1Char(' ') + QString::fromStdString(NomAffichage(b_)));

    // 17 is one header row and column plus the grid points; AppliquerTaille also loops to 17, so
    // both must stay equal to NbAstresGrille + 1.
    gdAsp_ = new QTableWidget(17, 17, this);
    gdAsp_->setObjectName(QStringLiteral("GdAsp"));
    gdAsp_->horizontalHeader()->hide();
    gdAsp_->verticalHeader()->hide();
    // Cells take the stored size, however small.
    gdAsp_->horizontalHeader()->setMinimumSectionSize(1);
    gdAsp_->verticalHeader()->setMinimumSectionSize(1);
    gdAsp_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With the custom policy a right click emits customContextMenuRequested, which the connection
    // below turns into the popup.
    gdAsp_->setContextMenuPolicy(Qt::CustomContextMenu);
    pmGdAsp_ = new QMenu(this);
    pmGdAsp_->setObjectName(QStringLiteral("PmGdAsp"));
    pmGdAsp_->addAction(QStringLiteral("Fond par défaut..."), this, [this] { MniFondDefautClick(); })
        ->setObjectName(QStringLiteral("MniFondDefaut"));
    pmGdAsp_->addAction(QStringLiteral("Taille par défaut..."), this, [this] { MniTailleDefautClick(); })
        ->setObjectName(QStringLiteral("MniTailleDefaut"));
    // The point arrives in viewport coordinates, so it is mapped from the viewport to global
    // coordinates before the popup.
    connect(gdAsp_, &QTableWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmGdAsp_->popup(gdAsp_->viewport()->mapToGlobal(p)); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(gdAsp_);

    const QFont symboles = FontSymboles(14);
    gdAsp_->setFont(symboles);
    // Point k labels both column k + 1 of row 0 and row k + 1 of column 0, with its name as
    // tooltip; each cell gets its own item because the table owns every item it is given.
    for (int k = 0; k < static_cast<int>(NbAstresGrille); ++k) {
        auto* col = new QTableWidgetItem(SymbolePoint(k));
        col->setTextAlignment(Qt::AlignCenter);
        col->setToolTip(QString::fromStdString(NomAstreGrille(k)));
        gdAsp_->setItem(0, k + 1, col);
        auto* ligne = new QTableWidgetItem(SymbolePoint(k));
        ligne->setTextAlignment(Qt::AlignCenter);
        ligne->setToolTip(QString::fromStdString(NomAstreGrille(k)));
        gdAsp_->setItem(k + 1, 0, ligne);
    }
    // This corner item has no Qt::UserRole data, so CodeCellule(0, 0) reads 0 for it, not -1.
    gdAsp_->setItem(0, 0, new QTableWidgetItem(QString()));

    // Width and height are read separately; each falls back to 22 or 26 when nothing is stored.
    const TFmReg reg;
    taille_ = QSize(reg.LireEntier(reg::CleRacine, reg::FmThmCompaGdColW, LargeurDefaut),
                    reg.LireEntier(reg::CleRacine, reg::FmThmCompaGdRowH, HauteurDefaut));
    // The button colour is used unless a colour is stored; VersQColor also gets that colour as its
    // fallback.
    fond_ = palette().color(QPalette::Button);
    if (reg.ValeurExiste(reg::CleRacine, reg::FmThmCompaGdColor))
        fond_ = VersQColor(reg.LireCouleur(reg::CleRacine, reg::FmThmCompaGdColor, TCouleur()), palette(), fond_);
    AppliquerTaille();
    Calculer();
}

void TFmThmComparaison::Calculer()
{
    // The settings of code 6 are read at every call, so an update command picks up the current
    // ones.
    CalculeComparaison(c_, a_, b_, LireParametresTheme(TypeTheme()));
    Remplir();
}

void TFmThmComparaison::Executer(CommandeEnfant c)
{
    if (c == CommandeEnfant::MettreAJour)
        Calculer();
}

void TFmThmComparaison::Remplir()
{
    TStyleTheme style;
    EtiquettesTheme etiquettes = CreerEtiquettes();
    TDimTheme dimensions;
    ChargerStyle(0, style, etiquettes, dimensions);
    // Base is the colour behind every cell that sets no background of its own.
    QPalette p = gdAsp_->palette();
    p.setColor(QPalette::Base, fond_);
    gdAsp_->setPalette(p);
    for (int i = 0; i < static_cast<int>(NbAstresGrille); ++i)
        for (int j = 0; j < static_cast<int>(NbAstresGrille); ++j) {
            // Columns are the first person's points, rows the second's.
            const int code = c_.Grille[std::size_t(i)][std::size_t(j)];
            // The raw code, negative ones included, is kept in Qt::UserRole so that CodeCellule
            // can return it; negative codes show a blank.
            auto* cellule = new QTableWidgetItem(code >= 0 ? SymboleAspect(code) : QStringLiteral(" "));
            cellule->setData(Qt::UserRole, code);
            cellule->setTextAlignment(Qt::AlignCenter);
            if (code >= 0) {
                // The code indexes style.Aspects directly, so every code from 0 up must lie within
                // that array.
                cellule->setForeground(style.Aspects[std::size_t(code)].couleur);
                cellule->setToolTip(QString::fromStdString(NomAstreGrille(i)) + QLatin1Char(' ') +
                                    QString::fromStdString(NomAspect(code)) + QLatin1Char(' ') +
                                    QString::fromStdString(NomAstreGrille(j)));
            } else if (code == -2) {
                // A point that takes no part: the checkerboard.
                cellule->setBackground(QBrush(palette().color(QPalette::Mid), Qt::Dense4Pattern));
            } else if (code == -3) {
                // Negative codes other than -2 and -3 keep the grid's Base colour.
                cellule->setBackground(palette().color(QPalette::Inactive, QPalette::Highlight));
            }
            // Grille[i][j] lands in column i + 1, row j + 1: Grille[0][2] goes to row 3, column 1.
            gdAsp_->setItem(j + 1, i + 1, cellule);
        }
}

int TFmThmComparaison::CodeCellule(int colonne, int ligne) const
{
    // QTableWidget::item takes the row first, so the arguments are swapped against this method's
    // order; a missing item gives -1.
    const QTableWidgetItem* c = gdAsp_->item(ligne, colonne);
    return c ? c->data(Qt::UserRole).toInt() : -1;
}

void TFmThmComparaison::AppliquerTaille()
{
    // The floor of one pixel keeps every row and column visible even if the stored size is zero or
    // negative; the sections' minimum size of 1 lets that size apply.
    for (int k = 0; k < 17; ++k) {
        gdAsp_->setColumnWidth(k, std::max(taille_.width(), 1));
        gdAsp_->setRowHeight(k, std::max(taille_.height(), 1));
    }
}

void TFmThmComparaison::MniTailleDefautClick()
{
    // Only the window changes: nothing is written, so the stored size comes back at the next
    // opening.
    taille_ = QSize(LargeurDefaut, HauteurDefaut);
    AppliquerTaille();
}

void TFmThmComparaison::MniFondDefautClick()
{
    // With the stored value removed, later windows also start from the button colour; Remplir is
    // needed to put the new colour into the grid's palette.
    TFmReg().SupprimerValeur(reg::CleRacine, reg::FmThmCompaGdColor);
    fond_ = palette().color(QPalette::Button);
    Remplir();
}

} // namespace kelvarinth
