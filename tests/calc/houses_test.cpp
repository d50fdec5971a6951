#include "calc/houses.h"
#include "calc/timeangles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kelvarinth;

namespace {

double Deg(double d)
{
    return Radians(d);
}

// Signed difference on the circle, degrees.
double EcartDeg(double a, double b)
{
    return std::remainder(a - b, 360.0);
}

struct LigneSwe {
    double ramc, lat;
    char sys;
    double cuspides[12];
    double mc;
};

std::vector<LigneSwe> LitFixture()
{
    std::ifstream f(KELVARINTH_FIXTURES "/houses_swe.tsv");
    std::vector<LigneSwe> lignes;
    std::string ligne;
    while (std::getline(f, ligne)) {
        if (ligne.empty() || ligne[0] == '#' || ligne[0] == 'r')
            continue;
        std::istringstream in(ligne);
        LigneSwe l{};
        in >> l.ramc >> l.lat >> l.sys;
        for (double& c : l.cuspides)
            in >> c;
        in >> l.mc;
        if (in)
            lignes.push_back(l);
    }
    return lignes;
}

int Code(char sys)
{
    switch (sys) {
    case 'P': return dmPla;
    case 'C': return dmCam;
    case 'R': return dmReg;
    case 'E': return dmEga;
    }
    return -1;
}

} // namespace

TEST(Maisons, CommeUneEphemerideIndependante)
{
    // The yardstick computes the same geometry at the same obliquity; what is left is the
    // rounding of the literals sin e, cos e and 0.866025403 (a few 1e-8 degrees).
    const std::vector<LigneSwe> lignes = LitFixture();
    ASSERT_GE(lignes.size(), 250u);
    double pire[4] = {0, 0, 0, 0};
    for (const LigneSwe& l : lignes) {
        ParMaison<double> ms{}, asc{};
        CalMsBel(Code(l.sys), ms, asc, Deg(l.lat), Deg(l.ramc));
        double ecart = 0.0;
        for (int k = 0; k < 12; ++k)
            ecart = std::max(ecart, std::fabs(EcartDeg(Degres(ms[k]), l.cuspides[k])));
        pire[Code(l.sys)] = std::max(pire[Code(l.sys)], ecart);
        if (l.sys != 'E') {
            EXPECT_LT(std::fabs(EcartDeg(Degres(CalMilieuCiel(Deg(l.ramc))), l.mc)), 1e-6) << l.ramc;
        }
        if (l.sys == 'P') {
            // Fixed poles (tan phi / 3, 2 tan phi / 3) approximate the semi-arc trisection:
            // measured 0.003 deg at 12.5 deg, 0.1 at 35, 0.5 at 49, 11 at 66 degrees of latitude.
            // Below 36 degrees a wrong factor or offset would show as whole degrees.
            if (std::fabs(l.lat) < 36.0) {
                EXPECT_LT(ecart, 0.15) << "ramc " << l.ramc << " lat " << l.lat;
            }
            continue;
        }
        EXPECT_LT(ecart, 1e-6) << l.sys << " ramc " << l.ramc << " lat " << l.lat;
    }
    std::printf("largest cusp gap (deg): Placide %.3g Campanus %.3g Regiomontanus %.3g Egales %.3g\n",
                pire[0], pire[1], pire[2], pire[3]);
}

TEST(Maisons, EquateurMemesCuspidesPourLesTroisSystemesAQuadrants)
{
    std::mt19937_64 g(3);
    std::uniform_real_distribution<double> u(0.0, kDeuxPi);
    for (int k = 0; k < 200; ++k) {
        const double ramc = u(g);
        ParMaison<double> pla{}, cam{}, reg{}, a{};
        CalMsBel(dmPla, pla, a, 0.0, ramc);
        CalMsBel(dmCam, cam, a, 0.0, ramc);
        CalMsBel(dmReg, reg, a, 0.0, ramc);
        for (int c = 0; c < 12; ++c) {
            EXPECT_EQ(pla[c], reg[c]) << c; // poles 0, same arguments
            // Campanus reaches the same cusps through asin(0.866025403), not exactly 60 degrees.
            EXPECT_NEAR(DistanceAngulaire(pla[c], cam[c]), 0.0, 1e-8) << c;
        }
    }
}

