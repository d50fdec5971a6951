// The store: what one run writes, the next reads back identically; what cannot be
// read gives the default and a log line; a refused write is reported and logged.
#include "bacasable.h"

#include "settings/fmreg.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <unistd.h>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// Builds the 8 bytes of a 64-bit pattern, least significant first, to compare with the raw stored
// value of a real; for 0x0102 it gives 02, 01, then six zero bytes.
QByteArray OctetsLE(std::uint64_t bits)
{
    QByteArray b;
    for (int i = 0; i < 8; ++i)
        b.append(char((bits >> (8 * i)) & 0xFF));
    return b;
}

} // namespace

// Each slot creates its own BacASable. The tests assume that, while it lives, a default TFmReg
// uses m.fichier in m.dossier, and that log lines and boxes reach m.LignesJournal() and
// m.messagerie.
class FmRegTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void relectureIdentique_data();
    void relectureIdentique();
    void encodagesAnterieurs();
    void valeursIllisibles_data();
    void valeursIllisibles();
    void lecturesAdmises_data();
    void lecturesAdmises();
    void fichierIllisible();
    void magasinInutilisable_data();
    void magasinInutilisable();
    void verifierMagasin();
    void copieAvantReecriture();
    void typeInconnu();
    void echecEcriture_data();
    void echecEcriture();
    void cleOuverte();
    void suppression();
    void chemins();
    void redirection();
    void verifierFichier();
};

// Even the "user's store" of this run is the test-mode one, never the real one.
void FmRegTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// type: s string, i integer, b boolean, r real (value: its 64 bits), c colour.
void FmRegTest::relectureIdentique_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QVariant>("valeur");
    QTest::addColumn<QString>("ligne");  // what the INI file must hold ("" when not checked)

    QTest::addRow("chaîne accentuée") << "s" << "" << "Langue" << QVariant(QStringLiteral("Bélier ☉ FRA")) << "";
    QTest::addRow("chaîne à virgules") << "s" << "" << "FmEtreItemsNom" << QVariant(QStringLiteral("a, b,c")) << "";
    QTest::addRow("chaîne sur deux lignes") << "s" << "" << "FmEtreItemsPre" << QVariant(QStringLiteral("Jean\nMarie\r\n")) << "";
    // Text starting with @ looks like QSettings' own typed encodings, so this row checks that it
    // still reads back as the same plain string.
    QTest::addRow("chaîne commençant par @") << "s" << "" << "WarningGdePol" << QVariant(QStringLiteral("@ByteArray(x)")) << "";
    QTest::addRow("chaîne vide") << "s" << "" << "ExpExcelPath" << QVariant(QString()) << "";
    QTest::addRow("chaîne avec = et ;") << "s" << "Font/TextImp/Theme" << "Name" << QVariant(QStringLiteral("a=b;c # d")) << "";
    QTest::addRow("entier négatif") << "i" << "" << "PassTolLent" << QVariant(-5) << "PassTolLent=-5";
    QTest::addRow("entier maximal") << "i" << "Dimension/Ecran" << "DmZodRayInt" << QVariant(INT32_MAX) << "DmZodRayInt=2147483647";
    QTest::addRow("entier minimal") << "i" << "Dimension/Ecran" << "DmZodLarge" << QVariant(INT32_MIN) << "DmZodLarge=-2147483648";
    QTest::addRow("booléen vrai") << "b" << "" << "AppShowHint" << QVariant(true) << "AppShowHint=1";
    QTest::addRow("booléen faux") << "b" << "PointVisible/Astre/Natal" << "plSol" << QVariant(false) << "plSol=0";
    // Reals are stored as binary: only the "@ByteArray(" prefix is checked in the file, and the
    // exact 8 bytes are compared after reading.
    QTest::addRow("réel un tiers") << "r" << "" << "DateAlpha" << QVariant(std::bit_cast<quint64>(1.0 / 3.0)) << "DateAlpha=@ByteArray(";
    QTest::addRow("réel date") << "r" << "" << "DateGamma" << QVariant(std::bit_cast<quint64>(38718.5)) << "";
    // Reals are carried as 64-bit patterns so that -0.0, which equals 0.0, and NaN, which equals
    // nothing, are still compared exactly.
    QTest::addRow("réel -0") << "r" << "" << "DateOmega" << QVariant(std::bit_cast<quint64>(-0.0)) << "";
    QTest::addRow("réel dénormal") << "r" << "" << "R1" << QVariant(std::bit_cast<quint64>(std::numeric_limits<double>::denorm_min())) << "";
    QTest::addRow("réel maximal") << "r" << "" << "R2" << QVariant(std::bit_cast<quint64>(DBL_MAX)) << "";
    QTest::addRow("réel infini") << "r" << "" << "R3" << QVariant(std::bit_cast<quint64>(-std::numeric_limits<double>::infinity())) << "";
    // A NaN given directly as a bit pattern: the round trip must keep every bit, not just produce
    // some NaN.
    QTest::addRow("réel NaN avec charge") << "r" << "" << "R4" << QVariant(quint64(0x7FF80000DEADBEEFull)) << "";
    QTest::addRow("couleur identifiée") << "c" << "Couleur/Ecran" << "FondThmColor" << QVariant(clGray.valeur) << "FondThmColor=clGray";
    QTest::addRow("couleur hexadécimale") << "c" << "Couleur/Papier" << "FondThmColor" << QVariant(0x00123456u) << "FondThmColor=$00123456";
    QTest::addRow("couleur système") << "c" << "" << "InspecGdColor" << QVariant(clBtnFace.valeur) << "InspecGdColor=clBtnFace";
    // 0xFF00001F is past the last system index, so it has no identifier and is written in hex like
    // a plain colour.
    QTest::addRow("système sans identifiant") << "c" << "Font/Color/Ecran" << "LbSol" << QVariant(0xFF00001Fu) << "LbSol=$FF00001F";
    QTest::addRow("couleur aucune") << "c" << "Font/Color/Ecran/sgBel" << "LbLun" << QVariant(clNone.valeur) << "LbLun=clNone";
    QTest::addRow("couleur minuscules hexa") << "c" << "Trait/Color/Ecran" << "TtZod" << QVariant(0x00ABCDEFu) << "TtZod=$00ABCDEF";
}

