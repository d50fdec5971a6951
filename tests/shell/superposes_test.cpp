// "Thèmes natals superposés..." and "Thème c&omposite...": each shows the two-person
// dialog and opens its window for the pair chosen; cancelled, nothing opens; a person
// without a universal time is refused with the natal command's message.
#include "environnement.h"

#include "calc/timeangles.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmaff.h"
#include "display/superposes/seldeuxetres.h"
#include "display/superposes/thsaff.h"
#include "shell/cadre/fenetresenregistrees.h"
#include "shell/cadre/principale.h"
#include "shell/commun/saisie.h"
#include "widgets/dialogues.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

class HoteTest : public HoteTheme {
public:
    double DateReference() const override { return EncodeDateHeure(2024, 3, 1, 12, 0); }
    bool SourceEstHorloge() const override { return false; }
};

} // namespace

// Each test gets a fresh sandbox and program from init() and loses them in cleanup(). programme_
// is reset before env_, so the program shuts down while its sandbox still exists.
class SuperposesShellTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BacASableBases> env_;
    std::unique_ptr<Programme> programme_;
    // Its address goes to the registration lambda in init(), so it must outlive programme_; as a
    // member of the test object, it does.
    HoteTest hote_;
    TFmPrincipale* fm_ = nullptr;
    TMdAstro* md_ = nullptr;

    // Triggers the command with a dialog runner choosing (a, b), or cancelling when a is 0.
    QWidget* Declencher(const char* commande, qint32 a, qint32 b, QString* titreDialogue = nullptr)
    {
        // The runner captures a, b and titreDialogue by reference, so it must be removed before
        // Declencher returns.
        DefinirExecuteurDialogue([&](QDialog& d) {
            auto* s = dynamic_cast<TFmRef_SelDeuxEtre*>(&d);
            // Any dialog other than the two-person selector gets 0, which is QDialog::Rejected.
            if (!s)
                return 0;
            if (titreDialogue)
                *titreDialogue = s->windowTitle();
            if (a == 0) {
                s->reject();
            } else {
                // Selector slot 0 is set to a and slot 1 to b, then the dialog is accepted.
                s->AllerA(0, a);
                s->AllerA(1, b);
                s->accept();
            }
            // After accept() or reject(), result() holds Accepted or Rejected. The command reads
            // this value as the dialog's answer.
            return s->result();
        });
        QAction* act = fm_->Commande(QString::fromLatin1(commande));
        // Commands are refreshed before isEnabled() is checked, so the enabled state matches the
        // current data.
        fm_->ActualiserCommandes();
        if (!act || !act->isEnabled())
            return nullptr;
        act->trigger();
        DefinirExecuteurDialogue({});
        const auto fenetres = fm_->Mdi()->subWindowList();
        // subWindowList() lists windows in creation order, so back() is the newest one. After a
        // cancel there is no window at all, which gives null.
        return fenetres.isEmpty() ? nullptr : fenetres.back()->widget();
    }

private slots:
    void init()
    {
        env_ = std::make_unique<BacASableBases>();
        env_->CreerModeles();
        env_->LangueChoisie();
        programme_ = std::make_unique<Programme>(Options(*env_));
        programme_->DefinirEnregistrement([this](TFmPrincipale& p) { EnregistrerFenetresSuperposes(p, &hote_); });
        QVERIFY(programme_->Demarrer());
        fm_ = programme_->Principale();
        md_ = programme_->Astro();
        QVERIFY(fm_->Pret());
    }
    void cleanup()
    {
        // The runner is removed even when Declencher returned early and did not remove it.
        DefinirExecuteurDialogue({});
        programme_.reset();
        env_.reset();
    }

    void ouverture_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<QString>("dialogue");
        QTest::addColumn<QString>("objet");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("titre");
        // Type 43 is the only row that expects DeuxThemes() to be true (see the last check in
        // ouverture).
        QTest::newRow("superposition") << "MniSuperposes" << "Superposer les thèmes de..." << "FmThsNatalNatal" << 43
                                       << "Superposition Th. Natals de Anne Durand et Charles D'Artagnan";
        QTest::newRow("composite") << "MniComposite" << "Tracer le thème composite entre..." << "FmThmComposite" << 5
                                   << "Th. Composite de Anne Durand et Charles D'Artagnan";
    }

    void ouverture()
    {
        QFETCH(QString, commande);
        QFETCH(QString, dialogue);
        QFETCH(QString, objet);
        QFETCH(int, type);
        QFETCH(QString, titre);
        const qint32 a = AjouterPersonne(*md_, QStringLiteral("anne"), QStringLiteral("durand"), QStringLiteral("F"));
        const qint32 b = AjouterPersonne(*md_, QStringLiteral("charles"), QStringLiteral("d'artagnan"),
                                         QStringLiteral("M"));
        QVERIFY(a > 0 && b > 0);
        // Cancelled: no window.
        QVERIFY(!Declencher(qPrintable(commande), 0, 0));
        QString vu;
        QWidget* w = Declencher(qPrintable(commande), a, b, &vu);
        QVERIFY(w);
        // The title is the one the dialog had while it was shown, captured by the runner.
        QCOMPARE(vu, dialogue);
        QCOMPARE(w->objectName(), objet);
        QCOMPARE(w->windowTitle(), titre);
        const FenetreEnfant* e = InterfaceEnfant(w);
        QVERIFY(e);
        QCOMPARE(e->TypeTheme(), type);
        QVERIFY(e->Graphique());
        QCOMPARE(e->DeuxThemes(), type == 43);
    }

    void sansTempsUniversel()
    {
        const qint32 a = AjouterPersonne(*md_, QStringLiteral("anne"), QStringLiteral("durand"), QStringLiteral("F"));
        const qint32 b = AjouterPersonne(*md_, QStringLiteral("paul"), QStringLiteral("martin"), QStringLiteral("M"));
        // Only b loses its universal time, so the refusal must name the second person. Their
        // stored names are in lower case, but the message is expected to read "Paul Martin".
        Sql(md_->Base(), QStringLiteral("UPDATE Etre SET TpsUniversel = NULL WHERE IdEtre = ?"), {b});
        // Messages left by setup are cleared, so the count of one below covers only this command.
        env_->messagerie.vus.clear();
        QVERIFY(!Declencher("MniSuperposes", a, b));
        // The refusal must leave no window open.
        QCOMPARE(fm_->Mdi()->subWindowList().size(), 0);
        QCOMPARE(env_->messagerie.vus.size(), qsizetype(1));
        QCOMPARE(env_->messagerie.vus.front().texte, TexteThemeSansTempsUniversel(QStringLiteral("Paul Martin")));
    }
};

QTEST_MAIN(SuperposesShellTest)
#include "superposes_test.moc"
