// The held-record cursor over its three kinds of source: a table read whole (zones),
// the places of a country read by blocks, and an atlas country read by pages; each
// driven through the steps a grid's navigator runs, then checked in the database.
#include "bacasablebases.h"

#include "data/curseur.h"
#include "data/dberror.h"
#include "data/gnsbase.h"
#include "data/mdastro.h"
#include "data/tablelieux.h"
#include "data/tablepays.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// Given to the zone cursor as its duplicate-key message, and then looked for among the warnings.
constexpr char MessageZoneDoublon[] = "Ce fuseau existe déjà.";
// Name of the in-memory atlas connection; cleanup removes it if a test opened it.
constexpr char ConnexionGns[] = "curseur_test_gns";

} // namespace

// init builds a fresh sandbox, template and database for each test function, and cleanup drops
// them.
class TestCurseur : public QObject {
    Q_OBJECT

    std::unique_ptr<BacASableBases> env_;
    std::unique_ptr<TMdAstro> md_;

    void Sql(const QSqlDatabase& db, const QString& s)
    {
        QSqlQuery q(db);
        // A failed QVERIFY returns only from this helper; the calling test goes on.
        QVERIFY2(q.exec(s), qPrintable(s + QStringLiteral(": ") + q.lastError().text()));
    }
    QStringList Lignes(const QSqlDatabase& db, const QString& s)
    {
        QStringList r;
        QSqlQuery q(db);
        // On failure the error text is returned as the only line, so the comparison that follows
        // shows it.
        if (!q.exec(s))
            return {q.lastError().text()};
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
    // Only warnings count; questions and other messages the sandbox records are ignored.
    int Avertissements() const
    {
        int n = 0;
        for (const MessageVu& m : env_->messagerie.vus)
            n += m.type == TypeMessage::Avertissement ? 1 : 0;
        return n;
    }

    // Runs the steps of a navigator on a cursor; the result of the last one.
    //   aller:N  suivant  dernier  modifier  inserer  valider  annuler  supprimer
    //   texte:Champ=valeur (typed into the current row)  lire:N (the grid scrolls to row N)
    static bool Executer(CurseurGrille& c, const QStringList& etapes)
    {
        // Each step overwrites ok, so only the last step's result is returned.
        bool ok = true;
        for (const QString& e : etapes) {
            // The verb is what comes before the first colon; arg keeps everything after it.
            const QString verbe = e.section(QLatin1Char(':'), 0, 0);
            const QString arg = e.section(QLatin1Char(':'), 1);
            if (verbe == QLatin1String("aller"))
                ok = c.AllerA(arg.toInt());
            else if (verbe == QLatin1String("suivant"))
                ok = c.Suivant();
            else if (verbe == QLatin1String("dernier"))
                ok = c.Dernier();
            else if (verbe == QLatin1String("modifier"))
                ok = c.Modifier();
            else if (verbe == QLatin1String("inserer"))
                ok = c.Inserer();
            else if (verbe == QLatin1String("valider"))
                ok = c.Valider();
            else if (verbe == QLatin1String("annuler")) {
                // Annuler returns nothing, so it counts as a success.
                c.Annuler();
                ok = true;
            } else if (verbe == QLatin1String("supprimer"))
                ok = c.Supprimer();
            else if (verbe == QLatin1String("texte"))
                ok = c.DefinirTexte(arg.section(QLatin1Char('='), 0, 0), arg.section(QLatin1Char('='), 1));
            else if (verbe == QLatin1String("lire")) {
                // This reads on block by block, as a view does when it scrolls, until row N exists
                // or the source is used up; the step fails if N is past the last row.
                while (arg.toInt() >= c.rowCount() && c.canFetchMore({}))
                    c.fetchMore({});
                ok = arg.toInt() < c.rowCount();
            } else
                qFatal("unknown step %s", qPrintable(e));
        }
        return ok;
    }

    // "N=text": the text shown in row N of the column.
    static void VerifierLignes(const CurseurGrille& c, int colonne, const QStringList& lignes)
    {
        for (const QString& l : lignes) {
            // The row number is what comes before the first '='; the expected text is everything
            // after it.
            const int n = l.section(QLatin1Char('='), 0, 0).toInt();
            QCOMPARE(c.index(n, colonne).data(Qt::DisplayRole).toString(), l.section(QLatin1Char('='), 1));
        }
    }

private slots:
    void initTestCase()
    {
        // French becomes the default locale for every test, before any cursor is built.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        env_ = std::make_unique<BacASableBases>();
        CreeBaseAstro(env_->Modele());
        env_->messagerie.vus.clear();
        // Any question the code asks, such as a delete confirmation, is answered Oui.
        env_->messagerie.reponseQuestion = ReponseMessage::Oui;
        md_ = std::make_unique<TMdAstro>(TMdAstro::Chemins{env_->documents, env_->programme});
        md_->MdAstroCreate();
        const QSqlDatabase db = md_->Base();
        // Z1 is used by country F, which is why it may be neither deleted nor given a new key; Z2
        // has a null Correction.
        Sql(db, QStringLiteral("INSERT INTO Zone (IdZone, Appellation, Correction) VALUES "
                               "('Z1', 'Europe', -1.0), ('Z2', 'Atlantique', NULL), ('Z5', 'Pacifique', 10.0)"));
        Sql(db, QStringLiteral("INSERT INTO Pays (IdPays, Nom, IdZone) VALUES ('F', 'France', 'Z1')"));
        // More places than one block, all at the same spot: the names make the keys.
        Sql(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599) "
                               "INSERT INTO Lieu (Nom, Latitude, Longitude, LatNord, LongEst, IdPays) "
                               "SELECT printf('LIEU %04d', i), '4500', '00100', 1, 1, 'F' FROM n"));
    }
    void cleanup()
    {
        // md_ goes first because its database lives in the sandbox that env_ owns.
        md_.reset();
        env_.reset();
        if (QSqlDatabase::contains(QString::fromLatin1(ConnexionGns)))
            QSqlDatabase::removeDatabase(QString::fromLatin1(ConnexionGns));
    }

    // A table read whole: browse, edit, insert, post, cancel and delete, with the
    // refusals of the schema shown as the system's messages and the held row kept.
    void table_data()
    {
        QTest::addColumn<QStringList>("etapes");
        QTest::addColumn<bool>("resultat");
        QTest::addColumn<int>("etat");  // CurseurGrille::Etat
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QString>("courant");  // IdZone of the current row (held values while editing)
        QTest::addColumn<QStringList>("base");
        QTest::addColumn<QString>("message");  // a fragment of the one warning shown, or none
        const QStringList depart{"Z1 Europe", "Z2 Atlantique", "Z5 Pacifique"};
        const int parcours = int(CurseurGrille::Etat::Parcours), edition = int(CurseurGrille::Etat::Edition),
                  insertion = int(CurseurGrille::Etat::Insertion);
        const QString regle = QStringLiteral("Ce fuseau horaire ne peut pas être supprimé");
        QTest::newRow("modifier puis valider")
            << QStringList{"aller:1", "modifier", "texte:Appellation=Océan", "valider"} << true << parcours << 1
            << "Z2" << QStringList{"Z1 Europe", "Z2 Océan", "Z5 Pacifique"} << QString();
        // Typing while browsing starts an edit, and moving to another row posts it.
        QTest::newRow("saisie en parcours : édition puis validation en changeant de ligne")
            << QStringList{"aller:1", "texte:Appellation=Manche", "aller:2"} << true << parcours << 2 << "Z5"
            << QStringList{"Z1 Europe", "Z2 Manche", "Z5 Pacifique"} << QString();
        QTest::newRow("insérer puis annuler")
            << QStringList{"aller:1", "inserer", "texte:IdZone=z3", "annuler"} << true << parcours << 1 << "Z2" << depart
            << QString();
        // z3 is stored as Z3, and the cursor follows the record to its sorted row 2 rather than
        // staying on row 0, where the insert began.
        QTest::newRow("insérer puis valider : sur la ligne de l'enregistrement")
            << QStringList{"aller:0", "inserer", "texte:IdZone=z3", "texte:Appellation=Mer", "valider"} << true << parcours
            << 2 << "Z3" << QStringList{"Z1 Europe", "Z2 Atlantique", "Z3 Mer", "Z5 Pacifique"} << QString();
        // The refused post keeps the Insertion state and the held values, and the warning is the
        // one set with DefinirMessageDoublon.
        QTest::newRow("doublon refusé, ligne tenue gardée")
            << QStringList{"aller:2", "inserer", "texte:IdZone=Z1", "valider"} << false << insertion << 2 << "Z1" << depart
            << QString::fromUtf8(MessageZoneDoublon);
        // Z1 is referenced by Pays, so its key cannot change; the held Z9 is still shown in row 0.
        QTest::newRow("clé d'un fuseau utilisé refusée")
            << QStringList{"aller:0", "modifier", "texte:IdZone=Z9", "valider"} << false << edition << 0 << "Z9" << depart
            << regle;
        // With no aller step the insert happens at row 0, and an empty IdZone is refused as a
        // required field.
        QTest::newRow("champ requis vide") << QStringList{"inserer", "valider"} << false << insertion << 0 << ""
                                           << depart << QStringLiteral("doit être renseigné");
        QTest::newRow("suppression d'un fuseau utilisé refusée")
            << QStringList{"aller:0", "supprimer"} << false << parcours << 0 << "Z1" << depart << regle;
        // Once row 1 is deleted, Z5 moves up into row 1 and the cursor stays there.
        QTest::newRow("suppression") << QStringList{"aller:1", "supprimer"} << true << parcours << 1 << "Z5"
                                     << QStringList{"Z1 Europe", "Z5 Pacifique"} << QString();
    }
    void table()
    {
        QFETCH(QStringList, etapes);
        QFETCH(bool, resultat);
        QFETCH(int, etat);
        QFETCH(int, ligne);
        QFETCH(QString, courant);
        QFETCH(QStringList, base);
        QFETCH(QString, message);
        CurseurGrille c(*md_, QStringLiteral("TestZones"), DefinitionZones());
        c.DefinirMessageDoublon(QString::fromUtf8(MessageZoneDoublon));
        // Charger reads the whole table at once.
        QVERIFY(c.Charger());
        QCOMPARE(c.NombreLignes(), 3);

        QCOMPARE(Executer(c, etapes), resultat);
        QCOMPARE(int(c.EtatCourant()), etat);
        QCOMPARE(c.Ligne(), ligne);
        QCOMPARE(c.Texte(QStringLiteral("IdZone")), courant);
        // The model's display text for the current row must match the held value, even during an
        // edit.
        QCOMPARE(c.index(ligne, 0).data(Qt::DisplayRole).toString(), courant);
        QCOMPARE(Lignes(md_->Base(), QStringLiteral("SELECT IdZone || ' ' || Appellation FROM Zone ORDER BY IdZone")),
                 base);
        if (message.isEmpty()) {
            QCOMPARE(Avertissements(), 0);
        } else {
            QCOMPARE(Avertissements(), 1);
            QVERIFY2(env_->messagerie.Contient(TypeMessage::Avertissement, message), qPrintable(message));
        }
        // Whatever was held can still be dropped: the stored rows come back.
        c.Annuler();
        QCOMPARE(c.EtatCourant(), CurseurGrille::Etat::Parcours);
        QCOMPARE(c.NombreLignes(), base.size());
    }

    // The places of a country read by blocks: moving reads on, a post lands on the
    // record's rank even past what was read, an inserted row shifts the rows read
    // after it, and a repeated place keeps the held row with the module's warning.
    void pages_data()
    {
        QTest::addColumn<QStringList>("etapes");
        QTest::addColumn<bool>("resultat");
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QString>("nom");  // Nom of the current row (held value while editing)
        QTest::addColumn<int>("lues");     // rows shown
        QTest::addColumn<bool>("suite");   // more rows can be read
        QTest::addColumn<QStringList>("lignes");  // "N=text" shown in other rows
        QTest::addColumn<QString>("message");
        // The expected rows assume a block of more than 255 rows and two blocks of fewer than 600.
        constexpr int bloc = SourceLieux::TailleBloc;
        QTest::newRow("ouverture : un bloc") << QStringList{} << true << 0 << "LIEU 0000" << bloc << true
                                            << QStringList{"255=LIEU 0255"} << QString();
        // Moving past the end of the first block reads the second.
        QTest::newRow("suivant au bout du bloc") << QStringList{"aller:255", "suivant"} << true << 256 << "LIEU 0256"
                                                 << 2 * bloc << true << QStringList{} << QString();
        // Going to a row that is not read yet reads on; all 600 are then read and nothing more can
        // be fetched.
        QTest::newRow("aller loin lit jusqu'au bout") << QStringList{"aller:555"} << true << 555 << "LIEU 0555" << 600
                                                      << false << QStringList{"599=LIEU 0599"} << QString();
        // Row 600 does not exist: the move fails and the cursor stays on row 0.
        QTest::newRow("au-delà du dernier") << QStringList{"aller:600"} << false << 0 << "LIEU 0000" << 600 << false
                                            << QStringList{} << QString();
        QTest::newRow("dernier") << QStringList{"dernier"} << true << 599 << "LIEU 0599" << 600 << false
                                 << QStringList{} << QString();
        // The new name is stored in upper case and sorts between LIEU 0450 and LIEU 0451; once
        // LIEU 0002 has left row 2, the rows below it move up one, so LIEU 0450 sits on row 449,
        // and the cursor reads a second block to reach row 450.
        QTest::newRow("renommer : la ligne suit le nom au-delà du bloc lu")
            << QStringList{"aller:2", "modifier", "texte:Nom=lieu 0450b", "valider"} << true << 450 << "LIEU 0450B"
            << 2 * bloc << true << QStringList{"2=LIEU 0003", "449=LIEU 0450"} << QString();
        // The empty row inserted at 3 pushes every row down by one, including rows read
        // afterwards: row 300 shows LIEU 0299, row 512 shows LIEU 0511, and the count is one more
        // than two blocks.
        QTest::newRow("insertion : les lignes lues ensuite viennent après")
            << QStringList{"aller:3", "inserer", "lire:300"} << true << 3 << "" << 2 * bloc + 1 << true
            << QStringList{"4=LIEU 0003", "300=LIEU 0299", "512=LIEU 0511"} << QString();
        // Cancelling removes the empty row, so the rows read while it was there move back up.
        QTest::newRow("insertion annulée")
            << QStringList{"aller:3", "inserer", "lire:300", "annuler"} << true << 3 << "LIEU 0003" << 2 * bloc << true
            << QStringList{"300=LIEU 0300"} << QString();
        // A second place with the same name at the same spot is refused; the held name stays on
        // row 5 and no further block is read.
        QTest::newRow("lieu répété : ligne tenue, message du module")
            << QStringList{"aller:5", "modifier", "texte:Nom=LIEU 0006", "valider"} << false << 5 << "LIEU 0006" << bloc
            << true << QStringList{"6=LIEU 0006"} << QStringLiteral("Ce lieu est déjà présent dans le fichier!");
    }
    void pages()
    {
        QFETCH(QStringList, etapes);
        QFETCH(bool, resultat);
        QFETCH(int, ligne);
        QFETCH(QString, nom);
        QFETCH(int, lues);
        QFETCH(bool, suite);
        QFETCH(QStringList, lignes);
        QFETCH(QString, message);
        // The source reads places from md_'s database; there are no rows until DefinirLien names
        // the country.
        CurseurGrille c(std::make_unique<SourceLieux>(*md_), QStringLiteral("TestLieux"), SourceLieux::Champs());
        QVERIFY(c.DefinirLien(QStringLiteral("IdPays"), QStringLiteral("F")));

        QCOMPARE(Executer(c, etapes), resultat);
        QCOMPARE(c.Ligne(), ligne);
        QCOMPARE(c.Texte(QStringLiteral("Nom")), nom);
        QCOMPARE(c.rowCount(), lues);
        QCOMPARE(c.canFetchMore({}), suite);
        VerifierLignes(c, 0, lignes);
        QCOMPARE(Avertissements(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, message));
        c.Annuler();
        // Every case ends with 600 places, because a rename or a cancelled insert neither adds nor
        // removes a place.
        QCOMPARE(Lignes(md_->Base(), QStringLiteral("SELECT count(*) FROM Lieu WHERE IdPays = 'F'")), QStringList{"600"});
    }

    // No master, no row and no insertion; another master, its rows.
    void lien()
    {
        CurseurGrille c(std::make_unique<SourceLieux>(*md_), QStringLiteral("TestLieux"), SourceLieux::Champs());
        // With an empty master there is no row (Ligne is -1) and inserting is refused.
        QVERIFY(c.DefinirLien(QStringLiteral("IdPays"), QString()));
        QCOMPARE(c.rowCount(), 0);
        QCOMPARE(c.Ligne(), -1);
        QVERIFY(!c.Inserer());
        QVERIFY(c.DefinirLien(QStringLiteral("IdPays"), QStringLiteral("F")));
        QCOMPARE(c.Ligne(), 0);
        QVERIFY(c.Inserer());
        QVERIFY(c.DefinirTexte(QStringLiteral("Nom"), QStringLiteral("aaa")));
        QVERIFY(c.DefinirTexte(QStringLiteral("Latitude"), QStringLiteral("4500")));
        QVERIFY(c.DefinirTexte(QStringLiteral("Longitude"), QStringLiteral("00100")));
        // The insert takes IdPays from the master, and the name is stored in upper case, as AAA.
        QVERIFY(c.Valider());
        QCOMPARE(c.Ligne(), 0);
        QCOMPARE(Lignes(md_->Base(), QStringLiteral("SELECT IdPays FROM Lieu WHERE Nom = 'AAA'")), QStringList{"F"});
        // Changing the master while a record is held drops it.
        QVERIFY(c.Modifier());
        QVERIFY(c.DefinirTexte(QStringLiteral("Note"), QStringLiteral("perdu")));
        // Moving to country X while an edit is held drops the edit, so the note is never written.
        QVERIFY(c.DefinirLien(QStringLiteral("IdPays"), QStringLiteral("X")));
        QCOMPARE(c.EtatCourant(), CurseurGrille::Etat::Parcours);
        QCOMPARE(c.rowCount(), 0);
        QCOMPARE(Lignes(md_->Base(), QStringLiteral("SELECT Note FROM Lieu WHERE Nom = 'AAA'")), QStringList{""});
    }

    // An atlas country read by pages: every row is counted at once, a new name takes
    // the atlas form and is found again at its rank, a repeated place is refused with
    // the window's message, a delete keeps the row number.
    void atlas_data()
    {
        QTest::addColumn<QStringList>("etapes");
        QTest::addColumn<bool>("resultat");
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QStringList>("base");  // NOM of the places named other than G...
        QTest::addColumn<int>("lignes");
        QTest::addColumn<QString>("message");
        // All 300 rows are counted on opening, so going to row 290 reads nothing more.
        QTest::newRow("loin, sans lecture en plus") << QStringList{"aller:290"} << true << 290 << "G 0290"
                                                    << QStringList{} << 300 << QString();
        // Saint-Malo is stored as ST MALO and sorts after every G name, so it lands on row 300 of
        // 301.
        QTest::newRow("nouveau lieu à son rang")
            << QStringList{"aller:10", "inserer", "texte:NOM=Saint-Malo", "texte:LATIT=4839", "texte:LONGT=00201",
                           "valider"}
            << true << 300 << "ST MALO" << QStringList{"ST MALO"} << 301 << QString();
        // Same name, spot and hemispheres as an existing place: the post fails with the message
        // from MessageCleDupliquee, and the cursor stays on row 10 with the held row counted as
        // the 301st.
        QTest::newRow("lieu répété refusé")
            << QStringList{"aller:10", "inserer", "texte:NOM=G 0004", "texte:LATIT=4500", "texte:LONGT=00100",
                           "texte:LATNORD=Vrai", "texte:LONGEST=Vrai", "valider"}
            << false << 10 << "G 0004" << QStringList{} << 301 << QStringLiteral("Ce lieu est déjà présent");
        // Deleting the last row leaves the cursor on the new last row, 298.
        QTest::newRow("suppression") << QStringList{"aller:299", "supprimer"} << true << 298 << "G 0298"
                                     << QStringList{} << 299 << QString();
    }
    void atlas()
    {
        QFETCH(QStringList, etapes);
        QFETCH(bool, resultat);
        QFETCH(int, ligne);
        QFETCH(QString, nom);
        QFETCH(QStringList, base);
        QFETCH(int, lignes);
        QFETCH(QString, message);
        // An in-memory atlas under its own connection name, apart from md_'s database.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QString::fromLatin1(ConnexionGns));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        // The FR place table and its order index are made before the 300 rows G 0000 to G 0299 are
        // added.
        CreeTableLieuxGns(db, QStringLiteral("FR"));
        CreeIndexOrdreGns(db, QStringLiteral("FR"));
        Sql(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
                               "INSERT INTO GNS_FR (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) "
                               "SELECT printf('G %04d', i), '4500', '00100', 1, 1, 'FR' FROM n"));
        {
            auto source = std::make_unique<SourceLieuxGns>();
            // The source is given the database before the cursor takes ownership of it.
            source->DefinirBase(db);
            CurseurGrille c(std::move(source), QStringLiteral("TestAtlas"), SourceLieuxGns::Champs());
            c.DefinirMessageDoublon(MessageCleDupliquee(Curseur::TbLieu));
            QVERIFY(c.DefinirLien(QStringLiteral("CODEPAYS"), QStringLiteral("FR")));
            QCOMPARE(c.rowCount(), 300);
            QVERIFY(!c.canFetchMore({}));

            QCOMPARE(Executer(c, etapes), resultat);
            QCOMPARE(c.Ligne(), ligne);
            QCOMPARE(c.Texte(QStringLiteral("NOM")), nom);
            QCOMPARE(c.rowCount(), lignes);
            QCOMPARE(Lignes(db, QStringLiteral("SELECT NOM FROM GNS_FR WHERE NOM NOT LIKE 'G %' ORDER BY NOM")), base);
            QCOMPARE(Avertissements(), message.isEmpty() ? 0 : 1);
            if (!message.isEmpty())
                QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, message));
        }
        // The cursor is already gone at the end of the block; dropping this handle too lets
        // cleanup remove the connection with no reference left.
        db = QSqlDatabase();
    }
};

QTEST_MAIN(TestCurseur)
#include "curseur_test.moc"
