// The small windows of the main menu: calculator, reference dates, log viewer, problem
// report with its mail, language dialog, splash texts and help pages.
#include "environnement.h"

#include "calc/timeangles.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/nomsreglages.h"
#include "shell/cadre/fmcal.h"
#include "shell/cadre/langue.h"
#include "shell/cadre/splash.h"
#include "shell/outils/calculette.h"
#include "shell/outils/dates.h"
#include "shell/outils/journalvue.h"
#include "shell/outils/mail.h"
#include "shell/outils/rapportprobleme.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QUrlQuery>
#include <QtTest>

using namespace kelvarinth;
using namespace kelvarinth::test;

class FenetresTest : public QObject {
    Q_OBJECT

private slots:
    void calculette_data();
    void calculette();
    void datesEcritesAussitot();
    void datesAvant1752();
    void datesChoixDeLaSource();
    void journalAfficheEtVide();
    void journalViderRefuse();
    void rapportLignesEtObjet();
    void rapportCreeLeMessage();
    void rapportEchecGardeLaFenetre();
    void mailSansXdgEmail();
    void langueDialogue_data();
    void langueDialogue();
    void splashTextes_data();
    void splashTextes();
};

// Each row types the input into the calculator's entry field and gives the expected field text and
// the two readings of that angle, one within its sign and one counted from Bélier with degrees
// padded to three digits. For example, 123.5 splits as 4 × 30 + 3.5, so it is 03°30' in the fifth
// sign, Lion, and 123°30' from Bélier.
void FenetresTest::calculette_data()
{
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QString>("affiche");
    QTest::addColumn<QString>("dansSigne");
    QTest::addColumn<QString>("depuisBelier");
    // The typed point shows as a comma in the field, and the value is still read as 123.5.
    QTest::newRow("point devenu virgule") << "123.5" << "123,5" << "03°30' Lion" << "123°30' Bélier";
    QTest::newRow("virgule") << "200,75" << "200,75" << "20°45' Balance" << "200°45' Bélier";
    // 0.5125° is 30.75', which is 30' plus 0.75 × 60 = 45", so seconds appear only when the
    // fraction needs them.
    QTest::newRow("secondes") << "10,5125" << "10,5125" << "10°30'45\" Bélier" << "010°30'45\" Bélier";
    // A negative angle is brought into one turn: -44.5 + 360 = 315.5 = 10 × 30 + 15.5, which is
    // 15°30' in the eleventh sign, Verseau.
    QTest::newRow("négatif") << "-44,5" << "-44,5" << "15°30' Verseau" << "315°30' Bélier";
    // 725.25 - 2 × 360 = 5.25, so whole turns are dropped before the sign is chosen.
    QTest::newRow("plus d'un tour") << "725,25" << "725,25" << "05°15' Bélier" << "005°15' Bélier";
    // Text that cannot be read, like an empty field, counts as zero rather than failing.
    QTest::newRow("illisible") << "abc" << "abc" << "00° Bélier" << "000° Bélier";
    QTest::newRow("vide") << "" << "" << "00° Bélier" << "000° Bélier";
}

void FenetresTest::calculette()
{
    QFETCH(QString, saisie);
    QFETCH(QString, affiche);
    QFETCH(QString, dansSigne);
    QFETCH(QString, depuisBelier);
    TFmCalculetteAstro c;
    QCOMPARE(c.windowTitle(), QStringLiteral("Calculette astrologique"));
    // The field is cleared first so the typed keys replace whatever value the calculator opens
    // with, instead of being appended to it.
    c.EdValeur()->clear();
    // keyClicks sends real key events, so the point-to-comma change and the recalculation on each
    // edit are exercised, as a user's typing would do.
    QTest::keyClicks(c.EdValeur(), saisie);
    QCOMPARE(c.EdValeur()->text(), affiche);
    QCOMPARE(c.TexteDansSigne(), dansSigne);
    QCOMPARE(c.TexteDepuisBelier(), depuisBelier);
}

