#include "model/float_chars.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace travix::own_float_chars {
namespace {

// The most significant digits a double needs to read back as itself.
constexpr int MostDigits = std::numeric_limits<double>::max_digits10;

// printf writes and strtod reads the locale's decimal point; these texts
// have ".".
std::string_view localePoint() {
    return std::localeconv()->decimal_point;
}

void replacePoint(std::string& text, std::string_view from, std::string_view to) {
    if (from == to)
        return;
    if (const std::size_t at = text.find(from); at != std::string::npos)
        text.replace(at, from.size(), to);
}

std::string printed(const char* format, int precision, double value) {
    // Not every C library signs a NaN's text (mingw-w64's does not); to_chars does.
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    const int size = std::snprintf(nullptr, 0, format, precision, value);
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, precision, value);
    text.pop_back();
    replacePoint(text, localePoint(), ".");
    return text;
}

double readBack(std::string text) {
    replacePoint(text, ".", localePoint());
    return std::strtod(text.c_str(), nullptr);
}

std::to_chars_result written(char* first, char* last, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(last - first))
        return {last, std::errc::value_too_large};
    return {std::copy(text.begin(), text.end(), first), std::errc()};
}

// digits[0].digits[1..] times ten to the exponent.
struct Decimal {
    std::string digits;
    int exponent;
};

std::string scientificText(const Decimal& decimal) {
    std::string text(1, decimal.digits[0]);
    if (decimal.digits.size() > 1)
        text.append(".").append(decimal.digits, 1);
    text += decimal.exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(decimal.exponent);
    if (magnitude < 10)
        text += '0';
    text += std::to_string(magnitude);
    return text;
}

// The value to `count` significant digits, rounded as printf rounds.
Decimal rounded(double magnitude, int count) {
    const std::string text = printed("%.*e", count - 1, magnitude);
    const std::size_t e = text.find('e');
    Decimal decimal{text.substr(0, 1), std::atoi(text.c_str() + e + 1)};
    if (count > 1)
        decimal.digits.append(text, 2, e - 2);
    return decimal;
}

// The next decimal of as many digits above (step 1) or below (step -1).
Decimal stepped(Decimal decimal, int step) {
    std::string& digits = decimal.digits;
    const char wrapFrom = step > 0 ? '9' : '0';
    const char wrapTo = step > 0 ? '0' : '9';
    std::size_t i = digits.size();
    while (i-- > 0 && digits[i] == wrapFrom)
        digits[i] = wrapTo;
    if (i != std::string::npos)
        digits[i] = static_cast<char>(digits[i] + step);
    if (step > 0 && i == std::string::npos) {
        // 9.99 up is 1.00 at the next power of ten.
        digits.front() = '1';
        ++decimal.exponent;
    } else if (step < 0 && digits.front() == '0') {
        // 1.00 down is 9.99 at the power of ten below.
        std::fill(digits.begin(), digits.end(), '9');
        --decimal.exponent;
    }
    return decimal;
}

bool readsBackAs(const Decimal& decimal, double magnitude) {
    return readBack(scientificText(decimal)) == magnitude;
}

// A decimal of `count` digits that reads back as the value, the closest one;
// the rounded value misses only where the interval that reads back is
// lopsided (at a power of two), and then its neighbour on the other side
// may hit. Empty digits when none reads back.
Decimal readingBack(double magnitude, int count) {
    const Decimal closest = rounded(magnitude, count);
    if (readsBackAs(closest, magnitude))
        return closest;
    for (const int step : {1, -1}) {
        Decimal neighbour = stepped(closest, step);
        if (readsBackAs(neighbour, magnitude))
            return neighbour;
    }
    return {};
}

// The fewest digits that read back: a decimal of n digits that reads back is
// one of n + 1 digits as well, so the counts that work are a range's top.
Decimal shortestDecimal(double magnitude) {
    int fewest = 1;
    int most = MostDigits;
    Decimal found = readingBack(magnitude, most);
    while (fewest < most) {
        const int middle = (fewest + most) / 2;
        Decimal candidate = readingBack(magnitude, middle);
        if (candidate.digits.empty()) {
            fewest = middle + 1;
        } else {
            most = middle;
            found = std::move(candidate);
        }
    }
    return found;
}

