// The held-record cursor over one table of the main database: CurseurGrille (browse,
// edit, insert, post, cancel, delete, a master link, an edit buffer), its field
// descriptions and the date-time text of its grids. QtCore and QtSql only; windows
// show it through a grid and bind their fields to it (shell/lieux/grilleedition.h).
#pragma once

#include "data/mdastro.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QVariant>

#include <functional>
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
};

// A table cursor over one table of the main database: rows read at once in the
// given order, optionally restricted to a master's value, with a current row and an
// edit buffer. Writes go through prepared statements with bound values.
class CurseurGrille : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Etat { Parcours, Edition, Insertion };

    CurseurGrille(TMdAstro& md, const QString& classe, const QString& table, QList<ChampGrille> champs,
                  const QString& ordre, QObject* parent = nullptr);

    // Master link: only the rows whose field equals the value; the field is given
    // that value on insert. An empty value shows no row and allows no insertion.
    void DefinirLien(const QString& champ, const QVariant& valeur);
    // Duplicate keys: the module's cursor (its message) or a message of this window.
    void DefinirCurseurModule(Curseur c) { curseurModule_ = c; }
    void DefinirMessageDoublon(const QString& m) { messageDoublon_ = m; }
    // Records that other tables still need are kept by the schema's own rules; the
    // refusal is shown with the message data/dberror.h gives it.
    // Extra check before a post: the message to show, empty when the record is fine.
    void DefinirVerification(std::function<QString(const CurseurGrille&)> f) { verification_ = std::move(f); }
    // Defaults of a new record.
    void DefinirNouveau(std::function<void(CurseurGrille&)> f) { nouveau_ = std::move(f); }
    // A cursor that is never written.
    void DefinirLectureSeule(bool b) { lectureSeule_ = b; }

    // Reloads and moves to the row holding rowid (else keeps the row number).
    void Charger(qint64 rowidCible = 0);

    Etat EtatCourant() const { return etat_; }
    bool EnEdition() const { return etat_ != Etat::Parcours; }
    int Ligne() const { return ligne_; }
    int NombreLignes() const { return int(lignes_.size()); }
    qint64 RowidCourant() const;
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

    // Navigation; moving while editing posts first (false when the post fails).
    bool AllerA(int ligne);
    bool Premier() { return AllerA(0); }
    bool Precedent() { return AllerA(ligne_ - 1); }
    bool Suivant() { return AllerA(ligne_ + 1); }
    bool Dernier() { return AllerA(NombreLignes() - 1); }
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

    // Display text of a value.
    static QString TexteValeur(const ChampGrille& c, const QVariant& v);

signals:
    void EtatChange();
    void LigneChangee(int ligne);
    // A field of the current row changed (edit buffer or reload).
    void ValeursChangees();

private:
    struct LigneTable {
        qint64 rowid = 0;
        QList<QVariant> valeurs;
    };
    void Journal(const char* methode, const QString& texte) const;
    bool Ecrire();
    bool SupprimerAvecDetails(qint64 rowid);
    void DefinirEtat(Etat e);
    QVariant Convertir(const ChampGrille& c, const QString& texte, bool* ok) const;

    TMdAstro& md_;
    QString classe_, table_, ordre_;
    QList<ChampGrille> champs_;
    QString champLien_;
    QVariant valeurLien_;
    std::optional<Curseur> curseurModule_;
    QString messageDoublon_;
    std::function<QString(const CurseurGrille&)> verification_;
    std::function<void(CurseurGrille&)> nouveau_;
    bool lectureSeule_ = false;
    bool autorise_ = true;
    bool lienActif_ = false;

    QList<LigneTable> lignes_;
    int ligne_ = -1;
    Etat etat_ = Etat::Parcours;
    QList<QVariant> tampon_;
};

} // namespace kelvarinth
