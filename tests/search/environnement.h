// Helpers of the search window tests: a host that keeps the windows opened from a row and
// the date memos, the database sandbox every test starts from, and Moon - Sun computed
// straight from the position routines.
#pragma once

#include "bacasablebases.h"

#include "calc/positions.h"
#include "calc/timeangles.h"
#include "data/dateformats.h"
#include "data/mdastro.h"
#include "display/fenetres/hotetheme.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace kelvarinth::test {

class HoteTest : public HoteTheme {
public:
    double DateReference() const override { return reference; }
    void OuvrirFenetre(QWidget* w) override { ouvertes.emplace_back(w); }
    double DateMemo(int k) const override { return memos[k]; }
    void DefinirDateMemo(int k, double d) override { memos[k] = d; }
    double reference = 0.0;
    double memos[3] = {0.0, 0.0, 0.0};
    std::vector<std::unique_ptr<QWidget>> ouvertes;
};

// A fresh database in its sandbox, dates shown as dd/MM/yyyy HH:mm:ss.
struct BaseRecherche {
    BaseRecherche()
    {
        env.CreerModeles();
        DefinitFormats(QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss"));
        md = std::make_unique<TMdAstro>(TMdAstro::Chemins{env.documents, env.programme});
        md->MdAstroCreate();
    }
    ~BaseRecherche()
    {
        md.reset();
        FormatsParDefaut();
    }
    BacASableBases env;
    std::unique_ptr<TMdAstro> md;
};

// Moon - Sun at T, in [0, 2 pi).
inline double Elongation(double t)
{
    ParAstre<bool> deux{};
    deux[plSol] = deux[plLun] = true;
    LatitudesPlanetes lat{};
    ParAstre<double> bel{};
    CalLgLt(deux, llCorrigee, lat, bel, t);
    return Centrer(bel[plLun] - bel[plSol]);
}

} // namespace kelvarinth::test
