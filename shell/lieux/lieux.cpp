#include "shell/lieux/lieux.h"

#include "data/calcfields.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/gnsbase.h"
#include "data/gnsnoms.h"
#include "data/mdastro.h"
#include "data/tablelieux.h"
#include "data/tablepays.h"
#include "settings/fmreg.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "shell/commun/saisie.h"
#include "shell/lieux/rechercheapprofondie.h"
#include "widgets/aide.h"
#include "widgets/fabriques.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <vector>

namespace kelvarinth {

namespace {

constexpr char TexteOk[] = "Implanter latitude et longitude dans les coordonnées natales";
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
    const QString c = chiffres.trimmed();
    if (c.size() != longueur || !std::all_of(c.begin(), c.end(), [](QChar ch) { return ch.isDigit(); }))
        return chiffres;
    return c.left(longueur - 2) + QStringLiteral("°") + c.right(2) + QLatin1Char('\'');
}

void Journal(const char* methode, const QString& texte)
{
    ErreurJournal(QStringLiteral("[TFmLieux.%1] ").arg(QString::fromLatin1(methode)) + texte);
}

// Editors of the own place grid: names and notes cut at 40 characters, digits only for
// the coordinates, "Vrai" / "Faux" for the two flags.
class DelegueLieux : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& i) const override
    {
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
void Navigateur(QPushButton* (&b)[9], const char* prefixe, QWidget* parent, QHBoxLayout* nav)
{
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
        b[i] = Bouton(parent, (QByteArray(prefixe) + boutons[i][0]).constData(), QString::fromUtf8(boutons[i][1]), QString::fromUtf8(boutons[i][2]));
        nav->addWidget(b[i]);
    }
    nav->addStretch();
}

// Moves while the list has places, inserts when it may, deletes and modifies the
// current place; posting and cancelling only while editing.
void ActiverNavigateur(QPushButton* const (&b)[9], bool libre, bool lignes, bool inserer, bool lieu, bool edition)
{
    for (int i = 0; i < 4; ++i)
        b[i]->setEnabled(libre && lignes);
    b[4]->setEnabled(libre && inserer);
    b[5]->setEnabled(libre && lieu);
    b[6]->setEnabled(libre && lieu);
    b[7]->setEnabled(edition);
    b[8]->setEnabled(edition);
}

// Reads more of a lazily read list until it holds the row or is whole.
void LireJusqua(QAbstractItemModel* m, int ligne)
{
    while (ligne >= m->rowCount() && m->canFetchMore({}))
        m->fetchMore({});
}

// An editor still open on the grid hands its value over first.
void FermerEditeur(QTableView* g)
{
    if (QWidget* f = QApplication::focusWidget(); f && g->isAncestorOf(f))
        g->setFocus();
}

