/*
 * Tests the calendar and angle layer used by the charts. It covers date-time values counted in
 * days from 30/12/1899 00:00, their conversion to Julian days and to T in Julian centuries,
 * secondary-progression year arithmetic and sidereal time with the RAMC. It also covers angle
 * wrapping into [0, 2pi), arcs and midpoints, zodiac sign indices, ecliptic-to-equatorial
 * conversion, and the sexagesimal and date texts shown to the user. Parameterised suites pin exact
 * values chosen to be exact binary fractions. Seeded random sweeps check that round trips keep
 * every calendar field.
 */
#include "calc/names.h"
#include "calc/timeangles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

using namespace kelvarinth;

namespace {

// Lets case tables be written in degrees while the library works in radians.
double Deg(double d)
{
    return Radians(d);
}

} // namespace

// ---- Date-time <-> JD ----

struct CasJJ {
    // Days from 30/12/1899 00:00. Before the origin, the integer part gives the day and the
    // unsigned fraction gives the time: -1.25 is 29/12 06:00 and -1.75 is 18:00 that same day, not
    // an earlier time.
    double dateHeure;
    // Expected Julian day. Each case is an exact binary fraction, so the test compares with
    // EXPECT_EQ and no tolerance.
    double jj;
};

class JourJulien : public ::testing::TestWithParam<CasJJ> {};

TEST_P(JourJulien, DansLesDeuxSens)
{
    const CasJJ c = GetParam();
    // Traced example: -1.25 means one day before the origin at 06:00, so the Julian day is
    // 2415018.5 - 1 + 0.25 = 2415017.75.
    EXPECT_EQ(DateHeureVersJJ(c.dateHeure), c.jj);
    // Exact inverse, before the origin as well as after it.
    EXPECT_EQ(JJVersDateHeure(c.jj), c.dateHeure);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, JourJulien,
    ::testing::Values(CasJJ{0.0, 2415018.5},                 // 30/12/1899 00:00
                      CasJJ{0.25, 2415018.75},               // 30/12/1899 06:00
                      CasJJ{-1.25, 2415017.75},              // 29/12/1899 06:00
                      CasJJ{-1.0, 2415017.5},                // 29/12/1899 00:00
                      CasJJ{-1.75, 2415018.25},              // 29/12/1899 18:00
                      CasJJ{-2.5, 2415017.0},                // 28/12/1899 12:00
                      CasJJ{36526.5, 2451545.0},             // 01/01/2000 12:00
                      CasJJ{-36522.125, 2378496.625},        // 01/01/1800 03:00
                      CasJJ{-109571.5, 2305448.0}));         // 01/01/1600 12:00

TEST(JourJulien, FrontiereDu30Decembre1899)
{
    // One second before the origin is 29 December 23:59:59, not a value near 0.
    const double x = JJVersDateHeure(2415018.5 - 1.0 / 86400.0);
    // 23:59:59 on the 29th encodes as -(1 + 86399/86400), about -1.99999. A plain JD - 2415018.5
    // would instead give about -0.00001, which this range check rejects.
    EXPECT_LT(x, -1.0);
    EXPECT_GT(x, -2.0);
    const DateHeureDecodee d = DecodeDateHeure(x);
    EXPECT_EQ(d.annee, 1899);
    EXPECT_EQ(d.mois, 12);
    EXPECT_EQ(d.jour, 29);
    EXPECT_EQ(d.heure, 23);
    EXPECT_EQ(d.minute, 59);
    EXPECT_EQ(d.seconde, 59);
    // The first instants after the origin are unchanged positive values.
    EXPECT_EQ(JJVersDateHeure(2415018.5 + 0.5), 0.5);
}

