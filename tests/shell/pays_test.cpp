// Country, GNS code and zone windows driven through their slots on a throw-away
// database; every change is checked in the tables afterwards.
#include "environnement.h"

#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/gnsbase.h"
#include "data/mdastro.h"
#include "shell/commun/saisie.h"
#include "shell/gns/selcodegns.h"
#include "shell/lieux/fuseaux.h"
#include "shell/lieux/pays.h"
#include "shell/lieux/payshrecorrectif.h"
#include "shell/lieux/rechercheapprofondie.h"
#include "widgets/dialogues.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// Scans the cursor's rows in order and returns the first row whose field, read as text, equals the
// value exactly. Returns -1 when no row matches. The zone test feeds the result straight to
// AllerA.
int Ligne(const CurseurGrille* c, const QString& champ, const QString& valeur)
{
    for (int i = 0; i < c->NombreLignes(); ++i)
        if (c->ValeurLigne(i, champ).toString() == valeur)
            return i;
    return -1;
}

// Builds the model index of the given field's column on the cursor's current row. setData, data
// and flags then act on the record being edited rather than on a fixed row.
QModelIndex Cellule(CurseurGrille* c, const QString& champ)
{
    return c->index(c->Ligne(), c->Colonne(champ));
}

} // namespace

// Each private slot is one Qt Test case, and init and cleanup run around every case. Every test
// therefore starts from a new sandbox holding the same seeded zones, countries, regimes, places
// and GNS rows, and no state carries over between cases.
class PaysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BacASableBases> env_;
    // The astro module owns the main database that the window and Champ read. It is created in
    // init and reset in cleanup before the sandbox it was built from.
    std::unique_ptr<TMdAstro> md_;
    // The GNS module holds the atlas base. init fills it with five country names and one table of
    // 1000 places for code FR.
    std::unique_ptr<TMdGns> gns_;
    // Per-test answer for any dialog the windows execute. While it is empty, the executor
    // installed in init rejects every dialog.
    std::function<int(QDialog&)> reponse_;

    // Valid only between init and cleanup, because md_ is null outside them.
    QSqlDatabase Db() const { return md_->Base(); }
    // Reads one value from the main database. The checks use it to confirm what was actually
    // written, not what the window shows.
    QVariant Champ(const QString& sql, const QVariantList& v = {}) const { return Valeur(Db(), sql, v); }
    // True when a warning recorded by the sandbox's message sink contains the fragment. Tests
    // clear messagerie.vus between checks so an older warning cannot satisfy a later one.
    bool Boite(const QString& fragment) const
    {
        return env_->messagerie.Contient(TypeMessage::Avertissement, fragment);
    }

