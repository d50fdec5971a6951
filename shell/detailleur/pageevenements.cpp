/*
 * Shows one person's life events in a grid backed by ModeleEvenements, with a button navigator and
 * a popup menu. The page has three states: browsing (Parcours), editing and inserting. Navigation,
 * insert, edit, delete, sorting, copy and paste act only through Parcours(), which needs browsing
 * and a person id above 0; validate and cancel act only outside browsing. DefinirEtre, Recharger
 * and paste go through Charger, which reloads the model and reselects a row by its event date
 * through AllerEvenement, and AllerEvenement always ends in ActualiserBoutons. Database errors
 * (ErreurBase) are caught here and logged or shown, never passed on to the caller.
 */
#include "shell/detailleur/pageevenements.h"

#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/mdastro.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "shell/etres/etremodele.h"
#include "shell/etres/grilleevenements.h"
#include "shell/etres/resumeetres.h"
#include "widgets/aide.h"
#include "widgets/fabriques.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvarinth {

namespace {
// Puts the catching method's name in brackets before the text, so every logged database error says
// where it was caught.
void Journal(const char* methode, const QString& texte)
{
    ErreurJournal(QStringLiteral("[TFmPrincipale.%1] ").arg(QString::fromLatin1(methode)) + texte);
}

// Help context numbers tied to the three popup items through DefinirContexteAide.
constexpr int AideSynchroniserTheme = 1024;
constexpr int AideCopierEvenement = 1032;
constexpr int AideCollerEvenement = 1033;
} // namespace

