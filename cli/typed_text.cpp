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

} // namespace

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

} // namespace travix::cli
