// The two-person dialog: the persons found by the start of a name whatever its accents,
// case and apostrophes, past the first page the list has read; OK only for two different
// persons; the confirmed pair offered again at the next opening.
#include "bacasablebases.h"

#include "data/choixetres.h"
#include "data/dateformats.h"
#include "data/mdastro.h"
#include "data/schema.h"
#include "display/superposes/seldeuxetres.h"
#include "settings/fmreg.h"
#include "settings/nomsreglages.h"
#include "widgets/dialogues.h"

#include <QLineEdit>
#include <QSqlDatabase>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

qint32 Ajouter(TMdAstro& md, const QString& prenom, const QString& nom)
{
    Etre e = md.NouvelEtre();
    e.Prenom = prenom;
    e.Nom = nom;
    e.Sexe = QStringLiteral("M");
    e.TpsUniversel = QDateTime(QDate(1990, 5, 17), QTime(14, 30));
    e.NatLatitude = e.RevLatitude = QStringLiteral("4852");
    e.NatLongitude = e.RevLongitude = QStringLiteral("00220");
    return md.AjouteEtre(e) ? e.IdEtre : 0;
}

// Types a text key by key, accented letters included (a key press carrying its text).
void Taper(QWidget* w, const QString& texte)
{
    for (const QChar c : texte)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class SelDeuxEtresTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        env_ = std::make_unique<BacASableBases>();
        CreeBaseAstro(env_->Modele());
        md_ = std::make_unique<TMdAstro>(TMdAstro::Chemins{env_->documents, env_->programme});
        md_->MdAstroCreate();
        // More persons than the first page a list reads, all sorting before the ones sought.
        QSqlDatabase db = md_->Base();
        QVERIFY(db.transaction());
        for (int i = 0; i < 300; ++i)
            QVERIFY(Ajouter(*md_, QStringLiteral("Aaron%1").arg(i, 3, 10, QLatin1Char('0')),
                            QStringLiteral("Abel%1").arg(i, 3, 10, QLatin1Char('0'))) > 0);
        QVERIFY(db.commit());
        artagnan_ = Ajouter(*md_, QStringLiteral("Charles"), QStringLiteral("d'Artagnan"));
        elodie_ = Ajouter(*md_, QStringLiteral("Élodie"), QStringLiteral("Œuvray"));
        zoe_ = Ajouter(*md_, QStringLiteral("Zoé"), QStringLiteral("Dupond"));
    }
    void cleanup()
    {
        DefinirExecuteurDialogue({});
        md_.reset();
        env_.reset();
    }

    void cleRecherche_data();
    void cleRecherche();
    void trouve_data();
    void trouve();
    void okDeuxPersonnesDifferentes();
    void choixRetenu();
    void ordreFrancais();

private:
    std::unique_ptr<BacASableBases> env_;
    std::unique_ptr<TMdAstro> md_;
    qint32 artagnan_ = 0, elodie_ = 0, zoe_ = 0;
};

void SelDeuxEtresTest::cleRecherche_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("cle");
    QTest::addRow("majuscules") << "ELODIE" << "elodie";
    QTest::addRow("accents") << "Élodie" << "elodie";
    QTest::addRow("cédille et tréma") << "François Noël" << "francois noel";
    QTest::addRow("ligature") << "Œuvray" << "oeuvray";
    QTest::addRow("apostrophe typographique") << "d’Artagnan" << "d'artagnan";
}

void SelDeuxEtresTest::cleRecherche()
{
    QFETCH(QString, texte);
    QFETCH(QString, cle);
    QCOMPARE(CleRecherche(texte), cle);
}

void SelDeuxEtresTest::trouve_data()
{
    QTest::addColumn<bool>("parNom");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");  // first name of the person found, empty: none
    QTest::addRow("d'Artagnan") << true << "d'Art" << "Charles";
    QTest::addRow("D'ARTAGNAN") << true << "D'ARTAGNAN" << "Charles";
    QTest::addRow("d’art typographique") << true << "d’art" << "Charles";
    QTest::addRow("ELODIE") << false << "ELODIE" << "Élodie";
    QTest::addRow("elo") << false << "elo" << "Élodie";
    QTest::addRow("oeuvray") << true << "oeuv" << "Élodie";
    QTest::addRow("ZOE") << false << "ZOE" << "Zoé";
    QTest::addRow("absent") << true << "Xavier" << "";
}

