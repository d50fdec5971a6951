// Stored colours to Qt colours: plain colours, no colour, and the desktop's system
// colours through the palette.
#include "settings/couleurpalette.h"

#include <QGuiApplication>
#include <QtTest>

using namespace kelvarinth;

class CouleurPaletteTest : public QObject {
    Q_OBJECT

private slots:
    void texte_data();
    void texte();
    void versQColor();
    void rolesSysteme();
};

// Each row is run through the conversion both ways, so the text must name a colour uniquely and
// parse back to the same 32-bit value.
void CouleurPaletteTest::texte_data()
{
    QTest::addColumn<quint32>("valeur");
    QTest::addColumn<QString>("texte");
    QTest::addRow("gris") << clGray.valeur << "clGray";
    QTest::addRow("sans identifiant") << 0x00123456u << "$00123456";
    QTest::addRow("fenêtre") << clWindow.valeur << "clWindow";
    QTest::addRow("menu") << clMenuBar.valeur << "clMenuBar";
    QTest::addRow("aucune") << clNone.valeur << "clNone";
    QTest::addRow("défaut") << clDefault.valeur << "clDefault";
    // Index 0x19 is the one system index with no identifier (rolesSysteme expects no role for it),
    // so it falls back to the hex form, keeping the 0xFF top byte.
    QTest::addRow("index 25 sans nom") << 0xFF000019u << "$FF000019";
    QTest::addRow("bleu ciel") << 0x00F0CAA6u << "clSkyBlue";
}

void CouleurPaletteTest::texte()
{
    QFETCH(quint32, valeur);
    QFETCH(QString, texte);
    QCOMPARE(CouleurVersTexte(TCouleur{valeur}), texte);
    // The round trip requires TexteVersCouleur to accept exactly what CouleurVersTexte produced
    // for every row.
    QCOMPARE(TexteVersCouleur(texte).value().valeur, valeur);
}

void CouleurPaletteTest::versQColor()
{
    // Only the Active Base entry is set, so clWindow coming out as (1,2,3) shows that system
    // colours are looked up in the palette passed in.
    QPalette pal;
    pal.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    QCOMPARE(VersQColor(TCouleur::Rvb(10, 20, 30), pal), QColor(10, 20, 30));
    QCOMPARE(VersQColor(clBlue, pal), QColor(0, 0, 255));
    QCOMPARE(VersQColor(clRed, pal), QColor(255, 0, 0));
    QCOMPARE(VersQColor(clWindow, pal), QColor(1, 2, 3));
    // clNone maps to a fully transparent colour. clDefault gives an invalid QColor unless a
    // fallback is passed as the third argument.
    QCOMPARE(VersQColor(clNone, pal).alpha(), 0);
    QVERIFY(!VersQColor(clDefault, pal).isValid());
    QCOMPARE(VersQColor(clDefault, pal, Qt::green), QColor(Qt::green));
    // Stored values keep red in the low byte: QColor(0x12,0x34,0x56) becomes 0x00563412, and pure
    // Qt blue becomes clBlue.
    QCOMPARE(DepuisQColor(QColor(0x12, 0x34, 0x56)), TCouleur{0x00563412});
    QCOMPARE(DepuisQColor(QColor(Qt::blue)), clBlue);
}

void CouleurPaletteTest::rolesSysteme()
{
    QPalette pal;
    // Each role is set in a different colour group (Active, Disabled, Inactive), so the three
    // checks also cover which group each system colour is taken from.
    pal.setColor(QPalette::Active, QPalette::Button, QColor(9, 9, 9));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(7, 7, 7));
    pal.setColor(QPalette::Inactive, QPalette::Highlight, QColor(5, 5, 5));
    QCOMPARE(VersQColor(clBtnFace, pal), QColor(9, 9, 9));
    QCOMPARE(VersQColor(clGrayText, pal), QColor(7, 7, 7));
    QCOMPARE(VersQColor(clInactiveCaption, pal), QColor(5, 5, 5));
    // Every identified system colour has a role; the unnamed index 25 and values past
    // the table have none.
    for (quint32 i = 0; i <= 0x1E; ++i)
        QCOMPARE(RolePourCouleurSysteme(TCouleur{0xFF000000u | i}).has_value(), i != 0x19);
    QVERIFY(!RolePourCouleurSysteme(TCouleur{0xFF00001Fu}).has_value());
    // A plain RGB colour such as clRed has no palette role at all.
    QVERIFY(!RolePourCouleurSysteme(clRed).has_value());
}

QTEST_MAIN(CouleurPaletteTest)
#include "couleurpalette_test.moc"
