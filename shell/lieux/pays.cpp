/*
 * Edits countries and shows, for the current one, its time regimes, the summer-time periods of its
 * zone, its own places and its GNS atlas places. The card's line edits write into the country
 * cursor's edit buffer, and AfficherFiche redraws the card from that buffer. When the country row
 * changes, PaysChange re-links the regimes to IdPays and the periods to IdZone, then reloads both
 * read-only place models. When any cursor's state changes, ActualiserListes lets only one of the
 * three cursors be edited at a time. Posting the country goes through ValiderPays, and close or
 * Escape is refused while PeutFermerListes refuses.
 */
#include "shell/lieux/pays.h"

#include "data/calcfields.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/gnsbase.h"
#include "data/legaltime.h"
#include "data/schema.h"
#include "data/tablelieux.h"
#include "data/tablepays.h"
#include "settings/messages.h"
#include "shell/commun/saisie.h"
#include "shell/gns/selcodegns.h"
#include "shell/lieux/payshrecorrectif.h"
#include "widgets/aide.h"

#include "shell/lieux/rechercheapprofondie.h"
#include "widgets/dialogues.h"
#include "widgets/fabriques.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kelvarinth {

// ---------------------------------------------------------------- TFmPays

namespace {


// Pages of the window, in their order.
enum PagePays { PageRegimes = 0, PagePeriodes = 1, PageLieux = 2, PageLieuxGns = 3 };

// Places shown with their flags as "Vrai" / "Faux".
class ModeleLieux : public QSqlQueryModel {
public:
    // drapeaux holds the column indices whose displayed value becomes "Vrai" or "Faux".
    ModeleLieux(QList<int> drapeaux, QObject* parent) : QSqlQueryModel(parent), drapeaux_(std::move(drapeaux)) {}
    QVariant data(const QModelIndex& i, int role) const override
    {
        // Only DisplayRole of a flag column is replaced, so EditRole still returns the raw 0 or 1
        // that the row-label lambdas read. A null value stays null and shows as an empty cell.
        const QVariant v = QSqlQueryModel::data(i, role);
        if (role == Qt::DisplayRole && drapeaux_.contains(i.column()) && !v.isNull())
            return v.toInt() != 0 ? QStringLiteral("Vrai") : QStringLiteral("Faux");
        return v;
    }

private:
    QList<int> drapeaux_;
};

// The read-only lists of a country, without the row indicator.
QTableView* GrilleSansIndicateur(QAbstractItemModel* modele, const char* nom, QWidget* parent)
{
    // GrilleLecture builds the grid; hiding the vertical header removes the row indicator.
    QTableView* g = GrilleLecture(parent, nom, modele);
    g->verticalHeader()->hide();
    return g;
}

// Returns an empty string when the country's codes are acceptable, otherwise the message to show.
// IdPays must be 1 to 4 characters from A-Z and 0-9: "FRA1" passes, while "FRANC" and "" fail. An
// empty IdGNS is allowed; any other value is checked by CodeGnsValide.
QString VerifieCodes(const CurseurGrille& c)
{
    static const QRegularExpression clePays(QStringLiteral("^[A-Z0-9]{1,4}$"));
    if (!clePays.match(c.Texte(QStringLiteral("IdPays"))).hasMatch())
        return QStringLiteral("La clé pays-zone doit être formée de 1 à 4 caractères, lettres de A à Z ou chiffres de 0 à 9.");
    const QString gns = c.Texte(QStringLiteral("IdGNS"));
    if (!gns.isEmpty() && !CodeGnsValide(gns))
        return QStringLiteral("Le code GNS \"%1\" est incorrect: il doit être formé de deux caractères, lettres de A à Z "
                              "ou chiffres de 0 à 9.")
            .arg(gns);
    return {};
}

// The order is checked only when both dates are filled, and equal dates pass because only a
// negative comparison fails. With a start of 01/01/1950 and no end, the period is accepted.
QString VerifiePeriode(const CurseurGrille& c)
{
    const QDateTime debut = c.Date(QStringLiteral("DateDebut"));
    const QDateTime fin = c.Date(QStringLiteral("DateFin"));
    if (HorodatageRenseigne(debut) && HorodatageRenseigne(fin) && CompareHorodatages(fin, debut) < 0)
        return QStringLiteral("La date de fin doit être postérieure à la date de début.");
    return {};
}

} // namespace