void FenetresTest::datesEcritesAussitot()
{
    // The sandbox is declared first, so it is destroyed last and outlives the calendar and the
    // window that write into its settings.
    BacASableBases env;
    TFmCal cal;
    TFmDates d(cal, daHorloge);
    QCOMPARE(d.windowTitle(), QStringLiteral("Gestion des dates"));
    // Opens on the stored dates (defaults: 1 January 1980 12:00 for Alpha).
    QCOMPARE(d.SaisieDate(drAlpha)->date(), QDate(1980, 1, 1));
    QCOMPARE(d.SaisieHeure(drAlpha)->time(), QTime(12, 0));
    // Changing the editors is enough: the test asserts right away, with no confirmation step, that
    // the calendar and the registry already hold the new Omega value.
    d.SaisieDate(drOmega)->setDate(QDate(1723, 8, 14));
    d.SaisieHeure(drOmega)->setTime(QTime(21, 5, 30));
    const double attendu = EncodeDateHeure(1723, 8, 14, 21, 5, 30);
    QCOMPARE(cal.Date(drOmega), attendu);
    // A fresh TFmReg reads the stored value, so this proves the write reached the settings and did
    // not stay only in the open calendar.
    QCOMPARE(TFmReg().Lire(reg::DateOmega), attendu);
    // A new module reads what was written.
    QCOMPARE(TFmCal().Date(drOmega), attendu);
}

void FenetresTest::datesAvant1752()
{
    BacASableBases env;
    TFmCal cal;
    // The Gamma date is set in the calendar before the window is built, so the window must load it
    // as it is.
    cal.DefinirDate(drGamma, EncodeDateHeure(1650, 2, 3, 4, 5));
    TFmDates d(cal, daGamma);
    QDateEdit* gamma = d.SaisieDate(drGamma);
    QCOMPARE(gamma->minimumDate(), QDate(1600, 1, 1));
    // A 17th-century date stays what it is instead of being raised to 1752.
    QCOMPARE(gamma->date(), QDate(1650, 2, 3));
    QCOMPARE(cal.Date(drGamma), EncodeDateHeure(1650, 2, 3, 4, 5));
    // A date earlier than the editor's minimum is expected to be clamped to that minimum, not kept
    // or rejected.
    gamma->setDate(QDate(1599, 12, 31));
    QCOMPARE(gamma->date(), QDate(1600, 1, 1));
}

void FenetresTest::datesChoixDeLaSource()
{
    BacASableBases env;
    TFmCal cal;
    TFmDates d(cal, daOmega);
    QCOMPARE(d.Source(), int(daOmega));
    // Clicking a source button changes the active source and unchecks the previous one, so the
    // buttons act as an exclusive group.
    d.findChild<QPushButton*>(QStringLiteral("BtnAlpha"))->click();
    QCOMPARE(d.Source(), int(daAlpha));
    QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("BtnOmega"))->isChecked());
    // The clock label is expected to show text as soon as the window exists.
    QVERIFY(!d.Horloge()->text().isEmpty());
    const QStringList noms{"Horloge", "Alpha", "Gamma", "Oméga"};
    // Indexing noms by s only works if the source values run from 0 to 3 in the order clock,
    // Alpha, Gamma, Omega.
    for (int s = daHorloge; s <= daOmega; ++s)
        QCOMPARE(TFmDates::NomSource(s), noms[s]);
}