// A value typed into one of the five columns both grids share (name, latitude, north,
// longitude, east): coordinates are checked at once and refused with the rule when out
// of range (message shown); the flags take "Vrai" or "Faux". False when refused.
bool SaisirChamp(int colonne, const QVariant& v, QString& nom, QString& latitude, QString& longitude, bool& nord,
                 bool& est)
{
    const QString t = v.toString().trimmed();
    switch (colonne) {
    case 0:
        nom = t.left(LongueurNomLieu);
        return true;
    case 1:
    case 3: {
        const QString erreur = colonne == 1 ? ErreurLatitude(t) : ErreurLongitude(t);
        if (!erreur.isEmpty()) {
            MessageJournal(erreur, TypeMessage::Avertissement, BoutonsMessage::Ok);
            return false;
        }
        (colonne == 1 ? latitude : longitude) = t;
        return true;
    }
    case 2:
    case 4: {
        bool b = false;
        if (v.typeId() == QMetaType::Bool)
            b = v.toBool();
        else if (t == QLatin1String(Vrai))
            b = true;
        else if (t != QLatin1String(Faux))
            return false;
        (colonne == 2 ? nord : est) = b;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------- edited lists

// What both lists' models share: the one row being edited or inserted is held aside
// (an inserted row shows at its place) until it is posted or dropped.
class ModeleEditable : public QAbstractTableModel {
public:
    explicit ModeleEditable(QObject* parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& p = {}) const override
    {
        return p.isValid() ? 0 : NombreSource() + (insertion_ ? 1 : 0);
    }

    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        if (i.isValid() && (ligneTampon_ < 0 || i.row() == ligneTampon_))
            f |= Qt::ItemIsEditable;
        return f;
    }

    // The row's key, -1 for the inserted row.
    qint64 Cle(int ligne) const
    {
        const int s = Source(ligne);
        return s < 0 ? -1 : CleSource(s);
    }
    int LigneTampon() const { return ligneTampon_; }
    bool Insertion() const { return insertion_; }
    qint64 CleTampon() const { return cleTampon_; }

    // Holds the row's record for editing.
    virtual void Editer(int ligne) = 0;
    // Drops the held record (an inserted row vanishes).
    void Abandonner()
    {
        if (ligneTampon_ < 0)
            return;
        const int ligne = ligneTampon_;
        if (insertion_) {
            beginRemoveRows({}, ligne, ligne);
            OublierTampon();
            endRemoveRows();
        } else {
            ligneTampon_ = -1;
            emit dataChanged(index(ligne, 0), index(ligne, columnCount() - 1));
        }
    }

    // Asked when a cell is typed into while browsing: starts editing that row.
    std::function<bool(int ligne)> demandeEdition;

protected:
    // Rows of the stored list, and a stored row's key.
    virtual int NombreSource() const = 0;
    virtual qint64 CleSource(int source) const = 0;

    void Tenir(int ligne, qint64 cle, bool insertion)
    {
        cleTampon_ = cle;
        ligneTampon_ = ligne;
        insertion_ = insertion;
    }
    void OublierTampon()
    {
        ligneTampon_ = -1;
        insertion_ = false;
    }
    // Source row of a shown row (-1 for the inserted one).
    int Source(int ligne) const
    {
        if (!insertion_ || ligne < ligneTampon_)
            return ligne;
        return ligne == ligneTampon_ ? -1 : ligne - 1;
    }
    int Vue(int source) const { return source + (insertion_ && source >= ligneTampon_ ? 1 : 0); }

    int ligneTampon_ = -1;

private:
    qint64 cleTampon_ = -1;
    bool insertion_ = false;
};

// The held record itself, of the list's place type.
template <typename T>
class ModeleTampon : public ModeleEditable {
public:
    explicit ModeleTampon(QObject* parent) : ModeleEditable(parent) {}

    bool setData(const QModelIndex& i, const QVariant& v, int role) override
    {
        if (!i.isValid() || role != Qt::EditRole)
            return false;
        if (ligneTampon_ < 0 && !(demandeEdition && demandeEdition(i.row())))
            return false;
        if (i.row() != ligneTampon_)
            return false;
        if (!Saisir(tampon_, i.column(), v))
            return false;
        emit dataChanged(index(i.row(), 0), index(i.row(), columnCount() - 1));
        return true;
    }

    // The row as a place (the held record for the row being edited or inserted).
    T LieuA(int ligne) const
    {
        if (ligne >= 0 && ligne == ligneTampon_)
            return tampon_;
        return LieuSource(Source(ligne));
    }
    const T& Tampon() const { return tampon_; }

    void Editer(int ligne) override
    {
        tampon_ = LieuA(ligne);
        Tenir(ligne, Cle(ligne), false);
    }
    void Inserer(int ligne, const T& l)
    {
        ligne = std::clamp(ligne, 0, NombreSource());
        beginInsertRows({}, ligne, ligne);
        tampon_ = l;
        Tenir(ligne, -1, true);
        endInsertRows();
    }

protected:
    // A stored row as a place (an empty one out of range).
    virtual T LieuSource(int source) const = 0;
    // A typed value into the held record; false when refused.
    virtual bool Saisir(T& l, int colonne, const QVariant& v) const = 0;

private:
    T tampon_;
};

// ---------------------------------------------------------------- own places

// The places of one country in key order, read lazily through a query model.
class ModeleLieux : public ModeleTampon<Lieu> {
public:
    enum Colonne { ColNom, ColLatitude, ColNord, ColLongitude, ColEst, ColNote, NombreColonnes };

    explicit ModeleLieux(QObject* parent) : ModeleTampon<Lieu>(parent), source_(new QSqlQueryModel(this))
    {
        connect(source_, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex&, int a, int b) { beginInsertRows({}, Vue(a), Vue(b)); });
        connect(source_, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        connect(source_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(source_, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    }

    // The places of a country. Throws ErreurBase.
    void Charger(const TableLieux& t, const QString& idPays)
    {
        OublierTampon();
        source_->setQuery(t.Liste(idPays));
    }
    void Vider()
    {
        OublierTampon();
        source_->clear();
    }

    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : NombreColonnes; }
    bool canFetchMore(const QModelIndex& p) const override { return !p.isValid() && source_->canFetchMore(); }
    void fetchMore(const QModelIndex& p) override
    {
        if (!p.isValid())
            source_->fetchMore();
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const char* const titres[] = {"Nom", "Latitude", "Nord", "Longitude", "Est", "Note"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < NombreColonnes)
            return QString::fromLatin1(titres[section]);
        return QAbstractTableModel::headerData(section, o, role);
    }

    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const Lieu l = LieuA(i.row());
        switch (i.column()) {
        case ColNom: return l.Nom;
        case ColLatitude: return l.Latitude;
        case ColNord: return Booleen(l.LatNord);
        case ColLongitude: return l.Longitude;
        case ColEst: return Booleen(l.LongEst);
        case ColNote: return l.Note;
        default: return {};
        }
    }

protected:
    int NombreSource() const override { return source_->rowCount(); }
    qint64 CleSource(int s) const override { return source_->data(source_->index(s, TableLieux::ColCle)).toLongLong(); }
    Lieu LieuSource(int s) const override
    {
        Lieu l;
        if (s < 0 || s >= source_->rowCount())
            return l;
        const auto v = [this, s](int c) { return source_->data(source_->index(s, c)); };
        l.Nom = LitTexte(v(TableLieux::ColNom));
        l.Latitude = LitTexte(v(TableLieux::ColLatitude));
        l.LatNord = LitLogique(v(TableLieux::ColLatNord));
        l.Longitude = LitTexte(v(TableLieux::ColLongitude));
        l.LongEst = LitLogique(v(TableLieux::ColLongEst));
        l.Note = LitTexte(v(TableLieux::ColNote));
        return l;
    }
    bool Saisir(Lieu& l, int colonne, const QVariant& v) const override
    {
        if (colonne != ColNote)
            return SaisirChamp(colonne, v, l.Nom, l.Latitude, l.Longitude, l.LatNord, l.LongEst);
        l.Note = v.toString().trimmed().left(LongueurNoteLieu);
        return true;
    }

private:
    QSqlQueryModel* source_;
};

// ---------------------------------------------------------------- atlas places

// The atlas places of one country in the listing order (CODEPAYS, NOM), read by blocks
// as the grid asks for them: a country of 30 000 places is never read whole. The key
// of a place is its NUM.
class ModeleLieuxGns : public ModeleTampon<LieuGns> {
public:
    explicit ModeleLieuxGns(QObject* parent) : ModeleTampon<LieuGns>(parent) {}
    static constexpr int TailleBloc = 256;
    static constexpr int BlocsGardes = 64;

    // Throws ErreurBase.
    void Ouvrir(const QSqlDatabase& db, const QString& code)
    {
        beginResetModel();
        table_.reset();
        blocs_.clear();
        total_ = 0;
        OublierTampon();
        try {
            TableLieuxGns t(db, code);
            total_ = t.Nombre();
            table_.emplace(std::move(t));
        } catch (...) {
            endResetModel();
            throw;
        }
        endResetModel();
    }
    void Fermer()
    {
        beginResetModel();
        table_.reset();
        blocs_.clear();
        total_ = 0;
        OublierTampon();
        endResetModel();
    }
    bool EstOuvert() const { return table_.has_value(); }

    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 5; }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const char* const titres[] = {"NOM", "LATIT", "LATNORD", "LONGT", "LONGEST"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 5)
            return QString::fromLatin1(titres[section]);
        return QAbstractTableModel::headerData(section, o, role);
    }

    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const LieuGns l = LieuA(i.row());
        // Shown as the person card shows coordinates (48°51' N 002°20' E); edited as
        // stored (digits, "Vrai" / "Faux").
        const bool affiche = role == Qt::DisplayRole;
        switch (i.column()) {
        case 0: return l.nom;
        case 1: return affiche ? CoordonneeAffichee(l.latitude, 4) : l.latitude;
        case 2: return affiche ? QString(l.latNord ? QStringLiteral("N") : QStringLiteral("S")) : Booleen(l.latNord);
        case 3: return affiche ? CoordonneeAffichee(l.longitude, 5) : l.longitude;
        case 4: return affiche ? QString(l.longEst ? QStringLiteral("E") : QStringLiteral("O")) : Booleen(l.longEst);
        default: return {};
        }
    }

    // Row of the first place whose name starts with the text (the atlas compares names
    // ignoring case), through the order index; -1 when none does. Throws ErreurBase.
    int PremiereLigneCommencantPar(const QString& debut) const
    {
        return EstOuvert() ? table_->RangPremierCommencantPar(debut) : -1;
    }
    // Rank of a place in the listing order. Throws ErreurBase.
    int Rang(const QString& nom, qint64 num) const
    {
        return EstOuvert() ? table_->Rang(nom, num) : -1;
    }

