/*
 * Reads the binary exchange tables into memory and turns their fields into Qt values.
 * TablePx::Ouvre loads the .DB file and, when a file of the same base name with .MB is found in
 * any letter case, the memo file too. TablePx::Lit checks the header, the field descriptions and
 * the chain of data blocks, keeps only the byte offset of each record, and throws ErreurParadox at
 * the first inconsistency, so a returned table has been fully checked. Valeur then decodes one
 * field of one record on demand, following memo pointers into the .MB bytes through LitMemoPx.
 * Text uses the Windows-1252 helpers in both directions, and an all-zero field reads as an empty
 * QVariant.
 */
#include "data/echange/paradox.h"

#include "data/fieldtypes.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <cmath>
#include <cstring>
#include <unordered_set>

namespace kelvarinth {

namespace {

// 0x80 to 0x9F of Windows-1252; 0 where the code page has no character.
constexpr char16_t Cp1252Haut[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Julian day number of the format's day 0 (day 1 is 1 January of year 1).
constexpr qint64 JourZeroPx = 1721425;
// Time and Timestamp values count milliseconds, so this splits a timestamp into a day number and a
// time of day.
constexpr qint64 MsParJour = 86400000;

// Header and block fields are little-endian, unlike the big-endian field values; the caller keeps
// p + 1 inside b.
quint16 U16(const QByteArray& b, qsizetype p)
{
    return quint16(quint8(b[p]) | (quint8(b[p + 1]) << 8));
}

// Little-endian 32-bit read, used for the record count and the memo pointers.
quint32 U32(const char* p)
{
    return quint32(quint8(p[0])) | (quint32(quint8(p[1])) << 8) | (quint32(quint8(p[2])) << 16)
        | (quint32(quint8(p[3])) << 24);
}

// Every decoder uses this to tell the empty value from a stored one.
bool Nul(const char* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i])
            return false;
    return true;
}

// Integers are big-endian with the sign bit flipped; all zero is the empty value.
std::optional<qint64> Entier(const char* p, int n)
{
    if (Nul(p, n))
        return std::nullopt;
    quint64 v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | quint8(p[i]);
    // Example with n = 2: bytes 80 05 give 0x8005, and the flip leaves 5; bytes 7F FB give 0xFFFB
    // after the flip, the sign bit is set, so 0xFFFB - 0x10000 = -5.
    const quint64 signe = quint64(1) << (8 * n - 1);
    v ^= signe;
    // Back to a signed value of n bytes.
    if (v & signe)
        return qint64(v) - qint64(signe << 1);
    return qint64(v);
}

// Doubles are big-endian; a positive one has its sign bit flipped, a negative one all
// its bits.
std::optional<double> Reel(const char* p)
{
    if (Nul(p, 8))
        return std::nullopt;
    quint64 v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | quint8(p[i]);
    // A stored top bit of 1 marks a positive or zero value, restored by clearing that bit. A top
    // bit of 0 marks a negative one, restored by inverting every bit.
    if (v & (quint64(1) << 63))
        v &= ~(quint64(1) << 63);
    else
        v = ~v;
    // The bits are copied into the double rather than cast, which the language allows for any bit
    // pattern.
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

// These are the sizes each type may declare. Lit refuses any other size, so Valeur can read 1, 2,
// 4 or 8 bytes, or a 10-byte memo pointer, without further bounds checks.
bool TailleValide(quint8 type, int taille)
{
    switch (TypePx(type)) {
    case TypePx::Alpha:
    case TypePx::Bytes:
        return taille >= 1 && taille <= 255;
    case TypePx::Date:
    case TypePx::Long:
    case TypePx::Time:
    case TypePx::AutoInc:
        return taille == 4;
    case TypePx::Short:
        return taille == 2;
    case TypePx::Currency:
    case TypePx::Number:
    case TypePx::Timestamp:
        return taille == 8;
    case TypePx::Logical:
        return taille == 1;
    case TypePx::Bcd:
        return taille == 17;
    case TypePx::Memo:
    case TypePx::Blob:
    case TypePx::FmtMemo:
    case TypePx::Ole:
    case TypePx::Graphic:
        return taille >= 10 && taille <= 250;
    }
    // Unknown type codes are refused.
    return false;
}

// Always throws, so a caller never goes past a failed check.
[[noreturn]] void Refuse(const QString& nom, const QString& raison)
{
    throw ErreurParadox(QStringLiteral("Le fichier \"%1\" n'est pas une table lisible: %2.").arg(nom, raison));
}

// The size is checked against TailleFichierPxMax before reading, so an oversized file is refused
// without being loaded. Open and read failures each throw with the native path and Qt's error
// text.
QByteArray LitFichier(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        throw ErreurParadox(QStringLiteral("Le fichier \"%1\" ne peut pas être lu: %2.")
                                .arg(QDir::toNativeSeparators(chemin), f.errorString()));
    if (f.size() > TailleFichierPxMax)
        throw ErreurParadox(QStringLiteral("Le fichier \"%1\" est trop grand (%2 octets).")
                                .arg(QDir::toNativeSeparators(chemin))
                                .arg(f.size()));
    QByteArray b = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw ErreurParadox(QStringLiteral("Le fichier \"%1\" ne peut pas être lu: %2.")
                                .arg(QDir::toNativeSeparators(chemin), f.errorString()));
    return b;
}

} // namespace

// An unknown code is shown as two hex digits, e.g. 26 gives "0x1a".
QString NomTypePx(quint8 type)
{
    switch (TypePx(type)) {
    case TypePx::Alpha: return QStringLiteral("Alpha");
    case TypePx::Date: return QStringLiteral("Date");
    case TypePx::Short: return QStringLiteral("Short");
    case TypePx::Long: return QStringLiteral("Long");
    case TypePx::Currency: return QStringLiteral("Currency");
    case TypePx::Number: return QStringLiteral("Number");
    case TypePx::Logical: return QStringLiteral("Logical");
    case TypePx::Memo: return QStringLiteral("Memo");
    case TypePx::Blob: return QStringLiteral("Blob");
    case TypePx::FmtMemo: return QStringLiteral("FmtMemo");
    case TypePx::Ole: return QStringLiteral("OLE");
    case TypePx::Graphic: return QStringLiteral("Graphic");
    case TypePx::Time: return QStringLiteral("Time");
    case TypePx::Timestamp: return QStringLiteral("Timestamp");
    case TypePx::AutoInc: return QStringLiteral("AutoInc");
    case TypePx::Bcd: return QStringLiteral("BCD");
    case TypePx::Bytes: return QStringLiteral("Bytes");
    }
    return QStringLiteral("0x%1").arg(type, 2, 16, QLatin1Char('0'));
}

// Bytes below 0x80 and from 0xA0 to 0xFF equal their Unicode code points. Only 0x80 to 0x9F go
// through the table, and an entry of 0 gives '?'. One character per byte, so the result has n
// characters.
QString DecodeCp1252(const char* octets, qsizetype n)
{
    QString s;
    s.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const quint8 c = quint8(octets[i]);
        if (c >= 0x80 && c < 0xA0) {
            const char16_t u = Cp1252Haut[c - 0x80];
            s += u ? QChar(u) : QLatin1Char('?');
        } else {
            s += QChar(c);
        }
    }
    return s;
}

