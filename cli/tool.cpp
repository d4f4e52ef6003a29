#include "cli/tool.h"

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/errors.h"
#include "cli/help_texts.h"

#include <algorithm>
#include <exception>
#include <ostream>
#include <string>

namespace travix::cli {
namespace {

struct Command {
    std::string_view name;
    ExitStatus (*run)(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                      std::ostream& err);
    std::string (*help)();
};

constexpr Command Commands[] = {
    {"decode", runDecode, decodeHelp},
    {"encode", runEncode, encodeHelp},
    {"current", runCurrent, currentHelp},
};

const Command* findCommand(std::string_view name) {
    const auto it = std::find_if(std::begin(Commands), std::end(Commands),
                                 [name](const Command& command) { return command.name == name; });
    return it == std::end(Commands) ? nullptr : &*it;
}

std::string commandNameList() {
    std::string list;
    for (const Command& command : Commands) {
        if (!list.empty())
            list += ", ";
        list += command.name;
    }
    return list;
}

// The one place that turns a command's outcome into the exit status: a
// UsageError is reported here for every command, and any other exception is
// ours.
ExitStatus runCommand(const Command& command, std::span<const std::string_view> args,
                      std::istream& in, std::ostream& out, std::ostream& err) {
    try {
        if (asksForHelp(args)) {
            out << command.help();
            return ExitStatus::Success;
        }
        return command.run(args, in, out, err);
    } catch (const UsageError& error) {
        reportError(err, error.what());
        return ExitStatus::UsageError;
    } catch (const std::exception& error) {
        reportError(err, std::string("internal error: ") + error.what());
        return ExitStatus::InternalError;
    }
}

} // namespace

int runTool(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
            std::ostream& err) {
    if (args.empty()) {
        err << toolHelp();
        return static_cast<int>(ExitStatus::UsageError);
    }
    const std::string_view name = args.front();
    if (name == "--help" || name == "-h") {
        out << toolHelp();
        return static_cast<int>(ExitStatus::Success);
    }
    if (name == "--version") {
        out << TRAVIX_VERSION << '\n';
        return static_cast<int>(ExitStatus::Success);
    }
    const Command* command = findCommand(name);
    if (!command) {
        reportError(err, "unknown command \"" + std::string(name) +
                             "\"; commands: " + commandNameList() + " (see --help)");
        return static_cast<int>(ExitStatus::UsageError);
    }

    const ExitStatus status = runCommand(*command, args.subspan(1), in, out, err);
    if (status == ExitStatus::InternalError)
        return static_cast<int>(status);
    out.flush();
    if (!out) {
        reportError(err, "cannot write to standard output");
        return static_cast<int>(ExitStatus::Failure);
    }
    return static_cast<int>(status);
}

} // namespace travix::cli
