/*
 * Runs the place-search dialog. A country combo drives two lists, each a held-record cursor in an
 * editable grid with its own navigator: the user's own places, and the country's atlas places when
 * it has a GNS code whose table opens. Opening is deferred to a single-shot timer, or to Preparer
 * for callers that never show the window; the deferred step selects the initial country, and
 * ChoisirPays then reloads both lists and positions each on the search text. Only one list is
 * edited at a time, enforced by EtatListeModifie and ActualiserBoutons. OK or a double-click
 * copies the current row into resultat_ and accepts.
 */
#include "shell/lieux/lieux.h"

#include "data/calcfields.h"
#include "data/dberror.h"
#include "data/gnsbase.h"
#include "data/gnsnoms.h"
#include "data/mdastro.h"
#include "data/tablelieux.h"
#include "data/tablepays.h"
#include "settings/fmreg.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "shell/commun/saisie.h"
#include "shell/lieux/grilleedition.h"
#include "shell/lieux/rechercheapprofondie.h"
#include "widgets/aide.h"
#include "widgets/fabriques.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace kelvarinth {

namespace {

constexpr char TexteOk[] = "Implanter latitude et longitude dans les coordonnées natales";
// These are the flag texts the editors offer and SaisieDrapeau accepts.
constexpr char Vrai[] = "Vrai";
constexpr char Faux[] = "Faux";
// Longest place name and note (Lieu.Nom and Lieu.Note are Alpha(40)).
constexpr int LongueurNomLieu = 40;
constexpr int LongueurNoteLieu = 40;

QString Booleen(bool b)
{
    return QString::fromLatin1(b ? Vrai : Faux);
}

// Packed digits as degrees and minutes ("4851" -> "48°51'"); other text as it is.
QString CoordonneeAffichee(const QString& chiffres, int longueur)
{
    // Only an exact count of digits is converted: with 4, "4851" gives "48°51'"; with 5, "00220"
    // gives "002°20'"; "485" or "48N1" come back unchanged and untrimmed.
    const QString c = chiffres.trimmed();
    if (c.size() != longueur || !std::all_of(c.begin(), c.end(), [](QChar ch) { return ch.isDigit(); }))
        return chiffres;
    return c.left(longueur - 2) + QStringLiteral("°") + c.right(2) + QLatin1Char('\'');
}

void Journal(const char* methode, const QString& texte)
{
    // Database errors are logged with the method named, as "[TFmLieux.<method>] " followed by the
    // text.
    ErreurJournal(QStringLiteral("[TFmLieux.%1] ").arg(QString::fromLatin1(methode)) + texte);
}

// Editors of the own place grid: names and notes cut at 40 characters, digits only for
// the coordinates, "Vrai" / "Faux" for the two flags.
class DelegueLieux : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& i) const override
    {
        // Columns are fixed by position here: 2 and 4 get the flag combo box, 1 and 3 the digit
        // fields, 0 the name, and any other column the note.
        switch (i.column()) {
        case 2:
        case 4: {
            auto* c = new QComboBox(parent);
            c->addItems({Booleen(true), Booleen(false)});
            return c;
        }
        default:
            break;
        }
        auto* e = new QLineEdit(parent);
        if (i.column() == 1 || i.column() == 3) {
            // Latitude takes up to 4 digits and longitude up to 5 (degrees and minutes packed, as
            // CoordonneeAffichee reads them); the validator lets through only digits, an empty
            // text included.
            const int n = i.column() == 1 ? 4 : 5;
            e->setMaxLength(n);
            e->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(n)), e));
        } else {
            e->setMaxLength(i.column() == 0 ? LongueurNomLieu : LongueurNoteLieu);
        }
        Q_UNUSED(option);
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override
    {
        // setCurrentText only picks an existing item, so a stored value other than "Vrai" or
        // "Faux" leaves the combo on its first item.
        if (auto* c = qobject_cast<QComboBox*>(editor))
            c->setCurrentText(i.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, i);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        if (auto* c = qobject_cast<QComboBox*>(editor))
            m->setData(i, c->currentText());
        else
            QStyledItemDelegate::setModelData(editor, m, i);
    }
};

// Edit triggers of a grid while browsing: typing into a cell starts editing its place.
const QAbstractItemView::EditTriggers DeclencheursParcours =
    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;

// A place grid over its model, with the place editors.
QTableView* GrilleEditable(const char* nom, QAbstractItemModel* modele, QWidget* parent)
{
    QTableView* g = GrilleLecture(parent, nom);
    g->setModel(modele);
    g->setItemDelegate(new DelegueLieux(g));
    g->setEditTriggers(DeclencheursParcours);
    return g;
}

// A list's navigator; the buttons' names follow the prefix ("Btn", "BtnGns").
void BarreNavigation(QPushButton* (&b)[9], const char* prefixe, QWidget* parent, QHBoxLayout* nav)
{
    // The index order matters: the window connects b[0] to b[8] to first, previous, next, last,
    // insert, delete, modify, post and cancel, and ActiverNavigateur enables them by the same
    // positions.
    static const char* const boutons[9][3] = {
        {"Premier", "|<", "Premier lieu"},
        {"Precedent", "<", "Lieu précédent"},
        {"Suivant", ">", "Lieu suivant"},
        {"Dernier", ">|", "Dernier lieu"},
        {"Inserer", "+", "Insérer un lieu"},
        {"Supprimer", "-", "Supprimer le lieu"},
        {"Modifier", "Modifier", "Modifier le lieu"},
        {"Valider", "Valider", "Valider les modifications"},
        {"Annuler", "Annuler", "Annuler les modifications"},
    };
    for (int i = 0; i < 9; ++i) {
        // Object names join the prefix and the name, so "BtnGns" and "Valider" give
        // "BtnGnsValider".
        b[i] = Bouton(parent, (QByteArray(prefixe) + boutons[i][0]).constData(), QString::fromUtf8(boutons[i][1]), QString::fromUtf8(boutons[i][2]));
        nav->addWidget(b[i]);
    }
    nav->addStretch();
}

// Moves while the list has places, inserts when it may, deletes and modifies the
// current place; posting and cancelling only while editing.
void ActiverNavigateur(QPushButton* const (&b)[9], bool libre, bool lignes, bool inserer, bool lieu, bool edition)
{
    // The four move buttons are on whenever the list has rows, even at its first or last row.
    for (int i = 0; i < 4; ++i)
        b[i]->setEnabled(libre && lignes);
    b[4]->setEnabled(libre && inserer);
    b[5]->setEnabled(libre && lieu);
    b[6]->setEnabled(libre && lieu);
    b[7]->setEnabled(edition);
    b[8]->setEnabled(edition);
}

// An editor still open on the grid hands its value over first.
void FermerEditeur(QTableView* g)
{
    // Only when the focus is inside this grid: moving the focus to the grid itself is what ends
    // the open editor.
    if (QWidget* f = QApplication::focusWidget(); f && g->isAncestorOf(f))
        g->setFocus();
}

} // namespace

