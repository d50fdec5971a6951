// The derived chart windows opened from the main menu: solar returns, progressed and
// mundane charts. Each opens for the current person (the mundane chart for none), and a
// person without a universal time gets the natal command's refusal instead.
#include "environnement.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "data/dateformats.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmaff.h"
#include "settings/chartsettings.h"
#include "shell/cadre/fenetresenregistrees.h"
#include "shell/cadre/principale.h"
#include "shell/commun/saisie.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// The main window's reference date as the chart windows see it, fixed.
class HoteTest : public HoteTheme {
public:
    // Same date as `reference` in ouverture_data, so the expected work dates there agree with what
    // the windows receive.
    double DateReference() const override { return EncodeDateHeure(2024, 3, 1, 12, 0); }
    bool SourceEstHorloge() const override { return false; }
};

} // namespace

class VariantesShellTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BacASableBases> env_;
    std::unique_ptr<Programme> programme_;
    HoteTest hote_;
    TFmPrincipale* fm_ = nullptr;
    TMdAstro* md_ = nullptr;

    // Returns null if the command is missing, if it is disabled after the refresh, if it opened no
    // window, or if the newest window is not a TFmThmAff. No dialog runner is needed here.
    TFmThmAff* Declencher(const char* commande)
    {
        QAction* a = fm_->Commande(QString::fromLatin1(commande));
        if (!a)
            return nullptr;
        fm_->ActualiserCommandes();
        if (!a->isEnabled())
            return nullptr;
        a->trigger();
        const auto fenetres = fm_->Mdi()->subWindowList();
        return fenetres.isEmpty() ? nullptr : qobject_cast<TFmThmAff*>(fenetres.back()->widget());
    }

