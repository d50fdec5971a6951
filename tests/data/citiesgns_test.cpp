// The atlas converter: the ISO → GNS country table, degrees cut to the second, and a
// small town list carried through the converter and the program's own GNS update.
#include "bacasablebases.h"

#include "conversion.h"
#include "data/gnsbase.h"
#include "data/gnsmaj.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace kelvarinth;
using namespace kelvarinth::citiesgns;
using namespace kelvarinth::test;

// Qt Test runs the private slots in the order they are declared, and it feeds each slot ending in
// _data to the slot of the same name without the suffix, one row at a time.
class TestCitiesGns : public QObject {
    Q_OBJECT

private slots:
    void fips_data()
    {
        // Each row gives an ISO alpha-2 code, a first-level division (empty when there is none)
        // and the GNS code the table must return; an empty expected code means the table has no
        // code for it.
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("admin1");
        QTest::addColumn<QString>("fips");
        // ISO codes that are another country's GNS code.
        QTest::addRow("Australie") << "AU" << "" << "AS";
        // AT maps to AU, which is itself Australia's ISO code, and the next rows cross over the
        // same way, so a lookup that echoed the ISO code would fail them.
        QTest::addRow("Autriche") << "AT" << "" << "AU";
        QTest::addRow("Royaume-Uni") << "GB" << "" << "UK";
        QTest::addRow("Gabon") << "GA" << "" << "GB";
        QTest::addRow("Chine") << "CN" << "" << "CH";
        QTest::addRow("Suisse") << "CH" << "" << "SZ";
        QTest::addRow("Eswatini") << "SZ" << "" << "WZ";
        QTest::addRow("Allemagne") << "DE" << "" << "GM";
        QTest::addRow("Gambie") << "GM" << "" << "GA";
        QTest::addRow("Espagne") << "ES" << "" << "SP";
        QTest::addRow("Salvador") << "SV" << "" << "ES";
        QTest::addRow("Russie") << "RU" << "" << "RS";
        QTest::addRow("Serbie") << "RS" << "" << "RI";
        QTest::addRow("Israël") << "IL" << "" << "IS";
        QTest::addRow("Islande") << "IS" << "" << "IC";
        QTest::addRow("Vietnam") << "VN" << "" << "VM";
        QTest::addRow("Kosovo") << "XK" << "" << "KV";
        QTest::addRow("États-Unis") << "US" << "" << "US";
        QTest::addRow("France") << "FR" << "" << "FR";
        // Entities joined or split.
        QTest::addRow("Åland avec la Finlande") << "AX" << "" << "FI";
        // Bonaire is given a division, SE, yet still maps to NL: a division changes the answer
        // only for the countries the table splits.
        QTest::addRow("Bonaire avec les Pays-Bas") << "BQ" << "SE" << "NL";
        // For PS the division picks the code: GZ gives GZ, WE gives WE, and no division falls back
        // to WE.
        QTest::addRow("Gaza") << "PS" << "GZ" << "GZ";
        QTest::addRow("Cisjordanie") << "PS" << "WE" << "WE";
        QTest::addRow("Palestine sans division") << "PS" << "" << "WE";
        // SJ is split by numeric division: 21 gives SV and 22 gives JN.
        QTest::addRow("Svalbard") << "SJ" << "21" << "SV";
        QTest::addRow("Jan Mayen") << "SJ" << "22" << "JN";
        // A division that has no line of its own keeps the country's plain code.
        QTest::addRow("division sans ligne") << "FR" << "11" << "FR";
        // An unknown code, and UM, which has no GNS code, both give an empty string rather than an
        // error.
        QTest::addRow("pays inconnu") << "ZZ" << "" << "";
        QTest::addRow("îles mineures américaines") << "UM" << "" << "";
    }
    void fips()
    {
        QFETCH(QString, iso);
        QFETCH(QString, admin1);
        QFETCH(QString, fips);
        // The table is read again from the TSV path compiled into the test for every row, then
        // queried by ISO code and division.
        QCOMPARE(TableIsoFips::Lit(QStringLiteral(ISO_FIPS_TSV)).Fips(iso, admin1), fips);
    }

