// The exchange tables' own reader against files of an independent writer
// (tests/fixtures/paradox/ecrit_paradox.py), and the pxlib writer read back by both the
// reader and pxlib itself.
#include "data/echange/paradox.h"
#include "data/echange/pxecrivain.h"
#include "data/fieldtypes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

extern "C" {
#include <paradox.h>
}

using namespace kelvarinth;

namespace {

// Builds a path under the PARADOX_FIXTURES directory fixed at build time. Each case folder holds
// its own ExpEtre2.DB unless another file name is given.
QString Fixture(const QString& dossier, const QString& nom = QStringLiteral("ExpEtre2.DB"))
{
    return QStringLiteral(PARADOX_FIXTURES "/") + dossier + QLatin1Char('/') + nom;
}

// The characters Windows-1252 places in bytes 0x80–0x9F, one byte each in that code page. They
// tell cp1252 apart from Latin-1, which has control codes in that range.
const QString Seuls1252 = QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");

// The expected memo of row 0: the cp1252-only characters followed by accented text, cut to exactly
// 160 characters.
QString Memo160()
{
    QString s = Seuls1252;
    for (int i = 0; i < 20; ++i)
        s += QString::fromUtf8(" l'été à Noël ");
    return s.left(160);
}

// 100 copies of a 42-character line give 4200 characters, cut to 3000; the text carries
// guillemets, braces and a backslash.
QString Memo3000()
{
    QString s;
    for (int i = 0; i < 100; ++i)
        s += QString::fromUtf8("Ligne d'été, « guillemets » {accolades} \\ ");
    return s.left(3000);
}

// Builds an expected timestamp through DateHeure, with the time parts defaulting to zero.
QDateTime Ts(int a, int m, int j, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return DateHeure(QDate(a, m, j), QTime(h, mi, s, ms));
}

} // namespace