void SelDeuxEtresTest::trouve()
{
    QFETCH(bool, parNom);
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    TFmRef_SelDeuxEtre d(*md_, UsageDeuxEtres::Superposition);
    QCOMPARE(d.windowTitle(), QStringLiteral("Superposer les thèmes de..."));
    const qint32 avant = d.IdEtre(1);
    // Typed into list B's search edit, as the user types it.
    QLineEdit* edit = parNom ? d.EditNom(1) : d.EditPrenom(1);
    edit->setFocus();
    Taper(edit, texte);
    if (attendu.isEmpty()) {
        QCOMPARE(d.IdEtre(1), avant);
        return;
    }
    const qint32 id = d.IdEtre(1);
    QVERIFY(id > 0);
    QCOMPARE(md_->LitEtre(id)->Prenom, attendu);
    // The list now sorts by the field searched, and shows the person's row.
    auto* m = dynamic_cast<ModeleChoixEtres*>(d.Grille(1)->model());
    QVERIFY(m);
    QCOMPARE(m->ParNom(), parNom);
    QVERIFY(d.Grille(1)->currentIndex().row() >= 256);
}

void SelDeuxEtresTest::okDeuxPersonnesDifferentes()
{
    TFmRef_SelDeuxEtre d(*md_, UsageDeuxEtres::Composite);
    QCOMPARE(d.windowTitle(), QStringLiteral("Tracer le thème composite entre..."));
    QVERIFY(d.AllerA(0, zoe_));
    QVERIFY(d.AllerA(1, zoe_));
    QVERIFY(!d.OkActif());
    d.accept();
    QVERIFY(!d.Choix());
    QVERIFY(d.AllerA(1, artagnan_));
    QVERIFY(d.OkActif());
    QCOMPARE(d.NomChoisi(0), QStringLiteral("Zoé Dupond"));
    QCOMPARE(d.NomChoisi(1), QStringLiteral("Charles D'Artagnan"));
    // The times read as the person windows write them; an empty legal time stays empty.
    const QAbstractItemModel* m = d.Grille(1)->model();
    const int ligne = d.Grille(1)->currentIndex().row();
    QCOMPARE(m->index(ligne, ModeleChoixEtres::colTpsUniversel).data().toString(),
             TexteDateHeureLong(QDateTime(QDate(1990, 5, 17), QTime(14, 30))));
    QCOMPARE(m->index(ligne, ModeleChoixEtres::colTpsLegal).data().toString(), QString());
    // A person not in the table is refused without moving the list.
    QVERIFY(!d.AllerA(1, 99999));
    QCOMPARE(d.IdEtre(1), artagnan_);
}

void SelDeuxEtresTest::choixRetenu()
{
    DefinirExecuteurDialogue([&](QDialog& dialogue) {
        auto& d = dynamic_cast<TFmRef_SelDeuxEtre&>(dialogue);
        d.AllerA(0, elodie_);
        d.AllerA(1, artagnan_);
        d.accept();
        return d.result();
    });
    const auto choix = ChoisirDeuxEtres(*md_, UsageDeuxEtres::Comparaison);
    QVERIFY(choix);
    QCOMPARE(choix->first, elodie_);
    QCOMPARE(choix->second, artagnan_);
    QCOMPARE(TFmReg().LireEntier(reg::CleRacine, reg::IdEtre1, 0), elodie_);
    QCOMPARE(TFmReg().LireEntier(reg::CleRacine, reg::IdEtre2, 0), artagnan_);
    // The next opening starts on that pair, read past the first page.
    TFmRef_SelDeuxEtre d(*md_, UsageDeuxEtres::Superposition);
    QCOMPARE(d.IdEtre(0), elodie_);
    QCOMPARE(d.IdEtre(1), artagnan_);
    // Cancelled: nothing chosen, the stored pair stays.
    DefinirExecuteurDialogue([](QDialog& dialogue) {
        auto& dd = dynamic_cast<TFmRef_SelDeuxEtre&>(dialogue);
        dd.AllerA(0, dd.IdEtre(1));
        dd.reject();
        return dd.result();
    });
    QVERIFY(!ChoisirDeuxEtres(*md_, UsageDeuxEtres::Superposition));
    QCOMPARE(TFmReg().LireEntier(reg::CleRacine, reg::IdEtre1, 0), elodie_);
}

void SelDeuxEtresTest::ordreFrancais()
{
    // Sorted by first name: "Élodie" among the E, before "Zoé", after the "Aaron".
    ModeleChoixEtres m(*md_);
    m.Trier(false);
    const int elodie = m.LigneDe(elodie_);
    const int zoe = m.LigneDe(zoe_);
    const int charles = m.LigneDe(artagnan_);
    QCOMPARE(charles, 300);
    QCOMPARE(elodie, 301);
    QCOMPARE(zoe, 302);
}

QTEST_MAIN(SelDeuxEtresTest)
#include "seldeuxetres_test.moc"