void FenetresTest::journalAfficheEtVide()
{
    BacASableBases env;
    // Two log lines are written before the viewer opens, so they must appear in its text at
    // construction.
    EcrireJournal(QStringLiteral("[TMdAstro.OuvreTables] première ligne"));
    EcrireJournal(QStringLiteral("deuxième ligne"));
    TFmJournal j;
    QCOMPARE(j.windowTitle(), QDir::toNativeSeparators(CheminJournal()));
    QVERIFY(j.Texte()->isReadOnly());
    QCOMPARE(j.Texte()->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(j.Texte()->toPlainText().contains(QStringLiteral("première ligne")));
    QVERIFY(j.Texte()->toPlainText().contains(QStringLiteral("deuxième ligne")));
    QCOMPARE(j.BtnVider()->text(), QStringLiteral("Vider..."));
    QCOMPARE(j.BtnVider()->toolTip(), QStringLiteral("Vider le fichier de suivi des erreurs"));
    // The recording message box answers yes to the next question, which lets the clear go through
    // without a real dialog.
    env.messagerie.reponseQuestion = ReponseMessage::Oui;
    // The handler is called directly, so the confirmation text is checked through the messages the
    // sandbox recorded.
    j.BtnViderClick();
    QVERIFY(env.messagerie.Contient(TypeMessage::Confirmation,
                                QStringLiteral("Vider le fichier de suivi des messages et des erreurs?")));
    // SkipEmptyParts drops the empty piece after the final newline. After clearing, one line is
    // left: the note the clear itself writes. It is checked with endsWith because it may carry a
    // prefix.
    const QStringList lignes = j.Texte()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lignes.size(), 1);
    QVERIFY(lignes.first().endsWith(QStringLiteral("Vidé par l'utilisateur.")));
}

void FenetresTest::journalViderRefuse()
{
    BacASableBases env;
    EcrireJournal(QStringLiteral("ligne gardée"));
    TFmJournal j;
    // With a no answer, both the file on disk and the text shown must keep their earlier content.
    env.messagerie.reponseQuestion = ReponseMessage::Non;
    j.BtnViderClick();
    QVERIFY(env.LitJournal().contains(QStringLiteral("ligne gardée")));
    QVERIFY(j.Texte()->toPlainText().contains(QStringLiteral("ligne gardée")));
}

void FenetresTest::rapportLignesEtObjet()
{
    BacASableBases env;
    // The language code is stored first so the report line for the language shows it.
    TFmReg().Ecrire(reg::Langue, QStringLiteral("ENG"));
    const QDateTime moment(QDate(2024, 3, 5), QTime(7, 8, 9));
    // The subject joins the program name, its version and the moment, formatted day/month/year
    // with seconds.
    QCOMPARE(TFmRapportErreur::Objet(moment),
             QStringLiteral("Kelvarinth ") + VersionTexte() + QStringLiteral(" rapport de problème du 05/03/2024 07:08:09"));
    InfosBases b;
    // Upper-case paths are given so the lines below can show that the report prints paths and the
    // temporary folder in lower case.
    b.repertoireTemporaire = QStringLiteral("/TMP/Kelvarinth3");
    b.aliasPrincipal = QStringLiteral("Kelvarinth3");
    b.versionPrincipal = QStringLiteral("13");
    b.repertoirePrincipal = QStringLiteral("/Home/BDD/BDAST13");
    b.aliasGns = QStringLiteral("Kelvarinth3GNS");
    b.versionGns = QStringLiteral("2");
    b.repertoireGns = QStringLiteral("/Home/BDD/BDGNS02");
    // Thirteen lines are expected: date, system, two resolutions, version, language and temporary
    // folder, then alias, version and folder for the main base and again for the GNS base.
    const QStringList l = TFmRapportErreur::LignesRapport(b, moment);
    QStringList libelles;
    for (const QString& ligne : l)
        libelles << ligne.section(QStringLiteral(" : "), 0, 0);
    QCOMPARE(libelles, (QStringList{"Date du rapport", "Système d'exploitation", "Résolution horizontale",
                                    "Résolution verticale", "Kelvarinth version", "Code de langue",
                                    "Répertoire temporaire du moteur de base", "Alias", "Version", "Répertoire",
                                    "Alias", "Version", "Répertoire"}));
    QCOMPARE(l[0], QStringLiteral("Date du rapport : 05/03/2024 07:08:09"));
    QCOMPARE(l[5], QStringLiteral("Code de langue : ENG"));
    QCOMPARE(l[6], QStringLiteral("Répertoire temporaire du moteur de base : /tmp/kelvarinth3"));
    QCOMPARE(l[9], QStringLiteral("Répertoire : /home/bdd/bdast13"));
    // Index 11 is the second Version line, so it must be the GNS base's version and not the main
    // one.
    QCOMPARE(l[11], QStringLiteral("Version : 2"));
    // The body is the comment header, a blank line, the comment lines, two blank lines, and then
    // each report line ended by a newline.
    QCOMPARE(TFmRapportErreur::Corps({QStringLiteral("Ça plante.")}, {QStringLiteral("A : 1")}),
             QStringLiteral("Votre commentaire :\n\nÇa plante.\n\n\nA : 1\n"));
}

