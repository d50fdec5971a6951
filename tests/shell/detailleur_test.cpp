// The inspector: its tabs and their stored order, the rebuild decision as the active
// child window changes, the options, the tree kept in place while only texts change,
// the highlight asked of the wheel, the distribution pies, and what the main window
// stores of the panel at shutdown.
#include "environnement.h"

#include "calc/timeangles.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"
#include "settings/fmreg.h"
#include "settings/nomsreglages.h"
#include "settings/reglagesgeneraux.h"
#include "shell/cadre/principale.h"
#include "shell/detailleur/arbredetailleur.h"
#include "shell/detailleur/detailleur.h"
#include "shell/detailleur/rangeesonglets.h"
#include "shell/detailleur/repartitiondetailleur.h"
#include "widgets/fenetreenfant.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <numeric>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// A child window holding a chart record: its display number, kind and highlights are
// what the test sets and reads.
class FenetreTheme : public QWidget, public FenetreEnfant {
public:
    // The caption becomes the window title. "graphique" and "deux" answer Graphique and
    // DeuxThemes, and a two-chart window gets theme type 44 instead of 0.
    FenetreTheme(const QString& legende, int num, bool graphique = true, bool deux = false)
        : num_(num), graphique_(graphique), deux_(deux)
    {
        setWindowTitle(legende);
        th_.TypeTheme = deux ? 44 : 0;
        // Every test window carries the same person id; only the display number differs between
        // windows.
        th_.Etre.IdEtre = 12;
    }
    int TypeTheme() const override { return th_.TypeTheme; }
    bool Graphique() const override { return graphique_; }
    bool DeuxThemes() const override { return deux_; }
    int NumAffichage() const override { return num_; }
    const Theme* ThemeEnfant() const override { return &th_; }
    // A two-chart window returns its single record a second time, so both chart slots are filled.
    const Theme* SecondThemeEnfant() const override { return deux_ ? &th_ : nullptr; }
    // Highlight requests are stored as "part k" or "point k". The surlignage test compares them
    // with its expected list.
    void SurlignerPart(int k) override { surlignages << QStringLiteral("part %1").arg(k); }
    void SurlignerPoint(int k) override { surlignages << QStringLiteral("point %1").arg(k); }

    // Changing the display number is how a test marks the chart as changed, since the inspector
    // rebuilds on a new number.
    void NouveauNumero(int n) { num_ = n; }
    QStringList surlignages;

private:
    Theme th_;
    int num_;
    bool graphique_;
    bool deux_;
};

// A child window that is no chart (the GNS update window, a list).
class FenetreAutre : public QWidget, public FenetreEnfant {};

// The main window as a chart window sees it, as the program's own host does.
class HotePrincipaleTest : public HoteTheme {
public:
    // Refresh and visibility requests are forwarded to the real main window. The reference date is
    // fixed and the date source is never the clock, so the chart does not follow the time of the
    // run.
    explicit HotePrincipaleTest(TFmPrincipale& p) : p_(p) {}
    double DateReference() const override { return EncodeDateHeure(2024, 3, 1, 12, 0); }
    bool SourceEstHorloge() const override { return false; }
    void ActualiserDetailleur() override { p_.RemplirDetailleur(); }
    bool DetailleurVisible() const override { return p_.DetailleurVisible(); }

private:
    TFmPrincipale& p_;
};

// A person born 17 May 1990 14:30 UT in Paris.
PersonneTheme Personne()
{
    PersonneTheme p;
    p.IdEtre = 7;
    p.Prenom = "jean";
    p.Nom = "dupont";
    p.TpsUniversel = EncodeDateHeure(1990, 5, 17, 14, 30);
    // SiecleNatal is derived from the universal time just set, so the two fields stay consistent.
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.Natal.Latitude = "4852";
    p.Natal.Longitude = "00220";
    // The residence place is a copy of the birth place.
    p.Residence = p.Natal;
    return p;
}

LigneDetailleur L(const std::string& texte, std::vector<LigneDetailleur> enfants = {}, int part = -1, int point = -1)
{
    LigneDetailleur l;
    l.Texte = texte;
    l.Part = part;
    l.Point = point;
    l.Enfants = std::move(enfants);
    return l;
}

// The content the counting builders give: the caption as title, a house, part 3 and
// point 5.
ContenuDetailleur ContenuFixe(const std::string& legende)
{
    ContenuDetailleur c;
    // The caption line is flagged for upper case. The reconstructions test therefore expects the
    // caption upper-cased as the tree's first text.
    LigneDetailleur titre = L(legende);
    titre.Majuscules = true;
    // The line paths used by surlignage are: {0} title, {1,0} house, {2,0} the line carrying part
    // 3, and {3,0} the line carrying point 5.
    c.Arbre = {titre, L("Maisons", {L(" ASC 12°30' Lion")}), L("Parts non-affichées", {L("  Part 3", {}, 3)}),
               L("Autres points non-affichés", {L("  Point 5", {}, -1, 5)})};
    c.Repartition = true;
    // The element counts {4, 3, 2, 1} make Repartition content non-empty. This is the same data
    // whose percentages tranchesEtPourcentages checks.
    c.Compte.Elements = {4, 3, 2, 1};
    return c;
}

