// The analyses as the main window opens them: "Dans tous les thèmes natals...", the
// distribution from a chart window's menu, and the comparison of the two persons chosen
// in the two-person dialog.
#include "bacasablebases.h"

#include "data/mdastro.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"
#include "display/superposes/seldeuxetres.h"
#include "search/recherche/fenetresrecherche.h"
#include "search/recherche/rchsimplenatals.h"
#include "search/recherche/thmcomparaison.h"
#include "search/recherche/thmrepartition.h"
#include "shell/cadre/demarrage.h"
#include "shell/cadre/principale.h"
#include "widgets/dialogues.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// The chart windows' host: the main window's child windows, and the distribution.
class HoteTest : public HoteTheme {
public:
    // Set by init before any window opens; OuvrirFenetre dereferences it.
    TFmPrincipale* principale = nullptr;
    QWidget* CreerRepartition(const Theme& th) override { return CreerFenetreRepartition(th); }
    bool OffreRepartition() const override { return true; }
    // Each window becomes an active child of the main window, so the tests read it back with
    // EnfantActif.
    void OuvrirFenetre(QWidget* w) override { principale->Mdi()->setActiveSubWindow(principale->AjouterFenetre(w)); }
};

} // namespace

// Each test starts the whole program in a fresh sandbox in init and tears it down in cleanup.
class FenetresRechercheTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BacASableBases> env_;
    // Reset before env_ in cleanup, so the program is gone before its sandbox is removed.
    std::unique_ptr<Programme> programme_;
    // One host for all the tests; init points it at each test's new main window.
    HoteTest hote_;
    TFmPrincipale* fm_ = nullptr;
    TMdAstro* md_ = nullptr;

    // Adds a woman born on 17/05/1990 at 14:30 with the same natal and residence coordinates, and
    // returns her IdEtre, or 0 when AjouteEtre fails; callers check for a positive id.
    qint32 Personne(const QString& prenom, const QString& nom)
    {
        Etre e = md_->NouvelEtre();
        e.Prenom = prenom;
        e.Nom = nom;
        e.Sexe = QStringLiteral("F");
        e.TpsUniversel = QDateTime(QDate(1990, 5, 17), QTime(14, 30));
        e.NatLatitude = e.RevLatitude = QStringLiteral("4852");
        e.NatLongitude = e.RevLongitude = QStringLiteral("00220");
        return md_->AjouteEtre(e) ? e.IdEtre : 0;
    }
    // Reads the person back and opens her natal chart through the host, so it becomes the main
    // window's active child.
    TFmThmNatal* Natal(qint32 id)
    {
        auto* w = new TFmThmNatal(PersonneDepuisEtre(*md_->LitEtre(id)), &hote_);
        hote_.OuvrirFenetre(w);
        return w;
    }

private slots:
    // The registration callback is set before Demarrer, so the search windows' commands exist once
    // the main window is up.
    void init()
    {
        env_ = std::make_unique<BacASableBases>();
        env_->CreerModeles();
        env_->LangueChoisie();
        OptionsDemarrage o;
        o.fichierVerrou = env_->verrou;
        o.dossierDocuments = env_->documents;
        o.dossierProgramme = env_->programme;
        programme_ = std::make_unique<Programme>(o);
        programme_->DefinirEnregistrement([](TFmPrincipale& p) { EnregistrerFenetresRecherche(p); });
        QVERIFY(programme_->Demarrer());
        fm_ = programme_->Principale();
        md_ = programme_->Astro();
        hote_.principale = fm_;
    }
    void cleanup()
    {
        programme_.reset();
        env_.reset();
    }

    // The person is entered in lower case ("anne", "d'arc"), and the result's text ends with "Anne
    // D'Arc", so the list shows the name capitalised.
    void rechercheNatals()
    {
        QVERIFY(Personne(QStringLiteral("anne"), QStringLiteral("d'arc")) > 0);
        // Refreshed after the person is added, so the test reads the command's enabled state with
        // that person in the base.
        fm_->ActualiserCommandes();
        QAction* a = fm_->Commande(QStringLiteral("MniRchNatals"));
        QVERIFY(a && a->isEnabled());
        a->trigger();
        auto* w = qobject_cast<TFmRchSimpleNatals*>(fm_->EnfantActif());
        QVERIFY(w);
        w->Choisir(ModeRchNatals::Astre, plSol, 1);
        w->BtnDemarrerClick();
        QCOMPARE(w->Ids().size(), 1);
        QVERIFY(w->Textes().constFirst().endsWith(QStringLiteral("Anne D'Arc")));
    }

    // The distribution opened from the chart's own menu has chart type 26 and the same Sun
    // longitude as the chart it came from.
    void repartitionDepuisLeTheme()
    {
        TFmThmNatal* natal = Natal(Personne(QStringLiteral("anne"), QStringLiteral("durand")));
        auto* item = natal->findChild<QAction*>(QStringLiteral("MniRepartition"));
        QVERIFY(item);
        item->trigger();
        auto* r = qobject_cast<TFmThmRepartition*>(fm_->EnfantActif());
        QVERIFY(r);
        QCOMPARE(r->TypeTheme(), 26);
        QCOMPARE(r->ThemeCompte().PlBel[plSol], natal->ThemeAffiche().PlBel[plSol]);
    }

    // "&Comparaison de thèmes..." asks for the two persons in the two-person dialog; the
    // first chosen is the first person of the grid. Cancelling opens nothing.
    void comparaisonApresLeDialogue()
    {
        const qint32 anne = Personne(QStringLiteral("anne"), QStringLiteral("durand"));
        const qint32 paul = Personne(QStringLiteral("paul"), QStringLiteral("d'artagnan"));
        bool annuler = false;
        // Replaces running the dialog: Paul goes to slot 0 and Anne to slot 1, so chart A is Paul
        // even though Anne was added first. When annuler is set, the dialog is rejected.
        DefinirExecuteurDialogue([&](QDialog& d) {
            auto* s = dynamic_cast<TFmRef_SelDeuxEtre*>(&d);
            if (!s || annuler) {
                d.reject();
                return int(QDialog::Rejected);
            }
            // If either person cannot be selected, the dialog counts as rejected and no comparison
            // is expected.
            if (!s->AllerA(0, paul) || !s->AllerA(1, anne))
                return int(QDialog::Rejected);
            s->accept();
            return s->result();
        });
        fm_->ActualiserCommandes();
        QAction* a = fm_->Commande(QStringLiteral("MniComparaison"));
        QVERIFY(a && a->isEnabled());
        a->trigger();
        auto* c = qobject_cast<TFmThmComparaison*>(fm_->EnfantActif());
        QVERIFY(c);
        QCOMPARE(c->Charts().A.Etre.IdEtre, paul);
        QCOMPARE(c->Charts().B.Etre.IdEtre, anne);
        // The window count taken before the cancelled run must not change after it.
        const int ouvertes = fm_->Mdi()->subWindowList().size();
        annuler = true;
        a->trigger();
        QCOMPARE(fm_->Mdi()->subWindowList().size(), ouvertes);
        // Cleared because the lambda holds references to this function's locals, which end when
        // the test returns.
        DefinirExecuteurDialogue({});
    }
};

QTEST_MAIN(FenetresRechercheTest)
#include "fenetresrecherche_test.moc"
