/*
 * Person window with three tabs: a lazily fetched list of persons, the card of the current person
 * and a grid of that person's events, under one navigator. AllerLigne is the single way to change
 * the current person: it selects the row without re-signalling, stores id_, shows the card and
 * reloads the events. etat_ (browsing, editing or inserting a person) and etatEv_ (the same for an
 * event) decide through ActualiserBoutons which controls are enabled; moving, sorting, searching
 * and turning the filter on need browsing. The filter, current person, column layout and maximized
 * state come from the settings on creation and go back once on closing, followed by an optional
 * command for the opener.
 */
#include "shell/etres/etre.h"

#include "data/tablegroupes.h"
#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "shell/cadre/principale.h"
#include "shell/commun/saisie.h"
#include "shell/etres/etrefiche.h"
#include "shell/etres/etremodele.h"
#include "shell/etres/grilleevenements.h"
#include "widgets/fabriques.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {
// Logs a database error prefixed with the window and method, such as "[TFmEtre.TrierPar] ".
void Journal(const char* methode, const QString& texte)
{
    ErreurJournal(QStringLiteral("[TFmEtre.%1] ").arg(QString::fromLatin1(methode)) + texte);
}
} // namespace

TFmEtre::TFmEtre(TMdAstro& md, QWidget* parent) : QDialog(parent), md_(md)
{
    setObjectName(QStringLiteral("FmEtre"));
    setWindowTitle(QStringLiteral("Coordonnées de naissance"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    modele_ = new ModeleEtres(md_, this);
    evenements_ = new ModeleEvenements(md_, this);

    auto* l = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PgEtre"));

    // List page.
    auto* pgListe = new QWidget(pages_);
    auto* vl = new QVBoxLayout(pgListe);
    auto* outils = new QHBoxLayout;
    auto* gbTri = new QGroupBox(QStringLiteral("Tri"), pgListe);
    auto* ht = new QHBoxLayout(gbTri);
    rbTriNom_ = new QRadioButton(QStringLiteral("Nom"), gbTri);
    rbTriNom_->setObjectName(QStringLiteral("RbTriNom"));
    rbTriPrenom_ = new QRadioButton(QStringLiteral("Prénom"), gbTri);
    rbTriPrenom_->setObjectName(QStringLiteral("RbTriPrenom"));
    ht->addWidget(rbTriNom_);
    ht->addWidget(rbTriPrenom_);
    outils->addWidget(gbTri);
    auto* gbCherche = new QGroupBox(QStringLiteral("Chercher"), pgListe);
    auto* hc = new QHBoxLayout(gbCherche);
    cbChercheNom_ = new QComboBox(gbCherche);
    cbChercheNom_->setObjectName(QStringLiteral("CbChercheNom"));
    cbChercherPrenom_ = new QComboBox(gbCherche);
    cbChercherPrenom_->setObjectName(QStringLiteral("CbChercherPrenom"));
    for (QComboBox* cb : {cbChercheNom_, cbChercherPrenom_}) {
        cb->setEditable(true);
        cb->setInsertPolicy(QComboBox::NoInsert);
        cb->setMinimumContentsLength(16);
    }
    hc->addWidget(new QLabel(QStringLiteral("Nom"), gbCherche));
    hc->addWidget(cbChercheNom_, 1);
    hc->addWidget(new QLabel(QStringLiteral("Prénom"), gbCherche));
    hc->addWidget(cbChercherPrenom_, 1);
    outils->addWidget(gbCherche, 1);
    vl->addLayout(outils);

    auto* milieu = new QHBoxLayout;
    liste_ = new QTableView(pgListe);
    liste_->setObjectName(QStringLiteral("DbGridEtre"));
    liste_->setModel(modele_);
    liste_->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste_->setSelectionMode(QAbstractItemView::SingleSelection);
    liste_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    liste_->verticalHeader()->hide();
    // One line per person: no text layout for wrapping at every paint.
    liste_->setWordWrap(false);
    liste_->verticalHeader()->setDefaultSectionSize(liste_->fontMetrics().height() + 6);
    // Rows of one height: the view places any of 100 000 rows by arithmetic.
    liste_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    liste_->horizontalHeader()->setSectionsMovable(true);
    liste_->horizontalHeader()->setSectionsClickable(true);
    milieu->addWidget(liste_, 1);
    auto* gbFiltre = new QGroupBox(QStringLiteral("Filtre sur classification"), pgListe);
    auto* vf = new QVBoxLayout(gbFiltre);
    lstGroupes_ = new QListWidget(gbFiltre);
    lstGroupes_->setObjectName(QStringLiteral("DbGridGroupeFiltre"));
    ckActif_ = new QCheckBox(QStringLiteral("Actif"), gbFiltre);
    ckActif_->setObjectName(QStringLiteral("CkActif"));
    ckActif_->setToolTip(QStringLiteral("Activer ou désactiver le filtre"));
    vf->addWidget(lstGroupes_);
    vf->addWidget(ckActif_);
    gbFiltre->setMaximumWidth(220);
    milieu->addWidget(gbFiltre);
    vl->addLayout(milieu, 1);
    auto* basListe = new QHBoxLayout;
    btnSuppressionMultiple_ = Bouton(pgListe, "BtnSuppressionMultiple", QStringLiteral("Suppression multiple"), QStringLiteral("Supprimer les coordonnées de la classification actuelle"));
    auto* btnColonnes = Bouton(pgListe, "BtnRetablirColonnes", QStringLiteral("Rétablir l'ordre inital des colonnes"));
    basListe->addWidget(btnSuppressionMultiple_);
    basListe->addWidget(btnColonnes);
    basListe->addStretch();
    vl->addLayout(basListe);
    pages_->addTab(pgListe, QStringLiteral("Liste des coordonnées"));

    // Card page.
    fiche_ = new TFmEtreFiche(md_, false, pages_);
    auto* defile = new QScrollArea(pages_);
    defile->setWidget(fiche_);
    defile->setWidgetResizable(true);
    pages_->addTab(defile, QStringLiteral("Fiche de la personne"));

    // Events page: the grid and its own navigator.
    pgEvenements_ = new QWidget(pages_);
    pgEvenements_->setObjectName(QStringLiteral("PgEvenements"));
    auto* ve = new QVBoxLayout(pgEvenements_);
    auto* lblFormatEv = new QLabel(QStringLiteral("Format des dates : ") + ModeleEvenements::FormatSaisie(),
                                   pgEvenements_);
    lblFormatEv->setObjectName(QStringLiteral("LblFormatDateEv"));
    ve->addWidget(lblFormatEv);
    grilleEvenements_ = new QTableView(pgEvenements_);
    grilleEvenements_->setObjectName(QStringLiteral("DbGridEvenements"));
    // The returned delegate edits the event cells; FermerEditeur goes through it to commit or drop
    // typed text.
    delegue_ = PreparerGrilleEvenements(grilleEvenements_, evenements_);
    ve->addWidget(grilleEvenements_, 1);
    auto* navEv = new QHBoxLayout;
    // The event navigator's buttons are wired below to the BtnEv handlers.
    navEv_ = std::make_unique<NavigateurEvenements>(pgEvenements_, navEv);
    navEv->addStretch();
    ve->addLayout(navEv);
    pages_->addTab(pgEvenements_, QStringLiteral("Evénements"));
    l->addWidget(pages_, 1);

    // Navigator and commands.
    auto* nav = new QHBoxLayout;
    btnPremier_ = Bouton(this, "BtnPremier", QStringLiteral("|<"), QStringLiteral("Premier"));
    btnPrecedent_ = Bouton(this, "BtnPrecedent", QStringLiteral("<"), QStringLiteral("Précédent"));
    btnSuivant_ = Bouton(this, "BtnSuivant", QStringLiteral(">"), QStringLiteral("Suivant"));
    btnDernier_ = Bouton(this, "BtnDernier", QStringLiteral(">|"), QStringLiteral("Dernier"));
    btnInserer_ = Bouton(this, "BtnInserer", QStringLiteral("+"), QStringLiteral("Insérer"));
    btnSupprimer_ = Bouton(this, "BtnSupprimer", QStringLiteral("-"), QStringLiteral("Supprimer"));
    btnModifier_ = Bouton(this, "BtnModifier", QStringLiteral("Modifier"), QStringLiteral("Modifier"));
    btnValider_ = Bouton(this, "BtnValider", QStringLiteral("Valider"), QStringLiteral("Valider les modifications"));
    btnAnnuler_ = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"), QStringLiteral("Annuler les modifications"));
    for (QPushButton* b : {btnPremier_, btnPrecedent_, btnSuivant_, btnDernier_, btnInserer_, btnSupprimer_,
                           btnModifier_, btnValider_, btnAnnuler_})
        nav->addWidget(b);
    nav->addStretch();
    btnTheme_ = Bouton(this, "BtnTheme", QStringLiteral("Thème natal"), QStringLiteral("Ouvrir le thème natal"));
    btnRevSol_ = Bouton(this, "BtnRevSol", QStringLiteral("Révolution solaire actuelle"), QStringLiteral("Ouvrir la révolution solaire de l'année en cours"));
    auto* fermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"));
    nav->addWidget(btnTheme_);
    nav->addWidget(btnRevSol_);
    nav->addWidget(fermer);
    l->addLayout(nav);
    resize(980, 640);

    connect(btnPremier_, &QPushButton::clicked, this, &TFmEtre::BtnPremierClick);
    connect(btnPrecedent_, &QPushButton::clicked, this, &TFmEtre::BtnPrecedentClick);
    connect(btnSuivant_, &QPushButton::clicked, this, &TFmEtre::BtnSuivantClick);
    connect(btnDernier_, &QPushButton::clicked, this, &TFmEtre::BtnDernierClick);
    connect(btnInserer_, &QPushButton::clicked, this, &TFmEtre::BtnInsererClick);
    connect(btnModifier_, &QPushButton::clicked, this, &TFmEtre::BtnModifierClick);
    connect(btnValider_, &QPushButton::clicked, this, &TFmEtre::BtnValiderClick);
    connect(btnAnnuler_, &QPushButton::clicked, this, &TFmEtre::BtnAnnulerClick);
    connect(btnSupprimer_, &QPushButton::clicked, this, &TFmEtre::BtnSupprimerClick);
    connect(btnSuppressionMultiple_, &QPushButton::clicked, this, &TFmEtre::BtnSuppressionMultipleClick);
    connect(btnTheme_, &QPushButton::clicked, this, &TFmEtre::BtnThemeClick);
    connect(btnRevSol_, &QPushButton::clicked, this, &TFmEtre::BtnRevSolClick);
    connect(btnColonnes, &QPushButton::clicked, this, &TFmEtre::BtnRetablirColonnesClick);
    connect(fermer, &QPushButton::clicked, this, &QDialog::close);
    connect(navEv_->premier, &QPushButton::clicked, this, &TFmEtre::BtnEvPremierClick);
    connect(navEv_->precedent, &QPushButton::clicked, this, &TFmEtre::BtnEvPrecedentClick);
    connect(navEv_->suivant, &QPushButton::clicked, this, &TFmEtre::BtnEvSuivantClick);
    connect(navEv_->dernier, &QPushButton::clicked, this, &TFmEtre::BtnEvDernierClick);
    connect(navEv_->inserer, &QPushButton::clicked, this, &TFmEtre::BtnEvInsererClick);
    connect(navEv_->modifier, &QPushButton::clicked, this, &TFmEtre::BtnEvModifierClick);
    connect(navEv_->valider, &QPushButton::clicked, this, &TFmEtre::BtnEvValiderClick);
    connect(navEv_->annuler, &QPushButton::clicked, this, &TFmEtre::BtnEvAnnulerClick);
    connect(navEv_->supprimer, &QPushButton::clicked, this, &TFmEtre::BtnEvSupprimerClick);
    // The event buttons depend on whether an event row is current, so they refresh on each move.
    connect(grilleEvenements_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ActualiserBoutons(); });
    // A double-click edits an event only while no other event is being edited or inserted.
    connect(grilleEvenements_, &QTableView::doubleClicked, this, [this] {
        if (etatEv_ == Etat::Parcours)
            BtnEvModifierClick();
    });
    // A change typed on the card of a stored person switches the window to editing.
    connect(fiche_, &TFmEtreFiche::Modifie, this, &TFmEtre::FicheModifiee);
    connect(rbTriNom_, &QRadioButton::clicked, this, [this] { TrierPar(true); });
    connect(rbTriPrenom_, &QRadioButton::clicked, this, [this] { TrierPar(false); });
    // Only the surname and first-name titles sort; clicks on other titles are ignored.
    connect(liste_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (c == ModeleEtres::ColNom || c == ModeleEtres::ColPrenom)
            TrierPar(c == ModeleEtres::ColNom);
    });
    // Marks a user move so Enregistrer saves the layout.
    connect(liste_->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { colonnesDeplacees_ = true; });
    connect(liste_, &QTableView::doubleClicked, this, [this] { pages_->setCurrentIndex(1); });
    // Searches while the user types, and also when non-empty text arrives without focus, such as
    // an item picked from the drop-down; ChercherNom ignores empty text.
    connect(cbChercheNom_, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (cbChercheNom_->hasFocus() || !t.isEmpty())
            ChercherNom(t);
    });
    connect(cbChercherPrenom_, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (cbChercherPrenom_->hasFocus() || !t.isEmpty())
            ChercherPrenom(t);
    });
    // On leaving the field, text not yet listed is added to this box and to the main window's list
    // of surnames.
    connect(cbChercheNom_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QString t = cbChercheNom_->currentText().trimmed();
        if (!t.isEmpty() && cbChercheNom_->findText(t) < 0) {
            cbChercheNom_->addItem(t);
            if (principale_)
                principale_->AjouterNom(t);
        }
    });
    connect(cbChercherPrenom_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QString t = cbChercherPrenom_->currentText().trimmed();
        if (!t.isEmpty() && cbChercherPrenom_->findText(t) < 0) {
            cbChercherPrenom_->addItem(t);
            if (principale_)
                principale_->AjouterPrenom(t);
        }
    });
    // Picking a classification changes the list only when the Actif box is checked, as
    // ChoisirFiltre decides.
    connect(lstGroupes_, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0)
            ChoisirFiltre(lstGroupes_->item(r)->data(Qt::UserRole).toInt());
    });
    connect(ckActif_, &QCheckBox::clicked, this, &TFmEtre::ActiverFiltre);

    // Creation: first-name order, saved columns, filter and person.
    rbTriPrenom_->setChecked(true);
    const TFmReg reg;
    try {
        // The first query runs before the row-change connection below; the starting person is
        // chosen explicitly afterwards.
        modele_->DefinirOrdre(false);
    } catch (const ErreurBase& e) {
        Journal("FormCreate", e.texte());
    }
    connect(liste_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { AllerLigne(i.row()); });
    // Date columns wide enough for a whole date and time.
    const int large = liste_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 16;
    for (int c : {ModeleEtres::ColTpsLegal, ModeleEtres::ColTpsUniversel, ModeleEtres::ColJourJulien})
        liste_->setColumnWidth(c, large);
    // Runs after the sectionMoved connection, which is why RestaurerColonnes clears the moved
    // flag.
    RestaurerColonnes();
    ChargerGroupes();
    const bool filtreActif = reg.LireBooleen(reg::CleRacine, reg::FmEtreFiltreActif, false);
    const qint32 item = reg.LireEntier(reg::CleRacine, reg::FmEtreFiltreItem, 0);
    const qint32 idEtre = reg.Lire(reg::IdEtre);
    bool place = false;
    // A saved filter applies only if it was active and names a classification; the box is checked
    // with signals blocked so ActiverFiltre does not run again.
    if (filtreActif && item > 0) {
        try {
            modele_->DefinirFiltre(item);
            {
                QSignalBlocker b(ckActif_);
                ckActif_->setChecked(true);
            }
            // place records that the saved person was found inside the filtered list.
            place = idEtre > 0 && Positionner(idEtre);
        } catch (const ErreurBase& e) {
            Journal("FormCreate", e.texte());
            // A failed filter leaves the list unfiltered and the box unchecked.
            ActiverFiltre(false);
        }
    }
    // The saved classification is selected with signals blocked, so selecting it does not re-run
    // the filter.
    for (int i = 0; i < lstGroupes_->count(); ++i)
        if (lstGroupes_->item(i)->data(Qt::UserRole).toInt() == item) {
            QSignalBlocker b(lstGroupes_);
            lstGroupes_->setCurrentRow(i);
        }
    // Otherwise the saved person is looked up in the loaded list, and failing that the first row
    // is shown, or a blank card on an empty list.
    if (!place && !(idEtre > 0 && Positionner(idEtre)))
        AllerLigne(modele_->rowCount() > 0 ? 0 : -1);
    if (reg.LireBooleen(reg::CleRacine, reg::FmEtreWsMax, false))
        setWindowState(windowState() | Qt::WindowMaximized);
    // Entering browsing also refreshes every button.
    DefinirEtat(Etat::Parcours);
}

