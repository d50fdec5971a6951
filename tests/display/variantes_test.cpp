// The chart window variants: solar returns (current, next, previous, of a chosen year),
// lunar returns opened from a chart, progressed, mundane, horary and lunation charts,
// the natal phase charts. Their identity, their working date, the instant each
// casts against the chart library's own routine, their drawing, and the refusal of a
// date the computations do not cover.
#include "aidesaffichage.h"

#include "chart/derives.h"
#include "data/dateformats.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmhoraire.h"
#include "display/fenetres/thmlunaison.h"
#include "display/fenetres/thmmondial.h"
#include "display/fenetres/thmnatal.h"
#include "display/fenetres/thmnatphasenat.h"
#include "display/fenetres/thmprogres.h"
#include "display/fenetres/revsolannee.h"
#include "display/fenetres/thmrvlunactupop.h"
#include "display/fenetres/thmrvsolactupop.h"
#include "display/fenetres/thmrvsolactu.h"
#include "display/fenetres/thmrvsolannee.h"
#include "display/fenetres/thmrvsolprec.h"
#include "display/fenetres/thmrvsolsuiv.h"
#include "settings/fmreg.h"
#include "settings/nomsreglages.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QtTest>

#include <memory>
#include <set>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// The main window as a test sees it: a reference date the test chooses.
class HoteTest : public HoteTheme {
public:
    double DateReference() const override { return reference; }
    bool SourceEstHorloge() const override { return false; }
    void OuvrirFenetre(QWidget* w) override { ouvertes.emplace_back(w); }
    // The index is ignored: every memorised date answers `alpha`, which mondialResynchronise sets
    // per row.
    double DateMemo(int) const override { return alpha; }
    double reference = EncodeDateHeure(2024, 3, 1, 12, 0);
    // 1 January 2000 12:00 by default; it differs from `reference` so a resynchronised chart
    // visibly moves.
    double alpha = EncodeDateHeure(2000, 1, 1, 12, 0);
    std::vector<std::unique_ptr<QWidget>> ouvertes;
};

// The chart windows under test. Ouvrir, Attendu and TypeDe all switch on this enum, so a new
// enumerator needs a case in each.
enum Variante {
    RvSolActu,
    RvSolSuiv,
    RvSolPrec,
    RvSolAnnee,
    RvLunNatal,
    RvLunSol,
    Progres,
    Mondial,
    Horaire,
    Lunaison0,
    Lunaison3,
    PhaseNat,
    CycleTheo,
    CycleAppro
};

// The type code each variant's window reports, also passed to ParametresParDefaut so the expected
// chart gets the same default settings as the window.
int TypeDe(Variante v)
{
    switch (v) {
    case RvLunNatal:
        return 7;
    case RvLunSol:
        return 8;
    case Progres:
        return 9;
    case Mondial:
        return 17;
    case Horaire:
        return 16;
    case Lunaison0:
        return 11;
    case Lunaison3:
        return 14;
    case PhaseNat:
        return 1;
    case CycleTheo:
        return 2;
    case CycleAppro:
        return 3;
    default:
        // RvSolActu, RvSolSuiv, RvSolPrec and RvSolAnnee all share type 4.
        return 4;
    }
}

// The natal Sun-Moon cycle the phase charts are opened on (date-times).
const double DebutCycle = EncodeDateHeure(2020, 1, 24, 21, 42);
// The cycle spans 24 January 21:42 to 23 February 15:32, 29 days 17 h 50 min.
const double FinCycle = EncodeDateHeure(2020, 2, 23, 15, 32);

// The year the chosen-year return is drawn for.
constexpr int AnneeChoisie = 2030;

// The chart a lunar return is opened from: the natal chart, or the solar return in
// force on 1 March 2024.
Theme SourceLunaire(Variante v)
{
    // The natal chart is used as it stands. The solar return variant is cast with type 4 defaults
    // at 1 March 2024 and computed, so that its Moon longitude, which identite reads, is filled.
    if (v == RvLunNatal)
        return ThemeExemple();
    Theme rs;
    rs.Reglages = ParametresParDefaut(4);
    // The date is fixed rather than read from the host, so changing hote_->reference does not move
    // the source of the lunar return.
    InitRevolutionSolaire(rs, PersonneExemple(), EncodeDateHeure(2024, 3, 1, 12, 0));
    CalculeThemeGraphique(rs);
    return rs;
}

// Builds each variant's window from the example person and the host; the mundane chart takes only
// the host. The window may come back invalid, so callers test Valide.
std::unique_ptr<TFmThmAff> Ouvrir(Variante v, HoteTheme* hote)
{
    const PersonneTheme p = PersonneExemple();
    switch (v) {
    case RvSolAnnee:
        return std::make_unique<TFmThmRvSolAnnee>(p, AnneeChoisie, hote);
    case RvLunNatal:
    case RvLunSol:
        return std::make_unique<TFmThmRvLunActuPop>(SourceLunaire(v), hote);
    case Horaire:
        return std::make_unique<TFmThmHoraire>(p, hote);
    case Lunaison0:
        // The natal lunations come from the natal instant; Attendu computes them again the same
        // way for the comparison.
        return std::make_unique<TFmThmLunaison0>(p, CalLunaisonsNatales(p.SiecleNatal), hote);
    case Lunaison3:
        return std::make_unique<TFmThmLunaison3>(p, CalLunaisonsNatales(p.SiecleNatal), hote);
    case PhaseNat:
        return std::make_unique<TFmThmNatPhaseNat>(p, DebutCycle, FinCycle, hote);
    case CycleTheo:
        return std::make_unique<TFmThmNatCycleNatTheo>(p, DebutCycle, FinCycle, hote);
    case CycleAppro:
        return std::make_unique<TFmThmNatCycleNatAppro>(p, DebutCycle, FinCycle, hote);
    case RvSolActu:
        return std::make_unique<TFmThmRvSolActu>(p, hote);
    case RvSolSuiv:
        return std::make_unique<TFmThmRvSolSuiv>(p, hote);
    case RvSolPrec:
        return std::make_unique<TFmThmRvSolPrec>(p, hote);
    case Progres:
        return std::make_unique<TFmThmProgres>(p, hote);
    case Mondial:
        return std::make_unique<TFmThmMondial>(hote);
    }
    // Reached only for a value that matches none of the cases.
    return nullptr;
}