// Builds the panel, the grid, the two navigator rows and the popup, then wires every button and
// item. The closing DefinirEtre(0) leaves the page disabled and hidden until a person is given.
PageEvenements::PageEvenements(TMdAstro& md, QWidget* parent) : QWidget(parent), md_(md)
{
    setObjectName(QStringLiteral("PageEvenements"));
    auto* externe = new QVBoxLayout(this);
    externe->setContentsMargins(0, 0, 0, 0);
    panneau_ = new QFrame(this);
    panneau_->setObjectName(QStringLiteral("PnEtreVie"));
    externe->addWidget(panneau_);
    modele_ = new ModeleEvenements(md_, this);
    auto* l = new QVBoxLayout(panneau_);
    l->setContentsMargins(2, 2, 2, 2);
    grille_ = new QTableView(panneau_);
    grille_->setObjectName(QStringLiteral("GdVie"));
    // The returned delegate is kept so that validate and cancel can close an open cell editor,
    // with or without keeping its text, before touching the model.
    delegue_ = PreparerGrilleEvenements(grille_, modele_);
    grille_->horizontalHeader()->setSectionsClickable(true);
    grille_->horizontalHeader()->setSectionsMovable(true);
    l->addWidget(grille_, 1);
    auto* ligne = new QHBoxLayout;
    ligne->setSpacing(1);
    nav_ = std::make_unique<NavigateurEvenements>(panneau_, ligne);
    // The panel is narrow: buttons as wide as their text, editing on a second row, so
    // the navigator never widens the inspector.
    auto* ligne2 = new QHBoxLayout;
    ligne2->setSpacing(1);
    // Minimum width is the text width plus two average characters plus 8 px; for a 40 px label
    // with 6 px characters that gives 40 + 12 + 8 = 60. The Ignored horizontal policy lets the
    // layout shrink each button down to that minimum.
    for (QPushButton* b : {nav_->premier, nav_->precedent, nav_->suivant, nav_->dernier, nav_->inserer,
                           nav_->supprimer, nav_->modifier, nav_->valider, nav_->annuler}) {
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 2 * b->fontMetrics().averageCharWidth() + 8);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    // The navigator put these buttons on the first row; they are taken out of it and moved to the
    // second row.
    for (QPushButton* b : {nav_->modifier, nav_->valider, nav_->annuler}) {
        ligne->removeWidget(b);
        ligne2->addWidget(b);
    }
    l->addLayout(ligne);
    l->addLayout(ligne2);
    lbNom_ = Etiquette(panneau_, "LbEtreVie", QString(), true);
    l->addWidget(lbNom_);

    pmVie_ = new QMenu(this);
    pmVie_->setObjectName(QStringLiteral("PmVie"));
    mniSynchroniser_ = pmVie_->addAction(QStringLiteral("Synchroniser le thème"));
    mniSynchroniser_->setObjectName(QStringLiteral("MniSynchroniserTheme"));
    pmVie_->addSeparator();
    mniCopier_ = pmVie_->addAction(QStringLiteral("Copier l'évènement"));
    mniCopier_->setObjectName(QStringLiteral("MniCopierEvenement"));
    mniColler_ = pmVie_->addAction(QStringLiteral("Coller l'évènement"));
    mniColler_->setObjectName(QStringLiteral("MniCollerEvenement"));
    DefinirContexteAide(mniSynchroniser_, AideSynchroniserTheme);
    DefinirContexteAide(mniCopier_, AideCopierEvenement);
    DefinirContexteAide(mniColler_, AideCollerEvenement);
    grille_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Buttons are refreshed before the popup opens so its items match the current row; aboutToShow
    // refreshes them again for any other way of opening the menu.
    connect(grille_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        ActualiserBoutons();
        pmVie_->popup(grille_->viewport()->mapToGlobal(p));
    });
    connect(pmVie_, &QMenu::aboutToShow, this, &PageEvenements::ActualiserBoutons);
    connect(mniSynchroniser_, &QAction::triggered, this, &PageEvenements::MniSynchroniserThemeClick);
    connect(mniCopier_, &QAction::triggered, this, &PageEvenements::MniCopierEvenementClick);
    connect(mniColler_, &QAction::triggered, this, &PageEvenements::MniCollerEvenementClick);

    connect(nav_->premier, &QPushButton::clicked, this, &PageEvenements::BtnEvPremierClick);
    connect(nav_->precedent, &QPushButton::clicked, this, &PageEvenements::BtnEvPrecedentClick);
    connect(nav_->suivant, &QPushButton::clicked, this, &PageEvenements::BtnEvSuivantClick);
    connect(nav_->dernier, &QPushButton::clicked, this, &PageEvenements::BtnEvDernierClick);
    connect(nav_->inserer, &QPushButton::clicked, this, &PageEvenements::BtnEvInsererClick);
    connect(nav_->modifier, &QPushButton::clicked, this, &PageEvenements::BtnEvModifierClick);
    connect(nav_->valider, &QPushButton::clicked, this, &PageEvenements::BtnEvValiderClick);
    connect(nav_->annuler, &QPushButton::clicked, this, &PageEvenements::BtnEvAnnulerClick);
    connect(nav_->supprimer, &QPushButton::clicked, this, &PageEvenements::BtnEvSupprimerClick);
    // A click on any column title toggles the order; ActualiserBoutons turns title clicks off
    // outside browsing.
    connect(grille_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] { GdVieTitleClick(); });
    connect(grille_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ActualiserBoutons(); });
    // Double-click starts an edit only while browsing with a person.
    connect(grille_, &QTableView::doubleClicked, this, [this] {
        if (Parcours())
            BtnEvModifierClick();
    });
    DefinirEtre(0);
}

PageEvenements::~PageEvenements() = default;