// The children of a tree item along a path of indices.
QTreeWidgetItem* Item(QTreeWidget* arbre, const QList<int>& chemin)
{
    // Walks the path from a top-level item through its children. QTreeWidget returns null for an
    // index that does not exist, and the loop stops on the first null.
    QTreeWidgetItem* item = arbre->topLevelItem(chemin.first());
    for (qsizetype i = 1; item && i < chemin.size(); ++i)
        item = item->child(chemin[i]);
    return item;
}

// A mouse press on a line of the inspector's tree, its tab brought forward.
void Presser(TDockDetailleur* d, QTreeWidgetItem* item)
{
    // The theme tab is brought forward so the tree is on screen before any geometry is read.
    d->Onglets()->setCurrentWidget(d->PageOnglet(TDockDetailleur::TsTheme));
    QTreeWidget* arbre = d->Arbre();
    // An item hidden under a collapsed parent or scrolled out of view has an empty visual
    // rectangle, and the press would miss it. Expanding and scrolling first avoids that.
    arbre->expandAll();
    arbre->scrollToItem(item);
    // Only a press is sent, because the highlight is expected on the press itself.
    QTest::mousePress(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(item).center());
}

QStringList Legendes(const QTabWidget* onglets)
{
    QStringList l;
    for (int i = 0; i < onglets->count(); ++i)
        l << onglets->tabText(i);
    return l;
}

// The eight tabs in design order. An empty store must restore this order, both here and in the
// main window.
const QStringList kOrdreDessin{"Outils", "Thème", "Répartition", "Aspects", "Transits", "Prog. sec.", "Evénements", "Notes"};

} // namespace

// Tests without a main window build their own sandbox and inspector. Main-window tests go through
// Demarrer, and cleanup tears down what Demarrer built.
class DetailleurTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs cleanup after every test function. The program is destroyed before the sandbox
    // it was started in.
    void cleanup();

    // Without a main window.
    void ordreDesOngletsStoreVide();
    void ordreDesOngletsAllerRetour();
    void menuDesOnglets();
    void rangeesDesOnglets();
    void arbreGardeSesItems();
    void tranchesEtPourcentages_data();
    void tranchesEtPourcentages();
    void rotationDesPies();

    // In the main window.
    void demarrageStoreVide();
    void reconstructions_data();
    void reconstructions();
    void options_data();
    void options();
    void surlignage_data();
    void surlignage();
    void themeNatalReel();
    void coteDuPanneau();
    void enregistreALaFermeture_data();
    void enregistreALaFermeture();

private:
    // Reuses an existing sandbox, so a second call restarts the program on the same store.
    // coteDuPanneau and enregistreALaFermeture rely on this to see what a previous run stored.
    void Demarrer();
    std::unique_ptr<BacASableBases> env_;
    std::unique_ptr<Programme> programme_;
    TFmPrincipale* fm_ = nullptr;
    // Number of content builds since Compter was last called or the test reset it.
    int constructions_ = 0;
    // Options passed to the most recent build, as read by the options test.
    OptionsDetailleur dernieresOptions_;
    // Counting builders in the main window's inspector.
    void Compter();
};

void DetailleurTest::Demarrer()
{
    if (!env_) {
        env_ = std::make_unique<BacASableBases>();
        env_->CreerModeles();
        env_->LangueChoisie();
    }
    // The old program must be gone before the new one starts, because it holds the instance lock
    // until destroyed and a new Programme would be refused.
    programme_.reset();
    programme_ = std::make_unique<Programme>(Options(*env_));
    QVERIFY(programme_->Demarrer());
    fm_ = programme_->Principale();
    QVERIFY(fm_->Pret());
}

// Replaces both inspector builders, one chart and two charts, with counting ones that return fixed
// content. It needs fm_, so it is only valid after Demarrer, and it resets the count to zero.
void DetailleurTest::Compter()
{
    constructions_ = 0;
    fm_->Detailleur()->DefinirConstructeurs(
        [this](const Theme&, const std::string& legende, const OptionsDetailleur& o) {
            ++constructions_;
            dernieresOptions_ = o;
            return ContenuFixe(legende);
        },
        [this](const Theme&, const Theme&, int, const OptionsDetailleur& o) {
            ++constructions_;
            dernieresOptions_ = o;
            // Two-chart content is titled "Deux", which the tree shows as "DEUX".
            return ContenuFixe("Deux");
        });
}

void DetailleurTest::cleanup()
{
    programme_.reset();
    env_.reset();
    fm_ = nullptr;
}

// ---- Without a main window ------------------------------------------------------------------

void DetailleurTest::ordreDesOngletsStoreVide()
{
    BacASable m;
    TDockDetailleur d;
    // Scrambled first: an empty store puts the design order back.
    d.Onglets()->tabBar()->moveTab(0, 7);
    d.Onglets()->tabBar()->moveTab(2, 4);
    d.AppliquerOrdreOnglets();
    QCOMPARE(Legendes(d.Onglets()), kOrdreDessin);
    QCOMPARE(d.Onglets()->currentIndex(), 0);
    QCOMPARE(d.Onglets()->currentWidget()->objectName(), QStringLiteral("TsOutils"));
    // Applying an order from an empty store writes no "Onglets" entry.
    QVERIFY(!m.Contenu().contains(QStringLiteral("Onglets")));
}

