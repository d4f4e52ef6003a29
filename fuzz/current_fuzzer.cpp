// Feeds arbitrary sense resistances, current scales and sense voltages to the
// current calculation and checks the form of its texts and what they say.
#include "model/motor_current.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void require(bool condition, const char* what, const std::string& text) {
    if (!condition) {
        std::fprintf(stderr, "property violated: %s (text \"%s\")\n", what, text.c_str());
        std::abort();
    }
}

bool allDigits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// Fixed form: up to five integer digits, a point, three decimals, no more than
// five significant digits, and the value it shows within half a unit of its last
// kept digit. Exponent form: d.dddd, "E+", two or three digits.
void checkText(const std::string& text, double value) {
    if (std::isnan(value))
        return require(text == "NAN", "NaN reads NAN", text);
    if (std::isinf(value))
        return require(text == (value < 0 ? "-INF" : "INF"), "infinity reads INF", text);

    const bool negative = !text.empty() && text[0] == '-';
    const std::string body = negative ? text.substr(1) : text;
    require(!negative || value < 0, "a minus sign only for negative values", text);
    const std::size_t e = body.find('E');
    if (e != std::string::npos) {
        require(std::fabs(value) >= 99999.5, "exponent form only past five integer digits", text);
        require(body.size() >= 10 && body[1] == '.' && allDigits(body.substr(0, 1)) &&
                    allDigits(body.substr(2, 4)) && body.compare(6, 2, "E+") == 0 &&
                    allDigits(body.substr(8)) && body.size() <= 11,
                "exponent form d.ddddE+XX", text);
        // Long double: five rounded digits of a value near the largest double overflow a double.
        const long double shown = std::strtold(text.c_str(), nullptr);
        require(std::fabs(shown - value) <= std::fabs(value) * 1e-4L, "exponent text near value",
                text);
        return;
    }
    const std::size_t point = body.find('.');
    require(point != std::string::npos && point >= 1 && point <= 5, "one to five integer digits",
            text);
    const std::string integer = body.substr(0, point);
    const std::string decimals = body.substr(point + 1);
    require(allDigits(integer) && allDigits(decimals) && decimals.size() == 3,
            "digits, a point and three decimals", text);
    require(integer.size() == 1 || integer[0] != '0', "no leading zeros", text);
    const std::size_t significantIntegers = integer == "0" ? 0 : integer.size();
    const std::size_t kept = std::min<std::size_t>(3, 5 - significantIntegers);
    require(decimals.find_first_not_of('0', kept) == std::string::npos,
            "at most five significant digits, then zeros", text);
    const double shown = std::strtod(text.c_str(), nullptr);
    const double halfUnit = 0.5 * std::pow(10.0, -static_cast<double>(kept));
    require(std::fabs(shown - value) <= halfUnit * (1 + 1e-9) + std::fabs(value) * 1e-15,
            "the text rounds the value", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 20)
        return 0;
    double r;
    double v;
    std::uint32_t cs;
    std::memcpy(&r, data, 8);
    std::memcpy(&v, data + 8, 8);
    std::memcpy(&cs, data + 16, 4);

    const travix::CurrentTexts texts = travix::currentTexts(r, cs, v);
    const auto current = travix::motorCurrent(r, cs, v);
    require(texts.rms.empty() == !(r > 0), "RMS empty exactly when R is not above 0", texts.rms);
    require(texts.peak.empty() == !(r > 0), "peak empty exactly when R is not above 0", texts.peak);
    if (!current)
        return 0;
    checkText(texts.rms, current->rms);
    checkText(texts.peak, current->peak);
    return 0;
}
