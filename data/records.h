// Records of the main database as the program edits them. Empty texts and invalid
// date-times are the empty field values (stored as NULL).
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace kelvarinth {

// Etre: a person, or any subject with birth data.
struct Etre {
    qint32 IdEtre = 0;  // 0 until the record is posted (allocated by IncClePrimaire)
    QString Nom, Prenom, Pseudo;
    QString Sexe;       // "M", "F" or "X"
    QDateTime TpsLegal;      // legal date-time of birth, may be empty
    QDateTime TpsUniversel;  // universal time of birth
    QString NatPaysCode, NatVille, NatLatitude, NatLongitude;
    bool NatLatNord = true, NatLongEst = true;
    QString RevPaysCode, RevVille, RevLatitude, RevLongitude;
    bool RevLatNord = true, RevLongEst = true;
    QString Commentaire;
    std::optional<double> JourJulien;  // set from TpsUniversel on every post
    std::optional<qint32> IdGroupe;

    // Lookups, filled when read from the database (never written).
    QString NomGroupe, NatPays, RevPays;
};

// EtreVie: a dated event of a person's life, in universal time.
struct Evenement {
    qint32 IdEtre = 0;
    QDateTime Date;
    QString Texte;  // column Evenement
};

// Groupe: a classification of persons.
struct Groupe {
    qint32 IdGroupe = 0;  // 0 until posted (numbered by the store)
    QString Libelle;
};

// Lieu: a place.
struct Lieu {
    QString Nom;  // stored upper case
    QString Latitude, Longitude;
    bool LatNord = true, LongEst = true;
    QString Note;
    QString IdPays;
    bool PasExport = false;
};

// ZoneEte: a summer-time or other period of a zone (legal times).
struct PeriodeZone {
    QString IdZoneEte;
    QDateTime DateDebut, DateFin;
    double Correctif = 0.0;
    QString Note;
};

} // namespace kelvarinth
