#pragma once

#include "cli/exit_status.h"

#include <iosfwd>
#include <span>
#include <string_view>

// travix-datagram decode [--json] [HEX ...]: the settings each datagram holds.
// With no HEX operands the datagrams are read from `in`, one per line. A
// malformed datagram is reported on `err` with its line (or argument) number
// and the rest are still decoded; the status is then Failure.
namespace travix::cli {

ExitStatus runDecode(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                     std::ostream& err);

} // namespace travix::cli
