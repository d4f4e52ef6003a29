#pragma once

#include "model/field_layout.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The rules for text that comes from outside (a typed datagram, a line of a
// file or a capture, an argument) which every client reads the same way:
// white space, comments, register names, and how such text is quoted back in
// a message; and the columns of the tables that clients print.
namespace travix {

// ASCII white space: space, tab, line feed, vertical tab, form feed and
// carriage return.
constexpr bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Equal ignoring ASCII case.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Where a comment starts: at a "#" that starts a word (at the start of the
// text or after white space), so "8 # fullstep" holds the datagram 8 while
// "08B6#6B" is one word; the text's size when there is none.
inline std::size_t commentStart(std::string_view text) {
    for (std::size_t at = text.find('#'); at != std::string_view::npos;
         at = text.find('#', at + 1)) {
        if (at == 0 || isSpace(text[at - 1]))
            return at;
    }
    return text.size();
}

// The register a name gives, in any case: its own name, or SGSCONF, the
// register display's spelling, for SGCSCONF.
std::optional<RegisterId> registerNamed(std::string_view name);

// "DRVCTRL, CHOPCONF, SMARTEN, SGCSCONF (or SGSCONF), DRVCONF", for messages.
std::string registerNameList();

// Outside input as a message shows it: printable ASCII as it is, a quote and
// a backslash escaped with a backslash, tab, CR and LF as \t, \r and \n, and
// every other byte (control characters, escape sequences, anything beyond
// ASCII) as \xNN, so that nothing of an input acts on a terminal or a dialog.
// A text of more than `length` characters so written is cut there and
// followed by "... (N bytes)".
inline constexpr std::size_t MessageTextLength = 40;
// A file's name is the user's own and is cut only when absurd.
inline constexpr std::size_t PathTextLength = 1024;
std::string escaped(std::string_view text, std::size_t length = MessageTextLength);

// The escaped text in double quotes, the cut outside them: "0x12G".
std::string quoted(std::string_view text, std::size_t length = MessageTextLength);

// What a backslash in a file's name is: a byte like any other, or the
// folder separator (Windows), which a user knows in a path as one backslash.
enum class PathBackslash { Escaped, Separator };
inline constexpr PathBackslash NativePathBackslash =
#ifdef _WIN32
    PathBackslash::Separator;
#else
    PathBackslash::Escaped;
#endif

// A file's name as a message shows it: quoted as any outside input and cut
// at PathTextLength, but a separator backslash as itself, so that on Windows
// C:\build\motor.travix shows as "C:\build\motor.travix".
std::string quotedPath(std::string_view path, PathBackslash backslash = NativePathBackslash);

// The columns of the tables the clients print. A text as wide as its column
// or wider gets no space: where a column must be set apart whatever its
// width, the caller adds one after a column one narrower.

// The text, then spaces up to `width` characters, at the end of `line`.
void appendPadded(std::string& line, std::string_view text, std::size_t width);

// Spaces up to `width` characters, then the text, at the end of `line`: a
// column of numbers.
void appendRightAligned(std::string& line, std::string_view text, std::size_t width);

} // namespace travix