TFmEtre::~TFmEtre() = default;

bool TFmEtre::CommandeDisponible(const char* nom) const
{
    // A command is offered only when the main window and the opener are set and the main window's
    // registry knows its name.
    return principale_ && ouvreur_ && principale_->Registre().Existe(QString::fromLatin1(nom));
}

void TFmEtre::DefinirPrincipale(TFmPrincipale* p)
{
    principale_ = p;
    // Buttons are refreshed first, because the theme and solar return buttons depend on
    // principale_.
    ActualiserBoutons();
    if (!p)
        return;
    // Filling the lists is no search: the list stays on the person it was opened on.
    QSignalBlocker bn(cbChercheNom_), bp(cbChercherPrenom_);
    cbChercheNom_->addItems(p->ListeNoms());
    cbChercherPrenom_->addItems(p->ListePrenoms());
    // Index -1 leaves the edit text empty, so no name is preselected.
    cbChercheNom_->setCurrentIndex(-1);
    cbChercherPrenom_->setCurrentIndex(-1);
}

void TFmEtre::DefinirGns(TMdGns* gns)
{
    fiche_->DefinirGns(gns);
}

int TFmEtre::LigneCourante() const
{
    // -1 when no row is current.
    return liste_->currentIndex().row();
}

void TFmEtre::ChargerGroupes()
{
    // Blocked so refilling does not select a classification and change the filter.
    QSignalBlocker b(lstGroupes_);
    lstGroupes_->clear();
    try {
        QSqlQuery q = TableGroupes(md_).Liste(TableGroupes::Ordre::Libelle);
        while (q.next()) {
            // Each item shows the label and keeps the classification number under Qt::UserRole,
            // which ChoisirFiltre and Enregistrer read.
            auto* it = new QListWidgetItem(LitTexte(q.value(1)), lstGroupes_);
            it->setData(Qt::UserRole, q.value(0).toInt());
        }
    } catch (const ErreurBase& e) {
        Journal("ChargerGroupes", e.texte());
    }
}

