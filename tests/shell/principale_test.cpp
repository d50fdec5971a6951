// The main window: its commands and their states, the options, the current person and
// the reopen list, the date source, and closing while a child window is busy.
#include "environnement.h"

#include "calc/timeangles.h"
#include "data/dateformats.h"
#include "data/mdastro.h"
#include "settings/fmreg.h"
#include "settings/nomsreglages.h"
#include "settings/reglagesgeneraux.h"
#include "shell/cadre/fmcal.h"
#include "shell/cadre/minuterie.h"
#include "shell/cadre/principale.h"
#include "widgets/fenetreenfant.h"
#include "shell/etres/listeetres.h"
#include "shell/outils/dates.h"
#include "widgets/aide.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

// A child window offering the commands and properties the main window looks for.
// A child window whose answers are the dynamic properties a test gives it ("typeTheme",
// "graphique", "resultat", "deuxThemes", "occupee", "zoom", "sens", "vitesse"); it offers
// every command and counts the updates and prints.
class FenetreFactice : public QWidget, public FenetreEnfant {
    Q_OBJECT
public:
    int misesAJour = 0;
    int impressions = 0;

    // An unset "typeTheme" property reads as -1, so a window built from an empty map still answers
    // with a type and never a missing one.
    int TypeTheme() const override { return Valeur("typeTheme").value_or(-1); }
    // toBool on a property that was never set gives false, so any flag a row leaves out reads as
    // false here and in the three answers below.
    bool Graphique() const override { return property("graphique").toBool(); }
    bool Resultat() const override { return property("resultat").toBool(); }
    bool DeuxThemes() const override { return property("deuxThemes").toBool(); }
    bool Occupee() const override { return property("occupee").toBool(); }
    // Every command is offered, so what the main window enables or greys out depends only on the
    // other answers: type, flags, zoom and animation.
    bool Offre(CommandeEnfant) const override { return true; }
    // Each bool comparison adds 0 or 1, so one call raises at most one counter and any other
    // command changes nothing.
    void Executer(CommandeEnfant c) override
    {
        misesAJour += c == CommandeEnfant::MettreAJour;
        impressions += c == CommandeEnfant::Imprimer;
    }
    // With no "zoom" property this is nullopt; the "sans zoom" row of bandeZoomSelonLeType expects
    // the zoom band to stay hidden in that case.
    std::optional<int> ZoomEnfant() const override { return Valeur("zoom"); }
    // The new zoom is stored back in the property, so a test reads the slider's effect through
    // property("zoom").
    void DefinirZoomEnfant(int zoom) override { setProperty("zoom", zoom); }
    // A window without "sens" offers no animation. With "sens" set and no "vitesse", the speed
    // falls back to 1; for example {sens: 0} gives AnimationEnfant{0, 1}.
    std::optional<AnimationEnfant> ReglageAnimation() const override
    {
        const std::optional<int> sens = Valeur("sens");
        if (!sens)
            return std::nullopt;
        return AnimationEnfant{*sens, Valeur("vitesse").value_or(1)};
    }
    // Direction and speed are written back to properties, so boutonsAnimation reads the buttons'
    // and slider's effect from them.
    void DefinirSensAnimation(int sens) override { setProperty("sens", sens); }
    void DefinirVitesseAnimation(int vitesse) override { setProperty("vitesse", vitesse); }

private:
    // Tells a property that was never set (an invalid QVariant, giving nullopt) from one set to 0
    // (giving 0). The callers need that difference for zoom and direction.
    std::optional<int> Valeur(const char* nom) const
    {
        const QVariant v = property(nom);
        return v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt;
    }
};

namespace {

// Every action of the menu bar, submenus included.
QList<QAction*> ToutesLesActions(QMenuBar* barre)
{
    // Actions are gathered depth-first: each menu's own action comes first, then its items, then
    // the next action of the same level.
    QList<QAction*> resultat;
    // The lambda must call itself, so it is held in a std::function it captures by reference,
    // together with resultat.
    std::function<void(const QList<QAction*>&)> parcourir = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            // Separators are skipped, so neither the name checks nor the receiver checks ever see
            // them.
            if (a->isSeparator())
                continue;
            resultat << a;
            // Sub-menus of any depth are walked, so nested items such as the import versions are
            // included.
            if (a->menu())
                parcourir(a->menu()->actions());
        }
    };
    parcourir(barre->actions());
    return resultat;
}

// Number of receivers of an action's signal (QObject keeps the count to itself).
struct AccesReceveurs : QObject {
    using QObject::receivers;
};
// The using-declaration only makes the protected QObject::receivers reachable. Its pointer type
// stays int (QObject::*)(const char*) const, so it can be applied to any QAction without a cast.
// The signal must be given in SIGNAL() form, as the callers do.
int Receveurs(const QAction* a, const char* signal)
{
    int (QObject::*compte)(const char*) const = &AccesReceveurs::receivers;
    return (a->*compte)(signal);
}

// Builds a parentless window and turns each map entry into a dynamic property named by the key in
// Latin-1. An empty map gives a window with type -1 and every flag false.
FenetreFactice* Fenetre(const QVariantMap& proprietes)
{
    auto* w = new FenetreFactice;
    for (auto it = proprietes.begin(); it != proprietes.end(); ++it)
        w->setProperty(it.key().toLatin1().constData(), it.value());
    return w;
}

} // namespace

// QtTest runs each private slot between init and cleanup. A slot with a _data twin runs once per
// row that the twin adds.
class PrincipaleTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menusEtLegendes_data();
    void menusEtLegendes();
    void ordreDesMenus();
    void aucuneCommandeSansEffet();
    void contextesAideConnus();
    void commandesSelonLaFenetreActive_data();
    void commandesSelonLaFenetreActive();
    void bandeZoomSelonLeType_data();
    void bandeZoomSelonLeType();
    void commandesDeTheme();
    void boutonsAnimation();
    void optionsEnregistreesAussitot();
    void sansMaisonsAlignementBelier();
    void mettreAJourFenetres();
    void barreOutilsEtHorloge();
    void personneCouranteRestauree();
    void ouvrirChangeLaPersonne();
    void reouvertureOnzePersonnes();
    void reouvertureNonGardee();
    void reouvrirPositionneLaListe();
    void reouvertureSansDoublon();
    void sousMenusSelonLeursArticles();
    void aideSansNavigateur();
    void ouvreurSelonSonStatut_data();
    void ouvreurSelonSonStatut();
    void sourceDeDate_data();
    void sourceDeDate();
    void boutonDateOuvreLesDates();
    void fermetureRefuseeSiEnfantOccupe();
    void progressionMiseAJourGns();
    void filtreRetireAvantLesDeuxPersonnes();
    void verificationSurTablesFermees();
    void minuterieIntervalleNul_data();
    void minuterieIntervalleNul();

private:
    // Sandbox of the bases. It is built before the program and destroyed after it, because the
    // program is started from Options(*env_).
    std::unique_ptr<BacASableBases> env_;
    std::unique_ptr<Programme> programme_;
    // fm_ and md_ point into programme_. They become dangling whenever programme_ is reset, which
    // is why Redemarrer takes them again.
    TFmPrincipale* fm_ = nullptr;
    TMdAstro* md_ = nullptr;
    // Stops the running program and starts a new one on the same sandbox, so the tests can check
    // what survives a restart through the store.
    void Redemarrer();
};

// Models and language are prepared before the first start, since Redemarrer expects Demarrer and
// Pret to succeed on them.
void PrincipaleTest::init()
{
    env_ = std::make_unique<BacASableBases>();
    env_->CreerModeles();
    env_->LangueChoisie();
    Redemarrer();
}