TEST(JourJulien, AllerRetourSurQuatreSiecles)
{
    // Every minute-exact instant from 1600 to 2100 survives date-time -> JD -> date-time
    // and date-time -> T -> date-time with its calendar fields.
    std::mt19937_64 g(7);
    // Days stop at 28, so every drawn year and month forms a valid date without any leap-year
    // checks.
    std::uniform_int_distribution<int> annee(1600, 2100), mois(1, 12), jour(1, 28), heure(0, 23),
        minute(0, 59);
    for (int k = 0; k < 5000; ++k) {
        const int a = annee(g), m = mois(g), j = jour(g), h = heure(g), mi = minute(g);
        const double x = EncodeDateHeure(a, m, j, h, mi);
        // The Julian day is near 2.4 million, so the round trip loses low bits. The 1e-9 day
        // tolerance is about 86 microseconds, far below a minute.
        const double y = JJVersDateHeure(DateHeureVersJJ(x));
        EXPECT_NEAR(y, x, 1e-9) << a << "-" << m << "-" << j << " " << h << ":" << mi;
        // Both the Julian-day path and the T path must decode to the same fields. ASSERT ends the
        // test at the first bad instant rather than reporting thousands of failures.
        for (double z : {y, TVersDateHeure(DateHeureVersT(x))}) {
            const DateHeureDecodee d = DecodeDateHeure(z);
            ASSERT_EQ(d.annee, a);
            ASSERT_EQ(d.mois, m);
            ASSERT_EQ(d.jour, j);
            ASSERT_EQ(d.heure, h);
            ASSERT_EQ(d.minute, mi);
            ASSERT_EQ(d.seconde, 0);
        }
    }
}

// T counts Julian centuries of 36525 days from JD 2451545.0, which is 01/01/2000 12:00.
TEST(JourJulien, T)
{
    EXPECT_EQ(DateHeureVersT(EncodeDateHeure(2000, 1, 1, 12)), 0.0);
    EXPECT_EQ(TVersJJ(0.0), 2451545.0);
    EXPECT_EQ(TVersJJ(1.0), 2451545.0 + 36525.0);
    // T = -1 is JD 2451545 - 36525 = 2415020.0, which is 1.5 as a date-time. Here it is written as
    // 01/01/1900 12:00 (2.5) minus one day.
    EXPECT_DOUBLE_EQ(TVersDateHeure(-1.0), EncodeDateHeure(1900, 1, 1, 12) - 1.0);
}

TEST(DateHeure, DecalageSurLaLigneDuTemps)
{
    // Half a day before 29/12/1899 06:00 is 28/12/1899 18:00 (-2.75), not -1.75.
    EXPECT_EQ(DecaleDateHeure(-1.25, -0.5), -2.75);
    EXPECT_EQ(DecaleDateHeure(-1.25, 0.5), -1.75);
    // The shift crosses the origin. 0.25 is JD 2415018.75, and half a day earlier is 29/12 18:00,
    // which encodes as -1.75.
    EXPECT_EQ(DecaleDateHeure(0.25, -0.5), -1.75);
    // This is the reverse crossing: 29/12 18:00 plus half a day is 30/12 06:00, which is 0.25.
    EXPECT_EQ(DecaleDateHeure(-1.75, 0.5), 0.25);
    EXPECT_EQ(DecaleDateHeure(100.25, 0.5), 100.75);
}

// The user interface's date-and-time text keeps the seconds and drops a midnight time.
struct CasTexteSecondes {
    double dateHeure;
    const char* texte;
};

class TexteSecondes : public testing::TestWithParam<CasTexteSecondes> {};

TEST_P(TexteSecondes, Forme)
{
    EXPECT_EQ(TexteDateHeureSecondes(GetParam().dateHeure), GetParam().texte);
}

// A time of exactly midnight drops the time part. Any nonzero second, even 00:00:01, keeps the
// full hh:mm:ss form.
INSTANTIATE_TEST_SUITE_P(
    DateHeure, TexteSecondes,
    testing::Values(CasTexteSecondes{EncodeDateHeure(1990, 5, 17, 14, 30, 45), "17/05/1990 14:30:45"},
                    CasTexteSecondes{EncodeDateHeure(1990, 5, 17), "17/05/1990"},
                    CasTexteSecondes{EncodeDateHeure(1990, 5, 17, 0, 0, 1), "17/05/1990 00:00:01"},
                    CasTexteSecondes{EncodeDateHeure(2026, 12, 13, 9, 5, 0), "13/12/2026 09:05:00"},
                    CasTexteSecondes{-1.25, "29/12/1899 06:00:00"},
                    CasTexteSecondes{EncodeDateHeure(1600, 1, 1), "01/01/1600"}));

