// The natal chart window driven through its slots and properties: layout and zoom, the
// animation and its bounds, the coordinates bar, the menus, the glyph gestures with the
// dialogs and searches they open, the busy flag, and windows without room.
#include "aidesaffichage.h"

#include "data/dateformats.h"
#include "display/dialogues/dateretrodirect.h"
#include "display/dialogues/ecartangulaire.h"
#include "display/dialogues/ecartdates.h"
#include "display/dialogues/position.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"
#include "drawing/glyphes.h"
#include "widgets/dialogues.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// The main window as a test sees it: a fixed reference date, memos in memory.
class HoteTest : public HoteTheme {
public:
    // Fixed reference date of noon on 1 March 2024 and memos at noon on 1 January 1980, 2006 and
    // 2040, so every date the window reads from its host is known in advance.
    double DateReference() const override { return EncodeDateHeure(2024, 3, 1, 12, 0); }
    bool SourceEstHorloge() const override { return false; }
    double DateMemo(int k) const override { return memos[std::size_t(k)]; }
    void DefinirDateMemo(int k, double d) override { memos[std::size_t(k)] = d; }
    // Counts the calls, so a test can see that the window asked its host to refresh the toolbar.
    void ActualiserBarreOutils() override { ++barreOutils; }
    bool PeutAjouterEvenement() const override { return true; }
    // Records each event and reports success, while PeutAjouterEvenement always allows adding, so
    // the menu entry stays enabled.
    bool AjouterEvenement(int id, double date, const QString& texte) override
    {
        evenements.push_back({id, date, texte});
        return true;
    }
    struct Evenement {
        int id;
        double date;
        QString texte;
    };
    std::array<double, 3> memos{EncodeDateHeure(1980, 1, 1, 12), EncodeDateHeure(2006, 1, 1, 12),
                                EncodeDateHeure(2040, 1, 1, 12)};
    int barreOutils = 0;
    std::vector<Evenement> evenements;
};

// The natal window with its chart record open to the test.
class Fenetre : public TFmThmNatal {
public:
    // Built on the sample person; Th and TextesBarre open the protected chart record and bar texts
    // to the tests.
    explicit Fenetre(HoteTheme* hote) : TFmThmNatal(PersonneExemple(), hote) {}
    Theme& Th() { return th_; }
    void TextesBarre(const QString& a, const QString& b, const QString& c, const QString& d)
    {
        DefinirTextesBarre(a, b, c, d);
    }
};

// Dialogs the window opened, read instead of shown.
struct Dialogues {
    Dialogues()
    {
        // Replaces the modal executor so no dialog is shown: each opened dialog's object name is
        // recorded, the texts of the four known dialog types are copied out, and 0 is returned as
        // the dialog's result.
        DefinirExecuteurDialogue([this](QDialog& d) {
            noms.push_back(d.objectName());
            if (auto* e = qobject_cast<TFmEcartAngulaire*>(&d))
                ecart = {e->TexteEcart(), e->TexteFleche(), e->SigneSource(), e->SigneCible(), e->PositionSource(),
                         e->PositionCible()};
            if (auto* e = qobject_cast<TFmEcartDates*>(&d)) {
                date = e->DateHeure();
                precision = e->TextePrecision();
                aspect = e->TexteAspect();
            }
            if (auto* e = qobject_cast<TFmDateRetroDirect*>(&d)) {
                date = e->DateHeure();
                etat = e->TexteEtat();
                precision = e->TextePrecision();
            }
            if (auto* e = qobject_cast<TFmPosition*>(&d))
                position = {e->TexteNom(), e->TextePosition(), e->TexteSigne()};
            return 0;
        });
    }
    // Removes the replacement executor when the recorder goes, so later tests do not write into a
    // destroyed object.
    ~Dialogues() { DefinirExecuteurDialogue({}); }
    QStringList noms;
    // ecart keeps distance, arrow, source sign, target sign, source position and target position
    // in that order; position keeps name, position and sign.
    QStringList ecart, position;
    double date = 0.0;
    QString precision, aspect, etat;
};

// Looks an action up by object name inside the menu; findChild gives null when no child has that
// name.
QAction* Action(QMenu* m, const char* nom)
{
    return m->findChild<QAction*>(QString::fromLatin1(nom));
}

QTimer* Minuterie(QWidget& w)
{
    return w.findChild<QTimer*>(QStringLiteral("TmMvt"));
}

int HauteurBarre(QWidget& w)
{
    // Height of the coordinates bar, which the layout takes away from the wheel's area.
    return w.findChild<QStatusBar*>(QStringLiteral("StatusBar"))->height();
}

} // namespace

class FenetreTest : public QObject {
    Q_OBJECT

private slots:
    // A new sandbox and host for every test; cleanup destroys the host before the sandbox.
    void init()
    {
        magasin_ = std::make_unique<BacASable>();
        hote_ = std::make_unique<HoteTest>();
    }
    void cleanup()
    {
        hote_.reset();
        magasin_.reset();
    }

