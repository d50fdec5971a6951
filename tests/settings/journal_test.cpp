// The trace log: entry lines, rotation, the "TraceLog" and detailed-trace switches,
// clearing, a log that cannot be written, and the handler of uncaught errors.
#include "bacasable.h"

#include "settings/erreursapp.h"
#include "settings/journal.h"
#include "settings/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <stdexcept>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// Writes exactly taille bytes: full 128-byte chunks of 127 'x' and a newline, then a shorter tail
// of 'y' with no newline; 300 gives two lines then 44 'y'. A failed open makes QVERIFY return
// early.
void Remplir(const QString& chemin, qint64 taille)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray ligne(127, 'x');
    qint64 reste = taille;
    while (reste > 0) {
        const qint64 n = std::min<qint64>(reste, 128);
        f.write(n == 128 ? ligne + '\n' : QByteArray(int(n), 'y'));
        reste -= n;
    }
}

} // namespace

class JournalTest : public QObject {
    Q_OBJECT

private slots:
    void ligne_data();
    void ligne();
    void dateEnFrancais_data();
    void dateEnFrancais();
    void renvoiJournal_data();
    void renvoiJournal();
    void emplacement();
    void ecriture();
    void rotation_data();
    void rotation();
    void rotationEcraseAncien();
    void journalInactif();
    void vidage();
    void traceDetaillee();
    void journalNonEcrivable_data();
    void journalNonEcrivable();
    void messageJournal();
    void appException();
    void messagesQt();
    void terminaison();
};

void JournalTest::ligne_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<bool>("avecHeure");

    const QDate d(2026, 3, 14);
    // Each CR and each LF becomes one space, so "\r\n" gives two spaces.
    QTest::addRow("retour chariot et saut de ligne") << QDateTime(d, QTime(9, 5, 7)) << "a\r\nb" << ") --> a  b" << true;
    QTest::addRow("sauts isolés") << QDateTime(d, QTime(9, 5, 7)) << "\na\rb\n" << ") -->  a b " << true;
    // At exactly midnight the time is left out, and only the date is written.
    QTest::addRow("minuit exact") << QDateTime(d, QTime(0, 0)) << "m" << ") --> m" << false;
    QTest::addRow("une seconde après minuit") << QDateTime(d, QTime(0, 0, 1)) << "m" << ") --> m" << true;
}

void JournalTest::ligne()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, message);
    QFETCH(QString, fin);
    QFETCH(bool, avecHeure);
    const QString l = LigneJournal(message, moment);
    QVERIFY(!l.contains('\n') && !l.contains('\r'));
    QVERIFY2(l.endsWith(fin), qPrintable(l));
    // Each line has the version between " (" and ") --> ", and the version always has four
    // dot-separated parts.
    QVERIFY(l.contains(" (" + VersionTexte() + ") --> "));
    QVERIFY(l.contains("2026"));
    QCOMPARE(l.contains(moment.time().toString("HH:mm:ss")), avecHeure);
    QCOMPARE(VersionTexte().split('.').size(), 4);
}

void JournalTest::dateEnFrancais_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("debut");
    // Dates are day/month/year with zero padding, followed by the time as HH:mm:ss unless it is
    // midnight.
    QTest::addRow("décembre") << QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)) << "13/12/2026 09:05:07 (";
    QTest::addRow("mai") << QDateTime(QDate(2026, 5, 1), QTime(23, 59, 59)) << "01/05/2026 23:59:59 (";
    QTest::addRow("minuit") << QDateTime(QDate(2027, 1, 2), QTime(0, 0)) << "02/01/2027 (";
}

// Whatever the system's language, the log's dates are French: no English month name.
void JournalTest::dateEnFrancais()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, debut);
    const QString l = LigneJournal("m", moment);
    QVERIFY2(l.startsWith(debut), qPrintable(l));
}

void JournalTest::renvoiJournal_data()
{
    QTest::addColumn<QString>("cas");
    // The reason expected from RaisonJournalInutilisable, empty when the log can be used.
    QTest::addColumn<QString>("raison");
    QTest::addRow("pas encore écrit") << "absent" << "";
    QTest::addRow("déjà écrit") << "present" << "";
    QTest::addRow("chemin qui est un dossier") << "dossier" << "c'est un dossier";
    QTest::addRow("dossier sous un fichier") << "sousfichier" << "ne peut pas être créé";
}

