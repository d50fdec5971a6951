// The chart window's print and export commands: the print dialog answered by the test
// (a PDF printer), copies, cancel, the preview, the SVG, PDF and PNG exports and the
// windows with nothing to print.
#include "aidesaffichage.h"

#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"
#include "display/grilles/grillesaspects.h"
#include "display/impression/imprimante.h"
#include "display/impression/imprimdeux.h"
#include "drawing/glyphes.h"
#include "widgets/dialogues.h"

#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QtTest>

#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// A host with a fixed reference date, no clock source, every memo date equal to that reference and
// no event added, so the window draws the same chart on each run.
class HoteTest : public HoteTheme {
public:
    double DateReference() const override { return EncodeDateHeure(2024, 3, 1, 12, 0); }
    bool SourceEstHorloge() const override { return false; }
    double DateMemo(int) const override { return DateReference(); }
    void DefinirDateMemo(int, double) override {}
    void ActualiserBarreOutils() override {}
    bool PeutAjouterEvenement() const override { return false; }
    bool AjouterEvenement(int, double, const QString&) override { return false; }
};

// Exposes the window's chart so a test can change its type before asking which commands the window
// offers.
class Fenetre : public TFmThmNatal {
public:
    explicit Fenetre(HoteTheme* hote) : TFmThmNatal(PersonneExemple(), hote) {}
    Theme& Th() { return th_; }
};

// Answers the dialogs: the print dialog prints to a PDF file with the copies asked, a save
// dialog chooses the file; `accepter` false cancels both.
struct Reponses {
    // File that an accepted print dialog makes the printer write as PDF; a test that prints sets
    // it first.
    QString pdf;
    // Name selected in any save dialog that is answered.
    QString fichier;
    int copies = 1;
    bool accepter = true;
    // Stays -1 unless a preview dialog holding a QPrintPreviewWidget is answered.
    int pagesApercu = -1;
    // Object name of each dialog run, in order, cancelled ones included; tests compare it to learn
    // which dialog a command opened.
    QStringList vus;
    Reponses()
    {
        // The lambda stands in for showing the dialog and returns what exec would; it captures
        // this, so the destructor must clear it before the object goes.
        DefinirExecuteurDialogue([this](QDialog& d) {
            vus.push_back(d.objectName());
            // A refused dialog returns before any printer or file setting is made, so nothing can
            // be written.
            if (!accepter)
                return int(QDialog::Rejected);
            if (auto* p = qobject_cast<QPrintDialog*>(&d)) {
                p->printer()->setOutputFormat(QPrinter::PdfFormat);
                p->printer()->setOutputFileName(pdf);
                p->printer()->setCopyCount(copies);
            }
            if (auto* f = qobject_cast<QFileDialog*>(&d))
                f->selectFile(fichier);
            if (auto* a = qobject_cast<QPrintPreviewDialog*>(&d)) {
                // The preview draws its pages as it does when shown.
                if (auto* w = a->findChild<QPrintPreviewWidget*>()) {
                    w->updatePreview();
                    pagesApercu = w->pageCount();
                }
            }
            return int(QDialog::Accepted);
        });
    }
    ~Reponses() { DefinirExecuteurDialogue({}); }
};

// Counts page objects by the raw marker; "/Type /Pages" is not counted because the marker needs a
// newline right after "Page". A file that cannot be opened gives -1, so any expected count of zero
// or more then fails.
int PagesPdf(const QString& fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(f.readAll().count("/Type /Page\n"));
}

} // namespace

class ImpressionFenetreTest : public QObject {
    Q_OBJECT
private slots:
    // Each test function gets a fresh sandbox, message recorder, host and window; the window is
    // shown and exposed because the screen copy test grabs it.
    void init()
    {
        magasin_ = std::make_unique<BacASable>();
        InstallerMessagerie(&messages_);
        hote_ = std::make_unique<HoteTest>();
        fenetre_ = std::make_unique<Fenetre>(hote_.get());
        fenetre_->setWindowTitle(QStringLiteral("Th. Natal: Jean-Marie Dupont / 1990"));
        fenetre_->resize(600, 500);
        fenetre_->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenetre_.get()));
    }
    // The window goes before the host it was given a raw pointer to, and the recorder is
    // uninstalled before its messages are cleared.
    void cleanup()
    {
        fenetre_.reset();
        hote_.reset();
        InstallerMessagerie(nullptr);
        messages_.vus.clear();
        magasin_.reset();
    }

    void imprimer_data();
    void imprimer();
    void annuler();
    void commandesOffertes_data();
    void commandesOffertes();
    void positionsEtAspects();
    void apercu();
    void svgGardeLesGlyphes();
    void pdf();
    void copieEcranSansRecouvrement();
    void nomPropose();
    void deuxThemesSurUnePage();
    void menuDesGrilles();