protected:
    int NombreSource() const override { return total_; }
    qint64 CleSource(int s) const override { return LigneSource(s).num; }
    LieuGns LieuSource(int s) const override { return LigneSource(s).lieu; }
    bool Saisir(LieuGns& l, int colonne, const QVariant& v) const override
    {
        return SaisirChamp(colonne, v, l.nom, l.latitude, l.longitude, l.latNord, l.longEst);
    }

private:
    using LigneGns = TableLieuxGns::Ligne;

    LigneGns LigneSource(int ligne) const
    {
        if (ligne < 0 || ligne >= total_)
            return {};
        const std::vector<LigneGns>& b = Bloc(ligne / TailleBloc);
        const auto k = static_cast<size_t>(ligne % TailleBloc);
        return k < b.size() ? b[k] : LigneGns{};
    }

    const std::vector<LigneGns>& Bloc(int n) const
    {
        auto it = blocs_.constFind(n);
        if (it != blocs_.constEnd())
            return *it;
        if (blocs_.size() >= BlocsGardes)
            blocs_.clear();
        std::vector<LigneGns> b;
        try {
            if (table_)
                b = table_->Lignes(n * TailleBloc, TailleBloc);
        } catch (const ErreurBase& e) {
            Journal("DbGridGns", e.texte());
        }
        return *blocs_.insert(n, std::move(b));
    }

    std::optional<TableLieuxGns> table_;
    int total_ = 0;
    mutable QHash<int, std::vector<LigneGns>> blocs_;
};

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
    auto* lblTexte = new QLabel(texte_, this);
    lblTexte->setObjectName(QStringLiteral("LblRecherche"));
    lblTexte->setTextInteractionFlags(Qt::TextSelectableByMouse);
    haut->addWidget(lblTexte, 0, 1, 1, 6);
    auto* lblPays = new QLabel(QStringLiteral("Pays"), this);
    haut->addWidget(lblPays, 1, 0);
    cbPays_ = new QComboBox(this);
    cbPays_->setObjectName(QStringLiteral("CbPays"));
    cbPays_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbPays_->setMinimumContentsLength(30);
    lblPays->setBuddy(cbPays_);
    haut->addWidget(cbPays_, 1, 1);
    btnsPays_[0] = Bouton(this, "BtnPaysPremier", QStringLiteral("|<"), QStringLiteral("Premier pays"));
    btnsPays_[1] = Bouton(this, "BtnPaysPrecedent", QStringLiteral("<"), QStringLiteral("Pays précédent"));
    btnsPays_[2] = Bouton(this, "BtnPaysSuivant", QStringLiteral(">"), QStringLiteral("Pays suivant"));
    btnsPays_[3] = Bouton(this, "BtnPaysDernier", QStringLiteral(">|"), QStringLiteral("Dernier pays"));
    for (int i = 0; i < 4; ++i) {
        btnsPays_[i]->setMaximumWidth(btnsPays_[i]->fontMetrics().horizontalAdvance(QStringLiteral(">|")) + 24);
        haut->addWidget(btnsPays_[i], 1, 2 + i);
    }
    auto* atteindre = new QHBoxLayout;
    auto* lblAtteindre = new QLabel(QStringLiteral("Atteindre"), this);
    cbAtteindre_ = new QComboBox(this);
    cbAtteindre_->setObjectName(QStringLiteral("CbAtteindre"));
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
    lieux_ = new ModeleLieux(this);
    grille_ = GrilleEditable("DbGridLieux", lieux_, pg);
    const QFontMetrics fm = grille_->fontMetrics();
    // Room for a whole 40-character name.
    const int largeurNom = fm.horizontalAdvance(QStringLiteral("SAINT-REMY-EN-BOUZEMONT-SAINT-GENEST-ET-")) + 12;
    grille_->setColumnWidth(0, largeurNom);
    for (int c : {1, 2, 3, 4})
        grille_->setColumnWidth(c, fm.horizontalAdvance(QStringLiteral("Longitude")) + 16);
    v->addWidget(grille_, 1);
    auto* nav = new QHBoxLayout;
    Navigateur(btnsLieux_, "Btn", pg, nav);
    v->addLayout(nav);
    recherche_ = new RechercheApprofondie(pg);
    recherche_->DefinirListe(grille_, ModeleLieux::ColNom);
    recherche_->DefinirTexte(texte_);
    v->addWidget(recherche_);
    lblLieu_ = new QLabel(pg);
    lblLieu_->setObjectName(QStringLiteral("LblLieu"));
    v->addWidget(lblLieu_);
    btnOk_ = new QPushButton(QString::fromUtf8(TexteOk), pg);
    btnOk_->setObjectName(QStringLiteral("BtnOk"));
    btnOk_->setAutoDefault(false);
    v->addWidget(btnOk_);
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
    edChercheGns_->setMaxLength(LongueurNomGnsMax);
    lblCherche->setBuddy(edChercheGns_);
    cherche->addWidget(lblCherche);
    cherche->addWidget(edChercheGns_, 1);
    vg->addLayout(cherche);
    lieuxGns_ = new ModeleLieuxGns(this);
    grilleGns_ = GrilleEditable("DbGridGns", lieuxGns_, pgGns);
    grilleGns_->setColumnWidth(0, largeurNom);
    for (int c : {1, 2, 3})
        grilleGns_->setColumnWidth(c, fm.horizontalAdvance(QStringLiteral("LATNORD")) + 24);
    vg->addWidget(grilleGns_, 1);
    auto* navGns = new QHBoxLayout;
    Navigateur(btnsGns_, "BtnGns", pgGns, navGns);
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
    btnAbandon_ = Bouton(this, "BtnAbandon", QStringLiteral("Abandon"), QStringLiteral("Fermer et ignorer les résultats"));
    bas->addWidget(aide);
    bas->addStretch();
    bas->addWidget(btnAbandon_);
    l->addLayout(bas);
    resize(900, 600);

    ChargerPays();

    connect(cbPays_, &QComboBox::currentIndexChanged, this, [this] { ChoisirPays(cbPays_->currentData().toString()); });
    connect(btnsPays_[0], &QPushButton::clicked, this, &TFmLieux::BtnPaysPremierClick);
    connect(btnsPays_[1], &QPushButton::clicked, this, &TFmLieux::BtnPaysPrecedentClick);
    connect(btnsPays_[2], &QPushButton::clicked, this, &TFmLieux::BtnPaysSuivantClick);
    connect(btnsPays_[3], &QPushButton::clicked, this, &TFmLieux::BtnPaysDernierClick);
    connect(cbAtteindre_, &QComboBox::activated, this, [this](int i) {
        if (i > 0)
            Atteindre(cbAtteindre_->itemText(i));
    });
    connect(edAllerA_, &QLineEdit::textEdited, this, &TFmLieux::AllerA);
    connect(edAllerA_, &QLineEdit::editingFinished, edAllerA_, &QLineEdit::clear);
    connect(edChercheGns_, &QLineEdit::textEdited, this, &TFmLieux::ChercherGns);
    connect(grille_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { ChoisirLieu(i.row()); });
    connect(grilleGns_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { ChoisirLieuGns(i.row()); });
    connect(lieux_, &QAbstractItemModel::dataChanged, this, [this] { ChoisirLieu(LieuCourant()); });
    connect(grille_, &QTableView::doubleClicked, this, [this] {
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
    connect(lieuxGns_, &QAbstractItemModel::dataChanged, this, [this] { ChoisirLieuGns(LieuGnsCourant()); });
    // A grid positioned while its page was hidden scrolls to its current place when shown.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        QTableView* g = page == 0 ? grille_ : grilleGns_;
        if (g->currentIndex().isValid())
            g->scrollTo(g->currentIndex(), page == 0 ? QAbstractItemView::EnsureVisible : QAbstractItemView::PositionAtTop);
    });
    connect(btnAbandon_, &QPushButton::clicked, this, &TFmLieux::reject);
    connect(aide, &QPushButton::clicked, this, [] { OuvrirAide(AideLieux); });
    connect(recherche_, &RechercheApprofondie::Commence, this, &TFmLieux::ActualiserBoutons);
    connect(recherche_, &RechercheApprofondie::Termine, this, &TFmLieux::ActualiserBoutons);
    lieux_->demandeEdition = [this](int ligne) {
        return DemanderEdition(Propres(), ligne, &TFmLieux::BtnModifierClick);
    };
    lieuxGns_->demandeEdition = [this](int ligne) {
        return !codeGns_.isEmpty() && DemanderEdition(Atlas(), ligne, &TFmLieux::BtnGnsModifierClick);
    };

    // Navigation waits for the opening step, which runs once the window is drawn.
    timerOuverture_ = new QTimer(this);
    timerOuverture_->setSingleShot(true);
    timerOuverture_->setInterval(10);
    connect(timerOuverture_, &QTimer::timeout, this, &TFmLieux::TimerOuvertureTimer);
    ActualiserBoutons();

    if (TFmReg().LireBooleen(reg::CleRacine, reg::FmLieuWsMax, false))
        setWindowState(windowState() | Qt::WindowMaximized);
}

