// kelvarinth-cli: the command-line face of Kelvarinth 3.
#include "command.h"

#include "settings/fmreg.h"
#include "settings/journal.h"

#include <algorithm>
#include <iostream>

namespace kelvarinth::cli {
// A function-local static, built on its first call, so the registry exists whenever it is first
// reached; main only reads it.
std::vector<Command>& commands()
{
    static std::vector<Command> all;
    return all;
}
} // namespace kelvarinth::cli

using namespace kelvarinth::cli;

static void usage(std::ostream& out)
{
    out << "Usage : kelvarinth-cli <commande> [options]\n"
           "        kelvarinth-cli <commande> --help   (options de la commande)\n"
           "        kelvarinth-cli --version\n\nCommandes :\n";
    // A copy, so that sorting by name for the listing leaves the registry's own order untouched;
    // main's lookup walks the unsorted list.
    auto all = commands();
    std::sort(all.begin(), all.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    for (const auto& c : all)
        out << "  " << c.synopsis << "\n";
}

static void version()
{
    std::cout << "kelvarinth-cli " << kelvarinth::VersionTexte().toStdString() << "\n";
}

// "--help" or "--version" among a command's arguments (not after "--", where a text
// may be anything).
static bool demande(const std::vector<std::string>& args, const char* longue, const char* courte)
{
    for (const std::string& a : args) {
        if (a == "--")
            return false;
        // courte may be null, as it is for --version, and then only the long form matches.
        if (a == longue || (courte && a == courte))
            return true;
    }
    return false;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        usage(std::cerr);
        return 2;
    }
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        usage(std::cout);
        return 0;
    }
    if (name == "--version" || name == "-V") {
        version();
        return 0;
    }
    // Everything after the command name, handed to the command unchanged.
    std::vector<std::string> args(argv + 2, argv + argc);
    // The first command whose name matches runs; if none matches, the loop ends and the
    // unknown-command message follows.
    for (const auto& c : commands()) {
        if (c.name != name)
            continue;
        // Help is checked before version, so a command given both prints its help; both return
        // before the store is checked.
        if (demande(args, "--help", "-h")) {
            std::cout << "Usage : kelvarinth-cli " << c.synopsis << "\n" << c.aide;
            return 0;
        }
        if (demande(args, "--version", nullptr)) {
            version();
            return 0;
        }
        // Exit codes: whatever run returns, 2 for a UsageError, and 1 for any other
        // std::exception.
        try {
            // A store that cannot be read or written is told once, on one line: the
            // command goes on with the defaults.
            if (std::string probleme = kelvarinth::TFmReg().ProblemeMagasin().toStdString(); !probleme.empty()) {
                std::replace(probleme.begin(), probleme.end(), '\n', ' ');
                std::cerr << "kelvarinth-cli : " << probleme << "\n";
            }
            return c.run(args);
        } catch (const UsageError& e) {
            std::cerr << "kelvarinth-cli " << name << " : " << e.what() << "\n";
            return 2;
        } catch (const std::exception& e) {
            std::cerr << "kelvarinth-cli " << name << " : " << e.what() << "\n";
            return 1;
        }
    }
    std::cerr << "kelvarinth-cli : commande inconnue « " << name << " » (voir kelvarinth-cli --help)\n";
    return 2;
}