void TFmEtre::RestaurerColonnes()
{
    const TFmReg reg;
    QHeaderView* h = liste_->horizontalHeader();
    // The number column is always hidden; only columns 1 to 12 have saved positions.
    liste_->setColumnHidden(ModeleEtres::ColIdEtre, true);
    for (int c = 1; c < ModeleEtres::NombreColonnes; ++c) {
        // A missing or out-of-range position (-1, 0, or 13 and above) leaves the column where it
        // is; a saved 1 for "Nom" moves the surname just after the hidden number column.
        const int pos = reg.LireEntier(reg::CleEtreListe, ModeleEtres::Champ(c), -1);
        if (pos >= 1 && pos < ModeleEtres::NombreColonnes)
            h->moveSection(h->visualIndex(c), pos);
    }
    // moveSection emits sectionMoved, which sets the flag; restoring saved positions is not a user
    // move.
    colonnesDeplacees_ = false;
}

void TFmEtre::AllerLigne(int ligne)
{
    // Ignored during an edit, so a selection change cannot drop unsaved changes.
    if (!Parcours())
        return;
    // Row -1 gives id 0: a blank card and no events.
    const qint32 id = modele_->Id(ligne);
    if (LigneCourante() != ligne) {
        // Blocked so this selection does not re-enter AllerLigne through currentRowChanged.
        QSignalBlocker b(liste_->selectionModel());
        liste_->setCurrentIndex(modele_->index(ligne, ModeleEtres::ColNomGroupe));
        liste_->selectRow(ligne);
    }
    if (ligne >= 0)
        liste_->scrollTo(modele_->index(ligne, ModeleEtres::ColNomGroupe));
    id_ = id;
    AfficherCourant();
    // Also refreshes the buttons for the new id_.
    DefinirEtat(Etat::Parcours);
}