TFmLieux::~TFmLieux() = default;

void TFmLieux::ChargerPays()
{
    QSignalBlocker b(cbPays_);
    cbPays_->clear();
    try {
        for (const TablePays::Ligne& p : TablePays(md_).Liste()) {
            cbPays_->addItem(p.Nom + (p.Anglais.isEmpty() ? QString() : QStringLiteral(" - ") + p.Anglais), p.IdPays);
            cbPays_->setItemData(cbPays_->count() - 1, p.IdGNS, Qt::UserRole + 1);
            cbPays_->setItemData(cbPays_->count() - 1, p.Nom, Qt::UserRole + 2);
        }
    } catch (const ErreurBase& e) {
        Journal("FormCreate", e.texte());
    }
    cbPays_->setCurrentIndex(-1);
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
    if (ouvert_)
        return;
    timerOuverture_->stop();
    ouvert_ = true;
    // An unknown or missing country selects none: no country is handed back for it.
    const int i = idPaysInitial_.isEmpty() ? -1 : cbPays_->findData(idPaysInitial_);
    {
        QSignalBlocker b(cbPays_);
        cbPays_->setCurrentIndex(i);
    }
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
    return grille_->currentIndex().row();
}

int TFmLieux::LieuGnsCourant() const
{
    Preparer();
    return grilleGns_->currentIndex().row();
}

