#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Names, captions and numbers as they are typed on the command line: names
// and captions compare forgivingly, numbers read the same whatever the locale
// ("." is the only decimal separator and the whole text must be the number),
// and messages quote back what was typed, escaped and cut short, so that no
// control character or escape sequence of an input reaches the terminal.
namespace travix::cli {

// Equal ignoring ASCII case.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Lower-case ASCII, leading and trailing white space removed and every inner
// run of white space reduced to one space: "3  - Reserved" and "3 - reserved"
// both become "3 - reserved".
std::string looseForm(std::string_view text);

std::string_view trimmed(std::string_view text);

bool isSpace(char c);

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

// Outside input as a message shows it: printable ASCII as it is, a quote and
// a backslash escaped with a backslash, tab, CR and LF as \t, \r and \n, and
// every other byte (control characters, escape sequences, anything beyond
// ASCII) as \xNN. A text of more than `length` characters so written is cut
// there and followed by "... (N bytes)".
inline constexpr std::size_t MessageTextLength = 40;
// A file's name is the user's own and is cut only when absurd.
inline constexpr std::size_t PathTextLength = 1024;
std::string escaped(std::string_view text, std::size_t length = MessageTextLength);

// The escaped text in double quotes, the cut outside them: "0x12G".
std::string quoted(std::string_view text, std::size_t length = MessageTextLength);

} // namespace travix::cli
