// The statements of the searches' work tables: the transit and progression results
// (TranRes, TranDef) and the solar return results (RevoRes, RevoDef). One counter numbers
// the runs of every search window of the program, so that the transit and progression
// windows, which share their tables, never mix their rows. Errors are ErreurBase.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QTime>

#include <array>
#include <functional>
#include <optional>

namespace kelvarinth {

class TMdAstro;

// Who a run is about (the definition rows).
struct PersonneRecherche {
    QString Nom, Prenom, Pseudo, Sexe;
    QDateTime TpsUniversel;
    QDateTime TpsLegal;  // invalid when unknown
};

struct DefinitionTransits {
    qint32 IdTheme = 0;
    PersonneRecherche Personne;
    QDateTime DateDebut, DateFin;
    std::array<bool, 14> Transits{};
    std::array<bool, 12> Aspects{};
    std::array<bool, 14> SurPlanetes{};
    std::array<bool, 12> SurMaisons{};
    std::array<bool, 12> SurSignes{};
};

struct ResultatTransit {
    qint32 IdTheme = 0;
    qint32 IdLigne = 0;
    QDate Date;
    std::optional<QTime> Heure;  // the Moon and Fortune only
    QString Transit;             // whole names: the export cuts them
    bool Retro = false;
    QString Aspect;
    QString PointTheme;
};

struct DefinitionRevSol {
    qint32 IdTheme = 0;
    PersonneRecherche Personne;
    QString Recherche;  // one character
    QString Quoi, Dans;
};

struct ResultatRevSol {
    qint32 IdTheme = 0;
    QDateTime DateHeure;
    qint32 Age = 0;
    QString Annees, Ascendant, MilieuDuCiel, Soleil;
};

class TableRecherches {
public:
    explicit TableRecherches(TMdAstro& md) : md_(md) {}

    // A new run number, higher than every one used since the program started and every
    // one the tables still hold.
    qint32 NouveauIdTheme() const;

    void EcrireDefinition(const DefinitionTransits& d) const;
    void EcrireDefinition(const DefinitionRevSol& d) const;
    // Several rows in one transaction. A row the table refuses is left out and given to
    // `refus` with the error's text; the others are written.
    using RefusLigne = std::function<void(int rang, const QString& erreur)>;
    void EcrireResultats(const QList<ResultatTransit>& lignes, const RefusLigne& refus) const;
    void EcrireResultats(const QList<ResultatRevSol>& lignes, const RefusLigne& refus) const;

    // The rows of one run, ordered by one of the columns the grids show; a column that
    // is not one of them gives the rows in their listing order. Columns: IdLigne, Date,
    // Heure, Transit, Retro, Aspect, PointTheme; DateHeure, Age, Annees, Ascendant,
    // MilieuDuCiel, Soleil.
    QSqlQuery ResultatsTransits(qint32 idTheme, const QString& colonne = {}, bool descendant = false) const;
    QSqlQuery ResultatsRevSol(qint32 idTheme, const QString& colonne = {}, bool descendant = false) const;
    // Whether a column can order the rows (what the grid's column titles may ask).
    static bool ColonneTransitsTriable(const QString& colonne);
    static bool ColonneRevSolTriable(const QString& colonne);

private:
    TMdAstro& md_;
};

} // namespace kelvarinth