TEST(DateHeure, EncodageEtTextes)
{
    // This text always shows hh:mm, midnight included. The 45 seconds are dropped, not rounded up.
    EXPECT_EQ(TexteDateHeure(EncodeDateHeure(1990, 5, 17, 14, 30, 45)), "17/05/1990 14:30");
    EXPECT_EQ(TexteDateHeure(EncodeDateHeure(1990, 5, 17)), "17/05/1990 00:00");
    EXPECT_EQ(TexteDateHeure(-1.25), "29/12/1899 06:00");
    EXPECT_EQ(TexteDateHeure(EncodeDateHeure(1600, 1, 1)), "01/01/1600 00:00");
    // 1600 is a leap year under the Gregorian century rule.
    EXPECT_EQ(TexteDateHeure(EncodeDateHeure(1600, 2, 29, 23, 59)), "29/02/1600 23:59");
    EXPECT_EQ(EncodeDateHeure(1899, 12, 29, 6), -1.25);
    // 1900 is not a leap year, so 29 February is rejected. Months above 12 and hours above 23 are
    // rejected as well.
    EXPECT_THROW(EncodeDateHeure(1900, 2, 29), std::invalid_argument);
    EXPECT_THROW(EncodeDateHeure(2001, 13, 1), std::invalid_argument);
    EXPECT_THROW(EncodeDateHeure(2001, 1, 1, 24), std::invalid_argument);
    EXPECT_EQ(DateAlphaParDefaut(), 29221.5);
    EXPECT_EQ(DateGammaParDefaut(), 38718.5);
    EXPECT_EQ(DateOmegaParDefaut(), 51136.5);
    // The clock is read as universal time after 2020.
    EXPECT_GT(MaintenantTU(), EncodeDateHeure(2020, 1, 1));
}

// ---- Year arithmetic ----

TEST(Annees, ProgressionSecondaire)
{
    // A non-round base T makes sure the results do not depend on starting at a century boundary.
    const double t0 = -0.123456;
    EXPECT_NEAR(AnneesEntre(t0 + 0.30, t0), 30.0, 1e-7);
    // Each year of real time after t0 maps to one day of progressed time: 30 years gives t0 plus
    // 30 days, expressed in centuries.
    EXPECT_NEAR(TProgresse(t0 + 0.30, t0), t0 + 30.0 / 36525.0, 1e-12);
    EXPECT_NEAR(TReelDeProgresse(TProgresse(t0 + 0.30, t0), t0), t0 + 0.30, 1e-12);
    // Whole years truncate toward zero. 29.99 years gives 29, and -30.5 years gives -30 rather
    // than -31.
    EXPECT_EQ(AnneesEntieresEntre(t0 + 0.2999, t0), 29.0);
    EXPECT_EQ(AnneesEntieresEntre(t0 - 0.305, t0), -30.0);
    // The stored divisor is not 0.01: a century is a hair more than 100 years.
    EXPECT_GT(AnneesEntre(1.0, 0.0), 100.0);
}

// ---- Sidereal time ----

TEST(TempsSideral, DansLIntervalle)
{
    // Sidereal time is given in hours and must stay in [0, 24) for T far before and far after
    // 2000.
    for (double t : {-5.0, -4.0, -1.0, -0.4, 0.0, 0.3, 1.0, 5.0}) {
        const double s = TempsSideral(t);
        EXPECT_GE(s, 0.0) << t;
        EXPECT_LT(s, 24.0) << t;
    }
    // Greenwich mean sidereal time on 2000-01-01 at 0h UT: 6h39m52.3s.
    EXPECT_NEAR(TempsSideral(-0.5 / 36525.0), 6.0 + 39.0 / 60.0 + 52.27 / 3600.0, 1e-5);
}

