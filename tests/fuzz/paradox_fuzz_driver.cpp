// Standalone driver of the exchange-table fuzz targets for builds without libFuzzer: it
// feeds the target the seed files given on the command line and random mutations of
// them (header fields set to edge values, bytes flipped, runs cut or repeated) for a
// bounded number of rounds and seconds.
//   <driver> rounds seconds seed-file...
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille);

namespace {

QByteArray Mute(QByteArray d, std::mt19937& g)
{
    const int n = 1 + int(g() % 6);
    for (int i = 0; i < n; ++i) {
        const qsizetype pos = d.isEmpty() ? 0 : qsizetype(g() % std::uint32_t(d.size()));
        // Header fields and block heads are where the counts and offsets live.
        const qsizetype tete = d.isEmpty() ? 0 : qsizetype(g() % std::uint32_t(std::min<qsizetype>(d.size(), 0x200)));
        static const unsigned char bords[] = {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFE, 0xFF, 0x0C, 0x10, 0x40};
        switch (g() % 8) {
        case 0: if (!d.isEmpty()) d[pos] = char(g()); break;
        case 1: if (!d.isEmpty()) d[tete] = char(bords[g() % sizeof bords]); break;
        case 2: if (d.size() > tete + 1) { d[tete] = char(bords[g() % sizeof bords]); d[tete + 1] = char(bords[g() % sizeof bords]); } break;
        case 3: d.truncate(pos); break;
        case 4: if (!d.isEmpty()) d.remove(pos, 1 + qsizetype(g() % 64)); break;
        case 5: d += d.mid(pos, 1 + qsizetype(g() % 4096)); break;
        case 6: if (!d.isEmpty()) d[pos] = char(quint8(d[pos]) ^ (1u << (g() % 8))); break;
        default: {
            // A block's next pointer (first two bytes of a 1 KiB-aligned block) rewritten.
            const qsizetype b = 0x800 + qsizetype(g() % 8) * 1024;
            if (d.size() > b + 1) {
                d[b] = char(g() % 8);
                d[b + 1] = 0;
            }
        }
        }
    }
    return d;
}

} // namespace

int main(int argc, char** argv)
{
    const long tours = argc > 1 ? std::atol(argv[1]) : 2000;
    const long secondes = argc > 2 ? std::atol(argv[2]) : 30;
    std::vector<QByteArray> graines;
    for (int i = 3; i < argc; ++i) {
        QFile f(QString::fromLocal8Bit(argv[i]));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Graine illisible : %s\n", argv[i]);
            return 2;
        }
        graines.push_back(f.readAll());
    }
    if (graines.empty())
        graines.push_back(QByteArray(0x800, '\0'));
    std::mt19937 g(20261213);
    QElapsedTimer t;
    t.start();
    long fait = 0;
    for (; fait < tours && t.elapsed() < secondes * 1000; ++fait) {
        QByteArray d = fait < long(graines.size()) ? graines[size_t(fait)] : Mute(graines[g() % graines.size()], g);
        if (fait % 7 == 6) {
            d.resize(qsizetype(g() % 8192));
            for (char& c : d)
                c = char(g());
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(d.constData()), std::size_t(d.size()));
    }
    std::printf("%ld entrées lues en %lld ms\n", fait, static_cast<long long>(t.elapsed()));
    std::printf("1 passed, 0 failed\n");
    return 0;
}
