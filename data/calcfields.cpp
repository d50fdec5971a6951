/*
 * Builds the display texts of persons and places from their stored fields: joined names,
 * capitalised names, the full coordinate line of a person, and a place line with its packed
 * latitude and longitude. The two local trimming helpers remove only plain blanks at one end of a
 * text, whereas QString::trimmed would also remove tabs and newlines at both ends.
 */
#include "data/calcfields.h"

#include "data/dateformats.h"
#include "data/fieldtypes.h"

#include <QLocale>

namespace kelvarinth {

namespace {

QString SansBlancsDebut(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString SansBlancsFin(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// Characters [debut, debut + n) of a packed coordinate, or what there is of them.
QString Partie(const QString& s, int debut, int n)
{
    // When the text is short, mid gives a shorter or empty part instead of failing. For example,
    // latitude "485" gives "48" and "5".
    return s.mid(debut, n);
}

} // namespace

QString PreNomPsd(const QString& prenom, const QString& nom, const QString& pseudo)
{
    // Joining "part + blank" with its leading blanks removed drops an empty part
    // together with its blank.
    const QString texte = SansBlancsDebut(prenom + QLatin1Char(' '))
        + SansBlancsDebut(nom + QLatin1Char(' ')) + pseudo;
    // With prenom "Jean", nom "" and pseudo "Max", the parts are "Jean " + "" + "Max", which gives
    // "Jean Max". With an empty pseudo, the blank left after the surname is removed here.
    return SansBlancsFin(texte);
}

QString CapitaliseNom(const QString& texte)
{
    const QLocale locale;
    // Case is changed with the default locale, both here and for the upper-case letters below.
    QString r = locale.toLower(texte);
    bool debutMot = true;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r.at(i);
        // Only a plain blank starts a new word; a tab or any other separator does not.
        if (c == QLatin1Char(' ')) {
            debutMot = true;
            continue;
        }
        if (debutMot) {
            r.replace(i, 1, locale.toUpper(QString(c)));
            debutMot = false;
        }
        // `c` is the character read before any replacement, so "-" and "'" are still seen here.
        // For example, "o'neil" gives "O'Neil".
        if ((c == QLatin1Char('-') || c == QLatin1Char('\'')) && i + 1 < r.size())
            r.replace(i + 1, 1, locale.toUpper(QString(r.at(i + 1))));
    }
    return r;
}

QString CoordCompletes(const QString& preNomPsd, const QDateTime& tpsLegal,
                       const QDateTime& tpsUniversel, const QString& natVille)
{
    // A universal time that is not set leaves the parentheses empty, as in "Jean (TU:) Paris".
    const QString tu = HorodatageRenseigne(tpsUniversel) ? TexteDateHeure(tpsUniversel) : QString();
    if (!HorodatageRenseigne(tpsLegal))
        return preNomPsd + QStringLiteral(" (TU:") + tu + QStringLiteral(") ") + natVille;
    return preNomPsd + QLatin1Char(' ') + TexteDateHeure(tpsLegal) + QStringLiteral(" (") + tu
        + QStringLiteral(") ") + natVille;
}

QString Nomlatlong(const QString& nom, const QString& latitude, const QString& longitude,
                   bool latNord, bool longEst)
{
    // Latitude is packed as degrees and minutes in 2 + 2 characters, and longitude in 3 + 2. For
    // example, "4852" and "00220" give "48°52'" and "002°20'".
    return nom + QLatin1Char(' ') + Partie(latitude, 0, 2) + QStringLiteral("°") + Partie(latitude, 2, 2)
        + QStringLiteral("' ") + (latNord ? QStringLiteral("Nord") : QStringLiteral("Sud")) + QStringLiteral("  ")
        + Partie(longitude, 0, 3) + QStringLiteral("°") + Partie(longitude, 3, 2) + QStringLiteral("' ")
        + (longEst ? QStringLiteral("Est") : QStringLiteral("Ouest"));
}

} // namespace kelvarinth
