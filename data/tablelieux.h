// The statements of the places: the user's own places (table Lieu of the main
// database) and the atlas places of one GNS country (its table in the GNS database).
// Windows list, find, write and delete places through these, never with SQL of their
// own, and show them through the held-record cursor over SourceLieux / SourceLieuxGns.
// Every statement is prepared with bound values; errors are ErreurBase.
#pragma once

#include "data/curseur.h"
#include "data/gnsbase.h"
#include "data/records.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>
#include <vector>

namespace kelvarinth {

class TMdAstro;

// Places of the main database, in their key order (Nom, Latitude, Longitude, LatNord,
// LongEst) within a country. A place is known by its row key while it is listed.
class TableLieux {
public:
    // Columns of Liste().
    enum ColonneListe { ColCle, ColNom, ColLatitude, ColLatNord, ColLongitude, ColLongEst, ColNote };

    explicit TableLieux(TMdAstro& md) : md_(md) {}

    // The places of a country, executed and ready to be read (a model may fetch it on
    // demand): the columns of ColonneListe, or without the key (ColNom becomes column
    // 0) for a list that is only read.
    QSqlQuery Liste(const QString& idPays, bool avecCle = true) const;
    // Number of the country's places whose name sorts before `nom`.
    int NombreAvantNom(const QString& idPays, const QString& nom) const;
    // Rank of a place in its country's list.
    int Rang(const Lieu& l) const;

    // Writes go through the module: the name is put in upper case, a repeated place
    // shows the module's warning and gives false (nothing is written).
    bool Ajoute(Lieu& l);
    bool Modifie(qint64 cle, Lieu& l);
    void Supprime(qint64 cle);

private:
    TMdAstro& md_;
};

// Atlas places of one country of the GNS database, in the listing order (CODEPAYS,
// NOM, NUM). A place is known by its NUM.
class TableLieuxGns {
public:
    struct Ligne {
        LieuGns lieu;
        qint64 num = -1;
    };

    // `code`: the GNS country code; throws ErreurBase when it is not a valid code.
    TableLieuxGns(const QSqlDatabase& db, const QString& code);

    const QString& Code() const { return code_; }
    int Nombre() const;
    // The whole list (NOM, LATIT, LATNORD, LONGT, LONGEST), executed, for a model that
    // fetches it as it is shown.
    QSqlQuery Liste() const;
    // `taille` places from rank `debut`.
    std::vector<Ligne> Lignes(int debut, int taille) const;
    // Rank of the first place whose name starts with the text (case ignored, as the
    // atlas compares names); -1 when none does.
    int RangPremierCommencantPar(const QString& debut) const;
    // Rank of a place in the listing order.
    int Rang(const QString& nom, qint64 num) const;

    // Returns the new place's NUM.
    qint64 Ajoute(const LieuGns& l);
    void Modifie(qint64 num, const LieuGns& l);
    void Supprime(qint64 num);

private:
    QSqlDatabase db_;
    QString code_;
    QString table_;  // quoted identifier, made from a checked code
};

// The places of one country (the link: "IdPays") as a cursor's source, in the key
// order, read by blocks as the grid shows them.
class SourceLieux : public SourceCurseur {
public:
    // Rows read at a time.
    static constexpr int TailleBloc = 256;
    explicit SourceLieux(TMdAstro& md) : md_(md) {}
    // The fields, in the order of the rows: Nom, Latitude, LatNord, Longitude, LongEst, Note.
    static QList<ChampGrille> Champs();
    const QString& IdPays() const { return idPays_; }

    void DefinirLien(const QString& champ, const QVariant& valeur) override;
    void Ouvrir() override;
    void Fermer() override;
    int Nombre() const override { return int(lignes_.size()); }
    bool PeutLireSuite() const override { return requete_.has_value(); }
    void LireSuite() override;
    LigneSource Ligne(int rang) const override;
    // Upper case name, the module's warning for a repeated place.
    std::optional<qint64> Ecrire(bool insertion, qint64 cle, QList<QVariant>& valeurs) override;
    void Supprimer(qint64 cle) override;
    int Rang(qint64 cle, const QList<QVariant>& valeurs) const override;
    bool MessagesActifs() const override;

private:
    TMdAstro& md_;
    QString idPays_;
    std::optional<QSqlQuery> requete_;  // while rows remain to be read
    QList<LigneSource> lignes_;
};

// The atlas places of one GNS country (the link: "CODEPAYS") as a cursor's source, in
// the listing order, read by blocks as they are asked for: a country of 30 000 places
// is never read whole. The key of a place is its NUM.
class SourceLieuxGns : public SourceCurseur {
public:
    static constexpr int TailleBloc = 256;
    static constexpr int BlocsGardes = 64;
    // The fields, in the order of the rows: NOM, LATIT, LATNORD, LONGT, LONGEST.
    static QList<ChampGrille> Champs();
    // The GNS database the country's table is read from.
    void DefinirBase(const QSqlDatabase& db) { db_ = db; }

    void DefinirLien(const QString& champ, const QVariant& valeur) override;
    void Ouvrir() override;
    void Fermer() override;
    int Nombre() const override { return total_; }
    LigneSource Ligne(int rang) const override;
    // The name takes the atlas form ("Saint-Étienne" -> "ST ETIENNE").
    std::optional<qint64> Ecrire(bool insertion, qint64 cle, QList<QVariant>& valeurs) override;
    void Supprimer(qint64 cle) override;
    int Rang(qint64 cle, const QList<QVariant>& valeurs) const override;

    // Rank of the first place whose name starts with the text (the atlas compares names
    // ignoring case); -1 when none does or nothing is open.
    int PremiereLigneCommencantPar(const QString& debut) const;

private:
    const std::vector<TableLieuxGns::Ligne>& Bloc(int n) const;

    QSqlDatabase db_;
    QString code_;
    std::optional<TableLieuxGns> table_;
    int total_ = 0;
    mutable QHash<int, std::vector<TableLieuxGns::Ligne>> blocs_;
};

} // namespace kelvarinth