TEST(TempsSideral, RAMC)
{
    const double t = DateHeureVersT(EncodeDateHeure(1990, 5, 17, 14, 30));
    // RAMC is given in radians, wrapped into [0, 2pi).
    const double r0 = CalRAMC(t, 0.0);
    EXPECT_GE(r0, 0.0);
    EXPECT_LT(r0, kDeuxPi);
    // East longitude adds to the RAMC.
    EXPECT_NEAR(DistanceAngulaire(CalRAMC(t, Deg(2.3333)), Centrer(r0 + Deg(2.3333))), 0.0, 1e-12);
    // At 0h UT the day fraction is 0: RAMC = 15 degrees per sidereal hour.
    const double minuit = -0.5 / 36525.0;
    EXPECT_NEAR(CalRAMC(minuit, 0.0), TempsSideral(minuit) * kPi / 12.0, 1e-9);
    // Before 1900 (negative T and negative 36525 T + 0.5) the day fraction stays positive.
    const double t1700 = DateHeureVersT(EncodeDateHeure(1700, 3, 1, 18));
    // At 18h UT the day fraction is 0.75, which adds three quarters of a turn to the sidereal
    // angle. A fraction taken by truncation of the negative day count would give -0.25 here.
    EXPECT_NEAR(CalRAMC(t1700, 0.0), Centrer(TempsSideral(t1700) * kPi / 12.0 + kDeuxPi * 0.75), 1e-9);
}

// ---- Centrer and arcs ----

struct CasCentrer {
    double x;
    double attendu;
};

class CentrerCas : public ::testing::TestWithParam<CasCentrer> {};

TEST_P(CentrerCas, Valeurs)
{
    const CasCentrer c = GetParam();
    const double r = Centrer(c.x);
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, kDeuxPi);
    // The expected values are near multiples of 2pi, where a tolerance of 1e-14 allows only a few
    // ulps.
    EXPECT_NEAR(r, c.attendu, 1e-14) << c.x;
}

INSTANTIATE_TEST_SUITE_P(
    Bornes, CentrerCas,
    ::testing::Values(CasCentrer{-0.1, kDeuxPi - 0.1}, CasCentrer{4.0 * kPi + 0.1, 0.1},
                      CasCentrer{kDeuxPi, 0.0}, CasCentrer{0.0, 0.0}, CasCentrer{-kDeuxPi, 0.0},
                      CasCentrer{3.0, 3.0}, CasCentrer{-3.0 * kDeuxPi - 1.0, kDeuxPi - 1.0},
                      // Tiny negatives: x + 2pi rounds to 2pi; the result wraps to 0.
                      CasCentrer{-1e-20, 0.0}, CasCentrer{-1e-17, 0.0},
                      CasCentrer{-std::numeric_limits<double>::denorm_min(), 0.0},
                      CasCentrer{-4e-16, 0.0}));

// Dividing by 1.37 each step walks x from -1e-12 toward zero through every order of magnitude. The
// loop stops once x passes -1e-300.
TEST(Centrer, JamaisDeuxPiNiSigneDouze)
{
    // Sweep small negative values around the rounding threshold of 2pi.
    for (double x = -1e-12; x < 0.0; x /= 1.37) {
        const double r = Centrer(x);
        ASSERT_GE(r, 0.0) << x;
        ASSERT_LT(r, kDeuxPi) << x;
        // A result equal to 2pi would land in a thirteenth sign, index 12.
        ASSERT_LE(NumSigne(r), 11) << x;
        if (x > -1e-300)
            break;
    }
    // The largest double below 2pi is already in range, so it must come back unchanged and fall in
    // sign 11.
    const double presque = std::nextafter(kDeuxPi, 0.0);
    EXPECT_EQ(Centrer(presque), presque);
    EXPECT_EQ(NumSigne(presque), 11);
    // 2pi minus presque is exactly one ulp and is representable, so it must not round to 0.
    EXPECT_EQ(Centrer(-presque), kDeuxPi - presque);
}

struct CasArc {
    double a, b;    // degrees
    // The distance is the shorter arc, in [0, 180] degrees. The midpoint lies on that shorter arc,
    // whatever order the ends are given in.
    double distance, milieu;
};

class Arcs : public ::testing::TestWithParam<CasArc> {};

