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

// decode [--json] [--changes] [--csv COLUMN] [HEX | - ...]: the settings and
// codes each datagram holds; with --changes only those that differ from the
// register's previous datagram. With no HEX operands, or for "-", the datagrams are read
// from `in`, one per line (or from one column of CSV). A malformed datagram
// is reported on `err` with its line (or argument) number, in order with the
// output, and the rest are still decoded; the status is then Failure.
ExitStatus runDecode(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                     std::ostream& err);

// encode [--register-file [--rsense OHMS]] [--from HEX] [--from-file FILE]
// [REGISTER] [SETTING=VALUE ...]: the datagrams for the window's initial
// settings, or those the given datagrams hold, with the given settings
// applied; the register's datagram as the register display shows it, or
// without REGISTER all five; with --register-file as a register file. A bad line of a
// --from-file is a Failure, with nothing on `out`.
ExitStatus runEncode(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                     std::ostream& err);

// header [--csv COLUMN]: the C header of the firmware's five register words,
// read from `in` in any form decode reads, the last word of each register
// counting. A bad line or a register without a word is a Failure, with
// nothing on `out`.
ExitStatus runHeader(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                     std::ostream& err);

// current --rsense OHMS (--cs N --vsense MILLIVOLTS | --rms A | --peak A): the
// RMS and peak coil current of a current scale and sense range, or the current
// scale and sense range that come closest to a wanted current without
// exceeding it, with the SGCSCONF and DRVCONF words they give. A current no
// setting reaches is a Failure, with nothing on `out`.
ExitStatus runCurrent(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                      std::ostream& err);

} // namespace travix::cli