// ---------------------------------------------------------------- fields

namespace {

// Typed values of the columns both grids share (name, latitude, north, longitude,
// east) and the note: coordinates are checked at once and refused with the rule when
// out of range (message shown); the flags take "Vrai" or "Faux".
bool SaisieTexte(QString& t)
{
    // Names and notes are only trimmed and never refused.
    t = t.trimmed();
    return true;
}

// The rule returns an empty text for a valid value and otherwise the message to show; either way
// the value stays trimmed.
bool SaisieCoordonnee(QString& t, QString (*erreur)(const QString&))
{
    t = t.trimmed();
    const QString e = erreur(t);
    if (e.isEmpty())
        return true;
    MessageJournal(e, TypeMessage::Avertissement, BoutonsMessage::Ok);
    return false;
}

bool SaisieDrapeau(QString& t)
{
    t = t.trimmed();
    // After trimming, only exactly "Vrai" or "Faux" is accepted, case included: "vrai" is refused.
    return t == QLatin1String(Vrai) || t == QLatin1String(Faux);
}

QList<ChampGrille> ChampsSaisis(QList<ChampGrille> champs)
{
    // Each field gets its input check by column: the coordinates get their range rule, the two
    // flags SaisieDrapeau, and every other field SaisieTexte.
    for (int c = 0; c < champs.size(); ++c) {
        switch (c) {
        case TFmLieux::ColLatitude:
            champs[c].saisie = [](QString& t) { return SaisieCoordonnee(t, &ErreurLatitude); };
            break;
        case TFmLieux::ColLongitude:
            champs[c].saisie = [](QString& t) { return SaisieCoordonnee(t, &ErreurLongitude); };
            break;
        case TFmLieux::ColNord:
        case TFmLieux::ColEst:
            champs[c].saisie = &SaisieDrapeau;
            break;
        default:
            champs[c].saisie = &SaisieTexte;
            break;
        }
    }
    return champs;
}

// The atlas list reads as the person card shows coordinates (48°51' N 002°20' E) and
// is edited as stored (digits, "Vrai" / "Faux").
QList<ChampGrille> ChampsGns()
{
    // The atlas field list must hold the shared columns at the positions given by the TFmLieux
    // column constants, since they index it directly.
    QList<ChampGrille> champs = ChampsSaisis(SourceLieuxGns::Champs());
    champs[TFmLieux::ColLatitude].affichage = [](const QVariant& v) { return CoordonneeAffichee(v.toString(), 4); };
    champs[TFmLieux::ColLongitude].affichage = [](const QVariant& v) { return CoordonneeAffichee(v.toString(), 5); };
    champs[TFmLieux::ColNord].affichage = [](const QVariant& v) {
        // A true flag shows N (or E for longitude); a false one shows S (or O).
        return v.toBool() ? QStringLiteral("N") : QStringLiteral("S");
    };
    champs[TFmLieux::ColEst].affichage = [](const QVariant& v) {
        return v.toBool() ? QStringLiteral("E") : QStringLiteral("O");
    };
    return champs;
}

// The coordinates' rules, checked again before a post (a new place has none yet).
QString ErreurCoordonnees(const CurseurGrille& c)
{
    // Latitude is checked first, and the longitude's message comes only when the latitude passes,
    // so one error shows at a time.
    const QString e = ErreurLatitude(c.Valeur(c.Champs()[TFmLieux::ColLatitude].champ).toString());
    return e.isEmpty() ? ErreurLongitude(c.Valeur(c.Champs()[TFmLieux::ColLongitude].champ).toString()) : e;
}

} // namespace

// ---------------------------------------------------------------- window

