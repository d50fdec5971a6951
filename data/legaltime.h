// Legal time to universal time: the country's regimes (PaysEte), the zone it adopted
// (Pays.IdZone from Pays.DebutZone, Zone) with the zone's periods (ZoneEte), and local
// mean time from the birthplace's longitude before the recorded history.
//
// Every figure is kept to the second: the tz history behind the template has offsets
// with seconds (Paris 0:09:21), so a correction in decimal hours is applied as the
// nearest whole number of seconds. Hours and minutes are for display only.
//
// The conversion returns what the dialogs show and never asks anything itself: the
// caller turns an outcome into its box or its dialog.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QSqlDatabase;

namespace kelvarinth {

// ---- Date-times to the second ----

// A date-time counted in seconds from 30/12/1899 00:00 on the proleptic Gregorian
// calendar, the same origin as the system's date-times. Linear on both sides of the
// origin, so adding a correction is plain addition.
using Secondes = std::int64_t;

inline constexpr Secondes SecondesParJour = 86400;

struct DateCivile {
    int annee = 1899, mois = 12, jour = 30;
    int heure = 0, minute = 0, seconde = 0;
};

// Throws std::invalid_argument on an impossible date or time.
Secondes SecondesDepuisCivile(int annee, int mois, int jour, int heure = 0, int minute = 0, int seconde = 0);
DateCivile CivileDepuisSecondes(Secondes s);

// The earliest accepted date-time of a birth (DateMini, 01/01/1600 00:00).
Secondes SecondesDateMini();

// "yyyy-MM-ddTHH:mm:ss.zzz" as stored in the database (milliseconds are dropped when
// read, written as .000).
std::optional<Secondes> LitHorodatageStocke(QStringView texte);
std::optional<Secondes> LitHorodatageTexte(std::string_view texte);
QString TexteHorodatageStocke(Secondes s);

// "YYYY-MM-DDTHH:MM:SS".
std::string TexteIso(Secondes s);
// "dd/MM/yyyy hh:mm:ss".
QString TexteFrancais(Secondes s);
// Reads "YYYY-MM-DD[T| ]HH:MM[:SS]" or "dd/MM/yyyy HH:MM[:SS]"; nothing when malformed
// or impossible.
std::optional<Secondes> LitDateHeure(std::string_view texte);

// The system's date-time (days since 30/12/1899, a negative whole part with a positive
// time of day before the origin), from and to seconds.
double DateHeureDepuisSecondes(Secondes s);
Secondes SecondesDepuisDateHeure(double dateHeure);

// ---- Corrections ----

// A correction in decimal hours as whole seconds (nearest).
Secondes SecondesDeCorrection(double heures);
// Legal time + correction = universal time.
Secondes AppliqueCorrection(Secondes legal, double correctionHeures);

// A correction as the dialog shows it: sign, whole hours and minutes of its absolute
// value, the minutes rounded (-5.5 h is minus 5 h 30, never 5 h 29).
struct HeuresMinutes {
    bool negatif = false;
    int heures = 0;
    int minutes = 0;
};
HeuresMinutes DecoupeCorrection(double heures);
// "+ 05:30" / "- 05:30" (sign, blank, hours and minutes).
QString TexteCorrection(double heures);

// A duration to the second with its sign (local mean time offsets).
struct DureeSignee {
    bool negatif = false;
    int heures = 0, minutes = 0, secondes = 0;
};
DureeSignee DecoupeSecondes(Secondes s);
// "+ 00:09:20" / "- 04:56:02".
QString TexteDuree(Secondes s);

// ---- Records read from the database ----

struct PaysHoraire {
    QString idPays, nom, anglais, idZone, note, idGns;
    std::optional<Secondes> debutPays; // empty: no start recorded
    std::optional<Secondes> debutZone; // empty: no zone adopted
};

struct FuseauHoraire {
    QString idZone, appellation, meridien, note;
    double correction = 0.0; // decimal hours, legal + correction = universal
};

// One ZoneEte period or one PaysEte regime; bounds are legal times, both inclusive.
struct PeriodeHoraire {
    Secondes debut = 0, fin = 0;
    double correctif = 0.0;
    QString note;
};

// Where the conversion reads the history. BaseHoraire reads it from the database;
// tests may give their own.
class SourceHoraire {
public:
    virtual ~SourceHoraire() = default;
    virtual std::optional<PaysHoraire> pays(const QString& idPays) = 0;
    virtual std::optional<FuseauHoraire> fuseau(const QString& idZone) = 0;
    // Rows in force at t (debut <= t <= fin), ordered by debut, fin.
    virtual std::vector<PeriodeHoraire> regimes(const QString& idPays, Secondes t) = 0;
    virtual std::vector<PeriodeHoraire> periodes(const QString& idZone, Secondes t) = 0;
    // The row that ends last before t, and the row that starts first after t.
    virtual std::optional<PeriodeHoraire> regimeAvant(const QString& idPays, Secondes t) = 0;
    virtual std::optional<PeriodeHoraire> regimeApres(const QString& idPays, Secondes t) = 0;
    virtual std::optional<PeriodeHoraire> periodeAvant(const QString& idZone, Secondes t) = 0;
    virtual std::optional<PeriodeHoraire> periodeApres(const QString& idZone, Secondes t) = 0;
    // Around the reads of one conversion, so that they see one state of the history.
    virtual void debutLecture() {}
    virtual void finLecture() noexcept {}
};

// The history in an open SQLite connection, read with prepared statements that are
// kept for the life of the object (which must end before the connection closes).
class BaseHoraire : public SourceHoraire {
public:
    explicit BaseHoraire(const QSqlDatabase& db);
    ~BaseHoraire() override;
    std::optional<PaysHoraire> pays(const QString& idPays) override;
    std::optional<FuseauHoraire> fuseau(const QString& idZone) override;
    std::vector<PeriodeHoraire> regimes(const QString& idPays, Secondes t) override;
    std::vector<PeriodeHoraire> periodes(const QString& idZone, Secondes t) override;
    std::optional<PeriodeHoraire> regimeAvant(const QString& idPays, Secondes t) override;
    std::optional<PeriodeHoraire> regimeApres(const QString& idPays, Secondes t) override;
    std::optional<PeriodeHoraire> periodeAvant(const QString& idZone, Secondes t) override;
    std::optional<PeriodeHoraire> periodeApres(const QString& idZone, Secondes t) override;
    // One read transaction per conversion (none when the connection is already inside
    // one): SQLite then takes its lock and checks its file once, not at every read.
    void debutLecture() override;
    void finLecture() noexcept override;

private:
    struct Requetes;
    std::unique_ptr<Requetes> q_;
};

// ---- The conversion ----

enum class IssueConversion {
    Reussie,           // one reading: correction and universal time
    Choisir,           // periods or regimes overlap, or zone and regimes both apply
    Inexistante,       // a legal time the clocks skipped
    HeureLocale,       // before the recorded history: local mean time of the birthplace
    PaysInconnu,       // no country with that code
    AucuneDonnee,      // no regime and no zone for that date
    FuseauIntrouvable, // the zone applies but its record is missing, and no regime
};

enum class SourceCandidat { Fuseau, Regime, HeureLocale };

// One reading the user may pick.
struct CandidatTU {
    SourceCandidat source = SourceCandidat::Fuseau;
    Secondes ut = 0;
    double correction = 0.0;          // total correction of that reading, decimal hours
    std::optional<Secondes> debut;    // the row's bounds (or the zone's adoption)
    std::optional<Secondes> fin;
    QString note;
};

struct ConversionTU {
    IssueConversion issue = IssueConversion::AucuneDonnee;
    Secondes legal = 0;
    std::optional<PaysHoraire> pays;

