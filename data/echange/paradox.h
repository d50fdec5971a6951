// Reading Paradox tables (level 7 and earlier data files, code page 1252) and their
// memo files (.MB). Exchange files come from other machines and other programs: every
// size, offset and count is checked against the file before it is used, the block
// chain is followed with a count that catches loops, memos are capped, and a file that
// does not hold together is refused with a French text naming what is wrong.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>
#include <vector>

namespace kelvarinth {

// A file refused, or a value that cannot be read; the text is the user's.
class ErreurParadox : public std::runtime_error {
public:
    explicit ErreurParadox(const QString& texte) : std::runtime_error(texte.toStdString()), texte_(texte) {}
    const QString& texte() const noexcept { return texte_; }

private:
    QString texte_;
};

// Field type codes of the file format.
enum class TypePx : quint8 {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Blob = 0x0D,
    FmtMemo = 0x0E,
    Ole = 0x0F,
    Graphic = 0x10,
    Time = 0x14,
    Timestamp = 0x15,
    AutoInc = 0x16,
    Bcd = 0x17,
    Bytes = 0x18,
};
QString NomTypePx(quint8 type);

struct ChampPx {
    QString nom;
    quint8 type = 0;
    int taille = 0;    // bytes in the record
    int position = 0;  // offset in the record
};

// Largest table and memo files read, and the largest memo value.
inline constexpr qint64 TailleFichierPxMax = qint64(1) << 30;
inline constexpr quint32 TailleMemoMax = 1u << 20;

// Windows-1252, both ways. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character
// and read as "?".
QString DecodeCp1252(const char* octets, qsizetype n);
// A character outside the code page becomes "?" and is added to `refuses` (when given).
QByteArray EncodeCp1252(const QString& texte, QString* refuses = nullptr);

// The memo reader on its own: the 10 bytes that end a memo field (offset, length,
// modification number) and the whole .MB file give the memo's bytes. Throws
// ErreurParadox when the pointer or the block it reaches does not hold together.
QByteArray LitMemoPx(const QByteArray& mb, const char* pointeur10);

class TablePx {
public:
    // A table from its bytes; `mb` is the memo file, when there is one. Throws
    // ErreurParadox naming `nom` when the header or the block chain is unsound.
    static TablePx Lit(QByteArray db, std::optional<QByteArray> mb, const QString& nom);
    // A table file and the .MB beside it (found whatever its case). Throws
    // ErreurParadox when a file cannot be read or is not a sound table.
    static TablePx Ouvre(const QString& chemin);

    const QString& Nom() const { return nom_; }
    const QList<ChampPx>& Champs() const { return champs_; }
    // Column of that name, case ignored; -1 when the table has none.
    int Colonne(const QString& nom) const;
    qsizetype NombreEnregistrements() const { return qsizetype(enregistrements_.size()); }
    int CodePage() const { return codePage_; }
    int Version() const { return version_; }

    // A field of a record: null QVariant when empty; QString (Alpha, memos), qint32
    // (Short, Long, AutoInc), double (Number, Currency), bool (Logical), QDate, QTime,
    // QDateTime in UTC (Timestamp), QByteArray (binary types). Throws ErreurParadox when
    // a memo cannot be read.
    QVariant Valeur(qsizetype enregistrement, int colonne) const;

private:
    QString nom_;
    QByteArray db_;
    std::optional<QByteArray> mb_;
    QList<ChampPx> champs_;
    std::vector<qsizetype> enregistrements_;  // offsets in db_
    int tailleEnregistrement_ = 0;
    int codePage_ = 0;
    int version_ = 0;
};

// The file of that name in the folder, whatever the case of either; empty when none.
QString TrouveFichierPx(const QString& dossier, const QString& nom);

} // namespace kelvarinth
