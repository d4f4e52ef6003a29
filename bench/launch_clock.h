#pragma once

#include <optional>

// Time since the process was launched. The launching shell passes its clock
// reading as TRAVIX_LAUNCH_TIME_US (microseconds since the Unix epoch, taken
// just before it starts the program), so the figure includes loading the
// program and its libraries. Without it the clock counts from its own
// creation, which should then be the first statement of main.
class LaunchClock {
  public:
    LaunchClock();

    double millisecondsSinceLaunch() const;
    // Loading and static initialisation: launch to the creation of the clock.
    // Unknown without the launch time.
    std::optional<double> millisecondsLaunchToMain() const;

  private:
    double launchMicroseconds;
    double mainMicroseconds;
    bool launchGiven;
};
