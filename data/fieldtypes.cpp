#include "data/fieldtypes.h"

namespace kelvarinth {

QString Alpha(const QString& texte, int n)
{
    QString r = texte;
    // Count characters as code points so that a surrogate pair is never split.
    int points = 0;
    qsizetype i = 0;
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
    return a.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(a);
}

QString LitTexte(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

QVariant ValeurHorodatage(const QDateTime& t)
{
    if (!t.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return QVariant(TexteHorodatage(t));
}

QString TexteHorodatage(const QDateTime& t)
{
    if (!t.isValid())
        return {};
    // Built by hand: QDate's own formatting has no year 0 and widens years past 9999.
    const QDate d = t.date();
    const QTime h = t.time();
    return QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(h.hour(), 2, 10, QLatin1Char('0'))
        .arg(h.minute(), 2, 10, QLatin1Char('0'))
        .arg(h.second(), 2, 10, QLatin1Char('0'))
        .arg(h.msec(), 3, 10, QLatin1Char('0'));
}

QDateTime LitHorodatage(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString();
    if (s.size() != 23)
        return {};
    const QDate d = LitDate(s.left(10));
    const QTime h = LitHeure(s.mid(11));
    if (!d.isValid() || !h.isValid() || s.at(10) != QLatin1Char('T'))
        return {};
    return QDateTime(d, h);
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
    return !v.isNull() && v.toInt() != 0;
}

QString EchappeLike(const QString& texte)
{
    QString r;
    r.reserve(texte.size() + 4);
    for (const QChar c : texte) {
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

} // namespace kelvarinth
