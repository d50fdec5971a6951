/*
 * Gives SQLite a French collation under the name NomCollationFrancaise, and offers the same order
 * to C++ callers. Both use one shared QCollator for the French of France, ignoring case, and break
 * any tie on the UTF-8 bytes, so two texts compare equal only when they are identical byte for
 * byte. HandleSqlite takes the sqlite3 handle out of an open Qt SQLite connection so the collation
 * can be registered on it. The collation has to be registered on a connection before that
 * connection runs a query with COLLATE FRANCAIS.
 */
#include "data/collation.h"

#include <QCollator>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <cstring>

namespace kelvarinth {

namespace {

QCollator& CollateurFrancais()
{
    // The collator is built once, on first use, and then shared by every comparison.
    static QCollator c = [] {
        QCollator r(QLocale(QLocale::French, QLocale::France));
        r.setCaseSensitivity(Qt::CaseInsensitive);
        r.setNumericMode(false);
        r.setIgnorePunctuation(false);
        return r;
    }();
    return c;
}

int CompareOctets(const char* a, int la, const char* b, int lb)
{
    // memcmp covers the common length, and the shorter text then comes first, so "ab" sorts before
    // "abc".
    const int n = std::memcmp(a, b, static_cast<size_t>(la < lb ? la : lb));
    if (n != 0)
        return n < 0 ? -1 : 1;
    return la == lb ? 0 : (la < lb ? -1 : 1);
}

int CollationSqlite(void*, int la, const void* a, int lb, const void* b)
{
    const char* ca = static_cast<const char*>(a);
    const char* cb = static_cast<const char*>(b);
    // SQLite passes the texts as UTF-8 bytes with a length and no terminating zero, so each text
    // is decoded with its length.
    const int r = CollateurFrancais().compare(QString::fromUtf8(ca, la), QString::fromUtf8(cb, lb));
    if (r != 0)
        return r < 0 ? -1 : 1;
    // An index needs a total order: texts that differ only in ignored details
    // (case) fall back to the order of their bytes.
    return CompareOctets(ca, la, cb, lb);
}

} // namespace

int CompareFrancais(const QString& a, const QString& b)
{
    const int r = CollateurFrancais().compare(a, b);
    if (r != 0)
        return r < 0 ? -1 : 1;
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return CompareOctets(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

bool EnregistreCollationFrancaise(sqlite3* db)
{
    if (!db)
        return false;
    // SQLITE_UTF8 makes SQLite hand the texts to CollationSqlite as UTF-8, and no user data is
    // passed.
    return sqlite3_create_collation(db, NomCollationFrancaise, SQLITE_UTF8, nullptr, &CollationSqlite)
        == SQLITE_OK;
}

sqlite3* HandleSqlite(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    // The type name is checked so that a handle from another driver is never read as sqlite3*. Any
    // other driver gives nullptr, which makes the registration return false.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

bool EnregistreCollationFrancaise(const QSqlDatabase& db)
{
    return EnregistreCollationFrancaise(HandleSqlite(db));
}

} // namespace kelvarinth
