// The statements of the countries (table Pays) and zones (table Zone) that windows
// list outside their editing grids, and the tables their grids edit through a
// held-record cursor (data/curseur.h). Every statement is prepared with bound values;
// errors are ErreurBase.
#pragma once

#include "data/curseur.h"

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

// The edited tables: countries (Pays), their legal-time regimes (PaysEte), zones
// (Zone) and their periods (ZoneEte; the zone window titles them its own way).
GrilleTable DefinitionPays();
GrilleTable DefinitionRegimesPays();
GrilleTable DefinitionZones();
GrilleTable DefinitionPeriodesZone(bool titresFuseaux);

} // namespace kelvarinth