void FmRegTest::relectureIdentique()
{
    QFETCH(QString, type);
    QFETCH(QString, cle);
    QFETCH(QString, nom);
    QFETCH(QVariant, valeur);
    QFETCH(QString, ligne);
    BacASable m;
    const TFmReg ecriture;
    // The type letter chooses both the write method here and the matching read method below.
    const char t = type.at(0).toLatin1();
    switch (t) {
    case 's': QVERIFY(ecriture.EcrireChaine(cle, nom, valeur.toString())); break;
    case 'i': QVERIFY(ecriture.EcrireEntier(cle, nom, valeur.toInt())); break;
    case 'b': QVERIFY(ecriture.EcrireBooleen(cle, nom, valeur.toBool())); break;
    case 'r': QVERIFY(ecriture.EcrireReel(cle, nom, std::bit_cast<double>(valeur.toULongLong()))); break;
    case 'c': QVERIFY(ecriture.EcrireCouleur(cle, nom, TCouleur{valeur.toUInt()})); break;
    }
    // An empty "ligne" skips the file check; otherwise the exact text must appear in the file,
    // e.g. "PassTolLent=-5" for -5.
    if (!ligne.isEmpty())
        QVERIFY2(m.Contenu().contains(ligne), qPrintable(m.Contenu()));

    // The next run: a copy of the file, which nothing in this process has read yet.
    const QString copie = m.dossier.filePath(QStringLiteral("suivant.ini"));
    QVERIFY(QFile::copy(m.fichier, copie));
    const TFmReg lecture(copie);
    // The defaults passed below ("?", 12345, the opposite boolean, 12345.0, clMaroon) differ from
    // every row's value, so a read that fell back to its default cannot pass.
    QVERIFY(lecture.ValeurExiste(cle, nom));
    switch (t) {
    case 's': QCOMPARE(lecture.LireChaine(cle, nom, QStringLiteral("?")), valeur.toString()); break;
    case 'i': QCOMPARE(lecture.LireEntier(cle, nom, 12345), valeur.toInt()); break;
    case 'b': QCOMPARE(lecture.LireBooleen(cle, nom, !valeur.toBool()), valeur.toBool()); break;
    case 'r': {
        const double lu = lecture.LireReel(cle, nom, 12345.0);
        // Compared as bit patterns so the sign of -0.0 and the NaN's payload must survive.
        QCOMPARE(std::bit_cast<quint64>(lu), valeur.toULongLong());
        // Exactly 8 bytes, little-endian, as stored.
        QSettings brut(copie, QSettings::IniFormat);
        // An empty key means a top-level name, so the raw path is the name alone; otherwise key
        // and name are joined with '/'.
        QCOMPARE(brut.value(cle.isEmpty() ? nom : cle + '/' + nom).toByteArray(), OctetsLE(valeur.toULongLong()));
        break;
    }
    case 'c': QCOMPARE(lecture.LireCouleur(cle, nom, clMaroon).valeur, valeur.toUInt()); break;
    }
    // A successful write and read must leave nothing in the log.
    QVERIFY2(m.LignesJournal().isEmpty(), qPrintable(m.LignesJournal().join('\n')));
}

