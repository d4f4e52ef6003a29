#include "model/page_word.h"

#include <vector>

namespace travix {

RegisterWord pageWord(const DecodedRegister& decoded) {
    const auto layout = registerLayout(decoded.id);
    std::vector<int> values;
    values.reserve(layout.size());
    for (const FieldLayout& field : layout)
        values.push_back(field.setting.minimum);
    for (const Assignment& assignment : decoded.assignments) {
        const Setting& setting = assignment.layout->setting;
        // A list given an index without an entry is left with no selection.
        const bool noEntry =
            setting.kind == SettingKind::List &&
            (assignment.value < setting.minimum || assignment.value > setting.maximum);
        values[static_cast<std::size_t>(assignment.layout - layout.data())] =
            noEntry ? -1 : assignment.value;
    }
    return composeWord(decoded.id, values);
}

} // namespace travix
