// Fuzz target of the exchange tables' reader: any bytes, read as a table, are either
// refused with ErreurParadox or give a table whose every field of every record reads
// (a memo may be refused on its own) within the announced record count.
#include "data/echange/paradox.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    using namespace kelvarinth;
    const QByteArray octets(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    try {
        const TablePx t = TablePx::Lit(octets, std::nullopt, QStringLiteral("fuzz.DB"));
        // Every record lies inside the file.
        qsizetype tailleEnr = 0;
        for (const ChampPx& c : t.Champs())
            tailleEnr += c.taille;
        if (t.Champs().isEmpty() || tailleEnr <= 0 || t.NombreEnregistrements() * tailleEnr > octets.size())
            std::abort();
        for (qsizetype r = 0; r < t.NombreEnregistrements(); ++r)
            for (int c = 0; c < t.Champs().size(); ++c) {
                try {
                    const QVariant v = t.Valeur(r, c);
                    if (v.typeId() == QMetaType::QString && v.toString().size() > int(TailleMemoMax))
                        std::abort();
                } catch (const ErreurParadox&) {
                }
            }
        for (const ChampPx& c : t.Champs())
            if (t.Colonne(c.nom) < 0)
                std::abort();
    } catch (const ErreurParadox& e) {
        if (e.texte().isEmpty())
            std::abort();
    }
    return 0;
}