// A file as an earlier run left it, written by hand here.
void FmRegTest::encodagesAnterieurs()
{
    BacASable m;
    // Nested keys sit in their first-level section with backslash-separated parts, so
    // "Aspect/Orbe/Natal" with name apTrigone is read from [Aspect] Orbe\Natal\apTrigone.
    m.Ecrire("[General]\n"
             "DateAlpha=@ByteArray(\\0\\0\\0\\0\\0\\0\\xf0?)\n"
             "IdEtre=42\n"
             "InspecVis=1\n"
             "Langue=FRA\n"
             "InspecGdColor=$00FF0000\n"
             "[Aspect]\n"
             "Orbe\\Natal\\apTrigone=7\n");
    const TFmReg reg;
    QCOMPARE(reg.LireReel("", "DateAlpha", 0.0), 1.0);
    QCOMPARE(reg.LireEntier("", "IdEtre", 0), 42);
    QCOMPARE(reg.LireBooleen("", "InspecVis", false), true);
    QCOMPARE(reg.LireChaine("", "Langue", "*"), QStringLiteral("FRA"));
    // "$00FF0000" reads as clBlue: the hex text uses the same layout as TCouleur, with red in the
    // low byte and blue in the third byte.
    QCOMPARE(reg.LireCouleur("", "InspecGdColor", clBtnFace), clBlue);
    QCOMPARE(reg.LireEntier("Aspect/Orbe/Natal", "apTrigone", 8), 7);
}

void FmRegTest::valeursIllisibles_data()
{
    QTest::addColumn<QByteArray>("ligne");  // under [General]
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("methode");

    QTest::addRow("entier textuel") << QByteArray("V=abc") << "i" << "LireEntier";
    QTest::addRow("entier suivi de texte") << QByteArray("V=12x") << "i" << "LireEntier";
    QTest::addRow("entier décimal à virgule") << QByteArray("V=1.5") << "i" << "LireEntier";
    // 99999999999 does not fit in the 32-bit result, so it must be refused rather than wrapped.
    QTest::addRow("entier trop grand") << QByteArray("V=99999999999") << "i" << "LireEntier";
    QTest::addRow("entier vide") << QByteArray("V=") << "i" << "LireEntier";
    QTest::addRow("entier binaire") << QByteArray("V=@ByteArray(\\x1\\0\\0\\0)") << "i" << "LireEntier";
    // QSettings reads an unquoted "1,2" as a list, which is not an integer.
    QTest::addRow("entier en liste") << QByteArray("V=1,2") << "i" << "LireEntier";
    // Booleans are stored as integers (AppShowHint=1), so the words "true" and "oui" are refused.
    QTest::addRow("booléen textuel") << QByteArray("V=true") << "b" << "LireBooleen";
    QTest::addRow("booléen oui") << QByteArray("V=oui") << "b" << "LireBooleen";
    // A real must be exactly 8 bytes: 4, 9 and 0 bytes are refused, and so is decimal text.
    QTest::addRow("réel de 4 octets") << QByteArray("V=@ByteArray(\\0\\0\\x80?)") << "r" << "LireReel";
    QTest::addRow("réel de 9 octets") << QByteArray("V=@ByteArray(\\0\\0\\0\\0\\0\\0\\xf0?\\0)") << "r" << "LireReel";
    QTest::addRow("réel vide") << QByteArray("V=@ByteArray()") << "r" << "LireReel";
    QTest::addRow("réel en texte") << QByteArray("V=29221.5") << "r" << "LireReel";
    QTest::addRow("couleur inconnue") << QByteArray("V=clBleu") << "c" << "LireCouleur";
    // Colour identifiers must match with exact case.
    QTest::addRow("couleur de casse différente") << QByteArray("V=clblue") << "c" << "LireCouleur";
    QTest::addRow("couleur hexa fautive") << QByteArray("V=$GG0000") << "c" << "LireCouleur";
    QTest::addRow("couleur de 9 chiffres") << QByteArray("V=$123456789") << "c" << "LireCouleur";
    QTest::addRow("couleur dollar seul") << QByteArray("V=$") << "c" << "LireCouleur";
    // 4294967296 is 2^32, one past the largest 32-bit value.
    QTest::addRow("couleur hors 32 bits") << QByteArray("V=4294967296") << "c" << "LireCouleur";
    QTest::addRow("couleur binaire") << QByteArray("V=@ByteArray(clRed)") << "c" << "LireCouleur";
    QTest::addRow("chaîne binaire") << QByteArray("V=@ByteArray(FRA)") << "s" << "LireChaine";
    QTest::addRow("chaîne en variant") << QByteArray("V=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x3QPoint)") << "s" << "LireChaine";
}