// The same chart cast directly with the library's routine.
Theme Attendu(Variante v, double dateTravail)
{
    // The settings alone are set before the Init routine; no positions are computed, so callers
    // compare instants, places and cycle records, never PlBel.
    Theme th;
    th.Reglages = ParametresParDefaut(TypeDe(v));
    const PersonneTheme p = PersonneExemple();
    switch (v) {
    case RvSolActu:
    case RvSolSuiv:
    case RvSolPrec:
    case RvSolAnnee:
        InitRevolutionSolaire(th, PersonneExemple(), dateTravail);
        break;
    case RvLunNatal:
    case RvLunSol:
        InitRevolutionLunaire(th, SourceLunaire(v), dateTravail);
        break;
    case Progres:
        InitThemeProgresse(th, PersonneExemple(), dateTravail);
        break;
    case Mondial:
        InitThemeMondial(th, dateTravail);
        break;
    case Horaire:
        // The horary chart is cast as a natal chart of type 16, from the same person and working
        // date.
        InitThemeNatal(th, p, dateTravail, 16);
        break;
    case Lunaison0:
    case Lunaison3:
        // Index 0 selects the natal lunation the Lunaison0 window shows and 3 the one Lunaison3
        // shows.
        InitThemeLunaison(th, p, CalLunaisonsNatales(p.SiecleNatal), v == Lunaison0 ? 0 : 3, dateTravail);
        break;
    case PhaseNat:
    case CycleTheo:
    case CycleAppro:
        // The phase charts are cast at the fixed 1 March 2024, not at the working date, which for
        // PhaseNat is DebutCycle.
        InitThemePhaseNatale(th, p, TypeDe(v), DebutCycle, FinCycle, EncodeDateHeure(2024, 3, 1, 12, 0));
        break;
    }
    return th;
}

// Formats a calendar date-time the way the windows write it, so captions compare as text.
QString Date(int a, int m, int j, int h = 0, int mn = 0)
{
    return TexteDateHeure(QDateTimeDepuis(EncodeDateHeure(a, m, j, h, mn)));
}

// Short date of the lunar return the library finds for a source and a working date.
QString DateRetourLunaire(Variante v, double dateTravail)
{
    // The expected lunar return date comes from the library's own search through Attendu, not from
    // a fixed date.
    return TexteDateCourte(TVersDateHeure(Attendu(v, dateTravail).SiecleTheme));
}

} // namespace

// Needed for Variante to serve as a data column in addColumn and QFETCH.
Q_DECLARE_METATYPE(Variante)

class VariantesTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh sandbox and a fresh host for every test function and row, so each starts with no
    // messages and the reference back at 1 March 2024.
    void init()
    {
        magasin_ = std::make_unique<BacASable>();
        hote_ = std::make_unique<HoteTest>();
    }
    void cleanup()
    {
        // The host goes first, destroying the windows it holds in `ouvertes` before the sandbox
        // they report to.
        hote_.reset();
        magasin_.reset();
    }

    void identite_data();
    void identite();
    void revolutionAutourDeLAnniversaire_data();
    void revolutionAutourDeLAnniversaire();
    void anneauxEtMenu_data();
    void anneauxEtMenu();
    void anneauxNatalsEtHoraire_data();
    void anneauxNatalsEtHoraire();
    void themeHoraireSansHeureLegale();
    void dessinDuCycle();
    void datesDeLaPersonneHorsLimites_data();
    void datesDeLaPersonneHorsLimites();
    void dessinNonVide_data();
    void dessinNonVide();
    void dateHorsLimites_data();
    void dateHorsLimites();
    void echecDeLaBibliotheque();
    void revolutionDepuisLeMenu_data();
    void revolutionDepuisLeMenu();
    void revolutionDUnComposite();
    void revolutionLunaireDepuisLeMenu_data();
    void revolutionLunaireDepuisLeMenu();
    void dialogueAnnee_data();
    void dialogueAnnee();
    void mondialResynchronise_data();
    void mondialResynchronise();

private:
    std::unique_ptr<BacASable> magasin_;
    std::unique_ptr<HoteTest> hote_;
};

// Born 17 May 1990 14:30 UT; reference date 1 March 2024 12:00.
void VariantesTest::identite_data()
{
    QTest::addColumn<Variante>("variante");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<double>("dateTravail");
    // Panels 0 to 2 are compared exactly: type, age, and the return years when there are any.
    QTest::addColumn<QStringList>("panneaux");  // 0 type, 1 age, 2 extra
    const QString nom = QStringLiteral("de Jean-Marie Dupont");
    // The current return works at the reference itself; its years, 2023/2024, are those of the
    // last birthday before 1 March 2024.
    QTest::newRow("révolution actuelle")
        << RvSolActu << 4 << QStringLiteral("Rv. Solaire 2023/2024 ") + nom << EncodeDateHeure(2024, 3, 1, 12, 0)
        << QStringList{"Solaire", "33 ans", "2023/2024"};
    // The next return's working date is the reference + 365.25 days, the previous one's − 365.25,
    // moving the years by one each way.
    QTest::newRow("révolution prochaine")
        << RvSolSuiv << 4 << QStringLiteral("Rv. Solaire 2024/2025 ") + nom << EncodeDateHeure(2024, 3, 1, 12, 0) + 365.25
        << QStringList{"Solaire", "34 ans", "2024/2025"};
    QTest::newRow("révolution antérieure")
        << RvSolPrec << 4 << QStringLiteral("Rv. Solaire 2022/2023 ") + nom << EncodeDateHeure(2024, 3, 1, 12, 0) - 365.25
        << QStringList{"Solaire", "32 ans", "2022/2023"};
    // The working date is the last instant of 2030, so the return in force is that of the 2030
    // birthday: 2030/2031, age 2030 − 1990 = 40.
    QTest::newRow("révolution d'une année")
        << RvSolAnnee << 4 << QStringLiteral("Rv. Solaire 2030/2031 ") + nom
        << EncodeDateHeure(AnneeChoisie, 12, 31, 23, 59, 59, 99) << QStringList{"Solaire", "40 ans", "2030/2031"};
    const double reference = EncodeDateHeure(2024, 3, 1, 12, 0);
    // The caption holds the short date of the lunar return the library finds for the same source
    // and date.
    QTest::newRow("révolution lunaire du natal")
        << RvLunNatal << 7
        << QStringLiteral("Rv. Lunaire/natal ") + DateRetourLunaire(RvLunNatal, reference) + QLatin1Char(' ') + nom
        << reference << QStringList{"Lunaire/natal", "33 ans", ""};
    // "(2023)" is the first year of the solar return the lunar return is cast from.
    QTest::newRow("révolution lunaire d'une révolution solaire")
        << RvLunSol << 8
        << QStringLiteral("Rv. Soli-Lunaire(2023) ") + DateRetourLunaire(RvLunSol, reference) + QLatin1Char(' ') + nom
        << reference << QStringList{"Soli-Lunaire(2023)", "33 ans", ""};
    QTest::newRow("progressé")
        << Progres << 9 << QStringLiteral("Th. Progressé 2023/2024 ") + nom << EncodeDateHeure(2024, 3, 1, 12, 0)
        << QStringList{"Progressé", "33 ans", "2023/2024"};
    // The horary chart works at the birth instant. Its caption shows 16:30, two hours past the UT
    // of 14:30; themeHoraireSansHeureLegale shows the UT form.
    QTest::newRow("horaire") << Horaire << 16 << QStringLiteral("Th. Horaire du ") + Date(1990, 5, 17, 16, 30)
                             << PersonneExemple().TpsUniversel << QStringList{"Horaire", "", ""};
    // Lunation charts show "0 an" in the age panel.
    QTest::newRow("lunaison antérieure")
        << Lunaison0 << 11 << QStringLiteral("Th. Lunaison Antérieure ") + nom << reference
        << QStringList{"Lunaison ant.", "0 an", ""};
    QTest::newRow("troisième lunaison")
        << Lunaison3 << 14 << QStringLiteral("Th. Troisième Lunaison ") + nom << reference
        << QStringList{"3ème Lunaison", "0 an", ""};
    // The phase chart works at the cycle start; age 29 on 24 January 2020 for a birth in May 1990.
    QTest::newRow("phase natale") << PhaseNat << 1 << QStringLiteral("Th. Natal ") + nom << DebutCycle
                                  << QStringList{"Natal", "29 ans", ""};
    QTest::newRow("cycle théorique")
        << CycleTheo << 2 << QStringLiteral("Cycle théorique de phase Soli-Lunaire sur thème natal ") + nom
        << reference << QStringList{"Cyc. th. Soli-Lunaire", "33 ans", ""};
    QTest::newRow("cycle complet")
        << CycleAppro << 3 << QStringLiteral("Cycle complet de phase Soli-Lunaire sur thème natal ") + nom
        << reference << QStringList{"Cycle Soli-Lunaire", "33 ans", ""};
    // The mundane chart has no person: its caption is the reference UT and its age panel is empty.
    QTest::newRow("mondial")
        << Mondial << 17 << QStringLiteral("Th. Mondial (TU: ") + Date(2024, 3, 1, 12) + QLatin1Char(')')
        << EncodeDateHeure(2024, 3, 1, 12, 0) << QStringList{"Mondial", "", ""};
}