// Shared builder for a zone-periods cursor: the definition depends on titresFuseaux, and posting
// runs VerifiePeriode. The cursor belongs to parent.
CurseurGrille* CurseurPeriodesZone(TMdAstro& md, const QString& classe, bool titresFuseaux, QObject* parent)
{
    auto* c = new CurseurGrille(md, classe, DefinitionPeriodesZone(titresFuseaux), parent);
    c->DefinirCurseurModule(Curseur::TbZoneEte2);
    c->DefinirVerification(VerifiePeriode);
    return c;
}

TFmPays::TFmPays(TMdAstro& md, TMdGns* gns, QWidget* parent) : QDialog(parent), md_(md), gns_(gns)
{
    setObjectName(QStringLiteral("FmPays"));
    setWindowTitle(QStringLiteral("Pays"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    pays_ = new CurseurGrille(md_, QStringLiteral("TFmPays"), DefinitionPays(), this);
    pays_->DefinirMessageDoublon(QStringLiteral("Ce pays est déjà présent dans le fichier!"));
    pays_->DefinirVerification(VerifieCodes);

    regimes_ = new CurseurGrille(md_, QStringLiteral("TFmPays"), DefinitionRegimesPays(), this);
    regimes_->DefinirMessageDoublon(QStringLiteral("Ce régime horaire est déjà présent dans le fichier!"));
    regimes_->DefinirVerification(VerifiePeriode);
    // A new regime starts with a Correctif of 0.0 rather than null.
    regimes_->DefinirNouveau([](CurseurGrille& c) { c.DefinirValeur(QStringLiteral("Correctif"), 0.0); });

    periodes_ = CurseurPeriodesZone(md_, QStringLiteral("TFmPays"), false, this);

    // Columns 2 and 4 are Nord and Est, following the header order set in ChargerLieux and
    // ChargerLieuxGns.
    lieux_ = new ModeleLieux({2, 4}, this);
    lieuxGns_ = new ModeleLieux({2, 4}, this);

    auto* l = new QVBoxLayout(this);

    // Card of the country.
    auto* fiche = new QGridLayout;
    fiche->setColumnStretch(1, 3);
    fiche->setColumnStretch(3, 2);
    edNom_ = Champ(this, "EdNom", 30);
    edAnglais_ = Champ(this, "EdAnglais", 30);
    cbFuseau_ = new QComboBox(this);
    cbFuseau_->setObjectName(QStringLiteral("CbFuseau"));
    edDebutPays_ = Champ(this, "EdDebutPays", 0);
    edDebutZone_ = Champ(this, "EdDebutZone", 0);
    for (QLineEdit* e : {edDebutPays_, edDebutZone_}) {
        // The date mask matches the grid's text form, so TexteDateGrille and LitDateGrille can
        // read and write these fields.
        e->setInputMask(QString::fromLatin1(MasqueDateGrille));
        e->setToolTip(QStringLiteral("jj/mm/aaaa hh:mm:ss"));
    }
    edNote_ = Champ(this, "EdNote", 80);
    lblNoteFuseau_ = new QLabel(this);
    lblNoteFuseau_->setObjectName(QStringLiteral("LblNoteFuseau"));
    lblCorrectif_ = new QLabel(this);
    lblCorrectif_->setObjectName(QStringLiteral("LblCorrectif"));
    for (QLabel* lb : {lblNoteFuseau_, lblCorrectif_}) {
        lb->setFrameShape(QFrame::StyledPanel);
        lb->setMinimumHeight(edNom_->sizeHint().height());
    }
    edIdPays_ = Champ(this, "EdIdPays", 4);
    // Lowercase is accepted while typing because the textEdited handler below upper-cases these
    // two fields. The full rule is checked by VerifieCodes on posting.
    edIdPays_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,4}")), edIdPays_));
    edIdGns_ = Champ(this, "EdIdGns", 2);
    edIdGns_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,2}")), edIdGns_));
    edIdGns_->setToolTip(QStringLiteral("Deux caractères, lettres de A à Z ou chiffres de 0 à 9"));
    btnCodeGns_ = new QPushButton(QStringLiteral("Code GNS"), this);
    btnCodeGns_->setObjectName(QStringLiteral("BtnCodeGns"));
    btnCodeGns_->setToolTip(QStringLiteral("Choisir le pays dans la liste des pays GNS"));
    // Without this, the QDialog default-button handling could make Enter in a card field open the
    // GNS chooser.
    btnCodeGns_->setAutoDefault(false);
    edChercher_ = Champ(this, "EdChercher", 30);
    edChercher_->setToolTip(QStringLiteral("Aller au premier pays dont le nom commence par le texte tapé"));

    // The buddy lets the label's shortcut move focus to its field.
    const auto etiquette = [this](const QString& texte, QWidget* pour) {
        auto* lb = new QLabel(texte, this);
        lb->setBuddy(pour);
        return lb;
    };
    fiche->addWidget(etiquette(QStringLiteral("Pays ou zone géographique"), edNom_), 0, 0);
    fiche->addWidget(edNom_, 0, 1);
    fiche->addWidget(etiquette(QStringLiteral("Chercher"), edChercher_), 0, 2);
    fiche->addWidget(edChercher_, 0, 3);
    fiche->addWidget(etiquette(QStringLiteral("English"), edAnglais_), 1, 0);
    fiche->addWidget(edAnglais_, 1, 1);
    fiche->addWidget(etiquette(QStringLiteral("Clé pays-zone"), edIdPays_), 1, 2);
    fiche->addWidget(edIdPays_, 1, 3);
    lblTitreFuseau_ = etiquette(QStringLiteral("Fuseau"), cbFuseau_);
    fiche->addWidget(lblTitreFuseau_, 2, 0);
    fiche->addWidget(cbFuseau_, 2, 1);
    fiche->addWidget(etiquette(QStringLiteral("Code GNS"), edIdGns_), 2, 2);
    auto* gnsLigne = new QHBoxLayout;
    gnsLigne->addWidget(edIdGns_);
    gnsLigne->addWidget(btnCodeGns_);
    fiche->addLayout(gnsLigne, 2, 3);
    fiche->addWidget(etiquette(QStringLiteral("Début régime horaire du pays"), edDebutPays_), 3, 0);
    fiche->addWidget(edDebutPays_, 3, 1);
    fiche->addWidget(etiquette(QStringLiteral("Début régime horaire du fuseau"), edDebutZone_), 3, 2);
    fiche->addWidget(edDebutZone_, 3, 3);
    fiche->addWidget(etiquette(QStringLiteral("Commentaire"), edNote_), 4, 0);
    fiche->addWidget(edNote_, 4, 1, 1, 3);
    fiche->addWidget(new QLabel(QStringLiteral("Note sur fuseau horaire"), this), 5, 0);
    fiche->addWidget(lblNoteFuseau_, 5, 1);
    lblTitreCorrectif_ = new QLabel(QStringLiteral("Correctif"), this);
    fiche->addWidget(lblTitreCorrectif_, 5, 2);
    fiche->addWidget(lblCorrectif_, 5, 3);
    l->addLayout(fiche);
    navPays_ = new Navigateur(pays_, QStringLiteral("DBNavPays"), this);
    l->addWidget(navPays_);

    // Pages.
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PgPays"));
    auto* pgRegimes = new QWidget(pages_);
    auto* vr = new QVBoxLayout(pgRegimes);
    grilleRegimes_ = GrilleCurseur(regimes_, "DbGridRegimes", pgRegimes);
    // Gives the regimes grid a button in its Correctif cell that opens the correction editor.
    static_cast<DelegueGrille*>(grilleRegimes_->itemDelegate())
        ->DefinirBouton(regimes_->Colonne(QStringLiteral("Correctif")), [this] { BtnCorrectifClick(); });
    vr->addWidget(grilleRegimes_, 1);
    navRegimes_ = new Navigateur(regimes_, QStringLiteral("DBNavRegimes"), pgRegimes);
    vr->addWidget(navRegimes_);
    pages_->addTab(pgRegimes, QStringLiteral("Régimes horaires avant l'adoption du fuseau"));

    auto* pgPeriodes = new QWidget(pages_);
    auto* vp = new QVBoxLayout(pgPeriodes);
    grillePeriodes_ = GrilleCurseur(periodes_, "DbGridPeriodes", pgPeriodes);
    vp->addWidget(grillePeriodes_, 1);
    navPeriodes_ = new Navigateur(periodes_, QStringLiteral("DBNavPeriodes"), pgPeriodes);
    vp->addWidget(navPeriodes_);
    pages_->addTab(pgPeriodes, QStringLiteral("Horaires d'été du fuseau"));

    pageLieux_ = new QWidget(pages_);
    auto* vl = new QVBoxLayout(pageLieux_);
    recherche_ = new RechercheApprofondie(pageLieux_);
    recherche_->setObjectName(QStringLiteral("RechercheApprofondie"));
    vl->addWidget(recherche_);
    grilleLieux_ = GrilleSansIndicateur(lieux_, "DbGridLieux", pageLieux_);
    vl->addWidget(grilleLieux_, 1);
    lblLieu_ = new QLabel(pageLieux_);
    lblLieu_->setObjectName(QStringLiteral("LblLieu"));
    vl->addWidget(lblLieu_);
    pages_->addTab(pageLieux_, QStringLiteral("Lieux"));

    auto* pgGns = new QWidget(pages_);
    auto* vg = new QVBoxLayout(pgGns);
    grilleGns_ = GrilleSansIndicateur(lieuxGns_, "DbGridLieuxGns", pgGns);
    vg->addWidget(grilleGns_, 1);
    lblLieuGns_ = new QLabel(pgGns);
    lblLieuGns_->setObjectName(QStringLiteral("LblLieuGns"));
    vg->addWidget(lblLieuGns_);
    pages_->addTab(pgGns, QStringLiteral("Lieux GNS"));
    l->addWidget(pages_, 1);

    l->addLayout(BarreAideFermer(this, AidePays));
    resize(900, 680);

    // The card writes into the country's edit buffer.
    const auto texte = [this](QLineEdit* e, const char* champ, bool majuscules) {
        connect(e, &QLineEdit::textEdited, this, [this, e, champ, majuscules](const QString& t) {
            // Upper-casing keeps the caret where it was. Typing "f" at the end of "FR" gives "FRF"
            // with the caret still at 3.
            if (majuscules && t != t.toUpper()) {
                const int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            }
            if (!pays_->DefinirTexte(QString::fromLatin1(champ), e->text()))
                AfficherFiche();
        });
    };
    texte(edNom_, "Nom", false);
    texte(edAnglais_, "Anglais", false);
    texte(edNote_, "Note", false);
    texte(edIdPays_, "IdPays", true);
    texte(edIdGns_, "IdGNS", true);
    for (QLineEdit* e : {edDebutPays_, edDebutZone_}) {
        // Typing a date only puts the country into edit mode. The text itself is parsed when
        // editing finishes or when the country is posted.
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!pays_->Modifier())
                AfficherFiche();
        });
        connect(e, &QLineEdit::editingFinished, this, [this] { ValiderDatesFiche(); });
    }
    // activated fires only on a user choice. The item data is the IdZone, or empty for the blank
    // first item that means no zone.
    connect(cbFuseau_, &QComboBox::activated, this, [this](int i) {
        const QString id = cbFuseau_->itemData(i).toString();
        if (!pays_->DefinirValeur(QStringLiteral("IdZone"), id))
            AfficherFiche();
        else
            AfficherFuseau(id);
    });
    connect(edChercher_, &QLineEdit::textEdited, this, &TFmPays::Chercher);
    // The search text is cleared when the field loses focus, so the next search starts from an
    // empty field.
    connect(edChercher_, &QLineEdit::editingFinished, edChercher_, &QLineEdit::clear);
    connect(btnCodeGns_, &QPushButton::clicked, this, &TFmPays::BtnCodeGnsClick);
    // Posting the country goes through the window: the card's dates are read first.
    QPushButton* valider = navPays_->Bouton("BtnValider");
    // Removes the navigator's own post handler, so the date fields are written before Valider
    // runs.
    valider->disconnect(navPays_);
    connect(valider, &QPushButton::clicked, this, &TFmPays::ValiderPays);

    connect(pays_, &CurseurGrille::LigneChangee, this, &TFmPays::PaysChange);
    // The same redraw also runs after a field is refused; AfficherFiche's affichage_ guard stops
    // it from nesting.
    connect(pays_, &CurseurGrille::ValeursChangees, this, &TFmPays::AfficherFiche);
    for (CurseurGrille* c : {pays_, regimes_, periodes_})
        connect(c, &CurseurGrille::EtatChange, this, &TFmPays::ActualiserListes);
    connect(pages_, &QTabWidget::currentChanged, this, &TFmPays::PageChangee);
    // Reads EditRole so the flags are the raw integers and not the "Vrai"/"Faux" text. Columns 0
    // to 4 are name, latitude, north flag, longitude and east flag. An invalid index clears the
    // label.
    connect(grilleLieux_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        const auto v = [&](int c) { return lieux_->data(lieux_->index(i.row(), c), Qt::EditRole); };
        lblLieu_->setText(i.isValid() ? Nomlatlong(v(0).toString(), v(1).toString(), v(3).toString(), v(2).toInt() != 0,
                                                   v(4).toInt() != 0)
                                      : QString());
    });
    connect(grilleGns_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        const auto v = [&](int c) { return lieuxGns_->data(lieuxGns_->index(i.row(), c), Qt::EditRole); };
        lblLieuGns_->setText(i.isValid() ? Nomlatlong(v(0).toString(), v(1).toString(), v(3).toString(),
                                                      v(2).toInt() != 0, v(4).toInt() != 0)
                                         : QString());
    });
    // The deep search works on column 0, the place name, of the own-places grid.
    recherche_->DefinirListe(grilleLieux_, 0);

    // Zones are loaded before the countries so that the first AfficherFuseau finds the country's
    // zone in the combo.
    ChargerFuseaux();
    pays_->Charger();
    // Opens on France when the list holds it.
    for (int i = 0; i < pays_->NombreLignes(); ++i)
        if (pays_->ValeurLigne(i, QStringLiteral("IdPays")).toString().compare(QStringLiteral("fran"), Qt::CaseInsensitive) == 0) {
            pays_->AllerA(i);
            break;
        }
    // Starts on the places page. PaysChange and ActualiserListes then link the child lists, load
    // the places and set the buttons for the starting row.
    pages_->setCurrentIndex(PageLieux);
    PageChangee(PageLieux);
    PaysChange();
    ActualiserListes();
}

