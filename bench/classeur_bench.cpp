// Cost of the spreadsheet export of one chart: the cell layout alone, and the whole export
// (layout, workbook through libxlsxwriter, written under a temporary name and renamed) of
// an already computed chart, as the menu command does it. Goal: under 50 ms per export.
#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/exportpositions.h"
#include "chart/pipeline.h"
#include "data/classeur.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

using namespace kelvarinth;

namespace {

const char* const Formats[] = {"LGN1", "LGN2", "LGN3", "LGN3.1", "LGN4", "COL1", "COL2"};

Theme ThemeCalcule()
{
    PersonneTheme p;
    p.Prenom = "Claire";
    p.Nom = "Martin";
    p.TpsUniversel = EncodeDateHeure(1990, 5, 17, 14, 30);
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.Natal = CoordonneesLieu{"4852", true, "00220", true, "France", "Paris"};
    p.Residence = p.Natal;
    Theme th;
    th.Reglages = ParametresParDefaut(0);
    th.Affichage = AffichageTheme{true, true, true, true, true, true};
    InitThemeNatal(th, p, EncodeDateHeure(2026, 12, 13, 12, 0));
    CalculeThemeGraphique(th);
    return th;
}

void BM_DispositionCellules(benchmark::State& state)
{
    const Theme th = ThemeCalcule();
    const FormatExport f = LitFormatExport(Formats[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(FeuillePositions(th, f));
    state.SetLabel(Formats[state.range(0)]);
}
BENCHMARK(BM_DispositionCellules)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

void BM_ExportClasseur(benchmark::State& state)
{
    const Theme th = ThemeCalcule();
    const FormatExport f = LitFormatExport(Formats[state.range(0)]);
    QTemporaryDir dossier;
    const QString chemin = QDir(dossier.path()).filePath(QStringLiteral("Kelvarinth.xlsx"));
    for (auto _ : state) {
        const QString raison = EcrireClasseur(chemin, FeuillePositions(th, f));
        if (!raison.isEmpty()) {
            state.SkipWithError(raison.toStdString().c_str());
            break;
        }
    }
    state.SetLabel(Formats[state.range(0)]);
}
BENCHMARK(BM_ExportClasseur)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
