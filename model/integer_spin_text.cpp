#include "model/integer_spin_text.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace travix {
namespace {

// The number in a text of an optional sign and ASCII digits; nothing for any
// other text, or for a number beyond int.
std::optional<int> integerOf(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits =
        negative || (!text.empty() && text.front() == '+') ? text.substr(1) : text;
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Read with its sign, so that the most negative int reads too.
    const std::string_view number = negative ? text : digits;
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
}

} // namespace

bool integerSpinAllows(const std::string& text, int minimum, int maximum) {
    if (text.empty() || text == "-" || text == "+")
        return true;
    const std::optional<int> number = integerOf(text);
    return number && *number >= minimum && *number <= maximum;
}

int integerSpinValue(const std::string& text, int minimum, int maximum) {
    return std::clamp(integerOf(text).value_or(minimum), minimum, std::max(minimum, maximum));
}

std::string integerSpinText(int value) {
    return std::to_string(value);
}

int integerSpinStep(const std::string& text, int minimum, int maximum, int steps) {
    const long long stepped =
        static_cast<long long>(integerSpinValue(text, minimum, maximum)) + steps;
    return static_cast<int>(std::clamp<long long>(stepped, minimum, std::max(minimum, maximum)));
}

} // namespace travix