TEST_P(Arcs, DistanceEtPointMilieu)
{
    const CasArc c = GetParam();
    EXPECT_NEAR(Degres(DistanceAngulaire(Deg(c.a), Deg(c.b))), c.distance, 1e-12);
    const double m = Degres(PointMilieu(Deg(c.a), Deg(c.b)));
    // Compared on the circle: 0 and 360 are the same point.
    EXPECT_NEAR(std::remainder(m - c.milieu, 360.0), 0.0, 1e-12) << c.a << " " << c.b;
    EXPECT_GE(m, 0.0);
    EXPECT_LT(m, 360.0);
}

// Traced example: 181 and 0 are 179 degrees apart going through 270, so the midpoint is 270.5 and
// not 90.5.
INSTANTIATE_TEST_SUITE_P(
    Cercle, Arcs,
    ::testing::Values(CasArc{350, 10, 20, 0}, CasArc{10, 350, 20, 0}, CasArc{10, 20, 10, 15},
                      CasArc{300, 100, 160, 20}, CasArc{100, 300, 160, 20}, CasArc{0, 90, 90, 45},
                      CasArc{359, 1, 2, 0}, CasArc{200, 200, 0, 200}, CasArc{90, 269, 179, 179.5},
                      CasArc{181, 0, 179, 270.5}));

// The sign index runs from 0 to 11. The degree in the sign is ordinal, from 1 to 30, so 0.0 gives
// 1 and 45 gives 16. PosDansSigne keeps the remainder in radians.
TEST(Signes, IndicePositionDegre)
{
    struct Cas {
        double degres;
        int signe;
        int degre;
    };
    for (const Cas c : {Cas{0.0, 0, 1}, Cas{29.99, 0, 30}, Cas{45.0, 1, 16}, Cas{359.5, 11, 30},
                        Cas{180.25, 6, 1}, Cas{95.7, 3, 6}}) {
        const double l = Deg(c.degres);
        EXPECT_EQ(NumSigne(l), c.signe) << c.degres;
        EXPECT_EQ(DegreDansSigne(l), c.degre) << c.degres;
        EXPECT_NEAR(Degres(PosDansSigne(l)), c.degres - 30.0 * c.signe, 1e-12);
    }
}

TEST(Equatoriales, AtanEtQuadrantCommeAtan2)
{
    // The atan of the quotient with its half-turn correction lands on the quadrant atan2 gives.
    for (double b = -80.0; b <= 80.0; b += 10.0)
        for (double l = 0.5; l < 360.0; l += 7.25) {
            const double beta = Deg(b), lambda = Deg(l);
            // This is the reference right ascension, computed with atan2 from the usual
            // ecliptic-to-equatorial formula using the library's CosEps and SinEps.
            const double attendu =
                Centrer(std::atan2(std::sin(lambda) * CosEps - std::tan(beta) * SinEps, std::cos(lambda)));
            EXPECT_NEAR(DistanceAngulaire(AscensionDroite(beta, lambda), attendu), 0.0, 1e-12) << b << " " << l;
        }
    EXPECT_NEAR(AscensionDroite(0.0, 0.0), 0.0, 1e-15);
    EXPECT_NEAR(Degres(AscensionDroite(0.0, Deg(120.0))), 122.1834, 1e-3);
    // At longitude 90 and latitude 0, the declination equals the obliquity exactly, which is fixed
    // at 23.45 degrees.
    EXPECT_EQ(Declinaison(0.0, kDemiPi), std::asin(SinEps));
    EXPECT_NEAR(Degres(Declinaison(0.0, kDemiPi)), 23.45, 1e-7);
    EXPECT_NEAR(Degres(Declinaison(0.0, 3.0 * kDemiPi)), -23.45, 1e-7);
}

// ---- Sexagesimal forms ----