private:
    std::unique_ptr<BacASable> magasin_;
    MessagerieEnregistreuse messages_;
    // Must outlive the window, which keeps a pointer to it.
    std::unique_ptr<HoteTest> hote_;
    std::unique_ptr<Fenetre> fenetre_;
};

void ImpressionFenetreTest::imprimer_data()
{
    QTest::addColumn<int>("copies");
    // Two rows: a single copy and three copies.
    QTest::addRow("une copie") << 1;
    QTest::addRow("trois copies") << 3;
}

void ImpressionFenetreTest::imprimer()
{
    QFETCH(int, copies);
    Reponses r;
    r.pdf = magasin_->dossier.filePath(QStringLiteral("page.pdf"));
    r.copies = copies;
    // The printer is shared by every test, so whatever this test sets on it is put back at the
    // end.
    QPrinter& p = ImprimanteCommune();
    // Landscape is set beforehand so the final check shows that printing restored it.
    p.setPageOrientation(QPageLayout::Landscape);
    QVERIFY(fenetre_->Offre(CommandeEnfant::Imprimer));
    fenetre_->Executer(CommandeEnfant::Imprimer);
    QCOMPARE(r.vus, QStringList{QStringLiteral("PrintDialog")});
    QVERIFY2(messages_.vus.isEmpty(), qPrintable(messages_.Textes().join(QLatin1Char('\n'))));
    // One page per copy: never copies squared, and none when the printer copies itself.
    const int attendues = p.supportsMultipleCopies() ? 1 : copies;
    QCOMPARE(PagesPdf(r.pdf), attendues);
    // The orientation the printer had before is back.
    QCOMPARE(p.pageLayout().orientation(), QPageLayout::Landscape);
    // Clears the file name and copy count so later tests do not inherit them.
    p.setOutputFileName(QString());
    p.setCopyCount(1);
}