private slots:
    // Order matters here. The sandbox and its models come first, then the date formats, then both
    // modules built on the sandbox paths, and the seed rows only after the modules have created
    // their bases.
    void init()
    {
        env_ = std::make_unique<BacASableBases>();
        env_->CreerModeles();
        // Every typed and displayed date in the tests uses day/month/year with a seconds time.
        // dateFormatFixe replaces this per row, and cleanup restores the defaults.
        DefinitFormats(QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss"));
        md_ = std::make_unique<TMdAstro>(TMdAstro::Chemins{env_->documents, env_->programme});
        md_->MdAstroCreate();
        gns_ = std::make_unique<TMdGns>(TMdGns::Chemins{env_->documents, env_->programme});
        gns_->DataModuleCreate();
        const QSqlDatabase db = Db();
        // Inserts a zone whose meridian is always 15E. Only the key, name, correction and note
        // vary.
        const auto zone = [&](const char* id, const char* nom, double correction, const char* note) {
            Sql(db, QStringLiteral("INSERT INTO Zone (IdZone, Appellation, Correction, Meridien, Note) VALUES (?, ?, ?, ?, ?)"),
                {QString::fromLatin1(id), QString::fromUtf8(nom), correction, QStringLiteral("15E"), QString::fromUtf8(note)});
        };
        // Two zones: A, used by three countries and owning the one zone period, and B, used only
        // by Portugal and owning no period.
        zone("A", "Europe C.", -1.0, "CET");
        zone("B", "Europe O.", 0.0, "WET");
        // Inserts a country. The zone and GNS codes go through ValeurAlpha with a width of 2
        // rather than being bound as raw text.
        const auto pays = [&](const char* id, const char* nom, const char* anglais, const char* zone, const char* gns) {
            Sql(db, QStringLiteral("INSERT INTO Pays (IdPays, Nom, Anglais, IdZone, IdGNS) VALUES (?, ?, ?, ?, ?)"),
                {QString::fromLatin1(id), QString::fromUtf8(nom), QString::fromUtf8(anglais),
                 ValeurAlpha(QString::fromLatin1(zone), 2), ValeurAlpha(QString::fromLatin1(gns), 2)});
        };
        // Allemagne gets no GNS code text. The codeGns test relies on this, expecting a
        // preselection from its English name Germany.
        pays("ALLE", "Allemagne", "Germany", "A", "");
        pays("FRAN", "France", "France", "A", "FR");
        pays("ITAL", "Italie", "Italy", "A", "");
        // Portugal carries code PO, but init creates no GNS_PO table, so its atlas list stays
        // empty.
        pays("PORT", "Portugal", "Portugal", "B", "PO");
        // France's single regime row. It runs from 15/03/1891 00:01 to 10/03/1911 23:59:59 with a
        // correction of -0.15, and the date tests read or edit this row.
        Sql(db, QStringLiteral("INSERT INTO PaysEte (IdPays, DateDebut, DateFin, Correctif, Note) VALUES (?, ?, ?, ?, ?)"),
            {QStringLiteral("FRAN"), Ts(1891, 3, 15, 0, 1), Ts(1911, 3, 10, 23, 59, 59), -0.15,
             QStringLiteral("Temps moyen de Paris")});
        // Zone A's only period. periodeDupliquee re-enters exactly this start and end to trigger
        // the duplicate-key message.
        Sql(db, QStringLiteral("INSERT INTO ZoneEte (IdZoneEte, DateDebut, DateFin, Correctif, Note) VALUES (?, ?, ?, ?, ?)"),
            {QStringLiteral("A"), Ts(1980, 4, 6, 3, 0), Ts(1980, 9, 28, 2, 59, 59), -1.0, QString()});
        // Latitude 4852 and longitude 00220 are degree-minute strings. ouverture expects them
        // shown as 48°52' Nord 002°20' Est.
        Sql(db, QStringLiteral("INSERT INTO Lieu (Nom, Latitude, Longitude, LatNord, LongEst, IdPays) VALUES (?, ?, ?, 1, 1, ?)"),
            {QStringLiteral("PARIS"), QStringLiteral("4852"), QStringLiteral("00220"), QStringLiteral("FRAN")});

        // Five atlas countries. Sorted by name they are France, Gabon, Georgia, Germany, Portugal,
        // which is why the list opens on FR, "g" lands on Gabon, and the count is 5.
        for (const auto& [code, nom] : {std::pair{"FR", "France"}, std::pair{"GB", "Gabon"}, std::pair{"GM", "Germany"},
                                        std::pair{"GG", "Georgia"}, std::pair{"PO", "Portugal"}})
            EcritPaysGns(gns_->Base(), {QString::fromLatin1(code), QString::fromLatin1(nom)});
        // Only FR gets a places table and an order index.
        CreeTableLieuxGns(gns_->Base(), QStringLiteral("FR"));
        CreeIndexOrdreGns(gns_->Base(), QStringLiteral("FR"));
        {
            // One prepared statement is re-executed inside a single explicit transaction. This
            // keeps the 1000 inserts to one commit.
            QSqlQuery q(gns_->Base());
            Prepare(q, QStringLiteral("INSERT INTO GNS_FR (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) VALUES (?, ?, ?, 1, 1, ?)"));
            QSqlQuery(gns_->Base()).exec(QStringLiteral("BEGIN"));
            for (int i = 0; i < 1000; ++i) {
                // Zero-padded to four digits, so i = 7 gives "LIEU 0007". The names stay in
                // numeric order when sorted as text.
                q.addBindValue(QStringLiteral("LIEU %1").arg(i, 4, 10, QLatin1Char('0')));
                q.addBindValue(QStringLiteral("4500"));
                q.addBindValue(QStringLiteral("00200"));
                q.addBindValue(QStringLiteral("FR"));
                Execute(q);
            }
            QSqlQuery(gns_->Base()).exec(QStringLiteral("COMMIT"));
        }
        // Cleared so a responder from an earlier test cannot answer this one.
        reponse_ = {};
        // Routes every dialog execution through reponse_ and treats an absent responder as a
        // rejection. No test ever blocks on a modal dialog.
        DefinirExecuteurDialogue([this](QDialog& d) { return reponse_ ? reponse_(d) : int(QDialog::Rejected); });
    }

    // Undoes init in reverse. The dialog executor goes first, then the default locale that
    // dateFormatFixe may have changed, then the modules before the sandbox, then the date formats.
    void cleanup()
    {
        DefinirExecuteurDialogue({});
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        gns_.reset();
        md_.reset();
        env_.reset();
        FormatsParDefaut();
    }

    // Opens on France, on the places page, with its regime, its zone's periods, its
    // places, and its atlas places fetched as the grid scrolls.
    void ouverture()
    {
        // The window receives both modules. It opens on France, on the places page.
        TFmPays f(*md_, gns_.get());
        QCOMPARE(f.Pays()->Texte(QStringLiteral("IdPays")), QStringLiteral("FRAN"));
        QCOMPARE(f.Pages()->tabText(f.Pages()->currentIndex()), QStringLiteral("Lieux"));
        QCOMPARE(f.EdNom()->text(), QStringLiteral("France"));
        QCOMPARE(f.CbFuseau()->currentText(), QStringLiteral("Europe C."));
        QCOMPARE(f.LblNoteFuseau()->text(), QStringLiteral("CET"));
        QCOMPARE(f.Regimes()->NombreLignes(), 1);
        QCOMPARE(f.Periodes()->NombreLignes(), 1);
        QCOMPARE(f.Lieux()->rowCount(), 1);
        // Shows the current place as name, latitude degrees and minutes with hemisphere, then
        // longitude with three-digit degrees.
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("LblLieu"))->text(), QStringLiteral("PARIS 48°52' Nord  002°20' Est"));
        // The atlas model has loaded only part of the 1000 rows at open, so more remain to fetch.
        QVERIFY(f.LieuxGns()->rowCount() < 1000);
        QVERIFY(f.LieuxGns()->canFetchMore());
        // Pulls the remaining batches until the model reports nothing left. Afterwards all 1000
        // rows are present.
        while (f.LieuxGns()->canFetchMore())
            f.LieuxGns()->fetchMore();
        QCOMPARE(f.LieuxGns()->rowCount(), 1000);
        // The first atlas row's third column is expected as the text Vrai rather than a raw stored
        // value.
        QCOMPARE(f.LieuxGns()->data(f.LieuxGns()->index(0, 2)).toString(), QStringLiteral("Vrai"));

        // Help of the window.
        f.findChild<QPushButton*>(QStringLiteral("BtnAide"))->click();
        // The sandbox records opened URLs. The help button must open the help page with identifier
        // 103.
        QVERIFY(!env_->urls.isEmpty());
        QCOMPARE(env_->urls.last(), UrlAide(103));

        // Another country: its own lists; a GNS code without a table leaves the atlas list empty.
        f.Chercher(QStringLiteral("port"));
        QCOMPARE(f.Pays()->Texte(QStringLiteral("IdPays")), QStringLiteral("PORT"));
        // Portugal has no regime and zone B has no period. Both grids follow the country and come
        // back empty.
        QCOMPARE(f.Regimes()->NombreLignes(), 0);
        QCOMPARE(f.Periodes()->NombreLignes(), 0);
        QCOMPARE(f.Lieux()->rowCount(), 0);
        QCOMPARE(f.LieuxGns()->rowCount(), 0);
        // On the regimes page the zone's name and correction are hidden.
        f.show();
        f.Pages()->setCurrentIndex(0);
        QVERIFY(!f.CbFuseau()->isVisible());
        QVERIFY(!f.LblCorrectif()->isVisible());
        f.Pages()->setCurrentIndex(2);
        QVERIFY(f.CbFuseau()->isVisible());
    }

    // The deep search walks the country's places and makes the hit current; another
    // country gives it that country's places.
    void rechercheApprofondie()
    {
        // Three extra French places. Only SAINT-ETIENNE contains "etienne", in the middle of the
        // name and with different case.
        for (const char* n : {"LYON", "SAINT-ETIENNE", "SAINT-MALO"})
            Sql(Db(), QStringLiteral("INSERT INTO Lieu (Nom, Latitude, Longitude, LatNord, LongEst, IdPays) VALUES (?, '4526', '00423', 1, 1, 'FRAN')"),
                {QString::fromLatin1(n)});
        TFmPays f(*md_, gns_.get());
        f.show();
        RechercheApprofondie* r = f.Recherche();
        QVERIFY(r);
        // The search may finish before Chercher returns or later. Accepting either an already
        // recorded signal or a waited one covers both.
        QSignalSpy fin(r, &RechercheApprofondie::Termine);
        r->DefinirTexte(QStringLiteral("etienne"));
        r->Chercher();
        QVERIFY(fin.count() == 1 || fin.wait());
        // The signal's first argument is true when a match was found and made current.
        QCOMPARE(fin.last().at(0).toBool(), true);
        const QModelIndex i = f.GrilleLieux()->currentIndex();
        // The grid's current row, read through the places model, must be the hit. The place label
        // must follow the hit as well.
        QCOMPARE(f.Lieux()->data(f.Lieux()->index(i.row(), 0)).toString(), QStringLiteral("SAINT-ETIENNE"));
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("LblLieu"))->text(), QStringLiteral("SAINT-ETIENNE 45°26' Nord  004°23' Est"));

        // Italy has no places, so the same search now ends with false. A "no match" text appears
        // as either an information or a warning message.
        f.Chercher(QStringLiteral("Ital"));
        fin.clear();
        r->Chercher();
        QVERIFY(fin.count() == 1 || fin.wait());
        QCOMPARE(fin.last().at(0).toBool(), false);
        QVERIFY(env_->messagerie.Contient(TypeMessage::Information, QStringLiteral("Aucune correspondance trouvée")) ||
                Boite(QStringLiteral("Aucune correspondance trouvée")));
    }

    // Typing in the card puts the country in edit mode; posting writes it; the zone is
    // chosen by name and sets IdZone.
    void modifierPays()
    {
        TFmPays f(*md_, gns_.get());
        f.show();
        // Typing appends to "France". The keystrokes alone switch the country cursor from browsing
        // to editing.
        QTest::keyClicks(f.EdNom(), QStringLiteral(" continentale"));
        QCOMPARE(f.Pays()->EtatCourant(), CurseurGrille::Etat::Edition);
        // Setting the index does not emit activated, so the signal is sent by hand. The window's
        // handler then updates the note label to zone B's WET.
        const int b = f.CbFuseau()->findText(QStringLiteral("Europe O."));
        f.CbFuseau()->setCurrentIndex(b);
        emit f.CbFuseau()->activated(b);
        QCOMPARE(f.LblNoteFuseau()->text(), QStringLiteral("WET"));
        // Posting returns true and puts the cursor back in browsing. The name and the new zone key
        // B are both written.
        QVERIFY(f.ValiderPays());
        QCOMPARE(f.Pays()->EtatCourant(), CurseurGrille::Etat::Parcours);
        QCOMPARE(Champ(QStringLiteral("SELECT Nom FROM Pays WHERE IdPays = 'FRAN'")).toString(),
                 QStringLiteral("France continentale"));
        QCOMPARE(Champ(QStringLiteral("SELECT IdZone FROM Pays WHERE IdPays = 'FRAN'")).toString(), QStringLiteral("B"));
        // The zone's periods follow the new zone.
        QCOMPARE(f.Periodes()->NombreLignes(), 0);

        // A new country through the navigator.
        f.NavPays()->Bouton("BtnInserer")->click();
        // The navigator's insert button opens a new record in insertion mode.
        QCOMPARE(f.Pays()->EtatCourant(), CurseurGrille::Etat::Insertion);
        // The key is typed in lowercase but stored and shown as ESPA. The cursor stays on the new
        // record after posting.
        QTest::keyClicks(f.findChild<QLineEdit*>(QStringLiteral("EdIdPays")), QStringLiteral("espa"));
        QTest::keyClicks(f.EdNom(), QStringLiteral("Espagne"));
        f.NavPays()->Bouton("BtnValider")->click();
        QCOMPARE(Champ(QStringLiteral("SELECT Nom FROM Pays WHERE IdPays = 'ESPA'")).toString(), QStringLiteral("Espagne"));
        QCOMPARE(f.Pays()->Texte(QStringLiteral("IdPays")), QStringLiteral("ESPA"));
    }

    // Date-times typed in the fixed format read the same whatever the user's locale
    // and formats, in the card and in the grids.
    void dateFormatFixe_data()
    {
        // Each row pairs a locale with its usual date format. The typed text still uses
        // day/month/year, so none of these settings may leak into parsing.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("formatDate");
        QTest::addRow("fr") << "fr_FR" << "dd/MM/yyyy";
        QTest::addRow("en_US") << "en_US" << "M/d/yyyy";
        QTest::addRow("de") << "de_DE" << "dd.MM.yyyy";
        QTest::addRow("iso") << "sv_SE" << "yyyy-MM-dd";
    }
    void dateFormatFixe()
    {
        QFETCH(QString, locale);
        QFETCH(QString, formatDate);
        // Changes the process default locale. cleanup resets it to French so later tests are not
        // affected.
        QLocale::setDefault(QLocale(locale));
        DefinitFormats(formatDate, QStringLiteral("HH:mm:ss"));
        TFmPays f(*md_, gns_.get());
        f.show();
        QVERIFY(f.Pays()->Modifier());
        // The hour has one digit here. It is accepted, stored as 1891-04-05T09:05:21.000, and
        // redisplayed padded as 09:05:21.
        f.EdDebutPays()->setText(QStringLiteral("05/04/1891 9:05:21"));
        QVERIFY(f.ValiderPays());
        QCOMPARE(Champ(QStringLiteral("SELECT DebutPays FROM Pays WHERE IdPays = 'FRAN'")).toString(),
                 QStringLiteral("1891-04-05T09:05:21.000"));
        QCOMPARE(f.EdDebutPays()->text(), QStringLiteral("05/04/1891 09:05:21"));

        // The regime grid: what it shows is what it reads back.
        CurseurGrille* r = f.Regimes();
        // The grid shows the seeded end date in the fixed format. Writing a new value moves the
        // end to 00:04:59 on the next day.
        QCOMPARE(r->data(Cellule(r, QStringLiteral("DateFin")), Qt::DisplayRole).toString(), QStringLiteral("10/03/1911 23:59:59"));
        QVERIFY(r->setData(Cellule(r, QStringLiteral("DateFin")), QStringLiteral("11/03/1911 00:04:59"), Qt::EditRole));
        QVERIFY(r->Valider());
        QCOMPARE(Champ(QStringLiteral("SELECT DateFin FROM PaysEte WHERE IdPays = 'FRAN'")).toString(),
                 QStringLiteral("1911-03-11T00:04:59.000"));
        // A successful round trip must leave no message at all, not even an information one.
        QVERIFY(env_->messagerie.vus.isEmpty());
    }

    // An impossible or malformed date-time is refused with a message and nothing
    // changes in the table.
    void dateInvalide_data()
    {
        // Each row breaks one rule: an impossible day, month 13 in day/month order, hour 24,
        // minute 60, a one-digit minute field, or a two-digit year.
        QTest::addColumn<QString>("texte");
        QTest::addRow("31 février") << "31/02/1980 10:00:00";
        QTest::addRow("mois 13") << "12/13/1980 10:00:00";
        QTest::addRow("24 heures") << "01/01/1980 24:00:00";
        QTest::addRow("60 minutes") << "01/01/1980 10:60:00";
        QTest::addRow("minutes incomplètes") << "01/01/1980 10:5:00";
        QTest::addRow("année courte") << "01/01/80 10:00:00";
    }
    void dateInvalide()
    {
        QFETCH(QString, texte);
        TFmPays f(*md_, gns_.get());
        f.show();
        CurseurGrille* r = f.Regimes();
        // The grid refuses the edit, and the warning quotes the column's caption Début.
        QVERIFY(!r->setData(Cellule(r, QStringLiteral("DateDebut")), texte, Qt::EditRole));
        QVERIFY(Boite(QStringLiteral("n'est pas une date et heure valide pour \"Début\"")));
        // Cancels whatever edit the refused attempt left open, so the card can then be edited.
        r->Annuler();

        // The card: the post is refused and the field keeps the typed text to mend.
        env_->messagerie.vus.clear();
        // The card path: the field is set, the post fails, and the record stays in edit mode so
        // the text can be corrected.
        QVERIFY(f.Pays()->Modifier());
        f.EdDebutPays()->setText(texte);
        QVERIFY(!f.ValiderPays());
        QVERIFY(Boite(QStringLiteral("n'est pas une date et heure valide")));
        QVERIFY(f.Pays()->EnEdition());
        // After cancelling, neither the country's start nor the regime's start has changed.
        f.Pays()->Annuler();
        QVERIFY(Champ(QStringLiteral("SELECT DebutPays FROM Pays WHERE IdPays = 'FRAN'")).isNull());
        QCOMPARE(Champ(QStringLiteral("SELECT DateDebut FROM PaysEte WHERE IdPays = 'FRAN'")).toString(),
                 QStringLiteral("1891-03-15T00:01:00.000"));
    }

    // The Correctif button puts the regime in edit mode and writes the editor's value.
    void correctifRegime()
    {
        TFmPays f(*md_, gns_.get());
        // The responder fills the correction editor with sign minus, 0 hours and 20 minutes. It
        // calls ChampChange so the editor recomputes its value before accepting.
        reponse_ = [](QDialog& d) {
            auto* e = qobject_cast<TFmPaysHreCorrectif*>(&d);
            if (!e)
                return int(QDialog::Rejected);
            e->EdSigne()->setText(QStringLiteral("-"));
            e->EdHeures()->setText(QStringLiteral("0"));
            e->EdMinutes()->setText(QStringLiteral("20"));
            e->ChampChange();
            return int(QDialog::Accepted);
        };
        // Accepting puts the regime in edit mode with the new value but does not post. Valider
        // then writes -20/60, about -0.3333 hours.
        QVERIFY(f.BtnCorrectifClick());
        QCOMPARE(f.Regimes()->EtatCourant(), CurseurGrille::Etat::Edition);
        QVERIFY(f.Regimes()->Valider());
        QCOMPARE(Champ(QStringLiteral("SELECT Correctif FROM PaysEte WHERE IdPays = 'FRAN'")).toDouble(), -20.0 / 60.0);
        // Cancelled editor: nothing written.
        reponse_ = [](QDialog&) { return int(QDialog::Rejected); };
        QVERIFY(!f.BtnCorrectifClick());
        f.Regimes()->Annuler();
        QCOMPARE(Champ(QStringLiteral("SELECT Correctif FROM PaysEte WHERE IdPays = 'FRAN'")).toDouble(), -20.0 / 60.0);

        // The button of the grid's Correctif cell opens the same editor.
        bool ouvert = false;
        // This responder only records whether the correction editor was the dialog opened, then
        // rejects.
        reponse_ = [&](QDialog& d) {
            ouvert = qobject_cast<TFmPaysHreCorrectif*>(&d) != nullptr;
            return int(QDialog::Rejected);
        };
        f.show();
        // Page 0 holds the regimes grid. edit opens the cell's delegate, whose child button
        // BtnCellule opens the editor.
        f.Pages()->setCurrentIndex(0);
        const QModelIndex cellule = Cellule(f.Regimes(), QStringLiteral("Correctif"));
        f.GrilleRegimes()->setCurrentIndex(cellule);
        f.GrilleRegimes()->edit(cellule);
        auto* bouton = f.GrilleRegimes()->findChild<QToolButton*>(QStringLiteral("BtnCellule"));
        QVERIFY(bouton);
        bouton->click();
        QVERIFY(ouvert);
        // Opening the cell editor has already put the regime in edit mode, and the rejected dialog
        // does not undo it.
        QCOMPARE(f.Regimes()->EtatCourant(), CurseurGrille::Etat::Edition);
        f.Regimes()->Annuler();
    }

    // A period repeating another's key gets the module's message, in both windows.
    void periodeDupliquee()
    {
        // Runs the same duplicate-then-distinct sequence on any periods cursor. The first window
        // checks it through this lambda.
        const auto doubler = [this](CurseurGrille* p) {
            QVERIFY(p->Inserer());
            // Same start and end as zone A's seeded period. The key clash is refused and the
            // record stays in edit mode.
            QVERIFY(p->DefinirTexte(QStringLiteral("DateDebut"), QStringLiteral("06/04/1980 03:00:00")));
            QVERIFY(p->DefinirTexte(QStringLiteral("DateFin"), QStringLiteral("28/09/1980 02:59:59")));
            QVERIFY(!p->Valider());
            QVERIFY(Boite(QStringLiteral("Cette période horaire est déjà présente dans le fichier!")));
            QVERIFY(p->EnEdition());
            env_->messagerie.vus.clear();
            // A different end is a new period.
            QVERIFY(p->DefinirTexte(QStringLiteral("DateFin"), QStringLiteral("28/09/1980 01:59:59")));
            QVERIFY(p->Valider());
        };
        {
            // The window is scoped so it is destroyed before the table is counted.
            TFmPays f(*md_, gns_.get());
            doubler(f.Periodes());
        }
        // The seeded period plus the one with the earlier end.
        QCOMPARE(Champ(QStringLiteral("SELECT count(*) FROM ZoneEte WHERE IdZoneEte = 'A'")).toInt(), 2);
        {
            // The zones window opens on zone A. Its periods grid hides column 0 and captions
            // column 1 "Date de début".
            TFmFuseaux z(*md_);
            QCOMPARE(z.Zones()->Texte(QStringLiteral("IdZone")), QStringLiteral("A"));
            QCOMPARE(z.Periodes()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Date de début"));
            QVERIFY(z.GrillePeriodes()->isColumnHidden(0));
            // Setting a field starts an edit that is cancelled at once. This is followed by the
            // same duplicate check as in the country window.
            QVERIFY(z.Periodes()->DefinirTexte(QStringLiteral("Note"), QStringLiteral("x")));
            z.Periodes()->Annuler();
            QVERIFY(z.Periodes()->Inserer());
            QVERIFY(z.Periodes()->DefinirTexte(QStringLiteral("DateDebut"), QStringLiteral("06/04/1980 03:00:00")));
            QVERIFY(z.Periodes()->DefinirTexte(QStringLiteral("DateFin"), QStringLiteral("28/09/1980 02:59:59")));
            QVERIFY(!z.Periodes()->Valider());
            QVERIFY(Boite(QStringLiteral("Cette période horaire est déjà présente dans le fichier!")));
            // Start and end are required.
            env_->messagerie.vus.clear();
            // Emptying the end is refused with a required-field message naming "Date de fin".
            QVERIFY(z.Periodes()->DefinirTexte(QStringLiteral("DateFin"), QString()));
            QVERIFY(!z.Periodes()->Valider());
            QVERIFY(Boite(QStringLiteral("\"Date de fin\" doit être renseigné")));
            z.Periodes()->Annuler();
        }
        QCOMPARE(Champ(QStringLiteral("SELECT count(*) FROM ZoneEte WHERE IdZoneEte = 'A'")).toInt(), 2);
    }

    // While one list is edited the two others cannot be changed.
    void uneListeALaFois()
    {
        // While the country is edited, both other navigators are disabled and the regime and
        // period cursors refuse every change. The Correctif button is also refused and the Note
        // cell loses its editable flag.
        TFmPays f(*md_, gns_.get());
        f.show();
        QVERIFY(f.Pays()->Modifier());
        QVERIFY(!f.NavRegimes()->isEnabled());
        QVERIFY(!f.NavPeriodes()->isEnabled());
        QVERIFY(f.NavPays()->Bouton("BtnValider")->isEnabled());
        QVERIFY(!f.NavPays()->Bouton("BtnSuivant")->isEnabled());
        QVERIFY(!f.Regimes()->Modifier());
        QVERIFY(!f.Regimes()->Inserer());
        QVERIFY(!f.Periodes()->DefinirTexte(QStringLiteral("Note"), QStringLiteral("x")));
        QVERIFY(!f.BtnCorrectifClick());
        QVERIFY(!(f.Regimes()->flags(Cellule(f.Regimes(), QStringLiteral("Note"))) & Qt::ItemIsEditable));
        // After cancelling, the navigators return, and Valider is disabled because nothing is
        // pending.
        f.Pays()->Annuler();
        QVERIFY(f.NavRegimes()->isEnabled());
        QVERIFY(f.NavPays()->Bouton("BtnSuivant")->isEnabled());
        QVERIFY(!f.NavPays()->Bouton("BtnValider")->isEnabled());

        // Editing a regime note locks the other side instead. The card becomes read-only, the
        // search field is disabled, and the GNS code button is refused until the regime is posted.
        QVERIFY(f.Regimes()->DefinirTexte(QStringLiteral("Note"), QStringLiteral("Paris")));
        QVERIFY(!f.NavPays()->isEnabled());
        QVERIFY(!f.NavPeriodes()->isEnabled());
        QVERIFY(f.EdNom()->isReadOnly());
        QVERIFY(!f.EdChercher()->isEnabled());
        QVERIFY(!f.Pays()->Modifier());
        QVERIFY(!f.BtnCodeGnsClick());
        QVERIFY(f.Regimes()->Valider());
        QVERIFY(f.NavPays()->isEnabled());
        QVERIFY(!f.EdNom()->isReadOnly());
        QCOMPARE(Champ(QStringLiteral("SELECT Note FROM PaysEte WHERE IdPays = 'FRAN'")).toString(), QStringLiteral("Paris"));
    }

    // "Code GNS": a country without code preselects the first GNS country whose name
    // starts with its English name; OK puts the chosen code in the record.
    void codeGns()
    {
        TFmPays f(*md_, gns_.get());
        f.show();
        // Allemagne has no GNS code and its English name is Germany.
        f.Chercher(QStringLiteral("Allem"));
        QCOMPARE(f.Pays()->Texte(QStringLiteral("IdPays")), QStringLiteral("ALLE"));
        QString preselection;
        int nombre = 0;
        // Records the dialog's preselected code and its country count, then accepts.
        reponse_ = [&](QDialog& d) {
            auto* s = qobject_cast<TFmSelCodeGns*>(&d);
            if (!s)
                return int(QDialog::Rejected);
            preselection = s->Code();
            nombre = s->NombrePays();
            return int(QDialog::Accepted);
        };
        // Accepting copies the chosen code into the field and leaves the country in edit mode.
        // ValiderPays then writes GM.
        QVERIFY(f.BtnCodeGnsClick());
        QCOMPARE(preselection, QStringLiteral("GM"));
        QCOMPARE(nombre, 5);
        QCOMPARE(f.Pays()->EtatCourant(), CurseurGrille::Etat::Edition);
        QCOMPARE(f.EdIdGns()->text(), QStringLiteral("GM"));
        QVERIFY(f.ValiderPays());
        QCOMPARE(Champ(QStringLiteral("SELECT IdGNS FROM Pays WHERE IdPays = 'ALLE'")).toString(), QStringLiteral("GM"));
        // With a code already, that code is selected.
        QVERIFY(f.BtnCodeGnsClick());
        QCOMPARE(preselection, QStringLiteral("GM"));
        f.Pays()->Annuler();

        // The list alone: names in order, a name start ignoring case, no match leaves the choice.
        {
            // The dialog built alone opens on the first name in order, France.
            TFmSelCodeGns s(LitPaysGns(gns_->Base()));
            QCOMPARE(s.Code(), QStringLiteral("FR"));
            // Lowercase "g" selects the first G name, Gabon. A failed lookup returns false and
            // keeps Gabon selected.
            QVERIFY(s.SelectionnerNom(QStringLiteral("g")));
            QCOMPARE(s.Code(), QStringLiteral("GB"));
            QVERIFY(!s.SelectionnerNom(QStringLiteral("Zambia")));
            QCOMPARE(s.Code(), QStringLiteral("GB"));
            // Code lookup also ignores case, so "po" selects Portugal.
            QVERIFY(s.SelectionnerCode(QStringLiteral("po")));
            QCOMPARE(s.Nom(), QStringLiteral("Portugal"));
        }

        // Typing keeps two letters or digits, in upper case.
        QTest::keyClicks(f.EdIdGns(), QStringLiteral("\b\bg#-9"));
        QCOMPARE(f.EdIdGns()->text(), QStringLiteral("G9"));
        QVERIFY(f.ValiderPays());
        QCOMPARE(Champ(QStringLiteral("SELECT IdGNS FROM Pays WHERE IdPays = 'ALLE'")).toString(), QStringLiteral("G9"));
    }

    void codeGnsRefuse_data()
    {
        // Each code breaks the two letters-or-digits rule. Setting them through the cursor skips
        // the field's typing filter, so only the post-time check can refuse them.
        QTest::addColumn<QString>("code");
        QTest::addRow("un caractère") << "G";
        QTest::addRow("accent") << "É1";
        QTest::addRow("tiret") << "G-";
        QTest::addRow("blanc") << "G ";
    }
    void codeGnsRefuse()
    {
        QFETCH(QString, code);
        TFmPays f(*md_, gns_.get());
        QVERIFY(f.Pays()->DefinirTexte(QStringLiteral("IdGNS"), code));
        QVERIFY(!f.ValiderPays());
        QVERIFY(Boite(QStringLiteral("Le code GNS")));
        f.Pays()->Annuler();
        // France's stored code FR is untouched after the refusal.
        QCOMPARE(Champ(QStringLiteral("SELECT IdGNS FROM Pays WHERE IdPays = 'FRAN'")).toString(), QStringLiteral("FR"));
    }

    // A country still used by a place, a regime or a person cannot be deleted nor
    // change its key: the store refuses and the window says why.
    void suppressionRefusee_data()
    {
        // The first three rows each add one reference to Italy. The empty row adds none.
        QTest::addColumn<QString>("detail");
        QTest::addRow("lieu") << "lieu";
        QTest::addRow("régime") << "regime";
        QTest::addRow("personne") << "personne";
        QTest::addRow("aucun") << "";
    }
    void suppressionRefusee()
    {
        QFETCH(QString, detail);
        if (detail == QLatin1String("lieu"))
            Sql(Db(), QStringLiteral("INSERT INTO Lieu (Nom, Latitude, Longitude, LatNord, LongEst, IdPays) VALUES ('ROMA', '4154', '01229', 1, 1, 'ITAL')"));
        else if (detail == QLatin1String("regime"))
            Sql(Db(), QStringLiteral("INSERT INTO PaysEte (IdPays, DateDebut, DateFin, Correctif) VALUES ('ITAL', ?, ?, -0.5)"),
                {Ts(1866, 12, 12, 0, 0), Ts(1893, 10, 31, 23, 59)});
        else if (detail == QLatin1String("personne")) {
            // A person whose RevPaysCode is ITAL, added through the module.
            Etre e = md_->NouvelEtre();
            e.Nom = QStringLiteral("Rossi");
            e.Sexe = QStringLiteral("F");
            e.TpsUniversel = DateHeure(QDate(1960, 1, 1), QTime(12, 0));
            e.NatLatitude = e.RevLatitude = QStringLiteral("4154");
            e.NatLongitude = e.RevLongitude = QStringLiteral("01229");
            e.RevPaysCode = QStringLiteral("ITAL");
            QVERIFY(md_->AjouteEtre(e));
        }
        // Confirmation questions are answered Yes, so only the reference check can stop the
        // deletion.
        env_->messagerie.reponseQuestion = ReponseMessage::Oui;
        TFmPays f(*md_, gns_.get());
        f.Chercher(QStringLiteral("ital"));
        QCOMPARE(f.Pays()->Texte(QStringLiteral("IdPays")), QStringLiteral("ITAL"));
        const bool libre = detail.isEmpty();
        if (!libre) {
            // Renaming the key from ITAL to ITA is refused by the same guard as deletion.
            QVERIFY(f.Pays()->DefinirTexte(QStringLiteral("IdPays"), QStringLiteral("ITA")));
            QVERIFY(!f.ValiderPays());
            QVERIFY(Boite(QStringLiteral("Ce pays ne peut pas être supprimé, ni changer de clé")));
            f.Pays()->Annuler();
            env_->messagerie.vus.clear();
        }
        // Deletion succeeds only without references. The grid then shows three countries instead
        // of four.
        QCOMPARE(f.Pays()->Supprimer(), libre);
        QCOMPARE(Boite(QStringLiteral("Ce pays ne peut pas être supprimé")), !libre);
        QCOMPARE(Champ(QStringLiteral("SELECT count(*) FROM Pays WHERE IdPays = 'ITAL'")).toInt(), libre ? 0 : 1);
        QCOMPARE(f.Pays()->NombreLignes(), libre ? 3 : 4);
        // The guard lives only as long as the statement.
        QCOMPARE(Champ(QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE type = 'trigger'")).toInt(), 0);
    }

    // Zones: edited in their grid; a zone with periods or used by a country stays.
    void fuseaux()
    {
        // Questions are answered Yes, so refusals below come from the checks, not from the
        // confirmation.
        env_->messagerie.reponseQuestion = ReponseMessage::Oui;
        TFmFuseaux z(*md_);
        z.show();
        CurseurGrille* zones = z.Zones();
        QCOMPARE(zones->NombreLignes(), 2);
        z.NavZones()->Bouton("BtnInserer")->click();
        QCOMPARE(zones->EtatCourant(), CurseurGrille::Etat::Insertion);
        QVERIFY(!z.NavPeriodes()->isEnabled());
        // The lowercase code is stored as C.
        QVERIFY(zones->setData(Cellule(zones, QStringLiteral("IdZone")), QStringLiteral("c"), Qt::EditRole));
        QVERIFY(zones->setData(Cellule(zones, QStringLiteral("Appellation")), QStringLiteral("Europe E."), Qt::EditRole));
        // A comma decimal is accepted. The later text "deux" is refused with a number warning and
        // leaves -2.5 in place.
        QVERIFY(zones->setData(Cellule(zones, QStringLiteral("Correction")), QStringLiteral("-2,5"), Qt::EditRole));
        QVERIFY(!zones->setData(Cellule(zones, QStringLiteral("Correction")), QStringLiteral("deux"), Qt::EditRole));
        QVERIFY(Boite(QStringLiteral("n'est pas un nombre valide")));
        z.NavZones()->Bouton("BtnValider")->click();
        QCOMPARE(zones->EtatCourant(), CurseurGrille::Etat::Parcours);
        QCOMPARE(Champ(QStringLiteral("SELECT Correction FROM Zone WHERE IdZone = 'C'")).toDouble(), -2.5);
        // The display adds hours and minutes to the number, so 2.5 hours reads "(- 02:30)".
        QCOMPARE(zones->data(Cellule(zones, QStringLiteral("Correction")), Qt::DisplayRole).toString(),
                 QStringLiteral("-2,5  (- 02:30)"));
        // Duplicate code.
        QVERIFY(zones->Inserer());
        QVERIFY(zones->DefinirTexte(QStringLiteral("IdZone"), QStringLiteral("A")));
        QVERIFY(!zones->Valider());
        QVERIFY(Boite(QStringLiteral("Ce fuseau horaire est déjà présent dans le fichier!")));
        zones->Annuler();
        // Zone A has periods and countries; the new zone C has neither.
        zones->AllerA(Ligne(zones, QStringLiteral("IdZone"), QStringLiteral("A")));
        QVERIFY(!zones->Supprimer());
        QVERIFY(Boite(QStringLiteral("Ce fuseau horaire ne peut pas être supprimé")));
        zones->AllerA(Ligne(zones, QStringLiteral("IdZone"), QStringLiteral("C")));
        QVERIFY(zones->Supprimer());
        // Two zones remain, and zone A's period is untouched.
        QCOMPARE(Champ(QStringLiteral("SELECT count(*) FROM Zone")).toInt(), 2);
        QCOMPARE(Champ(QStringLiteral("SELECT count(*) FROM ZoneEte")).toInt(), 1);
    }

    // Both windows refuse to close while a list is being edited.
    void fermetureRefusee()
    {
        {
            TFmPays f(*md_, gns_.get());
            f.show();
            // Editing a period blocks closing the country window and shows a message. Once
            // cancelled, the window closes.
            QVERIFY(f.Periodes()->Modifier());
            QVERIFY(!f.close());
            QVERIFY(f.isVisible());
            QVERIFY(Boite(QStringLiteral("Veuillez terminer l'édition en cours")));
            f.Periodes()->Annuler();
            QVERIFY(f.close());
        }
        env_->messagerie.vus.clear();
        {
            TFmFuseaux z(*md_);
            z.show();
            QVERIFY(z.Zones()->Modifier());
            // Escape does not close the zones window while a zone is being edited.
            QTest::keyClick(&z, Qt::Key_Escape);
            QVERIFY(z.isVisible());
            QVERIFY(!z.close());
            QVERIFY(Boite(QStringLiteral("Veuillez terminer l'édition en cours")));
            z.Zones()->Annuler();
            QVERIFY(z.close());
        }
    }
};

QTEST_MAIN(PaysTest)
#include "pays_test.moc"
