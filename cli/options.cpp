/*
 * Parses a command's arguments against a table of OptionSpec into flags, single values, repeatable
 * values and operands, and reads numbers with std::from_chars, whatever the locale. The
 * CommandLine constructor does all the parsing and throws UsageError at the first bad argument.
 * has and value only query what it stored. asksForHelp looks at the raw arguments on its own, so
 * an unknown option elsewhere does not hide a help request.
 */
#include "cli/tool.h"

#include "model/text_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace travix::cli {
namespace {

const OptionSpec* find(std::span<const OptionSpec> known, std::string_view name) {
    const auto it = std::find_if(known.begin(), known.end(), [name](const OptionSpec& option) {
        return option.name == name || (!option.shortName.empty() && option.shortName == name);
    });
    return it == known.end() ? nullptr : &*it;
}

bool isOption(std::string_view arg) {
    // A lone "-" is an operand.
    return arg.size() > 1 && arg.front() == '-';
}

} // namespace

CommandLine::CommandLine(std::span<const std::string_view> args,
                         std::span<const OptionSpec> known) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || !isOption(arg)) {
            operands_.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // "--name=value" splits at the first '=', so the value may itself hold '='. With no '=',
        // equals is npos and given is the whole argument.
        const std::size_t equals = arg.find('=');
        const std::string_view given = arg.substr(0, equals);
        const OptionSpec* option = find(known, given);
        if (!option)
            throw UsageError("unknown option " + escaped(arg));
        // Entries are keyed by the spec's long name, so a short and a long spelling of one option
        // land in the same entry and together count as given twice.
        const std::string_view name = option->name;
        if (option->kind == OptionKind::Flag) {
            if (equals != std::string_view::npos)
                throw UsageError(escaped(given) + " takes no value");
            if (!flags_.emplace(name).second)
                throw UsageError(std::string(name) + " is given twice");
            continue;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // Without '=', the next argument is the value even when it begins with '-'.
            value = args[++i];
        } else {
            throw UsageError(escaped(name) + " needs a value");
        }
        if (option->kind == OptionKind::Repeatable) {
            repeated_.push_back({name, value});
            continue;
        }
        if (!values_.emplace(name, value).second)
            throw UsageError(std::string(name) + " is given twice");
    }
}

bool CommandLine::has(std::string_view option) const {
    return flags_.contains(option) || values_.contains(option) ||
           std::any_of(repeated_.begin(), repeated_.end(),
                       [option](const OptionValue& given) { return given.option == option; });
}

std::optional<std::string_view> CommandLine::value(std::string_view option) const {
    const auto it = values_.find(option);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

bool asksForHelp(std::span<const std::string_view> args) {
    for (std::string_view arg : args) {
        if (arg == "--")
            return false;
        // Scanning stops at "--", since anything after it is an operand.
        if (arg == "--help" || arg == "-h")
            return true;
    }
    return false;
}

std::optional<double> parseDecimal(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // from_chars takes no leading blank or '+'. "inf" and "nan" parse but isfinite refuses them,
    // and text beyond double's range sets ec.
    if (ec != std::errc{} || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> parseInteger(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // Text past int's range sets errc::result_out_of_range, and "12x" stops before the end; both
    // give nullopt, as does empty text.
    if (ec != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

} // namespace travix::cli
