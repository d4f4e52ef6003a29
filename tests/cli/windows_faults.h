#pragma once

// Faults of the Windows build that wait for their fixes in the tool. A test
// that meets one skips there with the fault's text; the fix removes the
// skip, and the fault's entry here with its last skip.
namespace travix::test {

inline constexpr bool OnWindows =
#ifdef _WIN32
    true;
#else
    false;
#endif

inline constexpr const char* BackslashesDoubled =
    "waits for a fix on Windows: a message quotes a path's backslash, the separator, as \\\\";

} // namespace travix::test