void FenetresTest::rapportCreeLeMessage()
{
    BacASableBases env;
    EcrireJournal(QStringLiteral("une erreur"));
    TFmMail mail;
    QString programme;
    QStringList arguments;
    // A fixed xdg-email path makes the mail helper take the command-line route instead of opening
    // a mailto URL.
    mail.DefinirCheminXdgEmail(QStringLiteral("/usr/bin/xdg-email"));
    // The launcher records the program and its arguments instead of starting a process, and its
    // true result counts as a successful launch.
    mail.DefinirLanceur([&](const QString& p, const QStringList& a) {
        programme = p;
        arguments = a;
        return true;
    });
    TFmRapportErreur r(InfosBases{}, mail);
    r.show();
    // The log is expected to be attached by default.
    QVERIFY(r.CbJoindre()->isChecked());
    r.MemoCommentaire()->setPlainText(QStringLiteral("Le thème ne s'ouvre pas.\nDeuxième ligne & fin"));
    QSignalSpy accepte(&r, &QDialog::accepted);
    r.BtnCreerMessageClick();
    // On success the dialog accepts exactly once.
    QCOMPARE(accepte.count(), 1);
    QCOMPARE(programme, QStringLiteral("/usr/bin/xdg-email"));
    const int iObjet = int(arguments.indexOf(QStringLiteral("--subject")));
    QVERIFY(iObjet >= 0);
    QVERIFY(arguments[iObjet + 1].startsWith(QStringLiteral("Kelvarinth ") + VersionTexte() + QStringLiteral(" rapport de problème du ")));
    const int iPiece = int(arguments.indexOf(QStringLiteral("--attach")));
    QVERIFY(iPiece >= 0);
    QCOMPARE(arguments[iPiece + 1], CheminJournal());
    // The support address is expected as the last argument, after all the options.
    QCOMPARE(arguments.last(), TFmMail::AdresseSupport());
    const QString corps = arguments[int(arguments.indexOf(QStringLiteral("--body"))) + 1];
    QVERIFY(corps.startsWith(QStringLiteral("Votre commentaire :\n\nLe thème ne s'ouvre pas.\nDeuxième ligne & fin\n\n\n")));
    QVERIFY(corps.contains(QStringLiteral("Fichier joint : ") + QDir::toNativeSeparators(CheminJournal())));
    // A successful send shows no message box at all.
    QVERIFY(env.messagerie.vus.isEmpty());

    // Without the attachment the report says so and nothing is attached.
    TFmRapportErreur sans(InfosBases{}, mail);
    sans.show();
    sans.CbJoindre()->setChecked(false);
    sans.BtnCreerMessageClick();
    QVERIFY(!arguments.contains(QStringLiteral("--attach")));
    QVERIFY(sans.Rapport().contains(QStringLiteral("Fichier joint : Aucun")));
}

void FenetresTest::rapportEchecGardeLaFenetre()
{
    BacASableBases env;
    TFmMail mail;
    mail.DefinirCheminXdgEmail(QStringLiteral("/usr/bin/xdg-email"));
    // The launcher reports failure, so creating the message must fail.
    mail.DefinirLanceur([](const QString&, const QStringList&) { return false; });
    TFmRapportErreur r(InfosBases{}, mail);
    r.show();
    QSignalSpy accepte(&r, &QDialog::accepted);
    r.BtnCreerMessageClick();
    // On failure the dialog is not accepted, stays open and enables its button again, so the user
    // can try once more.
    QCOMPARE(accepte.count(), 0);
    QVERIFY(r.isVisible());
    QVERIFY(r.BtnCreerMessage()->isEnabled());
    QVERIFY(env.messagerie.Contient(TypeMessage::Erreur, QStringLiteral("[TFmRapportErreur.BtnCreerMessageClick] Erreur: "
                                                                    "Erreur lors de la création du message !")));
    // Besides the box, the failure also adds a log line tagged with the main window's exception
    // handler.
    QVERIFY(env.LitJournal().contains(QStringLiteral("[TFmPrincipale.AppException]")));
    // Each press adds its own "Fichier joint" line.
    r.BtnCreerMessageClick();
    QCOMPARE(r.Rapport().filter(QStringLiteral("Fichier joint : ")).size(), 2);
}

