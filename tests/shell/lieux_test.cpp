// The place search dialog and its deep search, driven through their slots on a
// throw-away database with a few countries and a small atlas.
#include "environnement.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/gnsbase.h"
#include "data/mdastro.h"
#include "settings/nomsreglages.h"
#include "shell/commun/saisie.h"
#include "shell/lieux/lieux.h"
#include "shell/lieux/rechercheapprofondie.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// Inserts one country row; a null gns pointer stores SQL NULL in IdGNS rather than a string, so
// the country has no atlas code (navigationPays expects "pas de code GNS" for ALLE).
void Pays(const QSqlDatabase& db, const char* id, const char* nom, const char* anglais, const char* gns)
{
    Sql(db, QStringLiteral("INSERT INTO Pays (IdPays, Nom, Anglais, IdGNS) VALUES (?, ?, ?, ?)"),
        {QString::fromUtf8(id), QString::fromUtf8(nom), QString::fromUtf8(anglais),
         gns ? QVariant(QString::fromLatin1(gns)) : QVariant()});
}

// Inserts one own place for the given country code, with coordinates as digit strings of degrees
// then minutes (ouverture shows "4852" read as 48°52') and hemispheres as 1/0 flags defaulting to
// north and east; PasExport is always 0.
void Lieu_(const QSqlDatabase& db, const QString& pays, const QString& nom, const char* lat, const char* lon,
           bool nord = true, bool est = true)
{
    Sql(db, QStringLiteral("INSERT INTO Lieu (Nom, Latitude, Longitude, LatNord, LongEst, IdPays, PasExport) "
                           "VALUES (?, ?, ?, ?, ?, ?, 0)"),
        {nom, QString::fromLatin1(lat), QString::fromLatin1(lon), nord ? 1 : 0, est ? 1 : 0, pays});
}

// Writes an atlas place straight into GNS_FR with CODEPAYS 'FR', bypassing the dialog; the table
// must already exist, as init creates it first, and both hemisphere flags must be given.
void LieuGns_(const QSqlDatabase& db, const QString& nom, const char* lat, const char* lon, bool nord, bool est)
{
    Sql(db, QStringLiteral("INSERT INTO GNS_FR (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) VALUES (?, ?, ?, ?, ?, 'FR')"),
        {nom, QString::fromLatin1(lat), QString::fromLatin1(lon), nord ? 1 : 0, est ? 1 : 0});
}

// Counts the recorded messages of exactly this type and text, so a test can check that a message
// appeared once rather than merely that it appeared.
int NombreBoites(const MessagerieEnregistreuse& b, TypeMessage type, const QString& texte)
{
    int n = 0;
    for (const auto& m : b.vus)
        n += m.type == type && m.texte == texte;
    return n;
}

} // namespace

// Drives the place dialog through its public slots and accessors; init rebuilds the sandbox, both
// data modules and the sample rows before every test function and data row, and cleanup tears them
// down.
class LieuxTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BacASableBases> env_;
    // Main data module; its Base() holds the Pays and Lieu tables the helpers fill.
    std::unique_ptr<TMdAstro> md_;
    // Atlas module with its own database of GNS_<code> tables; each dialog receives a raw pointer
    // to it, and every dialog here is a local of its test function, so it is gone before cleanup
    // resets this.
    std::unique_ptr<TMdGns> gns_;

    // Every query on own places goes through the main module's connection.
    QSqlDatabase Db() const { return md_->Base(); }
    // Counts rows in the table itself, independent of what the dialog's list shows.
    int NombreLieuxBase() const { return Valeur(Db(), QStringLiteral("SELECT count(*) FROM Lieu")).toInt(); }
    // Checks the sandbox's message recorder for a message of this type and text.
    bool Boite(TypeMessage type, const char* texte) const
    {
        return env_->messagerie.Contient(type, QString::fromUtf8(texte));
    }
    // Runs a deep search to its end.
    static bool Attendre(RechercheApprofondie* r)
    {
        // When the walk has already ended there is no Termine left to catch, and waiting would
        // only run out the timeout.
        if (!r->EnCours())
            return true;
        // The spy is made after Chercher has returned; this works because the walk goes on through
        // later event-loop passes, as rechercheStoppee shows.
        QSignalSpy fin(r, &RechercheApprofondie::Termine);
        // Spins the event loop for up to 10 s; false means the walk never ended and fails the
        // caller's QVERIFY.
        return fin.wait(10000);
    }

