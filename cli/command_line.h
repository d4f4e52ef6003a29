#pragma once

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Splits a command's arguments into options and operands. Options are long
// ("--json", "--rsense 0.33" or "--rsense=0.33"), the flags used most also
// short ("-j"), which stands for its long name; "--" ends them, so that an
// operand may start with "-". Unknown options, a missing value and an option
// given twice (other than a repeatable one) are UsageErrors.
namespace travix::cli {

enum class OptionKind {
    Flag,       // without a value
    Value,      // with one value, at most once
    Repeatable, // with a value, any number of times
};

// One option of a command, as its entry in the command table lists it.
struct OptionSpec {
    std::string_view name; // "--csv"
    OptionKind kind;
    std::string_view valueName;      // "COLUMN"; empty for a flag
    std::string_view shortName = {}; // "-j", or empty
};

struct OptionValue {
    std::string_view option;
    std::string_view value;
};

class CommandLine {
  public:
    CommandLine(std::span<const std::string_view> args, std::span<const OptionSpec> known);

    bool has(std::string_view option) const;
    std::optional<std::string_view> value(std::string_view option) const;
    const std::vector<std::string_view>& operands() const { return operands_; }
    // The repeatable options given, in command-line order.
    const std::vector<OptionValue>& repeated() const { return repeated_; }

  private:
    std::set<std::string, std::less<>> flags_;
    std::map<std::string, std::string_view, std::less<>> values_;
    std::vector<std::string_view> operands_;
    std::vector<OptionValue> repeated_;
};

// "--help" or "-h" anywhere before "--".
bool asksForHelp(std::span<const std::string_view> args);

} // namespace travix::cli
