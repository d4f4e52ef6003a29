#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/encode_operands.h"
#include "cli/form_facts.h"
#include "cli/typed_text.h"

#include <ostream>
#include <string>
#include <vector>

namespace travix::cli {
namespace {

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

ExitStatus runEncode(std::span<const std::string_view> args, std::istream&, std::ostream& out,
                     std::ostream& err) {
    const CommandLine commandLine(args, {});
    const std::vector<std::string_view>& operands = commandLine.operands();
    if (operands.empty())
        throw UsageError("encode needs a register: " + registerNameList());
    const std::optional<RegisterId> id = parseRegisterName(operands.front());
    if (!id)
        throw UsageError("unknown register " + quoted(operands.front()) +
                         "; registers: " + registerNameList());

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
}

} // namespace travix::cli
