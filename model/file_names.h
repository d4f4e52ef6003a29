#pragma once

#include <string_view>

// The names under which the configurator offers the files it writes, where
// the user has not named one yet.
namespace travix {

// A register file's name ends in this suffix, after a ".".
inline constexpr std::string_view RegisterFileSuffix = "travix";

// A register file written where a name must be given before the user can
// change it (a browser's download).
inline constexpr std::string_view ProposedRegisterFileName = "registers.travix";

// The C header of the five words, as firmware includes it.
inline constexpr std::string_view ProposedHeaderFileName = "travix_registers.h";

} // namespace travix
