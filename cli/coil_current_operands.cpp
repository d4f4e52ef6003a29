/*
 * Composes DRVCTRL's coil-current word from encode's SETTING=VALUE operands. If no operand names a
 * coil-current setting, the result is nullopt and the operands are left to the caller. Once any
 * operand does, every operand must be one of that form, given once, with a value in its setting's
 * range, and all four must be present; otherwise a UsageError is thrown. Values are gathered by
 * their position in coilCurrentLayout and passed in that order to composeCoilCurrent.
 */
#include "cli/coil_current_operands.h"

#include "cli/commands.h"
#include "cli/typed_text.h"
#include "model/coil_current.h"
#include "model/reply_layout.h"
#include "model/text_rules.h"

#include <algorithm>
#include <array>
#include <string>

namespace travix::cli {
namespace {

std::string_view nameOf(std::string_view setting) {
    // Takes the text before the first '=', or the whole text when there is none, trimmed.
    return trimmed(setting.substr(0, setting.find('=')));
}

// The setting's position in the coil-current layout, or nullopt.
std::optional<std::size_t> coilSettingIndex(std::string_view name) {
    const std::span<const FieldLayout> layout = coilCurrentLayout();
    // Names match case-insensitively, so "ca=248" finds CA.
    for (std::size_t i = 0; i < layout.size(); ++i)
        if (equalsIgnoringCase(layout[i].setting.field, name))
            return i;
    return std::nullopt;
}

std::string fieldList() {
    std::string list;
    for (const FieldLayout& layout : coilCurrentLayout())
        list += (list.empty() ? "" : ", ") + std::string(layout.setting.field);
    return list;
}

} // namespace

std::optional<RegisterWord> coilCurrentWord(std::span<const std::string_view> settings) {
    // This check runs first, so a call holding only step/direction settings returns nullopt
    // without throwing.
    if (std::none_of(settings.begin(), settings.end(),
                     [](std::string_view s) { return coilSettingIndex(nameOf(s)).has_value(); }))
        return std::nullopt;
    const std::span<const FieldLayout> layout = coilCurrentLayout();
    std::array<std::optional<int>, 4> values{};
    static_assert(values.size() == 4, "PHA, CA, PHB, CB");
    for (const std::string_view text : settings) {
        const std::string_view name = nameOf(text);
        const std::optional<std::size_t> index = coilSettingIndex(name);
        if (!index)
            throw UsageError(quoted(name) + " is no setting of DRVCTRL's coil-current form (" +
                             fieldList() + "); one call composes one form");
        const Setting& setting = layout[*index].setting;
        if (text.find('=') == std::string_view::npos)
            throw UsageError(std::string(setting.field) +
                             " needs a value: " + std::string(setting.field) + "=N");
        // "CA = 248" gives the name CA and the value text 248, both trimmed.
        const std::string_view valueText = trimmed(text.substr(text.find('=') + 1));
        const std::optional<int> value = parseInteger(valueText);
        if (!value || *value < setting.minimum || *value > setting.maximum)
            throw UsageError(std::string(setting.field) + " takes " +
                             std::to_string(setting.minimum) + " to " +
                             std::to_string(setting.maximum) + ", not " + quoted(valueText));
        // A repeat is refused even when it gives the same value.
        if (values[*index])
            throw UsageError(std::string(setting.field) + " is given twice");
        values[*index] = *value;
    }
    std::array<int, 4> all{};
    // Only the first missing setting in layout order is named in the message.
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (!values[i])
            throw UsageError("the coil-current form needs all of " + fieldList() + "; " +
                             std::string(layout[i].setting.field) + " is missing");
        all[i] = *values[i];
    }
    return composeCoilCurrent(all);
}

} // namespace travix::cli
