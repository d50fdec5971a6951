// Fuzz target of the memo (.MB) reader: the first 10 bytes are a memo field's pointer
// (offset, length, modification number), the rest the .MB file. The reader either
// refuses with ErreurParadox or returns exactly the announced length, capped.
#include "data/echange/paradox.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    using namespace kelvarinth;
    if (taille < 10)
        return 0;
    char pointeur[10];
    std::memcpy(pointeur, donnees, 10);
    const QByteArray mb(reinterpret_cast<const char*>(donnees) + 10, qsizetype(taille - 10));
    quint32 longueur = 0;
    for (int i = 0; i < 4; ++i)
        longueur |= quint32(quint8(pointeur[4 + i])) << (8 * i);
    try {
        const QByteArray m = LitMemoPx(mb, pointeur);
        if (quint32(m.size()) != longueur || longueur > TailleMemoMax)
            std::abort();
    } catch (const ErreurParadox& e) {
        if (e.texte().isEmpty())
            std::abort();
    }
    return 0;
}
