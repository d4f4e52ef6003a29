#pragma once

#include <optional>

// What the process has used so far, from getrusage; unknown on platforms
// without it.

// The peak resident set size, in KiB.
std::optional<long> peakResidentKiB();

// Processor time, user and system together, in milliseconds. Unlike the time
// since launch it leaves out the time spent waiting for a processor, so it
// varies less on a busy machine.
std::optional<double> processorMilliseconds();