// Each character of text gives one byte. A character with no Windows-1252 byte gives '?', and its
// text (both halves of a surrogate pair) is appended to *refuses when given, so the caller can
// report what was lost.
QByteArray EncodeCp1252(const QString& texte, QString* refuses)
{
    QByteArray b;
    b.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            b += char(u);
            continue;
        }
        char trouve = 0;
        // The u != 0 test keeps the table's empty entries from matching.
        for (int k = 0; k < 32; ++k)
            if (Cp1252Haut[k] == u && u != 0)
                trouve = char(0x80 + k);
        if (trouve) {
            b += trouve;
            continue;
        }
        // A surrogate pair is one character of the text.
        if (c.isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate()) {
            if (refuses)
                *refuses += texte.mid(i, 2);
            ++i;
        } else if (refuses) {
            *refuses += c;
        }
        b += '?';
    }
    return b;
}

QByteArray LitMemoPx(const QByteArray& mb, const char* pointeur10)
{
    // The address's low byte is the entry index in the block, and the rest is the block's offset
    // in the file. Example: 0x3003 gives index 3 and the block at 0x3000 = 12288, the fourth
    // 4096-byte block.
    const quint32 adresse = U32(pointeur10);
    const quint32 longueur = U32(pointeur10 + 4);
    const quint32 index = adresse & 0xFF;
    const qint64 bloc = qint64(adresse & 0xFFFFFF00u);
    auto refus = [](const QString& r) -> QByteArray {
        throw ErreurParadox(QStringLiteral("Mémo illisible: %1.").arg(r));
    };
    if (longueur > TailleMemoMax)
        return refus(QStringLiteral("longueur de %1 octets, au-delà de %2").arg(longueur).arg(TailleMemoMax));
    // Block 0 is the file's header.
    if (bloc < 4096 || bloc % 4096 != 0 || bloc + 12 > mb.size())
        return refus(QStringLiteral("bloc à l'adresse %1 hors du fichier mémo de %2 octets").arg(bloc).arg(mb.size()));
    // A block's first byte gives its type; the next two give its extent in 4096-byte units.
    const quint8 type = quint8(mb[bloc]);
    const qint64 etendue = qint64(U16(mb, bloc + 1)) * 4096;
    if (etendue < 4096)
        return refus(QStringLiteral("bloc de taille nulle"));
    // Type 2 holds one memo: index must be 0xFF, the length is repeated at offset 3 and must match
    // the record's, and the data starts at offset 9.
    if (type == 2) {
        if (index != 0xFF)
            return refus(QStringLiteral("index %1 dans un bloc simple").arg(index));
        const quint32 taille = U32(mb.constData() + bloc + 3);
        if (taille != longueur)
            return refus(QStringLiteral("longueur %1 dans le bloc, %2 dans l'enregistrement").arg(taille).arg(longueur));
        if (9 + qint64(taille) > etendue || bloc + 9 + qint64(taille) > mb.size())
            return refus(QStringLiteral("données au-delà du bloc ou du fichier"));
        return mb.mid(bloc + 9, taille);
    }
    // Type 3 is shared: a table of 5-byte entries starts at offset 12, one entry per index below
    // 64. An entry gives the start and the length in 16-byte units, and in its fifth byte the
    // bytes used in the last unit.
    if (type == 3) {
        if (index >= 64)
            return refus(QStringLiteral("index %1 dans un bloc partagé").arg(index));
        const qint64 entree = bloc + 12 + 5 * qint64(index);
        if (entree + 5 > mb.size())
            return refus(QStringLiteral("table du bloc partagé tronquée"));
        const int debut16 = quint8(mb[entree]);
        const int longueur16 = quint8(mb[entree + 1]);
        const int reste = quint8(mb[entree + 4]);
        if (debut16 == 0 || longueur16 == 0 || reste == 0 || reste > 16)
            return refus(QStringLiteral("entrée %1 du bloc partagé vide ou incohérente").arg(index));
        // Example: start 2, length 3, used 5 gives 2 * 16 + 5 = 37 bytes, starting 32 bytes into
        // the block.
        const qint64 taille = qint64(longueur16 - 1) * 16 + reste;
        const qint64 debut = bloc + qint64(debut16) * 16;
        if (taille != qint64(longueur))
            return refus(QStringLiteral("longueur %1 dans le bloc, %2 dans l'enregistrement").arg(taille).arg(longueur));
        if (qint64(debut16) * 16 + taille > 4096 || debut + taille > mb.size())
            return refus(QStringLiteral("données au-delà du bloc ou du fichier"));
        return mb.mid(debut, taille);
    }
    // Other block types are refused.
    return refus(QStringLiteral("bloc de type %1").arg(type));
}