TEST(Maisons, CuspidesOpposeesEtDepuisAscendant)
{
    for (int code = dmPla; code <= dmAuc; ++code)
        for (double lat : {-90.0, -66.0, -40.0, 0.0, 23.0, 48.8667, 70.0, 90.0})
            for (double ramc : {0.0, 0.3, 1.9, 3.14159, 4.4, 6.28}) {
                ParMaison<double> ms{}, asc{};
                CalMsBel(code, ms, asc, Deg(lat), ramc);
                for (int k = 0; k < 12; ++k) {
                    ASSERT_TRUE(ms[k] >= 0.0 && ms[k] < kDeuxPi) << code << " " << lat << " " << k;
                    EXPECT_NEAR(DistanceAngulaire(ms[(k + 6) % 12], ms[k]), kPi, 1e-12)
                        << code << " " << lat << " " << ramc << " " << k;
                    EXPECT_EQ(asc[k], Centrer(ms[k] - ms[0]));
                }
                EXPECT_EQ(asc[0], 0.0);
            }
}

TEST(Maisons, EgalesDixiemeCuspideNestPasLeMilieuDuCiel)
{
    const double phi = Deg(48.8667), ramc = 1.234;
    ParMaison<double> ega{}, reg{}, a{};
    CalMsBel(dmEga, ega, a, phi, ramc);
    CalMsBel(dmReg, reg, a, phi, ramc);
    EXPECT_EQ(ega[0], reg[0]);
    EXPECT_NEAR(DistanceAngulaire(ega[msMaison10], Centrer(ega[0] + Deg(270.0))), 0.0, 1e-12);
    EXPECT_EQ(reg[msMaison10], CalMilieuCiel(ramc));
    EXPECT_GT(DistanceAngulaire(ega[msMaison10], reg[msMaison10]), Deg(1.0));
}

TEST(Maisons, AucuneIntermediairesEgalesALAscendant)
{
    ParMaison<double> ms{}, a{};
    CalMsBel(dmAuc, ms, a, Deg(45.0), 2.0);
    for (int k : {msMaison2, msMaison3, msMaison11, msMaison12})
        EXPECT_EQ(ms[k], ms[msMaison1]);
    EXPECT_EQ(ms[msMaison10], CalMilieuCiel(2.0));
}

TEST(Ascendant, QuotientSansValeur)
{
    // On the equator with 0 on the meridian, c = 0: the limit from both sides is 0 Cancer.
    EXPECT_EQ(CalAscendant(0.0, 0.0), kDemiPi);
    EXPECT_NEAR(CalAscendant(0.0, 1e-300), kDemiPi, 1e-15);
    EXPECT_NEAR(CalAscendant(0.0, -1e-300), kDemiPi, 1e-15);
    EXPECT_NEAR(CalAscendant(0.0, 1e-9), kDemiPi, 1e-8);
    EXPECT_NEAR(CalAscendant(0.0, -1e-9), kDemiPi, 1e-8);
    // Half a turn later the limit is 0 Capricorne.
    EXPECT_NEAR(CalAscendant(0.0, kPi), 3.0 * kDemiPi, 1e-12);
}

// ---- NumMai ----

namespace {

ParMaison<double> CuspidesDeg(std::initializer_list<double> degres)
{
    ParMaison<double> c{};
    int k = 0;
    for (double d : degres)
        c[k++] = Deg(d);
    return c;
}

// Reference transcription of the 90-degree rule, to show where both agree.
int NumMaiLitteral(const ParMaison<double>& c, double l)
{
    for (int i = 0; i < 12; ++i) {
        const int n = i == 11 ? 0 : i + 1;
        const double lo = std::min(c[i], c[n]), hi = std::max(c[i], c[n]);
        if (std::fabs(c[n] - c[i]) <= kDemiPi ? (lo <= l && l < hi) : ((hi <= l && l < kDeuxPi) || l < lo))
            return i;
    }
    return -1;
}

} // namespace

