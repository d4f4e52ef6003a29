#pragma once

#include "model/motor_current.h"

#include <optional>

// The inverse of the current calculation: the current scale and sense-voltage
// range that come closest to a wanted coil current without exceeding it.
namespace travix::cli {

enum class CurrentMeasure { Rms, Peak };

// Sense ranges by their index in the VSENSE list.
inline constexpr int HighSenseRange = 0; // 310 mV
inline constexpr int LowSenseRange = 1;  // 165 mV

struct CurrentSetting {
    int currentScale; // CS, 0..31
    int senseRange;   // index of CbDrvConfVSense: 0 for 310 mV, 1 for 165 mV
    MotorCurrent current;
};

// The setting with the largest current not above the target. Settings whose
// currents read the same in the window's three-decimal text count as equal,
// and of those the one with the larger CS wins: it leaves finer steps around
// the chosen current. The target is compared with a relative tolerance of
// 1e-9, so that a target typed from a shown current is reached despite the
// rounding of decimal input. nullopt when even CS 0 at 165 mV is above the
// target, or when R is not greater than 0.
std::optional<CurrentSetting> largestCurrentNotAbove(double senseResistance, double target,
                                                     CurrentMeasure measure);

double senseVoltageOf(int senseRange);

} // namespace travix::cli
