#pragma once

#include <optional>

// The process's peak resident set size so far, in KiB; unknown on platforms
// without getrusage.
std::optional<long> peakResidentKiB();