void PrincipaleTest::Redemarrer()
{
    // The old program is destroyed before the new one is built, so two programs never exist at
    // once over the same sandbox.
    programme_.reset();
    programme_ = std::make_unique<Programme>(Options(*env_));
    QVERIFY(programme_->Demarrer());
    fm_ = programme_->Principale();
    md_ = programme_->Astro();
    QVERIFY(fm_->Pret());
}

// Teardown runs in the reverse order of init: the program first, then the sandbox it was started
// on.
void PrincipaleTest::cleanup()
{
    programme_.reset();
    env_.reset();
}

// Each row gives an object name, the expected text (& marks the mnemonic) and a help topic number.
// 0 means no topic, as for "rapport"; contextesAideConnus skips those.
void PrincipaleTest::menusEtLegendes_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("legende");
    QTest::addColumn<int>("aide");
    QTest::newRow("ouvrir") << "MniOuvrir" << "&Ouvrir..." << 101;
    QTest::newRow("nouvelles") << "MniNouvelles" << "&Nouvelles..." << 125;
    QTest::newRow("réouvrir") << "MniReouvrir" << "&Réouvrir" << 200;
    QTest::newRow("quitter") << "MniQuitter" << "&Quitter" << 8;
    QTest::newRow("thème natal") << "MniThemeNatal" << "Thème &natal" << 59;
    QTest::newRow("composite") << "MniComposite" << "Thème c&omposite..." << 106;
    QTest::newRow("prog. sec.") << "MniAspProSecVisibles" << "&Aspects aux prog. sec. visibles" << 239;
    QTest::newRow("révolutions") << "MniRchRevSol" << "Dans toutes les &révolutions solaires..." << 2001;
    QTest::newRow("vérifier") << "MniVerifierFichiers" << "Vérifier-réparer les fichiers..." << 2031;
    QTest::newRow("calculette") << "MniCalculette" << "Calculette astrologique..." << 248;
    QTest::newRow("dates") << "MniEditerDates" << "Editer les dates..." << 108;
    QTest::newRow("messages") << "MniAfficherMessages" << "Afficher les messages..." << 113;
    QTest::newRow("métafile") << "MniExporterMetafile" << "Exporter le graphisme en métafile..." << 222;
    QTest::newRow("régiomontanus") << "MniDomRegiomontanus" << "Régiomontanus" << 61;
    QTest::newRow("milieu du ciel") << "MniAlignMilieuCiel" << "Milieu-du-Ciel" << 213;
    QTest::newRow("répartition") << "MniRepAstresAscMc" << "Astres, ASC et MC" << 214;
    QTest::newRow("lilith") << "MniLilithMoyenne" << "Moyenne" << 257;
    QTest::newRow("mosaïque") << "MniMosaiqueVerticale" << "&Mosaïque verticale" << 227;
    QTest::newRow("win 1.x b") << "MniImpWin1bCoord" << "Coordonnées v1b..." << 153;
    QTest::newRow("dos 6.x lieux") << "MniImpDos6Lieux" << "Lieux..." << 151;
    QTest::newRow("à propos") << "MniAPropos" << "À &propos de Kelvarinth..." << 233;
    QTest::newRow("rapport") << "MniRapportErreur" << "Créer un rapport d'erreur..." << 0;
    QTest::newRow("lissage") << "MniLissage" << "Lissage des polices d'écran" << 212;
    QTest::newRow("mise à jour") << "MniMajAuto" << "Mise à jour automatique" << 215;
}

// Beyond text and topic, every listed command must also carry a status tip.
void PrincipaleTest::menusEtLegendes()
{
    QFETCH(QString, nom);
    QFETCH(QString, legende);
    QFETCH(int, aide);
    QAction* a = fm_->Commande(nom);
    QVERIFY2(a, qPrintable(nom));
    QCOMPARE(a->text(), legende);
    QCOMPARE(ContexteAide(a), aide);
    QVERIFY(!a->statusTip().isEmpty());
}

void PrincipaleTest::ordreDesMenus()
{
    QStringList legendes;
    for (QAction* a : fm_->menuBar()->actions())
        legendes << a->text();
    // Only the top-level menus are compared, in their order. "Imprimer" has no mnemonic.
    QCOMPARE(legendes, (QStringList{"&Coordonnées", "&Thème", "C&hercher", "O&utils", "Imprimer", "&Options",
                                    "Fe&nêtre", "&Aide"}));
    // Ouvrir uses the platform's standard Open shortcut rather than a fixed key.
    QCOMPARE(fm_->Commande(QStringLiteral("MniOuvrir"))->shortcut(), QKeySequence(QKeySequence::Open));
}

void PrincipaleTest::aucuneCommandeSansEffet()
{
    // Every command that can be chosen does something; the others are greyed out.
    fm_->ActualiserCommandes();
    // Holds the object names already seen, to catch a name used twice. MniReouvrirEtre is allowed
    // to repeat.
    QSet<QString> noms;
    for (QAction* a : ToutesLesActions(fm_->menuBar())) {
        // Every action, menus included, must have an object name. Its text labels the failure.
        QVERIFY2(!a->objectName().isEmpty(), qPrintable(a->text()));
        // A menu action only opens its sub-menu, so it is left out of the duplicate check and the
        // receiver check.
        if (a->menu())
            continue;
        QVERIFY2(a->objectName() == QLatin1String("MniReouvrirEtre") || !noms.contains(a->objectName()),
                 qPrintable(a->objectName()));
        noms.insert(a->objectName());
        // An enabled action with nothing connected to triggered(bool) would be a command with no
        // effect; greyed-out ones are not checked.
        if (a->isEnabled())
            QVERIFY2(Receveurs(a, SIGNAL(triggered(bool))) > 0, qPrintable(a->objectName()));
    }
    // Commands whose windows belong to other parts of the program wait for them.
    for (const char* n : {"MniNouvelles", "MniPays", "MniThemeNatal", "MniRchTransits", "MniDimensionsCouleurs",
                          "MniTraduire"})
        QVERIFY2(!fm_->Commande(QString::fromLatin1(n))->isEnabled(), n);
    // The main window's own commands are ready.
    for (const char* n : {"MniOuvrir", "MniEditerDates", "MniCalculette", "MniAfficherMessages", "MniRapportErreur",
                          "MniQuitter", "MniAfficherAide", "MniDomCampanus", "MniTransitsVisibles",
                          "MniAfficherDetailleur"})
        QVERIFY2(fm_->Commande(QString::fromLatin1(n))->isEnabled(), n);
}

