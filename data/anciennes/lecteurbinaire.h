// Reading of the fixed binary records written by the DOS and Gem editions: a reader
// that never goes past its record, DOS texts in code page 850, and the checks of the
// packed coordinates, dates and times those records carry.
#pragma once

#include "data/fieldtypes.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace kelvarinth {

// One byte of code page 850 as Unicode; control bytes (below 0x20 and 0x7F) give a blank.
QChar CaractereCp850(unsigned char octet);
QString DecodeCp850(const char* octets, qsizetype n);

// Reads the fields of one record in order. Every read stays inside the record: past
// its end a reader gives zeros and empty texts and remembers that it ran out.
class LecteurEnregistrement {
public:
    LecteurEnregistrement(const char* debut, qsizetype taille) : p_(debut), n_(taille) {}

    unsigned char Octet();
    // Two bytes, most significant first.
    int MotGrandBoutiste();
    // A counted string of capacity n (n + 1 bytes): the length byte, then n bytes of
    // which the first `length` are the text. A length above n is taken as n and noted.
    QString ChaineComptee(int capacite);
    // n plain bytes, decoded as code page 850.
    QString Caracteres(int n);
    void Saute(int n);

    bool Depasse() const { return depasse_; }
    bool LongueurCorrigee() const { return longueurCorrigee_; }
    qsizetype Position() const { return pos_; }

private:
    const char* p_;
    qsizetype n_;
    qsizetype pos_ = 0;
    bool depasse_ = false;
    bool longueurCorrigee_ = false;
};

// "DDMMYYYY" and "HHMM" (separators already taken out); nothing when they do not
// make a real date or time.
std::optional<QDate> DateJJMMAAAA(const QString& texte);
std::optional<QTime> HeureHHMM(const QString& texte);

} // namespace kelvarinth
