#pragma once

#include "cli/exit_status.h"

#include <iosfwd>
#include <span>
#include <string_view>

// travix-datagram encode REGISTER [SETTING=VALUE ...]: the register's datagram
// for the window's initial settings with the given ones applied, printed as
// the register display shows it: "080180 10000000000110000000". Any mistake
// is a UsageError on `err` and nothing reaches `out`.
namespace travix::cli {

ExitStatus runEncode(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace travix::cli
