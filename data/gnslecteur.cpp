/*
 * Decodes and parses GNS text files. LecteurFichierGns keeps a byte buffer tampon_ with a read
 * position debut_, refilled in 64 KiB blocks by Remplit, and cuts lines at LF; DecodeLigneGns
 * decodes each line on its own. AnalyseLigneGns splits a decoded line into trimmed field views
 * with Champs and reads the name and the two DMS coordinates with LitDmsGns. CompteLignesGns makes
 * a separate pass over the device, so callers must seek back to the start before reading lines.
 */
#include "data/gnslecteur.h"

#include <QIODevice>
#include <QStringDecoder>

#include <array>

namespace kelvarinth {

namespace {

// Windows-1252 characters 0x80 to 0x9F; the five unassigned bytes keep their value
// (as the system's own conversion does).
constexpr char16_t Cp1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr qsizetype TailleBloc = 64 * 1024;

bool EstBlanc(QChar c)
{
    // Blanks for trimming: ASCII white space plus the no-break space U+00A0.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
        || c == QLatin1Char('\n') || c == QLatin1Char('\f') || c == QLatin1Char('\v')
        || c.unicode() == 0xA0;
}

QStringView Rogne(QStringView s)
{
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && EstBlanc(s[a]))
        ++a;
    while (b > a && EstBlanc(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}

// Views on the fields of a line, at most 26, the last one taking the rest.
qsizetype Champs(QStringView ligne, std::array<QStringView, NombreChampsGns>& champs)
{
    qsizetype n = 0;
    qsizetype debut = 0;
    const qsizetype taille = ligne.size();
    // Splitting stops after 25 fields so that the 26th keeps the rest of the line, tabs included.
    // A line with no tab gives one field; a line with 3 tabs gives 4.
    while (n < NombreChampsGns - 1) {
        const qsizetype tab = ligne.indexOf(QLatin1Char('\t'), debut);
        if (tab < 0)
            break;
        champs[size_t(n++)] = Rogne(ligne.mid(debut, tab - debut));
        debut = tab + 1;
    }
    champs[size_t(n++)] = Rogne(ligne.mid(debut, taille - debut));
    return n;
}

} // namespace

QStringList DecoupeLigneGns(QStringView ligne)
{
    std::array<QStringView, NombreChampsGns> champs;
    const qsizetype n = Champs(ligne, champs);
    QStringList r;
    r.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        r << champs[size_t(i)].toString();
    return r;
}

QString DecodeLigneGns(const QByteArray& octets)
{
    bool ascii = true;
    for (char c : octets) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    // Pure ASCII reads the same in every candidate encoding, so the decoders are skipped.
    if (ascii)
        return QString::fromLatin1(octets);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString s = utf8(octets);
    if (!utf8.hasError())
        return s;
    s.clear();
    s.reserve(octets.size());
    for (char c : octets) {
        const auto o = static_cast<unsigned char>(c);
        // Bytes 0x80 to 0x9F go through the table. Every other byte keeps its value as a code
        // point, which is where Windows-1252 and Latin-1 agree.
        s += QChar(o >= 0x80 && o < 0xA0 ? Cp1252[o - 0x80] : char16_t(o));
    }
    return s;
}

bool LitDmsGns(QStringView champ, bool latitude, QString& packe, bool& positif)
{
    qsizetype i = 0;
    positif = true;
    if (!champ.isEmpty() && champ[0] == QLatin1Char('-')) {
        positif = false;
        i = 1;
    }
    const qsizetype chiffres = champ.size() - i;
    // A lone "-" or an empty field has no digit, and more than 7 digits cannot be degrees, minutes
    // and seconds.
    if (chiffres < 1 || chiffres > 7)
        return false;
    long v = 0;
    for (; i < champ.size(); ++i) {
        const char16_t c = champ[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    const long secondes = v % 100;
    const long minutes = (v / 100) % 100;
    const long degres = v / 10000;
    if (secondes >= 60 || minutes >= 60)
        return false;
    const long limite = latitude ? 90 : 180;
    // The limit is checked on the whole value in seconds. "1800000" as a longitude is exactly 180°
    // and is kept as "18000", while "1800001" is refused.
    if (degres * 3600 + minutes * 60 + secondes > limite * 3600)
        return false;
    // Seconds are dropped, not rounded: "-334559" still gives "3345".
    packe = QString::number(degres * 100 + minutes).rightJustified(latitude ? 4 : 5, QLatin1Char('0'));
    return true;
}

EtatLigneGns AnalyseLigneGns(QStringView ligne, LieuLuGns& lieu)
{
    std::array<QStringView, NombreChampsGns> champs;
    const qsizetype n = Champs(ligne, champs);
    // FULL_NAME_ND is field 24, so a line needs at least 25 fields, that is 24 tabs.
    if (n <= ChampGnsNomSansDiacritiques)
        return EtatLigneGns::ChampsManquants;
    if (!LitDmsGns(champs[ChampGnsDmsLat], true, lieu.latitude, lieu.latNord))
        return EtatLigneGns::LatitudeIllisible;
    if (!LitDmsGns(champs[ChampGnsDmsLong], false, lieu.longitude, lieu.longEst))
        return EtatLigneGns::LongitudeIllisible;
    // On a failure, lieu may still hold values from an earlier line; its fields all come from this
    // line only on Valide.
    lieu.nom = champs[ChampGnsNomSansDiacritiques].toString();
    return EtatLigneGns::Valide;
}

QString TexteEtatLigneGns(EtatLigneGns etat)
{
    switch (etat) {
    case EtatLigneGns::Valide:
        return QString();
    case EtatLigneGns::ChampsManquants:
        return QStringLiteral("colonnes manquantes");
    case EtatLigneGns::LatitudeIllisible:
        return QStringLiteral("latitude (DMS_LAT) illisible");
    case EtatLigneGns::LongitudeIllisible:
        return QStringLiteral("longitude (DMS_LONG) illisible");
    case EtatLigneGns::LigneTropLongue:
        return QStringLiteral("ligne trop longue");
    }
    return QString();
}

LecteurFichierGns::LecteurFichierGns(QIODevice& fichier) : fichier_(fichier) {}

bool LecteurFichierGns::Remplit()
{
    if (fin_)
        return false;
    // Drops the bytes already returned before growing the buffer, so it holds at most the pending
    // line plus one block.
    if (debut_ > 0) {
        tampon_.remove(0, debut_);
        debut_ = 0;
    }
    const qsizetype avant = tampon_.size();
    tampon_.resize(avant + TailleBloc);
    const qint64 lus = fichier_.read(tampon_.data() + avant, TailleBloc);
    // End of file and a read error both end the reading for good through fin_.
    if (lus <= 0) {
        tampon_.resize(avant);
        fin_ = true;
        return false;
    }
    tampon_.resize(avant + qsizetype(lus));
    return true;
}

bool LecteurFichierGns::LigneSuivante(QString& ligne, bool& tropLongue)
{
    tropLongue = false;
    qsizetype fin = -1;
    for (;;) {
        fin = tampon_.indexOf('\n', debut_);
        if (fin >= 0)
            break;
        // When the pending bytes hold no line end and exceed the limit, the line is reported as
        // too long instead of growing the buffer further.
        if (tampon_.size() - debut_ > LongueurLigneGnsMax) {
            // Keep the start for the log, drop the rest up to the next line end.
            const QByteArray tete = tampon_.mid(debut_, 80);
            ++numero_;
            tropLongue = true;
            tampon_.clear();
            debut_ = 0;
            for (;;) {
                const qsizetype nl = tampon_.indexOf('\n', debut_);
                if (nl >= 0) {
                    debut_ = nl + 1;
                    break;
                }
                tampon_.clear();
                debut_ = 0;
                if (!Remplit())
                    break;
            }
            ligne = DecodeLigneGns(tete);
            return true;
        }
        // When nothing more can be read, pending bytes without an LF form the last line; with no
        // bytes pending, the file is at its end.
        if (!Remplit()) {
            if (debut_ >= tampon_.size())
                return false;
            fin = tampon_.size(); // last line without line end
            break;
        }
    }
    qsizetype longueur = fin - debut_;
    const char* d = tampon_.constData() + debut_;
    // Moves past the LF, or to the buffer's end for a last line that has none.
    debut_ = fin < tampon_.size() ? fin + 1 : fin;
    ++numero_;
    if (longueur > 0 && d[longueur - 1] == '\r')
        --longueur;
    // Only the first line can carry the UTF-8 byte-order mark EF BB BF.
    if (numero_ == 1 && longueur >= 3 && static_cast<unsigned char>(d[0]) == 0xEF
        && static_cast<unsigned char>(d[1]) == 0xBB && static_cast<unsigned char>(d[2]) == 0xBF) {
        d += 3;
        longueur -= 3;
    }
    // A line that ended inside the buffer but is over the limit keeps only its first 80 bytes,
    // like the cut line above.
    if (longueur > LongueurLigneGnsMax) {
        tropLongue = true;
        longueur = 80;
    }
    // fromRawData does not copy, so the bytes are decoded here before the buffer changes again.
    ligne = DecodeLigneGns(QByteArray::fromRawData(d, longueur));
    return true;
}

qint64 CompteLignesGns(QIODevice& fichier)
{
    qint64 lignes = 0;
    bool reste = false;
    QByteArray bloc;
    for (;;) {
        bloc = fichier.read(TailleBloc);
        if (bloc.isEmpty())
            break;
        lignes += bloc.count('\n');
        // Only the last block decides whether a final line lacks its line end: "a\nb" counts 2,
        // and "a\nb\n" counts 2 too.
        reste = bloc.back() != '\n';
    }
    return lignes + (reste ? 1 : 0);
}

} // namespace kelvarinth