void VariantesTest::identite()
{
    QFETCH(Variante, variante);
    QFETCH(int, type);
    QFETCH(QString, titre);
    QFETCH(double, dateTravail);
    QFETCH(QStringList, panneaux);
    auto w = Ouvrir(variante, hote_.get());
    QVERIFY(w->Valide());
    // A valid opening reports nothing.
    QVERIFY(magasin_->messagerie.vus.isEmpty());
    const Theme& th = w->ThemeAffiche();
    QCOMPARE(w->TypeTheme(), type);
    QCOMPARE(w->windowTitle(), titre);
    QCOMPARE(th.DateTravail, dateTravail);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(w->TextePanneau(i), panneaux[i]);
    // The instant and place are those the library gives for the same person and date.
    const Theme attendu = Attendu(variante, dateTravail);
    QCOMPARE(th.SiecleTheme, attendu.SiecleTheme);
    QCOMPARE(th.Lieu.Latitude, attendu.Lieu.Latitude);
    QCOMPARE(th.Lieu.Longitude, attendu.Lieu.Longitude);
    // Types 16 and 1 to 3 are cast like the natal chart, so panel 4 shows the birth text rather
    // than the chart instant.
    const bool naissance = type == 16 || (type >= 1 && type <= 3);
    if (naissance)
        QCOMPARE(w->TextePanneau(4), TexteNaissance(PersonneExemple()));
    else
        QVERIFY(w->TextePanneau(4).startsWith(QLatin1Char('(') +
                                              TexteDateHeure(QDateTimeDepuis(TVersDateHeure(attendu.SiecleTheme))) +
                                              QLatin1Char(')')));
    // Below, each family of types gets the check that fits it; only the mundane chart, type 17,
    // reaches the final branch.
    if (naissance) {
        // Cast like the natal chart, at the natal place.
        QCOMPARE(th.SiecleTheme, PersonneExemple().SiecleNatal);
        QCOMPARE(th.Lieu.Latitude, std::string("4852"));
        // The cycle records are the library's.
        if (type != 16)
            QCOMPARE(th.CycleDebut, DebutCycle);
        // Type 2 has one theoretical cycle record; type 3 has the start, middle and end records
        // and the cycle end.
        if (type == 2) {
            QCOMPARE(th.PhCycleTho.T, attendu.PhCycleTho.T);
            QCOMPARE(th.PhCycleTho.Lune, attendu.PhCycleTho.Lune);
        } else if (type == 3) {
            QCOMPARE(th.PhCycleDeb.Lune, attendu.PhCycleDeb.Lune);
            QCOMPARE(th.PhCycleMil.T, attendu.PhCycleMil.T);
            QCOMPARE(th.PhCycleFin.Soleil, attendu.PhCycleFin.Soleil);
            QCOMPARE(th.CycleFin, FinCycle);
        }
    } else if (type >= 11 && type <= 15) {
        // A new moon: the Sun and the Moon together, within a few arcseconds.
        QVERIFY2(std::abs(Centrer(th.PlBel[plLun] - th.PlBel[plSol] + kPi) - kPi) < 1e-4,
                 qPrintable(QString::number(th.PlBel[plLun] - th.PlBel[plSol])));
    } else if (type == 4) {
        // A solar return brings the Sun back onto its natal longitude (within a few
        // seconds of arc; the Sun moves some 150" an hour).
        const Theme natal = ThemeExemple();
        // 2e-5 rad is about 4.1 seconds of arc, under two minutes of the Sun's motion.
        QVERIFY2(std::abs(Centrer(th.PlBel[plSol] - natal.PlBel[plSol] + kPi) - kPi) < 2e-5,
                 qPrintable(QString::number(th.PlBel[plSol] - natal.PlBel[plSol])));
    } else if (type == 7 || type == 8) {
        // The Moon back on the source's Moon, at the last return before the working date.
        const double cible = SourceLunaire(variante).PlBel[plLun];
        // The same 2e-5 rad tolerance, on the Moon against the source chart's Moon.
        QVERIFY2(std::abs(Centrer(th.PlBel[plLun] - cible + kPi) - kPi) < 2e-5,
                 qPrintable(QString::number(th.PlBel[plLun] - cible)));
        // The return lies within 28 days before the working date, just over one sidereal month of
        // 27.32 days.
        QVERIFY(th.SiecleTheme < DateHeureVersT(dateTravail));
        QVERIFY(th.SiecleTheme > DateHeureVersT(dateTravail - 28.0));
    } else if (type == 9) {
        // One day of life after birth for each whole year: 33 days.
        QCOMPARE(th.SiecleTheme, PersonneExemple().SiecleNatal + 33.0 / 36525.0);
        // 33 whole years give 33 days after birth: 17 May 14:30 + 33 days = 19 June 14:30.
        // SiecleTheme counts 36525 days per unit, hence 33 / 36525.
        QVERIFY(w->TextePanneau(4).startsWith(QLatin1Char('(') + Date(1990, 6, 19, 14, 30) + QLatin1Char(')')));
    } else {
        // The mundane instant is the working date itself, and its panel 4 holds that instant
        // alone.
        QCOMPARE(th.SiecleTheme, DateHeureVersT(dateTravail));
        QCOMPARE(w->TextePanneau(4), QLatin1Char('(') + Date(2024, 3, 1, 12) + QLatin1Char(')'));
        // The mundane chart has no houses (dmAuc), and plFor is not shown.
        QCOMPARE(th.Reglages.SystemeMaisons, dmAuc);
        QVERIFY(!th.Reglages.AstresVisibles[plFor]);
    }
}

