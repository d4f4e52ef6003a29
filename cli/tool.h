#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

// The whole command-line tool behind main(): picks the command named by the
// first argument and runs it on the given streams, so tests can run it in
// process. Returns the exit status.
namespace travix::cli {

int runTool(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
            std::ostream& err);

} // namespace travix::cli
