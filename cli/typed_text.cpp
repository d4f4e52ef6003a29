/*
 * Parses typed numbers with std::from_chars, which ignores the locale, skips no white space and
 * takes no plus sign; empty or partly numeric text gives nullopt.
 */
#include "cli/typed_text.h"

#include <charconv>
#include <cmath>

namespace travix::cli {

std::optional<double> parseDecimal(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // Out-of-range text sets ec; "inf" and "nan" parse but fail isfinite.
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

} // namespace travix::cli