void PageEvenements::DefinirEtre(qint32 idEtre)
{
    // Negative ids are clamped to 0 and so treated as no person.
    idEtre = std::max(idEtre, 0);
    // The inspector asks again at every refresh of the chart: the same person keeps
    // the event being typed and the current event.
    const bool meme = idEtre == idEtre_;
    // Same person while an event is being typed: nothing changes. Same person while browsing still
    // reloads below, keeping the current event.
    if (meme && etat_ != Etat::Parcours)
        return;
    // Another person during an edit or insert: the open editor is closed without keeping its text
    // and the model drops the pending row before browsing resumes.
    if (etat_ != Etat::Parcours) {
        delegue_->Fermer(false);
        modele_->Annuler();
        etat_ = Etat::Parcours;
    }
    // The current event is captured before idEtre_ changes, and only for the same person, since
    // another person's dates would select an unrelated row.
    const std::optional<Evenement> courant = meme ? modele_->Ligne(EvenementCourant()) : std::nullopt;
    idEtre_ = idEtre;
    QString nom;
    if (idEtre_ > 0) {
        // A failed name lookup is logged and leaves the label empty; the events are still loaded.
        try {
            if (const std::optional<ResumePersonne> p = ResumeEtres(md_).Lire(idEtre_))
                nom = p->nom;
        } catch (const ErreurBase& e) {
            Journal("DefinirEtre", e.texte());
        }
    }
    lbNom_->setText(nom);
    setEnabled(idEtre_ > 0);
    panneau_->setVisible(idEtre_ > 0);
    // An invalid date makes Charger select the first row.
    Charger(courant ? courant->Date : QDateTime());
}

void PageEvenements::Recharger()
{
    // Ignored during an edit or insert so that the event being typed is not thrown away.
    if (etat_ != Etat::Parcours)
        return;
    const std::optional<Evenement> courant = modele_->Ligne(EvenementCourant());
    Charger(courant ? courant->Date : QDateTime());
}

// When the person's events cannot be read, the error is logged and the model is loaded with id 0;
// a second failure is swallowed. The row whose date equals garder is then selected, else the first
// row, else none: with 5 rows and garder not found, row 0; with 0 rows, -1 clears the selection.
void PageEvenements::Charger(QDateTime garder)
{
    try {
        modele_->Charger(idEtre_);
    } catch (const ErreurBase& e) {
        Journal("Charger", e.texte());
        try {
            modele_->Charger(0);
        } catch (const ErreurBase&) {
        }
    }
    const int r = garder.isValid() ? modele_->LigneDe(garder) : -1;
    AllerEvenement(r >= 0 ? r : (modele_->rowCount() > 0 ? 0 : -1));
}

void PageEvenements::RestaurerLargeurs()
{
    // The date width defaults to the current width; the event width is applied only when the
    // stored value is above 0, since -1 stands for a missing entry.
    const TFmReg reg;
    QHeaderView* h = grille_->horizontalHeader();
    h->resizeSection(ModeleEvenements::ColDate,
                     reg.LireEntier(reg::InspecGdVieDateW.cle, reg::InspecGdVieDateW.nom,
                                    h->sectionSize(ModeleEvenements::ColDate)));
    const int evmt = reg.LireEntier(reg::InspecGdVieEvmtW.cle, reg::InspecGdVieEvmtW.nom, -1);
    if (evmt > 0)
        h->resizeSection(ModeleEvenements::ColEvenement, evmt);
}

void PageEvenements::EnregistrerLargeurs() const
{
    const TFmReg reg;
    const QHeaderView* h = grille_->horizontalHeader();
    // Widths are read by logical column index, so each width follows its column even after the
    // user moved it.
    reg.Ecrire(reg::InspecGdVieDateW, h->sectionSize(ModeleEvenements::ColDate));
    reg.Ecrire(reg::InspecGdVieEvmtW, h->sectionSize(ModeleEvenements::ColEvenement));
}

QString PageEvenements::NomEtre() const
{
    return lbNom_->text();
}

int PageEvenements::EvenementCourant() const
{
    // An invalid current index has row -1, which is what callers test for no event.
    return grille_->currentIndex().row();
}

void PageEvenements::ActualiserBoutons()
{
    // The navigator gets the browsing flag, whether an edit or insert is open, the row count and
    // whether the current row holds an event; paste needs an event copied into md_.
    const bool parcours = Parcours();
    const bool courant = modele_->Ligne(EvenementCourant()).has_value();
    nav_->Actualiser(parcours, etat_ != Etat::Parcours, modele_->rowCount(), courant);
    mniSynchroniser_->setEnabled(parcours && courant);
    mniCopier_->setEnabled(parcours && courant);
    mniColler_->setEnabled(parcours && md_.EvenementCopie());
    grille_->horizontalHeader()->setSectionsClickable(parcours);
}

