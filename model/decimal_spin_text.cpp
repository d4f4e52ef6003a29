#include "model/decimal_spin_text.h"

#include "model/float_chars.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <system_error>

namespace travix {
namespace {

constexpr int FixedDecimals = 12;
constexpr int SignificantDigits = 12;

// White space as a text field's own number reading skips it around a number:
// ASCII's, and the Unicode spaces and line and paragraph separators.
bool isWhiteSpace(char32_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence a lead byte starts, 1 for ASCII and for a
// byte that starts none.
std::size_t sequenceLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

// The code point of one whole UTF-8 sequence; 0, no space, for bytes that
// are none (a stray byte, an overlong form).
char32_t codePoint(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence.front());
    if (lead >= 0x80 && lead < 0xC0)
        return 0;
    if (sequence.size() != sequenceLength(sequence.front()) ||
        !std::all_of(sequence.begin() + 1, sequence.end(), isContinuation))
        return 0;
    static constexpr unsigned LeadBits[] = {0x7F, 0x1F, 0x0F, 0x07};
    static constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
    char32_t c = lead & LeadBits[sequence.size() - 1];
    for (char next : sequence.substr(1))
        c = (c << 6) | (static_cast<unsigned char>(next) & 0x3F);
    return c >= Least[sequence.size() - 1] ? c : 0;
}

std::string_view withoutSurroundingSpace(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = std::min(sequenceLength(text.front()), text.size());
        if (!isWhiteSpace(codePoint(text.substr(0, length))))
            break;
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        while (start > 0 && start + 4 > text.size() && isContinuation(text[start]))
            --start;
        const std::string_view last = text.substr(start);
        if (!isWhiteSpace(codePoint(last)))
            break;
        text.remove_suffix(last.size());
    }
    return text;
}

} // namespace

double decimalSpinValue(const std::string& text, double minimum) {
    std::string_view number = withoutSurroundingSpace(text);
    // The standard reading takes "-" alone as a sign; "+" goes first, once.
    if (number.size() >= 2 && number.front() == '+' && number[1] != '-' && number[1] != '+')
        number.remove_prefix(1);
    double value = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = doubleFromChars(number.data(), end, value);
    return error == std::errc() && stop == end && std::isfinite(value) ? value : minimum;
}

double decimalSpinClamp(double value, double minimum, double maximum) {
    if (maximum == minimum)
        return value;
    // Written so that NaN, which fails every comparison, ends at the minimum.
    if (!(value >= minimum))
        return minimum;
    return value > maximum ? maximum : value;
}

bool decimalSpinAdmits(double value, double minimum, double maximum) {
    return maximum == minimum || (value >= minimum && value <= maximum);
}

std::string decimalSpinText(double value, double minimum, double maximum) {
    value = decimalSpinClamp(value, minimum, maximum);
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";

    std::array<char, 64> buffer{};
    const auto scientific =
        scientificChars(buffer.data(), buffer.data() + buffer.size(), value, SignificantDigits - 1);
    const std::string_view digits(buffer.data(),
                                  static_cast<std::size_t>(scientific.ptr - buffer.data()));
    const std::size_t exponentMark = digits.find('e');
    int exponent = 0;
    std::from_chars(digits.data() + exponentMark + (digits[exponentMark + 1] == '+' ? 2 : 1),
                    digits.data() + digits.size(), exponent);

    std::string text;
    if (exponent < 0) {
        // Below 1 the twelve decimals hold at most twelve significant digits,
        // so rounding at the twelfth decimal is the only rounding.
        std::array<char, 64> fixed{};
        const auto end =
            fixedChars(fixed.data(), fixed.data() + fixed.size(), value, FixedDecimals);
        text.assign(fixed.data(), end.ptr);
    } else {
        std::string mantissa;
        for (char c : digits.substr(0, exponentMark))
            if (c != '-' && c != '.')
                mantissa += c;
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (mantissa.size() < integerDigits)
            mantissa.resize(integerDigits, '0');
        std::string decimals = mantissa.substr(integerDigits);
        decimals.resize(FixedDecimals, '0');
        text =
            (digits.front() == '-' ? "-" : "") + mantissa.substr(0, integerDigits) + '.' + decimals;
    }
    if (text.front() == '-' && text.find_first_of("123456789") == std::string::npos)
        text.erase(0, 1);
    return text;
}

double decimalSpinStep(const std::string& text, double minimum, double maximum, double increment,
                       bool up) {
    const double value = decimalSpinValue(text, minimum);
    return decimalSpinClamp(up ? value + increment : value - increment, minimum, maximum);
}

bool decimalSpinTakesText(const std::string& typed, bool editorEnabled) {
    // Every byte of a character beyond ASCII is 0x80 or above, refused alike.
    return std::all_of(typed.begin(), typed.end(), [editorEnabled](char c) {
        const bool control = static_cast<unsigned char>(c) < 32;
        const bool numberChar = c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9');
        if (!numberChar && !(control && c != '\r'))
            return false;
        return editorEnabled || (control && c != '\b');
    });
}

} // namespace travix