void TFmEtre::AfficherCourant()
{
    std::optional<Etre> e;
    try {
        // id_ 0, or a failed read, shows a blank new person instead.
        if (id_ > 0)
            e = md_.LitEtre(id_);
    } catch (const ErreurBase& err) {
        Journal("AfficherCourant", err.texte());
    }
    fiche_->Afficher(e ? *e : md_.NouvelEtre());
    ChargerEvenements();
}

void TFmEtre::ChargerEvenements()
{
    // A person being inserted has no events yet.
    const qint32 id = etat_ == Etat::Insertion ? 0 : id_;
    try {
        evenements_->Charger(id);
    } catch (const ErreurBase& e) {
        Journal("ChargerEvenements", e.texte());
        // After an error the grid is emptied; a second failure is ignored.
        try {
            evenements_->Charger(0);
        } catch (const ErreurBase&) {
        }
    }
    // Selects the first event, or clears the selection when there is none.
    AllerEvenement(evenements_->rowCount() > 0 ? 0 : -1);
}

void TFmEtre::DefinirEtat(Etat e)
{
    etat_ = e;
    ActualiserBoutons();
}

void TFmEtre::ActualiserBoutons()
{
    const bool parcours = Parcours();
    const bool vide = modele_->rowCount() == 0;
    for (QPushButton* b : {btnPremier_, btnPrecedent_, btnSuivant_, btnDernier_})
        b->setEnabled(parcours && !vide);
    btnInserer_->setEnabled(parcours);
    btnSupprimer_->setEnabled(parcours && id_ > 0);
    btnModifier_->setEnabled(parcours && id_ > 0);
    btnValider_->setEnabled(etat_ != Etat::Parcours);
    btnAnnuler_->setEnabled(etat_ != Etat::Parcours);
    btnSuppressionMultiple_->setEnabled(parcours && !vide);
    // Each opens a window of the main window after this one closes: offered only when
    // the main window has that window to open.
    btnTheme_->setEnabled(parcours && id_ > 0 && CommandeDisponible("MniThemeNatal"));
    btnRevSol_->setEnabled(parcours && id_ > 0 && CommandeDisponible("MniRevSolActuelle"));
    liste_->setEnabled(parcours);
    // The card cannot be typed in while an event is edited, nor while browsing without a stored
    // person.
    fiche_->setEnabled(etatEv_ == Etat::Parcours && (etat_ != Etat::Parcours || id_ > 0));
    for (QWidget* w : {static_cast<QWidget*>(rbTriNom_), static_cast<QWidget*>(rbTriPrenom_),
                       static_cast<QWidget*>(cbChercheNom_), static_cast<QWidget*>(cbChercherPrenom_),
                       static_cast<QWidget*>(lstGroupes_), static_cast<QWidget*>(ckActif_)})
        w->setEnabled(parcours);

    // Events: only those of a stored person, and only while the person is not edited.
    const bool evParcours = parcours && id_ > 0;
    const bool evEdition = etatEv_ != Etat::Parcours;
    // The last argument tells whether the current event row exists in the model.
    navEv_->Actualiser(evParcours, evEdition, evenements_->rowCount(),
                       evenements_->Ligne(EvenementCourant()).has_value());
    grilleEvenements_->setEnabled(etat_ == Etat::Parcours);
}

