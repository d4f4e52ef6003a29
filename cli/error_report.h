#pragma once

#include <iosfwd>
#include <string_view>

// Every message on standard error starts with the tool's name, as scripts
// expect from a command-line tool.
namespace travix::cli {

inline constexpr std::string_view ProgramName = "travix-datagram";

void reportError(std::ostream& err, std::string_view message);

} // namespace travix::cli