QString TFmLieux::NomLieu(int ligne) const
{
    Preparer();
    return lieux_->LieuA(ligne).Nom;
}

QString TFmLieux::NomLieuGns(int ligne) const
{
    Preparer();
    return lieuxGns_->LieuA(ligne).nom;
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
    if (!ouvert_) {
        idPaysInitial_ = idPays;
        TimerOuvertureTimer();
        return;
    }
    if (!Parcours())
        return;
    if (cbPays_->currentData().toString() != idPays || idPays.isEmpty()) {
        QSignalBlocker b(cbPays_);
        cbPays_->setCurrentIndex(idPays.isEmpty() ? -1 : cbPays_->findData(idPays));
    }
    recherche_->Stopper();
    ChargerLieux();
    AllerA(texte_);
    OuvrirGns();
    ActualiserBoutons();
}

void TFmLieux::BtnPaysPremierClick()
{
    Preparer();
    if (cbPays_->count() > 0)
        cbPays_->setCurrentIndex(0);
}

void TFmLieux::BtnPaysPrecedentClick()
{
    Preparer();
    if (cbPays_->currentIndex() > 0)
        cbPays_->setCurrentIndex(cbPays_->currentIndex() - 1);
}

void TFmLieux::BtnPaysSuivantClick()
{
    Preparer();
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

TFmLieux::Liste TFmLieux::Propres()
{
    return {lieux_, grille_, etat_, &TFmLieux::ChoisirLieu, &TFmLieux::ChoisirLieu};
}

TFmLieux::Liste TFmLieux::Atlas()
{
    return {lieuxGns_, grilleGns_, etatGns_, &TFmLieux::AllerLigneGns, &TFmLieux::ChoisirLieuGns};
}

void TFmLieux::Deplacer(const Liste& l, Deplacement d)
{
    Preparer();
    if (!Parcours())
        return;
    const int courant = l.grille->currentIndex().row();
    int ligne = 0;
    switch (d) {
    case Deplacement::Premier: break;
    case Deplacement::Precedent: ligne = courant - 1; break;
    case Deplacement::Suivant:
        ligne = courant + 1;
        LireJusqua(l.modele, ligne);
        break;
    case Deplacement::Dernier:
        while (l.modele->canFetchMore({}))
            l.modele->fetchMore({});
        ligne = l.modele->rowCount() - 1;
        break;
    }
    if (ligne >= 0 && ligne < l.modele->rowCount())
        (this->*l.aller)(ligne);
}

bool TFmLieux::DemanderEdition(const Liste& l, int ligne, void (TFmLieux::*modifier)())
{
    if (!Parcours() || ligne < 0)
        return false;
    (this->*l.choisir)(ligne);
    // The user's editor is already open on the cell: no second one.
    ouvrirEditeur_ = false;
    (this->*modifier)();
    ouvrirEditeur_ = true;
    return l.etat == Etat::Edition;
}

void TFmLieux::Modifier(const Liste& l)
{
    const int ligne = l.grille->currentIndex().row();
    if (!Parcours() || ligne < 0)
        return;
    recherche_->Stopper();
    l.modele->Editer(ligne);
    l.etat = Etat::Edition;
    EtatListeModifie(l);
}

void TFmLieux::Commencer(const Liste& l, int ligne)
{
    l.etat = Etat::Insertion;
    (this->*l.aller)(ligne);
    EtatListeModifie(l);
}

bool TFmLieux::Saisir(const Liste& l, int colonne, const QString& valeur)
{
    const int ligne = l.etat == Etat::Parcours ? l.grille->currentIndex().row() : l.modele->LigneTampon();
    if (ligne < 0)
        return false;
    return l.modele->setData(l.modele->index(ligne, colonne), valeur, Qt::EditRole);
}

void TFmLieux::Annuler(const Liste& l)
{
    if (l.etat == Etat::Parcours)
        return;
    const int ligne = l.modele->LigneTampon();
    const bool insertion = l.etat == Etat::Insertion;
    l.modele->Abandonner();
    l.etat = Etat::Parcours;
    (this->*l.aller)(insertion ? std::min(ligne, l.modele->rowCount() - 1) : ligne);
    EtatListeModifie(l);
}

int TFmLieux::LigneASupprimer(const Liste& l)
{
    const int ligne = l.grille->currentIndex().row();
    if (!Parcours() || ligne < 0)
        return -1;
    if (MessageJournal(QStringLiteral("Supprimer le lieu ?"), TypeMessage::Confirmation, BoutonsMessage::OuiNon)
        != ReponseMessage::Oui)
        return -1;
    return ligne;
}

void TFmLieux::Revenir(const Liste& l, int ligne)
{
    LireJusqua(l.modele, ligne);
    const int n = l.modele->rowCount();
    (this->*l.aller)(n > 0 ? std::clamp(ligne, 0, n - 1) : -1);
}

void TFmLieux::EtatListeModifie(const Liste& l)
{
    if (l.etat == Etat::Parcours) {
        l.grille->setEditTriggers(DeclencheursParcours);
    } else {
        const int ligne = l.modele->LigneTampon();
        const int colonne =
            l.etat == Etat::Insertion ? ModeleLieux::ColLatitude : std::max(l.grille->currentIndex().column(), 0);
        if (isVisible() && ouvrirEditeur_ && ligne >= 0) {
            l.grille->setCurrentIndex(l.modele->index(ligne, colonne));
            l.grille->setFocus();
            l.grille->edit(l.modele->index(ligne, colonne));
        }
        // Set after the first editor is open, so that moving to it does not open a second.
        l.grille->setEditTriggers(QAbstractItemView::AllEditTriggers);
    }
    ActualiserBoutons();
}

void TFmLieux::Accepter(const Resultat& r)
{
    resultat_ = r;
    Enregistrer();
    accept();
}

// ---------------------------------------------------------------- own places

void TFmLieux::ChargerLieux()
{
    const QString pays = PaysCourant();
    try {
        if (pays.isEmpty())
            lieux_->Vider();
        else
            lieux_->Charger(TableLieux(md_), pays);
    } catch (const ErreurBase& e) {
        Journal("ChargerLieux", e.texte());
        lieux_->Vider();
    }
}

void TFmLieux::AllerA(const QString& texte)
{
    Preparer();
    if (!Parcours())
        return;
    if (lieux_->rowCount() == 0) {
        ChoisirLieu(-1);
        return;
    }
    // Names are stored upper case, in the list's order: the place is the first name not
    // below the text; it is taken when it starts with the text, else the first place.
    const QString cherche = texte.trimmed().toUpper();
    int ligne = 0;
    if (!cherche.isEmpty()) {
        try {
            ligne = TableLieux(md_).NombreAvantNom(PaysCourant(), cherche);
        } catch (const ErreurBase& e) {
            Journal("EdAllerAChange", e.texte());
        }
        LireJusqua(lieux_, ligne);
        if (ligne >= lieux_->rowCount() || !NomLieu(ligne).startsWith(cherche))
            ligne = 0;
    }
    ChoisirLieu(ligne);
}

void TFmLieux::ChoisirLieu(int ligne)
{
    if (ligne >= lieux_->rowCount())
        ligne = lieux_->rowCount() - 1;
    if (grille_->currentIndex().row() != ligne || ligne < 0) {
        QSignalBlocker b(grille_->selectionModel());
        const QModelIndex i = lieux_->index(ligne, std::max(grille_->currentIndex().column(), 0));
        grille_->setCurrentIndex(i);
        if (ligne >= 0) {
            grille_->selectRow(ligne);
            grille_->scrollTo(i);
        } else {
            grille_->clearSelection();
        }
    }
    if (ligne < 0) {
        lblLieu_->clear();
    } else {
        const Lieu l = lieux_->LieuA(ligne);
        lblLieu_->setText(Nomlatlong(l.Nom, l.Latitude, l.Longitude, l.LatNord, l.LongEst));
    }
    ActualiserBoutons();
}

void TFmLieux::BtnPremierClick()
{
    Deplacer(Propres(), Deplacement::Premier);
}

void TFmLieux::BtnPrecedentClick()
{
    Deplacer(Propres(), Deplacement::Precedent);
}

void TFmLieux::BtnSuivantClick()
{
    Deplacer(Propres(), Deplacement::Suivant);
}

void TFmLieux::BtnDernierClick()
{
    Deplacer(Propres(), Deplacement::Dernier);
}

void TFmLieux::BtnInsererClick()
{
    Preparer();
    if (!Parcours() || PaysCourant().isEmpty())
        return;
    recherche_->Stopper();
    // A new place is north and east and takes the search text as its name.
    Lieu l = md_.NouveauLieu();
    l.Nom = texte_.toUpper().left(LongueurNomLieu);
    l.LatNord = true;
    l.LongEst = true;
    l.IdPays = PaysCourant();
    const int ligne = std::max(LieuCourant(), 0);
    lieux_->Inserer(ligne, l);
    Commencer(Propres(), ligne);
}

void TFmLieux::BtnModifierClick()
{
    Preparer();
    Modifier(Propres());
}

bool TFmLieux::SaisirLieu(int colonne, const QString& valeur)
{
    Preparer();
    return Saisir(Propres(), colonne, valeur);
}

bool TFmLieux::BtnValiderClick()
{
    Preparer();
    if (etat_ == Etat::Parcours)
        return false;
    FermerEditeur(grille_);
    Lieu l = lieux_->Tampon();
    l.Nom = l.Nom.trimmed();
    l.IdPays = PaysCourant();
    QString erreur = l.Nom.isEmpty() ? QStringLiteral("Le nom du lieu est obligatoire.") : ErreurLatitude(l.Latitude);
    if (erreur.isEmpty())
        erreur = ErreurLongitude(l.Longitude);
    if (!erreur.isEmpty()) {
        MessageJournal(erreur, TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    }
    TableLieux table(md_);
    try {
        // Upper case, duplicate key message.
        const bool ok = etat_ == Etat::Insertion ? table.Ajoute(l) : table.Modifie(lieux_->CleTampon(), l);
        if (!ok)
            return false;
    } catch (const ErreurBase& e) {
        Journal("DbGridLieuxPost", e.texte());
        return false;
    }
    etat_ = Etat::Parcours;
    ChargerLieux();
    // Back on the posted place: its rank in the key order.
    int ligne = 0;
    try {
        ligne = table.Rang(l);
    } catch (const ErreurBase& e) {
        Journal("DbGridLieuxPost", e.texte());
    }
    Revenir(Propres(), ligne);
    EtatListeModifie(Propres());
    return true;
}

void TFmLieux::BtnAnnulerClick()
{
    Preparer();
    Annuler(Propres());
}

void TFmLieux::BtnSupprimerClick()
{
    Preparer();
    const int ligne = LigneASupprimer(Propres());
    if (ligne < 0)
        return;
    recherche_->Stopper();
    try {
        TableLieux(md_).Supprime(lieux_->Cle(ligne));
    } catch (const ErreurBase& e) {
        Journal("DbGridLieuxDelete", e.texte());
        return;
    }
    ChargerLieux();
    Revenir(Propres(), ligne);
}

bool TFmLieux::AjouterLieu(const QString& nom, const QString& latitude, const QString& longitude, bool nord, bool est)
{
    Preparer();
    if (!Parcours())
        return false;
    BtnInsererClick();
    if (etat_ != Etat::Insertion)
        return false;
    const bool saisi = (nom.trimmed().isEmpty() || SaisirLieu(ModeleLieux::ColNom, nom))
                       && SaisirLieu(ModeleLieux::ColLatitude, latitude) && SaisirLieu(ModeleLieux::ColLongitude, longitude)
                       && SaisirLieu(ModeleLieux::ColNord, Booleen(nord)) && SaisirLieu(ModeleLieux::ColEst, Booleen(est));
    if (saisi && BtnValiderClick())
        return true;
    BtnAnnulerClick();
    return false;
}

// ---------------------------------------------------------------- atlas places

void TFmLieux::OuvrirGns()
{
    // Only this country's atlas list: a country without a code, or whose table is
    // missing, shows an empty list.
    codeGns_.clear();
    lieuxGns_->Fermer();
    {
        QSignalBlocker b(cbPaysGns_);
        cbPaysGns_->setCurrentIndex(-1);
    }
    const QString code = cbPays_->currentIndex() < 0 ? QString() : cbPays_->currentData(Qt::UserRole + 1).toString();
    if (!gns_ || !gns_->Ouverte()) {
        lblGns_->setText(QStringLiteral("Base GNS non disponible : la recherche porte sur les lieux Kelvarinth."));
    } else if (code.isEmpty()) {
        lblGns_->setText(cbPays_->currentIndex() < 0 ? QString() : QStringLiteral("Ce pays n'a pas de code GNS."));
    } else {
        {
            QSignalBlocker b(cbPaysGns_);
            cbPaysGns_->setCurrentIndex(cbPaysGns_->findData(code));
        }
        bool ouvert = false;
        if (gns_->OuvreTableLieux(code)) {
            try {
                lieuxGns_->Ouvrir(gns_->Base(), code);
                ouvert = true;
            } catch (const ErreurBase& e) {
                Journal("OuvrirGns", e.texte());
            }
        }
        if (ouvert) {
            codeGns_ = code;
            lblGns_->setText(QStringLiteral("Code GNS : ") + code);
        } else {
            lblGns_->setText(QStringLiteral("Les lieux GNS de ce pays ne sont pas installés."));
        }
    }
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
        if (!debut.isEmpty())
            ligne = lieuxGns_->PremiereLigneCommencantPar(debut);
    } catch (const ErreurBase& e) {
        Journal("ChercherGns", e.texte());
    }
    AllerLigneGns(ligne >= 0 ? ligne : (lieuxGns_->rowCount() > 0 ? 0 : -1));
}

void TFmLieux::AllerLigneGns(int ligne)
{
    QSignalBlocker b(grilleGns_->selectionModel());
    const QModelIndex i = lieuxGns_->index(ligne, 0);
    grilleGns_->setCurrentIndex(i);
    if (ligne >= 0) {
        grilleGns_->selectRow(ligne);
        grilleGns_->scrollTo(i, QAbstractItemView::PositionAtTop);
    } else {
        grilleGns_->clearSelection();
    }
    b.unblock();
    ChoisirLieuGns(ligne);
}

void TFmLieux::ChoisirLieuGns(int ligne)
{
    if (ligne >= lieuxGns_->rowCount())
        ligne = lieuxGns_->rowCount() - 1;
    if (grilleGns_->currentIndex().row() != ligne) {
        QSignalBlocker b(grilleGns_->selectionModel());
        grilleGns_->setCurrentIndex(lieuxGns_->index(ligne, 0));
        if (ligne >= 0)
            grilleGns_->selectRow(ligne);
    }
    if (ligne < 0) {
        lblLieuGns_->clear();
    } else {
        const LieuGns g = lieuxGns_->LieuA(ligne);
        lblLieuGns_->setText(Nomlatlong(g.nom, g.latitude, g.longitude, g.latNord, g.longEst));
    }
    ActualiserBoutons();
}

void TFmLieux::BtnGnsPremierClick()
{
    Deplacer(Atlas(), Deplacement::Premier);
}

void TFmLieux::BtnGnsPrecedentClick()
{
    Deplacer(Atlas(), Deplacement::Precedent);
}

void TFmLieux::BtnGnsSuivantClick()
{
    Deplacer(Atlas(), Deplacement::Suivant);
}

void TFmLieux::BtnGnsDernierClick()
{
    Deplacer(Atlas(), Deplacement::Dernier);
}

// ---------------------------------------------------------------- state and result

void TFmLieux::ActualiserBoutons()
{
    // One list is edited at a time; meanwhile everything else waits.
    const bool navigation = ouvert_ && Parcours();
    const bool cherche = recherche_->EnCours();
    const bool libre = navigation && !cherche;
    cbPays_->setEnabled(libre);
    cbAtteindre_->setEnabled(libre);
    const int pays = cbPays_->currentIndex();
    btnsPays_[0]->setEnabled(libre && cbPays_->count() > 0);
    btnsPays_[1]->setEnabled(libre && pays > 0);
    btnsPays_[2]->setEnabled(libre && pays + 1 < cbPays_->count());
    btnsPays_[3]->setEnabled(libre && cbPays_->count() > 0);
    edAllerA_->setEnabled(libre);
    recherche_->setEnabled(navigation);

    const bool lieu = grille_->currentIndex().row() >= 0;
    ActiverNavigateur(btnsLieux_, libre, lieux_->rowCount() > 0, pays >= 0, lieu, etat_ != Etat::Parcours);
    btnOk_->setEnabled(libre && lieu);

    const bool gnsOuvert = ouvert_ && !codeGns_.isEmpty();
    const bool lieuGns = grilleGns_->currentIndex().row() >= 0;
    edChercheGns_->setEnabled(libre && gnsOuvert);
    ActiverNavigateur(btnsGns_, libre && gnsOuvert, lieuxGns_->rowCount() > 0, true, lieuGns,
                      etatGns_ != Etat::Parcours);
    btnOkGns_->setEnabled(libre && gnsOuvert && lieuGns);
}

// ---------------------------------------------------------------- atlas editing

void TFmLieux::BtnGnsInsererClick()
{
    Preparer();
    if (!Parcours() || codeGns_.isEmpty())
        return;
    recherche_->Stopper();
    LieuGns l;
    l.nom = NomRechercheLieu(texte_).left(LongueurNomGnsMax);
    l.latNord = true;
    l.longEst = true;
    l.codePays = codeGns_;
    const int ligne = std::max(LieuGnsCourant(), 0);
    lieuxGns_->Inserer(ligne, l);
    Commencer(Atlas(), ligne);
}

void TFmLieux::BtnGnsModifierClick()
{
    Preparer();
    if (!codeGns_.isEmpty())
        Modifier(Atlas());
}

bool TFmLieux::SaisirLieuGns(int colonne, const QString& valeur)
{
    Preparer();
    return Saisir(Atlas(), colonne, valeur);
}

bool TFmLieux::BtnGnsValiderClick()
{
    Preparer();
    if (etatGns_ == Etat::Parcours || codeGns_.isEmpty())
        return false;
    FermerEditeur(grilleGns_);
    LieuGns l = lieuxGns_->Tampon();
    // Atlas names take the atlas form ("Saint-Étienne" -> "ST ETIENNE") and follow the
    // update's rule: letters, digits and blanks only.
    const NomGns nom = NormaliseNomGns(NomRechercheLieu(l.nom));
    QString erreur;
    if (nom.etat != EtatNomGns::Accepte)
        erreur = QStringLiteral("Nom de lieu GNS refusé : de 1 à %1 lettres, chiffres ou blancs.").arg(LongueurNomGnsMax);
    else if ((erreur = ErreurLatitude(l.latitude)).isEmpty())
        erreur = ErreurLongitude(l.longitude);
    if (!erreur.isEmpty()) {
        MessageJournal(erreur, TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    }
    l.nom = nom.nom;
    qint64 num = lieuxGns_->CleTampon();
    try {
        TableLieuxGns table(gns_->Base(), codeGns_);
        if (etatGns_ == Etat::Insertion)
            num = table.Ajoute(l);
        else
            table.Modifie(num, l);
    } catch (const ErreurBase& e) {
        if (e.nature() == NatureErreurBase::ViolationCle)
            MessageJournal(MessageCleDupliquee(Curseur::TbLieu), TypeMessage::Avertissement, BoutonsMessage::Ok);
        else
            Journal("DbGridGnsPost", e.texte());
        return false;
    }
    etatGns_ = Etat::Parcours;
    int ligne = 0;
    try {
        lieuxGns_->Ouvrir(gns_->Base(), codeGns_);
        ligne = lieuxGns_->Rang(l.nom, num);
    } catch (const ErreurBase& e) {
        Journal("DbGridGnsPost", e.texte());
    }
    Revenir(Atlas(), ligne);
    EtatListeModifie(Atlas());
    return true;
}

void TFmLieux::BtnGnsAnnulerClick()
{
    Preparer();
    Annuler(Atlas());
}

void TFmLieux::BtnGnsSupprimerClick()
{
    Preparer();
    if (codeGns_.isEmpty())
        return;
    const int ligne = LigneASupprimer(Atlas());
    if (ligne < 0)
        return;
    try {
        TableLieuxGns(gns_->Base(), codeGns_).Supprime(lieuxGns_->Cle(ligne));
        lieuxGns_->Ouvrir(gns_->Base(), codeGns_);
    } catch (const ErreurBase& e) {
        Journal("DbGridGnsDelete", e.texte());
        return;
    }
    Revenir(Atlas(), ligne);
}

void TFmLieux::BtnOkClick()
{
    const int r = LieuCourant();
    if (r < 0 || !Parcours())
        return;
    const Lieu l = lieux_->LieuA(r);
    Accepter({PaysCourant(), l.Nom, l.Latitude, l.Longitude, l.LatNord, l.LongEst});
}

void TFmLieux::BtnOkGnsClick()
{
    const int r = LieuGnsCourant();
    if (r < 0 || codeGns_.isEmpty() || !Parcours())
        return;
    const LieuGns g = lieuxGns_->LieuA(r);
    Accepter({PaysCourant(), g.nom, g.latitude, g.longitude, g.latNord, g.longEst});
}

bool TFmLieux::PeutFermer()
{
    if (Parcours())
        return true;
    QApplication::beep();
    MessageJournal(QString::fromUtf8(MsgTerminerEdition), TypeMessage::Avertissement, BoutonsMessage::Ok);
    return false;
}

void TFmLieux::Enregistrer()
{
    if (enregistre_)
        return;
    enregistre_ = true;
    recherche_->Stopper();
    const TFmReg reg;
    if (isMaximized())
        reg.EcrireBooleen(reg::CleRacine, reg::FmLieuWsMax, true);
    else
        reg.SupprimerValeur(reg::CleRacine, reg::FmLieuWsMax);
}

void TFmLieux::reject()
{
    if (!PeutFermer())
        return;
    Enregistrer();
    QDialog::reject();
}

void TFmLieux::closeEvent(QCloseEvent* e)
{
    if (!PeutFermer()) {
        e->ignore();
        return;
    }
    Enregistrer();
    QDialog::closeEvent(e);
}

} // namespace kelvarinth
