// The chart window variants of the main menu: solar returns (current, next, previous),
// progressed and mundane charts. Their identity, their working date, the instant each
// casts against the chart library's own routine, their drawing, and the refusal of a
// date the computations do not cover.
#include "aidesaffichage.h"

#include "chart/derives.h"
#include "data/dateformats.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmmondial.h"
#include "display/fenetres/thmnatal.h"
#include "display/fenetres/thmprogres.h"
#include "display/fenetres/thmrvsolactupop.h"
#include "display/fenetres/thmrvsolactu.h"
#include "display/fenetres/thmrvsolprec.h"
#include "display/fenetres/thmrvsolsuiv.h"
#include "settings/fmreg.h"
#include "settings/nomsreglages.h"

#include <QAction>
#include <QImage>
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
    double DateMemo(int) const override { return alpha; }
    double reference = EncodeDateHeure(2024, 3, 1, 12, 0);
    double alpha = EncodeDateHeure(2000, 1, 1, 12, 0);
    std::vector<std::unique_ptr<QWidget>> ouvertes;
};

enum Variante { RvSolActu, RvSolSuiv, RvSolPrec, Progres, Mondial };

std::unique_ptr<TFmThmAff> Ouvrir(Variante v, HoteTheme* hote)
{
    const PersonneTheme p = PersonneExemple();
    switch (v) {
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
    return nullptr;
}

// The same chart cast directly with the library's routine.
Theme Attendu(Variante v, double dateTravail)
{
    Theme th;
    th.Reglages = ParametresParDefaut(v == Progres ? 9 : v == Mondial ? 17 : 4);
    switch (v) {
    case RvSolActu:
    case RvSolSuiv:
    case RvSolPrec:
        InitRevolutionSolaire(th, PersonneExemple(), dateTravail);
        break;
    case Progres:
        InitThemeProgresse(th, PersonneExemple(), dateTravail);
        break;
    case Mondial:
        InitThemeMondial(th, dateTravail);
        break;
    }
    return th;
}

QString Date(int a, int m, int j, int h = 0, int mn = 0)
{
    return TexteDateHeure(QDateTimeDepuis(EncodeDateHeure(a, m, j, h, mn)));
}

} // namespace

Q_DECLARE_METATYPE(Variante)

class VariantesTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        magasin_ = std::make_unique<BacASable>();
        hote_ = std::make_unique<HoteTest>();
    }
    void cleanup()
    {
        hote_.reset();
        magasin_.reset();
    }

    void identite_data();
    void identite();
    void revolutionAutourDeLAnniversaire_data();
    void revolutionAutourDeLAnniversaire();
    void anneauxEtMenu_data();
    void anneauxEtMenu();
    void dessinNonVide_data();
    void dessinNonVide();
    void dateHorsLimites_data();
    void dateHorsLimites();
    void echecDeLaBibliotheque();
    void revolutionDepuisLeMenu_data();
    void revolutionDepuisLeMenu();
    void revolutionDUnComposite();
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
    QTest::addColumn<QStringList>("panneaux");  // 0 type, 1 age, 2 extra
    const QString nom = QStringLiteral("de Jean-Marie Dupont");
    QTest::newRow("révolution actuelle")
        << RvSolActu << 4 << QStringLiteral("Rv. Solaire 2023/2024 ") + nom << EncodeDateHeure(2024, 3, 1, 12, 0)
        << QStringList{"Solaire", "33 ans", "2023/2024"};
    QTest::newRow("révolution prochaine")
        << RvSolSuiv << 4 << QStringLiteral("Rv. Solaire 2024/2025 ") + nom << EncodeDateHeure(2024, 3, 1, 12, 0) + 365.25
        << QStringList{"Solaire", "34 ans", "2024/2025"};
    QTest::newRow("révolution antérieure")
        << RvSolPrec << 4 << QStringLiteral("Rv. Solaire 2022/2023 ") + nom << EncodeDateHeure(2024, 3, 1, 12, 0) - 365.25
        << QStringList{"Solaire", "32 ans", "2022/2023"};
    QTest::newRow("progressé")
        << Progres << 9 << QStringLiteral("Th. Progressé 2023/2024 ") + nom << EncodeDateHeure(2024, 3, 1, 12, 0)
        << QStringList{"Progressé", "33 ans", "2023/2024"};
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
    QVERIFY(w->TextePanneau(4).startsWith(QLatin1Char('(') +
                                          TexteDateHeure(QDateTimeDepuis(TVersDateHeure(attendu.SiecleTheme))) +
                                          QLatin1Char(')')));
    if (type == 4) {
        // A solar return brings the Sun back onto its natal longitude (within a few
        // seconds of arc; the Sun moves some 150" an hour).
        const Theme natal = ThemeExemple();
        QVERIFY2(std::abs(Centrer(th.PlBel[plSol] - natal.PlBel[plSol] + kPi) - kPi) < 2e-5,
                 qPrintable(QString::number(th.PlBel[plSol] - natal.PlBel[plSol])));
    } else if (type == 9) {
        // One day of life after birth for each whole year: 33 days.
        QCOMPARE(th.SiecleTheme, PersonneExemple().SiecleNatal + 33.0 / 36525.0);
        QVERIFY(w->TextePanneau(4).startsWith(QLatin1Char('(') + Date(1990, 6, 19, 14, 30) + QLatin1Char(')')));
    } else {
        QCOMPARE(th.SiecleTheme, DateHeureVersT(dateTravail));
        QCOMPARE(w->TextePanneau(4), QLatin1Char('(') + Date(2024, 3, 1, 12) + QLatin1Char(')'));
        QCOMPARE(th.Reglages.SystemeMaisons, dmAuc);
        QVERIFY(!th.Reglages.AstresVisibles[plFor]);
    }
}

