// Chart display: one wheel drawn into a 1000 x 1000 image, one animation step of the
// natal chart window (moving rings recomputed, then the window painted), which must stay
// well inside the fastest animation tick of 10 ms, and the opening of every chart window
// variant, the two-chart and composite windows included (its chart computed, searches
// included, and its first painting), which should stay under 50 ms.
#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/mobiles.h"
#include "chart/pipeline.h"
#include "display/fenetres/thmcomposite.h"
#include "display/fenetres/thmedition.h"
#include "display/fenetres/thmhoraire.h"
#include "display/fenetres/thmlunaison.h"
#include "display/fenetres/thmmondial.h"
#include "display/fenetres/thmnatal.h"
#include "display/fenetres/thmnatphasenat.h"
#include "display/fenetres/thmprogres.h"
#include "display/fenetres/thmrvlunactupop.h"
#include "display/fenetres/thmrvlunsuivpop.h"
#include "display/fenetres/thmrvsolactu.h"
#include "display/fenetres/thmrvsolannee.h"
#include "display/fenetres/thmrvsolsuivpop.h"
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
    p.Residence = p.Natal;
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

// Opening a variant window: its chart cast (return searches included), then its first
// painting at 800 x 800. The source charts of the windows opened from another one are
// made once, outside the measure, as the source window holds them.
enum VarianteBanc {
    VbNatal,
    VbRvSolaire,
    VbRvSolaireSuivante,
    VbRvSolaireAnnee,
    VbRvLunaire,
    VbRvLunaireSuivante,
    VbRvSoliLunaire,
    VbProgresse,
    VbMondial,
    VbHoraire,
    VbLunaison,
    VbLunaisonAvecListe,
    VbPhaseNatale,
    VbCycleTheorique,
    VbCycleComplet,
    VbEdition,
    NbVariantesBanc
};

const char* const kNomsVariantes[NbVariantesBanc] = {
    "natal", "révolution solaire", "révolution solaire suivante", "révolution d'une année",
    "révolution lunaire", "révolution lunaire suivante", "révolution soli-lunaire", "progressé", "mondial",
    "horaire", "lunaison 4", "lunaison 4 avec la liste des lunaisons", "phase natale", "cycle théorique",
    "cycle complet", "édition du thème natal"};

void BM_OuvrirVariante(benchmark::State& state)
{
    const auto v = static_cast<VarianteBanc>(state.range(0));
    state.SetLabel(kNomsVariantes[v]);
    const PersonneTheme p = Personne();
    const Theme natal = ThemeComplet();
    Theme solaire;
    solaire.Reglages = ParametresParDefaut(4);
    InitRevolutionSolaire(solaire, p, EncodeDateHeure(2024, 3, 1, 12, 0));
    CalculeThemeGraphique(solaire);
    Theme lunaire;
    lunaire.Reglages = ParametresParDefaut(7);
    InitRevolutionLunaire(lunaire, natal, EncodeDateHeure(2024, 3, 1, 12, 0));
    CalculeThemeGraphique(lunaire);
    const LunaisonsNatales lunaisons = CalLunaisonsNatales(p.SiecleNatal);
    const double debut = EncodeDateHeure(2020, 1, 24, 21, 42);
    const double fin = EncodeDateHeure(2020, 2, 23, 15, 32);
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        std::unique_ptr<TFmThmAff> w;
        switch (v) {
        case VbNatal:
            w = std::make_unique<TFmThmNatal>(p);
            break;
        case VbRvSolaire:
            w = std::make_unique<TFmThmRvSolActu>(p);
            break;
        case VbRvSolaireSuivante:
            w = std::make_unique<TFmThmRvSolSuivPop>(solaire);
            break;
        case VbRvSolaireAnnee:
            w = std::make_unique<TFmThmRvSolAnnee>(p, 2030);
            break;
        case VbRvLunaire:
            w = std::make_unique<TFmThmRvLunActuPop>(natal);
            break;
        case VbRvLunaireSuivante:
            w = std::make_unique<TFmThmRvLunSuivPop>(lunaire);
            break;
        case VbRvSoliLunaire:
            w = std::make_unique<TFmThmRvLunActuPop>(solaire);
            break;
        case VbProgresse:
            w = std::make_unique<TFmThmProgres>(p);
            break;
        case VbMondial:
            w = std::make_unique<TFmThmMondial>();
            break;
        case VbHoraire:
            w = std::make_unique<TFmThmHoraire>(p);
            break;
        case VbLunaison:
            w = std::make_unique<TFmThmLunaison4>(p, lunaisons);
            break;
        case VbLunaisonAvecListe:
            w = std::make_unique<TFmThmLunaison4>(p, CalLunaisonsNatales(p.SiecleNatal));
            break;
        case VbPhaseNatale:
            w = std::make_unique<TFmThmNatPhaseNat>(p, debut, fin);
            break;
        case VbCycleTheorique:
            w = std::make_unique<TFmThmNatCycleNatTheo>(p, debut, fin);
            break;
        case VbCycleComplet:
            w = std::make_unique<TFmThmNatCycleNatAppro>(p, debut, fin);
            break;
        case VbEdition:
            w = std::make_unique<TFmThmEdition>(p, nullptr);
            break;
        case NbVariantesBanc:
            break;
        }
        if (!w || !w->Valide()) {
            state.SkipWithError("la fenêtre n'a pas pu s'ouvrir");
            break;
        }
        w->resize(800, 800);
        w->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_OuvrirVariante)->DenseRange(0, NbVariantesBanc - 1)->Unit(benchmark::kMillisecond);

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
