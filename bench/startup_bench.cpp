// Start-up of the program to a shown main window, on an existing database, against a
// bare QMainWindow holding an MDI area, in the same run. Goal: at most 3 times as long.
//
// Each start creates the main window (menus, tool bar, splash), the modules (reference
// dates, mail, main and GNS databases opened and checked) and runs the first display;
// shutdown is left out of the timing. Run it on a display (xvfb-run is enough): without
// one, the offscreen platform shows windows for free and only the program's own work
// is left to compare.
#include "data/gnsbase.h"
#include "data/mdastro.h"
#include "data/schema.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "shell/cadre/demarrage.h"
#include "shell/cadre/principale.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace kelvarinth;

namespace {

// Boxes are counted, never shown: a start that shows one is not a normal start.
class BoitesComptees : public Messagerie {
public:
    ReponseMessage Afficher(const QString& texte, TypeMessage, BoutonsMessage, int) override
    {
        ++nombre;
        dernier = texte;
        return ReponseMessage::Ok;
    }
    int nombre = 0;
    QString dernier;
};

struct Installation {
    QTemporaryDir tmp;
    OptionsDemarrage options;
    BoitesComptees boites;

    Installation()
    {
        options.fichierVerrou = tmp.filePath(QStringLiteral("kelvarinth3.lock"));
        options.dossierDocuments = tmp.filePath(QStringLiteral("Documents/Kelvarinth"));
        options.dossierProgramme = tmp.filePath(QStringLiteral("programme"));
        TFmReg::RedirigerMagasin(tmp.filePath(QStringLiteral("reglages.ini")));
        RedirigerJournal(tmp.filePath(QStringLiteral("journal")));
        InstallerMessagerie(&boites);
        const QString a = options.dossierProgramme + QLatin1Char('/') + QString::fromLatin1(NomDossierBaseInitiale);
        const QString g = options.dossierProgramme + QLatin1Char('/') + QString::fromLatin1(NomDossierBaseGnsInitiale);
        QDir().mkpath(a);
        QDir().mkpath(g);
        CreeBaseAstro(a + QLatin1Char('/') + QString::fromLatin1(NomFichierBase));
        CreeBaseGns(g + QLatin1Char('/') + QString::fromLatin1(NomFichierBaseGns), {});
        TFmReg().Ecrire(reg::Langue, QStringLiteral("FRA"));
        // The first start creates the databases; the measured ones find them.
        Programme premier(options);
        premier.Demarrer();
        premier.Principale()->close();
    }
    ~Installation()
    {
        InstallerMessagerie(nullptr);
        TFmReg::RedirigerMagasin(QString());
        RedirigerJournal(QString());
    }
};

Installation* g_installation = nullptr;

void BM_DemarrageKelvarinth(benchmark::State& state)
{
    for (auto _ : state) {
        auto programme = std::make_unique<Programme>(g_installation->options);
        if (!programme->Demarrer() || !programme->Principale()->Pret() || !RaisonArret().isEmpty()) {
            state.SkipWithError("la fenêtre principale ne s'est pas ouverte normalement");
            break;
        }
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(programme->Principale()->isVisible());
        state.PauseTiming();
        programme->Principale()->close();
        programme.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (g_installation->boites.nombre > 0)
        state.SkipWithError(qPrintable(QStringLiteral("message au démarrage: ") + g_installation->boites.dernier));
}
BENCHMARK(BM_DemarrageKelvarinth)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The parts of a start, each alone.
void BM_PhaseFenetrePrincipale(benchmark::State& state)
{
    for (auto _ : state) {
        auto fm = std::make_unique<TFmPrincipale>();
        benchmark::DoNotOptimize(fm.get());
        state.PauseTiming();
        fm.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PhaseFenetrePrincipale)->Unit(benchmark::kMillisecond);

void BM_PhaseBaseAstro(benchmark::State& state)
{
    for (auto _ : state) {
        auto md = std::make_unique<TMdAstro>(TMdAstro::Chemins{g_installation->options.dossierDocuments,
                                                               g_installation->options.dossierProgramme});
        md->MdAstroCreate();
        state.PauseTiming();
        md.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PhaseBaseAstro)->Unit(benchmark::kMillisecond);

void BM_PhaseBaseGns(benchmark::State& state)
{
    for (auto _ : state) {
        auto md = std::make_unique<TMdGns>(TMdGns::Chemins{g_installation->options.dossierDocuments,
                                                           g_installation->options.dossierProgramme});
        md->DataModuleCreate();
        state.PauseTiming();
        md.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PhaseBaseGns)->Unit(benchmark::kMillisecond);

void BM_FenetreMdiNue(benchmark::State& state)
{
    for (auto _ : state) {
        auto fenetre = std::make_unique<QMainWindow>();
        fenetre->setCentralWidget(new QMdiArea);
        // Shown as the program shows its own: the whole desktop.
        if (QScreen* ecran = QGuiApplication::primaryScreen())
            fenetre->setGeometry(ecran->availableGeometry());
        fenetre->showMaximized();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(fenetre->isVisible());
        state.PauseTiming();
        fenetre->close();
        fenetre.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FenetreMdiNue)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Installation installation;
    g_installation = &installation;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_installation = nullptr;
    return 0;
}