void PageEvenements::AllerEvenement(int ligne, int colonne)
{
    // Any row out of range, including -1, clears the current index instead of selecting.
    if (ligne >= 0 && ligne < modele_->rowCount()) {
        const QModelIndex i = modele_->index(ligne, colonne);
        grille_->setCurrentIndex(i);
        grille_->scrollTo(i);
    } else {
        grille_->setCurrentIndex({});
    }
    ActualiserBoutons();
}

void PageEvenements::BtnEvPremierClick()
{
    if (Parcours())
        AllerEvenement(modele_->rowCount() > 0 ? 0 : -1);
}

void PageEvenements::BtnEvPrecedentClick()
{
    if (Parcours() && EvenementCourant() > 0)
        AllerEvenement(EvenementCourant() - 1);
}

void PageEvenements::BtnEvSuivantClick()
{
    if (Parcours() && EvenementCourant() + 1 < modele_->rowCount())
        AllerEvenement(EvenementCourant() + 1);
}

void PageEvenements::BtnEvDernierClick()
{
    // With no rows this passes -1, which clears the selection.
    if (Parcours())
        AllerEvenement(modele_->rowCount() - 1);
}

// Selects the cell, gives the grid focus and opens the cell editor on it.
void PageEvenements::SaisieEvenement(int ligne, int colonne)
{
    AllerEvenement(ligne, colonne);
    grille_->setFocus(Qt::OtherFocusReason);
    grille_->edit(modele_->index(ligne, colonne));
}

void PageEvenements::BtnEvInsererClick()
{
    if (!Parcours())
        return;
    // Dated at the chart shown, else now in universal time.
    const int r = modele_->Inserer(md_.NouvelEvenement(idEtre_, dateTheme_));
    if (r < 0)
        return;
    etat_ = Etat::Insertion;
    SaisieEvenement(r, 0);
}

void PageEvenements::BtnEvModifierClick()
{
    const int r = EvenementCourant();
    // The model must accept entering edit mode for row r; the edit then starts on the current
    // column, or column 0 when there is none.
    if (!Parcours() || !modele_->Ligne(r) || !modele_->Modifier(r))
        return;
    etat_ = Etat::Edition;
    SaisieEvenement(r, std::max(grille_->currentIndex().column(), 0));
}

// Returns true only when the row was posted. The delegate is closed with its text kept so the
// typed value reaches the model before posting. On refusal the state stays Edition or Insertion
// and the editor reopens on the refused column of the same row. On success PosterEvenement fills
// date, used to find the row again since the posted event may have moved in the order.
bool PageEvenements::BtnEvValiderClick()
{
    if (etat_ == Etat::Parcours)
        return false;
    delegue_->Fermer(true);
    const int r = modele_->LigneEditee();
    QDateTime date;
    if (const std::optional<RefusEvenement> refus = PosterEvenement(*modele_, date)) {
        if (refus->erreurBase)
            Journal("BtnEvValiderClick", refus->message);
        MessageJournal(refus->message, TypeMessage::Avertissement, BoutonsMessage::Ok);
        SaisieEvenement(r, refus->colonne);
        return false;
    }
    etat_ = Etat::Parcours;
    AllerEvenement(modele_->LigneDe(date));
    emit EvenementsModifies(idEtre_);
    return true;
}

void PageEvenements::BtnEvAnnulerClick()
{
    if (etat_ == Etat::Parcours)
        return;
    // The editor is closed without keeping its text, and the row and insert flag are read before
    // Annuler changes the model.
    delegue_->Fermer(false);
    const int r = modele_->LigneEditee();
    const bool insertion = modele_->EnInsertion();
    modele_->Annuler();
    etat_ = Etat::Parcours;
    // A cancelled insert removes its row, so the row is clamped to the last one: r = 3 with 3 rows
    // left gives 2. A cancelled edit keeps the same row.
    AllerEvenement(insertion ? std::min(r, modele_->rowCount() - 1) : r);
}

