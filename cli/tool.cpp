#include "cli/tool.h"

#include "model/text_rules.h"

#include <exception>
#include <ios>
#include <ostream>
#include <string>

namespace travix::cli {
namespace {

std::string commandNameList() {
    std::string list;
    for (const CommandSpec& command : commandTable()) {
        if (!list.empty())
            list += ", ";
        list += command.name;
    }
    return list;
}

// As GNU tools print it: the program and its version, then its copyright and
// licence, which the LICENSE file at the top of the sources holds in full.
std::string versionText() {
    return std::string(ProgramName) + " " + std::string(toolVersion()) +
           "\n"
           "Copyright (c) 2026 The Travix Configurator developers\n"
           "License MIT (Expat): <https://opensource.org/licenses/MIT>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

ExitStatus runCommand(const CommandSpec& command, std::span<const std::string_view> args,
                      std::istream& in, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        out << commandHelp(command);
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
    if (name == HelpCommand) {
        if (args.size() > 2)
            throw UsageError("help takes one COMMAND, not " + quoted(args[2]));
        if (args.size() == 1) {
            out << toolHelp();
            return ExitStatus::Success;
        }
        const CommandSpec* command = findCommand(args[1]);
        if (!command)
            throw UsageError("unknown command " + quoted(args[1]) +
                             "; commands: " + commandNameList() + " (see --help)");
        out << commandHelp(*command);
        return ExitStatus::Success;
    }
    if (name == "--version") {
        if (args.size() > 1)
            throw UsageError("--version takes no arguments, not " + quoted(args[1]));
        out << versionText();
        return ExitStatus::Success;
    }
    const CommandSpec* command = findCommand(name);
    if (!command)
        throw UsageError("unknown command " + quoted(name) + "; commands: " + commandNameList() +
                         " (see --help)");
    return runCommand(*command, args.subspan(1), in, out, err);
}

} // namespace

std::string_view toolVersion() {
    return TRAVIX_VERSION;
}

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
    } catch (const OutputClosed&) {
        status = ExitStatus::Success;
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
    err.flush();
    return static_cast<int>(status);
}

} // namespace travix::cli