void FmRegTest::valeursIllisibles()
{
    QFETCH(QByteArray, ligne);
    QFETCH(QString, type);
    QFETCH(QString, methode);
    BacASable m;
    m.Ecrire("[General]\n" + ligne + "\n");
    const TFmReg reg;
    switch (type.at(0).toLatin1()) {
    case 'i': QCOMPARE(reg.LireEntier("", "V", 77), 77); break;
    case 'b':
        // For booleans the default is tried both ways, so each read can only pass if the stored
        // value is ignored in favour of whichever default was passed.
        QCOMPARE(reg.LireBooleen("", "V", true), true);
        QCOMPARE(reg.LireBooleen("", "V", false), false);
        break;
    case 'r': QCOMPARE(reg.LireReel("", "V", 29221.5), 29221.5); break;
    case 'c': QCOMPARE(reg.LireCouleur("", "V", clTeal), clTeal); break;
    case 's': QCOMPARE(reg.LireChaine("", "V", "*"), QStringLiteral("*")); break;
    }
    // The log line names the reading method in brackets and the value name in French quotes, e.g.
    // "[TFmReg.LireEntier] Valeur « V » illisible".
    QVERIFY2(m.JournalContient("[TFmReg." + methode + "] Valeur « V » illisible"), qPrintable(m.LignesJournal().join('\n')));
    // Never a message box for a value that cannot be read.
    QVERIFY(m.messagerie.vus.empty());
}

void FmRegTest::lecturesAdmises_data()
{
    QTest::addColumn<QByteArray>("ligne");
    QTest::addColumn<QString>("type");
    QTest::addColumn<qlonglong>("attendu");

    // Any non-zero integer reads as true, including 5 and -1.
    QTest::addRow("booléen 5") << QByteArray("V=5") << "b" << 1LL;
    QTest::addRow("booléen -1") << QByteArray("V=-1") << "b" << 1LL;
    QTest::addRow("booléen 0") << QByteArray("V=0") << "b" << 0LL;
    // The quotes make QSettings keep the blanks, so LireEntier itself must trim " 12 " to 12.
    QTest::addRow("entier entouré de blancs") << QByteArray("V=\" 12 \"") << "i" << 12LL;
    QTest::addRow("couleur $ bleu") << QByteArray("V=$00FF0000") << "c" << qlonglong(clBlue.valeur);
    // A short hex form is accepted: $ff is 0x000000FF, which is clRed because red sits in the low
    // byte.
    QTest::addRow("couleur $ court") << QByteArray("V=$ff") << "c" << qlonglong(clRed.valeur);
    // Hex is also accepted with a 0x prefix, and so is plain decimal: 16711680 is 0x00FF0000,
    // clBlue.
    QTest::addRow("couleur 0x") << QByteArray("V=0xFF0000") << "c" << qlonglong(clBlue.valeur);
    QTest::addRow("couleur décimale") << QByteArray("V=16711680") << "c" << qlonglong(clBlue.valeur);
    // System colours may come as signed decimal: -16777211 is 0xFF000005 in 32-bit two's
    // complement, read as clWindow; 4278190088 is the unsigned 0xFF000008, clWindowText.
    QTest::addRow("couleur système décimale négative") << QByteArray("V=-16777211") << "c" << qlonglong(clWindow.valeur);
    QTest::addRow("couleur système décimale") << QByteArray("V=4278190088") << "c" << qlonglong(clWindowText.valeur);
    QTest::addRow("couleur identifiant système") << QByteArray("V=clInfoBk") << "c" << qlonglong(clInfoBk.valeur);
}

void FmRegTest::lecturesAdmises()
{
    QFETCH(QByteArray, ligne);
    QFETCH(QString, type);
    QFETCH(qlonglong, attendu);
    BacASable m;
    m.Ecrire("[General]\n" + ligne + "\n");
    const TFmReg reg;
    switch (type.at(0).toLatin1()) {
    // The default is the opposite of the expected value, so a fallback would fail.
    case 'b': QCOMPARE(reg.LireBooleen("", "V", !attendu), attendu != 0); break;
    case 'i': QCOMPARE(qlonglong(reg.LireEntier("", "V", -1)), attendu); break;
    case 'c': QCOMPARE(qlonglong(reg.LireCouleur("", "V", clMaroon).valeur), attendu); break;
    }
    // Accepted forms are not logged as unreadable.
    QVERIFY(m.LignesJournal().isEmpty());
}

