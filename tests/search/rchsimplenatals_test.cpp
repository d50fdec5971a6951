// The search in all natal charts, driven through its handlers on a throw-away database:
// the persons found and their order, the classification filter of the person list, the
// work table, a run stopped by the user, the result actions.
#include "bacasablebases.h"

#include "data/dateformats.h"
#include "data/mdastro.h"
#include "data/tableetres.h"
#include "search/recherche/rchsimplenatals.h"
#include "settings/fmreg.h"
#include "settings/nomsreglages.h"

#include <QPushButton>
#include <QtTest>

#include <algorithm>

#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// Birth dates with the Sun well inside one sign: Lion (4) in early August, Capricorne
// (9) in mid-January, Taureau (1) in mid-May.
struct Naissance {
    const char* prenom;
    const char* nom;
    int annee, mois, jour;
    bool groupe;  // in the classification "Amis"
};
constexpr Naissance Fixture[] = {
    {"Bertrand", "Lemoine", 1971, 8, 6, true},   {"Albert", "D'Artagnan", 1980, 8, 10, false},
    {"Chloe", "Martin", 1990, 1, 15, true},      {"Denis", "O'Neil", 1962, 1, 12, true},
    {"Emma", "Petit", 1985, 5, 17, false},       {"Fanny", "Roux", 2001, 8, 1, true},
};

} // namespace

class RchSimpleNatalsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BacASableBases> env_;
    std::unique_ptr<TMdAstro> md_;
    QHash<QString, qint32> ids_;  // by first name
    qint32 groupe_ = 0;

    qint32 Ajouter(const QString& prenom, const QString& nom, const QDateTime& tu, std::optional<qint32> groupe)
    {
        Etre e = md_->NouvelEtre();
        e.Prenom = prenom;
        e.Nom = nom;
        e.Sexe = QStringLiteral("X");
        e.TpsUniversel = tu;
        e.NatVille = QStringLiteral("Paris");
        e.NatLatitude = e.RevLatitude = QStringLiteral("4852");
        e.NatLongitude = e.RevLongitude = QStringLiteral("00220");
        e.IdGroupe = groupe;
        return md_->AjouteEtre(e) ? e.IdEtre : 0;
    }

