/*
 * Builds a Paradox table and its memo file through pxlib while keeping both files in memory. The
 * constructor lets pxlib create the headers in temporary C files; VersMemoire then copies those
 * bytes into Memoire buffers and repoints the document's stream and blob callbacks at them, so
 * every later pxlib read, write and seek works on memory. Ajoute checks all of a record's values,
 * then fills one record buffer, and Ferme closes the pxlib document and writes each buffer to its
 * final path in one piece. LotFichiers hands out temporary names in the target folder and later
 * renames them together, undoing the renames already made when one fails.
 */
#include "data/echange/pxecrivain.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTime>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
#include <paradox.h>
}

namespace kelvarinth {

namespace {

// Julian day number that the file's day counts start from: a date is stored as its Julian day
// minus this value, so the day JourZeroPx + 2 is stored as 2.
constexpr qint64 JourZeroPx = 1721425;
// Milliseconds in a day (24 × 3600 × 1000), used to turn a day count into a timestamp's
// millisecond count.
constexpr qint64 MsParJour = 86400000;

void Amorce()
{
    // A function-local static runs PX_boot once per process, on the first writer built, even when
    // writers are built from several threads.
    static const bool fait = [] {
        PX_boot();
        return true;
    }();
    (void)fait;
}

} // namespace

namespace {

// A file held in memory while pxlib builds it. pxlib reads back block and header
// bytes through many small seeks and reads for every record it puts (about a
// millisecond per record on a file); in memory the same work is a copy.
struct Memoire {
    // Grown by doubling, so its size can exceed the file's length; taille is the length that
    // counts.
    QByteArray octets;
    qsizetype taille = 0;  // bytes written (the file's length)
    qsizetype position = 0;
    // Set when a write would pass TailleFichierPxMax; Ferme refuses the table when it is set.
    bool echec = false;
};

Memoire* DeFlux(pxstream_t* s)
{
    // The stream's pointer holds the Memoire that VersMemoire installed.
    return static_cast<Memoire*>(s->s.stream);
}

std::size_t LitMemoire(Memoire* m, std::size_t n, void* tampon)
{
    // Reading at or past the end gives 0 bytes, as fread does at end of file.
    if (m->position >= m->taille)
        return 0;
    // Copies only what lies between position and the end: with taille 100, position 90 and n 20, k
    // is 10.
    const std::size_t k = std::min<std::size_t>(n, std::size_t(m->taille - m->position));
    std::memcpy(tampon, m->octets.constData() + m->position, k);
    m->position += qsizetype(k);
    return k;
}

std::size_t EcritMemoire(Memoire* m, std::size_t n, const void* tampon)
{
    const qsizetype fin = m->position + qsizetype(n);
    // Past the cap nothing is written and 0 is returned, so pxlib sees a short write; echec keeps
    // the failure for Ferme.
    if (fin > qsizetype(TailleFichierPxMax)) {
        m->echec = true;
        return 0;
    }
    // The buffer at least doubles, so appends cost amortised constant time, and gap bytes are
    // zeros. Example: size 8, position 10, n 5 gives fin 15, a buffer of 16 and taille 15.
    if (fin > m->octets.size())
        m->octets.resize(std::max<qsizetype>(fin, m->octets.size() * 2), '\0');
    std::memcpy(m->octets.data() + m->position, tampon, n);
    m->position = fin;
    m->taille = std::max(m->taille, fin);
    return n;
}

int PlaceMemoire(Memoire* m, long decalage, int origine)
{
    // SEEK_SET counts from 0, SEEK_CUR from the position, and any other origin from the length, as
    // SEEK_END does.
    const qsizetype base = origine == SEEK_SET ? 0 : origine == SEEK_CUR ? m->position : m->taille;
    // A position before the start is refused with -1 and the position is left unchanged; one past
    // the end is allowed and the next write fills the gap with zeros.
    if (base + decalage < 0)
        return -1;
    m->position = base + decalage;
    return 0;
}

// Adapters with the signatures pxlib's document and blob callbacks take; each ignores the pxlib
// object and works on the Memoire behind the stream.
std::size_t LitDoc(pxdoc_t*, pxstream_t* s, std::size_t n, void* t) { return LitMemoire(DeFlux(s), n, t); }
std::size_t EcritDoc(pxdoc_t*, pxstream_t* s, std::size_t n, void* t) { return EcritMemoire(DeFlux(s), n, t); }
int PlaceDoc(pxdoc_t*, pxstream_t* s, long d, int o) { return PlaceMemoire(DeFlux(s), d, o); }
long OuDoc(pxdoc_t*, pxstream_t* s) { return long(DeFlux(s)->position); }
std::size_t LitMb(pxblob_t*, pxstream_t* s, std::size_t n, void* t) { return LitMemoire(DeFlux(s), n, t); }
std::size_t EcritMb(pxblob_t*, pxstream_t* s, std::size_t n, void* t) { return EcritMemoire(DeFlux(s), n, t); }
int PlaceMb(pxblob_t*, pxstream_t* s, long d, int o) { return PlaceMemoire(DeFlux(s), d, o); }
long OuMb(pxblob_t*, pxstream_t* s) { return long(DeFlux(s)->position); }

// What pxlib wrote into its starting file goes into memory, and its stream reads and
// writes memory from then on.
bool VersMemoire(std::FILE* f, pxstream_t* flux, Memoire& m)
{
    // Flushing first makes every byte pxlib wrote through the FILE visible to fread.
    if (std::fflush(f) != 0)
        return false;
    // Where pxlib left the file; the memory stream resumes there, so its next write lands where
    // the file's would have.
    const long fin = std::ftell(f);
    std::rewind(f);
    char tampon[65536];
    std::size_t k;
    while ((k = std::fread(tampon, 1, sizeof tampon, f)) > 0)
        EcritMemoire(&m, k, tampon);
    if (std::ferror(f) || fin < 0)
        return false;
    m.position = fin;
    flux->s.stream = &m;
    // The FILE stays with Etat, whose destructor closes it.
    flux->close = 0;
    flux->read = LitDoc;
    flux->write = EcritDoc;
    flux->seek = PlaceDoc;
    flux->tell = OuDoc;
    return true;
}

} // namespace

// Everything a writer owns: the pxlib document, the messages pxlib reports, the two memory files,
// the temporary FILEs that seeded them, and the record buffer with each column's offset in it.
struct EcrivainPx::Etat {
    pxdoc_t* doc = nullptr;
    QStringList erreurs;
    Memoire db, mb;
    std::FILE* depart = nullptr;
    std::FILE* departMb = nullptr;
    QString fichierMb;
    // True when the table has a memo column; only then does Ferme write the .MB.
    bool memo = false;
    // Set by Ferme before PX_close, so the destructor does not close the document again and a
    // later Ajoute is refused.
    bool ferme = false;
    ~Etat()
    {
        // A document still open with a stream, as after a throw in the constructor or in Ajoute,
        // is closed before it is deleted.
        if (doc) {
            if (!ferme && doc->px_stream)
                PX_close(doc);
            PX_delete(doc);
        }
        if (depart)
            std::fclose(depart);
        if (departMb)
            std::fclose(departMb);
    }
    std::vector<char> tampon;
    // Byte offset of each column in tampon, in column order.
    std::vector<int> positions;
};

namespace {

// Appends each pxlib message to the QStringList held in the document's user data; Ajoute and Ferme
// detect failures by that list growing.
void GestionnaireErreur(pxdoc_t* doc, int, const char* message, void*)
{
    // The writer is reached through the document's user data (set after creation).
    auto* etat = static_cast<QStringList*>(doc->errorhandler_user_data);
    if (etat)
        *etat << QString::fromLocal8Bit(message);
}

} // namespace

EcrivainPx::EcrivainPx(const QString& fichier, const QString& nomTable, const QList<ColonnePx>& colonnes,
                       const QString& fichierMb)
    : e_(std::make_unique<Etat>()), colonnes_(colonnes), fichier_(fichier)
{
    Amorce();
    e_->doc = PX_new2(GestionnaireErreur, nullptr, nullptr, nullptr);
    if (!e_->doc)
        throw ErreurParadox(QStringLiteral("Mémoire insuffisante pour écrire \"%1\".").arg(nomTable));
    e_->doc->errorhandler_user_data = &e_->erreurs;
    // pxlib takes the field array and its names and frees them with the document.
    auto* champs = static_cast<pxfield_t*>(std::calloc(std::size_t(colonnes.size()), sizeof(pxfield_t)));
    if (!champs)
        throw ErreurParadox(QStringLiteral("Mémoire insuffisante pour écrire \"%1\".").arg(nomTable));
    int position = 0;
    bool memo = false;
    for (int i = 0; i < colonnes.size(); ++i) {
        const ColonnePx& c = colonnes[i];
        int taille = 0;
        // Byte width of each column in the record: Alpha takes its character count as bytes, Memo
        // its declared record width; types not listed get 0 and are refused below.
        switch (c.type) {
        case TypePx::Alpha: taille = c.taille; break;
        case TypePx::Short: taille = 2; break;
        case TypePx::Long:
        case TypePx::AutoInc:
        case TypePx::Date:
        case TypePx::Time: taille = 4; break;
        case TypePx::Number:
        case TypePx::Currency:
        case TypePx::Timestamp: taille = 8; break;
        case TypePx::Logical: taille = 1; break;
        case TypePx::Memo:
            taille = c.taille;
            memo = true;
            break;
        default: taille = 0;
        }
        champs[i].px_fname = strdup(EncodeCp1252(c.nom).constData());
        champs[i].px_ftype = char(c.type);
        champs[i].px_flen = taille;
        champs[i].px_fdc = 0;
        e_->positions.push_back(position);
        position += taille;
        // Refused: a type with no width, an Alpha wider than 255, a Memo outside 11..250. Names of
        // columns 0..i are already duplicated, so all of them and the array are freed before
        // throwing.
        if (taille <= 0 || (c.type == TypePx::Alpha && taille > 255) || (c.type == TypePx::Memo && (taille < 11 || taille > 250))) {
            for (int k = 0; k <= i; ++k)
                std::free(champs[k].px_fname);
            std::free(champs);
            throw ErreurParadox(QStringLiteral("Colonne \"%1\" de \"%2\" impossible à écrire.").arg(c.nom, nomTable));
        }
    }
    e_->depart = std::tmpfile();
    if (!e_->depart || PX_create_fp(e_->doc, champs, int(colonnes.size()), e_->depart, pxfFileTypNonIndexDB) < 0)
        throw ErreurParadox(QStringLiteral("Impossible de créer \"%1\": %2")
                                .arg(QDir::toNativeSeparators(fichier), e_->erreurs.join(QStringLiteral("; "))));
    PX_set_tablename(e_->doc, EncodeCp1252(nomTable).constData());
    // The header's code page only; pxlib's text conversion stays off.
    PX_set_value(e_->doc, "codepage", 1252);
    if (memo) {
        e_->departMb = std::tmpfile();
        // A memo column needs a .MB path; without one the table is refused here rather than at
        // Ferme.
        if (fichierMb.isEmpty() || !e_->departMb || PX_set_blob_fp(e_->doc, e_->departMb) < 0)
            throw ErreurParadox(QStringLiteral("Impossible de créer le fichier mémo de \"%1\": %2")
                                    .arg(QDir::toNativeSeparators(fichier), e_->erreurs.join(QStringLiteral("; "))));
        e_->fichierMb = fichierMb;
        e_->memo = true;
    }
    if (!VersMemoire(e_->depart, e_->doc->px_stream, e_->db)
        || (memo && !VersMemoire(e_->departMb, e_->doc->px_blob->mb_stream, e_->mb)))
        throw ErreurParadox(QStringLiteral("Impossible de préparer \"%1\".").arg(QDir::toNativeSeparators(fichier)));
    // The blob's own read, write, seek and tell callbacks are repointed too, so memo blocks go to
    // mb in memory.
    if (memo) {
        pxblob_t* b = e_->doc->px_blob;
        b->read = LitMb;
        b->write = EcritMb;
        b->seek = PlaceMb;
        b->tell = OuMb;
    }
    e_->tampon.assign(std::size_t(PX_get_recordsize(e_->doc)), 0);
    // pxlib's record size must equal the sum of the widths above, or the offsets in positions
    // would not match its layout.
    if (int(e_->tampon.size()) != position)
        throw ErreurParadox(QStringLiteral("Taille d'enregistrement inattendue pour \"%1\".").arg(nomTable));
}

EcrivainPx::~EcrivainPx() = default;

void EcrivainPx::Ajoute(const QList<QVariant>& valeurs)
{
    if (e_->ferme)
        throw ErreurParadox(QStringLiteral("Table \"%1\" déjà fermée.").arg(fichier_));
    if (valeurs.size() != colonnes_.size())
        throw ErreurParadox(QStringLiteral("%1 valeurs pour %2 colonnes.").arg(valeurs.size()).arg(colonnes_.size()));
    // One buffer serves every record: it is cleared so that a null value leaves its field all zero
    // bytes.
    std::fill(e_->tampon.begin(), e_->tampon.end(), 0);
    pxdoc_t* d = e_->doc;
    QStringList remplaces;
    // Memo data is written to the .MB as the field is put: every other value is checked first.
    std::vector<QByteArray> textes(std::size_t(colonnes_.size()));
    // First pass: encodes and measures text and checks dates, throwing before anything reaches
    // pxlib.
    for (int i = 0; i < colonnes_.size(); ++i) {
        const ColonnePx& c = colonnes_[i];
        const QVariant& v = valeurs[i];
        if (v.isNull() || !v.isValid())
            continue;
        if (c.type == TypePx::Alpha || c.type == TypePx::Memo) {
            QString refuses;
            QByteArray b = EncodeCp1252(v.toString(), &refuses);
            // NUL bytes are written as '?' and, unlike refused characters, are not reported.
            b.replace('\0', '?');
            if (!refuses.isEmpty())
                remplaces << QStringLiteral("%1: \"%2\" remplacé par \"?\"").arg(c.nom, refuses);
            // An Alpha is bounded by its declared width in encoded bytes, a memo by TailleMemoMax:
            // a 12-byte value in an Alpha of 10 is refused.
            const qsizetype maxi = c.type == TypePx::Alpha ? c.taille : qsizetype(TailleMemoMax);
            if (b.size() > maxi)
                throw ErreurParadox(QStringLiteral("La valeur de \"%1\" fait %2 octets, au-delà des %3 du champ.")
                                        .arg(c.nom)
                                        .arg(b.size())
                                        .arg(maxi));
            textes[std::size_t(i)] = b;
        } else if (c.type == TypePx::Timestamp || c.type == TypePx::Date) {
            const QDateTime t = v.toDateTime();
            if (!t.isValid() || t.date().year() < 1)
                throw ErreurParadox(QStringLiteral("Date de \"%1\" illisible.").arg(c.nom));
        }
    }
    for (int i = 0; i < colonnes_.size(); ++i) {
        const ColonnePx& c = colonnes_[i];
        const QVariant& v = valeurs[i];
        if (v.isNull() || !v.isValid())
            continue;
        char* p = e_->tampon.data() + e_->positions[std::size_t(i)];
        // A message added while this field is put counts as a failure of that field.
        const qsizetype erreursAvant = e_->erreurs.size();
        int r = 0;
        switch (c.type) {
        case TypePx::Alpha: {
            QByteArray b = textes[std::size_t(i)];
            // Empty text stays zero bytes, as a null value does.
            if (!b.isEmpty())
                PX_put_data_alpha(d, p, c.taille, b.data());
            break;
        }
        case TypePx::Memo: {
            QByteArray b = textes[std::size_t(i)];
            if (!b.isEmpty())
                r = PX_put_data_blob(d, p, c.taille, b.data(), int(b.size()));
            break;
        }
        case TypePx::Short: PX_put_data_short(d, p, 2, short(v.toInt())); break;
        case TypePx::Long:
        case TypePx::AutoInc: PX_put_data_long(d, p, 4, v.toInt()); break;
        case TypePx::Number:
        case TypePx::Currency: PX_put_data_double(d, p, 8, v.toDouble()); break;
        case TypePx::Logical: PX_put_data_byte(d, p, 1, v.toBool() ? 1 : 0); break;
        case TypePx::Timestamp: {
            const QDateTime t = v.toDateTime();
            // Days since JourZeroPx times MsParJour, plus the time of day: the day JourZeroPx + 2
            // at 01:00 gives 2 × 86400000 + 3600000 = 176400000.
            const qint64 ms = (t.date().toJulianDay() - JourZeroPx) * MsParJour + t.time().msecsSinceStartOfDay();
            PX_put_data_double(d, p, 8, double(ms));
            break;
        }
        case TypePx::Date: PX_put_data_long(d, p, 4, int(v.toDate().toJulianDay() - JourZeroPx)); break;
        case TypePx::Time: PX_put_data_long(d, p, 4, v.toTime().msecsSinceStartOfDay()); break;
        default: break;
        }
        if (r < 0 || e_->erreurs.size() != erreursAvant)
            throw ErreurParadox(QStringLiteral("Écriture de \"%1\" impossible: %2").arg(c.nom, e_->erreurs.join(QStringLiteral("; "))));
    }
    // The record is appended only once every field is placed; nombre_ and remplacements_ change
    // only after that succeeds.
    if (PX_put_record(d, e_->tampon.data()) < 0)
        throw ErreurParadox(QStringLiteral("Écriture dans \"%1\" impossible: %2")
                                .arg(QDir::toNativeSeparators(fichier_), e_->erreurs.join(QStringLiteral("; "))));
    ++nombre_;
    remplacements_ << remplaces;
}

void EcrivainPx::Ferme()
{
    // A second call does nothing, even when the first one threw.
    if (e_->ferme)
        return;
    e_->ferme = true;
    PX_close(e_->doc);
    // Any message pxlib reported during the whole writing, or a write past the size cap, refuses
    // the table before anything reaches the disk.
    if (!e_->erreurs.isEmpty() || e_->db.echec || e_->mb.echec)
        throw ErreurParadox(QStringLiteral("Écriture de \"%1\" en erreur: %2")
                                .arg(QDir::toNativeSeparators(fichier_), e_->erreurs.join(QStringLiteral("; "))));
    // Each file whole: a failed write leaves no half table under the name.
    auto ecrit = [](const QString& chemin, const Memoire& m) {
        QSaveFile f(chemin);
        // Only taille bytes are written, since the buffer may be longer; commit replaces the
        // target only when every byte was written.
        if (!f.open(QIODevice::WriteOnly) || f.write(m.octets.constData(), m.taille) != m.taille || !f.commit())
            throw ErreurParadox(QStringLiteral("Écriture de \"%1\" impossible: %2").arg(QDir::toNativeSeparators(chemin), f.errorString()));
    };
    ecrit(fichier_, e_->db);
    if (e_->memo)
        ecrit(e_->fichierMb, e_->mb);
}

LotFichiers::~LotFichiers()
{
    // Without Valide, every temporary path handed out is removed, written or not.
    if (!valide_)
        for (const Fichier& f : fichiers_)
            QFile::remove(f.temporaire);
}

QString LotFichiers::Temporaire(const QString& nom)
{
    // A hidden name in the target folder, so the final rename stays inside one folder; twelve
    // characters of a random UUID keep two temporary names apart.
    const QString t = QDir(dossier_).filePath(QStringLiteral(".%1.%2.tmp")
                                                  .arg(nom, QUuid::createUuid().toString(QUuid::Id128).left(12)));
    fichiers_ << Fichier{nom, t};
    return t;
}

void LotFichiers::Valide()
{
    const QDir d(dossier_);
    struct Mis {
        QString nom, ancien, existant;  // ancien: where the file `existant` was kept, empty if none
    };
    QList<Mis> faits;
    // Undoes in reverse order: removes each new file put in place and renames back the file it
    // replaced.
    auto annule = [&] {
        for (auto it = faits.rbegin(); it != faits.rend(); ++it) {
            QFile::remove(d.filePath(it->nom));
            if (!it->ancien.isEmpty())
                QFile::rename(it->ancien, it->existant);
        }
    };
    for (const Fichier& f : fichiers_) {
        // A file of the same name in another case would be read in place of the new one.
        QString existant = TrouveFichierPx(dossier_, f.nom);
        QString ancien;
        if (!existant.isEmpty()) {
            // The file already there is moved beside the temporary one, so it can be restored when
            // a later rename fails.
            ancien = f.temporaire + QStringLiteral(".ancien");
            if (!QFile::rename(existant, ancien)) {
                annule();
                throw ErreurParadox(QStringLiteral("Le fichier \"%1\" ne peut pas être remplacé.").arg(QDir::toNativeSeparators(existant)));
            }
        }
        faits << Mis{f.nom, ancien, existant};
        if (!QFile::rename(f.temporaire, d.filePath(f.nom))) {
            // The current file's kept copy is restored directly and its entry dropped, since its
            // new file never got in place; annule then undoes only the earlier files.
            if (!ancien.isEmpty()) {
                faits.last().ancien.clear();
                QFile::rename(ancien, existant);
            }
            faits.removeLast();
            annule();
            throw ErreurParadox(QStringLiteral("Le fichier \"%1\" ne peut pas être mis en place.").arg(QDir::toNativeSeparators(d.filePath(f.nom))));
        }
    }
    // Every rename succeeded, so the old files kept aside are deleted.
    for (const Mis& m : faits)
        if (!m.ancien.isEmpty())
            QFile::remove(m.ancien);
    valide_ = true;
}

} // namespace kelvarinth
