// Time scales, sidereal time, angle arithmetic and sexagesimal forms.
//
// An instant ("date-time") counts days since 30 December 1899 00:00; before that origin the
// whole part is negative and the time of day is a positive fraction attached to it
// (-1.25 is 29 December 1899 06:00). T counts Julian centuries from JD 2451545.0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvarinth {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDeuxPi = 2.0 * kPi;
inline constexpr double kDemiPi = kPi / 2.0;

// Fixed obliquity of 23.45 degrees, through these two literal values.
inline constexpr double SinEps = 0.397948631;
inline constexpr double CosEps = 0.917407699;

// JD of the date-time origin, and of J2000.
inline constexpr double JJOrigineDateHeure = 2415018.5;
inline constexpr double JJ2000 = 2451545.0;

// Degree <-> radian conversions used wherever the interface speaks degrees.
constexpr double Radians(double degres) { return degres * (kPi / 180.0); }
constexpr double Degres(double radians) { return radians * (180.0 / kPi); }

// ---- Time ----

// Int(x) + 2415018.5 + |Frac(x)|.
double DateHeureVersJJ(double dateHeure);
// Julian centuries from J2000 of a date-time.
double DateHeureVersT(double dateHeure);
// Exact inverse of DateHeureVersJJ, also before the origin (negative date-times).
double JJVersDateHeure(double jj);
double TVersJJ(double t);
double TVersDateHeure(double t);
// Moves a date-time by a signed number of days along the time line (negative values are
// not linear in the encoding, so plain addition is wrong before 1900).
double DecaleDateHeure(double dateHeure, double jours);
// The system clock read as universal time, as a date-time.
double MaintenantTU();

// Calendar fields of a date-time (proleptic Gregorian, milliseconds rounded).
struct DateHeureDecodee {
    int annee = 0, mois = 0, jour = 0;
    int heure = 0, minute = 0, seconde = 0, milli = 0;
};
DateHeureDecodee DecodeDateHeure(double dateHeure);
// Date-time of a calendar date and time; throws std::invalid_argument on an impossible date.
double EncodeDateHeure(int annee, int mois, int jour, int heure = 0, int minute = 0,
                       int seconde = 0, int milli = 0);
bool DateValide(int annee, int mois, int jour);
// "dd/mm/yyyy hh:nn" (seconds cut off), or "dd/mm/yyyy 00:00" for a whole day.
std::string TexteDateHeure(double dateHeure);
// "dd/mm/yyyy hh:nn:ss", or the date alone at exactly midnight (the date-and-time text of
// the user interface, seconds included).
std::string TexteDateHeureSecondes(double dateHeure);

// Default reference dates Alpha, Gamma, Omega (1980, 2006, 2040, each 1 January 12:00).
double DateAlphaParDefaut();
double DateGammaParDefaut();
double DateOmegaParDefaut();

// ---- Year arithmetic (arguments and results in T) ----

double AnneesEntre(double a, double b);
double AnneesEntieresEntre(double a, double b);
// Secondary progression: one day of motion per year of life.
double TProgresse(double a, double b);
// Real instant whose progressed image is a.
double TReelDeProgresse(double a, double b);

// ---- Sidereal time ----

// Greenwich mean sidereal time in hours, [0, 24).
double TempsSideral(double t);
// Right ascension of the midheaven for east longitude L (radians), [0, 2pi).
double CalRAMC(double t, double longitudeEst);

// ---- Angles ----

// Normalises to [0, 2pi).
double Centrer(double x);
// Distance along the shorter arc, [0, pi].
double DistanceAngulaire(double a, double b);
// Midpoint on the shorter arc between a and b.
double PointMilieu(double a, double b);
// Sign 0..11 of a normalised longitude.
int NumSigne(double lambda);
double PosDansSigne(double lambda);
// Degree within the sign counted from 1 (1..30).
int DegreDansSigne(double lambda);
// Equatorial coordinates of an ecliptic position (latitude beta, longitude lambda).
double AscensionDroite(double beta, double lambda);
double Declinaison(double beta, double lambda);

// ---- Sexagesimal forms (degrees) ----

double DMMVersDecimal(double x);
double DecimalVersDMM(double x);
double DecimalVersDMMSS(double x);
// Packed coordinates: "DDMM" + north flag, "DDDMM" + east flag. Throw std::invalid_argument
// with a French message when the text is not made of the expected digits.
double LatitudeCompacteeVersDegres(std::string_view chiffres, bool nord);
double LongitudeCompacteeVersDegres(std::string_view chiffres, bool est);

// ---- Angle texts; input in D.MM or D.MMSS form ----

std::string TexteDegres(double x);              // "7"
std::string TexteDeg2(double x);                // "07°"
std::string TexteLongSigne(double x);           // "-007°05'"
std::string TexteDegMin(double x);              // "07°05'"
std::string TexteLibre(double x);               // "7°05'"
std::string TexteRetro(double x, bool retro);   // "07°05'R" or "07°05' "
std::string LettreHemisphere(double x);         // "N" or "S"
std::string TexteLatitude(double x);            // "48°52' N" / "33°55' S"
std::string TexteLongSecondes(double x);        // "012°30'15\""
std::string TexteCourtSecondes(double x);       // "12°30'15\""
std::string TexteSigneSecondes(double x);       // " 12°30'15\"" or "-12°30'15\""
// Input in decimal degrees, sign dropped: "045°07'" with `largeur` digits of degrees; whole
// minutes, a millionth of a minute short counting as the minute (no "60'").
std::string TexteDegresMinutes(double degres, int largeur = 3);
std::string TexteLatitudeCompactee(std::string_view chiffres, bool nord,
                                   std::string_view motNord = "Nord",
                                   std::string_view motSud = "Sud");
std::string TexteLongitudeCompactee(std::string_view chiffres, bool est,
                                    std::string_view motEst = "Est",
                                    std::string_view motOuest = "Ouest");

// Astrological calculator: a longitude in decimal degrees shown as the position in its sign
// followed by the sign name, and as the whole longitude from 0 Belier.
struct PositionZodiacale {
    std::string dansSigne;
    std::string depuisBelier;
};
PositionZodiacale CalculettePosition(double degres);

} // namespace kelvarinth
