// Reading GNS geographic-name files: tab-separated text, one place per line, the
// first line a header, 26 columns taken by position. Files come in UTF-8 or in the
// Windows code page; each line is decoded on its own (UTF-8 when it is valid UTF-8,
// Windows-1252 otherwise), so a file mixing both still reads. Lines end with LF or
// CR LF; a UTF-8 byte-order mark is skipped.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

class QIODevice;

namespace kelvarinth {

// Number of columns of a GNS line; the last one receives the rest of the line.
inline constexpr int NombreChampsGns = 26;
// Positions (from 0) of the columns the program reads.
inline constexpr int ChampGnsDmsLat = 5;
inline constexpr int ChampGnsDmsLong = 6;
inline constexpr int ChampGnsNomSansDiacritiques = 24; // FULL_NAME_ND
// A line longer than this is not a place line (real lines hold a few hundred bytes).
inline constexpr int LongueurLigneGnsMax = 16384;

// Splits a line at its tabs into at most 26 fields, each trimmed of blanks.
QStringList DecoupeLigneGns(QStringView ligne);

// Decodes one line: UTF-8 when the bytes are valid UTF-8, Windows-1252 otherwise.
QString DecodeLigneGns(const QByteArray& octets);

// Reads a DMS_LAT (latitude) or DMS_LONG field: an optional "-" (south, west) and 1 to
// 7 digits, degrees then two digits of minutes and two of seconds, within ±90° or
// ±180°, minutes and seconds below 60. Gives the packed form, seconds cut off:
// DDMM for a latitude, DDDMM for a longitude, and the north (east) flag.
// "-334512" → "3345" south; "52000" → "0520"; "-730" → "00007" west.
bool LitDmsGns(QStringView champ, bool latitude, QString& packe, bool& positif);

enum class EtatLigneGns {
    Valide,
    ChampsManquants,     // fewer fields than FULL_NAME_ND needs
    LatitudeIllisible,   // DMS_LAT is not a coordinate
    LongitudeIllisible,  // DMS_LONG is not a coordinate
    LigneTropLongue,     // over LongueurLigneGnsMax bytes
};

struct LieuLuGns {
    QString nom;        // FULL_NAME_ND, trimmed, as written in the file
    QString latitude;   // DDMM
    QString longitude;  // DDDMM
    bool latNord = true;
    bool longEst = true;
};

// Reads the place of one decoded line.
EtatLigneGns AnalyseLigneGns(QStringView ligne, LieuLuGns& lieu);

// French text of a line fault, for the log.
QString TexteEtatLigneGns(EtatLigneGns etat);

// Reads a GNS file line by line from an open device, buffering it itself so that a
// huge line or a file without line ends costs no more memory than the limit.
class LecteurFichierGns {
public:
    explicit LecteurFichierGns(QIODevice& fichier);

    // The next line, decoded, without its line end. False at the end of the file.
    // A line over the limit gives trop_longue = true and the line's first bytes.
    bool LigneSuivante(QString& ligne, bool& tropLongue);
    // Number (from 1) of the line last returned.
    qint64 NumeroLigne() const { return numero_; }

private:
    bool Remplit();

    QIODevice& fichier_;
    QByteArray tampon_;
    qsizetype debut_ = 0;
    bool fin_ = false;
    qint64 numero_ = 0;
};

// Number of lines of an open device (a last line without line end counts); the
// device is left at its end.
qint64 CompteLignesGns(QIODevice& fichier);

} // namespace kelvarinth