// The fixed form of the shortest digits, as printf's %f would write them:
// a whole number written out exactly.
std::string fixedText(const Decimal& decimal, double magnitude) {
    const int count = static_cast<int>(decimal.digits.size());
    if (decimal.exponent >= count - 1)
        return printed("%.*f", 0, magnitude);
    if (decimal.exponent >= 0) {
        std::string text = decimal.digits;
        text.insert(static_cast<std::size_t>(decimal.exponent) + 1, ".");
        return text;
    }
    return "0." + std::string(static_cast<std::size_t>(-decimal.exponent - 1), '0') +
           decimal.digits;
}

std::size_t fixedSize(const Decimal& decimal) {
    const int count = static_cast<int>(decimal.digits.size());
    if (decimal.exponent >= count - 1)
        return static_cast<std::size_t>(decimal.exponent) + 1;
    if (decimal.exponent >= 0)
        return static_cast<std::size_t>(count) + 1;
    return static_cast<std::size_t>(count + 1 - decimal.exponent);
}

std::string shortestText(double value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value))
        return sign + "nan";
    if (std::isinf(value))
        return sign + "inf";
    if (value == 0)
        return sign + "0";
    const double magnitude = std::fabs(value);
    const Decimal decimal = shortestDecimal(magnitude);
    const std::string scientific = scientificText(decimal);
    // The shorter form, the fixed one when both are as long.
    if (fixedSize(decimal) <= scientific.size())
        return sign + fixedText(decimal, magnitude);
    return sign + scientific;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isNanSequenceChar(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Whether [first, last) starts with the lower-case word in any case.
bool startsWithWord(const char* first, const char* last, std::string_view word) {
    if (static_cast<std::size_t>(last - first) < word.size())
        return false;
    return std::equal(word.begin(), word.end(), first, [](char w, char c) {
        return w == (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    });
}

// "inf", "infinity", "nan" and "nan(chars)" in any case; nullptr for none.
const char* afterSpecial(const char* first, const char* last) {
    if (startsWithWord(first, last, "infinity"))
        return first + 8;
    if (startsWithWord(first, last, "inf"))
        return first + 3;
    if (!startsWithWord(first, last, "nan"))
        return nullptr;
    const char* end = first + 3;
    if (end != last && *end == '(') {
        const char* close = std::find_if_not(end + 1, last, isNanSequenceChar);
        if (close != last && *close == ')')
            end = close + 1;
    }
    return end;
}

} // namespace

std::to_chars_result shortestChars(char* first, char* last, double value) {
    return written(first, last, shortestText(value));
}

std::to_chars_result fixedChars(char* first, char* last, double value, int precision) {
    return written(first, last, printed("%.*f", precision, value));
}

std::to_chars_result scientificChars(char* first, char* last, double value, int precision) {
    return written(first, last, printed("%.*e", precision, value));
}

std::from_chars_result doubleFromChars(const char* first, const char* last, double& value) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative)
        ++p;
    if (const char* end = afterSpecial(p, last)) {
        const double magnitude = *p == 'n' || *p == 'N' ? std::numeric_limits<double>::quiet_NaN()
                                                        : std::numeric_limits<double>::infinity();
        value = std::copysign(magnitude, negative ? -1.0 : 1.0);
        return {end, std::errc()};
    }

    std::size_t digitCount = 0;
    bool nonZero = false;
    const auto skipDigits = [&] {
        for (; p != last && isDigit(*p); ++p) {
            ++digitCount;
            nonZero = nonZero || *p != '0';
        }
    };
    skipDigits();
    if (p != last && *p == '.') {
        ++p;
        skipDigits();
    }
    if (digitCount == 0)
        return {first, std::errc::invalid_argument};
    const char* end = p;
    // An exponent counts only with its digits: "1e" reads as 1, up to the e.
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* exponent = p + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-'))
            ++exponent;
        if (exponent != last && isDigit(*exponent))
            end = std::find_if_not(exponent, last, isDigit);
    }

    const double read = readBack(std::string(first, end));
    // Beyond the largest double, or a number that rounds to zero.
    if (std::isinf(read) || (read == 0 && nonZero))
        return {end, std::errc::result_out_of_range};
    value = read;
    return {end, std::errc()};
}

} // namespace travix::own_float_chars