private slots:
    void init()
    {
        env_ = std::make_unique<BacASableBases>();
        env_->CreerModeles();
        DefinitFormats(QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss"));
        md_ = std::make_unique<TMdAstro>(TMdAstro::Chemins{env_->documents, env_->programme});
        md_->MdAstroCreate();
        Groupe g;
        g.Libelle = QStringLiteral("Amis");
        QVERIFY(md_->AjouteGroupe(g));
        groupe_ = g.IdGroupe;
        for (const Naissance& n : Fixture) {
            const qint32 id = Ajouter(QString::fromUtf8(n.prenom), QString::fromUtf8(n.nom),
                                      QDateTime(QDate(n.annee, n.mois, n.jour), QTime(12, 0)),
                                      n.groupe ? std::optional<qint32>(groupe_) : std::nullopt);
            QVERIFY(id > 0);
            ids_.insert(QString::fromUtf8(n.prenom), id);
        }
    }

    void cleanup()
    {
        md_.reset();
        env_.reset();
        FormatsParDefaut();
        ids_.clear();
    }

    // The persons found, in the person list's order (first names), with and without the
    // classification filter; the work table holds the same rows.
    void trouves_data()
    {
        QTest::addColumn<int>("signe");   // -1 "Ignorer"
        QTest::addColumn<bool>("filtre");
        QTest::addColumn<QStringList>("attendus");
        QTest::addRow("Soleil en Lion") << 4 << false << QStringList{"Albert", "Bertrand", "Fanny"};
        QTest::addRow("Soleil en Lion, Amis") << 4 << true << QStringList{"Bertrand", "Fanny"};
        QTest::addRow("Soleil en Capricorne") << 9 << false << QStringList{"Chloe", "Denis"};
        QTest::addRow("Soleil en Taureau, Amis") << 1 << true << QStringList{};
        QTest::addRow("Soleil en Bélier") << 0 << false << QStringList{};
        QTest::addRow("Ignorer") << -1 << false << QStringList{};
    }

    void trouves()
    {
        QFETCH(int, signe);
        QFETCH(bool, filtre);
        QFETCH(QStringList, attendus);
        TFmReg reg;
        reg.EcrireBooleen(reg::CleRacine, reg::FmEtreFiltreActif, filtre);
        reg.EcrireEntier(reg::CleRacine, reg::FmEtreFiltreItem, groupe_);
        TFmRchSimpleNatals w(*md_, {});
        w.Choisir(ModeRchNatals::Astre, plSol, signe >= 0 ? std::optional<int>(signe) : std::nullopt);
        w.BtnDemarrerClick();
        QList<qint32> ids;
        for (const QString& p : attendus)
            ids << ids_.value(p);
        QCOMPARE(w.Ids(), ids);
        QCOMPARE(w.PersonnesVues(), long(filtre ? 4 : 6));
        QVERIFY(!w.Interrompue());
        const QList<LigneRchNatals> lignes = w.Lignes();
        QCOMPARE(lignes.size(), ids.size());
        const QStringList textes = w.Textes();
        for (int i = 0; i < lignes.size(); ++i) {
            QCOMPARE(lignes[i].IdEtre, ids[i]);
            QCOMPARE(lignes[i].Texte, textes[i]);
            QCOMPARE(lignes[i].Signe, signe);
            QVERIFY(lignes[i].Longitude >= 30.0 * signe && lignes[i].Longitude < 30.0 * (signe + 1));
            QVERIFY2(textes[i].startsWith(QStringLiteral("(TU:")), qPrintable(textes[i]));
            QVERIFY2(textes[i].endsWith(QStringLiteral(":  ") + attendus[i] + QLatin1Char(' ') +
                                        QString::fromUtf8(std::find_if(std::begin(Fixture), std::end(Fixture),
                                                                       [&](const Naissance& n) {
                                                                           return attendus[i] == QString::fromUtf8(n.prenom);
                                                                       })->nom)),
                     qPrintable(textes[i]));
        }
        QVERIFY(env_->messagerie.Textes().isEmpty());
        // The filter is as it was.
        QCOMPARE(reg.LireBooleen(reg::CleRacine, reg::FmEtreFiltreActif, !filtre), filtre);
    }

    // A body in a house: the Sun of a noon birth in Paris stands near the Midheaven, in
    // house IX or X, never in house IV; a cusp in a sign lists the persons whose cusp is.
    void maisonsEtCuspides()
    {
        TFmRchSimpleNatals w(*md_, {});
        w.Choisir(ModeRchNatals::Astre, plSol, std::nullopt, 3);
        w.BtnDemarrerClick();
        QVERIFY(w.Ids().isEmpty());
        w.Choisir(ModeRchNatals::Astre, plSol, std::nullopt, 9);
        w.BtnDemarrerClick();
        const QList<qint32> maisonX = w.Ids();
        w.Choisir(ModeRchNatals::Astre, plSol, std::nullopt, 8);
        w.BtnDemarrerClick();
        QCOMPARE(maisonX.size() + w.Ids().size(), 6);
        // The Midheaven of a noon birth is in the Sun's sign or the one before.
        w.Choisir(ModeRchNatals::Cuspide, msMaison10, 4);
        w.BtnDemarrerClick();
        const QList<qint32> mcLion = w.Ids();
        w.Choisir(ModeRchNatals::Cuspide, msMaison10, 3);
        w.BtnDemarrerClick();
        const QList<qint32> mcCancer = w.Ids();
        QCOMPARE(mcLion.size() + mcCancer.size(), 3);
        for (qint32 id : mcLion + mcCancer)
            QVERIFY(id == ids_.value("Albert") || id == ids_.value("Bertrand") || id == ids_.value("Fanny"));
    }

    // Stopped at the first look at the events: the persons cast up to there are kept,
    // the others never cast; a new run starts from the beginning.
    void arret()
    {
        for (int i = 0; i < 2 * TFmRchSimpleNatals::PersonnesParPas; ++i)
            QVERIFY(Ajouter(QStringLiteral("Zz%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("L'Autre"),
                            QDateTime(QDate(1950 + i % 50, 8, 5), QTime(6, 0)), std::nullopt) > 0);
        TFmRchSimpleNatals w(*md_, {});
        w.Choisir(ModeRchNatals::Astre, plSol, 4);
        QList<long> pas;
        w.DefinirSuiviPas([&](long faits) {
            pas << faits;
            QVERIFY(w.Occupee());
            QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("BtnDemarrer"))->isEnabled());
            QVERIFY(w.findChild<QPushButton*>(QStringLiteral("BtnArret"))->isEnabled());
            w.BtnArretClick();
        });
        w.BtnDemarrerClick();
        QCOMPARE(pas, QList<long>{TFmRchSimpleNatals::PersonnesParPas});
        QVERIFY(w.Interrompue());
        QCOMPARE(w.PersonnesVues(), long(TFmRchSimpleNatals::PersonnesParPas));
        // The six named persons come first in the list, then 244 of the others, all in Lion.
        QCOMPARE(w.Ids().size(), 3 + TFmRchSimpleNatals::PersonnesParPas - 6);
        QCOMPARE(w.Lignes().size(), w.Ids().size());
        QVERIFY(!w.Occupee());
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("BtnDemarrer"))->isEnabled());

        w.DefinirSuiviPas({});
        w.BtnDemarrerClick();
        QVERIFY(!w.Interrompue());
        QCOMPARE(w.PersonnesVues(), long(6 + 2 * TFmRchSimpleNatals::PersonnesParPas));
        QCOMPARE(w.Ids().size(), 3 + 2 * TFmRchSimpleNatals::PersonnesParPas);
    }

    // The result actions open the selected person's chart or record, only when one is.
    void actions()
    {
        QList<qint32> themes, fiches;
        TFmRchSimpleNatals w(*md_, {[&](qint32 id) { themes << id; }, [&](qint32 id) { fiches << id; }});
        auto* theme = w.findChild<QPushButton*>(QStringLiteral("BtnTheme"));
        auto* coord = w.findChild<QPushButton*>(QStringLiteral("BtnCoord"));
        QVERIFY(!theme->isEnabled() && !coord->isEnabled());
        w.Choisir(ModeRchNatals::Astre, plSol, 9);
        w.BtnDemarrerClick();
        QVERIFY(theme->isEnabled() && coord->isEnabled());
        theme->click();
        coord->click();
        QCOMPARE(themes, QList<qint32>{ids_.value("Chloe")});
        QCOMPARE(fiches, QList<qint32>{ids_.value("Chloe")});
        // A run finding nobody leaves nothing selected.
        w.Choisir(ModeRchNatals::Astre, plSol, 0);
        w.BtnDemarrerClick();
        QVERIFY(!theme->isEnabled());
    }
};

QTEST_MAIN(RchSimpleNatalsTest)
#include "rchsimplenatals_test.moc"