    // Every ISO country but UM has a code, and no two countries share one except the
    // two that join another.
    void tableComplete()
    {
        const TableIsoFips t = TableIsoFips::Lit(QStringLiteral(ISO_FIPS_TSV));
        QFile f(QStringLiteral(ISO_3166_JSON));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A file that fails to parse gives an empty array, and the size check below then fails.
        const QJsonArray pays = QJsonDocument::fromJson(f.readAll()).object().value("3166-1").toArray();
        // Requiring at least 249 countries catches a truncated or wrong ISO file.
        QVERIFY(pays.size() >= 249);
        QStringList manquants;
        for (const QJsonValue& p : pays) {
            const QString iso = p.toObject().value("alpha_2").toString();
            // Called with one argument, Fips looks up the country without a division.
            if (t.Fips(iso).isEmpty())
                manquants << iso;
        }
        // UM must be the only country left without a code.
        QCOMPARE(manquants, QStringList{"UM"});
        QHash<QString, QStringList> parCode;
        // The ISO codes are grouped by the GNS code they map to, so that any code shared by two
        // countries shows up.
        for (const QString& iso : t.CodesIso())
            parCode[t.Fips(iso)] << iso;
        for (auto it = parCode.cbegin(); it != parCode.cend(); ++it) {
            // FI and NL are the only shared codes allowed; the expected lists assume CodesIso
            // gives AX before FI and BQ before NL.
            if (it.key() == "FI")
                QCOMPARE(it.value(), (QStringList{"AX", "FI"}));
            else if (it.key() == "NL")
                QCOMPARE(it.value(), (QStringList{"BQ", "NL"}));
            else
                QVERIFY2(it.value().size() == 1, qPrintable(it.key() + ": " + it.value().join(' ')));
        }
        // Nom takes a GNS code, not an ISO code, as GZ shows.
        QCOMPARE(t.Nom("US"), QStringLiteral("United States"));
        QCOMPARE(t.Nom("GZ"), QStringLiteral("Gaza Strip"));
    }

    void dms_data()
    {
        QTest::addColumn<QString>("decimal");
        // limite is the largest absolute value allowed: 90 for a latitude, 180 for a longitude.
        QTest::addColumn<int>("limite");
        QTest::addColumn<QString>("dms");
        // 48.85341° is 48° 51' 12.276"; the seconds are cut rather than rounded and written after
        // two-digit minutes: 485112.
        QTest::addRow("Paris latitude") << "48.85341" << 90 << "485112";
        // Degrees are not padded: 2.3488° is 2° 20' 55.68", written as 22055.
        QTest::addRow("Paris longitude") << "2.3488" << 180 << "22055";
        QTest::addRow("São Paulo latitude") << "-23.5475" << 90 << "-233251";
        QTest::addRow("São Paulo longitude") << "-46.63611" << 180 << "-463809";
        QTest::addRow("zéro") << "0" << 90 << "00000";
        // Minus zero loses its sign, while -0.5 keeps it even though its degrees are 0.
        QTest::addRow("moins zéro") << "-0.0" << 90 << "00000";
        QTest::addRow("demi-degré sud") << "-0.5" << 90 << "-03000";
        // 0.000277777 × 3600 = 0.9999972", cut to 0 seconds; the next row gives 0.00027778 × 3600
        // = 1.000008", which is 1 second.
        QTest::addRow("juste sous une seconde") << "0.000277777" << 90 << "00000";
        QTest::addRow("juste au-dessus d'une seconde") << "0.00027778" << 90 << "00001";
        QTest::addRow("pôle") << "90" << 90 << "900000";
        // The limit is inclusive, so -180.000 is accepted.
        QTest::addRow("antiméridien") << "-180.000" << 180 << "-1800000";
        // A value past the limit, exponent notation, text, an empty string and a malformed number
        // all give an empty string.
        QTest::addRow("au-delà du pôle") << "90.0001" << 90 << "";
        QTest::addRow("exposant") << "1e5" << 180 << "";
        QTest::addRow("texte") << "abc" << 90 << "";
        QTest::addRow("vide") << "" << 90 << "";
        QTest::addRow("deux points") << "1.2.3" << 90 << "";
    }
    void dms()
    {
        QFETCH(QString, decimal);
        QFETCH(int, limite);
        QFETCH(QString, dms);
        QCOMPARE(DmsDepuisDecimal(decimal, limite), dms);
    }