void DetailleurTest::ordreDesOngletsAllerRetour()
{
    BacASable m;
    TDockDetailleur d;
    // positions[i] is the index where the tab named reg::Onglets[i] must sit. Each page is found
    // by object name and its index compared.
    const auto verifier = [&d](const std::array<int, 8>& positions) {
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const QString nom = QString::fromLatin1(reg::Onglets[i].data(), qsizetype(reg::Onglets[i].size()));
            const int index = d.Onglets()->indexOf(d.Onglets()->findChild<QWidget*>(nom));
            if (index != positions[i])
                return false;
        }
        return true;
    };
    // Every order, each placed over the previous one, so that the order reached never
    // depends on the order left before.
    std::array<int, 8> positions{};
    // Starting from the sorted array, next_permutation visits all 8! = 40320 orders once before it
    // returns false. Each order is placed over the one before it.
    std::iota(positions.begin(), positions.end(), 0);
    do {
        d.PlacerOnglets(positions);
        QVERIFY2(verifier(positions), qPrintable(Legendes(d.Onglets()).join(QLatin1Char(','))));
    } while (std::next_permutation(positions.begin(), positions.end()));

    // Through the store, as the tab order dialog writes it.
    const std::array<std::array<int, 8>, 4> stockes{{
        {7, 6, 5, 4, 3, 2, 1, 0},
        {1, 0, 3, 2, 5, 4, 7, 6},
        {3, 7, 0, 5, 1, 6, 2, 4},
        {0, 1, 2, 3, 4, 5, 6, 7},
    }};
    for (const std::array<int, 8>& p : stockes) {
        // Each stored order must be applied as written, must select index 0, and must read back
        // unchanged.
        QVERIFY(EcrireOrdreOnglets(p));
        d.AppliquerOrdreOnglets();
        QVERIFY(verifier(p));
        QCOMPARE(d.Onglets()->currentIndex(), 0);
        QCOMPARE(LireOrdreOnglets(), p);
    }
    // The store's own order puts "Outils" last; the reversed one puts it first.
    QCOMPARE(d.Onglets()->tabText(7), QStringLiteral("Outils"));
    QVERIFY(EcrireOrdreOnglets(stockes[0]));
    d.AppliquerOrdreOnglets();
    QCOMPARE(d.Onglets()->tabText(0), QStringLiteral("Outils"));
    QCOMPARE(d.Onglets()->tabText(7), QStringLiteral("Thème"));
}

// The buttons show every tab in the tab bar's order and select their tab.
void DetailleurTest::rangeesDesOnglets()
{
    BacASable m;
    TDockDetailleur d;
    // Child buttons report isVisible() as true only once the dock is shown.
    d.show();
    const auto textes = [&d] {
        QStringList t;
        for (int k = 0; k < TDockDetailleur::NbOnglets; ++k)
            if (d.RangeesOnglets()->Bouton(k)->isVisible())
                t << d.RangeesOnglets()->Bouton(k)->text();
        return t;
    };
    QCOMPARE(textes(), Legendes(d.Onglets()));
    // After moving "Outils" to the end, "Thème" leads. Moving the tab at index 3 to index 1 leaves
    // "Thème" first.
    d.Onglets()->tabBar()->moveTab(0, 7);
    d.Onglets()->tabBar()->moveTab(3, 1);
    QCOMPARE(textes(), Legendes(d.Onglets()));
    QCOMPARE(textes().first(), QStringLiteral("Thème"));

    // Buttons are named "Btn" followed by the page's object name.
    auto* notes = d.RangeesOnglets()->findChild<QToolButton*>(QStringLiteral("BtnTsNotes"));
    QVERIFY(notes);
    QTest::mouseClick(notes, Qt::LeftButton);
    QCOMPARE(d.Onglets()->currentWidget(), d.PageOnglet(TDockDetailleur::TsNotes));
    QVERIFY(notes->isChecked());

    // A hidden tab has no button; the others close up.
    d.Onglets()->setTabVisible(d.Onglets()->indexOf(d.PageOnglet(TDockDetailleur::TsEven)), false);
    // The buttons are rebuilt only by Actualiser. After it, the hidden tab's button is not visible
    // and the row holds 7 buttons.
    d.RangeesOnglets()->Actualiser();
    QVERIFY(!textes().contains(QStringLiteral("Evénements")));
    QCOMPARE(textes().size(), TDockDetailleur::NbOnglets - 1);
}

void DetailleurTest::menuDesOnglets()
{
    BacASable m;
    // The stored order puts reg::Onglets[1] at index 0 and reg::Onglets[0] at index 1, which gives
    // the menu's first item as "Répartition".
    QVERIFY(EcrireOrdreOnglets({1, 0, 2, 3, 4, 5, 6, 7}));  // "Répartition" first, then "Thème"
    TDockDetailleur d;
    d.AppliquerOrdreOnglets();
    const QList<QAction*> items = d.MenuOnglets()->actions();
    QStringList textes;
    for (QAction* a : items)
        textes << a->text();
    QCOMPARE(textes, Legendes(d.Onglets()));
    QCOMPARE(textes.first(), QStringLiteral("Répartition"));
    QCOMPARE(items.first()->statusTip(), QStringLiteral("Atteindre l'onglet Répartition\""));

    // A hidden tab's item is disabled when the menu opens; the others select their tab.
    QTabWidget* onglets = d.Onglets();
    onglets->setTabVisible(onglets->indexOf(d.PageOnglet(TDockDetailleur::TsNotes)), false);
    // Emitting aboutToShow by hand runs the menu's enable step without opening the menu.
    emit d.MenuOnglets()->aboutToShow();
    for (QAction* a : items)
        QCOMPARE(a->isEnabled(), a->data().toInt() != TDockDetailleur::TsNotes);
    items[3]->trigger();
    QCOMPARE(onglets->currentIndex(), 3);
    QAction* notes = *std::find_if(items.begin(), items.end(),
                                   [](QAction* a) { return a->data().toInt() == TDockDetailleur::TsNotes; });
    // Triggering the disabled Notes item leaves the current index at 3.
    notes->trigger();
    QCOMPARE(onglets->currentIndex(), 3);
}