TFmLieux::TFmLieux(TMdAstro& md, TMdGns* gns, const QString& texte, const QString& idPays, QWidget* parent)
    : QDialog(parent), md_(md), gns_(gns), texte_(texte.trimmed()), idPaysInitial_(idPays.trimmed())
{
    setObjectName(QStringLiteral("FmLieux"));
    setWindowTitle(QStringLiteral("Recherche d'un lieu"));
    DefinirContexteAide(this, AideLieux);
    auto* l = new QVBoxLayout(this);

    // Search text and countries.
    auto* haut = new QGridLayout;
    haut->addWidget(new QLabel(QStringLiteral("Rechercher :"), this), 0, 0);
    // The search text is shown selectable, so it can be copied.
    auto* lblTexte = new QLabel(texte_, this);
    lblTexte->setObjectName(QStringLiteral("LblRecherche"));
    lblTexte->setTextInteractionFlags(Qt::TextSelectableByMouse);
    haut->addWidget(lblTexte, 0, 1, 1, 6);
    auto* lblPays = new QLabel(QStringLiteral("Pays"), this);
    haut->addWidget(lblPays, 1, 0);
    cbPays_ = new QComboBox(this);
    cbPays_->setObjectName(QStringLiteral("CbPays"));
    cbPays_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The combo keeps room for 30 characters whatever the country names.
    cbPays_->setMinimumContentsLength(30);
    lblPays->setBuddy(cbPays_);
    haut->addWidget(cbPays_, 1, 1);
    btnsPays_[0] = Bouton(this, "BtnPaysPremier", QStringLiteral("|<"), QStringLiteral("Premier pays"));
    btnsPays_[1] = Bouton(this, "BtnPaysPrecedent", QStringLiteral("<"), QStringLiteral("Pays précédent"));
    btnsPays_[2] = Bouton(this, "BtnPaysSuivant", QStringLiteral(">"), QStringLiteral("Pays suivant"));
    btnsPays_[3] = Bouton(this, "BtnPaysDernier", QStringLiteral(">|"), QStringLiteral("Dernier pays"));
    for (int i = 0; i < 4; ++i) {
        // The four country buttons are sized to the widest caption ">|", so all four have the same
        // width.
        btnsPays_[i]->setMaximumWidth(btnsPays_[i]->fontMetrics().horizontalAdvance(QStringLiteral(">|")) + 24);
        haut->addWidget(btnsPays_[i], 1, 2 + i);
    }
    auto* atteindre = new QHBoxLayout;
    auto* lblAtteindre = new QLabel(QStringLiteral("Atteindre"), this);
    cbAtteindre_ = new QComboBox(this);
    cbAtteindre_->setObjectName(QStringLiteral("CbAtteindre"));
    // Item 0 is blank and A to Z follow; the combo rests on item 0 between commands, and
    // activating it does nothing.
    cbAtteindre_->addItem(QString());
    cbAtteindre_->setMinimumContentsLength(2);
    for (char c = 'A'; c <= 'Z'; ++c)
        cbAtteindre_->addItem(QString(QLatin1Char(c)));
    lblAtteindre->setBuddy(cbAtteindre_);
    atteindre->addWidget(lblAtteindre);
    atteindre->addWidget(cbAtteindre_);
    haut->addLayout(atteindre, 1, 6);
    haut->setColumnStretch(1, 1);
    l->addLayout(haut);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PgLieux"));

    // Own places.
    auto* pg = new QWidget(pages_);
    pg->setObjectName(QStringLiteral("TsLieux"));
    auto* v = new QVBoxLayout(pg);
    auto* aller = new QHBoxLayout;
    auto* lblAller = new QLabel(QStringLiteral("Aller à"), pg);
    edAllerA_ = new QLineEdit(pg);
    edAllerA_->setObjectName(QStringLiteral("EdAllerA"));
    edAllerA_->setMaxLength(LongueurNomLieu);
    lblAller->setBuddy(edAllerA_);
    aller->addWidget(lblAller);
    aller->addWidget(edAllerA_, 1);
    v->addLayout(aller);
    // The own-place cursor reads SourceLieux over the main module with the input checks of
    // ChampsSaisis; ChargerLieux links it to the selected country.
    lieux_ = new CurseurGrille(std::make_unique<SourceLieux>(md_), QStringLiteral("TFmLieux"),
                               ChampsSaisis(SourceLieux::Champs()), this);
    lieux_->DefinirQuestionSuppression(QStringLiteral("Supprimer le lieu ?"));
    // A new place is north and east and takes the search text as its name.
    lieux_->DefinirNouveau([this](CurseurGrille& c) {
        // The name is upper case, as own place names are stored, and cut at 40 characters: a
        // search for "Saint-Malo" gives "SAINT-MALO".
        c.DefinirValeur(QStringLiteral("Nom"), texte_.toUpper().left(LongueurNomLieu));
        c.DefinirValeur(QStringLiteral("LatNord"), true);
        c.DefinirValeur(QStringLiteral("LongEst"), true);
    });
    // Checked before a post: a blank name is refused first, then the coordinate rules apply.
    lieux_->DefinirVerification([](const CurseurGrille& c) {
        if (c.Texte(QStringLiteral("Nom")).trimmed().isEmpty())
            return QStringLiteral("Le nom du lieu est obligatoire.");
        return ErreurCoordonnees(c);
    });
    grille_ = GrilleEditable("DbGridLieux", lieux_, pg);
    const QFontMetrics fm = grille_->fontMetrics();
    // Room for a whole 40-character name.
    const int largeurNom = fm.horizontalAdvance(QStringLiteral("SAINT-REMY-EN-BOUZEMONT-SAINT-GENEST-ET-")) + 12;
    grille_->setColumnWidth(0, largeurNom);
    // The coordinate and flag columns all take the width of the word "Longitude".
    for (int c : {1, 2, 3, 4})
        grille_->setColumnWidth(c, fm.horizontalAdvance(QStringLiteral("Longitude")) + 16);
    v->addWidget(grille_, 1);
    auto* nav = new QHBoxLayout;
    BarreNavigation(btnsLieux_, "Btn", pg, nav);
    v->addLayout(nav);
    // The deeper search works on the name column of the own-place grid and starts from the same
    // search text.
    recherche_ = new RechercheApprofondie(pg);
    recherche_->DefinirListe(grille_, ColNom);
    recherche_->DefinirTexte(texte_);
    v->addWidget(recherche_);
    lblLieu_ = new QLabel(pg);
    lblLieu_->setObjectName(QStringLiteral("LblLieu"));
    v->addWidget(lblLieu_);
    btnOk_ = new QPushButton(QString::fromUtf8(TexteOk), pg);
    btnOk_->setObjectName(QStringLiteral("BtnOk"));
    btnOk_->setAutoDefault(false);
    v->addWidget(btnOk_);
    // Tab 0 holds the own places and tab 1 the atlas; the opening step and the tab handler below
    // rely on this order.
    pages_->addTab(pg, QStringLiteral("Kelvarinth"));

    // Atlas places.
    auto* pgGns = new QWidget(pages_);
    pgGns->setObjectName(QStringLiteral("TsLieuxGns"));
    auto* vg = new QVBoxLayout(pgGns);
    auto* ligneGns = new QHBoxLayout;
    auto* lblPaysGns = new QLabel(QStringLiteral("Pays GNS"), pgGns);
    cbPaysGns_ = new QComboBox(pgGns);
    cbPaysGns_->setObjectName(QStringLiteral("CbPaysGns"));
    cbPaysGns_->setEnabled(false);  // follows the country's GNS code
    lblPaysGns->setBuddy(cbPaysGns_);
    ligneGns->addWidget(lblPaysGns);
    ligneGns->addWidget(cbPaysGns_, 1);
    vg->addLayout(ligneGns);
    lblGns_ = new QLabel(pgGns);
    lblGns_->setObjectName(QStringLiteral("LblGns"));
    lblGns_->setWordWrap(true);
    vg->addWidget(lblGns_);
    auto* cherche = new QHBoxLayout;
    auto* lblCherche = new QLabel(QStringLiteral("Aller à"), pgGns);
    edChercheGns_ = new QLineEdit(pgGns);
    edChercheGns_->setObjectName(QStringLiteral("EdChercheGns"));
    // Atlas searches are cut at the atlas name limit, LongueurNomGnsMax.
    edChercheGns_->setMaxLength(LongueurNomGnsMax);
    lblCherche->setBuddy(edChercheGns_);
    cherche->addWidget(lblCherche);
    cherche->addWidget(edChercheGns_, 1);
    vg->addLayout(cherche);
    auto sourceGns = std::make_unique<SourceLieuxGns>();
    // The source is still reached through sourceGns_ for DefinirBase and
    // PremiereLigneCommencantPar after its ownership has moved into the cursor.
    sourceGns_ = sourceGns.get();
    lieuxGns_ = new CurseurGrille(std::move(sourceGns), QStringLiteral("TFmLieux"), ChampsGns(), this);
    lieuxGns_->DefinirQuestionSuppression(QStringLiteral("Supprimer le lieu ?"));
    // A duplicate key on post is reported with the place table's duplicate-key message.
    lieuxGns_->DefinirMessageDoublon(MessageCleDupliquee(Curseur::TbLieu));
    lieuxGns_->DefinirNouveau([this](CurseurGrille& c) {
        // The default atlas name is the search text in its search form, cut to the atlas limit.
        c.DefinirValeur(QStringLiteral("NOM"), NomRechercheLieu(texte_).left(LongueurNomGnsMax));
        c.DefinirValeur(QStringLiteral("LATNORD"), true);
        c.DefinirValeur(QStringLiteral("LONGEST"), true);
    });
    // Atlas names take the atlas form ("Saint-Étienne" -> "ST ETIENNE") and follow the
    // update's rule: letters, digits and blanks only.
    lieuxGns_->DefinirVerification([](const CurseurGrille& c) {
        if (NormaliseNomGns(NomRechercheLieu(c.Texte(QStringLiteral("NOM")))).etat != EtatNomGns::Accepte)
            return QStringLiteral("Nom de lieu GNS refusé : de 1 à %1 lettres, chiffres ou blancs.").arg(LongueurNomGnsMax);
        return ErreurCoordonnees(c);
    });
    grilleGns_ = GrilleEditable("DbGridGns", lieuxGns_, pgGns);
    grilleGns_->setColumnWidth(0, largeurNom);
    for (int c : {1, 2, 3})
        grilleGns_->setColumnWidth(c, fm.horizontalAdvance(QStringLiteral("LATNORD")) + 24);
    vg->addWidget(grilleGns_, 1);
    auto* navGns = new QHBoxLayout;
    BarreNavigation(btnsGns_, "BtnGns", pgGns, navGns);
    vg->addLayout(navGns);
    lblLieuGns_ = new QLabel(pgGns);
    lblLieuGns_->setObjectName(QStringLiteral("LblLieuGns"));
    vg->addWidget(lblLieuGns_);
    btnOkGns_ = new QPushButton(QString::fromUtf8(TexteOk), pgGns);
    btnOkGns_->setObjectName(QStringLiteral("BtnOkGns"));
    btnOkGns_->setAutoDefault(false);
    vg->addWidget(btnOkGns_);
    pages_->addTab(pgGns, QStringLiteral("GNS"));
    l->addWidget(pages_, 1);

    auto* bas = new QHBoxLayout;
    auto* aide = Bouton(this, "BtnAide", QStringLiteral("Aide"));
    // Abandon rejects the dialog, so resultat_ is never set.
    btnAbandon_ = Bouton(this, "BtnAbandon", QStringLiteral("Abandon"), QStringLiteral("Fermer et ignorer les résultats"));
    bas->addWidget(aide);
    bas->addStretch();
    bas->addWidget(btnAbandon_);
    l->addLayout(bas);
    resize(900, 600);

    // The countries load now, but none is selected until the opening step.
    ChargerPays();

    // Every change of country, whether by the user or by the arrow buttons, goes through
    // ChoisirPays with the item's IdPays.
    connect(cbPays_, &QComboBox::currentIndexChanged, this, [this] { ChoisirPays(cbPays_->currentData().toString()); });
    connect(btnsPays_[0], &QPushButton::clicked, this, &TFmLieux::BtnPaysPremierClick);
    connect(btnsPays_[1], &QPushButton::clicked, this, &TFmLieux::BtnPaysPrecedentClick);
    connect(btnsPays_[2], &QPushButton::clicked, this, &TFmLieux::BtnPaysSuivantClick);
    connect(btnsPays_[3], &QPushButton::clicked, this, &TFmLieux::BtnPaysDernierClick);
    // activated fires only on a user's choice, and index 0 is the blank item.
    connect(cbAtteindre_, &QComboBox::activated, this, [this](int i) {
        if (i > 0)
            Atteindre(cbAtteindre_->itemText(i));
    });
    // Each keystroke in "Aller à" moves through the own places, and finishing the edit empties the
    // field for the next search.
    connect(edAllerA_, &QLineEdit::textEdited, this, &TFmLieux::AllerA);
    connect(edAllerA_, &QLineEdit::editingFinished, edAllerA_, &QLineEdit::clear);
    connect(edChercheGns_, &QLineEdit::textEdited, this, &TFmLieux::ChercherGns);
    // Both lists get the same wiring between cursor, grid and label.
    Lier(Propres());
    Lier(Atlas());
    connect(grille_, &QTableView::doubleClicked, this, [this] {
        // A double-click picks the place only while no list is being edited.
        if (Parcours())
            BtnOkClick();
    });
    connect(grilleGns_, &QTableView::doubleClicked, this, [this] {
        if (Parcours())
            BtnOkGnsClick();
    });
    connect(btnOk_, &QPushButton::clicked, this, &TFmLieux::BtnOkClick);
    connect(btnOkGns_, &QPushButton::clicked, this, &TFmLieux::BtnOkGnsClick);
    connect(btnsLieux_[0], &QPushButton::clicked, this, &TFmLieux::BtnPremierClick);
    connect(btnsLieux_[1], &QPushButton::clicked, this, &TFmLieux::BtnPrecedentClick);
    connect(btnsLieux_[2], &QPushButton::clicked, this, &TFmLieux::BtnSuivantClick);
    connect(btnsLieux_[3], &QPushButton::clicked, this, &TFmLieux::BtnDernierClick);
    connect(btnsLieux_[4], &QPushButton::clicked, this, &TFmLieux::BtnInsererClick);
    connect(btnsLieux_[5], &QPushButton::clicked, this, &TFmLieux::BtnSupprimerClick);
    connect(btnsLieux_[6], &QPushButton::clicked, this, &TFmLieux::BtnModifierClick);
    connect(btnsLieux_[7], &QPushButton::clicked, this, &TFmLieux::BtnValiderClick);
    connect(btnsLieux_[8], &QPushButton::clicked, this, &TFmLieux::BtnAnnulerClick);
    connect(btnsGns_[0], &QPushButton::clicked, this, &TFmLieux::BtnGnsPremierClick);
    connect(btnsGns_[1], &QPushButton::clicked, this, &TFmLieux::BtnGnsPrecedentClick);
    connect(btnsGns_[2], &QPushButton::clicked, this, &TFmLieux::BtnGnsSuivantClick);
    connect(btnsGns_[3], &QPushButton::clicked, this, &TFmLieux::BtnGnsDernierClick);
    connect(btnsGns_[4], &QPushButton::clicked, this, &TFmLieux::BtnGnsInsererClick);
    connect(btnsGns_[5], &QPushButton::clicked, this, &TFmLieux::BtnGnsSupprimerClick);
    connect(btnsGns_[6], &QPushButton::clicked, this, &TFmLieux::BtnGnsModifierClick);
    connect(btnsGns_[7], &QPushButton::clicked, this, &TFmLieux::BtnGnsValiderClick);
    connect(btnsGns_[8], &QPushButton::clicked, this, &TFmLieux::BtnGnsAnnulerClick);
    // A grid positioned while its page was hidden scrolls to its current place when shown.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        // The own list keeps the row just in view, while the atlas list puts it at the top, as
        // Suivre does.
        QTableView* g = page == 0 ? grille_ : grilleGns_;
        if (g->currentIndex().isValid())
            g->scrollTo(g->currentIndex(), page == 0 ? QAbstractItemView::EnsureVisible : QAbstractItemView::PositionAtTop);
    });
    connect(btnAbandon_, &QPushButton::clicked, this, &TFmLieux::reject);
    connect(aide, &QPushButton::clicked, this, [] { OuvrirAide(AideLieux); });
    // A running deep search disables the other commands, so the buttons are recomputed when it
    // starts and when it ends.
    connect(recherche_, &RechercheApprofondie::Commence, this, &TFmLieux::ActualiserBoutons);
    connect(recherche_, &RechercheApprofondie::Termine, this, &TFmLieux::ActualiserBoutons);
    // Navigation waits for the opening step, which runs once the window is drawn.
    timerOuverture_ = new QTimer(this);
    timerOuverture_->setSingleShot(true);
    // The timer is started from showEvent, and TimerOuvertureTimer itself guards against running
    // twice.
    timerOuverture_->setInterval(10);
    connect(timerOuverture_, &QTimer::timeout, this, &TFmLieux::TimerOuvertureTimer);
    // Before the opening step every command is off, because ActualiserBoutons requires ouvert_.
    ActualiserBoutons();

    // A window last closed maximised opens maximised; Enregistrer writes this flag.
    if (TFmReg().LireBooleen(reg::CleRacine, reg::FmLieuWsMax, false))
        setWindowState(windowState() | Qt::WindowMaximized);
}

