#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The coil current that the sense resistor, the current scale CS and the
// sense-voltage range give.
namespace travix {

inline constexpr double SenseVoltageHigh = 0.31; // VSENSE "310mV"
inline constexpr double SenseVoltageLow = 0.165; // VSENSE "165mV"

struct MotorCurrent {
    double peak;
    double rms;
};

// nullopt when R is not greater than 0 (NaN included): there is no current to show.
std::optional<MotorCurrent> motorCurrent(double senseResistance, std::uint32_t currentScale,
                                         double senseVoltage);

// Three decimals, rounded to at most five significant digits, halfway cases
// away from zero on the double's exact value, "." whatever the locale
// (123.4567 gives "123.460"). Values whose rounded integer part has more than
// five digits use five significant digits with an exponent ("1.2346E+05");
// infinities and NaN read "INF", "-INF" and "NAN".
std::string formatCurrent(double amperes);

// Both output texts. When R is not greater than 0 both are empty: a peak
// reading left beside an empty RMS reading would be stale.
struct CurrentTexts {
    std::string rms;
    std::string peak;
};

CurrentTexts currentTexts(double senseResistance, std::uint32_t currentScale, double senseVoltage);

} // namespace travix
