// The application-wide handler of errors that no code caught: it logs them with
// the "[TFmPrincipale.AppException]" prefix, shows the error box and lets the
// program go on.
//
// The shell wraps event delivery with it:
//     bool notify(QObject* o, QEvent* e) override
//     {
//         return kelvarinth::AppelProtege([&] { return QApplication::notify(o, e); }, false);
//     }
#pragma once

#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

namespace kelvarinth {

// Text of an exception: what() read as UTF-8 for standard exceptions, a fixed
// text for anything else.
QString TexteException(std::exception_ptr e);

// Logs "[TFmPrincipale.AppException]\n" + the exception's message, then shows it
// in an error box (through the installed presenter). Never throws.
void AppException(std::exception_ptr e) noexcept;

// Runs f; an exception that leaves f goes to AppException and siErreur is returned.
template <typename F, typename R = std::invoke_result_t<F&>>
R AppelProtege(F&& f, R siErreur) noexcept
{
    try {
        return f();
    } catch (...) {
        AppException(std::current_exception());
        return siErreur;
    }
}

// The same for routines that return nothing.
template <typename F>
void AppelProtege(F&& f) noexcept
{
    try {
        f();
    } catch (...) {
        AppException(std::current_exception());
    }
}

// Installs, once per run:
// - a terminate handler that logs the exception that ended the program (or the
//   bare fact) before handing over to the previous handler;
// - a Qt message handler that logs Qt's critical and fatal messages always, and its
//   warnings when the detailed trace is on, then passes every message on.
void InstallerGestionnaireErreurs();

} // namespace kelvarinth
