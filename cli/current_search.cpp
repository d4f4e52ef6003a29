/*
 * Searches every pair of CS and sense range for the largest coil current not above a target,
 * measured as RMS or as peak.
 */
#include "cli/current_search.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace travix::cli {
namespace {

constexpr int LargestCurrentScale = 31;
constexpr std::array<int, 2> SenseRanges{HighSenseRange, LowSenseRange};
// The tolerance is relative: a target of 1.0 accepts currents up to 1.000000001.
constexpr double TargetTolerance = 1e-9;

double measured(const MotorCurrent& current, CurrentMeasure measure) {
    return measure == CurrentMeasure::Rms ? current.rms : current.peak;
}

} // namespace

double senseVoltageOf(int senseRange) {
    // Any index other than HighSenseRange gives the low sense voltage.
    return senseRange == HighSenseRange ? SenseVoltageHigh : SenseVoltageLow;
}

std::optional<CurrentSetting> largestCurrentNotAbove(double senseResistance, double target,
                                                     CurrentMeasure measure) {
    std::vector<CurrentSetting> reachable;
    // Walks all 64 settings, 32 CS values in each of the two ranges. A single failed motorCurrent
    // makes the whole search nullopt.
    for (int range : SenseRanges) {
        for (int cs = 0; cs <= LargestCurrentScale; ++cs) {
            const std::optional<MotorCurrent> current = motorCurrent(
                senseResistance, static_cast<std::uint32_t>(cs), senseVoltageOf(range));
            if (!current)
                return std::nullopt;
            if (measured(*current, measure) <= target * (1 + TargetTolerance))
                reachable.push_back({cs, range, *current});
        }
    }
    if (reachable.empty())
        return std::nullopt;

    const auto byCurrent = [measure](const CurrentSetting& a, const CurrentSetting& b) {
        return measured(a.current, measure) < measured(b.current, measure);
    };
    // The largest reachable current, as formatted text. Every candidate that shows the same text
    // counts as equal; among those the larger CS wins, and then the larger exact current.
    const std::string largest = formatCurrent(measured(
        std::max_element(reachable.begin(), reachable.end(), byCurrent)->current, measure));
    std::optional<CurrentSetting> best;
    for (const CurrentSetting& candidate : reachable) {
        if (formatCurrent(measured(candidate.current, measure)) != largest)
            continue;
        if (!best || candidate.currentScale > best->currentScale ||
            (candidate.currentScale == best->currentScale && byCurrent(*best, candidate)))
            best = candidate;
    }
    return best;
}

} // namespace travix::cli
