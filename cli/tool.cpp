#include "cli/tool.h"

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/help_texts.h"
#include "cli/typed_text.h"

#include <algorithm>
#include <exception>
#include <ios>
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
    {"header", runHeader, headerHelp},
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

ExitStatus runCommand(const Command& command, std::span<const std::string_view> args,
                      std::istream& in, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        out << command.help();
        return ExitStatus::Success;
    }
    return command.run(args, in, out, err);
}

ExitStatus runNamed(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                    std::ostream& err) {
    if (args.empty()) {
        err << toolHelp();
        return ExitStatus::UsageError;
    }
    const std::string_view name = args.front();
    if (name == "--help" || name == "-h") {
        out << toolHelp();
        return ExitStatus::Success;
    }
    if (name == "--version") {
        if (args.size() > 1)
            throw UsageError("--version takes no arguments, not " + quoted(args[1]));
        out << TRAVIX_VERSION << '\n';
        return ExitStatus::Success;
    }
    const Command* command = findCommand(name);
    if (!command)
        throw UsageError("unknown command " + quoted(name) + "; commands: " + commandNameList() +
                         " (see --help)");
    return runCommand(*command, args.subspan(1), in, out, err);
}

} // namespace

// The one place that turns a command's outcome into the exit status: an
// error that ends a command early is reported here for every command and
// for --help and --version, and any other exception is ours.
int runTool(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
            std::ostream& err) {
    // A stream buffer that cannot write throws, and the stream passes its
    // exception on instead of only setting its bad bit: the command stops
    // at the first failed write.
    ExitStatus status;
    try {
        out.exceptions(std::ios::badbit);
        status = runNamed(args, in, out, err);
        out.flush();
    } catch (const UsageError& error) {
        reportError(err, error.what());
        status = ExitStatus::UsageError;
    } catch (const ReadError& error) {
        reportError(err, error.what());
        status = ExitStatus::ReadError;
    } catch (const WriteError& error) {
        reportError(err, error.what());
        status = ExitStatus::WriteError;
    } catch (const std::ios_base::failure&) {
        reportError(err, "cannot write to standard output");
        status = ExitStatus::WriteError;
    } catch (const std::exception& error) {
        reportError(err, std::string("internal error: ") + error.what());
        status = ExitStatus::InternalError;
    }
    return static_cast<int>(status);
}

} // namespace travix::cli