// Every non-zero topic found in the menus must be known and must have its page on disk.
void PrincipaleTest::contextesAideConnus()
{
    for (QAction* a : ToutesLesActions(fm_->menuBar())) {
        const int c = ContexteAide(a);
        if (c == 0)
            continue;
        QVERIFY2(ContexteAideConnu(c), qPrintable(a->objectName()));
        QVERIFY2(QFile::exists(UrlAide(c).toLocalFile()), qPrintable(UrlAide(c).toString()));
    }
    // Topics of windows and of the person card's fields have pages of their own.
    for (int c : {114, 103, 104, 163, 63, 123, 64, 66, 54}) {
        QVERIFY2(ContexteAideConnu(c), qPrintable(QString::number(c)));
        QVERIFY2(QFile::exists(UrlAide(c).toLocalFile()), qPrintable(UrlAide(c).toString()));
        // These topics must resolve to their own page, not to index.html.
        QVERIFY(!UrlAide(c).toLocalFile().endsWith(QLatin1String("index.html")));
    }
    // F1 on a menu item opens the page of its topic.
    QMenu* outils = fm_->findChild<QMenu*>(QStringLiteral("MnuOutils"));
    // The menu is popped up and waited for until exposed; the active item is then set by hand
    // rather than by hovering.
    outils->popup(fm_->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(outils));
    outils->setActiveAction(fm_->Commande(QStringLiteral("MniCalculette")));
    // 248 is the same topic listed for MniCalculette in menusEtLegendes_data.
    QCOMPARE(FiltreAide::ContextePour(outils), 248);
    FiltreAide filtre;
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The filter consumes F1, which makes it return true, and asks for exactly one page; the
    // sandbox records that page in urls.
    QVERIFY(filtre.eventFilter(outils, &f1));
    QCOMPARE(env_->urls.size(), 1);
    QVERIFY(env_->urls.first().toLocalFile().endsWith(QStringLiteral("/calculette.html")));
    // A greyed-out item under the pointer gives its own topic too.
    QAction* natal = fm_->Commande(QStringLiteral("MniThemeNatal"));
    // Natal is greyed out at this point, because no person has been added yet.
    QVERIFY(!natal->isEnabled());
    outils->close();
    QMenu* theme = fm_->findChild<QMenu*>(QStringLiteral("MnuTheme"));
    theme->popup(fm_->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(theme));
    // The pointer is moved onto the greyed-out item, and its topic is then found from the
    // pointer's position.
    QCursor::setPos(theme->mapToGlobal(theme->actionGeometry(natal).center()));
    QCOMPARE(FiltreAide::ContextePour(theme), 59);
    theme->close();
}

// A row gives the active child's properties and the commands expected enabled and disabled. toutes
// lists the six content commands; with no window, all of them and the window layout commands must
// be off.
void PrincipaleTest::commandesSelonLaFenetreActive_data()
{
    QTest::addColumn<QVariantMap>("proprietes");
    QTest::addColumn<QStringList>("actives");
    QTest::addColumn<QStringList>("inactives");
    const QStringList toutes{"MniImprimerContenu", "MniCopieEcran", "MniExporterMetafile", "MniExporterPositionsExcel",
                             "MniExporterResultatsExcel", "MniExporterResultatsTexte"};
    QTest::newRow("thème natal") << QVariantMap{{"typeTheme", 0}, {"graphique", true}}
                                 << QStringList{"MniImprimerContenu", "MniCopieEcran", "MniExporterMetafile",
                                                "MniExporterPositionsExcel", "MniExporterResultatsTexte", "MniCascade"}
                                 << QStringList{"MniExporterResultatsExcel"};
    QTest::newRow("recherche de révolutions") << QVariantMap{{"typeTheme", 21}, {"graphique", true}}
                                              << QStringList{"MniCopieEcran", "MniExporterResultatsTexte"}
                                              << QStringList{"MniImprimerContenu", "MniExporterResultatsExcel"};
    QTest::newRow("recherche de transits") << QVariantMap{{"typeTheme", 18}, {"resultat", true}}
                                           << QStringList{"MniImprimerContenu", "MniExporterResultatsExcel",
                                                          "MniExporterResultatsTexte"}
                                           << QStringList{"MniCopieEcran", "MniExporterMetafile", "MniExporterPositionsExcel"};
    QTest::newRow("répartition") << QVariantMap{{"typeTheme", 26}, {"resultat", true}}
                                 << QStringList{"MniImprimerContenu"}
                                 << QStringList{"MniExporterResultatsExcel", "MniExporterResultatsTexte", "MniCopieEcran"};
    QTest::newRow("aucune fenêtre") << QVariantMap{} << QStringList{}
                                    << (toutes + QStringList{"MniCascade", "MniToutReduire", "MniImprimerDeux"});
}

void PrincipaleTest::commandesSelonLaFenetreActive()
{
    QFETCH(QVariantMap, proprietes);
    QFETCH(QStringList, actives);
    QFETCH(QStringList, inactives);
    // An empty map means no child window at all, not a child without properties.
    if (!proprietes.isEmpty()) {
        QMdiSubWindow* s = fm_->AjouterFenetre(Fenetre(proprietes));
        fm_->Mdi()->setActiveSubWindow(s);
    }
    // The states are refreshed explicitly after the change of active window, before being read.
    fm_->ActualiserBarreOutils();
    for (const QString& n : actives)
        QVERIFY2(fm_->Commande(n)->isEnabled(), qPrintable(n));
    for (const QString& n : inactives)
        QVERIFY2(!fm_->Commande(n)->isEnabled(), qPrintable(n));
    // Printing is triggered only where the row expects it enabled. It must reach the active child
    // as exactly one Executer(Imprimer).
    if (!proprietes.isEmpty() && actives.contains(QStringLiteral("MniImprimerContenu"))) {
        fm_->Commande(QStringLiteral("MniImprimerContenu"))->trigger();
        // The cast holds because the only child added here is a FenetreFactice.
        QCOMPARE(static_cast<FenetreFactice*>(fm_->EnfantActif())->impressions, 1);
    }
}

// Whether the child has a "zoom" property matters as much as its type. "sans zoom" has type 0 but
// no zoom and expects the band hidden. "deux thèmes" uses -3, so the slider's range must reach
// that low.
void PrincipaleTest::bandeZoomSelonLeType_data()
{
    QTest::addColumn<QVariantMap>("proprietes");
    QTest::addColumn<bool>("visible");
    QTest::newRow("natal") << QVariantMap{{"typeTheme", 0}, {"graphique", true}, {"zoom", 2}} << true;
    QTest::newRow("mondial") << QVariantMap{{"typeTheme", 17}, {"graphique", true}, {"zoom", 0}} << true;
    QTest::newRow("comparaison") << QVariantMap{{"typeTheme", 6}, {"zoom", 0}} << false;
    QTest::newRow("liste des lunaisons") << QVariantMap{{"typeTheme", 10}, {"zoom", 0}} << false;
    QTest::newRow("recherche") << QVariantMap{{"typeTheme", 22}, {"zoom", 0}} << false;
    QTest::newRow("révolution lunaire surgissante") << QVariantMap{{"typeTheme", 42}, {"zoom", 0}} << false;
    QTest::newRow("deux thèmes") << QVariantMap{{"typeTheme", 43}, {"deuxThemes", true}, {"zoom", -3}} << true;
    QTest::newRow("sans zoom") << QVariantMap{{"typeTheme", 0}} << false;
}

// The band starts hidden. After the refresh its visibility must match the row. When shown, the
// slider carries the child's zoom, and moving it to 4 is written back through DefinirZoomEnfant.
void PrincipaleTest::bandeZoomSelonLeType()
{
    QFETCH(QVariantMap, proprietes);
    QFETCH(bool, visible);
    QToolBar* zoom = fm_->Bande(QStringLiteral("Zoom"));
    QVERIFY(zoom);
    QVERIFY(!zoom->isVisible());
    fm_->Mdi()->setActiveSubWindow(fm_->AjouterFenetre(Fenetre(proprietes)));
    fm_->ActualiserBarreOutils();
    QCOMPARE(zoom->isVisible(), visible);
    if (visible) {
        auto* tb = fm_->findChild<QSlider*>(QStringLiteral("TbZoom"));
        QCOMPARE(tb->value(), proprietes.value(QStringLiteral("zoom")).toInt());
        tb->setValue(4);
        QCOMPARE(fm_->EnfantActif()->property("zoom").toInt(), 4);
    }
}

