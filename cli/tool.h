#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The tool: how it fails, its commands and the one command table that drives
// their parsing, their help, the man page and the bash completion
// (command_table.cpp holds the table, tool.cpp runs the commands, options.cpp
// parses their options and the numbers they give, help.h writes their help).
//
// The exit status tells the calling script what went wrong; the errors end a
// command early; every message on standard error has one form.
//
// The tool's commands, one run function each. A command gets the arguments
// after its name, prints its results on `out` and its messages on `err`; a
// mistake on its command line is a UsageError, thrown before anything reaches
// `out`.
namespace travix::cli {

enum class ExitStatus {
    Success = 0,
    Failure = 1, // some input could not be handled (a malformed datagram, an unreachable current)
    UsageError = 2, // the command line itself is wrong; nothing was printed on standard output
    InternalError = 3,
    ReadError = 4,  // an input could not be read (a directory, no permission, a device error)
    WriteError = 5, // standard output could not be written (a full disk, a device error)
};

// A mistake on the command line, with the message that tells the user how to
// put it right. Commands throw it before they write to standard output; the
// tool reports it and ends with ExitStatus::UsageError.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An input that cannot be read at all; the message names it and the reason.
// Ends the command with ExitStatus::ReadError.
class ReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Standard output refused bytes; the message says why. Thrown by the output's
// stream buffer, it ends the command at once with ExitStatus::WriteError, so
// that no more input is worked through for nobody.
class WriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The reader of standard output has closed it (a "| head" that has its
// lines): the command stops at once, quietly, with ExitStatus::Success, as
// filters do; whether that reader failed is its own status to tell.
class OutputClosed : public WriteError {
  public:
    using WriteError::WriteError;
};

inline constexpr std::string_view ProgramName = "travix-datagram";
// "travix-datagram help COMMAND" is "travix-datagram COMMAND --help".
inline constexpr std::string_view HelpCommand = "help";

// Every message on standard error starts with the tool's name, as scripts
// expect from a command-line tool, and is handed over whole, so that lines
// of two processes sharing the terminal do not mix. Standard error writes
// each message at once, or holds whole lines where no one reads it beside
// the output (main.cpp); runTool flushes it before it returns.
inline void reportError(std::ostream& err, std::string_view message) {
    std::string line;
    line.reserve(ProgramName.size() + message.size() + 3);
    line.append(ProgramName).append(": ").append(message).push_back('\n');
    err.write(line.data(), static_cast<std::streamsize>(line.size()));
}

// Splits a command's arguments into options and operands. Options are long
// ("--json", "--rsense 0.33" or "--rsense=0.33"), the flags used most also
// short ("-j"), which stands for its long name; "--" ends them, so that an
// operand may start with "-". Unknown options, a missing value and an option
// given twice (other than a repeatable one) are UsageErrors.
enum class OptionKind {
    Flag,       // without a value
    Value,      // with one value, at most once
    Repeatable, // with a value, any number of times
};

// One option of a command, as its entry in the command table lists it. The
// texts may name the model's facts as "@...@" and are written in the help's
// markup (help.h).
struct OptionSpec {
    std::string_view name; // "--csv"
    OptionKind kind;
    std::string_view valueName; // "COLUMN"; empty for a flag
    std::string_view shortName; // "-j", or empty
    std::string_view description;
};

struct OptionValue {
    std::string_view option;
    std::string_view value;
};

class CommandLine {
  public:
    CommandLine(std::span<const std::string_view> args, std::span<const OptionSpec> known);

    bool has(std::string_view option) const;
    std::optional<std::string_view> value(std::string_view option) const;
    const std::vector<std::string_view>& operands() const { return operands_; }
    // The repeatable options given, in command-line order.
    const std::vector<OptionValue>& repeated() const { return repeated_; }

  private:
    std::set<std::string, std::less<>> flags_;
    std::map<std::string, std::string_view, std::less<>> values_;
    std::vector<std::string_view> operands_;
    std::vector<OptionValue> repeated_;
};

// "--help" or "-h" anywhere before "--".
bool asksForHelp(std::span<const std::string_view> args);

// Numbers as options and operands give them: they read the same whatever the
// locale ("." is the only decimal separator and the whole text must be the
// number).

// A finite decimal number ("0.33", "1e-3"); nullopt for anything else.
std::optional<double> parseDecimal(std::string_view text);

// A decimal integer with an optional minus sign; nullopt for anything else.
std::optional<int> parseInteger(std::string_view text);

// The commands' run functions; what each takes is its entry in the command
// table.
ExitStatus runDecode(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                     std::ostream& err);
ExitStatus runEncode(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                     std::ostream& err);
ExitStatus runHeader(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                     std::ostream& err);
ExitStatus runCurrent(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                      std::ostream& err);

// What a command's help says beyond its table entry, written once for --help
// and the man page in the help's markup (help.h).
struct CommandProse {
    std::string_view description; // before its options
    std::string_view details;     // after them
    std::string_view failure;     // what exit status 1 means for it
};

// What a command's operands are, for the completion and the help.
enum class OperandKind {
    None,
    Datagrams,
    Files,
    Settings, // [REGISTER] [SETTING=VALUE ...]
};

// The tool's one command table: each command's name, its options and its
// help. Parsing, --help, the man page and the bash completion all follow it.
struct CommandSpec {
    std::string_view name;
    std::string_view summary; // one line for the tool's --help
    std::span<const OptionSpec> options;
    // What follows the options in a synopsis: "[HEX | - ...]".
    std::string_view operands;
    OperandKind operandKind;
    // The command's forms where some options exclude others, each its
    // options by name in synopsis notation ("--rsense (--rms | --peak)
    // [--from]"), completed from `options`; none: one form, every option
    // optional, in table order.
    std::span<const std::string_view> forms;
    const CommandProse* prose;
    ExitStatus (*run)(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                      std::ostream& err);
};

std::span<const CommandSpec> commandTable();

// nullptr for a name that is no command.
const CommandSpec* findCommand(std::string_view name);

// The table's entry of a command the tool has; std::logic_error otherwise.
const CommandSpec& commandNamed(std::string_view name);

// The --help texts of the tool and of each command (help_format.cpp).
std::string toolHelp();
std::string commandHelp(const CommandSpec& command);

// The tool's version, the project's.
std::string_view toolVersion();

// The whole command-line tool behind main(): picks the command named by the
// first argument and runs it on the given streams, so tests can run it in
// process. Returns the exit status.
int runTool(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
            std::ostream& err);

} // namespace travix::cli
