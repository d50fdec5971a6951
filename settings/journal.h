// The trace log: one text file of one-line entries, with one previous generation.
// Every error the program shows, and on request a detailed trace of start-up and
// shutdown, ends up here. Nothing else writes these files. Writing never fails
// visibly: an entry that cannot be written is dropped.
#pragma once

#include <QDateTime>
#include <QString>

namespace kelvarinth {

// File names of the two generations, inside the log folder.
inline constexpr char NomJournal[] = "kelvarin.log";
inline constexpr char NomJournalAncien[] = "kelvarin.old";

// A log larger than this many 128-byte units is rotated before the next entry.
inline constexpr qint64 JournalUnitesMax = 50000;

// Folder of the log: the application's data folder ("Kelvarinth" under the user's
// generic data location) unless redirected.
QString DossierJournal();
QString CheminJournal();
QString CheminJournalAncien();

// Why the log file cannot be written (it is a folder, not a regular file, refused, or
// its folder cannot be made); empty when entries can be written to it.
QString RaisonJournalInutilisable();
// The sentence that sends the user to the log for details: it names the file when the
// log can be written, and otherwise says that the details could not be kept, so that
// no message points at a file that cannot exist.
QString RenvoiJournal();

// Moves the log to another folder for the rest of the run (tests, profiles);
// an empty text goes back to the application's data folder.
void RedirigerJournal(const QString& dossier);

// The program's version as four numbers, major.minor.release.build.
QString VersionTexte();

// The entry line for a message written at a given moment, without the line end:
// date and time (time omitted at exactly midnight), " (", version, ") --> ", then the
// message with every carriage return and line feed turned into one blank.
QString LigneJournal(const QString& message, const QDateTime& moment);

// Appends one entry, unless the stored "TraceLog" switch is off (read at every
// write). Rotates the log first when it has grown too large. Never throws.
void EcrireJournal(const QString& message) noexcept;

// Logs an error with the "[Class.Method]" prefix naming where it was caught,
// for instance JournaliserErreur("TMdAstro.OuvreTables", e.what()).
void JournaliserErreur(const char* classeMethode, const QString& message) noexcept;
// The same prefixed text, for a message box that shows what the log records.
QString TexteErreur(const char* classeMethode, const QString& message);

// Empties an existing log and writes the single entry "Vidé par l'utilisateur.",
// even when "TraceLog" is off; a missing log stays missing. Never throws.
void ViderJournal() noexcept;

// Detailed trace of start-up and shutdown: off until loaded from "TraceLogFull".
bool TraceDetaillee() noexcept;
void DefinirTraceDetaillee(bool actif) noexcept;
// Loads the switch from the stored "TraceLogFull" (start-up).
void ChargerTraceDetaillee() noexcept;
// Sets the switch and stores it ("Messages détaillés" menu item).
void BasculerTraceDetaillee(bool actif) noexcept;
// Writes a progress entry only when the detailed trace is on.
void TraceJournal(const QString& message) noexcept;

// Progress markers of the detailed trace: the first word padded with dashes to 30
// characters, then the phase, e.g. "Début-------------------------Démarrage application".
QString MarqueTrace(const QString& mot, const QString& phase);

} // namespace kelvarinth