TEST(NumMai, CasTypes)
{
    // Houses of 30 degrees from 100 degrees, one crossing 0 Belier.
    const ParMaison<double> c =
        CuspidesDeg({100, 130, 160, 190, 220, 250, 280, 310, 340, 10, 40, 70});
    struct Cas {
        double degres;
        int maison;
    };
    for (const Cas k : {Cas{100.0, 0}, Cas{129.999, 0}, Cas{130.0, 1}, Cas{345.0, 8}, Cas{0.0, 8},
                        Cas{5.0, 8}, Cas{10.0, 9}, Cas{99.9, 11}, Cas{70.0, 11}, Cas{359.999, 8}})
        EXPECT_EQ(NumMai(c, Deg(k.degres)), k.maison) << k.degres;
    // A longitude exactly on a cusp belongs to the house beginning there.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(NumMai(c, c[i]), i);
}

TEST(NumMai, GrandeMaisonSansPassageParZeroBelier)
{
    // House 1 spans 100 degrees without crossing 0 Belier (high latitude); the 90-degree rule
    // took it as crossing 0 and raised for longitudes inside it.
    const ParMaison<double> c =
        CuspidesDeg({10, 110, 140, 170, 200, 230, 260, 290, 320, 340, 350, 355});
    EXPECT_EQ(NumMaiLitteral(c, Deg(50.0)), -1);
    EXPECT_EQ(NumMai(c, Deg(50.0)), 0);
    EXPECT_EQ(NumMai(c, Deg(10.0)), 0);
    EXPECT_EQ(NumMai(c, Deg(109.9)), 0);
    EXPECT_EQ(NumMai(c, Deg(110.0)), 1);
    EXPECT_EQ(NumMai(c, Deg(357.0)), 11);
    EXPECT_EQ(NumMai(c, Deg(2.0)), 11);
}

TEST(NumMai, MemeMaisonQueLaRegleLitteraleOuElleValait)
{
    // Where every house is under 90 degrees (all systems up to 50 degrees of latitude), both
    // rules give the same house for every longitude.
    std::mt19937_64 g(11);
    std::uniform_real_distribution<double> u(0.0, kDeuxPi), lat(-50.0, 50.0);
    for (int k = 0; k < 2000; ++k) {
        ParMaison<double> ms{}, a{};
        CalMsBel(k % 4, ms, a, Deg(lat(g)), u(g));
        for (int j = 0; j < 20; ++j) {
            const double l = u(g);
            ASSERT_EQ(NumMai(ms, l), NumMaiLitteral(ms, l));
        }
    }
}

TEST(NumMai, HautesLatitudesToujoursUneMaison)
{
    // From 60 to 90 degrees the 90-degree rule raised for 2 % to 13 % of longitudes.
    std::mt19937_64 g(5);
    std::uniform_real_distribution<double> u(0.0, kDeuxPi), lat(60.0, 90.0);
    int litteralSansReponse = 0;
    for (int k = 0; k < 3000; ++k) {
        ParMaison<double> ms{}, a{};
        CalMsBel(k % 3, ms, a, Deg(lat(g)) * (k % 2 ? 1 : -1), u(g));
        for (int j = 0; j < 10; ++j) {
            const double l = u(g);
            const int m = NumMai(ms, l);
            ASSERT_GE(m, 0);
            ASSERT_LE(m, 11);
            litteralSansReponse += NumMaiLitteral(ms, l) < 0;
        }
    }
    EXPECT_GT(litteralSansReponse, 300);
}

TEST(NumMai, ExceptionPourCeQuiNEstPasUneLongitude)
{
    const ParMaison<double> c =
        CuspidesDeg({0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330});
    for (double faux : {-0.001, kDeuxPi, 7.0, std::nan(""), HUGE_VAL}) {
        try {
            NumMai(c, faux);
            ADD_FAILURE() << faux;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "N° Maison > msMaison12 dans TFmCal.NumMai");
        }
    }
}
