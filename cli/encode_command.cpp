#include "cli/encode_command.h"

#include "cli/command_line.h"
#include "cli/error_report.h"
#include "cli/form_facts.h"
#include "cli/register_names.h"
#include "cli/setting_values.h"
#include "cli/usage_error.h"

#include <ostream>
#include <string>
#include <vector>

namespace travix::cli {
namespace {

struct SettingAssignment {
    std::size_t index;
    int value;
};

SettingAssignment parseAssignment(RegisterId id, std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        throw UsageError("\"" + std::string(text) + "\" is not SETTING=VALUE");
    const std::size_t index = settingIndex(id, text.substr(0, equals));
    const Setting& setting = registerLayout(id)[index].setting;
    return {index, parseSettingValue(setting, text.substr(equals + 1))};
}

// The chopper mode the values select; the other registers have none, and
// every setting of theirs reaches the word in either.
ChopperMode selectedMode(RegisterId id, const std::vector<int>& values) {
    const std::span<const FieldLayout> layout = registerLayout(id);
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (&layout[i] == &chopperModeLayout())
            return selectedChopperMode(values[i]);
    }
    return ChopperMode::Standard;
}

void noteUnusedSettings(RegisterId id, const std::vector<int>& values,
                        std::span<const SettingAssignment> given, std::ostream& err) {
    const ChopperMode mode = selectedMode(id, values);
    for (const SettingAssignment& assignment : given) {
        if (!reachesWord(registerLayout(id)[assignment.index], mode))
            reportError(err,
                        "note: " + std::string(registerLayout(id)[assignment.index].setting.field) +
                            " does not reach the " + std::string(registerInfo(id).name) +
                            " word in the chopper mode selected");
    }
}

} // namespace

ExitStatus runEncode(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    try {
        const CommandLine commandLine(args, {});
        const std::vector<std::string_view>& operands = commandLine.operands();
        if (operands.empty())
            throw UsageError("encode needs a register: " + registerNameList());
        const std::optional<RegisterId> id = parseRegisterName(operands.front());
        if (!id)
            throw UsageError("unknown register \"" + std::string(operands.front()) +
                             "\"; registers: " + registerNameList());

        std::vector<int> values = initialValues(*id);
        std::vector<SettingAssignment> given;
        for (std::size_t i = 1; i < operands.size(); ++i) {
            given.push_back(parseAssignment(*id, operands[i]));
            values[given.back().index] = given.back().value;
        }
        noteUnusedSettings(*id, values, given, err);

        const RegisterWord word = composeWord(*id, values);
        out << hexText(word) << ' ' << IntToBinStr(word, DatagramBits) << '\n';
        return ExitStatus::Success;
    } catch (const UsageError& error) {
        reportError(err, error.what());
        return ExitStatus::UsageError;
    }
}

} // namespace travix::cli
