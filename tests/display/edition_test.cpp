// The chart editor: the natal chart of a person with its date and time panel. Each move
// of the birth date or time casts the chart again; "Modifier" writes the corrected
// universal time to the person in the database with a note in front of its comment,
// or nothing at all when refused or when the write fails.
#include "aidesaffichage.h"
#include "bacasablebases.h"

#include "data/dateformats.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmedition.h"
#include "display/fenetres/thmnatal.h"
#include "settings/fmreg.h"

#include <QDateEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeEdit>
#include <QtTest>

#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// Host with a fixed reference date, noon on 1 March 2024, that reports its source is not the
// clock.
class HoteTest : public HoteTheme {
public:
    double DateReference() const override { return EncodeDateHeure(2024, 3, 1, 12, 0); }
    bool SourceEstHorloge() const override { return false; }
};

// Prepares the statement, binds the values in order as positional parameters and runs it; a
// failure to prepare or to execute both give false, with the error itself not reported.
bool Executer(const QSqlDatabase& db, const QString& sql, const QVariantList& valeurs = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return false;
    for (const QVariant& v : valeurs)
        q.addBindValue(v);
    return q.exec();
}

} // namespace

class EditionTest : public QObject {
    Q_OBJECT

private slots:
    // Each test starts from a new sandbox database with its models, day/month/year and 24-hour
    // formats so the date texts compare exactly, one country row and one person born 17 May 1990
    // at 16:30 legal time, 14:30 universal time.
    void init()
    {
        env_ = std::make_unique<BacASableBases>();
        env_->CreerModeles();
        DefinitFormats(QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss"));
        md_ = std::make_unique<TMdAstro>(TMdAstro::Chemins{env_->documents, env_->programme});
        md_->MdAstroCreate();
        // The country row has to exist before the person, whose natal and current country codes
        // both refer to it.
        QVERIFY(Executer(md_->Base(), QStringLiteral("INSERT INTO Pays (IdPays, Nom, Anglais, IdGNS) VALUES (?, ?, ?, ?)"),
                         {QStringLiteral("FRAN"), QStringLiteral("France"), QStringLiteral("France"),
                          QStringLiteral("FR")}));
        Etre e = md_->NouvelEtre();
        e.Prenom = QStringLiteral("jean-marie");
        e.Nom = QStringLiteral("dupont");
        e.NatPaysCode = e.RevPaysCode = QStringLiteral("FRAN");
        e.NatLatitude = e.RevLatitude = QStringLiteral("4852");
        e.NatLongitude = e.RevLongitude = QStringLiteral("00220");
        e.TpsLegal = DateHeure(QDate(1990, 5, 17), QTime(16, 30));
        e.TpsUniversel = DateHeure(QDate(1990, 5, 17), QTime(14, 30));
        e.Commentaire = QStringLiteral("Né un jeudi.");
        QVERIFY(md_->AjouteEtre(e));
        // AjouteEtre fills in IdEtre; it is kept so each test can reopen and reread the same row.
        id_ = e.IdEtre;
    }
    void cleanup()
    {
        // The model goes before the sandbox that holds its database, and the formats are put back
        // for the tests that follow.
        md_.reset();
        env_.reset();
        FormatsParDefaut();
    }

    void identite();
    void refonte_data();
    void refonte();
    void modifierOui();
    void modifierNon();
    void echecDeLEcriture_data();
    void echecDeLEcriture();

private:
    // Rereads the person from the database on every call, so each editor starts from the stored
    // row rather than from an earlier window's edits.
    std::unique_ptr<TFmThmEdition> Ouvrir()
    {
        const std::optional<Etre> e = md_->LitEtre(id_);
        return std::make_unique<TFmThmEdition>(PersonneDepuisEtre(*e), md_.get(), &hote_);
    }
    // Reads the stored row, to show what the editor wrote or left alone.
    Etre Lire() const { return *md_->LitEtre(id_); }

    std::unique_ptr<BacASableBases> env_;
    std::unique_ptr<TMdAstro> md_;
    HoteTest hote_;
    qint32 id_ = 0;
};

void EditionTest::identite()
{
    const double avant = MaintenantTU();
    auto w = Ouvrir();
    QVERIFY(w->Valide());
    QCOMPARE(w->TypeTheme(), 25);
    // Given and family names are capitalised in the title, hyphenated parts included: "jean-marie"
    // becomes "Jean-Marie".
    QCOMPARE(w->windowTitle(), QStringLiteral("Edition thème natal de Jean-Marie Dupont"));
    QCOMPARE(w->TextePanneau(0), QStringLiteral("Natal"));
    QCOMPARE(w->TextePanneau(1), TFmThmAff::TexteAge(w->AgeTravail()));
    // Panel 4 starts with the legal time followed by the universal time in parentheses.
    QVERIFY(w->TextePanneau(4).startsWith(QStringLiteral("17/05/1990 16:30 (17/05/1990 14:30)  ")));
    // Working date: the clock.
    QVERIFY(w->ThemeAffiche().DateTravail >= avant && w->ThemeAffiche().DateTravail <= MaintenantTU());
    QCOMPARE(w->DpNatDate()->date(), QDate(1990, 5, 17));
    // The time picker holds the universal time 14:30, not the legal 16:30.
    QCOMPARE(w->DpNatHeure()->time(), QTime(14, 30));
    QCOMPARE(w->ThemeAffiche().SiecleTheme, w->ThemeAffiche().Etre.SiecleNatal);
    // The wheel is centred in the area left of the panel.
    w->show();
    w->resize(700, 500);
    // With the panel on the right, the wheel is centred in what remains: at 700 wide, cx is (700 −
    // LargeurPanneau) / 2.
    QCOMPARE(w->Disposition().cx, (700 - TFmThmEdition::LargeurPanneau) / 2);
    QWidget* panneau = w->findChild<QWidget*>(QStringLiteral("PnBtn"));
    QVERIFY(panneau);
    QCOMPARE(panneau->geometry(), QRect(700 - TFmThmEdition::LargeurPanneau, 0, TFmThmEdition::LargeurPanneau, 500));
    QVERIFY(env_->messagerie.vus.isEmpty());
}

// Moves of the arrows and of the pickers: the chart follows each one.
void EditionTest::refonte_data()
{
    QTest::addColumn<int>("minutes");    // presses of UpMinute (sign: direction)
    QTest::addColumn<int>("jours");      // presses of UpJour
    QTest::addColumn<QTime>("heure");    // a time typed in the picker (invalid: none)
    QTest::addColumn<QDateTime>("attendu");
    QTest::addColumn<int>("refontes");
    // Rows give minute presses, day presses, an optional typed time, the expected universal time
    // and the number of casts: 60 minute presses move 14:30 to 15:30 with 60 casts, while −3
    // minutes and +2 days give 19 May at 14:27 with 5 casts.
    QTest::newRow("une heure de minutes") << 60 << 0 << QTime() << DateHeure(QDate(1990, 5, 17), QTime(15, 30)) << 60;
    QTest::newRow("un jour en arrière") << 0 << -1 << QTime() << DateHeure(QDate(1990, 5, 16), QTime(14, 30)) << 1;
    QTest::newRow("jours et minutes") << -3 << 2 << QTime() << DateHeure(QDate(1990, 5, 19), QTime(14, 27)) << 5;
    QTest::newRow("heure saisie") << 0 << 0 << QTime(3, 5, 10) << DateHeure(QDate(1990, 5, 17), QTime(3, 5, 10)) << 1;
    // The date follows the minutes across midnight.
    QTest::newRow("minuit passé") << 0 << 0 << QTime(23, 59) << DateHeure(QDate(1990, 5, 17), QTime(23, 59)) << 1;
}

void EditionTest::refonte()
{
    QFETCH(int, minutes);
    QFETCH(int, jours);
    QFETCH(QTime, heure);
    QFETCH(QDateTime, attendu);
    QFETCH(int, refontes);
    auto w = Ouvrir();
    const int numero = w->NumAffichage();
    const double soleilAvant = w->ThemeAffiche().PlBel[plSol];
    // One press per pass of the loop, each casting the chart again, which is why the cast count
    // equals the total number of presses.
    for (int i = 0; i < std::abs(minutes); ++i)
        w->UpMinuteClick(minutes > 0 ? 1 : -1);
    for (int i = 0; i < std::abs(jours); ++i)
        w->UpJourClick(jours > 0 ? 1 : -1);
    if (heure.isValid())
        w->DpNatHeure()->setTime(heure);
    // A time typed in the picker counts as exactly one cast, on top of any presses.
    QCOMPARE(w->NombreRefontes(), refontes);
    const double ut = DateHeureDepuis(attendu);
    QCOMPARE(w->TpsUniverselEdite(), ut);
    const Theme& th = w->ThemeAffiche();
    QCOMPARE(th.Etre.TpsUniversel, ut);
    // After any edit the chart's legal time is no longer marked as known; only the universal time
    // is edited.
    QVERIFY(!th.Etre.TpsLegalConnu);
    QCOMPARE(th.SiecleTheme, DateHeureVersT(ut));
    // A changed Sun position and a new display number show that the wheel was really cast again,
    // not only relabelled.
    QVERIFY(th.PlBel[plSol] != soleilAvant);
    QVERIFY(w->NumAffichage() != numero);
    // Panel 4 then starts with the edited universal time alone in parentheses, with nothing before
    // it.
    QVERIFY(w->TextePanneau(4).startsWith(QLatin1Char('(') + TexteDateHeure(attendu) + QStringLiteral(")  ")));
    // The positions are the library's natal chart of the new instant.
    Theme natal;
    natal.Reglages = ParametresParDefaut(25);
    PersonneTheme p = th.Etre;
    // A natal chart is computed from the displayed person at the same working date with the
    // default settings for type 25, then its Moon and first cusp are compared, so the editor must
    // give the same positions.
    InitThemeNatal(natal, p, th.DateTravail, 25);
    CalculeThemeGraphique(natal);
    QCOMPARE(th.PlBel[plLun], natal.PlBel[plLun]);
    QCOMPARE(th.MsBel[0], natal.MsBel[0]);
    // For the 23:59 row only: one more minute has to carry the date picker to the next day and
    // bring the time to 00:00.
    if (heure == QTime(23, 59)) {
        w->UpMinuteClick(1);
        QCOMPARE(w->DpNatDate()->date(), QDate(1990, 5, 18));
        QCOMPARE(w->DpNatHeure()->time(), QTime(0, 0));
    }
    // Nothing is written until "Modifier".
    QCOMPARE(Lire().TpsUniversel, DateHeure(QDate(1990, 5, 17), QTime(14, 30)));
}

void EditionTest::modifierOui()
{
    auto w = Ouvrir();
    w->show();
    // Sixty presses move the universal time from 14:30 to 15:30, the value expected in the
    // database afterwards.
    for (int i = 0; i < 60; ++i)
        w->UpMinuteClick(1);
    // The messaging stub answers Oui to the confirmation question that BtnModifClick asks.
    env_->messagerie.reponseQuestion = ReponseMessage::Oui;
    w->BtnModifClick();
    QVERIFY(env_->messagerie.Contient(TypeMessage::Confirmation,
                                      QStringLiteral("Modifier les coordonnées natales avec ces nouvelles valeurs?")));
    QVERIFY(!w->isVisible());
    const Etre e = Lire();
    // The stored legal time becomes null, which matches the empty "après édition" legal line in
    // the note.
    QVERIFY(!e.TpsLegal.isValid());
    QCOMPARE(e.TpsUniversel, DateHeure(QDate(1990, 5, 17), QTime(15, 30)));
    // The Julian day follows the universal time.
    QVERIFY(e.JourJulien);
    QVERIFY(std::abs(*e.JourJulien - DateHeureVersJJ(DateHeureDepuis(e.TpsUniversel))) < 1e-8);
    // The note is a 71-character rule of '=', the heading, the timestamp line, a rule of '-', the
    // legal and universal times before and after, another '=' rule and a blank line, then the old
    // comment unchanged: 11 lines in all.
    const QStringList lignes = e.Commentaire.split(QLatin1Char('\n'));
    QVERIFY2(lignes.size() == 11, qPrintable(e.Commentaire));
    QCOMPARE(lignes[0], QString(71, QLatin1Char('=')));
    QCOMPARE(lignes[1], QStringLiteral("Coordonnées natales modifiées par la commande \"Correction du thème natal...\":"));
    QVERIFY(lignes[2].startsWith(QStringLiteral("Modification effectuée le ")));
    QCOMPARE(lignes[3], QString(71, QLatin1Char('-')));
    QCOMPARE(lignes[4], QStringLiteral("Date et heure légale avant édition: ") +
                            TexteDateHeureLong(DateHeure(QDate(1990, 5, 17), QTime(16, 30))));
    QCOMPARE(lignes[5], QStringLiteral("Temps Universel avant édition: ") +
                            TexteDateHeureLong(DateHeure(QDate(1990, 5, 17), QTime(14, 30))));
    QCOMPARE(lignes[6], QStringLiteral("Date et heure légale après édition: "));
    QCOMPARE(lignes[7], QStringLiteral("Temps Universel après édition: ") +
                            TexteDateHeureLong(DateHeure(QDate(1990, 5, 17), QTime(15, 30))));
    QCOMPARE(lignes[8], QString(71, QLatin1Char('=')));
    QCOMPARE(lignes[9], QString());
    QCOMPARE(lignes[10], QStringLiteral("Né un jeudi."));
    // The row is updated in place: the table still holds a single person.
    QSqlQuery q(md_->Base());
    QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM Etre")) && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
}

void EditionTest::modifierNon()
{
    auto w = Ouvrir();
    w->show();
    w->UpJourClick(1);
    // A Non answer closes the window without writing anything: legal time, universal time and
    // comment stay as stored.
    env_->messagerie.reponseQuestion = ReponseMessage::Non;
    w->BtnModifClick();
    QVERIFY(!w->isVisible());
    const Etre e = Lire();
    QCOMPARE(e.TpsLegal, DateHeure(QDate(1990, 5, 17), QTime(16, 30)));
    QCOMPARE(e.TpsUniversel, DateHeure(QDate(1990, 5, 17), QTime(14, 30)));
    QCOMPARE(e.Commentaire, QStringLiteral("Né un jeudi."));
}

// The person gone, or the database refusing the write: the error box and the log line,
// the window closed, the person as it was.
void EditionTest::echecDeLEcriture_data()
{
    // True deletes the person before the write is tried; false adds a trigger that aborts every
    // update on Etre.
    QTest::addColumn<bool>("supprimee");
    QTest::newRow("personne supprimée") << true;
    QTest::newRow("écriture refusée") << false;
}

void EditionTest::echecDeLEcriture()
{
    QFETCH(bool, supprimee);
    auto w = Ouvrir();
    w->show();
    w->UpMinuteClick(1);
    // Both paths run after one minute press, so there is an edit to write when Modifier is
    // pressed.
    if (supprimee)
        md_->SupprimeEtre(id_);
    else
        QVERIFY(Executer(md_->Base(), QStringLiteral("CREATE TRIGGER refus BEFORE UPDATE ON Etre BEGIN "
                                                     "SELECT RAISE(ABORT, 'disque plein'); END")));
    env_->messagerie.reponseQuestion = ReponseMessage::Oui;
    w->BtnModifClick();
    QVERIFY(!w->isVisible());
    // The error box text starts with this message; on failure the texts of every message seen are
    // printed.
    QVERIFY2(env_->messagerie.Contient(TypeMessage::Erreur, QStringLiteral("Erreur lors de l'édition des coordonnées: \n")),
             qPrintable(env_->messagerie.Textes().join(QLatin1Char('|'))));
    QVERIFY(env_->JournalContient(QStringLiteral("[TFmThmEdition.BtnModifClick] Erreur lors de l'édition des coordonnées.")));
    if (!supprimee) {
        // Nothing of the write stays: neither the time nor the note.
        const Etre e = Lire();
        QCOMPARE(e.TpsUniversel, DateHeure(QDate(1990, 5, 17), QTime(14, 30)));
        QCOMPARE(e.TpsLegal, DateHeure(QDate(1990, 5, 17), QTime(16, 30)));
        QCOMPARE(e.Commentaire, QStringLiteral("Né un jeudi."));
    }
    // Whichever way the write failed, no transaction may be left open on the database.
    QVERIFY(!md_->TransactionEnCours());
}

QTEST_MAIN(EditionTest)
#include "edition_test.moc"
