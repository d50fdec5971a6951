// The two-chart windows (natal + natal, natal + solar return) and the composite window:
// type codes, captions, status bars and name labels, the charts they cast against the
// chart library's own routines, the alignment ticked only when it applies, the painted
// labels found under the mouse, and what the inspector reads.
#include "aidesaffichage.h"

#include "chart/derives.h"
#include "data/dateformats.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmcomposite.h"
#include "display/fenetres/thmnatal.h"
#include "display/fenetres/thmrvsolactupop.h"
#include "display/superposes/thsnatalnatal.h"
#include "display/superposes/thsnatalrvsolactupop.h"
#include "settings/fmreg.h"
#include "settings/nomsreglages.h"
#include "settings/reglagesgeneraux.h"
#include "display/dialogues/ecartangulaire.h"
#include "widgets/dialogues.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QtTest>

#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// Fakes the host window. It gives a fixed reference date and a source that is not the clock. Every
// window the code under test opens goes into `ouvertes`: its unique_ptr takes ownership, so the
// window lives until the host is destroyed, and a test reaches the window an action opened through
// the last element.
class HoteTest : public HoteTheme {
public:
    double DateReference() const override { return reference; }
    bool SourceEstHorloge() const override { return false; }
    void OuvrirFenetre(QWidget* w) override { ouvertes.emplace_back(w); }
    // The date every chart here is cast against: 1 March 2024 12:00. The return years and ages
    // expected in the data rows follow from it.
    double reference = EncodeDateHeure(2024, 3, 1, 12, 0);
    std::vector<std::unique_ptr<QWidget>> ouvertes;
};

// Person B: born 30 March 1985 12:00 UT in Lyon, living in Marseille.
PersonneTheme PersonneB()
{
    PersonneTheme p;
    p.IdEtre = 9;
    p.Prenom = "charles";
    p.Nom = "d'artagnan";
    p.TpsUniversel = EncodeDateHeure(1985, 3, 30, 12, 0);
    // SiecleNatal is derived from TpsUniversel, and horsDates rewrites both fields together so the
    // two stay in step.
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    // Packed degree-minute strings: "4545" reads back as 45°45' and "00451" as 004°51' in the
    // panel text that identite_data expects.
    p.Natal.Latitude = "4545";
    p.Natal.Longitude = "00451";
    // The residence is where chart 2 of a solar return stands; retourDeLInstantDuTheme expects
    // "4318" for person B's return.
    p.Residence.Latitude = "4318";
    p.Residence.Longitude = "00522";
    return p;
}

// Expected captions are built with the same formatter the panels use, from the same date-time
// number, so no date text is hard-coded.
QString Tu(double dateHeure)
{
    return TexteDateHeure(QDateTimeDepuis(dateHeure));
}

// The solar return window of person A for the host's reference date, animated away.
std::unique_ptr<TFmThmRvSolActuPop> RetourAnime(HoteTest& hote)
{
    // The natal chart is initialised at the host's reference. SynchroniserDate then moves the
    // window's working date by 2 × 365.25 = 730.5 days, which retourDeLInstantDuTheme checks as
    // more than reference + 700.
    Theme natal;
    natal.Reglages = ParametresParDefaut(0);
    InitThemeNatal(natal, PersonneExemple(), hote.reference);
    auto rs = std::make_unique<TFmThmRvSolActuPop>(natal, &hote);
    // Two years later, as an animation would leave it.
    rs->SynchroniserDate(hote.reference + 2 * 365.25);
    return rs;
}

// findChild matches the object name among the menu's children and gives null when none has it;
// callers dereference the result, so each name asked for must exist in the menu.
QAction* Action(QMenu* m, const char* nom)
{
    return m->findChild<QAction*>(QString::fromLatin1(nom));
}

} // namespace

class SuperposesTest : public QObject {
    Q_OBJECT

private slots:
    // A new BacASable is built before every test function and data row, and destroyed after it.
    void init() { magasin_ = std::make_unique<BacASable>(); }
    void cleanup() { magasin_.reset(); }

