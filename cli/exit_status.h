#pragma once

// What the tool's exit status tells the calling script.
namespace travix::cli {

enum class ExitStatus {
    Success = 0,
    Failure = 1, // some input could not be handled (a malformed datagram, an unreachable current)
    UsageError = 2, // the command line itself is wrong; nothing was printed on standard output
    InternalError = 3,
};

} // namespace travix::cli