TFmPays::~TFmPays() = default;

// Item 0 is blank and means no zone. Each zone item carries its IdZone as data, its Note at
// UserRole+1 and its Correction at UserRole+2, and shows Appellation, or IdZone when Appellation
// is empty. If reading fails, the error is logged and the zones added so far stay in the combo.
void TFmPays::ChargerFuseaux()
{
    QSignalBlocker b(cbFuseau_);
    cbFuseau_->clear();
    cbFuseau_->addItem(QString(), QString());
    try {
        for (const TableZones::Ligne& z : TableZones(md_).Liste()) {
            cbFuseau_->addItem(z.Appellation.isEmpty() ? z.IdZone : z.Appellation, z.IdZone);
            const int i = cbFuseau_->count() - 1;
            cbFuseau_->setItemData(i, z.Note, Qt::UserRole + 1);
            cbFuseau_->setItemData(i, z.Correction, Qt::UserRole + 2);
        }
    } catch (const ErreurBase& e) {
        ErreurJournal(QStringLiteral("[TFmPays.FormCreate] ") + e.texte());
    }
}

void TFmPays::AfficherFuseau(const QString& idZone)
{
    // An empty id selects the blank item. An unknown id gets -1 from findData, which is clamped to
    // 0 for the combo, and the labels are cleared. A null correction leaves the label empty
    // instead of showing a correction of 0.
    const int i = idZone.isEmpty() ? 0 : cbFuseau_->findData(idZone);
    {
        QSignalBlocker b(cbFuseau_);
        cbFuseau_->setCurrentIndex(std::max(i, 0));
    }
    if (i > 0) {
        lblNoteFuseau_->setText(cbFuseau_->itemData(i, Qt::UserRole + 1).toString());
        const QVariant c = cbFuseau_->itemData(i, Qt::UserRole + 2);
        lblCorrectif_->setText(c.isNull() ? QString() : TexteCorrection(c.toDouble()));
    } else {
        lblNoteFuseau_->clear();
        lblCorrectif_->clear();
    }
}

