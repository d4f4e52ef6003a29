#pragma once

#include "model/register_words.h"
#include "model/settings_description.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The five register words as a C header for a firmware's sources.
namespace travix {

// A header that C (C99 on) and C++ compilers take without a warning: an include
// guard, <stdint.h>, one constant per register, TRAVIX_DRVCTRL,
// TRAVIX_CHOPCONF, TRAVIX_SMARTEN, TRAVIX_SGCSCONF and TRAVIX_DRVCONF, as
// UINT32_C(0x...) so that each is an unsigned constant expression (in #if
// too), each after a comment listing its settings, and the array
// travix_datagrams of the five in the order the chip is written, with
// TRAVIX_DATAGRAM_COUNT entries. words are in RegisterId order;
// std::invalid_argument when one does not select its own register.
//
// The header is ASCII, so a firmware build that reads its sources as ASCII
// takes it: a caption's "µ" is written "u", any other byte above 0x7F "?".
//
// With a prefix NAME, the constants are NAME_DRVCTRL ... NAME_DATAGRAM_COUNT,
// the array name_datagrams (the prefix in lower case) and the guard NAME_H, so
// that the headers of several chips, each with its own prefix, compile into
// one program. Without one, the names are those above. A prefix that
// headerPrefixProblem refuses is std::invalid_argument too.
std::string cHeaderText(const std::array<RegisterWord, 5>& words, const EntryCaptions& captions,
                        const std::optional<std::string>& prefix = std::nullopt);

// Why a prefix cannot name a header's constants, or nullopt when it can: it
// must be a C identifier of ASCII letters, digits and "_", start with a letter
// (a leading "_" makes names the compiler reserves) and hold at most 64
// characters.
std::optional<std::string> headerPrefixProblem(std::string_view prefix);

} // namespace travix