void FenetresTest::mailSansXdgEmail()
{
    BacASableBases env;
    TFmMail mail;
    // An empty xdg-email path makes the mail helper fall back to opening a mailto URL, which the
    // sandbox records in urls.
    mail.DefinirCheminXdgEmail(QString());
    MessagePrepare m;
    m.adresse = TFmMail::AdresseSupport();
    // The ampersand, plus sign, equals sign and newline must be encoded so that, once fully
    // decoded, subject and body come back unchanged.
    m.objet = QStringLiteral("Objet & suite");
    m.corps = QStringLiteral("a+b=c\nfin");
    m.pieceJointe = QStringLiteral("/tmp/kelvarin.log");
    QVERIFY(mail.CreerMessage(m));
    QCOMPARE(env.urls.size(), 1);
    const QUrl url = env.urls.first();
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), TFmMail::AdresseSupport());
    const QUrlQuery q(url);
    QCOMPARE(q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), m.objet);
    QCOMPARE(q.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), m.corps);
}

void FenetresTest::langueDialogue_data()
{
    QTest::addColumn<QString>("stockee");
    QTest::addColumn<QString>("proposee");
    QTest::newRow("rien") << "*" << "FRA";
    QTest::newRow("anglais") << "ENG" << "ENG";
    QTest::newRow("espagnol") << "ESP" << "ESP";
    QTest::newRow("portugais") << "PTG" << "PTG";
    QTest::newRow("allemand") << "DEU" << "FRA";
}

void FenetresTest::langueDialogue()
{
    QFETCH(QString, stockee);
    QFETCH(QString, proposee);
    TFmLangue d(stockee);
    QCOMPARE(d.Code(), proposee);
    // The language group is found by its object name and checked through its title property.
    QCOMPARE(d.findChild<QObject*>(QStringLiteral("RgLangue"))->property("title").toString(), QStringLiteral("Langue"));
}

void FenetresTest::splashTextes_data()
{
    QTest::addColumn<QString>("langue");
    QTest::addColumn<int>("textes");
    QTest::newRow("absente") << "" << int(TFmSplash::LangueTextes::Francais);
    QTest::newRow("français") << "FRA" << int(TFmSplash::LangueTextes::Francais);
    QTest::newRow("espagnol") << "ESP" << int(TFmSplash::LangueTextes::Espagnol);
    QTest::newRow("portugais") << "PTG" << int(TFmSplash::LangueTextes::Espagnol);
    QTest::newRow("anglais") << "ENG" << int(TFmSplash::LangueTextes::Anglais);
    QTest::newRow("autre") << "DEU" << int(TFmSplash::LangueTextes::Anglais);
}

void FenetresTest::splashTextes()
{
    QFETCH(QString, langue);
    QFETCH(int, textes);
    // LanguePour is checked on its own first, and then the splash built with the same code must
    // show the quote for that choice.
    QCOMPARE(int(TFmSplash::LanguePour(langue)), textes);
    TFmSplash s(langue);
    QCOMPARE(s.findChild<QLabel*>(QStringLiteral("LbVersion"))->text(), QStringLiteral("Version ") + VersionTexte());
    QCOMPARE(s.findChild<QLabel*>(QStringLiteral("LbCitation"))->text(),
             TFmSplash::Citation(TFmSplash::LangueTextes(textes)));
}

// QTEST_MAIN builds the entry point that creates the application and runs each private slot as a
// test; the moc file included after it provides the meta-object code for the Q_OBJECT class
// declared in this .cpp.
QTEST_MAIN(FenetresTest)
#include "fenetres_test.moc"
