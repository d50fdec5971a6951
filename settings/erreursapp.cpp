/*
 * Routes failures to the trace log: a terminate handler and a Qt message handler, installed once,
 * log before passing control to the handlers they replaced. AppException logs a caught exception
 * and shows it in an error box when a message display is set.
 */
#include "settings/erreursapp.h"

#include "settings/journal.h"
#include "settings/messages.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace kelvarinth {

namespace {

// Shared by AppException and the terminate handler so both kinds of entry read alike in the log.
constexpr char PrefixeAppException[] = "[TFmPrincipale.AppException]\n";

std::terminate_handler g_terminateAvant = nullptr;
QtMessageHandler g_qtAvant = nullptr;

[[noreturn]] void TerminaisonJournalisee()
{
    QString texte = QStringLiteral("Arrêt du programme sur une erreur non traitée");
    // Non-null only when termination follows an active exception; a direct std::terminate logs the
    // base text alone.
    if (std::exception_ptr e = std::current_exception())
        texte += QStringLiteral(" : ") + TexteException(e);
    EcrireJournal(QLatin1String(PrefixeAppException) + texte);
    // The replaced handler runs next; abort follows if it returns.
    if (g_terminateAvant)
        g_terminateAvant();
    std::abort();
}

void MessageQt(QtMsgType type, const QMessageLogContext& contexte, const QString& message)
{
    const bool consigner = type == QtCriticalMsg || type == QtFatalMsg
                           || (type == QtWarningMsg && TraceDetaillee());
    if (consigner) {
        QString texte = QStringLiteral("[Qt] ");
        if (contexte.category && qstrcmp(contexte.category, "default") != 0)
            texte += QString::fromUtf8(contexte.category) + QStringLiteral(": ");
        EcrireJournal(texte + message);
    }
    // Forwarding keeps Qt's usual output whether or not the message was logged.
    if (g_qtAvant)
        g_qtAvant(type, contexte, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, contexte, message)));
}

} // namespace

QString TexteException(std::exception_ptr e)
{
    if (!e)
        return QString();
    try {
        // Rethrowing is the only way to reach the exception object; non-standard exceptions get a
        // generic text.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
        return QStringLiteral("Erreur inconnue");
    }
}

void AppException(std::exception_ptr e) noexcept
{
    // Any throw while logging or displaying is swallowed to honour noexcept.
    try {
        const QString message = TexteException(e);
        EcrireJournal(QLatin1String(PrefixeAppException) + message);
        if (Messagerie* m = MessagerieCourante())
            m->Afficher(message, TypeMessage::Erreur, BoutonsMessage::Ok, 0);
    } catch (...) {
    }
}

void InstallerGestionnaireErreurs()
{
    static std::once_flag fait;
    // A second install would save these very handlers as the previous ones, making the terminate
    // handler call itself.
    std::call_once(fait, [] {
        g_terminateAvant = std::set_terminate(TerminaisonJournalisee);
        g_qtAvant = qInstallMessageHandler(MessageQt);
    });
}

} // namespace kelvarinth