// The return in force is the one of the last birthday: the caption changes year on it.
void VariantesTest::revolutionAutourDeLAnniversaire_data()
{
    // The birthday is 17 May: the day before it the return in force is still 2023's, the day after
    // it 2024's, and so is it on 31 December.
    QTest::addColumn<double>("reference");
    QTest::addColumn<QString>("annees");
    QTest::newRow("veille") << EncodeDateHeure(2024, 5, 16, 12, 0) << QStringLiteral("2023/2024");
    QTest::newRow("lendemain") << EncodeDateHeure(2024, 5, 18, 12, 0) << QStringLiteral("2024/2025");
    QTest::newRow("fin d'année") << EncodeDateHeure(2024, 12, 31, 23, 0) << QStringLiteral("2024/2025");
}

void VariantesTest::revolutionAutourDeLAnniversaire()
{
    QFETCH(double, reference);
    QFETCH(QString, annees);
    hote_->reference = reference;
    TFmThmRvSolActu w(PersonneExemple(), hote_.get());
    QVERIFY(w.Valide());
    QCOMPARE(w.windowTitle(), QStringLiteral("Rv. Solaire ") + annees + QStringLiteral(" de Jean-Marie Dupont"));
    QCOMPARE(w.ThemeAffiche().SiecleTheme, Attendu(RvSolActu, reference).SiecleTheme);
    // The return instant falls within the 366 days before the reference.
    QVERIFY(w.ThemeAffiche().SiecleTheme < DateHeureVersT(reference));
    QVERIFY(w.ThemeAffiche().SiecleTheme > DateHeureVersT(reference - 366.0));
}

// The current return follows the two return switches; the others start bare. Each offers
// the transits only.
void VariantesTest::anneauxEtMenu_data()
{
    QTest::addColumn<Variante>("variante");
    QTest::addColumn<bool>("transits");
    QTest::newRow("révolution actuelle") << RvSolActu << true;
    QTest::newRow("révolution prochaine") << RvSolSuiv << false;
    QTest::newRow("révolution antérieure") << RvSolPrec << false;
    QTest::newRow("révolution d'une année") << RvSolAnnee << false;
    QTest::newRow("révolution lunaire") << RvLunNatal << true;
    QTest::newRow("progressé") << Progres << false;
    QTest::newRow("lunaison") << Lunaison3 << false;
    QTest::newRow("mondial") << Mondial << false;
}

void VariantesTest::anneauxEtMenu()
{
    QFETCH(Variante, variante);
    QFETCH(bool, transits);
    // Natal switches on, return switches on: only the return ones may count.
    TFmReg reg;
    // Both natal switches and return switches are set on; only the current solar return and the
    // lunar return may show transits.
    for (const auto& r : {reg::FmThmRSTraVis, reg::FmThmRSTraAspVis, reg::FmThmTraVis, reg::FmThmProSecVis})
        QVERIFY(reg.Ecrire(r, true));
    auto w = Ouvrir(variante, hote_.get());
    QVERIFY(w->Valide());
    const AffichageTheme& aff = w->ThemeAffiche().Affichage;
    QCOMPARE(aff.Transits, transits);
    QCOMPARE(aff.AspectsTransits, transits);
    // No variant here turns the progressions on, even with the natal switch FmThmProSecVis set.
    QVERIFY(!aff.ProgSec && !aff.AspectsProgSec && !aff.ProgSym);
    QCOMPARE(w->AnneauMobileVisible(), transits);
    w->PreparerMenuRadix();
    auto visible = [&](const char* nom) {
        return w->MenuRadix()->findChild<QAction*>(QString::fromLatin1(nom))->isVisible();
    };
    // Every variant offers the transit actions and none offers the progression actions.
    QVERIFY(visible("MniTransitsVisibles"));
    QVERIFY(visible("MniAspTransitsVisibles"));
    QVERIFY(!visible("MniProSecVisibles"));
    QVERIFY(!visible("MniProSymVisibles"));
}

// The natal phase charts follow the five natal switches and offer every ring; the horary
// chart shows and offers none.
void VariantesTest::anneauxNatalsEtHoraire_data()
{
    QTest::addColumn<Variante>("variante");
    QTest::addColumn<bool>("natal");
    QTest::newRow("phase natale") << PhaseNat << true;
    QTest::newRow("cycle théorique") << CycleTheo << true;
    QTest::newRow("cycle complet") << CycleAppro << true;
    QTest::newRow("horaire") << Horaire << false;
}

void VariantesTest::anneauxNatalsEtHoraire()
{
    QFETCH(Variante, variante);
    QFETCH(bool, natal);
    TFmReg reg;
    // Only the natal transit and secondary progression switches are turned on; the phase charts
    // follow them and the horary chart ignores them.
    for (const auto& r : {reg::FmThmTraVis, reg::FmThmProSecVis})
        QVERIFY(reg.Ecrire(r, true));
    auto w = Ouvrir(variante, hote_.get());
    QVERIFY(w->Valide());
    const AffichageTheme& aff = w->ThemeAffiche().Affichage;
    QCOMPARE(aff.Transits, natal);
    QCOMPARE(aff.ProgSec, natal);
    w->PreparerMenuRadix();
    auto visible = [&](const char* nom) {
        return w->MenuRadix()->findChild<QAction*>(QString::fromLatin1(nom))->isVisible();
    };
    for (const char* n : {"MniTransitsVisibles", "MniAspTransitsVisibles", "MniProSecVisibles", "MniProSymVisibles"})
        QCOMPARE(visible(n), natal);
    // The horary chart hides the whole transits-and-progressions submenu, not just its items.
    QCOMPARE(visible("MnuTransitsProgressions"), natal);
    // The cycle's start is offered to synchronise with (types 1 to 3), its end for type 3.
    QCOMPARE(visible("MniSynDebutCycle"), natal);
    // The end of the cycle is offered only by CycleAppro, type 3, the one window that keeps a
    // cycle end.
    QCOMPARE(visible("MniSynFinCycle"), variante == CycleAppro);
}

