#pragma once

#include "model/register_words.h"
#include "model/settings_description.h"

#include <array>
#include <string>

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
std::string cHeaderText(const std::array<RegisterWord, 5>& words, const EntryCaptions& captions);

} // namespace travix