TFmLieux::~TFmLieux() = default;

void TFmLieux::ChargerPays()
{
    // Signals are blocked while filling, so adding items never calls ChoisirPays.
    QSignalBlocker b(cbPays_);
    cbPays_->clear();
    try {
        for (const TablePays::Ligne& p : TablePays(md_).Liste()) {
            // Each item shows "Nom - Anglais" (or the name alone) and holds the IdPays in
            // UserRole, the GNS code in UserRole+1, and the bare name in UserRole+2 for Atteindre.
            cbPays_->addItem(p.Nom + (p.Anglais.isEmpty() ? QString() : QStringLiteral(" - ") + p.Anglais), p.IdPays);
            cbPays_->setItemData(cbPays_->count() - 1, p.IdGNS, Qt::UserRole + 1);
            cbPays_->setItemData(cbPays_->count() - 1, p.Nom, Qt::UserRole + 2);
        }
    } catch (const ErreurBase& e) {
        Journal("FormCreate", e.texte());
    }
    cbPays_->setCurrentIndex(-1);
    // The atlas country list is filled only from an open GNS base; otherwise it stays empty.
    if (gns_ && gns_->Ouverte()) {
        try {
            for (const PaysGns& p : LitPaysGns(gns_->Base()))
                cbPaysGns_->addItem(p.code + QStringLiteral(" - ") + p.nom, p.code);
        } catch (const ErreurBase& e) {
            Journal("FormCreate", e.texte());
        }
    }
    cbPaysGns_->setCurrentIndex(-1);
}

