/*
 * Implements the helpers that the record windows share for typed values. Coordinates come as
 * packed digits taken from masked fields (ChiffresCoordonnee). One common checker serves both
 * ErreurLatitude and ErreurLongitude, and DegresDecimaux turns the digits into signed decimal
 * degrees. Date-times pass between QDateTime and the seconds count field by field. PosterEtre
 * refuses a duplicate before it writes and shows every thrown error as a warning, while
 * MarquerChamp keeps each field's own tool tip in a widget property so that it can be put back.
 */
#include "shell/commun/saisie.h"

#include "data/tableetres.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "data/records.h"
#include "settings/messages.h"

#include <QApplication>
#include <QSqlQuery>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kelvarinth {

namespace {
// Degrees and minutes of packed digits; nothing when they are not all digits.
std::optional<std::pair<int, int>> DegresMinutes(const QString& chiffres, int longueur)
{
    // The last two digits are always the minutes and the rest are the degrees: "4852" gives (48,
    // 52) and "18030" gives (180, 30).
    if (chiffres.size() != longueur)
        return std::nullopt;
    for (QChar c : chiffres)
        if (!c.isDigit())
            return std::nullopt;
    return std::make_pair(chiffres.left(longueur - 2).toInt(), chiffres.right(2).toInt());
}

QString ErreurCoordonnee(const QString& chiffres, int longueur, int degresMax, const QString& nom)
{
    const auto dm = DegresMinutes(chiffres, longueur);
    // The value as typed, degrees and minutes apart, so that the user sees which one is wrong.
    // (digits as typed when some are missing).
    const QString vu = chiffres.size() == longueur
        ? chiffres.left(longueur - 2) + QStringLiteral("°") + chiffres.right(2) + QStringLiteral("'")
        : chiffres;
    const QString regle =
        QStringLiteral("%1 incorrecte : %2 (%3 chiffres attendus, degrés de 0 à %4, minutes de 0 à 59).")
            .arg(nom, vu)
            .arg(longueur)
            .arg(degresMax);
    // Blank or all-space input gets the "missing" wording with the expected digit count, instead
    // of an echo of what was typed.
    if (chiffres.trimmed().isEmpty())
        return QStringLiteral("%1 manquante : %2 chiffres attendus, degrés de 0 à %3, minutes de 0 à 59.")
            .arg(nom)
            .arg(longueur)
            .arg(degresMax);
    // Latitude cases that are refused: "4860" (minutes 60), "9100" (degrees past 90), "9001" (at
    // exactly 90 degrees only 00 minutes pass), and "48a2" or "485" (not four digits, so dm is
    // empty).
    if (!dm || dm->second > 59 || dm->first > degresMax || (dm->first == degresMax && dm->second > 0))
        return regle;
    return {};
}
} // namespace

// Reads the calendar fields as the QDateTime holds them, with no zone shift here; milliseconds are
// dropped.
Secondes SecondesDepuisQDateTime(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime h = t.time();
    return SecondesDepuisCivile(d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second());
}

QDateTime QDateTimeDepuisSecondes(Secondes s)
{
    const DateCivile c = CivileDepuisSecondes(s);
    return DateHeure(QDate(c.annee, c.mois, c.jour), QTime(c.heure, c.minute, c.seconde));
}

QString ErreurLatitude(const QString& chiffres)
{
    return ErreurCoordonnee(chiffres, 4, 90, QStringLiteral("Latitude"));
}

QString ErreurLongitude(const QString& chiffres)
{
    return ErreurCoordonnee(chiffres, 5, 180, QStringLiteral("Longitude"));
}

QString ChiffresCoordonnee(const QString& texteMasque)
{
    QString r;
    for (QChar c : texteMasque)
        if (c.isDigit())
            r += c;
    return r;
}

double DegresDecimaux(const QString& chiffres, bool positif)
{
    // The digits are read as degrees and hundredths, then the minute part is rescaled from
    // sixtieths: "4852" gives 48.52, then 48 + 0.52 / 0.6 = 48.8667. Text that is not a number
    // reads as 0.
    const double v = chiffres.trimmed().toInt() / 100.0;
    const double entier = std::trunc(v);
    const double d = entier + (v - entier) / 0.6;
    return positif ? d : -d;
}

bool EtreExisteDeja(TMdAstro& md, const Etre& e)
{
    return TableEtres(md).AutreAvecMemesCoordonnees(e);
}

bool PosterEtre(TMdAstro& md, Etre& e, bool modification, bool refuserDoublon)
{
    try {
        // The duplicate check runs before any write, so a refused person leaves the store as it
        // was.
        if (refuserDoublon && EtreExisteDeja(md, e)) {
            MessageJournal(MessageCleDupliquee(Curseur::TbEtre), TypeMessage::Avertissement, BoutonsMessage::Ok);
            return false;
        }
        // Exceptions are not passed on: the first handler shows the database error's own text, the
        // second the standard message, and both lead to false.
        return modification ? md.ModifieEtre(e) : md.AjouteEtre(e);
    } catch (const ErreurBase& err) {
        MessageJournal(err.texte(), TypeMessage::Avertissement, BoutonsMessage::Ok);
    } catch (const std::exception& err) {
        MessageJournal(QString::fromUtf8(err.what()), TypeMessage::Avertissement, BoutonsMessage::Ok);
    }
    return false;
}

void MarquerChamp(QWidget* w, bool invalide, const QString& raison)
{
    if (!w)
        return;
    // The reason stays under the pointer as long as the field is red; the field's own
    // tip comes back once it is fixed.
    const char* bulleOrigine = "bulleOrigine";
    // Set on the first call only, so the saved tip is the one the field had before it was ever
    // marked, not a reason from a later call.
    if (!w->property(bulleOrigine).isValid())
        w->setProperty(bulleOrigine, w->toolTip());
    w->setToolTip(invalide && !raison.isEmpty() ? raison : w->property(bulleOrigine).toString());
    // The tool tip is refreshed on every call, but the frame is rewritten only when the state
    // flips, so a check at each keystroke leaves the style sheet alone. An invalid mark with no
    // reason keeps the original tip.
    if (w->property(ProprieteInvalide).toBool() == invalide)
        return;
    w->setProperty(ProprieteInvalide, invalide);
    // Sets or empties the widget's whole style sheet.
    w->setStyleSheet(invalide ? QStringLiteral("border: 2px solid #c00000;") : QString());
}

QString TexteSansTempsUniversel()
{
    return QStringLiteral("Le temps universel de naissance n'est pas calculé : calculez-le ou indiquez-le avant de "
                          "valider.");
}

QString TexteThemeSansTempsUniversel(const QString& nomPersonne)
{
    return QStringLiteral("Le temps universel de naissance de %1 n'est pas indiqué : aucun thème ne peut être "
                          "dressé.\n\nIndiquez directement le Temps Universel dans le champ de saisie prévu à cet "
                          "effet dans la fenêtre des coordonnées natales, ou calculez-le depuis l'heure légale.")
        .arg(nomPersonne);
}

bool EditionTerminee(bool enEdition)
{
    if (!enEdition)
        return true;
    // The close is refused with a beep and then a warning whose only button is Ok.
    QApplication::beep();
    MessageJournal(QString::fromUtf8(MsgTerminerEdition), TypeMessage::Avertissement, BoutonsMessage::Ok);
    return false;
}

} // namespace kelvarinth