private slots:
    // A new sandbox per run keeps rows written by one test, such as inserted or deleted places,
    // out of the next.
    void init()
    {
        env_ = std::make_unique<BacASableBases>();
        env_->CreerModeles();
        md_ = std::make_unique<TMdAstro>(TMdAstro::Chemins{env_->documents, env_->programme});
        // The module's database must exist before the Pays and Lieu inserts below.
        md_->MdAstroCreate();
        const QSqlDatabase db = Db();
        // In name order these read Allemagne, Belgique, Égypte, Espagne, France, Italie;
        // navigationPays and atteindre rely on Égypte sorting before Espagne.
        Pays(db, "ALLE", "Allemagne", "Germany", nullptr);
        // BELG has an atlas code but no own places, and ITAL has code IT but no GNS_IT table is
        // ever created; those are the "atlas only" and "missing table" cases.
        Pays(db, "BELG", "Belgique", "Belgium", "BE");
        Pays(db, "EGYP", "Égypte", "Egypt", nullptr);
        Pays(db, "ESPA", "Espagne", "Spain", nullptr);
        Pays(db, "FRAN", "France", "France", "FR");
        Pays(db, "ITAL", "Italie", "Italy", "IT");
        const QString fr = QStringLiteral("FRAN");
        // Seven French places in name order AIX, LYON, PAPEETE, PARIS, SAINT DENIS, SAINTES, VILLE
        // SAINT DENIS; the two SAINT DENIS names give the deep search two hits, the second on the
        // last row.
        Lieu_(db, fr, QStringLiteral("AIX"), "4331", "00527");
        Lieu_(db, fr, QStringLiteral("LYON"), "4545", "00451");
        // South and west, for the result and display tests.
        Lieu_(db, fr, QStringLiteral("PAPEETE"), "1732", "14934", false, false);
        Lieu_(db, fr, QStringLiteral("PARIS"), "4852", "00220");
        Lieu_(db, fr, QStringLiteral("SAINT DENIS"), "4856", "00221");
        Lieu_(db, fr, QStringLiteral("SAINTES"), "4545", "00038", true, false);
        Lieu_(db, fr, QStringLiteral("VILLE SAINT DENIS"), "4900", "00300");

        // The atlas module is built after the main one and is reset before it in cleanup.
        gns_ = std::make_unique<TMdGns>(TMdGns::Chemins{env_->documents, env_->programme});
        gns_->DataModuleCreate();
        EcritPaysGns(gns_->Base(), {QStringLiteral("FR"), QStringLiteral("France")});
        EcritPaysGns(gns_->Base(), {QStringLiteral("IT"), QStringLiteral("Italy")});
        // Only GNS_FR gets the order index; GNS_BE below is a bare table.
        CreeTableLieuxGns(gns_->Base(), QStringLiteral("FR"));
        CreeIndexOrdreGns(gns_->Base(), QStringLiteral("FR"));
        // Enough places that the list is read by blocks and the hits lie far apart.
        Sql(gns_->Base(), QStringLiteral("BEGIN"));
        // The recursive CTE counts i from 0 to 2999, giving "LIEU 0000" to "LIEU 2999"; with the
        // four named rows GNS_FR holds 3004 places, and in name order L AQUILA is first (space
        // sorts before I) and ZANZIBAR last at row 3003.
        Sql(gns_->Base(), QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
                                         "INSERT INTO GNS_FR (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) "
                                         "SELECT printf('LIEU %04d', i), '4500', '00100', 1, 1, 'FR' FROM n"));
        LieuGns_(gns_->Base(), QStringLiteral("L AQUILA"), "4221", "01323", true, true);
        LieuGns_(gns_->Base(), QStringLiteral("ST ETIENNE"), "4526", "00423", true, true);
        LieuGns_(gns_->Base(), QStringLiteral("STRASBOURG"), "4835", "00745", true, true);
        // The one southern atlas place, used by resultat.
        LieuGns_(gns_->Base(), QStringLiteral("ZANZIBAR"), "0610", "03911", false, true);
        Sql(gns_->Base(), QStringLiteral("COMMIT"));
        // BRUXELLES is the single atlas place of BELG, used where that country has no own places.
        CreeTableLieuxGns(gns_->Base(), QStringLiteral("BE"));
        Sql(gns_->Base(), QStringLiteral("INSERT INTO GNS_BE (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) "
                                         "VALUES ('BRUXELLES', '5050', '00420', 1, 1, 'BE')"));
    }

    void cleanup()
    {
        // Releases in reverse order of creation, the modules before the sandbox they live in.
        gns_.reset();
        md_.reset();
        env_.reset();
    }

    // Navigation waits for the opening step, run by a timer once the window is shown;
    // it selects the person's country and the first place starting with the text.
    void ouverture()
    {
        // Starts with the search text "par" and country FRAN.
        TFmLieux d(*md_, gns_.get(), QStringLiteral("par"), QStringLiteral("FRAN"));
        d.show();
        // Before the event loop runs the opening timer the dialog is not open and its controls
        // stay disabled.
        QVERIFY(!d.Ouvert());
        QVERIFY(!d.CbPays()->isEnabled());
        QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("BtnOk"))->isEnabled());
        // QTRY_VERIFY lets events run until the timer-driven opening step has finished.
        QTRY_VERIFY(d.Ouvert());
        QVERIFY(d.CbPays()->isEnabled());
        QCOMPARE(d.PaysCourant(), QStringLiteral("FRAN"));
        QCOMPARE(d.NomLieu(d.LieuCourant()), QStringLiteral("PARIS"));
        // "4852" north becomes 48°52' Nord and "00220" east becomes 002°20' Est, with two spaces
        // between the two halves.
        QCOMPARE(d.TexteLieu(), QStringLiteral("PARIS 48°52' Nord  002°20' Est"));
        QVERIFY(d.OkActif());
        // The start text reaches the deep search in upper case.
        QCOMPARE(d.Recherche()->Texte(), QStringLiteral("PAR"));
        // The atlas country box follows the selected country's IdGNS, FR for FRAN.
        QCOMPARE(d.CbPaysGns()->currentData().toString(), QStringLiteral("FR"));
        // "Aller à" moves by name start and empties when left.
        d.EdAllerA()->setText(QStringLiteral("sai"));
        // setText does not emit textEdited, which Qt only sends for user edits, so the test sends
        // it by hand.
        emit d.EdAllerA()->textEdited(QStringLiteral("sai"));
        // "sai" picks the first name with that start in list order; SAINT DENIS comes before
        // SAINTES because space sorts before E.
        QCOMPARE(d.NomLieu(d.LieuCourant()), QStringLiteral("SAINT DENIS"));
        emit d.EdAllerA()->editingFinished();
        QVERIFY(d.EdAllerA()->text().isEmpty());
        // No name starts with QUIMPER, and the selection lands on row 0 (AIX) rather than staying
        // on SAINT DENIS.
        d.AllerA(QStringLiteral("QUIMPER"));
        QCOMPARE(d.LieuCourant(), 0);
    }

    // A person with no country, or one the table does not know, gets none back; a
    // country without own places starts on an empty list and still hands back its code
    // with an atlas place.
    void paysInconnuOuSansLieux_data()
    {
        QTest::addColumn<QString>("pays");
        QTest::addColumn<QString>("attendu");
        // An empty country and an unknown code both end with no country; BELG keeps its code with
        // an atlas place but no own place.
        QTest::newRow("aucun") << QString() << QString();
        QTest::newRow("inconnu") << QStringLiteral("XXXX") << QString();
        QTest::newRow("sans lieux") << QStringLiteral("BELG") << QStringLiteral("BELG");
    }
    void paysInconnuOuSansLieux()
    {
        QFETCH(QString, pays);
        QFETCH(QString, attendu);
        // The dialog is never shown here, so these checks read what construction alone has loaded.
        TFmLieux d(*md_, gns_.get(), QStringLiteral("Paris"), pays);
        QCOMPARE(d.PaysCourant(), attendu);
        QCOMPARE(d.NombreLieux(), 0);
        QVERIFY(!d.OkActif());
        // With no own place selected OK does not accept the dialog.
        d.BtnOkClick();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // BELG brings the single BRUXELLES row from GNS_BE; no known country means no atlas list.
        QCOMPARE(d.NombreLieuxGns(), attendu.isEmpty() ? 0 : 1);
        QCOMPARE(d.OkGnsActif(), !attendu.isEmpty());
        d.BtnOkGnsClick();
        // Atlas OK accepts only when an atlas place is there to hand back.
        QCOMPARE(d.result(), int(attendu.isEmpty() ? QDialog::Rejected : QDialog::Accepted));
        QCOMPARE(d.IdPays(), attendu);
        // The name handed back comes from the atlas row, while IdPays stays the own country code.
        QCOMPARE(d.Nom(), attendu.isEmpty() ? QString() : QStringLiteral("BRUXELLES"));
    }

    // The search opens on the own places, or on the atlas places when the country has
    // none of its own but some in the atlas; the atlas list reads as the person card
    // (48°52' N 002°20' E) and is edited as stored.
    void pageOuverteEtAtlasLisible_data()
    {
        QTest::addColumn<QString>("pays");
        // Page 0 is the own place list, page 1 the atlas list.
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("ligneAtlas");  // display texts of the first atlas place
        QTest::newRow("lieux propres") << QStringLiteral("FRAN") << 0
                                       << QStringList{"L AQUILA", "42°21'", "N", "013°23'", "E"};
        QTest::newRow("atlas seulement") << QStringLiteral("BELG") << 1
                                         << QStringList{"BRUXELLES", "50°50'", "N", "004°20'", "E"};
        // ITAL has neither own places nor an atlas table, so the dialog stays on page 0 with an
        // empty atlas list.
        QTest::newRow("ni l'un ni l'autre") << QStringLiteral("ITAL") << 0 << QStringList{};
    }
    void pageOuverteEtAtlasLisible()
    {
        QFETCH(QString, pays);
        QFETCH(int, page);
        QFETCH(QStringList, ligneAtlas);
        TFmLieux d(*md_, gns_.get(), QString(), pays);
        d.show();
        QTRY_VERIFY(d.Ouvert());
        QCOMPARE(d.Pages()->currentIndex(), page);
        QCOMPARE(d.NombreLieuxGns() > 0, !ligneAtlas.isEmpty());
        if (ligneAtlas.isEmpty())
            return;
        QAbstractItemModel* m = d.GrilleGns()->model();
        QStringList vu;
        // The five columns read name, latitude, N/S, longitude, E/O.
        for (int c = 0; c < 5; ++c)
            vu << m->index(0, c).data(Qt::DisplayRole).toString();
        QCOMPARE(vu, ligneAtlas);
        // ligneAtlas is the fetched local copy, so remove changes only it; "42°21'" becomes
        // "4221", the stored form that EditRole returns.
        const QString chiffres = ligneAtlas[1].remove(QStringLiteral("°")).remove(QLatin1Char('\''));
        QCOMPARE(m->index(0, 1).data(Qt::EditRole).toString(), chiffres);
        // The hemisphere columns edit as the words Vrai and Faux rather than as display letters.
        QCOMPARE(m->index(0, 2).data(Qt::EditRole).toString(), QStringLiteral("Vrai"));
    }

    // A southern and a western atlas place.
    void atlasSudOuest()
    {
        // Leaves PAPEETE as the only atlas row, so row 0 is known.
        Sql(gns_->Base(), QStringLiteral("DELETE FROM GNS_FR"));
        LieuGns_(gns_->Base(), QStringLiteral("PAPEETE"), "1732", "14934", false, false);
        TFmLieux d(*md_, gns_.get(), QString(), QStringLiteral("FRAN"));
        QCOMPARE(d.NombreLieuxGns(), 1);
        QAbstractItemModel* m = d.GrilleGns()->model();
        QStringList vu;
        for (int c = 1; c < 5; ++c)
            vu << m->index(0, c).data(Qt::DisplayRole).toString();
        // South shows as "S", west as "O", and "14934" as 149°34'.
        QCOMPARE(vu, (QStringList{"17°32'", "S", "149°34'", "O"}));
        QCOMPARE(m->index(0, 4).data(Qt::EditRole).toString(), QStringLiteral("Faux"));
    }

    // The deep search: typed text searched in upper case, the SAINT hint once in the
    // window's life, Suivant past the last hit (the last place) ends on the first place.
    void rechercheApprofondie()
    {
        // No start text, so the search field starts empty.
        TFmLieux d(*md_, gns_.get(), QString(), QStringLiteral("FRAN"));
        RechercheApprofondie* r = d.Recherche();
        // setText emits textChanged, and the search takes up the change in upper case even without
        // a user edit.
        r->EdRecherche()->setText(QStringLiteral("saint denis"));
        QCOMPARE(r->Texte(), QStringLiteral("SAINT DENIS"));
        // Suivant stays off until a search has found something.
        QVERIFY(!r->BtnSuivant()->isEnabled());
        QSignalSpy trouvees(r, &RechercheApprofondie::LigneTrouvee);
        r->Chercher();
        // Chercher returns while the walk still runs; the steps come in later event-loop passes.
        QVERIFY(r->EnCours());
        QVERIFY(!r->EdRecherche()->isEnabled());
        QVERIFY(!r->BtnChercher()->isEnabled());
        QVERIFY(r->BtnStopper()->isEnabled());
        // The country box is locked during a walk, since choosing a country replaces the list
        // under it (see rechercheStoppee).
        QVERIFY(!d.CbPays()->isEnabled());
        QVERIFY(Attendre(r));
        QVERIFY(r->Trouve());
        QCOMPARE(d.NomLieu(d.LieuCourant()), QStringLiteral("SAINT DENIS"));
        QCOMPARE(trouvees.count(), 1);
        // LigneTrouvee carries the row of the hit, which is also the current row.
        QCOMPARE(trouvees.at(0).at(0).toInt(), d.LieuCourant());
        QVERIFY(r->BtnSuivant()->isEnabled() && r->BtnChercher()->isEnabled() && !r->BtnStopper()->isEnabled());
        QVERIFY(d.CbPays()->isEnabled());
        const QString conseil = QString::fromUtf8(MsgOrthographesSaint);
        // The SAINT spelling hint shows once for this search text.
        QCOMPARE(NombreBoites(env_->messagerie, TypeMessage::Information, conseil), 1);

        // Suivant resumes after the current hit and finds the second SAINT DENIS name.
        r->Suivant();
        QVERIFY(Attendre(r));
        QCOMPARE(d.NomLieu(d.LieuCourant()), QStringLiteral("VILLE SAINT DENIS"));
        QCOMPARE(d.LieuCourant(), d.NombreLieux() - 1);
        // Past the last row there is no hit: Suivant goes off, the no-match message appears and
        // the selection returns to row 0.
        r->Suivant();
        QVERIFY(Attendre(r));
        QVERIFY(!r->Trouve());
        QVERIFY(!r->BtnSuivant()->isEnabled());
        QVERIFY(Boite(TypeMessage::Information, MsgAucuneCorrespondance));
        QCOMPARE(d.LieuCourant(), 0);

        // Hint shown once only; changing the text clears the hit.
        r->Chercher();
        QVERIFY(Attendre(r));
        QVERIFY(r->Trouve());
        QCOMPARE(NombreBoites(env_->messagerie, TypeMessage::Information, conseil), 1);
        // New text drops the previous hit at once, before any search.
        r->DefinirTexte(QStringLiteral("LYO"));
        QVERIFY(!r->Trouve());
        QVERIFY(!r->BtnSuivant()->isEnabled());
        r->Chercher();
        QVERIFY(Attendre(r));
        QCOMPARE(d.NomLieu(d.LieuCourant()), QStringLiteral("LYON"));
    }

    // "Stopper" ends a long walk where it stands, without the no-match message; the
    // walk lets events through between its steps.
    void rechercheStoppee()
    {
        // Five times the rows of one step ensures the walk cannot finish in a single pass; one
        // transaction keeps setup quick.
        Sql(Db(), QStringLiteral("BEGIN"));
        for (int i = 0; i < 5 * RechercheApprofondie::LignesParPas; ++i)
            Lieu_(Db(), QStringLiteral("BELG"), QStringLiteral("LIEU %1").arg(i, 5, 10, QLatin1Char('0')), "5050", "00420");
        Sql(Db(), QStringLiteral("COMMIT"));
        TFmLieux d(*md_, gns_.get(), QString(), QStringLiteral("BELG"));
        RechercheApprofondie* r = d.Recherche();
        // Text that matches nothing, so only Stopper can end the walk early.
        r->DefinirTexte(QStringLiteral("introuvable"));
        QSignalSpy fin(r, &RechercheApprofondie::Termine);
        r->Chercher();
        // One event pass runs the first step; with several steps' worth of rows the walk is still
        // running.
        QCoreApplication::processEvents();
        QVERIFY(r->EnCours());
        // Stopper acts at once: EnCours drops and Termine fires once with false, before any
        // further event pass.
        r->Stopper();
        QVERIFY(!r->EnCours());
        QCOMPARE(fin.count(), 1);
        QCOMPARE(fin.at(0).at(0).toBool(), false);
        // The walk moves the current row as it goes, and stopping leaves it where the walk
        // reached.
        QVERIFY(d.LieuCourant() > 0);
        QVERIFY(r->EdRecherche()->isEnabled() && r->BtnChercher()->isEnabled());
        // Running events for 20 ms shows no pending step fires a second Termine.
        QTest::qWait(20);
        QCOMPARE(fin.count(), 1);
        QVERIFY(!Boite(TypeMessage::Information, MsgAucuneCorrespondance));
        // Another country replaces the list under a running walk: it ends there.
        r->Chercher();
        // Changing country ends the running walk silently, with the second Termine and no message.
        d.ChoisirPays(QStringLiteral("FRAN"));
        QVERIFY(!r->EnCours());
        QCOMPARE(fin.count(), 2);
        QVERIFY(!Boite(TypeMessage::Information, MsgAucuneCorrespondance));
    }

    // "Atteindre": first country starting with the letter, then the drop-down clears;
    // a letter that starts no country leaves the selection.
    void atteindre_data()
    {
        QTest::addColumn<QString>("lettre");
        QTest::addColumn<QString>("pays");
        // "i" is upper-cased before findText, and "E" reaches EGYP because Égypte sorts before
        // Espagne; "Q" starts no country and FRAN stays.
        QTest::newRow("B") << QStringLiteral("B") << QStringLiteral("BELG");
        QTest::newRow("i minuscule") << QStringLiteral("i") << QStringLiteral("ITAL");
        QTest::newRow("E accentué") << QStringLiteral("E") << QStringLiteral("EGYP");
        QTest::newRow("aucun") << QStringLiteral("Q") << QStringLiteral("FRAN");
    }
    void atteindre()
    {
        QFETCH(QString, lettre);
        QFETCH(QString, pays);
        TFmLieux d(*md_, gns_.get(), QString(), QStringLiteral("FRAN"));
        // Entries are capital letters after a first entry at index 0, so a found letter is above
        // 0.
        const int i = d.CbAtteindre()->findText(lettre.toUpper());
        QVERIFY(i > 0);
        d.CbAtteindre()->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, so the test sends it as a user choice would.
        emit d.CbAtteindre()->activated(i);
        QCOMPARE(d.PaysCourant(), pays);
        // After the jump the drop-down goes back to its first entry.
        QCOMPARE(d.CbAtteindre()->currentIndex(), 0);
        // Calling the slot directly with the same letter leaves the country as it was.
        d.Atteindre(lettre);
        QCOMPARE(d.PaysCourant(), pays);
    }

    // The country navigator walks the list in name order and refreshes both place lists.
    void navigationPays()
    {
        TFmLieux d(*md_, gns_.get(), QString(), QStringLiteral("FRAN"));
        // 3000 generated rows plus the four named atlas places.
        QCOMPARE(d.NombreLieuxGns(), 3004);
        d.BtnPaysPremierClick();
        QCOMPARE(d.PaysCourant(), QStringLiteral("ALLE"));
        // ALLE has no atlas code, so its atlas list is empty and the text says so.
        QCOMPARE(d.NombreLieuxGns(), 0);
        QVERIFY(d.TexteGns().contains(QStringLiteral("pas de code GNS")));
        d.BtnPaysSuivantClick();
        QCOMPARE(d.PaysCourant(), QStringLiteral("BELG"));
        d.BtnPaysSuivantClick();
        QCOMPARE(d.PaysCourant(), QStringLiteral("EGYP"));
        d.BtnPaysSuivantClick();
        // Two steps from EGYP pass ESPA and reach FRAN.
        d.BtnPaysSuivantClick();
        QCOMPARE(d.PaysCourant(), QStringLiteral("FRAN"));
        // Back on FRAN both lists are reloaded; its own list has the seven places from init.
        QCOMPARE(d.NombreLieux(), 7);
        d.BtnPaysDernierClick();
        // ITAL is last in name order.
        QCOMPARE(d.PaysCourant(), QStringLiteral("ITAL"));
        d.BtnPaysPrecedentClick();
        QCOMPARE(d.PaysCourant(), QStringLiteral("FRAN"));
        // The box shows the country name, not the code.
        QVERIFY(d.CbPays()->currentText().contains(QStringLiteral("France")));
    }

    // OK hands back the selected country's code and the place of the list whose button
    // was pressed, flags included.
    void resultat_data()
    {
        QTest::addColumn<bool>("gns");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<bool>("nord");
        QTest::addColumn<bool>("est");
        // Lower-case start texts still select the stored upper-case names; each row checks the
        // flags for one hemisphere case.
        QTest::newRow("Kelvarinth") << false << QStringLiteral("papeete") << QStringLiteral("PAPEETE")
                                    << QStringLiteral("1732") << QStringLiteral("14934") << false << false;
        QTest::newRow("Kelvarinth ouest") << false << QStringLiteral("Saintes") << QStringLiteral("SAINTES")
                                          << QStringLiteral("4545") << QStringLiteral("00038") << true << false;
        QTest::newRow("GNS") << true << QStringLiteral("Zanzibar") << QStringLiteral("ZANZIBAR")
                             << QStringLiteral("0610") << QStringLiteral("03911") << false << true;
    }
    void resultat()
    {
        QFETCH(bool, gns);
        QFETCH(QString, texte);
        QFETCH(QString, nom);
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(bool, nord);
        QFETCH(bool, est);
        // The start text selects the place in the lists without showing the dialog.
        TFmLieux d(*md_, gns_.get(), texte, QStringLiteral("FRAN"));
        // The button pressed decides which list's place is handed back.
        if (gns)
            d.BtnOkGnsClick();
        else
            d.BtnOkClick();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // IdPays is the own country code FRAN even for an atlas place.
        QCOMPARE(d.IdPays(), QStringLiteral("FRAN"));
        QCOMPARE(d.Nom(), nom);
        QCOMPARE(d.Latitude(), latitude);
        QCOMPARE(d.Longitude(), longitude);
        QCOMPARE(d.LatNord(), nord);
        QCOMPARE(d.LongEst(), est);
    }

    // The atlas list is searched with the text in the form of atlas names and shows the
    // found place at its rank among all the country's places.
    void rechercheGns_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("nom");
        // "Saint-Étienne" loses its accent, has its hyphen turned to a space and "Saint" shortened
        // to "ST"; the apostrophe also becomes a space.
        QTest::newRow("accent et tiret") << QStringLiteral("Saint-Étienne") << QStringLiteral("ST ETIENNE");
        QTest::newRow("apostrophe") << QStringLiteral("L'Aquila") << QStringLiteral("L AQUILA");
        QTest::newRow("minuscules") << QStringLiteral("stras") << QStringLiteral("STRASBOURG");
        // Near the end of the list, well past any first block read.
        QTest::newRow("loin dans la liste") << QStringLiteral("lieu 2999") << QStringLiteral("LIEU 2999");
        // With no match the selection falls on row 0, L AQUILA.
        QTest::newRow("aucun: premier") << QStringLiteral("Quimper") << QStringLiteral("L AQUILA");
    }
    void rechercheGns()
    {
        QFETCH(QString, texte);
        QFETCH(QString, nom);
        TFmLieux d(*md_, gns_.get(), texte, QStringLiteral("FRAN"));
        QCOMPARE(d.NombreLieuxGns(), 3004);
        QCOMPARE(d.NomLieuGns(d.LieuGnsCourant()), nom);
        QVERIFY(d.OkGnsActif());
        // The summary text begins with the name followed by a space and then the coordinates.
        QVERIFY(d.TexteLieuGns().startsWith(nom + QLatin1Char(' ')));
        // The same through the atlas page's own search field.
        d.ChercherGns(QStringLiteral("zanz"));
        QCOMPARE(d.NomLieuGns(d.LieuGnsCourant()), QStringLiteral("ZANZIBAR"));
        d.ChercherGns(texte);
        QCOMPARE(d.NomLieuGns(d.LieuGnsCourant()), nom);
        // Last goes to row 3003, ZANZIBAR by name order.
        d.BtnGnsDernierClick();
        QCOMPARE(d.LieuGnsCourant(), 3003);
        QCOMPARE(d.NomLieuGns(3003), QStringLiteral("ZANZIBAR"));
    }

    // A country whose atlas table is missing shows an empty atlas list, never the
    // previous country's, and its OK button stays off.
    void tableGnsManquante()
    {
        // FRAN has an atlas table, so the atlas list starts filled and its OK is on.
        TFmLieux d(*md_, gns_.get(), QStringLiteral("Paris"), QStringLiteral("FRAN"));
        QVERIFY(d.NombreLieuxGns() > 0);
        QVERIFY(d.OkGnsActif());
        // GNS_IT was never created, so reading the list fails.
        d.ChoisirPays(QStringLiteral("ITAL"));
        QCOMPARE(d.NombreLieuxGns(), 0);
        QCOMPARE(d.NomLieuGns(0), QString());
        // With no rows the current atlas row is -1 and a name lookup gives an empty string.
        QCOMPARE(d.LieuGnsCourant(), -1);
        QVERIFY(!d.OkGnsActif());
        QVERIFY(d.TexteLieuGns().isEmpty());
        // The failure is logged with the missing table's name.
        QVERIFY(env_->LitJournal().contains(QStringLiteral("GNS_IT")));
        d.BtnOkGnsClick();
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    // A new place takes the search text in upper case, is north and east, is posted in
    // upper case; the dialog cannot be confirmed or closed meanwhile.
    void nouveauLieu()
    {
        // "Saint-Malo" is the text a new own place starts from.
        TFmLieux d(*md_, gns_.get(), QStringLiteral("Saint-Malo"), QStringLiteral("FRAN"));
        const int avant = NombreLieuxBase();
        // The new own place keeps the hyphen and only goes to upper case, unlike the atlas form in
        // editionGns.
        d.BtnInsererClick();
        QCOMPARE(d.EtatLieux(), TFmLieux::Etat::Insertion);
        QCOMPARE(d.NomLieu(d.LieuCourant()), QStringLiteral("SAINT-MALO"));
        QVERIFY(!d.OkActif());
        QVERIFY(!d.CbPays()->isEnabled());
        // Closing during an insertion is refused with a warning and the record stays held.
        d.reject();
        QVERIFY(Boite(TypeMessage::Avertissement, MsgTerminerEdition));
        QCOMPARE(d.EtatLieux(), TFmLieux::Etat::Insertion);
        // Column 0 is the name, 1 latitude, 3 longitude and 5 the note; columns 2 and 4, the
        // hemisphere flags, keep their north and east defaults.
        QVERIFY(d.SaisirLieu(0, QStringLiteral("saint-malo intra")));
        QVERIFY(d.SaisirLieu(1, QStringLiteral("4839")));
        QVERIFY(d.SaisirLieu(3, QStringLiteral("00201")));
        QVERIFY(d.SaisirLieu(5, QStringLiteral("corsaires")));
        QVERIFY(d.BtnValiderClick());
        QCOMPARE(d.EtatLieux(), TFmLieux::Etat::Parcours);
        QCOMPARE(NombreLieuxBase(), avant + 1);
        QSqlQuery q(Db());
        Prepare(q, QStringLiteral("SELECT Latitude, Longitude, LatNord, LongEst, Note, IdPays FROM Lieu WHERE Nom = ?"));
        // The name typed in lower case is stored in upper case.
        q.addBindValue(QStringLiteral("SAINT-MALO INTRA"));
        Execute(q);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("4839"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("00201"));
        QCOMPARE(q.value(2).toInt(), 1);
        QCOMPARE(q.value(3).toInt(), 1);
        QCOMPARE(q.value(4).toString(), QStringLiteral("corsaires"));
        QCOMPARE(q.value(5).toString(), QStringLiteral("FRAN"));
        QCOMPARE(d.NomLieu(d.LieuCourant()), QStringLiteral("SAINT-MALO INTRA"));
        QVERIFY(d.OkActif());

        // The same key again: the table's message, the record stays in insertion.
        d.BtnInsererClick();
        QVERIFY(d.SaisirLieu(0, QStringLiteral("Saint-Malo intra")));
        QVERIFY(d.SaisirLieu(1, QStringLiteral("4839")));
        QVERIFY(d.SaisirLieu(3, QStringLiteral("00201")));
        QVERIFY(!d.BtnValiderClick());
        QVERIFY(Boite(TypeMessage::Avertissement, "Ce lieu est déjà présent dans le fichier!"));
        QCOMPARE(d.EtatLieux(), TFmLieux::Etat::Insertion);
        // Annuler drops the held record; the list holds the seven places plus SAINT-MALO INTRA.
        d.BtnAnnulerClick();
        QCOMPARE(d.EtatLieux(), TFmLieux::Etat::Parcours);
        QCOMPARE(NombreLieuxBase(), avant + 1);
        QCOMPARE(d.NombreLieux(), 8);
    }

    // The atlas list has its own navigator: a new place takes the search text in the
    // atlas form, names and coordinates are checked, duplicates refused.
    void editionGns()
    {
        TFmLieux d(*md_, gns_.get(), QStringLiteral("Saint-Malo"), QStringLiteral("FRAN"));
        // Counts GNS_FR rows with a name, to check the table itself after each atlas edit.
        const auto nombre = [this](const QString& nom) {
            return Valeur(gns_->Base(), QStringLiteral("SELECT count(*) FROM GNS_FR WHERE NOM = ? AND CODEPAYS = 'FR'"),
                          {nom})
                .toInt();
        };
        d.BtnGnsInsererClick();
        QCOMPARE(d.EtatLieuxGns(), TFmLieux::Etat::Insertion);
        // "Saint-Malo" becomes the atlas form "ST MALO".
        QCOMPARE(d.NomLieuGns(d.LieuGnsCourant()), QStringLiteral("ST MALO"));
        // While an atlas row is edited both OKs and the country box are off.
        QVERIFY(!d.OkGnsActif() && !d.OkActif() && !d.CbPays()->isEnabled());
        d.reject();
        QVERIFY(Boite(TypeMessage::Avertissement, MsgTerminerEdition));
        // "9100" is 91°, past the latitude limit, and is refused at entry.
        QVERIFY(!d.SaisirLieuGns(1, QStringLiteral("9100")));
        QVERIFY(d.SaisirLieuGns(1, QStringLiteral("4839")));
        QVERIFY(d.SaisirLieuGns(3, QStringLiteral("00201")));
        // "Faux" in column 4 stores LONGEST as 0, west.
        QVERIFY(d.SaisirLieuGns(4, QStringLiteral("Faux")));
        QVERIFY(d.BtnGnsValiderClick());
        QCOMPARE(d.EtatLieuxGns(), TFmLieux::Etat::Parcours);
        QCOMPARE(nombre(QStringLiteral("ST MALO")), 1);
        QCOMPARE(Valeur(gns_->Base(), QStringLiteral("SELECT LONGEST FROM GNS_FR WHERE NOM = 'ST MALO'")).toInt(), 0);
        // 3004 plus the new row.
        QCOMPARE(d.NombreLieuxGns(), 3005);
        QCOMPARE(d.NomLieuGns(d.LieuGnsCourant()), QStringLiteral("ST MALO"));
        QVERIFY(d.OkGnsActif());

        // The same place again.
        d.BtnGnsInsererClick();
        QVERIFY(d.SaisirLieuGns(1, QStringLiteral("4839")));
        QVERIFY(d.SaisirLieuGns(3, QStringLiteral("00201")));
        QVERIFY(d.SaisirLieuGns(4, QStringLiteral("Faux")));
        QVERIFY(!d.BtnGnsValiderClick());
        QVERIFY(Boite(TypeMessage::Avertissement, "Ce lieu est déjà présent dans le fichier!"));
        d.BtnGnsAnnulerClick();
        QCOMPARE(d.NombreLieuxGns(), 3005);

        // A name outside the atlas rule is refused; a typed name takes the atlas form.
        d.BtnGnsModifierClick();
        // The comma falls outside the atlas name rule and is refused on Valider, not at entry.
        QVERIFY(d.SaisirLieuGns(0, QStringLiteral("Malo, intra")));
        QVERIFY(!d.BtnGnsValiderClick());
        QVERIFY(Boite(TypeMessage::Avertissement, "Nom de lieu GNS refusé"));
        // "saint-malo intra" becomes "ST MALO INTRA", so the old name is gone from the table.
        QVERIFY(d.SaisirLieuGns(0, QStringLiteral("saint-malo intra")));
        QVERIFY(d.BtnGnsValiderClick());
        QCOMPARE(nombre(QStringLiteral("ST MALO")), 0);
        QCOMPARE(nombre(QStringLiteral("ST MALO INTRA")), 1);
        QCOMPARE(d.NomLieuGns(d.LieuGnsCourant()), QStringLiteral("ST MALO INTRA"));

        // The recorder answers Oui to the delete confirmation.
        env_->messagerie.reponseQuestion = ReponseMessage::Oui;
        d.BtnGnsSupprimerClick();
        QCOMPARE(nombre(QStringLiteral("ST MALO INTRA")), 0);
        QCOMPARE(d.NombreLieuxGns(), 3004);
    }

    // Coordinates typed into the grid are checked on entry: out-of-range degrees or
    // minutes are refused with the rule, and a place missing them is not posted.
    void coordonneesSaisies_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<bool>("accepte");
        // Latitude needs four digits of at most 90°00' with minutes below 60; longitude at most
        // 180° and only digits.
        QTest::newRow("latitude 95°") << 1 << QStringLiteral("9500") << false;
        QTest::newRow("latitude 90°01'") << 1 << QStringLiteral("9001") << false;
        QTest::newRow("latitude 60'") << 1 << QStringLiteral("4560") << false;
        QTest::newRow("latitude courte") << 1 << QStringLiteral("45") << false;
        QTest::newRow("latitude 90°") << 1 << QStringLiteral("9000") << true;
        QTest::newRow("longitude 181°") << 3 << QStringLiteral("18100") << false;
        QTest::newRow("longitude 59'") << 3 << QStringLiteral("17959") << true;
        QTest::newRow("longitude lettres") << 3 << QStringLiteral("0a220") << false;
    }
    void coordonneesSaisies()
    {
        QFETCH(int, colonne);
        QFETCH(QString, valeur);
        QFETCH(bool, accepte);
        // An insertion starts from "Brest" so a single coordinate can be typed in.
        TFmLieux d(*md_, gns_.get(), QStringLiteral("Brest"), QStringLiteral("FRAN"));
        d.BtnInsererClick();
        QCOMPARE(d.SaisirLieu(colonne, valeur), accepte);
        const QString regle = colonne == 1 ? QStringLiteral("Latitude incorrecte") : QStringLiteral("Longitude incorrecte");
        QCOMPARE(env_->messagerie.Contient(TypeMessage::Avertissement, regle), !accepte);
        // A refused value leaves the cell empty; an accepted one shows exactly as typed.
        QCOMPARE(d.GrilleLieux()->model()->index(d.LieuCourant(), colonne).data().toString(), accepte ? valeur : QString());
        // Whatever was accepted, the other coordinate is still missing.
        QVERIFY(!d.BtnValiderClick());
        QCOMPARE(Valeur(Db(), QStringLiteral("SELECT count(*) FROM Lieu WHERE Nom = 'BREST'")).toInt(), 0);
        d.BtnAnnulerClick();
    }

    // Editing a place through the navigator writes it back; deleting asks first.
    void modifierSupprimer()
    {
        // "lyon" selects LYON before editing starts.
        TFmLieux d(*md_, gns_.get(), QStringLiteral("lyon"), QStringLiteral("FRAN"));
        QCOMPARE(d.NomLieu(d.LieuCourant()), QStringLiteral("LYON"));
        d.BtnModifierClick();
        QCOMPARE(d.EtatLieux(), TFmLieux::Etat::Edition);
        QVERIFY(d.SaisirLieu(0, QStringLiteral("lyon 2e")));
        // Column 2 "Faux" sets LatNord to 0, south.
        QVERIFY(d.SaisirLieu(2, QStringLiteral("Faux")));
        QVERIFY(d.BtnValiderClick());
        QCOMPARE(Valeur(Db(), QStringLiteral("SELECT LatNord FROM Lieu WHERE Nom = 'LYON 2E'")).toInt(), 0);
        QCOMPARE(Valeur(Db(), QStringLiteral("SELECT count(*) FROM Lieu WHERE Nom = 'LYON'")).toInt(), 0);
        QCOMPARE(d.NomLieu(d.LieuCourant()), QStringLiteral("LYON 2E"));
        // "4545" with LatNord 0 reads 45°45' Sud; longitude "00451" east reads 004°51' Est.
        QCOMPARE(d.TexteLieu(), QStringLiteral("LYON 2E 45°45' Sud  004°51' Est"));

        const int avant = NombreLieuxBase();
        // Non leaves the table unchanged; Oui then deletes.
        env_->messagerie.reponseQuestion = ReponseMessage::Non;
        d.BtnSupprimerClick();
        QCOMPARE(NombreLieuxBase(), avant);
        env_->messagerie.reponseQuestion = ReponseMessage::Oui;
        d.BtnSupprimerClick();
        QCOMPARE(NombreLieuxBase(), avant - 1);
        QCOMPARE(Valeur(Db(), QStringLiteral("SELECT count(*) FROM Lieu WHERE Nom = 'LYON 2E'")).toInt(), 0);
        // Seven places less LYON 2E leave six, and the selection stays on a valid row.
        QCOMPARE(d.NombreLieux(), 6);
        QVERIFY(d.LieuCourant() >= 0);
    }

    // Typing into a cell of the shown grid puts the place in edit mode; Return keeps
    // the value, "Valider" writes it.
    void saisieClavier()
    {
        TFmLieux d(*md_, gns_.get(), QStringLiteral("lyon"), QStringLiteral("FRAN"));
        // Key events go to the focused widget only when the window is active, hence show, activate
        // and wait.
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTRY_VERIFY(d.Ouvert());
        QTableView* g = d.GrilleLieux();
        g->setFocus();
        // Column 5 is the note.
        g->setCurrentIndex(g->model()->index(d.LieuCourant(), 5));
        // Typing a letter into the cell opens a line editor; the stored "rhone" shows the first
        // key is kept in it.
        QTest::keyClick(g, Qt::Key_R);
        auto* editeur = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editeur);
        QTest::keyClicks(editeur, QStringLiteral("hone"));
        QTest::keyClick(editeur, Qt::Key_Return);
        // The editor hands its value over once the key has been handled.
        QTRY_COMPARE(d.EtatLieux(), TFmLieux::Etat::Edition);
        // OK stays off while the place is in edit mode.
        QVERIFY(!d.OkActif());
        QVERIFY(d.BtnValiderClick());
        QCOMPARE(Valeur(Db(), QStringLiteral("SELECT Note FROM Lieu WHERE Nom = 'LYON'")).toString(),
                 QStringLiteral("rhone"));
        QVERIFY(d.OkActif());
    }

    // Choosing another row of the grid while a place is edited posts it first, as the
    // module's cursors do; a post that fails keeps the place held and the grid on it.
    void changerDeLigneEnEdition_data()
    {
        // Each entry is split at its first "=" into column and value.
        QTest::addColumn<QStringList>("saisies");  // "column=value" typed into LYON
        QTest::addColumn<bool>("poste");
        QTest::addColumn<QString>("message");
        QTest::newRow("modification postée") << QStringList{"5=rhone"} << true << QString();
        // Renaming LYON to saintes with longitude 00038 west makes it repeat SAINTES in name and
        // coordinates (both lie at 4545 north).
        QTest::newRow("lieu répété : le lieu reste tenu")
            << QStringList{"0=saintes", "3=00038", "4=Faux"} << false << QStringLiteral("Ce lieu est déjà présent");
    }
    void changerDeLigneEnEdition()
    {
        QFETCH(QStringList, saisies);
        QFETCH(bool, poste);
        QFETCH(QString, message);
        TFmLieux d(*md_, gns_.get(), QStringLiteral("lyon"), QStringLiteral("FRAN"));
        const int lyon = d.LieuCourant();
        QCOMPARE(d.NomLieu(lyon), QStringLiteral("LYON"));
        for (const QString& s : saisies)
            QVERIFY(d.SaisirLieu(s.section(QLatin1Char('='), 0, 0).toInt(), s.section(QLatin1Char('='), 1)));
        QCOMPARE(d.EtatLieux(), TFmLieux::Etat::Edition);
        const int avant = NombreLieuxBase();
        QTableView* g = d.GrilleLieux();
        // Rows run AIX, LYON, PAPEETE, PARIS, so LYON plus two is PARIS.
        g->setCurrentIndex(g->model()->index(lyon + 2, 0));
        QCOMPARE(d.EtatLieux(), poste ? TFmLieux::Etat::Parcours : TFmLieux::Etat::Edition);
        // The held name stays as typed until it is posted.
        QCOMPARE(d.NomLieu(d.LieuCourant()), poste ? QStringLiteral("PARIS") : QStringLiteral("saintes"));
        // A failed post keeps the grid on LYON's row.
        QCOMPARE(g->currentIndex().row(), poste ? lyon + 2 : lyon);
        QCOMPARE(Valeur(Db(), QStringLiteral("SELECT Note FROM Lieu WHERE Nom = 'LYON'")).toString(),
                 poste ? QStringLiteral("rhone") : QString());
        // An edit never changes the row count, posted or not.
        QCOMPARE(NombreLieuxBase(), avant);
        QCOMPARE(env_->messagerie.Contient(TypeMessage::Avertissement, message), !message.isEmpty());
        // Annuler restores LYON's stored values in the list.
        d.BtnAnnulerClick();
        QCOMPARE(d.EtatLieux(), TFmLieux::Etat::Parcours);
        QCOMPARE(d.NomLieu(lyon), QStringLiteral("LYON"));
    }

    // The window remembers whether it was maximised.
    void fenetreMaximisee()
    {
        // The setting is written before the dialog is built, so the window opens maximised.
        TFmReg().EcrireBooleen(reg::CleRacine, reg::FmLieuWsMax, true);
        {
            TFmLieux d(*md_, gns_.get(), QString(), QStringLiteral("FRAN"));
            QVERIFY(d.windowState() & Qt::WindowMaximized);
            // Left unmaximised at close, the window removes the setting instead of writing false.
            d.setWindowState(Qt::WindowNoState);
            d.reject();
        }
        QVERIFY(!TFmReg().ValeurExiste(reg::CleRacine, reg::FmLieuWsMax));
    }
};

// QTEST_MAIN provides the application and runs every slot; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(LieuxTest)
#include "lieux_test.moc"