class ParadoxTest : public QObject {
    Q_OBJECT

private slots:
    // The same three records are expected from both files, one at level 7 and one at level 5 with
    // small blocks under a lowercase file name.
    void LitJeuValide_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::newRow("niveau 7") << Fixture(QStringLiteral("valide"));
        QTest::newRow("niveau 5, petits blocs") << Fixture(QStringLiteral("casse"), QStringLiteral("expetre2.db"));
    }

    void LitJeuValide()
    {
        QFETCH(QString, fichier);
        const TablePx t = TablePx::Ouvre(fichier);
        QCOMPARE(t.NombreEnregistrements(), 3);
        QCOMPARE(t.CodePage(), 1252);
        // Names are looked up in varied case (NOM, prenom), and the check below requires them all
        // to resolve.
        const int nom = t.Colonne(QStringLiteral("NOM")), prenom = t.Colonne(QStringLiteral("prenom"));
        const int tu = t.Colonne(QStringLiteral("TpsUniversel")), tl = t.Colonne(QStringLiteral("TpsLegal"));
        const int com = t.Colonne(QStringLiteral("Commentaire")), id = t.Colonne(QStringLiteral("IdEtre"));
        const int nord = t.Colonne(QStringLiteral("NatLatNord")), est = t.Colonne(QStringLiteral("NatLongEst"));
        const int groupe = t.Colonne(QStringLiteral("IdGroupe"));
        QVERIFY(nom >= 0 && prenom >= 0 && tu >= 0 && com >= 0 && groupe >= 0);
        // An unknown column gives -1 rather than throwing.
        QCOMPARE(t.Colonne(QStringLiteral("Absente")), -1);
        QCOMPARE(t.Valeur(0, id).toInt(), 7);
        QCOMPARE(t.Valeur(0, nom).toString(), QStringLiteral("D'ARTAGNAN"));
        QCOMPARE(t.Valeur(0, prenom).toString(), QString::fromUtf8("Élodie"));
        // Timestamps keep their seconds and, in row 2, their milliseconds (500).
        QCOMPARE(t.Valeur(0, tu).toDateTime(), Ts(1850, 3, 4, 10, 20, 39));
        QCOMPARE(t.Valeur(0, tl).toDateTime(), Ts(1850, 3, 4, 10, 30));
        QCOMPARE(t.Valeur(0, com).toString(), Memo160());
        QCOMPARE(t.Valeur(0, groupe).toInt(), 3);
        QCOMPARE(t.Valeur(1, nom).toString(), QString::fromUtf8("Œuvre"));
        QCOMPARE(t.Valeur(1, tu).toDateTime(), Ts(1600, 1, 1, 12));
        // An empty field reads as a null QVariant, not as zero or an empty string.
        QVERIFY(t.Valeur(1, tl).isNull());
        QCOMPARE(t.Valeur(1, com).toString(), Memo3000());
        QVERIFY(t.Valeur(1, groupe).isNull());
        // Logical fields come back as booleans.
        QCOMPARE(t.Valeur(1, nord).toBool(), true);
        QCOMPARE(t.Valeur(1, est).toBool(), false);
        QCOMPARE(t.Valeur(2, tu).toDateTime(), Ts(1999, 12, 31, 22, 59, 59, 500));
        QVERIFY(t.Valeur(2, com).isNull());
        QVERIFY(t.Valeur(2, t.Colonne(QStringLiteral("Pseudo"))).isNull());
    }

    void ColonnesParNom()
    {
        // This fixture stores its fields in another order, with RevPays first, so values must be
        // found by name and not by position.
        const TablePx inv = TablePx::Ouvre(Fixture(QStringLiteral("colonnes_inversees")));
        QCOMPARE(inv.Champs().first().nom, QStringLiteral("RevPays"));
        QCOMPARE(inv.Valeur(0, inv.Colonne(QStringLiteral("Nom"))).toString(), QStringLiteral("D'ARTAGNAN"));
        QCOMPARE(inv.Valeur(1, inv.Colonne(QStringLiteral("Commentaire"))).toString(), Memo3000());
        // A table lacking a column still opens: the absent column gives -1 and the others read
        // normally.
        const TablePx man = TablePx::Ouvre(Fixture(QStringLiteral("colonnes_manquantes")));
        QCOMPARE(man.Colonne(QStringLiteral("Pseudo")), -1);
        QCOMPARE(man.Valeur(2, man.Colonne(QStringLiteral("Prenom"))).toString(), QString::fromUtf8("Seán"));
    }

    // Each folder holds one broken ExpEtre2.DB; the second column is a fragment the error text
    // must contain.
    void RefuseFichierMalsain_data()
    {
        QTest::addColumn<QString>("dossier");
        QTest::addColumn<QString>("raison");
        QTest::newRow("données tronquées") << "tronque_donnees" << "tronqué";
        QTest::newRow("en-tête tronqué") << "tronque_entete" << "en-tête";
        QTest::newRow("chaîne qui boucle") << "boucle" << "boucle";
        QTest::newRow("en-tête absurde") << "entete_absurde" << "taille d'enregistrement";
        QTest::newRow("fichier texte") << "texte" << "n'est pas une table lisible";
    }

    void RefuseFichierMalsain()
    {
        QFETCH(QString, dossier);
        QFETCH(QString, raison);
        // Opening must throw; getting past it fails the row.
        try {
            TablePx::Ouvre(Fixture(dossier));
            QFAIL("table acceptée");
        } catch (const ErreurParadox& e) {
            QVERIFY2(e.texte().contains(raison), qPrintable(e.texte()));
            // The message must name the file as well as giving the reason.
            QVERIFY(e.texte().contains(QStringLiteral("ExpEtre2.DB")));
        }
    }

    // A truncated memo is only detected when its record is read. Rows 0 and 2 still read and only
    // row 1 throws, so one bad memo does not refuse the whole table.
    void MemoTronqueRefuseSeulementSonEnregistrement()
    {
        const TablePx t = TablePx::Ouvre(Fixture(QStringLiteral("tronque_memo")));
        const int com = t.Colonne(QStringLiteral("Commentaire"));
        QCOMPARE(t.Valeur(0, com).toString(), Memo160());
        QVERIFY_THROWS_EXCEPTION(ErreurParadox, t.Valeur(1, com));
        QVERIFY(t.Valeur(2, com).isNull());
    }

    // Only the .DB is copied, with no .MB beside it. Opening still succeeds and only reading a
    // memo throws, while other columns of the same row read normally.
    void MemoSansFichierMb()
    {
        QTemporaryDir d;
        QVERIFY(QFile::copy(Fixture(QStringLiteral("valide")), d.filePath(QStringLiteral("ExpEtre2.DB"))));
        const TablePx t = TablePx::Ouvre(d.filePath(QStringLiteral("ExpEtre2.DB")));
        QVERIFY_THROWS_EXCEPTION(ErreurParadox, t.Valeur(0, t.Colonne(QStringLiteral("Commentaire"))));
        QCOMPARE(t.Valeur(0, t.Colonne(QStringLiteral("Nom"))).toString(), QStringLiteral("D'ARTAGNAN"));
    }

    // Each row is a 10-byte memo pointer: bytes 0–3 hold the address and bytes 4–7 the length,
    // least significant byte first, and the last two bytes stay zero. The row names say what each
    // bad pointer aims at.
    void PointeursMemoHostiles_data()
    {
        QTest::addColumn<QByteArray>("pointeur");
        // For example, adresse 0x1040 gives the bytes 40 10 00 00.
        auto p = [](quint32 adresse, quint32 longueur) {
            QByteArray b(10, 0);
            for (int i = 0; i < 4; ++i) {
                b[i] = char(adresse >> (8 * i));
                b[4 + i] = char(longueur >> (8 * i));
            }
            return b;
        };
        QTest::newRow("bloc d'en-tête") << p(0x00FF, 10);
        QTest::newRow("hors du fichier") << p(0x100000FF, 10);
        QTest::newRow("longueur énorme") << p(0x20FF, 0xFFFFFFF0u);
        QTest::newRow("index partagé 64") << p(0x1040, 160);
        QTest::newRow("longueur différente") << p(0x20FF, 2999);
        QTest::newRow("entrée vide") << p(0x1001, 16);
    }

    // Each pointer is read against the valid fixture's real .MB, so only the pointer is bad, and
    // LitMemoPx must throw rather than return data.
    void PointeursMemoHostiles()
    {
        QFETCH(QByteArray, pointeur);
        QFile f(Fixture(QStringLiteral("valide"), QStringLiteral("ExpEtre2.MB")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray mb = f.readAll();
        QVERIFY_THROWS_EXCEPTION(ErreurParadox, LitMemoPx(mb, pointeur.constData()));
    }

    void Cp1252AllerRetour()
    {
        QString refuses;
        // é has a cp1252 byte, but Ā and the emoji do not. Both are reported in refuses and each
        // is written as one byte, so b holds one byte per character of Seuls1252 plus three. The
        // emoji counts as one byte even though it is two QChars.
        const QByteArray b = EncodeCp1252(Seuls1252 + QString::fromUtf8("é\u0100😀"), &refuses);
        QCOMPARE(b.size(), Seuls1252.size() + 3);
        QCOMPARE(refuses, QString::fromUtf8("\u0100😀"));
        // Decoding turns each refused character's byte into '?', so Ā and the emoji both come back
        // as ?.
        QCOMPARE(DecodeCp1252(b.constData(), b.size()), Seuls1252 + QString::fromUtf8("é??"));
        // Every byte from 0x80 to 0x9F that decodes to something other than '?' must encode back
        // to the same byte; bytes that decode to '?' are skipped.
        for (int c = 0x80; c < 0xA0; ++c) {
            const char o = char(c);
            const QString s = DecodeCp1252(&o, 1);
            if (s != QStringLiteral("?"))
                QCOMPARE(EncodeCp1252(s), QByteArray(1, o));
        }
    }

    // Writes four rows through EcrivainPx, then reads them back both with TablePx and directly
    // with pxlib.
    void EcritureRelue()
    {
        QTemporaryDir d;
        const QString db = d.filePath(QStringLiteral("T.DB")), mb = d.filePath(QStringLiteral("T.MB"));
        // Texte is 30 bytes wide and Note is a memo given the size 20; the fixed-size types take
        // 0.
        const QList<ColonnePx> cols = {
            {QStringLiteral("Texte"), TypePx::Alpha, 30},   {QStringLiteral("Court"), TypePx::Short, 0},
            {QStringLiteral("Entier"), TypePx::Long, 0},    {QStringLiteral("Reel"), TypePx::Number, 0},
            {QStringLiteral("Oui"), TypePx::Logical, 0},    {QStringLiteral("Moment"), TypePx::Timestamp, 0},
            {QStringLiteral("Jour"), TypePx::Date, 0},      {QStringLiteral("Heure"), TypePx::Time, 0},
            {QStringLiteral("Note"), TypePx::Memo, 20},
        };
        QList<QList<QVariant>> lignes;
        const QList<QString> memos = {QString(), QStringLiteral("court"), Memo160(), Memo3000()};
        // Row i's text is 25+i cp1252 characters plus 'x, so 27 to 30 characters long: row 3 fills
        // all 30 bytes and row 1 is null. The memos cover null, a short one, 160 and 3000
        // characters.
        for (int i = 0; i < 4; ++i)
            lignes << QList<QVariant>{i == 1 ? QVariant() : QVariant(Seuls1252.left(25 + i) + QStringLiteral("'x")),
                                      QVariant(qint32(-300 + i)),
                                      QVariant(i == 2 ? -2147483647 : qint32(i * 1000)),
                                      QVariant(i == 3 ? QVariant() : QVariant(-12.5 + i)),
                                      QVariant(i % 2 == 0),
                                      QVariant(Ts(1600 + 100 * i, 1 + i, 1, 12, i, 30, 250)),
                                      QVariant(QDate(1850, 3, 4 + i)),
                                      QVariant(QTime(23, 59, 59, i)),
                                      memos[i].isEmpty() ? QVariant() : QVariant(memos[i])};
        {
            // The writer lives in its own block, so it is closed and destroyed before the files
            // are opened for reading.
            EcrivainPx e(db, QStringLiteral("T"), cols, mb);
            for (const auto& l : lignes)
                e.Ajoute(l);
            // Too long for its field: refused before pxlib sees it.
            QList<QVariant> trop = lignes[0];
            // 31 characters, one more than Texte's 30.
            trop[0] = QString(31, QLatin1Char('a'));
            QVERIFY_THROWS_EXCEPTION(ErreurParadox, e.Ajoute(trop));
            e.Ferme();
            // The refused row is not counted, so four rows were written.
            QCOMPARE(e.Nombre(), 4);
        }
        const TablePx t = TablePx::Ouvre(db);
        QCOMPARE(t.NombreEnregistrements(), 4);
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < cols.size(); ++c) {
                QVariant attendu = lignes[i][c];
                QVariant lu = t.Valeur(i, c);
                // Short and Long columns are compared as ints, so only the value matters and not
                // the variant type the reader returns.
                if (cols[c].type == TypePx::Short || cols[c].type == TypePx::Long)
                    QCOMPARE(lu.toInt(), attendu.toInt());
                else
                    QCOMPARE(lu, attendu);
            }

        // pxlib's raw record API reads the same bytes.
        pxdoc_t* px = PX_new();
        // PX_open_file returns 0 on success.
        QVERIFY(PX_open_file(px, QFile::encodeName(db).constData()) == 0);
        QCOMPARE(PX_get_num_records(px), 4);
        QCOMPARE(QByteArray(px->px_head->px_tablename), QByteArray("T"));
        // One buffer of the table's record size is reused for every record.
        QByteArray enr(PX_get_recordsize(px), 0);
        for (int i = 0; i < 4; ++i) {
            QVERIFY(PX_get_record(px, i, enr.data()) != nullptr);
            const QByteArray attendu = lignes[i][0].isNull() ? QByteArray() : EncodeCp1252(lignes[i][0].toString());
            // Texte occupies the first 30 bytes of the record. Only the encoded text's length is
            // compared, so row 1, whose text is null, compares an empty prefix.
            QCOMPARE(QByteArray(enr.constData(), 30).left(attendu.size()), attendu);
            long v = 0;
            // Entier starts at byte 32, after 30 bytes of Texte and 2 of Court.
            QVERIFY(PX_get_data_long(px, enr.data() + 32, 4, &v) >= 0);
            QCOMPARE(qint32(v), lignes[i][2].toInt());
        }
        PX_close(px);
        PX_delete(px);
    }

    // LotFichiers writes the new files under temporary names and only puts them in place on
    // Valide.
    void LotRemplaceEnsemble()
    {
        QTemporaryDir d;
        auto ecrit = [](const QString& f, const QByteArray& b) {
            QFile o(f);
            QVERIFY(o.open(QIODevice::WriteOnly));
            o.write(b);
        };
        auto lit = [](const QString& f) {
            QFile o(f);
            return o.open(QIODevice::ReadOnly) ? o.readAll() : QByteArray("absent");
        };
        // The old table exists under a lowercase name.
        ecrit(d.filePath(QStringLiteral("expetre2.db")), "ancien");
        {
            // Left without Valide: the end of the scope must remove both temporaries and leave the
            // old file as it was.
            LotFichiers lot(d.path());
            ecrit(lot.Temporaire(QStringLiteral("ExpEtre2.DB")), "nouveau");
            ecrit(lot.Temporaire(QStringLiteral("ExpVie2.DB")), "vie");
            // Abandoned: nothing changes and no temporary file stays.
        }
        // Hidden files are listed too, so a leftover temporary would show up here.
        QCOMPARE(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("expetre2.db")});
        {
            LotFichiers lot(d.path());
            ecrit(lot.Temporaire(QStringLiteral("ExpEtre2.DB")), "nouveau");
            ecrit(lot.Temporaire(QStringLiteral("ExpVie2.DB")), "vie");
            lot.Valide();
        }
        // After Valide, the lowercase file is gone and both new tables stand under the names given
        // to Temporaire, so the old one is replaced despite the different case.
        QCOMPARE(QDir(d.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("ExpEtre2.DB"), QStringLiteral("ExpVie2.DB")}));
        // The replaced table holds the new content.
        QCOMPARE(lit(d.filePath(QStringLiteral("ExpEtre2.DB"))), QByteArray("nouveau"));
    }
};

QTEST_GUILESS_MAIN(ParadoxTest)
#include "paradox_test.moc"
