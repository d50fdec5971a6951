// The GNS place database: the file reader, the name rules, the start-up of TMdGns with
// its template and deliveries, and the update country by country.
#include "bacasablebases.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/gnsbase.h"
#include "data/gnsimport.h"
#include "data/gnslecteur.h"
#include "data/gnsmaj.h"
#include "data/gnsnoms.h"
#include "data/mdastro.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// A GNS line with the three columns the program reads; the others hold filler.
QByteArray Ligne(const QByteArray& dmsLat, const QByteArray& dmsLong, const QByteArray& nom)
{
    // Each of the NombreChampsGns fields gets a non-empty filler "x<i>", so only the three columns
    // the reader uses carry real values.
    QList<QByteArray> c;
    for (int i = 0; i < NombreChampsGns; ++i)
        c << QByteArray("x") + QByteArray::number(i);
    c[ChampGnsDmsLat] = dmsLat;
    c[ChampGnsDmsLong] = dmsLong;
    c[ChampGnsNomSansDiacritiques] = nom;
    // Fields are tab-separated with no line end; callers append "\n" or "\r\n".
    return c.join('\t');
}

// The 26 column names of a GNS file; the reader parses this line like any other, so Lit returns
// one entry for it, which lecteur removes.
const QByteArray Entete = "RC\tUFI\tUNI\tLAT\tLONG\tDMS_LAT\tDMS_LONG\tMGRS\tJOG\tFC\tDSG\tPC\tCC1\tADM1\tADM2\tPOP\t"
                          "ELEV\tCC2\tNT\tLC\tSHORT_FORM\tGENERIC\tSORT_NAME\tFULL_NAME\tFULL_NAME_ND\tMODIFY_DATE";

