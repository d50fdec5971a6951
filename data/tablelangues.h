// The translation languages (table L_Lang) as the language menu lists them.
#pragma once

#include <QList>
#include <QString>

namespace kelvarinth {

class TMdAstro;

class TableLangues {
public:
    struct Ligne {
        QString code, nom;
    };
    explicit TableLangues(TMdAstro& md) : md_(md) {}
    // Every language in the order of its code; code and name without their blanks.
    QList<Ligne> Liste() const;

private:
    TMdAstro& md_;
};

} // namespace kelvarinth
