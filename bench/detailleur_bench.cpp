// The inspector during an animation: one step of an open natal chart (moving rings
// recomputed, new display number) refreshes the tree and the pies of the shown
// inspector. Goal: under 2 ms per step, so that it fits the fastest ticks of 10 ms
// beside the wheel's own drawing.
//
// Also the tree alone on a content of inspector size (about 150 lines): refilled in
// place (only texts change, what an animation step does) and made anew.
#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/detailleur.h"
#include "chart/mobiles.h"
#include "chart/pipeline.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "shell/detailleur/arbredetailleur.h"
#include "shell/detailleur/detailleur.h"
#include "widgets/fenetreenfant.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>

#include <string>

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

// An open natal chart window as the inspector sees it: its record, every layer on.
class FenetreNatale : public QWidget, public FenetreEnfant {
public:
    FenetreNatale()
    {
        setWindowTitle(QStringLiteral("Th. Natal de Jean Dupont"));
        th.Reglages = ParametresParDefaut(0);
        th.Affichage = AffichageTheme{true, true, true, true, true, true};
        InitThemeNatal(th, Personne(), EncodeDateHeure(2024, 3, 1, 12, 0));
        CalculeThemeGraphique(th);
    }
    int TypeTheme() const override { return th.TypeTheme; }
    bool Graphique() const override { return true; }
    int NumAffichage() const override { return num; }
    const Theme* ThemeEnfant() const override { return &th; }

    // One animation step at top speed: the moving rings of the next date.
    void Pas()
    {
        th.DateTravail = DecaleDateHeure(th.DateTravail, 6526.0 * 5.0 / 1440.0);
        CalculerAnneauxMobiles(th, {});
        ++num;
    }

    Theme th;
    int num = 1;
};

// A main window with the inspector shown on its "Thème" tab, every node expanded.
struct Cadre {
    QMainWindow fenetre;
    TDockDetailleur* dock = new TDockDetailleur;
    FenetreNatale natale;

    Cadre()
    {
        fenetre.resize(1200, 900);
        fenetre.addDockWidget(Qt::RightDockWidgetArea, dock);
        dock->AppliquerOrdreOnglets();
        dock->Onglets()->setCurrentWidget(dock->PageOnglet(TDockDetailleur::TsTheme));
        fenetre.show();
        dock->Remplir(&natale);
        dock->Arbre()->expandAll();
    }
};

void BM_DetailleurPasAnimation(benchmark::State& state)
{
    Cadre c;
    for (auto _ : state) {
        state.PauseTiming();
        c.natale.Pas();
        state.ResumeTiming();
        c.dock->Remplir(&c.natale);
        benchmark::DoNotOptimize(c.dock->NumAffiche());
    }
}
BENCHMARK(BM_DetailleurPasAnimation)->Unit(benchmark::kMicrosecond);

// The same, and the inspector painted (into a picture of its size, which paints what
// the screen would get).
void BM_DetailleurPasAnimationPeint(benchmark::State& state)
{
    Cadre c;
    for (auto _ : state) {
        state.PauseTiming();
        c.natale.Pas();
        state.ResumeTiming();
        c.dock->Remplir(&c.natale);
        const QPixmap image = c.dock->grab();
        benchmark::DoNotOptimize(image.cacheKey());
    }
}
BENCHMARK(BM_DetailleurPasAnimationPeint)->Unit(benchmark::kMicrosecond);

// About 150 lines in 12 headings, as a full natal chart with every option gives.
std::vector<LigneDetailleur> Contenu(int graine)
{
    std::vector<LigneDetailleur> lignes;
    for (int t = 0; t < 12; ++t) {
        LigneDetailleur titre;
        titre.Texte = "Rubrique " + std::to_string(t);
        for (int i = 0; i < 12; ++i) {
            LigneDetailleur l;
            l.Texte = "   Astre " + std::to_string(i) + ' ' + std::to_string((graine + i * 7 + t) % 30) + "°"
                      + std::to_string((graine * 3 + i) % 60) + "' Lion";
            titre.Enfants.push_back(l);
        }
        lignes.push_back(titre);
    }
    return lignes;
}

void BM_ArbreTextesSeuls(benchmark::State& state)
{
    TArbreDetailleur arbre;
    arbre.Remplir(Contenu(0));
    arbre.expandAll();
    int graine = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<LigneDetailleur> lignes = Contenu(++graine);
        state.ResumeTiming();
        benchmark::DoNotOptimize(arbre.Remplir(lignes));
    }
}
BENCHMARK(BM_ArbreTextesSeuls)->Unit(benchmark::kMicrosecond);

void BM_ArbreRefait(benchmark::State& state)
{
    TArbreDetailleur arbre;
    int graine = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<LigneDetailleur> lignes = Contenu(++graine);
        arbre.Vider();
        state.ResumeTiming();
        benchmark::DoNotOptimize(arbre.Remplir(lignes));
    }
}
BENCHMARK(BM_ArbreRefait)->Unit(benchmark::kMicrosecond);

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
