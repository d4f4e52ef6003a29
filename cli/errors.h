#pragma once

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

// How the tool fails: the exit status that tells the calling script what went
// wrong, the errors that end a command early, and the form of every message
// on standard error.
namespace travix::cli {

enum class ExitStatus {
    Success = 0,
    Failure = 1, // some input could not be handled (a malformed datagram, an unreachable current)
    UsageError = 2, // the command line itself is wrong; nothing was printed on standard output
    InternalError = 3,
    ReadError = 4,  // an input could not be read (a directory, no permission, a device error)
    WriteError = 5, // standard output could not be written (a full disk, a closed pipe)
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

inline constexpr std::string_view ProgramName = "travix-datagram";

// Every message on standard error starts with the tool's name, as scripts
// expect from a command-line tool, and goes out as one write, so that lines
// of two processes sharing the terminal do not mix.
inline void reportError(std::ostream& err, std::string_view message) {
    std::string line;
    line.reserve(ProgramName.size() + message.size() + 3);
    line.append(ProgramName).append(": ").append(message).push_back('\n');
    err.write(line.data(), static_cast<std::streamsize>(line.size()));
    err.flush();
}

} // namespace travix::cli