// The bytes are moved into the table only after every check passes, so a thrown ErreurParadox
// leaves nothing half built.
TablePx TablePx::Lit(QByteArray db, std::optional<QByteArray> mb, const QString& nom)
{
    TablePx t;
    t.nom_ = nom;
    const qint64 n = db.size();
    if (n < 0x78)
        Refuse(nom, QStringLiteral("fichier de %1 octets, trop court pour un en-tête").arg(n));
    // The check on n above guarantees that every fixed header offset read here and below lies
    // inside the buffer.
    const int tailleEnr = U16(db, 0x00);
    const int tailleEntete = U16(db, 0x02);
    const quint8 typeFichier = quint8(db[0x04]);
    const int kiloBloc = quint8(db[0x05]);
    const quint32 nombre = U32(db.constData() + 0x06);
    const int blocsFichier = U16(db, 0x0C);
    const int premierBloc = U16(db, 0x0E);
    const int nombreChamps = quint8(db[0x21]);
    const int version = quint8(db[0x39]);
    if (typeFichier != 0 && typeFichier != 2)
        Refuse(nom, QStringLiteral("type de fichier %1, pas une table de données").arg(typeFichier));
    if (version < 3 || version > 12)
        Refuse(nom, QStringLiteral("version de format %1 inconnue").arg(version));
    if (kiloBloc != 1 && kiloBloc != 2 && kiloBloc != 3 && kiloBloc != 4 && kiloBloc != 8 && kiloBloc != 16
        && kiloBloc != 32)
        Refuse(nom, QStringLiteral("taille de bloc de %1 Ko impossible").arg(kiloBloc));
    const int tailleBloc = kiloBloc * 1024;
    // Each block begins with 6 bytes of its own, so at least one record must fit after them.
    if (tailleEnr < 1 || tailleEnr > tailleBloc - 6)
        Refuse(nom, QStringLiteral("taille d'enregistrement %1 impossible").arg(tailleEnr));
    if (tailleEntete < 0x58 || tailleEntete > n)
        Refuse(nom, QStringLiteral("en-tête de %1 octets dans un fichier de %2").arg(tailleEntete).arg(n));
    if (nombreChamps < 1)
        Refuse(nom, QStringLiteral("aucun champ"));
    // From 4.0 on, a second header part precedes the field descriptions.
    const qint64 infos = version >= 5 ? 0x78 : 0x58;
    // Two bytes per field, its type then its size.
    const qint64 finInfos = infos + 2 * qint64(nombreChamps);
    if (finInfos > tailleEntete)
        Refuse(nom, QStringLiteral("%1 champs ne tiennent pas dans l'en-tête").arg(nombreChamps));
    int somme = 0;
    for (int i = 0; i < nombreChamps; ++i) {
        ChampPx c;
        c.type = quint8(db[infos + 2 * i]);
        c.taille = quint8(db[infos + 2 * i + 1]);
        // Positions are running sums, so fields lie back to back, and their total must equal the
        // record size.
        c.position = somme;
        if (!TailleValide(c.type, c.taille))
            Refuse(nom, QStringLiteral("champ %1 de type %2 et de taille %3").arg(i + 1).arg(NomTypePx(c.type)).arg(c.taille));
        somme += c.taille;
        t.champs_ << c;
    }
    if (somme != tailleEnr)
        Refuse(nom, QStringLiteral("les champs font %1 octets, l'enregistrement %2").arg(somme).arg(tailleEnr));
    // Table name pointer, one name pointer per field, the table name, then the names.
    qint64 p = finInfos + 4 + 4 * qint64(nombreChamps) + (version >= 12 ? 261 : 79);
    // Names are compared upper-cased, so Colonne's case-insensitive search can match only one
    // field.
    std::unordered_set<std::u16string> vus;
    for (ChampPx& c : t.champs_) {
        const qint64 debut = p;
        while (p < tailleEntete && db[p] != 0)
            ++p;
        if (p >= tailleEntete)
            Refuse(nom, QStringLiteral("noms des champs hors de l'en-tête"));
        // Each name runs to a NUL, which must lie inside the header.
        c.nom = DecodeCp1252(db.constData() + debut, p - debut);
        ++p;
        if (c.nom.trimmed().isEmpty())
            Refuse(nom, QStringLiteral("champ sans nom"));
        if (!vus.insert(c.nom.toUpper().toStdU16String()).second)
            Refuse(nom, QStringLiteral("deux champs nommés \"%1\"").arg(c.nom));
    }
    // The code page is read only from version 5 on; otherwise codePage_ keeps its initial value.
    if (version >= 5)
        t.codePage_ = U16(db, 0x6A);
    t.version_ = version;
    t.tailleEnregistrement_ = tailleEnr;

    // Every block must lie inside the file before the chain is followed.
    const qint64 attendu = tailleEntete + qint64(blocsFichier) * tailleBloc;
    if (attendu > n)
        Refuse(nom, QStringLiteral("%1 blocs annoncés, fichier tronqué à %2 octets sur %3").arg(blocsFichier).arg(n).arg(attendu));
    // Example: a 2048-byte block with 100-byte records gives (2048 - 6) / 100 = 20 records at
    // most.
    const int parBloc = (tailleBloc - 6) / tailleEnr;
    // Indexed by block number: blocks count from 1 and 0 ends the chain. Together with the count
    // in parcourus, this stops a chain that loops or runs longer than the file.
    std::vector<bool> visite(std::size_t(blocsFichier) + 1, false);
    int bloc = premierBloc;
    int parcourus = 0;
    // A table that announces records must name a first block.
    if (nombre > 0 && bloc == 0)
        Refuse(nom, QStringLiteral("%1 enregistrements annoncés et aucun bloc").arg(nombre));
    while (bloc != 0) {
        if (bloc > blocsFichier)
            Refuse(nom, QStringLiteral("bloc %1 au-delà des %2 blocs du fichier").arg(bloc).arg(blocsFichier));
        if (visite[std::size_t(bloc)] || ++parcourus > blocsFichier)
            Refuse(nom, QStringLiteral("la chaîne des blocs boucle au bloc %1").arg(bloc));
        visite[std::size_t(bloc)] = true;
        // Block k starts k - 1 blocks after the header. Its first 6 bytes hold the next block's
        // number at 0 and the size field at 4.
        const qint64 debut = tailleEntete + qint64(bloc - 1) * tailleBloc;
        const int suivant = U16(db, debut);
        const qint16 ajout = qint16(U16(db, debut + 4));
        // addDataSize is (records in the block - 1) * record size.
        if ((int(ajout) + tailleEnr) % tailleEnr != 0 || int(ajout) + tailleEnr < 0)
            Refuse(nom, QStringLiteral("bloc %1 au contenu incohérent").arg(bloc));
        // Example: 100-byte records and 3 records give a stored 200, so (200 + 100) / 100 = 3. An
        // empty block stores -100, giving 0.
        const int dans = (int(ajout) + tailleEnr) / tailleEnr;
        if (dans > parBloc)
            Refuse(nom, QStringLiteral("bloc %1 annonçant %2 enregistrements").arg(bloc).arg(dans));
        for (int k = 0; k < dans; ++k)
            t.enregistrements_.push_back(debut + 6 + qint64(k) * tailleEnr);
        if (t.enregistrements_.size() > nombre)
            Refuse(nom, QStringLiteral("plus d'enregistrements dans les blocs que les %1 annoncés").arg(nombre));
        bloc = suivant;
    }
    // Blocks must hold exactly the announced number of records.
    if (t.enregistrements_.size() != nombre)
        Refuse(nom, QStringLiteral("%1 enregistrements annoncés, %2 trouvés").arg(nombre).arg(t.enregistrements_.size()));
    t.db_ = std::move(db);
    t.mb_ = std::move(mb);
    return t;
}