void TFmPays::AfficherFiche()
{
    // affichage_ stops nested redraws, such as a ValeursChangees signal arriving while the card is
    // being filled.
    if (affichage_)
        return;
    affichage_ = true;
    const auto poser = [](QLineEdit* e, const QString& t) {
        // Text is set only when it differs, so the caret does not jump while the user types, and
        // signals are blocked so no edit is written back.
        if (e->text() != t) {
            QSignalBlocker b(e);
            e->setText(t);
        }
    };
    poser(edNom_, pays_->Texte(QStringLiteral("Nom")));
    poser(edAnglais_, pays_->Texte(QStringLiteral("Anglais")));
    poser(edNote_, pays_->Texte(QStringLiteral("Note")));
    poser(edIdPays_, pays_->Texte(QStringLiteral("IdPays")));
    poser(edIdGns_, pays_->Texte(QStringLiteral("IdGNS")));
    for (auto [e, champ] : {std::pair{edDebutPays_, "DebutPays"}, std::pair{edDebutZone_, "DebutZone"}}) {
        const QString t = TexteDateGrille(pays_->Date(QString::fromLatin1(champ)));
        QSignalBlocker b(e);
        // An empty date clears the field instead of filling the mask with a blank text.
        if (t.isEmpty())
            e->clear();
        else if (e->text() != t)
            e->setText(t);
    }
    AfficherFuseau(pays_->Texte(QStringLiteral("IdZone")));
    // The card is read-only when the country is neither being edited nor allowed to be, and also
    // when there is no current row.
    const bool lecture = !pays_->EnEdition() && !pays_->Autorise();
    for (QLineEdit* e : {edNom_, edAnglais_, edNote_, edIdPays_, edIdGns_, edDebutPays_, edDebutZone_})
        e->setReadOnly(lecture || pays_->Ligne() < 0);
    cbFuseau_->setEnabled(!lecture && pays_->Ligne() >= 0);
    btnCodeGns_->setEnabled(!lecture && pays_->Ligne() >= 0);
    affichage_ = false;
}

