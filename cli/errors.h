#pragma once

#include <ostream>
#include <stdexcept>
#include <string_view>

// How the tool fails: the exit status that tells the calling script what went
// wrong, the error a command throws for a mistake on its command line, and
// the form of every message on standard error.
namespace travix::cli {

enum class ExitStatus {
    Success = 0,
    Failure = 1, // some input could not be handled (a malformed datagram, an unreachable current)
    UsageError = 2, // the command line itself is wrong; nothing was printed on standard output
    InternalError = 3,
};

// A mistake on the command line, with the message that tells the user how to
// put it right. Commands throw it before they write to standard output; the
// tool reports it and ends with ExitStatus::UsageError.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view ProgramName = "travix-datagram";

// Every message on standard error starts with the tool's name, as scripts
// expect from a command-line tool.
inline void reportError(std::ostream& err, std::string_view message) {
    err << ProgramName << ": " << message << '\n';
}

} // namespace travix::cli
