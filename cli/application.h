// The Qt application object the commands that open a database need (Qt SQL looks
// its driver up through it), made once and only when none exists yet.
#pragma once

#include <QCoreApplication>

#include <memory>

namespace kelvarinth::cli {

// Holds the application made for the command; empty when one already runs.
inline std::unique_ptr<QCoreApplication> ApplicationCoeur()
{
    static int argc = 1;
    static char nom[] = "kelvarinth-cli";
    static char* argv[] = {nom, nullptr};
    if (QCoreApplication::instance())
        return nullptr;
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace kelvarinth::cli