void TFmEtre::FicheModifiee()
{
    // Only a stored person being browsed switches to editing; an insertion or an edit under way
    // keeps its state.
    if (Parcours() && id_ > 0)
        DefinirEtat(Etat::Edition);
}

// ---------------------------------------------------------------- events

int TFmEtre::EvenementCourant() const
{
    return grilleEvenements_->currentIndex().row();
}

void TFmEtre::AllerEvenement(int ligne, int colonne)
{
    // Out-of-range rows, such as -1 on an empty grid, clear the current cell.
    if (ligne >= 0 && ligne < evenements_->rowCount()) {
        const QModelIndex i = evenements_->index(ligne, colonne);
        grilleEvenements_->setCurrentIndex(i);
        grilleEvenements_->scrollTo(i);
    } else {
        grilleEvenements_->setCurrentIndex({});
    }
    ActualiserBoutons();
}

void TFmEtre::BtnEvPremierClick()
{
    if (Parcours())
        AllerEvenement(evenements_->rowCount() > 0 ? 0 : -1);
}

void TFmEtre::BtnEvPrecedentClick()
{
    if (Parcours() && EvenementCourant() > 0)
        AllerEvenement(EvenementCourant() - 1);
}

void TFmEtre::BtnEvSuivantClick()
{
    if (Parcours() && EvenementCourant() + 1 < evenements_->rowCount())
        AllerEvenement(EvenementCourant() + 1);
}

void TFmEtre::BtnEvDernierClick()
{
    if (Parcours())
        AllerEvenement(evenements_->rowCount() - 1);
}

void TFmEtre::SaisieEvenement(int ligne, int colonne)
{
    // The events tab is shown and the buttons refreshed before the cell is selected and its editor
    // opened.
    pages_->setCurrentWidget(pgEvenements_);
    ActualiserBoutons();
    AllerEvenement(ligne, colonne);
    grilleEvenements_->setFocus(Qt::OtherFocusReason);
    grilleEvenements_->edit(evenements_->index(ligne, colonne));
}

void TFmEtre::BtnEvInsererClick()
{
    if (!Parcours() || id_ <= 0)
        return;
    // A new event of the person window is dated now, local time.
    const QDateTime maintenant = QDateTime::currentDateTime();
    // Seconds are kept and milliseconds dropped: 14:05:09.873 becomes 14:05:09.
    const QTime h = maintenant.time();
    const int r = evenements_->Inserer(
        md_.NouvelEvenement(id_, DateHeure(maintenant.date(), QTime(h.hour(), h.minute(), h.second()))));
    // A negative row means the model did not insert the event.
    if (r < 0)
        return;
    etatEv_ = Etat::Insertion;
    SaisieEvenement(r, ModeleEvenements::ColDate);
}

