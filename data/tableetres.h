// The statements of the persons (table Etre) and their events (table EtreVie) that
// the person windows read and write outside the data module's own operations. Every
// statement is prepared with bound values; errors are ErreurBase.
#pragma once

#include "chart/theme.h"
#include "data/dberror.h"
#include "data/records.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <array>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace kelvarinth {

class TMdAstro;

// The person list in one of its two orders (first name or surname, case ignored, then
// the number; empty names first), optionally of one classification. Each order has an
// index, so a page, a count or a rank is read from the index without sorting.
class ListeEtres {
public:
    ListeEtres(TMdAstro& md, bool parNom, std::optional<qint32> idGroupe);
    // The same list over an open connection of a persons database (command line).
    ListeEtres(const QSqlDatabase& db, bool parNom, std::optional<qint32> idGroupe);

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
    // The statement of the whole list in its order with what a natal chart needs, one
    // row per person (LectureNaissances runs it).
    QString RequeteNaissances() const;
    std::optional<qint32> Filtre() const { return filtre_; }
    QSqlDatabase Base() const { return db_; }

private:
    QString Cle() const;
    QString Condition() const;
    void LierFiltre(QSqlQuery& q) const;

    QSqlDatabase db_;
    bool parNom_;
    std::optional<qint32> filtre_;
};

// A person as a natal chart takes him or her: times as date-times (days since
// 30/12/1899, universal time), the legal time absent when not known; texts in UTF-8.
struct NaissanceEtre {
    qint32 IdEtre = 0;
    std::string Nom, Prenom, Pseudo, Sexe;
    double TpsUniversel = 0.0;
    std::optional<double> TpsLegal;
    std::optional<double> JourJulien;
    std::string NatLatitude, NatLongitude, NatVille;
    bool NatLatNord = true, NatLongEst = true;
};

// The person block of a natal chart; T from the stored Julian day when there is one.
PersonneTheme PersonneNatale(const NaissanceEtre& n);

// Reads a person list one person at a time. It runs over the connection's own handle:
// the searches read every person of the database, and Qt's query layer would cost them
// more than the charts they cast.
class LectureNaissances {
public:
    explicit LectureNaissances(const ListeEtres& liste);
    ~LectureNaissances();
    LectureNaissances(const LectureNaissances&) = delete;
    LectureNaissances& operator=(const LectureNaissances&) = delete;
    // The next person, false at the end. Throws ErreurBase on a database error or a
    // universal time that cannot be read (naming the person).
    bool Suivante(NaissanceEtre& n);

private:
    ErreurBase Erreur(int rc) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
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
