#include "model/motor_current.h"

#include "model/float_chars.h"
#include "model/register_words.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace travix {
namespace {

constexpr std::size_t Decimals = 3;
constexpr std::size_t SignificantDigits = 5;

// Any finite double written out exactly: at most 309 integer digits and 1074
// fractional ones. Rounding needs the exact digit after the rounding position,
// not one that printing has rounded already.
constexpr int ExactFractionDigits = 1074;
constexpr std::size_t ExactBufferSize = 1 + 309 + 1 + ExactFractionDigits;

// Rounds the decimal digit string at `keep` digits, half away from zero: on the
// exact expansion, the next digit alone decides. Returns true when the rounding
// carried into a new leading digit.
bool roundDigits(std::string& digits, std::size_t keep) {
    const bool up = keep < digits.size() && digits[keep] >= '5';
    digits.resize(keep);
    if (!up)
        return false;
    for (std::size_t i = keep; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// Five significant digits with an exponent, for values too large for the
// fixed form: 123456.7 gives "1.2346E+05". `digits` starts with the first
// significant digit; `exponent` is the power of ten of that digit.
std::string exponentForm(std::string digits, int exponent) {
    if (roundDigits(digits, SignificantDigits)) {
        digits.pop_back();
        ++exponent;
    }
    std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "E+";
    if (exponent < 10)
        text += '0';
    text += std::to_string(exponent);
    return text;
}

// Text of a finite, non-negative value from its exact expansion.
std::string exactMagnitudeText(double magnitude) {
    static thread_local char buffer[ExactBufferSize];
    const auto [end, ec] =
        fixedChars(buffer, buffer + sizeof buffer, magnitude, ExactFractionDigits);
    const std::string_view exact(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t point = exact.find('.');
    const std::string_view integerPart = exact.substr(0, point);
    std::string digits(integerPart);
    digits += exact.substr(point + 1);

    const std::size_t significantIntegerDigits = integerPart == "0" ? 0 : integerPart.size();
    if (significantIntegerDigits > SignificantDigits)
        return exponentForm(digits, static_cast<int>(significantIntegerDigits) - 1);

    // Three decimals, but no more than five significant digits allow.
    const std::size_t decimals =
        std::min<std::size_t>(Decimals, SignificantDigits - significantIntegerDigits);
    std::size_t integerWidth = integerPart.size();
    if (roundDigits(digits, integerWidth + decimals))
        ++integerWidth;
    if (integerWidth > SignificantDigits)
        return exponentForm(digits, static_cast<int>(integerWidth) - 1);

    std::string text = digits.substr(0, integerWidth) + "." + digits.substr(integerWidth);
    text.append(Decimals - decimals, '0');
    return text;
}

// The fixed form of a value below 10^5 without the exact expansion. The value
// scaled to its last kept decimal is the exact product rounded to a double;
// each half between two texts (n + 0.5, below 2^17) is a double itself, so the
// rounding keeps the product on its side of the half or puts it right on it.
// Only a product on a half leaves the side open.
constexpr double FixedFormLimit = 1e5;
constexpr std::array<std::uint32_t, Decimals + 1> PowersOfTen{1, 10, 100, 1000};
constexpr std::uint32_t LargestFixedInteger = 99999;

// "-99999.999".
constexpr std::size_t FixedTextSize = 1 + SignificantDigits + 1 + Decimals;

std::size_t integerDigitsOf(std::uint32_t integer) {
    std::size_t digits = 0;
    for (std::uint32_t bound = 1; digits < SignificantDigits && integer >= bound; bound *= 10)
        ++digits;
    return digits;
}

// Writes the fixed form of the value to `text` and returns its end; nullptr
// when the value needs the exact expansion (NaN and infinities included).
char* fixedTextWithoutExpansion(double amperes, char* text) {
    const double magnitude = std::fabs(amperes);
    if (!(magnitude < FixedFormLimit))
        return nullptr;
    std::uint32_t integer = static_cast<std::uint32_t>(magnitude);
    const std::size_t decimals = std::min(Decimals, SignificantDigits - integerDigitsOf(integer));
    const std::uint32_t unitsPerOne = PowersOfTen[decimals];

    const double scaled = magnitude * unitsPerOne;
    // Truncation is the floor here: the value is neither negative nor large.
    const auto whole = static_cast<std::uint32_t>(scaled);
    const double fraction = scaled - whole;
    if (fraction == 0.5)
        return nullptr;
    // The rounded value less its integer part lies in 0..unitsPerOne; the
    // upper end is a carry into the integer part.
    std::uint32_t fractionUnits = whole + (fraction > 0.5 ? 1 : 0) - integer * unitsPerOne;
    if (fractionUnits == unitsPerOne) {
        ++integer;
        fractionUnits = 0;
    }
    // Rounded up into a sixth integer digit: the exponent form.
    if (integer > LargestFixedInteger)
        return nullptr;
    const std::uint32_t thousandths = fractionUnits * PowersOfTen[Decimals - decimals];

    char* end = text;
    // A value that rounds to zero reads "0.000", never "-0.000".
    if (std::signbit(amperes) && (integer != 0 || thousandths != 0))
        *end++ = '-';
    end = std::to_chars(end, text + FixedTextSize, integer).ptr;
    *end++ = '.';
    *end++ = static_cast<char>('0' + thousandths / 100);
    *end++ = static_cast<char>('0' + thousandths / 10 % 10);
    *end++ = static_cast<char>('0' + thousandths % 10);
    return end;
}

bool isZeroText(std::string_view text) {
    return text.find_first_not_of("0.") == std::string_view::npos;
}

// Exact in every case; the way for NaN, infinities, values from 10^5 on and
// values whose scaled product lands on a half.
std::string exactText(double amperes) {
    if (std::isnan(amperes))
        return "NAN";
    std::string text = std::isinf(amperes) ? "INF" : exactMagnitudeText(std::fabs(amperes));
    // A value that rounds to zero reads "0.000", never "-0.000".
    if (std::signbit(amperes) && !isZeroText(text))
        text.insert(0, 1, '-');
    return text;
}

constexpr double HighSenseVoltage = 0.31;
constexpr double LowSenseVoltage = 0.165;
constexpr double TargetTolerance = 1e-9;

} // namespace

std::optional<MotorCurrent> motorCurrent(double senseResistance, std::uint32_t currentScale,
                                         double senseVoltage) {
    if (!givesCurrent(senseResistance))
        return std::nullopt;
    const double peak = (senseVoltage / senseResistance) * ((currentScale + 1.0) / 32.0);
    return MotorCurrent{peak, peak / std::sqrt(2.0)};
}

std::string formatCurrent(double amperes) {
    // Written in place: the short text fits the string's own buffer.
    std::string text(FixedTextSize, '0');
    if (const char* end = fixedTextWithoutExpansion(amperes, text.data()))
        text.resize(static_cast<std::size_t>(end - text.data()));
    else
        text = exactText(amperes);
    return text;
}

CurrentTexts currentTexts(double senseResistance, std::uint32_t currentScale, double senseVoltage) {
    const std::optional<MotorCurrent> current =
        motorCurrent(senseResistance, currentScale, senseVoltage);
    if (!current)
        return {};
    return {formatCurrent(current->rms), formatCurrent(current->peak)};
}

double senseVoltageOf(int senseRange) {
    return senseRange != HighSenseRange ? LowSenseVoltage : HighSenseVoltage;
}

double measuredCurrent(const MotorCurrent& current, CurrentMeasure measure) {
    return measure == CurrentMeasure::Rms ? current.rms : current.peak;
}

bool currentAbove(double a, double b) {
    return a > b * (1 + TargetTolerance);
}

std::optional<CurrentRange> currentRange(double senseResistance) {
    if (!givesCurrent(senseResistance))
        return std::nullopt;
    const auto [lower, higher] =
        std::minmax_element(SenseRanges.begin(), SenseRanges.end(),
                            [](int a, int b) { return senseVoltageOf(a) < senseVoltageOf(b); });
    const auto setting = [senseResistance](int cs, int range) {
        return CurrentSetting{
            cs, range,
            *motorCurrent(senseResistance, static_cast<std::uint32_t>(cs), senseVoltageOf(range))};
    };
    return CurrentRange{setting(0, *lower), setting(largestCurrentScale(), *higher)};
}

std::optional<CurrentSetting> largestCurrentNotAbove(double senseResistance, double target,
                                                     CurrentMeasure measure) {
    std::vector<CurrentSetting> reachable;
    for (int range : SenseRanges) {
        for (int cs = 0; cs <= largestCurrentScale(); ++cs) {
            const std::optional<MotorCurrent> current = motorCurrent(
                senseResistance, static_cast<std::uint32_t>(cs), senseVoltageOf(range));
            if (!current)
                return std::nullopt;
            if (!currentAbove(measuredCurrent(*current, measure), target))
                reachable.push_back({cs, range, *current});
        }
    }
    if (reachable.empty())
        return std::nullopt;

    const auto byCurrent = [measure](const CurrentSetting& a, const CurrentSetting& b) {
        return measuredCurrent(a.current, measure) < measuredCurrent(b.current, measure);
    };
    const std::string largest = formatCurrent(measuredCurrent(
        std::max_element(reachable.begin(), reachable.end(), byCurrent)->current, measure));
    std::optional<CurrentSetting> best;
    for (const CurrentSetting& candidate : reachable) {
        if (formatCurrent(measuredCurrent(candidate.current, measure)) != largest)
            continue;
        if (!best || candidate.currentScale > best->currentScale ||
            (candidate.currentScale == best->currentScale && byCurrent(*best, candidate)))
            best = candidate;
    }
    return best;
}

} // namespace travix
