// Exchange files: persons with their events, places, and legal-time data written to
// and read from a folder of Paradox tables under fixed names, the tables of earlier
// Windows editions (ExpEtre.DB, ExpEtre1.DB), and the readable text export of persons.
//
// Every statement is here, with bound values. Imports take each record on its own:
// a record that cannot be taken is counted, logged and skipped, the rest goes on;
// a person and its events go in together or not at all. Exports write every file
// of the set under a temporary name and put them in place together at the end.
#pragma once

#include "data/fieldtypes.h"
#include "data/records.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kelvarinth {

// What an import or export did. `messages` holds one line per refusal, skip or
// repair (each also written to the trace log).
struct BilanEchange {
    qint64 lus = 0, ajoutes = 0, misAJour = 0, ignores = 0, erreurs = 0;
    QStringList messages;
    bool interrompu = false;
    // Everything was taken: no refusal, no missing or unreadable file.
    bool Complet() const { return erreurs == 0 && !interrompu; }
};

// The caller's side of a run: progress, a stop asked between records, questions
// (Yes/No; none given: Yes) and the warning shown for a refused record (the caller
// decides whether to show it).
struct SuiviEchange {
    std::function<void(qint64 fait, qint64 total)> progression;
    std::function<bool()> arret;
    std::function<bool(const QString& question)> question;
    std::function<void(const QString& texte)> avertissement;
    // The "[Class.Method]" prefix of the log lines.
    QString prefixe = QStringLiteral("[Echange]");
};

// Fixed names of the exchange tables.
inline constexpr char FichierEtres[] = "ExpEtre2.DB";
inline constexpr char FichierEvenements[] = "ExpVie2.DB";
inline constexpr char FichierLieux[] = "ExpLieu.DB";
inline constexpr char FichierZones[] = "ExpZone.DB";
inline constexpr char FichierPeriodesZone[] = "ExpZoneE.DB";
inline constexpr char FichierPays[] = "ExpPays.DB";
inline constexpr char FichierRegimesPays[] = "ExpPaysE.DB";
inline constexpr char FichierTexteEtres[] = "Coordonnees.doc";

// The person tables an import reads: the current one (and its events), and those of
// the earlier Windows editions 1, 1b and 2.
enum class FormatEtres { Actuel, Version1, Version1b, Version2 };
QString FichierFormatEtres(FormatEtres f);

struct OptionsImportEtres {
    FormatEtres format = FormatEtres::Actuel;
    // Every person gets this classification ("Ignorer contenu fichier").
    std::optional<qint32> groupeImpose;
    // Defaults of a new person (TMdAstro::NouvelEtre()).
    Etre modele;
};

// Legal-time import: "Complète" replaces a record whose key exists, "Ajouter
// seulement" leaves it.
enum class ModeHoraires { Complete, AjoutSeulement };

// The database's folder may not be the exchange folder (its work tables of the same
// names would be overwritten); throws ErreurParadox with the user's text.
void VerifieDossierEchange(const QSqlDatabase& db, const QString& dossier);

// Writes ExpEtre2.DB (+ .MB) and ExpVie2.DB: every person (of one classification when
// given) and their events.
BilanEchange ExporteEtres(const QSqlDatabase& db, const QString& dossier, std::optional<qint32> idGroupe,
                          const SuiviEchange& suivi = {});
// Reads the persons' table of `options.format` (and, for the current format and
// version 2, the events) from the folder. The earlier editions' tables (versions 1,
// 1b, 2) are read the same way, by column name, never copied over a database table;
// for them a missing country is asked about (suivi.question; No skips the person).
// Every person gets a new number; exact copies are skipped.
BilanEchange ImporteEtres(const QSqlDatabase& db, const QString& dossier, const OptionsImportEtres& options,
                          const SuiviEchange& suivi = {});

BilanEchange ExporteLieux(const QSqlDatabase& db, const QString& dossier, const SuiviEchange& suivi = {});
BilanEchange ImporteLieux(const QSqlDatabase& db, const QString& dossier, const SuiviEchange& suivi = {});

// ExpZone, ExpZoneE, ExpPays, ExpPaysE.
BilanEchange ExporteHoraires(const QSqlDatabase& db, const QString& dossier, const SuiviEchange& suivi = {});
BilanEchange ImporteHoraires(const QSqlDatabase& db, const QString& dossier, ModeHoraires mode,
                             const SuiviEchange& suivi = {});

// The persons (of one classification when given) as a rich-text document "fichier".
BilanEchange ExporteTexteEtres(const QSqlDatabase& db, const QString& fichier, std::optional<qint32> idGroupe,
                               const SuiviEchange& suivi = {});
// Text made safe for a rich-text document: "{", "}" and "\" escaped, every character
// beyond ASCII as "\uN?", tabs and line breaks as RTF controls.
QString TexteRtf(const QString& texte);

} // namespace kelvarinth