// Without a legal time the caption shows the universal time.
void VariantesTest::themeHoraireSansHeureLegale()
{
    PersonneTheme p = PersonneExemple();
    // With no legal time known, caption and panel fall back on UT 14:30 marked "TU:".
    p.TpsLegalConnu = false;
    TFmThmHoraire w(p, hote_.get());
    QVERIFY(w.Valide());
    QCOMPARE(w.windowTitle(), QStringLiteral("Th. Horaire du (TU:") + Date(1990, 5, 17, 14, 30) + QLatin1Char(')'));
    QCOMPARE(w.TextePanneau(4), TexteNaissance(p));
    // The panel puts two spaces after the closing parenthesis.
    QVERIFY(w.TextePanneau(4).startsWith(QLatin1Char('(') + Date(1990, 5, 17, 14, 30) + QStringLiteral(")  ")));
}

// The cycle arcs are drawn over the natal chart: the cycle charts differ from the
// plain natal phase chart of the same cycle by the arcs alone (no moving ring on).
void VariantesTest::dessinDuCycle()
{
    TFmReg reg;
    // Every moving ring is switched off, so the cycle arcs are the only drawing the three windows
    // do not share.
    for (const auto& r : {reg::FmThmTraVis, reg::FmThmProSecVis, reg::FmThmProSymVis})
        QVERIFY(reg.Ecrire(r, false));
    auto image = [&](Variante v) {
        auto w = Ouvrir(v, hote_.get());
        w->resize(500, 480);
        // Converted to RGB32 so pixels compare as plain QRgb values between images of the same
        // size.
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage simple = image(PhaseNat);
    for (Variante v : {CycleTheo, CycleAppro}) {
        const QImage cycle = image(v);
        QCOMPARE(cycle.size(), simple.size());
        int differences = 0;
        for (int y = 0; y < simple.height(); ++y)
            for (int x = 0; x < simple.width(); ++x)
                differences += cycle.pixel(x, y) != simple.pixel(x, y);
        // More than 100 differing pixels, so a single stray pixel does not pass as drawn arcs.
        QVERIFY2(differences > 100, qPrintable(QString::number(differences)));
    }
}

// Dates of the person or of the cycle outside 1600 .. 4000: the message, no window.
void VariantesTest::datesDeLaPersonneHorsLimites_data()
{
    QTest::addColumn<Variante>("variante");
    QTest::addColumn<double>("naissance");
    QTest::addColumn<double>("debutCycle");
    QTest::newRow("horaire de 1550") << Horaire << EncodeDateHeure(1550, 1, 1, 12, 0) << DebutCycle;
    // A birth inside the range with a cycle start in 4001 must be refused as well.
    QTest::newRow("cycle après 4000") << CycleAppro << EncodeDateHeure(1990, 5, 17, 14, 30)
                                      << EncodeDateHeure(4001, 1, 1, 12, 0);
    QTest::newRow("phase après 4000") << PhaseNat << EncodeDateHeure(1990, 5, 17, 14, 30)
                                      << EncodeDateHeure(4001, 1, 1, 12, 0);
}

void VariantesTest::datesDeLaPersonneHorsLimites()
{
    QFETCH(Variante, variante);
    QFETCH(double, naissance);
    QFETCH(double, debutCycle);
    PersonneTheme p = PersonneExemple();
    p.TpsUniversel = naissance;
    p.SiecleNatal = DateHeureVersT(naissance);
    p.TpsLegalConnu = false;
    std::unique_ptr<TFmThmAff> w;
    // Phase and cycle windows get a cycle end 29.5 days after its start.
    if (variante == Horaire)
        w = std::make_unique<TFmThmHoraire>(p, hote_.get());
    else if (variante == PhaseNat)
        w = std::make_unique<TFmThmNatPhaseNat>(p, debutCycle, debutCycle + 29.5, hote_.get());
    else
        w = std::make_unique<TFmThmNatCycleNatAppro>(p, debutCycle, debutCycle + 29.5, hote_.get());
    QVERIFY(!w->Valide());
    // Exactly one message, an error, and no valid window.
    QCOMPARE(magasin_->messagerie.vus.size(), 1);
    QCOMPARE(magasin_->messagerie.vus.front().type, TypeMessage::Erreur);
    QVERIFY2(magasin_->messagerie.vus.front().texte.contains(QStringLiteral("hors des dates calculées")),
             qPrintable(magasin_->messagerie.vus.front().texte));
}

void VariantesTest::dessinNonVide_data()
{
    QTest::addColumn<Variante>("variante");
    QTest::newRow("révolution") << RvSolActu;
    QTest::newRow("révolution lunaire") << RvLunSol;
    QTest::newRow("progressé") << Progres;
    QTest::newRow("horaire") << Horaire;
    QTest::newRow("lunaison") << Lunaison0;
    QTest::newRow("cycle complet") << CycleAppro;
    QTest::newRow("mondial") << Mondial;
}

void VariantesTest::dessinNonVide()
{
    QFETCH(Variante, variante);
    auto w = Ouvrir(variante, hote_.get());
    QVERIFY(w->Valide());
    w->resize(500, 480);
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The background is sampled at x = 2, half way down, on the window's edge away from the wheel.
    const QRgb fond = image.pixel(2, image.height() / 2);
    std::set<QRgb> couleurs;
    int autres = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            couleurs.insert(c);
            autres += c != fond;
        }
    // A wheel: many coloured pixels away from the background.
    QVERIFY2(couleurs.size() > 4, qPrintable(QString::number(couleurs.size())));
    // At least one pixel in 50 differs from the background: 4800 pixels at 500 × 480.
    QVERIFY2(autres > image.width() * image.height() / 50, qPrintable(QString::number(autres)));
}

// Dates the computations do not cover end in an error box, not in a window.
void VariantesTest::dateHorsLimites_data()
{
    QTest::addColumn<Variante>("variante");
    QTest::addColumn<double>("reference");
    QTest::newRow("révolution après 4000") << RvSolActu << EncodeDateHeure(4100, 1, 1, 12, 0);
    // The reference is in range, but the next return's working date, 365.25 days later, falls in
    // 4001.
    QTest::newRow("révolution prochaine après 4000") << RvSolSuiv << EncodeDateHeure(4000, 12, 1, 12, 0);
    QTest::newRow("révolution lunaire après 4000") << RvLunNatal << EncodeDateHeure(4001, 2, 1, 12, 0);
    QTest::newRow("progressé avant 1600") << Progres << EncodeDateHeure(1500, 1, 1, 12, 0);
    QTest::newRow("lunaison après 4000") << Lunaison0 << EncodeDateHeure(4050, 1, 1, 12, 0);
    QTest::newRow("mondial après 4000") << Mondial << EncodeDateHeure(4500, 6, 1, 12, 0);
}

