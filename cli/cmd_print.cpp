// kelvarinth-cli print: the printed pages of a chart (the chart page with its header,
// and on request its positions listing and its aspect grids) written to a PDF file
// without a window, by the same page layout as the print command of the chart windows.
#include "chart_json.h"
#include "command.h"
#include "genres.h"

#include "drawing/impression.h"

#include <QFileInfo>
#include <QPageSize>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace kelvarinth::cli {

namespace {

// Writes the printed pages of one chart to a PDF file without opening a window. It reads the kind,
// the birth or births, the theme options and the print options, and refuses a superposition or an
// output file that is not .pdf. Imprimer casts the chart from the settings and hands
// EnregistrerPdf a callback that lays out the pages. The chart page comes first, then the
// positions if asked for, then one page per grid that has aspects. Afterwards it prints the title,
// the instant and the page count, and any failure is reported as a single-line usage error.
const std::string kSynopsis =
    "print [--kind natal|return-solar|return-lunar|progressed|composite|horary|mundane|lunation0..4] " +
    SynopsisNaissance() + " [" + SynopsisNaissance("b-") + "] [--res-lat LAT --res-lon LON] " + OptionsThemeSynopsis +
    " [--settings FICHIER.ini] [--positions] [--grid] [--paper a4|letter] [--landscape|--portrait] --out FICHIER.pdf";

struct Options {
    OptionsGenre genre;
    std::string sortie;
    bool positions = false;
    bool grilles = false;
    QPageSize::PageSizeId papier = QPageSize::A4;
    // Only --landscape or --portrait changes this. The last of them given wins, and it applies to
    // both the chart page and the grid pages.
    int orientation = -1;  // -1 the settings', 0 portrait, 1 landscape
};

Options LitOptions(const std::vector<std::string>& args)
{
    Options o;
    LecteurOptions l(args);
    std::string nom;
    while (l.Suivante(nom)) {
        if (LitOptionGenre(l, nom, o.genre))
            continue;
        if (nom == "--out") {
            o.sortie = l.Valeur();
            if (o.sortie.empty())
                throw UsageError("nom de fichier vide après --out");
        } else if (nom == "--positions") {
            l.SansValeur();
            o.positions = true;
        } else if (nom == "--grid") {
            l.SansValeur();
            o.grilles = true;
        } else if (nom == "--landscape" || nom == "--portrait") {
            l.SansValeur();
            o.orientation = nom == "--landscape" ? 1 : 0;
        } else if (nom == "--paper") {
            const std::string v = l.Valeur();
            if (v == "a4" || v == "A4")
                o.papier = QPageSize::A4;
            else if (v == "letter" || v == "Letter")
                o.papier = QPageSize::Letter;
            else
                throw UsageError("format de papier inconnu « " + v + " » (a4 ou letter)");
        } else {
            l.Inconnue();
        }
    }
    // The kind and its births are checked before the printing-specific rules below.
    VerifieGenre(o.genre);
    if (o.genre.genre.genre == Genre::Superposition)
        throw UsageError("--kind superposition : pas d'impression de deux thèmes superposés");
    if (o.sortie.empty())
        throw UsageError("--out manquant");
    // The extension is compared without regard to case: "carte.PDF" is accepted and "carte.png" is
    // refused.
    if (QFileInfo(QString::fromStdString(o.sortie)).suffix().toLower() != QLatin1String("pdf"))
        throw UsageError("--out : le rapport s'écrit en PDF (extension .pdf) « " + o.sortie + " »");
    return o;
}

QPageLayout::Orientation Orientation(int choix, bool paysage)
{
    // A negative choice defers to the settings flag: (-1, true) gives landscape, while (0, true)
    // gives portrait.
    return (choix < 0 ? paysage : choix == 1) ? QPageLayout::Landscape : QPageLayout::Portrait;
}

int Imprimer(const std::vector<std::string>& args)
{
    const Options o = LitOptions(args);
    // The graphical application is created after the options are parsed, so usage errors are
    // reported without it.
    const std::unique_ptr<QGuiApplication> app = ApplicationGraphique();
    try {
        const TFmReg reg = MagasinCli(o.genre.reglages);
        const SourceReglagesReg source(reg);
        const Theme th = ThemeDuGenre(o.genre, source);
        const ReglagesImpression r = LireReglagesImpression(reg);
        const EtatFenetre etat = EtatDuTheme(th);
        const QString fichier = QString::fromStdString(o.sortie);

        int grilles = 0;
        const int pages = EnregistrerPdf(
            fichier, QPageSize(o.papier), Orientation(o.orientation, r.PaysageUnTheme),
            QString::fromStdString(Titre(o.genre.genre, th)), [&](DocumentPapier& doc) {
                // The chart page is always the first page. The positions listing is forced to
                // portrait and takes as many pages as it needs.
                doc.NouvellePage();
                ImprimerPageTheme(doc.Page(), th, etat, r, reg);
                if (o.positions) {
                    doc.Orienter(QPageLayout::Portrait);
                    ImprimerPositions(doc, th, etat, r);
                }
                if (!o.grilles)
                    return;
                // Grid pages use the settings' own grid orientation unless one was forced on the
                // command line.
                doc.Orienter(Orientation(o.orientation, r.GrillePaysage));
                // Grids are tried in a fixed order, natal, transits, then progressions; only those
                // that GrilleAImprimer accepts get a page and are counted.
                for (GrilleImprimee g : {GrilleImprimee::Natale, GrilleImprimee::Transits, GrilleImprimee::Progressions})
                    if (GrilleAImprimer(th, g)) {
                        doc.NouvellePage();
                        ImprimerPageGrille(doc.Page(), th, g, etat, r, reg);
                        ++grilles;
                    }
            });
        std::string ligne = Titre(o.genre.genre, th);
        // A composite chart gets no instant after its title; every other kind shows the chart's
        // instant in UT.
        if (o.genre.genre.genre != Genre::Composite)
            ligne += " : " + TexteISO(TVersDateHeure(th.SiecleTheme)) + " TU";
        std::cout << ligne << std::endl;
        std::cout << "Pages : " << pages << std::endl;
        // This is said only when grids were asked for and none had anything to print.
        if (o.grilles && grilles == 0)
            std::cout << "Grilles d'aspects : aucun aspect à imprimer" << std::endl;
    } catch (const std::exception& e) {
        // Every failure, including a database or drawing error, becomes a usage error cut to one
        // line.
        throw UsageError(UneLigne(e.what()));
    }
    return 0;
}

const std::string kAide =
    std::string(AideNaissance) +
    "  --kind : genre du thème, comme pour wheel (par défaut natal)\n"
    "  --working-date : date de travail et des anneaux mobiles (par défaut maintenant)\n"
    "  --settings : réglages lus dans ce fichier INI au lieu de ceux de l'utilisateur\n"
    "  --positions : ajoute la liste des positions (autant de pages qu'il faut)\n"
    "  --grid : ajoute une page par grille d'aspects non vide (natale, transits, progressions)\n"
    "  --paper : a4 (par défaut) ou letter\n"
    "  --landscape, --portrait : orientation de la page du thème et des grilles\n"
    "                            (par défaut celle des réglages d'impression)\n"
    "Le titre du thème, son instant et le nombre de pages sont écrits sur la sortie standard.\n";

const Register kPrint("print", kSynopsis, Imprimer, kAide);

} // namespace

} // namespace kelvarinth::cli