void FmRegTest::fichierIllisible()
{
    BacASable m;
    QByteArray junk;
    // The 4096 bytes follow header lines that are malformed in themselves: an unclosed section, a
    // 2-byte real, a backslash name and an empty name.
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 7919) & 0xFF));
    m.Ecrire("[General\nDateAlpha=@ByteArray(\\0\\0)\n\\x=\n[[]]\n=\n" + junk);
    const TFmReg reg;
    QCOMPARE(reg.LireReel("", "DateAlpha", 29221.5), 29221.5);
    QCOMPARE(reg.LireEntier("Dimension/Ecran", "DmZodRayInt", 75), 75);
    QCOMPARE(reg.LireChaine("", "Langue", "*"), QStringLiteral("*"));
    // The file can still be written, and the value then reads back.
    QVERIFY(reg.EcrireEntier("", "IdEtre", 3));
    QCOMPARE(reg.LireEntier("", "IdEtre", 0), 3);
    // Not a settings file: reported once on screen, and kept aside before the write.
    QCOMPARE(m.messagerie.vus.size(), 1);
    // The copy set aside is named after the store with an ".illisible-" suffix; exactly one must
    // exist.
    QCOMPARE(QDir(m.dossier.path()).entryList({"k.ini.illisible-*"}, QDir::Files).size(), 1);
}

void FmRegTest::magasinInutilisable_data()
{
    QTest::addColumn<QString>("cas");
    QTest::addColumn<bool>("inscriptible");
    // A text file that is not a settings file can be replaced, so writes succeed after a warning;
    // a directory or /dev/zero cannot be replaced, so writes fail with an error.
    QTest::addColumn<int>("typeMessage");
    QTest::addRow("bruit binaire") << "bruit" << true << int(TypeMessage::Avertissement);
    QTest::addRow("texte qui n'est pas de l'UTF-8") << "latin1" << true << int(TypeMessage::Avertissement);
    QTest::addRow("dossier") << "dossier" << false << int(TypeMessage::Erreur);
    QTest::addRow("/dev/zero") << "zero" << false << int(TypeMessage::Erreur);
    QTest::addRow("lien vers /dev/zero") << "lienzero" << false << int(TypeMessage::Erreur);
}

// A store that is not a settings file is never taken for a first start silently, nor
// written over: defaults, one box, log lines, and the old file kept aside.
void FmRegTest::magasinInutilisable()
{
    QFETCH(QString, cas);
    QFETCH(bool, inscriptible);
    QFETCH(int, typeMessage);
    BacASable m;
    QByteArray original;
    if (cas == "bruit") {
        for (int i = 0; i < 3000; ++i)
            original.append(char((i * 2654435761u) >> 13));
        // The noise starts like a settings file with a [General] section, and a NUL byte at offset
        // 40 keeps it from being read as text.
        original.replace(0, 12, "[General]\nL=");
        original[40] = '\0';
        m.Ecrire(original);
    } else if (cas == "latin1") {
        // \xe8 alone is not valid UTF-8, so a file that is otherwise well formed is still refused.
        original = "[General]\nLangue=FRA\nVille=Gen\xe8ve\n";
        m.Ecrire(original);
    } else if (cas == "dossier") {
        QVERIFY(QDir().mkpath(m.fichier));
    } else if (cas == "zero") {
        // /dev/zero is reached through RedirigerMagasin here, and in the last case through a
        // symbolic link at the store's own path.
        TFmReg::RedirigerMagasin(QStringLiteral("/dev/zero"));
    } else {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m.fichier));
    }
    const TFmReg reg;
    // The same report as text, for the command line, neither shown nor logged.
    QVERIFY(reg.ProblemeMagasin().contains(QStringLiteral("Fichier de réglages illisible")));
    QVERIFY(m.messagerie.vus.empty());
    QVERIFY(!m.JournalContient(QStringLiteral("Fichier de réglages illisible")));
    // The first read is what reports the problem: defaults come back, and only then do one box and
    // one log line appear.
    QCOMPARE(reg.LireChaine("", "Langue", "*"), QStringLiteral("*"));
    QCOMPARE(reg.LireEntier("", "IdEtre", -1), -1);
    QCOMPARE(m.messagerie.vus.size(), 1);
    QCOMPARE(int(m.messagerie.vus.front().type), typeMessage);
    QVERIFY2(m.messagerie.vus.front().texte.contains(QStringLiteral("Fichier de réglages illisible")),
             qPrintable(m.messagerie.vus.front().texte));
    QVERIFY(m.JournalContient(QStringLiteral("Fichier de réglages illisible")));

    // EcrireEntier's result tells whether the value reached the file: true once the text store has
    // been set aside, false for a directory or a device.
    QCOMPARE(reg.EcrireEntier("", "IdEtre", 7), inscriptible);
    // Still one box, whatever the writes.
    QCOMPARE(reg.EcrireEntier("", "IdEtre", 8), inscriptible);
    QCOMPARE(m.messagerie.vus.size(), 1);
    const QStringList deCote = QDir(m.dossier.path()).entryList({"k.ini.illisible-*"}, QDir::Files);
    if (inscriptible) {
        QCOMPARE(reg.LireEntier("", "IdEtre", -1), 8);
        QCOMPARE(deCote.size(), 1);
        QFile f(m.dossier.filePath(deCote.front()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), original);
        // After the rewrite the file holds only what was written since; the original bytes survive
        // only in the copy.
        QVERIFY(!m.Contenu().contains(QStringLiteral("Langue")));
        QVERIFY(m.JournalContient(QStringLiteral("conservé sous")));
    } else {
        QCOMPARE(reg.LireEntier("", "IdEtre", -1), -1);
        QVERIFY(deCote.isEmpty());
        // A failed write logs the write-error text, and a directory at the store's path is left in
        // place.
        QVERIFY(m.JournalContient(QStringLiteral("Erreur d'écriture dans la base de registres. ")));
        if (cas == "dossier")
            QVERIFY(QFileInfo(m.fichier).isDir());
    }
}

