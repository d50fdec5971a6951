// The person list of TFmEtre: a query model that fetches its rows as the view needs
// them (100 000 persons open at once), ordered by first name or by surname, filtered
// by classification, and able to find a row without reading the rows before it.
#pragma once

#include <QSqlQueryModel>

#include <optional>

namespace kelvarinth {

class TMdAstro;

class ModeleEtres : public QSqlQueryModel {
    Q_OBJECT
public:
    enum Colonne {
        ColIdEtre, ColNomGroupe, ColPrenom, ColNom, ColPseudo, ColSexe, ColTpsLegal, ColTpsUniversel,
        ColNatPays, ColNatVille, ColRevPays, ColRevVille, ColJourJulien, NombreColonnes
    };
    // The field each column shows ("NomGroupe", "Prenom", ...), as the settings name them.
    static QString Champ(int colonne);

    explicit ModeleEtres(TMdAstro& md, QObject* parent = nullptr);

    // Order by surname (true) or by first name (false); filter by classification.
    // Both re-run the query. Throws ErreurBase.
    void DefinirOrdre(bool parNom);
    bool OrdreParNom() const { return parNom_; }
    void DefinirFiltre(std::optional<qint32> idGroupe);
    std::optional<qint32> Filtre() const { return filtre_; }
    void Recharger();

    qint32 Id(int ligne) const;
    // The row of a person (fetching up to it), -1 when the list does not hold it.
    int LigneDe(qint32 idEtre);
    // The first row whose surname (parNom) or first name starts with the text,
    // ignoring case; -1 when none does.
    int LigneCommencantPar(bool parNom, const QString& texte);
    // Every person number the list holds, in order.
    QList<qint32> Ids() const;
    // Number of rows of the whole list (without fetching them).
    int Total() const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QString Cle() const;
    void LierFiltre(class QSqlQuery& q) const;
    int Charger(int ligne);

    TMdAstro& md_;
    bool parNom_ = false;
    std::optional<qint32> filtre_;
};

} // namespace kelvarinth
