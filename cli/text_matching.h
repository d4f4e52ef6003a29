#pragma once

#include <string>
#include <string_view>

// Forgiving comparison of names and captions typed on the command line.
namespace travix::cli {

// Equal ignoring ASCII case.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Lower-case ASCII, leading and trailing white space removed and every inner
// run of white space reduced to one space: "3  - Reserved" and "3 - reserved"
// both become "3 - reserved".
std::string looseForm(std::string_view text);

std::string_view trimmed(std::string_view text);

} // namespace travix::cli
