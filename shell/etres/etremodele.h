// The models of TFmEtre. The person list: a query model that fetches its rows as the
// view needs them (100 000 persons open at once), ordered by first name or by surname,
// filtered by classification, and able to find a row without reading the rows before
// it. The events page: one person's EtreVie records, one row editable at a time.
#pragma once

#include "data/records.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

#include <optional>


namespace kelvarinth {

class ListeEtres;
class TMdAstro;

class ModeleEtres : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonne {
        ColIdEtre, ColNomGroupe, ColPrenom, ColNom, ColPseudo, ColSexe, ColTpsLegal, ColTpsUniversel,
        ColNatPays, ColNatVille, ColRevPays, ColRevVille, ColJourJulien, NombreColonnes
    };
    // The field each column shows ("NomGroupe", "Prenom", ...), as the settings name them.
    static QString Champ(int colonne);
    // Rows read from the database at a time when the view asks for one not yet read.
    static constexpr int TaillePage = 128;

    explicit ModeleEtres(TMdAstro& md, QObject* parent = nullptr);

    // Order by surname (true) or by first name (false); filter by classification.
    // Both count the rows again and forget those read. Throws ErreurBase.
    void DefinirOrdre(bool parNom);
    bool OrdreParNom() const { return parNom_; }
    void DefinirFiltre(std::optional<qint32> idGroupe);
    std::optional<qint32> Filtre() const { return filtre_; }
    void Recharger();

    qint32 Id(int ligne) const;
    // The row of a person, counted by the database; -1 when the list does not hold it.
    int LigneDe(qint32 idEtre);
    // The first row whose surname (parNom) or first name starts with the text,
    // ignoring case; -1 when none does.
    int LigneCommencantPar(bool parNom, const QString& texte);
    // Every person number the list holds, in order.
    QList<qint32> Ids() const;
    // Number of rows of the whole list.
    int Total() const { return total_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    using Page = QList<QList<QVariant>>;
    // The list's statements in the current order and filter.
    ListeEtres Liste() const;
    // The page holding a row, read when missing; null when it cannot be read.
    const Page* PageDe(int ligne) const;

    TMdAstro& md_;
    bool parNom_ = false;
    std::optional<qint32> filtre_;
    int total_ = 0;
    // Pages read, by number, and the order they were last used in (oldest first).
    mutable QHash<int, Page> pages_;
    mutable QList<int> usage_;
};

// The events of one person (a handful of rows, read at once) in the primary order,
// Date then Evenement, or most recent first. One row at a time is edited or inserted: its date is kept as
// the text typed (shown marked while it cannot be read) until it is posted.
class ModeleEvenements : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonne { ColDate, ColEvenement, NombreColonnes };
    // Longest event text (EtreVie.Evenement is Alpha(80)).
    static constexpr int LongueurTexte = 80;

    explicit ModeleEvenements(TMdAstro& md, QObject* parent = nullptr);

    // Reads the events of a person (none for 0). Ends any edit. Throws ErreurBase.
    void Charger(qint32 idEtre);
    qint32 IdEtre() const { return idEtre_; }
    // Most recent first (the index "DateDesc") or the primary order; the events are
    // read again in the new order. Throws ErreurBase and keeps the order it had.
    void DefinirOrdreDateDesc(bool dateDesc);
    bool OrdreDateDesc() const { return dateDesc_; }
    // The stored event of a row, nothing for the row being inserted or a bad row.
    std::optional<Evenement> Ligne(int ligne) const;
    // Row of the event of that date, -1 when none.
    int LigneDe(const QDateTime& date) const;

    // Edit of a row / a new row at the end with the given defaults; the row's number.
    int Inserer(const Evenement& defaut);
    bool Modifier(int ligne);
    // Drops the row being edited or inserted (its stored values come back).
    void Annuler();
    int LigneEditee() const { return ligneEditee_; }
    bool EnInsertion() const { return insertion_; }
    bool EnEdition() const { return ligneEditee_ >= 0; }
    QString SaisieDate() const { return saisieDate_; }
    QString SaisieTexte() const { return saisieTexte_; }

    // Writes the row being edited or inserted with these values (the caller checked
    // them), then reads the events again. Throws ErreurBase (a repeated date is a
    // key violation); the row then stays in edit.
    void Enregistrer(const QDateTime& date, const QString& texte);
    // Deletes the stored event of a row, then reads the events again. Throws ErreurBase.
    void Supprimer(int ligne);

    // A date-time typed in the user's formats: date and long time, date and hours and
    // minutes, or the date alone (00:00); invalid when none reads it.
    static QDateTime LireDate(const QString& texte);
    // The format of LireDate's first form, in lower case, as the hint shows it.
    static QString FormatSaisie();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void Terminer();

    TMdAstro& md_;
    qint32 idEtre_ = 0;
    bool dateDesc_ = false;
    QList<Evenement> lignes_;
    int ligneEditee_ = -1;
    bool insertion_ = false;
    QString saisieDate_;
    QString saisieTexte_;
};

} // namespace kelvarinth
