// One worksheet as cells to write: what the spreadsheet export computes without any
// window or file, so the program, the command line and the tests share it.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace kelvarinth {

// A cell holds either a text or a number. Texts stay texts in the workbook (never
// formulas); `arobase` also gives the cell the text number format "@", for values the
// spreadsheet must not re-read (dates, positions).
struct CelluleClasseur {
    std::string texte;
    double nombre = 0.0;
    bool estNombre = false;
    bool arobase = false;
};

// Cells by (row, column), both from 0. A cell written twice keeps its last value.
class FeuilleClasseur {
public:
    void Texte(int ligne, int colonne, std::string texte, bool arobase = false)
    {
        cellules_[{ligne, colonne}] = CelluleClasseur{std::move(texte), 0.0, false, arobase};
    }
    void Nombre(int ligne, int colonne, double valeur)
    {
        cellules_[{ligne, colonne}] = CelluleClasseur{{}, valeur, true, false};
    }
    const CelluleClasseur* Cellule(int ligne, int colonne) const
    {
        const auto it = cellules_.find({ligne, colonne});
        return it == cellules_.end() ? nullptr : &it->second;
    }
    const std::map<std::pair<int, int>, CelluleClasseur>& Cellules() const { return cellules_; }
    bool Vide() const { return cellules_.empty(); }

private:
    std::map<std::pair<int, int>, CelluleClasseur> cellules_;
};

} // namespace kelvarinth
