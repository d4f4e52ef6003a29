#include "model/setting_codes.h"

#include "model/field_codes.h"

namespace travix {

int settingCodeWidth(const FieldLayout& layout) {
    return detail::codeWidth(layout);
}

std::uint32_t settingCode(const FieldLayout& layout, int value) {
    return detail::codeOf(layout, value) & detail::lowBits(detail::codeWidth(layout));
}

int settingValueOfCode(const FieldLayout& layout, std::uint32_t code) {
    // The code placed into a word and read back by the setting's decode step.
    return detail::decodeStep(layout).decode(detail::placeCode(layout, code));
}

} // namespace travix