// Returns false and focuses the first date the cursor refuses. A field is skipped when its text
// parses to the date already in the buffer, or when both are empty. Any other text, including one
// that does not parse, is handed to DefinirTexte, which decides whether to accept it.
bool TFmPays::ValiderDatesFiche()
{
    for (auto [e, champ] : {std::pair{edDebutPays_, "DebutPays"}, std::pair{edDebutZone_, "DebutZone"}}) {
        const QString nom = QString::fromLatin1(champ);
        const QString affiche = TexteDateGrille(pays_->Date(nom));
        bool vide = false;
        const auto lu = LitDateGrille(e->text(), &vide);
        if (lu && ((vide && affiche.isEmpty()) || TexteDateGrille(*lu) == affiche))
            continue;
        if (!pays_->DefinirTexte(nom, e->text())) {
            e->setFocus();
            return false;
        }
    }
    return true;
}

bool TFmPays::ValiderPays()
{
    // Nothing to post counts as success, so the caller can go on.
    if (!pays_->EnEdition())
        return true;
    if (!ValiderDatesFiche())
        return false;
    const bool ok = pays_->Valider();
    // The zone combo is reloaded only after a successful post; the card is redrawn in both cases.
    if (ok)
        ChargerFuseaux();
    AfficherFiche();
    return ok;
}