// Checked at start-up before a presenter exists, the report waits for one: the box
// is shown when the store is checked again, and only once.
void FmRegTest::verifierMagasin()
{
    BacASable m;
    // The explicit length of 10 keeps the leading NUL byte and the bytes after it.
    m.Ecrire(QByteArray("\0\1\2binaire", 10));
    // With no presenter installed, the first check can only log.
    InstallerMessagerie(nullptr);
    TFmReg().VerifierMagasin();
    QVERIFY(m.JournalContient(QStringLiteral("Fichier de réglages illisible")));
    InstallerMessagerie(&m.messagerie);
    TFmReg().VerifierMagasin();
    TFmReg().VerifierMagasin();
    // The report held back from the first check appears at the next one, and the third check shows
    // nothing more.
    QCOMPARE(m.messagerie.vus.size(), 1);
    // Logged once, not at every check.
    int n = 0;
    for (const QString& l : m.LignesJournal())
        n += l.contains(QStringLiteral("Fichier de réglages illisible")) ? 1 : 0;
    QCOMPARE(n, 1);
}

// A malformed text store is rewritten with what could be read: a copy of it is kept.
void FmRegTest::copieAvantReecriture()
{
    BacASable m;
    const QByteArray original("[General\nLangue=ENG\n[Autre]\nA=1\n=\n");
    m.Ecrire(original);
    QVERIFY(TFmReg().EcrireEntier("", "IdEtre", 5));
    // The second write makes no second copy, because the first rewrite left a well-formed store.
    QVERIFY(TFmReg().EcrireEntier("", "IdEtre", 6));
    const QStringList copies = QDir(m.dossier.path()).entryList({"k.ini.illisible-*"}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QFile f(m.dossier.filePath(copies.front()));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), original);
    QCOMPARE(TFmReg().LireEntier("", "IdEtre", 0), 6);
}

namespace {
// Collects the text of every Qt message while installed, so the test can see exactly what Qt
// emitted during the reads.
QStringList g_messagesQt;
void RetientMessage(QtMsgType, const QMessageLogContext&, const QString& m)
{
    g_messagesQt << m;
}
} // namespace

// A stored value of a type the store does not know: default and a log line, and not a
// word of Qt's on standard error; other messages still reach the handler.
void FmRegTest::typeInconnu()
{
    BacASable m;
    // V holds a @Variant of a type unknown to the store; W is an ordinary value in the same
    // section and must still read.
    m.Ecrire("[General]\nV=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x0cTypeInconnu\\0)\nW=12\n");
    g_messagesQt.clear();
    // The previous handler is kept and put back, so later slots use it again.
    const QtMessageHandler avant = qInstallMessageHandler(RetientMessage);
    const QString v = TFmReg().LireChaine("", "V", "*");
    const qint32 w = TFmReg().LireEntier("", "W", 0);
    qWarning("autre message");
    qInstallMessageHandler(avant);
    QCOMPARE(v, QStringLiteral("*"));
    QCOMPARE(w, 12);
    // Only the test's own warning arrives: reading V produced no Qt message, and TFmReg left the
    // installed handler in place.
    QCOMPARE(g_messagesQt, QStringList{"autre message"});
    QVERIFY(m.JournalContient(QStringLiteral("[TFmReg.LireChaine] Valeur « V » illisible")));
}

