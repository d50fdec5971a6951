// TFmThmComparaison: the aspects between two persons' natal charts (chart code 6), as a
// 17 x 17 glyph grid "GdAsp": row 0 the first person's 16 grid points, column 0 the
// second person's, cell (column i + 1, row j + 1) the aspect of code [i][j]. Each chart is
// cast at the person's own instant and natal place with the comparison settings.
#pragma once

#include "chart/derives.h"
#include "widgets/fenetreenfant.h"

#include <QColor>
#include <QSize>
#include <QWidget>

class QMenu;
class QTableWidget;

namespace kelvarinth {

class TFmThmComparaison : public QWidget, public FenetreEnfant {
    Q_OBJECT
public:
    // Design size of a cell.
    static constexpr int LargeurDefaut = 22;
    static constexpr int HauteurDefaut = 26;

    TFmThmComparaison(const PersonneTheme& a, const PersonneTheme& b, QWidget* parent = nullptr);

    int TypeTheme() const override { return 6; }
    bool Offre(CommandeEnfant c) const override { return c == CommandeEnfant::MettreAJour; }
    // After a change of option: computed again with the settings of the moment.
    void Executer(CommandeEnfant c) override;

    const Comparaison& Charts() const { return c_; }
    QTableWidget* GdAsp() const { return gdAsp_; }
    // The aspect code a data cell shows (column i + 1, row j + 1), read from the grid.
    int CodeCellule(int colonne, int ligne) const;
    QSize TailleCellule() const { return taille_; }

    // ---- Popup ----
    // "Taille par défaut...": the design size, nothing stored.
    void MniTailleDefautClick();
    // "Fond par défaut...": the stored colour deleted, the design colour back.
    void MniFondDefautClick();

private:
    void Calculer();
    void Remplir();
    void AppliquerTaille();

    PersonneTheme a_, b_;
    Comparaison c_;
    QTableWidget* gdAsp_;
    QMenu* pmGdAsp_;
    QSize taille_{LargeurDefaut, HauteurDefaut};
    QColor fond_;
};

} // namespace kelvarinth
