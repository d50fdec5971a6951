/*
 * Runs every print and export command of the chart windows. Each print command first checks that
 * the window has a printed page, then reads the print settings, the chart and the status bar once.
 * It packs them into a TravailImpression whose pages function lays out one copy. Lancer hands that
 * job to Imprimer or Apercu; both set the shared printer's orientation under an OrientationGardee
 * and run the pages through Derouler. The SVG, PDF and PNG exports ask for a file through
 * DemanderFichier instead. Every command runs inside Signaler, so an exception thrown below it
 * ends up in ErreurJournal.
 */
#include "display/impression/imprimante.h"

#include "display/fenetres/thmaff.h"
#include "drawing/exportroue.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "widgets/dialogues.h"

#include <QBuffer>
#include <QFileDialog>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <stdexcept>

namespace kelvarinth {

// Allocated on the first call and never deleted, so the same printer, with the choices made in its
// dialog, serves every later job until the program ends.
QPrinter& ImprimanteCommune()
{
    // Lives as long as the program: the dialog keeps its choices from job to job.
    static QPrinter* imprimante = new QPrinter(QPrinter::HighResolution);
    return *imprimante;
}

namespace {

// Puts the printer's orientation back whatever happens to the job.
class OrientationGardee {
public:
    // Captures the orientation at construction. The destructor puts it back when the scope is
    // left, including when the dialog is cancelled or Derouler throws.
    explicit OrientationGardee(QPrinter& p) : p_(p), avant_(p.pageLayout().orientation()) {}
    ~OrientationGardee() { p_.setPageOrientation(avant_); }
    OrientationGardee(const OrientationGardee&) = delete;
    OrientationGardee& operator=(const OrientationGardee&) = delete;

private:
    QPrinter& p_;
    QPageLayout::Orientation avant_;
};

// Lays out `passes` copies of the job one after another in a single DocumentPapier. A document
// that fails to finish, or a job that never opened a page, throws, and the caller's Signaler logs
// the message.
void Derouler(QPrinter& p, const TravailImpression& travail, int passes)
{
    DocumentPapier doc(p);
    for (int i = 0; i < passes; ++i)
        travail.pages(doc);
    if (!doc.Terminer() || doc.Pages() == 0)
        throw std::runtime_error("L'impression n'a pas pu être menée à bien.");
}

} // namespace

bool Imprimer(QWidget* parent, const TravailImpression& travail)
{
    QPrinter& p = ImprimanteCommune();
    const OrientationGardee garde(p);
    // Set before the dialog opens, so the dialog starts with the job's orientation; the guard
    // restores the previous one afterwards.
    p.setPageOrientation(travail.orientation);
    QPrintDialog d(&p, parent);
    d.setObjectName(QStringLiteral("PrintDialog"));
    if (ExecuterDialogue(d) != QDialog::Accepted)
        return false;
    p.setDocName(travail.titre);
    // A printer that makes the copies itself gets the pages once.
    Derouler(p, travail, PassagesCopies(p.copyCount(), p.supportsMultipleCopies()));
    return true;
}

void Apercu(QWidget* parent, const TravailImpression& travail)
{
    QPrinter& p = ImprimanteCommune();
    const OrientationGardee garde(p);
    p.setPageOrientation(travail.orientation);
    p.setDocName(travail.titre);
    QPrintPreviewDialog d(&p, parent);
    d.setObjectName(QStringLiteral("PrintPreviewDialog"));
    d.setWindowTitle(QStringLiteral("Aperçu avant impression - ") + travail.titre);
    // The preview emits paintRequested whenever it needs its pages drawn. The lambda captures
    // travail by reference, which holds because the dialog runs inside this call. Failures are
    // caught and logged here, so nothing propagates out of the signal.
    QObject::connect(&d, &QPrintPreviewDialog::paintRequested, &d, [&travail](QPrinter* imprimante) {
        try {
            // The preview shows one copy.
            Derouler(*imprimante, travail, 1);
        } catch (const std::exception& e) {
            ErreurJournal(TexteErreur("Apercu", QString::fromUtf8(e.what())));
        }
    });
    ExecuterDialogue(d);
}

QString NomDeFichierSur(const QString& legende)
{
    QString nom = legende;
    for (QChar& c : nom)
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char(' ');
    return nom.trimmed().isEmpty() ? QStringLiteral("theme") : nom.trimmed();
}

QString DemanderFichier(QWidget* parent, const QString& titre, const QString& legende, const QString& filtre,
                        const QString& extension)
{
    // The proposed name is the cleaned caption plus the extension. setDefaultSuffix adds the
    // extension when the user types a name without one. On cancel this returns an empty string,
    // which every caller treats as "do nothing".
    QFileDialog d(parent, titre);
    d.setObjectName(QStringLiteral("SaveDialog"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setNameFilter(filtre);
    d.setDefaultSuffix(extension);
    d.selectFile(NomDeFichierSur(legende) + QLatin1Char('.') + extension);
    if (ExecuterDialogue(d) != QDialog::Accepted)
        return {};
    return d.selectedFiles().value(0);
}

// ---- Chart windows ---------------------------------------------------------------------------------

EtatFenetre EtatDeFenetre(const TFmThmAff& f)
{
    // The text of panel 1 always goes in as the age. Panel 3 becomes the working date only while
    // the moving ring is shown; otherwise DateTravail keeps its default.
    EtatFenetre e;
    e.CoordonneesVisibles = f.BarreVisible();
    e.Age = f.TextePanneau(1);
    if (f.AnneauMobileVisible())
        e.DateTravail = f.TextePanneau(3);
    return e;
}

namespace {

const QString RienAImprimer = QStringLiteral("Cette fenêtre n'a rien à imprimer.");

// Runs a command; a failure is shown in an error box and written to the log.
template <typename F>
void Signaler(const char* methode, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        // `methode` names the command in the logged text. Only std::exception is caught here.
        ErreurJournal(TexteErreur(methode, QString::fromUtf8(e.what())));
    }
}

// For a chart type without a printed page, the user is told and false is returned; every caller
// stops there.
bool Imprimable(const TFmThmAff& f)
{
    if (ThemeImprimable(f.TypeTheme()))
        return true;
    MessageJournal(RienAImprimer, TypeMessage::Information, BoutonsMessage::Ok);
    return false;
}

void Lancer(QWidget* parent, const TravailImpression& t, bool apercu)
{
    if (apercu)
        Apercu(parent, t);
    else
        Imprimer(parent, t);
}

} // namespace

// Settings, chart and status are copied into the pages lambda by value. The job therefore lays out
// the same page however often the preview redraws, even if the window changes in the meantime.
void ImprimerTheme(TFmThmAff& f, bool apercu)
{
    Signaler("TFmThmAff.MniImprimerClick", [&] {
        if (!Imprimable(f))
            return;
        const ReglagesImpression r = LireReglagesImpression();
        const Theme th = f.ThemeAffiche();
        const EtatFenetre etat = EtatDeFenetre(f);
        TravailImpression t;
        t.titre = f.windowTitle();
        t.orientation = r.PaysageUnTheme ? QPageLayout::Landscape : QPageLayout::Portrait;
        // One page per copy.
        t.pages = [th, etat, r](DocumentPapier& doc) {
            doc.NouvellePage();
            ImprimerPageTheme(doc.Page(), th, etat, r);
        };
        Lancer(&f, t, apercu);
    });
}

// Always portrait. No NouvellePage call is made here: page breaks are left to ImprimerPositions.
void ImprimerPositionsTheme(TFmThmAff& f, bool apercu)
{
    Signaler("TFmPrincipale.MniImprimerPositionsClick", [&] {
        if (!Imprimable(f))
            return;
        const ReglagesImpression r = LireReglagesImpression();
        const Theme th = f.ThemeAffiche();
        const EtatFenetre etat = EtatDeFenetre(f);
        TravailImpression t;
        t.titre = f.windowTitle();
        t.orientation = QPageLayout::Portrait;
        t.pages = [th, etat, r](DocumentPapier& doc) { ImprimerPositions(doc, th, etat, r); };
        Lancer(&f, t, apercu);
    });
}

namespace {

// Keeps only the requested grids that GrilleAImprimer accepts, in the requested order, one page
// each. For example, natal, transits and progressions with no transit aspects gives two pages:
// natal, then progressions.
void ImprimerGrilles(TFmThmAff& f, const std::vector<GrilleImprimee>& demandees, bool apercu)
{
    Signaler("TFmPrincipale.MniImprimerGrilleAspClick", [&] {
        if (!Imprimable(f))
            return;
        const Theme th = f.ThemeAffiche();
        std::vector<GrilleImprimee> grilles;
        for (GrilleImprimee g : demandees)
            if (GrilleAImprimer(th, g))
                grilles.push_back(g);
        // An empty grid is never printed.
        if (grilles.empty()) {
            MessageJournal(QStringLiteral("Ce thème n'a aucun aspect à imprimer."), TypeMessage::Information,
                           BoutonsMessage::Ok);
            return;
        }
        const ReglagesImpression r = LireReglagesImpression();
        const EtatFenetre etat = EtatDeFenetre(f);
        TravailImpression t;
        t.titre = f.windowTitle();
        t.orientation = r.GrillePaysage ? QPageLayout::Landscape : QPageLayout::Portrait;
        t.pages = [th, etat, r, grilles](DocumentPapier& doc) {
            for (GrilleImprimee g : grilles) {
                doc.NouvellePage();
                ImprimerPageGrille(doc.Page(), th, g, etat, r);
            }
        };
        Lancer(&f, t, apercu);
    });
}

} // namespace

void ImprimerAspectsTheme(TFmThmAff& f, bool apercu)
{
    ImprimerGrilles(f, {GrilleImprimee::Natale, GrilleImprimee::Transits, GrilleImprimee::Progressions}, apercu);
}

void ImprimerGrilleTheme(TFmThmAff& f, GrilleImprimee g, bool apercu)
{
    ImprimerGrilles(f, {g}, apercu);
}

// Both windows must be printable; if the left one is not, only its message shows, because of the
// short-circuit. The title joins both captions with " - ". The orientation is landscape unless
// PortraitDeuxThemes is set.
void ImprimerDeuxThemes(QWidget* parent, TFmThmAff& gauche, TFmThmAff& droite, bool apercu)
{
    Signaler("TFmImprimDeux.BtnImprimerClick", [&] {
        if (!Imprimable(gauche) || !Imprimable(droite))
            return;
        const ReglagesImpression r = LireReglagesImpression();
        const Theme a = gauche.ThemeAffiche();
        const Theme b = droite.ThemeAffiche();
        const EtatFenetre ea = EtatDeFenetre(gauche);
        const EtatFenetre eb = EtatDeFenetre(droite);
        TravailImpression t;
        t.titre = gauche.windowTitle() + QStringLiteral(" - ") + droite.windowTitle();
        t.orientation = r.PortraitDeuxThemes ? QPageLayout::Portrait : QPageLayout::Landscape;
        t.pages = [a, b, ea, eb, r](DocumentPapier& doc) {
            doc.NouvellePage();
            ImprimerPageDeuxThemes(doc.Page(), a, ea, b, eb, r);
        };
        Lancer(parent, t, apercu);
    });
}

void ExporterSvgTheme(TFmThmAff& f)
{
    Signaler("TFmThmAff.MniExporterMetafileClick", [&] {
        const QString fichier = DemanderFichier(&f, QStringLiteral("Exporter le graphisme"), f.windowTitle(),
                                                QStringLiteral("Image vectorielle SVG (*.svg)"), QStringLiteral("svg"));
        if (fichier.isEmpty())
            return;
        // The wheel size is the smaller side of the window, but at least 400. A 900×300 window
        // gives 400; a 900×700 window gives 700.
        EnregistrerRoue(f.ThemeAffiche(), fichier, std::max(400, std::min(f.width(), f.height())));
    });
}

void ExporterPdfTheme(TFmThmAff& f)
{
    Signaler("TFmThmAff.MniExporterPdfClick", [&] {
        if (!Imprimable(f))
            return;
        const QString fichier = DemanderFichier(&f, QStringLiteral("Exporter en PDF"), f.windowTitle(),
                                                QStringLiteral("Document PDF (*.pdf)"), QStringLiteral("pdf"));
        if (fichier.isEmpty())
            return;
        // The printed page, on the paper the shared printer has.
        const ReglagesImpression r = LireReglagesImpression();
        const Theme th = f.ThemeAffiche();
        const EtatFenetre etat = EtatDeFenetre(f);
        EnregistrerPdf(fichier, ImprimanteCommune().pageLayout().pageSize(),
                       r.PaysageUnTheme ? QPageLayout::Landscape : QPageLayout::Portrait, f.windowTitle(),
                       [&](DocumentPapier& doc) {
                           doc.NouvellePage();
                           ImprimerPageTheme(doc.Page(), th, etat, r);
                       });
    });
}

void CopieEcranTheme(TFmThmAff& f)
{
    Signaler("TFmThmAff.MniCopieEcranClick", [&] {
        const QString fichier = DemanderFichier(&f, QStringLiteral("Copie d'écran de la fenêtre"), f.windowTitle(),
                                                QStringLiteral("Image PNG (*.png)"), QStringLiteral("png"));
        if (fichier.isEmpty())
            return;
        // The window paints itself into the picture: nothing lying over it comes along.
        const QPixmap image = f.grab();
        QByteArray contenu;
        QBuffer tampon(&contenu);
        if (image.isNull() || !tampon.open(QIODevice::WriteOnly) || !image.save(&tampon, "PNG"))
            throw std::runtime_error("impossible de copier la fenêtre");
        tampon.close();
        EcrireFichierEntier(fichier, contenu);
    });
}

} // namespace kelvarinth