void FmRegTest::echecEcriture_data()
{
    QTest::addColumn<QString>("cas");
    QTest::addRow("dossier parent qui est un fichier") << "parent";
    QTest::addRow("chemin qui est un dossier") << "dossier";
    QTest::addRow("fichier en lecture seule") << "lectureseule";
}

void FmRegTest::echecEcriture()
{
    QFETCH(QString, cas);
    BacASable m;
    QString cible;
    if (cas == "parent") {
        // A plain file named "bloc" makes "bloc/k.ini" impossible to create.
        const QString bloc = m.dossier.filePath("bloc");
        QFile f(bloc);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        cible = bloc + "/k.ini";
    } else if (cas == "dossier") {
        cible = m.dossier.filePath("dossier.ini");
        QVERIFY(QDir().mkpath(cible));
    } else {
        // The super-user bypasses permission bits, so the write would not fail there.
        if (::geteuid() == 0)
            QSKIP("file permissions do not bind the super-user");
        cible = m.dossier.filePath("ro.ini");
        QFile f(cible);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[General]\nLangue=FRA\n");
        f.close();
        // Nobody may write the file, but it still holds Langue, so the read at the end must keep
        // working.
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }
    TFmReg::RedirigerMagasin(cible);
    const TFmReg reg;
    // The caller goes on as if written; the failure is reported once and logged.
    QCOMPARE(reg.EcrireBooleen("", "InspecVis", true), false);
    QCOMPARE(m.messagerie.vus.size(), 1);
    const MessageVu& vu = m.messagerie.vus.front();
    QVERIFY(vu.texte.startsWith(QStringLiteral("Erreur d'écriture dans la base de registres.\n")));
    // Longer than TexteErreurEcritureRegistre alone, so details about the failure follow the
    // heading line.
    QVERIFY(vu.texte.size() > QString::fromUtf8(TexteErreurEcritureRegistre).size());
    QCOMPARE(int(vu.type), int(TypeMessage::Erreur));
    QCOMPARE(int(vu.boutons), int(BoutonsMessage::Ok));
    QVERIFY(m.JournalContient(QStringLiteral("Erreur d'écriture dans la base de registres. ")));
    // Reading from the same place gives the default and no further box.
    QCOMPARE(reg.LireBooleen("", "InspecVis", false), false);
    QCOMPARE(m.messagerie.vus.size(), 1);
    if (cas == "lectureseule")
        QCOMPARE(reg.LireChaine("", "Langue", "*"), QStringLiteral("FRA"));
}

void FmRegTest::cleOuverte()
{
    BacASable m;
    m.Ecrire("[Dimension]\nEcran\\DmZodRayInt=90\nEcran\\DmZodLarge=xx\n");
    const TFmReg reg;
    // Opening an absent key still gives a CleReg, and every read through it reports the value as
    // absent.
    const CleReg absente = reg.OuvrirCle("Dimension/Papier");
    QVERIFY(!absente.Existe());
    const CleReg cle = reg.OuvrirCle("Dimension/Ecran");
    QVERIFY(cle.Existe());
    // A parent key exists even when only its sub-keys hold values.
    QVERIFY(reg.OuvrirCle("Dimension").Existe());

    qint32 v = 75;
    QVERIFY(cle.LireEntierSiPresent("DmZodRayInt", v));
    QCOMPARE(v, 90);
    v = 23;
    QVERIFY(!cle.LireEntierSiPresent("DmZodLarge", v));  // unreadable: kept, logged
    QCOMPARE(v, 23);
    // The log names the full path, with key and name joined by '/'.
    QVERIFY(m.JournalContient("[TFmReg.LireEntierSiPresent] Valeur « Dimension/Ecran/DmZodLarge » illisible"));
    v = 15;
    QVERIFY(!cle.LireEntierSiPresent("DmAspConjEsp", v));  // absent: kept
    QCOMPARE(v, 15);
    bool b = true;
    QVERIFY(!absente.LireBooleenSiPresent("X", b));
    QCOMPARE(b, true);
    // Opening a key for reading never creates it.
    QVERIFY(!m.Contenu().contains("Papier"));
}

