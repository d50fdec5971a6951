// Standalone driver of the old-edition record readers' fuzz target for builds without
// libFuzzer (the project is built with g++): seed records of every format and random
// mutations of them, for a bounded number of rounds and seconds. Every few rounds the
// mutated file is imported into a database of its own to check that every record is
// accounted for and that nothing but persons (or places) is added.
//   anciens_fuzz_driver [rounds] [seconds]
#include "data/anciennes/formatsdos.h"
#include "data/anciennes/importancien.h"
#include "data/mdastro.h"
#include "data/schema.h"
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
#include <cstdlib>
#include <random>
#include <vector>

// The target from anciens_fuzz.cpp, called directly for each input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille);

using namespace kelvarinth;

namespace {

// Builds a counted field: one byte holding the text's length, then the text padded with spaces or
// cut to capacite bytes. For example, Comptee("Jean", 15) gives 16 bytes: the byte 4, the four
// letters and 11 spaces.
QByteArray Comptee(const QByteArray& texte, int capacite)
{
    QByteArray r(1, char(texte.size()));
    r += (texte + QByteArray(capacite, ' ')).left(capacite);
    return r;
}

// A seed record for format 0, built field by field with counted strings.
QByteArray Coo()
{
    QByteArray r("\0\0\1", 3);
    r += Comptee("DUPONT", 15) + Comptee("Jean", 15) + Comptee("17/05/1990", 10) + Comptee("14:30", 5);
    r += Comptee("48:52", 5) + Comptee("002:20", 6) + QByteArray("\0\0", 2);
    r += Comptee("45:45", 5) + Comptee("004:51", 6) + QByteArray("\1\1", 2) + Comptee("Note", 60);
    return r;
}

QByteArray Co2()
{
    QByteArray r("\3\1", 2);
    r += Comptee("DURAND", 20) + Comptee("Marie", 20) + Comptee("", 20) + Comptee("17051990", 8) + Comptee("1430", 4);
    r += Comptee("17051990", 8) + Comptee("1230", 4) + QByteArray(6, '\0');
    r += Comptee("PARIS", 26) + Comptee("France", 21) + Comptee("4852", 4) + Comptee("00220", 5) + QByteArray("\0\0", 2);
    r += Comptee("LYON", 26) + Comptee("FRANCE", 21) + Comptee("4545", 4) + Comptee("00451", 5) + QByteArray("\0\0", 2);
    r += Comptee("Astrologue", 25) + Comptee("", 25) + Comptee("", 44) + Comptee("MARIE", 8) + Comptee("", 60);
    return r;
}

QByteArray Vi2()
{
    return Comptee("PARIS", 26) + Comptee("4852", 4) + Comptee("00220", 5) + QByteArray("\0\0\0\0", 4);
}

QByteArray Vetera()
{
    QByteArray r("\xFF\xFF\x00\x64", 4);
    r += QByteArray("\x90LODIE         ", 15) + QByteArray("anne           ", 15);
    r += "050619700930485200220454500451";
    // Pads the seed to TailleVetera. The target requires any shorter file to be NonReconnu, so
    // without this padding the seed would never reach the reader.
    r.resize(TailleVetera, '\0');
    return r;
}

std::vector<QByteArray> Graines()
{
    // Each seed starts with the format byte that the target reduces modulo 4. The Coo and Vi2
    // seeds hold two records each, so the target's record loop runs more than once.
    return {QByteArray(1, '\0') + Coo() + Coo(), QByteArray(1, '\1') + Co2(), QByteArray(1, '\2') + Vi2() + Vi2(),
            QByteArray(1, '\3') + Vetera()};
}

// Applies one to six random edits. Every edit starts at index 1 or later, so the format byte at
// index 0 is never changed.
QByteArray Mute(QByteArray d, std::mt19937& g)
{
    std::uniform_int_distribution<int> octet(0, 255);
    const int n = 1 + int(g() % 6);
    for (int i = 0; i < n; ++i) {
        // When the data is one byte long, pos is 1. In-place edits are then skipped, truncation
        // does nothing, and insertion appends.
        const qsizetype pos = d.size() <= 1 ? 1 : 1 + qsizetype(g() % std::uint32_t(d.size() - 1));
        switch (g() % 7) {
        case 0: if (pos < d.size()) d[pos] = char(octet(g)); break;
        case 1: if (pos < d.size()) d[pos] = char(g() % 2 ? 0xFF : 0x00); break;          // length bytes at the extremes
        case 2: if (pos < d.size()) d.remove(pos, 1 + qsizetype(g() % 16)); break;
        case 3: d.truncate(pos); break;
        // Appends a copy of up to 400 bytes taken after the format byte. mid clips the copy to the
        // data's end.
        case 4: d += d.mid(1, 1 + qsizetype(g() % 400)); break;
        case 5: if (pos < d.size()) d[pos] = char('0' + g() % 10); break;                  // digits out of range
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

// Returns the row count of a table, or -1 if the query yields no row. The table name is pasted
// into the SQL, and it is only ever given literals here.
qint64 Compte(TMdAstro& md, const char* table)
{
    QSqlQuery q(md.Base());
    q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table)));
    return q.next() ? q.value(0).toLongLong() : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long tours = argc > 1 ? std::atol(argv[1]) : 3000;
    const long secondes = argc > 2 ? std::atol(argv[2]) : 30;
    // A fixed seed makes runs with the same arguments produce the same sequence of inputs.
    std::mt19937 g(20261213);
    const std::vector<QByteArray> graines = Graines();
    QTemporaryDir tmp;
    // Settings, journal and database all live in the temporary directory.
    TFmReg::RedirigerMagasin(tmp.filePath("reglages.ini"));
    QDir().mkpath(tmp.filePath("journal"));
    RedirigerJournal(tmp.filePath("journal"));
    const QString base = tmp.filePath("base.db");
    CreeBaseAstro(base);
    TMdAstro md(TMdAstro::Chemins{tmp.path(), tmp.path()});
    md.DefinitFichierBase(base);
    md.MdAstroCreate();
    ImportAncien import(md);

    QElapsedTimer t;
    t.start();
    long fait = 0, imports = 0;
    // Stops at whichever limit comes first, the rounds or the seconds.
    for (; fait < tours && t.elapsed() < secondes * 1000; ++fait) {
        // The first rounds replay each seed unchanged. After that, each round mutates a seed
        // chosen at random.
        QByteArray d = fait < long(graines.size()) ? graines[size_t(fait)] : Mute(graines[g() % graines.size()], g);
        // After the seeds, every fifth round is replaced by 1 to 2048 random bytes, the format
        // byte included.
        if (fait % 5 == 0 && fait >= long(graines.size())) {
            d.resize(1 + qsizetype(g() % 2048));
            for (char& c : d)
                c = char(g());
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(d.constData()), std::size_t(d.size()));
        // Imports only every 25th round, and only when there is at least one file byte after the
        // format byte. Round 0 therefore imports the first seed unchanged.
        if (fait % 25 != 0 || d.size() < 2)
            continue;
        ++imports;
        const int format = static_cast<unsigned char>(d[0]) % 4;
        // Table counts are taken before the import so that the growth can be checked afterwards.
        const qint64 etres = Compte(md, "Etre"), lieux = Compte(md, "Lieu"), pays = Compte(md, "Pays");
        BilanImportAncien b;
        if (format == 3) {
            // Each Vetera import gets a folder of its own, named after the round, holding one
            // file.
            const QString dossier = tmp.filePath(QStringLiteral("vetera%1").arg(fait));
            QDir().mkpath(dossier);
            QFile f(dossier + QStringLiteral("/F"));
            // Exit code 3 means the input could not be written out; code 1 means an inconsistency
            // was found.
            if (!f.open(QIODevice::WriteOnly) || f.write(d.mid(1)) != d.size() - 1)
                return 3;
            f.close();
            b = import.ImporteDossierVetera(dossier, std::nullopt);
            // Every record read must end up added, ignored or not recognised.
            if (b.ajoutes + b.ignores + b.nonReconnus != b.lus) {
                std::fprintf(stderr, "Vetera: %lld lus, %lld ajoutés, %lld ignorés, %lld non reconnus\n", b.lus, b.ajoutes,
                             b.ignores, b.nonReconnus);
                return 1;
            }
        } else {
            QFile f(tmp.filePath("fichier"));
            if (!f.open(QIODevice::WriteOnly) || f.write(d.mid(1)) != d.size() - 1)
                return 3;
            f.close();
            const GenreAncien genre = format == 0 ? GenreAncien::Coo : format == 1 ? GenreAncien::Co2 : GenreAncien::Vi2;
            b = import.ImporteFichier(genre, f.fileName(), std::nullopt, QStringLiteral("FUZZ"));
            // For the other formats, the added, skipped, other-version and ignored records must
            // add up to those read.
            if (b.ajoutes + b.sautes + b.autresVersions + b.ignores != b.lus) {
                std::fprintf(stderr, "format %d: %lld lus, comptes incohérents\n", format, b.lus);
                return 1;
            }
        }
        // Countries must never change. For Vi2 the person count stays put and places grow by
        // exactly b.ajoutes; for the other formats places stay put and persons grow by exactly
        // b.ajoutes.
        const bool lieuxAjoutes = format == 2;
        if (Compte(md, "Pays") != pays || (lieuxAjoutes ? Compte(md, "Etre") != etres : Compte(md, "Lieu") != lieux)
            || (lieuxAjoutes ? Compte(md, "Lieu") : Compte(md, "Etre")) - (lieuxAjoutes ? lieux : etres) != b.ajoutes) {
            std::fprintf(stderr, "format %d: la base a changé au-delà des %lld ajouts\n", format, b.ajoutes);
            return 1;
        }
    }
    // Reports the number of rounds run, the number of imports and the time taken.
    std::printf("%ld entrées, %ld importations en %lld ms\n", fait, imports, static_cast<long long>(t.elapsed()));
    return 0;
}
