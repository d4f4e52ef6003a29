/*
 * Parses, checks and writes the sense resistance in ohms. The range message writes its numbers
 * with senseResistanceText, so every number in it reads back as the same value.
 */
#include "model/sense_resistance.h"

#include "model/float_chars.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace travix {

std::optional<double> parseSenseResistance(std::string_view text) {
    double ohms = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = doubleFromChars(text.data(), end, ohms);
    // Trailing text such as "0.33 ohm" fails the stop != end test; negative numbers fail the final
    // test.
    if (error != std::errc() || stop != end || !std::isfinite(ohms) || !(ohms >= 0))
        return std::nullopt;
    return ohms;
}

std::optional<std::string> senseResistanceOutsideRange(double ohms) {
    // Both bounds are included: 0 and 1000 are accepted, 1000.5 is refused.
    if (ohms >= LeastSenseResistance && ohms <= GreatestSenseResistance)
        return std::nullopt;
    return std::string(SenseResistanceName) + ' ' + senseResistanceText(ohms) +
           " lies outside the range of RSense, " + senseResistanceText(LeastSenseResistance) +
           " to " + senseResistanceText(GreatestSenseResistance) + " ohms";
}

std::string senseResistanceText(double ohms) {
    char digits[32];
    const auto result = shortestChars(digits, digits + sizeof digits, ohms);
    // The text runs from the buffer's start to where shortestChars stopped writing.
    return std::string(digits, result.ptr);
}

} // namespace travix