// All three commands are run with every dialog refused: each opens one dialog, no PDF, SVG or PNG
// appears, the orientation is unchanged and no message is shown.
void ImpressionFenetreTest::annuler()
{
    Reponses r;
    r.accepter = false;
    r.pdf = magasin_->dossier.filePath(QStringLiteral("jamais.pdf"));
    // Portrait gives the final check a known value.
    ImprimanteCommune().setPageOrientation(QPageLayout::Portrait);
    fenetre_->Executer(CommandeEnfant::Imprimer);
    fenetre_->Executer(CommandeEnfant::ExporterMetafile);
    fenetre_->Executer(CommandeEnfant::CopieEcran);
    QCOMPARE(r.vus.size(), 3);
    QVERIFY(QDir(magasin_->dossier.path()).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.svg"), QStringLiteral("*.png")}).isEmpty());
    QCOMPARE(ImprimanteCommune().pageLayout().orientation(), QPageLayout::Portrait);
    QVERIFY(messages_.vus.isEmpty());
}

void ImpressionFenetreTest::commandesOffertes_data()
{
    // The raw chart type stored in the window, and whether the print and PDF commands are offered
    // for it.
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("imprimable");
    QTest::addRow("natal") << 0 << true;
    QTest::addRow("lunaison") << 12 << true;
    QTest::addRow("mondial") << 17 << true;
    QTest::addRow("liste des lunaisons") << 10 << false;
    QTest::addRow("recherche") << 18 << false;
    QTest::addRow("recherche 24") << 24 << false;
}

void ImpressionFenetreTest::commandesOffertes()
{
    QFETCH(int, code);
    QFETCH(bool, imprimable);
    fenetre_->Th().TypeTheme = std::uint8_t(code);
    for (CommandeEnfant c : {CommandeEnfant::Imprimer, CommandeEnfant::ApercuImpression,
                             CommandeEnfant::ImprimerPositions, CommandeEnfant::ExporterPdf})
        QCOMPARE(fenetre_->Offre(c), imprimable);
    // A wheel can always be copied and exported.
    QVERIFY(fenetre_->Offre(CommandeEnfant::CopieEcran));
    QVERIFY(fenetre_->Offre(CommandeEnfant::ExporterMetafile));
    if (!imprimable) {
        // Asked all the same: it says so and prints nothing.
        Reponses r;
        r.pdf = magasin_->dossier.filePath(QStringLiteral("vide.pdf"));
        fenetre_->Executer(CommandeEnfant::Imprimer);
        QVERIFY(r.vus.isEmpty());
        QVERIFY(messages_.Contient(TypeMessage::Information, QStringLiteral("rien à imprimer")));
        QVERIFY(!QFile::exists(r.pdf));
    }
}

void ImpressionFenetreTest::positionsEtAspects()
{
    Reponses r;
    r.pdf = magasin_->dossier.filePath(QStringLiteral("positions.pdf"));
    fenetre_->Executer(CommandeEnfant::ImprimerPositions);
    QVERIFY(PagesPdf(r.pdf) >= 1);
    // The same answers serve again; changing the file name redirects the next print.
    r.pdf = magasin_->dossier.filePath(QStringLiteral("aspects.pdf"));
    QVERIFY(fenetre_->Offre(CommandeEnfant::ImprimerAspects));
    fenetre_->Executer(CommandeEnfant::ImprimerAspects);
    // One page per grid that holds aspects.
    const Theme& th = fenetre_->ThemeAffiche();
    // Each grid that GrilleAImprimer accepts for the shown chart adds to the count, which must
    // equal the pages printed.
    int grilles = 0;
    for (GrilleImprimee g : {GrilleImprimee::Natale, GrilleImprimee::Transits, GrilleImprimee::Progressions})
        grilles += GrilleAImprimer(th, g);
    QVERIFY(grilles >= 1);
    QCOMPARE(PagesPdf(r.pdf), grilles);
    QVERIFY(messages_.vus.isEmpty());
}

void ImpressionFenetreTest::apercu()
{
    Reponses r;
    // No file name is set, since the preview only draws its pages and writes nothing.
    fenetre_->Executer(CommandeEnfant::ApercuImpression);
    QCOMPARE(r.vus, QStringList{QStringLiteral("PrintPreviewDialog")});
    QVERIFY2(messages_.vus.isEmpty(), qPrintable(messages_.Textes().join(QLatin1Char('\n'))));
    // The preview shows the page that printing would print.
    QCOMPARE(r.pagesApercu, 1);
}

void ImpressionFenetreTest::svgGardeLesGlyphes()
{
    Reponses r;
    r.fichier = magasin_->dossier.filePath(QStringLiteral("roue.svg"));
    fenetre_->Executer(CommandeEnfant::ExporterMetafile);
    QFile f(r.fichier);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(f.readAll());
    // Each sign glyph is a text element of its own.
    for (int s = 0; s < 12; ++s) {
        const QString signe = SymboleSigne(s);
        QCOMPARE(svg.count(QLatin1Char('>') + signe + QStringLiteral("</text>")), 1);
    }
}

void ImpressionFenetreTest::pdf()
{
    Reponses r;
    r.fichier = magasin_->dossier.filePath(QStringLiteral("page.pdf"));
    // The PDF export asks for its file through a save dialog, not the print dialog.
    fenetre_->Executer(CommandeEnfant::ExporterPdf);
    QCOMPARE(PagesPdf(r.fichier), 1);
    // A file that cannot be written is said, and nothing is left behind.
    r.fichier = magasin_->dossier.filePath(QStringLiteral("absent/page.pdf"));
    fenetre_->Executer(CommandeEnfant::ExporterPdf);
    QVERIFY(messages_.Contient(TypeMessage::Erreur, QStringLiteral("impossible d'écrire")));
    QVERIFY(!QFile::exists(r.fichier));
}

void ImpressionFenetreTest::copieEcranSansRecouvrement()
{
    // A window lying over the chart must not appear in its copy.
    QWidget dessus;
    // A magenta window placed exactly over the chart and raised above it; a copy taken from the
    // screen would come out magenta.
    dessus.setAutoFillBackground(true);
    QPalette pal = dessus.palette();
    pal.setColor(QPalette::Window, QColor(255, 0, 255));
    dessus.setPalette(pal);
    dessus.setGeometry(fenetre_->geometry());
    dessus.show();
    dessus.raise();
    QVERIFY(QTest::qWaitForWindowExposed(&dessus));
    Reponses r;
    r.fichier = magasin_->dossier.filePath(QStringLiteral("copie.png"));
    fenetre_->Executer(CommandeEnfant::CopieEcran);
    QImage image(r.fichier);
    QVERIFY(!image.isNull());
    // The copy has the size of the window widget's own grab.
    QCOMPARE(image.size(), fenetre_->grab().size());
    int magenta = 0, autres = 0;
    // Samples every third pixel in both directions: a 600 by 500 image gives 200 by 167 samples,
    // far above the 1000 non-magenta ones asked.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) {
            const QRgb c = image.pixel(x, y);
            if (c == qRgb(255, 0, 255))
                ++magenta;
            else
                ++autres;
        }
    QCOMPARE(magenta, 0);
    QVERIFY(autres > 1000);
}

