#pragma once

#include <string>

// The --help texts of the tool and of each command.
namespace travix::cli {

std::string toolHelp();
std::string decodeHelp();
std::string encodeHelp();
std::string headerHelp();
std::string currentHelp();

} // namespace travix::cli