    // A town list through the converter and the GNS update, as the set-up builds the atlas.
    void chaineComplete()
    {
        // The sandbox provides the temporary folder that holds the input, the source files and the
        // atlas.
        BacASableBases env;
        struct V { const char* nom; const char* lat; const char* lng; const char* pays; const char* admin1; };
        // The 18 towns cover two places named Paris in the same division, two São Paulo in
        // different countries, every split or joined entity from the table, a name in Greek script
        // and the unknown country ZZ.
        const V villes[] = {
            {"Paris", "48.85341", "2.3488", "FR", "11"},
            {"Paris 03 Temple", "48.86301", "2.36097", "FR", "11"},
            {"Saint-Étienne", "45.43389", "4.39", "FR", "84"},
            {"New York City", "40.71427", "-74.00597", "US", "NY"},
            {"São Paulo", "-23.5475", "-46.63611", "BR", "27"},
            {"São Paulo", "38.7125", "-9.14306", "PT", "14"},
            {"Vienna", "48.20849", "16.37208", "AT", "09"},
            {"Zürich", "47.36667", "8.55", "CH", "ZH"},
            {"Łódź", "51.75", "19.46667", "PL", "74"},
            {"Hà Nội", "21.0245", "105.84117", "VN", "44"},
            {"Gaza", "31.50161", "34.46672", "PS", "GZ"},
            {"Ramallah", "31.89964", "35.20422", "PS", "WE"},
            {"Longyearbyen", "78.22334", "15.64689", "SJ", "21"},
            {"Olonkinbyen", "70.92208", "-8.71773", "SJ", "22"},
            {"Mariehamn", "60.09726", "19.93481", "AX", "212"},
            {"Kralendijk", "12.15", "-68.26667", "BQ", "BO"},
            {"Αθήνα", "37.98376", "23.72784", "GR", "ESYE31"},
            {"Nulle part", "12", "34", "ZZ", ""},
        };
        QJsonArray json;
        for (const V& v : villes)
            json.append(QJsonObject{{"name", QString::fromUtf8(v.nom)}, {"lat", v.lat}, {"lng", v.lng},
                                    {"country", v.pays}, {"admin1", v.admin1}, {"admin2", ""}});
        // Convertit reads a path, so the list is written out to a file first.
        const QString entree = env.dossier.filePath("cities.json");
        QFile f(entree);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(json).toJson());
        f.close();
        const QString sources = env.dossier.filePath("sources");
        const TableIsoFips table = TableIsoFips::Lit(QStringLiteral(ISO_FIPS_TSV));
        // Convertit writes its GNS source files under sources and returns what it counted.
        const BilanConversion b = Convertit(entree, table, sources);
        QCOMPARE(b.villes, 18);
        // 17 of 18 are written: ZZ has no code, so it is counted in paysInconnus instead.
        QCOMPARE(b.ecrites, 17);
        QCOMPARE(b.nomsAcceptes, 16); // the Greek name is left for the name rule to refuse
        QCOMPARE(b.paysInconnus.at("ZZ"), 1);

        QList<PaysGns> pays;
        QFile liste(sources + "/g_pays.tsv");
        QVERIFY(liste.open(QIODevice::ReadOnly));
        const QList<QByteArray> lignes = liste.readAll().trimmed().split('\n');
        for (qsizetype i = 1; i < lignes.size(); ++i) {
            const QList<QByteArray> c = lignes[i].split('\t');
            pays.append({QString::fromUtf8(c[0]), QString::fromUtf8(c[1])});
        }
        QStringList codes;
        for (const PaysGns& p : pays)
            codes << p.code;
        // One entry per GNS code met, sorted, each appearing once: AX lands under FI and BQ under
        // NL, and GR is listed although its only town is not found later.
        QCOMPARE(codes, (QStringList{"AU", "BR", "FI", "FR", "GR", "GZ", "JN", "NL", "PL", "PO", "SV", "SZ", "US", "VM", "WE"}));

