#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/text_rules.h"

// Captions and numbers as they are typed on the command line: captions
// compare forgivingly, numbers read the same whatever the locale ("." is the
// only decimal separator and the whole text must be the number). The rules
// for outside text that the window shares (white space, names, quoting in
// messages) are the model's, model/text_rules.h.
namespace travix::cli {

// Lower-case ASCII, leading and trailing white space removed and every inner
// run of white space reduced to one space: "3  - Reserved" and "3 - reserved"
// both become "3 - reserved".
std::string looseForm(std::string_view text);

// The form in which a typed value is compared with a list's captions: the
// loose form with "\u00B5" (and Greek mu) as ASCII "u" and no space between
// a number and its unit, so that "2 - 1.25us" matches "2 - 1.25\u00B5s" and
// "36clocks" matches "36 clocks".
std::string captionKey(std::string_view text);

// For a caption that is a number with an optional unit ("165mV", "36 clocks",
// "256"), the number as typed alone ("165"); empty for any other caption.
std::string captionNumber(std::string_view caption);

// A finite decimal number ("0.33", "1e-3"); nullopt for anything else.
std::optional<double> parseDecimal(std::string_view text);

// A decimal integer with an optional minus sign; nullopt for anything else.
std::optional<int> parseInteger(std::string_view text);

} // namespace travix::cli
