#pragma once

#include <stdexcept>

// A mistake on the command line, with the message that tells the user how to
// put it right; the command reports it and ends with ExitStatus::UsageError.
namespace travix::cli {

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace travix::cli