    void zoom_data();
    void zoom();
    void barreHautOuBas();
    void vitesses_data();
    void vitesses();
    void sensDepuisLaBarreOutils();
    void animationBornee_data();
    void animationBornee();
    void texteAge_data();
    void texteAge();
    void textePas_data();
    void textePas();
    void barreEtroite_data();
    void barreEtroite();
    void panneaux();
    void panneauSupplementaireConserve();
    void etiquettesPlacees();
    void menuRadix();
    void synchroniserEtCopier();
    void ajouterEvenement();
    void ecartAngulaire_data();
    void ecartAngulaire();
    void positionSurSoi();
    void datePassage();
    void datePassageTrigone();
    void menuSymbole();
    void passageAuDelaDeLaLimite();
    void recherchesInterrompues();
    void stations();
    void stationsNoeudsDesactivees();
    void occupee();
    void sansHauteur();
    void surlignage();

private:
    std::unique_ptr<BacASable> magasin_;
    std::unique_ptr<HoteTest> hote_;
};

// ---- Layout ---------------------------------------------------------------------------------

void FenetreTest::zoom_data()
{
    // The zoom is held within −5 to 5 and each step scales the wheel by a tenth of its zoom-0
    // size: 3 gives 1.3, −5 gives 0.5, and 9 is held at 5, giving 1.5.
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("facteur");
    QTest::addColumn<int>("retenu");
    QTest::addRow("-5") << -5 << 0.5 << -5;
    QTest::addRow("5") << 5 << 1.5 << 5;
    QTest::addRow("3") << 3 << 1.3 << 3;
    QTest::addRow("9 ramené à 5") << 9 << 1.5 << 5;
    QTest::addRow("-12 ramené à -5") << -12 << 0.5 << -5;
}

void FenetreTest::zoom()
{
    QFETCH(int, zoom);
    QFETCH(double, facteur);
    Fenetre w(hote_.get());
    w.resize(600, 500);
    // Zoom 0 is set first to give the reference scale s0 that the factor is measured against.
    w.setProperty("zoom", 0);
    const double s0 = w.Disposition().s;
    // The tool bar writes the property.
    w.setProperty("zoom", zoom);
    QTEST(w.Zoom(), "retenu");
    QVERIFY(std::abs(w.Disposition().s / s0 - facteur) < 1e-9);
    // The property reads back the held value, not the one written: 9 reads as 5.
    QCOMPARE(w.property("zoom").toInt(), w.Zoom());
}