    void identite_data();
    void identite();
    void chartsDeLaBibliotheque();
    void retourDeLInstantDuTheme();
    void alignementCoche_data();
    void alignementCoche();
    void etiquetteSousLaSouris();
    void deposerSurSoi();
    void barreEnBas();
    void compositeCommeLaBibliotheque();
    void superposerDepuisUnRetour();
    void horsDates_data();
    void horsDates();

private:
    std::unique_ptr<BacASable> magasin_;
};

void SuperposesTest::identite_data()
{
    QTest::addColumn<int>("variante");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("panneau0");
    QTest::addColumn<QString>("panneau1");
    QTest::addColumn<QString>("nom1");
    QTest::addColumn<QString>("nom2");
    const PersonneTheme a = PersonneExemple(), b = PersonneB();
    // Natal plus natal reports type 44 less one, 43. Panel 1 joins each person's UT and natal
    // coordinates with " / ", person A first.
    QTest::addRow("natal et natal")
        << 0 << 43 << QStringLiteral("Superposition Th. Natals de Jean-Marie Dupont et Charles D'Artagnan")
        << QStringLiteral("Superposition")
        << QStringLiteral("(TU:%1) 48°52' Nord 002°20' Est / (TU:%2) 45°45' Nord 004°51' Est").arg(Tu(a.TpsUniversel), Tu(b.TpsUniversel))
        << QStringLiteral("Jean-Marie Dupont") << QStringLiteral("Charles D'Artagnan");
    // The return in force on 1 March 2024 is that of May 2023.
    QTest::addRow("natal et révolution solaire")
        << 1 << 44 << QStringLiteral("Superposition Th. Natal et Rv. Solaire 2023/2024 de Jean-Marie Dupont")
        << QStringLiteral("th.nat/rv.sol.") << QStringLiteral("NAT: (%1) 48°52' Nord 002°20' Est - RS: (").arg(Tu(a.TpsUniversel))
        << QStringLiteral("Th. Natal") << QStringLiteral("Rv. Solaire 2023/2024");
}

// rs is declared before w, so the return window is destroyed after the two-chart window built from
// its chart.
void SuperposesTest::identite()
{
    QFETCH(int, variante);
    QFETCH(int, type);
    QFETCH(QString, titre);
    QFETCH(QString, panneau0);
    QFETCH(QString, panneau1);
    QFETCH(QString, nom1);
    QFETCH(QString, nom2);
    HoteTest hote;
    std::unique_ptr<TFmThmRvSolActuPop> rs;
    std::unique_ptr<TFmThsAff> w;
    if (variante == 0) {
        // Variant 0 builds the two-natal window straight from both persons; variant 1 builds it
        // from a return window's displayed chart.
        w = std::make_unique<TFmThsNatalNatal>(PersonneExemple(), PersonneB(), &hote);
    } else {
        Theme natal;
        natal.Reglages = ParametresParDefaut(0);
        InitThemeNatal(natal, PersonneExemple(), hote.reference);
        rs = std::make_unique<TFmThmRvSolActuPop>(natal, &hote);
        w = std::make_unique<TFmThsNatalRvSolActuPop>(rs->ThemeAffiche(), &hote);
    }
    QVERIFY(w->Valide());
    QCOMPARE(w->TypeTheme(), type);
    QVERIFY(w->DeuxThemes());
    QVERIFY(w->Graphique());
    QCOMPARE(w->windowTitle(), titre);
    QCOMPARE(w->TextePanneau(0), panneau0);
    // Panel 1 is compared as a prefix, because its return part holds an instant the library
    // computes; the message shows the actual text on failure.
    QVERIFY2(w->TextePanneau(1).startsWith(panneau1), qPrintable(w->TextePanneau(1)));
    QCOMPARE(w->NomEtre(1), nom1);
    QCOMPARE(w->NomEtre(2), nom2);
    // The inspector reads both charts.
    QCOMPARE(w->ThemeEnfant(), &w->Theme1());
    QCOMPARE(w->SecondThemeEnfant(), &w->Theme2());
    QVERIFY(w->NumAffichage() > 0);
    // MettreAJour must change NumAffichage; only a different value is required, not a larger one.
    const int avant = w->NumAffichage();
    w->MettreAJour();
    QVERIFY(w->NumAffichage() != avant);
}

