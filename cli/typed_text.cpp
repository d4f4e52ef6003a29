#include "cli/typed_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace travix::cli {
namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    return c >= 'a' && c <= 'z';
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
    if (c >= 0x20 && c < 0x7F) {
        hex[0] = static_cast<char>(c);
        return {hex, 1};
    }
    constexpr char Digits[] = "0123456789ABCDEF";
    hex[0] = '\\';
    hex[1] = 'x';
    hex[2] = Digits[c >> 4];
    hex[3] = Digits[c & 0xF];
    return {hex, 4};
}

struct Escaped {
    std::string text;
    bool cut;
};

Escaped escapeAndCut(std::string_view text, std::size_t length) {
    Escaped result{{}, false};
    char buffer[4];
    for (char c : text) {
        const std::string_view piece = escapedByte(static_cast<unsigned char>(c), buffer);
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

} // namespace

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::string looseForm(std::string_view text) {
    std::string loose;
    bool pendingSpace = false;
    for (char c : trimmed(text)) {
        if (isSpace(c)) {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace)
            loose += ' ';
        pendingSpace = false;
        loose += lowerAscii(c);
    }
    return loose;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<double> parseDecimal(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> parseInteger(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

std::string captionKey(std::string_view text) {
    constexpr std::string_view Micro = "\u00B5";
    constexpr std::string_view GreekMu = "\u03BC";
    std::string key;
    const std::string loose = looseForm(text);
    for (std::size_t i = 0; i < loose.size(); ++i) {
        const std::string_view rest = std::string_view(loose).substr(i);
        if (rest.starts_with(Micro) || rest.starts_with(GreekMu)) {
            key += 'u';
            ++i;
            continue;
        }
        const bool unitAfterNumber = loose[i] == ' ' && i > 0 && isDigit(loose[i - 1]) &&
                                     i + 1 < loose.size() && isLetter(loose[i + 1]);
        if (!unitAfterNumber)
            key += loose[i];
    }
    return key;
}

std::string captionNumber(std::string_view caption) {
    const std::string key = captionKey(caption);
    std::size_t end = 0;
    while (end < key.size() && (isDigit(key[end]) || key[end] == '.'))
        ++end;
    if (end == 0 || !isDigit(key[0]) || !isDigit(key[end - 1]) ||
        std::count(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(end), '.') > 1)
        return {};
    for (std::size_t i = end; i < key.size(); ++i) {
        if (!isLetter(key[i]))
            return {};
    }
    return key.substr(0, end);
}

std::string escaped(std::string_view text, std::size_t length) {
    Escaped result = escapeAndCut(text, length);
    if (result.cut)
        result.text += cutNote(text);
    return result.text;
}

std::string quoted(std::string_view text, std::size_t length) {
    const Escaped result = escapeAndCut(text, length);
    return "\"" + result.text + "\"" + (result.cut ? cutNote(text) : std::string());
}

} // namespace travix::cli
