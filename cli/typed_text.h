#pragma once

#include <optional>
#include <string>
#include <string_view>

// Names, captions and numbers as they are typed on the command line: names
// and captions compare forgivingly, numbers read the same whatever the locale
// ("." is the only decimal separator and the whole text must be the number),
// and messages quote back what was typed.
namespace travix::cli {

// Equal ignoring ASCII case.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Lower-case ASCII, leading and trailing white space removed and every inner
// run of white space reduced to one space: "3  - Reserved" and "3 - reserved"
// both become "3 - reserved".
std::string looseForm(std::string_view text);

std::string_view trimmed(std::string_view text);

// A finite decimal number ("0.33", "1e-3"); nullopt for anything else.
std::optional<double> parseDecimal(std::string_view text);

// A decimal integer with an optional minus sign; nullopt for anything else.
std::optional<int> parseInteger(std::string_view text);

// The text in double quotes, for messages.
std::string quoted(std::string_view text);

} // namespace travix::cli