void DetailleurTest::arbreGardeSesItems()
{
    BacASable m;
    TArbreDetailleur arbre;
    LigneDetailleur titre = L("Thème natal");
    titre.Majuscules = true;
    const std::vector<LigneDetailleur> v1{titre, L("Astres", {L("   Soleil 15°30' Lion"), L("  Part", {}, 3)})};
    // Remplir returns true when it builds new items. Lines flagged for upper case show their text
    // upper-cased.
    QVERIFY(arbre.Remplir(v1));
    QCOMPARE(arbre.topLevelItem(0)->text(0), QStringLiteral("THÈME NATAL"));
    QTreeWidgetItem* astres = arbre.topLevelItem(1);
    // Newly built items start collapsed.
    QVERIFY(!astres->isExpanded());
    QCOMPARE(astres->child(1)->data(0, TArbreDetailleur::RolePart).toInt(), 3);
    astres->setExpanded(true);
    QTreeWidgetItem* soleil = astres->child(0);

    // Same shape: the items stay, expanded as they were, with the new texts.
    const std::vector<LigneDetailleur> v2{titre, L("Astres", {L("   Soleil 16°01' Lion"), L("  Point", {}, -1, 4)})};
    // v2 has the same item count at every level, so Remplir returns false. It keeps the same item
    // objects, keeps the expansion, and rewrites texts and the part and point roles (3 becomes -1,
    // and point 4 is set).
    QVERIFY(!arbre.Remplir(v2));
    QCOMPARE(arbre.topLevelItem(1), astres);
    QCOMPARE(astres->child(0), soleil);
    QVERIFY(astres->isExpanded());
    QCOMPARE(soleil->text(0), QStringLiteral("   Soleil 16°01' Lion"));
    QCOMPARE(astres->child(1)->data(0, TArbreDetailleur::RolePart).toInt(), -1);
    QCOMPARE(astres->child(1)->data(0, TArbreDetailleur::RolePoint).toInt(), 4);
    // The tree is left with updates enabled after filling.
    QVERIFY(arbre.updatesEnabled());

    // Another shape: made anew, collapsed.
    const std::vector<LigneDetailleur> v3{titre, L("Astres", {L("a"), L("b"), L("c")})};
    // A different child count (3 instead of 2) rebuilds the tree, so the items come back
    // collapsed.
    QVERIFY(arbre.Remplir(v3));
    QCOMPARE(arbre.topLevelItem(1)->childCount(), 3);
    QVERIFY(!arbre.topLevelItem(1)->isExpanded());
    arbre.Vider();
    QCOMPARE(arbre.topLevelItemCount(), 0);
}

void DetailleurTest::tranchesEtPourcentages_data()
{
    QTest::addColumn<QList<int>>("elements");
    QTest::addColumn<bool>("maisons");
    QTest::addColumn<QStringList>("libellesElements");
    QTest::addColumn<QStringList>("libellesPolarites");
    // Percentages are shares of the element total, rounded. For example, {4,3,2,1} sums to 10,
    // giving 40/30/20/10; masculine is fire plus air = 6, giving 60 %.
    QTest::newRow("dixièmes") << QList<int>{4, 3, 2, 1} << true
                              << QStringList{"Feu 40 %", "Terre 30 %", "Air 20 %", "Eau 10 %"}
                              << QStringList{"Masculin 60 %", "Féminin 40 %"};
    // Three out of three present: 1/3 gives 33 % for each element, and masculine 2/3 rounds to 67
    // %.
    QTest::newRow("tiers arrondis") << QList<int>{1, 1, 1, 0} << false
                                    << QStringList{"Feu 33 %", "Terre 33 %", "Air 33 %", "Eau 0 %"}
                                    << QStringList{"Masculin 67 %", "Féminin 33 %"};
    // With a total of 12: 5/12 gives 42 %, 3/12 gives 25 %, and 2/12 gives 17 % twice. Masculine
    // 7/12 gives 58 % and feminine 5/12 gives 42 %.
    QTest::newRow("avec les deux angles") << QList<int>{5, 3, 2, 2} << true
                                          << QStringList{"Feu 42 %", "Terre 25 %", "Air 17 %", "Eau 17 %"}
                                          << QStringList{"Masculin 58 %", "Féminin 42 %"};
    // A zero total gives 0 % everywhere instead of a division by zero.
    QTest::newRow("rien à compter") << QList<int>{0, 0, 0, 0} << false
                                    << QStringList{"Feu 0 %", "Terre 0 %", "Air 0 %", "Eau 0 %"}
                                    << QStringList{"Masculin 0 %", "Féminin 0 %"};
}

