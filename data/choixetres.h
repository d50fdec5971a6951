// The persons offered by a choice among all of them (the two-person dialog): the whole
// persons table in the French order of surnames or first names, read a page at a time
// as the list scrolls, and found by the start of a name whatever its accents and case.
#pragma once

#include <QSqlQueryModel>
#include <QString>

namespace kelvarinth {

class TMdAstro;

// A name as a search compares it: accents dropped, case folded, typographic apostrophes
// made plain ("Élodie" and "ELODIE" give "elodie").
QString CleRecherche(const QString& texte);

class ModeleChoixEtres : public QSqlQueryModel {
public:
    // Columns, in this order; the first is the person number (hidden by the views).
    enum Colonne { colIdEtre, colPrenom, colNom, colPseudo, colSexe, colTpsLegal, colTpsUniversel, colNatVille,
                   colNatPays, NbColonnes };

    explicit ModeleChoixEtres(TMdAstro& md, QObject* parent = nullptr);

    // Orders by surname (true) or first name, each then by the other and the number.
    // Throws ErreurBase when the table cannot be read.
    void Trier(bool parNom);
    bool ParNom() const { return parNom_; }

    qint32 IdEtre(int ligne) const;
    // The legal and universal times shown in the short date and long time formats, as
    // the person windows show them; everything else as read.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The row of a person, reading further pages until it comes; -1 when not in the list.
    int LigneDe(qint32 idEtre);
    // The first row whose surname (or first name) starts with `debut`, accents and case
    // ignored, reading further pages until it comes; -1 when none does.
    int LigneCommencantPar(const QString& debut, bool parNom);

private:
    TMdAstro& md_;
    bool parNom_ = true;
};

} // namespace kelvarinth