void TFmEtre::BtnEvModifierClick()
{
    const int r = EvenementCourant();
    // The current row must exist and the model must agree to edit it.
    if (!Parcours() || !evenements_->Ligne(r) || !evenements_->Modifier(r))
        return;
    etatEv_ = Etat::Edition;
    // Editing starts on the current column, or on column 0 when none is current.
    SaisieEvenement(r, std::max(grilleEvenements_->currentIndex().column(), 0));
}

void TFmEtre::FermerEditeur(bool garder)
{
    delegue_->Fermer(garder);
}

bool TFmEtre::BtnEvValiderClick()
{
    if (etatEv_ == Etat::Parcours)
        return false;
    // Commits the editor's text to the model before posting.
    FermerEditeur(true);
    const int r = evenements_->LigneEditee();
    QDateTime date;
    // A refusal reopens the editor on the refused column; database refusals are logged as well.
    if (const std::optional<RefusEvenement> refus = PosterEvenement(*evenements_, date)) {
        if (refus->erreurBase)
            Journal("BtnEvValiderClick", refus->message);
        MessageJournal(refus->message, TypeMessage::Avertissement, BoutonsMessage::Ok);
        SaisieEvenement(r, refus->colonne);
        return false;
    }
    etatEv_ = Etat::Parcours;
    // Posting may move the row, so it is found again by its date.
    AllerEvenement(evenements_->LigneDe(date));
    return true;
}

void TFmEtre::BtnEvAnnulerClick()
{
    if (etatEv_ == Etat::Parcours)
        return;
    FermerEditeur(false);
    const int r = evenements_->LigneEditee();
    const bool insertion = evenements_->EnInsertion();
    evenements_->Annuler();
    etatEv_ = Etat::Parcours;
    // A cancelled insertion loses its row, so the selection is clamped: cancelling row 3 of 4
    // leaves 3 rows and selects row 2.
    AllerEvenement(insertion ? std::min(r, evenements_->rowCount() - 1) : r);
}

void TFmEtre::BtnEvSupprimerClick()
{
    const int r = EvenementCourant();
    if (!Parcours() || !evenements_->Ligne(r))
        return;
    if (MessageJournal(QStringLiteral("Supprimer cet évènement ?"), TypeMessage::Confirmation,
                       BoutonsMessage::OuiNon) != ReponseMessage::Oui)
        return;
    try {
        evenements_->Supprimer(r);
    } catch (const ErreurBase& e) {
        Journal("BtnEvSupprimerClick", e.texte());
        MessageJournal(e.texte(), TypeMessage::Erreur, BoutonsMessage::Ok);
        return;
    }
    // Clamped: deleting row 4 of 5 selects row 3; deleting the only row gives -1 and clears the
    // selection.
    AllerEvenement(std::min(r, evenements_->rowCount() - 1));
}

void TFmEtre::BtnPremierClick()
{
    // -1 on an empty list shows a blank card.
    AllerLigne(modele_->rowCount() > 0 ? 0 : -1);
}

void TFmEtre::BtnPrecedentClick()
{
    if (LigneCourante() > 0)
        AllerLigne(LigneCourante() - 1);
}

void TFmEtre::BtnSuivantClick()
{
    const int r = LigneCourante() + 1;
    if (r < modele_->rowCount())
        AllerLigne(r);
}

void TFmEtre::BtnDernierClick()
{
    // The list knows its length: only the last page is read.
    AllerLigne(modele_->rowCount() - 1);
}

void TFmEtre::BtnInsererClick()
{
    if (!Parcours())
        return;
    // A new person is never hidden by the filter.
    if (ckActif_->isChecked())
        ActiverFiltre(false);
    Etre e = md_.NouvelEtre();
    fiche_->Afficher(e);
    // The insertion state makes ChargerEvenements load no events.
    DefinirEtat(Etat::Insertion);
    ChargerEvenements();
    pages_->setCurrentIndex(1);
    fiche_->FocusPrenom();
}

void TFmEtre::BtnModifierClick()
{
    if (!Parcours() || id_ <= 0)
        return;
    DefinirEtat(Etat::Edition);
    pages_->setCurrentIndex(1);
}

bool TFmEtre::BtnValiderClick()
{
    if (etat_ == Etat::Parcours)
        return false;
    const QString erreur = fiche_->Verifier();
    if (!erreur.isEmpty()) {
        MessageJournal(erreur, TypeMessage::Avertissement, BoutonsMessage::Ok);
        pages_->setCurrentIndex(1);
        return false;
    }
    Etre e = fiche_->Lire();
    // As in the new-person window: the universal time is computed from a legal time
    // left without one, and a person is never stored without it.
    if (!HorodatageRenseigne(e.TpsUniversel) && HorodatageRenseigne(e.TpsLegal)) {
        // Computes the universal time on the card, then reads the card again to pick it up.
        fiche_->BtnTUClick();
        e = fiche_->Lire();
    }
    if (!HorodatageRenseigne(e.TpsUniversel)) {
        MessageJournal(TexteSansTempsUniversel(), TypeMessage::Avertissement, BoutonsMessage::Ok);
        pages_->setCurrentIndex(1);
        fiche_->EdTpsUniversel()->setFocus();
        return false;
    }
    // Posted as a modification for anything but an insertion.
    if (!PosterEtre(md_, e, etat_ != Etat::Insertion, true))
        return false;  // refused: the message was shown, the card stays in edit mode
    // etat_ is reset without DefinirEtat: AllerLigne, reached through Rafraichir, acts only while
    // browsing and refreshes the buttons itself.
    etat_ = Etat::Parcours;
    Rafraichir(e.IdEtre);
    return true;
}