void TFmPays::PaysChange()
{
    AfficherFiche();
    // A country being inserted has no posted key yet, so its regimes and periods are linked to an
    // empty value.
    if (pays_->EnEdition() && pays_->EtatCourant() == CurseurGrille::Etat::Insertion) {
        regimes_->DefinirLien(QStringLiteral("IdPays"), QString());
        periodes_->DefinirLien(QStringLiteral("IdZoneEte"), QString());
    } else {
        regimes_->DefinirLien(QStringLiteral("IdPays"), pays_->Texte(QStringLiteral("IdPays")));
        // The periods follow the country's zone (IdZone), not the country itself.
        periodes_->DefinirLien(QStringLiteral("IdZoneEte"), pays_->Texte(QStringLiteral("IdZone")));
    }
    ChargerLieux();
    ChargerLieuxGns();
    ActualiserListes();
}

void TFmPays::ChargerLieux()
{
    // While a country is being inserted, the own-places query runs with an empty id.
    const QString id = pays_->EtatCourant() == CurseurGrille::Etat::Insertion ? QString() : pays_->Texte(QStringLiteral("IdPays"));
    try {
        lieux_->setQuery(TableLieux(md_).Liste(id, false));
    } catch (const ErreurBase& e) {
        ErreurJournal(QStringLiteral("[TFmPays.ChargerLieux] ") + e.texte());
        lieux_->clear();
    }
    const QStringList titres = {QStringLiteral("Nom"), QStringLiteral("Latitude"), QStringLiteral("Nord"),
                                QStringLiteral("Longitude"), QStringLiteral("Est"), QStringLiteral("Note")};
    for (int i = 0; i < titres.size(); ++i)
        lieux_->setHeaderData(i, Qt::Horizontal, titres[i]);
    // Gives the name column the width of 18 "M" characters in the grid's font.
    grilleLieux_->setColumnWidth(0, grilleLieux_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18);
    lblLieu_->clear();
    // Selecting row 0 fires currentRowChanged, which fills the place label.
    if (lieux_->rowCount() > 0)
        grilleLieux_->setCurrentIndex(lieux_->index(0, 0));
}

