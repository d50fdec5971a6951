// The statements of the countries (table Pays) and zones (table Zone) that windows
// list outside their editing grids. Every statement is prepared with bound values;
// errors are ErreurBase.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <vector>

namespace kelvarinth {

class TMdAstro;

class TablePays {
public:
    struct Ligne {
        QString IdPays, Nom, Anglais, IdGNS;
    };

    explicit TablePays(TMdAstro& md) : md_(md) {}
    // Every country in the alphabetical order of its name, then its code.
    std::vector<Ligne> Liste() const;

private:
    TMdAstro& md_;
};

class TableZones {
public:
    struct Ligne {
        QString IdZone, Appellation, Note;
        QVariant Correction;  // decimal hours, null when not given
    };

    explicit TableZones(TMdAstro& md) : md_(md) {}
    // Every zone in the order of its name, then its code.
    std::vector<Ligne> Liste() const;

private:
    TMdAstro& md_;
};

} // namespace kelvarinth
