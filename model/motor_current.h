#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

// The coil current that the sense resistor, the current scale CS and the
// sense-voltage range give.
namespace travix {

// The sense-voltage ranges by their index in the VSENSE list.
inline constexpr int HighSenseRange = 0; // "310mV"
inline constexpr int LowSenseRange = 1;  // "165mV"

// The full-scale sense voltage in volts of a VSENSE index: 0.31 for index 0,
// 0.165 for any other (the list's second entry, or no selection).
double senseVoltageOf(int senseRange);

// The same in whole millivolts, the unit the VSENSE entries are named in.
inline int senseMillivoltsOf(int senseRange) {
    return static_cast<int>(std::lround(senseVoltageOf(senseRange) * 1000));
}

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

// The inverse: the current scale and sense range that come closest to a
// wanted coil current without exceeding it.
enum class CurrentMeasure { Rms, Peak };

struct CurrentSetting {
    int currentScale; // CS, 0..largestCurrentScale()
    int senseRange;   // HighSenseRange or LowSenseRange
    MotorCurrent current;
};

// The setting with the largest current not above the target. Settings whose
// currents read the same in the three-decimal text count as equal, and of
// those the one with the larger CS wins: it leaves finer steps around the
// chosen current. The target is compared with a relative tolerance of 1e-9,
// so that a target typed from a shown current is reached despite the rounding
// of decimal input. nullopt when even CS 0 at 165 mV is above the target, or
// when R is not greater than 0.
std::optional<CurrentSetting> largestCurrentNotAbove(double senseResistance, double target,
                                                     CurrentMeasure measure);

} // namespace travix
