/*
 * Shows a person's natal chart with a panel on the right for correcting the universal date and
 * time of birth. The constructor casts the chart once, builds the panel, fills the pickers without
 * a recast, then calls Initialiser and reserves the panel's width so the wheel is centred beside
 * it. Every picker change, typed or made with the arrows, goes through RefondreEdition, which
 * rewrites the chart's person and recasts. The miseAJour_ flag keeps updates made in code from
 * recasting. BtnModifClick writes the edited time back to the stored person in one transaction,
 * then closes the window.
 */
#include "display/fenetres/thmedition.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "data/dateformats.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "display/fenetres/thmnatal.h"
#include "settings/chartsettings.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "widgets/aide.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <optional>
#include <stdexcept>

namespace kelvarinth {

namespace {

// Help context shared by the help button and the confirmation box.
constexpr int AideEdition = 2017;

// An up-down control lying flat: left arrow -1, right arrow +1.
QWidget* CreerFleches(QWidget* parent, const char* nom, const QString& bulle, const std::function<void(int)>& pas)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(nom));
    w->setToolTip(bulle);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // One button per direction; sens is captured by value, so each button passes its own step.
    for (int sens : {-1, +1}) {
        auto* b = new QToolButton(w);
        b->setObjectName(QString::fromLatin1(nom) + (sens < 0 ? QStringLiteral("Moins") : QStringLiteral("Plus")));
        b->setArrowType(sens < 0 ? Qt::LeftArrow : Qt::RightArrow);
        b->setToolTip(bulle);
        // A held arrow keeps stepping, with one callback per repeat.
        b->setAutoRepeat(true);
        QObject::connect(b, &QToolButton::clicked, w, [pas, sens] { pas(sens); });
        l->addWidget(b);
    }
    return w;
}

QString Ligne(QChar c)
{
    // A rule of 71 copies of c that ends the line; it frames the note put in front of the comment.
    return QString(71, c) + QLatin1Char('\n');
}

QString TexteOuVide(const QDateTime& t)
{
    // An invalid date-time, such as a legal time cleared by an earlier correction, prints as an
    // empty text.
    return t.isValid() ? TexteDateHeureLong(t) : QString();
}

} // namespace

TFmThmEdition::TFmThmEdition(const PersonneTheme& etre, TMdAstro* md, HoteTheme* hote, QWidget* parent)
    : TFmThmAff(hote, parent), md_(md), idEtre_(etre.IdEtre)
{
    setObjectName(QStringLiteral("FmThmEdition"));
    const SourceReglagesReg source;
    // Type-25 settings; the same type is passed to InitThemeNatal below.
    th_.Reglages = LireParametresTheme(source, 25);
    th_.Affichage = LireAffichageNatal(source);
    // The window menu offers no ring: the panel is the point of the window.
    offreTransits_ = offreProgressions_ = false;
    if (!Preparer([&] {
            VerifierDateCalculable(etre.TpsUniversel);
            // The working date is the current universal time, so the age in the bar is the age
            // today.
            InitThemeNatal(th_, etre, MaintenantTU(), 25);
        }))
        return;
    setWindowTitle(QStringLiteral("Edition thème natal de") + QLatin1Char(' ') + NomAffiche(etre));
    DefinirTextesBarre(QStringLiteral("Natal"), TexteAge(AgeTravail()), QString(), TexteNaissance(etre));
    // The panel must exist before DefinirPickers, which writes into its pickers.
    CreerPanneau();
    DefinirPickers(etre.TpsUniversel);
    Initialiser();
    // The wheel is centred in the width left of the panel; PlacerPanneau then lays the panel over
    // the right edge.
    ReserverPanneauDroit(LargeurPanneau);
    PlacerPanneau();
}