void PrincipaleTest::commandesDeTheme()
{
    QAction* natal = fm_->Commande(QStringLiteral("MniThemeNatal"));
    QList<qint32> personnesVues;
    // The creator receives the main window, records its current person at that moment, and returns
    // the widget that the command places in the MDI area.
    fm_->Registre().Enregistrer(QStringLiteral("MniThemeNatal"), [&personnesVues](TFmPrincipale& p) {
        personnesVues << p.IdEtreCourant();
        return Fenetre({{"typeTheme", 0}, {"graphique", true}});
    });
    // Registering a creator alone does not refresh the states; ActualiserCommandes must run before
    // they are read.
    fm_->ActualiserCommandes();
    // A creator alone is not enough: the persons table is empty.
    QVERIFY(!natal->isEnabled());
    // A lower-case first name and an apostrophe in the surname must be accepted; a positive id
    // means the person was stored.
    const qint32 id = AjouterPersonne(*md_, QStringLiteral("jean-marie"), QStringLiteral("o'neil"), QStringLiteral("M"));
    QVERIFY(id > 0);
    QVERIFY(fm_->DefinirPersonneCourante(id));
    // Setting a person refreshes Natal by itself, with no further ActualiserCommandes call.
    QVERIFY(natal->isEnabled());
    natal->trigger();
    QCOMPARE(personnesVues, QList<qint32>{id});
    // Exactly one subwindow: the widget returned by the creator.
    QCOMPARE(fm_->Mdi()->subWindowList().size(), 1);
    // The same command without its window is greyed out again.
    fm_->Registre().Retirer(QStringLiteral("MniThemeNatal"));
    fm_->ActualiserCommandes();
    QVERIFY(!natal->isEnabled());
}

// At start the stop button is checked and the speed slider sits at 1 on a 1..300 range.
void PrincipaleTest::boutonsAnimation()
{
    auto* arriere = fm_->findChild<QAbstractButton*>(QStringLiteral("BtnArriere"));
    auto* arret = fm_->findChild<QAbstractButton*>(QStringLiteral("BtnArret"));
    auto* vitesse = fm_->findChild<QSlider*>(QStringLiteral("TbVitesse"));
    QVERIFY(arret->isChecked());
    QCOMPARE(vitesse->value(), 1);
    QCOMPARE(vitesse->minimum(), 1);
    QCOMPARE(vitesse->maximum(), 300);
    // Nothing to animate: the band waits.
    QVERIFY(!arriere->isEnabled());
    // A graphic child with direction 0 and speed 1 is enough to enable the animation buttons.
    FenetreFactice* w = Fenetre({{"typeTheme", 0}, {"graphique", true}, {"sens", 0}, {"vitesse", 1}});
    fm_->Mdi()->setActiveSubWindow(fm_->AjouterFenetre(w));
    fm_->ActualiserBarreOutils();
    QVERIFY(arriere->isEnabled());
    // Speed 120, then backward: the child must receive direction -1 and speed 120. Stop then sets
    // direction 0.
    vitesse->setValue(120);
    arriere->click();
    QCOMPARE(w->property("sens").toInt(), -1);
    QCOMPARE(w->property("vitesse").toInt(), 120);
    arret->click();
    QCOMPARE(w->property("sens").toInt(), 0);
}

// Each option is written to the store when its command is triggered; every check reads a fresh
// TFmReg rather than the window.
void PrincipaleTest::optionsEnregistreesAussitot()
{
    // Transit aspects depend on visible transits: turning transits off stores false and greys out
    // the aspects, and turning them on again undoes both.
    QAction* tra = fm_->Commande(QStringLiteral("MniTransitsVisibles"));
    QAction* traAsp = fm_->Commande(QStringLiteral("MniAspTransitsVisibles"));
    QVERIFY(traAsp->isEnabled());
    tra->trigger();
    QCOMPARE(TFmReg().Lire(reg::FmThmTraVis), false);
    QVERIFY(!traAsp->isEnabled());
    tra->trigger();
    QCOMPARE(TFmReg().Lire(reg::FmThmTraVis), true);
    QVERIFY(traAsp->isEnabled());

    fm_->Commande(QStringLiteral("MniRepAstresMc"))->trigger();
    QCOMPARE(TFmReg().Lire(reg::Repartition), QStringLiteral("rpAstMc"));
    // Among choices, a non-default value is written as a code; choosing the default (Corrigee,
    // Droite, Ascendant) removes the key instead of writing it.
    fm_->Commande(QStringLiteral("MniLilithMoyenne"))->trigger();
    QCOMPARE(TFmReg().Lire(reg::LilithCal), QStringLiteral("llMoyenne"));
    fm_->Commande(QStringLiteral("MniLilithCorrigee"))->trigger();
    QVERIFY(!TFmReg().Existe(reg::LilithCal));
    // The inspector's side is offered once there is an inspector.
    fm_->Registre().Enregistrer(QStringLiteral("MniAfficherDetailleur"), [](TFmPrincipale&) { return Fenetre({}); });
    fm_->ActualiserCommandes();
    fm_->Commande(QStringLiteral("MniDetPlaceGauche"))->trigger();
    QCOMPARE(TFmReg().Lire(reg::InspecGch), true);
    fm_->Commande(QStringLiteral("MniDetPlaceDroite"))->trigger();
    QVERIFY(!TFmReg().Existe(reg::InspecGch));
    fm_->Commande(QStringLiteral("MniAlignMilieuCiel"))->trigger();
    QCOMPARE(TFmReg().Lire(reg::Orientation), QStringLiteral("orMil"));
    fm_->Commande(QStringLiteral("MniAlignAscendant"))->trigger();
    QVERIFY(!TFmReg().Existe(reg::Orientation));

    // Marks come back from the store at the next start.
    fm_->Commande(QStringLiteral("MniRetroNoeuds"))->trigger();
    fm_->Commande(QStringLiteral("MniDomCampanus"))->trigger();
    // close must be accepted (true), since there is no busy child; only then does the restart read
    // the store.
    QVERIFY(fm_->close());
    Redemarrer();
    QVERIFY(fm_->Commande(QStringLiteral("MniRetroNoeuds"))->isChecked());
    QVERIFY(fm_->Commande(QStringLiteral("MniDomCampanus"))->isChecked());
    QVERIFY(fm_->Commande(QStringLiteral("MniRepAstresMc"))->isChecked());
    // Ascendant is checked after the restart although its key was removed: a missing key means the
    // default.
    QVERIFY(fm_->Commande(QStringLiteral("MniAlignAscendant"))->isChecked());
}

// Choosing no house system forces the Aries orientation (stored "orBel") and greys out Ascendant
// and Midheaven. Going back to Placidus enables them again but leaves Aries chosen.
void PrincipaleTest::sansMaisonsAlignementBelier()
{
    QAction* asc = fm_->Commande(QStringLiteral("MniAlignAscendant"));
    QAction* mc = fm_->Commande(QStringLiteral("MniAlignMilieuCiel"));
    QAction* bel = fm_->Commande(QStringLiteral("MniAlignBelier"));
    QVERIFY(asc->isChecked());
    fm_->Commande(QStringLiteral("MniDomAucune"))->trigger();
    QCOMPARE(TFmReg().Lire(reg::Domification), QStringLiteral("dmAuc"));
    QVERIFY(bel->isChecked());
    QCOMPARE(TFmReg().Lire(reg::Orientation), QStringLiteral("orBel"));
    QVERIFY(!asc->isEnabled());
    QVERIFY(!mc->isEnabled());
    fm_->Commande(QStringLiteral("MniDomPlacide"))->trigger();
    QCOMPARE(TFmReg().Lire(reg::Domification), QStringLiteral("dmPla"));
    QVERIFY(asc->isEnabled());
    QVERIFY(mc->isEnabled());
    QVERIFY(bel->isChecked());
}

