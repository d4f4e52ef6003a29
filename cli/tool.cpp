#include "cli/tool.h"

#include "cli/command_line.h"
#include "cli/current_command.h"
#include "cli/decode_command.h"
#include "cli/encode_command.h"
#include "cli/error_report.h"
#include "cli/help_texts.h"

#include <exception>
#include <ostream>
#include <string>

namespace travix::cli {
namespace {

ExitStatus runCommand(std::string_view command, std::span<const std::string_view> args,
                      std::istream& in, std::ostream& out, std::ostream& err) {
    if (command == "decode")
        return runDecode(args, in, out, err);
    if (command == "encode")
        return runEncode(args, out, err);
    return runCurrent(args, out, err);
}

std::string commandHelp(std::string_view command) {
    if (command == "decode")
        return decodeHelp();
    if (command == "encode")
        return encodeHelp();
    return currentHelp();
}

bool isCommand(std::string_view name) {
    return name == "decode" || name == "encode" || name == "current";
}

} // namespace

int runTool(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
            std::ostream& err) {
    if (args.empty()) {
        err << toolHelp();
        return static_cast<int>(ExitStatus::UsageError);
    }
    const std::string_view command = args.front();
    if (command == "--help" || command == "-h") {
        out << toolHelp();
        return static_cast<int>(ExitStatus::Success);
    }
    if (command == "--version") {
        out << TRAVIX_VERSION << '\n';
        return static_cast<int>(ExitStatus::Success);
    }
    if (!isCommand(command)) {
        reportError(err, "unknown command \"" + std::string(command) +
                             "\"; commands: decode, encode, current (see --help)");
        return static_cast<int>(ExitStatus::UsageError);
    }

    const std::span<const std::string_view> commandArgs = args.subspan(1);
    ExitStatus status = ExitStatus::Success;
    try {
        if (asksForHelp(commandArgs))
            out << commandHelp(command);
        else
            status = runCommand(command, commandArgs, in, out, err);
    } catch (const std::exception& error) {
        reportError(err, std::string("internal error: ") + error.what());
        return static_cast<int>(ExitStatus::InternalError);
    }
    out.flush();
    if (!out) {
        reportError(err, "cannot write to standard output");
        return static_cast<int>(ExitStatus::Failure);
    }
    return static_cast<int>(status);
}

} // namespace travix::cli
