// The work table of the search in all natal charts: one row per person found, in the
// order found. It is a temporary table of the connection: it exists only while the
// database is open, as the searches' work tables are emptied when it opens and closes,
// and it needs no change of the stored schema. Every statement binds its values.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace kelvarinth {

struct LigneRchNatals {
    qint32 IdEtre = 0;
    QString Texte;           // the line the window lists
    double Longitude = 0.0;  // degrees, of the body or cusp looked for
    int Signe = 0;
};

class TableRchNatals {
public:
    explicit TableRchNatals(const QSqlDatabase& db) : db_(db) {}
    // Rows not yet committed are committed.
    ~TableRchNatals();
    TableRchNatals(const TableRchNatals&) = delete;
    TableRchNatals& operator=(const TableRchNatals&) = delete;

    // Makes the table when missing, then empties it. Throws ErreurBase.
    void Vider();
    // Rows are written in a transaction of their own, begun by the first row and
    // committed by Valider: a run commits once per look at the user's events.
    void Ajouter(const LigneRchNatals& l);
    void Valider();
    int Nombre() const;
    // Every row, in the order written.
    QList<LigneRchNatals> Lignes() const;
    // Row `ligne` (0-based) of that order.
    LigneRchNatals Ligne(int ligne) const;

private:
    QSqlDatabase db_;
    QSqlQuery ajout_;
    bool prepare_ = false;
    bool transaction_ = false;
    qint32 suivante_ = 0;
};

} // namespace kelvarinth