void TFmLieux::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The opening step starts only once: not after it has run, and not while it is already
    // pending.
    if (!ouvert_ && !timerOuverture_->isActive())
        timerOuverture_->start();
}

void TFmLieux::Preparer() const
{
    // Callers that never show the window (tests, benchmarks) get the opened state at
    // their first question, as the user would once the window is drawn.
    if (!ouvert_)
        const_cast<TFmLieux*>(this)->TimerOuvertureTimer();
}

void TFmLieux::TimerOuvertureTimer()
{
    // The step runs at most once, whether it comes from the timer, from Preparer or from
    // ChoisirPays.
    if (ouvert_)
        return;
    timerOuverture_->stop();
    ouvert_ = true;
    // An unknown or missing country selects none: no country is handed back for it.
    const int i = idPaysInitial_.isEmpty() ? -1 : cbPays_->findData(idPaysInitial_);
    {
        // The index is set with signals blocked and ChoisirPays is called by hand, so the country
        // loads exactly once; findData gives -1 for an id not in the list.
        QSignalBlocker b(cbPays_);
        cbPays_->setCurrentIndex(i);
    }
    // ouvert_ is already true here, so ChoisirPays does the full load instead of coming back to
    // this step.
    ChoisirPays(cbPays_->currentData().toString());
    // A country without own places shows its atlas places first, when it has some.
    if (lieux_->rowCount() == 0 && lieuxGns_->rowCount() > 0)
        pages_->setCurrentIndex(1);
}

QTableView* TFmLieux::GrilleLieux() const
{
    Preparer();
    return grille_;
}

RechercheApprofondie* TFmLieux::Recherche() const
{
    Preparer();
    return recherche_;
}

QString TFmLieux::PaysCourant() const
{
    Preparer();
    return cbPays_->currentIndex() < 0 ? QString() : cbPays_->currentData().toString();
}

int TFmLieux::NombreLieux() const
{
    Preparer();
    return lieux_->rowCount();
}

int TFmLieux::NombreLieuxGns() const
{
    Preparer();
    return lieuxGns_->rowCount();
}

int TFmLieux::LieuCourant() const
{
    Preparer();
    return lieux_->Ligne();
}

int TFmLieux::LieuGnsCourant() const
{
    Preparer();
    return lieuxGns_->Ligne();
}

QString TFmLieux::NomLieu(int ligne) const
{
    Preparer();
    return lieux_->ValeurLigne(ligne, QStringLiteral("Nom")).toString();
}

QString TFmLieux::NomLieuGns(int ligne) const
{
    Preparer();
    return lieuxGns_->ValeurLigne(ligne, QStringLiteral("NOM")).toString();
}

TFmLieux::Etat TFmLieux::EtatLieux() const
{
    // Unlike the other queries, the state reads do not run the opening step.
    return lieux_->EtatCourant();
}

TFmLieux::Etat TFmLieux::EtatLieuxGns() const
{
    return lieuxGns_->EtatCourant();
}

bool TFmLieux::Parcours() const
{
    // True only while neither list is in edit mode; most commands check this first.
    return !lieux_->EnEdition() && !lieuxGns_->EnEdition();
}

bool TFmLieux::OkActif() const
{
    Preparer();
    return btnOk_->isEnabled();
}

bool TFmLieux::OkGnsActif() const
{
    Preparer();
    return btnOkGns_->isEnabled();
}

QString TFmLieux::TexteGns() const
{
    Preparer();
    return lblGns_->text();
}

QString TFmLieux::TexteLieu() const
{
    Preparer();
    return lblLieu_->text();
}

QString TFmLieux::TexteLieuGns() const
{
    Preparer();
    return lblLieuGns_->text();
}

// ---------------------------------------------------------------- countries

void TFmLieux::ChoisirPays(const QString& idPays)
{
    // Before the opening step, the requested country becomes the initial one and the step runs at
    // once, which selects it.
    if (!ouvert_) {
        idPaysInitial_ = idPays;
        TimerOuvertureTimer();
        return;
    }
    // The slot is public, so it may be called during an edit even though the combo is disabled
    // then; it does nothing in that case.
    if (!Parcours())
        return;
    // The combo is realigned, with signals blocked, only when the request differs or is empty; an
    // id not in the list selects no country.
    if (cbPays_->currentData().toString() != idPays || idPays.isEmpty()) {
        QSignalBlocker b(cbPays_);
        cbPays_->setCurrentIndex(idPays.isEmpty() ? -1 : cbPays_->findData(idPays));
    }
    // The order is: stop the deep search, relink the own places, position them on the search text,
    // open the atlas (which also positions it), and refresh the buttons last so they reflect both
    // lists.
    recherche_->Stopper();
    ChargerLieux();
    AllerA(texte_);
    OuvrirGns();
    ActualiserBoutons();
}

