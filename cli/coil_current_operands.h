#pragma once

#include "model/register_words.h"

#include <optional>
#include <span>
#include <string_view>

// encode DRVCTRL PHA=0 CA=248 PHB=1 CB=0: DRVCTRL's coil-current form, which
// the chip reads while the last DRVCONF written has SDOFF set. Its four
// settings are composed alone: a setting of the step/direction form in the
// same call, a missing one or one out of range is a UsageError.
namespace travix::cli {

// nullopt when no operand names a setting of the coil-current form; else the
// DRVCTRL word of the four.
std::optional<RegisterWord> coilCurrentWord(std::span<const std::string_view> settings);

} // namespace travix::cli
