// Standalone driver of the GNS fuzz target for builds without libFuzzer (the project is
// built with g++): it feeds the target seed files and random mutations of them for a
// bounded number of rounds and seconds, and every few rounds runs the program's GNS
// update on the mutated file to check that no place already stored is lost: the other
// country keeps all its places, and the updated one holds either its old places or
// exactly those the update reports.
//   gns_fuzz_driver [rounds] [seconds]
#include "data/gnsbase.h"
#include "data/gnsmaj.h"
#include "settings/fmreg.h"
#include "settings/journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

// The fuzz target's entry point, called here once per input exactly as libFuzzer would call it;
// its return value is ignored, so only an abort inside the target stops the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille);

using namespace kelvarinth;

namespace {

// Builds one tab-separated row of 26 fields, each holding its own index as text, then puts the
// latitude in field 5, the longitude in 6 and the name in 24, which are the DMS_LAT, DMS_LONG and
// FULL_NAME_ND columns of the seeds' header. For example, Ligne("485112", "22055", "Paris") gives
// "0\t1\t2\t3\t4\t485112\t22055\t7 ... 23\tParis\t25".
QByteArray Ligne(const QByteArray& lat, const QByteArray& lon, const QByteArray& nom)
{
    QList<QByteArray> c;
    for (int i = 0; i < 26; ++i)
        c << QByteArray::number(i);
    c[5] = lat;
    c[6] = lon;
    c[24] = nom;
    return c.join('\t');
}

// Four seeds: a plain LF file with two places; a BOM with CRLF endings and a name in double
// parentheses; a latitude that is the column's own title, a name byte that is not valid UTF-8, a
// three-field row and a UTF-8 name; and a 20000-byte name next to a longitude of -1800000.
std::vector<QByteArray> Graines()
{
    // Twenty-six column titles, the same count of fields that Ligne writes for each row.
    const QByteArray entete = "RC\tUFI\tUNI\tLAT\tLONG\tDMS_LAT\tDMS_LONG\tMGRS\tJOG\tFC\tDSG\tPC\tCC1\tADM1\tADM2\tPOP\t"
                              "ELEV\tCC2\tNT\tLC\tSHORT_FORM\tGENERIC\tSORT_NAME\tFULL_NAME\tFULL_NAME_ND\tMODIFY_DATE";
    return {
        entete + "\n" + Ligne("485112", "22055", "Paris") + "\n" + Ligne("-334512", "1512030", "Sydney") + "\n",
        "\xEF\xBB\xBF" + entete + "\r\n" + Ligne("452600", "42300", "Saint-Etienne") + "\r\n"
            + Ligne("100000", "-730", "((Old Town))") + "\r\n",
        entete + "\n" + Ligne("DMS_LAT", "22055", "Montr\xe9" "al") + "\n1\t2\t3\n"
            + Ligne("485112", "22055", "Gro\xc3\x9f" "bottwar Paris 03") + "\n",
        entete + "\n" + Ligne("485112", "22055", QByteArray(20000, 'A')) + "\n" + Ligne("5", "-1800000", "Bord") + "\n",
    };
}

// Applies 1 to 8 edits to a copy of the seed, each of one of nine kinds chosen at random.
QByteArray Mute(QByteArray d, std::mt19937& g)
{
    // Field and line separators, a sign, digits, parentheses, a quote and NUL, the characters the
    // seeds use to build coordinates and names.
    static const char speciaux[] = {'\t', '\n', '\r', '-', '0', '9', ' ', '(', ')', '\'', '\0'};
    std::uniform_int_distribution<int> octet(0, 255);
    const int n = 1 + int(g() % 8);
    for (int i = 0; i < n; ++i) {
        // For a non-empty input the position lies in [0, size); for an empty one it is 0, so
        // inserts and truncation stay valid.
        const qsizetype pos = d.isEmpty() ? 0 : qsizetype(g() % std::uint32_t(d.size()));
        switch (g() % 9) {
        case 0: if (!d.isEmpty()) d[pos] = char(octet(g)); break;
        case 1: d.insert(pos, speciaux[g() % sizeof speciaux]); break;
        // QByteArray::remove stops at the end, so a length that runs past it only removes the
        // tail.
        case 2: if (!d.isEmpty()) d.remove(pos, 1 + qsizetype(g() % 16)); break;
        // Up to 40000 copies of one byte, twice the length of the longest name among the seeds.
        case 3: d.insert(pos, QByteArray(1 + int(g() % 40000), char(octet(g)))); break;     // long runs
        case 4: d.insert(pos, "\xEF\xBB\xBF"); break;                                       // stray BOM
        case 5: d.insert(pos, QByteArray("\xC3\xA9\xE2\x80\x99\xF0\x9F\x98\x80\xC3")); break; // UTF-8, broken too
        // Keeps only the first pos bytes, which can end the file in the middle of a row.
        case 6: d.truncate(pos); break;
        // Appends up to 200 bytes copied from pos; mid stops at the end of the data.
        case 7: d += d.mid(pos, 1 + qsizetype(g() % 200)); break;
        default: {
            QByteArray r(1 + int(g() % 64), '\0');
            for (char& c : r)
                c = char(octet(g));
            d.insert(pos, r);
        }
        }
    }
    return d;
}

// Temporary sandbox shared by all updates: the settings store and journal are redirected into it
// before the GNS database is created there with countries AA and BB, their place tables and order
// indexes. GNS_AA gets three places and GNS_BB starts empty.
struct Base {
    QTemporaryDir tmp;
    QString fichier, sources;
    QSqlDatabase db;
    Base()
    {
        TFmReg::RedirigerMagasin(tmp.filePath("reglages.ini"));
        RedirigerJournal(tmp.filePath("journal"));
        QDir().mkpath(tmp.filePath("journal"));
        fichier = tmp.filePath("gns.db");
        sources = tmp.filePath("sources");
        QDir().mkpath(sources);
        CreeBaseGns(fichier, {{"AA", "Aaa"}, {"BB", "Bbb"}});
        db = OuvreConnexionGns(fichier, "fuzz");
        QSqlQuery q(db);
        for (const char* c : {"AA", "BB"}) {
            CreeTableLieuxGns(db, c);
            CreeIndexOrdreGns(db, c);
        }
        // The three AA places that every check in main expects to find again after each update.
        q.exec("INSERT INTO GNS_AA (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) VALUES ('UN', '0100', '00100', 1, 1, 'AA'), "
               "('DEUX', '0200', '00200', 0, 1, 'AA'), ('TROIS', '0300', '00300', 1, 0, 'AA')");
    }
    // Row count of a table, or -1 when the query returns no row, which then fails the AA check in
    // main.
    qint64 Compte(const char* table)
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table)));
        return q.next() ? q.value(0).toLongLong() : -1;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // std::atol gives 0 for text that is not a number, so such an argument runs no rounds.
    const long tours = argc > 1 ? std::atol(argv[1]) : 2000;
    const long secondes = argc > 2 ? std::atol(argv[2]) : 30;
    // Fixed seed: the same arguments give the same inputs in the same order, unless the time limit
    // stops the run sooner.
    std::mt19937 g(20240611);
    const std::vector<QByteArray> graines = Graines();
    // A single database for the whole run, so each update starts from the places the previous ones
    // left in GNS_BB.
    Base base;
    QElapsedTimer t;
    t.start();
    long fait = 0;
    long majs = 0;
    // Stops at whichever comes first, the round count or the time limit.
    for (; fait < tours && t.elapsed() < secondes * 1000; ++fait) {
        // The first rounds feed the four seeds unchanged and in order; after that each round
        // mutates a seed picked at random.
        QByteArray d = fait < long(graines.size()) ? graines[size_t(fait)] : Mute(graines[g() % graines.size()], g);
        // From round 6 on, every third round (6, 9, 12 ...) replaces the input with 0 to 4095
        // random bytes; round 3 is still a seed and is not replaced.
        if (fait % 3 == 0 && fait >= long(graines.size())) {
            d.resize(qsizetype(g() % 4096));
            for (char& c : d)
                c = char(g());
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(d.constData()), std::size_t(d.size()));
        // Rounds 0, 10, 20 ... also run the update on the same bytes, so round 0 imports the first
        // seed unchanged.
        if (fait % 10 == 0) {
            const qint64 avant = base.Compte("GNS_BB");
            QFile f(QDir(base.sources).filePath("bb.txt"));
            // Exit code 3 separates a failure to write the source file from lost places, which
            // give 1.
            if (!f.open(QIODevice::WriteOnly) || f.write(d) != d.size())
                return 3;
            f.close();
            TMajBaseGns maj(base.db, base.sources);
            const auto bilans = maj.Importer(1);
            const qint64 apres = base.Compte("GNS_BB");
            // Counts as imported only when there is exactly one report and its outcome is Importe.
            const bool importe = bilans.size() == 1 && bilans[0].issue == BilanFichierGns::Issue::Importe;
            // AA must still hold its 3 places. BB must hold exactly the reported inserts when the
            // file was imported, and must be unchanged otherwise: with avant = 5, an import that
            // reports 2 inserts needs apres = 2, and a refused file needs apres = 5.
            if (base.Compte("GNS_AA") != 3 || (importe ? apres != bilans[0].inseres : apres != avant)) {
                std::fprintf(stderr, "Tour %ld : lieux perdus (AA %lld, BB %lld → %lld)\n", fait,
                             static_cast<long long>(base.Compte("GNS_AA")), static_cast<long long>(avant),
                             static_cast<long long>(apres));
                return 1;
            }
            // Counts only the updates that passed the check.
            ++majs;
        }
    }
    std::printf("%ld fichiers lus, %ld mises à jour, en %lld ms\n", fait, majs, static_cast<long long>(t.elapsed()));
    // Reached only when every round passed, since every failure returns earlier.
    std::printf("1 passed, 0 failed\n");
    return 0;
}