void FenetreTest::barreHautOuBas()
{
    Fenetre w(hote_.get());
    w.resize(600, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Bar at the bottom: the centre is in the middle of the free height, so at 500 high with a bar
    // of height hb, cy is (500 − hb)/2; the choice is saved to FmThemeBarCooTop as false.
    w.PlacerBarre(false);
    int hb = HauteurBarre(w);
    QVERIFY(hb > 0);
    QCOMPARE(w.Disposition().cy, (500 - hb) / 2);
    QCOMPARE(TFmReg().LireBooleen(QString(), QStringLiteral("FmThemeBarCooTop"), true), false);
    // Bar on top: the same centre shifts down by hb, and the scale is half the free height divided
    // by 196.
    w.PlacerBarre(true);
    hb = HauteurBarre(w);
    QCOMPARE(w.Disposition().cy, (500 - hb) / 2 + hb);
    QCOMPARE(w.Disposition().s, double((500 - hb) / 2) / 196.0);
    // Hidden bar: the whole 600 by 500 area is used, with its centre at (300, 250).
    w.MontrerBarre(false);
    QCOMPARE(w.Disposition().cy, 250);
    QCOMPARE(w.Disposition().cx, 300);
}

// ---- Animation ------------------------------------------------------------------------------

void FenetreTest::vitesses_data()
{
    QTest::addColumn<int>("vitesse");
    QTest::addColumn<int>("intervalle");
    QTest::addColumn<double>("minutes");
    // Speed to timer interval and step: speed 1 ticks every 500 ms and speeds 50 and up every 10
    // ms; the step is 5 minutes at 1 and 50, 110 minutes at 60 and 6526 × 5 minutes at 300.
    QTest::addRow("50") << 50 << 10 << 5.0;
    QTest::addRow("1") << 1 << 500 << 5.0;
    QTest::addRow("60") << 60 << 10 << 110.0;
    QTest::addRow("300") << 300 << 10 << 6526.0 * 5.0;
}

void FenetreTest::vitesses()
{
    QFETCH(int, vitesse);
    Fenetre w(hote_.get());
    w.DemarrerArriere();
    w.DefinirVitesseAnimation(vitesse);
    QTEST(w.Intervalle(), "intervalle");
    QFETCH(double, minutes);
    // The step is in days, so × 1440 gives minutes; started backward it is negative, which is why
    // the minutes are added rather than taken away.
    QVERIFY(std::abs(w.Pas() * 1440.0 + minutes) < 1e-6);  // backward keeps its sign
    w.Arreter();
}

void FenetreTest::sensDepuisLaBarreOutils()
{
    Fenetre w(hote_.get());
    // The tool bar offers the buttons only while a moving ring is drawn.
    QVERIFY(w.ReglageAnimation().has_value());
    QCOMPARE(w.ReglageAnimation()->sens, 0);
    w.DefinirVitesseAnimation(60);
    w.DefinirSensAnimation(-1);
    QVERIFY(w.EnMouvement());
    // State 2 follows direction −1; after direction 1 below the state is 1, with the timer running
    // in both.
    QCOMPARE(w.EtatAnimation(), 2);
    QVERIFY(Minuterie(w)->isActive());
    // Forward while moving backward only turns the step round.
    w.DefinirSensAnimation(1);
    QCOMPARE(w.EtatAnimation(), 1);
    QVERIFY(Minuterie(w)->isActive());
    QVERIFY(w.Pas() > 0);
    QCOMPARE(w.ReglageAnimation()->sens, 1);
    const double avant = w.ThemeAffiche().DateTravail;
    // A single tick moves the working date by one step: 110 minutes at speed 60.
    w.TmMvtTimer();
    QVERIFY(std::abs((w.ThemeAffiche().DateTravail - avant) * 1440.0 - 110.0) < 1e-6);
    w.DefinirSensAnimation(0);
    QVERIFY(!w.EnMouvement());
    QVERIFY(!Minuterie(w)->isActive());
    // Starting, turning and stopping asked the host at least once to refresh its toolbar.
    QVERIFY(hote_->barreOutils > 0);

    // Without moving rings there is nothing to animate.
    w.Th().Affichage.Transits = w.Th().Affichage.ProgSec = w.Th().Affichage.ProgSym = false;
    // MettreAJour applies the changed ring flags before the start is tried, so the start finds no
    // moving ring.
    w.MettreAJour();
    w.DemarrerAvant();
    QVERIFY(!w.EnMouvement());
    QVERIFY(!w.ReglageAnimation().has_value());
}

void FenetreTest::animationBornee_data()
{
    QTest::addColumn<double>("depart");
    QTest::addColumn<int>("sens");
    QTest::addColumn<double>("fin");
    // Starting in December 4000 going forward, or in February 1600 going backward, at speed 300:
    // the animation has to stop exactly on the latest or earliest supported date.
    QTest::addRow("fin de 4000") << EncodeDateHeure(4000, 12, 1) << 1 << TFmThmAff::DateMaxiAnimation();
    QTest::addRow("début de 1600") << EncodeDateHeure(1600, 2, 1) << -1 << TFmThmAff::DateMiniAnimation();
}

void FenetreTest::animationBornee()
{
    QFETCH(double, depart);
    QFETCH(int, sens);
    Fenetre w(hote_.get());
    w.SynchroniserDate(depart);
    w.DefinirVitesseAnimation(300);  // 22 days a tick
    w.DefinirSensAnimation(sens);
    // Ten ticks bound the loop, which ends sooner once the window stops by itself.
    for (int i = 0; i < 10 && w.EnMouvement(); ++i)
        w.TmMvtTimer();
    QVERIFY(!w.EnMouvement());
    QTEST(w.ThemeAffiche().DateTravail, "fin");
    // Stopped on the last supported date: no error box, nothing in the log.
    QVERIFY(magasin_->messagerie.vus.empty());
}

// ---- Status bar -------------------------------------------------------------------------------

void FenetreTest::texteAge_data()
{
    QTest::addColumn<int>("annees");
    QTest::addColumn<QString>("texte");
    // "an" for ages from −1 to 1 and "ans" beyond, with the minus sign kept for working dates
    // before the birth.
    QTest::addRow("0") << 0 << "0 an";
    QTest::addRow("1") << 1 << "1 an";
    QTest::addRow("2") << 2 << "2 ans";
    QTest::addRow("34") << 34 << "34 ans";
    QTest::addRow("-1") << -1 << "-1 an";
    QTest::addRow("-9, avant la naissance") << -9 << "-9 ans";
}

void FenetreTest::texteAge()
{
    QFETCH(int, annees);
    QTEST(TFmThmAff::TexteAge(annees), "texte");
}

void FenetreTest::textePas_data()
{
    QTest::addColumn<double>("jours");
    QTest::addColumn<QString>("texte");
    // Steps in days shown as days, hours and minutes; from a full day up the minutes are rounded
    // into the hours: 32630 min is 22 d 15 h 50 min, shown as "22 j 16 h", and 2860 min, 1 j 23 h
    // 40 min, rounds to "2 j", while below a day 1438 min keeps its minutes.
    QTest::addRow("vitesse 50") << 5.0 / 1440.0 << "5 min";
    QTest::addRow("vitesse 60") << 110.0 / 1440.0 << "1 h 50 min";
    QTest::addRow("une heure juste") << 60.0 / 1440.0 << "1 h";
    QTest::addRow("vitesse 300") << 6526.0 * 5.0 / 1440.0 << "22 j 16 h";
    QTest::addRow("un jour juste") << 1.0 << "1 j";
    QTest::addRow("en arrière") << -5.0 / 1440.0 << "-5 min";
    QTest::addRow("moins d'un jour, minutes gardées") << 1438.0 / 1440.0 << "23 h 58 min";
    QTest::addRow("1 j 23 h 40 min, arrondi au jour") << (2.0 * 1440.0 - 20.0) / 1440.0 << "2 j";
}

void FenetreTest::textePas()
{
    QFETCH(double, jours);
    QTEST(TAnimationTheme::TextePas(jours), "texte");
}

void FenetreTest::barreEtroite_data()
{
    QTest::addColumn<int>("largeur");
    QTest::addRow("large") << 1200;
    QTest::addRow("moyenne") << 640;
    QTest::addRow("étroite") << 420;
}

void FenetreTest::barreEtroite()
{
    QFETCH(int, largeur);
    Fenetre w(hote_.get());
    w.resize(largeur, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // grab renders the window, so the labels have their laid-out sizes before they are measured.
    w.grab();
    auto* barre = w.findChild<QStatusBar*>(QStringLiteral("StatusBar"));
    QVERIFY(barre && barre->isVisible());
    // Every shown panel lies inside the bar, the last one included: it is shortened,
    // not cut; a shortened panel's hint holds its whole text.
    int coupes = 0;
    for (int i = 0; i < 6; ++i) {
        auto* l = barre->findChild<QLabel*>(QStringLiteral("Panneau%1").arg(i));
        QVERIFY(l);
        if (!w.PanneauVisible(i))
            continue;
        // The panel's rectangle in bar coordinates; its right edge may not pass the bar's width.
        const QRect r(l->mapTo(barre, QPoint(0, 0)), l->size());
        QVERIFY2(r.right() <= barre->width(), qPrintable(QStringLiteral("panel %1 ends at %2 of %3")
                                                             .arg(i).arg(r.right()).arg(barre->width())));
        l->grab();
        // A panel counts as shortened when its full text is wider than its content area; its
        // tooltip must then be the whole text, and otherwise stay empty.
        if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width()) {
            ++coupes;
            QCOMPARE(l->toolTip(), l->text());
        } else {
            QVERIFY(l->toolTip().isEmpty());
        }
    }
    // At 420 pixels at least one panel has to be shortened, and at 1200 none may be.
    if (largeur <= 420)
        QVERIFY(coupes > 0);
    if (largeur >= 1200)
        QCOMPARE(coupes, 0);
}

void FenetreTest::panneaux()
{
    Fenetre w(hote_.get());
    QCOMPARE(w.windowTitle(), QStringLiteral("Th. Natal de Jean-Marie Dupont"));
    QCOMPARE(w.TextePanneau(0), QStringLiteral("Natal"));
    // The sample person is 33 at the reference date of 1 March 2024.
    QCOMPARE(w.TextePanneau(1), QStringLiteral("33 ans"));
    // Panel 3 holds the working date in parentheses, panel 4 the birth's legal time with its
    // coordinates, panel 5 the house system, and panel 2 stays hidden for a natal chart.
    QCOMPARE(w.TextePanneau(3), QLatin1Char('(') + TexteDateHeure(QDateTimeDepuis(hote_->DateReference())) +
                                    QLatin1Char(')'));
    QVERIFY(w.TextePanneau(4).contains(QStringLiteral("48°52' Nord 002°20' Est")));
    QVERIFY(w.TextePanneau(4).startsWith(TexteDateHeure(QDateTimeDepuis(PersonneExemple().TpsLegal))));
    QVERIFY(!w.PanneauVisible(2));
    QCOMPARE(w.TextePanneau(5), QStringLiteral("Maisons : Placide"));
    QVERIFY(w.PanneauVisible(5));

    // Moving: the step as a duration; the age follows the working date.
    w.DemarrerAvant();
    w.TmMvtTimer();
    QCOMPARE(w.TextePanneau(0), QStringLiteral("5 min"));
    w.Arreter();
    // A working date before the birth gives a negative age in the same form.
    w.SynchroniserDate(EncodeDateHeure(1981, 6, 1));
    QCOMPARE(w.TextePanneau(1), QStringLiteral("-8 ans"));

    // No moving ring: the creation texts, no date.
    w.Th().Affichage.Transits = w.Th().Affichage.ProgSec = w.Th().Affichage.ProgSym = false;
    w.MettreAJour();
    w.SynchroniserDate(hote_->DateReference());
    // With no moving ring the age is computed again from the reference date and the working date
    // panel is hidden.
    QCOMPARE(w.TextePanneau(1), TFmThmAff::TexteAge(33));
    QVERIFY(!w.PanneauVisible(3));
}

void FenetreTest::panneauSupplementaireConserve()
{
    // A return window shows its year pair, a composite its coordinates, and no age.
    Fenetre w(hote_.get());
    // Texts set as a return window would: kind, empty age, year pair, coordinates; a later date
    // change must keep them in place of the computed ones.
    w.TextesBarre(QStringLiteral("Solaire"), QString(), QStringLiteral("2023/2024"), QStringLiteral("(coordonnées)"));
    w.SynchroniserDate(EncodeDateHeure(2025, 1, 1));
    QVERIFY(w.AnneauMobileVisible());
    QCOMPARE(w.TextePanneau(2), QStringLiteral("2023/2024"));
    QVERIFY(w.PanneauVisible(2));
    QCOMPARE(w.TextePanneau(1), QString());
    QVERIFY(w.TextePanneau(3).startsWith(QLatin1Char('(')));
    QCOMPARE(w.TextePanneau(4), QStringLiteral("(coordonnées)"));
}

// ---- Labels ------------------------------------------------------------------------------------

void FenetreTest::etiquettesPlacees()
{
    Fenetre w(hote_.get());
    w.resize(640, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.grab();
    TSybLabel* soleil = w.Etiquette(QStringLiteral("LbSol"));
    QVERIFY(soleil && soleil->isVisible());
    QCOMPARE(soleil->text(), SymboleAstre(plSol));
    QCOMPARE(soleil->toolTip(), QStringLiteral("Soleil"));
    // Centred on the point the drawing computed for its ring and level.
    const ContexteDessin& c = w.Disposition();
    ContexteDessin cc = c;
    cc.orientation = w.Style().Orientation;
    cc.cuspides = &w.ThemeAffiche().MsBel;
    // Expected centre: the Sun's longitude turned into a drawing angle with the style's
    // orientation and the chart's cusps, at the radius of its level and offset.
    const QPoint p = TFmDes::PolaireXY(cc, TFmDes::AngleDessin(cc, w.ThemeAffiche().PlBel[plSol]),
                                       RayonNiveau(c.dm.AstreRaySymbol, c.dm.AstreDecalageInc, 1e9, 0,
                                                   w.ThemeAffiche().PlDecal[plSol], 0));
    // Only an unshifted Sun is compared, to within 2 pixels of the computed point.
    if (w.ThemeAffiche().PlDecal[plSol] == 0)
        QVERIFY((soleil->geometry().center() - p).manhattanLength() <= 2);
    QVERIFY(w.Etiquette(QStringLiteral("LbMaison01"))->isVisible());
    QVERIFY(!w.Etiquette(QStringLiteral("LbProSymFor"))->isVisible());

    // Moving: every label is hidden, the canvas draws the texts.
    w.DemarrerAvant();
    for (QLabel* l : w.findChildren<TSybLabel*>())
        QVERIFY(!l->isVisible());
    w.Arreter();
    w.grab();
    // The next render after stopping shows the labels again.
    QVERIFY(soleil->isVisible());
}

// ---- Menus -------------------------------------------------------------------------------------

void FenetreTest::menuRadix()
{
    Fenetre w(hote_.get());
    QMenu* m = w.MenuRadix();
    w.PreparerMenuRadix();
    QVERIFY(Action(m, "MniTransitsVisibles")->isEnabled());
    QVERIFY(Action(m, "MniTransitsVisibles")->isChecked());
    QVERIFY(!Action(m, "MniMiseAJour")->isVisible());  // "MajFenetreAuto" on
    QVERIFY(Action(m, "MniRevSolActuelle")->isVisible());
    QVERIFY(!Action(m, "MniRevSolSuivante")->isVisible());
    QVERIFY(Action(m, "MniSynNatale")->text().endsWith(QStringLiteral(" Natale")));
    QVERIFY(!Action(m, "MniSynDebutCycle")->isVisible());

    // While moving, the ring toggles, aspects, coordinates, printing and the synchronise submenu
    // are all disabled.
    w.DemarrerAvant();
    w.PreparerMenuRadix();
    for (const char* n : {"MniTransitsVisibles", "MniProSecVisibles", "MniProSymVisibles", "MniAspectsVisibles",
                          "MniCoordonneesVisibles", "MniImprimer"})
        QVERIFY2(!Action(m, n)->isEnabled(), n);
    QVERIFY(!Action(m, "MnuSynchroniser")->isEnabled());
    w.Arreter();

    // With automatic update off, the manual update entry becomes visible.
    TFmReg().EcrireBooleen(QString(), QStringLiteral("MajFenetreAuto"), false);
    w.PreparerMenuRadix();
    QVERIFY(Action(m, "MniMiseAJour")->isVisible());

    // Switching the rings off one by one; the animation buttons go with the last one.
    Action(m, "MniTransitsVisibles")->trigger();
    QVERIFY(!w.ThemeAffiche().Affichage.Transits);
    w.PreparerMenuRadix();
    // With transits off, the transit aspects entry is disabled, while the animation stays offered
    // as long as a progression ring is drawn.
    QVERIFY(!Action(m, "MniAspTransitsVisibles")->isEnabled());
    QVERIFY(w.ReglageAnimation().has_value());
    Action(m, "MniProSecVisibles")->trigger();
    Action(m, "MniProSymVisibles")->trigger();
    QVERIFY(!w.ReglageAnimation().has_value());
    const int numero = w.NumAffichage();
    Action(m, "MniAspectsVisibles")->trigger();
    QVERIFY(!w.ThemeAffiche().Affichage.AspectsNatal);
    // Toggling the natal aspects casts the display again, so its number changes.
    QVERIFY(w.NumAffichage() != numero);
}

void FenetreTest::synchroniserEtCopier()
{
    Fenetre w(hote_.get());
    QMenu* m = w.MenuRadix();
    w.PreparerMenuRadix();
    // The Alpha entry names memo 0 and moves the working date to it; Natale moves it to the
    // birth's universal time, and MniCopGamma writes that working date into memo 1.
    QVERIFY(Action(m, "MniSynAlpha")->text().endsWith(QStringLiteral(" Alpha")));
    Action(m, "MniSynAlpha")->trigger();
    QCOMPARE(w.ThemeAffiche().DateTravail, hote_->memos[0]);
    Action(m, "MniSynNatale")->trigger();
    QCOMPARE(w.ThemeAffiche().DateTravail, PersonneExemple().TpsUniversel);
    Action(m, "MniCopGamma")->trigger();
    QCOMPARE(hote_->memos[1], PersonneExemple().TpsUniversel);
}

void FenetreTest::ajouterEvenement()
{
    Fenetre w(hote_.get());
    w.PreparerMenuRadix();
    QAction* a = Action(w.MenuRadix(), "MniAjouterEvenement");
    QVERIFY(a->isEnabled());
    a->trigger();
    // One trigger adds exactly one event through the host.
    QCOMPARE(int(hote_->evenements.size()), 1);
    // The chart's own person, at the working date.
    QCOMPARE(hote_->evenements[0].id, PersonneExemple().IdEtre);
    QCOMPARE(hote_->evenements[0].date, w.ThemeAffiche().DateTravail);
    QCOMPARE(hote_->evenements[0].texte, QStringLiteral("ajouté depuis thème"));
}

// ---- Glyph gestures ---------------------------------------------------------------------------

void FenetreTest::ecartAngulaire_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("cible");
    QTest::addColumn<bool>("controle");
    // Source and target label names and whether Ctrl is held; every pair here, natal, house or
    // transit, in either order, opens the angular distance dialog.
    QTest::addRow("natal sur natal") << "LbSol" << "LbLun" << false;
    QTest::addRow("maison sur natal") << "LbMaison10" << "LbVen" << false;
    QTest::addRow("transit sur natal, Ctrl") << "LbTraJup" << "LbSol" << true;
    QTest::addRow("natal sur transit") << "LbMar" << "LbTraSat" << false;
}

void FenetreTest::ecartAngulaire()
{
    QFETCH(QString, source);
    QFETCH(QString, cible);
    QFETCH(bool, controle);
    Fenetre w(hote_.get());
    Dialogues d;
    TSybLabel* s = w.Etiquette(source);
    TSybLabel* c = w.Etiquette(cible);
    w.DeposerEtiquette(s, c, controle);
    QCOMPARE(d.noms, QStringList{QStringLiteral("FmEcartAngulaire")});
    const double ps = w.PositionEtiquette(s), pc = w.PositionEtiquette(c);
    // Expected distance in whole arcminutes, floored with 1e-6 of slack so an exact minute does
    // not fall one short, then shown with three-digit degrees and two-digit minutes: 45.5° gives
    // 2730 min, "045°30'".
    const long minutes = long(std::floor(Degres(DistanceAngulaire(ps, pc)) * 60.0 + 1e-6));
    QCOMPARE(d.ecart[0], QStringLiteral("%1°%2'").arg(minutes / 60, 3, 10, QLatin1Char('0'))
                             .arg(minutes % 60, 2, 10, QLatin1Char('0')));
    // The arrow has to be one of the four forms; which one is not checked.
    QVERIFY(QStringList({"--><--", "<---->", "----->", "<-----"}).contains(d.ecart[1]));
    QCOMPARE(d.ecart[2], SymboleSigne(DecomposeLongitude(ps).signe));
    QCOMPARE(d.ecart[3], SymboleSigne(DecomposeLongitude(pc).signe));
    QCOMPARE(d.ecart[4], BulleDegres(ps));
    QCOMPARE(d.ecart[5], BulleDegres(pc));
    // The gesture leaves the window not busy.
    QVERIFY(!w.Occupee());
}

void FenetreTest::positionSurSoi()
{
    Fenetre w(hote_.get());
    Dialogues d;
    // A glyph dropped on itself opens the position dialog instead of the distance one.
    w.DeposerEtiquette(w.Etiquette(QStringLiteral("LbSol")), w.Etiquette(QStringLiteral("LbSol")), false);
    QCOMPARE(d.noms, QStringList{QStringLiteral("FmPosition")});
    QCOMPARE(d.position[0], QStringLiteral("Soleil"));
    QCOMPARE(d.position[1], BulleDegres(w.ThemeAffiche().PlBel[plSol]));
    QCOMPARE(d.position[2], SymboleSigne(DecomposeLongitude(w.ThemeAffiche().PlBel[plSol]).signe));
    // A sign dropped on itself shows nothing.
    w.DeposerEtiquette(w.Etiquette(QStringLiteral("LbSgnLion")), w.Etiquette(QStringLiteral("LbSgnLion")), false);
    // The sign drop adds no dialog name: still only the earlier position dialog.
    QCOMPARE(d.noms.size(), 1);
}

void FenetreTest::datePassage()
{
    Fenetre w(hote_.get());
    Dialogues d;
    const double cible = w.ThemeAffiche().PlBel[plSol];
    // A transit glyph dropped on a natal one searches forward for the conjunction, at a precision
    // of 10 days for Jupiter.
    w.DeposerEtiquette(w.Etiquette(QStringLiteral("LbTraJup")), w.Etiquette(QStringLiteral("LbSol")), false);
    QCOMPARE(d.noms, QStringList{QStringLiteral("FmEcartDates")});
    QCOMPARE(d.precision, QStringLiteral("précision de 10 jours"));
    QCOMPARE(d.aspect, QStringLiteral("En conjonction"));
    QVERIFY(d.date > w.ThemeAffiche().DateTravail);
    // Within one ten-day step of the crossing.
    const double pos = PositionMobile(w.ThemeAffiche(), AnneauMobile::Transit, plJup, d.date);
    QVERIFY(DistanceAngulaire(pos, cible) < 3.0 * Deg);
    // The search leaves the working date alone.
    QCOMPARE(w.ThemeAffiche().DateTravail, hote_->DateReference());
}

void FenetreTest::datePassageTrigone()
{
    // The setting is written before the window is built, so the window reads it when it is
    // created.
    TFmReg().EcrireBooleen(QStringLiteral("PointVisible/Transit/Natal"), QStringLiteral("plMar"), true);
    Fenetre w(hote_.get());
    Dialogues d;
    const Theme& th = w.ThemeAffiche();
    const double mars = th.PlBel[plMar];
    // The chosen aspect replaces the conjunction; a trine has two targets, natal Mars plus and
    // minus 120°.
    w.DefinirAspectGlisse(apTrigone);
    w.DeposerEtiquette(w.Etiquette(QStringLiteral("LbTraMar")), w.Etiquette(QStringLiteral("LbMar")), false);
    QCOMPARE(d.noms, QStringList{QStringLiteral("FmEcartDates")});
    // Mars is searched at a precision of 1 day, against 10 days for Jupiter above.
    QCOMPARE(d.precision, QStringLiteral("précision de 1 jour"));
    QCOMPARE(d.aspect, QStringLiteral("En trigone"));
    const double pos = PositionMobile(th, AnneauMobile::Transit, plMar, d.date);
    const double ecart = std::min(DistanceAngulaire(pos, Centrer(mars + 120 * Deg)),
                                  DistanceAngulaire(pos, Centrer(mars - 120 * Deg)));
    QVERIFY(ecart < 1.5 * Deg);
    // Whichever comes first: a day by day walk meets neither point earlier.
    double avant = PositionMobile(th, AnneauMobile::Transit, plMar, th.DateTravail);
    // The walk stays two days short of the found date, so the step holding the crossing itself is
    // not checked.
    for (double j = 1; DecaleDateHeure(th.DateTravail, j) < d.date - 2; ++j) {
        const double p = PositionMobile(th, AnneauMobile::Transit, plMar, DecaleDateHeure(th.DateTravail, j));
        QVERIFY(!EntrePositions(avant, p, Centrer(mars + 120 * Deg)));
        QVERIFY(!EntrePositions(avant, p, Centrer(mars - 120 * Deg)));
        avant = p;
    }
}

void FenetreTest::menuSymbole()
{
    Fenetre w(hote_.get());
    w.resize(640, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.grab();
    Dialogues d;
    TSybLabel* jupiter = w.Etiquette(QStringLiteral("LbTraJup"));
    QVERIFY(jupiter->isVisible());
    // A right press on a transit glyph opens the glyph menu, not the window menu.
    QTest::mousePress(jupiter, Qt::RightButton, Qt::NoModifier, jupiter->rect().center());
    QMenu* symbole = w.findChild<QMenu*>(QStringLiteral("PmSymbole"));
    // QTRY waits because the popup is shown through the event loop.
    QTRY_VERIFY(symbole->isVisible());
    QVERIFY(!w.MenuRadix()->isVisible());
    QVERIFY(Action(symbole, "MniDirectRetrograde")->isEnabled());
    // "En opposition de...", then a click on the natal Sun: the passage search of the opposition.
    symbole->hide();
    // MniAspect11 chooses the opposition; the next left click on a natal glyph then starts the
    // search against that glyph.
    Action(symbole, "MniAspect11")->trigger();
    TSybLabel* soleil = w.Etiquette(QStringLiteral("LbSol"));
    QTest::mouseClick(soleil, Qt::LeftButton, Qt::NoModifier, soleil->rect().center());
    QCOMPARE(d.noms, QStringList{QStringLiteral("FmEcartDates")});
    QCOMPARE(d.aspect, QStringLiteral("En opposition"));
    const double pos = PositionMobile(w.ThemeAffiche(), AnneauMobile::Transit, plJup, d.date);
    // The opposition target is the natal Sun plus π, centred back into range.
    QVERIFY(DistanceAngulaire(pos, Centrer(w.ThemeAffiche().PlBel[plSol] + kPi)) < 3.0 * Deg);
    // A right press on a natal glyph opens the window menu.
    QTest::mousePress(soleil, Qt::RightButton, Qt::NoModifier, soleil->rect().center());
    QTRY_VERIFY(w.MenuRadix()->isVisible());
    w.MenuRadix()->hide();
}

void FenetreTest::passageAuDelaDeLaLimite()
{
    Fenetre w(hote_.get());
    Dialogues d;
    // Natal Sun put 30° behind transiting Pluto, which will not come back there in 99 years.
    w.Th().PlBel[plSol] = Centrer(w.ThemeAffiche().TrBel[plPlu] - 30 * Deg);
    const double travail = w.ThemeAffiche().DateTravail;
    w.DeposerEtiquette(w.Etiquette(QStringLiteral("LbTraPlu")), w.Etiquette(QStringLiteral("LbSol")), false);
    QVERIFY(d.noms.isEmpty());
    QCOMPARE(int(magasin_->messagerie.vus.size()), 1);
    // Nothing found before the limit: no dialog, one message naming the limit date 36135 days
    // after the working date, and the working date unchanged.
    QCOMPARE(magasin_->messagerie.vus[0].texte,
             QStringLiteral("La date de passage se situe au delà du ") +
                 TexteDateHeure(QDateTimeDepuis(DecaleDateHeure(travail, 36135))));
    QCOMPARE(w.ThemeAffiche().DateTravail, travail);
    QVERIFY(!w.Occupee());
}

void FenetreTest::recherchesInterrompues()
{
    const Theme th = ThemeExemple();
    int appels = 0;
    // The callback runs as the search proceeds and a false return stops it; it returns true four
    // times, so the fifth call abandons the search.
    const ResultatRecherche r = ChercherPassage(th, AnneauMobile::Transit, plPlu, {Centrer(th.TrBel[plPlu] - 0.5)}, 1,
                                                10, [&](double) { return ++appels < 5; });
    QCOMPARE(r.etat, ResultatRecherche::Abandon);
    QCOMPARE(appels, 5);
    // Symbolic progressions: one degree a year, ten times the transit step, no step shown.
    const ResultatRecherche s = ChercherPassage(th, AnneauMobile::ProgSym, plSol, {Centrer(th.SyBel[plSol] + 2 * Deg)},
                                                1, 10, {});
    QCOMPARE(s.etat, ResultatRecherche::Trouve);
    QCOMPARE(s.pas, 0);
    // T is in centuries, so × 100 gives years: a Sun 2° ahead is reached in about two years.
    const double annees = (DateHeureVersT(s.date) - DateHeureVersT(th.DateTravail)) * 100.0;
    QVERIFY(std::abs(annees - 2.0) < 0.1);
}

void FenetreTest::stations()
{
    Fenetre w(hote_.get());
    Dialogues d;
    w.ChercherRetrogradation(w.Etiquette(QStringLiteral("LbTraMer")));
    QCOMPARE(d.noms, QStringList{QStringLiteral("FmDateRetroDirect")});
    QCOMPARE(d.precision, QStringLiteral("précision de 1 jour"));
    const Theme& th = w.ThemeAffiche();
    // The shown state must be the new one: the day before and the working date both had the
    // opposite motion.
    const bool retro = RetrogradeMobile(th, plMer, d.date);
    QCOMPARE(d.etat, retro ? QStringLiteral("rétrograde") : QStringLiteral("direct"));
    QCOMPARE(RetrogradeMobile(th, plMer, DecaleDateHeure(d.date, -1)), !retro);
    QCOMPARE(RetrogradeMobile(th, plMer, th.DateTravail), !retro);
}

void FenetreTest::stationsNoeudsDesactivees()
{
    Fenetre w(hote_.get());
    Dialogues d;
    w.ChercherRetrogradation(w.Etiquette(QStringLiteral("LbTraNor")));
    w.ChercherRetrogradation(w.Etiquette(QStringLiteral("LbProSecLil")));
    QVERIFY(d.noms.isEmpty());
    // Both searches are refused, with one message each: the lunar nodes for the transit, Lilith
    // for the secondary progression.
    QCOMPARE(int(magasin_->messagerie.vus.size()), 2);
    QCOMPARE(magasin_->messagerie.vus[0].texte,
             QStringLiteral("Recherche impossible car les rétrogradations sur les Noeuds Lunaires sont désactivées, "
                            "voir le menu \"options/rétrogrations visibles\"."));
    QCOMPARE(magasin_->messagerie.vus[1].texte,
             QStringLiteral("Recherche impossible car les rétrogradations sur Lilith sont désactivées, voir le menu "
                            "\"options/rétrogrations visibles\"."));
}

void FenetreTest::occupee()
{
    Fenetre w(hote_.get());
    w.show();
    Dialogues d;
    // Set by hand as though a search were running.
    w.DefinirOccupee(true);
    QVERIFY(w.Occupee());
    // Glyph gestures wait for the search to end.
    w.DeposerEtiquette(w.Etiquette(QStringLiteral("LbSol")), w.Etiquette(QStringLiteral("LbLun")), false);
    w.ChercherRetrogradation(w.Etiquette(QStringLiteral("LbTraMer")));
    QVERIFY(d.noms.isEmpty());
    // Closing is refused with the warning.
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QCOMPARE(magasin_->messagerie.vus.back().texte,
             QStringLiteral("Veuillez arrêter la recherche avant de fermer la fenêtre."));
    w.DefinirOccupee(false);
    QVERIFY(w.close());
}

void FenetreTest::sansHauteur()
{
    Fenetre w(hote_.get());
    w.resize(500, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.grab();
    QVERIFY(w.Etiquette(QStringLiteral("LbSol"))->isVisible());
    // Room for the bar and nothing else: no wheel, no label left behind.
    w.resize(500, HauteurBarre(w));
    w.grab();
    for (QLabel* l : w.findChildren<TSybLabel*>())
        QVERIFY2(!l->isVisible(), qPrintable(l->objectName()));
    w.MontrerBarre(false);
    // Zero height with the bar hidden, then back to 400: the labels come back and no message is
    // raised.
    w.resize(500, 0);
    w.grab();
    w.resize(500, 400);
    w.grab();
    QVERIFY(w.Etiquette(QStringLiteral("LbSol"))->isVisible());
    QVERIFY(magasin_->messagerie.vus.empty());
}

void FenetreTest::surlignage()
{
    Fenetre w(hote_.get());
    // Highlighting a part sets a marker at its longitude that is cleared within 3 s; while moving,
    // highlighting a point sets no marker.
    w.SurlignerPart(paCar);
    QVERIFY(w.Repere().has_value());
    QCOMPARE(*w.Repere(), w.ThemeAffiche().PaBel[paCar]);
    QTRY_VERIFY_WITH_TIMEOUT(!w.Repere().has_value(), 3000);
    w.DemarrerAvant();
    w.SurlignerPoint(ptZen);
    QVERIFY(!w.Repere().has_value());
    w.Arreter();
}

QTEST_MAIN(FenetreTest)
#include "fenetre_test.moc"
