/*
 * Decodes code page 850 text and reads the fields of one fixed binary record through a cursor that
 * cannot leave the record. Each read advances pos_. When the record is too short, a read sets
 * depasse_, moves pos_ to the end and returns only the bytes that remain, so a caller can read
 * every field in order and check Depasse() once at the end. ChaineComptee also sets
 * longueurCorrigee_ when a length byte exceeds its capacity. DateJJMMAAAA and HeureHHMM turn digit
 * texts into a QDate or QTime, and give nothing for texts that are not all digits or not a real
 * date or time.
 */
#include "data/anciennes/lecteurbinaire.h"

namespace kelvarinth {

namespace {

// Code page 850, bytes 0x80 to 0xFF.
const char16_t Cp850Haut[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

} // namespace

QChar CaractereCp850(unsigned char octet)
{
    // High bytes index the table at octet - 0x80, so 0x80 reads entry 0 and 0xFF reads entry 127.
    if (octet >= 0x80)
        return QChar(Cp850Haut[octet - 0x80]);
    // Control bytes become a blank, so padding inside fixed fields never puts control characters
    // into texts.
    if (octet < 0x20 || octet == 0x7F)
        return QLatin1Char(' ');
    return QLatin1Char(char(octet));
}

QString DecodeCp850(const char* octets, qsizetype n)
{
    QString r;
    // Each byte gives exactly one QChar, so n characters are reserved.
    r.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        r += CaractereCp850(static_cast<unsigned char>(octets[i]));
    return r;
}

unsigned char LecteurEnregistrement::Octet()
{
    // Past the end, pos_ stays where it is and every later read also gives 0.
    if (pos_ >= n_) {
        depasse_ = true;
        return 0;
    }
    return static_cast<unsigned char>(p_[pos_++]);
}

int LecteurEnregistrement::MotGrandBoutiste()
{
    // The high byte is read into its own statement because the order in which the two operands of
    // | are evaluated is unspecified. For example, bytes 0x01 0x2C give 300.
    const int fort = Octet();
    return (fort << 8) | Octet();
}

QString LecteurEnregistrement::ChaineComptee(int capacite)
{
    int longueur = Octet();
    // With capacity 20 and a length byte of 25, the text is cut to 20 characters and the
    // correction is noted.
    if (longueur > capacite) {
        longueur = capacite;
        longueurCorrigee_ = true;
    }
    // The whole capacity is checked, not only the length. A record that ends inside the padding
    // still counts as overrun, and the text keeps whatever part of `longueur` is present.
    if (pos_ + capacite > n_) {
        depasse_ = true;
        const qsizetype reste = n_ - pos_;
        const QString t = DecodeCp850(p_ + pos_, qMin<qsizetype>(reste, longueur));
        pos_ = n_;
        return t;
    }
    const QString t = DecodeCp850(p_ + pos_, longueur);
    // The read moves past the full capacity, which skips the padding after the text.
    pos_ += capacite;
    return t;
}

QString LecteurEnregistrement::Caracteres(int n)
{
    if (pos_ + n > n_) {
        depasse_ = true;
        const QString t = DecodeCp850(p_ + pos_, n_ - pos_);
        pos_ = n_;
        return t;
    }
    const QString t = DecodeCp850(p_ + pos_, n);
    pos_ += n;
    return t;
}

void LecteurEnregistrement::Saute(int n)
{
    // A skip past the end behaves like a read past the end: the cursor stops at the end and the
    // overrun is noted.
    if (pos_ + n > n_) {
        depasse_ = true;
        pos_ = n_;
        return;
    }
    pos_ += n;
}

std::optional<QDate> DateJJMMAAAA(const QString& texte)
{
    if (!QueDesChiffres(texte, 8))
        return std::nullopt;
    // Day, month and year are taken in that order. For example, "25121999" gives 25 December 1999,
    // while "31021999" is not a valid date and gives nothing.
    const QDate d(texte.mid(4, 4).toInt(), texte.mid(2, 2).toInt(), texte.left(2).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QTime> HeureHHMM(const QString& texte)
{
    if (!QueDesChiffres(texte, 4))
        return std::nullopt;
    // "0930" gives 09:30, and "2460" gives nothing because QTime rejects it.
    const QTime t(texte.left(2).toInt(), texte.mid(2).toInt());
    if (!t.isValid())
        return std::nullopt;
    return t;
}

} // namespace kelvarinth
