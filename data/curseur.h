// The held-record cursor: CurseurGrille (browse, edit, insert, post, cancel, delete,
// a master link, an edit buffer) over a source of rows (SourceCurseur: one table of the
// main database, or a table family's own statements, read whole or by pages), its field
// descriptions and the date-time text of its grids. QtCore and QtSql only; windows
// show it through a grid and bind their fields to it (shell/lieux/grilleedition.h).
#pragma once

#include "data/mdastro.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace kelvarinth {

// Date-times of the country and zone grids: shown and typed as "dd/mm/yyyy hh:nn:ss"
// whatever the user's formats, so that what is shown reads back the same.
inline constexpr char FormatDateGrille[] = "dd/MM/yyyy HH:mm:ss";
// The entry mask: day, month, four-digit year, an hour of one or two digits, minutes,
// seconds (Qt marks a required digit with 9, an optional one with 0).
inline constexpr char MasqueDateGrille[] = "99/99/9999 09:99:99;_";
QString TexteDateGrille(const QDateTime& t);
// Reads a typed date-time; nothing typed gives an empty (invalid) QDateTime and
// `vide` true; a wrong or impossible date gives nullopt.
std::optional<QDateTime> LitDateGrille(const QString& texte, bool* vide = nullptr);
// The message of a date-time that cannot be read.
QString MessageDateInvalide(const QString& titre, const QString& texte);

enum class GenreChamp { Texte, Majuscules, Horodatage, Nombre, Logique };

struct ChampGrille {
    ChampGrille(QString c, QString t, GenreChamp g = GenreChamp::Texte, int n = 0, bool req = false, bool cach = false,
                bool lecture = false, bool h = false)
        : champ(std::move(c)), titre(std::move(t)), genre(g), longueur(n), requis(req), cache(cach),
          lectureSeule(lecture), heures(h)
    {
    }
    QString champ;  // column of the table
    QString titre;  // grid title
    GenreChamp genre = GenreChamp::Texte;
    int longueur = 0;  // characters of a text field
    bool requis = false;
    bool cache = false;
    bool lectureSeule = false;
    bool heures = false;  // a correction in decimal hours, also shown as hours and minutes
    // Display text of a stored value when it is not shown as it is edited.
    std::function<QString(const QVariant&)> affichage;
    // Check of a typed text before it is converted: may put it in its stored form;
    // false when refused (the check shows its message).
    std::function<bool(QString&)> saisie;
};

// A table of the main database as a grid edits it: the table, its fields as the grid
// titles them, and the listing order (statements' classes give these, never windows).
struct GrilleTable {
    QString table;
    QList<ChampGrille> champs;
    QString ordre;
};

// A row of a source: its key and its values in the order of the cursor's fields.
struct LigneSource {
    qint64 cle = 0;
    QList<QVariant> valeurs;
};

// Where a cursor reads and writes its rows. A source counts the rows it has read;
// one that reads on demand says when more can be read. Errors are ErreurBase.
class SourceCurseur {
public:
    virtual ~SourceCurseur() = default;
    // The master's value the rows must have (the cursor shows nothing for an empty one).
    virtual void DefinirLien(const QString& champ, const QVariant& valeur) = 0;
    // Reads the rows again, the link applied.
    virtual void Ouvrir() = 0;
    // Forgets the rows (no master).
    virtual void Fermer() = 0;
    virtual int Nombre() const = 0;
    virtual bool PeutLireSuite() const { return false; }
    virtual void LireSuite() {}
    // A row in the source's order; an empty row out of range.
    virtual LigneSource Ligne(int rang) const = 0;
    // Writes a record (a new one when `insertion`), putting the values in their stored
    // form; the record's key, or nullopt when refused with a message already shown.
    virtual std::optional<qint64> Ecrire(bool insertion, qint64 cle, QList<QVariant>& valeurs) = 0;
    virtual void Supprimer(qint64 cle) = 0;
    // Rank of a written record after Ouvrir, -1 when the source cannot tell (the cursor
    // then looks for its key).
    virtual int Rang(qint64 cle, const QList<QVariant>& valeurs) const
    {
        (void)cle;
        (void)valeurs;
        return -1;
    }
    // A repeated key is shown as a message (off during bulk work).
    virtual bool MessagesActifs() const { return true; }
};

// One table of the main database, read whole in the given order: table, columns and
// order come from the program's fixed lists, values are always bound.
class SourceTable : public SourceCurseur {
public:
    SourceTable(TMdAstro& md, const QString& table, const QList<ChampGrille>& champs, const QString& ordre);
    // Duplicate keys go through the module's cursor (its message).
    void DefinirCurseurModule(Curseur c) { curseurModule_ = c; }

    void DefinirLien(const QString& champ, const QVariant& valeur) override;
    void Ouvrir() override;
    void Fermer() override { lignes_.clear(); }
    int Nombre() const override { return int(lignes_.size()); }
    LigneSource Ligne(int rang) const override;
    std::optional<qint64> Ecrire(bool insertion, qint64 cle, QList<QVariant>& valeurs) override;
    void Supprimer(qint64 cle) override;
    bool MessagesActifs() const override;

private:
    TMdAstro& md_;
    QString table_, ordre_;
    QList<ChampGrille> champs_;
    QString champLien_;
    QVariant valeurLien_;
    std::optional<Curseur> curseurModule_;
    QList<LigneSource> lignes_;
};