private slots:
    void init()
    {
        env_ = std::make_unique<BacASableBases>();
        env_->CreerModeles();
        env_->LangueChoisie();
        programme_ = std::make_unique<Programme>(Options(*env_));
        // Only the chart windows are registered, with hote_ as their host.
        programme_->DefinirEnregistrement([this](TFmPrincipale& p) { EnregistrerFenetresThemes(p, &hote_); });
        QVERIFY(programme_->Demarrer());
        fm_ = programme_->Principale();
        md_ = programme_->Astro();
        QVERIFY(fm_->Pret());
    }
    void cleanup()
    {
        programme_.reset();
        env_.reset();
    }

    void ouverture_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<QString>("objet");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<double>("dateTravail");
        // 365.25 days is added for the next return and subtracted for the previous one. The
        // birthday is 17 May and the reference is 1 March 2024, which is before that year's
        // birthday, so the current return is titled 2023/2024 and the two neighbours are 2024/2025
        // and 2022/2023.
        const double reference = EncodeDateHeure(2024, 3, 1, 12, 0);
        QTest::newRow("révolution actuelle") << "MniRevSolActuelle" << "FmThmRvSolActu" << 4
                                             << "Rv. Solaire 2023/2024 de Anne Durand" << reference;
        QTest::newRow("révolution prochaine") << "MniRevSolProchaine" << "FmThmRvSolSuiv" << 4
                                              << "Rv. Solaire 2024/2025 de Anne Durand" << reference + 365.25;
        QTest::newRow("révolution antérieure") << "MniRevSolAnterieure" << "FmThmRvSolPrec" << 4
                                               << "Rv. Solaire 2022/2023 de Anne Durand" << reference - 365.25;
        QTest::newRow("progressé") << "MniThemeProgresse" << "FmThmProgres" << 9
                                   << "Th. Progressé 2023/2024 de Anne Durand" << reference;
        QTest::newRow("mondial") << "MniThemeMondial" << "FmThmMondial" << 17
                                 << "Th. Mondial (TU: " + TexteDateHeure(QDateTimeDepuis(reference)) + ")" << reference;
    }

    // The command opens its window for the current person (born 17 May 1990 14:30 UT in Paris).
    void ouverture()
    {
        QFETCH(QString, commande);
        QFETCH(QString, objet);
        QFETCH(int, type);
        QFETCH(QString, titre);
        QFETCH(double, dateTravail);
        const qint32 id = AjouterPersonne(*md_, QStringLiteral("anne"), QStringLiteral("durand"), QStringLiteral("F"));
        QVERIFY(id > 0);
        QVERIFY(fm_->DefinirPersonneCourante(id));
        TFmThmAff* w = Declencher(qPrintable(commande));
        QVERIFY(w);
        // Exactly one window means the command opened nothing besides its chart.
        QCOMPARE(fm_->Mdi()->subWindowList().size(), 1);
        QCOMPARE(w->objectName(), objet);
        QCOMPARE(w->TypeTheme(), type);
        QCOMPARE(w->windowTitle(), titre);
        const Theme& th = w->ThemeAffiche();
        QCOMPARE(th.DateTravail, dateTravail);
        // The instant is the library's for the stored person and the same date.
        PersonneTheme p;
        p.TpsUniversel = EncodeDateHeure(1990, 5, 17, 14, 30);
        p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
        // Type 17, the mundane chart, has no person, so there is no id or birth to check.
        if (type != 17) {
            QCOMPARE(th.Etre.IdEtre, id);
            // The stored birth instant must equal the computed one to within 1e-9. The stored
            // value is then used below, so the exact comparison of SiecleTheme does not fail on
            // rounding.
            QVERIFY(std::abs(th.Etre.SiecleNatal - p.SiecleNatal) < 1e-9);
            // The stored Julian day gives the natal instant.
            p.SiecleNatal = th.Etre.SiecleNatal;
        }
        Theme attendu;
        // The settings are read for the same type from the same source, so both charts are
        // computed with the same settings.
        attendu.Reglages = LireParametresTheme(SourceReglagesReg(), type);
        if (type == 4)
            InitRevolutionSolaire(attendu, p, dateTravail);
        else if (type == 9)
            InitThemeProgresse(attendu, p, dateTravail);
        else
            QVERIFY(InitThemeMondial(attendu, dateTravail));
        QCOMPARE(th.SiecleTheme, attendu.SiecleTheme);
        // A chart that opens normally must raise no message.
        QVERIFY(env_->messagerie.vus.isEmpty());
    }

    void sansTempsUniversel_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::newRow("révolution actuelle") << "MniRevSolActuelle";
        QTest::newRow("révolution prochaine") << "MniRevSolProchaine";
        QTest::newRow("révolution antérieure") << "MniRevSolAnterieure";
        QTest::newRow("progressé") << "MniThemeProgresse";
    }

    // A person stored without a universal time gets no chart, and is told why.
    void sansTempsUniversel()
    {
        QFETCH(QString, commande);
        // Only the names and places are filled in; no universal time is set on this person.
        Etre e = md_->NouvelEtre();
        e.Prenom = QStringLiteral("Sans");
        e.Nom = QStringLiteral("Heure");
        e.NatLatitude = e.RevLatitude = QStringLiteral("4852");
        e.NatLongitude = e.RevLongitude = QStringLiteral("00220");
        QVERIFY(md_->AjouteEtre(e));
        QVERIFY(fm_->DefinirPersonneCourante(e.IdEtre));
        // The expected message uses the name as the program shows it, not as it was typed here.
        const QString nom = fm_->PersonneCourante()->nom;
        QAction* a = fm_->Commande(commande);
        fm_->ActualiserCommandes();
        // The command stays enabled; the refusal happens only when it is triggered.
        QVERIFY(a->isEnabled());
        a->trigger();
        QVERIFY(fm_->Mdi()->subWindowList().isEmpty());
        QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, TexteThemeSansTempsUniversel(nom)));
    }
};

QTEST_MAIN(VariantesShellTest)
#include "variantes_test.moc"