        const QString base = env.dossier.filePath("atlas.db");
        // The empty atlas is built from the country list, then the updater imports every source
        // file into it.
        CreeBaseGns(base, pays);
        QSqlDatabase db = OuvreConnexionGns(base, "chaine");
        {
            TMajBaseGns maj(db, sources);
            for (const BilanFichierGns& r : maj.Importer(0))
                QCOMPARE(int(r.issue), int(BilanFichierGns::Issue::Importe));
        }
        // un gives the first place in the country whose name starts with nom, formatted as name,
        // latitude with N or S, and longitude with E or O; it gives an empty string when nothing
        // is found.
        auto un = [&](const char* code, const char* nom) {
            const auto l = LieuxGnsCommencantPar(db, code, nom);
            if (l.empty())
                return QString();
            return QStringLiteral("%1 %2%3 %4%5").arg(l[0].nom, l[0].latitude, l[0].latNord ? "N" : "S", l[0].longitude,
                                                      l[0].longEst ? "E" : "O");
        };
        // Names come back in upper case and coordinates are cut to minutes: 48.85341 gives 4851N
        // and 2.3488 gives 00220E, with the longitude padded to three degree digits.
        QCOMPARE(un("FR", "PARIS"), QStringLiteral("PARIS 4851N 00220E"));
        // Both Paris rows begin with PARIS.
        QCOMPARE(LieuxGnsCommencantPar(db, "FR", "PARIS").size(), size_t(2));
        // Accents are dropped, the hyphen becomes a space and Saint becomes ST.
        QCOMPARE(un("FR", "ST ETIENNE"), QStringLiteral("ST ETIENNE 4526N 00423E"));
        // -74.00597 is west, shown with O.
        QCOMPARE(un("US", "NEW YORK"), QStringLiteral("NEW YORK CITY 4042N 07400O"));
        QCOMPARE(un("BR", "SAO PAULO"), QStringLiteral("SAO PAULO 2332S 04638O"));
        QCOMPARE(un("PO", "SAO PAULO"), QStringLiteral("SAO PAULO 3842N 00908O"));
        QCOMPARE(un("AU", "VIENNA"), QStringLiteral("VIENNA 4812N 01622E"));
        QCOMPARE(un("SZ", "ZURICH"), QStringLiteral("ZURICH 4722N 00833E"));
        QCOMPARE(un("PL", "LODZ"), QStringLiteral("LODZ 5145N 01928E"));
        QCOMPARE(un("VM", "HA NOI"), QStringLiteral("HA NOI 2101N 10550E"));
        QCOMPARE(un("GZ", "GAZA"), QStringLiteral("GAZA 3130N 03428E"));
        QCOMPARE(un("WE", "RAMALLAH"), QStringLiteral("RAMALLAH 3153N 03512E"));
        QCOMPARE(un("SV", "LONGYEARBYEN"), QStringLiteral("LONGYEARBYEN 7813N 01538E"));
        QCOMPARE(un("JN", "OLONKINBYEN"), QStringLiteral("OLONKINBYEN 7055N 00843O"));
        QCOMPARE(un("FI", "MARIEHAMN"), QStringLiteral("MARIEHAMN 6005N 01956E"));
        QCOMPARE(un("NL", "KRALENDIJK"), QStringLiteral("KRALENDIJK 1209N 06816O"));
        // The Greek-script name yields no place in GR.
        QCOMPARE(LieuxGnsCommencantPar(db, "GR", "").size(), size_t(0));
        // The name is kept and every handle is released before removeDatabase, because Qt warns
        // and leaves the connection in place while a QSqlDatabase still refers to it.
        const QString n = db.connectionName();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(n);
    }
};

QTEST_GUILESS_MAIN(TestCitiesGns)
#include "citiesgns_test.moc"
