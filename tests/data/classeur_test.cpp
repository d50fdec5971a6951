// The .xlsx writer: a result table written, then read back by an independent reader
// (openpyxl), and the failures that must leave the previous workbook as it was.
#include "data/classeur.h"

#include "lecteurxlsx.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarinth;

namespace {

using test::ClasseurLu;
using test::LireClasseur;

// An unreadable or missing file gives an empty array, so an empty result also stands for "no
// file".
QByteArray Contenu(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class ClasseurTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tableau_data();
    void tableau();
    void largeurs();
    void echecs_data();
    void echecs();

private:
    // The fixture written once and read back once: the reader is a separate process.
    QTemporaryDir dossier_;
    // Filled once by initTestCase and shared by tableau and largeurs.
    ClasseurLu lu_;
};

// Headers and rows of the fixture: names that a spreadsheet would read as formulas.
static FeuilleClasseur Fixture()
{
    // Four columns; with the header and four data rows, the sheet has five rows.
    const QStringList entetes{QStringLiteral("Nom"), QStringLiteral("Date"), QStringLiteral("Longitude"),
                              QStringLiteral("N°")};
    const QList<QVariantList> lignes{
        {QStringLiteral("=SOMME(A1:A9)"), QDate(1990, 5, 17), 56.4286, 1},
        {QStringLiteral("+33 1 23 45"), QDateTime(QDate(2026, 12, 13), QTime(12, 5)), -0.25, 2},
        {QStringLiteral("-Dupont"), QTime(7, 9), 0, 3},
        {QStringLiteral("@Élodie d'Aubigné"), QVariant(), 359.999, 4},
    };
    return FeuilleTableau(entetes, lignes);
}

void ClasseurTest::initTestCase()
{
    // FichierClasseur is the workbook's file name inside the temporary folder.
    const QString chemin = dossier_.filePath(QString::fromLatin1(FichierClasseur));
    // An empty string from EcrireClasseur means success; any other string is the reason the write
    // failed.
    QCOMPARE(EcrireClasseur(chemin, Fixture()), QString());
    lu_ = LireClasseur(chemin);
    QVERIFY2(lu_.ok, qPrintable(lu_.erreur));
}

void ClasseurTest::tableau_data()
{
    QTest::addColumn<QString>("cellule");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("format");
    // cellule is "row,column", counted from 1; type is the reader's cell type (s for string, n for
    // number) and format is the cell's number format.
    QTest::newRow("en-tête") << "1,1" << "Nom" << "s" << "General";
    QTest::newRow("en-tête accentué") << "1,4" << "N°" << "s" << "General";
    // Text starting with =, + , - or @ stays a string cell with the General format instead of
    // becoming a formula or a number.
    QTest::newRow("égal") << "2,1" << "=SOMME(A1:A9)" << "s" << "General";
    QTest::newRow("plus") << "3,1" << "+33 1 23 45" << "s" << "General";
    QTest::newRow("moins") << "4,1" << "-Dupont" << "s" << "General";
    QTest::newRow("arobase apostrophe") << "5,1" << "@Élodie d'Aubigné" << "s" << "General";
    // Dates, date-times and times are written as text in day/month/year order with the text format
    // @, so the spreadsheet does not convert them.
    QTest::newRow("date") << "2,2" << "17/05/1990" << "s" << "@";
    QTest::newRow("date-heure") << "3,2" << "13/12/2026 12:05" << "s" << "@";
    QTest::newRow("heure") << "4,2" << "07:09" << "s" << "@";
    QTest::newRow("réel") << "2,3" << "56.4286" << "n" << "General";
    QTest::newRow("négatif") << "3,3" << "-0.25" << "n" << "General";
    QTest::newRow("zéro") << "4,3" << "0" << "n" << "General";
    QTest::newRow("entier") << "5,4" << "4" << "n" << "General";
}

void ClasseurTest::tableau()
{
    QFETCH(QString, cellule);
    QFETCH(QString, valeur);
    QFETCH(QString, type);
    QFETCH(QString, format);
    const ClasseurLu& l = lu_;
    QVERIFY2(l.cellules.contains(cellule), qPrintable(cellule));
    const test::CelluleLue lu = l.cellules.value(cellule);
    QCOMPARE(lu.type, type);
    // Numbers are compared as doubles and text as strings.
    if (type == QLatin1String("n"))
        QCOMPARE(lu.nombre, valeur.toDouble());
    else
        QCOMPARE(lu.valeur, valeur);
    QCOMPARE(lu.format, format);
    // A null value leaves its cell empty; nothing beyond the table.
    QVERIFY(!l.cellules.contains(QStringLiteral("5,2")));
    // 5 rows × 4 columns, less the one null cell, gives 19 cells.
    QCOMPARE(l.cellules.size(), 4 * 5 - 1);
}

void ClasseurTest::largeurs()
{
    // Widths follow the longest text in characters, not bytes: "@Élodie d'Aubigné" is 17.
    const ClasseurLu& l = lu_;
    QVERIFY(l.largeurs.value(QStringLiteral("A")) >= 17.0);
    QVERIFY(l.largeurs.value(QStringLiteral("A")) < 21.0);
    QVERIFY(l.largeurs.value(QStringLiteral("B")) >= 16.0);
    // Column B's longest text, "13/12/2026 12:05", is 16 characters, fewer than the 17 in column
    // A.
    QVERIFY(l.largeurs.value(QStringLiteral("B")) < l.largeurs.value(QStringLiteral("A")));
}

void ClasseurTest::echecs_data()
{
    QTest::addColumn<QString>("cas");
    QTest::newRow("dossier absent") << "absent";
    QTest::newRow("dossier qui est un fichier") << "fichier";
    QTest::newRow("cible qui est un dossier") << "dossier";
    QTest::newRow("texte trop long") << "long";
}

void ClasseurTest::echecs()
{
    QFETCH(QString, cas);
    // Each case gets its own folder, so the list of files left behind can be checked exactly.
    QTemporaryDir d;
    QString chemin = d.filePath(QString::fromLatin1(FichierClasseur));
    FeuilleClasseur f = Fixture();
    QByteArray avant;
    if (cas == QLatin1String("absent")) {
        // The parent folder does not exist.
        chemin = d.filePath(QStringLiteral("absent/Kelvarinth.xlsx"));
    } else if (cas == QLatin1String("fichier")) {
        QFile g(d.filePath(QStringLiteral("g")));
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.close();
        // The parent in the path is a plain file.
        chemin = d.filePath(QStringLiteral("g/Kelvarinth.xlsx"));
    } else if (cas == QLatin1String("dossier")) {
        // A folder already takes the workbook's name.
        QVERIFY(QDir(d.path()).mkdir(QString::fromLatin1(FichierClasseur)));
    } else {
        // A previous export, then a cell the format cannot hold.
        QCOMPARE(EcrireClasseur(chemin, f), QString());
        avant = Contenu(chemin);
        QVERIFY(!avant.isEmpty());
        // 40000 characters is more than the 32767 a spreadsheet cell can hold.
        f.Texte(7, 0, std::string(40000, 'x'));
    }
    const QString raison = EcrireClasseur(chemin, f);
    QVERIFY2(!raison.isEmpty(), qPrintable(cas));
    // Only the "long" case has an earlier workbook, and it must be byte for byte unchanged.
    if (!avant.isEmpty())
        QCOMPARE(Contenu(chemin), avant);
    // No temporary file stays behind.
    const QStringList restes = QDir(d.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    // Only the earlier workbook, or the plain file g, may remain; in the other cases the folder
    // holds no files.
    QCOMPARE(restes, cas == QLatin1String("long")    ? QStringList{QString::fromLatin1(FichierClasseur)}
                     : cas == QLatin1String("fichier") ? QStringList{QStringLiteral("g")}
                                                       : QStringList{});
}

QTEST_GUILESS_MAIN(ClasseurTest)
#include "classeur_test.moc"