// While automatic update is on, each option change sends every child exactly one update: two
// changes bring a to 2.
void PrincipaleTest::mettreAJourFenetres()
{
    FenetreFactice* a = Fenetre({{"typeTheme", 0}});
    FenetreFactice* b = Fenetre({{"typeTheme", 4}});
    fm_->AjouterFenetre(a);
    fm_->AjouterFenetre(b);
    fm_->Commande(QStringLiteral("MniDomEgales"))->trigger();
    QCOMPARE(a->misesAJour, 1);
    QCOMPARE(b->misesAJour, 1);
    fm_->Commande(QStringLiteral("MniRetroLilith"))->trigger();
    QCOMPARE(a->misesAJour, 2);
    // Without "Mise à jour automatique" the windows keep their drawing.
    fm_->Commande(QStringLiteral("MniMajAuto"))->trigger();
    QCOMPARE(TFmReg().Lire(reg::MajFenetreAuto), false);
    fm_->Commande(QStringLiteral("MniAlignBelier"))->trigger();
    QCOMPARE(a->misesAJour, 2);
    QCOMPARE(b->misesAJour, 2);
}

// The clock ticks every 900 ms and runs while the Date band is visible.
void PrincipaleTest::barreOutilsEtHorloge()
{
    auto* horloge = fm_->findChild<QTimer*>(QStringLiteral("TmHorloge"));
    QVERIFY(horloge->isActive());
    QCOMPARE(horloge->interval(), 900);
    QVERIFY(fm_->Bande(QStringLiteral("Date"))->isVisible());
    // Hiding the tool bar stores false and hides all four bands. The stop of the clock is polled,
    // so it may come after pending events run; showing the bar restarts it at once.
    fm_->Commande(QStringLiteral("MniBarreOutils"))->trigger();
    QCOMPARE(TFmReg().Lire(reg::BarOutilsVis), false);
    for (const char* b : {"Date", "Mvt.", "Etre", "Zoom"})
        QVERIFY2(!fm_->Bande(QString::fromUtf8(b))->isVisible(), b);
    QTRY_VERIFY(!horloge->isActive());
    fm_->Commande(QStringLiteral("MniBarreOutils"))->trigger();
    QVERIFY(fm_->Bande(QStringLiteral("Date"))->isVisible());
    QVERIFY(horloge->isActive());
    // The clock runs only for the clock source.
    fm_->ChoisirSourceDate(daOmega);
    QVERIFY(!horloge->isActive());
}

void PrincipaleTest::personneCouranteRestauree()
{
    // Two persons are added so that the fallback after deletion has another person to go to.
    const qint32 a = AjouterPersonne(*md_, QStringLiteral("Anne"), QStringLiteral("Durand"), QStringLiteral("F"));
    const qint32 b = AjouterPersonne(*md_, QStringLiteral("Bruno"), QStringLiteral("Petit"), QStringLiteral("M"));
    // The current person is written to the store directly, and the restart must restore it from
    // there.
    TFmReg().Ecrire(reg::IdEtre, b);
    QVERIFY(fm_->close());
    Redemarrer();
    QCOMPARE(fm_->IdEtreCourant(), b);
    auto* ed = fm_->findChild<QLineEdit*>(QStringLiteral("EdEtre"));
    // The text starts with first name and surname, then contains the year 1990 and ends with
    // Paris, the details this test expects from AjouterPersonne.
    QVERIFY2(ed->text().startsWith(QStringLiteral("Bruno Petit ")) && ed->text().contains(QStringLiteral("1990"))
                 && ed->text().endsWith(QStringLiteral("Paris")),
             qPrintable(ed->text()));
    // A stored person that was deleted since leaves the first person current.
    md_->SupprimeEtre(b);
    QVERIFY(fm_->close());
    Redemarrer();
    QCOMPARE(fm_->IdEtreCourant(), a);
    QVERIFY(env_->messagerie.vus.isEmpty());
}

void PrincipaleTest::ouvrirChangeLaPersonne()
{
    const qint32 a = AjouterPersonne(*md_, QStringLiteral("Anne"), QStringLiteral("Durand"), QStringLiteral("F"));
    const qint32 b = AjouterPersonne(*md_, QStringLiteral("Bruno"), QStringLiteral("Petit"), QStringLiteral("M"));
    QVERIFY(fm_->DefinirPersonneCourante(a));
    qint32 positionInitiale = -1;
    // The single shot runs inside the modal list's event loop that trigger starts. It reads the
    // initial selection, moves to b and accepts. If no list is modal it does nothing, and the
    // checks below fail.
    QTimer::singleShot(0, [&] {
        auto* liste = qobject_cast<TFmListeEtres*>(QApplication::activeModalWidget());
        if (!liste)
            return;
        positionInitiale = liste->IdChoisi();
        liste->Positionner(b);
        liste->accept();
    });
    fm_->Commande(QStringLiteral("MniOuvrir"))->trigger();
    // The list opens positioned on the current person, a.
    QCOMPARE(positionInitiale, a);
    QCOMPARE(fm_->IdEtreCourant(), b);
    QCOMPARE(TFmReg().Lire(reg::IdEtre), b);
    // Opening a person also adds it to the reopen list and writes it to the store as the current
    // person.
    QCOMPARE(fm_->ListeReouverture().size(), 1);
    QCOMPARE(fm_->ListeReouverture().first().nom, QStringLiteral("Bruno Petit"));
    QVERIFY(fm_->findChild<QLineEdit*>(QStringLiteral("EdEtre"))->text().startsWith(QStringLiteral("Bruno Petit")));
}

void PrincipaleTest::reouvertureOnzePersonnes()
{
    // Sexes in turn "M", "X" (no picture: stored empty) and "F".
    const QString sexes[3] = {QStringLiteral("M"), QStringLiteral("X"), QStringLiteral("F")};
    QList<qint32> ids;
    QHash<qint32, QString> sexeStocke;
    // Eleven persons with sexes in turn M, X, F (i % 3); for example i = 4 gives X, which is
    // expected stored as an empty string.
    for (int i = 0; i < 11; ++i) {
        const qint32 id = AjouterPersonne(*md_, QStringLiteral("Prénom%1").arg(i), QStringLiteral("Nom%1").arg(i),
                                          sexes[i % 3]);
        QVERIFY(id > 0);
        ids << id;
        sexeStocke[id] = sexes[i % 3] == QLatin1String("X") ? QString() : sexes[i % 3];
        QVERIFY(fm_->DefinirPersonneCourante(id));
        fm_->AjouterReouverture();
    }
    const QList<ResumePersonne> menu = fm_->ListeReouverture();
    // The list is capped at ten. Newest first, so ids[10] heads it and ids[1] ends it, while
    // ids[0], the oldest, is dropped.
    QCOMPARE(menu.size(), 10);
    QCOMPARE(menu.first().id, ids.last());
    QCOMPARE(menu.last().id, ids[1]);
    QCOMPARE(menu.first().nom, QStringLiteral("Prénom10 Nom10"));
    for (const ResumePersonne& r : menu)
        QCOMPARE(r.sexe, sexeStocke[r.id]);

    // The store: oldest first, each entry with its own person's sex.
    const std::vector<EntreeReouvrir> stockees = LireReouvrir();
    // The store runs oldest first: entry k holds ids[k + 1], so entry 0 is "Prénom1 Nom1".
    QCOMPARE(int(stockees.size()), 10);
    QCOMPARE(stockees.front().nom, QStringLiteral("Prénom1 Nom1"));
    for (std::size_t k = 0; k < stockees.size(); ++k) {
        QCOMPARE(stockees[k].numero, ids[int(k) + 1]);
        QCOMPARE(stockees[k].sexe, sexeStocke[stockees[k].numero]);
    }

    // The next start shows the same list, newest first.
    QVERIFY(fm_->close());
    Redemarrer();
    QList<qint32> apres;
    for (const ResumePersonne& r : fm_->ListeReouverture())
        apres << r.id;
    QList<qint32> attendu;
    // After the restart the same ten come back newest first, from ids[10] down to ids[1].
    for (int i = 10; i >= 1; --i)
        attendu << ids[i];
    QCOMPARE(apres, attendu);
    // The reopen menu is a QMenu named MniReouvrir; it is enabled once it has entries.
    QVERIFY(fm_->findChild<QMenu*>(QStringLiteral("MniReouvrir"))->isEnabled());
}

