// Failure reports of the chart pipeline. A failing step is shown through the chart's
// RapportTheme (a window implements it with an error box) and always written to the
// chart log, which the upper layers connect to the trace log; then the exception goes on.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace kelvarinth {

class RapportTheme {
public:
    virtual ~RapportTheme();
    // Shows the text (the log is written separately). Must not throw.
    virtual void AfficherEchec(const std::string& texte) = 0;
};

// Where every chart failure is logged, for the whole run (none: not logged).
void InstallerJournalTheme(std::function<void(const std::string&)> journal);

// The message of an exception: what() for standard exceptions.
std::string MessageException(std::exception_ptr e);

// Logs the text, then shows it through `rapport` when there is one. Never throws.
void SignalerEchec(RapportTheme* rapport, const std::string& texte) noexcept;

// For a catch block: reports `etape` + a line break + the current exception's message,
// then rethrows the current exception.
[[noreturn]] void RelancerEchec(RapportTheme* rapport, std::string_view etape);

// Runs f; a failure is reported under `etape` and rethrown.
template <typename F>
decltype(auto) EtapeSignalee(RapportTheme* rapport, std::string_view etape, F&& f)
{
    try {
        return f();
    } catch (...) {
        RelancerEchec(rapport, etape);
    }
}

// Number text of the failure reports (shortest text that reads back the same double).
std::string TexteNombre(double x);

} // namespace kelvarinth