void DetailleurTest::tranchesEtPourcentages()
{
    QFETCH(QList<int>, elements);
    QFETCH(bool, maisons);
    QFETCH(QStringList, libellesElements);
    QFETCH(QStringList, libellesPolarites);
    BacASable m;
    TRepartitionDetailleur r;
    RepartitionTheme c;
    for (int i = 0; i < 4; ++i)
        c.Elements[std::size_t(i)] = elements[i];
    // The polarities are built as fire plus air for masculine and earth plus water for feminine,
    // which matches the expected labels.
    c.Polarites = {elements[0] + elements[2], elements[1] + elements[3]};
    c.AvecMaisons = maisons;
    // The successions {5, 3, 2} sum to 10, so the fourth pie reads 50/30/20 % in every row.
    c.Successions = {5, 3, 2};
    r.Remplir(c);

    const auto libelles = [&r](int pie) {
        QStringList l;
        for (QPieSlice* s : r.Serie(pie)->slices())
            l << s->label();
        return l;
    };
    QCOMPARE(libelles(0), libellesElements);
    QCOMPARE(libelles(2), libellesPolarites);
    QCOMPARE(libelles(3), (QStringList{"Angulaire 50 %", "Succédente 30 %", "Cadente 20 %"}));
    // Colours of the fire and earth slices, the masculine and feminine ones.
    QCOMPARE(r.Serie(0)->slices()[0]->color(), QColor(255, 0, 0));
    QCOMPARE(r.Serie(0)->slices()[1]->color(), QColor(0, 128, 0));
    QCOMPARE(r.Serie(2)->slices()[1]->color(), QColor(255, 0, 255));
    QCOMPARE(r.Serie(0)->slices()[0]->value(), qreal(elements[0]));
    // Empty slices carry no label on the pie.
    QCOMPARE(r.Serie(0)->slices()[3]->isLabelVisible(), elements[3] > 0);
    // The three house pies only with houses.
    const QStringList onglets{"Elément", "Qualité", "Polarité", "Succession", "Luminosité", "Orientation"};
    // Pages 0 to 2 are always shown. The three house pages are shown only when the counts include
    // houses.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(r.Pages()->tabText(i), onglets[i]);
        QCOMPARE(r.Pages()->isTabVisible(i), i < 3 || maisons);
    }
}

void DetailleurTest::rotationDesPies()
{
    BacASable m;
    TRepartitionDetailleur r;
    RepartitionTheme a;
    a.Elements = {4, 3, 2, 1};
    r.Remplir(a);
    QVERIFY(r.Minuterie()->isActive());
    // The rotation timer fires every 3000 ms.
    QCOMPARE(r.Minuterie()->interval(), 3000);
    // Five timer steps leave every pie starting at 5° and ending at 365°. Each step turns the pies
    // by 1° and keeps a full 360° sweep.
    for (int i = 0; i < 5; ++i)
        r.TmSeriesTimer();
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(r.Serie(i)->pieStartAngle(), 5.0);
        QCOMPARE(r.Serie(i)->pieEndAngle(), 365.0);
    }
    // New counts: new slices, the angle where the rotation left it.
    QPieSlice* feu = r.Serie(0)->slices()[0];
    RepartitionTheme b = a;
    b.Elements = {1, 1, 1, 7};
    // New counts rebuild the slices but keep the angle the rotation reached. Water's 7 of 10 gives
    // 70 %.
    r.Remplir(b);
    QCOMPARE(r.Serie(0)->pieStartAngle(), 5.0);
    QCOMPARE(r.Serie(0)->slices()[3]->label(), QStringLiteral("Eau 70 %"));
    // The same counts again (an animation step): the pie is left as it is.
    feu = r.Serie(0)->slices()[0];
    // Filling again with identical counts keeps the same slice objects.
    r.Remplir(b);
    QCOMPARE(r.Serie(0)->slices()[0], feu);
    // "GraphStatique" stops the rotation.
    QVERIFY(TFmReg().Ecrire(reg::GraphStatique, true));
    r.AppliquerGraphStatique();
    QVERIFY(!r.Minuterie()->isActive());
    r.Remplir(a);
    QVERIFY(!r.Minuterie()->isActive());
}

// ---- In the main window ---------------------------------------------------------------------

void DetailleurTest::demarrageStoreVide()
{
    Demarrer();
    TDockDetailleur* d = fm_->Detailleur();
    QVERIFY(!fm_->DetailleurVisible());
    QVERIFY(!fm_->Commande(QStringLiteral("MniAfficherDetailleur"))->isChecked());
    QVERIFY(fm_->Commande(QStringLiteral("MniAfficherDetailleur"))->isEnabled());
    QCOMPARE(Legendes(d->Onglets()), kOrdreDessin);
    QCOMPARE(d->Onglets()->currentWidget()->objectName(), QStringLiteral("TsOutils"));
    QCOMPARE(fm_->dockWidgetArea(d), Qt::RightDockWidgetArea);
    // "..." is the caption when no chart is shown.
    QCOMPARE(d->Legende()->text(), QStringLiteral("..."));
    // Shown by the menu: nothing to show yet.
    fm_->Commande(QStringLiteral("MniAfficherDetailleur"))->trigger();
    QVERIFY(fm_->DetailleurVisible());
    // No chart window is open, so showing the inspector leaves the tree empty.
    QCOMPARE(d->Arbre()->topLevelItemCount(), 0);
    // The header's button closes it like the menu item.
    d->BoutonFermer()->click();
    QVERIFY(!fm_->DetailleurVisible());
    QVERIFY(!fm_->Commande(QStringLiteral("MniAfficherDetailleur"))->isChecked());
}

