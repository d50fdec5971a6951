// The counts every import, export and maintenance command prints: read, added,
// updated, skipped, errors and the messages, as text or as one JSON object.
#pragma once

#include "json.h"

#include "data/echange/echange.h"

#include <QString>
#include <QStringList>

#include <iostream>
#include <string>

namespace kelvarinth::cli {

struct Comptes {
    long long lus = 0, ajoutes = 0, modifies = 0, ignores = 0, erreurs = 0;
    QStringList messages;
};

// The counts of an exchange-table import or export.
inline Comptes ComptesDe(const BilanEchange& b)
{
    Comptes c;
    c.lus = b.lus;
    c.ajoutes = b.ajoutes;
    c.modifies = b.misAJour;
    c.ignores = b.ignores;
    c.erreurs = b.erreurs;
    c.messages = b.messages;
    return c;
}

inline void AfficheComptes(const Comptes& c, bool json)
{
    if (json) {
        std::string m;
        for (const QString& t : c.messages)
            m += (m.empty() ? "" : ", ") + ChaineJson(t);
        std::cout << "{\"read\": " << c.lus << ", \"added\": " << c.ajoutes << ", \"updated\": " << c.modifies
                  << ", \"skipped\": " << c.ignores << ", \"errors\": " << c.erreurs << ", \"messages\": [" << m
                  << "]}\n";
        return;
    }
    for (const QString& t : c.messages)
        std::cout << t.toStdString() << "\n";
    std::cout << "lus : " << c.lus << ", ajoutés : " << c.ajoutes << ", modifiés : " << c.modifies
              << ", ignorés : " << c.ignores << ", erreurs : " << c.erreurs << "\n";
}

} // namespace kelvarinth::cli