// A held-record cursor: the rows of its source, optionally restricted to a master's
// value, with a current row and an edit buffer holding the one record being edited or
// inserted (an inserted record shows at its place) until it is posted or cancelled.
class CurseurGrille : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Etat { Parcours, Edition, Insertion };

    // Over one table of the main database (SourceTable).
    CurseurGrille(TMdAstro& md, const QString& classe, const QString& table, QList<ChampGrille> champs,
                  const QString& ordre, QObject* parent = nullptr);
    CurseurGrille(TMdAstro& md, const QString& classe, const GrilleTable& g, QObject* parent = nullptr)
        : CurseurGrille(md, classe, g.table, g.champs, g.ordre, parent)
    {
    }
    // Over any source; `classe` prefixes the log lines.
    CurseurGrille(std::unique_ptr<SourceCurseur> source, const QString& classe, QList<ChampGrille> champs,
                  QObject* parent = nullptr);
    ~CurseurGrille() override;
    SourceCurseur& Source() const { return *source_; }

    // Master link: only the rows whose field equals the value; the field is given
    // that value on insert. An empty value shows no row and allows no insertion.
    // False when the rows could not be read (logged).
    bool DefinirLien(const QString& champ, const QVariant& valeur);
    // Duplicate keys: the module's cursor (its message, table cursors only) or a message
    // of this window.
    void DefinirCurseurModule(Curseur c);
    void DefinirMessageDoublon(const QString& m) { messageDoublon_ = m; }
    // Records that other tables still need are kept by the schema's own rules; the
    // refusal is shown with the message data/dberror.h gives it.
    // Extra check before a post: the message to show, empty when the record is fine.
    void DefinirVerification(std::function<QString(const CurseurGrille&)> f) { verification_ = std::move(f); }
    // Defaults of a new record.
    void DefinirNouveau(std::function<void(CurseurGrille&)> f) { nouveau_ = std::move(f); }
    // A cursor that is never written.
    void DefinirLectureSeule(bool b) { lectureSeule_ = b; }
    // The question asked before a delete.
    void DefinirQuestionSuppression(const QString& q) { questionSuppression_ = q; }

    // Reloads and moves to the row holding that key (else keeps the row number); false
    // when the rows could not be read (logged, nothing shown).
    bool Charger(qint64 rowidCible = 0);

    Etat EtatCourant() const { return etat_; }
    bool EnEdition() const { return etat_ != Etat::Parcours; }
    int Ligne() const { return ligne_; }
    // Rows shown (read so far, with the one being inserted).
    int NombreLignes() const { return rowCount(); }
    qint64 RowidCourant() const;
    // Key of a row: 0 for the row being inserted or out of range.
    qint64 CleLigne(int ligne) const;
    int Colonne(const QString& champ) const;
    const QList<ChampGrille>& Champs() const { return champs_; }
    const QVariant& ValeurLien() const { return valeurLien_; }

    // Value of the current row (the edit buffer while editing).
    QVariant Valeur(const QString& champ) const;
    QVariant ValeurLigne(int ligne, const QString& champ) const;
    QString Texte(const QString& champ) const { return Valeur(champ).toString(); }
    QDateTime Date(const QString& champ) const { return Valeur(champ).toDateTime(); }
    // Sets a field of the current row, putting it in edit mode first; false when
    // the cursor may not be changed now or the value is refused (message shown).
    bool DefinirValeur(const QString& champ, const QVariant& valeur);
    // Same, from text typed in a grid or a card field.
    bool DefinirTexte(const QString& champ, const QString& texte);

    // Whether the cursor may start an edit (the window allows one list at a time).
    void DefinirAutorise(bool b);
    bool Autorise() const { return autorise_; }

    // Reads on until the row is read or the source is whole.
    void LireJusqua(int ligne);
    // Navigation; moving while editing posts first (false when the post fails).
    bool AllerA(int ligne);
    bool Premier() { return AllerA(0); }
    bool Precedent() { return AllerA(ligne_ - 1); }
    bool Suivant() { return AllerA(ligne_ + 1); }
    bool Dernier();
    bool Inserer();
    bool Modifier();
    bool Valider();
    void Annuler();
    // Asks for confirmation, then deletes the current row.
    bool Supprimer();

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Display text of a value.
    static QString TexteValeur(const ChampGrille& c, const QVariant& v);

signals:
    void EtatChange();
    void LigneChangee(int ligne);
    // A field of the current row changed (edit buffer or reload).
    void ValeursChangees();

private:
    void Journal(const char* methode, const QString& texte) const;
    bool Ecrire();
    bool SupprimerAvecDetails(qint64 rowid);
    void DefinirEtat(Etat e);
    QVariant Convertir(const ChampGrille& c, const QString& texte, bool* ok) const;
    // Source row of a shown row, -1 for the row being inserted.
    int RangSource(int ligne) const;
    int LigneVue(int rang) const { return rang + (etat_ == Etat::Insertion && rang >= ligne_ ? 1 : 0); }
    // Stored values of a shown row (the new record's defaults for the inserted row).
    QList<QVariant> ValeursStockees(int ligne) const;
    // Reads the source again and moves to the row of that key, or of the record just
    // written (`ecrit`, placed by the source), else keeps the row number.
    bool Lire(qint64 cle, const QList<QVariant>* ecrit);
    void LireSuite();

    std::unique_ptr<SourceCurseur> source_;
    SourceTable* table_ = nullptr;  // the source when it is a table
    QString classe_;
    QList<ChampGrille> champs_;
    QString champLien_;
    QVariant valeurLien_;
    QString messageDoublon_;
    QString questionSuppression_ = QStringLiteral("Supprimer l'enregistrement ?");
    std::function<QString(const CurseurGrille&)> verification_;
    std::function<void(CurseurGrille&)> nouveau_;
    bool lectureSeule_ = false;
    bool autorise_ = true;
    bool lienActif_ = false;

    int ligne_ = -1;
    Etat etat_ = Etat::Parcours;
    QList<QVariant> tampon_;
    qint64 cleTampon_ = 0;
};

} // namespace kelvarinth
