// Person, place, classification and legal-time windows driven through their slots on
// a throw-away database holding a hand-made legal-time history of one country.
#include "environnement.h"

#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/gnsbase.h"
#include "data/legaltime.h"
#include "data/mdastro.h"
#include "settings/nomsreglages.h"
#include "shell/commun/saisie.h"
#include "shell/etres/classification.h"
#include "shell/etres/etre.h"
#include "shell/etres/etrefiche.h"
#include "shell/etres/etremodele.h"
#include "shell/etres/etrenvo.h"
#include "shell/etres/etrethmhoraire.h"
#include "shell/lieux/heurelocale.h"
#include "shell/lieux/lieux.h"
#include "shell/lieux/payshrecorrectif.h"
#include "shell/lieux/tempsuniversel.h"
#include "widgets/dialogues.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QSpinBox>
#include <QSqlQuery>
#include <QtTest>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// Fills one row of six spin boxes, either legal time or universal time, in the order day, month,
// year, hour, minute, second. For example (f, true, 12, 5, 1980, 10, 0, 0) sets legal time
// 12/05/1980 10:00:00.
void RemplirSix(TFmEtreFiche* f, bool legal, int j, int mo, int a, int h, int mi, int s)
{
    const int v[] = {j, mo, a, h, mi, s};
    for (int i = 0; i < 6; ++i)
        (legal ? f->ChampLegal(i) : f->ChampTU(i))->setValue(v[i]);
}

// A person of France born in Paris, typed into a card.
void SaisirParis(TFmEtreFiche* f, const QString& prenom, int j, int mo, int a, int h, int mi)
{
    f->EdPrenom()->setText(prenom);
    f->EdNom()->setText(QStringLiteral("Durand"));
    // Picks the country by its item data. If FRAN were missing, findData would return -1 and the
    // combo would be left with no country.
    f->CbNatPays()->setCurrentIndex(f->CbNatPays()->findData(QStringLiteral("FRAN")));
    f->EdNatVille()->setText(QStringLiteral("PARIS"));
    // Coordinates are typed in the same degree-and-minute strings that AjouterPersonne stores.
    // Birth and residence get the same point.
    f->EdNatLatitude()->setText(QStringLiteral("4852"));
    f->EdNatLongitude()->setText(QStringLiteral("00220"));
    f->EdRevLatitude()->setText(QStringLiteral("4852"));
    f->EdRevLongitude()->setText(QStringLiteral("00220"));
    // Only the legal-time row is filled, with seconds 0. The universal-time row is left for the
    // dialog or for the caller.
    RemplirSix(f, true, j, mo, a, h, mi, 0);
}

} // namespace

