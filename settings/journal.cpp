/*
 * Writes the trace log through one internal writer that every public entry point reaches. That
 * writer checks the stored switch, creates the folder, rotates the file past its size limit and
 * appends one formatted line, all under a process-wide recursive lock. The same lock guards the
 * redirected folder, so path lookups made during a write take it again on the same thread. A
 * thread-local flag drops entries raised while an entry is being written. The detailed-trace
 * switch is a separate atomic flag, read without the lock.
 */
#include "settings/journal.h"

#include "settings/fmreg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <atomic>
#include <mutex>

namespace kelvarinth {

namespace {

// Entries may come from Qt's message handler on any thread.
std::recursive_mutex& Verrou()
{
    // A function-local static is built on first use, so an entry logged during static
    // initialisation still finds the lock.
    static std::recursive_mutex m;
    return m;
}

QString& DossierRedirige()
{
    // Empty means not redirected; it is read and written only under Verrou().
    static QString d;
    return d;
}

std::atomic<bool> g_traceDetaillee{false};

// An entry written while writing an entry (a Qt warning raised by the file or the
// store) is dropped instead of recursing.
thread_local bool t_enEcriture = false;

QString TexteMoment(const QDateTime& moment)
{
    // The log is read in French: a system locale of another language (or the C locale,
    // whose short format spells the month in English) gives way to French.
    const QLocale systeme = QLocale::system();
    const QLocale loc = systeme.language() == QLocale::French ? systeme : QLocale(QLocale::French, QLocale::France);
    QString format = loc.dateFormat(QLocale::ShortFormat);
    // A two-digit year becomes four digits, for example "dd/MM/yy" turns into "dd/MM/yyyy".
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    QString texte = loc.toString(moment.date(), format);
    if (moment.time() != QTime(0, 0))
        texte += QLatin1Char(' ') + moment.time().toString(QStringLiteral("HH:mm:ss"));
    return texte;
}

bool AjouterLigne(QFile& f, const QString& message)
{
    const QByteArray ligne = (LigneJournal(message, QDateTime::currentDateTime()) + QLatin1Char('\n')).toUtf8();
    // Success needs the whole line written and then flushed; the shown callers ignore the result.
    return f.write(ligne) == ligne.size() && f.flush();
}

// Moves the full log to the previous generation and starts a new one with the
// rotation entry.
void Tourner(const QString& chemin, const QString& ancien)
{
    // QFile::rename does not overwrite, so the old generation is removed first. When rename still
    // fails, a copy keeps the contents, and the truncating open below then empties the original.
    QFile::remove(ancien);
    if (!QFile::rename(chemin, ancien)) {
        if (!QFile::copy(chemin, ancien))
            return;
    }
    QFile f(chemin);
    // If this open fails, the caller's own append open is still tried.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    AjouterLigne(f, QStringLiteral("Vidage automatique, suivi antérieur dans \"%1\".").arg(QDir::toNativeSeparators(ancien)));
}

void Ecrire(const QString& message, bool memeInactif)
{
    if (t_enEcriture)
        return;
    t_enEcriture = true;
    try {
        // The lock is taken inside the try, so a throw releases it before the catch.
        std::lock_guard lock(Verrou());
        // The switch is read on every entry, so turning it off takes effect at once; memeInactif
        // bypasses it.
        if (memeInactif || TFmReg().LireBooleenSilencieux(reg::TraceLog.cle, reg::TraceLog.nom, reg::TraceLog.defaut)) {
            const QString chemin = CheminJournal();
            // The folder is made at every write, since it may have been redirected or deleted
            // since the last one.
            QDir().mkpath(QFileInfo(chemin).absolutePath());
            const QFileInfo info(chemin);
            // Integer division: at 50000 units the limit is 6,400,000 bytes. A 6,400,127-byte file
            // gives 50000 and is kept, while 6,400,128 bytes gives 50001 and is rotated.
            if (info.exists() && info.size() / 128 > JournalUnitesMax)
                Tourner(chemin, CheminJournalAncien());
            QFile f(chemin);
            if (f.open(QIODevice::WriteOnly | QIODevice::Append))
                AjouterLigne(f, message);
        }
    } catch (...) {
        // A log that cannot be written never stops the program.
    }
    // Reset after the try/catch, so a thrown exception still re-enables logging on this thread.
    t_enEcriture = false;
}

} // namespace

QString DossierJournal()
{
    // The mutex is recursive because Ecrire already holds it when it reaches here through
    // CheminJournal.
    std::lock_guard lock(Verrou());
    if (!DossierRedirige().isEmpty())
        return DossierRedirige();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Kelvarinth");
}

QString CheminJournal()
{
    return DossierJournal() + QLatin1Char('/') + QLatin1String(NomJournal);
}

QString CheminJournalAncien()
{
    return DossierJournal() + QLatin1Char('/') + QLatin1String(NomJournalAncien);
}

QString RaisonJournalInutilisable()
{
    const QFileInfo f(CheminJournal());
    if (f.exists()) {
        if (f.isDir())
            return QStringLiteral("c'est un dossier");
        if (!f.isFile())
            return QStringLiteral("ce n'est pas un fichier ordinaire");
        if (!f.isWritable())
            return QStringLiteral("écriture refusée");
        return QString();
    }
    // The folders are made at the first entry: the first existing one must take them.
    QFileInfo d(f.absolutePath());
    // The walk stops at the root, whose absolutePath equals its absoluteFilePath. For example,
    // with only /a existing, /a/b/kelvarin.log leads to checking /a.
    while (!d.exists() && d.absolutePath() != d.absoluteFilePath())
        d = QFileInfo(d.absolutePath());
    if (!d.isDir() || !d.isWritable())
        return QStringLiteral("le dossier « %1 » ne peut pas être créé")
            .arg(QDir::toNativeSeparators(f.absolutePath()));
    return QString();
}

QString RenvoiJournal()
{
    const QString chemin = QDir::toNativeSeparators(CheminJournal());
    const QString raison = RaisonJournalInutilisable();
    if (raison.isEmpty())
        return QStringLiteral("Pour plus de détails, ouvrez le fichier: \"%1\".").arg(chemin);
    return QStringLiteral("Les détails n'ont pas pu être enregistrés : le fichier de suivi \"%1\" ne peut pas "
                          "être écrit (%2).")
        .arg(chemin, raison);
}

void RedirigerJournal(const QString& dossier)
{
    std::lock_guard lock(Verrou());
    DossierRedirige() = dossier;
}

QString VersionTexte()
{
    return QStringLiteral(KELVARINTH_VERSION_TEXTE);
}

QString LigneJournal(const QString& message, const QDateTime& moment)
{
    QString texte = message;
    // Carriage return and line feed are replaced separately, so "\r\n" becomes two blanks.
    texte.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texte.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return TexteMoment(moment) + QStringLiteral(" (") + VersionTexte() + QStringLiteral(") --> ") + texte;
}

void EcrireJournal(const QString& message) noexcept
{
    Ecrire(message, false);
}

QString TexteErreur(const char* classeMethode, const QString& message)
{
    return QLatin1Char('[') + QString::fromUtf8(classeMethode) + QStringLiteral("] ") + message;
}

void JournaliserErreur(const char* classeMethode, const QString& message) noexcept
{
    // EcrireJournal is already noexcept; this try covers building the prefixed text.
    try {
        EcrireJournal(TexteErreur(classeMethode, message));
    } catch (...) {
    }
}

void ViderJournal() noexcept
{
    try {
        std::lock_guard lock(Verrou());
        const QString chemin = CheminJournal();
        // WriteOnly would create the file, hence the existence check. No size or TraceLog check is
        // made here.
        if (!QFileInfo::exists(chemin))
            return;
        QFile f(chemin);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            AjouterLigne(f, QStringLiteral("Vidé par l'utilisateur."));
    } catch (...) {
    }
}

bool TraceDetaillee() noexcept
{
    // Atomic, so TraceJournal can test it from any thread without taking the log lock.
    return g_traceDetaillee.load();
}

void DefinirTraceDetaillee(bool actif) noexcept
{
    g_traceDetaillee.store(actif);
}

void ChargerTraceDetaillee() noexcept
{
    try {
        g_traceDetaillee.store(TFmReg().Lire(reg::TraceLogFull));
    } catch (...) {
    }
}

void BasculerTraceDetaillee(bool actif) noexcept
{
    // Set in memory first, so the current run follows the choice even if storing it throws.
    g_traceDetaillee.store(actif);
    try {
        TFmReg().Ecrire(reg::TraceLogFull, actif);
    } catch (...) {
    }
}

void TraceJournal(const QString& message) noexcept
{
    if (g_traceDetaillee.load())
        EcrireJournal(message);
}

QString MarqueTrace(const QString& mot, const QString& phase)
{
    QString texte = mot;
    // "Début" (5 characters) gets 25 dashes; a word of 30 or more characters is kept whole,
    // unpadded.
    if (texte.size() < 30)
        texte += QString(30 - texte.size(), QLatin1Char('-'));
    return texte + phase;
}

} // namespace kelvarinth
