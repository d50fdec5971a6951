// The statements of data/: places, countries and zones, classifications, the person
// list and events, over a small database made here.
#include "bacasablebases.h"

#include "data/dateformats.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "data/tableetres.h"
#include "data/tablegroupes.h"
#include "data/tablelieux.h"
#include "data/tablepays.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <cmath>
#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

// Each slot runs on a sandbox and a model made fresh by init() and dropped by cleanup(), so no
// test sees another's rows, messages or stop reason.
class TestTables : public QObject {
    Q_OBJECT

    std::unique_ptr<BacASableBases> env_;
    // The model opened over the sandbox's documents and program folders; every helper and test
    // reaches the database through it.
    std::unique_ptr<TMdAstro> md_;

    void Sql(const QString& s)
    {
        // Runs on the model's own connection, so the rows it writes are the ones the tables under
        // test read; a failed statement fails the slot with the statement and the driver's error.
        QSqlQuery q(md_->Base());
        QVERIFY2(q.exec(s), qPrintable(s + QStringLiteral(": ") + q.lastError().text()));
    }
    Lieu Place(const QString& nom, const QString& lat, const QString& lon, const QString& pays = QStringLiteral("F"))
    {
        // Starts from the model's new-place defaults and is not stored; the default country 'F' is
        // one of the countries init() inserts.
        Lieu l = md_->NouveauLieu();
        l.Nom = nom;
        l.Latitude = lat;
        l.Longitude = lon;
        l.IdPays = pays;
        return l;
    }
    QStringList NomsLieux(const QString& pays)
    {
        QStringList r;
        // Rows come in the order Liste gives them, which is the order the lieux expectations
        // check.
        QSqlQuery q = TableLieux(*md_).Liste(pays);
        while (q.next())
            r << q.value(TableLieux::ColNom).toString();
        return r;
    }
    qint32 Personne(qint32 id, const char* prenom, const char* nom, std::optional<qint32> groupe = {})
    {
        // Natal and current coordinates are fixed, so people differ only by names, classification
        // and instant.
        Etre e = md_->NouvelEtre();
        e.Prenom = QString::fromUtf8(prenom);
        e.Nom = QString::fromUtf8(nom);
        e.NatLatitude = e.RevLatitude = QStringLiteral("4852");
        e.NatLongitude = e.RevLongitude = QStringLiteral("00220");
        // The instant is 1 January 1950 plus id days (id 3 gives 4 January 1950 00:00), so no two
        // people share coordinates and time.
        e.TpsUniversel = DateHeure(QDate(1950, 1, 1), QTime(0, 0)).addDays(id);
        e.IdGroupe = groupe;
        // Returns the stored id, or 0 when the add fails; callers compare it with the id they
        // expect, which relies on ids being given 1, 2, 3 in insert order.
        if (!md_->AjouteEtre(e))
            return 0;
        return e.IdEtre;
    }

private slots:
    void initTestCase()
    {
        // Set once for the whole run, before any slot makes a model.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        env_ = std::make_unique<BacASableBases>();
        // The template database is written at the program folder's path before the model is made
        // over those folders.
        CreeBaseAstro(env_->Modele());
        // Clearing the recorded boxes and the stop reason keeps a warning from an earlier slot
        // from satisfying a Contient check here.
        env_->messagerie.vus.clear();
        RaisonArret().clear();
        md_ = std::make_unique<TMdAstro>(TMdAstro::Chemins{env_->documents, env_->programme});
        md_->MdAstroCreate();
        // Z2 has a NULL correction and sorts first by name; paysEtFuseaux checks both.
        Sql(QStringLiteral("INSERT INTO Zone (IdZone, Appellation, Correction) VALUES ('Z1', 'Europe', -1.0), ('Z2', 'Atlantique', NULL)"));
        // Égypte has no zone and Allemagne has neither an English name nor a GNS id, so the list
        // must turn NULLs into empty fields.
        Sql(QStringLiteral("INSERT INTO Pays (IdPays, Nom, Anglais, IdZone, IdGNS) VALUES ('F', 'France', 'France', 'Z1', 'FR'), "
                           "('E', 'Égypte', 'Egypt', NULL, 'EG'), ('D', 'Allemagne', NULL, 'Z1', NULL)"));
    }
    void cleanup()
    {
        // The model goes first, while the sandbox it was built over still exists.
        md_.reset();
        env_.reset();
    }