void TFmThmEdition::CreerPanneau()
{
    pnBtn_ = new QWidget(this);
    pnBtn_->setObjectName(QStringLiteral("PnBtn"));
    // A filled background keeps the chart drawn beneath from showing through the panel.
    pnBtn_->setAutoFillBackground(true);
    auto* l = new QVBoxLayout(pnBtn_);
    l->setContentsMargins(4, 4, 4, 4);

    auto* aide = new QPushButton(QStringLiteral("Aide"), pnBtn_);
    aide->setObjectName(QStringLiteral("BtnAide"));
    DefinirContexteAide(aide, AideEdition);
    connect(aide, &QPushButton::clicked, this, [] { OuvrirAide(AideEdition); });
    auto* fermer = new QPushButton(QStringLiteral("Fermer"), pnBtn_);
    fermer->setObjectName(QStringLiteral("BtnFermer"));
    connect(fermer, &QPushButton::clicked, this, &QWidget::close);
    l->addWidget(aide);
    l->addWidget(fermer);
    l->addSpacing(12);

    auto* lblDate = new QLabel(QStringLiteral("TU date natale :"), pnBtn_);
    lblDate->setObjectName(QStringLiteral("LblNatDate"));
    dpNatDate_ = new QDateEdit(pnBtn_);
    dpNatDate_->setObjectName(QStringLiteral("DpNatDate"));
    dpNatDate_->setDisplayFormat(FormatDateCourte());
    // The dates the chart can be computed for.
    dpNatDate_->setDateRange(QDate(1600, 1, 1), QDate(4000, 12, 31));
    l->addWidget(lblDate);
    l->addWidget(dpNatDate_);
    l->addWidget(CreerFleches(pnBtn_, "UpJour", QStringLiteral("Jour"), [this](int s) { UpJourClick(s); }));

    auto* lblHeure = new QLabel(QStringLiteral("TU heure natale :"), pnBtn_);
    lblHeure->setObjectName(QStringLiteral("LblNatHeure"));
    dpNatHeure_ = new QTimeEdit(pnBtn_);
    dpNatHeure_->setObjectName(QStringLiteral("DpNatHeure"));
    dpNatHeure_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    l->addWidget(lblHeure);
    l->addWidget(dpNatHeure_);
    l->addWidget(CreerFleches(pnBtn_, "UpMinute", QStringLiteral("Minute"), [this](int s) { UpMinuteClick(s); }));
    l->addSpacing(12);

    auto* modifier = new QPushButton(QStringLiteral("Modifier"), pnBtn_);
    modifier->setObjectName(QStringLiteral("BtnModif"));
    modifier->setToolTip(QStringLiteral("Implanter ces valeurs"));
    connect(modifier, &QPushButton::clicked, this, &TFmThmEdition::BtnModifClick);
    l->addWidget(modifier);
    l->addStretch(1);

    // A typed change recasts at once. While DefinirPickers sets both pickers, the flag silences
    // these slots, so a single move does not cast twice or cast a half-updated date and time.
    connect(dpNatDate_, &QDateEdit::dateChanged, this, [this] {
        if (!miseAJour_)
            RefondreEdition();
    });
    connect(dpNatHeure_, &QTimeEdit::timeChanged, this, [this] {
        if (!miseAJour_)
            RefondreEdition();
    });
}

void TFmThmEdition::PlacerPanneau()
{
    // A resize can arrive before CreerPanneau, or after Preparer failed and the panel was never
    // built.
    if (!pnBtn_)
        return;
    // Full height, on the right: in a 600-pixel-wide window the panel spans x 487 to 599.
    pnBtn_->setGeometry(width() - LargeurPanneau, 0, LargeurPanneau, height());
    // Kept above the window's other children so nothing covers the panel.
    pnBtn_->raise();
}

void TFmThmEdition::resizeEvent(QResizeEvent* e)
{
    TFmThmAff::resizeEvent(e);
    PlacerPanneau();
}

void TFmThmEdition::DefinirPickers(double tpsUniversel)
{
    const QDateTime t = QDateTimeDepuis(tpsUniversel);
    // Both setters emit change signals; the flag makes the connected slots skip the recast.
    miseAJour_ = true;
    dpNatDate_->setDate(t.date());
    dpNatHeure_->setTime(t.time());
    miseAJour_ = false;
}

double TFmThmEdition::TpsUniverselEdite() const
{
    return DateHeureDepuis(DateHeure(dpNatDate_->date(), dpNatHeure_->time()));
}

void TFmThmEdition::UpJourClick(int sens)
{
    // No explicit recast: the dateChanged slot does it.
    dpNatDate_->setDate(dpNatDate_->date().addDays(sens < 0 ? -1 : 1));
}

void TFmThmEdition::UpMinuteClick(int sens)
{
    // Across midnight the date follows; one cast for the move.
    const double t = DecaleDateHeure(TpsUniverselEdite(), (sens < 0 ? -1.0 : 1.0) / 1440.0);
    // A step that leaves the computable range is dropped: at 00:00 on 1 January 1600, a step of -1
    // does nothing.
    if (t < DateMiniAnimation() || t > DateMaxiAnimation())
        return;
    // The pickers are set under the flag, so the single recast is made here rather than once by
    // each signal.
    DefinirPickers(t);
    RefondreEdition();
}

