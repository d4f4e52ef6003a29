/*
 * Reports the process's own peak resident memory and processor time from getrusage(RUSAGE_SELF).
 * Either value is nullopt when that call fails, and both always are on platforms that are neither
 * Unix nor Apple.
 */
#include "bench/process_usage.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>

namespace {

std::optional<rusage> usage() {
    rusage result{};
    if (getrusage(RUSAGE_SELF, &result) != 0)
        return std::nullopt;
    return result;
}

double milliseconds(const timeval& time) {
    // Seconds and microseconds both become milliseconds: 2 s and 500000 us give 2000 + 500 = 2500.
    return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_usec) / 1000.0;
}

} // namespace

std::optional<long> peakResidentKiB() {
    const std::optional<rusage> used = usage();
    if (!used)
        return std::nullopt;
#if defined(__APPLE__)
    // macOS counts bytes where Linux counts KiB.
    return static_cast<long>(used->ru_maxrss / 1024);
#else
    // Linux reports ru_maxrss in KiB already, so it is returned unscaled.
    return static_cast<long>(used->ru_maxrss);
#endif
}

std::optional<double> processorMilliseconds() {
    const std::optional<rusage> used = usage();
    if (!used)
        return std::nullopt;
    return milliseconds(used->ru_utime) + milliseconds(used->ru_stime);
}

#else

std::optional<long> peakResidentKiB() {
    return std::nullopt;
}

std::optional<double> processorMilliseconds() {
    return std::nullopt;
}

#endif