TEST(Sexagesimal, Conversions)
{
    // In DMM form the two decimals are minutes: 12.30 is 12 degrees 30 minutes, which is 12.5. The
    // sign applies to the whole value.
    EXPECT_DOUBLE_EQ(DMMVersDecimal(12.30), 12.5);
    EXPECT_DOUBLE_EQ(DMMVersDecimal(-12.30), -12.5);
    EXPECT_DOUBLE_EQ(DecimalVersDMM(12.5), 12.30);
    // In DMMSS form the four decimals are minutes and seconds: 12.3015 is 12 degrees 30 minutes 15
    // seconds.
    EXPECT_NEAR(DecimalVersDMMSS(12.0 + 30.0 / 60.0 + 15.0 / 3600.0), 12.3015, 1e-12);
    // A packed latitude is DDMM and a packed longitude is DDDMM. The boolean flag chooses the
    // positive hemisphere, and false negates the value.
    EXPECT_NEAR(LatitudeCompacteeVersDegres("4852", true), 48.0 + 52.0 / 60.0, 1e-12);
    EXPECT_NEAR(LatitudeCompacteeVersDegres("3355", false), -(33.0 + 55.0 / 60.0), 1e-12);
    EXPECT_NEAR(LongitudeCompacteeVersDegres("00220", true), 2.0 + 20.0 / 60.0, 1e-12);
    EXPECT_NEAR(LongitudeCompacteeVersDegres("07359", false), -(73.0 + 59.0 / 60.0), 1e-12);
    // The rejected inputs are a non-digit, wrong lengths, 75 minutes, a latitude of 91 and the
    // empty string.
    for (const char* faux : {"48A2", "485", "48520", "4875", "9130", ""})
        EXPECT_THROW(LatitudeCompacteeVersDegres(faux, true), std::invalid_argument) << faux;
    // The rejected inputs are a short string, a non-digit, a longitude of 181 and 60 minutes.
    for (const char* faux : {"0022", "002-0", "18100", "00260"})
        EXPECT_THROW(LongitudeCompacteeVersDegres(faux, true), std::invalid_argument) << faux;
}

struct CasTexte {
    // Each case names its own formatter, so one suite covers every text form.
    std::string (*forme)(double);
    double x;
    const char* texte;
};

class TextesAngles : public ::testing::TestWithParam<CasTexte> {};

TEST_P(TextesAngles, Forme)
{
    const CasTexte c = GetParam();
    EXPECT_EQ(c.forme(c.x), c.texte) << c.x;
}

// Values are in D.MMSS form. Zero seconds, and zero minutes with zero seconds, shorten the text. A
// value a hair under a minute boundary rounds up with carry, as in 7.5999999999999 giving 08°. The
// plain degree form truncates, so 7.99 gives 7.
INSTANTIATE_TEST_SUITE_P(
    Formes, TextesAngles,
    ::testing::Values(CasTexte{TexteLongSecondes, 12.30, "012°30'"},
                      CasTexte{TexteLongSecondes, 12.3015, "012°30'15\""},
                      CasTexte{TexteLongSecondes, 12.0, "012°"},
                      CasTexte{TexteLongSecondes, 7.0559, "007°05'59\""},
                      CasTexte{TexteCourtSecondes, 7.0501, "07°05'01\""},
                      CasTexte{TexteSigneSecondes, -12.3015, "-12°30'15\""},
                      CasTexte{TexteSigneSecondes, 12.3015, " 12°30'15\""},
                      CasTexte{TexteDegMin, 7.05, "07°05'"},      // not 07°04'
                      CasTexte{TexteDegMin, 7.29, "07°29'"},
                      CasTexte{TexteDegMin, 7.0, "07°"},
                      CasTexte{TexteDegMin, 7.2959, "07°29'"},    // seconds ignored, not rounded
                      CasTexte{TexteLibre, 7.5, "7°50'"},
                      CasTexte{TexteLibre, 123.01, "123°01'"},
                      CasTexte{TexteLongSigne, -7.05, "-007°05'"},
                      CasTexte{TexteLongSigne, 7.05, "007°05'"},
                      CasTexte{TexteDeg2, 123.4, "23°"},           // pad keeps the last two digits
                      CasTexte{TexteDeg2, 5.59, "05°"},
                      CasTexte{TexteDegres, 7.99, "7"},
                      CasTexte{TexteDegMin, 7.5999999999999, "08°"}, // a hair below 8°00'
                      CasTexte{TexteLongSecondes, 7.0559999999999, "007°06'"},
                      CasTexte{TexteLatitude, -33.55, "33°55' S"},
                      CasTexte{TexteLatitude, 48.52, "48°52' N"},
                      CasTexte{LettreHemisphere, 0.0, "N"}));

