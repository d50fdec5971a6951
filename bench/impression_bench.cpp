// Printing: one chart page (header and wheel, every layer on) laid out and written as a
// PDF in memory at 600 dpi, as "kelvarinth-cli print" and the PDF export do; the goal is
// under 100 ms. Also the positions listing and the aspect grid page.
#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/pipeline.h"
#include "drawing/impression.h"
#include "settings/fmreg.h"
#include "settings/journal.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>

using namespace kelvarinth;

namespace {

Theme ThemeComplet()
{
    PersonneTheme p;
    p.Prenom = "jean";
    p.Nom = "dupont";
    p.TpsUniversel = EncodeDateHeure(1990, 5, 17, 14, 30);
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.Natal.Latitude = "4852";
    p.Natal.Longitude = "00220";
    Theme th;
    th.Reglages = ParametresParDefaut(0);
    th.Affichage = AffichageTheme{true, true, true, true, true, true};
    InitThemeNatal(th, p, EncodeDateHeure(2024, 3, 1, 12, 0));
    CalculeThemeGraphique(th);
    return th;
}

// The pages of `f` written to a PDF in memory.
template <typename F>
void EnPdf(benchmark::State& state, F&& f)
{
    const Theme th = ThemeComplet();
    const ReglagesImpression r = LireReglagesImpression();
    const EtatFenetre etat = EtatDuTheme(th);
    for (auto _ : state) {
        QByteArray octets;
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&tampon);
            pdf.setResolution(600);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            DocumentPapier doc(pdf);
            f(doc, th, etat, r);
            doc.Terminer();
        }
        benchmark::DoNotOptimize(octets.size());
    }
}

void BM_PageThemePdf(benchmark::State& state)
{
    EnPdf(state, [](DocumentPapier& doc, const Theme& th, const EtatFenetre& e, const ReglagesImpression& r) {
        doc.NouvellePage();
        ImprimerPageTheme(doc.Page(), th, e, r);
    });
}
BENCHMARK(BM_PageThemePdf)->Unit(benchmark::kMillisecond);

void BM_PositionsPdf(benchmark::State& state)
{
    EnPdf(state, [](DocumentPapier& doc, const Theme& th, const EtatFenetre& e, const ReglagesImpression& r) {
        ImprimerPositions(doc, th, e, r);
    });
}
BENCHMARK(BM_PositionsPdf)->Unit(benchmark::kMillisecond);

void BM_GrillePdf(benchmark::State& state)
{
    EnPdf(state, [](DocumentPapier& doc, const Theme& th, const EtatFenetre& e, const ReglagesImpression& r) {
        doc.NouvellePage();
        ImprimerPageGrille(doc.Page(), th, GrilleImprimee::Natale, e, r);
    });
}
BENCHMARK(BM_GrillePdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A store and log of their own: the user's settings are never read.
    QTemporaryDir dossier;
    TFmReg::RedirigerMagasin(dossier.filePath(QStringLiteral("bench.ini")));
    RedirigerJournal(dossier.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
