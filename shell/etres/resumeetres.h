// The persons as the main window needs them: how many there are, one person's
// display name, sex and full designation, and the rows of the plain person list.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kelvarinth {

class TMdAstro;

struct ResumePersonne {
    qint32 id = 0;
    QString nom;          // display name: PreNomPsd capitalised
    QString sexe;         // "M", "F", "X" or empty
    QString coordonnees;  // CoordCompletes
};

struct LignePersonne {
    qint32 id = 0;
    QString nom, prenom, pseudo, sexe, ville;
    QDateTime tpsLegal, tpsUniversel;
};

class ResumeEtres {
public:
    explicit ResumeEtres(TMdAstro& md) : md_(md) {}

    bool Ouverte() const;
    // Number of persons; 0 when the table is not open. Throws ErreurBase.
    int Nombre() const;
    // The person, or nothing when there is none of that number. Throws ErreurBase.
    std::optional<ResumePersonne> Lire(qint32 id) const;
    // Lowest number, the first row in the table's order.
    std::optional<qint32> Premier() const;
    // Every person in number order. Throws ErreurBase.
    QList<LignePersonne> Toutes() const;

private:
    TMdAstro& md_;
};

} // namespace kelvarinth