void PageEvenements::BtnEvSupprimerClick()
{
    const int r = EvenementCourant();
    if (!Parcours() || !modele_->Ligne(r))
        return;
    // Deletion happens only after a Yes answer; a failed delete is logged and leaves the selection
    // as it was.
    if (MessageJournal(QStringLiteral("Supprimer cet évènement ?"), TypeMessage::Confirmation,
                       BoutonsMessage::OuiNon) != ReponseMessage::Oui)
        return;
    try {
        modele_->Supprimer(r);
    } catch (const ErreurBase& e) {
        Journal("BtnEvSupprimerClick", e.texte());
        return;
    }
    // The same row now shows the next event; deleting the last of 4 rows (r = 3) gives 2, and
    // deleting the only row gives -1.
    AllerEvenement(std::min(r, modele_->rowCount() - 1));
    emit EvenementsModifies(idEtre_);
}

// Toggles between the primary order and most recent first. When the change fails, the error is
// shown and the primary order is tried back, a second failure only being logged.
void PageEvenements::GdVieTitleClick()
{
    if (!Parcours())
        return;
    const std::optional<Evenement> courant = modele_->Ligne(EvenementCourant());
    try {
        modele_->DefinirOrdreDateDesc(!modele_->OrdreDateDesc());
    } catch (const ErreurBase& e) {
        MessageJournal(QStringLiteral("[TFmPrincipale.GdVieTitleClick] Erreur lors du changement d'index: \n") +
                           e.texte(),
                       TypeMessage::Erreur, BoutonsMessage::Ok);
        try {
            modele_->DefinirOrdreDateDesc(false);
        } catch (const ErreurBase& e2) {
            Journal("GdVieTitleClick", e2.texte());
        }
    }
    QHeaderView* h = grille_->horizontalHeader();
    // The sort indicator is shown only for most recent first, always as descending on column 0.
    h->setSortIndicatorShown(modele_->OrdreDateDesc());
    h->setSortIndicator(0, Qt::DescendingOrder);
    // The event current before the toggle is looked up by date in the new order, else the first
    // row.
    const int r = courant ? modele_->LigneDe(courant->Date) : -1;
    AllerEvenement(r >= 0 ? r : (modele_->rowCount() > 0 ? 0 : -1));
}

void PageEvenements::MniSynchroniserThemeClick()
{
    const std::optional<Evenement> ev = modele_->Ligne(EvenementCourant());
    if (!Parcours() || !ev)
        return;
    // DateHeureDepuis turns the event's date into the double that the signal carries.
    emit SynchroniserTheme(DateHeureDepuis(ev->Date));
}

void PageEvenements::MniCopierEvenementClick()
{
    const std::optional<Evenement> ev = modele_->Ligne(EvenementCourant());
    if (!Parcours() || !ev)
        return;
    // The copy is held by md_, so it can be pasted into any person; buttons are refreshed to
    // enable paste.
    md_.CopierEvenement(*ev);
    ActualiserBoutons();
}

void PageEvenements::MniCollerEvenementClick()
{
    if (!Parcours() || !md_.EvenementCopie())
        return;
    try {
        md_.CollerEvenement(idEtre_);
    } catch (const ErreurBase& e) {
        // A key violation means the person already has an event that clashes with the pasted one;
        // the user is warned with the pasted event's date. Any other error is only logged.
        if (e.nature() == NatureErreurBase::ViolationCle) {
            MessageJournal(MessageEvenementExistant(md_.EvenementMemorise().Date), TypeMessage::Avertissement,
                           BoutonsMessage::Ok);
        } else {
            Journal("MniCollerEvenementClick", e.texte());
        }
        return;
    }
    // After a paste the list is reloaded and the pasted event selected by its date.
    Charger(md_.EvenementMemorise().Date);
    emit EvenementsModifies(idEtre_);
}

} // namespace kelvarinth