void DetailleurTest::reconstructions_data()
{
    // Each step is a window to activate, a refresh, a number change, a show or hide, or a command
    // name to trigger. "attendues" counts the builds, and "legende" is the final caption.
    QTest::addColumn<QStringList>("etapes");
    QTest::addColumn<int>("attendues");
    QTest::addColumn<QString>("legende");
    QTest::newRow("même fenêtre deux fois") << QStringList{"A", "A"} << 1 << "Thème A";
    // Returning to A after B rebuilds: the count is 3, since only the previous content is kept.
    QTest::newRow("autre thème puis retour") << QStringList{"A", "B", "A"} << 3 << "Thème A";
    QTest::newRow("rappel sans changement") << QStringList{"A", "rappel", "rappel"} << 1 << "Thème A";
    QTest::newRow("nouveau numéro") << QStringList{"A", "numero", "A"} << 2 << "Thème A";
    QTest::newRow("option") << QStringList{"A", "MniDetSabian", "A"} << 2 << "Thème A";
    QTest::newRow("mise à jour des fenêtres") << QStringList{"A", "maj"} << 1 << "Thème A";
    QTest::newRow("fenêtre sans thème") << QStringList{"A", "X"} << 1 << "...";
    // A non-chart window clears the inspector, so returning to A rebuilds: A, X, A gives 2.
    QTest::newRow("sans thème puis le même thème") << QStringList{"A", "X", "A"} << 2 << "Thème A";
    QTest::newRow("deux thèmes") << QStringList{"A", "D", "D"} << 2 << "Deux thèmes";
    // While hidden, nothing is built, even after a number change, so the count is 0.
    QTest::newRow("masqué") << QStringList{"cacher", "A", "numero"} << 0 << "...";
    // A number change made while hidden is built when the inspector is shown again: A (1), then
    // show (2).
    QTest::newRow("montré après un changement") << QStringList{"A", "cacher", "numero", "montrer"} << 2 << "Thème A";
    // A, then B and A again while hidden: on show, A's number matches the last build, so no
    // rebuild happens and the count stays at 1.
    QTest::newRow("montré sans changement") << QStringList{"A", "cacher", "B", "A", "montrer"} << 1 << "Thème A";
}

void DetailleurTest::reconstructions()
{
    QFETCH(QStringList, etapes);
    QFETCH(int, attendues);
    QFETCH(QString, legende);
    Demarrer();
    // The inspector is shown before counting starts, since a hidden inspector builds nothing.
    fm_->Commande(QStringLiteral("MniAfficherDetailleur"))->trigger();
    Compter();
    auto* a = new FenetreTheme(QStringLiteral("Thème A"), 1001);
    auto* b = new FenetreTheme(QStringLiteral("Thème B"), 1002);
    auto* deux = new FenetreTheme(QStringLiteral("Deux thèmes"), 1003, true, true);
    auto* x = new FenetreAutre;
    x->setWindowTitle(QStringLiteral("Mise à jour de la base GNS"));
    QMdiSubWindow* sa = fm_->AjouterFenetre(a);
    QMdiSubWindow* sb = fm_->AjouterFenetre(b);
    QMdiSubWindow* sd = fm_->AjouterFenetre(deux);
    QMdiSubWindow* sx = fm_->AjouterFenetre(x);
    // A non-chart window is activated and the count reset, so builds caused by adding the windows
    // are not counted.
    fm_->Mdi()->setActiveSubWindow(sx);
    constructions_ = 0;
    TDockDetailleur* d = fm_->Detailleur();
    QCOMPARE(d->Legende()->text(), QStringLiteral("..."));

    // New numbers start at 2001, above the fixed numbers 1001 to 1003, so each "numero" step gives
    // A a number not used before.
    int num = 2000;
    for (const QString& e : etapes) {
        if (e == QLatin1String("A"))
            fm_->Mdi()->setActiveSubWindow(sa);
        else if (e == QLatin1String("B"))
            fm_->Mdi()->setActiveSubWindow(sb);
        else if (e == QLatin1String("D"))
            fm_->Mdi()->setActiveSubWindow(sd);
        else if (e == QLatin1String("X"))
            fm_->Mdi()->setActiveSubWindow(sx);
        else if (e == QLatin1String("rappel"))
            fm_->RemplirDetailleur();
        else if (e == QLatin1String("numero")) {
            // What a chart window does after a change: a new number, then the refresh.
            a->NouveauNumero(++num);
            fm_->RemplirDetailleur();
        } else if (e == QLatin1String("maj"))
            fm_->MettreAJourFenetres();
        else if (e == QLatin1String("cacher") || e == QLatin1String("montrer")) {
            // "cacher" expects the inspector visible and "montrer" expects it hidden. Either one
            // then toggles it with the menu command.
            QCOMPARE(fm_->DetailleurVisible(), e == QLatin1String("cacher"));
            fm_->Commande(QStringLiteral("MniAfficherDetailleur"))->trigger();
        } else
            fm_->Commande(e)->trigger();
    }
    QCOMPARE(constructions_, attendues);
    QCOMPARE(d->Legende()->text(), legende);
    if (legende == QLatin1String("...")) {
        QCOMPARE(d->Arbre()->topLevelItemCount(), 0);
        QVERIFY(d->Repartition()->isHidden());
        // With no chart, the tree is empty, the pies are hidden and the shown number is 0.
        QCOMPARE(d->NumAffiche(), 0);
    } else {
        QCOMPARE(d->Legende()->toolTip(), legende);
        // The counting builders' title: the caption, or "Deux" for two charts.
        const bool deux = legende == QStringLiteral("Deux thèmes");
        QCOMPARE(d->Arbre()->topLevelItem(0)->text(0), deux ? QStringLiteral("DEUX") : legende.toUpper());
        // No distribution for two charts.
        QCOMPARE(d->Repartition()->isHidden(), legende == QStringLiteral("Deux thèmes"));
    }
}

