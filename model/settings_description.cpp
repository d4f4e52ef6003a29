#include "model/settings_description.h"

namespace travix {

std::string describeSettings(const DecodedRegister& decoded, const EntryCaptions& captions) {
    std::string text;
    for (const Assignment& assignment : decoded.assignments) {
        const Setting& setting = assignment.layout->setting;
        if (!text.empty())
            text += ' ';
        text += setting.field;
        text += '=';
        if (setting.kind != SettingKind::List) {
            text += std::to_string(assignment.value);
        } else if (const std::optional<std::string> caption =
                       captions ? captions(setting, assignment.value) : std::nullopt) {
            text += '"';
            text += *caption;
            text += '"';
        } else {
            text += NoEntryText;
        }
    }
    return text;
}

} // namespace travix
