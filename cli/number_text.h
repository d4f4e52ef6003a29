#pragma once

#include <optional>
#include <string_view>

// Numbers on the command line, read the same whatever the locale: "." is the
// only decimal separator and the whole text must be the number.
namespace travix::cli {

// A finite decimal number ("0.33", "1e-3"); nullopt for anything else.
std::optional<double> parseDecimal(std::string_view text);

// A decimal integer with an optional minus sign; nullopt for anything else.
std::optional<int> parseInteger(std::string_view text);

} // namespace travix::cli
