// The natal Sun-Moon phase window driven through its slots: defaults and texts, the
// cycles of a run against the stepping loop, the stop limit and its refusals, and the
// text export.
#include "environnement.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/pipeline.h"
#include "chart/rchphases.h"
#include "data/dateformats.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmaff.h"
#include "search/temps/exporttexte.h"
#include "search/temps/rchphasenat.h"
#include "settings/chartsettings.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// IdEtre 1 and a residence equal to the natal place, so the window has a complete person.
PersonneTheme Personne(const QDateTime& ut)
{
    PersonneTheme p;
    p.IdEtre = 1;
    p.Nom = "Durand";
    p.Prenom = "Lucie";
    p.TpsUniversel = DateHeureDepuis(ut);
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.Natal.Latitude = std::string("4852");
    p.Natal.Longitude = std::string("00220");
    p.Residence = p.Natal;
    return p;
}

} // namespace

class RchPhaseNatTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BaseRecherche> base_;
    TMdAstro* md_ = nullptr;
    BacASableBases* env_ = nullptr;
    HoteTest hote_;

private slots:
    // Every test runs with the working date 31/03/2024 06:15, from which the window's default
    // range follows.
    void init()
    {
        base_ = std::make_unique<BaseRecherche>();
        md_ = base_->md.get();
        env_ = &base_->env;
        hote_.reference = DateHeureDepuis(DateHeure(QDate(2024, 3, 31), QTime(6, 15)));
    }

    // Clears the export file chooser and the windows opened by transitsEtMemo before the base
    // goes.
    void cleanup()
    {
        DefinirChoixFichierExport({});
        hote_.ouvertes.clear();
        base_.reset();
    }

    void defauts()
    {
        TFmThmRchPhaseNat w(*md_, Personne(DateHeure(QDate(1990, 5, 17), QTime(14, 30))), &hote_);
        QCOMPARE(w.TitreRecherche(), QStringLiteral("Phases Soleil-Lune natale"));
        QCOMPARE(w.TypeTheme(), 24);
        // The range starts on the first of the working date's month at the same time of day,
        // 01/03/2024 06:15, and ends one year later, 01/03/2025 06:15.
        QCOMPARE(w.DtpDebut()->dateTime(), DateHeure(QDate(2024, 3, 1), QTime(6, 15)));
        QCOMPARE(w.DtpFin()->dateTime(), DateHeure(QDate(2025, 3, 1), QTime(6, 15)));
        QVERIFY(w.CbxActif()->isChecked());
        // The default stop limit is 3 cycles, and the limit box starts checked.
        QCOMPARE(w.EdLimite()->text(), QStringLiteral("3"));
        QCOMPARE(w.GrdResultats()->columnCount(), 6);
        QStringList titres;
        for (int i = 0; i < 6; ++i)
            titres << w.GrdResultats()->horizontalHeaderItem(i)->text();
        QCOMPARE(titres, (QStringList{"Début de cycle", "Soleil", "Lune", "Fin de cycle", "Soleil", "Lune"}));
        QVERIFY(w.Offre(CommandeEnfant::Imprimer));
        w.Executer(CommandeEnfant::Imprimer);
        // Printing is offered but only refers the user to the export.
        QVERIFY(env_->messagerie.Contient(TypeMessage::Information, QStringLiteral("Non implémenté, utilisez l'export.")));
    }

    // The cycles of a run are those of the stepping loop; each ends where the next starts.
    void memesCycles_data()
    {
        QTest::addColumn<QDateTime>("naissance");
        QTest::addColumn<bool>("actif");
        QTest::addColumn<int>("lignes");
        QTest::addRow("waxing, limit 3") << DateHeure(QDate(1990, 5, 5), QTime(14, 30)) << true << 3;
        QTest::addRow("waning, no limit") << DateHeure(QDate(1990, 5, 17), QTime(14, 30)) << false << 12;
        QTest::addRow("born before 1900") << DateHeure(QDate(1880, 2, 11), QTime(3, 0)) << false << 12;
    }

    // The window runs its search at once: EnCours is already false when BtsMarcheClick returns.
    // The test then builds the natal chart with type-24 settings at the range start, takes its Sun
    // and Moon, and runs CherchePhasesNatales over the same range with the same limit to get the
    // cycles to compare against.
    void memesCycles()
    {
        QFETCH(QDateTime, naissance);
        QFETCH(bool, actif);
        QFETCH(int, lignes);
        const PersonneTheme p = Personne(naissance);
        TFmThmRchPhaseNat w(*md_, p, &hote_);
        w.CbxActif()->setChecked(actif);
        w.BtsMarcheClick();
        QVERIFY(!w.EnCours());
        Theme th;
        th.Reglages = LireParametresTheme(SourceReglagesReg(), 24);
        InitThemeNatal(th, p, DateHeureDepuis(w.DtpDebut()->dateTime()), 24);
        CalTheme(th);
        RecherchePhases r;
        r.SoleilNatal = th.PlBel[plSol];
        r.LuneNatale = th.PlBel[plLun];
        r.Debut = DateHeureDepuis(w.DtpDebut()->dateTime());
        r.Fin = DateHeureDepuis(w.DtpFin()->dateTime());
        // 0 when the box is unchecked, otherwise 3, the window's default limit.
        r.Limite = actif ? 3 : 0;
        QList<double> debuts;
        // Cycle starts are turned from T into date-time values, the form DebutLigne returns.
        CherchePhasesNatales(r, [&](const DebutCycle& c) { debuts << TVersDateHeure(c.T); });
        QVERIFY(debuts.size() >= lignes);
        QCOMPARE(w.GrdResultats()->rowCount(), debuts.size());
        for (int i = 0; i < debuts.size(); ++i) {
            // The starts must match exactly, not merely to a tolerance.
            QCOMPARE(*w.DebutLigne(i), debuts[i]);
            QCOMPARE(w.GrdResultats()->item(i, 0)->text(), TexteDateHeure(QDateTimeDepuis(debuts[i])));
            // Each row ends where the next row starts.
            if (i + 1 < debuts.size())
                QCOMPARE(*w.FinLigne(i), debuts[i + 1]);
        }
        // The last row has no end.
        QVERIFY(!w.FinLigne(debuts.size() - 1));
        if (actif)
            QCOMPARE(debuts.size(), 3);
        // About one synodic month apart.
        for (int i = 1; i < debuts.size(); ++i)
            QVERIFY(std::fabs(debuts[i] - debuts[i - 1] - 29.53) < 1.0);
    }

    // A limit that is not a number stops the run before any row appears and leaves a warning.
    void refus()
    {
        TFmThmRchPhaseNat w(*md_, Personne(DateHeure(QDate(1990, 5, 17), QTime(14, 30))), &hote_);
        w.EdLimite()->setText(QStringLiteral("trois"));
        w.BtsMarcheClick();
        QCOMPARE(w.GrdResultats()->rowCount(), 0);
        QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, QStringLiteral("n'est pas un nombre entier positif")));
    }

    // With the default limit the run gives 3 rows; TransitsALaDate(1) opens one chart whose
    // working date is row 1's start, and MniCopierOmega copies the selected row 2's start into
    // memo 2.
    void transitsEtMemo()
    {
        TFmThmRchPhaseNat w(*md_, Personne(DateHeure(QDate(1990, 5, 17), QTime(14, 30))), &hote_);
        w.BtsMarcheClick();
        QCOMPARE(w.GrdResultats()->rowCount(), 3);
        w.TransitsALaDate(1);
        QCOMPARE(hote_.ouvertes.size(), std::size_t(1));
        auto* th = qobject_cast<TFmThmAff*>(hote_.ouvertes[0].get());
        QVERIFY(th);
        QCOMPARE(th->ThemeAffiche().DateTravail, *w.DebutLigne(1));
        w.GrdResultats()->setCurrentCell(2, 0);
        QAction* omega = w.PmResultats()->findChild<QAction*>(QStringLiteral("MniCopierOmega"));
        QVERIFY(omega);
        omega->trigger();
        QCOMPARE(hote_.memos[2], *w.DebutLigne(2));
    }

    void exportTexte()
    {
        TFmThmRchPhaseNat w(*md_, Personne(DateHeure(QDate(1990, 5, 17), QTime(14, 30))), &hote_);
        w.BtsMarcheClick();
        const QString chemin = env_->dossier.filePath(QStringLiteral("phases.doc"));
        QVERIFY(w.ExporterTexte(chemin));
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // 8 header lines, 3 title lines, 3 rows and one more piece: 15.
        QCOMPARE(l.size(), 8 + 3 + 3 + 1);
        QCOMPARE(l[0], QStringLiteral("Prénom:   \tLucie"));
        QCOMPARE(l[6].left(11), QStringLiteral("Longitude:\t"));
        QCOMPARE(l[9], QStringLiteral("Rch. Phase natale Soleil-Lune"));
        // Export rows have 3 columns where the grid has 6: the cycle start, a 17-character field,
        // and the grid's Moon column.
        const QStringList c = l[11].split(QLatin1Char('\t'));
        QCOMPARE(c.size(), 3);
        QCOMPARE(c[0], w.GrdResultats()->item(0, 0)->text());
        QCOMPARE(c[1].size(), 17);
        QCOMPARE(c[2], w.GrdResultats()->item(0, 2)->text());
    }
};

QTEST_MAIN(RchPhaseNatTest)
#include "rchphasenat_test.moc"