void VariantesTest::dateHorsLimites()
{
    QFETCH(Variante, variante);
    QFETCH(double, reference);
    // The reference must be set before opening, since each window reads it while being built.
    hote_->reference = reference;
    auto w = Ouvrir(variante, hote_.get());
    QVERIFY(!w->Valide());
    QCOMPARE(magasin_->messagerie.vus.size(), 1);
    QCOMPARE(magasin_->messagerie.vus.front().type, TypeMessage::Erreur);
    QVERIFY2(magasin_->messagerie.vus.front().texte.contains(QStringLiteral("hors des dates calculées")),
             qPrintable(magasin_->messagerie.vus.front().texte));
}

// A step of the chart library that fails reports itself once; no window is left.
void VariantesTest::echecDeLaBibliotheque()
{
    PersonneTheme p = PersonneExemple();
    // A NaN natal instant makes the library's return step fail; its message must name that step,
    // RevolutionSolaire.
    p.SiecleNatal = std::nan("");
    TFmThmRvSolActu w(p, hote_.get());
    QVERIFY(!w.Valide());
    QCOMPARE(magasin_->messagerie.vus.size(), 1);
    QCOMPARE(magasin_->messagerie.vus.front().type, TypeMessage::Erreur);
    QVERIFY2(magasin_->messagerie.vus.front().texte.contains(QStringLiteral("RevolutionSolaire")),
             qPrintable(magasin_->messagerie.vus.front().texte));
}

// The chart window's menu opens the return of its person, then walks from year to year.
void VariantesTest::revolutionDepuisLeMenu_data()
{
    QTest::addColumn<bool>("depuisNatal");
    QTest::addColumn<QStringList>("pas");
    QTest::addColumn<QString>("annees");
    QTest::addColumn<bool>("transits");
    // `pas` lists the menu actions, each triggered on the window the previous one opened. Transits
    // stay on only when the last step is "Actuelle".
    QTest::newRow("actuelle du natal") << true << QStringList{"MniRevSolActuelle"} << "2023/2024" << true;
    QTest::newRow("suivante") << false << QStringList{"MniRevSolSuivante"} << "2024/2025" << false;
    QTest::newRow("précédente") << false << QStringList{"MniRevSolPrecedente"} << "2022/2023" << false;
    QTest::newRow("deux fois suivante")
        << false << QStringList{"MniRevSolSuivante", "MniRevSolSuivante"} << "2025/2026" << false;
    // From the natal chart, the current return 2023/2024, then two previous ones: 2022/2023, then
    // 2021/2022.
    QTest::newRow("natal puis précédente deux fois")
        << true << QStringList{"MniRevSolActuelle", "MniRevSolPrecedente", "MniRevSolPrecedente"} << "2021/2022"
        << false;
}

void VariantesTest::revolutionDepuisLeMenu()
{
    QFETCH(bool, depuisNatal);
    QFETCH(QStringList, pas);
    QFETCH(QString, annees);
    QFETCH(bool, transits);
    std::unique_ptr<TFmThmAff> depart;
    if (depuisNatal)
        depart = std::make_unique<TFmThmNatal>(PersonneExemple(), hote_.get());
    else
        depart = std::make_unique<TFmThmRvSolActu>(PersonneExemple(), hote_.get());
    // Raw pointer: the first window is owned by `depart`, the later ones by the host's `ouvertes`.
    TFmThmAff* source = depart.get();
    for (const QString& nom : pas) {
        source->PreparerMenuRadix();
        QAction* a = source->MenuRadix()->findChild<QAction*>(nom);
        QVERIFY2(a->isVisible() && a->isEnabled(), qPrintable(nom));
        const std::size_t avant = hote_->ouvertes.size();
        a->trigger();
        QCOMPARE(hote_->ouvertes.size(), avant + 1);
        auto* w = qobject_cast<TFmThmAff*>(hote_->ouvertes.back().get());
        QVERIFY(w && w->Valide());
        // Its working date: the reference date, or the source return's instant ± 365.25 + 1 day.
        const double sourceInstant = TVersDateHeure(source->ThemeAffiche().SiecleTheme);
        // A next return works from the source return's instant + 366.25 days, one day past the
        // next birthday, so the return in force is the following year's; a previous one works from
        // − 364.25, one day after the birthday a year back.
        const double attendue = nom == QLatin1String("MniRevSolActuelle") ? hote_->reference
                                : nom == QLatin1String("MniRevSolSuivante") ? sourceInstant + 366.25
                                                                             : sourceInstant - 364.25;
        QCOMPARE(w->ThemeAffiche().DateTravail, attendue);
        // The instant must be the one the library finds for that working date.
        QCOMPARE(w->ThemeAffiche().SiecleTheme, Attendu(RvSolActu, attendue).SiecleTheme);
        source = w;
    }
    QCOMPARE(source->TypeTheme(), 4);
    QCOMPARE(source->windowTitle(), QStringLiteral("Rv. Solaire ") + annees + QStringLiteral(" de Jean-Marie Dupont"));
    QCOMPARE(source->TextePanneau(2), annees);
    QCOMPARE(source->ThemeAffiche().Affichage.Transits, transits);
    QVERIFY(magasin_->messagerie.vus.isEmpty());
}

// From a composite chart: the composite Sun's return (type 41), both persons, no age.
void VariantesTest::revolutionDUnComposite()
{
    // A second person built from the example with another birth, 2 November 1985 06:00, for the
    // composite.
    PersonneTheme b = PersonneExemple();
    b.IdEtre = 8;
    b.Prenom = "anne";
    b.Nom = "martin";
    b.TpsUniversel = EncodeDateHeure(1985, 11, 2, 6, 0);
    b.SiecleNatal = DateHeureVersT(b.TpsUniversel);
    Theme composite;
    composite.Reglages = ParametresParDefaut(5);
    InitThemeComposite(composite, PersonneExemple(), b, hote_->reference);
    CalculeThemeComposite(composite);
    TFmThmRvSolActuPop w(composite, hote_.get());
    QVERIFY(w.Valide());
    // A return cast from a composite reports type 41.
    QCOMPARE(w.TypeTheme(), 41);
    const Theme& th = w.ThemeAffiche();
    Theme attendu;
    // Only the return instant and Annee1 are read from this chart, so it needs no settings.
    InitRevolutionSolaireComposite(attendu, composite, hote_->reference);
    QCOMPARE(th.SiecleTheme, attendu.SiecleTheme);
    // Caption and panel 2 show the composite return's years, taken from Annee1 and the year after
    // it.
    const QString annees = QString::number(attendu.Annee1) + QLatin1Char('/') + QString::number(attendu.Annee1 + 1);
    QCOMPARE(w.windowTitle(),
             QStringLiteral("Rv. Solaire ") + annees + QStringLiteral(" de Jean-Marie Dupont et Anne Martin"));
    QCOMPARE(w.TextePanneau(0), QStringLiteral("Solaire"));
    QCOMPARE(w.TextePanneau(1), QString());
    QCOMPARE(w.TextePanneau(2), annees);
    QVERIFY(th.SiecleTheme < DateHeureVersT(hote_->reference));
}