// Messages send the user to the log only when there is a log to open.
void JournalTest::renvoiJournal()
{
    QFETCH(QString, cas);
    QFETCH(QString, raison);
    BacASable m;
    if (cas == "present") {
        EcrireJournal("x");
    } else if (cas == "dossier") {
        QVERIFY(QDir().mkpath(CheminJournal()));
    } else if (cas == "sousfichier") {
        const QString bloc = m.dossier.filePath("bloc");
        QFile f(bloc);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        RedirigerJournal(bloc + "/journal");
    }
    QCOMPARE(RaisonJournalInutilisable().isEmpty(), raison.isEmpty());
    QVERIFY(RaisonJournalInutilisable().contains(raison));
    const QString renvoi = RenvoiJournal();
    const QString chemin = QDir::toNativeSeparators(CheminJournal());
    if (raison.isEmpty()) {
        // A usable log is pointed to by its native path; the "absent" row shows that a log not
        // written yet still counts as usable.
        QCOMPARE(renvoi, "Pour plus de détails, ouvrez le fichier: \"" + chemin + "\".");
    } else {
        QVERIFY(!renvoi.contains("ouvrez"));
        QVERIFY2(renvoi.contains(raison), qPrintable(renvoi));
        // Writing still fails quietly.
        EcrireJournal("perdu");
        QVERIFY(!QFileInfo(CheminJournal()).isFile());
    }
}

