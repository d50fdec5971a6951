// The inspector's person pages (events, notes) and tools page, driven through their
// slots on a throw-away database; what they write is read back through the data layer.
#include "environnement.h"

#include "data/dateformats.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "data/tableetres.h"
#include "settings/fmreg.h"
#include "settings/nomsreglages.h"
#include "shell/cadre/fmcal.h"
#include "shell/detailleur/pageevenements.h"
#include "shell/detailleur/pagenotes.h"
#include "shell/detailleur/pageoutils.h"
#include "shell/etres/etremodele.h"
#include "shell/etres/grilleevenements.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

QDateTime Dh(int a, int mo, int j, int h, int mi, int s = 0)
{
    // Seconds default to 0, so most dates below are whole minutes.
    return DateHeure(QDate(a, mo, j), QTime(h, mi, s));
}

// The events as stored: "yyyy-MM-dd hh:mm|text", in date order.
QStringList Stockes(TMdAstro& md, qint32 id)
{
    QStringList r;
    // The format drops seconds, so the expected lists in the data rows are written without them.
    for (const Evenement& e : TableEvenements(md).Liste(id))
        r << e.Date.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QLatin1Char('|') + e.Texte;
    return r;
}

// The events as the page's grid shows them, in its order.
QStringList Affiches(const PageEvenements& p)
{
    QStringList r;
    const ModeleEvenements* m = p.Modele();
    // The model returns the date already formatted, in the formats set in init, for example
    // "01/01/2000 12:00:00".
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->data(m->index(i, ModeleEvenements::ColDate)).toString() + QLatin1Char('|') +
                 m->data(m->index(i, ModeleEvenements::ColEvenement)).toString();
    return r;
}

QPushButton* Bouton(const QWidget& w, const char* nom)
{
    // findChild looks the button up by object name and returns null when none has that name. The
    // callers use the result directly.
    return w.findChild<QPushButton*>(QString::fromLatin1(nom));
}

} // namespace

class PagesDetailleurTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BacASableBases> env_;
    std::unique_ptr<TMdAstro> md_;
    // The ids of the two persons added in init, renewed for every test.
    qint32 albert_ = 0;
    qint32 zoe_ = 0;