// A lunar return opened from a chart: type 7 from the natal chart, 8 from a solar return
// (its year in the caption); "suivante" and "précédente" walk from month to month.
void VariantesTest::revolutionLunaireDepuisLeMenu_data()
{
    QTest::addColumn<bool>("depuisNatal");
    QTest::addColumn<QStringList>("pas");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("debutTitre");
    QTest::newRow("actuelle du natal") << true << QStringList{"MniRevLunActuelle"} << 7 << "Rv. Lunaire/natal ";
    QTest::newRow("actuelle d'une révolution solaire")
        << false << QStringList{"MniRevLunActuelle"} << 8 << "Rv. Soli-Lunaire(2023) ";
    QTest::newRow("suivante") << true << QStringList{"MniRevLunActuelle", "MniRevLunSuivante"} << 7
                              << "Rv. Lunaire/natal ";
    QTest::newRow("précédente") << true << QStringList{"MniRevLunActuelle", "MniRevLunPrecedente"} << 7
                                << "Rv. Lunaire/natal ";
    QTest::newRow("suivante deux fois")
        << true << QStringList{"MniRevLunActuelle", "MniRevLunSuivante", "MniRevLunSuivante"} << 7
        << "Rv. Lunaire/natal ";
    // From 26 days after a return with the Moon near perigee, the search's first stage
    // carries the Moon more than 1 degree past its target and the second stage then walks
    // back a whole month: the chart library gives the return before the previous one.
    QTest::newRow("précédente deux fois")
        << true << QStringList{"MniRevLunActuelle", "MniRevLunPrecedente", "MniRevLunPrecedente"} << 7
        << "Rv. Lunaire/natal ";
    // The year in parentheses is the first year of the chart it comes from.
    QTest::newRow("suivante d'une soli-lunaire")
        << false << QStringList{"MniRevLunActuelle", "MniRevLunSuivante"} << 8 << "Rv. Soli-Lunaire(2024) ";
}

void VariantesTest::revolutionLunaireDepuisLeMenu()
{
    QFETCH(bool, depuisNatal);
    QFETCH(QStringList, pas);
    QFETCH(int, type);
    QFETCH(QString, debutTitre);
    // 19 March 2024 rather than 1 March, so the lunar steps start from this date.
    hote_->reference = EncodeDateHeure(2024, 3, 19, 12, 0);
    std::unique_ptr<TFmThmAff> depart;
    if (depuisNatal)
        depart = std::make_unique<TFmThmNatal>(PersonneExemple(), hote_.get());
    else
        depart = std::make_unique<TFmThmRvSolActu>(PersonneExemple(), hote_.get());
    TFmThmAff* source = depart.get();
    for (const QString& nom : pas) {
        source->PreparerMenuRadix();
        QAction* a = source->MenuRadix()->findChild<QAction*>(nom);
        QVERIFY2(a->isVisible() && a->isEnabled(), qPrintable(nom));
        const std::size_t avant = hote_->ouvertes.size();
        a->trigger();
        QCOMPARE(hote_->ouvertes.size(), avant + 1);
        auto* w = qobject_cast<TFmThmAff*>(hote_->ouvertes.back().get());
        QVERIFY(w && w->Valide());
        const Theme& th = w->ThemeAffiche();
        const double sourceInstant = TVersDateHeure(source->ThemeAffiche().SiecleTheme);
        // A next lunar return works 30 days after the source return's instant and a previous one
        // 26 days before it, more than one sidereal month forward and less than one back.
        const double attendue = nom == QLatin1String("MniRevLunActuelle") ? hote_->reference
                                : nom == QLatin1String("MniRevLunSuivante") ? sourceInstant + 30.0
                                                                             : sourceInstant - 26.0;
        QCOMPARE(th.DateTravail, attendue);
        Theme attendu;
        InitRevolutionLunaire(attendu, source->ThemeAffiche(), attendue);
        QCOMPARE(th.SiecleTheme, attendu.SiecleTheme);
        // The return is the last one before the working date, one sidereal month apart.
        QVERIFY(th.SiecleTheme < DateHeureVersT(attendue));
        // Each step must land one sidereal month, 27.32 days, from the source return, within half
        // a day either way.
        if (nom != QLatin1String("MniRevLunActuelle")) {
            const double ecart = TVersDateHeure(th.SiecleTheme) - sourceInstant;
            const double mois = nom == QLatin1String("MniRevLunSuivante") ? 27.32 : -27.32;
            QVERIFY2(std::abs(ecart - mois) < 0.5, qPrintable(QString::number(ecart)));
        }
        // The ring items of the current return only.
        QCOMPARE(th.Affichage.Transits, nom == QLatin1String("MniRevLunActuelle"));
        // Only the current return shows transits; the next step opens from this window.
        source = w;
    }
    QCOMPARE(source->TypeTheme(), type);
    const QString date = TexteDateCourte(TVersDateHeure(source->ThemeAffiche().SiecleTheme));
    QCOMPARE(source->windowTitle(), debutTitre + date + QStringLiteral(" de Jean-Marie Dupont"));
    // Lunar returns keep the age panel (33 in 2024) but leave the years panel empty.
    QCOMPARE(source->TextePanneau(1), QStringLiteral("33 ans"));
    QCOMPARE(source->TextePanneau(2), QString());
    // A lunar return offers the next and previous ones, not the solar ones.
    source->PreparerMenuRadix();
    QVERIFY(source->MenuRadix()->findChild<QAction*>(QStringLiteral("MniRevLunSuivante"))->isVisible());
    QVERIFY(!source->MenuRadix()->findChild<QAction*>(QStringLiteral("MniRevSolActuelle"))->isVisible());
    QVERIFY(magasin_->messagerie.vus.isEmpty());
}

