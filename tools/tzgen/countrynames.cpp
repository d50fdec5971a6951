/*
 * Gives country names in French and English, and GNS codes, from four sources. These are the ISO
 * JSON list, a binary message catalogue translating it into French, a table of short names, and
 * the ISO→GNS table. The constructor reads all of them once and throws when the JSON list or the
 * short-name table is malformed. The lookups then prefer the short-name table and fall back to the
 * names from the JSON list.
 */
#include "countrynames.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstring>
#include <stdexcept>

namespace kelvarinth::tzgen {

namespace {

QByteArray LitTout(const QString& fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("Fichier illisible : " + fichier.toStdString());
    return f.readAll();
}

// Tab-separated lines without comments; the first remaining line is the heading.
QList<QStringList> LignesTsv(const QString& fichier)
{
    QList<QStringList> r;
    bool entete = true;
    for (const QByteArray& l : LitTout(fichier).split('\n')) {
        if (l.isEmpty() || l.startsWith('#'))
            continue;
        if (entete) {
            entete = false;
            continue;
        }
        r << QString::fromUtf8(l).split(QLatin1Char('\t'));
    }
    return r;
}

} // namespace

// Returns original text → translation for each simple entry. The word at 8 gives the entry count,
// and those at 12 and 16 give the offsets of the two tables, whose 8-byte entries hold a length
// followed by an offset.
QHash<QString, QString> LitCatalogue(const QString& fichier)
{
    const QByteArray d = LitTout(fichier);
    // Reads the 32-bit word at pos in the chosen byte order, and throws if it runs past the data.
    auto mot = [&](qsizetype pos, bool inverse) -> quint32 {
        if (pos < 0 || pos + 4 > d.size())
            throw std::runtime_error("Catalogue tronqué : " + fichier.toStdString());
        const auto* p = reinterpret_cast<const unsigned char*>(d.constData() + pos);
        return inverse ? (quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3])
                       : (quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0]);
    };
    bool inverse = false;
    // The byte order is set by the first word and applied to every later read.
    if (mot(0, false) != 0x950412deU) {
        inverse = true;
        if (mot(0, true) != 0x950412deU)
            throw std::runtime_error("Pas un catalogue de messages : " + fichier.toStdString());
    }
    const quint32 n = mot(8, inverse);
    const quint32 origines = mot(12, inverse);
    const quint32 traductions = mot(16, inverse);
    auto chaine = [&](quint32 table, quint32 i) {
        const quint32 longueur = mot(table + 8 * i, inverse);
        const quint32 debut = mot(table + 8 * i + 4, inverse);
        // The sum is taken in qsizetype, so a large 32-bit offset plus length cannot wrap around
        // and pass the check.
        if (qsizetype(debut) + qsizetype(longueur) > d.size())
            throw std::runtime_error("Catalogue tronqué : " + fichier.toStdString());
        return QByteArray(d.constData() + debut, longueur);
    };
    QHash<QString, QString> r;
    for (quint32 i = 0; i < n; ++i) {
        const QByteArray o = chaine(origines, i);
        // Plural forms and contexts are not used by the country list.
        if (o.isEmpty() || o.contains('\0') || o.contains('\x04'))
            continue;
        r.insert(QString::fromUtf8(o), QString::fromUtf8(chaine(traductions, i)));
    }
    return r;
}

NomsPays::NomsPays(const QString& jsonIso, const QString& catalogueFr, const QString& tableNoms,
                   const QString& tableFips)
{
    const auto fr = LitCatalogue(catalogueFr);
    const QJsonDocument doc = QJsonDocument::fromJson(LitTout(jsonIso));
    // The countries sit in the array under "3166-1"; an empty or missing array throws.
    const QJsonArray pays = doc.object().value(QStringLiteral("3166-1")).toArray();
    if (pays.isEmpty())
        throw std::runtime_error("Liste des pays vide : " + jsonIso.toStdString());
    for (const QJsonValue& v : pays) {
        const QJsonObject o = v.toObject();
        const QString nom = o.value(QStringLiteral("name")).toString();
        const QString commun = o.value(QStringLiteral("common_name")).toString();
        Noms n;
        n.en = commun.isEmpty() ? nom : commun;
        // The French usual name when the catalogue has one, else the French official one.
        if (!commun.isEmpty() && fr.contains(commun))
            n.fr = fr.value(commun);
        else
            n.fr = fr.value(nom, nom);
        iso_.insert(o.value(QStringLiteral("alpha_2")).toString(), n);
    }
    // The short-name rows need exactly three columns, and any other count throws. Their first
    // column may be an ISO code or a zone, as francaisZone shows.
    for (const QStringList& l : LignesTsv(tableNoms)) {
        if (l.size() != 3)
            throw std::runtime_error("Ligne mal formée dans " + tableNoms.toStdString() + " : " +
                                     l.join(QLatin1Char('|')).toStdString());
        courts_.insert(l[0], {l[1], l[2]});
    }
    // Rows shorter than four columns are skipped without error. Division rows are keyed by their
    // fourth column, the name, rather than by admin1, so gns matches a zone comment against that
    // name.
    for (const QStringList& l : LignesTsv(tableFips)) {
        if (l.size() < 4)
            continue;
        if (l[1].isEmpty())
            gnsPays_.insert(l[0], l[2]);
        else
            gnsEntites_[l[0]].insert(l[3], l[2]);
    }
}

// The short-name table wins when its French name is non-empty; an unknown code gives empty text.
QString NomsPays::francais(const QString& iso) const
{
    const auto c = courts_.value(iso);
    return c.fr.isEmpty() ? iso_.value(iso).fr : c.fr;
}

QString NomsPays::anglais(const QString& iso) const
{
    const auto c = courts_.value(iso);
    return c.en.isEmpty() ? iso_.value(iso).en : c.en;
}

// Only the short-name table is searched here, with no fallback to the ISO names.
QString NomsPays::francaisZone(const QString& zone) const
{
    return courts_.value(zone).fr;
}

QString NomsPays::anglaisZone(const QString& zone) const
{
    return courts_.value(zone).en;
}

// A division matched by the zone comment wins, then the whole country's code, then empty text.
QString NomsPays::gns(const QString& iso, const QString& commentaireZone) const
{
    const auto e = gnsEntites_.find(iso);
    if (e != gnsEntites_.end() && e->contains(commentaireZone))
        return e->value(commentaireZone);
    return gnsPays_.value(iso);
}

} // namespace kelvarinth::tzgen