// Each test gets a new sandbox and its own data module built in init, with no main window. Modal
// dialogs never block: each one goes through reponse_.
class EtreTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BacASableBases> env_;
    // Owned here and rebuilt per test. The windows under test are given *md_.
    std::unique_ptr<TMdAstro> md_;

    QSqlDatabase Db() const { return md_->Base(); }
    // The table name is appended to the SQL as is, so only literal table names are passed.
    int Nombre(const QString& table) const
    {
        return Valeur(Db(), QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }
    // The dialog runner of the tests: every modal dialog goes to this function.
    std::function<int(QDialog&)> reponse_;

private slots:
    void init()
    {
        env_ = std::make_unique<BacASableBases>();
        env_->CreerModeles();
        // These formats make texts such as "12/05/1980 08:00:00" in the checks. cleanup restores
        // the default formats.
        DefinitFormats(QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss"));
        md_ = std::make_unique<TMdAstro>(TMdAstro::Chemins{env_->documents, env_->programme});
        md_->MdAstroCreate();
        const QSqlDatabase db = Db();
        // France: own regime 1891-1911 (Paris mean time, -0:09), zone A from 1911, one
        // summer 1980 with its spring gap and repeated autumn hour.
        Sql(db, QStringLiteral("INSERT INTO Zone (IdZone, Appellation, Correction, Meridien, Note) VALUES (?, ?, ?, ?, ?)"),
            {QStringLiteral("A"), QStringLiteral("Europe C."), -1.0, QStringLiteral("15E"), QString()});
        // France has its own regime from 1891-03-15 00:01 and zone A from 1911-03-11.
        Sql(db, QStringLiteral("INSERT INTO Pays (IdPays, Nom, Anglais, DebutPays, IdZone, DebutZone, IdGNS) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("FRAN"), QStringLiteral("France"), QStringLiteral("France"), Ts(1891, 3, 15, 0, 1),
             QStringLiteral("A"), Ts(1911, 3, 11, 0, 0), QStringLiteral("FR")});
        // Italy has no regime, zone or atlas table, which rechercheGns relies on.
        Sql(db, QStringLiteral("INSERT INTO Pays (IdPays, Nom, Anglais, IdGNS) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("ITAL"), QStringLiteral("Italie"), QStringLiteral("Italy"), QStringLiteral("IT")});
        // The regime correction is -0.15 h, i.e. -9 minutes. It runs until 1911-06-30, so from
        // March to June 1911 both regime and zone apply.
        Sql(db, QStringLiteral("INSERT INTO PaysEte (IdPays, DateDebut, DateFin, Correctif, Note) VALUES (?, ?, ?, ?, ?)"),
            {QStringLiteral("FRAN"), Ts(1891, 3, 15, 0, 1), Ts(1911, 6, 30, 23, 59, 59), -0.15,
             QStringLiteral("Temps moyen de Paris")});
        // Each call adds one period of zone A with its correction in hours.
        const auto periode = [&](QVariant d, QVariant f, double c) {
            Sql(db, QStringLiteral("INSERT INTO ZoneEte (IdZoneEte, DateDebut, DateFin, Correctif, Note) VALUES (?, ?, ?, ?, ?)"),
                {QStringLiteral("A"), d, f, c, QString()});
        };
        // There is a gap from 1980-04-06 02:00 to 02:59:59 that no period covers. From 1980-09-28
        // 02:00 to 02:59:59 two periods overlap.
        periode(Ts(1979, 9, 30, 2, 0), Ts(1980, 4, 6, 1, 59, 59), 0.0);
        periode(Ts(1980, 4, 6, 3, 0), Ts(1980, 9, 28, 2, 59, 59), -1.0);
        periode(Ts(1980, 9, 28, 2, 0), Ts(1981, 3, 29, 1, 59, 59), 0.0);
        reponse_ = {};
        // The executor hands every modal dialog to reponse_. With no reponse_ set, the dialog is
        // rejected, so no test waits on exec.
        DefinirExecuteurDialogue([this](QDialog& d) { return reponse_ ? reponse_(d) : int(QDialog::Rejected); });
    }

    void cleanup()
    {
        // The executor's lambda captures this, so it is removed before the data module and sandbox
        // go.
        DefinirExecuteurDialogue({});
        md_.reset();
        env_.reset();
        FormatsParDefaut();
    }

    // The regime-and-zone dialog: what it shows and when OK is possible, before and
    // after the user's choice.
    void dialogueTempsUniversel_data()
    {
        QTest::addColumn<QDateTime>("legal");
        QTest::addColumn<bool>("okAvant");
        QTest::addColumn<int>("periodes");
        QTest::addColumn<bool>("systeme");     // the two-systems box is offered
        QTest::addColumn<int>("choix");        // row chosen (-1 none), or 1 regime / 2 zone when systeme
        QTest::addColumn<QDateTime>("ut");
        const auto t = [](int a, int mo, int j, int h, int mi, int s = 0) {
            return DateHeure(QDate(a, mo, j), QTime(h, mi, s));
        };
        // In summer 1980 the zone correction -1 plus the period's -1 gives -2 h: legal 10:00 is
        // 08:00 UT, with one reading and OK enabled at once.
        QTest::addRow("summer time, one reading") << t(1980, 5, 12, 10, 0) << true << 1 << false << -1 << t(1980, 5, 12, 8, 0);
        // The repeated hour falls in both the summer period (-1) and the winter one (0). Row 0,
        // the summer reading, gives 02:30 - 2 h = 00:30.
        QTest::addRow("repeated hour, summer reading") << t(1980, 9, 28, 2, 30) << false << 2 << false << 0 << t(1980, 9, 28, 0, 30);
        // Row 1, the winter reading, gives 02:30 - 1 h = 01:30.
        QTest::addRow("repeated hour, winter reading") << t(1980, 9, 28, 2, 30) << false << 2 << false << 1 << t(1980, 9, 28, 1, 30);
        // Legal 02:30 on 6 April falls in the gap. The reading before (winter, -1 h in all) gives
        // 01:30.
        QTest::addRow("spring gap, reading before") << t(1980, 4, 6, 2, 30) << false << 2 << false << 0 << t(1980, 4, 6, 1, 30);
        // The reading after (summer, -2 h) gives 00:30.
        QTest::addRow("spring gap, reading after") << t(1980, 4, 6, 2, 30) << false << 2 << false << 1 << t(1980, 4, 6, 0, 30);
        // In June 1911 both systems apply, with no period listed. Keeping the regime gives 12:00 -
        // 0:09 = 11:51.
        QTest::addRow("zone adopted, regime kept") << t(1911, 6, 1, 12, 0) << false << 0 << true << 1 << t(1911, 6, 1, 11, 51);
        // Keeping zone A gives 12:00 - 1 h = 11:00, since no ZoneEte period covers 1911.
        QTest::addRow("zone adopted, zone kept") << t(1911, 6, 1, 12, 0) << false << 0 << true << 2 << t(1911, 6, 1, 11, 0);
        // Winter, -1 h: legal 00:30 on 1 January is 23:30 UT on the day before.
        QTest::addRow("winter, across midnight") << t(1980, 1, 1, 0, 30) << true << 1 << false << -1 << t(1979, 12, 31, 23, 30);
    }

    void dialogueTempsUniversel()
    {
        QFETCH(QDateTime, legal);
        QFETCH(bool, okAvant);
        QFETCH(int, periodes);
        QFETCH(bool, systeme);
        QFETCH(int, choix);
        QFETCH(QDateTime, ut);
        BaseHoraire source(Db());
        const ConversionTU c =
            ConvertitTempsLegal(source, QStringLiteral("FRAN"), SecondesDepuisQDateTime(legal), 2.3333);
        TFmTempsUniversel d(c);
        QCOMPARE(d.OkActif(), okAvant);
        QCOMPARE(d.NombrePeriodes(), periodes);
        QCOMPARE(d.ChoixSystemeVisible(), systeme);
        QCOMPARE(d.findChild<QWidget*>(QStringLiteral("BtnOk"))->isEnabled(), okAvant);
        // While OK is disabled, the dialog offers no universal time.
        if (!okAvant)
            QVERIFY(!d.TempsUniversel());
        // When the two-systems box is shown, choix 1 keeps the regime and 2 keeps the zone.
        // Otherwise choix is a period row, or -1 when there is nothing to choose.
        if (systeme)
            d.ChoisirSysteme(choix == 1);
        else if (choix >= 0)
            d.ChoisirPeriode(choix);
        QVERIFY(d.OkActif());
        QVERIFY(d.TempsUniversel());
        QCOMPARE(QDateTimeDepuisSecondes(*d.TempsUniversel()), ut);
        // The shown text uses the long date-time format that init set.
        QCOMPARE(d.TexteTempsUniversel(), TexteDateHeureLong(ut));
    }

    void heureLocale()
    {
        BaseHoraire source(Db());
        // 1880 is before France's first date in the database (1891), so the conversion falls back
        // to local mean time at the longitude.
        const QDateTime legal = DateHeure(QDate(1880, 1, 1), QTime(12, 0));
        const ConversionTU c = ConvertitTempsLegal(source, QStringLiteral("FRAN"), SecondesDepuisQDateTime(legal),
                                                   DegresDecimaux(QStringLiteral("00220"), true));
        QCOMPARE(c.issue, IssueConversion::HeureLocale);
        TFmHeureLocaleTU d(c);
        // 2°20' east at 4 minutes of time per degree is 9 min 20 s. UT is legal time minus that:
        // 12:00:00 becomes 11:50:40.
        QCOMPARE(d.TexteDecalage(), QStringLiteral("+ 00:09:20"));
        QCOMPARE(d.TexteCorrectif(), QStringLiteral("- 00:09:20"));
        QCOMPARE(QDateTimeDepuisSecondes(d.TempsUniversel()), DateHeure(QDate(1880, 1, 1), QTime(11, 50, 40)));
    }

    // A new person born in Paris on 12 May 1980 at 10:00: the universal time comes out
    // at 08:00 and is stored with the person; the chart is asked for after the post.
    void nouvellePersonneParis()
    {
        QStringList commandes;
        TFmEtreNvo f(*md_);
        // Commands the window asks for are recorded here instead of being opened.
        f.DefinirOuvreurCommande([&](const QString& c) { commandes << c; });
        f.PreparerUneFois();
        SaisirParis(f.Fiche(), QStringLiteral("Jean"), 12, 5, 1980, 10, 0);
        QVERIFY(f.Fiche()->BtnTU()->isEnabled());
        QString vu;
        // Accepts the universal-time dialog only if OK was already possible, and keeps the text it
        // showed.
        reponse_ = [&](QDialog& d) {
            auto* tu = qobject_cast<TFmTempsUniversel*>(&d);
            if (!tu || !tu->OkActif())
                return int(QDialog::Rejected);
            vu = tu->TexteTempsUniversel();
            return int(QDialog::Accepted);
        };
        f.Fiche()->BtnTUClick();
        // Paris on 12 May 1980: 10:00 - 2 h = 08:00, as in the first row of
        // dialogueTempsUniversel.
        QCOMPARE(vu, QStringLiteral("12/05/1980 08:00:00"));
        // Accepting the dialog writes the hour back into universal-time field 3.
        QCOMPARE(f.Fiche()->ChampTU(3)->value(), 8);
        QVERIFY(f.BtnValiderClick());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        // After the post exactly one command is asked for, the natal chart.
        QCOMPARE(commandes, QStringList{QStringLiteral("MniThemeNatal")});
        QCOMPARE(Valeur(Db(), QStringLiteral("SELECT TpsUniversel FROM Etre WHERE Prenom = ?"), {QStringLiteral("Jean")})
                     .toString(),
                 QStringLiteral("1980-05-12T08:00:00.000"));
        // The posted person's id is also saved in the settings.
        QCOMPARE(TFmReg().Lire(reg::IdEtre), f.IdPoste());
    }

    // The repeated autumn hour: OK stays disabled until a reading is chosen, and a
    // cancelled dialog leaves the universal time as it was.
    void heureRepeteeAnnulee()
    {
        TFmEtreNvo f(*md_);
        f.PreparerUneFois();
        // 28/09/1980 02:30 is the repeated hour, so the dialog opens with two periods and OK
        // disabled.
        SaisirParis(f.Fiche(), QStringLiteral("Paul"), 28, 9, 1980, 2, 30);
        bool okDesactive = false;
        // The dialog is rejected after its state is checked, as if the user cancelled without
        // choosing.
        reponse_ = [&](QDialog& d) {
            auto* tu = qobject_cast<TFmTempsUniversel*>(&d);
            okDesactive = tu && !tu->OkActif() && tu->NombrePeriodes() == 2;
            return int(QDialog::Rejected);
        };
        f.Fiche()->BtnTUClick();
        QVERIFY(okDesactive);
        // The rejected dialog leaves no universal time on the card.
        QVERIFY(!HorodatageRenseigne(f.Fiche()->Lire().TpsUniversel));
    }

    // Fields that cannot be posted: the post is refused with a message, the fields
    // are marked, nothing is written and the window stays open.
    void saisiesRefusees_data()
    {
        QTest::addColumn<int>("jour");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("champ");
        // 31 February is refused, and the mark goes on the legal day field.
        QTest::addRow("31 February") << 31 << "4852" << "00220" << "impossible" << "SeJourLeg";
        // "9500" is 95 degrees, above 90.
        QTest::addRow("latitude 95") << 12 << "9500" << "00220" << "Latitude incorrecte" << "EdNatLatitude";
        // "4875" has 75 minutes, above 59.
        QTest::addRow("minutes 75") << 12 << "4875" << "00220" << "Latitude incorrecte" << "EdNatLatitude";
        // "18100" is 181 degrees, above 180.
        QTest::addRow("longitude 181") << 12 << "4852" << "18100" << "Longitude incorrecte" << "EdNatLongitude";
    }

    void saisiesRefusees()
    {
        QFETCH(int, jour);
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(QString, message);
        QFETCH(QString, champ);
        QStringList commandes;
        TFmEtreNvo f(*md_);
        f.DefinirOuvreurCommande([&](const QString& c) { commandes << c; });
        f.PreparerUneFois();
        SaisirParis(f.Fiche(), QStringLiteral("Marc"), jour, 2, 1980, 10, 0);
        // The universal-time fields hold 12/02/1980 09:00, so the refusal comes from the row's
        // faulty field.
        RemplirSix(f.Fiche(), false, 12, 2, 1980, 9, 0, 0);
        f.Fiche()->EdNatLatitude()->setText(latitude);
        f.Fiche()->EdNatLongitude()->setText(longitude);
        // Leaving a coordinate checks it at once.
        emit f.Fiche()->EdNatLatitude()->editingFinished();
        emit f.Fiche()->EdNatLongitude()->editingFinished();
        QVERIFY(!f.BtnValiderClick());
        // On failure the first message actually seen is printed.
        QVERIFY2(env_->messagerie.Contient(TypeMessage::Avertissement, message), qPrintable(env_->messagerie.vus.value(0).texte));
        QVERIFY(f.findChild<QWidget*>(champ)->property(ProprieteInvalide).toBool());
        // Nothing was written and no chart asked for, and the dialog was not accepted.
        QCOMPARE(Nombre(QStringLiteral("Etre")), 0);
        QVERIFY(commandes.isEmpty());
        QVERIFY(f.result() != QDialog::Accepted);
    }

    // A duplicate person: the post is abandoned with the duplicate message, the
    // window neither closes nor asks for a chart.
    void personneDupliquee()
    {
        // The same person is typed twice. The first post succeeds and asks for one chart, and the
        // second is refused on the duplicate key.
        for (int essai = 0; essai < 2; ++essai) {
            QStringList commandes;
            TFmEtreNvo f(*md_);
            f.DefinirOuvreurCommande([&](const QString& c) { commandes << c; });
            f.PreparerUneFois();
            SaisirParis(f.Fiche(), QStringLiteral("Anne"), 3, 3, 1970, 4, 0);
            RemplirSix(f.Fiche(), false, 3, 3, 1970, 3, 0, 0);
            QCOMPARE(f.BtnValiderClick(), essai == 0);
            QCOMPARE(commandes.size(), essai == 0 ? 1 : 0);
            QCOMPARE(f.IdPoste() > 0, essai == 0);
        }
        QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, MessageCleDupliquee(Curseur::TbEtre)));
        // Only the first person was stored.
        QCOMPARE(Nombre(QStringLiteral("Etre")), 1);
    }

    // Copying the birthplace copies empty country and town as well.
    void copieLieuVide()
    {
        TFmEtreNvo f(*md_);
        f.PreparerUneFois();
        TFmEtreFiche* c = f.Fiche();
        // The residence first gets a country and a town, so the copy has something to clear.
        c->ChoisirPays(1, QStringLiteral("FRAN"));
        c->EdRevVille()->setText(QStringLiteral("LYON"));
        // The birth country is set to none and the town emptied, so empty values must be copied
        // too.
        c->ChoisirPays(0, QString());
        c->EdNatVille()->clear();
        c->EdNatLatitude()->setText(QStringLiteral("4852"));
        c->EdNatLongitude()->setText(QStringLiteral("00220"));
        // The expected RevLongEst false is what the copy carries after this click on the birth
        // row.
        c->BtnEstClick(0);
        c->BtnCopierLieuClick();
        const Etre e = c->Lire();
        QCOMPARE(e.RevVille, QString());
        QCOMPARE(e.RevPaysCode, QString());
        // The coordinates are copied along with the emptied names.
        QCOMPARE(e.RevLongitude, QStringLiteral("00220"));
        QCOMPARE(e.RevLongEst, false);
    }

    // A place chosen in the place search fills the town with its whole 40-character
    // name and its coordinates.
    void lieuChoisiEntier()
    {
        const QString nom = QStringLiteral("SAINT-REMY-EN-BOUZEMONT-SAINT-GENEST-ET-");
        // The name is 40 characters long, so any shortening of the town field would show below.
        QCOMPARE(nom.size(), 40);
        Lieu l = md_->NouveauLieu();
        l.Nom = nom;
        l.Latitude = QStringLiteral("4838");
        l.Longitude = QStringLiteral("00438");
        l.IdPays = QStringLiteral("FRAN");
        QVERIFY(md_->AjouteLieu(l));
        TFmEtreNvo f(*md_);
        f.PreparerUneFois();
        f.Fiche()->ChoisirPays(0, QStringLiteral("FRAN"));
        // A lowercase start of the name that BtnLieuClick searches the places with.
        f.Fiche()->EdNatVille()->setText(QStringLiteral("saint-remy"));
        reponse_ = [&](QDialog& d) {
            auto* lieux = qobject_cast<TFmLieux*>(&d);
            // The dialog is accepted only if the search landed on row 0, the one place added
            // above.
            if (!lieux || lieux->LieuCourant() != 0)
                return int(QDialog::Rejected);
            lieux->BtnOkClick();
            // BtnOkClick sets the dialog result, which is passed back as the executor's return
            // value.
            return d.result();
        };
        f.Fiche()->BtnLieuClick(0);
        QCOMPARE(f.Fiche()->EdNatVille()->text(), nom);
        QCOMPARE(f.Fiche()->Lire().NatLatitude, QStringLiteral("4838"));
    }

    // The atlas list: typed text normalised like atlas names; a country whose atlas
    // table is missing shows an empty list.
    void rechercheGns()
    {
        TMdGns gns(TMdGns::Chemins{env_->documents, env_->programme});
        gns.DataModuleCreate();
        // The atlas countries FR and IT are registered, but only GNS_FR gets a table and an index
        // below.
        EcritPaysGns(gns.Base(), {QStringLiteral("FR"), QStringLiteral("France")});
        EcritPaysGns(gns.Base(), {QStringLiteral("IT"), QStringLiteral("Italy")});
        CreeTableLieuxGns(gns.Base(), QStringLiteral("FR"));
        CreeIndexOrdreGns(gns.Base(), QStringLiteral("FR"));
        // All four names get the same coordinates, so the checks tell the rows apart by name.
        for (const QString& n : {QStringLiteral("PARIS"), QStringLiteral("ST ETIENNE"), QStringLiteral("STRASBOURG"),
                                 QStringLiteral("L AQUILA")})
            Sql(gns.Base(),
                QStringLiteral("INSERT INTO GNS_FR (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) VALUES (?, ?, ?, 1, 1, ?)"),
                {n, QStringLiteral("4526"), QStringLiteral("00423"), QStringLiteral("FR")});
        // Opened on France: "Saint-Étienne" is normalised like the atlas names and finds ST
        // ETIENNE.
        TFmLieux d(*md_, &gns, QStringLiteral("Saint-Étienne"), QStringLiteral("FRAN"));
        QCOMPARE(d.NomLieuGns(d.LieuGnsCourant()), QStringLiteral("ST ETIENNE"));
        QVERIFY(d.OkGnsActif());
        // The apostrophe becomes a space: "L'Aquila" finds L AQUILA.
        d.ChercherGns(QStringLiteral("L'Aquila"));
        QCOMPARE(d.NomLieuGns(d.LieuGnsCourant()), QStringLiteral("L AQUILA"));
        // OK copies the atlas row's name and longitude, with the dialog's country FRAN.
        d.BtnOkGnsClick();
        QCOMPARE(d.IdPays(), QStringLiteral("FRAN"));
        QCOMPARE(d.Nom(), QStringLiteral("L AQUILA"));
        QCOMPARE(d.Longitude(), QStringLiteral("00423"));
        // Italy maps to IT, whose GNS_IT table was never created: the list is empty and OK
        // disabled.
        d.ChoisirPays(QStringLiteral("ITAL"));
        QCOMPARE(d.NombreLieuxGns(), 0);
        QVERIFY(!d.OkGnsActif());
    }

    // The person window: search by surname start, edit and post, refusal to close
    // while editing, deletion of a person with its events.
    void fenetrePersonnes()
    {
        // Albert Dupont sorts before Zoé Martin by first name, so b is current when the window
        // opens.
        const qint32 a = AjouterPersonne(*md_, QStringLiteral("Zoé"), QStringLiteral("Martin"), QStringLiteral("F"));
        const qint32 b = AjouterPersonne(*md_, QStringLiteral("Albert"), QStringLiteral("Dupont"), QStringLiteral("M"));
        // Albert's single event, which the deletion below must take with him.
        md_->AjouteEvenement({b, DateHeure(QDate(2000, 1, 1), QTime(12, 0)), QStringLiteral("Mariage")});
        TFmEtre f(*md_);
        QCOMPARE(f.IdCourant(), b);  // first-name order
        // Searching by surname start "mar" finds Martin.
        f.ChercherNom(QStringLiteral("mar"));
        QCOMPARE(f.IdCourant(), a);
        f.Fiche()->EdPseudo()->setText(QStringLiteral("Zaza"));
        // In Qt setText does not emit textEdited, so the signal is sent by hand to put the card
        // into edit.
        emit f.Fiche()->EdPseudo()->textEdited(QStringLiteral("Zaza"));
        QCOMPARE(f.EtatCourant(), TFmEtre::Etat::Edition);
        // close is refused while the card is being edited, with the warning to finish editing.
        QVERIFY(!f.close());
        QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, QString::fromUtf8(MsgTerminerEdition)));
        QVERIFY(f.BtnValiderClick());
        QCOMPARE(Valeur(Db(), QStringLiteral("SELECT Pseudo FROM Etre WHERE IdEtre = ?"), {a}).toString(),
                 QStringLiteral("Zaza"));
        QVERIFY(f.Positionner(b));
        QCOMPARE(f.Evenements()->rowCount(), 1);
        env_->messagerie.reponseQuestion = ReponseMessage::Oui;
        // The deletion question is answered Yes. Albert and his event go, and Zoé is left.
        f.BtnSupprimerClick();
        QCOMPARE(Nombre(QStringLiteral("Etre")), 1);
        QCOMPARE(Nombre(QStringLiteral("EtreVie")), 0);
        QVERIFY(f.close());
        // On close, the current person's id is saved in the settings.
        QCOMPARE(TFmReg().Lire(reg::IdEtre), f.IdCourant());
    }

    // The person list reads pages of rows from either end of the order index: over a few
    // pages of persons with repeated, mixed-case and missing names, every row, every
    // person's row, the last person and a search by name start agree with the order
    // sorted here (missing names first, case ignored, then number).
    void listePersonnesParPages_data()
    {
        QTest::addColumn<bool>("parNom");
        QTest::addColumn<bool>("filtre");
        QTest::addRow("prénom") << false << false;
        QTest::addRow("nom") << true << false;
        QTest::addRow("prénom, classification") << false << true;
        QTest::addRow("nom, classification") << true << true;
    }

    void listePersonnesParPages()
    {
        QFETCH(bool, parNom);
        QFETCH(bool, filtre);
        // Every third person (i % 3 == 0) gets this classification. The two filtered rows expect
        // only those.
        Groupe g{0, QStringLiteral("Clients")};
        QVERIFY(md_->AjouteGroupe(g));
        struct P {
            qint32 id;
            QString cle;
            bool groupe;
        };
        QList<P> personnes;
        const QStringList prenoms{QStringLiteral("alice"), QStringLiteral("Bob"), QStringLiteral("bob"),
                                  QStringLiteral("CHARLES"), QStringLiteral("denis")};
        // Three full pages and 17 more rows, so the last page is partial.
        const int nombre = 3 * ModeleEtres::TaillePage + 17;
        {
            TMdAstro::Transaction t(*md_);
            for (int i = 0; i < nombre; ++i) {
                Etre e = md_->NouvelEtre();
                // Worked values: i = 0 has no first name (i % 17), i = 1 is "Bob1", i = 2 is
                // "bob2", i = 5 is "alice5". Both cases of the same word occur.
                e.Prenom = i % 17 == 0 ? QString() : prenoms[i % 5] + QString::number(i % 7);
                // i = 0 has no surname (i % 13), i = 2 is "Nomc2", i = 11 is "Noma2".
                e.Nom = i % 13 == 0 ? QString() : QStringLiteral("Nom") + QChar(u'a' + i % 11) + QString::number(i % 3);
                e.NatLatitude = e.RevLatitude = QStringLiteral("4852");
                e.NatLongitude = e.RevLongitude = QStringLiteral("00220");
                if (i % 3 == 0)
                    e.IdGroupe = g.IdGroupe;
                QVERIFY(md_->AjouteEtre(e));
                // The expected list takes only the rows the model should show, keyed on the sort
                // field.
                if (!filtre || i % 3 == 0)
                    personnes.append({e.IdEtre, parNom ? e.Nom : e.Prenom, i % 3 == 0});
            }
            // All rows are committed together. Without Valide the transaction would not be kept.
            t.Valide();
        }
        std::sort(personnes.begin(), personnes.end(), [](const P& a, const P& b) {
            // Empty keys sort first. Then keys compare with case ignored, and ties are broken by
            // id, so "Bob1" and "bob1" follow their creation order.
            if (a.cle.isEmpty() != b.cle.isEmpty())
                return a.cle.isEmpty();
            if (const int c = a.cle.compare(b.cle, Qt::CaseInsensitive); c != 0)
                return c < 0;
            return a.id < b.id;
        });

        TFmEtre f(*md_);
        f.TrierPar(parNom);
        if (filtre) {
            f.ChoisirFiltre(g.IdGroupe);
            f.ActiverFiltre(true);
        }
        ModeleEtres* m = f.Modele();
        // The row count must match the expected number without the test reading any page.
        QCOMPARE(m->rowCount(), personnes.size());
        QList<qint32> attendus, lus;
        for (int r = 0; r < personnes.size(); ++r) {
            attendus << personnes[r].id;
            lus << m->Id(r);
        }
        QCOMPARE(lus, attendus);
        // From the last row back, as a scroll bar dragged upwards reads them.
        for (int r = int(personnes.size()) - 1; r >= 0; r -= 37)
            QCOMPARE(m->Id(r), attendus[r]);
        for (int r = 0; r < personnes.size(); ++r)
            QCOMPARE(m->LigneDe(attendus[r]), r);
        f.BtnDernierClick();
        QCOMPARE(f.IdCourant(), attendus.last());
        QCOMPARE(f.LigneCourante(), int(attendus.size()) - 1);
        f.BtnPremierClick();
        QCOMPARE(f.IdCourant(), attendus.first());
        // A search goes to the first person whose name starts with the text, case ignored.
        const QString cherche = parNom ? QStringLiteral("NOMC") : QStringLiteral("BOB3");
        parNom ? f.ChercherNom(cherche) : f.ChercherPrenom(cherche);
        const auto premier = std::find_if(personnes.begin(), personnes.end(), [&](const P& p) {
            return p.cle.startsWith(cherche, Qt::CaseInsensitive);
        });
        QVERIFY(premier != personnes.end());
        QCOMPARE(f.IdCourant(), premier->id);
    }

    // The events page of the person window: each row works one event through the page's
    // navigator (the date typed into the grid's open cell editor, the text set as the
    // grid's delegate sets it) and checks what the database holds afterwards.
    void pageEvenements_data()
    {
        QTest::addColumn<QString>("action");   // inserer, modifier, supprimer, personneEditee
        QTest::addColumn<bool>("annuler");     // cancel instead of posting
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("message");  // part of the warning of a refused post, empty when posted
        QTest::addColumn<QStringList>("base");  // the person's events afterwards: stored date|text
        // Stored as date|text in the database's own timestamp text. These two events exist before
        // each row.
        const QString mariage = QStringLiteral("2000-01-01T12:00:00.000|Mariage");
        const QString divorce = QStringLiteral("2010-06-15T08:30:00.000|Divorce");
        const QStringList avant{mariage, divorce};
        // The new event dated 1999 comes before both existing ones in date order.
        QTest::addRow("insertion") << "inserer" << false << "24/12/1999 18:45:00" << "Naissance d'un fils" << ""
                                   << QStringList{QStringLiteral("1999-12-24T18:45:00.000|Naissance d'un fils"),
                                                  mariage, divorce};
        // A date without a time is stored at midnight.
        QTest::addRow("insertion, date sans heure")
            << "inserer" << false << "03/03/2003" << "Déménagement" << ""
            << QStringList{mariage, QStringLiteral("2003-03-03T00:00:00.000|Déménagement"), divorce};
        // 80 characters is accepted, and 81 is refused below.
        QTest::addRow("insertion, texte de 80 caractères")
            << "inserer" << false << "01/01/2020 00:00:01" << QString(80, QLatin1Char('x')) << ""
            << QStringList{mariage, divorce, QStringLiteral("2020-01-01T00:00:01.000|") + QString(80, QLatin1Char('x'))};
        // A time without seconds is read as 13:00:00.
        QTest::addRow("modification") << "modifier" << false << "02/01/2000 13:00" << "Mariage civil" << ""
                                      << QStringList{QStringLiteral("2000-01-02T13:00:00.000|Mariage civil"), divorce};
        // The last event by date, Divorce, is deleted.
        QTest::addRow("suppression") << "supprimer" << false << "" << "" << "" << QStringList{mariage};
        QTest::addRow("insertion annulée") << "inserer" << true << "24/12/1999 18:45:00" << "Rien" << "" << avant;
        QTest::addRow("modification annulée") << "modifier" << true << "05/05/2005 05:05:05" << "Rien" << "" << avant;
        // 31/02/2001 is refused as unreadable rather than moved to a day in March.
        QTest::addRow("date impossible") << "inserer" << false << "31/02/2001 10:00:00" << "Fête" << "illisible"
                                         << avant;
        QTest::addRow("date illisible") << "modifier" << false << "hier soir" << "Mariage" << "illisible" << avant;
        QTest::addRow("date vide") << "inserer" << false << "" << "Fête" << "obligatoire" << avant;
        QTest::addRow("date avant 1600") << "inserer" << false << "31/12/1599 23:59:00" << "Fête"
                                         << "Attention, la date doit être supérieure au" << avant;
        // The date of the existing Divorce event is refused for the same person.
        QTest::addRow("date déjà prise") << "inserer" << false << "15/06/2010 08:30:00" << "Autre" << "déjà un évènement"
                                         << avant;
        QTest::addRow("texte de 81 caractères") << "inserer" << false << "01/01/2020 00:00:00"
                                                << QString(81, QLatin1Char('x')) << "80 caractères" << avant;
        // Nothing is typed: the events must stay as they are while the card is being edited.
        QTest::addRow("personne en cours d'édition") << "personneEditee" << false << "" << "" << "" << avant;
    }

    void pageEvenements()
    {
        QFETCH(QString, action);
        QFETCH(bool, annuler);
        QFETCH(QString, date);
        QFETCH(QString, texte);
        QFETCH(QString, message);
        QFETCH(QStringList, base);
        const qint32 id = AjouterPersonne(*md_, QStringLiteral("Albert"), QStringLiteral("Dupont"), QStringLiteral("M"));
        // A second person, Zoé, gives BtnSuivant somewhere to go, which the test checks it does
        // not.
        AjouterPersonne(*md_, QStringLiteral("Zoé"), QStringLiteral("Martin"), QStringLiteral("F"));
        // Inserted out of order, so row 0 reading 2000 shows that the grid sorts by date.
        md_->AjouteEvenement({id, DateHeure(QDate(2010, 6, 15), QTime(8, 30)), QStringLiteral("Divorce")});
        md_->AjouteEvenement({id, DateHeure(QDate(2000, 1, 1), QTime(12, 0)), QStringLiteral("Mariage")});
        TFmEtre f(*md_);
        // The window is shown and made active, because focusWidget only reports focus inside the
        // active window.
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(f.IdCourant(), id);
        QCOMPARE(f.Evenements()->rowCount(), 2);
        QCOMPARE(f.Evenements()->data(f.Evenements()->index(0, ModeleEvenements::ColDate)).toString(),
                 QStringLiteral("01/01/2000 12:00:00"));
        const auto bouton = [&f](const char* nom) { return f.findChild<QPushButton*>(QString::fromLatin1(nom)); };
        QTableView* grille = f.GrilleEvenements();
        // Questions such as the deletion are answered Yes.
        env_->messagerie.reponseQuestion = ReponseMessage::Oui;

        if (action == QLatin1String("supprimer")) {
            // The last row in date order is the 2010 Divorce.
            f.BtnEvDernierClick();
            f.BtnEvSupprimerClick();
        } else if (action == QLatin1String("personneEditee")) {
            // The card is being edited: the events stay as they are.
            f.Fiche()->EdPseudo()->setText(QStringLiteral("Bébert"));
            emit f.Fiche()->EdPseudo()->textEdited(QStringLiteral("Bébert"));
            QCOMPARE(f.EtatCourant(), TFmEtre::Etat::Edition);
            // While the card is being edited the insert button is disabled, and the clicks below
            // change nothing.
            QVERIFY(!bouton("BtnEvInserer")->isEnabled());
            f.BtnEvInsererClick();
            f.BtnEvPremierClick();
            f.BtnEvModifierClick();
            // The event list is still browsing, not inserting or editing.
            QCOMPARE(f.EtatEvenements(), TFmEtre::Etat::Parcours);
            // Cancels the card edit, so the window can close at the end.
            f.BtnAnnulerClick();
        } else {
            if (action == QLatin1String("inserer")) {
                f.BtnEvInsererClick();
                QCOMPARE(f.EtatEvenements(), TFmEtre::Etat::Insertion);
            } else {
                f.BtnEvPremierClick();
                f.BtnEvModifierClick();
                QCOMPARE(f.EtatEvenements(), TFmEtre::Etat::Edition);
            }
            // The events page is shown, the focus is in the grid's date cell editor.
            QCOMPARE(f.Pages()->currentWidget(), f.PageEvenements());
            auto* editeur = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editeur);
            QVERIFY(grille->isAncestorOf(editeur));
            QCOMPARE(grille->currentIndex().column(), int(ModeleEvenements::ColDate));
            // One list edited at a time: only post and cancel, the persons stay still.
            for (const char* nom : {"BtnEvPremier", "BtnEvSuivant", "BtnEvDernier", "BtnEvInserer", "BtnEvSupprimer",
                                    "BtnEvModifier", "BtnSuivant", "BtnInserer", "BtnModifier", "BtnValider", "BtnAnnuler",
                                    "BtnTheme"})
                QVERIFY2(!bouton(nom)->isEnabled(), nom);
            QVERIFY(bouton("BtnEvValider")->isEnabled());
            QVERIFY(bouton("BtnEvAnnuler")->isEnabled());
            QVERIFY(!f.close());
            QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, QString::fromUtf8(MsgTerminerEdition)));
            // Moving to the next person is ignored while an event is being edited.
            f.BtnSuivantClick();
            QCOMPARE(f.IdCourant(), id);

            // The editor may already hold the current date, so it is emptied before typing.
            editeur->selectAll();
            editeur->del();
            QTest::keyClicks(editeur, date);
            const int ligne = grille->currentIndex().row();
            // Writes the text through the model, as the grid's delegate would.
            QVERIFY(f.Evenements()->setData(f.Evenements()->index(ligne, ModeleEvenements::ColEvenement), texte));
            // Older messages are dropped, so Contient sees only those of this post.
            env_->messagerie.vus.clear();
            if (annuler) {
                f.BtnEvAnnulerClick();
            } else {
                // A post succeeds exactly when no refusal message is expected.
                QCOMPARE(f.BtnEvValiderClick(), message.isEmpty());
                if (!message.isEmpty()) {
                    QVERIFY2(env_->messagerie.Contient(TypeMessage::Avertissement, message),
                             qPrintable(env_->messagerie.vus.value(0).texte));
                    // Refused: still in edit with the focus back in the grid; cancel.
                    QVERIFY(f.EtatEvenements() != TFmEtre::Etat::Parcours);
                    // After the refusal, focus is back inside the grid, ready to correct the
                    // entry.
                    QVERIFY(grille->isAncestorOf(QApplication::focusWidget()));
                    f.BtnEvAnnulerClick();
                }
            }
            QCOMPARE(f.EtatEvenements(), TFmEtre::Etat::Parcours);
            // Once back to browsing, person navigation is enabled again.
            QVERIFY(bouton("BtnSuivant")->isEnabled());
        }

        QStringList lu;
        QSqlQuery q(Db());
        // A missing text is read as empty, to match the "date|" form of the expected rows.
        Prepare(q, QStringLiteral("SELECT Date, ifnull(Evenement, '') FROM EtreVie WHERE IdEtre = ? ORDER BY Date"));
        q.addBindValue(id);
        Execute(q);
        while (q.next())
            lu << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
        QCOMPARE(lu, base);
        // The grid shows what is stored, and the window closes again.
        QCOMPARE(f.Evenements()->rowCount(), base.size());
        QVERIFY(f.close());
    }

    // A classification still used by a person is not deleted.
    void classificationUtilisee()
    {
        Groupe g;
        // Luc is put into Famille, so Famille is in use.
        g.Libelle = QStringLiteral("Famille");
        QVERIFY(md_->AjouteGroupe(g));
        Etre e = md_->NouvelEtre();
        e.Prenom = QStringLiteral("Luc");
        e.NatLatitude = e.RevLatitude = QStringLiteral("4852");
        e.NatLongitude = e.RevLongitude = QStringLiteral("00220");
        e.TpsUniversel = DateHeure(QDate(1990, 1, 1), QTime(0, 0));
        e.IdGroupe = g.IdGroupe;
        QVERIFY(md_->AjouteEtre(e));
        TFmClassification f(*md_);
        QVERIFY(f.Positionner(g.IdGroupe));
        // Deletion is refused with a message, and Famille stays.
        QVERIFY(!f.BtnSupprimerClick());
        QVERIFY(!env_->messagerie.vus.isEmpty());
        QCOMPARE(Nombre(QStringLiteral("Groupe")), 1);
        f.EdLibelle()->setText(QStringLiteral("Amis"));
        // Adding Amis moves to the new, unused classification, which can then be deleted: the
        // count goes back to 1.
        QVERIFY(f.BtnAjouterClick());
        QVERIFY(f.BtnSupprimerClick());
        QCOMPARE(Nombre(QStringLiteral("Groupe")), 1);
    }

    // The correction editor: fields normalised, minutes beyond 59 carried, sign kept.
    void correctifHeuresMinutes_data()
    {
        QTest::addColumn<double>("depart");
        QTest::addColumn<QString>("signe");
        QTest::addColumn<QString>("heures");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<double>("valeur");
        QTest::addColumn<QString>("heuresVues");
        // -0.15 h is -9 minutes: the editor rebuilds it from sign "-", 0 hours and 9 minutes.
        QTest::addRow("nine minutes west") << -0.15 << "-" << "0" << "9" << -0.15 << "0";
        // 75 minutes is 1.25 h.
        QTest::addRow("75 minutes") << 0.0 << "+" << "" << "75" << 1.25 << "0";
        // An invalid sign is replaced, and the value comes out positive: 5 h 30 = 5.5, with hours
        // shown as "05".
        QTest::addRow("bad sign") << 1.0 << "x" << "5" << "30" << 5.5 << "05";
        // Letters in the hours count as 0, so "-" with 30 minutes is -0.5.
        QTest::addRow("letters as hours") << 1.0 << "-" << "ab" << "30" << -0.5 << "0";
    }

    void correctifHeuresMinutes()
    {
        QFETCH(double, depart);
        QFETCH(QString, signe);
        QFETCH(QString, heures);
        QFETCH(QString, minutes);
        QFETCH(double, valeur);
        QFETCH(QString, heuresVues);
        TFmPaysHreCorrectif d(depart);
        // OK is disabled until a field has changed.
        QVERIFY(!d.OkActif());
        d.EdSigne()->setText(signe);
        d.EdHeures()->setText(heures);
        d.EdMinutes()->setText(minutes);
        // Called directly, since setText alone does not run the check.
        d.ChampChange();
        QVERIFY(d.OkActif());
        QVERIFY(d.Valeur());
        // Compared with a tolerance, since values such as -0.15 are not exact in binary.
        QVERIFY(std::abs(*d.Valeur() - valeur) < 1e-9);
        QVERIFY(d.EdSigne()->text() == QStringLiteral("+") || d.EdSigne()->text() == QStringLiteral("-"));
        QCOMPARE(d.EdHeures()->text(), heuresVues);
    }

    // The horary form computes the universal time before posting, refuses to post
    // without it, and reuses its record the next time.
    void themeHoraire()
    {
        // The default country is set for the form to use. Its window is created three times, each
        // at a "now" one hour later.
        TFmReg().EcrireChaine(reg::CleRacine, reg::PaysCodeDefaut, QStringLiteral("FRAN"));
        for (int essai = 0; essai < 3; ++essai) {
            TFmEtreThmHoraire f(*md_);
            QStringList commandes;
            f.DefinirOuvreurCommande([&](const QString& c) { commandes << c; });
            // The tries use legal 10:00, 11:00 and 12:00 on 12 May 1980.
            f.DefinirMaintenant(DateHeure(QDate(1980, 5, 12), QTime(10 + essai, 0)));
            f.PreparerUneFois();
            f.Fiche()->EdNatLatitude()->setText(QStringLiteral("4852"));
            f.Fiche()->EdNatLongitude()->setText(QStringLiteral("00220"));
            // The second try rejects the universal-time dialog, so its post must be refused with
            // the warning.
            const bool accepte = essai != 1;
            reponse_ = [&](QDialog& d) {
                return int(accepte && qobject_cast<TFmTempsUniversel*>(&d) ? QDialog::Accepted : QDialog::Rejected);
            };
            QCOMPARE(f.BtnValiderClick(), accepte);
            // A posted question opens its horary chart, nothing else.
            QCOMPARE(commandes, accepte ? QStringList{QString::fromLatin1(CommandeThemeHoraire)} : QStringList{});
            if (!accepte)
                QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, QStringLiteral("temps universel du thème horaire")));
        }
        // All three tries use the same Horaire/Thème record: there is one row.
        QCOMPARE(Valeur(Db(), QStringLiteral("SELECT count(*) FROM Etre WHERE Nom = ? AND Prenom = ?"),
                        {QStringLiteral("Horaire"), QStringLiteral("Thème")})
                     .toInt(),
                 1);
        // The last accepted try, legal 12:00 in summer 1980, gives 12:00 - 2 h = 10:00 UT, written
        // over the first try's 08:00.
        QCOMPARE(Valeur(Db(), QStringLiteral("SELECT TpsUniversel FROM Etre")).toString(),
                 QStringLiteral("1980-05-12T10:00:00.000"));
        QCOMPARE(Valeur(Db(), QStringLiteral("SELECT RevLatitude FROM Etre")).toString(), QStringLiteral("4852"));
    }
};

QTEST_MAIN(EtreTest)
#include "etre_test.moc"