// With the reopen option off, closing leaves the store empty. The option is turned back on before
// the restart, so the empty, greyed-out menu comes from the store and not from the option.
void PrincipaleTest::reouvertureNonGardee()
{
    const qint32 a = AjouterPersonne(*md_, QStringLiteral("Anne"), QStringLiteral("Durand"), QStringLiteral("F"));
    QVERIFY(fm_->DefinirPersonneCourante(a));
    fm_->AjouterReouverture();
    fm_->Commande(QStringLiteral("MniReouvertureCoord"))->trigger();
    QCOMPARE(TFmReg().Lire(reg::ReouvertureCoord), false);
    QVERIFY(fm_->close());
    QVERIFY(LireReouvrir().empty());
    fm_->Commande(QStringLiteral("MniReouvertureCoord"))->trigger();
    Redemarrer();
    QMenu* reouvrir = fm_->findChild<QMenu*>(QStringLiteral("MniReouvrir"));
    QVERIFY(reouvrir->isEmpty());
    QVERIFY(!reouvrir->isEnabled());
}

void PrincipaleTest::reouvrirPositionneLaListe()
{
    const qint32 a = AjouterPersonne(*md_, QStringLiteral("Anne"), QStringLiteral("Durand"), QStringLiteral("F"));
    const qint32 b = AjouterPersonne(*md_, QStringLiteral("Bruno"), QStringLiteral("Petit"), QStringLiteral("M"));
    // b is opened before a, so b sits last in the menu, which is newest first.
    for (qint32 id : {b, a}) {
        QVERIFY(fm_->DefinirPersonneCourante(id));
        fm_->AjouterReouverture();
    }
    // The list filter is set in the store, to show that reopening clears it before the list
    // appears.
    TFmReg().EcrireBooleen(reg::CleRacine, reg::FmEtreFiltreActif, true);
    QAction* bruno = fm_->findChild<QMenu*>(QStringLiteral("MniReouvrir"))->actions().last();
    QCOMPARE(bruno->text(), QStringLiteral("Bruno Petit"));
    // Each reopen item has a picture and a status tip naming the person.
    QVERIFY(!bruno->icon().isNull());
    QCOMPARE(bruno->statusTip(), QStringLiteral("Réouvrir les coordonnées de: Bruno Petit"));
    qint32 position = -1;
    QTimer::singleShot(0, [&] {
        if (auto* liste = qobject_cast<TFmListeEtres*>(QApplication::activeModalWidget())) {
            position = liste->IdChoisi();
            liste->accept();
        }
    });
    bruno->trigger();
    // The list opens positioned on the chosen person. On acceptance b becomes current, the filter
    // key is gone and b moves to the top.
    QCOMPARE(position, b);
    QCOMPARE(fm_->IdEtreCourant(), b);
    QVERIFY(!TFmReg().ValeurExiste(reg::CleRacine, reg::FmEtreFiltreActif));
    QCOMPARE(fm_->ListeReouverture().first().id, b);
}

// Each person once in "&Réouvrir", the last opened at the top, every line with a
// picture and a text; a store holding a person twice is read back once.
void PrincipaleTest::reouvertureSansDoublon()
{
    const qint32 a = AjouterPersonne(*md_, QStringLiteral("Anne"), QStringLiteral("Durand"), QStringLiteral("F"));
    const qint32 b = AjouterPersonne(*md_, QString(), QString(), QStringLiteral("X"));
    const qint32 c = AjouterPersonne(*md_, QStringLiteral("Marc"), QStringLiteral("Petit"), QStringLiteral("M"));
    // Each opening moves the person to the top without adding a second entry. Traced: a → [a]; b →
    // [b, a]; a → [a, b]; a → [a, b]; c → [c, a, b]; b → [b, c, a].
    for (qint32 id : {a, b, a, a, c, b}) {
        QVERIFY(fm_->DefinirPersonneCourante(id));
        fm_->AjouterReouverture();
    }
    // The lambda captures this rather than fm_, so it reads the window that is current after each
    // Redemarrer.
    const auto ids = [this] {
        QList<qint32> l;
        for (const ResumePersonne& r : fm_->ListeReouverture())
            l << r.id;
        return l;
    };
    QCOMPARE(ids(), (QList<qint32>{b, c, a}));
    const QList<QAction*> items = fm_->findChild<QMenu*>(QStringLiteral("MniReouvrir"))->actions();
    QCOMPARE(items.size(), 3);
    // b has no names, so its item falls back to "N°" followed by its id, in both the text and the
    // status tip.
    QCOMPARE(items[0]->text(), QStringLiteral("N° %1").arg(b));
    QCOMPARE(items[0]->statusTip(), QStringLiteral("Réouvrir les coordonnées de: N° %1").arg(b));
    for (QAction* it : items) {
        QVERIFY2(!it->text().trimmed().isEmpty(), qPrintable(QString::number(it->data().toInt())));
        QVERIFY2(!it->icon().isNull(), qPrintable(it->text()));
    }
    // The store, oldest first, one entry per person and nothing beyond.
    const std::vector<EntreeReouvrir> stockees = LireReouvrir();
    QCOMPARE(int(stockees.size()), 3);
    QCOMPARE(stockees[0].numero, a);
    QCOMPARE(stockees[1].numero, c);
    QCOMPARE(stockees[2].numero, b);
    // b's sex X is stored as an empty string.
    QCOMPARE(stockees[2].sexe, QString());
    QVERIFY(fm_->close());
    Redemarrer();
    QCOMPARE(ids(), (QList<qint32>{b, c, a}));

    // A store written with a person twice.
    QVERIFY(fm_->close());
    // The store is cleared after close, because closing writes the list; the hand-written entries
    // are then what the restart reads.
    QVERIFY(SupprimerReouvrir());
    QVERIFY(EcrireEntreeReouvrir(0, {QStringLiteral("Anne Durand"), QStringLiteral("F"), a}));
    QVERIFY(EcrireEntreeReouvrir(1, {QStringLiteral("Marc Petit"), QStringLiteral("M"), c}));
    QVERIFY(EcrireEntreeReouvrir(2, {QStringLiteral("Anne Durand"), QStringLiteral("F"), a}));
    Redemarrer();
    // Entries 0: a, 1: c and 2: a are read newest first with repeats dropped. a (from 2) comes
    // first, then c, and a from entry 0 is skipped, giving [a, c].
    QCOMPARE(ids(), (QList<qint32>{a, c}));
}

