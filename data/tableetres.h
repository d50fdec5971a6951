// The statements of the persons (table Etre) and their events (table EtreVie) that
// the person windows read and write outside the data module's own operations. Every
// statement is prepared with bound values; errors are ErreurBase.
#pragma once

#include "data/records.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QString>

#include <array>
#include <optional>

namespace kelvarinth {

class TMdAstro;

// The person list in one of its two orders (first name or surname, case ignored, then
// the number; empty names first), optionally of one classification. Each order has an
// index, so a page, a count or a rank is read from the index without sorting.
class ListeEtres {
public:
    ListeEtres(TMdAstro& md, bool parNom, std::optional<qint32> idGroupe);

    int Nombre() const;
    // Rows [debut, fin) of a list of `total` rows, executed, with the columns of the
    // person grid: IdEtre, classification label, Prenom, Nom, Pseudo, Sexe, TpsLegal,
    // TpsUniversel, birth country name, NatVille, residence country name, RevVille,
    // JourJulien.
    QSqlQuery Page(int debut, int fin, int total) const;
    // Rows before the person in the list; nullopt when the person is not in it.
    std::optional<int> Rang(qint32 idEtre) const;
    // Rows whose key sorts before the text.
    int NombreAvant(const QString& texte) const;
    // The numbers of the whole list, in its order.
    QList<qint32> Ids() const;

private:
    QString Cle() const;
    QString Condition() const;
    void LierFiltre(QSqlQuery& q) const;

    TMdAstro& md_;
    bool parNom_;
    std::optional<qint32> filtre_;
};

// Whole-table questions about persons.
class TableEtres {
public:
    explicit TableEtres(TMdAstro& md) : md_(md) {}
    int Nombre() const;
    // The lowest person number, 0 for an empty table.
    qint32 PremierId() const;
    // The first person (lowest number) with that surname and first name, 0 when none.
    qint32 IdParNom(const QString& nom, const QString& prenom) const;
    // Whether another person (another number than e's) has the same first name, name,
    // pseudonym, sex and universal time of birth.
    bool AutreAvecMemesCoordonnees(const Etre& e) const;
    // Every person by number, with the fields of a short list only: IdEtre, Nom,
    // Prenom, Pseudo, Sexe, TpsLegal, TpsUniversel, NatVille.
    QList<Etre> ListeParNumero() const;
    // Persons by the hour of their legal time of birth (index 0 .. 23); persons whose
    // legal time is not known are left out.
    std::array<int, 24> NaissancesParHeure() const;
    // The first own place (in the places' order) at these coordinates: its country
    // code and its name.
    std::optional<QPair<QString, QString>> LieuAux(const QString& latitude, const QString& longitude, bool nord,
                                                   bool est) const;

private:
    TMdAstro& md_;
};

// A person's events, in date order.
class TableEvenements {
public:
    explicit TableEvenements(TMdAstro& md) : md_(md) {}
    QList<Evenement> Liste(qint32 idEtre) const;
    // The same, most recent first, read through the index "DateDesc"; fails when the
    // database has lost that index.
    QList<Evenement> ListeDateDesc(qint32 idEtre) const;
    // The event of that date gets the new date and text.
    void Modifie(qint32 idEtre, const QDateTime& ancienneDate, const QDateTime& date, const QString& texte);
    void Supprime(qint32 idEtre, const QDateTime& date);

private:
    TMdAstro& md_;
};

} // namespace kelvarinth