void JournalTest::emplacement()
{
    QStandardPaths::setTestModeEnabled(true);
    // An empty path returns the log to its default place, a Kelvarinth folder in the generic data
    // location.
    RedirigerJournal(QString());
    QCOMPARE(QFileInfo(CheminJournal()).fileName(), QStringLiteral("kelvarin.log"));
    QCOMPARE(QFileInfo(CheminJournalAncien()).fileName(), QStringLiteral("kelvarin.old"));
    QCOMPARE(QFileInfo(CheminJournal()).dir().dirName(), QStringLiteral("Kelvarinth"));
    QVERIFY(CheminJournal().startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    BacASable m;
    // While a BacASable lives, the log is kelvarin.log in m.dossier.
    QCOMPARE(CheminJournal(), m.dossier.filePath("kelvarin.log"));
}

void JournalTest::ecriture()
{
    BacASable m;
    QVERIFY(!QFile::exists(CheminJournal()));
    EcrireJournal("premier");
    // JournaliserErreur puts the place in brackets, as TexteErreur does, and turns the newline
    // into a space.
    JournaliserErreur("TMdAstro.OuvreTables", "Table absente\nfin");
    const QStringList l = m.LignesJournal();
    QCOMPARE(l.size(), 2);
    QVERIFY(l[0].endsWith(") --> premier"));
    QVERIFY(l[1].endsWith(") --> [TMdAstro.OuvreTables] Table absente fin"));
    QCOMPARE(TexteErreur("TFmEtre.BtnOkClick", "x"), QStringLiteral("[TFmEtre.BtnOkClick] x"));
    // UTF-8 text survives.
    EcrireJournal("Vidé é ☉");
    QVERIFY(m.LignesJournal().last().endsWith("Vidé é ☉"));
}

void JournalTest::rotation_data()
{
    QTest::addColumn<qint64>("taille");
    QTest::addColumn<bool>("tourne");
    // Rows on both sides of 6 400 128 bytes: at 6 400 127 the entry is still appended, from 6 400
    // 128 the log is rotated first.
    QTest::addRow("6 400 000 octets") << qint64(6400000) << false;
    QTest::addRow("6 400 127 octets") << qint64(6400127) << false;
    QTest::addRow("6 400 128 octets") << qint64(6400128) << true;
    QTest::addRow("7 000 000 octets") << qint64(7000000) << true;
}

void JournalTest::rotation()
{
    QFETCH(qint64, taille);
    QFETCH(bool, tourne);
    BacASable m;
    Remplir(CheminJournal(), taille);
    EcrireJournal("nouvelle entrée");
    if (!tourne) {
        QVERIFY(!QFile::exists(CheminJournalAncien()));
        QVERIFY(QFileInfo(CheminJournal()).size() > taille);
        QVERIFY(m.LignesJournal().last().endsWith("nouvelle entrée"));
        return;
    }
    // The old log keeps the whole previous file, and the new log starts with a line naming it.
    QCOMPARE(QFileInfo(CheminJournalAncien()).size(), taille);
    const QStringList l = m.LignesJournal();
    QCOMPARE(l.size(), 2);
    QVERIFY2(l[0].endsWith(") --> Vidage automatique, suivi antérieur dans \""
                           + QDir::toNativeSeparators(CheminJournalAncien()) + "\"."), qPrintable(l[0]));
    QVERIFY(l[1].endsWith(") --> nouvelle entrée"));
}

void JournalTest::rotationEcraseAncien()
{
    BacASable m;
    Remplir(CheminJournalAncien(), 1000);
    Remplir(CheminJournal(), 6500000);
    EcrireJournal("a");
    // An existing old log is replaced, not added to: 1000 bytes become 6 500 000.
    QCOMPARE(QFileInfo(CheminJournalAncien()).size(), qint64(6500000));
}

void JournalTest::journalInactif()
{
    BacASable m;
    // With TraceLog false nothing is written, and no file is created.
    QVERIFY(TFmReg().Ecrire(reg::TraceLog, false));
    EcrireJournal("rien");
    QVERIFY(!QFile::exists(CheminJournal()));
    // Read again at every write.
    QVERIFY(TFmReg().Ecrire(reg::TraceLog, true));
    EcrireJournal("quelque chose");
    QCOMPARE(m.LignesJournal().size(), 1);
    // An unreadable switch keeps the log on, without logging about itself.
    m.Ecrire("[General]\nTraceLog=peut-être\n");
    EcrireJournal("encore");
    QCOMPARE(m.LignesJournal().size(), 2);
    QVERIFY(m.LignesJournal().last().endsWith("encore"));
}

void JournalTest::vidage()
{
    BacASable m;
    ViderJournal();  // no log: nothing is created
    QVERIFY(!QFile::exists(CheminJournal()));
    EcrireJournal("un");
    EcrireJournal("deux");
    QVERIFY(TFmReg().Ecrire(reg::TraceLog, false));
    ViderJournal();  // written even with the log switched off
    const QStringList l = m.LignesJournal();
    QCOMPARE(l.size(), 1);
    QVERIFY(l[0].endsWith(") --> Vidé par l'utilisateur."));
}

void JournalTest::traceDetaillee()
{
    BacASable m;
    // The label is padded with dashes, so the text starts at the same column whether the label is
    // "Début" or "Fin".
    QCOMPARE(MarqueTrace("Début", "Démarrage application"),
             QStringLiteral("Début-------------------------Démarrage application"));
    QCOMPARE(MarqueTrace("Fin", "Fermeture application"),
             QStringLiteral("Fin---------------------------Fermeture application"));
    // DefinirTraceDetaillee sets the switch in memory only; ChargerTraceDetaillee replaces it with
    // the stored TraceLogFull, which is off when absent.
    DefinirTraceDetaillee(true);
    ChargerTraceDetaillee();  // "TraceLogFull" absent: off
    QVERIFY(!TraceDetaillee());
    TraceJournal("TFmReg.FormCreate begin");
    QVERIFY(m.LignesJournal().isEmpty());

    BasculerTraceDetaillee(true);  // the menu item stores the switch
    QVERIFY(TraceDetaillee());
    QCOMPARE(TFmReg().Lire(reg::TraceLogFull), true);
    TraceJournal("TFmReg.FormCreate begin");
    QCOMPARE(m.LignesJournal().size(), 1);

    DefinirTraceDetaillee(false);
    ChargerTraceDetaillee();
    // Loading again reads the stored true and overrides the in-memory false.
    QVERIFY(TraceDetaillee());
    BasculerTraceDetaillee(false);
    QCOMPARE(TFmReg().Lire(reg::TraceLogFull), false);
    TraceJournal("TFmReg.FormCreate end");
    // With the switch off, TraceJournal writes nothing, so the count stays at 1.
    QCOMPARE(m.LignesJournal().size(), 1);
}

void JournalTest::journalNonEcrivable_data()
{
    QTest::addColumn<QString>("cas");
    QTest::addRow("dossier sous un fichier") << "parent";
    QTest::addRow("journal qui est un dossier") << "dossier";
    QTest::addRow("rotation impossible") << "rotation";
}

void JournalTest::journalNonEcrivable()
{
    QFETCH(QString, cas);
    BacASable m;
    if (cas == "parent") {
        QFile f(m.dossier.filePath("bloc"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        RedirigerJournal(m.dossier.filePath("bloc/sous"));
    } else if (cas == "dossier") {
        QVERIFY(QDir().mkpath(CheminJournal()));
    } else {
        Remplir(CheminJournal(), 6400128);
        // A non-empty directory at the old log's path cannot be replaced by the rotation, and it
        // must be left as it is.
        QVERIFY(QDir().mkpath(CheminJournalAncien() + "/occupe"));
    }
    EcrireJournal("perdu");
    ViderJournal();
    ErreurJournal("perdue aussi");
    TraceJournal("x");
    // Only ErreurJournal shows a box, even though nothing could be logged; the other calls fail
    // without a word.
    QCOMPARE(m.messagerie.vus.size(), 1);  // the box is still shown
    if (cas == "rotation")
        QCOMPARE(QFileInfo(CheminJournalAncien()).isDir(), true);
}

void JournalTest::messageJournal()
{
    BacASable m;
    m.messagerie.reponseQuestion = ReponseMessage::Oui;  // the user's answer comes back
    QCOMPARE(MessageJournal("Supprimer?", TypeMessage::Confirmation, BoutonsMessage::OuiNon, 12), ReponseMessage::Oui);
    QCOMPARE(m.messagerie.vus.size(), 1);
    QVERIFY(m.LignesJournal().last().endsWith(") --> Supprimer?"));
    // Without a presenter a question gets No and is still logged.
    InstallerMessagerie(nullptr);
    // Without a presenter a plain message gets Ok, and all three messages still reach the log.
    QCOMPARE(MessageJournal("Vider?", TypeMessage::Confirmation, BoutonsMessage::OuiNon), ReponseMessage::Non);
    QCOMPARE(MessageJournal("Info", TypeMessage::Information, BoutonsMessage::Ok), ReponseMessage::Ok);
    QCOMPARE(m.LignesJournal().size(), 3);
}

void JournalTest::appException()
{
    BacASable m;
    // When the call throws, AppelProtege returns its second argument, logs the text under
    // TFmPrincipale.AppException and shows that text alone in an error box.
    const bool r = AppelProtege([]() -> bool { throw std::runtime_error("Erreur de lecture é"); }, false);
    QCOMPARE(r, false);
    QVERIFY(m.LignesJournal().last().endsWith(") --> [TFmPrincipale.AppException] Erreur de lecture é"));
    QCOMPARE(m.messagerie.vus.size(), 1);
    QCOMPARE(m.messagerie.vus[0].texte, QStringLiteral("Erreur de lecture é"));
    QCOMPARE(int(m.messagerie.vus[0].type), int(TypeMessage::Erreur));

    // A throw that is not a std::exception is logged as "Erreur inconnue".
    AppelProtege([] { throw 42; });
    QVERIFY(m.LignesJournal().last().endsWith("[TFmPrincipale.AppException] Erreur inconnue"));
    QCOMPARE(AppelProtege([] { return 7; }, 0), 7);
    // The call that succeeds shows nothing, so there are two boxes in all.
    QCOMPARE(m.messagerie.vus.size(), 2);
}

void JournalTest::messagesQt()
{
    BacASable m;
    InstallerGestionnaireErreurs();
    InstallerGestionnaireErreurs();  // once per run, however often called
    DefinirTraceDetaillee(false);
    // Qt warnings are logged only with the detailed trace on; critical messages always are,
    // prefixed with "[Qt]".
    qWarning("avertissement discret");
    qCritical("grave %d", 1);
    DefinirTraceDetaillee(true);
    qWarning("avertissement suivi");
    DefinirTraceDetaillee(false);
    const QStringList l = m.LignesJournal();
    QCOMPARE(l.size(), 2);
    QVERIFY(l[0].endsWith(") --> [Qt] grave 1"));
    QVERIFY(l[1].endsWith(") --> [Qt] avertissement suivi"));
}

void JournalTest::terminaison()
{
    BacASable m;
    QProcess p;
    // The program at SETTINGS_TERMINAISON is given m.dossier and must end by crashing, leaving
    // exactly one log line for the uncaught error.
    p.start(QStringLiteral(SETTINGS_TERMINAISON), {m.dossier.path()});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    const QStringList l = m.LignesJournal();
    QCOMPARE(l.size(), 1);
    QVERIFY2(l[0].endsWith(") --> [TFmPrincipale.AppException] Arrêt du programme sur une erreur non traitée : "
                           "plus de mémoire pour le thème"), qPrintable(l[0]));
}

QTEST_GUILESS_MAIN(JournalTest)
#include "journal_test.moc"
