// Sub-commands of kelvarinth-cli register themselves here, one file each.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvarinth::cli {

// A usage error: one line on standard error, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using CommandFn = std::function<int(const std::vector<std::string>& args)>;

struct Command {
    std::string name;
    std::string synopsis;
    CommandFn run;
    std::string aide; // lines shown by "--help" under the synopsis, each ending in "\n"
};

std::vector<Command>& commands();

struct Register {
    Register(std::string name, std::string synopsis, CommandFn fn, std::string aide = {})
    {
        commands().push_back({std::move(name), std::move(synopsis), std::move(fn), std::move(aide)});
    }
};

} // namespace kelvarinth::cli