// Each chart of the window is recast independently with the default settings of type 0 at the same
// reference. Positions must agree within 1e-12, so the window may change neither settings nor
// date.
void SuperposesTest::chartsDeLaBibliotheque()
{
    HoteTest hote;
    TFmThsNatalNatal w(PersonneExemple(), PersonneB(), &hote);
    // Each chart is paired with the person it must come from: Theme1 with person A, Theme2 with
    // person B.
    for (const auto& [th, p] : {std::pair{&w.Theme1(), PersonneExemple()}, std::pair{&w.Theme2(), PersonneB()}}) {
        Theme attendu;
        attendu.Reglages = ParametresParDefaut(0);
        InitThemeNatal(attendu, p, hote.reference);
        CalTheme(attendu);
        QCOMPARE(th->SiecleTheme, p.SiecleNatal);
        for (std::size_t i = 0; i < NbAstres; ++i)
            QVERIFY(std::abs(th->PlBel[i] - attendu.PlBel[i]) < 1e-12);
        // Beyond the bodies, the first house cusp checks that the natal place was used.
        QVERIFY(std::abs(th->MsBel[msMaison1] - attendu.MsBel[msMaison1]) < 1e-12);
    }
}

void SuperposesTest::retourDeLInstantDuTheme()
{
    // The source window was animated two years on: the return is still its own.
    HoteTest hote;
    // The source window now works two years on, yet the two-chart window must take its return
    // instant and Annee1 as they stand, not cast a new return from the host's date.
    auto rs = RetourAnime(hote);
    QVERIFY(rs->ThemeAffiche().DateTravail > hote.reference + 700);
    TFmThsNatalRvSolActuPop w(rs->ThemeAffiche(), &hote);
    QVERIFY(w.Valide());
    QCOMPARE(w.Theme2().SiecleTheme, rs->ThemeAffiche().SiecleTheme);
    QCOMPARE(w.Theme2().Annee1, rs->ThemeAffiche().Annee1);
    QCOMPARE(w.Theme1().SiecleTheme, PersonneExemple().SiecleNatal);
    // The age is that of the return the source window holds, not two years older.
    QCOMPARE(w.AgeRetour(), 33);
    // Chart 2 stands at the residence (Marseille for person B's return).
    PersonneTheme b = PersonneB();
    Theme natalB;
    natalB.Reglages = ParametresParDefaut(0);
    // Person B lives elsewhere than the birth place, so natal and return places differ: chart 1
    // keeps Lyon ("4545"), chart 2 takes Marseille.
    InitThemeNatal(natalB, b, hote.reference);
    TFmThmRvSolActuPop rsB(natalB, &hote);
    TFmThsNatalRvSolActuPop wB(rsB.ThemeAffiche(), &hote);
    QCOMPARE(wB.Theme2().Lieu.Latitude, std::string("4318"));
    QCOMPARE(wB.Theme1().Lieu.Latitude, std::string("4545"));
}

void SuperposesTest::alignementCoche_data()
{
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<QString>("maisons");
    QTest::addColumn<QString>("coche");
    // `coche` names the single alignment action expected to be checked for that orientation and
    // house system.
    QTest::addRow("Ascendant") << "orAsc" << "dmPla" << "MniAlignAsc1";
    QTest::addRow("Bélier") << "orBel" << "dmPla" << "MniAlignBelier";
    QTest::addRow("Milieu-du-Ciel") << "orMil" << "dmPla" << "MniAlignMc1";
    // Without houses there is no Ascendant to align on.
    QTest::addRow("Ascendant sans maisons") << "orAsc" << "dmAuc" << "MniAlignBelier";
}

