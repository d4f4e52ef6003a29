#pragma once

#include "cli/exit_status.h"

#include <iosfwd>
#include <span>
#include <string_view>

// travix-datagram current --rsense OHMS (--cs N --vsense 310|165 | --rms A | --peak A):
// the RMS and peak coil current of a current scale and sense range, or the
// current scale and sense range that come closest to a wanted current without
// exceeding it. Bad numbers are a UsageError; a current no setting reaches is
// a Failure. Either way nothing reaches `out`.
namespace travix::cli {

ExitStatus runCurrent(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace travix::cli
