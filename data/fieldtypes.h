// How the database stores each kind of field, and the conversions every reader and
// writer goes through so that the stored form is always the same.
//
//   Alpha(n)   TEXT, UTF-8, at most n characters, no trailing blanks; empty is NULL
//   Long       INTEGER, 32-bit signed;  Short: INTEGER, 16-bit signed
//   AutoInc    INTEGER PRIMARY KEY AUTOINCREMENT
//   Number     REAL;  Logical: INTEGER 0 or 1;  Memo: TEXT of any length
//   Timestamp  TEXT "yyyy-MM-ddTHH:mm:ss.zzz", NULL when empty, so that every real date
//              (30/12/1899 00:00 included) stays a date and text order is time order
//   Date       TEXT "yyyy-MM-dd";  Time: TEXT "HH:mm:ss.zzz"
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

namespace kelvarinth {

// Stored forms of the date and time types (QDateTime / QDate / QTime formats).
inline constexpr char FormatHorodatage[] = "yyyy-MM-ddTHH:mm:ss.zzz";
inline constexpr char FormatDate[] = "yyyy-MM-dd";
inline constexpr char FormatHeure[] = "HH:mm:ss.zzz";

// Alpha(n): cuts to n characters (whole code points), then drops trailing blanks.
QString Alpha(const QString& texte, int n);
// The value to bind for an Alpha(n) field: NULL when nothing is left.
QVariant ValeurAlpha(const QString& texte, int n);
// Reads an Alpha or Memo field: NULL reads as empty text.
QString LitTexte(const QVariant& v);

// Date-times are wall-clock values (legal or universal time as the field says): only
// their date and time fields count, never their time zone. They are made and read
// with the Qt::UTC timeSpec, which has no summer-time gap in which a birth time could vanish.
QDateTime DateHeure(const QDate& d, const QTime& h);
// True when the date-time holds a date and a time (a default QDateTime is empty).
bool HorodatageRenseigne(const QDateTime& t);
// Orders two date-times by their fields.
int CompareHorodatages(const QDateTime& a, const QDateTime& b);

// Timestamps: an empty QDateTime is the empty value.
QVariant ValeurHorodatage(const QDateTime& t);
QString TexteHorodatage(const QDateTime& t); // empty for the empty value
QDateTime LitHorodatage(const QVariant& v);  // empty for NULL or a malformed text

QVariant ValeurDate(const QDate& d);
QDate LitDate(const QVariant& v);
QVariant ValeurHeure(const QTime& h);
QTime LitHeure(const QVariant& v);

QVariant ValeurLogique(bool b);
bool LitLogique(const QVariant& v); // NULL reads as false

// Text typed into a filter, made literal inside a LIKE pattern: '\', '%' and '_'
// are escaped with '\'. Use it with "LIKE ? ESCAPE '\'".
QString EchappeLike(const QString& texte);
// The pattern of a "contains" filter, already escaped: %texte%.
QString MotifContient(const QString& texte);
// The pattern of a "starts with" filter, already escaped: texte%.
QString MotifCommencePar(const QString& texte);

// Exactly n ASCII digits, nothing else.
bool QueDesChiffres(const QString& s, qsizetype n);
// A latitude "DDMM" (00-90 degrees, 00-59 minutes, 90 only with 00) or a longitude
// "DDDMM" (000-180, 00-59, 180 only with 00) as stored: exactly the digits, nothing else.
bool LatitudeValide(const QString& ddmm);
bool LongitudeValide(const QString& dddmm);

} // namespace kelvarinth