void SuperposesTest::alignementCoche()
{
    QFETCH(QString, orientation);
    QFETCH(QString, maisons);
    QFETCH(QString, coche);
    // The settings are written before the window is built, since the window reads them when it
    // opens.
    TFmReg().Ecrire(reg::Orientation, orientation);
    TFmReg().Ecrire(reg::Domification, maisons);
    HoteTest hote;
    TFmThsNatalNatal w(PersonneExemple(), PersonneB(), &hote);
    w.PreparerMenuRadix();
    QMenu* m = w.MenuRadix();
    for (const char* n : {"MniAlignBelier", "MniAlignAsc1", "MniAlignAsc2", "MniAlignMc1", "MniAlignMc2"})
        QCOMPARE(Action(m, n)->isChecked(), coche == QLatin1String(n));
    // MniAlignAsc2 is enabled only when a house system is set; "dmAuc" is the row without houses.
    const bool avecMaisons = maisons != QLatin1String("dmAuc");
    QCOMPARE(Action(m, "MniAlignAsc2")->isEnabled(), avecMaisons);
    // Chart 2 as reference, then the Midheaven of chart 2 at the top.
    w.Aligner(TFmThsAff::alMc2);
    w.PreparerMenuRadix();
    QCOMPARE(Action(m, "MniAlignMc2")->isChecked(), avecMaisons);
    QVERIFY(!Action(m, "MniAlignAsc1")->isChecked());
}

void SuperposesTest::etiquetteSousLaSouris()
{
    HoteTest hote;
    TFmThsNatalNatal w(PersonneExemple(), PersonneB(), &hote);
    // Labels are placed only while painting, so grab forces a paint at a known size before any
    // label is read.
    w.resize(900, 800);
    (void)w.grab();
    // Chart 2's Sun glyph is painted; its centre finds it, and its position is chart 2's Sun.
    const Etiquette& soleil2 = w.Etiquettes().Themes[1].Astres[plSol];
    // `placee` is true only for a label actually painted, so its box centre is meaningful.
    QVERIFY(soleil2.placee);
    const Etiquette* sous = w.EtiquetteEn(soleil2.boite.center());
    QVERIFY(sous);
    QCOMPARE(sous->nom, QStringLiteral("Lb2Sol"));
    // For a body label, PositionEtiquette gives exactly that chart's body longitude.
    QCOMPARE(w.PositionEtiquette(*sous), w.Theme2().PlBel[plSol]);
    // Chart 1's Ascendant label stands for chart 1's first cusp; a sign for its start.
    const Etiquette& as1 = w.Etiquettes().Themes[0].Maisons[msMaison1];
    QCOMPARE(w.EtiquetteEn(as1.boite.center())->nom, QStringLiteral("Lb1Cus01"));
    QCOMPARE(w.PositionEtiquette(as1), w.Theme1().MsBel[msMaison1]);
    const Etiquette& lion = w.Etiquettes().Signes[sgLio];
    QCOMPARE(w.EtiquetteEn(lion.boite.center())->nom, QStringLiteral("LbSgnLion"));
    // A sign label stands for the start of its sign: the fifth sign starts four signs of 30°,
    // 120°, on from 0.
    QVERIFY(std::abs(w.PositionEtiquette(lion) - 120 * Deg) < 1e-12);
    // A degree label is not a glyph to drag; the window's corner holds nothing.
    QVERIFY(!w.EtiquetteEn(QPoint(1, w.height() / 2)));
    const Etiquette& deg = w.Etiquettes().Themes[0].DegAstres[plSol];
    QVERIFY(deg.placee);
    const Etiquette* surDegre = w.EtiquetteEn(deg.boite.center());
    // A degree label may sit over some other label, but EtiquetteEn must never return the degree
    // label itself.
    QVERIFY(!surDegre || surDegre->nom != deg.nom);
}

