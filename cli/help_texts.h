#pragma once

#include <string>

// The --help texts of the tool and of each command, and its bash completion,
// made from the command table.
namespace travix::cli {

struct CommandSpec;

std::string toolHelp();
// "Usage: travix-datagram decode ..." and the command's help.
std::string commandHelp(const CommandSpec& command);
// "travix-datagram decode [--json] ...", the synopsis with the model's facts.
std::string usageLine(const CommandSpec& command);
std::string bashCompletion();

// The help of each command after its usage lines.
std::string decodeHelp();
std::string encodeHelp();
std::string headerHelp();
std::string currentHelp();

} // namespace travix::cli
