#pragma once

#include <optional>
#include <string_view>

// Numbers as they are typed on the command line: they read the same whatever
// the locale ("." is the only decimal separator and the whole text must be
// the number). How a typed caption compares is the form facts' rule
// (cli/form_facts.h); the rules for outside text that the window shares
// (white space, names, quoting in messages) are the model's,
// model/text_rules.h.
namespace travix::cli {

// A finite decimal number ("0.33", "1e-3"); nullopt for anything else.
std::optional<double> parseDecimal(std::string_view text);

// A decimal integer with an optional minus sign; nullopt for anything else.
std::optional<int> parseInteger(std::string_view text);

} // namespace travix::cli
