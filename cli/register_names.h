#pragma once

#include "model/register_words.h"

#include <optional>
#include <string>
#include <string_view>

// Register names as the user types them: DRVCTRL, CHOPCONF, SMARTEN, SGCSCONF
// and DRVCONF in any case, and SGSCONF, the register display's spelling, for
// SGCSCONF.
namespace travix::cli {

std::optional<RegisterId> parseRegisterName(std::string_view name);

// "DRVCTRL, CHOPCONF, SMARTEN, SGCSCONF (or SGSCONF), DRVCONF", for messages.
std::string registerNameList();

} // namespace travix::cli