// A sub-menu is offered exactly when one of its items is; the inspector's side always,
// the inspector being part of the main window.
void PrincipaleTest::sousMenusSelonLeursArticles()
{
    // Returns the action that opens the named sub-menu, or nullptr when none exists; the loop
    // below checks for null before use.
    const auto sousMenu = [this](const char* nom) {
        QMenu* m = fm_->findChild<QMenu*>(QString::fromLatin1(nom));
        return m ? m->menuAction() : nullptr;
    };
    fm_->ActualiserCommandes();
    // With no creators registered, these sub-menus have no enabled item and must be greyed out.
    for (const char* n : {"MnuEchangeCoordonnees", "MnuEchangeHoraires", "MnuEchangeLieux", "MnuImportAutresVersions",
                          "MnuVersionDos5", "MnuTraduction"}) {
        QVERIFY2(sousMenu(n), n);
        QVERIFY2(!sousMenu(n)->isEnabled(), n);
    }
    QVERIFY(fm_->Commande(QStringLiteral("MniDetPlaceDroite"))->isEnabled());
    QVERIFY(fm_->Commande(QStringLiteral("MniDetPlaceGauche"))->isEnabled());
    QVERIFY(sousMenu("MnuDetailleur")->isEnabled());
    QVERIFY(sousMenu("MnuDomification")->isEnabled());

    // One item of a nested sub-menu enables it and every menu above it.
    fm_->Registre().Enregistrer(QStringLiteral("MniImpDos5Coord"), [](TFmPrincipale&) { return Fenetre({}); });
    fm_->Registre().Enregistrer(QStringLiteral("MniAfficherDetailleur"), [](TFmPrincipale&) { return Fenetre({}); });
    fm_->ActualiserCommandes();
    QVERIFY(sousMenu("MnuVersionDos5")->isEnabled());
    QVERIFY(sousMenu("MnuImportAutresVersions")->isEnabled());
    QVERIFY(!sousMenu("MnuVersionDos6")->isEnabled());
    QVERIFY(fm_->Commande(QStringLiteral("MniDetPlaceDroite"))->isEnabled());

    // The rule holds for every sub-menu of the bar.
    std::function<void(QMenu*)> verifier = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (!a->menu() || !a->isVisible())
                continue;
            bool unActif = false;
            for (QAction* it : a->menu()->actions())
                unActif = unActif || (!it->isSeparator() && it->isVisible() && it->isEnabled());
            QVERIFY2(a->isEnabled() == unActif, qPrintable(a->menu()->objectName()));
            verifier(a->menu());
        }
    };
    for (QAction* a : fm_->menuBar()->actions())
        verifier(a->menu());
}

// Without a browser the help says where its page is, and the log keeps it.
void PrincipaleTest::aideSansNavigateur()
{
    // The opener always fails, as when no browser is found.
    DefinirOuvreurUrl([](const QUrl&) { return false; });
    fm_->Commande(QStringLiteral("MniAfficherAide"))->trigger();
    // The expected path uses native separators, as the message shows it.
    const QString page = QDir::toNativeSeparators(UrlAide(AideSommaire).toLocalFile());
    QVERIFY(QFile::exists(page));
    // On failure the first message seen is printed.
    QVERIFY2(env_->messagerie.Contient(TypeMessage::Information, page), qPrintable(env_->messagerie.vus.value(0).texte));
    QVERIFY(env_->messagerie.Contient(TypeMessage::Information, QStringLiteral("Aucun navigateur")));
    // The page path must also be written to the log file.
    QVERIFY(env_->LitJournal().contains(page));
}

// The opener program tells whether a page was handed to a browser: its status when
// it ends, or its absence at once.
void PrincipaleTest::ouvreurSelonSonStatut_data()
{
    // Each row gives the shell script used as the opener program, whether it starts, and the
    // result reported. An empty script means no program file is written.
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("demarre");
    QTest::addColumn<bool>("ouvert");
    QTest::newRow("succès") << "exit 0" << true << true;
    QTest::newRow("aucun navigateur") << "echo 'no method available' >&2; exit 3" << true << false;
    QTest::newRow("programme absent") << QString() << false << false;
}

void PrincipaleTest::ouvreurSelonSonStatut()
{
    QFETCH(QString, script);
    QFETCH(bool, demarre);
    QFETCH(bool, ouvert);
    // By default the path lies in a directory "absent" that is not created, so starting must fail.
    QString programme = env_->dossier.filePath(QStringLiteral("absent/xdg-open"));
    if (!script.isEmpty()) {
        programme = env_->dossier.filePath(QStringLiteral("xdg-open"));
        QFile f(programme);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A /bin/sh script that runs the row's command; the owner's execute bit below is needed
        // for it to start.
        f.write(QByteArrayLiteral("#!/bin/sh\n") + script.toUtf8() + '\n');
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QList<bool> issues;
    // The return value tells whether the program started. The callback is called once with the
    // outcome, later when the process ends, so it is polled.
    QCOMPARE(OuvrirAvec(programme, UrlAide(AideSommaire), [&](bool o) { issues << o; }), demarre);
    QTRY_COMPARE(issues, QList<bool>{ouvert});
}

// Each row gives a date source and the caption of the date button.
void PrincipaleTest::sourceDeDate_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("legende");
    QTest::newRow("horloge") << int(daHorloge) << "Horloge:";
    QTest::newRow("alpha") << int(daAlpha) << "Alpha:";
    QTest::newRow("gamma") << int(daGamma) << "Gamma:";
    QTest::newRow("oméga") << int(daOmega) << "Oméga:";
}

void PrincipaleTest::sourceDeDate()
{
    QFETCH(int, source);
    QFETCH(QString, legende);
    TFmCal* cal = programme_->Cal();
    // Only Gamma is changed here, to 1 March 1650 at 06:15; Alpha and Omega keep their store
    // defaults, checked at the end.
    cal->DefinirDate(drGamma, EncodeDateHeure(1650, 3, 1, 6, 15));
    fm_->ChoisirSourceDate(source);
    QCOMPARE(fm_->SourceDate(), source);
    QCOMPARE(fm_->LegendeBoutonDate(), legende);
    if (source == daHorloge) {
        // The clock in universal time, and its label with the local then the universal time.
        QVERIFY(std::abs(fm_->DateReference() - MaintenantTU()) < 1.0 / 1440);
        QVERIFY(fm_->TexteDate().contains(QLatin1Char('(')));
    } else {
        // For the other sources, the source number minus one is taken as the reference date's
        // index, and the text is that date in parentheses.
        const double attendu = cal->Date(TDateReference(source - 1));
        QCOMPARE(fm_->DateReference(), attendu);
        QCOMPARE(fm_->TexteDate(), QLatin1Char('(') + TexteDateHeure(QDateTimeDepuis(attendu)) + QLatin1Char(')'));
    }
    // Defaults of the store for the dates never changed.
    QCOMPARE(cal->Date(drAlpha), reg::DateAlpha.defaut);
    QCOMPARE(cal->Date(drOmega), reg::DateOmega.defaut);
}