TEST(TextesAngles, RetroEtCoordonneesCompactees)
{
    // The retrograde mark is R, and a space keeps the same width when the body is not retrograde.
    EXPECT_EQ(TexteRetro(7.05, true), "07°05'R");
    EXPECT_EQ(TexteRetro(7.05, false), "07°05' ");
    // The default hemisphere words are full French words. The extra arguments replace them with
    // the given letters.
    EXPECT_EQ(TexteLatitudeCompactee("4852", true), "48°52' Nord");
    EXPECT_EQ(TexteLatitudeCompactee("3355", false), "33°55' Sud");
    EXPECT_EQ(TexteLongitudeCompactee("00220", false), "002°20' Ouest");
    EXPECT_EQ(TexteLongitudeCompactee("17330", true, "E", "W"), "173°30' E");
}

TEST(TextesAngles, DegresEtMinutesDecimaux)
{
    // Decimal degrees to "DDD°MM'": whole minutes, never "60'", sign dropped.
    struct Cas {
        double degres;
        int largeur;
        const char* attendu;
    };
    const Cas cas[] = {
        {0.0, 3, "000°00'"},
        {2.0 + 20.0 / 60.0, 3, "002°20'"},          // a packed longitude read back
        {-(2.0 + 20.0 / 60.0), 3, "002°20'"},
        {2.0 + 59.9999999 / 60.0, 3, "003°00'"},     // a hair short of the next degree
        {2.0 + 59.99 / 60.0, 3, "002°59'"},          // a hundredth of a minute short: truncated
        {179.999, 3, "179°59'"},
        {120.0 + 3.5 / 60.0, 3, "120°03'"},
        {48.0 + 52.0 / 60.0, 2, "48°52'"},
        {359.0 + 59.0 / 60.0, 3, "359°59'"},
    };
    // Traced example: 2 + 59.99/60 is 0.01 minute short of 3 degrees, so the minute truncates to
    // 59. A gap of 1e-7 minute is closed to 003°00' instead.
    for (const Cas& c : cas)
        EXPECT_EQ(TexteDegresMinutes(c.degres, c.largeur), c.attendu) << c.degres;
}

TEST(TextesAngles, ChaqueMinuteEtSecondeTelleQuelle)
{
    // Every D.MMSS value shows the minute and second it is written with.
    const auto chiffres = [](int v, std::size_t largeur) {
        std::string t = std::to_string(v);
        if (t.size() < largeur)
            t.insert(0, largeur - t.size(), '0');
        return t;
    };
    for (int d : {0, 7, 29, 123, 359})
        for (int m = 0; m < 60; ++m)
            for (int s = 0; s < 60; ++s) {
                // Values like 7.0559 are not exact in binary. The formatter must still recover
                // minute 05 and second 59 from the stored double.
                const double x = d + m / 100.0 + s / 10000.0;
                std::string attendu = chiffres(d, 3) + "°";
                // Zero minutes with zero seconds show degrees only, and zero seconds alone drop
                // the seconds field.
                if (m != 0 || s != 0) {
                    attendu += chiffres(m, 2) + "'";
                    if (s != 0)
                        attendu += chiffres(s, 2) + "\"";
                }
                ASSERT_EQ(TexteLongSecondes(x), attendu) << d << " " << m << " " << s;
            }
}

// Positions are given in degrees. A negative value wraps, so -0.25 reads as 29 degrees 45 minutes
// of the last sign. Seconds appear only when they are nonzero.
TEST(Calculette, PositionDansLeSigneEtDepuisBelier)
{
    const PositionZodiacale p = CalculettePosition(45.5);
    EXPECT_EQ(p.dansSigne, "15°30' Taureau");
    EXPECT_EQ(p.depuisBelier, "045°30' Bélier");
    const PositionZodiacale q = CalculettePosition(-0.25);
    EXPECT_EQ(q.dansSigne, "29°45' Poissons");
    EXPECT_EQ(q.depuisBelier, "359°45' Bélier");
    const PositionZodiacale r = CalculettePosition(250.0 + 10.0 / 60.0 + 5.0 / 3600.0);
    EXPECT_EQ(r.dansSigne, "10°10'05\" Sagittaire");
}