void TFmEtre::Rafraichir(qint32 idCible)
{
    try {
        modele_->Recharger();
    } catch (const ErreurBase& e) {
        Journal("Rafraichir", e.texte());
    }
    // A person no longer in the filtered list falls back to the first row.
    if (idCible <= 0 || !Positionner(idCible))
        AllerLigne(modele_->rowCount() > 0 ? 0 : -1);
}

void TFmEtre::BtnAnnulerClick()
{
    if (etat_ == Etat::Parcours)
        return;
    // Back to browsing first; AllerLigne then re-reads the stored person, discarding what was
    // typed.
    etat_ = Etat::Parcours;
    const int r = LigneCourante();
    // An insertion into an empty list has no current row and goes to row 0, or to none.
    AllerLigne(r >= 0 ? r : (modele_->rowCount() > 0 ? 0 : -1));
}

void TFmEtre::BtnSupprimerClick()
{
    if (!Parcours() || id_ <= 0)
        return;
    if (MessageJournal(QStringLiteral("Supprimer les coordonnées de naissance de cette personne et ses événements ?"),
                       TypeMessage::Confirmation, BoutonsMessage::OuiNon) != ReponseMessage::Oui)
        return;
    // Row kept to select the neighbour after deletion: deleting row 9, the last of 10, selects row
    // 8.
    const int ligne = LigneCourante();
    try {
        md_.SupprimeEtre(id_);
    } catch (const ErreurBase& e) {
        Journal("BtnSupprimerClick", e.texte());
        return;
    }
    modele_->Recharger();
    AllerLigne(std::min(ligne, modele_->rowCount() - 1));
}

void TFmEtre::BtnSuppressionMultipleClick()
{
    if (MessageJournal(QStringLiteral("Voulez-vous supprimer toutes les coordonnées de la classification actuelle?") +
                           QStringLiteral(" ") +
                           QStringLiteral("Attention toutes les coordonnées seront supprimées si aucune "
                                          "classification n'est active."),
                       TypeMessage::Confirmation, BoutonsMessage::OuiNon) != ReponseMessage::Oui)
        return;
    // With no filter the whole table goes, so a second confirmation is asked.
    if (!modele_->Filtre() &&
        MessageJournal(QStringLiteral("Attention, aucune classification n'est active, le fichier sera entièrement "
                                      "vidé.") +
                           QStringLiteral(" ") +
                           QStringLiteral("Confirmez-vous la suppression de toutes les coordonnées?"),
                       TypeMessage::Confirmation, BoutonsMessage::OuiNon) != ReponseMessage::Oui)
        return;
    try {
        // The listed ids are deleted in the list's order inside one transaction, which Valide
        // commits only after every deletion went through.
        const QList<qint32> ids = modele_->Ids();
        TMdAstro::Transaction t(md_);
        for (qint32 id : ids)
            md_.SupprimeEtre(id);
        t.Valide();
    } catch (const ErreurBase& e) {
        ErreurJournal(QStringLiteral("[TFmEtre.BtnSuppressionMultipleClick] ") + e.texte());
    }
    // Reloaded even after an error, so the list shows what is stored.
    Rafraichir(0);
}

void TFmEtre::BtnThemeClick()
{
    if (!Parcours() || id_ <= 0)
        return;
    // The command runs after closing: Enregistrer saves id_ and then passes the command to the
    // opener.
    commandeApres_ = QStringLiteral("MniThemeNatal");
    close();
}

void TFmEtre::BtnRevSolClick()
{
    // Unlike the theme button, this handler also checks that the command exists.
    if (!Parcours() || id_ <= 0 || !CommandeDisponible("MniRevSolActuelle"))
        return;
    commandeApres_ = QStringLiteral("MniRevSolActuelle");
    close();
}

void TFmEtre::BtnRetablirColonnesClick()
{
    const TFmReg reg;
    for (int c = 1; c < ModeleEtres::NombreColonnes; ++c)
        reg.SupprimerValeur(reg::CleEtreListe, ModeleEtres::Champ(c));
    // Keeps Enregistrer from saving the current layout over the removed positions; the default
    // order appears at the next opening.
    colonnesRetablies_ = true;
    MessageJournal(QStringLiteral("L'ordre initial des colonnes ne sera restitué qu'après avoir fermée cette fenêtre."),
                   TypeMessage::Information, BoutonsMessage::Ok);
}

bool TFmEtre::Positionner(qint32 idEtre)
{
    int ligne = -1;
    try {
        // LigneDe fetches up to the row; errors are logged and count as not found.
        ligne = modele_->LigneDe(idEtre);
    } catch (const ErreurBase& e) {
        Journal("Positionner", e.texte());
    }
    if (ligne < 0)
        return false;
    AllerLigne(ligne);
    return true;
}