void TFmPays::ChargerLieuxGns()
{
    // The model and label are emptied first, so every early return leaves an empty list.
    lieuxGns_->clear();
    lblLieuGns_->clear();
    const QString code = pays_->EtatCourant() == CurseurGrille::Etat::Insertion ? QString() : pays_->Texte(QStringLiteral("IdGNS"));
    // No GNS code, an unknown one or a missing table: the list stays empty.
    if (!gns_ || !gns_->Ouverte() || code.isEmpty() || !gns_->OuvreTableLieux(code))
        return;
    try {
        // Rows are fetched as the grid scrolls.
        lieuxGns_->setQuery(TableLieuxGns(gns_->Base(), code).Liste());
    } catch (const ErreurBase& e) {
        ErreurJournal(QStringLiteral("[TFmPays.ChargerLieuxGns] ") + e.texte());
        lieuxGns_->clear();
        return;
    }
    const QStringList titres = {QStringLiteral("NOM"), QStringLiteral("LATIT"), QStringLiteral("LATNORD"),
                                QStringLiteral("LONGT"), QStringLiteral("LONGEST")};
    for (int i = 0; i < titres.size(); ++i)
        lieuxGns_->setHeaderData(i, Qt::Horizontal, titres[i]);
    grilleGns_->setColumnWidth(0, grilleGns_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18);
    if (lieuxGns_->rowCount() > 0)
        grilleGns_->setCurrentIndex(lieuxGns_->index(0, 0));
}

void TFmPays::ActualiserListes()
{
    // One editable list at a time: the others' navigators are off meanwhile.
    const QList<CurseurGrille*> listes = {pays_, regimes_, periodes_};
    // Each cursor may edit only while no other one is editing. With regimes_ being edited, pays_
    // and periodes_ are disallowed and regimes_ stays allowed.
    for (CurseurGrille* c : listes) {
        bool autre = false;
        for (CurseurGrille* d : listes)
            autre = autre || (d != c && d->EnEdition());
        c->DefinirAutorise(!autre);
    }
    // Regimes and periods belong to a posted country.
    if (pays_->EtatCourant() == CurseurGrille::Etat::Insertion || pays_->Ligne() < 0) {
        regimes_->DefinirAutorise(false);
        periodes_->DefinirAutorise(false);
    }
    for (Navigateur* n : {navPays_, navRegimes_, navPeriodes_}) {
        n->Actualiser();
        // Every navigator is refreshed and enabled, then disabled below when its list is neither
        // editing nor allowed.
        n->setEnabled(true);
    }
    navPays_->setEnabled(pays_->EnEdition() || pays_->Autorise());
    navRegimes_->setEnabled(regimes_->EnEdition() || regimes_->Autorise());
    navPeriodes_->setEnabled(periodes_->EnEdition() || periodes_->Autorise());
    // Search by name works only while countries are being browsed.
    edChercher_->setEnabled(!pays_->EnEdition() && pays_->Autorise());
    AfficherFiche();
}

