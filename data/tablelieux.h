// The statements of the places: the user's own places (table Lieu of the main
// database) and the atlas places of one GNS country (its table in the GNS database).
// Windows list, find, write and delete places through these, never with SQL of their
// own. Every statement is prepared with bound values; errors are ErreurBase.
#pragma once

#include "data/gnsbase.h"
#include "data/records.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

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

} // namespace kelvarinth
