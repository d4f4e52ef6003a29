/*
 * Matches register names without regard to ASCII case, escapes outside text byte by byte, cuts it
 * at a length and quotes it for messages, and pads table columns. escapeAndCut is the one walk
 * that escaped, quoted and quotedPath share. They differ in whether the cut note stands inside or
 * outside the quotes, and in what a backslash counts as.
 */
#include "model/text_rules.h"

#include "model/register_words.h"

#include <algorithm>

namespace travix {
namespace {

// The second spelling of SGCSCONF, accepted by registerNamed and shown beside the register's name
// in registerNameList.
constexpr std::string_view SgcsConfDisplayName = "SGSCONF";

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The escaped form of one byte.
std::string_view escapedByte(unsigned char c, char (&hex)[4]) {
    switch (c) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\t':
        return "\\t";
    case '\r':
        return "\\r";
    case '\n':
        return "\\n";
    default:
        break;
    }
    // The returned view points into the caller's buffer and holds only until the next call reuses
    // it; escapeAndCut appends each piece before calling again.
    if (c >= 0x20 && c < 0x7F) {
        hex[0] = static_cast<char>(c);
        return {hex, 1};
    }
    constexpr char Digits[] = "0123456789ABCDEF";
    hex[0] = '\\';
    hex[1] = 'x';
    // Two uppercase hex digits from the high and low nibble, so byte 0xE9 gives \xE9.
    hex[2] = Digits[c >> 4];
    hex[3] = Digits[c & 0xF];
    return {hex, 4};
}

struct Escaped {
    std::string text;
    bool cut;
};

Escaped escapeAndCut(std::string_view text, std::size_t length,
                     PathBackslash backslash = PathBackslash::Escaped) {
    Escaped result{{}, false};
    char buffer[4];
    for (char c : text) {
        const std::string_view piece = c == '\\' && backslash == PathBackslash::Separator
                                           ? std::string_view("\\")
                                           : escapedByte(static_cast<unsigned char>(c), buffer);
        // A piece is never split, so the cut falls at a whole escape. With length 40 and 38 bytes
        // written, a four-byte \x7F would make 42, so it is dropped and cut is set.
        if (result.text.size() + piece.size() > length) {
            result.cut = true;
            break;
        }
        result.text += piece;
    }
    return result;
}

std::string cutNote(std::string_view text) {
    return "... (" + std::to_string(text.size()) + " bytes)";
}

std::string inQuotes(std::string_view text, const Escaped& result) {
    return "\"" + result.text + "\"" + (result.cut ? cutNote(text) : std::string());
}

} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::optional<RegisterId> registerNamed(std::string_view name) {
    for (RegisterId id : AllRegisters) {
        if (equalsIgnoringCase(name, registerInfo(id).name))
            return id;
    }
    if (equalsIgnoringCase(name, SgcsConfDisplayName))
        return RegisterId::SgcsConf;
    return std::nullopt;
}

std::string registerNameList() {
    std::string list;
    for (RegisterId id : AllRegisters) {
        if (!list.empty())
            list += ", ";
        list += registerInfo(id).name;
        if (id == RegisterId::SgcsConf)
            list += " (or " + std::string(SgcsConfDisplayName) + ")";
    }
    return list;
}

std::string escaped(std::string_view text, std::size_t length) {
    Escaped result = escapeAndCut(text, length);
    if (result.cut)
        result.text += cutNote(text);
    return result.text;
}

std::string quoted(std::string_view text, std::size_t length) {
    return inQuotes(text, escapeAndCut(text, length));
}

std::string quotedPath(std::string_view path, PathBackslash backslash) {
    return inQuotes(path, escapeAndCut(path, PathTextLength, backslash));
}

void appendPadded(std::string& line, std::string_view text, std::size_t width) {
    line += text;
    // width - min(width, size) is zero, not a wrapped huge count, when the text is as wide as its
    // column or wider.
    line.append(width - std::min(width, text.size()), ' ');
}

void appendRightAligned(std::string& line, std::string_view text, std::size_t width) {
    line.append(width - std::min(width, text.size()), ' ');
    line += text;
}

} // namespace travix