void TFmPays::PageChangee(int page)
{
    // The regimes are the country's own time: the zone's name and correction are hidden.
    const bool regimes = page == PageRegimes;
    // On the regimes page the zone fields are hidden, and the zone start date and zone note are
    // disabled.
    lblTitreFuseau_->setVisible(!regimes);
    cbFuseau_->setVisible(!regimes);
    lblTitreCorrectif_->setVisible(!regimes);
    lblCorrectif_->setVisible(!regimes);
    edDebutZone_->setEnabled(!regimes);
    lblNoteFuseau_->setEnabled(!regimes);
}

void TFmPays::Chercher(const QString& texte)
{
    // The text is trimmed, matched at the start of the name ignoring case, and the first matching
    // row wins. For example, "  al" finds the first country whose name starts with "Al". The
    // search is ignored while the country is being edited.
    const QString t = texte.trimmed();
    if (t.isEmpty() || pays_->EnEdition())
        return;
    for (int i = 0; i < pays_->NombreLignes(); ++i)
        if (pays_->ValeurLigne(i, QStringLiteral("Nom")).toString().startsWith(t, Qt::CaseInsensitive)) {
            pays_->AllerA(i);
            return;
        }
}

bool TFmPays::BtnCodeGnsClick()
{
    // Returns true only when a code was written into the country. A missing row, or a country that
    // may not be edited, does nothing.
    if (pays_->Ligne() < 0 || (!pays_->EnEdition() && !pays_->Autorise()))
        return false;
    if (!gns_ || !gns_->Ouverte()) {
        MessageJournal(QStringLiteral("La base de données des lieux GNS n'est pas ouverte."), TypeMessage::Avertissement,
                       BoutonsMessage::Ok);
        return false;
    }
    QList<PaysGns> liste;
    try {
        liste = LitPaysGns(gns_->Base());
    } catch (const ErreurBase& e) {
        ErreurJournal(QStringLiteral("[TFmPays.BtnCodeGnsClick] ") + e.texte());
        return false;
    }
    TFmSelCodeGns choix(liste, this);
    const QString actuel = pays_->Texte(QStringLiteral("IdGNS"));
    // The current code is preselected when the list holds it; otherwise the English name is
    // preselected.
    if (actuel.isEmpty() || !choix.SelectionnerCode(actuel))
        choix.SelectionnerNom(pays_->Texte(QStringLiteral("Anglais")));
    // Cancelling, or accepting with no code, leaves IdGNS unchanged.
    if (ExecuterDialogue(choix) != QDialog::Accepted || choix.Code().isEmpty())
        return false;
    if (!pays_->DefinirValeur(QStringLiteral("IdGNS"), choix.Code()))
        return false;
    AfficherFiche();
    return true;
}

bool TFmPays::BtnCorrectifClick()
{
    if (regimes_->Ligne() < 0)
        return false;
    // The regime is put in edit mode first, as the editor writes into it.
    if (!regimes_->Modifier())
        return false;
    const QVariant v = regimes_->Valeur(QStringLiteral("Correctif"));
    // A null correction opens the editor at 0.0.
    TFmPaysHreCorrectif editeur(v.isNull() ? 0.0 : v.toDouble(), this);
    // An empty Valeur() counts as no value and writes nothing.
    if (ExecuterDialogue(editeur) != QDialog::Accepted || !editeur.Valeur())
        return false;
    return regimes_->DefinirValeur(QStringLiteral("Correctif"), *editeur.Valeur());
}

bool TFmPays::PeutFermer() const
{
    // True only when none of the three editable lists is being edited.
    return !pays_->EnEdition() && !regimes_->EnEdition() && !periodes_->EnEdition();
}

void TFmPays::closeEvent(QCloseEvent* e)
{
    // PeutFermerListes decides for the three lists whether the window may close; when it refuses,
    // the close event is ignored and the window stays open.
    if (!PeutFermerListes({pays_, regimes_, periodes_})) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFmPays::reject()
{
    // Escape and Cancel go through the same check as closing the window.
    if (!PeutFermerListes({pays_, regimes_, periodes_}))
        return;
    QDialog::reject();
}

} // namespace kelvarinth