private slots:
    void init()
    {
        env_ = std::make_unique<BacASableBases>();
        env_->CreerModeles();
        // The display formats are set before any page exists, so every shown date reads dd/MM/yyyy
        // HH:mm:ss. cleanup restores the defaults.
        DefinitFormats(QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss"));
        md_ = std::make_unique<TMdAstro>(TMdAstro::Chemins{env_->documents, env_->programme});
        md_->MdAstroCreate();
        // The names are stored in lower case. The pages show them capitalised, including after the
        // hyphen and the apostrophe: "Zoé Martin-O'Hara".
        albert_ = AjouterPersonne(*md_, QStringLiteral("albert"), QStringLiteral("dupont"), QStringLiteral("M"));
        zoe_ = AjouterPersonne(*md_, QStringLiteral("zoé"), QStringLiteral("martin-o'hara"), QStringLiteral("F"));
        QVERIFY(albert_ > 0 && zoe_ > 0);
        // Albert's events are added out of date order (2010, 2000, 2005), so the expected lists
        // check that the page sorts them by date.
        md_->AjouteEvenement({albert_, Dh(2010, 6, 15, 8, 30), QStringLiteral("Divorce")});
        md_->AjouteEvenement({albert_, Dh(2000, 1, 1, 12, 0), QStringLiteral("Mariage")});
        md_->AjouteEvenement({albert_, Dh(2005, 3, 2, 7, 0), QStringLiteral("Déménagement")});
        md_->AjouteEvenement({zoe_, Dh(1999, 9, 9, 9, 9), QStringLiteral("Diplôme")});
    }

    void cleanup()
    {
        md_.reset();
        env_.reset();
        FormatsParDefaut();
    }

    // Each person's events in the primary order, the display name under the grid, and
    // a page that is disabled and hidden when no person applies.
    void evenementsListe_data()
    {
        // A zero id stands for no person.
        QTest::addColumn<int>("qui");  // 1 Albert, 2 Zoé, 0 none
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QString>("nom");
        QTest::addRow("Albert") << 1
                                << QStringList{"01/01/2000 12:00:00|Mariage", "02/03/2005 07:00:00|Déménagement",
                                               "15/06/2010 08:30:00|Divorce"}
                                << "Albert Dupont";
        QTest::addRow("Zoé") << 2 << QStringList{"09/09/1999 09:09:00|Diplôme"} << "Zoé Martin-O'Hara";
        QTest::addRow("personne") << 0 << QStringList{} << "";
    }

    void evenementsListe()
    {
        QFETCH(int, qui);
        QFETCH(QStringList, lignes);
        QFETCH(QString, nom);
        PageEvenements p(*md_);
        // Another person first: the page follows the change.
        p.DefinirEtre(qui == 2 ? albert_ : zoe_);
        p.DefinirEtre(qui == 1 ? albert_ : (qui == 2 ? zoe_ : 0));
        QCOMPARE(Affiches(p), lignes);
        QCOMPARE(p.NomEtre(), nom);
        QCOMPARE(p.isEnabled(), qui != 0);
        QCOMPARE(p.Panneau()->isHidden(), qui == 0);
        // The first event becomes current, or -1 when the list is empty.
        QCOMPARE(p.EvenementCourant(), lignes.isEmpty() ? -1 : 0);
        // Browsing: moving, inserting, deleting, editing; nothing to post or cancel.
        QCOMPARE(Bouton(p, "BtnEvInserer")->isEnabled(), qui != 0);
        QCOMPARE(Bouton(p, "BtnEvDernier")->isEnabled(), !lignes.isEmpty());
        QCOMPARE(Bouton(p, "BtnEvModifier")->isEnabled(), !lignes.isEmpty());
        QVERIFY(!Bouton(p, "BtnEvValider")->isEnabled());
        QVERIFY(!Bouton(p, "BtnEvAnnuler")->isEnabled());
        p.BtnEvDernierClick();
        QCOMPARE(p.EvenementCourant(), int(lignes.size()) - 1);
        p.BtnEvPrecedentClick();
        // With 3 events, Last gives 2 and Previous gives 1. With 1 event, Previous stays at 0.
        // With none, both give -1.
        QCOMPARE(p.EvenementCourant(), std::max(int(lignes.size()) - 2, lignes.isEmpty() ? -1 : 0));
    }

    // Insert, edit and delete through the navigator, posted or cancelled; the stored
    // events afterwards. While an event is typed only post and cancel are offered.
    void evenementsSaisie_data()
    {
        QTest::addColumn<QString>("action");  // inserer, modifier, supprimer
        QTest::addColumn<bool>("annuler");
        // An empty date leaves the default the page puts in a new row.
        QTest::addColumn<QString>("date");    // typed; empty keeps the default
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("message");  // part of the refusal, empty when posted
        QTest::addColumn<QStringList>("base");
        const QString mariage = QStringLiteral("2000-01-01 12:00|Mariage");
        const QString demenagement = QStringLiteral("2005-03-02 07:00|Déménagement");
        const QString divorce = QStringLiteral("2010-06-15 08:30|Divorce");
        const QStringList avant{mariage, demenagement, divorce};
        // The date 24/12/2001 falls between Mariage (2000) and Déménagement (2005), so the new
        // event is stored second.
        QTest::addRow("insertion") << "inserer" << false << "24/12/2001 18:45:00" << "Naissance d'un fils" << ""
                                   << QStringList{mariage, "2001-12-24 18:45|Naissance d'un fils", demenagement,
                                                  divorce};
        // With no date typed, the inserted event takes the theme date given to the page,
        // 2020-02-29 23:15, and sorts last.
        QTest::addRow("insertion à la date du thème")
            << "inserer" << false << "" << "Rencontre" << ""
            << QStringList{mariage, demenagement, divorce, "2020-02-29 23:15|Rencontre"};
        QTest::addRow("insertion annulée") << "inserer" << true << "24/12/2001 18:45:00" << "Rien" << "" << avant;
        // A date typed without seconds is accepted, and the first event (Mariage) is the one
        // changed.
        QTest::addRow("modification") << "modifier" << false << "02/01/2000 13:00" << "Mariage civil" << ""
                                      << QStringList{"2000-01-02 13:00|Mariage civil", demenagement, divorce};
        QTest::addRow("modification annulée") << "modifier" << true << "05/05/2005 05:05:05" << "Rien" << "" << avant;
        // The typed date is Divorce's, so posting is refused with a warning and nothing changes.
        QTest::addRow("date déjà prise") << "inserer" << false << "15/06/2010 08:30:00" << "Autre"
                                         << "Cette personne a déjà un évènement le 15/06/2010 08:30:00." << avant;
        // An unreadable date is refused with a warning containing "illisible".
        QTest::addRow("date illisible") << "modifier" << false << "hier soir" << "Mariage" << "illisible" << avant;
        // Deletion acts on the first event, Mariage.
        QTest::addRow("suppression") << "supprimer" << false << "" << "" << "" << QStringList{demenagement, divorce};
    }

    void evenementsSaisie()
    {
        QFETCH(QString, action);
        QFETCH(bool, annuler);
        QFETCH(QString, date);
        QFETCH(QString, texte);
        QFETCH(QString, message);
        QFETCH(QStringList, base);
        PageEvenements p(*md_);
        // Sets the default date for inserted events.
        p.DefinirDateTheme(Dh(2020, 2, 29, 23, 15));
        p.DefinirEtre(albert_);
        // The page must be shown and exposed for the focus check on the cell editor to work.
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QSignalSpy modifies(&p, &PageEvenements::EvenementsModifies);
        // Yes answers the delete confirmation. The other actions ask nothing.
        env_->messagerie.reponseQuestion = ReponseMessage::Oui;
        if (action == QLatin1String("supprimer")) {
            p.BtnEvPremierClick();
            p.BtnEvSupprimerClick();
        } else {
            if (action == QLatin1String("inserer")) {
                p.BtnEvInsererClick();
                QCOMPARE(p.EtatEvenements(), PageEvenements::Etat::Insertion);
            } else {
                p.BtnEvPremierClick();
                p.BtnEvModifierClick();
                QCOMPARE(p.EtatEvenements(), PageEvenements::Etat::Edition);
            }
            // The focus is in the grid's date cell editor.
            auto* editeur = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editeur);
            QVERIFY(p.Grille()->isAncestorOf(editeur));
            // While an event is being typed, every navigation and editing button is disabled.
            for (const char* nom : {"BtnEvPremier", "BtnEvPrecedent", "BtnEvSuivant", "BtnEvDernier", "BtnEvInserer",
                                    "BtnEvSupprimer", "BtnEvModifier"})
                QVERIFY2(!Bouton(p, nom)->isEnabled(), nom);
            QVERIFY(Bouton(p, "BtnEvValider")->isEnabled());
            QVERIFY(Bouton(p, "BtnEvAnnuler")->isEnabled());
            // The menu actions are only refreshed by ActualiserBoutons. Copy and synchronise are
            // off while typing.
            p.ActualiserBoutons();
            QVERIFY(!p.MniCopierEvenement()->isEnabled());
            QVERIFY(!p.MniSynchroniserTheme()->isEnabled());
            if (!date.isEmpty()) {
                // The editor is cleared before the new date is typed, so the keystrokes replace
                // the default.
                editeur->selectAll();
                editeur->del();
                QTest::keyClicks(editeur, date);
            }
            const int ligne = p.Grille()->currentIndex().row();
            // The text is set through the model on the edited row, not typed into a widget.
            QVERIFY(p.Modele()->setData(p.Modele()->index(ligne, ModeleEvenements::ColEvenement), texte));
            // Earlier messages are dropped, so only those produced by posting are checked.
            env_->messagerie.vus.clear();
            if (annuler) {
                p.BtnEvAnnulerClick();
            } else {
                // The click returns true when the event is posted and false when it is refused.
                QCOMPARE(p.BtnEvValiderClick(), message.isEmpty());
                if (!message.isEmpty()) {
                    QVERIFY2(env_->messagerie.Contient(TypeMessage::Avertissement, message),
                             qPrintable(env_->messagerie.Textes().join(QLatin1Char('\n'))));
                    // A refused post leaves the page in its editing state. Cancelling returns it
                    // to browsing with nothing stored.
                    QVERIFY(p.EtatEvenements() != PageEvenements::Etat::Parcours);
                    p.BtnEvAnnulerClick();
                }
            }
        }
        QCOMPARE(p.EtatEvenements(), PageEvenements::Etat::Parcours);
        QCOMPARE(Stockes(*md_, albert_), base);
        QCOMPARE(p.Modele()->rowCount(), base.size());
        // EvenementsModifies is emitted once, and only after a successful post.
        QCOMPARE(modifies.size(), (!annuler && message.isEmpty()) ? 1 : 0);
    }

    // A column title click toggles between the primary order and most recent first; a
    // database that lost the index "DateDesc" says so and keeps the primary order.
    void evenementsOrdre_data()
    {
        QTest::addColumn<int>("clics");
        QTest::addColumn<bool>("sansIndex");
        QTest::addColumn<QStringList>("textes");
        QTest::addColumn<QString>("message");
        const QStringList croissant{"Mariage", "Déménagement", "Divorce"};
        const QStringList decroissant{"Divorce", "Déménagement", "Mariage"};
        QTest::addRow("un clic") << 1 << false << decroissant << "";
        QTest::addRow("deux clics") << 2 << false << croissant << "";
        QTest::addRow("trois clics") << 3 << false << decroissant << "";
        // The expected error starts with this text. Without the index, the order stays ascending.
        QTest::addRow("index perdu") << 1 << true << croissant
                                     << "[TFmPrincipale.GdVieTitleClick] Erreur lors du changement d'index: \n";
    }

    void evenementsOrdre()
    {
        QFETCH(int, clics);
        QFETCH(bool, sansIndex);
        QFETCH(QStringList, textes);
        QFETCH(QString, message);
        if (sansIndex)
            Sql(md_->Base(), QStringLiteral("DROP INDEX DateDesc"));
        PageEvenements p(*md_);
        p.DefinirEtre(albert_);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        // The current event stays current across the change.
        p.BtnEvDernierClick();
        // Each click toggles the order: odd counts give most recent first, even counts the primary
        // order.
        for (int i = 0; i < clics; ++i)
            p.GdVieTitleClick();
        QStringList lus;
        for (int i = 0; i < p.Modele()->rowCount(); ++i)
            lus << p.Modele()->Ligne(i)->Texte;
        QCOMPARE(lus, textes);
        QCOMPARE(p.Modele()->Ligne(p.EvenementCourant())->Texte, QStringLiteral("Divorce"));
        QCOMPARE(env_->messagerie.Contient(TypeMessage::Erreur, message), !message.isEmpty());
        // A new event takes its place in the order shown.
        p.BtnEvInsererClick();
        auto* editeur = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editeur);
        editeur->selectAll();
        editeur->del();
        QTest::keyClicks(editeur, QStringLiteral("01/01/2003 00:00:00"));
        QVERIFY(p.Modele()->setData(p.Modele()->index(p.Modele()->LigneEditee(), ModeleEvenements::ColEvenement),
                                    QStringLiteral("Voyage")));
        QVERIFY(p.BtnEvValiderClick());
        // Voyage (2003) sits between Mariage (2000) and Déménagement (2005). It is at row 1 in
        // ascending order. In descending order it is at row 2: Divorce, Déménagement, Voyage,
        // Mariage.
        const int rang = textes.first() == QLatin1String("Divorce") ? 2 : 1;
        QCOMPARE(p.Modele()->Ligne(rang)->Texte, QStringLiteral("Voyage"));
        // The posted event becomes the current one.
        QCOMPARE(p.EvenementCourant(), rang);
    }

    // Copying an event of one person and pasting it for another; pasting it twice
    // clashes on the date. Paste is offered only once something was copied.
    void evenementsCopieColle()
    {
        PageEvenements p(*md_);
        p.DefinirEtre(albert_);
        p.ActualiserBoutons();
        QVERIFY(!p.MniCollerEvenement()->isEnabled());
        QVERIFY(p.MniCopierEvenement()->isEnabled());
        // Moves from Mariage to Déménagement, which becomes the copied event.
        p.BtnEvSuivantClick();
        p.MniCopierEvenementClick();
        QVERIFY(p.MniCollerEvenement()->isEnabled());

        QSignalSpy modifies(&p, &PageEvenements::EvenementsModifies);
        // The copied event survives the change of person, so paste stays available.
        p.DefinirEtre(zoe_);
        p.ActualiserBoutons();
        QVERIFY(p.MniCollerEvenement()->isEnabled());
        p.MniCollerEvenementClick();
        QCOMPARE(Stockes(*md_, zoe_),
                 (QStringList{"1999-09-09 09:09|Diplôme", "2005-03-02 07:00|Déménagement"}));
        QCOMPARE(Affiches(p), (QStringList{"09/09/1999 09:09:00|Diplôme", "02/03/2005 07:00:00|Déménagement"}));
        // The pasted event sorts after Diplôme (1999), at row 1, and becomes current.
        QCOMPARE(p.EvenementCourant(), 1);
        QCOMPARE(modifies.size(), 1);
        QVERIFY(env_->messagerie.vus.isEmpty());

        // A second paste clashes with the date just pasted. The warning names it, nothing is
        // stored, and no further signal is emitted.
        p.MniCollerEvenementClick();
        QVERIFY2(env_->messagerie.Contient(TypeMessage::Avertissement,
                                           QStringLiteral("Cette personne a déjà un évènement le 02/03/2005 07:00:00.")),
                 qPrintable(env_->messagerie.Textes().join(QLatin1Char('\n'))));
        QCOMPARE(Stockes(*md_, zoe_).size(), 2);
        QCOMPARE(modifies.size(), 1);
        // The source is untouched.
        QCOMPARE(Stockes(*md_, albert_).size(), 3);

        // No pasting while an event is typed.
        p.BtnEvInsererClick();
        // While an event is typed, paste is disabled and calling its slot anyway stores nothing.
        p.ActualiserBoutons();
        QVERIFY(!p.MniCollerEvenement()->isEnabled());
        p.MniCollerEvenementClick();
        p.BtnEvAnnulerClick();
        QCOMPARE(Stockes(*md_, zoe_).size(), 2);
    }

    // "Synchroniser le thème" gives the current event's universal date-time.
    void evenementsSynchroniser()
    {
        PageEvenements p(*md_);
        QSignalSpy synchro(&p, &PageEvenements::SynchroniserTheme);
        p.DefinirEtre(albert_);
        p.BtnEvDernierClick();
        p.ActualiserBoutons();
        QVERIFY(p.MniSynchroniserTheme()->isEnabled());
        p.MniSynchroniserThemeClick();
        QCOMPARE(synchro.size(), 1);
        // The signal carries the current event's date-time as a double, from DateHeureDepuis.
        QCOMPARE(synchro.at(0).at(0).toDouble(), DateHeureDepuis(Dh(2010, 6, 15, 8, 30)));
        // Nothing for a person without events.
        Sql(md_->Base(), QStringLiteral("DELETE FROM EtreVie WHERE IdEtre = ?"), {zoe_});
        p.DefinirEtre(zoe_);
        p.ActualiserBoutons();
        QVERIFY(!p.MniSynchroniserTheme()->isEnabled());
        // With no event there is nothing to send, and the spy still holds the first signal only.
        p.MniSynchroniserThemeClick();
        QCOMPARE(synchro.size(), 1);
    }

    // The inspector names the person again at every refresh of the chart: the same
    // person keeps what is being typed and the current event, another drops them.
    void changementEtre_data()
    {
        QTest::addColumn<bool>("notes");
        QTest::addColumn<bool>("meme");
        QTest::addRow("évènements, même personne") << false << true;
        QTest::addRow("évènements, autre personne") << false << false;
        QTest::addRow("notes, même personne") << true << true;
        QTest::addRow("notes, autre personne") << true << false;
    }

    void changementEtre()
    {
        QFETCH(bool, notes);
        QFETCH(bool, meme);
        // The notes page starts on Zoé and the events page on Albert. autre is the same person
        // when meme is true.
        const qint32 autre = meme ? zoe_ : albert_;
        if (notes) {
            PageNotes p(*md_);
            p.DefinirEtre(zoe_);
            // An edit is started and text typed but never posted. Naming the same person keeps it,
            // and naming another drops it.
            p.BtnNoteModifierClick();
            p.Memo()->setPlainText(QStringLiteral("Rectifiée"));
            p.DefinirEtre(autre);
            QCOMPARE(p.EnEdition(), meme);
            QCOMPARE(p.Memo()->toPlainText(), meme ? QStringLiteral("Rectifiée") : QString());
            QCOMPARE(p.IdEtre(), autre);
        } else {
            PageEvenements p(*md_);
            p.DefinirEtre(albert_);
            p.BtnEvDernierClick();
            // Naming the same person again keeps the last event current (row 2).
            p.DefinirEtre(albert_);
            QCOMPARE(p.EvenementCourant(), 2);
            p.BtnEvInsererClick();
            QVERIFY(p.Modele()->setData(p.Modele()->index(p.Modele()->LigneEditee(), ModeleEvenements::ColEvenement),
                                        QStringLiteral("Voyage")));
            p.DefinirEtre(meme ? albert_ : zoe_);
            QCOMPARE(p.EtatEvenements(), meme ? PageEvenements::Etat::Insertion : PageEvenements::Etat::Parcours);
            // The same person shows Albert's 3 events plus the row being typed. Another person
            // shows Zoé's single event.
            QCOMPARE(p.Modele()->rowCount(), meme ? 4 : 1);
            QCOMPARE(p.Modele()->SaisieTexte(), meme ? QStringLiteral("Voyage") : QString());
        }
        // Nothing was written.
        QCOMPARE(Stockes(*md_, albert_).size(), 3);
        QCOMPARE(Stockes(*md_, zoe_).size(), 1);
        QCOMPARE(md_->LitEtre(zoe_)->Commentaire, QString());
    }

    // The widths of the two columns, restored from the store and stored back, each
    // following its own column when the user swapped them.
    void largeursColonnes_data()
    {
        // Widths are written to the settings only when positive.
        QTest::addColumn<int>("date");  // stored width, -1: none (the width as built stays)
        QTest::addColumn<int>("evmt");
        QTest::addRow("stockées") << 140 << 260;
        QTest::addRow("absentes") << -1 << -1;
    }

    void largeursColonnes()
    {
        QFETCH(int, date);
        QFETCH(int, evmt);
        if (date > 0)
            QVERIFY(TFmReg().Ecrire(reg::InspecGdVieDateW, date));
        if (evmt > 0)
            QVERIFY(TFmReg().Ecrire(reg::InspecGdVieEvmtW, evmt));
        PageEvenements p(*md_);
        QHeaderView* h = p.Grille()->horizontalHeader();
        // The widths as built are read before restoring, to compare with when nothing is stored.
        const int dateAvant = h->sectionSize(ModeleEvenements::ColDate);
        const int evmtAvant = h->sectionSize(ModeleEvenements::ColEvenement);
        p.RestaurerLargeurs();
        QCOMPARE(h->sectionSize(ModeleEvenements::ColDate), date < 0 ? dateAvant : date);
        QCOMPARE(h->sectionSize(ModeleEvenements::ColEvenement), evmt < 0 ? evmtAvant : evmt);
        // The user puts the text first and resizes both.
        h->moveSection(ModeleEvenements::ColEvenement, ModeleEvenements::ColDate);
        h->resizeSection(ModeleEvenements::ColDate, 111);
        h->resizeSection(ModeleEvenements::ColEvenement, 222);
        // Each width is stored under its own column's key, whatever the visual order: 111 for the
        // date and 222 for the text.
        p.EnregistrerLargeurs();
        QCOMPARE(TFmReg().Lire(reg::InspecGdVieDateW), 111);
        QCOMPARE(TFmReg().Lire(reg::InspecGdVieEvmtW), 222);
    }

    // The comment posted or cancelled, read back through the data layer.
    void notes_data()
    {
        QTest::addColumn<bool>("valider");
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<QString>("stocke");
        // The typed text with its line break is stored unchanged, and an empty text stores an
        // empty comment.
        QTest::addRow("validée") << true << "Ascendant à vérifier.\nHeure notée par la mère." <<
            "Ascendant à vérifier.\nHeure notée par la mère.";
        QTest::addRow("vidée") << true << "" << "";
        // A cancelled edit keeps the stored comment.
        QTest::addRow("annulée") << false << "Autre chose" << "Né un dimanche.";
    }

    void notes()
    {
        QFETCH(bool, valider);
        QFETCH(QString, saisi);
        QFETCH(QString, stocke);
        // Zoé gets a stored comment before the page is built.
        Etre e = *md_->LitEtre(zoe_);
        e.Commentaire = QStringLiteral("Né un dimanche.");
        QVERIFY(md_->ModifieEtre(e));
        PageNotes p(*md_);
        QSignalSpy modifiees(&p, &PageNotes::NotesModifiees);
        p.DefinirEtre(albert_);
        // Albert has no comment. Switching to Zoé loads hers into the memo.
        QCOMPARE(p.Memo()->toPlainText(), QString());
        p.DefinirEtre(zoe_);
        QCOMPARE(p.Memo()->toPlainText(), QStringLiteral("Né un dimanche."));
        QCOMPARE(p.NomEtre(), QStringLiteral("Zoé Martin-O'Hara"));
        // The memo stays read-only and Valider disabled until Modifier is clicked.
        QVERIFY(p.Memo()->isReadOnly());
        QVERIFY(!Bouton(p, "BtnNoteValider")->isEnabled());
        p.BtnNoteModifierClick();
        QVERIFY(p.EnEdition());
        QVERIFY(!p.Memo()->isReadOnly());
        QVERIFY(!Bouton(p, "BtnNoteModifier")->isEnabled());
        QVERIFY(Bouton(p, "BtnNoteValider")->isEnabled());
        p.Memo()->setPlainText(saisi);
        if (valider)
            QVERIFY(p.BtnNoteValiderClick());
        else
            p.BtnNoteAnnulerClick();
        QVERIFY(!p.EnEdition());
        QCOMPARE(md_->LitEtre(zoe_)->Commentaire, stocke);
        QCOMPARE(p.Memo()->toPlainText(), stocke);
        QCOMPARE(modifiees.size(), valider ? 1 : 0);
        // The rest of the person is kept.
        QCOMPARE(md_->LitEtre(zoe_)->Nom, QStringLiteral("martin-o'hara"));
        // No person: disabled, hidden, empty.
        p.DefinirEtre(0);
        QVERIFY(!p.isEnabled());
        QVERIFY(p.Panneau()->isHidden());
        QCOMPARE(p.Memo()->toPlainText(), QString());
        p.BtnNoteModifierClick();
        QVERIFY(!p.EnEdition());
    }

    // The calendar's date copied at 12:00 into Alpha, Gamma or Oméga: kept by the
    // calculation module, stored, and shown in the popup's caption.
    void calendrierCopie_data()
    {
        QTest::addColumn<int>("reference");
        QTest::addColumn<QDate>("jour");
        // The 1850 row checks a day before 1900.
        QTest::addRow("Alpha") << int(drAlpha) << QDate(2024, 3, 15);
        QTest::addRow("Gamma") << int(drGamma) << QDate(1969, 7, 21);
        QTest::addRow("Oméga, avant 1900") << int(drOmega) << QDate(1850, 1, 2);
    }

    void calendrierCopie()
    {
        QFETCH(int, reference);
        QFETCH(QDate, jour);
        // The reference value is cast back to the enum and also used as an index into avant and
        // reglages. Both arrays are ordered Alpha, Gamma, Omega.
        const auto d = TDateReference(reference);
        TFmCal cal;
        // The three dates before the copy, to check that only the chosen one changes.
        const std::array<double, 3> avant{cal.DateAlpha(), cal.DateGamma(), cal.DateOmega()};
        PageOutils p(*md_, cal);
        // The page's calendar starts on today's date.
        QCOMPARE(p.Calendrier()->selectedDate(), QDate::currentDate());
        p.Calendrier()->setSelectedDate(jour);
        p.MniCopierDateClick(d);
        // The copy sets the chosen day at 12:00, stored as a double by DateHeureDepuis. It is
        // expected in the calculation module, back as a QDateTime, and in the settings.
        const double attendu = DateHeureDepuis(Dh(jour.year(), jour.month(), jour.day(), 12, 0));
        QCOMPARE(cal.Date(d), attendu);
        QCOMPARE(QDateTimeDepuis(cal.Date(d)), Dh(jour.year(), jour.month(), jour.day(), 12, 0));
        const ReglageReel* reglages[] = {&reg::DateAlpha, &reg::DateGamma, &reg::DateOmega};
        QCOMPARE(TFmReg().Lire(*reglages[d]), attendu);
        // The two other references keep their earlier values.
        for (TDateReference autre : {drAlpha, drGamma, drOmega})
            if (autre != d)
                QCOMPARE(cal.Date(autre), avant[autre]);
        p.ActualiserMenuCalendrier();
        // After a refresh, the menu entry reads the date, " 12:00 " and the reference's name, e.g.
        // "15/03/2024 12:00 " followed by the Alpha name.
        QCOMPARE(p.MniCopierDate(d)->text(),
                 jour.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 12:00 ") + TFmCal::NomDate(d));
    }

    // "Synchroniser le thème" of the calendar: offered when the inspector says it
    // applies, giving the calendar date at 12:00.
    void calendrierSynchroniser()
    {
        TFmCal cal;
        PageOutils p(*md_, cal);
        QSignalSpy synchro(&p, &PageOutils::SynchroniserTheme);
        p.Calendrier()->setSelectedDate(QDate(2001, 9, 11));
        p.ActualiserMenuCalendrier();
        // Without a predicate from DefinirSynchronisable the action is disabled, and its slot
        // emits nothing.
        QVERIFY(!p.MniSynchroniserTheme()->isEnabled());
        p.MniSynchroniserThemeClick();
        QCOMPARE(synchro.size(), 0);
        bool possible = true;
        // The predicate is asked at each menu refresh, and here it returns true.
        p.DefinirSynchronisable([&possible] { return possible; });
        p.ActualiserMenuCalendrier();
        QVERIFY(p.MniSynchroniserTheme()->isEnabled());
        p.MniSynchroniserThemeClick();
        QCOMPARE(synchro.size(), 1);
        // The signal gives the selected day at 12:00.
        QCOMPARE(synchro.at(0).at(0).toDouble(), DateHeureDepuis(Dh(2001, 9, 11, 12, 0)));
    }

    // The export button: the workbook opened after a yes, nothing after a no, and the
    // warning with the path when the file is missing.
    void ouvreExport_data()
    {
        QTest::addColumn<bool>("existe");
        QTest::addColumn<bool>("oui");
        QTest::addRow("présent, oui") << true << true;
        QTest::addRow("présent, non") << true << false;
        QTest::addRow("absent") << false << true;
    }

    void ouvreExport()
    {
        QFETCH(bool, existe);
        QFETCH(bool, oui);
        const QString dossier = env_->dossier.filePath(QStringLiteral("exports"));
        QVERIFY(QDir().mkpath(dossier));
        // The export folder is taken from the settings, and the workbook name inside it is fixed.
        QVERIFY(TFmReg().Ecrire(reg::ExpExcelPath, dossier));
        const QString fichier = QDir(dossier).filePath(QStringLiteral("Kelvarinth.xlsx"));
        if (existe) {
            QFile f(fichier);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Writing two bytes is enough to make the file exist.
            f.write("PK");
        }
        TFmCal cal;
        PageOutils p(*md_, cal);
        const QString chemin = QDir::toNativeSeparators(fichier);
        // CheminExport gives the full workbook path with native separators.
        QCOMPARE(PageOutils::CheminExport(), chemin);
        env_->messagerie.reponseQuestion = oui ? ReponseMessage::Oui : ReponseMessage::Non;
        Bouton(p, "BtnOuvreExport")->click();
        // Each case shows exactly one message: a confirmation when the file exists, a warning
        // otherwise.
        QCOMPARE(env_->messagerie.vus.size(), 1);
        const MessageVu& vu = env_->messagerie.vus.at(0);
        if (existe) {
            QCOMPARE(vu.texte, QStringLiteral("Ouvrir ") + chemin + QStringLiteral(" ?"));
            QCOMPARE(vu.type, TypeMessage::Confirmation);
            // The sandbox records the URLs the page opens. A yes opens the workbook's local file
            // URL, and a no opens nothing.
            QCOMPARE(env_->urls, oui ? QList<QUrl>{QUrl::fromLocalFile(fichier)} : QList<QUrl>{});
        } else {
            QCOMPARE(vu.texte, QStringLiteral("Le chemin d'accès ") + chemin + QStringLiteral("\n est introuvable !"));
            QCOMPARE(vu.type, TypeMessage::Avertissement);
            QVERIFY(env_->urls.isEmpty());
        }
    }

    // The check pie: persons by quarter of the day of their legal time of birth.
    void verifQuarts_data()
    {
        QTest::addColumn<QList<int>>("heures");  // legal hours of birth of added persons, -1: unknown
        QTest::addColumn<QList<int>>("quarts");  // night, evening, afternoon, morning
        // The two persons of init are born at 16:30.
        QTest::addRow("base") << QList<int>{} << QList<int>{0, 0, 2, 0};
        // Minute 59 of each boundary hour gives night 0–5, morning 6–11, afternoon 12–17 and
        // evening 18–23. Adding the two afternoon births from init yields {2, 2, 4, 2}.
        QTest::addRow("limites") << QList<int>{0, 5, 6, 11, 12, 17, 18, 23} << QList<int>{2, 2, 4, 2};
        // A person with no legal time falls in no quarter, and 7:59 adds one to the morning.
        QTest::addRow("heure inconnue") << QList<int>{-1, 7} << QList<int>{0, 0, 2, 1};
    }

    void verifQuarts()
    {
        QFETCH(QList<int>, heures);
        QFETCH(QList<int>, quarts);
        int n = 0;
        for (int h : heures) {
            Etre e = md_->NouvelEtre();
            e.Prenom = QStringLiteral("p%1").arg(++n);
            e.NatLatitude = e.RevLatitude = QStringLiteral("4852");
            e.NatLongitude = e.RevLongitude = QStringLiteral("00220");
            // Each added person gets a distinct universal time, n hours after midnight on
            // 1980-01-01.
            e.TpsUniversel = Dh(1980, 1, 1, 0, 0).addSecs(3600 * n);
            // TpsLegal is left unset for an unknown hour.
            if (h >= 0)
                e.TpsLegal = Dh(1980, 1, 1, h, 59);
            QVERIFY(md_->AjouteEtre(e));
        }
        TFmCal cal;
        PageOutils p(*md_, cal);
        p.ActualiserVerif();
        const QList<QPieSlice*> tranches = p.SerieVerif()->slices();
        QCOMPARE(tranches.size(), 4);
        QList<int> lus;
        for (QPieSlice* s : tranches)
            lus << int(s->value());
        QCOMPARE(lus, quarts);
        // One colour per quarter, in the slice order night, evening, afternoon, morning.
        QCOMPARE(tranches.at(0)->color(), QColor(0, 0, 0));
        QCOMPARE(tranches.at(1)->color(), QColor(128, 0, 0));
        QCOMPARE(tranches.at(2)->color(), QColor(255, 255, 0));
        QCOMPARE(tranches.at(3)->color(), QColor(0, 128, 0));
        // The afternoon label starts with its name and ends with a percentage.
        QVERIFY(tranches.at(2)->label().startsWith(QStringLiteral("Après-midi ")));
        QVERIFY(tranches.at(2)->label().endsWith(QStringLiteral(" %")));
    }

    // A click on a line of "WebInfos" shows its text in the memo; a change of the
    // inspector's tab hides the memo.
    void webInfos()
    {
        TFmCal cal;
        PageOutils p(*md_, cal);
        // Lines without leading spaces become top-level items, and indented lines become children
        // of the line above. That gives 2 top-level items, with the log line under "Fichiers".
        p.RemplirWebInfos({QStringLiteral("Kelvarinth"), QStringLiteral("  Version 3"), QStringLiteral("Fichiers"),
                           QStringLiteral("  Journal : /tmp/k.log")});
        QTreeWidget* t = p.ArbreWebInfos();
        QCOMPARE(t->topLevelItemCount(), 2);
        QTreeWidgetItem* journal = t->topLevelItem(1)->child(0);
        QVERIFY(journal);
        QVERIFY(p.MemoWebInfos()->isHidden());
        p.TvWebInfosClick(journal);
        // The memo shows the clicked line without its indent.
        QCOMPARE(p.MemoWebInfos()->toPlainText(), QStringLiteral("Journal : /tmp/k.log"));
        QVERIFY(!p.MemoWebInfos()->isHidden());
        // A change of the inspector's tab hides the memo again.
        p.OngletDetailleurChange();
        QVERIFY(p.MemoWebInfos()->isHidden());
    }
};

// Creates the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(PagesDetailleurTest)
#include "pagesdetailleur_test.moc"
