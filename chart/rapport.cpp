/*
 * Holds one process-wide log callback in a function-local static, set by InstallerJournalTheme.
 * SignalerEchec writes each failure text to that log, then to the chart's RapportTheme.
 * RelancerEchec is meant for a catch block, as EtapeSignalee uses it: it builds the text from the
 * step label and the exception message, reports it, and rethrows.
 */
#include "chart/rapport.h"

#include <charconv>
#include <utility>

namespace kelvarinth {

namespace {
std::function<void(const std::string&)>& Journal()
{
    // Empty until installed; while empty, failures are only shown and not logged.
    static std::function<void(const std::string&)> journal;
    return journal;
}
} // namespace

RapportTheme::~RapportTheme() = default;

void InstallerJournalTheme(std::function<void(const std::string&)> journal)
{
    Journal() = std::move(journal);
}

// A null pointer, or an exception not derived from std::exception, yields "Exception inconnue".
std::string MessageException(std::exception_ptr e)
{
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
    }
    return "Exception inconnue";
}

void SignalerEchec(RapportTheme* rapport, const std::string& texte) noexcept
{
    try {
        if (Journal())
            Journal()(texte);
    } catch (...) {
        // A log that cannot be written never stops the computation's own report.
    }
    if (rapport)
        rapport->AfficherEchec(texte);
}

void RelancerEchec(RapportTheme* rapport, std::string_view etape)
{
    std::string texte(etape);
    texte += '\n';
    texte += MessageException(std::current_exception());
    SignalerEchec(rapport, texte);
    // A bare throw rethrows the exception being handled; called outside a handler, it ends the
    // program through std::terminate.
    throw;
}

std::string TexteNombre(double x)
{
    char tampon[32];
    auto [fin, ec] = std::to_chars(tampon, tampon + sizeof tampon, x);
    return ec == std::errc() ? std::string(tampon, fin) : std::string("?");
}

} // namespace kelvarinth