void DetailleurTest::options_data()
{
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<int>("champ");  // index in the list below
    QTest::newRow("répartition") << "MniDetRepartition" << "InspecRepVis" << 0;
    QTest::newRow("sabian") << "MniDetSabian" << "InspecSabVis" << 1;
    QTest::newRow("déclinaison") << "MniDetDeclinaison" << "InspecDclVis" << 2;
    QTest::newRow("pas journalier") << "MniDetPasJournalier" << "InspecPasVis" << 3;
    QTest::newRow("parts") << "MniDetParts" << "InspecParVis" << 4;
    QTest::newRow("autres points") << "MniDetPoints" << "InspecPatVis" << 5;
    QTest::newRow("secondes") << "MniSecondesAffichees" << "InspecTvAffSec" << 6;
}

void DetailleurTest::options()
{
    QFETCH(QString, commande);
    QFETCH(QString, valeur);
    QFETCH(int, champ);
    Demarrer();
    fm_->Commande(QStringLiteral("MniAfficherDetailleur"))->trigger();
    Compter();
    QMdiSubWindow* s = fm_->AjouterFenetre(new FenetreTheme(QStringLiteral("Thème A"), 3001));
    fm_->Mdi()->setActiveSubWindow(s);
    fm_->RemplirDetailleur();
    QCOMPARE(constructions_, 1);
    const auto champs = [](const OptionsDetailleur& o) {
        return QList<bool>{o.Repartition, o.Sabian, o.Declinaison, o.PasJournalier, o.Parts, o.AutresPoints, o.Secondes};
    };
    // The option's value in the first build is taken as the value before the toggle.
    const bool avant = champs(dernieresOptions_)[champ];
    // The action is looked up in the inspector's own actions first, then among the main window's
    // commands.
    QAction* a = fm_->Detailleur()->findChild<QAction*>(commande);
    if (!a)
        a = fm_->Commande(commande);
    QVERIFY2(a, qPrintable(commande));
    a->trigger();
    QCOMPARE(constructions_, 2);
    // Only that option changed, and it is stored.
    QList<bool> attendu = champs(OptionsDetailleur{});
    attendu[champ] = !avant;
    QCOMPARE(champs(dernieresOptions_), attendu);
    QVERIFY(TFmReg().ValeurExiste(reg::CleRacine, valeur));
    // The stored value must read as the toggled one.
    QCOMPARE(TFmReg().OuvrirCle(reg::CleRacine).LireBooleen(valeur, avant), !avant);
    // "Répartition visible" shows or hides the pies' page.
    QCOMPARE(fm_->Detailleur()->Repartition()->Pages()->isHidden(), !dernieresOptions_.Repartition);
}

void DetailleurTest::surlignage_data()
{
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<QList<int>>("chemin");
    QTest::addColumn<QStringList>("attendus");
    // Paths point into ContenuFixe: {2,0} is the part 3 line and {3,0} is the point 5 line. The
    // house line and the title ask no highlight.
    QTest::newRow("part") << "roue" << QList<int>{2, 0} << QStringList{"part 3"};
    QTest::newRow("point") << "roue" << QList<int>{3, 0} << QStringList{"point 5"};
    QTest::newRow("maison") << "roue" << QList<int>{1, 0} << QStringList{};
    QTest::newRow("titre") << "roue" << QList<int>{0} << QStringList{};
    // A two-chart window and a non-graphic window receive no highlight, even from the part line.
    QTest::newRow("deux thèmes") << "deux" << QList<int>{2, 0} << QStringList{};
    QTest::newRow("fenêtre de résultats") << "resultats" << QList<int>{2, 0} << QStringList{};
}

void DetailleurTest::surlignage()
{
    QFETCH(QString, fenetre);
    QFETCH(QList<int>, chemin);
    QFETCH(QStringList, attendus);
    Demarrer();
    fm_->Commande(QStringLiteral("MniAfficherDetailleur"))->trigger();
    Compter();
    auto* w = new FenetreTheme(QStringLiteral("Thème"), 4001, fenetre != QLatin1String("resultats"),
                               fenetre == QLatin1String("deux"));
    fm_->Mdi()->setActiveSubWindow(fm_->AjouterFenetre(w));
    TArbreDetailleur* arbre = fm_->Detailleur()->Arbre();
    QTreeWidgetItem* item = Item(arbre, chemin);
    QVERIFY(item);
    Presser(fm_->Detailleur(), item);
    QCOMPARE(w->surlignages, attendus);
}

