#pragma once

#include "cli/errors.h"

#include <iosfwd>
#include <span>
#include <string_view>

// The tool's commands, one run function each. A command gets the arguments
// after its name, prints its results on `out` and its messages on `err`; a
// mistake on its command line is a UsageError, thrown before anything reaches
// `out`.
namespace travix::cli {

// decode [--json] [HEX ...]: the settings each datagram holds. With no HEX
// operands the datagrams are read from `in`, one per line. A malformed
// datagram is reported on `err` with its line (or argument) number and the
// rest are still decoded; the status is then Failure.
ExitStatus runDecode(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                     std::ostream& err);

// encode REGISTER [SETTING=VALUE ...]: the register's datagram for the
// window's initial settings with the given ones applied, printed as the
// register display shows it.
ExitStatus runEncode(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                     std::ostream& err);

// current --rsense OHMS (--cs N --vsense MILLIVOLTS | --rms A | --peak A): the
// RMS and peak coil current of a current scale and sense range, or the current
// scale and sense range that come closest to a wanted current without
// exceeding it. A current no setting reaches is a Failure, with nothing on `out`.
ExitStatus runCurrent(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                      std::ostream& err);

} // namespace travix::cli
