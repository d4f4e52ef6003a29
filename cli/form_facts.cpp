#include "cli/form_facts.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace travix::cli {
namespace {

// Qt's defaults for the properties a form may leave out.
constexpr int SpinBoxMinimum = 0;
constexpr int SpinBoxMaximum = 99;

const FormControl& formControlOf(const Setting& setting) {
    if (const FormControl* control = findFormControl(setting.control))
        return *control;
    throw std::logic_error("the window's form has no control " + std::string(setting.control));
}

int initialListIndex(const FormControl& control) {
    const int count = static_cast<int>(control.items.size());
    const int index = control.currentIndex.value_or(0);
    return index >= 0 && index < count ? index : -1;
}

int initialSpinValue(const FormControl& control) {
    const int minimum = control.minimum.value_or(SpinBoxMinimum);
    const int maximum = std::max(minimum, control.maximum.value_or(SpinBoxMaximum));
    return std::clamp(control.value.value_or(0), minimum, maximum);
}

} // namespace

const FormControl* findFormControl(std::string_view name) {
    const std::span<const FormControl> controls = formControls();
    const auto it =
        std::find_if(controls.begin(), controls.end(),
                     [name](const FormControl& control) { return control.name == name; });
    return it == controls.end() ? nullptr : &*it;
}

std::span<const std::string_view> entryCaptions(const Setting& setting) {
    if (setting.kind != SettingKind::List)
        return {};
    return formControlOf(setting).items;
}

std::optional<std::string_view> entryCaption(const Setting& setting, int index) {
    const std::span<const std::string_view> captions = entryCaptions(setting);
    if (index < 0 || index >= static_cast<int>(captions.size()))
        return std::nullopt;
    return captions[static_cast<std::size_t>(index)];
}

EntryCaptions formEntryCaptions() {
    return [](const Setting& setting, int index) -> std::optional<std::string> {
        if (const std::optional<std::string_view> caption = entryCaption(setting, index))
            return std::string(*caption);
        return std::nullopt;
    };
}

int initialValue(const Setting& setting) {
    const FormControl& control = formControlOf(setting);
    switch (setting.kind) {
    case SettingKind::List:
        return initialListIndex(control);
    case SettingKind::Check:
        return control.checked.value_or(false) ? 1 : 0;
    case SettingKind::Spin:
        return initialSpinValue(control);
    }
    return 0;
}

std::vector<int> initialValues(RegisterId id) {
    std::vector<int> values;
    for (const FieldLayout& layout : registerLayout(id))
        values.push_back(initialValue(layout.setting));
    return values;
}

} // namespace travix::cli