void TFmLieux::BtnPaysPremierClick()
{
    Preparer();
    // Selecting through the combo emits currentIndexChanged, which runs ChoisirPays.
    if (cbPays_->count() > 0)
        cbPays_->setCurrentIndex(0);
}

void TFmLieux::BtnPaysPrecedentClick()
{
    Preparer();
    // At the first country (0) or with none selected (-1), nothing moves.
    if (cbPays_->currentIndex() > 0)
        cbPays_->setCurrentIndex(cbPays_->currentIndex() - 1);
}

void TFmLieux::BtnPaysSuivantClick()
{
    Preparer();
    // With no country selected (-1), "next" selects index 0, the first country.
    if (cbPays_->currentIndex() + 1 < cbPays_->count())
        cbPays_->setCurrentIndex(cbPays_->currentIndex() + 1);
}

void TFmLieux::BtnPaysDernierClick()
{
    Preparer();
    if (cbPays_->count() > 0)
        cbPays_->setCurrentIndex(cbPays_->count() - 1);
}

void TFmLieux::Atteindre(const QString& lettre)
{
    Preparer();
    const QString l = lettre.trimmed();
    // A blank letter, or an edit in progress, moves nothing, but the combo still resets below.
    if (!l.isEmpty() && Parcours()) {
        for (int i = 0; i < cbPays_->count(); ++i)
            // Accents aside, so that "E" also reaches "Égypte", listed among the E's.
            if (PlieNomLieu(cbPays_->itemData(i, Qt::UserRole + 2).toString()).startsWith(l, Qt::CaseInsensitive)) {
                cbPays_->setCurrentIndex(i);
                break;
            }
    }
    // The drop-down is a command, not a state: it clears itself.
    cbAtteindre_->setCurrentIndex(0);
}

// ---------------------------------------------------------------- both lists

TFmLieux::Liste TFmLieux::Propres() const
{
    // A Liste bundles a cursor, its grid, its summary label and whether it is the atlas list, so
    // the shared methods below serve both lists.
    return {lieux_, grille_, lblLieu_, false};
}

TFmLieux::Liste TFmLieux::Atlas() const
{
    return {lieuxGns_, grilleGns_, lblLieuGns_, true};
}

TFmLieux::Resultat TFmLieux::LieuChoisi(const Liste& l) const
{
    const CurseurGrille& c = *l.curseur;
    // Values are read by column through the field list, so the same code fits the field names of
    // both lists ("Nom", "NOM"); the country is always the one selected in the combo.
    const auto valeur = [&c](int colonne) { return c.Valeur(c.Champs()[colonne].champ); };
    return {PaysCourant(),
            valeur(ColNom).toString(),
            valeur(ColLatitude).toString(),
            valeur(ColLongitude).toString(),
            valeur(ColNord).toBool(),
            valeur(ColEst).toBool()};
}

void TFmLieux::Choisir(const Liste& l, int ligne)
{
    // The row is clamped to the last one: 12 on a list of 5 rows becomes 4, and on an empty list
    // it becomes -1.
    ligne = std::min(ligne, l.curseur->rowCount() - 1);
    // In every case except a move that lands on another row, the grid and the label are realigned
    // on the cursor's row, whether or not the cursor emitted a change.
    if (ligne < 0 || !l.curseur->AllerA(ligne) || ligne == l.curseur->Ligne())
        Suivre(l, l.curseur->Ligne());
}

void TFmLieux::Montrer(const Liste& l)
{
    // With no current row the summary is cleared; otherwise Nomlatlong formats the row's name and
    // coordinates.
    if (l.curseur->Ligne() < 0) {
        l.etiquette->clear();
    } else {
        const Resultat r = LieuChoisi(l);
        l.etiquette->setText(Nomlatlong(r.nom, r.latitude, r.longitude, r.nord, r.est));
    }
    ActualiserBoutons();
}

void TFmLieux::Lier(const Liste& l)
{
    // The lambdas copy the Liste, so each keeps pointers to its own cursor, grid and label.
    connect(l.curseur, &CurseurGrille::LigneChangee, this, [this, l](int ligne) { Suivre(l, ligne); });
    connect(l.curseur, &CurseurGrille::ValeursChangees, this, [this, l] { Montrer(l); });
    connect(l.curseur, &CurseurGrille::EtatChange, this, [this, l] { EtatListeModifie(l); });
    // A row chosen in the grid moves the cursor; refused (a post failed), the grid goes back.
    connect(l.grille->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, l](const QModelIndex& i) {
        if (i.isValid() && i.row() != l.curseur->Ligne() && !l.curseur->AllerA(i.row()))
            Suivre(l, l.curseur->Ligne());
    });
}

