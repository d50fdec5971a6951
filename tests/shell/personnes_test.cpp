// A new user's road through the person windows on the legal-time history the program
// ships (the template generated from tzdata): a birth entered from the main window,
// its universal time, the post, a restart, the person found again and its natal
// chart; then the awkward births and the entries that must be refused. Every case
// checks the database afterwards.
#include "environnement.h"

#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/legaltime.h"
#include "data/mdastro.h"
#include "settings/nomsreglages.h"
#include "shell/cadre/fenetresenregistrees.h"
#include "shell/cadre/principale.h"
#include "shell/commun/saisie.h"
#include "shell/etres/classification.h"
#include "shell/etres/etre.h"
#include "shell/etres/etrefiche.h"
#include "shell/etres/etrenvo.h"
#include "shell/etres/etrethmhoraire.h"
#include "shell/lieux/heurelocale.h"
#include "shell/lieux/lieux.h"
#include "shell/lieux/payshrecorrectif.h"
#include "shell/lieux/tempsuniversel.h"
#include "widgets/dialogues.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QAbstractSpinBox>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace kelvarinth;
using namespace kelvarinth::test;

namespace {

// The template the build generates from tzdata (tools/tzgen). KELVARINTH_MODELE may
// name it; otherwise it is looked for in the build tree beside this program.
QString ModeleGenere()
{
    const QString env = qEnvironmentVariable("KELVARINTH_MODELE");
    if (!env.isEmpty())
        return env;
    const QDir ici(QCoreApplication::applicationDirPath());
    for (const char* relatif : {"../../tools/tzgen/BdTmpA13/Kelvarinth3.db", "../../app/BdTmpA13/Kelvarinth3.db"}) {
        const QString f = ici.absoluteFilePath(QString::fromLatin1(relatif));
        if (QFileInfo::exists(f))
            return QFileInfo(f).canonicalFilePath();
    }
    return {};
}

QDateTime T(int a, int mo, int j, int h, int mi, int s = 0)
{
    return DateHeure(QDate(a, mo, j), QTime(h, mi, s));
}

void Six(TFmEtreFiche* f, bool legal, const QDateTime& t)
{
    const int v[] = {t.date().day(), t.date().month(), t.date().year(), t.time().hour(), t.time().minute(),
                     t.time().second()};
    for (int i = 0; i < 6; ++i)
        (legal ? f->ChampLegal(i) : f->ChampTU(i))->setValue(v[i]);
}

// Typed as a user types: into the field from its start, then Return, then the field
// is left.
void Taper(QLineEdit* ed, const QString& texte)
{
    ed->setFocus();
    ed->clear();
    ed->setCursorPosition(0);
    QTest::keyClicks(ed, texte);
    QTest::keyClick(ed, Qt::Key_Return);
    QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(ed, &sortie);
}

// What the universal-time dialogs showed, and the reading the user took.
struct VuDialogue {
    QString classe;        // "TFmTempsUniversel" or "TFmHeureLocaleTU"
    bool okAvant = false;  // OK enabled on opening
    int periodes = 0;
    QString message;
    bool okApres = false;
    QString tu;            // "Temps Universel =" once chosen
};

// Button texts Qt gives its standard buttons: seen on screen, they were not translated.
bool TexteAnglais(QString t)
{
    t.remove(QLatin1Char('&'));
    static const QStringList anglais = {QStringLiteral("Cancel"), QStringLiteral("Help"), QStringLiteral("Close"),
                                        QStringLiteral("Yes"),    QStringLiteral("No"),   QStringLiteral("Apply"),
                                        QStringLiteral("Reset"),  QStringLiteral("Save"), QStringLiteral("Discard")};
    return anglais.contains(t);
}

// Every visible text of a shown window that does not fit its widget, or that Qt
// left in English; empty when the window reads whole.
QStringList TextesGenes(QWidget* fenetre)
{
    QStringList fautes;
    const auto nom = [](const QWidget* w) {
        return QStringLiteral("%1 \"%2\"").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
    };
    if (fenetre->windowTitle().isEmpty())
        fautes << QStringLiteral("window without a title");
    if (fenetre->width() < fenetre->minimumSizeHint().width() || fenetre->height() < fenetre->minimumSizeHint().height())
        fautes << QStringLiteral("window smaller than its contents");
    for (QWidget* w : fenetre->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(fenetre))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty())
                continue;
            const bool coupe = l->wordWrap() ? l->height() < l->heightForWidth(l->width())
                                             : l->width() < l->sizeHint().width();
            if (coupe)
                fautes << QStringLiteral("label cut: ") + l->text();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->width() < b->sizeHint().width())
                fautes << QStringLiteral("button cut: ") + b->text();
            if (TexteAnglais(b->text()))
                fautes << QStringLiteral("English button: ") + b->text();
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (g->width() < g->minimumSizeHint().width())
                fautes << QStringLiteral("group box cut: ") + g->title();
        } else if (w->width() < w->minimumSizeHint().width() && !qobject_cast<QScrollArea*>(w->parentWidget()) &&
                   !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
                   w->objectName() != QLatin1String("qt_scrollarea_viewport")) {
            fautes << QStringLiteral("squeezed: ") + nom(w);
        }
    }
    return fautes;
}

} // namespace

class PersonnesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BacASableBases> env_;
    std::unique_ptr<Programme> programme_;
    TFmPrincipale* fm_ = nullptr;
    TMdAstro* md_ = nullptr;
    QList<qint32> themes_;  // the person of every natal chart asked for
    QList<VuDialogue> vus_;
    int choixPeriode_ = -1;   // row the user picks in an overlap grid
    bool accepterTU_ = true;  // OK (when enabled) or Annuler

    QSqlDatabase Db() const { return md_->Base(); }
    int Nombre(const QString& table) const { return Valeur(Db(), QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }

    void Demarrer()
    {
        fm_ = nullptr;
        md_ = nullptr;
        programme_.reset();
        programme_ = std::make_unique<Programme>(Options(*env_));
        programme_->DefinirEnregistrement([this](TFmPrincipale& p) {
            EnregistrerFenetresEtres(p);
            // The natal chart command: which person it is given is what matters here.
            p.Registre().Enregistrer(QStringLiteral("MniThemeNatal"), [this](TFmPrincipale& pr) -> QWidget* {
                themes_ << pr.IdEtreCourant();
                return new QWidget;
            });
        });
        QVERIFY(programme_->Demarrer());
        fm_ = programme_->Principale();
        md_ = programme_->Astro();
        QVERIFY(fm_->Pret());
    }

    // Runs a main window command whose modal window is worked by `agir` once shown.
    // The window is closed afterwards whatever `agir` did, so that nothing waits.
    template <class Fenetre>
    void Commande(const char* nom, const std::function<void(Fenetre&)>& agir)
    {
        bool vu = false;
        QTimer::singleShot(0, fm_, [&] {
            auto* f = qobject_cast<Fenetre*>(QApplication::activeModalWidget());
            if (!f)
                return;
            vu = true;
            agir(*f);
            if (f->isVisible())
                f->done(QDialog::Rejected);
        });
        QAction* a = fm_->Commande(QString::fromLatin1(nom));
        QVERIFY(a);
        fm_->ActualiserCommandes();
        QVERIFY2(a->isEnabled(), nom);
        a->trigger();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY2(vu, nom);
    }

    // The place search: the first own place of the country that starts with the text.
    static int RepondreLieux(TFmLieux& d)
    {
        if (d.LieuCourant() < 0)
            return QDialog::Rejected;
        d.BtnOkClick();
        return d.result();
    }

    int RepondreTU(QDialog& d)
    {
        VuDialogue v;
        if (auto* tu = qobject_cast<TFmTempsUniversel*>(&d)) {
            v.classe = QStringLiteral("TFmTempsUniversel");
            v.okAvant = tu->OkActif();
            v.periodes = tu->NombrePeriodes();
            const auto* message = tu->findChild<QLabel*>(QStringLiteral("LblMessage"));
            v.message = message && !message->isHidden() ? message->text() : QString();
            if (choixPeriode_ >= 0)
                tu->ChoisirPeriode(choixPeriode_);
            v.okApres = tu->OkActif();
            v.tu = tu->TexteTempsUniversel();
        } else if (auto* hl = qobject_cast<TFmHeureLocaleTU*>(&d)) {
            v.classe = QStringLiteral("TFmHeureLocaleTU");
            v.okAvant = v.okApres = true;
            v.tu = hl->TexteTempsUniversel();
        }
        vus_ << v;
        return accepterTU_ && v.okApres ? QDialog::Accepted : QDialog::Rejected;
    }

    // A person of Paris typed into a card, up to the legal time.
    static void SaisirParis(TFmEtreFiche* f, const QString& prenom, const QDateTime& legal)
    {
        f->EdPrenom()->setText(prenom);
        f->EdNom()->setText(QStringLiteral("Durand"));
        f->CbNatPays()->setCurrentIndex(f->CbNatPays()->findData(QStringLiteral("FRAN")));
        f->EdNatVille()->setText(QStringLiteral("PARIS"));
        f->EdNatLatitude()->setText(QStringLiteral("4852"));
        f->EdNatLongitude()->setText(QStringLiteral("00220"));
        f->BtnCopierLieuClick();  // the current place is required too
        Six(f, true, legal);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!ModeleGenere().isEmpty(), "the generated template BdTmpA13/Kelvarinth3.db is missing: build bdtmpa13");
    }

    void init()
    {
        env_ = std::make_unique<BacASableBases>();
        env_->CreerModeles();
        // The program's own template in place of the empty one.
        const QString modele = env_->programme + QLatin1Char('/') + QString::fromLatin1(NomDossierBaseInitiale) +
            QLatin1Char('/') + QString::fromLatin1(NomFichierBase);
        QVERIFY(QFile::remove(modele));
        QVERIFY(QFile::copy(ModeleGenere(), modele));
        QFile(modele).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        env_->LangueChoisie();
        DefinitFormats(QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss"));
        themes_.clear();
        vus_.clear();
        choixPeriode_ = -1;
        accepterTU_ = true;
        DefinirExecuteurDialogue([this](QDialog& d) {
            if (auto* l = qobject_cast<TFmLieux*>(&d))
                return RepondreLieux(*l);
            return RepondreTU(d);
        });
        Demarrer();
    }

    void cleanup()
    {
        DefinirExecuteurDialogue({});
        programme_.reset();
        env_.reset();
        FormatsParDefaut();
    }

    // Born in Paris on 12 May 1980 at 10:00 legal time: the place is found in the own
    // places, the universal time is 08:00 (summer time), the post makes the person
    // current and opens its natal chart; after a restart the person is current again,
    // is found by name in the person window and its chart is the one opened.
    void naissanceParisDeboutEnBout()
    {
        Lieu paris = md_->NouveauLieu();
        paris.Nom = QStringLiteral("Paris");
        paris.IdPays = QStringLiteral("FRAN");
        paris.Latitude = QStringLiteral("4852");
        paris.Longitude = QStringLiteral("00220");
        QVERIFY(md_->AjouteLieu(paris));

        bool poste = false;
        QString tuChamp;
        Commande<TFmEtreNvo>("MniNouvelles", [&](TFmEtreNvo& f) {
            TFmEtreFiche* c = f.Fiche();
            QTest::keyClicks(c->EdPrenom(), QStringLiteral("Jeanne"));
            QTest::keyClicks(c->EdNom(), QStringLiteral("Durand"));
            c->CbNatPays()->setCurrentIndex(c->CbNatPays()->findData(QStringLiteral("FRAN")));
            QTest::keyClicks(c->EdNatVille(), QStringLiteral("par"));
            c->BtnLieuClick(0);
            c->BtnCopierLieuClick();
            Six(c, true, T(1980, 5, 12, 10, 0));
            c->BtnTUClick();
            tuChamp = c->EdTpsUniversel()->text();
            poste = f.BtnValiderClick();
        });
        QVERIFY(poste);
        QCOMPARE(vus_.size(), 1);
        QCOMPARE(vus_[0].classe, QStringLiteral("TFmTempsUniversel"));
        QVERIFY(vus_[0].okAvant);
        QCOMPARE(vus_[0].tu, QStringLiteral("12/05/1980 08:00:00"));
        QCOMPARE(tuChamp, QStringLiteral("12/05/1980 08:00:00"));

        const qint32 id = Valeur(Db(), QStringLiteral("SELECT IdEtre FROM Etre WHERE Prenom = ?"), {QStringLiteral("Jeanne")}).toInt();
        QVERIFY(id > 0);
        const std::optional<Etre> e = md_->LitEtre(id);
        QVERIFY(e);
        QCOMPARE(e->TpsLegal, T(1980, 5, 12, 10, 0));
        QCOMPARE(e->TpsUniversel, T(1980, 5, 12, 8, 0));
        QCOMPARE(e->NatPaysCode, QStringLiteral("FRAN"));
        QCOMPARE(e->NatVille, QStringLiteral("PARIS"));
        QCOMPARE(e->NatLatitude, QStringLiteral("4852"));
        QCOMPARE(e->NatLongitude, QStringLiteral("00220"));
        QVERIFY(e->NatLatNord && e->NatLongEst);
        QVERIFY(e->JourJulien);
        QVERIFY(std::abs(*e->JourJulien - 2444371.8333333) < 1e-6);
        QCOMPARE(fm_->IdEtreCourant(), id);
        QCOMPARE(themes_, QList<qint32>{id});

        // Another person comes first in the list, so that finding Jeanne is a real search.
        QVERIFY(AjouterPersonne(*md_, QStringLiteral("Albert"), QStringLiteral("Martin"), QStringLiteral("M")) > 0);

        Demarrer();
        QCOMPARE(fm_->IdEtreCourant(), id);
        QCOMPARE(md_->LitEtre(id)->TpsUniversel, T(1980, 5, 12, 8, 0));
        themes_.clear();
        qint32 trouve = 0;
        Commande<TFmEtre>("MniOuvrir", [&](TFmEtre& f) {
            f.BtnPremierClick();
            f.ChercherNom(QStringLiteral("dur"));
            trouve = f.IdCourant();
            f.BtnThemeClick();
        });
        QCOMPARE(trouve, id);
        QCOMPARE(fm_->IdEtreCourant(), id);
        QCOMPARE(themes_, QList<qint32>{id});
    }

    // Births the clocks make awkward, through the new-person window: what the dialog
    // offers, whether OK is enabled on opening, and what is stored once the user has
    // chosen (-1: no choice to make).
    void naissancesDelicates_data()
    {
        QTest::addColumn<QDateTime>("legal");
        QTest::addColumn<QString>("dialogue");
        QTest::addColumn<bool>("okAvant");
        QTest::addColumn<int>("periodes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("choix");
        QTest::addColumn<QDateTime>("tu");
        const QString tu = QStringLiteral("TFmTempsUniversel");
        const QString saut = QString::fromUtf8(MsgHeureInexistante);
        // 28 September 1980 02:30 happened twice: in summer time, then in winter time.
        QTest::addRow("repeated hour, first reading") << T(1980, 9, 28, 2, 30) << tu << false << 2 << QString() << 0
                                                      << T(1980, 9, 28, 0, 30);
        QTest::addRow("repeated hour, second reading") << T(1980, 9, 28, 2, 30) << tu << false << 2 << QString() << 1
                                                       << T(1980, 9, 28, 1, 30);
        // 6 April 1980 02:30 never happened: the readings on either side are offered.
        QTest::addRow("spring gap, winter reading") << T(1980, 4, 6, 2, 30) << tu << false << 2 << saut << 0
                                                    << T(1980, 4, 6, 1, 30);
        QTest::addRow("spring gap, summer reading") << T(1980, 4, 6, 2, 30) << tu << false << 2 << saut << 1
                                                    << T(1980, 4, 6, 0, 30);
        // French clocks changed on other days in 1980: these are ordinary hours.
        QTest::addRow("26 October 1980 02:30") << T(1980, 10, 26, 2, 30) << tu << true << 1 << QString() << -1
                                               << T(1980, 10, 26, 1, 30);
        QTest::addRow("30 March 1980 02:30") << T(1980, 3, 30, 2, 30) << tu << true << 1 << QString() << -1
                                             << T(1980, 3, 30, 1, 30);
        // Before 16 March 1891 France kept local mean time: 2°20' east is 9 min 20 s.
        QTest::addRow("local mean time 1880") << T(1880, 1, 1, 12, 0) << QStringLiteral("TFmHeureLocaleTU") << true << 0
                                              << QString() << -1 << T(1880, 1, 1, 11, 50, 40);
    }

    void naissancesDelicates()
    {
        QFETCH(QDateTime, legal);
        QFETCH(QString, dialogue);
        QFETCH(bool, okAvant);
        QFETCH(int, periodes);
        QFETCH(QString, message);
        QFETCH(int, choix);
        QFETCH(QDateTime, tu);
        TFmEtreNvo f(*md_);
        f.PreparerUneFois();
        SaisirParis(f.Fiche(), QStringLiteral("Louis"), legal);
        choixPeriode_ = choix;
        f.Fiche()->BtnTUClick();
        QCOMPARE(vus_.size(), 1);
        const VuDialogue v = vus_[0];
        QCOMPARE(v.classe, dialogue);
        QCOMPARE(v.okAvant, okAvant);
        QCOMPARE(v.periodes, periodes);
        QVERIFY2(message.isEmpty() ? v.message.isEmpty() : v.message.contains(message), qPrintable(v.message));
        QVERIFY(v.okApres);
        QCOMPARE(v.tu, TexteDateHeureLong(tu));
        QVERIFY(f.BtnValiderClick());
        QCOMPARE(md_->LitEtre(f.IdPoste())->TpsUniversel, tu);
        QCOMPARE(md_->LitEtre(f.IdPoste())->TpsLegal, legal);
    }

    // A dialog left without a choice (repeated hour) or cancelled keeps the universal
    // time the person had: nothing typed or stored is lost.
    void calculAbandonneSansPerte()
    {
        TFmEtreNvo f(*md_);
        f.PreparerUneFois();
        SaisirParis(f.Fiche(), QStringLiteral("Paul"), T(1980, 9, 28, 2, 30));
        Six(f.Fiche(), false, T(1980, 9, 28, 0, 30));
        f.Fiche()->BtnTUClick();  // no row chosen: OK stays disabled, the user cancels
        QCOMPARE(vus_.size(), 1);
        QVERIFY(!vus_[0].okApres);
        QCOMPARE(f.Fiche()->Lire().TpsUniversel, T(1980, 9, 28, 0, 30));
        accepterTU_ = false;
        choixPeriode_ = 1;
        f.Fiche()->BtnTUClick();  // a reading chosen, then Annuler
        QCOMPARE(f.Fiche()->Lire().TpsUniversel, T(1980, 9, 28, 0, 30));
        QVERIFY(f.BtnValiderClick());
        QCOMPARE(md_->LitEtre(f.IdPoste())->TpsUniversel, T(1980, 9, 28, 0, 30));
    }

    // The universal time of a new person: computed at the post when the user gave
    // only the legal time (a cancelled computation refuses the post); computed from
    // one legal time, it goes when that legal time is changed; typed by the user, it
    // stays.
    void tempsUniverselDuPoste()
    {
        TFmEtreNvo f(*md_);
        f.PreparerUneFois();
        TFmEtreFiche* c = f.Fiche();
        SaisirParis(c, QStringLiteral("Léa"), T(1980, 5, 12, 10, 0));
        accepterTU_ = false;
        QVERIFY(!f.BtnValiderClick());
        QCOMPARE(vus_.size(), 1);
        QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, QStringLiteral("temps universel de naissance")));
        QCOMPARE(Nombre(QStringLiteral("Etre")), 0);

        accepterTU_ = true;
        c->BtnTUClick();
        QCOMPARE(c->Lire().TpsUniversel, T(1980, 5, 12, 8, 0));
        c->ChampLegal(3)->setValue(11);  // the hour was wrong
        QVERIFY(!HorodatageRenseigne(c->Lire().TpsUniversel));
        QVERIFY(c->EdTpsUniversel()->text().isEmpty());
        QVERIFY(f.BtnValiderClick());  // computed again for 11:00
        QCOMPARE(vus_.size(), 3);
        QCOMPARE(md_->LitEtre(f.IdPoste())->TpsUniversel, T(1980, 5, 12, 9, 0));

        TFmEtreNvo g(*md_);
        g.PreparerUneFois();
        SaisirParis(g.Fiche(), QStringLiteral("Noé"), T(1980, 5, 12, 10, 0));
        Six(g.Fiche(), false, T(1980, 5, 12, 7, 0));  // the user's own
        g.Fiche()->ChampLegal(3)->setValue(11);
        QCOMPARE(g.Fiche()->Lire().TpsUniversel, T(1980, 5, 12, 7, 0));
        QVERIFY(g.BtnValiderClick());
        QCOMPARE(vus_.size(), 3);
        QCOMPARE(md_->LitEtre(g.IdPoste())->TpsUniversel, T(1980, 5, 12, 7, 0));
    }

    // Entries refused where they are typed, with a clear message and the field marked;
    // the post is refused too, nothing is written and no chart is asked for.
    void saisiesRefusees_data()
    {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("frappe");
        QTest::addColumn<QString>("message");
        QTest::addRow("latitude 95°") << "EdNatLatitude" << "9500" << "Latitude incorrecte";
        QTest::addRow("latitude minutes 60") << "EdNatLatitude" << "4860" << "minutes de 0 à 59";
        QTest::addRow("latitude 90°01'") << "EdNatLatitude" << "9001" << "degrés de 0 à 90";
        QTest::addRow("longitude 181°") << "EdNatLongitude" << "18100" << "Longitude incorrecte";
        QTest::addRow("residence longitude minutes 60") << "EdRevLongitude" << "00260" << "Longitude incorrecte";
        // Typed as text, the impossible date goes into the six fields, which say why.
        QTest::addRow("legal time 31/02") << "EdTpsLegal" << "31/02/1980 10:00:00" << "n'a que 29 jours";
        QTest::addRow("legal time unreadable") << "EdTpsLegal" << "le 3 mai" << "illisible";
        // Left half typed: the field is checked all the same.
        QTest::addRow("latitude 95 without minutes") << "EdNatLatitude" << "95" << "Latitude incorrecte : 95 (";
    }

    void saisiesRefusees()
    {
        QFETCH(QString, champ);
        QFETCH(QString, frappe);
        QFETCH(QString, message);
        QStringList commandes;
        TFmEtreNvo f(*md_);
        f.DefinirOuvreurCommande([&](const QString& c) { commandes << c; });
        f.PreparerUneFois();
        SaisirParis(f.Fiche(), QStringLiteral("Marc"), T(1980, 5, 12, 10, 0));
        Six(f.Fiche(), false, T(1980, 5, 12, 8, 0));
        auto* ed = f.findChild<QLineEdit*>(champ);
        QVERIFY(ed);
        Taper(ed, frappe);
        if (champ != QLatin1String("EdTpsLegal")) {
            // Refused on entry, before any post, and said once.
            QCOMPARE(env_->messagerie.vus.size(), 1);
            QVERIFY2(env_->messagerie.Contient(TypeMessage::Avertissement, message),
                     qPrintable(env_->messagerie.vus.value(0).texte));
        }
        QVERIFY(ed->property(ProprieteInvalide).toBool());
        env_->messagerie.vus.clear();
        QVERIFY(!f.BtnValiderClick());
        QVERIFY2(env_->messagerie.Contient(TypeMessage::Avertissement, message),
                 qPrintable(env_->messagerie.vus.value(0).texte));
        QCOMPARE(Nombre(QStringLiteral("Etre")), 0);
        QVERIFY(commandes.isEmpty());
        QVERIFY(f.result() != QDialog::Accepted);
    }

    // 31 February in the six fields: the day, month and year are marked, the post is
    // refused with a message, and the legal time stored before is not replaced.
    void dateImpossibleSixChamps()
    {
        TFmEtreNvo f(*md_);
        f.PreparerUneFois();
        SaisirParis(f.Fiche(), QStringLiteral("Marie"), T(1980, 2, 12, 10, 0));
        Six(f.Fiche(), false, T(1980, 2, 12, 9, 0));
        f.Fiche()->ChampLegal(0)->setValue(31);
        for (int i = 0; i < 3; ++i)
            QVERIFY(f.Fiche()->ChampLegal(i)->property(ProprieteInvalide).toBool());
        QVERIFY(!f.Fiche()->BtnTU()->isEnabled());
        QVERIFY(!f.BtnValiderClick());
        QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, QStringLiteral("31/2/1980")));
        QCOMPARE(Nombre(QStringLiteral("Etre")), 0);
        f.Fiche()->ChampLegal(0)->setValue(29);
        QVERIFY(!f.Fiche()->ChampLegal(0)->property(ProprieteInvalide).toBool());
        // Seconds left blank count as 0; a blank month is no date.
        f.Fiche()->ChampLegal(5)->setValue(f.Fiche()->ChampLegal(5)->minimum());
        QCOMPARE(f.Fiche()->Lire().TpsLegal, T(1980, 2, 29, 10, 0));
        f.Fiche()->ChampLegal(1)->setValue(f.Fiche()->ChampLegal(1)->minimum());
        QVERIFY(f.Fiche()->ChampLegal(1)->property(ProprieteInvalide).toBool());
        QVERIFY(!f.Fiche()->BtnTU()->isEnabled());
        f.Fiche()->ChampLegal(1)->setValue(2);
        QVERIFY(f.BtnValiderClick());
        QCOMPARE(md_->LitEtre(f.IdPoste())->TpsLegal, T(1980, 2, 29, 10, 0));
    }

    // The same person entered twice from the main window: the second post shows the
    // duplicate message and the window stays open on its record; cancelling it then
    // opens no chart, keeps the current person and stores nothing.
    void personneEnDouble()
    {
        const auto saisir = [&](TFmEtreNvo& f) {
            SaisirParis(f.Fiche(), QStringLiteral("Anne"), T(1970, 3, 3, 4, 0));
            Six(f.Fiche(), false, T(1970, 3, 3, 3, 0));
        };
        bool premier = false;
        Commande<TFmEtreNvo>("MniNouvelles", [&](TFmEtreNvo& f) {
            saisir(f);
            premier = f.BtnValiderClick();
        });
        QVERIFY(premier);
        const qint32 id = fm_->IdEtreCourant();
        QVERIFY(id > 0);
        QCOMPARE(themes_, QList<qint32>{id});
        bool second = true, resteOuverte = false;
        Commande<TFmEtreNvo>("MniNouvelles", [&](TFmEtreNvo& f) {
            saisir(f);
            second = f.BtnValiderClick();
            resteOuverte = f.isVisible();
            f.BtnAnnulerClick();
        });
        QVERIFY(!second);
        QVERIFY(resteOuverte);
        QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement,
                                      QStringLiteral("Ces coordonnées sont déjà présentes dans le fichier!")));
        QCOMPARE(Nombre(QStringLiteral("Etre")), 1);
        QCOMPARE(fm_->IdEtreCourant(), id);
        QCOMPARE(TFmReg().Lire(reg::IdEtre), id);
        QCOMPARE(themes_, QList<qint32>{id});
    }

    // A classification a person uses cannot be deleted: the store's constraint refuses
    // it, the window shows the message, and the person keeps its classification.
    void classificationUtilisee()
    {
        Groupe g;
        g.Libelle = QStringLiteral("Famille");
        QVERIFY(md_->AjouteGroupe(g));
        TFmEtreNvo f(*md_);
        f.PreparerUneFois();
        SaisirParis(f.Fiche(), QStringLiteral("Luc"), T(1980, 5, 12, 10, 0));
        Six(f.Fiche(), false, T(1980, 5, 12, 8, 0));
        f.Fiche()->RechargerListes();
        f.Fiche()->CbGroupe()->setCurrentIndex(f.Fiche()->CbGroupe()->findData(g.IdGroupe));
        QVERIFY(f.BtnValiderClick());
        TFmClassification c(*md_);
        QCOMPARE(c.EdLibelle()->text(), QStringLiteral("Famille"));  // the row selected on opening
        QVERIFY(c.Positionner(g.IdGroupe));
        QVERIFY(!c.BtnSupprimerClick());
        QVERIFY(env_->messagerie.Contient(
            TypeMessage::Avertissement,
            QStringLiteral("Cette classification ne peut pas être supprimée tant qu'elle est utilisée par au moins une "
                           "coordonnée de naissance.\n\nPour supprimer cette classification, il est nécessaire de "
                           "modifier au préalable la classification de toutes les coordonnées qui y font référence.")));
        QCOMPARE(Nombre(QStringLiteral("Groupe")), 1);
        QCOMPARE(md_->LitEtre(f.IdPoste())->IdGroupe, std::optional<qint32>(g.IdGroupe));
        QCOMPARE(c.Modele()->rowCount(), 1);
    }

    // The last person deleted with its events: the next new person takes its number
    // and starts with no event.
    void evenementsNonHerites()
    {
        const qint32 a = AjouterPersonne(*md_, QStringLiteral("Zoé"), QStringLiteral("Martin"), QStringLiteral("F"));
        const qint32 b = AjouterPersonne(*md_, QStringLiteral("Eve"), QStringLiteral("Martin"), QStringLiteral("F"));
        QVERIFY(b > a);
        md_->AjouteEvenement({b, T(2000, 1, 1, 12, 0), QStringLiteral("Mariage")});
        md_->AjouteEvenement({a, T(2001, 1, 1, 12, 0), QStringLiteral("Voyage")});
        {
            TFmEtre w(*md_);
            QVERIFY(w.Positionner(b));
            env_->messagerie.reponseQuestion = ReponseMessage::Oui;
            w.BtnSupprimerClick();
            QVERIFY(w.close());
        }
        QCOMPARE(Nombre(QStringLiteral("EtreVie")), 1);
        TFmEtreNvo f(*md_);
        f.PreparerUneFois();
        SaisirParis(f.Fiche(), QStringLiteral("Hugo"), T(1980, 5, 12, 10, 0));
        Six(f.Fiche(), false, T(1980, 5, 12, 8, 0));
        QVERIFY(f.BtnValiderClick());
        QCOMPARE(f.IdPoste(), b);
        QCOMPARE(Valeur(Db(), QStringLiteral("SELECT count(*) FROM EtreVie WHERE IdEtre = ?"), {b}).toInt(), 0);
        QCOMPARE(Valeur(Db(), QStringLiteral("SELECT count(*) FROM EtreVie WHERE IdEtre = ?"), {a}).toInt(), 1);
    }

    // Return confirms the field being typed; it never posts the person, even when the
    // card could be posted.
    void retourNePostePas()
    {
        TFmEtreNvo f(*md_);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        SaisirParis(f.Fiche(), QStringLiteral("Jules"), T(1980, 5, 12, 10, 0));
        Six(f.Fiche(), false, T(1980, 5, 12, 8, 0));
        for (QLineEdit* ed : {f.Fiche()->EdPrenom(), f.Fiche()->EdNatLatitude()}) {
            ed->setFocus();
            QTest::keyClick(ed, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        QVERIFY(f.isVisible());
        QCOMPARE(Nombre(QStringLiteral("Etre")), 0);
        QVERIFY(f.BtnValiderClick());
        QCOMPARE(Nombre(QStringLiteral("Etre")), 1);
    }

    // Closing the window with the record half typed (Escape, title bar) is refused
    // with the warning and nothing is lost; "Annuler" abandons it and puts back the
    // current person.
    void fermetureRefuseePendantSaisie()
    {
        TFmReg().Ecrire(reg::IdEtre, 7);
        TFmEtreNvo f(*md_);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::keyClicks(f.Fiche()->EdPrenom(), QStringLiteral("Zoe"));
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.close());
        QVERIFY(f.isVisible());
        QCOMPARE(f.Fiche()->EdPrenom()->text(), QStringLiteral("Zoe"));
        QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, QString::fromUtf8(MsgTerminerEdition)));
        f.BtnAnnulerClick();
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QCOMPARE(TFmReg().Lire(reg::IdEtre), 7);
        QCOMPARE(Nombre(QStringLiteral("Etre")), 0);
    }

    // The person window posts a person only with what a chart needs: with a legal time
    // and a birthplace the universal time is computed at the post; with coordinates
    // only (the current place taken from the birthplace when offered) it is refused.
    void posteListeSansTempsUniversel_data()
    {
        QTest::addColumn<bool>("heureLegale");
        QTest::addColumn<bool>("poste");
        QTest::newRow("coordonnées seules") << false << false;
        QTest::newRow("heure légale à Paris") << true << true;
    }
    void posteListeSansTempsUniversel()
    {
        QFETCH(bool, heureLegale);
        QFETCH(bool, poste);
        env_->messagerie.reponseQuestion = ReponseMessage::Oui;
        bool ok = !poste;
        QString latActuelle;
        Commande<TFmEtre>("MniOuvrir", [&](TFmEtre& f) {
            f.BtnInsererClick();
            TFmEtreFiche* c = f.Fiche();
            if (heureLegale) {
                c->EdPrenom()->setText(QStringLiteral("Léa"));
                c->CbNatPays()->setCurrentIndex(c->CbNatPays()->findData(QStringLiteral("FRAN")));
                Six(c, true, T(1980, 5, 12, 10, 0));
            }
            c->EdNatLatitude()->setText(QStringLiteral("4852"));
            c->EdNatLongitude()->setText(QStringLiteral("00220"));
            ok = f.BtnValiderClick();
            latActuelle = ChiffresCoordonnee(c->EdRevLatitude()->text());
            if (!ok)
                f.BtnAnnulerClick();
            f.close();
        });
        QCOMPARE(ok, poste);
        // The empty current place was offered the birthplace and took it.
        QVERIFY(env_->messagerie.Contient(TypeMessage::Confirmation, QStringLiteral("Reprendre le lieu de naissance")));
        QCOMPARE(latActuelle, QStringLiteral("4852"));
        QCOMPARE(env_->messagerie.Contient(TypeMessage::Avertissement, TexteSansTempsUniversel()), !poste);
        QCOMPARE(Nombre(QStringLiteral("Etre")), poste ? 1 : 0);
        QCOMPARE(Nombre(QStringLiteral("Etre WHERE TpsUniversel IS NULL")), 0);
        if (poste) {
            const qint32 id = Valeur(Db(), QStringLiteral("SELECT IdEtre FROM Etre")).toInt();
            QCOMPARE(fm_->IdEtreCourant(), id);
            const std::optional<Etre> e = md_->LitEtre(id);
            QVERIFY(e);
            QCOMPARE(e->TpsUniversel, T(1980, 5, 12, 8, 0));
        }
        QVERIFY(themes_.isEmpty());
    }

    // A person stored without a universal time (an earlier edition, an import) gets no
    // chart: from the menu or from the person window the user is told why.
    void themeSansTempsUniversel()
    {
        Etre e = md_->NouvelEtre();
        e.Prenom = QStringLiteral("Sans");
        e.Nom = QStringLiteral("Heure");
        e.NatLatitude = e.RevLatitude = QStringLiteral("4852");
        e.NatLongitude = e.RevLongitude = QStringLiteral("00220");
        QVERIFY(md_->AjouteEtre(e));
        QVERIFY(fm_->DefinirPersonneCourante(e.IdEtre));
        const QString nom = fm_->PersonneCourante()->nom;
        fm_->ActualiserCommandes();
        QAction* natal = fm_->Commande(QStringLiteral("MniThemeNatal"));
        QVERIFY(natal->isEnabled());
        natal->trigger();
        QVERIFY(themes_.isEmpty());
        QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, TexteThemeSansTempsUniversel(nom)));
        QVERIFY(fm_->Mdi()->subWindowList().isEmpty());
        env_->messagerie.vus.clear();
        Commande<TFmEtre>("MniOuvrir", [&](TFmEtre& f) {
            QCOMPARE(f.IdCourant(), e.IdEtre);
            f.BtnThemeClick();
        });
        QTRY_VERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, TexteThemeSansTempsUniversel(nom)));
        QVERIFY(themes_.isEmpty());
        // Once given a universal time, the chart opens.
        e.TpsUniversel = T(1980, 5, 12, 8, 0);
        QVERIFY(md_->ModifieEtre(e));
        natal->trigger();
        QCOMPARE(themes_, QList<qint32>{e.IdEtre});
    }

    // "Révolution solaire actuelle" is offered by the person window only when the main
    // window can open it, and then opens it for the person.
    void revolutionSolaireSelonLaPrincipale()
    {
        const qint32 id = AjouterPersonne(*md_, QStringLiteral("Anne"), QStringLiteral("Durand"), QStringLiteral("F"));
        QVERIFY(fm_->DefinirPersonneCourante(id));
        bool revSol = true, theme = false;
        Commande<TFmEtre>("MniOuvrir", [&](TFmEtre& f) {
            revSol = f.findChild<QPushButton*>(QStringLiteral("BtnRevSol"))->isEnabled();
            theme = f.findChild<QPushButton*>(QStringLiteral("BtnTheme"))->isEnabled();
            f.BtnRevSolClick();
            QVERIFY(f.isVisible());
        });
        QVERIFY(!revSol);
        QVERIFY(theme);
        QList<qint32> revolutions;
        fm_->Registre().Enregistrer(QStringLiteral("MniRevSolActuelle"), [&](TFmPrincipale& p) -> QWidget* {
            revolutions << p.IdEtreCourant();
            return new QWidget;
        });
        Commande<TFmEtre>("MniOuvrir", [&](TFmEtre& f) {
            auto* b = f.findChild<QPushButton*>(QStringLiteral("BtnRevSol"));
            revSol = b->isEnabled();
            b->click();
        });
        QVERIFY(revSol);
        QTRY_COMPARE(revolutions, QList<qint32>{id});
        QCOMPARE(fm_->Mdi()->subWindowList().size(), 1);
    }

    // "Réouvrir" opens the person list on the person chosen, every time, and closing it
    // leaves each person once in the list, the chosen one at the top.
    void reouvrirLaPersonneChoisie()
    {
        const qint32 a = AjouterPersonne(*md_, QStringLiteral("Anne"), QStringLiteral("Durand"), QStringLiteral("F"));
        const qint32 b = AjouterPersonne(*md_, QStringLiteral("Bruno"), QStringLiteral("Petit"), QStringLiteral("M"));
        for (qint32 id : {a, b}) {
            QVERIFY(fm_->DefinirPersonneCourante(id));
            fm_->AjouterReouverture();
        }
        // Names searched for earlier fill the search lists of the person window.
        fm_->AjouterNom(QStringLiteral("Petit"));
        fm_->AjouterPrenom(QStringLiteral("Bruno"));
        QMenu* menu = fm_->findChild<QMenu*>(QStringLiteral("MniReouvrir"));
        for (int fois = 0; fois < 3; ++fois) {
            const qint32 cible = fois % 2 == 0 ? a : b;
            QAction* item = nullptr;
            for (QAction* it : menu->actions())
                if (it->data().toInt() == cible)
                    item = it;
            QVERIFY(item);
            qint32 vu = 0;
            QTimer::singleShot(0, fm_, [&] {
                if (auto* f = qobject_cast<TFmEtre*>(QApplication::activeModalWidget())) {
                    vu = f->IdCourant();
                    f->close();
                }
            });
            item->trigger();
            QCoreApplication::processEvents();
            QCOMPARE(vu, cible);
            QCOMPARE(fm_->IdEtreCourant(), cible);
            QList<qint32> ids;
            for (const ResumePersonne& r : fm_->ListeReouverture())
                ids << r.id;
            QCOMPARE(ids, (QList<qint32>{cible, cible == a ? b : a}));
        }
    }

    // Computing the universal time leaves the current place alone; the post offers the
    // birthplace for an empty current place, and refused, the red fields and the status
    // line say what is missing.
    void lieuActuelExplique()
    {
        TFmEtreNvo f(*md_);
        f.PreparerUneFois();
        TFmEtreFiche* c = f.Fiche();
        c->EdPrenom()->setText(QStringLiteral("Paul"));
        c->CbNatPays()->setCurrentIndex(c->CbNatPays()->findData(QStringLiteral("FRAN")));
        c->EdNatVille()->setText(QStringLiteral("PARIS"));
        c->EdNatLatitude()->setText(QStringLiteral("4852"));
        c->EdNatLongitude()->setText(QStringLiteral("00220"));
        Six(c, true, T(1980, 5, 12, 10, 0));
        c->BtnTUClick();
        QCOMPARE(c->EdTpsUniversel()->text(), QStringLiteral("12/05/1980 08:00:00"));
        QVERIFY(!c->EdRevLatitude()->property(ProprieteInvalide).toBool());
        QVERIFY(!env_->messagerie.Contient(TypeMessage::Confirmation, QStringLiteral("lieu actuel")));
        QVERIFY(c->LblStatut()->text().isEmpty());

        env_->messagerie.reponseQuestion = ReponseMessage::Non;
        QVERIFY(!f.BtnValiderClick());
        QVERIFY(env_->messagerie.Contient(TypeMessage::Confirmation,
                                      QStringLiteral("Reprendre le lieu de naissance comme lieu actuel")));
        for (QLineEdit* ed : {c->EdRevLatitude(), c->EdRevLongitude()}) {
            QVERIFY(ed->property(ProprieteInvalide).toBool());
            QVERIFY2(ed->toolTip().contains(QStringLiteral("manquante")), qPrintable(ed->toolTip()));
            QVERIFY2(ed->toolTip().contains(QStringLiteral("Copie depuis lieu de naissance")),
                     qPrintable(ed->toolTip()));
        }
        QCOMPARE(c->LblStatut()->text(), c->EdRevLatitude()->toolTip());
        QCOMPARE(Nombre(QStringLiteral("Etre")), 0);

        env_->messagerie.reponseQuestion = ReponseMessage::Oui;
        QVERIFY(f.BtnValiderClick());
        const std::optional<Etre> e = md_->LitEtre(f.IdPoste());
        QVERIFY(e);
        QCOMPARE(e->RevLatitude, QStringLiteral("4852"));
        QCOMPARE(e->RevLongitude, QStringLiteral("00220"));
        QCOMPARE(e->RevPaysCode, QStringLiteral("FRAN"));
        QCOMPARE(e->RevVille, QStringLiteral("PARIS"));
        QVERIFY(!c->EdRevLatitude()->property(ProprieteInvalide).toBool());
        QVERIFY(c->LblStatut()->text().isEmpty());
    }

    // A date that cannot be kept is shown as typed, in the text as in the fields, and
    // the reason stands under the pointer and in the status line; the post repeats it.
    // Clearing the legal time leaves nothing to clear.
    void dateRefuseeExpliquee_data()
    {
        QTest::addColumn<QDateTime>("avant");
        QTest::addColumn<int>("champ");
        QTest::addColumn<QString>("frappe");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("raison");
        QTest::newRow("31 février") << T(1990, 2, 12, 10, 0) << 0 << "31" << "31/02/1990 10:00:00"
                                    << "Date impossible : le mois 2 de l'année 1990 n'a que 28 jours.";
        QTest::newRow("31 avril") << T(1990, 4, 12, 10, 0) << 0 << "31" << "31/04/1990 10:00:00"
                                  << "Date impossible : le mois 4 de l'année 1990 n'a que 30 jours.";
        QTest::newRow("année 1599") << T(1990, 5, 12, 10, 0) << 2 << "1599" << "12/05/1599 10:00:00"
                                    << "Attention, la date doit être supérieure au 01/01/1600 00:00:00";
        // -1: typed in the text field; the six fields take it as typed.
        QTest::newRow("texte 30 février") << T(1990, 5, 12, 10, 0) << -1 << "30/02/1992 7:05"
                                          << "30/02/1992 07:05:00"
                                          << "Date impossible : le mois 2 de l'année 1992 n'a que 29 jours.";
    }
    void dateRefuseeExpliquee()
    {
        QFETCH(QDateTime, avant);
        QFETCH(int, champ);
        QFETCH(QString, frappe);
        QFETCH(QString, texte);
        QFETCH(QString, raison);
        TFmEtreNvo f(*md_);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        TFmEtreFiche* c = f.Fiche();
        SaisirParis(c, QStringLiteral("Zoé"), avant);
        if (champ >= 0) {
            QSpinBox* sp = c->ChampLegal(champ);
            sp->setFocus();
            sp->selectAll();
            QTest::keyClicks(sp, frappe);
            QTest::keyClick(sp, Qt::Key_Return);
            QCOMPARE(sp->text(), frappe);
        } else {
            Taper(c->EdTpsLegal(), frappe);
            QStringList six;
            for (int i = 0; i < 6; ++i)
                six << c->ChampLegal(i)->text();
            QCOMPARE(six, (QStringList{"30", "2", "1992", "7", "5", "0"}));
        }
        QCOMPARE(c->EdTpsLegal()->text(), texte);
        QVERIFY(c->EdTpsLegal()->property(ProprieteInvalide).toBool());
        for (int i = 0; i < 3; ++i) {
            QVERIFY(c->ChampLegal(i)->property(ProprieteInvalide).toBool());
            QCOMPARE(c->ChampLegal(i)->toolTip(), raison);
        }
        QCOMPARE(c->EdTpsLegal()->toolTip(), raison);
        QCOMPARE(c->LblStatut()->text(), raison);
        QVERIFY(!HorodatageRenseigne(c->Lire().TpsLegal));
        QVERIFY(!c->BtnTU()->isEnabled());
        QVERIFY(!f.BtnValiderClick());
        QVERIFY2(env_->messagerie.Contient(TypeMessage::Avertissement, raison),
                 qPrintable(env_->messagerie.vus.value(0).texte));
        QCOMPARE(Nombre(QStringLiteral("Etre")), 0);

        QVERIFY(c->BtnEffacerLegal()->isEnabled());
        c->BtnEffacerLegalClick();
        QVERIFY(c->EdTpsLegal()->text().isEmpty());
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(c->ChampLegal(i)->value(), c->ChampLegal(i)->minimum());
            QVERIFY(!c->ChampLegal(i)->property(ProprieteInvalide).toBool());
        }
        QVERIFY(!c->EdTpsLegal()->property(ProprieteInvalide).toBool());
        QVERIFY(c->LblStatut()->text().isEmpty());
        QVERIFY(!c->BtnEffacerLegal()->isEnabled());
        QVERIFY(!c->BtnTU()->isEnabled());
        f.BtnAnnulerClick();
    }

    // Names stop at their stored width as they are typed, in the person list's card as
    // in the new-person window, and what the field shows is what is stored.
    void nomsLimitesALaFrappe_data()
    {
        QTest::addColumn<bool>("liste");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<int>("largeur");
        for (const bool liste : {false, true}) {
            const char* fenetre = liste ? "liste" : "nouvelle";
            QTest::addRow("%s prénom", fenetre) << liste << "EdPrenom" << 20;
            QTest::addRow("%s nom", fenetre) << liste << "EdNom" << 25;
            QTest::addRow("%s pseudo", fenetre) << liste << "EdPseudo" << 25;
        }
    }
    void nomsLimitesALaFrappe()
    {
        QFETCH(bool, liste);
        QFETCH(QString, champ);
        QFETCH(int, largeur);
        const QString long_ = QStringLiteral("Abcdefghijklmnopqrstuvwxyzabcdefghij");
        const auto saisir = [&](TFmEtreFiche* c) {
            SaisirParis(c, QStringLiteral("Jean"), T(1980, 5, 12, 10, 0));
            Six(c, false, T(1980, 5, 12, 8, 0));
            auto* ed = c->findChild<QLineEdit*>(champ);
            QVERIFY(ed);
            ed->clear();
            QTest::keyClicks(ed, long_);
            QCOMPARE(ed->text(), long_.left(largeur));
            QCOMPARE(ed->toolTip(), QStringLiteral("%1 caractères au plus").arg(largeur));
        };
        qint32 id = 0;
        if (liste) {
            TFmEtre f(*md_);
            f.BtnInsererClick();
            saisir(f.Fiche());
            QVERIFY(f.BtnValiderClick());
            id = f.IdCourant();
        } else {
            TFmEtreNvo f(*md_);
            f.PreparerUneFois();
            saisir(f.Fiche());
            QVERIFY(f.BtnValiderClick());
            id = f.IdPoste();
        }
        const std::optional<Etre> e = md_->LitEtre(id);
        QVERIFY(e);
        const QString stocke = champ == QLatin1String("EdPrenom") ? e->Prenom
            : champ == QLatin1String("EdNom")                     ? e->Nom
                                                                  : e->Pseudo;
        QCOMPARE(stocke, long_.left(largeur));
    }

    // A town of 40 characters is typed, posted and read back whole; a 41st is not taken.
    void villeQuaranteCaracteres()
    {
        const QString ville = QStringLiteral("SAINT-REMY-EN-BOUZEMONT-SAINT-GENEST-ET-ISSON");
        TFmEtreNvo f(*md_);
        f.PreparerUneFois();
        SaisirParis(f.Fiche(), QStringLiteral("Rémi"), T(1980, 5, 12, 10, 0));
        Six(f.Fiche(), false, T(1980, 5, 12, 8, 0));
        for (QLineEdit* ed : {f.Fiche()->EdNatVille(), f.Fiche()->EdRevVille()}) {
            QVERIFY(ed->isEnabled());
            ed->clear();
            QTest::keyClicks(ed, ville);
            QCOMPARE(ed->text(), ville.left(40));
        }
        QVERIFY(f.BtnValiderClick());
        const std::optional<Etre> e = md_->LitEtre(f.IdPoste());
        QCOMPARE(e->NatVille, ville.left(40));
        QCOMPARE(e->RevVille, ville.left(40));
    }

    // The horary form on the shipped history: the universal time is computed before
    // the post (the dialog opens by itself), and a cancelled computation refuses the
    // post; the record is reused the next time.
    void themeHoraire()
    {
        TFmReg().EcrireChaine(reg::CleRacine, reg::PaysCodeDefaut, QStringLiteral("FRAN"));
        for (const bool accepte : {false, true, true}) {
            vus_.clear();
            accepterTU_ = accepte;
            QStringList commandes;
            TFmEtreThmHoraire f(*md_);
            f.DefinirOuvreurCommande([&](const QString& c) { commandes << c; });
            f.DefinirMaintenant(T(1980, 5, 12, 10, 0));
            f.PreparerUneFois();
            QVERIFY(!HorodatageRenseigne(f.Fiche()->Lire().TpsUniversel));
            f.Fiche()->EdNatLatitude()->setText(QStringLiteral("4852"));
            f.Fiche()->EdNatLongitude()->setText(QStringLiteral("00220"));
            QCOMPARE(f.BtnValiderClick(), accepte);
            QCOMPARE(vus_.size(), 1);
            QCOMPARE(commandes.size(), accepte ? 1 : 0);
            if (!accepte) {
                QVERIFY(env_->messagerie.Contient(TypeMessage::Avertissement, QStringLiteral("temps universel du thème horaire")));
                QCOMPARE(Nombre(QStringLiteral("Etre")), 0);
            }
        }
        QCOMPARE(Nombre(QStringLiteral("Etre")), 1);
        QCOMPARE(Valeur(Db(), QStringLiteral("SELECT TpsUniversel FROM Etre")).toString(),
                 QStringLiteral("1980-05-12T08:00:00.000"));
        QCOMPARE(Valeur(Db(), QStringLiteral("SELECT RevLatitude FROM Etre")).toString(), QStringLiteral("4852"));
    }

    // The windows of a person's entry as the user sees them: no text cut, squeezed
    // or left in English. KELVARINTH_CAPTURES names a folder to keep their pictures.
    void textesEntiers_data()
    {
        QTest::addColumn<QString>("fenetre");
        QTest::addColumn<QDateTime>("legal");
        for (const char* f : {"nouvelle", "horaire", "classification", "correctif"})
            QTest::addRow("%s", f) << QString::fromLatin1(f) << QDateTime();
        QTest::addRow("universal time, summer") << "tu" << T(1980, 5, 12, 10, 0);
        QTest::addRow("universal time, repeated hour") << "tu" << T(1980, 9, 28, 2, 30);
        QTest::addRow("universal time, spring gap") << "tu" << T(1980, 4, 6, 2, 30);
        // The zone adopted at 02:00 while the last regime ran to 02:59:59.
        QTest::addRow("universal time, two systems") << "tu" << T(1945, 9, 16, 2, 30);
        QTest::addRow("local mean time") << "tu" << T(1880, 1, 1, 12, 0);
    }

    void textesEntiers()
    {
        QFETCH(QString, fenetre);
        QFETCH(QDateTime, legal);
        std::unique_ptr<QWidget> w;
        if (fenetre == QLatin1String("nouvelle")) {
            w = std::make_unique<TFmEtreNvo>(*md_);
        } else if (fenetre == QLatin1String("horaire")) {
            w = std::make_unique<TFmEtreThmHoraire>(*md_);
        } else if (fenetre == QLatin1String("classification")) {
            Groupe g;
            g.Libelle = QStringLiteral("Clients du cabinet");
            QVERIFY(md_->AjouteGroupe(g));
            w = std::make_unique<TFmClassification>(*md_);
        } else if (fenetre == QLatin1String("correctif")) {
            w = std::make_unique<TFmPaysHreCorrectif>(-0.1558333);
        } else {
            BaseHoraire source(Db());
            const ConversionTU c = ConvertitTempsLegal(source, QStringLiteral("FRAN"), SecondesDepuisQDateTime(legal),
                                                       DegresDecimaux(QStringLiteral("00220"), true));
            if (c.issue == IssueConversion::HeureLocale)
                w = std::make_unique<TFmHeureLocaleTU>(c);
            else
                w = std::make_unique<TFmTempsUniversel>(c);
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCoreApplication::processEvents();
        if (const QString dossier = qEnvironmentVariable("KELVARINTH_CAPTURES"); !dossier.isEmpty())
            w->grab().save(dossier + QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png"));
        const QStringList fautes = TextesGenes(w.get());
        QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(PersonnesTest)
#include "personnes_test.moc"