void SuperposesTest::deposerSurSoi()
{
    // A glyph dropped on itself shows a distance of zero.
    HoteTest hote;
    TFmThsNatalNatal w(PersonneExemple(), PersonneB(), &hote);
    (void)w.grab();
    QString ecart, fleche;
    bool occupee = false;
    // The executor runs in place of showing the dialog. It records the texts and the window's busy
    // state while the dialog is up, then returns 1 as the dialog's result.
    DefinirExecuteurDialogue([&](QDialog& d) {
        if (auto* e = qobject_cast<TFmEcartAngulaire*>(&d)) {
            ecart = e->TexteEcart();
            fleche = e->TexteFleche();
        }
        occupee = w.Occupee();
        return 1;
    });
    const Etiquette& lune = w.Etiquettes().Themes[0].Astres[plLun];
    // The Moon dropped on itself gives a distance of zero, formatted "000°00'" with arrows
    // meeting.
    w.DeposerEtiquette(lune, lune);
    QCOMPARE(ecart, QStringLiteral("000°00'"));
    QCOMPARE(fleche, QStringLiteral("--><--"));
    // Busy while the dialog is shown, not after.
    QVERIFY(occupee);
    // The busy flag is cleared once the dialog returns.
    QVERIFY(!w.Occupee());
    // A sign dropped on a body: the distance from the start of the sign.
    const Etiquette& belier = w.Etiquettes().Signes[sgBel];
    const Etiquette& soleil = w.Etiquettes().Themes[1].Astres[plSol];
    w.DeposerEtiquette(belier, soleil);
    // The expected distance runs from 0 rad, the first sign's start, to chart 2's Sun, formatted
    // by the same helpers.
    QCOMPARE(ecart, QString::fromStdString(TexteDegresMinutes(Degres(DistanceAngulaire(0.0, w.Theme2().PlBel[plSol])))));
    // The executor captures this test's locals by reference, so it is cleared before they go out
    // of scope.
    DefinirExecuteurDialogue({});
}

void SuperposesTest::barreEnBas()
{
    HoteTest hote;
    TFmThsNatalNatal w(PersonneExemple(), PersonneB(), &hote);
    w.resize(800, 700);
    // PlacerBarre(false) also writes FmThemeBarCooTop as false, which the next window reads.
    w.PlacerBarre(false);
    QVERIFY(!TFmReg().Lire(reg::FmThemeBarCooTop));
    auto* barre = w.findChild<QWidget*>(QStringLiteral("StatusBar"));
    auto* etre1 = w.findChild<QWidget*>(QStringLiteral("LbEtre1"));
    auto* etre2 = w.findChild<QWidget*>(QStringLiteral("LbEtre2"));
    QVERIFY(barre && etre1 && etre2);
    // The bar, then chart 1's name, then chart 2's, ending at the bottom.
    QVERIFY(barre->geometry().bottom() < etre1->geometry().top());
    QVERIFY(etre1->geometry().bottom() < etre2->geometry().top());
    // QRect's bottom is inclusive, so the last label ends on the window's last pixel row, height()
    // − 1.
    QCOMPARE(etre2->geometry().bottom(), w.height() - 1);
    // A window opened after the setting was written must start with the bar at the bottom.
    TFmThsNatalNatal w2(PersonneExemple(), PersonneB(), &hote);
    QVERIFY(!w2.BarreEnHaut());
}