    void lieux()
    {
        TableLieux t(*md_);
        for (Lieu l : {Place(QStringLiteral("Paris"), QStringLiteral("4852"), QStringLiteral("00220")),
                       Place(QStringLiteral("Lyon"), QStringLiteral("4545"), QStringLiteral("00450")),
                       Place(QStringLiteral("Saint-Étienne"), QStringLiteral("4526"), QStringLiteral("00423")),
                       Place(QStringLiteral("Berlin"), QStringLiteral("5231"), QStringLiteral("01324"), QStringLiteral("D"))})
            QVERIFY(t.Ajoute(l));
        // A country's places only, in key order, names upper case.
        QCOMPARE(NomsLieux(QStringLiteral("F")), (QStringList{"LYON", "PARIS", "SAINT-ÉTIENNE"}));
        // An empty country matches no place rather than all of them.
        QCOMPARE(NomsLieux(QString()), QStringList());
        // Only LYON sorts before "M", so the count is 1; with "Z" all three French places are
        // before it.
        QCOMPARE(t.NombreAvantNom(QStringLiteral("F"), QStringLiteral("M")), 1);
        QCOMPARE(t.NombreAvantNom(QStringLiteral("F"), QStringLiteral("Z")), 3);
        // Rank is zero-based: PARIS comes after LYON, so 1.
        QCOMPARE(t.Rang(Place(QStringLiteral("PARIS"), QStringLiteral("4852"), QStringLiteral("00220"))), 1);
        // The read-only list starts with the name.
        QSqlQuery q = t.Liste(QStringLiteral("D"), false);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("BERLIN"));

