// Chart display: one wheel drawn into a 1000 x 1000 image, one animation step of the
// natal chart window (moving rings recomputed, then the window painted), which must stay
// well inside the fastest animation tick of 10 ms, and the opening of the two-chart and
// composite windows.
#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/mobiles.h"
#include "chart/pipeline.h"
#include "display/fenetres/thmcomposite.h"
#include "display/fenetres/thmnatal.h"
#include "display/superposes/thsnatalnatal.h"
#include "display/superposes/thsnatalrvsolactupop.h"
#include "display/grilles/grillesaspects.h"
#include "drawing/roue.h"
#include "drawing/style.h"
#include "settings/fmreg.h"
#include "settings/journal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

using namespace kelvarinth;

namespace {

PersonneTheme Personne()
{
    PersonneTheme p;
    p.Prenom = "jean";
    p.Nom = "dupont";
    p.TpsUniversel = EncodeDateHeure(1990, 5, 17, 14, 30);
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.Natal.Latitude = "4852";
    p.Natal.Longitude = "00220";
    return p;
}

Theme ThemeComplet()
{
    Theme th;
    th.Reglages = ParametresParDefaut(0);
    th.Affichage = AffichageTheme{true, true, true, true, true, true};
    InitThemeNatal(th, Personne(), EncodeDateHeure(2024, 3, 1, 12, 0));
    CalculeThemeGraphique(th);
    return th;
}

// The whole wheel, every layer on, into a 1000 x 1000 image.
void BM_RoueImage1000(benchmark::State& state)
{
    const Theme th = ThemeComplet();
    TStyleTheme style;
    EtiquettesTheme et = CreerEtiquettes();
    TDimTheme dm;
    ChargerStyle(mdCanevas, style, et, dm);
    QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        DessinerImage(p, 1000, 1000, mdCanevas, th, style, et, dm);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RoueImage1000)->Unit(benchmark::kMillisecond);

// The worst case of the marks' spreading: every ring's bodies crowded into a dozen
// degrees around the natal Sun, at 400 x 400 (the smallest supported wheel, where the
// marks take the most room).
void BM_RoueEncombree400(benchmark::State& state)
{
    Theme th = ThemeComplet();
    const double debut = th.PlBel[plSol];
    for (std::size_t i = 0; i < NbAstres; ++i) {
        const double l = Centrer(debut + double(i) * 0.9 * kPi / 180.0);
        th.PlBel[i] = th.TrBel[i] = l;
        th.PsBel[i] = th.SyBel[i] = Centrer(l + 0.4 * kPi / 180.0);
    }
    TStyleTheme style;
    EtiquettesTheme et = CreerEtiquettes();
    TDimTheme dm;
    ChargerStyle(mdCanevas, style, et, dm);
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        DessinerImage(p, 400, 400, mdCanevas, th, style, et, dm);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RoueEncombree400)->Unit(benchmark::kMillisecond);

// The moving rings alone: transits, secondary and symbolic progressions and their grids.
void BM_AnneauxMobiles(benchmark::State& state)
{
    Theme th = ThemeComplet();
    for (auto _ : state) {
        th.DateTravail = DecaleDateHeure(th.DateTravail, 5.0 / 1440.0);
        CalculerAnneauxMobiles(th, {});
        benchmark::DoNotOptimize(th.TrBel.data());
    }
}
BENCHMARK(BM_AnneauxMobiles)->Unit(benchmark::kMicrosecond);

// One tick of the window at top speed, then its painting at 1000 x 1000 (what the screen
// gets on every tick).
void BM_PasAnimationFenetre(benchmark::State& state)
{
    TFmThmNatal fenetre(Personne());
    fenetre.resize(1000, 1000);
    fenetre.DefinirVitesse(300);
    fenetre.DemarrerAvant();
    QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        fenetre.TmMvtTimer();
        fenetre.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    fenetre.Arreter();
}
BENCHMARK(BM_PasAnimationFenetre)->Unit(benchmark::kMillisecond);

// The grids in a page, as the inspector holds them.
void Placer(TGrillesAspects& grilles, QWidget& page)
{
    auto* l = new QVBoxLayout(&page);
    for (const auto g : {TGrillesAspects::Natale, TGrillesAspects::Transits, TGrillesAspects::Progressions})
        l->addWidget(grilles.Grille(g));
}

// The three aspect grids filled for one animation step: 64 successive steps of a day
// each, computed beforehand, so that every call writes the cells that changed (goal:
// well under a millisecond).
void BM_RemplirGrilles(benchmark::State& state)
{
    std::vector<Theme> pas;
    Theme th = ThemeComplet();
    for (int k = 0; k < 64; ++k) {
        th.DateTravail = DecaleDateHeure(th.DateTravail, 1.0);
        CalculerAnneauxMobiles(th, {});
        pas.push_back(th);
    }
    TGrillesAspects grilles;
    QWidget page;
    Placer(grilles, page);
    std::size_t k = 0;
    for (auto _ : state) {
        grilles.Remplir(pas[k++ & 63], true, true, true);
        benchmark::DoNotOptimize(grilles.GdAspTraThm());
    }
}
BENCHMARK(BM_RemplirGrilles)->Unit(benchmark::kMicrosecond);

// The worst case: every cell of the three grids changes at every call.
void BM_RemplirGrillesToutChange(benchmark::State& state)
{
    std::array<Theme, 2> themes;
    for (std::size_t t = 0; t < 2; ++t)
        for (auto* grille : {&themes[t].GrilleTra, &themes[t].GrillePro}) {
            for (auto& l : *grille)
                l.fill(t == 0 ? apCarre : GrilleSansAspect);
            for (auto& l : themes[t].GrilleAsp)
                l.fill(t == 0 ? apTrigone : GrilleHorsJeu);
        }
    TGrillesAspects grilles;
    QWidget page;
    Placer(grilles, page);
    std::size_t k = 0;
    for (auto _ : state) {
        grilles.Remplir(themes[k++ & 1], true, true, true);
        benchmark::DoNotOptimize(grilles.GdAspTraThm());
    }
}
BENCHMARK(BM_RemplirGrillesToutChange)->Unit(benchmark::kMicrosecond);

PersonneTheme PersonneB()
{
    PersonneTheme p;
    p.Prenom = "charles";
    p.Nom = "d'artagnan";
    p.TpsUniversel = EncodeDateHeure(1985, 3, 30, 12, 0);
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.Natal.Latitude = "4545";
    p.Natal.Longitude = "00451";
    p.Residence = p.Natal;
    return p;
}

// Opening a window as the user sees it: created (both charts computed), laid out at
// 1000 x 750 and painted once (goal: under 50 ms).
template <class F>
void OuvrirEtPeindre(benchmark::State& state, F creer)
{
    QImage image(1000, 750, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto fenetre = creer();
        fenetre->resize(1000, 750);
        fenetre->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_OuvrirThsNatalNatal(benchmark::State& state)
{
    OuvrirEtPeindre(state, [] { return std::make_unique<TFmThsNatalNatal>(Personne(), PersonneB()); });
}
BENCHMARK(BM_OuvrirThsNatalNatal)->Unit(benchmark::kMillisecond);

// The natal chart with its solar return: the return searched again from the source's instant.
void BM_OuvrirThsNatalRvSol(benchmark::State& state)
{
    Theme source;
    source.Reglages = ParametresParDefaut(4);
    InitRevolutionSolaire(source, Personne(), EncodeDateHeure(2024, 3, 1, 12, 0));
    OuvrirEtPeindre(state, [&] { return std::make_unique<TFmThsNatalRvSolActuPop>(source); });
}
BENCHMARK(BM_OuvrirThsNatalRvSol)->Unit(benchmark::kMillisecond);

void BM_OuvrirThmComposite(benchmark::State& state)
{
    OuvrirEtPeindre(state, [] { return std::make_unique<TFmThmComposite>(Personne(), PersonneB()); });
}
BENCHMARK(BM_OuvrirThmComposite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A store and log of their own: the user's settings are never read.
    QTemporaryDir dossier;
    TFmReg::RedirigerMagasin(dossier.filePath(QStringLiteral("bench.ini")));
    RedirigerJournal(dossier.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