void SuperposesTest::compositeCommeLaBibliotheque()
{
    HoteTest hote;
    TFmThmComposite w(PersonneExemple(), PersonneB(), &hote);
    QVERIFY(w.Valide());
    // The composite window reports type 5 and is compared with a chart cast with the default
    // settings of type 5.
    QCOMPARE(w.TypeTheme(), 5);
    QCOMPARE(w.windowTitle(), QStringLiteral("Th. Composite de Jean-Marie Dupont et Charles D'Artagnan"));
    QCOMPARE(w.TextePanneau(0), QStringLiteral("Composite"));
    QCOMPARE(w.TextePanneau(1), QString());
    // Panel 4 holds the same pair of instants and places as the two-natal window's panel 1,
    // without the "TU:" prefix.
    QCOMPARE(w.TextePanneau(4), QStringLiteral("(%1) 48°52' Nord 002°20' Est / (%2) 45°45' Nord 004°51' Est")
                                    .arg(Tu(PersonneExemple().TpsUniversel), Tu(PersonneB().TpsUniversel)));
    Theme attendu;
    attendu.Reglages = ParametresParDefaut(5);
    attendu.Affichage = AffichageTheme{};
    InitThemeComposite(attendu, PersonneExemple(), PersonneB(), hote.reference);
    CalculeThemeComposite(attendu);
    // Every body and every house cusp must match the library's composite within 1e-12.
    for (std::size_t i = 0; i < NbAstres; ++i)
        QVERIFY(std::abs(w.ThemeAffiche().PlBel[i] - attendu.PlBel[i]) < 1e-12);
    for (std::size_t i = 0; i < NbMaisons; ++i)
        QVERIFY(std::abs(w.ThemeAffiche().MsBel[i] - attendu.MsBel[i]) < 1e-12);
    // Drawn: the composite Sun glyph is placed.
    (void)w.grab();
    QVERIFY(w.Etiquettes().Astres[plSol].placee);
}

void SuperposesTest::superposerDepuisUnRetour()
{
    // "Superposer sur le thème natal" of a solar return opens the two-chart window.
    HoteTest hote;
    auto rs = RetourAnime(hote);
    rs->PreparerMenuRadix();
    // The animated return window from RetourAnime is used, so the opened window must still take
    // the source's return instant.
    QAction* a = Action(rs->MenuRadix(), "MniSuperposer");
    QVERIFY(a->isVisible() && a->isEnabled());
    a->trigger();
    // The action opens exactly one window, through the host's OuvrirFenetre; its type 44 makes it
    // the natal-plus-return window.
    QCOMPARE(hote.ouvertes.size(), std::size_t(1));
    auto* w = qobject_cast<TFmThsAff*>(hote.ouvertes.front().get());
    QVERIFY(w);
    QCOMPARE(w->TypeTheme(), 44);
    QCOMPARE(w->Theme2().SiecleTheme, rs->ThemeAffiche().SiecleTheme);
}

void SuperposesTest::horsDates_data()
{
    QTest::addColumn<int>("fenetre");
    QTest::addRow("natal et natal") << 0;
    QTest::addRow("composite") << 1;
}

void SuperposesTest::horsDates()
{
    // A birth before 1600: one message, and no window to open.
    QFETCH(int, fenetre);
    HoteTest hote;
    PersonneTheme b = PersonneB();
    // 1550 lies before the range the computations cover, which starts at 1600.
    b.TpsUniversel = EncodeDateHeure(1550, 3, 30, 12, 0);
    b.SiecleNatal = DateHeureVersT(b.TpsUniversel);
    // Cleared so the count below holds only what this construction reports.
    magasin_->messagerie.vus.clear();
    // The window is a temporary; only Valide is read before it is destroyed.
    bool valide = true;
    if (fenetre == 0)
        valide = TFmThsNatalNatal(PersonneExemple(), b, &hote).Valide();
    else
        valide = TFmThmComposite(PersonneExemple(), b, &hote).Valide();
    QVERIFY(!valide);
    // Construction must report exactly once, even though both charts are involved.
    QCOMPARE(magasin_->messagerie.vus.size(), qsizetype(1));
    QVERIFY2(magasin_->messagerie.vus.front().texte.contains(QStringLiteral("hors des dates calculées")),
             qPrintable(magasin_->messagerie.vus.front().texte));
}

QTEST_MAIN(SuperposesTest)
#include "superposes_test.moc"