// "Tracer la révolution d'une année": the year after the current one preselected, the
// label following the list, the return of the chosen year opened and the dialog closed;
// a year before 1600 is refused with the message and no window.
void VariantesTest::dialogueAnnee_data()
{
    // The list holds 100 years starting the year after birth; the preselected item is the year
    // after the current one.
    QTest::addColumn<int>("naissance");
    QTest::addColumn<int>("anneeCourante");
    QTest::addColumn<QString>("preselection");
    QTest::addColumn<int>("ligneChoisie");  // -1: the preselected one
    QTest::addColumn<QString>("annees");    // of the window opened; empty: refused
    QTest::newRow("né en 1950, en 2008") << 1950 << 2008 << "2009/2010" << -1 << "2009/2010";
    QTest::newRow("autre ligne") << 1950 << 2008 << "2009/2010" << 0 << "1951/1952";
    // When the current year comes before the birth, the preselection falls back on the first item,
    // 1991/1992.
    QTest::newRow("avant la naissance") << 1990 << 1980 << "1991/1992" << -1 << "1991/1992";
    // Born in 1550, the list runs 1551/1552 to 1650/1651. The year after 2008 lies past it, so the
    // last item is preselected. Row 3 is 1554/1555, before 1600, and is refused.
    QTest::newRow("avant 1600") << 1550 << 2008 << "1650/1651" << 3 << "";
}

void VariantesTest::dialogueAnnee()
{
    QFETCH(int, naissance);
    QFETCH(int, anneeCourante);
    QFETCH(QString, preselection);
    QFETCH(int, ligneChoisie);
    QFETCH(QString, annees);
    PersonneTheme p = PersonneExemple();
    p.TpsUniversel = EncodeDateHeure(naissance, 5, 17, 14, 30);
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.TpsLegalConnu = false;
    // The current year is passed in, so the preselection does not depend on the clock.
    TFmRevSolAnnee d(p, hote_.get(), nullptr, anneeCourante);
    QCOMPARE(d.windowTitle(), QStringLiteral("Tracer la révolution d'une année"));
    QCOMPARE(d.ListeAnnees()->count(), 100);
    QCOMPARE(d.ListeAnnees()->item(0)->text(), QString::number(naissance + 1) + QLatin1Char('/') +
                                                   QString::number(naissance + 2));
    QCOMPARE(d.ListeAnnees()->currentItem()->text(), preselection);
    QCOMPARE(d.AnneeAffichee(), preselection);
    QCOMPARE(d.NomAffiche(), QStringLiteral("Jean-Marie Dupont"));
    if (ligneChoisie >= 0) {
        d.ListeAnnees()->setCurrentRow(ligneChoisie);
        QCOMPARE(d.AnneeAffichee(), d.ListeAnnees()->item(ligneChoisie)->text());
    }
    // The dialog closes as accepted even when the year is refused.
    d.BtnTracerClick();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    if (annees.isEmpty()) {
        QVERIFY(hote_->ouvertes.empty());
        QCOMPARE(magasin_->messagerie.vus.size(), 1);
        QVERIFY(magasin_->messagerie.vus.front().texte.contains(QStringLiteral("hors des dates calculées")));
        return;
    }
    QCOMPARE(hote_->ouvertes.size(), std::size_t(1));
    auto* w = qobject_cast<TFmThmRvSolAnnee*>(hote_->ouvertes.front().get());
    QVERIFY(w && w->Valide());
    QCOMPARE(w->windowTitle(), QStringLiteral("Rv. Solaire ") + annees + QStringLiteral(" de Jean-Marie Dupont"));
    const int annee = annees.left(4).toInt();
    // The working date is the last instant of the chosen year, as for the chosen-year window in
    // identite.
    QCOMPARE(w->ThemeAffiche().DateTravail, EncodeDateHeure(annee, 12, 31, 23, 59, 59, 99));
    QVERIFY(!w->ThemeAffiche().Affichage.Transits);
    QVERIFY(magasin_->messagerie.vus.isEmpty());
}

// "Synchroniser avec" › "Alpha": transits off, the mundane chart is cast again for Alpha;
// transits on, only the transits move; a date out of range changes nothing.
void VariantesTest::mondialResynchronise_data()
{
    QTest::addColumn<bool>("transits");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<bool>("refondu");
    QTest::addColumn<bool>("refus");
    QTest::newRow("transits éteints") << false << EncodeDateHeure(2000, 1, 1, 12, 0) << true << false;
    QTest::newRow("transits allumés") << true << EncodeDateHeure(2000, 1, 1, 12, 0) << false << false;
    QTest::newRow("date hors limites") << false << EncodeDateHeure(4200, 1, 1, 12, 0) << false << true;
}

void VariantesTest::mondialResynchronise()
{
    QFETCH(bool, transits);
    QFETCH(double, alpha);
    QFETCH(bool, refondu);
    QFETCH(bool, refus);
    hote_->alpha = alpha;
    TFmThmMondial w(hote_.get());
    QVERIFY(w.Valide());
    if (transits) {
        w.PreparerMenuRadix();
        // Triggering the transits action turns the transits ring on before synchronising.
        w.MenuRadix()->findChild<QAction*>(QStringLiteral("MniTransitsVisibles"))->trigger();
        QVERIFY(w.ThemeAffiche().Affichage.Transits);
    }
    // A copy, taken before the trigger changes the displayed chart.
    const Theme avant = w.ThemeAffiche();
    const QString titreAvant = w.windowTitle();
    w.PreparerMenuRadix();
    QAction* a = w.MenuRadix()->findChild<QAction*>(QStringLiteral("MniSynAlpha"));
    QVERIFY(a->isEnabled());
    QVERIFY(w.MenuRadix()->findChild<QAction*>(QStringLiteral("MnuSynchroniser"))->isEnabled());
    a->trigger();
    const Theme& th = w.ThemeAffiche();
    if (refondu) {
        QCOMPARE(th.SiecleTheme, DateHeureVersT(alpha));
        QCOMPARE(th.DateTravail, alpha);
        QCOMPARE(w.windowTitle(), QStringLiteral("Th. Mondial (TU: ") + Date(2000, 1, 1, 12) + QLatin1Char(')'));
        QCOMPARE(w.TextePanneau(4), QLatin1Char('(') + Date(2000, 1, 1, 12) + QLatin1Char(')'));
        QCOMPARE(th.Reglages.SystemeMaisons, dmAuc);
        QVERIFY(th.PlBel[plSol] != avant.PlBel[plSol]);
    } else {
        QCOMPARE(th.SiecleTheme, avant.SiecleTheme);
        QCOMPARE(th.PlBel[plSol], avant.PlBel[plSol]);
        QCOMPARE(w.windowTitle(), titreAvant);
        // With transits on, only the working date moves to Alpha and the chart stays; when
        // refused, nothing changes.
        QCOMPARE(th.DateTravail, refus ? avant.DateTravail : alpha);
    }
    // A message is expected only for the refused date.
    QCOMPARE(magasin_->messagerie.vus.size(), refus ? 1 : 0);
}

QTEST_MAIN(VariantesTest)
#include "variantes_test.moc"