void TFmThmEdition::RefondreEdition()
{
    PersonneTheme& e = th_.Etre;
    // Only the universal time was edited, so the legal time is marked unknown.
    e.TpsLegalConnu = false;
    e.TpsUniversel = TpsUniverselEdite();
    // The value derived from the new time is copied to the chart as well, so the person and the
    // chart agree.
    e.SiecleNatal = DateHeureVersT(e.TpsUniversel);
    th_.SiecleTheme = e.SiecleNatal;
    // The age and birth texts follow the new birth before Refondre refreshes the bar.
    DefinirTextesBarre(QStringLiteral("Natal"), TexteAge(AgeTravail()), QString(), TexteNaissance(e));
    Refondre();
    // Counted only after the recast; NombreRefontes reports it.
    ++refontes_;
}

QString TFmThmEdition::BlocCommentaire(const QDateTime& legalAvant, const QDateTime& universelAvant,
                                       const QDateTime& universelApres) const
{
    QString b = Ligne(QLatin1Char('='));
    b += QStringLiteral("Coordonnées natales modifiées par la commande") + QLatin1Char(' ') + QLatin1Char('"') +
         QStringLiteral("Correction du thème natal...") + QLatin1Char('"') + QLatin1Char(':') + QLatin1Char('\n');
    b += QStringLiteral("Modification effectuée le") + QLatin1Char(' ') +
         TexteDateHeureLong(QDateTime::currentDateTime()) + QLatin1Char('\n');
    b += Ligne(QLatin1Char('-'));
    b += QStringLiteral("Date et heure légale avant édition") + QStringLiteral(": ") + TexteOuVide(legalAvant) +
         QLatin1Char('\n');
    b += QStringLiteral("Temps Universel avant édition") + QStringLiteral(": ") + TexteOuVide(universelAvant) +
         QLatin1Char('\n');
    // Left blank on purpose: the legal time is cleared in the record written below.
    b += QStringLiteral("Date et heure légale après édition") + QStringLiteral(": ") + QLatin1Char('\n');
    b += QStringLiteral("Temps Universel après édition") + QStringLiteral(": ") + TexteOuVide(universelApres) +
         QLatin1Char('\n');
    b += Ligne(QLatin1Char('='));
    // A blank line separates the note from the earlier comment that follows it.
    return b + QLatin1Char('\n');
}

void TFmThmEdition::BtnModifClick()
{
    Messagerie* m = MessagerieCourante();
    // Without a message service no answer can be given, so nothing is written and the window just
    // closes.
    const bool oui = m && m->Afficher(QStringLiteral("Modifier les coordonnées natales avec ces nouvelles valeurs?"),
                                      TypeMessage::Confirmation, BoutonsMessage::OuiNon,
                                      AideEdition) == ReponseMessage::Oui;
    if (oui && md_) {
        const QString erreur = QStringLiteral("Erreur lors de l'édition des coordonnées");
        try {
            // Read, noted and written in one transaction: nothing is stored unless all is.
            TMdAstro::Transaction t(*md_);
            // The person is read again from the base rather than taken from the chart, so the rest
            // of the stored record is written back unchanged.
            std::optional<Etre> e = md_->LitEtre(idEtre_);
            if (!e)
                throw std::runtime_error("La personne n'existe plus dans la base.");
            const QDateTime apres = QDateTimeDepuis(TpsUniverselEdite());
            // Each new note goes in front, so after two corrections the latest note reads first.
            e->Commentaire = BlocCommentaire(e->TpsLegal, e->TpsUniversel, apres) + e->Commentaire;
            // The stored record keeps only the universal time.
            e->TpsLegal = QDateTime();
            e->TpsUniversel = apres;
            // A refusal was shown by the data module; the transaction is rolled back.
            if (md_->ModifieEtre(*e))
                t.Valide();
        } catch (const std::exception& ex) {
            const QString texte = QString::fromUtf8(ex.what());
            // Logged with the method's tag, then shown when a message service exists.
            EcrireJournal(QStringLiteral("[TFmThmEdition.BtnModifClick] ") + erreur + QLatin1Char('.') +
                          QLatin1Char('\n') + texte);
            if (m)
                m->Afficher(erreur + QStringLiteral(": ") + QLatin1Char('\n') + texte, TypeMessage::Erreur,
                            BoutonsMessage::Ok, 0);
        }
    }
    // The window closes on No, on success and on failure alike.
    close();
}

} // namespace kelvarinth