        // A change is put in upper case; a change onto another place is refused with
        // the module's warning and changes nothing.
        QSqlQuery c = t.Liste(QStringLiteral("F"));
        QVERIFY(c.next());
        const qint64 lyon = c.value(TableLieux::ColCle).toLongLong();
        Lieu l = Place(QStringLiteral("Lugdunum"), QStringLiteral("4545"), QStringLiteral("00450"));
        QVERIFY(t.Modifie(lyon, l));
        QCOMPARE(NomsLieux(QStringLiteral("F")), (QStringList{"LUGDUNUM", "PARIS", "SAINT-ÉTIENNE"}));
        // "paris" is upper-cased to PARIS, which is already Paris's key, so moving Lyon onto it
        // clashes.
        Lieu doublon = Place(QStringLiteral("paris"), QStringLiteral("4852"), QStringLiteral("00220"));
        QVERIFY(!t.Modifie(lyon, doublon));
        // The warning is seen through the sandbox's recorded boxes, not shown.
        QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, MessageCleDupliquee(Curseur::TbLieu)));
        QCOMPARE(NomsLieux(QStringLiteral("F")), (QStringList{"LUGDUNUM", "PARIS", "SAINT-ÉTIENNE"}));
        t.Supprime(lyon);
        QCOMPARE(NomsLieux(QStringLiteral("F")), (QStringList{"PARIS", "SAINT-ÉTIENNE"}));
    }

    void paysEtFuseaux()
    {
        QStringList pays;
        // Anglais and IdGNS that are NULL come back as empty strings, hence "D:Allemagne::".
        for (const TablePays::Ligne& p : TablePays(*md_).Liste())
            pays << p.IdPays + QLatin1Char(':') + p.Nom + QLatin1Char(':') + p.Anglais + QLatin1Char(':') + p.IdGNS;
        // French order: É sorts with E.
        QCOMPARE(pays, (QStringList{"D:Allemagne::", "E:Égypte:Egypt:EG", "F:France:France:FR"}));
        const std::vector<TableZones::Ligne> zones = TableZones(*md_).Liste();
        QCOMPARE(int(zones.size()), 2);
        // Z2 comes first although its key sorts after Z1, because Atlantique sorts before Europe.
        QCOMPARE(zones[0].IdZone, QStringLiteral("Z2"));
        // A NULL correction stays null rather than reading as 0.
        QVERIFY(zones[0].Correction.isNull());
        QCOMPARE(zones[1].Appellation, QStringLiteral("Europe"));
        QCOMPARE(zones[1].Correction.toDouble(), -1.0);
    }

    void groupes()
    {
        for (const char* l : {"Travail", "Amis", "Famille"}) {
            // Each classification is added with id 0 and numbered 1, 2, 3 in insert order.
            Groupe g{0, QString::fromUtf8(l)};
            QVERIFY(md_->AjouteGroupe(g));
        }
        auto libelles = [this](TableGroupes::Ordre o) {
            QStringList r;
            QSqlQuery q = TableGroupes(*md_).Liste(o);
            while (q.next())
                r << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
            return r;
        };
        QCOMPARE(libelles(TableGroupes::Ordre::Numero), (QStringList{"1 Travail", "2 Amis", "3 Famille"}));
        // By label the order is Amis, Famille, Travail, whatever the numbers.
        QCOMPARE(libelles(TableGroupes::Ordre::Libelle), (QStringList{"2 Amis", "3 Famille", "1 Travail"}));
        QVERIFY(TableGroupes(*md_).Existe(2));
        // Only three classifications exist, so number 4 is absent.
        QVERIFY(!TableGroupes(*md_).Existe(4));
    }

    void listeEtres_data()
    {
        QTest::addColumn<bool>("parNom");
        QTest::addColumn<bool>("filtre");
        QTest::addColumn<QList<qint32>>("ordre");
        // Empty keys first, case ignored, the number after equal keys.
        QTest::addRow("par prénom") << false << false << QList<qint32>{4, 3, 1, 5, 2};
        // By name: person 5 has an empty name, then Durand (2), Lebrun (4), Martin (1), Petit (3).
        QTest::addRow("par nom") << true << false << QList<qint32>{5, 2, 4, 1, 3};
        // Persons 1, 2 and 4 are in the classification; 3 and 5 are left out of the filtered
        // orders.
        QTest::addRow("par prénom, une classification") << false << true << QList<qint32>{4, 1, 2};
        QTest::addRow("par nom, une classification") << true << true << QList<qint32>{2, 4, 1};
    }
    void listeEtres()
    {
        QFETCH(bool, parNom);
        QFETCH(bool, filtre);
        QFETCH(QList<qint32>, ordre);
        Groupe g{0, QStringLiteral("Amis")};
        QVERIFY(md_->AjouteGroupe(g));
        QCOMPARE(Personne(1, "jean", "Martin", g.IdGroupe), 1);
        QCOMPARE(Personne(2, "Zoé", "Durand", g.IdGroupe), 2);
        QCOMPARE(Personne(3, "Anne", "Petit"), 3);
        QCOMPARE(Personne(4, "", "Lebrun", g.IdGroupe), 4);
        QCOMPARE(Personne(5, "Jean", ""), 5);
        // A null classification lists everybody; otherwise only that classification's members.
        const ListeEtres liste(*md_, parNom, filtre ? std::optional<qint32>(g.IdGroupe) : std::nullopt);
        QCOMPARE(liste.Nombre(), ordre.size());
        QCOMPARE(liste.Ids(), ordre);
        for (int i = 0; i < ordre.size(); ++i)
            QCOMPARE(liste.Rang(ordre[i]).value_or(-1), i);
        if (filtre)
            QVERIFY(!liste.Rang(3));
        // Any page, from either end of the order, in the list's order.
        for (int debut = 0; debut < ordre.size(); ++debut) {
            // The page is start to end exclusive; at the last start the end is clamped, so a
            // five-row list gives Page(4, 5, 5), one row, matching ordre.mid(4, 2).
            QSqlQuery q = liste.Page(debut, std::min(debut + 2, int(ordre.size())), int(ordre.size()));
            QList<qint32> page;
            while (q.next())
                page << q.value(0).toInt();
            QCOMPARE(page, ordre.mid(debut, 2));
        }
        QSqlQuery q = liste.Page(0, 1, int(ordre.size()));
        QVERIFY(q.next());
        // Column 1 of a page row carries the person's classification name.
        QCOMPARE(q.value(1).toString(), md_->LitEtre(ordre[0])->NomGroupe);
        // The rows before a typed start.
        const QString debut = parNom ? QStringLiteral("m") : QStringLiteral("JEAN");
        const int avant = liste.NombreAvant(debut);
        int attendu = 0;
        // The expected count is worked out independently: empty keys and keys below the start
        // ignoring case. By name with "m", persons 5, 2 and 4 count, and Martin does not, giving
        // 3.
        for (qint32 id : ordre) {
            const std::optional<Etre> e = md_->LitEtre(id);
            const QString cle = parNom ? e->Nom : e->Prenom;
            if (cle.isEmpty() || cle.compare(debut, Qt::CaseInsensitive) < 0)
                ++attendu;
        }
        QCOMPARE(avant, attendu);
        // The searches read the same list in the same order, each person with its birth.
        LectureNaissances lecture(liste);
        NaissanceEtre n;
        QList<qint32> lus;
        while (lecture.Suivante(n)) {
            lus << n.IdEtre;
            const std::optional<Etre> e = md_->LitEtre(n.IdEtre);
            QCOMPARE(QString::fromStdString(n.Prenom), e->Prenom);
            QCOMPARE(QString::fromStdString(n.Nom), e->Nom);
            QCOMPARE(n.TpsUniversel, DateHeureDepuis(e->TpsUniversel));
            // The fallbacks differ (0.0 and -1.0), so this passes only when both sides hold the
            // same stored Julian day.
            QCOMPARE(n.JourJulien.value_or(0.0), e->JourJulien.value_or(-1.0));
            QCOMPARE(QString::fromStdString(n.NatLatitude), QStringLiteral("4852"));
            // Personne sets neither flag, so this checks the new-person defaults as read back.
            QVERIFY(n.NatLatNord && n.NatLongEst);
            // No legal time was given, so none is read.
            QVERIFY(!n.TpsLegal);
        }
        QCOMPARE(lus, ordre);
    }

    // A person as a natal chart takes it: names with apostrophes whole, the instant from
    // the Julian day when stored, else from the universal time.
    void naissances()
    {
        Etre e = md_->NouvelEtre();
        e.Prenom = QStringLiteral("Chloé");
        e.Nom = QStringLiteral("O'Hara");
        e.NatLatitude = e.RevLatitude = QStringLiteral("6940");
        e.NatLatNord = true;
        e.NatLongitude = e.RevLongitude = QStringLiteral("07330");
        e.NatLongEst = false;
        e.TpsUniversel = DateHeure(QDate(1850, 3, 1), QTime(6, 30, 15));
        e.TpsLegal = DateHeure(QDate(1850, 3, 1), QTime(7, 0));
        QVERIFY(md_->AjouteEtre(e));
        // The first pass reads the stored Julian day; the second clears it so the instant must
        // come from the universal time.
        for (bool avecJour : {true, false}) {
            if (!avecJour)
                Sql(QStringLiteral("UPDATE Etre SET JourJulien = NULL"));
            LectureNaissances l(ListeEtres(*md_, true, std::nullopt));
            NaissanceEtre n;
            QVERIFY(l.Suivante(n));
            QCOMPARE(n.Nom, std::string("O'Hara"));
            QCOMPARE(n.Prenom, std::string("Chloé"));
            QCOMPARE(n.TpsUniversel, DateHeureDepuis(e.TpsUniversel));
            // The fallback of 0.0 cannot equal the stored value, so the legal time must be
            // present.
            QCOMPARE(n.TpsLegal.value_or(0.0), DateHeureDepuis(e.TpsLegal));
            QCOMPARE(n.JourJulien.has_value(), avecJour);
            QVERIFY(!n.NatLongEst);
            const PersonneTheme p = PersonneNatale(n);
            QCOMPARE(p.Nom, std::string("O'Hara"));
            QCOMPARE(p.Natal.Longitude, std::string("07330"));
            QVERIFY(p.TpsLegalConnu);
            // 1 March 1850 06:30:15 UT: JD 2396817.771007, whichever way it is read.
            QVERIFY(std::abs(p.SiecleNatal * 36525.0 + 2451545.0 - 2396817.7710069) < 1e-5);
            // Only one person exists, so the reader ends after it.
            QVERIFY(!l.Suivante(n));
        }
    }

    void tableEtres()
    {
        TableEtres t(*md_);
        QCOMPARE(t.Nombre(), 0);
        // An empty table gives 0 for both the count and the first id.
        QCOMPARE(t.PremierId(), 0);
        QCOMPARE(Personne(1, "Marie", "Curie"), 1);
        QCOMPARE(Personne(2, "Pierre", "Curie"), 2);
        QCOMPARE(t.Nombre(), 2);
        QCOMPARE(t.PremierId(), 1);
        QCOMPARE(t.IdParNom(QStringLiteral("Curie"), QStringLiteral("Pierre")), 2);
        // Arguments are name then first name; no match gives 0.
        QCOMPARE(t.IdParNom(QStringLiteral("Curie"), QStringLiteral("Irène")), 0);
        Etre e = *md_->LitEtre(1);
        // The same record under its own id is not another person with the same coordinates.
        QVERIFY(!t.AutreAvecMemesCoordonnees(e));
        e.IdEtre = 0;
        // With id 0 it is compared with everybody and matches person 1.
        QVERIFY(t.AutreAvecMemesCoordonnees(e));
        e.TpsUniversel = e.TpsUniversel.addSecs(60);
        // One minute's shift is enough to stop the match; person 2 is a day later anyway.
        QVERIFY(!t.AutreAvecMemesCoordonnees(e));
        const QList<Etre> tous = t.ListeParNumero();
        QCOMPARE(tous.size(), 2);
        QCOMPARE(tous[1].Prenom, QStringLiteral("Pierre"));
        QCOMPARE(tous[1].TpsUniversel, md_->LitEtre(2)->TpsUniversel);
        Lieu l = Place(QStringLiteral("Paris"), QStringLiteral("4852"), QStringLiteral("00220"));
        QVERIFY(md_->AjouteLieu(l));
        const auto lieu = t.LieuAux(QStringLiteral("4852"), QStringLiteral("00220"), true, true);
        QVERIFY(lieu);
        // The place found comes back as its country and its upper-cased name.
        QCOMPARE(*lieu, (QPair<QString, QString>(QStringLiteral("F"), QStringLiteral("PARIS"))));
        // Changing the first flag to false makes the same coordinates find nothing.
        QVERIFY(!t.LieuAux(QStringLiteral("4852"), QStringLiteral("00220"), false, true));
    }

    void evenements()
    {
        QCOMPARE(Personne(1, "Marie", "Curie"), 1);
        const QDateTime d1 = DateHeure(QDate(1903, 12, 10), QTime(12, 0));
        const QDateTime d2 = DateHeure(QDate(1911, 12, 10), QTime(12, 0));
        // Events are added out of date order, so the ordered list below checks the sort.
        md_->AjouteEvenement({1, d2, QStringLiteral("Chimie")});
        md_->AjouteEvenement({1, d1, QStringLiteral("Physique")});
        TableEvenements t(*md_);
        QList<Evenement> l = t.Liste(1);
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[0].Texte, QStringLiteral("Physique"));
        QCOMPARE(l[1].Date, d2);
        // An event is found by person and date; the date itself can be moved.
        t.Modifie(1, d2, d2.addYears(1), QStringLiteral("Prix Nobel de chimie"));
        l = t.Liste(1);
        QCOMPARE(l[1].Date, d2.addYears(1));
        QCOMPARE(l[1].Texte, QStringLiteral("Prix Nobel de chimie"));
        // Onto the date of another event: the key refuses it.
        QVERIFY_THROWS_EXCEPTION(ErreurBase, t.Modifie(1, d1, d2.addYears(1), QStringLiteral("x")));
        // Deleting by person and date leaves the 1912 event alone.
        t.Supprime(1, d1);
        QCOMPARE(t.Liste(1).size(), 1);
        // Another person's list is empty, not an error.
        QCOMPARE(t.Liste(2).size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTables)
#include "tables_test.moc"
