#pragma once

#include <array>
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
inline constexpr std::array<int, 2> SenseRanges{HighSenseRange, LowSenseRange};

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

// Whether a sense resistor gives a current at all: R greater than 0, not NaN.
inline bool givesCurrent(double senseResistance) {
    return senseResistance > 0;
}

// nullopt when R gives no current: there is no current to show.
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

// The RMS or the peak current, as the measure asks.
double measuredCurrent(const MotorCurrent& current, CurrentMeasure measure);

// Whether current `a` is above `b` beyond the rounding of typed decimals: by
// more than a relative 1e-9, so that a target typed from a shown current
// counts as that current.
bool currentAbove(double a, double b);

struct CurrentSetting {
    int currentScale; // CS, 0..largestCurrentScale()
    int senseRange;   // HighSenseRange or LowSenseRange
    MotorCurrent current;
};

// The settings at the ends of the currents: CS 0 at the lower sense voltage
// gives the least, the largest CS at the higher one the largest. nullopt when
// R gives no current.
struct CurrentRange {
    CurrentSetting least;
    CurrentSetting largest;
};

std::optional<CurrentRange> currentRange(double senseResistance);

// The setting with the largest current not above the target. Settings whose
// currents read the same in the three-decimal text count as equal, and of
// those the one with the larger CS wins: it leaves finer steps around the
// chosen current. A current counts as above the target by currentAbove.
// nullopt when even the least current is above the target, or when R gives
// no current.
std::optional<CurrentSetting> largestCurrentNotAbove(double senseResistance, double target,
                                                     CurrentMeasure measure);

} // namespace travix
