/*
 * Supplies the date and time formats the program shows, and converts between QDateTime and a count
 * of days. FormatDateCourte and FormatHeureLongue return the pair stored by DefinitFormats when
 * there is one, and otherwise derive it from the default QLocale on every call; FormatsParDefaut
 * clears that pair. TexteDateHeureLong and TexteDateHeure build on these two, so an override
 * changes every text they produce. DateHeureDepuis and QDateTimeDepuis turn a date-time into days
 * from Origine plus a fraction of a day, and back.
 */
#include "data/dateformats.h"

#include "calc/timeangles.h"
#include "data/fieldtypes.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace kelvarinth {

namespace {

struct Formats {
    QString date;
    QString heure;
};

// A function-local static, so the override exists on first use. An empty optional means the
// locale's formats apply.
std::optional<Formats>& FormatsDefinis()
{
    static std::optional<Formats> f;
    return f;
}

// Qt's long time formats end with the zone ("t"); the program's times carry none.
QString SansFuseau(QString f)
{
    // Drops each unquoted 't' and keeps everything between apostrophes, including the apostrophes.
    // The trim removes the space that stood before the zone, so "HH:mm:ss t" gives "HH:mm:ss".
    QString r;
    bool cite = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('\''))
            cite = !cite;
        if (!cite && c == QLatin1Char('t'))
            continue;
        r += c;
    }
    return r.trimmed();
}

// Day zero for both conversions below.
const QDate Origine(1899, 12, 30);

} // namespace

// Each unquoted run of 'y' or 'Y' becomes exactly "yyyy". change records whether any run was
// something other than "yyyy", and dejaQuatre whether any run had four letters or more.
QString ForceAnneeQuatreChiffres(const QString& format)
{
    QString r;
    bool cite = false;
    bool change = false;
    bool dejaQuatre = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            cite = !cite;
            r += c;
            ++i;
            continue;
        }
        if (!cite && (c == QLatin1Char('y') || c == QLatin1Char('Y'))) {
            qsizetype j = i;
            while (j < format.size() && format.at(j) == c)
                ++j;
            if (j - i >= 4)
                dejaQuatre = true;
            r += QStringLiteral("yyyy");
            // For example "yy" (length 2) or "YYYY" (not 'y') set change, and so does a run of
            // five.
            change = change || (j - i != 4 || c != QLatin1Char('y'));
            i = j;
            continue;
        }
        r += c;
        ++i;
    }
    // The input comes back unchanged only when every year run was already "yyyy". A format with no
    // year has nothing replaced, so r equals it anyway.
    return (dejaQuatre && !change) ? format : r;
}

QString FormatDateCourte()
{
    if (FormatsDefinis())
        return FormatsDefinis()->date;
    return ForceAnneeQuatreChiffres(QLocale().dateFormat(QLocale::ShortFormat));
}

QString FormatHeureLongue()
{
    if (FormatsDefinis())
        return FormatsDefinis()->heure;
    return SansFuseau(QLocale().timeFormat(QLocale::LongFormat));
}

void DefinitFormats(const QString& dateCourte, const QString& heureLongue)
{
    FormatsDefinis() = Formats{dateCourte, heureLongue};
}

void FormatsParDefaut()
{
    FormatsDefinis().reset();
}

QString TexteDateHeureLong(const QDateTime& t)
{
    return QLocale().toString(t.date(), FormatDateCourte()) + QLatin1Char(' ')
        + QLocale().toString(t.time(), FormatHeureLongue());
}

QString TexteDateHeure(const QDateTime& t)
{
    const QString date = QLocale().toString(t.date(), FormatDateCourte());
    // The fixed text does not go through the time format, so even a 12-hour format shows "00:00"
    // here.
    if (t.time() == QTime(0, 0))
        return date + QStringLiteral(" 00:00");
    // The long time without its seconds: drop the seconds token and what joins it.
    QString f = FormatHeureLongue();
    // Only the first 's' is looked at. For "HH:mm:ss", s=6; debut steps back over ':' to 5, fin
    // runs to 8, and ":ss" is removed, which leaves "HH:mm".
    const qsizetype s = f.indexOf(QLatin1Char('s'));
    if (s >= 0) {
        qsizetype debut = s;
        while (debut > 0 && !f.at(debut - 1).isLetter())
            --debut;
        qsizetype fin = s;
        while (fin < f.size() && f.at(fin) == QLatin1Char('s'))
            ++fin;
        f.remove(debut, fin - debut);
    }
    return date + QLatin1Char(' ') + QLocale().toString(t.time(), f);
}

double DateHeureDepuis(const QDateTime& t)
{
    const double jours = double(Origine.daysTo(t.date()));
    const double fraction = double(t.time().msecsSinceStartOfDay()) / 86400000.0;
    // Before Origine the fraction is subtracted, so the whole part stays the day and the magnitude
    // carries the time. One day before at 06:00 gives -1 - 0.25 = -1.25.
    return jours >= 0 ? jours + fraction : jours - fraction;
}

QDateTime QDateTimeDepuis(double dateHeure)
{
    // trunc and fabs undo the signed form: -1.25 gives entier -1 and fraction 0.25, which is
    // 21600000 ms, so day -1 at 06:00.
    const double entier = std::trunc(dateHeure);
    const double fraction = std::fabs(dateHeure - entier);
    qint64 ms = std::llround(fraction * 86400000.0);
    qint64 jours = qint64(entier);
    // Rounding can reach a whole day, for instance 0.999999999 gives 86400000 ms. That becomes
    // midnight of the next day, and a negative whole part moves toward zero the same way.
    if (ms >= 86400000) {
        ms -= 86400000;
        jours += 1;
    }
    return DateHeure(Origine.addDays(jours), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QDateTime DateMini()
{
    return DateHeure(QDate(1600, 1, 1), QTime(0, 0));
}

} // namespace kelvarinth
