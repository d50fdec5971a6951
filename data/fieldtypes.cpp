/*
 * Converts values between their Qt types and the forms stored in the database, and builds the
 * escaped patterns and digit checks used by filters. The Valeur functions give writers a null
 * QString variant for an empty value; the Lit functions parse the same forms back and give an
 * empty value for null or malformed input.
 */
#include "data/fieldtypes.h"

namespace kelvarinth {

QString Alpha(const QString& texte, int n)
{
    QString r = texte;
    // Count characters as code points so that a surrogate pair is never split.
    int points = 0;
    qsizetype i = 0;
    // Walks at most n code points, a high surrogate followed by a low one advancing by two;
    // Alpha("ab  cd", 4) stops at "ab  " and is then trimmed to "ab".
    while (i < r.size() && points < n) {
        i += (r.at(i).isHighSurrogate() && i + 1 < r.size() && r.at(i + 1).isLowSurrogate()) ? 2 : 1;
        ++points;
    }
    r.truncate(i);
    qsizetype fin = r.size();
    while (fin > 0 && r.at(fin - 1) == QLatin1Char(' '))
        --fin;
    r.truncate(fin);
    return r;
}

QVariant ValeurAlpha(const QString& texte, int n)
{
    const QString a = Alpha(texte, n);
    // A null QVariant of type QString, so an empty text is stored as NULL.
    return a.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(a);
}

QString LitTexte(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

QDateTime DateHeure(const QDate& d, const QTime& h)
{
    return QDateTime(d, h, Qt::UTC);
}

bool HorodatageRenseigne(const QDateTime& t)
{
    return t.date().isValid() && t.time().isValid();
}

int CompareHorodatages(const QDateTime& a, const QDateTime& b)
{
    // Compares the date, then the time, and ignores the timeSpec, so two values with the same
    // fields are equal whatever their zones.
    if (a.date() != b.date())
        return a.date() < b.date() ? -1 : 1;
    if (a.time() != b.time())
        return a.time() < b.time() ? -1 : 1;
    return 0;
}

namespace {
// Writes n digits of v at p (v >= 0).
void Chiffres(char* p, int v, int n)
{
    // Fills from the right and drops digits that do not fit: v 12345 with n 4 writes "2345".
    for (int i = n - 1; i >= 0; --i) {
        p[i] = char('0' + v % 10);
        v /= 10;
    }
}
} // namespace

QVariant ValeurHorodatage(const QDateTime& t)
{
    if (!HorodatageRenseigne(t))
        return QVariant(QMetaType::fromType<QString>());
    return QVariant(TexteHorodatage(t));
}

QString TexteHorodatage(const QDateTime& t)
{
    if (!HorodatageRenseigne(t))
        return {};
    // Built by hand: it runs for every stored date, and QDate's own formatting has no
    // year 0 and widens years past 9999.
    const QDate d = t.date();
    const QTime h = t.time();
    // The year is clamped to 0..9999 to fit its four digits: -5 is written 0000 and 12345 as 9999.
    const int annee = d.year() < 0 ? 0 : (d.year() > 9999 ? 9999 : d.year());
    char b[23];
    Chiffres(b, annee, 4);
    b[4] = '-';
    Chiffres(b + 5, d.month(), 2);
    b[7] = '-';
    Chiffres(b + 8, d.day(), 2);
    b[10] = 'T';
    Chiffres(b + 11, h.hour(), 2);
    b[13] = ':';
    Chiffres(b + 14, h.minute(), 2);
    b[16] = ':';
    Chiffres(b + 17, h.second(), 2);
    b[19] = '.';
    Chiffres(b + 20, h.msec(), 3);
    // Exactly the 23 bytes written, so the buffer needs no terminator.
    return QString::fromLatin1(b, 23);
}

QDateTime LitHorodatage(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString();
    // Only the exact 23-character layout with 'T' is read; the date and time halves are then
    // parsed separately.
    if (s.size() != 23 || s.at(10) != QLatin1Char('T'))
        return {};
    const QDate d = LitDate(s.left(10));
    const QTime h = LitHeure(s.mid(11));
    if (!d.isValid() || !h.isValid())
        return {};
    return DateHeure(d, h);
}

QVariant ValeurDate(const QDate& d)
{
    if (!d.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QDate LitDate(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString();
    // Length and dash positions are checked first; QDate then rejects parts out of range, so a
    // month of 13 gives an invalid date.
    if (s.size() != 10 || s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-'))
        return {};
    bool ok1 = false, ok2 = false, ok3 = false;
    const int a = s.left(4).toInt(&ok1);
    const int m = s.mid(5, 2).toInt(&ok2);
    const int j = s.mid(8, 2).toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return {};
    return QDate(a, m, j);
}

QVariant ValeurHeure(const QTime& h)
{
    if (!h.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return h.toString(QString::fromLatin1(FormatHeure));
}

QTime LitHeure(const QVariant& v)
{
    if (v.isNull())
        return {};
    return QTime::fromString(v.toString(), QString::fromLatin1(FormatHeure));
}

QVariant ValeurLogique(bool b)
{
    return QVariant(b ? 1 : 0);
}

bool LitLogique(const QVariant& v)
{
    // Any nonzero integer reads as true.
    return !v.isNull() && v.toInt() != 0;
}

QString EchappeLike(const QString& texte)
{
    QString r;
    r.reserve(texte.size() + 4);
    for (const QChar c : texte) {
        // Each '\', '%' and '_' gets a '\' before it: 50%_a becomes 50\%\_a.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

QString MotifContient(const QString& texte)
{
    return QLatin1Char('%') + EchappeLike(texte) + QLatin1Char('%');
}

QString MotifCommencePar(const QString& texte)
{
    return EchappeLike(texte) + QLatin1Char('%');
}

bool QueDesChiffres(const QString& s, qsizetype n)
{
    if (s.size() != n)
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool LatitudeValide(const QString& ddmm)
{
    if (!QueDesChiffres(ddmm, 4))
        return false;
    const int d = ddmm.left(2).toInt(), m = ddmm.mid(2).toInt();
    // Minutes 00..59, degrees below 90 or exactly 90 with 00 minutes: 9000 passes, 9001 and 9100
    // do not.
    return m <= 59 && (d < 90 || (d == 90 && m == 0));
}

bool LongitudeValide(const QString& dddmm)
{
    if (!QueDesChiffres(dddmm, 5))
        return false;
    const int d = dddmm.left(3).toInt(), m = dddmm.mid(3).toInt();
    // The same rule with three digits of degrees up to 180: 17959 and 18000 pass, 18001 does not.
    return m <= 59 && (d < 180 || (d == 180 && m == 0));
}

} // namespace kelvarinth
