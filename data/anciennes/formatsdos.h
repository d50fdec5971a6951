// The four record formats of the DOS and Gem editions, read field by field from
// exactly one record's bytes (data/anciennes/lecteurbinaire.h), with no database:
//   ".coo" (DOS edition 5)  persons, 143 bytes a record;
//   ".co2" (DOS edition 6)  persons, 390 bytes a record;
//   ".vi2" (DOS edition 6)  places, 42 bytes a record;
//   Vetera (Gem edition)    one person a file, 68 bytes, big-endian.
// A record's fields are checked here: what cannot be stored is said in `refus`.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kelvarinth {

inline constexpr int TailleCoo = 143;
inline constexpr int TailleCo2 = 390;
inline constexpr int TailleVi2 = 42;
inline constexpr int TailleVetera = 68;

struct PersonneAncienne {
    bool enUsage = true;     // in-use flag (0: skipped without a message)
    int version = 0;         // ".co2" format version (3 expected)
    QString Nom, Prenom, Pseudo;
    QDateTime TpsUniversel;  // empty when the record's date or time does not convert
    QDateTime TpsLegal;      // ".co2" only, empty when absent or not converted
    QString NatVille, RevVille;
    QString NatPays, RevPays;  // ".co2": country names, trimmed
    QString NatLatitude, NatLongitude, RevLatitude, RevLongitude;
    bool NatLatNord = true, NatLongEst = true, RevLatNord = true, RevLongEst = true;
    QString Commentaire;
    QStringList notes;       // what was corrected while reading (clamped lengths)
    QString refus;           // why the record cannot be stored; empty when it can
};

struct LieuAncien {
    bool supprime = false;   // deletion flag (skipped without a message)
    QString Nom, Latitude, Longitude;
    bool LatNord = true, LongEst = true;
    QStringList notes;
    QString refus;
};

// The marker and version of a Vetera file.
enum class EtatVetera { Reconnu, NonReconnu, VersionInconnue };

// `octets` holds at least the format's size (the first record's bytes are used).
PersonneAncienne LitCoo(const char* octets);
PersonneAncienne LitCo2(const char* octets);
LieuAncien LitVi2(const char* octets);
// Refuses a file shorter than a record as not recognised.
EtatVetera EtatFichierVetera(const QByteArray& fichier);
PersonneAncienne LitVetera(const char* octets);

// The Vetera folding of a name: one upper-case letter or a blank per character,
// trailing blanks removed.
QString PlieNomVetera(const QByteArray& octets);

} // namespace kelvarinth