// A QVERIFY failure here leaves only this helper, not the calling test.
void Ecrit(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

// Every line of a file as the reader sees it: "nom|DDMM N|DDDMM E" or the fault.
QStringList Lit(const QByteArray& fichier)
{
    QBuffer b;
    b.setData(fichier);
    // A QBuffer lets the reader run on bytes in memory rather than on a file.
    b.open(QIODevice::ReadOnly);
    LecteurFichierGns lecteur(b);
    QStringList r;
    QString ligne;
    // LigneSuivante sets tropLongue when the line passes the limit; the line is then reported and
    // not analysed.
    bool tropLongue = false;
    LieuLuGns lieu;
    while (lecteur.LigneSuivante(ligne, tropLongue)) {
        if (tropLongue) {
            r << QStringLiteral("trop longue");
            continue;
        }
        // Each EtatLigneGns maps to one short word, so a test can compare results as plain
        // strings.
        switch (AnalyseLigneGns(ligne, lieu)) {
        case EtatLigneGns::Valide:
            r << QStringLiteral("%1|%2 %3|%4 %5")
                     .arg(lieu.nom, lieu.latitude, lieu.latNord ? QStringLiteral("N") : QStringLiteral("S"), lieu.longitude,
                          lieu.longEst ? QStringLiteral("E") : QStringLiteral("O"));
            break;
        case EtatLigneGns::ChampsManquants: r << QStringLiteral("champs"); break;
        case EtatLigneGns::LatitudeIllisible: r << QStringLiteral("latitude"); break;
        case EtatLigneGns::LongitudeIllisible: r << QStringLiteral("longitude"); break;
        case EtatLigneGns::LigneTropLongue: r << QStringLiteral("trop longue"); break;
        }
    }
    return r;
}

// Returns -1 when the query fails or gives no row, so a failure never reads as a count of 0.
qint64 Compte(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

QStringList Noms(const QSqlDatabase& db, const QString& code)
{
    QStringList r;
    // An empty prefix lists every place of the country; the tests expect them ordered by name.
    for (const LieuGns& l : LieuxGnsCommencantPar(db, code, QString()))
        r << QStringLiteral("%1 %2%3 %4%5").arg(l.nom, l.latitude, l.latNord ? "N" : "S", l.longitude, l.longEst ? "E" : "O");
    return r;
}


} // namespace

// Tests for the GNS reader, name rules, TMdGns start-up and the country update; boites_ records
// the message boxes shown and is installed for the whole run.
class TestGns : public QObject {
    Q_OBJECT

    MessagerieEnregistreuse boites_;

    // A GNS database with countries AA..EE, each holding one old place, and a source folder.
    struct Atlas {
        BacASableBases env;
        QString base, sources;
        QSqlDatabase db;
        // The sandbox folder holds the database and an "ImportGNS" source folder; each of the five
        // countries gets its table, its order index and one place ANCIEN.
        explicit Atlas(const char* nomConnexion)
        {
            base = env.dossier.filePath(QStringLiteral("atlas.db"));
            sources = env.dossier.filePath(QStringLiteral("ImportGNS"));
            QDir().mkpath(sources);
            CreeBaseGns(base, {{"AA", "Aaa"}, {"BB", "Bbb"}, {"CC", "Ccc"}, {"DD", "Ddd"}, {"EE", "Eee"}});
            db = OuvreConnexionGns(base, QString::fromLatin1(nomConnexion));
            QSqlQuery q(db);
            for (const char* c : {"AA", "BB", "CC", "DD", "EE"}) {
                CreeTableLieuxGns(db, c);
                CreeIndexOrdreGns(db, c);
                // The ANCIEN row marks the old content, so a table later replaced by an import no
                // longer holds it.
                q.exec(QStringLiteral("INSERT INTO GNS_%1 (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) "
                                      "VALUES ('ANCIEN', '0101', '00101', 1, 1, '%1')").arg(QString::fromLatin1(c)));
            }
        }
        // The handle is emptied before removeDatabase, as Qt requires when the connection should
        // really be removed.
        ~Atlas()
        {
            const QString n = db.connectionName();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(n);
        }
        // A file of n places "PLACE k".
        void Fichier(const char* code, int n)
        {
            QByteArray c = Entete + "\n";
            for (int i = 0; i < n; ++i)
                c += Ligne("100000", "200000", "Place " + QByteArray::number(i)) + "\n";
            // The file name comes from NomFichierSourceGns, the same name the update looks for.
            Ecrit(QDir(sources).filePath(NomFichierSourceGns(QString::fromLatin1(code))), c);
        }
        bool Ancien(const char* code) const
        {
            // True only when the country's sole place is ANCIEN, meaning the update left the table
            // as it was.
            return Noms(db, QString::fromLatin1(code)) == QStringList{QStringLiteral("ANCIEN 0101N 00101E")};
        }
        bool Source(const char* code) const
        {
            return QFileInfo::exists(QDir(sources).filePath(NomFichierSourceGns(QString::fromLatin1(code))));
        }
        bool DansOld(const char* code) const
        {
            // Imported files are moved into the "old" subfolder of the sources.
            return QFileInfo::exists(QDir(sources).filePath(QStringLiteral("old/") + NomFichierSourceGns(QString::fromLatin1(code))));
        }
    };

    // Folders of a program start: the template in <programme>/BdTmpG02.
    static QString DossierModele(const BacASableBases& env)
    {
        // Builds the template folder path: the program folder plus NomDossierBaseGnsInitiale.
        return env.programme + QStringLiteral("/") + QString::fromLatin1(NomDossierBaseGnsInitiale);
    }

private slots:
    void initTestCase() { InstallerMessagerie(&boites_); }
    void cleanupTestCase() { InstallerMessagerie(nullptr); }
    // Clears the recorded boxes before each test so a check only sees boxes of that test.
    void init() { boites_.vus.clear(); }

    // ---- Reader ------------------------------------------------------------------

    void dms_data()
    {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<bool>("latitude");
        // The packed form is DDMM for a latitude and DDDMM for a longitude; seconds never appear
        // in it.
        QTest::addColumn<QString>("attendu"); // packed + N/S/E/O, or empty when refused
        // Worked case: "-334512" is 33°45'12" south, packed "3345" with the seconds dropped and
        // positif set to false.
        QTest::addRow("sud") << "-334512" << true << "3345S";
        QTest::addRow("est") << "1512030" << false << "15120E";
        // Digits are read right-aligned: "52000" is 5°20'00", packed "0520".
        QTest::addRow("5 chiffres") << "52000" << true << "0520N";
        // "-730" is 0°07'30" west; the 30 seconds do not round up, so the minutes stay 07.
        QTest::addRow("ouest court") << "-730" << false << "00007O";
        QTest::addRow("1 chiffre") << "5" << true << "0000N";
        // Exactly 90° and 180° are accepted; one second more is refused in the rows below.
        QTest::addRow("pôle") << "900000" << true << "9000N";
        QTest::addRow("antiméridien") << "-1800000" << false << "18000O";
        QTest::addRow("titre de colonne") << "DMS_LAT" << true << "";
        QTest::addRow("degrés hors plage") << "1234567" << true << "";
        QTest::addRow("au-delà du pôle") << "900001" << true << "";
        QTest::addRow("au-delà de 180") << "1800001" << false << "";
        QTest::addRow("8 chiffres") << "12345678" << false << "";
        // Seconds or minutes equal to 60 are refused, not carried over.
        QTest::addRow("60 secondes") << "485160" << true << "";
        QTest::addRow("60 minutes") << "486000" << true << "";
        QTest::addRow("vide") << "" << true << "";
        QTest::addRow("signe seul") << "-" << true << "";
        QTest::addRow("plus") << "+485112" << true << "";
        QTest::addRow("lettre") << "48a112" << true << "";
        QTest::addRow("décimal") << "48.8534" << true << "";
        // Arabic-Indic digits are refused: only ASCII digits count.
        QTest::addRow("chiffres arabes") << "\u0664\u0668" << true << "";
    }
    void dms()
    {
        QFETCH(QString, champ);
        QFETCH(bool, latitude);
        QFETCH(QString, attendu);
        QString packe;
        bool positif = true;
        // LitDmsGns returns whether the field was read, fills the packed text and gives the
        // hemisphere through positif.
        const bool lu = LitDmsGns(champ, latitude, packe, positif);
        QCOMPARE(lu, !attendu.isEmpty());
        if (lu)
            QCOMPARE(packe + (latitude ? (positif ? "N" : "S") : (positif ? "E" : "O")), attendu);
    }

    void lecteur_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<QStringList>("attendu");
        const QByteArray paris = Ligne("485112", "22055", "Paris");
        QTest::addRow("en-tête sauté") << Entete + "\n" + paris + "\n" << QStringList{"Paris|4851 N|00220 E"};
        // The UTF-8 BOM is removed and CR LF line ends are handled like LF.
        QTest::addRow("BOM et CR LF")
            << "\xEF\xBB\xBF" + Entete + "\r\n" + paris + "\r\n" + Ligne("-334512", "-730", "Sud") + "\r\n"
            << QStringList{"Paris|4851 N|00220 E", "Sud|3345 S|00007 O"};
        QTest::addRow("dernière ligne sans fin") << Entete + "\n" + paris << QStringList{"Paris|4851 N|00220 E"};
        // Both "1\t2\t3" and the empty line after it give "champs", and reading goes on to the
        // Paris line.
        QTest::addRow("colonnes manquantes") << Entete + "\n1\t2\t3\n\n" + paris + "\n"
                                             << QStringList{"champs", "champs", "Paris|4851 N|00220 E"};
        QTest::addRow("coordonnées illisibles")
            << Entete + "\n" + Ligne("DMS_LAT", "22055", "A") + "\n" + Ligne("485112", "9999999", "B") + "\n"
            << QStringList{"latitude", "longitude"};
        // Blanks around fields are trimmed before they are read.
        QTest::addRow("blancs autour des champs") << Entete + "\n" + Ligne("  485112 ", " 22055", "  Paris  ") + "\n"
                                                  << QStringList{"Paris|4851 N|00220 E"};
        // Extra tabs after the last column do not shift the three columns read.
        QTest::addRow("26e champ avec tabulations") << Entete + "\n" + paris + "\tplus\tencore\n"
                                                    << QStringList{"Paris|4851 N|00220 E"};
        // Bytes that are not valid UTF-8 are read as Windows-1252: 0xE9 gives é and 0x9C gives œ.
        QTest::addRow("Windows-1252") << Entete + "\n" + Ligne("485112", "22055", "Montr\xe9" "al \x9c") + "\n"
                                      << QStringList{QString::fromUtf8("Montréal œ|4851 N|00220 E")};
        QTest::addRow("UTF-8") << Entete + "\n" + Ligne("485112", "22055", "Montr\xc3\xa9" "al") + "\n"
                               << QStringList{QString::fromUtf8("Montréal|4851 N|00220 E")};
        // A line LongueurLigneGnsMax + 10 bytes long is reported once, and the next line is read
        // normally.
        QTest::addRow("ligne trop longue")
            << Entete + "\n" + Ligne("485112", "22055", QByteArray(LongueurLigneGnsMax + 10, 'A')) + "\n" + paris + "\n"
            << QStringList{"trop longue", "Paris|4851 N|00220 E"};
        // 300000 bytes with no line end are reported as too long rather than read as a place.
        QTest::addRow("ligne immense sans fin de ligne")
            << Entete + "\n" + paris + "\n" + QByteArray(300000, 'z') << QStringList{"Paris|4851 N|00220 E", "trop longue"};
    }
    void lecteur()
    {
        QFETCH(QByteArray, fichier);
        QFETCH(QStringList, attendu);
        QStringList lu = Lit(fichier);
        QVERIFY(!lu.isEmpty());
        lu.removeFirst(); // the header
        QCOMPARE(lu, attendu);
    }

    void nom_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<int>("etat");
        // Accepted names are compared in their normalised form; other states keep the name as
        // given.
        const int ok = int(EtatNomGns::Accepte);
        // SAINT and SAINTE are shortened only when a hyphen follows; "SAINT" on its own is kept.
        QTest::addRow("saint") << "SAINT-ETIENNE" << "ST ETIENNE" << ok;
        QTest::addRow("sainte") << "SAINTE-MARIE" << "STE MARIE" << ok;
        QTest::addRow("saint seul") << "SAINT" << "SAINT" << ok;
        QTest::addRow("parenthèses") << "((OLD TOWN))" << "OLD TOWN" << ok;
        // Apostrophes and hyphens become blanks.
        QTest::addRow("apostrophe") << "L'HAY-LES-ROSES" << "L HAY LES ROSES" << ok;
        QTest::addRow("chiffre 0") << "PARIS 03 TEMPLE" << "PARIS 03 TEMPLE" << ok;
        QTest::addRow("100") << "100 MILE HOUSE" << "100 MILE HOUSE" << ok;
        QTest::addRow("accents du code page") << QString::fromUtf8("ÉVRY ÂGE ÎLE ÇA") << "EVRY AGE ILE CA" << ok;
        QTest::addRow("symboles") << QString::fromUtf8("A€B™C`D") << "A B C D" << ok;
        QTest::addRow("deux blancs") << "A  B" << "A B" << ok;
        // Blanks are merged in one pass over pairs: four blanks become two, not one.
        QTest::addRow("quatre blancs: un passage") << "A    B" << "A  B" << ok;
        QTest::addRow("40 caractères") << QString(40, 'A') << QString(40, 'A') << ok;
        // 41 characters gives TropLong, one more than the 40 accepted above.
        QTest::addRow("41 caractères") << QString(41, 'A') << QString(41, 'A') << int(EtatNomGns::TropLong);
        QTest::addRow("vide") << "" << "" << int(EtatNomGns::Vide);
        // A name left empty once signs are removed counts as Vide.
        QTest::addRow("rien que des signes") << "((--))" << "" << int(EtatNomGns::Vide);
        // A refused character leaves the name unchanged and sets CaractereRefuse.
        QTest::addRow("virgule") << "A, B" << "A, B" << int(EtatNomGns::CaractereRefuse);
        QTest::addRow("accent hors liste") << QString::fromUtf8("ÖREBRO") << QString::fromUtf8("ÖREBRO")
                                           << int(EtatNomGns::CaractereRefuse);
        QTest::addRow("grec") << QString::fromUtf8("ΑΘΗΝΑ") << QString::fromUtf8("ΑΘΗΝΑ") << int(EtatNomGns::CaractereRefuse);
    }
    void nom()
    {
        QFETCH(QString, nom);
        QFETCH(QString, attendu);
        QFETCH(int, etat);
        const NomGns n = NormaliseNomGns(nom);
        QCOMPARE(n.nom, attendu);
        QCOMPARE(int(n.etat), etat);
    }

    void pliage_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("plie");
        QTest::addColumn<QString>("recherche");
        // Turns the UTF-8 literals into QString.
        auto u = [](const char* s) { return QString::fromUtf8(s); };
        QTest::addRow("São Paulo") << u("São Paulo") << "Sao Paulo" << "SAO PAULO";
        QTest::addRow("Łódź") << u("Łódź") << "Lodz" << "LODZ";
        QTest::addRow("Ørsta") << u("Ørsta") << "Orsta" << "ORSTA";
        QTest::addRow("ß") << u("Großbottwar") << "Grossbottwar" << "GROSSBOTTWAR";
        // Æ and Œ expand to two letters, AE and OE; other letters keep their case.
        QTest::addRow("Æ Œ") << u("Ærøskøbing Œuilly") << "AEroskobing OEuilly" << "AEROSKOBING OEUILLY";
        QTest::addRow("vietnamien") << u("Đà Nẵng") << "Da Nang" << "DA NANG";
        QTest::addRow("İ turc") << u("İstanbul") << "Istanbul" << "ISTANBUL";
        QTest::addRow("apostrophe courbe") << u("L’Aquila") << "L Aquila" << "L AQUILA";
        // The okina becomes a blank, as the apostrophes do.
        QTest::addRow("okina") << u("Hawaiʻi") << "Hawai i" << "HAWAI I";
        QTest::addRow("points") << u("St. John's") << "St John s" << "ST JOHN S";
        QTest::addRow("barre et crochets") << u("Biel/Bienne [BE] (CH)") << "Biel Bienne BE CH" << "BIEL BIENNE BE CH";
        QTest::addRow("tirets") << u("Saint-Étienne—du–Rouvray") << "Saint Etienne du Rouvray" << "ST ETIENNE DU ROUVRAY";
        // The middle dot is removed without leaving a blank: Col·legi becomes Collegi.
        QTest::addRow("point médian") << u("Col·legi") << "Collegi" << "COLLEGI";
        QTest::addRow("blancs") << u("  Le   Mans ") << "Le Mans" << "LE MANS";
        // Letters of another script are kept with their accents removed, and upper-cased for
        // search.
        QTest::addRow("autre écriture gardée") << u("Αθήνα") << u("Αθηνα") << u("ΑΘΗΝΑ");
    }
    void pliage()
    {
        QFETCH(QString, nom);
        QFETCH(QString, plie);
        QFETCH(QString, recherche);
        // PlieNomLieu keeps the case; NomRechercheLieu upper-cases and also shortens Saint to ST,
        // as the "tirets" row shows.
        QCOMPARE(PlieNomLieu(nom), plie);
        QCOMPARE(NomRechercheLieu(nom), recherche);
    }

    void codes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valide");
        // A valid code is two characters, each an upper-case ASCII letter or a digit.
        QTest::addRow("FR") << "FR" << true;
        QTest::addRow("chiffre") << "F1" << true;
        QTest::addRow("minuscules") << "fr" << false;
        QTest::addRow("un caractère") << "F" << false;
        QTest::addRow("trois caractères") << "FRA" << false;
        QTest::addRow("guillemet") << "F\"" << false;
        // A code carrying SQL is refused before it can reach a table name.
        QTest::addRow("injection") << "X\"; DROP TABLE G_Pays; --" << false;
        QTest::addRow("accent") << QString::fromUtf8("É1") << false;
    }
    void codes()
    {
        QFETCH(QString, code);
        QFETCH(bool, valide);
        QCOMPARE(CodeGnsValide(code), valide);
        // NomTableLieuxGns throws ErreurBase for every invalid code, so an invalid code never
        // becomes part of SQL text.
        bool leve = false;
        try {
            NomTableLieuxGns(code);
        } catch (const ErreurBase&) {
            leve = true;
        }
        QCOMPARE(leve, !valide);
    }

    // ---- Start-up ----------------------------------------------------------------

    // First start: only the template database and its "Infos" files are copied, whatever
    // the program's path holds; the database opens with its countries.
    void premierDemarrage()
    {
        BacASableBases env;
        // The program path holds a blank to check that paths with spaces are handled.
        const QString programme = env.dossier.filePath(QStringLiteral("Version 3/programme"));
        const QString modele = programme + QStringLiteral("/BdTmpG02");
        QDir().mkpath(modele);
        CreeBaseGns(modele + QStringLiteral("/Kelvarinth3GNS.db"), {{"FR", "France"}, {"US", "United States"}});
        Ecrit(modele + QStringLiteral("/Infos.dat"), "infos");
        Ecrit(modele + QStringLiteral("/Lisez-moi Infos.txt"), "texte");
        // Autre.dat and the "Lisez-moi" text sit beside the template, yet only the database and
        // Infos.dat are expected to be copied.
        Ecrit(modele + QStringLiteral("/Autre.dat"), "autre");
        const QString dossier = env.documents + QStringLiteral("/BDD/BDGNS02");
        QDir().mkpath(dossier);
        {
            // Takes the documents folder and the program folder; the GNS folder is BDD/BDGNS02
            // under the documents.
            TMdGns gns({env.documents, programme});
            QCOMPARE(gns.DossierGns(), dossier);
            gns.DataModuleCreate();
            QVERIFY(gns.Ouverte());
            const QList<PaysGns> pays = LitPaysGns(gns.Base());
            QCOMPARE(pays.size(), 2);
            QCOMPARE(pays[1].nom, QStringLiteral("United States"));
            // FR is listed in G_Pays but has no place table, so opening fails and the log names
            // the table.
            QVERIFY(!gns.OuvreTableLieux(QStringLiteral("FR")));
            QVERIFY(env.LitJournal().contains(QStringLiteral("La table \"GNS_FR\" n'existe pas dans la base GNS")));
            // The injection code is refused and G_Pays still holds its two countries.
            QVERIFY(!gns.OuvreTableLieux(QStringLiteral("X\"; DROP TABLE G_Pays; --")));
            QCOMPARE(LitPaysGns(gns.Base()).size(), 2);
        }
        // Checked after the scope closes TMdGns, so its connection no longer holds the file.
        QStringList copies = QDir(dossier).entryList(QDir::Files);
        copies.sort();
        QCOMPARE(copies, (QStringList{"Infos.dat", "Kelvarinth3GNS.db"}));
        // The template is copied, not moved.
        QVERIFY(QFileInfo::exists(modele + QStringLiteral("/Kelvarinth3GNS.db")));
        // The log speaks French throughout.
        const QString journal = env.LitJournal();
        QVERIFY(
            journal.contains(QStringLiteral("[TMdAstro.TablesExistes] Création de la base GNS, copie du fichier: ")));
        QVERIFY(journal.contains(QStringLiteral("Kelvarinth3GNS.db vers ")));
        QVERIFY(!journal.contains(QStringLiteral("Copy ")));
    }

    void dossierAbsent()
    {
        BacASableBases env;
        const QString ailleurs = env.dossier.filePath(QStringLiteral("nulle part"));
        // The settings point the GNS folder at a path that does not exist.
        TFmReg().EcrireChaine(reg::CleRacine, reg::PathBasePersoGNS, ailleurs);
        TMdGns gns({env.documents, env.programme});
        // Cleared first so the comparison proves this start set the reason.
        RaisonArret().clear();
        QVERIFY_THROWS_EXCEPTION(ErreurBase, gns.DataModuleCreate());
        QCOMPARE(RaisonArret(), QStringLiteral("Répertoire de base de données GNS introuvable"));
        QVERIFY(env.messagerie.Contient(TypeMessage::Erreur, QStringLiteral("Le dossier \"") + ailleurs
                                     + QStringLiteral("\" de la base de données des lieux GNS est introuvable!")));
    }

    // The version message names the GNS folder, never the person database's.
    void version()
    {
        BacASableBases env;
        const QString modele = DossierModele(env);
        QDir().mkpath(modele);
        const QString fichier = modele + QStringLiteral("/Kelvarinth3GNS.db");
        // A template with no countries, whose version is then set to 3.
        CreeBaseGns(fichier, {});
        {
            QSqlDatabase db = OuvreConnexionGns(fichier, QStringLiteral("version"));
            QSqlQuery(db).exec(QStringLiteral("UPDATE Version SET Version = 3"));
            db.close();
        }
        // Removed after the inner scope has destroyed the last handle to the connection.
        QSqlDatabase::removeDatabase(QStringLiteral("version"));
        QDir().mkpath(env.documents + QStringLiteral("/BDD/BDGNS02"));
        TMdGns gns({env.documents, env.programme});
        QString texte;
        // The error is caught to read its text.
        try {
            gns.DataModuleCreate();
        } catch (const ErreurBase& e) {
            texte = e.texte();
        }
        QCOMPARE(RaisonArret(), QString::fromUtf8(RaisonVersion));
        // The message shows the expected version 2 and the found 3, each after a tab.
        QVERIFY(texte.contains(QStringLiteral("attendue: \t2\n")));
        QVERIFY(texte.contains(QStringLiteral("base de données: \t3\n")));
        QVERIFY(texte.contains(gns.DossierGns()));
        QVERIFY(!texte.contains(QStringLiteral("BDAST13")));
        QVERIFY(env.LitJournal().contains(QStringLiteral("[TMdGns.OuvreTables] Erreur:")));
        QVERIFY(!gns.Ouverte());
    }

    // A delivery adds the place tables the user lacks, keeps those the user has, stays in
    // the program's folder, and is installed once.
    void livraison()
    {
        BacASableBases env;
        const QString modele = DossierModele(env);
        QDir().mkpath(modele);
        CreeBaseGns(modele + QStringLiteral("/Kelvarinth3GNS.db"), {{"FR", "France"}});
        const QString livree = modele + QStringLiteral("/GNS_Monde.db");
        // The delivery holds FR and AA tables, while the template holds only the FR country.
        CreeBaseGns(livree, {{"FR", "France"}, {"AA", "Aaa"}});
        {
            QSqlDatabase db = OuvreConnexionGns(livree, QStringLiteral("livraison"));
            QSqlQuery q(db);
            for (const char* c : {"AA", "FR"}) {
                CreeTableLieuxGns(db, c);
                CreeIndexOrdreGns(db, c);
            }
            // AA gets two places and FR one, so the installed counts can be told apart.
            q.exec("INSERT INTO GNS_AA (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) VALUES ('UN', '0100', '00100', 1, 1, 'AA')");
            q.exec("INSERT INTO GNS_AA (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) VALUES ('DEUX', '0200', '00200', 0, 0, 'AA')");
            q.exec("INSERT INTO GNS_FR (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) VALUES ('LIVRE', '0300', '00300', 1, 1, 'FR')");
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("livraison"));
        QDir().mkpath(env.documents + QStringLiteral("/BDD/BDGNS02"));
        {
            TMdGns gns({env.documents, env.programme});
            gns.DataModuleCreate();
            // The user's own FR table, before the delivery is seen again.
            QSqlQuery q(gns.Base());
            QCOMPARE(Noms(gns.Base(), "AA"), (QStringList{"DEUX 0200S 00200O", "UN 0100N 00100E"}));
            QCOMPARE(Noms(gns.Base(), "FR"), QStringList{"LIVRE 0300N 00300E"});
            // Lists the delivery file with the tables taken from it.
            QCOMPARE(gns.LivraisonsInstallees(), QStringList{"GNS_Monde.db: AA FR"});
            QCOMPARE(LitPaysGns(gns.Base()).size(), 2);
            // The user empties FR and drops AA before the next start.
            q.exec(QStringLiteral("DELETE FROM GNS_FR"));
            q.exec(QStringLiteral("DROP TABLE GNS_AA"));
        }
        // The delivery file stays in the program folder after installation.
        QVERIFY(QFileInfo::exists(livree));
        {
            // Remembered: neither the dropped table nor the emptied one comes back.
            TMdGns gns({env.documents, env.programme});
            gns.DataModuleCreate();
            // The same delivery is not installed again: the dropped AA stays absent and FR stays
            // empty.
            QVERIFY(gns.LivraisonsInstallees().isEmpty());
            QVERIFY(!TableLieuxGnsExiste(gns.Base(), "AA"));
            QCOMPARE(Compte(gns.Base(), "SELECT count(*) FROM GNS_FR"), 0);
        }
        {
            // A new delivery under the same name: only the missing table is added.
            QFile f(livree);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // A modification time 60 seconds ahead makes the same-name file count as a new
            // delivery.
            QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime));
            f.close();
            TMdGns gns({env.documents, env.programme});
            gns.DataModuleCreate();
            // Only AA, missing again, is added; FR exists, so it keeps its empty content.
            QCOMPARE(gns.LivraisonsInstallees(), QStringList{"GNS_Monde.db: AA"});
            QCOMPARE(Compte(gns.Base(), "SELECT count(*) FROM GNS_AA"), 2);
            QCOMPARE(Compte(gns.Base(), "SELECT count(*) FROM GNS_FR"), 0);
        }
    }

    // The template copy replaces the destination in one step: it is never missing, and
    // a failed copy leaves it as it was and no temporary file behind.
    void copieSurPlace()
    {
        BacASableBases env;
        const QString dossier = env.dossier.filePath(QStringLiteral("copie"));
        QDir().mkpath(dossier);
        // Writes the file with truncation so "ancien" fully replaces anything earlier.
        auto ecrit = [](const QString& f, const QByteArray& contenu) {
            QFile fichier(f);
            QVERIFY(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
            fichier.write(contenu);
        };
        auto lit = [](const QString& f) {
            QFile fichier(f);
            return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
        };
        const QString source = env.dossier.filePath(QStringLiteral("source.db"));
        const QString destination = dossier + QStringLiteral("/Kelvarinth3GNS.db");
        // 200000 bytes, large enough to need more than one write.
        ecrit(source, QByteArray(200000, 'n'));
        ecrit(destination, "ancien");
        CopieFichierSur(source, destination);
        QCOMPARE(lit(destination), QByteArray(200000, 'n'));
        const QString absent = env.dossier.filePath(QStringLiteral("absent.db"));
        // A missing source throws and the destination keeps its previous content.
        QVERIFY_THROWS_EXCEPTION(ErreurBase, CopieFichierSur(absent, destination));
        QCOMPARE(lit(destination), QByteArray(200000, 'n'));
        // Hidden files are listed too, so a leftover temporary file would show.
        QCOMPARE(QDir(dossier).entryList(QDir::Files | QDir::Hidden), QStringList{"Kelvarinth3GNS.db"});
    }

    // Delivered names go through the update's name rule: lower case and apostrophes are
    // stored as a search finds them; a row the rule or a check refuses is counted and
    // logged, never silently dropped.
    void livraisonRegleDesNoms()
    {
        BacASableBases env;
        const QString modele = DossierModele(env);
        QDir().mkpath(modele);
        CreeBaseGns(modele + QStringLiteral("/Kelvarinth3GNS.db"), {{"BB", "Bbb"}});
        const QString livree = modele + QStringLiteral("/GNS_Noms.db");
        CreeBaseGns(livree, {{"BB", "Bbb"}});
        {
            QSqlDatabase db = OuvreConnexionGns(livree, QStringLiteral("noms"));
            QSqlQuery q(db);
            // A delivered table without the program's checks, as another tool may write it.
            QVERIFY(q.exec("CREATE TABLE GNS_BB (NUM INTEGER PRIMARY KEY, NOM TEXT, LATIT TEXT, LONGT TEXT, "
                           "LATNORD INTEGER, LONGEST INTEGER, CODEPAYS TEXT)"));
            // Five rows: two accepted, one refused by the name rule, one duplicate once
            // upper-cased, and one whose latitude "XX" breaks a check.
            const char* lignes[][3] = {
                {"paris", "4851", "00220"},       // lower case: stored upper case
                {"l'isle-adam", "4906", "00213"}, // apostrophe and hyphen: blanks
                {"A\\B", "0100", "00100"},       // backslash: refused by the rule
                {"PARIS", "4851", "00220"},       // the first one again
                {"NULLE", "XX", "00100"},         // not a latitude
            };
            for (const auto& l : lignes) {
                QVERIFY(q.prepare("INSERT INTO GNS_BB (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) "
                                  "VALUES (?, ?, ?, 1, 1, 'BB')"));
                q.addBindValue(QString::fromUtf8(l[0]));
                q.addBindValue(QString::fromUtf8(l[1]));
                q.addBindValue(QString::fromUtf8(l[2]));
                QVERIFY(q.exec());
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("noms"));
        QDir().mkpath(env.documents + QStringLiteral("/BDD/BDGNS02"));
        TMdGns gns({env.documents, env.programme});
        gns.DataModuleCreate();
        QCOMPARE(gns.LivraisonsInstallees(), QStringList{"GNS_Noms.db: BB"});
        // paris becomes PARIS and l'isle-adam becomes L ISLE ADAM; the second PARIS is a
        // duplicate.
        QCOMPARE(Noms(gns.Base(), "BB"), (QStringList{"L ISLE ADAM 4906N 00213E", "PARIS 4851N 00220E"}));
        // A search typed as "L'Isle" goes through NomRechercheLieu to "L ISLE" and finds the
        // stored name.
        QCOMPARE(LieuxGnsCommencantPar(gns.Base(), "BB", NomRechercheLieu("L'Isle")).size(), size_t(1));
        // The three refused rows are the backslash name, the duplicate and the bad latitude.
        QCOMPARE(gns.LignesRefuseesLivraisons(), qint64(3));
        const QString journal = env.LitJournal();
        QVERIFY2(journal.contains(QStringLiteral(
                     "2 lieux installés, 3 lignes refusées (noms refusés 1, doublons 1, contraintes 1)")),
                 qPrintable(journal));
        QVERIFY(journal.contains(QStringLiteral("lieu \"A\\B\" refusé (caractère refusé dans le nom)")));
    }

    // A bound prefix walks the order index, not the table.
    void rechercheIndexee()
    {
        Atlas a("index");
        QSqlQuery q(a.db);
        // EXPLAIN QUERY PLAN on the same query the search uses, with both values bound.
        QVERIFY(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS FROM \"GNS_AA\" "
                                         "WHERE CODEPAYS = ? AND NOM LIKE ? ESCAPE '\\' ORDER BY CODEPAYS, NOM")));
        q.addBindValue(QStringLiteral("AA"));
        // MotifCommencePar("PAR") gives "PAR%", a prefix pattern.
        q.addBindValue(MotifCommencePar(QStringLiteral("PAR")));
        QVERIFY(q.exec());
        QString plan;
        while (q.next())
            plan += q.value(3).toString() + QLatin1Char('\n');
        // The prefix becomes a range on NOM within the country, read through the order index.
        QVERIFY2(plan.contains(QStringLiteral("INDEX GNS_AA_IdCodePaysNom (CODEPAYS=? AND NOM>? AND NOM<?)")), qPrintable(plan));
        // Neither a table scan nor a temporary sort for ORDER BY may appear.
        QVERIFY2(!plan.contains(QStringLiteral("SCAN")) && !plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
        // Wildcards typed by the user are taken literally.
        QSqlQuery(a.db).exec("INSERT INTO GNS_AA (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) VALUES ('A_B', '0000', '00000', 1, 1, 'AA')");
        QSqlQuery(a.db).exec("INSERT INTO GNS_AA (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) VALUES ('AXB', '0000', '00000', 1, 1, 'AA')");
        // The lower-case "a_" still finds A_B, and the underscore is literal, so AXB is not found.
        QCOMPARE(LieuxGnsCommencantPar(a.db, "AA", "a_").size(), size_t(1));
        // "anc" finds ANCIEN.
        QCOMPARE(LieuxGnsCommencantPar(a.db, "AA", "anc").size(), size_t(1));
    }

    // ---- Update ------------------------------------------------------------------

    // Every kind of bad line is counted under its reason and logged; the rest is stored.
    void majComptes()
    {
        Atlas a("comptes");
        // BOM and CR LF line ends, as in the reader tests.
        QByteArray c = "\xEF\xBB\xBF" + Entete + "\r\n";
        c += Ligne("485112", "22055", "Paris") + "\r\n";                   // stored
        c += Ligne("485112", "22055", "PARIS") + "\r\n";                   // duplicate
        c += Ligne("485112", "22055", "Paris 03 Temple") + "\r\n";         // digit 0
        c += Ligne("452600", "42300", "Saint-Etienne") + "\r\n";          // ST ETIENNE
        c += Ligne("100000", "100000", "((Old Town))") + "\r\n";          // OLD TOWN
        c += Ligne("100000", "100000", "Gro\xc3\x9f" "bottwar") + "\r\n"; // Unicode upper case: GROSSBOTTWAR
        c += Ligne("100000", "100000", "100 Mile House") + "\r\n";
        c += Ligne("DMS_LAT", "22055", "Mauvais") + "\r\n";               // coordinate
        c += Ligne("485112", "-1800001", "Mauvais") + "\r\n";             // coordinate
        c += "1\t2\t3\r\n";                                                // columns
        c += Ligne("485112", "22055", QByteArray(LongueurLigneGnsMax + 1, 'Z')) + "\r\n"; // overlong line
        c += Ligne("485112", "22055", "((--))") + "\r\n";                  // empty name
        c += Ligne("485112", "22055", QByteArray(41, 'L')) + "\r\n";       // overlong name
        c += Ligne("485112", "22055", "A, B") + "\r\n";                    // refused character
        Ecrit(QDir(a.sources).filePath("bb.txt"), c);
        QStringList messages;
        TMajBaseGns maj(a.db, a.sources);
        maj.SurMessage = [&](const QString& m) { messages << m; };
        // Starting at index 1 begins with BB, the only country with a file.
        const std::vector<BilanFichierGns> bilans = maj.Importer(1);
        QCOMPARE(bilans.size(), size_t(1));
        const BilanFichierGns& b = bilans[0];
        QCOMPARE(int(b.issue), int(BilanFichierGns::Issue::Importe));
        // 14 data lines = 6 stored + 1 duplicate + 2 coordinates + 2 malformed + 1 empty name + 1
        // overlong name + 1 refused character.
        QCOMPARE(b.lignes, 14);
        QCOMPARE(b.inseres, 6);
        QCOMPARE(b.doublons, 1);
        QCOMPARE(b.coordonnees, 2);
        // The malformed lines are the one with three columns and the overlong one.
        QCOMPARE(b.malformees, 2);
        QCOMPARE(b.nomsVides, 1);
        QCOMPARE(b.nomsTropLongs, 1);
        QCOMPARE(b.nomsRefuses, 1);
        QCOMPARE(Noms(a.db, "BB"), (QStringList{"100 MILE HOUSE 1000N 01000E", "GROSSBOTTWAR 1000N 01000E",
                                                "OLD TOWN 1000N 01000E", "PARIS 4851N 00220E",
                                                "PARIS 03 TEMPLE 4851N 00220E", "ST ETIENNE 4526N 00423E"}));
        // Countries without a file keep their old table.
        QVERIFY(a.Ancien("AA") && a.Ancien("CC"));
        // The imported file is moved into old.
        QVERIFY(!a.Source("BB") && a.DansOld("BB"));
        const QString f = QDir(a.sources).filePath("bb.txt");
        // The messages give 14 lines and 8 ignored, 14 - 6; the last one is an empty string.
        QCOMPARE(messages, (QStringList{"Fichier à importer: \"" + f + "\"", "\"" + f + "\" => lignes à importer: 14. ",
                                        "\"" + f + "\" => lignes ignorées: 8.", "\"" + f + "\" => déplacé dans \"\\old\".",
                                        ""}));
        const QString journal = a.env.LitJournal();
        // One log line for each of the 8 ignored lines.
        QCOMPARE(journal.count(QStringLiteral("[TFmMajBaseGns.Importer]")), 8);
        QVERIFY(journal.contains(QStringLiteral("ligne 3 ignorée (doublon): PARIS")));
    }

    void fichierVide()
    {
        Atlas a("vide");
        // A file holding only the header.
        Ecrit(QDir(a.sources).filePath("cc.txt"), Entete + "\n");
        QStringList messages;
        TMajBaseGns maj(a.db, a.sources);
        maj.SurMessage = [&](const QString& m) { messages << m; };
        maj.Importer(0);
        QVERIFY(messages.contains(QStringLiteral("Fichier vide, aucune ville trouvée!")));
        QVERIFY(TableLieuxGnsExiste(a.db, "CC"));
        // The table is recreated empty: ANCIEN is gone even though no place was read.
        QCOMPARE(Compte(a.db, "SELECT count(*) FROM GNS_CC"), 0);
        QVERIFY(a.DansOld("CC"));
        QVERIFY(a.Ancien("AA") && a.Ancien("DD"));
    }

    // Started on the second country, stopped during the fourth: the second to the fourth
    // are new, the first and the fifth untouched, their files where they were.
    void stopper()
    {
        Atlas a("stopper");
        for (const char* c : {"AA", "BB", "CC", "DD", "EE"})
            a.Fichier(c, 3);
        QStringList messages;
        TMajBaseGns maj(a.db, a.sources);
        maj.SurMessage = [&](const QString& m) { messages << m; };
        maj.SurProgression = [&](const EtatMajGns& e) {
            // EnCours is true during the progress hook.
            QVERIFY(maj.EnCours());
            // Stopper is called while DD is being imported; DD still finishes, with its 3 places
            // stored and its file moved.
            if (e.code == QStringLiteral("DD") && e.pays == 3)
                maj.Stopper();
        };
        const auto bilans = maj.Importer(1);
        // BB, CC and DD each give one result; EE is never started.
        QCOMPARE(bilans.size(), size_t(3));
        QVERIFY(!maj.EnCours());
        QVERIFY(a.Ancien("AA") && a.Source("AA"));
        for (const char* c : {"BB", "CC", "DD"}) {
            QCOMPARE(Compte(a.db, QStringLiteral("SELECT count(*) FROM GNS_%1").arg(c)), 3);
            QVERIFY(a.DansOld(c));
        }
        QVERIFY(a.Ancien("EE") && a.Source("EE"));
        QCOMPARE(messages.last(), QStringLiteral("Importation stoppée."));
    }

    // "Annuler" in the middle of a file: that country keeps its old table and its file,
    // the following ones are not touched.
    void annuler()
    {
        Atlas a("annuler");
        // 2000 lines give the hook room to cancel halfway through BB.
        a.Fichier("BB", 2000);
        a.Fichier("CC", 3);
        a.Fichier("AA", 3);
        QStringList messages;
        TMajBaseGns maj(a.db, a.sources);
        maj.SurMessage = [&](const QString& m) { messages << m; };
        maj.SurProgression = [&](const EtatMajGns& e) {
            if (e.code == QStringLiteral("BB") && e.ligne >= 1000)
                maj.Annuler();
        };
        const auto bilans = maj.Importer(0);
        // Countries run in order AA, BB, CC, not the order the files were written, so AA is done
        // before BB is cancelled.
        QCOMPARE(bilans.size(), size_t(2));
        QCOMPARE(int(bilans[1].issue), int(BilanFichierGns::Issue::Annule));
        QCOMPARE(Compte(a.db, "SELECT count(*) FROM GNS_AA"), 3);
        QVERIFY(a.Ancien("BB") && a.Source("BB") && !a.DansOld("BB"));
        QVERIFY(a.Ancien("CC") && a.Source("CC"));
        QVERIFY(messages.contains("\"" + QDir(a.sources).filePath("bb.txt") + "\" => importation annulée."));
        // After the cancel, BB's order index exists exactly once.
        QCOMPARE(Compte(a.db, "SELECT count(*) FROM sqlite_master WHERE name = 'GNS_BB_IdCodePaysNom'"), 1);
    }

    // A hook that throws (the program failing mid-file) leaves the country as it was.
    void erreurPendantLeFichier()
    {
        Atlas a("erreur");
        a.Fichier("AA", 1000);
        TMajBaseGns maj(a.db, a.sources);
        maj.SurProgression = [&](const EtatMajGns& e) {
            if (e.ligne >= 512)
                throw std::runtime_error("panne");
        };
        // The exception leaves Importer unchanged, and AA keeps its old table and file.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, maj.Importer(0));
        QVERIFY(a.Ancien("AA") && a.Source("AA"));
        QVERIFY(!maj.EnCours());
    }

    // The program killed in the middle of the second country: the first is new, the
    // second and third are old, and the file is a sound database.
    void programmeTue()
    {
        Atlas a("tue");
        a.Fichier("AA", 50);
        a.Fichier("BB", 5000);
        a.Fichier("CC", 50);
        QProcess p;
        // GNS_MAJ_ENFANT is the child program's path; the arguments give the database, sources,
        // settings file, log folder and the code BB.
        p.start(QStringLiteral(GNS_MAJ_ENFANT), {a.base, a.sources, a.env.fichier, a.env.journal, QStringLiteral("BB")});
        QByteArray lu;
        // Waits up to 1200 times 100 ms for "EN COURS", and gives up early if the child has
        // exited.
        for (int i = 0; i < 1200 && !lu.contains("EN COURS\n"); ++i) {
            if (p.state() == QProcess::NotRunning)
                break;
            p.waitForReadyRead(100);
            lu += p.readAllStandardOutput();
        }
        // The child is killed without any cleanup of its own.
        p.kill();
        p.waitForFinished(30000);
        QVERIFY2(lu.contains("EN COURS\n"), lu.constData());
        QCOMPARE(Compte(a.db, "PRAGMA integrity_check") == -1, false);
        QSqlQuery q(a.db);
        QVERIFY(q.exec("PRAGMA integrity_check") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        // AA was finished before the kill, so its 50 places stay.
        QCOMPARE(Compte(a.db, "SELECT count(*) FROM GNS_AA"), 50);
        QVERIFY(a.DansOld("AA"));
        QVERIFY(a.Ancien("BB") && a.Source("BB"));
        QVERIFY(a.Ancien("CC") && a.Source("CC"));
    }

    // ---- Import into the own places ------------------------------------------------

    void importLieux_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<QList<int>>("reponses"); // 1 yes, 0 no
        QTest::addColumn<QStringList>("lieux");
        QTest::addColumn<int>("ignorees");
        QTest::addColumn<QString>("vu");          // a box that must have been shown
        // Four lines: Saint-Étienne, the same name in lower case, an unreadable latitude, and
        // Paris 03 with longitude "-730".
        const QByteArray lignes = Entete + "\n" + Ligne("485112", "22055", "Saint-Étienne") + "\n"
            + Ligne("485112", "22055", "saint-étienne") + "\n" + Ligne("DMS_LAT", "22055", "X") + "\n"
            + Ligne("100000", "-730", "Paris 03") + "\n";
        // The user refuses at the first question, so nothing is imported.
        QTest::addRow("refus") << lignes << QList<int>{0} << QStringList{} << 0 << "Confirmez-vous l'importation du fichier";
        // The count of 4 includes the lines later ignored.
        QTest::addRow("refus du nombre") << lignes << QList<int>{1, 0} << QStringList{} << 0 << "contient 4 lieux à importer";
        QTest::addRow("vide") << Entete + "\n" << QList<int>{} << QStringList{} << 0 << "Fichier vide, aucune ville trouvée!";
        // Two lines are ignored, the duplicate and the bad latitude; the answers are yes, yes,
        // then no to showing further errors.
        QTest::addRow("import, erreurs montrées une fois")
            << lignes << QList<int>{1, 1, 0} << QStringList{"PARIS 03 1000N 00007O", QString::fromUtf8("SAINT-ÉTIENNE 4851N 00220E")} << 2
            << "2 lignes ont été ignorées lors de l'importation.\nConsultez \"Afficher les messages...\" du menu \"Outils\"";
    }
    void importLieux()
    {
        QFETCH(QByteArray, fichier);
        QFETCH(QList<int>, reponses);
        QFETCH(QStringList, lieux);
        QFETCH(int, ignorees);
        QFETCH(QString, vu);
        BacASableBases env;
        // The person database is created where TMdAstro looks for its template.
        CreeBaseAstro(env.Modele());
        // The user answers the questions in turn (yes when the list runs out).
        MessagerieEnregistreuse r;
        // Yes is the answer once the listed answers run out.
        r.reponseQuestion = ReponseMessage::Oui;
        for (int x : reponses)
            r.reponsesSuivantes << (x ? ReponseMessage::Oui : ReponseMessage::Non);
        // r replaces boites_ for this test and is swapped back at the end.
        InstallerMessagerie(&r);
        {
            TMdAstro md({env.documents, env.programme});
            md.MdAstroCreate();
            // The country FRAN must exist for Lieu rows that refer to it.
            QSqlQuery(md.Base()).exec("INSERT INTO Pays (IdPays, Nom) VALUES ('FRAN', 'France')");
            const QString chemin = env.dossier.filePath("fr.txt");
            Ecrit(chemin, fichier);
            TImportLieuGns imp(md);
            QList<bool> etats;
            // SurEnCours reports true at the start and false at the end; message boxes are off
            // while the import runs.
            imp.SurEnCours = [&](bool e) {
                etats << e;
                QCOMPARE(md.MessagesActifs(), !e);
            };
            const BilanImportLieuGns b = imp.Importer(chemin, "FRAN");
            QVERIFY(md.MessagesActifs());
            // No call at all when the import is refused before it starts.
            QVERIFY(etats.isEmpty() || etats == (QList<bool>{true, false}));
            QCOMPARE(b.ignorees, ignorees);
            QStringList stockes;
            QSqlQuery q(md.Base());
            q.exec("SELECT Nom, Latitude, LatNord, Longitude, LongEst FROM Lieu WHERE IdPays = 'FRAN' ORDER BY Nom");
            while (q.next())
                stockes << QStringLiteral("%1 %2%3 %4%5").arg(q.value(0).toString(), q.value(1).toString(),
                                                               q.value(2).toBool() ? "N" : "S", q.value(3).toString(),
                                                               q.value(4).toBool() ? "E" : "O");
            // Names here keep accents and hyphens, as in SAINT-ÉTIENNE, and "-730" is stored as
            // 00007 west.
            QCOMPARE(stockes, lieux);
            QVERIFY2(r.Textes().join('|').contains(vu), qPrintable(r.Textes().join('|')));
            // The second error was not shown once the user said no.
            QVERIFY(r.Textes().filter(QStringLiteral("Afficher les prochaines erreurs")).size() <= 1);
        }
        // Restores the recorder shared by the other tests.
        InstallerMessagerie(&boites_);
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestGns)
#include "gns_test.moc"
