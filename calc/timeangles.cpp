/*
 * Converts between the date-time encoding, Julian days and Julian centuries T. It also computes
 * sidereal time and the midheaven, normalises and compares angles, converts ecliptic to equatorial
 * coordinates, and turns sexagesimal values into text. Calendar dates pass through day counts from
 * 1 January 1970 (JoursDepuis1970 and CivilDepuis1970), which kJoursCivilsOrigine shifts to the
 * 1899 origin. Every angle text goes through Decompose, which reads D.MMSS fields, and through Pad
 * for fixed widths. No function keeps state between calls.
 */
#include "calc/timeangles.h"

#include "calc/names.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace kelvarinth {

namespace {

constexpr double kMsParJour = 86400000.0;
// Days from 1 March of year 0 based civil dates to 30 December 1899 (proleptic Gregorian).
constexpr long long kJoursCivilsOrigine = -25569; // 1899-12-30 counted from 1970-01-01

// Counts years from 1 March so that the leap day falls at the end of a year, and counts whole
// 400-year eras of 146097 days. Traced for 1970-01-01: a=1969, ere=4, ane=369, jda=306,
// jde=135080, and 4*146097+135080 = 719468, so the result is 0.
long long JoursDepuis1970(long long a, unsigned m, unsigned j)
{
    // January and February belong to the previous March-based year, so 1970-01 counts in 1969.
    a -= m <= 2;
    // Subtracting 399 first turns truncating division into floor division for negative years.
    const long long ere = (a >= 0 ? a : a - 399) / 400;
    const unsigned ane = static_cast<unsigned>(a - ere * 400);
    const unsigned jda = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + j - 1;
    const unsigned jde = ane * 365 + ane / 4 - ane / 100 + jda;
    return ere * 146097 + static_cast<long long>(jde) - 719468;
}

// Inverse of JoursDepuis1970: it splits the day count into era, day of era, year of era and day of
// the March-based year, then maps that day back to month and day.
void CivilDepuis1970(long long z, int& a, int& m, int& j)
{
    z += 719468;
    const long long ere = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned jde = static_cast<unsigned>(z - ere * 146097);
    // The three corrections remove the leap days at the 4-, 100- and 400-year boundaries, so that
    // dividing by 365 gives the year of the era.
    const unsigned ane = (jde - jde / 1460 + jde / 36524 - jde / 146096) / 365;
    const long long y = static_cast<long long>(ane) + ere * 400;
    const unsigned jda = jde - (365 * ane + ane / 4 - ane / 100);
    const unsigned mp = (5 * jda + 2) / 153;
    j = static_cast<int>(jda - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    a = static_cast<int>(y + (m <= 2));
}

// Sexagesimal fields of a D.MM or D.MMSS value. The value is read to the ten-thousandth with a
// margin far above double rounding, so that 7.05 (stored as 7.04999...) means 7 degrees 05.
struct Sexagesimal {
    long long degres = 0;
    int minutes = 0;
    int secondes = 0;
    bool fraction = false;
};

Sexagesimal Decompose(double x)
{
    const double a = std::fabs(x);
    // Only the absolute value is read, so callers add any sign. For example 12.3015 gives
    // n=123015, which reads as 12 degrees, 30 minutes, 15 seconds.
    long long n = static_cast<long long>(std::floor(a * 10000.0 + 1e-6));
    Sexagesimal s;
    s.degres = n / 10000;
    s.minutes = static_cast<int>((n / 100) % 100);
    s.secondes = static_cast<int>(n % 100);
    // A value a hair below a whole minute or degree reads as 60 there: it means the next one.
    if (s.secondes == 60) {
        s.secondes = 0;
        ++s.minutes;
    }
    if (s.minutes == 60) {
        s.minutes = 0;
        ++s.degres;
    }
    s.fraction = s.minutes != 0 || s.secondes != 0;
    return s;
}

// Whole number with leading zeros to exactly k digits, keeping the last k.
std::string Pad(long long n, int k)
{
    long long m = 1;
    for (int i = 0; i < k; ++i)
        m *= 10;
    // Taking n % m keeps the last k digits, so Pad(12345, 3) gives "345".
    std::string t = std::to_string(n % m);
    if (static_cast<int>(t.size()) < k)
        t.insert(0, static_cast<std::size_t>(k) - t.size(), '0');
    return t;
}

std::string Pad2(int n)
{
    return Pad(n, 2);
}

bool QueDesChiffres(std::string_view t)
{
    for (char c : t)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::string TexteSecondes(double x, int padDegres)
{
    const Sexagesimal s = Decompose(x);
    std::string t = Pad(s.degres, padDegres) + "°";
    // Minutes appear only when the value has a fraction, and seconds only when they are non-zero.
    if (s.fraction) {
        t += Pad2(s.minutes) + "'";
        if (s.secondes != 0)
            t += Pad2(s.secondes) + "\"";
    }
    return t;
}

} // namespace

// ---- Time ----

double DateHeureVersJJ(double dateHeure)
{
    const double entier = std::trunc(dateHeure);
    // For example, -1.25 gives -1 + 2415018.5 + 0.25 = 2415017.75.
    return entier + JJOrigineDateHeure + std::fabs(dateHeure - entier);
}

double DateHeureVersT(double dateHeure)
{
    return (DateHeureVersJJ(dateHeure) - JJ2000) / 36525.0;
}

double JJVersDateHeure(double jj)
{
    // Days on the time line from the origin; before it the encoding keeps the time of day as a
    // positive fraction attached to the (negative) day number.
    const double lineaire = jj - JJOrigineDateHeure;
    if (lineaire >= 0.0)
        return lineaire;
    // Puts the encoding back for days before the origin: a linear value of -0.75 has floor -1 and
    // fraction 0.25, which gives -1.25.
    const double jour = std::floor(lineaire);
    return jour - (lineaire - jour);
}

double TVersJJ(double t)
{
    return t * 36525.0 + JJ2000;
}

double TVersDateHeure(double t)
{
    return JJVersDateHeure(TVersJJ(t));
}

double DecaleDateHeure(double dateHeure, double jours)
{
    const double entier = std::trunc(dateHeure);
    // Decodes to the linear time line, adds the days, then re-encodes. For example, -1.25 plus one
    // day is -0.75 + 1 = 0.25.
    const double lineaire = entier + std::fabs(dateHeure - entier) + jours;
    if (lineaire >= 0.0)
        return lineaire;
    const double jour = std::floor(lineaire);
    return jour - (lineaire - jour);
}

double MaintenantTU()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // Milliseconds since 1970 become days, then the 25569 days between the two origins are added.
    return static_cast<double>(ms) / kMsParJour - static_cast<double>(kJoursCivilsOrigine);
}

DateHeureDecodee DecodeDateHeure(double dateHeure)
{
    double jour = std::trunc(dateHeure);
    // The fraction always counts forward from the start of the day named by the whole part, even
    // when that part is negative. Rounding to the millisecond can reach a full day, and the next
    // lines carry that into the day.
    long long ms = std::llround(std::fabs(dateHeure - jour) * kMsParJour);
    if (ms >= static_cast<long long>(kMsParJour)) {
        ms -= static_cast<long long>(kMsParJour);
        jour += 1.0;
    }
    DateHeureDecodee d;
    CivilDepuis1970(static_cast<long long>(jour) + kJoursCivilsOrigine, d.annee, d.mois, d.jour);
    d.heure = static_cast<int>(ms / 3600000);
    d.minute = static_cast<int>(ms / 60000 % 60);
    d.seconde = static_cast<int>(ms / 1000 % 60);
    d.milli = static_cast<int>(ms % 1000);
    return d;
}

bool DateValide(int annee, int mois, int jour)
{
    if (mois < 1 || mois > 12 || jour < 1)
        return false;
    static constexpr int kJours[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bissextile = (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
    const int max = kJours[mois - 1] + (mois == 2 && bissextile ? 1 : 0);
    return jour <= max;
}

double EncodeDateHeure(int annee, int mois, int jour, int heure, int minute, int seconde, int milli)
{
    if (!DateValide(annee, mois, jour))
        throw std::invalid_argument("Date invalide : " + std::to_string(jour) + "/" +
                                    std::to_string(mois) + "/" + std::to_string(annee));
    if (heure < 0 || heure > 23 || minute < 0 || minute > 59 || seconde < 0 || seconde > 59 ||
        milli < 0 || milli > 999)
        throw std::invalid_argument("Heure invalide : " + std::to_string(heure) + ":" +
                                    std::to_string(minute) + ":" + std::to_string(seconde));
    const double jours =
        static_cast<double>(JoursDepuis1970(annee, static_cast<unsigned>(mois), static_cast<unsigned>(jour)) -
                            kJoursCivilsOrigine);
    const double heureDuJour =
        static_cast<double>(heure * 3600000 + minute * 60000 + seconde * 1000 + milli) / kMsParJour;
    // Before the origin the time of day is subtracted, to keep the negative encoding: day -1 at
    // 06:00 gives -1.25.
    return jours >= 0.0 ? jours + heureDuJour : jours - heureDuJour;
}

std::string TexteDateHeure(double dateHeure)
{
    const DateHeureDecodee d = DecodeDateHeure(dateHeure);
    std::string t = Pad2(d.jour) + "/" + Pad2(d.mois) + "/";
    if (d.annee < 0) {
        t += '-';
        t += Pad(-static_cast<long long>(d.annee), 4);
    } else {
        // Years below zero get a minus sign and four digits; years above 9999 are written out
        // unpadded.
        t += d.annee > 9999 ? std::to_string(d.annee) : Pad(d.annee, 4);
    }
    if (d.heure != 0 || d.minute != 0 || d.seconde != 0) {
        t += ' ';
        t += Pad2(d.heure);
        t += ':';
        t += Pad2(d.minute);
    } else {
        t += " 00:00";
    }
    return t;
}

std::string TexteDateHeureSecondes(double dateHeure)
{
    const DateHeureDecodee d = DecodeDateHeure(dateHeure);
    std::string t = TexteDateHeure(dateHeure);
    // Both branches of TexteDateHeure append exactly six characters (a space, two digits, a colon
    // and two digits), so cutting six leaves the date alone.
    t.resize(t.size() - 6); // the date alone
    if (d.heure != 0 || d.minute != 0 || d.seconde != 0)
        t += ' ' + Pad2(d.heure) + ':' + Pad2(d.minute) + ':' + Pad2(d.seconde);
    return t;
}

double DateAlphaParDefaut()
{
    return EncodeDateHeure(1980, 1, 1, 12);
}

double DateGammaParDefaut()
{
    return EncodeDateHeure(2006, 1, 1, 12);
}

double DateOmegaParDefaut()
{
    return EncodeDateHeure(2040, 1, 1, 12);
}

// ---- Year arithmetic ----

namespace {
// One hundredth of a century as the stored constant, and 1/36525.
constexpr double kCentiemeSiecle = 0.0099999999983992893;
constexpr double kJourEnSiecles = 2.7378507873265789e-5;
} // namespace

double AnneesEntre(double a, double b)
{
    // Dividing the difference in T by one hundredth of a century gives Julian years.
    return (a - b) / kCentiemeSiecle;
}

double AnneesEntieresEntre(double a, double b)
{
    return std::trunc(AnneesEntre(a, b));
}

double TProgresse(double a, double b)
{
    // Each year of life moves the chart by one day: 30 years after b gives b plus 30 days
    // expressed in centuries.
    return b + AnneesEntre(a, b) * kJourEnSiecles;
}

double TReelDeProgresse(double a, double b)
{
    // Reverses TProgresse: the offset in days is read as a number of years, which are then turned
    // back into centuries.
    return b + ((a - b) / kJourEnSiecles) * kCentiemeSiecle;
}

// ---- Sidereal time ----

double TempsSideral(double t)
{
    // The polynomial gives seconds, and dividing by 3600 gives hours. The rotation within the day
    // is added in CalRAMC.
    double s = (24110.5484 + 8640184.81 * t + 0.0931 * (t * t)) / 3600.0;
    // Each step of "subtract 24 while >= 24" is exact, so fmod gives the same bits faster.
    if (s >= 24.0)
        s = std::fmod(s, 24.0);
    if (s < 0.0) {
        s = std::fmod(s, 24.0);
        if (s < 0.0)
            s += 24.0;
    }
    return s;
}

double CalRAMC(double t, double longitudeEst)
{
    const double s = TempsSideral(t);
    // Julian days begin at noon, so adding 0.5 to the day count since J2000 (a noon) leaves the
    // fraction of the day since 0h UT. At t=0 that fraction is 0.5, which adds pi.
    double f = 36525.0 * t + 0.5;
    f -= std::trunc(f);
    if (f < 0.0)
        f += 1.0;
    // Sidereal hours become radians at pi/12 per hour; then the day's rotation and the east
    // longitude are added.
    const double theta = s * kPi / 12.0 + kDeuxPi * f + longitudeEst;
    return Centrer(theta);
}

// ---- Angles ----

double Centrer(double x)
{
    // Whole turns are removed for values of one turn or more; below zero, enough turns are added.
    // For example, x=-1 gives q of about -0.159, so one turn is added and r = 2pi - 1.
    const double q = x / kDeuxPi;
    double r;
    if (q >= 1.0)
        r = x - kDeuxPi * std::trunc(q);
    else if (q >= 0.0)
        r = x;
    else if (q < 0.0)
        r = x + kDeuxPi * std::ceil(std::fabs(q));
    else
        return x; // NaN
    if (r >= 0.0 && r < kDeuxPi)
        return r;
    // Rounding left the result one step outside: a tiny negative input plus 2pi rounds to
    // exactly 2pi, a multiple of 2pi may give q just below a whole number.
    r = std::fmod(r, kDeuxPi);
    if (r < 0.0)
        r += kDeuxPi;
    if (r >= kDeuxPi)
        r = 0.0;
    return r;
}

double DistanceAngulaire(double a, double b)
{
    // For inputs in [0, 2pi) the shorter arc is the complement of any gap above pi: 0.1 and 6.2
    // give 6.1, then about 0.183.
    double d = std::fabs(b - a);
    if (d > kPi)
        d = kDeuxPi - d;
    return d;
}

double PointMilieu(double a, double b)
{
    const double m = Centrer((a + b) / 2.0);
    // The plain average can fall on the longer arc, and then its opposite point is closer to b.
    // For 0.1 and 6.2 the average is 3.15, so the result is Centrer(3.15 + pi), about 0.0084.
    if (DistanceAngulaire(m + kPi, b) >= DistanceAngulaire(m, b))
        return m;
    return Centrer(m + kPi);
}

int NumSigne(double lambda)
{
    // Each sign spans pi/6, so lambda = pi/2 gives sign 3.
    int i = static_cast<int>(std::trunc(lambda * 6.0 / kPi));
    // Guards the arrays indexed by the sign against an unnormalised argument.
    if (i > 11)
        i = 11;
    else if (i < 0)
        i = 0;
    return i;
}

double PosDansSigne(double lambda)
{
    return lambda - NumSigne(lambda) * kPi / 6.0;
}

int DegreDansSigne(double lambda)
{
    // Counting starts at 1, so 0.5 degrees into a sign gives 1.
    return static_cast<int>(std::trunc(Degres(PosDansSigne(lambda)))) + 1;
}

double AscensionDroite(double beta, double lambda)
{
    const double cl = std::cos(lambda);
    // atan only returns values in (-pi/2, pi/2), so subtracting pi when cos(lambda)cos(beta) is
    // negative moves alpha to the other half-circle. For lambda = pi the result is pi after
    // Centrer.
    double alpha = std::atan((std::sin(lambda) * CosEps - std::tan(beta) * SinEps) / cl);
    if (cl * std::cos(beta) < 0.0)
        alpha -= kPi;
    return Centrer(alpha);
}

double Declinaison(double beta, double lambda)
{
    return std::asin(std::sin(beta) * CosEps + std::cos(beta) * SinEps * std::sin(lambda));
}

// ---- Sexagesimal forms ----

double DMMVersDecimal(double x)
{
    const double e = std::trunc(x);
    // Reads the fraction as minutes: 7.30 gives 7 + 0.30/0.6 = 7.5.
    return e + (x - e) / 0.6;
}

double DecimalVersDMM(double x)
{
    const double e = std::trunc(x);
    return e + (x - e) * 0.6;
}

double DecimalVersDMMSS(double x)
{
    const double e = std::trunc(x);
    const double m = (x - e) * 60.0;
    const double me = std::trunc(m);
    // Packs minutes into two decimals and seconds into the next two: 12.505 gives 30.3 minutes, so
    // the result is 12 + 0.30 + 0.0018 = 12.3018.
    return e + me / 100.0 + (m - me) * 0.006;
}

double LatitudeCompacteeVersDegres(std::string_view chiffres, bool nord)
{
    if (chiffres.size() != 4 || !QueDesChiffres(chiffres))
        throw std::invalid_argument("Latitude compactée invalide : « " + std::string(chiffres) +
                                    " » (quatre chiffres DDMM attendus)");
    const int n = std::stoi(std::string(chiffres));
    // The last two digits are minutes and must be below 60; 9000 is 90 degrees 00. For example,
    // "4852" gives 48.52 read as DMM, which is about 48.8667.
    if (n % 100 >= 60 || n > 9000)
        throw std::invalid_argument("Latitude compactée hors limites : « " + std::string(chiffres) + " »");
    const double x = DMMVersDecimal(n / 100.0);
    return nord ? x : -x;
}

double LongitudeCompacteeVersDegres(std::string_view chiffres, bool est)
{
    if (chiffres.size() != 5 || !QueDesChiffres(chiffres))
        throw std::invalid_argument("Longitude compactée invalide : « " + std::string(chiffres) +
                                    " » (cinq chiffres DDDMM attendus)");
    const int n = std::stoi(std::string(chiffres));
    // The same checks as for latitude, with a limit of 180 degrees 00.
    if (n % 100 >= 60 || n > 18000)
        throw std::invalid_argument("Longitude compactée hors limites : « " + std::string(chiffres) + " »");
    const double x = DMMVersDecimal(n / 100.0);
    return est ? x : -x;
}

// ---- Angle texts ----

std::string TexteDegres(double x)
{
    return std::to_string(Decompose(x).degres);
}

std::string TexteDeg2(double x)
{
    return Pad(Decompose(x).degres, 2) + "°";
}

std::string TexteDegresMinutes(double degres, int largeur)
{
    // The input here is decimal degrees, not D.MM: 45.1167 gives 2707 minutes, written as 45°07'.
    const double minutes = std::floor(std::fabs(degres) * 60.0 + 1e-6);
    // Rejects NaN and infinity before the cast to an integer.
    if (!std::isfinite(minutes))
        return "???";
    const auto m = static_cast<long long>(minutes);
    std::string t = Pad(m / 60, largeur);
    t += "°";
    t += Pad2(static_cast<int>(m % 60));
    t += '\'';
    return t;
}

std::string TexteLongSigne(double x)
{
    const Sexagesimal s = Decompose(x);
    // The minus sign appears only when the rounded value is not zero, so a tiny negative value
    // reads as "000°" with no sign.
    std::string t = x < 0.0 && (s.degres != 0 || s.fraction) ? "-" : "";
    t += Pad(s.degres, 3) + "°";
    if (s.fraction)
        t += Pad2(s.minutes) + "'";
    return t;
}

std::string TexteDegMin(double x)
{
    const Sexagesimal s = Decompose(x);
    std::string t = Pad(s.degres, 2) + "°";
    if (s.fraction)
        t += Pad2(s.minutes) + "'";
    return t;
}

std::string TexteLibre(double x)
{
    const Sexagesimal s = Decompose(x);
    std::string t = std::to_string(s.degres) + "°";
    if (s.fraction)
        t += Pad2(s.minutes) + "'";
    return t;
}

std::string TexteRetro(double x, bool retro)
{
    return TexteDegMin(x) + (retro ? "R" : " ");
}

std::string LettreHemisphere(double x)
{
    return x >= 0.0 ? "N" : "S";
}

std::string TexteLatitude(double x)
{
    return TexteDegMin(std::fabs(x)) + " " + LettreHemisphere(x);
}

std::string TexteLongSecondes(double x)
{
    return TexteSecondes(x, 3);
}

std::string TexteCourtSecondes(double x)
{
    return TexteSecondes(x, 2);
}

std::string TexteSigneSecondes(double x)
{
    const Sexagesimal s = Decompose(x);
    const bool negatif = x < 0.0 && (s.degres != 0 || s.fraction);
    // A leading space stands in for the sign, so positive and negative texts have the same width.
    std::string t(1, negatif ? '-' : ' ');
    t += TexteCourtSecondes(std::fabs(x));
    return t;
}

std::string TexteLatitudeCompactee(std::string_view chiffres, bool nord, std::string_view motNord,
                                   std::string_view motSud)
{
    LatitudeCompacteeVersDegres(chiffres, nord); // validates
    // After validation the degrees and minutes are copied straight from the digits, with no
    // conversion through a number.
    return std::string(chiffres.substr(0, 2)) + "°" + std::string(chiffres.substr(2, 2)) + "' " +
           std::string(nord ? motNord : motSud);
}

std::string TexteLongitudeCompactee(std::string_view chiffres, bool est, std::string_view motEst,
                                    std::string_view motOuest)
{
    LongitudeCompacteeVersDegres(chiffres, est); // validates
    return std::string(chiffres.substr(0, 3)) + "°" + std::string(chiffres.substr(3, 2)) + "' " +
           std::string(est ? motEst : motOuest);
}

PositionZodiacale CalculettePosition(double degres)
{
    // For example, 45 degrees becomes pi/4, which is sign 1 at 15 degrees in. That gives "15°"
    // followed by the sign name, and "045°" followed by the name of the first sign.
    const double lambda = Centrer(Radians(degres));
    PositionZodiacale p;
    p.dansSigne = TexteCourtSecondes(DecimalVersDMMSS(Degres(PosDansSigne(lambda)))) + " " +
                  NomSigne(static_cast<TSigne>(NumSigne(lambda)));
    p.depuisBelier = TexteLongSecondes(DecimalVersDMMSS(Degres(lambda))) + " " + NomSigne(sgBel);
    return p;
}

} // namespace kelvarinth