void TFmEtre::TrierPar(bool parNom)
{
    if (!Parcours())
        return;
    {
        // Blocked so checking the buttons does not call TrierPar again.
        QSignalBlocker a(rbTriNom_), b(rbTriPrenom_);
        rbTriNom_->setChecked(parNom);
        rbTriPrenom_->setChecked(!parNom);
    }
    // Kept before reloading, since the reload moves to no particular person.
    const qint32 id = id_;
    try {
        // DefinirOrdre reloads even when the order is unchanged.
        modele_->DefinirOrdre(parNom);
    } catch (const ErreurBase& e) {
        Journal("TrierPar", e.texte());
    }
    if (id <= 0 || !Positionner(id))
        AllerLigne(modele_->rowCount() > 0 ? 0 : -1);
}

void TFmEtre::ChercherNom(const QString& texte)
{
    if (!Parcours() || texte.isEmpty())
        return;
    {
        // Typing in one box clears the other without a signal.
        QSignalBlocker b(cbChercherPrenom_);
        cbChercherPrenom_->setEditText(QString());
    }
    // A surname search switches the list to surname order; with no match the row chosen by
    // TrierPar stays.
    TrierPar(true);
    try {
        const int r = modele_->LigneCommencantPar(true, texte);
        if (r >= 0)
            AllerLigne(r);
    } catch (const ErreurBase& e) {
        Journal("ChercherNom", e.texte());
    }
}

void TFmEtre::ChercherPrenom(const QString& texte)
{
    if (!Parcours() || texte.isEmpty())
        return;
    {
        QSignalBlocker b(cbChercheNom_);
        cbChercheNom_->setEditText(QString());
    }
    TrierPar(false);
    try {
        const int r = modele_->LigneCommencantPar(false, texte);
        if (r >= 0)
            AllerLigne(r);
    } catch (const ErreurBase& e) {
        Journal("ChercherPrenom", e.texte());
    }
}

void TFmEtre::ChoisirFiltre(qint32 idGroupe)
{
    for (int i = 0; i < lstGroupes_->count(); ++i)
        if (lstGroupes_->item(i)->data(Qt::UserRole).toInt() == idGroupe && lstGroupes_->currentRow() != i) {
            QSignalBlocker b(lstGroupes_);
            lstGroupes_->setCurrentRow(i);
        }
    // With the box unchecked the list stays unfiltered; the choice is kept for later.
    if (ckActif_->isChecked())
        ActiverFiltre(true);
}

void TFmEtre::ActiverFiltre(bool actif)
{
    // Turning the filter off is allowed in any state; turning it on only while browsing.
    if (!Parcours() && actif)
        return;
    QListWidgetItem* it = lstGroupes_->currentItem();
    const qint32 id = id_;
    try {
        // A checked box with no selected classification gives no filter, and the box ends
        // unchecked.
        if (actif && it)
            modele_->DefinirFiltre(it->data(Qt::UserRole).toInt());
        else
            modele_->DefinirFiltre(std::nullopt);
    } catch (const ErreurBase& e) {
        // On error the list is left unfiltered and the box unchecked; a second failure is ignored.
        ErreurJournal(QStringLiteral("[TFmEtre.DbIdGroupeFiltreChange] ") + e.texte());
        actif = false;
        try {
            modele_->DefinirFiltre(std::nullopt);
        } catch (const ErreurBase&) {
        }
    }
    {
        QSignalBlocker b(ckActif_);
        ckActif_->setChecked(actif && it);
    }
    // Keeps the current person when still listed, else goes to the first row.
    if (Parcours() && (id <= 0 || !Positionner(id)))
        AllerLigne(modele_->rowCount() > 0 ? 0 : -1);
}

bool TFmEtre::PeutFermer()
{
    return EditionTerminee(!Parcours());
}

void TFmEtre::Enregistrer()
{
    // A close can reach this through both closeEvent and reject; the flag keeps the saving and the
    // follow-up command to one pass.
    if (enregistre_)
        return;
    enregistre_ = true;
    const TFmReg reg;
    reg.Ecrire(reg::IdEtre, id_);
    if (QListWidgetItem* it = lstGroupes_->currentItem())
        reg.EcrireEntier(reg::CleRacine, reg::FmEtreFiltreItem, it->data(Qt::UserRole).toInt());
    reg.EcrireBooleen(reg::CleRacine, reg::FmEtreFiltreActif, ckActif_->isChecked());
    if (isMaximized())
        reg.EcrireBooleen(reg::CleRacine, reg::FmEtreWsMax, true);
    else
        reg.SupprimerValeur(reg::CleRacine, reg::FmEtreWsMax);
    // Column positions are saved only after a user move, and never after the reset button.
    if (colonnesDeplacees_ && !colonnesRetablies_)
        for (int c = 1; c < ModeleEtres::NombreColonnes; ++c)
            reg.EcrireEntier(reg::CleEtreListe, ModeleEtres::Champ(c), liste_->horizontalHeader()->visualIndex(c));
    // Runs last, after the current person is saved.
    if (!commandeApres_.isEmpty() && ouvreur_)
        ouvreur_(commandeApres_);
}

void TFmEtre::closeEvent(QCloseEvent* e)
{
    // An unfinished edit can keep the window open.
    if (!PeutFermer()) {
        e->ignore();
        return;
    }
    Enregistrer();
    QDialog::closeEvent(e);
}

void TFmEtre::reject()
{
    // Escape comes through reject, with the same check and save as a close.
    if (!PeutFermer())
        return;
    Enregistrer();
    QDialog::reject();
}

} // namespace kelvarinth
