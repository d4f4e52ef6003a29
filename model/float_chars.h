#pragma once

#include <charconv>

// Decimal text of doubles, as std::to_chars and std::from_chars write and
// read it. Where the standard library lacks their floating-point forms (no
// __cpp_lib_to_chars, as in libc++ 14), the own conversions below stand in
// for them with the same results.
namespace travix {

// The own conversions, on the C library's correctly rounded printf and strtod.
namespace own_float_chars {

// As std::to_chars(first, last, value): the shortest text that reads back.
std::to_chars_result shortestChars(char* first, char* last, double value);

// As std::to_chars(first, last, value, std::chars_format::fixed, precision).
std::to_chars_result fixedChars(char* first, char* last, double value, int precision);

// As std::to_chars(first, last, value, std::chars_format::scientific,
// precision).
std::to_chars_result scientificChars(char* first, char* last, double value, int precision);

// As std::from_chars(first, last, value) in the general format.
std::from_chars_result doubleFromChars(const char* first, const char* last, double& value);

} // namespace own_float_chars

#if defined(__cpp_lib_to_chars)
inline std::to_chars_result shortestChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
inline std::to_chars_result fixedChars(char* first, char* last, double value, int precision) {
    return std::to_chars(first, last, value, std::chars_format::fixed, precision);
}
inline std::to_chars_result scientificChars(char* first, char* last, double value, int precision) {
    return std::to_chars(first, last, value, std::chars_format::scientific, precision);
}
inline std::from_chars_result doubleFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#else
using own_float_chars::doubleFromChars;
using own_float_chars::fixedChars;
using own_float_chars::scientificChars;
using own_float_chars::shortestChars;
#endif

} // namespace travix
