/*
 * Measures time since launch on the system clock. The constructor takes the launch reading from
 * the environment, or else its own creation time. Both methods subtract a start reading from a
 * later one and divide the microseconds by 1000.
 */
#include "bench/launch_clock.h"

#include <chrono>
#include <cstdlib>

namespace {

// The system clock, which is the shell's clock too: both programs and the
// launching shell read the same one.
double nowMicroseconds() {
    using namespace std::chrono;
    return duration<double, std::micro>(system_clock::now().time_since_epoch()).count();
}

std::optional<double> launchTimeFromEnvironment() {
    const char* text = std::getenv("TRAVIX_LAUNCH_TIME_US");
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // Trailing characters or a value of zero or less, as in "12x" or "0", make the launch time
    // unknown.
    if (*end != '\0' || value <= 0)
        return std::nullopt;
    return static_cast<double>(value);
}

} // namespace

LaunchClock::LaunchClock() : mainMicroseconds(nowMicroseconds()) {
    const std::optional<double> launch = launchTimeFromEnvironment();
    launchGiven = launch.has_value();
    // Without a launch time, millisecondsSinceLaunch counts from the clock's creation.
    launchMicroseconds = launch.value_or(mainMicroseconds);
}

double LaunchClock::millisecondsSinceLaunch() const {
    return (nowMicroseconds() - launchMicroseconds) / 1000.0;
}

std::optional<double> LaunchClock::millisecondsLaunchToMain() const {
    if (!launchGiven)
        return std::nullopt;
    return (mainMicroseconds - launchMicroseconds) / 1000.0;
}