void DetailleurTest::themeNatalReel()
{
    Demarrer();
    fm_->Commande(QStringLiteral("MniAfficherDetailleur"))->trigger();
    HotePrincipaleTest hote(*fm_);
    auto* w = new TFmThmNatal(Personne(), &hote);
    fm_->Mdi()->setActiveSubWindow(fm_->AjouterFenetre(w));
    TDockDetailleur* d = fm_->Detailleur();
    // The chart library's own content.
    QCOMPARE(d->NumAffiche(), w->NumAffichage());
    QCOMPARE(d->Legende()->text(), w->windowTitle());
    QVERIFY(d->Arbre()->topLevelItemCount() > 0);

    // "Mise à jour suivant options": a new number, a rebuild.
    Compter();
    w->MettreAJour();
    QCOMPARE(constructions_, 1);
    QCOMPARE(d->NumAffiche(), w->NumAffichage());
    // A press on the part line marks the part on the wheel.
    TArbreDetailleur* arbre = d->Arbre();
    // The tree now holds ContenuFixe, so the line at {2,0} carries part 3. Pressing it marks the
    // wheel at the displayed chart's PaBel[3].
    Presser(d, Item(arbre, {2, 0}));
    QVERIFY(w->Repere());
    QCOMPARE(*w->Repere(), w->ThemeAffiche().PaBel[3]);
    // While the wheel turns the inspector follows each step without being rebuilt
    // from scratch.
    QTreeWidgetItem* titre = arbre->topLevelItem(0);
    w->DemarrerAvant();
    QVERIFY(w->EnMouvement());
    const int avant = constructions_;
    w->TmMvtTimer();
    w->TmMvtTimer();
    // Each animation step rebuilds the content once, 2 steps giving 2 builds. The tree keeps its
    // title item because the shape does not change.
    QCOMPARE(constructions_, avant + 2);
    QCOMPARE(arbre->topLevelItem(0), titre);
    w->Arreter();
    // Hidden, the inspector costs nothing to the animation.
    fm_->Commande(QStringLiteral("MniAfficherDetailleur"))->trigger();
    w->DemarrerAvant();
    const int cache = constructions_;
    w->TmMvtTimer();
    QCOMPARE(constructions_, cache);
    w->Arreter();
}

void DetailleurTest::coteDuPanneau()
{
    Demarrer();
    TDockDetailleur* d = fm_->Detailleur();
    fm_->Commande(QStringLiteral("MniAfficherDetailleur"))->trigger();
    auto* entete = d->BoutonFermer()->parentWidget()->layout();
    fm_->Commande(QStringLiteral("MniDetPlaceGauche"))->trigger();
    QCOMPARE(fm_->dockWidgetArea(d), Qt::LeftDockWidgetArea);
    QVERIFY(fm_->DetailleurVisible());
    // On the left side the close button moves to the start of the header and the caption aligns
    // right. InspecGch is stored as true.
    QCOMPARE(entete->indexOf(d->BoutonFermer()), 0);
    QVERIFY(d->Legende()->alignment() & Qt::AlignRight);
    QVERIFY(TFmReg().Lire(reg::InspecGch));
    // Kept for the next start.
    Demarrer();
    d = fm_->Detailleur();
    QCOMPARE(fm_->dockWidgetArea(d), Qt::LeftDockWidgetArea);
    QVERIFY(fm_->Commande(QStringLiteral("MniDetPlaceGauche"))->isChecked());
    fm_->Commande(QStringLiteral("MniDetPlaceDroite"))->trigger();
    QCOMPARE(fm_->dockWidgetArea(d), Qt::RightDockWidgetArea);
    QCOMPARE(d->BoutonFermer()->parentWidget()->layout()->indexOf(d->BoutonFermer()), 1);
    QVERIFY(d->Legende()->alignment() & Qt::AlignLeft);
    // Going back to the right side removes the InspecGch key instead of storing false.
    QVERIFY(!TFmReg().ValeurExiste(reg::CleRacine, reg::InspecGch.nom));
}

void DetailleurTest::enregistreALaFermeture_data()
{
    QTest::addColumn<bool>("montre");
    QTest::newRow("montré") << true;
    QTest::newRow("masqué") << false;
}

void DetailleurTest::enregistreALaFermeture()
{
    QFETCH(bool, montre);
    Demarrer();
    // The first program is destroyed before the store is written, so these values are the ones the
    // next start reads.
    programme_.reset();
    // A stored width is applied, and not written back unless the user drags the edge.
    QVERIFY(TFmReg().Ecrire(reg::InspecWidth, 333));
    QVERIFY(TFmReg().Ecrire(reg::InspecVis, !montre));
    Demarrer();
    QCOMPARE(fm_->DetailleurVisible(), !montre);
    fm_->Commande(QStringLiteral("MniAfficherDetailleur"))->trigger();
    QCOMPARE(fm_->DetailleurVisible(), montre);
    QVERIFY(fm_->close());
    // Stored true when shown, deleted when hidden.
    QCOMPARE(TFmReg().ValeurExiste(reg::CleRacine, reg::InspecVis.nom), montre);
    QCOMPARE(TFmReg().Lire(reg::InspecVis), montre);
    // The width of 333 is kept because the edge was never dragged.
    QCOMPARE(TFmReg().Lire(reg::InspecWidth), 333);
    Demarrer();
    // The next start restores the visibility and the checked state of the menu item.
    QCOMPARE(fm_->DetailleurVisible(), montre);
    QCOMPARE(fm_->Commande(QStringLiteral("MniAfficherDetailleur"))->isChecked(), montre);
}

// QTEST_MAIN runs every private slot. The .moc include is required for the Q_OBJECT class declared
// in this file.
QTEST_MAIN(DetailleurTest)
#include "detailleur_test.moc"