void FmRegTest::suppression()
{
    BacASable m;
    const TFmReg reg;
    // Missing key or value: no error, and nothing is created.
    QVERIFY(reg.SupprimerValeur("Aspect/Orbe", "OrbeSpe"));
    // Deleting a value that does not exist does not create the store file.
    QVERIFY(!QFile::exists(m.fichier));
    QVERIFY(reg.EcrireChaine("", "Orientation", "orBel"));
    QVERIFY(reg.EcrireChaine("", "Langue", "FRA"));
    QVERIFY(reg.ValeurExiste("", "Orientation"));
    QVERIFY(reg.SupprimerValeur("", "Orientation"));
    QVERIFY(!reg.ValeurExiste("", "Orientation"));
    QCOMPARE(reg.LireChaine("", "Orientation", "orAsc"), QStringLiteral("orAsc"));
    QVERIFY(!m.Contenu().contains("Orientation"));
    QCOMPARE(reg.LireChaine("", "Langue", "*"), QStringLiteral("FRA"));
    // After Restaurer, Lire gives the declared default of reg::Langue, "*", as if nothing had been
    // stored.
    QVERIFY(reg.Restaurer(reg::Langue));
    QCOMPARE(reg.Lire(reg::Langue), QStringLiteral("*"));
}

void FmRegTest::chemins()
{
    BacASable m;
    const TFmReg reg;
    // A write creates every level of a deep key path, so its parents exist afterwards.
    QVERIFY(reg.EcrireEntier("Aspect/Orbe/Natal/osTrigo", "avSoleil_avLune", 3));
    QVERIFY(reg.OuvrirCle("Aspect/Orbe/Natal").Existe());
    QCOMPARE(reg.OuvrirCle("Aspect/Orbe/Natal/osTrigo").LireEntier("avSoleil_avLune", 8), 3);
    // Names are case-sensitive.
    QVERIFY(reg.Ecrire(reg::InspecVis, true));
    QCOMPARE(reg.LireBooleen("", "inspecvis", false), false);
    // Case matters in key paths as well as in names.
    QCOMPARE(reg.LireEntier("aspect/orbe/natal/osTrigo", "avSoleil_avLune", 8), 8);
}

void FmRegTest::redirection()
{
    BacASable m;
    const QString autre = m.dossier.filePath("profil.ini");
    // TFmReg with a path reads and writes that file without redirecting the default store.
    QVERIFY(TFmReg(autre).Ecrire(reg::Langue, "ENG"));
    QCOMPARE(TFmReg().Lire(reg::Langue), QStringLiteral("*"));  // the redirected store
    QCOMPARE(TFmReg(autre).Lire(reg::Langue), QStringLiteral("ENG"));
    TFmReg::RedirigerMagasin(autre);
    QCOMPARE(TFmReg().Fichier(), autre);
    QCOMPARE(TFmReg().Lire(reg::Langue), QStringLiteral("ENG"));
    // An empty path ends the redirection, and the default store is the user's again.
    TFmReg::RedirigerMagasin(QString());
    QCOMPARE(TFmReg().Fichier(), TFmReg::FichierMagasinUtilisateur());
    // The user's store is Kelvarinth.ini in the generic config location, which initTestCase
    // switched to test mode.
    QCOMPARE(TFmReg::FichierMagasinUtilisateur(),
             QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Kelvarinth.ini");
}

void FmRegTest::verifierFichier()
{
    BacASable m;
    // VerifierFichier returns an empty string for a usable file; otherwise the text starts with
    // the kind of problem. An empty path counts as not found.
    QVERIFY(TFmReg::VerifierFichier(m.fichier).startsWith("Fichier de réglages introuvable"));
    QVERIFY(TFmReg::VerifierFichier(QString()).startsWith("Fichier de réglages introuvable"));
    QVERIFY(TFmReg::VerifierFichier(m.dossier.path()).contains("est un dossier"));
    m.Ecrire("[General]\nLangue=ENG\n");
    QCOMPARE(TFmReg::VerifierFichier(m.fichier), QString());
    // ProblemeMagasin reports nothing when the default store passes VerifierFichier.
    QCOMPARE(TFmReg().ProblemeMagasin(), QString());
    // Malformed: an unclosed section, an empty name and control bytes.
    m.Ecrire("[General\n=\n\x01\x02");
    QVERIFY(TFmReg::VerifierFichier(m.fichier).startsWith("Fichier de réglages mal formé"));
    QVERIFY(TFmReg::VerifierFichier("/dev/zero").contains("n'est pas un fichier ordinaire"));
    // 14 bytes: the NUL and 0xff inside the value make the file unreadable as text, which is
    // reported as "illisible" rather than "mal formé".
    m.Ecrire(QByteArray("[General]\nA=\0\xff", 14));
    QVERIFY(TFmReg::VerifierFichier(m.fichier).startsWith("Fichier de réglages illisible"));
}

QTEST_GUILESS_MAIN(FmRegTest)
#include "fmreg_test.moc"
