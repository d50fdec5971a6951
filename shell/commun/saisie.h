// Folder shell/commun/: what the person, place and country windows share about typed values.
//
// What the person, place, country, zone and legal-time windows share about what the
// user types: date-times between the database's QDateTime and the conversion's
// seconds, the checks of typed coordinates, and the marks of refused fields.
#pragma once

#include "data/legaltime.h"

#include <QDateTime>
#include <QString>

#include <optional>

class QWidget;

namespace kelvarinth {
class TMdAstro;
struct Etre;
}

namespace kelvarinth {

// Wall-clock date-times (Qt::UTC timeSpec, data/fieldtypes.h) and seconds from 30/12/1899.
Secondes SecondesDepuisQDateTime(const QDateTime& t);
QDateTime QDateTimeDepuisSecondes(Secondes s);

// Packed coordinates: latitude DDMM (0..90 degrees), longitude DDDMM (0..180),
// minutes 0..59, never beyond 90°00' / 180°00'. Empty when the digits are fine,
// else the message shown to the user.
QString ErreurLatitude(const QString& chiffres);
QString ErreurLongitude(const QString& chiffres);
// Digits only, from a masked field ("48°52'" -> "4852"; blanks and "_" dropped).
QString ChiffresCoordonnee(const QString& texteMasque);
// Decimal degrees of packed digits, negated for south / west (no range check, as
// every chart reads them).
double DegresDecimaux(const QString& chiffres, bool positif);

// True when another person has the same first name, surname, pseudonym, sex and
// universal time: the same person typed twice.
bool EtreExisteDeja(TMdAstro& md, const Etre& e);
// Stores a person, added or changed; `refuserDoublon`: the same person typed twice is
// refused. Every refusal is shown (and logged); false when nothing was stored.
bool PosterEtre(TMdAstro& md, Etre& e, bool modification, bool refuserDoublon);

// Marks a field as holding a value that cannot be posted (red frame, the reason as its
// tool tip) or clears both.
void MarquerChamp(QWidget* w, bool invalide, const QString& raison = {});
inline constexpr char ProprieteInvalide[] = "invalide";

// The warning every person, place and zone window shows when asked to close while
// a record is being edited.
inline constexpr char MsgTerminerEdition[] =
    "Veuillez terminer l'édition en cours avant de fermer cette fenêtre.\n\n"
    "Confirmez ou annulez les modifications effectuées sur cet enregistrement.";
// The guard of those windows: true when nothing is being edited; else beeps, shows
// the warning and gives false (the window stays open).
bool EditionTerminee(bool enEdition);

// Every chart is cast for the universal time of birth: a person is never posted
// without one, and no chart is opened for a person stored without one.
QString TexteSansTempsUniversel();
QString TexteThemeSansTempsUniversel(const QString& nomPersonne);

} // namespace kelvarinth