TablePx TablePx::Ouvre(const QString& chemin)
{
    const QFileInfo fi(chemin);
    std::optional<QByteArray> mb;
    // With no .MB file, mb stays empty, and Valeur can then read only the memos held whole in the
    // record.
    const QString memo = TrouveFichierPx(fi.absolutePath(), fi.completeBaseName() + QStringLiteral(".MB"));
    if (!memo.isEmpty())
        mb = LitFichier(memo);
    return Lit(LitFichier(chemin), std::move(mb), fi.fileName());
}

// Returns -1 when no field has that name.
int TablePx::Colonne(const QString& nom) const
{
    for (int i = 0; i < champs_.size(); ++i)
        if (champs_[i].nom.compare(nom, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TablePx::Valeur(qsizetype enregistrement, int colonne) const
{
    const ChampPx& c = champs_.at(colonne);
    // at() throws on a bad index. Lit has already placed every field inside its record and every
    // record inside the file.
    const char* p = db_.constData() + enregistrements_.at(std::size_t(enregistrement)) + c.position;
    switch (TypePx(c.type)) {
    case TypePx::Alpha: {
        int l = 0;
        // Text stops at the first NUL or at the field's size; an empty string reads as an empty
        // QVariant.
        while (l < c.taille && p[l])
            ++l;
        if (l == 0)
            return {};
        return DecodeCp1252(p, l);
    }
    case TypePx::Short:
    case TypePx::Long:
    case TypePx::AutoInc: {
        const auto v = Entier(p, c.taille);
        // Short, Long and AutoInc hold at most 4 bytes, so every value fits qint32.
        return v ? QVariant(qint32(*v)) : QVariant();
    }
    case TypePx::Number:
    case TypePx::Currency: {
        const auto v = Reel(p);
        return v ? QVariant(*v) : QVariant();
    }
    case TypePx::Logical:
        // 0 is empty; otherwise only the low seven bits count, so 0x80 reads false and 0x81 true.
        if (p[0] == 0)
            return {};
        return QVariant(bool(quint8(p[0]) & 0x7F));
    case TypePx::Date: {
        const auto v = Entier(p, 4);
        if (!v)
            return {};
        // A day count that gives no valid QDate reads as empty.
        const QDate d = QDate::fromJulianDay(*v + JourZeroPx);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case TypePx::Time: {
        const auto v = Entier(p, 4);
        // A value outside one day reads as empty.
        if (!v || *v < 0 || *v >= MsParJour)
            return {};
        return QTime::fromMSecsSinceStartOfDay(int(*v));
    }
    case TypePx::Timestamp: {
        const auto v = Reel(p);
        if (!v || !std::isfinite(*v) || *v < 0 || *v > 4.0e14)
            return {};
        // Rounded to whole milliseconds, then split into a day number and the milliseconds within
        // that day.
        const qint64 ms = qint64(std::llround(*v));
        const QDate d = QDate::fromJulianDay(ms / MsParJour + JourZeroPx);
        const QTime h = QTime::fromMSecsSinceStartOfDay(int(ms % MsParJour));
        if (!d.isValid())
            return {};
        return DateHeure(d, h);
    }
    case TypePx::Memo:
    case TypePx::FmtMemo:
    case TypePx::Blob:
    case TypePx::Ole:
    case TypePx::Graphic: {
        // The last 10 bytes of the field are the memo pointer; the meneur bytes before them can
        // hold a short value whole, used when the address is 0.
        const int meneur = c.taille - 10;
        const char* pointeur = p + meneur;
        const quint32 adresse = U32(pointeur);
        const quint32 longueur = U32(pointeur + 4);
        QByteArray octets;
        if (longueur == 0)
            return {};
        if (adresse == 0 && longueur <= quint32(meneur)) {
            // Short enough to stand whole in the record.
            octets = QByteArray(p, longueur);
        } else {
            if (!mb_)
                throw ErreurParadox(QStringLiteral("Mémo illisible: le fichier .MB de \"%1\" est introuvable.").arg(nom_));
            octets = LitMemoPx(*mb_, pointeur);
        }
        // Memo and FmtMemo are decoded as text; the other kinds come back as raw bytes.
        if (c.type == quint8(TypePx::Memo) || c.type == quint8(TypePx::FmtMemo))
            return DecodeCp1252(octets.constData(), octets.size());
        return octets;
    }
    case TypePx::Bcd:
    case TypePx::Bytes:
        // BCD and Bytes values are returned raw; all zero is empty.
        if (Nul(p, c.taille))
            return {};
        return QByteArray(p, c.taille);
    }
    return {};
}

QString TrouveFichierPx(const QString& dossier, const QString& nom)
{
    const QDir d(dossier);
    // Hidden and system files are listed too. The first name equal to nom in any letter case wins,
    // and an empty string means no file matched.
    const QStringList fichiers = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& f : fichiers)
        if (f.compare(nom, Qt::CaseInsensitive) == 0)
            return d.filePath(f);
    return {};
}

} // namespace kelvarinth