void ImpressionFenetreTest::nomPropose()
{
    QCOMPARE(NomDeFichierSur(QStringLiteral("Rv. Solaire 2026/2027: a*b?\"c\"<d>|e\\f")),
             QStringLiteral("Rv. Solaire 2026 2027  a b  c  d  e f"));
    // A name made only of such characters gives "theme".
    QCOMPARE(NomDeFichierSur(QStringLiteral("///")), QStringLiteral("theme"));
}

void ImpressionFenetreTest::deuxThemesSurUnePage()
{
    Fenetre seconde(hote_.get());
    seconde.setWindowTitle(QStringLiteral("Second"));
    Fenetre liste(hote_.get());
    liste.Th().TypeTheme = 10;  // a list: no printed page, not offered
    // Of the three windows, the list is not counted, leaving 2; index 0 is this test's window and
    // index 1 the second one, as its title in LbTitre2 shows.
    TFmImprimDeux d({fenetre_.get(), &liste, &seconde});
    QCOMPARE(d.NombreFenetres(), 2);
    // Nothing is chosen yet, so printing is not possible.
    QVERIFY(!d.ImpressionPossible());
    d.ChoisirGauche(0);
    d.ChoisirDroite(0);
    // The same window twice is refused.
    QVERIFY(!d.ImpressionPossible());
    QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("BtnImprimer"))->isEnabled());
    d.ChoisirDroite(1);
    QVERIFY(d.ImpressionPossible());
    QVERIFY(d.findChild<QPushButton*>(QStringLiteral("BtnImprimer"))->isEnabled());
    QCOMPARE(d.findChild<QLabel*>(QStringLiteral("LbTitre2"))->text(), QStringLiteral("Second"));
    Reponses r;
    r.pdf = magasin_->dossier.filePath(QStringLiteral("deux.pdf"));
    // The click slot is called directly: both charts go on one page and the dialog ends accepted.
    d.BtnImprimerClick();
    QCOMPARE(PagesPdf(r.pdf), 1);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(messages_.vus.isEmpty());
}

void ImpressionFenetreTest::menuDesGrilles()
{
    TGrillesAspects g;
    QAction* imprimer = g.PmColorGdAsp()->findChild<QAction*>(QStringLiteral("MniImprimerGrilleAsp"));
    QVERIFY(imprimer);
    // The print action is the first entry of the grid menu.
    QCOMPARE(g.PmColorGdAsp()->actions().value(0), imprimer);
    // The menu is prepared before any chart is active.
    g.PreparerMenu(TGrillesAspects::Transits);
    // No active chart: nothing to print.
    QVERIFY(!imprimer->isEnabled());
    g.DefinirFenetreActive(fenetre_.get());
    // The grid the menu is prepared for is the one the action prints.
    g.PreparerMenu(TGrillesAspects::Natale);
    QVERIFY(imprimer->isEnabled());
    Reponses r;
    r.pdf = magasin_->dossier.filePath(QStringLiteral("natale.pdf"));
    // The natal grid holds aspects, so exactly one page is expected.
    QVERIFY(GrilleAImprimer(fenetre_->ThemeAffiche(), GrilleImprimee::Natale));
    imprimer->trigger();
    // The grid the menu was opened on: one page.
    QCOMPARE(PagesPdf(r.pdf), 1);
    QVERIFY(messages_.vus.isEmpty());
}

// Creates the application object the widgets need and runs every slot, calling init before each
// test function and cleanup after it.
QTEST_MAIN(ImpressionFenetreTest)
#include "impression_test.moc"