// The return in force is the one of the last birthday: the caption changes year on it.
void VariantesTest::revolutionAutourDeLAnniversaire_data()
{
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
    QTest::newRow("progressé") << Progres << false;
    QTest::newRow("mondial") << Mondial << false;
}

void VariantesTest::anneauxEtMenu()
{
    QFETCH(Variante, variante);
    QFETCH(bool, transits);
    // Natal switches on, return switches on: only the return ones may count.
    TFmReg reg;
    for (const auto& r : {reg::FmThmRSTraVis, reg::FmThmRSTraAspVis, reg::FmThmTraVis, reg::FmThmProSecVis})
        QVERIFY(reg.Ecrire(r, true));
    auto w = Ouvrir(variante, hote_.get());
    QVERIFY(w->Valide());
    const AffichageTheme& aff = w->ThemeAffiche().Affichage;
    QCOMPARE(aff.Transits, transits);
    QCOMPARE(aff.AspectsTransits, transits);
    QVERIFY(!aff.ProgSec && !aff.AspectsProgSec && !aff.ProgSym);
    QCOMPARE(w->AnneauMobileVisible(), transits);
    w->PreparerMenuRadix();
    auto visible = [&](const char* nom) {
        return w->MenuRadix()->findChild<QAction*>(QString::fromLatin1(nom))->isVisible();
    };
    QVERIFY(visible("MniTransitsVisibles"));
    QVERIFY(visible("MniAspTransitsVisibles"));
    QVERIFY(!visible("MniProSecVisibles"));
    QVERIFY(!visible("MniProSymVisibles"));
}

void VariantesTest::dessinNonVide_data()
{
    QTest::addColumn<Variante>("variante");
    QTest::newRow("révolution") << RvSolActu;
    QTest::newRow("progressé") << Progres;
    QTest::newRow("mondial") << Mondial;
}

void VariantesTest::dessinNonVide()
{
    QFETCH(Variante, variante);
    auto w = Ouvrir(variante, hote_.get());
    QVERIFY(w->Valide());
    w->resize(500, 480);
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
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
    QVERIFY2(autres > image.width() * image.height() / 50, qPrintable(QString::number(autres)));
}

// Dates the computations do not cover end in an error box, not in a window.
void VariantesTest::dateHorsLimites_data()
{
    QTest::addColumn<Variante>("variante");
    QTest::addColumn<double>("reference");
    QTest::newRow("révolution après 4000") << RvSolActu << EncodeDateHeure(4100, 1, 1, 12, 0);
    QTest::newRow("révolution prochaine après 4000") << RvSolSuiv << EncodeDateHeure(4000, 12, 1, 12, 0);
    QTest::newRow("progressé avant 1600") << Progres << EncodeDateHeure(1500, 1, 1, 12, 0);
    QTest::newRow("mondial après 4000") << Mondial << EncodeDateHeure(4500, 6, 1, 12, 0);
}

void VariantesTest::dateHorsLimites()
{
    QFETCH(Variante, variante);
    QFETCH(double, reference);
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
    QTest::newRow("actuelle du natal") << true << QStringList{"MniRevSolActuelle"} << "2023/2024" << true;
    QTest::newRow("suivante") << false << QStringList{"MniRevSolSuivante"} << "2024/2025" << false;
    QTest::newRow("précédente") << false << QStringList{"MniRevSolPrecedente"} << "2022/2023" << false;
    QTest::newRow("deux fois suivante")
        << false << QStringList{"MniRevSolSuivante", "MniRevSolSuivante"} << "2025/2026" << false;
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
        const double attendue = nom == QLatin1String("MniRevSolActuelle") ? hote_->reference
                                : nom == QLatin1String("MniRevSolSuivante") ? sourceInstant + 366.25
                                                                             : sourceInstant - 364.25;
        QCOMPARE(w->ThemeAffiche().DateTravail, attendue);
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
    QCOMPARE(w.TypeTheme(), 41);
    const Theme& th = w.ThemeAffiche();
    Theme attendu;
    InitRevolutionSolaireComposite(attendu, composite, hote_->reference);
    QCOMPARE(th.SiecleTheme, attendu.SiecleTheme);
    const QString annees = QString::number(attendu.Annee1) + QLatin1Char('/') + QString::number(attendu.Annee1 + 1);
    QCOMPARE(w.windowTitle(),
             QStringLiteral("Rv. Solaire ") + annees + QStringLiteral(" de Jean-Marie Dupont et Anne Martin"));
    QCOMPARE(w.TextePanneau(0), QStringLiteral("Solaire"));
    QCOMPARE(w.TextePanneau(1), QString());
    QCOMPARE(w.TextePanneau(2), annees);
    QVERIFY(th.SiecleTheme < DateHeureVersT(hote_->reference));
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
        w.MenuRadix()->findChild<QAction*>(QStringLiteral("MniTransitsVisibles"))->trigger();
        QVERIFY(w.ThemeAffiche().Affichage.Transits);
    }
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
        QCOMPARE(th.DateTravail, refus ? avant.DateTravail : alpha);
    }
    QCOMPARE(magasin_->messagerie.vus.size(), refus ? 1 : 0);
}

QTEST_MAIN(VariantesTest)
#include "variantes_test.moc"