void TFmLieux::Suivre(const Liste& l, int ligne)
{
    // Selection signals are blocked so that moving the grid does not loop back into AllerA through
    // the handler set up in Lier.
    QSignalBlocker b(l.grille->selectionModel());
    // The grid keeps its current column, or column 0 when it has none.
    const QModelIndex i = l.curseur->index(ligne, std::max(l.grille->currentIndex().column(), 0));
    // For row -1 the index is invalid and is always set, which clears the grid's current cell.
    if (l.grille->currentIndex() != i || ligne < 0)
        l.grille->setCurrentIndex(i);
    if (ligne >= 0) {
        l.grille->selectRow(ligne);
        // A row out of sight comes into view (an atlas hit at the top, under the search
        // field); a row the user clicked stays where it is.
        if (!l.grille->viewport()->rect().contains(l.grille->visualRect(i)))
            l.grille->scrollTo(i, l.atlas ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
    } else {
        l.grille->clearSelection();
    }
    // Signals are unblocked before Montrer, which touches only the label and the buttons.
    b.unblock();
    Montrer(l);
}

void TFmLieux::Commande(const Liste& l, bool (CurseurGrille::*action)())
{
    Preparer();
    // The command is refused while a list is being edited, and on the atlas list when no atlas is
    // open (codeGns_ empty).
    if (!Parcours() || (l.atlas && codeGns_.isEmpty()))
        return;
    // ouvrirEditeur_ is true only during a command, so EtatListeModifie opens a cell editor for
    // edits started by a button, not for edits started by typing into a cell.
    ouvrirEditeur_ = true;
    (l.curseur->*action)();
    ouvrirEditeur_ = false;
}

bool TFmLieux::Saisir(const Liste& l, int colonne, const QString& valeur)
{
    const int ligne = l.curseur->Ligne();
    if (ligne < 0 || (l.atlas && codeGns_.isEmpty()))
        return false;
    // The value goes through setData as a cell editor's would; the result is false with no current
    // row, with no open atlas, or when setData refuses.
    return l.curseur->setData(l.curseur->index(ligne, colonne), valeur, Qt::EditRole);
}

void TFmLieux::EtatListeModifie(const Liste& l)
{
    // One list is edited at a time.
    (l.atlas ? lieux_ : lieuxGns_)->DefinirAutorise(!l.curseur->EnEdition());
    if (!l.curseur->EnEdition()) {
        // Back to browsing: typing starts an edit again, and double-click stays free for OK.
        l.grille->setEditTriggers(DeclencheursParcours);
    } else {
        // An edit stops the deep search first.
        recherche_->Stopper();
        const int ligne = l.curseur->Ligne();
        // A new place opens on its latitude, since its name is already filled from the search
        // text; a modification keeps the column the user was in.
        const int colonne = l.curseur->EtatCourant() == Etat::Insertion ? int(ColLatitude)
                                                                         : std::max(l.grille->currentIndex().column(), 0);
        // Typing into a cell starts the edit with the user's editor already open: no second one.
        if (isVisible() && ouvrirEditeur_ && ligne >= 0) {
            l.grille->setCurrentIndex(l.curseur->index(ligne, colonne));
            l.grille->setFocus();
            l.grille->edit(l.curseur->index(ligne, colonne));
        }
        // Set after the first editor is open, so that moving to it does not open a second.
        l.grille->setEditTriggers(QAbstractItemView::AllEditTriggers);
    }
    ActualiserBoutons();
}

void TFmLieux::Accepter(const Resultat& r)
{
    // The result is stored before accept(), so the caller finds it once the dialog returns;
    // Enregistrer saves the window state.
    resultat_ = r;
    Enregistrer();
    accept();
}

// ---------------------------------------------------------------- own places

void TFmLieux::ChargerLieux()
{
    // Links the own-place cursor to the selected country's IdPays, which is empty when no country
    // is selected.
    lieux_->DefinirLien(QStringLiteral("IdPays"), PaysCourant());
}

void TFmLieux::AllerA(const QString& texte)
{
    Preparer();
    if (!Parcours())
        return;
    // An empty list still goes through ChoisirLieu(-1), so the grid and the label are cleared.
    if (lieux_->rowCount() == 0) {
        ChoisirLieu(-1);
        return;
    }
    // Names are stored upper case, in the list's order: the place is the first name not
    // below the text; it is taken when it starts with the text, else the first place.
    const QString cherche = texte.trimmed().toUpper();
    int ligne = 0;
    if (!cherche.isEmpty()) {
        // On a database error the count stays 0, and the first place is chosen either way.
        try {
            // With ABBEVILLE, PARIS and PAU and the text "pa", the search is "PA", one name is
            // below it, and row 1, PARIS, starts with "PA" and is chosen; "PZ" gives 3, past the
            // list, so row 0.
            ligne = TableLieux(md_).NombreAvantNom(PaysCourant(), cherche);
        } catch (const ErreurBase& e) {
            Journal("EdAllerAChange", e.texte());
        }
        // The cursor is asked to read up to that row before rowCount and NomLieu check it.
        lieux_->LireJusqua(ligne);
        if (ligne >= lieux_->rowCount() || !NomLieu(ligne).startsWith(cherche))
            ligne = 0;
    }
    ChoisirLieu(ligne);
}

void TFmLieux::ChoisirLieu(int ligne)
{
    Choisir(Propres(), ligne);
}

void TFmLieux::BtnPremierClick()
{
    Commande(Propres(), &CurseurGrille::Premier);
}

void TFmLieux::BtnPrecedentClick()
{
    Commande(Propres(), &CurseurGrille::Precedent);
}

void TFmLieux::BtnSuivantClick()
{
    Commande(Propres(), &CurseurGrille::Suivant);
}

void TFmLieux::BtnDernierClick()
{
    Commande(Propres(), &CurseurGrille::Dernier);
}

void TFmLieux::BtnInsererClick()
{
    Commande(Propres(), &CurseurGrille::Inserer);
}

void TFmLieux::BtnModifierClick()
{
    Commande(Propres(), &CurseurGrille::Modifier);
}

bool TFmLieux::SaisirLieu(int colonne, const QString& valeur)
{
    Preparer();
    return Saisir(Propres(), colonne, valeur);
}

bool TFmLieux::BtnValiderClick()
{
    Preparer();
    // Returns whether the post succeeded; with nothing to post the result is false.
    if (!lieux_->EnEdition())
        return false;
    FermerEditeur(grille_);
    return lieux_->Valider();
}

void TFmLieux::BtnAnnulerClick()
{
    Preparer();
    lieux_->Annuler();
}

void TFmLieux::BtnSupprimerClick()
{
    Commande(Propres(), &CurseurGrille::Supprimer);
}

bool TFmLieux::AjouterLieu(const QString& nom, const QString& latitude, const QString& longitude, bool nord, bool est)
{
    Preparer();
    if (!Parcours())
        return false;
    BtnInsererClick();
    // If Inserer did not put the list into insertion, nothing is written.
    if (EtatLieux() != Etat::Insertion)
        return false;
    // A blank name keeps the default taken from the search text; the other values are written in
    // order, and the chain stops at the first refusal, such as a latitude out of range.
    const bool saisi = (nom.trimmed().isEmpty() || SaisirLieu(ColNom, nom)) && SaisirLieu(ColLatitude, latitude)
                       && SaisirLieu(ColLongitude, longitude) && SaisirLieu(ColNord, Booleen(nord))
                       && SaisirLieu(ColEst, Booleen(est));
    if (saisi && BtnValiderClick())
        return true;
    // Any failure, of input or of the post, cancels the new row, so the list is left browsing.
    BtnAnnulerClick();
    return false;
}

// ---------------------------------------------------------------- atlas places

void TFmLieux::OuvrirGns()
{
    // Only this country's atlas list: a country without a code, or whose table is
    // missing, shows an empty list.
    codeGns_.clear();
    // Everything is reset before opening: no code, no link, and no atlas country shown.
    lieuxGns_->DefinirLien(QStringLiteral("CODEPAYS"), QString());
    {
        QSignalBlocker b(cbPaysGns_);
        cbPaysGns_->setCurrentIndex(-1);
    }
    // The GNS code is read from UserRole+1 of the selected country; with no country selected it is
    // empty.
    const QString code = cbPays_->currentIndex() < 0 ? QString() : cbPays_->currentData(Qt::UserRole + 1).toString();
    if (!gns_ || !gns_->Ouverte()) {
        lblGns_->setText(QStringLiteral("Base GNS non disponible : la recherche porte sur les lieux Kelvarinth."));
    } else if (code.isEmpty()) {
        // With no country selected no message shows; a country without a code says so.
        lblGns_->setText(cbPays_->currentIndex() < 0 ? QString() : QStringLiteral("Ce pays n'a pas de code GNS."));
    } else {
        {
            QSignalBlocker b(cbPaysGns_);
            cbPaysGns_->setCurrentIndex(cbPaysGns_->findData(code));
        }
        // The source is pointed at the base before the table is opened and linked.
        sourceGns_->DefinirBase(gns_->Base());
        // Both steps must succeed: the country's table must open and the cursor must accept the
        // link; && skips the link when the table does not open.
        const bool ouvert = gns_->OuvreTableLieux(code) && lieuxGns_->DefinirLien(QStringLiteral("CODEPAYS"), code);
        if (ouvert) {
            codeGns_ = code;
            lblGns_->setText(QStringLiteral("Code GNS : ") + code);
        } else {
            // On failure the cursor is linked to no country again.
            lieuxGns_->DefinirLien(QStringLiteral("CODEPAYS"), QString());
            lblGns_->setText(QStringLiteral("Les lieux GNS de ce pays ne sont pas installés."));
        }
    }
    // Without an open atlas the list loses its current row; otherwise it is positioned on the
    // search text.
    if (codeGns_.isEmpty())
        AllerLigneGns(-1);
    else
        ChercherGns(texte_);
}

void TFmLieux::ChercherGns(const QString& texte)
{
    Preparer();
    if (!Parcours())
        return;
    if (codeGns_.isEmpty()) {
        AllerLigneGns(-1);
        return;
    }
    int ligne = -1;
    try {
        // Typed text takes the form of the atlas names ("Saint-Étienne" -> "ST ETIENNE").
        const QString debut = NomRechercheLieu(texte);
        // A text that is empty in search form keeps -1.
        if (!debut.isEmpty())
            ligne = sourceGns_->PremiereLigneCommencantPar(debut);
    } catch (const ErreurBase& e) {
        Journal("ChercherGns", e.texte());
    }
    // A miss falls back to the first atlas place, or to none on an empty list: a miss on 10 rows
    // gives row 0, and on 0 rows gives -1.
    AllerLigneGns(ligne >= 0 ? ligne : (lieuxGns_->rowCount() > 0 ? 0 : -1));
}

void TFmLieux::AllerLigneGns(int ligne)
{
    ChoisirLieuGns(ligne);
}

void TFmLieux::ChoisirLieuGns(int ligne)
{
    Choisir(Atlas(), ligne);
}

void TFmLieux::BtnGnsPremierClick()
{
    Commande(Atlas(), &CurseurGrille::Premier);
}

void TFmLieux::BtnGnsPrecedentClick()
{
    Commande(Atlas(), &CurseurGrille::Precedent);
}

void TFmLieux::BtnGnsSuivantClick()
{
    Commande(Atlas(), &CurseurGrille::Suivant);
}

void TFmLieux::BtnGnsDernierClick()
{
    Commande(Atlas(), &CurseurGrille::Dernier);
}

// ---------------------------------------------------------------- state and result

void TFmLieux::ActualiserBoutons()
{
    // One list is edited at a time; meanwhile everything else waits.
    const bool navigation = ouvert_ && Parcours();
    // A running deep search also freezes country changes and moves, while recherche_ itself stays
    // enabled whenever no list is being edited.
    const bool cherche = recherche_->EnCours();
    const bool libre = navigation && !cherche;
    cbPays_->setEnabled(libre);
    cbAtteindre_->setEnabled(libre);
    const int pays = cbPays_->currentIndex();
    btnsPays_[0]->setEnabled(libre && cbPays_->count() > 0);
    btnsPays_[1]->setEnabled(libre && pays > 0);
    // Previous needs a country before the current one and next a country after it; with no country
    // (-1), next stays on whenever there is at least one.
    btnsPays_[2]->setEnabled(libre && pays + 1 < cbPays_->count());
    btnsPays_[3]->setEnabled(libre && cbPays_->count() > 0);
    edAllerA_->setEnabled(libre);
    recherche_->setEnabled(navigation);

    const bool lieu = lieux_->Ligne() >= 0;
    // Own places can be inserted only when a country is selected (pays >= 0).
    ActiverNavigateur(btnsLieux_, libre, lieux_->rowCount() > 0, pays >= 0, lieu, lieux_->EnEdition());
    btnOk_->setEnabled(libre && lieu);

    const bool gnsOuvert = ouvert_ && !codeGns_.isEmpty();
    const bool lieuGns = lieuxGns_->Ligne() >= 0;
    edChercheGns_->setEnabled(libre && gnsOuvert);
    // The atlas buttons also need an open atlas; insertion there has no further condition.
    ActiverNavigateur(btnsGns_, libre && gnsOuvert, lieuxGns_->rowCount() > 0, true, lieuGns, lieuxGns_->EnEdition());
    btnOkGns_->setEnabled(libre && gnsOuvert && lieuGns);
}

// ---------------------------------------------------------------- atlas editing

void TFmLieux::BtnGnsInsererClick()
{
    Commande(Atlas(), &CurseurGrille::Inserer);
}

void TFmLieux::BtnGnsModifierClick()
{
    Commande(Atlas(), &CurseurGrille::Modifier);
}

bool TFmLieux::SaisirLieuGns(int colonne, const QString& valeur)
{
    Preparer();
    return Saisir(Atlas(), colonne, valeur);
}

bool TFmLieux::BtnGnsValiderClick()
{
    Preparer();
    // Posting an atlas row also needs an open atlas.
    if (!lieuxGns_->EnEdition() || codeGns_.isEmpty())
        return false;
    FermerEditeur(grilleGns_);
    return lieuxGns_->Valider();
}

void TFmLieux::BtnGnsAnnulerClick()
{
    Preparer();
    lieuxGns_->Annuler();
}

void TFmLieux::BtnGnsSupprimerClick()
{
    Commande(Atlas(), &CurseurGrille::Supprimer);
}

void TFmLieux::BtnOkClick()
{
    // This needs a current row and no list being edited, so an unsaved edit must be posted or
    // cancelled first.
    if (LieuCourant() >= 0 && Parcours())
        Accepter(LieuChoisi(Propres()));
}

void TFmLieux::BtnOkGnsClick()
{
    if (LieuGnsCourant() >= 0 && !codeGns_.isEmpty() && Parcours())
        Accepter(LieuChoisi(Atlas()));
}

void TFmLieux::Enregistrer()
{
    // This runs once per window, since accept, reject and close can each reach it.
    if (enregistre_)
        return;
    enregistre_ = true;
    recherche_->Stopper();
    const TFmReg reg;
    // Only the maximised state is kept: it is written when maximised and removed otherwise, and
    // the constructor reads it back.
    if (isMaximized())
        reg.EcrireBooleen(reg::CleRacine, reg::FmLieuWsMax, true);
    else
        reg.SupprimerValeur(reg::CleRacine, reg::FmLieuWsMax);
}

void TFmLieux::reject()
{
    // A refusal leaves the window open and saves nothing.
    if (!PeutFermerListes({lieux_, lieuxGns_}))
        return;
    Enregistrer();
    QDialog::reject();
}

void TFmLieux::closeEvent(QCloseEvent* e)
{
    // A refusal ignores the close event, so the window stays open with the edit in progress.
    if (!PeutFermerListes({lieux_, lieuxGns_})) {
        e->ignore();
        return;
    }
    Enregistrer();
    QDialog::closeEvent(e);
}

} // namespace kelvarinth