    // The regime-and-zone path.
    bool fuseauPrisEnCompte = false;       // DebutZone set and not after the legal time
    std::optional<FuseauHoraire> fuseau;   // the zone record, when found
    std::vector<PeriodeHoraire> periodes;  // zone periods in force
    std::vector<PeriodeHoraire> regimes;   // country regimes in force

    // Reussie (and HeureLocale with a longitude): the one reading.
    double correction = 0.0;
    std::optional<Secondes> ut;

    // Choisir and Inexistante: every reading the user may pick, in time order of the
    // rows for Choisir, the reading before the change first for Inexistante.
    std::vector<CandidatTU> candidats;

    // HeureLocale.
    bool debutPaysAbsent = false;          // ask before computing (DebutPays empty)
    std::optional<double> longitude;       // decimal degrees, east positive
    Secondes decalage = 0;                 // local mean time - universal time

    // A universal time earlier than DateMini among the readings: the post would refuse
    // it, so the caller says so before offering it.
    bool avantDateMini = false;

    // The message of the outcome, as the system words it (empty for Reussie).
    QString message;
};

// Texts of the outcomes.
inline constexpr char MsgPaysInexistant[] = "Pays natal inexistant !";
inline constexpr char MsgRegimesAbsents[] =
    "Attention, les régimes horaires de ce pays sont absents de la base de données, "
    "veuillez indiquer directement le Temps Universel.";
inline constexpr char MsgHeureInexistante[] = "Cette heure légale n'a pas existé (changement d'heure)";
inline constexpr char MsgChevauchementPeriodes[] =
    "Plusieurs périodes horaires se chevauchent, choisissez celle qui convient :";
inline constexpr char MsgChevauchementRegimes[] =
    "Plusieurs régimes horaires se chevauchent, choisissez celui qui convient :";
inline constexpr char MsgChoixSysteme[] = "Attention, choisissez un des deux systèmes de référence :";
inline constexpr char MsgFuseauIntrouvable[] = "Le fuseau horaire de ce pays est absent de la base de données.";
// The question asked before the local-mean-time path when DebutPays is empty.
QString MessageDebutPaysAbsent();
// "Attention, la date doit être supérieure au 01/01/1600 00:00:00".
QString MessageAvantDateMini();

// Local mean time offset of a longitude (decimal degrees, east positive), to the
// second: 4 minutes of time per degree.
Secondes DecalageHeureLocale(double longitudeEst);

// Converts the legal time of a birth in a country. The longitude, when given, serves
// the local-mean-time path. Reads only; never throws for missing data (only for a
// database failure, as ErreurBase).
ConversionTU ConvertitTempsLegal(SourceHoraire& source, const QString& idPays, Secondes legal,
                                 std::optional<double> longitudeEst = std::nullopt);

// Total correction of the dialog: the zone's Correction when the zone is kept, plus the
// current period's Correctif, plus the current regime's Correctif.
double CorrectionTotale(const FuseauHoraire* fuseau, const PeriodeHoraire* periode, const PeriodeHoraire* regime);
// OK is possible exactly when one of the two systems remains.
inline bool ValidationPossible(bool fuseauPresent, bool regimePresent) { return fuseauPresent != regimePresent; }

// ---- Reading the history without the data module's start-up ----

// The user's database file (folder of the settings value "PathBasePerso", else the
// documents folder + "Kelvarinth/BDD/BDAST13"), whether it exists or not.
QString FichierBaseUtilisateur();

// The database a read-only reader (the command-line tool) uses: the user's database
// (folder of the settings value "PathBasePerso", else the documents folder +
// "Kelvarinth/BDD/BDAST13") when it exists, else the template beside the program
// (dossierProgramme + "/BdTmpA13"). Nothing is created or copied.
QString FichierHistoirePourLecture(const QString& dossierProgramme);

// A database file opened read-only on a connection of its own, version checked.
// Nothing is written: the work tables a running program fills are left alone.
class BaseEnLecture {
public:
    // Throws ErreurBase with a French text when the file is missing, is not a
    // database of this program, or has another version.
    explicit BaseEnLecture(const QString& fichier);
    ~BaseEnLecture();
    BaseEnLecture(const BaseEnLecture&) = delete;
    BaseEnLecture& operator=(const BaseEnLecture&) = delete;
    QSqlDatabase db() const;
    const QString& fichier() const { return fichier_; }

private:
    QString fichier_;
    QString connexion_;
};

// ---- The correction editor (sign, hours, minutes <-> decimal hours) ----

struct SaisieCorrection {
    QString signe;   // "+" or "-"
    QString heures;  // digits, empty for zero on opening
    QString minutes;
};
// The fields shown on opening: a zero part leaves its field empty.
SaisieCorrection SaisieDepuisCorrection(double heures);
// The fields after a change: a sign other than "+" or "-" becomes "+", a field that
// does not hold a positive whole number becomes "0", one digit gets a leading "0".
SaisieCorrection NormaliseSaisie(const SaisieCorrection& s);
// hours + minutes / 60 (minutes beyond 59 count: 75 min is 1 h 15), negated for "-";
// nothing when a field cannot be read.
std::optional<double> CorrectionDepuisSaisie(const SaisieCorrection& s);

// ---- Reference dates ----

// The main window's date choices: 0 Horloge, 1 Alpha, 2 Gamma, 3 Oméga.
enum class ChoixDate { Horloge = 0, Alpha = 1, Gamma = 2, Omega = 3 };
QString NomChoixDate(ChoixDate c);          // "Horloge", "Alpha", "Gamma", "Oméga"
QString LegendeBoutonDate(ChoixDate c);     // the name followed by ":"
// A date picker's day and a time picker's time of day as one date-time, also before
// 30/12/1899 where the time of day is attached to a negative whole part.
double CombineDateEtHeure(double jour, double heureDuJour);

} // namespace kelvarinth