void PrincipaleTest::boutonDateOuvreLesDates()
{
    auto* bouton = fm_->findChild<QToolButton*>(QStringLiteral("BtnDate"));
    bool enfonce = false;
    int sourceAOuverture = -1;
    // The single shot runs inside the modal dates dialog. It records that the button is held down
    // and the dialog's source, picks Gamma and closes.
    QTimer::singleShot(0, [&] {
        auto* dates = qobject_cast<TFmDates*>(QApplication::activeModalWidget());
        if (!dates)
            return;
        enfonce = bouton->isDown();
        sourceAOuverture = dates->Source();
        dates->findChild<QPushButton*>(QStringLiteral("BtnGamma"))->click();
        dates->close();
    });
    bouton->click();
    QVERIFY(enfonce);
    // The dialog opens on the current source, the clock.
    QCOMPARE(sourceAOuverture, int(daHorloge));
    QVERIFY(!bouton->isDown());
    QCOMPARE(fm_->SourceDate(), int(daGamma));
    QCOMPARE(fm_->LegendeBoutonDate(), QStringLiteral("Gamma:"));
    // A date changed in the dialog shows at once on the tool bar.
    programme_->Cal()->DefinirDate(drGamma, EncodeDateHeure(2001, 9, 9, 9, 9));
    QVERIFY(fm_->TexteDate().contains(QStringLiteral("2001")));
}

void PrincipaleTest::fermetureRefuseeSiEnfantOccupe()
{
    // A busy child must block closing, and the warning names it by its window title.
    FenetreFactice* w = Fenetre({{"typeTheme", 18}, {"occupee", true}});
    w->setWindowTitle(QStringLiteral("Recherche des transits"));
    QPointer<QMdiSubWindow> s = fm_->AjouterFenetre(w);
    QVERIFY(!fm_->close());
    QVERIFY(fm_->isVisible());
    QVERIFY(s);
    QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, QStringLiteral("Recherche des transits")));
    // "&Quitter" goes the same way.
    fm_->Commande(QStringLiteral("MniQuitter"))->trigger();
    QVERIFY(fm_->isVisible());
    w->setProperty("occupee", false);
    // Once the child is no longer busy, closing is accepted. The QPointer is polled until null, as
    // the subwindow may be destroyed only after pending events run.
    QVERIFY(fm_->close());
    QVERIFY(!fm_->isVisible());
    QTRY_VERIFY(s.isNull());
}

void PrincipaleTest::progressionMiseAJourGns()
{
    // A creator is registered so that the update command is enabled before the bar is shown.
    fm_->Registre().Enregistrer(QStringLiteral("MniMajBaseGns"), [](TFmPrincipale&) { return Fenetre({}); });
    fm_->ActualiserCommandes();
    QAction* maj = fm_->Commande(QStringLiteral("MniMajBaseGns"));
    QVERIFY(maj->isEnabled());
    QProgressBar* barre = fm_->ProgressionGns();
    QVERIFY(!barre->isVisible());
    // Showing the bar starts it at 0 and greys out the update command while it is shown.
    fm_->AfficherProgressionGns(true);
    QVERIFY(barre->isVisible());
    QCOMPARE(barre->value(), 0);
    QVERIFY(!maj->isEnabled());
    fm_->DefinirMaximumProgressionGns(120);
    // 130 steps against a maximum of 120 leave the value at 120.
    for (int i = 0; i < 130; ++i)
        fm_->AvancerProgressionGns();
    QCOMPARE(barre->value(), 120);
    fm_->AfficherProgressionGns(false);
    QVERIFY(!barre->isVisible());
    QVERIFY(maj->isEnabled());
    // Shown again, it starts from zero.
    fm_->AfficherProgressionGns(true);
    QCOMPARE(barre->value(), 0);
}

void PrincipaleTest::filtreRetireAvantLesDeuxPersonnes()
{
    // One person is added, since theme commands stay greyed out with an empty persons table, as
    // commandesDeTheme shows.
    AjouterPersonne(*md_, QStringLiteral("Anne"), QStringLiteral("Durand"), QStringLiteral("F"));
    for (const char* commande : {"MniComposite", "MniComparaison", "MniSuperposes"}) {
        // The filter is set again before each command, so every command must remove it on its own.
        TFmReg().EcrireBooleen(reg::CleRacine, reg::FmEtreFiltreActif, true);
        bool filtreAOuverture = true;
        // The creator records whether the filter key still exists when it is called, and returns
        // nullptr so that no window is added.
        fm_->Registre().Enregistrer(QString::fromLatin1(commande), [&filtreAOuverture](TFmPrincipale&) -> QWidget* {
            filtreAOuverture = TFmReg().ValeurExiste(reg::CleRacine, reg::FmEtreFiltreActif);
            return nullptr;
        });
        fm_->ActualiserCommandes();
        fm_->Commande(QString::fromLatin1(commande))->trigger();
        QVERIFY2(!filtreAOuverture, commande);
    }
}

void PrincipaleTest::verificationSurTablesFermees()
{
    AjouterPersonne(*md_, QStringLiteral("Anne"), QStringLiteral("Durand"), QStringLiteral("F"));
    const qint32 b = AjouterPersonne(*md_, QStringLiteral("Bruno"), QStringLiteral("Petit"), QStringLiteral("M"));
    QVERIFY(fm_->DefinirPersonneCourante(b));
    bool ouvertesPendant = true;
    // The creator records whether the tables are open while it runs. It returns a dialog that
    // accepts itself on the next pass of the event loop; d as the context ties that call to d's
    // lifetime.
    fm_->Registre().Enregistrer(QStringLiteral("MniVerifierFichiers"), [&](TFmPrincipale&) -> QWidget* {
        ouvertesPendant = md_->TablesOuvertes();
        auto* d = new QDialog;
        QTimer::singleShot(0, d, &QDialog::accept);
        return d;
    });
    fm_->ActualiserCommandes();
    fm_->Commande(QStringLiteral("MniVerifierFichiers"))->trigger();
    QVERIFY(!ouvertesPendant);
    // After the check the tables are open again, the current person is still b and no message was
    // shown.
    QVERIFY(md_->TablesOuvertes());
    QCOMPARE(fm_->IdEtreCourant(), b);
    QVERIFY(env_->messagerie.vus.isEmpty());
}

// Each row gives an interval, the active flag passed in, and whether the timer must be running
// after the call.
void PrincipaleTest::minuterieIntervalleNul_data()
{
    QTest::addColumn<int>("intervalle");
    QTest::addColumn<bool>("actif");
    QTest::addColumn<bool>("tourne");
    // 0 and negative intervals stop the timer even when active is true. A positive interval runs
    // only when active: 10 with true runs, 500 with false stops.
    QTest::newRow("zéro arrête") << 0 << true << false;
    QTest::newRow("négatif arrête") << -5 << true << false;
    QTest::newRow("positif démarre") << 10 << true << true;
    QTest::newRow("positif inactif") << 500 << false << false;
}

void PrincipaleTest::minuterieIntervalleNul()
{
    QFETCH(int, intervalle);
    QFETCH(bool, actif);
    QFETCH(bool, tourne);
    QTimer t;
    // The timer is started first at 250 ms, so each row shows whether the call stops it or leaves
    // it running.
    t.start(250);
    DefinirMinuterie(t, intervalle, actif);
    QCOMPARE(t.isActive(), tourne);
    // The interval is compared only for positive values; for 0 or less only the stop is checked.
    if (intervalle > 0)
        QCOMPARE(t.interval(), intervalle);
}

// QTEST_MAIN creates the application and runs the slots. The .moc include is needed because both
// Q_OBJECT classes are declared in this .cpp.
QTEST_MAIN(PrincipaleTest)
#include "principale_test.moc"
